#include "journal/vista.h"

#include "core/errori.h"
#include "core/print/colonne.h"
#include "core/store/file_dati.h"
#include "journal/colonne.h"

namespace journal {

using core::importo_mostrato;

namespace {

RigaVista riga_di(core::Contesto& ctx, const core::RecMovContabile& r) {
    RigaVista v;
    core::RecPianoConti conto;
    int s = ctx.hnd_pc.leggi_uguale(r.codice_conto, conto);
    if (s == core::STATO_OK) {
        v.codice_conto = r.codice_conto;
    } else {
        conto = {};
        core::errore_archivio(ctx, s, core::OP_LETTURA_DATI, 1, 364);
    }
    v.colonne = {data_mostrata(r.data_registrazione),
                 numero_documento_mostrato(r.tipo_documento, r.numero_documento),
                 data_mostrata(r.data_documento),
                 protocollo_mostrato(r.numero_protocollo),
                 r.descrizione,
                 conto.descrizione,
                 importo_mostrato(r.importo_dare),
                 importo_mostrato(r.importo_avere)};
    return v;
}

}  // namespace

std::vector<RigaVista> elenca_movimenti(core::Contesto& ctx, const std::string& dalla, const std::string& alla,
                                        const std::string& filtro, int massimo) {
    std::vector<RigaVista> righe;
    core::File<core::RecMovContabile> mc;
    if (core::apri_mov_contabili(ctx, mc) != core::STATO_OK) return righe;
    auto passa = [&](const core::RecMovContabile& r) {
        return filtro == FILTRO_TUTTE_LE_CAUSALI || r.tipo_documento == filtro;
    };
    const auto indice = core::IndiceMovContabile::ChiaveGiornale;
    std::string ultima = "0";
    core::RecMovContabile r;
    // A line whose journal key is the date alone (a generic posting without document number) is found by the
    // positioning read itself and opens the list without a separator.
    if (mc.leggi_uguale(dalla, r, indice) == core::STATO_OK && passa(r)) {
        righe.push_back(riga_di(ctx, r));
        ultima = r.numero_registrazione;
    }
    int mostrate = 0;
    while (mostrate < massimo && mc.successivo(r, indice) == core::STATO_OK) {
        if (r.data_registrazione > alla) break;
        if (!passa(r)) continue;
        if (r.numero_registrazione != ultima) {
            righe.emplace_back();
            ultima = r.numero_registrazione;
        }
        righe.push_back(riga_di(ctx, r));
        ++mostrate;
    }
    core::chiudi_mov_contabili(ctx, mc);
    return righe;
}

}  // namespace journal
