/*
 * Collects the choices for printing asset cards and hands them to stampa_schede as one request.
 * The three radio buttons pick the round and switch the matching fields on or off. The check boxes
 * form a chain driven by their toggled signals: Check3 governs Check4, and Check4 governs text10
 * and Check5. ok() reads the widgets, prints under a wait cursor and opens the preview when it was
 * asked for and the cards came out.
 */
#include "assets/forms/stabene.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "assets/forms/ricercab.h"
#include "assets/registrazione.h"
#include "assets/schede.h"
#include "core/forms/attesa.h"
#include "core/forms/chiusura.h"
#include "core/forms/anteprima.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/forms/pulsanti.h"
#include "core/forms/renderer.h"

namespace assets::forms {

namespace {

// Changes the Base colour on a copy of the widget's own palette, so its other colours stay as they
// are.
void sfondo(QWidget* w, const QColor& colore) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colore);
    w->setPalette(p);
}

}  // namespace

STABENE::STABENE(core::Contesto& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), stampante_(std::make_unique<core::forms::StampanteQt>(this)),
      vsp_(ctx, stampante_.get()) {
    setObjectName("STABENE");
    setWindowTitle("Stampa schede beni ammortizzabili");
    auto testo = [&](const char* nome, int lunghezza) {
        auto* t = new core::forms::CampoTesto(ctx, this);
        t->setObjectName(nome);
        t->setMaxLength(lunghezza);
        return t;
    };
    auto casella = [&](const QString& titolo, const char* nome) {
        auto* c = new QCheckBox(titolo, this);
        c->setObjectName(nome);
        return c;
    };
    Option1 = new QRadioButton("Singolo bene", this);
    Option1->setObjectName("Option1");
    text17 = new QLineEdit(this);
    text17->setObjectName("text17");
    text17->setMaxLength(LUNGHEZZA_DESCRIZIONE);
    // No caption: it stands beside the two filter fields it selects.
    Option2 = new QRadioButton(this);
    Option2->setAccessibleName("Categoria e classe");
    Option2->setObjectName("Option2");
    Label2 = new QLabel("Categoria:", this);
    Label2->setObjectName("Label2");
    text2 = testo("text2", LUNGHEZZA_DESCRIZIONE);
    Label3 = new QLabel("Classe:", this);
    Label3->setObjectName("Label3");
    text3 = testo("text3", LUNGHEZZA_DESCRIZIONE);
    Option3 = new QRadioButton("Tutti i beni", this);
    Option3->setObjectName("Option3");
    Check40 = casella("Stampa riga di note di ogni anno", "Check40");
    Check3 = casella("Intestazione azienda completa", "Check3");
    Check4 = casella("Numerazione fogli dal n.:", "Check4");
    // At most five digits, so the largest number, 99999, fits the int that ok() reads.
    text10 = testo("text10", 5);
    text10->imposta_solo_cifre();
    Check5 = casella("Stampa: 2000/numero", "Check5");
    Check1 = casella("Anteprima di stampa", "Check1");
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");

    auto* g = new QGridLayout;
    g->addWidget(Option1, 0, 0);
    g->addWidget(text17, 0, 1, 1, 2);
    g->addWidget(Option2, 1, 0, 2, 1);
    g->addWidget(Label2, 1, 1);
    g->addWidget(text2, 1, 2);
    g->addWidget(Label3, 2, 1);
    g->addWidget(text3, 2, 2);
    g->addWidget(Option3, 3, 0);
    g->addWidget(Check40, 4, 0, 1, 3);
    g->addWidget(Check3, 5, 0, 1, 3);
    g->addWidget(Check4, 6, 0, 1, 2);
    g->addWidget(text10, 6, 2);
    g->addWidget(Check5, 7, 0, 1, 3);
    g->addWidget(Check1, 8, 0, 1, 3);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));

    core::forms::gestisci_tasti_modulo(this);
    // No follow-up is passed: a chosen description just stays in the field, and the check below
    // looks at it when the field is left.
    ricerca_beni_su(ctx_, text17);
    controlla_bene_su(ctx_, text17);
    // The rules run whenever a box changes, from the user or from code.
    for (QRadioButton* o : {Option1, Option2, Option3})
        connect(o, &QRadioButton::toggled, this, [this](bool scelta) {
            // Changing the choice makes two buttons emit toggled, the one going off and the one
            // coming on. Only the second runs the rules, once the new choice is in place.
            if (scelta) opzione_scelta();
        });
    connect(Check3, &QCheckBox::toggled, this, &STABENE::abilita_numerazione);
    connect(Check4, &QCheckBox::toggled, this, &STABENE::numerazione_cambiata);
    connect(command1, &QPushButton::clicked, this, &STABENE::ok);
    core::forms::pulsante_uscita(Command2, this);

    // The starting state is set after the connections, so the rules run on it as they do on a
    // user's click.
    Check3->setChecked(true);
    // Called by hand because Check4 starts unticked: no toggled signal comes to grey text10 and
    // switch Check5 off.
    numerazione_cambiata();
    Option1->setChecked(true);
    // Replaces the year in the caption given above with the working year: for 2024 it reads
    // "Stampa: 2024/numero".
    Check5->setText(QString::fromStdString("Stampa: " + ctx.anno_lavoro + "/numero"));
    text10->setText("1");
    text17->setFocus();
}

