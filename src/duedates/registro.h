#pragma once
// The due-date registers as the bookkeeper reads and corrects them: the list of one register from a start date
// (view and change layouts), the change and the deletion of one instalment, the print of a period, and the
// credit notes of one party offered for deletion after a collection or payment.
//
// Lines are fixed-width text for a fixed-pitch font. A name or document number wider than its column is cut, so
// that later columns stay in place; an amount is never cut (a wider one pushes the line wider). Lists that let
// the user act on an instalment end with its entry key (the last 8 characters).
#include <set>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/print/stampa.h"
#include "core/valuta.h"
#include "duedates/scadenze.h"

namespace duedates {

enum class Impaginazione {
    Vista,       // VISSCA: 500 lines after the first, no entry key
    Variazione,  // VARSCA: 1000 lines after the first, entry key at the end
};

// Column headings of the lists.
inline constexpr const char* INTESTAZIONE_CLIENTI =
    " N. e data fatt.   Cliente                             Importo  Scadenza ";
inline constexpr const char* INTESTAZIONE_CLIENTI_VARIAZIONE =
    " N. e data fatt.     Cliente                             Importo  Scadenza ";
inline constexpr const char* INTESTAZIONE_FORNITORI =
    " N. e data fatt.            Fornitore                           Importo  Scadenza ";

inline constexpr int RIGHE_VISTA = 500;
inline constexpr int RIGHE_VARIAZIONE = 1000;

// `elenca_scadenze_clienti_rd`, `_rb`, `elenca_scadenze_fornitori`: the lines of `registro` due on or after
// `inizio` ("yyyymmdd"), in due-date order and, on one date, in entry-key order. "sd" and "sf" list open
// instalments only; the cap counts listed lines after the one due exactly on the start date. A party missing from
// the chart shows a blank name. A read of the register or the chart that fails is reported and lists nothing.
std::vector<std::string> elenca_scadenze(core::Contesto& ctx, RegistroScadenze registro, const std::string& inizio,
                                         Impaginazione impaginazione);

// Where the amount and the due date stand in a change-layout line of the register.
struct ColonneVariazione {
    int importo;  // 0-based start, 14 characters
    int scadenza; // 0-based start, 10 characters
};
ColonneVariazione colonne_variazione(RegistroScadenze registro);
// The entry key of a line: its last 8 characters.
std::string chiave_della_riga(const std::string& riga);

inline constexpr const char* MSG_IMPORTO_NON_INSERITO = "Non è stato inserito l'importo";
inline constexpr const char* MSG_DATA_NON_INSERITA = "Non è stata inserita la data";
inline constexpr const char* MSG_OPERAZIONE_NON_EFFETTUATA = "L'operazione non è stata effettuata";

enum class EsitoModifica {
    Fatta,
    Rifiutata,  // an input error, or an instalment of a paid document: its message was shown, nothing written
    Scomparsa,  // the entry is no longer there (reported); nothing written
    Fallita,    // a store failure, reported; nothing written
};

// "&Varia": rewrites the amount and the due date ("dd/mm/yyyy" as shown) of entry `chiave`, with the party-and-date
// key of "sd" and "sf"; every other field is kept as read. Read and rewrite are one unit of work, which refuses an
// instalment of a document while a collection or payment of it stands (journal::cancello_documento), naming it.
EsitoModifica varia_scadenza(core::Contesto& ctx, RegistroScadenze registro, const std::string& chiave,
                             core::Valuta importo, const std::string& data_scadenza);
// "&Elimina": deletes entry `chiave` in one unit of work, refused as "&Varia" is for a paid document; one already
// gone gives "L'operazione non è stata effettuata".
EsitoModifica elimina_scadenza(core::Contesto& ctx, RegistroScadenze registro, const std::string& chiave);

// ---- Print ----

inline constexpr const char* MSG_DATA_FINALE_MINORE = "La data finale è minore della data iniziale";

// `stampa_scadenze_clienti_rd`, `_rb`, `stampa_scadenze_fornitori`: the register's instalments due from `inizio` to
// `fine` ("yyyymmdd"), open ones only in "sd" and "sf", drawn on `vsp` and ended: five header lines on each page
// (rule, title with `oggi` and the page number, company, rule, heading), a new page when the line counter passes
// `ctx.righe_pagina` (the old one ends with the rule), then the rule and the total. Only the entries due in the
// period are read. False when the register or the chart could not be read: reported, and nothing is printed.
bool stampa_scadenzario(core::Contesto& ctx, core::ControlloStampa& vsp, RegistroScadenze registro,
                        const std::string& inizio, const std::string& fine, const std::string& oggi);

// ---- Credit notes of one party ----

// SCADNC2 ("sd") and SCADNC1 ("sf").
inline constexpr const char* TESTO_NOTE_CLIENTE =
    "Al cliente risultano registrate nello scadenzario le seguenti note di credito. Selezionare quelle che devono "
    "essere eliminate e confermare.";
inline constexpr const char* TESTO_NOTE_FORNITORE =
    "Al fornitore risultano registrate nello scadenzario le seguenti note di credito. Selezionare quelle che devono "
    "essere eliminate e confermare.";
inline constexpr const char* INTESTAZIONE_NOTE_CLIENTE = "  N.doc.  Data              Importo";
inline constexpr const char* INTESTAZIONE_NOTE_FORNITORE = "  N.doc.            Data              Importo";

// The party's open instalments with a negative amount, in due-date order, one line each ending with the entry
// key; none when the register could not be read (reported). `fornitore`: "sf" rather than "sd".
std::vector<std::string> elenca_note_credito(core::Contesto& ctx, bool fornitore, const std::string& codice_parte);
// Deletes the entries in one unit of work; one already gone is passed over, any other failure undoes them all
// and is reported, and so does a note a collection or payment of it stands for (refused, naming it). True when
// the unit was committed.
bool elimina_note_credito(core::Contesto& ctx, bool fornitore, const std::set<std::string>& chiavi);

}  // namespace duedates
