#include "office/rtf.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>

#include "core/testo.h"
#include "office/codici_pagina.h"
#include "office/codifiche.h"
#include "office/documento.h"

namespace office::rtf {

namespace {

enum class Destinazione { Testo, Salta, Font, Colori, Immagine, Istruzione, Elenchi };

struct Stato {
    Carattere carattere;
    Destinazione dest = Destinazione::Testo;
    int uc = 1;
    bool apre_immagine = false;      // the group of a "\pict": its end ends the picture
    bool proprieta_annidate = false;  // inside "\*\nesttableprops": row words are a nested table's
    long font = -1;                   // the "\fN" of the text, -1 the default font: its code page reads the bytes
    bool apre_istruzione = false;     // the group of a field's instruction: its end gives the field's link
    bool cancellato = false;          // deleted under tracking: not shown
    TestoCondiviso collegamento;      // the link of the text, which "\plain" keeps
    TestoCondiviso collegamento_campo;  // in a field's group: the target its instruction gave, for its result
    bool etichetta = false;           // in "\listtext" or "\pntext": the number or bullet of a list's item
};

// A row's definition ("\trowd" to the cells' "\cellx"), which a file gives before or after the row's cells.
struct DefinizioneRiga {
    std::vector<int> bordi;
    std::vector<Unione> unioni;         // of each cell, beside its edge
    Unione unione = Unione::Nessuna;    // of the cell whose words are being read
    int bordo = 0;
    int margine = 0;
    bool libera = false;
    bool lato_cella = false;    // after a "\clbrdr" word: the border words that follow are a cell's
    bool senza_linea = false;  // that side's line is "\brdrnone"
};

// Cells a row definition keeps: far more than a row of any text control.
constexpr std::size_t CELLE_PER_RIGA = 1000;

const std::set<std::string, std::less<>>& destinazioni_saltate() {
    static const std::set<std::string, std::less<>> s = {
        "stylesheet", "info", "object", "objdata", "header", "footer", "headerl", "headerr",
        "headerf", "footerl", "footerr", "footerf", "footnote", "rsidtbl",
        "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "generator", "filetbl",
        "revtbl", "bkmkstart", "bkmkend", "shp", "shpinst", "nonshppict", "template", "userprops", "result",
        "nonesttables", "blipuid", "picprop", "annotation", "atnid", "atnauthor", "atndate", "atnref",
        "atnparent", "atntime", "atnicn", "atrfstart", "atrfend"};
    return s;
}

constexpr long CHARSET_SIMBOLI = 2;  // a font that draws its own signs at the bytes' places (Symbol, Wingdings)
constexpr std::string_view PUNTO_ELENCO = "\u2022";
// "\\levelnfc": a level of bullets, a level with no label.
constexpr long NFC_PUNTO = 23;
constexpr long NFC_NESSUNO = 255;
// The lists a file's tables may define and number: far more than a document holds.
constexpr std::size_t ELENCHI_IN_TABELLA_MASSIMI = 32768;

// A list item's label as a list's bullet: the characters a font of signs draws, and those of the private range
// such a font's bytes are read as (U+F0xx, U+F095 for Writer's bullet), are the bullet; blanks and other text stay.
std::string etichetta_elenco(std::string_view s, bool font_di_simboli) {
    static constexpr std::string_view PUNTI[] = {"\u2022", "\u00b7", "\u25aa", "\u25a0", "\u25cf", "\u2219"};
    std::string r;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        const std::string_view car = s.substr(i, n);
        i += n;
        const bool privato = car.size() == 3 && car[0] == '\xEF' && static_cast<unsigned char>(car[1]) <= 0x83;
        const bool punto = std::find(std::begin(PUNTI), std::end(PUNTI), car) != std::end(PUNTI);
        if (car != " " && car != "\t" && (font_di_simboli || privato || punto)) r += PUNTO_ELENCO;
        else r += car;
    }
    return r;
}

// Whether a field's instruction is a link's: its first word "HYPERLINK", in any case.
bool e_collegamento(std::string_view istruzione) {
    const std::size_t i = istruzione.find_first_not_of(" \t\r\n");
    if (i == std::string_view::npos || istruzione.size() - i < 9) return false;
    std::string parola(istruzione.substr(i, 9));
    for (char& c : parola) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return parola == "HYPERLINK" && (istruzione.size() == i + 9 || std::isspace(static_cast<unsigned char>(istruzione[i + 9])) ||
                                     istruzione[i + 9] == '"' || istruzione[i + 9] == '\\');
}

// Whether HTML's readers give the character back as itself: not the control characters and noncharacters they
// read as U+FFFD, nor a carriage return, which they read as a line feed.
bool html_lo_rilegge(char32_t u) {
    if (u < 0x20) return u == '\t' || u == '\n' || u == '\f';
    return !(u >= 0x7F && u <= 0x9F) && !(u >= 0xFDD0 && u <= 0xFDEF) && (u & 0xFFFE) != 0xFFFE;
}

// The target of a link's instruction, 'HYPERLINK "address" \l "place"': the address, "#" and the place when one is
// given; "" for another field's. In a quoted argument '\"' is a quote and '\\' a backslash. Characters HTML would
// not read back are left out, as a browser leaves them out of an address or writes them otherwise.
TestoCondiviso collegamento(std::string_view istruzione) {
    if (!e_collegamento(istruzione)) return {};
    std::size_t i = istruzione.find_first_not_of(" \t\r\n") + 9;
    std::string indirizzo, posto;
    bool ha_indirizzo = false, dopo_l = false, argomento = false;  // the switch before takes an argument
    while (i < istruzione.size()) {
        const char c = istruzione[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        std::string pezzo;
        const bool virgolette = c == '"';
        if (virgolette) {
            ++i;
            while (i < istruzione.size() && istruzione[i] != '"') {
                if (istruzione[i] == '\\' && i + 1 < istruzione.size() &&
                    (istruzione[i + 1] == '"' || istruzione[i + 1] == '\\'))
                    ++i;
                pezzo += istruzione[i++];
            }
            ++i;
        } else {
            while (i < istruzione.size() && !std::isspace(static_cast<unsigned char>(istruzione[i])))
                pezzo += istruzione[i++];
        }
        if (!virgolette && pezzo.size() == 2 && pezzo[0] == '\\') {  // a switch
            const char s = static_cast<char>(std::tolower(static_cast<unsigned char>(pezzo[1])));
            dopo_l = s == 'l';
            argomento = s == 'l' || s == 'o' || s == 't';
            continue;
        }
        if (argomento) {
            if (dopo_l) posto = pezzo;
            argomento = dopo_l = false;
        } else if (!ha_indirizzo) {
            indirizzo = pezzo;
            ha_indirizzo = true;
        }
    }
    const std::string tutto = posto.empty() ? indirizzo : indirizzo + "#" + posto;
    std::string letto;
    for (std::size_t i = 0; i < tutto.size();) {
        const std::size_t da = i;
        if (html_lo_rilegge(leggi_utf8(tutto, i))) letto.append(tutto, da, i - da);
    }
    return letto;
}

class Lettore {
public:
    explicit Lettore(std::string_view d) : d_(d) {}

    Lettura esegui() {
        Lettura esito;
        if (d_.size() > DIMENSIONE_MASSIMA) {
            esito.errore = "Il file RTF è troppo grande";
            return esito;
        }
        std::size_t inizio = 0;
        while (inizio < d_.size() && (d_[inizio] == ' ' || d_[inizio] == '\r' || d_[inizio] == '\n')) ++inizio;
        if (d_.substr(inizio, 5) != "{\\rtf") {
            esito.errore = "Il file non è in formato RTF";
            return esito;
        }
        pos_ = inizio;
        while (pos_ < d_.size() && errore_.empty()) {
            char c = d_[pos_];
            if (c == '{') {
                ++pos_;
                scarica_byte();
                salta_ = 0;  // a group is no stand-in of a "\uN"
                if (pila_.size() >= static_cast<std::size_t>(PROFONDITA_MASSIMA)) {
                    esito.errore = "Il file RTF ha troppi livelli di gruppi";
                    return esito;
                }
                pila_.push_back(st_);
                st_.apre_immagine = false;
                st_.apre_istruzione = false;
                primo_del_gruppo_ = true;
                continue;
            }
            if (c == '}') {
                ++pos_;
                scarica_byte();
                salta_ = 0;  // the stand-ins of a "\uN" end with its group
                chiudi_gruppo_speciale();
                if (pila_.empty()) break;
                if (st_.etichetta && !pila_.back().etichetta) fine_etichetta();
                st_ = pila_.back();
                pila_.pop_back();
                primo_del_gruppo_ = false;
                continue;
            }
            if (c == '\\') {
                parola();
                continue;
            }
            ++pos_;
            primo_del_gruppo_ = false;
            if (c == '\r' || c == '\n') continue;
            carattere_byte(static_cast<unsigned char>(c));
        }
        scarica_byte();
        fine_paragrafo(true);
        while (!aperte_.empty() && errore_.empty()) chiudi_tabella();
        if (!errore_.empty()) {
            esito.errore = errore_;
            esito.troppi_paragrafi = troppi_paragrafi_;
            esito.tabelle_oltre = tabelle_oltre_;
            esito.troppi_segmenti = troppi_segmenti_;
            esito.parola_lunga = parola_lunga_;
            esito.troppi_font = troppi_font_;
            return esito;
        }
        esito.documento = std::move(doc_);
        esito.non_letti = non_letti();
        return esito;
    }

private:
    // A font of the table, its name shared with every other number that gives the same. The table is bounded by
    // its memory; the fonts the text uses by what laying it out costs (nuovo_segmento).
    NomeCarattere nome_condiviso(std::string_view grezzo) {
        if (font_.size() >= FONT_IN_TABELLA_MASSIMI && !font_.count(numero_font_)) {
            if (errore_.empty()) errore_ = "Il file RTF elenca troppi tipi di carattere";
            return {};
        }
        std::string n = nome_font(grezzo);
        auto it = nomi_font_.find(n);
        if (it == nomi_font_.end()) it = nomi_font_.emplace(n, NomeCarattere(n)).first;
        return it->second;
    }

    void chiudi_gruppo_speciale() {
        if (st_.dest == Destinazione::Font && !nome_font_.empty()) {
            font_[numero_font_] = nome_condiviso(nome_font_);
            nome_font_.clear();
        }
        if (st_.apre_immagine) fine_immagine();
        if (st_.apre_istruzione) {
            // The field's result, read next in the field's group, is the link's text.
            if (istruzione_oltre_) {
                if (e_collegamento(istruzione_)) ++collegamenti_persi_;
            } else if (!pila_.empty()) {
                pila_.back().collegamento_campo = collegamento(istruzione_);
            }
            istruzione_.clear();
            istruzione_oltre_ = false;
        }
    }

    // A field's instruction: its text is read for a link's target.
    void apri_istruzione(Destinazione fuori) {
        if (fuori != Destinazione::Testo) {
            st_.dest = Destinazione::Salta;
            return;
        }
        st_.dest = Destinazione::Istruzione;
        st_.apre_istruzione = true;
        istruzione_.clear();
        istruzione_oltre_ = false;
    }

    void parola() {
        ++pos_;  // backslash
        if (pos_ >= d_.size()) return;
        char c = d_[pos_];
        bool primo = primo_del_gruppo_;
        primo_del_gruppo_ = false;
        if (c != '\'') scarica_byte();
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos_;
            if (c == '\'') {
                if (pos_ + 2 <= d_.size()) {
                    int v = static_cast<int>(std::strtol(std::string(d_.substr(pos_, 2)).c_str(), nullptr, 16));
                    pos_ += 2;
                    if (salta_ > 0) {
                        --salta_;
                        return;
                    }
                    carattere_byte(static_cast<unsigned char>(v));
                }
                return;
            }
            if (salta_ > 0) {  // a stand-in of a "\uN"
                --salta_;
                return;
            }
            switch (c) {
            case '*':
                if (primo) {
                    st_.dest = Destinazione::Salta;
                    asterisco_ = true;
                }
                return;
            case '~': testo_u(0xA0); return;
            case '_': testo_u(0x2011); return;
            case '-': return;
            case '\r':
            case '\n': fine_paragrafo_scritta(); return;
            default: carattere_byte(static_cast<unsigned char>(c)); return;
            }
        }
        std::size_t inizio = pos_;
        while (pos_ < d_.size() && std::isalpha(static_cast<unsigned char>(d_[pos_])) && pos_ - inizio < 32) ++pos_;
        std::string w(d_.substr(inizio, pos_ - inizio));
        bool ha_num = false;
        long num = 0;
        std::size_t ni = pos_;
        if (ni < d_.size() && (d_[ni] == '-' || std::isdigit(static_cast<unsigned char>(d_[ni])))) {
            std::size_t k = ni + (d_[ni] == '-' ? 1 : 0);
            const std::size_t cifre = k;
            while (k < d_.size() && std::isdigit(static_cast<unsigned char>(d_[k])) && k - cifre < 10) ++k;
            if (k > cifre) {
                // Ten digits, the sign apart, as a 32-bit number is written; what does not fit is the nearest end.
                num = std::clamp(std::strtol(std::string(d_.substr(ni, k - ni)).c_str(), nullptr, 10),
                                 long(std::numeric_limits<int>::min()), long(std::numeric_limits<int>::max()));
                ha_num = true;
                pos_ = k;
            }
        }
        if (pos_ < d_.size() && d_[pos_] == ' ') ++pos_;
        if (w == "bin") {
            if (salta_ > 0) --salta_;  // a stand-in of a "\uN", with its bytes
            binario(ha_num ? num : 0);
            return;
        }
        if (salta_ > 0) {  // a stand-in of a "\uN"
            --salta_;
            return;
        }
        const bool asterisco = asterisco_;
        asterisco_ = false;
        if (asterisco) parte_saltata(w, pila_.empty() ? Destinazione::Testo : pila_.back().dest);
        // Destinations an old reader skips that hold what we read: the picture, a nested table's row.
        if (asterisco && w == "fldinst") {
            apri_istruzione(pila_.empty() ? Destinazione::Testo : pila_.back().dest);
            return;
        }
        // The lists' definitions, and the numbers ("\\lsN") paragraphs name them by.
        if ((asterisco || primo) && (w == "listtable" || w == "listoverridetable")) {
            const Destinazione fuori = pila_.empty() ? Destinazione::Testo : pila_.back().dest;
            st_.dest = fuori == Destinazione::Testo ? Destinazione::Elenchi : Destinazione::Salta;
            in_sostituzioni_ = w == "listoverridetable";
            return;
        }
        if (asterisco && (w == "shppict" || w == "nesttableprops")) {
            st_.dest = pila_.empty() ? Destinazione::Testo : pila_.back().dest;
            if (w == "nesttableprops") st_.proprieta_annidate = true;
            return;
        }
        esegui_parola(w, ha_num, num, primo);
    }

    // "\binN": N bytes as they are, the picture's or skipped.
    void binario(long n) {
        const std::size_t k = std::min<std::size_t>(n > 0 ? static_cast<std::size_t>(n) : 0, d_.size() - pos_);
        if (st_.dest == Destinazione::Immagine) immagine_.dati.append(d_.substr(pos_, k));
        pos_ += k;
    }

    void esegui_parola(const std::string& w, bool ha_num, long n, bool primo) {
        if (primo && w == "fldinst") {
            apri_istruzione(st_.dest);
            return;
        }
        if (primo && destinazioni_saltate().count(w)) {
            parte_saltata(w, st_.dest);
            st_.dest = Destinazione::Salta;
            return;
        }
        if (primo && w == "pict") {
            if (st_.dest != Destinazione::Testo) {
                st_.dest = Destinazione::Salta;
                return;
            }
            st_.dest = Destinazione::Immagine;
            st_.apre_immagine = true;
            immagine_ = Immagine{};
            formato_noto_ = false;
            tipo_immagine_.clear();
            prima_cifra_ = -1;
            goal_l_ = goal_a_ = 0;
            scala_x_ = scala_y_ = 100;
            return;
        }
        if (st_.dest == Destinazione::Immagine) {
            if (w == "pngblip" || w == "jpegblip") {
                immagine_.formato = w == "pngblip" ? FormatoImmagine::Png : FormatoImmagine::Jpeg;
                formato_noto_ = true;
            } else if (auto t = tipo_immagine(w); !t.empty()) tipo_immagine_ = t;
            else if (w == "picwgoal") goal_l_ = n;
            else if (w == "pichgoal") goal_a_ = n;
            else if (w == "picscalex" && ha_num) scala_x_ = n;
            else if (w == "picscaley" && ha_num) scala_y_ = n;
            return;
        }
        if (w == "fonttbl") {
            st_.dest = Destinazione::Font;
            return;
        }
        if (w == "colortbl") {
            st_.dest = Destinazione::Colori;
            colore_ = 0;
            return;
        }
        if (st_.dest == Destinazione::Istruzione) {
            if (w == "u" && ha_num) unicode(n);
            else if (w == "uc" && ha_num) st_.uc = static_cast<int>(std::clamp(n, 0L, 10L));
            return;
        }
        if (st_.dest == Destinazione::Salta) return;
        if (st_.dest == Destinazione::Elenchi) {
            parola_elenchi(w, ha_num, n);
            return;
        }
        if (st_.dest == Destinazione::Font) {
            if (w == "u" && ha_num) unicode(n);
            if (w == "f" && ha_num) {
                if (!nome_font_.empty()) font_[numero_font_] = nome_condiviso(nome_font_);
                nome_font_.clear();
                numero_font_ = n;
                codici_font_.erase(n);  // a number listed again is the later entry's
                font_simboli_.erase(n);
            }
            // A font's own code page ("\cpg") before its character set's, whichever comes first.
            if (w == "fcharset" && ha_num && codice_pagina_del_charset(n)) codici_font_.try_emplace(numero_font_, codice_pagina_del_charset(n));
            if (w == "fcharset" && ha_num && n == CHARSET_SIMBOLI) font_simboli_.insert(numero_font_);
            if (w == "cpg" && ha_num && n > 0) codici_font_[numero_font_] = n;
            return;
        }
        if (st_.dest == Destinazione::Colori) {
            long v = std::clamp(n, 0L, 255L);
            if (w == "red") colore_ = (colore_ & 0x00FFFF) | (static_cast<uint32_t>(v) << 16);
            if (w == "green") colore_ = (colore_ & 0xFF00FF) | (static_cast<uint32_t>(v) << 8);
            if (w == "blue") colore_ = (colore_ & 0xFFFF00) | static_cast<uint32_t>(v);
            return;
        }
        Carattere& c = st_.carattere;
        Impostazioni& p = impostazioni_;
        long v = ha_num ? n : 1;
        if (parola_tabella(w, ha_num, n)) return;
        if (w == "listtext" || w == "pntext") {
            // Read as the item's text, the label is the list's bullet when it is one (fine_etichetta).
            if (!st_.etichetta) inizio_etichetta_ = segmenti_.size();
            st_.etichetta = true;
        }
        else if (w == "ls" && ha_num) ls_ = n;
        else if (w == "ilvl" && ha_num) ilvl_ = static_cast<int>(std::clamp(n, 0L, long(LIVELLI_ELENCO - 1)));
        else if (w == "par") fine_paragrafo_scritta();
        else if (w == "line") testo_u('\n');
        else if (w == "tab") testo_u('\t');
        else if (w == "page") {
            // A deleted page break is no break at all.
            if (!st_.cancellato) {
                if (!segmenti_.empty()) fine_paragrafo(false);
                pagina_prima_ = true;
            }
        } else if (w == "pagebb") {
            // A page break before the paragraph, as Writer writes one: a setting of the paragraph, kept to "\\pard".
            pagina_prima_paragrafo_ = !ha_num || n != 0;
        } else if (w == "pard" && !st_.etichetta) {  // a label's own "\\pard" is the label's alone
            p = Impostazioni{};
            pagina_prima_paragrafo_ = false;
            ls_ = 0;
            ilvl_ = 0;
            in_tabella_ = false;
            itap_ = 0;
        }
        else if (w == "ql") p.allineamento = Allineamento::Sinistra;
        else if (w == "qc") p.allineamento = Allineamento::Centro;
        else if (w == "qr") p.allineamento = Allineamento::Destra;
        else if (w == "qj") p.allineamento = Allineamento::Giustificato;
        else if (w == "li") p.rientro_sx = misura_paragrafo(n);
        else if (w == "ri") p.rientro_dx = misura_paragrafo(n);
        else if (w == "fi") p.prima_riga = misura_paragrafo(n);
        else if (w == "tx" && ha_num) {
            if (p.tabulazioni.size() < office::TABULAZIONI_MASSIME) p.tabulazioni.push_back(misura_paragrafo(n));
        } else if (w == "plain") {
            c = Carattere{};
            c.collegamento = st_.collegamento;
            st_.font = -1;
            st_.cancellato = false;
        } else if (w == "b") c.grassetto = v != 0;
        else if (w == "i") c.corsivo = v != 0;
        else if (w == "ul") c.sottolineato = v != 0;
        else if (w == "ulnone") c.sottolineato = false;
        else if (w == "strike") c.barrato = v != 0;
        else if (w == "super") c.posizione = v != 0 ? Posizione::Apice : Posizione::Normale;
        else if (w == "sub") c.posizione = v != 0 ? Posizione::Pedice : Posizione::Normale;
        else if (w == "nosupersub") c.posizione = Posizione::Normale;
        else if (w == "up") c.posizione = v > 0 ? Posizione::Apice : Posizione::Normale;
        else if (w == "dn") c.posizione = v > 0 ? Posizione::Pedice : Posizione::Normale;
        else if (w == "deleted") {
            st_.cancellato = v != 0;
            revisioni_ = true;
        } else if (w == "revised") revisioni_ = true;
        else if (w == "fldrslt") {
            if (!st_.collegamento_campo.empty()) c.collegamento = st_.collegamento = st_.collegamento_campo;
        }
        else if (w == "fs" && ha_num && n > 0 && n <= MEZZI_PUNTI_MASSIMI) c.mezzi_punti = static_cast<int>(n);
        else if (w == "f" && ha_num) {
            auto it = font_.find(n);
            c.font = it == font_.end() ? "" : it->second;
            st_.font = n;
        } else if (w == "cf" && ha_num) {
            if (n > 0 && static_cast<std::size_t>(n) < colori_.size()) c.colore = colori_[static_cast<std::size_t>(n)];
            else c.colore.reset();
        } else if (w == "uc" && ha_num) st_.uc = static_cast<int>(std::clamp(n, 0L, 10L));
        else if (w == "u" && ha_num) unicode(n);
        else if (w == "paperw") doc_.pagina.larghezza = static_cast<int>(n);
        else if (w == "paperh") doc_.pagina.altezza = static_cast<int>(n);
        else if (w == "margl") doc_.pagina.margine_sx = static_cast<int>(n);
        else if (w == "margr") doc_.pagina.margine_dx = static_cast<int>(n);
        else if (w == "margt") doc_.pagina.margine_alto = static_cast<int>(n);
        else if (w == "margb") doc_.pagina.margine_basso = static_cast<int>(n);
        else if (w == "emdash") testo_u(0x2014);
        else if (w == "endash") testo_u(0x2013);
        else if (w == "lquote") testo_u(0x2018);
        else if (w == "rquote") testo_u(0x2019);
        else if (w == "ldblquote") testo_u(0x201C);
        else if (w == "rdblquote") testo_u(0x201D);
        else if (w == "bullet") testo_u(0x2022);
        else if (w == "ansicpg" && ha_num && n > 0) codice_ = n;
        else if (w == "mac") codice_ = 10000;
        else if (w == "pc") codice_ = 437;
        else if (w == "pca") codice_ = 850;
        else if (w == "deff" && ha_num) font_predefinito_ = n;
    }

    // "\uN": the character, then the uc characters standing in for it are skipped, each byte, "\'hh", control
    // word or symbol one, up to the group's end.
    void unicode(long n) {
        testo_u(static_cast<char32_t>(n < 0 ? n + 65536 : n));
        salta_ = st_.uc;
    }

    void carattere_byte(unsigned char b) {
        if (salta_ > 0) {
            --salta_;
            return;
        }
        if (st_.dest == Destinazione::Font || st_.dest == Destinazione::Istruzione) {
            byte_ += static_cast<char>(b);
            return;
        }
        if (st_.dest == Destinazione::Immagine) {
            const int v = std::isdigit(b) ? b - '0' : (b >= 'a' && b <= 'f') ? b - 'a' + 10
                                                      : (b >= 'A' && b <= 'F') ? b - 'A' + 10 : -1;
            if (v < 0) return;
            if (prima_cifra_ < 0) {
                prima_cifra_ = v;
            } else {
                immagine_.dati += static_cast<char>(prima_cifra_ << 4 | v);
                prima_cifra_ = -1;
            }
            return;
        }
        if (st_.dest == Destinazione::Elenchi) {
            segno_livello(b);
            return;
        }
        if (st_.dest == Destinazione::Colori) {
            if (b == ';') {
                colori_.push_back(colore_);
                colore_ = 0;
            }
            return;
        }
        if (st_.dest != Destinazione::Testo || b == '\r') return;
        byte_ += static_cast<char>(b);
    }

    // The text's bytes read so far, of the code page of their font or else of the document, into the text or
    // the font's name. Called before anything else than a byte comes, while the font and destination are theirs.
    void scarica_byte() {
        if (byte_.empty()) return;
        long codice = codice_;
        const long font = st_.dest == Destinazione::Font ? numero_font_ : st_.font >= 0 ? st_.font : font_predefinito_;
        if (auto it = codici_font_.find(font); it != codici_font_.end()) codice = it->second;
        std::string s;
        const bool convertiti = convertitore_.converti(codice, byte_, s);
        // A few are named: a file may give thousands.
        if (!convertiti && std::any_of(byte_.begin(), byte_.end(), [](char b) { return b & 0x80; })) {
            if (codici_non_convertiti_.size() < 4) codici_non_convertiti_.insert(codice);
            else altri_codici_ |= !codici_non_convertiti_.count(codice);
        }
        byte_.clear();
        if (st_.dest == Destinazione::Font)
            nome_font_ += s;
        else if (st_.dest == Destinazione::Istruzione)
            aggiungi_istruzione(s);
        else if (st_.dest == Destinazione::Testo)
            aggiungi(s);
    }

    // A part of the text skipped: headers, footers, notes, shapes and objects of the body are named.
    void parte_saltata(const std::string& w, Destinazione fuori) {
        if (fuori != Destinazione::Testo) return;
        if (w.starts_with("header")) intestazione_ = true;
        else if (w.starts_with("footer")) piede_ = true;
        else if (w == "footnote") ++note_;
        else if (w == "shp") ++mobili_;
        else if (w == "object") ++oggetti_;
        else if (w == "annotation") ++commenti_;
        else if (w == "oldcprops" || w == "oldpprops" || w == "oldsprops" || w == "oldtprops") revisioni_ = true;
    }

    // The kind a picture word names, for the pictures not read; "" for another word.
    static std::string tipo_immagine(const std::string& w) {
        if (w == "emfblip") return "EMF";
        if (w.starts_with("wmetafile")) return "WMF";
        if (w == "macpict") return "PICT";
        if (w.starts_with("pmmetafile")) return "OS/2";
        if (w == "dibitmap" || w.starts_with("wbitmap")) return "BMP";
        return "";
    }

    // What the file holds that the document does not, in words.
    std::vector<std::string> non_letti() const {
        std::vector<std::string> r;
        if (intestazione_) r.push_back("l'intestazione di pagina");
        if (piede_) r.push_back("il piè di pagina");
        if (note_) r.push_back(std::to_string(note_) + (note_ == 1 ? " nota" : " note") + " a piè di pagina");
        for (const auto& [tipo, n] : immagini_perse_)
            r.push_back(std::to_string(n) + (n == 1 ? " immagine " : " immagini ") +
                        (tipo.empty() ? "di tipo sconosciuto" : tipo));
        if (mobili_)
            r.push_back(std::to_string(mobili_) + (mobili_ == 1 ? " oggetto mobile (immagine, forma o casella di testo)"
                                                                : " oggetti mobili (immagini, forme o caselle di testo)"));
        if (oggetti_) r.push_back(std::to_string(oggetti_) + (oggetti_ == 1 ? " oggetto incorporato" : " oggetti incorporati"));
        if (commenti_) r.push_back(nome_commenti(commenti_));
        if (collegamenti_persi_)
            r.push_back(std::to_string(collegamenti_persi_) +
                        (collegamenti_persi_ == 1 ? " collegamento con un indirizzo troppo lungo"
                                                  : " collegamenti con indirizzi troppo lunghi"));
        if (inizi_fuori_) r.push_back(nome_numeri_elenco(inizi_fuori_));
        if (revisioni_) r.push_back("modifiche registrate (il testo è mostrato con le modifiche accettate)");
        if (!codici_non_convertiti_.empty()) {
            std::string codici;
            for (long c : codici_non_convertiti_) codici += (codici.empty() ? "" : ", ") + std::to_string(c);
            if (altri_codici_) codici += " e altre";
            const bool una = codici_non_convertiti_.size() == 1 && !altri_codici_;
            r.push_back((una ? "testo nella codifica " : "testo nelle codifiche ") + codici +
                        (una ? " (il sistema non la converte: letto come Windows-1252)"
                             : " (il sistema non le converte: letto come Windows-1252)"));
        }
        return r;
    }

    void testo_u(char32_t u) {
        if (st_.dest == Destinazione::Elenchi) {
            segno_livello(u);
            return;
        }
        if (st_.dest != Destinazione::Testo && st_.dest != Destinazione::Font && st_.dest != Destinazione::Istruzione)
            return;
        if (u >= 0xD800 && u <= 0xDBFF) {
            alto_ = u;
            return;
        }
        if (u >= 0xDC00 && u <= 0xDFFF) {
            if (!alto_) return;
            u = 0x10000 + ((alto_ - 0xD800) << 10) + (u - 0xDC00);
            alto_ = 0;
        }
        if (st_.dest == Destinazione::Font) {
            core::aggiungi_utf8(nome_font_, u);
            return;
        }
        if (st_.dest == Destinazione::Istruzione) {
            std::string s;
            core::aggiungi_utf8(s, u);
            aggiungi_istruzione(s);
            return;
        }
        // Only "\par" ends a paragraph: what the text control would take for a paragraph's end is a line break.
        if (u == '\r' || u == 0xFDD0 || u == 0xFDD1) return;
        if (u == 0x2029) u = '\n';
        std::string s;
        core::aggiungi_utf8(s, u);
        aggiungi(s);
    }

    void aggiungi_istruzione(const std::string& s) {
        // Past the bound the target is not kept: the start tells what field it was.
        if (istruzione_.size() + s.size() > LUNGHEZZA_ISTRUZIONE_MASSIMA) istruzione_oltre_ = true;
        istruzione_ += s.substr(0, LUNGHEZZA_ISTRUZIONE_MASSIMA - std::min(istruzione_.size(), LUNGHEZZA_ISTRUZIONE_MASSIMA));
    }

    void aggiungi(const std::string& testo) {
        if (st_.cancellato) return;
        const std::string& s = st_.etichetta ? testo_etichetta_ = etichetta_elenco(testo, font_simboli_.count(st_.font >= 0 ? st_.font : font_predefinito_) > 0)
                                             : testo;
        auto& seg = segmenti_;
        if (seg.empty() || seg.back().immagine || !(seg.back().carattere == st_.carattere)) {
            if (!nuovo_segmento() || !font_usato(st_.carattere.font)) return;
            seg.push_back({"", st_.carattere, {}});
        }
        seg.back().testo += s;
        // The bytes of a code page come several at a time: any blank among them ends the word.
        if (s.find_first_of(" \t\n") != std::string::npos) segmenti_in_parola_ = 0;
    }

    // Whether the text may use one more font: each costs the text control a comparison with every other.
    bool font_usato(const NomeCarattere& font) {
        if (font.empty() || font_usati_.count(font.str())) return true;
        if (font_usati_.size() < office::NOMI_FONT_MASSIMI) {
            font_usati_.insert(font.str());
            return true;
        }
        if (errore_.empty()) {
            errore_ = "Il file RTF usa troppi tipi di carattere";
            troppi_font_ = true;
        }
        return false;
    }

    // Whether one more run fits: each costs the text control as much as a tag of its HTML, and a run with a
    // format of its own takes two in the ".aqw" that "Salva" writes; nor may a word span more than
    // CAMBI_PER_PAROLA of them.
    bool nuovo_segmento() {
        if (++segmenti_letti_ <= office::TAG_MASSIMI / 2 && ++segmenti_in_parola_ <= office::CAMBI_PER_PAROLA)
            return true;
        if (errore_.empty()) {
            const bool parola = segmenti_in_parola_ > office::CAMBI_PER_PAROLA;
            errore_ = parola ? "Il file RTF ha una parola in troppi cambi di carattere"
                             : "Il file RTF ha troppi cambi di carattere";
            (parola ? parola_lunga_ : troppi_segmenti_) = true;
        }
        return false;
    }

    // The "\pict" group ends: a PNG or JPEG picture joins the text, shown at the size the file asks.
    void fine_immagine() {
        if (st_.cancellato) return;
        if (!formato_noto_ && (!tipo_immagine_.empty() || !immagine_.dati.empty())) {
            auto it = std::find_if(immagini_perse_.begin(), immagini_perse_.end(),
                                   [&](const auto& p) { return p.first == tipo_immagine_; });
            if (it == immagini_perse_.end()) immagini_perse_.emplace_back(tipo_immagine_, 1);
            else ++it->second;
        }
        if (!formato_noto_ || immagine_.dati.empty()) return;
        auto lato = [](long goal, long scala) {
            const long long t = static_cast<long long>(std::clamp(goal, 0L, long(LATO_IMMAGINE_MASSIMO))) *
                                std::clamp(scala, 1L, 10000L) / 100;
            return static_cast<int>(std::min<long long>(t, LATO_IMMAGINE_MASSIMO));
        };
        immagine_.larghezza = lato(goal_l_, scala_x_);
        immagine_.altezza = lato(goal_a_, scala_y_);
        if (!nuovo_segmento()) return;
        segmenti_.push_back({"", {}, std::move(immagine_)});  // a picture has no character format
        immagine_ = Immagine{};
    }

    // ---- tables ----

    // The table level of the paragraph being read: "\itapN", or 1 for "\intbl" alone.
    int livello() const { return itap_ > 0 ? itap_ : in_tabella_ ? 1 : 0; }

    void oltre(const std::string& perche) {
        if (!errore_.empty()) return;
        errore_ = perche;
        tabelle_oltre_ = true;
    }

    bool parola_tabella(const std::string& w, bool ha_num, long n) {
        DefinizioneRiga& r = definizione_[st_.proprieta_annidate ? 1 : 0];
        if (w == "intbl") in_tabella_ = true;
        else if (w == "itap" && ha_num) {
            if (n > TABELLE_ANNIDATE_MASSIME) oltre("Il file RTF ha tabelle annidate su troppi livelli");
            itap_ = static_cast<int>(std::clamp(n, 0L, long(TABELLE_ANNIDATE_MASSIME)));
        } else if (w == "cell" || w == "nestcell") {
            const int l = w == "cell" ? 1 : std::max(2, livello());
            fine_paragrafo(false, l);
            chiudi_cella(l);
        } else if (w == "row" || w == "nestrow") {
            const int l = w == "row" ? 1 : static_cast<int>(aperte_.size());
            if (l < 1 || (w == "nestrow" && l < 2)) return true;
            if (!segmenti_.empty()) {  // text not ended by a "\cell": the cell's last paragraph
                fine_paragrafo(false, l);
                chiudi_cella(l);
            }
            chiudi_riga(l, definizione_[w == "row" ? 0 : 1]);
        } else if (w == "trowd") r = DefinizioneRiga{};
        else if (w == "cellx" && ha_num) {
            if (r.bordi.size() < CELLE_PER_RIGA) {
                r.bordi.push_back(static_cast<int>(std::clamp(n, 0L, 1000000000L)));
                r.unioni.push_back(r.unione);
            }
            r.unione = Unione::Nessuna;
            r.lato_cella = false;
        } else if (w == "clvmgf") r.unione = Unione::Prima;
        else if (w == "clvmrg") r.unione = Unione::Sotto;
        else if (w == "trpaddl" && ha_num) r.margine = static_cast<int>(std::clamp(n, 0L, 31680L));
        else if (w == "trautofit") r.libera = !ha_num || n != 0;
        else if (w.starts_with("clbrdr")) {
            r.lato_cella = true;
            r.senza_linea = false;
        } else if (w == "brdrnone" || w == "brdrnil") r.senza_linea = true;
        else if (w == "brdrw" && ha_num && r.lato_cella && !r.senza_linea)
            r.bordo = std::max(r.bordo, static_cast<int>(std::clamp(n, 0L, 1000L)));
        else return false;
        return true;
    }

    // The tables open from level 1 to `l`, each in an open row and cell, those deeper closed.
    void sistema_tabelle(int l) {
        while (static_cast<int>(aperte_.size()) > l && errore_.empty()) chiudi_tabella();
        while (static_cast<int>(aperte_.size()) < l) {
            doc_.tabelle.push_back({});
            doc_.tabelle.back().livello = static_cast<int>(aperte_.size()) + 1;
            aperte_.push_back({doc_.tabelle.size() - 1});
        }
        const std::size_t i = doc_.paragrafi.size();
        for (Aperta& a : aperte_) {
            Tabella& t = doc_.tabelle[a.tabella];
            if (!a.riga) t.righe.emplace_back();
            if (!a.cella) t.righe.back().push_back({i, i, 0});
            a.riga = a.cella = true;
        }
    }

    void chiudi_cella(int l) {
        if (l < 1 || l > static_cast<int>(aperte_.size())) return;
        Aperta& a = aperte_[static_cast<std::size_t>(l - 1)];
        if (a.cella) doc_.tabelle[a.tabella].righe.back().back().fine = doc_.paragrafi.size();
        a.cella = false;
    }

    void chiudi_riga(int l, const DefinizioneRiga& d) {
        while (static_cast<int>(aperte_.size()) > l && errore_.empty()) chiudi_tabella();
        // A row's end where no table is open at its level (no cell came before it) ends nothing.
        if (l < 1 || l > static_cast<int>(aperte_.size())) return;
        chiudi_cella(l);
        Aperta& a = aperte_[static_cast<std::size_t>(l - 1)];
        Tabella& t = doc_.tabelle[a.tabella];
        if (!a.riga) return;
        a.riga = false;
        auto& riga = t.righe.back();
        for (std::size_t k = 0; k < riga.size(); ++k) {
            riga[k].bordo_destro = k < d.bordi.size() ? d.bordi[k] : 0;
            riga[k].unione = k < d.unioni.size() ? d.unioni[k] : Unione::Nessuna;
        }
        if (t.righe.size() == 1) {
            t.bordo = d.bordo;
            t.margine_celle = d.margine;
            t.larghezze_libere = d.libera;
        }
    }

    void chiudi_tabella() {
        const int l = static_cast<int>(aperte_.size());
        chiudi_cella(l);
        Tabella& t = doc_.tabelle[aperte_.back().tabella];
        std::size_t colonne = bordi_colonne(t).size();
        for (const auto& r : t.righe) colonne = std::max(colonne, r.size());
        celle_ += t.righe.size() * colonne;
        if (celle_ > CELLE_MASSIME) oltre("Il file RTF ha tabelle troppo grandi");
        aperte_.pop_back();
    }

    // A paragraph end the file writes ("\par", or "\" before a line break): a deleted one joins the paragraph
    // to the next.
    void fine_paragrafo_scritta() {
        if (!st_.cancellato) fine_paragrafo(false);
    }

    // The end of a list item's label: it is set aside until the paragraph ends, when a list that the paragraph is
    // an item of draws it (fine_paragrafo).
    void fine_etichetta() {
        const std::size_t da = std::min(inizio_etichetta_, segmenti_.size());
        if (etichetta_.empty()) posto_etichetta_ = da;
        etichetta_.insert(etichetta_.end(), std::make_move_iterator(segmenti_.begin() + static_cast<std::ptrdiff_t>(da)),
                          std::make_move_iterator(segmenti_.end()));
        segmenti_.resize(da);
    }

    // The list the paragraph ending is an item of: the one its "\\ls" and level name, else, in a file that gives
    // labels alone, a bullet's; a label no list draws stays text.
    std::optional<std::size_t> voce_di_elenco() {
        std::string testo;
        for (const Segmento& s : etichetta_) testo += s.testo;
        std::vector<Segmento> etichetta = std::move(etichetta_);
        etichetta_.clear();
        const LivelloElenco* livello = nullptr;
        if (auto so = sostituzioni_.find(ls_); ls_ > 0 && so != sostituzioni_.end())
            if (auto d = definizioni_.find(so->second); d != definizioni_.end() && ilvl_ < static_cast<int>(d->second.size()))
                livello = &d->second[static_cast<std::size_t>(ilvl_)];
        if (livello && livello->formato != NFC_NESSUNO) {
            // A level's items number on after the list's other items, and start again after an item above them.
            auto& aperti = aperti_[ls_];
            aperti.resize(static_cast<std::size_t>(ilvl_) + 1);
            auto& aperto = aperti.back();
            if (!aperto) {
                aperto = doc_.elenchi.size();
                const int inizio = static_cast<int>(std::clamp(livello->inizio, 0L, long(INIZIO_ELENCO_MASSIMO)));
                if (inizio != livello->inizio) ++inizi_fuori_;
                doc_.elenchi.push_back({livello->stile(), ilvl_ + 1, inizio});
            }
            vecchio_elenco_.reset();
            return aperto;
        }
        const std::size_t inizio = testo.find_first_not_of(" \t");
        if (inizio != std::string::npos && testo.substr(inizio, testo.find_last_not_of(" \t") + 1 - inizio) == PUNTO_ELENCO) {
            if (!vecchio_elenco_) {
                vecchio_elenco_ = doc_.elenchi.size();
                doc_.elenchi.push_back({});
            }
            return vecchio_elenco_;
        }
        vecchio_elenco_.reset();
        // A number, or what else a label holds, as the text it is, joined to the run after it when alike.
        const auto dove = segmenti_.begin() + static_cast<std::ptrdiff_t>(std::min(posto_etichetta_, segmenti_.size()));
        if (!etichetta.empty() && dove != segmenti_.end() && !etichetta.back().immagine && !dove->immagine &&
            etichetta.back().carattere == dove->carattere) {
            etichetta.back().testo += dove->testo;
            segmenti_.erase(dove);
        }
        segmenti_.insert(segmenti_.begin() + static_cast<std::ptrdiff_t>(std::min(posto_etichetta_, segmenti_.size())),
                         std::make_move_iterator(etichetta.begin()), std::make_move_iterator(etichetta.end()));
        return std::nullopt;
    }

    // A list item's settings as the text control holds them: its levels' indent and its label's hanging first
    // line are the list's.
    Impostazioni impostazioni_voce(int livello) const {
        Impostazioni i = impostazioni_;
        i.rientro_sx = std::max(0, i.rientro_sx - livello * RIENTRO_LIVELLO_ELENCO);
        if (i.prima_riga < 0) i.prima_riga += SPAZIO_ETICHETTA;
        return i;
    }

    // A word of the lists' definitions: "\\list" opens one, each "\\listlevel" a level of it, "\\listid" names it;
    // "\\listoverride" gives "\\lsN" to a list by its "\\listid".
    void parola_elenchi(const std::string& w, bool ha_num, long n) {
        if (w == "u" && ha_num) {
            unicode(n);
            return;
        }
        if (in_sostituzioni_) {
            if (w == "listoverride") id_sostituzione_ = 0;
            else if (w == "listid" && ha_num) id_sostituzione_ = n;
            else if (w == "ls" && ha_num && (sostituzioni_.size() < ELENCHI_IN_TABELLA_MASSIMI || sostituzioni_.count(n)))
                sostituzioni_[n] = id_sostituzione_;
            return;
        }
        if (w == "list") livelli_.clear();
        else if (w == "listlevel" && livelli_.size() < static_cast<std::size_t>(LIVELLI_ELENCO)) livelli_.emplace_back();
        else if (w == "listid" && ha_num && (definizioni_.size() < ELENCHI_IN_TABELLA_MASSIMI || definizioni_.count(n)))
            definizioni_[n] = livelli_;
        else if (livelli_.empty()) return;
        else if ((w == "levelnfc" || w == "levelnfcn") && ha_num) livelli_.back().formato = n;
        else if (w == "levelstartat" && ha_num) livelli_.back().inizio = n;
    }

    // A sign of a level's text ("\\leveltext"): what a bullet level draws.
    void segno_livello(char32_t u) {
        if (livelli_.empty() || u < 0x20 || u == ';' || u == '?') return;
        livelli_.back().segno = u;
    }

    // The paragraph ends; the next one starts with the same settings. `l`: its table level, when not the one its
    // words gave.
    void fine_paragrafo(bool ultimo, int l = -1) {
        if (ultimo && segmenti_.empty()) return;
        sistema_tabelle(l >= 0 ? l : livello());
        // A text control keeps a paragraph before and after every table: those count as well.
        if (doc_.paragrafi.size() + 2 * doc_.tabelle.size() >= office::PARAGRAFI_MASSIMI) {
            errore_ = "Il file RTF ha troppi paragrafi";
            troppi_paragrafi_ = true;
            return;
        }
        const std::optional<std::size_t> elenco = voce_di_elenco();
        Paragrafo& p = doc_.aggiungi(elenco ? impostazioni_voce(doc_.elenchi[*elenco].livello) : impostazioni_);
        p.pagina_prima = pagina_prima_ || pagina_prima_paragrafo_;
        p.elenco = elenco;
        p.segmenti = std::move(segmenti_);
        segmenti_.clear();
        segmenti_in_parola_ = 0;
        pagina_prima_ = false;
    }

    std::string_view d_;
    std::size_t pos_ = 0;
    std::vector<Stato> pila_;
    Stato st_;
    bool primo_del_gruppo_ = false;
    int salta_ = 0;
    char32_t alto_ = 0;
    Documento doc_;
    // The paragraph being read.
    Impostazioni impostazioni_;
    bool pagina_prima_ = false;           // after a "\\page"
    bool pagina_prima_paragrafo_ = false;  // "\\pagebb"
    std::size_t inizio_etichetta_ = 0;  // the first run of the label being read
    std::string testo_etichetta_;
    std::vector<Segmento> etichetta_;     // the paragraph's label read, set aside
    std::size_t posto_etichetta_ = 0;     // the run it came before
    // Lists: the levels of the definition being read, the definitions by "\\listid", "\\lsN" to "\\listid", and
    // the paragraph's "\\ls" and level.
    struct LivelloElenco {
        long formato = 0;  // "\\levelnfc"
        long inizio = 1;  // as the file gives it
        char32_t segno = 0;  // a bullet's, from the level's text
        StileElenco stile() const {
            switch (formato) {
            case 1: return StileElenco::RomaniMaiuscoli;
            case 2: return StileElenco::RomaniMinuscoli;
            case 3: return StileElenco::LettereMaiuscole;
            case 4: return StileElenco::LettereMinuscole;
            case NFC_PUNTO:
                return segno == 'o' || segno == 0x25E6 || segno == 0x25CB ? StileElenco::Cerchio
                       : segno == 0x25AA || segno == 0x25A0 || segno == 0xF0A7 ? StileElenco::Quadrato
                                                                               : StileElenco::Punto;
            default: return StileElenco::Decimale;
            }
        }
    };
    std::vector<LivelloElenco> livelli_;
    std::map<long, std::vector<LivelloElenco>> definizioni_;
    std::map<long, long> sostituzioni_;
    bool in_sostituzioni_ = false;
    long id_sostituzione_ = 0;
    long ls_ = 0;
    int ilvl_ = 0;
    // The list open at each level of each "\\ls", and the bulleted list of a file that gives labels alone.
    std::map<long, std::vector<std::optional<std::size_t>>> aperti_;
    std::optional<std::size_t> vecchio_elenco_;
    std::vector<Segmento> segmenti_;
    std::string errore_;
    bool troppi_paragrafi_ = false;
    std::size_t segmenti_letti_ = 0, segmenti_in_parola_ = 0;
    bool troppi_segmenti_ = false, parola_lunga_ = false;
    bool troppi_font_ = false;
    std::map<long, NomeCarattere> font_;
    std::set<std::string, std::less<>> font_usati_;  // the names of the text's runs
    std::map<std::string, NomeCarattere, std::less<>> nomi_font_;  // each name once, whichever numbers give it
    long numero_font_ = 0;
    std::string nome_font_;
    std::vector<uint32_t> colori_;  // entry 0 is the default colour
    uint32_t colore_ = 0;
    bool asterisco_ = false;  // "\*" opened the group just now
    // The picture being read.
    Immagine immagine_;
    bool formato_noto_ = false;
    int prima_cifra_ = -1;  // the first hex digit of a byte
    long goal_l_ = 0, goal_a_ = 0, scala_x_ = 100, scala_y_ = 100;
    // Tables: the open ones from level 1, the row definitions of level 1 and of nested tables.
    struct Aperta {
        std::size_t tabella = 0;
        bool riga = false, cella = false;
    };
    std::vector<Aperta> aperte_;
    DefinizioneRiga definizione_[2];
    bool in_tabella_ = false;
    int itap_ = 0;
    std::size_t celle_ = 0;
    bool tabelle_oltre_ = false;
    // Code pages: the document's, those of fonts that give their own, and the bytes not yet converted.
    long codice_ = CODICE_PAGINA_PREDEFINITO;
    std::map<long, long> codici_font_;
    std::set<long> font_simboli_;  // fonts of signs (CHARSET_SIMBOLI)
    long font_predefinito_ = -1;
    std::string byte_;
    ConvertitoreCodici convertitore_;
    std::set<long> codici_non_convertiti_;
    bool altri_codici_ = false;
    // What is not read: headers, footers, notes, pictures by kind ("" unknown) in the order met.
    bool intestazione_ = false, piede_ = false;
    std::size_t note_ = 0, mobili_ = 0, oggetti_ = 0, commenti_ = 0, collegamenti_persi_ = 0;
    std::size_t inizi_fuori_ = 0;  // lists whose first number the window cannot hold
    bool revisioni_ = false;
    // The instruction of the field being read.
    std::string istruzione_;
    bool istruzione_oltre_ = false;
    std::string tipo_immagine_;
    std::vector<std::pair<std::string, std::size_t>> immagini_perse_;
};

void testo_rtf(std::string& out, std::string_view utf8) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto c = static_cast<unsigned char>(utf8[i]);
        char32_t u = c;
        int n = 0;
        if (c >= 0xF0) { u = c & 0x07; n = 3; }
        else if (c >= 0xE0) { u = c & 0x0F; n = 2; }
        else if (c >= 0xC0) { u = c & 0x1F; n = 1; }
        for (int k = 1; k <= n && i + k < utf8.size(); ++k) u = (u << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<std::size_t>(n) + 1;
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\t') out += "\\tab ";
        else if (u == '\n') out += "\\line ";
        else if (u == '\r') {
        } else if (u < 0x80) out += static_cast<char>(u);
        else if (u < 0x10000) out += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(u))) + "?";
        else {
            char32_t v = u - 0x10000;
            for (char32_t s : {0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF)})
                out += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(s))) + "?";
        }
    }
}

