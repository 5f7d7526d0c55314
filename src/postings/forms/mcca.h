#pragma once
// mcca, "Registrazione nota credito fornitore": a credit note received from a supplier against one of its
// invoices (number and date of that invoice in "Riferimento partita:"), nine rows, posted by the purchase save.
// mcca2 builds the same header for the revision of a posted credit note.
#include "postings/forms/mcfa.h"

namespace postings::forms {

class mcca : public ModuloAcquisto {
    Q_OBJECT
public:
    explicit mcca(core::Contesto& ctx, QWidget* parent = nullptr);

    core::forms::CampoTesto* text10;  // register section
    core::forms::CampoTesto* text8;   // number of the credited invoice
    core::forms::CampoData* Text9;    // its date

protected:
    mcca(core::Contesto& ctx, bool revisione, QWidget* parent);
    void closeEvent(QCloseEvent* e) override;
    DocumentoAcquisto documento() const override;
    void mostra(const DocumentoAcquisto& d) override;
    QWidget* campo(CampoAcquisto c, int riga) const override;
    void svuota() override;
};

// mcca2, "Revisione nota credito fornitore": the credit note posted as ctx.numero_registrazione_revisione; dates
// masked from the start, a longer description, "Registra anche nello scadenzario", "&Elimina".
class mcca2 : public mcca {
    Q_OBJECT
public:
    explicit mcca2(core::Contesto& ctx, QWidget* parent = nullptr);

    QCheckBox* check2;
};

}  // namespace postings::forms
