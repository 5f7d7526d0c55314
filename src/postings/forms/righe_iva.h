#pragma once
// The rows of a VAT document form (counter-account, taxable amount, VAT code, VAT amount) with their handlers:
// the VAT computed on leaving the code, the VAT cell locked until the user unlocks it, the total kept on the
// header's field. The sales invoice and the customer credit note share them.
#include <QObject>
#include <array>
#include <span>
#include <vector>

#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "postings/vendite.h"

class QGridLayout;
class QLabel;

namespace postings::forms {

struct OpzioniRigheIva {
    int righe = RIGHE_FATTURA;
    // A single press on a locked VAT cell unlocks it (otherwise a double click only).
    bool sblocca_al_clic = false;
    // Leaving a taxable cell goes to its VAT code whatever the key (otherwise by Tab, Shift+Tab or code only).
    bool sempre_al_codice = false;
    // Revisions keep the loaded counter-account selected on entry.
    bool seleziona_contropartita = false;
};

class RigheIva : public QObject {
public:
    // The headings go in the first row of `griglia`, the rows under them; `totale` shows their sum.
    RigheIva(core::Contesto& ctx, QWidget* modulo, QGridLayout* griglia, core::forms::CampoImporto* totale,
             const OpzioniRigheIva& opzioni);

    std::vector<core::forms::CampoConto*> controp;
    std::vector<core::forms::CampoImporto*> imponibile;
    std::vector<core::forms::CampoTesto*> codiva;
    std::vector<core::forms::CampoImporto*> importoiva;

    // Chains the rows' tab order after `precedente`; gives the last field of the rows.
    QWidget* ordina_tabulazione(QWidget* precedente);
    void leggi(std::span<RigaFattura> righe) const;
    void mostra(std::span<const RigaFattura> righe);
    void svuota();
    void ricalcola_totale();
    void blocca_iva(int i);
    void sblocca_iva(int i);
    // Row 0 from the party's last document of that type ("nx"): its counter-account and VAT code.
    void proponi_prima_riga(const std::string& tipo, const std::string& codice_parte);
protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool calcola_iva_riga(int i);
    bool controlla_contropartita(int i);

    core::Contesto& ctx_;
    core::forms::CampoImporto* totale_;
    OpzioniRigheIva opzioni_;
};

QLabel* etichetta(QWidget* padre, const QString& testo, const char* nome);
// The header's total: read-only, grey, never reached by Tab.
core::forms::CampoImporto* campo_totale(core::Contesto& ctx, QWidget* padre);

// Copies the row widgets into a form's fixed arrays, which its callers and tests address by index.
template <class T, std::size_t N>
void copia_righe(std::array<T*, N>& destinazione, const std::vector<T*>& origine) {
    for (std::size_t i = 0; i < N && i < origine.size(); ++i) destinazione[i] = origine[i];
}

}  // namespace postings::forms
