/*
 * Prints a run of numbered sheets, with the number placed after the first header line. The typed
 * fields are all converted and checked first, so a refusal comes before the print control is
 * touched. Margins, orientation and font come from the context, and then one page is drawn for
 * each number from first to last.
 */
#include "companies/numerazione.h"

#include "core/testo.h"

namespace companies {

using namespace core;

namespace {

// A whole number typed in a field of `cifre` digits; empty reads as 0. False for anything else.
bool numero(const std::string& testo, std::size_t cifre, long& out) {
    std::string t = senza_spazi(testo);
    out = 0;
    // Checked before the digits are summed: with the lengths used here, at most 7, the result
    // stays within 9999999 and cannot overflow a long.
    if (t.size() > cifre) return false;
    for (char c : t) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

}  // namespace

EsitoNumerazione stampa_numerazione(Contesto& ctx, ControlloStampa& vsp, const Numerazione& n) {
    auto rifiuta = [&](const std::string& testo) {
        ctx.beep();
        ctx.messaggio(testo, MSG_ATTENZIONE, "");
        return EsitoNumerazione::NonValida;
    };
    long iniziale = 0, finale = 0, colonna = 0, salto = 0;
    if (!numero(n.iniziale, 7, iniziale) || !numero(n.finale, 7, finale) || !numero(n.colonna, 3, colonna) ||
        !numero(n.salto, 2, salto))
        return rifiuta("Inserire solo numeri interi nei campi numerici");
    // An empty field and a typed 0 both arrive here as 0 and are refused alike. Only salto may be
    // 0, for no blank lines above the header.
    if (iniziale == 0) return rifiuta("Non è stato inserito il numero iniziale");
    if (finale == 0) return rifiuta("Non è stato inserito il numero finale");
    if (iniziale > finale) return rifiuta("Il numero finale è minore del numero iniziale");
    if (colonna == 0) return rifiuta("Non è stato inserito il numero della colonna di stampa della numerazione ");
    const std::size_t testo_riga = lunghezza_utf8(senza_spazi(n.righe[0]));
    if (static_cast<std::size_t>(colonna) < testo_riga)
        return rifiuta("il numero della colonna di stampa della numerazione è errato. Deve essere maggiore della "
                       "lunghezza della prima riga.");

    vsp.margine_sinistro(ctx.margine_sinistro);
    vsp.margine_superiore(ctx.margine_superiore);
    vsp.orientamento(ctx.rec_param_lettura.orientamento);
    vsp.anteprima(false);
    vsp.inizia_documento();
    vsp.carattere(ctx.carattere_stampa_corrente);
    vsp.dimensione_carattere(ctx.dimensione_carattere_stampa);
    const std::string prefisso = n.con_anno ? ctx.anno_lavoro + "/" : std::string{};
    // With colonna 60 and a first line of 20 characters, 40 spaces go between the line and the
    // number. The check above keeps the unsigned subtraction from wrapping round to a huge length.
    const std::string spazi(static_cast<std::size_t>(colonna) - testo_riga, ' ');
    for (long pagina = iniziale; pagina <= finale; ++pagina) {
        for (long i = 0; i < salto; ++i) vsp.stampa_riga("");
        vsp.stampa_riga(n.righe[0] + spazi + prefisso + std::to_string(pagina));
        for (int r = 1; r < 4; ++r) vsp.stampa_riga(n.righe[r]);
        // A page break is asked for only between sheets: numbers 5 to 7 give three pages and two
        // breaks, with no blank sheet at the end.
        if (pagina < finale) vsp.nuova_pagina();
    }
    vsp.fine_documento();
    return EsitoNumerazione::Stampata;
}

}  // namespace companies
