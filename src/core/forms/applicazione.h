#pragma once
// The program's place on the desktop: its icon, and Qt's own dialogs and buttons in Italian.
#include <QIcon>

class QCoreApplication;
class QTranslator;

namespace core::forms {

// The program's icon (windows, task bar, the desktop entry).
QIcon icona_programma();

// Loads Qt's Italian translations (file dialogs, print dialogs, standard buttons) from Qt's translations
// folder. Returns the translator installed, owned by `app`; nullptr when the system has none.
QTranslator* installa_traduzioni_qt(QCoreApplication& app);

}  // namespace core::forms
