#pragma once
// What a registered line counts by: the one answer every settlement, situation, yearly settlement, register print
// and apportionment asks. A line carries it: its code in one folded form, its rate and its non-deductible share,
// written when it was registered; the table only names it (its description, its place in a print's order), so a
// code changed, emptied or entered again since moves no figure, and a code the table no longer has counts under its
// own name; a line that a settlement printed for good counted (the period it carries) is named by the codes that
// print kept, as it went out.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/store/records/codice_iva.h"
#include "core/store/records/iva_acquisti.h"
#include "core/store/records/iva_corrispettivi.h"
#include "core/store/records/iva_vendite.h"
#include "core/valuta.h"
#include "vat/codici_iva.h"
#include "vat/liquidazione_cifre.h"
#include "vat/stampa_registri.h"

namespace vat {

// The first slot whose code folds as `codice` does (codice_piegato); a free slot never matches.
std::optional<std::size_t> slot_codice(const TabellaRegistro& t, const std::string& codice);

// A register line as it counts: the slot of its code (NUMERO_SLOT for a code the table does not have), and the
// code, folded, with the rate and share it counts by and the table's description (the code itself when the table
// does not have it).
struct CodiceRiga {
    std::size_t slot = 0;
    core::RecCodiceIva codice;
    bool esente() const { return codice.aliquota == 0; }
    bool indetraibile() const { return codice.percentuale_indetraibile > 0; }
};

class CodiciRegistrati {
public:
    // Every line named by `tabella`.
    explicit CodiciRegistrati(const TabellaRegistro& tabella);
    // The lines each period of `stampate` that kept its codes counted named by those, the others by `tabella`.
    CodiciRegistrati(const TabellaRegistro& tabella, const LiquidazioniStampate& stampate);
    // The settlement of period `periodo` ("M03", "T1"): the lines it counted named by the codes its print kept
    // (`stampata`), else by `tabella`.
    static CodiciRegistrati del_periodo(const TabellaRegistro& tabella, const std::string& periodo,
                                        const CifreLiquidazione* stampata);

    // What a line with code `codice` that the settlement of `periodo` counted ("M03"; empty while none has)
    // counts: registered at rate `aliquota` (the line's text, " 22") with non-deductible share `indetraibile`,
    // named as the print for good of that period kept the code. A line whose rate text holds no number takes the
    // naming table's; none only for a line without a code.
    std::optional<CodiceRiga> riga(const std::string& periodo, const std::string& codice, const std::string& aliquota,
                                   int16_t indetraibile) const;
    // The same for a register line as stored (a sale or a receipt carries no share).
    std::optional<CodiceRiga> riga(const core::RecIvaAcquisti& r) const {
        return riga(r.periodo_liquidazione, r.codice_iva, r.aliquota, r.percentuale_indetraibile);
    }
    std::optional<CodiceRiga> riga(const core::RecIvaVendite& r) const {
        return riga(r.periodo_liquidazione, r.codice_iva, r.aliquota, 0);
    }
    std::optional<CodiceRiga> riga(const core::RecIvaCorrispettivi& r) const {
        return riga(r.periodo_liquidazione, r.codice_iva, r.aliquota, 0);
    }

