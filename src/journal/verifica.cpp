#include "journal/verifica.h"

#include <cstdlib>

#include "core/store/file_dati.h"
#include "journal/colonne.h"
#include "journal/movimenti.h"

namespace journal {

std::string messaggio_sbilancio(core::Valuta saldo, const std::string& giorno) {
    return "Sbilancio di " + saldo.formatta_semplice() + " il giorno " + giorno;
}

int32_t massimo_verifica(core::Contesto& ctx) {
    core::RecContatore c;
    if (ctx.hnd_pr.leggi_uguale(CHIAVE_CONTATORE_MC, c) == core::STATO_OK && c.valore > 0) return c.valore;
    return 100;
}

int verifica_prima_nota(core::Contesto& ctx,
                        const std::function<void(const std::string& data, int32_t riga)>& avanzamento) {
    int sbilanci = 0;
    std::string giorno;
    core::Valuta saldo;
    auto chiudi_giorno = [&] {
        if (saldo.zero()) return;
        ++sbilanci;
        ctx.beep();
        ctx.messaggio(messaggio_sbilancio(saldo, data_mostrata(giorno)), core::MSG_ATTENZIONE,
                      TITOLO_SBILANCIO_GIORNO);
    };

    core::File<core::RecMovContabile> mc;
    if (core::apri_mov_contabili(ctx, mc) == core::STATO_OK) {
        // Every date of the year sorts after the year's four digits; lines of earlier years are not read.
        for (const core::RecMovContabile& r : mc.scorri_da(ctx.anno_lavoro, core::IndiceMovContabile::DataRegistrazione)) {
            if (r.data_registrazione != giorno) {
                chiudi_giorno();
                giorno = r.data_registrazione;
                saldo = {};
            }
            saldo += core::Valuta::da_double(r.importo_dare);
            saldo -= core::Valuta::da_double(r.importo_avere);
            if (avanzamento)
                avanzamento(data_mostrata(r.data_registrazione),
                            static_cast<int32_t>(std::strtol(mc.chiave_record().c_str(), nullptr, 10)));
        }
        core::chiudi_mov_contabili(ctx, mc);
    }
    chiudi_giorno();
    ctx.messaggio(MSG_OPERAZIONE_EFFETTUATA, core::MSG_INFORMAZIONE, "");
    return sbilanci;
}

}  // namespace journal
