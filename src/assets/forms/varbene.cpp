#include "assets/forms/varbene.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "assets/beni.h"
#include "assets/forms/campi_bene.h"
#include "assets/forms/griglia_piano.h"
#include "assets/forms/ricercab.h"
#include "core/forms/pulsanti.h"

namespace assets::forms {

namespace {

constexpr const char* DIDASCALIA = "Piano ammortamento";
constexpr const char* DIDASCALIA_MANUALE = "Piano ammortamento (registrato manualmente)";

core::forms::CampoTesto* testo(core::Contesto& ctx, QWidget* p, const char* nome, int massimo) {
    auto* t = new core::forms::CampoTesto(ctx, p);
    t->setObjectName(nome);
    t->setMaxLength(massimo);
    return t;
}

core::forms::CampoImporto* importo(core::Contesto& ctx, QWidget* p, const char* nome, int cifre, bool negativi) {
    auto* t = new core::forms::CampoImporto(ctx, cifre, 2, negativi, p);
    t->setObjectName(nome);
    return t;
}

}  // namespace

VARBENE::VARBENE(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("VARBENE");
    setWindowTitle("Variazione bene ammortizzabile");
    text17 = new QLineEdit(this);
    text17->setObjectName("text17");
    text17->setMaxLength(LUNGHEZZA_DESCRIZIONE);
    Text1 = testo(ctx, this, "Text1", LUNGHEZZA_DESCRIZIONE);
    text2 = testo(ctx, this, "text2", LUNGHEZZA_CATEGORIA);
    text3 = testo(ctx, this, "text3", LUNGHEZZA_CLASSE);
    text4 = new core::forms::CampoData(ctx, core::forms::ControlloData::generale, this);
    text4->setObjectName("text4");
    text4->imposta_prepara(true);
    text5 = testo(ctx, this, "text5", LUNGHEZZA_DOCUMENTO);
    text6 = importo(ctx, this, "text6", 11, false);
    text7 = importo(ctx, this, "text7", 11, true);
    text8 = importo(ctx, this, "text8", 11, true);
    text8->setStyleSheet("background-color: lightgray");
    Text9 = importo(ctx, this, "Text9", 3, false);
    text10 = testo(ctx, this, "text10", LUNGHEZZA_NOTE);
    Check1 = new QCheckBox("Riduzione 50% primo anno", this);
    Check1->setObjectName("Check1");
    didascalia_griglia = new QLabel(DIDASCALIA, this);
    TDBGrid1 = new GrigliaPiano(ctx, VarianteGriglia::Calcolata, this);
    TDBGrid1->modello()->imposta_aliquota([this] { return Text9->valore(); });
    TDBGrid1->modello()->imposta_stile_contabilizzate(true);
    command1 = core::forms::pulsante(this, "&Pianifica", "command1");
    Command2 = core::forms::pulsante(this, "&Registra", "Command2");
    command3 = core::forms::pulsante(this, "&Annulla", "command3");

    auto* g = new QGridLayout;
    auto riga = [&](int r, int c, const char* etichetta, QWidget* w, int span = 1) {
        g->addWidget(new QLabel(QString::fromUtf8(etichetta), this), r, c);
        g->addWidget(w, r, c + 1, 1, span);
    };
    riga(0, 0, "Bene ammortizzabile", text17, 3);
    riga(1, 0, "Descrizione", Text1, 3);
    riga(2, 0, "Categoria", text2);
    riga(2, 2, "Classe", text3);
    riga(3, 0, "Data", text4);
    riga(3, 2, "Documento", text5);
    riga(4, 0, "Importo", text6);
    riga(4, 2, "Importo già ammort.", text7);
    riga(5, 0, "Importo da ammort.", text8);
    riga(5, 2, "%", Text9);
    riga(6, 0, "Note", text10, 3);
    g->addWidget(Check1, 7, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addWidget(didascalia_griglia);
    l->addWidget(TDBGrid1, 1);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2, command3}));
    QWidget* ordine[] = {text17, Text1, text2, text3, text4, text5, text6, text7, text8, Text9, text10};
    for (std::size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    core::forms::gestisci_tasti_modulo(this);
    ricerca_beni_su(ctx_, text17);
    core::forms::controlla_all_uscita(text17, [this] { return carica_bene(); });
    data_oggi_all_uscita(ctx_, text4);
    for (auto* a : {text6, text7})
        connect(a, &QLineEdit::editingFinished, this, [this] { aggiorna_importo_da_ammortizzare(text6, text7, text8); });
    core::forms::controlla_all_uscita(Text9, [this] { return controlla_aliquota_campo(ctx_, Text9); });
    connect(command1, &QPushButton::clicked, this, &VARBENE::pianifica);
    connect(Command2, &QPushButton::clicked, this, &VARBENE::registra);
    connect(command3, &QPushButton::clicked, this, &QWidget::close);
    text17->setFocus();
}

