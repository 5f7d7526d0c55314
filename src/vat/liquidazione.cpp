/*
 * Sums the year's VAT registers and deferred items for a month or a quarter, prints the settlement
 * and decides which periods may be settled for good, and in what order. `liquida_periodo` checks
 * the options, loads codes, balances and stored prints, sums the lines, then prints section by
 * section; the tax each section returns feeds `calcola_saldo`. A period already settled for good
 * is rebuilt from what its print stored. `rifiuto_seguito` and `periodo_da_liquidare` guard the
 * chain of periods, each of which carries on the balance of the one before. Registration comes
 * after printing: `registra_liquidazione` takes the result of a definitive run and has the
 * register lines marked with their period.
 */
#include "vat/liquidazione.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <utility>

#include "accounts/iva_sospesa.h"
#include "core/errori.h"
#include "core/messaggi.h"
#include "core/print/colonne.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "core/store/records/iva_acquisti.h"
#include "core/store/records/iva_corrispettivi.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/records/iva_vendite.h"
#include "core/store/records/saldi_iva.h"
#include "core/testo.h"
#include "vat/codici_iva.h"
#include "vat/liquidazione_voci.h"
#include "vat/registri_iva.h"

namespace vat {

using namespace core;
using core::a_destra;
using core::a_sinistra;
using core::a_sinistra_tagliato;

namespace {

// The unit is a string and not a char, so a rule character that takes several bytes is repeated
// whole. `volte` counts repetitions, not bytes; zero or less gives an empty string.
std::string ripeti(const char* c, int volte) {
    std::string s;
    for (int i = 0; i < volte; ++i) s += c;
    return s;
}

std::string importo(Valuta v) { return a_destra(v.formatta(), COLONNA_IMPORTO); }

// A settlement's scan reads from January: a late line of an earlier month that it took carries its period.
RigheRegistro righe(const FiltroRegistro& f) {
    // With a period name the range opens at "01" even for a December settlement, so it is wider
    // than the months settled. A scan that wants the period's own lines must therefore pass each
    // of them through `conta`. Without a name, `primo_mese_letto` picks the first month.
    return {f.periodo.empty() ? primo_mese_letto(f.presi, f.mese_da, f.stampato) : std::string("01"), f.mese_a,
            f.sezione, f.differite};
}

// Whether the register line `r` counts in `f` (conta_riga).
template <class R>
bool conta(const FiltroRegistro& f, const R& r) {
    // Months compare as text, so they must have two digits: "02" comes before "10", while "2"
    // would come after it.
    const bool propria = r.mese >= f.mese_da && r.mese <= f.mese_a;
    // The key goes in as a callable, so it is built only when `conta_riga` asks for it and not for
    // each line of the scan.
    return conta_riga(f.periodo, f.stampato, f.presi, f.tenute, propria, r.periodo_liquidazione,
                      sezione_differita(r.registro), [&] { return chiave_liquidazione(r); });
}

// The settlement prints differ in form name, caption, title indent and base position of the
// code-table errors; all the rest is set here once. The named initialisers have to follow the
// order in which `FormatoRegistro` declares its fields, so a new field goes in at its own place.
FormatoRegistro formato(const char* form, const char* didascalia, int rientro, int base_codici) {
    FormatoRegistro f{.tipo = TipoRegistro::Acquisti,
                      .form = form,
                      .didascalia = didascalia,
                      .titolo_fisso = "",
                      .carattere_regola = MACRON,
                      .larghezza_regola = LARGHEZZA_RIGA_INTESTAZIONE,
                      .larghezza_regola_totali = LARGHEZZA_RIGA_SEZIONE,
                      .colonna_pagina = 0,
                      .colonna_anno_pagina = 0,
                      .intestazioni_colonne = {},
                      .prima_intestazione_anno = "",
                      .base_posizione_codici = base_codici,
                      .posizione_codice_riga = 0,
                      .posizione_conto = 0,
                      .posizione_scansione = 0,
                      .prefisso_definitiva = "",
                      .posizione_definitiva = 0,
                      .posizione_scrittura_definitiva = 0,
                      .anno_pagina_sempre_attivo = false,
                      .suffisso_anno_pagina = "",
                      .rientro_titolo = rientro};
    return f;
}

// The rows stand in the order of the `TipoLiquidazione` values, because `formato_liquidazione`
// uses the enum as an index. A new kind needs its row at the matching place.
const FormatoRegistro FORMATI_LIQUIDAZIONE[] = {
    formato("LIQIVA", "Liquidazione Iva", 28, POSIZIONE_CODICI_LIQUIDAZIONE),
    formato("LIQIVA1", "Liquidazione Iva annuale senza iva differita", 35, 1001),
    formato("LIQIVA2", "Liquidazione Iva annuale con iva differita", 35, 971),
    formato("LIQIVASR", "Liquidazione iva singolo registro", 22, 1111),
};

}  // namespace

// ---- Sums ----

FiltroRegistro filtro_periodo(const PeriodoIva& p, const std::string& sezione) {
    // `p.mesi` must not be empty. Just its first and last month are kept, so the months are taken
    // as one unbroken run: "04", "05", "06" become the range "04" to "06".
    FiltroRegistro f;
    f.mese_da = p.mesi.front();
    f.mese_a = p.mesi.back();
    f.sezione = sezione;
    f.presi = p.presi;
    f.tenute = p.tenute;
    f.periodo = p.nome;
    f.stampato = p.stampato;
    return f;
}

// A line that `conta` accepts goes first into the sums and then to `ogni_riga`. The selection
// names the fields to be read, so a callback that needs another field of the line must have it
// added here. The totals in `s` are to be used only when the status is STATO_OK, since a scan can
// stop after some lines have been added.
int somma_acquisti(Contesto& ctx, const CodiciRegistrati& codici, const FiltroRegistro& f, SommeCodici& s,
                   const std::function<void(const RecIvaAcquisti&)>& ogni_riga) {
    using R = RecIvaAcquisti;
    const RigheRegistro quali = righe(f);
    return scorri_righe<R>(ctx, apri_iva_acquisti, chiudi_iva_acquisti, R::Indice::Primaria,
                           selezione_registro(quali, &R::mese, &R::imponibile, &R::codice_iva, &R::aliquota,
                                              &R::percentuale_indetraibile, &R::imposta, &R::numero_protocollo,
                                              &R::periodo_liquidazione),
                           quali, ARCHIVIO_IVA_ACQUISTI, POSIZIONE_SCANSIONE_LIQUIDAZIONE, [&](const R& r) {
                               if (!conta(f, r)) return;
                               s.aggiungi(codici, r);
                               if (ogni_riga) ogni_riga(r);
                           });
}

// Works as the purchase sum does, without the non-deductible percentage. The offset on the
// position tells the scans apart in an error report: purchases 0, deferred purchases 1, sales 2,
// deferred sales 3, receipts 4.
int somma_vendite(Contesto& ctx, const CodiciRegistrati& codici, const FiltroRegistro& f, SommeCodici& s,
                  const std::function<void(const RecIvaVendite&)>& ogni_riga) {
    using R = RecIvaVendite;
    const RigheRegistro quali = righe(f);
    return scorri_righe<R>(ctx, apri_iva_vendite, chiudi_iva_vendite, R::Indice::Primaria,
                           selezione_registro(quali, &R::mese, &R::imponibile, &R::codice_iva, &R::aliquota,
                                              &R::imposta, &R::numero_fattura, &R::periodo_liquidazione),
                           quali, ARCHIVIO_IVA_VENDITE, POSIZIONE_SCANSIONE_LIQUIDAZIONE + 2, [&](const R& r) {
                               if (!conta(f, r)) return;
                               s.aggiungi(codici, r);
                               if (ogni_riga) ogni_riga(r);
                           });
}

int somma_corrispettivi(Contesto& ctx, const CodiciRegistrati& codici, const FiltroRegistro& f, SommeCodici& s) {
    using R = RecIvaCorrispettivi;
    RigheRegistro quali = righe(f);
    quali.con_differite = true;  // receipts carry no deferred mark
    auto sel = selezione_registro(quali, &R::mese, &R::imponibile, &R::codice_iva, &R::aliquota, &R::imposta,
                                  &R::chiave_registro_numero, &R::periodo_liquidazione);
    // A receipts line without a code is not counted. `segna_periodo` applies the same rule through
    // `con_codice`; the two must change together, or a line would be marked as settled without
    // having been summed.
    sel.dove(&R::codice_iva, Confronto::Diverso, std::string{});
    return scorri_righe<R>(ctx, apri_iva_corrispettivi, chiudi_iva_corrispettivi, R::Indice::Primaria, sel, quali,
                           ARCHIVIO_IVA_CORRISPETTIVI, POSIZIONE_SCANSIONE_LIQUIDAZIONE + 4, [&](const R& r) {
                               if (r.codice_iva.empty() || !conta(f, r)) return;
                               s.aggiungi(codici, r);
                           });
}

// Hands over what the caller's own selection lets through, with no settlement test. It reports
// errors at the same position as `somma_corrispettivi`, since both scan the same register.
int scorri_corrispettivi(Contesto& ctx, const Selezione<RecIvaCorrispettivi>& sel,
                         const std::function<void(const RecIvaCorrispettivi&)>& per_riga) {
    return scorri_registro<RecIvaCorrispettivi>(ctx, apri_iva_corrispettivi, chiudi_iva_corrispettivi,
                                                IndiceIvaCorrispettivi::Primaria, sel, ARCHIVIO_IVA_CORRISPETTIVI,
                                                POSIZIONE_SCANSIONE_LIQUIDAZIONE + 4, per_riga);
}

// ---- Deferred items ----

ClasseSospesa classifica_sospesa(const PeriodoIva& p, const std::string& riferimento, const std::string& incasso) {
    // The settled test has to come first, because an item dated and settled in the same period
    // would pass the date test too. For a first quarter of 2025, an item dated 20250215 that is
    // not settled in it is `Successiva`; one dated 20241110 and not settled in it is `Fuori`.
    // Dates are "yyyymmdd" text, so comparing them as strings follows the calendar.
    if (sospesa_nel_periodo(p, riferimento, incasso)) return ClasseSospesa::NelPeriodo;
    if (riferimento >= p.inizio && riferimento <= p.fine) return ClasseSospesa::Successiva;
    return ClasseSospesa::Fuori;
}

// Gives a pointer to member, so a caller can select, filter and read the same date field through
// one variable (`r.*data`) whichever side it works on.
std::string RecIvaSospesa::*data_riferimento(LatoSospese lato) {
    return data_riferimento_sospesa(lato == LatoSospese::Acquisti);
}

// Both sides share the record type but have their own file, opening, closing, archive number and
// error position. All of them hang on the one flag, so a scan cannot open one side and report on
// the other.
int scorri_sospese(Contesto& ctx, LatoSospese lato, const Selezione<RecIvaSospesa>& sel,
                   const std::function<void(const RecIvaSospesa&)>& per_voce) {
    const bool acquisti = lato == LatoSospese::Acquisti;
    return scorri_registro<RecIvaSospesa>(
        ctx, acquisti ? accounts::apri_iva_sospesa_fornitori : accounts::apri_iva_sospesa,
        acquisti ? accounts::chiudi_iva_sospesa_fornitori : accounts::chiudi_iva_sospesa, IndiceIvaSospesa::Primaria,
        sel, acquisti ? ARCHIVIO_IVA_SOSPESA_FORNITORI : ARCHIVIO_IVA_SOSPESA,
        POSIZIONE_SCANSIONE_LIQUIDAZIONE + (acquisti ? 1 : 3), per_voce);
}

// Adds to what `s` already holds, so pass a fresh one for a new total. An empty `sezione` takes
// the items of all sections.
int somma_sospese(Contesto& ctx, LatoSospese lato, const PeriodoIva& p, const std::string& sezione,
                  SommeSospese& s) {
    const auto data = data_riferimento(lato);
    Selezione<RecIvaSospesa> sel;
    sel.campi(data, &RecIvaSospesa::data_incasso, &RecIvaSospesa::imponibile, &RecIvaSospesa::imposta,
              &RecIvaSospesa::registro, &RecIvaSospesa::chiave_documento, &RecIvaSospesa::codice_conto);
    // Neither class takes an item dated after the period.
    sel.dove(data, Confronto::AlPiu, p.fine);
    if (!sezione.empty()) sel.dove(&RecIvaSospesa::registro, Confronto::Uguale, sezione);
    return scorri_sospese(ctx, lato, sel, [&](const RecIvaSospesa& r) {
        // The dates give a first answer, which stands for `Successiva`. The other two classes are
        // put to `conta_sospesa` with the item's key, and it can move an item either way: one
        // outside by its dates may be counted here, and one inside may be left out.
        ClasseSospesa classe = classifica_sospesa(p, r.*data, r.data_incasso);
        // An item of an earlier period the settlement takes counts as collected or paid in it; a period
        // settled for good counts those its print holds.
        if (classe != ClasseSospesa::Successiva)
            classe = conta_sospesa(p, classe == ClasseSospesa::NelPeriodo,
                                   chiave_liquidazione(lato == LatoSospese::Acquisti, r))
                         ? ClasseSospesa::NelPeriodo
                         : ClasseSospesa::Fuori;
        // An item ends in one class, so its tax is added either to the period or to the later
        // ones, not to both. The amounts are stored as doubles and are turned into `Valuta` before
        // adding, which keeps the sums in fixed point.
        switch (classe) {
        case ClasseSospesa::NelPeriodo:
            s.imponibile_periodo += Valuta::da_double(r.imponibile);
            s.imposta_periodo += Valuta::da_double(r.imposta);
            break;
        case ClasseSospesa::Successiva:
            s.imponibile_successivo += Valuta::da_double(r.imponibile);
            s.imposta_successiva += Valuta::da_double(r.imposta);
            break;
        case ClasseSospesa::Fuori:
            break;
        }
    });
}

// ---- The print ----

StampaLiquidazione::StampaLiquidazione(Contesto& ctx, ControlloStampa& vsp, const FormatoRegistro& f,
                                       const OpzioniRegistro& o, int larghezza_sezione, bool descrizioni)
    : o_(o), s_(ctx, vsp, f, o_), larghezza_sezione_(larghezza_sezione), descrizioni_(descrizioni) {}

void StampaLiquidazione::intestazione() {
    s_.intestazione(false);
    s_.riga(" ");
}

void StampaLiquidazione::nuova_pagina() {
    s_.pagina_riepilogo();
    s_.riga(" ");
}

// The rule's width comes from the constructor, so the sections of one document share it, whether
// it was opened with or without descriptions.
std::string StampaLiquidazione::riga_sezione() const { return ripeti(MACRON, larghezza_sezione_); }
// Leaves the label column blank and rules the two amount columns, five characters beyond their
// widths. It sets off the total that follows from the deferred row above it.
std::string StampaLiquidazione::riga_importi() const {
    return std::string(COLONNA_DESCRIZIONE, ' ') + ripeti(MACRON, 2 * COLONNA_IMPORTO + 5);
}

// Four columns of rate and thirteen blanks put the amounts after column 17. The label "corrente
// periodo " in `blocco_differito` is 17 characters long as well, so the two kinds of row line up.
std::string riga_aliquota(const RecCodiceIva& codice, Valuta imponibile, Valuta imposta, bool descrizione) {
    // A rate is a figure: never cut.
    std::string r = a_sinistra(aliquota_semplice(codice.aliquota), 4) + std::string(13, ' ') + importo(imponibile) +
                    importo(imposta);
    if (descrizione) r += "  " + codice.descrizione;
    return r;
}

// The description is cut, unlike a rate, so that the amount stays in its column. No tax is added
// here: the receipts section appends it to the returned row itself.
std::string riga_esente(const std::string& descrizione, Valuta imponibile, int larghezza) {
    return a_sinistra_tagliato(descrizione, static_cast<std::size_t>(larghezza)) + importo(imponibile);
}

std::string riga_totale(Valuta imponibile, Valuta imposta, const std::string& etichetta) {
    return a_sinistra(etichetta, COLONNA_DESCRIZIONE) + importo(imponibile) + importo(imposta);
}

// Each format holds the description width, the amount width, the heading, the total's label and
// the number of blank rows that close the block. The headings are spaced by hand to suit the
// widths, so a change of width calls for a change of heading.
const FormatoEsenti ESENTI_PERIODICA{COLONNA_DESCRIZIONE, COLONNA_IMPORTO, "Articolo             Imponibile  ", "", 1};
const FormatoEsenti ESENTI_ANNUALE{15, COLONNA_IMPORTO, "Articolo           Imponibile  ", "", 2};
const FormatoEsenti ESENTI_DIFFERITA{25, 16, "Articolo                       Imponibile  ", "Totale", 1};

// Nineteen columns are exactly the length of "Credito precedente:" and of "Debito precedente :". A
// longer label would need a wider column here to keep the amounts aligned.
std::string riga_saldo(const std::string& etichetta, Valuta v) {
    return a_sinistra(etichetta, 19) + a_destra(v.formatta(), COLONNA_SALDO);
}

void testata_sezione(StampaLiquidazione& s, const std::string& titolo, const std::string& sottotitolo) {
    s.riga(titolo);
    s.riga(s.riga_sezione());
    s.riga(sottotitolo);
    s.riga(INTESTAZIONE_ALIQUOTE);
}

// Prints the taxed codes of one kind, deductible or not as `indetraibili` asks, so two calls on
// the same sums share the codes out with none printed twice. A code is skipped when both its
// amounts are zero; one with tax and no taxable amount still gets its row. The total returned
// covers the printed rows alone.
TotaliSezione stampa_aliquote(StampaLiquidazione& s, const SommeCodici& somme, bool indetraibili,
                              const std::string& etichetta_totale) {
    TotaliSezione tot;
    for (const SommaCodice& r : somme.righe) {
        if ((r.imponibile.zero() && r.imposta.zero()) || r.codice.esente() || r.codice.indetraibile() != indetraibili)
            continue;
        s.riga(riga_aliquota(r.codice.codice, r.imponibile, r.imposta, s.descrizioni()));
        tot.imponibile += r.imponibile;
        tot.imposta += r.imposta;
    }
    s.riga(s.riga_sezione());
    s.riga(riga_totale(tot.imponibile, tot.imposta, etichetta_totale));
    return tot;
}

// Exempt codes are chosen by their taxable amount alone and no tax is shown for them. The heading
// and the total are printed even when no code qualifies, so the block has the same shape in each
// settlement. The value returned is the taxable total, not a tax, and must not enter the balance.
Valuta stampa_esenti(StampaLiquidazione& s, const SommeCodici& somme, const FormatoEsenti& f) {
    s.riga("  ");
    s.riga("ESENTE - NON SOGGETTO");
    s.riga(f.intestazione);
    Valuta totale;
    for (const SommaCodice& r : somme.righe) {
        if (r.imponibile.zero() || !r.codice.esente()) continue;
        s.riga(a_sinistra_tagliato(r.codice.codice.descrizione, static_cast<std::size_t>(f.descrizione)) +
               a_destra(r.imponibile.formatta(), static_cast<std::size_t>(f.importo)));
        totale += r.imponibile;
    }
    s.riga(s.riga_sezione());
    s.riga(a_sinistra(f.etichetta_totale, static_cast<std::size_t>(f.descrizione)) +
           a_destra(totale.formatta(), static_cast<std::size_t>(f.importo)));
    s.riga(s.riga_sezione());
    for (int i = 0; i < f.righe_finali; ++i) s.riga(" ");
    return totale;
}

namespace {

// The deferred block under a normal section: its row, the rule, the total with it added.
void blocco_differito(StampaLiquidazione& s, const char* ultima, Valuta imponibile, Valuta imposta,
                      TotaliSezione& tot) {
    s.riga("Operazioni con");
    s.riga("iva differita ");
    s.riga("e con imposta");
    s.riga(ultima);
    s.riga("corrente periodo " + importo(imponibile) + importo(imposta));
    s.riga(s.riga_importi());
    // `tot` belongs to the caller: adding here is what carries the deferred tax into the value the
    // section returns, and from there into the balance.
    tot.imponibile += imponibile;
    tot.imposta += imposta;
    s.riga(riga_totale(tot.imponibile, tot.imposta));
}

}  // namespace

// Prints the purchases in three parts, deductible, non-deductible and exempt, and returns the
// deductible tax for `calcola_saldo`.
Valuta stampa_acquisti(StampaLiquidazione& s, const SommeCodici& somme, const SommeSospese& sospese,
                       const FormatoEsenti& esenti) {
    testata_sezione(s, "                   IVA ACQUISTI", "IVA NORMALE");
    TotaliSezione tot = stampa_aliquote(s, somme, false);
    s.riga(s.riga_sezione());
    // The tax alone decides on the block. When the period's deferred tax comes to zero, nothing is
    // printed and the deferred taxable amount stays out of the total too. The sales section goes
    // by the same test.
    if (!sospese.imposta_periodo.zero()) {
        blocco_differito(s, "detraibile nel", sospese.imponibile_periodo, sospese.imposta_periodo, tot);
        s.riga(s.riga_sezione());
    }
    // The tax that counts is fixed before the non-deductible section, whose total is printed and
    // then dropped. With 220.00 of normal tax, 30.00 deferred and paid in the period and 50.00
    // non-deductible, the result is 250.00.
    const Valuta iva_acquisti = tot.imposta;

    s.riga("  ");
    s.riga("IVA INDETRAIBILE");
    s.riga(INTESTAZIONE_ALIQUOTE);
    stampa_aliquote(s, somme, true);
    s.riga(s.riga_sezione());
    stampa_esenti(s, somme, esenti);
    return iva_acquisti;
}

// The tax returned already includes the deferred tax collected in the period, added by
// `blocco_differito`. The exempt block comes after it and changes nothing in the result.
Valuta stampa_vendite(StampaLiquidazione& s, const SommeCodici& somme, const SommeSospese& sospese,
                      const FormatoEsenti& esenti) {
    testata_sezione(s, "                   IVA VENDITE ", "IVA NORMALE");
    TotaliSezione tot = stampa_aliquote(s, somme, false);
    if (!sospese.imposta_periodo.zero())
        blocco_differito(s, "esigibile nel", sospese.imponibile_periodo, sospese.imposta_periodo, tot);
    s.riga(s.riga_sezione());
    stampa_esenti(s, somme, esenti);
    return tot.imposta;
}

// Taxed and exempt codes share one table and one total here, unlike in the other two sections. An
// exempt code shows its description where a taxed one shows its rate.
Valuta stampa_corrispettivi(StampaLiquidazione& s, const SommeCodici& somme, bool descrizioni) {
    s.riga("                  CORRISPETTIVI");
    s.riga(s.riga_sezione());
    s.riga(INTESTAZIONE_ALIQUOTE);
    TotaliSezione tot;
    for (const SommaCodice& v : somme.righe) {
        if (v.imponibile.zero() && v.imposta.zero()) continue;
        const RecCodiceIva& c = v.codice.codice;
        // `riga_aliquota` is called without the description, because the line below appends it for
        // both kinds of row. Asking for it here too would print it twice on taxed rows.
        std::string r = !v.codice.esente() ? riga_aliquota(c, v.imponibile, v.imposta, false)
                                           : riga_esente(c.descrizione, v.imponibile) + importo(v.imposta);
        if (descrizioni) r += "  " + c.descrizione;
        s.riga(r);
        tot.imponibile += v.imponibile;
        tot.imposta += v.imposta;
    }
    s.riga(s.riga_sezione());
    s.riga(riga_totale(tot.imponibile, tot.imposta));
    s.riga(s.riga_sezione());
    s.riga("  ");
    return tot.imposta;
}

// ---- Apportionment ----

int somma_acquisti_ventilazione(Contesto& ctx, const CodiciRegistrati& codici, const FiltroRegistro& f,
                                const std::array<std::string, 5>& esclusi, int, SommeCodici& s) {
    using R = RecIvaAcquisti;
    // The lines read are not passed through `conta`: the base of the apportionment is made of the
    // purchases in the months read, whichever settlement they went into.
    RigheRegistro quali = righe(f);
    quali.con_differite = true;  // the deferred mark is not looked at
    // Excluded codes compare as the lines carry theirs, folded: "r5" excludes what "R5" does.
    std::array<std::string, 5> piegati;
    for (std::size_t i = 0; i < esclusi.size(); ++i) piegati[i] = codice_piegato(esclusi[i]);
    return scorri_righe<R>(ctx, apri_iva_acquisti, chiudi_iva_acquisti, R::Indice::Primaria,
                           selezione_registro(quali, &R::mese, &R::imponibile, &R::codice_iva, &R::aliquota,
                                              &R::percentuale_indetraibile, &R::imposta, &R::periodo_liquidazione),
                           quali, ARCHIVIO_IVA_ACQUISTI, POSIZIONE_SCANSIONE_LIQUIDAZIONE, [&](const R& r) {
                               const auto c = codici.riga(r);
                               if (!c) return;
                               const bool escluso =
                                   std::find(piegati.begin(), piegati.end(), c->codice.codice_iva) != piegati.end();
                               // A line enters the base when its code is known, deductible, taxed
                               // and not among the excluded ones. Any one of the four failing
                               // leaves it out without stopping the scan.
                               if (!c->indetraibile() && !c->esente() && !escluso)
                                   s.aggiungi(*c, Valuta::da_double(r.imponibile), Valuta::da_double(r.imposta));
                           });
}

std::vector<VoceVentilazione> ripartisci_corrispettivi(const SommeCodici& acquisti, Valuta importo_corrispettivi) {
    Valuta totale;
    for (const SommaCodice& r : acquisti.righe) totale += r.imponibile + r.imposta;
    std::vector<VoceVentilazione> voci;
    // With no purchases, or a total that is not positive, there is nothing to divide by. The empty
    // result is also a signal: `liquida_periodo` passes `voci.empty()` on, so that the print says
    // why the section has no rows.
    if (totale <= Valuta()) return voci;
    for (const SommaCodice& r : acquisti.righe) {
        if (r.imponibile <= Valuta()) continue;
        const double aliquota = r.codice.codice.aliquota;
        // (taxable + VAT) × amount ÷ total, then less its VAT; kept at four decimals.
        VoceVentilazione v;
        v.aliquota = aliquota;
        v.imponibile = importo_corrispettivi.quota_scorporata(r.imponibile + r.imposta, totale,
                                                              Valuta::da_double(aliquota));
        v.imposta = iva_riga(v.imponibile, aliquota);
        voci.push_back(v);
    }
    return voci;
}

Valuta stampa_ventilazione(StampaLiquidazione& s, const std::vector<VoceVentilazione>& voci, bool acquisti_nulli,
                           int righe_finali) {
    s.riga("           VENTILAZIONE IVA CORRISPETTIVI");
    s.riga(s.riga_sezione());
    s.riga(INTESTAZIONE_ALIQUOTE);
    if (acquisti_nulli) s.riga(MSG_VENTILAZIONE_NULLA);
    TotaliSezione tot;
    for (const VoceVentilazione& v : voci) {
        // The totals are taken before the skip below: a share without tax has no row of its own,
        // yet its taxable amount is in the total printed.
        tot.imponibile += v.imponibile;
        tot.imposta += v.imposta;
        if (v.imposta <= Valuta()) continue;
        // `riga_aliquota` reads nothing but the rate when no description is asked for, so a record
        // with the rate alone is enough.
        RecCodiceIva c;
        c.aliquota = v.aliquota;
        s.riga(riga_aliquota(c, v.imponibile, v.imposta, false));
    }
    s.riga(s.riga_sezione());
    s.riga(riga_totale(tot.imponibile, tot.imposta));
    for (int i = 0; i < righe_finali; ++i) s.riga(" ");
    return tot.imposta;
}

// ---- Balance ----

Saldo calcola_saldo(const DatiSaldo& d) {
    // The signs run through all the settlement code: a positive balance is a credit and a negative
    // one a debit. When rounding is asked for, each tax is rounded on its own before the sum. The
    // previous balance is taken as it stands, because it was already settled as a figure.
    Saldo s;
    s.precedente = d.precedente;
    s.acquisti = d.arrotonda ? d.acquisti.arrotonda_euro() : d.acquisti;
    s.vendite = d.arrotonda ? d.vendite.arrotonda_euro() : d.vendite;
    s.corrispettivi = d.arrotonda ? d.corrispettivi.arrotonda_euro() : d.corrispettivi;
    s.detraibile = s.acquisti;
    s.pro_rata = d.pro_rata;
    if (d.pro_rata) {
        // the whole percentage as a fixed-point rate: p % is p × 100 cents
        s.detraibile = s.acquisti.percentuale_al_centesimo(Valuta::da_centesimi(100LL * *d.pro_rata));
        // A percentage of a whole amount is seldom whole, so the result is rounded again: 33% of
        // 501.00 is 165.33, which becomes 165.00.
        if (d.arrotonda) s.detraibile = s.detraibile.arrotonda_euro();
    }
    // For example, 100.00 carried in, 500.00 of purchase tax at a pro-rata of 80 and 900.00 of
    // sales tax give 100.00 + 400.00 - 900.00, a debit of 400.00. At a rate of 1.00 the interest
    // is 4.00 and the total due 404.00.
    s.saldo = s.precedente + s.detraibile - s.vendite - s.corrispettivi;
    // Interest needs a positive rate and a debit strictly above the minimum; a debit equal to the
    // minimum bears none. When it is not due, `interessi` stays unset and `stampa_saldo` prints
    // neither its row nor the total due. The interest does not change `saldo` itself.
    if (d.tasso_interessi && *d.tasso_interessi > Valuta() && s.saldo < Valuta() && s.saldo.assoluto() > d.minimo) {
        const Valuta debito = s.saldo.assoluto();
        s.interessi = debito.percentuale_al_centesimo(*d.tasso_interessi);
        s.totale_a_debito = *s.interessi + debito;
    }
    return s;
}

// The amounts of the previous and the final balance are printed without sign, so their labels
// alone tell a credit from a debit. Zero is shown as a credit.
void stampa_saldo(StampaLiquidazione& s, const Saldo& saldo) {
    s.riga(riga_saldo(saldo.precedente >= Valuta() ? "Credito precedente:" : "Debito precedente :",
                      saldo.precedente.assoluto()));
    s.riga(riga_saldo("Iva acquisti:", saldo.acquisti));
    if (saldo.pro_rata) {
        // "##0" in three columns; a longer text keeps its first three characters.
        std::string p = std::to_string(*saldo.pro_rata);
        p = p.size() > 3 ? p.substr(0, 3) : std::string(3 - p.size(), ' ') + p;
        s.riga("Pro-rata " + p + "%" + a_destra(saldo.detraibile.formatta(), 21));
    }
    s.riga(riga_saldo("Iva vendite:", saldo.vendite));
    if (saldo.mostra_corrispettivi) s.riga(riga_saldo("Iva corrispettivi:", saldo.corrispettivi));
    s.riga(s.riga_sezione());
    s.riga(riga_saldo(saldo.saldo >= Valuta() ? ETICHETTA_CREDITO : ETICHETTA_DEBITO, saldo.saldo.assoluto()));
    if (saldo.interessi) {
        s.riga(riga_saldo("Interessi:", *saldo.interessi));
        s.riga(s.riga_sezione());
        s.riga(riga_saldo("Totale a debito:", saldo.totale_a_debito));
    }
    s.riga(s.riga_sezione());
    s.riga(" ");
}

// Decides what the next period carries in. A credit goes on whole, and so does a debit below the
// minimum, as a negative figure; a debit that reaches the minimum leaves zero. With a minimum of
// 25.00, a balance of 40.00 stores 40.00, -10.00 stores -10.00 and -25.00 stores 0.00. Interest is
// not part of it.
Valuta saldo_da_registrare(const Saldo& saldo, Valuta minimo) {
    return saldo.saldo > Valuta() || saldo.saldo.assoluto() < minimo ? saldo.saldo : Valuta();
}

// Informs about the tax of the period's operations that falls in later ones. It takes no part in
// the balance, and a side whose later tax comes to zero is left out.
void stampa_successive(StampaLiquidazione& s, const SommeSospese& acquisti, const SommeSospese& vendite) {
    auto blocco = [&](const char* intestazione, const char* imp, const SommeSospese& v) {
        s.riga("Operazioni effettuate nel");
        s.riga("periodo corrente ma con");
        s.riga(std::string(intestazione) + imp + "       Imposta");
        s.riga("periodi successivi    " + a_destra(v.imponibile_successivo.formatta(), 13) +
               a_destra(v.imposta_successiva.formatta(), 14));
        s.riga(s.riga_sezione());
    };
    if (!acquisti.imposta_successiva.zero()) {
        blocco("imposta detraibile nei    ", "     Imp.", acquisti);
        s.riga(" ");
    }
    if (!vendite.imposta_successiva.zero()) blocco("imposta esigibile nei    ", "      Imp.", vendite);
}

// An empty note takes no row, so a second note given alone moves up to the place of the first.
void stampa_note(StampaLiquidazione& s, const std::string& nota1, const std::string& nota2) {
    for (const std::string* n : {&nota1, &nota2})
        if (!n->empty()) s.riga(core::primi_caratteri(*n, MAX_NOTA));
}

const FormatoRegistro& formato_liquidazione(TipoLiquidazione tipo) {
    return FORMATI_LIQUIDAZIONE[static_cast<int>(tipo)];
}

// Returns all the slots or nothing, and has already reported the failure when it returns nothing.
std::optional<TabellaRegistro> carica_codici_liquidazione(Contesto& ctx, TipoLiquidazione tipo) {
    const FormatoRegistro& f = formato_liquidazione(tipo);
    TabellaRegistro t{};
    for (int n = 0; n < NUMERO_SLOT; ++n) {
        RecCodiceIva rec;
        const int s = leggi_slot(ctx, n, rec);
        if (s != STATO_OK) {
            // A slot taken for empty would leave its lines out of the totals.
            errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_CODICI_IVA,
                            posizione_slot_registro(f.base_posizione_codici, n));
            return std::nullopt;
        }
        // A slot that reads well but has no code leaves its entry empty instead of being skipped,
        // so the index in the table still equals the slot number.
        if (!rec.codice_iva.empty()) t[static_cast<std::size_t>(n)].codice = std::move(rec);
    }
    return t;
}

