#include "core/store/store.h"
#include "core/store/catalogo.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "support/archivi_prova.h"
#include "support/processi.h"
#include "support/sql.h"
#include "support/temp_dir.h"

namespace {

using namespace core;
using test::aggiorna_da_solo;
using test::cancella_da_solo;
using test::scrivi_da_solo;
namespace fs = std::filesystem;

enum class IndiceProva : int { Primaria = 0, Nome = 1, Partita = 2 };

struct RecProva {
    using Indice = IndiceProva;
    BRIXO_CAMPI(
        (std::string, nome),
        (std::string, partita),  // customer code & due date, as the due-date files index it
        (double, importo),
        (std::array<std::string, 3>, note))
};

// The tables of cases name an index by its number.
IndiceProva indice(int n) { return static_cast<IndiceProva>(n); }

struct Diverso {
    BRIXO_CAMPI((std::string, a))
};

constexpr const char* TRACCIATO = "x10$,x13$,#,A3$";
const std::vector<std::string> NOMI{"nome", "partita", "importo", "note"};

class StoreTest : public ::testing::Test {
  protected:
    test::TempDir dir;
    RecordStore store{dir.dir()};
    NomeArchivio nome = NomeArchivio::di_anno("2025", "AB", "sd");

    void SetUp() override { ASSERT_EQ(store.crea(nome, 8, TRACCIATO, NOMI), STATO_OK); }
    // The year's file and `azienda_nx` of the company's database beside it, both opened.
    NomeArchivio azienda_nx = NomeArchivio::di_azienda("AB", "nx");
    void apri_anno_e_azienda(File<RecProva>& anno, File<RecProva>& az) {
        ASSERT_EQ(store.crea(azienda_nx, 10, TRACCIATO, NOMI), STATO_OK);
        ASSERT_EQ(anno.apri(store, nome), STATO_OK);
        ASSERT_EQ(az.apri(store, azienda_nx), STATO_OK);
    }
    void carica(File<RecProva>& h) {
        struct R {
            const char* k;
            const char* nome;
            const char* partita;
        };
        const R righe[] = {
            {"001", "rossi", "0005120250131"},
            {"002", "Rossi", "0005120250228"},
            {"003", "", "0005220250131"},
            {"004", "BIANCHI", "0005020250101"},
            {"005", "verdi  ", ""},
            {"006", "Àlfa", "0005220250101"},
        };
        for (const auto& r : righe) {
            RecProva rec;
            rec.nome = r.nome;
            rec.partita = r.partita;
            ASSERT_EQ(scrivi_da_solo(h, r.k, rec, INSERISCI), STATO_OK);
        }
    }
};

TEST_F(StoreTest, CursorFollowsIndexOrderThroughHitsMissesAndDeletes) {
    File<RecProva> h;
    ASSERT_EQ(h.apri(store, nome), STATO_OK);
    carica(h);
    // op: U find-equal, S next, P previous, B BOF, D delete the given key
    struct Passo {
        char op;
        int indice;
        const char* chiave;
        int stato;
        const char* atteso;  // primary key of the record read
    };
    const Passo passi[] = {
        {'U', 1, "rossi", 0, "001"},  // equal folds come in primary-key order
        {'S', 1, "", 0, "002"},      {'S', 1, "", 0, "005"},
        {'S', 1, "", 0, "006"},                               // accented capital sorts after plain letters
        {'S', 1, "", 1, ""},         {'P', 1, "", 0, "005"},  // "no more" keeps the place
        {'U', 1, "carlo", 1, ""},    {'S', 1, "", 0, "001"},  // a miss stands where the key would be
        {'U', 1, "carlo", 1, ""},    {'P', 1, "", 0, "004"},
        {'B', 1, "", 0, ""},         {'S', 1, "", 0, "004"},  // empty name (003) is not in the index
        {'B', 1, "", 0, ""},         {'P', 1, "", 1, ""},
        {'U', 1, "VERDI", 0, "005"},  // trailing blanks do not count
        {'U', 0, "003", 0, "003"},   {'S', 0, "", 0, "004"},
        {'P', 0, "", 0, "003"},      {'U', 0, "0035", 1, ""},
        {'S', 0, "", 0, "004"},      {'U', 0, "0035", 1, ""},
        {'P', 0, "", 0, "003"},      {'U', 0, "002", 0, "002"},
        {'D', 0, "002", 0, ""},      {'S', 0, "", 0, "003"},  // next after delete
        {'U', 1, "ROSSI", 0, "001"}, {'D', 0, "001", 0, ""},
        {'S', 1, "", 0, "005"},      {'U', 2, "00052", 1, ""},
        {'S', 2, "", 0, "006"},      {'S', 2, "", 0, "003"},  // partial key
        {'S', 2, "", 1, ""},         {'U', 0, "001", 1, ""},
        {'P', 0, "", 1, ""},
    };
    int n = 0;
    for (const auto& p : passi) {
        SCOPED_TRACE("step " + std::to_string(n++) + " op " + p.op + " key " + p.chiave);
        RecProva rec;
        int s = 0;
        switch (p.op) {
            case 'U':
                s = h.leggi_uguale(p.chiave, rec, indice(p.indice));
                break;
            case 'S':
                s = h.successivo(rec, indice(p.indice));
                break;
            case 'P':
                s = h.precedente(rec, indice(p.indice));
                break;
            case 'B':
                s = h.inizio(indice(p.indice));
                break;
            case 'D':
                s = cancella_da_solo(h, p.chiave);
                break;
        }
        EXPECT_EQ(s, p.stato);
        if (s == STATO_OK && (p.op == 'U' || p.op == 'S' || p.op == 'P')) {
            EXPECT_EQ(h.chiave_record(), p.atteso);
        }
    }
}

TEST_F(StoreTest, LongScanSeesWritesMadeMeanwhile) {
    File<RecProva> h, altro;
    ASSERT_EQ(h.apri(store, nome), STATO_OK);
    ASSERT_EQ(altro.apri(store, nome), STATO_OK);
    RecProva rec;
    for (int i = 0; i < 300; ++i) {
        char k[16];
        std::snprintf(k, sizeof k, "%08d", i * 2);
        rec.nome = "n" + std::to_string(i);
        ASSERT_EQ(scrivi_da_solo(h, k, rec, SCRIVI), STATO_OK);
    }
    h.inizio();
    int letti = 0;
    while (h.successivo(rec) == STATO_OK) {
        ++letti;
        if (letti == 20) {
            // Written through another handle while this one scans: the read-ahead must not hide it.
            RecProva nuovo;
            nuovo.nome = "nuovo";
            ASSERT_EQ(scrivi_da_solo(altro, "00000101", nuovo, SCRIVI), STATO_OK);
            ASSERT_EQ(cancella_da_solo(altro, "00000200"), STATO_OK);
        }
    }
    EXPECT_EQ(letti, 300);  // one added ahead, one removed ahead
}

TEST_F(StoreTest, AScanKeepsItsRowsAcrossWritesElsewhereButNotAcrossAnUndoneWrite) {
    File<RecProva> h, az;
    apri_anno_e_azienda(h, az);
    if (HasFatalFailure()) return;
    RecProva rec;
    for (int i = 1; i <= 40; ++i) {
        char k[16];
        std::snprintf(k, sizeof k, "%08d", i * 2);
        rec.nome = "n" + std::to_string(i);
        ASSERT_EQ(scrivi_da_solo(h, k, rec, SCRIVI), STATO_OK);
    }
    UnitaDiLavoro u(h);
    ASSERT_EQ(u.stato(), STATO_OK);
    std::string letti;
    {
        UnitaDiLavoro interna(h);
        rec.nome = "annullato";
        ASSERT_EQ(h.scrivi("00000003", rec, SCRIVI), STATO_OK);
        h.inizio();
        ASSERT_EQ(h.successivo(rec), STATO_OK);  // the rows read ahead hold the record written above
        letti += h.chiave_record() + " ";
    }  // and the inner unit takes it back
    int n = 1;
    while (h.successivo(rec) == STATO_OK) {
        letti += h.chiave_record() + " ";
        // Every record written to the company's database on the way: the year's scan goes on unchanged.
        rec.nome = "scritto";
        ASSERT_EQ(az.scrivi("k" + std::to_string(n++), rec, SCRIVI), STATO_OK);
    }
    EXPECT_EQ(letti.find("00000003"), std::string::npos) << letti;
    EXPECT_EQ(n, 40);
    ASSERT_EQ(u.conferma(), STATO_OK);
}

// A handle reads its first rows before a unit begins, another PC commits a change to a row ahead, then the
// handle reads on inside the unit: the row comes with the other PC's change, and writing it back keeps it. The
// same when the unit locks only the company's database beside the year being read.
TEST_F(StoreTest, RowsReadAheadBeforeAUnitAreReadAgainInsideIt) {
    File<RecProva> h, az;
    apri_anno_e_azienda(h, az);
    if (HasFatalFailure()) return;
    RecordStore altro_pc(dir.dir());
    File<RecProva> altro;
    ASSERT_EQ(altro.apri(altro_pc, nome), STATO_OK);
    for (bool solo_azienda : {false, true}) {
        SCOPED_TRACE(solo_azienda ? "unit on the company's database" : "unit on the year");
        RecProva rec;
        for (int i = 1; i <= 5; ++i) {
            rec.nome = "n" + std::to_string(i);
            rec.importo = 0;
            ASSERT_EQ(scrivi_da_solo(h, "0000000" + std::to_string(i), rec, SCRIVI), STATO_OK);
        }
        h.inizio();
        ASSERT_EQ(h.successivo(rec), STATO_OK);  // the five rows are read ahead
        rec.nome = "altro PC";
        ASSERT_EQ(scrivi_da_solo(altro, "00000003", rec, SCRIVI), STATO_OK);
        {
            UnitaDiLavoro u = solo_azienda ? UnitaDiLavoro(az, Estensione::SoloDatabase) : UnitaDiLavoro(h);
            ASSERT_EQ(u.stato(), STATO_OK);
            ASSERT_EQ(h.successivo(rec), STATO_OK);
            ASSERT_EQ(h.successivo(rec), STATO_OK);
            ASSERT_EQ(h.chiave_record(), "00000003");
            EXPECT_EQ(rec.nome, "altro PC");
            if (!solo_azienda) {
                rec.importo = 5;
                ASSERT_EQ(h.scrivi("00000003", rec, AGGIORNA), STATO_OK);
            }
            ASSERT_EQ(u.conferma(), STATO_OK);
        }
        ASSERT_EQ(altro.leggi_uguale("00000003", rec), STATO_OK);
        EXPECT_EQ(rec.nome, "altro PC");
        EXPECT_EQ(rec.importo, solo_azienda ? 0 : 5);
    }
}

TEST_F(StoreTest, AScanIsARangeThatTellsWhyItStopped) {
    File<RecProva> h;
    ASSERT_EQ(h.apri(store, nome), STATO_OK);
    carica(h);
    auto chiavi = [&](Scorrimento<RecProva>& scorrimento) {
        std::string out;
        for (const RecProva& r : scorrimento) out += h.chiave_record() + ":" + r.nome + " ";
        return out;
    };
    auto per_nome = h.scorri(IndiceProva::Nome);
    EXPECT_EQ(chiavi(per_nome), "004:BIANCHI 001:rossi 002:Rossi 005:verdi   006:Àlfa ");  // 003 has no name
    EXPECT_EQ(per_nome.stato(), STATO_OK);
    auto da_trovato = h.scorri_da("ROSSI", IndiceProva::Nome);
    EXPECT_EQ(chiavi(da_trovato), "001:rossi 002:Rossi 005:verdi   006:Àlfa ");
    auto da_varco = h.scorri_da("s", IndiceProva::Nome);  // a value not there starts at the next above it
    EXPECT_EQ(chiavi(da_varco), "005:verdi   006:Àlfa ");
    auto per_chiave = h.scorri();
    EXPECT_EQ(chiavi(per_chiave), "001:rossi 002:Rossi 003: 004:BIANCHI 005:verdi   006:Àlfa ");

    h.chiudi();
    auto chiuso = h.scorri();
    EXPECT_EQ(chiavi(chiuso), "");
    EXPECT_EQ(chiuso.stato(), STATO_FILE_NON_APERTO);  // stopped on an error, not at the end
}

// A data file of a test's own is one declaration.
constexpr Archivio<RecProva> PROVA{"prova", Ambito::Globale, 0, "prova", TRACCIATO, 8};

TEST_F(StoreTest, ADeclaredFileIsMadeFromItsDeclaration) {
    NomeArchivio n = NomeArchivio::globale(PROVA.codice);
    ASSERT_EQ(crea_archivio(store, PROVA, n), STATO_OK);
    EXPECT_EQ(crea_archivio(store, PROVA, NomeArchivio::di_azienda("AB", "prova")), STATO_NOME_NON_VALIDO);
    File<RecProva> h;
    ASSERT_EQ(h.apri(store, n), STATO_OK);
    EXPECT_EQ(h.lunghezza_chiave(), 8);
    RecProva r;
    r.partita = "0005120250131";
    ASSERT_EQ(scrivi_da_solo(h, "1", r, SCRIVI), STATO_OK);
    EXPECT_EQ(h.leggi_uguale("0005120250131", r, IndiceProva::Partita), STATO_OK);
}

TEST_F(StoreTest, AScanThatRewritesWhatItReadsMeetsEachRecordInItsPlace) {
    // The scan stands on key 2 (name "d") when the same handle writes; what follows is key:name:amount.
    struct Caso {
        const char* cosa;
        int indice;
        char op;  // A update, C update of name and amount alone, I insert, D delete
        const char* chiave;
        const char* nome;
        double importo;
        const char* seguito;
    };
    const Caso casi[] = {
        {"current rewritten in place", 1, 'A', "2", "d", 7, "3:f:0 4:h:0 5:j:0"},
        {"current moved ahead", 1, 'A', "2", "i", 7, "3:f:0 4:h:0 2:i:7 5:j:0"},
        {"record ahead moved behind", 1, 'A', "4", "a", 7, "3:f:0 5:j:0"},
        {"record ahead changed in place", 1, 'A', "4", "h", 7, "3:f:0 4:h:7 5:j:0"},
        {"inserted ahead", 1, 'I', "6", "e", 7, "6:e:7 3:f:0 4:h:0 5:j:0"},
        {"inserted behind", 1, 'I', "6", "a", 7, "3:f:0 4:h:0 5:j:0"},
        {"deleted ahead", 1, 'D', "3", "", 0, "4:h:0 5:j:0"},
        {"current deleted", 1, 'D', "2", "", 0, "3:f:0 4:h:0 5:j:0"},
        {"primary: current rewritten", 0, 'A', "2", "z", 7, "3:f:0 4:h:0 5:j:0"},
        {"primary: record ahead changed", 0, 'A', "4", "h", 7, "3:f:0 4:h:7 5:j:0"},
        {"primary: inserted ahead", 0, 'I', "3a", "x", 7, "3:f:0 3a:x:7 4:h:0 5:j:0"},
        {"primary: deleted ahead", 0, 'D', "4", "", 0, "3:f:0 5:j:0"},
        {"fields: current moved ahead", 1, 'C', "2", "i", 7, "3:f:0 4:h:0 2:i:7 5:j:0"},
        {"fields: record ahead moved behind", 1, 'C', "4", "a", 7, "3:f:0 5:j:0"},
        {"fields: record ahead changed in place", 1, 'C', "4", "h", 7, "3:f:0 4:h:7 5:j:0"},
        {"fields: record behind moved ahead", 1, 'C', "1", "g", 7, "3:f:0 1:g:7 4:h:0 5:j:0"},
        {"primary fields: record ahead changed", 0, 'C', "4", "y", 7, "3:f:0 4:y:7 5:j:0"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cosa);
        ASSERT_EQ(store.sostituisci(nome, 8, TRACCIATO, NOMI), STATO_OK);
        File<RecProva> h;
        ASSERT_EQ(h.apri(store, nome), STATO_OK);
        const char* nomi[] = {"b", "d", "f", "h", "j"};
        RecProva rec;
        for (int i = 0; i < 5; ++i) {
            rec.nome = nomi[i];
            ASSERT_EQ(scrivi_da_solo(h, std::to_string(i + 1), rec, SCRIVI), STATO_OK);
        }
        UnitaDiLavoro u(h);
        h.inizio(indice(c.indice));
        do {
            ASSERT_EQ(h.successivo(rec, indice(c.indice)), STATO_OK);
        } while (h.chiave_record() != "2");
        RecProva nuovo;
        nuovo.nome = c.nome;
        nuovo.importo = c.importo;
        int s = c.op == 'A' ? h.scrivi(c.chiave, nuovo, AGGIORNA)
                : c.op == 'C' ? h.aggiorna_campi(c.chiave, nuovo, &RecProva::nome, &RecProva::importo)
                : c.op == 'I' ? h.scrivi(c.chiave, nuovo, INSERISCI)
                              : h.cancella(c.chiave);
        ASSERT_EQ(s, STATO_OK);
        std::string seguito;
        while (h.successivo(rec, indice(c.indice)) == STATO_OK) {
            char importo[16];
            std::snprintf(importo, sizeof importo, "%g", rec.importo);
            seguito += (seguito.empty() ? "" : " ") + h.chiave_record() + ":" + rec.nome + ":" + importo;
        }
        EXPECT_EQ(seguito, c.seguito);
    }
}

TEST_F(StoreTest, ASelectionReadsOnlyItsFieldsAndRecords) {
    File<RecProva> h;
    ASSERT_EQ(h.apri(store, nome), STATO_OK);
    carica(h);
    RecProva r;
    for (auto [k, importo] : {std::pair{"001", 10.0}, {"002", -5.0}, {"004", 10.0}, {"006", 2.5}}) {
        ASSERT_EQ(h.leggi_uguale(k, r), STATO_OK);
        r.importo = importo;
        r.note = {"x", "y", "z"};
        ASSERT_EQ(scrivi_da_solo(h, k, r, AGGIORNA), STATO_OK);
    }
    // A record's name, partita and amount by key: 001 rossi 0005120250131 10, 002 Rossi 0005120250228 -5,
    // 003 "" 0005220250131 0, 004 BIANCHI 0005020250101 10, 005 "verdi  " "" 0, 006 Àlfa 0005220250101 2.5.
    struct Caso {
        const char* cosa;
        int indice;
        const char* da;  // nullptr: from the first record
        std::function<void(Selezione<RecProva>&)> scelta;
        const char* chiavi;
    };
    const Caso casi[] = {
        {"amount equal", 0, nullptr, [](auto& s) { s.dove(&RecProva::importo, Confronto::Uguale, 10); }, "001 004"},
        {"amount at most 0", 0, nullptr,
         [](auto& s) { s.dove(&RecProva::importo, Confronto::AlPiu, 0); }, "002 003 005"},
        {"text compares by bytes", 0, nullptr,
         [](auto& s) { s.dove(&RecProva::nome, Confronto::Maggiore, "Rossi"); }, "001 005 006"},
        {"empty text", 0, nullptr, [](auto& s) { s.dove(&RecProva::nome, Confronto::Uguale, ""); }, "003"},
        {"two conditions by an index", 1, nullptr,
         [](auto& s) {
             s.dove(&RecProva::importo, Confronto::Diverso, 0).dove(&RecProva::partita, Confronto::Minore, "00052");
         },
         "004 001 002"},
        {"from a value whose first record fails", 2, "0005120250131",
         [](auto& s) { s.dove(&RecProva::importo, Confronto::Minore, 10); }, "002 006 003"},
        {"from a value on the primary key", 0, "003",
         [](auto& s) { s.dove(&RecProva::importo, Confronto::Maggiore, 0); }, "004 006"},
        {"none", 0, nullptr, [](auto& s) { s.dove(&RecProva::importo, Confronto::Maggiore, 100); }, ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cosa);
        Selezione<RecProva> sel;
        sel.campi(&RecProva::importo);
        c.scelta(sel);
        std::string chiavi;
        auto voci = c.da ? h.scorri_da(c.da, indice(c.indice), sel) : h.scorri(indice(c.indice), sel);
        for (const RecProva& v : voci) {
            chiavi += (chiavi.empty() ? "" : " ") + h.chiave_record();
            // Only the amount and the scan's own index field are read.
            EXPECT_EQ(v.note[0], "");
            EXPECT_EQ(v.nome.empty(), c.indice != 1 || h.chiave_record() == "003");
            if (c.indice == 2) {
                EXPECT_FALSE(v.partita.empty());
            }
        }
        EXPECT_EQ(voci.stato(), STATO_OK);
        EXPECT_EQ(chiavi, c.chiavi);
    }
    // By the primary key a selection reads its fields alone; the conditions are not looked at.
    Selezione<RecProva> importo;
    importo.campi(&RecProva::importo).dove(&RecProva::importo, Confronto::Uguale, 99);
    r.nome = "resto";
    ASSERT_EQ(h.leggi_uguale("006", r, importo), STATO_OK);
    EXPECT_EQ(r.importo, 2.5);
    EXPECT_EQ(r.nome, "");
    EXPECT_EQ(r.note[0], "");
    EXPECT_EQ(h.chiave_record(), "006");
    EXPECT_EQ(h.leggi_uguale("007", r, importo), STATO_NON_TROVATO);
    // The position it leaves is the record's: the next read goes on from there, whole.
    ASSERT_EQ(h.leggi_uguale("004", r, importo), STATO_OK);
    ASSERT_EQ(h.successivo(r), STATO_OK);
    EXPECT_EQ(h.chiave_record(), "005");
    EXPECT_EQ(r.nome, "verdi  ");
    // A plain scan after a filtered one on the same handle reads every record whole.
    int n = 0;
    for (const RecProva& v : h.scorri()) n += v.note[0] == "x";
    EXPECT_EQ(n, 4);
}

TEST_F(StoreTest, AFilteredScanSeesItsOwnWritesAndUpdatesChangeOnlyTheirFields) {
    File<RecProva> h;
    ASSERT_EQ(h.apri(store, nome), STATO_OK);
    RecProva r;
    r.note = {"a", "b", "c"};
    for (int i = 1; i <= 40; ++i) {
        r.nome = "n" + std::to_string(100 + i);
        r.importo = i % 2;
        ASSERT_EQ(scrivi_da_solo(h, std::to_string(100 + i), r, INSERISCI), STATO_OK);
    }
    Selezione<RecProva> aperte;
    aperte.dove(&RecProva::importo, Confronto::Uguale, 1);
    // Settling each open record as it is met closes the one two places on and opens the one three places on. Read
    // through the name index with only the amount, the open records are read at once and sorted: each settlement
    // makes the scan read again from where it stands.
    Selezione<RecProva> importi_aperti = aperte;
    importi_aperti.campi(&RecProva::importo);
    std::string visti;
    UnitaDiLavoro u(h);
    for (const RecProva& v : h.scorri(IndiceProva::Nome, importi_aperti)) {
        int k = std::stoi(h.chiave_record());
        visti += h.chiave_record() + " ";
        RecProva cambio = v;
        cambio.importo = 0;
        cambio.note[0] = "ignored";
        ASSERT_EQ(h.aggiorna_campi(std::to_string(k), cambio, &RecProva::importo), STATO_OK);
        if (k + 2 <= 140) {
            ASSERT_EQ(h.aggiorna_campi(std::to_string(k + 2), cambio, &RecProva::importo), STATO_OK);
        }
        cambio.importo = 1;
        if (k + 3 <= 140) {
            ASSERT_EQ(h.aggiorna_campi(std::to_string(k + 3), cambio, &RecProva::importo), STATO_OK);
        }
    }
    EXPECT_EQ(visti, "101 104 105 108 109 112 113 116 117 120 121 124 125 128 129 132 133 136 137 140 ");
    // A field the filter does not look at, changed on an open record ahead: the scan meets it changed.
    for (int k : {104, 105, 108}) {
        RecProva aperta;
        aperta.importo = 1;
        ASSERT_EQ(h.aggiorna_campi(std::to_string(k), aperta, &RecProva::importo), STATO_OK);
    }
    std::string nomi;
    for (const RecProva& v : h.scorri(IndiceProva::Primaria, aperte)) {
        nomi += v.nome + " ";
        RecProva cambio;
        cambio.nome = "m" + h.chiave_record();
        int k = std::stoi(h.chiave_record());
        for (int dopo : {1, 3}) {
            if (k + dopo <= 108) {
                ASSERT_EQ(h.aggiorna_campi(std::to_string(k + dopo), cambio, &RecProva::nome), STATO_OK);
            }
        }
    }
    EXPECT_EQ(nomi, "n104 m104 m105 ");
    ASSERT_EQ(u.conferma(), STATO_OK);
    ASSERT_EQ(h.leggi_uguale("104", r), STATO_OK);
    EXPECT_EQ(r.nome, "n104");
    EXPECT_EQ(r.note[0], "a");
    RecProva nuovo;
    nuovo.nome = "zz";
    EXPECT_EQ(aggiorna_da_solo(h, "999", nuovo, &RecProva::nome), STATO_NON_TROVATO);
    // The index follows an updated field.
    ASSERT_EQ(aggiorna_da_solo(h, "104", nuovo, &RecProva::nome), STATO_OK);
    ASSERT_EQ(h.leggi_uguale("ZZ", r, IndiceProva::Nome), STATO_OK);
    EXPECT_EQ(h.chiave_record(), "104");
    EXPECT_EQ(r.note[1], "b");
}

TEST_F(StoreTest, AReadThroughASecondaryIndexGoesInIndexOrderWhateverHowManyRecordsPass) {
    // The same records in a file whose name index carries the amount: the reads that want no more stay in it.
    const NomeArchivio coperto = NomeArchivio::di_anno("2025", "AB", "cv");
    ASSERT_EQ(store.crea(coperto, 8, TRACCIATO, NOMI, "nome=importo"), STATO_OK);
    File<RecProva> h, hc;
    ASSERT_EQ(h.apri(store, nome), STATO_OK);
    ASSERT_EQ(hc.apri(store, coperto), STATO_OK);
    // More records than the store reads ahead at once, keys in an order unlike the names', folds shared by several
    // records (case, trailing blanks), every seventh name empty and so not in the index.
    constexpr int N = 24000;
    struct Voce {
        std::string piega, chiave;
        bool aperta;
        auto operator<=>(const Voce&) const = default;
    };
    std::vector<Voce> voci;
    {
        UnitaDiLavoro u(h);
        RecProva r;
        for (int i = 0; i < N; ++i) {
            char chiave[9];
            std::snprintf(chiave, sizeof chiave, "%06d", (i * 7919) % N);
            const std::string n = std::to_string(i / 3 % 2000);
            r.nome = i % 7 == 0 ? "" : (i % 2 ? "n" : "N") + n + (i % 3 ? "  " : "");
            r.importo = i % 5 == 0 ? 1 : 0;
            ASSERT_EQ(h.scrivi(chiave, r, INSERISCI), STATO_OK);
            ASSERT_EQ(hc.scrivi(chiave, r, INSERISCI), STATO_OK);
            if (!r.nome.empty()) voci.push_back({"N" + n, chiave, r.importo == 1});
        }
        ASSERT_EQ(u.conferma(), STATO_OK);
    }
    std::sort(voci.begin(), voci.end());
    struct Caso {
        const char* cosa;
        std::function<void(Selezione<RecProva>&)> scelta;
        bool solo_aperte;
        bool nel_solo_indice;  // of the file whose index carries the amount
    };
    const Caso casi[] = {
        {"every field", nullptr, false, false},
        {"some fields", [](auto& s) { s.campi(&RecProva::importo); }, false, true},
        {"a field the index does not carry", [](auto& s) { s.campi(&RecProva::importo, &RecProva::partita); }, false,
         false},
        {"a condition that most records pass",
         [](auto& s) { s.campi(&RecProva::importo).dove(&RecProva::importo, Confronto::AlMeno, 0); }, false, true},
        {"a condition that few records pass",
         [](auto& s) { s.campi(&RecProva::importo).dove(&RecProva::importo, Confronto::Uguale, 1); }, true, true},
        {"a condition on a field the index does not carry",
         [](auto& s) { s.campi(&RecProva::importo).dove(&RecProva::partita, Confronto::Uguale, ""); }, false, false},
    };
    for (File<RecProva>* f : {&h, &hc}) {
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string(c.cosa) + (f == &hc ? ", index carrying the amount" : ""));
            std::vector<std::string> attese, lette;
            for (const Voce& v : voci)
                if (!c.solo_aperte || v.aperta) attese.push_back(v.chiave + (v.aperta ? "=1" : "=0"));
            Selezione<RecProva> sel;
            if (c.scelta) c.scelta(sel);
            EXPECT_EQ(f->porta(IndiceProva::Nome, sel), f == &hc && c.nel_solo_indice);
            EXPECT_FALSE(f->porta(IndiceProva::Partita, sel));
            auto scansione = c.scelta ? f->scorri(IndiceProva::Nome, sel) : f->scorri(IndiceProva::Nome);
            for (const RecProva& r : scansione) {
                lette.push_back(f->chiave_record() + (r.importo == 1 ? "=1" : "=0"));
                ASSERT_FALSE(r.nome.empty());  // the scan's own index field is always read
            }
            EXPECT_EQ(scansione.stato(), STATO_OK);
            EXPECT_EQ(lette, attese);
        }
    }
}

