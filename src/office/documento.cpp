#include "office/documento.h"
#include "office/rtf.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <map>
#include <set>
#include <unistd.h>

#include <gumbo.h>

#include "core/testo.h"

namespace office {

namespace {

std::string maiuscolo(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

bool finisce(const std::string& s, std::string_view fine) {
    return s.size() >= fine.size() && s.compare(s.size() - fine.size(), fine.size(), fine) == 0;
}

void scrivi32(std::string& out, int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

int32_t leggi32(std::string_view d, std::size_t pos) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<unsigned char>(d[pos + i])) << (8 * i);
    return static_cast<int32_t>(u);
}

}  // namespace

int formato_caricamento(std::string_view percorso) {
    std::string p = maiuscolo(percorso);
    if (finisce(p, "AQW")) return FORMATO_AQW;
    if (finisce(p, "RTF")) return FORMATO_RTF;
    if (finisce(p, "HTM") || finisce(p, "HTML")) return FORMATO_HTML;
    return FORMATO_TESTO;
}

int formato_salvataggio(std::string_view percorso) {
    std::string p = maiuscolo(percorso);
    if (finisce(p, "RTF")) return FORMATO_RTF;
    if (finisce(p, "HTM") || finisce(p, "HTML")) return FORMATO_HTML;
    if (finisce(p, "TXT")) return FORMATO_TESTO;
    return FORMATO_AQW;
}

std::string senza_virgolette(std::string percorso) {
    if (percorso.size() >= 2 && percorso.front() == '"' && percorso.back() == '"')
        return percorso.substr(1, percorso.size() - 2);
    return percorso;
}

PaginaDocumento pagina_vecchio_tipo() {
    PaginaDocumento p;
    p.margine_sx = p.margine_alto = p.margine_dx = p.margine_basso = 1440;
    p.larghezza = 11906;
    p.altezza = 16837;
    return p;
}

bool pagina_nei_limiti(const PaginaDocumento& p) {
    auto lato = [](int32_t v) { return v > 0 && v <= LATO_MASSIMO_PAGINA; };
    auto margine = [](int32_t v, int32_t lato) { return v > 0 && v <= lato; };
    return lato(p.larghezza) && lato(p.altezza) && margine(p.margine_sx, p.larghezza) &&
           margine(p.margine_dx, p.larghezza) && margine(p.margine_alto, p.altezza) &&
           margine(p.margine_basso, p.altezza);
}

bool documento_di_altro_programma(std::string_view dati) {
    constexpr std::string_view firme[] = {std::string_view("PK\x03\x04", 4), std::string_view("PK\x05\x06", 4),
                                          std::string_view("PK\x07\x08", 4),
                                          std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)};
    return std::any_of(std::begin(firme), std::end(firme), [&](std::string_view f) { return dati.starts_with(f); });
}

std::string intestazione_aqw(const PaginaDocumento& p) {
    std::string out;
    scrivi32(out, TIPO_AQW);
    for (int32_t v : {p.margine_sx, p.margine_alto, p.margine_dx, p.margine_basso, p.altezza, p.larghezza})
        scrivi32(out, v);
    out.append(2, '\0');
    return out;
}

std::optional<IntestazioneLetta> leggi_intestazione_aqw(std::string_view d) {
    if (d.size() < 4) return std::nullopt;
    IntestazioneLetta r;
    r.tipo = leggi32(d, 0);
    if (r.tipo == TIPO_AQW_VECCHIO) {
        r.inizio_corpo = 4;
        return r;
    }
    if (r.tipo != TIPO_AQW || d.size() < LUNGHEZZA_INTESTAZIONE) return std::nullopt;
    PaginaDocumento p;
    p.margine_sx = leggi32(d, 4);
    p.margine_alto = leggi32(d, 8);
    p.margine_dx = leggi32(d, 12);
    p.margine_basso = leggi32(d, 16);
    p.altezza = leggi32(d, 20);
    p.larghezza = leggi32(d, 24);
    p.indice_formato = static_cast<int16_t>(static_cast<unsigned char>(d[28]) |
                                            (static_cast<unsigned char>(d[29]) << 8));
    r.pagina = p;
    r.inizio_corpo = LUNGHEZZA_INTESTAZIONE;
    return r;
}

bool scrivi_file_intero(const std::string& percorso, std::string_view dati) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p(percorso);
    if (p.filename().empty()) return false;
    fs::path tmp = p;
    tmp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f.write(dati.data(), static_cast<std::streamsize>(dati.size()));
        f.flush();
        if (!f) {
            f.close();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, p, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

std::optional<std::string> leggi_file(const std::string& percorso, std::size_t massimo) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(percorso, ec)) return std::nullopt;
    auto n = std::filesystem::file_size(percorso, ec);
    if (ec || n > massimo) return std::nullopt;
    std::ifstream f(percorso, std::ios::binary);
    if (!f) return std::nullopt;
    std::string s(static_cast<std::size_t>(n), '\0');
    f.read(s.data(), static_cast<std::streamsize>(n));
    if (static_cast<std::size_t>(f.gcount()) != n) return std::nullopt;
    return s;
}

double testo_in_numero(std::string& testo) {
    auto virgola = testo.find(',');
    if (virgola != std::string::npos) testo[virgola] = '.';
    std::size_t i = 0;
    while (i < testo.size() && (testo[i] == ' ' || testo[i] == '\t')) ++i;
    if (i < testo.size() && testo[i] == '+') ++i;
    double v = 0;
    auto r = std::from_chars(testo.data() + i, testo.data() + testo.size(), v, std::chars_format::fixed);
    if (r.ec != std::errc()) return 0;
    return v;
}

std::optional<int32_t> cm_in_twips(const std::string& testo) {
    std::string copia = testo;
    double t = std::nearbyint(testo_in_numero(copia) * 567.0);
    if (!(t >= std::numeric_limits<int32_t>::min() && t <= std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(t);
}

std::string twips_in_cm(float twips) {
    float cm = (twips + 0.0005f) / 567.0f;
    std::array<char, 64> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<double>(cm), std::chars_format::fixed, 2);
    std::string s(buf.data(), r.ptr);
    auto punto = s.find('.');
    if (punto != std::string::npos) s[punto] = ',';
    return s;
}

bool valida_formato(const std::optional<int32_t>& sx, const std::optional<int32_t>& alto,
                    const std::optional<int32_t>& dx, const std::optional<int32_t>& basso,
                    const std::optional<int32_t>& larghezza, const std::optional<int32_t>& altezza) {
    if (!sx || !alto || !dx || !basso || !larghezza || !altezza) return false;
    int64_t l = *sx, t = *alto, r = *dx, b = *basso, w = *larghezza, h = *altezza;
    return 0 < l && l <= w && 0 < r && r <= w && 0 < t && t <= h && 0 < b && b <= h && 0 < w && 2 * w <= 32767 &&
           0 < h && h <= 32767;
}

int riconosci_formato_carta(int32_t larghezza, int32_t altezza) {
    for (int i = 0; i < INDICE_PERSONALIZZATO; ++i) {
        const auto& f = FORMATI_CARTA[i];
        if (std::abs(static_cast<int64_t>(f.larghezza) - larghezza) <= 4 &&
            std::abs(static_cast<int64_t>(f.altezza) - altezza) <= 4)
            return i;
    }
    return INDICE_PERSONALIZZATO;
}

namespace {

// The paragraph and frame separators (U+2029, U+FDD0, U+FDD1): the text control starts a paragraph at each.
bool separatore(char32_t c) { return c == 0x2029 || c == 0xFDD0 || c == 0xFDD1; }

std::size_t separatori_utf8(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 3 <= s.size(); ++i) {
        std::string_view tre = s.substr(i, 3);
        if (tre == "\xE2\x80\xA9" || tre == "\xEF\xB7\x90" || tre == "\xEF\xB7\x91") ++n;
    }
    return n;
}

}  // namespace

bool testo_entro_i_limiti(std::string_view testo) {
    // A paragraph ends at "\n", "\r\n", a lone "\r" or a separator, as the text control reads it.
    std::size_t righe = separatori_utf8(testo);
    for (std::size_t i = 0; i < testo.size(); ++i)
        if (testo[i] == '\n' || (testo[i] == '\r' && (i + 1 == testo.size() || testo[i + 1] != '\n'))) ++righe;
    return righe < PARAGRAFI_MASSIMI;
}