// An empty result means the failure has been reported, so callers just stop. The file is closed
// whether or not the read succeeded.
std::optional<RecSaldiIva> leggi_saldi_liquidazione(Contesto& ctx, int posizione) {
    RecSaldiIva saldi;
    File<RecSaldiIva> si;
    if (apri_saldi_iva(ctx, si) != STATO_OK) return std::nullopt;  // reported by the opening
    const int s = si.leggi_uguale(CHIAVE_SALDI_IVA, saldi);
    errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_SALDI_IVA, posizione);
    chiudi_saldi_iva(ctx, si);
    if (s != STATO_OK) return std::nullopt;
    return saldi;
}

// ---- The periodic settlement ----

std::string titolo_liquidazione(const Contesto& ctx, TipoPeriodo tipo, int numero) {
    // The month's number is used directly as the index of its name, so it must be in range by now;
    // `liquida_periodo` checks the options before it builds the title.
    const std::string periodo = tipo == TipoPeriodo::Mensile
                                    ? "Mese: " + ctx.nomi_mesi[static_cast<std::size_t>(numero)]
                                    : std::to_string(numero) + "° Trimestre";
    return TITOLO_LIQUIDAZIONE + periodo + "  Anno: " + ctx.anno_lavoro;
}

bool controlla_importo_ventilazione(Contesto& ctx, bool ventilazione, Valuta importo) {
    if (!ventilazione || importo > Valuta()) return true;
    ctx.messaggio(MSG_IMPORTO_MANCANTE, MSG_ATTENZIONE, TITOLO_ERRORE);
    return false;
}

