/*
 * Copies the current company's chart of accounts and balance-sheet schemes to another company.
 * copia_archivi resolves the name, checks year and password, then runs the chosen parts, chart
 * first. Each part is a separate unit of work, so a chart already confirmed stays when the schemes
 * are then declined or fail. The chart goes into the given year, the schemes into the company-wide
 * file. The source chart and counter are read through the context's handles, which must already be
 * open.
 */
#include "companies/copia_archivi.h"

#include "accounts/piano_conti.h"
#include "core/codici.h"
#include "core/errori.h"
#include "core/store/catalogo.h"
#include "core/store/records/contatore.h"
#include "core/store/records/schema_bilancio.h"

namespace companies {

using namespace core;

namespace {

constexpr const char* CONTATORE_CONTO = "conto";
constexpr const char* MESSAGGIO_SCHEMI =
    "Copiare gli schemi personalizzati del bilancio? Gli schemi già registrati saranno sostituiti con quelli "
    "copiati e non saranno più recuperabili. Confermare l'operazione.";

// With only `clienti` set, types "m", "cc", "s" and "c" pass and "f" does not. A type not named
// here is left out, so a new one needs its own line to be copied.
bool da_copiare(const RecPianoConti& v, const OpzioniCopia& o) {
    const std::string& t = v.tipo_conto;
    if (t == "m" || t == "cc" || t == "s") return true;
    if (t == "c") return o.clienti;
    if (t == "f") return o.fornitori;
    return false;  // agents never
}

// The chart and the target's "conto", all or nothing.
int copia_piano(Contesto& ctx, const std::string& codice, const std::string& anno, const OpzioniCopia& o,
                int& posizione) {
    const NomeArchivio nome_pc = NomeArchivio::di_anno(anno, codice, "pc");
    // Opened on the chart's name, but the year's counters in "pr" are written under it too, so
    // chart and "conto" change together.
    UnitaDiLavoro unita(*ctx.store, nome_pc);
    int s = unita.stato();
    // Set ahead of the steps that can fail, so that the caller reports the position of the one
    // that did.
    posizione = 962;
    File<RecPianoConti> pc;
    File<RecContatore> pr;
    if (s == STATO_OK) s = pc.apri(*ctx.store, nome_pc);
    if (s == STATO_OK) {
        posizione = 959;
        s = pr.apri(*ctx.store, NomeArchivio::di_anno(anno, codice, "pr"));
    }
    RecPianoConti voce;
    File<RecPianoConti>& sorgente = ctx.hnd_pc;
    // The handle is shared with the rest of the program and may stand anywhere, so the scan starts
    // by rewinding it.
    if (s == STATO_OK) s = sorgente.inizio();
    while (s == STATO_OK) {
        posizione = 962;
        s = sorgente.successivo(voce);
        if (s != STATO_OK) break;
        if (!da_copiare(voce, o)) continue;
        // An entry the target already has (the predefined ones) keeps the target's version.
        s = pc.scrivi(sorgente.chiave_record(), voce_copiata(voce), INSERISCI);
        // Restoring STATO_OK keeps the loop running; otherwise the first predefined account would
        // end the copy.
        if (s == STATO_CHIAVE_ESISTENTE) s = STATO_OK;
    }
    // STATO_NON_TROVATO is the normal end of the scan. Any other status skips the remaining steps,
    // including the confirmation.
    if (s == STATO_NON_TROVATO) s = STATO_OK;
    RecContatore proprio, destinazione;
    if (s == STATO_OK) {
        posizione = 964;
        s = ctx.hnd_pr.leggi_uguale(CONTATORE_CONTO, proprio);
    }
    if (s == STATO_OK) {
        posizione = 965;
        s = pr.leggi_uguale(CONTATORE_CONTO, destinazione);
    }
    if (s == STATO_OK) {
        posizione = 966;
        // Only the value is replaced in the record just read, so its other fields stay the
        // target's. If the source stands at 120, the target becomes 120 and a second chart copy is
        // refused, being above the threshold of 50.
        destinazione.valore = proprio.valore;
        s = pr.scrivi(CONTATORE_CONTO, destinazione, AGGIORNA);
    }
    if (s == STATO_OK) s = unita.conferma();
    return s;
}

// The target's schemes replaced by the current company's, all or nothing. A company without schemes of its
// own gives an empty file.
int copia_schemi(Contesto& ctx, const std::string& codice) {
    const NomeArchivio nome_cx = NomeArchivio::di_azienda(codice, "cx");
    File<RecSchemaBilancio> sorgente;
    int s = sorgente.apri(*ctx.store, NomeArchivio::di_azienda(ctx.codice_azienda, "cx"));
    // A source file that is not there counts as having no schemes, and the target is still
    // emptied. Any other opening error returns before the target is touched.
    const bool vuota = s == STATO_ERRORE_DOS;
    if (s != STATO_OK && !vuota) return s;
    UnitaDiLavoro unita(*ctx.store, nome_cx);
    s = unita.stato();
    // Replaced inside the unit, so the old schemes come back if a later step fails before
    // confirmation.
    if (s == STATO_OK) s = sostituisci_archivio(*ctx.store, nome_cx);
    File<RecSchemaBilancio> cx;
    if (s == STATO_OK) s = cx.apri(*ctx.store, nome_cx);
    if (s == STATO_OK && !vuota) {
        Riga riga;
        std::string k;
        // Rows are moved raw, without going through the record type. A failed write leaves its own
        // status in `s`, while the end of the source leaves STATO_NON_TROVATO, which alone is
        // turned into success.
        while ((s = sorgente.leggi_riga(File<RecSchemaBilancio>::Indice::Primaria, LEGGI_SUCCESSIVO, k, riga)) == STATO_OK)
            if ((s = cx.scrivi_riga(sorgente.chiave_record(), riga, SCRIVI)) != STATO_OK) break;
        if (s == STATO_NON_TROVATO) s = STATO_OK;
    }
    cx.chiudi();
    if (s == STATO_OK) s = unita.conferma();
    return s;
}

}  // namespace

std::vector<std::string> aziende_destinazione(Contesto& ctx) {
    ElencoAziende elenco(ctx);
    if (errore_archivio(ctx, elenco.stato(), OP_APERTURA_FILE, ARCHIVIO_AZIENDE, 1294) != STATO_OK) return {};
    return nomi_altre_aziende(ctx, elenco.file(), ctx.codice_azienda, 1295);
}

std::vector<std::string> anni_destinazione(Contesto& ctx, const std::string& nome) {
    if (nome.empty()) return {};
    ElencoAziende elenco(ctx);
    std::string codice;
    int s = elenco.stato();
    if (s == STATO_OK) s = codice_da_nome(elenco.file(), nome, codice);
    if (errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_AZIENDE, 1294) != STATO_OK) return {};
    // Copying a company onto itself is excluded here by an empty list and again in copia_archivi.
    if (codice == ctx.codice_azienda) return {};
    return anni_azienda(*ctx.store, codice);
}

