#pragma once
// "Apri", "Salva" and "Stampa" of the office windows that keep a file (the spreadsheet, the word processor): their
// keys, and the file "Salva" writes.
#include <QString>
#include <QStringList>
#include <functional>

#include "core/forms/dialogo_salva.h"

class QAction;
class QWidget;

namespace core {
struct Contesto;
}

namespace office::forms {

// The file commands by keys, as on every desktop: Ctrl+O, Ctrl+S and Ctrl+P wherever the focus is in `finestra`
// (the cell or the text being typed in too), and an underlined letter each ("Ap&ri", "&Salva", "S&tampa"), clear
// of the menu bar's. `con_nome`, where the window has one: "Salva con nome" (Ctrl+Shift+S), which always asks for
// the file.
void tasti_file(QWidget* finestra, QAction* apri, QAction* salva, QAction* stampa, QAction* con_nome = nullptr);

using core::forms::SceltaFile;
// The save dialog titled "Salva", on `proposto`, with the window's filters; tests replace it. Empty: the program's
// own (`core::forms::dialogo_salva`).
using DialogoSalva = std::function<SceltaFile(QWidget* padre, const QString& proposto, const QStringList& filtri)>;
// The save dialog `dialogo`, or the program's own where it is empty: the file it names ("" when cancelled).
QString chiedi_file(core::Contesto& ctx, QWidget* padre, const QString& proposto, const DialogoSalva& dialogo,
                    const QStringList& filtri);

// Where "Salva" writes: over `corrente` (the file the document came from or was last saved as) when the window can
// write its kind back, without asking; otherwise where the save dialog says, proposing `proposto`. "" when the
// dialog is cancelled.
QString file_da_salvare(core::Contesto& ctx, const QString& corrente, bool riscrivibile, QWidget* padre,
                        const QString& proposto, const DialogoSalva& dialogo, const QStringList& filtri);

}  // namespace office::forms
