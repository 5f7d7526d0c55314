#pragma once
// The three year-end forms: "Chiusura conti economici" (CHE), "Chiusura conti patrimoniali" (CHP) and
// "Bilancio apertura conti patrimoniali" (BAP). One dialog: registration date, document number and the transit
// sub-account; "OK" runs the posting of its kind once.
#include <QDialog>

#include "core/contesto.h"
#include "reports/chiusure.h"

class QPushButton;
class QLineEdit;

namespace core::forms {
class CampoData;
class CampoConto;
}  // namespace core::forms

namespace reports::forms {

class ChiusuraAnno : public QDialog {
    Q_OBJECT
public:
    ChiusuraAnno(core::Contesto& ctx, TipoChiusura tipo, QWidget* parent = nullptr);

    core::forms::CampoData* Text1;   // registration date
    QLineEdit* text3;                // document number
    core::forms::CampoConto* text2;  // transit sub-account, by description
    QPushButton* command1;           // "OK"
    QPushButton* Command2;           // "&Annulla"

private:
    bool controlla_data();
    bool controlla_contropartita();
    void registra_chiusura();

    core::Contesto& ctx_;
    TipoChiusura tipo_;
};

}  // namespace reports::forms
