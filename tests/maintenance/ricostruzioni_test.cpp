#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>

#include "accounts/progressivi.h"
#include "accounts/voci.h"
#include "azienda_backup.h"
#include "maintenance/indici.h"
#include "maintenance/progressivi.h"
#include "support/archivi_prova.h"

namespace {

using namespace maintenance;
using test::AziendaBackup;

// Cassa opens at 100 under Banche, iva at -40, ricavo and fondo at 0; the strings hold the codes
// given at registration. SetUp also puts 5 and 7 into the totals of cassa with no journal line
// behind them, so a rebuild that added to the stored totals instead of starting afresh would miss
// the expected 122/0.
struct RunningTotalsRebuild : ::testing::Test {
    AziendaBackup f;
    std::string banche, fondi, cassa, ricavo, iva, fondo;

    void SetUp() override {
        // Registers one entry under the parent named by its description and returns its code. The
        // check inside is an EXPECT because gtest's ASSERT cannot be used in a function that
        // returns a value.
        auto voce = [&](const char* descrizione, const char* conto, const char* saldo,
                        accounts::Livello livello = accounts::Livello::Sottoconto) {
            accounts::DatiNuovaVoce d{livello, descrizione, conto, "", *core::Valuta::da_testo(saldo)};
            auto r = accounts::registra_nuova_voce(f.ctx, d);
            EXPECT_FALSE(r.codice.empty()) << f.amb.messaggi.tutto();
            return r.codice;
        };
        // The two conti come first: Cassa and Fondo name them as their parent.
        banche = voce("Banche", "Crediti", "0", accounts::Livello::Conto);
        fondi = voce("Fondi", "Debiti", "0", accounts::Livello::Conto);
        cassa = voce("Cassa", "Banche", "100");
        ricavo = voce("Vendite", "Ricavi diversi", "0");
        iva = voce("Iva a debito", "Imposta Valore Aggiunto", "-40");
        fondo = voce("Fondo", "Fondi", "0");
        // Totals gone stale.
        ASSERT_EQ(accounts::aggiorna_progressivi(f.ctx, f.ctx.hnd_pc, cassa, core::Valuta::da_double(5),
                                                 core::Valuta::da_double(7)), core::STATO_OK);
        // Tests that expect no messages at all must not see those left by the preparation.
        f.amb.messaggi.azzera();
    }
    // Posts one movement through the journal; dates are YYYYMMDD and `senza` marks every line of
    // it as left out of the running totals. Amounts must be parsable text, since the parsed value
    // is dereferenced unchecked. A failed ASSERT here ends only this helper, not the test that
    // called it.
    void posta(const std::string& data, std::vector<std::tuple<std::string, const char*, const char*>> righe,
               bool senza = false) {
        journal::PrimaNota pn(f.ctx);
        journal::Movimento m;
        m.data_registrazione = data;
        m.tipo_documento = "mg";
        for (auto& [conto, dare, avere] : righe) {
            journal::RigaMovimento r;
            r.codice_conto = conto;
            r.dare = *core::Valuta::da_testo(dare);
            r.avere = *core::Valuta::da_testo(avere);
            r.senza_progressivi = senza;
            m.righe.push_back(r);
        }
        std::string numero;
        ASSERT_EQ(pn.registra(m, numero), core::STATO_OK) << f.amb.messaggi.tutto();
    }
    std::string totali(const std::string& codice) {
        core::RecPianoConti r;
        EXPECT_EQ(f.ctx.hnd_pc.leggi_uguale(codice, r), core::STATO_OK);
        auto t = [](double v) { return core::Valuta::da_double(v).formatta_semplice(0); };
        return t(r.progressivo_dare) + "/" + t(r.progressivo_avere) + "/" + t(r.saldo_finale);
    }
    // Two balanced entries: one of the year, 122 against 100 + 22, and one dated the year before
    // that must leave no trace in the totals.
    void movimenti_dell_anno() {
        posta("20240115", {{cassa, "122", "0"}, {ricavo, "0", "100"}, {iva, "0", "22"}});
        posta("20231231", {{cassa, "50", "0"}, {fondo, "0", "50"}}, true);  // carried over from 2023
    }
};

TEST_F(RunningTotalsRebuild, TotalsComeFromTheYearsJournalLines) {
    movimenti_dell_anno();
    ASSERT_EQ(ricostruisci_progressivi(f.ctx), EsitoRicostruzione::Effettuata) << f.amb.messaggi.tutto();
    // Opening 100 + 122 = 222. Counting the carried-over line would give 172 in dare, and keeping
    // the stale totals would add 5 and 7.
    EXPECT_EQ(totali(cassa), "122/0/222");
    EXPECT_EQ(totali(ricavo), "0/100/-100");
    // Opening -40 less 22 in avere gives -62.
    EXPECT_EQ(totali(iva), "0/22/-62");
    EXPECT_EQ(totali(fondo), "0/0/0");
    // The conto and mastro above take the same movements.
    core::RecPianoConti conto;
    ASSERT_EQ(f.ctx.hnd_pc.leggi_uguale(banche, conto), core::STATO_OK);
    EXPECT_EQ(conto.progressivo_dare, 122);
    // Compared with the stored opening balance rather than a number, so the check holds whatever
    // opening balance the conto has.
    EXPECT_EQ(conto.saldo_finale, conto.saldo_iniziale + 122);
    EXPECT_TRUE(f.amb.messaggi.chiamate.empty()) << f.amb.messaggi.tutto();
}

TEST_F(RunningTotalsRebuild, OpeningEntryTakesTheOpeningBalancesBackOut) {
    core::RecControlloAnno ct;
    ASSERT_EQ(f.ctx.hnd_ct.leggi_uguale("1", ct), core::STATO_OK);
    ct.bilancio_apertura = "n";
    ASSERT_EQ(test::scrivi_da_solo(f.ctx.hnd_ct, "1", ct, core::SCRIVI), core::STATO_OK);
    // This entry repeats the opening balances of cassa (100) and iva (40), so the rebuild must
    // take them out again: cassa has 100 + 122 in dare, less 100, leaving 122; iva has 40 + 22 in
    // avere, less 40, leaving 22. The opening balance of fondo is 0, so nothing is taken out and
    // its 40/100 stays whole.
    posta("20240101", {{cassa, "100", "0"}, {iva, "0", "40"}, {fondo, "0", "100"}, {fondo, "40", "0"}});
    movimenti_dell_anno();
    ASSERT_EQ(ricostruisci_progressivi(f.ctx), EsitoRicostruzione::Effettuata) << f.amb.messaggi.tutto();
    EXPECT_EQ(totali(cassa), "122/0/222");
    EXPECT_EQ(totali(iva), "0/22/-62");
    EXPECT_EQ(totali(fondo), "40/100/-60");
}

TEST_F(RunningTotalsRebuild, LinesOnAnEntryGoneFromTheChartAreReportedAndSkipped) {
    movimenti_dell_anno();
    posta("20240120", {{ricavo, "0", "30"}, {cassa, "30", "0"}});
    // The sales entry lost from a damaged chart: its two lines of the year are reported, the rest is summed.
    ASSERT_EQ(test::cancella_da_solo(f.ctx.hnd_pc, ricavo), core::STATO_OK);
    ASSERT_EQ(ricostruisci_progressivi(f.ctx), EsitoRicostruzione::Effettuata);
    int segnalate = 0;
    // Counts only the prompts with this position, so other messages do not disturb the count. The
    // two expected are the 100 and the 30 posted on ricavo.
    for (const auto& c : f.amb.messaggi.chiamate) segnalate += c.prompt.find("Posizione:  1089") != std::string::npos;
    EXPECT_EQ(segnalate, 2) << f.amb.messaggi.tutto();
    // The other side of the skipped lines still counts: 122 + 30 = 152, and with the opening 100
    // the balance is 252.
    EXPECT_EQ(totali(cassa), "152/0/252");
    EXPECT_EQ(totali(iva), "0/22/-62");
}

TEST_F(RunningTotalsRebuild, OnlyTheTotalsOfTheChartChange) {
    // Every stored value of every entry but its three totals, as the file holds it.
    auto resto_del_piano = [&] {
        std::map<std::string, std::vector<std::tuple<int, int64_t, double, std::string>>> piano;
        auto voci = f.ctx.hnd_pc.scorri();
        for (core::RecPianoConti r : voci) {
            // Only the loop's copy is zeroed, so that the totals compare equal before and after;
            // the file is not touched.
            r.progressivo_dare = r.progressivo_avere = r.saldo_finale = 0;
            core::Riga riga;
            core::detail::record_in_riga(r, riga);
            auto& valori = piano[f.ctx.hnd_pc.chiave_record()];
            for (const auto& v : riga) valori.emplace_back(v.tipo, v.intero, v.reale, v.testo);
        }
        // A scan stopped by an error would otherwise pass for a shorter chart.
        EXPECT_EQ(voci.stato(), core::STATO_OK);
        return piano;
    };
    movimenti_dell_anno();
    const auto prima = resto_del_piano();
    // Guards against comparing two nearly empty maps: SetUp alone registers six entries.
    ASSERT_GT(prima.size(), 6u);
    ASSERT_EQ(ricostruisci_progressivi(f.ctx), EsitoRicostruzione::Effettuata) << f.amb.messaggi.tutto();
    EXPECT_EQ(resto_del_piano(), prima);
    // Shows that the rebuild did write, so the equality above does not come from a run that did
    // nothing.
    EXPECT_EQ(totali(cassa), "122/0/222");
}

// Index tools that touch no file: each call takes the next scripted reply for its file code, and a
// code with none left answers as a clean rebuild. Calls are logged by code, with "+" when a map
// was asked for.
struct StrumentiFinti : StrumentiIndici {
    std::map<std::string, std::vector<std::pair<int, std::string>>> risposte;  // per file code, in call order
    std::vector<std::string> chiamate;
    int ricostruisci(const core::NomeArchivio& nome, bool mappa, std::string& testo) override {
        chiamate.push_back(nome.codice + (mappa ? "+" : ""));
        auto& r = risposte[nome.codice];
        if (r.empty()) {
            testo = "-EOF-,";
            return 0;
        }
        // Copied out before the erase, which destroys the element they come from.
        auto [s, t] = r.front();
        r.erase(r.begin());
        testo = t;
        return s;
    }
};

// With the text "-EOF-," statuses 0 and 11 pass and others count one error. Any other text is an
// error of its own and replaces the status in the line, but a bad status still counts: 5 with
// "rotto" makes two.
TEST(IndexRebuild, ResultLines) {
    struct Caso {
        int stato;
        const char* testo;
        const char* riga;
        int errori;
    } casi[] = {{0, "-EOF-,", "OK archivio F.isd", 0},
                {11, "-EOF-,", "OK archivio F.isd", 0},
                {4, "-EOF-,", "ERRORE  4  su archivio F.isd", 1},
                {-3, "-EOF-,", "ERRORE -3  su archivio F.isd", 1},
                {0, "rotto", "ERRORE su archivio F.isd rotto", 1},
                {5, "rotto", "ERRORE su archivio F.isd rotto", 2}};
    for (const auto& c : casi) {
        int errori = 0;
        EXPECT_EQ(riga_esito("F.isd", c.stato, c.testo, errori), c.riga);
        EXPECT_EQ(errori, c.errori) << c.riga;
    }
}

TEST(IndexRebuild, CleanRunListsEveryFileAndLogs) {
    AziendaBackup f;
    StrumentiFinti s;
    s.risposte["iv"] = {{1, ""}, {0, "-EOF-,"}};  // a map and a second rebuild
    auto esito = ricostruisci_indici(f.ctx, s);
    ASSERT_TRUE(esito.eseguita);
    // The list runs from the year's files through the company's, which start at row 7, to the
    // shared ones. The second call for "iv" adds no error for the first one's status 1.
    ASSERT_EQ(esito.righe.size(), 22u);
    EXPECT_EQ(esito.righe.front(), "OK archivio " + f.D + "2024ABct.isd");
    EXPECT_EQ(esito.righe[7], "OK archivio " + f.D + "ABax.isd");
    EXPECT_EQ(esito.righe.back(), "OK archivio " + f.D + "dataz.isd");
    EXPECT_EQ(esito.errori, 0);
    EXPECT_EQ(s.chiamate[0], "ct");
    EXPECT_EQ(s.chiamate[2], "iv+");
    EXPECT_EQ(s.chiamate[3], "iv+");
    EXPECT_EQ(f.amb.messaggi.chiamate.back().prompt, TESTO_INDICI_EFFETTUATA);
    EXPECT_EQ(f.amb.messaggi.chiamate.back().titolo, "Brixo");
    EXPECT_NE(f.log().find("Effettuata ricostruzione indici \r\n"), std::string::npos);
    // The run must leave these handles open for whatever uses them next.
    EXPECT_TRUE(f.ctx.hnd_pc.aperto() && f.ctx.hnd_dataz.aperto() && f.ctx.hnd_civa.aperto());
}

TEST(IndexRebuild, ErrorsAreCountedAndLogged) {
    AziendaBackup f;
    StrumentiFinti s;
    s.risposte["mc"] = {{5, "indice rotto"}};
    auto esito = ricostruisci_indici(f.ctx, s);
    // One file, two errors: status 5 and the text each count.
    EXPECT_EQ(esito.errori, 2);
    EXPECT_EQ(esito.righe[6], "ERRORE su archivio " + f.D + "2024ABmc.isd indice rotto");
    EXPECT_EQ(f.amb.messaggi.chiamate.back().prompt, TESTO_INDICI_ERRORI);
    EXPECT_NE(f.log().find("Effettuata ricostruzione indici (errori)"), std::string::npos);
}

TEST(IndexRebuild, StoreMendsFoldsRemakesWhatIndexesCarryAndReportsMissingFiles) {
    AziendaBackup f;
    // A fold written wrong by hand: the name index no longer finds the company.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(std::string(f.D + "comuni.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE dataz SET ix_ragione_sociale = 'XXX' WHERE chiave = 'AB'", nullptr, nullptr,
                           nullptr), SQLITE_OK);
    sqlite3_close(db);
    std::string codice;
    // The lookup has to fail first, or its success after the rebuild would prove nothing.
    EXPECT_NE(companies::codice_da_nome(f.ctx.hnd_dataz, test::NOME_PROVA, codice), core::STATO_OK);
    std::string testo;
    EXPECT_EQ(f.amb.store.ricostruisci_indici(core::NomeArchivio::globale("dataz"), true, testo), core::STATO_OK);
    EXPECT_EQ(testo, "-EOF-,");
    EXPECT_EQ(companies::codice_da_nome(f.ctx.hnd_dataz, test::NOME_PROVA, codice), core::STATO_OK);
    EXPECT_EQ(codice, "AB");
    EXPECT_EQ(f.amb.store.ricostruisci_indici(core::NomeArchivio::di_anno("2024", "AB", "zz"), false, testo),
              core::STATO_ERRORE_DOS);

    // A journal whose indexes carry nothing, as an older file's, gets from the rebuild what a new one carries.
    const auto mc = core::NomeArchivio::di_anno("2024", "AB", "mc");
    ASSERT_EQ(f.amb.store.ricostruisci_indici(mc, true, testo), core::STATO_OK);
    core::Selezione<core::RecMovContabile> somme;
    somme.campi(&core::RecMovContabile::codice_conto, &core::RecMovContabile::importo_dare,
                &core::RecMovContabile::importo_avere);
    // Tells whether the registration date index holds all three selected fields. It opens a new
    // handle at each call, so the second answer reflects the file after the rebuild.
    auto porta = [&] {
        core::File<core::RecMovContabile> h;
        EXPECT_EQ(h.apri(f.amb.store, mc), core::STATO_OK);
        return h.porta(core::IndiceMovContabile::DataRegistrazione, somme);
    };
    EXPECT_FALSE(porta());
    // The same file through the maintenance tools: the direct store rebuild above left the indexes
    // carrying nothing, this one must fill them.
    StrumentiStore strumenti(f.amb.store);
    ASSERT_EQ(strumenti.ricostruisci(mc, true, testo), core::STATO_OK);
    EXPECT_EQ(testo, "-EOF-,");
    EXPECT_TRUE(porta());
}

