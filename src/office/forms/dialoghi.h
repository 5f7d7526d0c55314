#pragma once
// The spreadsheet's dialogs: row height or column width (`fogliod1`), number format (`fogliod2`), sort
// (`fogliod3`) and print settings (`FOGLIO2`). Each reads the spreadsheet window's grid when it opens and
// writes back on "OK"; "&Annulla" changes nothing.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "core/contesto.h"

namespace office::forms {

class Foglio;

class fogliod1 : public QDialog {
    Q_OBJECT
public:
    fogliod1(core::Contesto& ctx, Foglio* foglio);
    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* command1;
    QPushButton* Command2;

private:
    void ok();
    core::Contesto& ctx_;
    Foglio* foglio_;
};

class fogliod2 : public QDialog {
    Q_OBJECT
public:
    fogliod2(core::Contesto& ctx, Foglio* foglio);
    QLabel* Label1;
    QLineEdit* Text1;
    QListWidget* List1;
    QPushButton* command1;
    QPushButton* Command2;

private:
    void ok();
    core::Contesto& ctx_;
    Foglio* foglio_;
};

class fogliod3 : public QDialog {
    Q_OBJECT
public:
    fogliod3(core::Contesto& ctx, Foglio* foglio);
    QRadioButton* Option1;  // "Per riga"
    QRadioButton* Option2;  // "Per colonna"
    QRadioButton* Option3;  // "Crescente"
    QRadioButton* Option4;  // "Decrescente"
    QLabel* Label1;
    QComboBox* Combo1;
    QPushButton* command1;
    QPushButton* Command2;

private:
    void elenca(int da, int a);
    void ok();
    Foglio* foglio_;
};

class FOGLIO2 : public QDialog {
    Q_OBJECT
public:
    FOGLIO2(core::Contesto& ctx, Foglio* foglio);
    QLineEdit* Text1;  // "Intestazione"
    QLineEdit* Text2;  // "Piè di pagina"
    QRadioButton* Option1;  // "Orientamento verticale"
    QRadioButton* Option2;  // "Orientamento orizzontale"
    QCheckBox* Check1;      // "Stampa griglia"
    QPushButton* command1;
    QPushButton* Command2;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ok();
    Foglio* foglio_;
};

// The formats `fogliod2` lists.
inline constexpr const char* FORMATI_ELENCO[] = {"general", "#", "0,0", "0,00", "0,000", "#.###", "#.##0,0", "#.##0,00"};

}  // namespace office::forms
