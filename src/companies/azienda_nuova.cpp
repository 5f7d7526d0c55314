#include "companies/azienda_nuova.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "accounts/piano_conti.h"
#include "companies/comuni.h"
#include "core/store/catalogo.h"
#include "core/codici.h"
#include "core/errori.h"
#include "accounts/progressivi.h"
#include "core/store/records/tutti.h"
#include "core/testo.h"

namespace companies {

using namespace core;

namespace {

constexpr int POSIZIONE_ELENCO = 653;  // reads and clean-up of the company list and of left-over files

// Where a failure inside the creation is reported.
struct PosizioniArchivio {
    int creazione;
    int apertura = 0;
    int scrittura = 0;
    int chiusura = 0;
};
const std::map<std::string, PosizioniArchivio>& posizioni() {
    static const std::map<std::string, PosizioniArchivio> p = {
        {"ct", {658, 659, 660, 661}},
        {"pc", {662, 682, 0, 705}},
        {"iv", {663}},
        {"ia", {664}},
        {"ic", {665}},
        {"tt", {666}},
        {"mc", {667}},
        {"ax", {668}},
        {"si", {670, 671, 672, 673}},
        {"sd", {679}},
        {"st", {680}},
        {"sf", {681}},
        {"ff", {6003}},
        {"ce", {2338}},
        {"ba", {2339}},
        {"is", {4339}},
        {"if", {4339}},
        {"cx", {4337}},
        {"nx", {4338}},
        {"pd", {4340}},
        {"ra", {2340}},
        {"bp", {21340}},
        {"pr", {706, 707, 0, 769}},
    };
    return p;
}

// Write positions of the predefined chart entries, in their order.
constexpr int POSIZIONI_CONTI[] = {683, 684, 685, 686, 687, 688, 690, 691, 692, 693, 694, 695,
                                   696, 697, 702, 694, 694, 698, 699, 700, 701, 703, 704, 689};

int archivio_di(const std::string& codice) { return voce_catalogo(codice)->archivio; }

NomeArchivio nome_nuovo(const std::string& codice, const std::string& azienda, const std::string& anno) {
    return voce_catalogo(codice)->ambito == Ambito::Azienda ? NomeArchivio::di_azienda(azienda, codice)
                                                            : NomeArchivio::di_anno(anno, azienda, codice);
}

// Removes the database files of a company code: the company's and those of every year it may have.
int elimina_database_azienda(RecordStore& store, const std::string& codice) {
    for (int anno = ANNO_MINIMO; anno <= ANNO_MASSIMO; ++anno) {
        int s = store.elimina_database(Ambito::Anno, codice, std::to_string(anno));
        if (s != STATO_OK && s != STATO_ERRORE_DOS) return s;
    }
    int s = store.elimina_database(Ambito::Azienda, codice);
    return s == STATO_ERRORE_DOS ? STATO_OK : s;
}

// Scans the company list: named companies and the first free slot, never-used codes first.
struct StatoElenco {
    int stato = STATO_OK;  // of the scan; 0 when it ran to the end
    int aziende = 0;
    std::string mai_usato;
    std::string liberato;
};
StatoElenco esamina_elenco(File<RecAzienda>& dataz, const std::set<std::string>& da_saltare) {
    StatoElenco e;
    auto elenco = dataz.scorri();
    for (const RecAzienda& r : elenco) {
        const std::string& codice = dataz.chiave_record();
        if (!r.ragione_sociale.empty()) {
            ++e.aziende;
        } else if (!codice.empty() && !da_saltare.count(codice)) {
            if (r.codice_usato == 0 && e.mai_usato.empty()) e.mai_usato = codice;
            if (e.liberato.empty()) e.liberato = codice;
        }
    }
    e.stato = elenco.stato();
    return e;
}

// Copies the supplied balance-sheet schemes ("wwcx") into the new company's "cx". Silent: a missing or
// unusable template leaves "cx" empty, and a copy that fails half way is taken back whole.
void copia_schemi_forniti(RecordStore& store, File<RecSchemaBilancio>& cx) {
    File<RecSchemaBilancio> ww;
    if (ww.apri(store, NomeArchivio::globale("wwcx")) != STATO_OK) return;
    UnitaDiLavoro copia(cx);
    if (copia.stato() != STATO_OK) return;
    ww.inizio();
    Riga riga;
    std::string chiave;
    int s;
    while ((s = ww.leggi_riga(IndicePrimario::Primaria, LEGGI_SUCCESSIVO, chiave, riga)) == STATO_OK)
        if (cx.scrivi_riga(ww.chiave_record(), riga, SCRIVI) != STATO_OK) return;
    // Silent as the rest: a copy that cannot be committed is taken back whole.
    if (s == STATO_NON_TROVATO) (void)copia.conferma();
}

// Makes the 23 files and what they hold, in one unit of work. The first failure is noted and ends the work.
bool crea_archivi(Contesto& ctx, const std::string& codice, const std::string& anno, Segnalazioni& segnala) {
    const auto& pos = posizioni();
    auto fallita = [&](int stato, int operazione, const std::string& archivio, int posizione) {
        segnala.errore_archivio(stato, operazione, archivio_di(archivio), posizione);
        return false;
    };
    // The company's database and its year's are made and attached first, so that every file is created
    // inside the unit: a creation cut short leaves no file.
    UnitaDiLavoro unita(*ctx.store, nome_nuovo("ct", codice, anno), true);
    if (unita.stato() != STATO_OK) return fallita(unita.stato(), OP_CREAZIONE_ARCHIVI, "ct", pos.at("ct").creazione);
    int s;
    for (const auto& c : ordine_creazione_azienda()) {
        const PosizioniArchivio& p = pos.at(c);
        NomeArchivio nome = nome_nuovo(c, codice, anno);
        if ((s = crea_archivio(*ctx.store, nome)) != STATO_OK)
            return fallita(s, OP_CREAZIONE_ARCHIVI, c, p.creazione);
        const int apertura = p.apertura ? p.apertura : p.creazione;
        if (c == "ct") {
            File<RecControlloAnno> h;
            if ((s = h.apri(*ctx.store, nome)) != STATO_OK) return fallita(s, OP_APERTURA_FILE, c, apertura);
            if ((s = h.scrivi("1", RecControlloAnno{}, SCRIVI)) != STATO_OK)
                return fallita(s, OP_REGISTRAZIONE_DATI, c, p.scrittura);
        } else if (c == "si") {
            File<RecSaldiIva> h;
            if ((s = h.apri(*ctx.store, nome)) != STATO_OK) return fallita(s, OP_APERTURA_FILE, c, apertura);
            if ((s = h.scrivi("1", RecSaldiIva{}, SCRIVI)) != STATO_OK)
                return fallita(s, OP_REGISTRAZIONE_DATI, c, p.scrittura);
        } else if (c == "pc") {
            File<RecPianoConti> h;
            if ((s = h.apri(*ctx.store, nome)) != STATO_OK) return fallita(s, OP_APERTURA_FILE, c, apertura);
            const auto& conti = accounts::conti_predefiniti();
            for (std::size_t i = 0; i < conti.size(); ++i)
                if ((s = h.scrivi(conti[i].codice, conti[i].voce, SCRIVI)) != STATO_OK)
                    return fallita(s, OP_REGISTRAZIONE_DATI, c,
                                   POSIZIONI_CONTI[std::min(i, std::size(POSIZIONI_CONTI) - 1)]);
        } else if (c == "pr") {
            File<RecContatore> h;
            if ((s = h.apri(*ctx.store, nome)) != STATO_OK) return fallita(s, OP_APERTURA_FILE, c, apertura);
            for (const auto& k : contatori_azienda_nuova()) {
                RecContatore r;
                r.valore = k.valore;
                if ((s = h.scrivi(k.chiave, r, SCRIVI)) != STATO_OK)
                    return fallita(s, OP_REGISTRAZIONE_DATI, c, k.posizione);
            }
        } else if (c == "cx") {
            File<RecSchemaBilancio> h;
            if ((s = h.apri(*ctx.store, nome)) != STATO_OK) return fallita(s, OP_APERTURA_FILE, c, apertura);
            copia_schemi_forniti(*ctx.store, h);
        }
    }
    s = unita.conferma();
    if (s != STATO_OK) return fallita(s, OP_REGISTRAZIONE_DATI, "pr", pos.at("pr").chiusura);
    return true;
}

}  // namespace

const std::vector<ContatoreIniziale>& contatori_azienda_nuova() {
    static const std::vector<ContatoreIniziale> v = [] {
        std::vector<ContatoreIniziale> out;
        int p = 708;
        for (const char* k : {"of", "co", "bp", "bv", "fp", "or", "bc", "rr", "mc", "mm"})
            out.push_back({k, 0, p++});
        out.push_back({"ia", 0, 718});
        out.push_back({"ic", 0, 720});
        for (const char* k : {"iv", "is", "isf"}) out.push_back({k, 0, 719});
        out.push_back({"mp", 0, 3003});
        p = 721;
        for (const char* k : {"conto", "dati", "xx", "yy", "scaclird", "scaclitr", "agente", "scafornrd",
                              "giornale", "destinaz", "codpag", "magaz"}) {
            std::string chiave = k;
            int32_t valore = chiave == "conto"   ? accounts::SOGLIA_CONTI_PREDEFINITI
                             : chiave == "magaz" ? 1
                                                 : 0;
            out.push_back({k, valore, p++});
        }
        static const char* const fv[] = {"fv1", "fv2", "fv3", "fv4", "fv5", "fv6", "fv7", "fv8", "fv9"};
        static const char* const prot[] = {"prot1", "prot2", "prot3", "prot4", "prot5",
                                           "prot6", "prot7", "prot8", "prot9"};
        static const char* const co[] = {"co1", "co2", "co3", "co4", "co5", "co6", "co7", "co8", "co9"};
        static const char* const regiv[] = {"regiv1", "regiv2", "regiv3", "regiv4", "regiv5",
                                            "regiv6", "regiv7", "regiv8", "regiv9"};
        static const char* const regia[] = {"regia1", "regia2", "regia3", "regia4", "regia5",
                                            "regia6", "regia7", "regia8", "regia9"};
        for (int i = 0; i < 9; ++i) out.push_back({fv[i], 0, 733 + i});
        for (int i = 0; i < 9; ++i) out.push_back({prot[i], 0, i < 7 ? 742 + i : 750 + (i - 7)});
        for (int i = 0; i < 9; ++i) out.push_back({co[i], 0, 2431 + i});
        for (int i = 0; i < 9; ++i) out.push_back({regiv[i], 0, i < 2 ? 752 : 753 + (i - 2)});
        for (int i = 0; i < 9; ++i) out.push_back({regia[i], 0, 760 + i});
        out.push_back({"ba", 0, 7689});
        out.push_back({"mra", 0, 7690});
        out.push_back({"paggiorn", 0, 909});
        return out;
    }();
    return v;
}

RisultatoCreazione crea_azienda(Contesto& ctx, const DatiNuovaAzienda& dati) {
    RisultatoCreazione esito;
    long anno_numero = valore_numerico(dati.anno);
    if (anno_numero == 0 || anno_numero < ANNO_MINIMO || anno_numero > ANNO_MASSIMO) {
        ctx.beep();
        esito.esito = EsitoCreazione::AnnoNonValido;
        return esito;
    }
    const std::string anno = std::to_string(anno_numero);
    if (senza_spazi(dati.ragione_sociale, " \t").empty()) {
        ctx.beep();
        ctx.messaggio("La ragione sociale non è stata inserita", MSG_ATTENZIONE, "Errore");
        esito.esito = EsitoCreazione::RagioneSocialeMancante;
        return esito;
    }
    File<RecAzienda> dataz;
    if (errore_archivio(ctx, dataz.apri(*ctx.store, NomeArchivio::globale("dataz")), OP_APERTURA_FILE,
                        ARCHIVIO_AZIENDE, POSIZIONE_ELENCO) != STATO_OK)
        return esito;

    // A slot may be taken by another PC between the scan and the lock: scan again then. A code that another
    // instance is creating right now is passed over for the next free one.
    std::set<std::string> altrove;
    for (int tentativo = 0; tentativo < 5 + NUMERO_CODICI_AZIENDA; ++tentativo) {
        StatoElenco elenco = esamina_elenco(dataz, altrove);
        if (elenco.stato != STATO_OK) {
            errore_archivio(ctx, elenco.stato, OP_LETTURA_DATI, ARCHIVIO_AZIENDE, POSIZIONE_ELENCO);
            return esito;
        }
        if (elenco.aziende >= MAX_AZIENDE) {
            ctx.beep();
            ctx.messaggio("Non si possono aprire più di 100 aziende", MSG_ATTENZIONE, "");
            esito.esito = EsitoCreazione::Rifiutata;
            return esito;
        }
        RecAzienda omonima;
        int s = dataz.leggi_uguale(dati.ragione_sociale, omonima, IndiceAzienda::RagioneSociale);
        if (s == STATO_OK) {
            ctx.beep();
            ctx.messaggio("Archivi già creati", MSG_ATTENZIONE, "Errore");
            esito.esito = EsitoCreazione::Rifiutata;
            return esito;
        }
        if (s != STATO_NON_TROVATO) {
            errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_AZIENDE, POSIZIONE_ELENCO);
            return esito;
        }
        const std::string codice = !elenco.mai_usato.empty() ? elenco.mai_usato : elenco.liberato;
        if (codice.empty() && !altrove.empty()) break;
        if (codice.empty()) {
            // The list holds a slot for every code and at most 100 names: only a damaged list gets here.
            errore_archivio(ctx, STATO_NON_TROVATO, OP_LETTURA_DATI, ARCHIVIO_AZIENDE, POSIZIONE_ELENCO);
            return esito;
        }

        UsoEsclusivo uso(*ctx.store, codice);
        if (!uso.preso()) {
            altrove.insert(codice);
            continue;
        }
        RecAzienda slot;
        s = dataz.leggi_uguale(codice, slot);
        if (s == STATO_OK && !slot.ragione_sociale.empty()) continue;
        if (s != STATO_OK) {
            errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_AZIENDE, POSIZIONE_ELENCO);
            return esito;
        }