RecPianoConti voce_copiata(const RecPianoConti& voce) {
    // Starts from a full copy and clears the balances, running totals and reserved fields, so the
    // target gets the accounts without their amounts. A field added to the record is carried over
    // unless it is cleared here.
    RecPianoConti r = voce;
    r.saldo_iniziale = 0;
    r.progressivo_dare = 0;
    r.progressivo_avere = 0;
    r.saldo_finale = 0;
    r.riservato_36 = 0;
    r.riservato_37.clear();
    r.riservato_44 = 0;
    r.riservato_45 = 0;
    return r;
}

EsitoCopia copia_archivi(Contesto& ctx, const std::string& nome, const std::string& anno,
                         const OpzioniCopia& opzioni, const VerificaPassword& verifica) {
    auto non_presenti = [&] {
        ctx.beep();
        ctx.messaggio("Archivi non presenti", MSG_ATTENZIONE, "Errore");
        return EsitoCopia::ArchiviNonPresenti;
    };
    ElencoAziende elenco(ctx);
    std::string codice;
    RecAzienda azienda;
    int s = elenco.stato();
    if (s == STATO_OK) s = codice_da_nome(elenco.file(), nome, codice, &azienda);
    // An unreadable list, an unknown name, the current company and an invalid year all end in the
    // same message.
    if (s != STATO_OK || nome.empty() || codice == ctx.codice_azienda || !anno_valido(anno)) {
        return non_presenti();
    }
    // The year's "ct" is the sign that the year exists, as in anni_azienda.
    if (ctx.store->stato_file(NomeArchivio::di_anno(anno, codice, "ct")) != STATO_OK) return non_presenti();
    // Without a `verifica` function, a company that has a password is refused.
    if (!azienda.password.empty() && !(verifica && verifica(azienda.password))) {
        ctx.beep();
        ctx.messaggio(MESSAGGIO_PASSWORD_ERRATA, MSG_ATTENZIONE, "Errore");
        return EsitoCopia::Rifiutato;
    }

    if (opzioni.piano) {
        File<RecContatore> pr;
        RecContatore conto;
        s = pr.apri(*ctx.store, NomeArchivio::di_anno(anno, codice, "pr"));
        if (errore_archivio(ctx, s, OP_APERTURA_FILE, ARCHIVIO_PROGRESSIVI, 959) != STATO_OK)
            return EsitoCopia::Fallito;
        s = pr.leggi_uguale(CONTATORE_CONTO, conto);
        pr.chiudi();
        if (errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_PROGRESSIVI, 960) != STATO_OK)
            return EsitoCopia::Fallito;
        // A new company starts with "conto" exactly at the threshold, so 50 passes and 51 is
        // refused: the chart is copied only while the counter has not moved past its starting
        // value.
        if (conto.valore > accounts::SOGLIA_CONTI_PREDEFINITI) {
            ctx.beep();
            ctx.messaggio("Operazione non effettuabile", MSG_ATTENZIONE, "Errore");
            return EsitoCopia::NonEffettuabile;
        }
        int posizione = 0;
        s = copia_piano(ctx, codice, anno, opzioni, posizione);
        if (errore_archivio(ctx, s, OP_REGISTRAZIONE_DATI, ARCHIVIO_PIANO_CONTI, posizione) != STATO_OK)
            return EsitoCopia::Fallito;
    }
    if (opzioni.schemi) {
        // Asked only after the chart part is finished; answering no leaves the target's schemes as
        // they were.
        if (ctx.messaggio(MESSAGGIO_SCHEMI, MSG_DOMANDA_NO, "ATTENZIONE") != RISPOSTA_SI) return EsitoCopia::Rifiutato;
        s = copia_schemi(ctx, codice);
        if (errore_archivio(ctx, s, OP_REGISTRAZIONE_DATI, ARCHIVIO_SCHEMI_BILANCIO, 4337) != STATO_OK)
            return EsitoCopia::Fallito;
    }
    // Also reached when neither option is set, with nothing written.
    return EsitoCopia::Copiato;
}

}  // namespace companies