TEST_F(StoreTest, WhatAnIndexCarriesIsCheckedAndARebuildMakesItAgain) {
    for (const char* coperture : {"zz=importo", "importo=nome", "nome=zz", "nome"})
        EXPECT_EQ(store.crea(NomeArchivio::di_anno("2025", "AB", "cv"), 8, TRACCIATO, NOMI, coperture),
                  STATO_NOME_NON_VALIDO)
            << coperture;
    EXPECT_FALSE(store.esiste(NomeArchivio::di_anno("2025", "AB", "cv")));

    Selezione<RecProva> sel;
    sel.campi(&RecProva::importo);
    auto porta = [&] {
        File<RecProva> h;
        EXPECT_EQ(h.apri(store, nome), STATO_OK);
        File<RecProva> mossa = std::move(h);  // a handle moved keeps what it knows of its indexes
        return mossa.porta(IndiceProva::Nome, sel);
    };
    ASSERT_FALSE(porta());
    // A file made before its index carried anything gets it from a rebuild of its indexes, and loses it again.
    std::string testo;
    ASSERT_EQ(store.ricostruisci_indici(nome, true, testo, "nome=importo;partita=nome"), STATO_OK);
    EXPECT_EQ(testo, "-EOF-,");
    EXPECT_TRUE(porta());
    ASSERT_EQ(store.ricostruisci_indici(nome, true, testo), STATO_OK);
    EXPECT_FALSE(porta());
}

