/*
 * Fills a pick list of descriptions around a search key: the exact match, then optionally the
 * preceding ones, then the following ones. All steps share one archive object and its position.
 */
#include "assets/ricerca.h"

#include "assets/beni.h"

namespace assets {

namespace {
constexpr int RIGHE_PREDEFINITE = 30;
}  // namespace

ElencoBeni elenca_beni(core::Contesto& ctx, const std::string& chiave) {
    ElencoBeni e;
    ArchivioBeni ba(ctx);
    if (ba.stato() != core::STATO_OK) return e;
    const int n = ctx.rec_param_lettura.max_descrizioni_ricerca > 0 ? ctx.rec_param_lettura.max_descrizioni_ricerca
                                                                    : RIGHE_PREDEFINITE;
    RecBeneAmmortizzabile rec;
    const bool esatta = ba.cerca(chiave, rec) == core::STATO_OK;
    if (esatta) e.righe.push_back(rec.descrizione);
    int prima = 0;
    if (ctx.rec_param_lettura.ricerca_con_precedenti == 1) {
        // The bound is inclusive: with 30, each direction gives up to 31 rows.
        for (int i = 0; i <= n; ++i) {
            if (ba.precedente(rec) != core::STATO_OK) break;
            e.righe.push_back(rec.descrizione);
            ++prima;
        }
        // The backward walk moved the position, so the key is sought again before going forward.
        ba.cerca(chiave, rec);
    }
    for (int i = 0; i <= n; ++i) {
        if (ba.successivo(rec) != core::STATO_OK) break;
        e.righe.push_back(rec.descrizione);
    }
    // Without an exact match the first following row is selected: after 5 preceding rows, index 5.
    if (esatta) e.selezionata = 0;
    else if (prima < static_cast<int>(e.righe.size())) e.selezionata = prima;
    return e;
}

}  // namespace assets
