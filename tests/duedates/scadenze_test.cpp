/*
 * Checks how a document's total becomes entries in the three due-date files "sd", "st" and "sf". A
 * fixture builds the year's files, registers parties with their payment terms, and reads the
 * written entries back in one common shape. The tests then call `genera_scadenze` and compare its
 * entries, the counters in "pr", the instalments left in the context, and the messages raised.
 * Failure cases also check that no entry was added. The last test uses no fixture: it checks on
 * bare records the rule that ties a supplier's entry to a registration.
 */
#include "duedates/scadenze.h"

#include <gtest/gtest.h>

#include <map>

#include "core/contatori.h"
#include "core/store/file_dati.h"
#include "core/store/records/scadenza_cliente_rb.h"
#include "core/store/records/scadenza_cliente_rd.h"
#include "core/store/records/scadenza_fornitore.h"
#include "support/archivi_prova.h"
#include "support/ambiente.h"

namespace {

using namespace core;
using namespace duedates;

// One entry of a due-date file, as the readers of the register see it.
struct Voce {
    std::string file;
    // The record's key in its file, taken from the handle during the scan because it isn't a field
    // of the record.
    std::string chiave;
    double importo = 0;
    std::string scadenza;
    std::string parte;
    std::string chiave_parte_scadenza;  // field 7 of "sd" and "sf"
    std::string tipo_pagamento;         // field 8 of "sf"
    std::string riferimento;            // empty while the item is open
    std::string data_documento;
};

// Payment terms in short form, which `parte` copies into a `RecCondizionePagamento`. The values
// reach the record through `int16_t`, so they must fit that range.
struct Termini {
    // "rd" sends a customer's entries to "sd" and "rb" to "st"; a supplier's go to "sf" under
    // either. Empty means terms that describe a payment but produce no due dates.
    const char* tipo;
    // `intervallo` is the months from the document to the first instalment; the later ones follow
    // monthly, so 2 instalments with 2 from 15 November fall on 31 January and 28 February at
    // month end. `giorno` 0 keeps the document's day, 30 means month end, and another value is a
    // fixed day of the month. `agosto` 1 moves an August date to the 31st, 2 moves August and
    // December dates to the 15th of the next month. `salta_agosto` 1 passes over August, pushing
    // the later instalments on too.
    int rate, intervallo, giorno, agosto, salta_agosto;
};

// Googletest builds a new fixture for each test, so counters, parties and entries never carry over
// from one test to another. The chosen year stays 2013 even for documents dated in other years.
class DueDatesTest : public ::testing::Test {
protected:
    test::Ambiente amb;
    File<RecPianoConti> pc;
    File<RecContatore> pr;
    File<RecCondizionePagamento> cpag;
    // Number of parties made so far. It gives both the party's name and the key of its terms, so
    // right after `parte` it still identifies the terms just written.
    int registrate = 0;

    // A fatal assertion here keeps the test body from running, so no test works on files that
    // failed to open. The tests rely on the new "pr" already holding its due-date counters at
    // zero.
    void SetUp() override {
        amb.scegli("AB", "2013");
        amb.crea_file_anno({"pc", "pr", "sd", "st", "sf"});
        ASSERT_EQ(crea_file(amb.ctx, nome_file(amb.ctx, "cpag"), 1), STATO_OK);
        ASSERT_EQ(apri_file(amb.ctx, pc, PIANO_CONTI, 1), STATO_OK);
        ASSERT_EQ(apri_file(amb.ctx, pr, PROGRESSIVI, 1), STATO_OK);
        ASSERT_EQ(apri_file(amb.ctx, cpag, CONDIZIONI_PAGAMENTO, 1), STATO_OK);
    }

