#pragma once
// The VAT field of a line entered by hand: it follows the taxable and the code as either is typed, so that what
// it shows at the save is the taxable at the rate; a VAT typed over it stays until one of them changes.
#include <QObject>
#include <QString>
#include <optional>
#include <string>

#include "core/contesto.h"
#include "core/valuta.h"
#include "vat/codici_iva.h"

class QLineEdit;

namespace core::forms {
class CampoImporto;
}

namespace vat::forms {

class IvaAlCodice : public QObject {
public:
    IvaAlCodice(core::Contesto& ctx, QLineEdit* imponibile, QLineEdit* codice, core::forms::CampoImporto* imposta);
    // The rate and share of `codice` as the VAT was last computed with them; none when it was not computed
    // for it.
    std::optional<CifreCodice> cifre(const std::string& codice) const;

private:
    void segui();

    core::Contesto& ctx_;
    QLineEdit* imponibile_;
    QLineEdit* codice_;
    core::forms::CampoImporto* imposta_;
    // What the VAT last followed: a field left with the same value, or shown again, changes nothing.
    core::Valuta visto_imponibile_;
    QString visto_codice_;
    std::string codice_calcolato_;  // folded
    std::optional<CifreCodice> cifre_;
};

// The check on leaving the code field: an empty code or one in the table passes; any other is refused with a beep.
bool controlla_codice_iva(core::Contesto& ctx, const QLineEdit* codice);

// Asked before the save of a line: true when its VAT is within a cent of the taxable at the code's rate, or when
// the user keeps it (No is the default).
bool conferma_iva(core::Contesto& ctx, const std::string& codice, core::Valuta imponibile, core::Valuta imposta);

}  // namespace vat::forms
