#include "postings/rimozione.h"

#include "core/messaggi.h"

namespace postings {

using namespace core;

std::string senza_zeri_iniziali(const std::string& numero) {
    auto i = numero.find_first_not_of('0');
    return i == std::string::npos ? std::string{} : numero.substr(i);
}

bool righe_da_documento(const std::vector<journal::RigaDocumento>& tt, std::span<RigaFattura> righe) {
    std::size_t n = 0;
    for (const journal::RigaDocumento& t : tt) {
        if (n > 0 && t[0].empty()) continue;
        if (n == righe.size()) return false;
        RigaFattura& r = righe[n++];
        r.controp = t[0];
        r.imponibile = journal::importo_da_riga(t[1]);
        r.codiva = t[2];
        r.importoiva = journal::importo_da_riga(t[3]);
        r.testo_imponibile = t[1].empty() ? std::string{} : r.imponibile.formatta();
        r.testo_iva = t[3].empty() ? std::string{} : r.importoiva.formatta();
    }
    return true;
}

std::string domanda_riapertura(const char* soggetto, const char* scadenze, bool con_scadenze, bool con_voci) {
    std::string cosa = con_scadenze ? scadenze : "";
    if (con_voci) cosa += std::string(con_scadenze ? " e " : "") + "l'Iva sospesa datata senza giroconto";
    return std::string(soggetto) + ": la revisione riaprirà " + cosa + ". Continuare?";
}

journal::EsitoMovimento elimina_in_unita(Contesto& ctx, int posizione, const vat::DocumentoIva& documento,
                                         const Togli& togli) {
    Segnalazioni s;
    journal::EsitoMovimento esito = journal::EsitoMovimento::Fallito;
    {
        journal::PrimaNota prima_nota(ctx);
        prima_nota.conserva_righe_documento();
        UnitaDiLavoro unita(ctx.hnd_pr);
        int st = unita.stato();
        if (prima_nota.stato() != STATO_OK) return esito;  // reported when it happened
        vat::StampatiDelDocumento stampati(ctx, documento);
        // A failed read is noted, and shown once the unit has ended.
        if (st == STATO_OK && stampati.leggi(s) == STATO_OK) {
            esito = togli(prima_nota, s);
            if (esito == journal::EsitoMovimento::Fatto && !stampati.invariato(s)) esito = journal::EsitoMovimento::Fallito;
            if (esito == journal::EsitoMovimento::Fatto) st = unita.conferma();
        }
        if (st != STATO_OK) {
            s.errore_archivio(st, OP_CANCELLAZIONE_DATI, ARCHIVIO_MOV_CONTABILI, posizione);
            esito = journal::EsitoMovimento::Fallito;
        }
    }
    if (esito == journal::EsitoMovimento::Cambiato)
        s.messaggio(journal::MSG_REGISTRAZIONE_MODIFICATA, MSG_ATTENZIONE, "Errore");
    s.mostra(ctx);
    return esito;
}

}  // namespace postings
