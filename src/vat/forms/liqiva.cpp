#include "vat/forms/liqiva.h"

#include <exception>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/forms/campi.h"
#include "core/forms/chiusura.h"
#include "core/forms/pulsanti.h"

namespace vat::forms {

namespace {

QCheckBox* casella(QWidget* padre, const QString& testo, const char* nome) {
    auto* c = new QCheckBox(testo, padre);
    c->setObjectName(nome);
    return c;
}

QLineEdit* campo(QWidget* padre, const char* nome, const QString& ammessi, int lunghezza) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(nome);
    c->setMaxLength(lunghezza);
    if (!ammessi.isEmpty()) c->setValidator(new QRegularExpressionValidator(QRegularExpression(ammessi), c));
    return c;
}

// Disabled fields are light grey, as the settlement forms have always shown them.
void abilita(QWidget* c, bool on) {
    c->setEnabled(on);
    c->setStyleSheet(on ? QString() : QString("background-color: #E0E0E0;"));
}

}  // namespace

LIQIVA::LIQIVA(core::Contesto& ctx, QWidget* parent) : FormStampa(ctx, parent) {
    setObjectName("LIQIVA");
    setWindowTitle("Liquidazione Iva");
    QWidget* opzioni_periodo = periodo.crea(this, ctx.data_oggi);
    Check1 = casella(this, "Definitiva", "Check1");
    check2 = casella(this, "Ventilazione Iva", "check2");
    Check3 = casella(this, "Antepr. di stampa", "Check3");
    Check4 = casella(this, "Intestaz. azienda", "Check4");
    Check4->setChecked(true);
    Check5 = casella(this, "Interessi versamento trimestrale:", "Check5");
    Check6 = casella(this, "Totali arrotondati ad un Euro", "Check6");
    Check7 = casella(this, "Pro-rata:  %", "Check7");
    Check20 = casella(this, "Stampa anche descrizione codici", "Check20");
    Label2 = etichetta(this, "Label2", "Importo corrispettivi:");
    Label3 = etichetta(this, "Label3",
                       "Codici iva delle registrazioni da non inserire nel calcolo dell'ammontare degli acquisti:");
    Label3->setWordWrap(true);
    text3 = new core::forms::CampoImporto(ctx_, 10, 2, false, this);
    text3->setObjectName("text3");
    static const char* const NOMI[] = {"text4", "text5", "text6", "text7", "text8"};
    for (std::size_t i = 0; i < codici.size(); ++i) codici[i] = campo(this, NOMI[i], {}, 2);
    text40 = campo(this, "text40", "\\d{0,2}", 2);
    text40->setText("0");
    text600 = new core::forms::CampoImporto(ctx_, 2, 2, false, this);
    text600->setObjectName("text600");
    text900 = campo(this, "text900", "100|\\d{0,2}", 3);
    text900->setText("0");
    Text1 = campo(this, "Text1", {}, MAX_NOTA);
    text2 = campo(this, "text2", {}, MAX_NOTA);
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    for (QWidget* c : {static_cast<QWidget*>(text3), static_cast<QWidget*>(text600)})
        core::forms::virgola_dal_tastierino(c);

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
        abilita(text600, on);
        if (!on) text600->imposta_valore(core::Valuta());
    });
    connect(check2, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget* c : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3),
                           static_cast<QWidget*>(text3)})
            c->setVisible(on);
        for (QLineEdit* c : codici) c->setVisible(on);
        if (on) Check7->setChecked(false);
        Check7->setEnabled(!on);
    });
    connect(Check7, &QCheckBox::toggled, this, [this](bool on) {
        abilita(text900, on);
        if (!on) text900->setText("0");
        check2->setEnabled(!on);
    });

    auto* g = new QGridLayout;
    int r = 0;
    for (QCheckBox* c : {Check1, check2, Check3, Check4, Check6, Check20}) g->addWidget(c, r++, 0, 1, 2);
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
    l->addLayout(g);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));

    // The state after loading, through the handlers: monthly, interest off, apportionment fields hidden.
    Check5->setEnabled(false);
    abilita(text600, false);
    abilita(text900, false);
    for (QWidget* c : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3), static_cast<QWidget*>(text3)})
        c->setVisible(false);
    for (QLineEdit* c : codici) c->setVisible(false);

    connect(command1, &QPushButton::clicked, this, &LIQIVA::liquida);
    connect(Command2, &QPushButton::clicked, this, [this] { core::forms::chiudi_form(this); });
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
    for (std::size_t i = 0; i < codici.size(); ++i) o.codici_esclusi[i] = codici[i]->text().toStdString();
    o.righe_salto = text40->text().toInt();
    o.tasso_interessi = text600->valore();
    o.percentuale_pro_rata = text900->text().toInt();
    o.nota1 = Text1->text().toStdString();
    o.nota2 = text2->text().toStdString();
    return o;
}

void LIQIVA::liquida() {
    if (!conferma_campo_attivo(this, command1)) return;
    const OpzioniLiquidazione o = opzioni();
    if (!controlla_liquidazione(ctx_, o)) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RisultatoLiquidazione r;
    try {
        r = liquida_periodo(ctx_, vsp_, o);
    } catch (const std::exception&) {
        // The run dropped its document on the way out; the failure is said, never a part of a settlement.
        QApplication::restoreOverrideCursor();
        ctx_.messaggio(core::MSG_STAMPA_NON_RIUSCITA, core::MSG_ATTENZIONE, TITOLO_ERRORE);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    concludi(o.anteprima, r.esito == EsitoLiquidazione::Stampata);
}

}  // namespace vat::forms
