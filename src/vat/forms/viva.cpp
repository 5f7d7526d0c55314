/*
 * Shows the VAT position of one month or quarter: the previous balance, the VAT on purchases,
 * sales and receipts, and the result. "OK" runs calcola, which hands the chosen period to
 * situazione_del_periodo and writes the figures into the labels. Clicking another period runs
 * pulisci, so old figures do not stay beside a new choice.
 */
#include "vat/forms/viva.h"

#include <QApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/attesa.h"
#include "core/forms/chiusura.h"
#include "core/forms/pulsanti.h"
#include "vat/liquidazione.h"
#include "vat/situazione.h"

namespace vat::forms {

namespace {
QString importo(core::Valuta v) { return QString::fromStdString(v.formatta()); }
}  // namespace

VIVA::VIVA(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("VIVA");
    setWindowTitle("Situazione Iva");
    // Comes before the connections below, which go through the buttons of opzioni.
    QWidget* periodo = opzioni.crea(this, ctx_.data_oggi);
    Label5 = etichetta(this, "Label5", ETICHETTA_CREDITO);
    Label6 = etichetta(this, "Label6");
    Label7 = etichetta(this, "Label7");
    Label8 = etichetta(this, "Label8");
    Label9 = etichetta(this, "Label9");
    Label10 = etichetta(this, "Label10");
    Label11 = etichetta(this, "Label11");
    for (QLabel* l : {Label6, Label7, Label8, Label9, Label10}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* valori = new QGridLayout;
    valori->addWidget(etichetta(this, "label1", "Saldo prec.:"), 0, 0);
    valori->addWidget(etichetta(this, "Label2", "Iva acquisti:"), 1, 0);
    valori->addWidget(etichetta(this, "Label3", "Iva vendite:"), 2, 0);
    valori->addWidget(etichetta(this, "Label4", "Iva corrispettivi:"), 3, 0);
    valori->addWidget(Label5, 4, 0);
    // The values take rows 0 to 4 of the second column, each beside its caption, with Label10 next
    // to Label5. Label11 stands alone on row 5.
    int r = 0;
    for (QLabel* l : {Label6, Label7, Label8, Label9, Label10}) valori->addWidget(l, r++, 1);
    valori->addWidget(Label11, 5, 1);
    valori->setColumnMinimumWidth(1, 140);

    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    auto* l = new QVBoxLayout(this);
    l->addWidget(periodo);
    l->addLayout(valori);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));

    // A new choice blanks the values; the result's caption stays as the last computation left it.
    for (QRadioButton* o : opzioni.tutte()) connect(o, &QRadioButton::clicked, this, &VIVA::pulisci);
    connect(command1, &QPushButton::clicked, this, &VIVA::calcola);
    core::forms::pulsante_uscita(Command2, this);
}

// Also blanks Label11, which calcola does not touch.
void VIVA::pulisci() {
    for (QLabel* l : {Label6, Label7, Label8, Label9, Label10, Label11}) l->clear();
}

void VIVA::calcola() {
    core::forms::CursoreAttesa attesa;
    // Blanked before computing, so a failure does not leave the figures of the previous period on
    // show.
    for (QLabel* l : {Label6, Label7, Label8, Label9, Label10}) l->clear();
    const std::optional<SituazioneIva> s = situazione_del_periodo(ctx_, opzioni.tipo(), opzioni.numero());
    attesa.fine();
    if (!s) return;  // reported; the values stay blank
    Label6->setText(importo(s->saldo_precedente));
    Label7->setText(importo(s->iva_acquisti));
    Label8->setText(importo(s->iva_vendite));
    Label9->setText(importo(s->iva_corrispettivi));
    // The sign is dropped here and told by the caption instead, which a_credito picks.
    Label10->setText(importo(s->risultato().assoluto()));
    Label5->setText(s->a_credito() ? ETICHETTA_CREDITO : ETICHETTA_DEBITO);
}

}  // namespace vat::forms
