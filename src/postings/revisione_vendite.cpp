#include "postings/revisione_vendite.h"

#include "accounts/iva_sospesa.h"
#include "core/controlli.h"
#include "core/store/file_dati.h"
#include "core/store/records/piano_conti.h"
#include "core/store/records/scadenza_cliente_rb.h"
#include "core/store/records/scadenza_cliente_rd.h"
#include "postings/rimozione.h"
#include "vat/voci_pagate.h"

namespace postings {

using namespace core;

namespace {

// Report positions of the removal.
constexpr int POS_CANCELLAZIONE_IV = 599;
constexpr int POS_CANCELLAZIONE_IS = 600;
constexpr int POS_CANCELLAZIONE_SD = 601;
constexpr int POS_CANCELLAZIONE_ST = 602;

// The invoice's records outside the journal, by key.
struct Collegati {
    File<RecIvaVendite> iv;
    File<RecIvaSospesa> is;
    File<RecScadenzaClienteRd> sd;
    File<RecScadenzaClienteRb> st;
    std::vector<std::string> chiavi_iv, chiavi_is, chiavi_sd, chiavi_st;
    std::vector<RecIvaSospesa> voci, voci_incassate;
    bool scadenze_incassate = false;
    vat::CodiciDelDocumento codici_registrati;
};

// Finds them: the register lines of section & number; the deferred-VAT items of that section, number and
// document date; the customer's due dates of that document (section & number, document date), never another
// document's or another year's instalments of the same number.
int trova_collegati(Contesto& ctx, const FatturaRegistrata& f, Collegati& c) {
    int s = apri_iva_vendite(ctx, c.iv);
    if (s == STATO_OK) s = apri_scadenze_clienti_rd(ctx, c.sd);
    if (s == STATO_OK) s = apri_scadenze_clienti_rb(ctx, c.st);
    // A company that never had deferred VAT has no items to find: opening must not create their file.
    const bool con_sospese = f.sospese && ctx.store->esiste(nome_file(ctx, IVA_SOSPESA));
    if (s == STATO_OK && con_sospese) s = accounts::apri_iva_sospesa(ctx, c.is);
    if (s != STATO_OK) return s;

    s = raccogli_chiavi(c.iv, chiave_propria(f), IndiceIvaVendite::ChiaveRegistroNumero,
                        &RecIvaVendite::chiave_registro_numero, c.chiavi_iv, [&](const RecIvaVendite& r) {
                            c.codici_registrati.aggiungi(r);
                            return true;
                        });
    if (s != STATO_OK) return s;

    if (con_sospese) {
        s = raccogli_chiavi(c.is, f.data_documento, IndiceIvaSospesa::DataDocumento, &RecIvaSospesa::data_documento,
                            c.chiavi_is, [&](const RecIvaSospesa& r) {
                                if (r.numero_documento != f.numero5 || r.registro != f.sezione) return false;
                                c.voci.push_back(r);
                                if (!r.data_incasso.empty()) c.voci_incassate.push_back(r);
                                return true;
                            });
        if (s != STATO_OK) return s;
    }

    const std::string documento = f.sezione + f.numero5;
    s = raccogli_chiavi(c.sd, f.codice_cliente, IndiceScadenzaClienteRd::CodiceCliente,
                        &RecScadenzaClienteRd::codice_cliente, c.chiavi_sd, [&](const RecScadenzaClienteRd& r) {
                            if (r.numero_documento != documento || r.data_documento != f.data_documento) return false;
                            c.scadenze_incassate = c.scadenze_incassate || !r.riferimento_incasso.empty();
                            return true;
                        });
    if (s != STATO_OK) return s;
    return raccogli_chiavi(c.st, f.codice_cliente, IndiceScadenzaClienteRb::CodiceCliente,
                           &RecScadenzaClienteRb::codice_cliente, c.chiavi_st, [&](const RecScadenzaClienteRb& r) {
                               return r.numero_documento == documento && r.data_documento == f.data_documento;
                           });
}

// The invoice as its items and collections name it.
journal::DocumentoPagabile pagabile(const FatturaRegistrata& f) {
    return {false, f.sezione, f.numero5, f.data_documento, f.codice_cliente, {}};
}

}  // namespace

std::string chiave_propria(const FatturaRegistrata& f) { return chiave_registro_numero(f.sezione, f.numero5); }

int carica_fattura(Contesto& ctx, const std::string& numero, Variante v, FatturaRegistrata& out) {
    out = FatturaRegistrata{};
    {
        journal::PrimaNota prima_nota(ctx);
        int s = prima_nota.leggi(numero, out.movimento);
        if (s != STATO_OK) return s;
    }
    const RecMovContabile& prima = out.movimento.righe.front().rec;
    out.sezione = prima.registro_iva;
    out.numero5 = prima.numero_documento.size() > 5 ? prima.numero_documento.substr(prima.numero_documento.size() - 5)
                                                    : prima.numero_documento;
    out.data_documento = prima.data_documento;
    out.codice_cliente = prima.codice_conto;
    out.sospese = v == Variante::RevisioneDifferita || prima.iva_differita == IVA_DIFFERITA_FATTURA;

    FatturaVendita& f = out.fattura;
    f.data_registrazione = formatta_data(chiave_a_data(prima.data_registrazione));
    f.numero = senza_zeri_iniziali(prima.numero_documento);
    f.data_documento = formatta_data(chiave_a_data(prima.data_documento));
    f.descrizione = prima.descrizione;
    f.sezione = prima.registro_iva;
    f.differita = prima.iva_differita == IVA_DIFFERITA_FATTURA;
    out.righe_eccedenti = !righe_da_documento(out.movimento.righe_documento, f.righe);

    // The customer is the one its line, written first, names; that line annulled alone, the one the register and
    // the items name.
    int s = STATO_OK;
    const std::optional<journal::DocumentoPagabile> d = journal::documento_della_registrazione(ctx, prima, s);
    if (s != STATO_OK) return s;
    const bool nominato = d && !d->parte.empty();
    if (nominato) out.codice_cliente = d->parte;
    RecPianoConti cliente;
    // A customer no longer in the chart, or named nowhere, leaves the field empty: the save then asks for one.
    if (nominato && ctx.hnd_pc.leggi_uguale(d->parte, cliente) == STATO_OK) f.cliente = cliente.descrizione;
    // The customer's line annulled line by line: every other line still names the document and the rows make its
    // total, so the revision writes the posting whole again.
    f.totale = nominato && d->parte == prima.codice_conto ? Valuta::da_double(prima.importo_dare)
                                                         : ricalcola_totale(f.righe);

    Collegati c;
    s = trova_collegati(ctx, out, c);
    if (s != STATO_OK) return s;
    out.scadenze_incassate = c.scadenze_incassate;
    out.codici_registrati = std::move(c.codici_registrati);
    out.incassi = vat::voci_datate(ctx, pagabile(out), vat::FATTURA_INCASSATA, s);
    out.incassata = out.scadenze_incassate || !c.voci_incassate.empty() || out.incassi.girate.pagato();
    return s;
}

std::string domanda_fattura_incassata(const FatturaRegistrata& f) {
    return domanda_riapertura("La fattura risulta incassata", "le scadenze incassate", f.scadenze_incassate,
                              f.incassi, vat::FATTURA_INCASSATA_RIVISTA);
}

vat::DocumentoIva documento_iva(const FatturaRegistrata& f) {
    return {vat::Registro::Vendite, f.sezione, f.numero5,
            f.sospese ? vat::chiave_documento(f.sezione, f.numero5, f.data_documento) : std::string{}};
}

journal::EsitoMovimento togli_fattura(Contesto& ctx, journal::PrimaNota& prima_nota, const FatturaRegistrata& f,
                                      Segnalazioni& s, VociDellaRevisione* conserva) {
    journal::EsitoMovimento esito = prima_nota.elimina(f.movimento, &s);
    if (esito != journal::EsitoMovimento::Fatto) return esito;
    Collegati c;
    int st = trova_collegati(ctx, f, c);
    VociDellaRevisione letti;
    VociDellaRevisione& incassi = conserva ? *conserva : letti;
    if (st == STATO_OK) st = incassi.leggi(ctx, pagabile(f), c.chiavi_iv.empty() && c.chiavi_is.empty());
    std::string rifiuto;
    // While a collection stands a revision keeps the due dates and items (the save writes its own over the items),
    // and a deletion is refused.
    if (conserva && conserva->tenute()) {
        c.chiavi_is.clear();
        c.chiavi_sd.clear();
        c.chiavi_st.clear();
    } else if (st == STATO_OK) {
        rifiuto = incassi.rifiuto(ctx, vat::FATTURA_INCASSATA, f.movimento.righe.front().rec, st);
    }
    if (st != STATO_OK) {
        s.errore_archivio(st, OP_LETTURA_DATI, ARCHIVIO_IVA_VENDITE, POS_CANCELLAZIONE_IV);
        return journal::EsitoMovimento::Fallito;
    }
    if (!rifiuto.empty()) {
        s.messaggio(rifiuto, MSG_ATTENZIONE, "Attenzione");
        return journal::EsitoMovimento::Fallito;
    }
    if (cancella_tutte(c.iv, c.chiavi_iv, ARCHIVIO_IVA_VENDITE, POS_CANCELLAZIONE_IV, s) != STATO_OK ||
        cancella_tutte(c.is, c.chiavi_is, ARCHIVIO_IVA_SOSPESA, POS_CANCELLAZIONE_IS, s) != STATO_OK ||
        cancella_tutte(c.sd, c.chiavi_sd, ARCHIVIO_SCADENZE_CLIENTI_RD, POS_CANCELLAZIONE_SD, s) != STATO_OK ||
        cancella_tutte(c.st, c.chiavi_st, ARCHIVIO_SCADENZE_CLIENTI_RB, POS_CANCELLAZIONE_ST, s) != STATO_OK)
        return journal::EsitoMovimento::Fallito;
    return journal::EsitoMovimento::Fatto;
}

journal::EsitoMovimento elimina_fattura(Contesto& ctx, const FatturaRegistrata& f) {
    return elimina_in_unita(ctx, POS_CANCELLAZIONE_IV, documento_iva(f), [&](journal::PrimaNota& pn, Segnalazioni& s) { return togli_fattura(ctx, pn, f, s); });
}

}  // namespace postings
