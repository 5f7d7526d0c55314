/*
 * Gathers the entries a VAT settlement is made of, one digest per document or released deferred
 * item, and sets them against what the definitive prints hold. voci_liquidazione is the shared
 * scan; the functions after it use its keys and months to find documents that missed a settlement,
 * or that the journal or the registers still wait for, and separa_fermi then sets apart those a
 * print already holds. The last part serves the removal or revision of one document:
 * StampatiDelDocumento::leggi must run before the writes, invariato after them, and the two states
 * are compared entry by entry. The comparison works because both sides build the keys and digest
 * the fields through the same helpers.
 */
#include "vat/liquidazione_voci.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "core/controlli.h"
#include "core/messaggi.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "core/store/records/stampa_definitiva.h"
#include "core/store/tracciato.h"
#include "journal/libro_giornale.h"
#include "journal/movimenti.h"
#include "journal/somme.h"
#include "journal/voci_rilasciate.h"
#include "vat/codici_iva.h"
#include "vat/liquidazione.h"
#include "vat/registri_iva.h"
#include "vat/stampa_registri.h"
#include "vat/voci_sospese.h"

namespace vat {

using namespace core;

// These fields are what a later comparison can see: a changed one alters the entry's digest, while
// one left out changes unnoticed. The protocol number is not fed in, because the register entry is
// named by it. `codice` arrives from the caller, so the folding is decided there and not here.
void digerisci_riga(ImprontaStampa& i, const RecIvaAcquisti& r, std::string_view codice) {
    i << r.data_registrazione << r.numero_documento << r.data_documento << r.codice_fornitore << codice
      << r.aliquota << r.registro << r.imponibile << r.imposta;
}

void digerisci_riga(ImprontaStampa& i, const RecIvaVendite& r, std::string_view codice) {
    i << r.data_registrazione << r.data_fattura << r.codice_cliente << codice << r.aliquota << r.registro
      << r.imponibile << r.imposta;
}

// Receipts digest the month itself, where purchases and sales digest their registration date, so
// moving a receipt to another month alters its digest even when number and document date stay the
// same.
void digerisci_riga(ImprontaStampa& i, const RecIvaCorrispettivi& r, std::string_view codice) {
    i << r.mese << r.numero_documento << r.data_documento << codice << r.aliquota << r.registro << r.imponibile
      << r.imposta;
}

// A code digests folded: one stored as typed ("22 ") and the same code folded are one line printed.
void digerisci_riga(ImprontaStampa& i, const RecIvaAcquisti& r) { digerisci_riga(i, r, codice_piegato(r.codice_iva)); }
void digerisci_riga(ImprontaStampa& i, const RecIvaVendite& r) { digerisci_riga(i, r, codice_piegato(r.codice_iva)); }
void digerisci_riga(ImprontaStampa& i, const RecIvaCorrispettivi& r) {
    digerisci_riga(i, r, codice_piegato(r.codice_iva));
}

void digerisci_riga(ImprontaStampa& i, const RecIvaSospesa& r) { digerisci_voce_sospesa(i, r); }

namespace {

constexpr int POSIZIONE_LETTURA_VOCI = 1095;

// A stored date as messages show it: "20250115" as "15/01/2025", a date stored as typed as it is.
std::string data_leggibile(const std::string& d) {
    const bool chiave =
        d.size() == 8 && std::all_of(d.begin(), d.end(), [](unsigned char c) { return std::isdigit(c); });
    return chiave ? formatta_data(chiave_a_data(d)) : d;
}

// The settlement's keys: the register and the document.
template <class R>
std::string chiave_voce(const R& r) {
    return chiave_liquidazione(r);
}
std::string chiave_voce(LatoSospese lato, const RecIvaSospesa& r) {
    return chiave_liquidazione(lato == LatoSospese::Acquisti, r);
}
// An item as the settlement of `p` names it among its entries: a period settled for good by an earlier version
// names the items it holds as that version did, so that its reprint finds its entries as they went out.
std::string chiave_voce(const PeriodoIva& p, LatoSospese lato, const RecIvaSospesa& r) {
    // The older name is returned only when the period holds both forms of the key. A period with
    // no `tenute`, or one that holds just the current form, gets the current key. Callers that ask
    // whether an item counts use the current form, and this one names the entry.
    std::string chiave = chiave_voce(lato, r);
    if (p.tenute && p.tenute->count(chiave)) {
        std::string precedente = chiave_liquidazione_precedente(lato == LatoSospese::Acquisti, r);
        if (p.tenute->count(precedente)) return precedente;
    }
    return chiave;
}

std::string nome_voce(const RecIvaAcquisti& r) {
    return "l'acquisto con protocollo " + numero_semplice(r.numero_protocollo) + " (sezione " +
           sezione_di(r.registro) + ") registrato il " + data_leggibile(r.data_registrazione) +
           ", documento n. " + r.numero_documento + " del " + data_leggibile(r.data_documento);
}
// The registration date is cut to ten characters before it is shown, so whatever the field holds
// after them stays out of the name; an eight-digit key passes whole.
std::string nome_voce(const RecIvaVendite& r) {
    return "la fattura n. " + numero_semplice(r.numero_fattura) + " (sezione " + sezione_di(r.registro) +
           ") del " + data_leggibile(r.data_fattura) + ", registrata il " +
           data_leggibile(r.data_registrazione.substr(0, 10));
}
std::string nome_voce(const RecIvaCorrispettivi& r) {
    return "il corrispettivo n. " + numero_semplice(r.numero_documento) + " (sezione " +
           sezione_di(r.registro) + ") del " + data_leggibile(r.data_documento);
}

// Takes the month out of a yyyymmdd key: "20250115" gives "01". Fewer than six characters give a
// blank month, which std::atoi later reads as 0.
std::string mese_di_data(const std::string& chiave) {
    return chiave.size() >= 6 ? chiave.substr(4, 2) : std::string{};
}

}  // namespace

// The instalment is named only when the document has more than one: rata 2 and rate 3 give " (rata
// 2 di 3)", while 1 of 1 adds nothing. A caller that could not place the item passes 0 and 0,
// which drops the words as well.
std::string nome_voce_sospesa(bool fornitori, const RecIvaSospesa& r, const std::string& parte, int rata, int rate) {
    std::string nome = std::string("l'iva sospesa del documento n. ") + r.numero_documento + " del " +
                       data_leggibile(r.data_documento);
    if (!parte.empty()) nome += " di " + parte;
    if (rate > 1) nome += " (rata " + std::to_string(rata) + " di " + std::to_string(rate) + ")";
    return nome + (fornitori ? ", pagata il " : ", incassata il ") + data_leggibile(r.data_incasso);
}

// Runs four kinds of scan in turn: purchases, sales, receipts, then the deferred items of both
// sides. Each starts only if those before it ended well, so on a failure `voci`, and what was told
// through `mese` and `periodi`, hold just the part already read. The caller must test the status
// before using them.
int voci_liquidazione(Contesto& ctx, const PeriodoIva& p, ImprontaStampa& voci,
                      const std::function<void(const std::string&, const std::string&)>& mese,
                      std::map<std::string, std::string>* periodi) {
    // `nome` is asked for a new entry only: an item's name reads the chart and its document's items.
    auto tieni = [&](const std::string& chiave, const std::function<std::string()>& nome,
                     const std::string& m) -> ImprontaStampa& {
        // Called for each line counted, not once per document: an invoice with three VAT lines
        // reports its key three times. Callers that want a document once keep a set of the keys or
        // names already taken.
        if (mese) mese(chiave, m);
        return voci.voce(chiave, nome);
    };
    auto riga = [&](const auto& r) -> ImprontaStampa& {
        const std::string chiave = chiave_voce(r);
        // Keeps the settled period of a document only while its lines agree on it. The first line
        // stores its value and a later line with another one blanks it; from then on the blank
        // stays, since a blank is either equal or cleared again. A document with one line settled
        // and one not therefore reads as not settled.
        if (periodi) {
            const auto [it, nuova] = periodi->try_emplace(chiave, r.periodo_liquidazione);
            if (it->second != r.periodo_liquidazione) it->second.clear();
        }
        return tieni(chiave, [&] { return nome_voce(r); }, r.mese);
    };
    // The lines the settlement's sums take, every field read; from January when it takes earlier documents.
    const RigheRegistro quali{primo_mese_letto(p), p.mesi.back(), "", false};
    using A = RecIvaAcquisti;
    int s =
        scorri_righe<A>(ctx, apri_iva_acquisti, chiudi_iva_acquisti, A::Indice::Primaria,
                        selezione_registro(quali, &A::mese, &A::numero_protocollo, &A::numero_documento,
                                           &A::data_documento, &A::codice_fornitore, &A::imponibile,
                                           &A::codice_iva, &A::aliquota, &A::imposta, &A::data_registrazione,
                                           &A::periodo_liquidazione),
                        quali, ARCHIVIO_IVA_ACQUISTI, POSIZIONE_SCANSIONE_LIQUIDAZIONE,
                        [&](const A& r) {
                            // The scan may start earlier than the period, so being read is not
                            // enough: conta_nel_periodo decides from the line's month, the period
                            // it already carries and its key. The sales and the receipts below go
                            // through the same test.
                            if (conta_nel_periodo(p, r.mese, r.periodo_liquidazione, false, chiave_voce(r)))
                                digerisci_riga(riga(r), r);
                        });
    using V = RecIvaVendite;
    if (s == STATO_OK)
        s = scorri_righe<V>(
            ctx, apri_iva_vendite, chiudi_iva_vendite, V::Indice::Primaria,
            selezione_registro(quali, &V::mese, &V::numero_fattura, &V::data_fattura, &V::codice_cliente,
                               &V::imponibile, &V::codice_iva, &V::aliquota, &V::imposta,
                               &V::data_registrazione, &V::periodo_liquidazione),
            quali, ARCHIVIO_IVA_VENDITE, POSIZIONE_SCANSIONE_LIQUIDAZIONE + 2,
            [&](const V& r) {
                if (conta_nel_periodo(p, r.mese, r.periodo_liquidazione, false, chiave_voce(r)))
                    digerisci_riga(riga(r), r);
            });
    // Receipt rows with no VAT code are kept out. StampatiDelDocumento::leggi_documento skips them
    // too, and the two must agree, or a document's entry read there would digest differently from
    // the settlement's.
    if (s == STATO_OK) {
        using R = RecIvaCorrispettivi;
        Selezione<R> sel;
        sel.dove(&R::mese, Confronto::AlMeno, quali.mese_da)
            .dove(&R::mese, Confronto::AlPiu, quali.mese_a)
            .dove(&R::codice_iva, Confronto::Diverso, std::string{});
        s = scorri_corrispettivi(ctx, sel, [&](const R& r) {
            if (!r.codice_iva.empty() && conta_nel_periodo(p, r.mese, r.periodo_liquidazione, false, chiave_voce(r)))
                digerisci_riga(riga(r), r);
        });
    }
    for (const LatoSospese lato : {LatoSospese::Acquisti, LatoSospese::Vendite}) {
        if (s != STATO_OK) break;
        // The two sides bound their items on different dates: purchases on the registration date,
        // sales on the document date. The same member pointer then feeds the classification and
        // the settlement day, so all three look at one date.
        auto data = lato == LatoSospese::Acquisti ? &RecIvaSospesa::data_registrazione
                                                  : &RecIvaSospesa::data_documento;
        Selezione<RecIvaSospesa> sel;
        sel.dove(data, Confronto::AlPiu, p.fine);
        // One object for the whole side, as it remembers the instalments of the documents it has
        // met; made anew for each item, it would read the archive again each time.
        NomiVociSospese nomi(ctx, lato == LatoSospese::Acquisti);
        s = scorri_sospese(ctx, lato, sel, [&](const RecIvaSospesa& r) {
            // An item is filed under the month of its settlement day, which can differ from its
            // document's month. It is tested under its current key but stored under the name the
            // period knows it by, which may be the earlier one.
            if (conta_sospesa(p, classifica_sospesa(p, r.*data, r.data_incasso) == ClasseSospesa::NelPeriodo,
                              chiave_voce(lato, r)))
                digerisci_riga(tieni(chiave_voce(p, lato, r), [&] { return nomi(r); },
                                     mese_di_data(data_liquidazione_sospesa(r.*data, r.data_incasso))),
                               r);
        });
    }
    return s;
}

// Finds the documents of the periods already settled that no settlement took. It runs the ordinary
// scan over one wide period, from January to the end of period `ultimo`, then drops what is known
// as settled, what lies in months whose entries were not kept, and what `quali` refuses. On
// success `documenti` has one element per document, with its name and the places it waits in.
int documenti_non_liquidati(Contesto& ctx, TipoPeriodo tipo, int ultimo, std::vector<DocumentoAtteso>& documenti,
                            const std::function<bool(const std::string&, const std::string&)>& quali) {
    documenti.clear();
    VociStampate tenute;
    int s = leggi_voci_stampate(ctx, LIBRO_LIQUIDAZIONE, tenute);
    if (s != STATO_OK)
        return errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_LETTURA_VOCI);
    // From the first day of the year to the end of the last period settled.
    PeriodoIva chiusi = periodo_iva(ctx.anno_lavoro, tipo, 1);
    // The first period serves as a base and is stretched: its months become "01" up to the last
    // month of period `ultimo`, and its end that period's end. With monthly settlements and ultimo
    // 5 the months run from "01" to "05"; with quarterly ones and ultimo 2, from "01" to "06".
    const PeriodoIva fine = periodo_iva(ctx.anno_lavoro, tipo, ultimo);
    chiusi.mesi.clear();
    for (int m = 1; m <= std::atoi(fine.mesi.back().c_str()); ++m)
        chiusi.mesi.push_back((m < 10 ? "0" : "") + std::to_string(m));
    chiusi.fine = fine.fine;
    chiusi.nome.clear();
    std::vector<std::pair<std::string, std::string>> mesi;
    ImprontaStampa voci;
    std::map<std::string, std::string> liquidate;
    s = voci_liquidazione(
        ctx, chiusi, voci, [&](const std::string& k, const std::string& m) { mesi.emplace_back(k, m); }, &liquidate);
    if (s != STATO_OK) return s;
    // The chain that went past a period before entries were kept is not known entry by entry: up to the last
    // such settlement every document counts as held, so that no year is blocked by what it held.
    int fino_a = 0;
    // Keeps the highest closing month among the settlements without entries. If the last of them
    // is April's, fino_a is 4 and only documents from May on can turn out late; with none it stays
    // 0 and no month is excluded.
    for (const RecStampaDefinitiva& r : tenute.senza_voci)
        fino_a = std::max(fino_a, mesi_del_periodo(r.periodo).second);
    std::unordered_map<std::string, std::string> nome;
    for (auto& [k, v] : ImprontaStampa::voci(voci.testo())) nome.emplace(std::move(k), std::move(v.first));
    std::set<std::string> detti;
    std::vector<std::pair<std::string, std::string>> tardivi;
    // A register line holds the period that counted it; a print's entry of its document says nothing of a line
    // an earlier release's print left out.
    auto liquidata = [&](const std::string& chiave) {
        // Only register lines fill `liquidate`, so a deferred item is not found there and is
        // judged by the entries the prints kept. For a register document the period on its lines
        // decides, and a blank one means late.
        const auto r = liquidate.find(chiave);
        return r != liquidate.end() ? !r->second.empty() : tenute.trova(chiave) != nullptr;
    };
    // The insertion into `detti` comes last on purpose: a key is marked as told only after it has
    // passed the other tests. A document with lines in two months, the first refused by `quali`,
    // can still be taken from the second.
    for (const auto& [chiave, mese] : mesi)
        if (!liquidata(chiave) && std::atoi(mese.c_str()) > fino_a && (!quali || quali(chiave, mese)) &&
            detti.insert(chiave).second)
            tardivi.emplace_back(chiave, mese);
    if (tardivi.empty()) return STATO_OK;
    // Their postings the journal waits for ask its day too.
    AttesiDalGiornale attesi;
    s = documenti_attesi_dal_giornale(ctx, attesi);
    if (s != STATO_OK)
        return errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_LETTURA_VOCI);
    for (const auto& [chiave, mese] : tardivi)
        documenti.push_back({chiave, nome[chiave], dove_del_documento(chiave, mese, attesi)});
    return STATO_OK;
}

