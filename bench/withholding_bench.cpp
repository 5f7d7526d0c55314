// The withholding-tax reports on 100,000 entries of one year over 2,000 payees saved through the registration:
// the view's year list, the summary's cells and every certificate (no preview, printed to a sink that drops
// them), each against raw SQLite reading the same rows with one ORDER BY or one GROUP BY (target: within 3x,
// median of several runs).
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "accounts/parti.h"
#include "core/print/stampa.h"
#include "giornale_prova.h"
#include "withholding/certificati.h"
#include "withholding/elenco.h"
#include "withholding/registrazione.h"
#include "withholding/riepilogo.h"

namespace {

using banco::mediana;
using banco::Orologio;
using banco::secondi;

void esigi(bool ok, const char* cosa) {
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", cosa);
        std::exit(1);
    }
}

// A printer that takes every document and keeps none.
class StampanteNulla : public core::Stampante {
public:
    // Operations taken over all documents and all runs; nothing resets it.
    std::size_t righe = 0;
    bool disponibile() override { return true; }
    bool dialogo() override { return true; }
    bool stampa(const core::DocumentoStampa& d) override {
        righe += d.operazioni.size();
        return true;
    }
    bool salva_pdf(const core::DocumentoStampa&, const std::string&) override { return true; }
};

// Rows of one query, every column stepped over as a reader would take it.
std::size_t righe_sql(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    // Preparing happens inside the caller's timed span, so the SQL times include compiling the
    // query.
    esigi(sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK, sqlite3_errmsg(db));
    std::size_t n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Asking for text makes SQLite decode each value and convert the numbers. Stepping alone
        // would leave that work out and flatter the SQL side.
        for (int c = 0; c < sqlite3_column_count(st); ++c) (void)sqlite3_column_text(st, c);
        ++n;
    }
    sqlite3_finalize(st);
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    const int voci = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int fornitori = argc > 2 ? std::atoi(argv[2]) : 2000;
    const int corse = argc > 3 ? std::atoi(argv[3]) : 5;
    const banco::CartellaBanco cartella("withholding_bench");
    banco::AziendaScelta az(cartella.dati);
    core::Contesto& ctx = az.ctx;

    // Setting up, not measured: payees through their cards, fees through the registration, in batches of one
    // unit of work each (each save joins it).
    auto t0 = Orologio::now();
    std::vector<std::string> nomi;
    // Holds the batch in progress. At each boundary the old unit is confirmed before emplace
    // replaces it. At i = 0 there is none yet, hence the test.
    std::optional<core::UnitaDiLavoro> lotto;
    for (int i = 0; i < fornitori; ++i) {
        if (i % 500 == 0) {
            if (lotto) esigi(lotto->conferma() == core::STATO_OK, "batch committed");
            lotto.emplace(ctx.hnd_pc);
        }
        accounts::SchedaParte s;
        // The product is reduced before the addition: i = 1 gives 7919 % 2000 = 1919, so
        // "Fornitore 101919". With 2,000 payees the factor shares no divisor with the count, so
        // names are distinct yet not entered in alphabetical order. A multiple of 7919 payees
        // would repeat names.
        s.descrizione = "Fornitore " + std::to_string(100000 + i * 7919 % fornitori);
        s.codice_fiscale = "CF" + std::to_string(i);
        s.citta = "Milano";
        s.comune_nascita = "Roma";
        esigi(accounts::registra_parte(ctx, accounts::TipoParte::Fornitore, s).esito ==
                  accounts::EsitoRegistrazione::Registrata,
              "payee registered");
        nomi.push_back(s.descrizione);
    }
    for (int i = 0; i < voci; ++i) {
        if (i % 1000 == 0) {
            // On the first pass this confirms the last batch of payees, which the loop above
            // leaves open, before a unit on the entries' file replaces it.
            if (lotto) esigi(lotto->conferma() == core::STATO_OK, "batch committed");
            lotto.emplace(ctx.hnd_pr);
        }
        withholding::DatiRitenuta d;
        char data[16];
        std::snprintf(data, sizeof data, "%02d/%02d/%s", 1 + i % 28, 1 + i % 12, banco::ANNO);
        d.data = data;
        // Entries go round the payees, 50 each with the defaults. Fewer entries than payees would
        // leave some without fees, and the certificate count at the end would fail.
        d.fornitore = nomi[static_cast<std::size_t>(i % fornitori)];
        d.soggetto = core::Valuta::da_centesimi(10000 + i * 37 % 900000);
        // Hundredths, so 2000 is 20%. With 2,000 payees the same ones always get the zero rate:
        // payee 0 has entries 0, 2000, 4000, all multiples of ten. Their withholding sums to zero
        // and the grouped query drops them through HAVING.
        d.aliquota = core::Valuta::da_centesimi(i % 10 == 0 ? 0 : 2000);
        d.causale = "Compenso " + std::to_string(i);
        esigi(withholding::registra_ritenuta(ctx, d).esito == withholding::EsitoRitenuta::Registrata, "fee saved");
    }
    if (lotto) esigi(lotto->conferma() == core::STATO_OK, "batch committed");
    // The last unit is closed before SQLite opens the file, so the raw queries see every entry
    // committed.
    lotto.reset();
    std::printf("%d payees, %d entries saved in %.1f s\n", fornitori, voci, secondi(t0));

    sqlite3* db = nullptr;
    const std::string file = az.store.percorso_database(core::Ambito::Anno, "AB", banco::ANNO);
    esigi(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK, "open");
    // A negative size is in KiB, which makes this a page cache of 64 MiB.
    esigi(sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr) == SQLITE_OK, "pragmas");

    // Declared before the print control, which receives its address and must not outlive it.
    StampanteNulla nulla;
    core::ControlloStampa vsp(ctx, &nulla);
    std::vector<double> vista, riepilogo, certificati, ordine_sql, gruppi_sql;
    std::size_t righe_vista = 0, righe_riepilogo = 0, stampati = 0, ordinate = 0, raggruppate = 0;
    const std::string inizio = std::string(banco::ANNO) + "0101", fine = std::string(banco::ANNO) + "1231";
    for (int r = 0; r < corse; ++r) {
        t0 = Orologio::now();
        righe_vista = withholding::registrazioni_ritenute(ctx, inizio, fine).value().righe.size();
        vista.push_back(secondi(t0));
        t0 = Orologio::now();
        righe_riepilogo = withholding::riepilogo_ritenute(ctx).value().righe.size();
        riepilogo.push_back(secondi(t0));
        t0 = Orologio::now();
        // Cleared in each run, so the check after the loop sees the certificates of the last run
        // and not the total of all.
        stampati = 0;
        // The callback receives the lines of one certificate, counts it and hands it to the
        // printer without preview, so composing the document is timed but no device is.
        esigi(withholding::certificati_ritenute(ctx, "", {}, [&](const std::vector<std::string>& righe) {
                  ++stampati;
                  return withholding::stampa_certificato(ctx, vsp, righe, false);
              }) == withholding::EsitoCertificati::Stampati,
              "certificates");
        certificati.push_back(secondi(t0));

        t0 = Orologio::now();
        ordinate = righe_sql(db,
                             "SELECT r.chiave, r.data_registrazione, r.importo_soggetto, r.aliquota, r.ritenuta, "
                             "r.importo_non_soggetto, r.importo_corrisposto, r.causale, p.descrizione FROM ra r "
                             "LEFT JOIN pc p ON p.chiave = r.codice_fornitore "
                             "ORDER BY r.ix_data_registrazione, r.chiave");
        ordine_sql.push_back(secondi(t0));
        t0 = Orologio::now();
        raggruppate = righe_sql(db,
                                "SELECT p.descrizione, p.codice_fiscale, SUM(r.importo_corrisposto), "
                                "SUM(r.importo_non_soggetto), SUM(r.importo_soggetto), SUM(r.ritenuta) FROM ra r "
                                "JOIN pc p ON p.chiave = r.codice_fornitore GROUP BY r.codice_fornitore "
                                "HAVING SUM(r.ritenuta) <> 0 ORDER BY p.ix_descrizione");
        gruppi_sql.push_back(secondi(t0));
    }
    sqlite3_close(db);
    // Equal row counts show that both sides covered the same amount of work; amounts are not
    // compared here.
    esigi(righe_vista == ordinate, "same entries listed");
    esigi(righe_riepilogo == raggruppate, "same payees summed");
    // Payees with no withholding get a certificate too, so this count is the full number of payees
    // while the summary has fewer.
    esigi(stampati == static_cast<std::size_t>(fornitori), "a certificate per payee");

    std::printf("%d runs; %zu entries listed, %zu payees summed, %zu certificates\n", corse, righe_vista,
                righe_riepilogo, stampati);
    std::printf("%-26s %9s %9s %8s %6s\n", "", "store s", "sql s", "ratio", "target");
    auto riga = [](const char* nome, double store, double sql) {
        std::printf("%-26s %9.3f %9.3f %8.2f %6s\n", nome, store, sql, store / sql, store / sql <= 3 ? "ok" : "OVER");
    };
    riga("VISRA year list", mediana(vista), mediana(ordine_sql));
    riga("summary cells", mediana(riepilogo), mediana(gruppi_sql));
    // The certificates have no query of their own and are set against the ordered list, which
    // reads the same entries with their payees. A ratio above 3 prints OVER but leaves the exit
    // status at 0.
    riga("all certificates", mediana(certificati), mediana(ordine_sql));
    return 0;
}