// Just the amount for the apportionment has a message of its own; a value outside its range is
// refused with false alone. The limits are inclusive. The pro-rata and the interest rate are
// checked even when their options are off, so a stray value there refuses the run as well.
bool controlla_liquidazione(Contesto& ctx, const OpzioniLiquidazione& o) {
    if (!controlla_importo_ventilazione(ctx, o.ventilazione, o.importo_corrispettivi)) return false;
    const bool mensile = o.tipo == TipoPeriodo::Mensile;
    return o.numero >= 1 && o.numero <= (mensile ? 12 : 4) && o.righe_salto >= 0 &&
           o.righe_salto <= MAX_RIGHE_SALTO && o.percentuale_pro_rata >= 0 && o.percentuale_pro_rata <= MAX_PRO_RATA &&
           o.tasso_interessi >= Valuta() && o.tasso_interessi <= Valuta::da_centesimi(MAX_TASSO_INTERESSI_CENTESIMI);
}

namespace {

// The two blocks of deferred VAT a settlement prints and keeps: settled in the period, left to later periods.
struct BloccoSospese {
    Valuta SommeSospese::*imponibile;
    Valuta SommeSospese::*imposta;
    std::optional<SospeseStampate> CifreLiquidazione::*tenuto;
};
// Ties the sums of each deferred block to the place where its figures are stored. `come_stampate`
// reads back through this table what the last step of `liquida_periodo` writes through it, so a
// new block added here reaches both.
constexpr BloccoSospese BLOCCHI_SOSPESE[] = {
    {&SommeSospese::imponibile_periodo, &SommeSospese::imposta_periodo, &CifreLiquidazione::correnti},
    {&SommeSospese::imponibile_successivo, &SommeSospese::imposta_successiva, &CifreLiquidazione::successive},
};

// The blocks `stampata` kept, in place of those summed now.
void come_stampate(const CifreLiquidazione& stampata, SommeSospese& acquisti, SommeSospese& vendite) {
    // A block that the stored figures do not hold keeps the sums just made; the others are
    // replaced on both sides, purchases and sales together.
    for (const BloccoSospese& b : BLOCCHI_SOSPESE)
        if (const std::optional<SospeseStampate>& v = stampata.*b.tenuto) {
            acquisti.*b.imponibile = v->imponibile_acquisti;
            acquisti.*b.imposta = v->imposta_acquisti;
            vendite.*b.imponibile = v->imponibile_vendite;
            vendite.*b.imposta = v->imposta_vendite;
        }
}

}  // namespace

