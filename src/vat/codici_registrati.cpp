#include "vat/codici_registrati.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <tuple>

#include "core/stampe_tenute.h"
#include "core/store/tracciato.h"
#include "vat/registri_iva.h"

namespace vat {

using namespace core;

namespace {

// The rate a line holds (" 22", "4.5"), none when it holds none; read whatever the locale.
std::optional<double> aliquota_della_riga(const std::string& testo) {
    const auto da = testo.find_first_not_of(' ');
    if (da == std::string::npos) return std::nullopt;
    const auto a = testo.find_last_not_of(' ') + 1;
    double v = 0;
    const auto [fine, errore] = std::from_chars(testo.data() + da, testo.data() + a, v);
    if (errore != std::errc() || fine != testo.data() + a) return std::nullopt;
    return v;
}

}  // namespace

std::optional<std::size_t> slot_codice(const TabellaRegistro& t, const std::string& codice) {
    const std::string chiave = maiuscolo(codice);
    for (std::size_t n = 0; n < t.size(); ++n) {
        const std::string& c = t[n].codice.codice_iva;
        if (!c.empty() && maiuscolo(c) == chiave) return n;
    }
    return std::nullopt;
}

CodiciRegistrati::CodiciRegistrati(const TabellaRegistro& tabella) : tabelle_{{tabella, false}} {}

CodiciRegistrati::CodiciRegistrati(const TabellaRegistro& tabella, const LiquidazioniStampate& stampate)
    : CodiciRegistrati(tabella) {
    for (const auto& [periodo, cifre] : stampate.cifre) {
        const auto [da, a] = mesi_del_periodo(periodo);
        if (da < 1 || a > 12) continue;
        tabelle_.push_back({cifre.codici, true});
        for (int m = da; m <= a; ++m) mesi_[static_cast<std::size_t>(m)] = tabelle_.size() - 1;
    }
}

CodiciRegistrati CodiciRegistrati::del_periodo(const TabellaRegistro& tabella, const CifreLiquidazione* stampata) {
    if (!stampata) return CodiciRegistrati(tabella);
    CodiciRegistrati c(stampata->codici);
    c.tabelle_[0].stampata = true;
    return c;
}

const CodiciRegistrati::Tabella& CodiciRegistrati::del_mese(const std::string& mese) const {
    const int m = std::atoi(mese.c_str());
    return tabelle_[m >= 1 && m <= 12 ? mesi_[static_cast<std::size_t>(m)] : 0];
}

std::optional<CodiceRiga> CodiciRegistrati::riga(const std::string& mese, const std::string& codice,
                                                 const std::string& aliquota) const {
    const Tabella& t = del_mese(mese);
    const auto n = slot_codice(t.codici, codice);
    if (!n) return std::nullopt;
    CodiceRiga r{*n, t.codici[*n].codice};
    // A print counted by the rates it kept; otherwise the rate the line was registered at stays its own.
    if (!t.stampata)
        if (const auto a = aliquota_della_riga(aliquota)) r.codice.aliquota = *a;
    return r;
}

void SommeCodici::aggiungi(const CodiceRiga& codice, Valuta imponibile, Valuta imposta) {
    const auto chiave = [](const CodiceRiga& c) {
        return std::tuple(c.slot, c.codice.percentuale_indetraibile, Valuta::da_double(c.codice.aliquota));
    };
    auto it = std::lower_bound(righe.begin(), righe.end(), chiave(codice),
                               [&](const SommaCodice& s, const auto& k) { return chiave(s.codice) < k; });
    if (it == righe.end() || chiave(it->codice) != chiave(codice)) it = righe.insert(it, {codice, {}, {}});
    it->imponibile += imponibile;
    it->imposta += imposta;
}

bool SommeCodici::aggiungi(const CodiciRegistrati& codici, const std::string& mese, const std::string& codice,
                           const std::string& aliquota, double imponibile, double imposta) {
    const auto c = codici.riga(mese, codice, aliquota);
    if (!c) return false;
    aggiungi(*c, Valuta::da_double(imponibile), Valuta::da_double(imposta));
    return true;
}

bool SommeCodici::con_importi() const {
    return std::any_of(righe.begin(), righe.end(),
                       [](const SommaCodice& s) { return !s.imponibile.zero() || !s.imposta.zero(); });
}

std::optional<CodiciRegistrati> codici_dell_anno(Contesto& ctx, const TabellaRegistro& oggi) {
    LiquidazioniStampate stampate;
    if (leggi_liquidazioni_stampate(ctx, stampate) != STATO_OK) return std::nullopt;
    return CodiciRegistrati(oggi, stampate);
}

std::string SommeRegistro::aggiungi(CodiciRighe& note, const std::string& mese, const std::string& codice_iva,
                                    const std::string& aliquota, const std::string& registro, Valuta imponibile,
                                    Valuta iva, const char* nota_differita) {
    std::string nota = note.nota(codice_iva);
    if (const auto c = codici.riga(mese, codice_iva, aliquota)) somme.aggiungi(*c, imponibile, iva);
    if (!sezione_differita(registro)) return nota;
    imponibile_differita += imponibile;
    iva_differita += iva;
    return nota_differita;
}

}  // namespace vat
