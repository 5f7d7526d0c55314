#pragma once
// Choosing a line of a list: what a double click on a line does, Enter on the current line does too, so that
// every list that acts on a double click can be worked from the keyboard.
#include <functional>

class QAbstractItemView;
class QListWidget;
class QListWidgetItem;
class QModelIndex;
class QTreeWidget;
class QTreeWidgetItem;

namespace core::forms {

// `scegli` runs once for a double click on a line and once for Enter (or the keypad's Enter) on the current line.
// Enter is taken by the list then: it does not go on to the window's default button. With no current line Enter
// is left to whoever takes it.
void alla_scelta(QAbstractItemView* vista, std::function<void(const QModelIndex&)> scegli);
void alla_scelta(QListWidget* lista, std::function<void(QListWidgetItem*)> scegli);
void alla_scelta(QTreeWidget* albero, std::function<void(QTreeWidgetItem*)> scegli);

}  // namespace core::forms
