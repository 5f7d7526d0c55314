/*
 * Looks a text up in the description dictionary, so that a save can avoid storing one that is
 * already there.
 */
#include "postings/comuni.h"

#include "core/store/file_dati.h"

namespace postings {

using namespace core;

bool descrizione_memorizzata(Contesto& ctx, const std::string& testo) {
    File<RecDescrizione> dx;
    if (testo.empty() || apri_descrizioni(ctx, dx) != STATO_OK) return false;
    RecDescrizione r;
    return dx.leggi_uguale(testo, r) == STATO_OK && r.descrizione == testo;
}

}  // namespace postings
