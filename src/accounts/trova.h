#pragma once
// The customer and supplier name search: a pattern matched against name, second name line, address and city of
// every party of one kind. The pattern language is matched here, character by character, never handed to SQL:
//
//   *        any run of characters, also none        ?       any one character
//   #        any one digit 0-9                       [abc]   any one of them; [a-z] a range
//   [!abc]   any one character not among them        other   itself
//
// The whole field must fit the whole pattern. Both sides are taken in capitals, so letters match in any case.
#include <string>
#include <vector>

#include "accounts/parti.h"
#include "core/contesto.h"
#include "core/store/records/piano_conti.h"

namespace accounts {

// Whether the pattern is well formed: every "[" closed, every range in order.
bool modello_valido(const std::string& modello);
// Whether the whole `testo` fits the whole `modello` (as they are: the caller puts both in capitals). A malformed
// pattern fits nothing.
bool corrisponde(const std::string& testo, const std::string& modello);

// A list line: name, address and city, each padded with blanks (to 31, 31 and 26 characters).
std::string riga_trova(const core::RecPianoConti& voce);
// The name a line hands to the card: its first 30 characters.
std::string nominativo_della_riga(const std::string& riga);

// The lines of the parties of kind `tipo` with at least one of the four fields fitting `modello` in capitals, in
// the order of the kind index. Empty for an empty or malformed pattern, and when the chart could not be read
// (reported).
std::vector<std::string> trova_parti(core::Contesto& ctx, TipoParte tipo, const std::string& modello);

}  // namespace accounts
