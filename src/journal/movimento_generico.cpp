/*
 * Turns the grid of a free double-entry posting into a `Movimento` and hands it to `PrimaNota`,
 * and turns a stored posting back into a grid for revision. A save fills in the document date,
 * checks dates and rows, looks up the accounts and only then writes, so a refusal up to that point
 * leaves the store as it was. A revision passes the posting exactly as `carica_revisione` read it
 * back to the service, which compares it with the stored lines before replacing or removing it.
 * Messages are shown before the service is called or after it has returned.
 */
#include "journal/movimento_generico.h"

#include "accounts/voci.h"
#include "core/controlli.h"
#include "core/descrizioni.h"
#include "core/print/avvisi_stampa.h"
#include "core/store/records/piano_conti.h"

namespace journal {

using namespace core;

namespace {

bool data_da_completare(const Contesto& ctx, const std::string& data) {
    return data.empty() || data == "__/__/____" || data == ctx.maschera_data_anno;
}

// The document date that the save posts: the registration date when none was typed.
void completa_data_documento(const Contesto& ctx, MovimentoGenerico& g) {
    // Changes the caller's `g`, so the date checks that follow and the form both see the completed
    // date.
    if (data_da_completare(ctx, g.data_documento)) g.data_documento = g.data_registrazione;
}

// Both dates valid, as their fields require; the checks show their own message.
bool date_valide(Contesto& ctx, const MovimentoGenerico& g) {
    // The checks get copies, so nothing they do to their argument reaches `g`. The second date is
    // checked only when the first passes.
    std::string registrazione = g.data_registrazione;
    std::string documento = g.data_documento;
    return controlla_data(ctx, registrazione) && controlla_data(ctx, documento);
}

bool finisce_con(const std::string& testo, const std::string& coda) {
    // The size test comes first because the unsigned subtraction would wrap round on a text
    // shorter than the ending. An empty ending matches every text.
    return testo.size() >= coda.size() && testo.compare(testo.size() - coda.size(), coda.size(), coda) == 0;
}

// A line's description is the posting's, a joining blank and the row's extra description.
std::string togli_aggiunta(std::string descrizione, const std::string& aggiunta) {
    // Undoes the joining done in `prepara_movimento`: "Affitto marzo" with the extra "marzo"
    // becomes "Affitto ", then "Affitto". With an empty extra only one trailing blank goes.
    if (finisce_con(descrizione, aggiunta)) descrizione.resize(descrizione.size() - aggiunta.size());
    if (!descrizione.empty() && descrizione.back() == ' ') descrizione.pop_back();
    return descrizione;
}

RigaDocumento riga_documento(const RigaGenerica& r) {
    // The order of the cells is a storage format: `carica_revisione` reads them back by index, so
    // both must change together.
    return {r.conto, r.aggiunta, testo_importo_riga(r.dare), testo_importo_riga(r.avere)};
}

void mostra(Contesto& ctx, const std::string& prompt, const std::string& titolo) {
    ctx.beep();
    ctx.messaggio(prompt, MSG_ATTENZIONE, titolo);
}

bool prepara(Contesto& ctx, const MovimentoGenerico& g, Movimento& m) {
    std::string mancante;
    // On a missing account `m` is left untouched and the message names the text of the row that
    // failed.
    auto p = prepara_movimento(ctx, g, mancante);
    if (!p) {
        mostra(ctx, messaggio_conto_mancante(mancante), "Errore");
        return false;
    }
    m = std::move(*p);
    return true;
}

// Error positions of the revision's save and removal.
PosizioniErrore posizioni_revisione() {
    PosizioniErrore p;
    p.lettura_contatore = 450;
    p.scrittura_contatore = 451;
    p.scrittura_riga = 453;
    p.lettura_dati = 454;
    p.scrittura_dati = 455;
    p.scrittura_riga_documento = 456;
    p.cancellazione_riga = 463;
    return p;
}

}  // namespace

std::string messaggio_conto_mancante(const std::string& conto) {
    return "Un conto (" + conto + ") non risulta più registrato nel piano dei conti";
}

bool senza_conto(const std::string& conto) { return conto.empty() || conto == " "; }

// Rows with neither account nor amounts pass every test, and so does a wholly empty grid, whose
// difference is zero. Callers that need at least one row must test for it themselves.
std::optional<ErroreRighe> errore_righe(std::span<const RigaGenerica> righe) {
    for (const auto& r : righe)
        if (senza_conto(r.conto) && (!r.dare.zero() || !r.avere.zero()))
            return ErroreRighe{MSG_IMPORTO_SENZA_CONTO, "Errore"};
    for (const auto& r : righe)
        if (!senza_conto(r.conto) && r.dare.zero() && r.avere.zero())
            return ErroreRighe{MSG_CONTO_SENZA_IMPORTO, "Errore"};
    for (const auto& r : righe)
        if (!r.dare.zero() && !r.avere.zero()) return ErroreRighe{MSG_DARE_E_AVERE, "Errore"};
    Valuta dare, avere;
    for (const auto& r : righe) {
        dare += r.dare;
        avere += r.avere;
    }
    // The absolute value makes the excess side irrelevant: debits of 100.00 against credits of
    // 99.99, or the reverse, both give 0.01.
    Valuta differenza = (dare - avere).assoluto().arrotonda_centesimo();
    if (differenza.zero()) return std::nullopt;
    return ErroreRighe{differenza.formatta_semplice(), TITOLO_SBILANCIO};
}

bool controlla_righe(Contesto& ctx, std::span<const RigaGenerica> righe) {
    auto e = errore_righe(righe);
    ctx.sbilancio = e ? -1 : 0;
    if (e) mostra(ctx, e->messaggio, e->titolo);
    return !e;
}

bool controlla_data_registrazione(Contesto& ctx, std::string& data, bool avvisa_stampe) {
    if (data_da_completare(ctx, data)) data = ctx.data_oggi;
    // The check works on a copy; the caller's text changes only when today's date replaces an
    // empty or untouched field.
    std::string verificata = data;
    if (!controlla_data(ctx, verificata)) return false;
    if (avvisa_stampe) avvisa_stampe_definitive(ctx, ctx.hnd_pr, data, {.giornale = true});
    // In "dd/mm/yyyy" the year starts at offset 6: "31/12/2024" gives "2024". Another year only
    // brings a message, and the date is still accepted.
    if (data.substr(6) != ctx.anno_lavoro) ctx.messaggio(MSG_ANNO_DIVERSO, MSG_INFORMAZIONE, "");
    return true;
}

std::optional<Movimento> prepara_movimento(Contesto& ctx, const MovimentoGenerico& g, std::string& mancante) {
    Movimento m;
    m.data_registrazione = data_a_chiave(g.data_registrazione);
    m.tipo_documento = CAUSALE_MOVIMENTO_GENERICO;
    // The fallback is repeated here so that a caller that has not completed the document date
    // still gets the registration date.
    const std::string data_documento =
        data_a_chiave(data_da_completare(ctx, g.data_documento) ? g.data_registrazione : g.data_documento);
    for (const RigaGenerica& r : g.righe) {
        // Amounts on a row without an account would be dropped here unnoticed, so `errore_righe`
        // has to refuse them beforehand.
        if (senza_conto(r.conto)) continue;
        auto voce = accounts::cerca_voce(ctx, r.conto);
        // Never posted to another row's account: the whole save is refused.
        if (!voce) {
            mancante = r.conto;
            return std::nullopt;
        }
        RigaMovimento riga;
        riga.codice_conto = voce->codice;
        riga.dare = r.dare;
        riga.avere = r.avere;
        // The joining blank is added even when the extra is empty; `togli_aggiunta` takes it off
        // again on reading.
        riga.descrizione = g.descrizione + " " + r.aggiunta;
        riga.numero_documento = g.numero_documento;
        riga.data_documento = data_documento;
        m.righe.push_back(std::move(riga));
        // Added in step with the lines, so entry row and journal line share an index. The line
        // holds the account's code, the entry row its text as typed.
        m.righe_documento.push_back(riga_documento(r));
    }
    return m;
}

RisultatoRegistrazione registra_movimento_generico(Contesto& ctx, MovimentoGenerico& g) {
    // Starting from `Rifiutata` lets each early return below report a refusal with an empty
    // number.
    RisultatoRegistrazione esito{EsitoRegistrazione::Rifiutata, {}, {}};
    completa_data_documento(ctx, g);
    if (!date_valide(ctx, g)) return esito;
    // Keys are "yyyymmdd", so comparing text compares dates: "20240310" sorts before "20240315",
    // and a document dated after its registration is refused.
    if (data_a_chiave(g.data_registrazione) < data_a_chiave(g.data_documento)) {
        mostra(ctx, MSG_DATA_PRECEDENTE, "");
        return esito;
    }
    if (!controlla_righe(ctx, g.righe)) return esito;
    Movimento m;
    if (!prepara(ctx, g, m)) return esito;
    PrimaNota prima_nota(ctx);
    if (prima_nota.registra(m, esito.numero) != STATO_OK) {
        esito.esito = EsitoRegistrazione::Fallita;
        return esito;
    }
    registrato(esito.registrato, m);
    memorizza_descrizione(ctx, g.descrizione);
    esito.esito = EsitoRegistrazione::Registrata;
    return esito;
}

// ---- Revision ----

int carica_revisione(Contesto& ctx, const std::string& numero, RevisioneGenerica& out) {
    out = RevisioneGenerica{};
    PrimaNota prima_nota(ctx);
    int s = prima_nota.leggi(numero, out.originale);
    if (s != STATO_OK) return s;
    // `front()` needs at least one line, which a `STATO_OK` from `leggi` guarantees.
    const RecMovContabile& prima = out.originale.righe.front().rec;
    MovimentoGenerico& g = out.dati;
    g.data_registrazione = formatta_data(chiave_a_data(prima.data_registrazione));
    g.data_documento = formatta_data(chiave_a_data(prima.data_documento));
    g.numero_documento = prima.numero_documento;  // as typed: a generic document number is free text

    std::size_t n = 0;
    if (!out.originale.righe_documento.empty()) {
        for (const RigaDocumento& t : out.originale.righe_documento) {
            if (n >= g.righe.size()) break;
            // Entry rows with an empty account are skipped and the rest packed, except the first,
            // which is kept as row 0 whatever its account.
            if (n > 0 && t[0].empty()) continue;
            g.righe[n++] = {t[0], t[1], importo_da_riga(t[2]), importo_da_riga(t[3])};
        }
        // The description comes from the first journal line, so the extra to strip is that of grid
        // row 0.
        g.descrizione = togli_aggiunta(prima.descrizione, g.righe[0].aggiunta);
        return STATO_OK;
    }

    // No entry rows: the rows come from the lines. The posting's description is what the lines' descriptions
    // share up to the joining blank; each row keeps the rest as its extra description.
    std::string comune = prima.descrizione;
    // Shrinks `comune` to the prefix shared by every line: "Affitto marzo" and "Affitto maggio"
    // leave "Affitto ma".
    for (const RigaGiornale& r : out.originale.righe) {
        std::size_t k = 0;
        while (k < comune.size() && k < r.rec.descrizione.size() && comune[k] == r.rec.descrizione[k]) ++k;
        comune.resize(k);
    }
    // Identical descriptions, including the case of a single line, are kept whole; cutting at the
    // last blank would wrongly move their last word into the extra.
    bool tutte_uguali = true;
    for (const RigaGiornale& r : out.originale.righe) tutte_uguali = tutte_uguali && r.rec.descrizione == comune;
    if (!tutte_uguali) {
        auto blank = comune.rfind(' ');
        // Cuts back to a whole word and keeps the blank: "Affitto ma" becomes "Affitto ". Without
        // any blank the common part is empty and each whole description becomes an extra.
        comune.resize(blank == std::string::npos ? 0 : blank + 1);
    }
    g.descrizione = togli_aggiunta(comune, "");
    // Measured with the blank still included, so the extras start right after it, at 8 in the
    // example. `comune` is a prefix of every description, so `substr` below cannot start past the
    // end.
    const std::size_t inizio_aggiunta = comune.size();
    for (const RigaGiornale& r : out.originale.righe) {
        if (n >= g.righe.size()) break;
        RecPianoConti voce;
        // An entry no longer in the chart shows its code: the save then refuses it by name.
        std::string conto = ctx.hnd_pc.leggi_uguale(r.rec.codice_conto, voce) == STATO_OK ? voce.descrizione
                                                                                          : r.rec.codice_conto;
        std::string aggiunta = tutte_uguali ? std::string{} : r.rec.descrizione.substr(inizio_aggiunta);
        g.righe[n++] = {conto, aggiunta, Valuta::da_double(r.rec.importo_dare), Valuta::da_double(r.rec.importo_avere)};
    }
    return STATO_OK;
}

RisultatoRegistrazione registra_revisione(Contesto& ctx, const MovimentoRegistrato& originale, MovimentoGenerico& g) {
    RisultatoRegistrazione esito{EsitoRegistrazione::Rifiutata, {}, {}};
    completa_data_documento(ctx, g);
    if (!date_valide(ctx, g)) return esito;
    if (!controlla_righe(ctx, g.righe)) return esito;
    bool vuota = true;
    // Runs after the row check, so a grid holding amounts but no accounts has already been refused
    // with its own message.
    for (const RigaGenerica& r : g.righe) vuota = vuota && senza_conto(r.conto);
    if (vuota) {  // saving it would only delete the posting: that is "&Elimina"
        mostra(ctx, MSG_NESSUNA_RIGA, "Errore");
        return esito;
    }
    Movimento m;
    if (!prepara(ctx, g, m)) return esito;
    PrimaNota prima_nota(ctx);
    // Must precede `sostituisci`, so that its failures are reported under the revision's
    // positions.
    prima_nota.imposta_posizioni(posizioni_revisione());
    switch (prima_nota.sostituisci(originale, m, esito.numero)) {
        case EsitoMovimento::Fatto:
            esito.esito = EsitoRegistrazione::Registrata;
            registrato(esito.registrato, m);
            break;
        case EsitoMovimento::Cambiato:
            mostra(ctx, MSG_REGISTRAZIONE_MODIFICATA, "Errore");
            esito.esito = EsitoRegistrazione::Modificata;
            break;
        // No message here: called without a `Segnalazioni`, the service shows the failure itself.
        case EsitoMovimento::Fallito: esito.esito = EsitoRegistrazione::Fallita; break;
    }
    return esito;
}

EsitoRegistrazione elimina_movimento(Contesto& ctx, const MovimentoRegistrato& originale) {
    PrimaNota prima_nota(ctx);
    prima_nota.imposta_posizioni(posizioni_revisione());
    switch (prima_nota.elimina(originale)) {
        // For a removal `Registrata` means that the posting was deleted.
        case EsitoMovimento::Fatto: return EsitoRegistrazione::Registrata;
        case EsitoMovimento::Cambiato:
            mostra(ctx, MSG_REGISTRAZIONE_MODIFICATA, "Errore");
            return EsitoRegistrazione::Modificata;
        case EsitoMovimento::Fallito: break;
    }
    return EsitoRegistrazione::Fallita;
}

}  // namespace journal
