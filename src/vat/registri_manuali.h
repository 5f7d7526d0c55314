#pragma once
// Lines written straight into a VAT register of the working year (purchases "ia", sales "iv", receipts "ic"),
// with one deferred-VAT item in "is" for a deferred sales line, and the annulment of a document's lines.
// Neither touches the journal, running totals or due dates: only the register lines (and the items), and a
// purchase line's protocol counter, so that the next purchase proposes a protocol after it.
#include <optional>
#include <string>

#include "core/contesto.h"
#include "core/errori.h"
#include "core/print/avvisi_stampa.h"
#include "core/store/records/iva_acquisti.h"
#include "core/store/records/iva_corrispettivi.h"
#include "core/store/records/iva_vendite.h"
#include "core/valuta.h"
#include "vat/codici_iva.h"

namespace vat {

enum class Registro { Acquisti, Vendite, Corrispettivi };

inline constexpr int LUNGHEZZA_DOCUMENTO_FORNITORE = 16;
inline constexpr int CIFRE_NUMERO_REGISTRO = 5;

inline constexpr const char* MSG_NO_INTESTATARIO = "Non è stato inserito il cliente/fornitore";
inline constexpr const char* MSG_NO_DATA = "Non è stata inserita la data";
inline constexpr const char* MSG_NO_DOCUMENTO = "Non è stato inserito il documento";
inline constexpr const char* MSG_NO_PROTOCOLLO = "Non è stato inserito il protocollo";
inline constexpr const char* MSG_NO_CODICE_IVA = "Non è stato inserito il codice iva";
inline constexpr const char* MSG_SOLO_REGISTRO = "Vengono annullate le registrazioni solo nel registro iva";
inline constexpr const char* MSG_NESSUNA_RIGA = "Non è stata trovata nessuna registrazione corrispondente";
inline constexpr const char* TITOLO_ATTENZIONE = "Attenzione";

// The fields of both windows that a refused check points at.
enum class CampoRegistro { Nessuno, Text1, Text9, text2, text2F, text3, text4, text5, text7 };

struct ErroreRegistro {
    std::string messaggio;  // empty: a beep alone
    std::string titolo;
    CampoRegistro campo = CampoRegistro::Nessuno;
    bool operator==(const ErroreRegistro&) const = default;
};

// ---- Protocol counters ----

// The protocol counter of a purchase register's section, "prot1".."prot9": the last protocol the section
// used, which the purchase windows propose the number after.
inline constexpr const char* PREFISSO_CONTATORE_PROTOCOLLO = "prot";
// Inside the caller's unit of work: the section's counter read again and raised to `protocollo` when that is
// greater (a counter never stored reads as 0). A failed read or write is noted in `s` at `posizione` and its
// status returned.
int alza_contatore_protocollo(core::Contesto& ctx, const std::string& sezione, long protocollo,
                              core::Segnalazioni& s, int posizione);

// ---- Manual entry ----

// One line as the entry window holds it: texts as shown, amounts as confirmed.
struct RigaManuale {
    Registro registro = Registro::Acquisti;
    std::string sezione = "1";        // Text1
    std::string data_registrazione;   // Text9, "dd/mm/yyyy"
    std::string numero;               // text2: sales and receipts
    std::string documento_fornitore;  // text2F: purchases, free text
    std::string data_documento;       // text3, "dd/mm/yyyy"
    std::string protocollo;           // text4: purchases
    std::string intestatario;         // text5: the party's name (purchases, sales)
    core::Valuta imponibile;          // text6
    std::string codice_iva;           // text7
    core::Valuta imposta;             // text8
    bool differita = false;           // Check1: sales only
    // The rate and share of the code the VAT was computed with, as the form read them; none: the save reads
    // them.
    std::optional<CifreCodice> cifre{};
};

// Whether a party of this chart kind may stand on the register: customers on sales, suppliers and agents on
// purchases.
bool intestatario_ammesso(Registro registro, const std::string& tipo_conto);

// The save's checks in their order; nothing shown, nothing written. A date that is not a valid one (the
// working year's for the registration) is refused after its emptiness check in the words of its field's own
// check, with the reason (`core::data_non_valida`), and a number that does not fit its five digits, or a
// supplier's number longer than 16 characters, with a beep.
std::optional<ErroreRegistro> controlla_riga_manuale(core::Contesto& ctx, const RigaManuale& r);

enum class EsitoManuale { Registrata, Rifiutata, Fallita };
struct RisultatoManuale {
    EsitoManuale esito = EsitoManuale::Fallita;
    std::optional<ErroreRegistro> errore;  // Rifiutata: what to show and where
    std::string chiave;                    // the line's key (" 42")
    std::string chiave_sospesa;            // the item's key, deferred sales lines only
    core::Registrato registrato;           // Registrata: where the stored line falls in the books
};

// Checks, then one unit of work: the register's counter taken, the line inserted (a key already used passes
// on to the next number), for a purchase line the section's protocol counter raised to its protocol and, for
// a deferred sales line, the counter "is" and its item. A deferred sales line carries the "x" whatever its
// VAT. Store failures are reported once the unit is over; nothing is then written. A line no period of the
// working year can take any more (its books printed the year past its month) is refused, on Text9, with what
// they printed and where to register it (`rifiuto_fuori_anno`); nothing is written.
RisultatoManuale registra_riga_manuale(core::Contesto& ctx, const RigaManuale& r);

// ---- Annulment ----

struct DocumentoRegistro {
    Registro registro = Registro::Acquisti;
    std::string sezione;       // Text1
    std::string numero;        // text2: protocol, invoice or receipts number
    std::string data_fattura;  // text3, sales only: compared as typed
};

// The five-digit number of a typed one; empty when it is not a number of at most five digits.
std::string numero_registro(const std::string& numero);

// Whether a line belongs to the document: the first character of `registro` is the section for purchases and
// sales (so "3x" is section 3), the whole field for receipts; sales also by the invoice date as typed.
bool appartiene(const core::RecIvaAcquisti& r, const DocumentoRegistro& d);
bool appartiene(const core::RecIvaVendite& r, const DocumentoRegistro& d);
bool appartiene(const core::RecIvaCorrispettivi& r, const DocumentoRegistro& d);

// The checks of the delete button: section, number, and for sales the invoice date.
std::optional<ErroreRegistro> controlla_documento(const DocumentoRegistro& d);

struct ConteggioAnnullamento {
    int righe = 0;
    bool sospesa = false;  // sales: a deferred-VAT item stands under the document's key
};
// Counts the document's lines (and looks its item up). A failed read is reported and answered with its status.
int conta_righe_documento(core::Contesto& ctx, const DocumentoRegistro& d, ConteggioAnnullamento& out);

// The question before the delete, short or, with a deferred-VAT item, long.
std::string testo_conferma_annullamento(int righe, bool sospesa);

// Whether the document's lines may go, asked before the question: the annulment's own unit of work, given up at
// its end, so that a document a definitive print holds is refused, naming the print and the date a correction
// takes, before anything is asked. What refuses, or a failed read, is shown; nothing is written.
bool annullabile(core::Contesto& ctx, const DocumentoRegistro& d);

// Deletes every line of the document and, for sales, every deferred-VAT item under its key, in one unit of work.
// A document without lines keeps its items. A failed read or delete is reported and nothing is deleted.
// `cancellate` receives the lines deleted.
int annulla_righe_documento(core::Contesto& ctx, const DocumentoRegistro& d, int* cancellate = nullptr);

}  // namespace vat
