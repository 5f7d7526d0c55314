/*
 * Works out which code, rate and non-deductible share a VAT register line counts by, and sums
 * lines under that answer. The rate and share come from the line, while a table chosen by
 * settlement period gives the slot and description, with the table at index 0 as the fallback.
 * CodiciRegistrati builds the answer, SommeCodici keeps its rows sorted by it, and SommeRegistro
 * joins the two for a register run. Codes are compared as codice_piegato gives them, so both sides
 * must be folded.
 */
#include "vat/codici_registrati.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <tuple>

#include "core/stampe_tenute.h"
#include "core/store/tracciato.h"
#include "vat/codici_iva.h"
#include "vat/registri_iva.h"

namespace vat {

using namespace core;

// Blanks are trimmed by hand because from_chars does not skip them, and the number must fill what
// is left: " 22" gives 22, while "22%" and "4,5" give none.
std::optional<double> aliquota_della_riga(const std::string& testo) {
    const auto da = testo.find_first_not_of(' ');
    if (da == std::string::npos) return std::nullopt;
    const auto a = testo.find_last_not_of(' ') + 1;
    double v = 0;
    const auto [fine, errore] = std::from_chars(testo.data() + da, testo.data() + a, v);
    if (errore != std::errc() || fine != testo.data() + a) return std::nullopt;
    return v;
}

// The first line with a code wins, as emplace leaves an existing entry alone: a code added at 22
// and then at 10 stays at 22.
void CodiciDelDocumento::aggiungi(const std::string& codice, const std::string& aliquota, int16_t indetraibile) {
    const std::string piegato = codice_piegato(codice);
    if (!piegato.empty()) codici_.emplace(piegato, Registrato{aliquota_della_riga(aliquota), indetraibile});
}

RecCodiceIva CodiciDelDocumento::registrato(const std::string& codice, RecCodiceIva tabella) const {
    const auto it = codici_.find(codice_piegato(codice));
    if (it == codici_.end()) return tabella;
    // A rate text without a number leaves the table's rate, but the share is replaced even when it
    // is 0.
    if (it->second.aliquota) tabella.aliquota = *it->second.aliquota;
    tabella.percentuale_indetraibile = it->second.indetraibile;
    return tabella;
}

std::optional<std::size_t> slot_codice(const TabellaRegistro& t, const std::string& codice) {
    const std::string chiave = codice_piegato(codice);
    // An empty key would match the first slot whose own code folds to nothing.
    if (chiave.empty()) return std::nullopt;
    for (std::size_t n = 0; n < t.size(); ++n)
        if (codice_piegato(t[n].codice.codice_iva) == chiave) return n;
    return std::nullopt;
}

CodiciRegistrati::Tabella::Tabella(const TabellaRegistro& t) : codici(t) {
    for (std::size_t n = 0; n < t.size(); ++n) piegati[n] = codice_piegato(t[n].codice.codice_iva);
}

std::optional<std::size_t> CodiciRegistrati::Tabella::slot(const std::string& piegato) const {
    for (std::size_t n = 0; n < piegati.size(); ++n)
        if (!piegati[n].empty() && piegati[n] == piegato) return n;
    return std::nullopt;
}

CodiciRegistrati::CodiciRegistrati(const TabellaRegistro& tabella) { tabelle_.emplace_back(tabella); }

CodiciRegistrati::CodiciRegistrati(const TabellaRegistro& tabella, const LiquidazioniStampate& stampate)
    : CodiciRegistrati(tabella) {
    for (const auto& [periodo, cifre] : stampate.cifre) {
        tabelle_.emplace_back(cifre.codici);
        // Periods hold indexes, not pointers, because the vector may move its tables as it grows.
        // The delegated constructor has taken index 0, so the first period gets 1.
        periodi_[periodo] = tabelle_.size() - 1;
    }
}

CodiciRegistrati CodiciRegistrati::del_periodo(const TabellaRegistro& tabella, const std::string& periodo,
                                               const CifreLiquidazione* stampata) {
    CodiciRegistrati c(tabella);
    if (!stampata) return c;
    c.tabelle_.emplace_back(stampata->codici);
    c.periodi_[periodo] = 1;
    return c;
}

const CodiciRegistrati::Tabella& CodiciRegistrati::del_periodo(const std::string& periodo) const {
    // An empty or unknown period gives index 0. The result refers into tabelle_, and quota_contata
    // compares its address to tell the base table from a print's.
    const auto t = periodo.empty() ? periodi_.end() : periodi_.find(periodo);
    return tabelle_[t == periodi_.end() ? 0 : t->second];
}

std::optional<CodiceRiga> CodiciRegistrati::riga(const std::string& periodo, const std::string& codice,
                                                 const std::string& aliquota, int16_t indetraibile) const {
    const std::string piegato = codice_piegato(codice);
    if (piegato.empty()) return std::nullopt;
    const Tabella& t = del_periodo(periodo);
    std::optional<std::size_t> n = t.slot(piegato);
    // The line counts by what it carries; the print of its period, or else the table, only names it.
    const TabellaRegistro* nomi = &t.codici;
    // A code the period's print did not keep may still be in the base table; nomi moves together
    // with n, so the slot is read from the table it was found in.
    if (!n) {
        nomi = &tabelle_[0].codici;
        n = tabelle_[0].slot(piegato);
    }
    CodiceRiga r;
    // NUMERO_SLOT is one past the last slot, so SommeCodici sorts unknown codes after the known
    // ones.
    r.slot = n ? *n : static_cast<std::size_t>(NUMERO_SLOT);
    r.codice.codice_iva = piegato;
    r.codice.descrizione = n ? (*nomi)[*n].codice.descrizione : piegato;
    const auto a = aliquota_della_riga(aliquota);
    // Text " 22" counts at 22 even where the table says 20; blank text takes the table's 20, or 0
    // when no table has the code, which esente() reads as exempt.
    r.codice.aliquota = a ? *a : n ? (*nomi)[*n].codice.aliquota : 0;
    r.codice.percentuale_indetraibile = indetraibile;
    return r;
}

int16_t CodiciRegistrati::quota_contata(const std::string& periodo, const std::string& codice, bool* stampata) const {
    const std::string piegato = codice_piegato(codice);
    if (stampata) *stampata = false;
    if (piegato.empty()) return 0;
    const Tabella& t = del_periodo(periodo);
    if (const auto n = t.slot(piegato)) {
        if (stampata) *stampata = &t != &tabelle_[0];
        return t.codici[*n].codice.percentuale_indetraibile;
    }
    if (const auto n = tabelle_[0].slot(piegato)) return tabelle_[0].codici[*n].codice.percentuale_indetraibile;
    return 0;
}

// Since righe stays sorted by this key, a binary search finds either the row or the place to
// insert it. The same code at 10 and at 22 makes two rows, 10 first. The tuple refers to the code
// string without copying it, so a key must not outlive its CodiceRiga.
void SommeCodici::aggiungi(const CodiceRiga& codice, Valuta imponibile, Valuta imposta) {
    const auto chiave = [](const CodiceRiga& c) {
        return std::tuple<std::size_t, const std::string&, int16_t, Valuta>(
            c.slot, c.codice.codice_iva, c.codice.percentuale_indetraibile, Valuta::da_double(c.codice.aliquota));
    };
    auto it = std::lower_bound(righe.begin(), righe.end(), chiave(codice),
                               [&](const SommaCodice& s, const auto& k) { return chiave(s.codice) < k; });
    if (it == righe.end() || chiave(it->codice) != chiave(codice)) it = righe.insert(it, {codice, {}, {}});
    it->imponibile += imponibile;
    it->imposta += imposta;
}

bool SommeCodici::aggiungi(const CodiciRegistrati& codici, const std::string& periodo, const std::string& codice,
                           const std::string& aliquota, double imponibile, double imposta, int16_t indetraibile) {
    const auto c = codici.riga(periodo, codice, aliquota, indetraibile);
    if (!c) return false;
    aggiungi(*c, Valuta::da_double(imponibile), Valuta::da_double(imposta));
    return true;
}

bool SommeCodici::con_importi() const {
    // Each row is judged by itself: rows of 100 and -100 give true though their total is zero.
    return std::any_of(righe.begin(), righe.end(),
                       [](const SommaCodice& s) { return !s.imponibile.zero() || !s.imposta.zero(); });
}

std::optional<CodiciRegistrati> codici_dell_anno(Contesto& ctx, const TabellaRegistro& oggi) {
    LiquidazioniStampate stampate;
    if (leggi_liquidazioni_stampate(ctx, stampate) != STATO_OK) return std::nullopt;
    return CodiciRegistrati(oggi, stampate);
}

std::string SommeRegistro::aggiungi(CodiciRighe& note, const std::string& documento,
                                    const std::string& periodo, const std::string& codice_iva,
                                    const std::string& aliquota, std::optional<int16_t> indetraibile,
                                    const std::string& registro, Valuta imponibile, Valuta iva,
                                    const char* nota_differita) {
    std::string nota = note.nota(codice_iva, aliquota, indetraibile);
    // A line that togli takes out skips only somme; its note and the deferred sums below are still
    // worked out.
    if (!fuori_totali.togli(documento, codice_iva, imponibile, iva))
        if (const auto c = codici.riga(periodo, codice_iva, aliquota, indetraibile.value_or(0)))
            somme.aggiungi(*c, imponibile, iva);
    if (!sezione_differita(registro)) return nota;
    imponibile_differita += imponibile;
    iva_differita += iva;
    return nota_differita;
}

}  // namespace vat
