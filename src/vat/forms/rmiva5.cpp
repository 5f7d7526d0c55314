#include "vat/forms/rmiva5.h"

#include <QEvent>
#include <QGridLayout>
#include <QPushButton>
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
#include "vat/forms/liste_sospese.h"
#include "vat/forms/registri.h"

namespace vat::forms {

namespace {

// `prepara_campo_data` of the registration date: entered with an empty or partial date it shows today; a complete
// one stays, also a refused one coming back for correction.
class OggiAllIngresso : public QObject {
public:
    OggiAllIngresso(core::Contesto& ctx, core::forms::CampoData* campo) : QObject(campo), ctx_(ctx), campo_(campo) {
        campo->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == campo_ && e->type() == QEvent::FocusIn && !campo_->completa())
            campo_->imposta_testo(QString::fromStdString(ctx_.data_oggi));
        return false;
    }

private:
    core::Contesto& ctx_;
    core::forms::CampoData* campo_;
};

}  // namespace

RMIVA5::RMIVA5(core::Contesto& ctx, QWidget* parent) : RMIVA5(ctx, sospese_vendite(), parent) {}

RMIVA5::RMIVA5(core::Contesto& ctx, const LatoSospesa& lato, QWidget* parent)
    : QWidget(parent), Text2a(nullptr), ctx_(ctx), lato_(lato) {
    const bool acquisti = lato_.fornitori;
    setObjectName(acquisti ? "RMIVA5F" : "RMIVA5");
    setWindowTitle(acquisti ? "Registrazione manuale solo dell'Iva a detraibilità differita"
                            : "Registrazione manuale solo dell'Iva ad esigibilità differita");

    Text1 = campo_sezione(ctx_, this);
    if (acquisti) {
        Text2a = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
        Text2a->setObjectName("Text2a");
        new OggiAllIngresso(ctx_, Text2a);
        core::forms::controlla_all_uscita(Text2a, [this] {
            std::string data = Text2a->testo().toStdString();
            return core::controlla_data_esercizio(ctx_, data);
        });
    }
    text2 = new core::forms::CampoTesto(ctx_, this);
    text2->setObjectName("text2");
    // A supplier's number is free text; a customer's, digits.
    if (acquisti) {
        text2->setMaxLength(LUNGHEZZA_NUMERO_VOCE_FORNITORE);
    } else {
        text2->setMaxLength(CIFRE_NUMERO_VOCE);
        text2->imposta_solo_cifre('0');
    }
    text3 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    text3->setObjectName("text3");
    text5 = new core::forms::CampoConto(ctx_, accounts::forms::campo_di_tipo(lato_.tipo_parte), this);
    // The supplier field has F5 alone.
    if (acquisti) text5->imposta_conti_frequenti(core::forms::ContiFrequenti::nessuno);
    text5->setObjectName("text5");
    text5->setMaxLength(accounts::LUNGHEZZA_DESCRIZIONE);
    text6 = new core::forms::CampoImporto(ctx_, CIFRE_INTERE_VOCE, 2, true, this);
    text6->setObjectName("text6");
    text7 = new core::forms::CampoTesto(ctx_, this);
    text7->setObjectName("text7");
    text7->setMaxLength(2);
    text8 = new core::forms::CampoImporto(ctx_, CIFRE_INTERE_VOCE, 2, true, this);
    text8->setObjectName("text8");
    command1 = core::forms::pulsante(this, "&Registra", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");

    core::forms::controlla_all_uscita(text3, [this] {
        std::string data = text3->testo().toStdString();
        return core::controlla_data(ctx_, data);
    });
    core::forms::controlla_all_uscita(text5, [this] { return controlla_intestatario(); });
    core::forms::controlla_all_uscita(text7, [this] { return controlla_codice_iva(ctx_, text7); });
    new IvaAlCodice(ctx_, text6, text7, text8);

    auto* g = new QGridLayout;
    struct Riga {
        const char* etichetta;
        const char* testo;
        QWidget* campo;
    };
    std::vector<Riga> righe{{"Label1", "Registro numero:", Text1},
                            {"Label2", "Numero fattura:", text2},
                            {"Label3", "Data fattura:", text3},
                            {acquisti ? "Label5" : "Label4", acquisti ? "Fornitore:" : "Cliente:", text5},
                            {acquisti ? "Label6" : "Label5", "Imponibile:", text6},
                            {acquisti ? "Label7" : "Label6", "Codice iva:", text7},
                            {acquisti ? "Label8" : "Label7", "Importo iva:", text8}};
    if (acquisti) righe.insert(righe.begin() + 1, {"Label4", "Data reg.:", Text2a});
    int i = 0;
    for (const Riga& r : righe) {
        g->addWidget(etichetta(this, r.etichetta, r.testo), i, 0);
        g->addWidget(r.campo, i++, 1);
    }
    for (std::size_t k = 1; k < righe.size(); ++k) setTabOrder(righe[k - 1].campo, righe[k].campo);
    setTabOrder(righe.back().campo, command1);
    setTabOrder(command1, Command2);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));

    connect(command1, &QPushButton::clicked, this, &RMIVA5::registra_movimento);
    core::forms::pulsante_uscita(Command2, this);
    core::forms::gestisci_tasti_modulo(this);
}

