/*
 * Guards a group of fields against proposals that would overwrite the user's input, by comparing
 * what they show with what was last proposed.
 */
#include "postings/forms/proposta.h"

#include <QLineEdit>
#include <algorithm>
#include <utility>

namespace postings::forms {

CampiProposti::CampiProposti(QObject* padre, std::vector<QLineEdit*> campi)
    : QObject(padre), campi_(std::move(campi)) {
    // textEdited fires on typing but not on setText, so proponi filling the fields does not erase
    // its own record.
    for (QLineEdit* c : campi_) connect(c, &QLineEdit::textEdited, this, [this] { proposti_.clear(); });
}

bool CampiProposti::liberi() const {
    auto vuoto = [](const QLineEdit* c) { return c->text().isEmpty(); };
    if (std::all_of(campi_.begin(), campi_.end(), vuoto)) return true;
    // After typing, proposti_ is empty and its size differs, which refuses the proposal.
    if (proposti_.size() != campi_.size()) return false;
    for (std::size_t i = 0; i < campi_.size(); ++i)
        if (campi_[i]->text() != proposti_[i]) return false;
    return true;
}

bool CampiProposti::proponi(const std::vector<QString>& valori) {
    if (valori.size() != campi_.size() || !liberi()) return false;
    for (std::size_t i = 0; i < campi_.size(); ++i) campi_[i]->setText(valori[i]);
    proposti_ = valori;
    return true;
}

}  // namespace postings::forms
