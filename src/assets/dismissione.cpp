/*
 * Marks an asset as disposed of, with date and notes, in two passes around the confirmation. The
 * first finds it by description, checks it and keeps only its key, closing the file before the
 * question. The second reopens the file and reads the record again by that key inside a unit of
 * work.
 */
#include "assets/dismissione.h"

#include "assets/beni.h"
#include "core/controlli.h"
#include "core/errori.h"

namespace assets {

EsitoDismissione dismetti_bene(core::Contesto& ctx, const DatiDismissione& dati) {
    if (dati.descrizione.empty()) return EsitoDismissione::Ignorata;
    std::string data = dati.data;
    if (!core::controlla_data(ctx, data)) return EsitoDismissione::DataNonValida;
    auto rifiuta = [&](const char* messaggio) {
        ctx.beep();
        ctx.messaggio(messaggio, core::MSG_ATTENZIONE, "");
        return EsitoDismissione::Rifiutata;
    };
    std::string chiave;
    {
        ArchivioBeni ba(ctx);
        RecBeneAmmortizzabile rec;
        if (ba.stato() != core::STATO_OK || ba.cerca(dati.descrizione, rec) != core::STATO_OK) {
            ctx.beep();
            return EsitoDismissione::BeneNonTrovato;
        }
        chiave = ba.chiave();
        if (rec.dismesso == 1) return rifiuta(MSG_GIA_DISMESSO);
        // Compared as keys because "dd/mm/yyyy" text would order by day first. A disposal on the
        // purchase date itself is accepted.
        if (core::data_a_chiave(data) < core::data_a_chiave(rec.data_acquisto))
            return rifiuta(MSG_DATA_PRECEDENTE_ACQUISTO);
    }
    if (ctx.messaggio(DOMANDA_DISMISSIONE, core::MSG_DOMANDA_NO, "") != core::RISPOSTA_SI)
        return EsitoDismissione::NonConfermata;

    ArchivioBeni ba(ctx);
    if (ba.stato() != core::STATO_OK) return EsitoDismissione::Fallita;
    int s;
    int operazione = core::OP_REGISTRAZIONE_DATI;
    bool gia_dismesso = false;
    {
        core::UnitaDiLavoro unita(ba.file());
        s = unita.stato();
        RecBeneAmmortizzabile rec;
        if (s == core::STATO_OK) {
            s = ba.leggi(chiave, rec);
            if (s != core::STATO_OK) operazione = core::OP_LETTURA_DATI;
        }
        // The asset may have been disposed of elsewhere while the question was on screen. Writing
        // this fresh copy also keeps other changes made meanwhile.
        if (s == core::STATO_OK && rec.dismesso == 1) gia_dismesso = true;
        if (s == core::STATO_OK && !gia_dismesso) {
            rec.dismesso = 1;
            rec.data_dismissione = data;
            rec.note_dismissione = dati.note;
            s = ba.file().scrivi(chiave, rec, core::AGGIORNA);
            if (s == core::STATO_OK) s = unita.conferma();
        }
    }
    // Must come before the status test: s is still STATO_OK here, and the result would otherwise
    // be Dismessa with nothing written.
    if (gia_dismesso) return rifiuta(MSG_GIA_DISMESSO);
    if (core::errore_archivio(ctx, s, operazione, core::ARCHIVIO_BENI, POSIZIONE_DISMISSIONE) != core::STATO_OK)
        return EsitoDismissione::Fallita;
    return EsitoDismissione::Dismessa;
}

}  // namespace assets
