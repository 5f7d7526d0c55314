#pragma once
// ELENCO2, ELENCO3 and ELENCO4: one modal form that adds rows by hand to a resident list ("Residenti con P.IVA"
// sales or purchases, "Residenti senza P.IVA"). The name is looked up on leaving; "&Inserisci" appends the row
// and empties the fields, keeping the payment mode.
#include <QDialog>

#include "communication/elenchi.h"
#include "core/contesto.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace core::forms {
class CampoConto;
class CampoData;
class CampoImporto;
}  // namespace core::forms

namespace communication::forms {

class ModelloElenco;

class ElencoManuale : public QDialog {
    Q_OBJECT
public:
    // `modello` is the list that receives the rows: sales (ELENCO2), purchases (ELENCO3) or without VAT number
    // (ELENCO4).
    ElencoManuale(core::Contesto& ctx, ModelloElenco* modello, QWidget* parent = nullptr);

    core::forms::CampoConto* Text1 = nullptr;
    core::forms::CampoData* text3 = nullptr;
    QLineEdit* text2 = nullptr;  // ELENCO2 only
    core::forms::CampoImporto* text4 = nullptr;
    core::forms::CampoImporto* text5 = nullptr;  // not on ELENCO4
    QLineEdit* Text9 = nullptr;                  // ELENCO4 only
    QComboBox* Combo1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;  // not on ELENCO4
    QPushButton* command1 = nullptr;  // "&Inserisci"
    QPushButton* Command2 = nullptr;  // "&Annulla"

    // Leaving the name: false when the focus goes back to it.
    bool cerca_nominativo();
    void inserisci();

private:
    bool senza_partita_iva() const;

    core::Contesto& ctx_;
    ModelloElenco* modello_;
    TipoElenco tipo_;
};

}  // namespace communication::forms
