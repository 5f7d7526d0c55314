/*
 * Runs the checks on dates, posting rows and VAT numbers, together with the plain date
 * conversions, mostly from tables of cases. A check gets a context and reports a refusal through
 * the message sink in it; the fixture puts a recorder there, so a test can compare text, style,
 * title and beeps. The recorder is shared by all cases of a table and must be cleared before each
 * one, or the exact message counts would include earlier cases. The date checks also change the
 * caller's text, and the row check sets a flag in the context and may fill in a difference.
 */
#include "core/controlli.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/contesto.h"

namespace {

using core::RigaContabile;

class Checks : public ::testing::Test {
protected:
    // The context keeps only a pointer to the recorder. Since msg is declared before ctx it is
    // destroyed after it, so the pointer stays valid for the context's whole life.
    Checks() { ctx.messaggi = &msg; }
    core::MessaggiRegistrati msg;
    core::Contesto ctx;

    void attendi_messaggio(const std::string& prompt, int stile, const std::string& titolo) {
        // Exactly one message: a check that went on after its first fault and reported a second
        // would fail here. The ASSERT also guards the indexing below, though it leaves only this
        // helper, not the calling test.
        ASSERT_EQ(msg.chiamate.size(), 1u);
        EXPECT_EQ(msg.chiamate[0].prompt, prompt);
        EXPECT_EQ(msg.chiamate[0].stile, stile);
        EXPECT_EQ(msg.chiamate[0].titolo, titolo);
        EXPECT_EQ(msg.beeps, 1);
    }
    void attendi_silenzio() {
        EXPECT_TRUE(msg.chiamate.empty()) << msg.tutto();
        EXPECT_EQ(msg.beeps, 0);
    }
};

using ControlloFn = bool (*)(core::Contesto&, std::string&);

// The three checks differ in the years they take: 1900 to 2099, 1850 to 2100, or just the working
// year, where an empty working year refuses the date tried. A refused text stays as typed unless
// its day yields no number above zero: "00/05/2013" and "ab/05/2013" are emptied, while
// "1a/05/2013" and "32/01/2013" are kept. The leap year rows cover the century rule: 2000 has a 29
// February, 1900 and 2100 do not.
TEST_F(Checks, Dates) {
    struct Caso {
        ControlloFn controllo;
        const char* nome;
        const char* anno_lavoro;
        const char* data;
        bool valida;
        const char* dopo;  // the caller's text after the check
    } casi[] = {
        {core::controlla_data, "data", "", "30/04/2013", true, "30/04/2013"},
        {core::controlla_data, "data", "", "31/04/2013", false, "31/04/2013"},
        {core::controlla_data, "data", "", "31/12/2013", true, "31/12/2013"},
        {core::controlla_data, "data", "", "29/02/2012", true, "29/02/2012"},
        {core::controlla_data, "data", "", "29/02/2013", false, "29/02/2013"},
        {core::controlla_data, "data", "", "30/02/2012", false, "30/02/2012"},
        {core::controlla_data, "data", "", "31/02/2024", false, "31/02/2024"},
        {core::controlla_data, "data", "", "29/02/1900", false, "29/02/1900"},
        {core::controlla_data, "data", "", "29/02/2000", true, "29/02/2000"},
        {core::controlla_data, "data", "", "32/01/2013", false, "32/01/2013"},
        {core::controlla_data, "data", "", "10/13/2013", false, "10/13/2013"},
        {core::controlla_data, "data", "", "10/00/2013", false, "10/00/2013"},
        {core::controlla_data, "data", "", "15/06/1899", false, "15/06/1899"},
        {core::controlla_data, "data", "", "01/01/1900", true, "01/01/1900"},
        {core::controlla_data, "data", "", "31/12/2099", true, "31/12/2099"},
        {core::controlla_data, "data", "", "01/01/2100", false, "01/01/2100"},
        {core::controlla_data, "data", "", "1/05/2013", false, "1/05/2013"},
        {core::controlla_data, "data", "", "12/05/13", false, "12/05/13"},
        {core::controlla_data, "data", "", "1_/05/2013", false, "1_/05/2013"},
        {core::controlla_data, "data", "", "12/ab/2013", false, "12/ab/2013"},
        {core::controlla_data, "data", "", "12/05/20x3", false, "12/05/20x3"},
        {core::controlla_data, "data", "", "1a/05/2013", false, "1a/05/2013"},
        {core::controlla_data, "data", "", "__/__/____", false, ""},
        {core::controlla_data, "data", "", "__/__/__", false, ""},
        {core::controlla_data, "data", "", "__/__/2024", false, ""},
        {core::controlla_data, "data", "", "00/05/2013", false, ""},
        {core::controlla_data, "data", "", "ab/05/2013", false, ""},
        {core::controlla_data, "data", "", "", false, ""},
        {core::controlla_data_ampia, "ampia", "", "15/06/1899", true, "15/06/1899"},
        {core::controlla_data_ampia, "ampia", "", "01/01/1850", true, "01/01/1850"},
        {core::controlla_data_ampia, "ampia", "", "31/12/1849", false, "31/12/1849"},
        {core::controlla_data_ampia, "ampia", "", "31/12/2100", true, "31/12/2100"},
        {core::controlla_data_ampia, "ampia", "", "01/01/2101", false, "01/01/2101"},
        {core::controlla_data_ampia, "ampia", "", "29/02/2100", false, "29/02/2100"},
        {core::controlla_data_esercizio, "esercizio", "2024", "29/02/2024", true, "29/02/2024"},
        {core::controlla_data_esercizio, "esercizio", "2024", "01/03/2023", false, "01/03/2023"},
        {core::controlla_data_esercizio, "esercizio", "2024", "31/12/2024", true, "31/12/2024"},
        {core::controlla_data_esercizio, "esercizio", "2024", "30/02/2024", false, "30/02/2024"},
        {core::controlla_data_esercizio, "esercizio", "2023", "29/02/2023", false, "29/02/2023"},
        {core::controlla_data_esercizio, "esercizio", "2023", "__/__/2023", false, ""},
        {core::controlla_data_esercizio, "esercizio", "", "01/01/2024", false, "01/01/2024"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.nome) + " " + c.data);
        msg.azzera();
        // Set for each case, so a working year from an earlier row cannot decide a later one.
        ctx.anno_lavoro = c.anno_lavoro;
        // The check takes a reference and may empty the text, so it gets a copy that can be
        // compared afterwards.
        std::string testo = c.data;
        EXPECT_EQ(c.controllo(ctx, testo), c.valida);
        EXPECT_EQ(testo, c.dopo);
        if (c.valida) {
            attendi_silenzio();
        } else {
            ASSERT_EQ(msg.chiamate.size(), 1u);
            // With a start position of 0, rfind can match only at the beginning, so this tests the
            // prefix; the reason that follows it is compared in the next test.
            EXPECT_EQ(msg.chiamate[0].prompt.rfind("La data inserita non è valida: ", 0), 0u) << msg.tutto();
            EXPECT_EQ(msg.chiamate[0].stile, 48);
            EXPECT_EQ(msg.chiamate[0].titolo, "Errore");
            EXPECT_EQ(msg.beeps, 1);
        }
    }
}

