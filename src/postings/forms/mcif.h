#pragma once
// MCIF, "Registrazione incasso fattura", and MCPF, "Registrazione pagamento fattura": the collection of up to ten
// invoices of a customer, or the payment of up to sixteen of a supplier or agent, picked from the party's open
// due dates. One form over the side's description; after each save it is ready for the next posting.
// MCIF2 and MCPF2 are the same window revising the posting numbered ctx.numero_registrazione_revisione, shown
// modally by the journal revision: opening and closing change nothing, "&Registra" replaces the posting,
// "&Elimina" deletes it after a question, each in one unit of work.
#include <QWidget>
#include <vector>

#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "postings/forms/mcif_comune.h"
#include "postings/incassi.h"
#include "postings/revisione_incassi.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace postings::forms {

class MCIF : public QWidget, public TestataIncasso {
    Q_OBJECT
public:
    explicit MCIF(core::Contesto& ctx, QWidget* parent = nullptr) : MCIF(ctx, lato_incasso(), parent) {}

    std::vector<core::forms::CampoTesto*> nfatt;
    std::vector<core::forms::CampoData*> dfatt;
    std::vector<core::forms::CampoImporto*> impfatt;
    std::vector<core::forms::CampoImporto*> abbuono;
    std::vector<core::forms::CampoData*> dscad;
    QListWidget* List1;      // the party's open items; each item's data is its due-date key
    QPushButton* command1;             // "&Registra"
    QPushButton* Command2 = nullptr;   // new customer / supplier; not in the revisions
    QPushButton* command3 = nullptr;   // "Nuovo &sottoc."; not in the revisions
    QPushButton* command4;             // "&Annulla"; the revisions' "&Elimina"
    QPushButton* command5 = nullptr;   // "S&cadenzario" (Alt+S is the new sub-account's); not in the revisions

    const Lato& lato() const { return lato_; }
    // The code of the party found when text5 was last left.
    const std::string& codice_intestatario() const { return codice_intestatario_; }

    // `registra_movimento`: true when the posting was saved and the form cleared (a revision closes).
    bool registra_movimento();
    // "&Elimina" of the revisions: true when the posting was deleted and the form closed.
    bool elimina_movimento();
    // A revision: whether the posting was loaded (otherwise the form closes itself).
    bool caricata() const { return caricata_; }
    // `scegli_partita_aperta`: the item of a list line fills the first free row, once. When it is not chosen
    // nothing changes but a beep, with a message for a credit note and for an item already in a row.
    void scegli_partita_aperta(QListWidgetItem* riga);
    void ricalcola_totale();

protected:
    MCIF(core::Contesto& ctx, const Lato& lato, QWidget* parent);
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    bool controlla_intestatario();
    bool controlla_data_riga(core::forms::CampoData* campo);
    void carica_revisione();
    void mostra(const Incasso& f);
    void proponi_note_credito(const std::string& codice_parte);
    Incasso incasso() const;
    QWidget* campo(CampoIncasso c, int riga) const;
    void svuota();

    core::Contesto& ctx_;
    const Lato& lato_;
    std::string codice_intestatario_;
    // The item chosen from the list into each row, as read then; the save names it by its key.
    std::vector<std::optional<Partita>> scelte_;
    IncassoRegistrato originale_;
    std::optional<core::RecMovContabile> letta_;  // its first line, once loaded
    bool caricata_ = false;
};

class MCPF : public MCIF {
    Q_OBJECT
public:
    explicit MCPF(core::Contesto& ctx, QWidget* parent = nullptr) : MCIF(ctx, lato_pagamento(), parent) {}
};

class MCIF2 : public MCIF {
    Q_OBJECT
public:
    explicit MCIF2(core::Contesto& ctx, QWidget* parent = nullptr) : MCIF(ctx, lato_revisione_incasso(), parent) {}
};

class MCPF2 : public MCIF {
    Q_OBJECT
public:
    explicit MCPF2(core::Contesto& ctx, QWidget* parent = nullptr) : MCIF(ctx, lato_revisione_pagamento(), parent) {}
};

// Shown when the credit-note form of the due-date register is not part of the program yet.
inline constexpr const char* MSG_NOTE_CREDITO_NON_DISPONIBILI =
    "La gestione delle note di credito dello scadenzario non è ancora disponibile";

}  // namespace postings::forms
