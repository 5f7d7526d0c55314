#include "vat/forms/rmiva.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/forms/campi.h"
#include "accounts/voci.h"
#include "core/controlli.h"
#include "core/forms/chiusura.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/forms/pulsanti.h"
#include "core/forms/stampe_definitive.h"
#include "core/messaggi.h"
#include "vat/codici_iva.h"
#include "vat/forms/comune.h"
#include "vat/forms/iva_al_codice.h"

namespace vat::forms {

namespace {

constexpr int CIFRE_INTERE = 10;

core::forms::CampoConto* campo_intestatario(core::Contesto& ctx, const char* tipo, QWidget* padre) {
    auto* c = new core::forms::CampoConto(ctx, accounts::forms::campo_di_tipo(tipo), padre);
    c->setMaxLength(accounts::LUNGHEZZA_DESCRIZIONE);
    c->imposta_conti_frequenti(core::forms::ContiFrequenti::nessuno);
    return c;
}

}  // namespace

RMIVA::RMIVA(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("RMIVA");
    setWindowTitle("Registrazione manuale nel registro iva");

    QWidget* registri = opzioni_.crea(this, [this] { imposta_tipo_intestatario(); });
    Option1 = opzioni_.Option1;
    Option2 = opzioni_.Option2;
    Option3 = opzioni_.Option3;
    Text1 = campo_sezione(ctx_, this);
    Text9 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    Text9->setObjectName("Text9");
    Text9->imposta_prepara(true);
    Text9->svuota();
    text2 = new core::forms::CampoTesto(ctx_, this);
    text2->setObjectName("text2");
    text2->setMaxLength(CIFRE_NUMERO_REGISTRO);
    text2->imposta_solo_cifre('0');
    text2F = new core::forms::CampoTesto(ctx_, this);
    text2F->setObjectName("text2F");
    text2F->setMaxLength(LUNGHEZZA_DOCUMENTO_FORNITORE);
    text3 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    text3->setObjectName("text3");
    text3->imposta_prepara(true);
    text3->svuota();
    text4 = new core::forms::CampoTesto(ctx_, this);
    text4->setObjectName("text4");
    text4->setMaxLength(CIFRE_NUMERO_REGISTRO);
    text4->imposta_solo_cifre('0');
    fornitore_ = campo_intestatario(ctx_, "f", this);
    cliente_ = campo_intestatario(ctx_, "c", this);
    text5 = fornitore_;
    text6 = new core::forms::CampoImporto(ctx_, CIFRE_INTERE, 2, true, this);
    text6->setObjectName("text6");
    text7 = new core::forms::CampoTesto(ctx_, this);
    text7->setObjectName("text7");
    text7->setMaxLength(2);
    text8 = new core::forms::CampoImporto(ctx_, CIFRE_INTERE, 2, true, this);
    text8->setObjectName("text8");
    Check1 = new QCheckBox("Esigibilità differita", this);
    Check1->setObjectName("Check1");
    command1 = core::forms::pulsante(this, "&Registra", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    Label4 = etichetta(this, "Label4", "Protocollo:");
    Label5 = etichetta(this, "Label5", "Fornitore:");

    core::forms::controlla_all_uscita(Text9, [this] {
        if (Text9->intatta() || Text9->testo().toStdString() == ctx_.maschera_data_anno)
            Text9->imposta_testo(QString::fromStdString(core::oggi_se_nell_anno_di_lavoro(ctx_)));
        std::string data = Text9->testo().toStdString();
        return core::controlla_data_esercizio(ctx_, data);
    });
    core::forms::controlla_all_uscita(text3, [this] {
        if (text3->intatta() || text3->testo().toStdString() == ctx_.maschera_data_anno)
            text3->imposta_testo(Text9->testo());
        std::string data = text3->testo().toStdString();
        return core::controlla_data(ctx_, data);
    });
    for (auto* c : {fornitore_, cliente_}) core::forms::controlla_all_uscita(c, [this] { return controlla_intestatario(); });
    core::forms::controlla_all_uscita(text7, [this] { return controlla_codice_iva(ctx_, text7); });
    iva_al_codice_ = new IvaAlCodice(ctx_, text6, text7, text8);

    auto* g = new QGridLayout;
    g->addWidget(etichetta(this, "Label1", "Registro numero:"), 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(etichetta(this, "Label9", "Data registr.:"), 1, 0);
    g->addWidget(Text9, 1, 1);
    g->addWidget(etichetta(this, "Label2", "Numero doc.:"), 2, 0);
    g->addWidget(text2, 2, 1);
    g->addWidget(text2F, 2, 1);
    g->addWidget(etichetta(this, "Label3", "Data doc.:"), 3, 0);
    g->addWidget(text3, 3, 1);
    g->addWidget(Label4, 4, 0);
    g->addWidget(text4, 4, 1);
    g->addWidget(Label5, 5, 0);
    g->addWidget(fornitore_, 5, 1);
    g->addWidget(cliente_, 5, 1);
    g->addWidget(etichetta(this, "Label6", "Imponibile:"), 6, 0);
    g->addWidget(text6, 6, 1);
    g->addWidget(etichetta(this, "Label7", "Codice iva:"), 7, 0);
    g->addWidget(text7, 7, 1);
    g->addWidget(etichetta(this, "Label8", "Importo iva:"), 8, 0);
    g->addWidget(text8, 8, 1);
    g->addWidget(Check1, 9, 1);

    auto* l = new QVBoxLayout(this);
    l->addWidget(registri);
    l->addLayout(g);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));

    QWidget* ordine[] = {Text1, Text9, text2, text2F, text3, text4, fornitore_, cliente_, text6, text7, text8,
                         Check1, command1, Command2};
    for (std::size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    connect(command1, &QPushButton::clicked, this, &RMIVA::registra_movimento);
    core::forms::pulsante_uscita(Command2, this);
    core::forms::gestisci_tasti_modulo(this);

    imposta_tipo_intestatario();
}

void RMIVA::imposta_tipo_intestatario() {
    const Registro r = registro();
    // The party field of the register: its text goes along from one field to the other. The other one is hidden,
    // out of sight and out of the Tab chain, and holds nothing a save could take.
    core::forms::CampoConto* nuovo = r == Registro::Acquisti ? fornitore_ : cliente_;
    core::forms::CampoConto* altro = nuovo == fornitore_ ? cliente_ : fornitore_;
    if (nuovo != text5) nuovo->setText(text5->text());
    altro->clear();
    altro->setObjectName({});
    altro->hide();
    text5 = nuovo;
    text5->setObjectName("text5");
    text5->show();
    if (r == Registro::Acquisti) Label5->setText("Fornitore:");
    else if (r == Registro::Vendite) Label5->setText("Cliente:");
    const bool con_intestatario = r != Registro::Corrispettivi;
    Label5->setEnabled(con_intestatario);
    text5->setEnabled(con_intestatario);
    if (!con_intestatario) text5->clear();
    const bool acquisti = r == Registro::Acquisti;
    Label4->setEnabled(acquisti);
    text4->setEnabled(acquisti);
    if (!acquisti) text4->clear();
    Check1->setEnabled(r == Registro::Vendite);
    if (r != Registro::Vendite) Check1->setChecked(false);
    text2F->setVisible(acquisti);
    text2->setVisible(!acquisti);
}

bool RMIVA::controlla_intestatario() {
    core::forms::pulisci_barra_stato();
    const std::string nome = text5->text().toStdString();
    if (nome.empty()) return true;
    auto voce = accounts::cerca_voce(ctx_, nome);
    if (voce && intestatario_ammesso(registro(), voce->voce.tipo_conto)) return true;
    ctx_.beep();
    return false;
}

RigaManuale RMIVA::riga() const {
    RigaManuale r;
    r.registro = registro();
    r.sezione = Text1->text().toStdString();
    r.data_registrazione = Text9->testo().toStdString();
    r.numero = text2->text().toStdString();
    r.documento_fornitore = text2F->text().toStdString();
    r.data_documento = text3->testo().toStdString();
    r.protocollo = text4->text().toStdString();
    r.intestatario = text5->text().toStdString();
    r.imponibile = text6->valore();
    r.codice_iva = text7->text().toStdString();
    r.imposta = text8->valore();
    r.differita = Check1->isChecked();
    r.cifre = iva_al_codice_->cifre(r.codice_iva);
    return r;
}

QWidget* RMIVA::campo(CampoRegistro c) const {
    switch (c) {
        case CampoRegistro::Text1: return Text1;
        case CampoRegistro::Text9: return Text9;
        case CampoRegistro::text2: return text2;
        case CampoRegistro::text2F: return text2F;
        case CampoRegistro::text3: return text3;
        case CampoRegistro::text4: return text4;
        case CampoRegistro::text5: return text5;
        case CampoRegistro::text7: return text7;
        case CampoRegistro::Nessuno: return nullptr;
    }
    return nullptr;
}

bool RMIVA::registra_movimento() {
    if (!conferma_campo_attivo(this, command1)) return false;
    const RigaManuale da_registrare = riga();
    auto rifiuto = [this](const ErroreRegistro& e) {
        ctx_.beep();
        if (!e.messaggio.empty()) ctx_.messaggio(e.messaggio, core::MSG_ATTENZIONE, e.titolo);
        if (QWidget* w = campo(e.campo)) w->setFocus(Qt::OtherFocusReason);
        return false;
    };
    if (auto e = controlla_riga_manuale(ctx_, da_registrare)) return rifiuto(*e);
    if (!conferma_iva(ctx_, da_registrare.codice_iva, da_registrare.imponibile, da_registrare.imposta)) {
        text8->setFocus(Qt::OtherFocusReason);
        return false;
    }
    RisultatoManuale r = registra_riga_manuale(ctx_, da_registrare);
    if (r.esito != EsitoManuale::Registrata) return r.errore ? rifiuto(*r.errore) : false;
    core::forms::avvisa_registrato(ctx_, r.registrato);
    svuota();
    Text9->setFocus(Qt::OtherFocusReason);
    return true;
}

void RMIVA::svuota() {
    Text9->svuota();
    text2->clear();
    text2F->clear();
    text3->svuota();
    text4->clear();
    text5->clear();
    text6->azzera();
    text7->clear();
    text8->azzera();
    Check1->setChecked(false);
}

}  // namespace vat::forms
