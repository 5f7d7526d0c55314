#pragma once
// VARPC, "Variazione Piano dei Conti": description and opening balance of one chart entry.
#include <QWidget>
#include <string>

#include "core/contesto.h"
#include "core/forms/campi_conto.h"

class QLineEdit;
class QPushButton;
namespace core::forms {
class CampoImporto;
}

namespace accounts::forms {

class VARPC : public QWidget {
    Q_OBJECT
public:
    explicit VARPC(core::Contesto& ctx, QWidget* parent = nullptr);

    core::forms::CampoConto* text7;  // the entry to change, by description
    QLineEdit* Text1;  // the new description
    core::forms::CampoImporto* text6;
    QPushButton* command1;
    QPushButton* Command3;

    // Looks up the entry of text7; false (focus back) when it is not in the chart.
    bool cerca();
    // Code of the entry looked up; empty when none is.
    const std::string& codice() const { return codice_; }

private:
    void registra();
    void dimentica();

    core::Contesto& ctx_;
    std::string codice_;
    std::string precedente_;
};

}  // namespace accounts::forms