    // Registers a party of the given kind; with terms, registers them too under a name of their own.
    std::string parte(const std::string& tipo_conto, const Termini* t, std::string* codice = nullptr) {
        // Raised before use, so the first party is "Parte 1", with terms "Termini 1". Names have
        // to be unique because `genera_scadenze` is given the party's name, not its code.
        ++registrate;
        RecPianoConti p;
        p.descrizione = "Parte " + std::to_string(registrate);
        p.tipo_conto = tipo_conto;
        if (t) {
            RecCondizionePagamento c;
            c.descrizione = "Termini " + std::to_string(registrate);
            c.tipo_pagamento = t->tipo;
            c.numero_rate = static_cast<int16_t>(t->rate);
            c.intervallo_rate = static_cast<int16_t>(t->intervallo);
            c.giorno_scadenza = static_cast<int16_t>(t->giorno);
            c.regola_agosto = static_cast<int16_t>(t->agosto);
            c.salta_agosto = static_cast<int16_t>(t->salta_agosto);
            EXPECT_EQ(test::scrivi_da_solo(cpag, chiave_con_zeri(registrate, 4), c, SCRIVI), STATO_OK);
            // The party refers to its terms by description, not by key. Deleting the terms record
            // therefore leaves a name that leads nowhere, which one of the tests depends on.
            p.condizione_pagamento = c.descrizione;
        }
        // Starting from 100 keeps the party codes apart from the terms' numbers: the first party
        // is "00101" while its terms are "0001".
        std::string k = chiave_con_zeri(100 + registrate, 5);
        EXPECT_EQ(test::scrivi_da_solo(pc, k, p, SCRIVI), STATO_OK);
        if (codice) *codice = k;
        return p.descrizione;
    }

    // Every entry of the three files, in key order, optionally of one document only.
    std::vector<Voce> voci(const std::string& documento = {}) {
        std::vector<Voce> v;
        // Scans one file through a handle of its own, leaving the fixture's handles where they
        // are. The record type is derived from the archive constant, and `converti` also receives
        // the handle so that it can ask for the current key.
        auto scorri = [&](const auto& archivio, auto converti) {
            File<typename std::decay_t<decltype(archivio)>::Record> h;
            EXPECT_EQ(h.apri(amb.store, nome_file(amb.ctx, archivio)), STATO_OK);
            for (const auto& rec : h.scorri())
                if (documento.empty() || rec.numero_documento == documento) v.push_back(converti(h, rec));
        };
        // The scans run "sd", "st", "sf", so the result is ordered by file first and by key within
        // each file. A document's entries lie in one file, hence they come out in the order of
        // their numbers.
        scorri(SCADENZE_CLIENTI_RD, [](File<RecScadenzaClienteRd>& h, const RecScadenzaClienteRd& r) {
            return Voce{"sd", h.chiave_record(), r.importo, r.data_scadenza, r.codice_cliente,
                        r.chiave_cliente_scadenza, {}, r.riferimento_incasso, r.data_documento};
        });
        // "st" has no field for party and due date together; `riservato_7` is put in that place,
        // and the tests expect it to stay empty.
        scorri(SCADENZE_CLIENTI_RB, [](File<RecScadenzaClienteRb>& h, const RecScadenzaClienteRb& r) {
            return Voce{"st", h.chiave_record(), r.importo, r.data_scadenza, r.codice_cliente, r.riservato_7, {},
                        r.riservato_6, r.data_documento};
        });
        scorri(SCADENZE_FORNITORI, [](File<RecScadenzaFornitore>& h, const RecScadenzaFornitore& r) {
            return Voce{"sf", h.chiave_record(), r.importo, r.data_scadenza, r.codice_fornitore,
                        r.chiave_fornitore_scadenza, r.tipo_pagamento, r.riferimento_pagamento,
                        r.data_documento};
        });
        return v;
    }

