#pragma once
// regxx, "Registrazione schema causale automatizzata": creates, replaces and deletes automated posting schemes.
// Leaving "Causale:" loads the scheme of that code over a cleared form; an unknown code keeps the rows on screen,
// so they can be saved under it.
#include <QWidget>
#include <array>

#include "core/contesto.h"
#include "core/forms/campi_conto.h"
#include "journal/causali_automatiche.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace journal::forms {

class regxx : public QWidget {
    Q_OBJECT
public:
    explicit regxx(core::Contesto& ctx, QWidget* parent = nullptr);

    QLineEdit* Text1;  // scheme code
    QLineEdit* text2;  // posting description
    std::array<core::forms::CampoConto*, RIGHE_CAUSALE> conto{};
    std::array<QLineEdit*, RIGHE_CAUSALE> agg{};
    std::array<QGroupBox*, RIGHE_CAUSALE> Frame1{};
    // The sides of a row exclude each other; tool buttons, so that 28 of them need no mnemonics of their own.
    std::array<QToolButton*, RIGHE_CAUSALE> Option1{};  // "Dare"
    std::array<QToolButton*, RIGHE_CAUSALE> Option2{};  // "Avere"
    QPushButton* command1;  // "&Registra"
    QPushButton* Command2;  // "&Elimina"
    QPushButton* command3;  // "Nuovo &sottoc."
    QPushButton* command4;  // "&Annulla"

    // The scheme as the rows show it.
    CausaleAutomatica causale() const;
    // Loading of the code typed: true when a scheme was found and shown.
    bool carica_causale();
    bool registra_causale();
    void elimina_causale();

private:
    void mostra(const CausaleAutomatica& c);
    void svuota();

    core::Contesto& ctx_;
};

}  // namespace journal::forms
