#pragma once
// MCIFAC, "Registrazione incasso acconto su fattura", and MCPFAC, "Registrazione pagamento acconto su fattura
// fornitore": an advance on one open item of a customer, or of a supplier or agent. Enter or a click on the item
// proposes the residue and its due date; the save leaves the item open with the residue under the new due date.
// After each save the window is ready for the next advance.
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "postings/acconti.h"
#include "postings/forms/mcif_comune.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace postings::forms {

class MCIFAC : public QWidget, public TestataIncasso {
    Q_OBJECT
public:
    explicit MCIFAC(core::Contesto& ctx, QWidget* parent = nullptr) : MCIFAC(ctx, lato_acconto_incasso(), parent) {}

    core::forms::CampoImporto* text10;  // residue left on the item
    core::forms::CampoData* text11;     // new due date of the residue
    QListWidget* List1;                 // the party's open items, one to choose
    QPushButton* command1;              // "&Registra"
    QPushButton* Command2;              // new customer / supplier
    QPushButton* command3;              // "Nuovo &sottoc."
    QPushButton* command4;              // "&Annulla"

    const Lato& lato() const { return lato_; }
    // `registra_movimento`: true when the advance was saved and the form cleared.
    bool registra_movimento();
    // `scegli_partita_aperta`: the item of a list line chosen, its residue computed from the amount typed and its
    // due date proposed. A credit note, or an item no longer open, is not chosen: a beep, and a message for the
    // credit note. Moving to another line drops the choice.
    void scegli_partita_aperta(QListWidgetItem* riga);

protected:
    MCIFAC(core::Contesto& ctx, const Lato& lato, QWidget* parent);

private:
    bool controlla_intestatario();
    void elenca_partite();
    Acconto acconto() const;
    QWidget* campo(CampoIncasso c) const;
    void svuota();

    core::Contesto& ctx_;
    const Lato& lato_;
    std::string codice_intestatario_;
    std::vector<Partita> partite_;  // as listed, in the list's order
    std::optional<Partita> scelta_;  // the item chosen, as read then; its line is the list's current one
};

class MCPFAC : public MCIFAC {
    Q_OBJECT
public:
    explicit MCPFAC(core::Contesto& ctx, QWidget* parent = nullptr) : MCIFAC(ctx, lato_acconto_pagamento(), parent) {}
};

}  // namespace postings::forms
