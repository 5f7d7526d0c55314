#pragma once
// RUBRICA, "Rubrica": the telephone list of the customers or suppliers, read-only, copied to the spreadsheet
// on request. Esc closes it.
#include <QWidget>

#include "core/contesto.h"

class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace contacts::forms {

class RUBRICA : public QWidget {
    Q_OBJECT
public:
    explicit RUBRICA(core::Contesto& ctx, QWidget* parent = nullptr);

    QRadioButton* Option1;  // "Clienti"
    QRadioButton* Option2;  // "Fornitori"
    QPushButton* Command1;  // "Copia nel foglio el."
    QTreeWidget* XPLV1;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void riempi();
    void copia();

    core::Contesto& ctx_;
};

}  // namespace contacts::forms
