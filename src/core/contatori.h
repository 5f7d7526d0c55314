#pragma once
// Counters of the working year ("pr") and the inserts that number a record from one of them.
#include <cstdint>
#include <functional>
#include <string>

#include "core/contesto.h"
#include "core/store/records/contatore.h"
#include "core/store/store.h"

namespace core {

// Record keys made from a number: zero-padded ("00000042") or a blank and the digits (" 42").
std::string chiave_con_zeri(int64_t numero, int cifre = 8);
std::string chiave_con_spazio(int64_t numero);

enum class FormatoChiave { Zeri8, Spazio };
// Whether a number still fits a key of that format (8 characters).
bool numero_nella_chiave(int64_t numero, FormatoChiave formato);

// Takes the next number of a counter: read, raise by one and write back inside one transaction, so two PCs
// never get the same number. Failures are reported (archive 4, the given positions) and nothing is written.
int prendi_numero(Contesto& ctx, File<RecContatore>& pr, const std::string& chiave, int32_t& numero,
                  int posizione_lettura = 0, int posizione_scrittura = 0);

// The status of an insert-only write under `chiave`, its refusal checked: STATO_CHIAVE_ESISTENTE only when a
// record is found under the key, so that a loop trying the next number never runs on a write refused for another
// reason (STATO_SCRITTURA_RIFIUTATA) or on a file it cannot read (the read's status).
template <class R>
int inserimento_verificato(File<R>& file, const std::string& chiave, int stato) {
    if (stato != STATO_CHIAVE_ESISTENTE) return stato;
    Riga riga;
    std::string k = chiave;
    int s = file.leggi_riga(File<R>::Indice::Primaria, LEGGI_UGUALE, k, riga);
    return s == STATO_OK ? STATO_CHIAVE_ESISTENTE : s == STATO_NON_TROVATO ? STATO_SCRITTURA_RIFIUTATA : s;
}

// The same with a write of the caller's own: `scrivi` inserts the record under a key and answers the write's
// status through inserimento_verificato, so that a key already taken moves on to the next number.
int inserisci_numerato(Contesto& ctx, File<RecContatore>& pr, const std::function<int(const std::string&)>& scrivi,
                       const std::string& contatore, FormatoChiave formato, int posizione_lettura,
                       int posizione_scrittura, int32_t& numero);

// Writes `rec` into `target` under the next number of `contatore`, moving past numbers already used in the
// file (a counter lagging behind its file). The target write's status is returned unreported: the caller
// reports it with a position of its own. A number that no longer fits the key is refused with a message.
template <class R>
int inserisci_numerato(Contesto& ctx, File<RecContatore>& pr, File<R>& target, const std::string& contatore,
                       FormatoChiave formato, const R& rec, int posizione_lettura, int posizione_scrittura,
                       int32_t& numero) {
    return inserisci_numerato(
        ctx, pr,
        [&](const std::string& chiave) {
            return inserimento_verificato(target, chiave, target.scrivi(chiave, rec, INSERISCI));
        },
        contatore,
        formato, posizione_lettura, posizione_scrittura, numero);
}

// Journal lines, document rows and VAT register lines.
template <class R>
int inserisci_movimento(Contesto& c, File<RecContatore>& pr, File<R>& mc, const R& rec, int32_t& numero) {
    return inserisci_numerato(c, pr, mc, "mc", FormatoChiave::Zeri8, rec, 224, 225, numero);
}
template <class R>
int inserisci_riga_documento(Contesto& c, File<RecContatore>& pr, File<R>& tt, const R& rec, int32_t& numero) {
    return inserisci_numerato(c, pr, tt, "dati", FormatoChiave::Spazio, rec, 228, 229, numero);
}
template <class R>
int inserisci_iva_vendite(Contesto& c, File<RecContatore>& pr, File<R>& iv, const R& rec, int32_t& numero) {
    return inserisci_numerato(c, pr, iv, "iv", FormatoChiave::Spazio, rec, 244, 245, numero);
}
template <class R>
int inserisci_iva_acquisti(Contesto& c, File<RecContatore>& pr, File<R>& ia, const R& rec, int32_t& numero) {
    return inserisci_numerato(c, pr, ia, "ia", FormatoChiave::Spazio, rec, 267, 268, numero);
}
template <class R>
int inserisci_iva_corrispettivi(Contesto& c, File<RecContatore>& pr, File<R>& ic, const R& rec, int32_t& numero) {
    return inserisci_numerato(c, pr, ic, "ic", FormatoChiave::Spazio, rec, 295, 296, numero);
}

// Copies from a record just read into the record about to be written, for the files whose writers keep the
// other fields of the record they write.
void copia_contatore(const RecContatore& letto, RecContatore& da_scrivere);

}  // namespace core