bool VARBENE::carica_bene() {
    core::forms::pulisci_barra_stato();
    if (text17->text().isEmpty()) return true;
    RecBeneAmmortizzabile rec;
    std::string chiave;
    switch (carica_bene_attivo(ctx_, text17->text().toStdString(), rec, chiave)) {
        case EsitoCaricamento::NonTrovato:
            return false;
        case EsitoCaricamento::Dismesso:
            return true;
        case EsitoCaricamento::Caricato:
            break;
    }
    chiave_ = chiave;
    descrizione_caricata_ = rec.descrizione;
    Text1->setText(QString::fromStdString(rec.descrizione));
    text2->setText(QString::fromStdString(rec.categoria));
    text3->setText(QString::fromStdString(rec.classe));
    text4->imposta_testo(QString::fromStdString(rec.data_acquisto));
    text5->setText(QString::fromStdString(rec.riferimento_documento));
    text6->imposta_valore(core::Valuta::da_double(rec.costo));
    text7->imposta_valore(core::Valuta::da_double(rec.importo_gia_ammortizzato));
    text8->imposta_valore(core::Valuta::da_double(rec.importo_da_ammortizzare));
    Text9->imposta_valore(core::Valuta::da_double(rec.aliquota));
    text10->setText(QString::fromStdString(rec.note));
    Check1->setChecked(rec.riduzione_primo_anno == 1);
    didascalia_griglia->setText(rec.piano_manuale == 1 ? DIDASCALIA_MANUALE : DIDASCALIA);
    Piano piano = piano_da_record(rec);
    // A plan with a booked row is never computed again here.
    command1->setEnabled(std::none_of(piano.righe.begin(), piano.righe.end(),
                                      [](const RigaPiano& r) { return r.rata_contabilizzata; }));
    TDBGrid1->modello()->imposta_piano(std::move(piano));
    text17->clear();
    return true;
}

void VARBENE::vai_al_campo(CampoBene campo) {
    if (campo == CampoBene::Data) text4->setFocus();
    if (campo == CampoBene::Aliquota) Text9->setFocus();
    if (campo == CampoBene::Descrizione) Text1->setFocus();
}

void VARBENE::pianifica() {
    if (chiave_.empty()) {
        ctx_.beep();
        return;
    }
    DatiPianifica d;
    d.importo_da_ammortizzare = text8->valore();
    d.aliquota = Text9->valore();
    d.data_acquisto = text4->testo().toStdString();
    if (auto r = controlla_pianifica_variazione(d)) {
        mostra_rifiuto(ctx_, *r);
        vai_al_campo(r->campo);
        return;
    }
    if (ctx_.messaggio(DOMANDA_RICALCOLO, core::MSG_DOMANDA_NO, "") != core::RISPOSTA_SI) return;
    auto piano = calcola_piano(d.importo_da_ammortizzare, d.aliquota, anno_acquisto(d.data_acquisto),
                               Check1->isChecked());
    if (!piano) {
        ctx_.beep();
        return;
    }
    TDBGrid1->modello()->imposta_piano(std::move(*piano));
}

DatiVariazione VARBENE::dati() const {
    DatiVariazione v;
    v.chiave = chiave_;
    v.descrizione_caricata = descrizione_caricata_;
    DatiRegistrazione& d = v.campi;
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
    d.piano = TDBGrid1->modello()->piano();
    v.importo_da_ammortizzare = text8->valore();
    return v;
}

void VARBENE::registra() {
    RisultatoRegistrazione r = registra_variazione(ctx_, dati());
    switch (r.esito) {
        case EsitoRegistrazione::Ignorata:
        case EsitoRegistrazione::Fallita:  // reported; the form keeps what was typed
            return;
        case EsitoRegistrazione::Rifiutata:
            mostra_rifiuto(ctx_, r.rifiuto);
            vai_al_campo(r.rifiuto.campo);
            return;
        case EsitoRegistrazione::Registrata:
            svuota();
            return;
    }
}

void VARBENE::svuota() {
    // The asset saved is forgotten: what is typed next is never written over it.
    chiave_.clear();
    descrizione_caricata_.clear();
    for (QLineEdit* t : {static_cast<QLineEdit*>(Text1), static_cast<QLineEdit*>(text2),
                         static_cast<QLineEdit*>(text3), static_cast<QLineEdit*>(text5),
                         static_cast<QLineEdit*>(text10)})
        t->clear();
    text4->svuota();
    for (auto* a : {text6, text7, text8, Text9}) a->azzera();
    TDBGrid1->modello()->svuota();
    text17->clear();
    text17->setFocus();
}

}  // namespace assets::forms
