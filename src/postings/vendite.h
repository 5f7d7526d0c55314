#pragma once
// Sales invoices: how a save fills the sales records ("iv", "is", "nx"), the merging of the rows by account and
// by VAT code, the checks of the form and the save itself. The save posts the journal through the journal's
// posting service and writes everything else in the same unit of work: all of the invoice or none of it.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/print/avvisi_stampa.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/records/iva_vendite.h"
#include "core/store/records/ultime_righe.h"
#include "core/valuta.h"
#include "journal/movimenti.h"
#include "vat/codici_iva.h"
#include "vat/registro_vendite.h"

namespace vat {
class CodiciDelDocumento;
}

namespace postings {

inline constexpr int RIGHE_FATTURA = 9;
inline constexpr const char* CONTO_IVA_VENDITE = "00012";
inline constexpr const char* CONTO_IVA_ESIGIBILITA_DIFFERITA = "00025";
inline constexpr int16_t IVA_DIFFERITA_FATTURA = 2;
inline constexpr int RATE_MASSIME = 4;

// Kinds of posting in "nx".
inline constexpr const char* ULTIME_FATTURA_VENDITA = "FV";
inline constexpr const char* ULTIME_FATTURA_ACQUISTO = "FA";
inline constexpr const char* ULTIME_INCASSO = "IF";
inline constexpr const char* ULTIME_PAGAMENTO = "PF";
inline constexpr const char* ULTIME_CORRISPETTIVI = "CO";

inline constexpr const char* MSG_DATA_PRECEDENTE = "La data di registrazione è precedente alla data del documento";
inline constexpr const char* MSG_NO_CLIENTE = "NON E' STATO INSERITO IL CLIENTE";
inline constexpr const char* MSG_NO_NUMERO = "NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO";
inline constexpr const char* MSG_NO_IMPORTO = "NON E' STATO INSERITO L'IMPORTO DELLA FATTURA";
inline constexpr const char* MSG_CONTROPARTITA_SENZA_IMPONIBILE =
    "E' STATA INSERITA LA CONTROPARTITA MA NON L'IMPONIBILE";
inline constexpr const char* MSG_IMPONIBILE_SENZA_CONTROPARTITA =
    "E' STATO INSERITO L'IMPONIBILE MA NON LA CONTROPARTITA ";
inline constexpr const char* MSG_IMPONIBILE_SENZA_CODICE = "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA";
inline constexpr const char* MSG_IVA_SENZA_CONTROPARTITA = "E' STATO INSERITO UN IMPORTO IVA MA NON LA CONTROPARTITA";
inline constexpr const char* MSG_IVA_SENZA_CODICE = "E' STATO INSERITO UN IMPORTO IVA MA NON IL CODICE IVA";
inline constexpr const char* MSG_FATTURA_REGISTRATA = "Fattura già registrata";
inline constexpr const char* TITOLO_SBILANCIO = "SBILANCIO";
inline constexpr const char* MSG_NESSUNA_IVA = "Non è stato inserito nessun importo Iva.";
std::string messaggio_sottoconto_mancante(const std::string& nome);

// ---- Keys and records ----

// The register lines and deferred-VAT items are the VAT area's: a sales save fills them as a line typed straight
// into the register is filled.
using vat::CHIAVE_CONTATORE_IS;
using vat::CHIAVE_CONTATORE_IV;
using vat::chiave_documento;
using vat::chiave_registro_numero;
using vat::numero_zeri;
using vat::registro_riga;
using vat::riga_iva_vendite;
using vat::SUFFISSO_IVA_DIFFERITA;
using vat::TestataVendita;
using vat::voce_iva_sospesa;

// "FV" & "00123": the entry of a party in "nx".
std::string chiave_ultime_righe(const std::string& tipo, const std::string& codice_parte);
// A journal line of a sales document: the account and its amounts, with `descrizione` and the header's six-digit
// number, document date, section and deferral mark.
journal::RigaMovimento riga_giornale_vendite(const TestataVendita& t, const std::string& descrizione,
                                             const std::string& conto, core::Valuta dare, core::Valuta avere);

// Reads the entry of a party in "nx"; STATO_NON_TROVATO when it has none. Not reported.
int leggi_ultime_righe(core::Contesto& ctx, const std::string& tipo, const std::string& codice_parte,
                       core::RecUltimeRighe& out);

// ---- The invoice as the form holds it ----

struct RigaFattura {
    std::string controp;  // sub-account or customer name
    core::Valuta imponibile;
    std::string codiva;
    core::Valuta importoiva;
    // The amount cells as shown, kept in the entry rows.
    std::string testo_imponibile;
    std::string testo_iva;
    // The rate and share of `codiva` the VAT was computed with, as the form read them; none: the save reads
    // them.
    std::optional<vat::CifreCodice> cifre{};
};

struct FatturaVendita {
    std::string data_registrazione;  // Text1
    std::string numero;              // text2
    std::string data_documento;      // text3; empty or a mask: the registration date
    std::string descrizione;         // text4
    std::string cliente;             // text5
    core::Valuta totale;             // text6
    std::string sezione = "1";       // text7
    bool differita = false;          // Check1
    bool scadenze = true;            // the revisions' "Registra anche nello scadenzario"
    std::array<RigaFattura, RIGHE_FATTURA> righe{};
};

// The total as the form keeps it: taxable then VAT of every row.
core::Valuta ricalcola_totale(std::span<const RigaFattura> righe);

// The cell of a row that a row check names; each form maps it onto its own field enum.
enum class CellaRiga { controp, imponibile, codiva };
template <class Campo>
Campo campo_della_cella(CellaRiga c) {
    switch (c) {
        case CellaRiga::controp: return Campo::controp;
        case CellaRiga::imponibile: return Campo::imponibile;
        case CellaRiga::codiva: return Campo::codiva;
    }
    return Campo::controp;
}
struct RifiutoRiga {
    const char* messaggio;
    CellaRiga cella;
    int riga;
};
// The row checks every VAT document makes: an account without an amount, an amount (negative too) without its
// account or VAT code; the first row that fails, in order.
std::optional<RifiutoRiga> controlla_righe(std::span<const RigaFattura> righe);

// Sums in first-met order; rows with empty text stay out (they are never posted). Accounts by exact text, VAT
// codes by their folded form (codice_piegato), which `testo` then holds: "i2" and "I2 " are one register line.
struct Somma {
    std::string testo;
    core::Valuta imponibile;
    core::Valuta imposta;
};
std::vector<Somma> somma_per_contropartita(std::span<const RigaFattura> righe);
std::vector<Somma> somma_per_codice_iva(std::span<const RigaFattura> righe);
// Folds each row's VAT code as the table's index compares it: a save does so first, so that its register lines,
// its entry rows and every look-up by code see one form.
void piega_codici(std::span<RigaFattura> righe);
// What a save registers each row's code with: the figures the row was computed with. A row without them (a
// save not made from a form) takes the table's as read here, before the save's unit of work, which checks
// them again.
void completa_cifre(core::Contesto& ctx, std::span<RigaFattura> righe);
// `tabella`, the record of `codice`, with the rate and share the first of its rows was computed with.
core::RecCodiceIva come_calcolato(std::span<const RigaFattura> righe, const std::string& codice,
                                  core::RecCodiceIva tabella);
// The codes a save's lines take from the table, each with the figures of its rows, for the table's gate
// (vat::TabellaAllaRegistrazione); a code a revision keeps from its original (`registrati`) takes nothing
// from it.
std::vector<vat::CodiceCalcolato> codici_calcolati(std::span<const RigaFattura> righe,
                                                   const vat::CodiciDelDocumento* registrati);

// The deferred-VAT items of an invoice: one per instalment when there are two or more (each share rounded to
// the cent, the remainder on the first), otherwise one for the whole invoice. Items whose VAT is 0 are dropped.
struct QuotaSospesa {
    core::Valuta imponibile;
    core::Valuta imposta;
    core::Valuta totale;
};
std::vector<QuotaSospesa> quote_sospese(core::Valuta imponibile, core::Valuta imposta, core::Valuta totale,
                                        std::span<const core::Valuta> rate);

// ---- Checks ----

enum class Campo { Nessuno, Text1, text2, text3, text5, text6, text7, controp, imponibile, codiva };
struct ErroreFattura {
    std::string messaggio;  // empty: a beep alone
    int stile = 48;
    std::string titolo;
    Campo campo = Campo::Nessuno;
    int riga = -1;
    bool beep = true;
    bool operator==(const ErroreFattura&) const = default;
};

// ---- The save ----

// The four forms that save a sales invoice.
enum class Variante {
    Fattura,             // mcfv
    Differita,           // mcfv5: always deferred, some VAT required, one deferred-VAT item for the whole invoice
    Revisione,           // mcfv2: replaces a posted invoice
    RevisioneDifferita,  // mcfv52: mcfv5's save replacing a posted invoice
};
bool revisione(Variante v);
bool sempre_differita(Variante v);

struct FatturaRegistrata;  // revisione_vendite.h

// The form's checks in their order, the document date completed first. Nothing shown, nothing written. A
// revision passes its original, whose own section and number are not "already registered".
std::optional<ErroreFattura> controlla_fattura(core::Contesto& ctx, FatturaVendita& f,
                                               Variante v = Variante::Fattura,
                                               const FatturaRegistrata* originale = nullptr);

enum class EsitoVendita { Registrata, Rifiutata, Fallita };
struct RisultatoVendita {
    EsitoVendita esito = EsitoVendita::Fallita;
    std::optional<ErroreFattura> errore;  // Rifiutata: what to show and where
    std::string numero;                   // the posting number
    core::Registrato registrato;          // Registrata: where each stored line falls in the books
};

// Checks, then one unit of work: the number checked again, the journal lines and entry rows, the register lines,
// the due dates, the deferred-VAT items and the customer's "nx" entry. After the commit the description is
// remembered and the image offer prepared (ctx.chiave_immagine ...). Store failures are shown after the unit.
// A revision (`originale` given) first removes the original in the same unit, refused when it changed since it
// was read; it makes due dates only with `scadenze`, and leaves "nx", the descriptions and the image alone.
RisultatoVendita registra_fattura(core::Contesto& ctx, FatturaVendita& f, Variante v = Variante::Fattura,
                                  const FatturaRegistrata* originale = nullptr);

// Whether section & number already stand in "iv"; `propria` (a revised invoice's own section & five-digit
// number) does not count.
bool fattura_registrata(core::Contesto& ctx, const std::string& sezione, const std::string& numero,
                        const std::string& propria = {});

}  // namespace postings
