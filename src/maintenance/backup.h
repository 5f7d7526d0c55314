#pragma once
// The backup window's run: the chosen company's and year's data files (with the shared ones, or every data file
// of the directory) into one zip archive in a folder, over volumes, or staged for a CD.
#include <string>
#include <vector>

#include "companies/comuni.h"
#include "core/contesto.h"
#include "maintenance/archivio.h"
#include "maintenance/cd.h"

namespace maintenance {

inline constexpr const char* TESTO_CARATTERI_VIETATI =
    "Nel nome del file di backup non è possibile utilizzare i seguenti caratteri:  . * ? < > / | \"";
inline constexpr const char* TESTO_BACKUP_EFFETTUATO = "Operazione effettuata";
inline constexpr const char* TESTO_BACKUP_FALLITO = "Il backup non è stato effettuato";
inline constexpr const char* TESTO_COMPRESSIONE_FALLITA =
    "L'operazione di compressione file non è stata effettuata. La scrittura su disco non sarà effettuata.";

// Default archive names.
std::string nome_backup_predefinito(const std::string& azienda, const std::string& anno);  // "Backup archivi ..."
inline constexpr const char* NOME_BACKUP_TUTTI = "Backup archivi directory Brixo";
std::string nome_backup_senza_tutti(const std::string& azienda, const std::string& anno);   // "Backup ..."

struct RichiestaBackup {
    std::string azienda;   // the company's name as listed
    std::string anno;
    std::string nome;      // archive name without extension
    std::string cartella;  // target folder
    bool comuni = true;
    bool tutti = false;
    bool multivolume = false;
    bool cd = false;  // the archive goes to the data directory's Temp folder for the disc write
    const ScritturaCD* masterizzatore = nullptr;  // the chosen writer, for `cd`
};

enum class EsitoBackup {
    Incompleto,    // company or year missing: a beep
    NomeMancante,  // a beep; the focus goes to the name
    NomeNonValido, // the forbidden-characters message; the focus goes to the name
    Rifiutato,     // a wrong password, a missing target folder, no writer or no disc, an archive of that name
                   // kept: said, nothing written
    Effettuato,
    Fallito,       // said; the old archive of the same name stays
};

struct RisultatoBackup {
    EsitoBackup esito = EsitoBackup::Fallito;
    int errore = ZIP_OK;   // the zip's code
    std::string archivio;  // the archive written (the last volume for a split one)
    std::string codice;    // the company backed up
};

// Runs the backup: snapshots of the databases (others keep working meanwhile), the zip, the message, the
// five kept-open files reopened, then on success the log entry and "BK.DAT" of the company and year backed up
// (with every file of the directory, the current company's and year's too).
// The company's record is read again at the end. `verifica` is asked for another company's password.
RisultatoBackup esegui_backup(core::Contesto& ctx, const RichiestaBackup& r, const EventiZip& eventi,
                              const companies::VerificaPassword& verifica);

// After a backup is complete (for a CD, once the disc is written): the log entry and "BK.DAT" of the company and
// year backed up, with every file of the directory the current company's and year's too. Errors are ignored.
void registra_backup(core::Contesto& ctx, const RichiestaBackup& r, const std::string& codice);

// "BK.DAT" of a company and year: today's date and CR LF.
void scrivi_ultimo_backup(const core::Contesto& ctx, const std::string& anno, const std::string& azienda);

// Shared by the whole-file operations: close and reopen the files the program keeps open.
void chiudi_file_tenuti(core::Contesto& ctx);
void riapri_file_tenuti(core::Contesto& ctx);

}  // namespace maintenance
