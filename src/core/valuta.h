#pragma once
// Amounts as fixed-point values with four decimals (ten-thousandths in an int64), and their Italian formats.
// Amounts are stored as doubles, but every sum, split and rounding is done on Valuta so that no cent is lost
// to binary fractions.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class Valuta {
public:
    static constexpr int64_t SCALA = 10000;  // units per euro
    // Largest magnitude accepted from text: 14 integer digits keep every sum of a few thousand rows in int64.
    static constexpr int CIFRE_INTERE_MAX = 14;

    constexpr Valuta() = default;
    static constexpr Valuta da_decimillesimi(int64_t v) { return Valuta(v); }
    static constexpr Valuta da_centesimi(int64_t c) { return Valuta(c * 100); }
    // Rounded to four decimals, half away from zero (as a stored double is brought into a sum).
    static Valuta da_double(double v);
    // Italian text: optional "-", integer digits optionally grouped by "." in threes, optional "," and up to four
    // decimals ("1.234,56", "1234,5", ",5", "-12"). Anything else, including an empty text, gives nullopt.
    static std::optional<Valuta> da_testo(std::string_view testo);

    constexpr int64_t decimillesimi() const { return v_; }
    double in_double() const { return static_cast<double>(v_) / SCALA; }
    constexpr bool zero() const { return v_ == 0; }

    // To the cent, half away from zero.
    Valuta arrotonda_centesimo() const;
    // To the cent, towards zero.
    Valuta tronca_centesimo() const;
    // To whole euros, half away from zero (1.145,50 gives 1.146, -0,50 gives -1, -0,49 gives 0).
    Valuta arrotonda_euro() const;
    // `aliquota` percent of the amount (the rate with up to four decimals: 22, 22,5, a pro-rata of 60), to the
    // cent, half away from zero, on the exact product.
    Valuta percentuale_al_centesimo(Valuta aliquota) const;
    // This amount × parte / totale, to the cent, half away from zero, on the exact product (a share of a total
    // split in proportion; a gross amount less its VAT, as × 100 / (100 + rate)). Zero when `totale` is zero.
    Valuta quota_al_centesimo(Valuta parte, Valuta totale) const;
    // The taxable part of the share `parte` / `totale` of this amount, the share including VAT at `aliquota`
    // percent: amount × parte / totale × 100 / (100 + aliquota), to four decimals, half away from zero, rounded
    // once. Zero when the divisor is zero.
    Valuta quota_scorporata(Valuta parte, Valuta totale, Valuta aliquota) const;
    constexpr Valuta assoluto() const { return Valuta(v_ < 0 ? -v_ : v_); }

    // "###,###,##0.00": thousands grouped by ".", decimal ",", rounded half away from zero ("1.234,56").
    // `decimali` (0-4) replaces the two decimals of the pattern.
    std::string formatta(int decimali = 2) const;
    // "0.00": no grouping ("1234,56").
    std::string formatta_semplice(int decimali = 2) const;

    // Splits into `rate` instalments: each one the quotient (rounded to four decimals) truncated to the cent, the
    // remainder added to the first, so that the instalments add up to the whole. Empty when rate <= 0.
    std::vector<Valuta> ripartisci(int rate) const;

    constexpr Valuta operator-() const { return Valuta(-v_); }
    constexpr Valuta operator+(Valuta o) const { return Valuta(v_ + o.v_); }
    constexpr Valuta operator-(Valuta o) const { return Valuta(v_ - o.v_); }
    constexpr Valuta operator*(int64_t n) const { return Valuta(v_ * n); }
    constexpr Valuta& operator+=(Valuta o) {
        v_ += o.v_;
        return *this;
    }
    constexpr Valuta& operator-=(Valuta o) {
        v_ -= o.v_;
        return *this;
    }
    constexpr auto operator<=>(const Valuta&) const = default;

private:
    constexpr explicit Valuta(int64_t v) : v_(v) {}
    int64_t v_ = 0;
};

}  // namespace core