bool html_entro_i_limiti(std::string_view html) {
    // Tags, and the separators the text carries, as they are or as character references ("&#8233;", "&#x2029;").
    std::size_t n = static_cast<std::size_t>(std::count(html.begin(), html.end(), '<')) + separatori_utf8(html);
    for (auto i = html.find("&#"); i != std::string_view::npos; i = html.find("&#", i + 2)) {
        std::size_t k = i + 2;
        bool esa = k < html.size() && (html[k] == 'x' || html[k] == 'X');
        if (esa) ++k;
        char32_t c = 0;
        for (; k < html.size() && std::isxdigit(static_cast<unsigned char>(html[k])) && c <= 0x10FFFF; ++k) {
            if (!esa && !std::isdigit(static_cast<unsigned char>(html[k]))) break;
            int cifra = std::isdigit(static_cast<unsigned char>(html[k])) ? html[k] - '0'
                                                                          : (html[k] | 0x20) - 'a' + 10;
            c = c * (esa ? 16 : 10) + static_cast<char32_t>(cifra);
        }
        if (separatore(c)) ++n;
    }
    return n <= TAG_MASSIMI;
}

std::string meta_pagina(const PaginaDocumento& p) {
    return "<meta name=\"brixo-pagina\" content=\"" + std::to_string(p.larghezza) + "," + std::to_string(p.altezza) +
           "," + std::to_string(p.margine_sx) + "," + std::to_string(p.margine_alto) + "," +
           std::to_string(p.margine_dx) + "," + std::to_string(p.margine_basso) + "\">";
}

namespace {

// The content of a <meta name="..."> of ours.
std::optional<std::string_view> contenuto_meta(std::string_view html, std::string_view nome) {
    auto pos = html.find("name=\"" + std::string(nome) + "\"");
    if (pos == std::string_view::npos) return std::nullopt;
    auto c = html.find("content=\"", pos);
    if (c == std::string_view::npos || c > pos + 40) return std::nullopt;
    c += 9;
    auto fine = html.find('"', c);
    if (fine == std::string_view::npos) return std::nullopt;
    return html.substr(c, fine - c);
}

}  // namespace

std::optional<PaginaDocumento> pagina_da_html(std::string_view html) {
    auto contenuto = contenuto_meta(html, "brixo-pagina");
    if (!contenuto) return std::nullopt;
    std::string_view v = *contenuto;
    int32_t n[6] = {};
    std::size_t i = 0;
    for (int k = 0; k < 6; ++k) {
        auto r = std::from_chars(v.data() + i, v.data() + v.size(), n[k]);
        if (r.ec != std::errc()) return std::nullopt;
        i = static_cast<std::size_t>(r.ptr - v.data());
        if (k < 5) {
            if (i >= v.size() || v[i] != ',') return std::nullopt;
            ++i;
        }
    }
    PaginaDocumento p;
    p.larghezza = n[0];
    p.altezza = n[1];
    p.margine_sx = n[2];
    p.margine_alto = n[3];
    p.margine_dx = n[4];
    p.margine_basso = n[5];
    return p;
}

std::string meta_tabulazioni(const std::vector<TabulazioniParagrafi>& runs) {
    std::string c;
    for (const auto& r : runs) {
        if (r.posizioni.empty()) continue;
        if (!c.empty()) c += ';';
        c += std::to_string(r.da) + "-" + std::to_string(r.a) + ":";
        for (std::size_t k = 0; k < r.posizioni.size(); ++k) {
            std::array<char, 32> buf{};
            auto fine = std::to_chars(buf.data(), buf.data() + buf.size(), r.posizioni[k]).ptr;  // reads back the same
            c.append(k ? "," : "").append(buf.data(), fine);
        }
    }
    return c.empty() ? c : "<meta name=\"brixo-tabulazioni\" content=\"" + c + "\">";
}

void leggi_tabulazioni(std::string_view html, const std::function<bool(const TabulazioniParagrafi&)>& applica) {
    auto contenuto = contenuto_meta(html, "brixo-tabulazioni");
    if (!contenuto) return;
    const char* p = contenuto->data();
    const char* const fine = p + contenuto->size();
    auto numero = [&](auto& v) {
        auto r = std::from_chars(p, fine, v);
        p = r.ptr;
        return r.ec == std::errc();
    };
    int dopo = 0;  // the first paragraph a run may start at
    TabulazioniParagrafi run;
    while (p < fine) {
        run.posizioni.clear();
        if (!numero(run.da) || p == fine || *p++ != '-' || !numero(run.a) || p == fine || *p++ != ':') return;
        if (run.da < dopo || run.a < run.da) return;
        for (;;) {
            double v = 0;
            if (!numero(v) || !std::isfinite(v)) return;
            if (run.posizioni.size() < TABULAZIONI_MASSIME) run.posizioni.push_back(v);
            if (p == fine || *p != ',') break;
            ++p;
        }
        if (p != fine && *p++ != ';') return;
        if (!applica(run) || run.a == std::numeric_limits<int>::max()) return;
        dopo = run.a + 1;
    }
}

namespace {

// Where `cerca` starts in `s` from `da`, ignoring case; npos when nowhere.
std::size_t trova_senza_maiuscole(std::string_view s, std::string_view cerca, std::size_t da) {
    auto it = std::search(s.begin() + static_cast<std::ptrdiff_t>(std::min(da, s.size())), s.end(), cerca.begin(),
                          cerca.end(), [](char a, char b) {
                              return std::tolower(static_cast<unsigned char>(a)) ==
                                     std::tolower(static_cast<unsigned char>(b));
                          });
    return it == s.end() ? std::string_view::npos : static_cast<std::size_t>(it - s.begin());
}

bool spazio_html(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Where a word of a tag starting at `k` ends (a name or a value), as the text control reads it: one in quotes
// ends past its closing quote (a single quote after a backslash is the word's own), another at a blank, "<", "=",
// ">" or "/>". `vuota`, when given, tells a word of nothing; `aperta`, a quote that never closes.
std::size_t fine_parola(std::string_view h, std::size_t k, bool* vuota = nullptr, bool* aperta = nullptr) {
    std::size_t fine = k;
    if (k < h.size() && (h[k] == '"' || h[k] == '\'')) {
        const char apice = h[k];
        for (fine = k + 1; fine < h.size() && !(h[fine] == apice && (apice == '"' || h[fine - 1] != '\\')); ++fine) {
        }
        if (vuota) *vuota = fine == k + 1;
        if (aperta && fine >= h.size()) *aperta = true;
        return std::min(fine + 1, h.size());
    }
    while (fine < h.size() && !spazio_html(h[fine]) && h[fine] != '>' && h[fine] != '<' && h[fine] != '=' &&
           !(h[fine] == '/' && h.substr(fine + 1, 1) == ">"))
        ++fine;
    if (vuota) *vuota = fine == k;
    return fine;
}

// Where the tag that starts at `i` ("<") ends, past its ">", as the text control reads it: its name and its
// attributes' names and values each whole, so that a ">" or "<!--" in a quoted value is the value's text, then the
// first ">". An end tag's attributes are read the same way, as a browser reads them ("</p title=\">\">" ends at
// the last ">"). A declaration ("<!DOCTYPE", "<![endif]") ends at the first ">", a comment at "-->". The end of
// the HTML for a tag that never ends, which `senza_fine`, when given, tells: no ">", or a quote that never closes.
std::size_t fine_tag(std::string_view h, std::size_t i, bool* senza_fine = nullptr) {
    bool aperta = false;
    auto dopo = [&](std::size_t da, std::string_view fine) {
        const std::size_t f = aperta ? std::string_view::npos : h.find(fine, da);
        if (senza_fine) *senza_fine = f == std::string_view::npos;
        return f == std::string_view::npos ? h.size() : f + fine.size();
    };
    auto spazi = [&](std::size_t k) {
        while (k < h.size() && spazio_html(h[k])) ++k;
        return k;
    };
    std::size_t k = spazi(i + 1);
    if (h.substr(k, 3) == "!--") return dopo(k + 3, "-->");
    if (h.substr(k, 1) == "!") return dopo(k, ">");
    if (h.substr(k, 1) == "/") ++k;
    k = fine_parola(h, k, nullptr, &aperta);
    // Attributes follow the name after a blank: a name, then "=" and a value if any.
    if (k < h.size() && spazio_html(h[k])) {
        for (;;) {
            k = spazi(k);
            if (k >= h.size() || h[k] == '>' || h[k] == '/') break;
            bool vuota = false;
            k = spazi(fine_parola(h, k, &vuota, &aperta));
            if (vuota) break;
            if (k < h.size() && h[k] == '=') k = fine_parola(h, spazi(k + 1), nullptr, &aperta);
        }
    }
    return dopo(k, ">");
}

int cifra_esadecimale(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%XX" decoded; a "%" not followed by two hexadecimal digits stays as it is.
std::string senza_percentuali(std::string_view s) {
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            int a = cifra_esadecimale(s[i + 1]), b = cifra_esadecimale(s[i + 2]);
            if (a >= 0 && b >= 0) {
                r.push_back(static_cast<char>(a * 16 + b));
                i += 2;
                continue;
            }
        }
        r.push_back(s[i]);
    }
    return r;
}

}  // namespace

