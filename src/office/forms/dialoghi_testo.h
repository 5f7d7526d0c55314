#pragma once
// The word processor's modal dialogs: page format, table, page preview and the circular letter.
#include <QDialog>

#include "core/contesto.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QLabel;
class QSpinBox;

namespace office::forms {

class AQWRITE;

class frmPageDlg : public QDialog {
    Q_OBJECT
public:
    explicit frmPageDlg(QWidget* parent = nullptr);
    QLineEdit *txtLeftMargin, *txtTopMargin, *txtRightMargin, *txtBottomMargin, *txtPaperWidth, *txtPaperHeight;
    QComboBox* cboPaperSize;
    QPushButton *btnOK, *btnCancel;
    bool valida_formato() const;
    void riconosci_formato_carta();
};

class Write4 : public QDialog {
    Q_OBJECT
public:
    explicit Write4(AQWRITE& w);
    QComboBox *Combo1, *combo2;
    QPushButton *command1, *Command2;
};

class WRITE1 : public QDialog {
    Q_OBJECT
public:
    explicit WRITE1(AQWRITE& w);
    QLabel *Picture1, *Picture2, *Label1;
    QSpinBox* Spin;
    QPushButton* Cancel;
    void mostra_coppia();

private:
    AQWRITE& w_;
};

class WRITE5 : public QDialog {
    Q_OBJECT
public:
    WRITE5(AQWRITE& w, core::Contesto& ctx);
    QRadioButton *Option2, *Option12;
    QListWidget* List1;
    QPushButton *Command6, *command1, *Command2;
    void carica_clienti();
    void carica_fornitori();

private:
    void carica(const char* tipo);
    AQWRITE& w_;
    core::Contesto& ctx_;
};

void mostra_formato_pagina(AQWRITE& w);
void mostra_tabella(AQWRITE& w);
void mostra_anteprima(AQWRITE& w, core::Contesto& ctx);
void mostra_circolare(AQWRITE& w, core::Contesto& ctx);

}  // namespace office::forms
