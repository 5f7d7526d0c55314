/*
 * Turns a print document into text that can be stored, and back. Going out, serializza writes the
 * operations as bytes, zlib deflates them and in_base64 makes them text; coming back, the three
 * steps are undone in reverse order and each checks its input. Writer and reader share ranges and
 * limits, so a document the reader would refuse is left out at writing, with the reason. The font
 * is a state both carry from one operation to the next, so operations can only be read in order
 * from the first. A change of layout must be made in serializza and leggi together, with a new
 * VERSIONE.
 */
#include "core/print/conservato.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace core {

namespace {

constexpr char MAGIA[] = "BXDS";
constexpr uint8_t VERSIONE = 1;
// These values are the indexes of Operazione's alternatives: serializza writes op.index() and
// leggi switches on these names. Reordering either list would make stored documents read as other
// operations.
enum Tipo : uint8_t { RIGA, BLOCCO, NUOVA_PAGINA, TABELLA, IMMAGINE };
constexpr uint8_t CON_STILE = 0x80;  // the operation's font follows: it differs from the previous one's

// Points: far beyond any sheet, but a bound.
constexpr double MISURA_MASSIMA = 100000;

// The range a number is read back within; the writer keeps to it too.
struct Intervallo {
    double minimo, massimo;
    bool contiene(double v) const { return std::isfinite(v) && v >= minimo && v <= massimo; }
};
constexpr Intervallo MISURA{0, MISURA_MASSIMA};
// Unlike a measure, a position may be negative: an image can start left of or above the origin.
constexpr Intervallo POSIZIONE{-MISURA_MASSIMA, MISURA_MASSIMA};
constexpr Intervallo CORPO_CARATTERE{0.1, 1000};
constexpr int32_t ALLINEAMENTO_MASSIMO = 8;

// Writes only what its reader reads back: `ok` turns false at the first value it would refuse.
class Scrittore {
public:
    std::string byte;
    // Once false it stays so, while bytes go on being added; serializza looks at it at the end,
    // before handing them out.
    bool ok = true;
    void u8(uint8_t v) { byte.push_back(static_cast<char>(v)); }
    // Least significant byte first on every machine: 258 is written as 02 01 00 00.
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void f64(double v, Intervallo intervallo) {
        if (!intervallo.contiene(v)) ok = false;
        uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        for (int i = 0; i < 8; ++i) u8(static_cast<uint8_t>(b >> (8 * i)));
    }
    // The length in bytes goes first, so a text may hold any byte, zero included, and needs no
    // terminator.
    void testo(const std::string& t) {
        if (t.size() > UINT32_MAX) ok = false;
        u32(static_cast<uint32_t>(t.size()));
        byte += t;
    }
};

// Reads over bytes it does not own, which must outlive it. After the first failure ok stays false
// and u8 returns 0 without advancing, so a caller may read several fields and check ok once, but
// must do so before trusting a count.
class Lettore {
public:
    explicit Lettore(std::string_view b) : b_(b) {}
    bool ok = true;
    std::size_t resto() const { return b_.size() - i_; }
    uint8_t u8() {
        if (!ok || resto() < 1) return ok = false, 0;
        return static_cast<uint8_t>(b_[i_++]);
    }
    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(u8()) << (8 * i);
        return v;
    }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    // A length, size or position: finite, within its range.
    double f64(Intervallo intervallo) {
        uint64_t b = 0;
        for (int i = 0; i < 8; ++i) b |= static_cast<uint64_t>(u8()) << (8 * i);
        double v;
        std::memcpy(&v, &b, sizeof v);
        if (!intervallo.contiene(v)) ok = false;
        return ok ? v : 0;
    }
    bool flag() {
        const uint8_t v = u8();
        if (v > 1) ok = false;
        return v == 1;
    }
    // A text of at most `massimo` bytes.
    std::string testo(std::size_t massimo = UINT32_MAX) {
        const uint32_t n = u32();
        // The length is compared with the bytes left before anything is copied, so a false length
        // cannot ask for more memory than the input itself takes.
        if (!ok || n > resto() || n > massimo) return ok = false, std::string{};
        std::string t(b_.substr(i_, n));
        i_ += n;
        return t;
    }

private:
    std::string_view b_;
    std::size_t i_ = 0;
};

