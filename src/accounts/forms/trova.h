#pragma once
// TROVA, "Ricerca cliente/fornitore": customers or suppliers whose name, second name line, address or city fit a
// pattern; a double click opens the card of that party (loaded anew when it is already open).
#include <QWidget>

#include "core/contesto.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace accounts::forms {

class TROVA : public QWidget {
    Q_OBJECT
public:
    explicit TROVA(core::Contesto& ctx, QWidget* parent = nullptr);

    QLineEdit* Text1;       // the pattern
    QRadioButton* Option1;  // "Cliente"
    QRadioButton* Option2;  // "Fornitore"
    QLabel* Label2;
    QListWidget* List1;

    // Lists the matches of the pattern in Text1.
    void cerca();
    // Opens the card of the selected line.
    void apri_scheda();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    core::Contesto& ctx_;
};

}  // namespace accounts::forms
