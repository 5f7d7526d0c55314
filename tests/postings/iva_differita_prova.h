#pragma once
// The collections fixture with deferred-VAT items of ROSSI SPA in register 1, written as the sales save writes
// them, the counter "is" at 5000 and the two due dates of invoices 45 and 46 (sd keys 00000011, 00000012):
// 00005001 "00045" 01/02 1000/220/1220, 00005002 "00046" 05/02 500/110/610, 00005003 "00047" 10/02 200/44/244.
#include <functional>

#include "accounts/iva_sospesa.h"
#include "core/contatori.h"
#include "core/controlli.h"
#include "core/testo.h"
#include "postings/acquisti.h"
#include "postings/incassi_prova.h"
#include "postings/iva_differita.h"
#include "postings/note_credito.h"
#include "vat/codici_iva.h"

namespace test {

// A purchase invoice with deferred VAT as the purchase form hands it to the save: one row of `conto` at 22 %, its
// due dates by the supplier's terms when `scadenze`.
inline postings::DocumentoAcquisto acquisto_con_differita(const std::string& fornitore, const std::string& numero,
                                                          const std::string& data, const std::string& conto,
                                                          const char* imponibile, const std::string& protocollo,
                                                          bool scadenze) {
    postings::DocumentoAcquisto d;
    d.data_registrazione = d.data_documento = data;
    d.numero = numero;
    d.descrizione = "Fattura acquisto";
    d.fornitore = fornitore;
    d.protocollo = protocollo;
    d.con_pagamento = scadenze;
    d.differita = true;
    d.righe.resize(postings::RIGHE_FATTURA_ACQUISTO);
    const core::Valuta i = euro(imponibile), v = vat::iva_riga(i, 22);
    d.righe[0] = {conto, i, "22", v, i.formatta(), v.formatta()};
    d.totale = i + v;
    return d;
}

struct IvaDifferitaProva : IncassiProva {
    IvaDifferitaProva() {
        imposta("is", 5000);
        voce(rossi, "45", "01/02/2024", "1000", "220");
        voce(rossi, "46", "05/02/2024", "500", "110");
        voce(rossi, "47", "10/02/2024", "200", "44");
        scadenza("ROSSI SPA", "1220", "100045", "20240201");
        scadenza("ROSSI SPA", "610", "100046", "20240205");
        amb.messaggi.azzera();
    }

