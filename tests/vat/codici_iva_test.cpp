/*
 * Checks the table of VAT codes: how rows map to stored slots, how a code is looked up, which
 * changes a save refuses, and how rates are written and applied. Most tests save the example
 * table, plant uses through the registers or states through raw SQL, then offer a changed table. A
 * refusal is judged by the result, by the recorded message and often by comparing the whole civa
 * archive before and after. Messages pile up in amb.messaggi, so tests clear them before a step
 * whose own messages they count.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>

#include "accounts/parti.h"
#include "accounts/piano_conti.h"
#include "accounts/voci.h"
#include "companies/azienda_nuova.h"
#include "core/contatori.h"
#include "vat/azienda_iva.h"
#include "postings/vendite.h"
#include "vat/codici_iva.h"
#include "vat/registri_manuali.h"
#include "support/archivi_prova.h"
#include "support/istanza.h"
#include "support/sql.h"

namespace {

using namespace vat;
using core::RecCodiceIva;
using core::Valuta;

using test::esegui_sql;

// Gives each test a new "Rossi Srl" for 2024 in a folder of its own. The order of the members
// matters: ctx refers into a, so a has to be built first.
class VatCodes : public ::testing::Test {
protected:
    test::AziendaIva a;
    core::Contesto& ctx = a.ctx;

    // Every slot as stored, read by its key on a handle of its own.
    std::string civa() { return test::contenuto(a.amb.store, core::NomeArchivio::globale("civa")); }
    RecCodiceIva slot(const std::string& chiave) {
        core::File<RecCodiceIva> h;
        RecCodiceIva r;
        // A function that returns a value cannot use ASSERT, so an absent slot is recorded as a
        // failure here and the caller goes on with the record it gets.
        EXPECT_EQ(h.apri(a.amb.store, core::NomeArchivio::globale("civa")), core::STATO_OK);
        EXPECT_EQ(h.leggi_uguale(chiave, r), core::STATO_OK) << chiave;
        return r;
    }
};

// Slot 0 has the one-digit key "0", the others two digits. A position is base plus slot up to slot
// 24 (164 + 24 = 188), ten less from slot 25 on (164 + 25 - 10 = 179), and slot 35 shares the
// position of slot 34 (188). Different slots can therefore report the same position.
TEST(VatSlots, KeysAndReportPositions) {
    EXPECT_EQ(chiave_slot(0), "0");
    EXPECT_EQ(chiave_slot(1), "01");
    EXPECT_EQ(chiave_slot(35), "35");
    struct Caso {
        int base, slot, posizione;
    } casi[] = {{164, 0, 164}, {164, 24, 188}, {164, 25, 179}, {164, 34, 188}, {164, 35, 188},
                {139, 0, 139}, {139, 25, 154}, {139, 35, 163}, {114, 24, 138}, {114, 25, 129}};
    for (auto c : casi) EXPECT_EQ(posizione_slot(c.base, c.slot), c.posizione) << c.base << " " << c.slot;
}

// Follows one table through the save, the raw slots, the load and the list of used codes. The raw
// slots and the loaded table differ on purpose in row 7: its tick is stored as a share of 100, but
// without a code the row loads as empty.
TEST_F(VatCodes, SavedTableHoldsRowNInSlotNAndReadsBackAsShown) {
    TabellaIva t = test::tabella_esempio();
    t[7] = test::riga("", "0", true, "");  // ticked without a code
    ASSERT_EQ(registra_tabella(ctx, t), EsitoTabella::Registrata);

    struct Atteso {
        const char* chiave;
        const char* codice;
        double aliquota;
        int percentuale;
        const char* descrizione;
    } attesi[] = {{"0", "22", 22, 0, "Ordinaria 22%"}, {"01", "10", 10, 0, "Ridotta 10%"},
                  {"02", "4", 4, 0, "Minima 4%"},      {"03", "N1", 0, 0, "Esente art.10"},
                  {"04", "IN", 22, 100, "Indetraibile"}, {"07", "", 0, 100, ""}};
    for (const auto& e : attesi) {
        RecCodiceIva r = slot(e.chiave);
        EXPECT_EQ(r.codice_iva, e.codice) << e.chiave;
        EXPECT_EQ(r.aliquota, e.aliquota) << e.chiave;
        EXPECT_EQ(r.percentuale_indetraibile, e.percentuale) << e.chiave;
        EXPECT_EQ(r.descrizione, e.descrizione) << e.chiave;
    }
    // Rows 0 to 4 and row 7 were checked above. The rest must exist as records too, with empty
    // fields, because slot() fails on a key that is not there.
    for (int n = 5; n < NUMERO_SLOT; ++n) {
        if (n == 7) continue;
        RecCodiceIva r = slot(chiave_slot(n));
        EXPECT_TRUE(r.codice_iva.empty() && r.aliquota == 0 && r.percentuale_indetraibile == 0 &&
                    r.descrizione.empty())
            << n;
    }

    // The stored rate is the number 22, while the loaded row holds it as an amount of 2200
    // hundredths; the tick comes back from the stored share of 100.
    TabellaIva letta = carica_tabella(ctx);
    EXPECT_TRUE(letta[4].indetraibile);
    EXPECT_EQ(letta[4].aliquota, Valuta::da_centesimi(2200));
    EXPECT_FALSE(letta[7].indetraibile);  // no code: an empty row
    EXPECT_EQ(letta[3].descrizione, "Esente art.10");

    // Slots without a code are left out, so row 7 does not appear although its share is stored,
    // and the rest come in slot order.
    std::vector<int> usati;
    for (const auto& s : codici_usati(ctx, POSIZIONE_VISTA_TABELLA)) usati.push_back(s.slot);
    EXPECT_EQ(usati, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(a.amb.messaggi.chiamate.empty()) << a.amb.messaggi.tutto();
}

// The lookup ignores case and trailing blanks, and returns the code as stored: "in" gives "IN",
// and "22 " finds "22". A code that is not there gives no value, even when the lookup before it
// succeeded.
TEST_F(VatCodes, LookupFindsACodeAsTheIndexFoldsItAndNeverAStaleRecord) {
    ASSERT_EQ(registra_tabella(ctx, test::tabella_esempio()), EsitoTabella::Registrata);
    auto in = cerca_codice(ctx, "in");
    ASSERT_TRUE(in);
    EXPECT_EQ(in->codice_iva, "IN");
    EXPECT_EQ(in->percentuale_indetraibile, 100);
    // Starts at a value the lookup is not expected to give, so the check below proves that the
    // status was written.
    int stato = -1;
    EXPECT_FALSE(cerca_codice(ctx, "XX", &stato));  // right after a code was found
    EXPECT_EQ(stato, core::STATO_NON_TROVATO);
    EXPECT_FALSE(cerca_codice(ctx, ""));  // free slots are not found by their empty code
    EXPECT_TRUE(cerca_codice(ctx, "22 "));
}

// Codes are compared as the index folds them, so "v1" and "V1 " are one code while " V1" is
// another. The message quotes the spelling of the lowest row involved and counts the rows that
// share it. With B, a, A, b in rows 5, 6, 9 and 12 it names B, although the pair of a closes
// earlier, at row 9.
TEST_F(VatCodes, DuplicateCodesAreRefusedAndNothingIsWritten) {
    struct Caso {
        // The first entry has to be the row the save reports, since d.riga is compared with it.
        std::vector<std::pair<int, std::string>> codici;
        const char* messaggio;  // "" when the table passes
    } casi[] = {
        {{{3, "v1"}, {10, "V1"}}, "Il codice v1 è stato inserito  2 volte"},
        {{{3, "v1"}, {10, "V1"}, {30, "v1"}}, "Il codice v1 è stato inserito  3 volte"},
        {{{2, "V1 "}, {20, "v1"}}, "Il codice V1  è stato inserito  2 volte"},  // trailing blanks fold away
        {{{5, "B"}, {6, "a"}, {9, "A"}, {12, "b"}}, "Il codice B è stato inserito  2 volte"},
        {{{3, " V1"}, {10, "V1"}}, ""},  // a leading blank makes another code
        {{{0, ""}, {1, ""}, {2, "X"}}, ""},
    };
    // Taken once for the whole loop, so the refused cases must stay ahead of the accepted ones: an
    // accepted table is written and would change the archive.
    const std::string prima = civa();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.messaggio);
        TabellaIva t{};
        for (const auto& [n, codice] : c.codici) t[n].codice = codice;
        a.amb.messaggi.azzera();
        CodiceDuplicato d;
        // Passing d also returns the duplicate itself, whose row is checked apart from the message
        // text.
        EsitoTabella e = registra_tabella(ctx, t, &d);
        if (*c.messaggio) {
            EXPECT_EQ(e, EsitoTabella::Duplicato);
            ASSERT_EQ(a.amb.messaggi.chiamate.size(), 1u);
            EXPECT_EQ(a.amb.messaggi.chiamate[0].prompt, c.messaggio);
            EXPECT_EQ(a.amb.messaggi.chiamate[0].stile, core::MSG_ATTENZIONE);
            EXPECT_EQ(a.amb.messaggi.chiamate[0].titolo, "Errore");
            EXPECT_EQ(d.riga, c.codici[0].first);
            EXPECT_EQ(civa(), prima);
        } else {
            EXPECT_EQ(e, EsitoTabella::Registrata);
            EXPECT_TRUE(a.amb.messaggi.chiamate.empty());
        }
    }
    // Both codes of the leading-blank case stay reachable through the index.
    TabellaIva t{};
    t[3].codice = " V1";
    t[10].codice = "V1";
    ASSERT_EQ(registra_tabella(ctx, t), EsitoTabella::Registrata);
    EXPECT_EQ(cerca_codice(ctx, " v1")->codice_iva, " V1");
    EXPECT_EQ(cerca_codice(ctx, "v1")->codice_iva, "V1");
}

// The trigger lets the slots before "20" be written and aborts at that one, so the save fails
// halfway. The archive must then be equal to its first state, which shows that the rows already
// written were undone with the failing one. The reported position is 139 + 20 = 159.
TEST_F(VatCodes, AFailedWriteLeavesTheWholeTableAsItWas) {
    const std::string prima = civa();
    esegui_sql(a.amb.dir.dir() + "comuni.sqlite",
               "CREATE TRIGGER blocca BEFORE INSERT ON civa WHEN NEW.chiave = '20' BEGIN SELECT RAISE(ABORT, 'no'); "
               "END;");
    EXPECT_EQ(registra_tabella(ctx, test::tabella_esempio()), EsitoTabella::Fallita);
    EXPECT_NE(a.amb.messaggi.tutto().find("Posizione:  159"), std::string::npos) << a.amb.messaggi.tutto();
    EXPECT_EQ(civa(), prima);
}

// Removes the record of slot "03" and reads the table both ways. Each reader reports the slot from
// its own base, 164 + 3 = 167 for the load and 114 + 3 = 117 for the list of used codes, and then
// carries on with the slots after it.
TEST_F(VatCodes, AnUnreadableSlotIsReportedAndShowsAnEmptyRow) {
    ASSERT_EQ(registra_tabella(ctx, test::tabella_esempio()), EsitoTabella::Registrata);
    ASSERT_EQ(test::cancella_da_solo(ctx.hnd_civa, "03"), core::STATO_OK);
    TabellaIva t = carica_tabella(ctx);
    EXPECT_EQ(t[3].codice, "");  // not the record of slot "02" read before it
    EXPECT_EQ(t[3].descrizione, "");
    EXPECT_EQ(t[4].codice, "IN");
    EXPECT_NE(a.amb.messaggi.tutto().find("Posizione:  167"), std::string::npos) << a.amb.messaggi.tutto();

    a.amb.messaggi.azzera();
    auto usati = codici_usati(ctx, POSIZIONE_VISTA_TABELLA);
    // Slots 0, 1, 2 and 4 are left, so the fourth entry is slot 4: the gap does not shift the slot
    // numbers.
    ASSERT_EQ(usati.size(), 4u);
    EXPECT_EQ(usati[3].slot, 4);
    EXPECT_NE(a.amb.messaggi.tutto().find("Posizione:  117"), std::string::npos) << a.amb.messaggi.tutto();
}

// A table about to be saved names the used codes it would lose (renamed or emptied) or keep with another rate,
// share or description, with the registers that use them, codes compared as index 1 folds them; not a code that
// moves to another slot with its figures or changes case, nor one no posting uses.
TEST_F(VatCodes, CodesInUseThatATableWouldLoseAreNamedWithTheirRegisters) {
    ASSERT_EQ(registra_tabella(ctx, test::tabella_esempio()), EsitoTabella::Registrata);
    // Code 22 gets two sales lines and one purchase line, IN one purchase line spelled "in", and 4
    // one line of takings. Codes 10 and N1 stay unused, so that the cases below can change them
    // without a finding.
    a.registri.vendita("03", "22", 100, 22, "1");
    a.registri.vendita("04", "22", 200, 44, "1x");
    a.registri.acquisto("03", "22", 50, 11, "1");
    a.registri.acquisto("03", "in", 50, 11, "1");
    a.registri.corrispettivo("20240315", " 4", 100, 4, "1", "4");

    struct Caso {
        const char* nome;
        std::function<void(TabellaIva&)> cambia;
        std::vector<std::pair<int, std::string>> cambiati;  // slot, what it is to hold
    };
    const std::vector<Caso> casi{
        {"renamed by a slip", [](TabellaIva& t) { t[0].codice = "Ri"; }, {{0, "Ri"}}},
        {"emptied", [](TabellaIva& t) { t[2].codice = ""; }, {{2, ""}}},
        {"moved to another slot", [](TabellaIva& t) { std::swap(t[0], t[9]); }, {}},
        {"case changed", [](TabellaIva& t) { t[4].codice = "in"; }, {}},
        {"a code no posting uses", [](TabellaIva& t) { t[1].codice = "11"; }, {}},
        {"a used code renamed, another moved into its slot with its figures",
         [](TabellaIva& t) {
             // IN takes slot 0 with its rate and share, so it loses nothing and is not named. Code
             // 22 is gone from the table, and its entry shows what its slot is to hold, IN.
             t[0] = t[4];
             t[4].codice = "X";
         },
         {{0, "IN"}}},
        {"a used code moved into a slot with other figures",
         [](TabellaIva& t) {
             // Only the code moves here: slot 0 keeps the figures of 22, which are deductible. So
             // 22 is named as lost, and IN is named as well because its share would go from 100 to
             // 0.
             t[0].codice = "IN";
             t[4].codice = "X";
         },
         {{0, "IN"}, {4, "IN"}}},
        {"rate", [](TabellaIva& t) { t[0].aliquota = Valuta::da_centesimi(2000); }, {{0, "22"}}},
        {"non-deductible", [](TabellaIva& t) { t[2].indetraibile = true; }, {{2, "4"}}},
        {"deductible again", [](TabellaIva& t) { t[4].indetraibile = false; }, {{4, "IN"}}},
        {"description", [](TabellaIva& t) { t[4].descrizione = "Ordinaria"; }, {{4, "IN"}}},
        {"figures of a code no posting uses",
         [](TabellaIva& t) {
             // Neither 10 nor N1 has a line, so a new rate and a new share pass unnamed.
             t[1].aliquota = Valuta::da_centesimi(900);
             t[3].indetraibile = true;
         },
         {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case starts again from the saved table. The check only compares and counts, it
        // writes nothing, so no restore is needed between cases.
        TabellaIva t = test::tabella_esempio();
        c.cambia(t);
        auto cambiati = codici_in_uso_cambiati(ctx, t);
        // No value means that the uses could not be counted, which is different from an empty
        // list, where no used code changes.
        ASSERT_TRUE(cambiati);
        std::vector<std::pair<int, std::string>> trovati;
        for (const CodiceCambiato& x : *cambiati) trovati.emplace_back(x.slot, x.dopo);
        EXPECT_EQ(trovati, c.cambiati);
    }

    // One table with three kinds of change, to check the wording of each: 22 renamed, 4 removed,
    // and only the description of IN altered. The entries come in slot order.
    TabellaIva t = test::tabella_esempio();
    t[0].codice = "Ri";
    t[2].codice = "";
    t[4].descrizione = "Ridotta 10%";
    const auto cambiati = codici_in_uso_cambiati(ctx, t);
    ASSERT_TRUE(cambiati);
    ASSERT_EQ(cambiati->size(), 3u);
    const std::string coda = ", perché quei documenti sono stati registrati con questo codice. Per i nuovi documenti "
                             "inserire un nuovo codice iva.";
    EXPECT_EQ(testo_codice_in_uso((*cambiati)[0]),
              "Il codice iva 22 è usato nelle registrazioni di Rossi Srl del 2024 (2 righe del registro iva vendite e "
              "1 riga del registro iva acquisti): non si può cambiare in Ri" + coda);
    EXPECT_EQ(testo_codice_in_uso((*cambiati)[1]),
              "Il codice iva 4 è usato nelle registrazioni di Rossi Srl del 2024 (1 riga del registro dei "
              "corrispettivi): non si può togliere dalla tabella" + coda);
    // A new description leaves the figures of the registered lines alone, so this change has a
    // question to confirm it and not a refusal.
    EXPECT_EQ(domanda_codice_in_uso((*cambiati)[2]),
              "Il codice iva IN è usato nelle registrazioni di Rossi Srl del 2024 (1 riga del registro iva acquisti): "
              "cambiarne la descrizione da \"Indetraibile\" a \"Ridotta 10%\"?");
    // The result points into the vector passed in, at the first change that is refused. The
    // description change in the last entry does not count as one.
    EXPECT_EQ(cambio_rifiutato(*cambiati), &(*cambiati)[0]);
    EXPECT_TRUE(a.amb.messaggi.chiamate.empty()) << a.amb.messaggi.tutto();
}

// An earlier release let a code in use go from the table: its lines keep the rate and share they were registered
// with, and entering it again with another rate, or (purchase lines) another share, is refused naming the uses and
// their figures; entered again with them, or a code no line uses, it is written.
TEST_F(VatCodes, ACodeInUseThatLeftTheTableComesBackOnlyWithItsLinesFigures) {
    // The table has to be saved before the lines are written, because the helpers take the rate
    // and share of each line from the code they find in it.
    ASSERT_EQ(registra_tabella(ctx, test::tabella_esempio()), EsitoTabella::Registrata);
    a.registri.vendita("03", "22", 100, 22, "1");
    a.registri.acquisto("03", "22", 50, 11, "1");
    a.registri.acquisto("03", "IN", 50, 11, "1");
    a.registri.vendita("04", "10", 100, 10, "1");
    a.registri.vendita("04", "10", 100, 9, "1");
    // The helper gave both sales of code 10 the rate of the table, so the one with a tax of 9 is
    // set to " 9" here, in the register's own spelling with its leading blank. Code 10 then has
    // lines of two rates.
    esegui_sql(a.amb.dir.dir() + "2024AB.sqlite", "UPDATE iv SET aliquota = ' 9' WHERE imposta = 9");
    // Takes 22, 10 and IN out of their slots directly, which the save itself would refuse while
    // lines use them. The index column is cleared along with the code, so a lookup no longer finds
    // them.
    esegui_sql(a.amb.dir.dir() + "comuni.sqlite",
               "UPDATE civa SET codice_iva = '', ix_codice_iva = NULL WHERE chiave IN ('0', '01', '04')");
    TabellaIva vuota = test::tabella_esempio();
    // The table offered must agree with the slots just emptied; each case then enters a single
    // code in row 9.
    vuota[0] = vuota[1] = vuota[4] = {};
    const std::string coda = ", con cui quei documenti sono stati registrati. Per i nuovi documenti inserire un nuovo "
                             "codice iva.";
    struct Caso {
        const char* nome;
        RigaTabella riga;  // entered in row 9
        std::string rifiuto;  // "" when the table is written
    };
    // Of the six cases the first three are refused. Code 10 fails even at 10%, because one of its
    // lines holds 9%, and "in" is compared and named as IN. The description is free to differ, and
    // a code without lines may take any figures, as R5 does here.
    const std::vector<Caso> casi{
        {"another rate", test::riga("22", "20", false, "Ordinaria"),
         "Il codice iva 22 è usato nelle registrazioni di Rossi Srl del 2024 (1 riga del registro iva vendite e 1 "
         "riga del registro iva acquisti): non se ne può cambiare l'aliquota da 22% a 20%" + coda},
        {"typed otherwise, non-deductible", test::riga("in", "22", false),
         "Il codice iva IN è usato nelle registrazioni di Rossi Srl del 2024 (1 riga del registro iva acquisti): non "
         "se ne può cambiare la parte indetraibile da 100% a 0%" + coda},
        {"lines of two rates", test::riga("10", "10", false),
         "Il codice iva 10 è usato nelle registrazioni di Rossi Srl del 2024 (2 righe del registro iva vendite): non "
         "se ne può cambiare l'aliquota da 9% e 10% a 10%" + coda},
        {"its lines' figures, another description", test::riga("22 ", "22", false, "Ordinaria"), ""},
        {"its lines' share", test::riga("IN", "22", true), ""},
        {"a code no line uses", test::riga("R5", "5", false), ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // An accepted case leaves its code in slot 09. Emptying the slot gives the next case the
        // same start, so that no code is taken for one still in the table.
        esegui_sql(a.amb.dir.dir() + "comuni.sqlite",
                   "UPDATE civa SET codice_iva = '', ix_codice_iva = NULL, aliquota = 0, percentuale_indetraibile = 0, "
                   "descrizione = '' WHERE chiave = '09'");
        TabellaIva t = vuota;
        const std::string prima = civa();
        t[9] = c.riga;
        a.amb.messaggi.azzera();
        CodiceCambiato in_uso;
        // The third argument, for a duplicate, is not wanted here; the fourth receives the refused
        // change, with the row in which the code was entered.
        const EsitoTabella e = registra_tabella(ctx, t, nullptr, &in_uso);
        if (c.rifiuto.empty()) {
            EXPECT_EQ(e, EsitoTabella::Registrata);
            EXPECT_TRUE(a.amb.messaggi.chiamate.empty()) << a.amb.messaggi.tutto();
            continue;
        }
        EXPECT_EQ(e, EsitoTabella::InUso);
        EXPECT_EQ(in_uso.riga, 9);
        ASSERT_EQ(a.amb.messaggi.chiamate.size(), 1u) << a.amb.messaggi.tutto();
        EXPECT_EQ(a.amb.messaggi.chiamate[0].prompt, c.rifiuto);
        EXPECT_EQ(civa(), prima);
    }
}

// Two slots an earlier release stored for one code ("r9" and "R9"): the first is the code's, so the second can go
// while the first keeps its figures; the first cannot take the second's rate while lines use it.
TEST_F(VatCodes, OfTwoSlotsOfOneCodeTheLaterCanGo) {
    TabellaIva t = test::tabella_esempio();
    t[5] = test::riga("R9", "9", false, "Nove");
    ASSERT_EQ(registra_tabella(ctx, t), EsitoTabella::Registrata);
    a.registri.vendita("03", "R9", 100, 9, "1");
    // The save refuses duplicates, so the second slot is planted directly. Its index value is
    // "R9", the folded form, and its rate differs from that of slot 05 so that a mix-up between
    // the two would show.
    esegui_sql(a.amb.dir.dir() + "comuni.sqlite",
               "UPDATE civa SET codice_iva = 'r9', ix_codice_iva = 'R9', aliquota = 10 WHERE chiave = '06'");
    TabellaIva senza_prima = t;
    // Dropping the first slot leaves "r9" at 10% as the only row of the code. Its line was
    // registered at 9%, the rate of the first slot, so this counts as a change of rate from 9% to
    // 10%.
    senza_prima[5] = {};
    senza_prima[6] = test::riga("r9", "10");
    a.amb.messaggi.azzera();
    EXPECT_EQ(registra_tabella(ctx, senza_prima), EsitoTabella::InUso);
    EXPECT_NE(a.amb.messaggi.tutto().find("non se ne può cambiare l'aliquota da 9% a 10%"), std::string::npos)
        << a.amb.messaggi.tutto();
    a.amb.messaggi.azzera();
    // The opposite choice passes: row 5 keeps R9 at 9% and row 6 is empty, so the code stays with
    // the figures of its line and slot 06 is cleared.
    EXPECT_EQ(registra_tabella(ctx, t), EsitoTabella::Registrata) << a.amb.messaggi.tutto();
    EXPECT_EQ(slot("06").codice_iva, "");
}

// A code in use stays in the table with the rate and share its documents were registered with: the save refuses
// its removal, its renaming, and a new rate or share (also entered again in a free row), naming the uses and what
// changes, before writing anything; its description, its move to another slot with its figures, a code typed with
// a trailing blank, and a code no posting uses go on.
TEST_F(VatCodes, ANewRateOrShareOfACodeInUseIsRefusedAndNothingIsWritten) {
    ASSERT_EQ(registra_tabella(ctx, test::tabella_esempio()), EsitoTabella::Registrata);
    // One purchase line for 22 and one for IN, the second spelled "in". The other codes have no
    // uses, which is what lets the last case through.
    a.registri.acquisto("03", "22", 50, 11, "1");
    a.registri.acquisto("03", "in", 50, 11, "1");
    const std::string usato_22 =
        "Il codice iva 22 è usato nelle registrazioni di Rossi Srl del 2024 (1 riga del registro iva acquisti)";
    const std::string coda = ", con cui quei documenti sono stati registrati. Per i nuovi documenti inserire un nuovo "
                             "codice iva.";
    // The two endings tell the refusals apart: one is for a rate or share that would change, this
    // one for a code that would no longer be in the table.
    const std::string coda_codice = ", perché quei documenti sono stati registrati con questo codice. Per i nuovi "
                                    "documenti inserire un nuovo codice iva.";
    struct Caso {
        const char* nome;
        std::function<void(TabellaIva&)> cambia;
        std::string rifiuto;  // "" when the table is written
        // Stays at -1 when the code is no longer in any row of the offered table, as after a
        // renaming or a removal. Otherwise it is the row that holds the code now, which need not
        // be its old one.
        int riga = -1;        // the row refused
    };
    const std::vector<Caso> casi{
        {"rate", [](TabellaIva& t) { t[0].aliquota = Valuta::da_centesimi(2000); },
         usato_22 + ": non se ne può cambiare l'aliquota da 22% a 20%" + coda, 0},
        {"rate set to 0", [](TabellaIva& t) { t[0].aliquota = Valuta{}; },
         usato_22 + ": non se ne può cambiare l'aliquota da 22% a 0%" + coda, 0},
        {"non-deductible, with a new description",
         [](TabellaIva& t) {
             // The description changes as well, but the message names the share alone: the refused
             // figure decides, and no question about the description is added.
             t[0].indetraibile = true;
             t[0].descrizione = "Altra";
         },
         usato_22 + ": non se ne può cambiare la parte indetraibile da 0% a 100%" + coda, 0},
        {"both, on a code moved to another slot",
         [](TabellaIva& t) {
             // IN moves from row 4 to row 9 and changes rate and share on the way. The code is
             // followed to its new row, so the refusal gives row 9 and names both figures in one
             // message.
             t[9] = t[4];
             t[4] = {};
             t[9].aliquota = Valuta::da_centesimi(1000);
             t[9].indetraibile = false;
         },
         "Il codice iva IN è usato nelle registrazioni di Rossi Srl del 2024 (1 riga del registro iva acquisti): non "
         "se ne può cambiare l'aliquota da 22% a 10% e la parte indetraibile da 100% a 0%" + coda, 9},
        {"a used code taking another slot's figures, the code of that slot renamed",
         [](TabellaIva& t) {
             // Both used codes are affected: 22 disappears, and IN would take the deductible share
             // of slot 0. A single message comes out, for the first of them in slot order.
             t[0].codice = "IN";
             t[4].codice = "X";
         },
         usato_22 + ": non si può cambiare in IN" + coda_codice, -1},
        {"renamed", [](TabellaIva& t) { t[0].codice = "Ri"; }, usato_22 + ": non si può cambiare in Ri" + coda_codice,
         -1},
        {"emptied", [](TabellaIva& t) { t[0] = {}; }, usato_22 + ": non si può togliere dalla tabella" + coda_codice,
         -1},
        {"emptied, entered again in a free row as non-deductible",
         [](TabellaIva& t) {
             // Removing the code and entering it again counts as a move, so the reason given is
             // the changed share in row 9 and not the removal from row 0.
             t[9] = t[0];
             t[0] = {};
             t[9].indetraibile = true;
         },
         usato_22 + ": non se ne può cambiare la parte indetraibile da 0% a 100%" + coda, 9},
        {"the description alone", [](TabellaIva& t) { t[0].descrizione = "Ordinaria"; }, ""},
        {"moved to a free row with its figures and a new description",
         [](TabellaIva& t) {
             // The same move as above but with rate and share unchanged. It is accepted even
             // though the description is new, since the save does not refuse over a description.
             t[9] = t[0];
             t[0] = {};
             t[9].descrizione = "Ordinaria";
         },
         ""},
        {"typed with a trailing blank", [](TabellaIva& t) { t[0].codice = "22 "; }, ""},
        {"figures of a code no posting uses", [](TabellaIva& t) { t[1].aliquota = Valuta::da_centesimi(900); }, ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Accepted cases have changed the archive, so each round first puts the example back. This
        // save has to pass too, as the differences left by those cases are ones a save accepts.
        ASSERT_EQ(registra_tabella(ctx, test::tabella_esempio()), EsitoTabella::Registrata);
        // Read after the restore, so that a refused save is compared with the table it was offered
        // against.
        const std::string prima = civa();
        TabellaIva t = test::tabella_esempio();
        c.cambia(t);
        a.amb.messaggi.azzera();
        CodiceCambiato in_uso;
        const EsitoTabella e = registra_tabella(ctx, t, nullptr, &in_uso);
        if (c.rifiuto.empty()) {
            EXPECT_EQ(e, EsitoTabella::Registrata);
            EXPECT_TRUE(a.amb.messaggi.chiamate.empty()) << a.amb.messaggi.tutto();
            continue;
        }
        EXPECT_EQ(e, EsitoTabella::InUso);
        EXPECT_EQ(in_uso.riga, c.riga);
        ASSERT_EQ(a.amb.messaggi.chiamate.size(), 1u) << a.amb.messaggi.tutto();
        EXPECT_EQ(a.amb.messaggi.chiamate[0].prompt, c.rifiuto);
        EXPECT_EQ(a.amb.messaggi.chiamate[0].stile, core::MSG_ATTENZIONE);
        EXPECT_EQ(civa(), prima);
    }
}

// Two PCs: a table read before another PC saved its own is refused whole, naming the codes that PC changed, so that
// its save undoes nothing: neither a code added and used since, nor another code's new rate. A slot the other PC
// left as this save writes it is no conflict. Read again, the same change saves.
TEST_F(VatCodes, ATableReadBeforeAnotherPcSavedIsRefusedNamingWhatThatPcChanged) {
    ASSERT_EQ(registra_tabella(ctx, test::tabella_esempio()), EsitoTabella::Registrata);
    // Stands for what a window holds from the moment it was opened; it is later passed to the save
    // as the state the user's changes were based on.
    const TabellaIva aperta = carica_tabella(ctx);
    {
        // A second instance on the same folder with its own context and messages. The block ends
        // before the first instance saves, so the conflict comes from stored data and not from an
        // instance still at work.
        test::IstanzaProva altro(a.amb.dir.dir());
        core::MessaggiRegistrati messaggi;
        altro.ctx.messaggi = &messaggi;
        ASSERT_EQ(altro.scegli(test::NOME_ROSSI, "2024"), 0) << messaggi.tutto();
        TabellaIva t = carica_tabella(altro.ctx);
        // Three changes by the other instance: a new code 23, a rate of 4.5 for code 4, and
        // another description for N1. The sale after the save puts 23 in use.
        t[9] = test::riga("23", "23", false, "Aliquota 23%");
        t[2].aliquota = *Valuta::da_testo("4,5");
        t[3].descrizione = "Esente";
        ASSERT_EQ(registra_tabella(altro.ctx, t), EsitoTabella::Registrata) << messaggi.tutto();
        test::Registri{altro.ctx}.vendita("02", "23", 1000, 230, "1");
    }
    const std::string dopo = civa();
    // Built from the old copy, so saving it as it stands would drop code 23 and put code 4 back to
    // 4%. Its own change is the description of code 10.
    TabellaIva t = aperta;
    t[1].descrizione = "Ridotta";
    t[3].descrizione = "Esente";  // as the other PC saved it
    // N1 was changed elsewhere too, but to the same text this table holds, so it is no conflict.
    // Code 10 is not listed because only this table changes it.
    EXPECT_EQ(codici_cambiati_altrove(ctx, aperta, t), (std::vector<std::string>{"4", "23"}));
    a.amb.messaggi.azzera();
    // This form of the save also takes the table as first read, and refuses when the stored one
    // has moved away from it.
    EXPECT_EQ(registra_tabella(ctx, t, aperta), EsitoTabella::Cambiata);
    ASSERT_EQ(a.amb.messaggi.chiamate.size(), 1u) << a.amb.messaggi.tutto();
    EXPECT_EQ(a.amb.messaggi.chiamate[0].prompt,
              "Dopo l'apertura di questa finestra un altro utente ha cambiato nella tabella i codici iva 4 e 23: la "
              "tabella non è stata registrata, per non disfare quel cambiamento. Chiudere la finestra e aprirla di "
              "nuovo, poi ripetere le modifiche.");
    // The change to code 10 was not in conflict, yet it is not written either: the table is saved
    // whole or not at all.
    EXPECT_EQ(civa(), dopo);

    // Reading again gives a new base with the changes of the other instance in it, so the same
    // edit now passes and the three checks below find both sets of changes.
    const TabellaIva di_nuovo = carica_tabella(ctx);
    t = di_nuovo;
    t[1].descrizione = "Ridotta";
    EXPECT_EQ(registra_tabella(ctx, t, di_nuovo), EsitoTabella::Registrata) << a.amb.messaggi.tutto();
    EXPECT_EQ(cerca_codice(ctx, "23")->aliquota, 23);
    EXPECT_EQ(cerca_codice(ctx, "4")->aliquota, 4.5);
    EXPECT_EQ(cerca_codice(ctx, "10")->descrizione, "Ridotta");
}

// A revision loads a document's entry rows again and looks their codes up: those rows count, also once the
// document's register lines were annulled.
TEST_F(VatCodes, TheEntryRowsOfTheDocumentsCountAsUses) {
    ASSERT_EQ(registra_tabella(ctx, test::tabella_esempio()), EsitoTabella::Registrata);
    accounts::SchedaParte bianchi;
    bianchi.descrizione = "Bianchi Srl";
    ASSERT_EQ(accounts::registra_parte(ctx, accounts::TipoParte::Cliente, bianchi).esito,
              accounts::EsitoRegistrazione::Registrata);
    // The invoice rows name this account and the document names the customer, so both are
    // registered before it.
    ASSERT_FALSE(accounts::registra_nuova_voce(ctx, {accounts::Livello::Sottoconto, "Ricavi vendite", "Ricavi diversi",
                                                     accounts::NATURA_ECONOMICA, {}})
                     .codice.empty());
    auto riga = [](const char* conto, const char* imponibile, const char* codice, const char* iva) {
        postings::RigaFattura r{conto, *Valuta::da_testo(imponibile), codice, *Valuta::da_testo(iva), {}, {}};
        // The text fields are filled from the parsed amounts, so text and number of a row agree.
        r.testo_imponibile = r.imponibile.formatta();
        r.testo_iva = r.importoiva.formatta();
        return r;
    };
    postings::FatturaVendita f;
    f.data_registrazione = f.data_documento = "15/03/2024";
    f.numero = "42";
    f.descrizione = "Fattura vendita";
    f.cliente = "Bianchi Srl";
    f.sezione = "1";
    // Two rows of the same code make one line in the sales register but stay two entry rows, which
    // is why the message below counts 1 and 2.
    f.righe[0] = riga("Ricavi vendite", "100", "10", "10");
    f.righe[1] = riga("Ricavi vendite", "50", "10", "5");
    // Computed from the rows, so it has to follow them.
    f.totale = postings::ricalcola_totale(f.righe);
    ASSERT_EQ(postings::registra_fattura(ctx, f).esito, postings::EsitoVendita::Registrata) << a.amb.messaggi.tutto();

    TabellaIva t = test::tabella_esempio();
    t[1].aliquota = Valuta::da_centesimi(900);
    auto cambiati = codici_in_uso_cambiati(ctx, t);
    ASSERT_TRUE(cambiati);
    ASSERT_EQ(cambiati->size(), 1u);
    EXPECT_EQ(testo_codice_in_uso((*cambiati)[0]),
              "Il codice iva 10 è usato nelle registrazioni di Rossi Srl del 2024 (1 riga del registro iva vendite e 2 "
              "righe dei documenti in prima nota): non se ne può cambiare l'aliquota da 10% a 9%, con cui quei "
              "documenti sono stati registrati. Per i nuovi documenti inserire un nuovo codice iva.");

    // Annulling takes the register line out of the count, while the two entry rows remain. Code 10
    // is still in use through them alone, and the new rate is refused as before.
    ASSERT_EQ(annulla_righe_documento(ctx, {Registro::Vendite, "1", "42", "15/03/2024"}), core::STATO_OK);
    cambiati = codici_in_uso_cambiati(ctx, t);
    ASSERT_TRUE(cambiati);
    ASSERT_EQ(cambiati->size(), 1u);
    EXPECT_EQ(testo_codice_in_uso((*cambiati)[0]),
              "Il codice iva 10 è usato nelle registrazioni di Rossi Srl del 2024 (2 righe dei documenti in prima "
              "nota): non se ne può cambiare l'aliquota da 10% a 9%, con cui quei documenti sono stati registrati. "
              "Per i nuovi documenti inserire un nuovo codice iva.");
    EXPECT_TRUE(a.amb.messaggi.chiamate.empty()) << a.amb.messaggi.tutto();
}

// The table serves every company and year of the data folder: a code is counted in each of them, whichever company
// is chosen, companies in name order; a year file that cannot be read refuses the change, naming it.
TEST_F(VatCodes, CodesAreCountedInEveryCompanyAndYearAndAnUnreadableYearRefuses) {
    ASSERT_EQ(registra_tabella(ctx, test::tabella_esempio()), EsitoTabella::Registrata);
    // A second company with a different year, 2023, while Rossi Srl and 2024 stay chosen in ctx.
    auto bianchi = companies::crea_azienda(ctx, {"Bianchi Spa", "Via Po 2", "Torino", "01234567890", "2023"});
    ASSERT_EQ(bianchi.esito, companies::EsitoCreazione::Creata) << a.amb.messaggi.tutto();
    // Lines of Bianchi's year, written by the program's numbered insert on that year's files.
    auto riga_bianchi = [&](const char* codice) {
        // The handles are opened by year and company code, because those in ctx belong to Rossi
        // Srl. The counter file must be of the same year as the register, since the number of the
        // new line is drawn from it.
        core::File<core::RecIvaAcquisti> ia;
        core::File<core::RecContatore> pr;
        ASSERT_EQ(ia.apri(a.amb.store, core::NomeArchivio::di_anno("2023", bianchi.codice, "ia")), core::STATO_OK);
        ASSERT_EQ(pr.apri(a.amb.store, core::NomeArchivio::di_anno("2023", bianchi.codice, "pr")), core::STATO_OK);
        core::RecIvaAcquisti r;
        r.mese = "05";
        r.codice_iva = codice;
        r.registro = "1";
        int32_t n = 0;
        ASSERT_EQ(core::inserisci_iva_acquisti(ctx, pr, ia, r, n), core::STATO_OK);
    };
    // One use of 10 and two of 22 in Bianchi's year, then one of 22 in Rossi's, so that 22 is
    // counted across both and 10 only in the company that is not chosen.
    riga_bianchi("10");
    riga_bianchi("22");
    riga_bianchi("22");
    a.registri.vendita("03", "22", 100, 22, "1");

    TabellaIva t = test::tabella_esempio();
    // Three codes would go, but only two are used: 4 has no line in either company, so two entries
    // are expected.
    t[0].codice = "Ri";
    t[1].codice = "";
    t[2].codice = "5";  // "4" no posting uses
    auto cambiati = codici_in_uso_cambiati(ctx, t);
    ASSERT_TRUE(cambiati) << a.amb.messaggi.tutto();
    ASSERT_EQ(cambiati->size(), 2u);
    const std::string coda = ", perché quei documenti sono stati registrati con questo codice. Per i nuovi documenti "
                             "inserire un nuovo codice iva.";
    EXPECT_EQ(testo_codice_in_uso((*cambiati)[0]),
              "Il codice iva 22 è usato nelle registrazioni di Bianchi Spa del 2023 (2 righe del registro iva "
              "acquisti) e di Rossi Srl del 2024 (1 riga del registro iva vendite): non si può cambiare in Ri" +
                  coda);
    EXPECT_EQ(testo_codice_in_uso((*cambiati)[1]),
              "Il codice iva 10 è usato nelle registrazioni di Bianchi Spa del 2023 (1 riga del registro iva "
              "acquisti): non si può togliere dalla tabella" + coda);
    EXPECT_TRUE(a.amb.messaggi.chiamate.empty()) << a.amb.messaggi.tutto();

    // Bianchi's year damaged: nothing can say whether the codes are used there.
    const std::string anno_bianchi = a.amb.store.percorso_database(core::Ambito::Anno, bianchi.codice, "2023");
    // The file is replaced by 8192 letters, which is not a SQLite database, so its lines cannot be
    // read.
    std::ofstream(anno_bianchi, std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
    EXPECT_FALSE(codici_in_uso_cambiati(ctx, t));
    // One message covers the whole refusal, however many codes are involved.
    ASSERT_EQ(a.amb.messaggi.chiamate.size(), 1u) << a.amb.messaggi.tutto();
    const std::string& rifiuto = a.amb.messaggi.chiamate[0].prompt;
    // Searching backwards from position 0 finds the text only at the very start, so this checks
    // that the message begins with the file's path.
    EXPECT_EQ(rifiuto.rfind("Il file " + anno_bianchi, 0), 0u) << rifiuto;
    // Code 4 is named here although it was not reported above: with a year unreadable, a code
    // without known uses cannot be told from a used one, so every changed code is listed.
    EXPECT_NE(rifiuto.find(" I codici iva 22, 10 e 4 non vengono cambiati: le registrazioni di Bianchi Spa del 2023 "
                           "non si possono leggere."),
              std::string::npos)
        << rifiuto;
    // A table that loses no code counts nothing.
    a.amb.messaggi.azzera();
    // The damaged file is still there, and no message appears: with no code changed, the years are
    // not opened for a count.
    ASSERT_TRUE(codici_in_uso_cambiati(ctx, test::tabella_esempio()));
    EXPECT_TRUE(a.amb.messaggi.chiamate.empty());
}

// A register line writes the rate with a decimal point and a blank in the place of the sign, so
// 4.5 is " 4.5" and -1 is "-1". The view uses a decimal comma and no blank, giving "4,5".
TEST(VatRates, RateTextsOfRegisterLinesAndOfTheView) {
    struct Caso {
        double aliquota;
        const char* riga;
        const char* vista;
    } casi[] = {{22, " 22", "22"}, {4.5, " 4.5", "4,5"}, {-1, "-1", "-1"}, {0, " 0", "0"}, {99.9, " 99.9", "99,9"}};
    for (auto c : casi) {
        EXPECT_EQ(testo_aliquota(c.aliquota), c.riga);
        EXPECT_EQ(aliquota_generale(c.aliquota), c.vista);
    }
}

// A VAT typed by hand is asked about only past a cent from the taxable at its code's rate, either way and for
// credit notes too; an unknown code is left to the save's own refusal.
TEST_F(VatCodes, AVatMoreThanACentFromTheRateIsAskedAboutNamingBothFigures) {
    ASSERT_EQ(registra_tabella(ctx, test::tabella_esempio()), EsitoTabella::Registrata);
    // At 22%, 250,50 gives 55,11. So 55,10 and 55,12 are within the cent, 55,09 and 55,13 are
    // asked about. A credit note with positive tax is far from -55,11 and is asked about as well.
    // For "n1", found as N1 at 0%, a tax of 0,02 is already too much.
    struct Caso {
        const char* codice;
        const char* imponibile;
        const char* imposta;
        bool chiesta;
    } casi[] = {{"22", "250,50", "55,11", false}, {"22", "250,50", "55,10", false}, {"22", "250,50", "55,12", false},
                {"22", "250,50", "55,13", true},  {"22", "250,50", "55,09", true},  {"22", "250,50", "22,00", true},
                {"22", "-250,50", "-55,11", false}, {"22", "-250,50", "55,11", true}, {"N1", "100", "0", false},
                {"n1", "100", "0,02", true},       {"ZZ", "100", "5", false}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.codice) + " " + c.imponibile + " " + c.imposta);
        auto d = domanda_iva_fuori_aliquota(ctx, c.codice, *Valuta::da_testo(c.imponibile), *Valuta::da_testo(c.imposta));
        EXPECT_EQ(d.has_value(), c.chiesta);
    }
    // The expected tax is 1.250,50 * 22% = 275,11, and the question shows it next to the 22,00
    // that was typed.
    EXPECT_EQ(domanda_iva_fuori_aliquota(ctx, "22", *Valuta::da_testo("1.250,50"), *Valuta::da_testo("22")),
              "L'importo iva 22,00 non è l'iva dell'imponibile 1.250,50 all'aliquota del 22% (275,11). Registrare "
              "comunque?");
}

// The cases sit around the half cent. 0,25 at 10% is 0,025 and becomes 0,03, with -0,25 as its
// mirror; 4,75 at 22% is 1,045 and becomes 1,05, though 1,045 has no exact binary form. 0,10 at
// 4.5% is 0,0045 and drops to 0,00, while 0,12 gives 0,0054 and so 0,01. The largest amount has
// more cents than a double can count one by one.
TEST(VatRates, RowVatIsRoundedToTheCentHalvesAwayFromZero) {
    struct Caso {
        const char* imponibile;
        double aliquota;
        const char* iva;
    } casi[] = {{"100,00", 22, "22,00"},  {"0,25", 10, "0,03"},   {"-0,25", 10, "-0,03"},
                {"1.000,45", 22, "220,10"}, {"4,75", 22, "1,05"}, {"-4,75", 22, "-1,05"},
                {"0,10", 4.5, "0,00"},    {"0,12", 4.5, "0,01"},  {"99.999.999.999.999,99", 99.9, "99.899.999.999.999,99"},
                {"123,45", 0, "0,00"}};
    for (auto c : casi) {
        SCOPED_TRACE(c.imponibile);
        EXPECT_EQ(iva_riga(*Valuta::da_testo(c.imponibile), c.aliquota).formatta(), c.iva);
    }
}

}  // namespace
