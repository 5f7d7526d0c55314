#pragma once
// SCADNC2 (customers, "sd") and SCADNC1 (suppliers, "sf"): after a collection or a payment, the party's open
// credit notes offered for deletion. The windows are modal and titled by nothing.
//
//   duedates::forms::offri_note_credito(ctx, false, codice_cliente, this);   // after a collection's save
#include <QDialog>
#include <string>

#include "core/contesto.h"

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

// The entry point of the collection and payment saves: when the party (its 5-digit chart code) has open credit
// notes in its register, shows SCADNC2 (`fornitore` false) or SCADNC1 modally. Returns whether it was shown.
bool offri_note_credito(core::Contesto& ctx, bool fornitore, const std::string& codice_parte, QWidget* parent);

}  // namespace duedates::forms
