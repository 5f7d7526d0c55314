/*
 * Prepares address labels, lays them out on sheets through a ControlloStampa, and saves or loads
 * their layout as a text file. elenca_nominativi makes list rows that end with the account code;
 * prepara_etichette takes the codes back from the chosen rows and returns one text per label.
 * stampa_etichette and mostra_anteprima share the page and table setup and differ in what fills
 * the cells. testo_eti and applica_eti are the two sides of the layout file and must keep the same
 * line order.
 */
#include "contacts/etichette.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unordered_map>

#include "accounts/ricerca.h"
#include "core/errori.h"
#include "core/store/archivi.h"
#include "core/store/store.h"
#include "core/testo.h"

namespace contacts {

using namespace core;

namespace {

constexpr int POS_LETTURA_NOMINATIVI = 2203;
constexpr int POS_LETTURA_ETICHETTE = 2204;

double punti(double twips) { return twips / TWIP_PER_PUNTO; }

// to_chars ignores the locale, so the decimal sign is a point on every PC: 1.5 gives "1.5000".
std::string twips_testo(double twips) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, twips, std::chars_format::fixed, 4);
    return std::string(buf, r.ptr);
}

// A number of a layout file: blanks around it, an optional "-", at most 9 integer digits and 4 decimals
// after "," or ".". Anything else does not read.
std::optional<double> numero_eti(std::string_view t) {
    std::string s = senza_spazi(t, " \t");
    std::size_t i = 0;
    bool negativo = false;
    if (i < s.size() && s[i] == '-') negativo = true, ++i;
    // The number is rebuilt with "." as separator, the one from_chars understands, whichever of
    // the two signs was typed.
    std::string cifre;
    int intere = 0, decimali = 0;
    bool separatore = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            cifre += c;
            (separatore ? decimali : intere)++;
        } else if ((c == ',' || c == '.') && !separatore) {
            cifre += '.';
            separatore = true;
        } else {
            return std::nullopt;
        }
    }
    // Counting digits rather than characters refuses "-" and "," alone. A second separator was
    // already refused in the loop.
    if (intere + decimali == 0 || intere > 9 || decimali > 4) return std::nullopt;
    // Incomplete forms are made regular before the conversion: ",5" becomes "0.5" and "5," becomes
    // "5".
    if (cifre.front() == '.') cifre.insert(cifre.begin(), '0');
    if (cifre.back() == '.') cifre.pop_back();
    double v = 0;
    auto r = std::from_chars(cifre.data(), cifre.data() + cifre.size(), v);
    if (r.ec != std::errc()) return std::nullopt;
    return negativo ? -v : v;
}

// A whole number of the layout file within [0, massimo].
std::optional<int> intero_eti(std::string_view t, int massimo) {
    auto v = numero_eti(t);
    if (!v || *v < 0 || *v > massimo || *v != std::floor(*v)) return std::nullopt;
    return static_cast<int>(*v);
}

// Letter case is ignored, so the "True" and "False" written by testo_eti read back. Any other word
// gives no value, and the caller keeps its setting.
std::optional<bool> booleano_eti(std::string_view t) {
    std::string s = senza_spazi(t, " \t");
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (s == "true") return true;
    if (s == "false") return false;
    return std::nullopt;
}

// Used to tell UTF-8 from the single-byte code page. An "è" stored as C3 A8 passes as a two-byte
// sequence; stored as a lone E8 it announces three bytes, and the letter that follows is not a
// continuation byte, so the text is refused.
bool utf8_valido(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >> 4) == 0xE ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
        // Also catches a sequence cut off by the end of the text, before the loop below would read
        // past it.
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// Files of the other platform are in its Western code page: the few characters it places in 0x80-0x9F are
// those of Latin-1 for everything a label holds, so Latin-1 is taken.
std::string da_latin1(std::string_view s) {
    std::string out;
    // A Latin-1 byte has the same number as its Unicode character. The cast keeps bytes from 0x80
    // up from turning negative where char is signed.
    for (char c : s) aggiungi_utf8(out, static_cast<unsigned char>(c));
    return out;
}

