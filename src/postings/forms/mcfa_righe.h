#pragma once
// The posting rows of the purchase forms (16 on the invoice, 9 on the credit note): counter-account, taxable
// amount, VAT code and VAT amount. Leaving a code computes the row's VAT; every amount change recomputes the
// total shown in the header. A VAT cell stays locked and grey until a value is put into it or it is clicked.
#include <QObject>
#include <vector>

#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "postings/acquisti.h"

class QGridLayout;
class QLabel;
class QWidget;

namespace postings::forms {

// Computed cells, read-only: light grey.
inline constexpr const char* SFONDO_CALCOLATO = "background-color: #E0E0E0;";

// A caption with the control name the forms give it.
QLabel* etichetta(QWidget* padre, const QString& testo, const char* nome);

class RigheAcquisto : public QObject {
    Q_OBJECT
public:
    // The cells are children of `modulo`; `totale` is the header's read-only total.
    RigheAcquisto(core::Contesto& ctx, int righe, core::forms::CampoImporto* totale, QWidget* modulo);

    QGridLayout* griglia;  // captions and cells
    std::vector<core::forms::CampoConto*> controp;
    std::vector<core::forms::CampoImporto*> imponibile;
    std::vector<core::forms::CampoTesto*> codiva;
    std::vector<core::forms::CampoImporto*> importoiva;

    // The rows as the save reads them, the amount cells as shown.
    std::vector<RigaFattura> righe() const;
    // Empties every cell and locks the VAT cells again.
    void svuota();
    void ricalcola_totale();
    void sblocca_iva(int i);
    QWidget* cella(CampoAcquisto c, int riga) const;
    // Tab order from `precedente` through the rows; the last cell visited.
    QWidget* ordina_tab(QWidget* precedente);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool calcola_iva_riga(int i);
    bool controlla_contropartita(int i);
    void blocca_iva(int i);

    core::Contesto& ctx_;
    core::forms::CampoImporto* totale_;
};

}  // namespace postings::forms
