#pragma once
// rtiva, "Registrazione tabella Iva": the 36 slots of the VAT code table in two columns of 18, saved all at
// once on "&Registra".
#include <QDialog>
#include <array>

#include "core/contesto.h"
#include "vat/codici_iva.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace core::forms {
class CampoImporto;
}

namespace vat::forms {

class rtiva : public QDialog {
    Q_OBJECT
public:
    explicit rtiva(core::Contesto& ctx, QWidget* parent = nullptr);

    std::array<QLineEdit*, NUMERO_SLOT> Text1{};                 // code
    std::array<core::forms::CampoImporto*, NUMERO_SLOT> text2{};  // rate, 0-99 with one decimal
    std::array<QCheckBox*, NUMERO_SLOT> Check1{};                 // non-deductible
    std::array<QLineEdit*, NUMERO_SLOT> text4{};                  // description
    QPushButton* command1;  // "&Registra"
    QPushButton* Command2;  // "&Annulla"

    // The rows as shown.
    TabellaIva tabella() const;
    // "&Registra": refuses a code typed twice, a table another PC changed since the window opened, or a code in
    // use removed, renamed or given a new rate or share; asks about a new description of a code in use; else
    // writes the 36 slots and closes.
    void registra();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // After a No or a refusal: the row of a code in use shows it as stored again (a refused rate or share alone),
    // the focus on what was changed.
    void rimetti(const CodiceCambiato& c);

    core::Contesto& ctx_;
    TabellaIva aperta_;  // the table as the window read it
};

}  // namespace vat::forms
