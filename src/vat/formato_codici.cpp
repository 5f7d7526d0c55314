/*
 * Rewrites stored VAT codes in their folded form, in the global code table and in one company's
 * year. For the year, the registers are read first and each line is digested twice, with its code
 * as stored and folded; prints for good whose recorded digests fit the stored form are then given
 * the folded one, and after that the register lines, document rows and last-used codes are
 * written. Both entry points work inside a UnitaDiLavoro and confirm it last. A status passes from
 * step to step, and once it is not STATO_OK the later steps are skipped.
 */
#include "vat/formato_codici.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string_view>
#include <utility>

#include "core/definitiva.h"
#include "core/nomi.h"
#include "core/print/avvisi_stampa.h"
#include "core/store/catalogo.h"
#include "core/store/records/codice_iva.h"
#include "core/store/records/mov_contabile.h"
#include "core/store/records/riga_documento.h"
#include "core/store/records/stampa_definitiva.h"
#include "core/store/records/ultime_righe.h"
#include "core/testo.h"
#include "vat/codici_iva.h"
#include "vat/liquidazione_voci.h"
#include "vat/registri_iva.h"

namespace vat {

using namespace core;

namespace {

// What the prints for good of one book recorded of the lines whose code changes: each entry's digest as its
// lines gave it with their codes as stored, and as they give it folded.
struct Impronte {
    // Both are fed the same entries from the same lines in the same order, so a key found in one
    // is found in the other and the two digests can be swapped.
    ImprontaStampa come_stava, piegata;
};
using ImprontePerLibro = std::map<std::string, Impronte>;

template <class R>
void digerisci(ImprontePerLibro& libri, const std::string& libro, const std::string& voce, const R& r) {
    // The code is passed apart from the record, so one unchanged record feeds both digests. The
    // name callback returns nothing because only keys and digests are read back from these.
    Impronte& i = libri[libro];
    const auto senza_nome = [] { return std::string(); };
    digerisci_riga(i.come_stava.voce(voce, senza_nome), r, r.codice_iva);
    digerisci_riga(i.piegata.voce(voce, senza_nome), r, codice_piegato(r.codice_iva));
}

// Where each book for good holds a line: a register's print by its number in its section, the settlement by
// its document unless its VAT is deferred (its item counts there).
void digerisci(ImprontePerLibro& libri, const RecIvaVendite& r) {
    digerisci(libri, libro_registro(false, sezione_di(r.registro)), r.numero_fattura, r);
    if (!sezione_differita(r.registro)) digerisci(libri, LIBRO_LIQUIDAZIONE, chiave_liquidazione(r), r);
}
// Purchases are entered by protocol number where sales go by invoice number; the key must be the
// one the print used, or ripiega_impronta finds no digest for the entry.
void digerisci(ImprontePerLibro& libri, const RecIvaAcquisti& r) {
    digerisci(libri, libro_registro(true, sezione_di(r.registro)), r.numero_protocollo, r);
    if (!sezione_differita(r.registro)) digerisci(libri, LIBRO_LIQUIDAZIONE, chiave_liquidazione(r), r);
}
void digerisci(ImprontePerLibro& libri, const RecIvaCorrispettivi& r) {
    // Receipts feed only the settlement's book here, and a line without a code is left out of its
    // digest.
    if (!r.codice_iva.empty()) digerisci(libri, LIBRO_LIQUIDAZIONE, chiave_liquidazione(r), r);
}

// Reads a register's lines in their order; `cambiate` receives those whose code folds otherwise (folded).
template <class R>
int leggi_registro(File<R>& h, ImprontePerLibro& libri, std::vector<std::pair<std::string, R>>& cambiate) {
    auto scansione = h.scorri();
    for (const R& r : scansione) {
        // Digested before the test below, because an entry can mix lines whose codes change with
        // lines whose codes do not, and its digest covers them all.
        digerisci(libri, r);
        const std::string piegato = codice_piegato(r.codice_iva);
        if (piegato == r.codice_iva) continue;
        // Changes are gathered here and written by scrivi_codici later, so the scan does not run
        // over records being updated and the digests are complete before a line changes.
        cambiate.emplace_back(h.chiave_record(), r);
        cambiate.back().second.codice_iva = piegato;
    }
    // The loop ends alike at the last record and on a read error; only the scan's status tells
    // them apart.
    return scansione.stato();
}

template <class R>
int scrivi_codici(File<R>& h, const std::vector<std::pair<std::string, R>>& cambiate) {
    // Only the code field is written, and the first failure stops the rest. An empty list never
    // touches the handle, which matters for a register that was not opened.
    for (const auto& [chiave, r] : cambiate)
        if (const int s = h.aggiorna_campi(chiave, r, &R::codice_iva); s != STATO_OK) return s;
    return STATO_OK;
}

// `testo` (ImprontaStampa::testo) with each entry that digests as its lines did with their codes as stored
// given their digest folded; whether any was.
bool ripiega_impronta(std::string& testo, const Impronte& impronte) {
    bool cambiata = false;
    std::string fuori;
    std::size_t da = 0;
    while (da < testo.size()) {
        // The last line may lack a newline: find then gives npos and min turns it into the end of
        // the text. The next start is then past the size, which ends the loop.
        const std::size_t fine = std::min(testo.find('\n', da), testo.size());
        std::string riga = testo.substr(da, fine - da);
        da = fine + 1;
        // A line is a key, a middle field and a decimal digest, parted by tabs. With fewer than
        // two tabs it is copied as it stands.
        const std::size_t a = riga.find('\t');
        const std::size_t b = a == std::string::npos ? a : riga.find('\t', a + 1);
        if (b != std::string::npos) {
            const std::string_view chiave(riga.data(), a);
            const std::string_view cifre(riga.data() + b + 1, riga.size() - b - 1);
            uint64_t digest = 0;
            const auto [p, e] = std::from_chars(cifre.data(), cifre.data() + cifre.size(), digest);
            const auto prima = impronte.come_stava.digest(chiave);
            const auto dopo = impronte.piegata.digest(chiave);
            // The digest must be all digits and equal the one the lines give with their codes as
            // stored. If they give 555 stored and 777 folded, a recorded 555 becomes 777, while a
            // recorded 600 stays, so an entry that already disagreed with its lines is not made to
            // agree.
            if (e == std::errc() && p == cifre.data() + cifre.size() && prima && dopo && *prima != *dopo &&
                digest == *prima) {
                // The views chiave and cifre point into riga and are dead after this assignment;
                // the key and middle field are kept as they were.
                riga = riga.substr(0, b + 1) + std::to_string(*dopo);
                cambiata = true;
            }
        }
        fuori += riga;
        // A newline is put back only where one was read, so the text keeps its lines and its
        // ending.
        if (fine < testo.size()) fuori += '\n';
    }
    if (cambiata) testo = std::move(fuori);
    return cambiata;
}

// The prints for good of the year whose entries hold the lines folded.
int ripiega_stampe(RecordStore& store, const NomeArchivio& nome, const ImprontePerLibro& libri) {
    File<RecStampaDefinitiva> sp;
    int s = sp.apri(store, nome);
    if (s == STATO_ERRORE_DOS) return STATO_OK;  // nothing printed for good
    std::vector<std::pair<std::string, RecStampaDefinitiva>> cambiate;
    if (s == STATO_OK) {
        auto scansione = sp.scorri();
        // The record is taken by value because ripiega_impronta edits its stato_dopo in place
        // before it is moved into the list.
        for (RecStampaDefinitiva r : scansione) {
            if (sp.chiave_record().rfind('+', 0) != 0 || r.stato != STAMPA_DETTAGLI ||
                !ImprontaStampa::confrontabile(r.stato_dopo))
                continue;
            const auto libro = libri.find(r.libro);
            if (libro != libri.end() && ripiega_impronta(r.stato_dopo, libro->second))
                cambiate.emplace_back(sp.chiave_record(), std::move(r));
        }
        s = scansione.stato();
    }
    for (const auto& [chiave, r] : cambiate) {
        // A failed open or scan leaves s set, so an incomplete list is not written.
        if (s != STATO_OK) break;
        s = sp.aggiorna_campi(chiave, r, &RecStampaDefinitiva::stato_dopo);
    }
    return s;
}

// The entry rows of the year's documents, whose third cell is a code.
int ripiega_righe_documento(RecordStore& store, const std::string& azienda, const std::string& anno) {
    File<RecRigaDocumento> tt;
    int s = tt.apri(store, NomeArchivio::di_anno(anno, azienda, RIGHE_DOCUMENTO.codice));
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    std::vector<std::pair<std::string, RecRigaDocumento>> cambiate;
    if (s == STATO_OK) {
        auto scansione = tt.scorri();
        for (RecRigaDocumento r : scansione) {
            // Whether this cell really holds a code depends on the kind of document, which the row
            // does not tell. Rows that would change are gathered first and the journal is asked
            // afterwards.
            const std::string piegato = codice_piegato(r.colonna_3);
            if (piegato == r.colonna_3) continue;
            r.colonna_3 = piegato;
            cambiate.emplace_back(tt.chiave_record(), std::move(r));
        }
        s = scansione.stato();
    }
    // With nothing to change the journal is not opened at all.
    if (s != STATO_OK || cambiate.empty()) return s;
    File<RecMovContabile> mc;
    s = mc.apri(store, NomeArchivio::di_anno(anno, azienda, MOV_CONTABILI.codice));
    if (s == STATO_ERRORE_DOS) return STATO_OK;  // no journal: no posting loads them
    std::map<std::string, bool> documenti;       // posting -> whether its rows hold codes
    for (const auto& [chiave, r] : cambiate) {
        if (s != STATO_OK) break;
        // The journal is read once for each posting: five rows of one registration cost one read,
        // and the other four use the stored answer.
        auto [d, nuovo] = documenti.try_emplace(r.numero_registrazione, false);
        if (nuovo) {
            RecMovContabile m;
            s = mc.leggi_uguale(r.numero_registrazione, m, IndiceMovContabile::NumeroRegistrazione);
            // A row whose posting is not in the journal is no error; its flag stays false and the
            // row keeps its cell.
            if (s == STATO_NON_TROVATO)
                s = STATO_OK;
            else if (s == STATO_OK)
                d->second = documento_con_codici(m.tipo_documento);
        }
        if (s == STATO_OK && d->second) s = tt.aggiorna_campi(chiave, r, &RecRigaDocumento::colonna_3);
    }
    return s;
}

// The code each party's document last used, which the forms propose again.
int ripiega_ultime_righe(RecordStore& store, const std::string& azienda) {
    // This file belongs to the company and not to a year, so a run for another year reads it again
    // and passes over the codes that are already folded.
    File<RecUltimeRighe> nx;
    int s = nx.apri(store, NomeArchivio::di_azienda(azienda, ULTIME_RIGHE.codice));
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    std::vector<std::pair<std::string, RecUltimeRighe>> cambiate;
    if (s == STATO_OK) {
        auto scansione = nx.scorri();
        for (RecUltimeRighe r : scansione) {
            // Only the documents' kinds keep a code there: sales, purchases, receipts.
            const std::string& chiave = nx.chiave_record();
            if (chiave.rfind("FV", 0) != 0 && chiave.rfind("FA", 0) != 0 && chiave.rfind("CO", 0) != 0)
                continue;
            const std::string piegato = codice_piegato(r.ultimo_codice_iva);
            if (piegato == r.ultimo_codice_iva) continue;
            r.ultimo_codice_iva = piegato;
            // The key is a reference into the open file and changes as the scan moves on; the pair
            // keeps its own copy.
            cambiate.emplace_back(chiave, std::move(r));
        }
        s = scansione.stato();
    }
    for (const auto& [chiave, r] : cambiate) {
        if (s != STATO_OK) break;
        s = nx.aggiorna_campi(chiave, r, &RecUltimeRighe::ultimo_codice_iva);
    }
    return s;
}

}  // namespace

int ripiega_tabella(RecordStore& store, std::vector<std::string>& nominate) {
    const NomeArchivio nome = NomeArchivio::globale(CODICI_IVA.codice);
    {
        // A first open in its own scope finds out whether the table exists, so that no unit of
        // work is begun for an absent one; the handle is gone before the unit starts.
        File<RecCodiceIva> civa;
        const int s = civa.apri(store, nome);
        if (s == STATO_ERRORE_DOS) return STATO_OK;
        if (s != STATO_OK) return s;
    }
    UnitaDiLavoro unita(store, nome);
    int s = unita.stato();
    File<RecCodiceIva> civa;
    if (s == STATO_OK) s = civa.apri(store, nome);
    std::map<std::string, std::vector<std::pair<int, RecCodiceIva>>>
        per_codice;                       // folded -> slots, as stored
    std::map<std::string, bool> piegati;  // folded -> a slot changed
    for (int n = 0; s == STATO_OK && n < NUMERO_SLOT; ++n) {
        RecCodiceIva r;
        const int letto = civa.leggi_uguale(chiave_slot(n), r);
        // An absent slot is passed over before s is set, otherwise it would end the loop as a
        // failure.
        if (letto == STATO_NON_TROVATO) continue;
        s = letto;
        const std::string piegato = codice_piegato(r.codice_iva);
        if (s != STATO_OK || piegato.empty()) continue;
        // The record is kept as it was read, even when its code is already folded, so that the
        // notice below can show each spelling and count all the slots that now share a code.
        per_codice[piegato].emplace_back(n, r);
        if (piegato == r.codice_iva) continue;
        piegati[piegato] = true;
        RecCodiceIva nuovo = r;
        nuovo.codice_iva = piegato;
        s = civa.aggiorna_campi(chiave_slot(n), nuovo, &RecCodiceIva::codice_iva);
    }
    if (s == STATO_OK) s = unita.conferma();
    // Notices are added only after the unit is confirmed, so a failure leaves nominate as it was.
    if (s != STATO_OK) return s;
    for (const auto& [piegato, slot] : per_codice) {
        // A notice needs two slots with the same folded code and at least one rewritten in this
        // run. If slots 2 and 7 come to match because 7 was rewritten, they are named; a later run
        // finds both already folded and stays silent.
        if (slot.size() < 2 || !piegati.count(piegato)) continue;
        std::vector<std::string> codici;
        for (const auto& [n, r] : slot)
            codici.push_back("\"" + r.codice_iva + "\" (" + aliquota_generale(r.aliquota) + "%" +
                             (r.percentuale_indetraibile > 0 ? ", indetraibile" : "") +
                             (senza_spazi(r.descrizione).empty() ? "" : ", " + senza_spazi(r.descrizione)) +
                             ")");
        nominate.push_back(
            "Nella tabella dei codici iva i codici " + elenco(codici) + " sono lo stesso codice " + piegato +
            ": restano tutti, e i nuovi documenti prendono il primo. Le righe già " +
            "registrate con questo codice restano con l'aliquota e la parte indetraibile che hanno. " +
            "Togliere dalla tabella quello che non serve.");
    }
    return STATO_OK;
}

int aggiorna_codici_anno(RecordStore& store, const std::string& azienda, const std::string& anno) {
    const NomeArchivio nome_ct = NomeArchivio::di_anno(anno, azienda, CT.codice);
    // One unit covers the registers, prints, document rows and last-used codes: a print's digests
    // and the lines they stand for must change together, or a later comparison would find them
    // different.
    UnitaDiLavoro unita(store, nome_ct);
    int s = unita.stato();
    ImprontePerLibro libri;
    std::vector<std::pair<std::string, RecIvaVendite>> vendite;
    std::vector<std::pair<std::string, RecIvaAcquisti>> acquisti;
    std::vector<std::pair<std::string, RecIvaCorrispettivi>> corrispettivi;
    File<RecIvaVendite> iv;
    File<RecIvaAcquisti> ia;
    File<RecIvaCorrispettivi> ic;
    // A year without a register holds none of its lines.
    const auto apri = [&](auto& h, const auto& archivio) {
        // An absent register becomes STATO_OK with the handle left closed, which is why each read
        // below asks aperto() first.
        const int x = h.apri(store, NomeArchivio::di_anno(anno, azienda, archivio.codice));
        return x == STATO_ERRORE_DOS ? STATO_OK : x;
    };
    if (s == STATO_OK) s = apri(iv, IVA_VENDITE);
    if (s == STATO_OK && iv.aperto()) s = leggi_registro(iv, libri, vendite);
    if (s == STATO_OK) s = apri(ia, IVA_ACQUISTI);
    if (s == STATO_OK && ia.aperto()) s = leggi_registro(ia, libri, acquisti);
    if (s == STATO_OK) s = apri(ic, IVA_CORRISPETTIVI);
    if (s == STATO_OK && ic.aperto()) s = leggi_registro(ic, libri, corrispettivi);
    // Prints need new digests only when some register line changes its code.
    if (s == STATO_OK && !(vendite.empty() && acquisti.empty() && corrispettivi.empty()))
        s = ripiega_stampe(store, NomeArchivio::di_anno(anno, azienda, STAMPE_DEFINITIVE.codice), libri);
    if (s == STATO_OK) s = scrivi_codici(iv, vendite);
    if (s == STATO_OK) s = scrivi_codici(ia, acquisti);
    if (s == STATO_OK) s = scrivi_codici(ic, corrispettivi);
    // Runs even when no register line changed, since document rows and last-used codes can hold
    // unfolded codes of their own.
    if (s == STATO_OK) s = ripiega_righe_documento(store, azienda, anno);
    if (s == STATO_OK) s = ripiega_ultime_righe(store, azienda);
    // Any earlier failure skips this call and returns its status with the unit unconfirmed.
    if (s == STATO_OK) s = unita.conferma();
    return s;
}

}  // namespace vat
