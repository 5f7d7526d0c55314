// The due-date register on 100,000 "sd" instalments of 100 customers, one in ten open: the year's print and a
// view from 1 January, against raw SQLite reading the same rows and names in one query (target: within 2x).
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "accounts/parti.h"
#include "core/contatori.h"
#include "core/data.h"
#include "core/errori.h"
#include "core/store/file_dati.h"
#include "core/store/store.h"
#include "duedates/registro.h"
#include "giornale_prova.h"

namespace {

// The document date, the due dates and the periods queried below spell out 2024 themselves, so a
// change of year here must be carried to them too.
constexpr const char* ANNO = "2024";

using banco::migliore;
using banco::secondi;

}  // namespace

// The set-up goes through the program's own services, then a raw connection marks rows as
// collected, and only then are the print, the view and the queries timed on the same data.
int main(int argc, char** argv) {
    const int rate = argc > 1 ? std::atoi(argv[1]) : 100000;
    auto dir = std::filesystem::temp_directory_path() / "duedates_bench";
    // The folder name is the same on every run, so what a run that returned early left behind is
    // cleared here.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    banco::AziendaScelta az(dir.string() + "/", ANNO, "12/12/2024");
    core::RecordStore& store = az.store;
    core::Contesto& ctx = az.ctx;
    // Set after the company is opened, because its constructor loads the parameters, lines per
    // page among them; the page count printed at the end depends on it.
    ctx.righe_pagina = 65;

    std::vector<std::string> clienti;
    for (int i = 0; i < 100; ++i) {
        accounts::SchedaParte s;
        s.descrizione = "Cliente " + std::to_string(1000 + i);
        auto r = accounts::registra_parte(ctx, accounts::TipoParte::Cliente, s);
        if (r.esito != accounts::EsitoRegistrazione::Registrata) return 1;
        // The code the registration gave back is kept, since the instalments refer to their
        // customer by it.
        clienti.push_back(r.codice);
    }
    auto t0 = std::chrono::steady_clock::now();
    {
        // One unit of work holds all the instalments. The block ends it before the raw connection
        // below writes to the same database.
        core::UnitaDiLavoro unita(ctx.hnd_pr);
        core::Segnalazioni segnala;
        for (int i = 0; i < rate; ++i) {
            // Days stop at 28 so that the date exists in every month: i = 30 gives 3 July. The
            // pair repeats every 84 instalments, so many share a due date and the queries need the
            // key as a second sort field.
            core::Data scadenza{2024, 1 + i % 12, 1 + i % 28};
            // Customers take turns, and the number returns to its start after 99,999 instalments.
            // Amounts start at 100.00 and grow by a cent, so none is zero.
            if (duedates::registra_rata(ctx, ctx.hnd_pr, duedates::RegistroScadenze::ClientiRd,
                                        clienti[static_cast<std::size_t>(i % 100)], "1" + core::chiave_con_zeri(i % 99999 + 1, 5),
                                        "20240101", {core::Valuta::da_centesimi(10000 + i), scadenza.chiave()}, "rd",
                                        segnala) != core::STATO_OK)
                return 1;
        }
        if (unita.conferma() != core::STATO_OK) return 1;
    }
    std::printf("%d instalments registered in %.1f s\n", rate, secondi(t0));

    sqlite3* db = nullptr;
    std::string file = store.percorso_database(core::Ambito::Anno, "AB", ANNO);
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return 1;
    // A negative size is in KiB, so this is 64 MiB.
    sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);  // the store's own page cache
    // Nine in ten collected: what the collections leave in the reference.
    sqlite3_exec(db, "UPDATE sd SET riferimento_incasso = '00000001' WHERE CAST(chiave AS INTEGER) % 10 <> 0", nullptr,
                 nullptr, nullptr);

    core::ControlloStampa vsp(ctx);
    vsp.anteprima(true);
    std::size_t pagine = 0;
    double stampa = migliore(3, [&] {
        duedates::stampa_scadenzario(ctx, vsp, duedates::RegistroScadenze::ClientiRd, "20240101", "20241231",
                                     ctx.data_oggi);
        pagine = vsp.documento().pagine().size();
    });
    std::size_t righe = 0;
    // The number of lines found here is the limit of the view's query below, so this has to run
    // first.
    double vista = migliore(3, [&] {
        righe = duedates::elenca_scadenze(ctx, duedates::RegistroScadenze::ClientiRd, "20240101",
                                          duedates::Impaginazione::Vista)
                    .size();
    });

    // Runs a query of lines (number, date, name, amount, due date; `?1` the limit when it has one) to its end.
    auto righe_lette = [&](const char* sql, std::size_t limite) {
        // Reading the columns makes SQLite produce their values, as the register must. The result
        // is a checksum of the work and not a row count: texts of 6, 8, 12 and 8 bytes with a
        // nonzero amount add 35.
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        // A query without a parameter ignores `limite`.
        if (sqlite3_bind_parameter_count(st) > 0) sqlite3_bind_int64(st, 1, static_cast<sqlite3_int64>(limite));
        std::size_t n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c : {0, 1, 2, 4}) n += static_cast<std::size_t>(sqlite3_column_bytes(st, c));
            n += sqlite3_column_double(st, 3) != 0;
        }
        sqlite3_finalize(st);
        return n;
    };
    std::size_t lette = 0;
    double query = migliore(3, [&] {
        // A missing collection reference counts as open, like an empty one, and the left join
        // keeps an instalment whose customer has no row in "pc".
        lette = righe_lette("SELECT sd.numero_documento, sd.data_documento, pc.descrizione, sd.importo, "
                            "sd.data_scadenza FROM sd LEFT JOIN pc ON pc.chiave = sd.codice_cliente "
                            "WHERE COALESCE(sd.riferimento_incasso, '') = '' AND sd.data_scadenza BETWEEN '20240101' "
                            "AND '20241231' ORDER BY sd.data_scadenza, sd.chiave",
                            0);
    });
    // The view's lines: the first open instalments from 1 January with their names, as many as the view lists.
    std::size_t lette_vista = 0;
    double query_vista = migliore(3, [&] {
        // No end date here, as the view is given only a starting one; the limit closes the list
        // instead.
        lette_vista = righe_lette("SELECT sd.numero_documento, sd.data_documento, pc.descrizione, sd.importo, "
                                  "sd.data_scadenza FROM sd LEFT JOIN pc ON pc.chiave = sd.codice_cliente "
                                  "WHERE COALESCE(sd.riferimento_incasso, '') = '' AND sd.ix_data_scadenza >= "
                                  "'20240101' ORDER BY sd.ix_data_scadenza, sd.chiave LIMIT ?1",
                                  righe);
    });
    // What the walk has to read: every instalment of the period, closed ones included, in due-date order.
    std::size_t lette_tutte = 0;
    double tutte = migliore(3, [&] {
        // Cleared at each run, so the total printed is that of one pass and not of three.
        lette_tutte = 0;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM sd WHERE ix_data_scadenza BETWEEN '20240101' AND '20241231' "
                               "ORDER BY ix_data_scadenza, chiave", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c) lette_tutte += static_cast<std::size_t>(sqlite3_column_bytes(st, c));
        sqlite3_finalize(st);
    });
    sqlite3_close(db);

    std::printf("SQLite query:     %.3f s (%zu)\n", query, lette);
    // Printed for comparison only: neither ratio below uses it.
    std::printf("SQLite, all rows: %.3f s (%zu)\n", tutte, lette_tutte);
    std::printf("SQLite, view rows: %.3f s (%zu)\n", query_vista, lette_vista);
    // The ratio is between the best of three runs on each side: 0.30 s against 0.12 s prints 2.5x
    // and "missed".
    std::printf("year's print:     %.3f s (%zu pages, %.0f pages/s)  %.1fx of SQLite (target 2x: %s)\n", stampa,
                pagine, pagine / stampa, stampa / query, stampa <= 2 * query ? "met" : "missed");
    std::printf("view from 1 Jan:  %.3f s (%zu lines)  %.1fx of SQLite (target 2x: %s)\n", vista, righe,
                vista / query_vista, vista <= 2 * query_vista ? "met" : "missed");
    std::filesystem::remove_all(dir);
    // A missed target still ends with 0; 1 is kept for set-up steps that fail.
    return 0;
}