std::string tabulazioni_in_entita(std::string_view html) {
    std::string r;
    r.reserve(html.size());
    for (std::size_t i = 0; i < html.size();) {
        if (html[i] == '<') {
            const std::size_t fine = fine_tag(html, i);
            r.append(html.substr(i, fine - i));
            i = fine;
        } else if (html[i] == '\t') {
            r += "&#9;";
            ++i;
        } else {
            r.push_back(html[i++]);
        }
    }
    return r;
}

namespace {

// The name of the tag that starts at `i` ("<p", "</td"), lower case; empty for none.
std::string nome_tag(std::string_view html, std::size_t i) {
    std::string n;
    if (i < html.size() && html[i] == '<') ++i;
    if (i < html.size() && html[i] == '/') ++i;
    for (; i < html.size() && std::isalnum(static_cast<unsigned char>(html[i])); ++i)
        n.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(html[i]))));
    return n;
}

// An element with no end tag.
bool elemento_vuoto(std::string_view n) {
    static constexpr std::string_view vuoti[] = {"area",  "base",  "br",     "col",   "embed",    "hr",
                                                 "img",   "input", "link",   "meta",  "param",    "source",
                                                 "track", "wbr",   "basefont", "bgsound", "frame", "keygen"};
    return std::find(std::begin(vuoti), std::end(vuoti), n) != std::end(vuoti);
}

bool tag_di_blocco(const std::string& n) {
    static constexpr std::string_view blocchi[] = {"p",       "div",   "table", "tr",  "td", "th", "thead", "tbody",
                                                  "tfoot",   "col",   "colgroup", "caption", "ul", "ol", "li", "dl",
                                                  "dt",      "dd",    "h1",    "h2",  "h3", "h4", "h5",    "h6",
                                                  "body",    "html",  "head",  "hr",  "blockquote", "pre", "center"};
    return std::find(std::begin(blocchi), std::end(blocchi), n) != std::end(blocchi);
}

// Where the comment that starts at `i` ("<!--") ends, past its end, as HTML ends it: "<!-->" and "<!--->" where
// they stand, else the first "-->" or "--!>". npos when it never ends.
std::size_t fine_commento(std::string_view html, std::size_t i) {
    const std::size_t dentro = i + 4;
    if (html.substr(dentro, 1) == ">") return dentro + 1;
    if (html.substr(dentro, 2) == "->") return dentro + 2;
    for (std::size_t k = html.find("--", dentro); k != std::string_view::npos; k = html.find("--", k + 1)) {
        if (html.substr(k + 2, 1) == ">") return k + 3;
        if (html.substr(k + 2, 2) == "!>") return k + 4;
    }
    return std::string_view::npos;
}

// The elements open at each tag of an HTML, as a browser's tree builder keeps them, in short: an end tag closes the
// last element of its name and those opened after it; a paragraph ends where a block starts, and a list item, a
// cell, a row or an option where the next one starts, within their list, table or selection. Open elements past
// `massimo` are counted, not kept: whatever is read of such a file is refused.
class ElementiAperti {
public:
    explicit ElementiAperti(std::size_t massimo) : massimo_(massimo) {}

    void tag(const std::string& nome, bool chiude) {
        if (nome.empty() || elemento_vuoto(nome) || nome == "html" || nome == "head" || nome == "body") return;
        if (oltre_) {
            oltre_ += chiude ? 0 : 1;
            return;
        }
        if (chiude) {
            chiudi({nome}, {});
            return;
        }
        static const std::vector<std::string_view> ambito = {"table", "td", "th", "caption", "button", "object",
                                                             "marquee", "applet", "template"};
        if (tag_di_blocco(nome)) chiudi({"p"}, ambito);
        if (nome == "li") chiudi({"li"}, {"ul", "ol", "table"});
        else if (nome == "dt" || nome == "dd") chiudi({"dt", "dd"}, {"dl", "table"});
        else if (nome == "td" || nome == "th") chiudi({"td", "th"}, {"table"});
        else if (nome == "tr") chiudi({"tr"}, {"table"});
        else if (nome == "tbody" || nome == "thead" || nome == "tfoot") chiudi({"tbody", "thead", "tfoot"}, {"table"});
        else if (nome == "option") chiudi({"option"}, {"select"});
        if (pila_.size() == massimo_) {
            oltre_ = 1;
            return;
        }
        pila_.push_back(nome);
        ++aperti_[nome];
        livelli = std::max(livelli, pila_.size());
    }

    std::size_t livelli = 0;  // the most open at once
    std::size_t oltre() const { return oltre_; }

private:
    // Closes the last element open of the names `quali`, and those after it, unless one of `confini` comes first.
    void chiudi(std::initializer_list<std::string_view> quali, const std::vector<std::string_view>& confini) {
        if (std::none_of(quali.begin(), quali.end(), [&](std::string_view n) {
                const auto i = aperti_.find(n);
                return i != aperti_.end() && i->second > 0;
            }))
            return;
        for (std::size_t k = pila_.size(); k-- > 0;) {
            if (std::find(confini.begin(), confini.end(), pila_[k]) != confini.end()) return;
            if (std::find(quali.begin(), quali.end(), pila_[k]) == quali.end()) continue;
            while (pila_.size() > k) {
                --aperti_[pila_.back()];
                pila_.pop_back();
            }
            return;
        }
    }

    std::size_t massimo_;
    std::size_t oltre_ = 0;
    std::vector<std::string> pila_;
    std::map<std::string, std::size_t, std::less<>> aperti_;
};

// Whether the element's text is no markup: a style's, a script's, a title's.
bool testo_grezzo(const std::string& nome) { return nome == "style" || nome == "script" || nome == "title"; }

}  // namespace

namespace {

// What a browser's tree of an HTML may take, at most: so much for each byte and for each tag the document may hold.
// Far more than a document's tree takes: its elements copied again at each misnested tag are what reaches it.
constexpr std::size_t MEMORIA_HTML_PER_BYTE = 8;
constexpr std::size_t MEMORIA_HTML_PER_TAG = 512;
// And the time it may take. The tree's builder looks through the elements open at each tag: a document of
// thousands of elements nested in one another costs it their square, where one of 20 MB written by a word
// processor takes seconds.
constexpr std::chrono::seconds TEMPO_HTML_MASSIMO{60};

// The memory of one reading of an HTML, each block in a list, bounded: past the bound the reading stops where it
// is, and every block goes at once.
struct MemoriaLettura {
    struct Blocco {
        Blocco* prima;
        Blocco* dopo;
        std::size_t n;
        std::max_align_t allineamento;  // where the block's bytes start
    };
    Blocco* ultimo = nullptr;
    std::size_t usata = 0, limite = 0;
    std::chrono::steady_clock::time_point scadenza;
    unsigned prese = 0;
    std::jmp_buf fuori;

