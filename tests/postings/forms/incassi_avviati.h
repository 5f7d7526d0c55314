#pragma once
// The program started on the demo company with what collections and payments need: "ROSSI SPA" and "NERI FORNITURE
// SRL" paying at the end of the month and the sub-account "Banca Popolare", made by the program's own procedures;
// today is the 15th of March of the working year.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <string>

#include "accounts/parti.h"
#include "accounts/voci.h"
#include "duedates/scadenze.h"
#include "postings/condizioni_prova.h"
#include "postings/forms/archivi_anno.h"
#include "postings/forms/vendite_avviate.h"
#include "shell/azienda_prova.h"

namespace test {

class IncassiAvviati : public VenditeAvviate {
protected:
    std::string anno, oggi, rossi, neri, banca;

    void SetUp() override {
        VenditeAvviate::SetUp();
        if (HasFatalFailure()) return;
        anno = ctx.anno_lavoro;
        oggi = "15/03/" + anno;
        ctx.data_oggi = oggi;
        condizione_fine_mese(ctx, "0997", "R.D. fine mese prova");
        accounts::SchedaParte scheda;
        scheda.descrizione = "ROSSI SPA";
        scheda.condizione_pagamento = "R.D. fine mese prova";
        auto parte = accounts::registra_parte(ctx, accounts::TipoParte::Cliente, scheda);
        ASSERT_EQ(parte.esito, accounts::EsitoRegistrazione::Registrata);
        rossi = parte.codice;
        scheda.descrizione = "NERI FORNITURE SRL";
        parte = accounts::registra_parte(ctx, accounts::TipoParte::Fornitore, scheda);
        ASSERT_EQ(parte.esito, accounts::EsitoRegistrazione::Registrata);
        neri = parte.codice;
        auto voce = accounts::registra_nuova_voce(ctx, {accounts::Livello::Sottoconto, "Banca Popolare",
                                                        "Ricavi diversi", "", {}});
        ASSERT_EQ(voce.esito, accounts::EsitoNuovaVoce::Registrata);
        banca = voce.codice;
    }

    // An open item made by the due-date procedure, dated `mese_giorno` of the working year.
    void scadenza(const char* parte, double importo, const char* numero, const char* mese_giorno) {
        ASSERT_EQ(duedates::genera_scadenze(ctx, ctx.hnd_pc, ctx.hnd_pr, parte, importo, numero, anno + mese_giorno),
                  core::STATO_OK);
    }
    static void scrivi(QWidget* campo, const QString& testo) {
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(campo, testo);
    }
    static void lascia(QWidget* verso) {
        verso->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Everything a collection, payment or advance may touch, for "nothing written" comparisons.
    std::string archivi() { return archivi_anno(amb.store, anno, {"mc", "tt", "pc", "pr", "sd", "sf"}); }
};

}  // namespace test
