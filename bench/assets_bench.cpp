// The yearly depreciation booking, its annulment and the summary by category on 10,000 assets registered
// through their save (11-row plans, 40 categories), each against raw SQLite reading the same rows in description
// order and, for the runs, rewriting the changed rows' booked flags in one transaction (target: within 3x,
// median of several runs).
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assets/ammortamento.h"
#include "assets/calcolo.h"
#include "assets/registrazione.h"
#include "assets/riepilogo.h"
#include "core/store/store.h"
#include "core/store/tracciato.h"
#include "giornale_prova.h"

namespace {

constexpr int ANNO_RUN = 2026;
constexpr int CATEGORIE = 40;

using banco::mediana;
using banco::Orologio;
using banco::secondi;

void esigi(bool ok, const char* cosa) {
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", cosa);
        std::exit(1);
    }
}

sqlite3_stmt* prepara(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    esigi(sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK, sqlite3_errmsg(db));
    return st;
}

// The raw side: the rows in description order, the year's rows picked as the engine does (disposed skipped),
// the booked flags of the changed rows rewritten in one transaction. Returns the rows changed.
int corsa_sql(sqlite3* db, bool registra) {
    esigi(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK, "begin");
    sqlite3_stmt* q = prepara(db,
                              "SELECT chiave, dismesso, numero_rate, anno_rata, rata_contabilizzata FROM ba "
                              "ORDER BY ix_descrizione, chiave");
    sqlite3_stmt* u = prepara(db, "UPDATE ba SET rata_contabilizzata = ?1 WHERE chiave = ?2");
    const double cercato = registra ? 0 : 1;
    int cambiate = 0;
    std::vector<double> anni, flag;
    while (sqlite3_step(q) == SQLITE_ROW) {
        if (sqlite3_column_int(q, 1) != 0) continue;
        const int ultima = std::clamp(sqlite3_column_int(q, 2), 0, 60);
        esigi(core::detail::json_in_tabella_numeri(reinterpret_cast<const char*>(sqlite3_column_text(q, 3)), anni), "years");
        esigi(core::detail::json_in_tabella_numeri(reinterpret_cast<const char*>(sqlite3_column_text(q, 4)), flag), "flags");
        bool cambiato = false;
        for (int i = 0; i <= ultima; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (anni[k] == ANNO_RUN && flag[k] == cercato) {
                flag[k] = 1 - cercato;
                cambiato = true;
            }
        }
        if (!cambiato) continue;
        const std::string json = core::detail::tabella_numeri_in_json(flag);
        sqlite3_bind_text(u, 1, json.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(u, 2, reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), -1, SQLITE_TRANSIENT);
        esigi(sqlite3_step(u) == SQLITE_DONE, "update");
        sqlite3_reset(u);
        ++cambiate;
    }
    sqlite3_finalize(q);
    sqlite3_finalize(u);
    esigi(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "commit");
    return cambiate;
}

// The raw summary by category: the year's instalments totalled by upper-cased category.
std::size_t riepilogo_sql(sqlite3* db) {
    sqlite3_stmt* q =
        prepara(db, "SELECT categoria, numero_rate, anno_rata, quota_totale FROM ba ORDER BY ix_descrizione, chiave");
    std::map<std::string, double> gruppi;
    std::vector<double> anni, quote;
    while (sqlite3_step(q) == SQLITE_ROW) {
        const int ultima = std::clamp(sqlite3_column_int(q, 1), 0, 60);
        esigi(core::detail::json_in_tabella_numeri(reinterpret_cast<const char*>(sqlite3_column_text(q, 2)), anni), "years");
        esigi(core::detail::json_in_tabella_numeri(reinterpret_cast<const char*>(sqlite3_column_text(q, 3)), quote), "amounts");
        for (int i = 0; i <= ultima; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (anni[k] == ANNO_RUN)
                gruppi[core::maiuscolo(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)))] += quote[k];
        }
    }
    sqlite3_finalize(q);
    return gruppi.size();
}

