#pragma once
// How every posting form ends a save, refused or not.
#include <QWidget>

namespace postings::forms {

// Refused: `rifiuto()` tells why (and reads again what the refusal found stale); the form keeps what was
// typed. Saved: a revision closes; any other form runs `prossima()`, which readies it for the next posting,
// and puts the focus on `primo` (none: the focus stays). True when saved.
template <class Rifiuto, class Prossima>
bool concludi_registrazione(QWidget* modulo, bool registrato, bool revisione, Rifiuto&& rifiuto,
                            Prossima&& prossima, QWidget* primo) {
    if (!registrato) {
        rifiuto();
        return false;
    }
    if (revisione) {
        modulo->close();
        return true;
    }
    prossima();
    if (primo) primo->setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace postings::forms
