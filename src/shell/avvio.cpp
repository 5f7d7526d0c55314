#include "shell/avvio.h"

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "companies/azienda_nuova.h"
#include "companies/parametri_gestione.h"
#include "core/codici.h"
#include "core/data.h"
#include "core/errori.h"
#include "core/store/file_dati.h"
#include "core/primo_avvio.h"
#include "core/giornali_orfani.h"
#include "core/testo.h"
#include "maintenance/ripristino.h"
#include "vat/formato_righe.h"

namespace shell {

std::string cartella_da_rr(const std::string& voce, const std::string& cartella_predefinita) {
    if (voce.empty() || voce == "mono") return cartella_predefinita;
    return voce;
}

StatoCartella verifica_cartella_dati(const std::string& cartella) {
    std::error_code ec;
    if (cartella.empty() || !std::filesystem::is_directory(cartella, ec)) return StatoCartella::Mancante;
    return access(cartella.c_str(), W_OK | X_OK) == 0 ? StatoCartella::Pronta : StatoCartella::NonScrivibile;
}

namespace {

// Exclusive use of every company of the folder, held until the start is over. An instance holds the shared
// lock of its company's byte of sessioni.lck while the company is chosen, earlier releases as well: while
// these are held no other instance has a company open and none can choose one.
class CartellaRiservata {
public:
    explicit CartellaRiservata(core::RecordStore& store) : store_(store) {}
    ~CartellaRiservata() { lascia(); }
    CartellaRiservata(const CartellaRiservata&) = delete;
    CartellaRiservata& operator=(const CartellaRiservata&) = delete;

    // The codes of the companies other instances have open; none once every company is held.
    std::vector<std::string> prendi() {
        std::vector<std::string> altrove;
        for (const std::string& codice : core::codici_azienda()) {
            if (store_.uso_esclusivo(codice)) {
                presi_.push_back(codice);
            } else {
                altrove.push_back(codice);
            }
        }
        if (!altrove.empty()) lascia();
        return altrove;
    }

private:
    void lascia() {
        for (const std::string& codice : presi_) store_.fine_uso_esclusivo(codice);
        presi_.clear();
    }

