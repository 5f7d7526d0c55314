// A workbook opened in a process of its own, as "Apri" opens it, for the tests that run it under a memory and
// time limit:
//   lettore_cartella FILE            prints "read" and the sheets' cells, or "refused: " and the reason
//   lettore_cartella FILE SALVATO    then saves the sheets read as "Salva" does, printing "saved" or
//                                    "not saved: " and the reason
#include <cstdio>
#include <string>
#include <vector>

#include "office/cartella.h"
#include "office/salvataggio.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    office::Cartella cartella;
    const office::EsitoLettura e = office::leggi_cartella(argv[1], cartella);
    if (!e.riuscita) {
        std::printf("refused: %s\n", e.errore.c_str());
        return 0;
    }
    std::size_t celle = 0;
    for (const auto& f : cartella.fogli) f.per_celle([&](int, int) { return ++celle, true; });
    std::printf("read %zu sheets, %zu cells\n", cartella.fogli.size(), celle);
    if (argc > 2) {
        std::vector<const office::FoglioCalcolo*> fogli;
        for (const auto& f : cartella.fogli) fogli.push_back(&f);
        const office::EsitoScrittura s = office::salva_foglio(fogli, argv[2], office::TipoFile::xlsx);
        if (s.riuscita) std::printf("saved\n");
        else std::printf("not saved: %s\n", s.errore.c_str());
    }
    return 0;
}