// Prints a settlement and returns what its registration needs, but stores nothing itself. Options
// out of range give `Rifiutata`; after a failed read `out` comes back with its initial outcome,
// and `Stampata` is set once the document is closed. Callers should look at the outcome before
// using any figure.
RisultatoLiquidazione liquida_periodo(Contesto& ctx, ControlloStampa& vsp, const OpzioniLiquidazione& o) {
    RisultatoLiquidazione out;
    if (!controlla_liquidazione(ctx, o)) {
        out.esito = EsitoLiquidazione::Rifiutata;
        return out;
    }
    const bool mensile = o.tipo == TipoPeriodo::Mensile;
    const std::optional<TabellaRegistro> codici = carica_codici_liquidazione(ctx);
    if (!codici) return out;
    const std::optional<RecSaldiIva> saldi = leggi_saldi_liquidazione(ctx);
    if (!saldi) return out;
    PeriodoIva periodo;
    if (periodo_da_liquidare(ctx, o.tipo, o.numero, periodo, &out.presi) != STATO_OK) return out;
    LiquidazioniStampate stampate;
    if (leggi_liquidazioni_stampate(ctx, stampate) != STATO_OK) return out;
    // Settled for good: by the codes its print counted by, whatever the table says since.
    const CifreLiquidazione* stampata = stampate.del_periodo(periodo_liquidazione(o.tipo, o.numero));
    // Two views of the codes are needed. `tabella` is the one stored with a definitive run, while
    // `registrati` is the one by which register lines are matched to a code during the sums.
    const TabellaRegistro& tabella = stampata ? stampata->codici : *codici;
    const CodiciRegistrati registrati =
        CodiciRegistrati::del_periodo(*codici, periodo_liquidazione(o.tipo, o.numero), stampata);

    OpzioniRegistro r;
    r.intestazione = o.intestazione;
    // A definitive run holds its document: the balance is stored only once it went out.
    r.anteprima = o.anteprima || o.definitiva;
    r.righe_salto = o.righe_salto;
    r.titolo = titolo_liquidazione(ctx, o.tipo, o.numero);
    StampaLiquidazione s(ctx, vsp, formato_liquidazione(TipoLiquidazione::Periodica), r,
                         o.descrizioni ? LARGHEZZA_RIGA_SEZIONE_DESCRIZIONI : LARGHEZZA_RIGA_SEZIONE, o.descrizioni);
    s.intestazione();
    RecSaldiIva copia = *saldi;
    DatiSaldo d;
    d.precedente = Valuta::da_double(campo_saldi(copia, periodo.campo_saldo));
    // Settled for good: the balance it carried in, as its print showed it.
    if (stampata) d.precedente = stampata->precedente;
    d.minimo = Valuta::da_double(ctx.rec_param_lettura.importo_minimo_iva);
    const int campo = campo_del_periodo(o.tipo, o.numero);
    // Keeps the field the balance came from and the period's own field, with the values read
    // before anything was summed. `da_liquidazione` passes them on to the registration.
    out.saldi_letti = {{periodo.campo_saldo, campo_saldi(copia, periodo.campo_saldo)},
                       {campo, campo_saldi(copia, campo)}};

    const FiltroRegistro filtro = filtro_periodo(periodo);
    SommeCodici acquisti, vendite;
    SommeSospese sospese_acquisti, sospese_vendite;
    // The four sums are made before the first section is printed, and the first failure skips the
    // rest. A section is thus not printed from figures that could not be read in full.
    if (somma_acquisti(ctx, registrati, filtro, acquisti) != STATO_OK ||
        somma_sospese(ctx, LatoSospese::Acquisti, periodo, {}, sospese_acquisti) != STATO_OK ||
        somma_vendite(ctx, registrati, filtro, vendite) != STATO_OK ||
        somma_sospese(ctx, LatoSospese::Vendite, periodo, {}, sospese_vendite) != STATO_OK)
        return out;
    // The deferred VAT is what its first print showed, settled now or left to later periods: an item paid,
    // moved or changed since, or one an earlier version's entry can no longer be shown to hold, is still in that
    // print as it was.
    if (stampata) come_stampate(*stampata, sospese_acquisti, sospese_vendite);
    d.acquisti = stampa_acquisti(s, acquisti, sospese_acquisti);
    d.vendite = stampa_vendite(s, vendite, sospese_vendite);

    // The receipts' tax comes from one of two sources, never from both: the apportionment of a
    // given amount over the purchases, or the receipts register itself.
    if (o.ventilazione) {
        // The purchases of the year up to the period's end.
        FiltroRegistro anno = filtro;
        anno.mese_da = "01";
        anno.tenute.reset();
        SommeCodici base;
        const int posizione = mensile ? POSIZIONE_VENTILAZIONE_MENSILE : POSIZIONE_VENTILAZIONE_MENSILE + o.numero;
        if (somma_acquisti_ventilazione(ctx, registrati, anno, o.codici_esclusi, posizione, base) != STATO_OK) return out;
        const auto voci = ripartisci_corrispettivi(base, o.importo_corrispettivi);
        d.corrispettivi = stampa_ventilazione(s, voci, voci.empty());
    } else {
        SommeCodici corrispettivi;
        if (somma_corrispettivi(ctx, registrati, filtro, corrispettivi) != STATO_OK) return out;
        d.corrispettivi = stampa_corrispettivi(s, corrispettivi, o.descrizioni);
    }

    d.arrotonda = o.arrotonda;
    if (o.pro_rata) d.pro_rata = o.percentuale_pro_rata;
    if (o.interessi) d.tasso_interessi = o.tasso_interessi;
    out.saldo = calcola_saldo(d);
    // The replacement has to come before the print, the stored figures and `saldo_da_registrare`,
    // because all three read `out.saldo`. Moved further down, a reprint would show one balance and
    // register another.
    if (stampata) {
        // The balance as its print showed it, whatever options the reprint is run with.
        out.saldo.acquisti = stampata->acquisti;
        out.saldo.detraibile = stampata->detraibile;
        out.saldo.vendite = stampata->vendite;
        out.saldo.corrispettivi = stampata->corrispettivi;
        out.saldo.saldo = stampata->saldo;
    }
    stampa_saldo(s, out.saldo);
    stampa_successive(s, sospese_acquisti, sospese_vendite);
    stampa_note(s, o.nota1, o.nota2);
    for (const std::string& r : righe_documenti_presi(out.presi)) s.riga(r);
    // A definitive run also returns two texts: the documents the settlement holds and the figures
    // it showed. They are made from the same period and the same balance as the print, since the
    // registration relies on them later instead of summing again.
    if (o.definitiva) {
        ImprontaStampa documenti;
        if (voci_liquidazione(ctx, periodo, documenti) != STATO_OK) return out;
        out.impronta = documenti.testo();
        CifreLiquidazione cifre;
        // The codes come from `tabella`, so a second definitive run of the same period stores
        // again the codes of the print it repeats and not those of today's table.
        for (std::size_t n = 0; n < tabella.size(); ++n) cifre.codici[n].codice = tabella[n].codice;
        cifre.precedente = out.saldo.precedente;
        cifre.acquisti = out.saldo.acquisti;
        cifre.detraibile = out.saldo.detraibile;
        cifre.vendite = out.saldo.vendite;
        cifre.corrispettivi = out.saldo.corrispettivi;
        cifre.saldo = out.saldo.saldo;
        for (const BloccoSospese& b : BLOCCHI_SOSPESE)
            cifre.*b.tenuto = SospeseStampate{sospese_acquisti.*b.imponibile, sospese_acquisti.*b.imposta,
                                              sospese_vendite.*b.imponibile, sospese_vendite.*b.imposta};
        out.cifre = testo_cifre(cifre);
    }
    s.chiudi();
    out.esito = EsitoLiquidazione::Stampata;
    out.da_registrare = saldo_da_registrare(out.saldo, d.minimo);
    return out;
}

