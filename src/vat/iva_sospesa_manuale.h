#pragma once
// Deferred-VAT items by hand, of sales ("is") or purchases ("if") by the side given: one item entered without any
// posting or register line, the deletion of any item, and the situation of the items from a date. None of it
// touches the journal or the due dates.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/print/avvisi_stampa.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/store.h"
#include "core/valuta.h"

namespace vat {

inline constexpr const char* MSG_NO_CLIENTE_VOCE = "Non è stato inserito il cliente";
inline constexpr const char* MSG_NO_IMPONIBILE = "Non è stato inserito l'imponibile";
inline constexpr const char* DOMANDA_VOCE_MANUALE =
    "La registrazione viene effettuata solo per la situazione Iva ad esigibilità differita. Serve solo per "
    "registrare situazioni precedenti o per variazioni. Non deve essere utilizzata se la fattura è stata già "
    "registrata. Confermare l'operazione?";
inline constexpr const char* DOMANDA_ANNULLA_VOCE =
    "Viene annullata solo la registrazione nel registro dell'iva ad esigibilità differita. Confermare l'operazione?";
inline constexpr const char* MSG_NO_FORNITORE_VOCE = "Non è stato inserito il fornitore";
inline constexpr const char* DOMANDA_VOCE_MANUALE_FORNITORI =
    "La registrazione viene effettuata solo per la situazione Iva a detraibilità differita. Serve solo per "
    "registrare situazioni precedenti o per variazioni. Non deve essere utilizzata se la fattura è stata già "
    "registrata. Confermare l'operazione?";
inline constexpr const char* DOMANDA_ANNULLA_VOCE_FORNITORI =
    "Viene annullata solo la registrazione nel registro dell'iva a detraibilità differita. Confermare "
    "l'operazione?";
inline constexpr int CIFRE_INTERE_VOCE = 8;
inline constexpr int CIFRE_NUMERO_VOCE = 5;
inline constexpr int LUNGHEZZA_NUMERO_VOCE_FORNITORE = 16;

// Everything in which the sales items ("is") and the purchase items ("if") differ.
struct LatoSospesa {
    bool fornitori;
    const char* tipo_parte;         // "c" / "f" (a purchase item takes an agent "ag" too)
    const char* msg_no_parte;
    const char* domanda_voce;       // RMIVA5 / RMIVA5F
    const char* domanda_annulla;    // ANNRIVA5 / ANNRIVA5F
    const char* contatore;          // "is" / "isf"
    int archivio;                   // 49 / 53
};
const LatoSospesa& sospese_vendite();
const LatoSospesa& sospese_acquisti();
// Opens the side's file.
int apri_sospese(core::Contesto& ctx, const LatoSospesa& lato, core::File<core::RecIvaSospesa>& h);

// ---- Manual entry ----

struct VoceManuale {
    std::string sezione = "1";    // Text1
    std::string data_registrazione;  // Text2a, "dd/mm/yyyy": purchases only
    std::string numero;           // text2
    std::string data_documento;   // text3, "dd/mm/yyyy"
    std::string cliente;          // text5, a name
    core::Valuta imponibile;      // text6
    std::string codice_iva;       // text7
    core::Valuta imposta;         // text8
};

enum class CampoVoce { Nessuno, Text1, Text2a, text2, text3, text5, text6, text7, text8 };
struct ErroreVoce {
    std::string messaggio;  // empty: a beep alone
    CampoVoce campo = CampoVoce::Nessuno;
    bool mostrato = false;  // the date check has shown its own message
    bool operator==(const ErroreVoce&) const = default;
};

// The save's checks in their order, then what the fields refuse (section, date, number, amounts, code). A purchase
// item checks its registration date right after its supplier: an untouched or wrong one is never stored.
std::optional<ErroreVoce> controlla_voce_manuale(core::Contesto& ctx, const VoceManuale& v,
                                                 const LatoSospesa& lato = sospese_vendite());

enum class EsitoVoce { Registrata, Rifiutata, Fallita };
struct RisultatoVoce {
    EsitoVoce esito = EsitoVoce::Fallita;
    std::optional<ErroreVoce> errore;
    std::string chiave;           // the item's key
    core::Registrato registrato;  // Registrata: where the stored item falls in the settlements
};

// Checks again, then one unit of work: the counter "is" / "isf" taken and the item inserted under it (a key
// already used passes on to the next number). Failures are shown once the unit is over; nothing is then written.
RisultatoVoce registra_voce_manuale(core::Contesto& ctx, const VoceManuale& v,
                                    const LatoSospesa& lato = sospese_vendite());

// ---- Annulment ----

// A line of the annulment list, the key last: a sale's (106 characters) section, number, invoice date, collection
// date, customer, total; a purchase's (116) number in 16, invoice date, payment date, supplier, total. None when
// the items or their parties' names could not be read (reported).
std::vector<std::string> righe_annullamento(core::Contesto& ctx, bool incassate,
                                            const LatoSospesa& lato = sospese_vendite());

// Why the item `chiave` cannot be deleted: the settlement printed for good that counted its collection or
// payment, or the collection or payment with the VAT giro that moved its VAT (to be annulled first), named
// with what to do; empty when none did. A failed read is reported and returned in `stato`. Asked before the
// question, and again by the deletion.
std::string rifiuto_annullamento_voce(core::Contesto& ctx, const std::string& chiave, const LatoSospesa& lato,
                                      int& stato);

// Deletes the item in one unit of work, refused (the refusal shown, STATO_SILENZIOSO) while a settlement or a
// collection or payment with the giro holds it. A failed read deletes nothing (reported, archive 49 or 53,
// position 23456); a failed delete is reported (operation 6).
int annulla_voce(core::Contesto& ctx, const std::string& chiave, const LatoSospesa& lato = sospese_vendite());

// ---- Situation ----

enum class FiltroSituazione { Tutte, Sospese, Incassate };
// One cell per column of the side (the purchase situation leaves the eighth empty): a fixed row, so that a list of
// tens of thousands of items takes no allocation of its own per row.
inline constexpr int COLONNE_SITUAZIONE = 8;
using RigaSituazione = std::array<std::string, COLONNE_SITUAZIONE>;

struct ColonnaSituazione {
    const char* intestazione;
    int larghezza;
    int allineamento;  // 0 left, 1 right, 2 centred
};
// The sales situation's eight columns, the purchase one's seven (no register).
const std::vector<ColonnaSituazione>& colonne_situazione(const LatoSospesa& lato = sospese_vendite());

// The items dated from `dalla` ("yyyymmdd") on, in invoice-date order, as the list shows them (names as stored),
// one cell per column of the side; none when the items or their parties' names could not be read (reported).
std::vector<RigaSituazione> situazione_iva_sospesa(core::Contesto& ctx, const std::string& dalla, FiltroSituazione f,
                                                   const LatoSospesa& lato = sospese_vendite());
// The same rows handed one by one to `per_riga` as they are made, none kept (the row is reused for the next).
// False when the items or their parties' names could not be read (reported): the rows handed out so far are not
// to be shown.
bool scorri_situazione_iva_sospesa(core::Contesto& ctx, const std::string& dalla, FiltroSituazione f,
                                   const LatoSospesa& lato, const std::function<void(const RigaSituazione&)>& per_riga);

}  // namespace vat
