#include "core/valuta.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

namespace core {

namespace {

// a / b rounded half away from zero (b > 0). Products of two amounts are divided in 128 bits.
template <class T>
T dividi_arrotondando(T a, std::type_identity_t<T> b) {
    T q = a / b;
    T r = a % b;
    if (2 * (r < 0 ? -r : r) >= b) q += a < 0 ? -1 : 1;
    return q;
}

using Prodotto = __int128;

bool cifra(char c) { return c >= '0' && c <= '9'; }

// The value rounded to `decimali` (0-4) decimals, half away from zero: "-", the integer digits (grouped by "." in
// threes with `gruppi`), "," and the decimals. Written from the end into one buffer: prints convert an amount or
// two on each of their lines.
std::string testo(int64_t v, int decimali, bool gruppi) {
    if (decimali < 0) decimali = 0;
    if (decimali > 4) decimali = 4;
    int64_t passo = 1;
    for (int i = decimali; i < 4; ++i) passo *= 10;
    const int64_t arrotondato = dividi_arrotondando(v, passo);
    const bool negativo = arrotondato < 0;
    uint64_t assoluto = negativo ? 0 - static_cast<uint64_t>(arrotondato) : static_cast<uint64_t>(arrotondato);
    char buf[48];
    char* p = buf + sizeof buf;
    for (int i = 0; i < decimali; ++i) {
        *--p = static_cast<char>('0' + assoluto % 10);
        assoluto /= 10;
    }
    if (decimali > 0) *--p = ',';
    int cifre = 0;
    do {
        if (gruppi && cifre > 0 && cifre % 3 == 0) *--p = '.';
        *--p = static_cast<char>('0' + assoluto % 10);
        assoluto /= 10;
        ++cifre;
    } while (assoluto != 0);
    if (negativo) *--p = '-';
    return std::string(p, buf + sizeof buf);
}

}  // namespace

Valuta Valuta::da_double(double v) {
    if (!std::isfinite(v)) return Valuta();
    // A stored amount is nearly always a number of four decimals exactly, as a Valuta writes it: below 1e11 no
    // two such numbers share a double, so the nearest one is the value and the text round trip can be skipped.
    if (std::fabs(v) < 1e11) {
        const Valuta r(std::llround(v * SCALA));
        if (r.in_double() == v) return r;
    }
    constexpr double limite = 9.0e14;  // stays well inside int64 at four decimals
    if (v > limite) v = limite;
    if (v < -limite) v = -limite;
    // The shortest text that reads back as v is the decimal value the double stands for ("100.005", not
    // 100.00499999...), so rounding it does not depend on binary noise.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    bool negativo = false;
    if (!s.empty() && s.front() == '-') {
        negativo = true;
        s.remove_prefix(1);
    }
    auto e = s.find('e');
    int esponente = std::atoi(std::string(s.substr(e + 1)).c_str());
    std::string cifre;
    for (char c : s.substr(0, e))
        if (cifra(c)) cifre += c;
    // value = 0.cifre * 10^(esponente + 1); units of 1e-4 = cifre shifted by (esponente + 1 + 4 - len)
    int spostamento = esponente + 1 + 4 - static_cast<int>(cifre.size());
    int64_t unita = 0;
    if (spostamento >= 0) {
        unita = std::stoll(cifre);
        for (int i = 0; i < spostamento; ++i) unita *= 10;
    } else {
        int tenute = static_cast<int>(cifre.size()) + spostamento;
        if (tenute >= 0) {
            unita = tenute > 0 ? std::stoll(cifre.substr(0, static_cast<size_t>(tenute))) : 0;
            if (cifre[static_cast<size_t>(tenute)] >= '5') ++unita;
        }
    }
    return Valuta(negativo ? -unita : unita);
}

std::optional<Valuta> Valuta::da_testo(std::string_view t) {
    bool negativo = false;
    if (!t.empty() && t.front() == '-') {
        negativo = true;
        t.remove_prefix(1);
    }
    auto virgola = t.find(',');
    std::string_view interi = t.substr(0, virgola);
    std::string_view decimali = virgola == std::string_view::npos ? std::string_view() : t.substr(virgola + 1);
    if (interi.empty() && decimali.empty()) return std::nullopt;
    if (decimali.size() > 4) return std::nullopt;
    for (char c : decimali)
        if (!cifra(c)) return std::nullopt;

    std::string cifre_intere;
    if (interi.find('.') != std::string_view::npos) {
        // Grouped: 1-3 digits, then groups of exactly three.
        size_t inizio = 0;
        bool primo = true;
        while (true) {
            auto punto = interi.find('.', inizio);
            std::string_view gruppo = interi.substr(inizio, punto == std::string_view::npos ? punto : punto - inizio);
            if (primo ? (gruppo.empty() || gruppo.size() > 3) : gruppo.size() != 3) return std::nullopt;
            for (char c : gruppo)
                if (!cifra(c)) return std::nullopt;
            cifre_intere += gruppo;
            primo = false;
            if (punto == std::string_view::npos) break;
            inizio = punto + 1;
        }
    } else {
        for (char c : interi)
            if (!cifra(c)) return std::nullopt;
        cifre_intere = interi;
    }
    auto prima = cifre_intere.find_first_not_of('0');
    if (prima != std::string::npos && cifre_intere.size() - prima > CIFRE_INTERE_MAX) return std::nullopt;

    int64_t v = 0;
    for (char c : cifre_intere) v = v * 10 + (c - '0');
    int64_t frazione = 0;
    for (size_t i = 0; i < 4; ++i) frazione = frazione * 10 + (i < decimali.size() ? decimali[i] - '0' : 0);
    v = v * SCALA + frazione;
    return Valuta(negativo ? -v : v);
}

Valuta Valuta::arrotonda_centesimo() const { return Valuta(dividi_arrotondando(v_, 100) * 100); }

Valuta Valuta::tronca_centesimo() const { return Valuta(v_ / 100 * 100); }

Valuta Valuta::arrotonda_euro() const { return Valuta(dividi_arrotondando(v_, SCALA) * SCALA); }

Valuta Valuta::percentuale_al_centesimo(Valuta aliquota) const {
    // ten-thousandths of a euro times ten-thousandths of a percent: 1e8 of them make a cent
    constexpr Prodotto per_centesimo = 100 * SCALA * 100;
    const Prodotto prodotto = static_cast<Prodotto>(v_) * aliquota.v_;
    return da_centesimi(static_cast<int64_t>(dividi_arrotondando(prodotto, per_centesimo)));
}

Valuta Valuta::quota_al_centesimo(Valuta parte, Valuta totale) const {
    // ten-thousandths × parte / totale stay ten-thousandths of a euro: 100 of them make a cent
    Prodotto numeratore = static_cast<Prodotto>(v_) * parte.v_;
    Prodotto divisore = static_cast<Prodotto>(totale.v_) * 100;
    if (divisore == 0) return Valuta();
    if (divisore < 0) {
        numeratore = -numeratore;
        divisore = -divisore;
    }
    return da_centesimi(static_cast<int64_t>(dividi_arrotondando(numeratore, divisore)));
}

Valuta Valuta::quota_scorporata(Valuta parte, Valuta totale, Valuta aliquota) const {
    Prodotto numeratore = static_cast<Prodotto>(v_) * parte.v_ * (100 * SCALA);
    Prodotto divisore = static_cast<Prodotto>(totale.v_) * (100 * SCALA + aliquota.v_);
    if (divisore == 0) return Valuta();
    if (divisore < 0) {
        numeratore = -numeratore;
        divisore = -divisore;
    }
    return Valuta(static_cast<int64_t>(dividi_arrotondando(numeratore, divisore)));
}

std::string Valuta::formatta_semplice(int decimali) const { return testo(v_, decimali, false); }

std::string Valuta::formatta(int decimali) const { return testo(v_, decimali, true); }

std::vector<Valuta> Valuta::ripartisci(int rate) const {
    if (rate <= 0) return {};
    Valuta rata = Valuta(dividi_arrotondando(v_, rate)).tronca_centesimo();
    std::vector<Valuta> rate_calcolate(static_cast<size_t>(rate), rata);
    rate_calcolate.front() += *this - rata * rate;
    return rate_calcolate;
}

}  // namespace core