TEST_F(StoreTest, AScanThatReachedTheEndOfItsIndexStillMeetsARecordWrittenPastIt) {
    File<RecProva> h, altro;
    ASSERT_EQ(h.apri(store, nome), STATO_OK);
    ASSERT_EQ(altro.apri(store, nome), STATO_OK);
    carica(h);
    Selezione<RecProva> sel;
    sel.campi(&RecProva::importo).dove(&RecProva::importo, Confronto::Uguale, 0);
    RecProva r;
    std::string k;
    auto successivo = [&] { return h.leggi(IndiceProva::Nome, LEGGI_SUCCESSIVO, k, r, &sel.filtro()); };
    UnitaDiLavoro u(h);
    ASSERT_EQ(h.inizio(IndiceProva::Nome), STATO_OK);
    ASSERT_EQ(successivo(), STATO_OK);
    EXPECT_EQ(h.chiave_record(), "004");
    // Written by the scanning handle past every row it has read ahead, then by another handle once it is at the end.
    RecProva nuovo;
    nuovo.nome = "Ùltimo";  // after "Àlfa" in byte order
    ASSERT_EQ(h.scrivi("007", nuovo, INSERISCI), STATO_OK);
    std::string chiavi;
    int s;
    while ((s = successivo()) == STATO_OK) chiavi += h.chiave_record() + " ";
    EXPECT_EQ(s, STATO_NON_TROVATO);
    EXPECT_EQ(chiavi, "001 002 005 006 007 ");
    nuovo.nome = "Ùz";
    ASSERT_EQ(altro.scrivi("008", nuovo, INSERISCI), STATO_OK);
    ASSERT_EQ(successivo(), STATO_OK);
    EXPECT_EQ(h.chiave_record(), "008");
    EXPECT_EQ(successivo(), STATO_NON_TROVATO);
    ASSERT_EQ(u.conferma(), STATO_OK);
}

