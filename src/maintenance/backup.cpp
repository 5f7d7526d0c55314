/*
 * Packs one company's data files for a year into a zip by way of a private staging folder. The
 * request is checked first, while the kept-open files are still open; then those are closed, the
 * data files are copied into staging, and the copies are zipped whole or split into volumes. The
 * kept-open files are reopened whatever the zip's outcome, and the log entry and date marker
 * follow only a successful run that is not for a CD. A CD run leaves its zip in the data
 * directory's Temp folder, to be marked later through registra_backup.
 */
#include "maintenance/backup.h"

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "companies/duplicazione.h"
#include "core/errori.h"
#include "core/primo_avvio.h"
#include "core/sostituire.h"
#include "core/store/file_dati.h"

namespace maintenance {

namespace fs = std::filesystem;
using namespace core;

namespace {

// The shared database as a company's backup carries it: the seven shared files and nothing else.
int riduci_comuni(const std::string& percorso) {
    // The path is that of the staging snapshot, so the drops never reach the live shared database.
    // Once rc holds an error the later steps are skipped, and the caller turns it into a failed
    // backup.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(percorso.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // Names are collected before the first drop, because SQLite refuses DROP TABLE while a SELECT
    // on the same connection is still being stepped.
    std::vector<std::string> via;
    if (rc == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT nome FROM _archivi", -1, &q, nullptr);
        while (rc == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW) {
            std::string n = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            bool tenuto = false;
            for (const auto& c : file_comuni_archiviati()) tenuto = tenuto || c == n;
            if (!tenuto) via.push_back(n);
        }
        sqlite3_finalize(q);
    }
    // One transaction covers the drops and the catalogue deletions; after an error COMMIT is not
    // reached, and closing the connection rolls everything back.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const auto& n : via) {
        if (rc != SQLITE_OK) break;
        // The names come from the database's own catalogue; quoted as identifiers.
        std::string id = "\"";
        // A quote inside a name is doubled, so a"b becomes "a""b" and stays one identifier.
        for (char c : n) id += c == '"' ? std::string("\"\"") : std::string(1, c);
        id += "\"";
        rc = sqlite3_exec(db, ("DROP TABLE IF EXISTS " + id).c_str(), nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_stmt* d = nullptr;
            // The catalogue row goes with its table, so the reduced copy lists no file it lacks.
            rc = sqlite3_prepare_v2(db, "DELETE FROM _archivi WHERE nome = ?1", -1, &d, nullptr);
            if (rc == SQLITE_OK) {
                sqlite3_bind_text(d, 1, n.c_str(), -1, SQLITE_TRANSIENT);
                rc = sqlite3_step(d) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
            }
            sqlite3_finalize(d);
        }
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // SQLite refuses VACUUM inside a transaction, so it follows COMMIT. Dropped tables only leave
    // free pages behind; the rebuild removes them, which shrinks the archived copy.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc;
}

// A folder of its own under the data directory's Temp, removed when the run ends.
struct Appoggio {
    std::string cartella;
    explicit Appoggio(const std::string& dentro, const std::string& prefisso) {
        static int n = 0;
        // Process id and counter keep runs apart: the first folder of process 4711 is
        // "backup-4711-1/".
        cartella = dentro + prefisso + std::to_string(::getpid()) + "-" + std::to_string(++n) + "/";
        std::error_code ec;
        // Process ids are reused, so a folder left by a run that died could bear this name; its
        // files are cleared first.
        fs::remove_all(cartella, ec);
        fs::create_directories(cartella, ec);
    }
    ~Appoggio() {
        std::error_code ec;
        fs::remove_all(cartella, ec);
    }
};

}  // namespace

std::string nome_backup_predefinito(const std::string& azienda, const std::string& anno) {
    return "Backup archivi " + azienda + " " + anno;
}
std::string nome_backup_senza_tutti(const std::string& azienda, const std::string& anno) {
    return "Backup " + azienda + " " + anno;
}

void chiudi_file_tenuti(Contesto& ctx) {
    chiudi_file(ctx, ctx.hnd_dataz, 85);
    chiudi_file(ctx, ctx.hnd_civa, 86);
    chiudi_file(ctx, ctx.hnd_ct, 87);
    chiudi_file(ctx, ctx.hnd_pc, 88);
    chiudi_file(ctx, ctx.hnd_pr, 89);
}

// Opens only what is closed, so a repeated call does nothing more. The first two files do not
// depend on a company; the other three are left closed while none is chosen.
void riapri_file_tenuti(Contesto& ctx) {
    if (!ctx.hnd_civa.aperto()) apri_file(ctx, ctx.hnd_civa, CODICI_IVA, 112);
    if (!ctx.hnd_dataz.aperto()) apri_file(ctx, ctx.hnd_dataz, AZIENDE, 113);
    if (!ctx.azienda_scelta()) return;
    if (!ctx.hnd_ct.aperto()) apri_file(ctx, ctx.hnd_ct, CT, 1304);
    if (!ctx.hnd_pc.aperto()) apri_file(ctx, ctx.hnd_pc, PIANO_CONTI, 1305);
    if (!ctx.hnd_pr.aperto()) apri_file(ctx, ctx.hnd_pr, PROGRESSIVI, 1302);
}

void registra_backup(Contesto& ctx, const RichiestaBackup& r, const std::string& codice) {
    ctx.testo_log = "Effettuato backup " + r.azienda;
    registra_log(ctx);
    // The marker takes the request's year but the code found for the company, since r.azienda
    // holds the listed name. If the current company is the one backed up, the second call rewrites
    // the same file.
    scrivi_ultimo_backup(ctx, r.anno, codice);
    if (r.tutti) scrivi_ultimo_backup(ctx, ctx.anno_lavoro, ctx.codice_azienda);
}

void scrivi_ultimo_backup(const Contesto& ctx, const std::string& anno, const std::string& azienda) {
    // Either part missing would give a marker name that belongs to no company and year, so nothing
    // is written.
    if (anno.empty() || azienda.empty()) return;
    std::ofstream f(ctx.cartella_dati + anno + azienda + "BK.DAT", std::ios::binary | std::ios::trunc);
    f << ctx.data_oggi << "\r\n";
}

RisultatoBackup esegui_backup(Contesto& ctx, const RichiestaBackup& r, const EventiZip& eventi,
                              const companies::VerificaPassword& verifica) {
    // Callers must judge by esito: errore starts as ZIP_OK and keeps that value in the early
    // refusals, except for a missing target folder.
    RisultatoBackup out;
    if (r.azienda.empty() || r.anno.empty()) {
        ctx.beep();
        out.esito = EsitoBackup::Incompleto;
        return out;
    }
    if (r.nome.empty()) {
        ctx.beep();
        out.esito = EsitoBackup::NomeMancante;
        return out;
    }
    // The backslash is refused too: here it would be part of a file name, never a folder.
    if (r.nome.find_first_of(".\"*?<>/|\\") != std::string::npos) {
        ctx.beep();
        ctx.messaggio(TESTO_CARATTERI_VIETATI, MSG_ATTENZIONE, "Errore");
        out.esito = EsitoBackup::NomeNonValido;
        return out;
    }
    // No writer, or no disc in it: said before anything is closed or written.
    if (r.cd && !(r.masterizzatore && r.masterizzatore->scelto())) {
        ctx.messaggio(TESTO_NESSUN_MASTERIZZATORE, MSG_INFORMAZIONE, "");
        out.esito = EsitoBackup::Rifiutato;
        return out;
    }
    // The check above has already returned when the writer is null, so it can be dereferenced
    // here.
    if (r.cd && !r.masterizzatore->disco_registrabile()) {
        ctx.messaggio(TESTO_INSERIRE_CD, MSG_INFORMAZIONE, "");
        out.esito = EsitoBackup::Rifiutato;
        return out;
    }
    std::string codice;
    RecAzienda azienda;
    if (companies::codice_da_nome(ctx.hnd_dataz, r.azienda, codice, &azienda) != STATO_OK) {
        ctx.beep();
        out.esito = EsitoBackup::Incompleto;
        return out;
    }
    // The current company needs no password again. For another one with a password, an empty
    // callback counts as a wrong answer.
    if (codice != ctx.codice_azienda && !azienda.password.empty() && !(verifica && verifica(azienda.password))) {
        ctx.beep();
        ctx.messaggio(companies::MESSAGGIO_PASSWORD_ERRATA, MSG_ATTENZIONE, "Errore");
        out.esito = EsitoBackup::Rifiutato;
        return out;
    }
    const std::string& D = ctx.cartella_dati;
    std::string cartella = r.cd ? D + "Temp/" : r.cartella;
    std::error_code ec;
    if (r.cd) fs::create_directories(cartella, ec);
    if (cartella.empty() || !fs::is_directory(cartella, ec)) {
        ctx.beep();
        ctx.messaggio(r.cd ? TESTO_COMPRESSIONE_FALLITA : TESTO_BACKUP_FALLITO, MSG_ATTENZIONE, "");
        out.esito = EsitoBackup::Rifiutato;
        out.errore = ZIP_ERRORE_APERTURA;
        return out;
    }
    // The empty path was refused above, which back() relies on.
    if (cartella.back() != '/') cartella += '/';
    std::string base = cartella + r.nome;
    out.archivio = base + ".zip";
    // An archive of that name is replaced only when the user says so; the CD's staging copy is the program's own.
    if (!r.cd && fs::exists(out.archivio, ec) &&
        ctx.messaggio(domanda_sostituire(out.archivio), MSG_DOMANDA_NO, "") != RISPOSTA_SI) {
        out.esito = EsitoBackup::Rifiutato;
        return out;
    }
    bool multivolume = r.multivolume && !r.cd;

    // From here on there is no early return: failures are kept in errore so that
    // riapri_file_tenuti is reached.
    chiudi_file_tenuti(ctx);
    int errore = ZIP_OK;
    {
        fs::create_directories(D + "Temp", ec);
        // Its destructor runs at the end of this block, so snapshots and the unsplit zip are gone
        // before the outcome is reported.
        Appoggio appoggio(D + "Temp/", "backup-");
        std::vector<std::pair<std::string, std::string>> voci;
        for (const auto& f : file_da_archiviare(D, codice, r.anno, r.comuni, r.tutti)) {
            std::string copia = appoggio.cartella + f;
            // Databases go as snapshots: one committed state, while other instances keep working.
            if (f.size() > 7 && f.compare(f.size() - 7, 7, ".sqlite") == 0) {
                // The shared database is reduced only for a one-company backup; with r.tutti it
                // goes in whole.
                if (companies::copia_istantanea(D + f, copia) != SQLITE_OK ||
                    (f == "comuni.sqlite" && !r.tutti && riduci_comuni(copia) != SQLITE_OK)) {
                    errore = ZIP_ERRORE_LETTURA;
                    break;
                }
            } else if (!fs::copy_file(D + f, copia, fs::copy_options::overwrite_existing, ec)) {
                errore = ZIP_ERRORE_LETTURA;
                break;
            }
            // The member is named after the original in the data directory, not after the staging
            // copy that is read.
            voci.emplace_back(copia, nome_membro(D, f));
        }
        if (errore == ZIP_OK && voci.empty()) errore = ZIP_ERRORE_LETTURA;
        if (errore == ZIP_OK) {
            if (multivolume) {
                // Volumes are cut from a finished zip, so staging needs room for the snapshots and
                // the whole archive together.
                std::string intero = appoggio.cartella + "intero.zip";
                // Only progress is passed on: disk prompts and free-space checks belong to the
                // splitting that follows.
                errore = scrivi_zip(voci, intero, {eventi.avanzamento, {}, {}}, commento_formato(FORMATO_ARCHIVI));
                if (errore == ZIP_OK) errore = scrivi_volumi(intero, base, eventi);
            } else {
                errore = scrivi_zip(voci, out.archivio, eventi, commento_formato(FORMATO_ARCHIVI));
            }
        }
    }
    out.errore = errore;
    if (errore == ZIP_OK) {
        out.esito = EsitoBackup::Effettuato;
        // Success stays silent for a CD, because the disc is still to be written.
        if (!r.cd) {
            ctx.beep();
            ctx.messaggio(TESTO_BACKUP_EFFETTUATO, MSG_INFORMAZIONE, "");
        }
    } else {
        out.esito = EsitoBackup::Fallito;
        ctx.beep();
        ctx.messaggio(r.cd ? TESTO_COMPRESSIONE_FALLITA : TESTO_BACKUP_FALLITO, MSG_ATTENZIONE, "");
    }
    riapri_file_tenuti(ctx);
    // A CD backup logs and marks its date once the disc is written.
    out.codice = codice;
    if (errore == ZIP_OK && !r.cd) registra_backup(ctx, r, codice);
    // Reads the current company's record again through the handle just reopened, whichever company
    // was backed up.
    if (ctx.hnd_dataz.aperto() && !ctx.codice_azienda.empty())
        ctx.hnd_dataz.leggi_uguale(ctx.codice_azienda, ctx.rec_dataz_lettura);
    return out;
}

}  // namespace maintenance
