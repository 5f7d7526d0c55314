/*
 * Edits four details of the current company: the constructor builds the fields and fills them from
 * the stored data, and salva sends them back. Only a successful save closes the window by way of
 * command1; any other outcome leaves it open for another try. Command2 is wired as the exit button
 * and does not pass through salva.
 */
#include "companies/forms/regdati.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "companies/dati_azienda.h"
#include "core/forms/chiusura.h"
#include "core/forms/principale.h"
#include "core/forms/pulsanti.h"

namespace companies::forms {

REGDATI::REGDATI(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("REGDATI");
    setWindowTitle("Variazione dati aziendali");
    auto* griglia = new QGridLayout;
    // The table holds the addresses of the member pointers, so the loop below both creates the
    // fields and sets the members. They must not be used before it has run.
    const std::pair<const char*, QLineEdit**> righe[] = {
        {"Ragione sociale:", &Text1}, {"Indirizzo:", &text2}, {"Città:", &text3}, {"Partita iva:", &text4}};
    // Runs parallel to righe: entry r names the field of row r. Row 3, the VAT number, is limited
    // to 16 characters and the other rows to 40.
    const char* nomi[] = {"Text1", "text2", "text3", "text4"};
    int r = 0;
    for (const auto& [etichetta, campo] : righe) {
        *campo = new QLineEdit(this);
        (*campo)->setObjectName(nomi[r]);
        (*campo)->setMaxLength(r == 3 ? 16 : 40);
        auto* l = new QLabel(QString::fromUtf8(etichetta), this);
        l->setBuddy(*campo);
        griglia->addWidget(l, r, 0);
        griglia->addWidget(*campo, r, 1);
        ++r;
    }
    // Half the width of forty capital M, the room of about twenty, since ordinary text is much
    // narrower than M.
    Text1->setMinimumWidth(Text1->fontMetrics().horizontalAdvance(QString(40, 'M')) / 2);
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    auto* l = new QVBoxLayout(this);
    l->addLayout(griglia);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    connect(command1, &QPushButton::clicked, this, &REGDATI::salva);
    core::forms::pulsante_uscita(Command2, this);

    DatiAzienda d = carica_dati_azienda(ctx_);
    Text1->setText(QString::fromStdString(d.ragione_sociale));
    text2->setText(QString::fromStdString(d.indirizzo));
    text3->setText(QString::fromStdString(d.citta));
    text4->setText(QString::fromStdString(d.partita_iva));
}

// Takes the text as typed, in the member order of DatiAzienda, and leaves the checks to
// salva_dati_azienda. After a save the status bar is refreshed, if there is a main window, before
// this form closes; a missing name puts the focus back on Text1.
void REGDATI::salva() {
    DatiAzienda d{Text1->text().toStdString(), text2->text().toStdString(), text3->text().toStdString(),
                  text4->text().toStdString()};
    switch (salva_dati_azienda(ctx_, d)) {
        case EsitoDatiAzienda::Salvati:
            if (auto* p = core::forms::principale()) p->aggiorna_barra_stato();
            core::forms::chiudi_form(this);
            break;
        case EsitoDatiAzienda::NomeMancante:
            Text1->setFocus();
            break;
        case EsitoDatiAzienda::NomeDiAltra:
        case EsitoDatiAzienda::Fallito:
            // The window keeps what was typed.
            break;
    }
}

}  // namespace companies::forms
