/*
 * Takes in one withholding entry and keeps its computed figures up to date while the user types,
 * through the same calculation the save uses. The flag `ritenuta_a_mano_` decides whether the
 * withheld amount is computed or taken as typed: edits of the amounts or the rate clear it, edits
 * of text5 set it. A save copies the fields into a DatiRitenuta, leaves checks and storage to the
 * withholding module, then clears the form for the next entry or moves the focus to the refused
 * field.
 */
#include "withholding/forms/regra.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/forms/campi.h"
#include "accounts/piano_conti.h"
#include "core/controlli.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/forms/pulsanti.h"
#include "withholding/forms/campi.h"
#include "withholding/registrazione.h"

namespace withholding::forms {

using core::Valuta;

namespace {

const char* const GRIGIO = "background-color: rgb(224, 224, 224);";
constexpr int CIFRE_IMPORTI = 8;
constexpr int CIFRE_ALIQUOTA = 3;
// 2000 hundredths, that is a rate of 20.00 per cent.
const Valuta ALIQUOTA_INIZIALE = Valuta::da_centesimi(2000);

// What an amount field shows now, the text being typed included; a text that is no amount (yet) counts as the
// field's value.
Valuta mostrato(const core::forms::CampoImporto* c) {
    if (!c->hasFocus()) return c->valore();
    const std::string t = c->text().toStdString();
    // A field emptied while it has the focus counts as zero and not as its former value, so the
    // computed figures drop that amount at once.
    if (t.empty()) return Valuta();
    return Valuta::da_testo(t).value_or(c->valore());
}

// Hands back the same pointer with its own type, so that a field can be created, named and
// assigned in one expression.
template <class W>
W* nomina(W* w, const char* nome) {
    w->setObjectName(nome);
    return w;
}

}  // namespace

REGRA::REGRA(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("REGRA");
    setWindowTitle("Registrazione ritenuta d'acconto");

    Text1 = campo_data_oggi(ctx_, this, "Text1", [this] {
        std::string data = Text1->testo().toStdString();
        return core::controlla_data_esercizio(ctx_, data);
    });
    text50 = nomina(new core::forms::CampoConto(ctx_, accounts::forms::campo_di_tipo(accounts::TIPO_FORNITORE), this),
                    "text50");
    text50->setMaxLength(LUNGHEZZA_FORNITORE);
    text2 = nomina(new core::forms::CampoImporto(ctx_, CIFRE_IMPORTI, 2, true, this), "text2");
    text4 = nomina(new core::forms::CampoImporto(ctx_, CIFRE_ALIQUOTA, 2, true, this), "text4");
    text5 = nomina(new core::forms::CampoImporto(ctx_, CIFRE_IMPORTI, 2, true, this), "text5");
    text3 = nomina(new core::forms::CampoImporto(ctx_, CIFRE_IMPORTI, 2, true, this), "text3");
    text7 = nomina(new core::forms::CampoImporto(ctx_, CIFRE_IMPORTI, 2, true, this), "text7");
    // Both computed fields are grey, but text5 stays editable because the withheld amount may be
    // typed over; text7 alone is locked.
    text5->setStyleSheet(GRIGIO);
    text7->setStyleSheet(GRIGIO);
    text7->setReadOnly(true);  // always the amounts less the withheld amount, as the save stores it
    text6 = nomina(new QLineEdit(this), "text6");
    text6->setMaxLength(LUNGHEZZA_CAUSALE);
    command1 = core::forms::pulsante(this, "&Registra", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");

    auto* g = new QGridLayout;
    int riga = 0;
    // The order of the pairs is the order of the rows, and `riga` moves on only after the field,
    // so label and field share a row. The tab order is set separately below: a new field needs an
    // entry in both places.
    for (auto [etichetta, campo] : {std::pair<const char*, QWidget*>{"Data", Text1},
                                    {"Fornitore", text50},
                                    {"Imp. soggetto a r.a.", text2},
                                    {"%", text4},
                                    {"Ritenuta di acconto", text5},
                                    {"Non soggetto a r.a.", text3},
                                    {"Importo corrisposto", text7},
                                    {"Causale", text6}}) {
        g->addWidget(new QLabel(etichetta, this), riga, 0);
        g->addWidget(campo, riga++, 1);
    }
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    setTabOrder(Text1, text50);
    setTabOrder(text50, text2);
    setTabOrder(text2, text4);
    setTabOrder(text4, text5);
    setTabOrder(text5, text3);
    setTabOrder(text3, text7);
    setTabOrder(text7, text6);
    setTabOrder(text6, command1);
    setTabOrder(command1, Command2);

    core::forms::gestisci_tasti_modulo(this);
    // A name of no supplier or agent only beeps: the withheld amount is next, as after a fee typed by hand.
    core::forms::controlla_all_uscita(text50, [this] {
        if (fornitore_da_segnalare(ctx_, text50->text().toStdString())) {
            ctx_.beep();
            text5->setFocus(Qt::OtherFocusReason);
        }
        return true;
    });
    // The computed figures follow every key typed, as the save computes them whatever key presses it.
    for (auto* importo : {text2, text3, text4})
        connect(importo, &QLineEdit::textEdited, this, [this] {
            // A new amount or rate discards a withheld amount typed by hand. With 100.00 at 20 per
            // cent and 15.00 typed over the computed 20.00, the next key in text3 brings back
            // 20.00.
            ritenuta_a_mano_ = false;
            calcola_ritenuta();
        });
    // textEdited reports the user's edits and not text set by code, so the value calcola_ritenuta
    // writes into text5 does not pass for one typed by hand.
    connect(text5, &QLineEdit::textEdited, this, [this] {
        ritenuta_a_mano_ = true;
        calcola_ritenuta();
    });
    connect(command1, &QPushButton::clicked, this, &REGRA::registra_ritenuta);
    core::forms::pulsante_uscita(Command2, this);

    Text1->imposta_testo(QString::fromStdString(ctx_.data_oggi));
    for (auto* c : {text2, text5, text3, text7}) c->imposta_valore(Valuta());
    text4->imposta_valore(ALIQUOTA_INIZIALE);
    Text1->setFocus();
}

std::optional<Valuta> REGRA::ritenuta_a_mano() const {
    if (!ritenuta_a_mano_) return std::nullopt;
    // Once the flag is set, an emptied text5 means a withheld amount of zero; it does not bring
    // back the computed one. That takes an edit of an amount or the rate.
    return mostrato(text5);
}

void REGRA::calcola_ritenuta() {
    const Calcolo c =
        withholding::calcola_ritenuta(mostrato(text2), mostrato(text3), mostrato(text4), ritenuta_a_mano());
    // While the user types in text5 its content must not be rewritten under the cursor; the amount
    // paid still follows. For 100.00 subject, 10.00 not subject and 20 per cent, text5 gets 20.00
    // and text7 gets 90.00.
    if (!ritenuta_a_mano_) text5->imposta_valore(c.ritenuta);
    text7->imposta_valore(c.corrisposto);
}

bool REGRA::registra_ritenuta() {
    DatiRitenuta d;
    d.data = Text1->testo().toStdString();
    d.fornitore = text50->text().toStdString();
    d.soggetto = text2->valore();
    d.aliquota = text4->valore();
    d.non_soggetto = text3->valore();
    d.ritenuta_a_mano = ritenuta_a_mano();
    d.causale = text6->text().toStdString();
    const RisultatoRitenuta r = withholding::registra_ritenuta(ctx_, d);
    switch (r.esito) {
        case EsitoRitenuta::Registrata:
            break;
        case EsitoRitenuta::Rifiutata:
            if (r.campo == CampoRitenuta::Data) Text1->setFocus(Qt::OtherFocusReason);
            if (r.campo == CampoRitenuta::Fornitore) text50->setFocus(Qt::OtherFocusReason);
            return false;
        // No field is to blame in these two cases, so the focus is not moved and everything typed
        // stays in place.
        case EsitoRitenuta::Ignorata:
        case EsitoRitenuta::Fallita:
            return false;
    }
    text50->clear();
    text6->clear();
    for (auto* c : {text2, text3, text5, text7}) c->imposta_valore(Valuta());
    // Values set from code do not pass through the edit handlers, so the flag has to be reset here
    // along with the amounts.
    ritenuta_a_mano_ = false;
    text50->setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace withholding::forms
