// The generic posting and its revision as their forms call them.
#include "journal/movimento_generico.h"

#include <gtest/gtest.h>

#include "core/controlli.h"
#include "core/store/file_dati.h"
#include "core/store/records/descrizione.h"
#include "prima_nota_prova.h"

namespace {

using namespace core;
using namespace journal;
using test::euro;

// Posts, reopens, rewrites and deletes generic postings and checks what each step leaves in the
// archives of the test company. registra_movimento_generico turns the form's grid into journal
// lines, totals and entry rows. carica_revisione reads a posting back in two halves, the original
// as stored and the data to edit; registra_revisione and elimina_movimento need that original to
// tell whether the posting has changed since. The refusal tests take a snapshot with stato_archivi
// and compare it after the call. The row check is tested apart, on a bare grid without archives.
class GenericPostingTest : public ::testing::Test {
protected:
    test::PrimaNotaProva p;

    // Posts a balanced 1000,50 with document 000123 and returns the posting number. Only the first
    // row has an extra text, so the lines read "Affitto mar" and "Affitto " and cover both ways of
    // joining.
    std::string affitto() {
        return p.registra_generico(p.generico("Affitto", {{"Fitti passivi", "mar", euro("1000,50"), {}},
                                                          {"Banca c/c", "", {}, euro("1000,50")}},
                                              "15/03/2025", "000123"));
    }
    RevisioneGenerica carica(const std::string& numero) {
        RevisioneGenerica r;
        // A non-fatal check, because the fatal ASSERT macros can't be used in a function that
        // returns a value. After a failure the test goes on with whatever r holds.
        EXPECT_EQ(carica_revisione(p.ctx, numero, r), STATO_OK);
        return r;
    }
};

TEST_F(GenericPostingTest, RentAgainstBankWritesBothLinesTotalsEntryRowsAndTheDescription) {
    auto g = p.generico("Affitto marzo", {{"Fitti passivi", "", euro("1000,50"), {}},
                                          {"Banca c/c", "c/c 12", {}, euro("1000,50")}},
                        "15/03/2025", "A/7");
    ASSERT_EQ(p.registra_generico(g), "1");
    auto righe = p.giornale();
    ASSERT_EQ(righe.size(), 2u);
    const auto& d = righe[0].rec;
    EXPECT_EQ(righe[0].chiave, "00000001");
    EXPECT_EQ(d.data_registrazione, "20250315");
    EXPECT_EQ(d.numero_documento, "A/7");
    EXPECT_EQ(d.data_documento, "20250315");  // left empty: the registration date
    EXPECT_EQ(d.numero_protocollo, "");
    EXPECT_EQ(d.codice_conto, p.fitti);
    EXPECT_DOUBLE_EQ(d.importo_dare, 1000.50);
    EXPECT_DOUBLE_EQ(d.importo_avere, 0);
    EXPECT_EQ(d.numero_registrazione, "1");
    // The row's extra text is joined to the description with a blank even when it is empty, hence
    // the trailing one. carica_revisione has to drop it again.
    EXPECT_EQ(d.descrizione, "Affitto marzo ");
    // Account code, date as yyyymmdd and document number run together without a separator. Of the
    // next two keys, the first leaves out the document, the second the account.
    EXPECT_EQ(d.riferimento_partita, p.fitti + "20250315A/7");
    EXPECT_EQ(d.chiave_conto_data, p.fitti + "20250315");
    EXPECT_EQ(d.chiave_giornale, "20250315A/7");
    EXPECT_EQ(d.tipo_documento, "mg");
    EXPECT_EQ(d.registro_iva, "");
    EXPECT_EQ(d.iva_differita, 0);
    EXPECT_EQ(d.campo_riservato, "");
    const auto& a = righe[1].rec;
    EXPECT_EQ(righe[1].chiave, "00000002");
    EXPECT_EQ(a.codice_conto, p.banca);
    EXPECT_DOUBLE_EQ(a.importo_dare, 0);
    EXPECT_DOUBLE_EQ(a.importo_avere, 1000.50);
    EXPECT_EQ(a.numero_registrazione, "1");
    EXPECT_EQ(a.descrizione, "Affitto marzo c/c 12");

    // Three levels each side: sub-account, conto, mastro.
    for (const std::string& c : {p.fitti, std::string("00010"), std::string("00004")})
        EXPECT_EQ(p.totali(c), "1000,50/0,00/1000,50") << c;
    for (const std::string& c : {p.banca, p.banche, std::string("00001")})
        EXPECT_EQ(p.totali(c), "0,00/1000,50/-1000,50") << c;

    PrimaNota pn(p.ctx);
    MovimentoRegistrato letto;
    ASSERT_EQ(pn.leggi("1", letto), STATO_OK);
    // The entry rows keep the grid as text: the account by name, the extra text apart from the
    // description, amounts with a leading blank and a decimal point. An empty side is stored as "
    // 0".
    EXPECT_EQ(letto.righe_documento, (std::vector<RigaDocumento>{{"Fitti passivi", "", " 1000.5", " 0"},
                                                                 {"Banca c/c", "c/c 12", " 0", " 1000.5"}}));
    // The counter follows journal lines, not postings: one posting of two lines leaves it at 2.
    EXPECT_EQ(p.contatore("dati"), 2);

    File<RecDescrizione> dx;
    ASSERT_EQ(apri_descrizioni(p.ctx, dx), STATO_OK);
    RecDescrizione rd;
    EXPECT_EQ(dx.leggi_uguale("Affitto marzo", rd), STATO_OK);
}

TEST(GenericRows, TheCheckNamesTheFirstKindOfErrorMet) {
    struct Caso {
        const char* nome;
        std::vector<RigaGenerica> righe;
        std::optional<ErroreRighe> atteso;
    };
    // The 0,10 + 0,20 case would fail if amounts were summed and compared as binary doubles, where
    // that sum isn't equal to 0,30. A name made of a blank counts as no account.
    const Caso casi[] = {
        {"balanced", {{"A", "", euro("100"), {}}, {"B", "", {}, euro("100")}}, std::nullopt},
        {"unbalanced by a cent",
         {{"A", "", euro("100,01"), {}}, {"B", "", {}, euro("100")}},
         ErroreRighe{"0,01", "SBILANCIO"}},
        {"0,10 + 0,20 against 0,30",
         {{"A", "", euro("0,10"), {}}, {"B", "", euro("0,20"), {}}, {"C", "", {}, euro("0,30")}},
         std::nullopt},
        {"account without amount",
         {{"A", "", {}, {}}, {"B", "", euro("5"), {}}},
         ErroreRighe{MSG_CONTO_SENZA_IMPORTO, "Errore"}},
        {"amount without account, a single blank",
         {{" ", "", euro("50"), {}}, {"B", "", {}, euro("50")}},
         ErroreRighe{MSG_IMPORTO_SENZA_CONTO, "Errore"}},
        {"a blank row without amounts is ignored", {{" ", "", {}, {}}}, std::nullopt},
        {"both sides", {{"A", "", euro("5"), euro("5")}}, ErroreRighe{MSG_DARE_E_AVERE, "Errore"}},
        // Each test over every row first: the amount without account on row 2 wins over row 0's.
        {"first kind, not first row",
         {{"A", "", {}, {}}, {"", "", euro("3"), {}}},
         ErroreRighe{MSG_IMPORTO_SENZA_CONTO, "Errore"}},
        {"no rows", {}, std::nullopt},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Made anew for each case, so rows of a longer case before it can't remain in the grid.
        std::array<RigaGenerica, RIGHE_GENERICO> griglia{};
        std::copy(c.righe.begin(), c.righe.end(), griglia.begin());
        EXPECT_EQ(errore_righe(griglia), c.atteso);
    }
    // Row 85, on page 5, is checked like the others.
    std::array<RigaGenerica, RIGHE_GENERICO> griglia{};
    griglia[0] = {"A", "", euro("1"), {}};
    // A check that stopped early would miss this row and report the debit of 1 in the same way
    // only by chance of the amounts: here the 1,00 is credit 2 minus debit 1, given without a
    // sign.
    griglia[85] = {"B", "", {}, euro("2")};
    EXPECT_EQ(errore_righe(griglia), (ErroreRighe{"1,00", "SBILANCIO"}));
}

TEST_F(GenericPostingTest, RefusedSavesWriteNothing) {
    const std::string prima = p.stato_archivi();
    struct Caso {
        const char* nome;
        MovimentoGenerico g;
        const char* messaggio;
    };
    auto g = p.generico("Affitto", {{"Fitti passivi", "", euro("10"), {}}, {"Banca c/c", "", {}, euro("10")}});
    Caso casi[] = {
        {"registration before the document", g, MSG_DATA_PRECEDENTE},
        {"unbalanced", p.generico("x", {{"Fitti passivi", "", euro("10"), {}}}), "10,00"},
        {"an account no longer in the chart",
         p.generico("x", {{"Fitti passivi", "", euro("10"), {}}, {"Banca vecchia", "", {}, euro("10")}}),
         "Un conto (Banca vecchia) non risulta più registrato nel piano dei conti"},
    };
    // Document dated the 16th against a registration on the 15th. The rows balance at 10,00, so
    // the date is the only reason to refuse.
    casi[0].g.data_documento = "16/03/2025";
    for (auto& c : casi) {
        SCOPED_TRACE(c.nome);
        p.amb.messaggi.azzera();
        EXPECT_EQ(registra_movimento_generico(p.ctx, c.g).esito, EsitoRegistrazione::Rifiutata);
        EXPECT_EQ(p.amb.messaggi.tutto(), c.messaggio);
        EXPECT_EQ(p.amb.messaggi.beeps, 1);
        EXPECT_EQ(p.stato_archivi(), prima);
    }

    // No rows at all: nothing posted, the counter stays, the description is remembered.
    p.amb.messaggi.azzera();
    // An empty grid counts as a success here, with an empty string in place of the posting number.
    // registra_revisione refuses the same grid, because there the stored posting would be lost.
    auto vuoto = p.generico("Solo descrizione", {});
    auto r = registra_movimento_generico(p.ctx, vuoto);
    EXPECT_EQ(r.esito, EsitoRegistrazione::Registrata);
    EXPECT_EQ(r.numero, "");
    EXPECT_EQ(p.stato_archivi(), prima);
    EXPECT_TRUE(p.amb.messaggi.chiamate.empty()) << p.amb.messaggi.tutto();
}

TEST_F(GenericPostingTest, RegistrationDateWarnsOnAnotherYearByAllFourDigits) {
    struct Caso {
        const char* data;
        bool valida;
        const char* messaggi;
    };
    // 1925 ends in the same two digits as 2025 and must still give the warning. Another year only
    // warns and the date stays valid; an impossible day makes it invalid.
    const Caso casi[] = {{"15/03/2025", true, ""},
                         {"15/03/1925", true, MSG_ANNO_DIVERSO},
                         {"15/03/2024", true, MSG_ANNO_DIVERSO},
                         {"31/04/2025", false, "La data inserita non è valida: aprile ha 30 giorni"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.data);
        p.amb.messaggi.azzera();
        std::string d = c.data;
        EXPECT_EQ(controlla_data_registrazione(p.ctx, d), c.valida);
        EXPECT_EQ(p.amb.messaggi.tutto(), c.messaggi);
    }
    p.ctx.data_oggi = "02/05/2025";
    // The untouched input mask stands for a date left blank. The check accepts it and writes
    // data_oggi into its argument, which is why the tests pass a string variable.
    std::string d = p.ctx.maschera_data_anno;
    EXPECT_TRUE(controlla_data_registrazione(p.ctx, d));
    EXPECT_EQ(d, "02/05/2025");
}

// ---- Revision ----

TEST_F(GenericPostingTest, OpeningARevisionChangesNothingAndShowsThePostingAsTyped) {
    std::string numero = p.registra_generico(p.generico(
        "Affitto", {{"Fitti passivi", "mar", euro("600"), {}}, {}, {}, {}, {}, {"Banca c/c", "", {}, euro("400")},
                    {}, {"Banca c/c", "bis", {}, euro("200")}},
        "15/03/2025", "000123"));
    const std::string prima = p.stato_archivi();
    RevisioneGenerica r = carica(numero);
    EXPECT_EQ(p.stato_archivi(), prima);
    EXPECT_EQ(r.dati.data_registrazione, "15/03/2025");
    EXPECT_EQ(r.dati.data_documento, "15/03/2025");
    EXPECT_EQ(r.dati.numero_documento, "000123");  // as stored, not as a number
    EXPECT_EQ(r.dati.descrizione, "Affitto");       // without the joining blank
    // Rows 0, 5 and 7 come back packed as 0, 1 and 2.
    EXPECT_EQ(r.dati.righe[0], (RigaGenerica{"Fitti passivi", "mar", euro("600"), {}}));
    EXPECT_EQ(r.dati.righe[1], (RigaGenerica{"Banca c/c", "", {}, euro("400")}));
    EXPECT_EQ(r.dati.righe[2], (RigaGenerica{"Banca c/c", "bis", {}, euro("200")}));
    EXPECT_EQ(r.dati.righe[3], RigaGenerica{});
    EXPECT_EQ(r.originale.righe.size(), 3u);

    RevisioneGenerica assente;
    EXPECT_EQ(carica_revisione(p.ctx, "99", assente), STATO_NON_TROVATO);
}

TEST_F(GenericPostingTest, SavingARevisionUnchangedRewritesItUnderANewNumber) {
    std::string numero = affitto();
    const std::string totali_fitti = p.totali(p.fitti), totali_banca = p.totali(p.banca);
    // Each round replaces a posting of two lines with two new ones, so the number goes 1, 3, 5, 7.
    // Over three rounds an added blank or a total counted twice would build up and show.
    for (int giro = 0; giro < 3; ++giro) {
        RevisioneGenerica r = carica(numero);
        auto esito = registra_revisione(p.ctx, r.originale, r.dati);
        ASSERT_EQ(esito.esito, EsitoRegistrazione::Registrata) << p.amb.messaggi.tutto();
        EXPECT_NE(esito.numero, numero);
        numero = esito.numero;
    }
    auto righe = p.giornale();
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0].chiave, "00000007");
    EXPECT_EQ(righe[0].rec.numero_registrazione, "7");
    EXPECT_EQ(righe[0].rec.descrizione, "Affitto mar");  // no blank added per revision
    EXPECT_EQ(righe[1].rec.descrizione, "Affitto ");
    EXPECT_EQ(righe[0].rec.numero_documento, "000123");
    EXPECT_EQ(p.totali(p.fitti), totali_fitti);
    EXPECT_EQ(p.totali(p.banca), totali_banca);
    EXPECT_EQ(p.totali("00004"), totali_fitti);
    // The old entry rows went with their postings: only the current one's remain.
    EXPECT_EQ(carica(numero).originale.righe_documento.size(), 2u);
    EXPECT_EQ(p.contatore("dati"), 8);
}

