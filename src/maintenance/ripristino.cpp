#include "maintenance/ripristino.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <set>

#include "companies/parametri.h"
#include "core/errori.h"
#include "core/giornali_orfani.h"
#include "core/primo_avvio.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "core/testo.h"
#include "maintenance/backup.h"
#include "maintenance/in_uso.h"
#include "vat/codici_iva.h"
#include "vat/formato_righe.h"

namespace maintenance {

namespace fs = std::filesystem;
using namespace core;

std::function<bool(const std::string& da, const std::string& a)> prova::prima_di_rinominare;

namespace {

std::string identificatore(const std::string& n) {
    std::string id = "\"";
    for (char c : n) id += c == '"' ? std::string("\"\"") : std::string(1, c);
    return id + "\"";
}

// The first column of a statement's first row; nothing when it has no row or cannot run. The statement is
// finalised here, once, whatever the outcome.
std::optional<std::string> prima_cella(sqlite3* db, const char* sql) {
    sqlite3_stmt* q = nullptr;
    std::optional<std::string> out;
    if (sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(q, 0);
        out = t ? reinterpret_cast<const char*>(t) : "";
    }
    sqlite3_finalize(q);
    return out;
}

// A staged database must open, pass SQLite's check and carry our catalogue.
bool database_sano(const std::string& percorso) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(percorso.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    ok = ok && prima_cella(db, "PRAGMA quick_check") == "ok" &&
         prima_cella(db, "SELECT count(*) FROM _archivi").has_value();
    sqlite3_close(db);
    return ok;
}

std::vector<std::string> colonne(sqlite3* db, const std::string& schema, const std::string& tabella) {
    std::vector<std::string> out;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, ("PRAGMA " + identificatore(schema) + ".table_info(" + identificatore(tabella) + ")").c_str(),
                           -1, &q, nullptr) == SQLITE_OK)
        while (sqlite3_step(q) == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 1)));
    sqlite3_finalize(q);
    return out;
}

// The shared files an archived shared database brings: those of our catalogue that it lists (never what the
// archive itself names as a table), the company list only when asked.
bool tabelle_comuni(const std::string& archiviato, bool con_dataz, std::vector<std::string>& tabelle) {
    tabelle.clear();
    sqlite3* a = nullptr;
    bool ok = sqlite3_open_v2(archiviato.c_str(), &a, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    sqlite3_stmt* q = nullptr;
    ok = ok && sqlite3_prepare_v2(a, "SELECT nome FROM _archivi", -1, &q, nullptr) == SQLITE_OK;
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(q)) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(q, 0);
        if (!t) continue;
        std::string n = reinterpret_cast<const char*>(t);
        const VoceCatalogo* v = voce_catalogo(n);
        if (!v || v->ambito != Ambito::Globale || (n == "dataz" && !con_dataz)) continue;
        tabelle.push_back(n);
    }
    sqlite3_finalize(q);
    sqlite3_close(a);
    return ok && rc == SQLITE_DONE;
}

// The live shared database takes these tables from `sorgente` in one transaction: all of them or none.
bool sostituisci_comuni(const std::string& live, const std::string& sorgente, const std::vector<std::string>& tabelle) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(live.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 10000);
        sqlite3_stmt* at = nullptr;
        rc = sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS archivio", -1, &at, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(at, 1, sorgente.c_str(), -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(at) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
        }
        sqlite3_finalize(at);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (std::size_t i = 0; rc == SQLITE_OK && i < tabelle.size(); ++i) {
        std::string elenco;
        for (const auto& c : colonne(db, "main", tabelle[i])) elenco += (elenco.empty() ? "" : ", ") + identificatore(c);
        std::string t = identificatore(tabelle[i]);
        rc = sqlite3_exec(db,
                          ("DELETE FROM main." + t + "; INSERT INTO main." + t + "(" + elenco + ") SELECT " + elenco +
                           " FROM archivio." + t)
                              .c_str(),
                          nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK && db) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (db) sqlite3_exec(db, "DETACH DATABASE archivio", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

// A consistent copy of the live shared database, to put its tables back if the restore has to go back.
bool copia_comuni(const std::string& live, const std::string& copia) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(live.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* q = nullptr;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 10000);
        rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &q, nullptr);
    }
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(q, 1, copia.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(q) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    }
    sqlite3_finalize(q);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

