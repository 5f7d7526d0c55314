#pragma once
// RICERCAF: the most-used accounts, opened modally by F9 on an account field. It lists the whole year's list in
// code order with the most used account selected; Enter or a double click hands the account's description back
// in ctx.risultato_ricerca and counts the pick; Esc, or closing it, hands back "". It does not read
// ctx.chiave_ricerca.
#include <QDialog>

#include "core/contesto.h"

class QListWidget;

namespace accounts::forms {

class RICERCAF : public QDialog {
    Q_OBJECT
public:
    explicit RICERCAF(core::Contesto& ctx, QWidget* parent = nullptr);

    QListWidget* List1;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void scegli();

    core::Contesto& ctx_;
};

}  // namespace accounts::forms
