/*
 * Settlement windows build their fields here and run their settlement through one guard. `ProRata`
 * and `Ventilazione` create their widgets under the window and link them on `toggled`; a box left
 * as created sends no signal, so each `crea` also sets the starting state by hand. `ProRata::crea`
 * comes first, as `Ventilazione::crea` links to its box. `esegui_liquidazione` turns a run into a
 * plain yes or no.
 */
#include "vat/forms/liquidazione_campi.h"

#include <QApplication>
#include <QRegularExpressionValidator>
#include <exception>

#include "core/forms/attesa.h"
#include "core/forms/campi.h"
#include "core/forms/pulsanti.h"

namespace vat::forms {

QLineEdit* campo_liquidazione(QWidget* padre, const char* nome, const QString& ammessi, int lunghezza) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(nome);
    // The length limit also cuts text set from code, which the validator does not check.
    c->setMaxLength(lunghezza);
    // The validator sees typing, paste and drop alike.
    if (!ammessi.isEmpty()) c->setValidator(new QRegularExpressionValidator(QRegularExpression(ammessi), c));
    return c;
}

void abilita_grigio(QWidget* c, bool on) {
    c->setEnabled(on);
    c->setStyleSheet(on ? QString() : QString("background-color: #E0E0E0;"));
}

void ProRata::crea(QWidget* padre) {
    Check7 = core::forms::casella(padre, "Pro-rata:  %", "Check7");
    // Takes 0 to 100: 99 fits the two-digit part, 100 its own, 101 neither. An empty field fits
    // too, and `percentuale` reads it as 0.
    text900 = campo_liquidazione(padre, "text900", "100|\\d{0,2}", 3);
    text900->setText("0");
    abilita_grigio(text900, false);
    // `toggled`, not `clicked`: the rule holds also when the box is set from code.
    QObject::connect(Check7, &QCheckBox::toggled, padre, [this](bool on) {
        // Works through `this`, so the struct must stay at the same address while the window
        // lives; a member of the window does.
        abilita_grigio(text900, on);
        if (!on) text900->setText("0");
    });
}

int ProRata::percentuale() const { return text900->text().toInt(); }

void Ventilazione::crea(QWidget* padre, core::Contesto& ctx, const Nomi& n, ProRata& pro_rata) {
    casella = core::forms::casella(padre, n.testo, n.casella);
    etichetta_importo = new QLabel("Importo corrispettivi:", padre);
    etichetta_importo->setObjectName(n.etichetta_importo);
    etichetta_codici = new QLabel(
        "Codici iva delle registrazioni da non inserire nel calcolo dell'ammontare degli acquisti:", padre);
    etichetta_codici->setObjectName(n.etichetta_codici);
    etichetta_codici->setWordWrap(true);
    importo = new core::forms::CampoImporto(ctx, 10, 2, false, padre);
    importo->setObjectName("text3");
    core::forms::virgola_dal_tastierino(importo);
    for (std::size_t i = 0; i < codici.size(); ++i) codici[i] = campo_liquidazione(padre, n.codici[i], {}, 2);
    auto mostra = [this](bool on) {
        for (QWidget* c : {static_cast<QWidget*>(etichetta_importo), static_cast<QWidget*>(etichetta_codici),
                           static_cast<QWidget*>(importo)})
            c->setVisible(on);
        for (QLineEdit* c : codici) c->setVisible(on);
    };
    mostra(false);
    QCheckBox* pr = pro_rata.Check7;
    QCheckBox* v = casella;
    // Ticking shows the fields and unticks the pro-rata, whose own handlers then zero and grey its
    // percentage and leave this box enabled; last, the pro-rata is disabled. Unticking hides the
    // fields without clearing them, so `esclusi` still returns the codes typed.
    QObject::connect(casella, &QCheckBox::toggled, padre, [mostra, pr](bool on) {
        mostra(on);
        if (on) pr->setChecked(false);
        pr->setEnabled(!on);
    });
    QObject::connect(pr, &QCheckBox::toggled, padre, [v](bool on) { v->setEnabled(!on); });
}

std::array<std::string, 5> Ventilazione::esclusi() const {
    std::array<std::string, 5> e;
    for (std::size_t i = 0; i < codici.size(); ++i) e[i] = codici[i]->text().toStdString();
    return e;
}

bool esegui_liquidazione(core::Contesto& ctx, core::forms::CursoreAttesa& attesa,
                         const std::function<RisultatoLiquidazione()>& esegui) {
    try {
        // An outcome other than a printed document gives false, with no message from here.
        return esegui().esito == EsitoLiquidazione::Stampata;
    } catch (const std::exception&) {
        // The hourglass is lifted for the message and put back after it, since the caller's
        // conclusion still has to end it.
        attesa.fine();
        ctx.messaggio(core::MSG_STAMPA_NON_RIUSCITA, core::MSG_ATTENZIONE, TITOLO_ERRORE);
        attesa.riprendi();
        return false;
    }
}

}  // namespace vat::forms
