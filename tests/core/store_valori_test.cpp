// Stored values that cannot be decoded read as empty or zero, are reported, and never end the program.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "core/errori.h"
#include "core/store/store.h"
#include "support/archivi_prova.h"
#include "support/ambiente.h"

namespace {

using namespace core;

// The fields stand in the same order as the column names passed to crea in SetUp, and guasta
// addresses them by those names. Keep the struct, the format string and the name list in step when
// adding a field.
struct RecV {
    BRIXO_CAMPI(
        (std::string, nome),
        (std::string, partita),
        (double, importo),
        (std::array<std::string, 2>, note),
        (std::array<double, 2>, cifre),
        (int32_t, numero),
        (std::array<int16_t, 2>, colori),
        (int16_t, piccolo))
};

// Each test starts from one sound record under key "1". guasta then spoils a single column of it,
// so whatever differs on reading comes from that column alone.
class StoredValuesTest : public ::testing::Test {
protected:
    test::Ambiente amb;
    // guasta repeats these parts by hand as database 2025AB.sqlite and table va, and the expected
    // messages join them as 2025ABva. Changing one means changing all three.
    NomeArchivio nome = NomeArchivio::di_anno("2025", "AB", "va");
    RecV buono;
    std::vector<std::pair<std::string, std::string>> segnalati;  // file, field