STABENE::~STABENE() = default;

void STABENE::opzione_scelta() {
    const bool singolo = Option1->isChecked();
    const bool categoria = Option2->isChecked();
    text17->setEnabled(singolo);
    for (QWidget* w : std::initializer_list<QWidget*>{text2, text3, Label2, Label3}) w->setEnabled(categoria);
    if (Option3->isChecked()) {
        Check4->setEnabled(true);
        Check5->setEnabled(true);
    } else {
        // Unticking a ticked Check4 emits toggled, so numerazione_cambiata() has already run when
        // the next line is reached.
        Check4->setChecked(false);
        Check4->setEnabled(false);
        Check5->setEnabled(false);
    }
    // Runs last, so Check3 has the final word on whether Check4 can be used.
    abilita_numerazione();
}

void STABENE::abilita_numerazione() {
    if (Check3->isChecked()) {
        Check4->setEnabled(true);
    } else {
        // Unticked before it is disabled, since a disabled box keeps its tick and ok() would still
        // read it as a request for numbering. The signal also carries the change on to text10 and
        // Check5.
        Check4->setChecked(false);
        Check4->setEnabled(false);
    }
}

void STABENE::numerazione_cambiata() {
    const bool attiva = Check4->isChecked();
    text10->setEnabled(attiva);
    // The normal colour comes from the application's palette, not from text10, whose own Base may
    // already be the grey set here.
    sfondo(text10, attiva ? QApplication::palette().color(QPalette::Base) : QColor(224, 224, 224));
    Check5->setEnabled(attiva);
    if (!attiva) Check5->setChecked(false);
}

void STABENE::ok() {
    RichiestaSchede r;
    // Singolo is what remains when neither Option2 nor Option3 is checked.
    r.giro = Option2->isChecked()   ? GiroSchede::CategoriaClasse
             : Option3->isChecked() ? GiroSchede::Tutti
                                    : GiroSchede::Singolo;
    // The texts are sent whatever the round is, even from disabled fields; r.giro tells which of
    // them was chosen.
    r.descrizione = text17->text().toStdString();
    r.categoria = text2->text().toStdString();
    r.classe = text3->text().toStdString();
    r.opzioni.intestazione_completa = Check3->isChecked();
    r.opzioni.note_rate = Check40->isChecked();
    r.numerazione = Check4->isChecked();
    r.con_anno = Check5->isChecked();
    // toInt() gives 0 for an empty field.
    r.primo_foglio = text10->text().toInt();
    r.anteprima = Check1->isChecked();
    core::forms::CursoreAttesa attesa;
    const EsitoSchede e = stampa_schede(ctx_, vsp_, r);
    // Ended before the preview opens, so the wait cursor covers the printing alone.
    attesa.fine();
    if (e == EsitoSchede::Stampate && r.anteprima) core::forms::mostra_anteprima(ctx_, vsp_, this);
    // vsp_ lives as long as the form and serves the next OK too, so preview mode is switched off
    // after every run, whatever its outcome.
    vsp_.anteprima(false);
}

}  // namespace assets::forms
