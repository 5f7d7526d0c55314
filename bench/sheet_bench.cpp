// The spreadsheet on a large export: 20,000 rows (or the first argument) x 6 columns filled as a report fills the sheet (texts,
// numbers, a SUM per row, a grand total), computed and written as a workbook, against libxlsxwriter writing
// the same values straight away (target: within 3x). Then the time of one cell change read back.
#include <xlsxwriter.h>

#include <chrono>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/print/foglio_export.h"
#include "office/foglio.h"

namespace {

int RIGHE = 20000;  // the first argument, when given

double secondi(std::chrono::steady_clock::time_point da) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - da).count();
}

double valore(int r, int c) { return r * 1.25 + c; }

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) RIGHE = std::max(2, std::atoi(argv[1]));
    auto cartella = std::filesystem::temp_directory_path() / "sheet_bench";
    std::filesystem::create_directories(cartella);
    std::string nostro = (cartella / "foglio.xlsx").string();
    std::string diretto = (cartella / "diretto.xlsx").string();

    auto t0 = std::chrono::steady_clock::now();
    office::FoglioCalcolo foglio;
    core::Foglio& f = foglio;  // as an export sees it
    for (int r = 1; r <= RIGHE; ++r) {
        foglio.imposta_testo(r, 1, "Conto " + std::to_string(r));
        for (int c = 2; c <= 5; ++c) f.imposta_numero(r, c, valore(r, c));
        f.imposta_formula(r, 6, "SUM(B" + std::to_string(r) + ":E" + std::to_string(r) + ")");
    }
    f.imposta_formula(RIGHE + 1, 6, "SUM(F1:F" + std::to_string(RIGHE) + ")");
    std::string totale = f.testo(RIGHE + 1, 6);
    bool scritto = core::scrivi_cartella_xlsx(foglio, nostro);
    double tempo_foglio = secondi(t0);

    auto t1 = std::chrono::steady_clock::now();
    lxw_workbook* wb = workbook_new(diretto.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Foglio1");
    double somma_totale = 0;
    for (int r = 1; r <= RIGHE; ++r) {
        auto riga = static_cast<lxw_row_t>(r - 1);
        worksheet_write_string(ws, riga, 0, ("Conto " + std::to_string(r)).c_str(), nullptr);
        double somma = 0;
        for (int c = 2; c <= 5; ++c) {
            worksheet_write_number(ws, riga, static_cast<lxw_col_t>(c - 1), valore(r, c), nullptr);
            somma += valore(r, c);
        }
        somma_totale += somma;
        worksheet_write_formula_num(ws, riga, 5, ("SUM(B" + std::to_string(r) + ":E" + std::to_string(r) + ")").c_str(),
                                    nullptr, somma);
    }
    worksheet_write_formula_num(ws, RIGHE, 5, ("SUM(F1:F" + std::to_string(RIGHE) + ")").c_str(), nullptr, somma_totale);
    bool diretto_ok = workbook_close(wb) == LXW_NO_ERROR;
    double tempo_diretto = secondi(t1);

    auto t2 = std::chrono::steady_clock::now();
    f.imposta_numero(RIGHE / 2, 3, 1e6);
    std::string dopo = f.testo(RIGHE + 1, 6);
    double tempo_cambio = secondi(t2);

    double rapporto = tempo_foglio / tempo_diretto;
    std::printf("sheet fill+recalc+write: %.3f s (total %s, written %s)\n", tempo_foglio, totale.c_str(),
                scritto ? "yes" : "NO");
    std::printf("libxlsxwriter direct:    %.3f s (written %s)\n", tempo_diretto, diretto_ok ? "yes" : "NO");
    std::printf("ratio: %.2fx (target within 3x) %s\n", rapporto, rapporto <= 3 ? "OK" : "OVER");
    std::printf("one cell change, total read back: %.4f s (total %s)\n", tempo_cambio, dopo.c_str());
    std::filesystem::remove_all(cartella);
    return scritto && diretto_ok ? 0 : 1;
}
