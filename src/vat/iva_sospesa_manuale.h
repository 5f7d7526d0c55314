#pragma once
// Deferred sales-VAT items by hand: one item entered without any posting or register line, the deletion of any
// item, and the situation of the items from a date. None of it touches the journal or the due dates.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/valuta.h"

namespace vat {

inline constexpr const char* MSG_NO_CLIENTE_VOCE = "Non è stato inserito il cliente";
inline constexpr const char* MSG_NO_IMPONIBILE = "Non è stata inserito l'imponibile";
inline constexpr const char* DOMANDA_VOCE_MANUALE =
    "La registrazione viene effettuata solo per la situazione Iva ad esigibilità differita. Serve solo per "
    "registrare situazioni precedenti o per variazioni. Non deve essere utilizzata se la fattura è stata già "
    "registrata. Confermare l'operazione?";
inline constexpr const char* DOMANDA_ANNULLA_VOCE =
    "Viene annullata solo la registrazione nel registro dell'iva ad esigibilità differita. Confermare l'operazione?";
inline constexpr int CIFRE_INTERE_VOCE = 8;
inline constexpr int CIFRE_NUMERO_VOCE = 5;

// ---- Manual entry ----

struct VoceManuale {
    std::string sezione = "1";    // Text1
    std::string numero;           // text2
    std::string data_documento;   // text3, "dd/mm/yyyy"
    std::string cliente;          // text5, a name
    core::Valuta imponibile;      // text6
    std::string codice_iva;       // text7
    core::Valuta imposta;         // text8
};

enum class CampoVoce { Nessuno, Text1, text2, text3, text5, text6, text7, text8 };
struct ErroreVoce {
    std::string messaggio;  // empty: a beep alone
    CampoVoce campo = CampoVoce::Nessuno;
    bool mostrato = false;  // the date check has shown its own message
    bool operator==(const ErroreVoce&) const = default;
};

// The VAT of the taxable amount at the code's rate; nothing for a code that is not in the table.
std::optional<core::Valuta> iva_voce(core::Contesto& ctx, const std::string& codice_iva, core::Valuta imponibile);

// The save's checks in their order, then what the fields refuse (section, date, number, amounts, code).
std::optional<ErroreVoce> controlla_voce_manuale(core::Contesto& ctx, const VoceManuale& v);

enum class EsitoVoce { Registrata, Rifiutata, Fallita };
struct RisultatoVoce {
    EsitoVoce esito = EsitoVoce::Fallita;
    std::optional<ErroreVoce> errore;
    std::string chiave;  // the item's key
};

// Checks again, then one unit of work: the counter "is" taken and the item inserted under it (a key already
// used passes on to the next number). Failures are shown once the unit is over; nothing is then written.
RisultatoVoce registra_voce_manuale(core::Contesto& ctx, const VoceManuale& v);

// ---- Annulment ----

// A line of the annulment list (106 characters, the key last): section, number, invoice date, collection date,
// customer, total. None when the items or their customers' names could not be read (reported).
std::vector<std::string> righe_annullamento(core::Contesto& ctx, bool incassate);

// Deletes the item in one unit of work. A failed read deletes nothing (reported, archive 49, position 23456);
// a failed delete is reported (operation 6, archive 49).
int annulla_voce(core::Contesto& ctx, const std::string& chiave);

// ---- Situation ----

enum class FiltroSituazione { Tutte, Sospese, Incassate };
inline constexpr int COLONNE_SITUAZIONE = 8;
using RigaSituazione = std::array<std::string, COLONNE_SITUAZIONE>;

struct ColonnaSituazione {
    const char* intestazione;
    int larghezza;
    int allineamento;  // 0 left, 1 right, 2 centred
};
const std::array<ColonnaSituazione, COLONNE_SITUAZIONE>& colonne_situazione();

// The items dated from `dalla` ("yyyymmdd") on, in invoice-date order, as the list shows them (names as stored);
// none when the items or their customers' names could not be read (reported).
std::vector<RigaSituazione> situazione_iva_sospesa(core::Contesto& ctx, const std::string& dalla, FiltroSituazione f);

}  // namespace vat
