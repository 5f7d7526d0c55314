#include "core/definitiva.h"

#include "core/store/store.h"

namespace core {

namespace {
constexpr const char* TITOLO_SUPERATA = "Errore";
constexpr const char* TITOLO_RISTAMPA = "Attenzione";
}  // namespace

EsitoDefinitiva controlla_definitiva(Contesto& ctx, Definitiva& d) {
    const int s = d.rileggi();
    if (s != STATO_OK) {
        errore_archivio(ctx, s, OP_LETTURA_DATI, d.archivio(), d.posizione_lettura());
        return EsitoDefinitiva::Fallita;
    }
    if (d.come_mostrato()) return EsitoDefinitiva::Valida;
    avviso(ctx, d.testo_superata(), MSG_ATTENZIONE, TITOLO_SUPERATA);
    return EsitoDefinitiva::Superata;
}

bool conferma_ristampa(Contesto& ctx, const Definitiva& d) {
    const std::string domanda = d.domanda_ristampa();
    return domanda.empty() || ctx.messaggio(domanda, MSG_DOMANDA_NO, TITOLO_RISTAMPA) == RISPOSTA_SI;
}

EsitoDefinitiva registra_definitiva(Contesto& ctx, Definitiva& d) {
    Segnalazioni s;
    int lettura = STATO_OK;
    bool superata = false;
    const int stato = d.in_unita([&] {
        lettura = d.rileggi();
        if (lettura != STATO_OK) return lettura;
        if (!d.come_mostrato()) {
            superata = true;
            return static_cast<int>(STATO_SILENZIOSO);  // the unit ends with nothing written
        }
        return d.scrivi(s);
    });
    if (superata) {
        s.messaggio(d.testo_superata(), MSG_ATTENZIONE, TITOLO_SUPERATA);
        s.mostra(ctx);
        return EsitoDefinitiva::Superata;
    }
    if (lettura != STATO_OK) {
        s.errore_archivio(lettura, OP_LETTURA_DATI, d.archivio(), d.posizione_lettura());
    } else if (stato != STATO_OK && stato != STATO_SILENZIOSO && s.vuota()) {
        // The unit could not start or commit.
        s.errore_archivio(stato, OP_REGISTRAZIONE_DATI, d.archivio(), d.posizione_scrittura());
    }
    s.mostra(ctx);
    return stato == STATO_OK ? EsitoDefinitiva::Valida : EsitoDefinitiva::Fallita;
}

EsitoDefinitiva stampa_definitiva(Contesto& ctx, Definitiva& d, const std::function<bool()>& documento) {
    if (d.mostrato_prima()) {
        const EsitoDefinitiva e = controlla_definitiva(ctx, d);
        if (e != EsitoDefinitiva::Valida) return e;
        if (!conferma_ristampa(ctx, d)) return EsitoDefinitiva::Annullata;
    }
    if (!documento()) return EsitoDefinitiva::Annullata;
    return registra_definitiva(ctx, d);
}

}  // namespace core
