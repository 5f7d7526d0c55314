/*
 * Loads a registered asset into the form, lets its data and plan be changed and saves it under the
 * key it was loaded with. Leaving text17 brings the record to carica_bene(), which fills the
 * fields and the grid and keeps the key in chiave_. Planning and saving both start from what the
 * widgets hold at that moment, gathered anew each time. A successful save ends in svuota(), which
 * leaves the form with no asset until another is loaded.
 */
#include "assets/forms/varbene.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "assets/beni.h"
#include "assets/forms/griglia_piano.h"
#include "assets/forms/ricercab.h"
#include "core/forms/chiusura.h"
#include "core/forms/pulsanti.h"

namespace assets::forms {

VARBENE::VARBENE(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("VARBENE");
    setWindowTitle("Variazione bene ammortizzabile");
    text17 = new QLineEdit(this);
    text17->setObjectName("text17");
    text17->setMaxLength(LUNGHEZZA_DESCRIZIONE);
    crea_campi(ctx, this);
    didascalia_griglia = new QLabel(didascalia_piano(false), this);
    TDBGrid1 = new GrigliaPiano(ctx, VarianteGriglia::Calcolata, this);
    // The grid gets a function, not a number, so it reads the rate Text9 holds whenever it asks,
    // with edits made after loading included.
    TDBGrid1->modello()->imposta_aliquota([this] { return Text9->valore(); });
    TDBGrid1->modello()->imposta_stile_contabilizzate(true);
    command1 = core::forms::pulsante(this, "&Pianifica", "command1");
    Command2 = core::forms::pulsante(this, "&Registra", "Command2");
    command3 = core::forms::pulsante(this, "&Annulla", "command3");

    auto* g = new QGridLayout;
    g->addWidget(new QLabel("Bene ammortizzabile", this), 0, 0);
    g->addWidget(text17, 0, 1, 1, 3);
    disponi_campi(g, 1, this, text17);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addWidget(didascalia_griglia);
    l->addWidget(TDBGrid1, 1);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2, command3}));

    core::forms::gestisci_tasti_modulo(this);
    ricerca_beni_su(ctx_, text17);
    carica_bene_su(ctx_, text17, [this](const auto& rec, const auto& chiave) { carica_bene(rec, chiave); });
    connect(command1, &QPushButton::clicked, this, &VARBENE::pianifica);
    connect(Command2, &QPushButton::clicked, this, &VARBENE::registra);
    core::forms::pulsante_uscita(command3, this);
    text17->setFocus();
}

void VARBENE::carica_bene(const RecBeneAmmortizzabile& rec, const std::string& chiave) {
    // Says which record a save will change, so it is set together with the fields and cleared with
    // them in svuota().
    chiave_ = chiave;
    // Kept apart from Text1, where the user may type a new description: the save receives both the
    // old one and the new one.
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
    // The plan shown now comes from the record, so the origin noted for an earlier computed plan
    // no longer applies.
    origine_piano.reset();
    didascalia_griglia->setText(didascalia_piano(rec.piano_manuale == 1));
    // One booked row is enough to switch the button off: with five rows and only the first booked,
    // none_of is false. An empty plan leaves it on. The test has to come before the plan is moved
    // into the grid below.
    Piano piano = piano_da_record(rec);
    // A plan with a booked row is never computed again here.
    command1->setEnabled(std::none_of(piano.righe.begin(), piano.righe.end(),
                                      [](const RigaPiano& r) { return r.rata_contabilizzata; }));
    TDBGrid1->modello()->imposta_piano(std::move(piano));
    // With the field empty its check passes at once, so leaving it again does not load the record
    // over what has been typed since.
    text17->clear();
}

void VARBENE::pianifica() { ripianifica(true); }

bool VARBENE::ripianifica(bool chiedi) {
    // An empty key means no asset is loaded, so there is no plan to compute again.
    if (chiave_.empty()) {
        ctx_.beep();
        return false;
    }
    DatiPianifica d;
    d.importo_da_ammortizzare = text8->valore();
    d.aliquota = Text9->valore();
    d.data_acquisto = text4->testo().toStdString();
    // Checked before the question, so the user is not asked to confirm a plan the figures would
    // refuse.
    if (auto r = controlla_pianifica_variazione(d)) {
        mostra_rifiuto(ctx_, *r);
        vai_al_campo(r->campo);
        return false;
    }
    // Only an explicit yes goes on; any other answer leaves the grid as it is and reports that no
    // plan was computed.
    if (chiedi && ctx_.messaggio(DOMANDA_RICALCOLO, core::MSG_DOMANDA_NO, "") != core::RISPOSTA_SI) return false;
    return pianifica_in(ctx_, d, TDBGrid1);
}

DatiVariazione VARBENE::dati() const {
    DatiVariazione v;
    v.chiave = chiave_;
    v.descrizione_caricata = descrizione_caricata_;
    v.campi = dati_campi();
    // A reference into `v`, so the plan set through it is part of what is returned.
    DatiRegistrazione& d = v.campi;
    d.piano = TDBGrid1->modello()->piano();
    v.importo_da_ammortizzare = text8->valore();
    return v;
}

void VARBENE::registra() {
    // Asked once already: the plan is computed again without the question of "&Pianifica".
    if (!piano_delle_cifre(ctx_, dati().campi, [this] { return ripianifica(false); })) return;
    // dati() is called again rather than reused: the step above may have put a new plan in the
    // grid, and the save must take that one.
    RisultatoRegistrazione r = registra_variazione(ctx_, dati());
    switch (r.esito) {
        case EsitoRegistrazione::Ignorata:
        case EsitoRegistrazione::Fallita:  // reported; the form keeps what was typed
            return;
        case EsitoRegistrazione::Rifiutata:
            mostra_rifiuto(ctx_, r.rifiuto);
            // The refusal names the field at fault, and the form keeps its contents so that it can
            // be corrected.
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
    svuota_campi();
    TDBGrid1->modello()->svuota();
    text17->clear();
    // The focus returns to the search field, ready for the next asset.
    text17->setFocus();
}

}  // namespace assets::forms
