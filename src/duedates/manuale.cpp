/*
 * Checks an instalment entered by hand and writes it to the register that its party and payment
 * type call for. The checks on the fields come first and stop at the first problem, naming the
 * field to correct. The document lookup, the refusal of a paid document and the write then share
 * one unit of work, each step running only while stato is STATO_OK. Messages are gathered along
 * the way and shown once that unit is closed.
 */
#include "duedates/manuale.h"

#include <algorithm>

#include "accounts/voci.h"
#include "core/contatori.h"
#include "core/controlli.h"
#include "core/errori.h"
#include "core/store/file_dati.h"
#include "journal/pagamenti.h"

namespace duedates {

using namespace core;

namespace {

// The value of a field of digits; -1 beyond any invoice number (or not digits at all).
long valore_numero(const std::string& testo) {
    // An empty field counts as 0, which the save reports as a missing number for customers.
    if (testo.empty()) return 0;
    // Nine digits at most, 999999999, fit even a 32-bit long, so stol cannot throw for range; the
    // digit test rules out its other failure.
    if (testo.size() > 9 || !std::all_of(testo.begin(), testo.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::stol(testo);
}

// A date counts as not entered in three forms: empty, the blank mask, and the mask held in the
// context.
bool data_intatta(const Contesto& ctx, const std::string& testo) {
    return testo.empty() || testo == "__/__/____" || testo == ctx.maschera_data_anno;
}

// Without a message the refusal is just a beep; either way the caller gets the field to focus.
RisultatoManuale rifiuta(Contesto& ctx, CampoManuale campo, const char* messaggio = nullptr) {
    if (messaggio) avviso(ctx, messaggio, MSG_ATTENZIONE, "Errore");
    else ctx.beep();
    return {EsitoManuale::Rifiutata, campo};
}

}  // namespace

// For suppliers the payment type does not affect the register; it still reaches registra_rata as
// "rb" or "rd".
RegistroScadenze registro_manuale(bool fornitori, bool ricevute) {
    if (fornitori) return RegistroScadenze::Fornitori;
    return ricevute ? RegistroScadenze::ClientiRb : RegistroScadenze::ClientiRd;
}

// An account of type "ag" is accepted among suppliers and refused among customers.
bool tipo_ammesso(bool fornitori, const std::string& tipo_conto) {
    if (!fornitori) return tipo_conto == "c";
    return tipo_conto == "f" || tipo_conto == "ag";
}

// Section "1" and number 42 give "100042". The section must be a single digit and the number at
// most five, or two different pairs could join into the same text.
std::string numero_documento_cliente(const std::string& sezione, long numero) {
    return sezione + chiave_con_zeri(numero, 5);
}

RisultatoManuale registra_scadenza_manuale(Contesto& ctx, const ScadenzaManuale& s) {
    // The customer number is a field of the customers only: what it holds while suppliers are chosen is ignored.
    const long numero = s.fornitori ? 0 : valore_numero(s.numero);
    // Suppliers pass with the 0 set above; for customers this catches the -1 of an unreadable
    // number as well as one that is too large.
    if (numero < 0 || numero > NUMERO_FATTURA_MASSIMO) return rifiuta(ctx, CampoManuale::text2);
    if (s.parte.empty()) return rifiuta(ctx, CampoManuale::Text1, MSG_CLIENTE_MANCANTE);
    if (!s.fornitori) {
        if (numero == 0) return rifiuta(ctx, CampoManuale::text2, MSG_NUMERO_FATTURA_MANCANTE);
        if (s.sezione.size() != 1 || s.sezione[0] < '1' || s.sezione[0] > '9')
            return rifiuta(ctx, CampoManuale::text10);
    }
    if (data_intatta(ctx, s.data_documento)) return rifiuta(ctx, CampoManuale::text3, MSG_DATA_FATTURA_MANCANTE);
    std::string data = s.data_documento;
    if (!controlla_data(ctx, data)) return {EsitoManuale::Rifiutata, CampoManuale::text3};
    if (s.importo.zero()) return rifiuta(ctx, CampoManuale::text4, MSG_IMPORTO_MANCANTE);
    if (data_intatta(ctx, s.data_scadenza)) return rifiuta(ctx, CampoManuale::text5, MSG_DATA_SCADENZA_MANCANTE);
    data = s.data_scadenza;
    if (!controlla_data(ctx, data)) return {EsitoManuale::Rifiutata, CampoManuale::text5};

    // The account is looked up again even though the form checks it on exit, because the party
    // type may have been switched after the name was accepted.
    auto voce = accounts::cerca_voce(ctx, s.parte);
    if (!voce || !tipo_ammesso(s.fornitori, voce->voce.tipo_conto)) return rifiuta(ctx, CampoManuale::Text1);

    const std::string numero_documento =
        s.fornitori ? s.numero_fornitore : numero_documento_cliente(s.sezione, numero);
    const std::string data_documento = data_a_chiave(s.data_documento);
    // The document the instalment is one of, whichever register takes it.
    std::vector<journal::DocumentoPagabile> documenti;
    // Messages are collected here and shown after the block below, so no message box waits for the
    // user while the unit of work is open.
    Segnalazioni segnala;
    bool pagato = false;
    int stato = STATO_OK;
    {
        UnitaDiLavoro unita(ctx.hnd_pr);
        stato = unita.stato();
        if (stato == STATO_OK) {
            if (s.fornitori) {
                // This record is not written: it carries the number, date and party by which the
                // document is looked up.
                RecScadenzaFornitore r;
                r.numero_documento = numero_documento;
                r.data_documento = data_documento;
                r.codice_fornitore = voce->codice;
                stato = journal::documenti_della_scadenza(ctx, r, documenti);
            } else {
                RecScadenzaClienteRd r;
                r.numero_documento = numero_documento;
                r.data_documento = data_documento;
                r.codice_cliente = voce->codice;
                stato = journal::documenti_della_scadenza(ctx, r, documenti);
            }
        }
        // A paid document takes no further instalment: it would be open to a second payment.
        std::string rifiuto;
        // Two ways to stop are kept apart: a failed read leaves stato other than OK and is
        // reported as an archive error, while a text in rifiuto is a valid answer saying no.
        if (stato == STATO_OK)
            rifiuto = journal::cancello_documenti(ctx, documenti, "questo documento", "aggiungerne scadenze", stato);
        if (stato != STATO_OK) segnala.errore_archivio(stato, OP_LETTURA_DATI, ARCHIVIO_MOV_CONTABILI, 1815);
        if (stato == STATO_OK && !rifiuto.empty()) {
            segnala.messaggio(rifiuto, MSG_ATTENZIONE, "Attenzione");
            pagato = true;
            // Skips the write and the confirmation below without raising a second message.
            stato = STATO_SILENZIOSO;
        }
        if (stato == STATO_OK)
            stato = registra_rata(ctx, ctx.hnd_pr, registro_manuale(s.fornitori, s.ricevute), voce->codice,
                                  numero_documento, data_documento, {s.importo, data_a_chiave(s.data_scadenza)},
                                  s.ricevute ? "rb" : "rd", segnala);
        if (stato == STATO_OK) {
            // Reached only when the write succeeded; a failed confirmation is itself reported and
            // makes the outcome Fallita.
            stato = unita.conferma();
            if (stato != STATO_OK) segnala.errore_archivio(stato, OP_REGISTRAZIONE_DATI, ARCHIVIO_PROGRESSIVI, 1815);
        }
    }
    segnala.mostra(ctx);
    // Tested before stato, which is not OK here either: the other way round, a paid document would
    // come back as Fallita with no field to focus.
    if (pagato) return {EsitoManuale::Rifiutata, CampoManuale::text3};
    if (stato != STATO_OK) return {EsitoManuale::Fallita, CampoManuale::Nessuno};
    return {EsitoManuale::Registrata, CampoManuale::Nessuno};
}

}  // namespace duedates