    // Reads the stored counter through the fixture's handle. If the counter is missing the
    // expectation fails and the default value is returned, so the test goes on.
    int32_t contatore(const std::string& chiave) {
        RecContatore c;
        EXPECT_EQ(pr.leggi_uguale(chiave, c), STATO_OK);
        return c.valore;
    }
};

// One expected instalment, with its due date as yyyymmdd.
struct Rata {
    double importo;
    const char* scadenza;
};

// One row of the table: a party's kind and terms, a document, and the entries that must result
// from them.
struct Caso {
    const char* nome;
    const char* tipo_conto;
    Termini termini;
    double importo;
    const char* data_documento;
    const char* file;
    std::vector<Rata> rate;
    // Stays at zero for entries at sight and for credit notes, even though an entry is written for
    // them.
    std::array<double, 4> generate;  // scadenze_generate(1..4)
};

TEST_F(DueDatesTest, InstalmentsDueDatesAndTargetFiles) {
    // Amounts are split to the cent and the remainder goes on the first instalment: 100.00 in
    // three is 33.33 each with 0.01 over, so 33.34 comes first. With a fixed day, a date already
    // past it moves on a month: 25 January plus one month is 25 February, past the 10th, so 10
    // March. In the carried 31 case, August moves to the 31st, the next date lands at the end of
    // September, past the 10th, and becomes 10 October.
    const Caso casi[] = {
        {"rd, 3 rate a 30 gg. data fattura, day 31", "c", {"rd", 3, 1, 0, 0, 0}, 100.00, "20130131", "sd",
         {{33.34, "20130228"}, {33.33, "20130331"}, {33.33, "20130430"}}, {33.34, 33.33, 33.33, 0}},
        {"2 rate a 60 gg. fine mese across the year", "c", {"rd", 2, 2, 30, 0, 0}, 100.00, "20131115", "sd",
         {{50, "20140131"}, {50, "20140228"}}, {50, 50, 0, 0}},
        {"al 10, day after the 10th moves a month", "c", {"rd", 1, 1, 10, 0, 0}, 10.00, "20130125", "sd",
         {{10, "20130310"}}, {10, 0, 0, 0}},
        {"al 10, day before the 10th", "c", {"rd", 1, 1, 10, 0, 0}, 10.00, "20130108", "sd",
         {{10, "20130210"}}, {10, 0, 0, 0}},
        {"al 20 in December goes to January", "c", {"rd", 1, 1, 20, 0, 0}, 10.00, "20131125", "sd",
         {{10, "20140120"}}, {10, 0, 0, 0}},
        {"fine mese, February of 2016", "c", {"rd", 1, 1, 30, 0, 0}, 10.00, "20160120", "sd",
         {{10, "20160229"}}, {10, 0, 0, 0}},
        {"fine mese, February of 2024", "c", {"rd", 1, 1, 30, 0, 0}, 10.00, "20240120", "sd",
         {{10, "20240229"}}, {10, 0, 0, 0}},
        {"fine mese, February of 2014", "c", {"rd", 1, 1, 30, 0, 0}, 10.00, "20140120", "sd",
         {{10, "20140228"}}, {10, 0, 0, 0}},
        {"fine mese, February of 2000", "c", {"rd", 1, 1, 30, 0, 0}, 10.00, "20000120", "sd",
         {{10, "20000229"}}, {10, 0, 0, 0}},
        {"fine mese, February of 1900", "c", {"rd", 1, 1, 30, 0, 0}, 10.00, "19000120", "sd",
         {{10, "19000228"}}, {10, 0, 0, 0}},
        {"data fattura 29th into February of a leap year", "c", {"rd", 1, 1, 0, 0, 0}, 10.00, "20240129", "sd",
         {{10, "20240229"}}, {10, 0, 0, 0}},
        {"salta agosto", "c", {"rd", 3, 1, 0, 0, 1}, 90.00, "20130610", "sd",
         {{30, "20130710"}, {30, "20130910"}, {30, "20131010"}}, {30, 30, 30, 0}},
        {"agosto a fine mese", "c", {"rd", 2, 1, 0, 1, 0}, 20.00, "20130610", "sd",
         {{10, "20130710"}, {10, "20130831"}}, {10, 10, 0, 0}},
        {"agosto a fine mese with al 10: the carried 31 moves the next", "c", {"rd", 3, 1, 10, 1, 0}, 30.00,
         "20130605", "sd", {{10, "20130710"}, {10, "20130831"}, {10, "20131010"}}, {10, 10, 10, 0}},
        {"agosto e dicembre al 15 successivo, December", "c", {"rd", 2, 1, 0, 2, 0}, 20.00, "20131110", "sd",
         {{10, "20140115"}, {10, "20140215"}}, {10, 10, 0, 0}},
        {"agosto e dicembre al 15 successivo, August", "c", {"rd", 1, 2, 0, 2, 0}, 20.00, "20130610", "sd",
         {{20, "20130915"}}, {20, 0, 0, 0}},
        {"agosto e dicembre al 15 successivo shifts the later ones", "c", {"rd", 3, 1, 0, 2, 0}, 30.00, "20131010",
         "sd", {{10, "20131110"}, {10, "20140115"}, {10, "20140215"}}, {10, 10, 10, 0}},
        {"4 rate a 90 gg. al 15, remainder on the first", "c", {"rd", 4, 3, 15, 0, 0}, 1000.01, "20131031", "sd",
         {{250.01, "20140215"}, {250, "20140315"}, {250, "20140415"}, {250, "20140515"}},
         {250.01, 250, 250, 250}},
        {"a 120 gg. al 20", "c", {"rd", 1, 4, 20, 0, 0}, 10.00, "20131221", "sd", {{10, "20140520"}},
         {10, 0, 0, 0}},
        {"a 150 gg. data fattura 30th into February", "c", {"rd", 1, 5, 0, 0, 0}, 10.00, "20130930", "sd",
         {{10, "20140228"}}, {10, 0, 0, 0}},
        {"rd at sight", "c", {"rd", 0, 0, 0, 0, 0}, 122.00, "20130305", "sd", {{122, "20130305"}}, {0, 0, 0, 0}},
        {"rb to st, fine mese", "c", {"rb", 2, 1, 30, 0, 0}, 200.00, "20130310", "st",
         {{100, "20130430"}, {100, "20130531"}}, {100, 100, 0, 0}},
        {"customer credit note under rb terms goes to sd at sight", "c", {"rb", 3, 1, 30, 0, 0}, -80.00,
         "20130305", "sd", {{-80, "20130305"}}, {0, 0, 0, 0}},
        {"supplier rb at sight", "f", {"rb", 0, 0, 0, 0, 0}, 1220.00, "20130305", "sf", {{1220, "20130305"}},
         {0, 0, 0, 0}},
        {"supplier rd by instalments", "f", {"rd", 2, 1, 30, 0, 0}, 100.01, "20130131", "sf",
         {{50.01, "20130228"}, {50, "20130331"}}, {50.01, 50, 0, 0}},
        {"supplier credit note", "f", {"rb", 2, 1, 0, 0, 0}, -50.00, "20130405", "sf", {{-50, "20130405"}},
         {0, 0, 0, 0}},
        {"agent as supplier", "ag", {"rb", 1, 1, 0, 0, 0}, 40.00, "20130405", "sf", {{40, "20130505"}},
         {40, 0, 0, 0}},
        {"zero amount by instalments", "c", {"rd", 2, 1, 0, 0, 0}, 0.00, "20130405", "sd",
         {{0, "20130505"}, {0, "20130605"}}, {0, 0, 0, 0}},
        {"an amount below a cent per instalment: all on the first", "c", {"rd", 3, 1, 0, 0, 0}, 0.02, "20130405", "sd",
         {{0.02, "20130505"}, {0, "20130605"}, {0, "20130705"}}, {0.02, 0, 0, 0}},
    };
    int documento = 0;
    // Expected entries per file, summed over the cases. The counters start at zero and are not
    // reset between cases, so at the end each must equal its file's sum.
    std::map<std::string, int32_t> per_file;
    for (const Caso& c : casi) {
        per_file[c.file] += static_cast<int32_t>(c.rate.size());
        SCOPED_TRACE(c.nome);
        std::string codice;
        // Every case gets its own party, terms and document number, so `voci(numero)` returns just
        // this case's entries although the files keep filling up.
        std::string nome = parte(c.tipo_conto, &c.termini, &codice);
        std::string numero = "F" + std::to_string(++documento);
        // An earlier document's instalments must not show through.
        amb.ctx.scadenze_generate = {9, 9, 9, 9, 9};
        EsitoScadenze esito;
        EXPECT_EQ(genera_scadenze(amb.ctx, pc, pr, nome, c.importo, numero, c.data_documento, &esito), STATO_OK);

        auto scritte = voci(numero);
        // Fatal, because the loop below indexes `c.rate` by the position of the written entry.
        ASSERT_EQ(scritte.size(), c.rate.size());
        for (size_t i = 0; i < scritte.size(); ++i) {
            const Voce& v = scritte[i];
            EXPECT_EQ(v.file, c.file);
            EXPECT_DOUBLE_EQ(v.importo, c.rate[i].importo) << i;
            EXPECT_EQ(v.scadenza, c.rate[i].scadenza) << i;
            EXPECT_EQ(v.parte, codice);
            // The party's code followed by the due date, such as "00101" and "20130228" giving
            // "0010120130228".
            EXPECT_EQ(v.chiave_parte_scadenza, v.file == "st" ? "" : codice + c.rate[i].scadenza);
            // Compared with the terms actually applied, not those of the case: a supplier's credit
            // note under "rb" terms is stored as "rd".
            EXPECT_EQ(v.tipo_pagamento, v.file == "sf" ? esito.condizione.tipo_pagamento : "");
            EXPECT_EQ(v.riferimento, "");
            EXPECT_EQ(v.data_documento, c.data_documento);
        }
        // Instalments occupy places 1 to 4 of the context's array; place 0 must be cleared as
        // well, since it was set to 9 before the call.
        for (size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(amb.ctx.scadenze_generate[i + 1], c.generate[i]) << i;
        EXPECT_EQ(amb.ctx.scadenze_generate[0], 0);
        EXPECT_EQ(esito.parte.descrizione, nome);
        // A negative amount sets the registered terms aside: one entry at sight of type "rd",
        // whatever the number of instalments.
        if (c.importo < 0) {
            EXPECT_EQ(esito.condizione.numero_rate, 0);
            EXPECT_EQ(esito.condizione.tipo_pagamento, "rd");
        }
    }
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    // Entry numbers follow each file's counter.
    EXPECT_EQ(contatore("scaclird"), per_file["sd"]);
    EXPECT_EQ(contatore("scaclitr"), per_file["st"]);
    EXPECT_EQ(contatore("scafornrd"), per_file["sf"]);
    EXPECT_EQ(voci().size(), static_cast<size_t>(per_file["sd"] + per_file["st"] + per_file["sf"]));
}

TEST_F(DueDatesTest, PartiesWithoutDueDatesGetNothingAndNoMessage) {
    // Has instalments and an interval but no payment type, and the missing type alone is enough to
    // produce nothing.
    Termini solo_descrizione{"", 2, 1, 0, 0, 0};
    Termini rd{"rd", 2, 1, 0, 0, 0};
    std::string senza_termini = parte("c", nullptr);
    std::string descrittivi = parte("c", &solo_descrizione);
    // Valid terms on an account of type "s", so here it is the kind of account that rules out due
    // dates.
    std::string sottoconto = parte("s", &rd);
    for (const std::string& nome : {senza_termini, descrittivi, sottoconto}) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(genera_scadenze(amb.ctx, pc, pr, nome, 100, "F1", "20130131"), STATO_OK);
    }
    EXPECT_TRUE(voci().empty());
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
    // No number may be drawn from the counter either, or the next document would leave a gap.
    EXPECT_EQ(contatore("scaclird"), 0);
}

TEST_F(DueDatesTest, APartyNotFoundIsReportedAndWritesNothing) {
    Termini rd{"rd", 3, 1, 0, 0, 0};
    std::string nome = parte("c", &rd);
    // A successful document comes first so that the context holds instalments of 30; without them
    // the later check for zeros would pass even if the failing call cleared nothing.
    ASSERT_EQ(genera_scadenze(amb.ctx, pc, pr, nome, 90, "F1", "20130131"), STATO_OK);
    ASSERT_EQ(amb.ctx.scadenze_generate[1], 30);

    EsitoScadenze esito;
    EXPECT_EQ(genera_scadenze(amb.ctx, pc, pr, "Nessuno", 90, "F2", "20130131", &esito), STATO_NON_TROVATO);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("Posizione:  64"), std::string::npos);
    EXPECT_TRUE(voci("F2").empty());
    // The three are the entries of "F1", which the failed call must leave alone.
    EXPECT_EQ(voci().size(), 3u);
    EXPECT_EQ(amb.ctx.scadenze_generate, (std::array<double, 5>{}));  // nothing of F1 left behind
    EXPECT_EQ(esito.parte.descrizione, "");                           // nor of its party
}

