#pragma once
// The sales fixture with what collections and payments need: "ROSSI SPA" and "NERI FORNITURE SRL" paying at the end
// of the month, the sub-account "Banca Popolare", open items made by the due-date procedure, and the counters "mc"
// at 100 and "dati" at 340.
#include <map>

#include "duedates/scadenze.h"
#include "postings/condizioni_prova.h"
#include "postings/incassi.h"
#include "postings/vendite_prova.h"

namespace test {

struct IncassiProva : VenditeProva {
    std::string rossi, neri, banca;

    IncassiProva() {
        condizione_fine_mese(ctx, "0998", "R.D. fine mese");
        rossi = cliente("ROSSI SPA", "R.D. fine mese");
        accounts::SchedaParte scheda;
        scheda.descrizione = "NERI FORNITURE SRL";
        scheda.condizione_pagamento = "R.D. fine mese";
        neri = accounts::registra_parte(ctx, accounts::TipoParte::Fornitore, scheda).codice;
        banca = accounts::registra_nuova_voce(ctx, {accounts::Livello::Sottoconto, "Banca Popolare", "Ricavi diversi",
                                                    "", {}})
                    .codice;
        imposta("mc", 100);
        imposta("dati", 340);
        amb.messaggi.azzera();
    }

    // An open item of a document as the invoice saves make them: one instalment at the month's end, or at sight
    // for a credit note.
    void scadenza(const std::string& parte, const char* importo, const std::string& numero, const std::string& data) {
        EXPECT_EQ(duedates::genera_scadenze(ctx, ctx.hnd_pc, ctx.hnd_pr, parte, euro(importo).in_double(), numero,
                                            data),
                  core::STATO_OK)
            << amb.messaggi.tutto();
    }

    static postings::RigaIncasso riga(const std::string& n, const std::string& data, const char* importo,
                                      const char* abbuono, const std::string& scadenza) {
        postings::RigaIncasso r{n, data, {}, {}, {}, {}, scadenza};
        if (*importo) {
            r.impfatt = euro(importo);
            r.testo_impfatt = r.impfatt.formatta();
        }
        if (*abbuono) {
            r.abbuono = euro(abbuono);
            r.testo_abbuono = r.abbuono.formatta();
        }
        return r;
    }
    // A collection or payment of `importo` on "Banca Popolare", dated 15/03/2024, rows to fill.
    static postings::Incasso movimento(const postings::Lato& lato, const std::string& parte, const char* importo) {
        postings::Incasso f;
        f.data_registrazione = "15/03/2024";
        f.numero = "123";
        f.data_documento = "10/03/2024";
        f.descrizione = lato.descrizione;
        f.parte = parte;
        f.importo = euro(importo);
        f.contropartita = "Banca Popolare";
        f.righe.resize(static_cast<std::size_t>(lato.righe));
        return f;
    }

    template <class R>
    std::map<std::string, R> per_chiave(const core::Archivio<R>& a) {
        std::map<std::string, R> m;
        for (auto& [k, r] : tutti(a)) m[k] = r;
        return m;
    }
    // Everything a save may touch.
    std::string archivi() {
        std::string s = stato_archivi() + contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", "sf"));
        if (amb.store.esiste(core::NomeArchivio::globale("dx")))
            s += contenuto(amb.store, core::NomeArchivio::globale("dx"));
        return s;
    }
};

}  // namespace test
