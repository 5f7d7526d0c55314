// Every record type against the template of its data file: same fields, same symbols, same tables.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/records/tutti.h"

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

TEST(AnalizzaTemplate, LeggeIndiciTabelleESequenzeSenzaVirgole) {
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

using FormaFn = std::vector<core::FormaCampo> (*)();

struct Dichiarazione {
    const char* codice;
    const char* tipo;
    FormaFn forma;
};

void PrintTo(const Dichiarazione& d, std::ostream* os) { *os << d.codice << " (" << d.tipo << ")"; }

// clang-format off
#define BRIXO_DICHIARAZIONE(codice, Tipo) Dichiarazione{codice, #Tipo, &core::forma_record<core::Tipo>}
// clang-format on

const Dichiarazione DICHIARAZIONI[] = {
    BRIXO_DICHIARAZIONE("dataz", RecAzienda),
    BRIXO_DICHIARAZIONE("civa", RecCodiceIva),
    BRIXO_DICHIARAZIONE("param", RecParametri),
    BRIXO_DICHIARAZIONE("parnot", RecParametriNotes),
    BRIXO_DICHIARAZIONE("cpag", RecCondizionePagamento),
    BRIXO_DICHIARAZIONE("gg", RecAgenda),
    BRIXO_DICHIARAZIONE("nn", RecNota),
    BRIXO_DICHIARAZIONE("dx", RecDescrizione),
    BRIXO_DICHIARAZIONE("ax", RecCausaleAutomatica),
    BRIXO_DICHIARAZIONE("ce", RecBilancioCee),
    BRIXO_DICHIARAZIONE("ba", RecBeneAmmortizzabile),
    BRIXO_DICHIARAZIONE("is", RecIvaSospesa),
    BRIXO_DICHIARAZIONE("cx", RecSchemaBilancio),
    BRIXO_DICHIARAZIONE("nx", RecUltimeRighe),
    BRIXO_DICHIARAZIONE("if", RecIvaSospesa),
    BRIXO_DICHIARAZIONE("pc", RecPianoConti),
    BRIXO_DICHIARAZIONE("ct", RecControlloAnno),
    BRIXO_DICHIARAZIONE("pr", RecContatore),
    BRIXO_DICHIARAZIONE("iv", RecIvaVendite),
    BRIXO_DICHIARAZIONE("ia", RecIvaAcquisti),
    BRIXO_DICHIARAZIONE("ic", RecIvaCorrispettivi),
    BRIXO_DICHIARAZIONE("mc", RecMovContabile),
    BRIXO_DICHIARAZIONE("si", RecSaldiIva),
    BRIXO_DICHIARAZIONE("sd", RecScadenzaClienteRd),
    BRIXO_DICHIARAZIONE("st", RecScadenzaClienteRb),
    BRIXO_DICHIARAZIONE("sf", RecScadenzaFornitore),
    BRIXO_DICHIARAZIONE("tt", RecRigaDocumento),
    BRIXO_DICHIARAZIONE("ff", RecContoFrequente),
    BRIXO_DICHIARAZIONE("ra", RecRitenuta),
    BRIXO_DICHIARAZIONE("bp", RecBilancioPrevisionale),
};

// clang-format off
const std::vector<std::string> CODICI_CATALOGO = {
    "dataz", "civa", "param", "parnot", "cpag", "gg", "nn", "dx",                         // global
    "ax", "ce", "ba", "is", "cx", "nx", "if",                                             // company
    "pc", "ct", "pr", "iv", "ia", "ic", "mc", "si", "sd", "st", "sf", "tt", "ff", "ra", "bp"};  // year
// clang-format on

TEST(TemplateArchivi, UnaVocePerOgniFileDelCatalogo) {
    std::vector<std::string> codici;
    for (const auto& t : core::TEMPLATE_ARCHIVI) codici.push_back(t.codice);
    EXPECT_EQ(codici, CODICI_CATALOGO);
    std::vector<std::string> dichiarati;
    for (const auto& d : DICHIARAZIONI) dichiarati.push_back(d.codice);
    EXPECT_EQ(dichiarati, CODICI_CATALOGO);
    EXPECT_EQ(core::trova_template("zz"), nullptr);
    EXPECT_EQ(core::trova_template("mc")->lunghezza_chiave, 8);
}

TEST(TemplateArchivi, SequenzeSenzaVirgole) {
    EXPECT_EQ(std::string(core::trova_template("ax")->tracciato), std::string(43, '$'));
    EXPECT_EQ(std::string(core::trova_template("si")->tracciato), std::string(13, '#'));
}

class LayoutRecord : public ::testing::TestWithParam<Dichiarazione> {};

TEST_P(LayoutRecord, CorrispondeAlTemplate) {
    const Dichiarazione& d = GetParam();
    const core::TemplateArchivio* t = core::trova_template(d.codice);
    ASSERT_NE(t, nullptr) << d.codice;
    EXPECT_GT(t->lunghezza_chiave, 0);

    auto atteso = analizza_template(t->tracciato);
    ASSERT_TRUE(atteso.has_value()) << "template non valido: " << t->tracciato;
    const std::vector<core::FormaCampo> forma = d.forma();

    ASSERT_EQ(forma.size(), atteso->size()) << d.tipo << " vs \"" << t->tracciato << "\"";
    for (std::size_t i = 0; i < forma.size(); ++i) {
        SCOPED_TRACE(std::string(d.tipo) + " campo " + std::to_string(i + 1) + " " + forma[i].nome);
        EXPECT_EQ(forma[i].simbolo, (*atteso)[i].simbolo);
        EXPECT_EQ(forma[i].elementi, (*atteso)[i].elementi);
    }
}

TEST_P(LayoutRecord, NomiDeiCampiValidiEUnici) {
    const Dichiarazione& d = GetParam();
    std::set<std::string> visti;
    for (const auto& campo : d.forma()) {
        SCOPED_TRACE(std::string(d.tipo) + "::" + campo.nome);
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

INSTANTIATE_TEST_SUITE_P(TuttiGliArchivi, LayoutRecord, ::testing::ValuesIn(DICHIARAZIONI),
                         [](const ::testing::TestParamInfo<Dichiarazione>& info) {
                             return std::string(info.param.codice);
                         });

}  // namespace
