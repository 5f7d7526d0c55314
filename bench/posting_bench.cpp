// Postings through the journal's posting service against raw SQLite writing the same rows, and the year's sum by
// account against hledger and ledger reading the same transactions as a plain-text journal.
//
//   posting_bench [POSTINGS [RUNS]]      (defaults: 100000 postings, 3 runs; the median run is reported)
// The journal check, the print by dates and the journal book of the whole year are timed on the same journal.
//
// Each posting has 2 to 4 lines and one entry row per line, is written in its own unit of work (one commit, as
// the posting forms do) on the demo company made by the program's first start. The raw side writes the same
// journal lines, entry rows, counters and running totals of three levels with prepared statements, one commit per
// posting, on a company made the same way. Target: the service within 2x of raw SQLite.
//
// hledger and ledger are timed only when they are installed (Debian: apt-get install hledger ledger).
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "accounts/voci.h"
#include "core/contatori.h"
#include "core/messaggi.h"
#include "core/store/file_dati.h"
#include "core/store/tracciato.h"
#include "journal/libro_giornale.h"
#include "journal/movimenti.h"
#include "journal/stampe.h"
#include "journal/verifica.h"
#include "shell/avvio.h"
#include "shell/scelta.h"

#include "giornale_prova.h"

namespace {

using namespace banco;

struct Tempi {
    double servizio = 0, sqlite = 0, anno = 0, hledger = -1, ledger = -1;
    double verifica = 0, per_date = 0, libro = 0, pagine = 0;
};

// The journal's own year passes on the same company: the day-balance check, the print by dates of the whole year
// and the journal book (documents built, not printed).
void misura_passi_giornale(core::Contesto& ctx, Tempi& t) {
    auto o = Orologio::now();
    journal::verifica_prima_nota(ctx);
    t.verifica = secondi(o);
    core::ControlloStampa vsp(ctx);
    vsp.anteprima(true);
    o = Orologio::now();
    journal::stampa_prima_nota(ctx, vsp, std::string(ANNO) + "0101", std::string(ANNO) + "1231", "tt", "01/01/2000");
    t.per_date = secondi(o);
    vsp.azzera();
    vsp.anteprima(true);  // discarding the document turned the preview off
    journal::OpzioniGiornale g;
    g.dalla = std::string(ANNO) + "0101";
    g.alla = std::string(ANNO) + "1231";
    o = Orologio::now();
    journal::stampa_giornale(ctx, vsp, g);
    t.libro = secondi(o);
    t.pagine = static_cast<double>(vsp.documento().pagine().size());
    vsp.azzera();
}

double misura_servizio(const std::string& dir, int n, const std::string& giornale_testo, Tempi& tempi) {
    double& anno = tempi.anno;
    Azienda a(dir);
    journal::PrimaNota pn(a.ctx);
    std::ofstream testo(giornale_testo);
    auto t = Orologio::now();
    std::string numero;
    for (int i = 0; i < n; ++i) {
        journal::Movimento m = movimento(a, i);
        if (pn.registra(m, numero) != core::STATO_OK) std::abort();
    }
    double s = secondi(t);

    // The year pass: every line of the year, summed by account.
    t = Orologio::now();
    core::File<core::RecMovContabile> mc;
    if (core::apri_mov_contabili(a.ctx, mc) != core::STATO_OK) std::abort();
    std::map<std::string, std::pair<Valuta, Valuta>> saldi;
    long righe = 0;
    auto scansione = mc.scorri_da(std::string(ANNO) + "0101", core::IndiceMovContabile::ChiaveGiornale);
    for (const core::RecMovContabile& r : scansione) {
        auto& v = saldi[r.codice_conto];
        v.first += Valuta::da_double(r.importo_dare);
        v.second += Valuta::da_double(r.importo_avere);
        ++righe;
    }
    if (scansione.stato() != core::STATO_OK) std::abort();
    anno = secondi(t);
    Valuta netto;
    for (const auto& [c, v] : saldi) netto += v.first - v.second;
    if (!netto.zero()) std::fprintf(stderr, "year pass: the journal does not balance\n");
    std::fprintf(stderr, "year pass: %ld lines, %zu accounts\n", righe, saldi.size());
    misura_passi_giornale(a.ctx, tempi);

    // The same transactions as a plain-text journal.
    scrivi_giornale_testo(a, n, testo);
    return s;
}

// Raw SQLite on the same tables: counters, journal lines with their index columns, entry rows, running totals.
double misura_sqlite(const std::string& dir, int n) {
    std::map<std::string, std::pair<std::string, std::string>> superiori;  // sub-account -> (mastro, conto)
    std::string percorso;
    Azienda* a = new Azienda(dir);
    for (const auto& c : a->codici) {
        core::RecPianoConti r;
        if (a->ctx.hnd_pc.leggi_uguale(c, r) != core::STATO_OK) std::abort();
        superiori[c] = {r.codice_mastro, r.codice_conto};
    }
    percorso = a->store.percorso_database(core::Ambito::Anno, "AB", ANNO);
    std::vector<journal::Movimento> movimenti;
    movimenti.reserve(n);
    for (int i = 0; i < n; ++i) movimenti.push_back(movimento(*a, i));
    delete a;

    sqlite3* db = nullptr;
    if (sqlite3_open(percorso.c_str(), &db) != SQLITE_OK) std::abort();
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    auto prepara = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
            std::abort();
        }
        return st;
    };
    sqlite3_stmt* contatore = prepara("UPDATE pr SET valore = ?2 WHERE chiave = ?1");
    sqlite3_stmt* riga = prepara(
        "INSERT INTO mc(chiave, data_registrazione, numero_documento, data_documento, numero_protocollo, "
        "codice_conto, importo_dare, importo_avere, numero_registrazione, descrizione, riferimento_partita, "
        "chiave_conto_data, chiave_giornale, tipo_documento, registro_iva, iva_differita, campo_riservato, "
        "ix_data_registrazione, ix_numero_registrazione, ix_riferimento_partita, ix_chiave_conto_data, "
        "ix_chiave_giornale) VALUES (?1, ?2, ?3, ?4, '', ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, 'mg', '', 0, '', ?13, "
        "?14, ?15, ?16, ?17)");
    sqlite3_stmt* documento = prepara(
        "INSERT INTO tt(chiave, numero_registrazione, colonna_1, colonna_2, colonna_3, colonna_4, "
        "ix_numero_registrazione) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?2)");
    sqlite3_stmt* totali = prepara(
        "UPDATE pc SET progressivo_dare = progressivo_dare + ?2, progressivo_avere = progressivo_avere + ?3, "
        "saldo_finale = saldo_iniziale + progressivo_dare + ?2 - progressivo_avere - ?3 WHERE chiave = ?1");
    auto testo = [](sqlite3_stmt* st, int i, const std::string& v) {
        sqlite3_bind_text(st, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    };
    auto esegui = [](sqlite3_stmt* st) {
        if (sqlite3_step(st) != SQLITE_DONE) std::abort();
        sqlite3_reset(st);
    };

    auto t = Orologio::now();
    int64_t linee = 0, dati = 0;
    for (const auto& m : movimenti) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        std::string numero = std::to_string(linee + 1);
        for (const auto& r : m.righe) {
            core::RecMovContabile rec = journal::riga_giornale(m, r, numero);
            testo(riga, 1, core::chiave_con_zeri(++linee));
            testo(riga, 2, rec.data_registrazione);
            testo(riga, 3, rec.numero_documento);
            testo(riga, 4, rec.data_documento);
            testo(riga, 5, rec.codice_conto);
            sqlite3_bind_double(riga, 6, rec.importo_dare);
            sqlite3_bind_double(riga, 7, rec.importo_avere);
            testo(riga, 8, rec.numero_registrazione);
            testo(riga, 9, rec.descrizione);
            testo(riga, 10, rec.riferimento_partita);
            testo(riga, 11, rec.chiave_conto_data);
            testo(riga, 12, rec.chiave_giornale);
            testo(riga, 13, core::piega_indice(rec.data_registrazione, 8));
            testo(riga, 14, core::piega_indice(rec.numero_registrazione, 8));
            testo(riga, 15, core::piega_indice(rec.riferimento_partita, 39));
            testo(riga, 16, core::piega_indice(rec.chiave_conto_data, 13));
            testo(riga, 17, core::piega_indice(rec.chiave_giornale, 34));
            esegui(riga);
            const auto& [mastro, conto] = superiori[r.codice_conto];
            for (const std::string& c : {r.codice_conto, mastro, conto}) {
                testo(totali, 1, c);
                sqlite3_bind_double(totali, 2, r.dare.in_double());
                sqlite3_bind_double(totali, 3, r.avere.in_double());
                esegui(totali);
            }
        }
        for (const auto& celle : m.righe_documento) {
            testo(documento, 1, core::chiave_con_spazio(++dati));
            testo(documento, 2, numero);
            for (int k = 0; k < 4; ++k) testo(documento, 3 + k, celle[k]);
            esegui(documento);
        }
        testo(contatore, 1, "mc");
        sqlite3_bind_int64(contatore, 2, linee);
        esegui(contatore);
        testo(contatore, 1, "dati");
        sqlite3_bind_int64(contatore, 2, dati);
        esegui(contatore);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    }
    double s = secondi(t);
    for (auto* st : {contatore, riga, documento, totali}) sqlite3_finalize(st);
    sqlite3_close(db);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int giri = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    if (n <= 0) return 2;
    // One folder per run: a second run started meanwhile must not remove this one's files.
    std::string base =
        (std::filesystem::temp_directory_path() / ("brixo-posting-bench-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(base);
    const bool con_hledger = presente("hledger"), con_ledger = presente("ledger");
    std::vector<Tempi> tempi;
    for (int g = 0; g < giri; ++g) {
        std::string dir = base + "/" + std::to_string(g) + "/";
        std::filesystem::create_directories(dir + "servizio");
        std::filesystem::create_directories(dir + "sqlite");
        Tempi t;
        std::string giornale = dir + "giornale.ledger";
        t.servizio = misura_servizio(dir + "servizio/", n, giornale, t);
        t.sqlite = misura_sqlite(dir + "sqlite/", n);
        if (con_hledger) t.hledger = misura_programma({"hledger", "-f", giornale, "balance"});
        if (con_ledger) t.ledger = misura_programma({"ledger", "-f", giornale, "balance"});
        std::fprintf(stderr, "run %d: service %.2f s, sqlite %.2f s\n", g + 1, t.servizio, t.sqlite);
        tempi.push_back(t);
        std::filesystem::remove_all(dir);
    }
    auto colonna = [&](double Tempi::*campo) {
        std::vector<double> v;
        for (const auto& t : tempi) v.push_back(t.*campo);
        return mediana(v);
    };
    double servizio = colonna(&Tempi::servizio), sqlite = colonna(&Tempi::sqlite), anno = colonna(&Tempi::anno);
    std::printf("median of %d runs, %d postings of 2-4 lines, one commit each\n", giri, n);
    std::printf("%-44s %10.3f s %10.0f postings/s\n", "posting service", servizio, n / servizio);
    std::printf("%-44s %10.3f s %10.0f postings/s\n", "raw SQLite, same rows", sqlite, n / sqlite);
    std::printf("%-44s %10.2f (target: within 2)\n", "ratio service / raw SQLite", servizio / sqlite);
    std::printf("\nbalance by account over the year's lines\n");
    std::printf("%-44s %10.3f s\n", "year pass (journal read, sum by account)", anno);
    auto confronto = [&](const char* nome, bool c, double Tempi::*campo) {
        if (!c) {
            std::printf("%-44s not installed (apt-get install hledger ledger)\n", nome);
            return;
        }
        double t = colonna(campo);
        if (t < 0) {
            std::printf("%-44s failed\n", nome);
            return;
        }
        std::printf("%-44s %10.3f s   year pass / it: %.2f\n", nome, t, anno / t);
    };
    std::printf("%-44s %10.3f s\n", "journal check (VERPN)", colonna(&Tempi::verifica));
    std::printf("%-44s %10.3f s\n", "journal print by dates, whole year (STMC)", colonna(&Tempi::per_date));
    std::printf("%-44s %10.3f s %10.0f pages/s (%.0f pages)\n", "journal book, whole year (STGC)",
                colonna(&Tempi::libro), colonna(&Tempi::pagine) / colonna(&Tempi::libro), colonna(&Tempi::pagine));
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    std::printf("%-44s %10.1f MB\n", "peak memory of the process", uso.ru_maxrss / 1024.0);
    confronto("hledger balance", con_hledger, &Tempi::hledger);
    confronto("ledger balance", con_ledger, &Tempi::ledger);
    std::filesystem::remove_all(base);
    return 0;
}
