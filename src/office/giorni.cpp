#include "office/giorni.h"

#include <cmath>
#include <cstdio>

namespace office {

namespace {
constexpr long GIULIANO_ZERO = 2415019;  // Julian day number of 30 December 1899
}  // namespace

long numero_giorno(int a, int m, int g) {
    // Julian day number of a Gregorian date; any year a file gives, in long.
    long y = static_cast<long>(a) + 4800 - (14 - m) / 12;
    long mm = m + 12 * ((14 - m) / 12) - 3;
    long jdn = g + (153 * mm + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
    return jdn - GIULIANO_ZERO;
}

void data_del_giorno(long numero, int& anno, int& mese, int& giorno) {
    long a = numero + GIULIANO_ZERO + 32044;
    long b = (4 * a + 3) / 146097;
    long c = a - 146097 * b / 4;
    long d = (4 * c + 3) / 1461;
    long e = c - 1461 * d / 4;
    long m = (5 * e + 2) / 153;
    giorno = static_cast<int>(e - (153 * m + 2) / 5 + 1);
    mese = static_cast<int>(m + 3 - 12 * (m / 10));
    anno = static_cast<int>(100 * b + d - 4800 + m / 10);
}

bool data_seriale(const std::string& t, double& v) {
    int a = 0, m = 0, g = 0, h = 0, mi = 0;
    double s = 0;
    if (std::sscanf(t.c_str(), "%d-%d-%d", &a, &m, &g) != 3 || m < 1 || m > 12 || g < 1 || g > 31) return false;
    const std::size_t ora = t.find('T');
    if (ora != std::string::npos && std::sscanf(t.c_str() + ora + 1, "%d:%d:%lf", &h, &mi, &s) < 2) return false;
    v = static_cast<double>(numero_giorno(a, m, g)) + (h * 3600 + mi * 60 + s) / 86400.0;
    return std::isfinite(v);
}

}  // namespace office
