/*
 * Deletes the asset with a given description once the user has confirmed, then logs it. The file
 * is opened only after the answer, and the log is written only after the deletion has been
 * committed.
 */
#include "assets/cancellazione.h"

#include <algorithm>

#include "assets/beni.h"
#include "core/errori.h"

namespace assets {

EsitoCancellazione cancella_bene(core::Contesto& ctx, const std::string& descrizione) {
    if (descrizione.empty()) return EsitoCancellazione::Ignorata;
    if (ctx.messaggio(DOMANDA_CANCELLAZIONE, core::MSG_DOMANDA_NO, "") != core::RISPOSTA_SI)
        return EsitoCancellazione::NonConfermata;
    ArchivioBeni ba(ctx);
    // The opening has already reported its failure.
    if (ba.stato() != core::STATO_OK) return EsitoCancellazione::Fallita;
    int s;
    bool trovato = true;
    {
        core::UnitaDiLavoro unita(ba.file());
        s = unita.stato();
        RecBeneAmmortizzabile rec;
        // A miss is kept out of s, so it ends in a beep and not in an archive error.
        if (s == core::STATO_OK && ba.cerca(descrizione, rec) != core::STATO_OK) trovato = false;
        if (s == core::STATO_OK && trovato) {
            // Not done through elimina(), which would report a failure while the unit is still
            // open.
            s = ba.file().cancella(ba.chiave());
            if (s == core::STATO_OK) s = unita.conferma();
        }
    }
    if (!trovato) {
        ctx.beep();
        return EsitoCancellazione::BeneNonTrovato;
    }
    if (core::errore_archivio(ctx, s, core::OP_CANCELLAZIONE_DATI, core::ARCHIVIO_BENI, POSIZIONE_CANCELLAZIONE) !=
        core::STATO_OK)
        return EsitoCancellazione::Fallita;
    // One entry of the log: a line end typed or pasted into the field must not start another.
    std::string voce = descrizione;
    voce.erase(std::remove_if(voce.begin(), voce.end(),
                              [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }),
               voce.end());
    ctx.testo_log = LOG_CANCELLAZIONE + voce;
    core::registra_log(ctx);
    return EsitoCancellazione::Cancellata;
}

}  // namespace assets
