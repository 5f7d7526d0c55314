#pragma once
// What forms need of the main window: the status labels, the menu switches, the visible-window count and
// showing another form by name. The main window registers itself at start-up.
#include <string>

#include "core/contesto.h"

namespace core::forms {

class Principale {
public:
    virtual ~Principale() = default;
    // Year and company labels from the shared state.
    virtual void aggiorna_barra_stato() = 0;
    // Enables or disables a menu entry and the tool-bar button that runs the same key.
    virtual void abilita_voce(const std::string& chiave, bool abilitata) = 0;
    // Visible windows of the program, the main window included.
    virtual int conta_finestre_visibili() const = 0;
    // Shows a registered form (an open one comes to the front); false when it could not be shown.
    virtual bool mostra_form(const std::string& nome, bool modale) = 0;
    // Ends the program at once, without the exit sequence.
    virtual void termina_programma() = 0;
};

Principale* principale();
void imposta_principale(Principale* p);

// While the purchase invoice is open the supplier credit note cannot be opened, and the other way round.
void disabilita_nota_credito_fornitore();
void abilita_nota_credito_fornitore();
void disabilita_fattura_acquisto();
void abilita_fattura_acquisto();

// After an invoice or credit note is saved: offers the image form as the parameter asks.
void proponi_immagine_documento(Contesto& ctx);

}  // namespace core::forms
