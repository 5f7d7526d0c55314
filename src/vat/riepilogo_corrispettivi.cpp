/*
 * Totals the receipts lines between two dates by rate text in a single scan, then adds the rows
 * into the grand total once the scan is known to have ended well.
 */
#include "vat/riepilogo_corrispettivi.h"

#include <unordered_map>

#include "core/errori.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "core/store/records/iva_corrispettivi.h"

namespace vat {

using namespace core;

std::optional<RiepilogoCorrispettivi> calcola_riepilogo_corrispettivi(Contesto& ctx, const std::string& da,
                                                                      const std::string& a) {
    RiepilogoCorrispettivi out;
    File<RecIvaCorrispettivi> ic;
    if (apri_iva_corrispettivi(ctx, ic) != STATO_OK) return std::nullopt;
    // Holds the index of each rate's row, since an index stays valid when `righe` grows and a
    // pointer would not.
    std::unordered_map<std::string, std::size_t> posto;
    auto scansione = ic.scorri();
    for (const RecIvaCorrispettivi& r : scansione) {
        // Comparing as text gives date order because "yyyymmdd" has a fixed width.
        if (r.data_documento < da || r.data_documento > a) continue;
        // `emplace` leaves a known rate alone: with " 22", " 10", " 22" the third line goes back
        // to row 0.
        auto [it, nuova] = posto.emplace(r.aliquota, out.righe.size());
        if (nuova) out.righe.push_back({r.aliquota, {}, {}});
        RigaRiepilogo& riga = out.righe[it->second];
        riga.imponibile += Valuta::da_double(r.imponibile);
        riga.iva += Valuta::da_double(r.imposta);
    }
    const bool letto = errore_archivio(ctx, scansione.stato(), OP_LETTURA_DATI, ARCHIVIO_IVA_CORRISPETTIVI,
                                       POSIZIONE_SCANSIONE_RIEPILOGO) == STATO_OK;
    chiudi_iva_corrispettivi(ctx, ic);
    if (!letto) return std::nullopt;  // the rates of a part would pass for the period's
    for (const auto& riga : out.righe) out.totale += riga.totale();
    return out;
}

}  // namespace vat
