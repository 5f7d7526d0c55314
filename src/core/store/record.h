#pragma once
// How a record type is declared. A record is a plain struct whose fields, in template order, are written once
// in `BRIXO_CAMPI`, which declares the members and the member template `campi` that visits them:
//
//     struct RecContatore {
//         BRIXO_CAMPI((int32_t, valore),
//                     (std::string, valore_testo))
//     };
//
// Member types map to template symbols: std::string "$", double "#", int16_t "%", int32_t "&",
// std::array<T, N> "AN" followed by T's symbol. Indexes ("x30") come from the file's template, not from here;
// a record whose files have secondary indexes names them in a nested `enum class Indice` (the primary key
// `Primaria` = 0, a secondary index by the 1-based position of its field).
#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

// A field is (type, name); a type with a comma in it (std::array<T, N>) needs no brackets of its own.
#define BRIXO_CAMPI(...)                                          \
    BRIXO_PER_OGNI_(BRIXO_MEMBRO_, __VA_ARGS__)                   \
    template <class V>                                            \
    void campi(V&& v) {                                           \
        BRIXO_PER_OGNI_(BRIXO_VISITA_, __VA_ARGS__)               \
    }

#define BRIXO_MEMBRO_(campo) BRIXO_SCEGLI_ campo
#define BRIXO_VISITA_(campo) BRIXO_SCEGLI_VISITA_ campo
#define BRIXO_SCEGLI_(...) BRIXO_TERZO_(__VA_ARGS__, BRIXO_MEMBRO3_, BRIXO_MEMBRO2_)(__VA_ARGS__)
#define BRIXO_SCEGLI_VISITA_(...) BRIXO_TERZO_(__VA_ARGS__, BRIXO_VISITA3_, BRIXO_VISITA2_)(__VA_ARGS__)
#define BRIXO_TERZO_(a, b, c, scelto, ...) scelto
#define BRIXO_MEMBRO2_(tipo, nome) tipo nome{};
#define BRIXO_MEMBRO3_(tipo1, tipo2, nome) tipo1, tipo2 nome{};
#define BRIXO_VISITA2_(tipo, nome) v(#nome, nome);
#define BRIXO_VISITA3_(tipo1, tipo2, nome) v(#nome, nome);

// Applies a macro to every argument (up to 256).
#define BRIXO_PER_OGNI_(m, ...) __VA_OPT__(BRIXO_ESPANDI_(BRIXO_PER_OGNI_PASSO_(m, __VA_ARGS__)))
#define BRIXO_PER_OGNI_PASSO_(m, a, ...) m(a) __VA_OPT__(BRIXO_PER_OGNI_ANCORA_ BRIXO_PARENTESI_ (m, __VA_ARGS__))
#define BRIXO_PER_OGNI_ANCORA_() BRIXO_PER_OGNI_PASSO_
#define BRIXO_PARENTESI_ ()
#define BRIXO_ESPANDI_(...) BRIXO_ESPANDI4_(BRIXO_ESPANDI4_(BRIXO_ESPANDI4_(BRIXO_ESPANDI4_(__VA_ARGS__))))
#define BRIXO_ESPANDI4_(...) BRIXO_ESPANDI3_(BRIXO_ESPANDI3_(BRIXO_ESPANDI3_(BRIXO_ESPANDI3_(__VA_ARGS__))))
#define BRIXO_ESPANDI3_(...) BRIXO_ESPANDI2_(BRIXO_ESPANDI2_(BRIXO_ESPANDI2_(BRIXO_ESPANDI2_(__VA_ARGS__))))
#define BRIXO_ESPANDI2_(...) BRIXO_ESPANDI1_(BRIXO_ESPANDI1_(BRIXO_ESPANDI1_(BRIXO_ESPANDI1_(__VA_ARGS__))))
#define BRIXO_ESPANDI1_(...) __VA_ARGS__

namespace core {

// The only index of a record whose files have no secondary index.
enum class IndicePrimario : int { Primaria = 0 };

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
