#pragma once
// Numbered blank sheets for the legal books: up to four header lines, the page number on the first one.
#include <array>
#include <string>

#include "core/contesto.h"
#include "core/print/stampa.h"

namespace companies {

struct Numerazione {
    std::array<std::string, 4> righe;  // header lines as typed
    std::string iniziale;              // "Numero iniziale:" as typed
    std::string finale;                // "Numero finale:"
    std::string colonna;               // "Stampa numerazione alla colonna numero:"
    std::string salto;                 // "Salto righe prima della stampa della 1° riga:"
    bool con_anno = false;             // the number as working year & "/" & number
};

enum class EsitoNumerazione { Stampata, NonValida };

// Checks the fields (digits only, within their lengths: 7, 7, 3 and 2) and draws one page per number on the
// print control, straight to the printer. A refusal beeps and shows its message; nothing is printed.
EsitoNumerazione stampa_numerazione(core::Contesto& ctx, core::ControlloStampa& vsp, const Numerazione& n);

}  // namespace companies