TEST_F(StoreTest, APlainOpenOfTheCompanyLetsANewYearBeCreated) {
    NomeArchivio azienda = NomeArchivio::di_azienda("AB", "nx");
    ASSERT_EQ(store.crea(azienda, 10, TRACCIATO, NOMI), STATO_OK);
    File<RecProva> az;
    ASSERT_EQ(az.apri(store, azienda), STATO_OK);
    NomeArchivio nuovo = NomeArchivio::di_anno("2026", "AB", "sd");
    ASSERT_FALSE(fs::exists(dir.path() / "2026AB.sqlite"));
    EXPECT_EQ(store.crea(nuovo, 8, TRACCIATO, NOMI), STATO_OK);
    File<RecProva> h;
    EXPECT_EQ(h.apri(store, nuovo), STATO_OK);
}

TEST_F(StoreTest, CreatingNeverDropsAndReplacingGoesWithTheUnit) {
    File<RecProva> h;
    ASSERT_EQ(h.apri(store, nome), STATO_OK);
    RecProva rec;
    ASSERT_EQ(scrivi_da_solo(h, "1", rec, SCRIVI), STATO_OK);
    EXPECT_EQ(store.crea(nome, 8, TRACCIATO, NOMI), STATO_CHIAVE_ESISTENTE);
    EXPECT_EQ(h.leggi_uguale("1", rec), STATO_OK);

    NomeArchivio altro = NomeArchivio::di_anno("2025", "AB", "nx");
    {
        UnitaDiLavoro u(h);
        ASSERT_EQ(store.sostituisci(nome, 8, TRACCIATO, NOMI), STATO_OK);
        EXPECT_EQ(h.leggi_uguale("1", rec), STATO_NON_TROVATO);
        ASSERT_EQ(store.crea(altro, 8, TRACCIATO, NOMI), STATO_OK);
        EXPECT_EQ(store.crea(altro, 8, TRACCIATO, NOMI), STATO_CHIAVE_ESISTENTE);
    }  // not confirmed: both undone
    EXPECT_EQ(h.leggi_uguale("1", rec), STATO_OK);
    EXPECT_EQ(store.stato_file(altro), STATO_ERRORE_DOS);

    EXPECT_EQ(store.sostituisci(nome, 8, TRACCIATO, NOMI), STATO_OK);
    EXPECT_EQ(h.leggi_uguale("1", rec), STATO_NON_TROVATO);
}

