#pragma once
// VMC, "Prima Nota": the journal lines between two dates, all or of one document type; a double click opens the
// account detail window of the line's account.
#include <QWidget>
#include <array>

#include "core/contesto.h"
#include "core/forms/campi.h"

class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace journal::forms {

class VMC : public QWidget {
    Q_OBJECT
public:
    explicit VMC(core::Contesto& ctx, QWidget* parent = nullptr);

    core::forms::CampoData* Text1;
    core::forms::CampoData* text2;
    std::array<QRadioButton*, 9> Option;  // Option1 .. Option9
    QTreeWidget* XPLV1;

    // Fills the list from the two dates and the chosen type; false when a date was refused.
    bool elenca_movimenti();
    void apri_dettaglio(QTreeWidgetItem* riga);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::string filtro() const;
    // Both dates, each untouched one taking today's: the field refused (its refusal said, naming it), or none.
    core::forms::CampoData* data_rifiutata();
    // Leaving "Alla data": false keeps the focus there, when it is the date at fault.
    bool lascia_alla_data();
    void riempi_elenco();
    core::Contesto& ctx_;
    std::string elencata_dal_;  // the start date ("yyyymmdd") of the rows shown
};

}  // namespace journal::forms
