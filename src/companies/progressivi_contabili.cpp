/*
 * Loads the accounting counters of a year into one structure and writes back the numbers that were
 * changed. Each counter is a record of its own in ctx.hnd_pr, found by a root such as "co" or
 * "prot" followed by the section number. The caller keeps the structure it loaded and passes it
 * with the edited one, since the difference between the two decides what is written. Months and
 * journal date are read for display and never written here.
 */
#include "companies/progressivi_contabili.h"

#include "core/data.h"
#include "core/errori.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "core/store/records/contatore.h"

namespace companies {

using namespace core;

namespace {

// Sections count from 0 in the arrays and from 1 in the keys: "co" with section 0 gives "co1".
std::string chiave(const char* radice, int sezione) { return radice + std::to_string(sezione + 1); }

// The record is emptied first, because one buffer serves all the reads and must not carry a value
// over from the counter before.
int leggi(Contesto& ctx, File<RecContatore>& pr, const std::string& k, RecContatore& r, int posizione) {
    r = RecContatore{};
    return errore_archivio(ctx, pr.leggi_uguale(k, r), OP_LETTURA_DATI, ARCHIVIO_PROGRESSIVI, posizione);
}

// Uses the leading digits and stops at the first other character, so "3/x" names month 3. Stopping
// above 12 keeps the index inside the names and the sum small; no digits or 0 gives an empty name.
std::string nome_mese(const Contesto& ctx, const std::string& testo) {
    int mese = 0;
    for (char c : testo) {
        if (c < '0' || c > '9') break;
        mese = mese * 10 + (c - '0');
        if (mese > 12) return {};
    }
    return mese >= 1 && mese <= 12 ? ctx.nomi_mesi[mese] : std::string{};
}

}  // namespace

ProgressiviContabili leggi_progressivi_contabili(Contesto& ctx) {
    ProgressiviContabili p;
    File<RecContatore>& pr = ctx.hnd_pr;
    RecContatore r;
    if (leggi(ctx, pr, "giornale", r, 1367) == STATO_OK)
        if (auto d = Data::da_chiave(r.valore_testo)) p.giornale = d->schermo();
    for (int n = 0; n < SEZIONI_REGISTRO; ++n)
        if (leggi(ctx, pr, chiave("co", n), r, 2461 + n) == STATO_OK) p.corrispettivi[n] = r.valore;
    for (int n = 0; n < SEZIONI_REGISTRO; ++n)
        if (leggi(ctx, pr, chiave("prot", n), r, 1377 + n) == STATO_OK) p.protocolli[n] = r.valore;
    for (int n = 0; n < SEZIONI_REGISTRO; ++n)
        if (leggi(ctx, pr, chiave("regia", n), r, 1386 + n) == STATO_OK)
            p.mese_acquisti[n] = nome_mese(ctx, r.valore_testo);
    for (int n = 0; n < SEZIONI_REGISTRO; ++n)
        if (leggi(ctx, pr, chiave("regiv", n), r, 1395 + n) == STATO_OK)
            p.mese_vendite[n] = nome_mese(ctx, r.valore_testo);
    return p;
}

bool numero_contatore(const std::string& testo, int32_t& numero) {
    // Ten digits are enough for the largest 32-bit number and cannot overflow the 64-bit sum.
    // "2147483647" is accepted and "2147483648" refused; on refusal `numero` keeps its value.
    if (testo.empty() || testo.size() > 10) return false;
    int64_t n = 0;
    for (char c : testo) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n > INT32_MAX) return false;
    numero = static_cast<int32_t>(n);
    return true;
}

EsitoProgressivi scrivi_progressivi_contabili(Contesto& ctx, const ProgressiviContabili& letti,
                                              const ProgressiviContabili& nuovi) {
    File<RecContatore>& pr = ctx.hnd_pr;
    bool fallito = false;
    // A counter is read again and written inside one unit, so its text and a number taken meanwhile by a
    // posting on another PC are never lost to a stale copy.
    auto scrivi = [&](const std::string& k, int32_t valore, int posizione_lettura, int posizione_scrittura) {
        // These two follow the progress of the unit, so that a failure is reported as a read or as
        // a write with the matching position.
        int operazione = OP_LETTURA_DATI;
        int posizione = posizione_lettura;
        int s;
        {
            // The inner block ends the unit before errore_archivio is called below.
            UnitaDiLavoro unita(pr);
            s = unita.stato();
            RecContatore r;
            if (s == STATO_OK) s = pr.leggi_uguale(k, r);
            // A counter not stored yet is no failure: it starts from an empty record, which the
            // write then creates.
            if (s == STATO_NON_TROVATO) {
                r = RecContatore{};
                s = STATO_OK;
            }
            if (s == STATO_OK) {
                operazione = OP_REGISTRAZIONE_DATI;
                posizione = posizione_scrittura;
                r.valore = valore;
                s = pr.scrivi(k, r, SCRIVI);
            }
            if (s == STATO_OK) s = unita.conferma();
        }
        if (errore_archivio(ctx, s, operazione, ARCHIVIO_PROGRESSIVI, posizione) != STATO_OK) fallito = true;
    };
    // Each section has a pair of positions: section 0 reports 2471 and 2472, section 1 reports
    // 2473 and 2474.
    for (int n = 0; n < SEZIONI_REGISTRO; ++n)
        if (nuovi.corrispettivi[n] != letti.corrispettivi[n])
            scrivi(chiave("co", n), nuovi.corrispettivi[n], 2471 + 2 * n, 2472 + 2 * n);
    for (int n = 0; n < SEZIONI_REGISTRO; ++n)
        if (nuovi.protocolli[n] != letti.protocolli[n])
            scrivi(chiave("prot", n), nuovi.protocolli[n], 1335 + 2 * n, 1336 + 2 * n);
    return fallito ? EsitoProgressivi::Fallito : EsitoProgressivi::Salvati;
}

}  // namespace companies
