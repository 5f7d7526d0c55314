/*
 * Fills a test archive with a small company whose balances can be worked out by hand.
 * AziendaSchede does its work in the constructor: it creates the accounts first and keeps the
 * codes they are given, then sends each document to posta_schede, which posts it, reads it back
 * and hands over the keys of its lines. Tests look up lines and accounts through those keys and
 * codes, so neither is written out here as a literal. The order counts, because a posting names
 * its accounts by codes that exist only once the accounts are registered.
 */
#pragma once
// The account cards' company: customer "GAMMA SNC" with three sales invoices and their collections, supplier "BETA
// SPA" with an opening balance of -1.000,00, its opening-entry line and two purchase invoices and a payment, all
// posted through the journal's posting service on the chart entries registered as their forms do.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "accounts/parti.h"
#include "accounts/voci.h"
#include "core/contesto.h"
#include "core/store/records/controllo_anno.h"
#include "journal/movimenti.h"
#include "support/archivi_prova.h"

namespace test {

// One line of a posting. The amounts are Italian texts that da_testo must be able to read, with a
// decimal comma as in "1000,10"; the side left out stays "0".
struct RigaSchede {
    std::string conto;
    const char* dare = "0";
    const char* avere = "0";
    std::string descrizione;
    // Set on the opening entry's two lines: they are stored and listed, but stay out of the
    // running totals. BETA's credits up to the end of March therefore total 600, not 1.600.
    bool senza_progressivi = false;
};

struct DocumentoSchede {
    std::string numero, data_documento, protocollo, registro;
};

// One posting; its lines' keys (line numbers) in order.
inline std::vector<std::string> posta_schede(core::Contesto& ctx, const std::string& data, const std::string& tipo,
                                             const DocumentoSchede& doc, const std::vector<RigaSchede>& righe) {
    journal::Movimento m;
    m.data_registrazione = data;
    m.tipo_documento = tipo;
    for (const auto& r : righe) {
        journal::RigaMovimento l;
        l.codice_conto = r.conto;
        l.dare = *core::Valuta::da_testo(r.dare);
        l.avere = *core::Valuta::da_testo(r.avere);
        l.descrizione = r.descrizione;
        // The document's data go on every line of the posting, so one line alone is enough to fill
        // a card row.
        l.numero_documento = doc.numero;
        l.data_documento = doc.data_documento;
        l.numero_protocollo = doc.protocollo;
        l.registro_iva = doc.registro;
        l.senza_progressivi = r.senza_progressivi;
        m.righe.push_back(l);
    }
    journal::PrimaNota pn(ctx);
    std::string numero;
    // EXPECT rather than ASSERT, whose bare return does not compile in a function that returns a
    // value. The number registra gives is what leggi needs next.
    EXPECT_EQ(pn.registra(m, numero), core::STATO_OK);
    journal::MovimentoRegistrato letto;
    EXPECT_EQ(pn.leggi(numero, letto), core::STATO_OK);
    std::vector<std::string> chiavi;
    for (const auto& r : letto.righe) chiavi.push_back(r.chiave);
    return chiavi;
}

struct AziendaSchede {
    std::string gamma, beta, ricavi, iva, banca, costi, apertura;
    // Keys of GAMMA's lines by the acceptance's names: 11, 20, 30, 40, 50, 60, 70; 51 and 52 the lines of
    // invoice 3 on RICAVI VENDITE and IVA SU VENDITE.
    std::map<int, std::string> riga;
    // BETA's purchase invoice with protocol 00045 in register 2.
    std::string fattura_beta;

    std::string voce(core::Contesto& ctx, const std::string& nome, const std::string& conto) {
        auto r = accounts::registra_nuova_voce(ctx, {accounts::Livello::Sottoconto, nome, conto, "", {}});
        EXPECT_EQ(r.esito, accounts::EsitoNuovaVoce::Registrata) << nome;
        return r.codice;
    }
    // A negative saldo is a credit balance, since balances are debit less credit: "-1000" for a
    // supplier is money owed to it.
    std::string parte(core::Contesto& ctx, accounts::TipoParte tipo, const std::string& nome, const char* saldo) {
        accounts::SchedaParte scheda;
        scheda.descrizione = nome;
        scheda.saldo_iniziale = *core::Valuta::da_testo(saldo);
        auto r = accounts::registra_parte(ctx, tipo, scheda);
        EXPECT_EQ(r.esito, accounts::EsitoRegistrazione::Registrata) << nome;
        return r.codice;
    }

