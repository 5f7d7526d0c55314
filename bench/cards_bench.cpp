// Account cards and statements against raw SQLite reading the same lines, and `hledger register` / `ledger
// register` on the same transactions as a plain-text journal.
//
//   cards_bench [POSTINGS]   (default 100000)
// POSTINGS postings made with the journal's posting service over 2,000 customers registered through their cards,
// each a customer line and a sub-account line (one sub-account takes one posting in five: its card holds
// POSTINGS/5 lines); then one customer with 20,000 lines in 5,000 items (an invoice and three collections, one item
// in four short by a cent). Timed: "Tutti i clienti" and "Tutti i sottoconti" to a print document, the card of the
// large sub-account, the statement of the large customer ("Storico" and "Partite aperte") on screen and in print,
// each beside raw SQLite reading the same rows (by account, date, line; by reference with HAVING the cent sum not
// 0). Target: within 3x.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "accounts/parti.h"
#include "core/print/stampa.h"
#include "reports/estratto.h"
#include "reports/schede.h"

#include "giornale_prova.h"

namespace {

using namespace banco;
namespace fs = std::filesystem;

constexpr int PARTI = 2000;
constexpr int POSTINGS_PER_UNITA = 1000;
constexpr int PARTITE_GRANDI = 5000;

std::string data_di(int i) {
    char data[16];
    std::snprintf(data, sizeof data, "%s%02d%02d", ANNO, 1 + i % 12, 1 + i % 28);
    return data;
}

journal::RigaMovimento riga(const std::string& conto, Valuta dare, Valuta avere, const std::string& numero,
                            const std::string& data) {
    journal::RigaMovimento r;
    r.codice_conto = conto;
    r.dare = dare;
    r.avere = avere;
    r.descrizione = "Documento " + numero;
    r.numero_documento = numero;
    r.data_documento = data;
    return r;
}

// Postings in units of a thousand, each written as `m(i)` gives it.
template <class F>
void posta(Azienda& a, int n, F m) {
    journal::PrimaNota pn(a.ctx);
    std::string numero;
    for (int inizio = 0; inizio < n; inizio += POSTINGS_PER_UNITA) {
        core::UnitaDiLavoro unita(a.ctx.hnd_pr);
        for (int i = inizio; i < std::min(n, inizio + POSTINGS_PER_UNITA); ++i)
            if (pn.registra(m(i), numero) != core::STATO_OK) std::abort();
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

volatile double assorbi = 0;  // keeps the reads of the raw side from being optimised away

// Rows of a query, every column read as the report reads it (texts copied, amounts as doubles).
long righe_sql(sqlite3* db, const char* sql, const std::string& parametro = {}) {
    sqlite3_stmt* st = prepara(db, sql);
    if (!parametro.empty()) sqlite3_bind_text(st, 1, parametro.c_str(), -1, SQLITE_TRANSIENT);
    long n = 0;
    std::string testo;
    double somma = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_FLOAT)
                somma += sqlite3_column_double(st, c);
            else if (const unsigned char* t = sqlite3_column_text(st, c))
                testo.assign(reinterpret_cast<const char*>(t));
        }
        ++n;
    }
    sqlite3_finalize(st);
    assorbi = somma + static_cast<double>(testo.size());
    return n;
}

constexpr const char* CAMPI_SCHEDA =
    "m.chiave, m.data_registrazione, m.numero_documento, m.data_documento, m.numero_protocollo, m.descrizione, "
    "m.importo_dare, m.importo_avere, m.tipo_documento";

void riga_confronto(const char* cosa, long righe, double programma, long righe_sql, double sql) {
    std::printf("%-34s %8ld lines %8.3f s | raw SQLite %8ld rows %8.3f s | ratio %.2fx\n", cosa, righe, programma,
                righe_sql, sql, programma / sql);
}

