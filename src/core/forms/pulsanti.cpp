#include "core/forms/pulsanti.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSet>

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

}  // namespace

void completa_mnemonici(QWidget* finestra) {
    QSet<QChar> usate;
    auto segna = [&](const QString& testo) {
        qsizetype i = posizione_mnemonico(testo);
        if (i >= 0) usate.insert(testo[i].toLower());
    };
    for (QLabel* l : finestra->findChildren<QLabel*>())
        if (l->buddy()) segna(l->text());
    QList<QAbstractButton*> senza;
    for (QAbstractButton* b : finestra->findChildren<QAbstractButton*>()) {
        if (!con_mnemonico(b) || b->text().isEmpty()) continue;
        if (posizione_mnemonico(b->text()) >= 0) {
            segna(b->text());
        } else {
            senza << b;
        }
    }
    for (QAbstractButton* b : senza) {
        const QString testo = b->text();
        QList<qsizetype> candidati;
        for (qsizetype i = 0; i < testo.size(); ++i)
            if (testo[i].isLetterOrNumber() && (i == 0 || !testo[i - 1].isLetterOrNumber())) candidati << i;
        for (qsizetype i = 0; i < testo.size(); ++i)
            if (testo[i].isLetterOrNumber()) candidati << i;
        for (qsizetype i : candidati) {
            if (usate.contains(testo[i].toLower())) continue;
            usate.insert(testo[i].toLower());
            b->setText(testo.left(i) + '&' + testo.mid(i));
            break;
        }
    }
}

}  // namespace core::forms