// A refused date says why, as the date fields do: the date as it was typed, before an untouched one is emptied.
TEST_F(Checks, ARefusedDateSaysWhy) {
    // Matters only to the last row, where a valid date of 2023 is refused for lying outside this
    // year.
    ctx.anno_lavoro = "2024";
    const struct {
        ControlloFn controllo;
        const char* data;
        const char* motivo;
    } casi[] = {
        {core::controlla_data, "32/01/2013", "il giorno 32 non esiste"},
        {core::controlla_data, "00/05/2013", "il giorno 00 non esiste"},
        {core::controlla_data, "29/02/2013", "febbraio 2013 ha 28 giorni"},
        {core::controlla_data, "__/__/2024", "manca la data"},
        {core::controlla_data, "15/06/1899", "l'anno deve essere tra il 1900 e il 2099"},
        {core::controlla_data_ampia, "01/01/2101", "l'anno deve essere tra il 1850 e il 2100"},
        {core::controlla_data_esercizio, "01/03/2023", "la data non è nell'anno di lavoro 2024"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.data);
        msg.azzera();
        // The reason still names day 00 for "00/05/2013", although the check empties that text:
        // the message is built from what was typed.
        std::string testo = c.data;
        EXPECT_FALSE(c.controllo(ctx, testo));
        attendi_messaggio(std::string("La data inserita non è valida: ") + c.motivo, 48, "Errore");
    }
}