void scrivi_stile(Scrittore& w, const StileCarattere& s) {
    if (s.nome.size() > NOME_CARATTERE_MASSIMO) w.ok = false;
    w.testo(s.nome);
    w.f64(s.dimensione, CORPO_CARATTERE);
    // One bit per attribute: bold and underlined give 1 + 4 = 5. With four bits in use,
    // leggi_stile refuses anything above 15.
    w.u8(static_cast<uint8_t>(s.grassetto | s.corsivo << 1 | s.sottolineato << 2 | s.barrato << 3));
}

StileCarattere leggi_stile(Lettore& r) {
    StileCarattere s;
    s.nome = r.testo(NOME_CARATTERE_MASSIMO);
    s.dimensione = r.f64(CORPO_CARATTERE);
    const uint8_t f = r.u8();
    if (f > 15) r.ok = false;
    s.grassetto = f & 1;
    s.corsivo = f & 2;
    s.sottolineato = f & 4;
    s.barrato = f & 8;
    return s;
}

// Null for a new page and an image, which have no font: they leave the current one as it is for
// the operations after them.
const StileCarattere* stile_di(const Operazione& op) {
    if (auto* o = std::get_if<OpRiga>(&op)) return &o->stile;
    if (auto* o = std::get_if<OpBloccoTesto>(&op)) return &o->stile;
    if (auto* o = std::get_if<OpTabella>(&op)) return &o->stile;
    return nullptr;
}

std::string in_migliaia(std::size_t n) {
    // Dots go in from the right, so the positions still to come do not shift: 1234567 becomes
    // 1234.567, then 1.234.567.
    std::string t = std::to_string(n);
    for (std::size_t i = t.size(); i > 3; i -= 3) t.insert(i - 3, ".");
    return t;
}

// The bytes of `d`, or empty with why in `escluso`: a value its reader would refuse, or beyond the bounds (found
// as soon as they are passed, so that a year's book too large to keep is not written whole to be thrown away).
std::string serializza(const DocumentoStampa& d, std::string& escluso) {
    auto oltre = [&](std::size_t n, std::size_t massimo, const char* cosa) {
        if (n <= massimo) return false;
        escluso = "ha " + in_migliaia(n) + " " + cosa + ", oltre le " + in_migliaia(massimo) + " che si conservano";
        return true;
    };
    // Cells are summed over the whole document, not per table, as leggi does with its own count.
    std::size_t celle = 0;
    for (const Operazione& op : d.operazioni)
        if (auto* o = std::get_if<OpTabella>(&op)) celle += o->celle.size();
    if (oltre(d.operazioni.size(), MASSIMO_DOCUMENTO_OPERAZIONI, "operazioni di stampa") ||
        oltre(celle, MASSIMO_DOCUMENTO_CELLE, "celle di tabella"))
        return {};
    Scrittore w;
    // Set aside once, near enough: a year's book is grown to a hundred megabytes without copying it at every
    // doubling.
    std::size_t stima = 64;
    for (const Operazione& op : d.operazioni) {
        // A rough allowance per operation; table cells are not counted. An estimate too low only
        // costs a regrowth, and the reserve below is capped whatever the estimate.
        stima += 16;
        if (auto* o = std::get_if<OpRiga>(&op)) stima += o->testo.size();
        else if (auto* o = std::get_if<OpBloccoTesto>(&op)) stima += o->testo.size();
    }
    w.byte.reserve(std::min(stima, MASSIMO_DOCUMENTO_BYTE + 1));
    w.byte.append(MAGIA, 4);
    w.u8(VERSIONE);
    const ImpostazionePagina& p = d.pagina;
    for (double v : {p.larghezza, p.altezza, p.margine_sinistro, p.margine_superiore, p.margine_destro,
                     p.margine_inferiore})
        w.f64(v, MISURA);
    w.u8(p.orizzontale);
    w.u8(d.righe_adattate);
    w.u32(static_cast<uint32_t>(d.operazioni.size()));
    // leggi starts from the same default, so an operation in that font writes none. Changing
    // StileCarattere's defaults would change how stored documents look.
    StileCarattere stile;  // the font every document starts with
    for (const Operazione& op : d.operazioni) {
        const StileCarattere* s = stile_di(op);
        const bool nuovo = s && !(*s == stile);
        // The low bits hold the kind, the top bit the font change: a table (3) in a new font is
        // 0x83, in the same font 0x03.
        w.u8(static_cast<uint8_t>(op.index() | (nuovo ? CON_STILE : 0)));
        if (nuovo) {
            scrivi_stile(w, *s);
            stile = *s;
        }
        if (auto* o = std::get_if<OpRiga>(&op)) {
            w.testo(o->testo);
        } else if (auto* o = std::get_if<OpBloccoTesto>(&op)) {
            w.u8(o->ricco);
            w.testo(o->testo);
        } else if (auto* o = std::get_if<OpTabella>(&op)) {
            // The number of cells is not written: leggi gets it from rows times columns, so the
            // two must agree here. The sign tests come first, so the casts never see a negative.
            if (o->righe < 0 || o->colonne < 0 || o->allineamento < 0 || o->allineamento > ALLINEAMENTO_MASSIMO ||
                o->celle.size() != static_cast<std::size_t>(o->righe) * static_cast<std::size_t>(o->colonne))
                w.ok = false;
            w.i32(o->righe);
            w.i32(o->colonne);
            w.f64(o->larghezza_colonna, MISURA);
            w.f64(o->altezza_riga, MISURA);
            w.i32(o->allineamento);
            w.u8(o->su_un_foglio);
            for (const std::string& c : o->celle) w.testo(c);
        } else if (auto* o = std::get_if<OpImmagine>(&op)) {
            w.testo(o->file);
            w.f64(o->x, POSIZIONE);
            w.f64(o->y, POSIZIONE);
        }
        // Checked after each operation, so the bytes can pass the bound by one operation at most
        // before the work stops.
        if (w.byte.size() > MASSIMO_DOCUMENTO_BYTE) {
            escluso = "occupa più dei " + in_migliaia(MASSIMO_DOCUMENTO_BYTE >> 20) + " MB che si conservano";
            return {};
        }
    }
    if (!w.ok) {
        escluso = "contiene un valore che non si può rileggere";
        return {};
    }
    // The move is needed: a member of a local object would otherwise be copied on return.
    return std::move(w.byte);
}

