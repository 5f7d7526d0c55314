// The journal book: the page as laid out, the progressive totals, page numbering and breaks, and the counters a
// definitive print stores; the posting forms' warning once the book is printed up to a date.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "core/print/avvisi_stampa.h"
#include "core/print/colonne.h"
#include "altra_postazione.h"
#include "giornale_prova.h"
#include "journal/annullamento_riga.h"
#include "libro_numerato.h"
#include "journal/libro_giornale.h"
#include "support/archivi_prova.h"
#include "support/istanza.h"
#include "support/processi.h"
#include "support/sql.h"

namespace {

using namespace journal;
using core::a_sinistra;

struct Stampante : core::Stampante {
    int stampati = 0;
    bool disponibile() override { return true; }
    bool dialogo() override { return true; }
    bool stampa(const core::DocumentoStampa&) override { return ++stampati, true; }
    bool salva_pdf(const core::DocumentoStampa&, const std::string&) override { return true; }
};

struct JournalBook : ::testing::Test, test::GiornaleProva {
    Stampante stampante;
    core::ControlloStampa vsp{ctx, &stampante};
    const std::string R = std::string(99, '-');

    JournalBook() {
        ctx.rec_dataz_lettura.indirizzo = "Via Roma 1";
        ctx.rec_dataz_lettura.citta = "Milano";
        ctx.rec_dataz_lettura.partita_iva = "01234567897";
        posta("20250215", {{fitti, "100"}, {banca, "0", "100"}});
        posta("20250315", {{fitti, "1234,5", "0", "Affitto marzo"}, {banca, "0", "1234,5", "Affitto marzo"}},
              CAUSALE_FATTURA_ACQUISTO, "A/123", "00012");
        imposta(CHIAVE_CONTATORE_GIORNALE, 120);
        core::RecContatore g{120, "20250228"};
        EXPECT_EQ(test::scrivi_da_solo(ctx.hnd_pr, CHIAVE_CONTATORE_GIORNALE, g, core::SCRIVI), core::STATO_OK);
        imposta(CHIAVE_CONTATORE_PAGINA_GIORNALE, 7);
        amb.messaggi.azzera();
    }
    // The first line of posting `numero`.
    core::RecMovContabile prima_riga(const std::string& numero) {
        for (const auto& r : giornale())
            if (r.rec.numero_registrazione == numero) return r.rec;
        ADD_FAILURE() << "no posting " << numero;
        return {};
    }
    ContatoriGiornale letti;  // what the last `marzo` proposed from, as a window opened then
    OpzioniGiornale marzo() {
        StatoGiornale st = leggi_stato_giornale(ctx);
        letti = st.letti;
        OpzioniGiornale o;
        o.dalla = "20250301";
        o.alla = "20250331";
        o.numero_iniziale = st.numero_proposto;
        o.numera_pagine = true;
        o.pagina_iniziale = st.pagina_proposta.value_or(0);
        o.anno_pagina = true;
        o.definitiva = true;
        return o;
    }
    // A definitive book from `dalla` to `alla` as its window prints it, numbered on from the counters as they
    // stand; the pages it printed, when it printed any.
    struct Libro {
        EsitoDefinitiva esito;
        std::vector<std::vector<std::string>> pagine;
        std::optional<std::pair<std::string, std::string>> periodo_stampato;
    };
    Libro definitivo(core::Contesto& c, const std::string& dalla, const std::string& alla) {
        const StatoGiornale st = leggi_stato_giornale(c);
        Stampante s;
        core::ControlloStampa v(c, &s);
        GiornaleDefinitivo d(c, test::libro_numerato(st, dalla, alla), st.letti);
        Libro l;
        l.esito = core::stampa_definitiva(
            c, d,
            [&] {
                d.fatto(stampa_giornale(c, v, d.opzioni()));
                return d.libro.stampato;
            },
            [&] { return v.stampa_documento(); });
        if (s.stampati) l.pagine = v.documento().pagine();
        l.periodo_stampato = d.periodo_stampato();
        return l;
    }
    core::RecContatore contatore_pr(const char* k) {
        core::RecContatore c;
        EXPECT_EQ(ctx.hnd_pr.leggi_uguale(k, c), core::STATO_OK);
        return c;
    }
};

TEST_F(JournalBook, DefinitivePrintGivesThePageAndStoresTheCountersThatTheNextOpeningProposes) {
    StatoGiornale st = leggi_stato_giornale(ctx);
    EXPECT_EQ(st.ultima_stampa, "28/02/2025");
    EXPECT_EQ(st.numero_proposto, 121);
    EXPECT_EQ(st.pagina_proposta, 8);

    OpzioniGiornale o = marzo();
    ASSERT_EQ(controlla_opzioni_giornale(ctx, "31/03/2025", o), ErroreGiornale::Nessuno);
    EsitoGiornale e = stampa_giornale(ctx, vsp, o);
    // Held for its caller, nothing stored until it went out.
    EXPECT_EQ(stampante.stampati, 0);
    EXPECT_EQ(contatore_pr(CHIAVE_CONTATORE_GIORNALE).valore, 120);
    ASSERT_TRUE(vsp.stampa_documento());
    ContatoriGiornale ora;
    EXPECT_EQ(registra_giornale(ctx, o, e, letti, ora), EsitoDefinitiva::Valida);
    EXPECT_EQ(ora, (ContatoriGiornale{122, "20250331", 8}));
    auto pagine = vsp.documento().pagine();
    ASSERT_EQ(pagine.size(), 1u);
    const std::string amm = "    1.234,50";
    std::vector<std::string> atteso = {
        R,
        std::string(37, ' ') + "GIORNALE CONTABILITA'",
        a_sinistra("Rossi Srl", 89) + "2025/8",
        "Via Roma 1",
        "Milano",
        "P.IVA 01234567897",
        R,
        "Numero  Data reg.   N. doc.          Data doc.      Prot.",
        "  Descrizione movimento                Conto                                    Dare          Avere",
        R,
        "0000121 15/03/2025  A/123            15/03/2025    12",
        "  Affitto marzo                        Fitti passivi                        1.234,50" + std::string(15, ' '),
        "0000122 15/03/2025  A/123            15/03/2025    12",
        "  Affitto marzo                        Banca c/c                     " + std::string(15, ' ') +
            "       1.234,50",
        R,
        "Totali progressivi ",
        "Dare : 1.334,50",
        "Avere: 1.334,50",
        R,
    };
    EXPECT_EQ(pagine[0], atteso);
    // The debit's last digit in column 84.
    EXPECT_EQ(pagine[0][11].find("1.234,50") + 8, 84u);

    EXPECT_EQ(contatore_pr(CHIAVE_CONTATORE_GIORNALE).valore, 122);
    EXPECT_EQ(contatore_pr(CHIAVE_CONTATORE_GIORNALE).valore_testo, "20250331");
    EXPECT_EQ(contatore_pr(CHIAVE_CONTATORE_PAGINA_GIORNALE).valore, 8);
    st = leggi_stato_giornale(ctx);
    EXPECT_EQ(st.numero_proposto, 123);
    EXPECT_EQ(st.pagina_proposta, 9);
    EXPECT_EQ(st.ultima_stampa, "31/03/2025");

    // The posting forms' warning.
    amb.messaggi.azzera();
    EXPECT_TRUE(core::controlla_stampa_giornale(ctx, ctx.hnd_pr, "31/03/2025"));
    EXPECT_EQ(amb.messaggi.tutto(), "Il giornale di contabilità è stampato in definitivo fino al 31/03/2025: la "
                                    "prossima stampa in definitivo riporta la registrazione del 31/03/2025 dopo "
                                    "l'ultima riga stampata.");
    EXPECT_FALSE(core::controlla_stampa_giornale(ctx, ctx.hnd_pr, "01/04/2025"));
}

TEST_F(JournalBook, PagesBreakAfterTheLineThatPassesTheLimitAndNumberOnWithoutHeaderOptions) {
    ctx.righe_pagina = 10;
    // Without document date; an account gone from the chart prints an empty name, never the previous line's.
    std::string tolto = registra(accounts::Livello::Sottoconto, "Conto tolto", "Costi diversi");
    posta("20250320", {{fitti, "5"}, {tolto, "0", "5"}}, CAUSALE_MOVIMENTO_GENERICO, "7", {}, std::string{});
    sql("DELETE FROM pc WHERE chiave = '" + tolto + "';");
    OpzioniGiornale o = marzo();
    o.anno_pagina = false;
    o.definitiva = false;
    stampa_giornale(ctx, vsp, o);
    auto pagine = vsp.documento().pagine();
    // Each page: 9 header lines, a journal line (with its separator when a posting starts), the closing rule.
    ASSERT_EQ(pagine.size(), 5u);
    EXPECT_EQ(pagine[0][2], a_sinistra("Rossi Srl", 94) + " 8");
    EXPECT_EQ(pagine[3][2], a_sinistra("Rossi Srl", 94) + " 11");
    EXPECT_EQ(pagine[0].size(), 13u);
    EXPECT_EQ(pagine[1].size(), 12u);
    EXPECT_EQ(pagine[1][9].substr(0, 7), "0000122");
    EXPECT_EQ(pagine[2][10], "0000123 20/03/2025  7                " + std::string(10, ' '));
    EXPECT_EQ(pagine[3][10].substr(39, 30), std::string(30, ' '));
    EXPECT_NE(amb.messaggi.tutto().find("773"), std::string::npos);
    // A provisional print stores nothing.
    EXPECT_EQ(contatore_pr(CHIAVE_CONTATORE_GIORNALE).valore, 120);
    EXPECT_EQ(contatore_pr(CHIAVE_CONTATORE_PAGINA_GIORNALE).valore, 7);

    // No header: lines 3-6 empty, no page number.
    o.intestazione = false;
    o.numera_pagine = false;
    stampa_giornale(ctx, vsp, o);
    auto senza = vsp.documento().pagine();
    EXPECT_EQ(std::vector<std::string>(senza[0].begin() + 2, senza[0].begin() + 6),
              std::vector<std::string>(4, ""));
}

TEST_F(JournalBook, ChecksOfOkAndAnEmptyPeriod) {
    OpzioniGiornale o = marzo();
    // A definitive print ends in the working year; a provisional one takes any valid date.
    EXPECT_EQ(controlla_opzioni_giornale(ctx, "31/01/2026", o), ErroreGiornale::DataFinale);
    o.definitiva = false;
    EXPECT_EQ(controlla_opzioni_giornale(ctx, "31/01/2026", o), ErroreGiornale::Nessuno);
    EXPECT_EQ(controlla_opzioni_giornale(ctx, "28/02/2025", o), ErroreGiornale::DataFinaleMinore);
    o.pagina_iniziale = 0;
    EXPECT_EQ(controlla_opzioni_giornale(ctx, "31/03/2025", o), ErroreGiornale::PaginaZero);
    EXPECT_EQ(amb.messaggi.chiamate.back().prompt, MSG_PAGINA_ZERO);

    // Nothing between the dates: header, rule, the year's totals up to the date; the number stays.
    o = marzo();
    o.definitiva = false;
    o.dalla = o.alla = "20250316";
    EsitoGiornale e = stampa_giornale(ctx, vsp, o);
    auto pagine = vsp.documento().pagine();
    ASSERT_EQ(pagine[0].size(), 14u);
    EXPECT_EQ(pagine[0][11], "Dare : 1.334,50");
    EXPECT_EQ(e.ultimo_numero, 120);
    // Stored from the first day not printed, an empty period moves the final date on and leaves the number.
    o = marzo();
    o.alla = "20250314";
    e = stampa_giornale(ctx, vsp, o);
    EXPECT_EQ(e.ultimo_numero, 120);
    ContatoriGiornale ora;
    EXPECT_EQ(registra_giornale(ctx, o, e, letti, ora), EsitoDefinitiva::Valida) << amb.messaggi.tutto();
    EXPECT_EQ(contatore_pr(CHIAVE_CONTATORE_GIORNALE).valore_testo, "20250314");
    EXPECT_EQ(contatore_pr(CHIAVE_CONTATORE_GIORNALE).valore, 120);
}

// A definitive book goes on from the counters stored (28/02/2025, line 120, page 7 here); the year's first print
// numbers from any line and page (a book carried on from elsewhere) and starts on 1 January, or later when no
// posting comes before it. Any other first date, number or page is refused with the one it must have. A book from
// a day already printed is a reprint, numbered by its first print.
TEST_F(JournalBook, ADefinitiveBookGoesOnFromTheStoredCountersAndNothingElse) {
    const ContatoriGiornale stampato = leggi_stato_giornale(ctx).letti;
    const std::string giorno = "Il giornale è stampato in definitivo fino al 28/02/2025: la stampa in definitivo "
                               "riprende dal 01/03/2025, il primo giorno non stampato";
    const std::string riga = "L'ultima riga stampata in definitivo è la numero 120: la stampa in definitivo numera "
                             "le righe dal numero 121";
    const std::string foglio = "L'ultimo foglio stampato in definitivo è il numero 7: la stampa in definitivo "
                               "numera i fogli dal numero 8";
    const struct {
        const char* caso;
        ContatoriGiornale letti;
        const char* dalla;
        int32_t numero;
        bool pagine;
        int32_t pagina;
        ErroreGiornale errore;
        std::string testo;
    } casi[] = {
        {"goes on", stampato, "20250301", 121, true, 8, ErroreGiornale::Nessuno, ""},
        {"days skipped", stampato, "20250315", 121, true, 8, ErroreGiornale::DataIniziale, giorno},
        {"number back", stampato, "20250301", 1, true, 8, ErroreGiornale::Numero, riga},
        {"number ahead", stampato, "20250301", 122, true, 8, ErroreGiornale::Numero, riga},
        {"page back", stampato, "20250301", 121, true, 1, ErroreGiornale::Pagina, foglio},
        {"pages not numbered", stampato, "20250301", 121, false, 1, ErroreGiornale::Nessuno, ""},
        {"reprint", stampato, "20250201", 5, true, 1, ErroreGiornale::Nessuno, ""},
        {"first print", {}, "20250101", 1, true, 12, ErroreGiornale::Nessuno, ""},
        {"first print later, postings before",
         {},
         "20250301",
         1,
         true,
         1,
         ErroreGiornale::DataIniziale,
         "Il giornale non è ancora stampato in definitivo e ha registrazioni dal 15/02/2025, prima del "
         "01/03/2025: "
         "la stampa in definitivo inizia dal 01/01/2025, il primo giorno dell'anno"},
        {"first print later, nothing before", {}, "20250215", 1, true, 1, ErroreGiornale::Nessuno, ""},
        {"first print carried on", {}, "20250101", 1201, true, 31, ErroreGiornale::Nessuno, ""},
        {"first print from line 0",
         {},
         "20250101",
         0,
         false,
         1,
         ErroreGiornale::Numero,
         "La stampa in definitivo numera le righe da un numero maggiore di zero"},
        {"year printed whole", {120, "20251231", 7}, "20250301", 3, true, 1, ErroreGiornale::Nessuno, ""},
        {"day, number and page all wrong: one message", stampato, "20250315", 1, true, 1,
         ErroreGiornale::DataIniziale, giorno + "\n" + riga + "\n" + foglio},
        {"first print later with postings before, from line 0 and page 0",
         {},
         "20250301",
         0,
         true,
         0,
         ErroreGiornale::DataIniziale,
         "Il giornale non è ancora stampato in definitivo e ha registrazioni dal 15/02/2025, prima del "
         "01/03/2025: "
         "la stampa in definitivo inizia dal 01/01/2025, il primo giorno dell'anno\nLa stampa in definitivo "
         "numera "
         "le righe da un numero maggiore di zero\n" +
             std::string(MSG_PAGINA_ZERO)},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        OpzioniGiornale o = marzo();
        o.dalla = c.dalla;
        o.numero_iniziale = c.numero;
        o.numera_pagine = c.pagine;
        o.pagina_iniziale = c.pagina;
        std::string testo;
        EXPECT_EQ(seguito_giornale(ctx, o, c.letti, testo), c.errore);
        EXPECT_EQ(testo, c.testo);
    }
}

// The rule is the engine's: a definitive print through the sequence alone, with no window, is refused the same
// way before any document is made, and stores nothing.
TEST_F(JournalBook, TheBooksRuleHoldsForEveryCallerOfTheSequence) {
    const ContatoriGiornale prima = leggi_stato_giornale(ctx).letti;
    const struct {
        const char* dalla;
        int32_t numero;
        int32_t pagina;
        const char* detto;
    } casi[] = {
        {"20250310", 121, 8,
         "Il giornale è stampato in definitivo fino al 28/02/2025: la stampa in definitivo riprende dal 01/03/2025, "
         "il primo giorno non stampato"},
        {"20250301", 1, 8,
         "L'ultima riga stampata in definitivo è la numero 120: la stampa in definitivo numera le righe dal numero "
         "121"},
        {"20250301", 121, 3,
         "L'ultimo foglio stampato in definitivo è il numero 7: la stampa in definitivo numera i fogli dal numero 8"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.detto);
        OpzioniGiornale o = marzo();
        o.dalla = c.dalla;
        o.numero_iniziale = c.numero;
        o.pagina_iniziale = c.pagina;
        GiornaleDefinitivo d(ctx, o, letti);
        bool fatto = false;
        amb.messaggi.azzera();
        EXPECT_EQ(core::stampa_definitiva(ctx, d, [&] { return fatto = true; }, [] { return true; }),
                  EsitoDefinitiva::Annullata);
        EXPECT_FALSE(fatto);
        EXPECT_EQ(amb.messaggi.tutto(), c.detto);
        EXPECT_EQ(d.fuori_seguito_detto(), c.detto);
        EXPECT_EQ(leggi_stato_giornale(ctx).letti, prima);
        // The store on its own meets the same rule.
        amb.messaggi.azzera();
        EsitoGiornale e;
        e.stampato = true;
        e.ultimo_numero = c.numero + 10;
        ContatoriGiornale ora;
        EXPECT_EQ(registra_giornale(ctx, o, e, letti, ora), EsitoDefinitiva::Annullata);
        EXPECT_EQ(amb.messaggi.tutto(), c.detto);
        EXPECT_EQ(leggi_stato_giornale(ctx).letti, prima);
    }
    // Nor does it store a period printed for good already, which only a reprint gives again.
    OpzioniGiornale o = marzo();
    o.dalla = "20250201";
    o.alla = "20250228";
    EsitoGiornale e;
    e.stampato = true;
    e.ultimo_numero = 200;
    ContatoriGiornale ora;
    amb.messaggi.azzera();
    EXPECT_EQ(registra_giornale(ctx, o, e, letti, ora), EsitoDefinitiva::Annullata);
    EXPECT_NE(amb.messaggi.tutto().find("il periodo è già stampato in definitivo"), std::string::npos)
        << amb.messaggi.tutto();
    EXPECT_EQ(leggi_stato_giornale(ctx).letti, prima);
}

// A chart entry that cannot be read in a definitive book, its record unreadable or gone: one report, no
// document, the counters as they were.
TEST_F(JournalBook, AChartEntryThatCannotBeReadStopsTheDefinitiveBook) {
    const std::string guasto = registra(accounts::Livello::Sottoconto, "Conto guasto", "Costi diversi");
    const std::string tolto = registra(accounts::Livello::Sottoconto, "Conto tolto", "Costi diversi");
    posta("20250320", {{fitti, "5"}, {guasto, "0", "5"}});
    posta("20250321", {{tolto, "7"}, {fitti, "0", "7"}});
    posta("20250322", {{guasto, "9"}, {tolto, "0", "9"}});
    const struct {
        const char* nome;
        std::function<void()> guasta, ripara;
    } casi[] = {
        {"unreadable", [&] { test::guasta_letture(percorso_anno(), "pc", guasto); },
         [&] { test::ripara_letture(percorso_anno(), "pc"); }},
        {"gone", [&] { sql("DELETE FROM pc WHERE chiave = '" + tolto + "';"); }, [] {}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        c.guasta();
        const std::string prima = test::contenuto(amb.store, core::NomeArchivio::di_anno("2025", "AB", "pr"));
        amb.messaggi.azzera();
        EsitoGiornale e = stampa_giornale(ctx, vsp, marzo());
        EXPECT_FALSE(e.stampato);
        EXPECT_TRUE(vsp.documento().operazioni.empty());
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_NE(amb.messaggi.tutto().find("773"), std::string::npos) << amb.messaggi.tutto();
        EXPECT_EQ(test::contenuto(amb.store, core::NomeArchivio::di_anno("2025", "AB", "pr")), prima);
        c.ripara();
    }
}

// What the book asks and says around the stored final date (28/02/2025 here): a book from that date or before
// asks, one from the day after does not; another PC's book is gone on from the day after, none after 31/12.
TEST_F(JournalBook, TheQuestionAndTheMessageFollowTheStoredFinalDate) {
    const ContatoriGiornale letti = leggi_stato_giornale(ctx).letti;
    ASSERT_EQ(letti.ultima_data, "20250228");
    const std::string domanda =
        "Il giornale è già stampato in definitivo fino al 28/02/2025: stampare di nuovo in definitivo?";
    for (auto [dalla, attesa] : {std::pair{"20250101", domanda}, std::pair{"20250228", domanda},
                                 std::pair{"20250301", std::string{}}}) {
        OpzioniGiornale o = marzo();
        o.dalla = dalla;
        EXPECT_EQ(GiornaleDefinitivo(ctx, o, letti).domanda_ristampa(), attesa) << dalla;
        EXPECT_EQ(GiornaleDefinitivo(ctx, o, ContatoriGiornale{}).domanda_ristampa(), "") << dalla;
    }
    for (auto [data, dopo] : {std::pair{"20240228", "20240229"}, std::pair{"20250228", "20250301"},
                              std::pair{"20251130", "20251201"}, std::pair{"20251231", ""}, std::pair{"", ""}})
        EXPECT_EQ(prima_data_da_stampare(ContatoriGiornale{1, data, {}}).value_or(""), dopo) << data;
    EXPECT_EQ(testo_giornale_stampato_altrove(ContatoriGiornale{9, "20251231", {}}),
              "Il giornale è stato stampato in definitivo da un'altra postazione fino al 31/12/2025");
}

// Another PC prints the book for good while this PC's definitive book is out: the unit that stores finds the
// counters changed and stores nothing; the check before a book refuses the stale counters and passes the new.
TEST_F(JournalBook, CountersStoredByAnotherPcSinceTheWindowReadThemAreNeverOverwritten) {
    OpzioniGiornale o = marzo();
    EsitoGiornale e = stampa_giornale(ctx, vsp, o);
    ASSERT_TRUE(e.stampato && vsp.stampa_documento());
    const ContatoriGiornale altrove = test::giornale_stampato_altrove(amb.store.cartella(), "Rossi Srl", "2025",
                                                                      "20250301", "20250331");
    EXPECT_EQ(altrove.ultimo_numero, 122);
    EXPECT_EQ(altrove.ultima_data, "20250331");
    EXPECT_EQ(altrove, leggi_stato_giornale(ctx).letti);
    const std::string dopo = test::contenuto(amb.store, core::NomeArchivio::di_anno("2025", "AB", "pr"));
    amb.messaggi.azzera();
    ContatoriGiornale ora;
    EXPECT_EQ(registra_giornale(ctx, o, e, letti, ora), EsitoDefinitiva::Superata);
    EXPECT_EQ(ora, altrove);
    EXPECT_EQ(amb.messaggi.tutto(), "Il giornale è stato stampato in definitivo da un'altra postazione fino al "
                                    "31/03/2025: ripetere la stampa dal 01/04/2025");
    EXPECT_EQ(test::contenuto(amb.store, core::NomeArchivio::di_anno("2025", "AB", "pr")), dopo);

    amb.messaggi.azzera();
    EXPECT_EQ(controlla_contatori_giornale(ctx, letti, ora), EsitoDefinitiva::Superata);
    EXPECT_EQ(ora, altrove);
    EXPECT_EQ(controlla_contatori_giornale(ctx, altrove, ora), EsitoDefinitiva::Valida);
    EXPECT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
}

// March printed for good, then April; March printed again after the question comes out with its own numbers
// and page, April's counters still stored. A reprint from a date inside a printed period, or of a period
// printed before prints were recorded, is refused and names the period to print again.
TEST_F(JournalBook, APeriodPrintedAgainComesOutAsFirstPrintedAndLeavesTheLatestCountersStored) {
    posta("20250410", {{fitti, "50"}, {banca, "0", "50"}});
    const Libro marzo = definitivo(ctx, "20250301", "20250331");
    ASSERT_EQ(marzo.esito, EsitoDefinitiva::Valida) << amb.messaggi.tutto();
    ASSERT_EQ(marzo.pagine.size(), 1u);
    EXPECT_EQ(marzo.pagine[0][2], a_sinistra("Rossi Srl", 94) + " 8");
    EXPECT_EQ(marzo.pagine[0][10].substr(0, 7), "0000121");
    ASSERT_EQ(definitivo(ctx, "20250401", "20250430").esito, EsitoDefinitiva::Valida);
    const ContatoriGiornale aprile{124, "20250430", 9};
    ASSERT_EQ(leggi_stato_giornale(ctx).letti, aprile);

    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    const Libro di_nuovo = definitivo(ctx, "20250301", "20250331");
    EXPECT_EQ(di_nuovo.esito, EsitoDefinitiva::Valida);
    EXPECT_EQ(amb.messaggi.tutto(),
              "Il giornale è già stampato in definitivo fino al 30/04/2025: stampare di nuovo in definitivo?");
    EXPECT_EQ(di_nuovo.pagine, marzo.pagine);
    EXPECT_EQ(leggi_stato_giornale(ctx).letti, aprile);

    // No: nothing printed, nothing stored.
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    EXPECT_EQ(definitivo(ctx, "20250301", "20250331").esito, EsitoDefinitiva::Annullata);
    EXPECT_EQ(leggi_stato_giornale(ctx).letti, aprile);

    const struct {
        const char* dalla;
        const char* alla;
        const char* detto;
        std::optional<std::pair<std::string, std::string>> periodo;
    } rifiutate[] = {
        {"20250315", "20250331",
         "Il 15/03/2025 è nella stampa in definitivo del giornale dal 01/03/2025 al 31/03/2025: una ristampa in "
         "definitivo ripete quel periodo, con i suoi numeri e le sue pagine",
         std::pair{std::string("20250301"), std::string("20250331")}},
        {"20250301", "20250430",
         "Il 01/03/2025 è nella stampa in definitivo del giornale dal 01/03/2025 al 31/03/2025: una ristampa in "
         "definitivo ripete quel periodo, con i suoi numeri e le sue pagine",
         std::pair{std::string("20250301"), std::string("20250331")}},
        {"20250201", "20250228",
         "Per il giornale dal 01/02/2025 non è registrata una stampa in definitivo: non si può ristampare in "
         "definitivo",
         std::nullopt},
    };
    for (const auto& r : rifiutate) {
        SCOPED_TRACE(r.dalla);
        amb.messaggi.azzera();
        const Libro l = definitivo(ctx, r.dalla, r.alla);
        EXPECT_EQ(l.esito, EsitoDefinitiva::Annullata);
        EXPECT_EQ(amb.messaggi.tutto(), r.detto);
        EXPECT_TRUE(l.pagine.empty());
        EXPECT_EQ(l.periodo_stampato, r.periodo);
        EXPECT_EQ(leggi_stato_giornale(ctx).letti, aprile);
    }
}

// The totals a page closes with.
std::string dare_progressivo(const std::vector<std::vector<std::string>>& pagine) {
    for (const std::string& riga : pagine.back())
        if (riga.rfind("Dare : ", 0) == 0) return riga.substr(7);
    return {};
}
// The numbered lines of a book, "number date".
std::vector<std::string> righe_numerate(const std::vector<std::vector<std::string>>& pagine) {
    std::vector<std::string> v;
    for (const auto& pagina : pagine)
        for (const auto& riga : pagina)
            if (riga.size() > 18 && riga.compare(0, 3, "000") == 0) v.push_back(riga.substr(0, 18));
    return v;
}

// March and April printed for good (lines 121-124, pages 8-9); then a sale dated 20/03 and a posting dated 30/04
// saved. May for good waits, naming the sale; dated in May through its revision, the sale goes in May's book,
// after the posting of 30/04 that the book takes first, and May's totals are April's plus May's lines.
TEST_F(JournalBook, APostingLeftOutOfTheBookHoldsTheNextPrintUntilItIsDatedOn) {
    ASSERT_EQ(definitivo(ctx, "20250301", "20250331").esito, EsitoDefinitiva::Valida) << amb.messaggi.tutto();
    posta("20250410", {{fitti, "50"}, {banca, "0", "50"}});
    const Libro aprile = definitivo(ctx, "20250401", "20250430");
    ASSERT_EQ(aprile.esito, EsitoDefinitiva::Valida) << amb.messaggi.tutto();
    const ContatoriGiornale stampato{124, "20250430", 9};
    ASSERT_EQ(leggi_stato_giornale(ctx).letti, stampato);
    const std::string tardiva = registra_generico(generico(
        "Vendita tardiva", {{"Fitti passivi", "", test::euro("220"), {}}, {"Banca c/c", "", {}, test::euro("220")}},
        "20/03/2025"));
    posta("20250430", {{fitti, "7"}, {banca, "0", "7"}});
    posta("20250505", {{fitti, "1099,99"}, {banca, "0", "1099,99"}});
    const std::string prima = stato_archivi();

    amb.messaggi.azzera();
    Libro maggio = definitivo(ctx, "20250501", "20250531");
    EXPECT_EQ(maggio.esito, EsitoDefinitiva::Annullata);
    EXPECT_TRUE(maggio.pagine.empty());
    EXPECT_EQ(amb.messaggi.tutto(),
              "Il giornale è stampato in definitivo fino al 30/04/2025 e ha registrazioni di giorni già stampati che "
              "nessuna stampa in definitivo contiene:\nn. " + tardiva + " del 20/03/2025 Vendita tardiva\nDare a "
              "ciascuna, con la sua revisione, una data di registrazione non anteriore al 30/04/2025: la stampa in "
              "definitivo la riporta dopo l'ultima riga stampata");
    EXPECT_EQ(stato_archivi(), prima);

    journal::RevisioneGenerica r;
    ASSERT_EQ(journal::carica_revisione(ctx, tardiva, r), core::STATO_OK);
    r.dati.data_registrazione = "02/05/2025";
    r.dati.data_documento = "02/05/2025";
    ASSERT_EQ(journal::registra_revisione(ctx, r.originale, r.dati).esito, journal::EsitoRegistrazione::Registrata)
        << amb.messaggi.tutto();
    amb.messaggi.azzera();
    maggio = definitivo(ctx, "20250501", "20250531");
    ASSERT_EQ(maggio.esito, EsitoDefinitiva::Valida) << amb.messaggi.tutto();
    EXPECT_EQ(righe_numerate(maggio.pagine),
              (std::vector<std::string>{"0000125 30/04/2025", "0000126 30/04/2025", "0000127 02/05/2025",
                                        "0000128 02/05/2025", "0000129 05/05/2025", "0000130 05/05/2025"}));
    EXPECT_EQ(maggio.pagine[0][2], a_sinistra("Rossi Srl", 94) + " 10");
    const core::Valuta x = *core::Valuta::da_testo(dare_progressivo(aprile.pagine));
    EXPECT_EQ(dare_progressivo(maggio.pagine), (x + test::euro("1326,99")).formatta());
    EXPECT_EQ(leggi_stato_giornale(ctx).letti, (ContatoriGiornale{130, "20250531", 10}));
}

// The year printed for good to 31/12; the closing postings of 31/12 saved afterwards. The window proposes that
// day, and its print takes them, numbered and paged on, its totals going on from December's.
TEST_F(JournalBook, TheClosingPostingsAfterDecemberWentOutAreTakenByAPrintOfTheLastDay) {
    const Libro anno = definitivo(ctx, "20250301", "20251231");
    ASSERT_EQ(anno.esito, EsitoDefinitiva::Valida) << amb.messaggi.tutto();
    EXPECT_FALSE(leggi_stato_giornale(ctx).dalla_proposta);
    posta("20251231", {{banca, "1334,5", "0", "Chiusura"}, {fitti, "0", "1334,5", "Chiusura"}});
    const StatoGiornale st = leggi_stato_giornale(ctx);
    EXPECT_EQ(st.dalla_proposta, "20251231");
    EXPECT_EQ(st.numero_proposto, 123);

    amb.messaggi.azzera();
    const Libro chiusura = definitivo(ctx, "20251231", "20251231");
    ASSERT_EQ(chiusura.esito, EsitoDefinitiva::Valida) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.tutto(), "");
    EXPECT_EQ(righe_numerate(chiusura.pagine),
              (std::vector<std::string>{"0000123 31/12/2025", "0000124 31/12/2025"}));
    EXPECT_EQ(chiusura.pagine[0][2], a_sinistra("Rossi Srl", 94) + " 9");
    EXPECT_EQ(dare_progressivo(chiusura.pagine),
              (*core::Valuta::da_testo(dare_progressivo(anno.pagine)) + test::euro("1334,5")).formatta());
    EXPECT_EQ(leggi_stato_giornale(ctx).letti, (ContatoriGiornale{124, "20251231", 9}));
    EXPECT_FALSE(leggi_stato_giornale(ctx).dalla_proposta);

    // A correction dated 31/12 once that day went out: a print of the day again goes on with it, numbered on,
    // no reprint asked, and the book then holds it.
    const std::string rettifica = posta("20251231", {{banca, "10", "0", "Rettifica"}, {fitti, "0", "10", "Rettifica"}});
    EXPECT_EQ(leggi_stato_giornale(ctx).dalla_proposta, "20251231");
    amb.messaggi.azzera();
    const Libro correzione = definitivo(ctx, "20251231", "20251231");
    ASSERT_EQ(correzione.esito, EsitoDefinitiva::Valida) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.tutto(), "");
    EXPECT_EQ(righe_numerate(correzione.pagine),
              (std::vector<std::string>{"0000125 31/12/2025", "0000126 31/12/2025"}));
    EXPECT_EQ(dare_progressivo(correzione.pagine),
              (*core::Valuta::da_testo(dare_progressivo(chiusura.pagine)) + test::euro("10")).formatta());
    EXPECT_EQ(leggi_stato_giornale(ctx).letti.ultimo_numero, 126);
    EXPECT_FALSE(leggi_stato_giornale(ctx).dalla_proposta);
    int stato = core::STATO_OK;
    // Its correction goes on 31/12 itself, the day a print of the last day still takes, in the words every book's
    // refusal uses.
    EXPECT_EQ(journal::rifiuto_registrazione(ctx, prima_riga(rettifica), stato),
              "La registrazione n. " + rettifica + " del 31/12/2025 è nella stampa in definitivo del giornale dal "
              "31/12/2025 al 31/12/2025: non si può eliminare né modificare. Per correggerla registrare una rettifica "
              "con una data di registrazione non anteriore al 31/12/2025");
}