    core::RecordStore& store_;
    std::vector<std::string> presi_;
};

// The names of the companies `codici`, as the company list holds them; a code the list does not name, as is.
std::vector<std::string> nomi_delle_aziende(core::RecordStore& store, const std::vector<std::string>& codici) {
    core::File<core::RecAzienda> dataz;
    const bool letto = dataz.apri(store, core::NomeArchivio::globale("dataz")) == core::STATO_OK;
    std::vector<std::string> nomi;
    for (const std::string& codice : codici) {
        core::RecAzienda r;
        if (letto && dataz.leggi_uguale(codice, r) == core::STATO_OK && !r.ragione_sociale.empty()) {
            nomi.push_back("\"" + r.ragione_sociale + "\"");
        } else {
            nomi.push_back(codice);
        }
    }
    return nomi;
}

}  // namespace

std::string testo_cartella_aperta_altrove(const std::string& cartella, const std::vector<std::string>& aziende) {
    const std::string aperte = aziende.size() == 1 ? "l'azienda " + aziende[0] + " è aperta su un altro PC"
                                                   : "le aziende " + core::elenco(aziende) + " sono aperte su altri PC";
    return "Gli archivi della cartella dei dati " + cartella +
           " vanno aggiornati al formato di questa versione del programma, ma " + aperte +
           ". L'aggiornamento si fa solo quando nessun altro PC usa gli archivi: lasciare il programma sugli altri "
           "PC e installarvi questa versione, poi rispondere Sì per riprovare. Con No il programma termina senza "
           "modificare nulla.";
}

bool prepara_dati_avvio(core::Contesto& ctx) {
    auto rifiuta = [&ctx](const std::string& motivo) {
        ctx.messaggio(motivo + " " + TESTO_VERIFICA_CARTELLA, core::MSG_CRITICO, "Errore");
        return false;
    };
    switch (verifica_cartella_dati(ctx.cartella_dati)) {
        case StatoCartella::Mancante: return rifiuta("La cartella dei dati non esiste: " + ctx.cartella_dati + ".");
        case StatoCartella::NonScrivibile:
            return rifiuta("La cartella dei dati non è scrivibile: " + ctx.cartella_dati + ".");
        case StatoCartella::Pronta:
            break;
    }
    core::RecordStore& store = *ctx.store;
    // A newer release's files would be read wrong and written over: nothing is touched. Nor is it when the
    // mark cannot be read, for the upgrade would write this program's mark over a newer one.
    int formato = 0;
    const int letto = core::leggi_formato_cartella(store, formato);
    if (letto != core::STATO_OK && letto != core::STATO_ERRORE_DOS) {
        ctx.messaggio(core::testo_formato_illeggibile(
                          ctx.cartella_dati, store.percorso_database(core::Ambito::Globale, {}), letto),
                      core::MSG_CRITICO, "Errore");
        return false;
    }
    if (formato > core::FORMATO_ARCHIVI) {
        ctx.messaggio(core::testo_cartella_piu_recente(ctx.cartella_dati, formato), core::MSG_CRITICO, "Errore");
        return false;
    }
    // A restore cut short is completed or undone before anything looks at the files it was replacing.
    maintenance::concludi_ripristini_interrotti(ctx);
    core::rimuovi_super_journal_orfani(store);
    int s = store.stato_database(core::Ambito::Globale, {});
    if (s != core::STATO_OK && s != core::STATO_ERRORE_DOS)
        return rifiuta(core::testo_file_illeggibile(store.percorso_database(core::Ambito::Globale, {}), s));
    // A new folder holds only what this program writes: nothing to upgrade.
    const bool nuova = core::cartella_dati_nuova(store);
    // An upgrade under another instance would cut it off: its next save would meet files it reads wrong. The
    // start waits for the folder to be left, touching nothing until it is; meanwhile another PC may have
    // upgraded it, or a newer release marked it.
    CartellaRiservata riservata(store);
    while (!nuova && formato < core::FORMATO_ARCHIVI) {
        const std::vector<std::string> altrove = riservata.prendi();
        if (altrove.empty()) {
            const int riletto = core::leggi_formato_cartella(store, formato);
            if (riletto != core::STATO_OK && riletto != core::STATO_ERRORE_DOS) {
                ctx.messaggio(core::testo_formato_illeggibile(
                                  ctx.cartella_dati, store.percorso_database(core::Ambito::Globale, {}), riletto),
                              core::MSG_CRITICO, "Errore");
                return false;
            }
            if (formato > core::FORMATO_ARCHIVI) {
                ctx.messaggio(core::testo_cartella_piu_recente(ctx.cartella_dati, formato), core::MSG_CRITICO,
                              "Errore");
                return false;
            }
            break;
        }
        if (ctx.messaggio(testo_cartella_aperta_altrove(ctx.cartella_dati, nomi_delle_aziende(store, altrove)),
                          core::MSG_DOMANDA, "Aggiornamento degli archivi") != core::RISPOSTA_SI)
            return false;
    }
    if (nuova && ctx.data_oggi.size() == 10)
        companies::crea_archivi_azienda_prova(ctx, ctx.data_oggi.substr(6));
    core::prepara_cartella_dati(ctx);
    if (formato >= core::FORMATO_ARCHIVI) return true;
    // Older files are brought to this format before anything reads them, each year whole or not at all; the
    // folder is marked only once every year is, so that the next start tries again a year that failed.
    vat::AggiornamentoArchivi a;
    if (!nuova) a = vat::aggiorna_archivi(store, formato);
    // A mark that could not be written only spares an older release its refusal.
    if (a.stato == core::STATO_OK) core::segna_formato_cartella(store);
    if (const std::string detto = testo_aggiornamento_avvio(a); !detto.empty())
        ctx.messaggio(detto, a.stato == core::STATO_OK ? core::MSG_INFORMAZIONE : core::MSG_CRITICO,
                      "Aggiornamento degli archivi");
    return true;
}

std::string testo_aggiornamento_avvio(const vat::AggiornamentoArchivi& a) {
    std::string t;
    if (a.stato != core::STATO_OK) {
        t = vat::testo_aggiornamento({a.stato, a.percorso, {}}) +
            " Fino ad allora l'anno di quel file non si può scegliere.";
        if (a.stato == core::STATO_ERRORE_DISCO || a.stato == core::STATO_FILE_ESTRANEO)
            t += " Il file è danneggiato: ripristinare gli archivi di quell'anno da una copia di backup.";
    }
    if (const std::string nominate = vat::testo_aggiornamento({core::STATO_OK, {}, a.nominate}); !nominate.empty())
        t += (t.empty() ? "" : "\n") + nominate;
    return t;
}

std::string data_di_oggi() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%d/%m/%Y", &tm);
    return buf;
}

