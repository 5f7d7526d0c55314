#pragma once
// The yearly certificate of a supplier or agent: the entries of the working year in date order under the
// company lines, a title and the payee's data, with totals and the notes typed on the form. One certificate is
// one document of the print control.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/print/stampa.h"
#include "core/store/records/azienda.h"
#include "core/store/records/piano_conti.h"
#include "core/store/records/ritenuta.h"

namespace withholding {

inline constexpr int RIGHE_NOTE = 5;
inline constexpr int LUNGHEZZA_NOTA = 70;
inline constexpr const char* TITOLO_CERTIFICATO = "CERTIFICAZIONE DEI COMPENSI ASSOGGETTATI A RITENUTA D'ACCONTO";
// Lines printed highlighted, 1-based: the title and the two heading lines.
inline constexpr int RIGA_TITOLO = 12;
inline constexpr int PRIMA_RIGA_INTESTAZIONE = 24;
inline constexpr int ULTIMA_RIGA_INTESTAZIONE = 25;

struct OpzioniCertificato {
    bool intestazione = false;  // the company's lines head the certificate
    std::array<std::string, RIGHE_NOTE> note;
};

// One entry line of 98 columns: date, causale cut to 30, subject, rate, withheld, not subject, paid. A number
// wider than its column is printed whole and pushes the rest right.
std::string riga_voce_certificato(const core::RecRitenuta& voce);

// Every line of the certificate of `fornitore` for `voci` (its entries, in date order).
std::vector<std::string> righe_certificato(const core::RecAzienda& azienda, const core::RecPianoConti& fornitore,
                                           const std::vector<core::RecRitenuta>& voci, const OpzioniCertificato& o);

// Draws the lines as one document: margins, orientation and font from the settings, the highlighted lines bold,
// the preview flag as asked. Out of preview the document goes to the printer: false when it could not be printed
// (the print control said so).
bool stampa_certificato(core::Contesto& ctx, core::ControlloStampa& vsp, const std::vector<std::string>& righe,
                        bool anteprima);

enum class EsitoCertificati {
    Nessuno,   // no payee with entries in the year (or none of that name): nothing printed, no message
    Stampati,  // at least one certificate drawn
    Fallita,   // a read failed (reported): nothing more printed
};

// Hands out the lines of each certificate to `certificato`, which prints it (and shows its preview); it returns
// false to stop the run. `nome` empty: every supplier and agent in the order of the chart's name index that has
// entries in the working year (one with 0 withheld counts); otherwise the chart entry of exactly that name,
// whatever its kind. "ra" is read once.
EsitoCertificati certificati_ritenute(core::Contesto& ctx, const std::string& nome, const OpzioniCertificato& o,
                                      const std::function<bool(const std::vector<std::string>& righe)>& certificato);

}  // namespace withholding
