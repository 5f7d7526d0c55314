/*
 * Posts an advance on one invoice, collected from a customer or paid to a supplier according to
 * the side. The form is checked, the names are resolved to codes and a two-line journal entry is
 * prepared. One unit of work then reads the chosen item again, posts the entry and leaves the item
 * open with its residue. The callbacks given to that unit report through local flags and a status,
 * which are turned into the outcome for the form once it has ended.
 */
#include "postings/acconti.h"

#include <functional>
#include <vector>

#include "accounts/voci.h"
#include "core/controlli.h"
#include "journal/movimenti.h"
#include "postings/vendite.h"

namespace postings {

using namespace core;

namespace {

ErroreIncasso rifiuto(std::string messaggio, CampoIncasso campo, std::string titolo = "Errore") {
    return {std::move(messaggio), std::move(titolo), campo};
}

// The save's own checks; the collection and the payment ask in different orders.
std::optional<ErroreIncasso> controlla_acconto(Contesto& ctx, const Lato& lato, Acconto& f) {
    completa_data_documento(ctx, lato, f);
    // Compared as keys because the screen form starts with the day and would not sort by date. The
    // document date is completed first, so that an empty one does not take part in the comparison.
    if (data_a_chiave(f.data_registrazione) < data_a_chiave(f.data_documento))
        return rifiuto(MSG_DATA_PRECEDENTE, CampoIncasso::Nessuno, "");
    if (f.parte.empty()) return rifiuto(lato.msg_no_parte, CampoIncasso::text5);
    auto fattura = [&]() -> std::optional<ErroreIncasso> {
        if (!f.partita) return rifiuto(MSG_NO_FATTURA, CampoIncasso::Nessuno);
        if (f.partita->importo <= Valuta{}) return rifiuto(messaggio_nota_credito(lato), CampoIncasso::Nessuno);
        return std::nullopt;
    };
    auto importo = [&]() -> std::optional<ErroreIncasso> {
        if (f.importo_vuoto || f.importo.zero()) return rifiuto(lato.msg_no_importo, CampoIncasso::text6);
        return std::nullopt;
    };
    auto residuo = [&]() -> std::optional<ErroreIncasso> {
        if (f.residuo <= Valuta{}) return rifiuto(messaggio_no_residuo(lato), CampoIncasso::Nessuno);
        return std::nullopt;
    };
    auto contropartita = [&]() -> std::optional<ErroreIncasso> {
        if (f.contropartita.empty()) return rifiuto(MSG_NO_CONTROPARTITA, CampoIncasso::text7);
        return std::nullopt;
    };
    using Controllo = std::function<std::optional<ErroreIncasso>()>;
    // The checks are the same four on both sides; only the order differs, and it decides which
    // refusal is told when several apply. They are kept as callables so that none runs before its
    // turn.
    const std::vector<Controllo> ordine = lato.incasso ? std::vector<Controllo>{fattura, importo, residuo, contropartita}
                                                       : std::vector<Controllo>{importo, contropartita, fattura, residuo};
    for (const Controllo& c : ordine)
        if (auto e = c()) return e;
    // The new due date is written into the item and its key: it must be a date.
    std::string data = f.scadenza;
    // This refusal carries no message, only the field to go back to.
    if (!controlla_data(ctx, data)) return ErroreIncasso{{}, {}, CampoIncasso::text11, -1, true};
    return ricontrolla_testata(ctx, lato, f);
}

// Builds the entry from a form that has passed controlla_acconto: f.partita is dereferenced
// without a test, and it is the invoice check there that guarantees an item was chosen.
journal::Movimento prepara(const Lato& lato, const Acconto& f, const std::string& parte,
                           const std::string& contropartita) {
    journal::Movimento m;
    m.data_registrazione = data_a_chiave(f.data_registrazione);
    m.tipo_documento = lato.causale;
    const Partita& p = *f.partita;
    const std::string fattura = numero_mostrato(lato, p.numero_documento);
    // The flag says whether the line is a debit on a collection; a payment swaps the sides. A
    // collection of 100 debits the counter-account and credits the party, a payment of 100 credits
    // the counter-account and debits the party.
    auto riga = [&](const std::string& conto, bool dare) {
        journal::RigaMovimento r;
        r.codice_conto = conto;
        (dare == lato.incasso ? r.dare : r.avere) = f.importo;
        r.descrizione = f.descrizione;
        r.numero_documento = numero_documento(lato, f.numero);
        r.data_documento = data_a_chiave(f.data_documento);
        return r;
    };
    m.righe.push_back(riga(contropartita, true));
    m.righe.push_back(riga(parte, false));
    // Party code, document date key and document number together name the invoice that this line
    // settles; only the party's line carries them.
    m.righe.back().riferimento_partita = parte + p.data_documento + numero_documento(lato, fattura);
    // In the shape of a collection row, so that the revision loads it as one.
    m.righe_documento.push_back({fattura, formatta_data(chiave_a_data(p.data_documento)), f.importo.formatta(), ""});
    return m;
}

}  // namespace

// An item of 1000 with 300 typed proposes 700. An amount equal to or above the item's gives zero
// or less, which the save refuses.
Valuta residuo_proposto(const Partita& p, Valuta importo) { return p.importo - importo; }

std::string messaggio_no_residuo(const Lato& lato) {
    return std::string(MSG_NO_RESIDUO) +
           "\nScrivere l'importo dell'acconto, minore della scadenza, poi scegliere la scadenza nell'elenco (Invio "
           "sulla riga, o un clic): ne viene proposto il residuo. Una scadenza " +
           (lato.incasso ? "incassata per intero si registra con \"Incasso fattura\"."
                         : "pagata per intero si registra con \"Pagamento fattura\".");
}

std::string messaggio_nota_credito(const Lato& lato) {
    return std::string("Le note di credito non si scelgono qui: ne viene proposta l'eliminazione dopo la "
                       "registrazione di un ") +
           (lato.incasso ? "\"Incasso fattura\"" : "\"Pagamento fattura\"");
}

SceltaAcconto scegli_partita_acconto(Contesto& ctx, const Lato& lato, const std::string& chiave, Valuta importo) {
    // As one free row of a collection would take it.
    const SceltaPartita s = scegli_partita(ctx, lato, chiave, std::vector<RigaIncasso>(1));
    SceltaAcconto a{s.esito, s.partita, {}};
    // Computed only for a chosen item; in the other outcomes the residue keeps its default value.
    if (a.esito == EsitoScelta::Scelta) a.residuo = residuo_proposto(a.partita, importo);
    return a;
}

RisultatoIncasso registra_acconto(Contesto& ctx, const Lato& lato, Acconto& f) {
    RisultatoIncasso esito;
    esito.esito = EsitoIncasso::Rifiutato;
    if ((esito.errore = controlla_acconto(ctx, lato, f))) return esito;
    const std::string parte = accounts::cerca_voce(ctx, f.parte)->codice;
    const std::string contropartita = accounts::cerca_voce(ctx, f.contropartita)->codice;
    const journal::Movimento m = prepara(lato, f, parte, contropartita);
    esito.codice_parte = parte;

    // Set before the unit starts, so a status not handled at the end is reported as a failure.
    esito.esito = EsitoIncasso::Fallito;
    Partita attesa = *f.partita;
    attesa.codice_parte = parte;  // an item of another party is not the one listed
    // Read again inside the unit: another PC may have changed or closed the item since it was listed.
    bool chiedere = false, chiusa = false;
    // Tells three cases apart by status: an item gone or changed gives STATO_NON_TROVATO, a closed
    // one not yet confirmed stops silently and sets chiedere, and the rest goes on.
    auto verifica = [&](Segnalazioni& segnala) -> int {
        Partita ora;
        const int s = rileggi_partita(ctx, lato, attesa.chiave, ora, segnala);
        if (s != STATO_OK) return s;
        if (ora.codice_parte != attesa.codice_parte) return STATO_NON_TROVATO;
        // An item listed at 500 that another advance has meanwhile brought down to 300 is refused:
        // the residue in the form was worked out on 500.
        if (ora.aperta) return ora.importo == attesa.importo ? STATO_OK : STATO_NON_TROVATO;
        chiusa = true;
        esito.avvisi = {{ora, {}}};
        chiedere = da_confermare(esito.avvisi, f.confermati);
        return chiedere ? STATO_SILENZIOSO : STATO_OK;  // the unit ends with nothing written
    };
    const int s = registra_unita(ctx, lato, m, parte, contropartita, f.descrizione, esito.numero, verifica,
                                 [&](Segnalazioni& segnala) {
                                     if (chiusa) return static_cast<int>(STATO_OK);  // confirmed: left closed
                                     // The residue and due date written are those of the form; the
                                     // residue is not worked out again from the amount.
                                     return lascia_residuo(ctx, lato, attesa, f.residuo, data_a_chiave(f.scadenza),
                                                           segnala);
                                 });
    // Tested before the status, because the silent stop that asks for confirmation would otherwise
    // pass for a failure.
    if (chiedere) {
        esito.esito = EsitoIncasso::DaConfermare;
    } else if (s == STATO_NON_TROVATO) {
        esito.esito = EsitoIncasso::Rifiutato;
        esito.partita_cambiata = true;
        esito.errore = rifiuto(MSG_PARTITA_CAMBIATA, CampoIncasso::Nessuno);
    } else if (s == STATO_OK) {
        esito.esito = EsitoIncasso::Registrato;
        journal::registrato(esito.registrato, m);
        // A confirmed closed item has left its warning here; after a successful save there is
        // nothing more to ask.
        esito.avvisi.clear();
    }
    return esito;
}

}  // namespace postings
