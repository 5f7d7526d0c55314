#pragma once
// The windows of backup, restore and the rebuilds, and the folder chooser.
#include <QDialog>

#include "core/contesto.h"
#include "core/forms/registro.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeView;
class QFileSystemModel;

namespace maintenance::forms {

void registra(core::forms::RegistroForm& r);

// BACK1, "Backup archivi".
class BACK1 : public QDialog {
    Q_OBJECT
public:
    explicit BACK1(core::Contesto& ctx, QWidget* parent = nullptr);
    QComboBox* Combo1;
    QComboBox* combo2;
    QLineEdit* Text1;
    QLineEdit* Dir1;  // the target folder
    QCheckBox* check2;
    QCheckBox* Check1;
    QCheckBox* Check3;
    QProgressBar* ProgressBar1;
    QLabel* Label50;
    QPushButton* command1;
    QPushButton* Command2;

private:
    void scegli_azienda();
    void aggiorna_nome();
    void esegui();
    core::Contesto& ctx_;
};

// BACK2, "Ripristino archivi".
class BACK2 : public QDialog {
    Q_OBJECT
public:
    explicit BACK2(core::Contesto& ctx, QWidget* parent = nullptr);
    QLineEdit* text1;
    QPushButton* Command1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QLineEdit* text2;
    QPushButton* Command4;
    QCheckBox* Check1;
    QProgressBar* ProgressBar1;
    QPushButton* command2;
    QPushButton* Command3;

private:
    void esegui();
    core::Contesto& ctx_;
};

// VALL2, "Ricostruzione indici archivi".
class VALL2 : public QDialog {
    Q_OBJECT
public:
    explicit VALL2(core::Contesto& ctx, QWidget* parent = nullptr);
    QListWidget* List1;
    QPushButton* command1;
    QPushButton* Command2;

private:
    void esegui();
    core::Contesto& ctx_;
};

// RICO, "Ricostruzione progressivi".
class RICO : public QDialog {
    Q_OBJECT
public:
    explicit RICO(core::Contesto& ctx, QWidget* parent = nullptr);
    QProgressBar* ProgressBar1;
    QPushButton* command1;
    QPushButton* Command2;

private:
    void esegui();
    core::Contesto& ctx_;
};

// SCANN2, "Selezione directory": the chosen folder goes to `percorso_immagine` ("" on "&Annulla").
class SCANN2 : public QDialog {
    Q_OBJECT
public:
    explicit SCANN2(core::Contesto& ctx, QWidget* parent = nullptr);
    QTreeView* Dir1;
    QPushButton* command1;
    QPushButton* Command2;
    void apri_cartella(const QString& cartella);
    QString cartella_corrente() const;

private:
    core::Contesto& ctx_;
    QFileSystemModel* modello_;
};

}  // namespace maintenance::forms
