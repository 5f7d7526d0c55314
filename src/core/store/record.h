#pragma once
// How a record type is declared. A record is a plain struct whose members are its fields, in template order,
// and whose member template `campi` visits them:
//
//     struct RecContatore {
//         int32_t valore = 0;
//         std::string valore_testo;
//         template <class V> void campi(V&& v) { BRIXO_CAMPO(valore); BRIXO_CAMPO(valore_testo); }
//     };
//
// Member types map to template symbols: std::string "$", double "#", int16_t "%", int32_t "&",
// std::array<T, N> "AN" followed by T's symbol. Indexes ("x30") come from the file's template, not from here.
#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#define BRIXO_CAMPO(nome) v(#nome, nome)

namespace core {

template <class T>
struct SimboloCampo;
template <>
struct SimboloCampo<std::string> {
    static constexpr char simbolo = '$';
};
template <>
struct SimboloCampo<double> {
    static constexpr char simbolo = '#';
};
template <>
struct SimboloCampo<int16_t> {
    static constexpr char simbolo = '%';
};
template <>
struct SimboloCampo<int32_t> {
    static constexpr char simbolo = '&';
};

template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {
    using Elemento = T;
    static constexpr std::size_t dimensione = N;
};

// Declared shape of one field: name, symbol, elements (0 = not a table).
struct FormaCampo {
    std::string nome;
    char simbolo = '$';
    int elementi = 0;
};

template <class R>
std::vector<FormaCampo> forma_record() {
    std::vector<FormaCampo> forma;
    R r{};
    r.campi([&](const char* nome, auto& campo) {
        using T = std::decay_t<decltype(campo)>;
        if constexpr (IsArray<T>::value) {
            forma.push_back({nome, SimboloCampo<typename IsArray<T>::Elemento>::simbolo,
                             static_cast<int>(IsArray<T>::dimensione)});
        } else {
            forma.push_back({nome, SimboloCampo<T>::simbolo, 0});
        }
    });
    return forma;
}

// Sets a field of a record by its name from text ("12,5" and "12.5" both read as numbers); false when the
// record has no plain field of that name.
template <class R>
bool imposta_campo(R& rec, const std::string& nome, const std::string& valore) {
    bool trovato = false;
    rec.campi([&](const char* n, auto& campo) {
        if (nome != n) return;
        using T = std::decay_t<decltype(campo)>;
        if constexpr (std::is_same_v<T, std::string>) {
            campo = valore;
            trovato = true;
        } else if constexpr (std::is_arithmetic_v<T>) {
            // from_chars ignores the process locale, which may want "," as its decimal point.
            std::string v = valore;
            for (auto& c : v)
                if (c == ',') c = '.';
            const char* p = v.data();
            const char* fine = p + v.size();
            while (p < fine && (*p == ' ' || *p == '\t')) ++p;
            if (p < fine && *p == '+') ++p;
            double numero = 0;
            if (std::from_chars(p, fine, numero).ec != std::errc{}) numero = 0;
            campo = static_cast<T>(numero);
            trovato = true;
        }
    });
    return trovato;
}

}  // namespace core
