/*
 * Changes the description and opening balance of one chart entry. Leaving text7 runs cerca(),
 * which loads the entry and remembers its code and description in codice_ and precedente_;
 * registra() then passes these with the edited values to varia_voce. An empty codice_ means that
 * no entry is loaded, and any change to the text of text7 brings that state back through
 * dimentica().
 */
#include "accounts/forms/varpc.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/forms/campi.h"
#include "accounts/voci.h"
#include "core/forms/chiusura.h"
#include "core/forms/campi.h"
#include "core/forms/pulsanti.h"

namespace accounts::forms {


VARPC::VARPC(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("VARPC");
    setWindowTitle("Variazione Piano dei Conti");
    text7 = new core::forms::CampoConto(ctx_, campo_tutte(), this);
    text7->setObjectName("text7");
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    // The cast gives the braced list a single element type; with two different pointer types the
    // loop would not compile.
    for (QLineEdit* t : {static_cast<QLineEdit*>(text7), Text1}) t->setMaxLength(LUNGHEZZA_DESCRIZIONE);
    text6 = new core::forms::CampoImporto(ctx_, 9, 2, true, this);
    text6->setObjectName("text6");
    command1 = core::forms::pulsante(this, "&Registra", "command1");
    Command3 = core::forms::pulsante(this, "&Annulla", "Command3");
    auto* campi = new QFormLayout;
    campi->addRow("Mastro/Conto/Sottoconto", text7);
    campi->addRow("Descrizione:", Text1);
    campi->addRow("Saldo iniziale:", text6);
    auto* l = new QVBoxLayout(this);
    l->addLayout(campi);
    l->addLayout(core::forms::riga_pulsanti({command1, Command3}));

    // Entering the search field empties the fields of the entry before.
    text7->imposta_all_ingresso([this] {
        Text1->clear();
        text6->azzera();
    });
    core::forms::controlla_all_uscita(text7, [this] { return cerca(); });
    // A different search text no longer names the entry looked up.
    connect(text7, &QLineEdit::textChanged, this, &VARPC::dimentica);
    connect(command1, &QPushButton::clicked, this, &VARPC::registra);
    core::forms::pulsante_uscita(Command3, this);
}

void VARPC::dimentica() {
    codice_.clear();
    precedente_.clear();
}

bool VARPC::cerca() {
    core::forms::pulisci_barra_stato();
    const std::string testo = text7->text().toStdString();
    // The old entry is dropped before the search, so after a failed or empty one registra() finds
    // no code and only beeps.
    dimentica();
    if (testo.empty()) return true;
    auto v = cerca_voce(ctx_, testo);
    if (!v) {
        ctx_.beep();
        return false;
    }
    // text7 is not rewritten with the description found: a changed text would fire textChanged and
    // clear this code again.
    codice_ = v->codice;
    precedente_ = v->voce.descrizione;
    Text1->setText(QString::fromStdString(v->voce.descrizione));
    text6->imposta_valore(core::Valuta::da_double(v->voce.saldo_iniziale));
    // A predefined entry only brings a warning. The function still returns true and the entry can
    // be changed.
    std::string avviso = avviso_voce_predefinita(codice_);
    if (!avviso.empty()) {
        ctx_.beep();
        ctx_.messaggio(avviso, core::MSG_ATTENZIONE, "ATTENZIONE");
    }
    return true;
}

void VARPC::registra() {
    if (codice_.empty()) {
        ctx_.beep();
        return;
    }
    EsitoVariazione e = varia_voce(ctx_, codice_, precedente_, text7->text().toStdString(),
                                   Text1->text().toStdString(), text6->valore());
    // After a refusal the fields and the remembered entry stay, so the user can correct the
    // description and register again.
    if (e == EsitoVariazione::Rifiutata) {
        Text1->setFocus();
        return;
    }
    // Only these two outcomes empty the form; after any other one the input stays as typed.
    if (e != EsitoVariazione::Variata && e != EsitoVariazione::NessunaVoce) return;
    text6->azzera();
    Text1->clear();
    text7->clear();
    // Clearing text7 already forgets the entry through textChanged, but that signal does not fire
    // if the field was empty.
    dimentica();
    text7->setFocus();
}

}  // namespace accounts::forms
