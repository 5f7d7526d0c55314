#pragma once
// The restore window's run: the members of a backup archive that belong to the data directory, checked and
// extracted to a staging folder, then swapped in whole; the shared database takes the archived tables in one
// transaction.
#include <string>

#include "companies/comuni.h"
#include "core/contesto.h"
#include "maintenance/archivio.h"

namespace maintenance {

inline constexpr const char* TESTO_RIPRISTINO_EFFETTUATO = "Ripristino effettuato";
inline constexpr const char* TESTO_RIPRISTINO_FALLITO = "Il ripristino non è stato effettuato";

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

// Takes only members named <data directory less "/">/<a data file's name> that are regular files; the others
// are refused and counted. The archive (joined from its volumes when split) is read whole into a staging folder
// with every CRC checked and every database checked before anything is replaced. Restoring into the data
// directory takes exclusive use of every company whose files it replaces, after asking `verifica` for another
// company's password. The kept-open files, the parameters and the company's record are read again whatever
// the outcome; the log records the run.
RisultatoRipristino esegui_ripristino(core::Contesto& ctx, const RichiestaRipristino& r, const EventiZip& eventi,
                                      const companies::VerificaPassword& verifica);

}  // namespace maintenance
