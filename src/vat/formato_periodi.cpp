#include "vat/formato_periodi.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <type_traits>

#include "core/contesto.h"
#include "core/definitiva.h"
#include "core/nomi.h"
#include "core/print/avvisi_stampa.h"
#include "core/print/conservato.h"
#include "core/stampe_tenute.h"
#include "core/store/catalogo.h"
#include "core/store/records/codice_iva.h"
#include "core/store/records/iva_acquisti.h"
#include "core/store/records/iva_corrispettivi.h"
#include "core/store/records/iva_vendite.h"
#include "core/store/records/stampa_definitiva.h"
#include "core/store/tracciato.h"
#include "vat/codici_iva.h"
#include "vat/formato_righe.h"
#include "vat/fuori_totali.h"
#include "vat/liquidazione_cifre.h"
#include "vat/registri_iva.h"

namespace vat {

using namespace core;

int PeriodiStampati::leggi(File<RecStampaDefinitiva>& h) {
    voci_.clear();
    senza_voci_.clear();
    std::vector<std::pair<std::string, RecStampaDefinitiva>> stampe;
    int s = leggi_stampe_libro(h, LIBRO_LIQUIDAZIONE, stampe);
    if (s != STATO_OK) return s;
    // Each period's first print: a reprint holds what it held. The records come in key order, the periods'
    // own.
    std::vector<std::string> visti;
    for (const auto& [chiave, r] : stampe) {
        if (r.stato != STAMPA_FATTA || std::find(visti.begin(), visti.end(), r.periodo) != visti.end())
            continue;
        visti.push_back(r.periodo);
        RecStampaDefinitiva d;
        s = h.leggi_uguale("+" + chiave, d);
        if (s != STATO_OK && s != STATO_NON_TROVATO) return s;
        if (s != STATO_OK || d.stato != STAMPA_DETTAGLI || !ImprontaStampa::confrontabile(d.stato_dopo)) {
            senza_voci_.push_back(r.periodo);
            continue;
        }
        for (auto& [k, v] : ImprontaStampa::voci(d.stato_dopo)) voci_.try_emplace(k, r.periodo, v.first);
    }
    return STATO_OK;
}

std::string PeriodiStampati::periodo(const std::string& chiave, const std::string& mese) const {
    const int m = std::atoi(mese.c_str());
    // No print counts a line of a month after its period.
    if (const auto v = voci_.find(chiave); v != voci_.end() && m <= mesi_del_periodo(v->second.first).second)
        return v->second.first;
    for (const std::string& p : senza_voci_) {
        const auto [da, a] = mesi_del_periodo(p);
        if (m >= da && m <= a) return p;
    }
    return {};
}

std::string PeriodiStampati::nome(const std::string& chiave) const {
    const auto v = voci_.find(chiave);
    return v == voci_.end() ? std::string{} : v->second.second;
}

namespace {

// What the year's prints of the settlement counted.
struct Stampe {
    PeriodiStampati periodi;
    LiquidazioniStampate cifre;
    TabellaRegistro oggi{};
    int da = 0;
    // The periods a folder of a later format holds printed by format 1, as their figures show.
    std::vector<std::string> di_formato_1;
    // Whether format 1 found code `codice` for a line the print of `periodo` counted: it looked the code up as
    // typed, upper-cased, among the codes the print read (those it kept, else the table's).
    bool trovato(const std::string& periodo, const std::string& codice) const {
        const CifreLiquidazione* c = cifre.del_periodo(periodo);
        const TabellaRegistro& t = c ? c->codici : oggi;
        const std::string cercato = maiuscolo(codice);
        return std::any_of(t.begin(), t.end(), [&](const SlotRegistro& s) {
            return !s.codice.codice_iva.empty() && maiuscolo(s.codice.codice_iva) == cercato;
        });
    }
    // Whether the print of `periodo` counted a line of code `codice`: format 1 only those it found; later ones
    // any code.
    bool contata(const std::string& periodo, const std::string& codice) const {
        if (codice_piegato(codice).empty()) return true;  // it counts nothing either way
        if (da >= 2 && std::find(di_formato_1.begin(), di_formato_1.end(), periodo) == di_formato_1.end())
            return true;
        return trovato(periodo, codice);
    }
};

// The VAT of a period's lines: all of them, and those format 1 found.
struct SommePeriodo {
    Valuta tutte, trovate;
};
struct SommeFormato1 {
    std::map<std::string, SommePeriodo> vendite, acquisti;
};

// Adds the VAT of each line of register `codice` that a settlement printed for good took to its period's sums;
// a purchase only when deductible whole.
template <class R>
int somma_registro(RecordStore& store, const std::string& azienda, const std::string& anno, const char* codice,
                   const Stampe& stampe, std::map<std::string, SommePeriodo>& somme) {
    File<R> h;
    int s = h.apri(store, NomeArchivio::di_anno(anno, azienda, codice));
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    if (s != STATO_OK) return s;
    auto scansione = h.scorri();
    for (const R& r : scansione) {
        if (sezione_differita(r.registro) || codice_piegato(r.codice_iva).empty()) continue;
        if constexpr (std::is_same_v<R, RecIvaAcquisti>)
            if (r.percentuale_indetraibile != 0) continue;
        const std::string periodo = stampe.periodi.periodo(chiave_liquidazione(r), r.mese);
        if (periodo.empty()) continue;
        const Valuta iva = Valuta::da_double(r.imposta);
        somme[periodo].tutte += iva;
        if (stampe.trovato(periodo, r.codice_iva)) somme[periodo].trovate += iva;
    }
    return scansione.stato();
}

// A folder upgraded to format 2 keeps the prints format 1 made as they were: a settlement whose kept figures
// are the sums of the lines format 1 found, not of all its lines, was printed by format 1.
int periodi_di_formato_1(RecordStore& store, const std::string& azienda, const std::string& anno, Stampe& stampe) {
    SommeFormato1 somme;
    int s = somma_registro<RecIvaVendite>(store, azienda, anno, IVA_VENDITE.codice, stampe, somme.vendite);
    if (s == STATO_OK)
        s = somma_registro<RecIvaAcquisti>(store, azienda, anno, IVA_ACQUISTI.codice, stampe, somme.acquisti);
    if (s != STATO_OK) return s;
    const auto mostra = [](const std::map<std::string, SommePeriodo>& m, const std::string& periodo,
                           Valuta stampata) {
        const auto p = m.find(periodo);
        return p != m.end() && p->second.tutte != p->second.trovate && stampata == p->second.trovate;
    };
    for (const auto& [periodo, c] : stampe.cifre.cifre)
        if (mostra(somme.vendite, periodo, c.vendite) || mostra(somme.acquisti, periodo, c.acquisti))
            stampe.di_formato_1.push_back(periodo);
    return STATO_OK;
}

std::string nome_riga(const RecIvaAcquisti& r) {
    return "l'acquisto con protocollo " + r.numero_protocollo + " (sezione " + sezione_di(r.registro) +
           ") del " + r.data_registrazione;
}
std::string nome_riga(const RecIvaVendite& r) {
    return "la fattura n. " + r.numero_fattura + " (sezione " + sezione_di(r.registro) + ") del " +
           r.data_fattura;
}
std::string nome_riga(const RecIvaCorrispettivi& r) {
    return "il corrispettivo n. " + r.numero_documento + " (sezione " + sezione_di(r.registro) + ") del " +
           r.data_documento;
}

// The field added to register `codice` and the period written on each of its lines a print counted; the
// documents whose lines a print left out named once in `nominate`.
template <class R>
int segna_registro(RecordStore& store, const std::string& azienda, const std::string& anno,
                   const char* codice, const Stampe& stampe, std::vector<std::string>& nominate) {
    const NomeArchivio nome = NomeArchivio::di_anno(anno, azienda, codice);
    int s = allunga_archivio(store, nome);
    if (s == STATO_ERRORE_DOS) return STATO_OK;  // no such register in the year
    File<R> h;
    if (s == STATO_OK) s = h.apri(store, nome);
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    std::vector<std::pair<std::string, R>> righe;
    std::vector<std::string> detti;
    if (s == STATO_OK) {
        auto scansione = h.scorri();
        for (const R& r : scansione) {
            if (!r.periodo_liquidazione.empty() || sezione_differita(r.registro)) continue;
            const std::string chiave = chiave_liquidazione(r);
            const std::string periodo = stampe.periodi.periodo(chiave, r.mese);
            if (periodo.empty()) continue;
            if (stampe.contata(periodo, r.codice_iva)) {
                righe.emplace_back(h.chiave_record(), r);
                righe.back().second.periodo_liquidazione = periodo;
            } else if (std::find(detti.begin(), detti.end(), chiave) == detti.end()) {
                detti.push_back(chiave);
                std::string documento = stampe.periodi.nome(chiave);
                if (documento.empty()) documento = nome_riga(r);
                const Contesto nomi;
                nominate.push_back(
                    "Azienda " + azienda + ", anno " + anno + ": " + documento +
                    " è nella liquidazione iva in definitivo " + (periodo.starts_with("T") ? "del " : "di ") +
                    nome_periodo_liquidazione(nomi, periodo) +
                    ", che non ne ha contato l'iva (codice iva \"" + r.codice_iva +
                    "\"): la liquidazione del primo periodo non ancora stampato in definitivo la "
                    "comprende");
            }
        }
        s = scansione.stato();
    }
    for (const auto& [chiave, r] : righe) {
        if (s != STATO_OK) break;
        s = h.aggiorna_campi(chiave, r, &R::periodo_liquidazione);
    }
    return s;
}

// A register line's document as the entries of its register's prints name it.
const std::string& documento_registro(const RecIvaAcquisti& r) { return r.numero_protocollo; }
const std::string& documento_registro(const RecIvaVendite& r) { return r.numero_fattura; }

// Whether a format 1 register print counted a line of month `mese` with code `codice`: it looked the code up
// as typed, upper-cased, among the codes of the table it read, those a settlement printed for good over the
// month kept, else the table's.
bool contata_dal_registro(const Stampe& stampe, const std::string& mese, const std::string& codice) {
    const TabellaRegistro* t = &stampe.oggi;
    const int m = std::atoi(mese.c_str());
    for (const auto& [periodo, cifre] : stampe.cifre.cifre) {
        const auto [da, a] = mesi_del_periodo(periodo);
        if (m >= da && m <= a) t = &cifre.codici;
    }
    const std::string cercato = maiuscolo(codice);
    return std::any_of(t->begin(), t->end(), [&](const SlotRegistro& s) {
        return !s.codice.codice_iva.empty() && maiuscolo(s.codice.codice_iva) == cercato;
    });
}

// Whether the print of key `chiave` kept a copy of its pages that reads back; the status of a failed read.
int pagine_conservate(File<RecStampaDefinitiva>& sp, const std::string& chiave, bool& conservate) {
    RecStampaDefinitiva r;
    const int s = sp.leggi_uguale("=" + chiave, r);
    conservate = s == STATO_OK && r.stato == STAMPA_DOCUMENTO && documento_da_testo(r.stato_dopo).has_value();
    return s == STATO_NON_TROVATO ? STATO_OK : s;
}

// The lines each first print of a month of register `codice` listed but left out of its totals, kept beside
// it as its figures: its reprint, made again from the lines, adds them up as it did. A print that kept its
// pages needs none.
template <class R>
int segna_totali_registro(RecordStore& store, const std::string& azienda, const std::string& anno,
                          const char* codice, bool acquisti, const Stampe& stampe) {
    File<RecStampaDefinitiva> sp;
    int s = sp.apri(store, NomeArchivio::di_anno(anno, azienda, STAMPE_DEFINITIVE.codice));
    if (s == STATO_ERRORE_DOS) return STATO_OK;  // nothing printed for good in the year
    File<R> h;
    if (s == STATO_OK) s = h.apri(store, NomeArchivio::di_anno(anno, azienda, codice));
    if (s == STATO_ERRORE_DOS) return STATO_OK;  // no such register in the year
    std::vector<R> righe;
    if (s == STATO_OK) {
        auto scansione = h.scorri();
        for (const R& r : scansione) righe.push_back(r);
        s = scansione.stato();
    }
    for (char sezione = '1'; s == STATO_OK && sezione <= '9'; ++sezione) {
        std::vector<std::pair<std::string, RecStampaDefinitiva>> stampate;
        s = leggi_stampe_libro(sp, libro_registro(acquisti, std::string(1, sezione)), stampate);
        std::vector<std::string> visti;
        for (const auto& [chiave, p] : stampate) {
            if (s != STATO_OK) break;
            if (p.stato != STAMPA_FATTA || std::find(visti.begin(), visti.end(), p.periodo) != visti.end())
                continue;
            visti.push_back(p.periodo);
            RecStampaDefinitiva d;
            s = sp.leggi_uguale("+" + chiave, d);
            if (s == STATO_NON_TROVATO) {
                s = STATO_OK;
                continue;
            }
            if (s != STATO_OK || d.stato != STAMPA_DETTAGLI || !d.stato_prima.empty() ||
                !ImprontaStampa::confrontabile(d.stato_dopo))
                continue;
            // A print that kept its pages is given them back by its reprint, totals and all.
            bool pagine = false;
            s = pagine_conservate(sp, chiave, pagine);
            if (s != STATO_OK || pagine) continue;
            std::vector<std::string> documenti;
            for (const auto& v : ImprontaStampa::voci(d.stato_dopo)) documenti.push_back(v.first);
            RigheFuoriTotali fuori;
            for (const R& r : righe) {
                const std::string& documento = documento_registro(r);
                if (!della_sezione(r.registro, std::string(1, sezione), true) ||
                    codice_piegato(r.codice_iva).empty() ||
                    std::find(documenti.begin(), documenti.end(), documento) == documenti.end() ||
                    contata_dal_registro(stampe, r.mese, r.codice_iva))
                    continue;
                fuori.aggiungi(documento, r.codice_iva, Valuta::da_double(r.imponibile),
                               Valuta::da_double(r.imposta));
            }
            if (fuori.vuote()) continue;
            d.stato_prima = fuori.testo();
            s = sp.aggiorna_campi("+" + chiave, d, &RecStampaDefinitiva::stato_prima);
        }
    }
    return s;
}

// Why a print of an earlier release has no copy for its reprint to give back: true whichever release made it,
// since one release kept the pages of the prints its windows made and not of others.
constexpr const char* TESTO_SENZA_COPIA = "la prima stampa non ne conservò le pagine";

}  // namespace

int aggiorna_copie_anno(RecordStore& store, const std::string& azienda, const std::string& anno) {
    const NomeArchivio nome = NomeArchivio::di_anno(anno, azienda, STAMPE_DEFINITIVE.codice);
    UnitaDiLavoro unita(store, nome);
    int s = unita.stato();
    File<RecStampaDefinitiva> sp;
    if (s == STATO_OK) s = sp.apri(store, nome);
    if (s == STATO_ERRORE_DOS) return STATO_OK;  // nothing printed for good in the year
    // The books whose reprint gives back its first print's kept pages.
    std::vector<std::string> libri{LIBRO_GIORNALE};
    for (char sezione = '1'; sezione <= '9'; ++sezione)
        for (bool acquisti : {true, false})
            libri.push_back(libro_registro(acquisti, std::string(1, sezione)));
    std::vector<RecStampaDefinitiva> senza_copia;
    std::vector<std::string> chiavi;
    for (const std::string& libro : libri) {
        std::vector<std::pair<std::string, RecStampaDefinitiva>> stampate;
        if (s == STATO_OK) s = leggi_stampe_libro(sp, libro, stampate);
        for (const auto& [chiave, p] : stampate) {
            if (s != STATO_OK) break;
            if (p.stato != STAMPA_FATTA) continue;
            // Only a print that kept its lines per page is looked for a copy of; one recorded before says so.
            RecStampaDefinitiva d;
            s = sp.leggi_uguale("+" + chiave, d);
            if (s == STATO_NON_TROVATO ||
                (s == STATO_OK && (d.stato != STAMPA_DETTAGLI || d.prima_riga <= 0))) {
                s = STATO_OK;
                continue;
            }
            if (s == STATO_OK) s = sp.leggi_uguale("=" + chiave, d);
            if (s != STATO_NON_TROVATO) continue;  // kept, or why not; a failure ends the scan
            s = STATO_OK;
            RecStampaDefinitiva copia;
            copia.libro = p.libro;
            copia.periodo = p.periodo;
            copia.stato = STAMPA_DOCUMENTO_ESCLUSO;
            copia.stato_dopo = TESTO_SENZA_COPIA;
            senza_copia.push_back(std::move(copia));
            chiavi.push_back("=" + chiave);
        }
    }
    for (std::size_t i = 0; s == STATO_OK && i < chiavi.size(); ++i)
        s = sp.scrivi(chiavi[i], senza_copia[i], INSERISCI);
    if (s == STATO_OK) s = unita.conferma();
    return s;
}

int aggiorna_periodi_anno(RecordStore& store, const std::string& azienda, const std::string& anno, int da,
                          std::vector<std::string>& nominate) {
    Stampe stampe;
    stampe.da = da;
    int s = leggi_tabella_salvata(store, stampe.oggi);
    const NomeArchivio nome_stampe = NomeArchivio::di_anno(anno, azienda, STAMPE_DEFINITIVE.codice);
    if (s == STATO_OK) {
        File<RecStampaDefinitiva> sp;
        s = sp.apri(store, nome_stampe);
        if (s == STATO_OK) s = stampe.periodi.leggi(sp);
        if (s == STATO_OK) s = leggi_liquidazioni_stampate(sp, stampe.cifre);
        if (s == STATO_ERRORE_DOS) s = STATO_OK;  // nothing printed for good in the year
    }
    if (s != STATO_OK) return s;

    std::vector<std::string> nomi;
    UnitaDiLavoro unita(store, NomeArchivio::di_anno(anno, azienda, IVA_ACQUISTI.codice));
    s = unita.stato();
    for (const char* codice : {IVA_VENDITE.codice, IVA_ACQUISTI.codice}) {
        if (s != STATO_OK || da < 2) break;
        s = allunga_archivio(store, NomeArchivio::di_anno(anno, azienda, codice));
        if (s == STATO_ERRORE_DOS) s = STATO_OK;  // no such register in the year
    }
    if (s == STATO_OK && da >= 2) s = periodi_di_formato_1(store, azienda, anno, stampe);
    if (s == STATO_OK)
        s = segna_registro<RecIvaAcquisti>(store, azienda, anno, IVA_ACQUISTI.codice, stampe, nomi);
    if (s == STATO_OK)
        s = segna_registro<RecIvaVendite>(store, azienda, anno, IVA_VENDITE.codice, stampe, nomi);
    if (s == STATO_OK)
        s = segna_registro<RecIvaCorrispettivi>(store, azienda, anno, IVA_CORRISPETTIVI.codice, stampe, nomi);
    // Whatever the folder's mark: a register print that kept no copy of its pages was made before the windows
    // kept them, by a release that looked codes up as typed.
    if (s == STATO_OK)
        s = segna_totali_registro<RecIvaAcquisti>(store, azienda, anno, IVA_ACQUISTI.codice, true, stampe);
    if (s == STATO_OK)
        s = segna_totali_registro<RecIvaVendite>(store, azienda, anno, IVA_VENDITE.codice, false, stampe);
    if (s == STATO_OK) s = unita.conferma();
    if (s == STATO_OK) nominate.insert(nominate.end(), nomi.begin(), nomi.end());
    return s;
}

}  // namespace vat
