#pragma once
// Customer credit notes: the save of a new note and the revision of a posted one. A note credits the customer
// with its total under the item of the invoice it names, debits its counter-accounts and the VAT account, and
// writes negative register lines, its entry rows, one due date and, when its VAT is deferred, one deferred-VAT
// item: all in one unit of work. A revision removes the posted note and writes the corrected one in one unit
// of work; the note's entry rows stay under the old posting number.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/print/avvisi_stampa.h"
#include "core/valuta.h"
#include "postings/comuni.h"
#include "journal/movimenti.h"
#include "postings/vendite.h"
#include "vat/codici_registrati.h"
#include "vat/voci_pagate.h"

namespace postings {

// The note as the form holds it.
struct NotaCredito {
    std::string data_registrazione;  // Text1
    std::string sezione = "1";       // Text9
    std::string numero;              // text2
    std::string data_documento;      // text3; empty or a mask: the registration date
    std::string descrizione;         // text4
    std::string numero_fattura;      // text7: the invoice the note refers to
    std::string data_fattura;        // text8
    std::string cliente;             // text5
    core::Valuta totale;             // text6
    bool differita = false;          // Check1
    std::array<RigaFattura, RIGHE_FATTURA> righe{};
};

// Which form saves: the registration (`mccv`) or the revision (`mccv2`), which takes a registration date
// before the document date and writes the due dates only when asked.
enum class ModuloNota { Registrazione, Revisione };

enum class CampoNota { Nessuno, Text1, Text9, text2, text3, text5, text6, text7, text8, controp, imponibile, codiva };
struct ErroreNota {
    std::string messaggio;  // empty: a beep alone
    int stile = 48;
    std::string titolo;
    CampoNota campo = CampoNota::Nessuno;
    int riga = -1;
    bool beep = true;
    bool operator==(const ErroreNota&) const = default;
};

// The checks of the save in their order, the document date completed first. Nothing shown, nothing written.
std::optional<ErroreNota> controlla_nota(core::Contesto& ctx, NotaCredito& n, ModuloNota modulo);

enum class EsitoNota {
    Registrata,
    Rifiutata,   // `errore` says what to show and where: nothing written
    Modificata,  // the posting under revision changed meanwhile (its message shown): nothing written
    Fallita,     // a store failure, reported: nothing written
};
struct RisultatoNota {
    EsitoNota esito = EsitoNota::Fallita;
    std::optional<ErroreNota> errore;
    std::string numero;            // the new posting number
    core::Registrato registrato;  // Registrata: where each stored line falls in the books
};

// `registra_movimento` of `mccv`. After the commit the description is remembered and the image offer prepared.
RisultatoNota registra_nota_credito(core::Contesto& ctx, NotaCredito& n);

// A posted note, read for revision: what the form shows and what finds its records in the other files.
struct NotaRegistrata {
    journal::MovimentoRegistrato movimento;
    NotaCredito nota;
    std::string codice_cliente;
    std::string numero5;         // the document number of the register and the deferred-VAT item
    std::string data_documento;  // "yyyymmdd"
    bool differita = false;      // as stored: whether it has a deferred-VAT item
    bool incassata = false;      // one of its due dates or its deferred-VAT item is already collected
    bool scadenze_incassate = false;  // a due date collected
    vat::VociDatate incassi;          // its collected item and the collection with the VAT giro that holds it
    vat::CodiciDelDocumento codici_registrati;  // the rate each code of its register lines carries
};

// The question before the revision of a collected note: what it reopens, and what it must leave as it is for the
// item a collection holds to stay.
std::string domanda_nota_incassata(const NotaRegistrata& o);

// `carica_revisione` without the removal: reads posting `numero`. STATO_NON_TROVATO when it has no line.
int carica_nota_credito(core::Contesto& ctx, const std::string& numero, NotaRegistrata& out);

// Whether `numero` of `sezione` is taken in the register by another document than the note under revision.
bool numero_nota_occupato(core::Contesto& ctx, const NotaRegistrata& originale, const std::string& sezione,
                          const std::string& numero);

// `registra_movimento` of `mccv2`: removes `originale` (journal lines and totals, register lines, due dates,
// deferred-VAT item) and posts `n` under a new number; due dates only with `scadenze` (Check2).
RisultatoNota registra_revisione_nota(core::Contesto& ctx, const NotaRegistrata& originale, NotaCredito& n,
                                      bool scadenze);
// "&Elimina": the removal alone.
RisultatoNota elimina_nota_credito(core::Contesto& ctx, const NotaRegistrata& originale);

}  // namespace postings
