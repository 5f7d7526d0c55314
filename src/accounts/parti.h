#pragma once
// Customers and suppliers: sub-accounts of the chart, customers (kind "c") under 00001/00005, suppliers (kind "f")
// under 00002/00006. Their card as typed, its mapping onto the chart entry, the registration (carried into the next
// year's chart when that year is open), the change, and the payment-terms list the card offers. Each operation
// shows its own messages, never while a write transaction is open, and writes all of its change or nothing.
#include <optional>
#include <string>
#include <vector>

#include "accounts/voci.h"
#include "core/contesto.h"
#include "core/store/records/piano_conti.h"
#include "core/valuta.h"

namespace accounts {

enum class TipoParte { Cliente, Fornitore };

inline constexpr const char* MSG_RAGIONE_SOCIALE_MANCANTE = "Non è stata inserita la ragione sociale";
inline constexpr const char* MSG_GIA_REGISTRATO = "Già registrato";
inline constexpr const char* DOMANDA_RAGIONE_SOCIALE_CAMBIATA =
    "La ragione sociale è stata cambiata. Se sono state già effettuate delle registrazioni contabili la nuova "
    "descrizione avrà effetto retroattivo anche su queste. Confermare l'operazione ?";
// What the birth-date field shows when nothing was typed.
inline constexpr const char* DATA_NASCITA_VUOTA = "__/__/____";
// Notes longer than this are not shown: the card opens with empty notes.
inline constexpr std::size_t LUNGHEZZA_MASSIMA_NOTE = 1 << 20;

// The card as typed. Texts are stored as typed (not trimmed).
struct SchedaParte {
    std::string descrizione;
    std::string ragione_sociale_2;
    std::string indirizzo;
    std::string cap;
    std::string citta;
    std::string provincia;
    std::string partita_iva;
    std::string codice_fiscale;
    std::string telefono;
    std::string fax;
    std::string cellulare;
    std::string email;
    core::Valuta saldo_iniziale;
    std::string condizione_pagamento;  // "" none
    std::string note;                  // the notes editor's HTML
    // Suppliers only: the data of the withholding-tax certificates.
    std::string data_nascita;
    std::string comune_nascita;
    std::string provincia_nascita;
    bool operator==(const SchedaParte&) const = default;
};

const char* tipo_conto_di(TipoParte tipo);

// The card's fields onto `voce` (the birth data for suppliers only), nature "p", both search keys from the name,
// and the final balance from the new opening balance and the totals `voce` holds. Kind, codes and totals stay.
void scheda_in_voce(const SchedaParte& scheda, TipoParte tipo, core::RecPianoConti& voce);
// The card of a stored entry.
SchedaParte scheda_da_voce(const core::RecPianoConti& voce);
// A new party under `codice`: codes, kind and keys, the card's fields, no running totals.
core::RecPianoConti nuova_parte(TipoParte tipo, const std::string& codice, const SchedaParte& scheda);

// A birth date that names no date: empty or the untouched field.
bool data_nascita_vuota(const std::string& data);
// Whether stored notes can be shown: bounded in size and not in a format the editor cannot read.
bool note_leggibili(const std::string& note);
// The question asked before a named card is saved with no payment terms, whose invoices would have no due dates;
// empty when there is nothing to ask.
std::string domanda_senza_condizioni(TipoParte tipo, const SchedaParte& scheda);

// The check run when the name field is left: true when no entry of the chart, of any kind, holds the name;
// otherwise beep and "Già registrato". An empty name passes.
bool nome_libero(core::Contesto& ctx, const std::string& nome);

// ---- Registration ----

enum class EsitoRegistrazione {
    Registrata,
    Rifiutata,  // an input error or a name already registered: its message was shown, nothing written
    Fallita,    // a store failure: reported, nothing written
};

struct RisultatoRegistrazione {
    EsitoRegistrazione esito = EsitoRegistrazione::Fallita;
    std::string codice;            // of the party registered
    bool anno_successivo = false;  // also written into the next year's chart
};

// Refuses a blank name ("Non è stata inserita la ragione sociale"), a name over 30 characters and, for suppliers,
// an invalid birth date. Then in one unit of work: the name checked against the whole chart ("Già registrato"),
// the next code of "conto" taken and the party inserted; when the next year's chart exists and holds no entry of
// that name, the party goes there too under the same code (a code taken there only leaves it out).
RisultatoRegistrazione registra_parte(core::Contesto& ctx, TipoParte tipo, const SchedaParte& scheda);

// ---- Change ----

struct ParteTrovata {
    std::string codice;
    core::RecPianoConti voce;
};
// The party whose name (index 1, as the index compares it) is `nome`; nothing when the chart has no such entry or
// the entry is of another kind. Shows nothing.
std::optional<ParteTrovata> cerca_parte(core::Contesto& ctx, TipoParte tipo, const std::string& nome);

// Rewrites the party `codice`, loaded under the name `nome_caricato`, with the card. Without a party loaded: a
// beep. A blank name, a name over 30 characters or an invalid birth date are refused; a rename (the names differ
// in capitals) is refused when another entry holds the new name ("Descrizione già registrata") and asked about
// otherwise. The entry is read again in the unit of work, so running totals posted meanwhile stay and enter the
// final balance; the duplicate check is repeated there.
EsitoVariazione varia_parte(core::Contesto& ctx, TipoParte tipo, const std::string& codice,
                            const std::string& nome_caricato, const SchedaParte& scheda);

// ---- Payment terms ----

// Descriptions of the payment terms of "cpag" in description order; a file that cannot be opened is reported
// and gives an empty list.
std::vector<std::string> condizioni_pagamento(core::Contesto& ctx);

}  // namespace accounts
