#include "vat/stampa_registro_vendite.h"

#include <cstdlib>

#include "accounts/iva_sospesa.h"
#include "core/errori.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "journal/colonne.h"

namespace vat {

using namespace core;
using journal::a_destra;
using journal::a_sinistra;

namespace {

// Customer name column: 16 blanks and 30 characters.
constexpr std::size_t TESTA_VENDITA = 46;

}  // namespace

std::string prima_riga_vendita(const RecIvaVendite& r, const OpzioniRegistro& o, const std::string& anno) {
    std::string t = a_sinistra(r.data_registrazione.substr(0, 10), 10) + "  " + a_destra(numero_semplice(r.numero_fattura), 5);
    if (o.numero_anno) t += "/" + anno;
    return t + " " + r.data_fattura;
}

std::string riga_importi_vendita(const std::string& testa, const RecIvaVendite& r, const std::string& nota) {
    const Valuta imponibile = Valuta::da_double(r.imponibile);
    const Valuta iva = Valuta::da_double(r.imposta);
    return a_sinistra(testa, TESTA_VENDITA) + a_destra(semplice_o_vuoto(imponibile), 10) + " " +
           a_destra(aliquota_semplice(std::strtod(r.aliquota.c_str(), nullptr)), 4) +
           a_destra(semplice_o_vuoto(iva), 10) + a_destra((imponibile + iva).formatta_semplice(), 11) + " " + nota;
}

EsitoRegistro stampa_registro_iva_vendite(Contesto& ctx, ControlloStampa& vsp, const OpzioniRegistro& o) {
    if (!controlla_opzioni(ctx, o)) return EsitoRegistro::Rifiutato;
    const FormatoRegistro& f = formato_registro(TipoRegistro::Vendite);
    TabellaRegistro tabella = carica_codici_iva(ctx, f);
    StampaRegistro s(ctx, vsp, f, o);
    s.intestazione(true);
    Valuta imponibile_differita, iva_differita;
    {
        FileRegistro<RecIvaVendite> iv(ctx, apri_iva_vendite, chiudi_iva_vendite);
        // Opened as the postings open it, which makes it when missing; nothing is read from it.
        FileRegistro<RecIvaSospesa> is(ctx, accounts::apri_iva_sospesa, accounts::chiudi_iva_sospesa);
        CodiciRighe codici(ctx, f);
        ContiRighe conti(ctx, f);
        std::string ultimo = "0";
        // From the index's first entry: an invoice numbered 00000 is printed too.
        const bool letto = scorri_registro(
            ctx, iv, IndiceIvaVendite::NumeroFattura, selezione_registro<RecIvaVendite>(o.sezione, o.mese),
            ARCHIVIO_IVA_VENDITE, f.posizione_scansione, [&](const RecIvaVendite& r) {
                const std::string nome = conti.nome(r.codice_cliente);
                std::string nota = codici.nota(r.codice_iva);
                const Valuta imponibile = Valuta::da_double(r.imponibile);
                const Valuta iva = Valuta::da_double(r.imposta);
                somma_slot(tabella, r.codice_iva, imponibile, iva);
                if (riga_differita(r.registro)) {
                    nota = NOTA_ESIGIBILITA_DIFFERITA;
                    imponibile_differita += imponibile;
                    iva_differita += iva;
                }
                if (r.numero_fattura != ultimo) {
                    s.riga(prima_riga_vendita(r, o, ctx.anno_lavoro));
                    s.riga(riga_importi_vendita(std::string(16, ' ') + a_sinistra(nome, 30), r, nota));
                    s.indice += 2;
                } else {
                    s.riga(riga_importi_vendita({}, r, nota));
                    ++s.indice;
                }
                controlla_salto(ctx, MSG_SALTO_FATTURA, ultimo, r.numero_fattura);
                ultimo = r.numero_fattura;
                s.nuova_pagina();
            });
        if (!letto) return EsitoRegistro::Fallito;
    }
    s.apri_riepilogo();
    s.riga("T O T A L I");
    s.riga("Aliquota             Imponibile       Imposta");
    Valuta imponibile, iva;
    for (const SlotRegistro& slot : tabella) {
        if (slot.imponibile.zero() && slot.iva.zero()) continue;
        s.riga(riga_totali_registro(etichetta_aliquota(slot.codice), {slot.imponibile, slot.iva}));
        imponibile += slot.imponibile;
        iva += slot.iva;
    }
    s.riga(s.regola_totali());
    s.riga(riga_totali_registro("", {imponibile, iva}));
    s.riga(s.regola_totali());
    if (!iva_differita.zero()) {
        s.riga("");
        s.riga(riga_totali_registro(NOTA_ESIGIBILITA_DIFFERITA, {imponibile_differita, iva_differita}));
        s.riga(s.regola_totali());
    }
    s.chiudi();
    return EsitoRegistro::Stampato;
}

}  // namespace vat
