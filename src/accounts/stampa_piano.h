#pragma once
// The chart of accounts print: every entry with opening balance, running debit and credit totals and final
// balance, in description order or by ledger (balance-sheet ledgers first), on pages of `ctx.righe_pagina`
// lines. The document goes to the print control; the form previews or prints it.
#include <string>

#include "core/contesto.h"
#include "core/store/records/piano_conti.h"
#include "core/print/stampa.h"

namespace accounts {

enum class OrdineStampa { Alfabetico, PerMastro };

struct OpzioniStampaPiano {
    OrdineStampa ordine = OrdineStampa::PerMastro;
    bool clienti = false;
    bool fornitori = false;
};

// The rule above and below the title and at the end of each page: 95 overlines.
std::string regola_stampa_piano();
// The title line of a page: "Data: " & today & ... & "PIANO DEI CONTI" & ... & "Pag. " & the page number.
std::string titolo_stampa_piano(const std::string& oggi, int pagina);
inline constexpr const char* INTESTAZIONE_COLONNE_PIANO =
    "Descrizione                          Saldo iniz.    Progr. dare   Progr. avere    Saldo finale";

// One entry's line: the description with its prefix for the order and kind, then the four amounts right-aligned
// in columns of 16, 15, 15 and 16 characters. A wider amount widens the line; nothing is ever cut.
std::string riga_stampa_piano(const core::RecPianoConti& voce, OrdineStampa ordine);

// Whether an entry of that kind is printed with these options.
bool voce_stampata(const std::string& tipo, const OpzioniStampaPiano& opzioni);

// Builds the whole document on `vsp` (page set-up from the context, font, pages) and ends it; `oggi` is the
// date printed in the title ("dd/mm/yyyy"). Whether it goes to the printer or to the preview is the caller's
// choice through vsp.anteprima(). False when the chart could not be read to its end: reported, and the document
// discarded, nothing printed.
bool stampa_piano_conti(core::Contesto& ctx, core::ControlloStampa& vsp, const OpzioniStampaPiano& opzioni,
                        const std::string& oggi);

}  // namespace accounts
