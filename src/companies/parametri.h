#pragma once
// The parameter record (record "1" of the global file "param") and the network setting file `rr`.
#include <string>

#include "core/store/catalogo.h"
#include "core/contesto.h"
#include "core/store/records/parametri.h"

namespace companies {

// Reads record "1" into ctx.rec_param_lettura, opening and closing "param" around it. A failed read is
// reported and leaves the read buffer as it was. Returns the first failure's status.
int leggi_parametri(core::Contesto& ctx, int posizione_lettura = 110);

// Writes `rec` as record "1" (write or replace) and reads it back into ctx.rec_param_lettura. What is written
// goes through copia_parametri, so element 0 of the tables and the last three texts are always empty.
int scrivi_parametri(core::Contesto& ctx, const core::RecParametri& rec, int posizione_scrittura = 1311,
                     int posizione_rilettura = 1312);

// First start of a new installation: when the record read is not initialised yet, marks it initialised,
// leaves the toolbar as designed (2), shows the main picture (1.0) and writes it back. Nothing when already
// done.
int applica_valori_primo_avvio(core::Contesto& ctx);

// First comma-delimited field of the first line of `rr`; "" when the file is missing or unreadable.
std::string leggi_rr(const std::string& percorso);
// Rewrites `rr` as one line ended by CR LF; false when it could not be written.
bool scrivi_rr(const std::string& percorso, const std::string& testo);

}  // namespace companies