TEST_F(GenericPostingTest, RevisionRefusedWhenThePostingChangedMeanwhileOrTheGridIsEmpty) {
    std::string numero = affitto();
    RevisioneGenerica r = carica(numero);
    // Another program changes a line while the revision is open.
    p.sql("UPDATE mc SET descrizione = 'altro' WHERE chiave = '00000002';");
    // Taken after the outside change, so the comparison covers only what the refused calls do.
    const std::string prima = p.stato_archivi();
    // Both sides move to 900 together, so the grid still balances and the refusal can come only
    // from the changed posting.
    r.dati.righe[0].dare = r.dati.righe[1].avere = euro("900");
    auto esito = registra_revisione(p.ctx, r.originale, r.dati);
    EXPECT_EQ(esito.esito, EsitoRegistrazione::Modificata);
    EXPECT_EQ(p.amb.messaggi.tutto(), MSG_REGISTRAZIONE_MODIFICATA);
    EXPECT_EQ(p.stato_archivi(), prima);
    EXPECT_EQ(elimina_movimento(p.ctx, r.originale), EsitoRegistrazione::Modificata);
    EXPECT_EQ(p.stato_archivi(), prima);

    // An empty grid would only delete the posting.
    r = carica(numero);
    // The reload took the altered line into the original, so the posting no longer counts as
    // changed and the empty grid is what gets refused.
    p.amb.messaggi.azzera();
    r.dati.righe = {};
    EXPECT_EQ(registra_revisione(p.ctx, r.originale, r.dati).esito, EsitoRegistrazione::Rifiutata);
    EXPECT_EQ(p.amb.messaggi.tutto(), MSG_NESSUNA_RIGA);
    EXPECT_EQ(p.stato_archivi(), prima);

    // An account renamed since: the whole save is refused by name.
    r = carica(numero);
    p.amb.messaggi.azzera();
    r.dati.righe[1].conto = "Banca chiusa";
    EXPECT_EQ(registra_revisione(p.ctx, r.originale, r.dati).esito, EsitoRegistrazione::Rifiutata);
    EXPECT_EQ(p.amb.messaggi.tutto(), messaggio_conto_mancante("Banca chiusa"));
    // The old posting is still there: the missing account is found before anything of the posting
    // is lost.
    EXPECT_EQ(p.stato_archivi(), prima);
}

