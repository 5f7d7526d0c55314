#include "vat/stampa_registro_acquisti.h"

#include <cstdlib>

#include "core/errori.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "journal/colonne.h"

namespace vat {

using namespace core;
using journal::a_destra;
using journal::a_sinistra;

namespace {

// Supplier name column: 7 blanks and 30 characters.
constexpr std::size_t TESTA_ACQUISTO = 37;

struct SezioneRiepilogo {
    const char* titolo;
    const char* intestazione;
    bool (*riga)(const SlotRegistro&);
    bool con_iva;
};

const SezioneRiepilogo SEZIONI[] = {
    {"IVA NORMALE", "Aliquota             Imponibile       Imposta",
     [](const SlotRegistro& s) {
         return (!s.imponibile.zero() || !s.iva.zero()) && s.codice.aliquota != 0 &&
                s.codice.percentuale_indetraibile == 0;
     },
     true},
    {"IVA INDETRAIBILE", "Aliquota             Imponibile       Imposta",
     [](const SlotRegistro& s) {
         return (!s.imponibile.zero() || !s.iva.zero()) && s.codice.aliquota != 0 &&
                s.codice.percentuale_indetraibile > 0;
     },
     true},
    {"ESENTE - NON SOGGETTO", "Articolo             Imponibile  ",
     [](const SlotRegistro& s) { return !s.imponibile.zero() && s.codice.aliquota == 0; }, false},
};

}  // namespace

std::string riga_documento_acquisto(const RecIvaAcquisti& r) {
    return a_destra(numero_semplice(r.numero_protocollo), 6) + " " + a_sinistra(r.data_registrazione, 10) + " " +
           a_sinistra(r.numero_documento, 18) + r.data_documento;
}

std::string riga_importi_acquisto(const std::string& testa, const RecIvaAcquisti& r, const std::string& nota) {
    const Valuta imponibile = Valuta::da_double(r.imponibile);
    const Valuta iva = Valuta::da_double(r.imposta);
    return a_sinistra(testa, TESTA_ACQUISTO) + a_destra(semplice_o_vuoto(imponibile), 11) + " " +
           a_sinistra(aliquota_semplice(std::strtod(r.aliquota.c_str(), nullptr)), 4) +
           a_destra(semplice_o_vuoto(iva), 10) + a_destra((imponibile + iva).formatta_semplice(), 11) + " " + nota;
}

EsitoRegistro stampa_registro_iva_acquisti(Contesto& ctx, ControlloStampa& vsp, const OpzioniRegistro& o) {
    if (!controlla_opzioni(ctx, o)) return EsitoRegistro::Rifiutato;
    const FormatoRegistro& f = formato_registro(TipoRegistro::Acquisti);
    TabellaRegistro tabella = carica_codici_iva(ctx, f);
    StampaRegistro s(ctx, vsp, f, o);
    s.intestazione(true);
    Valuta imponibile_differita, iva_differita;
    {
        FileRegistro<RecIvaAcquisti> ia(ctx, apri_iva_acquisti, chiudi_iva_acquisti);
        CodiciRighe codici(ctx, f);
        ContiRighe conti(ctx, f);
        std::string ultimo = "0";
        // From the index's first entry: a protocol 00000 is printed too.
        const bool letto = scorri_registro(
            ctx, ia, IndiceIvaAcquisti::NumeroProtocollo, selezione_registro<RecIvaAcquisti>(o.sezione, o.mese),
            ARCHIVIO_IVA_ACQUISTI, f.posizione_scansione, [&](const RecIvaAcquisti& r) {
                const std::string nome = conti.nome(r.codice_fornitore);
                std::string nota = codici.nota(r.codice_iva);
                const Valuta imponibile = Valuta::da_double(r.imponibile);
                const Valuta iva = Valuta::da_double(r.imposta);
                if (riga_differita(r.registro)) {
                    nota = NOTA_DETRAIBILITA_DIFFERITA;
                    imponibile_differita += imponibile;
                    iva_differita += iva;
                }
                somma_slot(tabella, r.codice_iva, imponibile, iva);
                if (r.numero_protocollo != ultimo) {
                    s.riga(riga_documento_acquisto(r));
                    s.riga(riga_importi_acquisto(std::string(7, ' ') + a_sinistra(nome, 30), r, nota));
                    s.indice += 2;
                } else {
                    s.riga(riga_importi_acquisto({}, r, nota));
                    ++s.indice;
                }
                controlla_salto(ctx, MSG_SALTO_PROTOCOLLO, ultimo, r.numero_protocollo);
                ultimo = r.numero_protocollo;
                s.nuova_pagina();
            });
        if (!letto) return EsitoRegistro::Fallito;
    }
    s.apri_riepilogo();
    s.riga("  ");
    bool prima = true;
    for (const SezioneRiepilogo& sezione : SEZIONI) {
        if (!prima) {
            s.riga("  ");
            s.riga("  ");
        }
        prima = false;
        s.riga(sezione.titolo);
        s.riga(sezione.intestazione);
        Valuta imponibile, iva;
        for (const SlotRegistro& slot : tabella) {
            if (!sezione.riga(slot)) continue;
            s.riga(sezione.con_iva ? riga_totali_registro(etichetta_aliquota(slot.codice), {slot.imponibile, slot.iva})
                                   : riga_totali_registro(slot.codice.descrizione, {slot.imponibile}));
            imponibile += slot.imponibile;
            iva += slot.iva;
        }
        s.riga(s.regola_totali());
        s.riga(sezione.con_iva ? riga_totali_registro("", {imponibile, iva}) : riga_totali_registro("", {imponibile}));
        s.riga(s.regola_totali());
    }
    if (!iva_differita.zero()) {
        s.riga("");
        s.riga(riga_totali_registro(NOTA_DETRAIBILITA_DIFFERITA, {imponibile_differita, iva_differita}));
        s.riga(s.regola_totali());
    }
    s.chiudi();
    return EsitoRegistro::Stampato;
}

}  // namespace vat
