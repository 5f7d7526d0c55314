/*
 * Builds a year's depreciation summary in a list and prints that same list. ok() checks the year,
 * computes the rows and keeps them in righe_ together with the options they were built for, in
 * costruito_. stampa() compares those options with the form's present choices, goes through ok()
 * again when they differ, and prints from righe_, never from the list widget. An empty costruito_
 * means there is nothing to print.
 */
#include "assets/forms/riepbene.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "assets/ammortamento.h"
#include "assets/forms/ammbene.h"
#include "core/forms/chiusura.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/forms/misure.h"
#include "core/forms/pulsanti.h"
#include "core/forms/renderer.h"

namespace assets::forms {

// vsp_ is built on the printer held by stampante_, so stampante_ has to stay declared before it in
// the class: members are built in declaration order and destroyed in reverse.
RIEPBENE::RIEPBENE(core::Contesto& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), stampante_(std::make_unique<core::forms::StampanteQt>(this)),
      vsp_(ctx, stampante_.get()) {
    setObjectName("RIEPBENE");
    setWindowTitle("Riepilogo ammortamenti");
    Text1 = new core::forms::CampoTesto(ctx, this);
    Text1->setObjectName("Text1");
    Text1->imposta_solo_cifre();
    Text1->setMaxLength(4);
    Text1->setText(QString::fromStdString(ctx.anno_lavoro));
    Option1 = new QRadioButton("Generale", this);
    Option1->setObjectName("Option1");
    Option1->setChecked(true);
    Option2 = new QRadioButton("Per categoria", this);
    Option2->setObjectName("Option2");
    Option3 = new QRadioButton("Per classe", this);
    Option3->setObjectName("Option3");
    Check1 = new QCheckBox("Solo beni effettivamente ammortizzati", this);
    Check1->setObjectName("Check1");
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    QFont fisso("Courier New");
    // Where Courier New is missing, the hint makes Qt look for another fixed-width font.
    fisso.setStyleHint(QFont::Monospace);
    List1->setFont(fisso);
    core::forms::adatta_elenco(List1, riga_piu_larga());
    command3 = core::forms::pulsante(this, "OK", "command3");
    Command2 = core::forms::pulsante(this, "&Stampa", "Command2");
    command1 = core::forms::pulsante(this, "&Annulla", "command1");

    auto* g = new QGridLayout;
    g->addWidget(new QLabel("Anno", this), 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(Option1, 1, 0);
    g->addWidget(Option2, 1, 1);
    g->addWidget(Option3, 1, 2);
    g->addWidget(Check1, 2, 0, 1, 3);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addWidget(List1, 1);
    l->addLayout(core::forms::riga_pulsanti({command3, Command2, command1}));

    core::forms::gestisci_tasti_modulo(this);
    connect(command3, &QPushButton::clicked, this, &RIEPBENE::ok);
    connect(Command2, &QPushButton::clicked, this, &RIEPBENE::stampa);
    core::forms::pulsante_uscita(command1, this);
}

RIEPBENE::~RIEPBENE() = default;

// Reads the form without the context and without moving the focus, so stampa() can call it just to
// compare. Any state other than Option2 or Option3 checked counts as the general summary.
std::optional<OpzioniRiepilogo> RIEPBENE::opzioni() const {
    OpzioniRiepilogo o;
    if (controlla_anno_rata(Text1->text().toStdString(), o.anno) != EsitoAnno::Valido) return std::nullopt;
    o.raggruppamento = Option2->isChecked()   ? RaggruppamentoRiepilogo::Categoria
                       : Option3->isChecked() ? RaggruppamentoRiepilogo::Classe
                                              : RaggruppamentoRiepilogo::Generale;
    o.solo_contabilizzate = Check1->isChecked();
    return o;
}

void RIEPBENE::ok() {
    List1->clear();
    righe_.clear();
    // The old result is dropped before the year is checked, so after any early return the list is
    // empty and stampa() finds nothing to print.
    costruito_.reset();
    int anno = 0;
    switch (leggi_anno_rata(ctx_, Text1->text().toStdString(), anno)) {
        case EsitoAnno::Vuoto:
            return;
        case EsitoAnno::Fuori:
            Text1->setFocus();
            return;
        case EsitoAnno::Valido:
            break;
    }
    const std::optional<OpzioniRiepilogo> o = opzioni();
    // `o` is read unchecked because the year has just been accepted: leggi_anno_rata and
    // controlla_anno_rata must agree on which years are valid.
    auto righe = calcola_riepilogo(ctx_, *o);
    if (!righe) return;  // reported: nothing to show or print
    costruito_ = o;
    righe_ = std::move(*righe);
    for (const auto& r : righe_) List1->addItem(QString::fromStdString(r));
}

void RIEPBENE::stampa() {
    // The print shows what the form asks for now: a list built for other choices is built again first.
    if (!costruito_ || opzioni() != costruito_) ok();
    // Still empty when ok() refused the year or the computation failed. For example, a list built
    // for 2023 with the year since cleared: opzioni() gives nothing, which differs from 2023, ok()
    // empties the list and the print stops here.
    if (!costruito_) return;
    stampa_riepilogo(ctx_, vsp_, costruito_->anno, righe_);
}

}  // namespace assets::forms
