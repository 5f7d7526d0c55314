#pragma once
// What every form does by keys alike: it opens on its first field, a tab widget changes page by Ctrl+Tab and
// Ctrl+PgDn (Ctrl+Shift+Tab and Ctrl+PgUp back), wherever the focus is on the page, a grid that keeps Tab for
// its cells is left by Ctrl+Tab (Ctrl+Shift+Tab back), in a set of options the focus enters on the option
// chosen and the arrows move the choice with the focus, and in a list with no line chosen Home and Down choose
// the first line.
#include <QObject>

class QWidget;

namespace core::forms {

// A control the user types or chooses a value in: not a push button, not a tab, not a read-only text.
bool campo_modificabile(const QWidget* w);

// The first such control of `contenitore` along the focus chain that is visible and takes the focus by Tab;
// nullptr when it has none.
QWidget* primo_campo(QWidget* contenitore);

// Puts the focus on the form's first field, unless a field of the form holds it already (a form that chose
// one keeps it). A form without fields is left as it is.
void fuoco_al_primo_campo(QWidget* form);

// The application's page keys for tab widgets, its way out of grids, its keys of option sets and of lists, made
// at the first call and put before every other application filter at each call (a window that shows an MDI
// area's windows calls it once they show).
class TastiSchede : public QObject {
public:
    static TastiSchede& installa();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    explicit TastiSchede(QObject* parent) : QObject(parent) {}
};

}  // namespace core::forms
