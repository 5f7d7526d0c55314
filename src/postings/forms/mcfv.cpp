#include "postings/forms/mcfv.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <vector>

#include "accounts/forms/campi.h"
#include "accounts/voci.h"
#include "core/controlli.h"
#include "core/forms/principale.h"
#include "core/forms/pulsanti.h"
#include "core/messaggi.h"
#include "core/print/avvisi_stampa.h"
#include "core/store/records/piano_conti.h"
#include "core/store/store.h"
#include "journal/movimento_generico.h"
#include "vat/codici_iva.h"

namespace postings::forms {

namespace {

void beep(core::Contesto& ctx) { ctx.beep(); }

}  // namespace

mcfv::mcfv(core::Contesto& ctx, QWidget* parent)
    : mcfv(ctx, Variante::Fattura, "mcfv", "Registrazione fattura vendita", parent) {}

mcfv::mcfv(core::Contesto& ctx, Variante variante, const char* nome, const char* titolo, QWidget* parent)
    : QWidget(parent), ctx_(ctx), variante_(variante) {
    setObjectName(nome);
    setWindowTitle(titolo);
    const bool rivede = revisione(variante_);

    Text1 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    Text1->setObjectName("Text1");
    text7 = new core::forms::CampoTesto(ctx_, this);
    text7->setObjectName("text7");
    text7->setMaxLength(1);
    text7->imposta_solo_cifre('1');
    text7->imposta_seleziona_contenuto();
    text2 = new core::forms::CampoTesto(ctx_, this);
    text2->setObjectName("text2");
    text2->setMaxLength(5);
    text2->imposta_solo_cifre('0');
    text2->imposta_seleziona_contenuto();
    text3 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    text3->setObjectName("text3");
    text3->imposta_prepara(!rivede);
    text3->svuota();
    text4 = new core::forms::CampoTesto(ctx_, this);
    text4->setObjectName("text4");
    text4->setMaxLength(25);
    text4->imposta_seleziona_contenuto();
    text4->imposta_completamento_descrizione(!rivede);
    text5 = new core::forms::CampoConto(ctx_, accounts::forms::campo_di_tipo("c"), this);
    text5->setObjectName("text5");
    text5->setMaxLength(accounts::LUNGHEZZA_DESCRIZIONE);
    text6 = campo_totale(ctx_, this);

    core::forms::controlla_all_uscita(Text1, [this] { return accetta_data_registrazione(ctx_, Text1, true); });
    core::forms::controlla_all_uscita(text7, [this] {
        if (text7->text().isEmpty() || text7->text() == "0") text7->setText("1");
        return true;
    });
    core::forms::controlla_all_uscita(text2, [this] { return controlla_numero_documento(); });
    core::forms::controlla_all_uscita(text3, [this] {
        if (text3->intatta()) text3->imposta_testo(Text1->testo());
        std::string data = text3->testo().toStdString();
        return core::controlla_data(ctx_, data);
    });
    core::forms::controlla_all_uscita(text5, [this] { return controlla_intestatario(); });

    QGridLayout* testata = testata_documento(this, Text1, text7, text2, text3, text4);
    testata->addWidget(etichetta(this, "Cliente:", "Label5"), 2, 0);
    testata->addWidget(text5, 2, 1, 1, 3);
    testata->addWidget(etichetta(this, "Totale:", "Label6"), 2, 4);
    testata->addWidget(text6, 2, 5);

    righe_ = new RigheIva(ctx_, this, text6,
                          {.sblocca_al_clic = true, .seleziona_contropartita = variante_ != Variante::RevisioneDifferita});
    righe_->ordina_tabulazione(text5);
    copia_righe(controp, righe_->controp);
    copia_righe(imponibile, righe_->imponibile);
    copia_righe(codiva, righe_->codiva);
    copia_righe(importoiva, righe_->importoiva);

    auto casella = [this](const char* testo, const char* nome, bool spuntata) {
        auto* c = new QCheckBox(testo, this);
        c->setObjectName(nome);
        c->setFocusPolicy(Qt::NoFocus);
        c->setChecked(spuntata);
        return c;
    };
    if (!sempre_differita(variante_)) differita_ = Check1 = casella("Iva ad esigibilità differita", "Check1", false);
    if (variante_ == Variante::Revisione)
        scadenze_ = Check2 = casella("Registra anche nello scadenzario", "Check2", true);
    if (variante_ == Variante::RevisioneDifferita)
        scadenze_ = Check1 = casella("Registra anche nello scadenzario", "Check1", true);
    command1 = core::forms::pulsante(this, "&Registra", "command1");
    connect(command1, &QPushButton::clicked, this, &mcfv::registra_movimento);
    std::vector<QPushButton*> pulsanti{command1};
    if (!rivede) {
        Command2 = core::forms::pulsante(this, "&Nuovo cliente", "Command2");
        command3 = core::forms::pulsante(this, "Nuovo &sottoc.", "command3");
        connect(Command2, &QPushButton::clicked, this, [] {
            if (auto* p = core::forms::principale()) p->mostra_form("RCLIENTE", false);
        });
        connect(command3, &QPushButton::clicked, this, [] {
            if (auto* p = core::forms::principale()) p->mostra_form("RPC", false);
        });
        pulsanti.insert(pulsanti.end(), {Command2, command3});
    }
    command4 = core::forms::pulsante(this, rivede ? "&Elimina" : "&Annulla", "command4");
    if (rivede) connect(command4, &QPushButton::clicked, this, &mcfv::elimina_movimento);
    else connect(command4, &QPushButton::clicked, this, [this] { core::forms::chiudi_form(this); });
    pulsanti.push_back(command4);

    auto* l = new QVBoxLayout(this);
    l->addLayout(testata);
    l->addLayout(righe_->griglia);
    for (QCheckBox* c : {Check1, Check2})
        if (c) l->addWidget(c);
    auto* riga = core::forms::riga_pulsanti({});
    for (QPushButton* b : pulsanti) riga->addWidget(b);
    l->addLayout(riga);

    core::forms::gestisci_tasti_modulo(this);
    if (rivede) {
        carica_revisione();
        return;
    }
    text4->setText("Fattura vendita");
    text7->setText("1");
    Text1->azzera();
    Text1->setFocus(Qt::OtherFocusReason);
}

bool mcfv::controlla_intestatario() {
    core::forms::pulisci_barra_stato();
    const std::string nome = text5->text().toStdString();
    if (nome.empty()) return true;
    auto voce = accounts::cerca_voce(ctx_, nome);
    if (!voce || voce->voce.tipo_conto != "c") {
        beep(ctx_);
        return false;
    }
    if (revisione(variante_)) return true;  // the rows stay as loaded
    righe_->proponi_prima_riga(ULTIME_FATTURA_VENDITA, voce->codice);
    return true;
}

bool mcfv::controlla_numero_documento() {
    const bool rivede = revisione(variante_);
    if (!rivede) text3->imposta_testo(Text1->testo());
    const std::string numero = text2->text().toStdString();
    if (numero.empty()) return true;
    if (!fattura_registrata(ctx_, text7->text().toStdString(), numero, rivede ? chiave_propria(originale_) : ""))
        return true;
    beep(ctx_);
    ctx_.messaggio(MSG_FATTURA_REGISTRATA, core::MSG_ATTENZIONE, "Errore");
    return false;
}

FatturaVendita mcfv::fattura() const {
    FatturaVendita f;
    f.data_registrazione = Text1->testo().toStdString();
    f.numero = text2->text().toStdString();
    f.data_documento = text3->svuotata() ? std::string{} : text3->testo().toStdString();
    f.descrizione = text4->text().toStdString();
    f.cliente = text5->text().toStdString();
    f.totale = text6->valore();
    f.sezione = text7->text().toStdString();
    f.differita = differita_ && differita_->isChecked();
    f.scadenze = !scadenze_ || scadenze_->isChecked();
    righe_->leggi(f.righe);
    return f;
}

QWidget* mcfv::campo(Campo c, int riga) const {
    switch (c) {
        case Campo::Text1: return Text1;
        case Campo::text2: return text2;
        case Campo::text3: return text3;
        case Campo::text5: return text5;
        case Campo::text6: return text6;
        case Campo::text7: return text7;
        case Campo::controp: return controp[riga];
        case Campo::imponibile: return imponibile[riga];
        case Campo::codiva: return codiva[riga];
        case Campo::Nessuno: return nullptr;
    }
    return nullptr;
}

bool mcfv::registra_movimento() {
    const bool rivede = revisione(variante_);
    if (rivede && !caricata_) return false;
    FatturaVendita f = fattura();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RisultatoVendita r = registra_fattura(ctx_, f, variante_, rivede ? &originale_ : nullptr);
    QApplication::restoreOverrideCursor();
    // The document date the save completed stays on screen, as when a check fails.
    mostra_data_completata(text3, f.data_documento);
    if (r.esito != EsitoVendita::Registrata) {
        if (r.errore) mostra_rifiuto(ctx_, *r.errore, [this](Campo c, int riga) { return campo(c, riga); });
        return false;
    }
    if (rivede) {
        close();
        return true;
    }
    svuota();
    core::forms::proponi_immagine_documento(ctx_);
    Text1->setFocus(Qt::OtherFocusReason);
    return true;
}

void mcfv::svuota() {
    text2->clear();
    text3->svuota();
    text5->clear();
    text6->azzera();
    righe_->svuota();
}

bool mcfv::elimina_movimento() {
    if (!caricata_ || !conferma_eliminazione(ctx_)) return false;
    if (elimina_fattura(ctx_, originale_) != journal::EsitoMovimento::Fatto) return false;
    close();
    return true;
}

// Opening a revision reads the posting and changes nothing; a posting that has gone, or a collected invoice
// the user leaves alone, closes the form.
void mcfv::carica_revisione() {
    const int s = carica_fattura(ctx_, ctx_.numero_registrazione_revisione, variante_, originale_);
    if (s != core::STATO_OK) {
        segnala_revisione_non_letta(ctx_, s, 593);
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    if (originale_.incassata &&
        ctx_.messaggio(DOMANDA_FATTURA_INCASSATA, core::MSG_DOMANDA_NO, "Attenzione") != core::RISPOSTA_SI) {
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    if (originale_.righe_eccedenti) ctx_.messaggio(MSG_RIGHE_ECCEDENTI, core::MSG_ATTENZIONE, "Attenzione");
    caricata_ = true;
    mostra(originale_.fattura);
    Text1->setFocus(Qt::OtherFocusReason);
}

void mcfv::mostra(const FatturaVendita& f) {
    Text1->imposta_testo(QString::fromStdString(f.data_registrazione));
    text2->setText(QString::fromStdString(f.numero));
    text3->imposta_testo(QString::fromStdString(f.data_documento));
    text4->setText(QString::fromStdString(f.descrizione));
    text5->setText(QString::fromStdString(f.cliente));
    text6->imposta_valore(f.totale);
    text7->setText(QString::fromStdString(f.sezione));
    if (differita_) differita_->setChecked(f.differita);
    righe_->mostra(f.righe);
}

}  // namespace postings::forms
