/*
 * Turns failed store calls and program warnings into message boxes and log entries. While the
 * store has a write transaction open, reports go into the queue held by the context instead; the
 * store's end-of-write hook later replays them through the same functions that queued them. That
 * works only after installa_segnalazioni has created the queue and set the hooks; before that,
 * reports appear at once. The log text travels in ctx.testo_log, which must be filled just before
 * registra_log is called.
 */
#include "core/errori.h"

#include <ctime>
#include <fstream>
#include <memory>

#include "core/store/catalogo.h"
#include "core/codici.h"
#include "core/primo_avvio.h"

namespace core {

std::string nome_operazione(int operazione) {
    switch (operazione) {
        case OP_CREAZIONE_ARCHIVI: return "creazione archivi";
        case OP_APERTURA_FILE: return "apertura file";
        case OP_CHIUSURA_FILE: return "chiusura file";
        case OP_REGISTRAZIONE_DATI: return "registrazione dati";
        case OP_LETTURA_DATI: return "lettura dati";
        case OP_CANCELLAZIONE_DATI: return "cancellazione dati";
        case OP_CANCELLAZIONE_ARCHIVI: return "cancellazione archivi";
        default: return {};
    }
}

namespace {
// Numbers print with a leading blank where a minus sign would stand.
std::string numero(int n) { return n < 0 ? std::to_string(n) : " " + std::to_string(n); }
}  // namespace

namespace {
// Other PCs wait on an open write transaction: a report then waits for its end.
bool da_differire(const Contesto& ctx) {
    return ctx.segnalazioni_differite && ctx.store && ctx.store->scrittura_in_corso();
}
}  // namespace

int errore_archivio(Contesto& ctx, int stato, int operazione, int archivio, int posizione) {
    // Set before anything else, so the caller finds the status here even when it is 0 or when the
    // report is put off.
    ctx.stato_archivio = stato;
    if (stato == 0) return 0;
    if (da_differire(ctx)) {
        ctx.segnalazioni_differite->errore_archivio(stato, operazione, archivio, posizione);
        return stato;
    }
    ctx.beep();
    std::string op = nome_operazione(operazione);
    std::string ar = nome_archivio(archivio);
    // A file of a layout this program does not know, in a folder a newer release has upgraded since this
    // program started (on another PC): what to do, in place of the error's number.
    if (stato == STATO_FILE_ESTRANEO && ctx.store) {
        // A result of 0 means no newer format was found, and the ordinary report below is used.
        if (const int recente = formato_piu_recente(*ctx.store, ctx.codice_azienda, ctx.anno_lavoro)) {
            ctx.messaggio(testo_cartella_piu_recente(ctx.store->cartella(), recente), MSG_CRITICO, "Errore");
            ctx.testo_log = "Errore: " + numero(stato) + " Operazione: " + op + " Archivio: " + ar +
                            " Posizione: " + numero(posizione) + " (formato archivi " +
                            std::to_string(recente) + ")";
            registra_log(ctx);
            ctx.stato_archivio = stato;
            return stato;
        }
    }
    // These boxes come in addition to the detail box: a full disk shows "DISCO PIENO" first and
    // then the operation, file and position.
    switch (stato) {
        case STATO_MEMORIA_ESAURITA: ctx.messaggio("OUT OF MEMORY", MSG_CRITICO, ""); break;
        case STATO_DISCO_PIENO: ctx.messaggio("DISCO PIENO", MSG_CRITICO, "Errore"); break;
        case STATO_ERRORE_DOS: ctx.messaggio("ERRORE DOS", MSG_CRITICO, "Errore"); break;
        case STATO_ERRORE_DISCO: ctx.messaggio("ERRORE DISCO", MSG_CRITICO, "Errore"); break;
        case STATO_TROPPI_FILE: ctx.messaggio("TROPPI FILE APERTI", MSG_CRITICO, "Errore"); break;
        default: break;
    }
    // The silent status suppresses only the detail box; the beep and the log entry remain.
    if (stato != STATO_SILENZIOSO) {
        std::string dettaglio = "Errore: " + numero(stato) + "\rOperazione: " + op + "\rArchivio: " + ar +
                                "\rPosizione: " + numero(posizione);
        ctx.messaggio(dettaglio, MSG_ATTENZIONE, "Errore durante operazione sugli archivi");
    }
    ctx.testo_log = "Errore: " + numero(stato) + " Operazione: " + op + " Archivio: " + ar +
                    " Posizione: " + numero(posizione);
    registra_log(ctx);
    // Set again after the boxes and the log, so that the field agrees with the returned status.
    ctx.stato_archivio = stato;
    return stato;
}

// The parts are joined without a separator, so cartella_dati must already end with one. With
// neither year nor company valid, the name is just "--.isx" in that folder.
std::string percorso_log(const Contesto& ctx) {
    // Only a valid year and company reach the file name; before a choice both are empty.
    std::string anno = anno_valido(ctx.anno_lavoro) ? ctx.anno_lavoro : std::string{};
    std::string azienda = indice_codice_azienda(ctx.codice_azienda) >= 0 ? ctx.codice_azienda : std::string{};
    return ctx.cartella_dati + anno + azienda + "--.isx";
}

void registra_log(Contesto& ctx) {
    std::time_t t = std::time(nullptr);
    char ora[16] = "";
    std::tm tm{};
    // If the local time cannot be had, ora stays an empty string and the entry is still written,
    // without its time.
    if (localtime_r(&t, &tm)) std::strftime(ora, sizeof ora, "%H:%M:%S", &tm);
    // Binary mode keeps the "\r\n" endings exactly as written, and append mode keeps the earlier
    // entries.
    std::ofstream f(percorso_log(ctx), std::ios::app | std::ios::binary);
    if (!f) return;
    f << "---------------\r\n" << ora << " " << ctx.data_oggi << "\r\n" << ctx.testo_log << "\r\n---------------\r\n";
}

std::string testo_file_illeggibile(const std::string& percorso, int stato) {
    switch (stato) {
        case STATO_ERRORE_DISCO:
            return "Il file " + percorso + " è danneggiato o non è un archivio del programma.";
        case STATO_FILE_ESTRANEO:
            return "Il file " + percorso + " non è un archivio del programma.";
        case STATO_IN_USO:
            return "Il file " + percorso + " è in uso su un altro computer.";
        default:
            return "Il file " + percorso + " non è leggibile (errore " + std::to_string(stato) + ").";
    }
}

void Segnalazioni::errore_archivio(int stato, int operazione, int archivio, int posizione) {
    if (stato == STATO_OK) return;
    // The empty prompt is what marks this entry as a store failure when mostra reads it back.
    voci_.push_back({stato, operazione, archivio, posizione, {}, 0, {}});
}

void Segnalazioni::messaggio(std::string prompt, int stile, std::string titolo) {
    // The prompt must not be empty: mostra would take the entry for a store failure with status 0,
    // which shows nothing.
    voci_.push_back({0, 0, 0, 0, std::move(prompt), stile, std::move(titolo)});
}

void Segnalazioni::mostra(Contesto& ctx) {
    // The list is emptied before the first box appears. If a write transaction opens during the
    // replay, the remaining reports are queued again in voci_; looping over voci_ itself would
    // then break the iteration.
    auto voci = std::move(voci_);
    voci_.clear();
    for (const auto& v : voci) {
        if (v.prompt.empty()) {
            // The namespace is needed: inside the class the plain name means the member that
            // queues, not the function that shows.
            core::errore_archivio(ctx, v.stato, v.operazione, v.archivio, v.posizione);
        } else {
            avviso(ctx, v.prompt, v.stile, v.titolo);
        }
    }
}

// Shows or queues only, and never logs; a caller that wants a log entry writes it first, as the
// hooks below do.
void avviso(Contesto& ctx, const std::string& prompt, int stile, const std::string& titolo) {
    if (da_differire(ctx)) {
        ctx.segnalazioni_differite->messaggio(prompt, stile, titolo);
        return;
    }
    ctx.beep();
    ctx.messaggio(prompt, stile, titolo);
}

void installa_segnalazioni(Contesto& ctx) {
    if (!ctx.store) return;
    // Created before the hooks are set, because the end-of-write hook uses the pointer without
    // testing it.
    ctx.segnalazioni_differite = std::make_shared<Segnalazioni>();
    Contesto* c = &ctx;
    ctx.store->imposta_segnalazione_valori([c](const NomeArchivio& file, const std::string& campo) {
        std::string testo = "Valore non leggibile nell'archivio " + file.testo() + ", campo " + campo;
        c->testo_log = testo;
        registra_log(*c);
        avviso(*c, testo, MSG_ATTENZIONE, "Errore durante operazione sugli archivi");
    });
    // A write outside a unit of work is a fault of the program: the store has refused it, the log keeps it.
    ctx.store->imposta_segnalazione_fuori_unita([c](const NomeArchivio& file, bool cancellazione) {
        std::string testo = "Errore di programma: " +
                            nome_operazione(cancellazione ? OP_CANCELLAZIONE_DATI : OP_REGISTRAZIONE_DATI) +
                            " fuori da un'unità di lavoro, archivio " + file.testo() + ". Nulla è stato scritto.";
        c->testo_log = testo;
        registra_log(*c);
        avviso(*c, testo, MSG_CRITICO, "Errore di programma");
    });
    ctx.store->imposta_fine_scrittura([c] {
        auto& differite = *c->segnalazioni_differite;
        // The end of one write may leave another open, so the replay waits until none is;
        // otherwise each report would only be queued again.
        if (!differite.vuota() && !c->store->scrittura_in_corso()) differite.mostra(*c);
    });
}

}  // namespace core