// A row's definition: the table's margins and lines, then each cell's lines and right edge.
void definizione_riga(std::string& out, const Tabella& t, const std::vector<Cella>& riga) {
    out += "\\trowd";
    if (t.margine_celle > 0)
        for (const char* lato : {"l", "r", "t", "b"})
            out += std::string("\\trpadd") + lato + std::to_string(t.margine_celle) + "\\trpaddf" + lato + "3";
    if (t.larghezze_libere) out += "\\trautofit1";
    int ultimo = 0;
    for (const Cella& c : riga) {
        if (t.bordo > 0)
            for (const char* lato : {"t", "l", "b", "r"})
                out += std::string("\\clbrdr") + lato + "\\brdrs\\brdrw" + std::to_string(t.bordo);
        if (c.unione != Unione::Nessuna) out += c.unione == Unione::Prima ? "\\clvmgf" : "\\clvmrg";
        // A reader needs every edge, each past the one before.
        ultimo = c.bordo_destro > ultimo ? c.bordo_destro : ultimo + 1440;
        out += "\\cellx" + std::to_string(ultimo);
    }
}

void immagine_rtf(std::string& out, const Immagine& im) {
    out += "{\\pict";
    if (im.larghezza > 0) out += "\\picscalex100\\picwgoal" + std::to_string(im.larghezza);
    if (im.altezza > 0) out += "\\picscaley100\\pichgoal" + std::to_string(im.altezza);
    out += im.formato == FormatoImmagine::Png ? "\\pngblip" : "\\jpegblip";
    static const char cifre[] = "0123456789abcdef";
    for (std::size_t k = 0; k < im.dati.size(); ++k) {
        if (k % 64 == 0) out += '\n';
        const auto b = static_cast<unsigned char>(im.dati[k]);
        out += cifre[b >> 4];
        out += cifre[b & 15];
    }
    out += "}";
}

}  // namespace