TEST_F(DueDatesTest, ADocumentDateThatIsNoDateWritesNothing) {
    Termini rd{"rd", 2, 1, 0, 0, 0};
    std::string nome = parte("c", &rd);
    // 31 February 2013. Only a status other than success is required; the exact reason is checked
    // through the message.
    EXPECT_NE(genera_scadenze(amb.ctx, pc, pr, nome, 100, "F1", "20130231"), STATO_OK);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt, "La data inserita non è valida: febbraio 2013 ha 28 giorni");
    EXPECT_TRUE(voci().empty());
}

TEST_F(DueDatesTest, TermsNoLongerRegisteredGiveOneEntryAtSightAfterTheMessage) {
    Termini rb{"rb", 3, 1, 30, 0, 0};
    std::string codice;
    std::string nome = parte("c", &rb, &codice);
    // Removes the terms just registered for this party, while the party still names them.
    ASSERT_EQ(test::cancella_da_solo(cpag, chiave_con_zeri(registrate, 4)), STATO_OK);

    EsitoScadenze esito;
    // Missing terms are a warning and not a failure: the status is success and the whole 366 is
    // written as one entry due on the document's date.
    EXPECT_EQ(genera_scadenze(amb.ctx, pc, pr, nome, 366, "F7", "20130131", &esito), STATO_OK);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
              "La condizione di pagamento Termini " + std::to_string(registrate) + " non risulta più registrata");
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, MSG_ATTENZIONE);
    EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Errore");
    EXPECT_EQ(amb.messaggi.beeps, 1);

    auto scritte = voci();
    ASSERT_EQ(scritte.size(), 1u);
    // The lost terms were "rb", which would have gone to "st"; the fallback is "rd", so the entry
    // is in "sd".
    EXPECT_EQ(scritte[0].file, "sd");
    EXPECT_EQ(scritte[0].importo, 366);
    EXPECT_EQ(scritte[0].scadenza, "20130131");
    EXPECT_EQ(scritte[0].parte, codice);
    EXPECT_EQ(esito.condizione.numero_rate, 0);
    EXPECT_EQ(esito.condizione.tipo_pagamento, "rd");
}

