#pragma once
// Our RTF reader and writer over a small model: paragraphs with alignment, indents and tab stops, items of bulleted
// and numbered lists (their levels, styles and first numbers from the file's list table), runs of text
// with their character format, line and page breaks, PNG and JPEG pictures in the text, tables (rows of cells
// holding paragraphs, tables nested in cells up to TABELLE_ANNIDATE_MASSIME levels) and the page size and margins.
// Text is UTF-8, read from the file's code page (the document's, or a font's own). Reading is bounded (group
// depth, file size, table nesting and size) and never recurses on the input: embedded objects, pictures of other
// kinds, headers, footers, notes, comments and the instructions of fields other than links are skipped (the reading
// names those a user would miss), nothing outside the file is ever looked at; a file of more than PARAGRAFI_MASSIMI
// paragraphs (office/documento.h), counting the empty ones a text control needs around each table, of more than
// TAG_MASSIMI / 2 runs (CAMBI_PER_PAROLA in a word), whose text uses more than NOMI_FONT_MASSIMI fonts or whose
// font table lists more than FONT_IN_TABELLA_MASSIMI is refused.
// Tracked changes are read as accepted: deleted text (and a deleted paragraph's end) is left out, inserted text
// kept, and the reading names that the file held them.
// Font names and link targets are shared by the runs that have them.
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace office::rtf {

inline constexpr std::size_t DIMENSIONE_MASSIMA = 20u * 1024 * 1024;
inline constexpr int PROFONDITA_MASSIMA = 100;

enum class Allineamento { Sinistra, Centro, Destra, Giustificato };

// The font sizes a file may give, in half points.
inline constexpr int MEZZI_PUNTI_MASSIMI = 3276;

// A text shared by every run that has it (a font name, a link's target): a file of many runs holds each once, and
// two runs of the same one compare at once.
class TestoCondiviso {
public:
    TestoCondiviso() = default;
    TestoCondiviso(std::string nome)
        : nome_(nome.empty() ? nullptr : std::make_shared<const std::string>(std::move(nome))) {}
    TestoCondiviso(const char* nome) : TestoCondiviso(std::string(nome)) {}
    const std::string& str() const {
        static const std::string vuoto;
        return nome_ ? *nome_ : vuoto;
    }
    operator const std::string&() const { return str(); }
    bool empty() const { return !nome_; }
    const char* c_str() const { return str().c_str(); }
    friend bool operator==(const TestoCondiviso& a, const TestoCondiviso& b) {
        return a.nome_ == b.nome_ || a.str() == b.str();
    }
    friend bool operator==(const TestoCondiviso& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const TestoCondiviso& a, const char* b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& o, const TestoCondiviso& n) { return o << n.str(); }

private:
    std::shared_ptr<const std::string> nome_;
};
using NomeCarattere = TestoCondiviso;

// Text raised or lowered: "m²", "H₂O", a note's mark after an amount.
enum class Posizione { Normale, Apice, Pedice };

// The longest field instruction read for a link's target, in bytes: a link to a longer one is named, not kept.
inline constexpr std::size_t LUNGHEZZA_ISTRUZIONE_MASSIMA = 8192;

struct Carattere {
    bool grassetto = false;
    bool corsivo = false;
    bool sottolineato = false;
    bool barrato = false;
    int mezzi_punti = 24;         // font size in half points
    NomeCarattere font;           // "" the default
    std::optional<uint32_t> colore;  // 0xRRGGBB
    Posizione posizione = Posizione::Normale;
    TestoCondiviso collegamento;  // a link's target (an address, "#" and a place in it); "" not a link
    bool operator==(const Carattere&) const = default;
};

// A picture in the text: the bytes of a PNG or JPEG file as they are, decoded only by whoever shows them.
enum class FormatoImmagine { Png, Jpeg };
// The largest size a picture is shown at, in twips (the largest page).
inline constexpr int LATO_IMMAGINE_MASSIMO = 31680;
struct Immagine {
    FormatoImmagine formato = FormatoImmagine::Png;
    std::string dati;
    int larghezza = 0, altezza = 0;  // shown size in twips; 0 the picture's own
    bool operator==(const Immagine&) const = default;
};

// Indents and tab stops, in twips, within the largest page either way: a larger measure a file gives is taken as
// that one, so that what is read is written and read back the same.
inline constexpr int MISURA_PARAGRAFO_MASSIMA = LATO_IMMAGINE_MASSIMO;
int misura_paragrafo(long twips);

// A run of text; "\t" a tab, "\n" a line break inside the paragraph. A picture is a run of its own, with no text.
struct Segmento {
    std::string testo;
    Carattere carattere;
    std::optional<Immagine> immagine;
    bool operator==(const Segmento&) const = default;
};

// Lists: the label each item of a list is drawn with.
enum class StileElenco {
    Punto, Cerchio, Quadrato, Decimale, LettereMinuscole, LettereMaiuscole, RomaniMinuscoli, RomaniMaiuscoli
};
inline constexpr int LIVELLI_ELENCO = 9;          // the levels a list may nest to, as RTF numbers them
// The largest first number of a list, as Writer holds it; a file's list that starts outside 0 to this is named.
// Items count on past it.
inline constexpr int INIZIO_ELENCO_MASSIMO = 65535;
// What each level of list indents its items, in twips (40 pixels, as the text control indents a level): a list
// item's "\li" is its paragraph's indent and this for each level.
inline constexpr int RIENTRO_LIVELLO_ELENCO = 600;
// What the label takes before the text of a list item ("\fi"), beyond the paragraph's own first-line indent.
inline constexpr int SPAZIO_ETICHETTA = 360;
struct Elenco {
    StileElenco stile = StileElenco::Punto;
    int livello = 1;  // 1 not nested, up to LIVELLI_ELENCO
    int inizio = 1;   // the number of the first item, from 0 to INIZIO_ELENCO_MASSIMO
    bool operator==(const Elenco&) const = default;
};
// The label of the list's item numbered `n`: "3.", "c.", "iv.", a bullet.
std::string etichetta_voce(StileElenco stile, int n);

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
    // The list (Documento::elenchi) the paragraph is an item of; its items are numbered in text order.
    std::optional<std::size_t> elenco;
    std::vector<Segmento> segmenti;
    const Impostazioni& imp() const { return *impostazioni; }
    bool operator==(const Paragrafo& o) const {
        return *impostazioni == *o.impostazioni && pagina_prima == o.pagina_prima && elenco == o.elenco &&
               segmenti == o.segmenti;
    }
};

