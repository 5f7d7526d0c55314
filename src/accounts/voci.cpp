/*
 * Registers, changes and deletes entries of the chart of accounts. The three operations share one
 * shape: the typed text is checked and the user asked first, then a unit of work opened on
 * ctx.hnd_pc reads the data again, repeats the checks another PC could have upset, writes and
 * commits. Inside the unit nothing is shown: failures gather in a Segnalazioni and refusals in a
 * local variable, and both appear once the block has closed. Descriptions are looked up on the
 * description index, while the code, which is the primary key and not a field read from the
 * record, comes from the handle after a read.
 */
#include "accounts/voci.h"

#include <map>

#include "accounts/piano_conti.h"
#include "core/contatori.h"
#include "core/store/catalogo.h"
#include "core/errori.h"
#include "accounts/progressivi.h"
#include "core/store/records/contatore.h"
#include "core/store/tracciato.h"
#include "core/testo.h"

namespace accounts {

using namespace core;

namespace {

// Key of the counter record in ctx.hnd_pr; the read and the write in inserisci_con_codice_nuovo
// must use the same one.
constexpr const char* CONTATORE_CONTI = "conto";

// Positions of the registration's store calls.
constexpr int POS_LETTURA_CONTATORE = 189;
constexpr int POS_SCRITTURA_CONTATORE = 190;
constexpr int POS_LETTURA_CONTO = 192;
constexpr int POS_LETTURA_MASTRO = 193;
// Also reported when the unit of work of a new entry cannot be opened or committed, not only for
// the insert itself.
constexpr int POS_INSERIMENTO = 194;
// Change and deletion.
constexpr int POS_AGGIORNAMENTO = 199;
// Also stands for a failed count of the dependent entries, before and inside the unit.
constexpr int POS_CANCELLAZIONE = 221;

// Waits on a message box, so it is called only before a unit of work opens or after its block has
// closed.
void errore(Contesto& ctx, const std::string& testo, const std::string& titolo = "Errore") {
    ctx.beep();
    ctx.messaggio(testo, MSG_ATTENZIONE, titolo);
}

// Measured with lunghezza_utf8 and not size(), since an accented letter takes more than one byte
// in UTF-8. Exactly 30 passes, 31 does not.
bool troppo_lunga(const std::string& d) { return static_cast<int>(lunghezza_utf8(d)) > LUNGHEZZA_DESCRIZIONE; }

// The result serves as both test and text: null means that the account may own sub-accounts
// entered by hand, anything else is the refusal to show.
const char* messaggio_riservato(const std::string& codice) {
    if (codice == CONTO_CREDITI_CLIENTI) return MSG_RISERVATO_CLIENTI;
    if (codice == CONTO_DEBITI_FORNITORI) return MSG_RISERVATO_FORNITORI;
    if (codice == CONTO_AGENTI) return MSG_RISERVATO_AGENTI;
    return nullptr;
}

}  // namespace

// The key of the entry found tells whether the description belongs to `codice` itself. With an
// empty `codice`, as for an entry not yet numbered, whoever holds the description counts as
// another.
bool descrizione_di_altri(File<RecPianoConti>& pc, const std::string& descrizione, const std::string& codice) {
    RecPianoConti r;
    if (pc.leggi_uguale(descrizione, r, IndicePianoConti::Descrizione) != STATO_OK) return false;
    return pc.chiave_record() != codice;
}

// Each turn takes the next number and tries to insert under it. With the counter at 57 and 00058
// already in the file, the first turn writes 58 and finds the code taken; the second reads 58
// back, writes 59 and inserts under 00059.
int inserisci_con_codice_nuovo(Contesto& ctx, Segnalazioni& segnala, const PosizioniInserimento& pos,
                               const std::function<RecPianoConti(const std::string&)>& componi, std::string& codice,
                               const char*& rifiuto) {
    File<RecPianoConti>& pc = ctx.hnd_pc;
    File<RecContatore>& pr = ctx.hnd_pr;
    // Ends with an entry stored, a store failure or the counter at its limit; every repeat has
    // raised the counter by one, so it cannot run forever.
    for (;;) {
        RecContatore c;
        int s = pr.leggi_uguale(CONTATORE_CONTI, c);
        if (s != STATO_OK) {
            segnala.errore_archivio(s, OP_LETTURA_DATI, ARCHIVIO_PROGRESSIVI, pos.lettura_contatore);
            return s;
        }
        // Tested before the increment: 99998 still yields 99999, while a counter already at 99999
        // is refused. This is no store failure, so nothing goes to `segnala`, and the caller knows
        // the case by `rifiuto`.
        if (c.valore >= CODICE_MASSIMO) {
            rifiuto = MSG_CODICI_ESAURITI;
            return STATO_RIFIUTATO;
        }
        ++c.valore;
        // Written before the insert, so that a repeated turn reads the raised value. Until the
        // caller commits, it is not final.
        s = pr.scrivi(CONTATORE_CONTI, c, SCRIVI);
        if (s != STATO_OK) {
            segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_PROGRESSIVI, pos.scrittura_contatore);
            return s;
        }
        // Set on every attempt, so after a failure it may name a code that was not stored; it
        // means something only with STATO_OK.
        codice = codice_locale(c.valore);
        // `componi` runs once per attempt, because the record is built for its code; it must
        // therefore bear being called several times.
        s = inserimento_verificato(pc, codice, pc.scrivi(codice, componi(codice), INSERISCI));
        if (s == STATO_CHIAVE_ESISTENTE) continue;  // the counter lagged behind the file: next code
        if (s != STATO_OK) segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_PIANO_CONTI, pos.inserimento);
        return s;
    }
}

