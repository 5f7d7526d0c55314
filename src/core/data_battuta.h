#pragma once
// What the keys typed into a date field mean. Day, month and year come in this order:
//   - digits only: "2801" (the year the field shows), "280126", "28012026";
//   - with a separator ("/", ".", "-", "," or a space) after the day and after the month: "28/01", "1.1.12", "28-1-2026";
//     a one-digit day or month is ended by its separator, after a two-digit one the separator may be left out.
// The year is four digits, two, or none (the year the field shows). Two digits name the one year of 1990-2050
// they end: 90-99 the 1990s, 00-50 the 2000s; 51-89 name none and are refused. Anything else is refused with the
// reason, never read as another date.
#include <optional>
#include <string>
#include <string_view>

#include "core/data.h"

namespace core {

inline constexpr int PRIMO_ANNO_DUE_CIFRE = 1990;
inline constexpr int ULTIMO_ANNO_DUE_CIFRE = 2050;

struct DataBattuta {
    enum class Esito {
        data,         // a complete calendar date: `data`
        non_data,     // no date as it stands; more keys may make it one ("28", "2902" before the year)
        fuori_forma,  // no key typed after it makes it a date
    };
    Esito esito = Esito::non_data;
    std::optional<Data> data;
    // What the field shows: "dd/mm/yyyy" with "_" where nothing is typed yet; the year shown when none is typed.
    std::string testo;
    // Where the next digit goes in `testo`.
    int cursore = 0;
    // Why there is no date, in Italian ("il mese 13 non esiste"); empty with a date.
    std::string motivo;
};

bool separatore_data(char c);

// `battuto`: the keys typed since the field was entered. `anno_mostrato`: the year the field showed then, if any.
DataBattuta leggi_data_battuta(std::string_view battuto, std::optional<int> anno_mostrato);

// Why "dd/mm/yyyy" (as a date field shows it) is no calendar date: a part missing or incomplete, a day or a month
// that does not exist; empty when it is one. What a field shows of the keys typed gives the reason
// leggi_data_battuta gave them ("29/02/26__": "febbraio 2026 ha 28 giorni"), so every check of a field's text
// says the same.
std::string difetto_calendario(std::string_view testo);

}  // namespace core
