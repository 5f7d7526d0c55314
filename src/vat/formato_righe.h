#pragma once
// The upgrade of a data folder written by an earlier release: each purchase register line is given, once, the
// share it counted by then, so that no later change of the table can move it. Format 1 lines carried no share;
// format 2 took one from the table for them, whatever their posting showed.
#include <functional>
#include <string>
#include <vector>

#include "core/store/store.h"
#include "vat/stampa_registri.h"

namespace vat {

// The VAT table as the shared file holds it, its codes as stored, for an upgrade that runs before any company is
// chosen; a slot never stored holds no code. STATO_OK, or the status of a failed read, unreported.
int leggi_tabella_salvata(core::RecordStore& store, TabellaRegistro& t);

// Gives the purchase register lines of one company's year, written by format `da`, the share they were
// registered with: the one their own posting shows; else, from format 1, whose lines carried no share, the one
// the settlement printed for good that counted them kept for their code, else the table's as it stands (0 for a
// code it does not have, and for a line whose VAT is deferred, which only a deductible row is); from a later
// format, the one they carry. A line whose posting and the other disagree is named in `nominate`
// (quote_registrate.h). The fields missing and the shares are written in one unit of work; a year that has no
// purchase register is left as it is. STATO_OK, or the status of the failure, unreported (nothing written).
int aggiorna_righe_anno(core::RecordStore& store, const std::string& azienda, const std::string& anno, int da,
                        std::vector<std::string>& nominate);

// What an upgrade of the folder did: the status of the first year that failed (unreported) and its database's
// path, and the lines it named, in words, for the bookkeeper to be told.
struct AggiornamentoArchivi {
    int stato = core::STATO_OK;
    std::string percorso;
    std::vector<std::string> nominate;
};

// Brings one company's year from format `da` to this program's, step by step.
int aggiorna_anno(core::RecordStore& store, const std::string& azienda, const std::string& anno, int da,
                  std::vector<std::string>& nominate);

// The same for every company's year in the folder. Each year is brought over whole or not at all: its steps
// and its own mark (the year database's format) go in one unit of work, so a year that failed is left as it
// was and a year marked is never upgraded again; the years after one that failed are still upgraded. `da` is
// the format of the years without a mark of their own. A step runs inside that unit: it reads the year's, its
// company's and the shared files (another year cannot be attached there). The shared VAT table is folded last,
// in a unit of its own, once no year failed: every year, of every company, reads it as it stood before the
// upgrade began, also at the next start after a failure. The folder is marked by the caller, once nothing
// failed.
AggiornamentoArchivi aggiorna_archivi(core::RecordStore& store, int da);

// What the bookkeeper is told after an upgrade, in one message: the year that could not be upgraded (left as
// it was: the next start tries again) and the lines the upgrade named; empty when nothing failed and nothing
// was named.
std::string testo_aggiornamento(const AggiornamentoArchivi& a);

namespace prova {
// A further step of every year, run after the others inside the year's unit of work. For tests.
extern std::function<int(core::RecordStore& store, const std::string& azienda, const std::string& anno,
                         std::vector<std::string>& nominate)>
    passo_in_piu;
}  // namespace prova

}  // namespace vat
