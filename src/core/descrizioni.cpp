/*
 * Keeps posting descriptions in a keyed file and completes typed text from it. Each call opens the
 * file and closes it after its work, so no read position carries over to the next call.
 */
#include "core/descrizioni.h"

#include "core/store/file_dati.h"
#include "core/store/records/descrizione.h"
#include "core/store/tracciato.h"
#include "core/testo.h"

namespace core {

void memorizza_descrizione(Contesto& ctx, const std::string& testo) {
    if (testo.find_first_not_of(' ') == std::string::npos) return;
    File<RecDescrizione> dx;
    if (apri_descrizioni(ctx, dx) != STATO_OK) return;
    RecDescrizione r;
    r.descrizione = testo;
    // A description longer than the key cannot be a key: it is simply not remembered.
    ctx.stato_archivio = in_unita(dx, [&] { return dx.scrivi(testo, r, SCRIVI); });
    chiudi_descrizioni(ctx, dx);
}

std::optional<std::string> completa_descrizione(Contesto& ctx, const std::string& digitato) {
    if (lunghezza_utf8(digitato) <= 2) return std::nullopt;
    File<RecDescrizione> dx;
    if (apri_descrizioni(ctx, dx) != STATO_OK) return std::nullopt;
    std::string cercato = maiuscolo(digitato);
    RecDescrizione r;
    std::optional<std::string> trovato;
    // The exact read also sets the place in the index from which successivo goes on, so a miss is
    // not the end. With "fat" typed and "FATTURA 12" stored, the exact read fails, successivo
    // brings "FATTURA 12", its capitals begin with "FAT", and the text is returned as stored.
    int s = dx.leggi_uguale(digitato, r, IndiceDescrizione::Descrizione);
    while (s == STATO_OK || s == STATO_NON_TROVATO) {
        if (s == STATO_NON_TROVATO) {
            s = dx.successivo(r, IndiceDescrizione::Descrizione);
            if (s != STATO_OK) break;
        }
        if (maiuscolo(r.descrizione).rfind(cercato, 0) == 0) {
            trovato = r.descrizione;
            break;
        }
        // Index order is by capitals: past the typed text nothing further can match.
        if (maiuscolo(r.descrizione) > cercato) break;
        s = dx.successivo(r, IndiceDescrizione::Descrizione);
    }
    chiudi_descrizioni(ctx, dx);
    return trovato;
}

}  // namespace core
