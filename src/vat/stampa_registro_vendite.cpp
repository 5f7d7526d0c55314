/*
 * Follows the same course as a register print in two stages: one scan that prints and sums the
 * invoice lines, then totals taken from `somme` after the files are closed. Every exit before
 * `StampaRegistro` is built leaves nothing printed, and `chiudi` is reached only on the path that
 * returns `Stampato`. The totals form a single list, with exempt codes among the others.
 */
#include "vat/stampa_registro_vendite.h"

#include <cstdlib>
#include <set>

#include "accounts/iva_sospesa.h"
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

// Customer name column: 16 blanks and 30 characters.
constexpr std::size_t TESTA_VENDITA = 46;

}  // namespace

// Invoice 10 registered and dated 20/03/2026, with `numero_anno` set and `anno` "2026", gives the
// registration date, two blanks, the number right-aligned in 5, "/2026", a blank and the date. The
// year moves the invoice date five columns to the right.
std::string prima_riga_vendita(const RecIvaVendite& r, const OpzioniRegistro& o, const std::string& anno) {
    std::string t =
        a_sinistra(r.data_registrazione.substr(0, 10), 10) + "  " + a_destra(numero_semplice(r.numero_fattura), 5);
    if (o.numero_anno) t += "/" + anno;
    return t + " " + r.data_fattura;
}

std::string nome_fattura_registro(const RecIvaVendite& r) {
    // Only the first 10 characters of the registration date are used; `substr` from 0 is valid on
    // an empty string too.
    return "fattura n. " + numero_semplice(r.numero_fattura) + " del " + r.data_fattura + ", registrata il " +
           r.data_registrazione.substr(0, 10);
}

EsitoRegistro stampa_registro_iva_vendite(Contesto& ctx, ControlloStampa& vsp, const OpzioniRegistro& o) {
    if (!controlla_opzioni(ctx, o)) return EsitoRegistro::Rifiutato;
    const FormatoRegistro& f = formato_registro(TipoRegistro::Vendite);
    const TabellaRegistro oggi = carica_codici_iva(ctx, f);
    std::optional<CodiciRegistrati> registrati = codici_dell_anno(ctx, oggi);
    if (!registrati) return EsitoRegistro::Fallito;
    // Takes over the codes held by `registrati`, which is not to be used afterwards.
    SommeRegistro somme{std::move(*registrati), {}, {}, {}, o.fuori_totali};
    std::vector<std::string> non_ridati;
    StampaRegistro s(ctx, vsp, f, o);
    s.intestazione(true);
    {
        FileRegistro<RecIvaVendite> iv(ctx, apri_iva_vendite, chiudi_iva_vendite);
        // Opened as the postings open it, which makes it when missing; nothing is read from it.
        FileRegistro<RecIvaSospesa> is(ctx, accounts::apri_iva_sospesa, accounts::chiudi_iva_sospesa);
        CodiciRighe codici(ctx, f);
        if (!codici.come_la_prima(o, &oggi)) return EsitoRegistro::Fallito;
        ContiRighe conti(ctx, f);
        // From the index's first entry: an invoice numbered 00000 is printed too.
        using R = RecIvaVendite;
        // Documents of months printed that another book holds come first.
        std::set<std::string> presi;
        if (numeri_presi(ctx, f, o, presi) != STATO_OK) return EsitoRegistro::Fallito;
        // The range widens back to "01" only when `presi` holds some number: for month "05" it is
        // 05 to 05, or else 01 to 05.
        const RigheRegistro quali{presi.empty() ? o.mese : "01", o.mese, o.sezione, true};
        const int letto = scorri_righe(
            ctx, iv, IndiceIvaVendite::NumeroFattura,
            selezione_registro(quali, &R::mese, &R::numero_fattura, &R::data_fattura, &R::codice_cliente, &R::imponibile,
                               &R::codice_iva, &R::aliquota, &R::imposta, &R::data_registrazione,
                               &R::periodo_liquidazione),
            quali, ARCHIVIO_IVA_VENDITE, f.posizione_scansione, [&](const R& r) {
                // Lines of the month asked for pass whatever their number; those of another month
                // need their number in `presi`. The test stands before the sums and the digest, so
                // both cover only lines that are printed.
                if (r.mese != o.mese && !presi.count(r.numero_fattura)) return;
                const std::string nome = conti.nome(r.codice_cliente);
                const Valuta imponibile = Valuta::da_double(r.imponibile), iva = Valuta::da_double(r.imposta);
                // Sales give no non-deductible percentage, hence `std::nullopt`. The call updates
                // `somme` as well as returning the note, so it can't be skipped when the note is
                // not needed.
                const std::string nota =
                    somme.aggiungi(codici, r.numero_fattura, r.periodo_liquidazione, r.codice_iva, r.aliquota,
                                   std::nullopt, r.registro, imponibile, iva, NOTA_ESIGIBILITA_DIFFERITA);
                // The year after the number is the working year, not one taken from the invoice
                // date.
                const std::string prima = prima_riga_vendita(r, o, ctx.anno_lavoro);
                if (ImprontaStampa* i = s.impronta(r.numero_fattura, nome_fattura_registro(r)))
                    digerisci_riga(*i, r);
                s.documento(r.numero_fattura, prima, std::string(16, ' ') + nome, TESTA_VENDITA,
                            importi_riga(imponibile, iva, r.aliquota, 10, true, nota), MSG_SALTO_FATTURA);
            });
        if (letto != STATO_OK) return EsitoRegistro::Fallito;
        // Must be read while `codici` is still in scope; the list is printed at the end of the
        // summary.
        non_ridati = codici.non_ridati();
    }
    s.salti_della_prima(MSG_SALTO_FATTURA);
    s.apri_riepilogo();
    s.riga("T O T A L I");
    s.riga("Aliquota             Imponibile       Imposta");
    std::vector<std::string> righe;
    Valuta imponibile, iva;
    for (const SommaCodice& r : somme.somme.righe) {
        // Both amounts must be zero to drop a code: taxable 100 with tax 0, as for an exempt code,
        // still gets its row.
        if (r.imponibile.zero() && r.imposta.zero()) continue;
        righe.push_back(riga_totali_registro(etichetta_aliquota(r.codice.codice), {r.imponibile, r.imposta}));
        imponibile += r.imponibile;
        iva += r.imposta;
    }
    s.righe_totali(righe, riga_totali_registro("", {imponibile, iva}));
    // The deferred amounts are kept in fields of their own, apart from the sums by code.
    s.quota_differita(NOTA_ESIGIBILITA_DIFFERITA, somme.imponibile_differita, somme.iva_differita);
    for (const std::string& r : righe_codici_non_ridati(non_ridati)) s.riga(r);
    s.chiudi();
    return EsitoRegistro::Stampato;
}

}  // namespace vat
