#include "postings/forms/mcco.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/forms/campi.h"
#include "accounts/voci.h"
#include "core/controlli.h"
#include "core/forms/pulsanti.h"
#include "core/messaggi.h"
#include "core/print/avvisi_stampa.h"
#include "core/store/records/piano_conti.h"
#include "core/store/store.h"
#include "postings/comuni.h"

namespace postings::forms {

namespace {

// Report position of the number proposal.
constexpr int POS_PROPOSTA = 274;
constexpr int LUNGHEZZA_DESCRIZIONE = 25;

}  // namespace

mcco::mcco(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("mcco");
    setWindowTitle("Registrazione corrispettivo");
    Text1 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    Text1->setObjectName("Text1");
    text7 = new core::forms::CampoTesto(ctx_, this);
    text7->setObjectName("text7");
    text7->setMaxLength(1);
    text7->imposta_solo_cifre('1');
    text7->imposta_seleziona_contenuto();
    text2 = new core::forms::CampoTesto(ctx_, this);
    text2->setObjectName("text2");
    text2->setMaxLength(CIFRE_NUMERO_CORRISPETTIVO);
    text2->imposta_solo_cifre('0');
    text2->imposta_all_ingresso([this] { proponi_numero(); });
    text3 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    text3->setObjectName("text3");
    text3->imposta_prepara(true);
    text3->svuota();
    text4 = new core::forms::CampoTesto(ctx_, this);
    text4->setObjectName("text4");
    text4->setMaxLength(LUNGHEZZA_DESCRIZIONE);
    text4->imposta_seleziona_contenuto();
    text4->imposta_completamento_descrizione();
    text5 = new core::forms::CampoConto(ctx_, accounts::forms::campo_di_tipo("s"), this);
    text5->setObjectName("text5");
    text5->setMaxLength(accounts::LUNGHEZZA_DESCRIZIONE);
    text6 = campo_totale(ctx_, this);
    Check1 = new QCheckBox("Scorporo Iva ", this);
    Check1->setObjectName("Check1");
    Check1->setChecked(true);
    righe = new RigheIva(ctx_, this, text6,
                         {.righe = RIGHE_CORRISPETTIVO,
                          .sempre_al_codice = true,
                          .solo_sottoconti = true,
                          .sblocca_dopo_calcolo = true,
                          .scorporo = [this] { return Check1->isChecked(); }});

    core::forms::controlla_all_uscita(Text1, [this] { return controlla_data_registrazione(); });
    core::forms::controlla_all_uscita(text7, [this] {
        if (text7->text().isEmpty()) text7->setText("1");
        return true;
    });
    core::forms::controlla_all_uscita(text2, [this] { return controlla_numero(); });
    core::forms::controlla_all_uscita(text3, [this] {
        if (text3->intatta()) text3->imposta_testo(Text1->testo());
        std::string data = text3->testo().toStdString();
        return core::controlla_data_esercizio(ctx_, data);
    });
    core::forms::controlla_all_uscita(text5, [this] { return controlla_cassa(); });

    command1 = core::forms::pulsante(this, "&Registra", "command1");
    command4 = core::forms::pulsante(this, "&Annulla", "command4");
    connect(command1, &QPushButton::clicked, this, &mcco::registra_movimento);
    connect(command4, &QPushButton::clicked, this, &QWidget::close);

    auto* testata = new QGridLayout;
    testata->addWidget(etichetta(this, "Data reg.:", "Label1"), 0, 0);
    testata->addWidget(Text1, 0, 1);
    testata->addWidget(etichetta(this, "Registro:", "Label11"), 0, 2);
    testata->addWidget(text7, 0, 3);
    testata->addWidget(etichetta(this, "N. doc.:", "Label2"), 0, 4);
    testata->addWidget(text2, 0, 5);
    testata->addWidget(etichetta(this, "Data doc.:", "Label3"), 0, 6);
    testata->addWidget(text3, 0, 7);
    testata->addWidget(etichetta(this, "Descrizione :", "Label4"), 1, 0);
    testata->addWidget(text4, 1, 1, 1, 3);
    testata->addWidget(etichetta(this, "Sottoconto:", "Label5"), 2, 0);
    testata->addWidget(text5, 2, 1, 1, 3);
    testata->addWidget(etichetta(this, "Importo: ", "Label6"), 2, 4);
    testata->addWidget(text6, 2, 5);

    for (auto [a, b] : {std::pair<QWidget*, QWidget*>{Text1, text7}, {text7, text2}, {text2, text3}, {text3, text4},
                        {text4, text5}})
        setTabOrder(a, b);
    QWidget* ultimo = righe->ordina_tabulazione(text5);
    setTabOrder(ultimo, command1);
    setTabOrder(command1, command4);
    setTabOrder(command4, Check1);

    auto* l = new QVBoxLayout(this);
    l->addLayout(testata);
    l->addLayout(righe->griglia);
    l->addWidget(Check1);
    l->addLayout(core::forms::riga_pulsanti({command1, command4}));

    text4->setText("Corrispettivo");
    text7->setText("1");
    Text1->azzera();
    core::forms::gestisci_tasti_modulo(this);
    Text1->setFocus(Qt::OtherFocusReason);
}

bool mcco::controlla_data_registrazione() {
    if (Text1->testo() == QString::fromStdString(ctx_.maschera_data_anno) || Text1->intatta())
        Text1->imposta_testo(QString::fromStdString(ctx_.data_oggi));
    std::string data = Text1->testo().toStdString();
    std::string copia = data;
    if (!core::controlla_data_esercizio(ctx_, copia)) return false;
    core::controlla_stampa_giornale(ctx_, ctx_.hnd_pr, data);
    proponi_ultimi_conti();
    return true;
}

// The accounts and code of the last receipts, every time the date is accepted; a chart entry gone since leaves
// its field as it is.
void mcco::proponi_ultimi_conti() {
    core::RecUltimeRighe u;
    if (leggi_ultime_righe(ctx_, ULTIME_CORRISPETTIVI, PARTE_ULTIME_CORRISPETTIVI, u) != core::STATO_OK) return;
    core::RecPianoConti voce;
    if (!u.ultimo_conto_cassa.empty() && ctx_.hnd_pc.leggi_uguale(u.ultimo_conto_cassa, voce) == core::STATO_OK)
        text5->setText(QString::fromStdString(voce.descrizione));
    if (!u.ultima_contropartita.empty() && ctx_.hnd_pc.leggi_uguale(u.ultima_contropartita, voce) == core::STATO_OK)
        righe->controp[0]->setText(QString::fromStdString(voce.descrizione));
    righe->codiva[0]->setText(QString::fromStdString(u.ultimo_codice_iva));
}

void mcco::proponi_numero() {
    const std::string sezione = text7->text().toStdString();
    if (sezione.empty()) return;
    if (sezione_valida(sezione)) serie_registro_ = contatore_corrispettivi(sezione);
    if (serie_registro_.empty()) return;
    auto ultimo =
        ultimo_corrispettivo(ctx_, serie_registro_.substr(std::string(PREFISSO_CONTATORE_CORRISPETTIVI).size()),
                             POS_PROPOSTA);
    if (!ultimo) return;
    ultimo_protocollo_letto_ = *ultimo;
    contatore_appoggio_ = *ultimo + 1;
    text2->setText(QString::number(contatore_appoggio_));
    text2->selectAll();
}

bool mcco::controlla_numero() {
    text3->imposta_testo(Text1->testo());
    if (corrispettivo_registrato(ctx_, text7->text().toStdString(), text2->text().toStdString())) {
        ctx_.beep();
        ctx_.messaggio(MSG_CORRISPETTIVO_REGISTRATO, core::MSG_ATTENZIONE, "Errore");
        return false;
    }
    return true;
}

bool mcco::controlla_cassa() {
    core::forms::pulisci_barra_stato();
    const std::string nome = text5->text().toStdString();
    if (nome.empty()) return true;
    auto voce = accounts::cerca_voce(ctx_, nome);
    if (voce && voce->voce.tipo_conto == "s") return true;
    ctx_.beep();
    return false;
}

QWidget* mcco::campo(CampoCorrispettivo c, int riga) const {
    switch (c) {
        case CampoCorrispettivo::Text1: return Text1;
        case CampoCorrispettivo::text2: return text2;
        case CampoCorrispettivo::text3: return text3;
        case CampoCorrispettivo::text5: return text5;
        case CampoCorrispettivo::text6: return text6;
        default: return righe->cella(c, riga);
    }
}

bool mcco::registra_movimento() {
    Corrispettivo c;
    c.data_registrazione = Text1->testo().toStdString();
    c.numero = text2->text().toStdString();
    c.data_documento = text3->svuotata() ? std::string{} : text3->testo().toStdString();
    c.descrizione = text4->text().toStdString();
    c.cassa = text5->text().toStdString();
    c.totale = text6->valore();
    c.sezione = text7->text().toStdString();
    righe->leggi(c.righe);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RisultatoCorrispettivo r = registra_corrispettivo(ctx_, c);
    QApplication::restoreOverrideCursor();
    // The document date the save completed and the number it moved to stay on screen.
    if (text3->svuotata() || text3->intatta()) text3->imposta_testo(QString::fromStdString(c.data_documento));
    text2->setText(QString::fromStdString(c.numero));
    if (r.esito != EsitoCorrispettivo::Registrato) {
        if (r.errore) {
            if (r.errore->beep) ctx_.beep();
            if (!r.errore->messaggio.empty()) ctx_.messaggio(r.errore->messaggio, r.errore->stile, r.errore->titolo);
            if (QWidget* w = campo(r.errore->campo, r.errore->riga)) w->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
    text2->clear();
    text3->svuota();
    text5->clear();
    righe->svuota();
    Text1->setFocus(Qt::OtherFocusReason);
    return true;
}

}  // namespace postings::forms
