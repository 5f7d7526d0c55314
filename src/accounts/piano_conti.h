#pragma once
// Chart-of-accounts entries: local codes, the fields each kind of entry derives from its code, description and
// parent, the predefined entries of a new company, and the rounding of balances carried between years.
#include <string>
#include <vector>

#include "core/store/records/piano_conti.h"

namespace accounts {

// Codes below this are predefined; the counter "conto" starts here, so the first user entry is "00051".
inline constexpr int SOGLIA_CONTI_PREDEFINITI = 50;

inline constexpr const char* CONTO_CREDITI = "00001";
inline constexpr const char* CONTO_DEBITI = "00002";
inline constexpr const char* CONTO_RICAVI = "00003";
inline constexpr const char* CONTO_COSTI = "00004";
inline constexpr const char* CONTO_CREDITI_CLIENTI = "00005";
inline constexpr const char* CONTO_DEBITI_FORNITORI = "00006";
inline constexpr const char* CONTO_AGENTI = "00007";
inline constexpr const char* CONTO_IVA = "00008";
inline constexpr const char* CONTO_RICAVI_DIVERSI = "00009";
inline constexpr const char* CONTO_COSTI_DIVERSI = "00010";
inline constexpr const char* CONTO_IVA_ACQUISTI = "00011";
inline constexpr const char* CONTO_IVA_VENDITE = "00012";
inline constexpr const char* CONTO_IVA_CORRISPETTIVI = "00013";
inline constexpr const char* CONTO_IVA_INDETRAIBILE = "00014";
inline constexpr const char* CONTO_ABBUONI_ACQUISTI = "00015";
inline constexpr const char* CONTO_ABBUONI_VENDITE = "00020";
inline constexpr const char* CONTO_IVA_ESIGIBILITA_DIFFERITA = "00025";
inline constexpr const char* CONTO_IVA_DETRAIBILITA_DIFFERITA = "00026";
// The transit accounts of the year-end postings, and the ledgers and accounts that hold them.
inline constexpr const char* CONTO_CHIUSURE_PATRIMONIALI = "00030";
inline constexpr const char* CONTO_BILANCI = "00031";
inline constexpr const char* CONTO_BILANCIO_APERTURA = "00032";
inline constexpr const char* CONTO_BILANCIO_CHIUSURA = "00033";
inline constexpr const char* CONTO_RISULTATO_ECONOMICO = "00035";
inline constexpr const char* CONTO_RIEPILOGO_ECONOMICO = "00036";
inline constexpr const char* CONTO_PROFITTI_PERDITE = "00037";

// Kinds of entry (`tipo_conto`) and natures.
inline constexpr const char* TIPO_MASTRO = "m";
inline constexpr const char* TIPO_CONTO = "cc";
inline constexpr const char* TIPO_SOTTOCONTO = "s";
inline constexpr const char* TIPO_CLIENTE = "c";
inline constexpr const char* TIPO_FORNITORE = "f";
inline constexpr const char* TIPO_AGENTE = "ag";
inline constexpr const char* NATURA_PATRIMONIALE = "p";
inline constexpr const char* NATURA_ECONOMICA = "e";

// Primary key of an entry: five digits with leading zeros.
std::string codice_locale(long numero);
// Numeric value of a key of five digits; -1 for anything else.
long numero_codice(const std::string& codice);

// Search keys: kind prefix ("x" mastro and conto, "s", "c", "f") and group prefix ("cf" customers and suppliers,
// "ss" the rest) followed by the description.
std::string chiave_tipo(const std::string& tipo, const std::string& descrizione);
std::string chiave_nominativo(const std::string& tipo, const std::string& descrizione);
// Rebuilds both keys from the entry's kind and description: every writer that changes a description calls it.
void aggiorna_chiavi(core::RecPianoConti& voce);

// New entries with their derived fields; every other field empty or zero.
core::RecPianoConti nuovo_mastro(const std::string& codice, const std::string& descrizione,
                                 const std::string& natura);
// `mastro` is the ledger the account belongs to, `codice_mastro` its key.
core::RecPianoConti nuovo_conto(const std::string& codice, const std::string& descrizione,
                                const core::RecPianoConti& mastro);
// `conto` is the account the sub-account belongs to.
core::RecPianoConti nuovo_sottoconto(const std::string& codice, const std::string& descrizione,
                                     const core::RecPianoConti& conto);
core::RecPianoConti nuovo_cliente(const std::string& codice, const std::string& nominativo);
core::RecPianoConti nuovo_fornitore(const std::string& codice, const std::string& nominativo);

struct VocePredefinita {
    std::string codice;
    core::RecPianoConti voce;
};
// The entries of a new company's chart, in the order they are written: those the postings and the year-end
// postings need.
const std::vector<VocePredefinita>& conti_predefiniti();

// A balance brought to four decimals as every amount is (core::Valuta::da_double): halves away from zero, on its
// decimal value (not on binary noise).
double arrotonda_saldo(double importo);

}  // namespace accounts
