#include "office/rtf.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

#include "core/testo.h"
#include "office/documento.h"

namespace office::rtf {

namespace {

enum class Destinazione { Testo, Salta, Font, Colori };

struct Stato {
    Carattere carattere;
    Destinazione dest = Destinazione::Testo;
    int uc = 1;
};

const std::set<std::string, std::less<>>& destinazioni_saltate() {
    static const std::set<std::string, std::less<>> s = {
        "stylesheet", "info", "pict", "object", "objdata", "fldinst", "header", "footer", "headerl", "headerr",
        "headerf", "footerl", "footerr", "footerf", "footnote", "listtable", "listoverridetable", "rsidtbl",
        "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "generator", "filetbl",
        "revtbl", "bkmkstart", "bkmkend", "shp", "shpinst", "nonshppict", "template", "userprops", "result"};
    return s;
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
                if (pila_.size() >= static_cast<std::size_t>(PROFONDITA_MASSIMA)) {
                    esito.errore = "Il file RTF ha troppi livelli di gruppi";
                    return esito;
                }
                pila_.push_back(st_);
                primo_del_gruppo_ = true;
                continue;
            }
            if (c == '}') {
                ++pos_;
                chiudi_gruppo_speciale();
                if (pila_.empty()) break;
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
        fine_paragrafo(true);
        if (!errore_.empty()) {
            esito.errore = errore_;
            esito.troppi_paragrafi = troppi_paragrafi_;
            return esito;
        }
        esito.documento = std::move(doc_);
        return esito;
    }

private:
    void chiudi_gruppo_speciale() {
        if (st_.dest == Destinazione::Font && !nome_font_.empty()) {
            font_[numero_font_] = nome_font(nome_font_);
            nome_font_.clear();
        }
    }

    void parola() {
        ++pos_;  // backslash
        if (pos_ >= d_.size()) return;
        char c = d_[pos_];
        bool primo = primo_del_gruppo_;
        primo_del_gruppo_ = false;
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
            switch (c) {
            case '*':
                if (primo) st_.dest = Destinazione::Salta;
                return;
            case '~': testo_u(0xA0); return;
            case '_': testo_u(0x2011); return;
            case '-': return;
            case '\r':
            case '\n': fine_paragrafo(false); return;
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
            while (k < d_.size() && std::isdigit(static_cast<unsigned char>(d_[k])) && k - ni < 10) ++k;
            if (k > ni + (d_[ni] == '-' ? 1 : 0)) {
                num = std::strtol(std::string(d_.substr(ni, k - ni)).c_str(), nullptr, 10);
                ha_num = true;
                pos_ = k;
            }
        }
        if (pos_ < d_.size() && d_[pos_] == ' ') ++pos_;
        esegui_parola(w, ha_num, num, primo);
    }

