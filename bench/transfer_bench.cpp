// The transfer of open items into a new year against raw SQLite doing the same journal work.
//
//   transfer_bench [POSTINGS]   (default 100000)
// The previous year holds POSTINGS postings made with the journal's posting service: an invoice of one of 50
// customers and its collection for every item, the collection short for one item in five, so that one item in
// five stays open. The new year is opened by the program. The transfer then runs as the menu's operation does;
// the raw side, on a copy of the same new year taken before the transfer, finds the open items with one GROUP BY
// on the item reference and inserts the copies of their customer lines in one transaction. Target: within 3x.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/parti.h"
#include "companies/nuovo_anno.h"
#include "core/contatori.h"
#include "core/store/tracciato.h"
#include "duedates/trasferimento.h"

#include "giornale_prova.h"

namespace {

using namespace banco;
namespace fs = std::filesystem;

constexpr int CLIENTI = 50;
constexpr int POSTINGS_PER_UNITA = 1000;
constexpr const char* ANNO_NUOVO = "2027";

journal::RigaMovimento riga(const std::string& conto, Valuta dare, Valuta avere, const std::string& numero,
                            const std::string& data) {
    journal::RigaMovimento r;
    r.codice_conto = conto;
    r.dare = dare;
    r.avere = avere;
    r.descrizione = "Partita " + numero;
    r.numero_documento = numero;
    r.data_documento = data;
    return r;
}

// Item k: invoice 2k and collection 2k+1 of the same customer, document and date.
void prepara_anno(Azienda& a, int postings, const std::vector<std::string>& clienti) {
    journal::PrimaNota pn(a.ctx);
    std::string numero;
    for (int inizio = 0; inizio < postings; inizio += POSTINGS_PER_UNITA) {
        core::UnitaDiLavoro unita(a.ctx.hnd_pr);
        for (int i = inizio; i < std::min(postings, inizio + POSTINGS_PER_UNITA); ++i) {
            const int k = i / 2;
            char data[16];
            std::snprintf(data, sizeof data, "%s%02d%02d", ANNO, 1 + k % 12, 1 + k % 28);
            const std::string& cliente = clienti[static_cast<std::size_t>(k % CLIENTI)];
            const std::string ricavi = a.codici[static_cast<std::size_t>(k % CONTI)];
            const Valuta importo = Valuta::da_centesimi(1000 + k % 90000);
            const std::string doc = std::to_string(k + 1);
            journal::Movimento m;
            m.data_registrazione = data;
            if (i % 2 == 0) {
                m.tipo_documento = journal::CAUSALE_FATTURA_VENDITA;
                m.righe = {riga(cliente, importo, {}, doc, data), riga(ricavi, {}, importo, doc, data)};
            } else {
                const Valuta incassato = k % 5 == 0 ? importo - Valuta::da_centesimi(500) : importo;
                m.tipo_documento = journal::CAUSALE_INCASSO_FATTURA;
                m.righe = {riga(cliente, {}, incassato, doc, data), riga(ricavi, incassato, {}, doc, data)};
            }
            if (pn.registra(m, numero) != core::STATO_OK) std::abort();
        }
        if (unita.conferma() != core::STATO_OK) std::abort();
    }
}

sqlite3_stmt* prepara(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
        std::abort();
    }
    return st;
}

