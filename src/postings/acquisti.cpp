/*
 * Checks and saves supplier invoices and credit notes, both new documents and revisions of
 * registered ones. The names and VAT codes of the form are first resolved into one structure, from
 * which the journal entry, the VAT register lines and the deferred VAT items are all derived. The
 * save writes them in one unit of work, together with the protocol counter, the due dates and the
 * supplier's last-used row. A revision takes the original out inside that same unit before writing
 * the new version. The status of each step decides whether the next one runs, and only the final
 * commit keeps the result.
 */
#include "postings/acquisti.h"

#include <algorithm>
#include <map>
#include <optional>

#include "accounts/iva_sospesa.h"
#include "accounts/voci.h"
#include "core/contatori.h"
#include "core/controlli.h"
#include "core/data.h"
#include "core/nomi.h"
#include "core/descrizioni.h"
#include "core/errori.h"
#include "core/messaggi.h"
#include "core/store/file_dati.h"
#include "core/store/records/piano_conti.h"
#include "core/store/tracciato.h"
#include "core/testo.h"
#include "duedates/scadenze.h"
#include "journal/movimenti.h"
#include "postings/comuni.h"
#include "postings/revisione_acquisti.h"
#include "postings/rimozione.h"
#include "vat/codici_iva.h"
#include "vat/registri_iva.h"

