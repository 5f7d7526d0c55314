#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QStandardPaths>

#include "core/contesto.h"
#include "core/forms/attesa.h"
#include "core/primo_avvio.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("brixo7-dedodurud");
    QString cartella = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(cartella);

    core::RecordStore store(QDir(cartella).absolutePath().toStdString() + "/");
    core::MessaggiConsole messaggi;
    core::Contesto ctx;
    ctx.store = &store;
    ctx.messaggi = &messaggi;
    ctx.cartella_dati = store.cartella();
    core::forms::installa_attesa(ctx);
    core::prepara_cartella_dati(ctx);

    QMainWindow w;
    w.setWindowTitle("Brixo 7 Cont. Dedodurud");
    w.show();
    return app.exec();
}
