// Numbered blank sheets, checked through the print document.
#include <gtest/gtest.h>

#include "companies/numerazione.h"
#include "support/ambiente.h"

namespace {

using namespace core;
using namespace companies;

// Keeps a copy of each printed document for the tests to inspect. Printer and dialog report
// success, so a run that prints nothing was stopped by the checks on the fields and not by the
// printer.
class RecordingPrinter : public Stampante {
public:
    std::vector<DocumentoStampa> stampati;
    bool disponibile() override { return true; }
    bool dialogo() override { return true; }
    bool stampa(const DocumentoStampa& d) override {
        stampati.push_back(d);
        return true;
    }
    bool salva_pdf(const DocumentoStampa&, const std::string&) override { return true; }
};

// The members' order matters: vsp is built from the context and the printer's address, so both are
// declared before it.
struct NumberedPages : ::testing::Test {
    test::Ambiente a;
    RecordingPrinter stampante;
    ControlloStampa vsp{a.ctx, &stampante};
    void SetUp() override { a.scegli("AB", "2025"); }
    // Valid fields for three pages, numbered 1 to 3, held as text the way a user types them. Each
    // test changes only the fields it is about.
    Numerazione base(const std::string& riga = "LIBRO GIORNALE") {
        Numerazione n;
        n.righe = {riga, "", "", ""};
        n.iniziale = "1";
        n.finale = "3";
        n.colonna = "60";
        n.salto = "0";
        return n;
    }
};

// The blanks before the number are the column less the length of the first line without its
// leading blanks. "LIBRO GIORNALE" has 14 characters, so column 60 gives 60 - 14 = 46 blanks and
// column 14 gives none. In the last row the two leading blanks are printed but not counted, so the
// gap is still 46 and the number lands two places further right.
TEST_F(NumberedPages, OnePagePerNumberWithTheNumberAtTheColumn) {
    struct Caso {
        std::string riga, colonna;
        bool anno;
        std::string prima_riga_pagina_2;
    } casi[] = {
        {"LIBRO GIORNALE", "60", false, "LIBRO GIORNALE" + std::string(46, ' ') + "2"},
        {"LIBRO GIORNALE", "60", true, "LIBRO GIORNALE" + std::string(46, ' ') + "2025/2"},
        {"LIBRO GIORNALE", "14", false, "LIBRO GIORNALE2"},
        {"  LIBRO GIORNALE", "60", false, "  LIBRO GIORNALE" + std::string(46, ' ') + "2"},
    };
    for (const auto& c : casi) {
        stampante.stampati.clear();
        Numerazione n = base(c.riga);
        n.colonna = c.colonna;
        n.con_anno = c.anno;
        ASSERT_EQ(stampa_numerazione(a.ctx, vsp, n), EsitoNumerazione::Stampata) << a.messaggi.tutto();
        ASSERT_EQ(stampante.stampati.size(), 1u);
        auto pagine = stampante.stampati[0].pagine();
        ASSERT_EQ(pagine.size(), 3u);
        // Index 1 is the second page, which carries number 2; the year, when asked for, goes
        // before it as "2025/2".
        EXPECT_EQ(pagine[1][0], c.prima_riga_pagina_2) << c.riga << c.colonna;
        EXPECT_EQ(pagine[2][0].substr(pagine[2][0].size() - 1), "3");
    }
    EXPECT_TRUE(a.messaggi.chiamate.empty());
}

TEST_F(NumberedPages, BlankLinesComeBeforeTheHeaderAndASinglePageHasNoBreak) {
    Numerazione n = base();
    n.iniziale = n.finale = "5";
    n.salto = "3";
    n.righe[2] = "Ditta Rossi";
    ASSERT_EQ(stampa_numerazione(a.ctx, vsp, n), EsitoNumerazione::Stampata);
    auto pagine = stampante.stampati.at(0).pagine();
    ASSERT_EQ(pagine.size(), 1u);
    // Three blank lines from salto and then the four header lines make seven. Empty header lines
    // are printed as blank lines, not skipped, so "Ditta Rossi" keeps its third place.
    std::vector<std::string> attese = {"", "", "", "LIBRO GIORNALE" + std::string(46, ' ') + "5", "",
                                       "Ditta Rossi", ""};
    EXPECT_EQ(pagine[0], attese);
}

// A zero counts as not entered, just as an empty field does. Column 13 is refused because the
// first line has 14 characters, while column 14 passes in the test above. A number of eight digits
// gets the same message as one with letters or a sign.
TEST_F(NumberedPages, BadFieldsPrintNothing) {
    struct Caso {
        std::string iniziale, finale, colonna, salto, messaggio;
    } casi[] = {
        {"0", "3", "60", "0", "Non è stato inserito il numero iniziale"},
        {"1", "", "60", "0", "Non è stato inserito il numero finale"},
        {"10", "9", "60", "0", "Il numero finale è minore del numero iniziale"},
        {"1", "3", "0", "0", "Non è stato inserito il numero della colonna di stampa della numerazione "},
        {"1", "3", "13", "0",
         "il numero della colonna di stampa della numerazione è errato. Deve essere maggiore della lunghezza della "
         "prima riga."},
        {"1a", "3", "60", "0", "Inserire solo numeri interi nei campi numerici"},
        {"1", "12345678", "60", "0", "Inserire solo numeri interi nei campi numerici"},
        {"1", "3", "60", "-1", "Inserire solo numeri interi nei campi numerici"},
    };
    for (const auto& c : casi) {
        a.messaggi.azzera();
        Numerazione n = base();
        n.iniziale = c.iniziale;
        n.finale = c.finale;
        n.colonna = c.colonna;
        n.salto = c.salto;
        EXPECT_EQ(stampa_numerazione(a.ctx, vsp, n), EsitoNumerazione::NonValida) << c.messaggio;
        EXPECT_EQ(a.messaggi.tutto(), c.messaggio);
        // One beep goes with each refusal, so the checks stop at the first bad field.
        EXPECT_EQ(a.messaggi.beeps, 1);
    }
    // The recorder is not emptied between rows, so this one check covers them all.
    EXPECT_TRUE(stampante.stampati.empty());
}

}  // namespace
