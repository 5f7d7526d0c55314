#pragma once
// Chart names beside the lines of a list or a report. A code that is not in the chart shows a blank name; any
// other failed read is reported, and what was built with the names must not be shown or printed.
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "core/contesto.h"

namespace accounts {

// The name of `codice` in ctx.hnd_pc: empty when the code is empty or not in the chart; nothing when the chart
// could not be read (reported at `posizione`).
std::optional<std::string> nome_voce(core::Contesto& ctx, const std::string& codice, int posizione);

// The names of one list or report: each code read once, the first failure reported and the rest not read.
class NomiConti {
public:
    NomiConti(core::Contesto& ctx, int posizione) : ctx_(ctx), posizione_(posizione) {}
    // With the names of `codici` read beforehand: many of them in one pass over the chart that reads the name
    // alone; a few are left to be read one by one.
    NomiConti(core::Contesto& ctx, int posizione, const std::set<std::string>& codici);
    // For a list that meets its codes as it reads its lines, maybe thousands of them: once many codes have been
    // read one by one, the names of the whole chart are read in one pass that reads the name alone.
    struct DaLista {};
    NomiConti(core::Contesto& ctx, int posizione, DaLista);
    // Empty for a code not in the chart, and for every code once a read has failed.
    const std::string& operator()(const std::string& codice);
    // A read failed (reported): the list or report is not to be shown.
    bool fallita() const { return fallita_; }

private:
    // Reads the names of `codici` (of the whole chart when nullptr) in one pass; false when the chart could not
    // be read to the end of the pass (not reported: the codes left are then read one by one, where it is).
    bool leggi_piano(const std::set<std::string>* codici);

    core::Contesto& ctx_;
    int posizione_;
    bool fallita_ = false;
    bool da_lista_ = false;
    bool piano_letto_ = false;  // every code of the chart is in nomi_
    std::size_t letti_uno_a_uno_ = 0;
    std::unordered_map<std::string, std::string> nomi_;
};

}  // namespace accounts
