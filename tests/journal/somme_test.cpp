// The journal as the reports read it: sums of a period by account and by level, the lines of an account and of
// the journal, each equal to plain SQL over the stored lines; and the journal's passes on a journal whose file is
// damaged part-way: reported, nothing printed or shown as done.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>

#include "core/errori.h"
#include "giornale_prova.h"
#include "journal/libro_giornale.h"
#include "journal/somme.h"
#include "journal/stampe.h"
#include "journal/verifica.h"
#include "journal/vista.h"

namespace {

using namespace journal;
using core::Valuta;

// Runs a query on the year's database and gives its rows, each as its columns' texts joined by "|".
std::vector<std::string> righe_sql(const std::string& percorso, const std::string& sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(percorso.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    std::vector<std::string> out;
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        std::string r;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            if (c) r += "|";
            if (sqlite3_column_type(st, c) == SQLITE_FLOAT) {
                r += Valuta::da_double(sqlite3_column_double(st, c)).formatta_semplice(4);
            } else if (auto* t = sqlite3_column_text(st, c)) {
                r += reinterpret_cast<const char*>(t);
            }
        }
        out.push_back(r);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

std::string testo(const std::string& codice, const Somme& s) {
    return codice + "|" + s.dare.formatta_semplice(4) + "|" + s.avere.formatta_semplice(4) + "|" +
           std::to_string(s.righe);
}

struct JournalSums : ::testing::Test, test::GiornaleProva {
    std::string cassa, fornitore;

    JournalSums() {
        cassa = registra(accounts::Livello::Sottoconto, "Cassa", "Banche");
        fornitore = parte(false, "Bianchi Spa");
        posta("20241231", {{banca, "9"}, {fitti, "0", "9"}});  // carried over from the year before
        posta("20250102", {{fitti, "100,25"}, {banca, "0", "100,25"}});
        posta("20250131", {{fitti, "1,0001"}, {cassa, "0", "1,0001"}});
        posta("20250201", {{fitti, "50"}, {fornitore, "0", "50"}}, CAUSALE_FATTURA_ACQUISTO, "A1", "7");
        posta("20250215", {{fornitore, "50"}, {banca, "0", "50"}}, CAUSALE_PAGAMENTO_FATTURA, "A1");
        posta("20250215", {{cassa, "20"}, {banca, "0", "20"}});
        posta("20250215", {{banche, "3"}, {cassa, "0", "3"}});  // a conto posted directly
        posta("20250310", {{banca, "70"}, {fitti, "0", "70"}}, CAUSALE_FATTURA_VENDITA, "000012");
        posta("20251231", {{fitti, "0,10"}, {fitti, "0,20"}, {banca, "0", "0,30"}});
        amb.messaggi.azzera();
    }
    std::vector<std::string> somme_sql(const Periodo& p) {
        std::string sql = "SELECT codice_conto, SUM(importo_dare), SUM(importo_avere), COUNT(*) FROM mc WHERE "
                          "data_registrazione BETWEEN '" + p.dalla + "' AND '" + p.alla + "'";
        if (!p.tipi.empty()) {
            sql += " AND tipo_documento IN (";
            for (std::size_t i = 0; i < p.tipi.size(); ++i) sql += (i ? ",'" : "'") + p.tipi[i] + "'";
            sql += ")";
        }
        return righe_sql(percorso_anno(), sql + " GROUP BY codice_conto ORDER BY codice_conto");
    }
};

TEST_F(JournalSums, PeriodSumsEqualAPlainSqlSumOfTheStoredLines) {
    const struct {
        const char* caso;
        Periodo periodo;
        std::size_t conti;
    } casi[] = {
        {"whole year", {"20250101", "20251231", {}}, 5},
        {"one month", {"20250201", "20250228", {}}, 5},
        {"one day", {"20250215", "20250215", {}}, 4},
        {"first and last day", {"20250131", "20250131", {}}, 2},
        {"a day without lines", {"20250216", "20250216", {}}, 0},
        {"empty range", {"20250301", "20250201", {}}, 0},
        {"one type", {"20250101", "20251231", {CAUSALE_FATTURA_ACQUISTO}}, 2},
        {"two types", {"20250101", "20251231", {CAUSALE_PAGAMENTO_FATTURA, CAUSALE_FATTURA_VENDITA}}, 3},
        {"the year before", {"20240101", "20241231", {}}, 2},
        {"one type in a month", {"20250201", "20250228", {CAUSALE_FATTURA_ACQUISTO}}, 2},
        {"two types in under a month", {"20250215", "20250314", {CAUSALE_PAGAMENTO_FATTURA, CAUSALE_FATTURA_VENDITA}}, 3},
    };
    for (const auto& c : casi) {
        SommePeriodo s;
        ASSERT_EQ(somme_periodo(ctx, c.periodo, s, 1), core::STATO_OK) << c.caso;
        std::vector<std::string> letti;
        Somme totale;
        for (const auto& [codice, somme] : s.conti) {
            letti.push_back(testo(codice, somme));
            totale.aggiungi(somme);
        }
        EXPECT_EQ(letti, somme_sql(c.periodo)) << c.caso;
        EXPECT_EQ(letti.size(), c.conti) << c.caso;
        EXPECT_EQ(testo("", s.totale), testo("", totale)) << c.caso;
    }
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
}

TEST_F(JournalSums, SumsByLevelOfTheWholeJournalEqualTheRunningTotals) {
    // The running totals hold every line of the file, the carried-over ones too.
    SommePeriodo s;
    ASSERT_EQ(somme_periodo(ctx, {"20240101", "20251231", {}}, s, 1), core::STATO_OK);
    std::map<std::string, Somme> voci;
    ASSERT_EQ(somme_per_livello(ctx, s, voci, 1), core::STATO_OK);
    int con_righe = 0;
    for (const core::RecPianoConti& v : ctx.hnd_pc.scorri()) {
        const std::string& codice = ctx.hnd_pc.chiave_record();
        const Somme somme = voci.count(codice) ? voci[codice] : Somme{};
        EXPECT_EQ(somme.dare, Valuta::da_double(v.progressivo_dare)) << codice;
        EXPECT_EQ(somme.avere, Valuta::da_double(v.progressivo_avere)) << codice;
        con_righe += somme.righe > 0;
    }
    EXPECT_EQ(con_righe, static_cast<int>(voci.size()));
    EXPECT_GE(voci.size(), 9u);  // five accounts posted, three conti, two or three mastri
    EXPECT_EQ(voci[banche].righe, 1 + s.conti[banca].righe + s.conti[cassa].righe);
}

TEST_F(JournalSums, LinesOfAnAccountAndOfTheJournalComeInTheirIndexOrder) {
    const std::string periodo = "data_registrazione BETWEEN '20250201' AND '20251231'";
    std::vector<std::string> letti;
    auto raccogli = [&](const core::RecMovContabile& r, const std::string& chiave) {
        EXPECT_TRUE(r.descrizione.empty());  // not asked for: not read
        letti.push_back(chiave + "|" + r.data_registrazione + "|" + r.tipo_documento + "|" + r.numero_documento);
    };
    ASSERT_EQ(righe_conto(ctx, banca, {"20250201", "20251231", {}}, 1, raccogli, &core::RecMovContabile::numero_documento),
              core::STATO_OK);
    EXPECT_EQ(letti, righe_sql(percorso_anno(), "SELECT chiave, data_registrazione, tipo_documento, numero_documento "
                                                "FROM mc WHERE codice_conto = '" + banca + "' AND " + periodo +
                                                " ORDER BY chiave_conto_data, chiave"));
    EXPECT_EQ(letti.size(), 4u);

    letti.clear();
    ASSERT_EQ(righe_conto(ctx, banca, {"20250201", "20251231", {CAUSALE_MOVIMENTO_GENERICO}}, 1, raccogli,
                          &core::RecMovContabile::numero_documento),
              core::STATO_OK);
    EXPECT_EQ(letti.size(), 2u);

    letti.clear();
    ASSERT_EQ(righe_giornale(ctx, {"20250201", "20251231", {}}, 1, raccogli, &core::RecMovContabile::numero_documento),
              core::STATO_OK);
    EXPECT_EQ(letti, righe_sql(percorso_anno(), "SELECT chiave, data_registrazione, tipo_documento, numero_documento "
                                                "FROM mc WHERE " + periodo + " ORDER BY chiave_giornale, chiave"));
}

// A journal long enough to be read in several batches, then a page in the middle of its table and one of its date
// index overwritten: a read from the start gets the lines before the page, then fails.
struct DamagedJournal : ::testing::Test, test::GiornaleProva {
    core::ControlloStampa vsp{ctx};

    DamagedJournal() {
        core::UnitaDiLavoro unita(ctx.hnd_pr);
        for (int i = 0; i < 200; ++i) {
            char data[9];
            std::snprintf(data, sizeof data, "2025%02d%02d", 1 + i / 20, 1 + i % 20);
            posta(data, {{fitti, "10", "0", "Affitto del mese con una descrizione lunga"}, {banca, "0", "10"}});
        }
        EXPECT_EQ(unita.conferma(), core::STATO_OK);
        guasta_pagina("mc");
        guasta_pagina("mc__ix_data_registrazione");
        amb.messaggi.azzera();
        vsp.anteprima(true);
    }

    void guasta_pagina(const std::string& albero) {
        auto pagine = righe_sql(percorso_anno(), "SELECT pageno FROM dbstat WHERE name = '" + albero +
                                                     "' AND pagetype = 'leaf' ORDER BY path");
        ASSERT_GT(pagine.size(), 2u) << albero;
        const long pagina = std::stol(pagine[pagine.size() * 2 / 3]);
        const long dimensione = std::stol(righe_sql(percorso_anno(), "PRAGMA page_size").at(0));
        std::FILE* f = std::fopen(percorso_anno().c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        const unsigned char zeri[16] = {};
        std::fseek(f, (pagina - 1) * dimensione, SEEK_SET);
        std::fwrite(zeri, 1, sizeof zeri, f);
        // A new change counter: the store's connection must not keep serving the page from its cache.
        unsigned char contatore[4];
        std::fseek(f, 24, SEEK_SET);
        ASSERT_EQ(std::fread(contatore, 1, 4, f), 4u);
        ++contatore[3];
        std::fseek(f, 24, SEEK_SET);
        std::fwrite(contatore, 1, 4, f);
        std::fclose(f);
    }
    // The store failure's boxes ("ERRORE DISCO", then its detail) and nothing else.
    void errore_archivio_solo() {
        ASSERT_FALSE(amb.messaggi.chiamate.empty());
        EXPECT_LE(amb.messaggi.chiamate.size(), 2u) << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.chiamate.back().titolo, "Errore durante operazione sugli archivi") << amb.messaggi.tutto();
        EXPECT_NE(amb.messaggi.tutto().find("Archivio: "), std::string::npos);
        amb.messaggi.azzera();
    }
};

TEST_F(DamagedJournal, EveryPassReportsTheFailedReadAndPrintsOrShowsNothing) {
    int lette = 0;
    const int s = righe_periodo(ctx, {"20250101", "20251231", {}}, 1,
                                [&](const core::RecMovContabile&, const std::string&) { ++lette; });
    EXPECT_NE(s, core::STATO_OK);
    EXPECT_GT(lette, 8);  // the failure came part-way, after whole batches
    EXPECT_LT(lette, 400);
    errore_archivio_solo();

    SommePeriodo somme;
    EXPECT_NE(somme_periodo(ctx, {"20250101", "20251231", {}}, somme, 1), core::STATO_OK);
    EXPECT_TRUE(somme.conti.empty());
    errore_archivio_solo();
    // A period is read along the date index: the month whose entries lie on its page fails the same way.
    int fallite = 0;
    for (int mese = 1; mese <= 10; ++mese) {
        char dalla[9], alla[9];
        std::snprintf(dalla, sizeof dalla, "2025%02d01", mese);
        std::snprintf(alla, sizeof alla, "2025%02d20", mese);
        if (somme_periodo(ctx, {dalla, alla, {}}, somme, 1) == core::STATO_OK) {
            EXPECT_EQ(somme.totale.righe, 40) << dalla;
            EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
            continue;
        }
        ++fallite;
        EXPECT_TRUE(somme.conti.empty()) << dalla;
        errore_archivio_solo();
    }
    EXPECT_GE(fallite, 1);
    EXPECT_LT(fallite, 10);  // the other months never touch the page

    EXPECT_EQ(verifica_prima_nota(ctx), -1);  // no "Operazione effettuata"
    errore_archivio_solo();

    auto nulla_stampato = [&] { return vsp.documento().operazioni.empty() && !vsp.in_corso(); };
    EXPECT_FALSE(stampa_prima_nota(ctx, vsp, "20250101", "20251231", FILTRO_TUTTE_LE_CAUSALI, "01/04/2025"));
    EXPECT_TRUE(nulla_stampato());
    errore_archivio_solo();
    vsp.anteprima(true);
    EXPECT_FALSE(stampa_prima_nota(ctx, vsp, "20250601", "20251231", FILTRO_TUTTE_LE_CAUSALI, "01/04/2025"));
    EXPECT_TRUE(nulla_stampato());
    errore_archivio_solo();
    vsp.anteprima(true);
    EXPECT_FALSE(stampa_controllo(ctx, vsp, 1, "01/04/2025"));
    EXPECT_TRUE(nulla_stampato());
    errore_archivio_solo();

    // A definitive book stores no counters for a journal it did not read whole.
    vsp.anteprima(true);
    OpzioniGiornale o;
    o.dalla = "20250101";
    o.alla = "20251231";
    o.numera_pagine = true;
    o.definitiva = true;
    EXPECT_FALSE(stampa_giornale(ctx, vsp, o).stampato);
    EXPECT_TRUE(nulla_stampato());
    errore_archivio_solo();
    EXPECT_EQ(contatore(CHIAVE_CONTATORE_GIORNALE), 0);
}

}  // namespace
