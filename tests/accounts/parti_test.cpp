// Customers and suppliers registered and changed through the engine, on a company made and chosen by the program.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "support/detto.h"
#include "accounts/parti.h"
#include "accounts/piano_prova.h"
#include "companies/nuovo_anno.h"
#include "core/controlli.h"
#include "support/archivi_prova.h"
#include "support/sql.h"

namespace {

using namespace accounts;
using core::Valuta;

using test::esegui_sql;

// Only the name is filled in and every other field keeps its default, so a test sets just the
// fields it is about.
SchedaParte scheda(const std::string& nome) {
    SchedaParte s;
    s.descrizione = nome;
    return s;
}

// Each test gets its own new company "AB" with 2025 as the working year. The constructor of
// PianoProva clears the messages at its end, so a count of messages covers only what the test
// itself caused.
class Parties : public ::testing::Test {
protected:
    test::PianoProva p;
    // A reference into p, so p has to stay declared above it: members are built in the order of
    // their declaration.
    core::Contesto& ctx = p.ctx;

    // Gives only the code, which is empty after a refusal. A test that needs the outcome or the
    // next-year flag calls registra_parte itself.
    std::string registra(TipoParte t, const SchedaParte& s) { return registra_parte(ctx, t, s).codice; }
    // An entry of another year's chart, nothing when it is not there.
    std::optional<core::RecPianoConti> voce_anno(const std::string& anno, const std::string& codice) {
        // Opens a handle of its own on the requested year, because the reads of p.voce go through
        // ctx.hnd_pc, which stays on the working year.
        core::File<core::RecPianoConti> pc;
        EXPECT_EQ(pc.apri(p.amb.store, core::NomeArchivio::di_anno(anno, "AB", "pc")), core::STATO_OK);
        core::RecPianoConti r;
        // Any status but STATO_OK gives nothing, so a caller has to test the result before using
        // the entry.
        if (pc.leggi_uguale(codice, r) != core::STATO_OK) return std::nullopt;
        return r;
    }
};

TEST_F(Parties, RegistrationWritesTheCardUnderTheNextCodeAndIntoTheOpenNextYear) {
    // The next year must be open before the registrations: its chart receives a card at the moment
    // of registration, and anno_successivo is true only then.
    ASSERT_EQ(companies::apri_nuovo_anno(ctx), companies::EsitoNuovoAnno::Aperto);
    // Opening the year may leave messages behind; they are dropped so that the count of 0 further
    // down speaks of the registrations alone.
    p.amb.messaggi.azzera();

    SchedaParte alfa = scheda("Alfa Costruzioni");
    alfa.citta = "Torino";
    alfa.partita_iva = "12345678901";
    alfa.saldo_iniziale = *Valuta::da_testo("1234,56");
    alfa.condizione_pagamento = "R.D. 30 gg. d.f.";
    alfa.note = "<p><b>Buon cliente</b></p>";
    RisultatoRegistrazione r = registra_parte(ctx, TipoParte::Cliente, alfa);
    EXPECT_EQ(r.esito, EsitoRegistrazione::Registrata);
    EXPECT_EQ(r.codice, "00051");
    EXPECT_TRUE(r.anno_successivo);

    SchedaParte beta = scheda("Beta Forniture");
    beta.data_nascita = "01/02/1970";
    beta.comune_nascita = "Asti";
    EXPECT_EQ(registra(TipoParte::Fornitore, beta), "00052");
    EXPECT_EQ(p.amb.messaggi.chiamate.size(), 0u) << p.amb.messaggi.tutto();
    // The counter holds the last code handed out: after 00051 and 00052 it reads 52.
    EXPECT_EQ(p.contatore(), 52);

    struct Atteso {
        std::string codice, tipo, mastro, conto, chiave_tipo, chiave_nominativo;
        const SchedaParte* scheda;
    };
    // Customers hang under ledger 00001 and account 00005, suppliers under 00002 and 00006. The
    // full code joins ledger, account and own code, so Alfa gets 000010000500051. The kind key
    // starts with "c" or "f", while the name key starts with "cf" for both kinds.
    for (const Atteso& a : {Atteso{"00051", "c", "00001", "00005", "cAlfa Costruzioni", "cfAlfa Costruzioni", &alfa},
                            Atteso{"00052", "f", "00002", "00006", "fBeta Forniture", "cfBeta Forniture", &beta}}) {
        // Both years are held to the same values: the entry in 2026 has the same code, keys and
        // opening balance as the one in 2025.
        for (const char* anno : {"2025", "2026"}) {
            auto v = voce_anno(anno, a.codice);
            ASSERT_TRUE(v) << anno << " " << a.codice;
            EXPECT_EQ(v->tipo_conto, a.tipo);
            EXPECT_EQ(v->codice_mastro, a.mastro);
            EXPECT_EQ(v->codice_conto, a.conto);
            EXPECT_EQ(v->codice_completo, a.mastro + a.conto + a.codice);
            EXPECT_EQ(v->natura, "p");
            EXPECT_EQ(v->chiave_tipo, a.chiave_tipo);
            EXPECT_EQ(v->chiave_nominativo, a.chiave_nominativo);
            EXPECT_EQ(v->progressivo_dare, 0);
            EXPECT_EQ(v->progressivo_avere, 0);
            // Nothing has been posted yet, so the final balance must equal the opening one:
            // 1234.56 for Alfa.
            EXPECT_EQ(v->saldo_finale, v->saldo_iniziale);
            // Turning the entry back into a card must give exactly the card that was registered. A
            // field lost on the way into either chart shows up here.
            EXPECT_EQ(scheda_da_voce(*v), *a.scheda);
        }
    }
    EXPECT_EQ(p.voce("00051").saldo_iniziale, 1234.56);
    EXPECT_EQ(p.voce("00052").data_nascita, "01/02/1970");
}

TEST_F(Parties, NextYearKeepsItsOwnEntryOfTheSameNameOrCode) {
    ASSERT_EQ(companies::apri_nuovo_anno(ctx), companies::EsitoNuovoAnno::Aperto);
    // Registered in 2026 first: the name is there; then a code 2025 will hand out is taken there.
    {
        core::File<core::RecPianoConti> pc26;
        ASSERT_EQ(pc26.apri(p.amb.store, core::NomeArchivio::di_anno("2026", "AB", "pc")), core::STATO_OK);
        // Written straight into the 2026 file and not through registra_parte, so neither the
        // counter nor the chart of 2025 knows of these two entries.
        ASSERT_EQ(test::scrivi_da_solo(pc26, "00090", nuova_parte(TipoParte::Cliente, "00090", scheda("Gamma Srl")),
                                       core::INSERISCI),
                  core::STATO_OK);
        ASSERT_EQ(test::scrivi_da_solo(pc26, "00052", nuova_parte(TipoParte::Cliente, "00052", scheda("Altro")),
                                       core::INSERISCI),
                  core::STATO_OK);
    }
    // The name differs from the 2026 entry only in letter case and still counts as the same. 2025
    // takes the card, 2026 keeps its own "Gamma Srl" under 00090, and the skipped copy shows only
    // in anno_successivo, without a message.
    RisultatoRegistrazione gamma = registra_parte(ctx, TipoParte::Cliente, scheda("GAMMA SRL"));
    EXPECT_EQ(gamma.esito, EsitoRegistrazione::Registrata);
    EXPECT_FALSE(gamma.anno_successivo);
    EXPECT_FALSE(voce_anno("2026", gamma.codice));
    // Gamma has used 00051 in 2025, so Delta gets 00052, the very code 2026 already holds for
    // "Altro". The code is not changed to suit 2026: the copy is left out and the entry there
    // stays as it was.
    RisultatoRegistrazione delta = registra_parte(ctx, TipoParte::Cliente, scheda("Delta"));
    EXPECT_EQ(delta.codice, "00052");
    EXPECT_FALSE(delta.anno_successivo);
    EXPECT_EQ(voce_anno("2026", "00052")->descrizione, "Altro");
    EXPECT_EQ(p.amb.messaggi.chiamate.size(), 0u) << p.amb.messaggi.tutto();
}

TEST_F(Parties, WithoutANextYearOnlyTheWorkingYearChanges) {
    // The leading spaces are part of the name and must reach both the description and the kind key
    // unchanged.
    RisultatoRegistrazione r = registra_parte(ctx, TipoParte::Fornitore, scheda("  Con spazi davanti"));
    EXPECT_EQ(r.esito, EsitoRegistrazione::Registrata);
    EXPECT_FALSE(r.anno_successivo);
    // Registering a party must not create the next year's database as a side effect.
    EXPECT_FALSE(p.amb.store.esiste_database(core::Ambito::Anno, "AB", "2026"));
    EXPECT_EQ(p.voce(r.codice).descrizione, "  Con spazi davanti");
    EXPECT_EQ(p.voce(r.codice).chiave_tipo, "f  Con spazi davanti");
    EXPECT_EQ(p.amb.messaggi.chiamate.size(), 0u);
}

TEST_F(Parties, RefusalsWriteNothing) {
    registra(TipoParte::Cliente, scheda("Alfa Spa"));
    p.registra(Livello::Sottoconto, "Cassa", "Costi diversi");
    // Read after the two registrations that prepare the clashes, so every refusal below is
    // measured against a counter that already includes them.
    const int32_t contatore = p.contatore();
    struct Caso {
        const char* nome;
        TipoParte tipo;
        std::string descrizione;
        std::string data_nascita;
        std::string messaggio;
        EsitoRegistrazione esito;
    };
    // "ALFA SPA " clashes with "Alfa Spa" despite its capitals and trailing space, and "cassa"
    // clashes with a sub-account, so a name must be free across the chart and not just among
    // parties of one kind. A name of 31 characters is already too long. 1981 is no leap year, so
    // its 29 February is refused.
    const Caso casi[] = {
        {"blank", TipoParte::Cliente, "   ", "", MSG_RAGIONE_SOCIALE_MANCANTE, EsitoRegistrazione::Rifiutata},
        {"same customer", TipoParte::Cliente, "ALFA SPA ", "", MSG_GIA_REGISTRATO, EsitoRegistrazione::Rifiutata},
        {"an account's name", TipoParte::Fornitore, "cassa", "", MSG_GIA_REGISTRATO, EsitoRegistrazione::Rifiutata},
        {"too long", TipoParte::Cliente, std::string(31, 'x'), "", MSG_DESCRIZIONE_LUNGA,
         EsitoRegistrazione::Rifiutata},
        {"31 April", TipoParte::Fornitore, "Nuovo", "31/04/1980", core::MSG_DATA_NON_VALIDA,
         EsitoRegistrazione::Rifiutata},
        {"29 February 1981", TipoParte::Fornitore, "Nuovo", "29/02/1981", core::MSG_DATA_NON_VALIDA,
         EsitoRegistrazione::Rifiutata},
    };
    for (const Caso& c : casi) {
        p.amb.messaggi.azzera();
        SchedaParte s = scheda(c.descrizione);
        s.data_nascita = c.data_nascita;
        RisultatoRegistrazione r = registra_parte(ctx, c.tipo, s);
        EXPECT_EQ(r.esito, c.esito) << c.nome;
        // A refusal returns an empty code, which is how registra() above tells its callers that
        // nothing was written.
        EXPECT_EQ(r.codice, "") << c.nome;
        EXPECT_TRUE(test::detto(p.amb.messaggi.tutto(), c.messaggio)) << c.nome;
        EXPECT_EQ(p.amb.messaggi.beeps, 1) << c.nome;
        // A refused card must not use up a code, so the counter is compared after every case and
        // not only at the end.
        EXPECT_EQ(p.contatore(), contatore) << c.nome;
    }
    EXPECT_FALSE(p.esiste(codice_locale(contatore + 1)));

    // The counterpart of the 1981 case: 1980 is a leap year, so the date passes. The card gets the
    // first code after the saved counter, which also shows that the six refusals left no gap.
    SchedaParte bisestile = scheda("Nuovo");
    bisestile.data_nascita = "29/02/1980";
    EXPECT_EQ(registra(TipoParte::Fornitore, bisestile), codice_locale(contatore + 1));
}

TEST_F(Parties, CodesPassOverTakenOnesAndStopAt99999) {
    // Two past the counter as it stands now. From 50, "Occupa" takes 00051 and the counter is put
    // back to 50; the registration then finds 00051 in the chart, passes over it and takes 00052.
    const std::string libero = codice_locale(p.contatore() + 2);
    p.registra(Livello::Sottoconto, "Occupa", "Costi diversi");  // takes the next code
    p.imposta_contatore(p.contatore() - 1);                        // the counter lags behind the file
    EXPECT_EQ(registra(TipoParte::Cliente, scheda("Dopo")), libero);
    // The counter must end on the code really used, not merely one above its old value, or the
    // next registration would start again from codes already taken.
    EXPECT_EQ(p.contatore(), numero_codice(libero));

    // With the counter at the highest code there is no next one. The registration is refused with
    // a single message, and neither the counter nor the chart changes.
    p.imposta_contatore(CODICE_MASSIMO);
    p.amb.messaggi.azzera();
    RisultatoRegistrazione r = registra_parte(ctx, TipoParte::Fornitore, scheda("Troppi"));
    EXPECT_EQ(r.esito, EsitoRegistrazione::Rifiutata);
    EXPECT_EQ(p.amb.messaggi.tutto(), MSG_CODICI_ESAURITI);
    EXPECT_EQ(p.contatore(), CODICE_MASSIMO);
    EXPECT_FALSE(cerca_parte(ctx, TipoParte::Fornitore, "Troppi"));
}

TEST_F(Parties, AFailedCounterWriteIsReportedAndLeavesCounterAndChartAsTheyWere) {
    // The trigger makes every insert into the counter table fail, while the chart itself stays
    // writable. Counter and card therefore have to be saved or dropped together: a card kept
    // without its counter would break the last check.
    esegui_sql(p.amb.store.percorso_database(core::Ambito::Anno, "AB", "2025"),
               "CREATE TRIGGER blocca BEFORE INSERT ON pr BEGIN SELECT RAISE(ABORT, 'no'); END;");
    const int32_t contatore = p.contatore();
    RisultatoRegistrazione r = registra_parte(ctx, TipoParte::Cliente, scheda("Alfa"));
    // Fallita stands for an error of the store, unlike Rifiutata, which answers input that breaks
    // a rule.
    EXPECT_EQ(r.esito, EsitoRegistrazione::Fallita);
    ASSERT_EQ(p.amb.messaggi.chiamate.size(), 1u) << p.amb.messaggi.tutto();
    EXPECT_EQ(p.amb.messaggi.chiamate[0].titolo, "Errore durante operazione sugli archivi");
    EXPECT_EQ(p.contatore(), contatore);
    EXPECT_FALSE(cerca_parte(ctx, TipoParte::Cliente, "Alfa"));
}

TEST_F(Parties, TextsWithQuotesAmpersandsAndSqlRoundTripExactly) {
    // Quotes would end an SQL text that is not bound as a parameter, and %, *, ?, [ and # are
    // wildcards in pattern searches. Each name must be stored and found as plain characters.
    const std::string nomi[] = {"O'Hara & Figli", "50% \"sconto\"", "x'); DROP TABLE pc;--", "Caffè Perù *?[#]"};
    for (const std::string& nome : nomi) {
        SchedaParte s = scheda(nome);
        s.indirizzo = "Via dell'Olmo, 3 & 5";
        s.email = nome + "@esempio.it";
        s.note = "<p>" + nome + "</p>";
        std::string codice = registra(TipoParte::Cliente, s);
        ASSERT_FALSE(codice.empty()) << nome;
        // Looked up by the exact name: a wildcard taken as a pattern could find an entry other
        // than the one just registered, which the comparison of codes would show.
        auto t = cerca_parte(ctx, TipoParte::Cliente, nome);
        ASSERT_TRUE(t) << nome;
        EXPECT_EQ(t->codice, codice);
        EXPECT_EQ(scheda_da_voce(t->voce), s) << nome;
    }
    EXPECT_EQ(p.amb.messaggi.chiamate.size(), 0u) << p.amb.messaggi.tutto();
}

// ---- Change ----

class PartyChange : public Parties {
protected:
    std::string cliente;
    void SetUp() override {
        SchedaParte s = scheda("Verdi Snc");
        s.citta = "Torino";
        cliente = registra(TipoParte::Cliente, s);
        // Totals other than zero, so that a change that resets or recomputes them is noticed. With
        // no opening balance the final balance starts at 1220 - 500 = 720.
        p.posta(cliente, 1220, 500);
        p.amb.messaggi.azzera();
    }
};

TEST_F(PartyChange, OpeningBalanceEntersTheFinalBalanceAndTotalsAndCodesStay) {
    auto t = cerca_parte(ctx, TipoParte::Cliente, "Verdi Snc");
    ASSERT_TRUE(t);
    SchedaParte s = scheda_da_voce(t->voce);
    // 10000 cents are 100.00. With the later posting of 30 the debit total is 1250, so the final
    // balance must be 100 + 1250 - 500 = 850.
    s.saldo_iniziale = Valuta::da_centesimi(10000);
    s.telefono = "011 123456";
    // Posted on another PC after the card was loaded: the rewrite keeps it.
    p.posta(cliente, 30, 0);
    // Taken after the second posting, which raises the account too, so any difference found later
    // can come only from the change of the card.
    const core::RecPianoConti conto_prima = p.voce(CONTO_CREDITI_CLIENTI);
    // The name as loaded goes in beside the new card: varia_parte compares the two to decide
    // whether to ask about a rename. Here they are equal, so no question appears.
    EXPECT_EQ(varia_parte(ctx, TipoParte::Cliente, t->codice, t->voce.descrizione, s), EsitoVariazione::Variata);
    core::RecPianoConti v = p.voce(cliente);
    EXPECT_EQ(v.progressivo_dare, 1250);
    EXPECT_EQ(v.progressivo_avere, 500);
    EXPECT_EQ(v.saldo_iniziale, 100);
    EXPECT_EQ(v.saldo_finale, 850);
    EXPECT_EQ(v.telefono, "011 123456");
    EXPECT_EQ(v.codice_completo, "0000100005" + cliente);
    EXPECT_EQ(v.tipo_conto, "c");
    const core::RecPianoConti conto_dopo = p.voce(CONTO_CREDITI_CLIENTI);
    // A customer's opening balance stays on the customer's own entry. The account above it keeps
    // both its opening and its final balance.
    EXPECT_EQ(conto_dopo.saldo_finale, conto_prima.saldo_finale);
    EXPECT_EQ(conto_dopo.saldo_iniziale, conto_prima.saldo_iniziale);
    EXPECT_EQ(p.amb.messaggi.chiamate.size(), 0u) << p.amb.messaggi.tutto();
}

TEST_F(PartyChange, RenameAsksAndNoWritesNothing) {
    SchedaParte s = scheda_da_voce(p.voce(cliente));
    s.descrizione = "Verdi & Figli Snc";
    // The reply is queued before the call, because the question is put and answered inside
    // varia_parte.
    p.amb.messaggi.risposte = {core::RISPOSTA_NO};
    EXPECT_EQ(varia_parte(ctx, TipoParte::Cliente, cliente, "Verdi Snc", s), EsitoVariazione::NonConfermata);
    ASSERT_EQ(p.amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(p.amb.messaggi.chiamate[0].prompt, DOMANDA_RAGIONE_SOCIALE_CAMBIATA);
    EXPECT_EQ(p.amb.messaggi.chiamate[0].stile, core::MSG_DOMANDA_NO);
    EXPECT_EQ(p.voce(cliente).descrizione, "Verdi Snc");

    p.amb.messaggi.azzera();
    p.amb.messaggi.risposte = {core::RISPOSTA_SI};
    // The loaded name is still "Verdi Snc", since the No above left the entry alone. This time the
    // Yes lets the same card through.
    EXPECT_EQ(varia_parte(ctx, TipoParte::Cliente, cliente, "Verdi Snc", s), EsitoVariazione::Variata);
    core::RecPianoConti v = p.voce(cliente);
    EXPECT_EQ(v.descrizione, "Verdi & Figli Snc");
    EXPECT_EQ(v.chiave_tipo, "cVerdi & Figli Snc");
    EXPECT_EQ(v.chiave_nominativo, "cfVerdi & Figli Snc");
    // The keys follow the description, so the old name must no longer lead to the entry.
    EXPECT_FALSE(cerca_parte(ctx, TipoParte::Cliente, "Verdi Snc"));

    // Only the letter case: nothing asked.
    p.amb.messaggi.azzera();
    // Old and new name are compared without regard to case, so no question is put, yet the new
    // spelling is still written to the description and its keys.
    s.descrizione = "VERDI & FIGLI SNC";
    EXPECT_EQ(varia_parte(ctx, TipoParte::Cliente, cliente, "Verdi & Figli Snc", s), EsitoVariazione::Variata);
    EXPECT_EQ(p.amb.messaggi.chiamate.size(), 0u);
    EXPECT_EQ(p.voce(cliente).chiave_tipo, "cVERDI & FIGLI SNC");
}

TEST_F(PartyChange, RefusalsWriteNothing) {
    registra(TipoParte::Fornitore, scheda("Rossi Forniture"));
    const core::RecPianoConti prima = p.voce(cliente);
    struct Caso {
        const char* nome;
        std::string codice;
        std::string descrizione;
        std::string messaggio;
        EsitoVariazione esito;
    };
    // The code 00005 is in the chart, but as an account and not as a customer, so it is answered
    // like an empty code: NessunaVoce, with a beep and no message. A new name is checked against
    // suppliers and accounts as well as customers.
    const Caso casi[] = {
        {"no party loaded", "", "Verdi Snc", "", EsitoVariazione::NessunaVoce},
        {"blank", cliente, " ", MSG_RAGIONE_SOCIALE_MANCANTE, EsitoVariazione::Rifiutata},
        {"a supplier's name", cliente, "rossi forniture", MSG_DESCRIZIONE_GIA_REGISTRATA, EsitoVariazione::Rifiutata},
        {"an account's name", cliente, "Crediti clienti", MSG_DESCRIZIONE_GIA_REGISTRATA, EsitoVariazione::Rifiutata},
        {"a code of another kind", "00005", "Verdi Snc", "", EsitoVariazione::NessunaVoce},
    };
    for (const Caso& c : casi) {
        p.amb.messaggi.azzera();
        // With Yes queued for the rename question, a case can stop only on its own rule and not on
        // a No.
        p.amb.messaggi.risposte = {core::RISPOSTA_SI};
        SchedaParte s = scheda_da_voce(prima);
        s.descrizione = c.descrizione;
        // One cent of opening balance marks the attempt: a card written in spite of the refusal
        // would change the stored balance compared at the end of the loop.
        s.saldo_iniziale = Valuta::da_centesimi(1);
        EXPECT_EQ(varia_parte(ctx, TipoParte::Cliente, c.codice, "Verdi Snc", s), c.esito) << c.nome;
        // The rename question may come up before the refusal, so it is left out and only the text
        // of the refusal itself is compared.
        std::string messaggi;
        for (const auto& m : p.amb.messaggi.chiamate)
            if (m.prompt != DOMANDA_RAGIONE_SOCIALE_CAMBIATA) messaggi += m.prompt;
        EXPECT_EQ(messaggi, c.messaggio) << c.nome;
        EXPECT_GE(p.amb.messaggi.beeps, 1) << c.nome;
        EXPECT_EQ(p.voce(cliente).saldo_iniziale, prima.saldo_iniziale) << c.nome;
    }
}

TEST_F(PartyChange, SupplierBirthDataAreWrittenAndCustomersKeepTheirs) {
    std::string f = registra(TipoParte::Fornitore, scheda("Bianchi"));
    SchedaParte s = scheda_da_voce(p.voce(f));
    s.data_nascita = "29/02/1980";
    s.comune_nascita = "Alba";
    s.provincia_nascita = "cn";
    EXPECT_EQ(varia_parte(ctx, TipoParte::Fornitore, f, "Bianchi", s), EsitoVariazione::Variata);
    EXPECT_EQ(p.voce(f).data_nascita, "29/02/1980");
    EXPECT_EQ(p.voce(f).provincia_nascita, "cn");
    // A date that does not exist refuses the whole change, and the date stored by the accepted
    // change before it stays.
    s.data_nascita = "31/04/1980";
    EXPECT_EQ(varia_parte(ctx, TipoParte::Fornitore, f, "Bianchi", s), EsitoVariazione::Rifiutata);
    EXPECT_EQ(p.voce(f).data_nascita, "29/02/1980");

    // For a customer the change succeeds but the birth date is not written: the entry keeps the
    // empty one it had.
    SchedaParte c = scheda_da_voce(p.voce(cliente));
    c.data_nascita = "01/01/1990";
    EXPECT_EQ(varia_parte(ctx, TipoParte::Cliente, cliente, "Verdi Snc", c), EsitoVariazione::Variata);
    EXPECT_EQ(p.voce(cliente).data_nascita, "");
}

// An empty text means there is nothing to ask. The question comes only for a card that has a name
// and no payment terms, and its wording follows the kind of party.
TEST(PartyCards, ANamedCardWithoutTermsIsAskedAbout) {
    SchedaParte c;
    c.descrizione = "Rossi Srl";
    EXPECT_EQ(domanda_senza_condizioni(TipoParte::Fornitore, c),
              "Nessuna condizione di pagamento scelta: le fatture di questo fornitore non avranno scadenze. "
              "Registrare comunque?");
    EXPECT_NE(domanda_senza_condizioni(TipoParte::Cliente, c).find("questo cliente"), std::string::npos);
    c.condizione_pagamento = "30 gg d.f.";
    EXPECT_EQ(domanda_senza_condizioni(TipoParte::Cliente, c), "");
    c = {};
    c.descrizione = "  ";  // no name: the name's own check speaks first
    EXPECT_EQ(domanda_senza_condizioni(TipoParte::Cliente, c), "");
}

// Empty notes pass, RTF text does not, and one character over LUNGHEZZA_MASSIMA_NOTE is enough to
// refuse.
TEST(PartyNotes, OnlyBoundedNotesOfTheEditorCanBeShown) {
    EXPECT_TRUE(note_leggibili(""));
    EXPECT_TRUE(note_leggibili("<p>ciao</p>"));
    EXPECT_FALSE(note_leggibili("{\\rtf1\\ansi ciao}"));
    EXPECT_FALSE(note_leggibili(std::string(LUNGHEZZA_MASSIMA_NOTE + 1, 'a')));
}

}  // namespace