// Splits the late documents in two: `attesi` keeps those that can still move, `presi` receives
// those some definitive print already holds. With no period settled, `ultimo` is 0 or less and
// both lists come back empty without a read.
int documenti_fuori_liquidazione(Contesto& ctx, TipoPeriodo tipo, int ultimo, std::vector<DocumentoAtteso>& attesi,
                                 std::vector<DocumentoAtteso>& presi) {
    attesi.clear();
    presi.clear();
    if (ultimo <= 0) return STATO_OK;
    int s = documenti_non_liquidati(ctx, tipo, ultimo, attesi);
    if (s != STATO_OK) return s;
    s = separa_fermi(ctx, attesi, presi);
    return errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_LETTURA_VOCI);
}

// The same search narrowed to one register section and one month. The caller does not know how the
// year is settled, so the kind of period and the last one settled are worked out from the
// definitive prints themselves. Documents that a print already holds are split off at the end and
// not returned.
int documenti_non_liquidati_del_registro(Contesto& ctx, bool acquisti, const std::string& sezione,
                                         const std::string& mese, std::vector<DocumentoAtteso>& documenti) {
    documenti.clear();
    File<RecStampaDefinitiva> h;
    int s = h.apri(*ctx.store, nome_file(ctx, STAMPE_DEFINITIVE));
    if (s == STATO_ERRORE_DOS) return STATO_OK;  // nothing settled for good in the year yet
    std::vector<std::pair<std::string, RecStampaDefinitiva>> voci;
    if (s == STATO_OK) s = leggi_stampe_libro(h, LIBRO_LIQUIDAZIONE, voci);
    if (s != STATO_OK)
        return errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_LETTURA_VOCI);
    std::vector<RecStampaDefinitiva> stampate;
    for (auto& v : voci)
        if (v.second.stato == STAMPA_FATTA) stampate.push_back(std::move(v.second));
    const std::optional<TipoPeriodo> tipo = tipo_liquidato(stampate);
    if (!tipo) return STATO_OK;
    int ultimo = 0;
    // Counts only periods of the kind in use, told by their first letter, and reads the number
    // after it: "M03" and "M05" in a monthly year give 5. If none matches, `ultimo` stays 0 and
    // the function ends with an empty list.
    for (const RecStampaDefinitiva& r : stampate)
        if (r.periodo.size() > 1 && r.periodo.front() == (*tipo == TipoPeriodo::Mensile ? 'M' : 'T'))
            ultimo = std::max(ultimo, std::atoi(r.periodo.c_str() + 1));
    // A month after the last period settled holds no late document.
    if (ultimo == 0 || std::atoi(mese.c_str()) > mesi_del_periodo(periodo_liquidazione(*tipo, ultimo)).second)
        return STATO_OK;
    // Built with an empty number, the key is the beginning that the section's documents share, so
    // starts_with selects them. Deferred items drop out here, since their keys begin with "S".
    const std::string prefisso = chiave_documento_iva(acquisti, sezione, "");
    s = documenti_non_liquidati(ctx, *tipo, ultimo, documenti, [&](const std::string& chiave, const std::string& m) {
        return m == mese && chiave.starts_with(prefisso);
    });
    if (s != STATO_OK) return s;
    std::vector<DocumentoAtteso> presi;
    s = separa_fermi(ctx, documenti, presi);
    return errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_LETTURA_VOCI);
}