// A file written with fewer fields takes those a later layout adds at the end, empty in every record, inside the
// unit of work it is given; fields that are not the layout's first ones, or an added index, are refused.
TEST_F(StoreTest, AFileWrittenWithFewerFieldsTakesTheOnesAddedAtTheEnd) {
    const NomeArchivio corto = NomeArchivio::di_anno("2025", "AB", "nx");
    const std::vector<std::string> tre(NOMI.begin(), NOMI.begin() + 3);
    ASSERT_EQ(store.crea(corto, 8, "x10$,x13$,#", tre), STATO_OK);
    {
        File<RecProva> p;
        EXPECT_EQ(p.apri(store, corto), STATO_FILE_ESTRANEO);
    }
    test::esegui_sql(dir.dir() + "2025AB.sqlite", "INSERT INTO nx(chiave, nome, ix_nome, partita, importo) "
                                                  "VALUES ('1', 'uno', 'UNO', '', 5)");
    EXPECT_EQ(store.allunga(corto, "x10$,#,#,A3$", NOMI), STATO_FILE_ESTRANEO);
    EXPECT_EQ(store.allunga(corto, "x10$,x13$,#,x3$", {"nome", "partita", "importo", "codice"}), STATO_NOME_NON_VALIDO);
    {
        UnitaDiLavoro u(store, corto);
        ASSERT_EQ(u.stato(), STATO_OK);
        ASSERT_EQ(store.allunga(corto, TRACCIATO, NOMI), STATO_OK);
    }  // not confirmed: undone
    File<RecProva> h;
    EXPECT_EQ(h.apri(store, corto), STATO_FILE_ESTRANEO);
    ASSERT_EQ(store.allunga(corto, TRACCIATO, NOMI), STATO_OK);
    EXPECT_EQ(store.allunga(corto, TRACCIATO, NOMI), STATO_OK);  // nothing left to add
    ASSERT_EQ(h.apri(store, corto), STATO_OK);
    RecProva rec;
    ASSERT_EQ(h.leggi_uguale("1", rec), STATO_OK);
    EXPECT_EQ(rec.nome, "uno");
    EXPECT_DOUBLE_EQ(rec.importo, 5);
    EXPECT_EQ(rec.note, (std::array<std::string, 3>{}));
    rec.note[0] = "nota";
    ASSERT_EQ(scrivi_da_solo(h, "1", rec, AGGIORNA), STATO_OK);
    ASSERT_EQ(h.leggi_uguale("1", rec), STATO_OK);
    EXPECT_EQ(rec.note[0], "nota");
}

