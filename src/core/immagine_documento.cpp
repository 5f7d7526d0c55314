/*
 * Strips the parameter to a side, 11 to 13 folding onto 1 to 3, then compares sides: 12 gives
 * Chiedi for a sale, Nessuna for a purchase.
 */
#include "core/immagine_documento.h"

namespace core {

OffertaImmagine offerta_immagine(int tipo_documento, int parametro) {
    bool chiedi = parametro >= 11 && parametro <= 13;
    int lati = chiedi ? parametro - 10 : parametro;  // 1 purchases, 2 sales, 3 both
    if (tipo_documento != 1 && tipo_documento != 2) return OffertaImmagine::Nessuna;
    if (lati != tipo_documento && lati != 3) return OffertaImmagine::Nessuna;
    return chiedi ? OffertaImmagine::Chiedi : OffertaImmagine::Registra;
}

}  // namespace core
