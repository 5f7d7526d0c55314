#include "core/store/store.h"
#include "core/store/blocchi.h"

#include <fcntl.h>
#include <pthread.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <tuple>
#include <unordered_map>

#include "core/codici.h"
#include "core/primo_avvio.h"
#include "core/testo.h"

namespace core {

namespace fs = std::filesystem;

namespace {

int stato_da_sqlite(int rc) {
    switch (rc & 0xFF) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return STATO_OK;
        case SQLITE_CONSTRAINT:
            return STATO_CHIAVE_ESISTENTE;
        case SQLITE_FULL:
            return STATO_DISCO_PIENO;
        case SQLITE_NOMEM:
            return STATO_MEMORIA_ESAURITA;
        case SQLITE_CANTOPEN:
            return STATO_ERRORE_DOS;
        case SQLITE_IOERR:
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return STATO_ERRORE_DISCO;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return STATO_IN_USO;
        default:
            return STATO_FILE_ESTRANEO;
    }
}

// A write refused by a constraint: a clash on a unique index is a key that exists; anything else (a trigger, a
// check) is a failed write, so that callers trying the next number do not loop on it.
int stato_scrittura(int rc, sqlite3* db) {
    if ((rc & 0xFF) != SQLITE_CONSTRAINT) return stato_da_sqlite(rc);
    const int esteso = sqlite3_extended_errcode(db);
    return esteso == SQLITE_CONSTRAINT_UNIQUE || esteso == SQLITE_CONSTRAINT_PRIMARYKEY ? STATO_CHIAVE_ESISTENTE
                                                                                          : STATO_SCRITTURA_RIFIUTATA;
}

bool identificatore_valido(std::string_view s) {
    if (s.empty() || s.size() > 40) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (i > 0 && c >= '0' && c <= '9');
        if (!ok) return false;
    }
    return true;
}

std::string virgolette(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string uri_file(const std::string& percorso, bool crea) {
    std::string out = "file:";
    for (char c : percorso) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out + (crea ? "?mode=rwc" : "?mode=rw");
}

std::string unisci(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) {
        if (!s.empty()) s += ',';
        s += x;
    }
    return s;
}

std::vector<std::string> dividi(const std::string& s) {
    std::vector<std::string> v;
    std::string cur;
    for (char c : s) {
        if (c == ',') {
            v.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!s.empty()) v.push_back(cur);
    return v;
}

std::string schema_anno(const std::string& anno) { return "y" + anno; }

// What the entries of each index carry beside its fold and the key, from a list such as
// "riferimento_partita=codice_conto,importo_dare;data_registrazione=importo_dare": the indexed field itself first,
// since a read along its index hands it out too. nullopt when the list names a field the file does not have, or
// an index it does not have.
using Coperture = std::map<std::string, std::vector<std::string>>;
std::optional<Coperture> analizza_coperture(std::string_view testo, const std::vector<std::string>& nomi,
                                            const std::vector<CampoTracciato>& campi) {
    Coperture out;
    auto campo = [&](std::string_view n) {
        auto it = std::find(nomi.begin(), nomi.end(), n);
        return it == nomi.end() ? -1 : static_cast<int>(it - nomi.begin());
    };
    while (!testo.empty()) {
        std::string_view voce = testo.substr(0, testo.find(';'));
        testo.remove_prefix(std::min(testo.size(), voce.size() + 1));
        const std::size_t uguale = voce.find('=');
        if (uguale == std::string_view::npos) return std::nullopt;
        const std::string_view indicizzato = voce.substr(0, uguale);
        const int i = campo(indicizzato);
        if (i < 0 || campi[static_cast<std::size_t>(i)].lunghezza_indice == 0) return std::nullopt;
        std::vector<std::string> portati{std::string(indicizzato)};
        for (const std::string& n : dividi(std::string(voce.substr(uguale + 1)))) {
            if (campo(n) < 0) return std::nullopt;
            if (std::find(portati.begin(), portati.end(), n) == portati.end()) portati.push_back(n);
        }
        out[portati.front()] = std::move(portati);
    }
    return out;
}

// The name of a field's index in the file's database.
std::string nome_indice(const std::string& codice, const std::string& campo) { return codice + "__ix_" + campo; }

// The statement that makes a field's index: the fold, then the key, then what its entries carry.
std::string sql_indice(const std::string& schema, const std::string& codice, const std::string& campo,
                       const Coperture& coperture) {
    std::string sql = "CREATE INDEX " + schema + "." + virgolette(nome_indice(codice, campo)) + " ON " +
                      virgolette(codice) + "(" + virgolette("ix_" + campo) + ", chiave";
    if (auto it = coperture.find(campo); it != coperture.end())
        for (const std::string& n : it->second) sql += ", " + virgolette(n);
    return sql + ");";
}

constexpr int CHIAVE_PRIMARIA = 0;

// A scan by a secondary index visits the table's pages out of order: with SQLite's default 2 MB of cache a
// report over a year's journal or a large chart reads the same pages from the file again and again. The cache
// grows only as pages are read, and is dropped whenever another connection has written.
constexpr const char* CACHE_PAGINE = "cache_size=-65536";  // KiB

}  // namespace

// One SQLite connection: a company database with its years attached, or the global database.
class Connessione {
public:
    RecordStore* store = nullptr;
    sqlite3* db = nullptr;
    std::map<std::string, std::string> schemi;  // schema -> file
    std::map<std::string, int> uso;             // schema -> handles and units using it
    int profondita = 0;
    std::string schema_unico;  // the one database the open transaction may write, empty for all
    int prossimo_savepoint = 0;
    bool fallita = false;
    int domande = 0;
    std::chrono::steady_clock::time_point inizio_attesa;
    std::unordered_map<std::string, sqlite3_stmt*> istruzioni;
    // Rows changed by the record writes, per database, and the rollbacks: a read-ahead of one database stays good
    // while another is written (the transfer reads last year as it writes this one). A change made any other way
    // counts for every database.
    std::unordered_map<std::string, int64_t> scritte;  // handles keep pointers: entries stay put, never erased
    int64_t scritte_tutte = 0;
    int64_t annullamenti = 0;
    // Outermost units begun. Rows read ahead before a unit may predate another PC's commit made just before it
    // began: trusted inside the unit, a write of them would undo that commit.
    int64_t unita_iniziate = 0;

    ~Connessione() {
        for (auto& [sql, st] : istruzioni) sqlite3_finalize(st);
        if (db) sqlite3_close_v2(db);
    }

    sqlite3_stmt* prepara(const std::string& sql, int& rc) {
        auto it = istruzioni.find(sql);
        if (it != istruzioni.end()) {
            rc = SQLITE_OK;
            return it->second;
        }
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st,
                                nullptr);
        if (rc != SQLITE_OK) return nullptr;
        istruzioni.emplace(sql, st);
        return st;
    }

    void dimentica_schema(const std::string& schema) {
        std::string segno = virgolette(schema) + ".";
        for (auto it = istruzioni.begin(); it != istruzioni.end();) {
            if (it->first.find(segno) != std::string::npos) {
                sqlite3_finalize(it->second);
                it = istruzioni.erase(it);
            } else {
                ++it;
            }
        }
    }

    int esegui(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }

    // A number that moves whenever rows of a database may have changed on this connection; `proprie` is that
    // database's entry of `scritte`.
    int64_t modifiche(int64_t proprie) const {
        return sqlite3_total_changes64(db) - (scritte_tutte - proprie) + annullamenti + unita_iniziate;
    }
    // After a record write that started when the connection's count stood at `prima`.
    void conta_scrittura(int64_t& proprie, int64_t prima) {
        const int64_t n = sqlite3_total_changes64(db) - prima;
        proprie += n;
        scritte_tutte += n;
    }
    int annulla(const std::string& sql) {
        ++annullamenti;
        return esegui(sql);
    }

    // With `solo_schema` the write lock is taken on that database alone: BEGIN IMMEDIATE locks every attached
    // database, and a commit over two databases costs a super-journal and its syncs even when one is untouched.
    int inizia(const std::string* solo_schema = nullptr) {
        if (profondita == 0) {
            int rc;
            if (solo_schema) {
                // A write that matches nothing still opens the write transaction, waiting as BEGIN IMMEDIATE does.
                rc = esegui("BEGIN");
                if (rc == SQLITE_OK) {
                    rc = esegui("UPDATE " + virgolette(*solo_schema) + "._archivi SET nome = nome WHERE 0");
                    if (rc != SQLITE_OK) esegui("ROLLBACK");
                }
            } else {
                rc = esegui("BEGIN IMMEDIATE");
            }
            if (rc != SQLITE_OK) return stato_da_sqlite(rc);
            ++unita_iniziate;
            fallita = false;
            schema_unico = solo_schema ? *solo_schema : std::string{};
        }
        ++profondita;
        return STATO_OK;
    }

    // Ends one level; the outermost commits (or rolls back when asked or when a statement failed).
    int termina(bool conferma) {
        if (profondita == 0) return STATO_OK;
        if (profondita > 0 && sqlite3_get_autocommit(db)) fallita = true;  // SQLite rolled back on its own
        if (!conferma) fallita = true;
        if (--profondita > 0) return fallita && conferma ? STATO_ERRORE_DISCO : STATO_OK;
        schema_unico.clear();
        int s = STATO_OK;
        if (fallita) {
            ++annullamenti;  // also when SQLite has already rolled back on its own
            if (!sqlite3_get_autocommit(db)) esegui("ROLLBACK");
            fallita = false;
            if (conferma) s = STATO_ERRORE_DISCO;
        } else {
            int rc = esegui("COMMIT");
            if (rc != SQLITE_OK) {
                ++annullamenti;
                if (!sqlite3_get_autocommit(db)) esegui("ROLLBACK");
                s = stato_da_sqlite(rc);
            }
        }
        store->scrittura_finita();
        return s;
    }
};