        // Files left behind by a company that had this code are not taken over.
        s = elimina_database_azienda(*ctx.store, codice);
        if (s != STATO_OK) {
            errore_archivio(ctx, s, OP_CANCELLAZIONE_ARCHIVI, ARCHIVIO_AZIENDE, POSIZIONE_ELENCO);
            esito.esito = EsitoCreazione::Fallita;
            return esito;
        }

        Segnalazioni segnala;
        bool fatto = crea_archivi(ctx, codice, anno, segnala);
        if (fatto) {
            // The company is listed only once its files are complete.
            RecAzienda r;
            r.ragione_sociale = dati.ragione_sociale;
            r.indirizzo = dati.indirizzo;
            r.citta = dati.citta;
            r.partita_iva = dati.partita_iva;
            r.codice_usato = 1;
            r.azienda_attiva = 1;
            s = in_unita(dataz, [&] { return dataz.scrivi(codice, r, AGGIORNA); });
            if (s != STATO_OK) {
                segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_AZIENDE, 654);
                fatto = false;
            }
        }
        if (!fatto) {
            elimina_database_azienda(*ctx.store, codice);
            segnala.mostra(ctx);
            esito.esito = EsitoCreazione::Fallita;
            return esito;
        }
        esito.esito = EsitoCreazione::Creata;
        esito.codice = codice;
        return esito;
    }
    // Every slot found was taken by someone else meanwhile.
    ctx.beep();
    ctx.messaggio(MESSAGGIO_ARCHIVI_IN_USO, MSG_ATTENZIONE, "Errore");
    esito.esito = EsitoCreazione::Rifiutata;
    return esito;
}

