// Customer lists and labels on 20,000 customers registered the way their cards do: the fourteen-column list as
// a print document and as a sheet, and one label each, against one SQLite query of the same columns in name
// order (target: each within 3x of the query).
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/parti.h"
#include "companies/parametri.h"
#include "contacts/etichette.h"
#include "contacts/liste.h"
#include "core/store/file_dati.h"
#include "core/store/store.h"
#include "office/foglio.h"
#include "giornale_prova.h"

namespace {

// Both the company opened below and the path of the database the raw query reads take this year,
// so the two sides measure the same file.
constexpr const char* ANNO = "2026";

using banco::migliore;
using banco::secondi;

}  // namespace

int main(int argc, char** argv) {
    const int clienti = argc > 1 ? std::atoi(argv[1]) : 20000;
    // Declared before the company that works in its folder, so it is destroyed after it.
    const banco::CartellaBanco cartella("lists_bench");
    banco::AziendaScelta az(cartella.dati, ANNO, "12/12/2026");
    core::RecordStore& store = az.store;
    core::Contesto& ctx = az.ctx;

    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < clienti; ++i) {
        accounts::SchedaParte s;
        // The remainder is taken before the addition: with 20,000 customers, i = 1, 2, 3 give
        // 1007919, 1015838, 1003757. Names therefore arrive out of order and each list has real
        // sorting to do. They stay distinct as long as the count is not a multiple of the prime
        // 7919, and the seven digits make text order match number order.
        s.descrizione = "Cliente " + std::to_string(1000000 + i * 7919 % clienti);
        s.indirizzo = "Via Roma " + std::to_string(i);
        s.cap = "20100";
        s.citta = "Milano";
        s.provincia = "MI";
        s.telefono = "02 " + std::to_string(i);
        // Opening balances run from -500.00 up to 499.99, so both signs occur; i = 1 gives 101 -
        // 50000 = -49899 cents.
        s.saldo_iniziale = core::Valuta::da_centesimi(i * 101 % 100000 - 50000);
        if (accounts::registra_parte(ctx, accounts::TipoParte::Cliente, s).esito !=
            accounts::EsitoRegistrazione::Registrata)
            return 1;
    }
    std::printf("%d customers registered in %.1f s\n", clienti, secondi(t0));

    contacts::OpzioniLista o;
    o.colonne.fill(true);
    core::ControlloStampa vsp(ctx);
    vsp.anteprima(true);
    std::size_t righe = 0;
    double stampa = migliore(3, [&] {
        contacts::stampa_lista(ctx, vsp, o, ctx.data_oggi);
        righe = vsp.documento().operazioni.size();
    });
    double foglio = migliore(3, [&] {
        // A new sheet for each run, so none starts with the rows of the run before.
        office::FoglioCalcolo f;
        contacts::carica_lista_foglio(ctx, f, o);
    });
    contacts::ImpostazioniEtichette e;
    e.colonne = 3;
    e.righe = 8;
    e.larghezza = 700;
    e.altezza = 360;
    double etichette = migliore(3, [&] {
        // Gathering the names is timed with the labels, as the query's time includes its own
        // reading and sorting.
        auto nomi = contacts::elenca_nominativi(ctx, accounts::TipoParte::Cliente);
        contacts::stampa_etichette(vsp, e, contacts::prepara_etichette(ctx, nomi, 1));
    });

    sqlite3* db = nullptr;
    std::string file = store.percorso_database(core::Ambito::Anno, "AB", ANNO);
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return 1;
    std::size_t lette = 0;
    double query = migliore(3, [&] {
        sqlite3_stmt* st = nullptr;
        // Compiling the statement falls inside the timed run, so each run pays for it again.
        sqlite3_prepare_v2(db,
                           "SELECT descrizione, ragione_sociale_2, indirizzo, cap, citta, provincia, partita_iva, "
                           "codice_fiscale, telefono, fax, cellulare, email, condizione_pagamento, saldo_finale "
                           "FROM pc WHERE tipo_conto = 'c' ORDER BY upper(descrizione), chiave",
                           -1, &st, nullptr);
        // Restarted in each run, so the printed figure covers one pass and not three.
        lette = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Asking for the byte length makes SQLite produce each of the thirteen text columns;
            // the balance, column 13, is read as a number and adds 1 when it is not zero.
            for (int c = 0; c < 13; ++c) lette += static_cast<std::size_t>(sqlite3_column_bytes(st, c));
            lette += sqlite3_column_double(st, 13) != 0;
        }
        // Finalized before the close below, since sqlite3_close refuses a connection with open
        // statements.
        sqlite3_finalize(st);
    });
    sqlite3_close(db);

    std::printf("SQLite query:          %.3f s (%zu)\n", query, lette);
    std::printf("print document:        %.3f s (%zu operations)  %.1fx\n", stampa, righe, stampa / query);
    std::printf("sheet:                 %.3f s  %.1fx\n", foglio, foglio / query);
    std::printf("labels, one each:      %.3f s  %.1fx\n", etichette, etichette / query);
    return 0;
}
