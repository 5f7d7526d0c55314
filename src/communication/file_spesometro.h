#pragma once
// The yearly file of VAT-relevant transactions: fixed records of 1,800 bytes in Windows-1252, a header, one record
// per list row in a fixed order, and a trailer. The field kinds, one builder per record type, the checks made
// before writing, and the generation itself (written aside, renamed at the end).
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "communication/elenchi.h"
#include "core/contesto.h"

namespace communication {

inline constexpr std::size_t LUNGHEZZA_RECORD = 1800;
inline constexpr const char* CARTELLA_SPESOMETRO = "Spesometro";
inline constexpr const char* MSG_GENERAZIONE_OK = "Operazione effettuata. Il file è stato salvato nel percorso indicato.";
inline constexpr const char* MSG_CODICE_NON_VALIDO = "Il codice fiscale contiene caratteri non validi";
inline constexpr const char* MASCHERA_DATA_VUOTA = "__/__/____";

// The taxpayer data of the tab "Dati contribuente", as typed.
struct Contribuente {
    bool persona_fisica = false;   // Option2; Option1 otherwise
    std::string codice_fiscale;    // Text1
    std::string partita_iva;       // text2
    std::string denominazione;     // text3
    std::string comune_sede;       // text4
    std::string provincia_sede;    // text5
    std::string cognome;           // text500
    std::string nome;              // text501
    std::string data_nascita = MASCHERA_DATA_VUOTA;  // text502
    std::string comune_nascita;    // text503
    std::string provincia_nascita; // text504
    std::string sesso = "M";       // Combo500
    std::string intermediario;     // text7
    std::string numero_caf;        // text8
    int impegno = 0;               // combo2: 0 nothing chosen, 1 or 2 its entry
    std::string data_impegno;      // Text9
    std::string anno;              // text10
};

// ---- Field kinds (UTF-8 in, UTF-8 out; widths in characters) ----

// Cut on the right to `larghezza` characters, or padded with blanks to it.
std::string campo_testo(const std::string& testo, std::size_t larghezza);
// The same after conversion to capitals (accented letters included).
std::string campo_maiuscolo(const std::string& testo, std::size_t larghezza);
// "dd/mm/yyyy" as "ddmmyyyy"; an empty date gives 8 blanks.
std::string campo_data(const std::string& data);
// The first character; a blank when the text is empty.
std::string campo_codice(const std::string& testo);

// The number a text starts with: blanks anywhere skipped, an optional sign, digits, a point and decimals; it ends
// at the first other character ("1234,56" is 1234); nothing is 0. Rounded to a whole number, halves away from zero.
// Nothing when the whole number has more than 18 digits.
std::optional<long long> numero_iniziale(std::string_view testo);
// The rounded number with leading zeros to `cifre` digits (nine for an amount).
std::string campo_numero(const std::string& testo, int cifre = 9);

// ---- Records (UTF-8, 1,800 characters each, "A" CR LF at the end) ----

// The header ('0') or the trailer ('9'), which differ in their first character only.
std::string record_testata(const Contribuente& c, char tipo);
// One record of a row of `elenco`, by the layout of its list.
std::string record_riga(TipoElenco elenco, const Riga& riga);

// ---- Checks ----

// The first of the twelve taxpayer checks that fails, as its message.
std::optional<std::string> controlla_contribuente(const Contribuente& c);
// The trimmed fiscal code is 11 to 16 letters or digits, so it may name the file.
bool codice_valido_per_nome(const std::string& codice_fiscale);
// The first field or cell whose value would not fit its place in the file, as a message naming the tab, the
// row and the column: a negative amount or one of 10^9 or more, a C.A.F. number over 99999, an empty code
// cell, a sex not M or F, a year not of four digits, an invalid date with why (an empty optional one passes).
std::optional<std::string> controlla_valori(const Contribuente& c, const Elenchi& elenchi);

// ---- The file ----

// "<data directory>Spesometro/<trimmed fiscal code>-<year>.spe".
std::string percorso_file(const std::string& cartella_dati, const Contribuente& c);
enum class EsitoGenerazione {
    Generato,   // success message shown
    Rifiutato,  // a check's message shown; nothing written
    Fallito,    // "Errore" with the system's text; an earlier file is left whole
};
// `Command50` "Generazione file": the checks, then the file written record by record under a temporary name in
// the data directory's "Spesometro" (made again when missing) and renamed over any earlier one. Shows every
// message.
EsitoGenerazione genera_file(core::Contesto& ctx, const Contribuente& c, const Elenchi& elenchi);

// A file written next to `percorso` under a temporary name, through a buffer. The first failure (open or write)
// is kept and later writes are dropped; the temporary file is removed unless concludi hands it over.
class ScritturaProvvisoria {
public:
    explicit ScritturaProvvisoria(const std::string& percorso);
    ~ScritturaProvvisoria();
    ScritturaProvvisoria(const ScritturaProvvisoria&) = delete;
    ScritturaProvvisoria& operator=(const ScritturaProvvisoria&) = delete;

    void scrivi(std::string_view dati) {
        if (dati.size() > BUFFER - usati_) return scrivi_oltre(dati);
        std::memcpy(buffer_.get() + usati_, dati.data(), dati.size());
        usati_ += dati.size();
    }
    // Everything written, flushed to disk and closed: the temporary name, or nothing with the system's text in
    // `errore` (the file already removed).
    std::optional<std::string> concludi(std::string& errore);

private:
    static constexpr std::size_t BUFFER = 1 << 18;
    void scrivi_oltre(std::string_view dati);
    void svuota();
    void scarica(std::string_view dati);

    std::string provvisorio_;
    int fd_ = -1;
    int errore_ = 0;
    bool consegnato_ = false;
    std::unique_ptr<char[]> buffer_ = std::make_unique_for_overwrite<char[]>(BUFFER);
    std::size_t usati_ = 0;
};

}  // namespace communication