bool crea_archivi_azienda_prova(Contesto& ctx, const std::string& anno) {
    const std::string codice(CODICE_AZIENDA_PROVA);
    if (!anno_valido(anno)) return false;
    RecordStore& store = *ctx.store;
    int s = store.stato_database(Ambito::Azienda, codice);
    if (s == STATO_OK) return false;
    if (s != STATO_ERRORE_DOS) {
        ctx.messaggio(testo_file_illeggibile(store.percorso_database(Ambito::Azienda, codice), s), MSG_CRITICO,
                      "Errore");
        return false;
    }
    // Only what this creation made is taken away when it fails: a year file of the demo company that was
    // there before stays, whatever it holds.
    std::error_code ec;
    const bool azienda_cera = std::filesystem::exists(store.percorso_database(Ambito::Azienda, codice), ec);
    const bool anno_cera = std::filesystem::exists(store.percorso_database(Ambito::Anno, codice, anno), ec);
    Segnalazioni segnala;
    bool fatto = crea_archivi(ctx, codice, anno, segnala);
    if (!fatto) {
        if (!anno_cera) store.elimina_database(Ambito::Anno, codice, anno);
        if (!azienda_cera) store.elimina_database(Ambito::Azienda, codice);
    }
    segnala.mostra(ctx);
    return fatto;
}

}  // namespace companies
