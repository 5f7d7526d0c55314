/*
 * Lays a prepared balance sheet out in a spreadsheet, either alone or beside a month's forecasts.
 * The loading functions first read all their data, then obtain the export sheet, have it filled
 * and conclude the export. The filling goes through one writer object that keeps the last row
 * written and moves down section by section, so its calls must follow the order of the rows.
 * Whether forecasts were given to the writer decides if columns 4 and 5 are used.
 */
#include "reports/foglio_bilancio.h"

#include "core/controlli.h"
#include "core/errori.h"
#include "core/store/file_dati.h"

namespace reports {

using core::Valuta;

namespace {

// The two origins differ only in the trailing blank of the liabilities title.
const char* titolo_foglio(Sezione s, bool dal_piano) {
    switch (s) {
        case Sezione::Attivita: return "ATTIVITA'";
        case Sezione::Passivita: return dal_piano ? "PASSIVITA' " : "PASSIVITA'";
        case Sezione::Costi: return "COSTI";
        case Sezione::Ricavi: return "RICAVI";
    }
    return "";
}

// Rows are written one after the other: `riga` is the last one written.
class ScritturaFoglio {
public:
    // A null `previsioni` means no forecast columns. The sheet and the map are only referred to
    // and must outlive the writer.
    ScritturaFoglio(core::Foglio& f, const Previsioni* previsioni) : f_(f), previsioni_(previsioni) {}
    int riga = 0;

    void testo(int r, const std::string& t) { f_.imposta_testo(r, 1, t); }
    void numero(int r, int c, Valuta v) { f_.imposta_numero(r, c, v.in_double()); }
    void filetto(int r, int prima, int ultima) { f_.imposta_bordo_superiore({r, prima, r, ultima}); }

    // Conto headings and lines, then the rule, the result and the balancing total; with forecasts the month's
    // forecast and the difference beside each line and their totals beside the row after the last line.
    void sezione(const PianoSezione& ps) {
        Valuta previsto, scostamenti;
        for (const VoceSezione& v : ps.voci) {
            testo(++riga, v.descrizione);
            // Headings carry text alone and stay out of the forecast totals.
            if (v.intestazione) continue;
            numero(riga, 2, v.importo);
            if (!previsioni_) continue;
            auto it = previsioni_->find(v.codice);
            // An account without a forecast counts as zero, so its whole amount becomes the
            // difference. With 1200 against a forecast of 1000, column 5 gets 200.
            const Valuta p = it == previsioni_->end() ? Valuta{} : it->second;
            numero(riga, 4, p);
            numero(riga, 5, v.importo - p);
            previsto += p;
            scostamenti += v.importo - p;
        }
        // The rule is the top border of the next row and `riga` does not move, so the forecast
        // totals share that row with the result or, when there is none, with the balancing total.
        filetto(riga + 1, 1, 2);
        if (previsioni_) {
            filetto(riga + 1, 4, 5);
            numero(riga + 1, 4, previsto);
            numero(riga + 1, 5, scostamenti);
        }
        // An empty `utile` means the section has no result row; otherwise its value picks profit
        // or loss, and a second rule parts the result from the total.
        if (ps.utile) {
            testo(++riga, *ps.utile ? "Utile d'esercizio " : "Perdita d'esercizio ");
            numero(riga, 2, ps.risultato);
            filetto(riga + 1, 1, 2);
        }
        testo(++riga, "Totale a pareggio   ");
        numero(riga, 2, ps.pareggio);
    }

    // The statements from the first heading on, the balance sheet's sections titled by `titolo`.
    void prospetti(const Bilancio& b, bool dal_piano) {
        testo(++riga, "SITUAZIONE PATRIMONIALE");
        testo(++riga, titolo_foglio(Sezione::Attivita, dal_piano));
        // The column titles stand once, beside the first section's title, though the later
        // sections fill the same columns.
        if (previsioni_) {
            f_.imposta_testo(riga, 4, "Bil. Prev.");
            f_.imposta_testo(riga, 5, "    +/-");
        }
        sezione(b.sezione(Sezione::Attivita));
        // `riga` is the last row written, so adding 2 and writing there leaves one blank row;
        // adding 3 below leaves two.
        riga += 2;
        testo(riga, titolo_foglio(Sezione::Passivita, dal_piano));
        sezione(b.sezione(Sezione::Passivita));
        riga += 3;
        testo(riga, "PROFITTI E PERDITE");
        testo(++riga, titolo_foglio(Sezione::Costi, dal_piano));
        sezione(b.sezione(Sezione::Costi));
        riga += 2;
        testo(riga, titolo_foglio(Sezione::Ricavi, dal_piano));
        sezione(b.sezione(Sezione::Ricavi));
    }

