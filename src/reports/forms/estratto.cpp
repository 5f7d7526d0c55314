/*
 * Shows the account statement of a customer or supplier in a list, and prints the same kind of
 * statement from a second form. Both forms use the same entry field, resolve the typed name with
 * parte_estratto and store the resulting account code in the shared context. In the window,
 * leaving the field or clicking an option reloads the list; in the print form, leaving the field
 * only checks the name, and the button resolves it again before printing. Both choose between open
 * items and history with the same pair of options.
 */
#include "reports/forms/estratto.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "core/forms/attesa.h"
#include "core/forms/campi.h"
#include "core/forms/chiusura.h"
#include "core/forms/pulsanti.h"
#include "core/forms/scelta.h"
#include "reports/estratto.h"
#include "reports/forms/schede.h"

namespace reports::forms {

namespace {

constexpr int RICERCA_CLIENTI_FORNITORI = 7;

// The style hint makes Qt look for another fixed-width font where Courier New is not installed.
// The heading and the rows both use this font, so their characters keep the same width.
QFont carattere_fisso() {
    QFont f("Courier New");
    f.setStyleHint(QFont::Monospace);
    return f;
}

// Both forms get their field here, so the search covers the same kinds of account in each. The
// parent owns the field.
core::forms::CampoConto* campo_parte(core::Contesto& ctx, QWidget* padre) {
    auto* c = new core::forms::CampoConto(
        ctx, {core::IndicePianoConti::ChiaveNominativo, "cf", {"c", "f", "ag"}, RICERCA_CLIENTI_FORNITORI}, padre);
    c->setObjectName("Text1");
    c->setFont(carattere_fisso());
    return c;
}

using core::forms::opzione;

}  // namespace

// ---- vec

vec::vec(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("vec");
    setWindowTitle("Estratto Conto");
    ctx_.modo_ricerca_facilitata = 0;
    Text1 = campo_parte(ctx, this);
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->setFont(carattere_fisso());
    Option1 = opzione(this, "Partite aperte", "Option1");
    Option2 = opzione(this, "Storico", "Option2");
    Option1->setChecked(true);
    Label5 = new QLabel(this);
    Label5->setObjectName("Label5");
    auto* Label1 = new QLabel(INTESTAZIONE_ESTRATTO, this);
    Label1->setObjectName("Label1");
    Label1->setFont(carattere_fisso());

    // Together these two callbacks decide what entering the field clears. The list is emptied on
    // every entry, since its rows may not match the next name; the name and balance are cleared
    // only while ricerca_usata_ is false, otherwise a name brought in by the search would be lost
    // on the way back to the field.
    Text1->imposta_dopo_ricerca([this] { ricerca_usata_ = true; });
    Text1->imposta_all_ingresso([this] {
        if (!ricerca_usata_) {
            Text1->clear();
            Label5->clear();
        }
        List1->clear();
    });
    // Leaving the field is what loads the statement: the check and the load are one function, and
    // false means the name was refused.
    core::forms::controlla_all_uscita(Text1, [this] { return carica_estratto_conto(); });
    for (QRadioButton* o : {Option1, Option2})
        connect(o, &QRadioButton::clicked, this, [this] {
            // Uses clicked rather than toggled, so only the user's action reloads, once per click.
            // With toggled, one change would signal both buttons and load twice. The result is
            // tested here because no field is being left that could keep the focus.
            if (!carica_estratto_conto()) Text1->setFocus(Qt::OtherFocusReason);
        });
    core::forms::alla_scelta(List1, [this](QListWidgetItem* i) {
        // The key is the one stored by carica_estratto_conto. A row without a key passes an empty
        // string.
        if (i) mostra_immagine_riga(ctx_, i->data(Qt::UserRole).toString().toStdString());
    });
    core::forms::gestisci_tasti_modulo(this);

    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel("Cliente/Fornitore", this), 0, 0);
    g->addWidget(Text1, 0, 1, 1, 2);
    g->addWidget(Option1, 0, 3);
    g->addWidget(Option2, 0, 4);
    g->addWidget(Label1, 1, 0, 1, 5);
    g->addWidget(List1, 2, 0, 1, 5);
    g->addWidget(new QLabel("Saldo:", this), 3, 3);
    g->addWidget(Label5, 3, 4);
    resize(900, 480);
}