    ~MemoriaLettura() { libera(); }
    void libera() {
        while (ultimo) {
            Blocco* b = ultimo;
            ultimo = b->prima;
            std::free(b);
        }
        usata = 0;
    }
    static void* prendi(void* dati, std::size_t n) {
        auto* m = static_cast<MemoriaLettura*>(dati);
        Blocco* b = nullptr;
        const bool in_tempo = ++m->prese % 1024 || std::chrono::steady_clock::now() < m->scadenza;
        if (in_tempo && n <= m->limite - std::min(m->usata, m->limite))
            b = static_cast<Blocco*>(std::malloc(offsetof(Blocco, allineamento) + n));
        // The parser has no way back from an allocation that fails: the reading is left from here.
        if (!b) std::longjmp(m->fuori, 1);
        m->usata += n;
        b->n = n;
        b->prima = m->ultimo;
        b->dopo = nullptr;
        if (m->ultimo) m->ultimo->dopo = b;
        m->ultimo = b;
        return &b->allineamento;
    }
    static void rendi(void* dati, void* p) {
        if (!p) return;
        auto* m = static_cast<MemoriaLettura*>(dati);
        auto* b = reinterpret_cast<Blocco*>(static_cast<char*>(p) - offsetof(Blocco, allineamento));
        if (b->dopo) b->dopo->prima = b->prima;
        else m->ultimo = b->prima;
        if (b->prima) b->prima->dopo = b->dopo;
        m->usata -= b->n;
        std::free(b);
    }
};

// The tree of an HTML as a browser builds it, in memory bounded by the bytes read and in bounded time; nothing when
// it would take more. The tree lives as long as `m` and `html`.
const GumboOutput* albero_html(MemoriaLettura& m, std::string_view html) {
    GumboOptions o = kGumboDefaultOptions;
    o.allocator = &MemoriaLettura::prendi;
    o.deallocator = &MemoriaLettura::rendi;
    o.userdata = &m;
    o.max_errors = 0;  // the tree alone is read
    m.libera();
    m.limite = MEMORIA_HTML_PER_BYTE * html.size() + MEMORIA_HTML_PER_TAG * TAG_MASSIMI;
    m.scadenza = std::chrono::steady_clock::now() + TEMPO_HTML_MASSIMO;
    if (setjmp(m.fuori)) return nullptr;
    return gumbo_parse_with_options(&o, html.data(), html.size());
}

std::size_t inizio(const GumboNode* n) {
    return n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE ? n->v.element.start_pos.offset
           : n->type == GUMBO_NODE_DOCUMENT                                ? 0
                                                                           : n->v.text.start_pos.offset;
}

// Where the source of a node that is no element ends, past its last byte.
std::size_t fine_testo(const GumboNode* n) { return n->v.text.start_pos.offset + n->v.text.original_text.length; }

// Calls `visita` on every node of the tree in document order, each with its depth; without recursion, as a tree may
// be as deep as its tags are many.
template <class F>
void per_ogni_nodo(const GumboNode* radice, F&& visita) {
    std::vector<std::pair<const GumboNode*, std::size_t>> pila = {{radice, 0}};
    while (!pila.empty()) {
        auto [n, figlio] = pila.back();
        if (figlio == 0) visita(n, pila.size());
        const GumboVector* figli = n->type == GUMBO_NODE_DOCUMENT                                   ? &n->v.document.children
                                   : n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE ? &n->v.element.children
                                                                                                     : nullptr;
        if (!figli || figlio >= figli->length) {
            pila.pop_back();
            continue;
        }
        ++pila.back().second;
        pila.emplace_back(static_cast<const GumboNode*>(figli->data[figlio]), 0);
    }
}

// Past the last byte of the source the tree holds as a text or a tag (a comment may be one that never ends).
std::size_t fine_letta(const GumboNode* radice) {
    std::size_t fine = 0;
    per_ogni_nodo(radice, [&](const GumboNode* n, std::size_t) {
        if (n->type == GUMBO_NODE_DOCUMENT || n->type == GUMBO_NODE_COMMENT) return;
        if (n->type != GUMBO_NODE_ELEMENT && n->type != GUMBO_NODE_TEMPLATE) {
            fine = std::max(fine, fine_testo(n));
            return;
        }
        const GumboElement& e = n->v.element;
        if (e.original_tag.length) fine = std::max(fine, e.start_pos.offset + e.original_tag.length);
        if (e.original_end_tag.length) fine = std::max(fine, e.end_pos.offset + e.original_end_tag.length);
    });
    return fine;
}

// Where what a browser does not read at the end of an HTML starts (a tag, a quote or a comment that never ends);
// npos when the whole is read. The closing signs a tag may still wait for are added: when the last text of that
// reading is not theirs, the end was in a tag or a comment, which a browser drops.
std::size_t inizio_non_letto(std::string_view html, const GumboNode* radice) {
    const std::size_t letta = fine_letta(radice);
    const std::size_t coda = html.find_first_not_of(" \t\r\n\f", std::min(letta, html.size()));
    if (coda == std::string_view::npos) return std::string_view::npos;
    static constexpr std::string_view CHIUSURA = "'\"'\">";
    const std::string chiuso = std::string(html) + std::string(CHIUSURA);
    MemoriaLettura m;
    const GumboOutput* albero = albero_html(m, chiuso);
    if (!albero) return coda;
    std::size_t aperto = coda;
    bool chiusura_letta = false;
    per_ogni_nodo(albero->document, [&](const GumboNode* n, std::size_t) {
        if (n->type == GUMBO_NODE_DOCUMENT) return;
        if (n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE) {
            const GumboElement& e = n->v.element;
            if (e.original_tag.length && e.start_pos.offset < html.size() &&
                e.start_pos.offset + e.original_tag.length > html.size())
                aperto = e.start_pos.offset;
            return;
        }
        if (fine_testo(n) != chiuso.size()) return;
        if (n->type == GUMBO_NODE_COMMENT) aperto = std::min<std::size_t>(aperto, inizio(n));
        else chiusura_letta = true;
    });
    return chiusura_letta ? std::string_view::npos : aperto;
}

bool nome_semplice(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.';
    });
}

void con_riferimenti(std::string& r, std::string_view testo, bool virgolette) {
    for (char c : testo) {
        if (c == '&') r += "&amp;";
        else if (c == '<') r += "&lt;";
        else if (c == '>') r += "&gt;";
        else if (c == '"' && virgolette) r += "&quot;";
        else r.push_back(c);
    }
}

bool elemento(const GumboNode* n) { return n && (n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE); }

const char* nome_elemento(const GumboNode* n) {
    return n->v.element.tag == GUMBO_TAG_UNKNOWN ? "" : gumbo_normalized_tagname(n->v.element.tag);
}

// The value of an element's attribute; nothing when it has none.
std::optional<std::string_view> attributo(const GumboNode* n, const char* nome) {
    const GumboAttribute* a = gumbo_get_attribute(&n->v.element.attributes, nome);
    if (!a) return std::nullopt;
    return std::string_view(a->value);
}

// An integer as a browser reads one ("start", "value"): blanks, a sign, digits, what follows them left out;
// nothing without a digit. Past a billion either way it stays there, no list's number.
std::optional<long> numero_html(std::string_view s) {
    s.remove_prefix(std::min(s.size(), s.find_first_not_of(" \t\n\f\r")));
    const bool meno = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.remove_prefix(1);
    long numero = 0;
    std::size_t cifre = 0;
    for (; cifre < s.size() && std::isdigit(static_cast<unsigned char>(s[cifre])); ++cifre)
        numero = std::min(numero * 10 + (s[cifre] - '0'), 1000000000L);
    if (!cifre) return std::nullopt;
    return meno ? -numero : numero;
}

// The number an item of an <ol> sets for itself ("value"), as a browser takes it; nothing for another item.
std::optional<long> valore_voce(const GumboNode* n) {
    if (!elemento(n) || n->v.element.tag != GUMBO_TAG_LI || !elemento(n->parent) ||
        n->parent->v.element.tag != GUMBO_TAG_OL)
        return std::nullopt;
    const auto v = attributo(n, "value");
    return v ? numero_html(*v) : std::nullopt;
}