SaldoLiquidazione::SaldoLiquidazione(Contesto& ctx, const OpzioniLiquidazione& o)
    : SaldoIva(ctx, campo_del_periodo(o.tipo, o.numero), POSIZIONE_SALDO_LETTURA, POSIZIONE_SALDO_SCRITTURA),
      ctx_(ctx), o_(o) {}

// Gives a period's figures without printing. A stored print answers first, with no new sum;
// otherwise the situation is worked out with today's codes and the prints stored so far. An empty
// result means that a read failed.
std::optional<SituazioneIva> situazione_del_periodo(Contesto& ctx, TipoPeriodo tipo, int numero) {
    PeriodoIva p;
    if (periodo_da_liquidare(ctx, tipo, numero, p) != STATO_OK) return std::nullopt;
    LiquidazioniStampate stampate;
    if (leggi_liquidazioni_stampate(ctx, stampate) != STATO_OK) return std::nullopt;
    // What is stored: the balance of its last print.
    if (const CifreLiquidazione* c = stampate.ultima_del_periodo(periodo_liquidazione(tipo, numero)))
        return situazione_stampata(*c);
    const std::optional<TabellaRegistro> codici = carica_codici_liquidazione(ctx);
    if (!codici) return std::nullopt;
    return calcola_situazione(ctx, p, CodiciRegistrati(*codici, stampate));
}

// Builds the name under which a settlement is stored: month 3 is "M03", month 12 is "M12", quarter
// 2 is "T2". `tipo_liquidato` reads the kind back from the first letter and `liquidato` compares
// the whole name, so the format cannot change without losing the settlements already stored.
std::string periodo_liquidazione(TipoPeriodo tipo, int numero) {
    const std::string n = std::to_string(numero);
    return tipo == TipoPeriodo::Mensile ? "M" + std::string(n.size() < 2 ? "0" : "") + n : "T" + n;
}