std::optional<DocumentoStampa> leggi(std::string_view byte, LetturaDocumento& esito) {
    // Set to the failure first, so that each early return needs to change it only when a limit is
    // the cause.
    esito = LetturaDocumento::NonValido;
    // substr shortens itself on an input under four bytes, which then fails the comparison, so the
    // later substr(4) is in range.
    if (byte.substr(0, 4) != std::string_view(MAGIA, 4)) return std::nullopt;
    if (byte.size() > MASSIMO_DOCUMENTO_BYTE) {
        esito = LetturaDocumento::OltreLimiti;
        return std::nullopt;
    }
    Lettore r(byte.substr(4));
    if (r.u8() != VERSIONE) return std::nullopt;
    DocumentoStampa d;
    ImpostazionePagina& p = d.pagina;
    for (double* v : {&p.larghezza, &p.altezza, &p.margine_sinistro, &p.margine_superiore, &p.margine_destro,
                      &p.margine_inferiore})
        *v = r.f64(MISURA);
    p.orizzontale = r.flag();
    d.righe_adattate = r.flag();
    const uint32_t n = r.u32();
    if (r.ok && n > MASSIMO_DOCUMENTO_OPERAZIONI) {
        esito = LetturaDocumento::OltreLimiti;
        return std::nullopt;
    }
    // Every operation takes a byte at least.
    if (!r.ok || n > r.resto()) return std::nullopt;
    StileCarattere stile;
    std::size_t celle = 0;
    for (uint32_t i = 0; i < n && r.ok; ++i) {
        const uint8_t tipo = r.u8();
        const bool nuovo = tipo & CON_STILE;
        // The new font comes before the operation's own fields and stays in force for the
        // following ones until another replaces it.
        if (nuovo) stile = leggi_stile(r);
        switch (tipo & ~CON_STILE) {
            case RIGA: d.operazioni.push_back(OpRiga{r.testo(), stile}); break;
            case BLOCCO: {
                // Read into a variable first because the bytes hold the flag before the text,
                // while the struct takes the text first.
                const bool ricco = r.flag();
                d.operazioni.push_back(OpBloccoTesto{r.testo(), ricco, stile});
                break;
            }
            case NUOVA_PAGINA: d.operazioni.push_back(OpNuovaPagina{}); break;
            case TABELLA: {
                OpTabella t;
                t.righe = r.i32();
                t.colonne = r.i32();
                t.larghezza_colonna = r.f64(MISURA);
                t.altezza_riga = r.f64(MISURA);
                t.allineamento = r.i32();
                t.su_un_foglio = r.flag();
                t.stile = stile;
                // Signs are checked before the casts below, where a negative count would become a
                // huge one.
                if (!r.ok || t.righe < 0 || t.colonne < 0 || t.allineamento < 0 ||
                    t.allineamento > ALLINEAMENTO_MASSIMO)
                    return std::nullopt;
                // In 64 bits the product of two non-negative 32-bit counts cannot overflow.
                const uint64_t n_celle = static_cast<uint64_t>(t.righe) * static_cast<uint64_t>(t.colonne);
                // celle never passes the maximum, so this subtraction cannot wrap; adding n_celle
                // to celle first is not needed to compare.
                if (n_celle > MASSIMO_DOCUMENTO_CELLE - celle) {
                    esito = LetturaDocumento::OltreLimiti;
                    return std::nullopt;
                }
                // Every cell takes four bytes at least.
                if (n_celle > r.resto() / 4) return std::nullopt;
                celle += n_celle;
                t.celle.resize(n_celle);
                for (std::string& c : t.celle) c = r.testo();
                d.operazioni.push_back(std::move(t));
                break;
            }
            case IMMAGINE: {
                OpImmagine m;
                m.file = r.testo();
                m.x = r.f64(POSIZIONE);
                m.y = r.f64(POSIZIONE);
                d.operazioni.push_back(std::move(m));
                break;
            }
            // Refuses kinds 5 to 127. Leaving here also ensures that back() below finds the
            // operation just added.
            default: return std::nullopt;
        }
        // A font change on an operation that has none is not what the writer writes.
        if (nuovo && !stile_di(d.operazioni.back())) return std::nullopt;
    }
    // Bytes left over after the last operation make the document invalid, as a failed read does.
    if (!r.ok || r.resto() != 0) return std::nullopt;
    esito = LetturaDocumento::Letto;
    return d;
}

