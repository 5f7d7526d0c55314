// The custom balance-sheet schemes' file on a company made by the program's own creation and choice.
#include <gtest/gtest.h>

#include "accounts/piano_prova.h"
#include "core/store/file_dati.h"
#include "reports/schemi_bilancio.h"

namespace {

using namespace reports;

// Fixture whose ctx and amb come from PianoProva. SetUp deletes the supplied scheme first, so the
// key counts and scheme lists seen by a test hold just what that test saved.
struct SchemiBilancio : ::testing::Test, test::PianoProva {
    // From an empty file: the supplied scheme that the company was made with goes through the program's delete.
    void SetUp() override { ASSERT_EQ(elimina_schema(ctx, "Bilancio riclassificato"), core::STATO_OK); }
    // Rows are indexed from 0 here but numbered from 1 in the file, so s[0] to s[2] become rows
    // 001 to 003. s[998] is row 999; its formula is set so that the save can be seen dropping it.
    Schema ridotto() {
        Schema s(RIGHE_SCHEMA);
        s[0] = {"Ricavi", "", {{'+', "00051"}}};
        s[1] = {"Costi netti", "", {{'+', "00052"}, {'-', "00015"}}};
        s[2] = {"Margine", "B1-B2", {}};
        s[998].formula = "B1";
        return s;
    }
    std::vector<std::string> chiavi() {
        core::File<core::RecSchemaBilancio> cx;
        EXPECT_EQ(core::apri_schemi_bilancio(ctx, cx), core::STATO_OK);
        std::vector<std::string> v;
        for (const auto& r : cx.scorri()) {
            (void)r;
            // The key comes from the file handle, not from the record, so it has to be taken while
            // the scan stands on that record.
            v.push_back(cx.chiave_record());
        }
        core::chiudi_schemi_bilancio(ctx, cx);
        return v;
    }
};

TEST_F(SchemiBilancio, SavedAsNineHundredNinetyNineRowsAndReadBack) {
    ASSERT_EQ(registra_schema(ctx, "  Ridotto  ", ridotto()), core::STATO_OK);
    const auto k = chiavi();
    ASSERT_EQ(k.size(), 999u);
    // A key is the row number in three digits followed by the name, here without the blanks typed
    // round it.
    EXPECT_EQ(k.front(), "001Ridotto");
    EXPECT_EQ(k.back(), "999Ridotto");
    core::File<core::RecSchemaBilancio> cx;
    ASSERT_EQ(core::apri_schemi_bilancio(ctx, cx), core::STATO_OK);
    core::RecSchemaBilancio r;
    ASSERT_EQ(cx.leggi_uguale("002Ridotto", r), core::STATO_OK);
    // Row 002 is s[1]. Its accounts are stored from conti[1] on, each as sign plus code: {'-',
    // "00015"} becomes "-00015".
    EXPECT_EQ(r.conti[1], "+00052");
    EXPECT_EQ(r.conti[2], "-00015");
    EXPECT_EQ(r.conti[0], "");
    core::chiudi_schemi_bilancio(ctx, cx);

    auto letto = leggi_schema(ctx, "Ridotto", true);
    ASSERT_TRUE(letto);
    Schema atteso = ridotto();
    atteso[998].formula.clear();  // row 999 loses its formula at save
    EXPECT_EQ(*letto, atteso);
    EXPECT_FALSE(leggi_schema(ctx, "Altro", true));
    // With the last argument false an unknown name still yields a scheme; with true it yields
    // none.
    EXPECT_TRUE(leggi_schema(ctx, "Altro", false));
}

TEST_F(SchemiBilancio, NamesAreOneWhateverTheirCase) {
    ASSERT_EQ(registra_schema(ctx, "Ridotto", ridotto()), core::STATO_OK);
    // A scheme passed without rows is stored as a full set of 999 too, which the counts below rely
    // on.
    ASSERT_EQ(registra_schema(ctx, "Ridotto2", {}), core::STATO_OK);
    EXPECT_EQ(elenca_schemi(ctx), (std::vector<std::string>{"Ridotto", "Ridotto2"}));
    // Saved again in other letters: it replaces the scheme and keeps the listed spelling.
    Schema nuovo(RIGHE_SCHEMA);
    nuovo[0].descrizione = "Nuovo";
    ASSERT_EQ(registra_schema(ctx, "RIDOTTO", nuovo), core::STATO_OK);
    EXPECT_EQ(elenca_schemi(ctx), (std::vector<std::string>{"Ridotto", "Ridotto2"}));
    // Still two sets of rows: keeping both spellings would have given 2997 keys.
    EXPECT_EQ(chiavi().size(), 2u * 999);
    EXPECT_EQ((*leggi_schema(ctx, "Ridotto", true))[0].descrizione, "Nuovo");
    // A save meant for a new scheme finds one stored under that name: it is left whole, nothing said.
    Schema altro(RIGHE_SCHEMA);
    altro[0].descrizione = "Altro";
    amb.messaggi.azzera();
    EXPECT_EQ(registra_schema(ctx, "ridotto", altro, true), core::STATO_CHIAVE_ESISTENTE);
    EXPECT_EQ((*leggi_schema(ctx, "Ridotto", true))[0].descrizione, "Nuovo");
    EXPECT_EQ(chiavi().size(), 2u * 999);
    EXPECT_EQ(amb.messaggi.tutto(), "");
    ASSERT_EQ(registra_schema(ctx, "Terzo", altro, true), core::STATO_OK);
    EXPECT_EQ((*leggi_schema(ctx, "Terzo", true))[0].descrizione, "Altro");
    ASSERT_EQ(elimina_schema(ctx, "terzo"), core::STATO_OK);

    ASSERT_EQ(elimina_schema(ctx, "ridotto"), core::STATO_OK);
    // Deleting a scheme must not reach a longer name that begins with the same letters.
    EXPECT_EQ(elenca_schemi(ctx), (std::vector<std::string>{"Ridotto2"}));
    EXPECT_EQ(chiavi().size(), 999u);
}

TEST_F(SchemiBilancio, NamesAreTrimmedCutAndStoredAsTyped) {
    const std::string lungo(45, 'x');
    EXPECT_EQ(nome_schema(lungo), std::string(40, 'x'));
    // Quotes, SQL text, a percent sign, a slash and dots have to pass as plain characters of a
    // name, not as part of a statement, a pattern or a path.
    for (const std::string& nome : {std::string("O'Neil"), std::string("100%"), std::string("x'; DROP TABLE cx; --"),
                                    std::string("a/b"), std::string("..")}) {
        SCOPED_TRACE(nome);
        ASSERT_EQ(registra_schema(ctx, nome, ridotto()), core::STATO_OK);
        auto s = leggi_schema(ctx, nome, true);
        ASSERT_TRUE(s);
        EXPECT_EQ((*s)[2].formula, "B1-B2");
        ASSERT_EQ(elimina_schema(ctx, nome), core::STATO_OK);
    }
    // Each pass deleted its own scheme, so a row found here would be one that the delete did not
    // match.
    EXPECT_TRUE(chiavi().empty());
    EXPECT_EQ(conto_schema("-00012"), (ContoSchema{'-', "00012"}));
    EXPECT_FALSE(conto_schema(""));
}

}  // namespace