namespace {

// The limit handed to `documenti_e_date` by each refusal that lists documents.
constexpr std::size_t MAX_TARDIVI_NOMINATI = 10;

bool liquidato(const std::vector<RecStampaDefinitiva>& stampate, TipoPeriodo tipo, int n) {
    return std::any_of(stampate.begin(), stampate.end(),
                       [&](const RecStampaDefinitiva& r) { return r.periodo == periodo_liquidazione(tipo, n); });
}

int ultimo_periodo(TipoPeriodo tipo) { return tipo == TipoPeriodo::Mensile ? 12 : 4; }

// "di Gennaio", "del 1° trimestre"
std::string del_periodo(const Contesto& ctx, TipoPeriodo tipo, int n) {
    return (tipo == TipoPeriodo::Mensile ? "di " : "del ") +
           nome_periodo_liquidazione(ctx, periodo_liquidazione(tipo, n));
}

// Marks the month of a "yyyymmdd" date when it falls in `anno`: with the year "2025", "20250314"
// marks month 3. An empty or short date, or one of another year, is passed over. The entries are
// used from 1 to 12, so index 0 has no meaning.
void segna_mese(ContenutoAnno& c, const std::string& anno, const std::string& data) {
    if (data.size() < 6 || data.compare(0, 4, anno) != 0) return;
    const int m = std::atoi(data.substr(4, 2).c_str());
    if (m >= 1 && m <= 12) c.mesi_con_iva[static_cast<std::size_t>(m)] = true;
}

}  // namespace

// The first name with a known letter decides for the whole year, which holds because
// `rifiuto_seguito` refuses a definitive run of the other kind. Empty when nothing has been
// settled for good.
std::optional<TipoPeriodo> tipo_liquidato(const std::vector<RecStampaDefinitiva>& stampate) {
    for (const RecStampaDefinitiva& r : stampate) {
        if (r.periodo.starts_with("M")) return TipoPeriodo::Mensile;
        if (r.periodo.starts_with("T")) return TipoPeriodo::Trimestrale;
    }
    return std::nullopt;
}

// Collects what the checks on the chain need: which months have VAT entries, from the three
// registers and both files of deferred items, and the balances stored. The first failed read ends
// it, and `c` is then incomplete.
int leggi_contenuto_anno(Contesto& ctx, ContenutoAnno& c) {
    c = {};
    auto mese = [&](const std::string& m) {
        const int n = std::atoi(m.c_str());
        if (n >= 1 && n <= 12) c.mesi_con_iva[static_cast<std::size_t>(n)] = true;
    };
    // The sums are used here for their scan alone: the table has no codes and `somme` is thrown
    // away, while the callback notes the month of each line.
    const CodiciRegistrati nessun_codice(TabellaRegistro{});
    FiltroRegistro anno;
    anno.differite = true;  // a line whose VAT falls later is an entry of its month too
    SommeCodici somme;
    int s = somma_acquisti(ctx, nessun_codice, anno, somme, [&](const RecIvaAcquisti& r) { mese(r.mese); });
    if (s == STATO_OK)
        s = somma_vendite(ctx, nessun_codice, anno, somme, [&](const RecIvaVendite& r) { mese(r.mese); });
    if (s == STATO_OK) {
        Selezione<RecIvaCorrispettivi> sel;
        sel.campi(&RecIvaCorrispettivi::mese, &RecIvaCorrispettivi::codice_iva)
            .dove(&RecIvaCorrispettivi::codice_iva, Confronto::Diverso, std::string{});
        s = scorri_corrispettivi(ctx, sel, [&](const RecIvaCorrispettivi& r) {
            if (!r.codice_iva.empty()) mese(r.mese);
        });
    }
    for (const LatoSospese lato : {LatoSospese::Acquisti, LatoSospese::Vendite}) {
        if (s != STATO_OK) break;
        const auto data = data_riferimento(lato);
        Selezione<RecIvaSospesa> sel;
        // There is no lower limit on the date, because an item of an earlier year may be settled
        // in this one; `segna_mese` then drops the dates that fall in other years.
        sel.campi(data, &RecIvaSospesa::data_incasso).dove(data, Confronto::AlPiu, ctx.anno_lavoro + "1231");
        s = scorri_sospese(ctx, lato, sel, [&](const RecIvaSospesa& r) {
            // An item marks two months, that of its document and that in which its tax is settled.
            // One dated in February and settled in May gives both months an entry.
            segna_mese(c, ctx.anno_lavoro, r.*data);
            segna_mese(c, ctx.anno_lavoro, data_liquidazione_sospesa(r.*data, r.data_incasso));
        });
    }
    if (s != STATO_OK) return s;
    // The failure was reported by the call itself, so the status returned is the silent one and
    // callers do not report it a second time.
    const std::optional<RecSaldiIva> saldi = leggi_saldi_liquidazione(ctx);
    if (!saldi) return STATO_SILENZIOSO;
    c.saldi = *saldi;
    return STATO_OK;
}

// Finds the first period before `numero` that has to be settled before it, and why; a number of 0
// means that none does. Suppose February is settled and May is asked for: the search starts from
// March. If March has neither entries nor a balance to carry and April has entries, April is
// returned.
PeriodoInAttesa periodo_in_attesa(const ContenutoAnno& c, TipoPeriodo tipo, int numero,
                                  const std::vector<RecStampaDefinitiva>& stampate) {
    RecSaldiIva saldi = c.saldi;
    const bool mensile = tipo == TipoPeriodo::Mensile;
    // A period before one settled for good is closed, settled or passed over: it waits for nothing.
    int da = 1;
    for (int k = 1; k < numero && k <= ultimo_periodo(tipo); ++k)
        if (liquidato(stampate, tipo, k)) da = k + 1;
    for (int k = da; k < numero && k <= ultimo_periodo(tipo); ++k) {
        // Quarter k covers the months from 3k - 2 to 3k, so quarter 2 looks at months 4, 5 and 6.
        const int primo_mese = mensile ? k : 3 * k - 2;
        const int ultimo_mese = mensile ? k : 3 * k;
        for (int m = primo_mese; m <= ultimo_mese; ++m)
            if (c.mesi_con_iva[static_cast<std::size_t>(m)]) return {k, Attesa::Registrazioni};
        // A period without entries may still hold up the chain when a balance comes into it. It
        // waits unless its own field, or that of a later period before `numero`, already holds a
        // balance, which shows that the amount was carried on.
        if (campo_saldi(saldi, periodo_iva({}, tipo, k).campo_saldo) == 0) continue;
        bool preso = false;  // a later field holds a balance of its own: carried on from there
        for (int j = k; j < numero && !preso; ++j) preso = campo_saldi(saldi, campo_del_periodo(tipo, j)) != 0;
        if (!preso) return {k, Attesa::Saldo};
    }
    return {};
}

