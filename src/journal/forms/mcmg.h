#pragma once
// MCMG, "Registrazione movimento generico": a free double-entry posting of up to 100 rows; after each save the
// form is ready for the next posting, with the same registration date.
#include "journal/forms/griglia_generica.h"

namespace journal::forms {

class MCMG : public GrigliaGenerica {
    Q_OBJECT
public:
    explicit MCMG(core::Contesto& ctx, QWidget* parent = nullptr);

    QPushButton* command1;  // "&Registra"
    QPushButton* command3;  // "Nuovo &sottoc."
    QPushButton* command4;  // "&Annulla"

    // `registra_movimento`: true when the posting was saved and the form cleared.
    bool registra_movimento();
};

}  // namespace journal::forms