// The open items' customer, supplier and agent lines by one GROUP BY, copied under new line numbers in one
// transaction, the journal counter raised. The lines copied.
long trasferisci_sqlite(const std::string& nuovo, const std::string& precedente) {
    sqlite3* db = nullptr;
    if (sqlite3_open(nuovo.c_str(), &db) != SQLITE_OK) std::abort();
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    const std::string attacca = "ATTACH '" + precedente + "' AS prec";
    if (sqlite3_exec(db, attacca.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* righe = prepara(db,
                                  "SELECT m.* FROM prec.mc m JOIN pc p ON p.chiave = m.codice_conto "
                                  "WHERE p.tipo_conto IN ('c', 'f', 'ag') AND m.riferimento_partita IN ("
                                  " SELECT m2.riferimento_partita FROM prec.mc m2 JOIN pc p2 ON p2.chiave = m2.codice_conto"
                                  " WHERE p2.tipo_conto IN ('c', 'f', 'ag') AND m2.riferimento_partita <> ''"
                                  " GROUP BY m2.riferimento_partita"
                                  " HAVING round(sum(m2.importo_dare) - sum(m2.importo_avere), 4) <> 0) "
                                  // A term on a field the item index does not carry: SQLite then reads the lines
                                  // in the table's order and sorts them, its fastest way, instead of walking that
                                  // index and looking each line up.
                                  "AND m.descrizione IS NOT NULL "
                                  "ORDER BY m.riferimento_partita, m.chiave");
    const int colonne = sqlite3_column_count(righe);
    std::string segnaposti;
    int chiave = -1, numero = -1, ix_numero = -1;
    for (int c = 0; c < colonne; ++c) {
        const std::string nome = sqlite3_column_name(righe, c);
        if (nome == "chiave") chiave = c;
        if (nome == "numero_registrazione") numero = c;
        if (nome == "ix_numero_registrazione") ix_numero = c;
        segnaposti += c ? ", ?" : "?";
    }
    const std::string inserisci = "INSERT INTO mc VALUES (" + segnaposti + ")";
    sqlite3_stmt* copia = prepara(db, inserisci.c_str());
    sqlite3_stmt* contatore = prepara(db, "SELECT valore FROM pr WHERE chiave = 'mc'");
    if (sqlite3_step(contatore) != SQLITE_ROW) std::abort();
    int64_t n = sqlite3_column_int64(contatore, 0);
    sqlite3_finalize(contatore);
    long copiate = 0;
    while (sqlite3_step(righe) == SQLITE_ROW) {
        for (int c = 0; c < colonne; ++c) sqlite3_bind_value(copia, c + 1, sqlite3_column_value(righe, c));
        const std::string k = core::chiave_con_zeri(++n);
        const std::string num = std::to_string(n);
        sqlite3_bind_text(copia, chiave + 1, k.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(copia, numero + 1, num.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(copia, ix_numero + 1, core::piega_indice(num, 8).c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(copia) != SQLITE_DONE) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            std::abort();
        }
        sqlite3_reset(copia);
        ++copiate;
    }
    sqlite3_finalize(righe);
    sqlite3_finalize(copia);
    sqlite3_stmt* alza = prepara(db, "UPDATE pr SET valore = ?1 WHERE chiave = 'mc'");
    sqlite3_bind_int64(alza, 1, n);
    if (sqlite3_step(alza) != SQLITE_DONE) std::abort();
    sqlite3_finalize(alza);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    sqlite3_close(db);
    return copiate;
}

long righe_giornale(core::Contesto& ctx) {
    core::File<core::RecMovContabile> mc;
    if (core::apri_mov_contabili(ctx, mc) != core::STATO_OK) std::abort();
    long n = 0;
    for (const auto& r : mc.scorri()) n += !r.numero_registrazione.empty();
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    const int postings = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (postings <= 0) return 2;
    const CartellaBanco cartella("brixo-transfer-bench");
    const fs::path& base = cartella.base;
    const std::string& D = cartella.dati;
    {
        Azienda a(D);
        std::vector<std::string> clienti;
        for (int i = 0; i < CLIENTI; ++i) {
            accounts::SchedaParte scheda;
            scheda.descrizione = "Cliente prova " + std::to_string(i);
            auto r = accounts::registra_parte(a.ctx, accounts::TipoParte::Cliente, scheda);
            if (r.esito != accounts::EsitoRegistrazione::Registrata) std::abort();
            clienti.push_back(r.codice);
        }
        auto t = Orologio::now();
        prepara_anno(a, postings, clienti);
        std::printf("previous year: %d postings in %.1f s\n", postings, secondi(t));
        if (companies::apri_nuovo_anno(a.ctx) != companies::EsitoNuovoAnno::Aperto) std::abort();
        if (shell::apri_scelta(a.ctx, "Azienda di prova", ANNO_NUOVO) != shell::EsitoConferma::Aperta) std::abort();
        const std::string nuovo = a.store.percorso_database(core::Ambito::Anno, "AB", ANNO_NUOVO);
        const std::string precedente = a.store.percorso_database(core::Ambito::Anno, "AB", ANNO);
        const std::string copia = (base / "nuovo_sqlite.sqlite").string();
        fs::copy_file(nuovo, copia);

        azzera_picco();
        const std::size_t prima = memoria_kb("VmRSS:");
        t = Orologio::now();
        if (duedates::trasferisci_partite_aperte(a.ctx) != duedates::EsitoTrasferimento::Fatto) std::abort();
        const double servizio = secondi(t);
        const std::size_t picco = memoria_kb("VmHWM:");
        const long righe = righe_giornale(a.ctx);

        t = Orologio::now();
        const long righe_sqlite = trasferisci_sqlite(copia, precedente);
        const double sqlite = secondi(t);

        if (righe != righe_sqlite) std::printf("the two sides copied %ld and %ld lines\n", righe, righe_sqlite);
        std::printf("transfer: %ld lines in %.3f s, %.0f lines/s; memory %zu kB before, peak %zu kB\n", righe,
                    servizio, righe / servizio, prima, picco);
        std::printf("raw SQLite: %ld lines in %.3f s, %.0f lines/s\n", righe_sqlite, sqlite, righe_sqlite / sqlite);
        std::printf("ratio: %.2fx (target 3x)\n", servizio / sqlite);
    }
    return 0;
}
