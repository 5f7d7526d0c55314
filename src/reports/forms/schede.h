#pragma once
// The account card windows: `visched` (an account chosen by name, its lines from a date), `visched1` (the card of
// the account another window names in ctx.chiave_dettaglio) and the card print `STSCHED`.
#include <QWidget>
#include <array>
#include <string>

#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/forms/registro.h"
#include "journal/forms/stampe_giornale.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTreeView;

namespace core {
struct RecPianoConti;
}

namespace reports::forms {

// Shows the card window for chart entry `codice`: a code not in the chart beeps; an open card window is closed
// first, so that it loads for this entry.
void apri_scheda_conto(core::Contesto& ctx, const std::string& codice);

// The image of the invoice or credit note of journal line `chiave`, in a viewer made afresh; other lines nothing.
void mostra_immagine_riga(core::Contesto& ctx, const std::string& chiave);

// What both card windows have: the card list, the posting list, the four year figures, the image call.
class VistaScheda : public QWidget {
    Q_OBJECT
public:
    VistaScheda(core::Contesto& ctx, QWidget* parent);
    QTreeView* XPLV1;
    QListWidget* List1;
    QLabel *Label8, *Label9, *Label10, *Label11;
    QStandardItemModel* modello() const { return modello_; }
    const std::string& codice() const { return codice_; }

    // A row's posting in List1; its document's image.
    void mostra_movimento(int riga);
    void mostra_immagine(int riga);

protected:
    // Fills the card from the date `campo` shows (the first of January when nothing was typed); a date that is
    // not of the working year is refused with its message and the field emptied. False keeps the focus there.
    bool riempi(core::forms::CampoData* campo);
    void mostra_saldi(const core::RecPianoConti* voce);
    // The card list in row 1 of `g`, the year figures and the posting list below it.
    void disponi(QGridLayout* g);
    void keyPressEvent(QKeyEvent* e) override;

    core::Contesto& ctx_;
    std::string codice_;  // the card's account; empty while none

private:
    QStandardItemModel* modello_;
};

class visched : public VistaScheda {
    Q_OBJECT
public:
    explicit visched(core::Contesto& ctx, QWidget* parent = nullptr);
    core::forms::CampoConto* text2;
    core::forms::CampoData* Text1;

private:
    bool accetta_conto();
};

class visched1 : public VistaScheda {
    Q_OBJECT
public:
    explicit visched1(core::Contesto& ctx, QWidget* parent = nullptr);
    QLabel* Label2;
    core::forms::CampoData* Text1;
};

class STSCHED : public journal::forms::FormStampa {
    Q_OBJECT
public:
    explicit STSCHED(core::Contesto& ctx, QWidget* parent = nullptr);
    core::forms::CampoConto* Text1;
    core::forms::CampoData* text2;
    core::forms::CampoData* text3;
    std::array<QRadioButton*, 4> Option;  // Option1 .. Option4
    QCheckBox* Check1;
    QCheckBox* check3;
    QCheckBox* Check2;
    QPushButton* command1;
    QPushButton* Command2;
    void stampa();

private:
    bool controlla_nome();
};

void registra_schede(core::forms::RegistroForm& r);

}  // namespace reports::forms