    // The share a line written before lines carried theirs counted by, the settlement of `periodo` having counted
    // it: the one its print for good kept for `codice`, else today's table's; 0 for a code neither has.
    // `stampata`, when given, tells whether the print's it was.
    int16_t quota_contata(const std::string& periodo, const std::string& codice, bool* stampata = nullptr) const;

private:
    struct Tabella {
        explicit Tabella(const TabellaRegistro& t);
        TabellaRegistro codici;
        std::array<std::string, NUMERO_SLOT> piegati;  // each slot's code folded, asked once
        std::optional<std::size_t> slot(const std::string& piegato) const;
    };
    const Tabella& del_periodo(const std::string& periodo) const;
    std::vector<Tabella> tabelle_;                // [0] the table as it is
    std::map<std::string, std::size_t> periodi_;  // period -> its table
};

// The sums of the lines that count by one code at one rate and share.
struct SommaCodice {
    CodiceRiga codice;
    core::Valuta imponibile, imposta;
};
struct SommeCodici {
    std::vector<SommaCodice> righe;  // by slot, then code, then share, then rate
    void aggiungi(const CodiceRiga& codice, core::Valuta imponibile, core::Valuta imposta);
    // Asks `codici` what a line counted by period `periodo` counts; false, adding nothing, for a line without a
    // code.
    bool aggiungi(const CodiciRegistrati& codici, const std::string& periodo, const std::string& codice,
                  const std::string& aliquota, double imponibile, double imposta, int16_t indetraibile = 0);
    // The same for the register line `r` as stored.
    template <class R>
    bool aggiungi(const CodiciRegistrati& codici, const R& r) {
        const auto c = codici.riga(r);
        if (c) aggiungi(*c, core::Valuta::da_double(r.imponibile), core::Valuta::da_double(r.imposta));
        return c.has_value();
    }
    bool con_importi() const;
};

// The rate a line's text holds (" 22", " 4.5"), whatever the locale; none when it holds no number.
std::optional<double> aliquota_della_riga(const std::string& testo);

// What the lines of a registered document carry, by folded code: the rate and the non-deductible share each code
// was registered with. A revision registers a row that keeps its code by them, never by today's table.
class CodiciDelDocumento {
public:
    void aggiungi(const std::string& codice, const std::string& aliquota, int16_t indetraibile);
    void aggiungi(const core::RecIvaAcquisti& r) { aggiungi(r.codice_iva, r.aliquota, r.percentuale_indetraibile); }
    void aggiungi(const core::RecIvaVendite& r) { aggiungi(r.codice_iva, r.aliquota, 0); }
    void aggiungi(const core::RecIvaCorrispettivi& r) { aggiungi(r.codice_iva, r.aliquota, 0); }
    // `tabella` (today's record of `codice`) with the rate and share the document registered `codice` with, when
    // it did.
    core::RecCodiceIva registrato(const std::string& codice, core::RecCodiceIva tabella) const;
    // Whether the document registered `codice`.
    bool contiene(const std::string& codice) const { return codici_.count(codice_piegato(codice)) > 0; }

private:
    struct Registrato {
        std::optional<double> aliquota;
        int16_t indetraibile = 0;
    };
    std::map<std::string, Registrato> codici_;
};

// The settlement period the register lines under `chiave` in index `indice` of the open register `h` carry; empty
// for none. A revision reads it inside its unit of work, before it removes the lines, and gives it to those it
// writes in their place: a document a settlement printed for good counted stays counted there alone.
template <class R>
std::string periodo_registrato(core::File<R>& h, const std::string& chiave, typename core::File<R>::Indice indice) {
    R r;
    return h.leggi_uguale(chiave, r, indice) == core::STATO_OK ? r.periodo_liquidazione : std::string{};
}

// Today's table `oggi` and the codes the year's settlements printed for good kept; nothing when their read failed,
// which is reported.
std::optional<CodiciRegistrati> codici_dell_anno(core::Contesto& ctx, const TabellaRegistro& oggi);

// What a sales or purchase register run adds up: each line as `codici` says it counts, and the deferred share.
struct SommeRegistro {
    CodiciRegistrati codici;
    SommeCodici somme;
    core::Valuta imponibile_differita, iva_differita;
    // A reprint's: the lines its first print left out of its totals, which it leaves out too.
    RigheFuoriTotali fuori_totali;
    // Adds one line of document `documento` counted by period `periodo` with its non-deductible share
    // `indetraibile` (none for a line that carries none); its note is the code's description, or
    // `nota_differita` for a deferred line.
    std::string aggiungi(CodiciRighe& note, const std::string& documento, const std::string& periodo,
                         const std::string& codice_iva, const std::string& aliquota,
                         std::optional<int16_t> indetraibile, const std::string& registro,
                         core::Valuta imponibile, core::Valuta iva, const char* nota_differita);
};

}  // namespace vat
