/*
 * Turns a settlement's figures into tab-separated text and back, and gathers the figures of a
 * year's prints by period. testo_cifre writes the line layout that leggi_testo_cifre parses, so
 * keywords, field order and field counts must change in both together. The overload taking a
 * Contesto opens the year's record file and hands it to the one taking a File, which parses each
 * print's text and keeps the first and the last figures of each period. situazione_stampata then
 * turns one period's figures into a VAT situation.
 */
#include "vat/liquidazione_cifre.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "core/definitiva.h"
#include "core/errori.h"
#include "core/stampe_tenute.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"

namespace vat {

using namespace core;

namespace {

// Compared whole with the first line on reading: changing it makes the texts already kept read as
// having no figures.
constexpr const char* TESTATA_CIFRE = "cifre liquidazione 1";

// A text field on one line of its own: a tab or a line end would split it.
std::string campo(std::string t) {
    for (char& c : t)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return t;
}

// Empty fields are kept, so "a", tab, tab, "b" gives three parts and an empty line gives one empty
// part; the caller can therefore read the first part without checking.
std::vector<std::string> dividi(const std::string& riga) {
    std::vector<std::string> parti;
    std::size_t da = 0;
    for (;;) {
        const std::size_t tab = riga.find('\t', da);
        parti.push_back(riga.substr(da, tab == std::string::npos ? std::string::npos : tab - da));
        if (tab == std::string::npos) return parti;
        da = tab + 1;
    }
}

// The whole field must be a number: an empty one, "12x" or a value too large for 64 bits is
// refused.
bool intero(const std::string& t, int64_t& v) {
    const auto [fine, errore] = std::from_chars(t.data(), t.data() + t.size(), v);
    return errore == std::errc() && fine == t.data() + t.size() && !t.empty();
}

}  // namespace

// Amounts go out as whole ten-thousandths, 12.34 as 123400, so reading them back involves no
// decimal point and no rounding.
std::string testo_cifre(const CifreLiquidazione& c) {
    std::string t = TESTATA_CIFRE;
    t += "\nsaldo";
    for (const Valuta v : {c.precedente, c.acquisti, c.detraibile, c.vendite, c.corrispettivi, c.saldo})
        t += "\t" + std::to_string(v.decimillesimi());
    // A block without a value writes no line, which keeps it distinct from a block of zeros when
    // read back.
    for (const auto& [nome, v] : {std::pair{"correnti", &c.correnti}, std::pair{"successive", &c.successive}}) {
        if (!*v) continue;
        t += "\n" + std::string(nome);
        for (const Valuta x : {(*v)->imponibile_acquisti, (*v)->imposta_acquisti, (*v)->imponibile_vendite,
                               (*v)->imposta_vendite})
            t += "\t" + std::to_string(x.decimillesimi());
    }
    // Empty slots are skipped, so each line carries its slot number to put the code back in the
    // same place.
    for (std::size_t n = 0; n < c.codici.size(); ++n) {
        const RecCodiceIva& k = c.codici[n].codice;
        if (k.codice_iva.empty()) continue;
        t += "\ncodice\t" + std::to_string(n) + "\t" + std::to_string(Valuta::da_double(k.aliquota).decimillesimi()) +
             "\t" + std::to_string(k.percentuale_indetraibile) + "\t" + campo(k.codice_iva) + "\t" +
             campo(k.descrizione);
    }
    return t;
}

std::optional<CifreLiquidazione> leggi_testo_cifre(const std::string& testo) {
    std::istringstream in(testo);
    std::string riga;
    if (!std::getline(in, riga) || riga != TESTATA_CIFRE) return std::nullopt;
    CifreLiquidazione c;
    bool saldo = false;
    while (std::getline(in, riga)) {
        const std::vector<std::string> p = dividi(riga);
        // Runs parallel to the parts: n[i] holds the number read from p[i], and n[0], the
        // keyword's place, stays unused.
        std::vector<int64_t> n(p.size());
        if (p[0] == "saldo" && p.size() == 7) {
            for (std::size_t i = 1; i < p.size(); ++i)
                if (!intero(p[i], n[i])) return std::nullopt;
            c.precedente = Valuta::da_decimillesimi(n[1]);
            c.acquisti = Valuta::da_decimillesimi(n[2]);
            c.detraibile = Valuta::da_decimillesimi(n[3]);
            c.vendite = Valuta::da_decimillesimi(n[4]);
            c.corrispettivi = Valuta::da_decimillesimi(n[5]);
            c.saldo = Valuta::da_decimillesimi(n[6]);
            saldo = true;
        } else if ((p[0] == "correnti" || p[0] == "successive") && p.size() == 5) {
            for (std::size_t i = 1; i < p.size(); ++i)
                if (!intero(p[i], n[i])) return std::nullopt;
            (p[0] == "correnti" ? c.correnti : c.successive) =
                SospeseStampate{Valuta::da_decimillesimi(n[1]), Valuta::da_decimillesimi(n[2]),
                                Valuta::da_decimillesimi(n[3]), Valuta::da_decimillesimi(n[4])};
        } else if (p[0] == "codice" && p.size() == 6 && intero(p[1], n[1]) && intero(p[2], n[2]) &&
                   intero(p[3], n[3]) && n[1] >= 0 && n[1] < NUMERO_SLOT && !p[4].empty()) {
            // The slot number has already passed the range check in the condition, so the index
            // stays within the table.
            RecCodiceIva& k = c.codici[static_cast<std::size_t>(n[1])].codice;
            k.aliquota = Valuta::da_decimillesimi(n[2]).in_double();
            k.percentuale_indetraibile = static_cast<int16_t>(n[3]);
            k.codice_iva = p[4];
            k.descrizione = p[5];
        } else {
            // One unknown keyword, wrong field count or bad code line, even an empty line in the
            // middle, discards the whole text rather than giving back part of the figures.
            return std::nullopt;
        }
    }
    // The balance line is the one required line; blocks and codes may be missing.
    if (!saldo) return std::nullopt;
    return c;
}

int leggi_liquidazioni_stampate(File<RecStampaDefinitiva>& h, LiquidazioniStampate& out) {
    out = {};
    std::vector<CifreStampate> stampe;
    const int s = leggi_cifre_stampate(h, LIBRO_LIQUIDAZIONE, stampe);
    if (s != STATO_OK) return s;
    for (const auto& [periodo, quando, testo] : stampe) {
        // Listed before its text is parsed, so a period whose print kept no readable figures still
        // counts as printed.
        if (std::find(out.periodi.begin(), out.periodi.end(), periodo) == out.periodi.end())
            out.periodi.push_back(periodo);
        std::optional<CifreLiquidazione> c = leggi_testo_cifre(testo);
        if (!c) continue;
        // Overwrites at each print, while the emplace below keeps the first: with readable prints
        // A then B of "M03", `ultime` ends with B and `cifre` with A. This relies on the prints
        // arriving in the order they were made. It copies the figures because the next step moves
        // them away.
        out.ultime.insert_or_assign(periodo, *c);
        // A reprint shows what its first print showed: the first print that kept them says.
        if (out.cifre.emplace(periodo, std::move(*c)).second) out.quando.emplace(periodo, quando);
    }
    // Text order is also calendar order because months have two digits: "M02" comes before "M10",
    // and months before quarters.
    std::sort(out.periodi.begin(), out.periodi.end());
    return STATO_OK;
}

int leggi_liquidazioni_stampate(Contesto& ctx, LiquidazioniStampate& out, const std::string& azienda) {
    out = {};
    File<RecStampaDefinitiva> h;
    // Without a company the name comes from the context; with one it is built from the same
    // working year and that company's code.
    int s = h.apri(*ctx.store, azienda.empty() ? nome_file(ctx, STAMPE_DEFINITIVE)
                                               : NomeArchivio::di_anno(ctx.anno_lavoro, azienda,
                                                                       STAMPE_DEFINITIVE.codice));
    if (s == STATO_ERRORE_DOS) return STATO_OK;  // nothing printed for good in the year yet
    if (s == STATO_OK) s = leggi_liquidazioni_stampate(h, out);
    return errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_LETTURA_STAMPATE);
}

// The full purchases VAT and the stored balance are not carried over: only the deductible part
// goes in.
SituazioneIva situazione_stampata(const CifreLiquidazione& c) {
    SituazioneIva s;
    s.saldo_precedente = c.precedente;
    s.iva_acquisti = c.detraibile;
    s.iva_vendite = c.vendite;
    s.iva_corrispettivi = c.corrispettivi;
    return s;
}

}  // namespace vat
