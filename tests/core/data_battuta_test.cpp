/*
 * Tests how a date is read while it is being typed, and how a shown date is judged afterwards.
 * leggi_data_battuta takes the keys typed so far and the year the field shows, and gives a date, a
 * start that more keys may complete, or a form no key can mend. Along with that come the text to
 * show and the reason for a refusal. difetto_calendario sees only the shown text, and the first
 * test holds the two to the same reason wherever that text still carries the fault.
 */
#include "core/data_battuta.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Esito = core::DataBattuta::Esito;

// Each way of typing a date, read with the year the field shows: the date meant, or what is wrong with it.
TEST(TypedDate, GivesTheDateMeantOrSaysWhatIsWrong) {
    struct Caso {
        const char* battuto;
        // Fills in a year that was not typed and gives way to one that was: "290226" with 2024
        // shown is judged as 2026 and refused, though 2024 has a 29 February. Without a value,
        // "2801" stays incomplete.
        std::optional<int> anno;
        const char* mostrato;  // what the field shows
        Esito esito;
        // Only one reason is given, and a two-digit year outside 1990 to 2050 comes first:
        // "321365" is refused for its 65, not for day 32 or month 13. With a year inside that
        // span, as in "320126", the day is named.
        const char* motivo;
    } casi[] = {
        {"2801", 2026, "28/01/2026", Esito::data, ""},
        {"28/01", 2026, "28/01/2026", Esito::data, ""},
        {"28/01/", 2026, "28/01/2026", Esito::data, ""},
        {"28012026", 2025, "28/01/2026", Esito::data, ""},
        {"31082026", 2023, "31/08/2026", Esito::data, ""},
        {"2801/2026", {}, "28/01/2026", Esito::data, ""},
        {"28-1-2026", {}, "28/01/2026", Esito::data, ""},
        {"1.1.12", 2026, "01/01/2012", Esito::data, ""},
        {"1.9.12", 2026, "01/09/2012", Esito::data, ""},
        {"1 9 ", 2026, "01/09/2026", Esito::data, ""},
        {"15/03/19", 2026, "15/03/2019", Esito::data, ""},
        {"150319", 2026, "15/03/2019", Esito::data, ""},
        {"150399", 2026, "15/03/1999", Esito::data, ""},
        {"150350", 2026, "15/03/2050", Esito::data, ""},
        {"2902", 2024, "29/02/2024", Esito::data, ""},
        // a start of a date: more keys can make it one
        {"", 2026, "__/__/2026", Esito::non_data, "manca il giorno"},
        {"2", 2026, "2_/__/2026", Esito::non_data, "il giorno è incompleto"},
        {"28", 2026, "28/__/2026", Esito::non_data, "manca il mese"},
        {"28/1", 2026, "28/1_/2026", Esito::non_data, "il mese è incompleto"},
        {"281", 2026, "28/1_/2026", Esito::non_data, "il mese è incompleto"},
        {"2801", {}, "28/01/____", Esito::non_data, "manca l'anno"},
        {"28012", 2026, "28/01/2___", Esito::non_data, "l'anno è incompleto"},
        {"150375", 2026, "15/03/75__", Esito::non_data,
         "l'anno 75 in due cifre non è tra il 1990 e il 2050: va scritto con quattro cifre"},
        {"3202", 2026, "32/02/2026", Esito::non_data, "il giorno 32 non esiste"},
        {"0003", 2026, "00/03/2026", Esito::non_data, "il giorno 00 non esiste"},
        {"1513", 2026, "15/13/2026", Esito::non_data, "il mese 13 non esiste"},
        {"3104", 2026, "31/04/2026", Esito::non_data, "aprile ha 30 giorni"},
        {"2902", 2025, "29/02/2025", Esito::non_data, "febbraio 2025 ha 28 giorni"},
        {"290226", 2024, "29/02/26__", Esito::non_data, "febbraio 2026 ha 28 giorni"},
        {"320126", 2026, "32/01/26__", Esito::non_data, "il giorno 32 non esiste"},
        {"321365", 2026, "32/13/65__", Esito::non_data,
         "l'anno 65 in due cifre non è tra il 1990 e il 2050: va scritto con quattro cifre"},
        {"01010000", 2026, "01/01/0000", Esito::non_data, "l'anno 0000 non esiste"},
        // no key can make these a date
        {"/", 2026, "__/__/2026", Esito::fuori_forma, "manca il giorno"},
        {"1..", 2026, "01/__/2026", Esito::fuori_forma, "manca il mese"},
        {"28/01/20/", 2026, "28/01/20__", Esito::fuori_forma, "dopo il mese viene solo l'anno"},
        {"280120261", 2026, "28/01/2026", Esito::fuori_forma, "l'anno ha più di quattro cifre"},
        {"28a", 2026, "28/__/2026", Esito::fuori_forma, "si scrive con sole cifre e i separatori / . - , o spazio"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.battuto);
        const core::DataBattuta d = core::leggi_data_battuta(c.battuto, c.anno);
        EXPECT_EQ(d.esito, c.esito);
        EXPECT_EQ(d.motivo, c.motivo);
        // testo is what the field shows when there is no date; with a date, the shown text comes
        // from the date itself.
        EXPECT_EQ(d.data ? d.data->schermo() : d.testo, c.mostrato);
        // A check that reads only what the field shows gives the same reason.
        if (d.esito == Esito::non_data && *c.battuto) {
            // Nothing typed is left out because the reasons differ: the reader says the day is
            // missing, the shown "__/__/2026" says the date is. Input in the wrong form is left
            // out because its fault is no longer visible: "28a" shows as "28/__/2026", which by
            // itself only lacks a month.
            EXPECT_EQ(core::difetto_calendario(d.testo), d.motivo);
        }
    }
}

// Day and month faults are named before an incomplete year, as "2_/01/26__" shows. A text of the
// wrong length, such as "29/02/2_", is refused for its form before its parts are looked at.
TEST(TypedDate, ShownDateSaysWhichPartIsWrong) {
    struct Caso {
        const char* testo;
        const char* motivo;
    } casi[] = {
        {"28/01/2026", ""},
        {"", "manca la data"},
        {"__/__/2026", "manca la data"},
        {"28/__/2026", "manca il mese"},
        {"28/1_/2026", "il mese è incompleto"},
        {"28/01/20__", "l'anno è incompleto"},  // a date but for the year's empty places
        {"2_/01/26__", "il giorno è incompleto"},
        {"29/02/2_", "non è nella forma gg/mm/aaaa"},
        {"ab/01/2026", "il giorno contiene altro che cifre"},
        {"30/02/2024", "febbraio 2024 ha 29 giorni"},
    };
    for (const auto& c : casi) EXPECT_EQ(core::difetto_calendario(c.testo), c.motivo) << c.testo;
}

}  // namespace
