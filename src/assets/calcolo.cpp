/*
 * Checks the input of a depreciation plan and computes its yearly rows. A check answers with an
 * empty optional when the value passes, and the first refusal ends the sequence; the registration
 * checks run before the ones shared with the change form. The plan is built in three steps: the
 * list of percentages, one row for each, then a correction of the last row. Sums are kept in
 * Valuta and become doubles only in the rows.
 */
#include "assets/calcolo.h"

#include "core/controlli.h"

namespace assets {

using core::Valuta;

namespace {

constexpr Valuta CENTO = Valuta::da_centesimi(10000);  // 100 %

Rifiuto beep() { return Rifiuto{}; }

}  // namespace

void mostra_rifiuto(core::Contesto& ctx, const Rifiuto& rifiuto) {
    ctx.beep();
    if (!rifiuto.messaggio.empty()) ctx.messaggio(rifiuto.messaggio, rifiuto.stile, rifiuto.titolo);
}

// The limits are whole percents, so times 100 they become hundredths: 2 gives 2.00, which passes,
// while 1.99 is refused.
std::optional<Rifiuto> controlla_aliquota(Valuta aliquota) {
    if (aliquota < Valuta::da_centesimi(ALIQUOTA_MINIMA * 100))
        return Rifiuto{MSG_ALIQUOTA_MINIMA, core::MSG_ATTENZIONE, "", CampoBene::Aliquota};
    if (aliquota > Valuta::da_centesimi(ALIQUOTA_MASSIMA * 100))
        return Rifiuto{MSG_ALIQUOTA_MASSIMA, core::MSG_ATTENZIONE, "", CampoBene::Aliquota};
    return std::nullopt;
}

std::optional<Rifiuto> controlla_data_acquisto(const std::string& data) {
    const std::string motivo = core::difetto_data(data, core::RegolaAnno::generale);
    if (motivo.empty()) return std::nullopt;
    return Rifiuto{core::data_non_valida(motivo), core::MSG_ATTENZIONE, "Errore", CampoBene::Data};
}

std::optional<Rifiuto> controlla_pianifica_variazione(const DatiPianifica& d) {
    // Tested before the range, which would otherwise answer a zero rate with the minimum-rate
    // message.
    if (d.aliquota.zero()) return beep();
    // A rate outside 2-100 would need more rows than the record holds (rate 1: 100 rows).
    if (auto r = controlla_aliquota(d.aliquota)) return r;
    // A negative amount would make a plan of negative instalments.
    if (d.importo_da_ammortizzare <= Valuta()) return beep();
    return controlla_data_acquisto(d.data_acquisto);
}

std::optional<Rifiuto> controlla_pianifica_registrazione(const DatiPianifica& d) {
    Valuta differenza = d.costo - d.importo_gia_ammortizzato;
    if (differenza < Valuta()) return Rifiuto{MSG_IMPORTO_NEGATIVO, core::MSG_ATTENZIONE, "", CampoBene::Nessuno};
    if (differenza.zero()) return Rifiuto{MSG_IMPORTO_ZERO, core::MSG_ATTENZIONE, "", CampoBene::Nessuno};
    return controlla_pianifica_variazione(d);
}

int anno_acquisto(const std::string& data) {
    // "15/03/2021" gives 2021; "1/3/21" ends in "3/21", where the slash makes it 0, a year
    // calcola_piano refuses.
    if (data.size() < 4) return 0;
    int anno = 0;
    for (char c : data.substr(data.size() - 4)) {
        if (c < '0' || c > '9') return 0;
        anno = anno * 10 + (c - '0');
    }
    return anno;
}

std::optional<Piano> calcola_piano(Valuta importo, Valuta aliquota, int anno, bool riduzione_primo_anno) {
    // A value in the optional means a refusal. Past this point the rate cannot be zero in the
    // divisions below, and the year plus at most 50 still fits the int16_t of the row.
    if (controlla_aliquota(aliquota) || anno < 1 || anno > 9999) return std::nullopt;
    const int64_t r = aliquota.decimillesimi();

    std::vector<Valuta> percentuali;
    if (!riduzione_primo_anno) {
        // 100 / rate rounded half to even: 40 % gives 2 rows, 8 % gives 12.
        int64_t righe = CENTO.decimillesimi() / r;
        int64_t resto = CENTO.decimillesimi() % r;
        // Done in integers to keep ties exact. 15 % gives 6 with 10 left over, more than half the
        // rate, so 7 rows; 40 % gives 2 with exactly half left over and stays at the even 2.
        if (2 * resto > r || (2 * resto == r && righe % 2 == 1)) ++righe;
        percentuali.assign(static_cast<std::size_t>(righe), aliquota);
    } else {
        // Half the rate first (exact for rates of up to three decimals), whole rates as long as they fit,
        // then what is left up to 100 %.
        Valuta meta = Valuta::da_decimillesimi(r / 2);
        // 30 % gives 15, 30, 30 and a last 25; 40 % gives 20, 40, 40 and no further row, because
        // nothing is left.
        percentuali.push_back(meta);
        int64_t piene = (CENTO - meta).decimillesimi() / r;
        percentuali.insert(percentuali.end(), static_cast<std::size_t>(piene), aliquota);
        Valuta resto = CENTO - meta - aliquota * piene;
        if (resto > Valuta()) percentuali.push_back(resto);
    }

    Piano piano;
    Valuta totale;
    for (std::size_t i = 0; i < percentuali.size(); ++i) {
        RigaPiano riga;
        riga.anno_rata = static_cast<int16_t>(anno + static_cast<int>(i));
        riga.costo_rata = importo.in_double();
        riga.percentuale_dedodurud = percentuali[i].in_double();
        riga.percentuale_totale = riga.percentuale_dedodurud;
        // This share stays an unrounded double; only quota_totale is rounded to the cent and
        // summed for the correction below.
        riga.quota_dedodurud = riga.costo_rata * riga.percentuale_totale / 100;
        Valuta quota = importo.percentuale_al_centesimo(percentuali[i]);
        totale += quota;
        riga.quota_totale = quota.in_double();
        piano.righe.push_back(std::move(riga));
    }
    // The last row takes what the rounding, or a rate that does not divide 100, left over.
    RigaPiano& ultima = piano.righe.back();
    // For 1000.00 at 40 % the two rows start at 400.00 each and the last becomes 600.00; at 15 %
    // seven rows of 150.00 exceed the amount and the last drops to 100.00. Its percentage is not
    // adjusted.
    ultima.quota_totale = (Valuta::da_double(ultima.quota_totale) + importo - totale).in_double();
    return piano;
}

}  // namespace assets
