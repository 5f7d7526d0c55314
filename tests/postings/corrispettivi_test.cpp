// Daily receipts: the worked example down to every record, the VAT split, signed days, the refusals that write
// nothing, the number taken by another posting, and the revision's re-post.
#include <gtest/gtest.h>

#include "core/controlli.h"
#include "core/messaggi.h"
#include "journal/annullamento_riga.h"
#include "postings/corrispettivi_prova.h"
#include "postings/rimozione.h"

namespace {

using namespace postings;
using core::Valuta;

// Saves, revises and deletes daily receipts on the fixture's archives and compares the stored
// records, counters and messages with figures worked out by hand. Posting tests start from the
// same valid example, change some fields, and either save it as new or load a stored posting by
// its registration number and save the revision. Counters advance with each save, so expected keys
// such as 1004 depend on the postings made earlier in the same test. Answers to questions must be
// queued before the save that asks. The VAT split and the loading of stored rows are checked as
// plain functions.
std::string importo(double v) { return Valuta::da_double(v).formatta(); }

struct Receipts : ::testing::Test, test::CorrispettiviProva {
    // Takes a copy, so a number changed during the save is not visible to the caller. Tests that
    // look at the number afterwards call registra_corrispettivo directly with their own object.
    RisultatoCorrispettivo registra(Corrispettivo c) { return registra_corrispettivo(ctx, c); }
};

TEST_F(Receipts, WorkedExampleWritesEveryRecord) {
    auto r = registra(esempio());
    ASSERT_EQ(r.esito, EsitoCorrispettivo::Registrato) << amb.messaggi.tutto();
    // The registration number is that of the posting's first journal line: the fixture sets the
    // "mc" counter to 1000, so the lines take 1001 to 1003 and the posting is called 1001.
    EXPECT_EQ(r.numero, "1001");
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();

    auto mc = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(mc.size(), 3u);
    struct Atteso { const char* chiave; std::string conto; double dare, avere; };
    // Both rows use the same account, so their taxable amounts become one credit of 100 + 50 =
    // 150; the VAT, 22 + 5 = 27, goes to "00013", and the cash debit is 150 + 27 = 177.
    const Atteso attese[] = {{"00001001", cassa, 177, 0}, {"00001002", ricavi, 0, 150}, {"00001003", "00013", 0, 27}};
    for (std::size_t i = 0; i < mc.size(); ++i) {
        const auto& [k, l] = mc[i];
        EXPECT_EQ(k, attese[i].chiave);
        EXPECT_EQ(l.codice_conto, attese[i].conto);
        EXPECT_DOUBLE_EQ(l.importo_dare, attese[i].dare);
        EXPECT_DOUBLE_EQ(l.importo_avere, attese[i].avere);
        // The journal pads receipt number 12 to six digits, and the journal key is the date
        // followed by that number: 20240315 + 000012. The register lines below pad the same number
        // to five.
        EXPECT_EQ(std::tie(l.numero_registrazione, l.numero_documento, l.data_documento, l.numero_protocollo,
                           l.tipo_documento, l.registro_iva, l.chiave_giornale, l.descrizione),
                  std::make_tuple("1001", "000012", "20240315", "", "co", "1", "20240315000012", "Corrispettivo"));
        EXPECT_EQ(l.riferimento_partita, attese[i].conto + "20240315000012");
    }

    auto ic = tutti(core::IVA_CORRISPETTIVI);
    ASSERT_EQ(ic.size(), 2u);
    // Register keys are padded with a blank on the left; the counter started at 30, so two codes
    // take 31 and 32.
    EXPECT_EQ(ic[0].first, " 31");
    EXPECT_EQ(ic[1].first, " 32");
    struct Riga { const char* codice; const char* aliquota; const char* imponibile; const char* imposta; };
    const Riga righe[] = {{"22", " 22", "100,00", "22,00"}, {"10", " 10", "50,00", "5,00"}};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& l = ic[i].second;
        // The register key joins the section and the five-digit number: "1" + "00012" = "100012".
        // Both lines of the receipt share it, so it identifies the receipt and not the single
        // line.
        EXPECT_EQ(std::tie(l.mese, l.numero_documento, l.data_documento, l.codice_iva, l.aliquota, l.registro,
                           l.chiave_registro_numero, l.campo_riservato_1),
                  std::make_tuple("03", "00012", "20240315", righe[i].codice, righe[i].aliquota, "1", "100012", ""));
        EXPECT_EQ(importo(l.imponibile), righe[i].imponibile);
        EXPECT_EQ(importo(l.imposta), righe[i].imposta);
    }

