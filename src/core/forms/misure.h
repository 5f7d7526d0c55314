#pragma once
// Widths measured in the fonts the machine has, so that what a list or a title holds shows whole: list columns
// and lines from a sample of the widest text they hold, windows from their title.
#include <QList>
#include <QString>

class QAbstractItemView;
class QListView;
class QTreeView;
class QWidget;

namespace core::forms {

// The width a cell of `vista` needs to show `testo` whole: the text in the view's font and the item's margins.
int larghezza_cella(const QAbstractItemView* vista, const QString& testo);

// Widens column `colonna` of `vista` (a tree or a table) to what `campione` (the widest text the column holds) and
// the column's heading need; a column already wide enough keeps its width.
void adatta_colonna(QAbstractItemView* vista, int colonna, const QString& campione);

// The widest amount a list shows: eleven integer digits, the most an amount field takes, and a minus sign.
inline constexpr const char* CAMPIONE_IMPORTO = "-99.999.999.999,99";
// Widens amount column `colonna` of `vista` so that every amount up to CAMPIONE_IMPORTO shows whole.
void adatta_colonna_importo(QAbstractItemView* vista, int colonna);

// Keeps `elenco` at least as wide as a line like `campione` needs: the line, the frame and the vertical scroll bar.
void adatta_elenco(QListView* elenco, const QString& campione);

// Keeps `vista` (a tree or a table) at least as wide as its columns at their present widths, its frame and its vertical scroll bar
// need, so that the window shows the last column whole at its first size.
void adatta_alle_colonne(QAbstractItemView* vista);

// The width the frame holding `form` (its sub-window, or the form itself when it is a window of its own) needs
// for its title to show whole: the title in the title bar's font and what the title bar puts beside it.
int larghezza_per_titolo(const QWidget* form);

// Widens `form`, before it shows, so that each of `viste` (lists standing alike, one a page) shows its columns
// side by side, as far as the screen's width lets the form grow: a list wider than that keeps its scroll bar.
void allarga_alle_colonne(QWidget* form, const QList<QAbstractItemView*>& viste);

// Grows `form`, before it shows, to the size its layout asks for at least: the frame in the main window takes the
// size the form was given, and a form given less would cut what it holds (a list's last column, a button).
void cresci_al_minimo(QWidget* form);

// Keeps the frame of `form` at least as wide as its title needs, from the moment the frame shows it.
void adatta_al_titolo(QWidget* form);

// Grows the frame of `form` to the height its layout now asks for (a part of it just shown), as far as the area
// the frame stands in lets it, moving it up where its bottom would leave the area. Fields of a fixed height then
// keep it, and what may shrink gives way when the area is too short.
void fai_posto(QWidget* form);
// The part shown for fai_posto hidden again: the frame goes back to the height it had before it grew, so that
// the rest of the form closes up. A frame that did not grow, or that is maximised, stays as it is.
void togli_posto(QWidget* form);

}  // namespace core::forms