// The company list set aside as the global file "tmpdataz" before the shared files are replaced.
void salva_elenco_aziende(RecordStore& store, const std::string& live) {
    auto voce = voce_di(AZIENDE);
    if (store.sostituisci(NomeArchivio::globale("tmpdataz"), AZIENDE.lunghezza_chiave, AZIENDE.tracciato,
                          voce.nomi_campi) != STATO_OK)
        return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(live.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 10000);
        sqlite3_exec(db, "INSERT INTO tmpdataz SELECT * FROM dataz", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

// The live VAT table's codes that a year this restore leaves in place uses, each kept as it stands in the
// staged shared database (`appoggio` holds it) before that replaces the live tables: in the staged row
// holding the same code, else in the code's own slot when the backup's is free, else in a free one. `anni`
// are the years the restore replaces (company code, year); their lines come back with the backup's table. The
// codes kept go to `tenuti` as the closing word names them; false, with the reason in `motivo`, when they
// cannot be counted or kept.
bool tieni_codici_in_uso(Contesto& ctx, const std::string& appoggio,
                         const std::set<std::pair<std::string, std::string>>& anni,
                         std::vector<std::string>& tenuti, std::string& motivo) {
    RecordStore copia(appoggio);
    const NomeArchivio civa = NomeArchivio::globale("civa");
    if (!copia.esiste(civa)) return true;  // the backup leaves the live table alone
    File<RecCodiceIva> h;
    motivo = "la tabella dei codici iva della copia di backup non si può leggere";
    if (h.apri(copia, civa) != STATO_OK) return false;
    vat::TabellaIva tabella{};
    for (int n = 0; n < vat::NUMERO_SLOT; ++n) {
        RecCodiceIva r;
        int s = h.leggi_uguale(vat::chiave_slot(n), r);
        if (s == STATO_NON_TROVATO) continue;
        if (s != STATO_OK) return false;
        tabella[n] = {r.codice_iva, Valuta::da_double(r.aliquota),
                      r.percentuale_indetraibile == vat::IVA_INDETRAIBILE_TOTALE, r.descrizione};
    }
    const auto in_uso =
        vat::codici_in_uso_cambiati(ctx, tabella, [&](const std::string& azienda, const std::string& anno) {
            return anni.count({azienda, anno}) > 0;
        });
    motivo =
        "non si può sapere quali codici iva usano le registrazioni delle aziende e degli anni non "
        "ripristinati";
    if (!in_uso) return false;
    std::array<bool, vat::NUMERO_SLOT> occupato{};
    for (int n = 0; n < vat::NUMERO_SLOT; ++n) occupato[n] = !vat::codice_piegato(tabella[n].codice).empty();
    std::vector<std::pair<int, const vat::CodiceCambiato*>> posti;
    for (const vat::CodiceCambiato& c : *in_uso) {
        int posto = c.riga;
        if (posto < 0) {
            posto =
                !occupato[c.slot]
                    ? c.slot
                    : static_cast<int>(std::find(occupato.begin(), occupato.end(), false) - occupato.begin());
            if (posto >= vat::NUMERO_SLOT) {
                motivo = "la tabella dei codici iva della copia di backup non ha posto per il codice " +
                         senza_spazi(c.prima) +
                         ", usato nelle registrazioni di aziende o anni non ripristinati";
                return false;
            }
            occupato[posto] = true;
        }
        posti.push_back({posto, &c});
    }
    motivo = "non è possibile scrivere nella cartella " + appoggio;
    int s = in_unita(h, [&] {
        int esito = STATO_OK;
        for (const auto& [posto, c] : posti)
            if (esito == STATO_OK) esito = h.scrivi(vat::chiave_slot(posto), c->salvato, SCRIVI);
        return esito;
    });
    if (s != STATO_OK) return false;
    for (const auto& [posto, c] : posti) {
        std::vector<std::string> dove;
        for (const vat::UsoAnno& u : c->usi) dove.push_back(senza_spazi(u.azienda) + " del " + u.anno);
        tenuti.push_back(senza_spazi(c->prima) + " (" + elenco(dove) + ")");
    }
    return true;
}

// The sizes an archive declares are its own word, up to 2^64 - 1 each: their sum stops at the largest number
// rather than wrap round to a small one that any disk would hold.
zip_uint64_t somma_dimensioni(zip_uint64_t a, zip_uint64_t b) {
    constexpr zip_uint64_t MASSIMO = std::numeric_limits<zip_uint64_t>::max();
    return a > MASSIMO - b ? MASSIMO : a + b;
}

struct Membro {
    zip_uint64_t indice;
    std::string nome;  // the data file's name
    zip_uint64_t dimensione;
};

bool file_regolare(zip_t* z, zip_uint64_t i, const std::string& nome) {
    if (!nome.empty() && nome.back() == '/') return false;
    zip_uint8_t sistema = 0;
    zip_uint32_t attributi = 0;
    if (zip_file_get_external_attributes(z, i, 0, &sistema, &attributi) != 0) return false;
    if (sistema == ZIP_OPSYS_UNIX) {
        mode_t modo = attributi >> 16;
        if ((modo & S_IFMT) != 0 && (modo & S_IFMT) != S_IFREG) return false;
    }
    return true;
}

enum class Estrazione { Fatta, NonLeggibile, NonScritta };

// Copies a member out, no more than the size it declares: a member whose data go on past it (or stop short)
// is damaged, and its extra bytes never reach the disk. Read to its end, so that its CRC is checked.
Estrazione estrai(zip_t* z, zip_uint64_t i, zip_uint64_t dimensione, const std::string& destinazione) {
    zip_file_t* f = zip_fopen_index(z, i, 0);
    if (!f) return Estrazione::NonLeggibile;
    std::ofstream out(destinazione, std::ios::binary | std::ios::trunc);
    std::vector<char> buf(1 << 16);
    Estrazione esito = out ? Estrazione::Fatta : Estrazione::NonScritta;
    zip_uint64_t resta = dimensione;
    while (esito == Estrazione::Fatta) {
        // One byte past the declared size is asked for: the end of the data there, or a member longer than it
        // says.
        const auto chiesti = static_cast<zip_uint64_t>(std::min<zip_uint64_t>(resta + 1, buf.size()));
        zip_int64_t n = zip_fread(f, buf.data(), chiesti);
        if (n < 0 || static_cast<zip_uint64_t>(n) > resta) esito = Estrazione::NonLeggibile;
        if (n <= 0 || esito != Estrazione::Fatta) break;
        resta -= static_cast<zip_uint64_t>(n);
        if (!out.write(buf.data(), n)) esito = Estrazione::NonScritta;
    }
    if (esito == Estrazione::Fatta && resta > 0) esito = Estrazione::NonLeggibile;
    zip_fclose(f);
    if (esito == Estrazione::Fatta && !out.flush()) esito = Estrazione::NonScritta;
    return esito;
}

// The run's entry goes into the log of the company and year at work when it has one: a restore leaves in the
// data folder what it restores and nothing else, so it starts no log of its own.
void registra_nel_log(Contesto& ctx) {
    std::error_code ec;
    if (fs::is_regular_file(percorso_log(ctx), ec)) registra_log(ctx);
}

constexpr const char* PREFISSO_APPOGGIO = "ripristino-";
constexpr const char* SEGNALE = "scambio.lst";  // the journal of the switch
constexpr const char* BLOCCO = "in-uso.lck";    // locked while a process works in the folder
constexpr const char* VECCHI = "vecchi/";       // the replaced files, set aside until the switch is over

// Locks the staging folder's lock file without waiting: -1 when another process holds it.
int blocca_appoggio(const std::string& cartella) {
    int fd = ::open((cartella + BLOCCO).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct flock fl{};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (::fcntl(fd, F_SETLK, &fl) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The staging folder of one run, locked for as long as the run lasts, so that a start of the program meanwhile
// does not take it for one left behind. Removed at the end unless the switch is left for the next start.
class Appoggio {
public:
    // A folder of its own, made under a name no other run (here or on another PC) has.
    explicit Appoggio(const std::string& prefisso) {
        std::string modello = prefisso + "XXXXXX";
        if (!::mkdtemp(modello.data())) return;
        cartella_ = modello + "/";
        std::error_code ec;
        // As open as the folder it lies in: the next start may be another user's.
        fs::permissions(modello, fs::status(fs::path(modello).parent_path(), ec).permissions(), ec);
        fs::create_directories(cartella_ + VECCHI, ec);
        fd_ = blocca_appoggio(cartella_);
    }
    ~Appoggio() {
        std::error_code ec;
        if (!conserva_ && !cartella_.empty()) fs::remove_all(cartella_, ec);
        if (fd_ >= 0) ::close(fd_);
    }
    const std::string& cartella() const { return cartella_; }
    bool pronto() const { return fd_ >= 0; }
    void conserva() { conserva_ = true; }

private:
    std::string cartella_;
    int fd_ = -1;
    bool conserva_ = false;
};

bool esiste(const std::string& percorso) {
    struct stat st;
    return ::lstat(percorso.c_str(), &st) == 0;
}

// Makes a file's (or a folder's) metadata durable: a rename is on disk once its folder is synced.
bool sincronizza(const std::string& percorso) {
    int fd = ::open(percorso.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool rinomina(const std::string& da, const std::string& a) {
    if (prova::prima_di_rinominare && !prova::prima_di_rinominare(da, a)) return false;
    return ::rename(da.c_str(), a.c_str()) == 0;
}

// The replacement of a restore's files, written down before the first file is replaced so that a run cut short
// can be completed, or undone, by the next start. Each file passes from its staged copy in place (old file
// beside the target, or no target) to the old file set aside (a file that did not exist is not set aside) to
// the staged copy in place of the target, the old file set aside; going back runs the same steps backwards.
struct Scambio {
    struct Voce {
        std::string nome;       // the data file's name
        bool esisteva = false;  // the target was there before the restore
    };
    std::string cartella;  // where the targets are, ending in "/"
    std::string appoggio;  // the staging folder, ending in "/"
    std::vector<Voce> file;
    std::vector<std::string> comuni;  // the shared tables the archived shared database brings, in one transaction
    bool indietro = false;            // the switch goes back: the shared tables were never replaced

    std::string bersaglio(const Voce& v) const { return cartella + v.nome; }
    std::string nuovo(const Voce& v) const { return appoggio + v.nome; }
    std::string vecchio(const Voce& v) const { return appoggio + VECCHI + v.nome; }
    std::string comuni_nuovo() const { return appoggio + "comuni.sqlite"; }
    std::string comuni_vecchio() const { return appoggio + VECCHI + "comuni.sqlite"; }

    std::string testo() const {
        std::string t = "ripristino\ncartella\t" + cartella + "\n";
        for (const auto& v : file)
            t += "file\t" + v.nome + "\t" + (v.esisteva ? "1" : "0") + "\t" + bersaglio(v) + "\t" + nuovo(v) + "\n";
        for (const auto& c : comuni) t += "comuni\t" + c + "\n";
        return t + "fine\n";
    }

    // Written whole (a copy renamed into place) and synced before anything is replaced.
    bool scrivi() const {
        const std::string segnale = appoggio + SEGNALE, provvisorio = segnale + ".tmp";
        {
            std::ofstream out(provvisorio, std::ios::binary | std::ios::trunc);
            out << testo();
            out.flush();
            if (!out) return false;
        }
        return sincronizza(provvisorio) && ::rename(provvisorio.c_str(), segnale.c_str()) == 0 && sincronizza(appoggio);
    }

    // From now on the switch goes back, whoever takes it up.
    bool segna_indietro() {
        indietro = true;
        std::ofstream out(appoggio + SEGNALE, std::ios::binary | std::ios::app);
        out << "indietro\n";
        out.flush();
        return static_cast<bool>(out) && sincronizza(appoggio + SEGNALE);
    }

    void togli() const {
        sincronizza(cartella);
        std::error_code ec;
        fs::remove(appoggio + SEGNALE, ec);
        sincronizza(appoggio);
    }

    // Read back from the staging folder of the data directory `D`; false for a journal that is not whole or
    // names anything but the data directory's own files and their staged copies.
    bool leggi(const std::string& D, const std::string& cartella_appoggio) {
        cartella = D;
        appoggio = cartella_appoggio;
        file.clear();
        comuni.clear();
        indietro = false;
        std::ifstream in(appoggio + SEGNALE, std::ios::binary);
        std::string riga;
        if (!std::getline(in, riga) || riga != "ripristino") return false;
        bool intero = false;
        while (std::getline(in, riga)) {
            std::vector<std::string> parti;
            std::size_t da = 0, tab;
            while ((tab = riga.find('\t', da)) != std::string::npos) {
                parti.push_back(riga.substr(da, tab - da));
                da = tab + 1;
            }
            parti.push_back(riga.substr(da));
            if (parti[0] == "cartella" && parti.size() == 2) {
                if (parti[1] != D) return false;
            } else if (parti[0] == "file" && parti.size() == 5) {
                Voce v{parti[1], parti[2] == "1"};
                if (!nome_di_archivio(v.nome) || v.nome == "comuni.sqlite" || parti[3] != bersaglio(v) ||
                    parti[4] != nuovo(v))
                    return false;
                file.push_back(v);
            } else if (parti[0] == "comuni" && parti.size() == 2) {
                const VoceCatalogo* voce = voce_catalogo(parti[1]);
                if (!voce || voce->ambito != Ambito::Globale) return false;
                comuni.push_back(parti[1]);
            } else if (parti[0] == "fine") {
                intero = true;
            } else if (parti[0] == "indietro" && intero) {
                indietro = true;
            } else {
                return false;
            }
        }
        return intero;
    }

    // Whether every file has its staged copy in place.
    bool tutti_scambiati() const {
        for (const auto& v : file)
            if (esiste(nuovo(v))) return false;
        return true;
    }

    // Every target takes its staged copy, then the shared tables theirs. False at the first step that fails;
    // what was done stays for `torna_indietro`.
    bool avanti() const {
        std::error_code ec;
        for (const auto& v : file) {
            if (!esiste(nuovo(v))) {
                if (esiste(bersaglio(v))) continue;  // already in place
                return false;
            }
            if (esiste(bersaglio(v)) && (esiste(vecchio(v)) || !rinomina(bersaglio(v), vecchio(v)))) return false;
            // A journal left beside the old database would be played back into the new one.
            fs::remove(bersaglio(v) + "-journal", ec);
            if (!rinomina(nuovo(v), bersaglio(v))) return false;
        }
        sincronizza(cartella);
        return comuni.empty() || sostituisci_comuni(cartella + "comuni.sqlite", comuni_nuovo(), comuni);
    }

    // Every file back as it was; with `con_comuni` the shared tables too, from the copy taken before.
    bool torna_indietro(bool con_comuni) const {
        std::error_code ec;
        bool ok = true;
        for (auto v = file.rbegin(); v != file.rend(); ++v) {
            if (!esiste(nuovo(*v)) && esiste(bersaglio(*v))) {
                fs::remove(bersaglio(*v) + "-journal", ec);
                if (!rinomina(bersaglio(*v), nuovo(*v))) {
                    ok = false;
                    continue;
                }
            }
            if (esiste(vecchio(*v)) && (esiste(bersaglio(*v)) || !rinomina(vecchio(*v), bersaglio(*v)))) ok = false;
        }
        sincronizza(cartella);
        if (ok && con_comuni && !comuni.empty())
            ok = sostituisci_comuni(cartella + "comuni.sqlite", comuni_vecchio(), comuni);
        return ok;
    }
};

}  // namespace

std::string testo_ripristino_fallito(const std::string& motivo) {
    return std::string(TESTO_RIPRISTINO_FALLITO) + ": " + motivo;
}

std::string testo_codici_tenuti(const std::vector<std::string>& codici) {
    std::string t =
        "Codici iva rimasti come erano, perché usati nelle registrazioni che il ripristino non ha "
        "sostituito: ";
    for (std::size_t i = 0; i < codici.size(); ++i) t += (i ? "; " : "") + codici[i];
    return t;
}

std::string testo_archivio_danneggiato(const std::string& file) {
    return testo_ripristino_fallito("l'archivio " + file + " della copia di backup è danneggiato");
}

namespace {

// One run of the restore, a step a function in the order `esegui` calls them. A step that stops the run has
// said why (`fallito`, or a refusal of its own) and returns false.
class Ripristino {
public:
    Ripristino(Contesto& ctx, const RichiestaRipristino& r, const EventiZip& eventi,
               const companies::VerificaPassword& verifica)
        : ctx_(ctx), r_(r), eventi_(eventi), verifica_(verifica), D_(ctx.cartella_dati) {}

    RisultatoRipristino esegui() {
        if (richiesta_completa() && prepara_appoggio() && apri_archivio() && elenca_membri() &&
            spazio_sufficiente() && prendi_aziende() && estrai_membri() && tieni_codici() &&
            aggiorna_copie() && scambia())
            concludi();
        return out_;
    }

private:
    // An archive, and the other folder when asked for: a beep and nothing else when one is missing.
    bool richiesta_completa() {
        std::error_code ec;
        if (r_.archivio.empty()) {
            ctx_.beep();
            out_.esito = EsitoRipristino::ArchivioMancante;
            return false;
        }
        if (r_.alternativa &&
            (r_.cartella_alternativa.empty() || !fs::is_directory(r_.cartella_alternativa, ec))) {
            ctx_.beep();
            out_.esito = EsitoRipristino::CartellaMancante;
            return false;
        }
        destinazione_ = r_.alternativa ? r_.cartella_alternativa : D_;
        if (destinazione_.back() != '/') destinazione_ += '/';
        return true;
    }

    bool fallito(const std::string& testo) {
        ctx_.beep();
        ctx_.messaggio(testo, MSG_ATTENZIONE, "");
        ctx_.testo_log = "Ripristino dati non effettuato " + r_.archivio;
        registra_nel_log(ctx_);
        out_.esito = EsitoRipristino::NonEffettuato;
        return false;
    }

    std::string non_scrivibile() const { return "non è possibile scrivere nella cartella " + destinazione_; }
    std::string illeggibile() const {
        return "il file " + r_.archivio + " non è una copia di backup leggibile";
    }
    zip_uint64_t libero() const {
        return eventi_.spazio_libero ? eventi_.spazio_libero(appoggio_->cartella())
                                     : spazio_libero_cartella(appoggio_->cartella());
    }
    bool poco_spazio() {
        return fallito(
            testo_ripristino_fallito("lo spazio libero su disco non basta per estrarre la copia di backup"));
    }

    // Staged beside its target, so the swap is a rename on one file system.
    bool prepara_appoggio() {
        std::error_code ec;
        fs::create_directories(D_ + "Temp", ec);
        appoggio_.emplace(r_.alternativa ? destinazione_ + "." + PREFISSO_APPOGGIO
                                         : D_ + "Temp/" + PREFISSO_APPOGGIO);
        return appoggio_->pronto() || fallito(testo_ripristino_fallito(non_scrivibile()));
    }

    // The archive open, the volumes of a split one joined on disk first; one of a newer format is refused
    // into the data directory.
    bool apri_archivio() {
        if (dimensione_unione(r_.archivio) > libero()) return poco_spazio();
        std::string leggere;
        if (unisci_volumi(r_.archivio, appoggio_->cartella() + "volumi.zip", leggere) != ZIP_OK)
            return fallito(testo_ripristino_fallito(illeggibile()));
        int errore = 0;
        z_.reset(zip_open(leggere.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &errore));
        if (!z_) return fallito(testo_ripristino_fallito(illeggibile()));
        int lunghezza = 0;
        const char* commento = zip_get_archive_comment(z_.get(), &lunghezza, ZIP_FL_ENC_RAW);
        formato_ =
            formato_da_commento(commento ? std::string(commento, static_cast<std::size_t>(lunghezza)) : "");
        if (!r_.alternativa && formato_ > FORMATO_ARCHIVI)
            return fallito(testo_ripristino_fallito("la copia di backup è stata fatta da " +
                                                    testo_versione_piu_recente(formato_)));
        return true;
    }

    // The data files of the one folder the backup was made from, whatever its path, each once: the data
    // directory may have moved (another PC, another user) since.
    bool elenca_membri() {
        std::optional<std::string> cartella_backup;
        std::set<std::string> visti;
        zip_int64_t quanti = zip_get_num_entries(z_.get(), 0);
        for (zip_int64_t i = 0; i < quanti; ++i) {
            const char* n = zip_get_name(z_.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
            std::string nome = n ? n : "";
            std::string cartella, base, azienda;
            zip_stat_t st;
            if (!membro_di_archivio(nome, cartella, base, &azienda) ||
                (cartella_backup && cartella != *cartella_backup) || visti.count(base) ||
                !file_regolare(z_.get(), static_cast<zip_uint64_t>(i), nome) ||
                zip_stat_index(z_.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
                !(st.valid & ZIP_STAT_SIZE)) {
                ++out_.rifiutati;
                continue;
            }
            cartella_backup = cartella;
            visti.insert(base);
            membri_.push_back({static_cast<zip_uint64_t>(i), base, st.size});
            totale_ = somma_dimensioni(totale_, st.size);
            if (azienda.empty()) {
                comuni_ = true;
            } else {
                aziende_.insert(azienda);
            }
        }
        return !membri_.empty() || fallito(testo_ripristino_fallito("la copia di backup " + r_.archivio +
                                                                    " non contiene archivi del programma"));
    }

    // The copy of the live shared tables, kept to go back, is written beside the members; while the live
    // tables then take the archive's, their journal keeps what they held and they grow by what the archive's
    // hold.
    bool spazio_sufficiente() {
        std::error_code ec;
        if (comuni_ && !r_.alternativa) {
            const auto vivo = fs::file_size(D_ + "comuni.sqlite", ec);
            if (!ec) totale_ = somma_dimensioni(totale_, somma_dimensioni(vivo, vivo));
            for (const auto& m : membri_)
                if (m.nome == "comuni.sqlite") totale_ = somma_dimensioni(totale_, m.dimensione);
        }
        return totale_ <= libero() || poco_spazio();
    }

    // Another company's password, then exclusive use of every company whose files are replaced.
    bool prendi_aziende() {
        if (r_.alternativa) return true;
        auto rifiutato = [&](const std::string& testo) {
            ctx_.beep();
            ctx_.messaggio(testo, MSG_ATTENZIONE, "Errore");
            out_.esito = EsitoRipristino::Rifiutato;
            return false;
        };
        for (const auto& codice : aziende_) {
            RecAzienda az;
            if (codice != ctx_.codice_azienda && ctx_.hnd_dataz.aperto() &&
                ctx_.hnd_dataz.leggi_uguale(codice, az) == STATO_OK && !az.password.empty() &&
                !(verifica_ && verifica_(az.password)))
                return rifiutato(companies::MESSAGGIO_PASSWORD_ERRATA);
        }
        for (const auto& codice : aziende_) {
            usi_.push_back(std::make_unique<companies::UsoEsclusivo>(*ctx_.store, codice));
            if (!usi_.back()->preso()) return rifiutato(MESSAGGIO_ARCHIVI_IN_USO);
        }
        return true;
    }

    // Everything out and checked before anything is replaced.
    bool estrai_membri() {
        zip_uint64_t fatti = 0;
        for (const auto& m : membri_) {
            switch (estrai(z_.get(), m.indice, m.dimensione, appoggio_->cartella() + m.nome)) {
                case Estrazione::Fatta: break;
                case Estrazione::NonLeggibile: return fallito(testo_archivio_danneggiato(m.nome));
                case Estrazione::NonScritta: return fallito(testo_ripristino_fallito(non_scrivibile()));
            }
            if (m.nome.size() > 7 && m.nome.compare(m.nome.size() - 7, 7, ".sqlite") == 0 &&
                !database_sano(appoggio_->cartella() + m.nome))
                return fallito(testo_archivio_danneggiato(m.nome));
            fatti += m.dimensione;
            if (eventi_.avanzamento && totale_ > 0)
                eventi_.avanzamento(static_cast<int>(fatti * 100 / totale_));
        }
        z_.reset();
        return true;
    }

    // A VAT code that the lines of a year left in place use stays as it stands.
    bool tieni_codici() {
        if (r_.alternativa || !comuni_) return true;
        std::set<std::pair<std::string, std::string>> anni;
        for (const auto& m : membri_) {
            std::string azienda;
            if (m.nome.size() == 13 && nome_di_archivio(m.nome, &azienda) && !azienda.empty())
                anni.insert({azienda, m.nome.substr(0, 4)});
        }
        std::string motivo;
        return tieni_codici_in_uso(ctx_, appoggio_->cartella(), anni, tenuti_, motivo) ||
               fallito(testo_ripristino_fallito(motivo));
    }

    // A backup of an earlier format is brought to this one in its staged copies, with the VAT table the
    // restored years will meet (the archive's, else the live one): a failure replaces nothing, and what the
    // switch puts in place is upgraded and marked whole, whatever the folder's mark says.
    bool aggiorna_copie() {
        if (r_.alternativa || formato_ >= FORMATO_ARCHIVI) return true;
        const std::string& cartella = appoggio_->cartella();
        std::error_code ec;
        if (!comuni_ && fs::is_regular_file(D_ + "comuni.sqlite", ec) &&
            !copia_comuni(D_ + "comuni.sqlite", cartella + "comuni.sqlite"))
            return fallito(testo_ripristino_fallito(non_scrivibile()));
        {
            RecordStore copie(cartella);
            aggiornamento_ = vat::aggiorna_archivi(copie, formato_);
        }
        if (aggiornamento_.stato == STATO_OK) return true;
        return fallito(
            testo_ripristino_fallito("gli archivi della copia di backup non si possono portare al formato di "
                                     "questa versione del programma "
                                     "(file " +
                                     fs::path(aggiornamento_.percorso).filename().string() + ", errore " +
                                     std::to_string(aggiornamento_.stato) + "): sono rimasti come erano"));
    }

    // The switch: everything is ready; the journal of the switch goes to disk before the first file is
    // replaced. The kept-open files, the parameters and the company's record are read again whatever the
    // outcome.
    bool scambia() {
        chiudi_file_tenuti(ctx_);
        Scambio scambio;
        scambio.cartella = destinazione_;
        scambio.appoggio = appoggio_->cartella();
        bool ok = true;
        for (const auto& m : membri_) {
            if (!r_.alternativa && m.nome == "comuni.sqlite") continue;
            // A hot journal beside a database about to be set aside is played back while nobody else uses it,
            // so that the old file is whole if the restore goes back.
            if (!r_.alternativa && esiste(D_ + m.nome + "-journal"))
                chiudi_giornale_sospeso(*ctx_.store, m.nome);
            scambio.file.push_back({m.nome, esiste(destinazione_ + m.nome)});
        }
        if (!r_.alternativa && comuni_) {
            salva_elenco_aziende(*ctx_.store, D_ + "comuni.sqlite");
            ok = tabelle_comuni(scambio.comuni_nuovo(), r_.con_dataz, scambio.comuni);
            // A file the live database lacks is made first, with the program's own layout.
            for (std::size_t i = 0; ok && i < scambio.comuni.size(); ++i) {
                int s = crea_archivio(*ctx_.store, NomeArchivio::globale(scambio.comuni[i]));
                ok = s == STATO_OK || s == STATO_CHIAVE_ESISTENTE;
            }
            ok = ok && copia_comuni(D_ + "comuni.sqlite", scambio.comuni_vecchio());
        }
        ok = ok && scambio.scrivi();
        const std::string sostituzione =
            "non è possibile sostituire gli archivi della cartella " + destinazione_;
        std::string motivo = sostituzione + ": sono rimasti come erano";
        if (ok) {
            ok = scambio.avanti();
            if (ok) {
                scambio.togli();
            } else if (!scambio.segna_indietro() || !scambio.torna_indietro(false)) {
                appoggio_->conserva();  // the next start puts back what could not be put back now
                motivo = sostituzione + ": il prossimo avvio del programma li rimetterà in ordine";
            } else {
                scambio.togli();
            }
        }
        if (ok) out_.ripristinati = static_cast<int>(scambio.file.size()) + (scambio.comuni.empty() ? 0 : 1);
        usi_.clear();
        riapri_file_tenuti(ctx_);
        companies::leggi_parametri(ctx_);
        if (ctx_.hnd_dataz.aperto() && !ctx_.codice_azienda.empty())
            ctx_.hnd_dataz.leggi_uguale(ctx_.codice_azienda, ctx_.rec_dataz_lettura);
        return ok || fallito(testo_ripristino_fallito(motivo));
    }

    // The closing word: what was left out, the codes kept, what the upgrade named; and the log.
    void concludi() {
        out_.esito = EsitoRipristino::Effettuato;
        ctx_.beep();
        std::string testo = TESTO_RIPRISTINO_EFFETTUATO;
        if (out_.rifiutati > 0)
            testo += ". File dell'archivio non ripristinati perché estranei agli archivi: " +
                     std::to_string(out_.rifiutati);
        if (!tenuti_.empty()) testo += ". " + testo_codici_tenuti(tenuti_);
        if (const std::string detto = vat::testo_aggiornamento(aggiornamento_); !detto.empty())
            testo += ". " + detto;
        ctx_.messaggio(testo, MSG_INFORMAZIONE, "");
        ctx_.testo_log = std::string("Effettuato ripristino dati ") +
                         (r_.con_dataz ? "(con dataz) " : "(senza dataz) ") + r_.archivio;
        registra_nel_log(ctx_);
    }

    Contesto& ctx_;
    const RichiestaRipristino& r_;
    const EventiZip& eventi_;
    const companies::VerificaPassword& verifica_;
    const std::string D_;
    RisultatoRipristino out_;
    std::string destinazione_;
    std::optional<Appoggio> appoggio_;
    std::unique_ptr<zip_t, decltype(&zip_discard)> z_{nullptr, &zip_discard};
    int formato_ = 0;
    std::vector<Membro> membri_;
    std::set<std::string> aziende_;
    bool comuni_ = false;  // the archive brings the shared database
    zip_uint64_t totale_ = 0;
    std::vector<std::unique_ptr<companies::UsoEsclusivo>> usi_;
    std::vector<std::string> tenuti_;
    vat::AggiornamentoArchivi aggiornamento_;
};

}  // namespace

RisultatoRipristino esegui_ripristino(Contesto& ctx, const RichiestaRipristino& r, const EventiZip& eventi,
                                      const companies::VerificaPassword& verifica) {
    return Ripristino(ctx, r, eventi, verifica).esegui();
}

void concludi_ripristini_interrotti(Contesto& ctx) {
    const std::string& D = ctx.cartella_dati;
    std::error_code ec;
    std::vector<std::string> cartelle;
    for (const auto& e : fs::directory_iterator(D + "Temp", ec)) {
        std::string n = e.path().filename().string();
        if (n.rfind(PREFISSO_APPOGGIO, 0) == 0 && e.is_directory(ec)) cartelle.push_back(e.path().string() + "/");
    }
    std::sort(cartelle.begin(), cartelle.end());
    bool riaprire = false, chiusi = false;
    for (const auto& cartella : cartelle) {
        int fd = blocca_appoggio(cartella);
        if (fd < 0) continue;  // a restore at work, here or on another PC
        std::unique_ptr<int, void (*)(int*)> blocco(&fd, [](int* f) { ::close(*f); });
        if (!esiste(cartella + SEGNALE)) {
            // A restore cut short before its switch: it replaced nothing.
            fs::remove_all(cartella, ec);
            continue;
        }
        Scambio scambio;
        if (!scambio.leggi(D, cartella)) continue;  // not a journal of ours: left alone
        std::set<std::string> aziende;
        for (const auto& v : scambio.file) {
            std::string a;
            if (nome_di_archivio(v.nome, &a) && !a.empty()) aziende.insert(a);
        }
        std::vector<std::unique_ptr<companies::UsoEsclusivo>> usi;
        bool liberi = true;
        for (const auto& a : aziende) {
            usi.push_back(std::make_unique<companies::UsoEsclusivo>(*ctx.store, a));
            liberi = liberi && usi.back()->preso();
        }
        if (!liberi) continue;  // another instance has one of the companies open: left for a later start
        if (!chiusi) {
            riaprire = ctx.hnd_dataz.aperto() || ctx.hnd_civa.aperto();
            chiudi_file_tenuti(ctx);
            chiusi = true;
        }
        bool completato = false, annullato = false;
        if (!scambio.indietro) {
            // The shared tables go last: they may have been replaced only once every file had been.
            const bool comuni_forse = scambio.tutti_scambiati();
            completato = scambio.avanti();
            if (!completato) annullato = scambio.segna_indietro() && scambio.torna_indietro(comuni_forse);
        } else {
            annullato = scambio.torna_indietro(false);
        }
        if (completato || annullato) {
            scambio.togli();
            fs::remove_all(cartella, ec);
        }
        if (completato) {
            ctx.messaggio(TESTO_RIPRISTINO_COMPLETATO, MSG_INFORMAZIONE, "");
        } else if (annullato) {
            ctx.messaggio(TESTO_RIPRISTINO_ANNULLATO, MSG_ATTENZIONE, "");
        } else {
            ctx.messaggio(TESTO_RIPRISTINO_SOSPESO, MSG_CRITICO, "Errore");
        }
    }
    if (riaprire) riapri_file_tenuti(ctx);
}

}  // namespace maintenance