    auto tt = tutti(core::RIGHE_DOCUMENTO);
    ASSERT_EQ(tt.size(), 2u);
    EXPECT_EQ(tt[0].first, " 201");
    EXPECT_EQ(tt[1].first, " 202");
    // Document rows hold the account by name, as typed in the grid, where the journal lines hold
    // its code.
    EXPECT_EQ(std::tie(tt[1].second.numero_registrazione, tt[1].second.colonna_1, tt[1].second.colonna_3),
              std::make_tuple("1001", "Ricavi vendite", "10"));

    auto nx = tutti(core::ULTIME_RIGHE);
    ASSERT_EQ(nx.size(), 1u);
    EXPECT_EQ(nx[0].first, "CO00000");
    // The values remembered for the next entry come from the first row: the code is "22", although
    // the last row has "10".
    EXPECT_EQ(std::tie(nx[0].second.ultima_contropartita, nx[0].second.ultimo_codice_iva, nx[0].second.ultimo_conto_cassa),
              std::make_tuple(ricavi, "22", cassa));

    // Each counter holds the last number used, not the next free one: 1000 + 3 journal lines, 30 +
    // 2 register lines, 200 + 2 document rows.
    EXPECT_EQ(contatore("co1"), 12);
    EXPECT_EQ(contatore("mc"), 1003);
    EXPECT_EQ(contatore("ic"), 32);
    EXPECT_EQ(contatore("dati"), 202);
    core::RecPianoConti voce;
    ASSERT_EQ(ctx.hnd_pc.leggi_uguale(cassa, voce), core::STATO_OK);
    EXPECT_EQ(importo(voce.progressivo_dare), "177,00");
    core::RecDescrizione d;
    core::File<core::RecDescrizione> dx;
    ASSERT_EQ(core::apri_descrizioni(ctx, dx), core::STATO_OK);
    EXPECT_EQ(dx.leggi_uguale("Corrispettivo", d), core::STATO_OK);
}

TEST_F(Receipts, SplitOutOfGrossOnExactCents) {
    struct Caso { const char* lordo; double aliquota; const char* imponibile; const char* iva; };
    // 15 at 22 % shows the rounding that the figures follow: 15 / 1,22 is 12,30 to the cent, 22 %
    // of 12,30 is 2,71, and the taxable amount is what remains, 15 - 2,71 = 12,29. Rounding the
    // quotient and keeping it would give 12,30 and 2,70. The case of -15 must mirror it with the
    // signs turned.
    const Caso casi[] = {
        {"100", 22, "81,97", "18,03"},  {"15", 22, "12,29", "2,71"},   {"122", 22, "100,00", "22,00"},
        {"99,99", 22, "81,96", "18,03"}, {"55", 10, "50,00", "5,00"},  {"-15", 22, "-12,29", "-2,71"},
        {"0,01", 22, "0,01", "0,00"},    {"1", 4, "0,96", "0,04"},
    };
    for (const Caso& c : casi) {
        Scorporo s = scorpora_iva(test::euro(c.lordo), c.aliquota);
        EXPECT_EQ(s.imponibile.formatta(), c.imponibile) << c.lordo;
        EXPECT_EQ(s.imposta.formatta(), c.iva) << c.lordo;
        // The two parts must add up to the gross exactly, with no cent lost or gained by rounding.
        EXPECT_EQ(s.imponibile + s.imposta, test::euro(c.lordo)) << c.lordo;
    }
}

