#pragma once
// What a registered line counts by: the one answer every settlement, situation, yearly settlement and register print
// asks. A code in use keeps the rate and share its documents were registered with (the table refuses to change
// them), so a line counts by its code at the rate the line was registered at. A period that a settlement printed for
// good with its codes kept counts by those, as it went out: a table an earlier version changed while the code was
// in use stays read as it was then.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/store/records/codice_iva.h"
#include "core/valuta.h"
#include "vat/liquidazione_cifre.h"
#include "vat/stampa_registri.h"

namespace vat {

// The first slot whose code equals `codice` whatever the case; a free slot never matches.
std::optional<std::size_t> slot_codice(const TabellaRegistro& t, const std::string& codice);

// A register line as it counts: the slot of its code, and the code with the rate and share it counts by.
struct CodiceRiga {
    std::size_t slot = 0;
    core::RecCodiceIva codice;
    bool esente() const { return codice.aliquota == 0; }
    bool indetraibile() const { return codice.percentuale_indetraibile > 0; }
};

class CodiciRegistrati {
public:
    // Every month by `tabella`.
    explicit CodiciRegistrati(const TabellaRegistro& tabella);
    // The months of each period of `stampate` that kept its codes by those, the others by `tabella`.
    CodiciRegistrati(const TabellaRegistro& tabella, const LiquidazioniStampate& stampate);
    // The settlement of one period: by the codes its print kept (`stampata`), else by `tabella`.
    static CodiciRegistrati del_periodo(const TabellaRegistro& tabella, const CifreLiquidazione* stampata);

    // What a line of month `mese` ("01".."12") with code `codice` (compared whatever the case) counts, registered at
    // rate `aliquota` (the line's text, " 22"; empty when it holds none); none for a code the month's table lacks.
    std::optional<CodiceRiga> riga(const std::string& mese, const std::string& codice,
                                   const std::string& aliquota) const;

private:
    struct Tabella {
        TabellaRegistro codici;
        bool stampata = false;  // kept by a print: its rates as printed
    };
    const Tabella& del_mese(const std::string& mese) const;
    std::vector<Tabella> tabelle_;      // [0] the table as it is
    std::array<std::size_t, 13> mesi_{};  // month -> its table
};

// The sums of the lines that count by one code at one rate and share.
struct SommaCodice {
    CodiceRiga codice;
    core::Valuta imponibile, imposta;
};
struct SommeCodici {
    std::vector<SommaCodice> righe;  // by slot, then share, then rate
    void aggiungi(const CodiceRiga& codice, core::Valuta imponibile, core::Valuta imposta);
    // Asks `codici` what the line counts; false, adding nothing, for a code it lacks.
    bool aggiungi(const CodiciRegistrati& codici, const std::string& mese, const std::string& codice,
                  const std::string& aliquota, double imponibile, double imposta);
    bool con_importi() const;
};

// Today's table `oggi` and the codes the year's settlements printed for good kept; nothing when their read failed,
// which is reported.
std::optional<CodiciRegistrati> codici_dell_anno(core::Contesto& ctx, const TabellaRegistro& oggi);

// What a sales or purchase register run adds up: each line as `codici` says it counts, and the deferred share.
struct SommeRegistro {
    CodiciRegistrati codici;
    SommeCodici somme;
    core::Valuta imponibile_differita, iva_differita;
    // Adds one line of month `mese`; its note is the code's description, or `nota_differita` for a deferred line.
    std::string aggiungi(CodiciRighe& note, const std::string& mese, const std::string& codice_iva,
                         const std::string& aliquota, const std::string& registro, core::Valuta imponibile,
                         core::Valuta iva, const char* nota_differita);
};

}  // namespace vat