std::optional<VoceTrovata> cerca_voce(Contesto& ctx, const std::string& descrizione) {
    // Leaves before ctx.stato_archivio is set, so a caller that means to report that status must
    // rule out an empty description first.
    if (descrizione.empty()) return std::nullopt;
    VoceTrovata v;
    // The status stays in the context because the optional result cannot tell an absent entry from
    // a failed read.
    ctx.stato_archivio = ctx.hnd_pc.leggi_uguale(descrizione, v.voce, IndicePianoConti::Descrizione);
    if (ctx.stato_archivio != STATO_OK) return std::nullopt;
    // The key belongs to the record just read, so it is taken before the handle is used again.
    v.codice = ctx.hnd_pc.chiave_record();
    return v;
}

std::vector<std::string> descrizioni_del_tipo(Contesto& ctx, const std::string& tipo) {
    std::vector<std::string> out;
    // Walking the description index gives the list its order, with no sort afterwards.
    auto voci = ctx.hnd_pc.scorri(IndicePianoConti::Descrizione);
    for (const RecPianoConti& r : voci)
        if (r.tipo_conto == tipo) out.push_back(r.descrizione);
    constexpr int POSIZIONE_LETTURA_DESCRIZIONI = 2114;
    // A failed read ends the loop just as the end of the file does. Only the status tells them
    // apart, and a partial list is thrown away.
    if (errore_archivio(ctx, voci.stato(), OP_LETTURA_DATI, ARCHIVIO_PIANO_CONTI, POSIZIONE_LETTURA_DESCRIZIONI) !=
        STATO_OK)
        return {};
    return out;
}

// ---- New entry ----

