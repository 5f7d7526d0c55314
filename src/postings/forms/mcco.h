#pragma once
// mcco, "Registrazione corrispettivo": one day's takings of a VAT register section, up to nine rows, the VAT
// split out of gross amounts while "Scorporo Iva " is ticked. After each save the form is ready for the next
// day with the same date, description and section; leaving the date proposes the last receipts' accounts into
// the fields that hold nothing of the user's.
// mcco2 shows a posted day with the same fields for its revision.
#include <QWidget>

#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "postings/corrispettivi.h"
#include "postings/forms/documento_iva.h"
#include "postings/forms/righe_iva.h"

class QCheckBox;
class QPushButton;

namespace postings::forms {

class mcco : public ModuloDocumentoIva {
    Q_OBJECT
public:
    explicit mcco(core::Contesto& ctx, QWidget* parent = nullptr);

    core::forms::CampoTesto* text7;    // register section
    QCheckBox* Check1;                 // "Scorporo Iva "
    QPushButton* command1;             // "&Registra"
    QPushButton* command4;             // "&Annulla"; "&Elimina" in the revision

    // `registra_movimento`: true when the receipts were saved and the form cleared.
    virtual bool registra_movimento();

    // The number state of this form: the section counter's key, its value when last proposed, the proposal.
    const std::string& serie_registro() const { return serie_registro_; }
    int32_t ultimo_protocollo_letto() const { return ultimo_protocollo_letto_; }
    int32_t contatore_appoggio() const { return contatore_appoggio_; }

protected:
    mcco(core::Contesto& ctx, bool revisione, QWidget* parent);
    // The receipts as the save reads them from the fields.
    Corrispettivo corrispettivo() const;
    void mostra(const Corrispettivo& c);
    // After a save: the number it moved to shown, then the tail every document form shares; true when saved.
    bool esito_salvataggio(const Corrispettivo& c, const RisultatoCorrispettivo& r);
    // Leaving the date proposes the last receipts' accounts (not in the revision).
    void data_registrazione_accettata() override;

    // A revised posting's own section & number, which the number check lets pass.
    std::string propria_;

private:
    void proponi_ultimi_conti();
    void proponi_numero();
    bool controlla_numero();
    QWidget* campo(CampoCorrispettivo c, int riga) const;

    std::string serie_registro_;
    int32_t ultimo_protocollo_letto_ = 0;
    int32_t contatore_appoggio_ = 0;
    CampiProposti* cassa_proposta_ = nullptr;  // text5
};

// mcco2, "Revisione corrispettivo": the receipts posted as ctx.numero_registrazione_revisione shown for correction.
// Opening and closing it change nothing; "&Registra" replaces the posting with the corrected one, "&Elimina"
// removes it after a question; each in one unit of work, refused when the posting changed meanwhile. The amounts
// come back net, so "Scorporo Iva " starts cleared.
class mcco2 : public mcco {
    Q_OBJECT
public:
    explicit mcco2(core::Contesto& ctx, QWidget* parent = nullptr);

    bool registra_movimento() override;
    bool elimina_movimento();

private:
    CorrispettivoRegistrato originale_;
};

}  // namespace postings::forms
