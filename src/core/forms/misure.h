#pragma once
// Widths measured in the fonts the machine has, so that what a list or a title holds shows whole: list columns
// and lines from a sample of the widest text they hold, windows from their title.
#include <QString>

class QAbstractItemView;
class QListView;
class QTreeView;
class QWidget;

namespace core::forms {

// The width a cell of `vista` needs to show `testo` whole: the text in the view's font and the item's margins.
int larghezza_cella(const QAbstractItemView* vista, const QString& testo);

// Widens column `colonna` of `vista` to what `campione` (the widest text the column holds) and the column's
// heading need; a column already wide enough keeps its width.
void adatta_colonna(QTreeView* vista, int colonna, const QString& campione);

// Keeps `elenco` at least as wide as a line like `campione` needs: the line, the frame and the vertical scroll bar.
void adatta_elenco(QListView* elenco, const QString& campione);

// Keeps `vista` at least as wide as its columns at their present widths, its frame and its vertical scroll bar
// need, so that the window shows the last column whole at its first size.
void adatta_alle_colonne(QTreeView* vista);

// The width the frame holding `form` (its sub-window, or the form itself when it is a window of its own) needs
// for its title to show whole: the title in the title bar's font and what the title bar puts beside it.
int larghezza_per_titolo(const QWidget* form);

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