RisultatoNuovaVoce registra_nuova_voce(Contesto& ctx, const DatiNuovaVoce& dati) {
    RisultatoNuovaVoce esito;
    // Replaces the default Fallita, so the input checks below need only show their message and
    // return.
    esito.esito = EsitoNuovaVoce::Rifiutata;
    // Trimmed before any check, so a description of blanks counts as empty and the text checked is
    // the text stored.
    const std::string descrizione = senza_spazi(dati.descrizione);
    const std::string proprietario = senza_spazi(dati.proprietario);

    // An empty description finds nothing here and passes on. It is refused only after the owner
    // checks, so when both are missing the message is about the owner.
    if (cerca_voce(ctx, descrizione)) {
        errore(ctx, MSG_DESCRIZIONE_GIA_REGISTRATA);
        return esito;
    }
    if (dati.livello == Livello::Conto && proprietario.empty()) {
        errore(ctx, MSG_NESSUN_MASTRO);
        return esito;
    }
    if (dati.livello == Livello::Sottoconto && proprietario.empty()) {
        errore(ctx, MSG_NESSUN_CONTO);
        return esito;
    }
    if (descrizione.empty()) {
        errore(ctx, MSG_NESSUNA_DESCRIZIONE);
        return esito;
    }
    if (troppo_lunga(descrizione)) {
        errore(ctx, MSG_DESCRIZIONE_LUNGA);
        return esito;
    }
    const bool sottoconto = dati.livello == Livello::Sottoconto;
    // A sub-account hangs from an account and an account from a ledger; the position reported
    // follows the owner being read.
    const int pos_proprietario = sottoconto ? POS_LETTURA_CONTO : POS_LETTURA_MASTRO;
    if (dati.livello != Livello::Mastro) {
        auto p = cerca_voce(ctx, proprietario);
        if (!p) {
            // The owner is not empty at this point, so cerca_voce has set the status. An owner
            // missing from the chart takes this path too and ends as Fallita, not Rifiutata.
            errore_archivio(ctx, ctx.stato_archivio, OP_LETTURA_DATI, ARCHIVIO_PIANO_CONTI, pos_proprietario);
            esito.esito = EsitoNuovaVoce::Fallita;
            return esito;
        }
        // The description may exist but belong to the wrong kind: a ledger named as owner of a
        // sub-account gets the message for no account.
        if (p->voce.tipo_conto != (sottoconto ? TIPO_CONTO : TIPO_MASTRO)) {
            errore(ctx, sottoconto ? MSG_NESSUN_CONTO : MSG_NESSUN_MASTRO);
            return esito;
        }
        if (sottoconto) {
            if (const char* m = messaggio_riservato(p->codice)) {
                errore(ctx, m);
                return esito;
            }
        }
    }

    // Everything checked: write it all in one unit, and say afterwards what went wrong.
    Segnalazioni segnala;
    // Both the text to show and the mark that sets a refusal apart from a store failure once the
    // status is no longer STATO_OK.
    const char* rifiuto = nullptr;
    std::string codice;
    {
        File<RecPianoConti>& pc = ctx.hnd_pc;
        // The block bounds the unit: leaving it without conferma() keeps neither the counter nor
        // the entry.
        UnitaDiLavoro unita(pc);
        int s = unita.stato();
        // Filled by the read below and used by the lambda that builds the record; for a ledger it
        // stays as constructed and is not used.
        RecPianoConti proprio;
        if (s != STATO_OK) segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_PIANO_CONTI, POS_INSERIMENTO);
        // The owner and the description as they stand now: another PC may have changed them since.
        if (s == STATO_OK && dati.livello != Livello::Mastro) {
            s = pc.leggi_uguale(proprietario, proprio, IndicePianoConti::Descrizione);
            if (s != STATO_OK) {
                segnala.errore_archivio(s, OP_LETTURA_DATI, ARCHIVIO_PIANO_CONTI, pos_proprietario);
            } else if (sottoconto && messaggio_riservato(pc.chiave_record())) {
                // The owner's key is looked at before the duplicate check, which reads another
                // record through the same handle.
                rifiuto = messaggio_riservato(pc.chiave_record());
                // Any status but STATO_OK makes the remaining steps skip themselves; `rifiuto`
                // says that it was a refusal.
                s = -1;
            }
        }
        if (s == STATO_OK && descrizione_di_altri(pc, descrizione, {})) {
            rifiuto = MSG_DESCRIZIONE_GIA_REGISTRATA;
            s = -1;
        }
        if (s == STATO_OK) {
            // The lambda captures by reference, which holds because it is called only while this
            // call runs.
            s = inserisci_con_codice_nuovo(
                ctx, segnala, {POS_LETTURA_CONTATORE, POS_SCRITTURA_CONTATORE, POS_INSERIMENTO},
                [&](const std::string& c) {
                    RecPianoConti r;
                    switch (dati.livello) {
                        case Livello::Mastro: r = nuovo_mastro(c, descrizione, dati.natura); break;
                        case Livello::Conto: r = nuovo_conto(c, descrizione, proprio); break;
                        case Livello::Sottoconto: r = nuovo_sottoconto(c, descrizione, proprio); break;
                    }
                    // Set after the switch, since each case replaces the whole record. A new entry
                    // has no postings, so its final balance equals the opening one.
                    r.saldo_iniziale = dati.saldo_iniziale.in_double();
                    r.saldo_finale = r.saldo_iniziale;
                    return r;
                },
                codice, rifiuto);
            if (s == STATO_OK) {
                s = unita.conferma();
                if (s != STATO_OK)
                    segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_PIANO_CONTI, POS_INSERIMENTO);
            }
        }
        // The code is handed back only after the commit, since until then the number could still
        // be undone.
        if (s == STATO_OK) {
            esito.esito = EsitoNuovaVoce::Registrata;
            esito.codice = codice;
        } else if (!rifiuto) {
            // Without a refusal text the cause was the store; otherwise the Rifiutata set at the
            // start stands.
            esito.esito = EsitoNuovaVoce::Fallita;
        }
    }
    // At most one of the two has something to show, because a refusal is set only while no store
    // call has failed.
    segnala.mostra(ctx);
    if (rifiuto) errore(ctx, rifiuto);
    return esito;
}