// Returns the first match, or null when the journal does not wait for the key. The pointer leads
// into `documenti`, so it holds only as long as that vector is not changed.
const DocumentoAtteso* AttesiDalGiornale::trova(const std::string& chiave) const {
    for (const DocumentoAtteso& d : documenti)
        if (d.chiave == chiave) return &d;
    return nullptr;
}

// Lists what the journal still has to print, under the keys the settlement uses. One posting can
// give several elements: one for its own VAT document, if it has one, and one for each deferred
// item it released, all with the same name and places. Read failures are returned and not reported
// here, and may leave `out` partly filled.
int documenti_attesi_dal_giornale(Contesto& ctx, AttesiDalGiornale& out) {
    out = {};
    RecContatore giornale;
    int s = ctx.hnd_pr.leggi_uguale(journal::CHIAVE_CONTATORE_GIORNALE, giornale);
    if (s == STATO_NON_TROVATO) return STATO_OK;  // never printed for good: it waits for nothing
    if (s != STATO_OK) return s;
    out.fino_al = giornale.valore_testo;
    std::vector<RecMovContabile> attese;
    s = journal::registrazioni_attese(ctx, attese);
    if (s != STATO_OK) return s;
    // A collection or payment with VAT giro is waited for by the settlement of each item it released.
    journal::VociRilasciate rilasciate(ctx);
    for (const RecMovContabile& r : attese) {
        std::vector<RecIvaSospesa> voci;
        bool fornitori = false;
        if ((s = rilasciate.della_registrazione(r, voci, fornitori)) != STATO_OK) return s;
        Registrato dove;
        if ((s = journal::registrato_della_registrazione(ctx, r, voci, fornitori, dove)) != STATO_OK) return s;
        const std::string chiave = journal::chiave_iva_della_registrazione(r);
        if (!chiave.empty()) out.documenti.push_back({chiave, journal::nome_registrazione(r), dove});
        for (const RecIvaSospesa& v : voci)
            out.documenti.push_back({chiave_liquidazione(fornitori, v), journal::nome_registrazione(r), dove});
    }
    return STATO_OK;
}

