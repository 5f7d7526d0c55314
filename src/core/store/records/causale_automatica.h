/*
 * Lays out a posting scheme as one flat run of strings, which the macro turns into both the
 * members and the `campi` visitor that `forma_record` and `imposta_campo` walk.
 */
#pragma once
#include "core/store/record.h"

namespace core {

// Automated posting schemes, company file "ax": key the scheme code as typed. 43 strings:
// the description, then account, extra description and side ("d"/"a") of rows 1 to 14.
struct RecCausaleAutomatica {
    // The order here is the template order, so inserting or moving a field shifts the position of
    // those after it. Row n has its account at 1-based position 3n-1, its description at 3n and
    // its side at 3n+1: row 1 takes 2 to 4, row 14 takes 41 to 43. As plain strings the fields
    // each give a "$" with 0 elements, and `imposta_campo` can set them by exact name, two-digit
    // row number included; it would pass over a `std::array`.
    BRIXO_CAMPI(
        (std::string, descrizione),
        (std::string, conto_riga_01),
        (std::string, descrizione_riga_01),
        (std::string, segno_riga_01),
        (std::string, conto_riga_02),
        (std::string, descrizione_riga_02),
        (std::string, segno_riga_02),
        (std::string, conto_riga_03),
        (std::string, descrizione_riga_03),
        (std::string, segno_riga_03),
        (std::string, conto_riga_04),
        (std::string, descrizione_riga_04),
        (std::string, segno_riga_04),
        (std::string, conto_riga_05),
        (std::string, descrizione_riga_05),
        (std::string, segno_riga_05),
        (std::string, conto_riga_06),
        (std::string, descrizione_riga_06),
        (std::string, segno_riga_06),
        (std::string, conto_riga_07),
        (std::string, descrizione_riga_07),
        (std::string, segno_riga_07),
        (std::string, conto_riga_08),
        (std::string, descrizione_riga_08),
        (std::string, segno_riga_08),
        (std::string, conto_riga_09),
        (std::string, descrizione_riga_09),
        (std::string, segno_riga_09),
        (std::string, conto_riga_10),
        (std::string, descrizione_riga_10),
        (std::string, segno_riga_10),
        (std::string, conto_riga_11),
        (std::string, descrizione_riga_11),
        (std::string, segno_riga_11),
        (std::string, conto_riga_12),
        (std::string, descrizione_riga_12),
        (std::string, segno_riga_12),
        (std::string, conto_riga_13),
        (std::string, descrizione_riga_13),
        (std::string, segno_riga_13),
        (std::string, conto_riga_14),
        (std::string, descrizione_riga_14),
        (std::string, segno_riga_14))
};

}  // namespace core