namespace {

// Resets a cached statement when the call is over, so no statement stays open between calls.
class Istruzione {
public:
    Istruzione(Connessione& c, const std::string& sql) : st_(c.prepara(sql, rc_)) {}
    ~Istruzione() {
        if (st_) {
            sqlite3_reset(st_);
            sqlite3_clear_bindings(st_);
        }
    }
    explicit operator bool() const { return st_ != nullptr; }
    int rc() const { return rc_; }
    sqlite3_stmt* get() const { return st_; }
    void testo(int i, std::string_view s) {
        sqlite3_bind_text(st_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    void nullo(int i) { sqlite3_bind_null(st_, i); }
    void intero(int i, int64_t v) { sqlite3_bind_int64(st_, i, v); }
    void valore(int i, const ValoreSql& v) {
        switch (v.tipo) {
            case ValoreSql::Nullo:
                nullo(i);
                break;
            case ValoreSql::Intero:
                sqlite3_bind_int64(st_, i, v.intero);
                break;
            case ValoreSql::Reale:
                sqlite3_bind_double(st_, i, v.reale);
                break;
            case ValoreSql::Testo:
                testo(i, v.testo);
                break;
            case ValoreSql::Blob:
                sqlite3_bind_blob64(st_, i, v.testo.data(), v.testo.size(), SQLITE_TRANSIENT);
                break;
        }
    }
    int passo() { return rc_ = sqlite3_step(st_); }
    std::string colonna_testo(int i) const {
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
        return p ? std::string(p, sqlite3_column_bytes(st_, i)) : std::string{};
    }
    ValoreSql colonna(int i) const {
        ValoreSql v;
        switch (sqlite3_column_type(st_, i)) {
            case SQLITE_INTEGER:
                v.tipo = ValoreSql::Intero;
                v.intero = sqlite3_column_int64(st_, i);
                break;
            case SQLITE_FLOAT:
                v.tipo = ValoreSql::Reale;
                v.reale = sqlite3_column_double(st_, i);
                break;
            case SQLITE_TEXT:
                v.tipo = ValoreSql::Testo;
                v.testo = colonna_testo(i);
                break;
            case SQLITE_BLOB: {
                v.tipo = ValoreSql::Blob;
                auto p = static_cast<const char*>(sqlite3_column_blob(st_, i));
                if (p) v.testo.assign(p, static_cast<std::size_t>(sqlite3_column_bytes(st_, i)));
                break;
            }
            default:
                break;
        }
        return v;
    }

private:
    int rc_ = SQLITE_OK;
    sqlite3_stmt* st_;
};

int gestore_occupato(void* p, int tentativi) {
    auto* c = static_cast<Connessione*>(p);
    auto adesso = std::chrono::steady_clock::now();
    if (tentativi == 0) {
        c->inizio_attesa = adesso;
        c->domande = 0;
    }
    auto atteso = std::chrono::duration_cast<std::chrono::milliseconds>(adesso - c->inizio_attesa);
    if (atteso >= c->store->intervallo_domanda() * (c->domande + 1)) {
        ++c->domande;
        if (!c->store->attendi(std::chrono::milliseconds(-1))) return 0;
    }
    return c->store->attendi(atteso) ? 1 : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// RecordStore

RecordStore::RecordStore(std::string cartella_dati) : cartella_(std::move(cartella_dati)) {
    if (!cartella_.empty() && cartella_.back() != '/') cartella_ += '/';
}

RecordStore::~RecordStore() {
    connessioni_.clear();
    // The session file stays open for the process: this store's locks go one by one.
    while (!sessioni_.empty()) lascia_sessione(sessioni_.begin()->first);
}

void RecordStore::imposta_attesa(std::function<void()> aggiorna, std::function<bool()> continua,
                                 std::chrono::milliseconds intervallo) {
    aggiorna_ = std::move(aggiorna);
    continua_ = std::move(continua);
    intervallo_ = intervallo;
}

void RecordStore::imposta_segnalazione_valori(
    std::function<void(const NomeArchivio& file, const std::string& campo)> f) {
    segnala_valore_ = std::move(f);
}

void RecordStore::valore_illeggibile(const NomeArchivio& file, const std::string& campo) {
    if (segnala_valore_) segnala_valore_(file, campo);
}

void RecordStore::imposta_segnalazione_fuori_unita(
    std::function<void(const NomeArchivio& file, bool cancellazione)> f) {
    segnala_fuori_unita_ = std::move(f);
}

void RecordStore::scrittura_fuori_unita(const NomeArchivio& file, bool cancellazione) {
    if (segnala_fuori_unita_) {
        segnala_fuori_unita_(file, cancellazione);
    } else {
        std::fprintf(stderr, "Errore di programma: %s fuori da un'unità di lavoro sull'archivio %s\n",
                     cancellazione ? "cancellazione" : "scrittura", file.testo().c_str());
    }
}

bool RecordStore::scrittura_in_corso() const {
    for (const auto& [chiave, c] : connessioni_)
        if (c->profondita > 0) return true;
    return false;
}

void RecordStore::imposta_fine_scrittura(std::function<void()> f) { fine_scrittura_ = std::move(f); }

void RecordStore::scrittura_finita() {
    if (fine_scrittura_) fine_scrittura_();
}

// A negative wait asks whether to go on; otherwise pause briefly and let the window repaint.
bool RecordStore::attendi(std::chrono::milliseconds atteso) {
    if (atteso.count() < 0) return continua_ ? continua_() : true;
    std::this_thread::sleep_for(std::chrono::milliseconds(atteso.count() < 100 ? 1 : 10));
    if (aggiorna_) aggiorna_();
    return true;
}

std::string RecordStore::percorso_database(Ambito ambito, const std::string& azienda, const std::string& anno) const {
    switch (ambito) {
        case Ambito::Globale:
            return cartella_ + "comuni.sqlite";
        case Ambito::Azienda:
            if (indice_codice_azienda(azienda) < 0) return {};
            return cartella_ + azienda + ".sqlite";
        case Ambito::Anno:
            if (indice_codice_azienda(azienda) < 0 || !anno_valido(anno)) return {};
            return cartella_ + anno + azienda + ".sqlite";
    }
    return {};
}

bool RecordStore::esiste_database(Ambito ambito, const std::string& azienda, const std::string& anno) const {
    std::string p = percorso_database(ambito, azienda, anno);
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

int RecordStore::connessione_per(const std::string& chiave, const std::string& percorso, bool crea,
                                 Connessione*& out) {
    auto it = connessioni_.find(chiave);
    if (it != connessioni_.end()) {
        out = it->second.get();
        return STATO_OK;
    }
    std::error_code ec;
    if (!crea && !fs::is_regular_file(percorso, ec)) return STATO_ERRORE_DOS;
    auto c = std::make_unique<Connessione>();
    c->store = this;
    // Always with the right to create: an ATTACH can create no more than its connection may, and a new year's
    // database is attached to a company connection that a plain open made. The check above keeps opening from
    // creating.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(percorso.c_str(), &c->db, flags, nullptr);
    if (rc != SQLITE_OK) return stato_da_sqlite(rc);
    sqlite3_extended_result_codes(c->db, 0);
    sqlite3_busy_handler(c->db, gestore_occupato, c.get());
    // A rollback journal works across PCs sharing a folder; WAL does not.
    rc = c->esegui(std::string("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA ") + CACHE_PAGINE);
    if (rc != SQLITE_OK) return stato_da_sqlite(rc);
    c->schemi["main"] = percorso;
    out = c.get();
    connessioni_.emplace(chiave, std::move(c));
    return STATO_OK;
}

namespace {
// Reads the catalogue row of a file in a schema. 13 when the database has no such file.
int leggi_metadati(Connessione& c, const std::string& schema, const std::string& codice, int& lunghezza,
                   std::string& tracciato, std::string& campi) {
    Istruzione q(c, "SELECT lunghezza_chiave, tracciato, campi FROM " + virgolette(schema) +
                        "._archivi WHERE nome = ?1");
    if (!q) {
        // No catalogue table: an empty database is simply missing the file; anything else is not ours.
        Istruzione conta(c, "SELECT count(*) FROM " + virgolette(schema) + ".sqlite_master");
        if (!conta) return stato_da_sqlite(conta.rc());
        int rc = conta.passo();
        if (rc != SQLITE_ROW) return stato_da_sqlite(rc);
        return sqlite3_column_int(conta.get(), 0) == 0 ? STATO_ERRORE_DOS : STATO_FILE_ESTRANEO;
    }
    q.testo(1, codice);
    int rc = q.passo();
    if (rc == SQLITE_DONE) return STATO_ERRORE_DOS;
    if (rc != SQLITE_ROW) return stato_da_sqlite(rc);
    lunghezza = sqlite3_column_int(q.get(), 0);
    tracciato = q.colonna_testo(1);
    campi = q.colonna_testo(2);
    return STATO_OK;
}
}  // namespace

int RecordStore::collega(const NomeArchivio& nome, bool crea_database, Collocazione& out) {
    if (!identificatore_valido(nome.codice) || nome.codice.front() == '_') return STATO_NOME_NON_VALIDO;
    return collega_database(nome.ambito, nome.azienda, nome.anno, crea_database, out);
}

int RecordStore::collega_database(Ambito ambito, const std::string& azienda, const std::string& anno,
                                  bool crea_database, Collocazione& out) {
    Connessione* c = nullptr;
    int s;
    std::string schema = "main";
    switch (ambito) {
        case Ambito::Globale:
            s = connessione_per("", percorso_database(Ambito::Globale, {}, {}), crea_database, c);
            break;
        case Ambito::Azienda: {
            std::string p = percorso_database(Ambito::Azienda, azienda);
            if (p.empty()) return crea_database ? STATO_NOME_NON_VALIDO : STATO_ERRORE_DOS;
            s = connessione_per(azienda, p, crea_database, c);
            break;
        }
        case Ambito::Anno: {
            std::string p = percorso_database(Ambito::Anno, azienda, anno);
            if (p.empty()) return crea_database ? STATO_NOME_NON_VALIDO : STATO_ERRORE_DOS;
            std::error_code ec;
            if (!crea_database && !fs::is_regular_file(p, ec)) return STATO_ERRORE_DOS;
            s = connessione_per(azienda, percorso_database(Ambito::Azienda, azienda), crea_database, c);
            if (s != STATO_OK) break;
            schema = schema_anno(anno);
            if (!c->schemi.count(schema)) {
                if (c->profondita > 0) {
                    s = STATO_IN_USO;  // SQLite cannot attach inside a transaction: open files before writing
                    break;
                }
                Istruzione a(*c, "ATTACH DATABASE ?1 AS " + virgolette(schema));
                if (!a) {
                    s = stato_da_sqlite(a.rc());
                    break;
                }
                a.testo(1, uri_file(p, crea_database));
                int rc = a.passo();
                if (rc != SQLITE_DONE) {
                    s = stato_da_sqlite(rc);
                    break;
                }
                rc = c->esegui("PRAGMA " + virgolette(schema) + ".journal_mode=DELETE; PRAGMA " +
                               virgolette(schema) + ".synchronous=FULL; PRAGMA " + virgolette(schema) + "." +
                               CACHE_PAGINE);
                c->schemi[schema] = p;
                if (rc != SQLITE_OK) s = stato_da_sqlite(rc);
            }
            break;
        }
        default:
            return STATO_NOME_NON_VALIDO;
    }
    if (c) ++c->uso[schema];
    if (s != STATO_OK) {
        if (c) scollega({c, schema});
        return s;
    }
    out = {c, schema};
    return STATO_OK;
}

void RecordStore::scollega(const Collocazione& dove) {
    Connessione* c = dove.connessione;
    if (!c) return;
    if (--c->uso[dove.schema] <= 0) c->uso.erase(dove.schema);
    chiudi_se_inutile(c);
}

void RecordStore::chiudi_se_inutile(Connessione* c) {
    if (c->profondita > 0) return;
    for (auto it = c->schemi.begin(); it != c->schemi.end();) {
        if (it->first != "main" && !c->uso.count(it->first)) {
            c->dimentica_schema(it->first);
            c->esegui("DETACH DATABASE " + virgolette(it->first));
            it = c->schemi.erase(it);
        } else {
            ++it;
        }
    }
    if (!c->uso.empty()) return;
    for (auto it = connessioni_.begin(); it != connessioni_.end(); ++it) {
        if (it->second.get() == c) {
            connessioni_.erase(it);
            return;
        }
    }
}

int RecordStore::crea(const NomeArchivio& nome, int lunghezza_chiave, std::string_view tracciato,
                      const std::vector<std::string>& nomi_campi, std::string_view coperture) {
    return crea_tabella(nome, lunghezza_chiave, tracciato, nomi_campi, coperture, false);
}

int RecordStore::sostituisci(const NomeArchivio& nome, int lunghezza_chiave, std::string_view tracciato,
                             const std::vector<std::string>& nomi_campi, std::string_view coperture) {
    return crea_tabella(nome, lunghezza_chiave, tracciato, nomi_campi, coperture, true);
}

int RecordStore::crea_tabella(const NomeArchivio& nome, int lunghezza_chiave, std::string_view tracciato,
                              const std::vector<std::string>& nomi_campi, std::string_view coperture,
                              bool sostituisci) {
    auto campi = analizza_tracciato(tracciato);
    if (!campi || campi->size() != nomi_campi.size() || lunghezza_chiave <= 0) return STATO_NOME_NON_VALIDO;
    for (const auto& n : nomi_campi)
        if (!identificatore_valido(n) || n == "chiave") return STATO_NOME_NON_VALIDO;
    auto portati = analizza_coperture(coperture, nomi_campi, *campi);
    if (!portati) return STATO_NOME_NON_VALIDO;
    Collocazione dove;
    int s = collega(nome, true, dove);
    if (s != STATO_OK) return s;
    Connessione& c = *dove.connessione;
    if (!sostituisci) {
        // Only a database without the file takes it: an existing file, or a database that cannot be read or is
        // not ours, is left alone.
        int lunghezza;
        std::string t, n;
        s = leggi_metadati(c, dove.schema, nome.codice, lunghezza, t, n);
        if (s != STATO_ERRORE_DOS) {
            scollega(dove);
            return s == STATO_OK ? STATO_CHIAVE_ESISTENTE : s;
        }
    }
    std::string sc = virgolette(dove.schema);
    std::string t = sc + "." + virgolette(nome.codice);
    // A database's first file marks it with this program's format: a year made while an upgrade is still due
    // elsewhere in the folder is not taken for one an earlier release left.
    int tabelle = 0;
    {
        Istruzione q(c, "SELECT count(*) FROM " + sc + ".sqlite_master");
        int rc = q ? q.passo() : q.rc();
        if (rc != SQLITE_ROW) {
            scollega(dove);
            return stato_da_sqlite(rc);
        }
        tabelle = sqlite3_column_int(q.get(), 0);
    }
    std::string sql =
        tabelle == 0 ? "PRAGMA " + sc + ".user_version = " + std::to_string(FORMATO_ARCHIVI) + ";" : std::string{};
    sql += "CREATE TABLE IF NOT EXISTS " + sc +
                      "._archivi(nome TEXT PRIMARY KEY, lunghezza_chiave INTEGER, tracciato TEXT, campi TEXT);";
    if (sostituisci) sql += "DROP TABLE IF EXISTS " + t + ";";
    sql += "CREATE TABLE " + t + "(chiave TEXT PRIMARY KEY NOT NULL";
    for (std::size_t i = 0; i < campi->size(); ++i) {
        const auto& f = (*campi)[i];
        const char* tipo = f.elementi > 0 ? "TEXT" : f.simbolo == '#' ? "REAL" : f.simbolo == '$' ? "TEXT" : "INTEGER";
        sql += ", " + virgolette(nomi_campi[i]) + " " + tipo;
        if (f.lunghezza_indice > 0) sql += ", " + virgolette("ix_" + nomi_campi[i]) + " TEXT";
    }
    sql += ") WITHOUT ROWID;";
    for (std::size_t i = 0; i < campi->size(); ++i) {
        if ((*campi)[i].lunghezza_indice > 0) sql += sql_indice(sc, nome.codice, nomi_campi[i], *portati);
    }
    // The table and its catalogue row appear together or not at all.
    bool propria = c.profondita == 0;
    int rc = c.esegui(propria ? "SAVEPOINT crea" : "SAVEPOINT crea_interna");
    if (rc == SQLITE_OK) {
        c.dimentica_schema(dove.schema);
        rc = c.esegui(sql);
        if (rc == SQLITE_OK) {
            Istruzione m(c, "INSERT OR REPLACE INTO " + sc +
                                "._archivi(nome, lunghezza_chiave, tracciato, campi) VALUES (?1, ?2, ?3, ?4)");
            if (!m) {
                rc = m.rc();
            } else {
                m.testo(1, nome.codice);
                m.intero(2, lunghezza_chiave);
                m.testo(3, tracciato);
                m.testo(4, unisci(nomi_campi));
                rc = m.passo();
                if (rc == SQLITE_DONE) rc = SQLITE_OK;
            }
        }
        std::string sp = propria ? "crea" : "crea_interna";
        if (rc == SQLITE_OK) {
            int r2 = c.esegui("RELEASE " + sp);
            if (r2 != SQLITE_OK) rc = r2;
        } else {
            c.annulla("ROLLBACK TO " + sp);
            c.esegui("RELEASE " + sp);
        }
    }
    scollega(dove);
    return stato_da_sqlite(rc);
}

int RecordStore::allunga(const NomeArchivio& nome, std::string_view tracciato,
                         const std::vector<std::string>& nomi_campi) {
    auto nuovi = analizza_tracciato(tracciato);
    if (!nuovi || nuovi->size() != nomi_campi.size()) return STATO_NOME_NON_VALIDO;
    Collocazione dove;
    int s = collega(nome, false, dove);
    if (s != STATO_OK) return s;
    Connessione& c = *dove.connessione;
    int lunghezza = 0;
    std::string salvato, elenco;
    s = leggi_metadati(c, dove.schema, nome.codice, lunghezza, salvato, elenco);
    auto vecchi = s == STATO_OK ? analizza_tracciato(salvato) : std::nullopt;
    const std::vector<std::string> nomi = dividi(elenco);
    if (s == STATO_OK && (!vecchi || vecchi->size() != nomi.size() || vecchi->size() > nuovi->size()))
        s = STATO_FILE_ESTRANEO;
    for (std::size_t i = 0; s == STATO_OK && i < nomi.size(); ++i) {
        const CampoTracciato &a = (*vecchi)[i], &b = (*nuovi)[i];
        if (nomi[i] != nomi_campi[i] || a.simbolo != b.simbolo || a.elementi != b.elementi ||
            a.lunghezza_indice != b.lunghezza_indice)
            s = STATO_FILE_ESTRANEO;
    }
    std::string sql;
    const std::string t = virgolette(dove.schema) + "." + virgolette(nome.codice);
    for (std::size_t i = nomi.size(); s == STATO_OK && i < nuovi->size(); ++i) {
        const CampoTracciato& f = (*nuovi)[i];
        if (f.lunghezza_indice > 0 || !identificatore_valido(nomi_campi[i]) || nomi_campi[i] == "chiave") {
            s = STATO_NOME_NON_VALIDO;
            break;
        }
        const char* tipo = f.elementi > 0 ? "TEXT" : f.simbolo == '#' ? "REAL" : f.simbolo == '$' ? "TEXT" : "INTEGER";
        sql += "ALTER TABLE " + t + " ADD COLUMN " + virgolette(nomi_campi[i]) + " " + tipo + ";";
    }
    if (s != STATO_OK || sql.empty()) {
        scollega(dove);
        return s;
    }
    // The columns and the catalogue row change together or not at all.
    const std::string sp = c.profondita == 0 ? "allunga" : "allunga_interna";
    int rc = c.esegui("SAVEPOINT " + sp);
    if (rc == SQLITE_OK) {
        c.dimentica_schema(dove.schema);
        rc = c.esegui(sql);
        if (rc == SQLITE_OK) {
            Istruzione m(c, "UPDATE " + virgolette(dove.schema) +
                                "._archivi SET tracciato = ?1, campi = ?2 WHERE nome = ?3");
            if (!m) {
                rc = m.rc();
            } else {
                m.testo(1, std::string(tracciato));
                m.testo(2, unisci(nomi_campi));
                m.testo(3, nome.codice);
                rc = m.passo();
                if (rc == SQLITE_DONE) rc = SQLITE_OK;
            }
        }
        if (rc == SQLITE_OK) {
            rc = c.esegui("RELEASE " + sp);
        } else {
            c.annulla("ROLLBACK TO " + sp);
            c.esegui("RELEASE " + sp);
        }
    }
    scollega(dove);
    return stato_da_sqlite(rc);
}

int RecordStore::elimina(const NomeArchivio& nome) {
    Collocazione dove;
    int s = collega(nome, false, dove);
    if (s != STATO_OK) return s;
    Connessione& c = *dove.connessione;
    int lunghezza;
    std::string tracciato, campi;
    s = leggi_metadati(c, dove.schema, nome.codice, lunghezza, tracciato, campi);
    if (s == STATO_OK) {
        c.dimentica_schema(dove.schema);
        std::string sc = virgolette(dove.schema);
        int rc = c.esegui("SAVEPOINT elimina; DROP TABLE IF EXISTS " + sc + "." + virgolette(nome.codice) + ";");
        if (rc == SQLITE_OK) {
            Istruzione d(c, "DELETE FROM " + sc + "._archivi WHERE nome = ?1");
            if (d) {
                d.testo(1, nome.codice);
                rc = d.passo() == SQLITE_DONE ? SQLITE_OK : d.rc();
            } else {
                rc = d.rc();
            }
        }
        if (rc == SQLITE_OK) {
            rc = c.esegui("RELEASE elimina");
        } else {
            c.annulla("ROLLBACK TO elimina; RELEASE elimina");
        }
        s = stato_da_sqlite(rc);
    }
    scollega(dove);
    return s;
}

bool RecordStore::esiste(const NomeArchivio& nome) { return stato_file(nome) == STATO_OK; }

int RecordStore::ricostruisci_indici(const NomeArchivio& nome, bool mappa, std::string& testo,
                                     std::string_view coperture) {
    testo.clear();
    Collocazione dove;
    int s = collega(nome, false, dove);
    if (s != STATO_OK) return s;
    Connessione& c = *dove.connessione;
    int lunghezza = 0;
    std::string tracciato, elenco;
    s = leggi_metadati(c, dove.schema, nome.codice, lunghezza, tracciato, elenco);
    auto campi = s == STATO_OK ? analizza_tracciato(tracciato) : std::nullopt;
    std::vector<std::string> nomi = dividi(elenco);
    if (s == STATO_OK && (!campi || campi->size() != nomi.size())) s = STATO_FILE_ESTRANEO;
    std::optional<Coperture> portati;
    if (s == STATO_OK && !(portati = analizza_coperture(coperture, nomi, *campi))) s = STATO_NOME_NON_VALIDO;
    if (s != STATO_OK) {
        scollega(dove);
        return s;
    }
    const std::string sc = virgolette(dove.schema);
    const std::string t = sc + "." + virgolette(nome.codice);
    std::vector<std::size_t> indicizzati;
    for (std::size_t i = 0; i < campi->size(); ++i)
        if ((*campi)[i].lunghezza_indice > 0) indicizzati.push_back(i);

    s = c.inizia();
    if (s == STATO_OK) {
        c.dimentica_schema(dove.schema);
        int rc = SQLITE_OK;
        if (mappa) {
            for (std::size_t i : indicizzati) {
                std::string ix = virgolette(nome_indice(nome.codice, nomi[i]));
                rc = c.esegui("DROP INDEX IF EXISTS " + sc + "." + ix + ";" +
                              sql_indice(sc, nome.codice, nomi[i], *portati));
                if (rc != SQLITE_OK) break;
            }
        }
        // Every fold again from its field, so a fold written by an older rule or damaged by hand is mended.
        for (std::size_t k = 0; rc == SQLITE_OK && k < indicizzati.size(); ++k) {
            std::size_t i = indicizzati[k];
            int n = (*campi)[i].lunghezza_indice;
            std::vector<std::pair<std::string, std::string>> pieghe;  // key, new fold
            {
                sqlite3_stmt* q = nullptr;
                rc = sqlite3_prepare_v2(c.db,
                                        ("SELECT chiave, " + virgolette(nomi[i]) + ", " + virgolette("ix_" + nomi[i]) +
                                         " FROM " + t).c_str(),
                                        -1, &q, nullptr);
                while (rc == SQLITE_OK) {
                    int r = sqlite3_step(q);
                    if (r == SQLITE_DONE) break;
                    if (r != SQLITE_ROW) {
                        rc = r;
                        break;
                    }
                    auto col = [&](int j) {
                        auto p = reinterpret_cast<const char*>(sqlite3_column_text(q, j));
                        return p ? std::string(p, sqlite3_column_bytes(q, j)) : std::string{};
                    };
                    std::string piega = piega_indice(col(1), n);
                    bool nulla = sqlite3_column_type(q, 2) == SQLITE_NULL;
                    if ((piega.empty() && !nulla) || (!piega.empty() && (nulla || col(2) != piega)))
                        pieghe.emplace_back(col(0), piega);
                }
                sqlite3_finalize(q);
            }
            if (rc != SQLITE_OK || pieghe.empty()) continue;
            sqlite3_stmt* u = nullptr;
            rc = sqlite3_prepare_v2(
                c.db, ("UPDATE " + t + " SET " + virgolette("ix_" + nomi[i]) + " = ?1 WHERE chiave = ?2").c_str(), -1,
                &u, nullptr);
            for (std::size_t j = 0; rc == SQLITE_OK && j < pieghe.size(); ++j) {
                const auto& [chiave, piega] = pieghe[j];
                if (piega.empty()) {
                    sqlite3_bind_null(u, 1);
                } else {
                    sqlite3_bind_text(u, 1, piega.data(), static_cast<int>(piega.size()), SQLITE_TRANSIENT);
                }
                sqlite3_bind_text(u, 2, chiave.data(), static_cast<int>(chiave.size()), SQLITE_TRANSIENT);
                int r = sqlite3_step(u);
                rc = r == SQLITE_DONE ? SQLITE_OK : r;
                sqlite3_reset(u);
            }
            sqlite3_finalize(u);
        }
        if (rc == SQLITE_OK) rc = c.esegui("REINDEX " + t);
        s = c.termina(rc == SQLITE_OK);
        if (rc != SQLITE_OK) s = stato_da_sqlite(rc);
    }
    if (s == STATO_OK) {
        // What the check finds is the file's text; a sound file reads as the end of the file.
        sqlite3_stmt* q = nullptr;
        int rc = sqlite3_prepare_v2(c.db, ("PRAGMA " + sc + ".integrity_check(" + virgolette(nome.codice) + ")").c_str(),
                                    -1, &q, nullptr);
        std::string esito;
        while (rc == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW) {
            auto p = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            std::string riga = p ? p : "";
            if (riga == "ok") continue;
            if (!esito.empty()) esito += "; ";
            esito += riga;
        }
        if (rc != SQLITE_OK) esito = sqlite3_errmsg(c.db);
        sqlite3_finalize(q);
        testo = esito.empty() ? "-EOF-," : esito;
    }
    scollega(dove);
    return s;
}


namespace {
// Whether a schema holds a database of ours.
int esamina_schema(Connessione& c, const std::string& schema) {
    Istruzione q(c, "SELECT count(*), count(CASE WHEN name = '_archivi' THEN 1 END) FROM " + virgolette(schema) +
                        ".sqlite_master");
    if (!q) return stato_da_sqlite(q.rc());
    int rc = q.passo();
    if (rc != SQLITE_ROW) return stato_da_sqlite(rc);
    if (sqlite3_column_int(q.get(), 0) == 0) return STATO_ERRORE_DOS;
    return sqlite3_column_int(q.get(), 1) > 0 ? STATO_OK : STATO_FILE_ESTRANEO;
}
}  // namespace

int RecordStore::esamina_database(Ambito ambito, const std::string& azienda, const std::string& anno,
                                  const std::function<int(Connessione&, const std::string&)>& esame) {
    std::string p = percorso_database(ambito, azienda, anno);
    if (p.empty()) return STATO_ERRORE_DOS;
    std::string chiave = ambito == Ambito::Globale ? std::string{} : azienda;
    std::string schema = ambito == Ambito::Anno ? schema_anno(anno) : "main";
    auto it = connessioni_.find(chiave);
    if (it != connessioni_.end() && it->second->schemi.count(schema)) return esame(*it->second, schema);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return STATO_ERRORE_DOS;
    // A connection of its own, without the right to create: a file that vanished meanwhile stays missing.
    Connessione c;
    c.store = this;
    int rc = sqlite3_open_v2(p.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return stato_da_sqlite(rc);
    sqlite3_extended_result_codes(c.db, 0);
    sqlite3_busy_handler(c.db, gestore_occupato, &c);
    return esame(c, "main");
}

int RecordStore::stato_database(Ambito ambito, const std::string& azienda, const std::string& anno) {
    return esamina_database(ambito, azienda, anno, esamina_schema);
}

int RecordStore::formato_database(Ambito ambito, const std::string& azienda, const std::string& anno,
                                  int& formato) {
    formato = 0;
    return esamina_database(ambito, azienda, anno, [&](Connessione& c, const std::string& schema) -> int {
        Istruzione q(c, "PRAGMA " + virgolette(schema) + ".user_version");
        if (!q) return stato_da_sqlite(q.rc());
        const int rc = q.passo();
        if (rc != SQLITE_ROW) return stato_da_sqlite(rc);
        formato = sqlite3_column_int(q.get(), 0);
        return STATO_OK;
    });
}

int RecordStore::segna_formato_database(Ambito ambito, const std::string& azienda, const std::string& anno,
                                        int formato) {
    return esamina_database(ambito, azienda, anno, [&](Connessione& c, const std::string& schema) -> int {
        return stato_da_sqlite(
            c.esegui("PRAGMA " + virgolette(schema) + ".user_version = " + std::to_string(formato)));
    });
}

int RecordStore::stato_file(const NomeArchivio& nome) {
    if (!identificatore_valido(nome.codice) || nome.codice.front() == '_') return STATO_NOME_NON_VALIDO;
    return esamina_database(nome.ambito, nome.azienda, nome.anno, [&](Connessione& c, const std::string& schema) -> int {
        int s = esamina_schema(c, schema);
        if (s != STATO_OK) return s;
        int lunghezza = 0;
        std::string tracciato, campi;
        s = leggi_metadati(c, schema, nome.codice, lunghezza, tracciato, campi);
        if (s != STATO_OK) return s;
        auto forma = analizza_tracciato(tracciato);
        return forma && forma->size() == dividi(campi).size() ? STATO_OK : STATO_FILE_ESTRANEO;
    });
}

int RecordStore::elimina_database(Ambito ambito, const std::string& azienda, const std::string& anno) {
    std::string p = percorso_database(ambito, azienda, anno);
    if (p.empty() || ambito == Ambito::Globale) return STATO_NOME_NON_VALIDO;
    auto it = connessioni_.find(azienda);
    if (it != connessioni_.end()) {
        if (ambito == Ambito::Azienda || it->second->schemi.count(schema_anno(anno))) return STATO_IN_USO;
    }
    std::error_code ec;
    fs::remove(p + "-journal", ec);
    if (!fs::exists(p, ec)) return STATO_ERRORE_DOS;
    return fs::remove(p, ec) ? STATO_OK : STATO_ERRORE_DISCO;
}

// ---------------------------------------------------------------------------------------------------------------
// Lock files: the session lock, and byte locks of the data directory

namespace {
bool blocco_byte(int fd, int64_t posizione, short tipo) {
    struct flock fl {};
    fl.l_type = tipo;
    fl.l_whence = SEEK_SET;
    fl.l_start = posizione;
    fl.l_len = 1;
    return fcntl(fd, F_SETLK, &fl) == 0;
}

// The lock files of the process, each opened once while the process holds a lock on it: fcntl locks belong to
// the process, and closing any descriptor of a file drops every lock the process holds on it, another store's
// included.
struct FileBlocchi {
    int fd = -1;
    int usi = 0;              // the locks held through it: a session byte per store, the exclusive bytes
    std::set<int64_t> presi;  // the exclusive bytes
};
std::mutex mutex_blocchi;
std::map<std::string, FileBlocchi> file_blocchi;
// A child made by fork holds none of its parent's locks: it starts with no lock file of its own.
void blocchi_prima_del_fork() { mutex_blocchi.lock(); }
void blocchi_dopo_il_fork() { mutex_blocchi.unlock(); }
void blocchi_nel_figlio() {
    for (auto& v : file_blocchi)
        if (v.second.fd >= 0) ::close(v.second.fd);
    file_blocchi.clear();
    mutex_blocchi.unlock();
}
[[maybe_unused]] const int fork_registrato =
    pthread_atfork(blocchi_prima_del_fork, blocchi_dopo_il_fork, blocchi_nel_figlio);

std::string chiave_blocchi(const std::string& percorso) {
    std::error_code ec;
    const std::string chiave = fs::weakly_canonical(percorso, ec).string();
    return ec ? percorso : chiave;
}

// Runs `lavoro` on the lock file, opened when needed (its fd -1 when it cannot be, errno telling why); `lavoro`
// counts the locks it takes or lets go in `usi`. The file is closed once none is held through it.
template <typename F>
auto con_file_blocchi(const std::string& percorso, F&& lavoro) {
    std::lock_guard<std::mutex> guardia(mutex_blocchi);
    const auto it = file_blocchi.try_emplace(chiave_blocchi(percorso)).first;
    FileBlocchi& f = it->second;
    if (f.fd < 0) f.fd = ::open(percorso.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    auto esito = lavoro(f);
    if (f.usi <= 0) {
        if (f.fd >= 0) ::close(f.fd);
        file_blocchi.erase(it);
    }
    return esito;
}

bool nome_blocchi_valido(const std::string& file) {
    return !file.empty() && file.find('/') == std::string::npos && file != "." && file != "..";
}
}  // namespace

int RecordStore::prendi_blocco(const std::string& file, int64_t posizione) {
    if (!nome_blocchi_valido(file) || posizione < 0) return STATO_NOME_NON_VALIDO;
    return con_file_blocchi(cartella_ + file, [&](FileBlocchi& f) -> int {
        if (f.fd < 0) return errno == ENOENT || errno == ENOTDIR ? STATO_ERRORE_DOS : STATO_ERRORE_DISCO;
        if (f.presi.count(posizione)) return STATO_IN_USO;
        if (!blocco_byte(f.fd, posizione, F_WRLCK))
            return errno == EACCES || errno == EAGAIN ? STATO_IN_USO : STATO_ERRORE_DISCO;
        f.presi.insert(posizione);
        ++f.usi;
        return STATO_OK;
    });
}

void RecordStore::lascia_blocco(const std::string& file, int64_t posizione) {
    if (!nome_blocchi_valido(file)) return;
    con_file_blocchi(cartella_ + file, [&](FileBlocchi& f) {
        if (f.fd < 0 || !f.presi.erase(posizione)) return false;
        --f.usi;
        return blocco_byte(f.fd, posizione, F_UNLCK);
    });
}

StatoBlocco stato_blocco(const RecordStore& store, const std::string& file, int64_t posizione) {
    if (!nome_blocchi_valido(file) || posizione < 0) return StatoBlocco::Ignoto;
    return con_file_blocchi(store.cartella() + file, [&](FileBlocchi& f) {
        if (f.presi.count(posizione)) return StatoBlocco::Tenuto;
        // A file this PC cannot open for writing, or a folder whose locks are not kept, tells nothing.
        if (f.fd < 0) return StatoBlocco::Ignoto;
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = posizione;
        fl.l_len = 1;
        if (fcntl(f.fd, F_GETLK, &fl) != 0) return StatoBlocco::Ignoto;
        return fl.l_type != F_UNLCK ? StatoBlocco::Tenuto : StatoBlocco::Libero;
    });
}

bool RecordStore::blocco_tenuto(const std::string& file, int64_t posizione) const {
    return stato_blocco(*this, file, posizione) == StatoBlocco::Tenuto;
}

bool RecordStore::blocco_sessione(int indice, short tipo, int usi) {
    return con_file_blocchi(cartella_ + "sessioni.lck", [&](FileBlocchi& f) {
        if (f.fd < 0 || !blocco_byte(f.fd, indice, tipo)) return false;
        f.usi += usi;
        return true;
    });
}

bool RecordStore::prendi_sessione(const std::string& azienda) {
    int i = indice_codice_azienda(azienda);
    if (i < 0 || !blocco_sessione(i, F_RDLCK, sessioni_.count(azienda) ? 0 : 1)) return false;
    sessioni_[azienda] = 1;
    return true;
}

void RecordStore::lascia_sessione(const std::string& azienda) {
    int i = indice_codice_azienda(azienda);
    if (i < 0 || !sessioni_.count(azienda)) return;
    blocco_sessione(i, F_UNLCK, -1);
    sessioni_.erase(azienda);
}

bool RecordStore::uso_esclusivo(const std::string& azienda) {
    int i = indice_codice_azienda(azienda);
    // fcntl locks of one process merge, so our own shared lock turns into the exclusive one.
    if (i < 0 || !blocco_sessione(i, F_WRLCK, sessioni_.count(azienda) ? 0 : 1)) return false;
    if (!sessioni_.count(azienda)) sessioni_[azienda] = 2;
    return true;
}

void RecordStore::fine_uso_esclusivo(const std::string& azienda) {
    int i = indice_codice_azienda(azienda);
    if (i < 0) return;
    auto it = sessioni_.find(azienda);
    if (it != sessioni_.end() && it->second == 1) {
        blocco_sessione(i, F_RDLCK, 0);
    } else if (it != sessioni_.end()) {
        blocco_sessione(i, F_UNLCK, -1);
        sessioni_.erase(it);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// FileRighe

namespace detail {

uint64_t nuovo_id_filtro() {
    static std::atomic<uint64_t> ultimo{0};
    return ++ultimo;
}

FileRighe::~FileRighe() { chiudi(); }

FileRighe::FileRighe(FileRighe&& a) noexcept { *this = std::move(a); }

FileRighe& FileRighe::operator=(FileRighe&& a) noexcept {
    if (this != &a) {
        chiudi();
        store_ = a.store_;
        dove_ = a.dove_;
        scritte_ = a.scritte_;
        nome_ = std::move(a.nome_);
        lunghezza_chiave_ = a.lunghezza_chiave_;
        campi_ = std::move(a.campi_);
        nomi_ = std::move(a.nomi_);
        tabella_ = std::move(a.tabella_);
        colonne_ = std::move(a.colonne_);
        scritture_ = std::move(a.scritture_);
        portati_ = std::move(a.portati_);
        posizione_ = std::move(a.posizione_);
        a.store_ = nullptr;
        a.dove_ = {};
        avanti_.clear();
        avanti_indice_ = -1;
    }
    return *this;
}

int FileRighe::apri(RecordStore& store, const NomeArchivio& nome) {
    chiudi();
    RecordStore::Collocazione dove;
    int s = store.collega(nome, false, dove);
    if (s != STATO_OK) return s;
    int lunghezza = 0;
    std::string tracciato, campi;
    s = leggi_metadati(*dove.connessione, dove.schema, nome.codice, lunghezza, tracciato, campi);
    auto forma = analizza_tracciato(tracciato);
    auto nomi = dividi(campi);
    if (s == STATO_OK && (!forma || forma->size() != nomi.size())) s = STATO_FILE_ESTRANEO;
    if (s != STATO_OK) {
        store.scollega(dove);
        return s;
    }
    store_ = &store;
    dove_ = dove;
    nome_ = nome;
    lunghezza_chiave_ = lunghezza;
    campi_ = std::move(*forma);
    nomi_ = std::move(nomi);
    scritte_ = &dove_.connessione->scritte[dove_.schema];
    tabella_ = virgolette(dove_.schema) + "." + virgolette(nome_.codice);
    colonne_ = "chiave";
    for (const auto& n : nomi_) colonne_ += ", " + virgolette(n);
    prepara_scritture();
    portati_.assign(campi_.size(), {});
    posizione_ = {};
    avanti_.clear();
    avanti_indice_ = -1;
    return STATO_OK;
}

bool FileRighe::porta(int indice, const Filtro& filtro) {
    const int col = colonna_indice(indice);
    if (!store_ || col < 0 || filtro.letti.empty()) return false;
    std::vector<bool>& portati = portati_[static_cast<std::size_t>(col)];
    if (portati.empty()) {
        portati.assign(nomi_.size() + 1, false);  // the last place only marks the answer as known
        portati.back() = true;
        Istruzione q(*dove_.connessione, "PRAGMA " + virgolette(dove_.schema) + ".index_info(" +
                                             virgolette(nome_indice(nome_.codice, nomi_[col])) + ")");
        while (q && q.passo() == SQLITE_ROW) {
            auto it = std::find(nomi_.begin(), nomi_.end(), q.colonna_testo(2));
            if (it != nomi_.end()) portati[static_cast<std::size_t>(it - nomi_.begin())] = true;
        }
    }
    for (std::size_t i = 0; i < filtro.letti.size() && i < nomi_.size(); ++i)
        if (filtro.letti[i] && !portati[i]) return false;
    for (const auto& cond : filtro.condizioni)
        if (cond.campo >= nomi_.size() || !portati[cond.campo]) return false;
    return portati[static_cast<std::size_t>(col)];
}

// The three writes of a whole record (SCRIVI, INSERISCI, AGGIORNA): the key, the fields, then the index values.
void FileRighe::prepara_scritture() {
    std::string colonne = "chiave";
    std::string segnaposto = "?1";
    std::string assegna;
    int n = 1;
    auto aggiungi = [&](const std::string& nome) {
        colonne += ", " + nome;
        segnaposto += ", ?" + std::to_string(++n);
        assegna += (assegna.empty() ? "" : ", ") + nome + " = ?" + std::to_string(n);
    };
    for (const auto& nome : nomi_) aggiungi(virgolette(nome));
    for (std::size_t i = 0; i < nomi_.size(); ++i)
        if (campi_[i].lunghezza_indice > 0) aggiungi(virgolette("ix_" + nomi_[i]));
    scritture_[SCRIVI] = "INSERT OR REPLACE INTO " + tabella_ + "(" + colonne + ") VALUES (" + segnaposto + ")";
    scritture_[INSERISCI] =
        "INSERT INTO " + tabella_ + "(" + colonne + ") VALUES (" + segnaposto + ") ON CONFLICT(chiave) DO NOTHING";
    scritture_[AGGIORNA] = "UPDATE " + tabella_ + " SET " + assegna + " WHERE chiave = ?1";
}

int FileRighe::chiudi() {
    if (!store_) return STATO_FILE_NON_APERTO;
    RecordStore* st = store_;
    store_ = nullptr;
    avanti_.clear();
    st->scollega(dove_);
    dove_ = {};
    return STATO_OK;
}

namespace {
// Rows a forward read takes at most at once, in its own order and sorted by the store's SQL: memory stays bounded
// whatever the file's size.
constexpr int LOTTO_MASSIMO = 512;
constexpr int LOTTO_ORDINATO = 16384;
}  // namespace

int FileRighe::colonna_indice(int indice) const {
    if (indice < 1 || indice > static_cast<int>(campi_.size())) return -1;
    return campi_[indice - 1].lunghezza_indice > 0 ? indice - 1 : -1;
}

namespace {
// Fills the row from a result: column 0 the key, then the fields, then (secondary reads) the index value.
void prendi_riga(const Istruzione& q, std::size_t n, Riga& riga, std::string& chiave) {
    chiave = q.colonna_testo(0);
    riga.resize(n);
    for (std::size_t i = 0; i < n; ++i) riga[i] = q.colonna(static_cast<int>(i + 1));
}

// The index value a read hands back: the primary key, or the field cut to the index length. Assigned in place:
// a scan hands one back on every record, into the same string.
void valore_indice(const Riga& riga, int colonna, int lunghezza, const std::string& chiave, std::string& out) {
    if (colonna < 0) {
        out = chiave;
        return;
    }
    const ValoreSql& v = riga[colonna];
    if (v.tipo != ValoreSql::Testo) {
        out.clear();
        return;
    }
    // The bytes of the first `lunghezza` characters.
    std::size_t fine = 0;
    for (int contati = 0; fine < v.testo.size(); ++fine) {
        if ((static_cast<unsigned char>(v.testo[fine]) & 0xC0) == 0x80) continue;
        if (contati++ == lunghezza) break;
    }
    out.assign(v.testo, 0, fine);
}
}  // namespace

int FileRighe::leggi_uguale_riga(int indice, const std::string& chiave, Riga& riga, std::string& chiave_indice,
                                 const Filtro* filtro) {
    Connessione& c = *dove_.connessione;
    int col = colonna_indice(indice);
    std::string sql;
    std::string cercato;
    // By the primary key a filter's chosen fields are read alone: a running total need not decode a chart entry's
    // 62 fields and three tables.
    const bool parziale = indice == CHIAVE_PRIMARIA && filtro && !filtro->letti.empty();
    if (indice == CHIAVE_PRIMARIA) {
        if (static_cast<int>(lunghezza_utf8(chiave)) > lunghezza_chiave_) return STATO_CHIAVE_TROPPO_LUNGA;
        cercato = chiave;
        std::string colonne = elenco_colonne();
        avanti_mappa_.clear();
        if (parziale) {
            colonne = "chiave";
            for (std::size_t i = 0; i < nomi_.size(); ++i) {
                if (i < filtro->letti.size() && filtro->letti[i]) {
                    colonne += ", " + virgolette(nomi_[i]);
                    avanti_mappa_.push_back(i);
                }
            }
        }
        sql = "SELECT " + colonne + " FROM " + tabella() + " WHERE chiave = ?1";
    } else {
        cercato = piega_indice(chiave, campi_[col].lunghezza_indice);
        std::string ix = virgolette("ix_" + nomi_[col]);
        sql = "SELECT " + elenco_colonne() + ", " + ix + " FROM " + tabella() + " WHERE " + ix + " = ?1 ORDER BY " +
              ix + ", chiave LIMIT 1";
    }
    posizione_ = {Posizione::Varco, indice, cercato, {}};
    if (indice != CHIAVE_PRIMARIA && cercato.empty()) return STATO_NON_TROVATO;  // empty values are not indexed
    Istruzione q(c, sql);
    if (!q) return stato_da_sqlite(q.rc());
    q.testo(1, cercato);
    int rc = q.passo();
    if (rc == SQLITE_DONE) return STATO_NON_TROVATO;
    if (rc != SQLITE_ROW) return stato_da_sqlite(rc);
    std::string pk;
    prendi_riga(q, parziale ? avanti_mappa_.size() : nomi_.size(), riga, pk);
    riga_parziale_ = parziale;
    posizione_ = {Posizione::SuRecord, indice, indice == CHIAVE_PRIMARIA ? std::string{} : cercato, pk};
    valore_indice(riga, col, col >= 0 ? campi_[col].lunghezza_indice : 0, pk, chiave_indice);
    return STATO_OK;
}

// Brings the position to the index about to be read: a record found by another index keeps its place.
int FileRighe::prepara_posizione(int indice) {
    if (posizione_.indice == indice || posizione_.tipo == Posizione::Inizio) {
        posizione_.indice = indice;
        return STATO_OK;
    }
    if (posizione_.tipo == Posizione::Varco) {
        posizione_ = {Posizione::Inizio, indice, {}, {}};
        return STATO_OK;
    }
    if (indice == CHIAVE_PRIMARIA) {
        posizione_ = {Posizione::SuRecord, indice, {}, posizione_.chiave};
        return STATO_OK;
    }
    int col = colonna_indice(indice);
    Istruzione q(*dove_.connessione,
                 "SELECT " + virgolette("ix_" + nomi_[col]) + " FROM " + tabella() + " WHERE chiave = ?1");
    if (!q) return stato_da_sqlite(q.rc());
    q.testo(1, posizione_.chiave);
    int rc = q.passo();
    if (rc == SQLITE_ROW && sqlite3_column_type(q.get(), 0) != SQLITE_NULL) {
        posizione_ = {Posizione::SuRecord, indice, q.colonna_testo(0), posizione_.chiave};
    } else if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        posizione_ = {Posizione::Inizio, indice, {}, {}};
    } else {
        return stato_da_sqlite(rc);
    }
    return STATO_OK;
}

bool FileRighe::avanti_valida() {
    Connessione& c = *dove_.connessione;
    if (c.modifiche(*scritte_) != avanti_modifiche_) return false;
    // Read inside the open unit (the count moved when it began): the unit's locks keep every other PC from
    // committing to a database it has read, also one it does not write.
    if (c.profondita > 0) return true;
    // Rows read a moment ago are as good as rows read now: a commit on another PC a few milliseconds later
    // would look the same. Older rows are used only when no other connection has committed since.
    auto adesso = std::chrono::steady_clock::now();
    if (adesso - avanti_letti_ < std::chrono::milliseconds(20)) return true;
    Istruzione v(c, "PRAGMA " + virgolette(dove_.schema) + ".data_version");
    if (!v || v.passo() != SQLITE_ROW || sqlite3_column_int64(v.get(), 0) != avanti_versione_) return false;
    avanti_letti_ = adesso;
    return true;
}

bool FileRighe::cache_valida() { return avanti_pos_ < avanti_.size() && avanti_valida(); }

int FileRighe::posto_in_riga(int col) const {
    if (col < 0 || !riga_parziale_) return col;
    auto it = std::lower_bound(avanti_mappa_.begin(), avanti_mappa_.end(), static_cast<std::size_t>(col));
    return static_cast<int>(it - avanti_mappa_.begin());
}

void FileRighe::consegna(Riga& riga) {
    // A row handed out is never looked at again (only the rows ahead are): its texts move.
    RigaLetta& r = avanti_[avanti_pos_];
    auto da = avanti_valori_.begin() + static_cast<std::ptrdiff_t>(avanti_pos_ * avanti_larghezza_);
    riga.resize(avanti_larghezza_);
    std::move(da, da + static_cast<std::ptrdiff_t>(avanti_larghezza_), riga.begin());
    ++avanti_pos_;
    riga_parziale_ = !avanti_mappa_.empty();
    posizione_.tipo = Posizione::SuRecord;
    posizione_.piega = std::move(r.piega);
    posizione_.chiave = std::move(r.chiave);
}

int FileRighe::leggi_successivo(int indice, Riga& riga, std::string& chiave_indice, const Filtro* filtro) {
    int col = colonna_indice(indice);
    int lunghezza = col >= 0 ? campi_[col].lunghezza_indice : 0;
    uint64_t id_filtro = filtro ? filtro->id : 0;
    const bool stessa = avanti_indice_ == indice && avanti_filtro_ == id_filtro;
    if (stessa && cache_valida()) {
        consegna(riga);
        posizione_.indice = indice;
        valore_indice(riga, posto_in_riga(col), lunghezza, posizione_.chiave, chiave_indice);
        return STATO_OK;
    }
    // The last batch reached the end of the index and nothing changed since: no query finds more.
    if (stessa && avanti_fine_ && avanti_pos_ >= avanti_.size() && avanti_valida()) return STATO_NON_TROVATO;
    int s = prepara_posizione(indice);
    if (s != STATO_OK) return s;
    Connessione& c = *dove_.connessione;
    // A partial read of a secondary index whose conditions may pass few records starts by reading the table in its
    // own order and sorting what passes ("+" keeps SQLite off the index), one bounded batch: walking the index would
    // look every entry up in the table by its text key, the entries the conditions leave out too. When more records
    // pass than one batch holds, the rest walks the index in batches like any other read, so memory stays bounded
    // whatever the file's size. A read that hands out every record, or one whose index carries what it reads,
    // walks the index from the start.
    const bool ordinato = id_filtro != 0 && !filtro->letti.empty() && !filtro->condizioni.empty() &&
                          indice != CHIAVE_PRIMARIA && !porta(indice, *filtro) &&
                          (posizione_.tipo == Posizione::Inizio || (stessa && avanti_ordinato_ && avanti_fine_));
    std::string dove;
    std::string ordine;
    std::string extra;
    if (indice == CHIAVE_PRIMARIA) {
        if (posizione_.tipo == Posizione::SuRecord) dove = " WHERE chiave > ?1";
        if (posizione_.tipo == Posizione::Varco) dove = " WHERE chiave >= ?1";
        ordine = " ORDER BY chiave";
    } else {
        std::string ix = virgolette("ix_" + nomi_[col]);
        extra = ", " + ix;
        if (ordinato) ix = "+" + ix;
        if (posizione_.tipo == Posizione::Inizio) dove = " WHERE " + ix + " IS NOT NULL";
        if (posizione_.tipo == Posizione::SuRecord) dove = " WHERE (" + ix + ", chiave) > (?1, ?2)";
        if (posizione_.tipo == Posizione::Varco) dove = " WHERE (" + ix + ", chiave) >= (?1, '')";
        ordine = " ORDER BY " + ix + ", chiave";
    }
    std::string colonne = elenco_colonne();
    avanti_mappa_.clear();
    if (id_filtro != 0) {
        if (!filtro->letti.empty()) {
            // Only the fields asked for are read and kept; the others are handed out as NULL, which reads as empty
            // or zero without complaint.
            colonne = "chiave";
            for (std::size_t i = 0; i < nomi_.size(); ++i) {
                if ((i < filtro->letti.size() && filtro->letti[i]) || static_cast<int>(i) == col) {
                    colonne += ", " + virgolette(nomi_[i]);
                    avanti_mappa_.push_back(i);
                }
            }
        }
        for (std::size_t k = 0; k < filtro->condizioni.size(); ++k) {
            const auto& cond = filtro->condizioni[k];
            if (cond.campo >= nomi_.size()) return STATO_NOME_NON_VALIDO;
            std::string vuoto = cond.valore.tipo == ValoreSql::Testo ? "''" : "0";
            dove += (dove.empty() ? " WHERE " : " AND ") + std::string("IFNULL(") + virgolette(nomi_[cond.campo]) +
                    ", " + vuoto + ") " + cond.operatore + " ?" + std::to_string(4 + k);
        }
    }
    // Read ahead in growing batches: a scan costs about one query per batch, a short look-up stays cheap. A sorted
    // read costs the whole table each time, so it takes one large batch; the walk after it goes on at full size.
    int lotto = 8;
    if (ordinato) lotto = LOTTO_ORDINATO;
    else if (stessa && avanti_ordinato_) lotto = LOTTO_MASSIMO;
    else if (stessa && avanti_lotto_ > 0) lotto = std::min(avanti_lotto_ * 2, LOTTO_MASSIMO);
    avanti_lotto_ = lotto;
    avanti_ordinato_ = ordinato;
    Istruzione q(c, "SELECT " + colonne + extra + " FROM " + tabella() + dove + ordine + " LIMIT ?3");
    if (!q) return stato_da_sqlite(q.rc());
    if (posizione_.tipo == Posizione::SuRecord) {
        if (indice == CHIAVE_PRIMARIA) {
            q.testo(1, posizione_.chiave);
        } else {
            q.testo(1, posizione_.piega);
            q.testo(2, posizione_.chiave);
        }
    } else if (posizione_.tipo == Posizione::Varco) {
        q.testo(1, posizione_.piega);
    }
    q.intero(3, lotto);
    if (id_filtro != 0)
        for (std::size_t k = 0; k < filtro->condizioni.size(); ++k)
            q.valore(static_cast<int>(4 + k), filtro->condizioni[k].valore);
    avanti_.clear();
    avanti_valori_.clear();
    avanti_pos_ = 0;
    avanti_indice_ = -1;
    int rc;
    const std::size_t n = avanti_mappa_.empty() ? nomi_.size() : avanti_mappa_.size();
    avanti_larghezza_ = n;
    while ((rc = q.passo()) == SQLITE_ROW) {
        RigaLetta r;
        r.chiave = q.colonna_testo(0);
        for (std::size_t i = 0; i < n; ++i) avanti_valori_.push_back(q.colonna(static_cast<int>(i + 1)));
        if (col >= 0) r.piega = q.colonna_testo(static_cast<int>(n + 1));
        avanti_.push_back(std::move(r));
    }
    if (rc != SQLITE_DONE) {
        avanti_.clear();
        return stato_da_sqlite(rc);
    }
    if (avanti_.empty()) return STATO_NON_TROVATO;  // the position stays where it was
    avanti_fine_ = static_cast<int>(avanti_.size()) < lotto;
    avanti_indice_ = indice;
    avanti_filtro_ = id_filtro;
    avanti_condizioni_.clear();
    if (id_filtro != 0)
        for (const auto& cond : filtro->condizioni) avanti_condizioni_.push_back(cond.campo);
    avanti_letti_ = std::chrono::steady_clock::now();
    avanti_modifiche_ = c.modifiche(*scritte_);
    avanti_versione_ = -1;
    if (c.profondita == 0) {
        Istruzione v(c, "PRAGMA " + virgolette(dove_.schema) + ".data_version");
        if (v && v.passo() == SQLITE_ROW) avanti_versione_ = sqlite3_column_int64(v.get(), 0);
    }
    consegna(riga);
    posizione_.indice = indice;
    valore_indice(riga, posto_in_riga(col), lunghezza, posizione_.chiave, chiave_indice);
    return STATO_OK;
}

int FileRighe::leggi_precedente(int indice, Riga& riga, std::string& chiave_indice) {
    int s = prepara_posizione(indice);
    if (s != STATO_OK) return s;
    if (posizione_.tipo == Posizione::Inizio) return STATO_NON_TROVATO;
    int col = colonna_indice(indice);
    std::string sql = "SELECT " + elenco_colonne();
    if (indice == CHIAVE_PRIMARIA) {
        sql += " FROM " + tabella() + " WHERE chiave < ?1 ORDER BY chiave DESC LIMIT 1";
    } else {
        std::string ix = virgolette("ix_" + nomi_[col]);
        sql += ", " + ix + " FROM " + tabella() + " WHERE (" + ix + ", chiave) < (?1, ?2) ORDER BY " + ix +
               " DESC, chiave DESC LIMIT 1";
    }
    Istruzione q(*dove_.connessione, sql);
    if (!q) return stato_da_sqlite(q.rc());
    if (indice == CHIAVE_PRIMARIA) {
        q.testo(1, posizione_.tipo == Posizione::SuRecord ? posizione_.chiave : posizione_.piega);
    } else {
        q.testo(1, posizione_.piega);
        q.testo(2, posizione_.tipo == Posizione::SuRecord ? posizione_.chiave : std::string{});
    }
    int rc = q.passo();
    if (rc == SQLITE_DONE) return STATO_NON_TROVATO;
    if (rc != SQLITE_ROW) return stato_da_sqlite(rc);
    std::string pk;
    prendi_riga(q, nomi_.size(), riga, pk);
    std::string piega = col >= 0 ? q.colonna_testo(static_cast<int>(nomi_.size() + 1)) : std::string{};
    posizione_ = {Posizione::SuRecord, indice, piega, pk};
    valore_indice(riga, col, col >= 0 ? campi_[col].lunghezza_indice : 0, pk, chiave_indice);
    return STATO_OK;
}

int FileRighe::leggi_riga(int indice, int operazione, std::string& chiave, Riga& riga, const Filtro* filtro) {
    if (!store_) return STATO_FILE_NON_APERTO;
    if (indice != CHIAVE_PRIMARIA && colonna_indice(indice) < 0) return STATO_NOME_NON_VALIDO;
    riga_parziale_ = false;
    switch (operazione) {
        case LEGGI_UGUALE: {
            avanti_.clear();
            avanti_indice_ = -1;
            std::string out;
            int s = leggi_uguale_riga(indice, chiave, riga, out, filtro);
            if (s == STATO_OK) chiave = out;
            return s;
        }
        case LEGGI_SUCCESSIVO:
            return leggi_successivo(indice, riga, chiave, filtro);
        case LEGGI_PRECEDENTE:
            avanti_.clear();
            avanti_indice_ = -1;
            return leggi_precedente(indice, riga, chiave);
        default:
            return STATO_NOME_NON_VALIDO;
    }
}

int FileRighe::inizio(int indice) {
    if (!store_) return STATO_FILE_NON_APERTO;
    if (indice != CHIAVE_PRIMARIA && colonna_indice(indice) < 0) return STATO_NOME_NON_VALIDO;
    posizione_ = {Posizione::Inizio, indice, {}, {}};
    avanti_.clear();
    avanti_indice_ = -1;
    return STATO_OK;
}

int FileRighe::posiziona(int indice, const std::string& valore) {
    if (!store_) return STATO_FILE_NON_APERTO;
    int col = colonna_indice(indice);
    if (indice != CHIAVE_PRIMARIA && col < 0) return STATO_NOME_NON_VALIDO;
    posizione_ = {Posizione::Varco, indice,
                  indice == CHIAVE_PRIMARIA ? valore : piega_indice(valore, campi_[col].lunghezza_indice), {}};
    avanti_.clear();
    avanti_indice_ = -1;
    return STATO_OK;
}

namespace {
// A field's index value as its index column keeps it; empty values are not indexed.
std::string piega_campo(const ValoreSql& v, int lunghezza) {
    std::string testo = v.tipo == ValoreSql::Testo     ? v.testo
                        : v.tipo == ValoreSql::Intero ? std::to_string(v.intero)
                        : v.tipo == ValoreSql::Reale  ? detail::numero_in_testo(v.reale)
                                                      : std::string{};
    return piega_indice(testo, lunghezza);
}
}  // namespace

int FileRighe::scrittura_ammessa(bool cancellazione) const {
    if (!store_) return STATO_FILE_NON_APERTO;
    const Connessione& c = *dove_.connessione;
    // A unit that locked one database alone holds no lock on the others: writing there would race another PC.
    if (c.profondita > 0 && (c.schema_unico.empty() || c.schema_unico == dove_.schema)) return STATO_OK;
    store_->scrittura_fuori_unita(nome_, cancellazione);
    return STATO_FUORI_UNITA;
}

int FileRighe::scrivi_riga(const std::string& chiave, const Riga& riga, int modo) {
    if (int s = scrittura_ammessa(false); s != STATO_OK) return s;
    if (static_cast<int>(lunghezza_utf8(chiave)) > lunghezza_chiave_) return STATO_CHIAVE_TROPPO_LUNGA;
    if (riga.size() != campi_.size()) return STATO_FILE_ESTRANEO;
    if (modo < SCRIVI || modo > AGGIORNA) return STATO_NOME_NON_VALIDO;
    const std::string& sql = scritture_[static_cast<std::size_t>(modo)];
    Connessione& c = *dove_.connessione;
    Istruzione q(c, sql);
    if (!q) return stato_da_sqlite(q.rc());
    q.testo(1, chiave);
    int p = 1;
    for (const auto& v : riga) q.valore(++p, v);
    int col_avanti = avanti_indice_ > 0 ? colonna_indice(avanti_indice_) : -1;
    std::string piega_avanti;
    for (std::size_t i = 0; i < campi_.size(); ++i) {
        if (campi_[i].lunghezza_indice == 0) continue;
        std::string piega = piega_campo(riga[i], campi_[i].lunghezza_indice);
        if (piega.empty()) {
            q.nullo(++p);
        } else {
            q.testo(++p, piega);
        }
        if (static_cast<int>(i) == col_avanti) piega_avanti = std::move(piega);
    }
    bool intatta = avanti_intatta();
    const int64_t prima = sqlite3_total_changes64(c.db);
    int rc = q.passo();
    c.conta_scrittura(*scritte_, prima);
    if (rc != SQLITE_DONE) return stato_scrittura(rc, c.db);
    if (sqlite3_changes(c.db) == 0) return modo == INSERISCI ? STATO_CHIAVE_ESISTENTE : STATO_NON_TROVATO;
    dopo_scrittura(intatta, chiave, &piega_avanti);
    return STATO_OK;
}

int FileRighe::aggiorna_campi(const std::string& chiave, const std::vector<bool>& scelti, const Riga& riga) {
    if (int s = scrittura_ammessa(false); s != STATO_OK) return s;
    if (static_cast<int>(lunghezza_utf8(chiave)) > lunghezza_chiave_) return STATO_CHIAVE_TROPPO_LUNGA;
    if (riga.size() != campi_.size() || scelti.size() != campi_.size()) return STATO_FILE_ESTRANEO;
    std::string assegna;
    std::vector<ValoreSql> valori;
    int col_avanti = avanti_indice_ > 0 ? colonna_indice(avanti_indice_) : -1;
    std::string piega_avanti;
    bool indice_toccato = false;
    for (std::size_t i = 0; i < campi_.size(); ++i) {
        if (!scelti[i]) continue;
        assegna += (assegna.empty() ? "" : ", ") + virgolette(nomi_[i]) + " = ?" + std::to_string(valori.size() + 2);
        valori.push_back(riga[i]);
        if (campi_[i].lunghezza_indice == 0) continue;
        std::string piega = piega_campo(riga[i], campi_[i].lunghezza_indice);
        assegna += ", " + virgolette("ix_" + nomi_[i]) + " = ?" + std::to_string(valori.size() + 2);
        ValoreSql v;
        if (!piega.empty()) {
            v.tipo = ValoreSql::Testo;
            v.testo = piega;
        }
        valori.push_back(std::move(v));
        if (static_cast<int>(i) == col_avanti) {
            piega_avanti = std::move(piega);
            indice_toccato = true;
        }
    }
    if (assegna.empty()) return STATO_OK;
    Connessione& c = *dove_.connessione;
    Istruzione q(c, "UPDATE " + tabella() + " SET " + assegna + " WHERE chiave = ?1");
    if (!q) return stato_da_sqlite(q.rc());
    q.testo(1, chiave);
    for (std::size_t k = 0; k < valori.size(); ++k) q.valore(static_cast<int>(k + 2), valori[k]);
    bool intatta = avanti_intatta();
    const int64_t prima = sqlite3_total_changes64(c.db);
    int rc = q.passo();
    c.conta_scrittura(*scritte_, prima);
    if (rc != SQLITE_DONE) return stato_scrittura(rc, c.db);
    if (sqlite3_changes(c.db) == 0) return STATO_NON_TROVATO;
    // A field the read-ahead's filter decides on may let the record in or out: the rows are read again (the change
    // count moved). Otherwise the record keeps its place unless its index field changed.
    bool filtro_toccato = false;
    for (std::size_t campo : avanti_condizioni_) filtro_toccato = filtro_toccato || scelti[campo];
    if (!filtro_toccato) dopo_scrittura(intatta, chiave, indice_toccato ? &piega_avanti : nullptr);
    return STATO_OK;
}

bool FileRighe::avanti_intatta() const {
    return avanti_indice_ >= 0 && avanti_pos_ < avanti_.size() &&
           dove_.connessione->modifiche(*scritte_) == avanti_modifiche_;
}

void FileRighe::dopo_scrittura(bool intatta, const std::string& chiave, const std::string* nuova_piega) {
    if (!intatta) return;  // nothing kept, or already out of date: the next read sees to it
    // A record written may now stand past the last row read: the end is looked for again.
    if (nuova_piega) avanti_fine_ = false;
    bool tocca = false;
    // The record's old entry is one of the rows still ahead.
    for (std::size_t i = avanti_pos_; i < avanti_.size() && !tocca; ++i) tocca = avanti_[i].chiave == chiave;
    // Or its new entry falls between the position and the last row read ahead (byte order, as SQLite sorts).
    if (!tocca && nuova_piega) {
        const RigaLetta& ultima = avanti_.back();
        if (avanti_indice_ == CHIAVE_PRIMARIA) {
            tocca = chiave > posizione_.chiave && chiave <= ultima.chiave;
        } else if (!nuova_piega->empty()) {
            auto voce = std::tie(*nuova_piega, chiave);
            tocca = voce > std::tie(posizione_.piega, posizione_.chiave) && voce <= std::tie(ultima.piega, ultima.chiave);
        }
    }
    if (tocca) {
        // Read again from the position; the batch size stays.
        avanti_.clear();
        avanti_pos_ = 0;
    } else {
        avanti_modifiche_ = dove_.connessione->modifiche(*scritte_);
    }
}

int FileRighe::cancella(const std::string& chiave) {
    if (int s = scrittura_ammessa(true); s != STATO_OK) return s;
    if (static_cast<int>(lunghezza_utf8(chiave)) > lunghezza_chiave_) return STATO_CHIAVE_TROPPO_LUNGA;
    Connessione& c = *dove_.connessione;
    Istruzione q(c, "DELETE FROM " + tabella() + " WHERE chiave = ?1");
    if (!q) return stato_da_sqlite(q.rc());
    q.testo(1, chiave);
    bool intatta = avanti_intatta();
    const int64_t prima = sqlite3_total_changes64(c.db);
    int rc = q.passo();
    c.conta_scrittura(*scritte_, prima);
    if (rc != SQLITE_DONE) return stato_scrittura(rc, c.db);
    if (sqlite3_changes(c.db) == 0) return STATO_NON_TROVATO;
    dopo_scrittura(intatta, chiave, nullptr);
    return STATO_OK;
}

void FileRighe::segnala_illeggibili(const std::vector<std::size_t>& campi) const {
    if (!store_) return;
    for (std::size_t i : campi)
        if (i < nomi_.size()) store_->valore_illeggibile(nome_, nomi_[i]);
}

bool FileRighe::di_forma(const std::vector<FormaCampo>& forma) const {
    if (forma.size() != campi_.size() || nomi_.size() != campi_.size()) return false;
    for (std::size_t i = 0; i < forma.size(); ++i) {
        if (forma[i].nome != nomi_[i] || forma[i].simbolo != campi_[i].simbolo ||
            forma[i].elementi != campi_[i].elementi)
            return false;
    }
    return true;
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------------------------
// UnitaDiLavoro

UnitaDiLavoro::UnitaDiLavoro(detail::FileRighe& file, Estensione estensione) {
    if (!file.aperto()) {
        stato_ = STATO_FILE_NON_APERTO;
        finita_ = true;
        return;
    }
    store_ = file.store_;
    dove_ = file.dove_;
    ++dove_.connessione->uso[dove_.schema];
    inizia(estensione);
}

UnitaDiLavoro::UnitaDiLavoro(RecordStore& store, const NomeArchivio& file, bool crea_database) {
    // Only the scope counts: the file itself need not exist yet. Attaching inside an open transaction is
    // refused by collega_database, which is what keeps this from attaching half-way through another unit.
    store_ = &store;
    stato_ = store.collega_database(file.ambito, file.azienda, file.anno, crea_database, dove_);
    if (stato_ != STATO_OK) {
        finita_ = true;
        return;
    }
    inizia();
}

// Opens the transaction, or a savepoint inside the one already open; the connection's use is already counted.
void UnitaDiLavoro::inizia(Estensione estensione) {
    Connessione& c = *dove_.connessione;
    if (c.profondita == 0) {
        stato_ = c.inizia(estensione == Estensione::SoloDatabase ? &dove_.schema : nullptr);
    } else {
        savepoint_ = "u" + std::to_string(++c.prossimo_savepoint);
        int rc = c.esegui("SAVEPOINT " + savepoint_);
        stato_ = stato_da_sqlite(rc);
        if (stato_ == STATO_OK) ++c.profondita;
    }
    if (stato_ != STATO_OK) {
        finita_ = true;
        store_->scollega(dove_);
    }
}

int UnitaDiLavoro::conferma() {
    if (finita_) return stato_ == STATO_OK ? STATO_FILE_NON_APERTO : stato_;
    finita_ = true;
    Connessione& c = *dove_.connessione;
    int s;
    if (savepoint_.empty()) {
        s = c.termina(true);
    } else if (sqlite3_get_autocommit(c.db)) {
        c.fallita = true;  // a failed statement ended the whole transaction
        --c.profondita;
        s = STATO_ERRORE_DISCO;
    } else {
        s = stato_da_sqlite(c.esegui("RELEASE " + savepoint_));
        --c.profondita;
    }
    store_->scollega(dove_);
    return s;
}

UnitaDiLavoro::~UnitaDiLavoro() {
    if (finita_) return;
    finita_ = true;
    Connessione& c = *dove_.connessione;
    if (savepoint_.empty()) {
        c.termina(false);
    } else {
        if (!sqlite3_get_autocommit(c.db)) {
            c.annulla("ROLLBACK TO " + savepoint_ + "; RELEASE " + savepoint_);
        } else {
            c.fallita = true;
        }
        --c.profondita;
    }
    store_->scollega(dove_);
}

// ---------------------------------------------------------------------------------------------------------------
// JSON tables

namespace detail {

std::string tabella_in_json(const std::vector<std::string>& testi) {
    std::string s = "[";
    for (std::size_t i = 0; i < testi.size(); ++i) {
        if (i) s += ',';
        s += '"';
        for (unsigned char c : testi[i]) {
            if (c == '"' || c == '\\') {
                s += '\\';
                s += static_cast<char>(c);
            } else if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                s += buf;
            } else {
                s += static_cast<char>(c);
            }
        }
        s += '"';
    }
    return s + "]";
}

std::string numero_in_testo(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string tabella_numeri_in_json(const std::vector<double>& numeri) {
    std::string s = "[";
    for (std::size_t i = 0; i < numeri.size(); ++i) {
        if (i) s += ',';
        s += numero_in_testo(std::isfinite(numeri[i]) ? numeri[i] : 0.0);
    }
    return s + "]";
}

namespace {

// A small reader of the JSON arrays written above; every fault is a false, never an exception.
class LettoreJson {
public:
    explicit LettoreJson(std::string_view j) : j_(j) {}

    void spazi() {
        while (i_ < j_.size() && (j_[i_] == ' ' || j_[i_] == '\t' || j_[i_] == '\n' || j_[i_] == '\r')) ++i_;
    }
    bool prendi(char c) {
        spazi();
        if (i_ < j_.size() && j_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool alla_fine() {
        spazi();
        return i_ == j_.size();
    }

    // Reads "[" value ("," value)* "]" and nothing after it.
    template <class F>
    bool tabella(F&& elemento) {
        if (!prendi('[')) return false;
        if (prendi(']')) return alla_fine();
        do {
            spazi();
            if (!elemento()) return false;
        } while (prendi(','));
        return prendi(']') && alla_fine();
    }

    bool testo(std::string& out) {
        if (i_ >= j_.size() || j_[i_] != '"') return false;
        ++i_;
        out.clear();
        while (i_ < j_.size()) {
            char c = j_[i_++];
            if (c == '"') return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= j_.size()) return false;
            char e = j_[i_++];
            switch (e) {
                case '"': case '\\': case '/': out += e; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    uint32_t cp;
                    if (!esadecimale(cp)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        // A high surrogate must be followed by its low half.
                        uint32_t basso;
                        if (j_.substr(i_, 2) != "\\u") return false;
                        i_ += 2;
                        if (!esadecimale(basso) || basso < 0xDC00 || basso > 0xDFFF) return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (basso - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return false;
                    }
                    aggiungi_utf8(out, cp);
                    break;
                }
                default:
                    return false;
            }
        }
        return false;  // unterminated
    }

    bool numero(double& out) {
        const char* inizio = j_.data() + i_;
        auto r = std::from_chars(inizio, j_.data() + j_.size(), out);
        if (r.ec != std::errc{}) return false;
        i_ += static_cast<std::size_t>(r.ptr - inizio);
        return true;
    }

private:
    bool esadecimale(uint32_t& v) {
        if (i_ + 4 > j_.size()) return false;
        auto r = std::from_chars(j_.data() + i_, j_.data() + i_ + 4, v, 16);
        if (r.ec != std::errc{} || r.ptr != j_.data() + i_ + 4) return false;
        i_ += 4;
        return true;
    }

    std::string_view j_;
    std::size_t i_ = 0;
};

}  // namespace

bool json_in_tabella(std::string_view j, std::vector<std::string>& out) {
    out.clear();
    LettoreJson l(j);
    bool ok = l.tabella([&] {
        std::string s;
        if (!l.testo(s)) return false;
        out.push_back(std::move(s));
        return true;
    });
    if (!ok) out.clear();
    return ok;
}

bool json_in_tabella(std::string_view j, std::string* out, std::size_t n) {
    LettoreJson l(j);
    std::size_t k = 0;
    std::string s;
    return l.tabella([&] {
        if (!l.testo(s)) return false;
        if (k < n) out[k] = std::move(s);
        ++k;
        return true;
    });
}

bool json_in_tabella_numeri(std::string_view j, std::vector<double>& out) {
    out.clear();
    LettoreJson l(j);
    bool ok = l.tabella([&] {
        double v = 0;
        if (!l.numero(v)) return false;
        out.push_back(v);
        return true;
    });
    if (!ok) out.clear();
    return ok;
}

}  // namespace detail

}  // namespace core
