#include "reports/forms/chiusure.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/forms/campi.h"
#include "accounts/piano_conti.h"
#include "core/controlli.h"
#include "core/forms/attesa.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/forms/pulsanti.h"
#include "core/forms/stampe_definitive.h"

namespace reports::forms {

ChiusuraAnno::ChiusuraAnno(core::Contesto& ctx, TipoChiusura tipo, QWidget* parent)
    : QDialog(parent), ctx_(ctx), tipo_(tipo) {
    static const char* const nomi[] = {"CHE", "CHP", "BAP"};
    setObjectName(nomi[static_cast<int>(tipo)]);
    setWindowTitle(voce_chiusura(tipo).titolo);
    setModal(true);

    const QFont fisso("Courier New");
    Text1 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    Text1->setObjectName("Text1");
    Text1->imposta_prepara(true);
    Text1->setFont(fisso);
    text3 = new QLineEdit(this);
    text3->setObjectName("text3");
    text3->setFont(fisso);
    text2 = new core::forms::CampoConto(ctx_, accounts::forms::campo_di_tipo(accounts::TIPO_SOTTOCONTO), this);
    text2->setObjectName("text2");
    text2->setFont(fisso);
    // The opening entry proposes its transit account at load; the closings have theirs in the design.
    text2->setText(QString::fromUtf8(voce_chiusura(tipo).transitorio));
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    // A click leaves the focus where it is: "OK" runs the field's check once itself, "&Annulla" runs none.
    command1->setFocusPolicy(Qt::TabFocus);
    Command2->setFocusPolicy(Qt::TabFocus);

    core::forms::controlla_all_uscita(Text1, [this] { return controlla_data(); });
    core::forms::controlla_all_uscita(text2, [this] { return controlla_contropartita(); });

    auto* campi = new QGridLayout;
    campi->addWidget(new QLabel("Data registrazione:", this), 0, 0);
    campi->addWidget(Text1, 0, 1);
    campi->addWidget(new QLabel("N. doc.:", this), 0, 2);
    campi->addWidget(text3, 0, 3);
    campi->addWidget(new QLabel("Conto transitorio", this), 1, 0, 1, 4);
    campi->addWidget(text2, 2, 0, 1, 4);
    auto* l = new QVBoxLayout(this);
    l->addLayout(campi);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    setTabOrder(Text1, text3);
    setTabOrder(text3, text2);
    setTabOrder(text2, command1);
    setTabOrder(command1, Command2);

    connect(command1, &QPushButton::clicked, this, &ChiusuraAnno::registra_chiusura);
    core::forms::pulsante_annulla(Command2, this);
    connect(this, &QDialog::finished, this, [] { core::forms::pulisci_barra_stato(); });
    Text1->setFocus(Qt::OtherFocusReason);

    if (tipo_ == TipoChiusura::ChiusuraPatrimoniali)
        ctx_.messaggio(MSG_AVVISO_PATRIMONIALI, core::MSG_INFORMAZIONE, TITOLO_AVVISO_PATRIMONIALI);
}

bool ChiusuraAnno::controlla_data() {
    // The closings date an untouched field today; the opening entry wants its date typed.
    if (tipo_ != TipoChiusura::BilancioApertura && Text1->intatta())
        Text1->imposta_testo(QString::fromStdString(core::oggi_se_nell_anno_di_lavoro(ctx_)));
    std::string data = Text1->testo().toStdString();
    return core::controlla_data_esercizio(ctx_, data);
}

bool ChiusuraAnno::controlla_contropartita() {
    core::forms::pulisci_barra_stato();
    // An empty field is left to "OK"; an account the run cannot use is refused with why.
    const std::string testo = text2->text().toStdString();
    return testo.empty() || !rifiuta_transitorio(ctx_, tipo_, testo);
}

void ChiusuraAnno::registra_chiusura() {
    // The field being left runs its check; when it refuses, it keeps the focus and has said why.
    QWidget* attivo = focusWidget();
    if (attivo && attivo != command1 && isAncestorOf(attivo)) {
        command1->setFocus(Qt::OtherFocusReason);
        if (focusWidget() == attivo) return;
    }
    if (tipo_ != TipoChiusura::BilancioApertura && Text1->intatta())
        Text1->imposta_testo(QString::fromStdString(core::oggi_se_nell_anno_di_lavoro(ctx_)));
    DatiChiusura dati{Text1->testo().toStdString(), text3->text().toStdString(), text2->text().toStdString()};

    core::forms::CursoreAttesa attesa;
    core::Registrato registrato;
    const EsitoChiusura esito = reports::registra_chiusura(ctx_, tipo_, dati, nullptr, &registrato);
    attesa.fine();
    switch (esito) {
        case EsitoChiusura::Registrata:
            core::forms::avvisa_registrato(ctx_, registrato);
            accept();
            break;
        case EsitoChiusura::NessunConto: accept(); break;
        case EsitoChiusura::GiaEffettuata: reject(); break;
        case EsitoChiusura::ContoNonValido: text2->setFocus(Qt::OtherFocusReason); break;
        case EsitoChiusura::DataNonValida: Text1->setFocus(Qt::OtherFocusReason); break;
        // Reported: the form keeps what was typed.
        case EsitoChiusura::InUso:
        case EsitoChiusura::Fallita: break;
    }
}

}  // namespace reports::forms
