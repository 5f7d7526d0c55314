#pragma once
// The printed balance sheet (`BIL`'s OK without the spreadsheet): the balance sheet and the income statement,
// each section on pages of its own, as fixed-width lines in the print font: page header (rules, title with the
// statement, company line, the company's address lines when asked), conto headings, detail lines, the result
// line and the balancing total. From the chart's balances or from a period's journal lines.
#include <cstdint>
#include <string>

#include "core/contesto.h"
#include "core/print/stampa.h"
#include "reports/bilancio.h"

namespace reports {

inline constexpr const char* MSG_PAGINA_ZERO = "Il numero di pagina iniziale non può essere zero";
inline constexpr std::size_t LARGHEZZA_FILETTO_PAGINA = 95;
inline constexpr std::size_t LARGHEZZA_FILETTO_TOTALI = 45;

struct OpzioniBilancio {
    Origine origine = Origine::PianoConti;  // `Option2` chosen: Movimenti
    std::string dalla;                      // "dd/mm/yyyy" as typed (`Text1`, `text2`)
    std::string alla;
    std::string data_stampa;                // `text3`
    bool intestazione = true;               // `Check3`: address, city and VAT number in every header
    bool numera_fogli = false;              // `Check4`
    bool anno_foglio = false;               // `Check5`: "yyyy/n"
    bool foglio_elettronico = false;        // `Check30`
    int64_t primo_foglio = 1;               // `text10`
};

enum class ErroreBilancio { Nessuno, Dalla, Alla, Periodo, DataStampa, PaginaZero };
// The OK checks in their order, each showing its message (a period ending before it starts only beeps).
ErroreBilancio controlla_opzioni_bilancio(core::Contesto& ctx, const OpzioniBilancio& o);

// A line of `n` macrons (U+00AF), the rules of the print.
std::string filetto(std::size_t n);
// The title line of a page. `primo_costi`: the first page of the costs (the chart's print puts its title one
// column to the left there).
std::string titolo_pagina(const OpzioniBilancio& o, Prospetto p, int pagina, bool primo_costi);
std::string riga_azienda(const core::Contesto& ctx, const OpzioniBilancio& o, int64_t foglio);
// Description in 30 columns, the amount right-aligned in the next 15 (blank for 0; a wider amount stays whole).
std::string riga_importo(const std::string& testo, core::Valuta importo);

// Builds the document on `vsp` and ends it (out of preview mode that sends it to the printer). False when the
// chart or the journal could not be read (reported): the document begun is dropped.
bool stampa_bilancio(core::Contesto& ctx, core::ControlloStampa& vsp, const OpzioniBilancio& o);

}  // namespace reports
