/*
 * Shows a depreciation plan as an editable table and passes typed values to the engine's rules. An
 * edit starts in GrigliaPiano::edit, gets its line editor from DelegatoPiano, and is committed
 * through ModelloPiano::setData, which recalculates a copy of the plan and swaps it in only when
 * the engine accepts. The model holds the one plan that both the main view and the fixed left pane
 * draw, and the two views share a selection model. pianoRicalcolato follows later from the event
 * loop, so listeners see the plan already replaced.
 */
#include "assets/forms/griglia_piano.h"

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>
#include <QTimer>
#include <QValidator>

#include "core/forms/misure.h"
#include "core/forms/twips.h"

namespace assets::forms {

namespace {

// Captions and widths are both indexed by column number, so their entries must keep the same order
// as the COL_ constants.
const char* const INTESTAZIONI[COLONNE_PIANO] = {"",       "Anno",   "Costo",      "% Ord.",     "-Ri +Ac", "% Tot.",
                                                 "Quota ord.", "% Ant.", "Quota ant.", "Totale", "Note"};
// These are not pixels: the grid's constructor passes each one through core::forms::px.
const int LARGHEZZE[COLONNE_PIANO] = {400, 600, 1500, 870, 975, 854, 1500, 824, 1365, 1500, 4200};

// Relies on the amount and percentage columns being numbered without gaps from COL_COSTO to
// COL_QUOTA_TOTALE.
bool a_destra(int c) { return c >= COL_COSTO && c <= COL_QUOTA_TOTALE; }

// Each change of the text goes through the engine's filter; a refused one beeps and is dropped.
class ValidatoreCella : public QValidator {
public:
    ValidatoreCella(core::Contesto& ctx, VarianteGriglia v, int colonna, QObject* parent)
        : QValidator(parent), ctx_(ctx), variante_(v), colonna_(colonna) {}
    // The filter gets the whole text as it would become, not just the new character: typing "5"
    // after "12" tests "125". It must therefore accept half-typed values too, because there is no
    // intermediate state here and the line edit drops whatever is Invalid.
    State validate(QString& testo, int&) const override {
        if (filtra_tasto_piano(variante_, colonna_, testo.toStdString())) return Acceptable;
        ctx_.beep();
        return Invalid;
    }

private:
    core::Contesto& ctx_;
    VarianteGriglia variante_;
    int colonna_;
};

}  // namespace

// ---- ModelloPiano

ModelloPiano::ModelloPiano(core::Contesto& ctx, VarianteGriglia variante, QObject* parent)
    : QAbstractTableModel(parent), ctx_(ctx), variante_(variante) {}

// The full reset makes attached views drop their current cell and selection. setData avoids it for
// that reason and announces only the rows that change.
void ModelloPiano::imposta_piano(Piano piano) {
    beginResetModel();
    piano_ = std::move(piano);
    endResetModel();
}

// Row 0 can exist in the view without existing in piano_.righe, so code that indexes righe by a
// view row must check its size first, as data, flags, setData and GrigliaPiano::edit do.
int ModelloPiano::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // A plan not yet computed shows one empty row.
    return piano_.righe.empty() ? 1 : static_cast<int>(piano_.righe.size());
}

int ModelloPiano::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : COLONNE_PIANO; }

QVariant ModelloPiano::data(const QModelIndex& i, int role) const {
    if (!i.isValid()) return {};
    const int r = i.row(), c = i.column();
    const bool prenotata = r < static_cast<int>(piano_.righe.size()) && piano_.righe[r].rata_contabilizzata;
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // testo_cella is also asked about the placeholder row of an empty plan.
            return QString::fromStdString(testo_cella(piano_, r, c));
        case Qt::TextAlignmentRole:
            if (c == COL_NUMERO) return int(Qt::AlignCenter);
            return int((a_destra(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        case Qt::FontRole:
            if (stile_contabilizzate_ && prenotata) {
                QFont f("Courier New", 10);
                f.setStyleHint(QFont::Monospace);
                f.setItalic(true);
                f.setBold(false);
                return f;
            }
            return {};
        case Qt::BackgroundRole:
            // The button colour marks cells that are not for typing: closed columns, the number
            // column and, when the booked style is on, whole booked rows.
            if ((stile_contabilizzate_ && prenotata) || !colonna_modificabile(variante_, c) || c == COL_NUMERO)
                return QApplication::palette().button();
            return {};
        default:
            return {};
    }
}

QVariant ModelloPiano::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < COLONNE_PIANO)
        return QString::fromUtf8(INTESTAZIONI[section]);
    return QAbstractTableModel::headerData(section, o, role);
}

