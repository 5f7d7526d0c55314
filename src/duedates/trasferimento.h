#pragma once
// Carries the previous year's open items into the working year: the customer, supplier and agent lines of every
// item that does not balance, and the open "sd"/"sf" instalments with the closed ones of their documents and of
// the documents whose items it carries (each carrying the payment that closed it); an open one the working year
// already collected or paid, naming its document, goes closed by that payment. Runs once per year.
#include <functional>

#include "core/contesto.h"

namespace duedates {

enum class EsitoTrasferimento {
    Fatto,
    AnnoPrecedenteAssente,  // "Archivi anno precedente non presenti"
    GiaEffettuato,          // "Operazione già effettuata"
    Annullato,              // No to the confirmation
    Fallito,                // a store failure: reported, nothing written
};

// Checks, asks "Conferma l'operazione." and transfers; all of it in one unit of work, or nothing.
EsitoTrasferimento trasferisci_partite_aperte(core::Contesto& ctx);

}  // namespace duedates
