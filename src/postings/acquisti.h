#pragma once
// Purchase invoices and supplier credit notes: the checks of their forms and their one save. The journal goes
// through the journal's posting service; the purchase VAT register ("ia"), the protocol counter of the section,
// the supplier's due dates, the deferred-VAT items ("if") and the supplier's "nx" entry are written in the same
// unit of work. Questions are asked before the unit opens, never inside it.
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/print/avvisi_stampa.h"
#include "core/store/records/codice_iva.h"
#include "core/store/records/iva_acquisti.h"
#include "core/store/records/piano_conti.h"
#include "core/store/records/iva_sospesa.h"
#include "core/valuta.h"
#include "postings/comuni.h"
#include "postings/vendite.h"
#include "vat/registri_manuali.h"

namespace postings {

inline constexpr int RIGHE_FATTURA_ACQUISTO = 16;
inline constexpr int RIGHE_NOTA_CREDITO_FORNITORE = 9;
inline constexpr const char* CONTO_IVA_ACQUISTI = "00011";
inline constexpr const char* CONTO_IVA_INDETRAIBILE = "00014";
inline constexpr const char* CONTO_IVA_DETRAIBILITA_DIFFERITA = "00026";
inline constexpr const char* PREFISSO_CONTATORE_PROTOCOLLO = vat::PREFISSO_CONTATORE_PROTOCOLLO;
inline constexpr const char* CHIAVE_CONTATORE_ISF = "isf";
inline constexpr const char* SUFFISSO_IVA_INDETRAIBILE = " (Iva ind.)";
inline constexpr int CIFRE_PROTOCOLLO = 5;
inline constexpr int LUNGHEZZA_NUMERO_DOCUMENTO = 16;

inline constexpr const char* MSG_NO_PROTOCOLLO = "NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO";
inline constexpr const char* MSG_PROTOCOLLO_REGISTRATO = "Protocollo già registrato";
inline constexpr const char* MSG_PROTOCOLLO_OCCUPATO =
    "Un'altra registrazione è stata nel frattempo effettuata con il numero di protocollo inserito. Si vuole "
    "effettuare la registrazione con il primo numero successivo disponibile ?";
inline constexpr const char* MSG_DOCUMENTO_REGISTRATO =
    "Una fattura con lo stesso numero e data risulta già registrata. Procedere ugualmente con la registrazione ?";
inline constexpr const char* MSG_PROTOCOLLI_ESAURITI = "Non ci sono altri numeri di protocollo disponibili nel registro";

// "prot1".."prot9".
std::string contatore_protocollo(const std::string& sezione);
// Section digit & protocol with zeros to five digits: index 11 of "ia".
std::string chiave_registro_protocollo(const std::string& sezione, const std::string& protocollo);
// Whether section & protocol already stand in "ia"; `propria` (a revised document's own section & five-digit
// protocol) does not count.
bool protocollo_registrato(core::Contesto& ctx, const std::string& sezione, const std::string& protocollo,
                           const std::string& propria = {});

// "Protocollo già registrato", naming the first protocol after `protocollo` that the section has not used
// (`propria` counts as free), or that none is left.
std::string testo_protocollo_registrato(core::Contesto& ctx, const std::string& sezione,
                                        const std::string& protocollo, const std::string& propria = {});

// The section counter's value for the protocol proposal; nothing when it cannot be read (reported at
// `posizione`).
std::optional<int32_t> ultimo_protocollo(core::Contesto& ctx, const std::string& sezione, int posizione);

// Whether a chart entry is one a purchase may name as its supplier (a supplier or an agent).
bool tipo_fornitore(const core::RecPianoConti& v);

// "Aggiorna scheda": stores `condizione` on the supplier (or agent) named `nome`, its other fields as they stand
// now. False when there is no such supplier or the write failed.
bool aggiorna_condizione_fornitore(core::Contesto& ctx, const std::string& nome, const std::string& condizione);

// ---- The document as the form holds it ----

enum class TipoAcquisto { Fattura, NotaCredito };

struct DocumentoAcquisto {
    TipoAcquisto tipo = TipoAcquisto::Fattura;
    std::string data_registrazione;  // Text1
    std::string numero;              // text2, free text
    std::string data_documento;      // text3; empty or a mask: the registration date
    std::string descrizione;         // text4
    std::string fornitore;           // text5
    core::Valuta totale;             // text6
    std::string protocollo;          // text7; the save may move it to the next free number
    std::string sezione = "1";       // text8 on invoices, text10 on credit notes
    bool con_pagamento = false;      // invoices: a payment term is shown (Combo1 not empty)
    bool differita = false;          // Check1
    bool scadenze = true;            // revisions: "Registra anche nello scadenzario" (check2)
    std::string riferimento_numero;  // credit notes: the credited invoice's number (text8)...
    std::string riferimento_data;    // ... and date (Text9)
    std::vector<RigaFattura> righe;  // 16 on invoices, 9 on credit notes
};

// ---- Checks ----

enum class CampoAcquisto {
    Nessuno, Text1, numero, data_documento, fornitore, totale, protocollo, sezione, riferimento_numero,
    riferimento_data, controp, imponibile, codiva
};
struct ErroreAcquisto {
    std::string messaggio;  // empty: nothing shown
    int stile = 48;
    std::string titolo;
    CampoAcquisto campo = CampoAcquisto::Nessuno;
    int riga = -1;
    bool beep = true;
    bool operator==(const ErroreAcquisto&) const = default;
};

struct AcquistoRegistrato;  // revisione_acquisti.h

// The form's checks in their order, the document date completed first. Nothing shown, nothing written. A
// revision passes its original: a registration date before the document's is accepted, and an account or
// supplier name no longer in the chart is told by name.
std::optional<ErroreAcquisto> controlla_acquisto(core::Contesto& ctx, DocumentoAcquisto& d,
                                                 const AcquistoRegistrato* originale = nullptr);

// Whether a row of a purchase keeps its VAT deferred, its register line marked and its settlement waiting for the
// payment: a row of some VAT on a deductible code of a document whose VAT is deferred. Any other row the
// settlement of its registration month counts.
bool riga_differita(bool differita, const core::RecCodiceIva& codice, core::Valuta imposta);
// The same for a row as a form shows it, its code looked up; a code not in the table keeps nothing deferred.
bool riga_differita(core::Contesto& ctx, bool differita, const RigaFattura& riga);

// ---- The save ----

enum class EsitoAcquisto { Registrato, Rifiutato, Fallito };
struct RisultatoAcquisto {
    EsitoAcquisto esito = EsitoAcquisto::Fallito;
    std::optional<ErroreAcquisto> errore;  // Rifiutato: what to show and where
    std::string numero;                    // the posting number
    core::Registrato registrato;           // Registrato: where each stored line falls in the books
};

// Checks; the duplicate-invoice question; the protocol question when the protocol is taken (the document then
// takes the next free one). Then one unit of work: the protocol checked again (taken meanwhile: rolled back and
// asked again), the journal lines and entry rows, the register lines, the section counter raised when the
// protocol is greater than its value, the due dates, the deferred-VAT items and, on invoices, the supplier's
// "nx" entry. After the commit the description is remembered and the image offer prepared.
// A revision (`originale` given) first removes the original in the same unit, refused when it changed since it
// was read; its own protocol counts as free. It asks no duplicate question, makes due dates only with
// `d.scadenze` and the supplier's stored terms, and leaves the section counter, "nx", the descriptions and the
// image alone.
RisultatoAcquisto registra_acquisto(core::Contesto& ctx, DocumentoAcquisto& d,
                                    const AcquistoRegistrato* originale = nullptr);

}  // namespace postings
