#pragma once
// NUMERAZ, "Intestazione e numerazione fogli": numbered blank sheets, straight to the printer.
#include <QWidget>
#include <memory>

#include "core/contesto.h"
#include "core/print/stampa.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace companies::forms {

class NUMERAZ : public QWidget {
    Q_OBJECT
public:
    explicit NUMERAZ(core::Contesto& ctx, QWidget* parent = nullptr);
    ~NUMERAZ() override;

    QLineEdit* Text1;   // "1° riga"
    QLineEdit* text2;   // "2° riga"
    QLineEdit* text3;   // "3° riga"
    QLineEdit* text4;   // "4° riga"
    QLineEdit* text10;  // "Numero iniziale:"
    QLineEdit* text11;  // "Numero finale:"
    QLineEdit* text20;  // "Stampa numerazione alla colonna numero:"
    QLineEdit* text21;  // "Salto righe prima della stampa della 1° riga:"
    QCheckBox* Check1;  // "Stampa: " year "/numero"
    QPushButton* command1;
    QPushButton* Command2;

    // The print control the pages are drawn on; tests give it a printer of their own.
    core::ControlloStampa& controllo() { return vsp_; }

private:
    void stampa();

    core::Contesto& ctx_;
    std::unique_ptr<core::Stampante> stampante_;
    core::ControlloStampa vsp_;
};

}  // namespace companies::forms
