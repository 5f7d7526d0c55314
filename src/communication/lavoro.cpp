/*
 * Turns the taxpayer data and the lists into text files of one value per line, and back. Saving
 * writes every file under a provisional name and starts renaming only when all are complete;
 * opening builds the whole result in a local value and hands it back only if each file found could
 * be read and parsed. The line order is the format: nothing in the files names a field, so writer
 * and reader must change together. Text is UTF-8 in memory and is converted at the file boundary.
 */
#include "communication/lavoro.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/messaggi.h"
#include "core/testo.h"

namespace communication {

namespace {

const char* vero_falso(bool v) { return v ? "True" : "False"; }

// " 3" and "-1": the number as the conversion writes it, a blank in place of a plus sign.
std::string posizione(int n) { return n < 0 ? std::to_string(n) : " " + std::to_string(n); }

// Reads back what posizione writes, and also a number without the leading blank. Only digits after
// an optional minus pass: "-1" gives -1, while "", "-" and "+3" give nothing. The limit of six
// characters keeps the value at 999999 or less, so stoi cannot overflow.
std::optional<int> posizione_da(const std::string& riga) {
    std::string t = core::senza_spazi(riga);
    std::size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
    if (i == t.size() || t.size() > 6 || t.find_first_not_of("0123456789", i) != std::string::npos)
        return std::nullopt;
    return std::stoi(t);
}

// Plain ASCII, the same bytes in UTF-8 and in Windows-1252: tested eight bytes at a time.
bool ascii(std::string_view testo) {
    // Every byte is merged into one word and the top bits are tested once at the end. The copy
    // through memcpy allows any alignment; the last 0 to 7 bytes fall in the low byte, which the
    // mask covers too.
    std::uint64_t alti = 0;
    std::size_t i = 0;
    for (std::uint64_t w; i + 8 <= testo.size(); i += 8) {
        std::memcpy(&w, testo.data() + i, 8);
        alti |= w;
    }
    for (; i < testo.size(); ++i) alti |= static_cast<unsigned char>(testo[i]);
    return (alti & 0x8080808080808080ULL) == 0;
}

// One line in Windows-1252 and its CR LF; a line of plain ASCII goes as it is.
void scrivi_riga(ScritturaProvvisoria& f, std::string_view riga) {
    if (ascii(riga)) f.scrivi(riga);
    else f.scrivi(core::utf8_in_cp1252(riga));
    f.scrivi("\r\n");
}

// A list's working file is its text as the list keeps it, in Windows-1252: a list of plain ASCII goes as it is.
// The conversion touches only runs of bytes from 0x80 up, so the whole text converts as its lines would one by one.
void scrivi_elenco(ScritturaProvvisoria& f, const Elenco& e) {
    const std::string_view linee = e.linee();
    if (ascii(linee)) f.scrivi(linee);
    else f.scrivi(core::utf8_in_cp1252(linee));
}

// Splits at LF and drops one CR before it. A closing line end adds no empty line: "a\r\nb\r\n" and
// "a\r\nb" both give two lines. Blank lines in the middle are kept, since an empty field is a line
// of its own and the readers count lines.
std::vector<std::string> dividi(const std::string& dati) {
    std::vector<std::string> righe;
    // Sized once: a list of growing copies would ask the system for fresh pages at every step.
    righe.reserve(static_cast<std::size_t>(std::count(dati.begin(), dati.end(), '\n')) + 1);
    const std::string_view testo(dati);
    std::size_t inizio = 0;
    while (inizio < dati.size()) {
        std::size_t fine = dati.find('\n', inizio);
        std::string_view r = testo.substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio);
        if (!r.empty() && r.back() == '\r') r.remove_suffix(1);
        if (ascii(r)) righe.emplace_back(r);
        else righe.push_back(core::cp1252_in_utf8(r));
        if (fine == std::string::npos) break;
        inizio = fine + 1;
    }
    return righe;
}

// The lines of a file; nothing when it cannot be read, with the reason.
std::optional<std::vector<std::string>> leggi_righe(const std::string& percorso, std::string& errore) {
    // Opened at the end so that tellg gives the size, then moved back before reading. A tellg of
    // -1 counts as size 0. An empty file is no error here: it gives zero lines.
    std::ifstream f(percorso, std::ios::binary | std::ios::ate);
    if (!f) {
        errore = std::strerror(errno);
        return std::nullopt;
    }
    // Read whole in one buffer of the file's size.
    std::string dati(static_cast<std::size_t>(std::max<std::streamoff>(f.tellg(), 0)), '\0');
    f.seekg(0);
    if (!f.read(dati.data(), static_cast<std::streamsize>(dati.size()))) {
        errore = std::strerror(errno);
        return std::nullopt;
    }
    return dividi(dati);
}

std::string nome(const std::string& percorso) { return std::filesystem::path(percorso).filename().string(); }

// A file that cannot even be looked at counts as missing.
bool esiste(const std::string& percorso) {
    std::error_code ec;
    return std::filesystem::exists(percorso, ec);
}


}  // namespace

