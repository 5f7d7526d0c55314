/*
 * Lays out the fixed-width text that prints are made of, turns amounts into their column text, and
 * opens or drops a print. Widths count characters through lunghezza_utf8, so an è takes one column
 * though it has two bytes. Two of the functions that return a string merely wrap the ones that
 * append to a line.
 */
#include "core/print/colonne.h"

#include "core/contesto.h"
#include "core/print/stampa.h"
#include "core/testo.h"
#include "core/valuta.h"

namespace core {

std::string a_sinistra(const std::string& testo, std::size_t larghezza) {
    std::size_t n = lunghezza_utf8(testo);
    return n >= larghezza ? testo : testo + std::string(larghezza - n, ' ');
}

std::string a_sinistra_tagliato(const std::string& testo, std::size_t larghezza) {
    std::string r;
    accoda_a_sinistra_tagliato(r, testo, larghezza);
    return r;
}

std::string a_destra(const std::string& testo, std::size_t larghezza) {
    std::string r;
    accoda_a_destra(r, testo, larghezza);
    return r;
}

void accoda_a_sinistra_tagliato(std::string& riga, std::string_view testo, std::size_t larghezza) {
    // The blanks below are an unsigned difference, so this part must not exceed larghezza
    // characters. With width 8, "perché" gets two blanks although it has seven bytes.
    const std::string_view parte = inizio_testo(testo, larghezza);
    riga.append(parte);
    riga.append(larghezza - lunghezza_utf8(parte), ' ');
}

void accoda_a_destra(std::string& riga, std::string_view testo, std::size_t larghezza) {
    const std::size_t n = lunghezza_utf8(testo);
    if (n < larghezza) riga.append(larghezza - n, ' ');
    riga.append(testo);
}

std::string importo_mostrato(double importo) {
    Valuta v = Valuta::da_double(importo);
    // Zero is tested after the conversion, so the amount as Valuta holds it decides, not the raw
    // double.
    return v.zero() ? std::string{} : v.formatta();
}

std::string importo_semplice(double importo) {
    Valuta v = Valuta::da_double(importo);
    return v.zero() ? std::string{} : v.formatta_semplice();
}

void inizia_stampa(Contesto& ctx, ControlloStampa& vsp) {
    vsp.margine_sinistro(ctx.margine_sinistro);
    vsp.margine_superiore(ctx.margine_superiore);
    vsp.orientamento(ctx.rec_param_lettura.orientamento);
    vsp.inizia_documento();
    // A line wider than the page (the journal's 99 columns on a portrait sheet at 10 points) shrinks rather than
    // wraps.
    vsp.adatta_righe(true);
    vsp.carattere(ctx.carattere_stampa_corrente);
    vsp.dimensione_carattere(ctx.dimensione_carattere_stampa);
}

bool stampa_non_riuscita(ControlloStampa& vsp) {
    vsp.azzera();
    return false;
}

}  // namespace core