TEST_F(StoreTest, ANewYearMadeInOneUnitIsAllOrNothing) {
    NomeArchivio azienda = NomeArchivio::di_azienda("AB", "nx");
    ASSERT_EQ(store.crea(azienda, 10, TRACCIATO, NOMI), STATO_OK);
    File<RecProva> az;
    ASSERT_EQ(az.apri(store, azienda), STATO_OK);
    auto del_2026 = [](const char* codice) { return NomeArchivio::di_anno("2026", "AB", codice); };
    {
        // Inside a transaction of the company the new year could not be attached: refused, nothing made.
        UnitaDiLavoro esterna(az);
        UnitaDiLavoro u(store, del_2026("ct"), true);
        EXPECT_NE(u.stato(), STATO_OK);
        EXPECT_FALSE(fs::exists(dir.path() / "2026AB.sqlite"));
    }
    for (bool conferma : {false, true}) {
        SCOPED_TRACE(conferma ? "confirmed" : "not confirmed");
        {
            UnitaDiLavoro u(store, del_2026("ct"), true);
            ASSERT_EQ(u.stato(), STATO_OK);
            for (const char* c : {"ct", "sd", "mx"}) {
                ASSERT_EQ(store.crea(del_2026(c), 8, TRACCIATO, NOMI), STATO_OK);
                File<RecProva> h;
                ASSERT_EQ(h.apri(store, del_2026(c)), STATO_OK);
                RecProva r;
                r.nome = c;
                ASSERT_EQ(h.scrivi("1", r, SCRIVI), STATO_OK);
            }
            if (conferma) {
                ASSERT_EQ(u.conferma(), STATO_OK);
            }
        }
        for (const char* c : {"ct", "sd", "mx"})
            EXPECT_EQ(store.stato_file(del_2026(c)), conferma ? STATO_OK : STATO_ERRORE_DOS) << c;
        EXPECT_EQ(store.stato_database(Ambito::Anno, "AB", "2026"), conferma ? STATO_OK : STATO_ERRORE_DOS);
    }
    File<RecProva> mx;
    ASSERT_EQ(mx.apri(store, del_2026("mx")), STATO_OK);
    RecProva letto;
    ASSERT_EQ(mx.leggi_uguale("1", letto), STATO_OK);
    EXPECT_EQ(letto.nome, "mx");
    // A unit on a database that is not there, without leave to make it, is refused.
    UnitaDiLavoro assente(store, NomeArchivio::di_anno("2027", "AB", "ct"));
    EXPECT_EQ(assente.stato(), STATO_ERRORE_DOS);
    EXPECT_FALSE(fs::exists(dir.path() / "2027AB.sqlite"));
}

struct RecNumeri {
    enum class Indice : int { Primaria = 0, Nome = 1, Valore = 2 };
    BRIXO_CAMPI(
        (std::string, nome),
        (double, valore),
        (std::array<double, 3>, tabella))
};

TEST_F(StoreTest, NumbersDoNotDependOnTheLocale) {
    if (!std::setlocale(LC_ALL, "it_IT.UTF-8")) GTEST_SKIP() << "locale it_IT.UTF-8 not installed";
    struct Ripristina {
        ~Ripristina() { std::setlocale(LC_ALL, "C"); }
    } ripristina;
    NomeArchivio numeri = NomeArchivio::di_anno("2025", "AB", "nu");
    ASSERT_EQ(store.crea(numeri, 8, "x10$,x12#,A3#", {"nome", "valore", "tabella"}), STATO_OK);
    File<RecNumeri> h;
    ASSERT_EQ(h.apri(store, numeri), STATO_OK);
    RecNumeri r;
    r.nome = "a";
    r.valore = 1234.56;
    r.tabella = {1.5, 2.25, 1234.56};
    ASSERT_EQ(scrivi_da_solo(h, "1", r, SCRIVI), STATO_OK);

    RecNumeri letto;
    ASSERT_EQ(h.leggi_uguale("1", letto), STATO_OK);
    EXPECT_EQ(letto.tabella, r.tabella);
    Riga riga;
    std::string k = "1";
    ASSERT_EQ(h.leggi_riga(RecNumeri::Indice::Primaria, LEGGI_UGUALE, k, riga), STATO_OK);
    EXPECT_EQ(riga[2].testo, "[1.5,2.25,1234.56]");  // the same text whatever the locale
    EXPECT_EQ(h.leggi_uguale("1234.56", letto, RecNumeri::Indice::Valore), STATO_OK);  // the index of a number

    RecNumeri digitato;
    ASSERT_TRUE(imposta_campo(digitato, "valore", "12,5"));
    EXPECT_EQ(digitato.valore, 12.5);
    ASSERT_TRUE(imposta_campo(digitato, "valore", "7.25"));
    EXPECT_EQ(digitato.valore, 7.25);
}

TEST_F(StoreTest, RowWritesAndDeletesNeedAUnitOfWorkOnTheirConnection) {
    std::vector<std::pair<std::string, bool>> segnalate;  // file, delete
    store.imposta_segnalazione_fuori_unita(
        [&](const NomeArchivio& f, bool cancellazione) { segnalate.push_back({f.testo(), cancellazione}); });
    File<RecProva> h;
    ASSERT_EQ(h.apri(store, nome), STATO_OK);
    RecProva rec;
    rec.nome = "presente";
    ASSERT_EQ(scrivi_da_solo(h, "1", rec, SCRIVI), STATO_OK);
    ASSERT_TRUE(segnalate.empty());

    // Outside any unit, and inside a unit of another database's connection: refused, reported, nothing written.
    const NomeArchivio globale = NomeArchivio::globale("nx");
    ASSERT_EQ(store.crea(globale, 8, TRACCIATO, NOMI), STATO_OK);
    File<RecProva> g;
    ASSERT_EQ(g.apri(store, globale), STATO_OK);
    for (bool in_altra_unita : {false, true}) {
        SCOPED_TRACE(in_altra_unita ? "unit on the global database" : "no unit");
        segnalate.clear();
        std::optional<UnitaDiLavoro> altra;
        if (in_altra_unita) altra.emplace(g);
        RecProva nuovo;
        nuovo.nome = "nuovo";
        Riga riga;
        detail::record_in_riga(nuovo, riga);
        EXPECT_EQ(h.scrivi("2", nuovo, INSERISCI), STATO_FUORI_UNITA);
        EXPECT_EQ(h.scrivi("1", nuovo, SCRIVI), STATO_FUORI_UNITA);
        EXPECT_EQ(h.scrivi_riga("2", riga, SCRIVI), STATO_FUORI_UNITA);
        EXPECT_EQ(h.aggiorna_campi("1", nuovo, &RecProva::nome), STATO_FUORI_UNITA);
        EXPECT_EQ(h.cancella("1"), STATO_FUORI_UNITA);
        const std::vector<std::pair<std::string, bool>> attese{
            {"2025ABsd", false}, {"2025ABsd", false}, {"2025ABsd", false}, {"2025ABsd", false}, {"2025ABsd", true}};
        EXPECT_EQ(segnalate, attese);
        altra.reset();
        RecProva letto;
        ASSERT_EQ(h.leggi_uguale("1", letto), STATO_OK);
        EXPECT_EQ(letto.nome, "presente");
        EXPECT_EQ(h.leggi_uguale("2", letto), STATO_NON_TROVATO);
    }

    // The same writes inside a unit of the file's own connection go through.
    segnalate.clear();
    {
        UnitaDiLavoro u(h);
        RecProva nuovo;
        nuovo.nome = "nuovo";
        ASSERT_EQ(h.scrivi("2", nuovo, INSERISCI), STATO_OK);
        ASSERT_EQ(h.aggiorna_campi("2", nuovo, &RecProva::nome), STATO_OK);
        ASSERT_EQ(h.cancella("1"), STATO_OK);
        ASSERT_EQ(u.conferma(), STATO_OK);
    }
    EXPECT_TRUE(segnalate.empty());
    RecProva letto;
    EXPECT_EQ(h.leggi_uguale("1", letto), STATO_NON_TROVATO);
    ASSERT_EQ(h.leggi_uguale("2", letto), STATO_OK);
    EXPECT_EQ(letto.nome, "nuovo");
}

