/*
 * Lists the instalments of one register from a start date, and in the variation window changes or
 * deletes the one picked. The shared base builds the date field, register options, heading and
 * list, and fills the list from the first two. Each derived window decides when that happens, by
 * hooking the exit from the date field, and what is emptied when the register changes. The rows
 * are plain text: the variation window gets the amount, due date and record key back out of the
 * row, so row layout and column positions must agree.
 */
#include "duedates/forms/elenco_scadenze.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

#include "core/controlli.h"
#include "core/forms/attesa.h"
#include "core/forms/chiusura.h"
#include "core/forms/pulsanti.h"
#include "duedates/forms/comune.h"

namespace duedates::forms {

// Builds the shared part only. The exit check on Text1 and the reactions to the register options
// are left to the derived constructors, which differ in both.
ElencoScadenze::ElencoScadenze(core::Contesto& ctx, const char* nome, const char* titolo, Impaginazione impaginazione,
                               QWidget* parent)
    : QWidget(parent), ctx_(ctx), impaginazione_(impaginazione) {
    setObjectName(nome);
    setWindowTitle(titolo);
    Label1 = etichetta(this, "Dalla scadenza:", "Label1");
    Text1 = new core::forms::CampoData(ctx_, core::forms::ControlloData::nessuno, this);
    Text1->setObjectName("Text1");
    Text1->setFont(carattere_fisso());
    Text1->imposta_prepara(true);
    Option1 = opzione(this, "Clienti rimesse dirette", "Option1");
    Option2 = opzione(this, "Clienti ricevute bancarie", "Option2");
    Option3 = opzione(this, "Fornitori", "Option3");
    auto* gruppo = new QButtonGroup(this);
    for (QRadioButton* o : {Option1, Option2, Option3}) gruppo->addButton(o);
    Label2 = etichetta(this, {}, "Label2");
    Label2->setFont(carattere_fisso());
    Label2->setTextFormat(Qt::PlainText);
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->setFont(carattere_fisso());
    // As wide as the widest heading, so that the last columns show at the window's first size.
    int larghezza = 0;
    for (const char* t : {INTESTAZIONE_CLIENTI, INTESTAZIONE_CLIENTI_VARIAZIONE, INTESTAZIONE_FORNITORI})
        larghezza = std::max(larghezza, QFontMetrics(carattere_fisso()).horizontalAdvance(QString::fromUtf8(t)));
    // Adds to the text width the scroll bar, the frame on both sides and 8 spare pixels: a
    // 600-pixel heading with a 15-pixel bar and a 1-pixel frame gives 625.
    List1->setMinimumWidth(larghezza + List1->verticalScrollBar()->sizeHint().width() + 2 * List1->frameWidth() + 8);
    Option1->setChecked(true);

    auto* testata = new QGridLayout;
    testata->addWidget(Label1, 0, 0);
    testata->addWidget(Text1, 0, 1);
    testata->addWidget(Option1, 0, 2);
    testata->addWidget(Option2, 1, 2);
    testata->addWidget(Option3, 2, 2);
    auto* l = new QVBoxLayout(this);
    l->addLayout(testata);
    l->addWidget(Label2);
    l->addWidget(List1);

    core::forms::gestisci_tasti_modulo(this);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Limits Esc to the times when the focus is in this window or one of its children, so that
    // other forms under the same top-level window keep their own Esc.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, [this] { core::forms::chiudi_form(this); });
}

// The first register needs no test of its own: Option1 is checked at construction and the button
// group keeps exactly one option chosen.
RegistroScadenze ElencoScadenze::registro() const {
    if (Option2->isChecked()) return RegistroScadenze::ClientiRb;
    if (Option3->isChecked()) return RegistroScadenze::Fornitori;
    return RegistroScadenze::ClientiRd;
}

// Replaces the rows with those of the chosen register, in the order elenca_scadenze returns them.
// The start date is read from Text1 as it stands, without a check here. Repainting is suspended
// while rows are added and must be switched on again at the end, or the list would stay frozen on
// screen.
void ElencoScadenze::riempi_elenco() {
    core::forms::CursoreAttesa attesa;
    List1->setUpdatesEnabled(false);
    List1->clear();
    for (const std::string& r : elenca_scadenze(ctx_, registro(), core::data_a_chiave(Text1->testo().toStdString()),
                                                impaginazione_))
        List1->addItem(QString::fromStdString(r));
    List1->setUpdatesEnabled(true);
}

VISSCA::VISSCA(core::Contesto& ctx, QWidget* parent)
    : ElencoScadenze(ctx, "VISSCA", "Scadenzario", Impaginazione::Vista, parent) {
    Label2->setText(INTESTAZIONE_CLIENTI);
    for (QRadioButton* o : {Option1, Option2, Option3})
        connect(o, &QRadioButton::clicked, this, [this] {
            Label2->setText(Option3->isChecked() ? INTESTAZIONE_FORNITORI : INTESTAZIONE_CLIENTI);
            svuota_elenco();
        });
    // Left untouched the list starts today; a refused date takes the focus back, and the list follows what the
    // field then holds.
    core::forms::controlla_all_uscita(Text1, [this] {
        if (Text1->intatta()) Text1->imposta_testo(QString::fromStdString(ctx_.data_oggi));
        std::string data = Text1->testo().toStdString();
        bool valida = core::controlla_data(ctx_, data);
        // Runs whatever the check said; the result only decides what is returned to the exit
        // control.
        riempi_elenco();
        return valida;
    });
    Text1->azzera();
    Text1->setFocus(Qt::OtherFocusReason);
}

// Empties the start date along with the rows, so after a change of register the user begins again
// from the date.
void VISSCA::svuota_elenco() {
    List1->clear();
    Text1->svuota();
}

// Adds the two editable fields and the buttons below the shared part. Unlike VISSCA, a change of
// register keeps the start date and returns the focus to it, and the new rows are read when that
// field is left.
VARSCA::VARSCA(core::Contesto& ctx, QWidget* parent)
    : ElencoScadenze(ctx, "VARSCA", "Variazione scadenzario", Impaginazione::Variazione, parent) {
    text2 = new core::forms::CampoImporto(ctx_, 8, 2, true, this);
    text2->setObjectName("text2");
    text2->setFont(carattere_fisso());
    text3 = new core::forms::CampoData(ctx_, core::forms::ControlloData::generale, this);
    text3->setObjectName("text3");
    text3->setFont(carattere_fisso());
    text3->svuota();
    command1 = core::forms::pulsante(this, "&Varia", "command1");
    Command2 = core::forms::pulsante(this, "&Elimina", "Command2");
    Command3 = core::forms::pulsante(this, "&Annulla", "Command3");
    auto* campi = new QHBoxLayout;
    auto* l3 = etichetta(this, "Importo:", "Label3");
    auto* l4 = etichetta(this, "Scadenza:", "Label4");
    campi->addWidget(l3);
    campi->addWidget(text2);
    campi->addWidget(l4);
    campi->addWidget(text3);
    campi->addStretch();
    // Relies on the base constructor having installed a QVBoxLayout. The cast is unchecked, so
    // another layout type there must be matched here.
    auto* l = static_cast<QVBoxLayout*>(layout());
    l->addLayout(campi);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2, Command3}));

    Label2->setText(INTESTAZIONE_CLIENTI_VARIAZIONE);
    for (QRadioButton* o : {Option1, Option2, Option3})
        connect(o, &QRadioButton::clicked, this, [this] {
            Label2->setText(Option3->isChecked() ? INTESTAZIONE_FORNITORI : INTESTAZIONE_CLIENTI_VARIAZIONE);
            svuota_elenco();
            // This focus reason is not among those eventFilter reacts to, so the list is not
            // emptied a second time.
            Text1->setFocus(Qt::OtherFocusReason);
        });
    Text1->installEventFilter(this);
    core::forms::controlla_all_uscita(Text1, [this] {
        if (Text1->intatta()) Text1->imposta_testo(QString::fromStdString(ctx_.data_oggi));
        std::string data = Text1->testo().toStdString();
        // A refused date returns before the fill, so no rows are read for it.
        if (!core::controlla_data(ctx_, data)) return false;
        riempi_elenco();
        return true;
    });
    connect(List1, &QListWidget::itemClicked, this, [this] { scegli_riga(); });
    connect(command1, &QPushButton::clicked, this, [this] { varia(); });
    connect(Command2, &QPushButton::clicked, this, [this] { elimina(); });
    core::forms::pulsante_uscita(Command3, this);
    Text1->azzera();
    Text1->setFocus(Qt::OtherFocusReason);
}

