/*
 * Checks how the single global parameters record, key "1", is read, given its first-start values
 * and saved, and how the small rr text file is read and written. The record tests prepare a data
 * folder, call the functions under test, then fetch the record again from the store, so that a
 * value left only in memory cannot pass. The shared read buffer in the context is compared as
 * well, since a save must refresh it. The rr tests need just a temporary folder and compare exact
 * bytes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "aiuti.h"
#include "companies/parametri.h"
#include "core/primo_avvio.h"
#include "support/archivi_prova.h"

namespace {

using namespace core;
using test::leggi;

const NomeArchivio PARAM = NomeArchivio::globale("param");

struct Parameters : ::testing::Test {
    test::Ambiente a;
    // A fatal failure here makes gtest skip the test body. The tests rely on this step having
    // already put record "1" in the archive.
    void SetUp() override { ASSERT_EQ(prepara_cartella_dati(a.ctx), STATO_OK); }
};

TEST_F(Parameters, FirstStartWritesItsDefaultsOnceAndReadsThemBack) {
    ASSERT_EQ(companies::leggi_parametri(a.ctx), STATO_OK);
    // The flag must still be 0 here, otherwise finding 1 further down would not prove that the
    // first start set it.
    ASSERT_EQ(a.ctx.rec_param_lettura.parametri_inizializzati, 0);
    EXPECT_EQ(a.ctx.rec_param_lettura.carattere_stampa, "Courier New");  // what was installed

    ASSERT_EQ(companies::applica_valori_primo_avvio(a.ctx), STATO_OK);
    auto nel_file = leggi<RecParametri>(a.store, PARAM, "1");
    EXPECT_EQ(nel_file.parametri_inizializzati, 1);
    EXPECT_EQ(nel_file.mostra_toolbar, 2);
    EXPECT_EQ(nel_file.mostra_immagine_principale, 1.0);
    EXPECT_EQ(nel_file.carattere_stampa, "Courier New");
    EXPECT_EQ(a.ctx.rec_param_lettura.mostra_toolbar, 2);

    // Later starts leave the record alone.
    RecParametri cambiato = nel_file;
    // 0 differs from the default of 2, so defaults applied a second time would show up as a 2.
    cambiato.mostra_toolbar = 0;
    ASSERT_EQ(test::scrivi(a.store, PARAM, "1", cambiato), STATO_OK);
    ASSERT_EQ(companies::leggi_parametri(a.ctx), STATO_OK);
    ASSERT_EQ(companies::applica_valori_primo_avvio(a.ctx), STATO_OK);
    EXPECT_EQ(leggi<RecParametri>(a.store, PARAM, "1").mostra_toolbar, 0);
    EXPECT_TRUE(a.messaggi.chiamate.empty()) << a.messaggi.tutto();
}

TEST_F(Parameters, AMissingRecordIsReportedAndTheFirstStartWritesAWholeOne) {
    File<RecParametri> h;
    ASSERT_EQ(h.apri(a.store, PARAM), STATO_OK);
    ASSERT_EQ(test::cancella_da_solo(h, "1"), STATO_OK);
    h.chiudi();
    // Blanks the buffer, so no value read during preparation can stand in for the deleted record.
    a.ctx.rec_param_lettura = RecParametri{};
    EXPECT_EQ(companies::leggi_parametri(a.ctx), STATO_NON_TROVATO);
    ASSERT_EQ(a.messaggi.chiamate.size(), 1u);
    EXPECT_NE(a.messaggi.chiamate[0].prompt.find("Posizione:  110"), std::string::npos);

    // With no record to update, this call has to create one. The failed read above does not
    // prevent it.
    ASSERT_EQ(companies::applica_valori_primo_avvio(a.ctx), STATO_OK);
    auto nel_file = leggi<RecParametri>(a.store, PARAM, "1");
    EXPECT_EQ(nel_file.parametri_inizializzati, 1);
    EXPECT_EQ(nel_file.mostra_toolbar, 2);
}

TEST_F(Parameters, ASaveKeepsTheUntouchedFieldsAndEmptiesWhatIsNeverCopied) {
    RecParametri p = leggi<RecParametri>(a.store, PARAM, "1");
    for (auto* t : {&p.riservato_tabella_1, &p.riservato_tabella_2, &p.riservato_tabella_3}) {
        (*t)[0] = "zero";
        (*t)[50] = "cinquanta";
    }
    p.riservato_tabella_4[0] = "zero";
    p.riservato_tabella_4[20] = "venti";
    // The three strings are joined in the check below, which gives "" only if each one was
    // emptied.
    p.riservato_stringa_10 = p.riservato_stringa_11 = p.riservato_stringa_12 = "via";
    p.riservato_int_10 = 10;
    p.riservato_dword_1 = 44;
    p.riservato_doppio_5 = 5.5;
    p.riservato_stringa_8 = "resta";
    p.righe_per_pagina = 72;

    ASSERT_EQ(companies::scrivi_parametri(a.ctx, p), STATO_OK);
    auto nel_file = leggi<RecParametri>(a.store, PARAM, "1");
    for (auto* t : {&nel_file.riservato_tabella_1, &nel_file.riservato_tabella_2, &nel_file.riservato_tabella_3}) {
        EXPECT_EQ((*t)[0], "");
        EXPECT_EQ((*t)[50], "cinquanta");
    }
    EXPECT_EQ(nel_file.riservato_tabella_4[0], "");
    EXPECT_EQ(nel_file.riservato_tabella_4[20], "venti");
    EXPECT_EQ(nel_file.riservato_stringa_10 + nel_file.riservato_stringa_11 + nel_file.riservato_stringa_12, "");
    EXPECT_EQ(nel_file.riservato_int_10, 10);
    EXPECT_EQ(nel_file.riservato_dword_1, 44);
    EXPECT_EQ(nel_file.riservato_doppio_5, 5.5);
    EXPECT_EQ(nel_file.riservato_stringa_8, "resta");
    EXPECT_EQ(nel_file.righe_per_pagina, 72);
    // The read buffer holds exactly what was written.
    EXPECT_EQ(a.ctx.rec_param_lettura.righe_per_pagina, 72);
    // The record passed in carried "zero" in this slot, so an empty string shows that the buffer
    // follows what was stored and not the caller's copy.
    EXPECT_EQ(a.ctx.rec_param_lettura.riservato_tabella_1[0], "");
}

TEST(RrFile, FirstFieldOfTheFirstLine) {
    test::TempDir dir;
    std::string percorso = dir.dir() + "rr";
    struct Caso {
        const char* contenuto;  // nullptr: no file
        const char* letto;
    };
    // An unquoted comma ends the field, so "/srv/conta,bilita/" gives "/srv/conta", while quotes
    // protect the comma in "/srv/a,b/". A missing file and an empty one both give "".
    const Caso casi[] = {
        {"mono\r\n", "mono"},
        {"\r\n", ""},
        {"", ""},
        {nullptr, ""},
        {"/srv/contabilita/\r\n", "/srv/contabilita/"},
        {"/srv/conta,bilita/\r\naltro\r\n", "/srv/conta"},
        {"\"/srv/a,b/\",x\r\n", "/srv/a,b/"},
        {"mono", "mono"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.contenuto ? c.contenuto : "(nessun file)");
        // Removes the previous case's file, without which the nullptr case would read old content.
        std::remove(percorso.c_str());
        if (c.contenuto) std::ofstream(percorso, std::ios::binary) << c.contenuto;
        EXPECT_EQ(companies::leggi_rr(percorso), c.letto);
    }
}

TEST(RrFile, WrittenAsOneLineEndedByCrLf) {
    test::TempDir dir;
    std::string percorso = dir.dir() + "rr";
    // The earlier content is longer than the new, so a write that did not truncate would leave a
    // tail behind.
    std::ofstream(percorso, std::ios::binary) << "/un/percorso/molto/piu/lungo/di/prima/\r\nseconda\r\n";
    ASSERT_TRUE(companies::scrivi_rr(percorso, "mono"));
    std::ifstream f(percorso, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_EQ(s.str(), "mono\r\n");
    EXPECT_EQ(companies::leggi_rr(percorso), "mono");
    EXPECT_FALSE(companies::scrivi_rr(dir.dir() + "manca/rr", "mono"));
}

}  // namespace
