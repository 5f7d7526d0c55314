/*
 * Prints numbered sheets with up to four heading lines. The form passes its entries as typed text
 * to stampa_numerazione, which draws on the form's own print control, and the window stays open
 * afterwards for another run.
 */
#include "companies/forms/numeraz.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "companies/numerazione.h"
#include "core/forms/attesa.h"
#include "core/forms/chiusura.h"
#include "core/forms/pulsanti.h"
#include "core/forms/renderer.h"

namespace companies::forms {

// vsp_ is given a raw pointer to the printer that stampante_ owns. Members are built in the order
// the class declares them and destroyed in reverse, so stampante_ must stay declared before vsp_.
NUMERAZ::NUMERAZ(core::Contesto& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), stampante_(std::make_unique<core::forms::StampanteQt>(this)),
      vsp_(ctx, stampante_.get()) {
    setObjectName("NUMERAZ");
    setWindowTitle("Intestazione e numerazione fogli");
    auto* campi = new QFormLayout;
    // The field pointer is taken by reference, so the lambda sets the member itself. The length
    // limit counts characters and does not demand digits, even in the number fields.
    auto campo = [&](QLineEdit*& e, const char* nome, const char* etichetta, int lunghezza) {
        e = new QLineEdit(this);
        e->setObjectName(nome);
        e->setMaxLength(lunghezza);
        e->setFont(QFont("Courier New"));
        campi->addRow(QString::fromUtf8(etichetta), e);
    };
    campo(Text1, "Text1", "1° riga", 40);
    campo(text2, "text2", "2° riga", 40);
    campo(text3, "text3", "3° riga", 40);
    campo(text4, "text4", "4° riga", 40);
    campo(text10, "text10", "Numero iniziale:", 7);
    campo(text11, "text11", "Numero finale:", 7);
    campo(text20, "text20", "Stampa numerazione alla colonna numero:", 3);
    campo(text21, "text21", "Salto righe prima della stampa della 1° riga:", 2);
    // The year in the caption is read once, when the form is built: with 2024 as working year it
    // shows "Stampa: 2024/numero".
    Check1 = new QCheckBox(QString::fromStdString("Stampa: " + ctx_.anno_lavoro + "/numero"), this);
    Check1->setObjectName("Check1");
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    auto* l = new QVBoxLayout(this);
    l->addLayout(campi);
    l->addWidget(Check1);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    connect(command1, &QPushButton::clicked, this, &NUMERAZ::stampa);
    core::forms::pulsante_uscita(Command2, this);
}

NUMERAZ::~NUMERAZ() = default;

void NUMERAZ::stampa() {
    Numerazione n;
    n.righe = {Text1->text().toStdString(), text2->text().toStdString(), text3->text().toStdString(),
               text4->text().toStdString()};
    n.iniziale = text10->text().toStdString();
    n.finale = text11->text().toStdString();
    n.colonna = text20->text().toStdString();
    n.salto = text21->text().toStdString();
    n.con_anno = Check1->isChecked();
    // This object lives until the method returns, so it spans the whole print call.
    core::forms::CursoreAttesa attesa;
    stampa_numerazione(ctx_, vsp_, n);
}

}  // namespace companies::forms
