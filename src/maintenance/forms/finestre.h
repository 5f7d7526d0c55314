#pragma once
// The windows of backup, restore and the rebuilds, and the folder chooser.
#include <QDialog>
#include <memory>
#include <vector>

#include "core/contesto.h"
#include "core/forms/registro.h"
#include "maintenance/backup.h"
#include "maintenance/cd.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QTreeView;

namespace maintenance::forms {

class ElencoCartelle;

void registra(core::forms::RegistroForm& r);

// Setting: the address of a file-backed CD drive ("stdio:/path/cd.iso") listed after the system's writers.
inline constexpr const char* CHIAVE_UNITA_FILE = "masterizzatore/unita_file";

// BACK1, "Backup archivi".
class BACK1 : public QDialog {
    Q_OBJECT
public:
    explicit BACK1(core::Contesto& ctx, QWidget* parent = nullptr);
    QComboBox* Combo1;
    QComboBox* combo2;
    QLineEdit* Text1;
    QComboBox* Drive1;
    QTreeView* Dir1;
    QCheckBox* check2;
    QCheckBox* Check1;
    QCheckBox* Check3;
    QCheckBox* Check4;
    QComboBox* cboDevices;
    QComboBox* cboWriteSpeed;
    QLineEdit* text90;
    QProgressBar* ProgressBar1;
    QLabel* Label50;
    QPushButton* command1;
    QPushButton* Command2;

    // The target folder: opened in the lists, and as the lists show it.
    void apri_cartella(const QString& cartella);
    QString cartella_corrente() const;
    // While the disc is being written.
    bool in_scrittura() const;

    void reject() override;

private:
    void scegli_azienda();
    void aggiorna_nome();
    void esegui();
    void scegli_masterizzatore(int i);
    void opzione_cd(bool cd);
    void avvia_scrittura();
    void controlla_scrittura();
    void fine_scrittura();
    core::Contesto& ctx_;
    ElencoCartelle* cartelle_;
    std::vector<Masterizzatore> masterizzatori_;
    std::unique_ptr<ScritturaCD> cd_;
    int masterizzatore_ = -1;
    QTimer* timer_;
    RichiestaBackup scrittura_;  // the backup whose archive is being written
    RisultatoBackup esito_scrittura_;
    std::vector<QLabel*> etichette_cd_, etichette_cartella_;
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
    QComboBox* Drive1;
    QTreeView* Dir1;
    QPushButton* command1;
    QPushButton* Command2;
    void apri_cartella(const QString& cartella);
    QString cartella_corrente() const;
    void scegli_unita(int i);

private:
    core::Contesto& ctx_;
    ElencoCartelle* cartelle_;
};

}  // namespace maintenance::forms
