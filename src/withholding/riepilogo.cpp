/*
 * Builds the withholding summary in two passes joined by payee code, then lays it out on a sheet.
 * The first pass adds the year's entries up in a map; the second walks the chart by description,
 * so the chart gives the order of the rows and the map only the amounts. The number of rows then
 * fixes where the grand totals go. Writing the sheet reads no archive: it needs just a finished
 * Riepilogo.
 */
#include "withholding/riepilogo.h"

#include <unordered_map>

#include "accounts/parti.h"
#include "accounts/piano_conti.h"
#include "core/errori.h"
#include "core/store/file_dati.h"
#include "withholding/elenco.h"

namespace withholding {

using core::RecPianoConti;
using core::RecRitenuta;
using core::Valuta;

namespace {
constexpr int POSIZIONE_PIANO_CONTI = 8560;
constexpr int COLONNE_FOGLIO = 13;  // one past the last heading, as the sheet's ranges take them
}  // namespace

// Built on the first call and kept for the whole run, so the reference stays valid. Position 0
// heads column 1: the order has to match `anagrafica` and the columns written by `numeri`.
const std::array<const char*, COLONNE_RIEPILOGO>& intestazioni_riepilogo() {
    static const std::array<const char*, COLONNE_RIEPILOGO> i{
        "Codice fiscale",    "Cognome Nome",       "Data nascita", "Comune nascita",  "Prov.",     "Comune domicilio",
        "Prov.",             "Indirizzo domicilio", "Lordo corrisposto", "Somme non soggette", "Imponibile",
        "Ritenute operate"};
    return i;
}

void TotaliRitenute::aggiungi(const TotaliRitenute& t) {
    corrisposto += t.corrisposto;
    non_soggetto += t.non_soggetto;
    soggetto += t.soggetto;
    ritenute += t.ritenute;
}

std::optional<Riepilogo> riepilogo_ritenute(core::Contesto& ctx) {
    std::unordered_map<std::string, TotaliRitenute> per_codice;
    {
        core::File<RecRitenuta> ra;
        if (core::apri_ritenute(ctx, ra) != core::STATO_OK) return std::nullopt;
        core::Selezione<RecRitenuta> campi;
        campi.campi(&RecRitenuta::codice_fornitore, &RecRitenuta::importo_corrisposto,
                    &RecRitenuta::importo_non_soggetto, &RecRitenuta::importo_soggetto, &RecRitenuta::ritenuta);
        FiltroRitenute filtro;
        filtro.anno = ctx.anno_lavoro;
        filtro.per_numero = true;  // sums: any order will do
        int s = leggi_ritenute(ctx, ra, filtro, campi, [&](const std::string&, const RecRitenuta& r) {
            TotaliRitenute& t = per_codice[r.codice_fornitore];
            // Each amount becomes a Valuta before it is added, so the sums are made in Valuta and
            // not in double.
            t.corrisposto += Valuta::da_double(r.importo_corrisposto);
            t.non_soggetto += Valuta::da_double(r.importo_non_soggetto);
            t.soggetto += Valuta::da_double(r.importo_soggetto);
            t.ritenute += Valuta::da_double(r.ritenuta);
        });
        // Closed before the status is tested, so that a failed read closes the file too.
        core::chiudi_ritenute(ctx, ra);
        if (s != core::STATO_OK) return std::nullopt;
    }

    Riepilogo out;
    core::Selezione<RecPianoConti> campi;
    campi.campi(&RecPianoConti::descrizione, &RecPianoConti::tipo_conto, &RecPianoConti::codice_fiscale,
                &RecPianoConti::data_nascita, &RecPianoConti::comune_nascita, &RecPianoConti::provincia_nascita,
                &RecPianoConti::citta, &RecPianoConti::provincia, &RecPianoConti::indirizzo);
    auto voci = ctx.hnd_pc.scorri(core::IndicePianoConti::Descrizione, campi);
    for (const RecPianoConti& v : voci) {
        if (v.tipo_conto != accounts::TIPO_FORNITORE && v.tipo_conto != accounts::TIPO_AGENTE) continue;
        // The code is not among the fields selected: it is the key of the record the scan stands
        // on, so it is taken inside the loop.
        auto it = per_codice.find(ctx.hnd_pc.chiave_record());
        // Entries of 100 and -100 cancel out and give no row. The skip comes before the grand
        // totals, so these add up just the rows listed.
        if (it == per_codice.end() || it->second.ritenute.zero()) continue;
        RigaRiepilogo r;
        r.anagrafica = {v.codice_fiscale, v.descrizione,
                        v.data_nascita == accounts::DATA_NASCITA_VUOTA ? std::string{} : v.data_nascita,
                        v.comune_nascita, v.provincia_nascita, v.citta, v.provincia, v.indirizzo};
        r.totali = it->second;
        out.generale.aggiungi(r.totali);
        out.righe.push_back(std::move(r));
    }
    // The loop ends the same way at the end of the chart and on an error; the status tells them
    // apart, and a partial list is dropped.
    if (core::errore_archivio(ctx, voci.stato(), core::OP_LETTURA_DATI, core::ARCHIVIO_PIANO_CONTI,
                              POSIZIONE_PIANO_CONTI) != core::STATO_OK)
        return std::nullopt;
    return out;
}

void carica_foglio_riepilogo(core::Foglio& f, const Riepilogo& r) {
    for (int c = 1; c <= COLONNE_RIEPILOGO; ++c)
        f.imposta_testo(1, c, intestazioni_riepilogo()[static_cast<std::size_t>(c - 1)]);
    f.imposta_carattere({1, 1, 1, COLONNE_FOGLIO}, "ARIAL", 10, true);
    auto numeri = [&](int riga, const TotaliRitenute& t) {
        f.imposta_numero(riga, 9, t.corrisposto.in_double());
        f.imposta_numero(riga, 10, t.non_soggetto.in_double());
        f.imposta_numero(riga, 11, t.soggetto.in_double());
        f.imposta_numero(riga, 12, t.ritenute.in_double());
    };
    int riga = PRIMA_RIGA_FORNITORI;
    for (const RigaRiepilogo& p : r.righe) {
        for (int c = 1; c <= 8; ++c) {
            const std::string& t = p.anagrafica[static_cast<std::size_t>(c - 1)];
            if (!t.empty()) f.imposta_testo(riga, c, t);
        }
        numeri(riga++, p.totali);
    }
    // With two payees in rows 3 and 4 the totals go to row 3 + 2 = 5; with none they go to row 3.
    const int totali = r.riga_totali();
    numeri(totali, r.generale);
    f.imposta_bordo_superiore({totali, 9, totali, 12});
    // The number format takes no range and works on the selection, so the selection has to come
    // first.
    f.seleziona({1, 1, totali + 1, COLONNE_FOGLIO});
    f.imposta_formato_selezione(FORMATO_RIEPILOGO);
    f.adatta_colonne({1, 1, totali, COLONNE_FOGLIO});
    f.imposta_cella_attiva(1, 1);
}

}  // namespace withholding