// A date has three shapes here: "05/03/2013" on screen, "20130305" as a key, whose text order is
// date order, and "05032013" without separators. Going from key to screen therefore takes two
// steps, chiave_a_data and then formatta_data.
TEST(DateConversions, FixedPositions) {
    std::string chiave = core::data_a_chiave("05/03/2013");
    EXPECT_EQ(chiave, "20130305");
    EXPECT_EQ(core::chiave_a_data(chiave), "05032013");
    EXPECT_EQ(core::formatta_data(core::chiave_a_data(chiave)), "05/03/2013");
    EXPECT_EQ(core::data_a_chiave(""), "");
    EXPECT_EQ(core::chiave_a_data(""), "");
    // The slashes are put in even when there are no digits, so a caller cannot test the formatted
    // text for emptiness to find a missing date.
    EXPECT_EQ(core::formatta_data(""), "//");
    EXPECT_EQ(core::data_a_chiave("5/3"), "5/35/");  // short texts give what their positions hold, never throw
}

// `debiti` debit rows of `importo` on different accounts and one credit row of `totale`.
std::vector<RigaContabile> griglia(int debiti, double importo, double totale) {
    std::vector<RigaContabile> righe;
    // Counting from 10 keeps the suffix at two digits and the account at seven characters; 24 rows
    // run from 0101010 to 0101033.
    for (int i = 0; i < debiti; ++i) righe.push_back({"01010" + std::to_string(10 + i), importo, 0});
    righe.push_back({"0201001", 0, totale});
    return righe;
}

// Works on its own copy of the grid and appends after the credit row: griglia(23, ...) gives 24
// rows, so the added one is the twenty-fifth.
std::vector<RigaContabile> aggiungi(std::vector<RigaContabile> righe, const RigaContabile& riga) {
    righe.push_back(riga);
    return righe;
}