constexpr char ALFABETO[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes become four letters of six bits each, with = for those missing: "Ma" is 0x4D6100,
// giving 19, 22 and 4, so "TWE=".
std::string in_base64(std::string_view b) {
    std::string t;
    t.reserve((b.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < b.size(); i += 3) {
        // Through uint8_t because char may be signed: a byte above 127 would otherwise fill the
        // high bits.
        uint32_t v = static_cast<uint8_t>(b[i]) << 16;
        if (i + 1 < b.size()) v |= static_cast<uint8_t>(b[i + 1]) << 8;
        if (i + 2 < b.size()) v |= static_cast<uint8_t>(b[i + 2]);
        t += ALFABETO[v >> 18 & 63];
        t += ALFABETO[v >> 12 & 63];
        t += i + 1 < b.size() ? ALFABETO[v >> 6 & 63] : '=';
        t += i + 2 < b.size() ? ALFABETO[v & 63] : '=';
    }
    return t;
}

// The inverse of in_base64. Blanks and line breaks are refused like any letter outside the
// alphabet; an empty text gives empty bytes, which the inflating then rejects.
std::optional<std::string> da_base64(std::string_view t) {
    if (t.size() % 4 != 0) return std::nullopt;
    std::array<int8_t, 256> valore;
    valore.fill(-1);
    for (int i = 0; i < 64; ++i) valore[static_cast<uint8_t>(ALFABETO[i])] = static_cast<int8_t>(i);
    std::string b;
    b.reserve(t.size() / 4 * 3);
    for (std::size_t i = 0; i < t.size(); i += 4) {
        const bool ultimo = i + 4 == t.size();
        // Padding counts only in the last group; elsewhere = has no value and is refused below. A
        // third = followed by a letter is refused too.
        const int pad = ultimo ? (t[i + 3] == '=') + (t[i + 2] == '=') : 0;
        if (pad == 1 && t[i + 2] == '=') return std::nullopt;
        uint32_t v = 0;
        for (int j = 0; j < 4 - pad; ++j) {
            const int8_t c = valore[static_cast<uint8_t>(t[i + j])];
            if (c < 0) return std::nullopt;
            v |= static_cast<uint32_t>(c) << (18 - 6 * j);
        }
        b += static_cast<char>(v >> 16);
        if (pad < 2) b += static_cast<char>(v >> 8 & 0xff);
        if (pad < 1) b += static_cast<char>(v & 0xff);
    }
    return b;
}

}  // namespace

// Made from the constants the checks use, so the text follows a changed limit. The shift by 20
// counts units of 1048576 bytes.
std::string limiti_documento() {
    return in_migliaia(MASSIMO_DOCUMENTO_BYTE >> 20) + " MB, " + in_migliaia(MASSIMO_DOCUMENTO_OPERAZIONI) +
           " operazioni di stampa, " + in_migliaia(MASSIMO_DOCUMENTO_CELLE) + " celle di tabella";
}

std::string serializza_documento(const DocumentoStampa& d) {
    std::string escluso;
    return serializza(d, escluso);
}

std::optional<DocumentoStampa> leggi_documento(std::string_view byte, LetturaDocumento* esito) {
    LetturaDocumento tenuto;
    return leggi(byte, esito ? *esito : tenuto);
}

DocumentoInTesto documento_in_testo(const DocumentoStampa& documento) {
    DocumentoInTesto t;
    const std::string b = serializza(documento, t.escluso);
    // Empty means refused, with the reason already in escluso: a document written in full has at
    // least its header.
    if (b.empty()) return t;
    // The fastest level: a year's journal book is tens of megabytes, and its definitive print waits for them.
    // Deflated a piece at a time, so that no buffer as large as the bytes is set aside for what they shrink to.
    z_stream s{};
    if (deflateInit(&s, Z_BEST_SPEED) != Z_OK) {
        t.escluso = "non si è potuto comprimere";
        return t;
    }
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(b.data()));
    s.avail_in = static_cast<uInt>(b.size());
    std::string z;
    std::array<char, 1 << 16> pezzo;
    int esito = Z_OK;
    while (esito == Z_OK) {
        s.next_out = reinterpret_cast<Bytef*>(pezzo.data());
        s.avail_out = static_cast<uInt>(pezzo.size());
        // All the input is given at once, hence Z_FINISH from the first call; zlib answers Z_OK
        // while the piece was too small and Z_STREAM_END when done.
        esito = deflate(&s, Z_FINISH);
        z.append(pezzo.data(), pezzo.size() - s.avail_out);
    }
    deflateEnd(&s);
    if (esito != Z_STREAM_END) {
        t.escluso = "non si è potuto comprimere";
        return t;
    }
    t.testo = in_base64(z);
    return t;
}

