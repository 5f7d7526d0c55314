/*
 * Builds a company ready to receive purchase documents, together with sample documents and a
 * checker for refused saves. The constructor adds VAT codes and payment terms first, then
 * suppliers and accounts, setting a counter before each group so that the codes come out known,
 * and last the counters the documents draw on. The static builders return fresh, balanced
 * documents that a test may alter before saving. The checker saves altered copies of one document
 * and compares a text dump of the archives before and after each save. All of it works on the ctx
 * and amb inherited from the sales fixture.
 */
#pragma once
// "Rossi Srl" (2024, today 20/03/2024) made and chosen by the program, with the purchase counters of the worked
// example: "Rossi Forniture Srl" 00120 without terms, "Bianchi Spa" 00121 paying in three monthly instalments
// from the document date, customer "Verdi Mario", "Merci c/acquisti" 00301, "Spese di trasporto" 00305, and the
// codes "20" (20 %) and "15" (exempt) beside the shipped ones.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "accounts/parti.h"
#include "accounts/piano_conti.h"
#include "accounts/voci.h"
#include "core/store/file_dati.h"
#include "core/store/records/tutti.h"
#include "postings/acquisti.h"
#include "postings/vendite_prova.h"
#include "support/archivi_prova.h"

namespace test {

struct AcquistiProva : VenditeProva {
    // Account codes given by the program while the constructor runs: 00120, 00121, 00301 and
    // 00305.
    std::string rossi, bianchi, merci, trasporto;

    AcquistiProva() {
        core::RecCodiceIva venti;
        // Rows name a VAT code by this field, not by the record key: the record under key "22"
        // holds code "20".
        venti.codice_iva = "20";
        venti.aliquota = 20;
        EXPECT_EQ(test::scrivi_da_solo(ctx.hnd_civa, "22", venti, core::SCRIVI), core::STATO_OK);
        core::RecCodiceIva esente;
        esente.codice_iva = "15";
        esente.descrizione = "Esente art. 10";
        EXPECT_EQ(test::scrivi_da_solo(ctx.hnd_civa, "23", esente, core::SCRIVI), core::STATO_OK);

        core::File<core::RecCondizionePagamento> cpag;
        EXPECT_EQ(core::apri_condizioni_pagamento(ctx, cpag), core::STATO_OK);
        core::RecCondizionePagamento c;
        // Bianchi is given its terms through this same text further down, so the terms must be
        // written before the supplier is registered.
        c.descrizione = "30-60-90 gg df";
        c.tipo_pagamento = "rd";
        c.numero_rate = 3;
        c.intervallo_rate = 1;
        EXPECT_EQ(test::scrivi_da_solo(cpag, "0998", c, core::SCRIVI), core::STATO_OK);

        // A counter holds the last number used: 119 makes the first supplier 00120 and the second
        // 00121. The 300 and 304 below work alike for the two accounts.
        imposta("conto", 119);
        rossi = parte(accounts::TipoParte::Fornitore, "Rossi Forniture Srl");
        bianchi = parte(accounts::TipoParte::Fornitore, "Bianchi Spa", c.descrizione);
        parte(accounts::TipoParte::Cliente, "Verdi Mario");
        imposta("conto", 300);
        merci = sottoconto("Merci c/acquisti");
        imposta("conto", 304);
        trasporto = sottoconto("Spese di trasporto");
        imposta("mc", 1000);
        imposta("ia", 50);
        imposta("dati", 200);
        imposta("prot1", 41);
        imposta("isf", 0);
        ctx.data_oggi = "20/03/2024";
        // Drops whatever the setup showed, so a test that expects no messages sees just its own.
        amb.messaggi.azzera();
    }

    // Registers a party the way the program does and returns its code. A failure is recorded with
    // the messages shown, but the setup goes on.
    std::string parte(accounts::TipoParte tipo, const std::string& nome, const std::string& condizione = {}) {
        accounts::SchedaParte scheda;
        scheda.descrizione = nome;
        scheda.condizione_pagamento = condizione;
        auto r = accounts::registra_parte(ctx, tipo, scheda);
        EXPECT_EQ(r.esito, accounts::EsitoRegistrazione::Registrata) << amb.messaggi.tutto();
        return r.codice;
    }
    std::string sottoconto(const std::string& nome) {
        accounts::DatiNuovaVoce d{accounts::Livello::Sottoconto, nome, "Ricavi diversi", accounts::NATURA_ECONOMICA,
                                  {}};
        return accounts::registra_nuova_voce(ctx, d).codice;
    }

