#pragma once
// The sales fixture's "Rossi Srl" (2024, today 20/03/2024) with the receipts counters of the worked example:
// "Cassa" 00050, its "Ricavi vendite", supplier "Bianchi Spa", code "31" (22 %, wholly non-deductible) beside
// the shipped "22" and "10"; no receipts entry in "nx" yet.
#include <gtest/gtest.h>

#include <string>

#include "postings/corrispettivi.h"
#include "postings/vendite_prova.h"
#include "support/archivi_prova.h"

namespace test {

struct CorrispettiviProva : VenditeProva {
    std::string cassa;

    CorrispettiviProva() {
        core::RecCodiceIva indetraibile;
        indetraibile.codice_iva = "31";
        indetraibile.aliquota = 22;
        indetraibile.percentuale_indetraibile = 100;
        EXPECT_EQ(test::scrivi_da_solo(ctx.hnd_civa, "31", indetraibile, core::SCRIVI), core::STATO_OK);
        imposta("conto", 49);
        accounts::DatiNuovaVoce d{accounts::Livello::Sottoconto, "Cassa", "Ricavi diversi", accounts::NATURA_ECONOMICA,
                                  {}};
        cassa = accounts::registra_nuova_voce(ctx, d).codice;
        fornitore("Bianchi Spa");
        imposta("mc", 1000);
        imposta("ic", 30);
        imposta("dati", 200);
        imposta("co1", 11);
        ctx.data_oggi = "20/03/2024";
        amb.messaggi.azzera();
    }

    // The day of the worked example: 122,00 at 22 % and 55,00 at 10 %, split.
    static postings::Corrispettivo esempio() {
        postings::Corrispettivo c;
        c.data_registrazione = "15/03/2024";
        c.numero = "12";
        c.descrizione = "Corrispettivo";
        c.cassa = "Cassa";
        c.righe[0] = riga("Ricavi vendite", "100", "22", "22");
        c.righe[1] = riga("Ricavi vendite", "50", "10", "5");
        c.totale = postings::ricalcola_totale(c.righe);
        return c;
    }

    // Everything a receipts save touches, for "nothing written" comparisons.
    std::string stato_corrispettivi() {
        std::string s = stato_archivi() + contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", "ic"));
        if (amb.store.esiste(core::NomeArchivio::globale("dx")))
            s += contenuto(amb.store, core::NomeArchivio::globale("dx"));
        return s;
    }
};

}  // namespace test
