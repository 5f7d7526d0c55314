#pragma once
// The edit pop-up menu ("PopMenu1": "Taglia", "Copia", "Incolla", "Seleziona tutto") that a right click on
// any input field of any form opens at the mouse pointer. Installed once for the whole application: an event
// filter catches the context-menu request of line edits, text edits and spin boxes, so no form builds a
// context menu of its own. A field that wants another menu (the spreadsheet grid, the word processor, the
// notes) sets a context-menu policy other than Qt::DefaultContextMenu and is left alone.
#include <QObject>
#include <QPoint>
#include <QString>

class QApplication;
class QMenu;
class QWidget;

namespace core::forms {

// Item keys of the edit menu.
inline constexpr const char* VOCE_TAGLIA = "popa";
inline constexpr const char* VOCE_COPIA = "popb";
inline constexpr const char* VOCE_INCOLLA = "popc";
inline constexpr const char* VOCE_SELEZIONA_TUTTO = "popd";

class MenuModifica : public QObject {
    Q_OBJECT
public:
    // The application's edit menu, created and installed at the first call.
    static MenuModifica& installa();
    QMenu* menu() const { return menu_; }

    // `menu_modifica`: closes a pop-up still open, gives the focused field the focus again and opens the
    // menu at `posizione` (screen coordinates). The items act on the field that has the focus.
    void apri(const QPoint& posizione);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    explicit MenuModifica(QObject* parent);
    QMenu* menu_;
};

// Opens the edit menu at the mouse pointer.
void menu_modifica();

// A field without the edit menu: a right click on it opens nothing.
void senza_menu_modifica(QWidget* campo);

// The input field a widget belongs to (a text edit's viewport, a spin box's line edit), or nullptr when it is
// not part of an input field.
QWidget* campo_di_input(QWidget* widget);

// Carries out an edit-menu item on a field; any step the field cannot do is skipped, nothing reported.
// "popa" cut, "popb" copy (the clipboard is emptied, then takes the selection as plain text; "popa" then
// removes the selection), "popc" paste (the clipboard's text, possibly empty, replaces the selection),
// "popd" select all.
void esegui_voce_modifica(const QString& chiave, QWidget* campo);

}  // namespace core::forms