// Text a label field can hold: no control characters (a tab becomes a blank), at most `n` characters.
std::string testo_campo(std::string_view s, std::size_t n) {
    std::string out;
    for (char c : s) {
        if (c == '\t') c = ' ';
        // The unsigned comparison lets the bytes of multi-byte characters through; as signed
        // values they would be below 0x20 and accented letters would be lost.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
        out += c;
    }
    // Cut after the cleaning, so that removed characters do not count towards the limit.
    return primi_caratteri(out, n);
}

}  // namespace

// Twips are 1440 to the inch, hence 15840 for 11 inches and 17280 for 12. The height typed by the
// user is in millimetres and counts for the custom format alone.
double altezza_foglio_twips(const ImpostazioniEtichette& e) {
    switch (e.foglio) {
        case FormatoFoglio::A4: return 297 * TWIP_PER_MILLIMETRO;
        case FormatoFoglio::Pollici11: return 15840;
        case FormatoFoglio::Pollici12: return 17280;
        case FormatoFoglio::Personalizzato: break;
    }
    return e.altezza_foglio * TWIP_PER_MILLIMETRO;
}

// Returns the message of the first setting that prevents printing, or null when there is none. A
// zero sheet height matters just for the custom format.
const char* controlla_impostazioni(const ImpostazioniEtichette& e) {
    if (e.foglio == FormatoFoglio::Personalizzato && e.altezza_foglio == 0) return MSG_ALTEZZA_FOGLIO;
    if (e.colonne == 0) return MSG_COLONNE;
    if (e.righe == 0) return MSG_RIGHE;
    return nullptr;
}

// The code must stay at the very end of the row, because codice_di_riga finds it by counting back
// from there.
std::string riga_nominativo(const RecPianoConti& v, const std::string& codice) {
    return accounts::riempi(v.descrizione, 31) + accounts::riempi(v.indirizzo, 31) + v.citta + std::string(50, ' ') +
           codice;
}

// Relies on codes of five characters; a shorter one would come back with some of the blanks before
// it. Counting from the end makes the length of the city irrelevant.
std::string codice_di_riga(const std::string& riga) { return riga.size() < 5 ? riga : riga.substr(riga.size() - 5); }

std::vector<std::string> elenca_nominativi(Contesto& ctx, accounts::TipoParte tipo) {
    std::vector<std::string> righe;
    const std::string t = accounts::tipo_conto_di(tipo);
    core::Selezione<RecPianoConti> sel;
    // The selection names the fields riga_nominativo uses; a field added to the row must be added
    // here too.
    sel.campi(&RecPianoConti::descrizione, &RecPianoConti::indirizzo, &RecPianoConti::citta)
        .dove(&RecPianoConti::tipo_conto, Confronto::Uguale, t);
    auto voci = ctx.hnd_pc.scorri(IndicePianoConti::Descrizione, sel);
    for (const RecPianoConti& r : voci) righe.push_back(riga_nominativo(r, ctx.hnd_pc.chiave_record()));
    // A read that fails midway gives an empty list rather than a partial one that looks complete.
    if (errore_archivio(ctx, voci.stato(), OP_LETTURA_DATI, ARCHIVIO_PIANO_CONTI, POS_LETTURA_NOMINATIVI) != STATO_OK)
        return {};
    return righe;
}

// Lines are separated by "\r". The second name takes a line when it is filled, so an empty one
// leaves no gap between name and address.
std::string testo_etichetta(const RecPianoConti& v) {
    std::string t = v.descrizione + "\r";
    if (!v.ragione_sociale_2.empty()) t += v.ragione_sociale_2 + "\r";
    return t + v.indirizzo + "\r" + v.cap + " " + v.citta + " " + v.provincia;
}

// Empty lines are kept here, so each text stays at the height where the user put it.
std::string testo_manuale(const ImpostazioniEtichette& e) {
    return e.testo[0] + "\r" + e.testo[1] + "\r" + e.testo[2] + "\r" + e.testo[3] + "\r" + e.testo[4];
}