// Whether the node is the first item of the list that holds it.
bool prima_voce(const GumboNode* n) {
    const GumboVector& fratelli = n->parent->v.element.children;
    for (unsigned k = 0; k < n->index_within_parent && k < fratelli.length; ++k) {
        const auto* f = static_cast<const GumboNode*>(fratelli.data[k]);
        if (elemento(f) && f->v.element.tag == GUMBO_TAG_LI) return false;
    }
    return true;
}

constexpr std::string_view SPAZI_CSS = " \t\r\n\f";

// Whether a white-space of CSS keeps blanks ("pre", "pre-wrap", "break-spaces"), as the last of a block's
// declarations sets it ("a: b; white-space: pre-wrap"); nothing when none sets it.
std::optional<bool> spazi_tenuti(std::string_view dichiarazioni) {
    static constexpr std::string_view NOME = "white-space";
    std::optional<bool> tenuti;
    if (trova_senza_maiuscole(dichiarazioni, NOME, 0) == std::string_view::npos) return tenuti;
    while (!dichiarazioni.empty()) {
        const std::size_t fine = std::min(dichiarazioni.find(';'), dichiarazioni.size());
        const std::string_view d = dichiarazioni.substr(0, fine);
        dichiarazioni.remove_prefix(std::min(fine + 1, dichiarazioni.size()));
        const std::size_t due_punti = d.find(':');
        if (due_punti == std::string_view::npos) continue;
        const std::string nome = core::senza_spazi(d.substr(0, due_punti), SPAZI_CSS);
        if (nome.size() != NOME.size() || trova_senza_maiuscole(nome, NOME, 0) != 0) continue;
        std::string valore = maiuscolo(d.substr(due_punti + 1));
        valore = core::senza_spazi(std::string_view(valore).substr(0, valore.find('!')), SPAZI_CSS);
        tenuti = valore == "PRE" || valore == "PRE-WRAP" || valore == "BREAK-SPACES";
    }
    return tenuti;
}

// The white-space the document's style sheets give each element by its name alone ("p, li { white-space: pre-wrap }",
// as Qt writes them): -1 where they set none, else whether it keeps blanks. Rules of other selectors, and those
// inside "@media" and the like, are left to the elements' own styles.
std::vector<signed char> spazi_dei_fogli(const GumboNode* radice) {
    std::vector<signed char> r(GUMBO_TAG_LAST + 1, -1);
    per_ogni_nodo(radice, [&](const GumboNode* n, std::size_t) {
        if (!elemento(n) || n->v.element.tag != GUMBO_TAG_STYLE) return;
        std::string testo, foglio;
        const GumboVector& figli = n->v.element.children;
        for (unsigned k = 0; k < figli.length; ++k) {
            const auto* f = static_cast<const GumboNode*>(figli.data[k]);
            if (!elemento(f) && f->type != GUMBO_NODE_COMMENT) testo += f->v.text.text;
        }
        // Comments go first, each for a blank: they may hold braces.
        for (std::size_t k = 0; k < testo.size();) {
            const std::size_t commento = std::min(testo.find("/*", k), testo.size());
            foglio.append(testo, k, commento - k);
            if (commento == testo.size()) break;
            foglio.push_back(' ');
            k = std::min(testo.find("*/", commento + 2), testo.size() - 2) + 2;
        }
        const std::string_view h = foglio;
        for (std::size_t k = 0; k < h.size();) {
            const std::size_t apre = h.find('{', k);
            if (apre == std::string_view::npos) break;
            std::string selettori(h.substr(k, apre - k));
            // A statement before it ("@import ...;") ends at its semicolon; the old "<!--" and "-->" around a
            // sheet are none of its selectors.
            if (const std::size_t dopo = selettori.rfind(';'); dopo != std::string::npos)
                selettori.erase(0, dopo + 1);
            for (bool via = true; via;) {
                selettori = core::senza_spazi(selettori, SPAZI_CSS);
                via = selettori.starts_with("<!--") || selettori.starts_with("-->");
                if (via) selettori.erase(0, selettori[0] == '<' ? 4 : 3);
            }
            // The block ends at its brace's match: an at-rule's holds rules of its own.
            std::size_t fine = apre + 1;  // past the closing brace, or the sheet's end
            for (int livello = 1; fine < h.size() && livello; ++fine)
                livello += h[fine] == '{' ? 1 : h[fine] == '}' ? -1 : 0;
            k = fine;
            if (selettori.find('@') != std::string::npos) continue;
            const auto tenuti = spazi_tenuti(h.substr(apre + 1, fine - apre - 1 - (h[fine - 1] == '}')));
            if (!tenuti) continue;
            for (std::size_t s = 0; s <= selettori.size();) {
                const std::size_t virgola = std::min(selettori.find(',', s), selettori.size());
                const std::string nome =
                    core::senza_spazi(std::string_view(selettori).substr(s, virgola - s), SPAZI_CSS);
                s = virgola + 1;
                if (nome.empty() || !std::all_of(nome.begin(), nome.end(), [](char c) {
                        return std::isalnum(static_cast<unsigned char>(c));
                    }))
                    continue;
                const GumboTag t = gumbo_tagn_enum(nome.data(), static_cast<unsigned>(nome.size()));
                if (t != GUMBO_TAG_UNKNOWN) r[t] = *tenuti;
            }
        }
    });
    return r;
}

// Whether an element keeps the blanks of its text, from its own style, the sheets' rule for its name, or the
// element around it (`fuori`), as the text control reads them: an element that is not written passes on what it
// was given.
bool spazi_tenuti(const GumboNode* n, bool fuori, const std::vector<signed char>& fogli) {
    const GumboElement& e = n->v.element;
    if (e.tag == GUMBO_TAG_UNKNOWN || e.tag_namespace != GUMBO_NAMESPACE_HTML) return fuori;
    if (const auto stile = attributo(n, "style"))
        if (const auto tenuti = spazi_tenuti(*stile)) return *tenuti;
    if (fogli[e.tag] >= 0) return fogli[e.tag];
    return e.tag == GUMBO_TAG_PRE || fuori;
}

// Whether a list item shows nothing of its own, lists in it apart: no text but blanks, no line break, no picture
// (an empty <li>, one holding empty elements or a list alone). A browser shows its label; the text control would
// drop the item, giving its format to the next one. Blanks or tabs on the item's line are text where the
// white-space keeps them (`tenuti`, the item's own), as Qt's sheet has it for every item it writes: a browser shows
// them. An item inside it counts as something, so that no node is looked at for more than one item.
bool voce_vuota(const GumboNode* voce, bool tenuti, const std::vector<signed char>& fogli) {
    std::vector<std::pair<const GumboNode*, bool>> da_vedere = {{voce, tenuti}};
    while (!da_vedere.empty()) {
        const auto [n, spazi] = da_vedere.back();
        da_vedere.pop_back();
        const GumboVector& figli = n->v.element.children;
        for (unsigned k = 0; k < figli.length; ++k) {
            const auto* f = static_cast<const GumboNode*>(figli.data[k]);
            if (f->type == GUMBO_NODE_TEXT || f->type == GUMBO_NODE_CDATA) return false;
            // Blanks that span lines are the source's indentation, which the reading drops.
            if (f->type == GUMBO_NODE_WHITESPACE && spazi &&
                std::string_view(f->v.text.text).find_first_of("\r\n") == std::string_view::npos)
                return false;
            if (!elemento(f)) continue;  // blanks, comments
            const GumboTag t = f->v.element.tag;
            if (t == GUMBO_TAG_OL || t == GUMBO_TAG_UL) continue;
            if (t == GUMBO_TAG_LI || elemento_vuoto(gumbo_normalized_tagname(t)) || t == GUMBO_TAG_TABLE ||
                f->v.element.tag_namespace != GUMBO_NAMESPACE_HTML)
                return false;
            da_vedere.emplace_back(f, spazi_tenuti(f, spazi, fogli));
        }
    }
    return true;
}

