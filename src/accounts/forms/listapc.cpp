/*
 * Window that shows the chart as a tree. The constructor reads the chart once and copies it into
 * tree items, so later changes to the chart do not show in a window already open.
 */
#include "accounts/forms/listapc.h"

#include <QApplication>
#include <QClipboard>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "accounts/albero.h"

namespace accounts::forms {

namespace {
// Depth first: the parent given to the constructor owns the new item and appends it last, which
// keeps the order of figli.
void aggiungi(QTreeWidgetItem* padre, const NodoAlbero& n) {
    auto* voce = new QTreeWidgetItem(padre, QStringList{QString::fromStdString(n.testo)});
    for (const auto& f : n.figli) aggiungi(voce, f);
}
}  // namespace

LISTAPC::LISTAPC(core::Contesto& ctx, QWidget* parent) : QWidget(parent) {
    setObjectName("LISTAPC");
    setWindowTitle("Struttura piano dei conti");
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setHeaderHidden(true);
    auto* l = new QVBoxLayout(this);
    l->addWidget(TreeView1);

    if (std::optional<NodoAlbero> radice = albero_piano_conti(ctx)) {  // else reported: the tree stays empty
        auto* r = new QTreeWidgetItem(TreeView1, QStringList{QString::fromStdString(radice->testo)});
        for (const auto& f : radice->figli) aggiungi(r, f);
    }
    // Only testo was copied into the items, so the text is what a click can give, not the node's
    // chiave.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [](QTreeWidgetItem* voce) {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(voce->text(0));
    });
}

}  // namespace accounts::forms
