#pragma once
// STRIV, STRIA, STRIC: the VAT register print dialogs, one class with the register's kind. The user chooses the
// section and month, the page options and the title; OK prints and leaves the dialog open.
#include <QWidget>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/forms/attesa.h"
#include "journal/forms/stampe_giornale.h"
#include "vat/stampa_registri.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vat::forms {

class STRI : public journal::forms::FormStampa {
    Q_OBJECT
public:
    STRI(core::Contesto& ctx, TipoRegistro tipo, QWidget* parent = nullptr);

    QLineEdit* Text1;                 // "Registro:", one digit 1-9
    QLabel* Label2 = nullptr;         // last month printed for good (sales and purchases)
    std::array<QRadioButton*, 12> mese;  // mese1 .. mese12
    QCheckBox* Check1;                // "Stampa definitiva"; in STRIC the company heading box
    QCheckBox* Check3 = nullptr;      // "Intestazione azienda " (sales and purchases)
    QCheckBox* Check4;                // "Numerazione fogli dal n.:"
    QLineEdit* text10;                // first page
    QCheckBox* Check5;                // year/number
    QCheckBox* Check9 = nullptr;      // "Stampa numero fattura/anno" (sales)
    QCheckBox* Check2;                // "Anteprima di stampa"
    QLineEdit* text40;                // "Salto righe iniziali:"
    QLineEdit* text50;                // title
    QPushButton* command1;
    QPushButton* Command2;

    QCheckBox* casella_intestazione() const;
    std::string mese_scelto() const;  // "01".."12"
    void componi_titolo_registro();
    // What OK hands to the register print.
    OpzioniRegistro opzioni() const;
    void stampa();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostra_ultimo_mese(int posizione, bool nessuno);
    void mostra_mese(const std::optional<std::string>& mese, bool nessuno);
    // The month a definitive print stores over becomes `mese`; the month after it (January before the first)
    // is proposed, and its pages as `proponi_fogli` proposes them.
    void tieni_mese(const std::optional<std::string>& mese);
    // The pages numbered as the register's last print for good among `stampate` numbered them, from the page
    // after the last one recorded (1 when none is recorded and the field holds no page).
    void proponi_fogli(const std::vector<core::RecStampaDefinitiva>& stampate);
    // The register's run on `o`; an exception is told, after the run has dropped its document.
    EsitoRegistro esegui(const OpzioniRegistro& o, core::forms::CursoreAttesa& attesa);
    const FormatoRegistro& f_;
    std::string sezione_letta_;              // the section whose month a definitive print stores over
    std::optional<std::string> mese_letto_;  // that month as shown; nothing when the read failed
};

}  // namespace vat::forms
