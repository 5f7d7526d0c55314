#include "core/forms/pulsanti.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPointer>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSet>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTimer>
#include <algorithm>

#include "core/forms/campi.h"

namespace core::forms {

namespace {

// Position of the letter after a single "&", -1 when the caption has none.
qsizetype posizione_mnemonico(const QString& testo) {
    for (qsizetype i = 0; i + 1 < testo.size(); ++i) {
        if (testo[i] != '&') continue;
        if (testo[i + 1] != '&') return i + 1;
        ++i;  // "&&" is a plain ampersand
    }
    return -1;
}

bool con_mnemonico(QAbstractButton* b) {
    return qobject_cast<QPushButton*>(b) || qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
}

// One choice among several: an option button, or a check box of an exclusive group. Check boxes that each say
// yes or no on their own are no such set, however many a window has.
bool scelta_esclusiva(QAbstractButton* b) {
    if (qobject_cast<QPushButton*>(b)) return false;
    if (b->group()) return b->group()->exclusive();
    return qobject_cast<QRadioButton*>(b) && b->autoExclusive();
}

// The set such a choice belongs to: its button group, else the options of its container.
const QObject* insieme(QAbstractButton* b) {
    if (b->group()) return b->group();
    return b->parentWidget();
}

// Start of each word of a caption, then every other letter or digit of it.
QList<qsizetype> candidati(const QString& testo) {
    QList<qsizetype> iniziali, altre;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (!testo[i].isLetterOrNumber()) continue;
        (i == 0 || !testo[i - 1].isLetterOrNumber() ? iniziali : altre) << i;
    }
    return iniziali + altre;
}

// Sees the presses of one button; made with the button, so its slot runs before any the form connects.
class PresaAllaPressione : public QObject {
public:
    explicit PresaAllaPressione(QAbstractButton* b) : QObject(b), b_(b) {
        b->installEventFilter(this);
        connect(b, &QAbstractButton::pressed, this, &PresaAllaPressione::premuto);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Shortcut) {
            // Qt would show the press and click a moment later: pressed now, as by every other way.
            if (static_cast<QShortcutEvent*>(e)->isAmbiguous()) return false;
            b_->click();
            return true;
        }
        // The click moved the focus towards the button and the field left refused it: its check has spoken.
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
            (b_->focusPolicy() & Qt::ClickFocus)) {
            QWidget* fuoco = b_->window()->focusWidget();
            return fuoco != b_ && uscita_rifiutata(fuoco);
        }
        return false;
    }

private:
    void premuto() {
        QWidget* campo = b_->window()->focusWidget();
        if (prendi_campo_in_corso(b_)) return;
        b_->setDown(false);      // the mouse released on it clicks nothing
        b_->blockSignals(true);  // click() goes on at once to released and clicked: they are not heard
        // Heard again once this press is over: on the next turn of the event loop, or as soon as the refused
        // field is changed or left, whichever comes first (a press from code may follow with no turn between).
        auto libera = [b = QPointer<QAbstractButton>(b_)] {
            if (b) b->blockSignals(false);
        };
        QTimer::singleShot(0, this, libera);
        connect(qApp, &QApplication::focusChanged, this, libera, Qt::SingleShotConnection);
        if (auto* testo = qobject_cast<QLineEdit*>(campo))
            connect(testo, &QLineEdit::textChanged, this, libera, Qt::SingleShotConnection);
    }

    QAbstractButton* b_;
};

}  // namespace

void prendi_campo_alla_pressione(QAbstractButton* b) { new PresaAllaPressione(b); }

void completa_mnemonici(QWidget* finestra, const QString& riservate) {
    QSet<QChar> usate;
    auto segna = [&](const QString& testo) {
        qsizetype i = posizione_mnemonico(testo);
        if (i >= 0) usate.insert(testo[i].toLower());
    };
    for (QLabel* l : finestra->findChildren<QLabel*>())
        if (l->buddy()) segna(l->text());
    for (QGroupBox* g : finestra->findChildren<QGroupBox*>()) segna(g->title());
    for (QTabBar* t : finestra->findChildren<QTabBar*>())
        for (int i = 0; i < t->count(); ++i) segna(t->tabText(i));

    // The options of a long set (the twelve months) are picked with the arrows or the mouse: a letter each would
    // take the letters of the buttons and of the menus.
    const QList<QAbstractButton*> tutti = finestra->findChildren<QAbstractButton*>();
    QHash<const QObject*, int> dimensioni;
    for (QAbstractButton* b : tutti)
        if (scelta_esclusiva(b)) ++dimensioni[insieme(b)];

    QList<QAbstractButton*> comandi, altri;
    for (QAbstractButton* b : tutti) {
        if (!con_mnemonico(b) || b->text().isEmpty()) continue;
        const qsizetype i = posizione_mnemonico(b->text());
        if (scelta_esclusiva(b) && dimensioni.value(insieme(b)) > 6) {
            if (i >= 0) b->setText(b->text().remove(i - 1, 1));
            continue;
        }
        if (i >= 0) {
            segna(b->text());
        } else {
            (qobject_cast<QPushButton*>(b) ? comandi : altri) << b;
        }
    }

    auto assegna = [&](QAbstractButton* b, qsizetype i) {
        const QString testo = b->text();
        usate.insert(testo[i].toLower());
        b->setText(testo.left(i) + '&' + testo.mid(i));
    };
    // The menu bar keeps its letters, but for the initial of a word of a command button (a form's command comes
    // before the menu) and for a control that has no other letter left.
    auto completa = [&](QAbstractButton* b) {
        const QString testo = b->text();
        const bool comando = qobject_cast<QPushButton*>(b);
        const QList<qsizetype> posizioni = candidati(testo);
        for (bool anche_riservate : {false, true}) {
            for (qsizetype i : posizioni) {
                const QChar c = testo[i].toLower();
                const bool iniziale = i == 0 || !testo[i - 1].isLetterOrNumber();
                if (usate.contains(c)) continue;
                if (!anche_riservate && !(comando && iniziale) && riservate.contains(c, Qt::CaseInsensitive)) continue;
                assegna(b, i);
                return;
            }
        }
    };
    // Command buttons first, each by the initial of its caption where free ("OK", "Annulla", "Stampa"), then
    // by any other letter; options and check boxes take what is left.
    QList<QAbstractButton*> restanti;
    for (QAbstractButton* b : comandi) {
        const QList<qsizetype> posizioni = candidati(b->text());
        if (!posizioni.isEmpty() && !usate.contains(b->text()[posizioni.front()].toLower())) {
            assegna(b, posizioni.front());
        } else {
            restanti << b;
        }
    }
    // The fewer letters a caption has ("1", "Iva"), the sooner it chooses, so that a long caption does not take
    // the only letter of a short one.
    auto lettere = [](const QAbstractButton* b) {
        QSet<QChar> l;
        for (QChar c : b->text())
            if (c.isLetterOrNumber()) l.insert(c.toLower());
        return l.size();
    };
    std::stable_sort(altri.begin(), altri.end(),
                     [&](const QAbstractButton* a, const QAbstractButton* b) { return lettere(a) < lettere(b); });
    for (QAbstractButton* b : restanti + altri) completa(b);
}

}  // namespace core::forms
