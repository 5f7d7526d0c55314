#pragma once
// Print documents and the print control on which every report draws (`VSPrinter` of the preview `ANTEP`).
// A report sets up the page, then adds operations (font, lines, text blocks, new pages, tables, pictures);
// the document is then previewed, printed or written as PDF by core/forms. Lengths are in points (1/72 inch).
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace core {

struct Contesto;

inline constexpr double PUNTI_PER_MM = 72.0 / 25.4;
inline constexpr double TWIP_PER_PUNTO = 20.0;  // 1440 twips to the inch
inline constexpr double LARGHEZZA_A4 = 210 * PUNTI_PER_MM;
inline constexpr double ALTEZZA_A4 = 297 * PUNTI_PER_MM;

// A length as the print control accepts it: "15mm", "1,5cm", "1in", "12pt", or a bare number of twips.
// Gives points; nothing when the text is not a length.
std::optional<double> misura_in_punti(const std::string& testo);

struct StileCarattere {
    std::string nome = "Courier New";
    double dimensione = 10;  // points
    bool grassetto = false;
    bool corsivo = false;
    bool sottolineato = false;
    bool barrato = false;
    bool operator==(const StileCarattere&) const = default;
};

struct ImpostazionePagina {
    double larghezza = LARGHEZZA_A4;  // of the sheet held upright
    double altezza = ALTEZZA_A4;
    bool orizzontale = false;  // landscape: the sheet is turned, width and height swap on paper
    double margine_sinistro = 10 * PUNTI_PER_MM;
    double margine_superiore = 10 * PUNTI_PER_MM;
    double margine_destro = 10 * PUNTI_PER_MM;
    double margine_inferiore = 10 * PUNTI_PER_MM;

    double larghezza_carta() const { return orizzontale ? altezza : larghezza; }
    double altezza_carta() const { return orizzontale ? larghezza : altezza; }
    bool operator==(const ImpostazionePagina&) const = default;
};

// Operations of a document, each carrying the font in force when it was added.
struct OpRiga {  // one line; "" is an empty line
    std::string testo;
    StileCarattere stile;
    bool operator==(const OpRiga&) const = default;
};
struct OpBloccoTesto {  // wrapped paragraphs; `ricco`: the text is rich text (Qt's HTML subset)
    std::string testo;
    bool ricco = false;
    StileCarattere stile;
    bool operator==(const OpBloccoTesto&) const = default;
};
struct OpNuovaPagina {
    bool operator==(const OpNuovaPagina&) const = default;
};
// Table of equal cells at the left margin, below what precedes it. `allineamento` places each cell's text:
// 0-2 top, 3-5 bottom, 6-8 middle; within each, left, centre, right. Cell texts break lines at "\r" or "\n".
struct OpTabella {
    int righe = 0;
    int colonne = 0;
    double larghezza_colonna = 0;
    double altezza_riga = 0;
    int allineamento = 6;
    // A sheet of labels: the grid stays whole on its page, and what passes the paper's edge is cut, so that no
    // row goes on to the next sheet.
    bool su_un_foglio = false;
    StileCarattere stile;
    std::vector<std::string> celle;                          // row by row, righe * colonne texts
    const std::string& cella(int riga, int colonna) const {  // 1-based
        return celle[static_cast<std::size_t>((riga - 1) * colonne + (colonna - 1))];
    }
    bool operator==(const OpTabella&) const = default;
};
// A picture file drawn at its own size with its top-left corner at (x, y) from the sheet's corner.
struct OpImmagine {
    std::string file;
    double x = 0;
    double y = 0;
    bool operator==(const OpImmagine&) const = default;
};
using Operazione = std::variant<OpRiga, OpBloccoTesto, OpNuovaPagina, OpTabella, OpImmagine>;

struct DocumentoStampa {
    ImpostazionePagina pagina;
    // A deque: a report of hundreds of thousands of lines grows without copying what it holds at every doubling.
    std::deque<Operazione> operazioni;
    // The lines' fonts shrink together (never grow) so that the widest line fits between the margins: a
    // fixed-width report keeps its columns on one line whatever its font size.
    bool righe_adattate = false;
    bool operator==(const DocumentoStampa&) const = default;

    // The texts of lines and text blocks, page by page as the document's own new pages divide them
    // (pages that overflow by themselves are not split here: see `impagina`).
    std::vector<std::vector<std::string>> pagine() const;
};

// Where the print control sends a finished document. The real one (core/forms) prints through Qt.
class Stampante {
public:
    virtual ~Stampante() = default;
    virtual bool disponibile() = 0;  // a printer to print on
    virtual bool dialogo() = 0;      // printer choice; true when the user confirms one
    virtual bool stampa(const DocumentoStampa& documento) = 0;
    virtual bool salva_pdf(const DocumentoStampa& documento, const std::string& file) = 0;
};

inline constexpr const char* MSG_NESSUNA_STAMPANTE =
    "Nessuna stampante disponibile: il documento non è stato stampato.\r"
    "Per salvarlo in PDF usare l'anteprima di stampa.";
inline constexpr const char* MSG_STAMPA_NON_RIUSCITA =
    "Stampa non riuscita: il documento non è stato stampato.";
inline constexpr const char* MSG_PDF_NON_RIUSCITO = "Impossibile scrivere il file PDF:\r";  // then the file

// The print control. The page set-up is kept from document to document; `inizia_documento` starts an empty
// document on page 1; `fine_documento` ends it and, out of preview mode, sends it to the printer.
// The document is held until the next start or `azzera`, also when it could not be printed. Printing the
// document or discarding it turns preview mode off, so that it never carries over to the next report.
class ControlloStampa {
public:
    explicit ControlloStampa(Contesto& ctx, Stampante* stampante = nullptr)
        : ctx_(ctx), stampante_(stampante) {}
    void imposta_stampante(Stampante* stampante) { stampante_ = stampante; }

    // Page set-up for the next document. A margin text that is not a length is ignored.
    void margine_sinistro(const std::string& misura);
    void margine_superiore(const std::string& misura);
    void margine_destro(const std::string& misura);
    void margine_inferiore(const std::string& misura);
    void orientamento(int valore);      // 0 portrait, 1 landscape
    void altezza_pagina(double punti);  // of the sheet held upright; the width stays
    const ImpostazionePagina& impostazione() const { return pagina_; }

    void anteprima(bool attiva) { anteprima_ = attiva; }
    bool anteprima() const { return anteprima_; }

    void inizia_documento();
    void fine_documento();
    bool in_corso() const { return in_corso_; }

    // Font of what follows.
    void carattere(const std::string& nome) { stile_.nome = nome; }
    void dimensione_carattere(double punti);
    void grassetto(bool attivo) { stile_.grassetto = attivo; }
    void corsivo(bool attivo) { stile_.corsivo = attivo; }
    void sottolineato(bool attivo) { stile_.sottolineato = attivo; }
    void barrato(bool attivo) { stile_.barrato = attivo; }
    const StileCarattere& stile() const { return stile_; }
    // The lines of this document fitted to the page width (see DocumentoStampa::righe_adattate).
    void adatta_righe(bool attiva);

    // Content. Outside a document each of these starts one first.
    void stampa_riga(const std::string& testo);
    void stampa_riga(std::string&& testo);
    void stampa_testo(const std::string& testo, bool ricco = false);
    void nuova_pagina();
    void inizia_tabella(int righe, int colonne, double larghezza_colonna, double altezza_riga,
                        int allineamento, bool su_un_foglio = false);
    void cella(int riga, int colonna, const std::string& testo);  // 1-based; outside the table: ignored
    void fine_tabella();
    void disegna_immagine(const std::string& file, double x, double y);

    // The held document to the printer: without a printer, or when printing fails, a message (the document
    // stays held). True when printed.
    bool stampa_documento();
    bool dialogo_stampante();
    // The held document as a PDF file; a file that cannot be written is named in a message.
    bool converti_pdf(const std::string& file);

    const DocumentoStampa& documento() const { return documento_; }
    // Holds `documento`, ended, in place of the one made: it goes out as `stampa_documento` or the preview sends
    // it, as a document made here would.
    void tieni(DocumentoStampa documento);
    void azzera();  // discards the document (the preview was closed)

private:
    void assicura_documento();
    void chiudi_tabella();
    Contesto& ctx_;
    Stampante* stampante_;
    ImpostazionePagina pagina_;
    StileCarattere stile_;
    bool anteprima_ = false;
    bool in_corso_ = false;
    std::optional<OpTabella> tabella_;
    DocumentoStampa documento_;
};

// Laying out a document on its pages. Measures come from the renderer (core/forms) through `Metriche`.
class Metriche {
public:
    virtual ~Metriche() = default;
    virtual double altezza_riga(const StileCarattere& stile) = 0;  // line spacing
    virtual double larghezza_testo(const std::string& testo, const StileCarattere& stile) = 0;
    // Heights of the lines of a text laid out as wrapped paragraphs in the given width.
    virtual std::vector<double> righe_blocco(const std::string& testo, bool ricco,
                                             const StileCarattere& stile, double larghezza) = 0;
};

// A piece of one operation placed on a page. For lines and text blocks [prima, ultima) are layout lines
// (`a_capo`: laid out as wrapped paragraphs, `scostamento` the height of the lines above `prima`);
// for tables they are the rows, 0-based. Pictures take their own size when drawn (larghezza, altezza 0).
// `scala` multiplies the font size of a line (below 1 in a document whose lines are fitted).
struct Elemento {
    std::size_t operazione = 0;
    double x = 0;
    double y = 0;
    double larghezza = 0;
    double altezza = 0;
    int prima = 0;
    int ultima = 0;
    bool a_capo = false;
    double scostamento = 0;
    double scala = 1;
};
struct PaginaImpaginata {
    std::vector<Elemento> elementi;
};

// Pages from top margin to bottom margin; what passes the bottom goes on to a new page by itself (a line or
// table row never splits). A document always has at least one page.
std::vector<PaginaImpaginata> impagina(const DocumentoStampa& documento, Metriche& metriche);

// Zoom of the preview, in percent.
inline constexpr double ZOOM_PREDEFINITO = 80;
inline constexpr double ZOOM_MINIMO = 10;
inline constexpr double ZOOM_MASSIMO = 500;
inline constexpr double PASSO_ZOOM = 5;
// The zoom the preview opens with: the number the parameter text starts with, within the bounds;
// ZOOM_PREDEFINITO when it holds none (or not above 0).
double zoom_iniziale(const std::string& zoom_anteprima);
// One step of the zoom arrows: up adds PASSO_ZOOM, down subtracts it, held within the bounds.
double passo_zoom(double zoom, bool su);
// A number as the format "###" shows it: rounded to a whole number, nothing for 0.
std::string formato_intero(double valore);

}  // namespace core
