/*
 * Asks for confirmation before the opening balances are brought over from the previous year. The
 * constructor only shows the two years and connects the buttons; the work is done by
 * aggiorna_saldi_iniziali when OK is pressed, and its outcome decides how the dialog closes.
 */
#include "companies/forms/agg.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "companies/comuni.h"
#include "companies/saldi_iniziali.h"
#include "core/forms/attesa.h"
#include "core/forms/chiusura.h"

namespace companies::forms {

namespace {
QLabel* etichetta(QWidget* parent, const char* nome, const std::string& testo) {
    // The parent widget owns the label and deletes it, so the member pointers must not be deleted.
    auto* l = new QLabel(QString::fromStdString(testo), parent);
    l->setObjectName(nome);
    return l;
}
}  // namespace

agg::agg(core::Contesto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("agg");
    setWindowTitle("Aggiornamento saldi iniziali");
    setModal(true);

    // The four labels read as one sentence, hence the trailing spaces: with working year 2024,
    // "Aggiornamento saldi dall'anno 2023 all'anno 2024".
    Label1 = etichetta(this, "Label1", "Aggiornamento saldi dall'anno ");
    Label2 = etichetta(this, "Label2", anno_precedente(ctx_.anno_lavoro));
    Label3 = etichetta(this, "Label3", "all'anno ");
    Label4 = etichetta(this, "Label4", ctx_.anno_lavoro);
    command1 = new QPushButton("OK", this);
    command1->setObjectName("command1");
    Command2 = new QPushButton("&Annulla", this);
    Command2->setObjectName("Command2");

    auto* riga = new QHBoxLayout;
    riga->addWidget(Label1);
    riga->addWidget(Label2);
    riga->addWidget(Label3);
    riga->addWidget(Label4);
    riga->addStretch();
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(command1);
    pulsanti->addWidget(Command2);
    auto* l = new QVBoxLayout(this);
    l->addLayout(riga);
    l->addLayout(pulsanti);

    connect(command1, &QPushButton::clicked, this, &agg::aggiorna);
    core::forms::pulsante_annulla(Command2, this);
}

void agg::aggiorna() {
    core::forms::CursoreAttesa attesa;
    EsitoSaldiIniziali esito = aggiorna_saldi_iniziali(ctx_);
    // The wait ends explicitly, before the dialog closes, and not only when attesa goes out of
    // scope.
    attesa.fine();
    // Callers can tell from the dialog's result whether the balances were updated; any other
    // outcome closes it as rejected, with no retry from here.
    if (esito == EsitoSaldiIniziali::Aggiornati) {
        accept();
    } else {
        reject();
    }
}

}  // namespace companies::forms
