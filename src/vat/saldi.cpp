/*
 * Changes one field of the VAT balances record inside the unit of work that
 * `core::registra_definitiva` runs. The file is open only while `in_unita` runs; `rileggi` fills
 * `saldi_` from it, and the checks, the texts and the write all start from that copy. A read must
 * therefore come before a write, because the whole record is rewritten from the copy.
 */
#include "vat/saldi.h"

#include <charconv>

#include "core/errori.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "core/store/records/saldi_iva.h"
#include "vat/codici_iva.h"

namespace vat {

using namespace core;

// Months and quarters share the low fields: March and the third quarter both go to field 3.
int campo_del_periodo(TipoPeriodo, int numero) { return numero; }

SaldoIva::SaldoIva(Contesto& ctx, int campo, int posizione_lettura, int posizione_scrittura)
    : Definitiva(ARCHIVIO_SALDI_IVA, posizione_lettura, posizione_scrittura), ctx_(ctx), campo_(campo) {}

int SaldoIva::in_unita(const std::function<int()>& lavoro) {
    File<RecSaldiIva> si;
    if (apri_saldi_iva(ctx_, si) != STATO_OK) return STATO_SILENZIOSO;  // reported by the opening
    si_ = &si;
    const int s = core::in_unita(si, lavoro);
    // The file is a local object, so the pointer is cleared before it goes out of scope.
    si_ = nullptr;
    chiudi_saldi_iva(ctx_, si);
    return s;
}

int SaldoIva::rileggi() {
    // Outside a unit no file is open, and the read answers an error status instead of following a
    // null pointer.
    stato_lettura_ = si_ ? si_->leggi_uguale(CHIAVE_SALDI_IVA, saldi_) : STATO_ERRORE_DOS;
    return stato_lettura_;
}

bool SaldoIva::come_mostrato() const {
    // A copy is needed because `campo_saldi` takes a record it may change. The values are compared
    // exactly, and an empty `letti` holds at once.
    RecSaldiIva ora = saldi_;
    for (const CampoLetto& l : letti)
        if (campo_saldi(ora, l.campo) != l.valore) return false;
    return true;
}

namespace {

std::string testo_campo(int campo, double valore) { return std::to_string(campo) + ":" + detail::numero_in_testo(valore); }

// The field a text names; `altrimenti` for a text that names none.
int campo_di(const std::string& testo, int altrimenti) {
    int campo = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), campo);
    // "5:120.5" names field 5; "14:10", "abc" and a bare "5" give `altrimenti`. The end of the
    // text is tested before the character there is read.
    return errore == std::errc{} && fine != testo.data() + testo.size() && *fine == ':' && campo >= 1 && campo <= 13
               ? campo
               : altrimenti;
}

}  // namespace

std::string SaldoIva::testo_ora() const { return testo_ora_come(std::to_string(campo_) + ":"); }

std::string SaldoIva::testo_stampa() const { return testo_campo(campo_, importo.in_double()); }

std::string SaldoIva::testo_ora_come(const std::string& registrato) const {
    RecSaldiIva ora = saldi_;
    const int campo = campo_di(registrato, campo_);
    return testo_campo(campo, campo_saldi(ora, campo));
}

int SaldoIva::scrivi_testo(Segnalazioni& s, const std::string& testo) {
    const int campo = campo_di(testo, campo_);
    const std::size_t due_punti = testo.find(':');
    const std::size_t da = due_punti == std::string::npos ? 0 : due_punti + 1;
    double valore = 0;
    std::from_chars(testo.data() + da, testo.data() + testo.size(), valore);
    RecSaldiIva nuovi = saldi_;
    // The old value is kept only when the text names this store's own field, the one `prima`
    // answers for.
    if (campo == campo_) prima_ = campo_saldi(nuovi, campo);
    campo_saldi(nuovi, campo) = valore;
    const int st = si_->scrivi(CHIAVE_SALDI_IVA, nuovi, AGGIORNA);
    s.errore_archivio(st, OP_REGISTRAZIONE_DATI, archivio(), posizione_scrittura());
    // The copy follows the file only after a successful write, so a further call in the unit
    // builds on what was stored.
    if (st == STATO_OK) saldi_ = nuovi;
    return st;
}

EsitoSaldo esito_saldo(const SaldoIva& d, EsitoDefinitiva e) {
    switch (e) {
        case EsitoDefinitiva::Valida: return EsitoSaldo::Registrato;
        case EsitoDefinitiva::Superata: return EsitoSaldo::Cambiato;
        case EsitoDefinitiva::Fallita:
        case EsitoDefinitiva::Annullata: break;
    }
    // Both remaining outcomes end here, and the status of the last read tells a missing record
    // from another failure.
    return d.mancante() ? EsitoSaldo::Mancante : EsitoSaldo::Fallito;
}

EsitoSaldo imposta_saldo_iva(Contesto& ctx, int campo, Valuta importo, int posizione_lettura,
                             int posizione_scrittura, const std::vector<CampoLetto>& letti) {
    SaldoIva d(ctx, campo, posizione_lettura, posizione_scrittura);
    d.importo = importo;
    d.letti = letti;
    return esito_saldo(d, registra_definitiva(ctx, d));
}

}  // namespace vat
