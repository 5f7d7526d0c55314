/*
 * Gathers the settings of a balance sheet run and starts it, as a print or as a spreadsheet load.
 * The constructor builds the controls and ties the check boxes together, so that combinations
 * which exclude each other cannot be selected. OK takes one snapshot of the controls through
 * opzioni(), has it checked, and either moves the focus to the refused field or passes the same
 * snapshot to the output. The preview box is not part of that snapshot: ok() reads it separately
 * and applies it to the inherited print object before printing.
 */
#include "reports/forms/bil.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "core/forms/attesa.h"
#include "core/forms/pulsanti.h"
#include "office/forms/foglio.h"
#include "reports/foglio_bilancio.h"

namespace reports::forms {

namespace {

using core::forms::casella;

core::forms::CampoData* campo_data(core::Contesto& ctx, QWidget* padre, const char* nome, const std::string& data) {
    // Checked by OK, in its order: leaving the field checks nothing.
    auto* c = new core::forms::CampoData(ctx, core::forms::ControlloData::nessuno, padre);
    c->setObjectName(nome);
    c->setFont(QFont("Courier New"));
    c->imposta_testo(QString::fromStdString(data));
    return c;
}

// Only the Base role, the background of an entry field, is replaced in a copy of the palette;
// setPalette then applies the copy, because changing p alone has no effect on the widget.
void sfondo(QWidget* w, const QColor& colore) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colore);
    w->setPalette(p);
}

}  // namespace

BIL::BIL(core::Contesto& ctx, QWidget* parent) : FormStampa(ctx, parent) {
    setObjectName("BIL");
    setWindowTitle("Stampa Bilancio");
    Option1 = new QRadioButton("Dal piano dei conti", this);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton("Dai movimenti contabili ", this);
    Option2->setObjectName("Option2");
    Option1->setChecked(true);
    Text1 = campo_data(ctx, this, "Text1", ctx.inizio_anno);
    text2 = campo_data(ctx, this, "text2", ctx.data_oggi);
    text3 = campo_data(ctx, this, "text3", ctx.data_oggi);
    Check3 = casella(this, "Intestazione azienda completa", "Check3");
    Check4 = casella(this, "Numerazione fogli dal n.:", "Check4");
    text10 = new QLineEdit("1", this);
    text10->setObjectName("text10");
    // At most nine digits, so the number always fits the 64-bit conversion in opzioni(). The
    // pattern also accepts an empty field, which converts to 0.
    text10->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,9}"), text10));
    text10->setEnabled(false);
    sfondo(text10, QColor(224, 224, 224));
    Check5 = casella(this, QString::fromStdString("Stampa: " + ctx.anno_lavoro + "/numero"), "Check5");
    check2 = casella(this, "Anteprima di stampa", "check2");
    Check30 = casella(this, "Carica dati nel foglio elettronico", "Check30");
    Check3->setChecked(true);
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");

    // The interlocks run on every change, also one made by another interlock.
    connect(check2, &QCheckBox::toggled, this, [this](bool on) {
        // Clearing Check30 runs its own handler first, which enables check2 again; only then is
        // Check30 disabled. If code sets check2 while Check30 is on, the result is check2 on and
        // enabled, Check30 off and disabled. The handlers do not loop, because toggled is emitted
        // only when the state really changes.
        if (on) Check30->setChecked(false);
        Check30->setEnabled(!on);
    });
    connect(Check30, &QCheckBox::toggled, this, [this](bool on) {
        if (on) check2->setChecked(false);
        check2->setEnabled(!on);
    });
    connect(Check3, &QCheckBox::toggled, this, [this](bool on) {
        // Switching Check3 off cascades: clearing Check4 runs the handler below, which disables
        // and greys text10 and clears and disables Check5. Sheet numbering therefore cannot stay
        // selected without the full company heading.
        if (!on) Check4->setChecked(false);
        Check4->setEnabled(on);
    });
    connect(Check4, &QCheckBox::toggled, this, [this](bool on) {
        text10->setEnabled(on);
        // The normal colour comes from the application palette, since the field's own palette may
        // still hold the grey set earlier.
        sfondo(text10, on ? QApplication::palette().color(QPalette::Base) : QColor(224, 224, 224));
        if (!on) Check5->setChecked(false);
        Check5->setEnabled(on);
    });

    auto* g = new QGridLayout(this);
    g->addWidget(Option1, 0, 0, 1, 3);
    g->addWidget(Option2, 1, 0, 1, 3);
    g->addWidget(new QLabel("dalla data:", this), 2, 0);
    g->addWidget(Text1, 2, 1);
    g->addWidget(new QLabel("alla data:", this), 3, 0);
    g->addWidget(text2, 3, 1);
    g->addWidget(new QLabel("Data di stampa:", this), 4, 0);
    g->addWidget(text3, 4, 1);
    g->addWidget(Check3, 5, 0, 1, 3);
    g->addWidget(Check4, 6, 0, 1, 2);
    g->addWidget(text10, 6, 2);
    g->addWidget(Check5, 7, 0, 1, 3);
    g->addWidget(check2, 8, 0, 1, 3);
    g->addWidget(Check30, 9, 0, 1, 3);
    g->addLayout(core::forms::riga_pulsanti({command1, Command2}), 10, 0, 1, 3);
    // The tab order follows this array, each widget being linked to the one before it. A new
    // control has to be added here as well as to the grid.
    QWidget* ordine[] = {Option1, Option2, Text1, text2, text3, Check3, Check4, text10,
                         Check5, check2, Check30, command1, Command2};
    for (std::size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);
    connect(command1, &QPushButton::clicked, this, &BIL::ok);
    core::forms::pulsante_uscita(Command2, this);
}

