#pragma once
// VISIVAS, "Situazione Iva ad esigibilità differita": the deferred sales-VAT items from a document date, all,
// open or collected, with a copy into the spreadsheet. A view: it writes nothing. VISIVASF, "Situazione Iva a
// detraibilità differita": the same for the purchase items, open or paid.
#include <QWidget>

#include "core/contesto.h"
#include "vat/iva_sospesa_manuale.h"

class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace core::forms {
class CampoData;
}

namespace vat::forms {

class VISIVAS : public QWidget {
    Q_OBJECT
public:
    explicit VISIVAS(core::Contesto& ctx, QWidget* parent = nullptr);
    VISIVAS(core::Contesto& ctx, const LatoSospesa& lato, QWidget* parent = nullptr);

    core::forms::CampoData* Text1;  // from-date
    QRadioButton* Option1;          // "Tutte"
    QRadioButton* Option2;          // "Sospese"
    QRadioButton* Option3;          // "Incassate" / "Pagate"
    QTreeWidget* XPLV1;
    QPushButton* command1;  // "Copia nel foglio el."

    // Rebuilds the list of the chosen option.
    void elenca();
    // `copia_situazione_nel_foglio`
    void copia_situazione_nel_foglio();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    FiltroSituazione filtro() const;

    core::Contesto& ctx_;
    const LatoSospesa& lato_;
};

class VISIVASF : public VISIVAS {
    Q_OBJECT
public:
    explicit VISIVASF(core::Contesto& ctx, QWidget* parent = nullptr) : VISIVAS(ctx, sospese_acquisti(), parent) {}
};

}  // namespace vat::forms