TEST(IndexRebuild, ChartCopyRoundsBalancesAndPredefinedEntriesComeBack) {
    AziendaBackup f;
    core::RecPianoConti r;
    ASSERT_EQ(f.ctx.hnd_pc.leggi_uguale("00001", r), core::STATO_OK);
    r.descrizione = "Crediti cambiati";
    r.saldo_iniziale = 100.123456;
    r.saldo_finale = 100.123456;
    r.progressivo_dare = 1.123456;
    ASSERT_EQ(test::scrivi_da_solo(f.ctx.hnd_pc, "00001", r, core::SCRIVI), core::STATO_OK);
    ASSERT_EQ(test::cancella_da_solo(f.ctx.hnd_pc, "00012"), core::STATO_OK);
    ASSERT_EQ(test::cancella_da_solo(f.ctx.hnd_pc, "00026"), core::STATO_OK);
    // The copy runs with the chart closed; it must be open again before the predefined entries are
    // restored through its handle.
    f.ctx.hnd_pc.chiudi();
    EXPECT_EQ(ricostruisci_piano_conti(f.ctx), core::STATO_OK);
    ASSERT_EQ(core::apri_file(f.ctx, f.ctx.hnd_pc, core::PIANO_CONTI, 1), core::STATO_OK);
    ricrea_conti_predefiniti(f.ctx);
    ASSERT_EQ(f.ctx.hnd_pc.leggi_uguale("00001", r), core::STATO_OK);
    // The two balances are rounded to four decimals, 100.123456 to 100.1235, while the running
    // total keeps all its digits.
    EXPECT_DOUBLE_EQ(r.saldo_iniziale, 100.1235);
    EXPECT_DOUBLE_EQ(r.saldo_finale, 100.1235);
    EXPECT_DOUBLE_EQ(r.progressivo_dare, 1.123456);
    // An entry still present keeps its changed description; only a missing one is made again, as
    // 00012 below. 00026, deleted as well, stays missing.
    EXPECT_EQ(r.descrizione, "Crediti cambiati");
    ASSERT_EQ(f.ctx.hnd_pc.leggi_uguale("00012", r), core::STATO_OK);
    EXPECT_EQ(r.descrizione, "Iva vendite");
    EXPECT_EQ(r.codice_mastro, "00002");
    EXPECT_EQ(r.codice_conto, "00008");
    EXPECT_NE(f.ctx.hnd_pc.leggi_uguale("00026", r), core::STATO_OK);
    EXPECT_TRUE(f.amb.messaggi.chiamate.empty()) << f.amb.messaggi.tutto();
}

}  // namespace
