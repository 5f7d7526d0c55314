/*
 * One register section is settled for a month or quarter, from a section digit, the period, the
 * pro-rata, the blank lines and two notes. The section is guarded in three places: the field's
 * pattern limits what can be typed, `eventFilter` beeps at a wrong key and puts 1 back when the
 * field is left empty, and `liquida` stops if it is still empty. Past that, `liquida` confirms the
 * active field, takes the choices from `opzioni` and runs the settlement under the hourglass.
 */
#include "vat/forms/liqivasr.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/chiusura.h"
#include "core/forms/pulsanti.h"

namespace vat::forms {

LIQIVASR::LIQIVASR(core::Contesto& ctx, QWidget* parent) : FormStampa(ctx, parent) {
    setObjectName("LIQIVASR");
    setWindowTitle("Liquidazione iva singolo registro");
    Text3 = campo_liquidazione(this, "Text3", "[1-9]?", 1);
    Text3->setText("1");
    QWidget* opzioni_periodo = periodo.crea(this, ctx.data_oggi);
    text40 = campo_liquidazione(this, "text40", "\\d{0,2}", 2);
    text40->setText("0");
    pro_rata.crea(this);
    Check2 = core::forms::casella(this, "Intestazione azien&da", "Check2");
    Check2->setChecked(true);
    Check1 = core::forms::casella(this, "A&nteprima di stampa", "Check1");
    Text1 = campo_liquidazione(this, "Text1", {}, MAX_NOTA);
    Text2 = campo_liquidazione(this, "Text2", {}, MAX_NOTA);
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    for (QLineEdit* c : {Text1, Text2, Text3}) c->installEventFilter(this);

    auto* g = new QGridLayout;
    int r = 0;
    g->addWidget(new QLabel("Registro:", this), r, 0);
    g->addWidget(Text3, r++, 1);
    g->addWidget(opzioni_periodo, r++, 0, 1, 2);
    g->addWidget(new QLabel("Salto righe iniziali:", this), r, 0);
    g->addWidget(text40, r++, 1);
    g->addWidget(pro_rata.Check7, r, 0);
    g->addWidget(pro_rata.text900, r++, 1);
    g->addWidget(Check2, r++, 0, 1, 2);
    g->addWidget(Check1, r++, 0, 1, 2);
    g->addWidget(new QLabel("Note:", this), r++, 0);
    g->addWidget(Text1, r++, 0, 1, 2);
    g->addWidget(Text2, r++, 0, 1, 2);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    connect(command1, &QPushButton::clicked, this, &LIQIVASR::liquida);
    core::forms::pulsante_uscita(Command2, this);
}

bool LIQIVASR::eventFilter(QObject* o, QEvent* e) {
    auto* campo = qobject_cast<QLineEdit*>(o);
    // With the old text selected the next key replaces it; the section field holds one character,
    // so otherwise a new digit would be refused until the old one was deleted.
    if (campo && e->type() == QEvent::FocusIn) campo->selectAll();
    if (o == Text3 && e->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(e)->text();
        // Stops 0, letters, spaces and signs with a beep; returning true keeps the key from the
        // field. Backspace, Tab and the arrows carry no printable text and pass. Pasted text does
        // not come as a printable key and is left to the validator.
        if (t.size() == 1 && t[0].isPrint() && (t[0] < '1' || t[0] > '9')) {
            ctx_.beep();
            return true;
        }
    }
    if (o == Text3 && e->type() == QEvent::FocusOut && Text3->text().isEmpty()) Text3->setText("1");
    return FormStampa::eventFilter(o, e);
}

OpzioniLiquidazioneRegistro LIQIVASR::opzioni() const {
    OpzioniLiquidazioneRegistro o;
    o.sezione = Text3->text().toStdString();
    o.tipo = periodo.tipo();
    o.numero = periodo.numero();
    // An empty field counts as 0 lines, since `toInt` gives 0 for text that is not a number.
    o.righe_salto = text40->text().toInt();
    o.pro_rata = pro_rata.Check7->isChecked();
    o.percentuale_pro_rata = pro_rata.percentuale();
    o.intestazione = Check2->isChecked();
    o.anteprima = Check1->isChecked();
    o.nota1 = Text1->text().toStdString();
    o.nota2 = Text2->text().toStdString();
    return o;
}

void LIQIVASR::liquida() {
    // No settlement of an empty section: a run over no section would print a settlement of nothing.
    if (Text3->text().isEmpty()) {
        // Needed although the field refills when it is left: a run started while the focus is
        // still in it can find it empty.
        ctx_.beep();
        Text3->setFocus();
        return;
    }
    if (!conferma_campo_attivo(this, command1)) return;
    const OpzioniLiquidazioneRegistro o = opzioni();
    core::forms::CursoreAttesa attesa;
    concludi(attesa, o.anteprima,
             esegui_liquidazione(ctx_, attesa, [&] { return liquida_registro(ctx_, vsp_, o); }));
}

}  // namespace vat::forms
