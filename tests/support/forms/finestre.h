#pragma once
// Driving modal windows from a test: the caller sits inside exec() while the window shows.
#include <QObject>
#include <QWidget>
#include <functional>

namespace test {

// Runs `azione` on the active modal window as soon as one shows and is active, once. A window the action leaves
// open after a fatal failure is closed at once, any other after a deadline with a failure: a test never hangs.
void quando_modale(QObject* padrone, std::function<void(QWidget*)> azione);

// In Qt's own file dialog `m`, the name field emptied, `nome` typed in it and Enter pressed: whether the dialog
// closed on it.
bool digita_nome_file(QWidget* m, const QString& nome);

// Closes a top-level window the way the window manager does when its close box is clicked.
void chiudi_dalla_cornice(QWidget* finestra);

// Under a font configuration of its own (FONTCONFIG_FILE, as the tests of window sizes with only the fonts of a
// freshly installed machine run), fails for each font family the machine offers beyond DejaVu and Liberation.
void controlla_caratteri_di_base();

}  // namespace test