std::vector<std::string> prepara_etichette(Contesto& ctx, const std::vector<std::string>& righe, int copie) {
    // The chosen entries are read in one pass in code order, not with a look-up each: thousands of labels
    // are the usual case.
    std::vector<std::string> codici;
    for (const std::string& riga : righe) codici.push_back(codice_di_riga(riga));
    // Two lists are needed: `codici` keeps the chosen order and its repetitions for the output,
    // `ordinati` is sorted without duplicates for the search. Choosing 00007, 00003, 00007 reads
    // from 00003 to 00007 and returns the labels in the order 7, 3, 7.
    std::vector<std::string> ordinati = codici;
    std::sort(ordinati.begin(), ordinati.end());
    ordinati.erase(std::unique(ordinati.begin(), ordinati.end()), ordinati.end());
    std::unordered_map<std::string, std::string> per_codice;
    if (!ordinati.empty()) {
        core::Selezione<RecPianoConti> sel;
        sel.campi(&RecPianoConti::descrizione, &RecPianoConti::ragione_sociale_2, &RecPianoConti::indirizzo,
                  &RecPianoConti::cap, &RecPianoConti::citta, &RecPianoConti::provincia);
        auto voci = ctx.hnd_pc.scorri_da(ordinati.front(), IndicePianoConti::Primaria, sel);
        for (const RecPianoConti& r : voci) {
            const std::string& codice = ctx.hnd_pc.chiave_record();
            // Stopping after the highest chosen code depends on the index and the string
            // comparison having the same order.
            if (codice > ordinati.back()) break;
            if (std::binary_search(ordinati.begin(), ordinati.end(), codice)) per_codice.emplace(codice, testo_etichetta(r));
        }
        if (errore_archivio(ctx, voci.stato(), OP_LETTURA_DATI, ARCHIVIO_PIANO_CONTI, POS_LETTURA_ETICHETTE) != STATO_OK)
            return {};
    }
    std::vector<std::string> testi;
    for (const std::string& codice : codici) {
        auto it = per_codice.find(codice);
        // A code with no entry in the chart gives no label, so the result can be shorter than rows
        // times copies.
        if (it == per_codice.end()) continue;
        // Copies of a label are placed one after the other; with zero copies nothing is added.
        for (int i = 0; i < copie; ++i) testi.push_back(it->second);
    }
    return testi;
}

// Font, height and margins are set before the document starts. Each caller must close it with
// fine_documento.
void imposta_superficie(ControlloStampa& vsp, const ImpostazioniEtichette& e) {
    vsp.carattere(e.carattere.nome);
    vsp.dimensione_carattere(e.carattere.dimensione);
    vsp.grassetto(e.carattere.grassetto);
    vsp.corsivo(e.carattere.corsivo);
    vsp.sottolineato(e.carattere.sottolineato);
    vsp.barrato(e.carattere.barrato);
    vsp.altezza_pagina(punti(altezza_foglio_twips(e)));
    // Margins are kept in tenths of a millimetre and passed as text in twips, while the page
    // height goes in points. A margin of 105 is 10.5 mm.
    vsp.margine_sinistro(twips_testo(e.margine_sinistro / 10.0 * TWIP_PER_MILLIMETRO));
    vsp.margine_superiore(twips_testo(e.margine_superiore / 10.0 * TWIP_PER_MILLIMETRO));
    vsp.margine_destro("0");
    vsp.margine_inferiore("0");
    vsp.inizia_documento();
}

namespace {
// Rows come before columns in this call. Cell width and height are tenths of a millimetre turned
// into points.
void inizia_tabella(ControlloStampa& vsp, const ImpostazioniEtichette& e) {
    vsp.inizia_tabella(e.righe, e.colonne, punti(e.larghezza / 10.0 * TWIP_PER_MILLIMETRO),
                       punti(e.altezza / 10.0 * TWIP_PER_MILLIMETRO), e.allineamento, true);
}
}  // namespace