// ---- Change ----

std::string descrizione_predefinita(const std::string& codice) {
    static const std::map<std::string, std::string> tabella = {
        {"00001", "Crediti"},
        {"00002", "Debiti"},
        {"00003", "Ricavi"},
        {"00004", "Costi"},
        {"00005", "Crediti clienti"},
        {"00006", "Debiti verso fornitori"},
        {"00007", "Agenti"},
        {"00008", "Imposta valore aggiunto"},
        {"00009", "Ricavi diversi"},
        {"00010", "Costi diversi"},
        {"00011", "Iva acquisti"},
        {"00012", "Iva vendite"},
        {"00013", "Iva corrispettivi"},
        {"00014", "Iva indetraibile"},
        {"00015", "Abbuoni su acquisti"},
        {"00016", "Rivalsa spese trasporto"},
        {"00017", "Rivalsa spese imballo"},
        {"00018", "Rivalsa spese varie"},
        {"00019", "Rivalsa spese bollo"},
        {"00020", "Abbuoni su vendite"},
        {"00021", "Portafoglio effetti"},
        {"00022", "Crediti clienti ric. bancarie"},
    };
    // Predefined codes outside the table, such as 00030, give an empty text, and the warning then
    // ends after its colon.
    auto it = tabella.find(codice);
    return it == tabella.end() ? std::string{} : it->second;
}

std::string avviso_voce_predefinita(const std::string& codice) {
    long n = numero_codice(codice);
    // A negative number is no predefined code either, so it gets no warning.
    if (n < 0 || n >= SOGLIA_CONTI_PREDEFINITI) return {};
    return "Si sta variando un mastro o conto o sottoconto predefinito impostato dal programma. L'operazione è "
           "vivamente sconsigliata. In ogni caso se si cambia la descrizione si deve tenere presente che la voce "
           "del piano dei conti manterrà sempre la stessa funzione predefinita. "
           "L'impostazione originaria è: " +
           descrizione_predefinita(codice);
}

