#pragma once
// The word about a posting dated in a period a legal book has printed for good, as the windows say it. A field
// may say it early, as it is left; every save says it once it has stored, however the fields were filled.
#include <string>

#include "core/contesto.h"
#include "core/print/avvisi_stampa.h"

namespace core::forms {

// As a field is left: the books of `libri` printed for good that `data` falls in. Nothing while the field is
// taken for a press, whose save says it. True when it warned.
bool avvisa_all_uscita(Contesto& ctx, const std::string& data, const LibriMovimento& libri);

// After a save stored something dated `data` into the books of `libri`: one message naming every one of them
// printed for good in its period. Called once the unit of work is over. True when it warned.
bool avvisa_registrato(Contesto& ctx, const std::string& data, const LibriMovimento& libri);

}  // namespace core::forms
