#pragma once
// LISTAPC, "Struttura piano dei conti": the chart as a tree, built once when the window opens; a click copies
// a node's text to the clipboard.
#include <QWidget>

#include "core/contesto.h"

class QTreeWidget;

namespace accounts::forms {

class LISTAPC : public QWidget {
    Q_OBJECT
public:
    explicit LISTAPC(core::Contesto& ctx, QWidget* parent = nullptr);

    QTreeWidget* TreeView1;
};

}  // namespace accounts::forms
