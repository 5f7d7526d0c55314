#pragma once
// ANNRIVA5, "Annullamento registrazione solo dell'iva ad esigibilità differita": lists the open or the collected
// deferred-VAT items and deletes the one chosen, touching nothing else. ANNRIVA5F, "Annullamento registrazione
// solo dell'iva a detraibilità differita": the same for the purchase items, open or paid.
#include <QWidget>

#include "core/contesto.h"
#include "vat/iva_sospesa_manuale.h"

class QListWidget;
class QPushButton;
class QRadioButton;

namespace core::forms {
class CampoData;
}

namespace vat::forms {

class ANNRIVA5 : public QWidget {
    Q_OBJECT
public:
    explicit ANNRIVA5(core::Contesto& ctx, QWidget* parent = nullptr);
    ANNRIVA5(core::Contesto& ctx, const LatoSospesa& lato, QWidget* parent = nullptr);

    core::forms::CampoData* Text1;  // from-date (listed items are not restricted by it)
    QRadioButton* Option1;          // "Sospese"
    QRadioButton* Option2;          // "Incassate" / "Pagate"
    QListWidget* List1;
    QPushButton* command1;  // "&Elimina"
    QPushButton* Command2;  // "&Annulla"

    void elenca_iva_differita();
    // `annulla_iva_differita`: true when an item was deleted.
    bool annulla_iva_differita();

private:
    core::Contesto& ctx_;
    const LatoSospesa& lato_;
};

class ANNRIVA5F : public ANNRIVA5 {
    Q_OBJECT
public:
    explicit ANNRIVA5F(core::Contesto& ctx, QWidget* parent = nullptr) : ANNRIVA5(ctx, sospese_acquisti(), parent) {}
};

}  // namespace vat::forms
