#pragma once
// The save dialog of every window that writes a file the user names: the name it gives back is the file written,
// and a file that is there already is asked about before the dialog closes.
#include <QString>
#include <QStringList>
#include <utility>

class QWidget;

namespace core {
struct Contesto;
}

namespace core::forms {

// A save dialog's answer: the file named ("" when cancelled) and the filter chosen.
struct SceltaFile {
    SceltaFile(QString f = {}, QString scelto = {}) : file(std::move(f)), filtro(std::move(scelto)) {}
    QString file;
    QString filtro;
};

// The file a name typed in the dialog stands for, under the filter chosen (`filtro`, "" for the first of
// `filtri`, as "Cartella di lavoro (*.xlsx)"). A name ending in an extension of one of the filters is taken as it
// is; any other gets the filter's extension ("bilancio", "Bilancio al 31.12.2024", "Verbale ass.soci"), except one
// ending in the extension of another kind the program knows ("x.ods"), which is proposed with the filter's in its
// place ("x.xlsx") and marked `altro_tipo`, for the user to confirm.
struct NomeDaSalvare {
    QString file;
    bool altro_tipo = false;
};
NomeDaSalvare nome_da_salvare(const QString& nome, const QString& filtro, const QStringList& filtri);

// Qt's own save dialog (not the desktop's: the same everywhere, and the extension rule is ours), titled `titolo`,
// on `proposto`. It closes on the name `nome_da_salvare` gives, shown in its name field: another kind's extension
// is asked about first, then a file that exists ("Il file ... esiste già. Sostituirlo?", No by default); a "No"
// keeps the dialog open for another name. The questions go through `ctx`'s messages.
SceltaFile dialogo_salva(Contesto& ctx, QWidget* padre, const QString& proposto, const QStringList& filtri,
                         const QString& titolo = "Salva");

}  // namespace core::forms
