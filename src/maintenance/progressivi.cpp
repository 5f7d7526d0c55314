#include "maintenance/progressivi.h"

#include <map>
#include <unordered_map>

#include "accounts/progressivi.h"
#include "companies/comuni.h"
#include "core/errori.h"
#include "core/store/file_dati.h"
#include "core/store/records/controllo_anno.h"
#include "core/valuta.h"
#include "maintenance/in_uso.h"

namespace maintenance {

using namespace core;

namespace {

struct Totali {
    Valuta dare, avere;
    bool sottoconto = false;  // a journal line was posted to it
};

struct RigheConto {
    Valuta dare, avere;
    long righe = 0;
    bool in_piano = false;
};

}  // namespace

EsitoRicostruzione ricostruisci_progressivi(Contesto& ctx,
                                            const std::function<void(double, double)>& avanzamento) {
    companies::UsoEsclusivo uso(*ctx.store, ctx.codice_azienda);
    if (!uso.preso()) {
        ctx.beep();
        ctx.messaggio(MESSAGGIO_ARCHIVI_IN_USO, MSG_ATTENZIONE, "Errore");
        return EsitoRicostruzione::InUso;
    }
    RecContatore contatore;
    double massimo = 0;
    if (ctx.hnd_pr.leggi_uguale("mc", contatore) == STATO_OK)
        massimo = static_cast<double>(static_cast<float>(contatore.valore) * 1.5f);
    RecControlloAnno ct;
    int s = ctx.hnd_ct.leggi_uguale("1", ct);
    if (s != STATO_OK) errore_archivio(ctx, s, 5, 2, 1086);
    const bool apertura = ct.bilancio_apertura == FLAG_ESEGUITO;

    std::map<std::string, RecPianoConti> voci;
    {
        // Only what the totals and the balance use: the entries' tables stay unread and unwritten.
        Selezione<RecPianoConti> sel;
        sel.campi(&RecPianoConti::codice_mastro, &RecPianoConti::codice_conto, &RecPianoConti::natura,
                  &RecPianoConti::saldo_iniziale);
        auto scansione = ctx.hnd_pc.scorri(IndicePianoConti::Primaria, sel);
        for (const RecPianoConti& r : scansione) voci.emplace_hint(voci.end(), ctx.hnd_pc.chiave_record(), r);
        if (scansione.stato() != STATO_OK) {
            errore_archivio(ctx, scansione.stato(), 5, 1, 1087);
            return EsitoRicostruzione::Fallita;
        }
    }
    std::map<std::string, Totali> totali;

    File<RecMovContabile> mc;
    if (apri_mov_contabili(ctx, mc) != STATO_OK) return EsitoRicostruzione::Fallita;
    double righe = 0;
    // Summed by entry while reading; each entry's sums then go once into its mastro and conto.
    std::unordered_map<std::string, RigheConto> per_conto;
    {
        // In stored order, the year's lines picked by date: a plain pass, with no index to follow.
        Selezione<RecMovContabile> sel;
        sel.campi(&RecMovContabile::data_registrazione, &RecMovContabile::codice_conto,
                  &RecMovContabile::importo_dare, &RecMovContabile::importo_avere);
        auto giornale = mc.scorri(IndiceMovContabile::Primaria, sel);
        for (const RecMovContabile& riga : giornale) {
            if (riga.data_registrazione.compare(0, 4, ctx.anno_lavoro) == 0) {
                auto [it, nuovo] = per_conto.try_emplace(riga.codice_conto);
                if (nuovo) it->second.in_piano = voci.count(riga.codice_conto) > 0;
                if (!it->second.in_piano) {
                    errore_archivio(ctx, STATO_NON_TROVATO, 5, 1, 1089);
                } else {
                    // A line moves one side: the other's zero needs no conversion.
                    if (riga.importo_dare != 0) it->second.dare += Valuta::da_double(riga.importo_dare);
                    if (riga.importo_avere != 0) it->second.avere += Valuta::da_double(riga.importo_avere);
                    ++it->second.righe;
                }
            }
            righe += 1;
            if (avanzamento) avanzamento(righe, massimo);
        }
        s = giornale.stato();
    }
    chiudi_mov_contabili(ctx, mc);
    if (s != STATO_OK) {
        errore_archivio(ctx, s, 5, 8, 1088);
        return EsitoRicostruzione::Fallita;
    }
    for (const auto& [codice, r] : per_conto) {
        if (!r.in_piano) continue;
        Totali& t = totali[codice];
        t.dare += r.dare;
        t.avere += r.avere;
        t.sottoconto = true;
        const RecPianoConti& voce = voci.at(codice);
        const std::pair<const std::string*, int> sopra[] = {{&voce.codice_mastro, 1091}, {&voce.codice_conto, 1093}};
        for (const auto& [superiore, posizione] : sopra) {
            // Each level once: a mastro line is its own mastro, and a conto may name itself.
            if (superiore->empty() || *superiore == codice || (superiore == &voce.codice_conto &&
                                                                *superiore == voce.codice_mastro))
                continue;
            if (!voci.count(*superiore)) {
                // Reported once for every line, as when each line was added in turn.
                for (long i = 0; i < r.righe; ++i) errore_archivio(ctx, STATO_NON_TROVATO, 5, 1, posizione);
                continue;
            }
            totali[*superiore].dare += r.dare;
            totali[*superiore].avere += r.avere;
        }
    }

    for (auto& [codice, voce] : voci) {
        Totali t = totali.count(codice) ? totali[codice] : Totali{};
        if (apertura && voce.natura == "p") {
            // The opening entry carried the opening balance: it comes back out of the side it went to.
            Valuta iniziale = Valuta::da_double(voce.saldo_iniziale);
            if (iniziale > Valuta{}) t.dare -= iniziale;
            if (iniziale < Valuta{}) t.avere += iniziale;
            t.sottoconto = false;
        }
        voce.progressivo_dare = t.dare.in_double();
        voce.progressivo_avere = t.avere.in_double();
        if (apertura && t.sottoconto) {
            voce.saldo_finale = (t.dare - t.avere).in_double();
        } else {
            accounts::calcola_saldo_finale(voce);
        }
    }

    int scrittura = STATO_OK;
    {
        UnitaDiLavoro unita(ctx.hnd_pc);
        scrittura = unita.stato();
        for (auto it = voci.begin(); scrittura == STATO_OK && it != voci.end(); ++it)
            scrittura = ctx.hnd_pc.aggiorna_campi(it->first, it->second, &RecPianoConti::progressivo_dare,
                                                  &RecPianoConti::progressivo_avere, &RecPianoConti::saldo_finale);
        if (scrittura == STATO_OK) scrittura = unita.conferma();
    }
    if (scrittura != STATO_OK) {
        errore_archivio(ctx, scrittura, 4, 1, 1090);
        return EsitoRicostruzione::Fallita;
    }
    return EsitoRicostruzione::Effettuata;
}

}  // namespace maintenance