TEST_F(DueDatesTest, NumbersAlreadyInTheFileAreSkipped) {
    Termini rd{"rd", 3, 1, 0, 0, 0};
    std::string nome = parte("c", &rd);
    RecContatore c;
    // The next number would be 42, but 42 and 44 are taken below. The three instalments must
    // therefore get 43, 45 and 46, and the counter must end on 46, the last number used.
    c.valore = 41;
    // A second field of the counter record, filled to prove that advancing the number rewrites the
    // record without losing the rest of it.
    c.valore_testo = "resta";
    ASSERT_EQ(test::scrivi_da_solo(pr, "scaclird", c, SCRIVI), STATO_OK);
    File<RecScadenzaClienteRd> sd;
    ASSERT_EQ(sd.apri(amb.store, nome_file(amb.ctx, "sd")), STATO_OK);
    RecScadenzaClienteRd presente;
    // A document number of their own lets the entries already present be counted apart from those
    // of "F1".
    presente.numero_documento = "trasferita";
    for (int n : {42, 44}) ASSERT_EQ(test::scrivi_da_solo(sd, chiave_con_zeri(n), presente, SCRIVI), STATO_OK);

    EXPECT_EQ(genera_scadenze(amb.ctx, pc, pr, nome, 90, "F1", "20130131"), STATO_OK);
    auto scritte = voci("F1");
    ASSERT_EQ(scritte.size(), 3u);
    EXPECT_EQ(scritte[0].chiave, "00000043");
    EXPECT_EQ(scritte[1].chiave, "00000045");
    EXPECT_EQ(scritte[2].chiave, "00000046");
    EXPECT_EQ(voci("trasferita").size(), 2u);
    ASSERT_EQ(pr.leggi_uguale("scaclird", c), STATO_OK);
    EXPECT_EQ(c.valore, 46);
    EXPECT_EQ(c.valore_testo, "resta");
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
}

