#include "vat/forms/liqiva.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/forms/campi.h"
#include "core/forms/chiusura.h"
#include "core/forms/pulsanti.h"

namespace vat::forms {

LIQIVA::LIQIVA(core::Contesto& ctx, QWidget* parent) : FormStampa(ctx, parent) {
    setObjectName("LIQIVA");
    setWindowTitle("Liquidazione Iva");
    QWidget* opzioni_periodo = periodo.crea(this, ctx.data_oggi);
    // The run's two choices in a row of their own: eight boxes of one container would be a long set, which
    // loses its letters as the months do.
    auto* esecuzione = new QWidget(this);
    Check1 = core::forms::casella(esecuzione, "&Definitiva", "Check1");
    Check3 = core::forms::casella(esecuzione, "Ant&epr. di stampa", "Check3");
    auto* riga_esecuzione = new QHBoxLayout(esecuzione);
    riga_esecuzione->setContentsMargins(0, 0, 0, 0);
    riga_esecuzione->addWidget(Check1);
    riga_esecuzione->addWidget(Check3);
    riga_esecuzione->addStretch();
    Check4 = core::forms::casella(this, "Intestaz&. azienda", "Check4");
    Check4->setChecked(true);
    Check5 = core::forms::casella(this, "Interessi versamento trimestrale&:", "Check5");
    Check6 = core::forms::casella(this, "Totali arrotondati ad u&n Euro", "Check6");
    Check20 = core::forms::casella(this, "Stampa anc&he descrizione codici", "Check20");
    pro_rata.crea(this);
    Check7 = pro_rata.Check7;
    // More boxes and options than letters in their captions: the boxes take what the period options leave,
    // some of them a sign.
    Check7->setText("Pro&-rata:  %");
    text900 = pro_rata.text900;
    ventilazione.crea(this, ctx_, {"check2", "Ven&tilazione Iva", "Label2", "Label3",
                                   {"text4", "text5", "text6", "text7", "text8"}},
                      pro_rata);
    check2 = ventilazione.casella;
    Label2 = ventilazione.etichetta_importo;
    Label3 = ventilazione.etichetta_codici;
    text3 = ventilazione.importo;
    codici = ventilazione.codici;
    text40 = campo_liquidazione(this, "text40", "\\d{0,2}", 2);
    text40->setText("0");
    text600 = new core::forms::CampoImporto(ctx_, 2, 2, false, this);
    text600->setObjectName("text600");
    core::forms::virgola_dal_tastierino(text600);
    Text1 = campo_liquidazione(this, "Text1", {}, MAX_NOTA);
    text2 = campo_liquidazione(this, "text2", {}, MAX_NOTA);
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");

    // `toggled`, not `clicked`: the rules hold also when a box is set from code.
    connect(periodo.Option1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            Check5->setChecked(false);
            Check5->setEnabled(false);
        }
    });
    connect(periodo.Option2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Check5->setEnabled(true);
    });
    connect(Check5, &QCheckBox::toggled, this, [this](bool on) {
        abilita_grigio(text600, on);
        if (!on) text600->imposta_valore(core::Valuta());
    });

    auto* g = new QGridLayout;
    int r = 0;
    for (QCheckBox* c : {check2, Check4, Check6, Check20}) g->addWidget(c, r++, 0, 1, 2);
    g->addWidget(Check5, r, 0);
    g->addWidget(text600, r++, 1);
    g->addWidget(Check7, r, 0);
    g->addWidget(text900, r++, 1);
    g->addWidget(new QLabel("Salto righe iniziali:", this), r, 0);
    g->addWidget(text40, r++, 1);
    g->addWidget(Label2, r, 0);
    g->addWidget(text3, r++, 1);
    g->addWidget(Label3, r++, 0, 1, 2);
    auto* righe_codici = new QHBoxLayout;
    for (QLineEdit* c : codici) righe_codici->addWidget(c);
    g->addLayout(righe_codici, r++, 0, 1, 2);
    g->addWidget(etichetta(this, "Label1", "Note:"), r++, 0);
    g->addWidget(Text1, r++, 0, 1, 2);
    g->addWidget(text2, r++, 0, 1, 2);
    auto* l = new QVBoxLayout(this);
    l->addWidget(opzioni_periodo);
    l->addWidget(esecuzione);
    l->addLayout(g);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));

    // Monthly at load: interest off.
    Check5->setEnabled(false);
    abilita_grigio(text600, false);

    // The period the settlement goes on with, rather than today's month.
    proponi(periodo.tipo());

    connect(command1, &QPushButton::clicked, this, &LIQIVA::liquida);
    core::forms::pulsante_uscita(Command2, this);
}

