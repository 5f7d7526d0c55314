// Cells as the user fills them, with insertions, deletions and sorts. One action a line:
//   c<cell> <what is typed>   e.g. "cA1 =SUM(B1:XFD1048576)"
//   i<mode> <area>            insert (1 cells right, 2 cells down, 3 rows, 4 columns), e.g. "i3 A2:A3"
//   e<mode> <area>            delete
//   o<key> <area>             sort by rows on a signed key, "O" by columns, e.g. "o-2 A1:C9"
//   l<cell> <target>          a hyperlink on the cell, e.g. "lB2 https://esempio.it"
//   v                         every named cell shown
// Lines that say nothing of these are passed over. At the end every cell named shows its value, its
// formula's text parses to itself, and a link stays only on a cell that holds something.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "office/foglio.h"
#include "office/formula.h"

namespace {

using Cella = std::pair<int, int>;

bool leggi_area(const std::string& testo, office::Area& area) {
    const auto due_punti = testo.find(':');
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    if (!office::leggi_nome_cella(testo.substr(0, due_punti), r1, c1)) return false;
    if (due_punti == std::string::npos) {
        r2 = r1;
        c2 = c1;
    } else if (!office::leggi_nome_cella(testo.substr(due_punti + 1), r2, c2)) {
        return false;
    }
    area = {r1, c1, r2, c2};
    return true;
}

void mostra(const office::FoglioCalcolo& foglio, const std::set<Cella>& nominate) {
    for (const auto& [r, c] : nominate) {
        foglio.testo_mostrato(r, c);
        const office::CellaFoglio* cella = foglio.trova(r, c);
        if (!foglio.collegamento(r, c).empty() && (!cella || cella->tipo == office::CellaFoglio::Tipo::vuota))
            std::abort();
        const std::string f = foglio.formula(r, c);
        if (!f.empty() && office::Formula::analizza(f).testo() != f) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    const std::string ingresso(reinterpret_cast<const char*>(dati), dimensione);
    office::FoglioCalcolo foglio;
    std::set<Cella> nominate;
    std::size_t inizio = 0;
    for (int azioni = 0; inizio < ingresso.size() && azioni < 200; ++azioni) {
        std::size_t fine = ingresso.find('\n', inizio);
        if (fine == std::string::npos) fine = ingresso.size();
        const std::string riga = ingresso.substr(inizio, fine - inizio);
        inizio = fine + 1;
        if (riga.empty()) continue;
        const char azione = riga[0];
        if (azione == 'v') {
            mostra(foglio, nominate);
            continue;
        }
        const std::size_t spazio = riga.find(' ');
        const std::string primo =
            riga.substr(1, spazio == std::string::npos ? std::string::npos : spazio - 1);
        const std::string resto = spazio == std::string::npos ? std::string() : riga.substr(spazio + 1);
        try {
            if (azione == 'c' || azione == 'l') {
                int r = 0, c = 0;
                if (!office::leggi_nome_cella(primo, r, c)) continue;
                nominate.insert({r, c});
                if (azione == 'c') foglio.imposta_da_utente(r, c, resto);
                else foglio.imposta_collegamento(r, c, resto);
            } else if (azione == 'i' || azione == 'e' || azione == 'o' || azione == 'O') {
                office::Area area;
                if (!leggi_area(resto, area)) continue;
                nominate.insert({area.prima_riga, area.prima_colonna});
                nominate.insert({area.ultima_riga, area.ultima_colonna});
                const int numero = std::atoi(primo.c_str());
                if (azione == 'o' || azione == 'O') {
                    foglio.ordina(area, azione == 'o', numero);
                } else {
                    foglio.seleziona(area);
                    if (azione == 'i')
                        foglio.inserisci_celle(numero);
                    else
                        foglio.elimina_celle(numero);
                }
            }
        } catch (const office::ErroreFormula&) {
        } catch (const std::invalid_argument&) {
        }
    }
    mostra(foglio, nominate);
    return 0;
}
