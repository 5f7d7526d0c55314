/*
 * Adds up one year's plan instalments in a single pass over the assets and turns the sums into
 * text lines, which a second function sends to the printer. The pass feeds a grand total and,
 * unless the summary is overall, a list of groups reached through a map from folded name to place
 * in the list. Lines are built only once the read is known to be complete, so the print works on
 * finished text and reads no asset.
 */
#include "assets/riepilogo.h"

#include <algorithm>
#include <unordered_map>

#include "assets/ammortamento.h"
#include "assets/beni.h"
#include "assets/piano.h"
#include "assets/schede.h"
#include "core/errori.h"
#include "core/store/archivi.h"
#include "core/store/tracciato.h"
#include "core/valuta.h"

namespace assets {

using core::Valuta;

namespace {
constexpr int POSIZIONE_LETTURA_RIEPILOGO = 1160;
}  // namespace

std::optional<std::vector<std::string>> calcola_riepilogo(core::Contesto& ctx, const OpzioniRiepilogo& o) {
    struct Gruppo {
        std::string nome;
        Valuta importo;
    };
    std::vector<Gruppo> gruppi;
    std::unordered_map<std::string, std::size_t> posizione;  // upper-cased name -> group
    Valuta totale;
    {
        ArchivioBeni ba(ctx);
        // Only what is summed: the other plan tables make up most of a record.
        using R = RecBeneAmmortizzabile;
        core::Selezione<R> sel;
        // The booked flags are selected only with the option, and the row test below looks at them
        // under the same condition; a use of them elsewhere needs them selected here too.
        if (o.solo_contabilizzate)
            sel.campi(&R::categoria, &R::classe, &R::numero_rate, &R::anno_rata, &R::quota_totale,
                      &R::rata_contabilizzata);
        else
            sel.campi(&R::categoria, &R::classe, &R::numero_rate, &R::anno_rata, &R::quota_totale);
        if (ba.stato() != core::STATO_OK) return std::nullopt;
        auto beni = ba.scorri(sel);
        for (const auto& rec : beni) {
            const int ultima = ultima_riga_record(rec);
            for (int i = 0; i <= ultima; ++i) {
                const auto k = static_cast<std::size_t>(i);
                if (rec.anno_rata[k] != o.anno || (o.solo_contabilizzate && rec.rata_contabilizzata[k] != 1))
                    continue;
                const Valuta quota = Valuta::da_double(rec.quota_totale[k]);
                totale += quota;
                if (o.raggruppamento == RaggruppamentoRiepilogo::Generale) continue;
                const std::string& nome =
                    o.raggruppamento == RaggruppamentoRiepilogo::Categoria ? rec.categoria : rec.classe;
                // The map holds a place in `gruppi`, not a pointer, because push_back can move the
                // groups. For the first name met the size is 0, the very place the push_back below
                // then fills.
                auto [it, nuovo] = posizione.try_emplace(core::maiuscolo(nome), gruppi.size());
                if (nuovo) gruppi.push_back({nome, Valuta()});
                gruppi[it->second].importo += quota;
            }
        }
        // The loop ends alike after the last asset and on a failed read; only the status tells the
        // two apart.
        if (core::errore_archivio(ctx, beni.stato(), core::OP_LETTURA_DATI, core::ARCHIVIO_BENI,
                                  POSIZIONE_LETTURA_RIEPILOGO) != core::STATO_OK)
            return std::nullopt;
    }
    std::vector<std::string> righe;
    if (o.raggruppamento == RaggruppamentoRiepilogo::Generale) {
        righe.push_back(riga_importo(ETICHETTA_TOTALE_GENERALE, totale));
        return righe;
    }
    for (const Gruppo& g : gruppi) righe.push_back(riga_importo(g.nome, g.importo));
    righe.push_back(std::string(LARGHEZZA_ETICHETTA_RIGA, ' ') + std::string(LARGHEZZA_IMPORTO_RIGA, '-'));
    righe.push_back(riga_importo(ETICHETTA_TOTALE_GRUPPI, totale));
    return righe;
}

void stampa_riepilogo(core::Contesto& ctx, core::ControlloStampa& vsp, int anno,
                      const std::vector<std::string>& righe) {
    // Set here because inizia_stampa_beni, given false, leaves the control's preview setting as it
    // finds it.
    vsp.anteprima(false);
    inizia_stampa_beni(ctx, vsp, false);
    vsp.stampa_riga("Ammortamento anno: " + std::to_string(anno));
    vsp.stampa_riga("");
    for (const auto& r : righe) vsp.stampa_riga(r);
    vsp.fine_documento();
}

}  // namespace assets