namespace {

// As fuori_seguito_liquidazione; `letto` false when the refusal comes of a failed read.
std::string rifiuto_seguito(Contesto& ctx, TipoPeriodo tipo, int numero,
                            const std::vector<RecStampaDefinitiva>& stampate, bool& letto) {
    // The checks run from the kind of the year to the later settlements, the late documents, those
    // awaited by the journal and by the registers, and last the earlier periods. The first that
    // fails gives the text, so one reason is told at a time. An empty text means the period can be
    // settled for good.
    letto = true;
    const std::optional<TipoPeriodo> dell_anno = tipo_liquidato(stampate);
    if (dell_anno && *dell_anno != tipo) {
        const bool mesi = *dell_anno == TipoPeriodo::Mensile;
        return "La liquidazione iva del " + ctx.anno_lavoro + " è stampata in definitivo per " +
               (mesi ? "mesi" : "trimestri") + ": nello stesso anno non si può stampare in definitivo una " +
               "liquidazione " + (mesi ? "trimestrale" : "mensile");
    }
    // A later period settled for good carried the balance without this one's, and the chain goes on from it.
    for (int k = numero + 1; k <= ultimo_periodo(tipo); ++k) {
        if (!liquidato(stampate, tipo, k)) continue;
        // What a document of the period passed over is told, as its save tells it.
        Registrato r;
        r.liquidazione(periodo_iva(ctx.anno_lavoro, tipo, numero).mesi.front(), DATA_REGISTRAZIONE);
        return "La liquidazione iva " + del_periodo(ctx, tipo, k) + " è stampata in definitivo: quella " +
               del_periodo(ctx, tipo, numero) +
               " non si può più stampare in definitivo, perché la liquidazione " + del_periodo(ctx, tipo, k) +
               " ha già riportato il saldo senza di essa. " +
               testo_prime_date(ctx, prime_date(ctx, ctx.hnd_pr, r), r,
                                "Un documento che cade in un periodo liquidato va registrato con");
    }
    // Every document of the periods the chain went past is in a settlement, or the credit or debit is lost.
    int ultimo = 0;
    for (int k = 1; k < numero; ++k)
        if (liquidato(stampate, tipo, k)) ultimo = k;
    // Those another book's print holds can no longer move: this settlement takes them (`periodo_da_liquidare`).
    std::vector<DocumentoAtteso> tardivi, presi;
    if (documenti_fuori_liquidazione(ctx, tipo, ultimo, tardivi, presi) != STATO_OK) {
        letto = false;
        return "La liquidazione iva " + del_periodo(ctx, tipo, numero) +
               " non è stampata in definitivo: i documenti dei periodi liquidati non si possono leggere";
    }
    if (!tardivi.empty()) {
        const bool uno = tardivi.size() == 1;
        return "La liquidazione iva " + del_periodo(ctx, tipo, numero) + " non si può stampare in definitivo: " +
               documenti_e_date(ctx, tardivi,
                                std::string(uno ? " cade" : " cadono") +
                                    " in un periodo già chiuso dalla liquidazione iva " +
                                    del_periodo(ctx, tipo, ultimo) + " e non " + (uno ? "è" : "sono") +
                                    " in nessuna liquidazione",
                                MAX_TARDIVI_NOMINATI);
    }
    // Nor a document whose posting the journal waits for: counted here, it could move no more.
    AttesiDalGiornale attesi;
    std::vector<DocumentoAtteso> del_periodo_attesi;
    if (documenti_attesi_dal_giornale(ctx, attesi) != STATO_OK ||
        documenti_del_periodo_attesi(ctx, periodo_iva(ctx.anno_lavoro, tipo, numero), attesi, del_periodo_attesi) !=
            STATO_OK)
        return "La liquidazione iva " + del_periodo(ctx, tipo, numero) +
               " non è stampata in definitivo: il giornale di contabilità non si può leggere";
    if (!del_periodo_attesi.empty())
        return "La liquidazione iva " + del_periodo(ctx, tipo, numero) + " non si può stampare in definitivo: " +
               documenti_e_date(ctx, del_periodo_attesi, testo_attesi_dal_giornale(attesi, del_periodo_attesi.size()),
                                MAX_TARDIVI_NOMINATI);
    // Nor a document its register printed for good without it waits for, for the same reason.
    std::vector<DocumentoAtteso> dei_registri;
    if (documenti_del_periodo_attesi_dai_registri(ctx, periodo_iva(ctx.anno_lavoro, tipo, numero), attesi,
                                                  dei_registri) != STATO_OK) {
        letto = false;
        return "La liquidazione iva " + del_periodo(ctx, tipo, numero) +
               " non è stampata in definitivo: i registri iva non si possono leggere";
    }
    if (!dei_registri.empty()) {
        const bool uno = dei_registri.size() == 1;
        return "La liquidazione iva " + del_periodo(ctx, tipo, numero) + " non si può stampare in definitivo: " +
               documenti_e_date(ctx, dei_registri,
                                std::string(uno ? " non è" : " non sono") +
                                    " nel registro iva, stampato in definitivo fino a un mese successivo, che " +
                                    (uno ? "la attende: liquidata, non si potrebbe" : "le attende: liquidate, non si "
                                                                                      "potrebbero") +
                                    " più spostare",
                                MAX_TARDIVI_NOMINATI);
    }
    // This check reads the whole year and comes after the others. It is the one that keeps the
    // chain whole: an earlier period with entries, or with a balance to carry, must be settled
    // first.
    ContenutoAnno c;
    if (leggi_contenuto_anno(ctx, c) != STATO_OK) {
        letto = false;
        return "La liquidazione iva " + del_periodo(ctx, tipo, numero) +
               " non è stampata in definitivo: i periodi che la precedono non si possono leggere";
    }
    const PeriodoInAttesa a = periodo_in_attesa(c, tipo, numero, stampate);
    if (a.numero == 0) return {};
    return "La liquidazione iva " + del_periodo(ctx, tipo, a.numero) + " non è stampata in definitivo e " +
           (a.perche == Attesa::Registrazioni ? "ha registrazioni iva" : "ha un saldo da riportare") +
           ": va stampata in definitivo prima di quella " + del_periodo(ctx, tipo, numero) +
           ", perché ogni periodo riporta il saldo del precedente";
}

}  // namespace

// For callers that need the text alone; `SaldoLiquidazione::fuori_seguito` also keeps the
// difference between a rule and a failed read.
std::string fuori_seguito_liquidazione(Contesto& ctx, TipoPeriodo tipo, int numero,
                                       const std::vector<RecStampaDefinitiva>& stampate) {
    bool letto;
    return rifiuto_seguito(ctx, tipo, numero, stampate, letto);
}

// Fills in the period and the documents a settlement of it takes beyond its own months. If it is
// settled for good, these come from its print and from the period marked on the lines. If not,
// they are the late documents that can no longer move, provided this is the period due to take
// them. `nomi`, when given, gets their names in the order found.
int periodo_da_liquidare(Contesto& ctx, TipoPeriodo tipo, int numero, PeriodoIva& p, std::vector<std::string>* nomi) {
    p = periodo_iva(ctx.anno_lavoro, tipo, numero);
    if (nomi) nomi->clear();
    auto prendi = [&](const std::string& chiave, const std::string& nome) {
        // The set tells whether the key is new, so a document met twice is named once.
        if (p.presi.insert(chiave).second && nomi) nomi->push_back(nome);
    };
    std::vector<RecStampaDefinitiva> stampate;
    int s = leggi_stampate(ctx, LIBRO_LIQUIDAZIONE, stampate, POSIZIONE_LETTURA_STAMPATE);
    // An empty kind differs from `tipo` as well, so a year with nothing settled, or settled by the
    // other kind, leaves here with the plain calendar period.
    if (s != STATO_OK || tipo_liquidato(stampate) != tipo) return s;
    if (liquidato(stampate, tipo, numero)) {
        p.stampato = true;
        // Settled for good: what its print held (one an earlier version stored without its entries, its
        // months), those of earlier months named in the order the registers give.
        VociStampate tenute;
        if ((s = leggi_voci_stampate(ctx, LIBRO_LIQUIDAZIONE, tenute)) != STATO_OK)
            return errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_LETTURA_STAMPATE);
        const std::string periodo = periodo_liquidazione(tipo, numero);
        if (std::none_of(tenute.senza_voci.begin(), tenute.senza_voci.end(),
                         [&](const RecStampaDefinitiva& r) { return r.periodo == periodo; })) {
            // The set is created before it is filled, so an empty one says that the print held no
            // document. Left unset, it says that the print kept no list, and the months decide
            // instead.
            p.tenute.emplace();
            for (const auto& [chiave, v] : tenute.voci)
                if (v.periodo == periodo) p.tenute->insert(chiave);
        }
        if (numero == 1) return STATO_OK;
        // Builds one stretch from January to the end of the period before. For quarter 3 it has
        // the months "01" to "06" and ends where quarter 2 ends. The name is cleared because the
        // stretch is no settlement of its own.
        PeriodoIva prima = periodo_iva(ctx.anno_lavoro, tipo, 1);
        const PeriodoIva precedente = periodo_iva(ctx.anno_lavoro, tipo, numero - 1);
        prima.mesi.clear();
        for (int m = 1; m <= std::atoi(precedente.mesi.back().c_str()); ++m)
            prima.mesi.push_back((m < 10 ? "0" : "") + std::to_string(m));
        prima.fine = precedente.fine;
        prima.nome.clear();
        // A document of those months whose lines carry the period was taken by it, whichever print listed it
        // first (one an earlier release's print left out).
        ImprontaStampa voci;
        std::map<std::string, std::string> periodi;
        if ((s = voci_liquidazione(ctx, prima, voci, {}, &periodi)) != STATO_OK) return s;
        for (const auto& [chiave, v] : ImprontaStampa::voci(voci.testo())) {
            const VociStampate::Voce* t = tenute.trova(chiave);
            const auto r = periodi.find(chiave);
            // The period marked on the document's lines prevails; the list of the prints is asked
            // only when the scan gave no period for that key. The name comes from the print when
            // it has one, otherwise from the scan.
            if (r != periodi.end() ? r->second == periodo : t && t->periodo == periodo)
                prendi(chiave, t ? t->nome : v.first);
        }
        return STATO_OK;
    }
    int ultimo = 0;
    for (int k = 1; k <= ultimo_periodo(tipo); ++k) {
        if (!liquidato(stampate, tipo, k)) continue;
        if (k > numero) return STATO_OK;  // the chain went past it
        ultimo = k;
    }
    if (ultimo == 0) return STATO_OK;
    std::vector<DocumentoAtteso> attesi, presi;
    if ((s = documenti_fuori_liquidazione(ctx, tipo, ultimo, attesi, presi)) != STATO_OK || presi.empty()) return s;
    // With period 2 the last settled, period 3 takes the late documents at once. Period 5 takes
    // them only if neither 3 nor 4 is waiting; otherwise they are left to the one that waits, so
    // that two settlements do not both count them.
    if (numero > ultimo + 1) {
        // A period between waits: it is the one that takes them.
        ContenutoAnno c;
        if ((s = leggi_contenuto_anno(ctx, c)) != STATO_OK) return s;
        if (periodo_in_attesa(c, tipo, numero, stampate).numero != 0) return STATO_OK;
    }
    for (const DocumentoAtteso& d : presi) prendi(d.chiave, d.nome);
    return STATO_OK;
}

// The notice printed at the foot of the settlement, one row for each document taken from a period
// already settled. With none there are no rows at all, not even the blank one.
std::vector<std::string> righe_documenti_presi(const std::vector<std::string>& presi) {
    if (presi.empty()) return {};
    const bool uno = presi.size() == 1;
    std::vector<std::string> righe{" ", std::string("Comprende ") + (uno ? "il documento di un periodo già liquidato"
                                                                         : "i documenti di periodi già liquidati"),
                                   "che una stampa in definitivo del giornale o di un registro iva contiene:"};
    for (const std::string& p : presi) righe.push_back("- " + p);
    return righe;
}

std::string testo_liquidazione_presi(const Contesto& ctx, TipoPeriodo tipo, int numero,
                                     const std::vector<std::string>& presi) {
    std::string elenco;
    for (const std::string& p : presi) elenco += "\n" + p;
    const bool uno = presi.size() == 1;
    return "La liquidazione iva in definitivo " + del_periodo(ctx, tipo, numero) + " ha compreso " +
           (uno ? "il documento, di un periodo già liquidato," : "i documenti, di periodi già liquidati,") +
           " che una stampa in definitivo del giornale o di un registro iva contiene e che non si " +
           (uno ? "può" : "possono") + " più spostare:" + elenco;
}

