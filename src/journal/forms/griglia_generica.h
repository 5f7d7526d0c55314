#pragma once
// What the generic posting and its revision share: the header fields, the grid of 20 visible rows over a row store
// of 100 (five pages), the account cells with F5, F9 and completion, the amount cells with F6.
#include <QWidget>
#include <array>
#include <optional>

#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "journal/movimento_generico.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QGridLayout;

namespace journal::forms {

class GrigliaGenerica : public QWidget {
    Q_OBJECT
public:
    core::forms::CampoData* Text1;  // registration date
    QLineEdit* text2;               // document number
    core::forms::CampoData* text3;  // document date
    core::forms::CampoTesto* text4;  // posting description
    std::array<core::forms::CampoConto*, RIGHE_PAGINA> conto{};
    std::array<QLineEdit*, RIGHE_PAGINA> agg{};
    std::array<core::forms::CampoImporto*, RIGHE_PAGINA> dare{};
    std::array<core::forms::CampoImporto*, RIGHE_PAGINA> avere{};
    std::array<QLabel*, RIGHE_PAGINA + 1> LabelX{};  // 1 to 20
    QSpinBox* Spin1;

    // The row store, rows 0 to 99; what the check and the save read.
    const std::array<RigaGenerica, RIGHE_GENERICO>& righe() const { return righe_; }

protected:
    GrigliaGenerica(core::Contesto& ctx, const char* etichetta_conto, QWidget* parent);

    // The posting as typed: the field being edited is taken (core::forms::prendi_campo_in_corso, once only when
    // the save's button took it already), then the visible page is committed to the store. False when the field
    // refuses its value (it keeps the focus).
    bool raccogli(MovimentoGenerico& g);
    // Shows a posting: header fields and rows from row 0, page 0.
    void mostra_movimento(const MovimentoGenerico& g);
    // Empties the document, the description and every row; the registration date stays.
    void svuota();
    QGridLayout* campi() const { return campi_; }

    core::Contesto& ctx_;
    // A revision: the first line of the posting as loaded, once loaded.
    std::optional<core::RecMovContabile> letta_;

private:
    void mostra_pagina();
    void impegna_pagina();
    bool controlla_contropartita(int r);
    void ripeti_importo_precedente(int r, bool in_dare);

    std::array<RigaGenerica, RIGHE_GENERICO> righe_{};
    int pagina_ = 0;
    QGridLayout* campi_ = nullptr;
};

}  // namespace journal::forms
