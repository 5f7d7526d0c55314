#include "assets/forms/regbene.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "assets/calcolo.h"
#include "assets/forms/campi_bene.h"
#include "assets/forms/griglia_piano.h"
#include "core/forms/pulsanti.h"
#include "core/valuta.h"

namespace assets::forms {

namespace {

template <class W>
W* nomina(W* w, const char* nome) {
    w->setObjectName(nome);
    return w;
}

core::forms::CampoTesto* testo(core::Contesto& ctx, QWidget* p, const char* nome, int massimo) {
    auto* t = nomina(new core::forms::CampoTesto(ctx, p), nome);
    t->setMaxLength(massimo);
    return t;
}

}  // namespace

REGBENE::REGBENE(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("REGBENE");
    setWindowTitle("Registrazione bene ammortizzabile");
    Text1 = testo(ctx, this, "Text1", LUNGHEZZA_DESCRIZIONE);
    text2 = testo(ctx, this, "text2", LUNGHEZZA_CATEGORIA);
    text3 = testo(ctx, this, "text3", LUNGHEZZA_CLASSE);
    text4 = nomina(new core::forms::CampoData(ctx, core::forms::ControlloData::generale, this), "text4");
    text4->imposta_prepara(true);
    text5 = testo(ctx, this, "text5", LUNGHEZZA_DOCUMENTO);
    text6 = nomina(new core::forms::CampoImporto(ctx, 10, 2, false, this), "text6");
    text7 = nomina(new core::forms::CampoImporto(ctx, 10, 2, true, this), "text7");
    text8 = nomina(new core::forms::CampoImporto(ctx, 11, 2, true, this), "text8");
    text8->setReadOnly(true);
    text8->setFocusPolicy(Qt::NoFocus);
    text8->setStyleSheet("background-color: lightgray");
    Text9 = nomina(new core::forms::CampoImporto(ctx, 3, 2, false, this), "Text9");
    text10 = testo(ctx, this, "text10", LUNGHEZZA_NOTE);
    Check1 = nomina(new QCheckBox("Riduzione 50% primo anno", this), "Check1");
    Check1->setChecked(true);
    Check20 = nomina(new QCheckBox("Già ammortizzato al 100%", this), "Check20");
    TDBGrid1 = new GrigliaPiano(ctx, VarianteGriglia::Calcolata, this);
    TDBGrid1->modello()->imposta_aliquota([this] { return Text9->valore(); });
    command1 = core::forms::pulsante(this, "&Pianifica", "command1");
    Command2 = core::forms::pulsante(this, "&Registra", "Command2");
    command3 = core::forms::pulsante(this, "&Annulla", "command3");

    auto* g = new QGridLayout;
    auto riga = [&](int r, int c, const char* etichetta, QWidget* w, int span = 1) {
        g->addWidget(new QLabel(QString::fromUtf8(etichetta), this), r, c);
        g->addWidget(w, r, c + 1, 1, span);
    };
    riga(0, 0, "Descrizione", Text1, 3);
    riga(1, 0, "Categoria", text2);
    riga(1, 2, "Classe", text3);
    riga(2, 0, "Data", text4);
    riga(2, 2, "Documento", text5);
    riga(3, 0, "Importo", text6);
    riga(3, 2, "Importo già ammort.", text7);
    riga(4, 0, "Importo da ammort.", text8);
    riga(4, 2, "%", Text9);
    riga(5, 0, "Note", text10, 3);
    g->addWidget(Check1, 6, 1);
    g->addWidget(Check20, 6, 3);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addWidget(new QLabel("Piano ammortamento", this));
    l->addWidget(TDBGrid1, 1);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2, command3}));
    setTabOrder(Text1, text2);
    setTabOrder(text2, text3);
    setTabOrder(text3, text4);
    setTabOrder(text4, text5);
    setTabOrder(text5, text6);
    setTabOrder(text6, text7);
    setTabOrder(text7, Text9);
    setTabOrder(Text9, text10);

    core::forms::gestisci_tasti_modulo(this);
    core::forms::controlla_all_uscita(Text1, [this] { return controlla_descrizione(); });
    data_oggi_all_uscita(ctx_, text4);
    for (auto* importo : {text6, text7})
        connect(importo, &QLineEdit::editingFinished, this,
                [this] { aggiorna_importo_da_ammortizzare(text6, text7, text8); });
    core::forms::controlla_all_uscita(Text9, [this] { return controlla_aliquota_campo(ctx_, Text9); });
    connect(TDBGrid1->modello(), &ModelloPiano::pianoRicalcolato, this, [this](core::Valuta totale, int) {
        if (auto r = avviso_totale_quote(totale, text8->valore())) mostra_rifiuto(ctx_, *r);
    });
    connect(command1, &QPushButton::clicked, this, &REGBENE::pianifica);
    connect(Command2, &QPushButton::clicked, this, &REGBENE::registra_bene);
    connect(command3, &QPushButton::clicked, this, &QWidget::close);
}

