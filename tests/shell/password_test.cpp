/*
 * Exercises the company password from its stored form to its use at the company choice. A new
 * password and its confirmation are turned into a stored form, which is written to the company's
 * record in "dataz" and read again by the next choice, which then knows whether to ask for it. The
 * tests also cover the count of wrong entries, changes made by another PC between the choice and
 * the write, and a write that fails.
 */
#include "shell/password.h"

#include <gtest/gtest.h>

#include "azienda_prova.h"
#include "shell/scelta.h"
#include "support/archivi_prova.h"

namespace {

using namespace core;

TEST(Password, StoredFormIsASaltedHashThatChecksTheTrimmedText) {
    auto h1 = shell::cifra_password("abc");
    auto h2 = shell::cifra_password("abc");
    ASSERT_TRUE(h1 && h2);
    EXPECT_NE(*h1, *h2);  // salted
    // Neither the password nor the old shifted form of it (letters three on, or reversed). A long password: a
    // short one could turn up by chance in the random salt and hash.
    auto h3 = shell::cifra_password("segretissima");
    ASSERT_TRUE(h3);
    for (const char* rivelatore : {"segretissima", "vhjuhwlvvlpd", "amissiterges"})
        EXPECT_EQ(h3->find(rivelatore), std::string::npos) << rivelatore;

    // Spaces are dropped at the two ends only, so "a bc" is wrong, and case matters, so "ABC" is
    // wrong too.
    for (const char* giusta : {"abc", " abc ", "  abc"}) EXPECT_TRUE(shell::password_corretta(*h1, giusta)) << giusta;
    for (const char* sbagliata : {"ABC", "ab", "abcd", "a bc", ""})
        EXPECT_FALSE(shell::password_corretta(*h1, sbagliata)) << sbagliata;

    // No password: only an empty entry matches; a damaged stored form matches nothing.
    EXPECT_TRUE(shell::password_corretta("", "  "));
    EXPECT_FALSE(shell::password_corretta("", "abc"));
    EXPECT_FALSE(shell::password_corretta("def############", "abc"));
    EXPECT_FALSE(shell::password_corretta(std::string(500, '$'), "abc"));
}

TEST(Password, TheSixthWrongEntryEnds) {
    auto h = shell::cifra_password("abc");
    ASSERT_TRUE(h);
    shell::TentativiPassword t;
    // Five wrong entries are tolerated. The right one that follows does not reset the count, so
    // the next wrong entry is the sixth and ends the attempts.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(t.prova(*h, "x"), shell::TentativiPassword::Esito::Errata) << i;
    EXPECT_EQ(t.prova(*h, " abc "), shell::TentativiPassword::Esito::Corretta);
    EXPECT_EQ(t.prova(*h, "y"), shell::TentativiPassword::Esito::Termina);
    EXPECT_EQ(t.errori(), 6);
}

TEST(Password, NewPasswordAndItsConfirmation) {
    using E = shell::NuovaPassword::Esito;
    struct Caso {
        const char* nuova;
        const char* conferma;
        E esito;
        bool rimossa;
    };
    // Fifteen characters are accepted and sixteen refused. The accented case has fifteen letters
    // but more bytes than that in UTF-8, so the limit counts letters. An inner space is refused
    // even when both entries agree, and two empty entries are valid and mean removal.
    for (auto c : {Caso{"abc", "abc", E::Valida, false}, Caso{"abc", "abC", E::Diverse, false},
                   Caso{"abc", "abc1", E::Diverse, false}, Caso{"", "", E::Valida, true},
                   Caso{"a b", "a b", E::NonValida, false}, Caso{"abcdefghijklmnop", "abcdefghijklmnop", E::NonValida, false},
                   Caso{"abcdefghijklmno", "abcdefghijklmno", E::Valida, false},
                   Caso{"àèìòùàèìòùàèìòù", "àèìòùàèìòùàèìòù", E::Valida, false}}) {
        auto n = shell::prepara_nuova_password(c.nuova, c.conferma);
        EXPECT_EQ(n.esito, c.esito) << c.nuova << "/" << c.conferma;
        // Only a valid result carries a stored form worth checking.
        if (c.esito != E::Valida) continue;
        EXPECT_EQ(n.memorizzata.empty(), c.rimossa) << c.nuova;
        if (!c.rimossa) {
            EXPECT_TRUE(shell::password_corretta(n.memorizzata, c.nuova)) << c.nuova;
        }
    }
}

TEST(Password, ChangeKeepsCompanyDataWrittenMeanwhileElsewhere) {
    test::Ambiente amb;
    test::prepara_ab(amb);
    ASSERT_EQ(shell::apri_scelta(amb.ctx, test::NOME_AB, "2013"), shell::EsitoConferma::Aperta);

    // Another PC changes the company's address after our choice.
    {
        // A separate handle stands for the other PC, so the record that amb.ctx read at the choice
        // still has the old address.
        File<RecAzienda> dataz;
        ASSERT_EQ(dataz.apri(amb.store, NomeArchivio::globale("dataz")), STATO_OK);
        RecAzienda r;
        ASSERT_EQ(dataz.leggi_uguale("AB", r), STATO_OK);
        r.indirizzo = "Corso Italia 5";
        ASSERT_EQ(test::scrivi_da_solo(dataz, "AB", r, AGGIORNA), STATO_OK);
    }
    auto n = shell::prepara_nuova_password("abc", "abc");
    // If the write put back the whole record read at the choice, the new address would be lost.
    // The checks below read the record from the file again to see that only the password changed.
    ASSERT_EQ(shell::scrivi_password(amb.ctx, n.memorizzata), STATO_OK);
    EXPECT_EQ(amb.ctx.rec_dataz_lettura.password, n.memorizzata);

    RecAzienda r;
    ASSERT_EQ(amb.ctx.hnd_dataz.leggi_uguale("AB", r), STATO_OK);
    EXPECT_EQ(r.indirizzo, "Corso Italia 5");
    EXPECT_EQ(r.ragione_sociale, test::NOME_AB);
    EXPECT_EQ(r.password, n.memorizzata);

    // The next choice of the company asks for it; an empty new password removes it.
    ASSERT_EQ(shell::apri_scelta(amb.ctx, test::NOME_AB, "2013"), shell::EsitoConferma::Aperta);
    EXPECT_TRUE(shell::richiede_password(amb.ctx));
    ASSERT_EQ(shell::scrivi_password(amb.ctx, ""), STATO_OK);
    ASSERT_EQ(shell::apri_scelta(amb.ctx, test::NOME_AB, "2013"), shell::EsitoConferma::Aperta);
    EXPECT_FALSE(shell::richiede_password(amb.ctx));
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
}

TEST(Password, AFailedWriteIsReportedAndLeavesTheSharedRecordAlone) {
    test::Ambiente amb;
    test::prepara_ab(amb);
    ASSERT_EQ(shell::apri_scelta(amb.ctx, test::NOME_AB, "2013"), shell::EsitoConferma::Aperta);
    // The slot has gone meanwhile (a damaged list).
    ASSERT_EQ(test::cancella_da_solo(amb.ctx.hnd_dataz, "AB"), STATO_OK);
    EXPECT_EQ(shell::scrivi_password(amb.ctx, *shell::cifra_password("abc")), STATO_NON_TROVATO);
    // The shared record must not claim a password that never reached the file, so it is still
    // empty after the failure.
    EXPECT_TRUE(amb.ctx.rec_dataz_lettura.password.empty());
    EXPECT_NE(amb.messaggi.tutto().find("445"), std::string::npos) << amb.messaggi.tutto();
}

}  // namespace
