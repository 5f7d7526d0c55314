/*
 * Works out the VAT position of a month or quarter: the balance carried in and the VAT on
 * purchases, sales and receipts. `periodo_iva` fixes the months, the dates and the balance field;
 * `calcola_situazione` then reads the balances record and five archives in turn, and asks
 * `conta_nel_periodo` or `conta_sospesa` about each line or item handed to it. The lambdas gather
 * the sums in one shared result, which is given out only when every read has ended well.
 */
#include "vat/situazione.h"

#include <cstdio>
#include <map>
#include <optional>

#include "accounts/iva_sospesa.h"
#include "core/errori.h"
#include "core/stampe_tenute.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "core/store/records/iva_acquisti.h"
#include "core/store/records/iva_corrispettivi.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/records/iva_vendite.h"
#include "vat/codici_registrati.h"
#include "vat/registro_vendite.h"

namespace vat {

using namespace core;

namespace {

// A month as two digits.
std::string due_cifre(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

// `numero` is taken as given, so it must already be 1 to 12 for a month or 1 to 4 for a quarter.
// `stampato`, `presi` and `tenute` are not filled here.
PeriodoIva periodo_iva(const std::string& anno, TipoPeriodo tipo, int numero) {
    PeriodoIva p;
    int primo, ultimo;
    if (tipo == TipoPeriodo::Mensile) {
        primo = ultimo = numero;
        // The balance carried in stands in the field of the period before: March reads field 2,
        // and January the previous year's credit. Quarters follow the same rule below, so this
        // must agree with the field a settlement balance is stored in.
        p.campo_saldo = numero == 1 ? CAMPO_CREDITO_ANNO_PRECEDENTE : numero - 1;
    } else {
        // Quarter 2 runs from month 3 * 2 - 2 = 4 to month 3 * 2 = 6.
        primo = 3 * numero - 2;
        ultimo = 3 * numero;
        p.campo_saldo = numero == 1 ? CAMPO_CREDITO_ANNO_PRECEDENTE : numero - 1;
    }
    for (int m = primo; m <= ultimo; ++m) p.mesi.push_back(due_cifre(m));
    p.inizio = anno + due_cifre(primo) + "01";
    // Day "31" serves shorter months too, because `sospesa_nel_periodo` compares dates as text:
    // "20240630" still sorts before "20240631".
    p.fine = anno + due_cifre(ultimo) + "31";
    p.nome = (tipo == TipoPeriodo::Mensile ? "M" + due_cifre(numero) : "T" + std::to_string(numero));
    return p;
}

bool conta_nel_periodo(const PeriodoIva& p, const std::string& mese, const std::string& periodo, bool differita,
                       const std::string& chiave) {
    // Two-digit months compare correctly as text ("09" before "10"). The empty test comes first
    // because `front` and `back` need an element.
    const bool propria = !p.mesi.empty() && mese >= p.mesi.front() && mese <= p.mesi.back();
    return conta_riga(p.nome, p.stampato, p.presi, p.tenute, propria, periodo, differita, [&] { return chiave; });
}

bool conta_sospesa(const PeriodoIva& p, bool nel_periodo, const std::string& chiave) {
    return conta_voce(p.presi, p.tenute, nel_periodo, [&] { return chiave; });
}

// A second quarter neither printed nor holding taken entries is read from "04"; with either, from
// "01". The wider range only offers more lines, and `conta_nel_periodo` still decides on each.
std::string primo_mese_letto(const std::set<std::string>& presi, const std::string& primo, bool stampato) {
    return presi.empty() && !stampato ? primo : std::string("01");
}

std::string primo_mese_letto(const PeriodoIva& p) {
    return primo_mese_letto(p.presi, p.mesi.empty() ? std::string("01") : p.mesi.front(), p.stampato);
}

// Integer division groups the months by three: April gives 3 / 3 + 1 = 2 and December 11 / 3 + 1 =
// 4.
int trimestre_del_mese(int mese) { return (mese - 1) / 3 + 1; }

// The reference points into `s`, so the same function serves for reading and for setting a field,
// and it holds only as long as the record does.
double& campo_saldi(RecSaldiIva& s, int n) {
    double* campi[] = {&s.saldo_periodo_01, &s.saldo_periodo_02, &s.saldo_periodo_03, &s.saldo_periodo_04,
                       &s.saldo_periodo_05, &s.saldo_periodo_06, &s.saldo_periodo_07, &s.saldo_periodo_08,
                       &s.saldo_periodo_09, &s.saldo_periodo_10, &s.saldo_periodo_11, &s.saldo_periodo_12,
                       &s.credito_anno_precedente};
    // Fields count from 1 and the array from 0, so field 3 is index 2. A number outside 1 to 13
    // answers with the previous year's credit, so callers must pass one in range to reach the
    // field they mean.
    return *campi[n >= 1 && n <= 13 ? n - 1 : 12];
}

bool sospesa_nel_periodo(const PeriodoIva& p, const std::string& data_riferimento, const std::string& data_incasso) {
    const std::string quando = data_liquidazione_sospesa(data_riferimento, data_incasso);
    // An item without a settlement date falls in no period; the first and last day are both
    // included.
    return !quando.empty() && quando >= p.inizio && quando <= p.fine;
}

// `periodo.mesi` must hold at least one month, since its last one bounds the scans. `codici` is
// consulted for purchases alone.
std::optional<SituazioneIva> calcola_situazione(Contesto& ctx, const PeriodoIva& periodo,
                                                const CodiciRegistrati& codici) {
    SituazioneIva out;
    // Every file is read whole, or nothing is shown: sums of a part would pass for the period's.
    bool letta = true;

    {
        File<RecSaldiIva> si;
        letta = apri_saldi_iva(ctx, si) == STATO_OK;
        if (letta) {
            RecSaldiIva saldi;
            int s = si.leggi_uguale("1", saldi);
            if (s == STATO_OK) {
                out.saldo_precedente = Valuta::da_double(campo_saldi(saldi, periodo.campo_saldo));
            } else {
                errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_SALDI_IVA, POSIZIONE_LETTURA_SALDI);
                // The status has gone through `errore_archivio` either way, but only a failure
                // other than a missing record ends the calculation.
                letta = s == STATO_NON_TROVATO;  // no balances record: nothing carried in
            }
            chiudi_saldi_iva(ctx, si);
        }
    }

    // The period's lines: every section, without the deferred mark, which counts through its items; from January
    // when it takes entries of earlier months.
    const RigheRegistro periodo_righe{primo_mese_letto(periodo), periodo.mesi.back(), {}, false};
    auto acquisto = [&](const RecIvaAcquisti& r) {
        if (!conta_nel_periodo(periodo, r.mese, r.periodo_liquidazione, false, chiave_liquidazione(r))) return;
        // A purchase line whose code is not found, or is non-deductible, adds no VAT even when it
        // falls in the period.
        const auto c = codici.riga(r);
        if (c && !c->indetraibile()) out.iva_acquisti += Valuta::da_double(r.imposta);
    };
    // Supplier items are placed by registration date and customer items, further down, by document
    // date. The flag in the key tells the two apart, as both archives use the same record type.
    auto sospesa_acquisto = [&](const RecIvaSospesa& r) {
        if (conta_sospesa(periodo, sospesa_nel_periodo(periodo, r.data_registrazione, r.data_incasso),
                          chiave_liquidazione(true, r)))
            out.iva_acquisti += Valuta::da_double(r.imposta);
    };
    auto vendita = [&](const RecIvaVendite& r) {
        if (conta_nel_periodo(periodo, r.mese, r.periodo_liquidazione, false, chiave_liquidazione(r)))
            out.iva_vendite += Valuta::da_double(r.imposta);
    };
    auto sospesa_vendita = [&](const RecIvaSospesa& r) {
        if (conta_sospesa(periodo, sospesa_nel_periodo(periodo, r.data_documento, r.data_incasso),
                          chiave_liquidazione(false, r)))
            out.iva_vendite += Valuta::da_double(r.imposta);
    };
    // Receipts lines count by month whatever their section.
    RigheRegistro ricevute = periodo_righe;
    // Only this flag differs from the other registers' selection; the months stay the same.
    ricevute.con_differite = true;
    auto corrispettivo = [&](const RecIvaCorrispettivi& r) {
        if (conta_nel_periodo(periodo, r.mese, r.periodo_liquidazione, false, chiave_liquidazione(r)))
            out.iva_corrispettivi += Valuta::da_double(r.imposta);
    };
    Selezione<RecIvaSospesa> voci;
    // One selection serves both item archives. A lambda that needs another field must have it
    // added here too, as only the selected ones are read.
    voci.campi(&RecIvaSospesa::data_registrazione, &RecIvaSospesa::data_documento, &RecIvaSospesa::data_incasso,
               &RecIvaSospesa::imposta, &RecIvaSospesa::chiave_documento, &RecIvaSospesa::codice_conto);
    using IA = RecIvaAcquisti;
    using IV = RecIvaVendite;
    using IC = RecIvaCorrispettivi;
    // The chain stops at the first failure and leaves the later archives unread. Items are scanned
    // beside the registers because marked lines are left out of `periodo_righe`; taking those
    // lines as well would count their VAT twice.
    letta = letta &&
            scorri_righe<IA>(ctx, apri_iva_acquisti, chiudi_iva_acquisti, IA::Indice::Primaria,
                             selezione_registro(periodo_righe, &IA::mese, &IA::numero_protocollo, &IA::codice_iva,
                                                &IA::aliquota, &IA::percentuale_indetraibile, &IA::imposta,
                                                &IA::periodo_liquidazione),
                             periodo_righe, ARCHIVIO_IVA_ACQUISTI, POSIZIONE_SCANSIONE_ACQUISTI, acquisto) == STATO_OK &&
            scorri_registro<RecIvaSospesa>(ctx, accounts::apri_iva_sospesa_fornitori,
                                           accounts::chiudi_iva_sospesa_fornitori, IndiceIvaSospesa::Primaria, voci,
                                           ARCHIVIO_IVA_SOSPESA_FORNITORI, POSIZIONE_SCANSIONE_SOSPESA_FORNITORI,
                                           sospesa_acquisto) == STATO_OK &&
            scorri_righe<IV>(ctx, apri_iva_vendite, chiudi_iva_vendite, IV::Indice::Primaria,
                             selezione_registro(periodo_righe, &IV::mese, &IV::numero_fattura, &IV::imposta,
                                                &IV::periodo_liquidazione),
                             periodo_righe, ARCHIVIO_IVA_VENDITE, POSIZIONE_SCANSIONE_VENDITE, vendita) == STATO_OK &&
            scorri_registro<RecIvaSospesa>(ctx, accounts::apri_iva_sospesa, accounts::chiudi_iva_sospesa,
                                           IndiceIvaSospesa::Primaria, voci, ARCHIVIO_IVA_SOSPESA,
                                           POSIZIONE_SCANSIONE_SOSPESA, sospesa_vendita) == STATO_OK &&
            scorri_righe<IC>(ctx, apri_iva_corrispettivi, chiudi_iva_corrispettivi, IC::Indice::Primaria,
                             selezione_registro(ricevute, &IC::mese, &IC::chiave_registro_numero, &IC::imposta,
                                                &IC::periodo_liquidazione),
                             ricevute, ARCHIVIO_IVA_CORRISPETTIVI, POSIZIONE_SCANSIONE_CORRISPETTIVI,
                             corrispettivo) == STATO_OK;
    // An empty answer means a failed read, which callers can tell from a period without movements,
    // whose sums are simply zero.
    if (!letta) return std::nullopt;
    return out;
}

}  // namespace vat