bool REGBENE::controlla_descrizione() {
    if (Text1->text().trimmed().isEmpty() || !bene_presente(ctx_, Text1->text().toStdString())) return true;
    mostra_rifiuto(ctx_, Rifiuto{MSG_BENE_PRESENTE, core::MSG_ATTENZIONE, "", CampoBene::Nessuno});
    return false;
}

void REGBENE::vai_al_campo(CampoBene campo) {
    if (campo == CampoBene::Data) text4->setFocus();
    if (campo == CampoBene::Aliquota) Text9->setFocus();
}

void REGBENE::pianifica() {
    DatiPianifica d;
    d.costo = text6->valore();
    d.importo_gia_ammortizzato = text7->valore() < core::Valuta() ? core::Valuta() : text7->valore();
    d.importo_da_ammortizzare = importo_da_ammortizzare(text6->valore(), text7->valore());
    d.aliquota = Text9->valore();
    d.data_acquisto = text4->testo().toStdString();
    if (auto r = controlla_pianifica_registrazione(d)) {
        mostra_rifiuto(ctx_, *r);
        vai_al_campo(r->campo);
        return;
    }
    auto piano = calcola_piano(d.importo_da_ammortizzare, d.aliquota, anno_acquisto(d.data_acquisto),
                               Check1->isChecked());
    if (!piano) {
        ctx_.beep();
        return;
    }
    TDBGrid1->modello()->imposta_piano(std::move(*piano));
}

DatiRegistrazione REGBENE::dati() const {
    DatiRegistrazione d;
    d.descrizione = Text1->text().toStdString();
    d.categoria = text2->text().toStdString();
    d.classe = text3->text().toStdString();
    d.data_acquisto = text4->testo().toStdString();
    d.riferimento_documento = text5->text().toStdString();
    d.costo = text6->valore();
    d.importo_gia_ammortizzato = text7->valore();
    d.aliquota = Text9->valore();
    d.note = text10->text().toStdString();
    d.riduzione_primo_anno = Check1->isChecked();
    d.gia_ammortizzato = Check20->isChecked();
    d.piano = TDBGrid1->modello()->piano();
    return d;
}

void REGBENE::registra_bene() {
    RisultatoRegistrazione r = assets::registra_bene(ctx_, dati());
    switch (r.esito) {
        case EsitoRegistrazione::Ignorata:
            return;
        case EsitoRegistrazione::Rifiutata:
            mostra_rifiuto(ctx_, r.rifiuto);
            vai_al_campo(r.rifiuto.campo);
            if (r.rifiuto.messaggio == MSG_BENE_PRESENTE) Text1->setFocus();
            return;
        case EsitoRegistrazione::Fallita:
            return;  // reported; the form keeps what was typed
        case EsitoRegistrazione::Registrata:
            svuota();
            return;
    }
}

void REGBENE::svuota() {
    for (QLineEdit* t : {static_cast<QLineEdit*>(Text1), static_cast<QLineEdit*>(text2),
                         static_cast<QLineEdit*>(text3), static_cast<QLineEdit*>(text5),
                         static_cast<QLineEdit*>(text10)})
        t->clear();
    text4->svuota();
    for (auto* a : {text6, text7, text8, Text9}) a->azzera();
    TDBGrid1->modello()->svuota();
    Text1->setFocus();
}

}  // namespace assets::forms
