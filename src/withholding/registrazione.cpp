/*
 * Computes the tax withheld and the amount paid, and stores an entry under a number drawn from a
 * counter. The save first recomputes the figures, then checks the date and looks up the payee, and
 * opens the withholding file only when all of this has passed, so a refused entry uses up no
 * number. Each exit reports through RisultatoRitenuta, whose default outcome is Ignorata.
 */
#include "withholding/registrazione.h"

#include "accounts/piano_conti.h"
#include "accounts/voci.h"
#include "core/contatori.h"
#include "core/controlli.h"
#include "core/errori.h"
#include "core/messaggi.h"
#include "core/store/file_dati.h"

namespace withholding {

using core::Valuta;

namespace {
constexpr int POSIZIONE_LETTURA_MRA = 8109;
constexpr int POSIZIONE_SCRITTURA_MRA = 8110;
constexpr int POSIZIONE_INSERIMENTO = 8852;
constexpr int POSIZIONE_LETTURA_FORNITORE = 8853;
}  // namespace

Calcolo calcola_ritenuta(Valuta soggetto, Valuta non_soggetto, Valuta aliquota, std::optional<Valuta> ritenuta_a_mano) {
    Calcolo c;
    // For 1000.00 subject, 50.00 not subject and 20 per cent, 200.00 is withheld and 850.00 paid;
    // with 150.00 typed by hand, 900.00 is paid. Rounding shows at 12.34: 2.468 becomes 2.47.
    c.ritenuta = ritenuta_a_mano ? *ritenuta_a_mano : soggetto.percentuale_al_centesimo(aliquota);
    c.corrisposto = soggetto + non_soggetto - c.ritenuta;
    return c;
}

bool fornitore_da_segnalare(core::Contesto& ctx, const std::string& nome) {
    if (nome.empty()) return false;
    auto v = accounts::cerca_voce(ctx, nome);
    // A lookup that fails for any reason counts as not found here and is not reported as a store
    // error.
    return !v || (v->voce.tipo_conto != accounts::TIPO_FORNITORE && v->voce.tipo_conto != accounts::TIPO_AGENTE);
}

RisultatoRitenuta registra_ritenuta(core::Contesto& ctx, const DatiRitenuta& d) {
    RisultatoRitenuta r;
    const Calcolo calcolo = calcola_ritenuta(d.soggetto, d.non_soggetto, d.aliquota, d.ritenuta_a_mano);
    // 100.00 subject with 100.00 typed as withheld pays nothing, so it is ignored just like a
    // missing payee.
    if (d.fornitore.empty() || calcolo.corrisposto.zero()) return r;
    std::string data = d.data;
    if (!core::controlla_data_esercizio(ctx, data)) {
        r.esito = EsitoRitenuta::Rifiutata;
        r.campo = CampoRitenuta::Data;
        return r;
    }
    // The payee's code as the name index finds it first; a name in no entry is refused, never stored as a stale
    // or empty code.
    auto voce = accounts::cerca_voce(ctx, d.fornitore);
    if (!voce) {
        // An empty lookup has two causes, told apart by the status in `ctx`: a store error is
        // reported as such, and only a true "not found" blames the name. Read the status before
        // another store call can change it.
        if (ctx.stato_archivio != core::STATO_NON_TROVATO) {
            core::errore_archivio(ctx, ctx.stato_archivio, core::OP_LETTURA_DATI, core::ARCHIVIO_PIANO_CONTI,
                                  POSIZIONE_LETTURA_FORNITORE);
            r.esito = EsitoRitenuta::Fallita;
            return r;
        }
        ctx.beep();
        ctx.messaggio(MSG_FORNITORE_NON_REGISTRATO, core::MSG_ATTENZIONE, "");
        r.esito = EsitoRitenuta::Rifiutata;
        r.campo = CampoRitenuta::Fornitore;
        return r;
    }

    core::RecRitenuta rec;
    rec.data_registrazione = core::data_a_chiave(data);
    rec.codice_fornitore = voce->codice;
    // Joins the two fields set just above, so it must follow them.
    rec.chiave_fornitore_data = rec.codice_fornitore + rec.data_registrazione;
    rec.importo_soggetto = d.soggetto.in_double();
    rec.importo_non_soggetto = d.non_soggetto.in_double();
    rec.aliquota = d.aliquota.in_double();
    rec.ritenuta = calcolo.ritenuta.in_double();
    rec.importo_corrisposto = calcolo.corrisposto.in_double();
    rec.causale = d.causale;

    core::File<core::RecRitenuta> ra;
    if (core::apri_ritenute(ctx, ra) != core::STATO_OK) {
        r.esito = EsitoRitenuta::Fallita;
        return r;
    }
    // Counter and insert in one unit of work; the counter's failures are reported inside, the insert's here,
    // once the unit has rolled back.
    int32_t numero = 0;
    // Marks that no insert was tried. If the counter fails first, `s` holds its status and this
    // value stays, so the failure is not reported a second time as an insert error.
    constexpr int NESSUNA_SCRITTURA = -1;
    int stato_inserimento = NESSUNA_SCRITTURA;
    int s = core::inserisci_numerato(
        ctx, ctx.hnd_pr,
        [&](const std::string& chiave) {
            // May run more than once, as a taken key leads to the next number; the variable keeps
            // the status of the last attempt.
            stato_inserimento = core::inserimento_verificato(ra, chiave, ra.scrivi(chiave, rec, core::INSERISCI));
            return stato_inserimento;
        },
        CHIAVE_CONTATORE_MRA, core::FormatoChiave::Zeri8, POSIZIONE_LETTURA_MRA, POSIZIONE_SCRITTURA_MRA, numero);
    // Closed before the result is examined, so that success and failure both release the file.
    core::chiudi_ritenute(ctx, ra);
    if (s != core::STATO_OK) {
        // A refused insert, or a commit after a good one; a key taken only moved on to the next number.
        if (stato_inserimento == s || stato_inserimento == core::STATO_OK)
            core::errore_archivio(ctx, s, core::OP_REGISTRAZIONE_DATI, core::ARCHIVIO_RITENUTE, POSIZIONE_INSERIMENTO);
        r.esito = EsitoRitenuta::Fallita;
        return r;
    }
    r.esito = EsitoRitenuta::Registrata;
    r.chiave = core::chiave_con_zeri(numero);
    return r;
}

}  // namespace withholding