// Says which books a document falls in. What the journal knows of it wins; otherwise the key and
// the month are enough: "A1/00044" with month "03" is the purchases register, section "1", month
// "03". A key of two characters or fewer, when not a deferred item's, gives an empty result.
Registrato dove_del_documento(const std::string& chiave, const std::string& mese, const AttesiDalGiornale& attesi) {
    if (const DocumentoAtteso* a = attesi.trova(chiave)) return a->dove;
    Registrato r;
    // This test must stay ahead of the one below. Deferred items' keys start with "SA" or "SV",
    // and read as a register key they would pass for a sale in section "A" or "V". The second
    // letter chooses between the payment and the collection date.
    if (chiave.starts_with("SA") || chiave.starts_with("SV")) {
        r.liquidazione(mese, chiave[1] == 'A' ? DATA_PAGAMENTO : DATA_INCASSO);
    } else if (chiave.size() > 2) {
        const std::string sezione = chiave.substr(1, 1);
        if (chiave[0] == 'C') r.registro(RegistroIva::Corrispettivi, sezione, mese, true, DATA_DOCUMENTO);
        else r.registro(chiave[0] == 'A' ? RegistroIva::Acquisti : RegistroIva::Vendite, sezione, mese, true);
    }
    return r;
}

// Returns the tail of a sentence: it starts with a space, follows the document names and has no
// full stop. `quanti` chooses between singular and plural, so it must be the number of documents
// named before it.
std::string testo_attesi_dal_giornale(const AttesiDalGiornale& attesi, std::size_t quanti) {
    const bool uno = quanti == 1;
    return std::string(uno ? " è una registrazione" : " sono registrazioni") +
           " che il giornale di contabilità, stampato in definitivo fino al " + data_leggibile(attesi.fino_al) +
           ", non ha in nessuna stampa e la sua prossima stampa in definitivo " + (uno ? "la" : "le") + " attende";
}

namespace {

// Whether any register document of `documenti` (a purchase, a sale, a day's receipts) has no posting in the
// journal: registered by hand, or its posting's lines all annulled one by one. Such a one has no revision. False
// when the journal cannot be read (its refusal then says the revision, as before).
bool senza_registrazione(Contesto& ctx, const std::vector<DocumentoAtteso>& documenti) {
    std::set<std::string> cercati;
    for (const DocumentoAtteso& d : documenti)
        if (!d.chiave.starts_with("S")) cercati.insert(d.chiave);
    if (cercati.empty()) return false;
    std::unordered_set<std::string> viste;
    Selezione<RecMovContabile> sel;
    const int s = journal::detail::righe_giornale(
        ctx, journal::Periodo{ctx.anno_lavoro, ctx.anno_lavoro + "1231", {}}, POSIZIONE_LETTURA_VOCI,
        journal::campi_attese(sel), [&](const RecMovContabile& r, const std::string&) {
            // A posting has several lines, so its key is asked on the first one met and the rest
            // are skipped. Each key found leaves `cercati`; whatever remains at the end of the
            // year's scan has no posting.
            if (viste.insert(r.numero_registrazione).second) cercati.erase(journal::chiave_iva_della_registrazione(r));
        });
    return s == STATO_OK && !cercati.empty();
}

}  // namespace

// Builds the message that names the documents, adds the reason `perche` and says from which date
// they can be registered again. At most `massimo` are named, but dates, number and postings are
// judged on the whole list: 12 documents with a limit of 10 end in " e altri 2".
std::string documenti_e_date(Contesto& ctx, const std::vector<DocumentoAtteso>& documenti, const std::string& perche,
                             std::size_t massimo) {
    if (documenti.empty()) return {};
    std::vector<std::vector<PrimaData>> date;
    for (const DocumentoAtteso& d : documenti) date.push_back(prime_date(ctx, ctx.hnd_pr, d.dove));
    // When the documents share the same first dates, these are said once in the closing sentence.
    // Otherwise each name carries its own in brackets and the closing sentence refers back to
    // them. date.front() exists here because an empty list has already returned.
    const bool una = std::all_of(date.begin(), date.end(), [&](const auto& d) { return d == date.front(); });
    std::string testo;
    for (std::size_t i = 0; i < documenti.size() && i < massimo; ++i) {
        testo += (i == 0 ? "" : "; ") + documenti[i].nome;
        if (!una && !date[i].empty())
            testo += " (" + testo_prime_date(ctx, date[i], documenti[i].dove, "con") + ")";
    }
    if (documenti.size() > massimo) testo += " e altri " + std::to_string(documenti.size() - massimo);
    testo += perche;
    const bool uno = documenti.size() == 1;
    // A document with no posting is re-dated by the annulment of its register lines and a new registration.
    const bool a_mano = senza_registrazione(ctx, documenti);
    const char* come = a_mano ? (uno ? "Va annullato (Iva > Annullamento registrazione) e registrato di nuovo con"
                                     : "Vanno registrati di nuovo, con la loro revisione o, se senza registrazione di "
                                       "prima nota, annullati (Iva > Annullamento registrazione), con")
                              : (uno ? "Va registrato, con la sua revisione, con"
                                     : "Vanno registrati, con la loro revisione, con");
    const std::string fare =
        !una ? (a_mano ? "Ciascuno va registrato di nuovo, con la sua revisione o, se senza registrazione di prima "
                         "nota, annullato (Iva > Annullamento registrazione), con la data detta"
                       : "Ciascuno va registrato di nuovo, con la sua revisione, con la data detta")
             : testo_prime_date(ctx, date.front(), documenti.front().dove, come, !uno);
    return fare.empty() ? testo : testo + ". " + fare;
}