bool RMIVA5::controlla_intestatario() {
    // Suppliers and agents both pass as a purchase item's party.
    std::string tipo = lato_.tipo_parte;
    if (lato_.fornitori) {
        auto voce = accounts::cerca_voce(ctx_, text5->text().toStdString());
        if (voce && voce->voce.tipo_conto == "ag") tipo = "ag";
    }
    return conto_del_tipo(ctx_, text5->text(), tipo.c_str());
}

QWidget* RMIVA5::campo(CampoVoce c) const {
    switch (c) {
        case CampoVoce::Text1: return Text1;
        case CampoVoce::Text2a: return Text2a;
        case CampoVoce::text2: return text2;
        case CampoVoce::text3: return text3;
        case CampoVoce::text5: return text5;
        case CampoVoce::text6: return text6;
        case CampoVoce::text7: return text7;
        case CampoVoce::text8: return text8;
        case CampoVoce::Nessuno: return nullptr;
    }
    return nullptr;
}

bool RMIVA5::registra_movimento() {
    if (!conferma_campo_attivo(this, command1)) return false;
    VoceManuale v;
    v.sezione = Text1->text().toStdString();
    if (Text2a) v.data_registrazione = Text2a->testo().toStdString();
    v.numero = text2->text().toStdString();
    v.data_documento = text3->testo().toStdString();
    v.cliente = text5->text().toStdString();
    v.imponibile = text6->valore();
    v.codice_iva = text7->text().toStdString();
    v.imposta = text8->valore();
    auto rifiuto = [this](const ErroreVoce& e) {
        mostra_rifiuto(ctx_, e.messaggio, TITOLO_ERRORE, e.mostrato);
        if (QWidget* w = campo(e.campo)) w->setFocus(Qt::OtherFocusReason);
        return false;
    };
    if (auto e = controlla_voce_manuale(ctx_, v, lato_)) return rifiuto(*e);
    if (!conferma_iva(ctx_, v.codice_iva, v.imponibile, v.imposta)) {
        text8->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (ctx_.messaggio(lato_.domanda_voce, core::MSG_DOMANDA_NO, "") != core::RISPOSTA_SI) return false;
    RisultatoVoce r = registra_voce_manuale(ctx_, v, lato_);
    if (r.esito != EsitoVoce::Registrata) return r.errore ? rifiuto(*r.errore) : false;
    core::forms::avvisa_registrato(ctx_, r.registrato);
    text2->clear();
    text3->azzera();
    text5->clear();
    text6->azzera();
    text7->clear();
    text8->azzera();
    text2->setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace vat::forms
