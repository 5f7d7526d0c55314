#include "core/forms/applicazione.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

static void carica_risorse() { Q_INIT_RESOURCE(icone); }

namespace core::forms {

QIcon icona_programma() {
    carica_risorse();
    return QIcon(":/icone/brixo7-dedodurud.png");
}

QTranslator* installa_traduzioni_qt(QCoreApplication& app) {
    // The interface is Italian whatever the system's language: so are the dialogs Qt draws.
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    const QString cartella = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // "qt" gathers the catalogues of every Qt module; "qtbase" alone is what a minimal install may have.
    for (const char* nome : {"qt", "qtbase"}) {
        auto* t = new QTranslator(&app);
        if (t->load(italiano, nome, "_", cartella)) {
            QCoreApplication::installTranslator(t);
            return t;
        }
        delete t;
    }
    return nullptr;
}

}  // namespace core::forms
