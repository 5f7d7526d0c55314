// Postings through the journal's posting service against raw SQLite writing the same rows, and the year's sum by
// account against hledger and ledger reading the same transactions as a plain-text journal.
//
//   posting_bench [POSTINGS [RUNS]]      (defaults: 100000 postings, 3 runs; the median run is reported)
// The year's passes are timed on the same journal, each beside a raw SQLite statement doing the same work on the
// same file (target: within 2x): the year's sums by account and one month's (GROUP BY account), one account's
// lines (its index in order), the journal check (the day sums in date order), the print by dates and the journal
// book of the whole year (the print's line query in journal order with the account names).
//
// Each posting has 2 to 4 lines and one entry row per line, is written in its own unit of work (one commit, as
// the posting forms do) on the demo company made by the program's first start. The raw side writes the same
// journal lines, entry rows, counters and running totals of three levels with prepared statements, one commit per
// posting, on a company made the same way. Target: the service within 1.5x of raw SQLite.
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
#include "core/definitiva.h"
#include "core/messaggi.h"
#include "core/print/conservato.h"
#include "core/store/file_dati.h"
#include "core/store/tracciato.h"
#include "journal/libro_giornale.h"
#include "journal/movimenti.h"
#include "journal/somme.h"
#include "journal/stampe.h"
#include "journal/verifica.h"
#include "shell/avvio.h"
#include "shell/scelta.h"

#include "giornale_prova.h"

namespace {

using namespace banco;

// A pass of the journal and the raw SQLite statement beside it.
enum Passo { ANNO_CONTI, MESE_CONTI, RIGHE_CONTO, VERIFICA, PER_DATE, LIBRO, LIBRO_DEFINITIVO, RISTAMPA, PASSI };
constexpr const char* NOMI_PASSI[PASSI] = {
    "year's sums by account", "one month's sums by account", "one account's lines of the year",
    "journal check (VERPN)", "print by dates, whole year (STMC)", "journal book, whole year (STGC)",
    "  the same for good, its document kept", "  its reprint's comparison of the year"};

struct Tempi {
    double servizio = 0, sqlite = 0, hledger = -1, ledger = -1;
    double passo[PASSI] = {}, grezzo[PASSI] = {};
    double pagine = 0, memoria_libro = 0;
    double byte_documento = 0, operazioni_documento = 0;  // the year's kept document, expanded; 0 bytes: not kept
    std::string escluso;                                   // why not kept
};

// Peak resident memory of the process so far, in MB.
double memoria_massima() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024.0;
}

// Runs a raw statement to its end, touching every column of every row as a reader would; gives the rows.
long esegui_grezzo(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(db));
        std::abort();
    }
    long righe = 0;
    std::size_t byte = 0;
    double somma = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++righe;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_TEXT) {
                byte += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                    static_cast<std::size_t>(sqlite3_column_bytes(st, c))).size();
            } else {
                somma += sqlite3_column_double(st, c);
            }
        }
    }
    sqlite3_finalize(st);
    return righe + static_cast<long>(byte == 0 && somma == 0);
}

