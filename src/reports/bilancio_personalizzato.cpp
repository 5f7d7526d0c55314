/*
 * Computes a custom balance sheet into a spreadsheet from a stored scheme of rows, each with a
 * description, signed accounts or a formula. Period totals are first summed from the journal in
 * memory, then written to the chart in one unit of work, which also yields the map of amounts that
 * the rows look up. The previous year goes the same way over its own files. `Calcolo` then fills
 * column B, column C if those totals were obtained, and finishes the sheet; that order matters,
 * because the last step works on what the columns left behind.
 */
#include "reports/bilancio_personalizzato.h"

#include <algorithm>
#include <vector>

#include "companies/comuni.h"
#include "core/controlli.h"
#include "core/errori.h"
#include "core/store/file_dati.h"
#include "core/store/tracciato.h"
#include "core/testo.h"
#include "office/foglio.h"
#include "office/formula.h"
#include "reports/bilancio.h"
#include "reports/schemi_bilancio.h"

namespace reports {

using core::Valuta;

namespace {

using Sommati = TotaliLivelli;

// Every entry of `pc` gets its total of `somme` (0 when it has none) in `importo_periodo`, the entries re-read
// inside one unit of work; only that field is written. `out` receives the totals of the chart's entries.
int scrivi_importi(core::File<core::RecPianoConti>& pc, const Sommati& somme, ImportiPeriodo& out) {
    // Walks the chart, not the sums: a code found only in `somme` is neither written nor returned.
    out.clear();
    core::UnitaDiLavoro unita(pc);
    int s = unita.stato();
    if (s != core::STATO_OK) return s;
    std::vector<std::string> codici;
    {
        // Only the keys are wanted, so a single field is selected. They are gathered in a scope of
        // their own, which ends the scan before the first update touches the same file.
        core::Selezione<core::RecPianoConti> sel;
        sel.campi(&core::RecPianoConti::importo_periodo);
        auto voci = pc.scorri(core::IndicePianoConti::Primaria, sel);
        for (const auto& v : voci) {
            (void)v;
            codici.push_back(pc.chiave_record());
        }
        s = voci.stato();
    }
    // `s` still carries the scan's status, so after a failed scan nothing is updated, and the
    // first failed update ends the loop.
    for (std::size_t i = 0; i < codici.size() && s == core::STATO_OK; ++i) {
        // An entry without lines is written as 0 rather than skipped, since the field may still
        // hold the total of an earlier period.
        auto it = somme.find(codici[i]);
        const Valuta importo = it == somme.end() ? Valuta{} : it->second.saldo();
        out[codici[i]] = importo;
        core::RecPianoConti r;
        // The rest of `r` stays blank, which does no harm because the update names the one field
        // to store.
        r.importo_periodo = importo.in_double();
        s = pc.aggiorna_campi(codici[i], r, &core::RecPianoConti::importo_periodo);
    }
    // Confirmed once, after every entry has gone through. On any failure `out` is emptied, so the
    // caller never gets totals the chart did not take.
    if (s == core::STATO_OK) s = unita.conferma();
    if (s != core::STATO_OK) out.clear();
    return s;
}

std::string precedente(const core::Contesto& ctx) { return companies::anno_precedente(ctx.anno_lavoro); }

// Hands the status back unchanged, so a call can be reported and tested in one expression.
int riporta(core::Contesto& ctx, int stato, int operazione, int archivio, int posizione) {
    if (stato != core::STATO_OK) core::errore_archivio(ctx, stato, operazione, archivio, posizione);
    return stato;
}

}  // namespace

int calcola_importi_periodo(core::Contesto& ctx, const std::string& dalla, const std::string& alla,
                            TotaliLivelli& out) {
    out.clear();
    journal::SommePeriodo somme;
    const int s = somme_bilancio(ctx, dalla, alla, somme, POSIZIONE_IMPORTI_PERIODO);
    if (s != core::STATO_OK) return s;  // reported
    // Both calls report their own failures, so the caller must not report the returned status
    // again.
    return journal::somme_per_livello(ctx, somme, out, POSIZIONE_IMPORTI_PERIODO);
}

int scrivi_importi_periodo(core::Contesto& ctx, const TotaliLivelli& totali, ImportiPeriodo& out) {
    return riporta(ctx, scrivi_importi(ctx.hnd_pc, totali, out), core::OP_REGISTRAZIONE_DATI,
                   core::ARCHIVIO_PIANO_CONTI, POSIZIONE_IMPORTI_PERIODO);
}

// The second step runs only if the first succeeded, so a failed journal read leaves the chart's
// totals as they were.
int importi_periodo(core::Contesto& ctx, const std::string& dalla, const std::string& alla, ImportiPeriodo& out) {
    TotaliLivelli totali;
    const int s = calcola_importi_periodo(ctx, dalla, alla, totali);
    return s != core::STATO_OK ? s : scrivi_importi_periodo(ctx, totali, out);
}

bool anno_precedente_presente(core::Contesto& ctx) {
    return ctx.store->stato_file(core::NomeArchivio::di_anno(precedente(ctx), ctx.codice_azienda, "ct")) ==
           core::STATO_OK;
}

std::optional<ImportiPeriodo> importi_anno_precedente(core::Contesto& ctx) {
    // Works on handles of its own, so the working year's chart and journal in `ctx` stay open and
    // untouched.
    const std::string anno = precedente(ctx);
    core::File<core::RecPianoConti> pc;
    core::File<core::RecMovContabile> mc;
    int s = pc.apri(*ctx.store, core::NomeArchivio::di_anno(anno, ctx.codice_azienda, "pc"));
    if (s != core::STATO_OK) {
        riporta(ctx, s, core::OP_APERTURA_FILE, core::ARCHIVIO_PIANO_CONTI, POSIZIONE_ANNO_PRECEDENTE);
        return std::nullopt;
    }
    s = mc.apri(*ctx.store, core::NomeArchivio::di_anno(anno, ctx.codice_azienda, "mc"));
    if (s != core::STATO_OK) {
        riporta(ctx, s, core::OP_APERTURA_FILE, core::ARCHIVIO_MOV_CONTABILI, POSIZIONE_ANNO_PRECEDENTE);
        return std::nullopt;
    }
    // The whole year, each line to its account, its mastro and its conto, as the working year's totals.
    journal::SommePeriodo somme;
    s = journal::somme_periodo(ctx, mc, {anno + "0101", anno + "1231", {}}, somme, POSIZIONE_ANNO_PRECEDENTE);
    // The journal is no longer needed once summed, so it is closed before the status is examined,
    // on success and failure alike.
    mc.chiudi();
    if (s != core::STATO_OK) return std::nullopt;  // reported
    Sommati livelli;
    // The levels come from the previous year's chart, not from the working year's, where the same
    // account may stand elsewhere or be missing.
    if (journal::somme_per_livello(ctx, pc, somme, livelli, POSIZIONE_ANNO_PRECEDENTE) != core::STATO_OK)
        return std::nullopt;  // reported
    ImportiPeriodo out;
    // Asking for column C therefore also writes: the previous year's chart has its
    // `importo_periodo` replaced by the full-year totals.
    s = scrivi_importi(pc, livelli, out);
    pc.chiudi();
    if (riporta(ctx, s, core::OP_REGISTRAZIONE_DATI, core::ARCHIVIO_PIANO_CONTI, POSIZIONE_ANNO_PRECEDENTE) !=
        core::STATO_OK)
        return std::nullopt;
    return out;
}

// "Ridotto" from "01/01/2025" to "31/03/2025" gives "Ridotto Periodo dal 01-01-2025 al
// 31-03-2025". The replacement runs over the whole title, so a slash or colon in the name changes
// too.
std::string titolo_bilancio(const std::string& nome, const std::string& dalla, const std::string& alla) {
    std::string t = nome + " Periodo dal " + dalla + " al " + alla;
    for (char& c : t) {
        if (c == '/') c = '-';
        if (c == ':') c = ' ';
    }
    return t;
}

std::string nome_foglio_bilancio(const std::string& titolo) {
    std::string t;
    for (char c : titolo)
        if (std::string_view("[]:*?/\\").find(c) == std::string_view::npos) t += c;
    // The cut comes before the apostrophes are stripped, as it can leave one at the end, where a
    // sheet name may not have it. A title of 44 characters loses its last 13. The result can be
    // empty.
    t = core::primi_caratteri(core::senza_spazi(t), 31);
    while (!t.empty() && t.front() == '\'') t.erase(0, 1);
    while (!t.empty() && t.back() == '\'') t.pop_back();
    return t;
}

std::optional<std::string> formula_colonna_c(const std::string& formula) {
    try {
        office::Formula f = office::Formula::analizza(formula);
        // Columns count from 1, so 2 is B and 3 is C: a reference to B7 becomes C7.
        f.sposta_colonna(2, 3);
        return f.testo();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

namespace {

constexpr const char* CARATTERE = "Courier New";
constexpr double DIMENSIONE = 9;

// Fills one sheet from one scheme. `colonna` must run for column 2, then optionally for 3, and
// `concludi` last, since it reads back the cells and the formula marks. Context, options and sheet
// are held by reference and must outlive the object.
class Calcolo {
public:
    Calcolo(core::Contesto& ctx, const OpzioniPersonalizzato& o, core::Foglio& f) : ctx_(ctx), o_(o), f_(f) {}

    // One column of the rows read: B over the working year, C over the previous one.
    void colonna(const Schema& schema, const ImportiPeriodo& importi, int c) {
        // `n` is the sheet row, counted from 1, while the scheme is indexed from 0.
        for (int n = 1; n <= RIGHE_SCHEMA; ++n) {
            const RigaSchema& riga = schema[static_cast<std::size_t>(n - 1)];
            if (!letta(riga)) continue;
            // Descriptions are written in the pass over column B only; the pass over C relies on
            // them being there.
            if (c == 2) f_.imposta_testo(n, 1, riga.descrizione);
            // Summed even for a formula row, where the value goes unused, because the sum is also
            // what reports accounts missing from the chart.
            const Valuta totale = somma(riga, importi, n, c == 3);
            if (!riga.formula.empty()) {
                // Marked before the formula is tried, so a refused one is still formatted as a
                // formula row.
                formula_[static_cast<std::size_t>(n)] = true;
                const std::optional<std::string> testo =
                    c == 2 ? std::optional<std::string>(riga.formula) : formula_colonna_c(riga.formula);
                bool scritta = false;
                if (testo) try {
                        f_.imposta_formula(n, c, *testo);
                        scritta = true;
                    } catch (const std::exception&) {
                    }
                // A formula the sheet refuses shows as an error, never as a text that looks computed.
                if (!scritta) f_.imposta_testo(n, c, office::ERRORE_VALORE);
                // Bold covers columns A to C at once, so the pass over B is enough.
                if (c == 2 && o_.grassetto) f_.imposta_carattere({n, 1, n, 3}, CARATTERE, DIMENSIONE, true);
            } else if (!riga.descrizione.empty()) {
                f_.imposta_numero(n, c, totale.in_double());
            } else {
                // A row with accounts but neither description nor formula shows no number, though
                // its missing accounts have been reported.
                f_.imposta_testo(n, c, "");
            }
        }
    }

    // The last row used, the rows below it deleted, the formats, the fit, the first cell.
    void concludi(office::FoglioCalcolo* calcolo) {
        // 1 also means nothing found yet, which keeps the outer loop going upwards. Last content
        // in row 40 gives 41; an empty sheet stays at 1 and a full one gives one row past the
        // scheme.
        int libera = 1;
        for (int r = RIGHE_SCHEMA; r >= 1 && libera == 1; --r)
            for (int c = 1; c <= 3; ++c)
                if (!f_.testo(r, c).empty()) {
                    libera = r + 1;
                    break;
                }
        if (libera <= RIGHE_SCHEMA && calcolo) {
            calcolo->seleziona({libera, 1, RIGHE_SCHEMA, 2});
            calcolo->elimina_celle(3);
        }
        const int ultima = std::min(libera, RIGHE_SCHEMA);
        f_.seleziona({1, 2, libera, 3});
        // The general format goes on first and the rows below override it; the other way round it
        // would wipe out their exceptions.
        f_.imposta_formato_selezione(o_.arrotonda ? "#.###" : FORMATO_FOGLIO);
        for (int r = 1; r <= ultima; ++r) {
            const bool formula = formula_[static_cast<std::size_t>(r)];
            // In these formats `#` leaves a zero blank and a final `0` prints it, so in a rounded
            // sheet a formula resulting in zero still shows its 0.
            if (o_.arrotonda && formula) {
                f_.seleziona({r, 2, r, 3});
                f_.imposta_formato_selezione("#.##0");
            }
            if (o_.arrotonda || formula) continue;
            // Without rounding, plain zero amounts are blanked cell by cell, so a zero in B does
            // not affect the format of C.
            for (int c = 2; c <= 3; ++c)
                if (f_.testo(r, c) == "0") {
                    f_.seleziona({r, c, r, c});
                    f_.imposta_formato_selezione("#.###");
                }
        }
        // Fitted after the formats, since they decide how wide the shown text is.
        f_.adatta_colonne({1, 1, libera, 3});
        f_.imposta_cella_attiva(1, 1);
    }

private:
    // Accounts alone are enough for a row to be read, so that they are checked against the chart.
    static bool letta(const RigaSchema& r) { return !r.descrizione.empty() || !r.formula.empty() || !r.conti.empty(); }

    // Each account with the absolute value of its total and the row's sign; a missing one is reported.
    Valuta somma(const RigaSchema& riga, const ImportiPeriodo& importi, int n, bool anno_precedente) {
        Valuta totale;
        for (const ContoSchema& c : riga.conti) {
            if (c.codice.empty()) continue;
            // The map has an entry for each account in the chart, at 0 when it had no lines, so a
            // miss means the account is not in that year's chart.
            auto it = importi.find(c.codice);
            if (it == importi.end()) {
                ctx_.beep();
                ctx_.messaggio(std::string("Una voce inserita non risulta registrata nel piano dei conti") +
                                   (anno_precedente ? " (anno precedente)" : "") + ". Posizione: " +
                                   std::to_string(n),
                               core::MSG_ATTENZIONE, "");
                continue;
            }
            // The total's own sign is dropped: 300 with '+' and -120 with '-' give 180. An account
            // with any other sign adds nothing.
            if (c.segno == '+') totale += it->second.assoluto();
            if (c.segno == '-') totale -= it->second.assoluto();
        }
        // Rounds the row's sum once, so the cents of its accounts add up before rounding.
        return o_.arrotonda ? totale.arrotonda_euro() : totale;
    }

    core::Contesto& ctx_;
    const OpzioniPersonalizzato& o_;
    core::Foglio& f_;
    // Indexed by sheet row, hence slot 0 is never used.
    std::vector<bool> formula_ = std::vector<bool>(RIGHE_SCHEMA + 2, false);
};

}  // namespace

EsitoFoglio carica_bilancio_personalizzato(core::Contesto& ctx, const OpzioniPersonalizzato& o,
                                           core::FinestraFoglio& finestra, core::Avviatore& avviatore,
                                           std::string* titolo_out) {
    // The name is checked before the totals are computed, because that step writes into the chart.
    if (nome_schema(o.nome).empty()) return EsitoFoglio::LetturaFallita;
    ImportiPeriodo importi;
    if (importi_periodo(ctx, core::data_a_chiave(o.dalla), core::data_a_chiave(o.alla), importi) != core::STATO_OK)
        return EsitoFoglio::LetturaFallita;
    return carica_bilancio_personalizzato(ctx, o, importi, finestra, avviatore, titolo_out);
}

EsitoFoglio carica_bilancio_personalizzato(core::Contesto& ctx, const OpzioniPersonalizzato& o,
                                           const ImportiPeriodo& importi, core::FinestraFoglio& finestra,
                                           core::Avviatore& avviatore, std::string* titolo_out) {
    std::string nome = nome_schema(o.nome);
    if (nome.empty()) return EsitoFoglio::LetturaFallita;
    // Names are one whatever their letter case: the listed spelling is the one stored.
    if (auto nomi = elenca_schemi(ctx))
        for (const std::string& n : *nomi)
            if (core::maiuscolo(n) == core::maiuscolo(nome)) nome = n;
    // Scheme and previous year are read before the sheet is taken, so a scheme that cannot be read
    // leaves the sheet as it was.
    const std::optional<Schema> schema = leggi_schema(ctx, nome, false);
    if (!schema) return EsitoFoglio::LetturaFallita;  // reported
    std::optional<ImportiPeriodo> precedenti;
    if (o.anno_precedente) precedenti = importi_anno_precedente(ctx);  // a failure leaves column C empty

    core::Foglio* foglio = core::inizia_esportazione(ctx, finestra);
    if (!foglio) return EsitoFoglio::FoglioTenuto;
    // Null when the sheet is of another kind: default font, title, sheet name and row deletion are
    // then skipped, while the cells are filled all the same.
    auto* calcolo = dynamic_cast<office::FoglioCalcolo*>(foglio);
    // The title keeps the name as typed, not the listed spelling used to read the scheme.
    const std::string titolo = titolo_bilancio(core::senza_spazi(o.nome), o.dalla, o.alla);
    if (titolo_out) *titolo_out = titolo;
    if (calcolo) {
        calcolo->imposta_carattere_predefinito(CARATTERE, DIMENSIONE);
        calcolo->imposta_titolo(titolo);
        try {
            calcolo->imposta_nome(nome_foglio_bilancio(titolo));
        } catch (const std::exception&) {
            // A title with nothing left to name the sheet by: sheet 1 keeps its name.
        }
    }
    Calcolo c(ctx, o, *foglio);
    c.colonna(*schema, importi, 2);
    if (precedenti) c.colonna(*schema, *precedenti, 3);
    c.concludi(calcolo);
    core::concludi_esportazione(ctx, finestra, avviatore);
    return EsitoFoglio::Caricato;
}

}  // namespace reports
