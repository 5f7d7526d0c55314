#include "postings/rimozione.h"

#include <algorithm>

#include "core/contatori.h"
#include "core/data.h"
#include "core/messaggi.h"
#include "core/print/avvisi_stampa.h"
#include "core/stampe_tenute.h"
#include "core/valuta.h"
#include "vat/codici_iva.h"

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
    // While a payment stands the due dates stay as they are.
    const bool riapre_scadenze = con_scadenze && !girate.pagato();
    std::string cosa = riapre_scadenze ? scadenze : "";
    if (voci.senza_giro) cosa += std::string(riapre_scadenze ? " e " : "") + "l'Iva sospesa datata senza giroconto";
    std::string testo = std::string(soggetto) + ": ";
    if (!cosa.empty()) testo += "la revisione riaprirà " + cosa + (girate.pagato() ? "; " : ". ");
    if (girate.pagato()) {
        // What the postings paid stays: the items they moved, and the due dates.
        const bool giro = girate.con_giro();
        std::string resta = (giro ? "l'Iva sospesa girata " : "le scadenze chiuse ") + girate.nomi;
        if (giro && con_scadenze) resta += std::string(" e ") + scadenze;
        testo += resta + (giro && !con_scadenze ? " resta com'è" : " restano come sono") +
                 ": la revisione deve lasciarne come sono " + conserva.conserva + ". ";
    }
    return testo + "Continuare?";
}

namespace {

void somme_righe(std::span<const RigaFattura> righe, DatiPagati& d) {
    for (const RigaFattura& r : righe) {
        d.imponibile += r.imponibile;
        d.imposta += r.importoiva;
        // A row without amounts moves nothing, whatever code it shows.
        if (r.imponibile == Valuta{} && r.importoiva == Valuta{}) continue;
        auto& [imponibile, imposta] = d.per_codice[vat::codice_piegato(r.codiva)];
        imponibile += r.imponibile;
        imposta += r.importoiva;
    }
}

}  // namespace

DatiPagati dati_pagati(const RecMovContabile& parte, std::span<const RigaFattura> righe) {
    DatiPagati d{parte.codice_conto,
                 parte.registro_iva,
                 parte.numero_documento,
                 parte.data_documento,
                 parte.numero_protocollo,
                 parte.iva_differita,
                 Valuta::da_double(parte.importo_dare),
                 Valuta::da_double(parte.importo_avere),
                 {},
                 {},
                 {}};
    somme_righe(righe, d);
    return d;
}

DatiPagati dati_pagati(const journal::RigaMovimento& parte, std::span<const RigaFattura> righe) {
    DatiPagati d{parte.codice_conto, parte.registro_iva, parte.numero_documento, parte.data_documento,
                 parte.numero_protocollo, parte.iva_differita, parte.dare, parte.avere, {}, {}, {}};
    somme_righe(righe, d);
    return d;
}

int VociDellaRevisione::leggi(Contesto& ctx, const journal::DocumentoPagabile& d, bool senza_iva) {
    int stato = STATO_OK;
    senza_iva_ = senza_iva;
    pagamenti_ = journal::pagamenti_documento(ctx, d, stato);
    const std::vector<RecIvaSospesa>& voci = pagamenti_.voci;
    fermate_.assign(voci.size(), false);
    // A sale's items settle by its invoice date, which a revision that keeps them leaves as it is.
    if (stato != STATO_OK || !d.fornitori || voci.empty()) return stato;
    StampeTenute tenute(ctx);
    bool contate = false;
    for (std::size_t i = 0; i < voci.size(); ++i) {
        if (!pagamenti_.girata.at(i)) continue;
        std::vector<Tenuta> dove;
        if ((stato = tenute.voce_sospesa(true, voci[i], dove)) != STATO_OK) return stato;
        fermate_[i] = !dove.empty();
        contate = contate || fermate_[i];
    }
    if (!contate) return stato;
    // Only a document its books no longer take where it stands must move: the journal or its register printed for
    // good past its registration without it. Moved freely, the print that counted its items refuses it.
    const std::optional<Data> registrata = Data::da_chiave(voci.front().data_registrazione);
    const Registrato dove = registrata ? registrato_il(ctx, registrata->schermo(),
                                                       {.giornale = true, .registro = RegistroIva::Acquisti,
                                                        .sezione = d.sezione})
                                       : Registrato{};
    if (prime_date(ctx, ctx.hnd_pr, dove).empty()) fermate_.assign(voci.size(), false);
    return stato;
}

bool VociDellaRevisione::ammette(const std::vector<RecIvaSospesa>& nuove, bool stessi_dati,
                                 const std::string& registrazione, const vat::OggettoVociPagate& oggetto,
                                 Segnalazioni& s, std::vector<Scrittura>& scritture) const {
    scritture.clear();
    if (!tenute()) {
        for (const RecIvaSospesa& v : nuove) scritture.push_back({{}, v});
        return true;
    }
    if (!stessi_dati) {
        s.messaggio(vat::rifiuto_voci_girate(pagamenti_, oggetto), MSG_ATTENZIONE, "Attenzione");
        return false;
    }
    // The items as stored, whatever the payment terms or a code's share would split now, and without any instalment
    // annulled by hand: each written again at its own key, so that the instalments keep their order, registered as
    // the revision registers. A paid one then settles at the later of its payment and the new registration, as
    // every item does; one dated without a giro opens again.
    const std::vector<RecIvaSospesa>& voci = pagamenti_.voci;
    const std::vector<RecIvaSospesa> scritte = alla_data(registrazione);
    for (std::size_t i = 0; i < voci.size(); ++i) {
        const RecIvaSospesa& v = scritte[i];
        if (v.data_incasso != voci[i].data_incasso || v.data_registrazione != voci[i].data_registrazione)
            scritture.push_back({v.chiave_archivio, v});
    }
    // Its register lines annulled with its items: the lines the revision registers again fall due through new ones.
    if (senza_iva_)
        for (const RecIvaSospesa& v : nuove) scritture.push_back({{}, v});
    return true;
}

std::vector<RecIvaSospesa> VociDellaRevisione::alla_data(const std::string& registrazione) const {
    std::vector<RecIvaSospesa> out = pagamenti_.voci;
    for (std::size_t i = 0; i < out.size(); ++i) {
        RecIvaSospesa& v = out[i];
        if (!pagamenti_.girata.at(i)) v.data_incasso.clear();
        // A sale's items carry no registration of their own; an item a printed settlement counted keeps the one
        // it was settled with.
        if (!v.data_registrazione.empty() && !fermate_.at(i)) v.data_registrazione = registrazione;
    }
    return out;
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
