/*
 * Writes a list into the spreadsheet grid as text: forma_copia says how many headings and cells to
 * take, copia_nel_foglio writes them row by row.
 */
#include "communication/copia_foglio.h"

namespace communication {

FormaCopia forma_copia(TipoElenco t) {
    const int n = static_cast<int>(colonne(t).size());
    // Sales have 9 columns, so 7 headings and cells 1-6 after the name: the last two columns stay
    // out.
    if (ha_chiave(t)) return {n - 2, n - 3, 13};
    return {n, n, 25};
}

void copia_nel_foglio(const Elenco& elenco, core::Foglio& foglio) {
    const FormaCopia f = forma_copia(elenco.tipo());
    const auto& col = colonne(elenco.tipo());
    for (int c = 1; c <= f.intestazioni; ++c) foglio.imposta_testo(1, c, col[static_cast<std::size_t>(c - 1)].intestazione);
    for (int r = 0; r < elenco.numero_righe(); ++r) {
        foglio.imposta_testo(r + 2, 1, nome_da_elenco(elenco.cella(r, 0)));
        for (int k = 1; k <= f.celle; ++k) foglio.imposta_testo(r + 2, k + 1, std::string(elenco.cella(r, k)));
    }
    foglio.adatta_colonne({1, 1, elenco.numero_righe() + 1, f.ultima_larghezza});
    foglio.imposta_cella_attiva(1, 1);
    foglio.seleziona({1, 1, 1, 1});
}

}  // namespace communication
