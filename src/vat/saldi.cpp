#include "vat/saldi.h"

#include "core/errori.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "core/store/records/saldi_iva.h"
#include "vat/codici_iva.h"

namespace vat {

using namespace core;

int campo_del_periodo(TipoPeriodo, int numero) { return numero; }

EsitoSaldo imposta_saldo_iva(Contesto& ctx, int campo, Valuta importo, int posizione_lettura,
                             int posizione_scrittura, const std::vector<CampoLetto>& letti) {
    File<RecSaldiIva> si;
    if (apri_saldi_iva(ctx, si) != STATO_OK) return EsitoSaldo::Fallito;
    int stato_lettura = STATO_OK;
    int stato_scrittura = STATO_OK;
    bool cambiato = false;
    {
        UnitaDiLavoro unita(si);
        stato_scrittura = unita.stato();
        RecSaldiIva saldi;
        if (stato_scrittura == STATO_OK) stato_lettura = si.leggi_uguale(CHIAVE_SALDI_IVA, saldi);
        if (stato_scrittura == STATO_OK && stato_lettura == STATO_OK)
            for (const CampoLetto& l : letti) cambiato = cambiato || campo_saldi(saldi, l.campo) != l.valore;
        if (stato_scrittura == STATO_OK && stato_lettura == STATO_OK && !cambiato) {
            campo_saldi(saldi, campo) = importo.in_double();
            stato_scrittura = si.scrivi(CHIAVE_SALDI_IVA, saldi, AGGIORNA);
            if (stato_scrittura == STATO_OK) stato_scrittura = unita.conferma();
        }
    }
    EsitoSaldo esito = EsitoSaldo::Registrato;
    if (cambiato) {
        ctx.beep();
        ctx.messaggio(MSG_SALDI_CAMBIATI, MSG_ATTENZIONE, TITOLO_ERRORE);
        esito = EsitoSaldo::Cambiato;
    } else if (stato_lettura != STATO_OK) {
        errore_archivio(ctx, stato_lettura, OP_LETTURA_DATI, ARCHIVIO_SALDI_IVA, posizione_lettura);
        esito = stato_lettura == STATO_NON_TROVATO ? EsitoSaldo::Mancante : EsitoSaldo::Fallito;
    } else if (stato_scrittura != STATO_OK) {
        errore_archivio(ctx, stato_scrittura, OP_REGISTRAZIONE_DATI, ARCHIVIO_SALDI_IVA, posizione_scrittura);
        esito = EsitoSaldo::Fallito;
    }
    chiudi_saldi_iva(ctx, si);
    return esito;
}

}  // namespace vat
