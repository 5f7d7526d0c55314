/*
 * Builds a working company in a test environment so that a sales invoice can be saved through the
 * real code and its records read back. The constructor creates the company year and opens it, adds
 * payment terms and VAT codes, registers the parties and the revenue account, and last sets the
 * counters, so the first numbers a save hands out are known beforehand. Tests start from the
 * ready-made invoice or build rows of their own, save, then read typed records or compare a
 * snapshot of the stored files taken before and after. Everything goes through the one context
 * held by the environment.
 */
#pragma once
// "Rossi Srl" (2024) made and chosen by the program, with the counters of the worked example: "Bianchi Srl"
// 00123 without terms, "Ricavi vendite" 00300, "Verdi Spa" with three monthly instalments by direct remittance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/parti.h"
#include "accounts/piano_conti.h"
#include "accounts/voci.h"
#include "core/contatori.h"
#include "core/store/file_dati.h"
#include "core/store/records/tutti.h"
#include "postings/vendite.h"
#include "shell/avvio.h"
#include "shell/azienda_prova.h"
#include "shell/scelta.h"
#include "support/ambiente.h"
#include "support/archivi_prova.h"

namespace test {

// The parse result is dereferenced unchecked, so the text must be a valid amount, with a comma
// before the decimals, as in "177,01".
inline core::Valuta euro(const char* testo) { return *core::Valuta::da_testo(testo); }

struct VenditeProva {
    // Must stay declared before ctx, which is bound to a member of it during initialisation.
    Ambiente amb;
    core::Contesto& ctx = amb.ctx;
    std::string bianchi, ricavi, verdi;

    // Uses EXPECT because the ASSERT macros return and cannot stand in a constructor; after a
    // failed step the set-up therefore runs on.
    VenditeProva() {
        elenco_libero(amb);
        EXPECT_EQ(core::prepara_cartella_dati(ctx), core::STATO_OK);
        // The company code "AB" is repeated in stato_archivi and in the tests that name a file, so
        // it must match here.
        EXPECT_EQ(nuova_azienda(amb, "Rossi Srl", "2024"), "AB");
        EXPECT_EQ(core::apri_file(ctx, ctx.hnd_dataz, core::AZIENDE, 1), core::STATO_OK);
        // The VAT codes stay open from the start-up on.
        EXPECT_EQ(core::apri_file(ctx, ctx.hnd_civa, core::CODICI_IVA, 1), core::STATO_OK);
        shell::imposta_stato_avvio(ctx);
        EXPECT_EQ(shell::apri_scelta(ctx, "Rossi Srl", "2024"), shell::EsitoConferma::Aperta);

        core::File<core::RecCondizionePagamento> cpag;
        EXPECT_EQ(core::apri_condizioni_pagamento(ctx, cpag), core::STATO_OK);
        core::RecCondizionePagamento c;
        c.descrizione = "R.D. 30/60/90 gg.";
        c.tipo_pagamento = "rd";
        // Three instalments make a deferred invoice of this customer yield three due dates and
        // three suspended VAT items.
        c.numero_rate = 3;
        c.intervallo_rate = 1;
        EXPECT_EQ(test::scrivi_da_solo(cpag, "0999", c, core::SCRIVI), core::STATO_OK);

        // An exempt code and a non-deductible one beside the shipped codes.
        core::RecCodiceIva esente;
        esente.codice_iva = "E";
        EXPECT_EQ(test::scrivi_da_solo(ctx.hnd_civa, "20", esente, core::SCRIVI), core::STATO_OK);
        core::RecCodiceIva indetraibile;
        indetraibile.codice_iva = "IN";
        indetraibile.aliquota = 22;
        indetraibile.percentuale_indetraibile = 100;
        EXPECT_EQ(test::scrivi_da_solo(ctx.hnd_civa, "21", indetraibile, core::SCRIVI), core::STATO_OK);

        // A counter holds the last number given out: from 122 the next account registered is
        // 00123.
        imposta("conto", 122);
        bianchi = cliente("Bianchi Srl");
        // The customer is tied to the terms by their description, not by the key "0999".
        verdi = cliente("Verdi Spa", c.descrizione);
        // Set again only after both customers, so that the revenue account becomes 00300.
        imposta("conto", 299);
        accounts::DatiNuovaVoce d{accounts::Livello::Sottoconto, "Ricavi vendite", "Ricavi diversi",
                                  accounts::NATURA_ECONOMICA, {}};
        ricavi = accounts::registra_nuova_voce(ctx, d).codice;
        imposta("mc", 500);
        imposta("iv", 41);
        imposta("dati", 900);
        imposta("is", 1000);
        imposta("scaclird", 10);
        // Drops what the set-up may have reported, so a test that looks for a message finds only
        // its own.
        amb.messaggi.azzera();
    }

