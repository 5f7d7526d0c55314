// Every record type against the template of its data file: same fields, same symbols, same tables.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/catalogo.h"

namespace {

// One field of a template: "x30$" is index width 30, no array, symbol '$'; "A31$" an array of 31 strings.
struct CampoTemplate {
    char simbolo = 0;
    int elementi = 0;          // 0 = not an array
    int larghezza_indice = 0;  // 0 = not an index
};

bool simbolo_valido(char c) { return c == '$' || c == '#' || c == '%' || c == '&'; }

// Reads a run of decimal digits at pos; nullopt when there is none or it is 0.
std::optional<int> leggi_numero(std::string_view t, std::size_t& pos) {
    int n = 0;
    std::size_t inizio = pos;
    while (pos < t.size() && std::isdigit(static_cast<unsigned char>(t[pos]))) {
        n = n * 10 + (t[pos] - '0');
        ++pos;
    }
    if (pos == inizio || n == 0) return std::nullopt;
    return n;
}

// Parses one field "[xXn][An]S" at pos.
std::optional<CampoTemplate> leggi_campo(std::string_view t, std::size_t& pos) {
    CampoTemplate c;
    if (pos < t.size() && (t[pos] == 'x' || t[pos] == 'X')) {
        auto n = leggi_numero(t, ++pos);
        if (!n) return std::nullopt;
        c.larghezza_indice = *n;
    }
    if (pos < t.size() && t[pos] == 'A') {
        auto n = leggi_numero(t, ++pos);
        if (!n) return std::nullopt;
        c.elementi = *n;
    }
    if (pos >= t.size() || !simbolo_valido(t[pos])) return std::nullopt;
    c.simbolo = t[pos++];
    return c;
}

// A template is either fields separated by commas, or (no comma at all) a run of bare symbols ("$$$", "###").
std::optional<std::vector<CampoTemplate>> analizza_template(std::string_view t) {
    std::vector<CampoTemplate> campi;
    if (t.empty()) return std::nullopt;
    if (t.find(',') == std::string_view::npos) {
        for (char c : t) {
            if (!simbolo_valido(c)) break;
            campi.push_back({c, 0, 0});
        }
        if (campi.size() == t.size()) return campi;
        // Not a run of bare symbols: it may still be a single field such as "A13#".
        campi.clear();
    }
    std::size_t pos = 0;
    while (true) {
        auto campo = leggi_campo(t, pos);
        if (!campo) return std::nullopt;
        campi.push_back(*campo);
        if (pos == t.size()) return campi;
        if (t[pos] != ',') return std::nullopt;
        ++pos;
    }
}

TEST(TemplateParsing, ReadsIndexesTablesAndSequencesWithoutCommas) {
    auto campi = analizza_template("x30$,#,X5%,A31$,x2A3&");
    ASSERT_TRUE(campi.has_value());
    ASSERT_EQ(campi->size(), 5u);
    EXPECT_EQ((*campi)[0].simbolo, '$');
    EXPECT_EQ((*campi)[0].larghezza_indice, 30);
    EXPECT_EQ((*campi)[1].simbolo, '#');
    EXPECT_EQ((*campi)[2].larghezza_indice, 5);
    EXPECT_EQ((*campi)[2].simbolo, '%');
    EXPECT_EQ((*campi)[3].elementi, 31);
    EXPECT_EQ((*campi)[3].larghezza_indice, 0);
    EXPECT_EQ((*campi)[4].larghezza_indice, 2);
    EXPECT_EQ((*campi)[4].elementi, 3);
    EXPECT_EQ((*campi)[4].simbolo, '&');

    auto sequenza = analizza_template("####");
    ASSERT_TRUE(sequenza.has_value());
    EXPECT_EQ(sequenza->size(), 4u);

    for (const char* errato : {"", "$,", ",$", "$,,#", "x$", "A0$", "x30", "$x", "$?", "A3", "$#,%"}) {
        EXPECT_FALSE(analizza_template(errato).has_value()) << errato;
    }
}

// clang-format off
const std::vector<std::string> CODICI_CATALOGO = {
    "dataz", "civa", "param", "parnot", "cpag", "gg", "nn", "dx", "tempMC", "temppc", "wwcx",  // global
    "ax", "ce", "ba", "is", "cx", "nx", "if", "pd",                                       // company
    "pc", "ct", "pr", "iv", "ia", "ic", "mc", "si", "sd", "st", "sf", "tt", "ff", "ra", "bp", "sp"};  // year
// clang-format on

TEST(FileTemplates, OneEntryForEveryCatalogueFile) {
    std::vector<std::string> codici;
    for (const auto& v : core::catalogo()) codici.push_back(v.codice);
    EXPECT_EQ(codici, CODICI_CATALOGO);
    EXPECT_EQ(core::voce_catalogo("zz"), nullptr);
    EXPECT_EQ(core::voce_catalogo("mc")->lunghezza_chiave, 8);
    // A work copy takes the template and archive of the file it copies.
    EXPECT_EQ(core::voce_catalogo("tempMC")->tracciato, core::voce_catalogo("mc")->tracciato);
    EXPECT_EQ(core::voce_catalogo("tempMC")->ambito, core::Ambito::Globale);
    EXPECT_EQ(core::voce_catalogo("temppc")->archivio, core::ARCHIVIO_PIANO_CONTI);
}

TEST(FileTemplates, SequencesWithoutCommas) {
    EXPECT_EQ(core::voce_catalogo("ax")->tracciato, std::string(43, '$'));
    EXPECT_EQ(core::voce_catalogo("si")->tracciato, std::string(13, '#'));
}

TEST(Catalogue, ArchiveNumbersAndNamesAsTheErrorReporterPrintsThem) {
    EXPECT_EQ(core::ARCHIVIO_PIANO_CONTI, 1);
    EXPECT_EQ(core::ARCHIVIO_IVA_SOSPESA_FORNITORI, 53);
    EXPECT_EQ(core::nome_archivio(1), "piano conti");
    EXPECT_EQ(core::nome_archivio(7), "iva corrisp.");
    EXPECT_EQ(core::nome_archivio(52), "DX");
    EXPECT_EQ(core::nome_archivio(53), "iva sospesa forn.");
    EXPECT_EQ(core::nome_archivio(12), "");
}

}  // namespace