// The element beside a node, before or after it, comments passed over; else the one around it, whose tag stands
// there.
std::string tag_accanto(const GumboNode* n, int verso) {
    const GumboVector& fratelli = n->parent->type == GUMBO_NODE_DOCUMENT ? n->parent->v.document.children
                                                                          : n->parent->v.element.children;
    for (auto k = static_cast<std::ptrdiff_t>(n->index_within_parent) + verso;
         k >= 0 && k < static_cast<std::ptrdiff_t>(fratelli.length); k += verso) {
        const auto* f = static_cast<const GumboNode*>(fratelli.data[k]);
        if (f->type == GUMBO_NODE_COMMENT) continue;
        return elemento(f) ? nome_elemento(f) : "";
    }
    return elemento(n->parent) ? nome_elemento(n->parent) : "";
}

bool vuoto(GumboTag t) { return elemento_vuoto(gumbo_normalized_tagname(t)); }

// The text control's HTML of a browser's tree: every tag and value written so that it reads them as the tree holds
// them.
class ScritturaHtml {
public:
    ScritturaHtml(std::size_t corpo, std::size_t fine_corpo, std::size_t aperto, std::vector<signed char> fogli)
        : corpo_(corpo), fine_corpo_(fine_corpo), aperto_(aperto), fogli_(std::move(fogli)) {}

    std::string r;
    std::size_t commenti = 0;

    void scrivi(const GumboNode* radice) {
        // Each element is entered and left: a frame of the stack is an element and its next child.
        struct Passo {
            const GumboNode* n;
            std::size_t figlio;
            bool scritto;  // its tags are written
            bool vuota;    // an empty item: its lists alone are written
            bool spazi;    // its white-space keeps blanks
        };
        std::vector<Passo> pila = {{radice, 0, false, false, false}};
        while (!pila.empty()) {
            Passo& p = pila.back();
            const GumboNode* n = p.n;
            if (p.figlio == 0) {
                if (!entra(n, p.scritto)) {
                    pila.pop_back();
                    continue;
                }
                if (elemento(n)) p.spazi = spazi_tenuti(n, pila.size() > 1 && pila[pila.size() - 2].spazi, fogli_);
                // An empty item holds the empty line a browser shows there.
                p.vuota =
                    p.scritto && elemento(n) && n->v.element.tag == GUMBO_TAG_LI && voce_vuota(n, p.spazi, fogli_);
                if (p.vuota) r += "<br />";
            }
            const GumboVector& figli = n->type == GUMBO_NODE_DOCUMENT ? n->v.document.children : n->v.element.children;
            if (p.figlio < figli.length) {
                const auto* f = static_cast<const GumboNode*>(figli.data[p.figlio++]);
                // What an empty item holds besides its lists shows nothing, and the text control would make
                // paragraphs of it, giving the item's format to the next item.
                if (p.vuota && !(elemento(f) && (f->v.element.tag == GUMBO_TAG_OL || f->v.element.tag == GUMBO_TAG_UL)))
                    continue;
                if (elemento(f) || f->type == GUMBO_NODE_DOCUMENT) pila.push_back({f, 0, false, false, false});
                else testo(f);
                continue;
            }
            esci(n, p.scritto);
            pila.pop_back();
        }
    }

private:
    static constexpr std::string_view TAB = "<span style=\"white-space:pre\">\t</span>";
    std::size_t corpo_, fine_corpo_, aperto_;  // where the body starts and ends, where what is read ends
    std::vector<signed char> fogli_;           // the style sheets' white-space by element (spazi_dei_fogli)
    int livello_ = 0;   // tables and lists open: a writer indents each line of the source by as many tabs
    int grezzo_ = 0;    // inside a style, a script or a title, whose text is no markup
    int nel_corpo_ = 0;

    static bool annidato(GumboTag t) {
        return t == GUMBO_TAG_TABLE || t == GUMBO_TAG_TR || t == GUMBO_TAG_TD || t == GUMBO_TAG_TH ||
               t == GUMBO_TAG_UL || t == GUMBO_TAG_OL || t == GUMBO_TAG_LI;
    }
    static bool di_testo_grezzo(GumboTag t) {
        return t == GUMBO_TAG_STYLE || t == GUMBO_TAG_SCRIPT || t == GUMBO_TAG_TITLE || t == GUMBO_TAG_TEXTAREA ||
               t == GUMBO_TAG_XMP || t == GUMBO_TAG_NOSCRIPT || t == GUMBO_TAG_NOFRAMES || t == GUMBO_TAG_NOEMBED ||
               t == GUMBO_TAG_IFRAME || t == GUMBO_TAG_PLAINTEXT;
    }

    // False when the element goes with its content.
    bool entra(const GumboNode* n, bool& scritto) {
        if (n->type == GUMBO_NODE_DOCUMENT) return true;
        if (n->type == GUMBO_NODE_TEMPLATE) return false;  // a template's content shows nowhere
        const GumboElement& e = n->v.element;
        // An element the tree adds empty ("</p>" with no paragraph open) shows nothing in a browser; the text
        // control would show an empty line.
        if (!e.original_tag.length && !e.children.length && !vuoto(e.tag)) return false;
        // Qt's own mark: the text control would drop every line break of the source's text, and the words another
        // writer wrapped would run together. The document reads as a browser shows it.
        if (e.tag == GUMBO_TAG_META) {
            const auto nome = attributo(n, "name");
            if (nome && nome->size() == 9 && trova_senza_maiuscole(*nome, "qrichtext", 0) == 0) return false;
        }
        // The text control's reader drops everything after a <link> in the body.
        if (e.tag == GUMBO_TAG_LINK && nel_corpo_) return false;
        if (e.tag == GUMBO_TAG_BODY) ++nel_corpo_;
        if (annidato(e.tag)) ++livello_;
        if (di_testo_grezzo(e.tag)) ++grezzo_;
        // An element of no name HTML knows shows its content alone, as a browser shows it.
        scritto = e.tag != GUMBO_TAG_UNKNOWN && e.tag_namespace == GUMBO_NAMESPACE_HTML;
        if (!scritto) return true;
        // An item that sets its own number: its list ends before it, and one alike starts there from that number.
        // The first item's number is its list's start.
        std::optional<long> inizio;
        if (e.tag == GUMBO_TAG_OL) {
            const GumboVector& figli = e.children;
            for (unsigned k = 0; k < figli.length && !inizio; ++k) {
                const auto* f = static_cast<const GumboNode*>(figli.data[k]);
                if (!elemento(f) || f->v.element.tag != GUMBO_TAG_LI) continue;
                inizio = valore_voce(f);
                break;
            }
        } else if (const auto valore = valore_voce(n); valore && !prima_voce(n)) {
            r += "</ol><ol";
            attributi(n->parent->v.element, valore);
            r.push_back('>');
        }
        r.push_back('<');
        r += nome_elemento(n);
        attributi(e, inizio);
        r.push_back('>');
        return true;
    }