    std::string voce(const std::string& cliente, const std::string& numero, const std::string& data,
                     const char* imponibile, const char* imposta, const std::string& sezione = "1") {
        const postings::TestataVendita t{data, data, numero, sezione, cliente, true};
        core::File<core::RecIvaSospesa> is;
        EXPECT_EQ(accounts::apri_iva_sospesa(ctx, is), core::STATO_OK);
        int32_t n = 0;
        EXPECT_EQ(core::inserisci_numerato(ctx, ctx.hnd_pr, is, postings::CHIAVE_CONTATORE_IS,
                                           core::FormatoChiave::Zeri8,
                                           postings::voce_iva_sospesa(t, euro(imponibile), euro(imposta),
                                                                      euro(imponibile) + euro(imposta)),
                                           0, 0, n),
                  core::STATO_OK);
        return core::chiave_con_zeri(n);
    }
    // A purchase invoice of NERI FORNITURE SRL with deferred VAT, saved as the purchase form saves it: one row of
    // "Ricavi vendite" at 22 %, the protocol given, its due date at the month's end when `scadenze`. The key of
    // its item in "if".
    std::string acquisto_differito(const std::string& numero, const std::string& data, const char* imponibile,
                                   const std::string& protocollo, bool scadenze = true) {
        postings::DocumentoAcquisto d = acquisto_con_differita("NERI FORNITURE SRL", numero, data, "Ricavi vendite",
                                                               imponibile, protocollo, scadenze);
        auto r = postings::registra_acquisto(ctx, d);
        EXPECT_EQ(r.esito, postings::EsitoAcquisto::Registrato) << numero << amb.messaggi.tutto();
        for (const auto& [k, v] : tutti(core::IVA_SOSPESA_FORNITORI))
            if (v.numero_documento == numero) return k;
        ADD_FAILURE() << "no item for " << numero;
        return {};
    }
    // Invoice `numero` of ROSSI SPA, section 1, dated `documento`, registered on `registrazione` (the same day when
    // empty), without deferred VAT: one row of `imponibile` of "Ricavi vendite" at 22 % with `iva`.
    postings::RisultatoVendita fattura_rossi(const char* numero, const char* documento, const char* imponibile,
                                             const char* iva, const char* registrazione = "") {
        postings::FatturaVendita f;
        f.data_documento = documento;
        f.data_registrazione = *registrazione ? registrazione : documento;
        f.numero = numero;
        f.descrizione = "Fattura vendita";
        f.cliente = "ROSSI SPA";
        f.sezione = "1";
        f.righe[0] = VenditeProva::riga("Ricavi vendite", imponibile, "22", iva);
        f.totale = postings::ricalcola_totale(f.righe);
        const postings::RisultatoVendita v = postings::registra_fattura(ctx, f, postings::Variante::Fattura);
        EXPECT_EQ(v.esito, postings::EsitoVendita::Registrata) << amb.messaggi.tutto();
        amb.messaggi.azzera();
        return v;
    }
    // Collection 123 of ROSSI SPA of 15/03 of `incassato` on invoice 61 of 20/01 and its due date of 31/01, whether
    // or not the invoice is there, its warnings confirmed: the posting's number.
    std::string incassa_61(const char* incassato) {
        postings::Incasso i = movimento(postings::lato_incasso(), "ROSSI SPA", incassato);
        i.righe[0] = IncassiProva::riga("61", "20/01/2024", incassato, "", "31/01/2024");
        postings::RisultatoIncasso r = postings::registra_incasso(ctx, postings::lato_incasso(), i);
        if (r.esito == postings::EsitoIncasso::DaConfermare) {
            i.confermati = r.avvisi;
            r = postings::registra_incasso(ctx, postings::lato_incasso(), i);
        }
        EXPECT_EQ(r.esito, postings::EsitoIncasso::Registrato) << amb.messaggi.tutto();
        amb.messaggi.azzera();
        return r.numero;
    }
    // Invoice 61 of ROSSI SPA of 20/01 without deferred VAT (610,00), `prima` done on its posting, then its due date
    // of 31/01 collected for `incassato` by collection 123 of 15/03 (its number in `incasso_scadenza`): the
    // invoice's posting number.
    std::string incasso_scadenza;
    std::string vendita_scadenza_incassata(const std::function<void(const std::string&)>& prima = {},
                                           const char* incassato = "610") {
        const postings::RisultatoVendita v = fattura_rossi("61", "20/01/2024", "500", "110");
        if (prima) prima(v.numero);
        incasso_scadenza = incassa_61(incassato);
        return v.numero;
    }
    // Credit note 27 of ROSSI SPA of 20/01 on invoice `fattura` of `data_fattura`, with deferred VAT (22,00),
    // collected on 11/02 with the giro together with item 00005001, collection number 7, `prima` done on its posting
    // before the collection: the note's posting number; its item's key in `voce_nota`, the collection's posting in
    // `incasso_nota`.
    std::string voce_nota, incasso_nota;
    std::string nota_incassata(const std::function<void(const std::string&)>& prima = {},
                               const std::string& fattura = "12", const std::string& data_fattura = "10/01/2024") {
        postings::NotaCredito n;
        n.data_registrazione = n.data_documento = "20/01/2024";
        n.numero = "27";
        n.descrizione = "Nota credito";
        n.numero_fattura = fattura;
        n.data_fattura = data_fattura;
        n.cliente = "ROSSI SPA";
        n.differita = true;
        n.righe[0] = VenditeProva::riga("Ricavi vendite", "100", "22", "22");
        n.totale = postings::ricalcola_totale(n.righe);
        const auto r = postings::registra_nota_credito(ctx, n);
        EXPECT_EQ(r.esito, postings::EsitoNota::Registrata)
            << amb.messaggi.tutto() << (r.errore ? r.errore->messaggio : "");
        for (const auto& [k, v] : tutti(core::IVA_SOSPESA))
            if (v.data_documento == "20240120") voce_nota = k;
        if (prima) prima(r.numero);
        postings::IncassoDifferito i{"11/02/2024",     "7", "11/02/2024", true, "Incasso fattura", "ROSSI SPA",
                                     "Banca Popolare", {voce_nota, "00005001"}, {}};
        const auto c = postings::registra_incasso_differito(ctx, i, postings::differita_incasso());
        EXPECT_EQ(c.esito, postings::EsitoDifferito::Registrato) << amb.messaggi.tutto();
        incasso_nota = c.numeri.empty() ? std::string{} : c.numeri[0];
        return r.numero;
    }
    core::RecIvaSospesa leggi_voce(const std::string& chiave) {
        core::File<core::RecIvaSospesa> is;
        EXPECT_EQ(accounts::apri_iva_sospesa(ctx, is), core::STATO_OK);
        core::RecIvaSospesa r;
        EXPECT_EQ(is.leggi_uguale(chiave, r), core::STATO_OK) << chiave;
        return r;
    }
};

}  // namespace test
