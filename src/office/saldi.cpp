#include "office/saldi.h"

#include "core/store/file_dati.h"
#include "core/store/store.h"
#include "core/store/records/piano_conti.h"

namespace office {

core::CercaSaldoConto saldo_da_piano_conti(core::Contesto& ctx) {
    return [&ctx](const std::string& descrizione) -> std::optional<double> {
        core::RecPianoConti r;
        ctx.stato_archivio = ctx.hnd_pc.leggi_uguale(descrizione, r, core::IndicePianoConti::Descrizione);
        if (ctx.stato_archivio != core::STATO_OK) return std::nullopt;
        return r.saldo_finale;
    };
}

}  // namespace office
