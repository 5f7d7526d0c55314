#pragma once
// Calendar dates of the Gregorian calendar, with the program's two text forms: "dd/mm/yyyy" on screen and
// "yyyymmdd" in keys.
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace core {

struct Data {
    int anno = 0;
    int mese = 0;
    int giorno = 0;

    static bool bisestile(int anno);
    // Days of the month (1-12); 0 for a month out of range.
    static int giorni_del_mese(int anno, int mese);
    // Moves (anno, mese) by `mesi` months, either way; for callers that carry year and month on their own.
    static void avanza_mesi(int& anno, int& mese, int mesi);

    // Exact forms only: digits in every position, separators "/" on screen; the date must exist.
    static std::optional<Data> da_schermo(std::string_view testo);
    static std::optional<Data> da_chiave(std::string_view chiave);

    bool valida() const;
    std::string schermo() const;  // "dd/mm/yyyy"
    std::string chiave() const;   // "yyyymmdd"

    // Same day `mesi` months later (earlier when negative); a day that the month lacks becomes its last day.
    Data aggiungi_mesi(int mesi) const;
    Data fine_mese() const;

    auto operator<=>(const Data&) const = default;
};

}  // namespace core