// How GoogleTest names a catalogue entry in the test list.
namespace core {
void PrintTo(const VoceCatalogo& v, std::ostream* os) { *os << v.codice; }
}  // namespace core

namespace {

class RecordLayout : public ::testing::TestWithParam<core::VoceCatalogo> {};

TEST_P(RecordLayout, MatchesTheTemplate) {
    const core::VoceCatalogo& d = GetParam();
    EXPECT_GT(d.lunghezza_chiave, 0);

    auto atteso = analizza_template(d.tracciato);
    ASSERT_TRUE(atteso.has_value()) << "template non valido: " << d.tracciato;
    const std::vector<core::FormaCampo>& forma = d.forma;

    ASSERT_EQ(forma.size(), atteso->size()) << d.codice << " vs \"" << d.tracciato << "\"";
    for (std::size_t i = 0; i < forma.size(); ++i) {
        SCOPED_TRACE(d.codice + " campo " + std::to_string(i + 1) + " " + forma[i].nome);
        EXPECT_EQ(forma[i].simbolo, (*atteso)[i].simbolo);
        EXPECT_EQ(forma[i].elementi, (*atteso)[i].elementi);
    }
}

TEST_P(RecordLayout, FieldNamesAreValidAndUnique) {
    const core::VoceCatalogo& d = GetParam();
    std::set<std::string> visti;
    for (const auto& campo : d.forma) {
        SCOPED_TRACE(d.codice + "::" + campo.nome);
        EXPECT_NE(campo.nome, "chiave");  // the store's primary-key column
        EXPECT_TRUE(visti.insert(campo.nome).second) << "nome ripetuto";
        ASSERT_FALSE(campo.nome.empty());
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(campo.nome[0])));
        for (char c : campo.nome) {
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(c)) ||
                        std::isdigit(static_cast<unsigned char>(c)) || c == '_')
                << "carattere non ammesso in un nome di colonna";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllDataFiles, RecordLayout, ::testing::ValuesIn(core::catalogo()),
                         [](const ::testing::TestParamInfo<core::VoceCatalogo>& info) { return info.param.codice; });

}  // namespace
