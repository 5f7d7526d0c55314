#pragma once
// The lines of the asset search pop-up for a typed text.
#include <string>
#include <vector>

#include "core/contesto.h"

namespace assets {

struct ElencoBeni {
    std::vector<std::string> righe;  // descriptions as stored, in index order
    int selezionata = -1;            // -1: none
};

// The asset whose description equals `chiave` (as the index folds it) first, then, with the parameter
// `ricerca_con_precedenti` at 1, up to N + 1 descriptions before the key, nearest first; then up to N + 1
// descriptions after it. N is `max_descrizioni_ricerca` (30 when 0). The key's line is selected, else the first
// line after the ones before the key. Failed reads add nothing.
ElencoBeni elenca_beni(core::Contesto& ctx, const std::string& chiave);

}  // namespace assets
