// The balance sheet against raw SQLite summing the same journal lines, and against hledger and ledger.
//
//   balance_bench [POSTINGS [ACCOUNTS]]   (defaults: 100000 postings, 2000 accounts)
// POSTINGS postings of 2 to 4 lines over ACCOUNTS sub-accounts (incomes, costs and VAT accounts in turn), made by
// the journal's posting service on the demo company of the program's first start. Timed, best of three: the
// balance sheet from the journal for the year and for a quarter (both statements: chart read, journal read, line
// tables, sections and the print document) and from the chart, the year's balance sheet into a sheet and the
// forecast balance sheet; beside them one SQLite GROUP BY summing the same lines by account (target: within 2x
// for the print, 3x for the sheets). hledger and ledger, when installed, sum the same transactions by account.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/print/stampa.h"
#include "office/foglio.h"
#include "reports/foglio_bilancio.h"
#include "reports/stampa_bilancio.h"

#include "giornale_prova.h"

namespace {

using namespace banco;
namespace fs = std::filesystem;


double somma_sqlite(sqlite3* db, const std::string& dal, const std::string& al) {
    const std::string sql = "SELECT codice_conto, SUM(importo_dare), SUM(importo_avere) FROM mc "
                            "WHERE data_registrazione BETWEEN '" + dal + "' AND '" + al + "' GROUP BY codice_conto";
    return migliore(3, [&] {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) std::abort();
        double somma = 0;
        while (sqlite3_step(st) == SQLITE_ROW) somma += sqlite3_column_double(st, 1) - sqlite3_column_double(st, 2);
        sqlite3_finalize(st);
        if (somma > 1e300) std::puts("");  // keeps the loop's work
    });
}

}  // namespace

int main(int argc, char** argv) {
    const int postings = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int conti = argc > 2 ? std::atoi(argv[2]) : 2000;
    if (postings <= 0 || conti <= 0) return 2;
    const CartellaBanco cartella("brixo-balance-bench");
    const fs::path& base = cartella.base;
    const std::string& D = cartella.dati;
    {
        auto t = Orologio::now();
        Azienda a(D, conti, {"Ricavi diversi", "Costi diversi", "Imposta Valore Aggiunto"});
        std::printf("chart: %d sub-accounts in %.1f s\n", conti, secondi(t));
        registra_giornale(a, postings);

        core::ControlloStampa vsp(a.ctx);
        auto bilancio = [&](reports::Origine origine, const char* dalla, const char* alla) {
            reports::OpzioniBilancio o;
            o.origine = origine;
            o.dalla = dalla;
            o.alla = alla;
            o.data_stampa = "15/03/2026";
            return migliore(3, [&] {
                vsp.azzera();
                vsp.anteprima(true);  // the document stays: nothing goes to a printer
                if (!reports::stampa_bilancio(a.ctx, vsp, o)) std::abort();
            });
        };
        {
            reports::PianoBilancio piano;
            const double t_piano = migliore(3, [&] { piano.leggi(a.ctx, 1); });
            journal::SommePeriodo somme;
            auto somme_di = [&](const char* dalla, const char* alla) {
                return migliore(3, [&] { reports::somme_bilancio(a.ctx, dalla, alla, somme, 1); });
            };
            const double t_anno = somme_di("20260101", "20261231");
            const double t_trim = somme_di("20260101", "20260331");
            std::printf("parts: chart %.3f s, journal year %.3f s, quarter %.3f s\n", t_piano, t_anno, t_trim);
        }
        const double anno = bilancio(reports::Origine::Movimenti, "01/01/2026", "31/12/2026");
        const std::size_t pagine = vsp.documento().pagine().size();
        const double trimestre = bilancio(reports::Origine::Movimenti, "01/01/2026", "31/03/2026");
        const double piano = bilancio(reports::Origine::PianoConti, "01/01/2026", "31/12/2026");
        // The sheet load and the forecast balance sheet, each on a fresh sheet.
        reports::OpzioniBilancio o;
        o.origine = reports::Origine::Movimenti;
        o.dalla = "01/01/2026";
        o.alla = "31/12/2026";
        o.data_stampa = "15/03/2026";
        const double foglio = migliore(3, [&] {
            office::FoglioCalcolo f;
            reports::Bilancio b;
            if (reports::prepara_bilancio(a.ctx, o.origine, "20260101", "20261231", b) != core::STATO_OK) std::abort();
            reports::scrivi_bilancio_foglio(a.ctx, o, b, f);
        });
        const double previsionale = migliore(3, [&] {
            office::FoglioCalcolo f;
            reports::Bilancio b;
            if (reports::prepara_bilancio(a.ctx, reports::Origine::Movimenti, "20260101", "20261231", b) !=
                core::STATO_OK)
                std::abort();
            auto previsioni = reports::leggi_previsioni(a.ctx, 3);
            if (!previsioni) std::abort();
            reports::scrivi_bilancio_previsionale(b, *previsioni, f);
        });

        sqlite3* db = nullptr;
        if (sqlite3_open(a.store.percorso_database(core::Ambito::Anno, "AB", ANNO).c_str(), &db) != SQLITE_OK)
            std::abort();
        sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);  // the store's own page cache
        const double anno_sqlite = somma_sqlite(db, "20260101", "20261231");
        const double trimestre_sqlite = somma_sqlite(db, "20260101", "20260331");
        sqlite3_close(db);

        std::printf("balance sheet from the journal, year: %.3f s (%zu pages); raw SQLite GROUP BY %.3f s; "
                    "ratio %.2fx (target 2x)\n", anno, pagine, anno_sqlite, anno / anno_sqlite);
        std::printf("balance sheet from the journal, quarter: %.3f s; raw SQLite GROUP BY %.3f s; ratio %.2fx "
                    "(target 2x)\n", trimestre, trimestre_sqlite, trimestre / trimestre_sqlite);
        std::printf("balance sheet from the chart: %.3f s\n", piano);
        std::printf("balance sheet into the sheet, year: %.3f s; ratio %.2fx (target 3x)\n", foglio,
                    foglio / anno_sqlite);
        std::printf("forecast balance sheet, year: %.3f s; ratio %.2fx (target 3x)\n", previsionale,
                    previsionale / anno_sqlite);

        const std::string testo = (base / "giornale.journal").string();
        {
            std::ofstream f(testo);
            scrivi_giornale_testo(a, postings, f);
        }
        for (const char* programma : {"hledger", "ledger"}) {
            if (!presente(programma)) {
                std::printf("%s: not installed\n", programma);
                continue;
            }
            const double s = misura_programma({programma, "-f", testo, "balance"});
            if (s < 0)
                std::printf("%s: failed\n", programma);
            else
                std::printf("%s balance: %.3f s; balance sheet from the journal / %s: %.2fx\n", programma, s,
                            programma, anno / s);
        }
    }
    return 0;
}
