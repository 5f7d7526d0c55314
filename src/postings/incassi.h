#pragma once
// Collections from customers and payments to suppliers: one posting moves the amount between the counter-account
// and the party, one line per invoice row and a pair of lines per discount; the due-date items the rows name are
// closed, the counter-account is remembered for the party's next posting. Both sides run the same code over a
// side description (`Lato`) holding every difference between them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/print/avvisi_stampa.h"
#include "core/store/records/ultime_righe.h"
#include "core/store/store.h"
#include "core/valuta.h"
#include "journal/movimenti.h"
#include "postings/comuni.h"

namespace postings {

inline constexpr const char* MSG_NO_IMPORTO_INCASSATO = "NON E' STATO INSERITO L'IMPORTO INCASSATO";
inline constexpr const char* MSG_NO_IMPORTO_PAGATO = "NON E' STATO INSERITO L'IMPORTO PAGATO";
inline constexpr const char* MSG_NO_CONTROPARTITA = "NON E' STATA INSERITA LA CONTROPARTITA";
inline constexpr const char* MSG_ABBUONO_SENZA_IMPORTO = "E' STATO INSERITO UN ABBUONO MA NON L'IMPORTO";
inline constexpr const char* SUFFISSO_ABBUONO = " (abbuono)";

// Everything in which the collection and the payment differ.
struct Lato {
    bool incasso;
    const char* nome_form;          // "MCIF" / "MCPF"
    const char* titolo;
    const char* etichetta_parte;    // label of text5
    const char* pulsante_parte;     // caption of Command2
    const char* form_parte;         // registration form of a new party
    int righe;
    const char* descrizione;        // preset of text4
    std::vector<std::string> tipi;  // kinds accepted as the party
    const char* prefisso_ricerca;   // kind whose names the party field completes and searches
    const char* ultime;             // kind of the party's entry in "nx"
    const char* causale;
    int larghezza_numero;           // number column of the open-items list
    const char* msg_no_parte;
    const char* msg_no_importo;
    const char* conto_abbuoni;
    const char* form_note_credito;
    // Report positions of the save: counter "mc" read and write, line insert, counter "dati" read and write,
    // entry-row insert, due-date rewrite; the due-date file's archive number.
    int pos_lettura_mc, pos_scrittura_mc, pos_riga, pos_lettura_dati, pos_scrittura_dati, pos_riga_documento,
        pos_scadenza;
    int archivio_scadenze;
    // The revision forms (MCIF2, MCPF2) and the advance forms (MCIFAC, MCPFAC) are the same side with these set.
    bool revisione = false;
    bool acconto = false;
    // Revision: reading the posting when the form loads, removing its lines.
    int pos_lettura_revisione = 0;
    int pos_cancellazione = 0;
};
const Lato& lato_incasso();
const Lato& lato_pagamento();
const Lato& lato_revisione_incasso();
const Lato& lato_revisione_pagamento();
const Lato& lato_acconto_incasso();
const Lato& lato_acconto_pagamento();

// ---- Open items ----

// A due-date item as the forms and the closing read it, whichever file it comes from.
struct Partita {
    std::string chiave;  // 8-digit primary key
    std::string numero_documento;
    std::string data_documento;  // "yyyymmdd"
    std::string codice_parte;
    core::Valuta importo;
    std::string data_scadenza;   // "yyyymmdd"
    bool aperta = true;
    std::string chiusa_il;  // "yyyymmdd" of the posting that closed it; empty while it is open
    bool operator==(const Partita&) const = default;
};

// An item that a posting would pay again: closed already (by another posting, maybe on another PC since the form
// listed it), changed since a row chose it (an advance posted meanwhile), or named by more than one row of the
// posting. The save says so before anything is stored and posts it only once the user has confirmed it as it
// stands.
struct AvvisoPartita {
    Partita partita;         // as read inside the save's unit of work
    std::vector<int> righe;  // the rows naming it (from 0); none for an advance
    // The item as a row chose it from the list, when its amount or due date has changed since (an advance).
    std::optional<Partita> scelta = std::nullopt;
    bool operator==(const AvvisoPartita&) const = default;
};

// What the user is asked: each item by due date, number and date of its invoice, when it was closed or which rows
// name it, then whether to post all the same.
std::string domanda_avvisi(const Lato& lato, const std::vector<AvvisoPartita>& avvisi);

// The number of an item as the form shows it: for collections the value of the stored number's last five
// characters, for payments the stored number.
std::string numero_mostrato(const Lato& lato, const std::string& numero_documento);
// A document or invoice number as the journal stores it: a collection's filled with zeros to six digits.
std::string numero_documento(const Lato& lato, const std::string& numero);
// One line of the open-items list: number, invoice date, amount, due date, and the item's key as its last eight
// characters (64 characters for collections, 74 for payments; a longer number pushes the line, never the key).
std::string riga_partita(const Lato& lato, const Partita& p);
// The party's open items in due-date order; none when the file could not be read to their end (reported).
std::vector<Partita> voci_partite_aperte(core::Contesto& ctx, const Lato& lato, const std::string& codice_parte);
// The same as list lines.
std::vector<std::string> partite_aperte(core::Contesto& ctx, const Lato& lato, const std::string& codice_parte);
// One item by its key; nothing when it cannot be read.
std::optional<Partita> leggi_partita(core::Contesto& ctx, const Lato& lato, const std::string& chiave);

// The party's last counter-account, as its chart description; empty when none is stored or it is gone.
std::string ultima_contropartita(core::Contesto& ctx, const Lato& lato, const std::string& codice_parte);

// ---- The posting as the form holds it ----

struct RigaIncasso {
    std::string nfatt;
    std::string dfatt;  // as shown; empty when the cell was emptied
    core::Valuta impfatt;
    std::string testo_impfatt;  // as shown: the entry row keeps it
    core::Valuta abbuono;
    std::string testo_abbuono;
    std::string dscad;
    // The item chosen from the list into this row, as read then. While the row still shows it, the row names that
    // item by its key, which an advance (rewriting amount and due date) leaves alone.
    std::optional<Partita> scelta = std::nullopt;
};

struct Incasso {
    std::string data_registrazione;  // Text1
    std::string numero;              // text2
    std::string data_documento;      // text3; empty or a mask: the registration date
    std::string descrizione;         // text4
    std::string parte;               // text5
    core::Valuta importo;            // text6
    bool importo_vuoto = false;      // text6 shows nothing
    std::string contropartita;       // text7
    std::vector<RigaIncasso> righe;  // as many as the side has
    std::vector<AvvisoPartita> confermati;  // items the user chose to post all the same
};

// The rows' amounts; discounts stay out.
core::Valuta totale_righe(const std::vector<RigaIncasso>& righe);

inline constexpr const char* MSG_PARTITA_GIA_IN_RIGA = "La scadenza scelta è già inserita in una riga";
inline constexpr const char* MSG_NOTA_CREDITO_NON_SCELTA =
    "Le note di credito non si scelgono qui: dopo la registrazione ne viene proposta l'eliminazione";

// What choosing a line of the open-items list does to the rows.
enum class EsitoScelta {
    Scelta,         // the item goes into `riga`
    NonAperta,      // the item could not be read, or is no longer open
    NotaCredito,    // an item of 0 or less is not chosen
    GiaInRiga,      // a row with an amount names the item already
    RigheComplete,  // every row holds an amount
};
struct SceltaPartita {
    EsitoScelta esito = EsitoScelta::NonAperta;
    Partita partita;  // as read now
    int riga = -1;
};

// `scegli_partita_aperta`: the item `chiave` read again and judged against the rows as they stand, in the order of
// EsitoScelta. A row names an item by number, invoice date and due date, as the save closes it; a row is free
// while its amount is 0. Nothing is written; only a due-date file that cannot be opened is reported.
SceltaPartita scegli_partita(core::Contesto& ctx, const Lato& lato, const std::string& chiave,
                             const std::vector<RigaIncasso>& righe);

enum class CampoIncasso {
    Nessuno, Text1, text2, text3, text5, text6, text7, nfatt, dfatt, impfatt, abbuono, dscad, text10, text11
};
struct ErroreIncasso {
    std::string messaggio;  // empty: a beep alone
    std::string titolo;
    CampoIncasso campo = CampoIncasso::Nessuno;
    int riga = -1;
    bool mostrato = false;  // the check has beeped and shown its message itself
    bool operator==(const ErroreIncasso&) const = default;
};

// The save's checks in their order (the document date completed first), then the checks of the fields as they
// are left. Nothing written; a date check's message is shown by it, every other one is returned. A revision
// neither compares the two dates nor completes an emptied document date.
std::optional<ErroreIncasso> controlla_incasso(core::Contesto& ctx, const Lato& lato, Incasso& f);
// The document date completed, as the side's save does it.
void completa_data_documento(const core::Contesto& ctx, const Lato& lato, Incasso& f);
// The checks of the header fields as they are left (dates, number, amount, party, counter-account), run again
// by the saves: a field may never have been left, or the chart changed.
std::optional<ErroreIncasso> ricontrolla_testata(core::Contesto& ctx, const Lato& lato, const Incasso& f);

// ---- The save ----

// DaConfermare: items to pay again were found and nothing was stored; saved again with them in `confermati`, the
// posting is stored if the items are still as they were confirmed.
enum class EsitoIncasso { Registrato, Rifiutato, Fallito, DaConfermare };
struct RisultatoIncasso {
    EsitoIncasso esito = EsitoIncasso::Fallito;
    std::optional<ErroreIncasso> errore;  // Rifiutato: what to show and where
    std::string numero;                   // the posting number
    core::Registrato registrato;          // Registrato: where each stored line falls in the books
    std::string codice_parte;
    bool note_credito = false;            // the party has open credit notes to offer
    bool partita_cambiata = false;        // an advance's item is no longer as listed: the list is to be rebuilt
    std::vector<AvvisoPartita> avvisi;    // DaConfermare: what to ask
};

// Checks, then one unit of work: the rows' items read again (closed or named twice and not confirmed: nothing
// stored, DaConfermare), journal lines, running totals and entry rows through the posting service, the
// closing of the paid due-date items and the party's last counter-account. After the commit the description
// is remembered. Store failures are shown after the unit; nothing of the posting stays.
// A revision (`originale` given, a revision side) replaces the posting read instead, in one unit of work and
// only while its lines are as read; it closes or reopens no due date (those the posting closed follow it to its
// new number and day, or refuse a revision that leaves their document), touches no counter-account or
// description, and keeps the old entry rows.
RisultatoIncasso registra_incasso(core::Contesto& ctx, const Lato& lato, Incasso& f,
                                  const journal::MovimentoRegistrato* originale = nullptr);

// Inside the caller's unit of work: the party's items that rows with an amount name, read again, and those the
// posting would pay again (closed, or named by two rows) into `avvisi`, in the rows' order. A row naming an open
// item and a closed one names the open one. Returns the first failed status (reported to `segnala`).
int partite_da_confermare(core::Contesto& ctx, const Lato& lato, const std::string& codice_parte,
                          const std::vector<RigaIncasso>& righe, std::vector<AvvisoPartita>& avvisi,
                          core::Segnalazioni& segnala);
// Whether `avvisi` holds anything the user has not confirmed as it stands now.
bool da_confermare(const std::vector<AvvisoPartita>& avvisi, const std::vector<AvvisoPartita>& confermati);

// `salda_scadenze`, inside the caller's unit of work: closes with `data_registrazione` ("yyyymmdd") every open
// item of the party that a row names by number, invoice date and due date, whatever the amounts, each carrying
// posting `numero` of the working year as its payment (none when empty); an item closed already keeps its closing.
// Returns the first failed status (reported to `segnala`).
int salda_scadenze(core::Contesto& ctx, const Lato& lato, const std::string& codice_parte,
                   const std::vector<RigaIncasso>& righe, const std::string& data_registrazione,
                   core::Segnalazioni& segnala, const std::string& numero = {});

// Whether the party has an open item below zero: a credit note to offer for deletion. A failed read is reported
// and offers none.
bool note_credito_aperte(core::Contesto& ctx, const Lato& lato, const std::string& codice_parte);

// Inside the caller's unit of work: the item `chiave` read again into `p`. STATO_NON_TROVATO, unreported, when it
// is gone; other failures go to `segnala`.
int rileggi_partita(core::Contesto& ctx, const Lato& lato, const std::string& chiave, Partita& p,
                    core::Segnalazioni& segnala);

// Inside the caller's unit of work: the item `attesa.chiave` rewritten with `importo` and the due date
// `scadenza` ("yyyymmdd", its party-and-due-date key with it), left open. STATO_NON_TROVATO, writing nothing,
// when the item is no longer the open item of that party and amount that was listed; failures go to `segnala`.
int lascia_residuo(core::Contesto& ctx, const Lato& lato, const Partita& attesa, core::Valuta importo,
                   const std::string& scadenza, core::Segnalazioni& segnala);

// The party's last counter-account remembered in "nx" (opened by the caller), inside the caller's unit of work.
int memorizza_contropartita(const Lato& lato, core::File<core::RecUltimeRighe>& nx, const std::string& codice_parte,
                            const std::string& codice_contropartita, core::Segnalazioni& segnala);

// One unit of work for a collection, payment or advance: `verifica` first (the items read again), then the posting
// through the posting service, `scadenze` (the due-date work, inside the same unit), the party's last
// counter-account; the description remembered after the commit. Any failed status rolls everything back; store
// failures are shown after the unit, and a STATO_NON_TROVATO or STATO_SILENZIOSO (stopped to ask the user) from
// `verifica` or `scadenze` is the caller's to tell.
int registra_unita(core::Contesto& ctx, const Lato& lato, const journal::Movimento& m, const std::string& parte,
                   const std::string& contropartita, const std::string& descrizione, std::string& numero,
                   const std::function<int(core::Segnalazioni&)>& verifica,
                   const std::function<int(core::Segnalazioni&)>& scadenze);

// Where the posting service reports failures of the side's save.
journal::PosizioniErrore posizioni(const Lato& lato);

}  // namespace postings