// A book begun on 1 April with nothing dated before; a posting of 15 February saved since is in no page: May
// waits for it, naming it, and its deletion is not refused.
TEST_F(JournalBook, ABookBegunInAprilWaitsForAPostingOfFebruary) {
    core::RecContatore g{120, ""};
    ASSERT_EQ(test::scrivi_da_solo(ctx.hnd_pr, CHIAVE_CONTATORE_GIORNALE, g, core::SCRIVI), core::STATO_OK);
    for (const auto& r : giornale()) {
        journal::RevisioneGenerica x;
        if (journal::carica_revisione(ctx, r.rec.numero_registrazione, x) == core::STATO_OK)
            journal::elimina_movimento(ctx, x.originale);
    }
    ASSERT_TRUE(giornale().empty()) << amb.messaggi.tutto();
    posta("20250410", {{fitti, "50"}, {banca, "0", "50"}});
    ASSERT_EQ(definitivo(ctx, "20250401", "20250430").esito, EsitoDefinitiva::Valida) << amb.messaggi.tutto();
    const std::string febbraio = posta("20250215", {{fitti, "7", "0", "Tardiva"}, {banca, "0", "7", "Tardiva"}});
    posta("20250505", {{fitti, "9"}, {banca, "0", "9"}});
    const std::string prima = stato_archivi();

    amb.messaggi.azzera();
    EXPECT_EQ(definitivo(ctx, "20250501", "20250531").esito, EsitoDefinitiva::Annullata);
    EXPECT_NE(amb.messaggi.tutto().find("n. " + febbraio + " del 15/02/2025 Tardiva"), std::string::npos)
        << amb.messaggi.tutto();
    EXPECT_EQ(stato_archivi(), prima);
    int stato = core::STATO_OK;
    EXPECT_EQ(journal::rifiuto_registrazione(ctx, prima_riga(febbraio), stato), "");
    EXPECT_EQ(stato, core::STATO_OK);
}

