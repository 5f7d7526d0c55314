#pragma once
// vistiva, "Tabella Iva": the VAT code table at a glance, one row per slot; Esc closes it.
#include <QWidget>
#include <array>

#include "core/contesto.h"
#include "vat/codici_iva.h"

class QLabel;

namespace vat::forms {

class vistiva : public QWidget {
    Q_OBJECT
public:
    explicit vistiva(core::Contesto& ctx, QWidget* parent = nullptr);

    std::array<QLabel*, NUMERO_SLOT> Label1{};  // code
    std::array<QLabel*, NUMERO_SLOT> Label2{};  // rate
    std::array<QLabel*, NUMERO_SLOT> Label3{};  // "X" when wholly non-deductible
    std::array<QLabel*, NUMERO_SLOT> Label4{};  // description

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace vat::forms
