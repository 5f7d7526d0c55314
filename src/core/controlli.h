#pragma once
// Checks run when the user leaves a field or saves a posting: dates, the posting grid, the VAT number.
// Each check beeps and shows its own message; the caller only gives the field the focus again.
#include <span>
#include <string>

namespace core {

struct Contesto;

inline constexpr const char* MSG_DATA_NON_VALIDA = "La data inserita non è valida";

// Date typed as "dd/mm/yyyy". An untouched mask ("__/__/____", "__/__/__", or any text whose leading digits are
// 0, such as the year mask "__/__/2024") empties `data`; an empty date is invalid. Returns true when valid;
// refused, it beeps and says rifiuto_data.
bool controlla_data(Contesto& ctx, std::string& data);            // years 1900-2099
bool controlla_data_ampia(Contesto& ctx, std::string& data);      // years 1850-2100
bool controlla_data_esercizio(Contesto& ctx, std::string& data);  // the working year only

// The year each of those checks takes.
enum class RegolaAnno { generale, ampia, esercizio };
// Why `data` ("dd/mm/yyyy") fails the check of `regola`, in Italian ("il mese 13 non esiste", "la data non è
// nell'anno di lavoro 2026"); empty when it passes.
std::string difetto_data(const Contesto& ctx, const std::string& data, RegolaAnno regola);
// The same where no working year is at hand: `esercizio` refuses every date.
std::string difetto_data(const std::string& data, RegolaAnno regola);
// The one wording of a refused date: MSG_DATA_NON_VALIDA, then why ("La data inserita non è valida: il giorno 32
// non esiste"). Every refusal of a date, in a field or at a save, says this. With `campo`, the field's name is
// said too ("La data inserita in "Dalla data" non è valida: ..."), for a window that checks one date while
// another field asks.
std::string data_non_valida(const std::string& motivo, const std::string& campo = {});
// The same with why `data` fails the check of `regola`.
std::string rifiuto_data(const Contesto& ctx, const std::string& data, RegolaAnno regola);

// Today's date ("dd/mm/yyyy") when it falls in the working year; otherwise the day of the working year nearest
// to it, 01/01 or 31/12: a proposal the working year's check takes.
std::string oggi_nell_anno_di_lavoro(const Contesto& ctx);
// What a date field of the working year left untouched takes: today's date when it falls in the working year;
// otherwise the year's mask ("__/__/2024"), so that the field stays empty and its check says "manca la data",
// not that a date never typed is out of the year.
std::string oggi_se_nell_anno_di_lavoro(const Contesto& ctx);

// Conversions by fixed character positions, no validation.
std::string data_a_chiave(const std::string& data);    // "dd/mm/yyyy" -> "yyyymmdd"
std::string chiave_a_data(const std::string& chiave);  // "yyyymmdd" -> ddmmyyyy
std::string formatta_data(const std::string& data);    // ddmmyyyy -> "dd/mm/yyyy"

// One row of the account/debit/credit grid of a posting.
struct RigaContabile {
    std::string conto;
    double dare = 0;
    double avere = 0;
};

// Every row of the grid, however many, complete and one-sided; debit and credit totals equal, each amount brought
// to four decimals and summed as core::Valuta. Sets ctx.sbilancio to -1 (and shows one message) on the first
// failure, to 0 otherwise; on an imbalance `differenza` receives the difference as shown ("12,50"). Returns true
// when the grid may be posted.
bool controlla_righe_contabili(Contesto& ctx, std::span<const RigaContabile> righe,
                               std::string* differenza = nullptr);

// Warns (beep and message) when `testo` is not empty and not a valid Italian VAT number: eleven digits, the
// last one the check digit. Only warns; the field keeps what was typed.
void controlla_partita_iva(Contesto& ctx, const std::string& testo);

}  // namespace core
