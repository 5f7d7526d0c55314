#pragma once
// The one place where a failed record-store call is shown to the user and written to the activity log.
#include <string>
#include <vector>

#include "core/contesto.h"

namespace core {

enum OperazioneArchivio : int {
    OP_CREAZIONE_ARCHIVI = 1,
    OP_APERTURA_FILE = 2,
    OP_CHIUSURA_FILE = 3,
    OP_REGISTRAZIONE_DATI = 4,
    OP_LETTURA_DATI = 5,
    OP_CANCELLAZIONE_DATI = 6,
    OP_CANCELLAZIONE_ARCHIVI = 7,
};

std::string nome_operazione(int operazione);

// Stores the status in ctx.stato_archivio and, when it is not 0, beeps, shows the special box of the status
// (if any) and the detail box, and logs the failure. The position tells call sites apart. Returns the status.
int errore_archivio(Contesto& ctx, int stato, int operazione, int archivio, int posizione);

// Appends ctx.testo_log to the activity log of the current company and year ("--.isx"); failures are silent.
void registra_log(Contesto& ctx);

// Failures and messages kept back while a write transaction is open (other PCs wait on it), shown once it is
// over. A procedure that writes takes one from a caller that holds a unit of work of its own; without one it
// shows its reports itself when its own unit has ended.
class Segnalazioni {
public:
    // A failed store call, shown by errore_archivio. Status 0 is ignored.
    void errore_archivio(int stato, int operazione, int archivio, int posizione);
    // A message of the program's own, shown after a beep.
    void messaggio(std::string prompt, int stile, std::string titolo);

    bool vuota() const { return voci_.empty(); }
    // Shows and logs everything in the order it happened, then forgets it.
    void mostra(Contesto& ctx);

private:
    struct Voce {
        int stato = 0;
        int operazione = 0;
        int archivio = 0;
        int posizione = 0;
        std::string prompt;  // a message when not empty, a store failure otherwise
        int stile = 0;
        std::string titolo;
    };
    std::vector<Voce> voci_;
};

// The message for a database file that could not be looked at: damaged, not one of the program's, kept busy.
std::string testo_file_illeggibile(const std::string& percorso, int stato);

// A message of the program's own after a beep; while a write transaction is open (and installa_segnalazioni has
// run) it waits until the last one has ended.
void avviso(Contesto& ctx, const std::string& prompt, int stile, const std::string& titolo);

// From now on no report is shown while a write transaction is open (other PCs wait on it): failed store calls
// and the program's warnings wait until the last one has ended. Stored values that cannot be decoded are written
// to the activity log at once, naming file and field, and shown the same way; so is a row write or delete that the
// store refused for lack of a unit of work (a fault of the program). Installs hooks on ctx.store that
// keep a pointer to ctx: the context must outlive the store's use.
void installa_segnalazioni(Contesto& ctx);

// Path of the activity log of the current company and year.
std::string percorso_log(const Contesto& ctx);

}  // namespace core