void stampa_etichette(ControlloStampa& vsp, const ImpostazioniEtichette& e, const std::vector<std::string>& testi) {
    imposta_superficie(vsp, e);
    std::size_t stampate = 0;
    // A negative product would become a huge number as size_t, so it is brought to 0, which skips
    // the loop below.
    const std::size_t per_foglio = static_cast<std::size_t>(std::max(0, e.righe * e.colonne));
    // With 3 columns and 8 rows, 30 labels fill a first sheet of 24 and put 6 on a second. Without
    // the test on per_foglio an empty grid would never advance and the loop would not end.
    while (per_foglio > 0 && stampate < testi.size()) {
        // The page is changed before a further table and not after each one, so the document does
        // not end with an empty sheet.
        if (stampate > 0) vsp.nuova_pagina();
        inizia_tabella(vsp, e);
        for (int r = 1; r <= e.righe; ++r)
            for (int c = 1; c <= e.colonne && stampate < testi.size(); ++c) vsp.cella(r, c, testi[stampate++]);
        vsp.fine_tabella();
    }
    vsp.fine_documento();
}

void mostra_anteprima(ControlloStampa& vsp, const ImpostazioniEtichette& e) {
    vsp.anteprima(true);
    imposta_superficie(vsp, e);
    // With no rows or no columns the preview still opens and closes its document, showing a sheet
    // without a table.
    if (e.righe > 0 && e.colonne > 0) {
        inizia_tabella(vsp, e);
        const std::string t = testo_manuale(e);
        for (int r = 1; r <= e.righe; ++r)
            for (int c = 1; c <= e.colonne; ++c) vsp.cella(r, c, t);
        vsp.fine_tabella();
    }
    vsp.fine_documento();
}

// A positive number has a blank where the minus would be: 12.5 gives " 12,5". Fifteen digits hide
// the binary remainder of a double, and numero_eti reads the result back, blank and comma
// included.
std::string testo_numero(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::general, 15);
    std::string s(buf, r.ptr);
    for (char& c : s)
        if (c == '.') c = ',';
    return (v < 0 ? "-" : " ") + s;
}

// The inverse of decimi_da_mm: 105 gives "10,5" and 100 gives "10,0".
std::string mm_da_decimi(int decimi) {
    return std::to_string(decimi / 10) + "," + std::to_string(std::abs(decimi % 10));
}

int decimi_da_mm(const std::string& testo) {
    auto v = numero_eti(testo);
    // The upper limit keeps the value within an int after the multiplication by ten; numero_eti
    // alone would let nine digits through. -1 marks a text that is not a usable measure, and
    // "10,25" rounds to 103.
    if (!v || *v < 0 || *v > 1e8) return -1;
    return static_cast<int>(std::lround(*v * 10));
}

std::string testo_eti(const ImpostazioniEtichette& e) {
    std::vector<std::string> r;
    r.push_back(std::to_string(static_cast<int>(e.foglio)));
    r.push_back(testo_numero(e.foglio == FormatoFoglio::Personalizzato ? e.altezza_foglio : 0));
    r.push_back(std::to_string(e.colonne));
    r.push_back(std::to_string(e.righe));
    for (int v : {e.larghezza, e.altezza, e.margine_sinistro, e.margine_superiore}) r.push_back(testo_numero(v));
    r.push_back(e.carattere.nome);
    r.push_back(testo_numero(e.carattere.dimensione));
    for (bool b : {e.carattere.grassetto, e.carattere.corsivo, e.carattere.sottolineato, e.carattere.barrato})
        r.push_back(b ? "True" : "False");
    r.push_back(testo_numero(e.allineamento));
    for (const std::string& t : e.testo) r.push_back(t);
    std::string out;
    for (const std::string& l : r) out += l + "\r\n";
    return out;
}

bool scrivi_eti(const std::string& file, const ImpostazioniEtichette& e) {
    // Binary mode keeps the "\r\n" of testo_eti as it is. An existing file is emptied at opening,
    // so a failed write does not preserve the old layout.
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f << testo_eti(e);
    // Closed before the result is taken, because data still in the buffer can fail to reach the
    // disk at this point.
    f.close();
    return static_cast<bool>(f);
}

