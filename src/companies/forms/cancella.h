#pragma once
// cancella, "Cancellazione archivi": one working year of another company, or the whole company with its last
// year.
#include <QDialog>

#include "core/contesto.h"

class QComboBox;
class QPushButton;

namespace companies::forms {

class cancella : public QDialog {
    Q_OBJECT
public:
    explicit cancella(core::Contesto& ctx, QWidget* parent = nullptr);

    QComboBox* Combo1;  // "Azienda"
    QComboBox* combo2;  // "Anno di lavoro"
    QPushButton* command1;
    QPushButton* Command2;

private:
    void elenca_anni();
    void conferma();

    core::Contesto& ctx_;
};

}  // namespace companies::forms
