#pragma once
// VISRA, "Visualizzazione registrazioni ritenute d'acconto": the entries of a date range with the total of the tax
// withheld. A view: it writes nothing.
#include <QWidget>

#include "core/contesto.h"

class QLabel;
class QTreeWidget;

namespace core::forms {
class CampoData;
}

namespace withholding::forms {

class VISRA : public QWidget {
    Q_OBJECT
public:
    explicit VISRA(core::Contesto& ctx, QWidget* parent = nullptr);

    core::forms::CampoData* Text1;  // "Dalla data:"
    core::forms::CampoData* text2;  // "Alla data:"
    QTreeWidget* XPLV1;
    QLabel* Label3;  // the total

    // `carica_registrazioni_ritenute`
    void carica_registrazioni_ritenute();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    core::Contesto& ctx_;
};

}  // namespace withholding::forms