// Picks, among what the journal waits for, the documents that the settlement of `p` would count.
// When the journal waits for nothing the period is not scanned at all.
int documenti_del_periodo_attesi(Contesto& ctx, const PeriodoIva& p, const AttesiDalGiornale& attesi,
                                 std::vector<DocumentoAtteso>& documenti) {
    documenti.clear();
    if (attesi.documenti.empty()) return STATO_OK;
    ImprontaStampa voci;
    std::set<std::string> visti;
    return voci_liquidazione(ctx, p, voci, [&](const std::string& chiave, const std::string&) {
        // Named once: a collection that released several items is one posting.
        const DocumentoAtteso* a = attesi.trova(chiave);
        if (a && visti.insert(a->nome).second) documenti.push_back(*a);
    });
}

// Moves out of `documenti` those that a definitive print already holds, be it the journal's, a
// settlement's or a register's. Three passes collect their keys in `tenuti` and the split comes
// last, so a failure on the way leaves `documenti` as it was and `fermi` empty. The order within
// both lists is kept.
int separa_fermi(Contesto& ctx, std::vector<DocumentoAtteso>& documenti, std::vector<DocumentoAtteso>& fermi) {
    fermi.clear();
    if (documenti.empty()) return STATO_OK;
    std::unordered_map<std::string, const DocumentoAtteso*> per_chiave;
    for (const DocumentoAtteso& d : documenti) per_chiave.emplace(d.chiave, &d);
    std::set<std::string> tenuti;
    StampeTenute tenute(ctx);
    // The journal's print of the posting: of the document, or of the collection or payment that released an item.
    std::unordered_set<std::string> viste;
    std::vector<Tenuta> dove;
    // Two statuses are needed: `letto` is the scan's own, `s` that of the reads made inside its
    // callback. The callback returns nothing and cannot stop the scan, so after a failure it
    // leaves at once for the remaining lines, and both are checked afterwards.
    int s = STATO_OK;
    journal::VociRilasciate rilasciate(ctx);
    Selezione<RecMovContabile> sel;
    int letto = journal::detail::righe_giornale(
        ctx, journal::Periodo{ctx.anno_lavoro, ctx.anno_lavoro + "1231", {}}, POSIZIONE_LETTURA_VOCI,
        journal::campi_attese(sel), [&](const RecMovContabile& r, const std::string&) {
            if (s != STATO_OK || !viste.insert(r.numero_registrazione).second) return;
            std::vector<std::string> chiavi;
            if (const std::string c = journal::chiave_iva_della_registrazione(r); per_chiave.count(c))
                chiavi.push_back(c);
            // A collection or payment stands for the items it released, and a caller may have
            // asked for them in two ways: by the item's settlement key or by the key of the
            // document it belongs to. Both are tried.
            if (journal::incasso_differito(r)) {
                std::vector<RecIvaSospesa> voci;
                bool fornitori = false;
                if ((s = rilasciate.della_registrazione(r, voci, fornitori)) != STATO_OK) return;
                // The item waited for by a settlement, or its document by a register.
                for (const RecIvaSospesa& v : voci)
                    for (const std::string& c :
                         {chiave_liquidazione(fornitori, v), journal::documento_della_voce(fornitori, v, ctx.anno_lavoro)})
                        if (per_chiave.count(c)) chiavi.push_back(c);
            }
            // The prints are searched only for postings that concern a document asked for; without
            // this exit each posting of the year would cost a lookup.
            if (chiavi.empty()) return;
            dove.clear();
            s = tenute.registrazione(r.numero_registrazione, r.data_registrazione, dove);
            if (!dove.empty()) tenuti.insert(chiavi.begin(), chiavi.end());
        });
    if (letto != STATO_OK) return letto;
    if (s != STATO_OK) return s;
    // A deferred document's items a settlement holds, by the document they belong to.
    for (const LatoSospese lato : {LatoSospese::Acquisti, LatoSospese::Vendite}) {
        const bool acquisti = lato == LatoSospese::Acquisti;
        Selezione<RecIvaSospesa> voci;
        // Items with a blank collection or payment date are not read. For the others, one item
        // held by a print is enough to hold the whole document.
        voci.dove(&RecIvaSospesa::data_incasso, Confronto::Diverso, std::string{});
        letto = scorri_sospese(ctx, lato, voci, [&](const RecIvaSospesa& r) {
            const std::string chiave = journal::documento_della_voce(acquisti, r, ctx.anno_lavoro);
            if (s != STATO_OK || !per_chiave.count(chiave)) return;
            dove.clear();
            s = tenute.voce_sospesa(acquisti, r, dove);
            if (!dove.empty()) tenuti.insert(chiave);
        });
        if (letto != STATO_OK) return letto;
        if (s != STATO_OK) return s;
    }
    // The settlement's entry of the document, and its register's print of a purchase or sale ("A1/00044"), in the
    // month its register line counts in.
    for (const DocumentoAtteso& d : documenti) {
        // The month comes from the places the caller worked out for the document; if several lines
        // have one, the last wins, and with none the lookup goes on with a blank month.
        std::string mese;
        for (const RigaRegistrata& l : d.dove.righe)
            if (!l.mese.empty()) mese = l.mese;
        std::optional<std::string> p;
        if ((s = tenute.periodo(LIBRO_LIQUIDAZIONE, d.chiave, mese, p)) != STATO_OK) return s;
        const std::optional<ChiaveDocumentoIva> k = documento_della_chiave(d.chiave);
        // The register's print is asked only if no settlement holds the document and the key can
        // be split into side, section and number. The assignment sits behind those tests, so `s`
        // keeps its good status when they fail.
        if (!p && k && (s = tenute.periodo(libro_registro(k->acquisti, k->sezione), k->numero, mese, p)) != STATO_OK)
            return s;
        if (p) tenuti.insert(d.chiave);
    }
    std::vector<DocumentoAtteso> restano;
    // The key is looked up while the document is still whole, and only then is its content moved
    // to the list it belongs to.
    for (DocumentoAtteso& d : documenti) (tenuti.count(d.chiave) ? fermi : restano).push_back(std::move(d));
    documenti = std::move(restano);
    return STATO_OK;
}

