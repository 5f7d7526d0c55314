/*
 * Removes a whole posting in one unit of work: it checks that no definitive print holds the
 * posting, deletes its lines, then reopens the deferred-VAT items they released or empties a
 * year-control flag, and confirms last. Each step hands on a store status, and the first one that
 * is not STATO_OK skips the rest, so the unit ends unconfirmed. Messages gather in a
 * `Segnalazioni` and are shown once the unit is over. The refusal check serves both the query made
 * before the question and the annulment itself, and the reopening for one line also serves the
 * deletion of a single line.
 */
#include "journal/annullamenti.h"

#include "accounts/iva_sospesa.h"
#include "core/errori.h"
#include "core/stampe_tenute.h"
#include "core/store/records/controllo_anno.h"
#include "core/store/store.h"
#include "core/valuta.h"
#include "journal/libro_giornale.h"
#include "journal/movimenti.h"
#include "journal/voci_rilasciate.h"

namespace journal {

using namespace core;

namespace {

constexpr int ARCHIVIO_CT = 2;
constexpr int ARCHIVIO_IS = 49;
constexpr int ARCHIVIO_IF = 53;
constexpr int POS_ITEM = 29767;
constexpr const char* CHIAVE_CONTROLLO_ANNO = "1";

// Position numbers passed along with error reports, so that a failure tells which step of which
// annulment it came from. With ChiusuraPatrimoniali a failed deletion or confirmation reports 388,
// a failed read of the control record 404 and a failed write 405.
struct Posizioni {
    int cancellazione, lettura_ct, scrittura_ct;
};
// The default serves the closing of the income-statement accounts and both deferred-VAT types; the
// latter use only `cancellazione`, since they never touch the control record.
Posizioni posizioni(TipoAnnullamento t) {
    switch (t) {
        case TipoAnnullamento::ChiusuraPatrimoniali: return {388, 404, 405};
        case TipoAnnullamento::BilancioApertura: return {407, 415, 416};
        default: return {372, 380, 381};
    }
}

// The item `riga` released (`corrisponde`), its key empty when none; a failed read reported.
int trova_partita(File<RecIvaSospesa>& file, int archivio, const RigaIva& riga, std::string& chiave,
                  RecIvaSospesa& trovato, Segnalazioni& s) {
    // Emptied first, because an empty key is how the caller learns that nothing matched while the
    // status is still good.
    chiave.clear();
    auto items = file.scorri();
    // The first match wins. `archivio` is more than an error number here: comparing it with
    // ARCHIVIO_IS tells `corrisponde` which side the item is on, so it must agree with the file
    // passed in.
    for (const RecIvaSospesa& item : items)
        if (corrisponde(item, riga, archivio == ARCHIVIO_IS)) {
            // The key belongs to the scan's current record, so it is taken before leaving the
            // loop.
            chiave = file.chiave_record();
            trovato = item;
            break;
        }
    s.errore_archivio(items.stato(), OP_LETTURA_DATI, archivio, POS_ITEM);
    return items.stato();
}

// Why posting `letto` cannot be annulled: the prints that hold it (`rifiuto_registrazione`), the settlements that
// hold the items it released among them (reopened, they would be collected and settled again). Empty when none; a
// failed read in the returned status, reported in `s`.
int tenuta_annullamento(Contesto& ctx, const MovimentoRegistrato& letto, std::string& rifiuto, Segnalazioni& s) {
    rifiuto.clear();
    // A posting that was not found has no lines: there is nothing to hold it, and `front()` below
    // needs at least one.
    if (letto.righe.empty()) return STATO_OK;
    int st = STATO_OK;
    rifiuto = rifiuto_registrazione(ctx, letto.righe.front().rec, st);
    s.errore_archivio(st, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POS_ITEM);
    return st;
}

// Empties the collection date of the item `riga` released; each item is reopened at most once.
int riapri_partita_iva_differita(File<RecIvaSospesa>& file, int archivio, const RigaIva& riga, Segnalazioni& s) {
    std::string chiave;
    RecIvaSospesa trovato;
    if (const int st = trova_partita(file, archivio, riga, chiave, trovato, s); st != STATO_OK) return st;
    if (chiave.empty()) return STATO_OK;  // nothing matches: the question told the user to check
    trovato.data_incasso.clear();
    // Written back under the key the scan gave, with the record as read, so the collection date is
    // the only field that changes.
    int st = file.scrivi(chiave, trovato, AGGIORNA);
    s.errore_archivio(st, OP_REGISTRAZIONE_DATI, archivio, POS_ITEM);
    return st;
}

// Reads the single control record, empties the fields of this type alone and writes the record
// back, so the other flags keep their values. A missing record is a failure like any other: its
// status goes back to the caller and prevents the confirmation.
int svuota_controllo_anno(Contesto& ctx, TipoAnnullamento tipo, const Posizioni& pos, Segnalazioni& s) {
    // Deferred-VAT postings have no flag in the control record, so they leave before the read and
    // do not depend on the record being there.
    if (tipo == TipoAnnullamento::IncassoIvaDifferita || tipo == TipoAnnullamento::PagamentoIvaDifferita)
        return STATO_OK;
    RecControlloAnno ct;
    int st = ctx.hnd_ct.leggi_uguale(CHIAVE_CONTROLLO_ANNO, ct);
    if (st != STATO_OK) {
        s.errore_archivio(st, OP_LETTURA_DATI, ARCHIVIO_CT, pos.lettura_ct);
        return st;
    }
    switch (tipo) {
        case TipoAnnullamento::ChiusuraEconomici: ct.chiusura_economici.clear(); break;
        case TipoAnnullamento::ChiusuraPatrimoniali: ct.chiusura_patrimoniali.clear(); break;
        case TipoAnnullamento::BilancioApertura:
            ct.bilancio_apertura.clear();
            ct.data_bilancio_apertura.clear();
            break;
        default: return STATO_OK;
    }
    st = ctx.hnd_ct.scrivi(CHIAVE_CONTROLLO_ANNO, ct, AGGIORNA);
    s.errore_archivio(st, OP_REGISTRAZIONE_DATI, ARCHIVIO_CT, pos.scrittura_ct);
    return st;
}

}  // namespace

int riapri_voce_della_riga(File<RecIvaSospesa>& iva, bool incasso, const RecMovContabile& r, Segnalazioni& s) {
    // `incasso_differito` gives an optional bool, and an empty optional differs from both true and
    // false. With `incasso` false, a line that is neither collection nor payment therefore leaves
    // here too, rather than passing for a payment.
    if (incasso_differito(r) != incasso) return STATO_OK;
    const std::optional<RigaIva> riga = riga_iva(incasso, r);
    return riga ? riapri_partita_iva_differita(iva, incasso ? ARCHIVIO_IS : ARCHIVIO_IF, *riga, s) : STATO_OK;
}

const char* domanda_annullamento(TipoAnnullamento tipo) {
    switch (tipo) {
        case TipoAnnullamento::IncassoIvaDifferita:
            return "La registrazione dell'incasso fattura con Iva ad esigibilità differita può essere solo "
                   "annullata. Lo scadenzario clienti non verrà aggiornato. Dopo l'annullamento verificare la "
                   "situazione Iva ad esigibilità differita. Confermare l'annullamento?";
        case TipoAnnullamento::PagamentoIvaDifferita:
            return "La registrazione del pagamento fattura con Iva a detraibilità differita può essere solo "
                   "annullata. Lo scadenzario fornitori non verrà aggiornato. Dopo l'annullamento verificare la "
                   "situazione Iva a detraibilità differita. Confermare l'annullamento?";
        case TipoAnnullamento::ChiusuraEconomici:
            return "Si vogliono annullare le registrazioni della chiusura conti economici ?";
        case TipoAnnullamento::ChiusuraPatrimoniali:
            return "Si vogliono annullare le registrazioni della chiusura conti patrimoniali ?";
        case TipoAnnullamento::BilancioApertura:
            return "Si vogliono annullare le registrazioni del bilancio d'apertura ?";
    }
    return "";
}

const char* titolo_annullamento(TipoAnnullamento tipo) {
    return tipo == TipoAnnullamento::IncassoIvaDifferita || tipo == TipoAnnullamento::PagamentoIvaDifferita
               ? "Attenzione"
               : "ATTENZIONE";
}

// An empty answer means "not held" only when `fallita` is false, as a failed read returns an empty
// text too; callers must test the flag first.
std::string rifiuto_annullamento(Contesto& ctx, TipoAnnullamento tipo, const std::string& numero, bool& fallita) {
    fallita = true;
    Segnalazioni s;
    std::string rifiuto;
    {
        PrimaNota prima_nota(ctx);
        MovimentoRegistrato letto;
        int st = prima_nota.stato();
        if (st == STATO_OK) {
            st = prima_nota.leggi(numero, letto);
            // A posting already gone is no failure: `letto` has no lines, so the check below finds
            // no refusal.
            if (st == STATO_NON_TROVATO) st = STATO_OK;
            else s.errore_archivio(st, OP_LETTURA_DATI, 8, posizioni(tipo).cancellazione);
        }
        if (st == STATO_OK) st = tenuta_annullamento(ctx, letto, rifiuto, s);
        fallita = st != STATO_OK;
    }
    // The block above has closed, so `prima_nota` is already destroyed when the messages appear.
    s.mostra(ctx);
    return rifiuto;
}

EsitoAnnullamento annulla_registrazione(Contesto& ctx, TipoAnnullamento tipo, const std::string& numero) {
    Segnalazioni s;
    const Posizioni pos = posizioni(tipo);
    const bool incasso = tipo == TipoAnnullamento::IncassoIvaDifferita;
    const bool pagamento = tipo == TipoAnnullamento::PagamentoIvaDifferita;

    // The deferred-VAT file is opened (created when missing) before the unit of work begins.
    File<RecIvaSospesa> iva;
    // At most one of the two flags is true, so `iva` holds the items of one side, or stays
    // unopened for the closings and the opening entry. Nothing has been put in `s` yet, so
    // returning here loses no message.
    if (incasso && accounts::apri_iva_sospesa(ctx, iva) != STATO_OK) return EsitoAnnullamento::Fallita;
    if (pagamento && accounts::apri_iva_sospesa_fornitori(ctx, iva) != STATO_OK) return EsitoAnnullamento::Fallita;

    EsitoAnnullamento esito = EsitoAnnullamento::Fallita;
    {
        PrimaNota prima_nota(ctx);
        PosizioniErrore p;
        p.cancellazione_riga = pos.cancellazione;
        prima_nota.imposta_posizioni(p);
        // Declared after `prima_nota`, so it is destroyed first: the unit ends before the journal
        // object does.
        UnitaDiLavoro unita(ctx.hnd_pr);
        int st = unita.stato();
        if (st == STATO_OK) st = prima_nota.stato();
        MovimentoRegistrato letto;
        if (st == STATO_OK) {
            st = prima_nota.leggi(numero, letto);
            if (st == STATO_NON_TROVATO) st = STATO_OK;  // already gone: nothing to remove
            else if (st != STATO_OK) s.errore_archivio(st, OP_LETTURA_DATI, 8, pos.cancellazione);
        }
        std::string rifiuto;
        // Asked again inside the unit, so that a print made while the user was answering the
        // question still stops the deletion.
        if (st == STATO_OK) st = tenuta_annullamento(ctx, letto, rifiuto, s);
        if (st == STATO_OK && !rifiuto.empty()) {
            s.messaggio(rifiuto, MSG_ATTENZIONE, "Attenzione");
            // Any status but STATO_OK makes the steps below skip themselves. A refusal therefore
            // also comes back as `Fallita`, with its text shown at the end.
            st = STATO_SILENZIOSO;
        }
        if (st == STATO_OK && !letto.righe.empty()) {
            // Left empty for the other types, so `elimina` receives a line filter for the opening
            // entry alone.
            std::function<bool(const RecMovContabile&)> con_progressivi;
            // The opening entry's account lines never entered the running totals; its transit lines, the only
            // ones with an item reference, did. Told apart by that, whatever order the lines were read in.
            if (tipo == TipoAnnullamento::BilancioApertura)
                con_progressivi = [](const RecMovContabile& r) { return !r.riferimento_partita.empty(); };
            // `elimina` returns an outcome, not a store status, and is given `s` for its messages;
            // -1 only stops the steps that follow and is not reported as a store error.
            if (prima_nota.elimina(letto, &s, con_progressivi) != EsitoMovimento::Fatto) st = -1;
        }
        if (st == STATO_OK && (incasso || pagamento)) {
            // Works on the lines held in memory, since the stored ones have just been deleted.
            // Every line is offered, and those that released nothing return STATO_OK and let the
            // loop go on.
            for (const RigaGiornale& r : letto.righe) {
                st = riapri_voce_della_riga(iva, incasso, r.rec, s);
                if (st != STATO_OK) break;
            }
        }
        if (st == STATO_OK) st = svuota_controllo_anno(ctx, tipo, pos, s);
        if (st == STATO_OK) {
            // Last of all, so that the deletion, the reopened items and the emptied flag take
            // effect together; a failed confirmation leaves `esito` at `Fallita`.
            st = unita.conferma();
            s.errore_archivio(st, OP_CANCELLAZIONE_DATI, 8, pos.cancellazione);
        }
        if (st == STATO_OK) esito = EsitoAnnullamento::Annullata;
    }
    // Reached on success and failure alike, after the unit has ended, to pair with the opening
    // made before it.
    if (incasso) accounts::chiudi_iva_sospesa(ctx, iva);
    if (pagamento) accounts::chiudi_iva_sospesa_fornitori(ctx, iva);
    s.mostra(ctx);
    return esito;
}

}  // namespace journal