// The six page words; 0 where the file does not give one.
struct Pagina {
    int larghezza = 0, altezza = 0, margine_sx = 0, margine_dx = 0, margine_alto = 0, margine_basso = 0;
    bool operator==(const Pagina&) const = default;
};

// Tables lie over the paragraphs, as in a text control: Documento::paragrafi holds every paragraph in text order,
// those of cells included, and a cell names its run of them.
// Laying out a nested table costs the text control about twice the table it is in: deeper nesting would stall it.
inline constexpr int TABELLE_ANNIDATE_MASSIME = 8;
// Cells of a table's grid (rows by the most cells of a row), all tables together.
inline constexpr std::size_t CELLE_MASSIME = 100000;

// A cell merged with those below it in its column ("\clvmgf"), or one of those below ("\clvmrg"): the first
// stands over their rows.
enum class Unione { Nessuna, Prima, Sotto };

struct Cella {
    // Paragraphs [primo, fine), those of tables nested in the cell included; the last one is the cell's own.
    std::size_t primo = 0, fine = 0;
    int bordo_destro = 0;  // twips from the table's left edge; 0 not given
    Unione unione = Unione::Nessuna;
    bool operator==(const Cella&) const = default;
};

struct Tabella {
    int livello = 1;  // 1 in the body, 2 in a cell of a table of level 1, and so on
    std::vector<std::vector<Cella>> righe;  // every row holds a cell at least
    bool larghezze_libere = false;  // the columns fit their text; else the cells' right edges give them
    int bordo = 0;                  // width of the cells' lines in twips; 0 none
    int margine_celle = 0;          // twips between a cell's lines and its text
    bool operator==(const Tabella&) const = default;
};

// The right edges of a table's columns: those of all its cells, edges closer than ARROTONDAMENTO_BORDI taken as
// one; nothing when a row's edges do not rise from the table's left edge.
inline constexpr int ARROTONDAMENTO_BORDI = 20;
std::vector<int> bordi_colonne(const Tabella& t);

struct Documento {
    Pagina pagina;
    std::vector<Paragrafo> paragrafi;
    std::vector<Tabella> tabelle;  // by their first paragraph; a table before those nested in it
    std::vector<Elenco> elenchi;
    bool operator==(const Documento&) const = default;
    // Appends a paragraph with settings `i`, sharing them with the paragraph before when they are equal.
    Paragrafo& aggiungi(const Impostazioni& i);
};

// The entries a font table may list: a word processor lists each font in up to nine character sets, and some
// seventy more for its themes, so that an ordinary letter lists hundreds. Far more than any file's, and within a
// few megabytes of names.
inline constexpr std::size_t FONT_IN_TABELLA_MASSIMI = 32768;

// A font name as a file carries it: control characters and noncharacters as blanks, no blank or ";" at either
// end, at most LUNGHEZZA_NOME_FONT bytes (whole characters).
inline constexpr std::size_t LUNGHEZZA_NOME_FONT = 255;
std::string nome_font(std::string_view nome);

struct Lettura {
    std::optional<Documento> documento;
    std::string errore;              // why not, when there is no document
    bool troppi_paragrafi = false;  // the reason was PARAGRAFI_MASSIMI
    bool tabelle_oltre = false;     // the reason was TABELLE_ANNIDATE_MASSIME or CELLE_MASSIME
    // What the file holds that the document does not, in words for the user ("l'intestazione di pagina",
    // "2 immagini WMF", a code page the platform does not convert...): the document is read without it.
    std::vector<std::string> non_letti;
    bool troppi_segmenti = false;   // the reason was the runs: more than TAG_MASSIMI / 2 (office/documento.h)
    bool troppi_font = false;       // the reason was the fonts the text uses: more than NOMI_FONT_MASSIMI
    bool parola_lunga = false;      // the reason was a word of more than CAMBI_PER_PAROLA runs
};

Lettura leggi(std::string_view dati);
std::string scrivi(const Documento& documento);

}  // namespace office::rtf
