#pragma once
// Record templates: "x30$,$,#,A31$" and friends. One field per symbol ($ text, # real, % and & integers),
// an optional index prefix (x/X and the number of characters it keeps) and an optional table prefix (A and
// the number of elements).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct CampoTracciato {
    char simbolo = '$';
    int elementi = 0;          // 0: not a table
    int lunghezza_indice = 0;  // 0: not indexed
};

// Fields of a template in order; nullopt when the text is not a template.
std::optional<std::vector<CampoTracciato>> analizza_tracciato(std::string_view tracciato);

// Fold of a value for an index keeping n characters: the first n characters, trailing blanks removed,
// upper-cased (accented Latin letters included). Empty when nothing is left.
std::string piega_indice(std::string_view valore, int n);

// Upper case of the first n characters (all of them by default).
std::string maiuscolo(std::string_view valore, int n = 1 << 30);

}  // namespace core