std::optional<DocumentoStampa> documento_da_testo(std::string_view testo, std::size_t massimo,
                                                  LetturaDocumento* esito) {
    LetturaDocumento tenuto;
    LetturaDocumento& e = esito ? *esito : tenuto;
    e = LetturaDocumento::NonValido;
    const std::optional<std::string> z = da_base64(testo);
    if (!z) return std::nullopt;
    // Inflated a piece at a time, never beyond the bound, whatever the stream claims.
    z_stream s{};
    if (inflateInit(&s) != Z_OK) return std::nullopt;
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(z->data()));
    s.avail_in = static_cast<uInt>(z->size());
    std::string b;
    int esito_z = Z_OK;
    bool oltre = false;
    std::array<char, 1 << 16> pezzo;
    while (esito_z == Z_OK) {
        s.next_out = reinterpret_cast<Bytef*>(pezzo.data());
        s.avail_out = static_cast<uInt>(pezzo.size());
        esito_z = inflate(&s, Z_NO_FLUSH);
        if (esito_z != Z_OK && esito_z != Z_STREAM_END) break;
        b.append(pezzo.data(), pezzo.size() - s.avail_out);
        // Tested after each piece, so b passes massimo by at most 65536 bytes before the loop
        // stops.
        oltre = b.size() > massimo;
        // Room left in the piece with no input left means the stream was cut short. Either case is
        // marked as an error, so that intero is false even if the stream ended on this turn.
        if (oltre || (esito_z == Z_OK && s.avail_out != 0 && s.avail_in == 0)) {
            esito_z = Z_DATA_ERROR;
            break;
        }
    }
    // Input remaining after the end of the stream is refused as well.
    const bool intero = esito_z == Z_STREAM_END && s.avail_in == 0;
    inflateEnd(&s);
    if (oltre) e = LetturaDocumento::OltreLimiti;
    if (!intero) return std::nullopt;
    return leggi(b, e);
}

}  // namespace core