// Resolves the name, then refills the balance and the list. An empty name counts as accepted, so
// the user can leave the field without choosing; what is on screen then stays as it is. An unknown
// name beeps and returns false before the context, the balance or the list is changed.
bool vec::carica_estratto_conto() {
    core::forms::pulisci_barra_stato();
    const std::string nome = Text1->text().toStdString();
    if (nome.empty()) return true;
    auto v = parte_estratto(ctx_, nome, false);
    if (!v) {
        ctx_.beep();
        return false;
    }
    ctx_.codice_conto_scelto = v->codice;
    // The balance comes from the account record, not from adding up the rows, so it is the same
    // for open items and for history.
    Label5->setText(QString::fromStdString(core::Valuta::da_double(v->voce.saldo_finale).formatta()));
    List1->clear();
    core::forms::CursoreAttesa attesa;
    std::vector<RigaEstratto> righe;
    // The option is read at each load, so the list follows the current choice. The list has
    // already been emptied, and no rows of the previous account remain if this fails.
    righe_estratto(ctx_, v->codice, Option2->isChecked() ? journal::ModoPartite::Storico : journal::ModoPartite::Aperte,
                   righe);  // a failure is reported: no line
    // Painting is suspended while rows are added, so a long history is drawn once instead of row
    // by row. It must be switched on again before returning, or the list would stay frozen.
    List1->setUpdatesEnabled(false);
    for (const auto& r : righe) {
        auto* i = new QListWidgetItem(QString::fromStdString(r.testo));
        // The key travels with the row as hidden item data, so a choice in the list does not
        // depend on the row's position or text.
        if (!r.chiave.empty()) i->setData(Qt::UserRole, QString::fromStdString(r.chiave));
        List1->addItem(i);
    }
    List1->setUpdatesEnabled(true);
    return true;
}

// Escape closes the window and goes no further; other keys are left to QWidget.
void vec::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        core::forms::chiudi_form(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---- STEC

STEC::STEC(core::Contesto& ctx, QWidget* parent) : FormStampa(ctx, parent) {
    setObjectName("STEC");
    setWindowTitle("Stampa estratto conto");
    Text1 = campo_parte(ctx, this);
    Option1 = opzione(this, "Partite aperte", "Option1");
    Option2 = opzione(this, "Storico", "Option2");
    Option1->setChecked(true);
    Check2 = new QCheckBox("Anteprima di stampa", this);
    Check2->setObjectName("Check2");
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    // Only checks the name: the account found is discarded, and stampa() looks it up again. An
    // empty field may be left freely, and a refused name beeps and returns false.
    core::forms::controlla_all_uscita(Text1, [this] {
        core::forms::pulisci_barra_stato();
        if (Text1->text().isEmpty() || parte_estratto(ctx_, Text1->text().toStdString(), true)) return true;
        ctx_.beep();
        return false;
    });
    core::forms::gestisci_tasti_modulo(this);
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel("Cliente/Fornitore", this), 0, 0);
    g->addWidget(Text1, 0, 1, 1, 2);
    g->addWidget(Option1, 1, 0);
    g->addWidget(Option2, 1, 1);
    g->addWidget(Check2, 2, 0, 1, 2);
    g->addLayout(core::forms::riga_pulsanti({command1, Command2}), 3, 0, 1, 3);
    connect(command1, &QPushButton::clicked, this, &STEC::stampa);
    core::forms::pulsante_uscita(Command2, this);
}

// An empty name does nothing. The lookup is repeated because printing needs both the code and the
// record, and an unknown name must not reach the print.
void STEC::stampa() {
    if (Text1->text().isEmpty()) return;
    auto v = parte_estratto(ctx_, Text1->text().toStdString(), true);
    if (!v) {
        ctx_.beep();
        Text1->setFocus(Qt::OtherFocusReason);
        return;
    }
    ctx_.codice_conto_scelto = v->codice;
    core::forms::CursoreAttesa attesa;
    const bool anteprima = Check2->isChecked();
    // The preview mode has to be set before stampa_estratto, which runs as an argument of concludi
    // and already uses the print object.
    vsp_.anteprima(anteprima);
    concludi(attesa, anteprima, stampa_estratto(ctx_, vsp_, v->codice, v->voce,
                                        Option2->isChecked() ? journal::ModoPartite::Storico
                                                             : journal::ModoPartite::Aperte,
                                        ctx_.data_oggi));
    // The form stays open with the focus on the name, ready for the next statement.
    Text1->setFocus(Qt::OtherFocusReason);
}

// Registers one factory per form, under the same text as its object name. Each call creates a new
// form without a parent, so its lifetime is not tied to another widget.
void registra_estratti(core::forms::RegistroForm& r) {
    r.registra("vec", [](core::Contesto& c) -> QWidget* { return new vec(c); });
    r.registra("STEC", [](core::Contesto& c) -> QWidget* { return new STEC(c); });
}

}  // namespace reports::forms
