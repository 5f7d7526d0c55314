// The formula language: a text as typed or read from a workbook, parsed, printed, copied, moved by insertions
// and deletions, and computed on a small sheet. What parses prints a text that parses to itself, before and
// after every move.
#include "office/formula.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "office/foglio.h"

namespace {

using office::Formula;

void stessa_rilettura(const Formula& f) {
    const std::string testo = f.testo();
    if (Formula::analizza(testo).testo() != testo) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    const std::string testo(reinterpret_cast<const char*>(dati), dimensione);
    Formula f;
    try {
        f = Formula::analizza(testo);
    } catch (const office::ErroreFormula&) {
        return 0;
    }
    stessa_rilettura(f);
    const Formula copia = f;
    if (copia.testo() != f.testo()) std::abort();

    // A small sheet: numbers, a text, an error and formulas, and values at the sheet's far edges.
    office::FoglioCalcolo foglio;
    foglio.imposta_numero(1, 2, 1);
    foglio.imposta_numero(2, 1, -2.5);
    foglio.imposta_testo(2, 2, "testo");
    foglio.imposta_formula(3, 1, "1/0");
    foglio.imposta_formula(3, 2, "SUM(A1:B2)*2");
    foglio.imposta_numero(office::MASSIMO_RIGHE, 1, 7);
    foglio.imposta_numero(1, office::MASSIMO_COLONNE, 9);
    foglio.imposta_formula(4, 1, testo);
    foglio.valore(4, 1);

    // Insertions and deletions of rows and columns, at the top and at the edges of the sheet.
    const office::Spostamento spostamenti[] = {
        {true, true, 1, 1, 1, office::MASSIMO_COLONNE},
        {false, true, 2, 3, 1, office::MASSIMO_RIGHE},
        {true, true, 2, office::MASSIMO_RIGHE - 1, 1, office::MASSIMO_COLONNE},
        {false, true, 1, office::MASSIMO_COLONNE - 2, 1, 5},
        {true, false, 1, 2, 1, office::MASSIMO_COLONNE},
        {false, false, 2, 2, 3, office::MASSIMO_RIGHE},
    };
    for (const auto& s : spostamenti) {
        Formula mossa = copia;
        mossa.sposta(s);
        stessa_rilettura(mossa);
    }
    return 0;
}
