#include "core/aziende.h"

#include "core/codici.h"
#include "core/errori.h"
#include "core/file_dati.h"

namespace core {

int ricrea_elenco_aziende(Contesto& ctx) {
    bool era_aperto = ctx.hnd_dataz.aperto();
    ctx.hnd_dataz.chiudi();
    NomeArchivio nome = NomeArchivio::globale("dataz");
    crea_file(ctx, nome, 1306);
    FileHandle dataz;
    if (errore_archivio(ctx, dataz.apri(*ctx.store, nome), OP_APERTURA_FILE, 3, 1306) != STATO_OK) return ctx.stato_archivio;
    int s;
    {
        UnitaDiLavoro u(dataz);
        s = u.stato();
        for (const auto& codice : codici_azienda()) {
            if (s != STATO_OK) break;
            RecAzienda r;
            if (codice == "AB") r.ragione_sociale = "Azienda di prova";
            if (codice == "AC") r.ragione_sociale = "Azienda AAAAAAAAA";
            r.codice_usato = r.azienda_attiva = r.ragione_sociale.empty() ? 0 : 1;
            s = dataz.scrivi(codice, r, SCRIVI);
        }
        if (s == STATO_OK) s = u.conferma();
    }
    dataz.chiudi();
    if (era_aperto) ctx.hnd_dataz.apri(*ctx.store, nome);
    ctx.stato_archivio = s;
    return s;
}

std::vector<VoceAzienda> elenco_aziende(FileHandle& dataz) {
    std::vector<VoceAzienda> v;
    RecAzienda r;
    dataz.inizio(1);
    while (dataz.successivo(r, 1) == STATO_OK) v.push_back({dataz.chiave_record(), r});
    return v;
}

}  // namespace core
