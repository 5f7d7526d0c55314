#pragma once
// VAT due on collection or deductible on payment: the collection of a customer's deferred-VAT invoices, which
// moves their VAT from 00025 to sales VAT, and the payment of a supplier's, which moves it from 00026 to purchase
// VAT; both date their items and close the chosen due dates, running the same code over a side (`LatoDifferito`).
// Then the dating of sales items collected otherwise, with or without the VAT giro. Items are read again by their
// key inside the save's unit of work: one gone, or collected meanwhile, refuses the whole save.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/print/avvisi_stampa.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/store.h"
#include "core/valuta.h"
#include "postings/incassi.h"
#include "vat/voci_sospese.h"

namespace postings {

inline constexpr int16_t IVA_DIFFERITA_INCASSO = 2;
inline constexpr int ARCHIVIO_IVA_SOSPESA = 49;
inline constexpr int POS_SCRITTURA_VOCE = 29765;

inline constexpr const char* MSG_NESSUNA_FATTURA = "Non è stata selezionata nessuna fattura";
inline constexpr const char* MSG_NO_CLIENTE_DIFFERITA = "Non è stato inserito il cliente";
inline constexpr const char* MSG_NO_FORNITORE_DIFFERITA = "Non è stato inserito il fornitore";
inline constexpr const char* MSG_NO_CONTROPARTITA_DIFFERITA = "Non è stata inserita la contropartita";
inline constexpr const char* MSG_NO_DATA_DOCUMENTO = "Non è stata inserita la data documento";
inline constexpr const char* DOMANDA_DATA_INCASSO =
    "Gli importi selezionati saranno considerati incassati e rientreranno nella liquidazione Iva della data "
    "indicata. Confermare l'operazione?";
inline constexpr const char* DOMANDA_DATA_PAGAMENTO =
    "Gli importi selezionati saranno considerati pagati e rientreranno nella liquidazione Iva della data "
    "indicata. Confermare l'operazione?";

// Reading the items is the VAT area's: its manual items and situation list them as the collections do.
using vat::numero_cinque;
using vat::POS_LETTURA_VOCE;
using vat::POS_NOMI_VOCI;
using vat::valore_cifre;
using vat::voci_iva_sospesa;
using vat::VoceSospesa;

// Everything in which the collection (MCIF55) and the payment (MCPF55) differ.
struct LatoDifferito {
    bool incasso;
    const char* nome_form;
    const char* titolo;
    const char* etichetta_parte;         // label of text5
    const char* descrizione;             // preset of text4
    const char* intestazione_voci;       // heading over List1
    const char* titolo_voci;             // title of List1
    const char* intestazione_scadenze;   // heading over List2
    const char* titolo_scadenze;         // title of List2
    std::vector<std::string> tipi;       // kinds accepted as the party
    const char* tipo_ricerca;            // kind the party field completes
    const char* msg_no_parte;
    const char* conto_differita;         // 00025 / 00026
    const char* conto_iva;               // sales / purchase VAT
    const char* causale;
    int archivio_voci;                   // "is" / "if"
    const Lato& (*partite)();            // the due-date side
};
const LatoDifferito& differita_incasso();
const LatoDifferito& differita_pagamento();

// Opens the side's item file ("is" / "if").
int apri_voci(core::Contesto& ctx, const LatoDifferito& lato, core::File<core::RecIvaSospesa>& h);

// The party's open items (document-date order), each with what its list line shows.
std::vector<VoceSospesa> voci_aperte_parte(core::Contesto& ctx, const LatoDifferito& lato,
                                           const std::string& codice_parte);
// The list line of a party's item: the customer's (60 characters) or the supplier's (71 characters: number in
// 16, date, total, the key last).
std::string riga_voce_parte(const LatoDifferito& lato, const VoceSospesa& v);

// The list line of a party's open due date: the collections' (64 characters) or, for a payment, number in 16,
// three blanks, date, amount in 14, three blanks, due date, ten blanks, the key last (74 characters).
std::string riga_scadenza_parte(const LatoDifferito& lato, const Partita& p);
// The party's open due dates as list lines.
std::vector<std::string> scadenze_aperte_parte(core::Contesto& ctx, const LatoDifferito& lato,
                                               const std::string& codice_parte);

// The customer's open items; every open item of the side. Each carries only what its list line shows (with the
// party's code for every open item).
std::vector<VoceSospesa> voci_aperte_cliente(core::Contesto& ctx, const std::string& codice_cliente);
std::vector<VoceSospesa> voci_aperte(core::Contesto& ctx, const LatoDifferito& lato = differita_incasso());

// A line of the customer's items (60 characters): register, number, date, total, the key last.
std::string riga_voce_cliente(const VoceSospesa& v);
// A line of every open item (93 characters): register, number, date, customer (31), total, the key last.
std::string riga_voce_con_cliente(const VoceSospesa& v, const std::string& cliente);
// The same line of the side: the customer's above, or the supplier's (104 characters): number in 16, three
// blanks, date, two blanks, supplier (31), total, the key last.
std::string riga_voce_con_parte(const LatoDifferito& lato, const VoceSospesa& v, const std::string& nome);
// The lines of every open item of the side, in invoice-date order; none when the items or their parties' names
// could not be read (reported).
std::vector<std::string> righe_voci_aperte(core::Contesto& ctx, const LatoDifferito& lato = differita_incasso());
// The key at the end of a list line.
std::string chiave_di_riga(const std::string& riga);

// The items' total as stored; keys no longer in the file count nothing. Nothing when an item could not be read
// otherwise (reported).
std::optional<core::Valuta> totale_voci(core::Contesto& ctx, const std::vector<std::string>& chiavi,
                                        const LatoDifferito& lato = differita_incasso());

// ---- Collection with the VAT giro ----

struct IncassoDifferito {
    std::string data_registrazione;  // Text1
    std::string numero;              // text2: digits for a collection, free text for a payment
    std::string data_documento;      // text3
    bool numero_fattura = true;      // Check1: party lines carry each invoice's own number and date
    std::string descrizione;         // text4
    std::string cliente;             // text5, a name: the customer or the supplier
    std::string contropartita;       // text7, a name
    std::vector<std::string> voci;       // keys of "is" / "if", in list order
    std::vector<std::string> scadenze;   // keys of "sd" / "sf", in list order
};

enum class CampoDifferito { Nessuno, Text1, text2, text3, text5, text7 };
struct ErroreDifferito {
    std::string messaggio;  // empty: a beep alone
    std::string titolo;
    CampoDifferito campo = CampoDifferito::Nessuno;
    bool mostrato = false;      // a date check has shown its own message
    bool rielencare = false;    // an item or a due date changed meanwhile: the lists are stale
    bool operator==(const ErroreDifferito&) const = default;
};

enum class EsitoDifferito { Registrato, Rifiutato, Fallito };
struct RisultatoDifferito {
    EsitoDifferito esito = EsitoDifferito::Fallito;
    std::optional<ErroreDifferito> errore;
    std::vector<std::string> numeri;  // the postings written
    core::Registrato registrato;      // Registrato: where each stored line falls in the books
};

// The save's checks in their order, then those of the fields as they are left. Nothing written.
std::optional<ErroreDifferito> controlla_incasso_differito(core::Contesto& ctx, const IncassoDifferito& f,
                                                          const LatoDifferito& lato = differita_incasso());

// Checks, then one unit of work: the posting (1 + 3 lines per item, all flagged 2), the items dated, the due
// dates closed. A payment's lines sit on the other sides, carry the items' protocol and as typed the number. An item or due date missing, collected or closed meanwhile refuses it all with a message.
// The description is remembered after the commit.
RisultatoDifferito registra_incasso_differito(core::Contesto& ctx, const IncassoDifferito& f,
                                              const LatoDifferito& lato = differita_incasso());

// ---- Collection or payment date of items collected or paid otherwise ----

struct DataIncassoDifferito {
    std::string data;          // Text1, "dd/mm/yyyy", already checked
    std::string descrizione;   // text4
    bool giroconto = true;     // Check1
    std::vector<std::string> voci;
};

// The journal number of a sales giro line (the item's number without leading zeros).
std::string numero_giroconto(const std::string& numero_documento);

// One unit of work: each item dated and, with the giro, one "mg" posting of two lines (00025 then sales VAT, or
// 00026 then purchase VAT) and two entry rows per item. A purchase item's giro carries its number as stored and its
// protocol; one whose VAT is 0 is dated without a giro.
RisultatoDifferito registra_data_incasso(core::Contesto& ctx, const DataIncassoDifferito& f,
                                         const LatoDifferito& lato = differita_incasso());

}  // namespace postings
