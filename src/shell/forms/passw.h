#pragma once
// PASSW: the change of the current company's password. The new fields open once the current password is
// verified (at once when there is none).
#include <QDialog>

#include "core/contesto.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace shell::forms {

class PASSW : public QDialog {
    Q_OBJECT
public:
    explicit PASSW(core::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Text1;  // current password
    QPushButton* command3;  // a focus stop after Text1
    QLabel* Label2;
    QLineEdit* text2;  // new password
    QLabel* Label3;
    QLineEdit* text3;  // confirmation
    QPushButton* command1;
    QPushButton* Command2;

    // Leaving the current password: false when it is wrong (the field takes the focus back).
    bool verifica_attuale();
    // "OK": stores the new password.
    void conferma();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void abilita_nuova();

    core::Contesto& ctx_;
};

}  // namespace shell::forms
