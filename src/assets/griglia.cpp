/*
 * Holds the editing rules of the depreciation plan grid and the arithmetic that follows an edit,
 * with no widget involved. Text is filtered as if typed key by key, turned into a number and
 * applied to a copy of the plan, which replaces the original only when the whole edit succeeds. In
 * the computed plan one change can shorten or lengthen the plan so that its percentages reach 100;
 * in the manual one it touches a single row. The result tells the caller which rows changed, how
 * many came or went, and the new total.
 */
#include "assets/griglia.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/testo.h"

namespace assets {

using core::Valuta;

namespace {

bool cifra(char c) { return c >= '0' && c <= '9'; }

// Columns whose whole part must stay below 100. The ordinary percentage counts only in the manual
// grid, the one variant where it can be edited.
bool colonna_percentuale(VarianteGriglia v, int colonna) {
    return colonna == COL_RIDUZIONE_AUMENTO || colonna == COL_PERC_ANTICIPATA ||
           (v == VarianteGriglia::Manuale && colonna == COL_PERC_ORDINARIA);
}

// The whole part a leading-number reader takes from the text: an optional sign, then digits up to the first
// other character (so a comma ends it). Only its size matters here, so it stops counting at 1000.
int parte_intera(std::string_view testo) {
    std::size_t i = 0;
    bool negativo = false;
    if (i < testo.size() && (testo[i] == '-' || testo[i] == '+')) negativo = testo[i++] == '-';
    int n = 0;
    // "12,5" gives 12 and "-15" gives -15. Once n reaches 1000 further digits are skipped, so
    // "12345" stays at 1234 and a long text cannot overflow.
    for (; i < testo.size() && cifra(testo[i]); ++i) n = n < 1000 ? n * 10 + (testo[i] - '0') : n;
    return negativo ? -n : n;
}

// One key typed at the end of `prima`, for a number column.
bool tasto_accettato(VarianteGriglia v, int colonna, std::string_view prima, char tasto) {
    if (colonna == COL_RIDUZIONE_AUMENTO && tasto == '-' && prima.empty()) return true;
    // Tested on the text as it would become: "10" followed by "0" is refused, while "99,99" passes
    // because its whole part is 99. Negative values are below the limit.
    if (colonna_percentuale(v, colonna) && parte_intera(std::string(prima) + tasto) >= 100) return false;
    if (tasto == ',') return prima.find(',') == std::string_view::npos;
    return cifra(tasto);
}

RigaPiano& riga_di(Piano& p, int i) { return p.righe[static_cast<std::size_t>(i)]; }

// What changed between the plan before and after, and its total.
EsitoModifica esito(const Piano& prima, const Piano& dopo) {
    EsitoModifica e;
    e.accettata = true;
    std::size_t comuni = std::min(prima.righe.size(), dopo.righe.size());
    // Rows are compared by position, which works because rows come and go only at the end. From 5
    // rows to 7, the first five are compared and two count as added.
    for (std::size_t i = 0; i < comuni; ++i)
        if (!(prima.righe[i] == dopo.righe[i])) e.righe_cambiate.push_back(static_cast<int>(i));
    if (dopo.righe.size() > comuni) e.righe_aggiunte = static_cast<int>(dopo.righe.size() - comuni);
    if (prima.righe.size() > comuni) e.righe_tolte = static_cast<int>(prima.righe.size() - comuni);
    e.totale_quote = totale_quote(dopo);
    return e;
}

// The checks every cell change goes through: a row of the plan, open to the edit, and a text the cell takes.
bool cella_accettata(const Piano& p, VarianteGriglia v, int riga, int colonna, std::string_view testo) {
    // The range test has to come first, since the next line indexes the row.
    if (riga < 0 || riga > p.ultima_riga()) return false;
    if (!modifica_consentita(v, p.righe[static_cast<std::size_t>(riga)], colonna)) return false;
    return filtra_tasto_piano(v, colonna, testo);
}

Valuta percentuali_riga(const RigaPiano& r) {
    // percentuale_totale already includes the reduction or increase, so only the early part is
    // added. Summing as Valuta keeps binary fractions of double out of the comparisons with 100.
    return Valuta::da_double(r.percentuale_totale) + Valuta::da_double(r.percentuale_anticipata);
}

}  // namespace

bool colonna_modificabile(VarianteGriglia v, int colonna) {
    switch (v) {
        case VarianteGriglia::Calcolata:
            return colonna == COL_RIDUZIONE_AUMENTO || colonna == COL_PERC_ANTICIPATA || colonna == COL_NOTA;
        case VarianteGriglia::Manuale:
            return colonna == COL_COSTO || colonna == COL_PERC_ORDINARIA || colonna == COL_RIDUZIONE_AUMENTO ||
                   colonna == COL_PERC_ANTICIPATA || colonna == COL_NOTA;
        default:
            return false;
    }
}

// 0 has two meanings: a column closed to editing, and the cost column, which has no limit. Callers
// must ask colonna_modificabile() first, as filtra_tasto_piano() does.
int lunghezza_massima(VarianteGriglia v, int colonna) {
    if (!colonna_modificabile(v, colonna)) return 0;
    if (colonna == COL_NOTA) return 40;
    if (colonna == COL_COSTO) return 0;
    return 5;
}

bool filtra_tasto_piano(VarianteGriglia v, int colonna, std::string_view testo) {
    if (!colonna_modificabile(v, colonna)) return false;
    int massimo = lunghezza_massima(v, colonna);
    if (massimo > 0 && core::lunghezza_utf8(testo) > static_cast<std::size_t>(massimo)) return false;
    if (colonna == COL_NOTA) return true;
    // Replays the text one key at a time, each judged against what precedes it, so a pasted text
    // meets the same rules as a typed one. "12,5" passes, "1,2,3" fails at its second comma, and
    // an empty text passes.
    for (std::size_t i = 0; i < testo.size(); ++i)
        if (!tasto_accettato(v, colonna, testo.substr(0, i), testo[i])) return false;
    return true;
}

// Reads a decimal comma whatever the locale: the comma becomes the point from_chars expects.
// "12,5" gives 12.5 and ",5" gives 0.5. Anything left over after the number, as in "12a" or "1.5",
// gives no value.
std::optional<double> valore_cella(std::string_view testo) {
    std::string numero;
    std::size_t i = 0;
    bool negativo = i < testo.size() && testo[i] == '-';
    if (negativo) ++i;
    for (; i < testo.size() && cifra(testo[i]); ++i) numero += testo[i];
    if (i < testo.size() && testo[i] == ',') {
        numero += '.';
        for (++i; i < testo.size() && cifra(testo[i]); ++i) numero += testo[i];
    }
    if (i != testo.size()) return std::nullopt;
    if (numero.find_first_of("0123456789") == std::string::npos) return 0.0;  // "", "-", ","
    if (numero.front() == '.') numero.insert(numero.begin(), '0');
    double v = 0;
    auto res = std::from_chars(numero.data(), numero.data() + numero.size(), v);
    if (res.ec != std::errc()) return std::nullopt;
    return negativo ? -v : v;
}

bool modifica_consentita(VarianteGriglia v, const RigaPiano& riga, int colonna) {
    if (!colonna_modificabile(v, colonna)) return false;
    if (!riga.rata_contabilizzata) return true;
    // A booked row is closed except for its note, and that only in the computed grid; in the
    // manual grid no cell of it opens.
    return v == VarianteGriglia::Calcolata && colonna == COL_NOTA;
}

Valuta totale_quote(const Piano& piano) {
    Valuta t;
    for (const auto& r : piano.righe) t += Valuta::da_double(r.quota_totale);
    return t;
}

std::optional<Rifiuto> avviso_totale_quote(Valuta totale, Valuta importo) {
    // A total equal to the amount is fine; only a larger one gives the warning.
    if (totale <= importo) return std::nullopt;
    return Rifiuto{MSG_TOTALE_QUOTE_MAGGIORE, core::MSG_ATTENZIONE, "Attenzione", CampoBene::Nessuno};
}

// Applies one cell change to a computed plan and settles the rows after it: the edited row first,
// then the plan's length, then the amounts. Every refusal returns before `piano` is assigned, so
// the caller's plan stays untouched.
EsitoModifica ricalcola_piano(Piano& piano, int riga, int colonna, std::string_view testo, Valuta aliquota) {
    if (!cella_accettata(piano, VarianteGriglia::Calcolata, riga, colonna, testo)) return {};
    Piano p = piano;
    if (colonna == COL_NOTA) {
        riga_di(p, riga).nota_rata = std::string(testo);
        EsitoModifica e = esito(piano, p);
        piano = std::move(p);
        return e;
    }
    // Without a rate of at least 2 the extension below would not end, or would pass the record's 61 rows.
    if (controlla_aliquota(aliquota)) return {};
    std::optional<double> valore = valore_cella(testo);
    if (!valore) return {};

    // Used only until the edit is applied: the resizing and the added rows below can move the rows
    // in memory and leave this reference dangling.
    RigaPiano& r = riga_di(p, riga);
    if (colonna == COL_RIDUZIONE_AUMENTO) {
        r.riduzione_aumento = *valore;
        // With an ordinary rate of 20, "-5" gives 15; "-30" would give -10 and is held at 0.
        r.percentuale_totale = r.percentuale_dedodurud + r.riduzione_aumento;
        if (r.percentuale_totale < 0) r.percentuale_totale = 0;
    } else {
        r.percentuale_anticipata = *valore;
        r.quota_anticipata = r.costo_rata * r.percentuale_anticipata / 100;
    }

    const Valuta cento = Valuta::da_centesimi(10000);
    int n = p.ultima_riga();
    // The last row goes back to the rate; the walk below settles how much of it the plan still needs.
    if (riga < n) {
        riga_di(p, n).percentuale_totale = aliquota.in_double();
        riga_di(p, n).percentuale_dedodurud = aliquota.in_double();
    }
    Valuta somma;
    // Finds the row where the running sum reaches 100. At rate 20 with five rows, raising the
    // first to 30 gives 30, 50, 70, 90, 110: the walk stops at the fifth, and that row is cut to
    // 10 below.
    for (int i = 0; i <= n; ++i) {
        somma += percentuali_riga(riga_di(p, i));
        if (somma >= cento) {
            n = i;
            break;
        }
    }
    // Drops the rows after the one that reached 100; when the sum falls short, n is unchanged and
    // nothing goes.
    p.righe.resize(static_cast<std::size_t>(n) + 1);
    if (somma > cento) {
        Valuta prima;
        for (int i = 0; i < n; ++i) prima += percentuali_riga(riga_di(p, i));
        riga_di(p, n).percentuale_dedodurud = (cento - prima).in_double();
        riga_di(p, n).percentuale_totale = (cento - prima).in_double();
    } else if (somma < cento) {
        Valuta resto = cento - somma;
        auto aggiungi = [&](Valuta percentuale) {
            RigaPiano nuova;
            const RigaPiano& ultima = p.righe.back();
            // The new row follows the last one's year and takes its cost; it is filled completely
            // before push_back, which may invalidate `ultima`.
            nuova.anno_rata = static_cast<int16_t>(ultima.anno_rata + 1);
            nuova.costo_rata = ultima.costo_rata;
            nuova.percentuale_dedodurud = percentuale.in_double();
            nuova.percentuale_totale = percentuale.in_double();
            p.righe.push_back(std::move(nuova));
        };
        // Adds full rows while more than one rate is missing; the final row takes what is left.
        // With 45 missing at rate 20 the new rows are 20, 20 and 5. The strict comparison leaves a
        // remainder equal to the rate for that final row, so it is never zero.
        while (resto > aliquota && p.righe.size() < static_cast<std::size_t>(RIGHE_PIANO_MAX)) {
            aggiungi(aliquota);
            resto -= aliquota;
        }
        if (p.righe.size() >= static_cast<std::size_t>(RIGHE_PIANO_MAX)) return {};  // would pass 61 rows
        aggiungi(resto);
    }
    // Every row, booked ones included, gets exact products.
    for (auto& x : p.righe) {
        x.quota_dedodurud = x.costo_rata * x.percentuale_totale / 100;
        // quota_anticipata is taken as stored; only the edited row's was computed above. For a
        // cost of 1000 at 30 with an early share of 100, the total is 300 + 100 = 400.
        x.quota_totale = x.quota_dedodurud + x.quota_anticipata;
    }
    // Compared before the move, while `piano` still holds the old rows.
    EsitoModifica e = esito(piano, p);
    piano = std::move(p);
    return e;
}

// Applies a change to one row of a manual plan. Other rows and the row count stay as they are, and
// the percentages are not brought to 100. As in ricalcola_piano, the caller's plan changes only on
// success.
EsitoModifica ricalcola_riga(Piano& piano, int riga, int colonna, std::string_view testo) {
    if (!cella_accettata(piano, VarianteGriglia::Manuale, riga, colonna, testo)) return {};
    Piano p = piano;
    RigaPiano& r = riga_di(p, riga);
    if (colonna == COL_NOTA) {
        r.nota_rata = std::string(testo);
    } else {
        std::optional<double> valore = valore_cella(testo);
        if (!valore) return {};
        imposta_colonna(r, colonna, *valore);
        // Any of the inputs may have changed, the cost included, so all the derived values are
        // computed again. Cost 2000, ordinary 20, change -5 and early 10 give 15 percent, 300 plus
        // 200, total 500.
        r.percentuale_totale = r.percentuale_dedodurud + r.riduzione_aumento;
        r.quota_dedodurud = r.costo_rata * r.percentuale_totale / 100;
        r.quota_anticipata = r.costo_rata * r.percentuale_anticipata / 100;
        r.quota_totale = r.quota_dedodurud + r.quota_anticipata;
    }
    EsitoModifica e = esito(piano, p);
    piano = std::move(p);
    return e;
}

// Adds a row at the end only, for the year after the last. An empty plan is refused because year
// and cost come from the row before, a full one because of the record's limit.
bool inserisci_riga(Piano& piano) {
    if (piano.righe.empty() || piano.righe.size() >= static_cast<std::size_t>(RIGHE_PIANO_MAX)) return false;
    const RigaPiano& ultima = piano.righe.back();
    RigaPiano nuova;
    nuova.anno_rata = static_cast<int16_t>(ultima.anno_rata + 1);
    nuova.costo_rata = ultima.costo_rata;
    piano.righe.push_back(std::move(nuova));
    return true;
}

bool elimina_riga(Piano& piano) {
    // One row always stays, so inserisci_riga() still has a year and a cost to continue from.
    if (piano.righe.size() <= 1) return false;
    piano.righe.pop_back();
    return true;
}

}  // namespace assets