// Watches Text1 only and consumes nothing: the event goes on to the base class, so the field still
// gets its focus normally.
bool VARSCA::eventFilter(QObject* o, QEvent* e) {
    // Entered from another field or by the form, the start date begins a new list; not when the focus only comes
    // back from a message or a refused check.
    if (o == Text1 && e->type() == QEvent::FocusIn) {
        auto r = static_cast<QFocusEvent*>(e)->reason();
        if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason) svuota_elenco();
    }
    return ElencoScadenze::eventFilter(o, e);
}

// Leaves Text1 alone, because it also runs while the user is entering that field and before varia
// reads the list again from the same date.
void VARSCA::svuota_elenco() {
    List1->clear();
    text2->azzera();
    text3->svuota();
}

// Copies the clicked row into the edit fields by cutting fixed columns from its text, 14
// characters for the amount and 10 for the date, at positions that depend on the register. The cut
// is made on the QString, where an accented letter counts as one place, and not on its UTF-8
// bytes, where it takes two.
void VARSCA::scegli_riga() {
    QListWidgetItem* riga = List1->currentItem();
    if (!riga) return;
    const QString testo = riga->text();
    const ColonneVariazione c = colonne_variazione(registro());
    // Padding is trimmed because da_testo accepts no blanks: "      1.234,56" becomes "1.234,56",
    // that is 12345600 ten-thousandths. Text that does not parse leaves the amount field as it
    // was.
    if (auto v = core::Valuta::da_testo(testo.mid(c.importo, 14).trimmed().toStdString())) text2->imposta_valore(*v);
    text3->imposta_testo(testo.mid(c.scadenza, 10));
}

