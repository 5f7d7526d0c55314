/*
 * Carries the final balances of the previous year's balance-sheet accounts into the opening
 * balances of the working year. The control records of both years are examined first and can stop
 * the work or lead to a question. The old chart is then read completely into memory, and the new
 * one is updated in a single unit of work confirmed at the end. Errors and missing accounts met
 * inside the unit are collected and shown after it.
 */
#include "companies/saldi_iniziali.h"

#include <string>
#include <vector>

#include "accounts/piano_conti.h"
#include "companies/comuni.h"
#include "core/store/catalogo.h"
#include "core/errori.h"
#include "core/store/file_dati.h"
#include "accounts/progressivi.h"
#include "core/store/records/controllo_anno.h"
#include "core/store/records/piano_conti.h"

namespace companies {

using namespace core;

namespace {

// What is kept of an old entry once its chart is closed: the record key to find the new entry, the
// full code to verify it, and the description for the message when it is missing.
struct SaldoPrecedente {
    std::string codice;
    std::string codice_completo;
    std::string descrizione;
    double saldo = 0;  // already rounded
};

}  // namespace

// The checks go from refusals to the question, so the user is not asked about an operation that
// could not be done anyway.
EsitoSaldiIniziali aggiorna_saldi_iniziali(Contesto& ctx) {
    const std::string precedente = anno_precedente(ctx.anno_lavoro);
    RecControlloAnno controllo_prec;
    {
        File<RecControlloAnno> ct_prec;
        if (ct_prec.apri(*ctx.store, NomeArchivio::di_anno(precedente, ctx.codice_azienda, "ct")) !=
            STATO_OK) {
            ctx.beep();
            ctx.messaggio("Archivi anno precedente non presenti", MSG_ATTENZIONE, "Errore");
            return EsitoSaldiIniziali::AnnoPrecedenteAssente;
        }
        // Unread, the closing counts as not done: the question is only a warning.
        ct_prec.leggi_uguale("1", controllo_prec);
    }

    // A control record that cannot be read says nothing about the opening entry: nothing is done then.
    File<RecControlloAnno> ct_proprio;
    // The control file already open in ctx is used when there is one; otherwise a local one is
    // opened for this call.
    File<RecControlloAnno>* ct = &ctx.hnd_ct;
    if (!ct->aperto()) {
        if (apri_file(ctx, ct_proprio, CT, 968) != STATO_OK) return EsitoSaldiIniziali::Fallito;
        ct = &ct_proprio;
    }
    RecControlloAnno controllo;
    if (errore_archivio(ctx, ct->leggi_uguale("1", controllo), OP_LETTURA_DATI, ARCHIVIO_CT, 968) != STATO_OK)
        return EsitoSaldiIniziali::Fallito;
    if (controllo.bilancio_apertura == FLAG_ESEGUITO) {
        ctx.beep();
        ctx.messaggio("Operazione non effettuabile. Bilancio apertura già effettuato.", MSG_ATTENZIONE,
                      "Errore");
        return EsitoSaldiIniziali::BilancioAperturaEffettuato;
    }

    // The closing of the balance-sheet accounts zeroed the final balances that would be copied.
    if (controllo_prec.chiusura_patrimoniali == FLAG_ESEGUITO &&
        ctx.messaggio(MSG_PATRIMONIALI_CHIUSI, MSG_DOMANDA_NO, "Attenzione") != RISPOSTA_SI)
        return EsitoSaldiIniziali::Annullato;

    // Both charts are opened before the unit starts: a year database cannot be attached inside it.
    File<RecPianoConti> pc_prec, pc;
    if (errore_archivio(ctx,
                        pc_prec.apri(*ctx.store, NomeArchivio::di_anno(precedente, ctx.codice_azienda, "pc")),
                        OP_APERTURA_FILE, ARCHIVIO_PIANO_CONTI, 969) != STATO_OK)
        return EsitoSaldiIniziali::Fallito;
    if (apri_file(ctx, pc, PIANO_CONTI, 969) != STATO_OK) return EsitoSaldiIniziali::Fallito;

    std::vector<SaldoPrecedente> saldi;
    // Reading in description order also fixes the order of the messages about missing accounts,
    // since that list is filled while going through this one.
    auto voci = pc_prec.scorri(IndicePianoConti::Descrizione);
    for (const RecPianoConti& voce : voci) {
        if (voce.natura != accounts::NATURA_PATRIMONIALE) continue;
        saldi.push_back({pc_prec.chiave_record(), voce.codice_completo, voce.descrizione,
                         accounts::arrotonda_saldo(voce.saldo_finale)});
    }
    // The loop ends in the same way at the last entry and at a read error. Without this test a
    // partial list would pass for the whole chart.
    if (voci.stato() != STATO_OK) {
        errore_archivio(ctx, voci.stato(), OP_LETTURA_DATI, ARCHIVIO_PIANO_CONTI, 969);
        return EsitoSaldiIniziali::Fallito;
    }
    // A failed close is reported but does not stop the work, because the balances are already in
    // memory.
    errore_archivio(ctx, pc_prec.chiudi(), OP_CHIUSURA_FILE, ARCHIVIO_PIANO_CONTI, 970);

    // Messages wait until the unit is over: other PCs wait on an open write.
    Segnalazioni segnala;
    std::vector<std::string> mancanti;
    bool fatto = false;
    {
        UnitaDiLavoro unita(pc);
        int s = unita.stato();
        for (const auto& p : saldi) {
            // Covers a unit that did not start as well as a failure in an earlier round: nothing
            // more is read or written.
            if (s != STATO_OK) break;
            RecPianoConti attuale;
            s = pc.leggi_uguale(p.codice, attuale);
            // The same code under another full code is another account: not updated.
            if (s == STATO_NON_TROVATO || (s == STATO_OK && attuale.codice_completo != p.codice_completo)) {
                mancanti.push_back(p.descrizione);
                // A missing account is not an error of the unit. Without this reset the next round
                // would stop and the confirmation would be skipped.
                s = STATO_OK;
                continue;
            }
            if (s != STATO_OK) {
                segnala.errore_archivio(s, OP_LETTURA_DATI, ARCHIVIO_PIANO_CONTI, 971);
                break;
            }
            // The opening balance is set before the final one is calculated, so that the
            // calculation works on the new value; both then go out in the same write.
            attuale.saldo_iniziale = p.saldo;
            accounts::calcola_saldo_finale(attuale);
            s = pc.scrivi(p.codice, attuale, AGGIORNA);
            if (s != STATO_OK) segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_PIANO_CONTI, 971);
        }
        if (s == STATO_OK) {
            s = unita.conferma();
            if (s != STATO_OK) segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_PIANO_CONTI, 971);
        }
        // True just when the confirmation succeeded, since each earlier failure leaves its state
        // in `s`.
        fatto = s == STATO_OK;
    }
    // The list of missing accounts is not shown on failure: it would ask for manual updates beside
    // balances that were not stored.
    if (!fatto) {
        segnala.mostra(ctx);
        return EsitoSaldiIniziali::Fallito;
    }
    for (const auto& descrizione : mancanti) {
        ctx.beep();
        ctx.messaggio(
            "Il conto " + descrizione + " non è registrato. Il saldo dovrà essere aggiornato manualmente.",
            MSG_INFORMAZIONE, "ATTENZIONE");
    }
    return EsitoSaldiIniziali::Aggiornati;
}

}  // namespace companies