    void SetUp() override {
        amb.scegli("AB", "2025");
        ASSERT_EQ(amb.store.crea(nome, 8, "x10$,$,#,A2$,A2#,&,A2%,%",
                                 {"nome", "partita", "importo", "note", "cifre", "numero", "colori", "piccolo"}),
                  STATO_OK);
        buono.nome = "Rossi";
        buono.partita = "P1";
        buono.importo = 12.5;
        buono.note = {"x", "y"};
        buono.cifre = {1, 2};
        buono.numero = 9;
        buono.colori = {3, -4};
        buono.piccolo = 5;
        File<RecV> h;
        ASSERT_EQ(h.apri(amb.store, nome), STATO_OK);
        // A bare scrivi outside a unit of work is refused with STATO_FUORI_UNITA, as a later test
        // checks, so the setup goes through this helper.
        ASSERT_EQ(test::scrivi_da_solo(h, "1", buono, SCRIVI), STATO_OK);
    }
    // Writes a value behind the store's back, as a damaged file or another program would.
    void guasta(const std::string& colonna, const std::string& valore) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((amb.dir.path() / "2025AB.sqlite").c_str(), &db), SQLITE_OK);
        // valore is pasted in as raw SQL, so the caller chooses the storage type by how it writes
        // the literal: 'abc' is text, 42 a number, X'4142' a blob.
        std::string sql = "UPDATE va SET \"" + colonna + "\" = " + valore + " WHERE chiave = '1'";
        // EXPECT rather than ASSERT, since a failed ASSERT would return before the connection is
        // closed.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    std::string log() {
        std::ifstream f(percorso_log(amb.ctx), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

TEST_F(StoredValuesTest, AValueThatCannotBeDecodedReadsEmptyAndIsReported) {
    amb.store.imposta_segnalazione_valori([&](const NomeArchivio& file, const std::string& campo) {
        segnalati.emplace_back(file.testo(), campo);
    });
    struct Caso {
        const char* cosa;
        const char* colonna;
        const char* valore;
    };
    // Each value is an SQL literal, quotes included. X'5B5D' holds the bytes of "[]", which would
    // be a well-formed array as text, so that case turns on the storage type alone. 40000 is past
    // the 16-bit maximum of 32767, and -32769.0 is just one below the minimum.
    const Caso casi[] = {
        {"bad escape", "note", R"('["a","\u00zz"]')"},
        {"unterminated string", "note", R"('["abc')"},
        {"not an array", "note", "'abc'"},
        {"lone surrogate", "note", R"('["\udc00"]')"},
        {"text after the array", "note", R"('["a"] x')"},
        {"a text in a REAL column", "importo", "'dodici'"},
        {"a text in an INTEGER column", "numero", "'nove'"},
        {"a number in an array column", "cifre", "42"},
        {"texts where numbers go", "cifre", R"('["1","2"]')"},
        {"a blob", "nome", "X'414243'"},
        {"a blob in an array column", "note", "X'5B5D'"},
        // Numbers a field cannot hold: converting them would be undefined or wrap.
        {"a real past a 16-bit array", "colori", R"('[1e10,2]')"},
        {"a whole number past a 16-bit array", "colori", R"('[1,40000]')"},
        {"NaN in a 16-bit array", "colori", R"('[nan,2]')"},
        {"a real past an INTEGER column", "numero", "1e10"},
        {"a whole number past a 16-bit column", "piccolo", "40000"},
        {"a real past a 16-bit column", "piccolo", "-32769.0"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cosa);
        guasta(c.colonna, c.valore);
        // Reports pile up across cases in this shared list; without clearing it the count of one
        // below would fail from the second case on.
        segnalati.clear();
        File<RecV> h;
        ASSERT_EQ(h.apri(amb.store, nome), STATO_OK);
        RecV r;
        // The read still succeeds with STATO_OK: a spoiled column costs its own value, not the
        // record.
        ASSERT_NO_THROW(EXPECT_EQ(h.leggi_uguale("1", r), STATO_OK));
        // Only the spoiled column is expected to change. An array is emptied whole even when some
        // elements are good: '[1,40000]' must read as {0, 0}, not {1, 0}.
        RecV atteso = buono;
        std::string col = c.colonna;
        if (col == "nome") atteso.nome.clear();
        if (col == "importo") atteso.importo = 0;
        if (col == "note") atteso.note = {};
        if (col == "cifre") atteso.cifre = {};
        if (col == "numero") atteso.numero = 0;
        if (col == "colori") atteso.colori = {};
        if (col == "piccolo") atteso.piccolo = 0;
        EXPECT_EQ(r.nome, atteso.nome);
        EXPECT_EQ(r.partita, atteso.partita);
        EXPECT_EQ(r.importo, atteso.importo);
        EXPECT_EQ(r.note, atteso.note);
        EXPECT_EQ(r.cifre, atteso.cifre);
        EXPECT_EQ(r.numero, atteso.numero);
        EXPECT_EQ(r.colori, atteso.colori);
        EXPECT_EQ(r.piccolo, atteso.piccolo);
        // One report for each spoiled field, not for each bad element: '["1","2"]' has two wrong
        // elements and still counts once.
        ASSERT_EQ(segnalati.size(), 1u);
        EXPECT_EQ(segnalati[0].first, "2025ABva");
        EXPECT_EQ(segnalati[0].second, c.colonna);
        // Mended for the next case.
        ASSERT_EQ(test::scrivi_da_solo(h, "1", buono, SCRIVI), STATO_OK);
    }

    // Escapes decode to the UTF-8 of their code point, surrogate pairs included.
    segnalati.clear();
    // Blanks around the brackets and the comma are accepted. The pair d83d, de00 joins as 0x10000
    // + (0x3D << 10) + 0x200 = 0x1F600, which takes four bytes in UTF-8.
    guasta("note", R"('[ "\u00e8\t\"" , "\ud83d\ude00\/" ]')");
    File<RecV> h;
    ASSERT_EQ(h.apri(amb.store, nome), STATO_OK);
    RecV r;
    ASSERT_EQ(h.leggi_uguale("1", r), STATO_OK);
    EXPECT_EQ(r.note[0], "\xC3\xA8\t\"");
    EXPECT_EQ(r.note[1], "\xF0\x9F\x98\x80/");
    EXPECT_TRUE(segnalati.empty());

    // The ends of a 16-bit field read as they are.
    guasta("colori", R"('[32767,-32768]')");
    // A real with a whole value is accepted in a 16-bit column down to this limit; -32769.0, one
    // lower, was rejected above.
    guasta("piccolo", "-32768.0");
    // h was opened before these changes and r still holds the previous read, so this also shows
    // that the new values are fetched and overwrite the old ones.
    ASSERT_EQ(h.leggi_uguale("1", r), STATO_OK);
    EXPECT_EQ(r.colori, (std::array<int16_t, 2>{32767, -32768}));
    EXPECT_EQ(r.piccolo, -32768);
    EXPECT_TRUE(segnalati.empty());
}

TEST_F(StoredValuesTest, AWriteOutsideAUnitOfWorkIsReportedAsAFaultOfTheProgram) {
    installa_segnalazioni(amb.ctx);
    File<RecV> h;
    ASSERT_EQ(h.apri(amb.store, nome), STATO_OK);
    RecV altro = buono;
    altro.nome = "Bianchi";
    // Both calls are refused before touching the data, and each raises its own message, hence two
    // messages and two beeps below.
    EXPECT_EQ(h.scrivi("1", altro, SCRIVI), STATO_FUORI_UNITA);
    EXPECT_EQ(h.cancella("1"), STATO_FUORI_UNITA);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 2u);
    const std::string coda = " fuori da un'unità di lavoro, archivio 2025ABva. Nulla è stato scritto.";
    const std::string scrittura = "Errore di programma: registrazione dati" + coda;
    const std::string cancellazione = "Errore di programma: cancellazione dati" + coda;
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, scrittura);
    EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Errore di programma");
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, MSG_CRITICO);
    EXPECT_EQ(amb.messaggi.chiamate[1].prompt, cancellazione);
    EXPECT_EQ(amb.messaggi.beeps, 2);
    EXPECT_NE(log().find(scrittura), std::string::npos);
    EXPECT_NE(log().find(cancellazione), std::string::npos);
    RecV r;
    // Reading needs no unit of work. Finding "Rossi" proves both refusals at once: "Bianchi" was
    // not written and the record was not deleted.
    ASSERT_EQ(h.leggi_uguale("1", r), STATO_OK);
    EXPECT_EQ(r.nome, "Rossi");
}