long righe_documento(const core::ControlloStampa& vsp) {
    long n = 0;
    for (const auto& p : vsp.documento().pagine()) n += static_cast<long>(p.size());
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    const int postings = argc > 1 ? std::atoi(argv[1]) : 100000;
    if (postings <= 0) return 2;
    // The default size's shares of customers and of the large customer's items, kept by a smaller run.
    const int parti = std::clamp(postings / 50, 2, PARTI);
    const int partite_grandi = std::clamp(postings / 20, 1, PARTITE_GRANDI);
    const CartellaBanco cartella("brixo-cards-bench");
    const fs::path& base = cartella.base;
    const std::string& D = cartella.dati;
    {
        Azienda a(D);
        std::vector<std::string> clienti;
        for (int i = 0; i <= parti; ++i) {
            accounts::SchedaParte scheda;
            scheda.descrizione = (i == parti ? "Cliente grande" : "Cliente prova " + std::to_string(i));
            auto r = accounts::registra_parte(a.ctx, accounts::TipoParte::Cliente, scheda);
            if (r.esito != accounts::EsitoRegistrazione::Registrata) std::abort();
            clienti.push_back(r.codice);
        }
        const std::string grande = clienti.back();
        clienti.pop_back();
        auto t = Orologio::now();
        posta(a, postings, [&](int i) {
            const std::string d = data_di(i);
            const Valuta v = Valuta::da_centesimi(1000 + i % 90000);
            const std::string n = std::to_string(i + 1);
            journal::Movimento m{d, journal::CAUSALE_MOVIMENTO_GENERICO, {}, {}};
            m.righe = {riga(clienti[static_cast<std::size_t>(i % parti)], v, {}, n, d),
                       riga(a.codici[static_cast<std::size_t>(i % 5)], {}, v, n, d)};
            return m;
        });
        // The large customer: item k is invoice k and three collections of it.
        posta(a, partite_grandi * 4, [&](int i) {
            const int k = i / 4;
            const std::string d = data_di(k);
            const std::string n = std::to_string(k + 1);
            const int64_t centesimi = 30000 + k % 9000;
            const Valuta fattura = Valuta::da_centesimi(centesimi);
            journal::Movimento m{d, {}, {}, {}};
            if (i % 4 == 0) {
                m.tipo_documento = journal::CAUSALE_FATTURA_VENDITA;
                m.righe = {riga(grande, fattura, {}, n, d), riga(a.codici[6], {}, fattura, n, d)};
            } else {
                Valuta parte = Valuta::da_centesimi(centesimi / 3);
                if (i % 4 == 3) parte = fattura - parte - parte - Valuta::da_centesimi(k % 4 == 0 ? 1 : 0);
                m.tipo_documento = journal::CAUSALE_INCASSO_FATTURA;
                m.righe = {riga(grande, {}, parte, n, d), riga(a.codici[7], parte, {}, n, d)};
            }
            return m;
        });
        std::printf("journal: %d postings over %d customers, and %d lines in %d items of one customer, in %.1f s\n",
                    postings, parti, partite_grandi * 4, partite_grandi, secondi(t));

        sqlite3* db = nullptr;
        const std::string anno = a.store.percorso_database(core::Ambito::Anno, "AB", ANNO);
        if (sqlite3_open_v2(anno.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) std::abort();
        core::ControlloStampa vsp(a.ctx);
        vsp.anteprima(true);  // the documents are held, as for the preview, not sent to a printer
        reports::OpzioniSchede o;
        o.dalla = std::string(ANNO) + "0101";
        o.alla = std::string(ANNO) + "1231";
        o.oggi = a.ctx.data_oggi;

        for (auto [quali, nome, tipo] : {std::tuple{reports::SchedeDaStampare::Clienti, "\"Tutti i clienti\" print", "c"},
                                         std::tuple{reports::SchedeDaStampare::Sottoconti, "\"Tutti i sottoconti\" print", "s"}}) {
            o.quali = quali;
            const double p = migliore(3, [&] {
                if (!reports::stampa_schede(a.ctx, vsp, o)) std::abort();
            });
            const std::string sql = std::string("SELECT ") + CAMPI_SCHEDA +
                                    " FROM pc p JOIN mc m ON m.codice_conto = p.chiave WHERE p.tipo_conto = '" + tipo +
                                    "' ORDER BY p.ix_descrizione, p.chiave, m.data_registrazione, m.chiave";
            long n = 0;
            const double s = migliore(3, [&] { n = righe_sql(db, sql.c_str()); });
            riga_confronto(nome, righe_documento(vsp), p, n, s);
        }

        std::vector<reports::RigaScheda> scheda;
        const double card = migliore(3, [&] {
            if (reports::righe_scheda(a.ctx, a.codici[0], o.dalla, scheda) != core::STATO_OK) std::abort();
        });
        long n = 0;
        const std::string sql_scheda = std::string("SELECT ") + CAMPI_SCHEDA +
                                       " FROM mc m WHERE m.ix_chiave_conto_data >= ?1 AND m.ix_chiave_conto_data < ?1 || ':'"
                                       " ORDER BY m.ix_chiave_conto_data, m.chiave";
        const double card_sql = migliore(3, [&] { n = righe_sql(db, sql_scheda.c_str(), a.codici[0]); });
        riga_confronto("card of the large sub-account", static_cast<long>(scheda.size()), card, n, card_sql);

        const std::string sql_storico =
            "SELECT m.chiave, m.numero_documento, m.data_documento, m.descrizione, m.importo_dare, m.importo_avere, "
            "m.riferimento_partita FROM mc m WHERE m.ix_riferimento_partita >= ?1 AND m.ix_riferimento_partita < ?1 || ':' "
            "AND m.codice_conto = ?1 ORDER BY m.ix_riferimento_partita, m.chiave";
        const std::string sql_aperte =
            "SELECT m.chiave, m.numero_documento, m.data_documento, m.descrizione, m.importo_dare, m.importo_avere, "
            "m.riferimento_partita FROM mc m WHERE m.ix_riferimento_partita >= ?1 AND m.ix_riferimento_partita < ?1 || ':' "
            "AND m.codice_conto = ?1 AND m.riferimento_partita IN ("
            " SELECT riferimento_partita FROM mc WHERE ix_riferimento_partita >= ?1 AND ix_riferimento_partita < ?1 || ':'"
            " AND codice_conto = ?1 GROUP BY riferimento_partita"
            " HAVING round(sum(importo_dare) - sum(importo_avere), 2) <> 0) "
            "ORDER BY m.ix_riferimento_partita, m.chiave";
        for (auto [modo, nome, sql] : {std::tuple{journal::ModoPartite::Storico, "\"Storico\"", &sql_storico},
                                       std::tuple{journal::ModoPartite::Aperte, "\"Partite aperte\"", &sql_aperte}}) {
            std::vector<reports::RigaEstratto> righe;
            const double schermo = migliore(3, [&] {
                if (reports::righe_estratto(a.ctx, grande, modo, righe) != core::STATO_OK) std::abort();
            });
            core::RecPianoConti voce;
            if (a.ctx.hnd_pc.leggi_uguale(grande, voce) != core::STATO_OK) std::abort();
            const double stampa = migliore(3, [&] {
                if (!reports::stampa_estratto(a.ctx, vsp, grande, voce, modo, a.ctx.data_oggi)) std::abort();
            });
            const double s = migliore(3, [&] { n = righe_sql(db, sql->c_str(), grande); });
            riga_confronto((std::string(nome) + " on screen").c_str(), static_cast<long>(righe.size()), schermo, n, s);
            riga_confronto((std::string(nome) + " in print").c_str(), righe_documento(vsp), stampa, n, s);
        }
        sqlite3_close(db);

        // The same postings for hledger and ledger, the register of the large sub-account.
        const std::string testo = (base / "giornale.journal").string();
        {
            std::ofstream f(testo);
            for (int i = 0; i < postings; ++i) {
                const std::string d = data_di(i);
                const std::string v = Valuta::da_centesimi(1000 + i % 90000).formatta_semplice();
                std::string importo = v;
                for (char& c : importo)
                    if (c == ',') c = '.';
                f << d.substr(0, 4) << '/' << d.substr(4, 2) << '/' << d.substr(6, 2) << " Documento " << i + 1
                  << "\n    Clienti:Cliente prova " << i % parti << "  " << importo << "\n    Conti:Conto prova "
                  << i % 5 << "  -" << importo << "\n\n";
            }
        }
        for (const char* programma : {"hledger", "ledger"}) {
            if (!presente(programma)) {
                std::printf("%s register: not installed\n", programma);
                continue;
            }
            const double s = misura_programma({programma, "-f", testo, "register", "Conti:Conto prova 0"});
            std::printf("%s register of the large sub-account: %.3f s\n", programma, s);
        }
    }
    return 0;
}