// Editability is decided by column here. A booked row can still carry the editable flag;
// modifica_consentita stops it in GrigliaPiano::edit and again in setData. The placeholder row can
// be selected but not edited.
Qt::ItemFlags ModelloPiano::flags(const QModelIndex& i) const {
    if (!i.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (i.row() < static_cast<int>(piano_.righe.size()) &&
        colonna_modificabile(variante_, i.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModelloPiano::setData(const QModelIndex& i, const QVariant& v, int role) {
    if (role != Qt::EditRole || !i.isValid() || i.row() >= static_cast<int>(piano_.righe.size())) return false;
    const int r = i.row(), c = i.column();
    const std::string testo = v.toString().toStdString();
    // Left as it was: no rebalance, no second warning.
    if (c == COL_NOTA ? testo == piano_.righe[r].nota_rata
                      : valore_cella(testo) == valore_colonna(piano_.righe[r], c))
        return false;
    if (!modifica_consentita(variante_, piano_.righe[r], c)) {
        ctx_.beep();
        return false;
    }
    // The engine works on a copy, so a refused value leaves piano_ and the view untouched. The
    // manual variant recalculates the edited row, the other one the plan, using the form's rate or
    // a default Valuta when no rate function was set.
    Piano nuovo = piano_;
    EsitoModifica esito = variante_ == VarianteGriglia::Manuale
                              ? ricalcola_riga(nuovo, r, c, testo)
                              : ricalcola_piano(nuovo, r, c, testo, aliquota_ ? aliquota_() : core::Valuta());
    if (!esito.accettata) {
        ctx_.beep();
        return false;
    }
    // Rows come and go at the end only: the view keeps its current cell and scroll position.
    const int prima = static_cast<int>(piano_.righe.size());
    // The plan is swapped between the begin and end calls, as Qt requires, so that rowCount
    // matches what was announced. Going from 5 rows to 7 inserts rows 5 to 6; going from 5 to 3
    // removes rows 3 to 4.
    const int dopo = static_cast<int>(nuovo.righe.size());
    if (dopo > prima) {
        beginInsertRows({}, prima, dopo - 1);
        piano_ = std::move(nuovo);
        endInsertRows();
    } else if (dopo < prima) {
        beginRemoveRows({}, dopo, prima - 1);
        piano_ = std::move(nuovo);
        endRemoveRows();
    } else {
        piano_ = std::move(nuovo);
    }
    // One edit can alter other cells and rows, so the whole table is declared changed.
    emit dataChanged(index(0, 0), index(rowCount() - 1, COLONNE_PIANO - 1));
    // The warning comes once the editor has closed on the new value.
    const core::Valuta totale = esito.totale_quote;
    // The total and column are captured by value because esito is gone when the timer fires. With
    // the model as context, the call is dropped if the model is destroyed first.
    QTimer::singleShot(0, this, [this, totale, c] { emit pianoRicalcolato(totale, c); });
    return true;
}

// ---- DelegatoPiano

DelegatoPiano::DelegatoPiano(core::Contesto& ctx, VarianteGriglia variante, QObject* parent)
    : QStyledItemDelegate(parent), ctx_(ctx), variante_(variante) {}

// A maximum length of zero or less means no limit is set. The validator is a child of the editor
// and is deleted with it.
QWidget* DelegatoPiano::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& i) const {
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    if (int n = lunghezza_massima(variante_, i.column()); n > 0) e->setMaxLength(n);
    e->setValidator(new ValidatoreCella(ctx_, variante_, i.column(), e));
    if (a_destra(i.column())) e->setAlignment(Qt::AlignRight);
    return e;
}

void DelegatoPiano::setEditorData(QWidget* editor, const QModelIndex& i) const {
    auto* e = static_cast<QLineEdit*>(editor);
    // Numbers are edited plain ("1234,5"), never with thousands points.
    QString t = i.data(Qt::EditRole).toString();
    if (i.column() != COL_NOTA) t.remove('.');
    // The validator judges the whole text at each change, so a starting text the filter refuses
    // would get in the way of typing; the editor opens empty instead.
    e->setText(filtra_tasto_piano(variante_, i.column(), t.toStdString()) ? t : QString());
}

// ---- GrigliaPiano

GrigliaPiano::GrigliaPiano(core::Contesto& ctx, VarianteGriglia variante, QWidget* parent)
    : QTableView(parent), ctx_(ctx), modello_(new ModelloPiano(ctx, variante, this)), fisse_(new QTableView(this)) {
    setObjectName("TDBGrid1");
    setModel(modello_);
    setItemDelegate(new DelegatoPiano(ctx, variante, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Lets Tab and Shift+Tab reach moveCursor as MoveNext and MovePrevious.
    setTabKeyNavigation(true);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = 0; c < COLONNE_PIANO; ++c) setColumnWidth(c, core::forms::px(LARGHEZZE[c]));
    for (int c : {COL_COSTO, COL_QUOTA_ORDINARIA, COL_QUOTA_ANTICIPATA, COL_QUOTA_TOTALE})
        core::forms::adatta_colonna_importo(this, c);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // The left pane: the same rows, columns 0 and 1, drawn over the main view's first two columns.
    fisse_->setObjectName("TDBGrid1_fisse");
    fisse_->setModel(modello_);
    // Must follow setModel, which gives the pane a selection model of its own. Sharing the main
    // view's keeps the current cell the same in both.
    fisse_->setSelectionModel(selectionModel());
    fisse_->setFocusPolicy(Qt::NoFocus);
    fisse_->verticalHeader()->hide();
    fisse_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fisse_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fisse_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fisse_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < COLONNE_PIANO; ++c) {
        // Widths are copied after the amount columns have been adjusted, so the pane's columns
        // match those beneath it.
        fisse_->setColumnWidth(c, columnWidth(c));
        fisse_->setColumnHidden(c, c > COL_ANNO);
    }
    viewport()->stackUnder(fisse_);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, fisse_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    // The two connections do not chase each other: setValue emits nothing when the value is
    // unchanged.
    connect(fisse_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    aggiorna_fisse();
}

// The pane starts inside the frame and covers the header plus the viewport height, so its rows
// line up with the main view's.
void GrigliaPiano::aggiorna_fisse() {
    const int larga = columnWidth(COL_NUMERO) + columnWidth(COL_ANNO) + frameWidth();
    fisse_->setGeometry(frameWidth(), frameWidth(), larga, viewport()->height() + horizontalHeader()->height());
}

void GrigliaPiano::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    aggiorna_fisse();
}

void GrigliaPiano::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    aggiorna_fisse();
}

bool GrigliaPiano::edit(const QModelIndex& i, EditTrigger trigger, QEvent* e) {
    const auto& righe = modello_->piano().righe;
    // Qt also calls edit() for triggers the grid does not use, such as a plain change of cell.
    // Those go to the base class, so moving onto a booked row does not beep.
    const bool richiesta = trigger & editTriggers();
    if (richiesta && i.isValid() && i.row() < static_cast<int>(righe.size()) &&
        colonna_modificabile(modello_->variante(), i.column()) &&
        !modifica_consentita(modello_->variante(), righe[i.row()], i.column())) {
        ctx_.beep();
        return false;
    }
    return QTableView::edit(i, trigger, e);
}

// Handles only left, right, Tab and Shift+Tab; other moves keep Qt's behaviour. Tab past the last
// column of the last row goes on from column 0 of row 0, and Shift+Tab does the reverse, while an
// arrow that finds no open column before the edge stays put.
QModelIndex GrigliaPiano::moveCursor(CursorAction azione, Qt::KeyboardModifiers m) {
    const QModelIndex cur = currentIndex();
    const VarianteGriglia v = modello_->variante();
    bool avanti = azione == MoveNext || azione == MoveRight;
    bool indietro = azione == MovePrevious || azione == MoveLeft;
    if (!cur.isValid() || (!avanti && !indietro)) return QTableView::moveCursor(azione, m);
    const bool a_capo = azione == MoveNext || azione == MovePrevious;
    const int righe = modello_->rowCount(), colonne = COLONNE_PIANO;
    int r = cur.row(), c = cur.column();
    // Locked columns are passed over; Tab goes on into the next or previous row.
    for (int passi = 0; passi < righe * colonne; ++passi) {
        c += avanti ? 1 : -1;
        if (c >= colonne || c < 0) {
            if (!a_capo) return cur;
            r += avanti ? 1 : -1;
            if (r >= righe) r = 0;
            if (r < 0) r = righe - 1;
            c = avanti ? 0 : colonne - 1;
        }
        // Only the column is tested, so cells of booked rows are still stops. The loop takes at
        // most rows times columns steps, which brings it back to the starting cell, so it also
        // ends when no column is open.
        if (colonna_modificabile(v, c)) return modello_->index(r, c);
    }
    return cur;
}

}  // namespace assets::forms