TEST_F(Receipts, NegativeDayBalancesWithSignedCredits) {
    Corrispettivo c = esempio();
    // Refills the grid with empty rows, so the example's second row does not stay in the total.
    c.righe.assign(RIGHE_CORRISPETTIVO, {});
    c.righe[0] = riga("Ricavi vendite", "-100", "22", "-22");
    c.totale = ricalcola_totale(c.righe);
    auto r = registra(c);
    ASSERT_EQ(r.esito, EsitoCorrispettivo::Registrato) << amb.messaggi.tutto();
    auto mc = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(mc.size(), 3u);
    // A negative day keeps its sides: the cash stays in debit with -122 and the revenue and VAT
    // stay in credit with -100 and -22. Nothing is moved to the other side as a positive amount.
    EXPECT_EQ(importo(mc[0].second.importo_dare), "-122,00");
    EXPECT_EQ(importo(mc[1].second.importo_avere), "-100,00");
    EXPECT_EQ(mc[2].second.codice_conto, "00013");
    EXPECT_EQ(importo(mc[2].second.importo_avere), "-22,00");
    auto ic = tutti(core::IVA_CORRISPETTIVI);
    ASSERT_EQ(ic.size(), 1u);
    EXPECT_EQ(importo(ic[0].second.imponibile), "-100,00");
    EXPECT_EQ(importo(ic[0].second.imposta), "-22,00");
}

TEST_F(Receipts, RowsMergeByAccountAndCodeAndZeroVatHasNoVatLine) {
    Corrispettivo c = esempio();
    // The VAT is typed as 0 at code 22 on purpose: the save keeps the typed tax and does not
    // recompute it, which would make 33 on 150.
    c.righe[0] = riga("Ricavi vendite", "100", "22", "0");
    c.righe[1] = riga("Ricavi vendite", "50", "22", "0");
    c.totale = ricalcola_totale(c.righe);
    ASSERT_EQ(registra(c).esito, EsitoCorrispettivo::Registrato) << amb.messaggi.tutto();
    auto mc = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(mc.size(), 2u);  // no "00013" line without VAT
    EXPECT_EQ(importo(mc[1].second.importo_avere), "150,00");
    auto ic = tutti(core::IVA_CORRISPETTIVI);
    ASSERT_EQ(ic.size(), 1u);
    EXPECT_EQ(importo(ic[0].second.imponibile), "150,00");
    EXPECT_EQ(ic[0].second.imposta, 0);
}

// Rows of one code typed "22" and "22 " are one register line "22".
TEST_F(Receipts, RowsOfOneCodeTypedOtherwiseMakeOneRegisterLine) {
    Corrispettivo c = esempio();
    c.righe[0] = riga("Ricavi vendite", "100", "22", "22");
    c.righe[1] = riga("Ricavi vendite", "50", "22 ", "11");
    c.totale = ricalcola_totale(c.righe);
    ASSERT_EQ(registra(c).esito, EsitoCorrispettivo::Registrato) << amb.messaggi.tutto();
    auto ic = tutti(core::IVA_CORRISPETTIVI);
    ASSERT_EQ(ic.size(), 1u);
    // One line sums the two rows: 100 + 50 taxable and 22 + 11 tax.
    EXPECT_EQ(std::make_tuple(ic[0].second.codice_iva, importo(ic[0].second.imponibile),
                              importo(ic[0].second.imposta)),
              std::make_tuple(std::string("22"), std::string("150,00"), std::string("33,00")));
}

