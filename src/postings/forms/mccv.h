#pragma once
// mccv, "Registrazione nota credito cliente": one credit note to a customer, under the item of the invoice it
// names. After each save the form is ready for the next note of the same day and section.
#include "postings/forms/mccv_comune.h"

namespace postings::forms {

class mccv : public ModuloNotaCredito {
    Q_OBJECT
public:
    explicit mccv(core::Contesto& ctx, QWidget* parent = nullptr);

    QPushButton* command1;  // "&Registra"
    QPushButton* Command2;  // "&Nuovo cliente"
    QPushButton* command3;  // "Nuovo &sottoc."
    QPushButton* command4;  // "&Annulla"

    // `registra_movimento`: true when the note was saved and the form cleared.
    bool registra_movimento();
};

}  // namespace postings::forms
