// The word processor's "Apri" on an HTML table of 50,000 rows (or the first argument) of two cells, about 5 MB as
// a program exporting a register writes it: read into the text the window shows, laid out there and its pages counted
// for the status bar, against the same cells written into an SQLite table and read back in order (a yardstick only:
// target, the table shown within 5 s).
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/contesto.h"
#include "core/messaggi.h"
#include "office/forms/aqwrite.h"

namespace {

using Orologio = std::chrono::steady_clock;

double secondi(Orologio::time_point a) { return std::chrono::duration<double>(Orologio::now() - a).count(); }

std::string descrizione(int r) {
    return "Movimento " + std::to_string(r) + " del " + std::to_string(r % 28 + 1) + "/03/2026, conto 0001" +
           std::to_string(r % 97) + " Banca Popolare di Sondrio c/c";
}
std::string importo(int r) { return std::to_string(r * 37 % 100000) + "," + std::to_string(10 + r % 90); }

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int righe = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50000;
    const auto cartella = std::filesystem::temp_directory_path() / ("document_table_bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(cartella);
    const std::string file = (cartella / "tabella.htm").string();
    {
        std::ofstream f(file, std::ios::binary);
        f << "<html><body><table border=\"1\">\n";
        for (int r = 0; r < righe; ++r) f << "<tr><td>" << descrizione(r) << "</td><td>" << importo(r) << "</td></tr>\n";
        f << "</table></body></html>\n";
    }
    const auto byte = std::filesystem::file_size(file);

    core::MessaggiConsole messaggi;
    core::Contesto ctx;
    ctx.messaggi = &messaggi;
    office::forms::AQWRITE w(ctx);
    w.show();
    QApplication::processEvents();
    std::string percorso = file;
    auto t0 = Orologio::now();
    w.apri_documento(percorso);
    const double lettura = secondi(t0);
    QTextDocument& doc = *w.VisualWriter1->document();
    const double altezza = doc.documentLayout()->documentSize().height();  // laid out as the window shows it
    QApplication::processEvents();  // what the window does with the text as it shows
    const double tempo = secondi(t0);

    QTextTable* t = nullptr;
    for (QTextFrame* fr : doc.rootFrame()->childFrames())
        if ((t = qobject_cast<QTextTable*>(fr))) break;
    // The work done: one table of every row, its last cell the last amount, the pages counted in the status bar.
    const bool letto = w.VWStatusBar1->text().contains(QString("/%1 ").arg(w.pagine())) && t && t->rows() == righe &&
                       t->columns() == 2 &&
                       t->cellAt(righe - 1, 1).firstCursorPosition().block().text().toStdString() == importo(righe - 1);

    auto t1 = Orologio::now();
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "CREATE TABLE celle(riga INTEGER PRIMARY KEY, descrizione TEXT, importo TEXT); BEGIN", nullptr,
                 nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO celle VALUES(?, ?, ?)", -1, &st, nullptr);
    for (int r = 0; r < righe; ++r) {
        const std::string d = descrizione(r), i = importo(r);
        sqlite3_bind_int(st, 1, r);
        sqlite3_bind_text(st, 2, d.c_str(), static_cast<int>(d.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, i.c_str(), static_cast<int>(i.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    std::size_t lette = 0;
    sqlite3_prepare_v2(db, "SELECT descrizione, importo FROM celle ORDER BY riga", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) lette += sqlite3_column_bytes(st, 0) > 0 && sqlite3_column_bytes(st, 1) > 0;
    sqlite3_finalize(st);
    sqlite3_close(db);
    const double sql = secondi(t1);

    std::printf("table of %d rows, %.1f MB\n", righe, static_cast<double>(byte) / (1 << 20));
    std::printf("\"Apri\" done:            %8.3f s (read, pages counted)\n", lettura);
    std::printf("shown:                   %8.3f s (%.0f px high, %s)  target within 5 s %s\n", tempo, altezza,
                qPrintable(w.VWStatusBar1->text()), tempo <= 5 ? "OK" : "OVER");
    std::printf("SQLite write + read:     %8.3f s (%zu rows)\n", sql, lette);
    std::printf("ratio: %.1fx\n", tempo / sql);
    std::printf("table read whole: %s\n", letto ? "yes" : "NO");
    std::filesystem::remove_all(cartella);
    return letto ? 0 : 1;
}
