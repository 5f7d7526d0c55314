#pragma once
// The journal's print windows: STGC (the journal book), STMC1 (control print from a line number), STMC (print by
// dates). Each builds its document through the engine and previews it or sends it to the printer.
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "core/contesto.h"
#include "core/forms/attesa.h"
#include "core/forms/campi.h"
#include "core/print/stampa.h"
#include "journal/libro_giornale.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace journal::forms {

class FormStampa : public QWidget {
    Q_OBJECT
public:
    FormStampa(core::Contesto& ctx, QWidget* parent);
    ~FormStampa() override;
    core::ControlloStampa& controllo() { return vsp_; }

protected:
    // Ends the print's hourglass, then shows the preview or lets the printed document go; a print that failed
    // (reported) shows nothing.
    void concludi(core::forms::CursoreAttesa& attesa, bool anteprima, bool stampata);
    // A print for good through the sequence that stores it (which refuses, and says why, a print that does not
    // go on with the book as it now stands): `prepara` makes the document and holds it, under the
    // hourglass; then it goes to the preview or, without one, to the printer, and it went out once printed, or
    // written as PDF from the preview. No document is left held, whatever the outcome.
    // Once the book's rule refused the print, or its numbering question was answered No, the window shows again
    // how the book numbers its pages and the page it goes on from.
    core::EsitoDefinitiva definitiva(core::Definitiva& d, bool anteprima,
                                     const std::function<bool(core::forms::CursoreAttesa&)>& prepara);
    // The boxes that number a definitive print's pages: numbered pages need the company heading.
    void caselle_fogli(QCheckBox* intestazione, QCheckBox* numera, QLineEdit* prima_pagina);
    void keyPressEvent(QKeyEvent* e) override;
    core::Contesto& ctx_;
    std::unique_ptr<core::Stampante> stampante_;
    core::ControlloStampa vsp_;

private:
    void proponi_fogli_libro(const core::Definitiva& d);
    QCheckBox* intestazione_ = nullptr;
    QCheckBox* numera_ = nullptr;
    QLineEdit* prima_pagina_ = nullptr;
};

class STGC : public FormStampa {
    Q_OBJECT
public:
    explicit STGC(core::Contesto& ctx, QWidget* parent = nullptr);
    core::forms::CampoData* Text1;
    core::forms::CampoData* text2;
    QLabel* Label4;
    QLineEdit* text3;
    QCheckBox* Check4;
    QLineEdit* text10;
    QCheckBox* Check5;
    QCheckBox* Check3;
    QCheckBox* Check2;
    QCheckBox* Check1;
    QPushButton* command1;
    QPushButton* Command2;
    void stampa();

private:
    // Shows what `c` proposes and keeps `c`: a definitive print stores only while the counters stand so.
    void proponi(const ContatoriGiornale& c);
    ContatoriGiornale letti_;
    std::string dalla_proposta_;  // "dd/mm/yyyy"; empty once the book reaches 31/12
};

class STMC1 : public FormStampa {
    Q_OBJECT
public:
    explicit STMC1(core::Contesto& ctx, QWidget* parent = nullptr);
    QLineEdit* Text1;
    QCheckBox* Check1;
    QPushButton* command1;
    QPushButton* Command2;
    void stampa();
};

class STMC : public FormStampa {
    Q_OBJECT
public:
    explicit STMC(core::Contesto& ctx, QWidget* parent = nullptr);
    core::forms::CampoData* Text1;
    core::forms::CampoData* text2;
    std::array<QRadioButton*, 9> Option;  // Option1 .. Option9
    QCheckBox* Check2;
    QPushButton* command1;
    QPushButton* Command2;
    void stampa();
};

}  // namespace journal::forms