// What a definitive print holds stays as printed: the March posting once March went out, and February's, printed
// before prints were recorded. Deleting it, revising it or deleting one of its lines is refused, naming the print
// and what to do, and nothing changes; a posting no print holds is deleted.
TEST_F(JournalBook, APostingAPrintHoldsIsNeitherDeletedNorChanged) {
    ASSERT_EQ(definitivo(ctx, "20250301", "20250331").esito, EsitoDefinitiva::Valida) << amb.messaggi.tutto();
    std::string marzo, febbraio;
    for (const auto& r : giornale())
        (r.rec.data_registrazione == "20250315" ? marzo : febbraio) = r.rec.numero_registrazione;
    const std::string rimedio = ": non si può eliminare né modificare. Per correggerla registrare una rettifica con "
                                "una data di registrazione non anteriore al 31/03/2025";
    const struct {
        const char* caso;
        std::string numero;
        std::function<void(const std::string&)> fai;
        std::string detto;
    } casi[] = {
        {"deletion", marzo,
         [&](const std::string& n) {
             journal::RevisioneGenerica r;
             ASSERT_EQ(journal::carica_revisione(ctx, n, r), core::STATO_OK);
             EXPECT_EQ(journal::elimina_movimento(ctx, r.originale), journal::EsitoRegistrazione::Fallita);
         },
         "La registrazione n. " + marzo + " del 15/03/2025 è nella stampa in definitivo del giornale dal "
         "01/03/2025 al 31/03/2025" + rimedio},
        {"revision", marzo,
         [&](const std::string& n) {
             journal::RevisioneGenerica r;
             ASSERT_EQ(journal::carica_revisione(ctx, n, r), core::STATO_OK);
             r.dati.righe[0].dare = r.dati.righe[1].avere = test::euro("1000");
             EXPECT_EQ(journal::registra_revisione(ctx, r.originale, r.dati).esito,
                       journal::EsitoRegistrazione::Fallita);
         },
         "La registrazione n. " + marzo + " del 15/03/2025 è nella stampa in definitivo del giornale dal "
         "01/03/2025 al 31/03/2025" + rimedio},
        {"one line", febbraio,
         [&](const std::string& n) {
             core::Segnalazioni s;
             std::string chiave;
             for (const auto& r : giornale())
                 if (r.rec.numero_registrazione == n) chiave = r.chiave;
             EXPECT_EQ(journal::annulla_riga(ctx, chiave, s), core::STATO_SILENZIOSO);
             s.mostra(ctx);
         },
         "La registrazione n. " + febbraio + " del 15/02/2025 è nella stampa in definitivo del giornale fino al "
         "28/02/2025" + rimedio},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const std::string prima = stato_archivi();
        amb.messaggi.azzera();
        c.fai(c.numero);
        // After the save's word on the printed day, when it gives one: the refusal, once.
        ASSERT_FALSE(amb.messaggi.chiamate.empty());
        EXPECT_EQ(amb.messaggi.chiamate.back().prompt, c.detto) << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.tutto().find(c.detto), amb.messaggi.tutto().rfind(c.detto));
        EXPECT_EQ(stato_archivi(), prima);
    }
    const std::string aprile = posta("20250401", {{fitti, "5"}, {banca, "0", "5"}});
    journal::RevisioneGenerica r;
    ASSERT_EQ(journal::carica_revisione(ctx, aprile, r), core::STATO_OK);
    EXPECT_EQ(journal::elimina_movimento(ctx, r.originale), journal::EsitoRegistrazione::Registrata)
        << amb.messaggi.tutto();
}

