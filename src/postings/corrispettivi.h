#pragma once
// Daily receipts: a day's takings of one VAT register section as one posting of type "co". The cash account is
// debited with the day's total, the counter-accounts are credited with their taxable amounts and "00013" with
// the VAT; the receipts VAT register ("ic") gets one line per VAT code. The journal goes through the journal's
// posting service; the register lines, the section's number counter and the "nx" entry are written in the same
// unit of work. Questions are asked before the unit opens, never inside it.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/contesto.h"
#include "core/print/avvisi_stampa.h"
#include "core/store/records/iva_corrispettivi.h"
#include "core/store/store.h"
#include "core/valuta.h"
#include "journal/movimenti.h"
#include "postings/vendite.h"
#include "vat/codici_registrati.h"

namespace postings {

inline constexpr int RIGHE_CORRISPETTIVO = 9;
inline constexpr const char* CONTO_IVA_CORRISPETTIVI = "00013";
inline constexpr const char* PREFISSO_CONTATORE_CORRISPETTIVI = "co";
inline constexpr const char* CHIAVE_CONTATORE_IC = "ic";
// The one "nx" entry of all receipts postings: "CO" & this.
inline constexpr const char* PARTE_ULTIME_CORRISPETTIVI = "00000";
inline constexpr int CIFRE_NUMERO_CORRISPETTIVO = 5;
inline constexpr int CIFRE_NUMERO_GIORNALE = 6;

inline constexpr const char* MSG_CORRISPETTIVO_REGISTRATO = "Documento già registrato";
inline constexpr const char* MSG_NUMERO_OCCUPATO =
    "Un'altra registrazione è stata nel frattempo effettuata con il numero di documento inserito. Si vuole "
    "effettuare la registrazione con il primo numero successivo disponibile ?";
inline constexpr const char* MSG_NUMERI_ESAURITI = "Non ci sono altri numeri di documento disponibili nel registro";
inline constexpr const char* MSG_NO_CONTO = "NON E' STATO INSERITO IL CONTO";
inline constexpr const char* MSG_NO_IMPORTO_CORRISPETTIVO = "NON E' STATO INSERITO L'IMPORTO ";

// "co1".."co9".
std::string contatore_corrispettivi(const std::string& sezione);
// Section digit & number with zeros to five digits: index 10 of "ic".
std::string chiave_corrispettivo(const std::string& sezione, const std::string& numero);
// Whether section & number already stand in "ic"; `propria` (a revised posting's own key) does not count.
bool corrispettivo_registrato(core::Contesto& ctx, const std::string& sezione, const std::string& numero,
                              const std::string& propria = {});
// The register lines of one posting, found by its index-10 key, with their line numbers.
std::vector<std::pair<std::string, core::RecIvaCorrispettivi>> righe_corrispettivo(
    core::File<core::RecIvaCorrispettivi>& ic, const std::string& chiave);
// Deletes them; the first failed delete's status is returned, reported at `posizione` through `s`.
int togli_righe_corrispettivo(core::File<core::RecIvaCorrispettivi>& ic, const std::string& chiave,
                              core::Segnalazioni& s, int posizione);

// The section counter's value for the number proposal; nothing when it cannot be read (reported at
// `posizione`).
std::optional<int32_t> ultimo_corrispettivo(core::Contesto& ctx, const std::string& sezione, int posizione);

// "Scorporo Iva": a gross amount split into its taxable part and its VAT at `aliquota` percent. The taxable
// part is the gross over (1 + rate), to the cent; when it and its own VAT overshoot the gross by one cent, the
// cent comes off the taxable part. A negative gross mirrors the positive one.
struct Scorporo {
    core::Valuta imponibile;
    core::Valuta imposta;
};
Scorporo scorpora_iva(core::Valuta lordo, double aliquota);

// ---- The receipts as the form holds them ----

struct Corrispettivo {
    std::string data_registrazione;  // Text1
    std::string numero;              // text2; the save may move it to the next free number
    std::string data_documento;      // text3; empty or a mask: the registration date
    std::string descrizione;         // text4
    std::string cassa;               // text5, the cash or bank sub-account's name
    core::Valuta totale;             // text6
    std::string sezione = "1";       // text7
    std::vector<RigaFattura> righe = std::vector<RigaFattura>(RIGHE_CORRISPETTIVO);
};

enum class CampoCorrispettivo { Nessuno, Text1, text2, text3, text5, text6, controp, imponibile, codiva };
struct ErroreCorrispettivo {
    std::string messaggio;  // empty: nothing shown
    int stile = 48;
    std::string titolo;
    CampoCorrispettivo campo = CampoCorrispettivo::Nessuno;
    int riga = -1;
    bool beep = true;
    bool operator==(const ErroreCorrispettivo&) const = default;
};

enum class EsitoCorrispettivo { Registrato, Rifiutato, Fallito };
struct RisultatoCorrispettivo {
    EsitoCorrispettivo esito = EsitoCorrispettivo::Fallito;
    std::optional<ErroreCorrispettivo> errore;  // Rifiutato: what to show and where
    std::string numero;                         // the posting number
    core::Registrato registrato;                // Registrato: where each stored line falls in the books
};

// A posting read back for its revision: the form's values and what finds its register lines.
struct CorrispettivoRegistrato {
    journal::MovimentoRegistrato movimento;
    Corrispettivo corrispettivo;
    std::string chiave;  // section & five-digit number, index 10 of "ic"
    vat::CodiciDelDocumento codici_registrati;  // the rate each code of its register lines carries
};

// The form's checks in their order, the document date completed first. Nothing shown, nothing written. A
// revision (`originale` given) accepts a registration date before the document date and names a
// counter-account missing from the chart.
std::optional<ErroreCorrispettivo> controlla_corrispettivo(core::Contesto& ctx, Corrispettivo& c,
                                                           const CorrispettivoRegistrato* originale = nullptr);

// Checks; the number question when the number is taken (the receipts then take the next free one). Then one
// unit of work: the number checked again (taken meanwhile: rolled back and asked again), the journal lines and
// entry rows, the register lines, the section counter raised when the number is greater than its value, the
// "nx" entry. After the commit the description is remembered.
RisultatoCorrispettivo registra_corrispettivo(core::Contesto& ctx, Corrispettivo& c);

// Reads posting `numero` as the revision form shows it. STATO_NON_TROVATO when it has no line. Nothing written.
int carica_corrispettivo(core::Contesto& ctx, const std::string& numero, CorrispettivoRegistrato& out);

// The revision's save: in one unit of work the original (as read) leaves the journal, the running totals and
// the register, and the edited receipts are posted under a new posting number. The section counter, "nx" and
// the descriptions stay as they are. A posting changed since it was read is refused
// (journal::MSG_REGISTRAZIONE_MODIFICATA), nothing written.
RisultatoCorrispettivo registra_revisione_corrispettivo(core::Contesto& ctx, const CorrispettivoRegistrato& originale,
                                                        Corrispettivo& c);

// "&Elimina" once confirmed, in one unit of work: the posting read as `originale` leaves the journal (its lines
// with their running totals) and every register line of its section and number goes, whatever its date. Its
// entry rows and every counter stay. A posting changed meanwhile is told (journal::MSG_REGISTRAZIONE_MODIFICATA)
// and left; store failures are shown.
journal::EsitoMovimento elimina_corrispettivo(core::Contesto& ctx, const CorrispettivoRegistrato& originale);

}  // namespace postings
