/*
 * Builds the supplier credit note form on the shared purchase form, one protected constructor
 * serving both entry and revision through a flag. It adds the number and date of the credited
 * invoice, then lays out the header. The overrides that read, show, locate and empty the fields
 * call the purchase form and add these two, so another reference field needs a place in each of
 * them.
 */
#include "postings/forms/mcca.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/controlli.h"
#include "core/forms/principale.h"
#include "core/forms/pulsanti.h"

namespace postings::forms {

namespace {
constexpr int LUNGHEZZA_DESCRIZIONE_REVISIONE = 30;
}  // namespace

mcca::mcca(core::Contesto& ctx, QWidget* parent) : mcca(ctx, false, parent) {}

mcca::mcca(core::Contesto& ctx, bool revisione, QWidget* parent)
    : ModuloAcquisto(ctx, TipoAcquisto::NotaCredito, RIGHE_NOTA_CREDITO_FORNITORE, "text10", revisione, parent) {
    setObjectName(revisione ? "mcca2" : "mcca");
    setWindowTitle(revisione ? "Revisione nota credito fornitore" : "Registrazione nota credito fornitore");
    // The same widget as sezione_, which the base made under the name text10 passed above; it is
    // not a second field.
    text10 = sezione_;
    text8 = new core::forms::CampoTesto(ctx_, this);
    text8->setObjectName("text8");
    text8->setMaxLength(LUNGHEZZA_NUMERO_DOCUMENTO);
    Text9 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    Text9->setObjectName("Text9");
    // The check runs on a local string, and nothing here writes it back to Text9.
    core::forms::controlla_all_uscita(Text9, [this] {
        std::string data = Text9->testo().toStdString();
        return core::controlla_data(ctx_, data);
    });
    Command2->setText("&Nuovo fornitore");

    auto* riferimento = new QHBoxLayout;
    riferimento->addWidget(etichetta(this, "Riferimento partita:", "Label14"));
    riferimento->addWidget(etichetta(this, "N.", "Label15"));
    riferimento->addWidget(text8);
    riferimento->addWidget(etichetta(this, revisione ? "Data:" : "Data", "Label16"));
    riferimento->addWidget(Text9);
    QGridLayout* testata = impagina_testata(revisione ? "Totale:" : "Totale");
    testata->addLayout(riferimento, 1, 6, 1, 2);

    // The section before the protocol, the reference before the supplier.
    QVBoxLayout* l = impagina(testata, {Text1, text10, text2, text3, text4, text7, text8, Text9, text5});
    if (revisione) {
        date_caricate({Text1, text3, Text9});
        text4->setMaxLength(LUNGHEZZA_DESCRIZIONE_REVISIONE);
        text7->imposta_seleziona_contenuto();
        l->addLayout(core::forms::riga_pulsanti({command1, command4}));
    } else {
        Text9->imposta_prepara(true);
        Text9->svuota();
        l->addLayout(core::forms::riga_pulsanti({command4, command1, Command2, command3}));
        text4->setText("Nota credito");
        Text1->azzera();
        // Paired with abilita_fattura_acquisto in closeEvent: both depend on the form not being a
        // revision, so change the two conditions together.
        core::forms::disabilita_fattura_acquisto();
    }
    Text1->setFocus(Qt::OtherFocusReason);
}

void mcca::closeEvent(QCloseEvent* e) {
    if (!revisione_) core::forms::abilita_fattura_acquisto();
    ModuloAcquisto::closeEvent(e);
}

DocumentoAcquisto mcca::documento() const {
    DocumentoAcquisto d = ModuloAcquisto::documento();
    d.riferimento_numero = text8->text().toStdString();
    // An emptied date goes to the save as an empty string, not as the text the field still shows.
    d.riferimento_data = Text9->svuotata() ? std::string{} : Text9->testo().toStdString();
    return d;
}

void mcca::mostra(const DocumentoAcquisto& d) {
    ModuloAcquisto::mostra(d);
    text8->setText(QString::fromStdString(d.riferimento_numero));
    Text9->imposta_testo(QString::fromStdString(d.riferimento_data));
}

QWidget* mcca::campo(CampoAcquisto c, int riga) const {
    // Neither reference field belongs to a row, so riga matters only to the base lookup.
    if (c == CampoAcquisto::riferimento_numero) return text8;
    if (c == CampoAcquisto::riferimento_data) return Text9;
    return ModuloAcquisto::campo(c, riga);
}

void mcca::svuota() {
    ModuloAcquisto::svuota();
    text8->clear();
    Text9->svuota();
}

mcca2::mcca2(core::Contesto& ctx, QWidget* parent) : mcca(ctx, true, parent) {
    check2 = new QCheckBox("Registra anche nello scadenzario", this);
    check2->setObjectName("check2");
    check2->setChecked(true);
    // The box goes right under Check1: at index 3, check2 takes 4. Were Check1 not in this layout,
    // indexOf would give -1 and the box would land at the top.
    if (auto* l = qobject_cast<QVBoxLayout*>(layout())) l->insertWidget(l->indexOf(Check1) + 1, check2);
    QWidget::setTabOrder(command4, check2);
    prepara_revisione(check2);
}

}  // namespace postings::forms
