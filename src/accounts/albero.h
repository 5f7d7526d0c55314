#pragma once
// The chart as a tree: ledgers under "Mastri patrimoniali" or "Mastri economici", their accounts, the accounts'
// sub-accounts. Customers, suppliers and agents are left out.
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"

namespace accounts {

struct NodoAlbero {
    std::string testo;
    std::string chiave;  // "piano", "patrimoniale", "economico", "x" & the ledger's code, "x" & an account's full
                         // code; empty for sub-accounts
    std::vector<NodoAlbero> figli;
};

// Reads ctx.hnd_pc by kind. The root keeps "Mastri patrimoniali" before "Mastri economici"; below it every node's
// children are in alphabetical order (capitals and small letters alike). An account whose ledger has no node
// (a nature other than "p" and "e", or a missing ledger) is left out with its sub-accounts. Nothing when the chart
// could not be read (reported).
std::optional<NodoAlbero> albero_piano_conti(core::Contesto& ctx);

}  // namespace accounts
