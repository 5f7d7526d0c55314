// Whole-sheet work on a sheet holding A1 and XFD1048576 (or the row given as first argument), beside the same
// work on one holding A1 alone: the whole sheet selected and given an alignment, a font, a fill and a number
// format; "Aggiorna dati"; the paste of a column copied from the sheet (a line for each of its rows). Target:
// each step within a second on either sheet, and the far sheet's peak memory within 50 MB of the other's.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "office/foglio.h"

namespace {

double secondi(std::chrono::steady_clock::time_point da) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - da).count();
}

long picco_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

struct Passo {
    const char* nome;
    std::function<void(office::FoglioCalcolo&)> fai;
};

// The steps on one sheet; the slowest step's time.
double passi(const char* titolo, office::FoglioCalcolo& f, const std::vector<Passo>& v) {
    double peggiore = 0;
    for (const Passo& p : v) {
        auto t = std::chrono::steady_clock::now();
        p.fai(f);
        double s = secondi(t);
        peggiore = std::max(peggiore, s);
        std::printf("%-10s %-32s %8.4f s\n", titolo, p.nome, s);
    }
    return peggiore;
}

}  // namespace

int main(int argc, char** argv) {
    const int ultima = argc > 1 ? std::clamp(std::atoi(argv[1]), 2, office::MASSIMO_RIGHE) : office::MASSIMO_RIGHE;
    core::Contesto ctx;
    ctx.modo_euro = 1;
    const std::string colonna = "Banca" + std::string(static_cast<std::size_t>(ultima - 1), '\n') + "4\n";
    office::Carattere carattere;
    carattere.nome = "Courier New";
    carattere.dimensione = 12;
    const std::vector<Passo> lavoro = {
        {"select all + alignment",
         [](office::FoglioCalcolo& f) {
             f.seleziona({1, 1, office::MASSIMO_RIGHE, office::MASSIMO_COLONNE});
             f.imposta_allineamento_selezione(office::ALLINEA_CENTRO);
         }},
        {"font", [&](office::FoglioCalcolo& f) { f.imposta_carattere_selezione(carattere); }},
        {"fill + number format",
         [](office::FoglioCalcolo& f) {
             f.imposta_riempimento_selezione(0xFFFF);
             f.imposta_formato_selezione("#.##0,00");
         }},
        {"Aggiorna dati",
         [&](office::FoglioCalcolo& f) {
             core::inserisci_saldi_foglio(ctx, f, [](const std::string& d) -> std::optional<double> {
                 return d == "Cassa" ? std::optional<double>(1234.5) : std::nullopt;
             });
         }},
        {"paste a column of every row", [&](office::FoglioCalcolo& f) { f.incolla(1, 3, colonna); }},
    };

    office::FoglioCalcolo vicina;
    vicina.imposta_testo(1, 1, "Cassa");
    const double peggiore_vicina = passi("A1 only", vicina, lavoro);
    const long picco_vicina = picco_mb();

    office::FoglioCalcolo lontana;
    lontana.imposta_testo(1, 1, "Cassa");
    lontana.imposta_numero(ultima, office::MASSIMO_COLONNE, 2.5);
    const double peggiore_lontana = passi("far cell", lontana, lavoro);
    const long crescita = picco_mb() - picco_vicina;

    const bool tempi = peggiore_vicina <= 1 && peggiore_lontana <= 1, memoria = crescita <= 50;
    std::printf("slowest step: %.4f s with A1 only, %.4f s with the far cell (target within 1 s) %s\n",
                peggiore_vicina, peggiore_lontana, tempi ? "OK" : "OVER");
    std::printf("peak memory: %ld MB with A1 only, %ld MB more with the far cell (target within 50 MB) %s\n",
                picco_vicina, crescita, memoria ? "OK" : "OVER");
    // The work done, whatever the times: the balance beside A1 and the pasted column's last cell.
    bool fatto = true;
    for (const office::FoglioCalcolo* f : {&vicina, &lontana})
        fatto = fatto && f->testo_mostrato(1, 2) == "1.234,50" && f->testo(ultima, 3) == "4";
    std::printf("work done on both sheets: %s\n", fatto ? "yes" : "NO");
    return fatto ? 0 : 1;
}
