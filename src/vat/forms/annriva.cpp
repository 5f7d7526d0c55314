/*
 * Builds the window that deletes one document's lines from a chosen VAT register and leads the
 * deletion from the typed fields to the register functions. Choosing a register relabels the
 * number field and turns the date field on or off. The delete button gathers the fields into one
 * DocumentoRegistro, which is checked, counted, tested for whether it may be cancelled, confirmed
 * by the user and only then deleted. Each step can end the run early, and the window closes only
 * after the deletion returned STATO_OK.
 */
#include "vat/forms/annriva.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/forms/chiusura.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/forms/pulsanti.h"
#include "core/messaggi.h"
#include "core/store/store.h"
#include "vat/forms/comune.h"

namespace vat::forms {

namespace {
const char* const GRIGIO = "background-color: rgb(224, 224, 224);";
}

ANNRIVA::ANNRIVA(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("ANNRIVA");
    setWindowTitle("Annullamento registrazione nel registro iva");

    QWidget* registri = opzioni_.crea(this, [this] { imposta_registro(); });
    Option1 = opzioni_.Option1;
    Option2 = opzioni_.Option2;
    Option3 = opzioni_.Option3;
    Text1 = campo_sezione(ctx_, this);
    text2 = new core::forms::CampoTesto(ctx_, this);
    text2->setObjectName("text2");
    text2->setMaxLength(CIFRE_NUMERO_REGISTRO);
    text2->imposta_solo_cifre('0');
    text3 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    text3->setObjectName("text3");
    Label2 = etichetta(this, "Label2");
    Label3 = etichetta(this, "Label3", "Data fattura:");
    command1 = core::forms::pulsante(this, "&Elimina", "command1");
    command2 = core::forms::pulsante(this, "&Annulla", "command2");

    auto* g = new QGridLayout;
    g->addWidget(etichetta(this, "Label1", "Registro:"), 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(Label2, 1, 0);
    g->addWidget(text2, 1, 1);
    g->addWidget(Label3, 2, 0);
    g->addWidget(text3, 2, 1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(registri);
    l->addLayout(g);
    l->addLayout(core::forms::riga_pulsanti({command1, command2}));

    connect(command1, &QPushButton::clicked, this, &ANNRIVA::annulla_registrazione_iva);
    core::forms::pulsante_uscita(command2, this);

    // Run by hand once Label2, Label3 and text3 exist, since it writes to all three; it gives the
    // window the state of the register chosen at the start.
    imposta_registro();
    ctx_.messaggio(MSG_SOLO_REGISTRO, core::MSG_INFORMAZIONE, "ATTENZIONE");
}

void ANNRIVA::imposta_registro() {
    const Registro r = registro();
    static const char* const etichette[] = {"Numero protocollo:", "Numero fattura:", "Numero documento:"};
    // The register's numeric value is the index, so the order of the captions must follow the
    // order of the enumerators.
    Label2->setText(etichette[static_cast<int>(r)]);
    const bool vendite = r == Registro::Vendite;
    Label3->setEnabled(vendite);
    text3->setEnabled(vendite);
    text3->setStyleSheet(vendite ? QString{} : GRIGIO);
    // A date typed for a sales invoice would otherwise still be read into the document of another
    // register.
    if (!vendite) text3->svuota();
}

bool ANNRIVA::annulla_registrazione_iva() {
    // Comes before the fields are read, so that the text put into the document has passed its
    // field's own check.
    if (!conferma_campo_attivo(this, command1)) return false;
    const DocumentoRegistro d{registro(), Text1->text().toStdString(), text2->text().toStdString(),
                              text3->testo().toStdString()};
    if (auto errore = controlla_documento(d)) {
        ctx_.beep();
        if (!errore->messaggio.empty()) ctx_.messaggio(errore->messaggio, core::MSG_ATTENZIONE, errore->titolo);
        // text3 takes the focus for an error on any field other than the two tested below.
        QWidget* campo = text3;
        if (errore->campo == CampoRegistro::Text1) campo = Text1;
        else if (errore->campo == CampoRegistro::text2) campo = text2;
        campo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    ConteggioAnnullamento conteggio;
    if (conta_righe_documento(ctx_, d, conteggio) != core::STATO_OK) return false;
    if (conteggio.righe == 0) {
        ctx_.beep();
        ctx_.messaggio(MSG_NESSUNA_RIGA, core::MSG_ATTENZIONE, TITOLO_ATTENZIONE);
        return false;
    }
    // What a print holds, or a collection that moved its VAT, is refused before the question.
    if (!annullabile(ctx_, d)) return false;
    if (ctx_.messaggio(testo_conferma_annullamento(conteggio.righe, conteggio.sospesa), core::MSG_DOMANDA_NO,
                       TITOLO_ATTENZIONE) != core::RISPOSTA_SI)
        return false;
    // On failure the window stays open with its fields as typed.
    if (annulla_righe_documento(ctx_, d) != core::STATO_OK) return false;
    core::forms::chiudi_form(this);
    return true;
}

}  // namespace vat::forms
