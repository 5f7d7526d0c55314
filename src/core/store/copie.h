#pragma once
// Copies from a record just read into the record about to be written back. Each copies what its writers
// rely on and leaves the rest of the target as it was.
#include "core/store/records/tutti.h"

namespace core {

// Every field and slots 1-30 of the three tables (slot 0 keeps what the target held).
void copia_conto(const RecPianoConti& da, RecPianoConti& a);
// Document number and date, party, amount, due date, reference, party-and-date key and the payment that closed it.
void copia_scadenza_cliente(const RecScadenzaClienteRd& da, RecScadenzaClienteRd& a);
// As for customers, plus the payment type.
void copia_scadenza_fornitore(const RecScadenzaFornitore& da, RecScadenzaFornitore& a);
void copia_bene(const RecBeneAmmortizzabile& da, RecBeneAmmortizzabile& a);
// Fields 4 to 66, table elements 1-50 (fields 1-3) and 1-20 (field 56); element 0 and fields 67-69 are not
// copied.
void copia_parametri(const RecParametri& da, RecParametri& a);

}  // namespace core
