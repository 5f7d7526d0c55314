#pragma once
// Modal windows: the one frame they all have, and the dialog that shows a plain form modally.
#include <QDialog>
#include <QPointer>

namespace core::forms {

// A title and a close box; no minimise or maximise.
inline constexpr Qt::WindowFlags CORNICE_MODALE =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// Holds a plain form while it is shown modally. The close box and Esc ask the form to close (a form that
// refuses keeps the window open); the form closing or deleting itself ends the dialog. The form is a child
// of the dialog and goes with it.
class CorniceModale : public QDialog {
    Q_OBJECT
public:
    explicit CorniceModale(QWidget* form, QWidget* parent = nullptr);
    ~CorniceModale() override;

    QWidget* form() const { return form_; }

    void reject() override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void form_chiusa();

    QPointer<QWidget> form_;
    bool chiudendo_ = false;
};

}  // namespace core::forms
