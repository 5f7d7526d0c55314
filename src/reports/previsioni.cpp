/*
 * Reads and writes twelve monthly forecast amounts for a chart entry, keyed by account code.
 * conto_previsione turns an account name into a code that may have a forecast; the other two
 * functions each open the forecast file, do one keyed operation and close it again, so no open
 * file is kept between calls.
 */
#include "reports/previsioni.h"

#include "accounts/piano_conti.h"
#include "core/errori.h"
#include "core/store/file_dati.h"

namespace reports {

std::optional<std::string> conto_previsione(core::Contesto& ctx, const std::string& descrizione) {
    if (descrizione.empty()) return std::nullopt;
    core::RecPianoConti r;
    if (ctx.hnd_pc.leggi_uguale(descrizione, r, core::IndicePianoConti::Descrizione) != core::STATO_OK)
        return std::nullopt;
    // This is the code of the record the read above found, so no other chart read may come between
    // them.
    const std::string codice = ctx.hnd_pc.chiave_record();
    if (codice == accounts::CONTO_CREDITI_CLIENTI || codice == accounts::CONTO_DEBITI_FORNITORI ||
        codice == accounts::CONTO_AGENTI || r.tipo_conto == accounts::TIPO_SOTTOCONTO)
        return codice;
    return std::nullopt;
}

ImportiMensili leggi_previsione(core::Contesto& ctx, const std::string& codice) {
    ImportiMensili out{};
    core::File<core::RecBilancioPrevisionale> bp;
    if (core::apri_bilancio_previsionale(ctx, bp) != core::STATO_OK) return out;  // reported
    core::RecBilancioPrevisionale r;
    if (bp.leggi_uguale(codice, r) == core::STATO_OK)
        for (std::size_t m = 1; m <= 12; ++m) out[m - 1] = core::Valuta::da_double(r.importi_mensili[m]);
    core::chiudi_bilancio_previsionale(ctx, bp);
    return out;
}

int registra_previsione(core::Contesto& ctx, const std::string& codice, const ImportiMensili& importi) {
    core::File<core::RecBilancioPrevisionale> bp;
    int s = core::apri_bilancio_previsionale(ctx, bp);
    if (s != core::STATO_OK) return s;  // reported
    core::RecBilancioPrevisionale r;
    r.codice_conto = codice;
    // January goes from importi[0] to slot 1, December from importi[11] to slot 12; slot 0 is not
    // set here.
    for (std::size_t m = 1; m <= 12; ++m) r.importi_mensili[m] = importi[m - 1].in_double();
    {
        // The block ends the unit of work before its file is closed. A failed start or write skips
        // conferma, and s keeps that failure for the report below.
        core::UnitaDiLavoro unita(bp);
        s = unita.stato();
        if (s == core::STATO_OK) s = bp.scrivi(codice, r, core::SCRIVI);
        if (s == core::STATO_OK) s = unita.conferma();
    }
    core::chiudi_bilancio_previsionale(ctx, bp);
    if (s != core::STATO_OK)
        core::errore_archivio(ctx, s, core::OP_REGISTRAZIONE_DATI, core::ARCHIVIO_BILANCIO_PREVISIONALE,
                              POSIZIONE_SCRITTURA_PREVISIONE);
    return s;
}

}  // namespace reports
