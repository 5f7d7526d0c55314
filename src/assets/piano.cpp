/*
 * Moves plan rows between memory, the asset record's parallel arrays and the text of the grid
 * cells. Numeric cells go through one column switch and then one rounding step, which works on
 * decimal digits so that the shown cents do not depend on binary error. Rounding touches the
 * displayed text only: both record conversions copy the doubles unchanged. The record stores the
 * index of its last row rather than a count, so each conversion shifts by one.
 */
#include "assets/piano.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/valuta.h"

namespace assets {

namespace {

// The value to the cent, half away from zero, from the decimal the double stands for: an exact product such
// as 0,00495 shows 0,00, not the 0,01 that a first rounding to four decimals would give.
core::Valuta al_centesimo(double v) {
    // Infinity and NaN have no digits for the loops below to read, so they come out as a default
    // Valuta.
    if (!std::isfinite(v)) return {};
    // The clamp keeps the cents at 9.0e15 or less, well inside int64_t.
    constexpr double limite = 9.0e13;
    if (v > limite) v = limite;
    if (v < -limite) v = -limite;
    char buf[400];
    // Without a precision, to_chars writes the shortest decimal that reads back as the same
    // double: 1.005 gives "1.005" although the stored value lies slightly below, and so rounds up
    // to 1.01.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
    bool negativo = !s.empty() && s.front() == '-';
    if (negativo) s.remove_prefix(1);
    int64_t centesimi = 0;
    std::size_t i = 0;
    for (; i < s.size() && s[i] != '.'; ++i) centesimi = centesimi * 10 + (s[i] - '0');
    int decimali = 0;
    bool arrotonda = false;
    if (i < s.size()) ++i;  // the point
    for (; i < s.size(); ++i, ++decimali) {
        if (decimali < 2) {
            centesimi = centesimi * 10 + (s[i] - '0');
        } else {
            // The third decimal alone decides; later digits cannot change a half-away-from-zero
            // result. For 0.00495 it is 4, so the cents stay 0.
            arrotonda = s[i] >= '5';
            break;
        }
    }
    // Short fractions are padded: "12.5" has reached 125 here and becomes 1250, "7" becomes 700.
    for (; decimali < 2; ++decimali) centesimi *= 10;
    // Rounding happens on the magnitude and the sign returns afterwards, so -1.005 gives -1.01.
    if (arrotonda) ++centesimi;
    return core::Valuta::da_centesimi(negativo ? -centesimi : centesimi);
}

}  // namespace

double valore_colonna(const RigaPiano& r, int colonna) {
    switch (colonna) {
        case COL_ANNO: return r.anno_rata;
        case COL_COSTO: return r.costo_rata;
        case COL_PERC_ORDINARIA: return r.percentuale_dedodurud;
        case COL_RIDUZIONE_AUMENTO: return r.riduzione_aumento;
        case COL_PERC_TOTALE: return r.percentuale_totale;
        case COL_QUOTA_ORDINARIA: return r.quota_dedodurud;
        case COL_PERC_ANTICIPATA: return r.percentuale_anticipata;
        case COL_QUOTA_ANTICIPATA: return r.quota_anticipata;
        case COL_QUOTA_TOTALE: return r.quota_totale;
        default: return 0;
    }
}

void imposta_colonna(RigaPiano& r, int colonna, double v) {
    switch (colonna) {
        // The fraction is dropped, 2024.9 giving 2024; the value must fit int16_t for the
        // conversion to be defined.
        case COL_ANNO: r.anno_rata = static_cast<int16_t>(v); break;
        case COL_COSTO: r.costo_rata = v; break;
        case COL_PERC_ORDINARIA: r.percentuale_dedodurud = v; break;
        case COL_RIDUZIONE_AUMENTO: r.riduzione_aumento = v; break;
        case COL_PERC_TOTALE: r.percentuale_totale = v; break;
        case COL_QUOTA_ORDINARIA: r.quota_dedodurud = v; break;
        case COL_PERC_ANTICIPATA: r.percentuale_anticipata = v; break;
        case COL_QUOTA_ANTICIPATA: r.quota_anticipata = v; break;
        case COL_QUOTA_TOTALE: r.quota_totale = v; break;
        default: break;
    }
}

std::string testo_cella(const Piano& piano, int riga, int colonna) {
    // An empty plan has -1 as its last row, so every row index is turned away here before the
    // vector is read.
    if (riga < 0 || riga > piano.ultima_riga()) return {};
    const RigaPiano& r = piano.righe[static_cast<std::size_t>(riga)];
    switch (colonna) {
        case COL_NUMERO: return std::to_string(riga + 1);
        case COL_ANNO: return std::to_string(r.anno_rata);
        case COL_COSTO:
        case COL_QUOTA_ORDINARIA:
        case COL_QUOTA_ANTICIPATA:
        case COL_QUOTA_TOTALE: return al_centesimo(valore_colonna(r, colonna)).formatta();
        case COL_PERC_ORDINARIA:
        case COL_RIDUZIONE_AUMENTO:
        case COL_PERC_TOTALE:
        case COL_PERC_ANTICIPATA: return al_centesimo(valore_colonna(r, colonna)).formatta_semplice();
        case COL_NOTA: return r.nota_rata;
        default: return {};
    }
}

// The result is an index, so 12 means thirteen rows; -1 becomes 0 and 61 becomes 60. Callers can
// loop up to it inclusively without leaving the 61 slots.
int ultima_riga_record(const core::RecBeneAmmortizzabile& rec) {
    return rec.numero_rate < 0 ? 0 : rec.numero_rate >= RIGHE_PIANO_MAX ? RIGHE_PIANO_MAX - 1 : rec.numero_rate;
}

// Yields at least one row, because index 0 is read even when the stored count is negative.
Piano piano_da_record(const core::RecBeneAmmortizzabile& rec) {
    const int ultima = ultima_riga_record(rec);
    Piano p;
    for (std::size_t i = 0; i <= static_cast<std::size_t>(ultima); ++i) {
        RigaPiano r;
        r.anno_rata = rec.anno_rata[i];
        r.costo_rata = rec.costo_rata[i];
        r.percentuale_dedodurud = rec.percentuale_dedodurud[i];
        r.riduzione_aumento = rec.riduzione_aumento[i];
        r.percentuale_totale = rec.percentuale_totale[i];
        r.quota_dedodurud = rec.quota_dedodurud[i];
        r.percentuale_anticipata = rec.percentuale_anticipata[i];
        r.quota_anticipata = rec.quota_anticipata[i];
        r.quota_totale = rec.quota_totale[i];
        r.nota_rata = rec.nota_rata[i];
        // Only the value 1 means booked; any other number reads as not booked and would be written
        // back as 0.
        r.rata_contabilizzata = rec.rata_contabilizzata[i] == 1;
        p.righe.push_back(std::move(r));
    }
    return p;
}

bool piano_in_record(const Piano& piano, core::RecBeneAmmortizzabile& rec) {
    // The size is checked before anything is cleared, which is what keeps a refused record intact.
    if (piano.righe.empty() || piano.righe.size() > static_cast<std::size_t>(RIGHE_PIANO_MAX)) return false;
    // Clearing every array first stops rows of a longer earlier plan from surviving behind a
    // shorter one.
    rec.anno_rata = {};
    rec.costo_rata = {};
    rec.percentuale_dedodurud = {};
    rec.riduzione_aumento = {};
    rec.percentuale_totale = {};
    rec.quota_dedodurud = {};
    rec.percentuale_anticipata = {};
    rec.quota_anticipata = {};
    rec.quota_totale = {};
    rec.nota_rata = {};
    rec.rata_contabilizzata = {};
    for (std::size_t i = 0; i < piano.righe.size(); ++i) {
        const RigaPiano& r = piano.righe[i];
        rec.anno_rata[i] = r.anno_rata;
        rec.costo_rata[i] = r.costo_rata;
        rec.percentuale_dedodurud[i] = r.percentuale_dedodurud;
        rec.riduzione_aumento[i] = r.riduzione_aumento;
        rec.percentuale_totale[i] = r.percentuale_totale;
        rec.quota_dedodurud[i] = r.quota_dedodurud;
        rec.percentuale_anticipata[i] = r.percentuale_anticipata;
        rec.quota_anticipata[i] = r.quota_anticipata;
        rec.quota_totale[i] = r.quota_totale;
        rec.nota_rata[i] = r.nota_rata;
        rec.rata_contabilizzata[i] = r.rata_contabilizzata ? 1 : 0;
    }
    // Five rows store 4. The size check above guarantees a result from 0 to 60.
    rec.numero_rate = static_cast<int16_t>(piano.righe.size() - 1);
    return true;
}

}  // namespace assets