// Reads the controls as they stand and validates nothing, so the dates may still be malformed
// text. Callers must pass the result through controlla_opzioni_bilancio before using it, as ok()
// does.
OpzioniBilancio BIL::opzioni() const {
    OpzioniBilancio o;
    o.origine = Option2->isChecked() ? Origine::Movimenti : Origine::PianoConti;
    o.dalla = Text1->testo().toStdString();
    o.alla = text2->testo().toStdString();
    o.data_stampa = text3->testo().toStdString();
    o.intestazione = Check3->isChecked();
    o.numera_fogli = Check4->isChecked();
    o.anno_foglio = Check5->isChecked();
    o.foglio_elettronico = Check30->isChecked();
    o.primo_foglio = text10->text().toLongLong();
    return o;
}

// Nothing is printed or loaded unless the check returns Nessuno. A wrong end date and a wrong
// period both lead to text2, while PaginaZero leaves the focus where it is.
void BIL::ok() {
    const OpzioniBilancio o = opzioni();
    switch (controlla_opzioni_bilancio(ctx_, o)) {
        case ErroreBilancio::Nessuno: break;
        case ErroreBilancio::Dalla: Text1->setFocus(Qt::OtherFocusReason); return;
        case ErroreBilancio::Alla:
        case ErroreBilancio::Periodo: text2->setFocus(Qt::OtherFocusReason); return;
        case ErroreBilancio::DataStampa: text3->setFocus(Qt::OtherFocusReason); return;
        case ErroreBilancio::PaginaZero: return;
    }
    core::forms::CursoreAttesa attesa;
    // The spreadsheet branch returns before the print object is touched. Without a spreadsheet
    // window nothing is loaded. The catch keeps a failure inside this slot, since Qt does not
    // support exceptions that leave a slot.
    if (o.foglio_elettronico) {
        if (core::FinestraFoglio* finestra = core::finestra_foglio(ctx_)) {
            try {
                carica_bilancio_foglio(ctx_, o, *finestra, *office::forms::Foglio::avviatore());
            } catch (const std::exception&) {
            }
        }
        return;
    }
    const bool anteprima = check2->isChecked();
    // Set on every run, in both directions, so that a preview chosen earlier does not carry over
    // to a direct print. It must come before stampa_bilancio, which runs while the arguments of
    // concludi are being evaluated.
    vsp_.anteprima(anteprima);
    concludi(attesa, anteprima, stampa_bilancio(ctx_, vsp_, o));
}

}  // namespace reports::forms
