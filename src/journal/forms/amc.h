#pragma once
// AMC, "Revisione prima nota": the journal lines between two dates, grouped by posting; "&Varia" opens the
// revision form of the chosen posting's type, or annuls the posting directly, or refuses.
#include <QDialog>
#include <array>

#include "core/contesto.h"
#include "core/forms/campi.h"

class QListWidget;
class QPushButton;
class QRadioButton;

namespace journal::forms {

class AMC : public QDialog {
    Q_OBJECT
public:
    explicit AMC(core::Contesto& ctx, QWidget* parent = nullptr);

    core::forms::CampoData* Text1;  // "Dalla data:", checked as it is left
    core::forms::CampoData* text2;  // "Alla data:", the list filled as it is left
    std::array<QRadioButton*, 10> Option{};  // 1 to 9
    QListWidget* List1;
    QPushButton* Command2;  // "&Varia"
    QPushButton* command1;  // "&Annulla"

    // `elenca_registrazioni`: false when a date was refused (its field has the focus).
    bool elenca_registrazioni();
    // `rivedi_registrazione`: "&Varia" on the chosen line.
    void rivedi_registrazione();

private:
    std::string filtro() const;
    // Both dates, each untouched one taking its proposal: the field refused (its refusal said, naming it), or none.
    core::forms::CampoData* data_rifiutata();
    // Leaving "Alla data": false keeps the focus there, when it is the date at fault.
    bool lascia_alla_data();
    void riempi_elenco();

    core::Contesto& ctx_;
};

}  // namespace journal::forms
