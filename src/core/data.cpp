/*
 * Reads dates from screen and key text, writes them back and moves them by months. Both readers
 * let a bad digit become -1 and leave the refusal to valida(), so a date they return is a real
 * calendar day.
 */
#include "core/data.h"

#include <cstdio>

namespace core {

namespace {

// Value of the digits of t[pos, pos + n), or -1 when any of them is not a digit.
int cifre(std::string_view t, size_t pos, size_t n) {
    // No bounds test here: the callers check the length of the text first.
    int v = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        if (t[i] < '0' || t[i] > '9') return -1;
        v = v * 10 + (t[i] - '0');
    }
    return v;
}

}  // namespace

bool Data::bisestile(int anno) { return (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0; }

int Data::giorni_del_mese(int anno, int mese) {
    switch (mese) {
        case 4: case 6: case 9: case 11: return 30;
        case 2: return bisestile(anno) ? 29 : 28;
        default: return mese >= 1 && mese <= 12 ? 31 : 0;
    }
}

void Data::avanza_mesi(int& anno, int& mese, int mesi) {
    int totale = anno * 12 + (mese - 1) + mesi;
    // Rounds down for negative totals too, which keeps the month in 1 to 12: a total of -1 gives
    // year -1, month 12.
    anno = totale >= 0 ? totale / 12 : (totale - 11) / 12;
    mese = totale - anno * 12 + 1;
}

std::optional<Data> Data::da_schermo(std::string_view t) {
    if (t.size() != 10 || t[2] != '/' || t[5] != '/') return std::nullopt;
    Data d{cifre(t, 6, 4), cifre(t, 3, 2), cifre(t, 0, 2)};
    if (!d.valida()) return std::nullopt;
    return d;
}

std::optional<Data> Data::da_chiave(std::string_view t) {
    if (t.size() != 8) return std::nullopt;
    Data d{cifre(t, 0, 4), cifre(t, 4, 2), cifre(t, 6, 2)};
    if (!d.valida()) return std::nullopt;
    return d;
}

bool Data::valida() const {
    return anno >= 1 && anno <= 9999 && mese >= 1 && mese <= 12 && giorno >= 1 &&
           giorno <= giorni_del_mese(anno, mese);
}

namespace {
// `n` (0 <= n < 10^cifre) as `cifre` digits with leading zeros at `p`.
void cifre_in(char* p, int n, int cifre) {
    for (int i = cifre - 1; i >= 0; --i) {
        p[i] = static_cast<char>('0' + n % 10);
        n /= 10;
    }
}
// Keeps cifre_in within its range: a negative part prints as zeros.
int modulo(int n, int m) { return n < 0 ? 0 : n % m; }
}  // namespace

// Built digit by digit: a year's print shows two dates on every journal line.
std::string Data::schermo() const {
    // Filled with slashes, so those at positions 2 and 5 are already in place.
    std::string s(10, '/');
    cifre_in(&s[0], modulo(giorno, 100), 2);
    cifre_in(&s[3], modulo(mese, 100), 2);
    cifre_in(&s[6], modulo(anno, 10000), 4);
    return s;
}

std::string Data::chiave() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", anno % 10000, mese % 100, giorno % 100);
    return buf;
}

Data Data::aggiungi_mesi(int mesi) const {
    Data d = *this;
    avanza_mesi(d.anno, d.mese, mesi);
    int ultimo = giorni_del_mese(d.anno, d.mese);
    // 31/01/2026 plus one month is 28/02/2026. The lost days do not come back: one more month
    // gives 28/03/2026.
    if (d.giorno > ultimo) d.giorno = ultimo;
    return d;
}

Data Data::fine_mese() const { return Data{anno, mese, giorni_del_mese(anno, mese)}; }

}  // namespace core
