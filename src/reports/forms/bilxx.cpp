/*
 * Runs a balance scheme picked by name over a chosen period and puts the result into the
 * spreadsheet. The constructor fills the scheme list and proposes the working year as the period.
 * ok() checks the fields from top to bottom, stopping at the first refusal, then runs a chain of
 * calculation steps in which each needs the result of the one before. After a successful load the
 * title returned by the last step is shown in the open spreadsheet forms.
 */
#include "reports/forms/bilxx.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/controlli.h"
#include "core/forms/attesa.h"
#include "core/forms/pulsanti.h"
#include "office/forms/foglio.h"
#include "reports/bilancio_personalizzato.h"
#include "reports/schemi_bilancio.h"

namespace reports::forms {

namespace {
using core::forms::casella;
}  // namespace

BILXX::BILXX(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("BILXX");
    setWindowTitle("Bilancio personalizzato");
    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    // The name can be typed with inline completion, and NoInsert keeps typed text out of the list.
    // The box must be editable before completer() is used: a QComboBox that is not editable has
    // none, and the call would go through a null pointer.
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->completer()->setCompletionMode(QCompleter::InlineCompletion);
    // When no list of schemes is returned, the box stays empty and the form still opens.
    if (auto nomi = elenca_schemi(ctx_))
        for (const std::string& n : *nomi) Combo1->addItem(QString::fromStdString(n));
    // QComboBox selects the first item added to it, so the selection and the text are cleared. The
    // user has to name a scheme, because ok() does nothing while the text is empty.
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
    Text1 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    Text1->setObjectName("Text1");
    Text1->imposta_testo(QString::fromStdString(ctx_.inizio_anno));
    text2 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    text2->setObjectName("text2");
    // The proposed end is the last day of the working year, not today: for the year "2024" it is
    // "31/12/2024".
    text2->imposta_testo(QString::fromStdString("31/12/" + ctx_.anno_lavoro));
    check2 = casella(this, "Dati anno precedente (periodo anno intero)", "check2", false);
    // Without data for the previous year the box cannot be ticked; ok() also tests that it is
    // enabled.
    if (!anno_precedente_presente(ctx_)) check2->setEnabled(false);
    Check5 = casella(this, "Importi arrotondata ad 1 Euro", "Check5", true);
    Check3 = casella(this, "Grassetto riga con totali (con formule)", "Check3", true);
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");

    auto* g = new QGridLayout(this);
    g->addWidget(Combo1, 0, 0, 1, 2);
    g->addWidget(new QLabel("Dalla data:", this), 1, 0);
    g->addWidget(Text1, 1, 1);
    g->addWidget(new QLabel("Alla data:", this), 2, 0);
    g->addWidget(text2, 2, 1);
    g->addWidget(check2, 3, 0, 1, 2);
    g->addWidget(Check3, 4, 0, 1, 2);
    g->addWidget(Check5, 5, 0, 1, 2);
    g->addLayout(core::forms::riga_pulsanti({command1, Command2}), 6, 0, 1, 2);
    setTabOrder(Combo1, Text1);
    setTabOrder(Text1, text2);
    setTabOrder(text2, check2);
    setTabOrder(check2, Check3);
    setTabOrder(Check3, command1);
    setTabOrder(command1, Command2);
    setTabOrder(Command2, Check5);
    connect(command1, &QPushButton::clicked, this, &BILXX::ok);
    core::forms::pulsante_uscita(Command2, this);
    Combo1->setFocus(Qt::OtherFocusReason);
}

// An empty scheme name ends the run silently. A refused date puts the focus on its own field, so
// the user can correct it and press OK again.
void BILXX::ok() {
    if (Combo1->currentText().isEmpty()) return;
    std::string dalla = Text1->testo().toStdString();
    if (!core::controlla_data(ctx_, dalla)) {
        Text1->setFocus(Qt::OtherFocusReason);
        return;
    }
    std::string alla = text2->testo().toStdString();
    if (!core::controlla_data(ctx_, alla)) {
        text2->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The dates are compared as keys because day-first text does not sort by time: as text
    // "05/02/2024" comes before "31/01/2024", although it is the later day. Equal dates pass,
    // giving a period of one day.
    if (core::data_a_chiave(alla) < core::data_a_chiave(dalla)) {
        ctx_.beep();
        text2->setFocus(Qt::OtherFocusReason);
        return;
    }
    core::FinestraFoglio* finestra = core::finestra_foglio(ctx_);
    // Nothing is calculated when there is no spreadsheet window to receive the result.
    if (!finestra) return;
    OpzioniPersonalizzato o;
    o.nome = Combo1->currentText().toStdString();
    o.dalla = dalla;
    o.alla = alla;
    o.anno_precedente = check2->isEnabled() && check2->isChecked();
    o.arrotonda = Check5->isChecked();
    o.grassetto = Check3->isChecked();
    core::forms::CursoreAttesa attesa;
    try {
        // The period totals are computed, then written, then the scheme is computed over them.
        TotaliLivelli totali;
        // The data passes from totali to importi to the scheme. The && chain stops at the first
        // step that does not succeed, so the scheme never runs over amounts that were not written.
        ImportiPeriodo importi;
        // Filled by the load and used only when it reports Caricato. The loop then looks through
        // all widgets of the application, since the spreadsheet form is not a child of this one,
        // and sets the title on every Foglio found.
        std::string titolo;
        if (calcola_importi_periodo(ctx_, core::data_a_chiave(dalla), core::data_a_chiave(alla), totali) ==
                core::STATO_OK &&
            scrivi_importi_periodo(ctx_, totali, importi) == core::STATO_OK &&
            carica_bilancio_personalizzato(ctx_, o, importi, *finestra, *office::forms::Foglio::avviatore(),
                                           &titolo) == EsitoFoglio::Caricato)
            for (QWidget* w : QApplication::allWidgets())
                if (auto* f = qobject_cast<office::forms::Foglio*>(w)) f->TEXT1->setText(QString::fromStdString(titolo));
    } catch (const std::exception&) {
    }
}

// Escape is consumed here; other keys go to the base class.
void BILXX::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        core::forms::chiudi_form(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace reports::forms
