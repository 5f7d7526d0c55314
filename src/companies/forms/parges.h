#pragma once
// Parges, "Parametri di gestione": the parameter record and the network setting, in six tabs.
#include <QString>
#include <QWidget>

#include "companies/parametri_gestione.h"
#include "core/contesto.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace core::forms {
class CampoImporto;
}

namespace companies::forms {

// `rr` of this installation, in the program's configuration folder.
QString percorso_rr();

class Parges : public QWidget {
    Q_OBJECT
public:
    explicit Parges(core::Contesto& ctx, QWidget* parent = nullptr);

    // What the controls hold, and the controls set from values.
    ValoriParges valori() const;
    void mostra(const ValoriParges& v);

    QTabWidget* TabPro1;
    // Ambiente
    QLabel* Label1;
    QLabel* Label22;  // colour swatch
    QToolButton* command8;
    QRadioButton *Option5, *Option6, *Option19, *Option20;
    QCheckBox *Check21, *Check1, *Check11, *Check12, *Check4A, *Check80;
    QRadioButton *Option3, *Option4;
    QLineEdit* text100;
    QLineEdit* text800;
    // Stampante
    QListWidget* List3;
    QLineEdit *text50, *text51;
    QComboBox* Combo5;
    QLineEdit *Text801, *Text802;
    QRadioButton *Option10, *Option11;
    // Contabile
    core::forms::CampoImporto* Text1;
    QCheckBox* Check28;
    // Rete
    QRadioButton *Option1, *Option2;
    QLabel *Label28, *Label29, *Label2;
    QToolButton* Command9;
    // Excel
    QCheckBox* Check25;
    QLabel *Label39, *Label32;
    QToolButton* Command12;
    // Immagine
    QCheckBox *Check17, *Check18, *Check19;
    QRadioButton *Option7, *Option8, *Option9;
    QLineEdit* Text700;
    QToolButton* command11;

    QPushButton* command1;  // "OK"
    QPushButton* Command2;  // "&Annulla"

private:
    QWidget* scheda_ambiente();
    QWidget* scheda_stampante();
    QWidget* scheda_contabile();
    QWidget* scheda_rete();
    QWidget* scheda_excel();
    QWidget* scheda_immagine();
    void imposta_colore(int32_t colore);
    void scelta_rete();
    void scegli_colore();
    void scegli_cartella_rete();
    void scegli_excel();
    void scegli_cartella_immagini();
    void conferma();
    QLineEdit* campo_numero(const char* nome);
    QLineEdit* campo(CampoParges c) const;

    core::Contesto& ctx_;
    int32_t colore_ = 0;
    QButtonGroup *stili_, *notes_, *orientamento_, *rete_, *formati_;
};

}  // namespace companies::forms
