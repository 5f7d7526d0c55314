/*
 * Lays out the customer credit note fields for both registration and revision, with modulo_
 * telling the two apart. The constructor builds header, rows and footer, and attaches the checks
 * that run when the number and the invoice date are left. nota and mostra_nota carry the data
 * between the widgets and a NotaCredito, while campo turns the field code of a refused save into a
 * widget. The number check calls the virtual numero_occupato, so a derived form can replace the
 * lookup.
 */
#include "postings/forms/mccv_comune.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "accounts/forms/campi.h"
#include "accounts/voci.h"
#include "core/controlli.h"
#include "core/messaggi.h"
#include "core/print/avvisi_stampa.h"
#include "core/store/records/piano_conti.h"
#include "core/store/store.h"
#include "vat/codici_iva.h"

namespace postings::forms {

ModuloNotaCredito::ModuloNotaCredito(core::Contesto& ctx, ModuloNota modulo, QWidget* parent)
    : ModuloDocumentoIva(ctx,
                         {.sezione = "Text9",
                          .revisione = modulo != ModuloNota::Registrazione,
                          .oggi_da_maschera = false,
                          .registro = core::RegistroIva::Vendite},
                         parent),
      modulo_(modulo) {
    const bool nuova = modulo == ModuloNota::Registrazione;
    // An alias of the section field the base owns, not a second widget: text set through either
    // name is the same.
    Text9 = sezione_;
    text5->imposta_seleziona_contenuto();
    text7 = campo_testo(ctx_, this, "text7", 5);
    text7->imposta_solo_cifre('0');
    text8 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    text8->setObjectName("text8");
    if (nuova) {
        text8->imposta_prepara(true);
        text8->svuota();
    }

    core::forms::controlla_all_uscita(text2, [this] { return controlla_numero_documento(); });
    // No default: once entered, the invoice's date must be typed.
    core::forms::controlla_all_uscita(text8, [this] {
        std::string data = text8->testo().toStdString();
        // The check gets a local copy of the text, so just its verdict comes back and nothing is
        // written to the field here.
        return core::controlla_data(ctx_, data);
    });

    QGridLayout* testata = testata_documento(this, Text1, Text9, text2, text3, text4);
    testata->addWidget(etichetta(this, "Riferimento partita", "Label12"), 1, 4, 1, 4);
    testata->addWidget(etichetta(this, "N.", "Label13"), 2, 4);
    testata->addWidget(text7, 2, 5);
    testata->addWidget(etichetta(this, "Data", "Label14"), 2, 6);
    testata->addWidget(text8, 2, 7);
    testata->addWidget(etichetta(this, "Cliente:", "Label5"), 3, 0);
    testata->addWidget(text5, 3, 1, 1, 3);
    testata->addWidget(etichetta(this, "Totale:", "Label6"), 3, 4);
    testata->addWidget(text6, 3, 5);

    // A new note visits the section before the number, because leaving text2 looks the number up
    // in the section Text9 holds at that moment. A revision, whose fields come from the posted
    // note, visits the number first.
    if (nuova) {
        setTabOrder(Text1, Text9);
        setTabOrder(Text9, text2);
        setTabOrder(text2, text3);
    } else {
        setTabOrder(Text1, text2);
        setTabOrder(text2, Text9);
        setTabOrder(Text9, text3);
    }
    setTabOrder(text3, text4);
    setTabOrder(text4, text7);
    setTabOrder(text7, text8);
    setTabOrder(text8, text5);
    righe = new RigheIva(ctx_, this, text6, {.sempre_al_codice = true, .seleziona_contropartita = !nuova});
    righe->ordina_tabulazione(text5);
    // The form's arrays refer to the cells RigheIva made, which lets campo reach a cell by its row
    // index.
    copia_righe(controp, righe->controp);
    copia_righe(imponibile, righe->imponibile);
    copia_righe(codiva, righe->codiva);
    copia_righe(importoiva, righe->importoiva);

    Check1 = new QCheckBox("Iva ad esigibilità differita", this);
    Check1->setObjectName("Check1");
    Check1->setFocusPolicy(Qt::NoFocus);
    piede_ = new QGridLayout;
    piede_->addWidget(Check1, 0, 0);

    auto* l = new QVBoxLayout(this);
    l->addLayout(testata);
    l->addLayout(righe->griglia);
    l->addLayout(piede_);
    core::forms::gestisci_tasti_modulo(this);
}

bool ModuloNotaCredito::iva_differita() const { return Check1->isChecked(); }

void ModuloNotaCredito::intestatario_accettato(const accounts::VoceTrovata& voce) {
    // A revision keeps the rows it was loaded with, so a proposal is made in registration alone.
    if (modulo_ != ModuloNota::Registrazione) return;
    // Row 0 from the customer's last sales invoice.
    righe->proponi_prima_riga(ULTIME_FATTURA_VENDITA, voce.codice);
}

// Default lookup, which registration uses as it is; mccv2 overrides it to bring in the note being
// revised.
bool ModuloNotaCredito::numero_occupato(const std::string& sezione, const std::string& numero) {
    return fattura_registrata(ctx_, sezione, numero);
}

bool ModuloNotaCredito::controlla_numero_documento() {
    // Runs before the number is tested, so the document date takes the registration date even if
    // the number is then refused. Leaving the number again sets it again.
    if (modulo_ == ModuloNota::Registrazione) text3->imposta_testo(Text1->testo());
    const std::string numero = text2->text().toStdString();
    // An empty number is let through without a lookup. With section "1" and number "12" already
    // taken, the user gets the beep and the message, and false is returned.
    if (numero.empty() || !numero_occupato(Text9->text().toStdString(), numero)) return true;
    ctx_.beep();
    ctx_.messaggio(MSG_FATTURA_REGISTRATA, core::MSG_ATTENZIONE, "Errore");
    return false;
}

NotaCredito ModuloNotaCredito::nota() const {
    NotaCredito n;
    n.data_registrazione = Text1->testo().toStdString();
    n.sezione = Text9->text().toStdString();
    n.numero = text2->text().toStdString();
    // An emptied date field gives an empty string instead of whatever text the field shows; the
    // invoice date below follows the same rule.
    n.data_documento = text3->svuotata() ? std::string{} : text3->testo().toStdString();
    n.descrizione = text4->text().toStdString();
    n.numero_fattura = text7->text().toStdString();
    n.data_fattura = text8->svuotata() ? std::string{} : text8->testo().toStdString();
    n.cliente = text5->text().toStdString();
    n.totale = text6->valore();
    n.differita = Check1->isChecked();
    righe->leggi(n.righe);
    return n;
}

void ModuloNotaCredito::mostra_nota(const NotaCredito& n) {
    Text1->imposta_testo(QString::fromStdString(n.data_registrazione));
    Text9->setText(QString::fromStdString(n.sezione));
    text2->setText(QString::fromStdString(n.numero));
    text3->imposta_testo(QString::fromStdString(n.data_documento));
    text4->setText(QString::fromStdString(n.descrizione));
    text7->setText(QString::fromStdString(n.numero_fattura));
    text8->imposta_testo(QString::fromStdString(n.data_fattura));
    text5->setText(QString::fromStdString(n.cliente));
    text6->imposta_valore(n.totale);
    Check1->setChecked(n.differita);
    righe->mostra(n.righe);
}

// riga matters just for the three row arrays and must be a valid index from 0 to RIGHE_FATTURA - 1
// there, since it is not checked; header codes ignore it.
QWidget* ModuloNotaCredito::campo(CampoNota c, int riga) const {
    switch (c) {
        case CampoNota::Text1: return Text1;
        case CampoNota::Text9: return Text9;
        case CampoNota::text2: return text2;
        case CampoNota::text3: return text3;
        case CampoNota::text5: return text5;
        case CampoNota::text6: return text6;
        case CampoNota::text7: return text7;
        case CampoNota::text8: return text8;
        case CampoNota::controp: return controp[riga];
        case CampoNota::imponibile: return imponibile[riga];
        case CampoNota::codiva: return codiva[riga];
        case CampoNota::Nessuno: return nullptr;
    }
    // A code without a case ends here, so the caller must be ready for a null widget.
    return nullptr;
}

void ModuloNotaCredito::svuota() {
    // The base goes first; the two invoice reference fields belong to this class, so they have to
    // be cleared here.
    ModuloDocumentoIva::svuota();
    text7->clear();
    text8->svuota();
}

}  // namespace postings::forms
