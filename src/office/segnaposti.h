#pragma once
// Placeholders of letters: the bracketed field texts and the chart-of-accounts field each one is filled from.
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/store/records/piano_conti.h"

namespace office {

// The six of the field menu and of the circular letter, then the two that only the print fills.
inline constexpr const char* SEGNAPOSTI[] = {"[Ragione sociale 1°]", "[Ragione sociale 2°]", "[Indirizzo]",
                                             "[Cap]", "[Città]", "[Prov.]", "[Telefono]", "[Fax]"};
inline constexpr int SEGNAPOSTI_CAMPI = 6;   // "Inserisce dati nei campi", circular letters
inline constexpr int SEGNAPOSTI_STAMPA = 8;  // "Stampa"

// The entry's value for a field text among the first `quanti` placeholders (exact comparison); nothing when
// the text is not one of them.
std::optional<std::string> valore_segnaposto(const std::string& testo, const core::RecPianoConti& voce, int quanti);

// The fields' texts merged with `voce`; texts that are not placeholders stay.
std::vector<std::string> unisci_segnaposti(const std::vector<std::string>& campi, const core::RecPianoConti& voce,
                                           int quanti);

// The chart entry named `nome` (name index, as it compares), or by its code; nothing when none is there.
std::optional<core::RecPianoConti> voce_per_nome(core::Contesto& ctx, const std::string& nome);
std::optional<core::RecPianoConti> voce_per_codice(core::Contesto& ctx, const std::string& codice);

// A line of the circular-letter list: name to 31 characters, address to 31, city, 50 blanks, the code last.
std::string riga_circolare(const core::RecPianoConti& voce, const std::string& codice);
std::string codice_da_riga(const std::string& riga);

struct Destinatario {
    std::string codice;
    std::string riga;
};
// Customers ("c") or suppliers ("f") in name order.
std::vector<Destinatario> elenca_destinatari(core::Contesto& ctx, const std::string& tipo_conto);

}  // namespace office
