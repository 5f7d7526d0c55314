// Revision and deletion of posted purchase invoices and supplier credit notes: what a re-post and a deletion leave
// in every file, the refusals that leave everything as it was, and the due dates and deferred-VAT items matched to
// their own document only.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

#include "accounts/voci.h"
#include "companies/nuovo_anno.h"
#include "core/controlli.h"
#include "core/messaggi.h"
#include "journal/libro_giornale.h"
#include "journal/movimenti.h"
#include "postings/acquisti_prova.h"
#include "postings/incassi.h"
#include "postings/iva_differita.h"
#include "postings/revisione_acquisti.h"
#include "vat/liquidazione.h"
#include "support/sql.h"
#include "vat/stampe_per_sempre.h"

namespace {

using namespace postings;
using test::euro;
using test::importo;

// Fixture shared by the tests below. Its helpers post, load and re-post through the functions
// under test, so a test starts from what the posting code itself wrote. GoogleTest builds a new
// fixture for each test, which is why literal numbers such as "1001" and "1005" can be expected.
struct PurchaseRevision : ::testing::Test, test::AcquistiProva {
    // Posts a new document and returns its registration number. The document is taken by value, so
    // the caller's copy can be changed and posted again. The check is an EXPECT because ASSERT
    // cannot be used in a function that returns a value; after a failure the test goes on with
    // whatever number came back.
    std::string posta(DocumentoAcquisto d) {
        auto r = registra_acquisto(ctx, d);
        EXPECT_EQ(r.esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
        return r.numero;
    }
    // Reads a posting back by number and type. The result holds both the document as a user would
    // edit it and what identifies the posting on file, and it is the handle that a revision and a
    // deletion both need.
    AcquistoRegistrato carica(const std::string& numero, TipoAcquisto tipo = TipoAcquisto::Fattura) {
        AcquistoRegistrato o;
        EXPECT_EQ(carica_acquisto(ctx, numero, tipo, o), core::STATO_OK);
        return o;
    }
    // A revision goes through the same function as a new posting; passing the loaded original as
    // third argument is what makes it replace that posting. The edited document is a separate
    // copy, so the original still describes what was read.
    RisultatoAcquisto rivedi(const AcquistoRegistrato& o, DocumentoAcquisto d) { return registra_acquisto(ctx, d, &o); }
    // Contents of one of the company's files as text, for before and after comparisons. A file
    // that does not exist yet gives an empty string, so the comparison also works where nothing
    // has been written.
    std::string azienda(const char* f) {
        const auto nome = core::NomeArchivio::di_azienda("AB", f);
        return amb.store.esiste(nome) ? test::contenuto(amb.store, nome) : std::string{};
    }
    std::string pc() { return test::contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", "pc")); }
    std::string dx() { return test::contenuto(amb.store, core::NomeArchivio::globale("dx")); }
    // The journal rows of one registration, in the order they are read from the file. Tests index
    // into the result, so that order matters: the supplier's row comes first and the costs follow.
    std::vector<core::RecMovContabile> righe_di(const std::string& numero) {
        std::vector<core::RecMovContabile> v;
        for (const auto& [k, r] : tutti(core::MOV_CONTABILI))
            if (r.numero_registrazione == numero) v.push_back(r);
        return v;
    }
};

TEST_F(PurchaseRevision, LoadShowsTheInvoiceAndChangesNothing) {
    DocumentoAcquisto d = fattura();
    // Rows typed with gaps come back packed from row 0.
    d.righe.assign(RIGHE_FATTURA_ACQUISTO, {});
    // Rows 1 and 4 are filled and the others left blank: 1000 + 220 + 100 + 22 gives the 1342
    // expected after loading, and the second filled row has to come back at index 1.
    d.righe[1] = riga("Merci c/acquisti", "1000", "22", "220");
    d.righe[4] = riga("Spese di trasporto", "100", "22", "22");
    d.totale = ricalcola_totale(d.righe);
    const std::string numero = posta(d);
    posta(differita());  // another posting's rows follow in "tt"
    // Taken after both postings, so the comparison further down covers the loads alone.
    const std::string prima = stato_acquisti();

    AcquistoRegistrato o = carica(numero);
    const DocumentoAcquisto& l = o.documento;
    EXPECT_EQ(std::tie(l.data_registrazione, l.numero, l.data_documento, l.descrizione, l.fornitore, l.protocollo,
                       l.sezione),
              std::make_tuple("15/03/2024", "F-77", "10/03/2024", "Fattura acquisto", "Rossi Forniture Srl", "42",
                              "1"));
    EXPECT_EQ(l.totale, euro("1342"));
    EXPECT_FALSE(l.differita);
    // The loaded document has the full number of grid rows, not just the two in use, so it can go
    // straight back into a revision; the rows after the packed ones are blank.
    ASSERT_EQ(l.righe.size(), static_cast<std::size_t>(RIGHE_FATTURA_ACQUISTO));
    EXPECT_EQ(std::tie(l.righe[0].controp, l.righe[0].codiva, l.righe[1].controp),
              std::make_tuple("Merci c/acquisti", "22", "Spese di trasporto"));
    EXPECT_EQ(l.righe[0].importoiva, euro("220"));
    EXPECT_EQ(l.righe[1].imponibile, euro("100"));
    EXPECT_TRUE(l.righe[2].controp.empty());
    // The protocol key is the section followed by the protocol padded to five digits: section 1
    // and protocol 42 give "100042". The document date is kept here as year, month, day, while the
    // document itself shows it as typed.
    EXPECT_EQ(std::tie(o.chiave_protocollo, o.codice_fornitore, o.numero, o.data_documento),
              std::make_tuple("100042", rossi, "F-77", "20240310"));
    // The first posting used journal rows 1001 to 1004, so the deferred one is 1005. Loading it
    // must stop at its own rows and recover the deferred flag.
    EXPECT_TRUE(carica("1005").documento.differita);
    EXPECT_EQ(stato_acquisti(), prima);

    AcquistoRegistrato assente;
    // An unknown number is reported by the status; the caller is not handed an empty document as
    // if it had been found.
    EXPECT_EQ(carica_acquisto(ctx, "999", TipoAcquisto::Fattura, assente), core::STATO_NON_TROVATO);
}

TEST_F(PurchaseRevision, UnchangedResaveTakesNewNumbersAndKeepsTheOldEntryRows) {
    ASSERT_EQ(posta(fattura()), "1001");
    // Totals, "nx" and the descriptions are captured after the first posting. Taking the old entry
    // away and posting the same one again must cancel out in each of them.
    const std::string totali = pc(), nx = azienda("nx"), descrizioni = dx();
    AcquistoRegistrato o = carica("1001");
    // Clears what the first posting may have left, so the emptiness check below speaks for the
    // revision alone.
    amb.messaggi.azzera();
    auto r = rivedi(o, o.documento);
    ASSERT_EQ(r.esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();  // its own protocol asks nothing
    // A registration takes the number of its first journal row. Rows 1001 to 1004 belonged to the
    // first posting and are not used again, so the revision starts at 1005.
    EXPECT_EQ(r.numero, "1005");

    auto mc = tutti(core::MOV_CONTABILI);
    // Four rows, not eight: the old journal rows are gone and the new ones stand in their place.
    ASSERT_EQ(mc.size(), 4u);
    const char* conti[] = {"00120", "00301", "00305", "00011"};
    // The supplier's total comes first and equals the other three: 1050 + 100 + 247 = 1397.
    const double importi[] = {1397, 1050, 100, 247};
    for (int i = 0; i < 4; ++i) {
        const auto& [k, l] = mc[i];
        // Keys are eight digits wide. The fixed prefix plus one digit is enough because i runs
        // from 0 to 3, giving 00001005 to 00001008.
        EXPECT_EQ(k, "0000100" + std::to_string(5 + i));
        EXPECT_EQ(std::tie(l.numero_registrazione, l.codice_conto, l.numero_protocollo, l.data_documento),
                  std::make_tuple("1005", conti[i], "00042", "20240310"));
        // Adding debit and credit lets one expression check the supplier's row and the cost rows,
        // which sit on opposite sides.
        EXPECT_DOUBLE_EQ(l.importo_dare + l.importo_avere, importi[i]);
    }
    auto ia = tutti(core::IVA_ACQUISTI);
    ASSERT_EQ(ia.size(), 2u);
    // The two VAT rows of the first posting had keys 51 and 52; the revision removes them and
    // writes its own under the next two keys.
    EXPECT_EQ(std::tie(ia[0].first, ia[1].first), std::make_tuple(" 53", " 54"));
    for (const auto& [k, a] : ia) EXPECT_EQ(a.chiave_registro_protocollo, "100042") << k;
    auto tt = tutti(core::RIGHE_DOCUMENTO);
    // Unlike the journal and VAT rows, the document's entry rows are kept: three under the old
    // number and three under the new one. Code that reads this file has to select by registration
    // number.
    ASSERT_EQ(tt.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tt[i].first, " " + std::to_string(201 + i));
        EXPECT_EQ(tt[i].second.numero_registrazione, i < 3 ? "1001" : "1005");
    }
    // Posting again under its own protocol does not use up another one.
    EXPECT_EQ(contatore("prot1"), 42);
    EXPECT_EQ(pc(), totali);
    EXPECT_EQ(azienda("nx"), nx);
    EXPECT_EQ(dx(), descrizioni);
}

TEST_F(PurchaseRevision, DeletionRestoresTheTotalsAndKeepsTheEntryRows) {
    // Taken before anything is posted, so after both deletions the totals must match those of a
    // company with no purchases.
    const std::string totali = pc();
    posta(fattura());
    DocumentoAcquisto d = differita();
    // The first invoice holds 42 in this section, so the second gets a protocol of its own.
    d.protocollo = "43";
    const std::string numero = posta(d);
    // Taken after both postings and compared after both deletions: the entry rows must still be
    // there, unchanged.
    const std::string tt = test::contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", "tt"));
    ASSERT_EQ(elimina_acquisto(ctx, carica(numero)), journal::EsitoMovimento::Fatto);
    // The first deletion must not disturb the other posting: 1001 is loaded afresh here and still
    // has to be found whole.
    ASSERT_EQ(elimina_acquisto(ctx, carica("1001")), journal::EsitoMovimento::Fatto) << amb.messaggi.tutto();
    EXPECT_TRUE(tutti(core::MOV_CONTABILI).empty());
    EXPECT_TRUE(tutti(core::IVA_ACQUISTI).empty());
    EXPECT_TRUE(tutti(core::SCADENZE_FORNITORI).empty());
    EXPECT_TRUE(tutti(core::IVA_SOSPESA_FORNITORI).empty());
    EXPECT_EQ(pc(), totali);
    EXPECT_EQ(test::contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", "tt")), tt);
    // Deleting the document that held protocol 43 does not give the number back, so the counter
    // stays where posting left it.
    EXPECT_EQ(contatore("prot1"), 43);
}

// An invoice of March settled for good: a revision that keeps what the settlement counted (a new description)
// goes; one that changes its taxable or moves it to April, and its deletion, are refused naming the settlement,
// nothing written. A late invoice of the same month, held by no settlement, is revised freely.
TEST_F(PurchaseRevision, WhatASettlementForGoodCountedIsNeitherDeletedNorChanged) {
    const std::string numero = posta(fattura());
    // The invoice is on file when March is settled, so the settlement counts it. What is posted
    // after this line is dated in a settled month but belongs to no settlement.
    ASSERT_EQ(test::liquidazione_per_sempre(ctx, 3), core::EsitoDefinitiva::Valida) << amb.messaggi.tutto();
    DocumentoAcquisto tardiva = fattura();
    tardiva.numero = "F-78";
    tardiva.protocollo = "43";
    // Accepted although March is already settled: being late is no reason to refuse a new posting.
    const std::string numero_tardiva = posta(tardiva);
    amb.messaggi.azzera();

    const std::string prima = stato_acquisti();
    // One forbidden change, applied to a freshly loaded copy so that the cases do not add up.
    struct Caso {
        const char* nome;
        std::function<void(DocumentoAcquisto&)> cambia;
    };
    for (const Caso& c : std::vector<Caso>{
             {"taxable", [](DocumentoAcquisto& d) {
                  // Taxable and tax change together and the total is worked out again, so the
                  // settlement is the reason left for refusing.
                  d.righe[0] = riga("Merci c/acquisti", "2000", "22", "440");
                  d.totale = ricalcola_totale(d.righe);
              }},
             {"date", [](DocumentoAcquisto& d) { d.data_registrazione = "02/04/2024"; }}}) {
        SCOPED_TRACE(c.nome);
        const AcquistoRegistrato o = carica(numero);
        DocumentoAcquisto d = o.documento;
        c.cambia(d);
        // Fallito, not Rifiutato: this refusal is told through a message, whereas the data errors
        // tested further down come back in the result's errore.
        EXPECT_EQ(rivedi(o, d).esito, EsitoAcquisto::Fallito);
        // The whole text is compared because it must name the right document and the right day.
        // With March the last settled period, the earliest date for a correction is the day after
        // it ends, 01/04/2024.
        EXPECT_EQ(amb.messaggi.tutto(),
                  "L'acquisto con protocollo 42 (sezione 1) registrato il 15/03/2024, documento n. F-77 del "
                  "10/03/2024 è nella liquidazione iva in definitivo di Marzo (l'ultimo periodo liquidato è Marzo): "
                  "non si può eliminare né cambiare in ciò che è stato stampato (date, numeri, protocollo, cliente o "
                  "fornitore, imponibile, codice iva, imposta). Una correzione va registrata con un documento di "
                  "rettifica con una data di registrazione non anteriore al 01/04/2024");
        EXPECT_EQ(stato_acquisti(), prima);
        // The next case compares the full text again, so a message left from this one would break
        // it.
        amb.messaggi.azzera();
    }
    // Deletion meets the same obstacle as the revision and must leave the files just as they were.
    EXPECT_EQ(elimina_acquisto(ctx, carica(numero)), journal::EsitoMovimento::Fallito);
    EXPECT_NE(amb.messaggi.tutto().find("è nella liquidazione iva in definitivo di Marzo"), std::string::npos)
        << amb.messaggi.tutto();
    EXPECT_EQ(stato_acquisti(), prima);
    amb.messaggi.azzera();

    const AcquistoRegistrato o = carica(numero);
    DocumentoAcquisto d = o.documento;
    // The description is not among the things the message lists as printed, so this change is
    // accepted on the very invoice refused above.
    d.descrizione = "Merci di marzo";
    EXPECT_EQ(rivedi(o, d).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    const AcquistoRegistrato t = carica(numero_tardiva);
    DocumentoAcquisto spostata = t.documento;
    // The same move to April that was refused for the counted invoice; here it passes because no
    // settlement holds the late one.
    spostata.data_registrazione = "02/04/2024";
    EXPECT_EQ(rivedi(t, spostata).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.tutto(), "");
}

TEST_F(PurchaseRevision, DueDatesAndItemsOfTheDocumentOnlyAndOnlyWhenAsked) {
    // Another "F-78" of Bianchi, a year older, with its own due dates and items; and one of Rossi.
    DocumentoAcquisto vecchia = differita();
    // Number and supplier stay the same and the document date alone goes back a year, so matching
    // on number and supplier would mix the two invoices up.
    vecchia.data_documento = "12/03/2023";
    vecchia.protocollo = "43";
    posta(vecchia);
    DocumentoAcquisto rossi_78 = differita();
    // Here the number and date agree and the supplier differs, which covers the other half of the
    // match.
    rossi_78.fornitore = "Rossi Forniture Srl";
    rossi_78.protocollo = "44";
    posta(rossi_78);
    const std::string numero = posta(differita());
    // Each of Bianchi's two invoices has three due dates and Rossi's has none. The deferred items
    // follow: 3 + 3, plus one for the whole of Rossi's invoice, makes 7.
    ASSERT_EQ(tutti(core::SCADENZE_FORNITORI).size(), 6u);
    ASSERT_EQ(tutti(core::IVA_SOSPESA_FORNITORI).size(), 7u);

    AcquistoRegistrato o = carica(numero);
    EXPECT_FALSE(o.pagato);
    DocumentoAcquisto d = o.documento;
    // With due dates not asked for, the revision must take away the old ones and write no others.
    d.scadenze = false;
    auto r = rivedi(o, d);
    ASSERT_EQ(r.esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    auto sf = tutti(core::SCADENZE_FORNITORI);
    ASSERT_EQ(sf.size(), 3u);
    // What is left must belong to the older invoice, which proves that the date took part in the
    // match.
    for (const auto& [k, s] : sf) EXPECT_EQ(s.data_documento, "20230312") << k;
    auto voci = tutti(core::IVA_SOSPESA_FORNITORI);
    ASSERT_EQ(voci.size(), 5u);  // three of 2023, Rossi's, and one for the whole revised invoice
    // The revised invoice's item was written last and is read last. With no instalments it carries
    // the full amounts, 250,01 + 50,00 = 300,01.
    const auto& v = voci.back().second;
    EXPECT_EQ(std::tie(v.numero_documento, v.codice_conto, v.data_documento), std::make_tuple("F-78", bianchi,
                                                                                               "20240312"));
    EXPECT_EQ(importo(v.imponibile), "250,01");
    EXPECT_EQ(importo(v.imposta), "50,00");
    EXPECT_EQ(importo(v.totale_documento), "300,01");

    // Ticked again, with terms: the instalments come back, the items split over them.
    o = carica(r.numero);
    // The document goes back exactly as loaded, without setting the flag here: loading offers due
    // dates even for a posting that has none on file.
    ASSERT_EQ(rivedi(o, o.documento).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    EXPECT_EQ(tutti(core::SCADENZE_FORNITORI).size(), 6u);
    EXPECT_EQ(tutti(core::IVA_SOSPESA_FORNITORI).size(), 7u);
}

// An earlier release stored the codes of F-77 as typed ("22 ") and settled March for good with them: a revision
// that changes only the description goes, its lines now folded; one that changes the taxable is still refused.
TEST_F(PurchaseRevision, ACodeStoredAsTypedIsTheSameLineToASettlementForGood) {
    const std::string numero = posta(fattura());
    // The year's database is opened directly, because posting through the program would fold the
    // codes and could not produce this state.
    const std::string anno = amb.dir.dir() + "2024AB.sqlite";
    // Both the VAT rows and the entry rows are altered, so the posting is consistent with itself
    // and the settlement that follows counts the codes with their trailing space.
    test::esegui_sql(anno, "UPDATE ia SET codice_iva = '22 ' WHERE codice_iva = '22'; "
                           "UPDATE tt SET colonna_3 = '22 ' WHERE colonna_3 = '22'");
    ASSERT_EQ(test::liquidazione_per_sempre(ctx, 3), core::EsitoDefinitiva::Valida) << amb.messaggi.tutto();
    amb.messaggi.azzera();

    AcquistoRegistrato o = carica(numero);
    DocumentoAcquisto d = o.documento;
    d.righe[0] = riga("Merci c/acquisti", "2000", "22", "440");
    d.totale = ricalcola_totale(d.righe);
    EXPECT_EQ(rivedi(o, d).esito, EsitoAcquisto::Fallito);
    EXPECT_NE(amb.messaggi.tutto().find("è nella liquidazione iva in definitivo di Marzo"), std::string::npos)
        << amb.messaggi.tutto();
    amb.messaggi.azzera();

    // Starts again from the loaded document to drop the refused change. The original is still good
    // for a revision because the refusal wrote nothing.
    d = o.documento;
    d.descrizione = "Fattura acquisto merci";
    ASSERT_EQ(rivedi(o, d).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    std::vector<std::string> codici;
    for (const auto& [k, r] : tutti(core::IVA_ACQUISTI)) codici.push_back(r.codice_iva);
    // The revision has rewritten the line as "22" without the space, and the settlement still
    // recognised it as the one it had counted.
    EXPECT_EQ(codici, (std::vector<std::string>{"22", "10"}));
}

// Protocols start again each year, the deferred items stay the company's: last year's protocol 43, paid in
// January and settled for good with it, is not this year's protocol 43. The window's "&Elimina" asks the journal
// first: this year's 43, unpaid, is deleted; protocol 44, whose own item January settled, is refused naming it.
TEST_F(PurchaseRevision, LastYearsItemOfTheSameProtocolDoesNotHoldThisYearsDocument) {
    // Builds a deferred invoice with one day for both registration and document, so that number,
    // protocol and date are what tell the three postings apart.
    auto differita_del = [](const std::string& data, const std::string& numero, const std::string& protocollo) {
        DocumentoAcquisto d = differita();
        d.data_registrazione = d.data_documento = data;
        d.numero = numero;
        d.protocollo = protocollo;
        return d;
    };
    // Posted while 2024 is the open year; its deferred item must remain visible after the change
    // to 2025.
    posta(differita_del("10/12/2024", "F-1", "43"));
    ASSERT_EQ(companies::apri_nuovo_anno(ctx), companies::EsitoNuovoAnno::Aperto) << amb.messaggi.tutto();
    // Opening the new year does not by itself move the context there; the company has to be
    // selected again for 2025 before the next postings.
    ASSERT_EQ(shell::apri_scelta(ctx, "Rossi Srl", "2025"), shell::EsitoConferma::Aperta) << amb.messaggi.tutto();
    ctx.data_oggi = "20/03/2025";
    const std::string pagata = posta(differita_del("12/01/2025", "F-2", "44"));
    const std::string aperta = posta(differita_del("10/02/2025", "F-3", "43"));
    std::vector<std::string> voci;  // last year's 43 and this year's 44
    // The items of both years come from one file. Skipping the registration date of 10/02/2025
    // leaves this year's 43 unpaid and picks the other two.
    for (const auto& [k, v] : tutti(core::IVA_SOSPESA_FORNITORI))
        if (v.data_registrazione != "20250210") voci.push_back(k);
    // Payment on 20/01/2025 brings the VAT of the chosen items into January, so the settlement
    // below takes them.
    ASSERT_EQ(registra_data_incasso(ctx, {"20/01/2025", "Pagamento fattura", false, voci}, differita_pagamento())
                  .esito,
              EsitoDifferito::Registrato)
        << amb.messaggi.tutto();
    ASSERT_EQ(test::liquidazione_per_sempre(ctx, 1), core::EsitoDefinitiva::Valida) << amb.messaggi.tutto();

    // The deletable document comes first; the refused one then shows that the check still tells
    // them apart with the other gone.
    for (const auto& [numero, rifiutata] : {std::pair{aperta, false}, {pagata, true}}) {
        SCOPED_TRACE(numero);
        const AcquistoRegistrato o = carica(numero);
        amb.messaggi.azzera();
        // The journal knows just a row of the entry, not the purchase, so it is asked with the
        // first row's record. A true result means the deletion is refused and the message says
        // why.
        EXPECT_EQ(journal::eliminazione_rifiutata(ctx, o.movimento.righe.front().rec), rifiutata)
            << amb.messaggi.tutto();
        if (rifiutata) {
            // Its correction goes after the settlement that took its item, the day named.
            EXPECT_NE(amb.messaggi.tutto().find("è nella liquidazione iva in definitivo di Gennaio (l'ultimo periodo "
                                                "liquidato è Gennaio): non si può eliminare né modificare. Per "
                                                "correggerla registrare una rettifica con una data di registrazione "
                                                "non anteriore al 01/02/2025"),
                      std::string::npos)
                << amb.messaggi.tutto();
        } else {
            EXPECT_EQ(amb.messaggi.tutto(), "");
            // The journal's consent must agree with the purchase code: having raised no objection,
            // the deletion has to go through.
            EXPECT_EQ(elimina_acquisto(ctx, o), journal::EsitoMovimento::Fatto) << amb.messaggi.tutto();
        }
    }
}

TEST_F(PurchaseRevision, PaidDocumentIsToldAtLoad) {
    const std::string numero = posta(differita());
    {
        core::Segnalazioni s;
        // The settling of due dates is wrapped in its own unit of work and confirmed, and the
        // block closes it before the document is loaded.
        core::UnitaDiLavoro u(ctx.hnd_pr);
        // Pays 100,01 of the invoice's 300,01, so part of the amount is enough for the document to
        // be reported as paid.
        RigaIncasso r{"F-78", "12/03/2024", euro("100,01"), "100,01", {}, {}, "12/04/2024"};
        ASSERT_EQ(salda_scadenze(ctx, lato_pagamento(), bianchi, {r}, "20240320", s), core::STATO_OK);
        ASSERT_EQ(u.conferma(), core::STATO_OK);
    }
    EXPECT_TRUE(carica(numero).pagato);
}

TEST_F(PurchaseRevision, NamesGoneFromTheChartAreToldAndNothingIsWritten) {
    const std::string numero = posta(fattura());
    AcquistoRegistrato o = carica(numero);
    // The account keeps its code and changes its description. The loaded document refers to
    // accounts by description, so its rows now hold a name the chart no longer has.
    ASSERT_EQ(accounts::varia_voce(ctx, merci, "Merci c/acquisti", "Merci c/acquisti", "Merci", {}),
              accounts::EsitoVariazione::Variata);
    amb.messaggi.azzera();
    // Taken after the renaming, which may itself change files; what is measured is the revision
    // alone.
    const std::string prima = stato_acquisti();
    auto r = rivedi(o, o.documento);
    EXPECT_EQ(r.esito, EsitoAcquisto::Rifiutato);
    ASSERT_TRUE(r.errore);
    EXPECT_EQ(*r.errore, (ErroreAcquisto{"La descrizione di un sottoconto non risulta più registrata (Merci c/acquisti)",
                                         48, "", CampoAcquisto::Nessuno, -1, false}));
    EXPECT_EQ(stato_acquisti(), prima);

    // The supplier renamed too: the same message names it.
    ASSERT_EQ(accounts::varia_voce(ctx, rossi, "Rossi Forniture Srl", "Rossi Forniture Srl", "Rossi Srl", {}),
              accounts::EsitoVariazione::Variata);
    // A new reference state, because the second renaming came after the previous one.
    const std::string rinominato = stato_acquisti();
    DocumentoAcquisto d = o.documento;
    // Corrects the rows and leaves the supplier's old name in place, so the supplier is what the
    // message must name.
    for (RigaFattura& riga : d.righe)
        if (riga.controp == "Merci c/acquisti") riga.controp = "Merci";
    r = rivedi(o, d);
    ASSERT_TRUE(r.errore);
    EXPECT_EQ(r.errore->messaggio, messaggio_sottoconto_mancante("Rossi Forniture Srl"));
    EXPECT_EQ(stato_acquisti(), rinominato);

    d.fornitore = "Rossi Srl";
    ASSERT_EQ(rivedi(o, d).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    // With both names corrected the posting reaches the same account code as before. The number is
    // 1005, the first after the original's four rows, so the refused attempts used none up.
    EXPECT_EQ(righe_di("1005").at(1).codice_conto, merci);
}

TEST_F(PurchaseRevision, PostingChangedSinceItWasReadIsLeftAlone) {
    const std::string numero = posta(fattura());
    AcquistoRegistrato o = carica(numero);
    // Another user revises it meanwhile.
    AcquistoRegistrato altro = carica(numero);
    ASSERT_EQ(rivedi(altro, altro.documento).esito, EsitoAcquisto::Registrato);
    const std::string prima = stato_acquisti();
    amb.messaggi.azzera();
    // The stale copy names a registration that has since been replaced. Saving it anyway would
    // post the same invoice twice.
    auto r = rivedi(o, o.documento);
    EXPECT_EQ(r.esito, EsitoAcquisto::Rifiutato);
    ASSERT_TRUE(r.errore);
    EXPECT_EQ(r.errore->messaggio, journal::MSG_REGISTRAZIONE_MODIFICATA);
    EXPECT_EQ(stato_acquisti(), prima);
    // Deletion makes the same comparison but answers with its own outcome, Cambiato, and puts the
    // text in a message instead of returning it.
    EXPECT_EQ(elimina_acquisto(ctx, o), journal::EsitoMovimento::Cambiato);
    EXPECT_NE(amb.messaggi.tutto().find(journal::MSG_REGISTRAZIONE_MODIFICATA), std::string::npos);
    EXPECT_EQ(stato_acquisti(), prima);
}

TEST_F(PurchaseRevision, RefusedResavesRemoveAndWriteNothing) {
    DocumentoAcquisto altro = fattura();
    altro.numero = "F-99";
    // Occupies protocol 50, so that later moving the other invoice to 50 meets a number already in
    // use.
    altro.protocollo = "50";
    posta(altro);
    const std::string numero = posta(fattura());
    AcquistoRegistrato o = carica(numero);
    using C = CampoAcquisto;
    // One edit and the complete error expected for it, including the field and row the window
    // should return to.
    struct Caso {
        const char* nome;
        std::function<void(DocumentoAcquisto&)> cambia;
        ErroreAcquisto atteso;
    };
    const Caso casi[] = {
        {"emptied registration date", [](auto& d) { d.data_registrazione = "__/__/____"; },
         {std::string(core::MSG_DATA_NON_VALIDA) + ": manca la data", 48, "Errore", C::Text1}},
        {"protocol 0", [](auto& d) { d.protocollo = "0"; }, {MSG_NO_PROTOCOLLO, 48, "Errore", C::protocollo}},
        {"protocol taken, not moved", [](auto& d) { d.protocollo = "50"; }, {"", 48, "", C::protocollo, -1, false}},
        {"code no longer valid", [](auto& d) { d.righe[1].codiva = "Q9"; }, {"", 48, "", C::codiva, 1}},
        {"customer as supplier", [](auto& d) { d.fornitore = "Verdi Mario"; }, {"", 48, "", C::fornitore}},
        {"SQL as account", [](auto& d) { d.righe[0].controp = "x'); DROP TABLE mc; --"; },
         {messaggio_sottoconto_mancante("x'); DROP TABLE mc; --"), 48, "", C::Nessuno, -1, false}},
    };
    const std::string prima = stato_acquisti();
    for (const Caso& c : casi) {
        DocumentoAcquisto d = o.documento;
        c.cambia(d);
        amb.messaggi.azzera();
        // Queues a "No" for the case where the protocol is taken and the user is asked about
        // moving it.
        amb.messaggi.risposte = {core::RISPOSTA_NO};
        auto r = rivedi(o, d);
        EXPECT_EQ(r.esito, EsitoAcquisto::Rifiutato) << c.nome;
        ASSERT_TRUE(r.errore) << c.nome;
        EXPECT_EQ(*r.errore, c.atteso) << c.nome << ": " << r.errore->messaggio;
        // The same snapshot serves every case, so a trace left by one would show up here or in the
        // cases after it.
        EXPECT_EQ(stato_acquisti(), prima) << c.nome;
    }

    // Accepted: an emptied document date takes the registration date, one before the document's, the
    // protocol moved to the next free one on "Sì", quotes in the texts.
    DocumentoAcquisto d = o.documento;
    d.data_documento = "";
    // Nine days before the original document date, yet accepted, since the emptied document date
    // takes this same day.
    d.data_registrazione = "01/03/2024";
    d.descrizione = "Ditta 'A' & \"B\"; --";
    d.protocollo = "50";
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    auto r = rivedi(o, d);
    ASSERT_EQ(r.esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    // The first message has to be the question about the occupied protocol; the queued "Sì"
    // answers it.
    EXPECT_EQ(amb.messaggi.chiamate.at(0).prompt, MSG_PROTOCOLLO_OCCUPATO);
    auto nuove = righe_di(r.numero);
    ASSERT_FALSE(nuove.empty());
    // The description must come back with its quotes and dashes intact, and the protocol is 51,
    // the next one free after 50.
    EXPECT_EQ(std::tie(nuove[0].data_documento, nuove[0].descrizione, nuove[0].numero_protocollo),
              std::make_tuple("20240301", d.descrizione, "00051"));
    // The counter is expected to stay at 50 even though the revised invoice took 51.
    EXPECT_EQ(contatore("prot1"), 50);
}

TEST_F(PurchaseRevision, CreditNoteComesBackWithItsReferenceAndRepostsAsPosted) {
    ASSERT_EQ(posta(nota_credito()), "1001");
    const std::string totali = pc();
    AcquistoRegistrato o = carica("1001", TipoAcquisto::NotaCredito);
    const DocumentoAcquisto& l = o.documento;
    // The credited invoice's number and date come back as separate fields, although the journal
    // row holds them joined in one reference, as checked below.
    EXPECT_EQ(std::tie(l.riferimento_numero, l.riferimento_data, l.numero, l.sezione, l.protocollo),
              std::make_tuple("F-77", "10/03/2024", "NC-3", "1", "42"));
    EXPECT_EQ(l.totale, euro("122"));
    ASSERT_EQ(l.righe.size(), static_cast<std::size_t>(RIGHE_NOTA_CREDITO_FORNITORE));

    auto r = rivedi(o, l);
    ASSERT_EQ(r.esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    // The note has three journal rows, 1001 to 1003, so its revision starts at 1004.
    EXPECT_EQ(r.numero, "1004");
    auto mc = righe_di("1004");
    ASSERT_EQ(mc.size(), 3u);
    // The reference joins supplier account, date and number of the credited invoice: "00121",
    // "20240310" and "F-77".
    EXPECT_EQ(std::tie(mc[0].codice_conto, mc[0].riferimento_partita, mc[0].tipo_documento),
              std::make_tuple(bianchi, "0012120240310F-77", "ca"));
    // A credit note reverses the invoice: the supplier is debited for 100 + 22 = 122, and the VAT
    // row and due date below carry negative amounts.
    EXPECT_DOUBLE_EQ(mc[0].importo_dare, 122);
    EXPECT_EQ(tutti(core::MOV_CONTABILI).size(), 3u);
    auto ia = tutti(core::IVA_ACQUISTI);
    ASSERT_EQ(ia.size(), 1u);
    EXPECT_EQ(std::tie(ia[0].first, ia[0].second.campo_riservato), std::make_tuple(" 52", "2024"));
    EXPECT_EQ(importo(ia[0].second.imponibile), "-100,00");
    EXPECT_EQ(importo(ia[0].second.imposta), "-22,00");
    auto sf = tutti(core::SCADENZE_FORNITORI);
    ASSERT_EQ(sf.size(), 1u);
    EXPECT_EQ(importo(sf[0].second.importo), "-122,00");
    EXPECT_EQ(contatore("prot1"), 42);
    EXPECT_EQ(pc(), totali);

    // A credited number of 16 characters comes back whole; deletion takes the note away.
    DocumentoAcquisto lunga = nota_credito();
    lunga.numero = "NC-4";
    lunga.protocollo = "43";
    lunga.riferimento_numero = "1234567890123456";
    const std::string numero = posta(lunga);
    AcquistoRegistrato ol = carica(numero, TipoAcquisto::NotaCredito);
    EXPECT_EQ(ol.documento.riferimento_numero, "1234567890123456");
    ASSERT_EQ(elimina_acquisto(ctx, ol), journal::EsitoMovimento::Fatto);
    EXPECT_TRUE(righe_di(numero).empty());
    // The deletion takes the long-numbered note alone; the VAT row and due date that remain belong
    // to the revised first note.
    EXPECT_EQ(tutti(core::IVA_ACQUISTI).size(), 1u);
    EXPECT_EQ(tutti(core::SCADENZE_FORNITORI).size(), 1u);
}

}  // namespace

namespace {

// Code "20" given 10 % and made non-deductible straight in its slot, as a version that let the table change a code
// in use, or a restore of an older table, could leave it.
void cambia_venti_come_prima(core::Contesto& ctx) {
    core::RecCodiceIva venti;
    venti.codice_iva = "20";
    venti.aliquota = 10;
    venti.percentuale_indetraibile = 100;
    // "22" is the key of the slot that holds code 20, not the code 22. A failed ASSERT leaves this
    // helper only, and the calling test would carry on.
    ASSERT_EQ(test::scrivi_da_solo(ctx.hnd_civa, "22", venti, core::SCRIVI), core::STATO_OK);
}

// Rows typed "4 " and "i2" are registered as the table folds them, each with its rate and share: March's situation
// deducts the 4 % VAT and leaves the non-deductible 22 % out.
TEST_F(PurchaseRevision, TypedCodesAreRegisteredFoldedWithTheirRateAndShare) {
    DocumentoAcquisto d = fattura();
    d.righe.assign(RIGHE_FATTURA_ACQUISTO, {});
    d.righe[0] = riga("Merci c/acquisti", "100", "4 ", "4");
    // A lower-case code, to show that folding changes case as well as dropping the trailing space
    // of the row above.
    d.righe[1] = riga("Spese di trasporto", "100", "i2", "22");
    d.totale = ricalcola_totale(d.righe);
    posta(d);
    std::vector<std::tuple<std::string, std::string, int16_t>> righe;
    for (const auto& [k, r] : tutti(core::IVA_ACQUISTI))
        righe.emplace_back(r.codice_iva, r.aliquota, r.percentuale_indetraibile);
    // Sorted so that the comparison does not depend on the order in which the VAT rows were
    // written.
    std::sort(righe.begin(), righe.end());
    EXPECT_EQ(righe, (std::vector<std::tuple<std::string, std::string, int16_t>>{{"4", " 4", 0}, {"I2", " 22", 100}}));
    const auto marzo = vat::situazione_del_periodo(ctx, vat::TipoPeriodo::Mensile, 3);
    ASSERT_TRUE(marzo) << amb.messaggi.tutto();
    // Of the 4 + 22 of tax posted, 4 is deducted: the share stored on each VAT row decides, 0 for
    // "4" and 100 for "I2".
    EXPECT_EQ(marzo->iva_acquisti, euro("4"));
}

// A deferred purchase registered at 20 %, deductible, revised for its description alone after its code was given
// 10 % and made non-deductible: its line keeps " 20" and its share, its VAT stays deductible and deferred (on
// "00026" and in its items), never moved to non-deductible by the table.
TEST_F(PurchaseRevision, ARevisionKeepsTheRateAndShareEachLineWasRegisteredWith) {
    const std::string numero = posta(differita());
    // Changed between posting and loading, so both the load and the revision work with a table
    // that disagrees with the registered line.
    cambia_venti_come_prima(ctx);
    AcquistoRegistrato o = carica(numero);
    DocumentoAcquisto d = o.documento;
    d.descrizione = "Fattura acquisto rivista";
    const RisultatoAcquisto r = rivedi(o, d);
    ASSERT_EQ(r.esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();

    const auto ia = tutti(core::IVA_ACQUISTI);
    ASSERT_EQ(ia.size(), 1u);
    // Re-reading the rate from the table would give 10 here, so " 20" shows that it was carried
    // over from the old line.
    EXPECT_EQ(std::tie(ia[0].second.codice_iva, ia[0].second.aliquota, ia[0].second.registro),
              std::make_tuple("20", " 20", "1x"));
    EXPECT_EQ(ia[0].second.percentuale_indetraibile, 0);
    // Added up over the entry's debit rows, so the check holds however many rows each account has.
    core::Valuta detraibile, indetraibile;
    for (const core::RecMovContabile& m : righe_di(r.numero)) {
        if (m.codice_conto == CONTO_IVA_DETRAIBILITA_DIFFERITA) detraibile += core::Valuta::da_double(m.importo_dare);
        if (m.codice_conto == CONTO_IVA_INDETRAIBILE) indetraibile += core::Valuta::da_double(m.importo_dare);
    }
    // 20 % of 250,01 is 50,00 to the cent; at the table's new rate it would have been 25,00.
    EXPECT_EQ(detraibile, euro("50"));
    EXPECT_EQ(indetraibile, core::Valuta());
    core::Valuta sospesa;
    // The tax is split over the instalments' items, so their sum is what must equal the deferred
    // VAT in the journal.
    for (const auto& [k, v] : tutti(core::IVA_SOSPESA_FORNITORI)) sospesa += core::Valuta::da_double(v.imposta);
    EXPECT_EQ(sospesa, euro("50"));
}

}  // namespace
