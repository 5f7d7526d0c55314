/*
 * Puts one engine list on screen as a flat table that cannot be edited in place. The view asks the
 * model for cells and headers, and the model reads them from the list at each call without keeping
 * a copy, so the list must outlive the model. The column table of the list's type tells both which
 * columns exist, how wide they are and which hold amounts.
 */
#include "communication/forms/modello_elenco.h"

#include <QHeaderView>
#include <algorithm>

#include "core/forms/misure.h"

namespace communication::forms {

ModelloElenco::ModelloElenco(Elenco& elenco, QObject* parent) : QAbstractTableModel(parent), elenco_(elenco) {}

int ModelloElenco::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children here; the full count would make the
    // table look like a tree.
    return parent.isValid() ? 0 : elenco_.numero_righe();
}

int ModelloElenco::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : elenco_.numero_colonne();
}

QVariant ModelloElenco::data(const QModelIndex& indice, int ruolo) const {
    if (!indice.isValid()) return {};
    const Colonna& c = colonne(elenco_.tipo())[static_cast<std::size_t>(indice.column())];
    if (ruolo == Qt::DisplayRole) {
        const std::string_view testo = elenco_.cella(indice.row(), indice.column());
        // Names are kept with "&" doubled; the list shows one.
        if (indice.column() == 0) return QString::fromStdString(nome_da_elenco(testo));
        return QString::fromUtf8(testo.data(), static_cast<qsizetype>(testo.size()));
    }
    if (ruolo == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (c.importo ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

QVariant ModelloElenco::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const {
    // The range is checked before the cast below, where a section of -1 would become a huge index.
    if (orientamento != Qt::Horizontal || sezione < 0 || sezione >= elenco_.numero_colonne()) return {};
    const Colonna& c = colonne(elenco_.tipo())[static_cast<std::size_t>(sezione)];
    if (ruolo == Qt::DisplayRole) return QString::fromUtf8(c.intestazione);
    if (ruolo == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (c.importo ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

VistaElenco::VistaElenco(ModelloElenco* modello, const QString& nome, QWidget* parent)
    : QTableView(parent), modello_(modello) {
    setObjectName(nome);
    // The model comes first: until it is set the header has no sections, so the hiding and widths
    // below would have nothing to act on.
    setModel(modello);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(ha_chiave(modello->elenco().tipo()) ? QAbstractItemView::ExtendedSelection
                                                         : QAbstractItemView::SingleSelection);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setStretchLastSection(false);
    const auto& col = colonne(modello->elenco().tipo());
    for (int k = 0; k < static_cast<int>(col.size()); ++k) {
        const Colonna& c = col[static_cast<std::size_t>(k)];
        // Width 0 marks a column to hide. It stays in the model, so column numbers match those of
        // the list.
        if (c.larghezza == 0) {
            setColumnHidden(k, true);
            continue;
        }
        setColumnWidth(k, c.larghezza);
        if (c.importo) core::forms::adatta_colonna_importo(this, k);
    }
}

// Ranges follow the order of selection: 5-6 and then 2-2 give 5, 6, 2, sorted to 2, 5, 6. The sort
// must precede unique, which drops only adjacent repeats.
std::vector<int> VistaElenco::righe_selezionate() const {
    std::vector<int> righe;
    if (!selectionModel()) return righe;
    // By ranges, not by cells: a whole list selected is one range, not rows times columns of indexes.
    for (const QItemSelectionRange& s : selectionModel()->selection())
        for (int r = s.top(); r <= s.bottom(); ++r) righe.push_back(r);
    std::sort(righe.begin(), righe.end());
    righe.erase(std::unique(righe.begin(), righe.end()), righe.end());
    return righe;
}

}  // namespace communication::forms