// The journal's passes on the company of the posting service and the raw statements on its file.
void misura_passi_giornale(Azienda& a, Tempi& t) {
    core::Contesto& ctx = a.ctx;
    const std::string dal = std::string(ANNO) + "0101", al = std::string(ANNO) + "1231";
    const std::string marzo = std::string(ANNO) + "0301", fine_marzo = std::string(ANNO) + "0331";
    const std::string conto = a.codici[3];
    long righe = 0;
    journal::SommePeriodo somme;
    // Each pass and each statement the best of three, on a file that the first has brought into the page cache.
    t.passo[ANNO_CONTI] = migliore(3, [&] {
        if (journal::somme_periodo(ctx, {dal, al, {}}, somme, 1) != core::STATO_OK) std::abort();
    });
    if (!somme.totale.saldo().zero()) std::fprintf(stderr, "year pass: the journal does not balance\n");
    std::fprintf(stderr, "year pass: %ld lines, %zu accounts\n", somme.totale.righe, somme.conti.size());
    t.passo[MESE_CONTI] = migliore(3, [&] {
        if (journal::somme_periodo(ctx, {marzo, fine_marzo, {}}, somme, 1) != core::STATO_OK) std::abort();
    });
    t.passo[RIGHE_CONTO] = migliore(3, [&] {
        auto conta = [&](const core::RecMovContabile&, const std::string&) { ++righe; };
        if (journal::righe_conto(ctx, conto, {dal, al, {}}, 1, conta, &core::RecMovContabile::numero_documento,
                                 &core::RecMovContabile::data_documento, &core::RecMovContabile::descrizione,
                                 &core::RecMovContabile::importo_dare,
                                 &core::RecMovContabile::importo_avere) != core::STATO_OK)
            std::abort();
    });
    t.passo[VERIFICA] = migliore(3, [&] { journal::verifica_prima_nota(ctx); });
    core::ControlloStampa vsp(ctx);
    t.passo[PER_DATE] = migliore(3, [&] {
        vsp.azzera();
        vsp.anteprima(true);  // discarding the document turned the preview off
        journal::stampa_prima_nota(ctx, vsp, dal, al, "tt", "01/01/2000");
    });
    vsp.azzera();
    journal::OpzioniGiornale g;
    g.dalla = dal;
    g.alla = al;
    t.passo[LIBRO] = migliore(3, [&] {
        vsp.azzera();
        vsp.anteprima(true);
        journal::stampa_giornale(ctx, vsp, g);
    });
    t.pagine = static_cast<double>(vsp.documento().pagine().size());
    t.memoria_libro = memoria_massima();
    // What a definitive print adds: the postings' digest in the same pass and the document compressed; what its
    // reprint adds: the document read back and the year compared with the first print, posting by posting.
    g.definitiva = true;
    std::string kept, digest;
    t.passo[LIBRO_DEFINITIVO] = migliore(3, [&] {
        vsp.azzera();
        const journal::EsitoGiornale e = journal::stampa_giornale(ctx, vsp, g);
        digest = e.impronta.testo();
        core::DocumentoInTesto conservato = core::documento_in_testo(vsp.documento());
        kept = std::move(conservato.testo);
        t.escluso = std::move(conservato.escluso);
    });
    t.operazioni_documento = static_cast<double>(vsp.documento().operazioni.size());
    if (kept.empty()) {
        std::fprintf(stderr, "kept document: not kept, it %s\n", t.escluso.c_str());
    } else {
        t.byte_documento = static_cast<double>(core::serializza_documento(vsp.documento()).size());
        // What is kept reads back whole.
        const double lettura = migliore(1, [&] {
            if (core::documento_da_testo(kept) != vsp.documento()) std::abort();
        });
        std::fprintf(stderr, "kept document: %.1f MB as text, %.1f MB expanded, read back in %.3f s\n",
                     kept.size() / 1e6, t.byte_documento / 1e6, lettura);
    }
    t.passo[RISTAMPA] = migliore(3, [&] {
        if (!core::ImprontaStampa::differenze(digest, digest).empty()) std::abort();
    });
    vsp.azzera();

    sqlite3* db = nullptr;
    if (sqlite3_open(a.store.percorso_database(core::Ambito::Anno, "AB", ANNO).c_str(), &db) != SQLITE_OK) std::abort();
    sqlite3_exec(db, "PRAGMA cache_size=-65536", nullptr, nullptr, nullptr);  // the store's own page cache
    auto grezzo = [&](Passo p, const std::string& sql) { t.grezzo[p] = migliore(3, [&] { esegui_grezzo(db, sql); }); };
    const std::string per_conto = "SELECT codice_conto, SUM(importo_dare), SUM(importo_avere), COUNT(*) FROM mc "
                                  "WHERE data_registrazione BETWEEN '";
    grezzo(ANNO_CONTI, per_conto + dal + "' AND '" + al + "' GROUP BY codice_conto");
    grezzo(MESE_CONTI, per_conto + marzo + "' AND '" + fine_marzo + "' GROUP BY codice_conto");
    grezzo(RIGHE_CONTO, "SELECT chiave, data_registrazione, tipo_documento, numero_documento, data_documento, "
                        "descrizione, importo_dare, importo_avere FROM mc WHERE ix_chiave_conto_data BETWEEN '" +
                            conto + dal + "' AND '" + conto + al + "' ORDER BY ix_chiave_conto_data, chiave");
    grezzo(VERIFICA, "SELECT data_registrazione, SUM(importo_dare), SUM(importo_avere) FROM mc WHERE "
                     "data_registrazione >= '" + std::string(ANNO) + "' GROUP BY data_registrazione "
                     "ORDER BY data_registrazione");
    // The lines a journal print shows, in journal order, with the names of their accounts.
    const std::string stampa =
        "SELECT mc.chiave, mc.data_registrazione, mc.numero_documento, mc.data_documento, mc.numero_protocollo, "
        "mc.codice_conto, mc.importo_dare, mc.importo_avere, mc.numero_registrazione, mc.descrizione, "
        "mc.tipo_documento, pc.descrizione FROM mc LEFT JOIN pc ON pc.chiave = mc.codice_conto WHERE "
        "mc.ix_chiave_giornale >= '" + dal + "' AND mc.data_registrazione <= '" + al +
        "' ORDER BY mc.ix_chiave_giornale, mc.chiave";
    grezzo(PER_DATE, stampa);
    grezzo(LIBRO, stampa);
    t.grezzo[LIBRO_DEFINITIVO] = t.grezzo[RISTAMPA] = t.grezzo[LIBRO];
    sqlite3_close(db);
}