EsitoVariazione varia_voce(Contesto& ctx, const std::string& codice, const std::string& descrizione_precedente,
                           const std::string& testo_ricerca, const std::string& nuova_descrizione,
                           Valuta saldo_iniziale) {
    const std::string descrizione = senza_spazi(nuova_descrizione);
    if (descrizione.empty()) {
        errore(ctx, MSG_DESCRIZIONE_MANCANTE);
        return EsitoVariazione::Rifiutata;
    }
    if (troppo_lunga(descrizione)) {
        errore(ctx, MSG_DESCRIZIONE_LUNGA);
        return EsitoVariazione::Rifiutata;
    }
    // Comes after the description checks, so a bad description is reported even when no entry was
    // looked up.
    if (codice.empty()) return EsitoVariazione::NessunaVoce;
    // Compared in capitals, as the index does: turning "Cassa" into "CASSA" is no rename, so it
    // brings no question and no duplicate check, yet the new spelling is stored.
    const bool cambiata = maiuscolo(descrizione) != maiuscolo(descrizione_precedente);
    if (cambiata) {
        if (descrizione_di_altri(ctx.hnd_pc, descrizione, codice)) {
            errore(ctx, MSG_DESCRIZIONE_GIA_REGISTRATA);
            return EsitoVariazione::Rifiutata;
        }
        ctx.beep();
        // Any answer but yes gives up the whole change, the opening balance included.
        if (ctx.messaggio(DOMANDA_DESCRIZIONE_CAMBIATA, MSG_DOMANDA_NO, "") != RISPOSTA_SI)
            return EsitoVariazione::NonConfermata;
    }

    Segnalazioni segnala;
    // Starts as the store failure, so the branches that report one need not set it.
    EsitoVariazione esito = EsitoVariazione::Fallita;
    bool duplicata = false;
    {
        File<RecPianoConti>& pc = ctx.hnd_pc;
        UnitaDiLavoro unita(pc);
        int s = unita.stato();
        RecPianoConti r;
        if (s != STATO_OK) {
            segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_PIANO_CONTI, POS_AGGIORNAMENTO);
        } else if (pc.leggi_uguale(codice, r) != STATO_OK) {
            esito = EsitoVariazione::NessunaVoce;  // deleted meanwhile on another PC
        } else if (cambiata && descrizione_di_altri(pc, descrizione, codice)) {
            // Only noted here; the message waits until the unit has closed.
            duplicata = true;
            esito = EsitoVariazione::Rifiutata;
        } else {
            // Changes go into the record just read inside the unit, which leaves its other fields
            // as they stand now. The final balance is worked out after the opening one is set, and
            // the keys after the description; an agent entry keeps the keys it was read with.
            r.descrizione = descrizione;
            r.saldo_iniziale = saldo_iniziale.in_double();
            calcola_saldo_finale(r);
            if (r.tipo_conto != TIPO_AGENTE) aggiorna_chiavi(r);
            s = pc.scrivi(codice, r, AGGIORNA);
            // Commits only after a good update; either failure leaves its status in `s` for the
            // one report below.
            if (s == STATO_OK) s = unita.conferma();
            if (s == STATO_OK) {
                esito = EsitoVariazione::Variata;
            } else {
                segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_PIANO_CONTI, POS_AGGIORNAMENTO);
            }
        }
    }
    segnala.mostra(ctx);
    if (duplicata) errore(ctx, MSG_DESCRIZIONE_GIA_REGISTRATA);
    if (esito == EsitoVariazione::NessunaVoce) ctx.beep();
    if (esito == EsitoVariazione::Variata) {
        ctx.testo_log = "Variata voce del piano dei conti " + codice + " " + testo_ricerca + " / " + nuova_descrizione;
        registra_log(ctx);
    }
    return esito;
}

// ---- Deletion ----

namespace {

// Why an entry cannot go, "" when it can.
const char* motivo_rifiuto(const std::string& codice, const RecPianoConti& r) {
    // The predefined check comes first, so such an entry is refused whatever its amounts. A
    // negative number goes on to the amounts.
    long n = numero_codice(codice);
    if (n >= 0 && n < SOGLIA_CONTI_PREDEFINITI) return MSG_CONTO_PREDEFINITO;
    // The final balance alone is not enough: 100 in debit and 100 in credit cancel out to zero,
    // but the entry has postings.
    if (r.saldo_finale != 0 || r.progressivo_dare != 0 || r.progressivo_avere != 0) return MSG_VALORI_REGISTRATI;
    return "";
}

// Entries under a ledger or an account, itself included; read on the primary key, so that entries with an empty
// description (absent from index 1) are counted too. Nothing for other kinds.
int conta_dipendenti(File<RecPianoConti>& pc, const std::string& codice, const RecPianoConti& voce, int& stato) {
    // Set at once, so that kinds which need no scan also return a good status.
    stato = STATO_OK;
    const bool mastro = voce.tipo_conto == TIPO_MASTRO;
    if (!mastro && voce.tipo_conto != TIPO_CONTO) return 0;
    int n = 0;
    auto voci = pc.scorri();
    for (const RecPianoConti& r : voci)
        if ((mastro ? r.codice_mastro : r.codice_conto) == codice) ++n;
    // After a failed read the count covers only part of the chart, so callers must look at the
    // status before trusting a low number.
    stato = voci.stato();
    return n;
}

}  // namespace

