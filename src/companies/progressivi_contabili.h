#pragma once
// The accounting counters of the working year as the counters editor shows them: per VAT register section the
// last purchase protocol and receipts numbers, the last months printed for good, and the journal book date.
#include <array>
#include <cstdint>
#include <string>

#include "core/contesto.h"

namespace companies {

inline constexpr int SEZIONI_REGISTRO = 9;

struct ProgressiviContabili {
    std::array<int32_t, SEZIONI_REGISTRO> protocolli{};      // "prot1".."prot9"
    std::array<int32_t, SEZIONI_REGISTRO> corrispettivi{};   // "co1".."co9"
    std::array<std::string, SEZIONI_REGISTRO> mese_acquisti; // month name of "regia1".."regia9", "" none
    std::array<std::string, SEZIONI_REGISTRO> mese_vendite;  // month name of "regiv1".."regiv9"
    std::string giornale;                                    // "dd/mm/yyyy", "" never printed
};

// Reads every counter from the chosen year's "pr"; a failed read is reported and leaves its value 0 or empty.
ProgressiviContabili leggi_progressivi_contabili(core::Contesto& ctx);

// A counter as typed: digits only, at most a 32-bit number. False for anything else.
bool numero_contatore(const std::string& testo, int32_t& numero);

enum class EsitoProgressivi { Salvati, NumeroNonValido, Fallito };

// Writes the protocol and receipts numbers the user changed (`nuovi` against `letti`, as loaded), each in a
// unit of work of its own that reads the record again and keeps its text; counters left as loaded are never
// written, so numbers another PC took meanwhile stay. Failures are reported and the others still written.
EsitoProgressivi scrivi_progressivi_contabili(core::Contesto& ctx, const ProgressiviContabili& letti,
                                              const ProgressiviContabili& nuovi);

}  // namespace companies