// Finds the documents that the settlement of `p` would count although their register, already
// printed past them, has yet to take them. It asks the purchases and sales registers, sections 1
// to 9, for what their prints left out, removes what some print holds, then keeps those met in the
// period through their own lines or through their deferred items.
int documenti_del_periodo_attesi_dai_registri(Contesto& ctx, const PeriodoIva& p,
                                              const AttesiDalGiornale& giornale,
                                              std::vector<DocumentoAtteso>& documenti) {
    documenti.clear();
    std::unordered_map<std::string, DocumentoAtteso> attesi;
    for (const TipoRegistro tipo : {TipoRegistro::Acquisti, TipoRegistro::Vendite}) {
        const FormatoRegistro& f = formato_registro(tipo);
        for (char n = '1'; n <= '9'; ++n) {
            const std::string sezione(1, n);
            std::vector<RecStampaDefinitiva> stampate;
            int s = leggi_stampate(ctx, f.prefisso_definitiva + sezione, stampate, POSIZIONE_LETTURA_VOCI);
            if (s != STATO_OK) return s;
            const RecStampaDefinitiva* ultima = ultima_stampa(stampate);
            // A section with no definitive print waits for nothing. For the others the last period
            // printed sets how far documents count as left out.
            if (!ultima) continue;
            std::vector<DocumentoAtteso> del_registro;
            if ((s = documenti_non_stampati(ctx, f, sezione, ultima->periodo, stampate, del_registro)) != STATO_OK)
                return s;
            for (DocumentoAtteso& d : del_registro) attesi.emplace(d.chiave, std::move(d));
        }
    }
    if (attesi.empty()) return STATO_OK;
    {
        // One the journal holds can no longer move: the settlement counts it, and the register takes it.
        std::vector<DocumentoAtteso> tutti, fermi;
        // Copies, not moves: separa_fermi rearranges the list it gets, while `attesi` must stay
        // complete for the lookups by key below.
        for (auto& [k, d] : attesi) tutti.push_back(d);
        const int s = separa_fermi(ctx, tutti, fermi);
        if (s != STATO_OK)
            return errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_LETTURA_VOCI);
        for (const DocumentoAtteso& d : fermi) attesi.erase(d.chiave);
    }
    std::set<std::string> detti;
    ImprontaStampa voci;
    // `detti` is shared with the scan of the deferred items further down, so a document counted
    // both by its register lines and by an item is listed once.
    int s = voci_liquidazione(ctx, p, voci, [&](const std::string& chiave, const std::string&) {
        const auto a = attesi.find(chiave);
        if (a != attesi.end() && detti.insert(chiave).second) documenti.push_back(a->second);
    });
    // A deferred document's items, by the document they belong to.
    for (const LatoSospese lato : {LatoSospese::Acquisti, LatoSospese::Vendite}) {
        if (s != STATO_OK) break;
        const bool acquisti = lato == LatoSospese::Acquisti;
        auto data = acquisti ? &RecIvaSospesa::data_registrazione : &RecIvaSospesa::data_documento;
        Selezione<RecIvaSospesa> sel;
        sel.dove(data, Confronto::AlPiu, p.fine);
        s = scorri_sospese(ctx, lato, sel, [&](const RecIvaSospesa& r) {
            if (classifica_sospesa(p, r.*data, r.data_incasso) != ClasseSospesa::NelPeriodo) return;
            const std::string chiave = journal::documento_della_voce(acquisti, r, ctx.anno_lavoro);
            const auto a = attesi.find(chiave);
            if (a != attesi.end() && detti.insert(chiave).second) documenti.push_back(a->second);
        });
    }
    // Its register lines alone would name a month the journal's last day printed may pass.
    for (DocumentoAtteso& d : documenti)
        if (const DocumentoAtteso* a = giornale.trova(d.chiave)) d.dove = a->dove;
    return s;
}

// ---- A document's removal or revision ----

namespace {

// The records whose `campo` is `valore`, along the index on that field (which may hold a cut of it: others
// sharing the cut may come between), handed to `per_riga`. A file that does not exist holds none.
template <class R, class F>
int righe_di(Contesto& ctx, const Archivio<R>& archivio, typename File<R>::Indice indice,
             std::string R::*campo, const std::string& valore, F&& per_riga) {
    File<R> h;
    int s = h.apri(*ctx.store, nome_file(ctx, archivio));
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    if (s != STATO_OK) return s;
    auto scorri = h.scorri_da(valore, indice);
    for (const R& r : scorri) {
        // The walk starts at `valore` and would run on through the rest of the index, so something
        // must end it. An exact match is handed over; a record that differs but agrees after
        // maiuscolo(…, 20) is passed by, since a match may still follow; the first one that
        // differs there too is beyond the run.
        if (r.*campo == valore)
            per_riga(r);
        else if (core::maiuscolo(r.*campo, 20) != core::maiuscolo(valore, 20))
            break;
    }
    // Coming to the end of the index shows as STATO_NON_TROVATO, which is the normal end here and
    // not a failure.
    return scorri.stato() == STATO_NON_TROVATO ? STATO_OK : scorri.stato();
}

}  // namespace

NomiVociSospese::NomiVociSospese(Contesto& ctx, bool fornitori)
    : ctx_(ctx), fornitori_(fornitori), parti_(ctx, POSIZIONE_LETTURA_VOCI) {}

// Names an item with its place among its document's instalments. The document's archive keys are
// read once, sorted and kept in `rate_`; the place is the position in that order plus one, so the
// second of three keys gives "rata 2 di 3".
std::string NomiVociSospese::operator()(const RecIvaSospesa& r) {
    const std::string documento = documento_delle_rate(fornitori_, r);
    auto rate = rate_.find(documento);
    if (rate == rate_.end()) {
        std::vector<std::string> chiavi;
        // The index field can be shared by items of other documents, so each record found is
        // checked again with documento_delle_rate before it counts as an instalment.
        const int s = righe_di(ctx_, fornitori_ ? IVA_SOSPESA_FORNITORI : IVA_SOSPESA,
                               IndiceIvaSospesa::ChiaveDocumento, &RecIvaSospesa::chiave_documento,
                               r.chiave_documento, [&](const RecIvaSospesa& v) {
                                   if (documento_delle_rate(fornitori_, v) == documento)
                                       chiavi.push_back(v.chiave_archivio);
                               });
        errore_archivio(ctx_, s, OP_LETTURA_DATI,
                        fornitori_ ? ARCHIVIO_IVA_SOSPESA_FORNITORI : ARCHIVIO_IVA_SOSPESA, POSIZIONE_LETTURA_VOCI);
        // After a failed read the list is emptied and still stored: the document's items are then
        // named without an instalment, and the error is not raised again for each of them.
        if (s != STATO_OK) chiavi.clear();
        std::sort(chiavi.begin(), chiavi.end());
        rate = rate_.emplace(documento, std::move(chiavi)).first;
    }
    const std::vector<std::string>& chiavi = rate->second;
    const auto i = std::find(chiavi.begin(), chiavi.end(), r.chiave_archivio);
    const int rata = i == chiavi.end() ? 0 : static_cast<int>(i - chiavi.begin()) + 1;
    const int rate_documento = rata == 0 ? 0 : static_cast<int>(chiavi.size());
    return nome_voce_sospesa(fornitori_, r, parti_(r.codice_conto), rata, rate_documento);
}