// The book printed with numbered pages (page 7 stored): the next print is proposed numbered, from page 8, and one
// that would not number its pages asks first; No prints and stores nothing.
TEST_F(JournalBook, APrintThatNumbersOtherwiseThanTheBookAsksFirst) {
    const StatoGiornale st = leggi_stato_giornale(ctx);
    EXPECT_TRUE(st.numera_pagine);
    EXPECT_EQ(st.pagina_proposta, 8);
    // A definitive print from `dalla` to `alla`, its pages numbered or not, the question answered `risposta`:
    // whether its document was made.
    auto stampa = [&](const StatoGiornale& s, const char* dalla, const char* alla, bool numera, int risposta) {
        OpzioniGiornale o = test::libro_numerato(s, dalla, alla);
        o.numera_pagine = numera;
        GiornaleDefinitivo d(ctx, o, s.letti);
        bool fatto = false;
        amb.messaggi.azzera();
        amb.messaggi.risposte = {risposta};
        const EsitoDefinitiva e = core::stampa_definitiva(
            ctx, d,
            [&] {
                fatto = true;
                d.fatto(stampa_giornale(ctx, vsp, d.opzioni()));
                return d.libro.stampato;
            },
            [&] { return vsp.stampa_documento(); });
        EXPECT_EQ(e, fatto ? EsitoDefinitiva::Valida : EsitoDefinitiva::Annullata) << amb.messaggi.tutto();
        return fatto;
    };
    const struct {
        bool numera;
        int risposta;
        const char* domanda;
    } casi[] = {
        {false, core::RISPOSTA_NO,
         "Il giornale è stampato in definitivo con i fogli numerati: stampare in definitivo senza numerazione dei "
         "fogli?"},
        {false, core::RISPOSTA_SI,
         "Il giornale è stampato in definitivo con i fogli numerati: stampare in definitivo senza numerazione dei "
         "fogli?"},
        // March went out unnumbered: the book goes on so, and numbering again asks.
        {true, core::RISPOSTA_NO,
         "Il giornale è stampato in definitivo senza numerazione dei fogli: stampare in definitivo con i fogli "
         "numerati?"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.domanda);
        const StatoGiornale ora = leggi_stato_giornale(ctx);
        EXPECT_EQ(ora.numera_pagine, !c.numera);
        const bool fatto = stampa(ora, ora.dalla_proposta->c_str(), c.numera ? "20250430" : "20250331", c.numera,
                                  c.risposta);
        ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
        EXPECT_EQ(amb.messaggi.chiamate[0].prompt, c.domanda);
        EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_DOMANDA_NO);
        EXPECT_EQ(fatto, c.risposta == core::RISPOSTA_SI);
        if (!fatto) {
            EXPECT_EQ(leggi_stato_giornale(ctx).letti, ora.letti);
        }
    }
}

