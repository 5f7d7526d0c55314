#pragma once
// RPC, "Registrazione Piano dei Conti": one new ledger, account or sub-account at a time.
#include <QWidget>

#include "core/contesto.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
namespace core::forms {
class CampoImporto;
}

namespace accounts::forms {

class RPC : public QWidget {
    Q_OBJECT
public:
    explicit RPC(core::Contesto& ctx, QWidget* parent = nullptr);

    QRadioButton* Option1;  // "Mastro"
    QRadioButton* Option2;  // "Conto"
    QRadioButton* Option3;  // "Sottoconto"
    QRadioButton* Option5;  // "Patrimoniale"
    QRadioButton* Option6;  // "Economico"
    QLabel* Label7;
    QListWidget* List1;     // ledgers
    QListWidget* List2;     // accounts
    QLineEdit* Text1;
    core::forms::CampoImporto* text6;
    QPushButton* command1;
    QPushButton* Command3;

private:
    void livello_scelto();
    void registra();

    core::Contesto& ctx_;
};

}  // namespace accounts::forms