void riga(const char* nome, double store, double sql) {
    std::printf("%-22s %9.3f %9.3f %7.2fx   3.0x %s\n", nome, store, sql, store / sql, store <= 3 * sql ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
    const int beni = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int corse = argc > 2 ? std::atoi(argv[2]) : 5;
    const banco::CartellaBanco cartella("assets_bench");
    // The demo company of the program's first start, chosen for 2026.
    banco::Azienda az(cartella.dati);
    core::Contesto& ctx = az.ctx;

    // 10 % with the first-year option: 11 plan rows. Purchases over 2012-2026, so about three in four plans
    // reach 2026 and the rest have ended.
    auto t0 = Orologio::now();
    // Saved in batches of one unit of work each, the asset file kept open meanwhile: setting up, not measured.
    std::optional<assets::ArchivioBeni> aperto;
    std::optional<core::UnitaDiLavoro> lotto;
    for (int i = 0; i < beni; ++i) {
        if (i % 500 == 0) {
            if (lotto) esigi(lotto->conferma() == core::STATO_OK, "batch committed");
            lotto.reset();
            aperto.emplace(ctx);
            lotto.emplace(aperto->file());
        }
        assets::DatiRegistrazione d;
        d.descrizione = "Bene " + std::to_string(1000000 + i * 7919 % beni);
        d.categoria = "Categoria " + std::to_string(i % CATEGORIE);
        d.classe = std::string(1, static_cast<char>('A' + i % 5));
        char data[16];
        std::snprintf(data, sizeof data, "%02d/%02d/%d", 1 + i % 28, 1 + i % 12, 2012 + i % 15);
        d.data_acquisto = data;
        d.costo = core::Valuta::da_centesimi(100000 + i * 37 % 900000);
        d.aliquota = core::Valuta::da_centesimi(1000);
        d.piano = *assets::calcola_piano(d.costo, d.aliquota, assets::anno_acquisto(data), true);
        esigi(d.piano.righe.size() == 11, "11-row plan");
        esigi(assets::registra_bene(ctx, d).esito == assets::EsitoRegistrazione::Registrata, "asset registered");
    }
    if (lotto) esigi(lotto->conferma() == core::STATO_OK, "batch committed");
    lotto.reset();
    aperto.reset();
    std::printf("%d assets registered in %.1f s\n", beni, secondi(t0));

    sqlite3* db = nullptr;
    const std::string file = az.store.percorso_database(core::Ambito::Azienda, "AB");
    esigi(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK, "open");
    sqlite3_busy_timeout(db, 5000);
    // The settings the store's own connections use.
    esigi(sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA cache_size=-65536", nullptr,
                       nullptr, nullptr) == SQLITE_OK,
          "pragmas");

    const assets::FiltroAmmortamento filtro{ANNO_RUN, "", ""};
    const assets::OpzioniRiepilogo opzioni{ANNO_RUN, assets::RaggruppamentoRiepilogo::Categoria, false};
    std::vector<double> reg, ann, rie, reg_sql, ann_sql, rie_sql;
    std::size_t righe_riepilogo = 0, gruppi_sql = 0;
    int cambiate_sql = 0;
    std::size_t prenotate = 0;
    for (int r = 0; r < corse; ++r) {
        t0 = Orologio::now();
        esigi(assets::esegui_ammortamento(ctx, assets::TipoAmmortamento::Registrazione, filtro) == core::STATO_OK,
              "booking");
        reg.push_back(secondi(t0));
        // Untimed: the rows the store booked, for the comparison with the SQL side's (one row of a year per plan).
        if (r == 0) prenotate = assets::elenca_ammortamento(ctx, assets::TipoAmmortamento::Annullamento, filtro).size();
        t0 = Orologio::now();
        esigi(assets::esegui_ammortamento(ctx, assets::TipoAmmortamento::Annullamento, filtro) == core::STATO_OK,
              "annulment");
        ann.push_back(secondi(t0));
        t0 = Orologio::now();
        righe_riepilogo = assets::calcola_riepilogo(ctx, opzioni).value().size();
        rie.push_back(secondi(t0));

        t0 = Orologio::now();
        cambiate_sql = corsa_sql(db, true);
        reg_sql.push_back(secondi(t0));
        t0 = Orologio::now();
        esigi(corsa_sql(db, false) == cambiate_sql, "same rows annulled");
        ann_sql.push_back(secondi(t0));
        t0 = Orologio::now();
        gruppi_sql = riepilogo_sql(db);
        rie_sql.push_back(secondi(t0));
    }
    sqlite3_close(db);
    // The summary: one line per category, the rule and the total.
    esigi(righe_riepilogo == gruppi_sql + 2, "same groups");
    esigi(prenotate == static_cast<std::size_t>(cambiate_sql), "same rows booked");

    std::printf("%d runs, %d assets changed per run\n", corse, cambiate_sql);
    std::printf("%-22s %9s %9s %8s %6s\n", "", "store s", "sql s", "ratio", "target");
    riga("booking", mediana(reg), mediana(reg_sql));
    riga("annulment", mediana(ann), mediana(ann_sql));
    riga("summary by category", mediana(rie), mediana(rie_sql));

    return 0;
}
