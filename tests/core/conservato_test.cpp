// A definitive print's document kept as bytes and read back, and the comparison of what a print printed with
// the period as it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/definitiva.h"
#include "core/print/conservato.h"

namespace {

using namespace core;

DocumentoStampa documento_di_prova() {
    DocumentoStampa d;
    d.pagina.orizzontale = true;
    d.pagina.margine_sinistro = 17.5;
    d.righe_adattate = true;
    StileCarattere grassetto;
    grassetto.grassetto = true;
    grassetto.dimensione = 8;
    d.operazioni.push_back(OpRiga{"REGISTRO IVA VENDITE", grassetto});
    d.operazioni.push_back(OpRiga{"", {}});
    d.operazioni.push_back(OpRiga{"Città ¯¯¯ €", {}});
    d.operazioni.push_back(OpNuovaPagina{});
    d.operazioni.push_back(OpBloccoTesto{"<b>ricco</b>", true, grassetto});
    OpTabella t;
    t.righe = 2;
    t.colonne = 2;
    t.larghezza_colonna = 50;
    t.altezza_riga = 12;
    t.allineamento = 3;
    t.su_un_foglio = true;
    t.celle = {"a", "", "c\rd", std::string("\0x", 2)};
    d.operazioni.push_back(t);
    d.operazioni.push_back(OpImmagine{"logo.png", 10, 20});
    return d;
}

TEST(KeptDocument, ComesBackTheSameByValue) {
    const DocumentoStampa d = documento_di_prova();
    EXPECT_EQ(leggi_documento(serializza_documento(d)), d);
    const std::string testo = documento_in_testo(d).testo;
    EXPECT_EQ(testo.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(documento_da_testo(testo), d);
    EXPECT_EQ(documento_da_testo(documento_in_testo(DocumentoStampa{}).testo), DocumentoStampa{});
}

TEST(KeptDocument, RefusesWhatIsNotADocumentWhole) {
    const std::string b = serializza_documento(documento_di_prova());
    // Every piece short of the whole, and the whole with a byte more.
    for (std::size_t n = 0; n < b.size(); ++n) EXPECT_FALSE(leggi_documento(b.substr(0, n))) << n;
    EXPECT_FALSE(leggi_documento(b + "x"));
    auto con = [&](std::size_t dove, const std::string& byte) {
        std::string x = b;
        x.replace(dove, byte.size(), byte);
        return x;
    };
    const std::string nan("\0\0\0\0\0\0\xf8\x7f", 8);
    const std::vector<std::pair<const char*, std::string>> casi = {
        {"another file", con(0, "BXDT")},
        {"another version", con(4, "\x02")},
        {"a width that is no number", con(5, nan)},
        {"more operations than bytes", con(55, "\xff\xff\xff\x00")},
        {"an operation of no kind", con(59, "\x09")},
    };
    for (const auto& [nome, byte] : casi) EXPECT_FALSE(leggi_documento(byte)) << nome;
    const std::string testo = documento_in_testo(documento_di_prova()).testo;
    EXPECT_FALSE(documento_da_testo(testo.substr(0, testo.size() - 4)));
    EXPECT_FALSE(documento_da_testo("%%%%"));
    EXPECT_FALSE(documento_da_testo(testo + "AAAA"));
}

// Bytes that expand beyond the bound are refused without expanding them whole: a document of lines of zeros,
// small compressed, read with a bound below its size and with one above.
TEST(KeptDocument, RefusesBytesThatExpandBeyondTheBound) {
    DocumentoStampa d;
    for (int i = 0; i < 4000; ++i) d.operazioni.push_back(OpRiga{std::string(1000, '0'), {}});
    const std::size_t byte = serializza_documento(d).size();
    const std::string testo = documento_in_testo(d).testo;
    ASSERT_LT(testo.size() * 100, byte);
    LetturaDocumento esito;
    EXPECT_FALSE(documento_da_testo(testo, byte - 1, &esito));
    EXPECT_EQ(esito, LetturaDocumento::OltreLimiti);
    EXPECT_EQ(documento_da_testo(testo, byte, &esito), d);
    EXPECT_EQ(esito, LetturaDocumento::Letto);
    EXPECT_FALSE(documento_da_testo(testo.substr(0, testo.size() - 4), byte, &esito));
    EXPECT_EQ(esito, LetturaDocumento::NonValido);
}

// The writer holds the reader's bounds: the largest document it keeps (a year's book of exactly the bytes the
// reader takes) reads back whole, and one byte more is not kept, said why, rather than kept never to read back.
TEST(KeptDocument, TheLargestDocumentKeptReadsBackAndOneByteMoreIsNotKept) {
    // Lines of a megabyte: the bytes' bound in few operations. Their texts fill what the empty lines leave.
    DocumentoStampa d;
    d.operazioni.assign(128, OpRiga{"", {}});
    std::size_t resto = MASSIMO_DOCUMENTO_BYTE - serializza_documento(d).size();
    for (Operazione& op : d.operazioni) {
        std::string& testo = std::get<OpRiga>(op).testo;
        testo.assign(std::min<std::size_t>(resto, 1 << 20), 'x');
        resto -= testo.size();
    }
    ASSERT_EQ(resto, 0u);
    {
        const DocumentoInTesto conservato = documento_in_testo(d);
        EXPECT_EQ(conservato.escluso, "");
        EXPECT_TRUE(documento_da_testo(conservato.testo) == d);
    }
    std::get<OpRiga>(d.operazioni.back()).testo += 'y';
    const DocumentoInTesto oltre = documento_in_testo(d);
    EXPECT_EQ(oltre.testo, "");
    EXPECT_EQ(oltre.escluso, "occupa più dei 128 MB che si conservano");
}

// The bytes bound what the reader makes of them: a cell of a table is four bytes, an empty text, and a kept text of
// 174 KB expands to one table of 33.554.409 of them within the bytes' bound. Tables of cells past the bound, alone
// or together, are refused as beyond it without making a cell; the largest the writer keeps reads back, and one
// cell more is not kept, said why.
TEST(KeptDocument, TheCellsOfItsTablesAreBounded) {
    DocumentoStampa d;
    OpTabella t;
    t.larghezza_colonna = 10;
    t.altezza_riga = 10;
    d.operazioni.assign(2, t);
    // Tables of rows by columns, their cells empty, as the writer writes them but past its bounds: after the page
    // and the count of operations (59 bytes, the count at 55), each table's 30 bytes (its kind, rows, columns, ...)
    // then its cells.
    const std::string vuote = serializza_documento(d);
    ASSERT_EQ(vuote.size(), 59u + 2 * 30u);
    auto con = [](std::string& b, std::size_t dove, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[dove + i] = static_cast<char>(v >> (8 * i));
    };
    auto tabelle = [&](const std::vector<std::pair<int32_t, int32_t>>& righe_colonne) {
        std::string b = vuote.substr(0, 59);
        con(b, 55, static_cast<uint32_t>(righe_colonne.size()));
        for (auto [righe, colonne] : righe_colonne) {
            std::string tabella = vuote.substr(59, 30);
            con(tabella, 1, static_cast<uint32_t>(righe));
            con(tabella, 5, static_cast<uint32_t>(colonne));
            b += tabella;
            b.append(static_cast<std::size_t>(righe) * static_cast<std::size_t>(colonne) * 4, '\0');
        }
        return b;
    };
    const struct {
        const char* nome;
        std::vector<std::pair<int32_t, int32_t>> tabelle;
        LetturaDocumento esito;
    } casi[] = {
        {"the kept text of 174 KB", {{1, 33'554'409}}, LetturaDocumento::OltreLimiti},
        {"one cell past the bound", {{2001, 1000}}, LetturaDocumento::OltreLimiti},
        {"two tables past it together", {{1000, 1000}, {1000, 1001}}, LetturaDocumento::OltreLimiti},
        {"two tables at it", {{1000, 1000}, {1000, 1000}}, LetturaDocumento::Letto},
    };
    for (const auto& c : casi) {
        const std::string b = tabelle(c.tabelle);
        ASSERT_LE(b.size(), MASSIMO_DOCUMENTO_BYTE) << c.nome;
        LetturaDocumento esito = LetturaDocumento::NonValido;
        const auto letto = leggi_documento(b, &esito);
        EXPECT_EQ(esito, c.esito) << c.nome;
        EXPECT_EQ(letto.has_value(), c.esito == LetturaDocumento::Letto) << c.nome;
    }

    DocumentoStampa massimo;
    t.righe = 2000;
    t.colonne = 1000;
    t.celle.assign(MASSIMO_DOCUMENTO_CELLE, "");
    t.celle.back() = "ultima";
    massimo.operazioni.push_back(t);
    {
        const DocumentoInTesto conservato = documento_in_testo(massimo);
        EXPECT_EQ(conservato.escluso, "");
        EXPECT_TRUE(documento_da_testo(conservato.testo) == massimo);
    }
    OpTabella una;
    una.righe = una.colonne = 1;
    una.celle = {"x"};
    massimo.operazioni.push_back(una);
    const DocumentoInTesto oltre = documento_in_testo(massimo);
    EXPECT_EQ(oltre.testo, "");
    EXPECT_EQ(oltre.escluso, "ha 2.000.001 celle di tabella, oltre le 2.000.000 che si conservano");
    EXPECT_EQ(limiti_documento(), "128 MB, 2.000.000 operazioni di stampa, 2.000.000 celle di tabella");
}

// Each line holds its own copy of its font's name, which the bytes give once: a name longer than a font's would
// be multiplied by the lines set in it. One at the bound reads back; one a byte longer is refused.
TEST(KeptDocument, AFontNameIsNoLongerThanAFontsName) {
    StileCarattere stile;
    stile.nome.assign(NOME_CARATTERE_MASSIMO, 'F');
    DocumentoStampa d;
    d.operazioni.assign(1000, OpRiga{"", stile});
    const std::string b = serializza_documento(d);
    EXPECT_EQ(leggi_documento(b), d);
    std::string lungo = b;
    const std::size_t nome = lungo.find(stile.nome);
    ASSERT_EQ(lungo.substr(nome - 4, 4), std::string("\x40\0\0\0", 4));  // its length
    lungo[nome - 4] = NOME_CARATTERE_MASSIMO + 1;
    lungo.insert(nome, "F");
    LetturaDocumento esito;
    EXPECT_FALSE(leggi_documento(lungo, &esito));
    EXPECT_EQ(esito, LetturaDocumento::NonValido);
}

// What the reader would refuse is not written: a value out of its range, a table whose cells are not its rows
// by its columns.
TEST(KeptDocument, AValueTheReaderRefusesIsNotKept) {
    auto con = [](const std::function<void(DocumentoStampa&)>& cambia) {
        DocumentoStampa d = documento_di_prova();
        cambia(d);
        return documento_in_testo(d);
    };
    const std::vector<std::pair<const char*, std::function<void(DocumentoStampa&)>>> casi = {
        {"a font of no size", [](DocumentoStampa& d) { std::get<OpRiga>(d.operazioni[0]).stile.dimensione = 0; }},
        {"a margin that is no number", [](DocumentoStampa& d) { d.pagina.margine_destro = std::nan(""); }},
        {"a cell missing", [](DocumentoStampa& d) { std::get<OpTabella>(d.operazioni[5]).celle.pop_back(); }},
        {"an alignment of none", [](DocumentoStampa& d) { std::get<OpTabella>(d.operazioni[5]).allineamento = 9; }},
        {"a font name longer than a font's",
         [](DocumentoStampa& d) { std::get<OpRiga>(d.operazioni[0]).stile.nome.assign(NOME_CARATTERE_MASSIMO + 1, 'F'); }},
    };
    for (const auto& [nome, cambia] : casi) {
        const DocumentoInTesto t = con(cambia);
        EXPECT_EQ(t.testo, "") << nome;
        EXPECT_EQ(t.escluso, "contiene un valore che non si può rileggere") << nome;
    }
    DocumentoStampa vuoto;
    vuoto.pagina.larghezza = -1;
    EXPECT_EQ(serializza_documento(vuoto), "");
}

std::string impronta(const std::vector<std::pair<std::string, std::string>>& voci) {
    ImprontaStampa i;
    for (const auto& [chiave, campo] : voci) i.voce(chiave, [&] { return "n. " + chiave; }) << campo << 1.5;
    return i.testo();
}

TEST(PrintDigest, NamesWhatWasAddedChangedOrRemovedInOrder) {
    const std::string prima = impronta({{"1", "a"}, {"2", "b"}, {"2", "c"}, {"3", "d"}});
    EXPECT_TRUE(ImprontaStampa::differenze(prima, prima).empty());
    // The fields of an entry one after the other: "b" then "c" is not "bc".
    EXPECT_NE(impronta({{"2", "b"}, {"2", "c"}}), impronta({{"2", "bc"}}));
    const std::string ora = impronta({{"1", "a"}, {"2", "b"}, {"2", "x"}, {"4", "e"}});
    EXPECT_EQ(ImprontaStampa::differenze(prima, ora),
              (std::vector<std::string>{"n. 2 (modificata)", "n. 4 (aggiunta)", "n. 3 (tolta)"}));
    EXPECT_TRUE(ImprontaStampa::confrontabile(prima));
    EXPECT_FALSE(ImprontaStampa::confrontabile("1\tregistrazione n. 1\t123\n"));
}

}  // namespace