// Each line is judged by itself: a missing or unusable one leaves its setting as it was and the
// others are still applied. A short file is therefore a partial layout and not an error.
void applica_eti(const std::string& contenuto, ImpostazioniEtichette& e) {
    std::vector<std::string> righe;
    std::size_t i = 0;
    while (i < contenuto.size() && righe.size() < RIGHE_ETI) {
        std::size_t f = contenuto.find('\n', i);
        std::string l = contenuto.substr(i, f == std::string::npos ? std::string::npos : f - i);
        // Lines ending in "\n" alone are read as well as those ending in "\r\n".
        if (!l.empty() && l.back() == '\r') l.pop_back();
        righe.push_back(l);
        if (f == std::string::npos) break;
        i = f + 1;
    }
    // Lines are numbered from 1 as in the file, and one beyond the end gives null.
    auto riga = [&](std::size_t n) -> const std::string* { return n <= righe.size() ? &righe[n - 1] : nullptr; };
    if (auto* l = riga(1)) {
        std::string s = senza_spazi(*l, " \t");
        if (s.size() == 1 && s[0] >= '1' && s[0] <= '4') {
            e.foglio = static_cast<FormatoFoglio>(s[0] - '0');
            if (e.foglio != FormatoFoglio::Personalizzato) e.altezza_foglio = 0;
        }
    }
    auto intero = [&](std::size_t n, int massimo, int& campo) {
        if (auto* l = riga(n))
            if (auto v = intero_eti(*l, massimo)) campo = *v;
    };
    intero(2, MAX_ALTEZZA_FOGLIO, e.altezza_foglio);
    intero(3, MAX_COLONNE_RIGHE, e.colonne);
    intero(4, MAX_COLONNE_RIGHE, e.righe);
    intero(5, MAX_DIMENSIONE, e.larghezza);
    intero(6, MAX_DIMENSIONE, e.altezza);
    intero(7, MAX_MARGINE, e.margine_sinistro);
    intero(8, MAX_MARGINE, e.margine_superiore);
    if (auto* l = riga(9)) {
        std::string nome = senza_spazi(testo_campo(*l, MAX_NOME_CARATTERE));
        // An empty name keeps the current font, whereas an empty manual text further down does
        // replace the old one.
        if (!nome.empty()) e.carattere.nome = nome;
    }
    if (auto* l = riga(10))
        if (auto v = numero_eti(*l); v && *v > 0 && *v <= MAX_PUNTI_CARATTERE) e.carattere.dimensione = *v;
    bool* stili[] = {&e.carattere.grassetto, &e.carattere.corsivo, &e.carattere.sottolineato, &e.carattere.barrato};
    for (std::size_t k = 0; k < 4; ++k)
        if (auto* l = riga(11 + k))
            if (auto b = booleano_eti(*l)) *stili[k] = *b;
    intero(15, 8, e.allineamento);
    for (std::size_t k = 0; k < 5; ++k)
        if (auto* l = riga(16 + k)) e.testo[k] = testo_campo(*l, MAX_TESTO);
}

EsitoLettura leggi_eti(const std::string& file, ImpostazioniEtichette& e) {
    std::error_code ec;
    // Refuses directories and devices before opening, where a read could fail oddly or wait.
    if (!std::filesystem::is_regular_file(file, ec)) return EsitoLettura::Illeggibile;
    std::ifstream f(file, std::ios::binary);
    if (!f) return EsitoLettura::Illeggibile;
    // One byte more than the limit is requested: if it arrives, the file is too large, without
    // asking for its size.
    std::string contenuto(DIMENSIONE_MASSIMA_ETI + 1, '\0');
    f.read(contenuto.data(), static_cast<std::streamsize>(contenuto.size()));
    // A file shorter than the buffer ends the read with failbit, which is normal here; badbit
    // means a real read error.
    if (f.bad()) return EsitoLettura::Illeggibile;
    contenuto.resize(static_cast<std::size_t>(f.gcount()));
    if (contenuto.size() > DIMENSIONE_MASSIMA_ETI) return EsitoLettura::Illeggibile;
    // A text file: no control characters but line ends and tabs.
    for (char c : contenuto) {
        unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\r' && c != '\n' && c != '\t') || u == 0x7F) return EsitoLettura::Illeggibile;
    }
    if (!utf8_valido(contenuto)) contenuto = da_latin1(contenuto);
    // The settings are touched here for the first time, so each refusal above leaves them as they
    // were.
    applica_eti(contenuto, e);
    return EsitoLettura::Letto;
}

}  // namespace contacts
