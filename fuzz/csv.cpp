// The CSV reader: the bytes as a .csv file opened from the spreadsheet. The sheet read, saved with "Salva" as
// CSV, reads again with the same cells, by value. A sheet read from CSV spans no more rows or columns than the
// bytes had, so every one goes round. The bytes as texts of cells go round a CSV file likewise, and so does a
// sheet the bytes shape: one column, one row, one cell or a block of amounts and texts holding ";" or ",", all
// written by the real writer and read back through the real detection of separator and decimal mark. The first
// byte also names a separator, a decimal mark and a character set (UTF-8 or UTF-16 with or without their mark,
// UTF-32 with its mark or without, UCS-4, the Western, Central European and Baltic single-byte sets, DOS code
// pages, Mac Roman, one that composes accents, a multibyte one): the bytes after it are read in them, every cell
// valid UTF-8, what the reading names against the set being what `dubbi_codifica` says of them, a close call
// naming another set and a word the two read apart, and that sheet and the shaped one are written in them (or
// refused for a character the set lacks) and read back the same, separator and decimal mark settled by the file.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "file_foglio.h"
#include "office/csv.h"

namespace {

// The first byte gives the columns (1 to 4); then each cell takes a byte that says what it holds: a number of
// the bytes' own bits, an amount of few digits and decimals, a short text of signs that CSV and numbers use,
// or nothing. Cells fill the rows left to right.
office::FoglioCalcolo foglio_di_forma(const std::uint8_t* dati, std::size_t dimensione) {
    office::FoglioCalcolo f;
    if (dimensione == 0) return f;
    const int colonne = 1 + dati[0] % 4;
    std::size_t i = 1;
    for (int k = 0; i < dimensione && k < 64; ++k) {
        const int riga = 1 + k / colonne, colonna = 1 + k % colonne;
        const std::uint8_t tipo = dati[i++];
        switch (tipo % 4) {
            case 0: {
                double n = 0;
                if (dimensione - i < sizeof n) return f;
                std::memcpy(&n, dati + i, sizeof n);
                i += sizeof n;
                if (std::isfinite(n)) f.imposta_numero(riga, colonna, n);
                break;
            }
            case 1: {
                if (dimensione - i < 2) return f;
                const int intero = static_cast<std::int16_t>(dati[i] | dati[i + 1] << 8);
                i += 2;
                const double scale[] = {1, 10, 100, 1000, 10000};
                f.imposta_numero(riga, colonna, intero / scale[tipo / 4 % 5]);
                break;
            }
            case 2: {
                static constexpr char SEGNI[] = "0123456789;,.\t\"=-+E \r\nax";
                std::string t;
                for (std::size_t n = tipo / 4 % 8; n > 0 && i < dimensione; --n)
                    t += SEGNI[dati[i++] % (sizeof SEGNI - 1)];
                if (!t.empty()) f.imposta_testo(riga, colonna, t);  // an empty text is no field of CSV
                break;
            }
            default: break;
        }
    }
    return f;
}

const office::Codifica CODIFICHE[] = {
    {office::UTF8, false},         {office::UTF8, true},      {office::UTF16LE, true},     {office::UTF16BE, true},
    {office::UTF16LE, false},      {office::WINDOWS1252, false}, {"ISO-8859-1", false},    {"ISO-8859-15", false},
    {"CP850", false},              {"CP1258", false},         {"SHIFT_JIS", false}};
// Sets added later take the first bytes from 198 up, so that the seeds keep the set each was made for.
const office::Codifica ALTRE_CODIFICHE[] = {
    {"UTF-32LE", true}, {"UTF-32BE", true}, {office::CP858, false}, {office::MAC_ROMAN, false},
    {"UTF-32LE", false}, {"WINDOWS-1250", false}, {"WINDOWS-1257", false}, {"UCS-4LE", false}};

office::OpzioniCsv opzioni_di(std::uint8_t b) {
    office::OpzioniCsv o;
    o.separatore = ";,\t"[b % 3];
    o.decimale = b / 3 % 2 ? '.' : ',';
    o.codifica = b / 6 < 33 ? CODIFICHE[b / 6 % std::size(CODIFICHE)]
                            : ALTRE_CODIFICHE[(b / 6 - 33) % std::size(ALTRE_CODIFICHE)];
    return o;
}

// The sheet saved as CSV in the options and read back: the same cells, or refused because the set lacks a
// character of it, as `carattere_mancante_csv` says beforehand.
bool salva_e_riapri_con(const office::FoglioCalcolo& foglio, const office::OpzioniCsv& o) {
    const fuzz::FileProvvisorio scritto("codifica.csv");
    const bool manca = !office::carattere_mancante_csv(foglio, o).empty();
    const office::EsitoScrittura e = office::salva_csv(foglio, scritto.percorso(), o);
    if (manca || !e.riuscita) {
        if (manca != !e.riuscita) std::fprintf(stderr, "refused otherwise than told: %s\n", e.errore.c_str());
        return manca == !e.riuscita;
    }
    std::string byte;
    if (!office::carica_csv(scritto.percorso(), byte).riuscita) return false;
    // The separator and the decimal mark are settled as read in the set the reader proposes: where that is
    // another (texts of NULs in a set without its mark), the user chooses, as below.
    const office::AnalisiCsv a = office::analizza_csv(byte);
    if (o.codifica.bom && (a.opzioni.codifica != o.codifica || !a.codifica_certa)) {
        std::fprintf(stderr, "the mark does not settle the character set\n");
        return false;
    }
    office::OpzioniCsv lette = o;
    if (a.opzioni.codifica.nome == o.codifica.nome) {
        // An empty sheet is an empty file, which names no separator.
        const bool separatore = foglio.ultima_riga() == 0 || a.opzioni.separatore == o.separatore;
        if (!a.separatore_certo || !a.decimale_certo || !separatore) {
            std::fprintf(stderr, "the file leaves its separator or decimal mark open\n");
            return false;
        }
        lette = a.opzioni;
    }
    lette.codifica = office::codifica_del_file(byte, o.codifica.nome);
    office::FoglioCalcolo riletto;
    const office::EsitoLettura l = office::leggi_dati_csv(byte, lette, riletto);
    if (!l.riuscita) {
        std::fprintf(stderr, "refuses what it wrote: %s\n", l.errore.c_str());
        return false;
    }
    return fuzz::stesse_celle(foglio, riletto);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t dimensione) {
    office::FoglioCalcolo foglio;
    if (fuzz::leggi_come_file(dati, dimensione, "dati.csv", foglio) &&
        !fuzz::salva_e_riapri(foglio, office::TipoFile::csv, "scritto.csv"))
        std::abort();
    if (!fuzz::salva_e_riapri(fuzz::testi_di_prova(dati, dimensione, false), office::TipoFile::csv, "testi.csv")) std::abort();
    const office::FoglioCalcolo forma = foglio_di_forma(dati, dimensione);
    if (!fuzz::salva_e_riapri(forma, office::TipoFile::csv, "forma.csv")) std::abort();
    if (dimensione > 0) {
        const office::OpzioniCsv o = opzioni_di(dati[0]);
        office::FoglioCalcolo letto;
        const std::string_view resto(reinterpret_cast<const char*>(dati) + 1, dimensione - 1);
        std::vector<std::string> non_lette;
        if (office::leggi_dati_csv(resto, o, letto, &non_lette).riuscita) {
            // A sequence the set does not have is U+FFFD: no cell holds bytes that are no UTF-8.
            letto.per_celle([&](int r, int c) {
                if (!core::utf8_valido(letto.testo(r, c))) {
                    std::fprintf(stderr, "a cell read in %s is no UTF-8\n", o.codifica.nome.c_str());
                    std::abort();
                }
                return true;
            });
            if (non_lette != office::dubbi_codifica(resto, o.codifica)) {
                std::fprintf(stderr, "the reading names otherwise than the import window\n");
                std::abort();
            }
            if (!salva_e_riapri_con(letto, o)) std::abort();
        }
        // A close call names another set, and a word the two read apart.
        if (const auto vicina = office::lettura_vicina(resto, o.codifica.nome);
            vicina && (vicina->codifica == o.codifica.nome || vicina->parola == vicina->parola_vicina)) {
            std::fprintf(stderr, "a close call with the same set or the same word\n");
            std::abort();
        }
        if (!salva_e_riapri_con(forma, o)) std::abort();
    }
    return 0;
}
