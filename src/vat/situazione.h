#pragma once
// The VAT situation of a month or quarter of the working year: the balance carried in, the deductible VAT of
// purchases, the VAT of sales and of receipts, and the credit or debt that results. Reads only.
//
// Register lines count by their stored month unless their section carries the deferred mark "x"; deferred VAT
// counts through its items, in the period whose dates hold the collection (sales) or payment (purchases).
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/store/records/saldi_iva.h"
#include "core/valuta.h"
#include "vat/registri_iva.h"

namespace vat {

enum class TipoPeriodo { Mensile, Trimestrale };

// Field 13 of the balances record: the previous year's credit.
inline constexpr int CAMPO_CREDITO_ANNO_PRECEDENTE = 13;

// Where reads are reported.
inline constexpr int POSIZIONE_LETTURA_SALDI = 447;
inline constexpr int POSIZIONE_SCANSIONE_ACQUISTI = 4471;
inline constexpr int POSIZIONE_SCANSIONE_SOSPESA_FORNITORI = 4472;
inline constexpr int POSIZIONE_SCANSIONE_VENDITE = 4473;
inline constexpr int POSIZIONE_SCANSIONE_SOSPESA = 4474;
inline constexpr int POSIZIONE_SCANSIONE_CORRISPETTIVI = 4475;

struct PeriodoIva {
    std::vector<std::string> mesi;  // "01".."12"
    std::string inizio;             // yyyymmdd
    std::string fine;               // yyyymm"31", whatever the month's length: as a text bound it takes every day
    int campo_saldo = 0;            // field of the balances record holding the balance carried in (1-13)
    // "M03", "T1": the period a line it counts is given once it is settled for good; empty for a span of months
    // that is no settlement's (the months before a period, the year as one).
    std::string nome;
    // Settled for good (`periodo_da_liquidare`): it counts the lines that carry it and no other.
    bool stampato = false;
    // Entries of months before it that its settlement counts too, by settlement key: late documents of periods
    // settled for good that another book's print holds, which can no longer move (`periodo_da_liquidare`).
    std::set<std::string> presi;
    // Settled for good: the entries its print holds, all it counts, so that it is made again as it went out.
    // A document of its months found since is not among them: the later settlement that takes it counts it
    // once.
    std::optional<std::set<std::string>> tenute;
};

// Month 1-12 or quarter 1-4 of a year ("2024"). January and the first quarter take the previous year's credit
// (field 13); month m the balance of month m-1, quarter q that of quarter q-1 (field m-1, q-1).
PeriodoIva periodo_iva(const std::string& anno, TipoPeriodo tipo, int numero);
// Whether a settlement counts an entry: one it holds for good (`tenute`, when settled for good: those alone),
// or one of its own (`propria`: of its months, a deferred item falling in it), or one it takes (`presi`).
// `chiave` gives the entry's settlement key, asked only when needed.
template <class Chiave>
bool conta_voce(const std::set<std::string>& presi, const std::optional<std::set<std::string>>& tenute,
                bool propria, Chiave&& chiave) {
    if (tenute) return tenute->count(chiave()) > 0;
    return propria || (!presi.empty() && presi.count(chiave()) > 0);
}
// Whether the settlement of period `nome` (empty: a span of months that is no settlement's) counts a register line
// that holds period `periodo`: a line carries the period that counted it, and counts in that one alone; a period
// settled for good (`stampato`) counts only the lines that carry it. A period of the other kind (a quarter of a year
// settled by months) counts a line by its month; a line with the deferred mark (`differita`), which counts through
// its items, and a line of no period yet count as `conta_voce` says.
template <class Chiave>
bool conta_riga(const std::string& nome, bool stampato, const std::set<std::string>& presi,
                const std::optional<std::set<std::string>>& tenute, bool propria, const std::string& periodo,
                bool differita, Chiave&& chiave) {
    if (!differita && !nome.empty()) {
        if (!periodo.empty() && periodo.front() == nome.front()) return periodo == nome;
        if (periodo.empty() && stampato) return false;
    }
    return conta_voce(presi, tenute, propria, std::forward<Chiave>(chiave));
}
// Whether the settlement of `p` counts a register line of stored month `mese` ("01".."12") that holds period
// `periodo`, whose settlement key is `chiave`: as `conta_riga` says, of one of its months or one it takes (`presi`).
bool conta_nel_periodo(const PeriodoIva& p, const std::string& mese, const std::string& periodo, bool differita,
                       const std::string& chiave);
// Whether it counts a deferred item whose settlement key is `chiave`, `nel_periodo` when the item falls in
// the period (`sospesa_nel_periodo`): one of its own, or one it takes (`presi`).
bool conta_sospesa(const PeriodoIva& p, bool nel_periodo, const std::string& chiave);
// The first month a scan reads, of a period whose first month is `primo`: January when it takes entries of earlier
// months (`presi`), or when it is settled for good (`stampato`: a late line it took carries it).
std::string primo_mese_letto(const std::set<std::string>& presi, const std::string& primo, bool stampato = false);
std::string primo_mese_letto(const PeriodoIva& p);
// Quarter (1-4) that holds a month (1-12).
int trimestre_del_mese(int mese);

// Field n (1-13) of the balances record: 1-12 the periods' balances, 13 the previous year's credit.
double& campo_saldi(core::RecSaldiIva& saldi, int n);

// Whether a deferred item counts in the period: the period of the later of its collection or payment and its
// document date (sales) or registration date (purchases), `core::data_liquidazione_sospesa`. An open item (no
// date) never counts.
bool sospesa_nel_periodo(const PeriodoIva& periodo, const std::string& data_riferimento,
                         const std::string& data_incasso);

struct SituazioneIva {
    core::Valuta saldo_precedente;
    core::Valuta iva_acquisti;
    core::Valuta iva_vendite;
    core::Valuta iva_corrispettivi;
    // saldo + acquisti - vendite - corrispettivi: a credit when not negative.
    core::Valuta risultato() const { return saldo_precedente + iva_acquisti - iva_vendite - iva_corrispettivi; }
    bool a_credito() const { return risultato() >= core::Valuta(); }
};

inline constexpr const char* ETICHETTA_CREDITO = "Iva a credito:";
inline constexpr const char* ETICHETTA_DEBITO = "Iva a debito:";

class CodiciRegistrati;
// Reads "si", "ia", "if", "iv", "is" and "ic" of the current company and year; the entries `periodo.presi` names
// count as of its months. A purchase line counts as `codici` says: one whose code it lacks counts nowhere, a
// non-deductible one adds nothing. A missing balances record counts as 0 after its report. Nothing when a file
// could not be opened or read to its end (reported): no sum of a part.
std::optional<SituazioneIva> calcola_situazione(core::Contesto& ctx, const PeriodoIva& periodo,
                                                const CodiciRegistrati& codici);

}  // namespace vat
