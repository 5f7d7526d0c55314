#include "shell/scelta.h"

#include "companies/comuni.h"
#include "core/aziende.h"
#include "core/store/catalogo.h"
#include "core/codici.h"
#include "core/errori.h"
#include "core/giornali_orfani.h"
#include "core/primo_avvio.h"
#include "core/store/file_dati.h"
#include "core/testo.h"
#include "maintenance/ripristino.h"

namespace shell {

using namespace core;

namespace {

int leggi_per_nome(Contesto& ctx, const std::string& nome, RecAzienda& azienda, std::string& codice) {
    File<RecAzienda> proprio;
    File<RecAzienda>* dataz = &ctx.hnd_dataz;
    if (!dataz->aperto()) {
        int s = proprio.apri(*ctx.store, NomeArchivio::globale("dataz"));
        if (s != STATO_OK) return s;
        dataz = &proprio;
    }
    RecAzienda letto;
    int s = dataz->leggi_uguale(nome, letto, IndiceAzienda::RagioneSociale);
    if (s == STATO_OK) {
        azienda = letto;
        codice = dataz->chiave_record();
    }
    return s;
}

}  // namespace

std::vector<std::string> nomi_aziende(File<RecAzienda>& dataz, int* stato) {
    std::vector<std::string> nomi;
    for (const auto& v : elenco_aziende(dataz, stato)) nomi.push_back(v.azienda.ragione_sociale);
    return nomi;
}

std::string anno_corrente(const Contesto& ctx) {
    return ctx.data_oggi.size() == 10 ? ctx.data_oggi.substr(6) : std::string{};
}

int azienda_preselezionata(const std::vector<std::string>& nomi, const std::string& ultima) {
    for (std::size_t i = 0; i < nomi.size(); ++i)
        if (nomi[i] == ultima) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> anni_lavoro(RecordStore& store, const std::string& codice) {
    std::vector<std::string> anni;
    if (indice_codice_azienda(codice) < 0) return anni;
    for (int a = ANNO_MINIMO; a <= ANNO_MASSIMO; ++a) {
        std::string anno = std::to_string(a);
        // The database file first: probing a year that has none must not make one. A year whose file could
        // not be read is listed, so that choosing it says what is wrong.
        if (store.esiste_database(Ambito::Anno, codice, anno) &&
            store.stato_file(NomeArchivio::di_anno(anno, codice, "ct")) != STATO_ERRORE_DOS)
            anni.push_back(anno);
    }
    return anni;
}

std::vector<std::string> elenca_anni_lavoro(Contesto& ctx, const std::string& nome, int posizione) {
    if (nome.empty()) return {};
    RecAzienda azienda;
    std::string codice;
    if (errore_archivio(ctx, leggi_per_nome(ctx, nome, azienda, codice), OP_LETTURA_DATI, ARCHIVIO_AZIENDE,
                        posizione) != STATO_OK)
        return {};
    return anni_lavoro(*ctx.store, codice);
}

int anno_predefinito(const std::vector<std::string>& anni, const std::string& anno_corrente,
                     bool dopo_scelta) {
    int scelto = dopo_scelta && !anni.empty() ? static_cast<int>(anni.size()) - 1 : -1;
    for (std::size_t i = 0; i < anni.size(); ++i)
        if (anni[i] == anno_corrente) scelto = static_cast<int>(i);
    return scelto;
}

void rileggi_azienda(Contesto& ctx, const std::string& nome, const std::string& anno, int posizione) {
    if (nome.empty() || anno.empty()) return;
    RecAzienda azienda;
    std::string codice;
    errore_archivio(ctx, leggi_per_nome(ctx, nome, azienda, codice), OP_LETTURA_DATI, ARCHIVIO_AZIENDE,
                    posizione);
}

std::string testo_anno_mancante(const std::string& nome, const std::string& anno,
                                const std::vector<std::string>& anni) {
    const std::string azienda = "\"" + nome + "\"";
    if (anni.empty())
        return std::string(TESTO_ARCHIVI_NON_APERTI) + ": l'azienda " + azienda +
               " non ha archivi, nessun anno di lavoro è stato aperto. Scegliere un'altra azienda, oppure lasciare la "
               "scelta con Esc e creare l'azienda con \"Nuova azienda\" del menu Azienda.";
    if (anno.empty()) return "Scegliere l'anno di lavoro dell'azienda " + azienda + " (" + elenco(anni) + ").";
    const std::string quali =
        anni.size() == 1 ? "l'anno " + anni[0] : "uno dei suoi anni di lavoro (" + elenco(anni) + ")";
    return std::string(TESTO_ARCHIVI_NON_APERTI) + ": l'azienda " + azienda + " non ha archivi per l'anno " + anno +
           ". Scegliere " + quali + ", oppure un'altra azienda.";
}

std::string testo_anno_non_aggiornato(const std::string& nome, const std::string& anno, const std::string& percorso) {
    return std::string(TESTO_ARCHIVI_NON_APERTI) + ": l'anno " + anno + " dell'azienda \"" + nome +
           "\" non è stato aggiornato al formato di questa versione del programma, perché l'aggiornamento del file " +
           percorso +
           " non è riuscito, e finché non lo è non si può aprire. Lasciare il programma e avviarlo di nuovo quando "
           "nessun altro PC usa gli archivi: l'avvio ripete l'aggiornamento. Se non riesce perché il file è "
           "danneggiato, ripristinare gli archivi di quell'anno da una copia di backup.";
}

EsitoConferma apri_scelta(Contesto& ctx, const std::string& nome, const std::string& anno) {
    if (nome.empty()) return EsitoConferma::Nulla;
    // Another PC may choose the company before the one whose restore was cut short starts again.
    maintenance::concludi_ripristini_interrotti(ctx);
    RecAzienda azienda;
    std::string codice;
    if (leggi_per_nome(ctx, nome, azienda, codice) != STATO_OK) {
        ctx.messaggio(TESTO_ARCHIVI_NON_APERTI, MSG_ATTENZIONE, "Errore");
        return EsitoConferma::NonAperti;
    }
    // Only a listed year reaches a file name: four digits in range whose "ct" exists. Otherwise the user is told
    // which years there are, or that there are none and what to do.
    auto anno_mancante = [&] {
        ctx.messaggio(testo_anno_mancante(nome, anno, anni_lavoro(*ctx.store, codice)), MSG_ATTENZIONE, "Errore");
        return EsitoConferma::NonAperti;
    };
    if (anno.empty() || !anno_valido(anno) || !ctx.store->esiste_database(Ambito::Anno, codice, anno))
        return anno_mancante();
    // A damaged or foreign file is named, never taken for a missing one.
    for (Ambito ambito : {Ambito::Azienda, Ambito::Anno}) {
        int s = ctx.store->stato_database(ambito, codice, anno);
        if (s == STATO_OK && ambito == Ambito::Anno)
            s = ctx.store->stato_file(NomeArchivio::di_anno(anno, codice, "ct"));
        if (s == STATO_OK) continue;
        if (s == STATO_ERRORE_DOS) return anno_mancante();
        ctx.beep();
        ctx.messaggio(testo_file_illeggibile(ctx.store->percorso_database(ambito, codice, anno), s), MSG_CRITICO,
                      "Errore");
        return EsitoConferma::NonAperti;
    }
    // Another PC may have upgraded the folder to a newer release's format since this program started.
    if (const int recente = formato_piu_recente(*ctx.store, codice, anno)) {
        ctx.beep();
        ctx.messaggio(testo_cartella_piu_recente(ctx.cartella_dati, recente), MSG_CRITICO, "Errore");
        return EsitoConferma::NonAperti;
    }
    // A year the start could not upgrade would be read wrong: it waits for a start that upgrades it.
    if (anno_da_aggiornare(*ctx.store, codice, anno)) {
        ctx.beep();
        ctx.messaggio(testo_anno_non_aggiornato(nome, anno, ctx.store->percorso_database(Ambito::Anno, codice, anno)),
                      MSG_CRITICO, "Errore");
        return EsitoConferma::NonAperti;
    }
    // Whole-file operations of other instances wait while we hold the company; one running now keeps us out.
    const std::string precedente = ctx.codice_azienda;
    if (!ctx.store->prendi_sessione(codice)) {
        ctx.beep();
        ctx.messaggio(companies::MESSAGGIO_ARCHIVI_IN_USO, MSG_ATTENZIONE, "Errore");
        return EsitoConferma::InUso;
    }
    if (!precedente.empty() && precedente != codice) ctx.store->lascia_sessione(precedente);
    rimuovi_super_journal_orfani(*ctx.store, codice);

    // The files of a previous choice are closed by the menu before the window shows; never left dangling.
    ctx.hnd_pc.chiudi();
    ctx.hnd_pr.chiudi();
    ctx.hnd_ct.chiudi();

    ctx.codice_azienda = codice;
    ctx.anno_lavoro = anno;
    ctx.maschera_data_anno = "__/__/" + anno;
    ctx.inizio_anno = "01/01/" + anno;
    ctx.rec_dataz_lettura = azienda;
    apri_file(ctx, ctx.hnd_pr, PROGRESSIVI, 1302);
    apri_file(ctx, ctx.hnd_ct, CT, 1304);
    apri_file(ctx, ctx.hnd_pc, PIANO_CONTI, 1305);
    return EsitoConferma::Aperta;
}

void riapri_scelta(Contesto& ctx) {
    if (!ctx.azienda_scelta()) return;
    if (!ctx.hnd_pr.aperto()) apri_file(ctx, ctx.hnd_pr, PROGRESSIVI, 1302);
    if (!ctx.hnd_ct.aperto()) apri_file(ctx, ctx.hnd_ct, CT, 1304);
    if (!ctx.hnd_pc.aperto()) apri_file(ctx, ctx.hnd_pc, PIANO_CONTI, 1305);
}

}  // namespace shell
