#include "office/formato.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

namespace office {

namespace {

bool generale(const std::string& f) {
    if (f.size() != 7) return false;
    for (std::size_t i = 0; i < 7; ++i)
        if (std::tolower(static_cast<unsigned char>(f[i])) != FORMATO_GENERALE[i]) return false;
    return true;
}

struct Sezione {
    std::string prima, dopo;  // literal texts before and after the digits
    int zeri_interi = 0;      // "0" placeholders before the decimal comma
    bool migliaia = false;
    std::string decimali;     // the placeholders after the comma ("00", "0#")
    bool percento = false;
    bool cifre = false;       // the section has placeholders
};

bool letterale_ammesso(unsigned char c) {
    if (c >= 0x80) return true;  // any non-ASCII sign, "€" included
    return std::string_view(" -+()$/:'!&~{}<>=^").find(static_cast<char>(c)) != std::string_view::npos;
}

bool leggi_sezione(const std::string& s, Sezione& sez) {
    bool dopo_cifre = false, in_decimali = false;
    auto letterale = [&](const std::string& t) { (sez.cifre ? sez.dopo : sez.prima) += t; };
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            std::size_t fine = s.find('"', i + 1);
            if (fine == std::string::npos) return false;
            letterale(s.substr(i + 1, fine - i - 1));
            i = fine;
        } else if (c == '\\') {
            if (i + 1 >= s.size()) return false;
            letterale(std::string(1, s[++i]));
        } else if (c == '#' || c == '0') {
            if (dopo_cifre) return false;  // digits split by a literal text
            sez.cifre = true;
            if (in_decimali) sez.decimali += c;
            else if (c == '0') ++sez.zeri_interi;
        } else if (c == '.' && sez.cifre && !in_decimali && !dopo_cifre) {
            sez.migliaia = true;
        } else if (c == ',' && !in_decimali && !dopo_cifre) {
            in_decimali = true;
            sez.cifre = true;
        } else if (c == '%') {
            sez.percento = true;
            letterale("%");
            if (sez.cifre) dopo_cifre = true;
        } else if (letterale_ammesso(static_cast<unsigned char>(c))) {
            letterale(std::string(1, c));
            if (sez.cifre) dopo_cifre = true;
        } else {
            return false;
        }
    }
    return true;
}

bool leggi_sezioni(const std::string& formato, std::vector<Sezione>& v) {
    std::string corrente;
    bool virgolette = false;
    std::vector<std::string> parti;
    for (std::size_t i = 0; i < formato.size(); ++i) {
        char c = formato[i];
        if (c == '"') virgolette = !virgolette;
        if (c == '\\' && i + 1 < formato.size() && !virgolette) {
            corrente += c;
            corrente += formato[++i];
            continue;
        }
        if (c == ';' && !virgolette) {
            parti.push_back(corrente);
            corrente.clear();
        } else {
            corrente += c;
        }
    }
    parti.push_back(corrente);
    if (parti.size() > 3) return false;
    for (const auto& p : parti) {
        Sezione s;
        if (!leggi_sezione(p, s)) return false;
        v.push_back(s);
    }
    return !(v.size() == 1 && !v[0].cifre && v[0].prima.empty());
}

std::string con_migliaia(const std::string& cifre) {
    std::string s;
    int n = static_cast<int>(cifre.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) s += '.';
        s += cifre[static_cast<std::size_t>(i)];
    }
    return s;
}

std::string generale_numero(double v) {
    if (v == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", v);  // '.' or ',' by locale: normalised below
    std::string s = buf;
    for (char& c : s)
        if (c == '.' || c == ',') c = ',';
    std::size_t e = s.find('E');
    std::string mantissa = s.substr(0, e);
    if (mantissa.find(',') != std::string::npos) {
        while (mantissa.back() == '0') mantissa.pop_back();
        if (mantissa.back() == ',') mantissa.pop_back();
    }
    return e == std::string::npos ? mantissa : mantissa + s.substr(e);
}

std::string applica(double v, const Sezione& s) {
    if (!s.cifre) return s.prima + s.dopo;
    if (s.percento) v *= 100;
    int decimali = std::min(static_cast<int>(s.decimali.size()), 30);
    // Half away from zero on the value as written (15 significant digits), not on its binary neighbour.
    double scala = std::pow(10.0, decimali);
    char buf[400];
    auto fine = std::to_chars(buf, buf + 64, std::fabs(v) * scala, std::chars_format::general, 15).ptr;
    double scalato = 0;
    std::from_chars(buf, fine, scalato);
    auto scritto = std::to_chars(buf, buf + sizeof buf, std::round(scalato) / scala, std::chars_format::fixed, decimali);
    if (scritto.ec != std::errc{}) return "#NUM!";
    std::string t(buf, scritto.ptr);
    std::size_t punto = t.find('.');
    std::string intera = t.substr(0, punto);
    std::string frazione = punto == std::string::npos ? "" : t.substr(punto + 1);
    if (intera == "0") intera.clear();
    while (static_cast<int>(intera.size()) < s.zeri_interi) intera.insert(intera.begin(), '0');
    if (s.migliaia) intera = con_migliaia(intera);
    // Optional decimals ("#") drop their trailing zeros.
    while (!frazione.empty() && frazione.back() == '0' && s.decimali[frazione.size() - 1] == '#') frazione.pop_back();
    std::string numero = intera + (frazione.empty() ? "" : "," + frazione);
    return s.prima + numero + s.dopo;
}

}  // namespace