std::string nome_font(std::string_view nome) {
    // Control characters and noncharacters are blanks: HTML's readers would read them as U+FFFD.
    auto bianco = [](char32_t u) { return u <= ' ' || !html_lo_rilegge(u); };
    std::string n;
    for (std::size_t i = 0; i < nome.size() && n.size() <= LUNGHEZZA_NOME_FONT;) {
        const std::size_t da = i;
        const char32_t u = leggi_utf8(nome, i);
        if (n.empty() && (bianco(u) || u == ';')) continue;
        if (bianco(u)) n += ' ';
        else n.append(nome, da, i - da);
    }
    if (n.size() > LUNGHEZZA_NOME_FONT) {
        std::size_t k = LUNGHEZZA_NOME_FONT;  // not inside a character
        while (k > 0 && (static_cast<unsigned char>(n[k]) & 0xC0) == 0x80) --k;
        n.resize(k);
    }
    n.erase(std::min(n.size(), n.find_last_not_of(" ;") + 1));
    return n;
}

int misura_paragrafo(long twips) {
    return static_cast<int>(std::clamp(twips, -long(MISURA_PARAGRAFO_MASSIMA), long(MISURA_PARAGRAFO_MASSIMA)));
}

const std::shared_ptr<const Impostazioni>& impostazioni_predefinite() {
    static const auto predefinite = std::make_shared<const Impostazioni>();
    return predefinite;
}

