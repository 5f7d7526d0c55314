/*
 * Reads the withholding entries through one filtered reader, leggi_ritenute, and builds on it the
 * view's rows with their total and the annulment list; annulla_ritenuta then deletes one entry by
 * the key that list carries. Both lists go through leggi_con_nomi, which pairs entries and payee
 * names by index. A failed read yields nullopt, never a shorter list, so an empty result means
 * that no entry matched.
 */
#include "withholding/elenco.h"

#include <set>

#include "accounts/nomi_conti.h"
#include "core/controlli.h"
#include "core/errori.h"
#include "core/print/colonne.h"
#include "core/store/file_dati.h"

namespace withholding {

using core::RecRitenuta;
using core::Valuta;

namespace {
// Each constant marks a different step in the error reports: reading the entries, reading the
// names, and the lookup and the deletion inside an annulment.
constexpr int POSIZIONE_LETTURA = 8540;
constexpr int POSIZIONE_NOMI = 8541;
constexpr int POSIZIONE_LETTURA_ANNULLAMENTO = 8538;
constexpr int POSIZIONE_CANCELLAZIONE = 8539;

// The year after a four-digit year, as text: the first date that no longer begins with it.
std::string anno_successivo(const std::string& anno) { return std::to_string(std::atoi(anno.c_str()) + 1); }

// The entries of a reading with their payees' names, read in one pass of the chart when they are many.
struct VoceLetta {
    // Kept beside the record because the key is taken from the open file during the scan, and the
    // file is closed before the list is used.
    std::string chiave;
    RecRitenuta rec;
};
// Fills `nomi` in step with the returned entries: nomi[i] is the payee of entry i. `campi` must
// include the payee code, or name no field at all, since the names are looked up by it.
std::optional<std::vector<VoceLetta>> leggi_con_nomi(core::Contesto& ctx, const FiltroRitenute& filtro,
                                                     core::Selezione<RecRitenuta> campi,
                                                     std::vector<std::string>& nomi) {
    core::File<RecRitenuta> ra;
    if (core::apri_ritenute(ctx, ra) != core::STATO_OK) return std::nullopt;
    std::vector<VoceLetta> voci;
    int s = leggi_ritenute(ctx, ra, filtro, campi,
                           [&](const std::string& k, const RecRitenuta& r) { voci.push_back({k, r}); });
    core::chiudi_ritenute(ctx, ra);
    if (s != core::STATO_OK) return std::nullopt;
    // The set holds a payee once however many entries it has, and gives the name reader every code
    // it will be asked for.
    std::set<std::string> codici;
    for (const VoceLetta& v : voci) codici.insert(v.rec.codice_fornitore);
    accounts::NomiConti nome(ctx, POSIZIONE_NOMI, codici);
    nomi.clear();
    for (const VoceLetta& v : voci) nomi.push_back(nome(v.rec.codice_fornitore));
    // Asked after the last lookup, so that a failure during any of them discards the whole result.
    if (nome.fallita()) return std::nullopt;
    return voci;
}

}  // namespace

int leggi_ritenute(core::Contesto& ctx, core::File<RecRitenuta>& ra, const FiltroRitenute& f,
                   core::Selezione<RecRitenuta> sel,
                   const std::function<void(const std::string&, const RecRitenuta&)>& voce) {
    using core::Confronto;
    // `sel` is a copy, so the conditions added here do not reach the caller's selection.
    if (!f.al.empty()) sel.dove(&RecRitenuta::data_registrazione, Confronto::AlPiu, f.al);
    if (!f.anno.empty()) {
        // The dates compare as text, so a year becomes a range: for "2023", "20230101" is not less
        // than "2023" and "20231231" is less than "2024".
        sel.dove(&RecRitenuta::data_registrazione, Confronto::AlMeno, f.anno);
        sel.dove(&RecRitenuta::data_registrazione, Confronto::Minore, anno_successivo(f.anno));
    }
    if (!f.codice_fornitore.empty()) sel.dove(&RecRitenuta::codice_fornitore, Confronto::Uguale, f.codice_fornitore);
    // The key order says nothing about dates, so by number the start date has to be a condition.
    // In date order it is instead the point where the index scan begins, below.
    if (f.per_numero && !f.dal.empty()) sel.dove(&RecRitenuta::data_registrazione, Confronto::AlMeno, f.dal);
    const auto indice = f.per_numero ? core::IndiceRitenuta::Primaria : core::IndiceRitenuta::DataRegistrazione;
    auto voci = f.dal.empty() || f.per_numero ? ra.scorri(indice, sel) : ra.scorri_da(f.dal, indice, sel);
    for (const RecRitenuta& r : voci) voce(ra.chiave_record(), r);
    // The loop ends in the same way at the end of the file and on a failed read; only the scan's
    // status tells them apart.
    return core::errore_archivio(ctx, voci.stato(), core::OP_LETTURA_DATI, core::ARCHIVIO_RITENUTE, POSIZIONE_LETTURA);
}

const std::array<ColonnaVisualizzazione, COLONNE_VISUALIZZAZIONE>& colonne_visualizzazione() {
    // The order must match the cells that registrazioni_ritenute puts in each row, as the two are
    // tied by position only. The table is built at the first call and lives until the program
    // ends, so the reference may be kept.
    static const std::array<ColonnaVisualizzazione, COLONNE_VISUALIZZAZIONE> c{{
        {"Data", 0, 85},
        {"Fornitore", 0, 230},
        {"Imp. soggetto", 2, 100},
        {"%", 1, 50},
        {"Rit. acconto", 2, 100},
        {"Non soggetto", 2, 100},
        {"Corrisposto", 2, 100},
        {"Causale", 0, 230},
    }};
    return c;
}

std::optional<Visualizzazione> registrazioni_ritenute(core::Contesto& ctx, const std::string& dal,
                                                      const std::string& al) {
    // Returned as it is, this is an empty view with the total at its initial value, distinct from
    // the nullopt of a failed read. An empty `al` with a `dal` set also ends here, although the
    // filter alone would take it as no upper limit.
    Visualizzazione v;
    // An end before the start takes nothing; the reading would start past it anyway.
    if (al < dal) return v;
    std::vector<std::string> nomi;
    auto voci = leggi_con_nomi(ctx, {dal, al, {}, {}}, {}, nomi);
    if (!voci) return std::nullopt;
    for (std::size_t i = 0; i < voci->size(); ++i) {
        const RecRitenuta& r = (*voci)[i].rec;
        // One converted amount serves both the cell and the total, so the total is the sum of what
        // the rows show.
        const Valuta ritenuta = Valuta::da_double(r.ritenuta);
        v.righe.push_back({core::formatta_data(core::chiave_a_data(r.data_registrazione)), nomi[i],
                           Valuta::da_double(r.importo_soggetto).formatta(),
                           Valuta::da_double(r.aliquota).formatta_semplice(), ritenuta.formatta(),
                           Valuta::da_double(r.importo_non_soggetto).formatta(),
                           Valuta::da_double(r.importo_corrisposto).formatta(), r.causale});
        v.totale += ritenuta;
    }
    return v;
}

// With a ten-character date, and a name and amount that fit their widths, the entry number starts
// at column 85: 10 + 1 + 30 + 13 + 30 = 84 characters come before it.
std::string riga_annullamento(const std::string& data_registrazione, const std::string& nome, Valuta ritenuta,
                              const std::string& chiave) {
    return core::formatta_data(core::chiave_a_data(data_registrazione)) + " " + core::a_sinistra(nome, 30) +
           core::a_destra(ritenuta.formatta(), 13) + std::string(30, ' ') + chiave;
}

std::optional<std::vector<RigaAnnullamento>> elenco_annullamento(core::Contesto& ctx, const std::string& dal) {
    core::Selezione<RecRitenuta> campi;
    // Only what the line shows, plus the payee code for the name. The entry number needs no field,
    // as it comes from the record's key.
    campi.campi(&RecRitenuta::data_registrazione, &RecRitenuta::codice_fornitore, &RecRitenuta::ritenuta);
    std::vector<std::string> nomi;
    auto voci = leggi_con_nomi(ctx, {dal, {}, {}, {}}, campi, nomi);
    if (!voci) return std::nullopt;
    std::vector<RigaAnnullamento> righe;
    for (std::size_t i = 0; i < voci->size(); ++i) {
        const VoceLetta& v = (*voci)[i];
        // The key also travels on its own, so that deleting a chosen line does not depend on
        // cutting it out of the text.
        righe.push_back(
            {riga_annullamento(v.rec.data_registrazione, nomi[i], Valuta::da_double(v.rec.ritenuta), v.chiave),
             v.chiave});
    }
    return righe;
}

EsitoAnnullamento annulla_ritenuta(core::Contesto& ctx, const std::string& chiave) {
    core::File<RecRitenuta> ra;
    if (core::apri_ritenute(ctx, ra) != core::STATO_OK) return EsitoAnnullamento::Fallita;
    // Looked up inside the unit, so that an entry another PC deletes meanwhile is not deleted twice.
    bool presente = false;
    // Follows the progress of the unit, so that an error is reported against the step that was
    // under way.
    int operazione = core::OP_LETTURA_DATI;
    int s = core::in_unita(ra, [&] {
        RecRitenuta rec;
        int l = ra.leggi_uguale(chiave, rec);
        // Any status other than OK leaves the unit before the deletion and comes back as `s`.
        if (l != core::STATO_OK) return l;
        presente = true;
        operazione = core::OP_CANCELLAZIONE_DATI;
        return ra.cancella(chiave);
    });
    EsitoAnnullamento esito = EsitoAnnullamento::Cancellata;
    // Not found counts as a normal outcome only if the lookup gave it. The same status after the
    // entry was seen is a failure of the deletion and is reported as one.
    if (!presente && s == core::STATO_NON_TROVATO) {
        esito = EsitoAnnullamento::NonTrovata;
    } else if (s != core::STATO_OK) {
        core::errore_archivio(ctx, s, operazione, core::ARCHIVIO_RITENUTE,
                              operazione == core::OP_LETTURA_DATI ? POSIZIONE_LETTURA_ANNULLAMENTO
                                                                  : POSIZIONE_CANCELLAZIONE);
        esito = EsitoAnnullamento::Fallita;
    }
    // Reached by all three outcomes once the file is open; only a failed open returns earlier.
    core::chiudi_ritenute(ctx, ra);
    return esito;
}

}  // namespace withholding