    // The element's attributes; `inizio`, when given, as its "start" in place of its own.
    void attributi(const GumboElement& e, std::optional<long> inizio) {
        for (unsigned k = 0; k < e.attributes.length; ++k) {
            const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[k]);
            // A name no reader takes for one ("\"nota", "<x") is nothing to a browser either.
            if (!nome_semplice(a->name) || (inizio && std::string_view(a->name) == "start")) continue;
            r.push_back(' ');
            r += a->name;
            r += "=\"";
            con_riferimenti(r, a->value, true);
            r.push_back('"');
        }
        if (inizio) r += " start=\"" + std::to_string(*inizio) + "\"";
    }

    void esci(const GumboNode* n, bool scritto) {
        if (n->type == GUMBO_NODE_DOCUMENT) return;
        const GumboElement& e = n->v.element;
        if (e.tag == GUMBO_TAG_BODY) --nel_corpo_;
        if (annidato(e.tag)) --livello_;
        if (di_testo_grezzo(e.tag)) --grezzo_;
        if (!scritto || vuoto(e.tag)) return;
        r += "</";
        r += nome_elemento(n);
        r.push_back('>');
    }

    void testo(const GumboNode* n) {
        if (n->type == GUMBO_NODE_COMMENT) {
            // Comments go: the text control would end one elsewhere ("<!-->") or take the blank after it. Those
            // of the body are named; Word's conditional comments and the body's declarations ("<![endif]>") are
            // markup, no one's note.
            const std::string_view fonte(n->v.text.original_text.data, n->v.text.original_text.length);
            if (inizio(n) >= corpo_ && inizio(n) < aperto_ && fonte.starts_with("<!--") &&
                !fonte.starts_with("<!--["))
                ++commenti;
            return;
        }
        std::string_view t(n->v.text.text);
        if (grezzo_) {
            // The text control's reader takes "<" and "&" in a style or a script as markup: they go to it as
            // references, which it reads back as they were.
            con_riferimenti(r, t, false);
            return;
        }
        if (!nel_corpo_ && n->parent->type == GUMBO_NODE_ELEMENT && n->parent->v.element.tag == GUMBO_TAG_HEAD) {
            r += t;
            return;
        }
        // A text of blanks alone that spans lines beside a paragraph, table, row, cell or list tag is the source's
        // indentation, which the text control would add as a blank to the paragraph before.
        const bool indentazione =
            t.find_first_not_of(" \t\r\n\f") == std::string_view::npos && t.find_first_of("\r\n") != std::string_view::npos;
        if (indentazione && (tag_di_blocco(tag_accanto(n, -1)) || tag_di_blocco(tag_accanto(n, 1)))) return;
        // The blanks after the body's end ("</html>\n") are none of its text, whatever element the tree puts
        // them in.
        if (indentazione && inizio(n) >= fine_corpo_) return;
        // Blanks that end a text on a line of their own before a block (a list nested in an item) end a line the
        // block ends anyway, and a browser shows nothing of them; the text control would make an empty paragraph
        // of them, or a blank at the text's end.
        if (const std::size_t ultimo = t.find_last_not_of(" \t\r\n\f");
            !indentazione && ultimo != std::string_view::npos && t.find_first_of("\r\n", ultimo) != std::string_view::npos &&
            tag_di_blocco(tag_accanto(n, 1)))
            t = t.substr(0, ultimo + 1);
        for (std::size_t k = 0; k < t.size();) {
            const char c = t[k++];
            if (c == '\n' || c == '\r') {
                // A new line of the source: its indentation is no text.
                r.push_back(c);
                for (int s = 0; s < livello_ && k < t.size() && t[k] == '\t'; ++s) ++k;
            } else if (c == '\t' && !indentazione) {
                r += TAB;
            } else {
                con_riferimenti(r, std::string_view(&c, 1), false);
            }
        }
    }
};

}  // namespace

std::string nome_commenti(std::size_t n) { return std::to_string(n) + (n == 1 ? " commento" : " commenti"); }

std::string html_da_leggere(std::string_view html, std::vector<std::string>* non_letti) {
    MemoriaLettura m;
    const GumboOutput* albero = albero_html(m, html);
    if (!albero) throw std::bad_alloc();
    // The body's comments are named, those before it are no one's notes.
    std::size_t corpo = 0, fine_corpo = std::string_view::npos;
    per_ogni_nodo(albero->root, [&](const GumboNode* n, std::size_t profondita) {
        if (profondita != 2 || !elemento(n) || n->v.element.tag != GUMBO_TAG_BODY) return;
        if (n->v.element.original_tag.length) corpo = n->v.element.start_pos.offset;
        if (n->v.element.original_end_tag.length) fine_corpo = n->v.element.end_pos.offset;
    });
    const std::size_t aperto = inizio_non_letto(html, albero->document);
    ScritturaHtml s(corpo, fine_corpo, aperto, spazi_dei_fogli(albero->document));
    s.r.reserve(html.size());
    s.scrivi(albero->document);
    if (non_letti && s.commenti) non_letti->push_back(nome_commenti(s.commenti));
    if (non_letti && aperto != std::string_view::npos) {
        const auto riga = std::count(html.begin(), html.begin() + static_cast<std::ptrdiff_t>(aperto), '\n') + 1;
        non_letti->push_back("il resto del documento, dalla riga " + std::to_string(riga));
    }
    return std::move(s.r);
}

std::string nome_numeri_elenco(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " numero di elenco" : " numeri di elenco") + " fuori dai limiti (da 0 a " +
           std::to_string(rtf::INIZIO_ELENCO_MASSIMO) + ")";
}

std::vector<int> inizi_elenchi(std::string_view html, std::size_t* fuori) {
    std::vector<int> inizi;
    if (trova_senza_maiuscole(html, "start", 0) == std::string_view::npos) return inizi;
    MemoriaLettura m;
    const GumboOutput* albero = albero_html(m, html);
    if (!albero) return inizi;
    std::set<const GumboNode*> visti;
    bool altrove = false;
    per_ogni_nodo(albero->document, [&](const GumboNode* n, std::size_t) {
        if (!elemento(n) || n->v.element.tag != GUMBO_TAG_LI) return;
        const GumboNode* l = n->parent;
        while (elemento(l) && l->v.element.tag != GUMBO_TAG_OL && l->v.element.tag != GUMBO_TAG_UL) l = l->parent;
        if (!elemento(l) || !visti.insert(l).second) return;
        int inizio = 1;
        if (const auto v = attributo(l, "start"); v && l->v.element.tag == GUMBO_TAG_OL)
            if (const auto numero = numero_html(*v)) {
                inizio = static_cast<int>(std::clamp(*numero, 0L, long(rtf::INIZIO_ELENCO_MASSIMO)));
                if (fuori && inizio != *numero) ++*fuori;
            }
        altrove = altrove || inizio != 1;
        inizi.push_back(inizio);
    });
    if (!altrove) inizi.clear();
    return inizi;
}

std::string senza_segni_voci_vuote(std::string html) {
    static constexpr std::string_view SEGNO = "-qt-paragraph-type";
    if (trova_senza_maiuscole(html, SEGNO, 0) == std::string_view::npos) return html;
    const std::string_view h = html;
    auto spazi = [&](std::size_t k, std::size_t fine) {
        while (k < fine && spazio_html(h[k])) ++k;
        return k;
    };
    std::string r;
    r.reserve(html.size());
    std::size_t copiato = 0;
    for (std::size_t i = h.find('<'); i != std::string_view::npos;) {
        const std::size_t fine = fine_tag(h, i);
        if (h.substr(i + 1, 1) != "/" && nome_tag(h, i) == "li") {
            const std::string_view tag = h.substr(0, fine);
            for (std::size_t k = trova_senza_maiuscole(tag, SEGNO, i); k != std::string_view::npos;
                 k = trova_senza_maiuscole(tag, SEGNO, k + SEGNO.size())) {
                std::size_t j = spazi(k + SEGNO.size(), fine);
                if (j >= fine || h[j] != ':') continue;
                j = spazi(j + 1, fine);
                if (trova_senza_maiuscole(h.substr(j, std::min<std::size_t>(5, fine - j)), "empty", 0) != 0) continue;
                j = spazi(j + 5, fine);
                if (j < fine && h[j] == ';') ++j;
                r.append(h.substr(copiato, k - copiato));
                copiato = j;
            }
        }
        i = h.find('<', fine);
    }
    r.append(h.substr(copiato));
    return r;
}

