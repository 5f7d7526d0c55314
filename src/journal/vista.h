#pragma once
// The journal view (`VMC`): the journal lines between two registration dates in journal order, all of them or
// those of one document type, one row per line with a blank row before each posting.
#include <array>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "journal/movimenti.h"  // FILTRO_TUTTE_LE_CAUSALI

namespace journal {

// Line rows shown at most by one listing (the separators and the row found by the positioning read not counted).
inline constexpr int MASSIMO_RIGHE_VISTA = 10000;

// A row: the texts of the eight columns (Data, N. doc., Data doc., Prot., Descrizione, Sottoconto, Dare, Avere)
// and the chart code read for "Sottoconto". A separator has every text and the code empty.
struct RigaVista {
    std::array<std::string, 8> colonne;
    std::string codice_conto;
    bool separatore() const { return codice_conto.empty() && colonne[0].empty(); }
};

// The rows from `dalla` to `alla` ("yyyymmdd") of type `filtro` ("tt": all). A line whose account cannot be read
// is reported (operation 5, archive 1, position 364) and listed with empty name and code.
std::vector<RigaVista> elenca_movimenti(core::Contesto& ctx, const std::string& dalla, const std::string& alla,
                                        const std::string& filtro, int massimo = MASSIMO_RIGHE_VISTA);

}  // namespace journal