    // The first invoice of the worked example: "F-77" of Rossi, protocol 42, three rows.
    static postings::DocumentoAcquisto fattura() {
        postings::DocumentoAcquisto d;
        d.data_registrazione = "15/03/2024";
        d.numero = "F-77";
        d.data_documento = "10/03/2024";
        d.descrizione = "Fattura acquisto";
        d.fornitore = "Rossi Forniture Srl";
        d.protocollo = "42";
        d.righe.resize(postings::RIGHE_FATTURA_ACQUISTO);
        d.righe[0] = riga("Merci c/acquisti", "1000", "22", "220");
        d.righe[1] = riga("Spese di trasporto", "100", "22", "22");
        d.righe[2] = riga("Merci c/acquisti", "50", "10", "5");
        // Computed from the rows so that the document balances: 1.150 taxable plus 247 VAT makes
        // 1.397.
        d.totale = postings::ricalcola_totale(d.righe);
        return d;
    }
    // "F-78" of Bianchi with deferred VAT.
    static postings::DocumentoAcquisto differita() {
        postings::DocumentoAcquisto d = fattura();
        d.numero = "F-78";
        d.data_documento = "12/03/2024";
        d.fornitore = "Bianchi Spa";
        d.con_pagamento = true;
        d.differita = true;
        // Replaces the three inherited rows with empty ones; a resize would have kept them.
        d.righe.assign(postings::RIGHE_FATTURA_ACQUISTO, {});
        // The total of 300,01 does not divide by three, which forces the instalments to differ by
        // a cent.
        d.righe[0] = riga("Merci c/acquisti", "250,01", "20", "50");
        d.totale = postings::ricalcola_totale(d.righe);
        return d;
    }

    // "NC-3" of Bianchi against its invoice "F-77" of 10/03/2024, protocol 42.
    static postings::DocumentoAcquisto nota_credito() {
        postings::DocumentoAcquisto d;
        d.tipo = postings::TipoAcquisto::NotaCredito;
        d.data_registrazione = "22/03/2024";
        d.numero = "NC-3";
        d.data_documento = "20/03/2024";
        d.descrizione = "Nota credito";
        d.fornitore = "Bianchi Spa";
        d.protocollo = "42";
        d.riferimento_numero = "F-77";
        d.riferimento_data = "10/03/2024";
        d.righe.resize(postings::RIGHE_NOTA_CREDITO_FORNITORE);
        d.righe[0] = riga("Merci c/acquisti", "100", "22", "22");
        d.totale = postings::ricalcola_totale(d.righe);
        return d;
    }

    // Each case changes the base document; the save refuses it as expected and writes nothing.
    struct CasoRifiuto {
        const char* nome;
        std::function<void(postings::DocumentoAcquisto&)> cambia;
        // Compared whole, so a case fixes the message, the title, the field and, where given, the
        // row counted from zero.
        postings::ErroreAcquisto atteso;
    };
    // The array is taken by reference so that its length is deduced and a test can pass a plain
    // table.
    template <std::size_t N>
    void verifica_rifiuti(const postings::DocumentoAcquisto& base, const CasoRifiuto (&casi)[N]) {
        const std::string prima = stato_acquisti();
        for (const CasoRifiuto& c : casi) {
            // A fresh copy for each case, so one change cannot leak into the next.
            postings::DocumentoAcquisto d = base;
            c.cambia(d);
            auto r = postings::registra_acquisto(ctx, d);
            EXPECT_EQ(r.esito, postings::EsitoAcquisto::Rifiutato) << c.nome;
            ASSERT_TRUE(r.errore) << c.nome;
            EXPECT_EQ(*r.errore, c.atteso) << c.nome << ": " << r.errore->messaggio;
            EXPECT_EQ(stato_acquisti(), prima) << c.nome;
        }
    }

    // Adds the purchase register and the supplier due dates to the inherited dump. The deferred
    // VAT file is read only if it exists, because it appears with the first deferred invoice.
    std::string stato_acquisti() {
        std::string s = stato_archivi();
        for (const char* f : {"ia", "sf"}) s += contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", f));
        if (amb.store.esiste(core::NomeArchivio::di_azienda("AB", "if")))
            s += contenuto(amb.store, core::NomeArchivio::di_azienda("AB", "if"));
        return s;
    }
};

// Compares amounts as rounded, formatted text, so binary fractions in the stored doubles do not
// matter.
inline std::string importo(double v) { return core::Valuta::da_double(v).formatta(); }

}  // namespace test
