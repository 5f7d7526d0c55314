/*
 * Prints the receipts register in one pass over its lines: each line read is printed at once and
 * added to the sums of its VAT code, and those sums become the closing table. The options and the
 * year's codes are checked before the print object is built, so a refusal there prints nothing. A
 * failure after the heading returns before the totals and `chiudi`.
 */
#include "vat/registro_corrispettivi.h"

#include <cstdlib>

#include "core/errori.h"
#include "core/print/colonne.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "vat/codici_registrati.h"

namespace vat {

using namespace core;
using core::a_destra;
using core::a_sinistra;

std::string riga_corrispettivo(const RecIvaCorrispettivi& r, const std::string& note) {
    const Valuta imponibile = Valuta::da_double(r.imponibile);
    const Valuta iva = Valuta::da_double(r.imposta);
    // "20240315" becomes "15/03/2024". A text of another length gives an empty date, and the
    // length test also keeps `substr` from throwing on a shorter one.
    const std::string data = r.data_documento.size() == 8
                                 ? r.data_documento.substr(6, 2) + "/" + r.data_documento.substr(4, 2) + "/" +
                                       r.data_documento.substr(0, 4)
                                 : std::string{};
    // `strtod` skips the leading blank of a stored rate (" 22" gives 22) and answers 0 for a text
    // that is no number. The line's total is added up here from its base and VAT.
    return a_sinistra(data, 10) + " " + a_destra(semplice_o_vuoto(imponibile), 11) + "   " +
           a_sinistra(aliquota_semplice(std::strtod(r.aliquota.c_str(), nullptr)), 4) + "  " +
           a_destra(semplice_o_vuoto(iva), 11) + a_destra((imponibile + iva).formatta_semplice(), 11) + " " + note;
}

EsitoRegistro stampa_registro_corrispettivi(Contesto& ctx, ControlloStampa& vsp, const OpzioniRegistro& o) {
    if (!controlla_opzioni(ctx, o)) return EsitoRegistro::Rifiutato;
    const FormatoRegistro& f = formato_registro(TipoRegistro::Corrispettivi);
    std::optional<CodiciRegistrati> registrati = codici_dell_anno(ctx, carica_codici_iva(ctx, f));
    if (!registrati) return EsitoRegistro::Fallito;
    SommeCodici somme;
    StampaRegistro s(ctx, vsp, f, o);
    s.intestazione(true);
    {
        FileRegistro<RecIvaCorrispettivi> file(ctx, apri_iva_corrispettivi, chiudi_iva_corrispettivi);
        // The section exactly (receipts carry no deferred mark) and the month, in date order, reading only what
        // a line prints and sums.
        using R = RecIvaCorrispettivi;
        // The month stands as both the first and the last of the range, which limits the scan to
        // that one month.
        const RigheRegistro quali{o.mese, o.mese, o.sezione, false};
        CodiciRighe codici(ctx, f);
        if (!codici.come_la_prima(o)) return EsitoRegistro::Fallito;
        const int letto = scorri_righe(
            ctx, file, IndiceIvaCorrispettivi::DataDocumento,
            selezione_registro(quali, &R::mese, &R::data_documento, &R::imponibile, &R::codice_iva, &R::aliquota,
                               &R::imposta, &R::periodo_liquidazione),
            quali, ARCHIVIO_IVA_CORRISPETTIVI, f.posizione_scansione, [&](const R& r) {
                s.riga(riga_corrispettivo(r, codici.nota(r.codice_iva)));
                somme.aggiungi(*registrati, r);
                ++s.indice;
                s.nuova_pagina();
            });
        // A scan cut short stops here, because the totals would otherwise cover only the lines
        // read so far.
        if (letto != STATO_OK) return EsitoRegistro::Fallito;
    }
    s.apri_riepilogo();
    s.riga("T O T A L I");
    s.riga("Aliquota             Imponibile       Imposta        Totale");
    std::vector<std::string> righe;
    Valuta imponibile, iva;
    for (const SommaCodice& r : somme.righe) {
        // Skipping before the two additions below keeps the last row equal to the sum of the rows
        // printed above it.
        if (r.imponibile.zero()) continue;
        const RecCodiceIva& c = r.codice.codice;
        // A taxable code is labelled with its rate, an exempt one with its description.
        righe.push_back(riga_totali_registro(!r.codice.esente() ? aliquota_semplice(c.aliquota) : c.descrizione,
                                             {r.imponibile, r.imposta, r.imponibile + r.imposta}));
        imponibile += r.imponibile;
        iva += r.imposta;
    }
    s.righe_totali(righe, riga_totali_registro("", {imponibile, iva, imponibile + iva}));
    s.chiudi();
    return EsitoRegistro::Stampato;
}

}  // namespace vat
