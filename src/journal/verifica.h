#pragma once
// The journal check (`VERPN`): every registration date of the working year must balance, its debits summed in
// fixed point equal to its credits. One pass over the journal sums each day; then each unbalanced day is shown in
// date order (no tolerance: a difference of a ten-thousandth is reported), then "Operazione effettuata".
#include <cstdint>
#include <functional>
#include <string>

#include "core/contesto.h"
#include "core/valuta.h"

namespace journal {

inline constexpr const char* TITOLO_SBILANCIO_GIORNO = "ATTENZIONE";
inline constexpr const char* MSG_OPERAZIONE_EFFETTUATA = "Operazione effettuata";

// "Sbilancio di 12,50 il giorno 03/02/2011": the balance "0.00" with a minus when credits exceed debits.
std::string messaggio_sbilancio(core::Valuta saldo, const std::string& giorno);

// The progress bar's maximum: the counter "mc" when it is above 0, else 100.
int32_t massimo_verifica(core::Contesto& ctx);

// Where a failed read of the journal is reported.
inline constexpr int POSIZIONE_LETTURA_VERIFICA = 779;

// Runs the check. `avanzamento` (optional) hears the date of each line read ("dd/mm/yyyy") and its line number,
// the lines coming in line-number order. Returns the number of unbalanced days shown; -1 when the journal could
// not be read whole: the failure is reported and no day is shown, nor "Operazione effettuata".
int verifica_prima_nota(core::Contesto& ctx,
                        const std::function<void(const std::string& data, int32_t riga)>& avanzamento = {});

}  // namespace journal