OpzioniLiquidazione LIQIVA::opzioni() const {
    OpzioniLiquidazione o;
    o.tipo = periodo.tipo();
    o.numero = periodo.numero();
    o.definitiva = Check1->isChecked();
    o.ventilazione = check2->isChecked();
    o.anteprima = Check3->isChecked();
    o.intestazione = Check4->isChecked();
    o.interessi = Check5->isChecked();
    o.arrotonda = Check6->isChecked();
    o.pro_rata = Check7->isChecked();
    o.descrizioni = Check20->isChecked();
    o.importo_corrispettivi = text3->valore();
    o.codici_esclusi = ventilazione.esclusi();
    o.righe_salto = text40->text().toInt();
    o.tasso_interessi = text600->valore();
    o.percentuale_pro_rata = pro_rata.percentuale();
    o.nota1 = Text1->text().toStdString();
    o.nota2 = text2->text().toStdString();
    return o;
}

void LIQIVA::liquida() {
    if (!conferma_campo_attivo(this, command1)) return;
    const OpzioniLiquidazione o = opzioni();
    if (!controlla_liquidazione(ctx_, o)) return;
    if (!o.definitiva) {
        core::forms::CursoreAttesa attesa;
        const bool pronta = esegui_liquidazione(ctx_, attesa, [&] { return liquida_periodo(ctx_, vsp_, o); });
        concludi(attesa, o.anteprima, pronta);
        return;
    }
    SaldoLiquidazione d(ctx_, o);
    // The balance only for a settlement that went out. What the sequence said is all there is to say, but for the
    // documents of earlier periods it took: the window keeps its choices for the next run, but for a period the
    // settlement cannot go on with.
    std::vector<std::string> presi;
    const core::EsitoDefinitiva esito = definitiva(d, o.anteprima, [&](core::forms::CursoreAttesa& attesa) {
        RisultatoLiquidazione r;
        const bool pronta = esegui_liquidazione(ctx_, attesa, [&] { return r = liquida_periodo(ctx_, vsp_, o); });
        d.da_liquidazione(r);
        presi = r.presi;
        return pronta;
    });
    if (esito == core::EsitoDefinitiva::Valida && !d.ristampa() && !presi.empty())
        ctx_.messaggio(testo_liquidazione_presi(ctx_, o.tipo, o.numero, presi), core::MSG_INFORMAZIONE, "Attenzione");
    if (d.rifiutata_dalla_regola()) proponi(o.tipo);
}

void LIQIVA::proponi(TipoPeriodo tipo) {
    const std::optional<PeriodoLiquidazione> p = liquidazione_da_proporre(ctx_, tipo);
    if (!p) return;
    const bool mensile = p->tipo == TipoPeriodo::Mensile;
    (mensile ? periodo.Option1 : periodo.Option2)->setChecked(true);
    const auto i = static_cast<std::size_t>(p->numero - 1);
    if (mensile && i < periodo.mese.size()) periodo.mese[i]->setChecked(true);
    if (!mensile && i < periodo.trim.size()) periodo.trim[i]->setChecked(true);
}

}  // namespace vat::forms