TEST_F(StoredValuesTest, TheReportIsLoggedAtOnceAndShownWhenNoWriteIsOpen) {
    installa_segnalazioni(amb.ctx);
    guasta("importo", "'dodici'");
    const std::string testo = "Valore non leggibile nell'archivio 2025ABva, campo importo";
    File<RecV> h;
    ASSERT_EQ(h.apri(amb.store, nome), STATO_OK);
    RecV r;
    ASSERT_EQ(h.leggi_uguale("1", r), STATO_OK);
    // With no unit of work open, the message is already there when the read returns.
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, testo);
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_NE(log().find(testo), std::string::npos);

    // Drops the message from the first read so that the counts below cover only the unit of work;
    // the log keeps its line.
    amb.messaggi.azzera();
    {
        UnitaDiLavoro u(h);
        ASSERT_EQ(h.leggi_uguale("1", r), STATO_OK);
        ASSERT_EQ(h.leggi_uguale("1", r), STATO_OK);
        EXPECT_TRUE(amb.messaggi.chiamate.empty());  // other PCs may be waiting on this transaction
        ASSERT_EQ(u.conferma(), STATO_OK);
    }
    // The two messages held back during the unit appear once it has ended, one for each read and
    // not merged.
    ASSERT_EQ(amb.messaggi.chiamate.size(), 2u);
    EXPECT_EQ(amb.messaggi.chiamate[1].prompt, testo);
    std::string l = log();
    std::size_t volte = 0;
    for (auto p = l.find(testo); p != std::string::npos; p = l.find(testo, p + 1)) ++volte;
    // One line from the read before the unit plus two from the reads inside it.
    EXPECT_EQ(volte, 3u);
}

}  // namespace