TEST_F(GenericPostingTest, DeletingARevisionTakesItsTotalsBack) {
    affitto();
    // Two equal postings, so deleting one must bring the rent total from 2001,00 down to 1000,50
    // rather than to zero.
    std::string numero = affitto();
    RevisioneGenerica r = carica(numero);
    EXPECT_EQ(elimina_movimento(p.ctx, r.originale), EsitoRegistrazione::Registrata);
    EXPECT_EQ(p.giornale().size(), 2u);
    EXPECT_EQ(p.totali(p.fitti), "1000,50/0,00/1000,50");
    EXPECT_EQ(p.totali("00001"), "0,00/1000,50/-1000,50");
}

TEST_F(GenericPostingTest, APostingWithoutEntryRowsIsRebuiltFromItsLines) {
    // Built by hand with no entry rows and posted through PrimaNota directly, so that the revision
    // has only the journal lines to read from.
    Movimento m{"20250320", CAUSALE_MOVIMENTO_GENERICO, {}, {}};
    RigaMovimento d;
    d.codice_conto = p.fitti;
    d.dare = euro("80");
    d.descrizione = "Spese varie apr";
    d.numero_documento = "12";
    d.data_documento = "20250318";
    RigaMovimento a = d;
    a.codice_conto = p.banca;
    // Line a starts as a copy of d, so its debit must be emptied or it would carry both sides.
    a.dare = {};
    a.avere = euro("80");
    a.descrizione = "Spese varie ";
    m.righe = {d, a};
    PrimaNota pn(p.ctx);
    std::string numero;
    ASSERT_EQ(pn.registra(m, numero), STATO_OK);

    RevisioneGenerica r = carica(numero);
    // The line texts are split into description and extra: "Spese varie apr" gives "Spese varie"
    // and "apr", while "Spese varie " gives the same description and an empty extra.
    EXPECT_EQ(r.dati.descrizione, "Spese varie");
    EXPECT_EQ(r.dati.data_documento, "18/03/2025");
    EXPECT_EQ(r.dati.righe[0], (RigaGenerica{"Fitti passivi", "apr", euro("80"), {}}));
    EXPECT_EQ(r.dati.righe[1], (RigaGenerica{"Banca c/c", "", {}, euro("80")}));
    auto esito = registra_revisione(p.ctx, r.originale, r.dati);
    ASSERT_EQ(esito.esito, EsitoRegistrazione::Registrata);
    auto righe = p.giornale();
    // Splitting and joining must cancel out: a save without changes gives each line the text it
    // had.
    EXPECT_EQ(righe[0].rec.descrizione, "Spese varie apr");
    EXPECT_EQ(righe[1].rec.descrizione, "Spese varie ");
    EXPECT_EQ(p.totali(p.fitti), "80,00/0,00/80,00");
}

}  // namespace
