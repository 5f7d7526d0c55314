#pragma once
// Every record type of the data-file catalogue.
#include "core/store/records/agenda.h"
#include "core/store/records/azienda.h"
#include "core/store/records/bene_ammortizzabile.h"
#include "core/store/records/bilancio_cee.h"
#include "core/store/records/bilancio_previsionale.h"
#include "core/store/records/causale_automatica.h"
#include "core/store/records/codice_iva.h"
#include "core/store/records/condizione_pagamento.h"
#include "core/store/records/contatore.h"
#include "core/store/records/conto_frequente.h"
#include "core/store/records/controllo_anno.h"
#include "core/store/records/descrizione.h"
#include "core/store/records/iva_acquisti.h"
#include "core/store/records/iva_corrispettivi.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/records/iva_vendite.h"
#include "core/store/records/mov_contabile.h"
#include "core/store/records/nota.h"
#include "core/store/records/pagamento_documento.h"
#include "core/store/records/parametri.h"
#include "core/store/records/parametri_notes.h"
#include "core/store/records/piano_conti.h"
#include "core/store/records/riga_documento.h"
#include "core/store/records/ritenuta.h"
#include "core/store/records/saldi_iva.h"
#include "core/store/records/scadenza_cliente_rb.h"
#include "core/store/records/scadenza_cliente_rd.h"
#include "core/store/records/scadenza_fornitore.h"
#include "core/store/records/schema_bilancio.h"
#include "core/store/records/stampa_definitiva.h"
#include "core/store/records/ultime_righe.h"

#include <string_view>

#include "core/store/archivi.h"

namespace core {

// Calls `f` with the declaration of a catalogue file (an `Archivio<R>`), for the tools that take a file code
// at run time; false when the code is not in the catalogue.
template <class F>
bool con_archivio(std::string_view codice, F&& f) {
#define BRIXO_PROVA_(nome, ...)   \
    if (codice == nome.codice) { \
        f(nome);                 \
        return true;             \
    }
    BRIXO_ARCHIVI(BRIXO_PROVA_, BRIXO_PROVA_)
#undef BRIXO_PROVA_
    return false;
}

}  // namespace core
