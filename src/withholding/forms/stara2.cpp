/*
 * Gathers the choice of one payee or all, the note lines and the print options, and hands them to
 * certificati_ritenute, which gives back the lines to print through a callback. The callback
 * prints them with `vsp_`, the print control that lives as long as the form, and in preview mode
 * shows them before it returns. A failed print is passed back as false.
 */
#include "withholding/forms/stara2.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/forms/campi.h"
#include "accounts/piano_conti.h"
#include "core/forms/anteprima.h"
#include "core/forms/attesa.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/forms/pulsanti.h"
#include "core/forms/renderer.h"
#include "withholding/registrazione.h"

namespace withholding::forms {

// `vsp_` is given the raw pointer held by `stampante_`, so `stampante_` has to stay declared
// before it in the class: members are built in declaration order and destroyed in reverse.
STARA2::STARA2(core::Contesto& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), stampante_(std::make_unique<core::forms::StampanteQt>(this)),
      vsp_(ctx, stampante_.get()) {
    setObjectName("STARA2");
    setWindowTitle("Stampa certificazione ritenuta d'acconto");
    Option1 = new QRadioButton("Singolo fornitore", this);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton("Tutti i fornitori", this);
    Option2->setObjectName("Option2");
    Label4 = new QLabel("Fornitore", this);
    Label4->setObjectName("Label4");
    text50 = new core::forms::CampoConto(ctx_, accounts::forms::campo_di_tipo(accounts::TIPO_FORNITORE), this);
    text50->setObjectName("text50");
    text50->setMaxLength(LUNGHEZZA_FORNITORE);
    for (int i = 0; i < RIGHE_NOTE; ++i) {
        auto* t = new QLineEdit(this);
        // Object names count from 1 while the array counts from 0: text2[0] is named "text2_1".
        t->setObjectName(QString("text2_%1").arg(i + 1));
        t->setMaxLength(LUNGHEZZA_NOTA);
        text2[static_cast<std::size_t>(i)] = t;
    }
    Check1 = new QCheckBox("Anteprima di stampa", this);
    Check1->setObjectName("Check1");
    Check2 = new QCheckBox("Intestazione", this);
    Check2->setObjectName("Check2");
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");

    auto* g = new QGridLayout;
    g->addWidget(Option1, 0, 0);
    g->addWidget(Label4, 0, 1);
    g->addWidget(text50, 0, 2);
    g->addWidget(Option2, 1, 0);
    g->addWidget(new QLabel("Note", this), 2, 0);
    // The five note lines fill grid rows 2 to 6, which is why the check boxes sit in row 7.
    // Another value of RIGHE_NOTE would need that row and the tab order list below adapted.
    for (int i = 0; i < RIGHE_NOTE; ++i) g->addWidget(text2[static_cast<std::size_t>(i)], 2 + i, 1, 1, 2);
    g->addWidget(Check1, 7, 0);
    g->addWidget(Check2, 7, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    QWidget* prima = text50;
    for (QWidget* dopo : std::initializer_list<QWidget*>{text2[0], text2[1], text2[2], text2[3], text2[4], Option1,
                                                          Option2, Check1, Check2, command1, Command2}) {
        setTabOrder(prima, dopo);
        prima = dopo;
    }

    core::forms::controlla_all_uscita(text50, [this] {
        // An unknown payee only beeps; the handler returns true, so the focus is free to leave.
        if (fornitore_da_segnalare(ctx_, text50->text().toStdString())) ctx_.beep();
        return true;
    });
    // The two radio buttons share a parent and exclude each other, so choosing Option2 also
    // toggles Option1, and this one connection serves both choices.
    connect(Option1, &QRadioButton::toggled, this, [this](bool singolo) {
        Label4->setEnabled(singolo);
        text50->setEnabled(singolo);
    });
    connect(command1, &QPushButton::clicked, this, &STARA2::ok);
    core::forms::pulsante_uscita(Command2, this);
    // Checked after the connection is made, so that the handler runs for the initial choice too.
    Option1->setChecked(true);
    text50->setFocus();
}

STARA2::~STARA2() = default;

void STARA2::ok() {
    const bool singolo = Option1->isChecked();
    const std::string nome = text50->text().toStdString();
    // This has to stop here: below, an empty name is what asks for all payees, so a single choice
    // without a name would otherwise print every certificate.
    if (singolo && nome.empty()) return;
    OpzioniCertificato o;
    o.intestazione = Check2->isChecked();
    for (int i = 0; i < RIGHE_NOTE; ++i) o.note[static_cast<std::size_t>(i)] = text2[static_cast<std::size_t>(i)]->text().toStdString();
    const bool anteprima = Check1->isChecked();
    core::forms::CursoreAttesa attesa;
    certificati_ritenute(ctx_, singolo ? nome : std::string{}, o, [&](const std::vector<std::string>& righe) {
        if (!stampa_certificato(ctx_, vsp_, righe, anteprima)) return false;
        if (anteprima) {
            // The wait cursor is lifted while the user looks at the preview and set again for the
            // work that follows it.
            attesa.fine();
            core::forms::mostra_anteprima(ctx_, vsp_, this);
            attesa.riprendi();
        }
        return true;
    });
    attesa.fine();
    // The print control outlives this run, so preview mode is switched off instead of staying set
    // until the next one.
    vsp_.anteprima(false);
}

}  // namespace withholding::forms
