/*
 * Repairs the data files of the current company and year, then rebuilds the chart of accounts.
 * ricostruisci_indici takes the company exclusively, walks the table from file_indici and turns
 * each repair's status and text into a line through riga_esito, whose error count picks the
 * closing message. The chart then goes from "pc" to memory, to a work file, back to memory and
 * into "pc" again. The handles kept in the context are closed before the repairs and reopened
 * after the chart copy, because ricrea_conti_predefiniti writes through one of them.
 */
#include "maintenance/indici.h"

#include <set>

#include "accounts/iva_sospesa.h"
#include "accounts/piano_conti.h"
#include "companies/comuni.h"
#include "core/errori.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "core/store/records/tutti.h"
#include "maintenance/in_uso.h"

namespace maintenance {

using namespace core;

// Built once at the first call and kept, so the returned reference stays valid. The order here is
// the order of repair and of the result lines. Only "ct" and "dataz" are first tried without the
// map.
const std::vector<FileIndici>& file_indici() {
    using A = Ambito;
    static const std::vector<FileIndici> v{
        {"ct", A::Anno, false},  {"pc", A::Anno, true},        {"iv", A::Anno, true},     {"ia", A::Anno, true},
        {"ic", A::Anno, true},   {"tt", A::Anno, true},        {"mc", A::Anno, true},     {"ax", A::Azienda, true},
        {"si", A::Anno, true},   {"sd", A::Anno, true},        {"st", A::Anno, true},     {"sf", A::Anno, true},
        {"param", A::Globale, true}, {"gg", A::Globale, true}, {"cpag", A::Globale, true}, {"civa", A::Globale, true},
        {"ba", A::Azienda, true}, {"is", A::Azienda, true},    {"nx", A::Azienda, true},  {"ra", A::Anno, true},
        {"bp", A::Anno, true},   {"dataz", A::Globale, false}};
    return v;
}

// The text is judged after the status and apart from it: status 0 with any text other than
// "-EOF-,", even an empty one, still counts as an error and replaces the OK line.
std::string riga_esito(const std::string& nome_strumento, int stato, const std::string& testo, int& errori) {
    std::string riga;
    // A full disk while the indexes are written leaves the file as it was: it reads as sound.
    if (stato == 0 || stato == STATO_DISCO_PIENO) {
        riga = "OK archivio " + nome_strumento;
    } else {
        // A positive status gets an extra space where a negative one has its sign, so the digits
        // line up: "ERRORE -43" and "ERRORE  43".
        riga = "ERRORE " + (stato < 0 ? std::to_string(stato) : " " + std::to_string(stato)) + "  su archivio " +
               nome_strumento;
        ++errori;
    }
    if (testo != "-EOF-,") {
        riga = "ERRORE su archivio " + nome_strumento + " " + testo;
        ++errori;
    }
    return riga;
}

EsitoIndici ricostruisci_indici(Contesto& ctx, StrumentiIndici& strumenti) {
    EsitoIndici out;
    // Held by this local until the function returns, so it also covers the chart copy and the
    // predefined entries.
    companies::UsoEsclusivo uso(*ctx.store, ctx.codice_azienda);
    if (!uso.preso()) {
        ctx.beep();
        ctx.messaggio(MESSAGGIO_ARCHIVI_IN_USO, MSG_ATTENZIONE, "Errore");
        return out;
    }
    // Says that the run took place, not that it went well: errors are told by out.errori.
    out.eseguita = true;
    {
        // These handles live only inside this block, so none of them is left when the repairs
        // start.
        File<RecBeneAmmortizzabile> ba;
        File<RecRitenuta> ra;
        File<RecBilancioPrevisionale> bp;
        File<RecUltimeRighe> nx;
        apri_o_crea_file(ctx, ba, BENI, 4330, 4331);
        apri_o_crea_file(ctx, ra, RITENUTE, 4332, 4333);
        apri_o_crea_file(ctx, bp, BILANCIO_PREVISIONALE, 4334, 4335);
        apri_o_crea_file(ctx, nx, ULTIME_RIGHE, 4336, 4337);
        // Files of the list that the program makes when first used (the agenda's "gg"; "is" of a company made
        // before deferred VAT) are made as that first use makes them: a file not yet there is not a fault.
        File<RecAgenda> gg;
        File<RecIvaSospesa> is;
        apri_o_crea_file(ctx, gg, AGENDA, 1290, 1291);
        accounts::apri_iva_sospesa(ctx, is);
    }
    // These four are in the list as well. The chart copy below opens "pc" through a handle of its
    // own.
    chiudi_file(ctx, ctx.hnd_dataz, 3701);
    chiudi_file(ctx, ctx.hnd_civa, 3702);
    chiudi_file(ctx, ctx.hnd_ct, 3703);
    chiudi_file(ctx, ctx.hnd_pc, 3704);

    for (const auto& f : file_indici()) {
        NomeArchivio nome = f.ambito == Ambito::Globale ? NomeArchivio::globale(f.codice)
                            : f.ambito == Ambito::Azienda
                                ? NomeArchivio::di_azienda(ctx.codice_azienda, f.codice)
                                : NomeArchivio::di_anno(ctx.anno_lavoro, ctx.codice_azienda, f.codice);
        // This path only names the file in the result line; the tool is given `nome`.
        std::string strumento = ctx.cartella_dati + nome.testo() + ".isd";
        std::string testo;
        int s = strumenti.ricostruisci(nome, f.mappa, testo);
        // For the files first tried without the map, the second try makes it. Only the last status
        // and text are turned into a line, so a first try put right by the second is not counted.
        if (s == STATO_NON_TROVATO || s == STATO_SILENZIOSO) s = strumenti.ricostruisci(nome, true, testo);
        ctx.stato_archivio = s;
        out.righe.push_back(riga_esito(strumento, s, testo, out.errori));
    }
    ricostruisci_piano_conti(ctx);
    if (out.errori == 0) {
        ctx.messaggio(TESTO_INDICI_EFFETTUATA, MSG_INFORMAZIONE, "Brixo");
    } else {
        ctx.beep();
        ctx.messaggio(TESTO_INDICI_ERRORI, MSG_INFORMAZIONE, "Attenzione");
    }
    apri_file(ctx, ctx.hnd_civa, CODICI_IVA, 3707);
    apri_file(ctx, ctx.hnd_dataz, AZIENDE, 3708);
    apri_file(ctx, ctx.hnd_ct, CT, 3709);
    apri_file(ctx, ctx.hnd_pc, PIANO_CONTI, 3710);
    ctx.testo_log = std::string("Effettuata ricostruzione indici ") + (out.errori > 0 ? "(errori)" : "");
    registra_log(ctx);
    ricrea_conti_predefiniti(ctx);
    return out;
}

// Until the last unit of work the chart is only read, so an earlier return leaves it untouched.
// The work file stays on disk after the run.
int ricostruisci_piano_conti(Contesto& ctx) {
    RecordStore& store = *ctx.store;
    NomeArchivio lavoro = NomeArchivio::globale(PIANO_CONTI_LAVORO.codice);
    // Starts from an empty work file: records left by an earlier run would otherwise end up in the
    // chart.
    store.elimina(lavoro);
    int s = store.sostituisci(lavoro, PIANO_CONTI_LAVORO.lunghezza_chiave, PIANO_CONTI_LAVORO.tracciato,
                              voce_di(PIANO_CONTI_LAVORO).nomi_campi);
    if (s != STATO_OK) return errore_archivio(ctx, s, 1, 1, 867);
    File<RecPianoConti> temp;
    s = temp.apri(store, lavoro);
    if (s != STATO_OK) return errore_archivio(ctx, s, 2, 1, 951);
    File<RecPianoConti> pc;
    s = apri_file(ctx, pc, PIANO_CONTI, 3710);
    if (s != STATO_OK) return s;

    std::vector<std::pair<std::string, RecPianoConti>> voci;
    {
        auto scansione = pc.scorri();
        for (const RecPianoConti& r : scansione) voci.emplace_back(pc.chiave_record(), r);
        // The loop ends the same way on a failed read as at the end of the file. Without this
        // check a partial list would go on as if it were the whole chart.
        if (scansione.stato() != STATO_OK) return errore_archivio(ctx, scansione.stato(), 5, 1, 953);
    }
    {
        // The copy, with the two balances brought to four decimals.
        UnitaDiLavoro unita(temp);
        s = unita.stato();
        // The key is stored beside each record because it comes from the handle's position during
        // the scan, which is over by now.
        for (auto& [chiave, r] : voci) {
            if (s != STATO_OK) break;
            r.saldo_iniziale = accounts::arrotonda_saldo(r.saldo_iniziale);
            r.saldo_finale = accounts::arrotonda_saldo(r.saldo_finale);
            s = temp.scrivi(chiave, r, INSERISCI);
        }
        if (s == STATO_OK) s = unita.conferma();
    }
    if (s != STATO_OK) return errore_archivio(ctx, s, 4, 1, 952);

    std::vector<std::pair<std::string, Riga>> copia;
    {
        Riga riga;
        std::string chiave;
        temp.inizio();
        // Reads whole rows rather than typed records, and they go back into the chart in that
        // form. STATO_NON_TROVATO is the normal end, met at once when the chart is empty.
        while ((s = temp.leggi_riga({}, LEGGI_SUCCESSIVO, chiave, riga)) == STATO_OK)
            copia.emplace_back(temp.chiave_record(), riga);
        if (s != STATO_NON_TROVATO) return errore_archivio(ctx, s, 5, 1, 954);
    }
    temp.chiudi();
    // The chart takes the copy whole or not at all.
    {
        UnitaDiLavoro unita(pc);
        s = unita.stato();
        // The old entries go first, by the keys read at the start, since INSERISCI refuses a key
        // that already exists. From here on `voci` serves only for its keys.
        for (const auto& [chiave, r] : voci) {
            if (s != STATO_OK) break;
            s = pc.cancella(chiave);
        }
        for (const auto& [chiave, riga] : copia) {
            if (s != STATO_OK) break;
            s = pc.scrivi_riga(chiave, riga, INSERISCI);
        }
        if (s == STATO_OK) s = unita.conferma();
    }
    // No return here: the chart is still closed and the caller gets the failing status.
    if (s != STATO_OK) errore_archivio(ctx, s, 4, 1, 955);
    pc.chiudi();
    return s;
}

void ricrea_conti_predefiniti(Contesto& ctx) {
    // Predefined accounts outside this set, such as "00007", are not put back even when missing.
    static const std::set<std::string> codici{"00001", "00002", "00003", "00004", "00005", "00006",
                                              "00008", "00009", "00010", "00011", "00012", "00013",
                                              "00014", "00015", "00020", "00025"};
    // The handle is closed if its reopening after the chart copy failed; nothing is written then.
    if (!ctx.hnd_pc.aperto()) return;
    for (const auto& p : accounts::conti_predefiniti()) {
        if (!codici.count(p.codice)) continue;
        RecPianoConti voce = p.voce;
        // One unit for each account, so a failure on one does not stop those after it.
        int s = in_unita(ctx.hnd_pc, [&] {
            int r = ctx.hnd_pc.scrivi(p.codice, voce, INSERISCI);
            // An account already there counts as success and keeps its contents.
            return r == STATO_CHIAVE_ESISTENTE ? STATO_OK : r;
        });
        // Overwritten at each turn: after the loop it holds the status of the last account tried.
        ctx.stato_archivio = s;
    }
}

}  // namespace maintenance
