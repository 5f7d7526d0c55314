#pragma once
// A transaction list on screen: a read-only table model over one engine list, and the view that shows it
// (hidden columns hidden, amounts on the right, several rows selectable on the resident lists, else one).
#include <QAbstractTableModel>
#include <QTableView>
#include <vector>

#include "communication/elenchi.h"

namespace communication::forms {

class ModelloElenco : public QAbstractTableModel {
    Q_OBJECT
public:
    ModelloElenco(Elenco& elenco, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& indice, int ruolo) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo) const override;

    const Elenco& elenco() const { return elenco_; }
    // Every change of the rows goes through here, so the view is redrawn once per batch.
    template <class F>
    void modifica(F&& f) {
        beginResetModel();
        f(elenco_);
        endResetModel();
    }

    // A change of cell texts alone: the rows, and the view's selection, stay.
    template <class F>
    void modifica_celle(F&& f) {
        f(elenco_);
        if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

private:
    Elenco& elenco_;
};

class VistaElenco : public QTableView {
    Q_OBJECT
public:
    VistaElenco(ModelloElenco* modello, const QString& nome, QWidget* parent = nullptr);

    ModelloElenco* modello() const { return modello_; }
    // The selected rows, counted from 0, top to bottom.
    std::vector<int> righe_selezionate() const;

private:
    ModelloElenco* modello_;
};

}  // namespace communication::forms
