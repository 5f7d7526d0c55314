#pragma once
// The lines a register print made by an earlier release listed but left out of its totals: that release added
// a line up only when its code as typed, upper-cased, was a code of the table it read ("22 ", a code renamed
// before the print). The upgrade keeps them beside the print, as its figures, once; a reprint made again from
// the files lists them and leaves them out of its totals, as that print did.
#include <optional>
#include <string>
#include <vector>

#include "core/valuta.h"

namespace vat {

class RigheFuoriTotali {
public:
    // A line of document `documento` (its number as the print's entries name it) with code `codice`.
    void aggiungi(const std::string& documento, const std::string& codice, core::Valuta imponibile,
                  core::Valuta imposta);
    // Whether such a line is one of them, each matching one line only; codes compared folded.
    bool togli(const std::string& documento, const std::string& codice, core::Valuta imponibile,
               core::Valuta imposta);
    bool vuote() const { return righe_.empty(); }
    // The text kept as the print's figures, and read back; none for a text written otherwise (another book's
    // figures, or none).
    std::string testo() const;
    static std::optional<RigheFuoriTotali> da_testo(const std::string& testo);

private:
    struct Riga {
        std::string documento, codice;
        core::Valuta imponibile, imposta;
        bool operator==(const Riga&) const = default;
    };
    std::vector<Riga> righe_;
};

}  // namespace vat
