/*
 * Opens the asset file, looks assets up by description or key, and inserts, rewrites or deletes
 * them. An ArchivioBeni holds the file from constructor to destructor, so its scope decides how
 * long the file stays open. Look-ups and steps only leave their status in the context, while the
 * writing methods hand failures to errore_archivio. The look-up and the steps to either side share
 * the handle's position in the description index, so a step depends on the read before it.
 */
#include "assets/beni.h"

#include "core/contatori.h"
#include "core/errori.h"
#include "core/store/file_dati.h"
#include "core/store/records/contatore.h"
#include "core/testo.h"

namespace assets {

using namespace core;

int apri_beni(Contesto& ctx, FileBeni& h) { return apri_o_crea_file(ctx, h, BENI, 2339, 9720); }

int chiudi_beni(Contesto& ctx, FileBeni& h) { return chiudi_file(ctx, h, 3008); }

std::string chiave_bene(int32_t numero) { return chiave_con_zeri(numero, 5); }

// A constructor cannot return the status, so callers test stato() before using the file.
ArchivioBeni::ArchivioBeni(Contesto& ctx) : ctx_(ctx) { stato_ = apri_beni(ctx_, h_); }

ArchivioBeni::~ArchivioBeni() { chiudi_beni(ctx_, h_); }

int ArchivioBeni::cerca(const std::string& descrizione, RecBeneAmmortizzabile& rec) {
    int s = h_.leggi_uguale(senza_spazi(descrizione), rec, IndiceBeni::Descrizione);
    ctx_.stato_archivio = s;
    return s;
}

int ArchivioBeni::leggi(const std::string& chiave, RecBeneAmmortizzabile& rec) {
    int s = h_.leggi_uguale(chiave, rec);
    ctx_.stato_archivio = s;
    return s;
}

int ArchivioBeni::successivo(RecBeneAmmortizzabile& rec) {
    int s = h_.successivo(rec, IndiceBeni::Descrizione);
    ctx_.stato_archivio = s;
    return s;
}

int ArchivioBeni::precedente(RecBeneAmmortizzabile& rec) {
    int s = h_.precedente(rec, IndiceBeni::Descrizione);
    ctx_.stato_archivio = s;
    return s;
}

int ArchivioBeni::inserisci(const RecBeneAmmortizzabile& rec, std::string& chiave, bool descrizione_unica) {
    if (!h_.aperto())
        return errore_archivio(ctx_, STATO_FILE_NON_APERTO, OP_REGISTRAZIONE_DATI, ARCHIVIO_BENI,
                               POSIZIONE_INSERIMENTO_BENE);
    File<RecContatore>& pr = ctx_.hnd_pr;
    int operazione = OP_REGISTRAZIONE_DATI;
    int archivio = ARCHIVIO_PROGRESSIVI;
    // These three say which step a failure is reported against; they start at the counter write
    // and change as the work moves on.
    int posizione = POSIZIONE_SCRITTURA_CONTATORE_BA;
    bool esaurito = false;
    int s;
    {
        // The counter and the asset commit together: a number is never taken for an asset not written.
        UnitaDiLavoro unita(pr);
        s = unita.stato();
        if (s == STATO_OK && descrizione_unica) {
            // Another PC may have registered it since the field was left.
            RecBeneAmmortizzabile gia;
            if (h_.leggi_uguale(senza_spazi(rec.descrizione), gia, IndiceBeni::Descrizione) == STATO_OK) {
                // Set by hand because this return bypasses errore_archivio; leaving without
                // conferma() keeps the counter as it was.
                ctx_.stato_archivio = STATO_BENE_PRESENTE;
                return STATO_BENE_PRESENTE;
            }
        }
        RecContatore contatore;
        if (s == STATO_OK) {
            s = pr.leggi_uguale(CHIAVE_CONTATORE_BA, contatore);
            if (s != STATO_OK) {
                operazione = OP_LETTURA_DATI;
                posizione = POSIZIONE_LETTURA_CONTATORE_BA;
            }
        }
        // Widened to 64 bits so that adding 1 cannot overflow; a negative counter starts again
        // from 1.
        int64_t numero = static_cast<int64_t>(contatore.valore) + 1;
        if (numero < 1) numero = 1;
        // With the counter at 41 the first try is "00042"; if that key is taken, 242 and then 442
        // follow. The counter is rewritten before each insert, so at commit it equals the number
        // of the key written.
        while (s == STATO_OK) {
            if (numero > NUMERO_BENE_MASSIMO) {
                esaurito = true;
                // A sixth digit would not fit the key. The unit ends unconfirmed, which also
                // undoes the counter writes of earlier tries.
                s = STATO_CHIAVE_TROPPO_LUNGA;
                break;
            }
            contatore.valore = static_cast<int32_t>(numero);
            s = pr.scrivi(CHIAVE_CONTATORE_BA, contatore, SCRIVI);
            if (s != STATO_OK) break;
            std::string tentativo = chiave_bene(static_cast<int32_t>(numero));
            // Kept apart from s, so that a taken key leads to another try instead of ending the
            // loop as a failure.
            int w = inserimento_verificato(h_, tentativo, h_.scrivi(tentativo, rec, INSERISCI));
            if (w == STATO_CHIAVE_ESISTENTE) {
                numero += SALTO_CHIAVE_OCCUPATA;
                continue;
            }
            archivio = ARCHIVIO_BENI;
            posizione = POSIZIONE_INSERIMENTO_BENE;
            // A failed commit is reported as a failed insert, and the caller's `chiave` changes
            // only after the commit has succeeded.
            s = w == STATO_OK ? unita.conferma() : w;
            if (s == STATO_OK) chiave = tentativo;
            break;
        }
    }
    // Shown once the unit is over: other PCs do not wait on a message box.
    if (esaurito) {
        avviso(ctx_,
               std::string("Il contatore \"") + CHIAVE_CONTATORE_BA +
                   "\" ha superato il numero più alto che l'archivio può registrare: registrazione non eseguita.",
               MSG_CRITICO, "Errore");
        ctx_.stato_archivio = s;
        return s;
    }
    return errore_archivio(ctx_, s, operazione, archivio, posizione);
}

int ArchivioBeni::aggiorna(const std::string& chiave, const RecBeneAmmortizzabile& rec, int posizione) {
    return errore_archivio(ctx_, h_.scrivi(chiave, rec, AGGIORNA), OP_REGISTRAZIONE_DATI, ARCHIVIO_BENI,
                           posizione);
}

int ArchivioBeni::elimina(const std::string& chiave, int posizione) {
    return errore_archivio(ctx_, h_.cancella(chiave), OP_CANCELLAZIONE_DATI, ARCHIVIO_BENI, posizione);
}

EsitoCaricamento carica_bene_attivo(Contesto& ctx, const std::string& descrizione, RecBeneAmmortizzabile& rec,
                                    std::string& chiave) {
    // Read into a local so that the caller's `rec` stays untouched when the asset is missing or
    // disposed of.
    RecBeneAmmortizzabile letto;
    std::string trovata;
    {
        ArchivioBeni ba(ctx);
        if (ba.stato() != STATO_OK || ba.cerca(descrizione, letto) != STATO_OK) {
            ctx.beep();
            return EsitoCaricamento::NonTrovato;
        }
        // Copied while the archive is open, since chiave() refers to the handle's own string. The
        // block then closes the file before any message box appears.
        trovata = ba.chiave();
    }
    if (letto.dismesso == 1) {
        ctx.beep();
        ctx.messaggio(MSG_BENE_DISMESSO, MSG_ATTENZIONE, "");
        return EsitoCaricamento::Dismesso;
    }
    rec = std::move(letto);
    chiave = std::move(trovata);
    return EsitoCaricamento::Caricato;
}

}  // namespace assets