Paragrafo& Documento::aggiungi(const Impostazioni& i) {
    Paragrafo& p = paragrafi.emplace_back();
    if (paragrafi.size() > 1 && *paragrafi[paragrafi.size() - 2].impostazioni == i)
        p.impostazioni = paragrafi[paragrafi.size() - 2].impostazioni;
    else if (!(i == *p.impostazioni))
        p.impostazioni = std::make_shared<const Impostazioni>(i);
    return p;
}

std::vector<int> bordi_colonne(const Tabella& t) {
    std::vector<int> tutti;
    for (const auto& r : t.righe) {
        int prima = 0;
        for (const Cella& c : r) {
            if (c.bordo_destro <= prima) return {};
            tutti.push_back(prima = c.bordo_destro);
        }
    }
    std::sort(tutti.begin(), tutti.end());
    std::vector<int> r;
    for (int b : tutti)
        if (r.empty() || b > r.back() + ARROTONDAMENTO_BORDI) r.push_back(b);
    return r;
}

Lettura leggi(std::string_view dati) { return Lettore(dati).esegui(); }

std::string etichetta_voce(StileElenco stile, int n) {
    switch (stile) {
    case StileElenco::Punto: return std::string(PUNTO_ELENCO);
    case StileElenco::Cerchio: return "\u25e6";
    case StileElenco::Quadrato: return "\u25aa";
    case StileElenco::LettereMinuscole:
    case StileElenco::LettereMaiuscole: {
        if (n < 1) break;
        // a..z, aa..az, ...
        std::string r;
        for (int k = n; k > 0; k = (k - 1) / 26) r.insert(r.begin(), static_cast<char>('a' + (k - 1) % 26));
        if (stile == StileElenco::LettereMaiuscole)
            for (char& c : r) c = static_cast<char>(c - 'a' + 'A');
        return r + ".";
    }
    case StileElenco::RomaniMinuscoli:
    case StileElenco::RomaniMaiuscoli: {
        if (n < 1 || n > 3999) break;
        static constexpr std::pair<int, const char*> cifre[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"},
                                                                {100, "c"},  {90, "xc"},  {50, "l"},  {40, "xl"},
                                                                {10, "x"},   {9, "ix"},   {5, "v"},   {4, "iv"}, {1, "i"}};
        std::string r;
        int k = n;
        for (const auto& [valore, segni] : cifre)
            for (; k >= valore; k -= valore) r += segni;
        if (stile == StileElenco::RomaniMaiuscoli)
            for (char& c : r) c = static_cast<char>(c - 'a' + 'A');
        return r + ".";
    }
    case StileElenco::Decimale: break;
    }
    return std::to_string(n) + ".";
}