    AziendaSchede(core::Contesto& ctx, const std::string& anno) {
        ricavi = voce(ctx, "RICAVI VENDITE", "Ricavi diversi");
        iva = voce(ctx, "IVA SU VENDITE", "Imposta Valore Aggiunto");
        banca = voce(ctx, "BANCA", "Costi diversi");
        costi = voce(ctx, "COSTI ACQUISTI", "Costi diversi");
        apertura = voce(ctx, "BILANCIO DI APERTURA", "Costi diversi");
        gamma = parte(ctx, accounts::TipoParte::Cliente, "GAMMA SNC", "0");
        beta = parte(ctx, accounts::TipoParte::Fornitore, "BETA SPA", "-1000");
        const std::string a = anno;
        // data is month and day only, with the year put in front: "2025" + "0301" gives
        // "20250301". The customer's line goes first, so front() of the result is GAMMA's key.
        auto fattura = [&](const char* data, const char* numero, const char* totale, const char* imponibile,
                           const char* imposta, const std::string& descrizione) {
            return posta_schede(ctx, a + data, "fv", {numero, a + data, "", "1"},
                                {{gamma, totale, "0", descrizione}, {ricavi, "0", imponibile, descrizione},
                                 {iva, "0", imposta, descrizione}});
        };
        // The document number and date are those of the invoice collected, not of the collection
        // itself. Only the key of GAMMA's line is returned.
        auto incasso = [&](const char* data, const char* numero, const char* data_doc, const char* importo,
                           const std::string& descrizione) {
            return posta_schede(ctx, a + data, "if", {numero, a + data_doc, "", ""},
                                {{gamma, "0", importo, descrizione}, {banca, importo, "0", descrizione}})
                .front();
        };
        riga[11] = fattura("0110", "000001", "1220", "1000", "220", "Fattura n. 1").front();
        riga[20] = incasso("0205", "000001", "0110", "1220", "Incasso fattura n. 1");
        riga[30] = fattura("0215", "000002", "610", "500", "110", "Fattura n. 2").front();
        riga[40] = incasso("0310", "000002", "0215", "300", "Incasso parziale fattura n. 2");
        // Dated 1 March but posted after the collection of 10 March, so posting order and date
        // order differ: a card sorted by date must put key 50 before key 40.
        auto f3 = fattura("0301", "000003", "1220", "1000", "220", "Fattura n. 3");
        riga[50] = f3[0];
        riga[51] = f3[1];
        riga[52] = f3[2];
        riga[60] = incasso("0320", "000003", "0301", "1000,10", "Incasso fattura n. 3");
        // 1.000,10 + 219,90 closes the 1.220,00 of invoice 3. What stays open is 610 - 300 = 310
        // on invoice 2, GAMMA's final balance.
        riga[70] = incasso("0405", "000003", "0301", "219,90", "Incasso saldo fattura n. 3");

        // The opening entry restates BETA's opening balance without touching the running totals.
        posta_schede(ctx, a + "0101", journal::CAUSALE_BILANCIO_APERTURA, {},
                     {{beta, "0", "1000", "Bilancio di apertura", true}, {apertura, "1000", "0", "Bilancio di apertura", true}});
        // The record is read before it is changed so that its other fields survive the update. The
        // flag makes the card print take the opening entry off a balance that already starts from
        // -1.000.
        core::RecControlloAnno ct;
        EXPECT_EQ(ctx.hnd_ct.leggi_uguale("1", ct), core::STATO_OK);
        ct.bilancio_apertura = core::FLAG_ESEGUITO;
        ct.data_bilancio_apertura = a + "0101";
        EXPECT_EQ(scrivi_da_solo(ctx.hnd_ct, "1", ct, core::AGGIORNA), core::STATO_OK);
        fattura_beta = posta_schede(ctx, a + "0115", "fa", {"7/A", a + "0112", "00045", "2"},
                                    {{beta, "0", "500", "Fattura 7/A"}, {costi, "500", "0", "Fattura 7/A"}})
                           .front();
        posta_schede(ctx, a + "0220", "pf", {"7/A", a + "0112", "", ""},
                     {{beta, "200", "0", "Pagamento 7/A"}, {banca, "0", "200", "Pagamento 7/A"}});
        // BETA ends at -1.000 - 500 + 200 - 100 = -1.400.
        posta_schede(ctx, a + "0310", "fa", {"9", a + "0305", "00052", "2"},
                     {{beta, "0", "100", "Fattura 9"}, {costi, "100", "0", "Fattura 9"}});
    }
};

}  // namespace test