void imposta_stato_avvio(core::Contesto& ctx) {
    auto& p = ctx.rec_param_lettura;
    if (p.max_descrizioni_ricerca == 0) p.max_descrizioni_ricerca = 30;
    p.ricerca_con_precedenti = 0;
    companies::aggiorna_impostazioni_stampa(ctx);
    ctx.nominativo_trovato.clear();
    ctx.utente = "amministratore";
}

void crea_cartelle(const std::string& cartella_dati) {
    for (const char* c : {"Temp", "Immagini", "Spesometro"}) {
        std::error_code ec;
        std::filesystem::create_directory(cartella_dati + c, ec);
    }
}

std::string prima_riga(const std::string& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    std::string riga;
    if (!f || !std::getline(f, riga)) return {};
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    return riga;
}

namespace {
// Only a valid year and company reach a file name; before a choice both are empty.
std::string prefisso_azienda(const core::Contesto& ctx) {
    std::string anno = core::anno_valido(ctx.anno_lavoro) ? ctx.anno_lavoro : std::string{};
    std::string azienda = core::indice_codice_azienda(ctx.codice_azienda) >= 0 ? ctx.codice_azienda : std::string{};
    return ctx.cartella_dati + anno + azienda;
}

long giorno_assoluto(const core::Data& d) {
    std::tm tm{};
    tm.tm_year = d.anno - 1900;
    tm.tm_mon = d.mese - 1;
    tm.tm_mday = d.giorno;
    tm.tm_hour = 12;
    return static_cast<long>(timegm(&tm) / 86400);
}
}  // namespace

std::string percorso_bk(const core::Contesto& ctx) { return prefisso_azienda(ctx) + "BK.DAT"; }
std::string percorso_www(const core::Contesto& ctx) { return ctx.cartella_dati + "www"; }

Promemoria valuta_promemoria_backup(const core::Contesto& ctx) {
    std::string letto = prima_riga(percorso_bk(ctx));
    auto inizio = letto.find_first_not_of(' ');
    letto = inizio == std::string::npos ? std::string{} : letto.substr(inizio);
    auto backup = core::Data::da_schermo(letto);
    auto oggi = core::Data::da_schermo(ctx.data_oggi);
    if (!backup || !oggi) return {Promemoria::MaiEffettuato, {}};
    long giorni = giorno_assoluto(*oggi) - giorno_assoluto(*backup);
    if (giorni >= ctx.rec_param_lettura.giorni_segnalazione_backup) return {Promemoria::ConData, letto};
    return {Promemoria::Nessuna, letto};
}

std::string testo_promemoria(const Promemoria& p) {
    if (p.tipo == Promemoria::ConData)
        return "L'ultimo backup degli archivi è stato effettuato il " + p.data + ". Effettuarlo ora?";
    return "Il backup degli archivi non è stato mai effettuato. Effettuarlo ora?";
}

void registra_uscita_senza_backup(core::Contesto& ctx) {
    ctx.testo_log = "Uscita dal programma senza fare backup";
    core::registra_log(ctx);
}

void chiudi_archivi_uscita(core::Contesto& ctx) {
    core::chiudi_file(ctx, ctx.hnd_dataz, 85);
    core::chiudi_file(ctx, ctx.hnd_civa, 86);
    core::chiudi_file(ctx, ctx.hnd_ct, 87);
    core::chiudi_file(ctx, ctx.hnd_pc, 88);
    core::chiudi_file(ctx, ctx.hnd_pr, 89);
    // Left without a company (the choice left by Esc), the last one chosen stays the one proposed.
    if (!ctx.azienda_scelta()) return;
    std::ofstream f(percorso_www(ctx), std::ios::binary | std::ios::trunc);
    f << ctx.rec_dataz_lettura.ragione_sociale << "\r\n";
}

}  // namespace shell
