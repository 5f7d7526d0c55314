#pragma once
// mcco, "Registrazione corrispettivo": one day's takings of a VAT register section, up to nine rows, the VAT
// split out of gross amounts while "Scorporo Iva " is ticked. After each save the form is ready for the next
// day with the same date, description and section; leaving the date proposes the last receipts' accounts.
#include <QWidget>

#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "postings/corrispettivi.h"
#include "postings/forms/righe_iva.h"

class QCheckBox;
class QPushButton;

namespace postings::forms {

class mcco : public QWidget {
    Q_OBJECT
public:
    explicit mcco(core::Contesto& ctx, QWidget* parent = nullptr);

    core::forms::CampoData* Text1;     // registration date
    core::forms::CampoTesto* text7;    // register section
    core::forms::CampoTesto* text2;    // receipts number
    core::forms::CampoData* text3;     // document date
    core::forms::CampoTesto* text4;    // description
    core::forms::CampoConto* text5;    // cash or bank sub-account
    core::forms::CampoImporto* text6;  // total
    RigheIva* righe;
    QCheckBox* Check1;                 // "Scorporo Iva "
    QPushButton* command1;             // "&Registra"
    QPushButton* command4;             // "&Annulla"

    // `registra_movimento`: true when the receipts were saved and the form cleared.
    bool registra_movimento();

    // The number state of this form: the section counter's key, its value when last proposed, the proposal.
    const std::string& serie_registro() const { return serie_registro_; }
    int32_t ultimo_protocollo_letto() const { return ultimo_protocollo_letto_; }
    int32_t contatore_appoggio() const { return contatore_appoggio_; }

private:
    bool controlla_data_registrazione();
    void proponi_ultimi_conti();
    void proponi_numero();
    bool controlla_numero();
    bool controlla_cassa();
    QWidget* campo(CampoCorrispettivo c, int riga) const;

    core::Contesto& ctx_;
    std::string serie_registro_;
    int32_t ultimo_protocollo_letto_ = 0;
    int32_t contatore_appoggio_ = 0;
};

}  // namespace postings::forms