TEST_F(Receipts, RefusalsWriteNothing) {
    using C = CampoCorrispettivo;
    struct Caso {
        const char* nome;
        // Applied to a new copy of the valid example, so the refusal comes from this change alone.
        std::function<void(Corrispettivo&)> cambia;
        ErroreCorrispettivo atteso;
    };
    auto err = [](const std::string& m, const char* t, C campo, int riga = -1) {
        return ErroreCorrispettivo{m, 48, t, campo, riga, true};
    };
    // An expected refusal without text or title: only the field, and the grid row where there is
    // one, tell the user where the error is.
    auto beep = [](C campo, int riga = -1) { return ErroreCorrispettivo{{}, 48, {}, campo, riga, true}; };
    // The message joins the general text with the reason. 2024 is a leap year, hence 29 days for
    // the 31/02 case; the other dates are real ones outside the working year.
    const auto non_valida = [](const char* perche) { return std::string(core::MSG_DATA_NON_VALIDA) + ": " + perche; };
    // Row numbers in the expected errors count from 0, and -1 means a field outside the grid. For
    // the unbalanced case the message is the difference itself: 177,50 typed against rows worth
    // 177 gives "0,50". Code "31" exists in the archive but is wholly non-deductible, so it is
    // refused just as an unknown code is.
    const Caso casi[] = {
        {"impossible date", [](auto& c) { c.data_registrazione = "31/02/2024"; },
         err(non_valida("febbraio 2024 ha 29 giorni"), "Errore", C::Text1)},
        {"out of year", [](auto& c) { c.data_registrazione = "15/03/2023"; },
         err(non_valida("la data non è nell'anno di lavoro 2024"), "Errore", C::Text1)},
        {"document out of year", [](auto& c) { c.data_documento = "15/03/2025"; },
         err(non_valida("la data non è nell'anno di lavoro 2024"), "Errore", C::text3)},
        {"document after registration", [](auto& c) { c.data_documento = "16/03/2024"; },
         err(MSG_DATA_PRECEDENTE, "", C::Nessuno)},
        {"section 0", [](auto& c) { c.sezione = "0"; }, ErroreCorrispettivo{{}, 48, {}, C::Nessuno, -1, false}},
        {"no number", [](auto& c) { c.numero = ""; }, err(MSG_NO_NUMERO, "Errore", C::text2)},
        {"letters", [](auto& c) { c.numero = "1a"; }, err(MSG_NO_NUMERO, "Errore", C::text2)},
        {"above 99999", [](auto& c) { c.numero = "100000"; }, err(MSG_NO_NUMERO, "Errore", C::text2)},
        {"no cash", [](auto& c) { c.cassa = ""; }, err(MSG_NO_CONTO, "Errore", C::text5)},
        {"supplier as cash", [](auto& c) { c.cassa = "Bianchi Spa"; }, beep(C::text5)},
        {"SQL as cash", [](auto& c) { c.cassa = "x' OR '1'='1"; }, beep(C::text5)},
        {"no total", [](auto& c) { c.totale = {}; }, err(MSG_NO_IMPORTO_CORRISPETTIVO, "Errore", C::text6)},
        {"unbalanced", [](auto& c) { c.totale = test::euro("177,5"); }, err("0,50", TITOLO_SBILANCIO, C::Nessuno)},
        {"negative taxable without account",
         [](auto& c) {
             // Row 2 is empty in the example. The total is recomputed after filling it, so that
             // the balance check is not what stops the save; the same holds for the two cases
             // after this one.
             c.righe[2] = riga("", "-50", "", "0");
             c.totale = ricalcola_totale(c.righe);
         },
         err(MSG_IMPONIBILE_SENZA_CONTROPARTITA, "Errore", C::controp, 2)},
        {"negative VAT without account",
         [](auto& c) {
             c.righe[2] = riga("", "0", "", "-1");
             c.totale = ricalcola_totale(c.righe);
         },
         err(MSG_IVA_SENZA_CONTROPARTITA, "Errore", C::controp, 2)},
        {"negative taxable without code",
         [](auto& c) {
             // This row has its account, so the check reaches the missing VAT code and points at
             // that field instead.
             c.righe[2] = riga("Ricavi vendite", "-10", "", "0");
             c.totale = ricalcola_totale(c.righe);
         },
         err(MSG_IMPONIBILE_SENZA_CODICE, "Errore", C::codiva, 2)},
        {"non-deductible code", [](auto& c) { c.righe[1].codiva = "31"; }, beep(C::codiva, 1)},
        {"unknown code", [](auto& c) { c.righe[1].codiva = "%&"; }, beep(C::codiva, 1)},
        {"supplier as counter-account", [](auto& c) { c.righe[1].controp = "Bianchi Spa"; }, beep(C::controp, 1)},
    };
    // One snapshot serves the whole table: as long as refusals write nothing, each case starts
    // from the same archives.
    const std::string prima = stato_corrispettivi();
    for (const Caso& caso : casi) {
        Corrispettivo c = esempio();
        caso.cambia(c);
        auto r = registra(c);
        EXPECT_EQ(r.esito, EsitoCorrispettivo::Rifiutato) << caso.nome;
        // Stops the test here when no error came back, because the next line dereferences it.
        ASSERT_TRUE(r.errore) << caso.nome;
        EXPECT_EQ(*r.errore, caso.atteso) << caso.nome << ": " << r.errore->messaggio;
        EXPECT_EQ(stato_corrispettivi(), prima) << caso.nome;
    }
}

