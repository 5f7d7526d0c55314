#pragma once
// MCXX, "Registrazione causale automatizzata": a generic posting laid out from an automated posting scheme. The
// scheme's rows show their account (read-only), extra description and the amount cell of their side only; after
// a save the same scheme and registration date are ready for the next posting.
#include <QWidget>
#include <array>

#include "core/contesto.h"
#include "core/forms/campi.h"
#include "journal/causali_automatiche.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace journal::forms {

class MCXX : public QWidget {
    Q_OBJECT
public:
    explicit MCXX(core::Contesto& ctx, QWidget* parent = nullptr);

    QComboBox* Combo1;              // scheme code
    core::forms::CampoData* Text1;  // registration date
    QLineEdit* text2;               // document number
    core::forms::CampoData* text3;  // document date
    QLineEdit* text4;               // posting description
    QLabel* Label3;                 // "Data doc.:"
    std::array<QLineEdit*, RIGHE_CAUSALE> conto{};
    std::array<QLineEdit*, RIGHE_CAUSALE> agg{};
    std::array<core::forms::CampoImporto*, RIGHE_CAUSALE> dare{};
    std::array<core::forms::CampoImporto*, RIGHE_CAUSALE> avere{};
    QPushButton* command1;  // "&Registra"
    QPushButton* command3;  // "&Annulla"
    QPushButton* Command5;  // "A&zzera"

    // `carica_causale_automatica`: the scheme named in Combo1 laid out; false when it is no scheme.
    bool carica_causale_automatica();
    // `registra_movimento`: true when the posting was saved and the form cleared.
    bool registra_movimento();
    // `pulisci_modulo`: rows emptied and hidden, the scheme box enabled; the date and the scheme name stay.
    void pulisci_modulo();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ripeti_importo_precedente(int r, bool in_dare);

    core::Contesto& ctx_;
};

}  // namespace journal::forms
