#pragma once
// Small rules every posting save of this area shares.
#include <string>

#include "core/contesto.h"

namespace postings {

// A date field left empty, as a bare mask, or as the working year's mask.
bool data_vuota(const core::Contesto& ctx, const std::string& data);

bool solo_cifre(const std::string& s);

// Whether the dictionary already holds this very description: remembering it again would change nothing.
bool descrizione_memorizzata(core::Contesto& ctx, const std::string& testo);

}  // namespace postings
