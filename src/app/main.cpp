// The program: reads where the data live, starts the main window and runs until the exit routine ends it.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>

#include "companies/forms/parges.h"
#include "companies/parametri.h"
#include "core/contesto.h"
#include "core/errori.h"
#include "core/forms/applicazione.h"
#include "core/forms/attesa.h"
#include "core/forms/menu_modifica.h"
#include "core/forms/messagg.h"
#include "core/forms/registro.h"
#include "shell/avvio.h"
#include "shell/forms/mdiform1.h"
#include "shell/forms/registra.h"

namespace {

// The splash: the program's name on a plain picture, until the main window shows.
QLabel* splash() {
    QPixmap p(400, 263);
    p.fill(QColor(241, 246, 251));
    QPainter g(&p);
    g.setPen(QColor(40, 70, 120));
    QFont f = g.font();
    f.setPixelSize(30);
    f.setBold(true);
    g.setFont(f);
    // The two rectangles part the lines around the middle: 40 pixels less at the bottom lift the
    // name by 20, and 60 less at the top lower the second line by 30, so their centres lie 50
    // apart.
    g.drawText(p.rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, "Brixo 7");
    f.setPixelSize(16);
    f.setBold(false);
    g.setFont(f);
    g.drawText(p.rect().adjusted(0, 60, 0, 0), Qt::AlignCenter, "Contabilità Dedodurud");
    auto* l = new QLabel(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    l->setObjectName("Splash");
    l->setPixmap(p);
    // Closing the label also deletes it, so whoever keeps a pointer to it needs one that notices.
    l->setAttribute(Qt::WA_DeleteOnClose);
    return l;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("brixo7-dedodurud");
    app.setOrganizationName("brixo7-dedodurud");
    app.setDesktopFileName("brixo7-dedodurud");
    app.setWindowIcon(core::forms::icona_programma());
    core::forms::installa_traduzioni_qt(app);
    core::forms::MenuModifica::installa();

    // Becomes null if the splash is closed and deleted early, which the test before close() relies
    // on.
    QPointer<QLabel> s = splash();
    s->show();
    // The event loop is not running yet; without this the splash might stay unpainted while the
    // data load.
    QCoreApplication::processEvents();

    // `rr` (the one the parameters form writes): "mono", empty or missing mean the default data folder.
    QString predefinita = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/brixo7-dedodurud";
    QDir().mkpath(predefinita);
    std::string cartella = shell::cartella_da_rr(companies::leggi_rr(companies::forms::percorso_rr().toStdString()),
                                                 QDir(predefinita).absolutePath().toStdString() + "/");
    // An empty folder stays empty, since a lone slash would mean the root.
    if (!cartella.empty() && cartella.back() != '/') cartella += '/';

    // The store and the messages are declared before the context that points to them, so they are
    // destroyed after it.
    core::RecordStore store(cartella);
    core::forms::MessaggiFinestra messaggi;
    core::Contesto ctx;
    ctx.store = &store;
    ctx.messaggi = &messaggi;
    core::forms::installa_attesa(ctx);
    core::installa_segnalazioni(ctx);

    core::forms::RegistroForm registro;
    // The forms are registered before the main window receives the registry.
    shell::forms::registra_tutto(registro);
    shell::forms::MDIForm1 principale(ctx, registro);
    bool avviato = principale.carica(cartella);
    if (s) s->close();
    // Loading failed, so the program ends with code 1 without entering the event loop.
    if (!avviato) return 1;
    return app.exec();
}
