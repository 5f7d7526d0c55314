// The deferred-VAT lists on 50 000 items (the first argument) over five years of 2 000 customers (one for 25
// items): the situation of every item, the open items of the collection-date window and one customer's items of
// the collection window, each against one SQL query joining "is" and the chart over the same rows. Then the
// payment side: 50 000 "if" items of 2 000 suppliers with ten due dates each, one supplier's two MCPF55 lists
// against one query each on "if" and "sf", and the situation (VISIVASF "Tutte"), the open items of MCIF6F and the
// paid items of ANNRIVA5F, each against one query joining "if" and the chart. Prints the best of several runs
// and the ratios (target: within 3x).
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
#include "core/store/records/scadenza_fornitore.h"
#include "core/store/store.h"
#include "postings/acquisti.h"
#include "postings/incassi.h"
#include "postings/iva_differita.h"
#include "postings/vendite.h"
#include "giornale_prova.h"
#include "vat/iva_sospesa_manuale.h"

namespace {

// Kept as text because it is joined into date keys such as "20260128" and passed on to build the
// year database's path. The items' years run from 2022 up to this one.
constexpr const char* ANNO = "2026";
// PARTI caps the customers, and separately the suppliers. SCADENZE_FORNITORE must stay at 12 or
// below, because each due date's index is used as its month. GIRI is the number of runs handed to
// each timing.
constexpr int PARTI = 2000, VOCI = 50000, GIRI = 5, SCADENZE_FORNITORE = 10;

using banco::migliore;
using banco::secondi;

// The condition is an ordinary function argument, so the work inside it runs in every build,
// unlike an assert that NDEBUG removes. Calls with side effects, such as inserts and commits, can
// therefore be wrapped in it.
void esigi(bool ok, const char* cosa) {
    if (ok) return;
    std::fprintf(stderr, "deferred_vat_bench: %s failed\n", cosa);
    std::exit(1);
}

// Two digits keep the date parts at a fixed width: 7 gives "07" and 12 gives "12". Without the
// zero, keys in year, month, day order would not sort by date as text.
std::string due(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Rows of one query; every column read as text, as a list line needs it.
std::size_t righe_sql(sqlite3* db, const char* sql, const std::string& parametro = {}) {
    sqlite3_stmt* st = nullptr;
    esigi(sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK, sqlite3_errmsg(db));
    // An empty parameter means the query has no ?1 to fill. SQLITE_TRANSIENT makes SQLite take its
    // own copy of the text, so the binding does not depend on the caller's string.
    if (!parametro.empty()) sqlite3_bind_text(st, 1, parametro.c_str(), -1, SQLITE_TRANSIENT);
    std::size_t n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++n;
        // The returned text is dropped, but asking for it makes SQLite turn numeric columns into
        // text, a cost that belongs to the comparison with lists made of text.
        for (int c = 0; c < sqlite3_column_count(st); ++c) sqlite3_column_text(st, c);
    }
    sqlite3_finalize(st);
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    const int voci = argc > 1 ? std::atoi(argv[1]) : VOCI;
    // atoi gives 0 for an argument that does not start with a number, so such input stops here
    // along with zero and negative sizes, before any folder or company is set up.
    if (voci <= 0) return 2;
    // 25 items a party at the default size; a small run keeps that share.
    const int n_parti = std::clamp(voci / 25, 8, PARTI);  // customers, and as many suppliers
    // Declared before the company that works in it, so it is destroyed after it.
    const banco::CartellaBanco cartella("deferred_vat_bench");
    banco::AziendaScelta az(cartella.dati, ANNO, "12/12/2026");
    core::RecordStore& store = az.store;
    core::Contesto& ctx = az.ctx;

    auto t0 = std::chrono::steady_clock::now();
    // `quante` parties of the kind, named in a shuffled order.
    auto parti = [&](accounts::TipoParte tipo, const char* nome, int quante) {
        std::vector<std::string> codici;
        for (int i = 0; i < quante; ++i) {
            accounts::SchedaParte s;
            // 7919 is prime and larger than the 2000 parties allowed, so i * 7919 % quante takes
            // each value from 0 to quante - 1 once and no name repeats. With 2000 parties, i = 1
            // gives 101919 and i = 2 gives 101838. The 100000 base keeps the numbers at six
            // digits, so text order equals numeric order.
            s.descrizione = std::string(nome) + " " + std::to_string(100000 + i * 7919 % quante);
            auto r = accounts::registra_parte(ctx, tipo, s);
            esigi(r.esito == accounts::EsitoRegistrazione::Registrata, nome);
            // The position in this list is the party's index, which the item loops use to spread
            // their rows over the parties.
            codici.push_back(r.codice);
        }
        return codici;
    };
    const std::vector<std::string> clienti = parti(accounts::TipoParte::Cliente, "Cliente", n_parti);
    {
        core::File<core::RecIvaSospesa> is;
        esigi(accounts::apri_iva_sospesa(ctx, is) == core::STATO_OK, "is");
        // One unit of work spans the whole loop and is confirmed once after the last item.
        core::UnitaDiLavoro u(ctx.hnd_pr);
        for (int i = 0; i < voci; ++i) {
            // The day stays within 1 to 28, so the date exists in every month. The month moves on
            // every 28 items and the year with each item: i = 30 gives day 3, month 2 and year
            // 2022, that is "03/02/2022".
            const std::string data = due(1 + i % 28) + "/" + due(1 + i / 28 % 12) + "/" + std::to_string(2022 + i % 5);
            const postings::TestataVendita t{data, data, std::to_string(1 + i % 99999), std::to_string(1 + i % 3),
                                             clienti[static_cast<std::size_t>(i * 31 % n_parti)], true};
            // Amounts are built in whole cents, from 100.00 to 599.99. The 22% tax is an integer
            // division that drops fractions of a cent: for i = 1, 10001 * 22 / 100 gives 2200
            // cents, or 22.00.
            const auto imponibile = core::Valuta::da_centesimi(10000 + i % 50000);
            const auto iva = core::Valuta::da_centesimi((10000 + i % 50000) * 22 / 100);
            core::RecIvaSospesa r = postings::voce_iva_sospesa(t, imponibile, iva, imponibile + iva);
            // Every third item counts as collected on its own document date: 16667 of the default
            // 50000. The open-item queries look for an empty collection date, so this split
            // decides how many rows they return.
            if (i % 3 == 0) r.data_incasso = core::data_a_chiave(data);
            int32_t n = 0;
            esigi(core::inserisci_numerato(ctx, ctx.hnd_pr, is, postings::CHIAVE_CONTATORE_IS,
                                           core::FormatoChiave::Zeri8, r, 0, 0, n) == core::STATO_OK,
                  "item");
        }
        esigi(u.conferma() == core::STATO_OK, "items");
    }
    std::printf("%d customers and %d items written in %.1f s\n", n_parti, voci, secondi(t0));

    t0 = std::chrono::steady_clock::now();
    const std::vector<std::string> fornitori = parti(accounts::TipoParte::Fornitore, "Fornitore", n_parti);
    {
        core::File<core::RecIvaSospesa> h;
        esigi(accounts::apri_iva_sospesa_fornitori(ctx, h) == core::STATO_OK, "if");
        core::File<core::RecScadenzaFornitore> sf;
        esigi(core::apri_scadenze_fornitori(ctx, sf) == core::STATO_OK, "sf");
        core::UnitaDiLavoro u(ctx.hnd_pr);
        for (int i = 0; i < voci; ++i) {
            core::RecIvaSospesa r;
            r.numero_documento = "FT/" + std::to_string(1 + i % 99999);
            // The record is filled directly here, so the date is already written as year, month,
            // day: i = 30 gives "20220203". In this form the queries can compare and sort dates as
            // plain text.
            r.data_documento = std::to_string(2022 + i % 5) + due(1 + i / 28 % 12) + due(1 + i % 28);
            r.registro = std::to_string(1 + i % 3);
            r.codice_conto = fornitori[static_cast<std::size_t>(i * 31 % n_parti)];
            r.imponibile = (10000 + i % 50000) / 100.0;
            // The order of the divisions matters: the integer one by 100 first cuts the tax to
            // whole cents, then 100.0 turns cents into units. For i = 1 the steps give 2200 and
            // then 22.0.
            r.imposta = (10000 + i % 50000) * 22 / 100 / 100.0;
            r.totale_documento = r.imponibile + r.imposta;
            r.numero_protocollo = std::to_string(1 + i % 99999);
            if (i % 3 == 0) r.data_incasso = r.data_documento;
            int32_t n = 0;
            // Purchase items take their numbers from a different counter key than the sales items
            // above.
            esigi(core::inserisci_numerato(ctx, ctx.hnd_pr, h, postings::CHIAVE_CONTATORE_ISF,
                                           core::FormatoChiave::Zeri8, r, 0, 0, n) == core::STATO_OK,
                  "purchase item");
        }
        // The key runs on across all suppliers, starting from 1. Restarting it for each supplier
        // would repeat the keys of the previous one.
        int32_t chiave = 0;
        for (const std::string& f : fornitori)
            for (int k = 0; k < SCADENZE_FORNITORE; ++k) {
                core::RecScadenzaFornitore r;
                r.numero_documento = "FT/" + std::to_string(k + 1);
                // Index k becomes month k + 1: k = 0 is a document of 20260101 due on 20260128,
                // and k = 9 one of 20261001 due on 20261028.
                r.data_documento = std::string(ANNO) + due(1 + k) + "01";
                r.codice_fornitore = f;
                r.importo = 100 + k;
                r.data_scadenza = std::string(ANNO) + due(1 + k) + "28";
                // Even indexes are paid, so five of each supplier's ten due dates stay open. The
                // query only tests whether this field is empty.
                if (k % 2 == 0) r.riferimento_pagamento = r.data_scadenza;
                // Supplier code followed by due date: sorting on this field puts one supplier's
                // due dates in date order, which the query on "sf" relies on.
                r.chiave_fornitore_scadenza = f + r.data_scadenza;
                esigi(sf.scrivi(core::chiave_con_zeri(++chiave), r, core::SCRIVI) == core::STATO_OK, "due date");
            }
        esigi(u.conferma() == core::STATO_OK, "purchase items");
    }
    std::printf("%d suppliers, %d purchase items and their due dates written in %.1f s\n", n_parti, voci,
                secondi(t0));

    // At the default size customer 7 receives items 1097, 3097 and so on up to 49097, since 1097 *
    // 31 % 2000 is 7. Of these 25 items, 8 have an index divisible by 3 and are collected, which
    // leaves 17 open.
    const std::string cliente = clienti[7];
    std::size_t n_tutte = 0, n_aperte = 0, n_cliente = 0;
    // The situation's rows as they are made, as the query's rows are stepped: each counted, none kept.
    auto situazione = [&](const vat::LatoSospesa& lato) {
        // The count starts again at each call, so repeated timing runs do not add up and the last
        // run's figure can be compared with the query's.
        std::size_t n = 0;
        // The start date is the earliest the generated items can have, so it excludes none of
        // them. The SQL queries for the situation use the same bound.
        esigi(vat::scorri_situazione_iva_sospesa(ctx, "20220101", vat::FiltroSituazione::Tutte, lato,
                                                 [&](const vat::RigaSituazione&) { ++n; }),
              "situation");
        return n;
    };
    const double tutte = migliore(GIRI, [&] { n_tutte = situazione(vat::sospese_vendite()); });
    const double aperte = migliore(GIRI, [&] {
        n_aperte = postings::righe_voci_aperte(ctx).size();
    });
    const double del_cliente = migliore(GIRI, [&] {
        std::vector<std::string> righe;
        for (const auto& v : postings::voci_aperte_cliente(ctx, cliente)) righe.push_back(postings::riga_voce_cliente(v));
        // The window's second list is part of the timed work and of the count, while the query
        // beside it reads only "is". The two counts agree only when this customer has no open
        // entries in that second list.
        n_cliente = righe.size() + postings::partite_aperte(ctx, postings::lato_incasso(), cliente).size();
    });
    const auto& pagamento = postings::differita_pagamento();
    const std::string fornitore = fornitori[7];
    std::size_t n_voci_fornitore = 0, n_scadenze_fornitore = 0;
    const double voci_fornitore = migliore(GIRI, [&] {
        std::vector<std::string> righe;
        // The line text is built inside the timing, so the measure covers what the list shows and
        // not just the search for the items.
        for (const auto& v : postings::voci_aperte_parte(ctx, pagamento, fornitore))
            righe.push_back(postings::riga_voce_parte(pagamento, v));
        n_voci_fornitore = righe.size();
    });
    const double scadenze_fornitore = migliore(GIRI, [&] {
        n_scadenze_fornitore = postings::scadenze_aperte_parte(ctx, pagamento, fornitore).size();
    });
    const auto& acquisti = vat::sospese_acquisti();
    std::size_t n_tutte_f = 0, n_aperte_f = 0, n_pagate_f = 0;
    const double tutte_f = migliore(GIRI, [&] { n_tutte_f = situazione(acquisti); });
    const double aperte_f = migliore(GIRI, [&] { n_aperte_f = postings::righe_voci_aperte(ctx, pagamento).size(); });
    const double pagate_f = migliore(GIRI, [&] { n_pagate_f = vat::righe_annullamento(ctx, true, acquisti).size(); });

    sqlite3* db = nullptr;
    // A separate read-only connection, opened once the program's own timings are over.
    esigi(sqlite3_open_v2(store.percorso_database(core::Ambito::Anno, "AB", ANNO).c_str(), &db, SQLITE_OPEN_READONLY,
                          nullptr) == SQLITE_OK,
          "open");
    // The items are in the company database, while the chart "pc" and the due dates "sf" are in
    // the year's. Attaching the first as az lets one statement join them.
    esigi(sqlite3_exec(db, ("ATTACH '" + store.percorso_database(core::Ambito::Azienda, "AB") + "' AS az").c_str(),
                       nullptr, nullptr, nullptr) == SQLITE_OK,
          "attach");
    std::size_t q_tutte = 0, q_aperte = 0, q_cliente = 0;
    // The table name is quoted because IS is an SQL keyword, as is IF further down. The LEFT JOIN
    // keeps an item even when its account has no row in the chart. The trailing space lets each
    // WHERE clause be appended directly.
    const char* base =
        "SELECT i.data_documento, i.registro, i.numero_documento, i.data_incasso, p.descrizione, i.imposta, "
        "i.totale_documento, i.chiave FROM az.\"is\" i LEFT JOIN pc p ON p.chiave = i.codice_conto ";
    // The key settles the order among items of the same date. The generated dates repeat every
    // 1680 items, so about 30 share each date at the default size.
    const std::string sql_tutte = std::string(base) + "WHERE i.data_documento >= '20220101' ORDER BY i.data_documento, i.chiave";
    const std::string sql_aperte = std::string(base) + "WHERE i.data_incasso = '' ORDER BY i.data_documento, i.chiave";
    const std::string sql_cliente =
        std::string(base) + "WHERE i.data_incasso = '' AND i.codice_conto = ?1 ORDER BY i.data_documento, i.chiave";
    const double s_tutte = migliore(GIRI, [&] { q_tutte = righe_sql(db, sql_tutte.c_str()); });
    const double s_aperte = migliore(GIRI, [&] { q_aperte = righe_sql(db, sql_aperte.c_str()); });
    const double s_cliente = migliore(GIRI, [&] { q_cliente = righe_sql(db, sql_cliente.c_str(), cliente); });
    std::size_t q_voci_fornitore = 0, q_scadenze_fornitore = 0;
    const char* sql_voci_fornitore =
        "SELECT numero_documento, data_documento, totale_documento, chiave FROM az.\"if\" "
        "WHERE data_incasso = '' AND codice_conto = ?1 ORDER BY data_documento, chiave";
    // No az prefix here, since "sf" belongs to the database opened first.
    const char* sql_scadenze_fornitore =
        "SELECT numero_documento, data_documento, importo, data_scadenza, chiave FROM sf "
        "WHERE riferimento_pagamento = '' AND codice_fornitore = ?1 ORDER BY chiave_fornitore_scadenza, chiave";
    const double s_voci_fornitore =
        migliore(GIRI, [&] { q_voci_fornitore = righe_sql(db, sql_voci_fornitore, fornitore); });
    const double s_scadenze_fornitore =
        migliore(GIRI, [&] { q_scadenze_fornitore = righe_sql(db, sql_scadenze_fornitore, fornitore); });
    const char* base_f =
        "SELECT i.data_documento, i.numero_documento, i.data_incasso, p.descrizione, i.imposta, i.totale_documento, "
        "i.chiave FROM az.\"if\" i LEFT JOIN pc p ON p.chiave = i.codice_conto ";
    const std::string sql_tutte_f =
        std::string(base_f) + "WHERE i.data_documento >= '20220101' ORDER BY i.data_documento, i.chiave";
    const std::string sql_aperte_f = std::string(base_f) + "WHERE i.data_incasso = '' ORDER BY i.data_documento, i.chiave";
    const std::string sql_pagate_f =
        std::string(base_f) + "WHERE i.data_incasso <> '' ORDER BY i.data_documento, i.chiave";
    std::size_t q_tutte_f = 0, q_aperte_f = 0, q_pagate_f = 0;
    const double s_tutte_f = migliore(GIRI, [&] { q_tutte_f = righe_sql(db, sql_tutte_f.c_str()); });
    const double s_aperte_f = migliore(GIRI, [&] { q_aperte_f = righe_sql(db, sql_aperte_f.c_str()); });
    const double s_pagate_f = migliore(GIRI, [&] { q_pagate_f = righe_sql(db, sql_pagate_f.c_str()); });
    sqlite3_close(db);
    // Times are comparable only if both sides produced the same number of rows. A difference is
    // reported on stderr, and the table is still printed.
    if (n_tutte != q_tutte || n_aperte != q_aperte || n_cliente != q_cliente ||
        n_voci_fornitore != q_voci_fornitore || n_scadenze_fornitore != q_scadenze_fornitore ||
        n_tutte_f != q_tutte_f || n_aperte_f != q_aperte_f || n_pagate_f != q_pagate_f)
        std::fprintf(stderr,
                     "deferred_vat_bench: row counts differ: %zu/%zu %zu/%zu %zu/%zu %zu/%zu %zu/%zu %zu/%zu %zu/%zu "
                     "%zu/%zu\n",
                     n_tutte, q_tutte, n_aperte, q_aperte, n_cliente, q_cliente, n_voci_fornitore,
                     q_voci_fornitore, n_scadenze_fornitore, q_scadenze_fornitore, n_tutte_f, q_tutte_f, n_aperte_f,
                     q_aperte_f, n_pagate_f, q_pagate_f);

    std::printf("best of %d runs (target: ratio within 3)\n%-44s %8s %10s %10s %7s\n", GIRI, "", "rows", "store s",
                "sql s", "ratio");
    auto riga = [](const char* cosa, std::size_t n, double a, double b) {
        // The ratio is program time over SQL time, so 0.03 s against 0.02 s prints 1.50. The
        // column widths repeat those of the heading and must change together with them.
        std::printf("%-44s %8zu %10.4f %10.4f %7.2f\n", cosa, n, a, b, a / b);
    };
    riga("situation, every item", n_tutte, tutte, s_tutte);
    riga("open items with their customers", n_aperte, aperte, s_aperte);
    riga("one customer's open items", n_cliente, del_cliente, s_cliente);
    riga("one supplier's open items (MCPF55 List1)", n_voci_fornitore, voci_fornitore, s_voci_fornitore);
    riga("one supplier's open due dates (MCPF55 List2)", n_scadenze_fornitore, scadenze_fornitore,
         s_scadenze_fornitore);
    riga("purchase situation, every item (VISIVASF)", n_tutte_f, tutte_f, s_tutte_f);
    riga("open purchase items, suppliers (MCIF6F)", n_aperte_f, aperte_f, s_aperte_f);
    riga("paid purchase items, suppliers (ANNRIVA5F)", n_pagate_f, pagate_f, s_pagate_f);
    // The ratios do not affect the exit code: a run beyond the target also ends with 0.
    return 0;
}
