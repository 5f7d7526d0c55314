#pragma once
// The custom balance-sheet schemes of the company ("cx"): each scheme is 999 rows keyed "001".."999" followed by
// its name; a row holds a description and either a formula or up to 50 signed accounts. The scheme editor and the
// custom balance sheet read and write schemes only through here.
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"

namespace reports {

inline constexpr int RIGHE_SCHEMA = 999;
inline constexpr int LUNGHEZZA_NOME_SCHEMA = 40;
inline constexpr int CONTI_PER_RIGA = 50;
inline constexpr int POSIZIONE_SCRITTURA_SCHEMA = 2327;
inline constexpr int POSIZIONE_LETTURA_SCHEMA = 2328;

struct ContoSchema {
    char segno = '+';    // '+' or '-'
    std::string codice;  // 5-digit chart code
    bool operator==(const ContoSchema&) const = default;
};
struct RigaSchema {
    std::string descrizione;
    std::string formula;
    std::vector<ContoSchema> conti;
    bool operator==(const RigaSchema&) const = default;
};
using Schema = std::vector<RigaSchema>;  // rows 1..999 in slots 0..998

// The name as stored: trimmed, its first 40 characters, trimmed again.
std::string nome_schema(const std::string& digitato);
// "007" & name.
std::string chiave_schema(int riga, const std::string& nome);
// "+00052" as stored; nothing for an element without an account.
std::optional<ContoSchema> conto_schema(const std::string& elemento);

// The schemes' names in key order, each once whatever its letter case (the spelling met first). Nothing when the
// file could not be read (reported).
std::optional<std::vector<std::string>> elenca_schemi(core::Contesto& ctx);

// The 999 rows of `nome`; a missing row reads as empty. With `sonda`, nothing when row "001" is missing. Nothing
// when the file could not be read (reported).
std::optional<Schema> leggi_schema(core::Contesto& ctx, const std::string& nome, bool sonda);

// Writes the 999 rows of `schema` under `nome` in one unit of work, replacing the scheme of that name in any
// letter case (whose listed spelling is kept). Row 999 is written without its formula. A failure is reported
// and nothing is written. With `solo_nuovo` (a name the user was told is free), a scheme of that name found
// stored in the unit of work is left whole: STATO_CHIAVE_ESISTENTE, unreported, for the caller to ask.
int registra_schema(core::Contesto& ctx, const std::string& nome, Schema schema, bool solo_nuovo = false);

// Removes every row of `nome`, in every letter case, in one unit of work.
int elimina_schema(core::Contesto& ctx, const std::string& nome);

// The scheme editor's chart list: mastri, conti and sottoconti (all of them or one level), in description order;
// customers, suppliers and agents are never offered. Nothing when the chart could not be read (reported).
enum class LivelloVoci { Tutti, Mastri, Conti, Sottoconti };
struct VoceElenco {
    std::string codice, descrizione;
};
inline constexpr int POSIZIONE_ELENCO_VOCI = 1105;
std::optional<std::vector<VoceElenco>> elenca_voci_schema(core::Contesto& ctx, LivelloVoci livello);

// A row's account as the editor lists it: the sign, a blank, the description cut or filled to 30 characters.
inline constexpr int LARGHEZZA_VOCE = 30;
std::string testo_voce(char segno, const std::string& descrizione);

// The first of rows 1 to 998 whose formula the sheet's engine refuses, 0 when there is none (row 999 loses its
// formula at save, whatever it holds).
int riga_formula_errata(const Schema& schema);

}  // namespace reports
