#pragma once
// A new company "Rossi Srl" (2025) made by the program's own creation and chosen through the company choice,
// with helpers that register chart entries, customers and suppliers the way their forms do.
#include <gtest/gtest.h>

#include <string>

#include "accounts/parti.h"
#include "accounts/piano_conti.h"
#include "accounts/voci.h"
#include "core/contatori.h"
#include "core/store/file_dati.h"
#include "accounts/progressivi.h"
#include "shell/avvio.h"
#include "shell/azienda_prova.h"
#include "shell/scelta.h"
#include "support/archivi_prova.h"
#include "support/ambiente.h"

namespace test {

inline constexpr const char* NOME_ROSSI = "Rossi Srl";

struct PianoProva {
    Ambiente amb;
    core::Contesto& ctx = amb.ctx;

    PianoProva() {
        elenco_libero(amb);
        EXPECT_EQ(core::prepara_cartella_dati(ctx), core::STATO_OK);
        EXPECT_EQ(nuova_azienda(amb, NOME_ROSSI, "2025"), "AB");
        EXPECT_EQ(core::apri_file(ctx, ctx.hnd_dataz, core::AZIENDE, 1), core::STATO_OK);
        shell::imposta_stato_avvio(ctx);
        ctx.righe_pagina = 65;
        EXPECT_EQ(shell::apri_scelta(ctx, NOME_ROSSI, "2025"), shell::EsitoConferma::Aperta);
        amb.messaggi.azzera();
    }

    // The registration as the form runs it; the code, or "" when refused.
    std::string registra(accounts::Livello livello, const std::string& descrizione, const std::string& proprietario = {},
                         const std::string& natura = accounts::NATURA_PATRIMONIALE, const char* saldo = "0") {
        accounts::DatiNuovaVoce d{livello, descrizione, proprietario, natura, *core::Valuta::da_testo(saldo)};
        return accounts::registra_nuova_voce(ctx, d).codice;
    }
    // A customer or supplier through their registration (under the next code of "conto").
    std::string parte(bool cliente, const std::string& nome, const std::string& citta = {}) {
        accounts::SchedaParte scheda;
        scheda.descrizione = nome;
        scheda.citta = citta;
        auto r = accounts::registra_parte(ctx, cliente ? accounts::TipoParte::Cliente : accounts::TipoParte::Fornitore,
                                          scheda);
        EXPECT_EQ(r.esito, accounts::EsitoRegistrazione::Registrata) << amb.messaggi.tutto();
        return r.codice;
    }
    core::RecPianoConti voce(const std::string& codice) {
        core::RecPianoConti r;
        EXPECT_EQ(ctx.hnd_pc.leggi_uguale(codice, r), core::STATO_OK) << codice;
        return r;
    }
    bool esiste(const std::string& codice) {
        core::RecPianoConti r;
        return ctx.hnd_pc.leggi_uguale(codice, r) == core::STATO_OK;
    }
    int32_t contatore() {
        core::RecContatore c;
        EXPECT_EQ(ctx.hnd_pr.leggi_uguale("conto", c), core::STATO_OK);
        return c.valore;
    }
    void imposta_contatore(int32_t v) {
        core::RecContatore c;
        c.valore = v;
        ASSERT_EQ(test::scrivi_da_solo(ctx.hnd_pr, "conto", c, core::SCRIVI), core::STATO_OK);
    }
    void posta(const std::string& codice, double dare, double avere) {
        ASSERT_EQ(accounts::aggiorna_progressivi(ctx, ctx.hnd_pc, codice, core::Valuta::da_double(dare),
                                                 core::Valuta::da_double(avere)), core::STATO_OK);
    }
};

}  // namespace test
