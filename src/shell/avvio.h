#pragma once
// What the start-up and the exit do to the shared state and to the small text files, without a screen.
#include <string>
#include <vector>

#include "core/contesto.h"
#include "vat/formato_righe.h"

namespace shell {

// Data directory from the first item of `rr`: empty or exactly "mono" mean the default folder.
std::string cartella_da_rr(const std::string& voce, const std::string& cartella_predefinita);

// What the start-up finds at the data directory.
enum class StatoCartella { Pronta, Mancante, NonScrivibile };
StatoCartella verifica_cartella_dati(const std::string& cartella);

// What to check when the data directory cannot be reached or read: the path, the share, the server's disk.
inline constexpr const char* TESTO_VERIFICA_CARTELLA =
    "Nel caso di utilizzo del programma in rete verificare il percorso, inserito nei parametri, della directory di "
    "Brixo sul server e verificare che sia stata effettuata la condivisione e che il disco rigido del server sia "
    "connesso alla rete.";

// The data directory's own files at start-up: on a new directory, or one whose first start was cut short, the
// demo company's files for this year first, then the shipped files (the company list among them); each step is
// whole or absent, so the start after one that was cut short completes the set. False when the program cannot
// go on: one message has been shown, naming the folder or the file and saying what to do. A directory marked
// with a newer format than this program's, or whose mark cannot be read, is refused before anything is
// touched; one with an older mark, or none, is upgraded (`vat::aggiorna_archivi`) and takes this one's once
// every year is, and one message says what the upgrade named or where it failed. The upgrade runs only while no
// other instance has a company of the folder open, holding them all meanwhile; otherwise the start names those
// open and asks whether to try again, and ends on No with nothing changed.
bool prepara_dati_avvio(core::Contesto& ctx);

// The start's question while other instances have the companies `aziende` (their names) of a folder to upgrade
// open: Sì tries again, No ends the program.
std::string testo_cartella_aperta_altrove(const std::string& cartella, const std::vector<std::string>& aziende);

// What the start says of the folder's upgrade, in one message: the year file that could not be upgraded, that its
// year cannot be chosen until it is, and, when the file is damaged, to restore a backup; then what the upgrade
// named. Empty when nothing failed and nothing was named.
std::string testo_aggiornamento_avvio(const vat::AggiornamentoArchivi& a);

// Today as "dd/mm/yyyy".
std::string data_di_oggi();

// Shared state from the parameter record just read: search lines, print settings, margins.
void imposta_stato_avvio(core::Contesto& ctx);

// Folders "Temp", "Immagini" and "Spesometro" under the data directory; failures are ignored.
void crea_cartelle(const std::string& cartella_dati);

// Asks whether a newer program exists. On this system the distribution's packages update the program, so
// the service never offers an update and never downloads or runs anything.
class ServizioAggiornamenti {
public:
    virtual ~ServizioAggiornamenti() = default;
    virtual bool aggiornamento_disponibile() { return false; }
    virtual void scarica() {}
};

// The first line of a small text file, without its line end; empty when missing.
std::string prima_riga(const std::string& percorso);

// Backup reminder: what the exit asks, from "BK.DAT" of the current company and year.
struct Promemoria {
    enum Tipo { Nessuna, ConData, MaiEffettuato } tipo = Nessuna;
    std::string data;  // as read from the file
};
Promemoria valuta_promemoria_backup(const core::Contesto& ctx);
std::string percorso_bk(const core::Contesto& ctx);
std::string testo_promemoria(const Promemoria& p);

void registra_uscita_senza_backup(core::Contesto& ctx);

// Closes the files kept open during the run (only those open) and writes `www` with the company's name, when
// one is chosen.
void chiudi_archivi_uscita(core::Contesto& ctx);
std::string percorso_www(const core::Contesto& ctx);

}  // namespace shell
