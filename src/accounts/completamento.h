#pragma once
// Completion of names typed into a field, key by key: from three characters on, the field proposes the entry
// that follows the text in the index, with the untyped rest selected, so that leaving the field accepts it
// and typing on replaces it. It acts only while the parameter `completamento_automatico` is 1 (the form helper
// account field of the core forms checks it).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/store/records/piano_conti.h"

namespace accounts {

inline constexpr char32_t TASTO_BACKSPACE = 8;
inline constexpr char32_t TASTO_TAB = 9;
inline constexpr char32_t TASTO_INVIO = 13;
// Characters selected after the typed part of a proposal (fewer when the proposal is shorter).
inline constexpr int LUNGHEZZA_PROPOSTA = 50;

// What the field shows after the key. Positions count characters.
struct Completamento {
    bool consumato = false;  // false: the field handles the key itself and nothing below applies
    std::string testo;
    int cursore = 0;         // caret, start of the selection
    int selezione = 0;       // characters selected from the caret
    bool operator==(const Completamento&) const = default;
};

// The proposal for a text of three or more characters: the whole name to show, nothing to keep the text as typed.
using CercaProposta = std::function<std::optional<std::string>(const std::string& testo)>;

// One key typed into the field holding `testo` with the caret (or the start of the selection) at `cursore`.
// With text after the caret the key is the field's own. Backspace removes the last character, Tab and Enter are
// the field's, any other character is appended; from three characters `cerca` is asked for a proposal.
Completamento completa(const std::string& testo, int cursore, char32_t tasto, const CercaProposta& cerca);

// Where a name is looked up in the chart: the index read (1 descriptions, 58 kind prefix, 59 "cf"), the prefix put
// before the text, and the kinds accepted (empty: every kind).
struct FonteConti {
    core::IndicePianoConti indice = core::IndicePianoConti::Descrizione;
    std::string prefisso;
    std::vector<std::string> tipi;
};
// The usual sources: every entry by description; sub-accounts, customers, suppliers and agents by description;
// one kind by its prefix on index 58 ("s", "c", "f"); customers and suppliers on index 59.
FonteConti fonte_tutte();
FonteConti fonte_movimentabili();
FonteConti fonte_tipo(const std::string& tipo);
FonteConti fonte_clienti_fornitori();

// The chart's proposal: the text itself when an entry of an accepted kind bears it; otherwise the description of
// the one entry that follows the key, when its kind is accepted and it begins with the text (capitals on both
// sides); else nothing.
std::optional<std::string> proposta_conto(core::Contesto& ctx, const std::string& testo, const FonteConti& fonte);

// `completa_nome_conto`: account, customer and supplier fields.
Completamento completa_nome_conto(core::Contesto& ctx, const std::string& testo, int cursore, char32_t tasto,
                                  const FonteConti& fonte);
// `completa_descrizione`: posting descriptions, from the description dictionary.
Completamento completa_descrizione(core::Contesto& ctx, const std::string& testo, int cursore, char32_t tasto);

}  // namespace accounts
