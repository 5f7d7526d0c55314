/*
 * Gives line edits, text edits and spin boxes one shared pop-up menu. The application-wide event
 * filter recognises the field behind a context-menu request and calls apri, which stores the
 * focused widget in bersaglio before showing the menu. A triggered item then runs
 * esegui_voce_modifica on that stored widget, where campo_di_input and the casts pick the routine
 * for its class.
 */
#include "core/forms/menu_modifica.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace core::forms {

namespace {

// Turns null if the field is destroyed while the menu is open; campo_di_input then returns nullptr
// and the item does nothing.
QPointer<QWidget> bersaglio;  // the field the open menu acts on

template <class Editor>
void esegui_su_testo(const QString& chiave, Editor* editor) {
    QClipboard* appunti = QGuiApplication::clipboard();
    // textCursor() hands out a copy, so a change made through it needs setTextCursor to move the
    // editor's own cursor.
    QTextCursor cursore = editor->textCursor();
    if (chiave == VOCE_TAGLIA || chiave == VOCE_COPIA) {
        appunti->clear();
        // Taken through the fragment because QTextCursor::selectedText() separates paragraphs with
        // U+2029 instead of line breaks.
        appunti->setText(cursore.selection().toPlainText());
        if (chiave == VOCE_TAGLIA && !editor->isReadOnly()) {
            cursore.removeSelectedText();
            editor->setTextCursor(cursore);
        }
    } else if (chiave == VOCE_INCOLLA) {
        if (editor->isReadOnly()) return;
        cursore.insertText(appunti->text());
        editor->setTextCursor(cursore);
    } else if (chiave == VOCE_SELEZIONA_TUTTO) {
        editor->selectAll();
    }
}

void esegui_su_riga(const QString& chiave, QLineEdit* riga) {
    QClipboard* appunti = QGuiApplication::clipboard();
    if (chiave == VOCE_TAGLIA || chiave == VOCE_COPIA) {
        appunti->clear();
        appunti->setText(riga->selectedText());
        // Inserting an empty string is what deletes the selection. A read-only field has still had
        // its selection copied, so a cut there acts as a copy.
        if (chiave == VOCE_TAGLIA && !riga->isReadOnly() && riga->hasSelectedText()) riga->insert(QString());
    } else if (chiave == VOCE_INCOLLA) {
        if (!riga->isReadOnly()) riga->insert(appunti->text());
    } else if (chiave == VOCE_SELEZIONA_TUTTO) {
        riga->selectAll();
    }
}

}  // namespace

QWidget* campo_di_input(QWidget* widget) {
    if (!widget) return nullptr;
    QWidget* genitore = widget->parentWidget();
    if (qobject_cast<QLineEdit*>(widget)) {
        // The spin box stands for its inner line edit, so the filter also consults the spin box's
        // own context-menu policy; esegui_voce_modifica goes back down to the line edit.
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(genitore)) return spin;
        return widget;
    }
    if (qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
        qobject_cast<QAbstractSpinBox*>(widget)) {
        return widget;
    }
    // Text edits receive the right click on their viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(genitore); area && area->viewport() == widget) {
        if (qobject_cast<QTextEdit*>(area) || qobject_cast<QPlainTextEdit*>(area)) return area;
    }
    return nullptr;
}

void esegui_voce_modifica(const QString& chiave, QWidget* campo) {
    campo = campo_di_input(campo);
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(campo)) campo = spin->findChild<QLineEdit*>();
    if (auto* riga = qobject_cast<QLineEdit*>(campo)) {
        esegui_su_riga(chiave, riga);
    } else if (auto* testo = qobject_cast<QTextEdit*>(campo)) {
        esegui_su_testo(chiave, testo);
    } else if (auto* semplice = qobject_cast<QPlainTextEdit*>(campo)) {
        esegui_su_testo(chiave, semplice);
    }
}

MenuModifica::MenuModifica(QObject* parent) : QObject(parent), menu_(new QMenu) {
    menu_->setObjectName("PopMenu1");
    auto voce = [this](const char* chiave, const char* testo) {
        QAction* azione = menu_->addAction(testo);
        azione->setObjectName(chiave);
        // bersaglio is read when the item is triggered, not when it is connected, so one set of
        // actions serves whichever field had the focus.
        connect(azione, &QAction::triggered, this, [chiave] { esegui_voce_modifica(chiave, bersaglio); });
    };
    voce(VOCE_TAGLIA, "Taglia");
    voce(VOCE_COPIA, "Copia");
    voce(VOCE_INCOLLA, "Incolla");
    menu_->addSeparator();
    voce(VOCE_SELEZIONA_TUTTO, "Seleziona tutto");
    // The menu has no parent widget to delete it, so it goes with this object. The pointer is
    // captured by value because the members are already gone when destroyed is emitted.
    connect(this, &QObject::destroyed, menu_, [menu = menu_] { delete menu; });
}

MenuModifica& MenuModifica::installa() {
    static MenuModifica* istanza = [] {
        auto* m = new MenuModifica(qApp);
        qApp->installEventFilter(m);
        return m;
    }();
    return *istanza;
}

void MenuModifica::apri(const QPoint& posizione) {
    if (QWidget* aperto = QApplication::activePopupWidget()) aperto->close();
    // Stored before the menu pops up, since the items need the field that had the focus until
    // then.
    bersaglio = QApplication::focusWidget();
    if (bersaglio) bersaglio->setFocus(Qt::PopupFocusReason);
    menu_->popup(posizione);
}

bool MenuModifica::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() != QEvent::ContextMenu || !oggetto->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(oggetto);
    QWidget* campo = campo_di_input(widget);
    if (!campo || campo->contextMenuPolicy() != Qt::DefaultContextMenu ||
        widget->contextMenuPolicy() != Qt::DefaultContextMenu) {
        return false;
    }
    auto* richiesta = static_cast<QContextMenuEvent*>(evento);
    // A request from the keyboard has no meaningful pointer position, so the event's own point is
    // used.
    apri(richiesta->reason() == QContextMenuEvent::Mouse ? QCursor::pos() : richiesta->globalPos());
    // Consuming the event keeps the field's built-in context menu from opening as well.
    return true;
}

void menu_modifica() { MenuModifica::installa().apri(QCursor::pos()); }

void senza_menu_modifica(QWidget* campo) { campo->setContextMenuPolicy(Qt::PreventContextMenu); }

}  // namespace core::forms
