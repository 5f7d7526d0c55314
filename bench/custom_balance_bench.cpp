// The custom balance sheet against raw SQLite summing the same journal lines by account, mastro and conto.
//
//   custom_balance_bench [POSTINGS [ACCOUNTS]]   (defaults: 100000 postings, 2000 accounts)
// POSTINGS postings over ACCOUNTS sub-accounts made by the journal's posting service on the demo company of the
// program's first start; a 999-row scheme (300 rows of 50 accounts, 200 formula rows) saved through the schemes'
// file. Timed, best of three: the run of `BILXX` for the year into a sheet (period totals from the journal,
// written into the chart, the scheme's rows, formulas, formats); beside it three SQLite GROUP BYs summing the
// year's lines by account, by mastro and by conto (target: within 3x).
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "office/foglio.h"
#include "reports/bilancio_personalizzato.h"
#include "reports/schemi_bilancio.h"

#include "giornale_prova.h"

namespace {

using namespace banco;
namespace fs = std::filesystem;


struct FinestraBanco : core::FinestraFoglio {
    office::FoglioCalcolo sheet;
    bool visibile() const override { return false; }
    void scarica() override { sheet = office::FoglioCalcolo(); }
    void nascondi() override {}
    void ripristina() override {}
    std::string nome() const override { return sheet.nome(); }
    core::Foglio& foglio() override { return sheet; }
};
struct AvviatoreMuto : core::Avviatore {
    bool avvia(const std::string&, const std::vector<std::string>&) override { return true; }
};

double somme_sqlite(sqlite3* db) {
    const std::string periodo = " WHERE mc.data_registrazione BETWEEN '20260101' AND '20261231' ";
    const std::string sql[] = {
        "SELECT codice_conto, SUM(importo_dare - importo_avere) FROM mc" + periodo + "GROUP BY codice_conto",
        "SELECT pc.codice_mastro, SUM(importo_dare - importo_avere) FROM mc JOIN pc ON pc.chiave = mc.codice_conto" +
            periodo + "GROUP BY pc.codice_mastro",
        "SELECT pc.codice_conto, SUM(importo_dare - importo_avere) FROM mc JOIN pc ON pc.chiave = mc.codice_conto" +
            periodo + "GROUP BY pc.codice_conto",
    };
    return migliore(3, [&] {
        double somma = 0;
        for (const std::string& q : sql) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, q.c_str(), -1, &st, nullptr) != SQLITE_OK) std::abort();
            while (sqlite3_step(st) == SQLITE_ROW) somma += sqlite3_column_double(st, 1);
            sqlite3_finalize(st);
        }
        if (somma > 1e300) std::puts("");  // keeps the loop's work
    });
}

}  // namespace

int main(int argc, char** argv) {
    const int postings = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int conti = argc > 2 ? std::atoi(argv[2]) : 2000;
    if (postings <= 0 || conti <= 0) return 2;
    const CartellaBanco cartella("brixo-custom-balance-bench");
    const std::string& D = cartella.dati;
    {
        auto t = Orologio::now();
        Azienda a(D, conti, {"Ricavi diversi", "Costi diversi", "Imposta Valore Aggiunto"});
        std::printf("chart: %d sub-accounts in %.1f s\n", conti, secondi(t));
        registra_giornale(a, postings);

        // 300 rows of 50 accounts, then 200 formulas over them.
        reports::Schema schema(reports::RIGHE_SCHEMA);
        std::size_t k = 0;
        for (int r = 0; r < 300; ++r) {
            schema[static_cast<std::size_t>(r)].descrizione = "Voce " + std::to_string(r + 1);
            for (int e = 0; e < reports::CONTI_PER_RIGA; ++e, ++k)
                schema[static_cast<std::size_t>(r)].conti.push_back(
                    {e % 3 == 2 ? '-' : '+', a.codici[k % a.codici.size()]});
        }
        for (int r = 300; r < 500; ++r) {
            const int n = r - 299;
            schema[static_cast<std::size_t>(r)].descrizione = "Totale " + std::to_string(n);
            schema[static_cast<std::size_t>(r)].formula =
                "SUM(B" + std::to_string(n) + ":B" + std::to_string(n + 99) + ")-B" + std::to_string(n + 100);
        }
        if (reports::registra_schema(a.ctx, "Banco", schema) != core::STATO_OK) std::abort();

        FinestraBanco finestra;
        AvviatoreMuto avviatore;
        reports::OpzioniPersonalizzato o{"Banco", "01/01/2026", "31/12/2026"};
        const double bilancio = migliore(3, [&] {
            if (reports::carica_bilancio_personalizzato(a.ctx, o, finestra, avviatore) !=
                reports::EsitoFoglio::Caricato)
                std::abort();
        });

        sqlite3* db = nullptr;
        if (sqlite3_open(a.store.percorso_database(core::Ambito::Anno, "AB", ANNO).c_str(), &db) != SQLITE_OK)
            std::abort();
        sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);  // the store's own page cache
        const double sqlite = somme_sqlite(db);
        sqlite3_close(db);
        std::printf("custom balance sheet, year, 999 rows: %.3f s; raw SQLite by account, mastro and conto %.3f s; "
                    "ratio %.2fx (target 3x)\n", bilancio, sqlite, bilancio / sqlite);
    }
    return 0;
}
