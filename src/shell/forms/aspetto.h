#pragma once
// Small pieces of look and placement shared by the shell's own windows.
#include <QColor>

#include "core/forms/twips.h"

class QDialog;
class QWidget;

namespace shell::forms {

using core::forms::px;

// Centres a window on the screen it is on (a form inside the main window: on the main window's area).
void centra_sullo_schermo(QWidget* finestra);

// A plain background colour.
void colore_sfondo(QWidget* finestra, const QColor& colore);

// For a window without a cancel that the user closed: the program ends at once (unless the window was already
// unloaded by its own code, which `scaricata` tells).
void termina_se_chiusa(QDialog* finestra, bool& scaricata);

}  // namespace shell::forms
