#include "vat/forms/iva_al_codice.h"

#include <QLineEdit>

#include "core/forms/campi.h"
#include "core/messaggi.h"
#include "vat/codici_iva.h"

namespace vat::forms {

IvaAlCodice::IvaAlCodice(core::Contesto& ctx, QLineEdit* imponibile, QLineEdit* codice,
                         core::forms::CampoImporto* imposta)
    : QObject(imposta), ctx_(ctx), imponibile_(imponibile), codice_(codice), imposta_(imposta) {
    connect(imponibile_, &QLineEdit::textChanged, this, &IvaAlCodice::segui);
    connect(codice_, &QLineEdit::textChanged, this, &IvaAlCodice::segui);
}

void IvaAlCodice::segui() {
    // The taxable as it stands in its field, being typed or shown formatted; a text not yet a number ("-")
    // leaves the VAT as it is.
    const QString testo = imponibile_->text();
    const auto imponibile = testo.isEmpty() ? core::Valuta{} : core::Valuta::da_testo(testo.toStdString());
    if (!imponibile) return;
    const QString codice = codice_->text();
    if (*imponibile == visto_imponibile_ && codice == visto_codice_) return;
    visto_imponibile_ = *imponibile;
    visto_codice_ = codice;
    // A code not (yet) in the table leaves the VAT alone: leaving the field or the save refuses it.
    const auto rec = cerca_codice(ctx_, codice.toStdString());
    if (!rec) return;
    codice_calcolato_ = codice_piegato(codice.toStdString());
    cifre_ = cifre_codice(*rec);
    imposta_->imposta_valore(iva_riga(*imponibile, rec->aliquota));
}

std::optional<CifreCodice> IvaAlCodice::cifre(const std::string& codice) const {
    if (!cifre_ || codice_piegato(codice) != codice_calcolato_) return std::nullopt;
    return cifre_;
}

bool controlla_codice_iva(core::Contesto& ctx, const QLineEdit* codice) {
    const std::string testo = codice->text().toStdString();
    if (testo.empty() || cerca_codice(ctx, testo)) return true;
    ctx.beep();
    return false;
}

bool conferma_iva(core::Contesto& ctx, const std::string& codice, core::Valuta imponibile, core::Valuta imposta) {
    auto domanda = domanda_iva_fuori_aliquota(ctx, codice, imponibile, imposta);
    return !domanda || ctx.messaggio(*domanda, core::MSG_DOMANDA_NO, "") == core::RISPOSTA_SI;
}

}  // namespace vat::forms
