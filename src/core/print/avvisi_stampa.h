#pragma once
// The warning for a posting dated in a period a legal book has already printed for good: the journal, a VAT
// register, the VAT settlement. It informs the user and never stops the posting.
#include <string>

#include "core/contesto.h"

namespace core {

// The book of the VAT settlement in the record of prints; its periods are "M01".."M12" and "T1".."T4".
inline constexpr const char* LIBRO_LIQUIDAZIONE = "liquidazione";

enum class RegistroIva { Nessuno, Acquisti, Vendite };

// The books a posting goes into, as far as its window knows them when it warns.
struct LibriMovimento {
    bool giornale = false;
    RegistroIva registro = RegistroIva::Nessuno;
    std::string sezione{};  // "1".."9", the register's section
    bool liquidazione = false;
};

// Names, in one message, every book of `libri` printed for good in the period `data` ("dd/mm/yyyy") falls in:
// the journal printed up to that day or later (counter "giornale" of `pr`), the register of that section
// printed up to its month or later (counters "regia1".."regia9", "regiv1".."regiv9"), the settlement of its
// month or of its quarter printed for good (a year is settled by one kind), or of a later period of the same
// kind (the date's period was passed over and can be settled no more). A book named by none of them, a
// section that is not "1".."9", a date of another year for the register and the settlement, give nothing. A
// failed read is reported and never compared. Returns true when it warned.
bool avvisa_stampe_definitive(Contesto& ctx, File<RecContatore>& pr, const std::string& data,
                              const LibriMovimento& libri);

// The journal alone.
inline bool controlla_stampa_giornale(Contesto& ctx, File<RecContatore>& pr, const std::string& data) {
    return avvisa_stampe_definitive(ctx, pr, data, {.giornale = true});
}

}  // namespace core