TEST_F(DueDatesTest, AMissingCounterIsReportedAndWritesNothing) {
    Termini rb{"rb", 2, 1, 0, 0, 0};
    std::string nome = parte("c", &rb);
    // This is the counter for "st", the file where a customer's "rb" instalments go.
    ASSERT_EQ(test::cancella_da_solo(pr, "scaclitr"), STATO_OK);

    // The status is the same as for a party not found, so the checks on the message text are what
    // tell the two failures apart.
    EXPECT_EQ(genera_scadenze(amb.ctx, pc, pr, nome, 100, "F1", "20130131"), STATO_NON_TROVATO);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("Archivio: progressivi"), std::string::npos);
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("Posizione:  75"), std::string::npos);
    EXPECT_TRUE(voci().empty());
}

TEST_F(DueDatesTest, ACounterAtTheLastNumberRefusesTheDocument) {
    Termini rd{"rd", 2, 1, 0, 0, 0};
    std::string nome = parte("c", &rd);
    RecContatore c;
    c.valore = 99999998;  // room for one entry of the two
    ASSERT_EQ(test::scrivi_da_solo(pr, "scaclird", c, SCRIVI), STATO_OK);

    // Keys have eight digits, so 99999999 is the last one. The first instalment would fit, but the
    // second would need 100000000.
    EXPECT_EQ(genera_scadenze(amb.ctx, pc, pr, nome, 100, "F1", "20130131"), STATO_CHIAVE_TROPPO_LUNGA);
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u);
    EXPECT_NE(amb.messaggi.chiamate[0].prompt.find("scaclird"), std::string::npos);
    EXPECT_TRUE(voci().empty());
    // The counter has not moved even for the instalment that had room: a document is numbered in
    // full or not at all.
    EXPECT_EQ(contatore("scaclird"), 99999998);
}

