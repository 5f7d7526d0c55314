#pragma once
// MCFA, "Registrazione fattura acquisto": one purchase invoice of up to 16 rows, with its protocol in the chosen
// register section. After each save the form is ready for the next invoice of the same day and section.
// `ModuloAcquisto` holds what the purchase forms add to every VAT document form: the protocol proposal and
// check, the supplier's rows, the save, and the revision of a posted document (MCFA2 here, mcca2 in mcca.h): opening and closing it change nothing;
// "&Registra" replaces the document, "&Elimina" deletes it after a question, each in one unit of work.
#include <QWidget>

#include "accounts/voci.h"
#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "postings/acquisti.h"
#include "postings/revisione_acquisti.h"
#include "postings/forms/documento_iva.h"
#include "postings/forms/righe_iva.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QPushButton;
class QVBoxLayout;

namespace postings::forms {

class ModuloAcquisto : public ModuloDocumentoIva {
    Q_OBJECT
public:
    core::forms::CampoTesto* text7;     // protocol
    QCheckBox* Check1;                  // deferred VAT
    QPushButton* command1;              // "&Registra"
    QPushButton* Command2;              // "Nuovo &fornitore"
    QPushButton* command3;              // "Nuovo &sottoc."
    QPushButton* command4;              // "&Annulla"

    // `registra_movimento`: true when the document was saved and the form cleared (a revision closes).
    bool registra_movimento();
    // "&Elimina" of the revisions: true when the posting was deleted and the form closed.
    bool elimina_movimento();

    // The protocol state of this form: the section counter's key, its value when last proposed, the proposal.
    const std::string& serie_registro() const { return serie_registro_; }
    int32_t ultimo_protocollo_letto() const { return ultimo_protocollo_letto_; }
    int32_t contatore_appoggio() const { return contatore_appoggio_; }

protected:
    // The section field goes under the form's own name `sezione`.
    ModuloAcquisto(core::Contesto& ctx, TipoAcquisto tipo, int righe, const char* sezione, bool revisione,
                   QWidget* parent);
    bool iva_differita() const override;
    bool riga_differita(const RigaFattura& r) const override;
    // The three header lines every purchase form shows: dates, section, number; description, protocol;
    // supplier, total.
    QGridLayout* impagina_testata(const QString& didascalia_totale);
    // The tab order along `catena` and on through the rows; the page: header, rows, Check1 (more to add after).
    QVBoxLayout* impagina(QGridLayout* testata, std::initializer_list<QWidget*> catena);
    // Date fields the revision fills from the posting: no entry aid, an empty one reads as the bare mask.
    static void date_caricate(std::initializer_list<core::forms::CampoData*> date);
    virtual DocumentoAcquisto documento() const;
    virtual void mostra(const DocumentoAcquisto& d);
    // Makes this form the revision of ctx.numero_registrazione_revisione: "&Elimina", the due-date box
    // `scadenze`, and the posting loaded.
    void prepara_revisione(QCheckBox* scadenze);
    virtual QWidget* campo(CampoAcquisto c, int riga) const;
    void svuota() override;
    // Row 1 as on the supplier's last invoice, while row 1 holds nothing of the user's (not in a revision). A form
    // may first take more from the supplier.
    void intestatario_accettato(const accounts::VoceTrovata& voce) override;

    TipoAcquisto tipo_;

private:
    void carica_revisione();
    void proponi_protocollo();
    bool controlla_protocollo();

    std::string serie_registro_;
    int32_t ultimo_protocollo_letto_ = 0;
    int32_t contatore_appoggio_ = 0;
    QCheckBox* scadenze_ = nullptr;
    AcquistoRegistrato originale_;

    // Its paid items, registered on the date as the save registers them.
    core::Registrato scritte_alla_data(const std::string& data) override;
};

class MCFA : public ModuloAcquisto {
    Q_OBJECT
public:
    explicit MCFA(core::Contesto& ctx, QWidget* parent = nullptr);

    core::forms::CampoTesto* text8;  // register section
    QComboBox* Combo1;               // payment terms
    QPushButton* command5;           // "Aggiorna sc&heda"

protected:
    void closeEvent(QCloseEvent* e) override;
    DocumentoAcquisto documento() const override;
    void svuota() override;
    void intestatario_accettato(const accounts::VoceTrovata& voce) override;
};

// MCFA2, "Revisione fattura acquisto": the purchase invoice posted as ctx.numero_registrazione_revisione.
class MCFA2 : public ModuloAcquisto {
    Q_OBJECT
public:
    explicit MCFA2(core::Contesto& ctx, QWidget* parent = nullptr);

    core::forms::CampoTesto* text8;  // register section
    QCheckBox* check2;               // "Registra anche nello scadenzario"
};

}  // namespace postings::forms
