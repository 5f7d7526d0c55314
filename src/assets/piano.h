#pragma once
// A depreciation plan: the yearly rows that computation, grid, saves and prints share, and its conversions to
// and from the asset record. A plan has 1 to 61 rows; the record keeps the index of the last in `numero_rate`.
#include <cstdint>
#include <string>
#include <vector>

#include "core/store/records/bene_ammortizzabile.h"

namespace assets {

inline constexpr int RIGHE_PIANO_MAX = 61;

// Columns of the plan grid; 0 is the row number (index + 1), the others are the row's fields in order.
enum ColonnaPiano : int {
    COL_NUMERO = 0,
    COL_ANNO = 1,
    COL_COSTO = 2,
    COL_PERC_ORDINARIA = 3,
    COL_RIDUZIONE_AUMENTO = 4,
    COL_PERC_TOTALE = 5,
    COL_QUOTA_ORDINARIA = 6,
    COL_PERC_ANTICIPATA = 7,
    COL_QUOTA_ANTICIPATA = 8,
    COL_QUOTA_TOTALE = 9,
    COL_NOTA = 10,
    COLONNE_PIANO = 11,
};

// One plan row as the record's arrays hold it at one index. Amounts and percentages are kept as the
// computation or the user left them: a rebalanced or hand-made row holds exact products, not cents.
struct RigaPiano {
    int16_t anno_rata = 0;
    double costo_rata = 0;
    double percentuale_dedodurud = 0;
    double riduzione_aumento = 0;
    double percentuale_totale = 0;
    double quota_dedodurud = 0;
    double percentuale_anticipata = 0;
    double quota_anticipata = 0;
    double quota_totale = 0;
    std::string nota_rata;
    bool rata_contabilizzata = false;

    bool operator==(const RigaPiano&) const = default;
};

struct Piano {
    std::vector<RigaPiano> righe;

    int ultima_riga() const { return static_cast<int>(righe.size()) - 1; }
    bool operator==(const Piano&) const = default;
};

// The numeric value of columns 1 to 9 (0 for the others).
double valore_colonna(const RigaPiano& riga, int colonna);
// Sets a numeric column 1 to 9 (the year is cut to a whole number); other columns are left alone.
void imposta_colonna(RigaPiano& riga, int colonna, double valore);

// A cell as the grid shows it: row number and year as plain digits, amounts "###,###,##0.00", percentages
// "#0.00", the note as it is. Empty for a row or column outside the plan.
std::string testo_cella(const Piano& piano, int riga, int colonna);

// The index of the record's last plan row: `numero_rate`, a damaged count kept within 0-60.
int ultima_riga_record(const core::RecBeneAmmortizzabile& rec);
// Rows 0 to `numero_rate` of the record (a damaged count is kept within 0-60).
Piano piano_da_record(const core::RecBeneAmmortizzabile& rec);
// Clears the 61 slots of the record, writes the plan's rows into slots 0 onwards with their booked flags, and
// sets `numero_rate`. A plan without rows or with more than 61 leaves the record as it was: false.
bool piano_in_record(const Piano& piano, core::RecBeneAmmortizzabile& rec);

}  // namespace assets
