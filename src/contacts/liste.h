#pragma once
// Customer and supplier lists: the parametric list (as print-document lines on the print control, or as sheet
// rows) and the address book. Both read the year's chart of accounts in name order through `ctx.hnd_pc` and
// write nothing; a failed read ends the scan like the end of the file.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "accounts/parti.h"
#include "core/contesto.h"
#include "core/print/stampa.h"
#include "core/store/records/piano_conti.h"
#include "core/valuta.h"

namespace office {
class FoglioCalcolo;
}

namespace contacts {

using accounts::TipoParte;

inline constexpr int NUMERO_COLONNE = 14;
inline constexpr int LARGHEZZA_MINIMA = 70;  // of the printed lines
inline constexpr const char* MSG_NESSUN_DATO = "Non è stato selezionato nessun dato da stampare";
inline constexpr const char* FORMATO_SALDO_FOGLIO = "#.##0,00";

// One column of the list, in the order of every output.
struct ColonnaLista {
    int casella;                    // index of its check box `Check2(n)`
    const char* didascalia;         // of the box
    int larghezza_contata;          // toward the selected width
    const char* intestazione;       // printed heading, without its trailing blanks
    int larghezza_stampa;           // printed width of heading and cells
    const char* intestazione_foglio;
};
const std::array<ColonnaLista, NUMERO_COLONNE>& colonne_lista();
inline constexpr int COLONNA_SALDO = 13;  // position of the balance column

// Ticked columns, by position in the column order.
using Selezione = std::array<bool, NUMERO_COLONNE>;

// The sum of the counted widths of the ticked columns.
int larghezza_selezionata(const Selezione& s);

struct OpzioniLista {
    TipoParte tipo = TipoParte::Cliente;
    Selezione colonne{};
    bool solo_saldo_non_zero = false;  // "exactly 0" is left out; any residue is listed
};

// Hands each entry of the kind to `voce` in name order, as the scan reads it; gives the running total of
// their final balances, or nothing when the chart could not be read to its end (the failure is reported).
std::optional<core::Valuta> scorri_parti(core::Contesto& ctx, TipoParte tipo, bool solo_saldo_non_zero,
                                         const std::function<void(const core::RecPianoConti&)>& voce);

// Pieces of the printed list. `larghezza` is W: the selected width, at least LARGHEZZA_MINIMA.
int larghezza_riga(const Selezione& s);
std::string regola(int larghezza);
const char* titolo_lista(TipoParte tipo);  // "STAMPA CLIENTI", "STAMPA FORNITORI"
// "Data: " & date & 18 blanks (20 after page 1) & title & W - 56 blanks & "Pag. " & page.
std::string riga_titolo(TipoParte tipo, const std::string& oggi, int pagina, int larghezza);
std::string riga_intestazioni(const Selezione& s);
// A text longer than its column is cut, so that columns stay aligned; an amount is never cut.
std::string riga_parte(const core::RecPianoConti& voce, const Selezione& s);
std::string riga_totale(core::Valuta totale, const Selezione& s);
// An amount as the balance column prints it: right-aligned in 15, then a blank.
std::string importo_colonna(core::Valuta v);

// The printed list on the control (page set-up from the context, pages of `ctx.righe_pagina` lines), ended;
// preview or printer is the caller's choice through vsp.anteprima(). `oggi` is "dd/mm/yyyy". False when the
// chart could not be read: the failure is reported and the document discarded, nothing printed.
bool stampa_lista(core::Contesto& ctx, core::ControlloStampa& vsp, const OpzioniLista& o, const std::string& oggi);

// The list into the sheet: headings in row 2, entries from row 3, balances as numbers in "#.##0,00", widths
// fitted, cell A1 active. False when the chart could not be read (reported); the sheet is then left empty.
bool carica_lista_foglio(core::Contesto& ctx, office::FoglioCalcolo& foglio, const OpzioniLista& o);

// ---- Address book ----

struct RigaRubrica {
    std::string nominativo, telefono, cellulare, citta, indirizzo, fax;
};
inline constexpr std::array<const char*, 6> INTESTAZIONI_RUBRICA{"Nominativo", "Tel.",      "Cell.",
                                                                 "Città",      "Indirizzo", "Fax"};
// Customers or suppliers with a telephone or a mobile number (a fax alone does not count), in name order;
// none when the chart could not be read (reported).
std::vector<RigaRubrica> rubrica(core::Contesto& ctx, TipoParte tipo);
// Headings in row 1, one row per entry from row 2, widths fitted, cell A1 active.
void carica_rubrica_foglio(office::FoglioCalcolo& foglio, const std::vector<RigaRubrica>& righe);

}  // namespace contacts
