#pragma once
// The six transaction lists of the communication: their columns and their rows of text cells. A row holds column 0
// (its own text) to the last column, plus one cell past the last column that only the working files and the copy
// to the spreadsheet touch; rows of the three resident lists also carry a hidden key (the party's chart code).
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace communication {

enum class TipoElenco {
    ResidentiVendite,   // XPLV1
    ResidentiAcquisti,  // FXPLV1
    SenzaPartitaIva,    // XPLV2
    NonResidenti,       // XPLV6
    NoteResidenti,      // XPLV7
    NoteNonResidenti,   // XPLV8
};
inline constexpr int NUMERO_ELENCHI = 6;
inline constexpr std::array<TipoElenco, NUMERO_ELENCHI> TUTTI_GLI_ELENCHI{
    TipoElenco::ResidentiVendite, TipoElenco::ResidentiAcquisti, TipoElenco::SenzaPartitaIva,
    TipoElenco::NonResidenti,     TipoElenco::NoteResidenti,     TipoElenco::NoteNonResidenti};

struct Colonna {
    const char* intestazione;
    int larghezza;  // pixels; 0 hides the column
    bool importo;   // right-aligned amount
};

const std::vector<Colonna>& colonne(TipoElenco tipo);
// The caption of the list's tab, as messages name it.
const char* nome_scheda(TipoElenco tipo);
// The three resident lists: a hidden key per row and several rows selectable at once.
bool ha_chiave(TipoElenco tipo);

// Payment modes, kinds of operation and variations: the full entry is stored, its first character is the code.
inline constexpr std::array<const char*, 3> MODALITA_PAGAMENTO{
    "1 - Importo non frazionato", "2 - Importo frazionato", "3 - Corrispettivi periodici"};
inline constexpr std::array<const char*, 2> TIPOLOGIE{"1 - Cessione", "2 - Acquisto"};
inline constexpr std::array<const char*, 2> VARIAZIONI{"C - Credito", "D - Debito"};

// A row as it is built and handed to a list.
struct Riga {
    std::vector<std::string> celle;  // column 0 .. number of columns (the last one past the columns)
    std::string chiave;              // resident lists only
};

// The rows are kept as the working file holds them: each row's lines one after another (the key first on the
// resident lists, then every cell), each line ending in CR LF, in one text. A row is then a few bytes next to
// the one before it, not a dozen allocations apart, and "Salva" writes the text as it stands.
class Elenco {
public:
    explicit Elenco(TipoElenco tipo);

    TipoElenco tipo() const { return tipo_; }
    int numero_colonne() const { return static_cast<int>(colonne(tipo_).size()); }
    int numero_righe() const { return static_cast<int>((inizi_.size() - 1) / linee_per_riga_); }
    // The lines a row takes: the cells of columns 0 .. numero_colonne(), and the key on the resident lists.
    std::size_t linee_per_riga() const { return linee_per_riga_; }

    // Rows are counted from 0; column from 0 to numero_colonne() (the one past the last column). A view lasts
    // until the list changes.
    Riga riga(int r) const;
    std::string_view cella(int r, int colonna) const;
    std::string_view chiave(int r) const;
    void imposta_cella(int r, int colonna, std::string testo);
    void imposta_chiave(int r, std::string chiave);
    // One text in the same cell of many rows (in any order, repeats allowed), in one pass over the list's text
    // however many rows change. A row that is not there changes nothing at all.
    void imposta_colonna(std::vector<int> righe, int colonna, std::string_view testo);

    // A new row at the end, its cells empty but column 0; returns its position.
    int aggiungi(std::string testo);
    // A whole row; a row with fewer cells is completed with empty ones, extra cells are dropped.
    int aggiungi(Riga riga);
    void rimuovi(int r);
    void svuota();
    // Every row at once: what a load or a reload built aside.
    void sostituisci(std::vector<Riga> righe);

    // Every line of every row, each ending in CR LF: the working file's text, in UTF-8.
    std::string_view linee() const { return testo_; }

private:
    // The line of a row's column 0: 1 on the resident lists, past the key.
    std::size_t prima_cella() const { return ha_chiave(tipo_) ? 1 : 0; }
    std::size_t indice(int r, std::size_t linea) const;
    std::string_view linea(std::size_t i) const { return {testo_.data() + inizi_[i], inizi_[i + 1] - inizi_[i] - 2}; }
    void imposta_linea(std::size_t i, std::string_view testo);
    void accoda(const Riga& riga);

    TipoElenco tipo_;
    std::size_t linee_per_riga_;
    std::string testo_;
    std::vector<std::size_t> inizi_{0};  // where each line starts, and past the last one where the text ends
};

// The six lists, one per TipoElenco.
struct Elenchi {
    std::array<Elenco, NUMERO_ELENCHI> elenchi{
        Elenco(TipoElenco::ResidentiVendite), Elenco(TipoElenco::ResidentiAcquisti),
        Elenco(TipoElenco::SenzaPartitaIva),  Elenco(TipoElenco::NonResidenti),
        Elenco(TipoElenco::NoteResidenti),    Elenco(TipoElenco::NoteNonResidenti)};
    Elenco& operator[](TipoElenco t) { return elenchi[static_cast<std::size_t>(t)]; }
    const Elenco& operator[](TipoElenco t) const { return elenchi[static_cast<std::size_t>(t)]; }
};

// A name as the lists hold it: every "&" doubled, so that the list shows one.
std::string nome_per_elenco(const std::string& nome);
// The name as shown: every "&&" back to one "&".
std::string nome_da_elenco(std::string_view testo);

}  // namespace communication
