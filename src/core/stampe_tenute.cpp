/*
 * Finds which definitive prints (journal, VAT registers, VAT settlement) already hold a journal
 * line, a VAT document or a deferred-VAT item, and words the refusal to change it. StampeTenute
 * reads a book when a lookup first needs it and keeps it; the lookups append the prints found to
 * the caller's list, skipping those already there, and the text methods turn that list into a
 * message. The lookups must come first on the same object, since the latest period and the
 * journal's last date come from what they have read. Failures travel as STATO_ codes, and a
 * missing file mostly counts as nothing printed.
 */
#include "core/stampe_tenute.h"

#include <algorithm>
#include <cstdlib>

#include "core/data.h"
#include "core/errori.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "core/store/records/contatore.h"
#include "core/store/records/controllo_anno.h"
#include "core/store/records/piano_conti.h"

namespace core {

namespace {

// Text that does not parse as a date key is shown as it stands, so a message still names the
// period.
std::string data_mostrata(const std::string& chiave) {
    const std::optional<Data> d = Data::da_chiave(chiave);
    return d ? d->schermo() : chiave;
}


// The final date in the journal's counters as a print's record keeps them ("number;yyyymmdd;page").
std::string ultima_data_registrata(const std::string& testo) {
    // Takes what lies between the first two semicolons: "120;20240331;7" gives "20240331". With
    // fewer than two semicolons the result is empty, which leggi takes as no earlier prints.
    const std::size_t a = testo.find(';');
    const std::size_t b = a == std::string::npos ? a : testo.find(';', a + 1);
    return b == std::string::npos ? std::string{} : testo.substr(a + 1, b - a - 1);
}

}  // namespace

// Builds a context for another year of the same company: store, folder and shared records come
// from `da`, while the year and the dates derived from it are set anew. `stato` tells whether the
// three files opened and must be checked before the handles are used.
ContestoAnno::ContestoAnno(Contesto& da, const std::string& anno) {
    ctx.store = da.store;
    ctx.cartella_dati = da.cartella_dati;
    ctx.codice_azienda = da.codice_azienda;
    ctx.anno_lavoro = anno;
    ctx.maschera_data_anno = "__/__/" + anno;
    ctx.inizio_anno = "01/01/" + anno;
    ctx.data_oggi = da.data_oggi;
    ctx.nomi_mesi = da.nomi_mesi;
    ctx.rec_param_lettura = da.rec_param_lettura;
    ctx.rec_dataz_lettura = da.rec_dataz_lettura;
    if (!ctx.store) {
        stato = STATO_ERRORE_DOS;
        return;
    }
    // The first failure stops the chain and stays in `stato`; the files after it are left
    // unopened.
    stato = ctx.hnd_pr.apri(*ctx.store, nome_file(ctx, PROGRESSIVI));
    if (stato == STATO_OK) stato = ctx.hnd_pc.apri(*ctx.store, nome_file(ctx, PIANO_CONTI));
    if (stato == STATO_OK) stato = ctx.hnd_ct.apri(*ctx.store, nome_file(ctx, CT));
}

// Starts from an empty object, so a second call keeps nothing of the first. Reads the entries kept
// for the journal's prints, then the print records themselves, to learn up to which day the
// journal was printed without a record.
int StampeGiornale::leggi(Contesto& ctx, const std::string& ultima_data) {
    *this = {};
    ultima_data_ = ultima_data;
    // Starting assumption: everything up to the last printed day went out unrecorded. It stands
    // when the year has no record file or no completed print, and is narrowed below otherwise.
    non_registrate_fino_ = ultima_data;
    primo_giorno_ = ctx.anno_lavoro + "0101";
    int s = leggi_voci_stampate(ctx, LIBRO_GIORNALE, voci_);
    if (s != STATO_OK) return s;
    File<RecStampaDefinitiva> h;
    s = h.apri(*ctx.store, nome_file(ctx, STAMPE_DEFINITIVE));
    if (s == STATO_ERRORE_DOS) return STATO_OK;  // nothing recorded in the year yet
    std::vector<std::pair<std::string, RecStampaDefinitiva>> voci;
    if (s == STATO_OK) s = leggi_stampe_libro(h, LIBRO_GIORNALE, voci);
    if (s != STATO_OK) return s;
    const RecStampaDefinitiva* prima = nullptr;  // the earliest recorded print
    for (auto& [chiave, r] : voci) {
        // Records in another state are left out, so they neither count as prints nor move the
        // limit of the unrecorded ones.
        if (r.stato != STAMPA_FATTA) continue;
        stampate_.push_back(r);
    }
    // A separate loop because `prima` points into stampate_, and adding to it could move its
    // elements. Periods begin with yyyymmdd, so comparing them as text orders them by first day.
    for (const RecStampaDefinitiva& r : stampate_)
        if (!prima || r.periodo < prima->periodo) prima = &r;
    // The counters the earliest recorded print found tell how far the prints never recorded went: nowhere for a
    // book begun with it.
    if (prima) non_registrate_fino_ = ultima_data_registrata(prima->stato_prima);
    return STATO_OK;
}

// Tries the sources from the most exact to the least: the line's own entry, then a recorded print
// without entries whose days include the date, then the days printed before any record. Nothing
// means that no print holds the line.
std::optional<std::string> StampeGiornale::periodo(const std::string& numero, const std::string& data) const {
    if (const VociStampate::Voce* v = voci_.trova(numero)) return v->periodo;
    for (const RecStampaDefinitiva& r : voci_.senza_voci) {
        const std::size_t t = r.periodo.find('-');
        // Both ends are included. Text comparison is enough for yyyymmdd: "20240215" falls within
        // "20240201-20240229".
        if (t != std::string::npos && r.periodo.substr(0, t) <= data && data <= r.periodo.substr(t + 1))
            return r.periodo;
    }
    // Lines carried over from the year before are in no book of this year.
    if (data < primo_giorno_ || data > ultima_data_) return std::nullopt;
    // The leading "-" marks a period without a start, which periodo_giornale words as "fino al".
    // With the limit at 20240331, a line of 20240215 gives "-20240331", while one of 20240410
    // gives nothing.
    if (!non_registrate_fino_.empty() && data <= non_registrate_fino_) return "-" + non_registrate_fino_;
    return std::nullopt;
}

// Handles three forms: no dash names just the journal, a leading dash gives an end date alone, and
// "from-to" gives both dates.
std::string periodo_giornale(const std::string& periodo) {
    const std::size_t t = periodo.find('-');
    if (t == std::string::npos) return "del giornale";
    if (t == 0) return "del giornale fino al " + data_mostrata(periodo.substr(1));
    return "del giornale dal " + data_mostrata(periodo.substr(0, t)) + " al " + data_mostrata(periodo.substr(t + 1));
}

// A missing counter is not an error: it gives STATO_OK with `data` empty, which callers read as a
// journal never printed. Other failures are returned, also with `data` empty.
int leggi_ultima_data_giornale(Contesto& ctx, std::string& data) {
    data.clear();
    RecContatore g;
    const int s = ctx.hnd_pr.leggi_uguale(CHIAVE_CONTATORE_GIORNALE, g);
    if (s == STATO_OK) data = g.valore_testo;
    return s == STATO_NON_TROVATO ? STATO_OK : s;
}

// The fields and their order decide the digest. Changing either would make digests computed here
// differ from those already recorded, and voci_della_stampa would no longer recognise the items.
void digerisci_voce_sospesa(ImprontaStampa& i, const RecIvaSospesa& r) {
    i << r.numero_documento << r.data_documento << r.data_registrazione << r.registro << r.codice_conto
      << r.data_incasso << r.imponibile << r.imposta;
}

namespace {

// The digest of `voci` chosen by `scelte` (bit n the n-th), in their order, as one entry.
uint64_t digest_di(const std::vector<RecIvaSospesa>& voci, uint64_t scelte) {
    // The chosen items go under a single entry with an empty key, so that together they give one
    // digest, as an entry grouping several items does.
    ImprontaStampa i;
    i.voce("", [] { return std::string(); });
    // With `scelte` 5 (binary 101) items 0 and 2 are digested and item 1 is skipped.
    for (std::size_t n = 0; n < voci.size(); ++n)
        if (scelte >> n & 1) digerisci_voce_sospesa(i, voci[n]);
    return i.digest("").value_or(0);
}

// Of the items an earlier entry's key names, in the order the settlement read them, those whose digest is the
// entry's; none when no choice gives it (or too many to try): an item paid on that day after the print would
// otherwise be settled by no period. Each item the entry does not hold is named by the settlement that waits for it.
std::vector<RecIvaSospesa> voci_della_stampa(std::vector<RecIvaSospesa> voci, uint64_t digest) {
    // The choices double with each item: 12 items mean at most 4095 digests to try, and a larger
    // group gives none.
    constexpr std::size_t MASSIMO = 12;
    if (voci.size() <= MASSIMO) {
        // Three items give 7 (binary 111). Counting down tries the whole group first, the usual
        // case when nothing was paid later, and stops before 0, the empty choice; an empty group
        // never enters the loop.
        const uint64_t tutte = (uint64_t{1} << voci.size()) - 1;
        for (uint64_t scelte = tutte; scelte > 0; --scelte) {
            if (digest_di(voci, scelte) != digest) continue;
            std::vector<RecIvaSospesa> prese;
            // Moving out of `voci` is harmless, as it is the function's own copy and the search
            // ends with this match.
            for (std::size_t n = 0; n < voci.size(); ++n)
                if (scelte >> n & 1) prese.push_back(std::move(voci[n]));
            return prese;
        }
    }
    return {};
}

}  // namespace

// Gives entries recorded under the earlier, grouped keys a counterpart for each item they held, so
// that lookups by the item's present key find them. Suppliers and customers are handled in turn,
// each from its own file; the grouped entries stay in `v`.
int voci_sospese_precedenti(Contesto& ctx, VociStampate& v) {
    for (const bool fornitori : {true, false}) {
        const char* prefisso = fornitori ? "SA" : "SV";
        std::unordered_map<std::string, std::vector<RecIvaSospesa>> gruppi;
        // Naming the key creates an empty group. The scan below fills just these groups, and
        // without any the file is not opened at all.
        for (const auto& [k, voce] : v.voci)
            if (chiave_sospesa_precedente(k) && k.starts_with(prefisso)) gruppi[k];
        if (gruppi.empty()) continue;
        File<RecIvaSospesa> h;
        int s = h.apri(*ctx.store, nome_file(ctx, fornitori ? IVA_SOSPESA_FORNITORI : IVA_SOSPESA));
        if (s == STATO_ERRORE_DOS) continue;  // no items: the entries hold nothing that is still there
        if (s != STATO_OK) return s;
        Selezione<RecIvaSospesa> sel;
        // Items without a payment date are still open, so no settlement can hold them.
        sel.dove(&RecIvaSospesa::data_incasso, Confronto::Diverso, std::string{});
        auto pagate = h.scorri(IndiceIvaSospesa::Primaria, sel);
        for (const RecIvaSospesa& r : pagate)
            if (const auto g = gruppi.find(chiave_liquidazione_precedente(fornitori, r)); g != gruppi.end())
                g->second.push_back(r);
        // A failed read also ends the loop, so the state is checked before incomplete groups are
        // compared with their digests.
        if (pagate.stato() != STATO_OK) return pagate.stato();
        for (auto& [k, voci] : gruppi) {
            // Copied because the loop below adds to the same container.
            const VociStampate::Voce stampata = v.voci.at(k);
            for (const RecIvaSospesa& r : voci_della_stampa(std::move(voci), stampata.digest)) {
                ImprontaStampa i;
                digerisci_voce_sospesa(i.voce("", [] { return std::string(); }), r);
                // The item gets a digest of its own, with the name, period and first line of the
                // grouped entry. try_emplace leaves alone an entry already recorded under this
                // key.
                v.voci.try_emplace(chiave_liquidazione(fornitori, r),
                                   VociStampate::Voce{i.digest("").value_or(0), stampata.nome, stampata.periodo,
                                                      stampata.prima_riga});
            }
        }
    }
    return STATO_OK;
}

// The later of the two dates, as an item paid before its reference date is settled on the latter:
// paid 20240210 with reference 20240305 gives 20240305. Without a payment the result is empty,
// meaning still open.
std::string data_liquidazione_sospesa(const std::string& riferimento, const std::string& incasso) {
    return incasso.empty() ? std::string{} : std::max(incasso, riferimento);
}

// Suppliers' items are dated by registration, customers' by document. Returning the field itself
// keeps this choice in one place.
std::string RecIvaSospesa::*data_riferimento_sospesa(bool fornitori) {
    return fornitori ? &RecIvaSospesa::data_registrazione : &RecIvaSospesa::data_documento;
}

std::string data_liquidazione_sospesa(const RecIvaSospesa& voce, bool fornitori) {
    return data_liquidazione_sospesa(voce.*data_riferimento_sospesa(fornitori), voce.data_incasso);
}

void registrata(Registrato& r, const RecIvaSospesa& voce, bool fornitori, const std::string& anno) {
    const std::string quando = data_liquidazione_sospesa(voce, fornitori);
    // Open items, malformed dates and settlements of other years add nothing. The length check
    // also makes the month's substr below valid.
    if (quando.size() != 8 || quando.substr(0, 4) != anno) return;
    r.liquidazione(quando.substr(4, 2), fornitori ? DATA_PAGAMENTO : DATA_INCASSO);
}

namespace {

// Whether a register line of `sezione` numbered `numero` along `indice` carries no deferred mark.
template <class R>
int riga_liquidata(Contesto& ctx, const Archivio<R>& archivio, typename File<R>::Indice indice,
                   std::string R::*numero_di, const std::string& sezione, const std::string& numero, bool& out) {
    out = false;
    File<R> h;
    int s = h.apri(*ctx.store, nome_file(ctx, archivio));
    if (s == STATO_ERRORE_DOS) return STATO_OK;  // no register yet: nothing of it counted
    if (s != STATO_OK) return s;
    Selezione<R> sel;
    // The register field must equal the bare section, so a line whose field holds anything more
    // does not match. One matching line is enough.
    sel.campi(numero_di, &R::registro)
        .dove(numero_di, Confronto::Uguale, numero)
        .dove(&R::registro, Confronto::Uguale, sezione);
    auto righe = h.scorri_da(numero, indice, sel);
    // `out` means something only when the returned state is STATO_OK, since a failed read also
    // looks like no line found.
    out = righe.begin() != righe.end();
    return righe.stato();
}

}  // namespace

int liquidata_nel_mese(Contesto& ctx, bool acquisti, const std::string& sezione, const std::string& numero,
                       bool& out) {
    if (acquisti)
        return riga_liquidata(ctx, IVA_ACQUISTI, IndiceIvaAcquisti::NumeroProtocollo,
                              &RecIvaAcquisti::numero_protocollo, sezione, numero, out);
    return riga_liquidata(ctx, IVA_VENDITE, IndiceIvaVendite::NumeroFattura, &RecIvaVendite::numero_fattura,
                          sezione, numero, out);
}

std::string nome_periodo_liquidazione(const Contesto& ctx, const std::string& periodo) {
    // Skips the leading letter: "M03" gives 3 and "T1" gives 1. A text of one character or none
    // gives 0, which is shown unchanged unless it starts with "T".
    const int n = periodo.size() > 1 ? std::atoi(periodo.c_str() + 1) : 0;
    if (periodo.starts_with("T")) return std::to_string(n) + "° trimestre";
    return n >= 1 && n <= 12 ? ctx.nomi_mesi[static_cast<std::size_t>(n)] : periodo;
}

// First and last month, both included: "T2" gives 4 and 6, "M03" gives 3 and 3.
std::pair<int, int> mesi_del_periodo(const std::string& periodo) {
    const int n = periodo.size() > 1 ? std::atoi(periodo.c_str() + 1) : 0;
    if (periodo.starts_with("T")) return {3 * n - 2, 3 * n};
    return {n, n};
}

// Reads a book once and then answers from libri_, so prints recorded later are not seen by this
// object. A failed read is not kept, and the next call tries again.
int StampeTenute::voci(const std::string& libro, const VociStampate*& out) {
    auto it = libri_.find(libro);
    if (it == libri_.end()) {
        VociStampate v;
        const int s = leggi_voci_stampate(ctx_, libro, v);
        if (s != STATO_OK) return s;
        it = libri_.emplace(libro, std::move(v)).first;
    }
    out = &it->second;
    return STATO_OK;
}

// Looks for the entry by key first and falls back on whole months. `out` stays empty when no print
// holds the key; `nome` is filled just when an entry was found.
int StampeTenute::periodo(const std::string& libro, const std::string& chiave, const std::string& mese,
                          std::optional<std::string>& out, std::string* nome) {
    out.reset();
    if (nome) nome->clear();
    const VociStampate* v = nullptr;
    const int s = voci(libro, v);
    if (s != STATO_OK) return s;
    if (const VociStampate::Voce* voce = v->trova(chiave)) {
        out = voce->periodo;
        if (nome) *nome = voce->nome;
        return STATO_OK;
    }
    // A print recorded before its entries were kept holds its months whole: a register's prints name a month
    // ("03"), the settlement's a period ("M03", "T1").
    const int m = std::atoi(mese.c_str());
    const bool liquidazione = libro == LIBRO_LIQUIDAZIONE;
    for (const RecStampaDefinitiva& r : v->senza_voci) {
        const auto [da, a] = liquidazione ? mesi_del_periodo(r.periodo)
                                          : std::pair{std::atoi(r.periodo.c_str()), std::atoi(r.periodo.c_str())};
        // An empty or unreadable month becomes 0 and matches nothing. Month 5 is held by "T2",
        // which spans 4 to 6; the first print that fits is taken.
        if (m >= 1 && m >= da && m <= a) {
            out = r.periodo;
            break;
        }
    }
    return STATO_OK;
}

// Knows only books already read by a lookup and gives an empty text for others. Comparing as text
// works because months have two digits: "M09" comes before "M10".
std::string StampeTenute::ultimo_periodo(const std::string& libro) const {
    const auto it = libri_.find(libro);
    if (it == libri_.end()) return {};
    std::string u;
    for (const std::string& p : it->second.periodi) u = std::max(u, p);
    return u;
}

int StampeTenute::registrazione(const std::string& numero, const std::string& data, std::vector<Tenuta>& out) {
    // The journal is read on the first call and kept only if that succeeded. When it was never
    // printed, `g` stays empty and finds no period, which spares later calls the reading.
    if (!giornale_) {
        std::string ultima;
        int s = leggi_ultima_data_giornale(ctx_, ultima);
        StampeGiornale g;
        if (s == STATO_OK && !ultima.empty()) s = g.leggi(ctx_, ultima);
        if (s != STATO_OK) return s;
        giornale_ = std::move(g);
    }
    if (const std::optional<std::string> p = giornale_->periodo(numero, data)) {
        const Tenuta t{LIBRO_GIORNALE, *p};
        if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
    }
    return STATO_OK;
}

// A document can be held twice, by its register and by the settlement, so both are looked up. A
// deferred one is sought in the settlement under its document key only if liquidata_nel_mese finds
// a line without the mark.
int StampeTenute::documento(bool acquisti, const std::string& sezione, const std::string& numero,
                            const std::string& mese, bool differita, std::vector<Tenuta>& out) {
    auto aggiungi = [&](const std::string& libro, const std::string& chiave) {
        std::optional<std::string> p;
        const int s = periodo(libro, chiave, mese, p);
        // Without a period this value is a mere placeholder: the test on `p` keeps it out of the
        // list.
        const Tenuta t{libro, p.value_or("")};
        if (p && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
        return s;
    };
    int s = aggiungi(libro_registro(acquisti, sezione), numero);
    bool liquidata = !differita;
    if (s == STATO_OK && differita) s = liquidata_nel_mese(ctx_, acquisti, sezione, numero, liquidata);
    if (s == STATO_OK && liquidata) s = aggiungi(LIBRO_LIQUIDAZIONE, chiave_documento_iva(acquisti, sezione, numero));
    return s;
}

int StampeTenute::voce_sospesa(bool fornitori, const RecIvaSospesa& r, std::vector<Tenuta>& out) {
    // An open item is in no settlement; one settled in another year in none of this year's.
    const std::string quando = data_liquidazione_sospesa(r, fornitori);
    // An empty date marks an open item. Six characters are needed for the month taken below, so
    // "20240305" in working year 2024 looks up month "03".
    if (quando.size() < 6 || quando.compare(0, 4, ctx_.anno_lavoro) != 0) return STATO_OK;
    std::optional<std::string> p;
    const int s = periodo(LIBRO_LIQUIDAZIONE, chiave_liquidazione(fornitori, r), quando.substr(4, 2), p);
    const Tenuta t{LIBRO_LIQUIDAZIONE, p.value_or("")};
    if (p && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
    return s;
}

// Words one print according to its book. For the settlement and the registers it also names the
// latest period, which is known because the lookup that found the print has read that book.
std::string StampeTenute::nome(const Tenuta& t) const {
    if (t.libro == LIBRO_GIORNALE) return "stampa in definitivo " + periodo_giornale(t.periodo);
    if (t.libro == LIBRO_LIQUIDAZIONE)
        return "liquidazione iva in definitivo " + std::string(t.periodo.starts_with("T") ? "del " : "di ") +
               nome_periodo_liquidazione(ctx_, t.periodo) + " (l'ultimo periodo liquidato è " +
               nome_periodo_liquidazione(ctx_, ultimo_periodo(t.libro)) + ")";
    const int m = std::atoi(t.periodo.c_str());
    const int u = std::atoi(ultimo_periodo(t.libro).c_str());
    auto mese = [&](int n) { return n >= 1 && n <= 12 ? ctx_.nomi_mesi[static_cast<std::size_t>(n)] : std::string{}; };
    // The book's name is a five-letter prefix followed by the section: "regia1" gives purchases,
    // section 1. A month number outside 1 to 12 leaves the month's name empty.
    return "stampa in definitivo del registro iva " + std::string(t.libro.starts_with("regia") ? "acquisti" : "vendite") +
           " (sezione " + t.libro.substr(5) + ") di " + mese(m) + " (l'ultimo mese stampato è " + mese(u) + ")";
}

// An empty result means that no print was found, so nothing is refused.
std::string StampeTenute::rifiuto(const std::string& cosa, const std::vector<Tenuta>& tenute,
                                  const Registrato& dove) const {
    if (tenute.empty()) return {};
    return cosa + " è nella " + nomi(tenute) + ": non si può eliminare né modificare. Per correggerla registrare una " +
           "rettifica" + rettifica(tenute, dove);
}

std::string StampeTenute::nomi(const std::vector<Tenuta>& tenute) const {
    std::string testo;
    // Repeats the article between names so that the sentence begun in `rifiuto` with "è nella"
    // still reads well with two prints.
    for (const Tenuta& t : tenute) testo += (testo.empty() ? "" : " e nella ") + nome(t);
    return testo;
}

// Completes the advice with the dates prime_date gives for the places in `dove`, falling back on
// the journal's last printed day when there are none.
std::string StampeTenute::rettifica(const std::vector<Tenuta>& tenute, const Registrato& dove) const {
    const bool giornale =
        std::any_of(tenute.begin(), tenute.end(), [](const Tenuta& t) { return t.libro == LIBRO_GIORNALE; });
    std::vector<PrimaData> date = prime_date(ctx_, ctx_.hnd_pr, dove);
    // A line of the journal's last day printed: the next print goes on from that day.
    const std::string ultima = giornale_ ? giornale_->ultima_data() : std::string{};
    // Needs a journal print in the list and a known last day; if registrazione was never called,
    // `ultima` is empty and no date is added.
    if (date.empty() && giornale && !ultima.empty()) date.push_back({DATA_REGISTRAZIONE, ultima});
    return testo_rettifica(ctx_, date);
}

}  // namespace core
