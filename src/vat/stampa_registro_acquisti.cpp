/*
 * Checks the options and loads the code tables first, so a refusal or an early failure returns
 * before the print object exists. One scan of the archive then prints each line it keeps and adds
 * it to `somme` in the same step. The summary is built from those sums alone, without reading the
 * archive again, which is why `somme` and `non_ridati` are declared outside the block that holds
 * the open files.
 */
#include "vat/stampa_registro_acquisti.h"

#include <cstdlib>
#include <set>

#include "core/errori.h"
#include "core/print/colonne.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "vat/codici_registrati.h"
#include "vat/liquidazione_voci.h"

namespace vat {

using namespace core;
using core::a_destra;
using core::a_sinistra;

namespace {

// Supplier name column: 7 blanks and 30 characters.
constexpr std::size_t TESTA_ACQUISTO = 37;

// `riga` decides which sums belong to the section. `con_iva` picks both the label and the columns:
// rate label with taxable amount and tax when true, the code's description with the taxable amount
// alone when false.
struct SezioneRiepilogo {
    const char* titolo;
    const char* intestazione;
    bool (*riga)(const SommaCodice&);
    bool con_iva;
};

// The filters exclude one another, so no sum is printed in two sections: a code both exempt and
// non-deductible goes to the exempt one only. In the first two sections a sum with either amount
// non-zero is kept.
const SezioneRiepilogo SEZIONI[] = {
    {"IVA NORMALE", "Aliquota             Imponibile       Imposta",
     [](const SommaCodice& s) {
         return (!s.imponibile.zero() || !s.imposta.zero()) && !s.codice.esente() && !s.codice.indetraibile();
     },
     true},
    {"IVA INDETRAIBILE", "Aliquota             Imponibile       Imposta",
     [](const SommaCodice& s) {
         return (!s.imponibile.zero() || !s.imposta.zero()) && !s.codice.esente() && s.codice.indetraibile();
     },
     true},
    {"ESENTE - NON SOGGETTO", "Articolo             Imponibile  ",
     [](const SommaCodice& s) { return !s.imponibile.zero() && s.codice.esente(); }, false},
};

}  // namespace

// While no field exceeds its width, the document date starts after 36 characters: 6 + 1 + 10 + 1 +
// 18.
std::string riga_documento_acquisto(const RecIvaAcquisti& r) {
    return a_destra(numero_semplice(r.numero_protocollo), 6) + " " + a_sinistra(r.data_registrazione, 10) + " " +
           a_sinistra(r.numero_documento, 18) + r.data_documento;
}

std::string nome_protocollo_registro(const RecIvaAcquisti& r) {
    return "registrazione con protocollo " + numero_semplice(r.numero_protocollo) + " del " +
           r.data_registrazione + ", documento n. " + r.numero_documento + " del " + r.data_documento;
}

EsitoRegistro stampa_registro_iva_acquisti(Contesto& ctx, ControlloStampa& vsp, const OpzioniRegistro& o) {
    if (!controlla_opzioni(ctx, o)) return EsitoRegistro::Rifiutato;
    const FormatoRegistro& f = formato_registro(TipoRegistro::Acquisti);
    const TabellaRegistro oggi = carica_codici_iva(ctx, f);
    // An empty optional means failure, not a year without registered codes.
    std::optional<CodiciRegistrati> registrati = codici_dell_anno(ctx, oggi);
    if (!registrati) return EsitoRegistro::Fallito;
    // The codes are moved into `somme`, so `registrati` must not be read after this.
    SommeRegistro somme{std::move(*registrati), {}, {}, {}, o.fuori_totali};
    std::vector<std::string> non_ridati;
    StampaRegistro s(ctx, vsp, f, o);
    s.intestazione(true);
    {
        FileRegistro<RecIvaAcquisti> ia(ctx, apri_iva_acquisti, chiudi_iva_acquisti);
        CodiciRighe codici(ctx, f);
        if (!codici.come_la_prima(o, &oggi)) return EsitoRegistro::Fallito;
        ContiRighe conti(ctx, f);
        // From the index's first entry: a protocol 00000 is printed too.
        using R = RecIvaAcquisti;
        // Documents of months printed that another book holds come first.
        std::set<std::string> presi;
        if (numeri_presi(ctx, f, o, presi) != STATO_OK) return EsitoRegistro::Fallito;
        // With no number in `presi` the months run from `o.mese` to itself; otherwise from "01",
        // to reach the earlier documents. Printing "03" thus reads 03 alone or 01 to 03.
        const RigheRegistro quali{presi.empty() ? o.mese : "01", o.mese, o.sezione, true};
        const int letto = scorri_righe(
            ctx, ia, IndiceIvaAcquisti::NumeroProtocollo,
            selezione_registro(quali, &R::mese, &R::numero_protocollo, &R::numero_documento, &R::data_documento,
                               &R::codice_fornitore, &R::imponibile, &R::codice_iva, &R::aliquota, &R::imposta,
                               &R::data_registrazione, &R::percentuale_indetraibile, &R::periodo_liquidazione),
            quali, ARCHIVIO_IVA_ACQUISTI, f.posizione_scansione, [&](const R& r) {
                // The wider range also brings earlier lines that are not wanted. Printing "03"
                // with only 00012 in `presi`, a line of month 01 is kept if its protocol is 00012
                // and dropped if it is 00013. Dropping comes before `aggiungi`, so such a line
                // never reaches the totals.
                if (r.mese != o.mese && !presi.count(r.numero_protocollo)) return;
                const std::string nome = conti.nome(r.codice_fornitore);
                const Valuta imponibile = Valuta::da_double(r.imponibile), iva = Valuta::da_double(r.imposta);
                // Adds the line to the sums and returns the note to print beside it, so it must
                // run exactly once for each line kept.
                const std::string nota = somme.aggiungi(
                    codici, r.numero_protocollo, r.periodo_liquidazione, r.codice_iva, r.aliquota,
                    r.percentuale_indetraibile, r.registro, imponibile, iva, NOTA_DETRAIBILITA_DIFFERITA);
                const std::string prima = riga_documento_acquisto(r);
                // A null pointer means that no digest is wanted for this line.
                if (ImprontaStampa* i = s.impronta(r.numero_protocollo, nome_protocollo_registro(r)))
                    digerisci_riga(*i, r);
                // Called for each line, not for each document: lines of one document follow one
                // another because the scan goes by protocol number.
                s.documento(r.numero_protocollo, prima, std::string(7, ' ') + nome, TESTA_ACQUISTO,
                            importi_riga(imponibile, iva, r.aliquota, 11, false, nota), MSG_SALTO_PROTOCOLLO);
            });
        if (letto != STATO_OK) return EsitoRegistro::Fallito;
        // Copied out here because `codici` ends with the block.
        non_ridati = codici.non_ridati();
    }
    s.salti_della_prima(MSG_SALTO_PROTOCOLLO);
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
        // Rows and totals start afresh in each section, and the totals add the same sums that give
        // the rows.
        std::vector<std::string> righe;
        Valuta imponibile, iva;
        for (const SommaCodice& r : somme.somme.righe) {
            if (!sezione.riga(r)) continue;
            const RecCodiceIva& c = r.codice.codice;
            righe.push_back(sezione.con_iva ? riga_totali_registro(etichetta_aliquota(c), {r.imponibile, r.imposta})
                                            : riga_totali_registro(c.descrizione, {r.imponibile}));
            imponibile += r.imponibile;
            iva += r.imposta;
        }
        // Reached even when no sum passed the filter: the section then keeps its title and
        // heading, with no rows and a zero total.
        s.righe_totali(righe, sezione.con_iva ? riga_totali_registro("", {imponibile, iva})
                                              : riga_totali_registro("", {imponibile}));
    }
    s.quota_differita(NOTA_DETRAIBILITA_DIFFERITA, somme.imponibile_differita, somme.iva_differita);
    for (const std::string& r : righe_codici_non_ridati(non_ridati)) s.riga(r);
    s.chiudi();
    return EsitoRegistro::Stampato;
}

}  // namespace vat
