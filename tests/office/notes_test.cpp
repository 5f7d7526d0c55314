// Notebook and notecard pages in "nn" and their parameters in "parnot".
#include <gtest/gtest.h>

#include "core/primo_avvio.h"
#include "core/store/file_dati.h"
#include "office/notes.h"
#include "support/ambiente.h"

namespace office {
namespace {

TEST(NotebookSpread, PagesShownAndWrittenFollowTheTabStrip) {
    struct Caso {
        int t, p;
        const char *letta_sx, *letta_dx, *scritta_sx, *scritta_dx;
    };
    for (const Caso& c : {Caso{0, 0, nullptr, nullptr, nullptr, nullptr},
                          Caso{1, 0, "1010", nullptr, nullptr, nullptr},
                          Caso{4, 0, "1310", nullptr, nullptr, nullptr},
                          Caso{0, 1, nullptr, "1001", nullptr, "1001"},
                          Caso{3, 2, "1302", "1303", "1302", "1303"},
                          Caso{2, 7, "1206", "1207", "1206", "1207"},
                          Caso{4, 9, "1408", "1409", "1408", "1409"},
                          Caso{2, 10, "1210", nullptr, "1210", nullptr}}) {
        auto opt = [](const char* s) { return s ? std::optional<std::string>(s) : std::nullopt; };
        auto l = pagine_lette(c.t, c.p);
        auto s = pagine_scritte(c.t, c.p);
        EXPECT_EQ(l.sinistra, opt(c.letta_sx)) << c.t << "/" << c.p;
        EXPECT_EQ(l.destra, opt(c.letta_dx)) << c.t << "/" << c.p;
        EXPECT_EQ(s.sinistra, opt(c.scritta_sx)) << c.t << "/" << c.p;
        EXPECT_EQ(s.destra, opt(c.scritta_dx)) << c.t << "/" << c.p;
    }
    EXPECT_EQ(chiave_notecard(0), "2000");
    EXPECT_EQ(chiave_notecard(7), "2700");
}

class NotesFiles : public ::testing::Test {
protected:
    test::Ambiente amb;
    core::Contesto& ctx = amb.ctx;
};

TEST_F(NotesFiles, PagesAreStoredEmptyOnesTooAndAMissingFileIsMade) {
    {
        Notes n(ctx);
        ASSERT_EQ(n.apri(), core::STATO_OK);  // no nn yet: made empty
        EXPECT_EQ(n.leggi("1001"), "");
        EXPECT_EQ(n.scrivi("1001", "<p>uno</p>"), core::STATO_OK);
        EXPECT_EQ(n.scrivi("2300", "<p>scheda</p>"), core::STATO_OK);
    }
    Notes n(ctx);
    ASSERT_EQ(n.apri(), core::STATO_OK);
    EXPECT_EQ(n.leggi("1001"), "<p>uno</p>");
    EXPECT_EQ(n.leggi("2300"), "<p>scheda</p>");
    EXPECT_EQ(n.scrivi("1001", ""), core::STATO_OK);
    core::File<core::RecNota> h;
    ASSERT_EQ(h.apri(amb.store, core::nome_file(ctx, core::NOTES)), core::STATO_OK);
    core::RecNota r;
    EXPECT_EQ(h.leggi_uguale("1001", r), core::STATO_OK) << "an emptied page stays, empty";
    EXPECT_EQ(r.testo_pagina, "");
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
}

TEST_F(NotesFiles, EachDialogSavesItsOwnGroupAndKeepsTheOther) {
    core::RecParametriNotes letto;
    ASSERT_EQ(leggi_parametri_notes(ctx, letto), core::STATO_OK);  // parnot made with the first start's values
    EXPECT_EQ(letto.etichette_schede[3], "Scheda 3");

    std::array<SchedaNotes, SCHEDE_NOTEBOOK> nb;
    for (int i = 0; i < SCHEDE_NOTEBOOK; ++i) nb[i] = {0x0000FF + i, "Tab" + std::to_string(i), ETICHETTA_BIANCA};
    ASSERT_EQ(salva_parametri_notebook(ctx, nb, 0x123456, letto), core::STATO_OK);
    EXPECT_EQ(letto.etichette_notebook[1], "Tab0");
    EXPECT_EQ(letto.colori_notebook[5], 0x0000FF + 4);
    EXPECT_EQ(letto.colore_testo_notebook[2], ETICHETTA_BIANCA);
    EXPECT_EQ(letto.colore_copertina, 0x123456);
    EXPECT_EQ(letto.etichette_schede[8], "Scheda 8") << "the notecards keep their captions";
    EXPECT_EQ(letto.colori_schede[1], 0xFFFFFF);

    std::array<SchedaNotes, SCHEDE_NOTECARDS> nc;
    for (int i = 0; i < SCHEDE_NOTECARDS; ++i) nc[i] = {i, "C" + std::to_string(i), ETICHETTA_NERA};
    ASSERT_EQ(salva_parametri_notecards(ctx, nc, letto), core::STATO_OK);
    core::RecParametriNotes riletto;
    ASSERT_EQ(leggi_parametri_notes(ctx, riletto), core::STATO_OK);
    EXPECT_EQ(riletto.etichette_schede[8], "C7");
    EXPECT_EQ(riletto.etichette_notebook[1], "Tab0") << "the notebook and its cover stay";
    EXPECT_EQ(riletto.colore_copertina, 0x123456);
    EXPECT_EQ(riletto.etichette_notebook[0], "");
    EXPECT_EQ(riletto.etichette_schede[9], "");
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
}

TEST(NotesColours, WindowsRgbHasRedInTheLowByte) {
    EXPECT_EQ(rgb_da_windows(0x0000FF), 0xFF0000u);
    EXPECT_EQ(windows_da_rgb(0x112233), 0x332211);
    EXPECT_EQ(windows_da_rgb(rgb_da_windows(0x00ABCDEF & 0xFFFFFF)), 0xABCDEF);
}

}  // namespace
}  // namespace office
