#pragma once
// The plan grid: a table over the engine's plan, one model and view for the registration, change, view and
// manual-plan forms. The rules (what a cell takes, the rebalance) are the engine's; this only shows them.
#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

#include "assets/griglia.h"
#include "assets/piano.h"
#include "core/contesto.h"

namespace assets::forms {

// The caption above a plan grid: it says when the plan was typed by hand.
inline const char* didascalia_piano(bool manuale) {
    return manuale ? "Piano ammortamento (registrato manualmente)" : "Piano ammortamento";
}

class ModelloPiano : public QAbstractTableModel {
    Q_OBJECT
public:
    ModelloPiano(core::Contesto& ctx, VarianteGriglia variante, QObject* parent = nullptr);

    // The rate the rebalance works with (the form's rate field).
    void imposta_aliquota(std::function<core::Valuta()> f) { aliquota_ = std::move(f); }
    // Booked rows drawn in their own style (change, view and manual plan).
    void imposta_stile_contabilizzate(bool si) { stile_contabilizzate_ = si; }

    const Piano& piano() const { return piano_; }
    void imposta_piano(Piano piano);
    // Back to the single empty row.
    void svuota() { imposta_piano({}); }
    VarianteGriglia variante() const { return variante_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& i, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int role) override;

signals:
    // After an accepted change has been committed, with the plan's total instalments.
    void pianoRicalcolato(core::Valuta totale_quote, int colonna);

private:
    core::Contesto& ctx_;
    VarianteGriglia variante_;
    Piano piano_;
    std::function<core::Valuta()> aliquota_;
    bool stile_contabilizzate_ = false;
};

// The cell editor: at most the column's characters, each typed character through the engine's filter (a beep
// when it is refused).
class DelegatoPiano : public QStyledItemDelegate {
    Q_OBJECT
public:
    DelegatoPiano(core::Contesto& ctx, VarianteGriglia variante, QObject* parent = nullptr);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override;
    void setEditorData(QWidget* editor, const QModelIndex& i) const override;

private:
    core::Contesto& ctx_;
    VarianteGriglia variante_;
};

// `TDBGrid1`: Tab and arrows stop only on open cells, Tab wraps to the next row; columns 0 and 1 stay at the
// left while the others scroll.
class GrigliaPiano : public QTableView {
    Q_OBJECT
public:
    GrigliaPiano(core::Contesto& ctx, VarianteGriglia variante, QWidget* parent = nullptr);
    ModelloPiano* modello() const { return modello_; }

protected:
    QModelIndex moveCursor(CursorAction azione, Qt::KeyboardModifiers m) override;
    // A booked row keeps its numbers: starting to edit one beeps.
    bool edit(const QModelIndex& i, EditTrigger trigger, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void aggiorna_fisse();

    core::Contesto& ctx_;
    ModelloPiano* modello_;
    QTableView* fisse_;  // the left pane: columns 0 and 1
};

}  // namespace assets::forms