double misura_servizio(const std::string& dir, int n, const std::string& giornale_testo, Tempi& tempi) {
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

    misura_passi_giornale(a, tempi);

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
    auto mediana_passo = [&](double(Tempi::*campo)[PASSI], int p) {
        std::vector<double> v;
        for (const auto& t : tempi) v.push_back((t.*campo)[p]);
        return mediana(v);
    };
    double servizio = colonna(&Tempi::servizio), sqlite = colonna(&Tempi::sqlite);
    const double anno = mediana_passo(&Tempi::passo, ANNO_CONTI);
    std::printf("median of %d runs, %d postings of 2-4 lines, one commit each\n", giri, n);
    std::printf("%-44s %10.3f s %10.0f postings/s\n", "posting service", servizio, n / servizio);
    std::printf("%-44s %10.3f s %10.0f postings/s\n", "raw SQLite, same rows", sqlite, n / sqlite);
    std::printf("%-44s %10.2f (target: within 1.5)\n", "ratio service / raw SQLite", servizio / sqlite);
    std::printf("\nthe year's passes, each beside its raw SQLite statement (target: within 2)\n");
    for (int p = 0; p < PASSI; ++p) {
        const double t = mediana_passo(&Tempi::passo, p), g = mediana_passo(&Tempi::grezzo, p);
        std::printf("%-44s %10.3f s   raw SQLite %8.3f s   ratio %5.2f\n", NOMI_PASSI[p], t, g, t / g);
    }
    std::printf("%-44s %10.0f pages/s (%.0f pages)\n", "journal book", colonna(&Tempi::pagine) /
                mediana_passo(&Tempi::passo, LIBRO), colonna(&Tempi::pagine));
    std::printf("%-44s %10.1f MB\n", "peak memory after the journal book", colonna(&Tempi::memoria_libro));
    // The year's book is kept while it holds the reader's bounds: from this year's bytes and operations per
    // posting, the most postings a year's book kept whole can hold.
    const double byte = colonna(&Tempi::byte_documento), operazioni = colonna(&Tempi::operazioni_documento);
    if (byte > 0) {
        const double massimo = std::min(core::MASSIMO_DOCUMENTO_BYTE / (byte / n),
                                        core::MASSIMO_DOCUMENTO_OPERAZIONI / (operazioni / n));
        std::printf("%-44s %10.1f MB, %.0f operations (%.0f bytes, %.1f operations a posting)\n",
                    "the year's book kept, expanded", byte / 1e6, operazioni, byte / n, operazioni / n);
        std::printf("%-44s %10.0f postings (bounds: %s)\n", "the largest year whose book is kept", massimo,
                    core::limiti_documento().c_str());
    } else {
        std::printf("%-44s not kept: it %s\n", "the year's book", tempi[0].escluso.c_str());
    }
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
        std::printf("%-44s %10.3f s   year's sums / it: %.2f\n", nome, t, anno / t);
    };
    confronto("hledger balance", con_hledger, &Tempi::hledger);
    confronto("ledger balance", con_ledger, &Tempi::ledger);
    std::filesystem::remove_all(base);
    return 0;
}
