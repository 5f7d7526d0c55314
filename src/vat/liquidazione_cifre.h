#pragma once
// What a settlement printed for good keeps of its figures beside its print's record: the VAT codes as it read
// them (rate, non-deductible share, description), its blocks of deferred VAT and its balance. Its reprint names
// the lines that carry its period by those codes and gives back those blocks and the balance it carried in,
// whatever the items and balances say since, and the VAT situation of its period shows that balance. A print stored
// before its figures were kept has none: its reprint names its lines by the table as it is now.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/store/records/stampa_definitiva.h"
#include "core/store/store.h"
#include "core/valuta.h"
#include "vat/situazione.h"
#include "vat/stampa_registri.h"

namespace vat {

// Deferred VAT of purchases and sales as a block of the print showed it.
struct SospeseStampate {
    core::Valuta imponibile_acquisti, imposta_acquisti, imponibile_vendite, imposta_vendite;
    bool operator==(const SospeseStampate&) const = default;
};
struct CifreLiquidazione {
    TabellaRegistro codici{};  // the slots' codes as the print read them; no amounts
    core::Valuta precedente, acquisti, detraibile, vendite, corrispettivi, saldo;
    // Each none in a print kept before it was: the items the period settled ("corrente periodo"), and those of
    // its own it leaves to later periods.
    std::optional<SospeseStampate> correnti, successive;
};
// The text kept beside the print's record, and read back; none for a text not written so.
std::string testo_cifre(const CifreLiquidazione& c);
std::optional<CifreLiquidazione> leggi_testo_cifre(const std::string& testo);

// The settlement's periods printed for good in one year's record file, and the figures of each that kept them.
struct LiquidazioniStampate {
    std::vector<std::string> periodi;  // "M03", "T1": each once, in order
    // By period: the figures of its first print that kept them, which its reprints count by; a period printed
    // before they were kept has none.
    std::map<std::string, CifreLiquidazione> cifre;
    // By period: when the print `cifre` holds the figures of went out ("dd/mm/yyyy hh:mm:ss").
    std::map<std::string, std::string> quando;
    // By period: those of its last print, whose balance is the one stored (a period settled again with other
    // options stores anew).
    std::map<std::string, CifreLiquidazione> ultime;
    const CifreLiquidazione* del_periodo(const std::string& periodo) const { return trova(cifre, periodo); }
    const CifreLiquidazione* ultima_del_periodo(const std::string& periodo) const { return trova(ultime, periodo); }

private:
    static const CifreLiquidazione* trova(const std::map<std::string, CifreLiquidazione>& m, const std::string& p) {
        const auto c = m.find(p);
        return c == m.end() ? nullptr : &c->second;
    }
};
// From the open record file `h`; the status of a failed read, unreported.
int leggi_liquidazioni_stampate(core::File<core::RecStampaDefinitiva>& h, LiquidazioniStampate& out);
// Of the working year, of company `azienda` when given (the companies of the folder share one table); none in a
// year whose record file does not exist. A failed read is reported.
int leggi_liquidazioni_stampate(core::Contesto& ctx, LiquidazioniStampate& out, const std::string& azienda = {});

// The VAT situation as a settlement's print showed it: the deductible VAT after the pro-rata, the balance its own.
SituazioneIva situazione_stampata(const CifreLiquidazione& c);

}  // namespace vat
