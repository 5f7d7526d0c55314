/*
 * Places and colours the shell's windows, and ends the program when a window that must be answered
 * is closed. Nothing is kept between calls: the caller owns the `scaricata` flag.
 */
#include "shell/forms/aspetto.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "core/forms/principale.h"

namespace shell::forms {

void termina_se_chiusa(QDialog* finestra, bool& scaricata) {
    if (scaricata) return;
    // Set before the program is told to end, so a second call during the closing returns at once.
    scaricata = true;
    if (auto* p = core::forms::principale()) p->termina_programma();
    finestra->done(QDialog::Rejected);
}

void centra_sullo_schermo(QWidget* finestra) {
    // A form inside the main window centres its frame there; any other centres its window on the screen.
    if (auto* cornice = qobject_cast<QMdiSubWindow*>(finestra->parentWidget())) {
        // A frame 1000 wide in an area 800 wide would land at -100; max raises that to 0, keeping
        // its top left corner in reach.
        if (QWidget* area = cornice->parentWidget())
            cornice->move(std::max(0, (area->width() - cornice->width()) / 2),
                          std::max(0, (area->height() - cornice->height()) / 2));
        return;
    }
    QWidget* w = finestra->window();
    QScreen* schermo = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!schermo) return;
    QRect area = schermo->geometry();
    w->move(area.x() + (area.width() - w->width()) / 2, area.y() + (area.height() - w->height()) / 2);
}

void colore_sfondo(QWidget* finestra, const QColor& colore) {
    QPalette p = finestra->palette();
    p.setColor(QPalette::Window, colore);
    finestra->setPalette(p);
    finestra->setAutoFillBackground(true);
}

}  // namespace shell::forms
