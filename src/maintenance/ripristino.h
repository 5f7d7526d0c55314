#pragma once
// The restore window's run: the members of a backup archive that belong to the data directory, checked and
// extracted to a staging folder, then swapped in whole; the shared database takes the archived tables in one
// transaction. The swap is written down first, so that a run cut short is completed or undone by the next start.
#include <functional>
#include <string>
#include <vector>

#include "companies/comuni.h"
#include "core/contesto.h"
#include "maintenance/archivio.h"

namespace maintenance {

inline constexpr const char* TESTO_RIPRISTINO_EFFETTUATO = "Ripristino effettuato";
inline constexpr const char* TESTO_RIPRISTINO_FALLITO = "Il ripristino non è stato effettuato";
inline constexpr const char* TESTO_RIPRISTINO_COMPLETATO =
    "Un ripristino interrotto è stato completato: gli archivi sono quelli della copia di backup.";
inline constexpr const char* TESTO_RIPRISTINO_ANNULLATO =
    "Un ripristino interrotto non è stato completato: gli archivi sono tornati come erano prima del ripristino.";
inline constexpr const char* TESTO_RIPRISTINO_SOSPESO =
    "Un ripristino interrotto non è stato né completato né annullato: sarà ripreso al prossimo avvio.";

struct RichiestaRipristino {
    std::string archivio;     // full path of the archive
    bool alternativa = false;  // into another folder, flat
    std::string cartella_alternativa;
    bool con_dataz = true;     // the company list taken from the archive too
};

enum class EsitoRipristino {
    ArchivioMancante,     // a beep; the focus goes to the archive's name
    CartellaMancante,     // a beep; the focus goes to the other folder
    Rifiutato,            // a wrong password or a company in use: said, nothing done
    Effettuato,
    NonEffettuato,        // said and logged; nothing replaced
};

struct RisultatoRipristino {
    EsitoRipristino esito = EsitoRipristino::NonEffettuato;
    int ripristinati = 0;  // files replaced
    int rifiutati = 0;     // members refused: outside the data directory, not its files, not regular files
};

// "Il ripristino non è stato effettuato" with the reason after a colon.
std::string testo_ripristino_fallito(const std::string& motivo);

// What the closing word says of the shared VAT table's codes a restore kept as they were, each named with
// where it is used ("5 (Seconda Srl del 2024)").
std::string testo_codici_tenuti(const std::vector<std::string>& codici);

// The refusal of an archive one of whose databases does not pass SQLite's check or is not ours; `file` is the
// data file's name ("2024AB.sqlite").
std::string testo_archivio_danneggiato(const std::string& file);

// Takes only members named <a folder>/<a data file's name> that are regular files, all from the folder of the
// first one (the data directory the backup was made from, wherever it was); the others are refused and counted.
// The archive (joined from its volumes when split) is read whole into a staging folder with every CRC checked
// and every database checked before anything is replaced; a damaged database is named, and so is a member whose
// data go past (or stop short of) the size it declares, never written past that size. The free space asked for
// is what the run writes. The shared VAT table of the archive keeps, as they stand, the codes that lines of a
// year it does not replace use; the closing word names them (`testo_codici_tenuti`). The run's log entry goes
// into the log of the company and year at work only when there is one. Restoring into the data
// directory takes exclusive use of every company whose files it replaces, after asking `verifica` for another
// company's password. The kept-open files, the parameters and the company's record are read again whatever
// the outcome; the log records the run.
// An archive whose comment names a newer format than this program's is refused into the data directory; one
// of an earlier format is upgraded (`vat::aggiorna_archivi`) in its staged copies before anything is replaced,
// so that a failed upgrade replaces nothing, and the closing word names what the upgrade named.
// When a rename fails, what was replaced goes back before "Il ripristino non è stato effettuato". Every
// failure says its reason after that text and leaves the data directory and the other folder as they were.
RisultatoRipristino esegui_ripristino(core::Contesto& ctx, const RichiestaRipristino& r, const EventiZip& eventi,
                                      const companies::VerificaPassword& verifica);

// The restores of the data directory whose swap was cut short (the program stopped half way): each is completed
// when the archive's copies are all there and the swap goes through, otherwise every file goes back as it was;
// a message says which. A restore still at work, or one whose companies another instance has open, is left for
// a later start.
void concludi_ripristini_interrotti(core::Contesto& ctx);

namespace prova {
// Called before every rename of a swap with its source and target; false makes that rename fail. For tests.
extern std::function<bool(const std::string& da, const std::string& a)> prima_di_rinominare;
}  // namespace prova

}  // namespace maintenance
