/*
 * Asks for a closing date and a month, then loads the forecast balance into the spreadsheet. The
 * constructor proposes both values from today's date in the context. ok() checks the date, obtains
 * the spreadsheet window and only then starts the load, so a refused date or a missing window ends
 * the run with no data touched.
 */
#include "reports/forms/bil2.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "core/controlli.h"
#include "core/forms/attesa.h"
#include "core/forms/pulsanti.h"
#include "office/forms/foglio.h"
#include "reports/foglio_bilancio.h"

namespace reports::forms {

// The context is kept by reference and must outlive the form.
BIL2::BIL2(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("BIL2");
    setWindowTitle("Bilancio  previsionale");
    text2 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    text2->setObjectName("text2");
    text2->setFont(QFont("Courier New"));
    text2->imposta_testo(QString::fromStdString(ctx_.data_oggi));
    // Only the twelve months can be chosen: the month is never an index outside them.
    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    Combo1->setEditable(false);
    for (int m = 1; m <= 12; ++m) Combo1->addItem(QString::number(m));
    // The month is taken from characters 3 and 4 of a day/month/year text: "15/04/2025" gives
    // "04", then 4, and index 3 shows "4". The length test keeps substr within the text. A short
    // or unreadable date gives 0, and the box stays on its first item, "1".
    const int mese = ctx_.data_oggi.size() >= 5 ? std::atoi(ctx_.data_oggi.substr(3, 2).c_str()) : 0;
    if (mese >= 1 && mese <= 12) Combo1->setCurrentIndex(mese - 1);
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");

    auto* g = new QGridLayout(this);
    auto* Label1 = new QLabel("Movimenti fino alla data:", this);
    Label1->setObjectName("Label1");
    auto* Label2 = new QLabel("Bil. previsionale mese:", this);
    Label2->setObjectName("Label2");
    g->addWidget(Label1, 0, 0);
    g->addWidget(text2, 0, 1);
    g->addWidget(Label2, 1, 0);
    g->addWidget(Combo1, 1, 1);
    g->addLayout(core::forms::riga_pulsanti({command1, Command2}), 2, 0, 1, 2);
    connect(command1, &QPushButton::clicked, this, &BIL2::ok);
    core::forms::pulsante_uscita(Command2, this);
}

// The date is checked here because the field was created without a check of its own. The wait
// cursor starts after both early returns, so it covers the load alone.
void BIL2::ok() {
    std::string data = text2->testo().toStdString();
    if (!core::controlla_data(ctx_, data)) {
        text2->setFocus(Qt::OtherFocusReason);
        return;
    }
    core::FinestraFoglio* finestra = core::finestra_foglio(ctx_);
    if (!finestra) return;
    core::forms::CursoreAttesa attesa;
    try {
        // The date is passed as a key, not as typed text, and the list index counts from 0, hence
        // the + 1: index 3 is month 4.
        carica_bilancio_previsionale(ctx_, core::data_a_chiave(data), Combo1->currentIndex() + 1, *finestra,
                                     *office::forms::Foglio::avviatore());
    } catch (const std::exception&) {
    }
}

// Escape closes the form as a handled key and is not passed on; other keys keep the default
// handling of QWidget.
void BIL2::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        core::forms::chiudi_form(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace reports::forms
