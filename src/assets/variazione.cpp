/*
 * Saves changes to a stored asset: the whole form in one function, a plan typed by hand in the
 * other. Each checks its input before touching the store, then hands riscrivi_bene a check to run
 * inside the unit of work and a function that composes the new record. riscrivi_bene opens the
 * file, reads the stored asset, has the record composed from that copy and writes it back. The
 * outcome tells a refusal, which the caller shows, from a store failure, which is reported here.
 */
#include "assets/variazione.h"

#include <functional>
#include <optional>

#include "assets/beni.h"
#include "assets/griglia.h"
#include "core/errori.h"
#include "core/store/tracciato.h"
#include "core/testo.h"

namespace assets {

using core::Valuta;

namespace {

RisultatoRegistrazione rifiutata(Rifiuto r) {
    RisultatoRegistrazione esito;
    esito.esito = EsitoRegistrazione::Rifiutata;
    esito.rifiuto = std::move(r);
    return esito;
}

Rifiuto avviso(const char* messaggio, const char* titolo = "", CampoBene campo = CampoBene::Nessuno) {
    return Rifiuto{messaggio, core::MSG_ATTENZIONE, titolo, campo};
}

// The plan into the record's slots, each row taking the booked flag its slot has in the stored copy.
void piano_con_flag_registrati(const Piano& piano, const RecBeneAmmortizzabile& letto, RecBeneAmmortizzabile& rec) {
    // The order matters: the plan is laid into the record first, then its flags are replaced by
    // the stored ones. If slot 3 was booked after the form was loaded, it stays booked whatever
    // the form's row 3 says. The plan must not have more rows than the record has slots, which
    // both callers check.
    piano_in_record(piano, rec);
    for (std::size_t i = 0; i < piano.righe.size(); ++i) rec.rata_contabilizzata[i] = letto.rata_contabilizzata[i];
}

// In one unit of work: `prima` (a refusal ends it), the asset read again by `chiave` (not there: a beep, or the
// report of another failure; disposed: MSG_BENE_DISMESSO), `componi` makes the record from that copy, and the
// rewrite under the same key. Reports are shown once the unit is over.
RisultatoRegistrazione riscrivi_bene(core::Contesto& ctx, const std::string& chiave, int posizione,
                                     const std::function<std::optional<Rifiuto>(ArchivioBeni&)>& prima,
                                     const std::function<RecBeneAmmortizzabile(const RecBeneAmmortizzabile&)>& componi) {
    RisultatoRegistrazione r;
    r.esito = EsitoRegistrazione::Fallita;
    ArchivioBeni ba(ctx);
    if (ba.stato() != core::STATO_OK) return r;
    int s;
    // Stays at the write unless the read below fails, so that the report names the step that went
    // wrong.
    int operazione = core::OP_REGISTRAZIONE_DATI;
    std::optional<Rifiuto> rifiuto;
    {
        core::UnitaDiLavoro unita(ba.file());
        s = unita.stato();
        if (s == core::STATO_OK) rifiuto = prima(ba);
        RecBeneAmmortizzabile letto;
        if (s == core::STATO_OK && !rifiuto) {
            s = ba.leggi(chiave, letto);
            if (s == core::STATO_NON_TROVATO) {
                // A missing asset becomes an empty refusal, so the caller answers it and no store
                // error is reported.
                rifiuto = Rifiuto{};
                s = core::STATO_OK;
            } else if (s != core::STATO_OK) {
                operazione = core::OP_LETTURA_DATI;
            } else if (letto.dismesso == 1) {
                rifiuto = avviso(MSG_BENE_DISMESSO);
            }
        }
        if (s == core::STATO_OK && !rifiuto) {
            // The record is composed from the copy read in this same unit, not from what the form
            // loaded, and conferma is reached only if the write succeeds.
            s = ba.file().scrivi(chiave, componi(letto), core::AGGIORNA);
            if (s == core::STATO_OK) s = unita.conferma();
        }
    }
    // A refusal is set only while the status is good, so testing it first hides no store error.
    if (rifiuto) return rifiutata(*rifiuto);
    if (core::errore_archivio(ctx, s, operazione, core::ARCHIVIO_BENI, posizione) != core::STATO_OK) return r;
    r.esito = EsitoRegistrazione::Registrata;
    r.chiave = chiave;
    return r;
}

}  // namespace

RisultatoRegistrazione registra_variazione(core::Contesto& ctx, const DatiVariazione& dati) {
    const DatiRegistrazione& d = dati.campi;
    const std::string descrizione = core::senza_spazi(d.descrizione);
    if (descrizione.empty()) return RisultatoRegistrazione{};
    if (dati.chiave.empty()) return rifiutata(Rifiuto{});
    const Valuta da_ammortizzare = importo_da_ammortizzare(d.costo, d.importo_gia_ammortizzato);
    if (da_ammortizzare < Valuta()) return rifiutata(avviso(MSG_IMPORTO_NEGATIVO));
    // The amount computed from the fields and the one shown on the form can differ; zero in either
    // one stops the save.
    if (da_ammortizzare.zero() || dati.importo_da_ammortizzare.zero()) return rifiutata(avviso(MSG_IMPORTO_ZERO));
    if (auto r = controlla_campi_bene(d)) return rifiutata(*r);
    if (piano_superato(d)) return rifiutata(avviso(MSG_PIANO_SUPERATO, "", CampoBene::Aliquota));
    if (totale_quote(d.piano).zero()) return rifiutata(avviso(MSG_NESSUNA_RATA));
    // The record has a fixed number of slots, and the copy of the flags runs over each row of the
    // plan.
    if (d.piano.righe.size() > static_cast<std::size_t>(RIGHE_PIANO_MAX)) return rifiutata(Rifiuto{});

    auto unica = [&](ArchivioBeni& ba) -> std::optional<Rifiuto> {
        // Going from "Pressa" to "PRESSA" skips the lookup, as the folded texts are equal.
        if (core::maiuscolo(descrizione) == core::maiuscolo(dati.descrizione_caricata)) return std::nullopt;
        RecBeneAmmortizzabile altro;
        // The key tells the asset being changed from another one that has the same description.
        if (ba.cerca(descrizione, altro) == core::STATO_OK && ba.chiave() != dati.chiave)
            return avviso(MSG_DESCRIZIONE_REGISTRATA, "Errore", CampoBene::Descrizione);
        return std::nullopt;
    };
    auto componi = [&](const RecBeneAmmortizzabile& letto) {
        RecBeneAmmortizzabile rec = letto;
        rec.descrizione = descrizione;
        rec.categoria = d.categoria;
        rec.classe = d.classe;
        rec.aliquota = d.aliquota.in_double();
        rec.riferimento_documento = d.riferimento_documento;
        rec.data_acquisto = d.data_acquisto;
        rec.costo = d.costo.in_double();
        rec.importo_gia_ammortizzato =
            (d.importo_gia_ammortizzato < Valuta() ? Valuta() : d.importo_gia_ammortizzato).in_double();
        // The amount stored is the one shown; the one computed above serves only the checks.
        rec.importo_da_ammortizzare = dati.importo_da_ammortizzare.in_double();
        rec.riduzione_primo_anno = d.riduzione_primo_anno ? 1 : 0;
        rec.note = d.note;
        // riscrivi_bene has already refused a copy with `dismesso` at 1, so no disposal is wiped
        // here.
        rec.dismesso = 0;
        rec.data_dismissione.clear();
        rec.note_dismissione.clear();
        piano_con_flag_registrati(d.piano, letto, rec);
        return rec;
    };
    return riscrivi_bene(ctx, dati.chiave, POSIZIONE_VARIAZIONE, unica, componi);
}

RisultatoRegistrazione registra_piano_manuale(core::Contesto& ctx, const std::string& chiave, const Piano& piano) {
    if (chiave.empty() || piano.righe.empty() || piano.righe.size() > static_cast<std::size_t>(RIGHE_PIANO_MAX))
        return rifiutata(Rifiuto{});
    // The description does not change here, so there is nothing to look up before the read.
    auto nessun_controllo = [](ArchivioBeni&) -> std::optional<Rifiuto> { return std::nullopt; };
    auto componi = [&](const RecBeneAmmortizzabile& letto) {
        RecBeneAmmortizzabile rec = letto;
        piano_con_flag_registrati(piano, letto, rec);
        rec.piano_manuale = 1;
        return rec;
    };
    return riscrivi_bene(ctx, chiave, POSIZIONE_PIANO_MANUALE, nessun_controllo, componi);
}

}  // namespace assets
