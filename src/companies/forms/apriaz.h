#pragma once
// "Apertura archivi nuova azienda": a new company with the files of its first working year.
#include <QDialog>

#include "core/contesto.h"

class QLineEdit;
class QPushButton;

namespace companies::forms {

class APRIAZ : public QDialog {
    Q_OBJECT
public:
    explicit APRIAZ(core::Contesto& ctx, QWidget* parent = nullptr);

    QLineEdit* Text1;  // company name
    QLineEdit* text2;  // street address
    QLineEdit* text3;  // city
    QLineEdit* text4;  // VAT number
    QLineEdit* text5;  // first working year
    QPushButton* command1;
    QPushButton* Command2;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void crea();

    core::Contesto& ctx_;
};

}  // namespace companies::forms
