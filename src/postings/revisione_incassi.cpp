/*
 * Reads a posted collection or payment back into the fields of its revision form, and deletes one.
 * Both paths go through journal::PrimaNota: loading keeps the journal lines as read in
 * `movimento`, and the deletion hands them back to `elimina`, so a posting must be loaded before
 * it can be deleted. `lato` selects the collection or payment variant and the number of rows on
 * the form.
 */
#include "postings/revisione_incassi.h"

#include "core/controlli.h"
#include "core/store/records/piano_conti.h"
#include "postings/comuni.h"
#include "postings/rimozione.h"

namespace postings {

using namespace core;

namespace {

// The number as the pattern "######" shows it: digits without their leading zeros, nothing for 0; any other
// text unchanged.
std::string numero_senza_zeri(const std::string& numero) {
    // One non-digit keeps the whole text: "000120" becomes "120", but "0012/A" keeps its zeros.
    if (numero.empty() || !solo_cifre(numero)) return numero;
    return senza_zeri_iniziali(numero);
}

// A failed read gives an empty name like a missing account does; the party search in
// carica_incasso relies on that to move on.
std::string nome_conto(Contesto& ctx, const std::string& codice) {
    RecPianoConti conto;
    return ctx.hnd_pc.leggi_uguale(codice, conto) == STATO_OK ? conto.descrizione : std::string{};
}

// A cell of an amount: empty stays empty, anything else shows in the form's format.
void importo_cella(const std::string& cella, Valuta& valore, std::string& testo) {
    if (cella.empty()) return;
    valore = journal::importo_da_riga(cella);
    testo = valore.formatta();
}

}  // namespace

std::string messaggio_righe_eccedenti(const Lato& lato) {
    return "La registrazione ha più righe di quante il modulo ne mostri: sono caricate le prime " +
           std::to_string(lato.righe) + ".";
}

int carica_incasso(Contesto& ctx, const Lato& lato, const std::string& numero, IncassoRegistrato& out) {
    out = IncassoRegistrato{};
    {
        journal::PrimaNota prima_nota(ctx);
        const int s = prima_nota.leggi(numero, out.movimento);
        if (s != STATO_OK) return s;
    }
    const RecMovContabile& prima = out.movimento.righe.front().rec;
    Incasso& f = out.incasso;
    f.data_registrazione = formatta_data(chiave_a_data(prima.data_registrazione));
    f.numero = lato.incasso ? numero_senza_zeri(prima.numero_documento) : prima.numero_documento;
    f.data_documento = formatta_data(chiave_a_data(prima.data_documento));
    f.descrizione = prima.descrizione;
    f.contropartita = nome_conto(ctx, prima.codice_conto);
    // A collection debits the counter-account, a payment credits it.
    f.importo = Valuta::da_double(lato.incasso ? prima.importo_dare : prima.importo_avere);
    for (std::size_t i = 1; i < out.movimento.righe.size() && f.parte.empty(); ++i)
        f.parte = nome_conto(ctx, out.movimento.righe[i].rec.codice_conto);

    f.righe.resize(static_cast<std::size_t>(lato.righe));
    std::size_t n = 0;
    for (const journal::RigaDocumento& t : out.movimento.righe_documento) {
        // Tested before the capacity check, so blank rows after a full form do not set
        // `righe_eccedenti`.
        if (n > 0 && t[0].empty()) continue;
        if (n == f.righe.size()) {
            out.righe_eccedenti = true;
            break;
        }
        RigaIncasso& r = f.righe[n++];
        r.nfatt = t[0];
        r.dfatt = t[1];
        importo_cella(t[2], r.impfatt, r.testo_impfatt);
        importo_cella(t[3], r.abbuono, r.testo_abbuono);
    }
    return STATO_OK;
}

journal::EsitoMovimento elimina_incasso(Contesto& ctx, const Lato& lato, const IncassoRegistrato& originale) {
    Segnalazioni s;
    journal::EsitoMovimento esito = journal::EsitoMovimento::Fallito;
    {
        journal::PrimaNota prima_nota(ctx);
        // Must precede `elimina`, or the entry rows would not be kept.
        prima_nota.conserva_righe_documento();
        prima_nota.imposta_posizioni(posizioni(lato));
        if (prima_nota.stato() == STATO_OK) esito = prima_nota.elimina(originale.movimento, &s);
    }
    if (esito == journal::EsitoMovimento::Cambiato)
        s.messaggio(journal::MSG_REGISTRAZIONE_MODIFICATA, MSG_ATTENZIONE, "Errore");
    // Messages wait until `prima_nota` has been destroyed.
    s.mostra(ctx);
    return esito;
}

}  // namespace postings