TEST_F(StoreTest, PutModesAndKeyLength) {
    File<RecProva> h;
    ASSERT_EQ(h.apri(store, nome), STATO_OK);
    RecProva a;
    a.nome = "primo";
    a.importo = 12.5;
    a.note = {"x", "dice \"ciao\"\n", "àè"};
    ASSERT_EQ(scrivi_da_solo(h, "00000001", a, INSERISCI), STATO_OK);

    RecProva b;
    b.nome = "secondo";
    EXPECT_EQ(scrivi_da_solo(h, "00000001", b, INSERISCI), STATO_CHIAVE_ESISTENTE);
    EXPECT_EQ(scrivi_da_solo(h, "00000002", b, AGGIORNA), STATO_NON_TROVATO);
    EXPECT_EQ(scrivi_da_solo(h, "000000001", b, SCRIVI), STATO_CHIAVE_TROPPO_LUNGA);  // refused, never cut
    EXPECT_EQ(cancella_da_solo(h, "000000001"), STATO_CHIAVE_TROPPO_LUNGA);

    RecProva letto;
    ASSERT_EQ(h.leggi_uguale("00000001", letto), STATO_OK);
    EXPECT_EQ(letto.nome, "primo");
    EXPECT_EQ(letto.importo, 12.5);
    EXPECT_EQ(letto.note, a.note);
    EXPECT_EQ(h.leggi_uguale("00000002", letto), STATO_NON_TROVATO);
    EXPECT_EQ(h.leggi_uguale("00000000001", letto), STATO_CHIAVE_TROPPO_LUNGA);

    ASSERT_EQ(scrivi_da_solo(h, "00000001", b, AGGIORNA), STATO_OK);
    ASSERT_EQ(h.leggi_uguale("00000001", letto), STATO_OK);
    EXPECT_EQ(letto.nome, "secondo");
    // An update moves the record in its indexes.
    EXPECT_EQ(h.leggi_uguale("PRIMO", letto, IndiceProva::Nome), STATO_NON_TROVATO);
    EXPECT_EQ(h.leggi_uguale("SECONDO", letto, IndiceProva::Nome), STATO_OK);
    // Key lengths count characters, not bytes.
    EXPECT_EQ(scrivi_da_solo(h, "àààààààà", b, SCRIVI), STATO_OK);
}

TEST_F(StoreTest, UnitOfWorkIsAllOrNothingAcrossCompanyAndYear) {
    File<RecProva> anno, az;
    apri_anno_e_azienda(anno, az);
    if (HasFatalFailure()) return;
    RecProva rec;
    rec.nome = "prima";
    ASSERT_EQ(scrivi_da_solo(anno, "00000001", rec, SCRIVI), STATO_OK);
    {
        UnitaDiLavoro u(anno);
        ASSERT_EQ(u.stato(), STATO_OK);
        rec.nome = "dopo";
        ASSERT_EQ(anno.scrivi("00000001", rec, SCRIVI), STATO_OK);
        ASSERT_EQ(anno.scrivi("00000002", rec, SCRIVI), STATO_OK);
        ASSERT_EQ(az.scrivi("k", rec, SCRIVI), STATO_OK);
        {
            UnitaDiLavoro interna(az);
            ASSERT_EQ(az.scrivi("j", rec, SCRIVI), STATO_OK);
            ASSERT_EQ(interna.conferma(), STATO_OK);
        }
        // The third write fails: the unit ends without confirming.
        EXPECT_EQ(anno.scrivi("00000002", rec, INSERISCI), STATO_CHIAVE_ESISTENTE);
    }
    RecProva letto;
    ASSERT_EQ(anno.leggi_uguale("00000001", letto), STATO_OK);
    EXPECT_EQ(letto.nome, "prima");
    EXPECT_EQ(anno.leggi_uguale("00000002", letto), STATO_NON_TROVATO);
    EXPECT_EQ(az.leggi_uguale("k", letto), STATO_NON_TROVATO);
    EXPECT_EQ(az.leggi_uguale("j", letto), STATO_NON_TROVATO);

    {
        UnitaDiLavoro u(az);
        ASSERT_EQ(anno.scrivi("00000003", rec, SCRIVI), STATO_OK);
        {
            UnitaDiLavoro interna(anno);
            ASSERT_EQ(anno.scrivi("00000004", rec, SCRIVI), STATO_OK);
        }  // the inner part is undone, the outer goes on
        ASSERT_EQ(u.conferma(), STATO_OK);
    }
    EXPECT_EQ(anno.leggi_uguale("00000003", letto), STATO_OK);
    EXPECT_EQ(anno.leggi_uguale("00000004", letto), STATO_NON_TROVATO);
}

TEST_F(StoreTest, AOneDatabaseUnitLocksItsYearAloneAndWritesNowhereElse) {
    File<RecProva> anno, az;
    apri_anno_e_azienda(anno, az);
    if (HasFatalFailure()) return;
    std::vector<std::string> segnalate;
    store.imposta_segnalazione_fuori_unita([&](const NomeArchivio& f, bool) { segnalate.push_back(f.testo()); });

    // Other PCs, each its own store on the same folder, giving up at once on a busy database: one works on the
    // company's files alone, one on the year.
    RecordStore altro(dir.dir()), terzo(dir.dir());
    for (RecordStore* s : {&altro, &terzo}) s->imposta_attesa({}, [] { return false; }, std::chrono::milliseconds(1));
    File<RecProva> altro_az, altro_anno;
    ASSERT_EQ(altro_az.apri(altro, azienda_nx), STATO_OK);
    ASSERT_EQ(altro_anno.apri(terzo, nome), STATO_OK);

    RecProva rec;
    rec.nome = "anno";
    {
        UnitaDiLavoro u(anno, Estensione::SoloDatabase);
        ASSERT_EQ(u.stato(), STATO_OK);
        ASSERT_EQ(anno.scrivi("00000001", rec, SCRIVI), STATO_OK);
        // The company's database is not locked: the other PC writes there meanwhile...
        EXPECT_EQ(scrivi_da_solo(altro_az, "k", rec, SCRIVI), STATO_OK);
        // ...but not in the year this unit holds.
        EXPECT_EQ(scrivi_da_solo(altro_anno, "00000002", rec, SCRIVI), STATO_IN_USO);
        // Holding no lock there, the unit itself may not write to the company's database.
        EXPECT_EQ(az.scrivi("j", rec, SCRIVI), STATO_FUORI_UNITA);
        EXPECT_EQ(segnalate, std::vector<std::string>{"ABnx"});
        // A unit opened inside joins the outer one and its limit.
        {
            UnitaDiLavoro interna(az);
            EXPECT_EQ(az.scrivi("j", rec, SCRIVI), STATO_FUORI_UNITA);
        }
        ASSERT_EQ(u.conferma(), STATO_OK);
    }
    RecProva letto;
    EXPECT_EQ(anno.leggi_uguale("00000001", letto), STATO_OK);
    EXPECT_EQ(anno.leggi_uguale("00000002", letto), STATO_NON_TROVATO);
    EXPECT_EQ(az.leggi_uguale("k", letto), STATO_OK);
    EXPECT_EQ(az.leggi_uguale("j", letto), STATO_NON_TROVATO);

    // Once it ends, the next unit locks every database again.
    {
        UnitaDiLavoro u(anno);
        ASSERT_EQ(az.scrivi("j", rec, SCRIVI), STATO_OK);
        EXPECT_EQ(scrivi_da_solo(altro_az, "k", rec, SCRIVI), STATO_IN_USO);
        ASSERT_EQ(u.conferma(), STATO_OK);
    }
    EXPECT_EQ(az.leggi_uguale("j", letto), STATO_OK);
}

