/*
 * Opens the next working year in three stages: checks that it may be opened, reading of year Y
 * into memory, and writing of year Y+1. LetturaAnno carries the data between the last two, so no
 * file of year Y is read while the new ones are written. The writing is one unit of work that
 * takes effect only at its final confirmation. Failures while reading are reported at once,
 * whereas those while writing are collected and shown after the rollback.
 */
#include "companies/nuovo_anno.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "accounts/piano_conti.h"
#include "companies/comuni.h"
#include "core/store/catalogo.h"
#include "core/codici.h"
#include "core/store/copie.h"
#include "core/errori.h"
#include "core/store/file_dati.h"
#include "accounts/progressivi.h"
#include "core/store/records/tutti.h"

namespace companies {

using namespace core;

namespace {

// Creation positions of the year files, in the order they are made.
const std::vector<std::pair<const char*, int>>& creazioni() {
    // Each number is the position reported when making that file fails.
    static const std::vector<std::pair<const char*, int>> c = {
        {"ct", 863}, {"pc", 867},  {"iv", 868},  {"ia", 869},   {"ic", 870},
        {"tt", 871}, {"mc", 872},  {"si", 873},  {"sd", 882},   {"st", 883},
        {"sf", 884}, {"ff", 6003}, {"ra", 2340}, {"bp", 21340}, {"pr", 885},
    };
    return c;
}

// What year Y's counters leave to year Y+1.
struct ContatoriAnno {
    int32_t conto = 0;
    int32_t destinaz = 0;
    // Stays 1 when year Y has no "magaz" record, because leggi_contatore leaves the value alone
    // for a missing key.
    int32_t magaz = 1;
    int32_t ba = 0;
    int32_t is = 0;
    int32_t isf = 0;
};

// The position is the one reported if writing this counter fails.
struct ContatoreNuovo {
    std::string chiave;
    int32_t valore;
    int posizione;
};

// Lists the counter records the new year starts with. All begin at 0 except "conto", "destinaz",
// "magaz", "ba", "is" and "isf", which go on from year Y.
std::vector<ContatoreNuovo> contatori_nuovo_anno(const ContatoriAnno& y) {
    std::vector<ContatoreNuovo> v;
    // Positions follow the order of the keys, from 887 for "of" to 899 for "ic", so a key put in
    // the middle would shift those after it.
    int p = 887;
    for (const char* k : {"of", "co", "bp", "bv", "fp", "or", "bc", "rr", "mc", "mm", "ia", "iv", "ic"})
        v.push_back({k, 0, p++});
    // A counter that stands at 350 in year Y starts at 550 in Y+1, which leaves year Y 200 codes
    // of its own.
    v.push_back({"conto", y.conto + SALTO_CONTATORE_CONTI, 901});
    p = 902;
    for (const char* k : {"dati", "xx", "yy", "scaclird", "scaclitr", "agente", "scafornrd", "giornale"})
        v.push_back({k, 0, p++});
    v.push_back({"mp", 0, 3200});
    // These two are carried over as they stand, without a gap.
    v.push_back({"destinaz", y.destinaz, 911});
    v.push_back({"magaz", y.magaz, 913});
    const std::pair<const char*, int> serie[] = {
        {"fv", 914}, {"prot", 923}, {"co", 2441}, {"regiv", 932}, {"regia", 941}};
    // Each root gives nine keys at consecutive positions: "fv1" at 914 up to "fv9" at 922, then
    // "prot1" at 923.
    for (const auto& [radice, inizio] : serie)
        for (int i = 1; i <= 9; ++i) v.push_back({radice + std::to_string(i), 0, inizio + i - 1});
    // From 1500 these start at 2500; when missing in year Y they count as 0 and start at 1000.
    v.push_back({"ba", y.ba + SALTO_CONTATORI_AZIENDA, 9139});
    v.push_back({"is", y.is + SALTO_CONTATORI_AZIENDA, 9139});
    v.push_back({"isf", y.isf + SALTO_CONTATORI_AZIENDA, 9139});
    v.push_back({"mra", 0, 7690});
    v.push_back({"paggiorn", 0, 909});
    return v;
}

// Year Y as it stands: read whole before anything of Y+1 is written.
struct LetturaAnno {
    // Both lists pair a record's key with its content, because the key is not part of the record
    // and is needed again to write it.
    ContatoriAnno contatori;
    std::vector<std::pair<std::string, RecPianoConti>> conti;
    std::vector<std::pair<std::string, double>> facili;
};

// A counter of year Y; `trovato` false when the record is missing. Other failures end the reading.
int leggi_contatore(File<RecContatore>& pr, const char* chiave, int32_t& valore, bool& trovato) {
    RecContatore r;
    int s = pr.leggi_uguale(chiave, r);
    trovato = s == STATO_OK;
    if (trovato) valore = r.valore;
    // A missing record is turned into STATO_OK, so the caller's error check passes and `trovato`
    // alone tells the two cases apart.
    return s == STATO_NON_TROVATO ? STATO_OK : s;
}

// Returns false at the first failure that would leave the picture of year Y incomplete. Missing
// counters do not count as such: they are replaced by a default and the reading goes on.
bool leggi_anno(Contesto& ctx, LetturaAnno& y) {
    File<RecPianoConti> pc;
    File<RecContatore> pr;
    if (errore_archivio(ctx, pc.apri(*ctx.store, nome_file(ctx, PIANO_CONTI)), OP_APERTURA_FILE,
                        ARCHIVIO_PIANO_CONTI, 951) != STATO_OK)
        return false;
    if (errore_archivio(ctx, pr.apri(*ctx.store, nome_file(ctx, PROGRESSIVI)), OP_APERTURA_FILE,
                        ARCHIVIO_PROGRESSIVI, 886) != STATO_OK)
        return false;

    long codice_massimo = 0;
    auto voci = pc.scorri();
    for (const RecPianoConti& voce : voci) {
        // The highest code is gathered during the copy and is used only if the "conto" counter
        // turns out to be missing.
        codice_massimo = std::max(codice_massimo, accounts::numero_codice(pc.chiave_record()));
        y.conti.emplace_back(pc.chiave_record(), voce);
    }
    // A scan cut short by a failure would carry half a chart.
    if (voci.stato() != STATO_OK) {
        errore_archivio(ctx, voci.stato(), OP_LETTURA_DATI, ARCHIVIO_PIANO_CONTI, 952);
        return false;
    }

    ContatoriAnno& c = y.contatori;
    bool trovato = false;
    if (errore_archivio(ctx, leggi_contatore(pr, "conto", c.conto, trovato), OP_LETTURA_DATI,
                        ARCHIVIO_PROGRESSIVI, 900) != STATO_OK)
        return false;
    if (!trovato) {
        // No counter: past every code in use, and never below the predefined ones.
        errore_archivio(ctx, STATO_NON_TROVATO, OP_LETTURA_DATI, ARCHIVIO_PROGRESSIVI, 900);
        c.conto = static_cast<int32_t>(std::max<long>(codice_massimo, accounts::SOGLIA_CONTI_PREDEFINITI));
    }
    // When one of these is missing it is reported, but the year still opens with the default of
    // ContatoriAnno: 0 for "destinaz", 1 for "magaz".
    const std::pair<const char*, int> riportati[] = {{"destinaz", 910}, {"magaz", 912}};
    for (const auto& [chiave, posizione] : riportati) {
        int32_t& valore = std::string(chiave) == "destinaz" ? c.destinaz : c.magaz;
        if (errore_archivio(ctx, leggi_contatore(pr, chiave, valore, trovato), OP_LETTURA_DATI,
                            ARCHIVIO_PROGRESSIVI, posizione) != STATO_OK)
            return false;
        if (!trovato)
            errore_archivio(ctx, STATO_NON_TROVATO, OP_LETTURA_DATI, ARCHIVIO_PROGRESSIVI, posizione);
    }
    // A missing "ba", "is" or "isf" is no failure: it counts as 0.
    const std::pair<const char*, int32_t*> aziendali[] = {{"ba", &c.ba}, {"is", &c.is}, {"isf", &c.isf}};
    for (const auto& [chiave, valore] : aziendali)
        if (errore_archivio(ctx, leggi_contatore(pr, chiave, *valore, trovato), OP_LETTURA_DATI,
                            ARCHIVIO_PROGRESSIVI, 9139) != STATO_OK)
            return false;

    File<RecContoFrequente> ff;
    // Failing to open this file does not stop the new year, which then starts with an empty list
    // of frequent accounts. A scan that breaks off halfway does stop it.
    if (apri_file(ctx, ff, CONTI_FREQUENTI, 19) == STATO_OK) {
        auto facili = ff.scorri();
        for (const RecContoFrequente& f : facili) y.facili.emplace_back(ff.chiave_record(), f.numero_utilizzi);
        if (facili.stato() != STATO_OK) {
            errore_archivio(ctx, facili.stato(), OP_LETTURA_DATI, ARCHIVIO_CONTI_FREQUENTI, 3167);
            return false;
        }
    }
    return true;
}

// Writes year Y+1 in one unit of work; the first failure is noted and ends the work.
bool scrivi_anno(Contesto& ctx, const std::string& anno, const LetturaAnno& y, Segnalazioni& segnala) {
    auto nome = [&](const char* codice) { return NomeArchivio::di_anno(anno, ctx.codice_azienda, codice); };
    // Returns false in every case, so a failing step can note its error and leave in one
    // statement. The error is only collected here, to be shown once the unit is over.
    auto fallita = [&](int stato, int operazione, int archivio, int posizione) {
        segnala.errore_archivio(stato, operazione, archivio, posizione);
        return false;
    };
    // The new year's database is made and attached first, so that every file is created inside the unit: a
    // new year cut short leaves none.
    UnitaDiLavoro unita(*ctx.store, nome("ct"), true);
    if (unita.stato() != STATO_OK) return fallita(unita.stato(), OP_CREAZIONE_ARCHIVI, ARCHIVIO_CT, 863);
    int s;
    for (const auto& [codice, posizione] : creazioni()) {
        if ((s = crea_archivio(*ctx.store, nome(codice))) != STATO_OK)
            return fallita(s, OP_CREAZIONE_ARCHIVI, voce_catalogo(codice)->archivio, posizione);
    }

    // The file handles are declared after the unit, so on an early return they are destroyed
    // before it rolls back.
    File<RecControlloAnno> ct;
    if ((s = ct.apri(*ctx.store, nome("ct"))) != STATO_OK)
        return fallita(s, OP_APERTURA_FILE, ARCHIVIO_CT, 864);
    if ((s = ct.scrivi("1", RecControlloAnno{}, SCRIVI)) != STATO_OK)
        return fallita(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_CT, 865);

    File<RecSaldiIva> si;
    File<RecContatore> pr;
    File<RecPianoConti> pc;
    File<RecContoFrequente> ff;
    if ((s = si.apri(*ctx.store, nome("si"))) != STATO_OK)
        return fallita(s, OP_APERTURA_FILE, ARCHIVIO_SALDI_IVA, 874);
    if ((s = si.scrivi("1", RecSaldiIva{}, SCRIVI)) != STATO_OK)
        return fallita(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_SALDI_IVA, 875);

    if ((s = pr.apri(*ctx.store, nome("pr"))) != STATO_OK)
        return fallita(s, OP_APERTURA_FILE, ARCHIVIO_PROGRESSIVI, 886);
    // Keys, values and positions come ready from contatori_nuovo_anno; the order of that list is
    // the order of writing.
    for (const auto& c : contatori_nuovo_anno(y.contatori)) {
        RecContatore r;
        r.valore = c.valore;
        if ((s = pr.scrivi(c.chiave, r, SCRIVI)) != STATO_OK)
            return fallita(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_PROGRESSIVI, c.posizione);
    }

    if ((s = pc.apri(*ctx.store, nome("pc"))) != STATO_OK)
        return fallita(s, OP_APERTURA_FILE, ARCHIVIO_PIANO_CONTI, 951);
    // The list still holds year Y's balances. They become opening balances only here, as each
    // entry is written.
    for (const auto& [codice, voce] : y.conti)
        if ((s = pc.scrivi(codice, riporto_nuovo_anno(voce), INSERISCI)) != STATO_OK)
            return fallita(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_PIANO_CONTI, 952);

    if ((s = ff.apri(*ctx.store, nome("ff"))) != STATO_OK)
        return fallita(s, OP_APERTURA_FILE, ARCHIVIO_CONTI_FREQUENTI, 955);
    for (const auto& [codice, utilizzi] : y.facili) {
        RecContoFrequente f;
        f.numero_utilizzi = utilizzi;
        if ((s = ff.scrivi(codice, f, INSERISCI)) != STATO_OK)
            return fallita(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_CONTI_FREQUENTI, 3167);
    }

    // Nothing written above lasts without this call. Every earlier return leaves the unit
    // unconfirmed, and it is undone when `unita` goes out of scope.
    if ((s = unita.conferma()) != STATO_OK)
        return fallita(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_PIANO_CONTI, 954);
    return true;
}

}  // namespace

// Copies the whole entry first and then overwrites the amounts, an order that must be kept or the
// old totals would come back. A final balance of 1234.56789 opens the new year at 1234.5679, while
// an entry of nature NATURA_ECONOMICA opens at 0. With no movements yet, the final balance equals
// the opening one.
RecPianoConti riporto_nuovo_anno(const RecPianoConti& voce) {
    RecPianoConti r;
    copia_conto(voce, r);
    double apertura =
        voce.natura == accounts::NATURA_ECONOMICA ? 0.0 : accounts::arrotonda_saldo(voce.saldo_finale);
    r.saldo_iniziale = apertura;
    r.progressivo_dare = 0;
    r.progressivo_avere = 0;
    r.saldo_finale = apertura;
    r.riservato_36 = 0;
    r.riservato_44 = 0;
    r.riservato_45 = 0;
    return r;
}

// Runs the checks from the cheapest to the dearest, and each refusal returns before anything is
// read or written. The result tells the caller which check stopped it.
EsitoNuovoAnno apri_nuovo_anno(Contesto& ctx) {
    if (!ctx.azienda_scelta()) return EsitoNuovoAnno::Fallito;  // the menu offers it only with a company
    const std::string anno = anno_successivo(ctx.anno_lavoro);
    if (!anno_valido(anno)) {
        ctx.beep();
        ctx.messaggio("Non è possibile aprire gli archivi di un anno successivo al " +
                          std::to_string(ANNO_MASSIMO) + ".",
                      MSG_ATTENZIONE, "Errore");
        return EsitoNuovoAnno::AnnoNonGestito;
    }
    // Held until the function returns, so the checks, the reading and the writing all happen under
    // the same exclusive use of the company.
    UsoEsclusivo uso(*ctx.store, ctx.codice_azienda);
    if (!uso.preso()) {
        ctx.beep();
        ctx.messaggio(MESSAGGIO_ARCHIVI_IN_USO, MSG_ATTENZIONE, "Errore");
        return EsitoNuovoAnno::InUso;
    }
    // A next year that is there, wholly or in part, is never overwritten; a file there that is not the
    // program's, or that could not be read, is never taken for a missing one.
    RecordStore& store = *ctx.store;
    // STATO_ERRORE_DOS is taken as "not there" and STATO_OK as "there". Any other status leaves
    // the state of the next year unknown and ends the attempt.
    int s = store.stato_database(Ambito::Anno, ctx.codice_azienda, anno);
    if (s != STATO_OK && s != STATO_ERRORE_DOS) {
        ctx.beep();
        ctx.messaggio(testo_file_illeggibile(store.percorso_database(Ambito::Anno, ctx.codice_azienda, anno), s),
                      MSG_CRITICO, "Errore");
        return EsitoNuovoAnno::Fallito;
    }
    for (const auto& codice : file_anno()) {
        // Without a database there are no files to look for. When there is one, every year file
        // must be missing from it, and a single one found is enough to refuse.
        if (s != STATO_OK) break;
        int f = store.stato_file(NomeArchivio::di_anno(anno, ctx.codice_azienda, codice));
        if (f == STATO_OK) {
            ctx.beep();
            ctx.messaggio("Archivi già aperti", MSG_ATTENZIONE, "Errore");
            return EsitoNuovoAnno::GiaAperto;
        }
        if (f != STATO_ERRORE_DOS) {
            errore_archivio(ctx, f, OP_APERTURA_FILE, voce_catalogo(codice)->archivio, 863);
            return EsitoNuovoAnno::Fallito;
        }
    }

    LetturaAnno y;
    if (!leggi_anno(ctx, y)) return EsitoNuovoAnno::Fallito;

    std::error_code ec;
    // Noted before scrivi_anno, which makes the database itself; afterwards an old file could not
    // be told from a new one.
    const bool cera = std::filesystem::exists(store.percorso_database(Ambito::Anno, ctx.codice_azienda, anno), ec);
    Segnalazioni segnala;
    if (!scrivi_anno(ctx, anno, y, segnala)) {
        // The unit has rolled back; a database file this run made goes too, one that was there stays.
        if (!cera) store.elimina_database(Ambito::Anno, ctx.codice_azienda, anno);
        // Shown last, so that no message waits for an answer while the unit is open or the new
        // file is still in place.
        segnala.mostra(ctx);
        return EsitoNuovoAnno::Fallito;
    }
    return EsitoNuovoAnno::Aperto;
}

}  // namespace companies
