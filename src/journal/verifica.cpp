#include "journal/verifica.h"

#include <cstdlib>
#include <map>

#include "core/store/file_dati.h"
#include "journal/colonne.h"
#include "journal/movimenti.h"
#include "journal/somme.h"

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
    // Every date from the working year's on: lines carried over from earlier years are not read.
    const Periodo anno{ctx.anno_lavoro, "99999999", {}};
    std::map<std::string, core::Valuta> giorni;
    const std::string* giorno = nullptr;
    core::Valuta* saldo = nullptr;
    int s = righe_periodo(
        ctx, anno, POSIZIONE_LETTURA_VERIFICA,
        [&](const core::RecMovContabile& r, const std::string& chiave) {
            if (!giorno || *giorno != r.data_registrazione) {
                auto it = giorni.try_emplace(r.data_registrazione).first;
                giorno = &it->first;
                saldo = &it->second;
            }
            if (r.importo_dare != 0) *saldo += core::Valuta::da_double(r.importo_dare);
            if (r.importo_avere != 0) *saldo -= core::Valuta::da_double(r.importo_avere);
            if (avanzamento)
                avanzamento(data_mostrata(r.data_registrazione),
                            static_cast<int32_t>(std::strtol(chiave.c_str(), nullptr, 10)));
        },
        &core::RecMovContabile::importo_dare, &core::RecMovContabile::importo_avere);
    if (s != core::STATO_OK) return -1;  // reported; no day is shown from a part of the journal

    int sbilanci = 0;
    for (const auto& [data, differenza] : giorni) {
        if (differenza.zero()) continue;
        ++sbilanci;
        ctx.beep();
        ctx.messaggio(messaggio_sbilancio(differenza, data_mostrata(data)), core::MSG_ATTENZIONE,
                      TITOLO_SBILANCIO_GIORNO);
    }
    ctx.messaggio(MSG_OPERAZIONE_EFFETTUATA, core::MSG_INFORMAZIONE, "");
    return sbilanci;
}

}  // namespace journal
