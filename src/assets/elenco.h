#pragma once
// The asset list: one line per asset with the plan's total, its booked part and the rest, printed or loaded
// into the spreadsheet.
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/print/foglio_export.h"
#include "core/print/stampa.h"
#include "core/valuta.h"

namespace assets {

inline constexpr std::size_t LARGHEZZA_REGOLA_ELENCO = 88;
inline constexpr std::size_t LARGHEZZA_DESCRIZIONE_ELENCO = 30;
inline constexpr const char* TITOLO_ELENCO = "ELENCO BENI AMMORTIZZABILI ";
inline constexpr const char* INTESTAZIONE_ELENCO =
    "Descrizione                    Da ammortizz.  Già ammortizz. Residuo da amm.";
inline constexpr const char* TITOLO_FOGLIO_ELENCO = "Elenco beni ammortizzabili";
inline constexpr const char* SEGNO_DISMESSO = " dismesso";
inline constexpr const char* FORMATO_IMPORTI_FOGLIO = "#.##0,00";

struct FiltroElenco {
    std::string categoria;  // empty passes everything; otherwise the whole text, letter case ignored
    std::string classe;
    bool dismessi = false;  // disposed assets too
};

struct VoceElenco {
    std::string descrizione;
    std::string categoria;
    std::string classe;
    std::string note;
    bool dismesso = false;
    core::Valuta da_ammortizzare;  // every plan row
    core::Valuta ammortizzato;     // the booked rows
    core::Valuta residuo() const { return da_ammortizzare - ammortizzato; }
};

// The listed assets in description order; nothing when the asset file could not be opened or read to its end
// (reported).
std::optional<std::vector<VoceElenco>> seleziona_elenco(core::Contesto& ctx, const FiltroElenco& filtro);

// The printed list's lines: `nuova_pagina` marks where a page ends (after the closing rule of a full page).
struct RigheElenco {
    std::vector<std::string> righe;
    std::vector<std::size_t> pagine;  // index of the first line of each page after the first
};
RigheElenco righe_elenco(const std::string& ragione_sociale, const std::vector<VoceElenco>& voci, bool note,
                         int righe_pagina);
// The print on `vsp`, set up as every print of the program; the document is ended.
void stampa_elenco(core::Contesto& ctx, core::ControlloStampa& vsp, const std::vector<VoceElenco>& voci, bool note,
                   bool anteprima);

// Fills an empty sheet with the list: title, headings, one row per asset, the column sums, formats.
void carica_foglio_beni(core::Foglio& foglio, const std::vector<VoceElenco>& voci, bool note);

}  // namespace assets
