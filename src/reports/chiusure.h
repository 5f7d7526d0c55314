#pragma once
// The year-end postings: closing of the income-statement accounts, closing of the balance-sheet accounts and the
// opening entry of the new year. Each brings the balance of every entry of its nature to the journal against a
// transit sub-account, once per year, and marks its flag in the year control record ("ct").
//
//   reports::DatiChiusura d{"31/12/2024", "CH1", "Profitti e perdite"};
//   switch (reports::registra_chiusura(ctx, reports::TipoChiusura::ChiusuraEconomici, d)) ...
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/valuta.h"
#include "journal/movimenti.h"

namespace reports {

enum class TipoChiusura { ChiusuraEconomici, ChiusuraPatrimoniali, BilancioApertura };

// What tells the three apart.
struct VoceChiusura {
    const char* titolo;              // the form's caption
    const char* transitorio;         // the transit account proposed
    const char* natura;              // the entries taken
    bool da_saldo_iniziale;          // the opening balance instead of the final one
    const char* descrizione_conto;   // the description of each account line
    const char* tipo_documento;
    int posizione;                   // first error position of the run
};
const VoceChiusura& voce_chiusura(TipoChiusura tipo);

inline constexpr const char* MSG_OPERAZIONE_GIA_EFFETTUATA = "Operazione già effettuata";
inline constexpr const char* MSG_PASSO_SUCCESSIVO =
    "L'operazione successiva è la registrazione dell'articolo: Profitti e perdite a utile/perdita d'esercizio";
inline constexpr const char* MSG_AVVISO_PATRIMONIALI =
    "Solo dopo essere sicuri di avere i saldi iniziali del nuovo anno contabile aggiornati, confermare "
    "l'operazione. ";
inline constexpr const char* TITOLO_AVVISO_PATRIMONIALI = "CHIUSURA CONTI PATRIMONIALI";
inline constexpr const char* MSG_TRANSITORIO_VUOTO = "Indicare il conto transitorio";
// "Il conto transitorio "Profitti e perdite" non esiste nel piano dei conti", with which entry to register and
// where: a sub-account of that description under an account of the nature the run takes.
std::string testo_transitorio_mancante(TipoChiusura tipo, const std::string& descrizione);
// "Il conto transitorio "Crediti" non è un sottoconto".
std::string testo_transitorio_non_sottoconto(const std::string& descrizione);

struct DatiChiusura {
    std::string data;                // "dd/mm/yyyy" as typed
    std::string numero_documento;    // as typed, stored as it is
    std::string conto_transitorio;   // the transit sub-account's description
};

// One entry to bring to the journal: its code, description and balance (final or opening, as stored).
struct SaldoDaChiudere {
    std::string codice;
    std::string descrizione;
    double saldo = 0;
};

// The lines of the posting, pair by pair in the order given: the account line, then its transit line. Each
// balance is taken at its turn, rounded to four decimals: the transit account's own balance is what the lines
// before it made of it, and a balance that is zero then gets no lines. The closings put the balance on the other
// side of the account; the opening entry on its own side. Only transit lines carry an item reference
// (transit code & date & document number); the opening entry's account lines leave the running totals alone.
std::vector<journal::RigaMovimento> righe_chiusura(TipoChiusura tipo, const std::vector<SaldoDaChiudere>& saldi,
                                                   const std::string& transitorio, const std::string& data_chiave,
                                                   const std::string& numero_documento);

// The transit sub-account described so (as the description index compares); empty when there is none or the
// entry found is not an ordinary sub-account.
std::string conto_transitorio(core::Contesto& ctx, const std::string& descrizione);

// Whether the year control record says the operation is done. A record that cannot be read is reported and
// counts as done, so that nothing is posted on it.
bool gia_effettuata(core::Contesto& ctx, TipoChiusura tipo);

enum class EsitoChiusura {
    Registrata,      // posted; the closing of the income-statement accounts also told the next step
    GiaEffettuata,   // "Operazione già effettuata"
    ContoNonValido,  // the transit account: a beep and why
    DataNonValida,   // "La data inserita non è valida"
    InUso,           // another instance uses the company: nothing written
    NessunConto,     // no entry with a balance: nothing posted, no message
    Fallita,         // a store failure, reported: nothing written
};

// Refuses a transit account a run cannot use, saying why: an empty text, a description the chart lacks or an
// entry that is not an ordinary sub-account get a beep and their message ("Errore"), naming the account
// (ContoNonValido); a look-up that failed is reported (Fallita). Nothing when the account can be used.
std::optional<EsitoChiusura> rifiuta_transitorio(core::Contesto& ctx, TipoChiusura tipo,
                                                 const std::string& descrizione);

// The run. Checks in this order the flag, the transit account (`rifiuta_transitorio`) and the date; then,
// holding exclusive use of the company, in one unit of work: the flag again, the chart scanned in description
// order, one posting written through the journal's posting service and the flag (with the opening entry's date)
// set in "ct", leaving its other fields as they stand. Once posted, `numero` gets the posting number and
// `registrato` where its lines fall in the books.
EsitoChiusura registra_chiusura(core::Contesto& ctx, TipoChiusura tipo, const DatiChiusura& dati,
                                std::string* numero = nullptr, core::Registrato* registrato = nullptr);

}  // namespace reports
