/*
 * Decides from a small marker file whether an information window appears modally, non-modally or
 * not at all, writes the marker that silences it, and builds the help file's path.
 */
#include "shell/informazioni.h"

#include <filesystem>
#include <fstream>

#include "core/testo.h"
#include "shell/avvio.h"

namespace shell {

namespace {

// The first field of a line: up to the first comma, blanks and surrounding quotes removed.
std::string primo_campo(std::string riga) {
    // Without a comma find gives npos, and substr keeps the whole line.
    riga = riga.substr(0, riga.find(','));
    riga = core::senza_spazi(riga);
    // The size check keeps a lone quote from counting as both ends; `"n",5` ends as n.
    if (riga.size() >= 2 && riga.front() == '"' && riga.back() == '"') riga = riga.substr(1, riga.size() - 2);
    return riga;
}

}  // namespace

MostraInformazione come_mostrare(const std::string& percorso_marcatore) {
    std::error_code ec;
    // With the error code given, a failed lookup does not throw: it counts as no marker.
    if (!std::filesystem::exists(percorso_marcatore, ec)) return MostraInformazione::Modale;
    return primo_campo(prima_riga(percorso_marcatore)) == "n" ? MostraInformazione::Nessuna
                                                               : MostraInformazione::NonModale;
}

std::string percorso_marcatore(const core::Contesto& ctx, const char* marcatore) {
    return ctx.cartella_dati + marcatore;
}

void scrivi_marcatore(const std::string& percorso_marcatore) {
    std::ofstream f(percorso_marcatore, std::ios::binary | std::ios::trunc);
    f << "n\r\n";
}

std::string file_guida(const std::string& sistema_operativo, const std::string& cartella_programma) {
    std::string cartella = cartella_programma;
    // Drops one trailing slash, so the path does not get two.
    if (!cartella.empty() && cartella.back() == '/') cartella.pop_back();
    return cartella + (sistema_operativo == "Vista" ? "/brixo.chm" : "/Brixo.HLP");
}

}  // namespace shell