// A supplier's due date is its purchase's by the registration it carries, number and date besides: one carried
// into the next year keeps a registration whose protocol that year gives again.
TEST(SupplierDueDateOfARegistration, ByItsRegistrationNumberAndDate) {
    const struct {
        const char* caso;
        const char* registrazione;  // the entry's `riservato_9`
        const char* numero;
        const char* data;
        // Whether the entry belongs to registration "100044" of document "F-1" dated 26 January
        // 2024.
        bool sua;
    } casi[] = {
        {"its own", "100044", "F-1", "20240126", true},
        {"another registration of the number and date", "200044", "F-1", "20240126", false},
        {"stored without a registration", "", "F-1", "20240126", true},
        {"carried from last year under the same protocol", "100044", "F-1", "20230126", false},
        {"without a registration, another number", "", "F-2", "20240126", false},
    };
    for (const auto& c : casi) {
        RecScadenzaFornitore r;
        r.riservato_9 = c.registrazione;
        r.numero_documento = c.numero;
        r.data_documento = c.data;
        // Number and date must match in every case; the registration must match too unless the
        // entry has none. So "200044" fails on the registration alone, and the 2023 entry fails on
        // its date although its registration is equal.
        EXPECT_EQ(scadenza_della_registrazione(r, "100044", "F-1", "20240126"), c.sua) << c.caso;
    }
}

}  // namespace