MisureHtml misure_html(std::string_view html) {
    MisureHtml m;
    std::set<std::string_view> nomi;
    int livello = 0;
    ElementiAperti aperti(4 * LIVELLI_MASSIMI + 1);
    std::size_t parola = 0;  // the tags since a line could last break
    // The text of a value from `k` to the first of `fine` outside quotes, or to `limite`.
    auto valore = [&](std::size_t k, std::size_t limite, std::string_view fine) {
        std::size_t j = k;
        while (j < limite && fine.find(html[j]) == std::string_view::npos) {
            if (html[j] == '\'') {
                const std::size_t chiude = html.find('\'', j + 1);
                j = chiude == std::string_view::npos || chiude >= limite ? limite : chiude + 1;
            } else {
                ++j;
            }
        }
        return html.substr(k, j - k);
    };
    // The next tag after the text from `i`; a blank in the text is a place a line may break.
    auto dopo_il_testo = [&](std::size_t i) {
        const std::size_t dopo = html.find('<', i);
        if (html.substr(i, dopo - i).find_first_of(" \t\r\n\f") != std::string_view::npos) parola = 0;
        return dopo;
    };
    for (std::size_t i = html.find('<'); i != std::string_view::npos;) {
        if (html.substr(i, 4) == "<!--") {
            const std::size_t fine = fine_commento(html, i);
            if (fine == std::string_view::npos) break;
            i = dopo_il_testo(fine);
            continue;
        }
        const std::string nome = nome_tag(html, i);
        const bool chiude = i + 1 < html.size() && html[i + 1] == '/';
        // The tag up to its ">".
        std::size_t fine = fine_tag(html, i);
        if (html[fine - 1] == '>') --fine;
        if (nome == "table") {
            livello = chiude ? std::max(0, livello - 1) : livello + 1;
            m.tabelle_annidate = std::max(m.tabelle_annidate, livello);
        }
        if (!chiude && (nome == "td" || nome == "th")) ++m.celle;
        aperti.tag(nome, chiude);
        parola = tag_di_blocco(nome) || nome == "br" ? 0 : parola + 1;
        m.tag_in_parola = std::max(m.tag_in_parola, parola);
        if (!chiude) {
            for (std::size_t k = trova_senza_maiuscole(html.substr(0, fine), "font-family", i);
                 k != std::string_view::npos; k = trova_senza_maiuscole(html.substr(0, fine), "font-family", k + 11)) {
                std::size_t v = k + 11;
                while (v < fine && (html[v] == ' ' || html[v] == ':')) ++v;
                nomi.insert(valore(v, fine, ";\""));
            }
            for (std::size_t k = trova_senza_maiuscole(html.substr(0, fine), "face=", i);
                 k != std::string_view::npos; k = trova_senza_maiuscole(html.substr(0, fine), "face=", k + 5)) {
                const std::size_t v = k + 5;
                const char virgolette = v < fine ? html[v] : ' ';
                if (virgolette != '"' && virgolette != '\'') {
                    nomi.insert(valore(v, fine, " "));
                    continue;
                }
                const std::size_t chiude = html.find(virgolette, v + 1);
                nomi.insert(html.substr(v, (chiude == std::string_view::npos ? fine : chiude) - v));
            }
        }
        i = fine;
        if (!chiude && testo_grezzo(nome)) {
            i = trova_senza_maiuscole(html, "</" + nome, fine);
            if (i == std::string_view::npos) break;
            continue;
        }
        i = dopo_il_testo(i);
    }
    m.nomi_font = nomi.size();
    m.livelli = static_cast<int>(aperti.livelli + aperti.oltre());
    return m;
}

std::optional<std::string> file_accanto(const std::string& cartella, std::string_view indirizzo) {
    namespace fs = std::filesystem;
    // A scheme ("http:", "file:", "data:", a drive), a query or a fragment: no file beside.
    if (cartella.empty() || indirizzo.empty() || indirizzo.find_first_of(":?#") != std::string_view::npos)
        return std::nullopt;
    const std::string percorso = senza_percentuali(indirizzo);
    if (percorso.empty() || percorso.front() == '/' || percorso.find_first_of(std::string_view(":\\\0", 3)) != std::string::npos)
        return std::nullopt;
    std::error_code ec;
    const fs::path base = fs::canonical(cartella, ec);
    if (ec) return std::nullopt;
    const fs::path file = fs::canonical(base / percorso, ec);
    if (ec || !fs::is_regular_file(file, ec)) return std::nullopt;
    const fs::path relativo = file.lexically_relative(base);
    if (relativo.empty() || *relativo.begin() == "..") return std::nullopt;
    return file.string();
}

namespace {

bool spazio_ascii(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// Base64 as browsers take it: blanks anywhere, one or two "=" only at the end of a whole number of quartets, no
// other character; the bits of an unfinished byte dropped.
std::optional<std::string> da_base64_tollerante(std::string_view t) {
    std::string s;
    s.reserve(t.size());
    for (char c : t)
        if (!spazio_ascii(c)) s.push_back(c);
    if (s.size() % 4 == 0 && !s.empty() && s.back() == '=') {
        s.pop_back();
        if (s.back() == '=') s.pop_back();
    }
    if (s.size() % 4 == 1) return std::nullopt;
    std::string r;
    r.reserve(s.size() / 4 * 3 + 2);
    std::uint32_t bit = 0;
    int quanti = 0;
    for (char c : s) {
        int v = c >= 'A' && c <= 'Z'   ? c - 'A'
                : c >= 'a' && c <= 'z' ? c - 'a' + 26
                : c >= '0' && c <= '9' ? c - '0' + 52
                : c == '+'             ? 62
                : c == '/'             ? 63
                                       : -1;
        if (v < 0) return std::nullopt;
        bit = bit << 6 | static_cast<std::uint32_t>(v);
        quanti += 6;
        if (quanti >= 8) {
            quanti -= 8;
            r.push_back(static_cast<char>(bit >> quanti & 0xFF));
        }
    }
    return r;
}

}  // namespace

std::optional<UrlDati> leggi_url_dati(std::string_view url) {
    auto ai_margini = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!url.empty() && ai_margini(url.front())) url.remove_prefix(1);
    while (!url.empty() && ai_margini(url.back())) url.remove_suffix(1);
    std::string u;
    u.reserve(url.size());
    for (char c : url)
        if (c != '\t' && c != '\n' && c != '\r') u.push_back(c);
    if (u.size() < 5 || maiuscolo(std::string_view(u).substr(0, 5)) != "DATA:") return std::nullopt;
    std::string_view resto = std::string_view(u).substr(5);
    resto = resto.substr(0, resto.find('#'));
    const std::size_t virgola = resto.find(',');
    if (virgola == std::string_view::npos) return std::nullopt;
    std::string_view tipo = resto.substr(0, virgola);
    while (!tipo.empty() && spazio_ascii(tipo.front())) tipo.remove_prefix(1);
    while (!tipo.empty() && spazio_ascii(tipo.back())) tipo.remove_suffix(1);
    UrlDati r;
    r.dati = senza_percentuali(resto.substr(virgola + 1));
    // ";base64", spaces allowed before "base64", in any case.
    if (tipo.size() >= 7 && maiuscolo(tipo.substr(tipo.size() - 6)) == "BASE64") {
        std::string_view prima = tipo.substr(0, tipo.size() - 6);
        while (!prima.empty() && prima.back() == ' ') prima.remove_suffix(1);
        if (!prima.empty() && prima.back() == ';') {
            auto dati = da_base64_tollerante(r.dati);
            if (!dati) return std::nullopt;
            r.dati = std::move(*dati);
            tipo = prima.substr(0, prima.size() - 1);
        }
    }
    static constexpr char CIFRE[] = "0123456789ABCDEF";
    for (char c : tipo) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b > 0x7E) {
            r.tipo += '%';
            r.tipo += CIFRE[b >> 4];
            r.tipo += CIFRE[b & 15];
        } else {
            r.tipo += c;
        }
    }
    return r;
}

std::string meta_caratteri(const std::vector<std::string>& nomi) {
    if (nomi.empty()) return {};
    std::string c;
    for (const std::string& n : nomi) {
        if (!c.empty()) c += ';';
        for (unsigned char ch : n) {
            if (std::isalnum(ch) || ch == '-' || ch == '_' || ch == '.') {
                c.push_back(static_cast<char>(ch));
            } else {
                static constexpr char cifre[] = "0123456789ABCDEF";
                c += '%';
                c += cifre[ch >> 4];
                c += cifre[ch & 15];
            }
        }
    }
    return "<meta name=\"brixo-caratteri\" content=\"" + c + "\">";
}

std::vector<std::string> leggi_caratteri(std::string_view html) {
    std::vector<std::string> r;
    auto contenuto = contenuto_meta(html, "brixo-caratteri");
    if (!contenuto) return r;
    std::string_view c = *contenuto;
    while (r.size() < CARATTERI_MASSIMI) {
        const std::size_t fine = std::min(c.find(';'), c.size());
        r.push_back(senza_percentuali(c.substr(0, fine)));
        if (fine == c.size()) break;
        c.remove_prefix(fine + 1);
    }
    return r;
}

}  // namespace office
