#pragma once
// REGRA, "Registrazione ritenuta d'acconto": one fee paid to a supplier or agent with the tax withheld, saved
// under the next entry number; the form stays open for the next one, keeping date and rate.
#include <QWidget>
#include <optional>

#include "core/contesto.h"
#include "core/valuta.h"

class QLineEdit;
class QPushButton;

namespace core::forms {
class CampoConto;
class CampoData;
class CampoImporto;
}  // namespace core::forms

namespace withholding::forms {

class REGRA : public QWidget {
    Q_OBJECT
public:
    explicit REGRA(core::Contesto& ctx, QWidget* parent = nullptr);

    core::forms::CampoData* Text1;      // "Data"
    core::forms::CampoConto* text50;    // "Fornitore"
    core::forms::CampoImporto* text2;   // "Imp. soggetto a r.a."
    core::forms::CampoImporto* text4;   // "%"
    core::forms::CampoImporto* text5;   // "Ritenuta di acconto", computed
    core::forms::CampoImporto* text3;   // "Non soggetto a r.a."
    core::forms::CampoImporto* text7;   // "Importo corrisposto", computed
    QLineEdit* text6;                   // "Causale"
    QPushButton* command1;              // "&Registra"
    QPushButton* Command2;              // "&Annulla"

    // `calcola_ritenuta`: the withheld amount and the amount paid from the three amounts as they show, the
    // withheld amount typed by hand kept.
    void calcola_ritenuta();
    // `registra_ritenuta`: true when the entry was saved.
    bool registra_ritenuta();

private:
    // The withheld amount typed by hand since the amounts or the rate last changed; none when it is computed.
    std::optional<core::Valuta> ritenuta_a_mano() const;

    core::Contesto& ctx_;
    bool ritenuta_a_mano_ = false;
};

}  // namespace withholding::forms
