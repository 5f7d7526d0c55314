/*
 * Keeps the rows of a list as one text plus a table of where each line starts, and turns a row and
 * a column into a position in that table. Reads cut views out of the text; edits change the text
 * and shift the starts after it, so the two must change together. The column tables fix how many
 * lines a row takes, the stride of the row arithmetic. The table has one entry more than there are
 * lines: the last is the end of the text.
 */
#include "communication/elenchi.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

namespace communication {

namespace {

// The order is a contract: the record builder reads cells by position, and the copy to the
// spreadsheet drops the final two columns, so "Registro" and the blank must stay last.
const std::vector<Colonna> RESIDENTI_VENDITE{
    {"Nominativo", 220, false}, {"P.IVA", 100, false},   {"Data", 80, false},
    {"N. fattura", 90, false},  {"Imponibile", 80, true}, {"Imposta", 70, true},
    {"Modalità di pagamento", 200, false}, {"Registro", 0, false}, {"", 30, false}};

const std::vector<Colonna> RESIDENTI_ACQUISTI{
    {"Nominativo", 220, false}, {"P.IVA", 100, false},      {"Data", 80, false},
    {"Imponibile", 80, true},   {"Imposta", 70, true},      {"Modalità di pagamento", 200, false},
    {"Protocollo", 120, false}, {"N. fattura", 120, false}, {"Registro", 0, false},
    {"", 30, false}};

// Two blank columns close this list where the other resident lists have "Registro" and a blank, so
// dropping the last two works here too.
const std::vector<Colonna> SENZA_PARTITA_IVA{
    {"Nominativo", 220, false}, {"C.F.", 150, false}, {"Data", 80, false},
    {"Importo con IVA", 120, true}, {"Modalità di pagamento", 200, false}, {"N. doc.", 120, false},
    {"", 0, false}, {"", 30, false}};

// Columns 0-9 of both non-resident lists are the counterparty; `resto` follows them.
std::vector<Colonna> dopo_controparte(std::initializer_list<Colonna> resto) {
    // Ten entries, so `resto` starts at column 10 in both lists.
    std::vector<Colonna> v{{"Ragione sociale", 120, false}, {"Indirizzo", 100, false},
                           {"Città sede", 90, false},       {"Codice stato", 90, false},
                           {"Cognome", 90, false},          {"Nome", 90, false},
                           {"Data nascita", 90, false},     {"Comune nascita", 90, false},
                           {"Prov. nascita", 90, false},    {"Codice stato domicilio", 90, false}};
    v.insert(v.end(), resto);
    return v;
}

const std::vector<Colonna> NON_RESIDENTI = dopo_controparte(
    {{"Tipologia", 90, false}, {"Data operazione", 90, false}, {"Numero", 90, false}, {"Imponibile", 90, true},
     {"Imposta", 90, true}, {"Modalità di pagamento", 90, false}, {"", 30, false}});

const std::vector<Colonna> NOTE_RESIDENTI{
    {"Nominativo", 220, false}, {"P.IVA", 100, false},      {"C.F.", 100, false},
    {"Data", 80, false},        {"Numero", 90, false},      {"Imponibile", 80, true},
    {"Imposta", 70, true},      {"Variazione", 110, false}, {"Data fattura", 90, false},
    {"N. fattura", 90, false},  {"", 30, false}};

const std::vector<Colonna> NOTE_NON_RESIDENTI = dopo_controparte(
    {{"Data", 90, false}, {"Numero", 90, false}, {"Imponibile", 90, true}, {"Imposta", 90, true},
     {"Data fatt.", 90, false}, {"Numero fatt.", 90, false}, {"Variazione", 90, false}, {"", 30, false}});

}  // namespace

const std::vector<Colonna>& colonne(TipoElenco tipo) {
    switch (tipo) {
        case TipoElenco::ResidentiVendite: return RESIDENTI_VENDITE;
        case TipoElenco::ResidentiAcquisti: return RESIDENTI_ACQUISTI;
        case TipoElenco::SenzaPartitaIva: return SENZA_PARTITA_IVA;
        case TipoElenco::NonResidenti: return NON_RESIDENTI;
        case TipoElenco::NoteResidenti: return NOTE_RESIDENTI;
        case TipoElenco::NoteNonResidenti: return NOTE_NON_RESIDENTI;
    }
    return RESIDENTI_VENDITE;
}

const char* nome_scheda(TipoElenco tipo) {
    switch (tipo) {
        case TipoElenco::ResidentiVendite: return "Residenti con P.IVA (vendite)";
        case TipoElenco::ResidentiAcquisti: return "Residenti con P.IVA (acquisti)";
        case TipoElenco::SenzaPartitaIva: return "Residenti senza P.IVA  (vendite)";
        case TipoElenco::NonResidenti: return "Non residenti";
        case TipoElenco::NoteResidenti: return "Note variazione residenti";
        case TipoElenco::NoteNonResidenti: return "Note variazione non residenti";
    }
    return "";
}

bool ha_chiave(TipoElenco tipo) {
    return tipo == TipoElenco::ResidentiVendite || tipo == TipoElenco::ResidentiAcquisti ||
           tipo == TipoElenco::SenzaPartitaIva;
}

// tipo_ is declared before linee_per_riga_, so it is already set when prima_cella() reads it. The
// sales list takes 1 key + 9 columns + 1 extra cell = 11 lines.
Elenco::Elenco(TipoElenco tipo) : tipo_(tipo), linee_per_riga_(prima_cella() + colonne(tipo).size() + 1) {}

std::size_t Elenco::indice(int r, std::size_t linea) const {
    if (r < 0 || r >= numero_righe() || linea >= linee_per_riga_) throw std::out_of_range("Elenco: riga o colonna");
    return static_cast<std::size_t>(r) * linee_per_riga_ + linea;
}

Riga Elenco::riga(int r) const {
    Riga out;
    const std::size_t primo = indice(r, 0);
    if (prima_cella() > 0) out.chiave = linea(primo);
    // The cell past the last column is included, so a row read here can be handed back to aggiungi
    // unchanged.
    for (std::size_t k = prima_cella(); k < linee_per_riga_; ++k) out.celle.emplace_back(linea(primo + k));
    return out;
}

std::string_view Elenco::cella(int r, int colonna) const {
    return linea(indice(r, prima_cella() + static_cast<std::size_t>(colonna)));
}

std::string_view Elenco::chiave(int r) const {
    const std::size_t i = indice(r, 0);
    return prima_cella() > 0 ? linea(i) : std::string_view{};
}

void Elenco::imposta_linea(std::size_t i, std::string_view testo) {
    // The line's text ends 2 bytes before the next start, ahead of its CR LF, which stays in
    // place.
    const std::size_t da = inizi_[i], lunghezza = inizi_[i + 1] - 2 - da;
    testo_.replace(da, lunghezza, testo);
    // Every later line moves by the difference (unsigned arithmetic wraps back when the text is shorter).
    const std::size_t differenza = testo.size() - lunghezza;
    for (std::size_t k = i + 1; k < inizi_.size(); ++k) inizi_[k] += differenza;
}

void Elenco::imposta_cella(int r, int colonna, std::string testo) {
    imposta_linea(indice(r, prima_cella() + static_cast<std::size_t>(colonna)), testo);
}

void Elenco::imposta_colonna(std::vector<int> righe, int colonna, std::string_view testo) {
    // Ascending order without repeats lets one forward pass meet each cell once.
    std::sort(righe.begin(), righe.end());
    righe.erase(std::unique(righe.begin(), righe.end()), righe.end());
    if (righe.empty()) return;
    if (colonna < 0) throw std::out_of_range("Elenco: colonna");  // not the key's line
    const std::size_t linea_cella = prima_cella() + static_cast<std::size_t>(colonna);
    for (int r : righe) indice(r, linea_cella);  // every row checked before anything changes
    std::string nuovo;
    nuovo.reserve(testo_.size() + righe.size() * testo.size());
    // The text between two changed cells goes over whole; the line starts move by what the cells before them
    // grew (unsigned arithmetic wraps back when they shrank).
    std::size_t copiato = 0, differenza = 0, k = 0;
    // Three lines "a", "b", "c" start at 0, 3, 6 and the text ends at 9. Putting "xyz" in the
    // first and third gives 0, 5, 8 and 13. k stops at the cell just handled, so `da` and `a` are
    // still read as positions in the old text.
    for (int r : righe) {
        const std::size_t i = indice(r, linea_cella), da = inizi_[i], a = inizi_[i + 1] - 2;
        nuovo.append(testo_, copiato, da - copiato);
        nuovo.append(testo);
        copiato = a;
        for (; k <= i; ++k) inizi_[k] += differenza;
        differenza += testo.size() - (a - da);
    }
    nuovo.append(testo_, copiato);
    for (; k < inizi_.size(); ++k) inizi_[k] += differenza;
    // Until here the old text is untouched, so `testo` may itself be a view of one of this list's
    // cells.
    testo_ = std::move(nuovo);
}

void Elenco::imposta_chiave(int r, std::string chiave) {
    const std::size_t i = indice(r, 0);
    // A list without keys has no line to hold one: its working file has none either.
    if (prima_cella() > 0) imposta_linea(i, chiave);
}

void Elenco::accoda(const Riga& riga) {
    auto aggiungi_linea = [this](std::string_view t) {
        testo_ += t;
        testo_ += "\r\n";
        // Each line records the start of the next, so the table ends with the text's length again.
        inizi_.push_back(testo_.size());
    };
    if (prima_cella() > 0) aggiungi_linea(riga.chiave);
    // A row with fewer cells is completed with empty ones, extra cells are dropped.
    const std::size_t celle = linee_per_riga_ - prima_cella();
    for (std::size_t k = 0; k < celle; ++k) aggiungi_linea(k < riga.celle.size() ? riga.celle[k] : std::string_view{});
}

int Elenco::aggiungi(std::string testo) {
    Riga r;
    r.celle.push_back(std::move(testo));
    return aggiungi(std::move(r));
}

int Elenco::aggiungi(Riga riga) {
    accoda(riga);
    return numero_righe() - 1;
}

void Elenco::rimuovi(int r) {
    const std::size_t primo = indice(r, 0), oltre = primo + linee_per_riga_;
    const std::size_t da = inizi_[primo], lunghezza = inizi_[oltre] - da;
    testo_.erase(da, lunghezza);
    inizi_.erase(inizi_.begin() + static_cast<std::ptrdiff_t>(primo),
                 inizi_.begin() + static_cast<std::ptrdiff_t>(oltre));
    // The start now at `primo` was the next row's, or the end of the text, and falls back to where
    // the removed row began.
    for (std::size_t k = primo; k < inizi_.size(); ++k) inizi_[k] -= lunghezza;
}

void Elenco::svuota() {
    testo_.clear();
    // The single 0 is the end of an empty text; numero_righe() leaves it out of its count.
    inizi_.assign(1, 0);
}

void Elenco::sostituisci(std::vector<Riga> righe) {
    std::size_t byte = 0;
    for (const Riga& r : righe) {
        // Two bytes a line for CR LF. A key or extra cells that accoda drops are counted too, so
        // the room is enough or more.
        byte += r.chiave.size() + 2 * linee_per_riga_;
        for (const std::string& c : r.celle) byte += c.size();
    }
    svuota();
    testo_.reserve(byte);
    inizi_.reserve(righe.size() * linee_per_riga_ + 1);
    for (const Riga& r : righe) accoda(r);
}

std::string nome_per_elenco(const std::string& nome) {
    std::string out;
    out.reserve(nome.size());
    for (char c : nome) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

std::string nome_da_elenco(std::string_view testo) {
    std::string out;
    out.reserve(testo.size());
    for (std::size_t i = 0; i < testo.size(); ++i) {
        out += testo[i];
        // Pairs are taken from the left: "A&&B" gives "A&B", "&&&" gives "&&", and a lone "&"
        // stays.
        if (testo[i] == '&' && i + 1 < testo.size() && testo[i + 1] == '&') ++i;
    }
    return out;
}

}  // namespace communication
