#pragma once
// Revision and deletion of a posted sales invoice. Reading it back changes nothing; its removal (journal lines
// with their running totals, register lines, deferred-VAT items, due dates) runs inside the unit of work of the
// re-post or of the deletion, and only while its journal lines are as they were read. Its entry rows stay in
// "tt" under the old posting number.
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/errori.h"
#include "journal/movimenti.h"
#include "postings/vendite.h"
#include "vat/codici_registrati.h"
#include "vat/liquidazione_voci.h"
#include "vat/voci_pagate.h"

namespace postings {

inline constexpr const char* MSG_RIGHE_ECCEDENTI =
    "La registrazione ha più righe di quante il modulo ne mostri: sono caricate le prime nove.";

class VociDellaRevisione;

struct FatturaRegistrata {
    journal::MovimentoRegistrato movimento;  // as read
    FatturaVendita fattura;                   // the fields of the revision form
    // What finds the invoice's records in the other files, from its first journal line.
    std::string sezione;
    std::string numero5;
    std::string data_documento;  // "yyyymmdd"
    std::string codice_cliente;
    bool sospese = false;         // its deferred-VAT items go with it
    bool righe_eccedenti = false; // more entry rows than the form holds: the first nine were loaded
    bool incassata = false;       // a due date collected or a deferred-VAT item with its collection date
    bool scadenze_incassate = false;  // a due date collected
    vat::VociDatate incassi;          // its collected items and the collections with the VAT giro that hold them
    vat::CodiciDelDocumento codici_registrati;  // the rate each code of its register lines carries
};

// The question before the revision of a collected invoice: what it reopens, and what it must leave as it is for
// the items a collection holds to stay.
std::string domanda_fattura_incassata(const FatturaRegistrata& f);

// Section & five-digit number: the invoice's own key in "iv".
std::string chiave_propria(const FatturaRegistrata& f);

// Reads posting `numero` for the revision form of variant `v` (the deferred-VAT revision always takes the
// deferred-VAT items along). STATO_NON_TROVATO when the posting has no line. Nothing is written or shown.
int carica_fattura(core::Contesto& ctx, const std::string& numero, Variante v, FatturaRegistrata& out);

// The invoice as the definitive prints find it.
vat::DocumentoIva documento_iva(const FatturaRegistrata& f);

// Removes the invoice inside the caller's unit of work, through `prima_nota` (opened by the caller, which
// keeps entry rows). Cambiato when its journal lines are no longer as read; failures go to `s`. An invoice whose
// items a collection with the giro holds is refused (Fallito), unless a revision passes `conserva`: its items then
// stay, read into `conserva` for the save to write its own over them.
journal::EsitoMovimento togli_fattura(core::Contesto& ctx, journal::PrimaNota& prima_nota, const FatturaRegistrata& f,
                                      core::Segnalazioni& s, VociDellaRevisione* conserva = nullptr);

// "&Elimina" once confirmed: the removal in one unit of work. A posting changed meanwhile is told
// (journal::MSG_REGISTRAZIONE_MODIFICATA) and left; store failures are shown.
journal::EsitoMovimento elimina_fattura(core::Contesto& ctx, const FatturaRegistrata& f);

}  // namespace postings
