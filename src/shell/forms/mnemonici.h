#pragma once
// Alt and a letter inside a window of the main window's MDI area: the window's own control with that underlined
// letter takes it before the menu bar, whose letters count for the whole main window. Dialogs are windows of their
// own, where the menu bar's letters do not reach. A held Alt and letter acts once, in every window. Esc on a menu
// of the bar closes it and gives the focus back to the form.
#include <QObject>

class QMdiArea;
class QMenu;

namespace shell::forms {

// Watches the application's key events for the windows of one MDI area.
class MnemoniciForm : public QObject {
public:
    explicit MnemoniciForm(QMdiArea* area);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Esc on a menu of the main window's bar: true when it closed the menu and left the bar.
    bool chiudi_menu(QMenu* menu);

    QMdiArea* area_;
};

}  // namespace shell::forms
