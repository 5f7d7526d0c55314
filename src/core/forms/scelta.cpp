#include "core/forms/scelta.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QListWidget>
#include <QTreeWidget>

namespace core::forms {

namespace {

class InvioSceglie : public QObject {
public:
    InvioSceglie(QAbstractItemView* vista, std::function<void(const QModelIndex&)> scegli)
        : QObject(vista), vista_(vista), scegli_(std::move(scegli)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != vista_ || e->type() != QEvent::KeyPress) return QObject::eventFilter(o, e);
        auto* k = static_cast<QKeyEvent*>(e);
        const bool invio = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                           (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        // An item view would emit `activated` and pass Enter on as well: a dialog's default button would
        // then run after the choice.
        // A cell being edited has the keys itself: Enter reaches the view only outside an editor.
        if (!invio || !vista_->currentIndex().isValid()) return QObject::eventFilter(o, e);
        scegli_(vista_->currentIndex());
        return true;
    }

private:
    QAbstractItemView* vista_;
    std::function<void(const QModelIndex&)> scegli_;
};

}  // namespace

void alla_scelta(QAbstractItemView* vista, std::function<void(const QModelIndex&)> scegli) {
    QObject::connect(vista, &QAbstractItemView::doubleClicked, vista, scegli);
    vista->installEventFilter(new InvioSceglie(vista, std::move(scegli)));
}

void alla_scelta(QListWidget* lista, std::function<void(QListWidgetItem*)> scegli) {
    alla_scelta(static_cast<QAbstractItemView*>(lista),
                [lista, scegli = std::move(scegli)](const QModelIndex& i) { scegli(lista->itemFromIndex(i)); });
}

void alla_scelta(QTreeWidget* albero, std::function<void(QTreeWidgetItem*)> scegli) {
    alla_scelta(static_cast<QAbstractItemView*>(albero),
                [albero, scegli = std::move(scegli)](const QModelIndex& i) { scegli(albero->itemFromIndex(i)); });
}

}  // namespace core::forms
