#pragma once
// The description dictionary "dx": every posting description saved, shared by all companies and years.
#include <optional>
#include <string>

#include "core/contesto.h"

namespace core {

// Remembers a description (blanks kept); one of blanks only is not stored. Failures are silent: the posting
// is already saved.
void memorizza_descrizione(Contesto& ctx, const std::string& testo);

// The first stored description, in index order from the typed text, that begins with it (capitals on both
// sides); nothing when at most 2 characters are typed or none matches.
std::optional<std::string> completa_descrizione(Contesto& ctx, const std::string& digitato);

}  // namespace core
