#pragma once
// The record template and primary-key length of every data file, exactly as the files are created
// (case of "x"/"X" kept). Each file's record type declares the same fields in the same order;
// record_layouts_test checks every pair.
//
// "civa", "param", "parnot", "cpag" and "nn" are shipped, never created by the program: their templates
// follow their record layouts. "civa" index 1 keeps 10 characters (the posting forms take 2-character
// codes, so any two codes they can type stay apart); "cpag" index 1 keeps 30, the length of a
// payment-terms description.
#include <string_view>

namespace core {

struct TemplateArchivio {
    const char* codice;
    const char* tracciato;
    int lunghezza_chiave;
};

inline constexpr TemplateArchivio TEMPLATE_ARCHIVI[] = {
    // Global files.
    {"dataz", "x40$,$,$,$,%,%,$", 2},
    {"civa", "x10$,#,%,$", 2},
    {"param",
     "A51$,A51$,A51$,&,$,$,$,$,$,A12#,#,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,%,&,&,#"
     ",#,#,#,#,"
     "#,#,#,#,$,A21$,$,$,$,$,$,$,$,$,$,$,$,$,$",
     1},
    {"parnot", "A11&,A11$,A11%,A11&,A11$,A11%,&,$,$,$,$,$,$,$", 1},
    {"cpag", "x30$,$,%,%,%,%,%", 4},
    {"gg", "$,$", 30},
    {"nn", "$,$,$,$,$,&", 4},
    {"dx", "X50$,#", 50},
    // Company files.
    {"ax", "$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$", 30},
    {"ce", "$,$,$", 3},
    {"ba",
     "X30$,$,$,#,$,$,#,#,#,%,$,%,%,%,$,$,A61%,A61#,A61#,A61#,A61#,A61#,A61#,A61#,A61#,A61$,A61%,$,$,$,#,#,#",
     5},
    {"is", "X20$,$,X8$,$,$,$,#,#,#,$,#,$,$,#,#", 8},
    {"cx", "$,$,A51$,$,$,#,#", 50},
    {"nx", "$,$,$,$,#,#", 10},
    {"if", "X50$,$,X8$,$,$,$,#,#,#,$,#,$,$,#,#", 8},
    // Year files.
    {"pc",
     "x30$,$,$,X16$,$,$,x2$,$,#,#,#,#,$,$,X10$,X5$,$,X15$,$,x2$,$,$,$,$,$,$,$,$,#,%,%,%,%,%,%,%,$,#,$,$,#,%,$"
     ",#,#,%,"
     "$,#,%,$,$,%,$,$,$,#,#,x31$,x32$,A31$,A31$,A31$",
     5},
    {"ct", "$,$,$,$,$,$", 1},
    {"pr", "&,$", 10},
    {"iv", "$,x5$,$,x5$,#,$,$,#,$,x6$,$", 8},
    {"ia", "$,x5$,$,$,x5$,#,$,$,#,$,x6$,$,$", 8},
    {"ic", "$,x5$,x8$,#,$,$,#,$,$,x6$,$,#", 8},
    {"mc", "x8$,$,$,$,$,#,#,x8$,$,x39$,x13$,x34$,$,$,%,$", 8},
    {"si", "#############", 1},
    {"sd", "$,$,x5$,#,x8$,$,x13$,$,$,$,$,#,#", 8},
    {"st", "$,$,x5$,#,x8$,$,$,$", 8},
    {"sf", "$,$,x5$,#,x8$,$,x13$,$,$", 8},
    {"tt", "x8$,$,$,$,$", 8},
    {"ff", "$,$,#", 5},
    {"ra", "x8$,x5$,x13$,#,#,#,#,#,$,#,$,$,$,#,#,#,#", 8},
    {"bp", "$,A13#", 5},
};

// The catalogue entry of a file code, or nullptr when the code is not in the catalogue.
constexpr const TemplateArchivio* trova_template(std::string_view codice) {
    for (const auto& t : TEMPLATE_ARCHIVI) {
        if (codice == t.codice) return &t;
    }
    return nullptr;
}

}  // namespace core
