#include "office/forms/comandi_file.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace office::forms {

void tasti_file(QWidget* finestra, QAction* apri, QAction* salva, QAction* stampa, QAction* con_nome) {
    struct T {
        QAction* azione;
        const char* didascalia;
        QKeySequence tasto;
    };
    // Not QKeySequence::SaveAs, which some desktops leave without a key.
    for (const T& t : {T{apri, "Ap&ri", QKeySequence::Open}, T{salva, "&Salva", QKeySequence::Save},
                       T{stampa, "S&tampa", QKeySequence::Print},
                       T{con_nome, "Salva con nome", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}}) {
        QAction* a = t.azione;
        if (!a) continue;
        a->setText(t.didascalia);
        a->setIconText(t.didascalia);  // a tool button's caption, which keeps its "&" only when set so
        a->setShortcut(t.tasto);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        a->setToolTip(QString(t.didascalia).remove('&') + " (" + a->shortcut().toString(QKeySequence::NativeText) + ")");
        finestra->addAction(a);  // the shortcut's context: the window, not only its tool bar
    }
    if (con_nome)
        salva->setToolTip(salva->toolTip() + "; con nome: " + con_nome->shortcut().toString(QKeySequence::NativeText));
}

QString chiedi_file(core::Contesto& ctx, QWidget* padre, const QString& proposto, const DialogoSalva& dialogo,
                    const QStringList& filtri) {
    return (dialogo ? dialogo(padre, proposto, filtri) : core::forms::dialogo_salva(ctx, padre, proposto, filtri)).file;
}

QString file_da_salvare(core::Contesto& ctx, const QString& corrente, bool riscrivibile, QWidget* padre,
                        const QString& proposto, const DialogoSalva& dialogo, const QStringList& filtri) {
    if (!corrente.isEmpty() && riscrivibile) return corrente;
    return chiedi_file(ctx, padre, proposto, dialogo, filtri);
}

}  // namespace office::forms
