/*
 * Lists a party's credit notes and deletes the ones selected, in a dialog shared by customers and
 * suppliers. The constructor fills the list once; elimina turns the selected rows back into keys,
 * and the dialog closes with accept when the deletion succeeds. The two derived classes just fix
 * the supplier flag, and the registry creates them by name.
 */
#include "duedates/forms/scadnc.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <set>

#include "core/forms/pulsanti.h"
#include "duedates/forms/comune.h"
#include "duedates/registro.h"

namespace duedates::forms {

// The flag picks the object name, the texts and the notes listed, and is kept because elimina
// needs it again. The party's code is not kept: the list is not read a second time.
NoteCredito::NoteCredito(core::Contesto& ctx, bool fornitore, const std::string& codice_parte, QWidget* parent)
    : QDialog(parent), ctx_(ctx), fornitore_(fornitore) {
    setObjectName(fornitore ? "SCADNC1" : "SCADNC2");
    setWindowTitle("Eliminazione note di credito");
    const QFont fisso = carattere_fisso();
    Label1 = etichetta(this, fornitore ? TESTO_NOTE_FORNITORE : TESTO_NOTE_CLIENTE, "Label1");
    Label1->setWordWrap(true);
    Label2 = etichetta(this, fornitore ? INTESTAZIONE_NOTE_FORNITORE : INTESTAZIONE_NOTE_CLIENTE, "Label2");
    Label2->setFont(fisso);
    // Plain text keeps any runs of spaces in the heading, which rich text would collapse, so its
    // columns can line up with the rows in the same fixed font.
    Label2->setTextFormat(Qt::PlainText);
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->setFont(fisso);
    List1->setSelectionMode(QAbstractItemView::MultiSelection);
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    auto* l = new QVBoxLayout(this);
    l->addWidget(Label1);
    l->addWidget(Label2);
    l->addWidget(List1);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    connect(command1, &QPushButton::clicked, this, [this] { elimina(); });
    core::forms::pulsante_annulla(Command2, this);
    for (const std::string& r : elenca_note_credito(ctx_, fornitore, codice_parte))
        List1->addItem(QString::fromStdString(r));
}

// Each key is taken from the row's text, so the rows made by elenca_note_credito and the parsing
// in chiave_della_riga must change together. The set merges rows that give the same key.
void NoteCredito::elimina() {
    std::set<std::string> chiavi;
    for (QListWidgetItem* r : List1->selectedItems()) chiavi.insert(chiave_della_riga(r->text().toStdString()));
    if (chiavi.empty()) return;  // nothing chosen yet: the window stays
    // A failure was reported and undid them all: the window stays for another try or "&Annulla".
    if (elimina_note_credito(ctx_, fornitore_, chiavi)) accept();
}

SCADNC2::SCADNC2(core::Contesto& ctx, const std::string& codice_cliente, QWidget* parent)
    : NoteCredito(ctx, false, codice_cliente, parent) {}

SCADNC1::SCADNC1(core::Contesto& ctx, const std::string& codice_fornitore, QWidget* parent)
    : NoteCredito(ctx, true, codice_fornitore, parent) {}

void registra_note_credito(core::forms::RegistroForm& r) {
    r.registra("SCADNC2", [](core::Contesto& c) -> QWidget* { return new SCADNC2(c, c.chiave_dettaglio); });
    r.registra("SCADNC1", [](core::Contesto& c) -> QWidget* { return new SCADNC1(c, c.chiave_dettaglio); });
}

}  // namespace duedates::forms
