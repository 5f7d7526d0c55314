#pragma once
// PASS: the company's password, asked when the company is chosen. The sixth wrong entry, or closing the
// window, ends the program.
#include <QDialog>

#include "core/contesto.h"
#include "shell/password.h"

class QLineEdit;
class QPushButton;

namespace shell::forms {

class PASS : public QDialog {
    Q_OBJECT
public:
    explicit PASS(core::Contesto& ctx, QWidget* parent = nullptr);

    QLineEdit* Text1;
    QPushButton* command1;

    // "OK": checks the entry.
    void conferma();
    int errori() const { return tentativi_.errori(); }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override {}

private:
    core::Contesto& ctx_;
    TentativiPassword tentativi_;
    bool scaricata_ = false;
};

}  // namespace shell::forms
