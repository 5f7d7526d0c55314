/*
 * Recovers the non-deductible share of purchase register lines from the journal postings of their
 * documents. The journal is read first, into two net VAT sums per document, deductible and
 * non-deductible. Those sums are then matched against the document's register VAT by code, to find
 * which codes must lie on which side. The result overrides the share carried, or looked up, for a
 * line only where the two disagree on whether there is one at all. The three steps meet on the
 * document's register key and on the folded code, so both must be built alike throughout.
 */
#include "vat/quote_registrate.h"

#include <set>

#include "accounts/piano_conti.h"
#include "core/nomi.h"
#include "core/store/records/mov_contabile.h"
#include "journal/movimenti.h"
#include "vat/codici_iva.h"
#include "vat/registri_iva.h"
#include "vat/stampa_registro_acquisti.h"

namespace vat {

using namespace core;

namespace {

// What the purchase save appends to the description of a non-deductible row's VAT posted on the row's own
// account.
constexpr const char* SUFFISSO_IVA_INDETRAIBILE = " (Iva ind.)";
// More codes in one document than any purchase form has rows: its posting is not split.
constexpr std::size_t CODICI_MASSIMI = 16;

// The length test comes first because the subtraction is unsigned and would wrap when `testo` is
// shorter than `fine`.
bool termina_con(const std::string& testo, const std::string& fine) {
    return testo.size() >= fine.size() && testo.compare(testo.size() - fine.size(), fine.size(), fine) == 0;
}

std::string testo_quota(int16_t quota) {
    return quota > 0 ? "indetraibile al " + std::to_string(quota) + "%" : "detraibile";
}
const char* testo_postata(bool indetraibile) { return indetraibile ? "indetraibile" : "detraibile"; }

}  // namespace

int leggi_iva_postata(RecordStore& store, const NomeArchivio& giornale, std::map<std::string, IvaPostata>& out) {
    out.clear();
    File<RecMovContabile> mc;
    int s = mc.apri(store, giornale);
    // Taken as a missing journal: `out` is already empty, so every line later keeps the share it
    // carries or the one looked up.
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    if (s != STATO_OK) return s;
    using R = RecMovContabile;
    Selezione<R> sel;
    sel.campi(&R::numero_protocollo, &R::codice_conto, &R::importo_dare, &R::importo_avere, &R::numero_registrazione,
              &R::descrizione, &R::tipo_documento, &R::registro_iva)
        .dove(&R::registro_iva, Confronto::Diverso, "");
    std::map<std::string, std::set<std::string>> registrazioni;
    auto righe = mc.scorri(IndiceMovContabile::Primaria, sel);
    for (const R& r : righe) {
        if (!journal::tipo_acquisto(r.tipo_documento)) continue;
        const std::string chiave = r.registro_iva + r.numero_protocollo;
        // A set, so the many lines of one posting count as one number and only a second posting
        // makes the key ambiguous.
        registrazioni[chiave].insert(r.numero_registrazione);
        // Created before the account is looked at: a purchase posting without VAT lines still
        // leaves an entry, with both sums zero.
        IvaPostata& p = out[chiave];
        const Valuta importo = Valuta::da_double(r.importo_dare) - Valuta::da_double(r.importo_avere);
        // The account decides before the description: the suffix is tried only on lines outside
        // the two deductible accounts. Lines matching neither test, such as the cost or the party,
        // add nothing.
        if (r.codice_conto == accounts::CONTO_IVA_ACQUISTI ||
            r.codice_conto == accounts::CONTO_IVA_DETRAIBILITA_DIFFERITA)
            p.detraibile += importo;
        else if (r.codice_conto == accounts::CONTO_IVA_INDETRAIBILE ||
                 termina_con(r.descrizione, SUFFISSO_IVA_INDETRAIBILE))
            p.indetraibile += importo;
    }
    // A failed scan leaves `out` partly filled and its ambiguous keys still in it, so it must not
    // be used unless the status is good.
    if (righe.stato() != STATO_OK) return righe.stato();
    for (const auto& [chiave, numeri] : registrazioni)
        if (numeri.size() > 1) out.erase(chiave);
    return STATO_OK;
}

std::map<std::string, bool> indetraibili_postati(const IvaPostata& postata, const std::map<std::string, Valuta>& iva) {
    std::vector<std::pair<std::string, Valuta>> codici;
    // A zero amount fits either side and would only double the combinations without settling
    // anything.
    for (const auto& [codice, importo] : iva)
        if (!importo.zero()) codici.emplace_back(codice, importo);
    if (codici.empty() || codici.size() > CODICI_MASSIMI) return {};
    // Every way of putting each code on one side that gives both sums: a code on the same side in all of them
    // is shown there.
    const unsigned tutti = (1u << codici.size()) - 1;
    // Bit i stands for `codici[i]`, set when that code is taken as deductible. Both masks start
    // full and lose a bit at each valid split that contradicts it.
    unsigned sempre_detraibili = tutti, mai_detraibili = tutti;
    bool trovata = false;
    // With A 22, B 10 and C 10 against sums of 32 deductible and 10 non-deductible, the valid
    // splits are A+B and A+C. Only A's bit survives in `sempre_detraibili` and none in
    // `mai_detraibili`, so A is returned as false while B and C are left out. At 16 codes this
    // makes 65536 rounds.
    for (unsigned detraibili = 0; detraibili <= tutti; ++detraibili) {
        Valuta d, n;
        for (std::size_t i = 0; i < codici.size(); ++i) ((detraibili >> i) & 1u ? d : n) += codici[i].second;
        if (d != postata.detraibile || n != postata.indetraibile) continue;
        trovata = true;
        sempre_detraibili &= detraibili;
        mai_detraibili &= ~detraibili;
    }
    std::map<std::string, bool> out;
    if (!trovata) return out;
    for (std::size_t i = 0; i < codici.size(); ++i) {
        if ((sempre_detraibili >> i) & 1u) out[codici[i].first] = false;
        if ((mai_detraibili >> i) & 1u) out[codici[i].first] = true;
    }
    return out;
}

void quote_dai_movimenti(std::vector<std::pair<std::string, RecIvaAcquisti>>& righe,
                         const std::map<std::string, IvaPostata>& postate, const CodiciRegistrati& codici,
                         const PeriodiStampati& periodi, bool portate, const std::string& azienda,
                         const std::string& anno, std::vector<std::string>& nominate) {
    // Each document's VAT by code, once, then what its posting shows of each code.
    std::map<std::string, std::map<std::string, Valuta>> iva;
    // Lines of deferred sections are summed too, since the posting's deductible sum includes the
    // deferred VAT account.
    for (const auto& [chiave, r] : righe)
        if (postate.count(r.chiave_registro_protocollo))
            iva[r.chiave_registro_protocollo][codice_piegato(r.codice_iva)] += Valuta::da_double(r.imposta);
    std::map<std::string, std::map<std::string, bool>> mostrate;
    for (const auto& [documento, codici_documento] : iva)
        mostrate[documento] = indetraibili_postati(postate.at(documento), codici_documento);

    for (auto& [chiave, r] : righe) {
        // Settled before the posting is consulted, so a deferred line is never named as a
        // disagreement.
        if (sezione_differita(r.registro)) {
            r.percentuale_indetraibile = 0;
            continue;
        }
        bool stampata = false;
        // `stampata` is set only by the lookup and serves only the wording of the message below.
        const int16_t contata =
            portate ? r.percentuale_indetraibile
                    : codici.quota_contata(periodi.periodo(chiave_liquidazione(r), r.mese), r.codice_iva, &stampata);
        r.percentuale_indetraibile = contata;
        const auto documento = mostrate.find(r.chiave_registro_protocollo);
        if (documento == mostrate.end()) continue;
        const auto mostrata = documento->second.find(codice_piegato(r.codice_iva));
        if (mostrata == documento->second.end()) continue;
        const bool indetraibile = mostrata->second;
        // Only the side is compared, as the posting cannot tell a percentage. A share of 40 stays
        // 40 when the posting shows the code non-deductible and drops to 0 when it shows it
        // deductible; a share of 0 becomes the whole when the posting shows it non-deductible.
        if (indetraibile == (contata > 0)) continue;
        r.percentuale_indetraibile = indetraibile ? IVA_INDETRAIBILE_TOTALE : 0;
        nominate.push_back("Azienda " + azienda + ", anno " + anno + ", registro iva acquisti: " +
                           nome_protocollo_registro(r) + ", codice " + codice_piegato(r.codice_iva) +
                           ": la sua registrazione contabile porta l'iva come " + testo_postata(indetraibile) +
                           (portate    ? ", la riga la portava "
                            : stampata ? ", la liquidazione in definitivo che l'ha contata "
                                       : ", la tabella dei codici iva la dà ") +
                           testo_quota(contata) + "; resta " + testo_quota(r.percentuale_indetraibile) + ".");
    }
}

}  // namespace vat
