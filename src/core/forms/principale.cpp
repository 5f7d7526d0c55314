/*
 * Holds the pointer through which forms reach the main window, and uses it to switch two menu
 * entries and to offer the image form after a document is saved. Until a window is registered, the
 * switches and the opening of the form do nothing.
 */
#include "core/forms/principale.h"

#include "core/immagine_documento.h"

namespace core::forms {

namespace {
Principale* finestra = nullptr;
void abilita(const char* chiave, bool si) {
    if (finestra) finestra->abilita_voce(chiave, si);
}
}  // namespace

Principale* principale() { return finestra; }
void imposta_principale(Principale* p) { finestra = p; }

void disabilita_nota_credito_fornitore() { abilita("sb6", false); }
void abilita_nota_credito_fornitore() { abilita("sb6", true); }
void disabilita_fattura_acquisto() { abilita("sb3", false); }
void abilita_fattura_acquisto() { abilita("sb3", true); }

void proponi_immagine_documento(Contesto& ctx) {
    // Cleared first, so that a yes left from an earlier document cannot open the form for this
    // one.
    ctx.registra_immagine = 0;
    switch (offerta_immagine(ctx.tipo_documento_immagine, ctx.rec_param_lettura.registrazione_immagine)) {
        case OffertaImmagine::Registra:
            ctx.registra_immagine = 1;
            break;
        case OffertaImmagine::Chiedi:
            if (ctx.messaggio("Registrare l'immagine del documento?", MSG_DOMANDA, "") == RISPOSTA_SI)
                ctx.registra_immagine = 1;
            break;
        case OffertaImmagine::Nessuna:
            break;
    }
    if (ctx.registra_immagine == 1 && finestra) finestra->mostra_form("SCANN", true);
}

}  // namespace core::forms