// The balance is judged to four decimals but shown with two: a difference of 0.0001 is refused
// with the text "0,00", one of 0.00001 passes. Faults in a row come before the balance, and an
// amount without an account comes before an account without an amount, even when it stands in a
// later row. A row with 10.00 on both sides is refused although its sums agree.
TEST_F(Checks, PostingRows) {
    struct Caso {
        const char* nome;
        std::vector<RigaContabile> righe;
        const char* prompt;  // nullptr: no message
        const char* titolo;
    } casi[] = {
        {"bilanciata", {{"0101001", 100.00, 0}, {"0201001", 0, 100.00}}, nullptr, nullptr},
        {"bilanciata su piu righe",
         {{"0101001", 0.1, 0}, {"0101002", 0.2, 0}, {"", 0, 0}, {"0201001", 0, 0.3}},
         nullptr,
         nullptr},
        {"griglia vuota", {}, nullptr, nullptr},
        {"venti righe vuote", std::vector<RigaContabile>(20), nullptr, nullptr},
        {"sbilancio di un centesimo",
         {{"0101001", 100.01, 0}, {"0201001", 0, 100.00}},
         "0,01",
         "SBILANCIO"},
        {"sbilancio sotto il centesimo", {{"0101001", 100.0001, 0}, {"0201001", 0, 100.00}}, "0,00", "SBILANCIO"},
        {"sbilancio sotto la quarta decimale", {{"0101001", 100.00001, 0}, {"0201001", 0, 100.00}}, nullptr,
         nullptr},
        {"sbilancio in avere", {{"0101001", 100.00, 0}, {"0201001", 0, 87.50}}, "12,50", "SBILANCIO"},
        {"sbilancio senza separatore delle migliaia",
         {{"0101001", 1234.5, 0}, {"0201001", 0, 0.01}},
         "1234,49",
         "SBILANCIO"},
        {"importo senza conto prima di conto senza importo",
         {{"0101001", 100, 0}, {"0101002", 0, 0}, {"", 0, 0}, {"", 0, 50.00}},
         "E' STATO INSERITO UN IMPORTO MA NON IL CONTO",
         "Errore"},
        {"conto senza importo",
         {{"0101001", 100, 0}, {"0201001", 0, 100}, {"0301001", 0, 0}},
         "E' STATO INSERITO UN CONTO MA NON L'IMPORTO",
         "Errore"},
        {"dare e avere sulla stessa riga", {{"0101001", 10.00, 10.00}},
         "E' STATO INSERITO UN IMPORTO SIA IN DARE CHE IN AVERE", "Errore"},
        // Every row of the grid given counts, however many: 24 debits of 0,10 against one credit of 2,40 (a sum
        // of doubles gives 2,4000000000000004), then rows past the twentieth that unbalance the grid or lack an amount.
        {"venticinque righe in pareggio", griglia(24, 0.1, 2.4), nullptr, nullptr},
        {"ventuno righe vuote", std::vector<RigaContabile>(21), nullptr, nullptr},
        {"sbilancio nella venticinquesima riga", aggiungi(griglia(23, 0.1, 2.3), {"0101003", 5.05, 0}), "5,05",
         "SBILANCIO"},
        {"conto senza importo nella ventiduesima riga",
         aggiungi(std::vector<RigaContabile>(21), {"0101003", 0, 0}), "E' STATO INSERITO UN CONTO MA NON L'IMPORTO",
         "Errore"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        msg.azzera();
        ctx.sbilancio = -1;  // a stale flag from an earlier check must not survive
        // A marker the check could not produce itself, to show that the difference is written only
        // for an unbalanced grid and left alone on success and on row faults.
        std::string differenza = "invariata";
        bool ok = core::controlla_righe_contabili(ctx, c.righe, &differenza);
        if (!c.prompt) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(ctx.sbilancio, 0);
            EXPECT_EQ(differenza, "invariata");
            attendi_silenzio();
        } else {
            EXPECT_FALSE(ok);
            // Holds for row faults as well as for an unbalanced grid, so this flag alone does not
            // tell which of the two was found; the title does.
            EXPECT_EQ(ctx.sbilancio, -1);
            attendi_messaggio(c.prompt, 48, c.titolo);
            // For an unbalanced grid the message is nothing but the difference, so the same text
            // is expected in both places.
            EXPECT_EQ(differenza, std::string(c.titolo) == "SBILANCIO" ? c.prompt : "invariata");
        }
    }
}

// The eleventh digit is a check digit. For 12345678903 the digits in odd places add up to 25;
// those in even places, doubled and less 9 when above 9, give 4 + 8 + 3 + 7 + 0 = 22. The total of
// 47 needs 3 to reach the next ten, so a final 3 is right and a final 1 is wrong. Eleven zeros
// would satisfy that sum and are still refused, while an empty text is accepted as no number
// given.
TEST_F(Checks, VatNumber) {
    struct Caso {
        std::string testo;
        bool corretta;
    } casi[] = {
        {"12345678903", true},
        {"12345678901", false},
        {"", true},
        {"00000000000", false},
        {"1234567890", false},
        {"123456789031", false},
        {"01234567897", true},
        {"07643520567", true},
        {"07643520568", false},
        {"A0000000000", false},  // letters are not digits, wherever they stand
        {"1234567890A", false},
        {"12345 78903", false},
        {"12345678903 ", false},
        {" 2345678903", false},
        {"12345678903\n", false},
        {"1234567890è", false},
    };
    for (const auto& c : casi) {
        // The brackets make leading and trailing spaces visible in a failure report, which matters
        // for the rows that differ only by them.
        SCOPED_TRACE("[" + c.testo + "]");
        msg.azzera();
        // The verdict is read from the messages alone: silence means accepted.
        core::controlla_partita_iva(ctx, c.testo);
        if (c.corretta)
            attendi_silenzio();
        else
            attendi_messaggio("La partita iva inserita non è corretta", 64, "");
    }
}

}  // namespace