// Good for a single name. It builds its own object each time and so remembers nothing between
// calls; a scan should keep one NomiVociSospese instead.
std::string nome_voce_sospesa(Contesto& ctx, bool fornitori, const RecIvaSospesa& r) {
    return NomiVociSospese(ctx, fornitori)(r);
}

// Takes a picture of the document as the archives have it now: its entry in the register print,
// its entries in the settlements with their months, and which of those are deferred items. leggi
// keeps one as `prima_` and invariato takes another after the writes, so both must come from this
// same code to be comparable.
int StampatiDelDocumento::leggi_documento(Stato& out) {
    out = Stato{};
    auto liquidazione = [&](const std::string& chiave, const std::function<std::string()>& nome,
                            const std::string& mese) -> ImprontaStampa& {
        out.mesi.emplace_back(chiave, mese);
        return out.liquidazione.voce(chiave, nome);
    };
    // A register line: in the register print's entry of its number, and in the settlement's unless deferred.
    auto riga = [&](const auto& r, const std::string& numero) {
        // The last argument makes the difference between the two books: with true the section's
        // deferred lines are accepted too, with false they are not. A deferred line therefore
        // enters the register's entry but not the settlement's, where its items stand for it.
        if (!della_sezione(r.registro, d_.sezione, true)) return;
        out.mese = r.mese;
        digerisci_riga(out.registro.voce(numero, [] { return std::string(); }), r);
        if (della_sezione(r.registro, d_.sezione, false))
            digerisci_riga(liquidazione(chiave_voce(r), [&] { return nome_voce(r); }, r.mese), r);
    };
    int s = STATO_OK;
    switch (d_.registro) {
        case Registro::Acquisti:
            s = righe_di(ctx_, IVA_ACQUISTI, IndiceIvaAcquisti::NumeroProtocollo,
                         &RecIvaAcquisti::numero_protocollo, d_.numero,
                         [&](const RecIvaAcquisti& r) { riga(r, r.numero_protocollo); });
            break;
        case Registro::Vendite:
            s = righe_di(ctx_, IVA_VENDITE, IndiceIvaVendite::NumeroFattura, &RecIvaVendite::numero_fattura,
                         d_.numero, [&](const RecIvaVendite& r) { riga(r, r.numero_fattura); });
            break;
        case Registro::Corrispettivi:
            // Receipts are searched on chiave_registro_numero, so for them d_.numero must hold
            // that whole key. They get no register entry, and invariato checks them against the
            // settlements alone.
            s = righe_di(ctx_, IVA_CORRISPETTIVI, IndiceIvaCorrispettivi::ChiaveRegistroNumero,
                         &RecIvaCorrispettivi::chiave_registro_numero, d_.numero,
                         [&](const RecIvaCorrispettivi& r) {
                             if (!r.codice_iva.empty())
                                 digerisci_riga(liquidazione(chiave_voce(r), [&] { return nome_voce(r); }, r.mese), r);
                         });
            break;
    }
    if (s != STATO_OK || d_.chiave_sospese.empty()) return s;
    // Its deferred items settled in the year: each day's in the settlement's entry of that day.
    const bool acquisti = d_.registro == Registro::Acquisti;
    const LatoSospese lato = acquisti ? LatoSospese::Acquisti : LatoSospese::Vendite;
    NomiVociSospese nomi(ctx_, acquisti);
    return righe_di(
        ctx_, acquisti ? IVA_SOSPESA_FORNITORI : IVA_SOSPESA, IndiceIvaSospesa::ChiaveDocumento,
        &RecIvaSospesa::chiave_documento, d_.chiave_sospese, [&](const RecIvaSospesa& r) {
            // Another purchase of the same number and date in the section is another registration's.
            if (acquisti && !voce_della_registrazione(r, d_.sezione, d_.numero)) return;
            const std::string quando = data_liquidazione_sospesa(r, acquisti);
            // An item with no settlement day, or one outside the working year, belongs to none of
            // this year's settlements: "20250115" is taken when anno_lavoro is "2025" and left out
            // when it is "2024".
            if (quando.empty() || quando.compare(0, 4, ctx_.anno_lavoro) != 0) return;
            out.sospese.insert(chiave_voce(lato, r));
            digerisci_riga(liquidazione(chiave_voce(lato, r), [&] { return nomi(r); }, mese_di_data(quando)), r);
        });
}

// To be called before anything is written. It loads the prints that may hold the document and then
// its present state; togli_tenute and invariato work on both. A failure is reported through
// `segnala` and returned, and the caller must then not go on to write.
int StampatiDelDocumento::leggi(Segnalazioni& segnala) {
    const bool acquisti = d_.registro == Registro::Acquisti;
    int s = STATO_OK;
    if (d_.registro != Registro::Corrispettivi) s = tenute_.leggi(libro_registro(acquisti, d_.sezione));
    if (s == STATO_OK) s = tenute_.leggi(LIBRO_LIQUIDAZIONE);
    if (s != STATO_OK) {
        segnala.errore_archivio(s, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_LETTURA_VOCI);
        return s;
    }
    s = leggi_documento(prima_);
    segnala.errore_archivio(s, OP_LETTURA_DATI,
                            d_.registro == Registro::Vendite    ? ARCHIVIO_IVA_VENDITE
                            : d_.registro == Registro::Acquisti ? ARCHIVIO_IVA_ACQUISTI
                                                                : ARCHIVIO_IVA_CORRISPETTIVI,
                            POSIZIONE_LETTURA_VOCI);
    return s;
}

