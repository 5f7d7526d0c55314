#include "postings/forms/mccv_comune.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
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

namespace {

core::forms::CampoTesto* testo(core::Contesto& ctx, QWidget* padre, const char* nome, int lunghezza) {
    auto* t = new core::forms::CampoTesto(ctx, padre);
    t->setObjectName(nome);
    t->setMaxLength(lunghezza);
    t->imposta_seleziona_contenuto();
    return t;
}

}  // namespace

ModuloNotaCredito::ModuloNotaCredito(core::Contesto& ctx, ModuloNota modulo, QWidget* parent)
    : QWidget(parent), ctx_(ctx), modulo_(modulo) {
    const bool nuova = modulo == ModuloNota::Registrazione;
    Text1 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    Text1->setObjectName("Text1");
    Text9 = testo(ctx_, this, "Text9", 1);
    Text9->imposta_solo_cifre('1');
    text2 = testo(ctx_, this, "text2", 5);
    text2->imposta_solo_cifre('0');
    text3 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    text3->setObjectName("text3");
    text4 = testo(ctx_, this, "text4", 25);
    text7 = testo(ctx_, this, "text7", 5);
    text7->imposta_solo_cifre('0');
    text8 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    text8->setObjectName("text8");
    if (nuova) {
        text3->imposta_prepara(true);
        text8->imposta_prepara(true);
        text3->svuota();
        text8->svuota();
        text4->imposta_completamento_descrizione();
    }
    text5 = new core::forms::CampoConto(ctx_, accounts::forms::campo_di_tipo("c"), this);
    text5->setObjectName("text5");
    text5->setMaxLength(accounts::LUNGHEZZA_DESCRIZIONE);
    text5->imposta_seleziona_contenuto();
    text6 = campo_totale(ctx_, this);

    core::forms::controlla_all_uscita(Text1, [this] { return accetta_data_registrazione(ctx_, Text1, false); });
    core::forms::controlla_all_uscita(Text9, [this] {
        if (Text9->text().isEmpty() || Text9->text().toInt() == 0) Text9->setText("1");
        return true;
    });
    core::forms::controlla_all_uscita(text2, [this] { return controlla_numero_documento(); });
    core::forms::controlla_all_uscita(text3, [this] {
        if (text3->intatta()) text3->imposta_testo(Text1->testo());
        std::string data = text3->testo().toStdString();
        return core::controlla_data(ctx_, data);
    });
    // No default: once entered, the invoice's date must be typed.
    core::forms::controlla_all_uscita(text8, [this] {
        std::string data = text8->testo().toStdString();
        return core::controlla_data(ctx_, data);
    });
    core::forms::controlla_all_uscita(text5, [this] { return controlla_intestatario(); });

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
    righe_ = new RigheIva(ctx_, this, text6, {.sempre_al_codice = true, .seleziona_contropartita = !nuova});
    righe_->ordina_tabulazione(text5);
    copia_righe(controp, righe_->controp);
    copia_righe(imponibile, righe_->imponibile);
    copia_righe(codiva, righe_->codiva);
    copia_righe(importoiva, righe_->importoiva);

    Check1 = new QCheckBox("Iva ad esigibilità differita", this);
    Check1->setObjectName("Check1");
    Check1->setFocusPolicy(Qt::NoFocus);
    piede_ = new QGridLayout;
    piede_->addWidget(Check1, 0, 0);

    auto* l = new QVBoxLayout(this);
    l->addLayout(testata);
    l->addLayout(righe_->griglia);
    l->addLayout(piede_);
    core::forms::gestisci_tasti_modulo(this);
}

bool ModuloNotaCredito::controlla_intestatario() {
    core::forms::pulisci_barra_stato();
    const std::string nome = text5->text().toStdString();
    if (nome.empty()) return true;
    auto voce = accounts::cerca_voce(ctx_, nome);
    if (!voce || voce->voce.tipo_conto != "c") {
        ctx_.beep();
        return false;
    }
    if (modulo_ != ModuloNota::Registrazione) return true;
    // Row 0 from the customer's last sales invoice.
    righe_->proponi_prima_riga(ULTIME_FATTURA_VENDITA, voce->codice);
    return true;
}

bool ModuloNotaCredito::numero_occupato(const std::string& sezione, const std::string& numero) {
    return fattura_registrata(ctx_, sezione, numero);
}

bool ModuloNotaCredito::controlla_numero_documento() {
    if (modulo_ == ModuloNota::Registrazione) text3->imposta_testo(Text1->testo());
    const std::string numero = text2->text().toStdString();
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
    n.data_documento = text3->svuotata() ? std::string{} : text3->testo().toStdString();
    n.descrizione = text4->text().toStdString();
    n.numero_fattura = text7->text().toStdString();
    n.data_fattura = text8->svuotata() ? std::string{} : text8->testo().toStdString();
    n.cliente = text5->text().toStdString();
    n.totale = text6->valore();
    n.differita = Check1->isChecked();
    righe_->leggi(n.righe);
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
    righe_->mostra(n.righe);
}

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
    return nullptr;
}

void ModuloNotaCredito::mostra_errore(const ErroreNota& e) {
    mostra_rifiuto(ctx_, e, [this](CampoNota c, int riga) { return campo(c, riga); });
}

void ModuloNotaCredito::svuota() {
    text2->clear();
    text3->svuota();
    text5->clear();
    text6->azzera();
    text7->clear();
    text8->svuota();
    righe_->svuota();
}

}  // namespace postings::forms
