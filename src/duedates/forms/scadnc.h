#pragma once
// SCADNC2 (customers, "sd") and SCADNC1 (suppliers, "sf"): after a collection or a payment, the party's open
// credit notes offered for deletion. The windows are modal and titled by nothing. The collection and payment
// saves reach them through the form registry once registra_note_credito has put them there, the party's 5-digit
// chart code handed over in ctx.chiave_dettaglio:
//
//   ctx.chiave_dettaglio = codice_cliente;
//   core::forms::principale()->mostra_form("SCADNC2", true);
#include <QDialog>
#include <string>

#include "core/contesto.h"
#include "core/forms/registro.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace duedates::forms {

class NoteCredito : public QDialog {
    Q_OBJECT
public:
    QLabel* Label1;
    QLabel* Label2;
    QListWidget* List1;     // one line per credit note, several may be selected
    QPushButton* command1;  // "OK": deletes the selected ones
    QPushButton* Command2;  // "&Annulla"

protected:
    NoteCredito(core::Contesto& ctx, bool fornitore, const std::string& codice_parte, QWidget* parent);

private:
    void elimina();

    core::Contesto& ctx_;
    bool fornitore_;
};

class SCADNC2 : public NoteCredito {
    Q_OBJECT
public:
    SCADNC2(core::Contesto& ctx, const std::string& codice_cliente, QWidget* parent = nullptr);
};

class SCADNC1 : public NoteCredito {
    Q_OBJECT
public:
    SCADNC1(core::Contesto& ctx, const std::string& codice_fornitore, QWidget* parent = nullptr);
};

// Registers SCADNC2 and SCADNC1, each reading the party's code from ctx.chiave_dettaglio when it is made.
void registra_note_credito(core::forms::RegistroForm& r);

}  // namespace duedates::forms