namespace {

// The lists' definitions, list k numbered k + 1 ("\\lsN" and "\\listid"), each with the levels down to its own,
// all alike.
void elenchi_rtf(std::string& out, const std::vector<Elenco>& elenchi) {
    if (elenchi.empty()) return;
    out += "{\\*\\listtable";
    for (std::size_t k = 0; k < elenchi.size(); ++k) {
        const Elenco& e = elenchi[k];
        const std::string numero = std::to_string(k + 1);
        int nfc = NFC_PUNTO;
        switch (e.stile) {
        case StileElenco::Decimale: nfc = 0; break;
        case StileElenco::RomaniMaiuscoli: nfc = 1; break;
        case StileElenco::RomaniMinuscoli: nfc = 2; break;
        case StileElenco::LettereMaiuscole: nfc = 3; break;
        case StileElenco::LettereMinuscole: nfc = 4; break;
        default: break;
        }
        out += "\n{\\list\\listtemplateid" + numero;
        for (int l = 0; l < std::clamp(e.livello, 1, LIVELLI_ELENCO); ++l) {
            static const char cifre[] = "0123456789abcdef";
            out += "{\\listlevel\\levelnfc" + std::to_string(nfc) + "\\levelnfcn" + std::to_string(nfc) +
                   "\\leveljc0\\levelfollow0\\levelstartat" + std::to_string(e.inizio);
            if (nfc == NFC_PUNTO) {
                out += "{\\leveltext\\'01";
                testo_rtf(out, etichetta_voce(e.stile, 1));
                out += ";}{\\levelnumbers;}";
            } else {
                out += std::string("{\\leveltext\\'02\\'0") + cifre[l] + ".;}{\\levelnumbers\\'01;}";
            }
            out += "\\fi-" + std::to_string(SPAZIO_ETICHETTA) + "\\li" + std::to_string((l + 1) * RIENTRO_LIVELLO_ELENCO) + "}";
        }
        out += "\\listid" + numero + "}";
    }
    out += "}\n{\\*\\listoverridetable";
    for (std::size_t k = 0; k < elenchi.size(); ++k)
        out += "{\\listoverride\\listid" + std::to_string(k + 1) + "\\listoverridecount0\\ls" + std::to_string(k + 1) + "}";
    out += "}\n";
}

}  // namespace

