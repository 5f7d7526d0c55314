/*
 * Two windows gather the choices for a VAT settlement of the whole working year and print it: the
 * first offers the receipts apportionment as an alternative to the pro-rata, the second the
 * pro-rata alone. Each constructor builds the widgets, lays them out and wires OK to `liquida`.
 * That method confirms the field being edited, takes one snapshot of the choices through
 * `opzioni`, runs the settlement under the hourglass and hands `concludi` whether a document was
 * printed.
 */
#include "vat/forms/liqiva1.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/campi.h"
#include "core/forms/chiusura.h"
#include "core/forms/pulsanti.h"
#include "vat/forms/comune.h"

namespace vat::forms {

namespace {

// The year is joined once, when the window is built. The caption must end with a space: "Dati
// riepilogativi Iva " and 2024 give "Dati riepilogativi Iva 2024".
QLabel* titolo_anno(QWidget* padre, const core::Contesto& ctx, const char* testo) {
    return etichetta(padre, "Label1", QString::fromStdString(testo + ctx.anno_lavoro));
}

}  // namespace

LIQIVA1::LIQIVA1(core::Contesto& ctx, QWidget* parent) : FormStampa(ctx, parent) {
    setObjectName("LIQIVA1");
    setWindowTitle("Liquidazione Iva annuale senza iva differita");
    Label1 = titolo_anno(this, ctx, "Dati riepilogativi Iva ");
    // Has to come before `ventilazione.crea`, which reads `pro_rata.Check7` to make the two
    // choices exclude each other; in the other order it would wire a pointer not yet set.
    pro_rata.crea(this);
    ventilazione.crea(this, ctx_, {"Check2", "Ventilazione iva ", "Label3", "Label4",
                                   {"Text4", "Text5", "Text6", "Text7", "Text8"}},
                      pro_rata);
    Check6 = core::forms::casella(this, "Totali arrotondati ad un Euro", "Check6");
    Check20 = core::forms::casella(this, "Stampa anche descrizione codici", "Check20");
    Check3 = core::forms::casella(this, "Intestazione azienda", "Check3");
    Check3->setChecked(true);
    Check1 = core::forms::casella(this, "Anteprima di stampa", "Check1");
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");

    auto* g = new QGridLayout;
    int r = 0;
    g->addWidget(Label1, r++, 0, 1, 2);
    g->addWidget(ventilazione.casella, r++, 0, 1, 2);
    g->addWidget(ventilazione.etichetta_importo, r, 0);
    g->addWidget(ventilazione.importo, r++, 1);
    g->addWidget(ventilazione.etichetta_codici, r++, 0, 1, 2);
    auto* codici = new QHBoxLayout;
    for (QLineEdit* c : ventilazione.codici) codici->addWidget(c);
    g->addLayout(codici, r++, 0, 1, 2);
    g->addWidget(pro_rata.Check7, r, 0);
    g->addWidget(pro_rata.text900, r++, 1);
    for (QCheckBox* c : {Check6, Check20, Check3, Check1}) g->addWidget(c, r++, 0, 1, 2);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    connect(command1, &QPushButton::clicked, this, &LIQIVA1::liquida);
    core::forms::pulsante_uscita(Command2, this);
}

OpzioniLiquidazioneAnnuale LIQIVA1::opzioni() const {
    OpzioniLiquidazioneAnnuale o;
    o.ventilazione = ventilazione.casella->isChecked();
    // The amount and the five codes are copied also while the apportionment is unticked and they
    // are hidden, so they mean something only together with `ventilazione`.
    o.importo_corrispettivi = ventilazione.importo->valore();
    o.codici_esclusi = ventilazione.esclusi();
    o.pro_rata = pro_rata.Check7->isChecked();
    o.percentuale_pro_rata = pro_rata.percentuale();
    o.arrotonda = Check6->isChecked();
    o.descrizioni = Check20->isChecked();
    // Check3 is the company heading here and Check1 the preview; in LIQIVA Check3 is the preview
    // and Check1 the definitive run, so these lines cannot be copied from one window to the other.
    o.intestazione = Check3->isChecked();
    o.anteprima = Check1->isChecked();
    return o;
}

void LIQIVA1::liquida() {
    if (!conferma_campo_attivo(this, command1)) return;
    const OpzioniLiquidazioneAnnuale o = opzioni();
    // Ahead of the hourglass and the run, so a refused amount ends here with nothing settled.
    if (!controlla_importo_ventilazione(ctx_, o.ventilazione, o.importo_corrispettivi)) return;
    core::forms::CursoreAttesa attesa;
    // The settlement is an argument, so it has finished before `concludi` starts; the lambda can
    // hold `o` by reference because it is called before this method returns.
    concludi(attesa, o.anteprima,
             esegui_liquidazione(ctx_, attesa, [&] { return liquida_anno(ctx_, vsp_, o); }));
}

// ---- LIQIVA2

LIQIVA2::LIQIVA2(core::Contesto& ctx, QWidget* parent) : FormStampa(ctx, parent) {
    setObjectName("LIQIVA2");
    setWindowTitle("Liquidazione Iva annuale con iva differita");
    Label1 = titolo_anno(this, ctx, "Dati riepilogativi iva ");
    Check3 = core::forms::casella(this, "Intestazione azienda", "Check3");
    Check3->setChecked(true);
    Check1 = core::forms::casella(this, "Anteprima di stampa", "Check1");
    Check6 = core::forms::casella(this, "Totali arrotondati ad un Euro", "Check6");
    pro_rata.crea(this);
    Check20 = core::forms::casella(this, "Stampa anche descrizione codici", "Check20");
    Check20->setChecked(true);
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");

    auto* g = new QGridLayout;
    int r = 0;
    g->addWidget(Label1, r++, 0, 1, 2);
    for (QCheckBox* c : {Check3, Check1, Check6}) g->addWidget(c, r++, 0, 1, 2);
    g->addWidget(pro_rata.Check7, r, 0);
    g->addWidget(pro_rata.text900, r++, 1);
    g->addWidget(Check20, r++, 0, 1, 2);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    connect(command1, &QPushButton::clicked, this, &LIQIVA2::liquida);
    core::forms::pulsante_uscita(Command2, this);
}

OpzioniLiquidazioneDifferita LIQIVA2::opzioni() const {
    OpzioniLiquidazioneDifferita o;
    o.pro_rata = pro_rata.Check7->isChecked();
    o.percentuale_pro_rata = pro_rata.percentuale();
    o.arrotonda = Check6->isChecked();
    o.descrizioni = Check20->isChecked();
    o.intestazione = Check3->isChecked();
    o.anteprima = Check1->isChecked();
    return o;
}

// With no apportionment in this window there is no amount to check: once the active field is
// confirmed, the run starts.
void LIQIVA2::liquida() {
    if (!conferma_campo_attivo(this, command1)) return;
    const OpzioniLiquidazioneDifferita o = opzioni();
    core::forms::CursoreAttesa attesa;
    concludi(attesa, o.anteprima,
             esegui_liquidazione(ctx_, attesa, [&] { return liquida_anno_differita(ctx_, vsp_, o); }));
}

}  // namespace vat::forms
