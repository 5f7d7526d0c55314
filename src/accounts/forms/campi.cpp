/*
 * Connects the chart area to the shared account fields of core. It fills one ServiziCampi with
 * lambdas for completion and search and hands it over, so the fields reach this area through
 * function objects; it also pairs each chart source with the search pop-up that lists the same
 * entries.
 */
#include "accounts/forms/campi.h"

#include "accounts/forms/ricerca.h"
#include "accounts/forms/ricercaf.h"
#include "accounts/piano_conti.h"

namespace accounts::forms {

namespace {

// Filled by position: the order must follow the members of core's EsitoCompletamento.
core::forms::EsitoCompletamento esito(const Completamento& c) {
    return {c.consumato, c.testo, c.cursore, c.selezione};
}

}  // namespace

void installa_servizi_campi() {
    core::forms::ServiziCampi s;
    s.completa_nome_conto = [](core::Contesto& ctx, const core::forms::FonteCampoConto& f, const std::string& testo,
                               int cursore, char32_t tasto) {
        // The field's membro is left out, as it only picks the search pop-up and plays no part in
        // completion.
        return esito(completa_nome_conto(ctx, testo, cursore, tasto, FonteConti{f.indice, f.prefisso, f.tipi}));
    };
    s.completa_descrizione = [](core::Contesto& ctx, const std::string& testo, int cursore, char32_t tasto) {
        return esito(completa_descrizione(ctx, testo, cursore, tasto));
    };
    s.apri_ricerca = [](core::Contesto& ctx, int membro, QWidget* padre) {
        apri_ricerca(ctx, membro, ctx.chiave_ricerca, padre);
    };
    s.apri_conti_frequenti = [](core::Contesto& ctx, QWidget* padre) {
        RICERCAF r(ctx, padre);
        // exec returns once the dialog is closed, so r can live on the stack.
        r.exec();
    };
    core::forms::installa_servizi_campi(std::move(s));
}

core::forms::FonteCampoConto fonte_campo(const FonteConti& fonte, int membro) {
    return {fonte.indice, fonte.prefisso, fonte.tipi, membro};
}

core::forms::FonteCampoConto campo_di_tipo(const std::string& tipo) {
    // Any kind other than customer or supplier falls through to the sub-account pop-up.
    const int membro = tipo == TIPO_CLIENTE ? RICERCA_CLIENTI : tipo == TIPO_FORNITORE ? RICERCA_FORNITORI
                                                                                        : RICERCA_SOTTOCONTI;
    return fonte_campo(fonte_tipo(tipo), membro);
}

core::forms::FonteCampoConto campo_tutte() { return fonte_campo(fonte_tutte(), RICERCA_TUTTE); }

core::forms::FonteCampoConto campo_movimentabili() {
    return fonte_campo(fonte_movimentabili(), RICERCA_MOVIMENTABILI);
}

}  // namespace accounts::forms
