#pragma once
// Due dates of invoices and credit notes: the party's payment terms split the document total into instalments
// and give each one its due date in "sd" (customers, direct remittance), "st" (customers, bank receipt) or "sf"
// (suppliers and agents).
#include <array>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/store/records/condizione_pagamento.h"
#include "core/store/records/piano_conti.h"
#include "core/store/records/scadenza_fornitore.h"
#include "core/valuta.h"

namespace duedates {

// One instalment as the terms give it.
struct RataScadenza {
    core::Valuta importo;
    std::string data_scadenza;  // "yyyymmdd"
};

// The instalments of `importo` under the terms, from the document date "yyyymmdd": one at sight (the whole
// amount on the document date) when the terms have no instalments, otherwise their number (at most 4), each
// truncated to the cent with the remainder on the first. Empty when the date is not a valid "yyyymmdd".
std::vector<RataScadenza> calcola_rate(const core::RecCondizionePagamento& condizione, double importo,
                                       const std::string& data_documento);

// What the posting forms read after the call.
struct EsitoScadenze {
    core::RecPianoConti parte;                 // the party as read from "pc"
    core::RecCondizionePagamento condizione;   // the terms applied: 0 instalments and "rd" for a negative amount or
                                         // for terms that are no longer registered
};

// Writes the due dates of one document for the party named `nominativo` (its description in "pc"). `importo`
// is the document total, negative for a credit note (one entry at sight, customers always in "sd").
// ctx.scadenze_generate(1..4) receives the instalment amounts, 0 beyond their number and in every case without
// instalments. Nothing is written for a party that is not found (reported), without terms, or with terms
// kept for their description only. Terms that are no longer registered are told to the user and give one entry
// at sight of the whole amount. The document's entries are written in one transaction on `pr` (the due-date
// files share its database); each takes the next number of its counter, moving past numbers already used.
// `registrazione`, a purchase's section and protocol ("100044"), goes into each supplier entry (`riservato_9`), so
// that its revision or deletion finds its own among another registration's of the same number and date.
// Returns 0, or the status of the first failure.
int genera_scadenze(core::Contesto& ctx, core::File<core::RecPianoConti>& pc,
                    core::File<core::RecContatore>& pr, const std::string& nominativo, double importo,
                    const std::string& numero_documento, const std::string& data_documento,
                    EsitoScadenze* esito = nullptr, core::Segnalazioni* rinvio = nullptr,
                    const std::string& registrazione = {});

// Whether supplier due date `r` is of the purchase registered under `registrazione` (section and protocol) with
// document `numero` of `data` ("yyyymmdd"): of that number and date, and of that registration when it carries one;
// one stored without it (by hand, or by an earlier version) by number and date alone.
bool scadenza_della_registrazione(const core::RecScadenzaFornitore& r, const std::string& registrazione,
                                  const std::string& numero, const std::string& data);

// The three due-date registers of the working year.
enum class RegistroScadenze {
    ClientiRd,  // "sd", counter "scaclird"
    ClientiRb,  // "st", counter "scaclitr"
    Fornitori,  // "sf", counter "scafornrd"
};

// Writes one instalment entered by hand into `registro` under the next number of its counter, counter and entry
// in one unit of work: on any failure neither is written. The entry's fields are those a generated one has
// (`tipo_pagamento` only for suppliers). Failures go to `segnala`; returns 0 or the status of the first one.
int registra_rata(core::Contesto& ctx, core::File<core::RecContatore>& pr, RegistroScadenze registro,
                  const std::string& codice_parte, const std::string& numero_documento,
                  const std::string& data_documento, const RataScadenza& rata, const std::string& tipo_pagamento,
                  core::Segnalazioni& segnala);

}  // namespace duedates