std::string percorso_lavoro(const core::Contesto& ctx, const std::string& prefisso) {
    // No separator is added, so the data directory must already end with one.
    return ctx.cartella_dati + prefisso + ctx.anno_lavoro + ctx.codice_azienda + ".dat";
}

// The number comes from the enum value, 0 giving "SP1". Reordering the enum would make existing
// files load into other lists.
std::string prefisso_elenco(TipoElenco t) { return "SP" + std::to_string(static_cast<int>(t) + 1); }

// The index of each line is fixed: 0-1 the two options, 2-11 text fields, 12 sesso, 13-15 text, 16
// impegno, 17-28 the twelve excluded positions. generale_da_righe reads by these same indexes.
std::vector<std::string> righe_generale(const Generale& g) {
    const Contribuente& c = g.contribuente;
    std::vector<std::string> r{vero_falso(!c.persona_fisica), vero_falso(c.persona_fisica), c.codice_fiscale,
                               c.partita_iva, c.denominazione, c.comune_sede, c.provincia_sede, c.cognome, c.nome,
                               c.data_nascita, c.comune_nascita, c.provincia_nascita, std::to_string(g.sesso),
                               c.intermediario, c.numero_caf, c.data_impegno, std::to_string(g.impegno)};
    for (int e : g.esclusi) r.push_back(posizione(e));
    return r;
}

std::optional<Generale> generale_da_righe(const std::vector<std::string>& r) {
    // The exact count also protects the fixed indexes below: the last one read is 17 + 11 = 28.
    if (static_cast<int>(r.size()) != RIGHE_GENERALE) return std::nullopt;
    // Exactly one of the two options is selected.
    if (!((r[0] == "True" && r[1] == "False") || (r[0] == "False" && r[1] == "True"))) return std::nullopt;
    Generale g;
    Contribuente& c = g.contribuente;
    c.persona_fisica = r[1] == "True";
    c.codice_fiscale = r[2];
    c.partita_iva = r[3];
    c.denominazione = r[4];
    c.comune_sede = r[5];
    c.provincia_sede = r[6];
    c.cognome = r[7];
    c.nome = r[8];
    c.data_nascita = r[9];
    c.comune_nascita = r[10];
    c.provincia_nascita = r[11];
    c.intermediario = r[13];
    c.numero_caf = r[14];
    c.data_impegno = r[15];
    // Positions are only checked to be whole numbers; whether they exist in their combo is not
    // tested here.
    auto sesso = posizione_da(r[12]);
    auto impegno = posizione_da(r[16]);
    if (!sesso || !impegno) return std::nullopt;
    g.sesso = *sesso;
    g.impegno = *impegno;
    for (std::size_t i = 0; i < g.esclusi.size(); ++i) {
        auto p = posizione_da(r[17 + i]);
        if (!p) return std::nullopt;
        g.esclusi[i] = *p;
    }
    return g;
}

std::optional<std::vector<Riga>> elenco_da_righe(TipoElenco t, std::vector<std::string> righe) {
    const std::size_t passo = Elenco(t).linee_per_riga();
    if (righe.size() % passo != 0) return std::nullopt;
    std::vector<Riga> out;
    out.reserve(righe.size() / passo);
    for (std::size_t i = 0; i < righe.size(); i += passo) {
        Riga r;
        std::size_t da = i;
        if (ha_chiave(t)) r.chiave = std::move(righe[da++]);
        r.celle.assign(std::make_move_iterator(righe.begin() + static_cast<std::ptrdiff_t>(da)),
                       std::make_move_iterator(righe.begin() + static_cast<std::ptrdiff_t>(i + passo)));
        out.push_back(std::move(r));
    }
    return out;
}

