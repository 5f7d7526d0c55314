#pragma once
// Our RTF reader and writer over a small model: paragraphs with alignment, indents and tab stops, runs of text
// with their character format, line and page breaks, and the page size and margins. Text is UTF-8. Reading is
// bounded (group depth, file size) and keeps only text: embedded objects, pictures and field instructions are
// skipped, nothing outside the file is ever looked at.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace office::rtf {

inline constexpr std::size_t DIMENSIONE_MASSIMA = 20u * 1024 * 1024;
inline constexpr int PROFONDITA_MASSIMA = 100;

enum class Allineamento { Sinistra, Centro, Destra, Giustificato };

struct Carattere {
    bool grassetto = false;
    bool corsivo = false;
    bool sottolineato = false;
    bool barrato = false;
    int mezzi_punti = 24;         // font size in half points
    std::string font;             // "" the default
    std::optional<uint32_t> colore;  // 0xRRGGBB
    bool operator==(const Carattere&) const = default;
};

// A run of text; "\t" a tab, "\n" a line break inside the paragraph.
struct Segmento {
    std::string testo;
    Carattere carattere;
    bool operator==(const Segmento&) const = default;
};

struct Paragrafo {
    Allineamento allineamento = Allineamento::Sinistra;
    int rientro_sx = 0, rientro_dx = 0, prima_riga = 0;  // twips
    std::vector<int> tabulazioni;                         // twips
    bool pagina_prima = false;                            // starts on a new page
    std::vector<Segmento> segmenti;
    bool operator==(const Paragrafo&) const = default;
};

// The six page words; 0 where the file does not give one.
struct Pagina {
    int larghezza = 0, altezza = 0, margine_sx = 0, margine_dx = 0, margine_alto = 0, margine_basso = 0;
    bool operator==(const Pagina&) const = default;
};

struct Documento {
    Pagina pagina;
    std::vector<Paragrafo> paragrafi;
    bool operator==(const Documento&) const = default;
};

struct Lettura {
    std::optional<Documento> documento;
    std::string errore;  // why not, when there is no document
};

Lettura leggi(std::string_view dati);
std::string scrivi(const Documento& documento);

}  // namespace office::rtf