// A PC killed with its definitive book out, before the store: the next book, on this PC or the other, asks
// whether it went out. No prints the period again with the same numbers and stores it once; Yes stores it as it
// went out and prints nothing.
TEST_F(JournalBook, ABookWhosePcWasKilledAfterTheDocumentIsAskedAboutOnEitherPc) {
    posta("20250410", {{fitti, "50"}, {banca, "0", "50"}});
    auto uccisa = [&](const char* dalla, const char* alla) {
        const std::string segnale = amb.dir.dir() + "uscita" + dalla;
        const pid_t pid = test::avvia_processo({JOURNAL_WORKER, "definitiva", amb.dir.dir(), dalla, alla, segnale});
        for (int i = 0; i < 1000 && !std::filesystem::exists(segnale); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(std::filesystem::exists(segnale));
        kill(pid, SIGKILL);
        test::attendi_processo(pid);
    };
    const ContatoriGiornale febbraio = leggi_stato_giornale(ctx).letti;

    // This PC: No.
    uccisa("20250301", "20250331");
    EXPECT_EQ(leggi_stato_giornale(ctx).letti, febbraio);
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    const Libro marzo = definitivo(ctx, "20250301", "20250331");
    EXPECT_EQ(marzo.esito, EsitoDefinitiva::Valida);
    ASSERT_FALSE(amb.messaggi.chiamate.empty());
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("La stampa in definitivo del giornale dal 01/03/2025 al "
                                                   "31/03/2025, iniziata il "),
              std::string::npos)
        << amb.messaggi.tutto();
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("non risulta registrata: il documento è stato stampato?"),
              std::string::npos);
    ASSERT_EQ(marzo.pagine.size(), 1u);
    EXPECT_EQ(marzo.pagine[0][10].substr(0, 7), "0000121");
    EXPECT_EQ(leggi_stato_giornale(ctx).letti, (ContatoriGiornale{122, "20250331", 8}));

    // The other PC: Yes.
    uccisa("20250401", "20250430");
    test::IstanzaProva altro(amb.dir.dir());
    core::MessaggiRegistrati detto;
    altro.ctx.messaggi = &detto;
    ASSERT_EQ(altro.scegli("Rossi Srl", "2025"), 0);
    detto.risposte = {core::RISPOSTA_SI};
    const Libro aprile = definitivo(altro.ctx, "20250401", "20250430");
    EXPECT_EQ(aprile.esito, EsitoDefinitiva::Superata);
    EXPECT_TRUE(aprile.pagine.empty());
    EXPECT_NE(detto.tutto().find("non risulta registrata"), std::string::npos) << detto.tutto();
    // As the killed PC printed it, from page 9 on its own page length.
    const ContatoriGiornale aprile_stampato = leggi_stato_giornale(ctx).letti;
    EXPECT_EQ(aprile_stampato.ultimo_numero, 124);
    EXPECT_EQ(aprile_stampato.ultima_data, "20250430");
    EXPECT_GE(aprile_stampato.ultima_pagina.value_or(0), 9);
    // Settled: nothing more to ask on either PC.
    amb.messaggi.azzera();
    EXPECT_EQ(definitivo(ctx, "20250501", "20250531").esito, EsitoDefinitiva::Valida);
    EXPECT_EQ(amb.messaggi.tutto(), "");
}

}  // namespace
