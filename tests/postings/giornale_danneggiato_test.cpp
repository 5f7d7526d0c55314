// A journal with a damaged page: a posting stops at once with the store error, writes nothing and leaves the
// database free for the other PCs, instead of walking every posting number under the write lock.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "journal/movimento_generico.h"
#include "vendite_prova.h"

namespace {

using namespace core;

// The root page of a table or index of the database file overwritten with garbage; the file's change counter is
// raised so that a connection holding the page in its cache reads it again.
void danneggia(const std::string& percorso, const std::string& oggetto) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(percorso.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &q, nullptr), SQLITE_OK);
    sqlite3_bind_text(q, 1, oggetto.c_str(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW) << oggetto;
    const long pagina = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &q, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    const long dimensione = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    sqlite3_close(db);

    std::fstream f(percorso, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp((pagina - 1) * dimensione);
    const std::string rumore(static_cast<std::size_t>(dimensione), '\x5A');
    f.write(rumore.data(), dimensione);
    unsigned char contatore[4];
    f.seekg(24);
    f.read(reinterpret_cast<char*>(contatore), 4);
    contatore[3] = static_cast<unsigned char>(contatore[3] + 1);
    f.seekp(24);
    f.write(reinterpret_cast<const char*>(contatore), 4);
    ASSERT_TRUE(f.good());
}

// Whether another connection can take the write lock of the database at once.
bool libero(const std::string& percorso) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(percorso.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

TEST(DamagedJournal, SalesInvoiceAndGenericPostingStopAtOnceWithTheStoreError) {
    // The journal's table itself, or the index of its posting numbers.
    for (const char* oggetto : {"mc", "mc__ix_numero_registrazione"}) {
        SCOPED_TRACE(oggetto);
        test::VenditeProva v;
        auto f = v.esempio();
        ASSERT_EQ(postings::registra_fattura(v.ctx, f).esito, postings::EsitoVendita::Registrata)
            << v.amb.messaggi.tutto();
        const std::string anno = v.amb.dir.dir() + "2024AB.sqlite";
        danneggia(anno, oggetto);
        auto fuori_giornale = [&] {
            std::string s;
            for (const char* c : {"tt", "pc", "pr", "iv", "sd"})
                s += test::contenuto(v.amb.store, NomeArchivio::di_anno("2024", "AB", c));
            for (const char* c : {"is", "nx"}) s += test::contenuto(v.amb.store, NomeArchivio::di_azienda("AB", c));
            return s;
        };
        const std::string prima = fuori_giornale();
        const int32_t contatore_mc = v.contatore("mc");

        v.amb.messaggi.azzera();
        auto seconda = v.esempio();
        seconda.numero = "43";
        auto fattura = postings::registra_fattura(v.ctx, seconda);
        EXPECT_EQ(fattura.esito, postings::EsitoVendita::Fallita);
        EXPECT_NE(v.amb.messaggi.tutto().find("Errore:  14"), std::string::npos) << v.amb.messaggi.tutto();
        EXPECT_NE(v.amb.messaggi.tutto().find("Archivio: mov. contabili"), std::string::npos);
        EXPECT_TRUE(libero(anno));

        v.amb.messaggi.azzera();
        journal::MovimentoGenerico g;
        g.data_registrazione = "21/03/2024";
        g.descrizione = "Giroconto";
        g.righe[0] = {"Ricavi vendite", "", test::euro("10"), {}};
        g.righe[1] = {"Bianchi Srl", "", {}, test::euro("10")};
        auto generico = journal::registra_movimento_generico(v.ctx, g);
        EXPECT_EQ(generico.esito, journal::EsitoRegistrazione::Fallita) << v.amb.messaggi.tutto();
        EXPECT_EQ(generico.numero, "");
        EXPECT_NE(v.amb.messaggi.tutto().find("Errore:  14"), std::string::npos) << v.amb.messaggi.tutto();
        EXPECT_TRUE(libero(anno));

        EXPECT_EQ(fuori_giornale(), prima);
        EXPECT_EQ(v.contatore("mc"), contatore_mc);
    }
}

}  // namespace