TEST_F(StoreTest, OpeningNeverCreatesAndBadNamesAreRefused) {
    auto elenco = [&] {
        std::vector<std::string> v;
        for (auto& e : fs::directory_iterator(dir.path())) v.push_back(e.path().filename().string());
        std::sort(v.begin(), v.end());
        return v;
    };
    auto prima = elenco();
    File<RecProva> h;
    EXPECT_EQ(h.apri(store, NomeArchivio::di_anno("2026", "AB", "sd")), STATO_ERRORE_DOS);
    EXPECT_EQ(h.apri(store, NomeArchivio::di_anno("2025", "AB", "mc")), STATO_ERRORE_DOS);
    EXPECT_EQ(h.apri(store, NomeArchivio::di_anno("2025", "AC", "sd")), STATO_ERRORE_DOS);
    EXPECT_EQ(h.apri(store, NomeArchivio::globale("dx")), STATO_ERRORE_DOS);
    EXPECT_EQ(h.apri(store, NomeArchivio::di_anno("1989", "AB", "sd")), STATO_ERRORE_DOS);
    EXPECT_EQ(h.apri(store, NomeArchivio::di_anno("2025", "AA", "sd")), STATO_ERRORE_DOS);
    EXPECT_EQ(h.apri(store, NomeArchivio::di_anno("2025", "AB", "x;drop")), STATO_NOME_NON_VALIDO);
    EXPECT_EQ(elenco(), prima);
    EXPECT_FALSE(h.aperto());

    EXPECT_EQ(store.crea(NomeArchivio::di_anno("2051", "AB", "sd"), 8, TRACCIATO, NOMI),
              STATO_NOME_NON_VALIDO);
    EXPECT_EQ(store.crea(NomeArchivio::di_anno("2025", "AK", "sd"), 8, TRACCIATO, NOMI),
              STATO_NOME_NON_VALIDO);
    EXPECT_EQ(store.crea(NomeArchivio::di_anno("2025", "AB", "a\"b"), 8, TRACCIATO, NOMI),
              STATO_NOME_NON_VALIDO);
    EXPECT_EQ(store.crea(nome, 8, "x10$,?", NOMI), STATO_NOME_NON_VALIDO);
    EXPECT_EQ(elenco(), prima);
    EXPECT_EQ(h.leggi_uguale("1", *std::make_unique<RecProva>()), STATO_FILE_NON_APERTO);
}

TEST_F(StoreTest, DamagedOrForeignDatabaseGivesItsStatus) {
    {
        std::ofstream f(dir.path() / "2024AB.sqlite", std::ios::binary);
        f << std::string(4096, 'z');
    }
    File<RecProva> h;
    EXPECT_EQ(h.apri(store, NomeArchivio::di_anno("2024", "AB", "sd")), STATO_ERRORE_DISCO);

    RecordStore altro(dir.dir());
    {
        // A database made by some other program.
        std::ofstream f(dir.path() / "AD.sqlite", std::ios::binary);
    }
    EXPECT_EQ(h.apri(altro, NomeArchivio::di_azienda("AD", "nx")),
              STATO_ERRORE_DOS);  // empty file: nothing there

    ASSERT_EQ(std::system(("sqlite3 '" + (dir.path() / "AE.sqlite").string() +
                           "' 'CREATE TABLE nx(a); INSERT INTO nx VALUES (1);'")
                              .c_str()),
              0);
    EXPECT_EQ(h.apri(altro, NomeArchivio::di_azienda("AE", "nx")), STATO_FILE_ESTRANEO);

    // A record type that does not fit the file is refused at the open, not half-read.
    File<Diverso> diverso;
    EXPECT_EQ(diverso.apri(store, nome), STATO_FILE_ESTRANEO);
    EXPECT_FALSE(diverso.aperto());
    File<RecNumeri> stessi_simboli_altri_nomi;
    ASSERT_EQ(store.crea(NomeArchivio::di_anno("2025", "AB", "nu"), 8, "x10$,#,A3#", {"a", "b", "c"}), STATO_OK);
    EXPECT_EQ(stessi_simboli_altri_nomi.apri(store, NomeArchivio::di_anno("2025", "AB", "nu")), STATO_FILE_ESTRANEO);
}

TEST_F(StoreTest, HandlesAreIndependentAndKillRemovesTheFile) {
    File<RecProva> a, b;
    ASSERT_EQ(a.apri(store, nome), STATO_OK);
    ASSERT_EQ(b.apri(store, nome), STATO_OK);
    RecProva rec;
    ASSERT_EQ(scrivi_da_solo(a, "1", rec, SCRIVI), STATO_OK);
    ASSERT_EQ(a.chiudi(), STATO_OK);
    EXPECT_EQ(b.leggi_uguale("1", rec), STATO_OK);  // closing one window's handle leaves the other open
    b.chiudi();
    EXPECT_TRUE(store.esiste(nome));
    EXPECT_EQ(store.elimina(nome), STATO_OK);
    EXPECT_FALSE(store.esiste(nome));
    EXPECT_EQ(store.elimina(nome), STATO_ERRORE_DOS);
}

TEST_F(StoreTest, SessionLockRefusesExclusiveUseWhileAnotherInstanceHoldsTheCompany) {
    RecordStore io(dir.dir());
    ASSERT_TRUE(io.prendi_sessione("AB"));
    EXPECT_TRUE(io.uso_esclusivo("AB"));  // our own shared lock does not stand in the way
    io.fine_uso_esclusivo("AB");
    // fcntl locks belong to the process, so another instance has to be another process.
    EXPECT_FALSE(test::esclusiva_per_altri(dir.dir(), "AB"));
    EXPECT_TRUE(test::esclusiva_per_altri(dir.dir(), "AC"));
    io.lascia_sessione("AB");
    EXPECT_TRUE(test::esclusiva_per_altri(dir.dir(), "AB"));
}

// The locks of the data directory belong to the process: another store of it that ends, or that looks at a byte,
// leaves them in place (closing a descriptor of the file would drop them all); a byte held by one store is held
// for the others of the process and for another process, until it is let go.
TEST_F(StoreTest, TheLocksOfTheProcessOutliveAnotherStoreOfIt) {
    const std::string file = "2025AB-stampe.lck";
    RecordStore io(dir.dir());
    ASSERT_TRUE(io.prendi_sessione("AB"));
    ASSERT_EQ(io.prendi_blocco(file, 77), STATO_OK);
    {
        RecordStore altro(dir.dir());
        EXPECT_TRUE(altro.prendi_sessione("AC"));
        EXPECT_TRUE(altro.blocco_tenuto(file, 77));
        EXPECT_EQ(altro.prendi_blocco(file, 77), STATO_IN_USO);
        EXPECT_EQ(altro.prendi_blocco(file, 78), STATO_OK);
        altro.lascia_blocco(file, 78);
    }
    EXPECT_FALSE(test::esclusiva_per_altri(dir.dir(), "AB"));
    EXPECT_TRUE(test::esclusiva_per_altri(dir.dir(), "AC"));
    EXPECT_TRUE(test::blocco_per_altri(dir.dir(), file, 77));
    EXPECT_FALSE(test::blocco_per_altri(dir.dir(), file, 78));
    io.lascia_blocco(file, 77);
    EXPECT_FALSE(test::blocco_per_altri(dir.dir(), file, 77));
    EXPECT_FALSE(io.blocco_tenuto(file, 77));
}

}  // namespace
