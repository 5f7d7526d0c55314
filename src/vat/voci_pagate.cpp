/*
 * Turns the payments found for a document into a refusal text, through one shared function, so
 * that both callers word it alike.
 */
#include "vat/voci_pagate.h"

namespace vat {

std::string rifiuto_voci_girate(const VociGirate& g, const OggettoVociPagate& oggetto) {
    return journal::rifiuto_pagato(g, oggetto.cosa, oggetto.dopo, oggetto.conserva);
}

VociDatate voci_datate(core::Contesto& ctx, const journal::DocumentoPagabile& d, const OggettoVociPagate& oggetto,
                       int& stato) {
    VociDatate out;
    out.girate = journal::pagamenti_documento(ctx, d, stato);
    // `girata` runs parallel to `voci`. One item with a date and no giro is enough to set the
    // flag; an undated item never sets it.
    for (std::size_t i = 0; i < out.girate.voci.size(); ++i)
        out.senza_giro = out.senza_giro || (!out.girate.voci[i].data_incasso.empty() && !out.girate.girata[i]);
    out.rifiuto = rifiuto_voci_girate(out.girate, oggetto);
    return out;
}

std::string rifiuto_voci_pagate(core::Contesto& ctx, bool fornitori, const std::vector<core::RecIvaSospesa>& voci,
                                const OggettoVociPagate& oggetto, int& stato, std::vector<std::string>* registrazioni) {
    stato = core::STATO_OK;
    // With no items there is no document to look up: the status stays OK and `registrazioni` is
    // left untouched.
    if (voci.empty()) return {};
    const VociGirate g = journal::pagamenti_documento(ctx, journal::documento_della_voce(fornitori, voci.front()), stato);
    if (registrazioni) *registrazioni = g.registrazioni;
    return rifiuto_voci_girate(g, oggetto);
}

}  // namespace vat
