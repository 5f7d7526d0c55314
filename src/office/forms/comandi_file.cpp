#include "office/forms/comandi_file.h"

#include <QAction>
#include <QFileDialog>
#include <QKeySequence>
#include <QRegularExpression>
#include <QWidget>

namespace office::forms {

namespace {

// The extensions a filter names: "Ipertesto (*.htm *.html)" gives "htm", "html".
QStringList estensioni(const QString& filtro) {
    static const QRegularExpression modello(R"(\*\.(\w+))");
    QStringList r;
    for (const QRegularExpressionMatch& m : modello.globalMatch(filtro)) r << m.captured(1);
    return r;
}

}  // namespace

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

SceltaFile dialogo_salva_sistema(QWidget* padre, const QString& proposto, const QStringList& filtri) {
    SceltaFile s;
    s.file = QFileDialog::getSaveFileName(padre, "Salva", proposto, filtri.join(";;"), &s.filtro);
    return s;
}

QString con_estensione(const SceltaFile& scelta, const QStringList& filtri) {
    for (const QString& f : filtri)
        for (const QString& e : estensioni(f))
            if (scelta.file.endsWith("." + e, Qt::CaseInsensitive)) return scelta.file;
    const QStringList scelta_estensioni = estensioni(scelta.filtro.isEmpty() ? filtri.value(0) : scelta.filtro);
    return scelta_estensioni.isEmpty() ? scelta.file : scelta.file + "." + scelta_estensioni.front();
}

QString file_da_salvare(const QString& corrente, bool riscrivibile, QWidget* padre, const QString& proposto,
                        const DialogoSalva& dialogo, const QStringList& filtri) {
    if (!corrente.isEmpty() && riscrivibile) return corrente;
    const SceltaFile s = dialogo ? dialogo(padre, proposto, filtri) : dialogo_salva_sistema(padre, proposto, filtri);
    return s.file.isEmpty() ? QString() : con_estensione(s, filtri);
}

}  // namespace office::forms