std::string scrivi(const Documento& doc) {
    // Each font and colour once, by its number in the file: looked up, not searched, for each run.
    std::vector<std::string> font = {"Times New Roman"};
    std::vector<uint32_t> colori;
    std::map<std::string, std::size_t, std::less<>> numero_font = {{font[0], 0}};
    std::map<uint32_t, std::size_t> numero_colore;
    for (const auto& p : doc.paragrafi)
        for (const auto& s : p.segmenti) {
            if (!s.carattere.font.empty() && numero_font.emplace(s.carattere.font, font.size()).second)
                font.push_back(s.carattere.font);
            if (s.carattere.colore && numero_colore.emplace(*s.carattere.colore, colori.size() + 1).second)
                colori.push_back(*s.carattere.colore);
        }
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
    for (std::size_t i = 0; i < font.size(); ++i) {
        out += "{\\f" + std::to_string(i) + " ";
        testo_rtf(out, font[i]);
        out += ";}";
    }
    out += "}\n{\\colortbl;";
    for (uint32_t c : colori)
        out += "\\red" + std::to_string((c >> 16) & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
               std::to_string(c & 0xFF) + ";";
    out += "}\n";
    elenchi_rtf(out, doc.elenchi);
    const Pagina& pg = doc.pagina;
    auto parola = [&](const char* w, int v) {
        if (v > 0) out += std::string("\\") + w + std::to_string(v);
    };
    parola("paperw", pg.larghezza);
    parola("paperh", pg.altezza);
    parola("margl", pg.margine_sx);
    parola("margr", pg.margine_dx);
    parola("margt", pg.margine_alto);
    parola("margb", pg.margine_basso);
    out += "\n";
    // Where the tables lie: each paragraph's level, the rows that start and the cells and rows that end with it.
    const std::size_t n = doc.paragrafi.size();
    std::vector<int> livello(n + 1, 0);
    std::vector<char> fine_cella(n, 0);
    std::vector<std::pair<const Tabella*, const std::vector<Cella>*>> inizio_riga(n), fine_riga(n);
    for (const Tabella& t : doc.tabelle) {
        if (t.righe.empty() || t.righe.front().empty() || t.righe.back().empty()) continue;
        const std::size_t da = std::min(t.righe.front().front().primo, n), a = std::min(t.righe.back().back().fine, n);
        if (da >= a) continue;
        ++livello[da];
        --livello[a];
        for (const auto& riga : t.righe) {
            if (riga.empty()) continue;
            if (t.livello == 1 && riga.front().primo < n) inizio_riga[riga.front().primo] = {&t, &riga};
            for (const Cella& c : riga)
                if (c.fine > c.primo && c.fine <= n) fine_cella[c.fine - 1] = 1;
            if (riga.back().fine > 0 && riga.back().fine <= n) fine_riga[riga.back().fine - 1] = {&t, &riga};
        }
    }
    for (std::size_t k = 1; k < n; ++k) livello[k] += livello[k - 1];
    std::vector<int> voci(doc.elenchi.size(), 0);  // each list's items written
    for (std::size_t k = 0; k < n; ++k) {
        const Paragrafo& p = doc.paragrafi[k];
        const int l = livello[k];
        const Impostazioni& i = p.imp();
        if (inizio_riga[k].first) definizione_riga(out, *inizio_riga[k].first, *inizio_riga[k].second);
        // A page break as a setting of the paragraph, as Writer writes one: a "\\page" before it Writer reads as
        // an end of the paragraph before, whose list the next one would join.
        out += "\\pard";
        if (p.pagina_prima) out += "\\pagebb";
        if (l >= 1) out += "\\intbl";
        if (l >= 2) out += "\\itap" + std::to_string(l);
        switch (i.allineamento) {
        case Allineamento::Sinistra: out += "\\ql"; break;
        case Allineamento::Centro: out += "\\qc"; break;
        case Allineamento::Destra: out += "\\qr"; break;
        case Allineamento::Giustificato: out += "\\qj"; break;
        }
        // A list item's indent holds its levels', and its label stands in the first line's.
        const Elenco* elenco = p.elenco && *p.elenco < doc.elenchi.size() ? &doc.elenchi[*p.elenco] : nullptr;
        const int rientro = i.rientro_sx + (elenco ? elenco->livello * RIENTRO_LIVELLO_ELENCO : 0);
        const int prima_riga = i.prima_riga - (elenco ? SPAZIO_ETICHETTA : 0);
        if (rientro) out += "\\li" + std::to_string(rientro);
        if (i.rientro_dx) out += "\\ri" + std::to_string(i.rientro_dx);
        if (prima_riga) out += "\\fi" + std::to_string(prima_riga);
        for (int t : i.tabulazioni) out += "\\tx" + std::to_string(t);
        out += " ";
        // The list and level, and the label a reader of no lists shows.
        if (elenco) {
            out += "\\ilvl" + std::to_string(elenco->livello - 1) + "\\ls" + std::to_string(*p.elenco + 1) + "{\\listtext ";
            testo_rtf(out, etichetta_voce(elenco->stile, elenco->inizio + voci[*p.elenco]++));
            out += "\\tab}";
        }
        // Runs of one link's target are its field's result.
        const TestoCondiviso* collegamento = nullptr;
        for (const auto& s : p.segmenti) {
            const Carattere& c = s.carattere;
            if (collegamento && !(c.collegamento == *collegamento)) {
                out += "}}";
                collegamento = nullptr;
            }
            if (!collegamento && !c.collegamento.empty()) {
                collegamento = &c.collegamento;
                out += "{\\field{\\*\\fldinst HYPERLINK \"";
                // A quote or backslash of the target after a backslash; control characters as bytes, which an
                // instruction keeps (a "\\tab" in it is no text).
                std::string indirizzo;
                for (char k : c.collegamento.str()) {
                    if (static_cast<unsigned char>(k) < 0x20) {
                        testo_rtf(out, indirizzo);
                        indirizzo.clear();
                        static const char cifre[] = "0123456789abcdef";
                        out += "\\'";
                        out += cifre[k >> 4];
                        out += cifre[k & 15];
                        continue;
                    }
                    if (k == '"' || k == '\\') indirizzo += '\\';
                    indirizzo += k;
                }
                testo_rtf(out, indirizzo);
                out += "\"}{\\fldrslt ";
            }
            out += "{\\plain";
            if (!c.font.empty()) out += "\\f" + std::to_string(numero_font.find(c.font.str())->second);
            out += "\\fs" + std::to_string(c.mezzi_punti);
            if (c.grassetto) out += "\\b";
            if (c.corsivo) out += "\\i";
            if (c.sottolineato) out += "\\ul";
            if (c.barrato) out += "\\strike";
            if (c.posizione == Posizione::Apice) out += "\\super";
            if (c.posizione == Posizione::Pedice) out += "\\sub";
            if (c.colore) out += "\\cf" + std::to_string(numero_colore[*c.colore]);
            out += " ";
            testo_rtf(out, s.testo);
            if (s.immagine) immagine_rtf(out, *s.immagine);
            out += "}";
        }
        if (collegamento) out += "}}";
        out += !fine_cella[k] ? "\\par" : l <= 1 ? "\\cell" : "\\nestcell";
        if (const auto [t, riga] = fine_riga[k]; t) {
            if (l <= 1) {
                out += "\\row";
            } else {
                out += "{\\*\\nesttableprops";
                definizione_riga(out, *t, *riga);
                out += "\\nestrow}{\\nonesttables\\par}";
            }
        }
        out += "\n";
    }
    out += "}\n";
    return out;
}

}  // namespace office::rtf
