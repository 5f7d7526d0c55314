#include "journal/partite.h"

#include "core/errori.h"
#include "core/store/file_dati.h"

namespace journal {

int scorri_partite(core::Contesto& ctx, const std::string& codice, ModoPartite modo, int posizione,
                   const LetturaPartita& partita) {
    if (codice.empty()) return core::STATO_OK;
    core::File<core::RecMovContabile> mc;
    int s = core::apri_mov_contabili(ctx, mc);  // a failed opening is reported there
    if (s != core::STATO_OK) return s;
    using R = core::RecMovContabile;
    core::Selezione<R> sel;
    sel.campi(&R::numero_documento, &R::data_documento, &R::codice_conto, &R::importo_dare, &R::importo_avere,
              &R::descrizione, &R::riferimento_partita, &R::tipo_documento);
    std::vector<RigaPartitaLetta> raccolte;
    SaldoPartita saldo;
    auto chiudi = [&] {
        if (!raccolte.empty() && (modo == ModoPartite::Storico || saldo.aperta())) partita(raccolte);
        raccolte.clear();
        saldo = {};
    };
    {
        // Every reference begins with its line's account: the party's items come first, one after the other.
        // A line without reference is in no item (nor in the index).
        auto righe = mc.scorri_da(codice, core::IndiceMovContabile::RiferimentoPartita, sel);
        for (const R& r : righe) {
            if (r.riferimento_partita.compare(0, codice.size(), codice) > 0) break;
            if (r.codice_conto != codice) continue;
            if (!raccolte.empty() && r.riferimento_partita != raccolte.back().rec.riferimento_partita) chiudi();
            saldo.aggiungi(r.importo_dare, r.importo_avere);
            raccolte.push_back({mc.chiave_record(), r});
        }
        s = righe.stato();
    }
    core::chiudi_mov_contabili(ctx, mc);
    if (s != core::STATO_OK) {
        core::errore_archivio(ctx, s, core::OP_LETTURA_DATI, core::ARCHIVIO_MOV_CONTABILI, posizione);
        return s;
    }
    chiudi();
    return core::STATO_OK;
}

}  // namespace journal
