#pragma once
// mcfv, "Registrazione fattura vendita": one sales invoice of up to nine rows. After each save the form is ready
// for the next invoice of the same day and section.
#include <QWidget>
#include <array>

#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "postings/vendite.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace postings::forms {

class mcfv : public QWidget {
    Q_OBJECT
public:
    explicit mcfv(core::Contesto& ctx, QWidget* parent = nullptr);

    core::forms::CampoData* Text1;      // registration date
    core::forms::CampoTesto* text2;     // invoice number
    core::forms::CampoData* text3;      // invoice date
    core::forms::CampoTesto* text4;     // description
    core::forms::CampoConto* text5;     // customer
    core::forms::CampoImporto* text6;   // total
    core::forms::CampoTesto* text7;     // register section
    std::array<core::forms::CampoConto*, RIGHE_FATTURA> controp{};
    std::array<core::forms::CampoImporto*, RIGHE_FATTURA> imponibile{};
    std::array<core::forms::CampoTesto*, RIGHE_FATTURA> codiva{};
    std::array<core::forms::CampoImporto*, RIGHE_FATTURA> importoiva{};
    QCheckBox* Check1;
    QPushButton* command1;  // "&Registra"
    QPushButton* Command2;  // "&Nuovo cliente"
    QPushButton* command3;  // "Nuovo &sottoc."
    QPushButton* command4;  // "&Annulla"

    // `registra_movimento`: true when the invoice was saved and the form cleared.
    bool registra_movimento();
    // `ripristina_colore_cella`: the VAT cell of row i becomes editable.
    void sblocca_iva(int i);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    FatturaVendita fattura() const;
    void ricalcola_totale();
    bool calcola_iva_riga(int i);
    bool controlla_intestatario();
    bool controlla_contropartita(int i);
    bool controlla_numero_documento();
    void blocca_iva(int i);
    void svuota();
    QWidget* campo(Campo c, int riga) const;

    core::Contesto& ctx_;
};

}  // namespace postings::forms
