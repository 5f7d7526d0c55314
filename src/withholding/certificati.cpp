/*
 * Turns the working year's withholding entries into printable certificates. certificati_ritenute
 * reads the entries in one pass, groups them by payee code, takes the payees from the chart of
 * accounts and hands the lines built by righe_certificato to the caller's callback.
 * stampa_certificato draws such lines on the print control and picks the bold ones by position
 * alone, so the layout and the line constants in the header must change together.
 */
#include "withholding/certificati.h"

#include <unordered_map>

#include "accounts/parti.h"
#include "accounts/piano_conti.h"
#include "accounts/voci.h"
#include "core/controlli.h"
#include "core/errori.h"
#include "core/print/colonne.h"
#include "core/store/file_dati.h"
#include "core/valuta.h"
#include "withholding/elenco.h"

namespace withholding {

using core::RecPianoConti;
using core::RecRitenuta;
using core::Valuta;
using core::a_destra;

namespace {

// These two tell the error report which chart read failed: the first is the scan for suppliers and
// agents, the second the lookup of a single name.
constexpr int POSIZIONE_PIANO_CONTI = 8570;
constexpr int POSIZIONE_FORNITORE = 8571;

const char* const INTESTAZIONE_1 =
    "                                             Soggetto          Ritenuta  Non soggetto    Importo";
const char* const INTESTAZIONE_2 =
    "Data       Causale                          a ritenuta  Aliq. effettuata  a ritenuta   corrisposto";

std::string importo(double v) { return Valuta::da_double(v).formatta(); }

}  // namespace

// With a ten-character date the widths add up to 98: 10+1+30+1+12+2+5+11+1+12+1+12. The headings,
// the dashed rule and the totals line are spaced to go with them, so a width changed here must
// change there too.
std::string riga_voce_certificato(const RecRitenuta& v) {
    return core::formatta_data(core::chiave_a_data(v.data_registrazione)) + " " +
           core::a_sinistra_tagliato(v.causale, 30) + " " + a_destra(importo(v.importo_soggetto), 12) + "  " +
           a_destra(Valuta::da_double(v.aliquota).formatta_semplice(), 5) + a_destra(importo(v.ritenuta), 11) + " " +
           a_destra(importo(v.importo_non_soggetto), 12) + " " + a_destra(importo(v.importo_corrisposto), 12);
}

std::vector<std::string> righe_certificato(const core::RecAzienda& azienda, const RecPianoConti& f,
                                           const std::vector<RecRitenuta>& voci, const OpzioniCertificato& o) {
    std::vector<std::string> r(2);
    if (o.intestazione) {
        for (const std::string* t : {&azienda.ragione_sociale, &azienda.indirizzo, &azienda.citta, &azienda.partita_iva})
            r.push_back(*t);
    } else {
        r.resize(r.size() + 4);
    }
    r.resize(r.size() + 5);
    r.push_back(std::string(20, ' ') + TITOLO_CERTIFICATO);
    r.resize(r.size() + 3);
    // A birth date equal to the chart's empty-date value prints as nothing.
    const std::string nascita = f.data_nascita == accounts::DATA_NASCITA_VUOTA ? std::string{} : f.data_nascita;
    r.push_back("Cognome e nome:          " + f.descrizione);
    r.push_back("Luogo e data di nascita: " + f.comune_nascita + " " + nascita);
    r.push_back("Codice fiscale:          " + f.codice_fiscale);
    r.push_back("Comune di residenza:     " + f.citta + "  " + f.provincia);
    r.push_back("Indirizzo:               " + f.indirizzo);
    r.resize(r.size() + 3);
    r.push_back(INTESTAZIONE_1);
    r.push_back(INTESTAZIONE_2);
    // Summed from the same converted amounts that the entry lines print, not from the raw doubles,
    // so the totals agree with the column above them. With no entries they stay at their initial
    // value.
    Valuta soggetto, ritenuta, non_soggetto, corrisposto;
    for (const RecRitenuta& v : voci) {
        r.push_back(riga_voce_certificato(v));
        soggetto += Valuta::da_double(v.importo_soggetto);
        ritenuta += Valuta::da_double(v.ritenuta);
        non_soggetto += Valuta::da_double(v.importo_non_soggetto);
        corrisposto += Valuta::da_double(v.importo_corrisposto);
    }
    r.push_back(std::string(98, '-'));
    // The totals end in columns 54, 72, 85 and 98, as the entry amounts do. There is no total for
    // the rate: a gap of 6 and a width of 12 replace the entry line's 2 + 5 + 11.
    r.push_back("Totali" + std::string(36, ' ') + a_destra(soggetto.formatta(), 12) + std::string(6, ' ') +
                a_destra(ritenuta.formatta(), 12) + " " + a_destra(non_soggetto.formatta(), 12) + " " +
                a_destra(corrisposto.formatta(), 12));
    r.resize(r.size() + 4);
    // Empty notes still take their line, so two entries make 25 + 2 + 2 + 4 + 5 = 38 lines.
    for (const std::string& nota : o.note) r.push_back(nota);
    return r;
}

bool stampa_certificato(core::Contesto& ctx, core::ControlloStampa& vsp, const std::vector<std::string>& righe,
                        bool anteprima) {
    vsp.margine_sinistro(ctx.margine_sinistro);
    vsp.margine_superiore(ctx.margine_superiore);
    vsp.orientamento(ctx.rec_param_lettura.orientamento);
    // Held at its end, so that a print that fails is known and ends the run.
    vsp.anteprima(true);
    vsp.inizia_documento();
    // The 98 columns stay on one line whatever the font size set.
    vsp.adatta_righe(true);
    vsp.carattere(ctx.carattere_stampa_corrente);
    vsp.dimensione_carattere(ctx.dimensione_carattere_stampa);
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        vsp.grassetto(n == RIGA_TITOLO || (n >= PRIMA_RIGA_INTESTAZIONE && n <= ULTIMA_RIGA_INTESTAZIONE));
        vsp.stampa_riga(righe[i]);
    }
    vsp.grassetto(false);
    vsp.fine_documento();
    // For a preview the drawn document is the result, so true here says nothing about a printer.
    // Otherwise the finished document is sent now, and its outcome is returned.
    if (anteprima) return true;
    vsp.anteprima(false);
    return vsp.stampa_documento();
}

