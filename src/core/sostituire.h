#pragma once
// The question before a file the user named is written over, the same wherever a file is saved.
#include <string>

namespace core {

// Asked with style 292 (MSG_DOMANDA_NO); any answer but "SI" writes nothing.
inline std::string domanda_sostituire(const std::string& file) { return "Il file " + file + " esiste già. Sostituirlo?"; }

}  // namespace core
