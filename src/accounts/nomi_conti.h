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
    // Empty for a code not in the chart, and for every code once a read has failed.
    const std::string& operator()(const std::string& codice);
    // A read failed (reported): the list or report is not to be shown.
    bool fallita() const { return fallita_; }

private:
    core::Contesto& ctx_;
    int posizione_;
    bool fallita_ = false;
    std::unordered_map<std::string, std::string> nomi_;
};

}  // namespace accounts
