/*
 * Builds and runs a modal dialog that adds operations by hand to one of the resident lists. The
 * kind of list, read from the model at construction, decides which fields exist, which accounts
 * are accepted and which checks apply. Leaving the name field or finishing a search runs the
 * lookup, which fills the labels or the fiscal code. Insertion reads those widgets without
 * consulting the chart again, so the lookup has to come first where a VAT number is required. The
 * finished row goes in through the model, and the dialog stays open for the next one.
 */
#include "communication/forms/elenco_manuale.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "accounts/forms/campi.h"
#include "accounts/voci.h"
#include "communication/forms/modello_elenco.h"
#include "communication/righe_manuali.h"
#include "core/controlli.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/forms/chiusura.h"
#include "core/forms/pulsanti.h"
#include "core/testo.h"

namespace communication::forms {

// The model is dereferenced here and used again at every insertion, so it must not be null and
// must outlive the dialog.
ElencoManuale::ElencoManuale(core::Contesto& ctx, ModelloElenco* modello, QWidget* parent)
    : QDialog(parent), ctx_(ctx), modello_(modello), tipo_(modello->elenco().tipo()) {
    const bool acquisti = tipo_ == TipoElenco::ResidentiAcquisti;
    // Any list that is neither purchases nor without VAT number gets the sales name and title.
    const bool senza = senza_partita_iva();
    setObjectName(acquisti ? "ELENCO3" : senza ? "ELENCO4" : "ELENCO2");
    setWindowTitle(senza ? "Inserimento manuale nell'elenco residenti senza P.IVA"
                         : "Inserimento manuale nell'elenco residenti con P.IVA");
    setModal(true);
    auto* f = new QFormLayout(this);
    // The letter chosen here must match the one cerca_nominativo compares with tipo_conto, or
    // accounts offered by the field would be refused.
    Text1 = new core::forms::CampoConto(ctx_, accounts::forms::campo_di_tipo(acquisti ? "f" : "c"), this);
    Text1->setObjectName("Text1");
    Text1->imposta_seleziona_contenuto();
    Text1->imposta_conti_frequenti(core::forms::ContiFrequenti::svuota_e_apri);
    f->addRow(acquisti ? "Fornitore" : "Cliente", Text1);
    if (senza) {
        Text9 = new QLineEdit(this);
        Text9->setObjectName("Text9");
        f->addRow("Codice fiscale:", Text9);
    }
    text3 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    text3->setObjectName("text3");
    text3->imposta_prepara(true);
    text3->imposta_testo(QString());
    f->addRow("Data:", text3);
    // Only sales carry an invoice number. Elsewhere the field is not created, which is why later
    // code tests the pointer before using it.
    if (tipo_ == TipoElenco::ResidentiVendite) {
        text2 = new QLineEdit(this);
        text2->setObjectName("text2");
        f->addRow("Numero fattura:", text2);
    }
    text4 = new core::forms::CampoImporto(ctx_, 10, 2, true, this);
    text4->setObjectName("text4");
    f->addRow(senza ? "Importo totale:" : "Imponibile:", text4);
    if (!senza) {
        text5 = new core::forms::CampoImporto(ctx_, 10, 2, true, this);
        text5->setObjectName("text5");
        f->addRow("Imposta", text5);
    }
    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    for (const char* m : MODALITA_PAGAMENTO) Combo1->addItem(QString::fromUtf8(m));
    f->addRow("Modalità di pagamento:", Combo1);
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    auto* etichette = new QHBoxLayout;
    etichette->addWidget(Label2);
    if (!senza) {
        Label4 = new QLabel(this);
        Label4->setObjectName("Label4");
        etichette->addWidget(Label4);
    }
    f->addRow(etichette);
    command1 = core::forms::pulsante(this, "&Inserisci", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    // Qt makes buttons in a dialog auto-default, so without this Enter in a field could press one
    // of them.
    command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(command1);
    pulsanti->addWidget(Command2);
    f->addRow(pulsanti);

    core::forms::controlla_all_uscita(Text1, [this] { return cerca_nominativo(); });
    Text1->imposta_dopo_ricerca([this] { cerca_nominativo(); });
    connect(command1, &QPushButton::clicked, this, [this] { inserisci(); });
    core::forms::pulsante_annulla(Command2, this);
}

bool ElencoManuale::senza_partita_iva() const { return tipo_ == TipoElenco::SenzaPartitaIva; }

// Returns true for an empty name, so the field can be left blank, and false when the account is
// missing, of the wrong kind or unfit for this list.
bool ElencoManuale::cerca_nominativo() {
    core::forms::pulisci_barra_stato();
    const std::string nome = Text1->text().toStdString();
    if (nome.empty()) return true;
    // Cleared before the search, so that a failed lookup cannot leave the previous account's data
    // to be inserted.
    Label2->clear();
    if (Label4) Label4->clear();
    const std::string tipo = tipo_ == TipoElenco::ResidentiAcquisti ? "f" : "c";
    // Looked up exactly as typed, as a bound value.
    auto voce = accounts::cerca_voce(ctx_, nome);
    if (!voce || voce->voce.tipo_conto != tipo) {
        ctx_.beep();
        return false;
    }
    const bool con_partita_iva = !core::senza_spazi(voce->voce.partita_iva).empty();
    // The test flips with the list: a customer with a VAT number is refused in the list without
    // one, and accepted in the sales list.
    if (senza_partita_iva() ? con_partita_iva : !con_partita_iva) {
        ctx_.messaggio(senza_partita_iva() ? MSG_CON_PARTITA_IVA : MSG_SENZA_PARTITA_IVA, core::MSG_ATTENZIONE, "");
        Text1->clear();
        return false;
    }
    if (senza_partita_iva()) Text9->setText(QString::fromStdString(voce->voce.codice_fiscale));
    else Label4->setText(QString::fromStdString(voce->voce.partita_iva));
    Label2->setText(QString::fromStdString(voce->codice));
    return true;
}

void ElencoManuale::inserisci() {
    auto rifiuta = [&](const char* messaggio) { ctx_.messaggio(messaggio, core::MSG_ATTENZIONE, ""); };
    const std::string nome = Text1->text().toStdString();
    if (senza_partita_iva()) {
        // Here the fiscal code identifies the row and may be typed by hand, so no name is
        // demanded.
        if (core::senza_spazi(Text9->text().toStdString()).empty()) return rifiuta(MSG_NO_CODICE_FISCALE);
        if (text4->valore().zero()) return rifiuta(MSG_NO_IMPORTO);
    } else {
        if (core::senza_spazi(nome).empty()) return rifiuta(MSG_NO_NOMINATIVO);
        // A name whose lookup failed leaves no VAT number: no row without one.
        if (Label4->text().isEmpty()) return rifiuta(MSG_SENZA_PARTITA_IVA);
        if (text4->valore().zero()) return rifiuta(MSG_NO_IMPONIBILE);
    }
    std::string data = text3->testo().toStdString();
    if (!core::controlla_data(ctx_, data)) {
        text3->setFocus();
        return;
    }
    VoceManuale v;
    v.nome = nome;
    // The account code that the lookup left in Label2.
    v.chiave = Label2->text().toStdString();
    v.codice = senza_partita_iva() ? Text9->text().toStdString() : Label4->text().toStdString();
    v.data = text3->testo().toStdString();
    if (text2) v.numero = text2->text().toStdString();
    v.imponibile = text4->valore();
    if (text5) v.imposta = text5->valore();
    v.modalita = Combo1->currentText().toStdString();
    modello_->modifica([&](Elenco& e) { e.aggiungi(riga_manuale(tipo_, v)); });
    // Combo1 is not reset, so the payment method carries over to the next row.
    Text1->clear();
    if (text2) text2->clear();
    text3->imposta_testo(QString());
    text4->azzera();
    if (text5) text5->azzera();
    if (Text9) Text9->clear();
    Text1->setFocus();
}

}  // namespace communication::forms
