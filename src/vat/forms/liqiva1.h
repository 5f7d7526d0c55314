#pragma once
// LIQIVA1 and LIQIVA2: the settlements of the whole working year, without deferred VAT (with the receipts or
// their apportionment) and with deferred VAT (three pages). Both only read; OK prints and leaves the window open.
#include <QWidget>

#include "journal/forms/stampe_giornale.h"
#include "vat/forms/liquidazione_campi.h"
#include "vat/liquidazione_annuale.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace vat::forms {

class LIQIVA1 : public journal::forms::FormStampa {
    Q_OBJECT
public:
    explicit LIQIVA1(core::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* Label1;
    ProRata pro_rata;           // Check7, text900
    Ventilazione ventilazione;  // Check2, Label3, Label4, text3, Text4..Text8
    QCheckBox* Check6;          // whole-euro totals
    QCheckBox* Check20;         // code descriptions
    QCheckBox* Check3;          // company lines
    QCheckBox* Check1;          // preview
    QPushButton* command1;
    QPushButton* Command2;

    OpzioniLiquidazioneAnnuale opzioni() const;
    void liquida();
};

class LIQIVA2 : public journal::forms::FormStampa {
    Q_OBJECT
public:
    explicit LIQIVA2(core::Contesto& ctx, QWidget* parent = nullptr);

    QLabel* Label1;
    QCheckBox* Check3;   // company lines
    QCheckBox* Check1;   // preview
    QCheckBox* Check6;   // whole-euro totals
    ProRata pro_rata;    // Check7, text900
    QCheckBox* Check20;  // code descriptions, ticked at load
    QPushButton* command1;
    QPushButton* Command2;

    OpzioniLiquidazioneDifferita opzioni() const;
    void liquida();
};

}  // namespace vat::forms
