// The deferred-VAT lists on 50 000 items over five years of 2 000 customers: the situation of every item, the
// open items of the collection-date window and one customer's items of the collection window, each against one
// SQL query joining "is" and the chart over the same rows. Prints the best of several runs and the ratios
// (target: within 3x).
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/iva_sospesa.h"
#include "accounts/parti.h"
#include "core/contatori.h"
#include "core/controlli.h"
#include "core/store/file_dati.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/store.h"
#include "postings/incassi.h"
#include "postings/iva_differita.h"
#include "postings/vendite.h"
#include "giornale_prova.h"
#include "vat/iva_sospesa_manuale.h"

namespace {

constexpr const char* ANNO = "2026";
constexpr int CLIENTI = 2000, VOCI = 50000, GIRI = 5;

using banco::migliore;
using banco::secondi;

void esigi(bool ok, const char* cosa) {
    if (ok) return;
    std::fprintf(stderr, "deferred_vat_bench: %s failed\n", cosa);
    std::exit(1);
}

std::string due(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Rows of one query; every column read as text, as a list line needs it.
std::size_t righe_sql(sqlite3* db, const char* sql, const std::string& parametro = {}) {
    sqlite3_stmt* st = nullptr;
    esigi(sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK, sqlite3_errmsg(db));
    if (!parametro.empty()) sqlite3_bind_text(st, 1, parametro.c_str(), -1, SQLITE_TRANSIENT);
    std::size_t n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++n;
        for (int c = 0; c < sqlite3_column_count(st); ++c) sqlite3_column_text(st, c);
    }
    sqlite3_finalize(st);
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    const int voci = argc > 1 ? std::atoi(argv[1]) : VOCI;
    auto dir = std::filesystem::temp_directory_path() / "deferred_vat_bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    banco::AziendaScelta az(dir.string() + "/", ANNO, "12/12/2026");
    core::RecordStore& store = az.store;
    core::Contesto& ctx = az.ctx;

    auto t0 = std::chrono::steady_clock::now();
    std::vector<std::string> clienti;
    for (int i = 0; i < CLIENTI; ++i) {
        accounts::SchedaParte s;
        s.descrizione = "Cliente " + std::to_string(100000 + i * 7919 % CLIENTI);
        auto r = accounts::registra_parte(ctx, accounts::TipoParte::Cliente, s);
        esigi(r.esito == accounts::EsitoRegistrazione::Registrata, "customer");
        clienti.push_back(r.codice);
    }
    {
        core::File<core::RecIvaSospesa> is;
        esigi(accounts::apri_iva_sospesa(ctx, is) == core::STATO_OK, "is");
        core::UnitaDiLavoro u(ctx.hnd_pr);
        for (int i = 0; i < voci; ++i) {
            const std::string data = due(1 + i % 28) + "/" + due(1 + i / 28 % 12) + "/" + std::to_string(2022 + i % 5);
            const postings::TestataVendita t{data, data, std::to_string(1 + i % 99999), std::to_string(1 + i % 3),
                                             clienti[static_cast<std::size_t>(i * 31 % CLIENTI)], true};
            const auto imponibile = core::Valuta::da_centesimi(10000 + i % 50000);
            const auto iva = core::Valuta::da_centesimi((10000 + i % 50000) * 22 / 100);
            core::RecIvaSospesa r = postings::voce_iva_sospesa(t, imponibile, iva, imponibile + iva);
            if (i % 3 == 0) r.data_incasso = core::data_a_chiave(data);
            int32_t n = 0;
            esigi(core::inserisci_numerato(ctx, ctx.hnd_pr, is, postings::CHIAVE_CONTATORE_IS,
                                           core::FormatoChiave::Zeri8, r, 0, 0, n) == core::STATO_OK,
                  "item");
        }
        esigi(u.conferma() == core::STATO_OK, "items");
    }
    std::printf("%d customers and %d items written in %.1f s\n", CLIENTI, voci, secondi(t0));

    const std::string cliente = clienti[7];
    std::size_t n_tutte = 0, n_aperte = 0, n_cliente = 0;
    const double tutte = migliore(GIRI, [&] {
        n_tutte = vat::situazione_iva_sospesa(ctx, "20220101", vat::FiltroSituazione::Tutte).size();
    });
    const double aperte = migliore(GIRI, [&] {
        n_aperte = postings::righe_voci_aperte(ctx).size();
    });
    const double del_cliente = migliore(GIRI, [&] {
        std::vector<std::string> righe;
        for (const auto& v : postings::voci_aperte_cliente(ctx, cliente)) righe.push_back(postings::riga_voce_cliente(v));
        n_cliente = righe.size() + postings::partite_aperte(ctx, postings::lato_incasso(), cliente).size();
    });

    sqlite3* db = nullptr;
    esigi(sqlite3_open_v2(store.percorso_database(core::Ambito::Anno, "AB", ANNO).c_str(), &db, SQLITE_OPEN_READONLY,
                          nullptr) == SQLITE_OK,
          "open");
    esigi(sqlite3_exec(db, ("ATTACH '" + store.percorso_database(core::Ambito::Azienda, "AB") + "' AS az").c_str(),
                       nullptr, nullptr, nullptr) == SQLITE_OK,
          "attach");
    std::size_t q_tutte = 0, q_aperte = 0, q_cliente = 0;
    const char* base =
        "SELECT i.data_documento, i.registro, i.numero_documento, i.data_incasso, p.descrizione, i.imposta, "
        "i.totale_documento, i.chiave FROM az.\"is\" i LEFT JOIN pc p ON p.chiave = i.codice_conto ";
    const std::string sql_tutte = std::string(base) + "WHERE i.data_documento >= '20220101' ORDER BY i.data_documento, i.chiave";
    const std::string sql_aperte = std::string(base) + "WHERE i.data_incasso = '' ORDER BY i.data_documento, i.chiave";
    const std::string sql_cliente =
        std::string(base) + "WHERE i.data_incasso = '' AND i.codice_conto = ?1 ORDER BY i.data_documento, i.chiave";
    const double s_tutte = migliore(GIRI, [&] { q_tutte = righe_sql(db, sql_tutte.c_str()); });
    const double s_aperte = migliore(GIRI, [&] { q_aperte = righe_sql(db, sql_aperte.c_str()); });
    const double s_cliente = migliore(GIRI, [&] { q_cliente = righe_sql(db, sql_cliente.c_str(), cliente); });
    sqlite3_close(db);
    if (n_tutte != q_tutte || n_aperte != q_aperte || n_cliente != q_cliente)
        std::fprintf(stderr, "deferred_vat_bench: row counts differ: %zu/%zu %zu/%zu %zu/%zu\n", n_tutte, q_tutte,
                     n_aperte, q_aperte, n_cliente, q_cliente);

    std::printf("best of %d runs (target: ratio within 3)\n%-44s %8s %10s %10s %7s\n", GIRI, "", "rows", "store s",
                "sql s", "ratio");
    auto riga = [](const char* cosa, std::size_t n, double a, double b) {
        std::printf("%-44s %8zu %10.4f %10.4f %7.2f\n", cosa, n, a, b, a / b);
    };
    riga("situation, every item", n_tutte, tutte, s_tutte);
    riga("open items with their customers", n_aperte, aperte, s_aperte);
    riga("one customer's open items", n_cliente, del_cliente, s_cliente);
    std::filesystem::remove_all(dir);
    return 0;
}