EsitoCertificati certificati_ritenute(core::Contesto& ctx, const std::string& nome, const OpzioniCertificato& o,
                                      const std::function<bool(const std::vector<std::string>&)>& certificato) {
    // The one payee of that name, when one is asked for; read before "ra", so that a name in no entry reads
    // nothing.
    std::optional<accounts::VoceTrovata> unico;
    if (!nome.empty()) {
        unico = accounts::cerca_voce(ctx, nome);
        // An empty result has two meanings, told apart by the status left in the context: a name
        // not found is a normal outcome, anything else is a failed read and is reported.
        if (!unico) {
            if (ctx.stato_archivio == core::STATO_NON_TROVATO) return EsitoCertificati::Nessuno;
            core::errore_archivio(ctx, ctx.stato_archivio, core::OP_LETTURA_DATI, core::ARCHIVIO_PIANO_CONTI,
                                  POSIZIONE_FORNITORE);
            return EsitoCertificati::Fallita;
        }
    }
    std::unordered_map<std::string, std::vector<RecRitenuta>> per_codice;
    {
        core::File<RecRitenuta> ra;
        if (core::apri_ritenute(ctx, ra) != core::STATO_OK) return EsitoCertificati::Fallita;
        FiltroRitenute filtro;
        filtro.anno = ctx.anno_lavoro;
        if (unico) filtro.codice_fornitore = unico->codice;
        // The filter keeps its default date order and entries are appended as they come, so each
        // payee's list is already in date order. The map itself has no order; the chart decides
        // that of the certificates.
        int s = leggi_ritenute(ctx, ra, filtro, {}, [&](const std::string&, const RecRitenuta& r) {
            per_codice[r.codice_fornitore].push_back(r);
        });
        core::chiudi_ritenute(ctx, ra);
        if (s != core::STATO_OK) return EsitoCertificati::Fallita;
    }
    EsitoCertificati esito = EsitoCertificati::Nessuno;
    // Returns false only when the callback asks to stop. The outcome becomes Stampati before the
    // callback runs, so a run stopped at its first certificate still reports Stampati.
    auto stampa = [&](const std::string& codice, const RecPianoConti& voce) {
        auto it = per_codice.find(codice);
        if (it == per_codice.end()) return true;
        esito = EsitoCertificati::Stampati;
        return certificato(righe_certificato(ctx.rec_dataz_lettura, voce, it->second, o));
    };
    if (unico) {
        // With a single payee there is nothing left to stop, so the callback's answer is not
        // needed.
        stampa(unico->codice, unico->voce);
        return esito;
    }
    // The payees first, then the prints: a preview lets other windows use the chart's handle meanwhile.
    std::vector<std::pair<std::string, RecPianoConti>> fornitori;
    auto voci = ctx.hnd_pc.scorri(core::IndicePianoConti::Descrizione);
    // The chart key is the payee code used in the entries. Codes whose chart record is missing or
    // of another kind get no certificate in this run.
    for (const RecPianoConti& v : voci)
        if ((v.tipo_conto == accounts::TIPO_FORNITORE || v.tipo_conto == accounts::TIPO_AGENTE) &&
            per_codice.count(ctx.hnd_pc.chiave_record()))
            fornitori.emplace_back(ctx.hnd_pc.chiave_record(), v);
    // Checked before the first print, so a scan that breaks off halfway prints nothing instead of
    // a partial set.
    if (core::errore_archivio(ctx, voci.stato(), core::OP_LETTURA_DATI, core::ARCHIVIO_PIANO_CONTI,
                              POSIZIONE_PIANO_CONTI) != core::STATO_OK)
        return EsitoCertificati::Fallita;
    for (const auto& [codice, voce] : fornitori)
        if (!stampa(codice, voce)) break;
    return esito;
}

}  // namespace withholding
