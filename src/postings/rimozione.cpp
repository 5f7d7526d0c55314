#include "postings/rimozione.h"

#include <algorithm>
#include <array>

#include "core/contatori.h"
#include "core/messaggi.h"
#include "core/valuta.h"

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

std::string domanda_riapertura(const char* soggetto, const char* scadenze, bool con_scadenze,
                               const vat::VociDatate& voci, const vat::OggettoVociPagate& conserva) {
    const vat::VociGirate& girate = voci.girate;
    std::string cosa = con_scadenze ? scadenze : "";
    if (voci.senza_giro) cosa += std::string(con_scadenze ? " e " : "") + "l'Iva sospesa datata senza giroconto";
    std::string testo = std::string(soggetto) + ": ";
    if (!cosa.empty()) testo += "la revisione riaprirà " + cosa + (girate.registrazioni.empty() ? ". " : "; ");
    if (!girate.registrazioni.empty())
        testo += "l'Iva sospesa girata " + girate.nomi + " resta com'è: la revisione deve lasciarne come sono " +
                 conserva.conserva + ". ";
    return testo + "Continuare?";
}

int VociDellaRevisione::leggi(Contesto& ctx, bool fornitori, std::vector<RecIvaSospesa> voci) {
    std::sort(voci.begin(), voci.end(),
              [](const RecIvaSospesa& a, const RecIvaSospesa& b) { return a.chiave_archivio < b.chiave_archivio; });
    voci_ = std::move(voci);
    int stato = STATO_OK;
    girate_ = vat::voci_girate(ctx, fornitori, voci_, stato);
    return stato;
}

bool VociDellaRevisione::ammette(const std::vector<RecIvaSospesa>& nuove, const vat::OggettoVociPagate& oggetto,
                                 Segnalazioni& s, std::vector<Scrittura>& scritture) const {
    scritture.clear();
    if (!tenute()) {
        for (const RecIvaSospesa& v : nuove) scritture.push_back({{}, v});
        return true;
    }
    // The same document, party and registration, and the same amounts in all: the instalments may split them
    // otherwise now (the payment terms changed since), but the items stand as the posting moved them.
    auto documento = [](const RecIvaSospesa& a, const RecIvaSospesa& b) {
        return a.chiave_documento == b.chiave_documento && a.numero_documento == b.numero_documento &&
               a.data_documento == b.data_documento && a.registro == b.registro && a.codice_conto == b.codice_conto &&
               a.numero_protocollo == b.numero_protocollo;
    };
    auto somme = [](const std::vector<RecIvaSospesa>& vv) {
        std::array<Valuta, 3> t{};
        for (const RecIvaSospesa& v : vv) {
            t[0] += Valuta::da_double(v.imponibile);
            t[1] += Valuta::da_double(v.imposta);
            t[2] += Valuta::da_double(v.totale_documento);
        }
        return t;
    };
    bool uguali = !nuove.empty() && somme(nuove) == somme(voci_);
    for (const RecIvaSospesa& v : nuove) uguali = uguali && documento(v, voci_.front());
    if (!uguali) {
        s.messaggio(vat::rifiuto_voci_girate(girate_, oggetto), MSG_ATTENZIONE, "Attenzione");
        return false;
    }
    // The others written again at their own keys, so that the instalments keep their order: open, registered as
    // the revision registers.
    for (std::size_t i = 0; i < voci_.size(); ++i) {
        if (girate_.girata.at(i)) continue;
        RecIvaSospesa v = voci_[i];
        v.data_incasso.clear();
        v.data_registrazione = nuove.front().data_registrazione;
        scritture.push_back({v.chiave_archivio, v});
    }
    return true;
}

int VociDellaRevisione::scrivi(Contesto& ctx, File<RecIvaSospesa>& h, const std::vector<Scrittura>& scritture,
                               bool fornitori, const Posizioni& pos, Segnalazioni& s, Registrato& scritto) {
    for (const Scrittura& w : scritture) {
        int32_t n = 0;
        const int st = w.chiave.empty() ? inserisci_numerato(ctx, ctx.hnd_pr, h, pos.contatore, FormatoChiave::Zeri8,
                                                             w.voce, pos.lettura, pos.scrittura, n)
                                        : h.scrivi(w.chiave, w.voce, AGGIORNA);
        s.errore_archivio(st, OP_REGISTRAZIONE_DATI, pos.archivio, pos.riga);
        if (st != STATO_OK) return st;
        vat::registrata(scritto, w.voce, fornitori, ctx.anno_lavoro);
    }
    return STATO_OK;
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
