// Purchase invoice save: the worked example down to every record, deferred VAT split over the instalments, the
// refusals that write nothing, the protocol taken by another posting, the section counter, non-deductible VAT.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/controlli.h"
#include "core/messaggi.h"
#include "postings/acquisti_prova.h"
#include "postings/comuni.h"

namespace {

using namespace postings;
using core::Valuta;
using test::euro;
using test::importo;

// The document is passed by value, so changes the save makes to it, such as a new protocol, stay
// in the copy. A test that needs to see them calls registra_acquisto directly.
struct PurchaseInvoice : ::testing::Test, test::AcquistiProva {
    RisultatoAcquisto registra(DocumentoAcquisto d) { return registra_acquisto(ctx, d); }
};

// Follows the sample invoice through the journal, the register, the entry rows, the remembered
// row, the counters and the running totals.
TEST_F(PurchaseInvoice, WorkedExampleWritesEveryRecord) {
    auto r = registra(fattura());
    ASSERT_EQ(r.esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    EXPECT_EQ(r.numero, "1001");

    auto mc = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(mc.size(), 4u);
    struct Atteso { const char* chiave; const char* conto; double dare, avere; };
    // The supplier is credited with the whole 1.397. The two rows on 00301 merge into 1.050,
    // transport stays at 100, and the VAT of all three rows (220 + 22 + 5) makes one line of 247,
    // so the debits also come to 1.397.
    const Atteso attese[] = {{"00001001", "00120", 0, 1397},
                             {"00001002", "00301", 1050, 0},
                             {"00001003", "00305", 100, 0},
                             {"00001004", "00011", 247, 0}};
    for (std::size_t i = 0; i < mc.size(); ++i) {
        const auto& [k, l] = mc[i];
        EXPECT_EQ(k, attese[i].chiave);
        EXPECT_EQ(l.codice_conto, attese[i].conto);
        EXPECT_DOUBLE_EQ(l.importo_dare, attese[i].dare);
        EXPECT_DOUBLE_EQ(l.importo_avere, attese[i].avere);
        // The protocol is padded to five digits in its own field but to six in the journal key,
        // where it follows the registration date. The reference below uses the document date
        // instead.
        EXPECT_EQ(std::tie(l.numero_registrazione, l.numero_documento, l.data_documento, l.numero_protocollo,
                           l.tipo_documento, l.registro_iva, l.chiave_giornale),
                  std::make_tuple("1001", "F-77", "20240310", "00042", "fa", "1", "20240315000042"));
        EXPECT_EQ(l.riferimento_partita, std::string(attese[i].conto) + "20240310F-77");
        EXPECT_EQ(l.iva_differita, 0);
    }

    auto ia = tutti(core::IVA_ACQUISTI);
    // The register groups by VAT code rather than by account: the two rows at 22 give 1.000 + 100
    // taxable and 220 + 22 VAT, and the row at 10 has a line of its own.
    ASSERT_EQ(ia.size(), 2u);
    EXPECT_EQ(ia[0].first, " 51");
    const auto& a = ia[0].second;
    // The key joins section 1 and protocol 00042 into 100042. Both dates are kept here as typed,
    // unlike the year-first dates of the journal.
    EXPECT_EQ(std::tie(a.mese, a.numero_protocollo, a.numero_documento, a.data_documento, a.codice_fornitore,
                       a.codice_iva, a.aliquota, a.registro, a.chiave_registro_protocollo, a.data_registrazione,
                       a.campo_riservato),
              std::make_tuple("03", "00042", "F-77", "10/03/2024", "00120", "22", " 22", "1", "100042", "15/03/2024",
                              ""));
    EXPECT_EQ(importo(a.imponibile), "1.100,00");
    EXPECT_EQ(importo(a.imposta), "242,00");
    EXPECT_EQ(ia[1].first, " 52");
    EXPECT_EQ(ia[1].second.codice_iva, "10");
    EXPECT_EQ(importo(ia[1].second.imponibile), "50,00");
    EXPECT_EQ(importo(ia[1].second.imposta), "5,00");

    auto tt = tutti(core::RIGHE_DOCUMENTO);
    // Entry rows are stored as typed, one for each row, even where the journal merged two of them.
    ASSERT_EQ(tt.size(), 3u);
    EXPECT_EQ(tt[0].first, " 201");
    EXPECT_EQ(tt[2].first, " 203");
    EXPECT_EQ(std::tie(tt[1].second.numero_registrazione, tt[1].second.colonna_1, tt[1].second.colonna_3),
              std::make_tuple("1001", "Spese di trasporto", "22"));

    auto nx = tutti(core::ULTIME_RIGHE);
    ASSERT_EQ(nx.size(), 1u);
    EXPECT_EQ(nx[0].first, "FA00120");
    // What is remembered for the supplier comes from the first row: the last row has the same
    // account, but its code is 10.
    EXPECT_EQ(std::tie(nx[0].second.ultima_contropartita, nx[0].second.ultimo_codice_iva),
              std::make_tuple("00301", "22"));

    // Each counter ends on the last number used: four journal lines, two register lines and three
    // entry rows further on, and the section at the protocol just taken.
    EXPECT_EQ(contatore("mc"), 1004);
    EXPECT_EQ(contatore("ia"), 52);
    EXPECT_EQ(contatore("dati"), 203);
    EXPECT_EQ(contatore("prot1"), 42);
    // Rossi has no payment terms, so no due date is made.
    EXPECT_TRUE(tutti(core::SCADENZE_FORNITORI).empty());
    EXPECT_EQ(ctx.tipo_documento_immagine, 1);
    EXPECT_DOUBLE_EQ(ctx.chiave_immagine, 42);

    // Running totals on the supplier, the cost and the VAT account.
    core::RecPianoConti voce;
    ASSERT_EQ(ctx.hnd_pc.leggi_uguale("00120", voce), core::STATO_OK);
    // The posting also updates the totals on the accounts themselves, the supplier's in credit and
    // the VAT account's in debit.
    EXPECT_DOUBLE_EQ(voce.progressivo_avere, 1397);
    ASSERT_EQ(ctx.hnd_pc.leggi_uguale("00011", voce), core::STATO_OK);
    EXPECT_DOUBLE_EQ(voce.progressivo_dare, 247);
}

// Rows of one code typed "in" and "IN" are one register line with the code's share, and one posting of its VAT.
TEST_F(PurchaseInvoice, RowsOfOneCodeTypedOtherwiseMakeOneRegisterLine) {
    DocumentoAcquisto d = fattura();
    // Empties the sample rows first, so that just the three below count towards the total.
    d.righe.assign(RIGHE_FATTURA_ACQUISTO, {});
    d.righe[0] = riga("Merci c/acquisti", "100", "in", "22");
    d.righe[1] = riga("Spese di trasporto", "50", "IN", "11");
    d.righe[2] = riga("Merci c/acquisti", "10", "22", "2,2");
    d.totale = ricalcola_totale(d.righe);
    ASSERT_EQ(registra(d).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    std::vector<std::tuple<std::string, std::string, int16_t>> righe;
    for (const auto& [k, r] : tutti(core::IVA_ACQUISTI))
        righe.emplace_back(r.codice_iva, importo(r.imposta), r.percentuale_indetraibile);
    // The lower-case code is stored as "IN" and joined with the other row, 22 + 11 = 33,00, with
    // the code's non-deductible share of 100. Code 22 comes second and is fully deductible.
    EXPECT_EQ(righe, (std::vector<std::tuple<std::string, std::string, int16_t>>{{"IN", "33,00", 100},
                                                                                 {"22", "2,20", 0}}));
}

// Deferred VAT goes to another account and creates suspended items, one for each instalment of the
// invoice. The test checks how the odd cents are spread, and then the same invoice for a supplier
// without terms.
TEST_F(PurchaseInvoice, DeferredVatSplitsItsItemsOverThisInvoicesInstalments) {
    ASSERT_EQ(registra(differita()).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    auto mc = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(mc.size(), 3u);
    // The VAT line goes to 00026 instead of 00011, and the mark 2 appears on all three lines,
    // including those of the supplier and the cost.
    EXPECT_EQ(std::tie(mc[0].second.codice_conto, mc[1].second.codice_conto, mc[2].second.codice_conto),
              std::make_tuple(bianchi, merci, std::string("00026")));
    EXPECT_DOUBLE_EQ(mc[0].second.importo_avere, 300.01);
    EXPECT_DOUBLE_EQ(mc[2].second.importo_dare, 50);
    for (const auto& [k, l] : mc) EXPECT_EQ(l.iva_differita, 2) << k;
    auto ia = tutti(core::IVA_ACQUISTI);
    ASSERT_EQ(ia.size(), 1u);
    // The register is marked "1x", yet the protocol key keeps the plain section, so deferred and
    // ordinary invoices share one protocol sequence.
    EXPECT_EQ(std::tie(ia[0].second.registro, ia[0].second.chiave_registro_protocollo),
              std::make_tuple("1x", "100042"));

    auto sf = tutti(core::SCADENZE_FORNITORI);
    ASSERT_EQ(sf.size(), 3u);
    // 300,01 in three parts leaves one cent over, which goes on the first instalment. The dates
    // run monthly from the document date, 12/03, not from the registration.
    const char* rate[][2] = {{"100,01", "20240412"}, {"100,00", "20240512"}, {"100,00", "20240612"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(importo(sf[i].second.importo), rate[i][0]);
        EXPECT_EQ(sf[i].second.data_scadenza, rate[i][1]);
    }

    auto voci = tutti(core::IVA_SOSPESA_FORNITORI);
    ASSERT_EQ(voci.size(), 3u);
    // Each item adds up to its instalment. The later shares are rounded, 83,33 and 16,67, and the
    // first takes what is left: 250,01 less 166,66 is 83,35, and 50,00 less 33,34 is 16,66.
    const char* attese[][4] = {{"00000001", "83,35", "16,66", "100,01"},
                               {"00000002", "83,33", "16,67", "100,00"},
                               {"00000003", "83,33", "16,67", "100,00"}};
    for (int i = 0; i < 3; ++i) {
        const auto& [k, v] = voci[i];
        EXPECT_EQ(k, attese[i][0]);
        // The document key is the section, the number and the document date run together. The
        // three items share it and differ just in their own key and amounts.
        EXPECT_EQ(std::tie(v.chiave_documento, v.numero_documento, v.data_documento, v.registro, v.codice_conto,
                           v.numero_protocollo, v.data_registrazione, v.data_incasso),
                  std::make_tuple("1F-7820240312", "F-78", "20240312", "1", bianchi, "00042", "20240315", ""));
        EXPECT_EQ(importo(v.imponibile), attese[i][1]);
        EXPECT_EQ(importo(v.imposta), attese[i][2]);
        EXPECT_EQ(importo(v.totale_documento), attese[i][3]);
    }
    EXPECT_EQ(contatore("isf"), 3);

    // Without terms: no due date and one item for the whole invoice. A counter lagging behind the file (the
    // company file spans the years) moves on past the items already there.
    imposta("isf", 1);
    DocumentoAcquisto d = differita();
    d.fornitore = "Rossi Forniture Srl";
    d.protocollo = "43";
    ASSERT_EQ(registra(d).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    // These are still the three due dates of the first invoice.
    EXPECT_EQ(tutti(core::SCADENZE_FORNITORI).size(), 3u);
    voci = tutti(core::IVA_SOSPESA_FORNITORI);
    ASSERT_EQ(voci.size(), 4u);
    // The lagging counter would propose 00000002, which is taken, so the new item lands on the
    // first free key after 00000003.
    EXPECT_EQ(voci[3].first, "00000004");
    EXPECT_EQ(importo(voci[3].second.imponibile), "250,01");
    EXPECT_EQ(importo(voci[3].second.imposta), "50,00");
    EXPECT_EQ(importo(voci[3].second.totale_documento), "300,01");
}

// An invoice that mixes a deferrable code with a non-deductible one. The second is posted and
// registered as on an ordinary invoice, and its taxable amount and VAT stay out of the suspended
// item.
TEST_F(PurchaseInvoice, DeferredVatLeavesNonDeductibleCodesOutOfTheItem) {
    DocumentoAcquisto d = differita();
    d.fornitore = "Rossi Forniture Srl";
    d.righe[1] = riga("Spese di trasporto", "100", "IN", "22");
    d.totale = ricalcola_totale(d.righe);
    ASSERT_EQ(registra(d).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    auto ia = tutti(core::IVA_ACQUISTI);
    ASSERT_EQ(ia.size(), 2u);
    EXPECT_EQ(ia[0].second.registro, "1x");
    // Just the deferrable line gets the "x"; the protocol key is the same for both.
    EXPECT_EQ(ia[1].second.registro, "1");
    EXPECT_EQ(ia[1].second.chiave_registro_protocollo, "100042");
    auto mc = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(mc.size(), 5u);
    // The non-deductible VAT has an account of its own, as the fifth line after the supplier, the
    // two costs and the deferred VAT.
    EXPECT_EQ(mc[4].second.codice_conto, "00014");
    auto voci = tutti(core::IVA_SOSPESA_FORNITORI);
    ASSERT_EQ(voci.size(), 1u);
    // The taxable amount is that of the deferrable row alone, but the document total covers the
    // whole invoice: 250,01 + 50 + 100 + 22 = 422,01.
    EXPECT_EQ(importo(voci[0].second.imponibile), "250,01");
    EXPECT_EQ(importo(voci[0].second.totale_documento), "422,01");
}

// With the parameter set to "s", non-deductible VAT becomes part of the cost and is posted to the
// account of the row it came from.
TEST_F(PurchaseInvoice, NonDeductibleVatOnTheRowsAccountsWhenTheParameterSaysSo) {
    ctx.rec_param_lettura.costo_iva_indetraibile = "s";
    DocumentoAcquisto d = fattura();
    d.righe.assign(RIGHE_FATTURA_ACQUISTO, {});
    d.righe[0] = riga("Merci c/acquisti", "100", "IN", "22");
    // A negative row checks both the merging of the taxable amounts and the side on which its VAT
    // ends up.
    d.righe[1] = riga("Merci c/acquisti", "-10", "IN", "-2,20");
    d.righe[2] = riga("Spese di trasporto", "10", "22", "2,20");
    d.totale = ricalcola_totale(d.righe);
    ASSERT_EQ(registra(d).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    auto mc = tutti(core::MOV_CONTABILI);
    // The supplier is credited with 122. The debits of 90, 10, 2,20 and 22, less the credit of
    // 2,20, come to the same figure.
    ASSERT_EQ(mc.size(), 6u);
    // Supplier, merged Merci 90, Trasporto, 00011, then one unmerged line per non-deductible row.
    EXPECT_DOUBLE_EQ(mc[1].second.importo_dare, 90);
    EXPECT_EQ(mc[3].second.codice_conto, "00011");
    // The suffix tells these lines from the merged cost line on the same account.
    EXPECT_EQ(std::tie(mc[4].second.codice_conto, mc[4].second.descrizione),
              std::make_tuple(merci, std::string("Fattura acquisto (Iva ind.)")));
    EXPECT_DOUBLE_EQ(mc[4].second.importo_dare, 22);
    EXPECT_EQ(mc[5].second.codice_conto, merci);
    // The VAT of -2,20 is written as a positive credit, not as a negative debit.
    EXPECT_DOUBLE_EQ(mc[5].second.importo_avere, 2.2);
}

// Each case spoils the sample invoice and names the exact error. An empty expected message means
// the refusal points to a field without a text of its own.
TEST_F(PurchaseInvoice, RefusedDocumentsWriteNothing) {
    using Caso = test::AcquistiProva::CasoRifiuto;
    using C = CampoAcquisto;
    // Builds the expected text for an impossible date: the common message followed by the reason,
    // such as the length of that month.
    const auto non_valida = [](const char* perche) { return std::string(core::MSG_DATA_NON_VALIDA) + ": " + perche; };
    // A name full of quotes and SQL words must be looked up as plain text, so the expected result
    // is just the ordinary message for a missing account, quoting it unchanged.
    const std::string sql = "x'); DROP TABLE mc; --";
    const Caso casi[] = {
        {"document after registration", [](auto& d) { d.data_documento = "16/03/2024"; },
         {MSG_DATA_PRECEDENTE, 48, "", C::Nessuno}},
        {"no supplier", [](auto& d) { d.fornitore = ""; }, {MSG_NO_FORNITORE, 48, "Errore", C::fornitore}},
        {"customer as supplier", [](auto& d) { d.fornitore = "Verdi Mario"; }, {"", 48, "", C::fornitore}},
        {"unbalanced", [](auto& d) {
             // The row adds up to 1.220,01 against a typed total of 1.220, and the message is the
             // difference itself. The other rows are emptied so that nothing else counts.
             d.righe.assign(RIGHE_FATTURA_ACQUISTO, {});
             d.righe[0] = riga("Merci c/acquisti", "1000", "22", "220,01");
             d.totale = euro("1220");
         }, {"0,01", 48, "SBILANCIO", C::Nessuno}},
        {"no protocol", [](auto& d) { d.protocollo = "0"; }, {MSG_NO_PROTOCOLLO, 48, "Errore", C::protocollo}},
        {"protocol of six digits", [](auto& d) { d.protocollo = "100000"; }, {"", 48, "", C::protocollo}},
        {"protocol with letters", [](auto& d) { d.protocollo = "4a"; }, {"", 48, "", C::protocollo}},
        {"no total", [](auto& d) { d.righe.assign(RIGHE_FATTURA_ACQUISTO, {}); d.totale = {}; },
         {MSG_NO_IMPORTO, 48, "Errore", C::totale}},
        {"impossible date", [](auto& d) { d.data_registrazione = "30/02/2024"; },
         {non_valida("febbraio 2024 ha 29 giorni"), 48, "Errore", C::Text1}},
        {"impossible document date", [](auto& d) { d.data_documento = "31/04/2024"; },
         {non_valida("aprile ha 30 giorni"), 48, "Errore", C::data_documento}},
        {"section 0", [](auto& d) { d.sezione = "0"; }, {"", 48, "", C::sezione}},
        {"account without taxable", [](auto& d) { d.righe[5] = riga("Merci c/acquisti", "0", "", "0"); },
         {MSG_CONTROPARTITA_SENZA_IMPONIBILE, 48, "Errore", C::imponibile, 5}},
        {"taxable without code", [](auto& d) { d.righe[2].codiva = ""; d.righe[2].importoiva = {}; d.totale = ricalcola_totale(d.righe); },
         {MSG_IMPONIBILE_SENZA_CODICE, 48, "Errore", C::codiva, 2}},
        {"VAT without account", [](auto& d) { d.righe[3] = riga("", "0", "22", "1"); d.totale = ricalcola_totale(d.righe); },
         {MSG_IVA_SENZA_CONTROPARTITA, 48, "Errore", C::controp, 3}},
        {"code not in the table", [](auto& d) { d.righe[1].codiva = "Q9"; }, {"", 48, "", C::codiva, 1}},
        {"customer as counter-account", [](auto& d) { d.righe[1].controp = "Verdi Mario"; }, {"", 48, "", C::controp, 1}},
        {"name gone from the chart", [&](auto& d) { d.righe[1].controp = sql; },
         {messaggio_sottoconto_mancante(sql), 48, "", C::controp, 1}},
        {"supplier with percent", [](auto& d) { d.fornitore = "%"; }, {"", 48, "", C::fornitore}},
        {"number of 17 characters", [](auto& d) { d.numero = "12345678901234567"; }, {"", 48, "", C::numero}},
    };
    // Where a case alters amounts it also recalculates the total, so that the balance check does
    // not answer in place of the one being tested.
    verifica_rifiuti(fattura(), casi);
}

// The duplicate check works on the supplier's reference: account, invoice date and number. A
// credit note shares the reference of the invoice it credits, so the check has to look past it and
// find the invoice itself.
TEST_F(PurchaseInvoice, DuplicateInvoiceIsAskedAboutOnEveryLineOfItsReference) {
    // A credit note against "F-77" comes first on its reference and is no invoice: no question yet.
    DocumentoAcquisto nota = nota_credito();
    // Moves the note to Rossi so that it lands on the same reference as the sample invoice. Its
    // document date is brought before the registration date, and protocol 41 leaves 42 free.
    nota.fornitore = "Rossi Forniture Srl";
    nota.data_registrazione = "15/03/2024";
    nota.data_documento = "12/03/2024";
    nota.protocollo = "41";
    ASSERT_EQ(registra(nota).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    ASSERT_EQ(registra(fattura()).esito, EsitoAcquisto::Registrato);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    // Confirms the setup: the first journal line on the reference belongs to the credit note, so a
    // check that stopped there would miss the invoice.
    ASSERT_EQ(tutti(core::MOV_CONTABILI)[0].second.riferimento_partita, "0012020240310F-77");
    DocumentoAcquisto d = fattura();
    // A free protocol, so that the one question asked is about the document.
    d.protocollo = "43";
    amb.messaggi.azzera();
    // Answers are queued before the save, which takes them in place of a user. A No counts as a
    // refusal and writes nothing.
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    const std::string prima = stato_acquisti();
    auto r = registra(d);
    EXPECT_EQ(r.esito, EsitoAcquisto::Rifiutato);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, MSG_DOCUMENTO_REGISTRATO);
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_DOMANDA_NO);
    EXPECT_EQ(stato_acquisti(), prima);

    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    EXPECT_EQ(registra(d).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    // Another document number of the same supplier asks nothing.
    amb.messaggi.azzera();
    // Another number makes another reference, so there is nothing to ask. The protocol moves on
    // too, because 43 was used by the confirmed save.
    d.numero = "F-79";
    d.protocollo = "44";
    EXPECT_EQ(registra(d).esito, EsitoAcquisto::Registrato);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
}

// The protocol proposed by the form may be taken by the time of the save. The user is then asked
// whether to move on: a No leaves everything as it was, a Yes takes the next free number.
TEST_F(PurchaseInvoice, ProtocolTakenMeanwhileMovesToTheNextFreeOneOrWritesNothing) {
    // Another posting took 42 and 43 after the form proposed 42.
    for (const char* p : {"42", "43"}) {
        DocumentoAcquisto altro = fattura();
        // Different document numbers keep the duplicate question from mixing with the one about
        // the protocol.
        altro.numero = std::string("A-") + p;
        altro.protocollo = p;
        ASSERT_EQ(registra(altro).esito, EsitoAcquisto::Registrato);
    }
    ASSERT_EQ(contatore("prot1"), 43);
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    const std::string prima = stato_acquisti();
    DocumentoAcquisto d = fattura();
    auto r = registra(d);
    EXPECT_EQ(r.esito, EsitoAcquisto::Rifiutato);
    // The refusal points to the protocol field, where the user can type another number.
    EXPECT_EQ(r.errore->campo, CampoAcquisto::protocollo);
    EXPECT_EQ(amb.messaggi.chiamate.at(0).prompt, MSG_PROTOCOLLO_OCCUPATO);
    EXPECT_EQ(amb.messaggi.chiamate.at(0).stile, core::MSG_DOMANDA);
    EXPECT_EQ(stato_acquisti(), prima);

    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    // Called directly, not through the helper, because the save writes the protocol it used back
    // into the caller's document.
    r = registra_acquisto(ctx, d);
    ASSERT_EQ(r.esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    // 42 and 43 are both taken, so the search ends at 44; the journal line holds it padded to five
    // digits.
    EXPECT_EQ(d.protocollo, "44");
    EXPECT_EQ(tutti(core::MOV_CONTABILI).back().second.numero_protocollo, "00044");
    EXPECT_EQ(contatore("prot1"), 44);
}

// The counter records the highest protocol of its section. Posting an older free number is allowed
// and must not bring it back.
TEST_F(PurchaseInvoice, SectionCounterIsRaisedOnlyByAGreaterProtocol) {
    imposta("prot1", 60);
    ASSERT_EQ(registra(fattura()).esito, EsitoAcquisto::Registrato);
    // Protocol 42 is below 60, so the counter stays; the 61 that follows raises it.
    EXPECT_EQ(contatore("prot1"), 60);
    DocumentoAcquisto d = fattura();
    d.numero = "F-80";
    d.protocollo = "61";
    ASSERT_EQ(registra(d).esito, EsitoAcquisto::Registrato);
    EXPECT_EQ(contatore("prot1"), 61);
    // The same protocol in another section is free.
    d.sezione = "2";
    ASSERT_EQ(registra(d).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    // Each section has a counter of its own, and this one starts to move with the first document
    // posted in section 2.
    EXPECT_EQ(contatore("prot2"), 61);
    EXPECT_TRUE(protocollo_registrato(ctx, "2", "61"));
}

// Makes the database refuse one insert in the middle of a save and checks that nothing written
// before it remains. The two cases break the save early, in the year's archive, and late, in the
// company's.
TEST_F(PurchaseInvoice, FailureHalfWayLeavesNothing) {
    // The deferred-VAT file exists once a deferred invoice went in.
    ASSERT_EQ(registra(differita()).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    struct Caso { core::Ambito ambito; const char* anno; const char* tabella; };
    // The register line after the journal lines; the last deferred item after everything but "nx".
    const Caso casi[] = {{core::Ambito::Anno, "2024", "ia"}, {core::Ambito::Azienda, "", "if"}};
    for (const Caso& c : casi) {
        sqlite3* db = nullptr;
        // A separate connection to the same database file, so the trigger is added without going
        // through the program's store.
        ASSERT_EQ(sqlite3_open(amb.store.percorso_database(c.ambito, "AB", c.anno).c_str(), &db), SQLITE_OK);
        // SQLite accepts a trigger that names a missing table and fails when it fires, so the save
        // runs normally up to its first insert into this table.
        const std::string sql = std::string("CREATE TRIGGER guasto BEFORE INSERT ON \"") + c.tabella +
                                "\" BEGIN INSERT INTO manca VALUES (1); END";
        char* err = nullptr;
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        const std::string prima = stato_acquisti();
        amb.messaggi.azzera();
        DocumentoAcquisto d = differita();
        // A new number and a free protocol keep the save from stopping at a question before it
        // reaches the failing insert.
        d.numero = "F-90";
        d.protocollo = "50";
        // A failure of the archives is reported as Fallito, distinct from Rifiutato, which means
        // that the document itself was turned down.
        EXPECT_EQ(registra(d).esito, EsitoAcquisto::Fallito) << c.tabella;
        EXPECT_EQ(stato_acquisti(), prima) << c.tabella;
        EXPECT_FALSE(amb.messaggi.tutto().empty()) << c.tabella;  // the failure was shown
        // Removed before the next case, since otherwise the save would stop again at the register
        // line and never reach the deferred items.
        ASSERT_EQ(sqlite3_exec(db, "DROP TRIGGER guasto", nullptr, nullptr, &err), SQLITE_OK);
        sqlite3_close(db);
    }
}

// Quotes, percent signs and ampersands have to come back unchanged from both the journal and the
// register, with no escaping left in the stored text.
TEST_F(PurchaseInvoice, TextsAreStoredExactly) {
    DocumentoAcquisto d = fattura();
    d.numero = "A'&%\"; --";
    d.descrizione = "Ditta 'A' & \"B\" 100%";
    ASSERT_EQ(registra(d).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    auto mc = tutti(core::MOV_CONTABILI);
    EXPECT_EQ(mc[0].second.numero_documento, d.numero);
    EXPECT_EQ(mc[0].second.descrizione, d.descrizione);
    EXPECT_EQ(tutti(core::IVA_ACQUISTI)[0].second.numero_documento, d.numero);
}

}  // namespace

namespace {

using namespace postings;
using test::euro;
using test::importo;

// The same setup as for invoices, plus a reader for an account's record, used to compare running
// totals before and after a save.
struct SupplierCreditNote : ::testing::Test, test::AcquistiProva {
    RisultatoAcquisto registra(DocumentoAcquisto d) { return registra_acquisto(ctx, d); }
    core::RecPianoConti voce(const std::string& codice) {
        core::RecPianoConti v;
        EXPECT_EQ(ctx.hnd_pc.leggi_uguale(codice, v), core::STATO_OK) << codice;
        return v;
    }
};

// A credit note swaps the journal columns while keeping the amounts positive, and enters the
// register with its amounts negated. The test also checks what it must leave alone, such as the
// remembered row.
TEST_F(SupplierCreditNote, WorkedExampleReversesTheSidesAndNegatesTheRegister) {
    // The VAT account, its conto and its mastro.
    const auto bianchi_prima = voce(bianchi), merci_prima = voce(merci);
    const char* livelli[] = {"00011", "00008", "00002"};
    std::vector<double> iva_prima;
    // The posting goes to 00011, but its amount must rise through the accounts above it as well.
    for (const char* k : livelli) iva_prima.push_back(voce(k).progressivo_avere);
    const std::string nx_prima = test::contenuto(amb.store, core::NomeArchivio::di_azienda("AB", "nx"));
    auto r = registra(nota_credito());
    ASSERT_EQ(r.esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    EXPECT_EQ(r.numero, "1001");

    auto mc = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(mc.size(), 3u);
    struct Atteso { std::string conto; double dare, avere; std::string riferimento; };
    // The supplier's line refers to the credited invoice, F-77 of 10/03, so that it meets the
    // invoice on the same reference. The cost and VAT lines refer to the note itself, NC-3 of
    // 20/03.
    const Atteso attese[] = {{bianchi, 122, 0, bianchi + "20240310F-77"},
                             {merci, 0, 100, merci + "20240320NC-3"},
                             {"00011", 0, 22, "0001120240320NC-3"}};
    for (std::size_t i = 0; i < mc.size(); ++i) {
        const auto& l = mc[i].second;
        EXPECT_EQ(l.codice_conto, attese[i].conto);
        EXPECT_DOUBLE_EQ(l.importo_dare, attese[i].dare);
        EXPECT_DOUBLE_EQ(l.importo_avere, attese[i].avere);
        EXPECT_EQ(l.riferimento_partita, attese[i].riferimento);
        EXPECT_EQ(std::tie(l.tipo_documento, l.numero_protocollo, l.chiave_giornale, l.numero_documento),
                  std::make_tuple("ca", "00042", "20240322000042", "NC-3"));
    }

    auto ia = tutti(core::IVA_ACQUISTI);
    ASSERT_EQ(ia.size(), 1u);
    EXPECT_EQ(ia[0].first, " 51");
    const auto& a = ia[0].second;
    // The last field keeps the year of the credited invoice; it is empty on the register lines of
    // the sample invoice.
    EXPECT_EQ(std::tie(a.mese, a.numero_documento, a.data_documento, a.aliquota, a.registro,
                       a.chiave_registro_protocollo, a.campo_riservato),
              std::make_tuple("03", "NC-3", "20/03/2024", " 22", "1", "100042", "2024"));
    EXPECT_EQ(importo(a.imponibile), "-100,00");
    EXPECT_EQ(importo(a.imposta), "-22,00");

    // One entry at sight, whatever the supplier's terms.
    auto sf = tutti(core::SCADENZE_FORNITORI);
    // Bianchi pays in three instalments, yet the note makes a single entry of -122 due on its own
    // document date.
    ASSERT_EQ(sf.size(), 1u);
    EXPECT_EQ(importo(sf[0].second.importo), "-122,00");
    EXPECT_EQ(std::tie(sf[0].second.data_scadenza, sf[0].second.tipo_pagamento), std::make_tuple("20240320", "rd"));

    EXPECT_EQ(contatore("prot1"), 42);
    EXPECT_TRUE(descrizione_memorizzata(ctx, "Nota credito"));
    // Just invoices update the row proposed for a supplier, so this file must be identical to the
    // copy taken before the save.
    EXPECT_EQ(test::contenuto(amb.store, core::NomeArchivio::di_azienda("AB", "nx")), nx_prima);
    EXPECT_DOUBLE_EQ(voce(bianchi).progressivo_dare - bianchi_prima.progressivo_dare, 122);
    EXPECT_DOUBLE_EQ(voce(merci).progressivo_avere - merci_prima.progressivo_avere, 100);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(voce(livelli[i]).progressivo_avere - iva_prima[i], 22) << livelli[i];
}

// The suspended item is negative and single. The instalments of Bianchi, which divide the VAT of
// an invoice in three, have no effect here.
TEST_F(SupplierCreditNote, DeferredVatGivesOneNegativeItemNeverSplit) {
    DocumentoAcquisto d = nota_credito();
    d.differita = true;
    ASSERT_EQ(registra(d).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    auto mc = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(mc.size(), 3u);
    EXPECT_EQ(mc[2].second.codice_conto, "00026");
    for (const auto& [k, l] : mc) EXPECT_EQ(l.iva_differita, 2) << k;
    EXPECT_EQ(tutti(core::IVA_ACQUISTI)[0].second.registro, "1x");
    auto voci = tutti(core::IVA_SOSPESA_FORNITORI);
    ASSERT_EQ(voci.size(), 1u);
    const auto& v = voci[0].second;
    // The key is again section, number and date, with those of the note and not of the invoice it
    // credits.
    EXPECT_EQ(std::tie(v.chiave_documento, v.numero_protocollo, v.data_registrazione),
              std::make_tuple("1NC-320240320", "00042", "20240322"));
    EXPECT_EQ(importo(v.imponibile), "-100,00");
    EXPECT_EQ(importo(v.imposta), "-22,00");
    EXPECT_EQ(importo(v.totale_documento), "-122,00");
}

// A negative row on a credit note turns round twice: its cost and VAT go back to the debit side as
// positive amounts, and its register line becomes positive.
TEST_F(SupplierCreditNote, NegativeVatIsADebitThatRaisesTheDebitTotal) {
    const double dare_prima = voce("00011").progressivo_dare;
    DocumentoAcquisto d = nota_credito();
    d.righe[0] = riga("Merci c/acquisti", "-100", "22", "-22");
    d.totale = ricalcola_totale(d.righe);
    ASSERT_EQ(registra(d).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    auto mc = tutti(core::MOV_CONTABILI);
    EXPECT_DOUBLE_EQ(mc[0].second.importo_dare, -122);  // the supplier's total as typed
    EXPECT_DOUBLE_EQ(mc[1].second.importo_dare, 100);
    EXPECT_DOUBLE_EQ(mc[2].second.importo_dare, 22);
    // The debit total rises by 22; lowering the credit total would give the same balance but a
    // different pair of totals.
    EXPECT_DOUBLE_EQ(voce("00011").progressivo_dare - dare_prima, 22);
    // The register stores the opposite of the typed amount, so -100 becomes 100,00.
    EXPECT_EQ(importo(tutti(core::IVA_ACQUISTI)[0].second.imponibile), "100,00");
}

// Several cases spoil two things at once, and the error returned shows which check comes first.
// With both numbers missing, for instance, the note's own number is asked for before that of the
// credited invoice.
TEST_F(SupplierCreditNote, ChecksInTheirOrderWriteNothing) {
    using Caso = test::AcquistiProva::CasoRifiuto;
    using C = CampoAcquisto;
    const auto non_valida = [](const char* perche) { return std::string(core::MSG_DATA_NON_VALIDA) + ": " + perche; };
    // No text, no field and the last flag false: the save stops without telling the user anything.
    // The first case also empties the supplier, which shows that the section is checked earlier.
    ErroreAcquisto silenzio{"", 48, "", C::Nessuno, -1, false};
    const Caso casi[] = {
        {"section 0 stops silently", [](auto& d) { d.sezione = "0"; d.fornitore = ""; }, silenzio},
        {"no number", [](auto& d) { d.numero = ""; d.riferimento_numero = ""; },
         {MSG_NO_NUMERO, 48, "Errore", C::numero}},
        {"no credited number", [](auto& d) { d.riferimento_numero = ""; d.riferimento_data = ""; },
         {MSG_NO_RIFERIMENTO_NUMERO, 48, "Errore", C::riferimento_numero}},
        {"no credited date", [](auto& d) { d.riferimento_data = "__/__/2024"; },
         {MSG_NO_RIFERIMENTO_DATA, 48, "Errore", C::riferimento_data}},
        {"impossible credited date", [](auto& d) { d.riferimento_data = "31/02/2024"; },
         {non_valida("febbraio 2024 ha 29 giorni"), 48, "Errore", C::riferimento_data}},
        {"protocol 0", [](auto& d) { d.protocollo = "0"; d.riferimento_numero = ""; },
         {MSG_NO_PROTOCOLLO, 48, "Errore", C::protocollo}},
        {"protocol with letters", [](auto& d) { d.protocollo = "4x"; }, {"", 48, "", C::protocollo}},
        {"protocol of six digits", [](auto& d) { d.protocollo = "123456"; }, {"", 48, "", C::protocollo}},
        {"total before protocol", [](auto& d) { d.totale = {}; d.protocollo = ""; },
         {MSG_NO_IMPORTO, 48, "Errore", C::totale}},
        {"balance after the reference", [](auto& d) { d.totale = euro("122,01"); },
         {"0,01", 48, "SBILANCIO", C::Nessuno}},
    };
    // The base note totals 122,00, so the typed 122,01 in the last case leaves the difference of
    // 0,01 shown as its message.
    verifica_rifiuti(nota_credito(), casi);
}

TEST_F(SupplierCreditNote, CounterRaisedOnlyByAGreaterProtocolAndTheCreditedYearKept) {
    DocumentoAcquisto d = nota_credito();
    // Below the counter's 41, so the protocol is accepted and the counter stays where it is.
    d.protocollo = "7";
    // An invoice of the year before: 2023 goes into the register's year field and 20230310 into
    // the supplier's reference, while the note itself is posted in 2024.
    d.riferimento_data = "10/03/2023";
    d.numero = "A'&%;DROP ia--";
    ASSERT_EQ(registra(d).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    EXPECT_EQ(contatore("prot1"), 41);
    auto ia = tutti(core::IVA_ACQUISTI);
    EXPECT_EQ(ia[0].second.campo_riservato, "2023");
    EXPECT_EQ(ia[0].second.numero_documento, d.numero);
    EXPECT_EQ(tutti(core::MOV_CONTABILI)[0].second.riferimento_partita, bianchi + "20230310F-77");
    // No duplicate-document question on credit notes.
    amb.messaggi.azzera();
    // The same note again under a new protocol. An invoice repeated like this would raise the
    // duplicate question, a credit note does not; the counter now moves to 42.
    d.protocollo = "42";
    ASSERT_EQ(registra(d).esito, EsitoAcquisto::Registrato) << amb.messaggi.tutto();
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    EXPECT_EQ(contatore("prot1"), 42);
}

}  // namespace
