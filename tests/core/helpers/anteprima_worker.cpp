// Another instance of the program with a definitive print's preview open, for the tests of a print going on:
//   core_preview_worker DIR MOSTRATO STAMPA APERTA VIA PDF
// On DIR (company AB, 2025) the book "prova" printed for good from the month MOSTRATO to STAMPA, its document
// shown in the real preview. Once the preview shows, the file APERTA is written; once the file VIA exists,
// "Crea PDF" writes PDF and the preview is closed. Exit 0 when the print was stored, 10 + its outcome otherwise.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../mese_prova.h"
#include "core/definitiva.h"
#include "core/forms/anteprima.h"
#include "core/forms/renderer.h"
#include "core/messaggi.h"
#include "core/print/stampa.h"
#include "core/store/file_dati.h"

namespace {

core::forms::ANTEP* anteprima_aperta() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<core::forms::ANTEP*>(w); a && a->isVisible()) return a;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7) return 2;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const std::string mostrato = argv[2], stampa = argv[3], aperta = argv[4], via = argv[5];
    const QString pdf = QString::fromLocal8Bit(argv[6]);

    core::RecordStore store(argv[1]);
    core::MessaggiConsole messaggi;
    core::Contesto ctx;
    ctx.store = &store;
    ctx.messaggi = &messaggi;
    ctx.cartella_dati = store.cartella();
    ctx.codice_azienda = "AB";
    ctx.anno_lavoro = "2025";
    core::File<core::RecContatore> pr;
    if (pr.apri(store, core::nome_file(ctx, "pr")) != core::STATO_OK) return 3;

    // The preview, as the user leaves it open and then makes the PDF.
    bool detta = false;
    QTimer guarda;
    QObject::connect(&guarda, &QTimer::timeout, [&] {
        core::forms::ANTEP* a = anteprima_aperta();
        if (!a) return;
        if (!detta) {
            std::ofstream(aperta) << "ok";
            detta = true;
        }
        std::error_code ec;
        if (!std::filesystem::exists(via, ec)) return;
        guarda.stop();
        a->scegli_file_pdf = [pdf] { return pdf; };
        a->Commad5->click();
        a->command3->click();
    });
    guarda.start(20);

    core::forms::StampanteQt stampante;
    core::ControlloStampa vsp(ctx, &stampante);
    test::MeseProva d(pr, mostrato, stampa, "prova");
    const core::EsitoDefinitiva esito = core::stampa_definitiva(
        ctx, d,
        [&] {
            vsp.anteprima(true);
            vsp.inizia_documento();
            vsp.stampa_riga("Libro di prova, mese " + stampa);
            vsp.fine_documento();
            return true;
        },
        [&] { return core::forms::mostra_anteprima(ctx, vsp); });
    return esito == core::EsitoDefinitiva::Valida ? 0 : 10 + static_cast<int>(esito);
}