    // An empty condition means no terms: a save then writes no due dates, and a deferred one a
    // single item for the whole invoice.
    std::string cliente(const std::string& nome, const std::string& condizione = {}) {
        accounts::SchedaParte scheda;
        scheda.descrizione = nome;
        scheda.condizione_pagamento = condizione;
        auto r = accounts::registra_parte(ctx, accounts::TipoParte::Cliente, scheda);
        EXPECT_EQ(r.esito, accounts::EsitoRegistrazione::Registrata) << amb.messaggi.tutto();
        return r.codice;
    }
    // Gives the tests an account that a sale must refuse, both as customer and as counter-account.
    std::string fornitore(const std::string& nome) {
        accounts::SchedaParte scheda;
        scheda.descrizione = nome;
        return accounts::registra_parte(ctx, accounts::TipoParte::Fornitore, scheda).codice;
    }
    int32_t contatore(const std::string& chiave) {
        core::RecContatore c;
        EXPECT_EQ(ctx.hnd_pr.leggi_uguale(chiave, c), core::STATO_OK) << chiave;
        return c.valore;
    }
    // Also overwrites an existing key, as with "conto" above. A failed ASSERT leaves only this
    // method, not its caller.
    void imposta(const std::string& chiave, int32_t valore) {
        core::RecContatore c;
        c.valore = valore;
        ASSERT_EQ(test::scrivi_da_solo(ctx.hnd_pr, chiave, c, core::SCRIVI), core::STATO_OK);
    }

    // A row as the form fills it: the cells as shown.
    static postings::RigaFattura riga(const std::string& conto, const char* imponibile, const std::string& codice,
                                      const char* iva) {
        // The two text cells are filled from the parsed amounts, so "100" is kept as "100,00", the
        // form the stored entry rows show. Being static, it also serves tests that have no company
        // open.
        postings::RigaFattura r{conto, euro(imponibile), codice, euro(iva), {}, {}};
        r.testo_imponibile = r.imponibile.formatta();
        r.testo_iva = r.importoiva.formatta();
        return r;
    }
    // Invoice 42 of the worked example.
    static postings::FatturaVendita esempio() {
        postings::FatturaVendita f;
        f.data_registrazione = "20/03/2024";
        f.data_documento = "15/03/2024";
        f.numero = "42";
        f.descrizione = "Fattura vendita";
        f.cliente = "Bianchi Srl";
        f.sezione = "1";
        f.righe[0] = riga("Ricavi vendite", "100", "22", "22");
        f.righe[1] = riga("Ricavi vendite", "50", "10", "5");
        // 100 + 22 + 50 + 5 = 177. A test that changes amounts has to recompute the total, or the
        // invoice is refused as unbalanced.
        f.totale = postings::ricalcola_totale(f.righe);
        return f;
    }

    template <class R>
    std::vector<std::pair<std::string, R>> tutti(const core::Archivio<R>& a) {
        return tutti_i_record(ctx, a);
    }
    // Everything a save touches, for "nothing written" comparisons.
    std::string stato_archivi() {
        std::string s;
        for (const char* f : {"mc", "tt", "pc", "pr", "iv", "sd", "st"})
            s += contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", f));
        // These belong to the company, not the year, and may not exist yet; a missing one adds
        // nothing to the text.
        for (const char* f : {"is", "nx"})
            if (amb.store.esiste(core::NomeArchivio::di_azienda("AB", f)))
                s += contenuto(amb.store, core::NomeArchivio::di_azienda("AB", f));
        return s;
    }
};

}  // namespace test
