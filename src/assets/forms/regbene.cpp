/*
 * Registers a new asset together with its calculated depreciation plan. The shared fields come
 * from CampiBene; pianifica() turns them into a plan in the grid, and registra_bene() saves fields
 * and plan together as gathered by dati(). Edits in the grid are rebalanced by its model, which
 * reads the rate from this form and reports the new total back to it.
 */
#include "assets/forms/regbene.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "assets/calcolo.h"
#include "assets/forms/griglia_piano.h"
#include "core/forms/chiusura.h"
#include "core/forms/pulsanti.h"
#include "core/valuta.h"

namespace assets::forms {

REGBENE::REGBENE(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("REGBENE");
    setWindowTitle("Registrazione bene ammortizzabile");
    // Creates the inherited fields, so it must run before the lines below that use text8, Check1
    // and Text1.
    crea_campi(ctx, this);
    text8->setReadOnly(true);
    text8->setFocusPolicy(Qt::NoFocus);
    Check1->setChecked(true);
    Check20 = new QCheckBox("Già ammortizzato al 100%", this);
    Check20->setObjectName("Check20");
    TDBGrid1 = new GrigliaPiano(ctx, VarianteGriglia::Calcolata, this);
    // The rate is read at each rebalance, so a later change in Text9 counts without setting the
    // function again.
    TDBGrid1->modello()->imposta_aliquota([this] { return Text9->valore(); });
    command1 = core::forms::pulsante(this, "&Pianifica", "command1");
    Command2 = core::forms::pulsante(this, "&Registra", "Command2");
    command3 = core::forms::pulsante(this, "&Annulla", "command3");

    auto* g = new QGridLayout;
    disponi_campi(g, 0, this);
    g->addWidget(Check20, 6, 3);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addWidget(new QLabel("Piano ammortamento", this));
    l->addWidget(TDBGrid1, 1);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2, command3}));

    core::forms::gestisci_tasti_modulo(this);
    core::forms::controlla_all_uscita(Text1, [this] { return controlla_descrizione(); });
    connect(TDBGrid1->modello(), &ModelloPiano::pianoRicalcolato, this, [this](core::Valuta totale, int) {
        // This is only a warning: the edit is already in the plan and stays there.
        if (auto r = avviso_totale_quote(totale, text8->valore())) mostra_rifiuto(ctx_, *r);
    });
    connect(command1, &QPushButton::clicked, this, &REGBENE::pianifica);
    connect(Command2, &QPushButton::clicked, this, &REGBENE::registra_bene);
    core::forms::pulsante_uscita(command3, this);
}

bool REGBENE::controlla_descrizione() {
    // A blank description passes without a lookup. Trimming serves only the blank test; the search
    // uses the text as typed.
    if (Text1->text().trimmed().isEmpty() || !bene_presente(ctx_, Text1->text().toStdString())) return true;
    mostra_rifiuto(ctx_, Rifiuto{MSG_BENE_PRESENTE, core::MSG_ATTENZIONE, "", CampoBene::Nessuno});
    return false;
}

bool REGBENE::pianifica() {
    DatiPianifica d;
    d.costo = text6->valore();
    // A negative amount counts as zero here: -50 becomes 0, while 200 stays 200.
    d.importo_gia_ammortizzato = text7->valore() < core::Valuta() ? core::Valuta() : text7->valore();
    d.importo_da_ammortizzare = importo_da_ammortizzare(text6->valore(), text7->valore());
    d.aliquota = Text9->valore();
    d.data_acquisto = text4->testo().toStdString();
    // A refusal shows its message, moves to the field at fault and leaves the grid's present plan
    // alone.
    if (auto r = controlla_pianifica_registrazione(d)) {
        mostra_rifiuto(ctx_, *r);
        vai_al_campo(r->campo);
        return false;
    }
    return pianifica_in(ctx_, d, TDBGrid1);
}

DatiRegistrazione REGBENE::dati() const {
    DatiRegistrazione d = dati_campi();
    d.gia_ammortizzato = Check20->isChecked();
    d.piano = TDBGrid1->modello()->piano();
    return d;
}

void REGBENE::registra_bene() {
    // The callback lets the check compute the plan again before the save. dati() is called afresh
    // on the next line so that the save gets the recomputed plan, not the one read here.
    if (!piano_delle_cifre(ctx_, dati(), [this] { return pianifica(); })) return;
    RisultatoRegistrazione r = assets::registra_bene(ctx_, dati());
    switch (r.esito) {
        case EsitoRegistrazione::Ignorata:
            return;
        case EsitoRegistrazione::Rifiutata:
            mostra_rifiuto(ctx_, r.rifiuto);
            vai_al_campo(r.rifiuto.campo);
            // A duplicate description puts the focus on Text1 explicitly, since such a refusal may
            // name no field, as the one built in controlla_descrizione does.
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
    svuota_campi();
    TDBGrid1->modello()->svuota();
    Text1->setFocus();
}

}  // namespace assets::forms