    void esegui_parola(const std::string& w, bool ha_num, long n, bool primo) {
        if (primo && destinazioni_saltate().count(w)) {
            st_.dest = Destinazione::Salta;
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
        if (st_.dest == Destinazione::Salta) return;
        if (st_.dest == Destinazione::Font) {
            if (w == "u" && ha_num) unicode(n);
            if (w == "f" && ha_num) {
                if (!nome_font_.empty()) font_[numero_font_] = nome_font(nome_font_);
                nome_font_.clear();
                numero_font_ = n;
            }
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
        if (w == "par") fine_paragrafo(false);
        else if (w == "line") testo_u('\n');
        else if (w == "tab") testo_u('\t');
        else if (w == "page") {
            if (!segmenti_.empty()) fine_paragrafo(false);
            pagina_prima_ = true;
        } else if (w == "pard") p = Impostazioni{};
        else if (w == "ql") p.allineamento = Allineamento::Sinistra;
        else if (w == "qc") p.allineamento = Allineamento::Centro;
        else if (w == "qr") p.allineamento = Allineamento::Destra;
        else if (w == "qj") p.allineamento = Allineamento::Giustificato;
        else if (w == "li") p.rientro_sx = static_cast<int>(n);
        else if (w == "ri") p.rientro_dx = static_cast<int>(n);
        else if (w == "fi") p.prima_riga = static_cast<int>(n);
        else if (w == "tx" && ha_num) {
            if (p.tabulazioni.size() < office::TABULAZIONI_MASSIME) p.tabulazioni.push_back(static_cast<int>(n));
        } else if (w == "plain") {
            c = Carattere{};
        } else if (w == "b") c.grassetto = v != 0;
        else if (w == "i") c.corsivo = v != 0;
        else if (w == "ul") c.sottolineato = v != 0;
        else if (w == "ulnone") c.sottolineato = false;
        else if (w == "strike") c.barrato = v != 0;
        else if (w == "fs" && ha_num && n > 0 && n <= MEZZI_PUNTI_MASSIMI) c.mezzi_punti = static_cast<int>(n);
        else if (w == "f" && ha_num) {
            auto it = font_.find(n);
            c.font = it == font_.end() ? "" : it->second;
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
    }

    // "\uN": the character, then the uc characters standing in for it are skipped.
    void unicode(long n) {
        testo_u(static_cast<char32_t>(n < 0 ? n + 65536 : n));
        salta_ = st_.uc;
    }

    void carattere_byte(unsigned char b) {
        if (salta_ > 0) {
            --salta_;
            return;
        }
        if (st_.dest == Destinazione::Font) {
            nome_font_ += core::cp1252_in_utf8(std::string_view(reinterpret_cast<const char*>(&b), 1));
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
        std::string s = core::cp1252_in_utf8(std::string_view(reinterpret_cast<const char*>(&b), 1));
        aggiungi(s);
    }

    void testo_u(char32_t u) {
        if (st_.dest != Destinazione::Testo && st_.dest != Destinazione::Font) return;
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
        // Only "\par" ends a paragraph: what the text control would take for a paragraph's end is a line break.
        if (u == '\r' || u == 0xFDD0 || u == 0xFDD1) return;
        if (u == 0x2029) u = '\n';
        std::string s;
        core::aggiungi_utf8(s, u);
        aggiungi(s);
    }

    void aggiungi(const std::string& s) {
        auto& seg = segmenti_;
        if (seg.empty() || !(seg.back().carattere == st_.carattere)) seg.push_back({"", st_.carattere});
        seg.back().testo += s;
    }

    // The paragraph ends; the next one starts with the same settings.
    void fine_paragrafo(bool ultimo) {
        if (ultimo && segmenti_.empty()) return;
        if (doc_.paragrafi.size() >= office::PARAGRAFI_MASSIMI) {
            errore_ = "Il file RTF ha troppi paragrafi";
            troppi_paragrafi_ = true;
            return;
        }
        Paragrafo& p = doc_.aggiungi(impostazioni_);
        p.pagina_prima = pagina_prima_;
        p.segmenti = std::move(segmenti_);
        segmenti_.clear();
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
    bool pagina_prima_ = false;
    std::vector<Segmento> segmenti_;
    std::string errore_;
    bool troppi_paragrafi_ = false;
    std::map<long, std::string> font_;
    long numero_font_ = 0;
    std::string nome_font_;
    std::vector<uint32_t> colori_;  // entry 0 is the default colour
    uint32_t colore_ = 0;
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

}  // namespace

std::string nome_font(std::string_view nome) {
    std::string n(nome);
    for (char& c : n)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    const auto inizio = n.find_first_not_of(" ;"), fine = n.find_last_not_of(" ;");
    return inizio == std::string::npos ? std::string() : n.substr(inizio, fine - inizio + 1);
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

Lettura leggi(std::string_view dati) { return Lettore(dati).esegui(); }

std::string scrivi(const Documento& doc) {
    std::vector<std::string> font = {"Times New Roman"};
    std::vector<uint32_t> colori;
    for (const auto& p : doc.paragrafi)
        for (const auto& s : p.segmenti) {
            if (!s.carattere.font.empty() && std::find(font.begin(), font.end(), s.carattere.font) == font.end())
                font.push_back(s.carattere.font);
            if (s.carattere.colore && std::find(colori.begin(), colori.end(), *s.carattere.colore) == colori.end())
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
    for (const auto& p : doc.paragrafi) {
        const Impostazioni& i = p.imp();
        if (p.pagina_prima) out += "\\page";
        out += "\\pard";
        switch (i.allineamento) {
        case Allineamento::Sinistra: out += "\\ql"; break;
        case Allineamento::Centro: out += "\\qc"; break;
        case Allineamento::Destra: out += "\\qr"; break;
        case Allineamento::Giustificato: out += "\\qj"; break;
        }
        if (i.rientro_sx) out += "\\li" + std::to_string(i.rientro_sx);
        if (i.rientro_dx) out += "\\ri" + std::to_string(i.rientro_dx);
        if (i.prima_riga) out += "\\fi" + std::to_string(i.prima_riga);
        for (int t : i.tabulazioni) out += "\\tx" + std::to_string(t);
        out += " ";
        for (const auto& s : p.segmenti) {
            const Carattere& c = s.carattere;
            out += "{\\plain";
            if (!c.font.empty())
                out += "\\f" + std::to_string(std::find(font.begin(), font.end(), c.font) - font.begin());
            out += "\\fs" + std::to_string(c.mezzi_punti);
            if (c.grassetto) out += "\\b";
            if (c.corsivo) out += "\\i";
            if (c.sottolineato) out += "\\ul";
            if (c.barrato) out += "\\strike";
            if (c.colore)
                out += "\\cf" + std::to_string(std::find(colori.begin(), colori.end(), *c.colore) - colori.begin() + 1);
            out += " ";
            testo_rtf(out, s.testo);
            out += "}";
        }
        out += "\\par\n";
    }
    out += "}\n";
    return out;
}

}  // namespace office::rtf
