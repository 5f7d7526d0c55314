#include "core/forms/modale.h"

#include <QEvent>
#include <QVBoxLayout>

namespace core::forms {

CorniceModale::CorniceModale(QWidget* form, QWidget* parent) : QDialog(parent, CORNICE_MODALE), form_(form) {
    setWindowTitle(form->windowTitle());
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // A form of fixed size keeps it; a resizable one stays resizable.
    l->setSizeConstraint(QLayout::SetMinAndMaxSize);
    form->setParent(this);
    l->addWidget(form);
    form->installEventFilter(this);
    connect(form, &QObject::destroyed, this, &CorniceModale::form_chiusa);
}

CorniceModale::~CorniceModale() {
    // The form dies with the dialog: it must not call back into a dialog half destroyed.
    if (form_) {
        form_->removeEventFilter(this);
        disconnect(form_, nullptr, this, nullptr);
    }
}

void CorniceModale::reject() {
    if (form_ && !form_->isHidden()) {
        chiudendo_ = true;
        const bool chiusa = form_->close();
        chiudendo_ = false;
        if (!chiusa) return;
    }
    QDialog::reject();
}

bool CorniceModale::eventFilter(QObject* o, QEvent* e) {
    // Hidden on its own (not along with the dialog): the form closed itself.
    if (o == form_ && e->type() == QEvent::Hide && form_->isHidden() && !chiudendo_) form_chiusa();
    return QDialog::eventFilter(o, e);
}

void CorniceModale::form_chiusa() {
    if (isVisible()) done(QDialog::Accepted);
}

}  // namespace core::forms
