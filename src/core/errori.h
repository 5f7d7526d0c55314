#pragma once
// The one place where a failed record-store call is shown to the user and written to the activity log.
#include <string>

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

// Path of the activity log of the current company and year.
std::string percorso_log(const Contesto& ctx);

}  // namespace core