EsitoCancellazione controlla_cancellazione(Contesto& ctx, const std::string& descrizione) {
    if (descrizione.empty()) return EsitoCancellazione::Vuota;
    auto v = cerca_voce(ctx, descrizione);
    if (!v) {
        ctx.beep();
        return EsitoCancellazione::NonTrovata;
    }
    // Kept as a std::string, so that "no reason" is a plain test for empty.
    std::string motivo = motivo_rifiuto(v->codice, v->voce);
    if (!motivo.empty()) {
        errore(ctx, motivo, "ATTENZIONE");
        return EsitoCancellazione::Rifiutata;
    }
    return EsitoCancellazione::Cancellabile;
}

EsitoCancellazione cancella_voce(Contesto& ctx, const std::string& descrizione) {
    EsitoCancellazione c = controlla_cancellazione(ctx, descrizione);
    if (c != EsitoCancellazione::Cancellabile) return c;
    // Looked up again because the check returns only an outcome. From here on the code identifies
    // the entry, so a rename on another PC does not lead to a different one.
    auto v = cerca_voce(ctx, descrizione);
    if (!v) return EsitoCancellazione::NonTrovata;
    int stato = STATO_OK;
    // The entry counts itself, so 1 means nothing below it and a ledger with one account gives 2.
    // Tested before the status, since two entries found are reason enough even if the scan then
    // stopped.
    if (conta_dipendenti(ctx.hnd_pc, v->codice, v->voce, stato) >= 2) {
        errore(ctx, MSG_CONTI_ASSOCIATI, "Attenzione");
        return EsitoCancellazione::Rifiutata;
    }
    if (stato != STATO_OK) {
        errore_archivio(ctx, stato, OP_LETTURA_DATI, ARCHIVIO_PIANO_CONTI, POS_CANCELLAZIONE);
        return EsitoCancellazione::Fallita;
    }
    if (ctx.messaggio(DOMANDA_CANCELLAZIONE, MSG_DOMANDA_NO, "Attenzione") != RISPOSTA_SI)
        return EsitoCancellazione::NonConfermata;

    // The checks again with the delete, in one unit: a posting or a new sub-account registered on another PC
    // since the question cannot be lost.
    Segnalazioni segnala;
    std::string rifiuto;
    EsitoCancellazione esito = EsitoCancellazione::Fallita;
    bool scomparsa = false;
    {
        File<RecPianoConti>& pc = ctx.hnd_pc;
        UnitaDiLavoro unita(pc);
        int s = unita.stato();
        RecPianoConti r;
        if (s != STATO_OK) {
            segnala.errore_archivio(s, OP_CANCELLAZIONE_DATI, ARCHIVIO_PIANO_CONTI, POS_CANCELLAZIONE);
        } else if (pc.leggi_uguale(v->codice, r) != STATO_OK) {
            scomparsa = true;
        } else if (rifiuto = motivo_rifiuto(v->codice, r); !rifiuto.empty()) {
            // The reason was assigned in the condition above, on the record as it stands now and
            // not as it was before the question.
            esito = EsitoCancellazione::Rifiutata;
        } else if (conta_dipendenti(pc, v->codice, r, s) >= 2) {
            rifiuto = MSG_CONTI_ASSOCIATI;
            esito = EsitoCancellazione::Rifiutata;
        } else {
            // `s` was handed to conta_dipendenti as its status, so a scan that failed skips both
            // the deletion and the commit and is reported below.
            if (s == STATO_OK) s = pc.cancella(v->codice);
            if (s == STATO_OK) s = unita.conferma();
            if (s == STATO_OK) {
                esito = EsitoCancellazione::Cancellata;
            } else {
                segnala.errore_archivio(s, OP_CANCELLAZIONE_DATI, ARCHIVIO_PIANO_CONTI, POS_CANCELLAZIONE);
            }
        }
    }
    segnala.mostra(ctx);
    if (scomparsa) {
        ctx.beep();
        return EsitoCancellazione::NonTrovata;
    }
    // `rifiuto` is a std::string, so this compares text and not pointers. It picks the same title
    // that the first round of checks uses for each reason.
    if (!rifiuto.empty()) errore(ctx, rifiuto, rifiuto == MSG_CONTI_ASSOCIATI ? "Attenzione" : "ATTENZIONE");
    return esito;
}

}  // namespace accounts
