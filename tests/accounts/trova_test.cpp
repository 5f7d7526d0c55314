// The customer and supplier name search: the pattern language and the search over the four fields.
#include <gtest/gtest.h>

#include "accounts/parti.h"
#include "accounts/piano_prova.h"
#include "accounts/ricerca.h"
#include "accounts/trova.h"
#include "core/testo.h"

namespace {

using namespace accounts;

// A star also takes an empty run, a question mark needs exactly one character and # one digit.
// Inside brackets ! negates, a hyphen in first or last place is literal, and so is an asterisk. A
// character is a whole code point: È is two UTF-8 bytes, yet CAFF? matches CAFFÈ. An unclosed
// bracket or a reversed range such as [Z-A] matches nothing.
TEST(NamePattern, MatchesTheWholeFieldAsTheLanguageSays) {
    struct Caso {
        const char* testo;
        const char* modello;
        bool atteso;
    };
    // For "*AB" on "AAB" the star cannot stay empty, because the first A is followed by another A;
    // it has to take one character. "*A?" on "ABAB" likewise has to reach the second A.
    const Caso casi[] = {
        {"ALFA", "ALFA", true},           {"ALFA COSTRUZIONI", "ALFA", false},
        {"ALFA COSTRUZIONI", "ALFA*", true}, {"ALFA", "ALFA*", true},
        {"VIA ROMA 12", "*ROMA*", true},  {"", "*", true},
        {"", "?", false},                 {"AB", "A?", true},
        {"A", "A?", false},               {"CORSO 7", "CORSO #", true},
        {"CORSO X", "CORSO #", false},    {"BETA", "[ABC]ETA", true},
        {"ZETA", "[A-C]ETA", false},      {"CETA", "[A-C]ETA", true},
        {"ZETA", "[!A-C]ETA", true},      {"BETA", "[!A-C]ETA", false},
        {"A-B", "A[-]B", true},           {"A-B", "A[X-]B", true},
        {"A*B", "A[*]B", true},           {"AXB", "A[*]B", false},
        {"CAFFÈ", "CAFF?", true},         {"PERÙ", "PER[ÙU]", true},
        {"AAB", "*AB", true},             {"ABAB", "*A?", true},
        {"ALFA", "[A", false},            {"ALFA", "[Z-A]*", false},
    };
    for (const Caso& c : casi) EXPECT_EQ(corrisponde(c.testo, c.modello), c.atteso) << c.testo << " ~ " << c.modello;
    EXPECT_FALSE(modello_valido("[A"));
    EXPECT_FALSE(modello_valido("[Z-A]"));
    EXPECT_TRUE(modello_valido("[!A-Z]#?*"));
}

class NameSearch : public ::testing::Test {
protected:
    test::PianoProva p;
    void SetUp() override {
        parte(TipoParte::Cliente, "Alfa", "", "Via Po 1", "Torino");
        parte(TipoParte::Cliente, "Alfa Costruzioni", "Edilizia e strade", "Corso Francia 7", "Milano");
        parte(TipoParte::Cliente, "Beta & C.", "", "Via Roma 12", "Torino");
        parte(TipoParte::Fornitore, "Alfa Forniture", "", "Via Dante 3", "Asti");
        // Fits ALFA* but is neither customer nor supplier, so it must appear in no result.
        p.registra(Livello::Sottoconto, "Alfabeto", "Costi diversi");
    }
    void parte(TipoParte t, const std::string& nome, const std::string& riga2, const std::string& indirizzo,
               const std::string& citta) {
        SchedaParte s;
        s.descrizione = nome;
        s.ragione_sociale_2 = riga2;
        s.indirizzo = indirizzo;
        s.citta = citta;
        ASSERT_EQ(registra_parte(p.ctx, t, s).esito, EsitoRegistrazione::Registrata);
    }
    // The names with the padding of the list lines taken off, in the order of the search, so the
    // comparisons check that order too.
    std::vector<std::string> nomi(TipoParte t, const std::string& modello) {
        std::vector<std::string> out;
        for (const auto& r : trova_parti(p.ctx, t, modello)) out.push_back(core::senza_spazi(nominativo_della_riga(r)));
        return out;
    }
};

TEST_F(NameSearch, FindsByAnyOfTheFourFieldsInAnyCase) {
    using V = std::vector<std::string>;
    const TipoParte C = TipoParte::Cliente;
    struct Caso {
        const char* modello;
        TipoParte tipo;
        V attesi;
    };
    // A pattern must fit one whole field. "* ##" needs a space and two digits at the end: "Via
    // Roma 12" fits, "Corso Francia 7" does not. A lone star fits several fields of one customer,
    // yet each name comes out once. An invalid pattern gives an empty result, like one without
    // matches.
    const Caso casi[] = {
        {"alfa", C, V{"Alfa"}},
        {"ALFA*", C, V{"Alfa", "Alfa Costruzioni"}},
        {"*", C, V{"Alfa", "Alfa Costruzioni", "Beta & C."}},
        {"torino", C, V{"Alfa", "Beta & C."}},
        {"*STRADE", C, V{"Alfa Costruzioni"}},
        {"via [p-r]*", C, V{"Alfa", "Beta & C."}},
        {"via [!p]*", C, V{"Beta & C."}},
        {"* ##", C, V{"Beta & C."}},
        {"alf?", C, V{"Alfa"}},
        {"*&*", C, V{"Beta & C."}},
        {"[A", C, V{}},
        {"nessuno", C, V{}},
        {"alfa*", TipoParte::Fornitore, V{"Alfa Forniture"}},
    };
    for (const Caso& c : casi) EXPECT_EQ(nomi(c.tipo, c.modello), c.attesi) << c.modello;
}

TEST_F(NameSearch, LinesStandUnderTheHeadingAndHandTheNameOver) {
    auto righe = trova_parti(p.ctx, TipoParte::Cliente, "beta*");
    ASSERT_EQ(righe.size(), 1u);
    // Name, address and town take 31 + 31 + 26 = 88 columns. The name is handed over with its
    // padding to 30, and the lookup accepts it in that form.
    EXPECT_EQ(righe[0], riempi("Beta & C.", 31) + riempi("Via Roma 12", 31) + riempi("Torino", 26));
    EXPECT_EQ(nominativo_della_riga(righe[0]), riempi("Beta & C.", 30));
    EXPECT_TRUE(cerca_parte(p.ctx, TipoParte::Cliente, nominativo_della_riga(righe[0])));
}

}  // namespace
