#include "office/codifiche.h"

#include <cerrno>
#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <limits>

#include "core/testo.h"

namespace office {

namespace {

constexpr std::string_view BOM = "\xEF\xBB\xBF";  // U+FEFF in UTF-8

// An iconv descriptor, closed when it goes.
class Iconv {
public:
    Iconv(const std::string& verso, const std::string& da) : d_(iconv_open(verso.c_str(), da.c_str())) {}
    ~Iconv() {
        if (aperto()) iconv_close(d_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool aperto() const { return d_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t d() const { return d_; }

private:
    iconv_t d_;
};

// The bytes of one code unit: a byte that starts no character is passed over by a whole unit, so that the
// text after it keeps its alignment.
std::size_t unita(const std::string& nome) {
    auto inizia = [&](std::string_view p) { return nome.rfind(p, 0) == 0; };
    if (inizia("UTF-16") || inizia("UTF16") || inizia("UCS-2") || inizia("UCS2")) return 2;
    if (inizia("UTF-32") || inizia("UTF32") || inizia("UCS-4") || inizia("UCS4")) return 4;
    return 1;
}

// The length of the UTF-8 character that starts at `i`, within `s`.
std::size_t lunghezza_carattere(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    return std::min(n, s.size() - i);
}

// The character of `s` at byte `i`, or at the start of the character `i` falls in.
std::string carattere_a(std::string_view s, std::size_t i) {
    if (i >= s.size()) return {};
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return std::string(s.substr(i, lunghezza_carattere(s, i)));
}

// The bytes as UTF-8 through iconv, a byte-order mark kept; nothing past `limite` bytes.
std::optional<std::string> per_iconv(std::string_view byte, const std::string& nome, std::size_t limite,
                                     std::size_t* sostituiti) {
    const Iconv c(UTF8, nome);
    if (!c.aperto()) return std::nullopt;
    std::string uscita;
    if (!converti_iconv(c.d(), byte, uscita, limite, SeNonConvertibile::sostituisci, unita(nome), sostituiti))
        return std::nullopt;
    return uscita;
}

// UTF-8 with each sequence no character has as one U+FFFD, counted in `sostituiti`.
std::string con_sostituzioni(std::string_view s, std::size_t* sostituiti) {
    if (core::utf8_valido(s)) return std::string(s);
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t inizio = i;
        const char32_t u = leggi_utf8(s, i);
        const std::string_view letto = s.substr(inizio, i - inizio);
        if (u == 0xFFFD && letto != "\xEF\xBF\xBD") {
            out += "\xEF\xBF\xBD";
            if (sostituiti) ++*sostituiti;
        } else {
            out += letto;
        }
    }
    return out;
}

// The bytes as UTF-8, a byte-order mark kept.
std::optional<std::string> in_utf8(std::string_view byte, const std::string& nome, std::size_t* sostituiti) {
    if (nome == WINDOWS1252) {
        std::size_t non_definiti = 0;
        std::string testo = core::cp1252_in_utf8(byte, &non_definiti);
        if (sostituiti) *sostituiti += non_definiti;
        return testo;
    }
    // iconv lets a sequence past U+10FFFF through from UTF-8 (and UCS-4 writes one): ours reads it as U+FFFD.
    if (nome == UTF8) return con_sostituzioni(byte, sostituiti);
    auto testo = per_iconv(byte, nome, BYTE_PER_BYTE_LETTO * byte.size(), sostituiti);
    if (testo) *testo = con_sostituzioni(*testo, sostituiti);
    return testo;
}

}  // namespace

char32_t leggi_utf8(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t seguono = c < 0xC0 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : c < 0xF8 ? 3 : c < 0xFC ? 4 : c < 0xFE ? 5 : 0;
    std::size_t n = 1;
    while (n <= seguono && i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    const std::string_view sequenza = s.substr(i, n);
    i += n;
    if (c < 0x80) return c;
    if (n != seguono + 1 || !core::utf8_valido(sequenza)) return 0xFFFD;
    char32_t u = c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) u = (u << 6) | (static_cast<unsigned char>(sequenza[k]) & 0x3F);
    return u;
}

bool converti_iconv(void* descrittore, std::string_view byte, std::string& uscita, std::size_t limite,
                    SeNonConvertibile regola, std::size_t unita, std::size_t* sostituiti, std::size_t* fermo) {
    const auto d = static_cast<iconv_t>(descrittore);
    iconv(d, nullptr, nullptr, nullptr, nullptr);
    std::size_t scritti = uscita.size();
    // Room for `n` bytes more, within the bound.
    auto spazio_per = [&](std::size_t n) {
        while (uscita.size() - scritti < n) {
            if (uscita.size() >= limite) return false;
            uscita.resize(std::min(limite, std::max<std::size_t>(uscita.size() * 2, 64)));
        }
        return true;
    };
    // Room for the whole output at once: a converter stopped for room where one byte makes several characters
    // (TSCII's syllables) does not always resume where it stopped. Within the bound, or what the widest set makes
    // of a byte of UTF-8 (UTF-32's four) when the bound is none.
    const std::size_t intero = limite == std::numeric_limits<std::size_t>::max() ? 4 * byte.size() + 64 : limite;
    spazio_per(std::min(intero, limite) - std::min(limite, scritti));
    char* in = const_cast<char*>(byte.data());
    std::size_t resto = byte.size();
    bool letto = resto == 0;  // the input gone through: the flush follows
    while (true) {
        char* o = uscita.data() + scritti;
        std::size_t libero = uscita.size() - scritti;
        const std::size_t r = letto ? iconv(d, nullptr, nullptr, &o, &libero) : iconv(d, &in, &resto, &o, &libero);
        const int errore = errno;
        scritti = static_cast<std::size_t>(o - uscita.data());
        if (r != static_cast<std::size_t>(-1)) {
            if (letto) break;
            letto = true;
            continue;
        }
        if (errore == E2BIG) {
            if (spazio_per(uscita.size() - scritti + 1)) continue;
            uscita.resize(scritti);
            return false;
        }
        if (regola == SeNonConvertibile::rifiuta) {
            if (fermo) *fermo = static_cast<std::size_t>(in - byte.data());
            uscita.resize(scritti);
            return false;
        }
        if (letto) break;
        // EILSEQ, or (EINVAL) a sequence cut at the end.
        const std::size_t salto = errore == EINVAL ? resto : std::min(unita, resto);
        in += salto;
        resto -= salto;
        letto = resto == 0;
        if (!spazio_per(3)) {
            uscita.resize(scritti);
            return false;
        }
        uscita.replace(scritti, 3, "\xEF\xBF\xBD");
        scritti += 3;
        if (sostituiti) ++*sostituiti;
    }
    uscita.resize(scritti);
    return true;
}

Codifica codifica_del_file(std::string_view dati, const std::string& nome) {
    Codifica c;
    c.nome.clear();
    for (char ch : nome)
        if (!std::isspace(static_cast<unsigned char>(ch))) c.nome += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    auto inizia = [&](std::string_view p) { return dati.substr(0, p.size()) == p; };
    using namespace std::string_view_literals;
    if (c.nome == "UTF8") c.nome = UTF8;
    else if (c.nome == "CP1252" || c.nome == "WINDOWS1252" || c.nome == "MS-ANSI") c.nome = WINDOWS1252;
    else if (c.nome == "IBM850") c.nome = CP858;  // Calc's name for the set it writes with the euro
    else if (c.nome == "UTF-16" || c.nome == "UTF16" || c.nome == "UNICODE")
        c.nome = inizia("\xFE\xFF"sv) ? UTF16BE : UTF16LE;
    else if (c.nome == "UTF-32" || c.nome == "UTF32")
        c.nome = inizia("\0\0\xFE\xFF"sv) ? "UTF-32BE" : "UTF-32LE";
    if (c.nome != WINDOWS1252) {
        // The mark as the set reads it: its first bytes, decoded.
        const auto inizio = in_utf8(dati.substr(0, 8), c.nome, nullptr);
        c.bom = inizio && inizio->substr(0, BOM.size()) == BOM;
    }
    return c;
}

bool codifica_nota(const std::string& nome) {
    if (nome == UTF8 || nome == WINDOWS1252) return true;
    // A suffix such as "//TRANSLIT" would write another character in silence.
    if (nome.empty() || nome.find('/') != std::string::npos) return false;
    return Iconv(UTF8, nome).aperto() && Iconv(nome, UTF8).aperto();
}

std::optional<std::string> decodifica(std::string_view byte, const std::string& nome, std::size_t* sostituiti) {
    if (!codifica_nota(nome)) return std::nullopt;
    auto testo = in_utf8(byte, nome, sostituiti);
    if (testo && testo->substr(0, BOM.size()) == BOM) testo->erase(0, BOM.size());
    return testo;
}

std::optional<std::string> codifica(std::string_view testo, const Codifica& c, std::string* mancante) {
    if (mancante) mancante->clear();
    if (!codifica_nota(c.nome)) return std::nullopt;
    const std::string t = (c.bom ? std::string(BOM) : std::string()) + std::string(testo);
    std::string uscita;
    if (c.nome == UTF8) {
        uscita = t;
    } else if (c.nome == WINDOWS1252) {
        uscita = core::utf8_in_cp1252(t);
    } else {
        const Iconv d(c.nome, UTF8);
        std::size_t fermo = 0;
        if (!converti_iconv(d.d(), t, uscita, std::numeric_limits<std::size_t>::max(), SeNonConvertibile::rifiuta, 1,
                            nullptr, &fermo)) {
            // A character the set lacks (or bytes that are no UTF-8).
            if (mancante) *mancante = carattere_a(t, fermo);
            return std::nullopt;
        }
    }
    // What does not read back the same is a character the set lacks, whatever the converter wrote for it.
    const auto riletto = decodifica(uscita, c.nome);
    if (!riletto || *riletto != testo) {
        std::size_t i = 0;
        if (riletto)
            while (i < riletto->size() && i < testo.size() && (*riletto)[i] == testo[i]) ++i;
        if (mancante) *mancante = carattere_a(testo, std::min(i, testo.empty() ? 0 : testo.size() - 1));
        return std::nullopt;
    }
    return uscita;
}

}  // namespace office
