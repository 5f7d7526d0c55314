#pragma once
// The settlements of the whole working year: without deferred VAT (LIQIVA1: every register line of the year, the
// receipts or their apportionment, the previous year's credit) and with deferred VAT (LIQIVA2: three pages,
// purchases and sales each split into the non-deferred operations and the deferred ones by the year they were
// made and the year their VAT falls in). Both read only. The year counts what its settlements count: a period
// settled for good what its print holds, a later one its months and the late documents it takes; the documents
// of periods already settled that a later one took are named at the end of the print as that period names them,
// and so are those of the periods settled for good that none of them counts.
#include <array>
#include <string>

#include "core/contesto.h"
#include "core/print/stampa.h"
#include "vat/liquidazione.h"

namespace vat {

inline constexpr int LARGHEZZA_RIGA_SEZIONE_DIFFERITA = 75;  // with the code descriptions
inline constexpr int POSIZIONE_VENTILAZIONE_ANNUALE = 1026;
inline constexpr int POSIZIONE_SALDI_ANNUALE = 1027;
inline constexpr int POSIZIONE_CODICE_NON_DIFFERITO = 1028;
inline constexpr const char* TITOLO_LIQUIDAZIONE_ANNUALE = "LIQUIDAZIONE IVA Anno: ";

struct OpzioniLiquidazioneAnnuale {
    bool ventilazione = false;
    core::Valuta importo_corrispettivi;
    std::array<std::string, 5> codici_esclusi;
    bool pro_rata = false;
    int percentuale_pro_rata = 0;
    bool arrotonda = false;
    bool descrizioni = false;
    bool intestazione = true;
    bool anteprima = false;
};

// One press of OK of LIQIVA1: the apportionment without an amount above 0 is refused with its message.
RisultatoLiquidazione liquida_anno(core::Contesto& ctx, core::ControlloStampa& vsp,
                                   const OpzioniLiquidazioneAnnuale& o);

// ---- With deferred VAT ----

// Where a deferred item of the year's settlement counts, by the date it is referred to and its collection or
// payment.
enum class GruppoSospesa {
    Nessuno,
    Anno,             // made and collected or paid in the year (or before it: settled with its document)
    AnniPrecedenti,   // made before the year, collected or paid in it
    AnniSuccessivi,   // made in the year, still open or collected or paid after it
};
// `riferimento` as every settlement refers the item to (`data_riferimento`).
GruppoSospesa classifica_sospesa_anno(const std::string& inizio, const std::string& fine,
                                      const std::string& riferimento, const std::string& data_incasso);

struct GruppiAnno {
    TotaliSezione non_differite, anno, precedenti, successivi;
};

struct OpzioniLiquidazioneDifferita {
    bool pro_rata = false;
    int percentuale_pro_rata = 0;
    bool arrotonda = false;
    bool descrizioni = true;
    bool intestazione = true;
    bool anteprima = false;
};

// One press of OK of LIQIVA2. The non-deferred purchases count by the code table of the run: a code the table
// lacks counts nowhere and is reported once (operation 5, archive 9). The year's receipts close the sales page
// and their VAT is subtracted.
RisultatoLiquidazione liquida_anno_differita(core::Contesto& ctx, core::ControlloStampa& vsp,
                                             const OpzioniLiquidazioneDifferita& o);

}  // namespace vat