TEST_F(Receipts, TextsAreStoredAsTyped) {
    Corrispettivo c = esempio();
    // Quotes, a percent sign and a semicolon must reach the journal unchanged, neither escaped nor
    // cut.
    c.descrizione = "O'Hara & 50% '; DROP";
    ASSERT_EQ(registra(c).esito, EsitoCorrispettivo::Registrato) << amb.messaggi.tutto();
    EXPECT_EQ(tutti(core::MOV_CONTABILI)[0].second.descrizione, "O'Hara & 50% '; DROP");
}

TEST_F(Receipts, TakenNumberAsksForTheNextFreeOne) {
    ASSERT_EQ(registra(esempio()).esito, EsitoCorrispettivo::Registrato);
    // Another section numbers on its own.
    Corrispettivo altra = esempio();
    // The same number 12 is free in section 2, because the section is part of the register key; no
    // question may appear, and the counter "co2" moves apart from "co1".
    altra.sezione = "2";
    ASSERT_EQ(registra(altra).esito, EsitoCorrispettivo::Registrato);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    EXPECT_EQ(contatore("co2"), 12);

    const std::string prima = stato_corrispettivi();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    Corrispettivo c = esempio();
    // Called without the copying helper, since the checks below look at the number left in c:
    // after No it must still be 12, with the error on the number field.
    auto r = registra_corrispettivo(ctx, c);
    EXPECT_EQ(r.esito, EsitoCorrispettivo::Rifiutato);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, MSG_NUMERO_OCCUPATO);
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_DOMANDA);
    EXPECT_EQ(r.errore->campo, CampoCorrispettivo::text2);
    EXPECT_EQ(c.numero, "12");
    EXPECT_EQ(stato_corrispettivi(), prima);

    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    r = registra_corrispettivo(ctx, c);
    ASSERT_EQ(r.esito, EsitoCorrispettivo::Registrato) << amb.messaggi.tutto();
    EXPECT_EQ(c.numero, "13");
    EXPECT_EQ(contatore("co1"), 13);
    // The register line with the highest key belongs to the latest posting, so it must carry
    // section 1 and number 13.
    EXPECT_EQ(tutti(core::IVA_CORRISPETTIVI).back().second.chiave_registro_numero, "100013");
}

TEST_F(Receipts, SectionCounterOnlyRises) {
    // The counter takes the larger of its value and the number saved: 35 against 40 leaves 40,
    // then 41 raises it to 41. Lowering it would offer numbers already used.
    imposta("co1", 40);
    Corrispettivo c = esempio();
    c.numero = "35";
    ASSERT_EQ(registra(c).esito, EsitoCorrispettivo::Registrato);
    EXPECT_EQ(contatore("co1"), 40);
    c = esempio();
    c.numero = "41";
    ASSERT_EQ(registra(c).esito, EsitoCorrispettivo::Registrato);
    EXPECT_EQ(contatore("co1"), 41);
}