std::optional<PeriodoLiquidazione> liquidazione_da_proporre(Contesto& ctx, TipoPeriodo tipo) {
    std::vector<RecStampaDefinitiva> stampate;
    if (leggi_stampate(ctx, LIBRO_LIQUIDAZIONE, stampate, POSIZIONE_LETTURA_STAMPATE) != STATO_OK) return std::nullopt;
    // A year already settled in part keeps its kind, whatever kind the caller asks for.
    tipo = tipo_liquidato(stampate).value_or(tipo);
    ContenutoAnno c;
    if (leggi_contenuto_anno(ctx, c) != STATO_OK) return std::nullopt;
    int ultimo = 0;
    for (int n = 1; n <= ultimo_periodo(tipo); ++n)
        if (liquidato(stampate, tipo, n)) ultimo = n;
    RecSaldiIva saldi = c.saldi;
    // Never a period before the last settled for good: none of them can be settled any more.
    for (int n = ultimo + 1; n <= ultimo_periodo(tipo); ++n) {
        if (periodo_in_attesa(c, tipo, n, stampate).numero != 0) continue;
        const int primo_mese = tipo == TipoPeriodo::Mensile ? n : 3 * n - 2;
        const int ultimo_mese = tipo == TipoPeriodo::Mensile ? n : 3 * n;
        // The period after the last one settled is proposed even when it is empty, so the chain
        // can go on. With nothing settled yet, a period needs a balance coming in or a month with
        // entries: in a year whose first entry is in May, with no balance carried in, the fifth
        // month is proposed. After the last period of the year is settled there is nothing to
        // propose.
        bool ha = n == ultimo + 1 && ultimo > 0;
        ha = ha || campo_saldi(saldi, periodo_iva({}, tipo, n).campo_saldo) != 0;
        for (int m = primo_mese; m <= ultimo_mese; ++m) ha = ha || c.mesi_con_iva[static_cast<std::size_t>(m)];
        if (ha) return PeriodoLiquidazione{tipo, n};
    }
    return std::nullopt;
}

std::string SaldoLiquidazione::periodo() const { return periodo_liquidazione(o_.tipo, o_.numero); }

std::string SaldoLiquidazione::nome_periodo(const std::string& periodo) const {
    return nome_periodo_liquidazione(ctx_, periodo);
}

std::string SaldoLiquidazione::descrizione(const std::string& periodo) const {
    return std::string("della liquidazione iva ") + (periodo.starts_with("T") ? "del " : "di ") +
           nome_periodo(periodo);
}

// Splits a refusal in two, since they are handled differently: one that comes from a rule, and one
// that comes from a failed read, already told. Both flags are set again at each call and are false
// when nothing stands in the way.
std::string SaldoLiquidazione::fuori_seguito(const std::vector<RecStampaDefinitiva>& stampate) {
    bool letto;
    std::string no = rifiuto_seguito(ctx_, o_.tipo, o_.numero, stampate, letto);
    rifiutata_dalla_regola_ = !no.empty() && letto;
    rifiuto_detto_ = !no.empty() && !letto;
    return no;
}

// Empty when the period has no definitive print, so there is nothing to ask.
std::string SaldoLiquidazione::domanda_ristampa() const {
    for (const RecStampaDefinitiva& r : stampate())
        if (r.periodo == periodo())
            return "La liquidazione iva " + std::string(o_.tipo == TipoPeriodo::Mensile ? "di " : "del ") +
                   nome_periodo(periodo()) + " è già stampata in definitivo: stampare di nuovo in definitivo?";
    return {};
}

namespace {

// Gives `periodo` to the lines of the open register `h` that the settlement of `f` counts and that carry no period
// yet; receipts lines only with a code (`con_codice`), as the settlement counts them.
template <class R>
int segna_periodo(File<R>& h, const FiltroRegistro& f, bool con_codice) {
    // The lines to mark are gathered during the scan and updated after it, so no record changes
    // while the scan is still going through the file. The filter is the one the sums use, late
    // lines of earlier months included, so that what is marked is what was counted.
    const RigheRegistro quali = righe(f);
    std::vector<std::pair<std::string, R>> da_segnare;
    auto scansione = h.scorri();
    for (const R& r : scansione) {
        if (!r.periodo_liquidazione.empty() || r.mese < quali.mese_da || r.mese > quali.mese_a ||
            !della_sezione(r.registro, quali.sezione, quali.con_differite) || (con_codice && r.codice_iva.empty()) ||
            !conta(f, r))
            continue;
        da_segnare.emplace_back(h.chiave_record(), r);
        da_segnare.back().second.periodo_liquidazione = f.periodo;
    }
    // The status of the scan is the starting value: if the read failed, the loop stops before its
    // first update. A failed update likewise ends the marking and is returned.
    int s = scansione.stato();
    for (const auto& [chiave, r] : da_segnare) {
        if (s != STATO_OK) break;
        s = h.aggiorna_campi(chiave, r, &R::periodo_liquidazione);
    }
    return s;
}

// The register is closed after a failure too, and the status returned is that of the marking.
template <class R>
int segna_registro(Contesto& ctx, int (*apri)(Contesto&, File<R>&), int (*chiudi)(Contesto&, File<R>&),
                   const FiltroRegistro& f, bool con_codice) {
    File<R> h;
    int s = apri(ctx, h);
    if (s != STATO_OK) return s;
    s = segna_periodo(h, f, con_codice);
    chiudi(ctx, h);
    return s;
}

}  // namespace

// Marks the lines of the three registers with the period that settled them; `rifiuto_seguito` and
// `periodo_da_liquidare` can then tell a settled document from a late one. The period is worked
// out again, so the late documents it took are marked along with those of its months. The first
// failure stops the rest, so the caller must run this inside a unit of work it can undo.
int segna_righe_liquidate(Contesto& ctx, TipoPeriodo tipo, int numero) {
    PeriodoIva p;
    int s = periodo_da_liquidare(ctx, tipo, numero, p);
    if (s != STATO_OK) return s;
    const FiltroRegistro f = filtro_periodo(p);
    FiltroRegistro ricevute = f;
    ricevute.differite = true;  // receipts carry no deferred mark
    s = segna_registro(ctx, apri_iva_acquisti, chiudi_iva_acquisti, f, false);
    if (s == STATO_OK) s = segna_registro(ctx, apri_iva_vendite, chiudi_iva_vendite, f, false);
    if (s == STATO_OK) s = segna_registro(ctx, apri_iva_corrispettivi, chiudi_iva_corrispettivi, ricevute, true);
    return s;
}

// Writes the balance first and marks the lines after it, within the same unit, so that a
// settlement is not stored without its lines marked. A failed status from either step is returned
// to the caller.
int SaldoLiquidazione::scrivi_testo(Segnalazioni& s, const std::string& testo) {
    int x = SaldoIva::scrivi_testo(s, testo);
    if (x != STATO_OK) return x;
    // The text names the period's field ("3:120"): an unfinished print said to have gone out may be of another
    // period of the year's kind.
    const int campo = std::atoi(testo.c_str());
    // The number read stops at the colon, so "3:120" gives 3. A value outside the periods of this
    // kind falls back on the period of the options.
    const int numero = campo >= 1 && campo <= ultimo_periodo(o_.tipo) ? campo : o_.numero;
    // No message box while the unit is open: a failed read is noted, said once the unit has ended.
    Messaggi* const messaggi = ctx_.messaggi;
    ctx_.messaggi = nullptr;
    x = segna_righe_liquidate(ctx_, o_.tipo, numero);
    ctx_.messaggi = messaggi;
    // With the message box off, a silent status would leave the user with no word of the failure,
    // so a text is noted in its place. Other statuses go through as archive errors.
    if (x == STATO_SILENZIOSO)
        s.messaggio("I registri iva non si possono leggere: la liquidazione non è registrata", MSG_ATTENZIONE,
                    TITOLO_ERRORE);
    else
        s.errore_archivio(x, OP_REGISTRAZIONE_DATI, ARCHIVIO_IVA_ACQUISTI, posizione_scrittura());
    return x;
}

// Builds the text of the documents with the same two calls `liquida_periodo` makes for a
// definitive run, so that the two texts can be compared. After a failure `testo` is empty and the
// status must be looked at, because an empty text alone does not mean that there are no documents.
int SaldoLiquidazione::righe_ora(std::string& testo) {
    testo.clear();
    ImprontaStampa documenti;
    PeriodoIva p;
    int s = periodo_da_liquidare(ctx_, o_.tipo, o_.numero, p);
    if (s == STATO_OK) s = voci_liquidazione(ctx_, p, documenti);
    if (s == STATO_OK) testo = documenti.testo();
    return s;
}

// Must run before the registration, which works from these values. The two texts are filled by a
// definitive run alone; a plain print leaves them empty.
void SaldoLiquidazione::da_liquidazione(const RisultatoLiquidazione& r) {
    importo = r.da_registrare;
    letti = r.saldi_letti;
    impronta(r.impronta);
    cifre(r.cifre);
}

// `r` must come from a definitive run that ended as `Stampata`, made with the same `o`: the
// options name the period to write, while the amounts and the texts come from the result, and
// nothing here checks one against the other.
EsitoSaldo registra_liquidazione(Contesto& ctx, const OpzioniLiquidazione& o, const RisultatoLiquidazione& r) {
    SaldoLiquidazione d(ctx, o);
    d.da_liquidazione(r);
    return esito_saldo(d, registra_definitiva(ctx, d));
}

}  // namespace vat