bool formato_valido(const std::string& formato) {
    if (generale(formato)) return true;
    std::vector<Sezione> v;
    return leggi_sezioni(formato, v);
}

std::string formatta_numero(double valore, const std::string& formato) {
    if (!std::isfinite(valore)) return "#NUM!";
    // A column of numbers is shown in one format: it is read once.
    thread_local std::string letto;
    thread_local std::vector<Sezione> v;
    thread_local bool valido = false;
    if (formato != letto) {
        letto = formato;
        v.clear();
        valido = !generale(formato) && !formato.empty() && leggi_sezioni(formato, v);
    }
    if (!valido) return generale_numero(valore);
    if (valore == 0 && v.size() == 3) return applica(0, v[2]);
    if (valore < 0 && v.size() >= 2) return applica(-valore, v[1]);
    std::string s = applica(valore, v[0]);
    if (valore < 0) {
        // No minus sign on a value that shows as zero.
        bool cifre_non_zero = false;
        for (char c : s) cifre_non_zero |= c >= '1' && c <= '9';
        if (cifre_non_zero) s = "-" + s;
    }
    return s;
}

std::string testo_numero_esatto(double n) {
    if (n == 0 || !std::isfinite(n)) return generale_numero(n);
    char buf[400];  // the longest: the smallest subnormal, some 330 characters
    auto [fine, ec] = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::fixed);
    if (ec != std::errc()) return generale_numero(n);
    std::string t(buf, fine);
    std::replace(t.begin(), t.end(), '.', ',');
    return t;
}

std::optional<double> leggi_numero_file(std::string_view testo, char decimale) {
    const char migliaia = decimale == ',' ? '.' : ',';
    std::size_t i = 0;
    std::string normale;
    if (i < testo.size() && (testo[i] == '-' || testo[i] == '+')) normale += testo[i++];
    auto cifre = [&](std::size_t& k) {
        const std::size_t da = k;
        while (k < testo.size() && std::isdigit(static_cast<unsigned char>(testo[k]))) ++k;
        return k - da;
    };
    std::size_t k = i;
    const std::size_t intere = cifre(k);
    if (intere == 0) return std::nullopt;
    normale.append(testo.substr(i, intere));
    if (k < testo.size() && testo[k] == migliaia) {
        // Groups of three after one to three digits, each after its mark: "1.234.567".
        if (intere > 3 || testo[i] == '0') return std::nullopt;
        while (k < testo.size() && testo[k] == migliaia) {
            const std::size_t inizio = ++k;
            if (cifre(k) != 3) return std::nullopt;
            normale.append(testo.substr(inizio, 3));
        }
    }
    if (k < testo.size() && testo[k] == decimale) {
        const std::size_t inizio = ++k;
        if (cifre(k) == 0) return std::nullopt;
        normale.append(".").append(testo.substr(inizio, k - inizio));
    }
    if (k < testo.size() && (testo[k] == 'E' || testo[k] == 'e')) {
        normale += 'e';
        if (++k < testo.size() && (testo[k] == '-' || testo[k] == '+')) normale += testo[k++];
        const std::size_t inizio = k;
        if (cifre(k) == 0) return std::nullopt;
        normale.append(testo.substr(inizio, k - inizio));
    }
    if (k != testo.size()) return std::nullopt;
    const char* da = normale.data() + (normale[0] == '+' ? 1 : 0);
    double v = 0;
    auto [fine, ec] = std::from_chars(da, normale.data() + normale.size(), v);
    if (ec != std::errc() || fine != normale.data() + normale.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> leggi_numero_italiano(const std::string& testo) {
    std::string s;
    for (char c : testo)
        if (c != ' ') s += c;
    if (s.empty()) return std::nullopt;
    std::size_t p = 0;
    std::string normale;
    if (s[0] == '-' || s[0] == '+') {
        normale += s[0];
        p = 1;
    }
    std::string corpo = s.substr(p);
    if (corpo.empty()) return std::nullopt;
    std::size_t virgola = corpo.find(',');
    if (virgola != corpo.rfind(',')) return std::nullopt;
    std::string intera = virgola == std::string::npos ? corpo : corpo.substr(0, virgola);
    std::string frazione = virgola == std::string::npos ? "" : corpo.substr(virgola + 1);
    if (frazione.find('.') != std::string::npos) return std::nullopt;
    // Dots: thousands when every group after one has three digits (or a comma follows), else a decimal point.
    bool migliaia = true;
    std::size_t punti = 0;
    for (std::size_t i = 0, gruppo = 0; i <= intera.size(); ++i) {
        if (i == intera.size() || intera[i] == '.') {
            if (punti > 0 && gruppo != 3) migliaia = false;
            if (i < intera.size()) {
                if (i == 0) migliaia = false;
                ++punti;
            }
            gruppo = 0;
        } else {
            ++gruppo;
        }
    }
    if (punti > 0 && !migliaia) {
        if (punti > 1 || virgola != std::string::npos) return std::nullopt;
        normale += intera;  // "12.5": a decimal point
    } else {
        for (char c : intera)
            if (c != '.') normale += c;
        if (!frazione.empty() || virgola != std::string::npos) normale += "." + frazione;
    }
    for (std::size_t i = 0; i < normale.size(); ++i) {
        char c = normale[i];
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || (i == 0 && (c == '-' || c == '+'))))
            return std::nullopt;
    }
    const char* inizio = normale.data() + (normale[0] == '+' ? 1 : 0);
    double v = 0;
    auto [fine, ec] = std::from_chars(inizio, normale.data() + normale.size(), v);
    if (ec != std::errc() || fine != normale.data() + normale.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace office
