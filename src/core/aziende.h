#pragma once
// The company list "dataz": one slot per company code.
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/store/store.h"

namespace core {

// Rewrites the whole list: "AB" the demo company, "AC" the placeholder, every other slot never used. It wipes
// every company, so it runs only when the list is missing on a new data directory.
int ricrea_elenco_aziende(Contesto& ctx);

struct VoceAzienda {
    std::string codice;
    RecAzienda azienda;
};
// The companies in name order (free slots have no name and are not listed). `stato` receives STATO_OK when the
// list was read to its end, otherwise the status that stopped it.
std::vector<VoceAzienda> elenco_aziende(File<RecAzienda>& dataz, int* stato = nullptr);

}  // namespace core
