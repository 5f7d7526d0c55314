/*
 * Exercises opening, creating and naming archive files, the reporting of archive errors, and the
 * functions that copy one record into another. Each archive test builds its own test::Ambiente,
 * whose context carries the data directory, the chosen company and year, and the recorded
 * messages. The company and year are chosen before a year's file is opened, because its name is
 * built from them. The copy tests need no store and work on records in memory.
 */
#include "core/store/file_dati.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/errori.h"
#include "core/store/records/tutti.h"
#include "support/archivi_prova.h"
#include "support/ambiente.h"

namespace {

using namespace core;
namespace fs = std::filesystem;

// Binary mode keeps the carriage returns that the log checks compare. A file that cannot be opened
// gives an empty string, so those checks then fail on their text.
std::string leggi_file(const std::string& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

TEST(ArchiveError, FailedOpenOfSalesRegisterShowsBothBoxesAndLogs) {
    test::Ambiente amb;
    amb.scegli("AB", "2013");
    File<RecIvaVendite> iv;
    // No file was created for this year, so the open fails. The 25 is the caller's position, which
    // comes back in the second box and in the log.
    EXPECT_EQ(apri_file(amb.ctx, iv, IVA_VENDITE, 25), STATO_ERRORE_DOS);
    EXPECT_FALSE(iv.aperto());
    EXPECT_EQ(amb.ctx.stato_archivio, STATO_ERRORE_DOS);
    EXPECT_EQ(amb.messaggi.beeps, 1);
    // The box specific to the status comes first, then the general one naming operation, archive
    // and position.
    ASSERT_EQ(amb.messaggi.chiamate.size(), 2u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "ERRORE DOS");
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, 16);
    EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Errore");
    EXPECT_EQ(amb.messaggi.chiamate[1].prompt,
              "Errore:  13\rOperazione: apertura file\rArchivio: iva vendite\rPosizione:  25");
    EXPECT_EQ(amb.messaggi.chiamate[1].stile, 48);
    EXPECT_EQ(amb.messaggi.chiamate[1].titolo, "Errore durante operazione sugli archivi");

    // The log's name starts with the year and company in use; with neither chosen it is just
    // "--.isx".
    std::string log = leggi_file(amb.dir.dir() + "2013AB--.isx");
    // getline splits at the line feed and leaves the carriage return, so the expected lines end in
    // "\r".
    std::istringstream righe(log);
    std::string r1, r2, r3, r4;
    std::getline(righe, r1);
    std::getline(righe, r2);
    std::getline(righe, r3);
    std::getline(righe, r4);
    EXPECT_EQ(r1, "---------------\r");
    // Only the end of this line, its date, is compared; what stands before it is left free.
    EXPECT_NE(r2.find(" 12/12/2026\r"), std::string::npos);
    // The log holds the general box's text on one line, with spaces where the box has breaks.
    EXPECT_EQ(r3, "Errore:  13 Operazione: apertura file Archivio: iva vendite Posizione:  25\r");
    EXPECT_EQ(r4, "---------------\r");
    // A failed open must not leave an empty store behind. The directory is first shown to hold
    // something, the log, so that the loop cannot pass by having nothing to look at.
    EXPECT_TRUE(fs::directory_iterator(amb.dir.path()) != fs::directory_iterator());
    for (auto& e : fs::directory_iterator(amb.dir.path())) EXPECT_NE(e.path().extension(), ".sqlite");
}

// Status 0 is silent: no beep, box or log. Each other status here beeps once and is logged, but
// what is shown differs: 4 shows no box, 2 only the general one, and 11, 12 and 18 a box of their
// own before it.
TEST(ArchiveError, WhatEachStatusShows) {
    struct Caso {
        int stato, operazione, archivio;
        std::vector<std::string> messaggi;  // prompts in order
        bool log;
    };
    // In the last row operation 9 and archive 40 have no name: the labels stay empty and the error
    // is still reported.
    const Caso casi[] = {
        {0, 2, 5, {}, false},
        {2, 4, 8, {"Errore:  2\rOperazione: registrazione dati\rArchivio: mov. contabili\rPosizione:  7"}, true},
        {4, 6, 1, {}, true},
        {12, 5, 3, {"OUT OF MEMORY", "Errore:  12\rOperazione: lettura dati\rArchivio: azienda\rPosizione:  7"}, true},
        {11, 4, 4, {"DISCO PIENO", "Errore:  11\rOperazione: registrazione dati\rArchivio: progressivi\rPosizione:  7"},
         true},
        {18, 9, 40, {"TROPPI FILE APERTI", "Errore:  18\rOperazione: \rArchivio: \rPosizione:  7"}, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.stato);
        test::Ambiente amb;  // no company chosen: the log is "--.isx"
        // The status is handed back unchanged, so a caller can report and return it in one
        // expression.
        EXPECT_EQ(errore_archivio(amb.ctx, c.stato, c.operazione, c.archivio, 7), c.stato);
        std::vector<std::string> visti;
        for (auto& m : amb.messaggi.chiamate) visti.push_back(m.prompt);
        EXPECT_EQ(visti, c.messaggi);
        EXPECT_EQ(amb.messaggi.beeps, c.stato ? 1 : 0);
        EXPECT_EQ(fs::exists(amb.dir.dir() + "--.isx"), c.log);
    }
}

TEST(ArchiveError, UnwritableLogLeavesTheBoxesAlone) {
    test::Ambiente amb;
    // This directory is never made, so the log cannot be written; that failure must neither hide
    // the error's box nor add another.
    amb.ctx.cartella_dati = amb.dir.dir() + "manca/";
    errore_archivio(amb.ctx, 2, 4, 8, 1);
    EXPECT_EQ(amb.messaggi.chiamate.size(), 1u);
}

TEST(DataFiles, OpenOrCreateOfAssetsAddsItsMarkerCounterOnce) {
    test::Ambiente amb;
    amb.scegli("AB", "2025");
    // The counter file has to exist first, since creating the assets file adds a record with key
    // "ba" to it.
    amb.crea_file_anno({"pr"});
    File<RecContatore> pr;
    ASSERT_EQ(pr.apri(amb.store, nome_file(amb.ctx, "pr")), STATO_OK);
    File<RecBeneAmmortizzabile> ba;
    EXPECT_EQ(apri_o_crea_file(amb.ctx, ba, BENI, 2339, 9720), STATO_OK);
    EXPECT_TRUE(ba.aperto());
    RecContatore c;
    ASSERT_EQ(pr.leggi_uguale("ba", c), STATO_OK);
    EXPECT_EQ(c.valore, 0);

    // A marker that is there already keeps its value, without a report.
    ASSERT_EQ(ba.chiudi(), STATO_OK);
    // With the file gone the next call has to create it again, which is when the marker is added;
    // merely opening it would not test that.
    ASSERT_EQ(amb.store.elimina(nome_file(amb.ctx, "ba")), STATO_OK);
    // A new marker holds 0, so a 7 that survives shows the old record was not overwritten.
    c.valore = 7;
    ASSERT_EQ(test::scrivi_da_solo(pr, "ba", c, SCRIVI), STATO_OK);
    EXPECT_EQ(apri_o_crea_file(amb.ctx, ba, BENI, 2339, 9720), STATO_OK);
    ASSERT_EQ(pr.leggi_uguale("ba", c), STATO_OK);
    EXPECT_EQ(c.valore, 7);
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
}

TEST(DataFiles, DictionaryIsCreatedOnFirstUseAsAGlobalFile) {
    test::Ambiente amb;
    File<RecDescrizione> dx;
    // No company or year has been chosen: the dictionary belongs to neither and is kept in
    // comuni.sqlite.
    EXPECT_EQ(apri_descrizioni(amb.ctx, dx), STATO_OK);
    EXPECT_EQ(dx.lunghezza_chiave(), 50);
    EXPECT_TRUE(fs::exists(amb.dir.dir() + "comuni.sqlite"));
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
    EXPECT_EQ(chiudi_descrizioni(amb.ctx, dx), STATO_OK);
    EXPECT_EQ(chiudi_descrizioni(amb.ctx, dx), STATO_OK);  // closing a closed file does nothing
}

// A code decides how much goes before it in the name: year and company for "mc", company alone for
// "nx", nothing for "dx".
TEST(DataFiles, NameRuleAndUnknownCodes) {
    test::Ambiente amb;
    amb.scegli("AB", "2013");
    EXPECT_EQ(nome_file(amb.ctx, "mc").testo(), "2013ABmc");
    EXPECT_EQ(nome_file(amb.ctx, "nx").testo(), "ABnx");
    EXPECT_EQ(nome_file(amb.ctx, "dx").testo(), "dx");
    EXPECT_EQ(crea_file(amb.ctx, NomeArchivio::di_anno("2013", "AB", "zz"), 1), STATO_NOME_NON_VALIDO);
    // "dx" is a known code, but its name takes no year or company, so this form is refused just as
    // the unknown "zz" is.
    EXPECT_EQ(crea_file(amb.ctx, NomeArchivio::di_anno("2013", "AB", "dx"), 1), STATO_NOME_NON_VALIDO);
}

}  // namespace

