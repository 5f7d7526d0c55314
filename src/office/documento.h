#pragma once
// Word-processor documents: the page settings, the ".aqw" header, the format a file name chooses, the
// centimetre conversions of the page-format dialog, and the text helpers for plain-text and HTML files.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/testo.h"

namespace office {

// Page settings in twips; height comes before width, as in the file.
struct PaginaDocumento {
    int32_t margine_sx = 0;
    int32_t margine_alto = 0;
    int32_t margine_dx = 0;
    int32_t margine_basso = 0;
    int32_t altezza = 0;
    int32_t larghezza = 0;
    int16_t indice_formato = 0;
    bool operator==(const PaginaDocumento&) const = default;
};

// Format codes.
inline constexpr int FORMATO_TESTO = 1;
inline constexpr int FORMATO_AQW = 3;
inline constexpr int FORMATO_HTML = 4;
inline constexpr int FORMATO_RTF = 5;

int formato_caricamento(std::string_view percorso);
int formato_salvataggio(std::string_view percorso);
// A path wrapped in double quotes at both ends loses them; a single quote at one end stays.
std::string senza_virgolette(std::string percorso);

inline constexpr int32_t TIPO_AQW = 23;
inline constexpr int32_t TIPO_AQW_VECCHIO = 20;
inline constexpr std::size_t LUNGHEZZA_INTESTAZIONE = 30;

// The page an old-layout file gets: 1440 margins on an A4 page.
PaginaDocumento pagina_vecchio_tipo();

// The longest side a page may have, in twips (57,79 cm): what the print takes. The page-format dialog keeps its
// own narrower width (half of it), so a wider page from another program opens but is not typed in again.
inline constexpr int32_t LATO_MASSIMO_PAGINA = 32767;
// Whether a page read from a file is one the window can lay out: each side from 1 to LATO_MASSIMO_PAGINA, each
// margin from 1 to its own side. A file's page outside it is not taken.
bool pagina_nei_limiti(const PaginaDocumento& p);

// Whether the bytes are a document of another program's own kind, which the window does not read: a zip (".docx",
// ".odt") or a compound file (".doc").
bool documento_di_altro_programma(std::string_view dati);

// The 30-byte header of a document written now (index stored as 0).
std::string intestazione_aqw(const PaginaDocumento& p);

struct IntestazioneLetta {
    int32_t tipo = 0;
    std::size_t inizio_corpo = 0;        // 30 or 4
    std::optional<PaginaDocumento> pagina;  // from a current-layout header
};
// Reads the header; nothing when the file is not a document (kind neither 20 nor 23, or too short).
std::optional<IntestazioneLetta> leggi_intestazione_aqw(std::string_view dati);

// Writes a file whole through a temporary in its folder: on failure the old file stays. False on failure.
bool scrivi_file_intero(const std::string& percorso, std::string_view dati);
// Reads a file of at most `massimo` bytes; nothing when it cannot be read or is larger.
std::optional<std::string> leggi_file(const std::string& percorso, std::size_t massimo);

// Conversions of the page-format dialog: 567 twips to the centimetre.
double testo_in_numero(std::string& testo);
// Nothing when the value does not fit 32 bits.
std::optional<int32_t> cm_in_twips(const std::string& testo);
std::string twips_in_cm(float twips);

// Paper sizes of the page-format dialog, portrait, in twips; index 5 is the custom size.
struct FormatoCarta {
    const char* nome;
    int32_t larghezza;
    int32_t altezza;
};
inline constexpr FormatoCarta FORMATI_CARTA[] = {
    {"A4", 11906, 16837}, {"A5", 8418, 11906}, {"B5", 9978, 14174},
    {"Lettera", 12240, 15840}, {"Legale", 12240, 20160}, {"Personalizzato", 0, 0},
};
inline constexpr int INDICE_PERSONALIZZATO = 5;
// Whether the six measures make a usable page (each margin against its own side).
bool valida_formato(const std::optional<int32_t>& sx, const std::optional<int32_t>& alto,
                    const std::optional<int32_t>& dx, const std::optional<int32_t>& basso,
                    const std::optional<int32_t>& larghezza, const std::optional<int32_t>& altezza);
// The first paper size within 4 twips on both sides, else the custom one.
int riconosci_formato_carta(int32_t larghezza, int32_t altezza);

// What a document may hold, whatever its kind: the text control costs about a hundred bytes for each paragraph
// and its HTML reader about a kilobyte for each tag, many times what the file spends on them. Set where the
// documents a user makes fit, a paragraph of the program's own ".aqw" taking two tags and two more for each run
// of another format; "Salva" refuses what would pass them.
inline constexpr std::size_t PARAGRAFI_MASSIMI = 100000;
inline constexpr std::size_t TAG_MASSIMI = 4 * PARAGRAFI_MASSIMI;
bool testo_entro_i_limiti(std::string_view testo);  // its lines
bool html_entro_i_limiti(std::string_view html);    // its tags and the paragraphs its text starts

// Text files: UTF-8 as it is, anything else read as cp1252.
using core::testo_da_file;
using core::utf8_valido;

// The page settings an HTML file carries in a <meta name="brixo-pagina"> of its own.
std::string meta_pagina(const PaginaDocumento& p);
std::optional<PaginaDocumento> pagina_da_html(std::string_view html);

// Tab stops, which the text control's HTML leaves out, travel in a <meta name="brixo-tabulazioni"> of ours: runs of
// paragraphs (numbered from 0) with the same stops, in pixels ("0-4:12,24.5;9-9:40").
inline constexpr std::size_t TABULAZIONI_MASSIME = 64;  // of a paragraph, as RTF files hold them
struct TabulazioniParagrafi {
    int da = 0, a = 0;  // both included
    std::vector<double> posizioni;
    bool operator==(const TabulazioniParagrafi&) const = default;
};
// Nothing when no run has stops.
std::string meta_tabulazioni(const std::vector<TabulazioniParagrafi>& runs);
// The runs the meta lists, each given to `applica` in order; reading ends at the first run that does not read, that
// does not follow the one before, or that `applica` refuses. A run's stops past TABULAZIONI_MASSIME are dropped.
void leggi_tabulazioni(std::string_view html, const std::function<bool(const TabulazioniParagrafi&)>& applica);

// Blanks of an HTML's text. Other programs' readers take a tab character for a blank, as the text control does
// where no style keeps it: we write each tab of the text as "&#9;".
std::string tabulazioni_in_entita(std::string_view html);
// HTML as the text control is to read it: read as a browser reads it (the standard's tokenizer and tree, through
// gumbo), then written again so that the text control reads every tag, value and text as the tree holds them, and
// nothing else. Both "&#9;" and the tab characters of a text are kept as tabs, and the source's indentation goes: a
// text of blanks alone that spans lines, beside a paragraph, table, row, cell or list tag, which the text control
// would add as a blank to the paragraph before, and at the start of each line as many tabs as tables and lists are
// open there. Comments go; `non_letti` gets the body's comments named ("2 commenti"), and what no browser reads
// either, a tag, a quote or a comment that never ends, as what it hides ("il resto del documento, dalla riga 12").
// The text of a style, a script or a title goes to the text control as text, never as markup. Qt's <meta
// name="qrichtext">, with which the text control would drop every line break of the source's text (where another
// writer wrapped lines), goes. The text control numbers a list's items one after another: an item of an <ol> whose
// "value" sets its number, as a browser reads it, starts a list of its own there, of the same kind, its "start" that
// value (the first item's gives its list's). Throws std::bad_alloc when the tree would take more memory than its
// bytes allow, or more than a minute.
std::string html_da_leggere(std::string_view html, std::vector<std::string>* non_letti = nullptr);
// The first number of each list the text control makes of an HTML (an <ol> or <ul> that holds an item), in the
// order of their first items: an <ol>'s "start", else 1. Empty when no list starts elsewhere than at 1, or when the
// tree would take more than html_da_leggere allows. A start outside 0 to rtf::INIZIO_ELENCO_MASSIMO is taken as the
// nearer of the two, and counted in `fuori`.
std::vector<int> inizi_elenchi(std::string_view html, std::size_t* fuori = nullptr);
// Numbers of lists a file gives that the window cannot hold, as the user is told of them.
std::string nome_numeri_elenco(std::size_t n);
// Qt marks each empty paragraph it writes ("-qt-paragraph-type:empty"), and its reader, on a list item that holds a
// list, puts the items of that list in the list around it, or out of any list, and makes an empty paragraph of no
// list before a document's first item: the mark goes from every list item, whose line break then reads as the
// empty line it is.
std::string senza_segni_voci_vuote(std::string html);
// Comments a document holds and the window does not show, as the user is told of them: "1 commento".
std::string nome_commenti(std::size_t n);

// The file that the relative address of a picture in an HTML file names, in the HTML's folder `cartella` or below
// it; nothing for a URL, an absolute path, a path that leaves the folder (also through a link) or no file.
std::optional<std::string> file_accanto(const std::string& cartella, std::string_view indirizzo);

// A "data:" URL as a browser reads it: the blanks and control characters around it and the tabs and line breaks in
// it left out, its fragment dropped, its data percent-decoded and, when its media type ends in ";base64", decoded
// from base64 with the blanks in it left out. Nothing for another URL, nor for one without a comma or whose base64
// holds any other character, which a browser shows as a broken picture. The media type is as the URL writes it,
// without ";base64", its control characters and bytes past ASCII percent-encoded.
struct UrlDati {
    std::string tipo;
    std::string dati;
};
std::optional<UrlDati> leggi_url_dati(std::string_view url);

// Font names the text control's HTML cannot carry travel as "brixo-carattere-N" (N from 1), their names in a
// <meta name="brixo-caratteri"> of ours, percent-encoded and separated by ";". At most CARATTERI_MASSIMI are read.
inline constexpr std::size_t CARATTERI_MASSIMI = 1024;
inline constexpr std::string_view PREFISSO_CARATTERE = "brixo-carattere-";
std::string meta_caratteri(const std::vector<std::string>& nomi);  // nothing when there are none
std::vector<std::string> leggi_caratteri(std::string_view html);

// The fonts a document's text may use (RTF's font table may list more, rtf::FONT_IN_TABELLA_MASSIMI). The text
// control compares a run's format with those of every other font as it places the run: a text of many names costs
// it their square. Far more than a document uses.
inline constexpr std::size_t NOMI_FONT_MASSIMI = 256;
// The runs a word may span: the text control lays a word out again for each line it fills, run by run, so that a
// word of many runs costs it their square. An HTML word may take two tags for each run.
inline constexpr std::size_t CAMBI_PER_PAROLA = 1000;

// How deep the elements of an HTML may nest: the text control's reader goes through every element around each one
// it reads, so that a file of many levels costs it their square. Far more than a document holds.
inline constexpr int LIVELLI_MASSIMI = 512;

// What an HTML asks of the text control beyond its tags: how deep its tables nest (each level doubles the
// layout's time) and how many cells they have (the layout goes through a table whole), how deep its elements nest,
// how many font names it gives ("font-family" styles, "face" attributes), each counted once, and how many tags a
// word spans.
// Comments and the content of <style>, <script> and <title> are not looked at, as the text control reads none.
struct MisureHtml {
    int tabelle_annidate = 0;
    std::size_t celle = 0;  // <td> and <th> tags
    int livelli = 0;  // elements open one inside another, as a browser's tree builder keeps them open
    std::size_t nomi_font = 0;
    std::size_t tag_in_parola = 0;  // the most tags between two places a line may break (a blank, a block)
};
MisureHtml misure_html(std::string_view html);

}  // namespace office
