#include "maintenance/ripristino.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "companies/parametri.h"
#include "core/errori.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "maintenance/backup.h"

namespace maintenance {

namespace fs = std::filesystem;
using namespace core;

namespace {

std::string identificatore(const std::string& n) {
    std::string id = "\"";
    for (char c : n) id += c == '"' ? std::string("\"\"") : std::string(1, c);
    return id + "\"";
}

// A staged database must open, pass SQLite's check and carry our catalogue.
bool database_sano(const std::string& percorso) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(percorso.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_stmt* q = nullptr;
        ok = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &q, nullptr) == SQLITE_OK &&
             sqlite3_step(q) == SQLITE_ROW &&
             std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))) == "ok";
        sqlite3_finalize(q);
        ok = ok && sqlite3_prepare_v2(db, "SELECT count(*) FROM _archivi", -1, &q, nullptr) == SQLITE_OK &&
             sqlite3_step(q) == SQLITE_ROW;
        sqlite3_finalize(q);
    }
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

// The archived shared files replace the live ones in one transaction; the company list only when asked.
// The tables to take come from the catalogue, never from the archive.
bool sostituisci_comuni(RecordStore& store, const std::string& live, const std::string& archiviato, bool con_dataz) {
    std::vector<std::string> tabelle;
    {
        sqlite3* a = nullptr;
        bool ok = sqlite3_open_v2(archiviato.c_str(), &a, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
        sqlite3_stmt* q = nullptr;
        if (ok && sqlite3_prepare_v2(a, "SELECT nome FROM _archivi", -1, &q, nullptr) == SQLITE_OK) {
            while (sqlite3_step(q) == SQLITE_ROW) {
                std::string n = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
                const VoceCatalogo* v = voce_catalogo(n);
                if (!v || v->ambito != Ambito::Globale || (n == "dataz" && !con_dataz)) continue;
                tabelle.push_back(n);
            }
        }
        sqlite3_finalize(q);
        sqlite3_close(a);
        if (!ok) return false;
    }
    // A file the live database lacks is made first, with the program's own layout.
    for (const auto& t : tabelle) {
        int s = crea_archivio(store, NomeArchivio::globale(t));
        if (s != STATO_OK && s != STATO_CHIAVE_ESISTENTE) return false;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(live.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 10000);
        sqlite3_stmt* at = nullptr;
        rc = sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS archivio", -1, &at, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(at, 1, archiviato.c_str(), -1, SQLITE_TRANSIENT);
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
    } else if (db) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (db) sqlite3_exec(db, "DETACH DATABASE archivio", nullptr, nullptr, nullptr);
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

// Copies a member out, reading it to its end so that its CRC is checked.
bool estrai(zip_t* z, zip_uint64_t i, const std::string& destinazione) {
    zip_file_t* f = zip_fopen_index(z, i, 0);
    if (!f) return false;
    std::ofstream out(destinazione, std::ios::binary | std::ios::trunc);
    std::vector<char> buf(1 << 16);
    bool ok = static_cast<bool>(out);
    while (ok) {
        zip_int64_t n = zip_fread(f, buf.data(), buf.size());
        if (n < 0) ok = false;
        if (n <= 0) break;
        ok = static_cast<bool>(out.write(buf.data(), n));
    }
    zip_fclose(f);
    out.flush();
    return ok && static_cast<bool>(out);
}

class Appoggio {
public:
    explicit Appoggio(std::string cartella) : cartella_(std::move(cartella)) {
        std::error_code ec;
        fs::remove_all(cartella_, ec);
        fs::create_directories(cartella_, ec);
    }
    ~Appoggio() {
        std::error_code ec;
        fs::remove_all(cartella_, ec);
    }
    const std::string& cartella() const { return cartella_; }

private:
    std::string cartella_;
};

}  // namespace

RisultatoRipristino esegui_ripristino(Contesto& ctx, const RichiestaRipristino& r, const EventiZip& eventi,
                                      const companies::VerificaPassword& verifica) {
    RisultatoRipristino out;
    std::error_code ec;
    if (r.archivio.empty()) {
        ctx.beep();
        out.esito = EsitoRipristino::ArchivioMancante;
        return out;
    }
    if (r.alternativa && (r.cartella_alternativa.empty() || !fs::is_directory(r.cartella_alternativa, ec))) {
        ctx.beep();
        out.esito = EsitoRipristino::CartellaMancante;
        return out;
    }
    const std::string& D = ctx.cartella_dati;
    std::string destinazione = r.alternativa ? r.cartella_alternativa : D;
    if (destinazione.back() != '/') destinazione += '/';

    auto fallito = [&](RisultatoRipristino& esito) -> RisultatoRipristino& {
        ctx.beep();
        ctx.messaggio(TESTO_RIPRISTINO_FALLITO, MSG_ATTENZIONE, "");
        ctx.testo_log = "Ripristino dati non effettuato " + r.archivio;
        registra_log(ctx);
        esito.esito = EsitoRipristino::NonEffettuato;
        return esito;
    };

    // Staged beside its target, so the swap is a rename on one file system.
    fs::create_directories(D + "Temp", ec);
    static int progressivo = 0;
    std::string suffisso = std::to_string(::getpid()) + "-" + std::to_string(++progressivo);
    Appoggio appoggio(r.alternativa ? destinazione + ".ripristino-" + suffisso + "/"
                                    : D + "Temp/ripristino-" + suffisso + "/");
    std::string leggere;
    if (unisci_volumi(r.archivio, appoggio.cartella() + "volumi.zip", leggere) != ZIP_OK) return fallito(out);
    int errore = 0;
    std::unique_ptr<zip_t, decltype(&zip_discard)> z(zip_open(leggere.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &errore),
                                                     &zip_discard);
    if (!z) return fallito(out);

    // Only the data directory's own files, each once.
    const std::string prefisso = nome_membro(D, "");
    std::vector<Membro> membri;
    std::set<std::string> visti;
    std::set<std::string> aziende;
    bool comuni = false;
    zip_uint64_t totale = 0;
    zip_int64_t quanti = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < quanti; ++i) {
        const char* n = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        std::string nome = n ? n : "";
        std::string base = nome.size() > prefisso.size() && nome.compare(0, prefisso.size(), prefisso) == 0
                               ? nome.substr(prefisso.size())
                               : std::string{};
        std::string azienda;
        zip_stat_t st;
        if (base.empty() || !nome_di_archivio(base, &azienda) || visti.count(base) ||
            !file_regolare(z.get(), static_cast<zip_uint64_t>(i), nome) ||
            zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
            ++out.rifiutati;
            continue;
        }
        visti.insert(base);
        membri.push_back({static_cast<zip_uint64_t>(i), base, st.size});
        totale += st.size;
        if (azienda.empty()) {
            comuni = true;
        } else {
            aziende.insert(azienda);
        }
    }
    if (membri.empty()) return fallito(out);
    uint64_t libero = eventi.spazio_libero ? eventi.spazio_libero(appoggio.cartella())
                                           : spazio_libero_cartella(appoggio.cartella());
    if (totale > libero) return fallito(out);

    // Another company's password, then exclusive use of every company whose files are replaced.
    std::vector<std::unique_ptr<companies::UsoEsclusivo>> usi;
    if (!r.alternativa) {
        for (const auto& codice : aziende) {
            RecAzienda az;
            if (codice != ctx.codice_azienda && ctx.hnd_dataz.aperto() &&
                ctx.hnd_dataz.leggi_uguale(codice, az) == STATO_OK && !az.password.empty() &&
                !(verifica && verifica(az.password))) {
                ctx.beep();
                ctx.messaggio(companies::MESSAGGIO_PASSWORD_ERRATA, MSG_ATTENZIONE, "Errore");
                out.esito = EsitoRipristino::Rifiutato;
                return out;
            }
        }
        for (const auto& codice : aziende) {
            usi.push_back(std::make_unique<companies::UsoEsclusivo>(*ctx.store, codice));
            if (!usi.back()->preso()) {
                ctx.beep();
                ctx.messaggio(companies::MESSAGGIO_ARCHIVI_IN_USO, MSG_ATTENZIONE, "Errore");
                out.esito = EsitoRipristino::Rifiutato;
                return out;
            }
        }
    }

    // Everything out and checked before anything is replaced.
    zip_uint64_t fatti = 0;
    for (const auto& m : membri) {
        if (!estrai(z.get(), m.indice, appoggio.cartella() + m.nome)) return fallito(out);
        if (m.nome.size() > 7 && m.nome.compare(m.nome.size() - 7, 7, ".sqlite") == 0 &&
            !database_sano(appoggio.cartella() + m.nome))
            return fallito(out);
        fatti += m.dimensione;
        if (eventi.avanzamento && totale > 0) eventi.avanzamento(static_cast<int>(fatti * 100 / totale));
    }
    z.reset();

    chiudi_file_tenuti(ctx);
    bool ok = true;
    if (!r.alternativa && comuni) {
        salva_elenco_aziende(*ctx.store, D + "comuni.sqlite");
        ok = sostituisci_comuni(*ctx.store, D + "comuni.sqlite", appoggio.cartella() + "comuni.sqlite", r.con_dataz);
        if (ok) ++out.ripristinati;
    }
    for (const auto& m : membri) {
        if (!ok) break;
        if (!r.alternativa && m.nome == "comuni.sqlite") continue;
        // A journal left beside the old database would be played back into the new one.
        fs::remove(destinazione + m.nome + "-journal", ec);
        fs::rename(appoggio.cartella() + m.nome, destinazione + m.nome, ec);
        if (ec) {
            ok = false;
            break;
        }
        ++out.ripristinati;
    }
    usi.clear();
    riapri_file_tenuti(ctx);
    companies::leggi_parametri(ctx);
    if (ctx.hnd_dataz.aperto() && !ctx.codice_azienda.empty())
        ctx.hnd_dataz.leggi_uguale(ctx.codice_azienda, ctx.rec_dataz_lettura);
    if (!ok) return fallito(out);

    out.esito = EsitoRipristino::Effettuato;
    ctx.beep();
    std::string testo = TESTO_RIPRISTINO_EFFETTUATO;
    if (out.rifiutati > 0)
        testo += ". File dell'archivio non ripristinati perché estranei agli archivi: " + std::to_string(out.rifiutati);
    ctx.messaggio(testo, MSG_INFORMAZIONE, "");
    ctx.testo_log = std::string("Effettuato ripristino dati ") + (r.con_dataz ? "(con dataz) " : "(senza dataz) ") +
                    r.archivio;
    registra_log(ctx);
    return out;
}

}  // namespace maintenance
