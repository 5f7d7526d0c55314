#pragma once
// Loading the three resident lists from the VAT registers of the working year: the lines of a document summed,
// the excluded VAT codes left out, the documents under the threshold dropped, the counterparty looked up in the
// chart of accounts and kept only when it belongs in the list.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "communication/elenchi.h"
#include "core/contesto.h"
#include "core/valuta.h"

namespace communication {

inline constexpr int SOGLIA_FATTURE = 3000;
inline constexpr int SOGLIA_FATTURE_2010 = 25000;
inline constexpr int SOGLIA_MINIMA = 1;
inline constexpr const char* MSG_SOSTITUIRE_CARICATI =
    "I dati caricati sostituiranno quelli già presenti. Confermare l'operazione ?";

// Where a failed scan of a register is reported from.
inline constexpr int POSIZIONE_SCANSIONE_VENDITE = 2201;
inline constexpr int POSIZIONE_SCANSIONE_ACQUISTI = 2202;
inline constexpr int POSIZIONE_LETTURA_CONTROPARTE = 2203;

struct OpzioniCaricamento {
    std::array<std::string, 12> esclusi;  // the codes of Combo1A(1)-(12), empty where none is chosen
    bool anche_piccole = false;           // "Includi anche fatture < 3000 euro"
};

// The least taxable amount of a listed document: 25000 in 2010, 3000 otherwise, 1 with the box ticked.
int soglia(const std::string& anno, bool anche_piccole);

// A sum in whole euros, half away from zero (1145,50 is 1146, 2999,49 is 2999), as the loaded cells show it.
std::string euro_interi(core::Valuta v);

// The rows of one of the three resident lists, in the order of the register's section and number; nothing when
// the register could not be opened or read (reported), so that the list keeps what it had.
std::optional<std::vector<Riga>> carica_righe(core::Contesto& ctx, TipoElenco elenco, const OpzioniCaricamento& o);

}  // namespace communication