namespace postings {

using namespace core;

namespace {

// Report positions of the two saves: invoice, credit note.
struct Posizioni {
    journal::PosizioniErrore giornale;
    int lettura_ia, scrittura_ia, riga_ia, contatore_protocollo;
};
const Posizioni POS_FATTURA{{252, 254, 256, 269, 270, 271, 463}, 267, 268, 268, 273};
const Posizioni POS_NOTA{{321, 322, 324, 338, 339, 340, 463}, 335, 336, 337, 342};
constexpr int POS_LETTURA_ISF = 244;
constexpr int POS_SCRITTURA_ISF = 245;
constexpr int POS_SCRITTURA_IF = 8246;
constexpr int ARCHIVIO_IA = 6;
constexpr int ARCHIVIO_IF = 53;
constexpr int16_t IVA_DIFFERITA_DOCUMENTO = 2;
constexpr long PROTOCOLLO_MASSIMO = 99999;
constexpr int LARGHEZZA_RIFERIMENTO = 39;
// The parameter that posts non-deductible VAT on the rows' own accounts.
constexpr const char* FLAG_SI = "s";

long valore_protocollo(const std::string& s) {
    // The length is tested before the conversion, which also keeps std::stol within range. Empty,
    // too long or non-numeric text gives -1, while "007" gives 7 and "0" gives 0; callers treat -1
    // and 0 differently.
    if (s.empty() || s.size() > CIFRE_PROTOCOLLO || !solo_cifre(s)) return -1;
    return std::stol(s);
}

ErroreAcquisto errore(std::string messaggio, std::string titolo, CampoAcquisto campo, int riga = -1) {
    return ErroreAcquisto{std::move(messaggio), MSG_ATTENZIONE, std::move(titolo), campo, riga, true};
}
ErroreAcquisto solo_beep(CampoAcquisto campo, int riga = -1) { return errore({}, {}, campo, riga); }
// The user said No to a question: the beep came with it.
ErroreAcquisto rinuncia(CampoAcquisto campo) {
    ErroreAcquisto e = errore({}, {}, campo);
    e.beep = false;
    return e;
}

// Whether an invoice of the supplier with this date and number is already in the journal.
bool fattura_registrata(Contesto& ctx, const std::string& riferimento) {
    File<RecMovContabile> mc;
    // An archive that cannot be opened counts as no duplicate: the user is not asked, and the save
    // goes on to its own status checks.
    if (apri_mov_contabili(ctx, mc) != STATO_OK) return false;
    const std::string piega = piega_indice(riferimento, LARGHEZZA_RIFERIMENTO);
    for (const RecMovContabile& r : mc.scorri_da(riferimento, IndiceMovContabile::RiferimentoPartita)) {
        // The scan starts at the reference and runs on to the end of the index, so it has to stop
        // at the first other reference. Both sides are folded and cut to the same width, so that
        // case or length alone does not end it early. Lines of other document types under the same
        // reference are passed over.
        if (piega_indice(r.riferimento_partita, LARGHEZZA_RIFERIMENTO) != piega) break;
        if (r.tipo_documento == journal::CAUSALE_FATTURA_ACQUISTO) return true;
    }
    return false;
}

// The first protocol after `protocollo` that the section has not used; 0 when none fits five digits.
long protocollo_libero(Contesto& ctx, const std::string& sezione, long protocollo, const std::string& propria) {
    // The given protocol itself is not tried: from 12 the search starts at 13, from 0 at 1. Each
    // candidate costs one lookup in the register.
    while (++protocollo <= PROTOCOLLO_MASSIMO)
        if (!protocollo_registrato(ctx, sezione, std::to_string(protocollo), propria)) return protocollo;
    return 0;
}

// What prepara resolves and the builders below read. They fetch codes and accounts with at(),
// which throws on a missing key, so each non-empty name in the rows must have gone through
// prepara, spelled exactly as it is in the row.
struct Preparata {
    bool nota = false;
    std::string fornitore_codice;
    bool fornitore_con_condizioni = false;
    std::map<std::string, RecCodiceIva> codici;
    std::map<std::string, std::string> conti;  // counter-account name -> code
};

bool indetraibile(const RecCodiceIva& c) { return c.percentuale_indetraibile > 0; }

// A revision's names come from the stored posting: one renamed or removed in the chart since is told by name,
// without a beep and without blaming a field.
ErroreAcquisto nome_scomparso(const std::string& nome) {
    return ErroreAcquisto{messaggio_sottoconto_mancante(nome), MSG_ATTENZIONE, "", CampoAcquisto::Nessuno, -1, false};
}

// The supplier, every counter-account and every VAT code resolved before anything is written.
std::optional<ErroreAcquisto> prepara(Contesto& ctx, const DocumentoAcquisto& d, Preparata& p, bool revisione) {
    p.nota = d.tipo == TipoAcquisto::NotaCredito;
    auto fornitore = accounts::cerca_voce(ctx, d.fornitore);
    // The revision case comes first: a name missing from the chart is then told by name, while on
    // a new document it is a typing error that sends the user back to the field.
    if (!fornitore && revisione) return nome_scomparso(d.fornitore);
    if (!fornitore || !tipo_fornitore(fornitore->voce)) return solo_beep(CampoAcquisto::fornitore);
    p.fornitore_codice = fornitore->codice;
    p.fornitore_con_condizioni = !fornitore->voce.condizione_pagamento.empty();
    for (std::size_t i = 0; i < d.righe.size(); ++i) {
        const RigaFattura& r = d.righe[i];
        const int riga = static_cast<int>(i);
        // Each distinct account is looked up once, so an error points at the first row that uses
        // the name.
        if (!r.controp.empty() && !p.conti.count(r.controp)) {
            auto voce = accounts::cerca_voce(ctx, r.controp);
            if (!voce && revisione) return nome_scomparso(r.controp);
            if (!voce) return errore(messaggio_sottoconto_mancante(r.controp), "", CampoAcquisto::controp, riga);
            const std::string& t = voce->voce.tipo_conto;
            if (t != "s" && t != "f" && t != "ag") return solo_beep(CampoAcquisto::controp, riga);
            p.conti[r.controp] = voce->codice;
        }
        if (!r.codiva.empty() && !p.codici.count(r.codiva)) {
            auto codice = vat::cerca_codice(ctx, r.codiva);
            if (!codice) return solo_beep(CampoAcquisto::codiva, riga);
            p.codici[r.codiva] = come_calcolato(d.righe, r.codiva, *codice);
        }
    }
    return std::nullopt;
}

// The journal lines and entry rows: an invoice credits the supplier and debits costs and VAT, a credit note
// the other way round; a negative sum goes to the other side.
journal::Movimento movimento(Contesto& ctx, const DocumentoAcquisto& d, const Preparata& p) {
    const std::string data_documento = data_a_chiave(d.data_documento);
    const int16_t flag = d.differita ? IVA_DIFFERITA_DOCUMENTO : 0;
    // Example: on an invoice a cost of 100 is debited and one of -100 is credited as 100; on a
    // credit note 100 is credited and -100 is debited. The supplier's line calls this with a zero
    // amount only for the common fields and sets its own sides afterwards.
    auto riga = [&](const std::string& conto, Valuta importo, const std::string& descrizione) {
        journal::RigaMovimento r;
        r.codice_conto = conto;
        // Costs and VAT: debit on an invoice, credit on a credit note.
        if ((importo > Valuta{}) != p.nota) r.dare = importo.assoluto();
        else r.avere = importo.assoluto();
        r.descrizione = descrizione;
        r.numero_documento = d.numero;
        r.data_documento = data_documento;
        r.numero_protocollo = numero_zeri(d.protocollo, CIFRE_PROTOCOLLO);
        r.registro_iva = d.sezione;
        r.iva_differita = flag;
        return r;
    };
    journal::Movimento m;
    m.data_registrazione = data_a_chiave(d.data_registrazione);
    m.tipo_documento = p.nota ? journal::CAUSALE_NOTA_CREDITO_FORNITORE : journal::CAUSALE_FATTURA_ACQUISTO;

    // The supplier's line carries the total as typed, signed.
    journal::RigaMovimento fornitore = riga(p.fornitore_codice, {}, d.descrizione);
    fornitore.dare = fornitore.avere = Valuta{};
    if (p.nota) {
        fornitore.dare = d.totale;
        // It meets the credited invoice's own supplier line.
        fornitore.riferimento_partita = p.fornitore_codice + data_a_chiave(d.riferimento_data) + d.riferimento_numero;
    } else {
        fornitore.avere = d.totale;
    }
    // This must remain the first line: registra_acquisto compares righe.front() with the
    // original's first line to tell whether the data of a paid document has changed.
    m.righe.push_back(fornitore);

    // Rows on one account are summed first, so 100 and -100 on the same account cancel out and
    // leave no line.
    for (const Somma& s : somma_per_contropartita(d.righe))
        if (!s.imponibile.zero()) m.righe.push_back(riga(p.conti.at(s.testo), s.imponibile, d.descrizione));

    // A code with any non-deductible share counts whole as non-deductible: VAT of 22 at a 40%
    // share goes entirely into non_detraibile. The share itself is carried by the register line.
    Valuta detraibile, non_detraibile;
    for (const RigaFattura& r : d.righe) {
        if (r.codiva.empty()) continue;
        (indetraibile(p.codici.at(r.codiva)) ? non_detraibile : detraibile) += r.importoiva;
    }
    // Deductible VAT of a deferred document goes to a separate account; the non-deductible part
    // below is posted the same way whether or not the document is deferred.
    if (!detraibile.zero())
        m.righe.push_back(riga(d.differita ? CONTO_IVA_DETRAIBILITA_DIFFERITA : CONTO_IVA_ACQUISTI, detraibile,
                               d.descrizione));
    if (!non_detraibile.zero()) {
        if (ctx.rec_param_lettura.costo_iva_indetraibile != FLAG_SI) {
            m.righe.push_back(riga(CONTO_IVA_INDETRAIBILE, non_detraibile, d.descrizione));
        } else {
            // One line per row on the row's own account, never merged.
            for (const RigaFattura& r : d.righe)
                if (!r.importoiva.zero() && indetraibile(p.codici.at(r.codiva)))
                    m.righe.push_back(riga(p.conti.at(r.controp), r.importoiva, d.descrizione + SUFFISSO_IVA_INDETRAIBILE));
        }
    }
    // The rows are stored with the amounts as typed text, so this keeps what was entered besides
    // the summed journal lines. Rows without a counter-account are left out.
    for (const RigaFattura& r : d.righe)
        if (!r.controp.empty()) m.righe_documento.push_back({r.controp, r.testo_imponibile, r.codiva, r.testo_iva});
    return m;
}

// One register line per VAT code whose taxable sum is not 0; negated on credit notes.
std::vector<RecIvaAcquisti> righe_registro(const DocumentoAcquisto& d, const Preparata& p) {
    std::vector<RecIvaAcquisti> v;
    const std::string protocollo = numero_zeri(d.protocollo, CIFRE_PROTOCOLLO);
    for (const Somma& s : somma_per_codice_iva(d.righe)) {
        if (s.imponibile.zero()) continue;
        const RecCodiceIva& codice = p.codici.at(s.testo);
        RecIvaAcquisti r;
        // The register takes dates in screen form, day/month/year, so the month is the two
        // characters from position 3; the year further down is the four from position 6. The
        // journal and the deferred items take the key form instead.
        r.mese = d.data_registrazione.substr(3, 2);
        r.numero_protocollo = protocollo;
        r.numero_documento = d.numero;
        r.data_documento = d.data_documento;
        r.codice_fornitore = p.fornitore_codice;
        r.imponibile = (p.nota ? -s.imponibile : s.imponibile).in_double();
        r.codice_iva = vat::codice_piegato(s.testo);
        r.aliquota = vat::testo_aliquota(codice.aliquota);
        r.percentuale_indetraibile = codice.percentuale_indetraibile;
        r.imposta = (p.nota ? -s.imposta : s.imposta).in_double();
        r.chiave_registro_protocollo = chiave_registro_protocollo(d.sezione, d.protocollo);
        // Deferral is decided for each line, by code and tax, so one deferred document can have
        // both deferred and ordinary register lines.
        r.registro = registro_riga(d.sezione, riga_differita(d.differita, codice, s.imposta), s.imposta);
        r.data_registrazione = d.data_registrazione;
        if (p.nota) r.campo_riservato = d.riferimento_data.substr(6, 4);
        v.push_back(r);
    }
    return v;
}

RecIvaSospesa voce_sospesa(const DocumentoAcquisto& d, const Preparata& p, const QuotaSospesa& q) {
    RecIvaSospesa r;
    const std::string data = data_a_chiave(d.data_documento);
    // Built from section, number and date only, so all the instalments of one document share this
    // key and differ in their amounts.
    r.chiave_documento = chiave_documento(d.sezione, d.numero, data);
    r.numero_documento = d.numero;
    r.data_documento = data;
    r.registro = d.sezione;
    r.codice_conto = p.fornitore_codice;
    r.imponibile = q.imponibile.in_double();
    r.imposta = q.imposta.in_double();
    r.totale_documento = q.totale.in_double();
    r.numero_protocollo = numero_zeri(d.protocollo, CIFRE_PROTOCOLLO);
    r.data_registrazione = data_a_chiave(d.data_registrazione);
    return r;
}

// The deferred items: rows with VAT of a deductible code; an invoice split over this save's own instalments,
// a credit note always whole and negated.
std::vector<QuotaSospesa> quote_documento(const DocumentoAcquisto& d, const Preparata& p,
                                          const std::vector<Valuta>& rate) {
    Valuta imponibile, imposta;
    for (const RigaFattura& r : d.righe) {
        // A row with VAT must also have a code, since at() is called on it. Rows without tax or
        // with a partly non-deductible code stay out of the deferred amounts, though d.totale
        // below is still the whole document's.
        if (r.importoiva.zero() || indetraibile(p.codici.at(r.codiva))) continue;
        imponibile += r.imponibile;
        imposta += r.importoiva;
    }
    // No instalments are passed for a credit note, which keeps it in one piece, and the three
    // amounts change sign so that it offsets invoices.
    if (p.nota) return quote_sospese(-imponibile, -imposta, -d.totale, {});
    return quote_sospese(imponibile, imposta, d.totale, rate);
}

}  // namespace

bool tipo_fornitore(const RecPianoConti& v) { return v.tipo_conto == "f" || v.tipo_conto == "ag"; }

std::string contatore_protocollo(const std::string& sezione) { return PREFISSO_CONTATORE_PROTOCOLLO + sezione; }

std::string chiave_registro_protocollo(const std::string& sezione, const std::string& protocollo) {
    // Zero padding gives the keys one length, so "42" and "00042" name the same protocol and the
    // text order within a section is the numeric one.
    return sezione + numero_zeri(protocollo, CIFRE_PROTOCOLLO);
}

bool protocollo_registrato(Contesto& ctx, const std::string& sezione, const std::string& protocollo,
                           const std::string& propria) {
    // The document under revision still stands in the register when this is asked, and its own
    // protocol must not count as taken.
    if (!propria.empty() && chiave_registro_protocollo(sezione, protocollo) == propria) return false;
    File<RecIvaAcquisti> ia;
    if (apri_iva_acquisti(ctx, ia) != STATO_OK) return false;
    RecIvaAcquisti r;
    return ia.leggi_uguale(chiave_registro_protocollo(sezione, protocollo), r,
                           IndiceIvaAcquisti::ChiaveRegistroProtocollo) == STATO_OK;
}

std::string testo_protocollo_registrato(Contesto& ctx, const std::string& sezione,
                                        const std::string& protocollo, const std::string& propria) {
    // Text that is not a protocol is worth -1 and is raised to 0, so the search for a free number
    // starts from 1.
    const long libero = protocollo_libero(ctx, sezione, std::max(valore_protocollo(protocollo), 0L), propria);
    if (libero == 0) return std::string(MSG_PROTOCOLLO_REGISTRATO) + ". " + MSG_PROTOCOLLI_ESAURITI;
    return std::string(MSG_PROTOCOLLO_REGISTRATO) + ": il primo numero libero è " + std::to_string(libero);
}

std::optional<int32_t> ultimo_protocollo(Contesto& ctx, const std::string& sezione, int posizione) {
    RecContatore c;
    int s = ctx.hnd_pr.leggi_uguale(contatore_protocollo(sezione), c);
    // The status is reported here, so a caller that gets no value has no message of its own to
    // give for the archive.
    errore_archivio(ctx, s, 5, 4, posizione);
    if (s != STATO_OK) return std::nullopt;
    return c.valore;
}

bool aggiorna_condizione_fornitore(Contesto& ctx, const std::string& nome, const std::string& condizione) {
    int s = STATO_OK;
    {
        UnitaDiLavoro unita(ctx.hnd_pr);
        s = unita.stato();
        // Read again inside the unit: the running totals another PC posted meanwhile stay as they are.
        auto voce = s == STATO_OK ? accounts::cerca_voce(ctx, nome) : std::nullopt;
        // Leaving here skips conferma, so the unit ends without a commit.
        if (!voce || !tipo_fornitore(voce->voce)) return false;
        voce->voce.condizione_pagamento = condizione;
        s = ctx.hnd_pc.scrivi(voce->codice, voce->voce, AGGIORNA);
        // The commit's own status becomes the result: a write that succeeds but is not confirmed
        // returns false.
        if (s == STATO_OK) s = unita.conferma();
    }
    return s == STATO_OK;
}

// ---- Checks ----

std::optional<ErroreAcquisto> controlla_acquisto(Contesto& ctx, DocumentoAcquisto& d,
                                                 const AcquistoRegistrato* originale) {
    using C = CampoAcquisto;
    const bool nota = d.tipo == TipoAcquisto::NotaCredito;
    // Checking also completes the form: an empty document date takes the registration date, and
    // since d is passed by reference the save that follows uses it.
    if (data_vuota(ctx, d.data_documento)) d.data_documento = d.data_registrazione;
    auto registrazione = Data::da_schermo(d.data_registrazione);
    // The registration date must fall in the working year, while the document date only has to be
    // a valid one from 1900 to 2099: an invoice of last year can be registered in this one.
    if (!registrazione || std::to_string(registrazione->anno) != ctx.anno_lavoro)
        return errore(rifiuto_data(ctx, d.data_registrazione, RegolaAnno::esercizio), "Errore", C::Text1);
    auto documento = Data::da_schermo(d.data_documento);
    if (!documento || documento->anno < 1900 || documento->anno > 2099)
        return errore(rifiuto_data(ctx, d.data_documento, RegolaAnno::generale), "Errore", C::data_documento);
    // A revision is not held to this order, so a document already registered with such dates can
    // still be revised.
    if (!originale && *registrazione < *documento) return errore(MSG_DATA_PRECEDENTE, "", C::Nessuno);
    if (!sezione_valida(d.sezione)) {
        // The credit note stops without a word; the invoice's section field beeps.
        if (!nota) return solo_beep(C::sezione);
        return rinuncia(C::Nessuno);
    }
    if (d.fornitore.empty()) return errore(MSG_NO_FORNITORE, "Errore", C::fornitore);
    auto fornitore = accounts::cerca_voce(ctx, d.fornitore);
    if (!fornitore && originale) return nome_scomparso(d.fornitore);
    if (!fornitore || !tipo_fornitore(fornitore->voce)) return solo_beep(C::fornitore);
    // Only a credit note must have a number; an invoice may go without, and for both the length is
    // limited.
    if (nota && d.numero.empty()) return errore(MSG_NO_NUMERO, "Errore", C::numero);
    if (lunghezza_utf8(d.numero) > LUNGHEZZA_NUMERO_DOCUMENTO) return solo_beep(C::numero);

    // Three cases: "12a" is worth -1 and is not empty, so it only beeps; an empty field is also -1
    // but gets the message; "0" gets the message too.
    auto protocollo = [&]() -> std::optional<ErroreAcquisto> {
        long n = valore_protocollo(d.protocollo);
        if (n < 0 && !d.protocollo.empty()) return solo_beep(C::protocollo);
        if (n <= 0) return errore(MSG_NO_PROTOCOLLO, "Errore", C::protocollo);
        return std::nullopt;
    };
    auto totale = [&]() -> std::optional<ErroreAcquisto> {
        if (d.totale.zero()) return errore(MSG_NO_IMPORTO, "Errore", C::totale);
        return std::nullopt;
    };
    // The same checks run for both documents in different orders, and the first that fails is the
    // one told. The reference to the credited invoice is asked only of a credit note.
    if (nota) {
        if (auto e = totale()) return e;
        if (auto e = protocollo()) return e;
        if (d.riferimento_numero.empty()) return errore(MSG_NO_RIFERIMENTO_NUMERO, "Errore", C::riferimento_numero);
        if (lunghezza_utf8(d.riferimento_numero) > LUNGHEZZA_NUMERO_DOCUMENTO) return solo_beep(C::riferimento_numero);
        if (data_vuota(ctx, d.riferimento_data))
            return errore(MSG_NO_RIFERIMENTO_DATA, "Errore", C::riferimento_data);
        auto riferimento = Data::da_schermo(d.riferimento_data);
        if (!riferimento || riferimento->anno < 1900 || riferimento->anno > 2099)
            return errore(rifiuto_data(ctx, d.riferimento_data, RegolaAnno::generale), "Errore", C::riferimento_data);
    } else {
        if (auto e = protocollo()) return e;
        if (auto e = totale()) return e;
    }
    // The typed total must match the rows to the cent: 122.00 against rows of 121.99 is refused
    // and 0.01 is shown, while a gap of 0.004 rounds to zero and passes.
    Valuta differenza = (d.totale - ricalcola_totale(d.righe)).assoluto().arrotonda_centesimo();
    if (!differenza.zero()) return errore(differenza.formatta_semplice(), TITOLO_SBILANCIO, C::Nessuno);
    if (auto r = controlla_righe(d.righe))
        return errore(r->messaggio, "Errore", campo_della_cella<C>(r->cella), r->riga);
    // Run here only for its refusals; the result is dropped, and registra_acquisto resolves the
    // names again to keep them.
    Preparata p;
    return prepara(ctx, d, p, originale != nullptr);
}

// ---- The save ----

RisultatoAcquisto registra_acquisto(Contesto& ctx, DocumentoAcquisto& d, const AcquistoRegistrato* originale) {
    RisultatoAcquisto esito{EsitoAcquisto::Rifiutato, {}, {}, {}};
    // The codes are folded before anything is looked up, because the maps of codes use the row's
    // text as their key.
    piega_codici(d.righe);
    completa_cifre(ctx, d.righe);
    if (auto r = vat::codice_cambiato(
            ctx, codici_calcolati(d.righe, originale ? &originale->codici_registrati : nullptr))) {
        esito.errore = errore(r->testo, "Errore", CampoAcquisto::codiva, r->riga);
        return esito;
    }
    if ((esito.errore = controlla_acquisto(ctx, d, originale))) return esito;
    Preparata p;
    if ((esito.errore = prepara(ctx, d, p, originale != nullptr))) return esito;
    // A row that keeps its code keeps the rate and share its line was registered with, whatever the table says now.
    if (originale)
        for (auto& [codice, c] : p.codici) c = originale->codici_registrati.registrato(codice, c);
    // A revision of a document whose items a payment holds keeps the deductibility its rows were registered with:
    // the payment moved their VAT as it was then, and a code's share changed since counts from a later period.
    if (originale && originale->pagamenti.girate.pagato())
        for (auto& [codice, c] : p.codici) {
            // The code's share is forced to match how its rows were registered: a code that was
            // deducted then and has a 40% share now goes back to 0. The opposite case takes 100
            // only when the share now is 0, because indetraibile just tests for more than 0.
            if (originale->codici_detratti.count(codice)) c.percentuale_indetraibile = 0;
            if (originale->codici_non_detratti.count(codice) && !indetraibile(c)) c.percentuale_indetraibile = 100;
        }
    const Posizioni& pos = p.nota ? POS_NOTA : POS_FATTURA;
    // The revised document's own section & protocol are free while it stands.
    const std::string propria = originale ? originale->chiave_protocollo : std::string{};

    // Asked only for a new invoice, and before any archive is opened for writing. Anything but Yes
    // ends the save with no message.
    if (!p.nota && !originale &&
        fattura_registrata(ctx, p.fornitore_codice + data_a_chiave(d.data_documento) + d.numero)) {
        ctx.beep();
        if (ctx.messaggio(MSG_DOCUMENTO_REGISTRATO, MSG_DOMANDA_NO, "") != RISPOSTA_SI) {
            esito.errore = rinuncia(CampoAcquisto::Nessuno);
            return esito;
        }
    }

    File<RecIvaAcquisti> ia;
    File<RecIvaSospesa> sospese;
    File<RecUltimeRighe> nx;
    const bool con_nx = !p.nota && !originale;
    // From here on an early return means a failure, unless the outcome is set again on the way.
    esito.esito = EsitoAcquisto::Fallito;
    if (apri_iva_acquisti(ctx, ia) != STATO_OK) return esito;
    // Creating "if" seeds "isf" and the chart entry 00026, which the journal lines then find.
    if (d.differita && accounts::apri_iva_sospesa_fornitori(ctx, sospese) != STATO_OK) return esito;
    if (con_nx && apri_ultime_righe(ctx, nx) != STATO_OK) return esito;

    Segnalazioni segnala;
    int s = STATO_OK;
    bool cambiato = false;
    std::optional<ErroreAcquisto> codice_cambiato;
    // Normally runs once. It goes round again only when the protocol is found taken inside the
    // unit; every other way out reaches the break at the bottom or returns. The user's answer is
    // thus asked for with no unit open.
    for (;;) {
        if (protocollo_registrato(ctx, d.sezione, d.protocollo, propria)) {
            ctx.beep();
            if (ctx.messaggio(MSG_PROTOCOLLO_OCCUPATO, MSG_DOMANDA, "") != RISPOSTA_SI) {
                esito.esito = EsitoAcquisto::Rifiutato;
                esito.errore = rinuncia(CampoAcquisto::protocollo);
                return esito;
            }
            long libero = protocollo_libero(ctx, d.sezione, valore_protocollo(d.protocollo), propria);
            if (libero == 0) {
                esito.esito = EsitoAcquisto::Rifiutato;
                esito.errore = errore(MSG_PROTOCOLLI_ESAURITI, "Errore", CampoAcquisto::protocollo);
                return esito;
            }
            d.protocollo = std::to_string(libero);
        }
        // Built after the protocol is settled and again on each round, because every line carries
        // the protocol number.
        const journal::Movimento m = movimento(ctx, d, p);
        bool preso_nel_frattempo = false;
        {
            // Everything written in this block depends on s: once it is not STATO_OK the later
            // steps are skipped, conferma is not reached and the unit ends at the closing brace
            // without a commit.
            UnitaDiLavoro unita(ctx.hnd_pr);
            s = unita.stato();
            // The rows' codes read again, the table locked until the commit.
            std::optional<vat::TabellaAllaRegistrazione> tabella;
            if (s == STATO_OK) {
                tabella.emplace(
                    ctx, codici_calcolati(d.righe, originale ? &originale->codici_registrati : nullptr),
                    segnala);
                s = tabella->stato();
                if (s == STATO_OK && tabella->rifiuto()) {
                    codice_cambiato = errore(tabella->rifiuto()->testo, "Errore", CampoAcquisto::codiva,
                                             tabella->rifiuto()->riga);
                    // Stops the remaining steps without a report of its own; the refusal in
                    // codice_cambiato is what the form gets at the end.
                    s = STATO_SILENZIOSO;
                }
            }
            journal::PrimaNota prima_nota(ctx);
            prima_nota.imposta_posizioni(pos.giornale);
            if (s == STATO_OK) s = prima_nota.stato();
            // What the definitive prints hold of the original, which the revision must leave as printed.
            std::optional<vat::StampatiDelDocumento> stampati;
            // The original's items a payment holds, which the revision leaves as stored.
            VociDellaRevisione conserva;
            if (s == STATO_OK && originale) {
                // Read while the original is still stored, since the comparison before the commit
                // needs its state from before the removal.
                stampati.emplace(ctx, documento_iva(*originale));
                s = stampati->leggi(segnala);
            }
            // The original goes first, so that the protocol check below meets only other documents.
            std::string periodo;
            if (s == STATO_OK && originale) {
                // The period is taken from the original's register line before togli_acquisto
                // removes it, and is written into the new lines further down. On a new document it
                // stays empty.
                periodo = vat::periodo_registrato(ia, originale->chiave_protocollo,
                                                  IndiceIvaAcquisti::ChiaveRegistroProtocollo);
                prima_nota.conserva_righe_documento();
                // A break in these cases leaves only the switch, which is why a changed original
                // is noted in a flag and the outer loop is left just after.
                switch (togli_acquisto(ctx, prima_nota, *originale, segnala, &conserva)) {
                    case journal::EsitoMovimento::Fatto: break;
                    case journal::EsitoMovimento::Cambiato: cambiato = true; break;
                    case journal::EsitoMovimento::Fallito: s = STATO_ERRORE_DISCO; break;
                }
            }
            if (cambiato) break;
            // Another PC may have taken the protocol since it was looked at: asked again once the unit is gone.
            if (s == STATO_OK) {
                RecIvaAcquisti r;
                // Read directly, without the exemption for the document's own protocol: on a
                // revision the original's lines are already gone by now, so any line found belongs
                // to another document.
                preso_nel_frattempo = ia.leggi_uguale(chiave_registro_protocollo(d.sezione, d.protocollo), r,
                                                      IndiceIvaAcquisti::ChiaveRegistroProtocollo) == STATO_OK;
            }
            if (preso_nel_frattempo) continue;
            if (s == STATO_OK) s = prima_nota.registra(m, esito.numero, &segnala);
            if (s == STATO_OK) journal::registrato(esito.registrato, m);
            for (RecIvaAcquisti r : righe_registro(d, p)) {
                if (s != STATO_OK) break;
                r.periodo_liquidazione = periodo;
                int32_t n = 0;
                s = inserisci_numerato(ctx, ctx.hnd_pr, ia, "ia", FormatoChiave::Spazio, r, pos.lettura_ia,
                                       pos.scrittura_ia, n);
                segnala.errore_archivio(s, 4, ARCHIVIO_IA, pos.riga_ia);
                vat::registrata(esito.registrato, r);
            }
            // The section counter as it stands now, raised only by a greater protocol; a revision leaves it.
            if (s == STATO_OK && !originale)
                s = vat::alza_contatore_protocollo(ctx, d.sezione, valore_protocollo(d.protocollo), segnala,
                                                   pos.contatore_protocollo);
            std::vector<Valuta> rate;
            // A paid document's due dates stay as its payments left them.
            const bool con_scadenze = originale ? d.scadenze && p.fornitore_con_condizioni && !conserva.tenute()
                                                : (p.nota ? p.fornitore_con_condizioni : d.con_pagamento);
            if (s == STATO_OK && con_scadenze) {
                // Cleared first, so that amounts left by an earlier document are not read as
                // instalments of this one.
                ctx.scadenze_generate.fill(0);
                duedates::EsitoScadenze scadenze;
                const Valuta importo = p.nota ? -d.totale : d.totale;
                s = duedates::genera_scadenze(ctx, ctx.hnd_pc, ctx.hnd_pr, d.fornitore, importo.in_double(), d.numero,
                                              data_a_chiave(d.data_documento), &scadenze, &segnala,
                                              chiave_registro_protocollo(d.sezione, d.protocollo));
                // Only instalments computed here split the items.
                int k = scadenze.condizione.tipo_pagamento.empty()
                            ? 0
                            : std::min<int>(scadenze.condizione.numero_rate, RATE_MASSIME);
                // The array is read from index 1. With no payment type k is 0 and rate stays
                // empty; otherwise it is the number of instalments, at most RATE_MASSIME.
                for (int i = 1; i <= k; ++i) rate.push_back(Valuta::da_double(ctx.scadenze_generate[i]));
            }
            std::vector<RecIvaSospesa> voci;
            if (s == STATO_OK && d.differita)
                for (const QuotaSospesa& q : quote_documento(d, p, rate)) voci.push_back(voce_sospesa(d, p, q));
            std::vector<VociDellaRevisione::Scrittura> scritture;
            // True only for a revision whose supplier line and rows match the original's by the
            // measure of dati_pagati; it is passed on to the check of the items that a payment
            // holds.
            const bool stessi_dati = originale && dati_pagati(originale->movimento.righe.front().rec,
                                                              originale->documento.righe) ==
                                                      dati_pagati(m.righe.front(), d.righe);
            // Also called when voci is empty, as for a document that is not deferred or no longer
            // is, so that the items kept from the original are still considered. It fills
            // scritture, which the next step writes.
            if (s == STATO_OK &&
                !conserva.ammette(voci, stessi_dati, data_a_chiave(d.data_registrazione), vat::DOCUMENTO_PAGATO_RIVISTO,
                                  segnala, scritture))
                s = STATO_SILENZIOSO;
            if (s == STATO_OK)
                s = VociDellaRevisione::scrivi(
                    ctx, sospese, scritture, true,
                    {CHIAVE_CONTATORE_ISF, POS_LETTURA_ISF, POS_SCRITTURA_ISF, ARCHIVIO_IF, POS_SCRITTURA_IF}, segnala,
                    esito.registrato);
            if (s == STATO_OK && con_nx) {
                const std::string chiave = chiave_ultime_righe(ULTIME_FATTURA_ACQUISTO, p.fornitore_codice);
                RecUltimeRighe u;
                const bool esiste = nx.leggi_uguale(chiave, u) == STATO_OK;  // the fields not set here stay
                // The first row is what is remembered for this supplier, so there must be at least
                // one. The record is written only when it is new or when its account or code
                // differs.
                const RigaFattura& prima = d.righe.front();
                const std::string conto = prima.controp.empty() ? std::string{} : p.conti.at(prima.controp);
                if (!esiste || u.ultima_contropartita != conto || u.ultimo_codice_iva != prima.codiva) {
                    u.ultima_contropartita = conto;
                    u.ultimo_codice_iva = prima.codiva;
                    s = nx.scrivi(chiave, u, SCRIVI);
                }
            }
            // Placed after all the writes and just before the commit, because it compares what the
            // document has now become with what the prints hold. A difference here undoes the
            // whole save.
            if (s == STATO_OK && stampati && !stampati->invariato(segnala, &esito.registrato))
                s = STATO_SILENZIOSO;
            if (s == STATO_OK) s = unita.conferma();
        }
        break;
    }
    // Messages are collected during the unit and shown only now, so that no dialog keeps the
    // archives locked.
    segnala.mostra(ctx);
    if (codice_cambiato) {
        esito.esito = EsitoAcquisto::Rifiutato;
        esito.errore = codice_cambiato;
        // The journal step may already have assigned a number in a unit that was not committed; it
        // is cleared on each unsuccessful way out so that the form does not show it.
        esito.numero.clear();
        return esito;
    }
    if (cambiato) {
        esito.esito = EsitoAcquisto::Rifiutato;
        esito.errore = errore(journal::MSG_REGISTRAZIONE_MODIFICATA, "Errore", CampoAcquisto::Nessuno);
        esito.numero.clear();
        return esito;
    }
    if (s != STATO_OK) {
        esito.numero.clear();
        return esito;
    }
    esito.esito = EsitoAcquisto::Registrato;
    // The description memory and the image fields below concern new documents only.
    if (originale) return esito;
    if (!descrizione_memorizzata(ctx, d.descrizione)) memorizza_descrizione(ctx, d.descrizione);
    ctx.chiave_immagine = static_cast<double>(valore_protocollo(d.protocollo));
    // Turns the section's digit into its number, "3" into 3; this relies on sezione_valida having
    // accepted the section.
    ctx.protocollo_immagine = static_cast<int16_t>(d.sezione[0] - '0');
    ctx.tipo_documento_immagine = 1;
    return esito;
}

bool riga_differita(bool differita, const RecCodiceIva& codice, Valuta imposta) {
    // All three must hold: a deferred document's row with VAT of 0, or with a code that has any
    // non-deductible share, is treated as an ordinary one.
    return differita && !indetraibile(codice) && !imposta.zero();
}

bool riga_differita(Contesto& ctx, bool differita, const RigaFattura& riga) {
    if (!differita) return false;
    // Works on the code table as it is now, not on the shares a document was registered with; a
    // code not found counts as not deferred.
    const std::optional<RecCodiceIva> codice = vat::cerca_codice(ctx, riga.codiva);
    return codice && riga_differita(differita, *codice, riga.importoiva);
}

}  // namespace postings