    // The number format down to the row below the last, the columns fitted, the first cell active.
    void fine(int colonne) {
        // The format applies to the current selection, so the area must be selected first; the
        // last call brings the selection back to the first cell.
        f_.seleziona({1, 1, riga + 1, colonne});
        f_.imposta_formato_selezione(FORMATO_FOGLIO);
        f_.adatta_colonne({1, 1, riga, colonne});
        f_.imposta_cella_attiva(1, 1);
        f_.seleziona({1, 1, 1, 1});
    }

private:
    core::Foglio& f_;
    const Previsioni* previsioni_;
};

}  // namespace

void scrivi_bilancio_foglio(const core::Contesto& ctx, const OpzioniBilancio& o, const Bilancio& b,
                            core::Foglio& foglio) {
    ScritturaFoglio s(foglio, nullptr);
    s.testo(1, "Data: " + o.data_stampa);
    s.testo(2, ctx.rec_dataz_lettura.ragione_sociale);
    // Row 3 stays blank without the address block, and row 6 does with it. The statements then
    // start at row 4 or 7 from the chart; otherwise the period line and a blank push them to row 6
    // or 9.
    s.riga = 3;
    if (o.intestazione) {
        s.testo(3, ctx.rec_dataz_lettura.indirizzo);
        s.testo(4, ctx.rec_dataz_lettura.citta);
        s.testo(5, "P.IVA " + ctx.rec_dataz_lettura.partita_iva);
        s.riga = 6;
    }
    const bool dal_piano = o.origine == Origine::PianoConti;
    if (!dal_piano) {
        s.testo(++s.riga, "Periodo: dal " + o.dalla + " al " + o.alla);
        ++s.riga;
    }
    s.prospetti(b, dal_piano);
    // From the chart the format and the fit take in three more rows.
    if (dal_piano) s.riga += 3;
    s.fine(2);
}

void scrivi_bilancio_previsionale(const Bilancio& b, const Previsioni& previsioni, core::Foglio& foglio) {
    ScritturaFoglio s(foglio, &previsioni);
    s.prospetti(b, false);
    // Takes in one column beyond the last one written, the differences in column 5.
    s.fine(6);
}

namespace {

// `scrivi` runs before this returns, so the callers' lambdas can hold their local data by
// reference. The export is concluded only after the sheet is filled.
EsitoFoglio carica(core::Contesto& ctx, core::FinestraFoglio& finestra, core::Avviatore& avviatore,
                   const std::function<void(core::Foglio&)>& scrivi) {
    core::Foglio* foglio = core::inizia_esportazione(ctx, finestra);
    if (!foglio) return EsitoFoglio::FoglioTenuto;
    scrivi(*foglio);
    core::concludi_esportazione(ctx, finestra, avviatore);
    return EsitoFoglio::Caricato;
}

}  // namespace

EsitoFoglio carica_bilancio_foglio(core::Contesto& ctx, const OpzioniBilancio& o, core::FinestraFoglio& finestra,
                                   core::Avviatore& avviatore) {
    // Everything is read before the sheet is touched: a failed read leaves the user's sheet as it is.
    Bilancio b;
    if (prepara_bilancio(ctx, o.origine, core::data_a_chiave(o.dalla), core::data_a_chiave(o.alla), b) !=
        core::STATO_OK)
        return EsitoFoglio::LetturaFallita;
    return carica(ctx, finestra, avviatore, [&](core::Foglio& f) { scrivi_bilancio_foglio(ctx, o, b, f); });
}

// Reads the whole archive into a map, closing the file before the outcome of the scan is judged,
// so that a failed read does not leave it open. A month outside 1-12 gives nothing before any file
// is opened.
std::optional<Previsioni> leggi_previsioni(core::Contesto& ctx, int mese) {
    if (mese < 1 || mese > 12) return std::nullopt;
    core::File<core::RecBilancioPrevisionale> bp;
    if (core::apri_bilancio_previsionale(ctx, bp) != core::STATO_OK) return std::nullopt;  // reported
    Previsioni out;
    auto voci = bp.scorri();
    for (const core::RecBilancioPrevisionale& r : voci)
        out[bp.chiave_record()] = Valuta::da_double(r.importi_mensili[static_cast<std::size_t>(mese)]);
    // The loop ends alike at the last record and on an error; only the state tells them apart.
    // Returning a partial map would turn the accounts not reached into zero forecasts.
    const int s = voci.stato();
    core::chiudi_bilancio_previsionale(ctx, bp);
    if (s != core::STATO_OK) {
        core::errore_archivio(ctx, s, core::OP_LETTURA_DATI, core::ARCHIVIO_BILANCIO_PREVISIONALE,
                              POSIZIONE_LETTURA_PREVISIONI);
        return std::nullopt;
    }
    return out;
}

EsitoFoglio carica_bilancio_previsionale(core::Contesto& ctx, const std::string& alla, int mese,
                                         core::FinestraFoglio& finestra, core::Avviatore& avviatore) {
    Bilancio b;
    // The period starts on 1 January of the working year: "2024" gives "20240101".
    if (prepara_bilancio(ctx, Origine::Movimenti, ctx.anno_lavoro + "0101", alla, b) != core::STATO_OK)
        return EsitoFoglio::LetturaFallita;
    const std::optional<Previsioni> previsioni = leggi_previsioni(ctx, mese);
    // Checked before the export begins, so a failed forecast read leaves the sheet untouched too.
    if (!previsioni) return EsitoFoglio::LetturaFallita;
    return carica(ctx, finestra, avviatore,
                  [&](core::Foglio& f) { scrivi_bilancio_previsionale(b, *previsioni, f); });
}

}  // namespace reports
