// A definitive print's document kept as bytes and read back, and the comparison of what a print printed with
// the period as it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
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
