#pragma once
// Our RTF reader and writer over a small model: paragraphs with alignment, indents and tab stops, runs of text
// with their character format, line and page breaks, and the page size and margins. Text is UTF-8. Reading is
// bounded (group depth, file size) and keeps only text: embedded objects, pictures and field instructions are
// skipped, nothing outside the file is ever looked at; a file of more than PARAGRAFI_MASSIMI paragraphs
// (office/documento.h) is refused.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace office::rtf {

inline constexpr std::size_t DIMENSIONE_MASSIMA = 20u * 1024 * 1024;
inline constexpr int PROFONDITA_MASSIMA = 100;

enum class Allineamento { Sinistra, Centro, Destra, Giustificato };

// The font sizes a file may give, in half points.
inline constexpr int MEZZI_PUNTI_MASSIMI = 3276;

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

// A paragraph's settings, which most files give once for many paragraphs.
struct Impostazioni {
    Allineamento allineamento = Allineamento::Sinistra;
    int rientro_sx = 0, rientro_dx = 0, prima_riga = 0;  // twips
    std::vector<int> tabulazioni;                         // twips, at most TABULAZIONI_MASSIME
    bool operator==(const Impostazioni&) const = default;
};

// The default settings, one object for every paragraph that has them.
const std::shared_ptr<const Impostazioni>& impostazioni_predefinite();

struct Paragrafo {
    // Shared, never changed in place, by a run of paragraphs with equal settings: a file of many paragraphs
    // holds its settings once for each change, not once for each paragraph.
    std::shared_ptr<const Impostazioni> impostazioni = impostazioni_predefinite();
    bool pagina_prima = false;  // starts on a new page
    std::vector<Segmento> segmenti;
    const Impostazioni& imp() const { return *impostazioni; }
    bool operator==(const Paragrafo& o) const {
        return *impostazioni == *o.impostazioni && pagina_prima == o.pagina_prima && segmenti == o.segmenti;
    }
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
    // Appends a paragraph with settings `i`, sharing them with the paragraph before when they are equal.
    Paragrafo& aggiungi(const Impostazioni& i);
};

// A font name as a file carries it: control characters as blanks, no blank or ";" at either end.
std::string nome_font(std::string_view nome);

struct Lettura {
    std::optional<Documento> documento;
    std::string errore;              // why not, when there is no document
    bool troppi_paragrafi = false;  // the reason was PARAGRAFI_MASSIMI
};

Lettura leggi(std::string_view dati);
std::string scrivi(const Documento& documento);

}  // namespace office::rtf
