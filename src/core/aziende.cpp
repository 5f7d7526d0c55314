/*
 * Rebuilds the archive that lists the companies inside one unit of work, and reads that list back
 * in company name order together with the record keys.
 */
#include "core/aziende.h"

#include "core/store/catalogo.h"
#include "core/codici.h"
#include "core/errori.h"
#include "core/store/file_dati.h"
#include "core/primo_avvio.h"

namespace core {

int ricrea_elenco_aziende(Contesto& ctx) {
    // The shared handle is closed for the rebuild and reopened afterwards only if it was open,
    // whether or not the rebuild succeeded.
    bool era_aperto = ctx.hnd_dataz.aperto();
    ctx.hnd_dataz.chiudi();
    NomeArchivio nome = NomeArchivio::globale("dataz");
    int s;
    int operazione = OP_CREAZIONE_ARCHIVI;
    {
        // The list is remade whole, or left as it was.
        UnitaDiLavoro u(*ctx.store, nome, true);
        s = u.stato();
        if (s == STATO_OK) s = sostituisci_archivio(*ctx.store, nome);
        File<RecAzienda> dataz;
        if (s == STATO_OK) {
            operazione = OP_REGISTRAZIONE_DATI;
            s = dataz.apri(*ctx.store, nome);
        }
        if (s == STATO_OK) s = scrivi_elenco_aziende(dataz);
        dataz.chiudi();
        // Reached with the new archive closed, and only if each earlier step succeeded.
        if (s == STATO_OK) s = u.conferma();
    }
    errore_archivio(ctx, s, operazione, ARCHIVIO_AZIENDE, 1306);
    if (era_aperto) apri_file(ctx, ctx.hnd_dataz, AZIENDE, 1306);
    ctx.stato_archivio = s;
    return s;
}

std::vector<VoceAzienda> elenco_aziende(File<RecAzienda>& dataz, int* stato) {
    std::vector<VoceAzienda> v;
    auto aziende = dataz.scorri(IndiceAzienda::RagioneSociale);
    for (const RecAzienda& r : aziende) v.push_back({dataz.chiave_record(), r});
    // Entries read before a failure are still returned; only this state reveals it.
    if (stato) *stato = aziende.stato();
    return v;
}

}  // namespace core
