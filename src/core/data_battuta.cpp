/*
 * Turns the keys typed in a date field into a date, or into the reason there is none, and judges
 * the text such a field shows. The key reader sorts digits into day, month and year strings in one
 * pass, builds the shown text and the cursor from them, and only then looks for a date. The text
 * checker cuts its parts at fixed positions instead. Both end in the same calendar check and the
 * same two-digit-year rule, which keeps their reasons worded alike.
 */
#include "core/data_battuta.h"

#include <algorithm>
#include <cstdio>

namespace core {

namespace {

constexpr const char* NOMI_MESI[] = {"gennaio", "febbraio", "marzo",     "aprile",  "maggio",   "giugno",
                                     "luglio",  "agosto",   "settembre", "ottobre", "novembre", "dicembre"};

bool cifra(char c) { return c >= '0' && c <= '9'; }

std::string due_cifre(int n) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

// Why day/month/year is no calendar date; empty when it is one.
std::string difetto(int giorno, int mese, int anno) {
    // Day and month ranges come first: the month must be 1-12 before it asks for the month's
    // length and indexes NOMI_MESI.
    if (giorno < 1 || giorno > 31) return "il giorno " + due_cifre(giorno) + " non esiste";
    if (mese < 1 || mese > 12) return "il mese " + due_cifre(mese) + " non esiste";
    if (anno < 1) return "l'anno 0000 non esiste";
    const int giorni = Data::giorni_del_mese(anno, mese);
    if (giorno <= giorni) return {};
    const std::string nome = NOMI_MESI[mese - 1];
    // Only February's length depends on the year, so only it names one: 31/04 gives "aprile ha 30
    // giorni", 29/02/2026 "febbraio 2026 ha 28 giorni".
    return (mese == 2 ? nome + " " + std::to_string(anno) : nome) + " ha " + std::to_string(giorni) + " giorni";
}

// Expects digits only, which callers ensure; an empty text gives 0.
int valore(std::string_view cifre) {
    int v = 0;
    for (char c : cifre) v = v * 10 + (c - '0');
    return v;
}

// A part of the date as shown: its digits, "_" in the places not typed.
std::string parte_mostrata(const std::string& cifre, size_t posti) {
    std::string s = cifre.substr(0, posti);
    s.resize(posti, '_');
    return s;
}

// The one year of 1990-2050 that two digits end; refused, why.
std::string anno_due_cifre(std::string_view yy, int& anno) {
    const int v = valore(yy);
    // The pivot is 90: "90" gives 1990, "26" gives 2026, "51" gives 2051 and is refused below.
    // `anno` is set even then, so it counts only when the returned reason is empty.
    anno = v >= PRIMO_ANNO_DUE_CIFRE % 100 ? 1900 + v : 2000 + v;
    if (anno >= PRIMO_ANNO_DUE_CIFRE && anno <= ULTIMO_ANNO_DUE_CIFRE) return {};
    return "l'anno " + std::string(yy) + " in due cifre non è tra il " + std::to_string(PRIMO_ANNO_DUE_CIFRE) +
           " e il " + std::to_string(ULTIMO_ANNO_DUE_CIFRE) + ": va scritto con quattro cifre";
}

}  // namespace

bool separatore_data(char c) { return c == '/' || c == '.' || c == '-' || c == ',' || c == ' '; }

DataBattuta leggi_data_battuta(std::string_view battuto, std::optional<int> anno_mostrato) {
    DataBattuta r;
    std::string parti[3];  // day, month, year: the digits typed
    int p = 0;
    // The last key completed a two-digit day or month: a separator may follow, and is the one already shown.
    bool chiusa_da_cifre = false;
    for (char c : battuto) {
        const bool dopo_chiusura = chiusa_da_cifre;
        // The allowance lasts for one key: in "28//" the first slash is skipped, the second is
        // refused because the month is missing.
        chiusa_da_cifre = false;
        if (cifra(c)) {
            if (p == 2 && parti[2].size() == 4) {
                r.motivo = "l'anno ha più di quattro cifre";
            } else {
                parti[p] += c;
                if (p < 2 && parti[p].size() == 2) {
                    ++p;
                    chiusa_da_cifre = true;
                }
                // Accepted keys leave through `continue`; what falls out of the branches has set a
                // reason and ends the reading.
                continue;
            }
        } else if (separatore_data(c)) {
            if (dopo_chiusura) continue;
            if (p < 2 && parti[p].size() == 1) {
                // The separator ends a one-digit part, stored with its zero: "1." becomes "01".
                parti[p].insert(0, "0");
                ++p;
                continue;
            }
            r.motivo = p == 0 ? "manca il giorno" : p == 1 ? "manca il mese" : "dopo il mese viene solo l'anno";
        } else {
            r.motivo = "si scrive con sole cifre e i separatori / . - , o spazio";
        }
        r.esito = DataBattuta::Esito::fuori_forma;
        break;
    }

    const bool anno_battuto = !parti[2].empty();
    r.testo = parte_mostrata(parti[0], 2) + "/" + parte_mostrata(parti[1], 2) + "/" +
              (anno_battuto || !anno_mostrato ? parte_mostrata(parti[2], 4) : std::to_string(*anno_mostrato));
    if (r.testo.size() != 10) r.testo = r.testo.substr(0, 6) + "____";  // a year shown that is not four digits
    // 3 and 6 are where month and year start in "dd/mm/yyyy": after "28" the cursor is at 3, past
    // the slash, after "280" at 4.
    r.cursore = p == 0 ? static_cast<int>(parti[0].size())
              : p == 1 ? 3 + static_cast<int>(parti[1].size())
                       : 6 + static_cast<int>(std::min<size_t>(parti[2].size(), 4));
    // Returning only here leaves a refused key with the text and cursor of the keys before it.
    if (r.esito == DataBattuta::Esito::fuori_forma) return r;

    // Holds for each early return below; only a date that passes every check replaces it.
    r.esito = DataBattuta::Esito::non_data;
    if (p < 2) {
        const char* parte = p == 0 ? "il giorno" : "il mese";
        r.motivo = parti[p].empty() ? std::string("manca ") + parte : std::string(parte) + " è incompleto";
        return r;
    }
    int anno = 0;
    switch (parti[2].size()) {
        case 0:
            if (!anno_mostrato) {
                r.motivo = "manca l'anno";
                return r;
            }
            anno = *anno_mostrato;
            break;
        case 2:
            r.motivo = anno_due_cifre(parti[2], anno);
            if (!r.motivo.empty()) return r;
            break;
        case 4: anno = valore(parti[2]); break;
        default: r.motivo = "l'anno è incompleto"; return r;
    }
    const Data d{anno, valore(parti[1]), valore(parti[0])};
    // With 2026 shown, "2902" stops here, yet "290228" is a date: hence non_data.
    r.motivo = difetto(d.giorno, d.mese, d.anno);
    if (!r.motivo.empty()) return r;
    r.esito = DataBattuta::Esito::data;
    r.data = d;
    return r;
}

std::string difetto_calendario(std::string_view testo) {
    if (testo.empty() || testo == "__/__/__") return "manca la data";
    // The separators are the field's own: not examined.
    if (testo.size() != 10) return "non è nella forma gg/mm/aaaa";
    struct Parte {
        size_t da, posti;
        const char* nome;
    } parti[] = {{0, 2, "il giorno"}, {3, 2, "il mese"}, {6, 4, "l'anno"}};
    // Day and month both empty count as no date at all, even beside a year, as in "__/__/2026".
    if (testo.substr(0, 5) == "__/__") return "manca la data";
    int valori[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::string_view s = testo.substr(parti[i].da, parti[i].posti);
        if (s.find_first_not_of('_') == std::string_view::npos) return std::string("manca ") + parti[i].nome;
        // A year typed in two digits shows them alone ("29/02/26__"): the date is refused for what those digits
        // say, as the field read them, never for the places left empty.
        if (i == 2 && s.substr(2) == "__" && cifra(s[0]) && cifra(s[1])) {
            int anno = 0;
            if (std::string motivo = anno_due_cifre(s.substr(0, 2), anno); !motivo.empty()) return motivo;
            // The parts are read in order, so day and month are already in `valori` when the year
            // is reached.
            if (std::string motivo = difetto(valori[0], valori[1], anno); !motivo.empty()) return motivo;
        }
        // Tested before the digits, so that "2_" is called incomplete rather than not numeric.
        if (s.find('_') != std::string_view::npos) return std::string(parti[i].nome) + " è incompleto";
        for (char c : s)
            if (!cifra(c)) return std::string(parti[i].nome) + " contiene altro che cifre";
        valori[i] = valore(s);
    }
    return difetto(valori[0], valori[1], valori[2]);
}

}  // namespace core