TEST_F(Receipts, RepostUnchangedMovesEverythingToANewNumber) {
    ASSERT_EQ(registra(esempio()).esito, EsitoCorrispettivo::Registrato);
    // Taken before the re-post and compared after it: removing the old amounts and adding equal
    // new ones must bring the running totals in the chart of accounts back to the same contents.
    const std::string piano = test::contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", "pc"));
    const auto nx = tutti(core::ULTIME_RIGHE);

    CorrispettivoRegistrato o;
    // The key is the registration number, not the receipt number. Loading turns stored forms back
    // into typed ones: 20240315 into 15/03/2024, 000012 into 12, the cash account's code into its
    // name.
    ASSERT_EQ(carica_corrispettivo(ctx, "1001", o), core::STATO_OK);
    EXPECT_EQ(std::tie(o.corrispettivo.data_registrazione, o.corrispettivo.numero, o.corrispettivo.data_documento,
                       o.corrispettivo.cassa, o.corrispettivo.sezione, o.chiave),
              std::make_tuple("15/03/2024", "12", "15/03/2024", "Cassa", "1", "100012"));
    EXPECT_EQ(o.corrispettivo.totale, test::euro("177"));
    EXPECT_EQ(o.corrispettivo.righe[1].importoiva, test::euro("5"));
    amb.messaggi.azzera();

    // The edited receipt is a copy; o stays as it was loaded, because the save compares it with
    // the archive to find out whether the posting has changed meanwhile.
    Corrispettivo c = o.corrispettivo;
    auto r = registra_revisione_corrispettivo(ctx, o, c);
    ASSERT_EQ(r.esito, EsitoCorrispettivo::Registrato) << amb.messaggi.tutto();
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();  // its own number is free
    // The first posting used 1001 to 1003, so the new one starts at 1004. A re-post takes new
    // numbers and does not reuse the old ones.
    EXPECT_EQ(r.numero, "1004");

    auto mc = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(mc.size(), 3u);
    EXPECT_EQ(mc[0].first, "00001004");
    EXPECT_EQ(mc[2].first, "00001006");
    for (const auto& [k, l] : mc) EXPECT_EQ(l.numero_registrazione, "1004") << k;
    auto ic = tutti(core::IVA_CORRISPETTIVI);
    ASSERT_EQ(ic.size(), 2u);
    EXPECT_EQ(ic[0].first, " 33");
    EXPECT_EQ(ic[1].first, " 34");
    // The receipt keeps its own number and register key even though the register lines themselves
    // are new.
    EXPECT_EQ(ic[0].second.chiave_registro_numero, "100012");
    auto tt = tutti(core::RIGHE_DOCUMENTO);
    ASSERT_EQ(tt.size(), 4u);  // the old rows stay under 1001
    EXPECT_EQ(tt[2].first, " 203");
    EXPECT_EQ(tt[3].first, " 204");
    EXPECT_EQ(tt[3].second.numero_registrazione, "1004");
    EXPECT_EQ(contatore("co1"), 12);
    EXPECT_EQ(test::contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", "pc")), piano);
    auto nx_dopo = tutti(core::ULTIME_RIGHE);
    ASSERT_EQ(nx_dopo.size(), 1u);
    EXPECT_EQ(nx_dopo[0].second.ultimo_conto_cassa, nx[0].second.ultimo_conto_cassa);

    // The old posting is gone: revising it again finds it changed.
    Corrispettivo di_nuovo = o.corrispettivo;
    // o still describes posting 1001, which the first revision replaced, so the save is refused
    // and the three lines of 1004 stay.
    r = registra_revisione_corrispettivo(ctx, o, di_nuovo);
    EXPECT_EQ(r.esito, EsitoCorrispettivo::Rifiutato);
    ASSERT_TRUE(r.errore);
    EXPECT_EQ(r.errore->messaggio, journal::MSG_REGISTRAZIONE_MODIFICATA);
    EXPECT_EQ(tutti(core::MOV_CONTABILI).size(), 3u);
}

TEST_F(Receipts, RepostDifferences) {
    ASSERT_EQ(registra(esempio()).esito, EsitoCorrispettivo::Registrato);
    Corrispettivo altro = esempio();
    // This second posting takes registration 1004 to 1006, receipt number 20, and raises the
    // section counter to 20.
    altro.numero = "20";
    ASSERT_EQ(registra(altro).esito, EsitoCorrispettivo::Registrato);
    CorrispettivoRegistrato o;
    ASSERT_EQ(carica_corrispettivo(ctx, "1001", o), core::STATO_OK);
    amb.messaggi.azzera();
    const std::string prima = stato_corrispettivi();

    // A renamed counter-account stops the save with its name.
    Corrispettivo c = o.corrispettivo;
    // The name is not in the chart of accounts. A revision reports it with a message naming it,
    // where a new receipt with a wrong counter-account gets an error without text.
    c.righe[0].controp = "Ricavi spariti";
    auto r = registra_revisione_corrispettivo(ctx, o, c);
    ASSERT_EQ(r.esito, EsitoCorrispettivo::Rifiutato);
    EXPECT_EQ(r.errore->messaggio, messaggio_sottoconto_mancante("Ricavi spariti"));
    // A number another posting holds asks; No writes nothing.
    c = o.corrispettivo;
    // Number 20 belongs to the second posting, so the question comes up; a revision is exempt only
    // for the number it already holds.
    c.numero = "20";
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    EXPECT_EQ(registra_revisione_corrispettivo(ctx, o, c).esito, EsitoCorrispettivo::Rifiutato);
    EXPECT_EQ(amb.messaggi.chiamate.back().prompt, MSG_NUMERO_OCCUPATO);
    EXPECT_EQ(stato_corrispettivi(), prima);

    // A number above the counter, an emptied document date and a registration date before the document's.
    c = o.corrispettivo;
    c.numero = "50";
    c.data_documento = "";
    amb.messaggi.azzera();
    ASSERT_EQ(registra_revisione_corrispettivo(ctx, o, c).esito, EsitoCorrispettivo::Registrato)
        << amb.messaggi.tutto();
    // A re-post leaves the section counter alone: number 50 is saved but "co1" stays at 20, unlike
    // a new receipt, which raises it.
    EXPECT_EQ(contatore("co1"), 20);
    auto ic = tutti(core::IVA_CORRISPETTIVI);
    ASSERT_EQ(ic.size(), 4u);
    EXPECT_EQ(ic[2].second.chiave_registro_numero, "100050");
    // With the document date emptied the register still gets a full date and its month, here
    // 15/03/2024.
    EXPECT_EQ(std::tie(ic[2].second.mese, ic[2].second.data_documento), std::make_tuple("03", "20240315"));
    EXPECT_EQ(ic[0].second.chiave_registro_numero, "100020");  // the other posting's lines stay

    CorrispettivoRegistrato o2;
    // The refused saves used up no registration numbers: after 1004 to 1006 the successful
    // revision is 1007.
    ASSERT_EQ(carica_corrispettivo(ctx, "1007", o2), core::STATO_OK);
    c = o2.corrispettivo;
    // The document date remains 15/03, later than the new registration date. A new receipt is
    // refused for this, a revision is accepted.
    c.data_registrazione = "10/03/2024";
    ASSERT_EQ(registra_revisione_corrispettivo(ctx, o2, c).esito, EsitoCorrispettivo::Registrato)
        << amb.messaggi.tutto();
}

TEST_F(Receipts, DeletionOfAPostingChangedMeanwhileWritesNothing) {
    ASSERT_EQ(registra(esempio()).esito, EsitoCorrispettivo::Registrato);
    CorrispettivoRegistrato o;
    ASSERT_EQ(carica_corrispettivo(ctx, "1001", o), core::STATO_OK);
    Corrispettivo c = o.corrispettivo;
    // Replaces posting 1001 behind the back of o, which from here on describes records that no
    // longer exist in the journal.
    ASSERT_EQ(registra_revisione_corrispettivo(ctx, o, c).esito, EsitoCorrispettivo::Registrato);
    amb.messaggi.azzera();
    const std::string prima = stato_corrispettivi();
    // Deletion makes the same comparison as the revision, but shows the message itself and returns
    // the outcome instead of an error object.
    EXPECT_EQ(elimina_corrispettivo(ctx, o), journal::EsitoMovimento::Cambiato);
    EXPECT_EQ(amb.messaggi.tutto(), journal::MSG_REGISTRAZIONE_MODIFICATA);
    EXPECT_EQ(stato_corrispettivi(), prima);
}

// The cash line annulled alone ("Annullamento singola riga"): the revision reads the total from the rows and
// leaves the cash account empty, to be typed again; saved, the posting stands whole again and balances.
TEST_F(Receipts, ACashLineAnnulledAloneIsRevisedWhole) {
    ASSERT_EQ(registra(esempio()).esito, EsitoCorrispettivo::Registrato);
    core::Segnalazioni s;
    // "00001001" is the first line of the posting, the cash debit; the revenue and VAT credits of
    // 150 and 27 are the two that remain.
    ASSERT_EQ(journal::annulla_riga(ctx, "00001001", s), core::STATO_OK);
    s.mostra(ctx);
    ASSERT_EQ(tutti(core::MOV_CONTABILI).size(), 2u);

    CorrispettivoRegistrato o;
    ASSERT_EQ(carica_corrispettivo(ctx, "1001", o), core::STATO_OK);
    EXPECT_EQ(o.corrispettivo.cassa, "");
    EXPECT_EQ(o.corrispettivo.totale, test::euro("177"));
    EXPECT_EQ(o.corrispettivo.numero, "12");
    amb.messaggi.azzera();

    Corrispettivo c = o.corrispettivo;
    // The account must be given again before saving, because the load could not find it in a
    // journal line.
    c.cassa = "Cassa";
    const auto r = registra_revisione_corrispettivo(ctx, o, c);
    ASSERT_EQ(r.esito, EsitoCorrispettivo::Registrato) << amb.messaggi.tutto();
    Valuta dare, avere;
    const auto mc = tutti(core::MOV_CONTABILI);
    ASSERT_EQ(mc.size(), 3u);
    // Amounts are added as currency values, so the comparison of debit and credit is exact to the
    // cent.
    for (const auto& [k, l] : mc) {
        EXPECT_EQ(l.numero_registrazione, r.numero) << k;
        dare += Valuta::da_double(l.importo_dare);
        avere += Valuta::da_double(l.importo_avere);
    }
    EXPECT_EQ(mc[0].second.codice_conto, cassa);
    EXPECT_EQ(dare, test::euro("177"));
    EXPECT_EQ(avere, test::euro("177"));
    // The register lines were replaced along with the journal lines: two as before, not four.
    EXPECT_EQ(tutti(core::IVA_CORRISPETTIVI).size(), 2u);
}

// Stored rows back in the grid: packed from row 0, a later row without account skipped, the first kept.
TEST(ReceiptsRows, StoredRowsArePackedFromTheFirst) {
    struct Caso {
        std::vector<journal::RigaDocumento> tt;
        std::vector<std::string> conti;  // the grid's counter-accounts after the load
        bool entrano;
    };
    // The grid has two rows here. Three stored rows with an account do not fit, so the result is
    // false, yet the first two are loaded; in the first case three stored rows do fit, because the
    // empty one takes no place.
    const Caso casi[] = {
        {{{"MERCI", "150,00", "01", "33,00"}, {"", "", "", ""}, {"SERVIZI", " 50", "01", " 11"}}, {"MERCI", "SERVIZI"}, true},
        {{{"", " 5", "", ""}, {"MERCI", " 1", "", ""}}, {"", "MERCI"}, true},
        {std::vector<journal::RigaDocumento>(3, {"X", " 1", "", ""}), {"X", "X"}, false},
    };
    for (const Caso& c : casi) {
        std::vector<RigaFattura> righe(2);
        EXPECT_EQ(righe_da_documento(c.tt, righe), c.entrano);
        EXPECT_EQ(righe[0].controp, c.conti[0]);
        EXPECT_EQ(righe[1].controp, c.conti[1]);
    }
    std::vector<RigaFattura> righe(3);
    // "SERVIZI" moves up from stored row 2 to grid row 1. Its amount " 50" is rewritten as
    // "50,00", while an empty VAT text stays empty, with a value of zero, and does not become
    // "0,00".
    righe_da_documento({{"MERCI", "150,00", "01", "33,00"}, {"", "", "", ""}, {"SERVIZI", " 50", "01", ""}}, righe);
    EXPECT_EQ(std::tie(righe[1].testo_imponibile, righe[1].importoiva, righe[1].testo_iva),
              std::make_tuple("50,00", Valuta{}, std::string{}));
    EXPECT_EQ(righe[0].importoiva, test::euro("33"));
    // The place freed by packing is at the end of the grid and stays empty.
    EXPECT_TRUE(righe[2].controp.empty());
}

}  // namespace
