#pragma once
// The word about a posting stored in a period a legal book has printed for good, as the windows say it. A field
// may say it early, as it is left; every save says it once it has stored, from what the save reports it stored.
#include <string>

#include "core/contesto.h"
#include "core/print/avvisi_stampa.h"

namespace core::forms {

// As a field is left: the books of `libri` printed for good that `data` falls in; those of `tenute` (the prints that
// hold a revised document) named as holding it. Nothing while the field is taken for a press, whose save says it.
// True when it warned.
bool avvisa_all_uscita(Contesto& ctx, const std::string& data, const LibriMovimento& libri,
                       const std::vector<Tenuta>& tenute = {});

// After a save stored the lines of `registrato`: one message naming every book printed for good that one of them
// falls in, and what to do. Called once the unit of work is over. True when it warned.
bool avvisa_registrato(Contesto& ctx, const Registrato& registrato);

}  // namespace core::forms
