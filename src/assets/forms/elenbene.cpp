/*
 * Builds the form that selects depreciable assets by category and class and sends the list either
 * to the print control or to a spreadsheet. ok() reads the boxes at the moment of the click: with
 * the spreadsheet box ticked it hands over to carica_foglio(), otherwise the list goes through
 * vsp_, with or without a preview. Both paths build the same FiltroElenco and have the whole list
 * from seleziona_elenco before they write any of it; without a list they stop there.
 */
#include "assets/forms/elenbene.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include "assets/elenco.h"
#include "assets/registrazione.h"
#include "core/forms/attesa.h"
#include "core/forms/chiusura.h"
#include "core/forms/anteprima.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/forms/misure.h"
#include "core/forms/pulsanti.h"
#include "core/forms/renderer.h"

namespace assets::forms {

// An empty program name counts as not started. Arguments go over as a list, so one that contains
// spaces stays a single argument. A true result says that the process started, not how it ended.
bool AvviatoreProcesso::avvia(const std::string& programma, const std::vector<std::string>& argomenti) {
    if (programma.empty()) return false;
    QStringList argv;
    for (const auto& a : argomenti) argv << QString::fromStdString(a);
    return QProcess::startDetached(QString::fromStdString(programma), argv);
}

// vsp_ takes the raw pointer held by stampante_, so stampante_ has to be built first. The order of
// the declarations in the header decides this, not the order written here.
ELENBENE::ELENBENE(core::Contesto& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), stampante_(std::make_unique<core::forms::StampanteQt>(this)),
      vsp_(ctx, stampante_.get()) {
    setObjectName("ELENBENE");
    setWindowTitle("Stampa elenco beni ammortizzabili");
    auto testo = [&](const char* nome) {
        auto* t = new core::forms::CampoTesto(ctx, this);
        t->setObjectName(nome);
        t->setMaxLength(LUNGHEZZA_DESCRIZIONE);
        return t;
    };
    auto casella = [&](const char* titolo, const char* nome) {
        auto* c = new QCheckBox(titolo, this);
        c->setObjectName(nome);
        return c;
    };
    Label2 = new QLabel("Categoria", this);
    Label2->setObjectName("Label2");
    text2 = testo("text2");
    Label3 = new QLabel("Classe", this);
    Label3->setObjectName("Label3");
    text3 = testo("text3");
    check2 = casella("Anche beni dimessi", "check2");
    Check4 = casella("Stampa note", "Check4");
    Check1 = casella("Anteprima di stampa", "Check1");
    Check3 = casella("Carica dati nel foglio elettronico", "Check3");
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");

    auto* g = new QGridLayout;
    g->addWidget(Label2, 0, 0);
    g->addWidget(text2, 0, 1);
    g->addWidget(Label3, 1, 0);
    g->addWidget(text3, 1, 1);
    g->addWidget(check2, 2, 0, 1, 2);
    g->addWidget(Check4, 3, 0, 1, 2);
    g->addWidget(Check1, 4, 0, 1, 2);
    g->addWidget(Check3, 5, 0, 1, 2);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));

    core::forms::gestisci_tasti_modulo(this);
    // Preview and spreadsheet exclude each other.
    auto esclude = [](QCheckBox* a, QCheckBox* b) {
        connect(a, &QCheckBox::toggled, b, [b](bool spuntata) {
            if (spuntata) b->setChecked(false);
            b->setEnabled(!spuntata);
        });
    };
    // The link is made both ways: ticking Check1 unticks and disables Check3, and unticking Check1
    // enables Check3 again.
    esclude(Check1, Check3);
    esclude(Check3, Check1);
    connect(command1, &QPushButton::clicked, this, &ELENBENE::ok);
    core::forms::pulsante_uscita(Command2, this);
    text2->setFocus();
}

ELENBENE::~ELENBENE() = default;

void ELENBENE::ok() {
    if (Check3->isChecked()) {
        carica_foglio();
        return;
    }
    const FiltroElenco filtro{text2->text().toStdString(), text3->text().toStdString(), check2->isChecked()};
    const bool anteprima = Check1->isChecked();
    core::forms::CursoreAttesa attesa;
    const auto voci = seleziona_elenco(ctx_, filtro);
    if (voci) stampa_elenco(ctx_, vsp_, *voci, Check4->isChecked(), anteprima);
    // The wait ends before the preview opens, and also when there is no list to print.
    attesa.fine();
    if (!voci) return;  // reported: nothing printed
    if (anteprima) core::forms::mostra_anteprima(ctx_, vsp_, this);
    // vsp_ lives as long as the form, so the preview flag is cleared here rather than left on for
    // a later run.
    vsp_.anteprima(false);
}

void ELENBENE::carica_foglio() {
    // Without a spreadsheet window the method stops before the list is read.
    core::FinestraFoglio* finestra = core::finestra_foglio(ctx_);
    if (!finestra) return;
    const FiltroElenco filtro{text2->text().toStdString(), text3->text().toStdString(), check2->isChecked()};
    core::forms::CursoreAttesa attesa;
    try {
        // Read before the sheet is started: a list that could not be read leaves no sheet behind.
        if (const auto voci = seleziona_elenco(ctx_, filtro)) {
            // A changed sheet the user kept is left as it is.
            if (core::Foglio* foglio = core::inizia_esportazione(ctx_, *finestra)) {
                carica_foglio_beni(*foglio, *voci, Check4->isChecked());
                // avviatore_ points to processo_ unless imposta_avviatore has replaced it. The
                // form does not own a replacement, which must still exist when this runs.
                core::concludi_esportazione(ctx_, *finestra, *avviatore_);
            }
        }
    } catch (const std::exception&) {
    }
}

}  // namespace assets::forms
