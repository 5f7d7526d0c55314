#include "postings/revisione_acquisti.h"

#include <vector>

#include "accounts/iva_sospesa.h"
#include "core/controlli.h"
#include "core/nomi.h"
#include "core/store/file_dati.h"
#include "core/store/records/piano_conti.h"
#include "core/store/records/scadenza_fornitore.h"
#include "duedates/scadenze.h"
#include "postings/rimozione.h"
#include "vat/codici_iva.h"
#include "vat/voci_sospese.h"
#include "vat/voci_pagate.h"

namespace postings {

using namespace core;

namespace {

constexpr int16_t IVA_DIFFERITA_DOCUMENTO = 2;
// Report positions of the removal: register lines of an invoice and of a credit note, due dates, items.
constexpr int POS_CANCELLAZIONE_IA_FATTURA = 572;
constexpr int POS_CANCELLAZIONE_IA_NOTA = 490;
constexpr int POS_CANCELLAZIONE_SF = 574;
constexpr int POS_CANCELLAZIONE_IF = 600;

// The document's records outside the journal, by key.
struct Collegati {
    File<RecIvaAcquisti> ia;
    File<RecScadenzaFornitore> sf;
    File<RecIvaSospesa> sospese;
    std::vector<std::string> chiavi_ia, chiavi_sf, chiavi_if;
    std::vector<RecIvaSospesa> voci, voci_pagate;
    std::set<std::string> codici_detratti, codici_non_detratti;
    vat::CodiciDelDocumento codici_registrati;
    bool scadenze_pagate = false;
};

// Finds them: the register lines of section & protocol; the supplier's due dates this registration generated
// (`riservato_9`), or for those stored without it, its due dates of this number and document date; the items of
// this registration (`vat::voce_della_registrazione`) of that date and number. Another registration of the same
// supplier, number and date keeps its own.
int trova_collegati(Contesto& ctx, const AcquistoRegistrato& o, Collegati& c) {
    int s = apri_iva_acquisti(ctx, c.ia);
    if (s == STATO_OK) s = apri_scadenze_fornitori(ctx, c.sf);
    // A company that never had deferred VAT has no items to find: opening must not create their file.
    const bool con_sospese = o.differita && ctx.store->esiste(nome_file(ctx, IVA_SOSPESA_FORNITORI));
    if (s == STATO_OK && con_sospese) s = accounts::apri_iva_sospesa_fornitori(ctx, c.sospese);
    if (s != STATO_OK) return s;

    s = raccogli_chiavi(c.ia, o.chiave_protocollo, IndiceIvaAcquisti::ChiaveRegistroProtocollo,
                        &RecIvaAcquisti::chiave_registro_protocollo, c.chiavi_ia, [&](const RecIvaAcquisti& r) {
                            c.codici_registrati.aggiungi(r);
                            // A deferred document's deductible rows are marked as deferred in the register.
                            if (o.differita && !Valuta::da_double(r.imposta).zero())
                                (r.registro.ends_with(SUFFISSO_IVA_DIFFERITA) ? c.codici_detratti
                                                                               : c.codici_non_detratti)
                                    .insert(vat::codice_piegato(r.codice_iva));
                            return true;
                        });
    if (s != STATO_OK) return s;

    s = raccogli_chiavi(c.sf, o.codice_fornitore, IndiceScadenzaFornitore::CodiceFornitore,
                        &RecScadenzaFornitore::codice_fornitore, c.chiavi_sf, [&](const RecScadenzaFornitore& r) {
                            if (!duedates::scadenza_della_registrazione(r, o.chiave_protocollo, o.numero,
                                                                        o.data_documento))
                                return false;
                            c.scadenze_pagate = c.scadenze_pagate || !r.riferimento_pagamento.empty();
                            return true;
                        });
    if (s != STATO_OK || !con_sospese) return s;

    const std::string& sezione = o.documento.sezione;
    const std::string protocollo = o.chiave_protocollo.substr(sezione.size());
    return raccogli_chiavi(c.sospese, o.data_documento, IndiceIvaSospesa::DataDocumento, &RecIvaSospesa::data_documento,
                           c.chiavi_if, [&](const RecIvaSospesa& r) {
                               if (r.numero_documento != o.numero || r.codice_conto != o.codice_fornitore ||
                                   !vat::voce_della_registrazione(r, sezione, protocollo))
                                   return false;
                               c.voci.push_back(r);
                               if (!r.data_incasso.empty()) c.voci_pagate.push_back(r);
                               return true;
                           });
}

// The document as its items and payments name it.
journal::DocumentoPagabile pagabile(const AcquistoRegistrato& o) {
    const std::string& sezione = o.documento.sezione;
    return {true, sezione, o.numero, o.data_documento, o.codice_fornitore, o.chiave_protocollo.substr(sezione.size())};
}

std::string data_a_schermo(const std::string& chiave) { return chiave.empty() ? chiave : formatta_data(chiave_a_data(chiave)); }

}  // namespace

int voci_alla_data(Contesto& ctx, const AcquistoRegistrato& o, const std::string& registrazione, Registrato& r) {
    if (!o.differita) return STATO_OK;
    VociDellaRevisione voci;
    const int s = voci.leggi(ctx, pagabile(o));
    if (s != STATO_OK || !voci.tenute()) return s;
    for (const RecIvaSospesa& v : voci.alla_data(registrazione)) registrata(r, v, true, ctx.anno_lavoro);
    return STATO_OK;
}

int carica_acquisto(Contesto& ctx, const std::string& numero, TipoAcquisto tipo, AcquistoRegistrato& out) {
    out = AcquistoRegistrato{};
    {
        journal::PrimaNota prima_nota(ctx);
        int s = prima_nota.leggi(numero, out.movimento);
        if (s != STATO_OK) return s;
    }
    const bool nota = tipo == TipoAcquisto::NotaCredito;
    const RecMovContabile& prima = out.movimento.righe.front().rec;
    out.chiave_protocollo = prima.registro_iva + prima.numero_protocollo;
    out.codice_fornitore = prima.codice_conto;
    out.numero = prima.numero_documento;
    out.data_documento = prima.data_documento;
    out.differita = prima.iva_differita == IVA_DIFFERITA_DOCUMENTO;

    DocumentoAcquisto& d = out.documento;
    d.tipo = tipo;
    d.data_registrazione = data_a_schermo(prima.data_registrazione);
    d.numero = prima.numero_documento;
    d.data_documento = data_a_schermo(prima.data_documento);
    d.descrizione = prima.descrizione;
    d.protocollo = senza_zeri_iniziali(prima.numero_protocollo);
    d.sezione = prima.registro_iva;
    d.differita = out.differita;
    d.righe.assign(nota ? RIGHE_NOTA_CREDITO_FORNITORE : RIGHE_FATTURA_ACQUISTO, {});
    righe_da_documento(out.movimento.righe_documento, d.righe);

    // The supplier is the one its line, written first, names; that line annulled alone, the one the register and
    // the items name.
    int s = STATO_OK;
    const std::optional<journal::DocumentoPagabile> doc = journal::documento_della_registrazione(ctx, prima, s);
    if (s != STATO_OK) return s;
    const bool nominato = doc && !doc->parte.empty();
    if (nominato) out.codice_fornitore = doc->parte;
    RecPianoConti fornitore;
    // A supplier no longer in the chart, or named nowhere, leaves the field empty: the save then asks for one.
    if (nominato && ctx.hnd_pc.leggi_uguale(doc->parte, fornitore) == STATO_OK) d.fornitore = fornitore.descrizione;
    // The supplier's line annulled line by line: every other line still names the document and the rows make its
    // total, so the revision writes the posting whole again. The credited invoice, which only that line named, is
    // asked again.
    const bool con_riga = nominato && doc->parte == prima.codice_conto;
    d.totale = con_riga ? Valuta::da_double(nota ? prima.importo_dare : prima.importo_avere) : ricalcola_totale(d.righe);
    if (nota && con_riga) {
        // Supplier code (5) & credited invoice's date (8) & its number.
        const std::string& rif = prima.riferimento_partita;
        d.riferimento_numero = rif.size() > 13 ? rif.substr(13, LUNGHEZZA_NUMERO_DOCUMENTO) : std::string{};
        d.riferimento_data = rif.size() >= 13 ? data_a_schermo(rif.substr(5, 8)) : std::string{};
    }

    Collegati c;
    s = trova_collegati(ctx, out, c);
    if (s != STATO_OK) return s;
    out.scadenze_pagate = c.scadenze_pagate;
    out.codici_detratti = c.codici_detratti;
    out.codici_non_detratti = c.codici_non_detratti;
    out.codici_registrati = c.codici_registrati;
    // Register lines annulled alone leave the items to say it: holding all the rows' VAT, every code was deductible.
    if (out.differita && c.chiavi_ia.empty() && !c.voci.empty()) {
        Valuta sospesa, righe;
        for (const RecIvaSospesa& v : c.voci) sospesa += Valuta::da_double(v.imposta);
        for (const RigaFattura& r : d.righe) righe += r.importoiva;
        if (!righe.zero() && (sospesa == righe || sospesa == -righe))
            for (const RigaFattura& r : d.righe)
                if (!r.codiva.empty() && !r.importoiva.zero())
                    out.codici_detratti.insert(vat::codice_piegato(r.codiva));
    }
    out.pagamenti = vat::voci_datate(ctx, pagabile(out), vat::DOCUMENTO_PAGATO, s);
    out.pagato = out.scadenze_pagate || !c.voci_pagate.empty() || out.pagamenti.girate.pagato();
    return s;
}

std::string domanda_documento_pagato(const AcquistoRegistrato& o) {
    return domanda_riapertura("Il documento risulta pagato", "le scadenze pagate", o.scadenze_pagate,
                              o.pagamenti, vat::DOCUMENTO_PAGATO_RIVISTO);
}

vat::DocumentoIva documento_iva(const AcquistoRegistrato& o) {
    const std::string& sezione = o.documento.sezione;
    return {vat::Registro::Acquisti, sezione, o.chiave_protocollo.substr(sezione.size()),
            o.differita ? chiave_documento(sezione, o.numero, o.data_documento) : std::string{}};
}

journal::EsitoMovimento togli_acquisto(Contesto& ctx, journal::PrimaNota& prima_nota, const AcquistoRegistrato& o,
                                       Segnalazioni& s, VociDellaRevisione* conserva) {
    journal::EsitoMovimento esito = prima_nota.elimina(o.movimento, &s);
    if (esito != journal::EsitoMovimento::Fatto) return esito;
    const int pos_ia =
        o.documento.tipo == TipoAcquisto::NotaCredito ? POS_CANCELLAZIONE_IA_NOTA : POS_CANCELLAZIONE_IA_FATTURA;
    Collegati c;
    int st = trova_collegati(ctx, o, c);
    VociDellaRevisione letti;
    VociDellaRevisione& pagamenti = conserva ? *conserva : letti;
    if (st == STATO_OK) st = pagamenti.leggi(ctx, pagabile(o), c.chiavi_ia.empty() && c.chiavi_if.empty());
    std::string rifiuto;
    // While a payment stands a revision keeps the due dates and items (the save writes its own over the items),
    // and a deletion is refused.
    if (conserva && conserva->tenute()) {
        c.chiavi_if.clear();
        c.chiavi_sf.clear();
    } else if (st == STATO_OK) {
        rifiuto = pagamenti.rifiuto(ctx, vat::DOCUMENTO_PAGATO, o.movimento.righe.front().rec, st);
    }
    if (st != STATO_OK) {
        s.errore_archivio(st, OP_LETTURA_DATI, ARCHIVIO_IVA_ACQUISTI, pos_ia);
        return journal::EsitoMovimento::Fallito;
    }
    if (!rifiuto.empty()) {
        s.messaggio(rifiuto, MSG_ATTENZIONE, "Attenzione");
        return journal::EsitoMovimento::Fallito;
    }
    if (cancella_tutte(c.ia, c.chiavi_ia, ARCHIVIO_IVA_ACQUISTI, pos_ia, s) != STATO_OK ||
        cancella_tutte(c.sf, c.chiavi_sf, ARCHIVIO_SCADENZE_FORNITORI, POS_CANCELLAZIONE_SF, s) != STATO_OK ||
        cancella_tutte(c.sospese, c.chiavi_if, ARCHIVIO_IVA_SOSPESA_FORNITORI, POS_CANCELLAZIONE_IF, s) != STATO_OK)
        return journal::EsitoMovimento::Fallito;
    return journal::EsitoMovimento::Fatto;
}

journal::EsitoMovimento elimina_acquisto(Contesto& ctx, const AcquistoRegistrato& o) {
    return elimina_in_unita(ctx, POS_CANCELLAZIONE_IA_FATTURA, documento_iva(o), [&](journal::PrimaNota& pn, Segnalazioni& s) { return togli_acquisto(ctx, pn, o, s); });
}

}  // namespace postings