bool salva_lavoro(core::Contesto& ctx, const Generale& g, const Elenchi& elenchi) {
    const std::string generale = percorso_lavoro(ctx, "SPG");
    // Any answer but yes leaves before a file is touched.
    if (esiste(generale) &&
        ctx.messaggio(MSG_SOVRASCRIVERE, core::MSG_DOMANDA_NO, "") != core::RISPOSTA_SI)
        return false;
    std::vector<std::string> percorsi{generale};
    for (TipoElenco t : TUTTI_GLI_ELENCHI) percorsi.push_back(percorso_lavoro(ctx, prefisso_elenco(t)));
    std::vector<std::string> provvisori;
    // Removes the provisional files finished so far; the one that failed has not been added to the
    // vector yet.
    auto scarta = [&] {
        for (const std::string& p : provvisori) std::remove(p.c_str());
    };
    for (std::size_t i = 0; i < percorsi.size(); ++i) {
        ScritturaProvvisoria f(percorsi[i]);
        // Slot 0 is the general file, so list i - 1 belongs to path i, in the same order used to
        // build percorsi.
        if (i == 0)
            for (const std::string& r : righe_generale(g)) scrivi_riga(f, r);
        else
            scrivi_elenco(f, elenchi[TUTTI_GLI_ELENCHI[i - 1]]);
        std::string errore;
        auto p = f.concludi(errore);
        if (!p) {
            scarta();
            ctx.beep();
            ctx.messaggio(nome(percorsi[i]) + ": " + errore, core::MSG_ATTENZIONE, "Errore");
            return false;
        }
        provvisori.push_back(*p);
    }
    // Every file is written: only now does the set replace the old one.
    for (std::size_t i = 0; i < percorsi.size(); ++i) {
        if (std::rename(provvisori[i].c_str(), percorsi[i].c_str()) != 0) {
            // The reason is taken before the removals, which may change errno.
            std::string errore = std::strerror(errno);
            // Files before i have already taken their final name, so the provisional ones left
            // start at i.
            for (std::size_t k = i; k < provvisori.size(); ++k) std::remove(provvisori[k].c_str());
            ctx.beep();
            ctx.messaggio(nome(percorsi[i]) + ": " + errore, core::MSG_ATTENZIONE, "Errore");
            return false;
        }
    }
    ctx.messaggio(MSG_OPERAZIONE_EFFETTUATA, core::MSG_INFORMAZIONE, "");
    return true;
}

std::optional<Lavoro> apri_lavoro(core::Contesto& ctx) {
    const std::string generale = percorso_lavoro(ctx, "SPG");
    if (!esiste(generale)) {
        ctx.messaggio(MSG_NESSUN_SALVATAGGIO, core::MSG_ATTENZIONE, "");
        return std::nullopt;
    }
    if (ctx.messaggio(MSG_CONFERMA_APRI, core::MSG_DOMANDA_NO, "") != core::RISPOSTA_SI) return std::nullopt;
    // Both helpers show the message and return nullopt, so a caller can report and leave in one
    // statement: this one for contents that do not parse, the next for a file that cannot be read.
    auto danneggiato = [&](const std::string& percorso) {
        ctx.beep();
        ctx.messaggio("I dati salvati sono danneggiati (" + nome(percorso) + ")", core::MSG_ATTENZIONE, "");
        return std::nullopt;
    };
    auto illeggibile = [&](const std::string& percorso, const std::string& errore) {
        ctx.beep();
        ctx.messaggio(nome(percorso) + ": " + errore, core::MSG_ATTENZIONE, "Errore");
        return std::nullopt;
    };
    // Filled step by step but returned only at the end, so a failure in the last list still leaves
    // the caller with nothing to apply.
    Lavoro l;
    std::string errore;
    auto righe = leggi_righe(generale, errore);
    if (!righe) return illeggibile(generale, errore);
    auto g = generale_da_righe(*righe);
    if (!g) return danneggiato(generale);
    l.generale = *g;
    for (TipoElenco t : TUTTI_GLI_ELENCHI) {
        const std::string percorso = percorso_lavoro(ctx, prefisso_elenco(t));
        // Unlike the general file, a missing list does not stop the opening: its rows stay empty
        // and its name is noted for testo_mancanti.
        if (!esiste(percorso)) {
            l.mancanti.push_back(nome(percorso));
            continue;
        }
        auto r = leggi_righe(percorso, errore);
        if (!r) return illeggibile(percorso, errore);
        auto e = elenco_da_righe(t, std::move(*r));
        if (!e) return danneggiato(percorso);
        l.righe[static_cast<std::size_t>(t)] = std::move(*e);
    }
    return l;
}

std::string testo_mancanti(const std::vector<std::string>& mancanti) {
    std::string elenco;
    for (const std::string& m : mancanti) elenco += (elenco.empty() ? "" : ", ") + m;
    return "Mancano i dati salvati di alcuni elenchi, che restano vuoti: " + elenco;
}

}  // namespace communication
