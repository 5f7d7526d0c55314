/*
 * Prints the VAT settlement of one register section for a month or a quarter and returns its
 * balance. Options are checked first, then codes and balances are loaded, and only then does the
 * print begin. Purchases and sales are each summed and printed in turn, their totals gathering in
 * one DatiSaldo with the receipts VAT, from which the balance is worked out. A failed read returns
 * at once, and the outcome becomes Stampata only at the very end.
 */
#include "vat/liquidazione_registro.h"

#include "core/store/records/iva_corrispettivi.h"

namespace vat {

using namespace core;

namespace {

// The receipts VAT of the section's lines of the period, whatever their code; `righe` counts them.
int iva_corrispettivi_sezione(Contesto& ctx, const FiltroRegistro& f, Valuta& iva, int& righe) {
    Selezione<RecIvaCorrispettivi> sel;
    sel.campi(&RecIvaCorrispettivi::mese, &RecIvaCorrispettivi::imposta, &RecIvaCorrispettivi::registro)
        .dove(&RecIvaCorrispettivi::mese, Confronto::AlMeno, f.mese_da)
        .dove(&RecIvaCorrispettivi::mese, Confronto::AlPiu, f.mese_a)
        .dove(&RecIvaCorrispettivi::registro, Confronto::Uguale, f.sezione);
    // Adds to both arguments without clearing them, so the caller must pass them at zero.
    return scorri_corrispettivi(ctx, sel, [&](const RecIvaCorrispettivi& r) {
        iva += Valuta::da_double(r.imposta);
        ++righe;
    });
}

}  // namespace

std::string titolo_liquidazione_registro(const Contesto& ctx, const OpzioniLiquidazioneRegistro& o) {
    return titolo_liquidazione(ctx, o.tipo, o.numero) + "  Registro: " + o.sezione;
}

RisultatoLiquidazione liquida_registro(Contesto& ctx, ControlloStampa& vsp, const OpzioniLiquidazioneRegistro& o) {
    RisultatoLiquidazione out;
    // A section is exactly one digit from 1 to 9: "0", "10" and an empty text are refused.
    const bool sezione = o.sezione.size() == 1 && o.sezione[0] >= '1' && o.sezione[0] <= '9';
    // The upper limit follows the period type: 5 is a valid month but not a valid quarter. The
    // percentage is checked even when the pro-rata is off.
    if (!sezione || o.numero < 1 || o.numero > (o.tipo == TipoPeriodo::Mensile ? 12 : 4) || o.righe_salto < 0 ||
        o.righe_salto > MAX_RIGHE_SALTO || o.percentuale_pro_rata < 0 || o.percentuale_pro_rata > MAX_PRO_RATA) {
        out.esito = EsitoLiquidazione::Rifiutata;
        return out;
    }
    const std::optional<TabellaRegistro> codici = carica_codici_liquidazione(ctx, TipoLiquidazione::Registro);
    if (!codici) return out;
    // Month by month as the settlements printed for good kept them (a quarter of a year settled by months too).
    const std::optional<CodiciRegistrati> registrati = codici_dell_anno(ctx, *codici);
    if (!registrati) return out;
    std::optional<RecSaldiIva> saldi = leggi_saldi_liquidazione(ctx, POSIZIONE_SALDI_REGISTRO);
    if (!saldi) return out;
    const PeriodoIva periodo = periodo_iva(ctx.anno_lavoro, o.tipo, o.numero);

    OpzioniRegistro r;
    r.intestazione = o.intestazione;
    r.anteprima = o.anteprima;
    r.righe_salto = o.righe_salto;
    r.titolo = titolo_liquidazione_registro(ctx, o);
    StampaLiquidazione s(ctx, vsp, formato_liquidazione(TipoLiquidazione::Registro), r, LARGHEZZA_RIGA_SEZIONE,
                         false);
    s.intestazione();

    DatiSaldo d;
    d.precedente = Valuta::da_double(campo_saldi(*saldi, periodo.campo_saldo));
    // Purchases, sales and receipts share this filter, so they cover the same months and section;
    // the deferred sums take the period and section directly.
    const FiltroRegistro filtro = filtro_periodo(periodo, o.sezione);
    SommeCodici acquisti;
    SommeSospese sospese_acquisti;
    if (somma_acquisti(ctx, *registrati, filtro, acquisti) != STATO_OK ||
        somma_sospese(ctx, LatoSospese::Acquisti, periodo, o.sezione, sospese_acquisti) != STATO_OK)
        return out;
    d.acquisti = stampa_acquisti(s, acquisti, sospese_acquisti, ESENTI_ANNUALE);

    SommeCodici vendite;
    SommeSospese sospese_vendite;
    if (somma_vendite(ctx, *registrati, filtro, vendite) != STATO_OK ||
        somma_sospese(ctx, LatoSospese::Vendite, periodo, o.sezione, sospese_vendite) != STATO_OK)
        return out;
    d.vendite = stampa_vendite(s, vendite, sospese_vendite, ESENTI_ANNUALE);

    // The section's receipts are subtracted as in the periodic settlement; without any, the balance is as before.
    int righe_corrispettivi = 0;
    // Lines are counted apart from their VAT, so receipts of 10 and -10 still show as receipts
    // although they add up to zero.
    if (iva_corrispettivi_sezione(ctx, filtro, d.corrispettivi, righe_corrispettivi) != STATO_OK) return out;

    if (o.pro_rata) d.pro_rata = o.percentuale_pro_rata;
    // Needs every field of `d` filled in, so it follows both printed sections, the receipts and
    // the pro-rata.
    out.saldo = calcola_saldo(d);
    // Set after the calculation, whose result replaces the whole balance and would wipe an earlier
    // value.
    out.saldo.mostra_corrispettivi = righe_corrispettivi > 0;
    stampa_saldo(s, out.saldo);
    // Reuses the deferred sums read for the two sections, so these items agree with what was
    // printed above.
    stampa_successive(s, sospese_acquisti, sospese_vendite);
    stampa_note(s, o.nota1, o.nota2);
    s.chiudi();
    out.esito = EsitoLiquidazione::Stampata;
    return out;
}

}  // namespace vat
