/*
 * Decides whether a new asset may be saved, builds its record and inserts it. The checks run first
 * and stop at the first objection; only data that pass are turned into a record, and the archive
 * is opened after that. The record builder relies on those checks and does not repeat them.
 * Refusals, store failures and ignored clicks travel back in the same result type, told apart by
 * its outcome.
 */
#include "assets/registrazione.h"

#include "assets/beni.h"
#include "assets/griglia.h"
#include "core/controlli.h"
#include "core/testo.h"

namespace assets {

using core::Valuta;

namespace {

RisultatoRegistrazione rifiuta(std::string messaggio, std::string titolo = {}, CampoBene campo = CampoBene::Nessuno) {
    RisultatoRegistrazione r;
    r.esito = EsitoRegistrazione::Rifiutata;
    r.rifiuto = Rifiuto{std::move(messaggio), core::MSG_ATTENZIONE, std::move(titolo), campo};
    return r;
}

bool troppo_lungo(const std::string& testo, int massimo) {
    return core::lunghezza_utf8(testo) > static_cast<std::size_t>(massimo);
}

}  // namespace

// Lengths come first, then date, then rate, and the first failure wins. The description is
// measured trimmed, as it will be stored, while the other texts are measured as typed.
std::optional<Rifiuto> controlla_campi_bene(const DatiRegistrazione& d) {
    if (troppo_lungo(core::senza_spazi(d.descrizione), LUNGHEZZA_DESCRIZIONE) ||
        troppo_lungo(d.categoria, LUNGHEZZA_CATEGORIA) || troppo_lungo(d.classe, LUNGHEZZA_CLASSE) ||
        troppo_lungo(d.riferimento_documento, LUNGHEZZA_DOCUMENTO) || troppo_lungo(d.note, LUNGHEZZA_NOTE))
        return Rifiuto{};
    if (auto r = controlla_data_acquisto(d.data_acquisto)) return r;
    return controlla_aliquota(d.aliquota);
}

// With a cost of 1000, 200 already depreciated leaves 800 and -50 leaves 1000. The result is
// negative when more than the cost was depreciated, which the save check refuses.
Valuta importo_da_ammortizzare(Valuta costo, Valuta importo_gia_ammortizzato) {
    return costo - (importo_gia_ammortizzato < Valuta() ? Valuta() : importo_gia_ammortizzato);
}

OriginePiano origine_piano(const DatiRegistrazione& d) {
    return {d.aliquota, anno_acquisto(d.data_acquisto), d.riduzione_primo_anno};
}

// A plan without rows or without a recorded origin never counts as superseded. Origins hold the
// year only, so moving the purchase date within the same year keeps the plan valid.
bool piano_superato(const DatiRegistrazione& d) {
    return d.origine_piano && !d.piano.righe.empty() && *d.origine_piano != origine_piano(d);
}

std::optional<RisultatoRegistrazione> controlla_registrazione(const DatiRegistrazione& d) {
    const std::string descrizione = core::senza_spazi(d.descrizione);
    // The default result is Ignorata, so an empty description ends the save silently.
    if (descrizione.empty()) return RisultatoRegistrazione{};
    const Valuta da_ammortizzare = importo_da_ammortizzare(d.costo, d.importo_gia_ammortizzato);
    if (da_ammortizzare < Valuta()) return rifiuta(MSG_IMPORTO_NEGATIVO);
    if (da_ammortizzare.zero()) return rifiuta(MSG_IMPORTO_ZERO);
    if (auto r = controlla_campi_bene(d)) {
        RisultatoRegistrazione esito;
        esito.esito = EsitoRegistrazione::Rifiutata;
        esito.rifiuto = *r;
        return esito;
    }
    // This follows the field checks because the comparison takes the year from the purchase date,
    // which has been checked by then.
    if (piano_superato(d)) return rifiuta(MSG_PIANO_SUPERATO, {}, CampoBene::Aliquota);
    const Valuta cento = Valuta::da_centesimi(10000);
    if (d.gia_ammortizzato && d.aliquota != cento) return rifiuta(MSG_GIA_AMMORTIZZATO_ALIQUOTA);
    // An empty plan passes this test and is caught below by its zero total.
    if (d.gia_ammortizzato && d.piano.righe.size() > 1) return rifiuta(MSG_GIA_AMMORTIZZATO_INCONGRUENZA);
    const Valuta totale = totale_quote(d.piano);
    if (totale.zero()) return rifiuta(MSG_NESSUNA_RATA);
    // Exact products may leave ten-thousandths over the cent: the amount is compared in cents.
    if (totale.arrotonda_centesimo() != da_ammortizzare) return rifiuta(MSG_TOTALE_QUOTE_DIVERSO, "Attenzione");
    // The record conversion refuses a longer plan and its result is not looked at later, so the
    // limit has to hold before the record is built.
    if (d.piano.righe.size() > static_cast<std::size_t>(RIGHE_PIANO_MAX)) return rifiuta({});
    return std::nullopt;
}

core::RecBeneAmmortizzabile record_registrazione(const DatiRegistrazione& d) {
    core::RecBeneAmmortizzabile rec;
    rec.descrizione = core::senza_spazi(d.descrizione);
    rec.categoria = d.categoria;
    rec.classe = d.classe;
    rec.data_acquisto = d.data_acquisto;
    rec.riferimento_documento = d.riferimento_documento;
    rec.costo = d.costo.in_double();
    Valuta gia = d.importo_gia_ammortizzato < Valuta() ? Valuta() : d.importo_gia_ammortizzato;
    rec.importo_gia_ammortizzato = gia.in_double();
    rec.importo_da_ammortizzare = importo_da_ammortizzare(d.costo, d.importo_gia_ammortizzato).in_double();
    rec.aliquota = d.aliquota.in_double();
    rec.riduzione_primo_anno = d.riduzione_primo_anno ? 1 : 0;
    rec.note = d.note;
    rec.dismesso = 0;
    rec.piano_manuale = 0;
    // The flags are reset on a copy, leaving the form's plan untouched. Only the first row can end
    // up booked, and only for an asset marked as already depreciated.
    Piano piano = d.piano;
    for (auto& riga : piano.righe) riga.rata_contabilizzata = false;
    if (d.gia_ammortizzato && !piano.righe.empty()) piano.righe[0].rata_contabilizzata = true;
    piano_in_record(piano, rec);
    return rec;
}

bool bene_presente(core::Contesto& ctx, const std::string& descrizione) {
    const std::string d = core::senza_spazi(descrizione);
    if (d.empty()) return false;
    ArchivioBeni ba(ctx);
    if (ba.stato() != core::STATO_OK) return false;
    core::RecBeneAmmortizzabile rec;
    return ba.cerca(d, rec) == core::STATO_OK;
}

RisultatoRegistrazione registra_bene(core::Contesto& ctx, const DatiRegistrazione& dati) {
    if (auto r = controlla_registrazione(dati)) return *r;
    core::RecBeneAmmortizzabile rec = record_registrazione(dati);
    RisultatoRegistrazione r;
    ArchivioBeni ba(ctx);
    if (ba.stato() != core::STATO_OK) {
        r.esito = EsitoRegistrazione::Fallita;
        return r;
    }
    // The insert can still find the description taken, even if an earlier look-up did not; that is
    // reported as a refusal, not as a store failure.
    int s = ba.inserisci(rec, r.chiave, true);
    if (s == STATO_BENE_PRESENTE) return rifiuta(MSG_BENE_PRESENTE);
    r.esito = s == core::STATO_OK ? EsitoRegistrazione::Registrata : EsitoRegistrazione::Fallita;
    return r;
}

}  // namespace assets
