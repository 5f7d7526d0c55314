#pragma once
// Items of a customer's, supplier's or agent's journal lines: the lines that share one item reference (field 10),
// an invoice or credit note with the collections and payments that settle it. The statements on screen and in
// print take their items from here.
#include <functional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/store/records/mov_contabile.h"
#include "core/valuta.h"

namespace journal {

// An item's balance: debits minus credits summed as `Valuta`. Open when, rounded to the cent, it is not 0, so an
// invoice of 1.220,00 settled by 1.000,10 and 219,90 is closed.
class SaldoPartita {
public:
    void aggiungi(double dare, double avere) {
        saldo_ += core::Valuta::da_double(dare) - core::Valuta::da_double(avere);
    }
    bool aperta() const { return !saldo_.arrotonda_centesimo().zero(); }

private:
    core::Valuta saldo_;
};

enum class ModoPartite {
    Storico,  // every item
    Aperte,   // the open items only
};

struct RigaPartitaLetta {
    std::string chiave;  // the line number
    core::RecMovContabile rec;
};
using LetturaPartita = std::function<void(const std::vector<RigaPartitaLetta>& righe)>;

// The lines of party `codice` with an item reference, along index 10 from the party's code: item after item in
// reference order, the lines of an item in line-number order, each item handed to `partita` whole. Every line
// is read (no cap); only the item being collected is held. The lines carry the fields a statement shows (number,
// dates, account, amounts, description, reference, type). A failed read is reported at `posizione` and its
// status returned: the caller then shows nothing.
int scorri_partite(core::Contesto& ctx, const std::string& codice, ModoPartite modo, int posizione,
                   const LetturaPartita& partita);

}  // namespace journal
