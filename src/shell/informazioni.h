#pragma once
// The product-information windows shown after a company is chosen, and the help file of the about window.
#include <string>

#include "core/contesto.h"

namespace shell {

// Markers in the data directory: a first item "n" means the window is not shown again.
inline constexpr const char* MARCATORE_SUGGER6 = "sugg5.dat";
inline constexpr const char* MARCATORE_INFO5 = "sugg6.dat";

enum class MostraInformazione {
    Modale,     // no marker yet
    NonModale,  // a marker that does not say "n"
    Nessuna,    // the marker says "n"
};
MostraInformazione come_mostrare(const std::string& percorso_marcatore);

std::string percorso_marcatore(const core::Contesto& ctx, const char* marcatore);

// Writes "n" and CR LF, replacing the file; a failure leaves the window to be shown again, silently.
void scrivi_marcatore(const std::string& percorso_marcatore);

// The help file in the program folder: the ".chm" on "Vista", the ".HLP" on every other system.
std::string file_guida(const std::string& sistema_operativo, const std::string& cartella_programma);

}  // namespace shell