// Sends the edited amount and date for the selected row's key. After a refusal the rows and fields
// stay, so the entry can be corrected; after any other outcome the list is read again, since a new
// due date can move the row or take it out of the range.
void VARSCA::varia() {
    QListWidgetItem* riga = List1->currentItem();
    // A list can have a current item that is not selected, so both are tested before anything is
    // changed.
    if (!riga || !riga->isSelected()) {
        ctx_.beep();
        return;
    }
    // Taken as a copy while the row still exists; the refill below destroys the item.
    const std::string chiave = chiave_della_riga(riga->text().toStdString());
    EsitoModifica e = varia_scadenza(ctx_, registro(), chiave, text2->valore(), text3->testo().toStdString());
    if (e == EsitoModifica::Rifiutata) {
        (text2->valore().zero() ? static_cast<QWidget*>(text2) : text3)->setFocus(Qt::OtherFocusReason);
        return;
    }
    svuota_elenco();
    riempi_elenco();
}

// Only a completed deletion changes the window. The single row is then removed without reading the
// register again, so the place in the list is kept.
void VARSCA::elimina() {
    QListWidgetItem* riga = List1->currentItem();
    if (!riga || !riga->isSelected()) {
        ctx_.beep();
        return;
    }
    if (elimina_scadenza(ctx_, registro(), chiave_della_riga(riga->text().toStdString())) != EsitoModifica::Fatta)
        return;
    // takeItem hands ownership of the item to the caller, so it must be deleted here.
    delete List1->takeItem(List1->row(riga));
    // Removing a row emits no itemClicked, so the fields would otherwise go on showing the deleted
    // instalment.
    text2->azzera();
    text3->svuota();
}

}  // namespace duedates::forms
