#pragma once
// The words of a text and of a document, line by line, as texts that Writer writes are compared with ours.
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <vector>

#include "office/forms/aqwrite.h"

namespace test {

inline std::vector<QStringList> parole(const QString& testo) {
    std::vector<QStringList> r;
    for (const QString& riga : testo.split('\n', Qt::SkipEmptyParts)) r.push_back(riga.split(' ', Qt::SkipEmptyParts));
    return r;
}

// The words of each paragraph, a list item's label first (its bullet, its number), as Writer writes a list as text.
inline std::vector<QStringList> parole_con_punti(const QTextDocument& d) {
    std::vector<QStringList> r;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        QStringList w = b.text().split(' ', Qt::SkipEmptyParts);
        if (w.isEmpty()) continue;
        if (b.textList()) w.prepend(office::forms::etichetta_voce(b));
        r.push_back(w);
    }
    return r;
}

}  // namespace test