#include "core/store/copie.h"

namespace {

// The copies are partial. Where the target holds a value beforehand, its survival tells a field
// left alone from one that was cleared; a caller must therefore fill the skipped fields itself.
TEST(Copies, EachCopiesWhatItsWritersRelyOn) {
    core::RecPianoConti letto, scritto;
    letto.descrizione = "Cassa";
    letto.saldo_finale = 5;
    // Within one table the elements differ: 0 is skipped and keeps the target's text, while 30 is
    // carried over.
    letto.tabella_riservata_1[0] = "zero";
    letto.tabella_riservata_1[30] = "trenta";
    scritto.tabella_riservata_1[0] = "vecchio";
    core::copia_conto(letto, scritto);
    EXPECT_EQ(scritto.descrizione, "Cassa");
    EXPECT_EQ(scritto.saldo_finale, 5);
    EXPECT_EQ(scritto.tabella_riservata_1[0], "vecchio");
    EXPECT_EQ(scritto.tabella_riservata_1[30], "trenta");

    core::RecScadenzaClienteRd s1, s2;
    s1.importo = 10;
    s1.chiave_cliente_scadenza = "0005120250131";
    s2.riservato_8 = "resta";
    s1.riservato_8 = "non copiato";
    core::copia_scadenza_cliente(s1, s2);
    EXPECT_EQ(s2.importo, 10);
    EXPECT_EQ(s2.chiave_cliente_scadenza, "0005120250131");
    EXPECT_EQ(s2.riservato_8, "resta");

    // Here the target starts out blank, so a skipped field shows as still empty: element 0 stays
    // behind although element 50 of the same table is copied.
    core::RecParametri p1, p2;
    p1.zoom_anteprima = "90";
    p1.riservato_tabella_1[0] = "x";
    p1.riservato_tabella_1[50] = "y";
    p1.riservato_stringa_12 = "z";
    core::copia_parametri(p1, p2);
    EXPECT_EQ(p2.zoom_anteprima, "90");
    EXPECT_EQ(p2.riservato_tabella_1[50], "y");
    EXPECT_TRUE(p2.riservato_tabella_1[0].empty());
    EXPECT_TRUE(p2.riservato_stringa_12.empty());
}

}  // namespace
