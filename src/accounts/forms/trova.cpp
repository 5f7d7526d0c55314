/*
 * Searches customers or suppliers by a pattern and opens the card of the one picked. Leaving Text1
 * runs cerca(), which fills List1 with ready-made text lines; choosing a line runs apri_scheda(),
 * which extracts the name and leaves it in ctx_.nominativo_trovato before the card is shown.
 * Option1 is read both when searching and when opening, so the list must match the option
 * currently checked.
 */
#include "accounts/forms/trova.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/forms/attesa.h"
#include "core/forms/chiusura.h"
#include "core/forms/campi.h"
#include "accounts/trova.h"
#include "core/forms/principale.h"
#include "core/forms/scelta.h"

namespace accounts::forms {

namespace {

// Converts millimetres to pixels at 96 pixels per inch: 170 mm become 642 pixels and 56 mm become
// 211, after the cast drops the fraction.
constexpr double PIXEL_PER_MM = 96 / 25.4;

}  // namespace

TROVA::TROVA(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("TROVA");
    setWindowTitle("Ricerca cliente/fornitore");
    auto* Label1 = new QLabel("Trova", this);
    Label1->setObjectName("Label1");
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text1->setMaxLength(30);
    core::forms::virgola_dal_tastierino(Text1);
    Option1 = new QRadioButton("Cliente", this);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton("Fornitore", this);
    Option2->setObjectName("Option2");
    Option1->setChecked(true);
    auto* gruppo = new QButtonGroup(this);
    gruppo->addButton(Option1);
    gruppo->addButton(Option2);
    // The heading and the rows are plain text aligned with blanks, so both need the same
    // fixed-width font.
    QFont f("Courier New");
    f.setStyleHint(QFont::Monospace);
    Label2 = new QLabel("Ragione sociale                Indirizzo                      Città", this);
    Label2->setObjectName("Label2");
    Label2->setFont(f);
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->setFont(f);
    List1->setMinimumSize(static_cast<int>(170 * PIXEL_PER_MM), static_cast<int>(56 * PIXEL_PER_MM));

    auto* riga = new QHBoxLayout;
    riga->addWidget(Label1);
    riga->addWidget(Text1);
    riga->addWidget(Option1);
    riga->addWidget(Option2);
    auto* l = new QVBoxLayout(this);
    l->addLayout(riga);
    l->addWidget(Label2);
    l->addWidget(List1);

    Text1->installEventFilter(this);
    // Rows found for one kind of party must not be opened as the other, because apri_scheda()
    // takes the kind from the option checked at that moment.
    for (auto* o : {Option1, Option2}) connect(o, &QRadioButton::clicked, List1, &QListWidget::clear);
    core::forms::alla_scelta(List1, [this](QListWidgetItem*) { apri_scheda(); });
}

void TROVA::cerca() {
    // Clearing comes before the empty test, so an empty pattern also removes the old matches.
    List1->clear();
    const std::string modello = Text1->text().toStdString();
    if (modello.empty()) return;
    core::forms::CursoreAttesa attesa;
    List1->setUpdatesEnabled(false);
    for (const auto& r : trova_parti(ctx_, Option1->isChecked() ? TipoParte::Cliente : TipoParte::Fornitore, modello))
        List1->addItem(QString::fromStdString(r));
    List1->setUpdatesEnabled(true);
    // With no current row, apri_scheda() does nothing until the user picks a line.
    List1->setCurrentRow(-1);
}

void TROVA::apri_scheda() {
    QListWidgetItem* riga = List1->currentItem();
    // An item can be current without being selected, so both are checked.
    if (!riga || !riga->isSelected()) return;
    ctx_.nominativo_trovato = nominativo_della_riga(riga->text().toStdString());
    if (ctx_.nominativo_trovato.empty()) return;
    const char* scheda = Option1->isChecked() ? "VISCLI" : "visforn";
    // A card already open is closed first, so that mostra_form does not bring back the one loaded
    // for an earlier name.
    core::forms::chiudi_form_aperta(scheda);
    if (auto* p = core::forms::principale()) p->mostra_form(scheda, false);
}

void TROVA::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        core::forms::chiudi_form(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

// Entering Text1 empties the list and leaving it searches. Switching to another window or opening
// a popup, such as the context menu, also takes the focus away, but the user has not finished
// typing then, so those two reasons are skipped. The event is passed on, so the field still
// handles its own focus change.
bool TROVA::eventFilter(QObject* o, QEvent* e) {
    if (o == Text1 && e->type() == QEvent::FocusIn) List1->clear();
    if (o == Text1 && e->type() == QEvent::FocusOut) {
        auto r = static_cast<QFocusEvent*>(e)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && !Text1->text().isEmpty()) cerca();
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace accounts::forms
