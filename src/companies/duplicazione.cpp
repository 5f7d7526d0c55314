/*
 * Duplicates the current company under a free code of the company list. duplica_azienda first
 * makes its checks and picks a slot, then takes exclusive use of that code, clears its old files,
 * copies the databases through copia_istantanea, and only at the end writes the name into the
 * slot. Until that last write the slot still has an empty name, so a failure on the way leaves
 * only files to remove.
 */
#include "companies/duplicazione.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "companies/azienda_nuova.h"
#include "companies/comuni.h"
#include "core/codici.h"
#include "core/errori.h"
#include "core/store/catalogo.h"
#include "core/testo.h"

namespace companies {

using namespace core;

namespace {

constexpr int POSIZIONE_REGISTRAZIONE = 654;
constexpr int LUNGHEZZA_NOME = 40;

}  // namespace

int copia_istantanea(const std::string& da, const std::string& a) {
    sqlite3* sorgente = nullptr;
    sqlite3* destinazione = nullptr;
    int rc = sqlite3_open_v2(da.c_str(), &sorgente, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_open_v2(a.c_str(), &destinazione, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                              nullptr);
    if (rc == SQLITE_OK) {
        // A locked database is waited for up to 10 seconds inside a single SQLite call, before the
        // retry loop below sees SQLITE_BUSY.
        sqlite3_busy_timeout(sorgente, 10000);
        sqlite3_busy_timeout(destinazione, 10000);
        sqlite3_backup* b = sqlite3_backup_init(destinazione, "main", sorgente, "main");
        if (!b) {
            rc = sqlite3_errcode(destinazione);
        } else {
            // The limit is looked at only between attempts: a step begun at 29 seconds may still
            // run past 30, but no new one starts after that.
            auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            do {
                // With -1 one step copies all the remaining pages, so the loop repeats only
                // because of locks.
                rc = sqlite3_backup_step(b, -1);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
            } while ((rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) &&
                     std::chrono::steady_clock::now() < limite);
            // Finishing is required whatever the steps gave, since it frees the backup object and
            // can itself bring an error.
            int fine = sqlite3_backup_finish(b);
            // SQLITE_DONE gives way to the result of the finish. An SQLITE_OK would mean that
            // pages are still missing, so it becomes SQLITE_BUSY and cannot pass for a complete
            // copy. Other codes go through as they are.
            rc = rc == SQLITE_DONE ? fine : (rc == SQLITE_OK ? SQLITE_BUSY : rc);
        }
    }
    // Both handles are closed on every path: SQLite may hand one out even when opening fails, and
    // closing a null one does nothing.
    sqlite3_close(sorgente);
    sqlite3_close(destinazione);
    return rc;
}

namespace {

// Removes every database file a company code may have.
void elimina_tutto(RecordStore& store, const std::string& codice) {
    // The years in use by an earlier holder of the code are not known here, so the whole handled
    // range is tried.
    for (int anno = ANNO_MINIMO; anno <= ANNO_MASSIMO; ++anno)
        store.elimina_database(Ambito::Anno, codice, std::to_string(anno));
    store.elimina_database(Ambito::Azienda, codice);
}

}  // namespace

std::string nome_duplicato(const Contesto& ctx) {
    // "COPIA " takes 6 of the 40 characters, so at most 34 of the current name are kept.
    return primi_caratteri("COPIA " + ctx.rec_dataz_lettura.ragione_sociale, LUNGHEZZA_NOME);
}

RisultatoDuplicazione duplica_azienda(Contesto& ctx, const std::string& nome) {
    RisultatoDuplicazione r;
    // Used for the refusals after the confirmation: sets the outcome in the captured r and returns
    // a copy, so the caller can return it in one statement.
    auto rifiuta = [&](const char* testo, const char* titolo) {
        ctx.beep();
        ctx.messaggio(testo, MSG_ATTENZIONE, titolo);
        r.esito = EsitoDuplicazione::Rifiutata;
        return r;
    };
    if (senza_spazi(nome, " \t").empty()) {
        ctx.beep();
        ctx.messaggio("Non è stata inserita la descrizione", MSG_ATTENZIONE, "Errore");
        r.esito = EsitoDuplicazione::DescrizioneMancante;
        return r;
    }
    if (ctx.messaggio("Confermare l'operazione ?", MSG_DOMANDA_NO, "") != RISPOSTA_SI) {
        r.esito = EsitoDuplicazione::Rifiutata;
        return r;
    }
    ElencoAziende elenco(ctx);
    File<RecAzienda>& dataz = elenco.file();
    // r starts as Fallita, so each plain "return r" on an error path reports a failure with an
    // empty code.
    if (errore_archivio(ctx, elenco.stato(), OP_APERTURA_FILE, ARCHIVIO_AZIENDE, POSIZIONE_REGISTRAZIONE) !=
        STATO_OK)
        return r;
    int aziende = 0;
    std::string mai_usato, liberato;
    RecAzienda a;
    dataz.inizio();
    int s;
    // One pass counts the companies and remembers two candidates. An empty name marks a free slot:
    // liberato keeps the first of them, mai_usato the first whose codice_usato is 0. If the free
    // slots met are one used before and then one never used, the second is taken.
    while ((s = dataz.successivo(a)) == STATO_OK) {
        const std::string& codice = dataz.chiave_record();
        if (!a.ragione_sociale.empty()) {
            ++aziende;
        } else if (!codice.empty()) {
            if (a.codice_usato == 0 && mai_usato.empty()) mai_usato = codice;
            if (liberato.empty()) liberato = codice;
        }
    }
    if (errore_archivio(ctx, s == STATO_NON_TROVATO ? STATO_OK : s, OP_LETTURA_DATI, ARCHIVIO_AZIENDE,
                        POSIZIONE_REGISTRAZIONE) != STATO_OK)
        return r;
    if (aziende >= MAX_AZIENDE) return rifiuta("Non si possono aprire più di 100 aziende", "");
    std::string omonima;
    s = codice_da_nome(dataz, nome, omonima);
    // Here STATO_OK is the bad case: the name was found, so another record already has it. Not
    // found is what lets the work go on.
    if (s == STATO_OK) return rifiuta("Archivi già creati con la stessa descrizione", "Errore");
    if (errore_archivio(ctx, s == STATO_NON_TROVATO ? STATO_OK : s, OP_LETTURA_DATI, ARCHIVIO_AZIENDE,
                        POSIZIONE_REGISTRAZIONE) != STATO_OK)
        return r;
    const std::string codice = !mai_usato.empty() ? mai_usato : liberato;
    if (codice.empty()) return rifiuta("Non si possono aprire più di 100 aziende", "");

    // Lives until the function returns, so the code stays reserved through clearing, copying and
    // registration.
    UsoEsclusivo uso(*ctx.store, codice);
    if (!uso.preso()) return rifiuta(MESSAGGIO_ARCHIVI_IN_USO, "Errore");
    RecordStore& store = *ctx.store;
    // Files left behind by a company that had this code are not taken over.
    elimina_tutto(store, codice);

    std::string non_copiati;
    struct Copia {
        Ambito ambito;
        std::string anno;
    } copie[] = {{Ambito::Anno, ctx.anno_lavoro}, {Ambito::Azienda, {}}};
    // A failed copy does not stop the loop: the second database is still tried, so that the
    // message can name the files of both scopes.
    for (const auto& c : copie) {
        if (!store.esiste_database(c.ambito, ctx.codice_azienda, c.anno)) continue;
        const std::string da = store.percorso_database(c.ambito, ctx.codice_azienda, c.anno);
        const std::string a_ = store.percorso_database(c.ambito, codice, c.anno);
        if (da.empty() || a_.empty() || copia_istantanea(da, a_) != SQLITE_OK) {
            // Name the data files of that scope that did not arrive.
            for (const auto& v : catalogo())
                if (v.ambito == c.ambito) non_copiati += (non_copiati.empty() ? "" : ", ") + v.codice;
        }
    }
    if (!non_copiati.empty()) {
        elimina_tutto(store, codice);
        ctx.beep();
        ctx.messaggio("Duplicazione non effettuata. Archivi non copiati: " + non_copiati, MSG_CRITICO, "Errore");
        return r;
    }

    // Built from an empty record, so address, city and VAT number are not carried over from the
    // current company.
    RecAzienda nuovo;
    nuovo.ragione_sociale = nome;
    // Marks the slot as used: should its name be emptied later, the search above prefers slots
    // that were never taken.
    nuovo.codice_usato = 1;
    nuovo.azienda_attiva = 1;
    {
        UnitaDiLavoro unita(dataz);
        s = unita.stato();
        RecAzienda slot, corrente;
        // The duplicate keeps the current company's stored password.
        if (s == STATO_OK) s = dataz.leggi_uguale(ctx.codice_azienda, corrente);
        // Runs even after a failed read, without effect, because nuovo is written only while the
        // status is good.
        nuovo.password = corrente.password;
        if (s == STATO_OK) s = dataz.leggi_uguale(codice, slot);
        // Taken meanwhile by another PC: the copy is not registered over it.
        if (s == STATO_OK && !slot.ragione_sociale.empty()) s = STATO_CHIAVE_ESISTENTE;
        if (s == STATO_OK) s = dataz.scrivi(codice, nuovo, AGGIORNA);
        if (s == STATO_OK) s = unita.conferma();
    }
    if (s != STATO_OK) {
        elimina_tutto(store, codice);
        errore_archivio(ctx, s, OP_REGISTRAZIONE_DATI, ARCHIVIO_AZIENDE, POSIZIONE_REGISTRAZIONE);
        return r;
    }
    r.esito = EsitoDuplicazione::Duplicata;
    r.codice = codice;
    return r;
}

}  // namespace companies