// Takes out of `scritto`, the places the new writes fall in, those whose print already holds the
// document. invariato calls it after finding that nothing printed has changed, so what remains is
// what still has to be printed. `scritto` is replaced only at the end and stays as it was on a
// failure.
int StampatiDelDocumento::togli_tenute(Registrato& scritto) {
    // The register print and the settlements that hold the document's entries, as read before the writes.
    bool registro = false;
    const bool acquisti = d_.registro == Registro::Acquisti;
    if (d_.registro != Registro::Corrispettivi && prima_.registro.digest(d_.numero)) {
        std::optional<std::string> mese;
        const int s = tenute_.periodo(libro_registro(acquisti, d_.sezione), d_.numero, prima_.mese, mese);
        if (s != STATO_OK) return s;
        registro = mese.has_value();
    }
    std::set<std::string> righe, voci;  // the months whose settlement holds its register rows, its items
    for (const auto& [chiave, mese] : prima_.mesi) {
        std::optional<std::string> tenuta;
        const int s = tenute_.periodo(LIBRO_LIQUIDAZIONE, chiave, mese, tenuta);
        if (s != STATO_OK) return s;
        // Register rows and deferred items are kept apart, because a settlement may hold a month's
        // rows and not an item of the same month, or the reverse.
        if (tenuta) (prima_.sospese.count(chiave) ? voci : righe).insert(mese);
    }
    const RegistroIva proprio = acquisti ? RegistroIva::Acquisti : RegistroIva::Vendite;
    Registrato libere;
    for (RigaRegistrata l : scritto.righe) {
        // Must be read before the register is blanked just below, since it decides which set of
        // months the line is checked against. A purchase line of section 1, month "03", held by
        // both prints loses register and settlement month; it survives only if it has a journal
        // day.
        const bool di_registro = l.registro != RegistroIva::Nessuno;
        if (registro && l.registro == proprio && l.sezione == d_.sezione) {
            l.registro = RegistroIva::Nessuno;
            l.sezione.clear();
            l.mese.clear();
        }
        if ((di_registro ? righe : voci).count(l.mese_liquidazione)) l.mese_liquidazione.clear();
        if (!l.giorno.empty() || l.registro != RegistroIva::Nessuno || !l.mese_liquidazione.empty())
            libere.aggiungi(l);
    }
    scritto = std::move(libere);
    return STATO_OK;
}

namespace {

// Whether entry `chiave` of `ora` digests otherwise than in `prima`.
bool cambiata(const ImprontaStampa& prima, const ImprontaStampa& ora, const std::string& chiave) {
    // An entry missing from `ora` also counts as changed, which is how a deleted document, or one
    // whose number or section was altered, is noticed.
    return prima.digest(chiave) != ora.digest(chiave);
}

}  // namespace

// To be called after the writes: it reads the document again and returns true when no definitive
// print holds an entry that has changed. Otherwise it shows a message with the prints concerned
// and the date for a correction, and returns false. A failed read gives false too. The comparison
// starts from the entries in `prima_`, so entries added by the writes are not examined here.
bool StampatiDelDocumento::invariato(Segnalazioni& segnala, Registrato* scritto) {
    Stato ora;
    const int s = leggi_documento(ora);
    if (s != STATO_OK) {
        segnala.errore_archivio(s, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_LETTURA_VOCI);
        return false;
    }
    std::string nome;               // the document in words
    std::vector<std::string> dove;  // the prints that hold what changed
    const bool acquisti = d_.registro == Registro::Acquisti;
    if (d_.registro != Registro::Corrispettivi && prima_.registro.digest(d_.numero) &&
        cambiata(prima_.registro, ora.registro, d_.numero)) {
        const std::string libro = libro_registro(acquisti, d_.sezione);
        std::optional<std::string> mese;
        const int x = tenute_.periodo(libro, d_.numero, prima_.mese, mese, &nome);
        if (x != STATO_OK) {
            segnala.errore_archivio(x, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_LETTURA_VOCI);
            return false;
        }
        if (mese) dove.push_back("nella " + tenute_.nome({libro, *mese}));
    }
    std::set<std::string> periodi;
    for (const auto& [chiave, mese] : prima_.mesi) {
        if (!cambiata(prima_.liquidazione, ora.liquidazione, chiave)) continue;
        std::optional<std::string> tenuta;
        const int x = tenute_.periodo(LIBRO_LIQUIDAZIONE, chiave, mese, tenuta);
        if (x != STATO_OK) {
            segnala.errore_archivio(x, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_LETTURA_VOCI);
            return false;
        }
        // A changed entry that no settlement holds is free to change. One that is held adds its
        // settlement to the message once, however many of the document's entries it contains.
        if (!tenuta) continue;
        const std::string periodo = *tenuta;
        if (!periodi.insert(periodo).second) continue;
        // The name stored with the register print comes first. Without it, the one built for the
        // settlement entry before the writes is used, since the document may no longer exist by
        // now.
        if (nome.empty()) {
            for (const auto& [k, x] : ImprontaStampa::voci(prima_.liquidazione.testo()))
                if (k == chiave) nome = x.first;
        }
        dove.push_back("nella " + tenute_.nome({LIBRO_LIQUIDAZIONE, periodo}));
    }
    // Nothing printed has changed. Only now is `scritto` trimmed, and a failure in doing so
    // refuses the change like any other failed read.
    if (dove.empty()) {
        const int x = scritto ? togli_tenute(*scritto) : STATO_OK;
        segnala.errore_archivio(x, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_LETTURA_VOCI);
        return x == STATO_OK;
    }
    if (nome.empty())
        nome = "il documento n. " + numero_semplice(d_.numero) + " (sezione " + d_.sezione + ")";
    std::string dove_testo;
    for (std::size_t i = 0; i < dove.size(); ++i) dove_testo += (i == 0 ? "" : " e ") + dove[i];
    // The name begins the message, so its first letter is raised. There is a first letter to
    // raise, because a blank name was replaced just above; the cast keeps std::toupper within its
    // range for accented bytes.
    nome[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(nome[0])));
    // Where the document's entries fall: the first day every book of them takes a correction.
    Registrato righe;
    if (d_.registro != Registro::Corrispettivi)
        righe.unisci(dove_del_documento(chiave_documento_iva(acquisti, d_.sezione, d_.numero), prima_.mese, {}));
    // The places are rebuilt from the state before the writes and with no journal data, so the
    // date offered for the correction depends on the books the printed entries belong to, not on
    // what was just written.
    for (const auto& [chiave, mese] : prima_.mesi) righe.unisci(dove_del_documento(chiave, mese, {}));
    std::string quando = testo_rettifica(ctx_, prime_date(ctx_, ctx_.hnd_pr, righe));
    if (quando.empty()) quando = " datato dopo l'ultimo periodo stampato in definitivo";
    segnala.messaggio(nome + " è " + dove_testo +
                          ": non si può eliminare né cambiare in ciò che è stato stampato (date, numeri, protocollo, "
                          "cliente o fornitore, imponibile, codice iva, imposta). Una correzione va registrata con "
                          "un documento di rettifica" + quando,
                      MSG_ATTENZIONE, "Errore");
    return false;
}

}  // namespace vat
