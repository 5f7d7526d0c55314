#include "core/definitiva.h"

#include <unistd.h>

#include <charconv>
#include <ctime>
#include <unordered_set>
#include <utility>

#include "core/print/conservato.h"
#include "core/stampe_tenute.h"
#include "core/store/blocchi.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "core/store/records/parametri.h"
#include "core/store/store.h"

namespace core {

namespace {
constexpr const char* TITOLO_SUPERATA = "Errore";
// Another PC's print of the book going on: nothing is wrong, this print waits for it.
constexpr const char* TITOLO_ATTESA = "Attenzione";
constexpr const char* TITOLO_RISTAMPA = "Attenzione";
constexpr int POSIZIONE_STAMPE_CREAZIONE = 4344;
constexpr int POSIZIONE_STAMPE_APERTURA = 4345;
constexpr int POSIZIONE_STAMPE_LETTURA = 4346;
constexpr int POSIZIONE_STAMPE_SCRITTURA = 4347;
constexpr int POSIZIONE_STAMPE_BLOCCO = 4348;

std::string adesso() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    char testo[32] = "";
    if (localtime_r(&t, &tm)) std::strftime(testo, sizeof testo, "%d/%m/%Y %H:%M:%S", &tm);
    return testo;
}

using Voci = std::vector<std::pair<std::string, RecStampaDefinitiva>>;

// What is said of a print going on: who prints since when, and to wait.
std::string testo_in_corso(const Definitiva& d, const RecStampaDefinitiva& r) {
    return "È in corso la stampa in definitivo " + d.descrizione(r.periodo) + " sulla postazione " + r.postazione +
           ", iniziata il " + r.quando + ": ripetere la stampa quando sarà conclusa";
}

// The book's byte, held while the print is open and let go when it ends however it ends.
class BloccoStampa {
public:
    BloccoStampa(RecordStore& store, std::string file, int64_t byte)
        : store_(store), file_(std::move(file)), byte_(byte) {}
    ~BloccoStampa() {
        if (preso_) store_.lascia_blocco(file_, byte_);
    }
    BloccoStampa(const BloccoStampa&) = delete;
    BloccoStampa& operator=(const BloccoStampa&) = delete;
    int prendi() {
        const int s = file_.empty() ? STATO_NOME_NON_VALIDO : store_.prendi_blocco(file_, byte_);
        preso_ = s == STATO_OK;
        return s;
    }

private:
    RecordStore& store_;
    std::string file_;
    int64_t byte_;
    bool preso_ = false;
};
}  // namespace

namespace {
constexpr const char* IMPRONTA_VERSIONE = "#2\n";  // a digest of the entries' own stored fields
constexpr uint64_t FNV_INIZIO = 14695981039346656037ull;

// Keys and names go into a text of tab-separated lines.
std::string pulito(std::string_view testo) {
    std::string t(testo);
    for (char& c : t)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return t;
}

void digerisci(uint64_t& h, std::string_view byte) {
    for (const unsigned char c : byte) h = (h ^ c) * 1099511628211ull;  // FNV-1a
}

struct VoceLetta {
    std::string_view chiave, nome, digest;
};

std::vector<VoceLetta> leggi_impronta(std::string_view testo) {
    std::vector<VoceLetta> voci;
    while (!testo.empty()) {
        const std::size_t fine = testo.find('\n');
        const std::string_view riga = testo.substr(0, fine);
        testo = fine == std::string_view::npos ? std::string_view{} : testo.substr(fine + 1);
        const std::size_t a = riga.find('\t');
        const std::size_t b = a == std::string_view::npos ? a : riga.find('\t', a + 1);
        if (b == std::string_view::npos) continue;
        voci.push_back({riga.substr(0, a), riga.substr(a + 1, b - a - 1), riga.substr(b + 1)});
    }
    return voci;
}
}  // namespace

ImprontaStampa& ImprontaStampa::voce(std::string_view chiave, const std::function<std::string()>& nome) {
    // A posting's lines come one after the other: the entry of the last line is the likeliest.
    if (!voci_.empty() && voci_[corrente_].chiave == chiave) return *this;
    std::string k = pulito(chiave);
    auto [dove, nuova] = indice_.try_emplace(k, voci_.size());
    if (nuova) voci_.push_back({std::move(k), pulito(nome()), FNV_INIZIO});
    corrente_ = dove->second;
    return *this;
}

ImprontaStampa& ImprontaStampa::operator<<(std::string_view campo) {
    uint64_t& h = voci_[corrente_].digest;
    digerisci(h, campo);
    digerisci(h, std::string_view("\x1f", 1));  // so that fields never run into each other
    return *this;
}

ImprontaStampa& ImprontaStampa::operator<<(double campo) {
    // Amounts as stored, whatever the process locale: an amount stored again the same digests the same.
    char testo[32];
    const auto fine = std::to_chars(testo, testo + sizeof testo, campo == 0 ? 0.0 : campo).ptr;
    return *this << std::string_view(testo, static_cast<std::size_t>(fine - testo));
}

std::string ImprontaStampa::testo() const {
    std::string t = IMPRONTA_VERSIONE;
    for (const Voce& v : voci_) t += v.chiave + "\t" + v.nome + "\t" + std::to_string(v.digest) + "\n";
    return t;
}

bool ImprontaStampa::confrontabile(const std::string& testo) { return testo.rfind(IMPRONTA_VERSIONE, 0) == 0; }

std::vector<std::string> ImprontaStampa::differenze(const std::string& prima, const std::string& ora) {
    const std::vector<VoceLetta> p = leggi_impronta(prima), o = leggi_impronta(ora);
    std::unordered_map<std::string_view, std::size_t> indice;
    indice.reserve(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) indice.emplace(p[i].chiave, i);
    std::vector<bool> trovata(p.size());
    std::vector<std::string> d;
    for (const VoceLetta& v : o) {
        const auto x = indice.find(v.chiave);
        if (x == indice.end()) {
            d.push_back(std::string(v.nome.substr(0, v.nome.rfind(NEL_LIBRO))) + " (aggiunta)");
            continue;
        }
        trovata[x->second] = true;
        if (p[x->second].digest != v.digest) d.push_back(std::string(p[x->second].nome) + " (modificata)");
    }
    for (std::size_t i = 0; i < p.size(); ++i)
        if (!trovata[i]) d.push_back(std::string(p[i].nome) + " (tolta)");
    return d;
}

std::optional<uint64_t> ImprontaStampa::digest(std::string_view chiave) const {
    const auto v = indice_.find(pulito(chiave));
    if (v == indice_.end()) return std::nullopt;
    return voci_[v->second].digest;
}

std::vector<std::pair<std::string, std::pair<std::string, uint64_t>>> ImprontaStampa::voci(const std::string& testo) {
    std::vector<std::pair<std::string, std::pair<std::string, uint64_t>>> out;
    if (!confrontabile(testo)) return out;
    for (const VoceLetta& v : leggi_impronta(testo)) {
        uint64_t digest = 0;
        std::from_chars(v.digest.data(), v.digest.data() + v.digest.size(), digest);
        out.push_back({std::string(v.chiave), {std::string(v.nome), digest}});
    }
    return out;
}

int leggi_righe_pagina(Contesto& ctx, int32_t& righe) {
    constexpr int POSIZIONE_APERTURA_PARAMETRI = 1310;
    constexpr int POSIZIONE_LETTURA_PARAMETRI = 110;
    righe = static_cast<int32_t>(ctx.righe_pagina);
    File<RecParametri> h;
    int s = h.apri(*ctx.store, nome_file(ctx, PARAMETRI));
    // Parameters never stored: the program's own.
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    if (s != STATO_OK) return errore_archivio(ctx, s, OP_APERTURA_FILE, ARCHIVIO_PARAMETRI, POSIZIONE_APERTURA_PARAMETRI);
    RecParametri p;
    s = h.leggi_uguale("1", p);
    if (s == STATO_NON_TROVATO) return STATO_OK;
    if (s != STATO_OK) return errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_PARAMETRI, POSIZIONE_LETTURA_PARAMETRI);
    if (p.righe_per_pagina > 0) righe = p.righe_per_pagina;
    return STATO_OK;
}

void Definitiva::ristampa_di(const RecStampaDefinitiva& prima) {
    for (std::size_t i = 0; i < stampate_.size(); ++i)
        if (&stampate_[i] == &prima) prima_ = i;
}

std::string nome_postazione() {
    char nome[256] = "";
    const std::string host = gethostname(nome, sizeof nome - 1) == 0 ? nome : "?";
    // Two instances on one host are two places a print can be going on.
    return host + " (processo " + std::to_string(getpid()) + ")";
}

std::string file_blocco_stampe(const Contesto& ctx) {
    if (ctx.store->percorso_database(Ambito::Anno, ctx.codice_azienda, ctx.anno_lavoro).empty()) return {};
    return ctx.anno_lavoro + ctx.codice_azienda + "-stampe.lck";
}

int64_t byte_libro(const std::string& libro) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (const unsigned char c : libro) h = (h ^ c) * 16777619u;
    return h & 0x7fffffff;
}

std::string testo_documento_nullo(const std::string& testo) {
    return testo + ". Il documento appena stampato è nullo: non va conservato nel libro.";
}

int leggi_stampe_libro(File<RecStampaDefinitiva>& h, const std::string& libro,
                      std::vector<std::pair<std::string, RecStampaDefinitiva>>& voci) {
    voci.clear();
    const std::string prefisso = libro + "/";
    auto scorri = h.scorri_da(prefisso);
    for (const RecStampaDefinitiva& r : scorri) {
        const std::string& chiave = h.chiave_record();
        if (chiave.compare(0, prefisso.size(), prefisso) != 0) break;
        voci.emplace_back(chiave, r);
    }
    return scorri.stato();
}

int leggi_voci_stampate(Contesto& ctx, const std::string& libro, VociStampate& out) {
    out = {};
    File<RecStampaDefinitiva> h;
    int s = h.apri(*ctx.store, nome_file(ctx, STAMPE_DEFINITIVE));
    if (s == STATO_ERRORE_DOS) return STATO_OK;  // nothing printed for good in the year yet
    std::vector<std::pair<std::string, RecStampaDefinitiva>> voci;
    if (s == STATO_OK) s = leggi_stampe_libro(h, libro, voci);
    if (s != STATO_OK) return s;
    // The first numbers of each period's first print.
    std::unordered_map<std::string, std::pair<int32_t, int32_t>> periodi;
    for (auto& [chiave, r] : voci) {
        if (r.stato != STAMPA_FATTA) continue;
        out.periodi.push_back(r.periodo);
        // A reprint's details digest the period as it stood when printed again: its first print says what it
        // holds. A reprint numbers as that print; a later print of the same days numbered on (the book's last
        // day, printed again for the postings saved since) holds its own.
        const auto [primo, nuovo] = periodi.try_emplace(r.periodo, r.prima_riga, r.prima_pagina);
        if (!nuovo && primo->second == std::pair{r.prima_riga, r.prima_pagina}) continue;
        RecStampaDefinitiva x;
        s = h.leggi_uguale("+" + chiave, x);
        if (s != STATO_OK && s != STATO_NON_TROVATO) return s;
        if (s != STATO_OK || x.stato != STAMPA_DETTAGLI || !ImprontaStampa::confrontabile(x.stato_dopo)) {
            out.senza_voci.push_back(std::move(r));
            continue;
        }
        for (auto& [k, v] : ImprontaStampa::voci(x.stato_dopo))
            out.voci.try_emplace(std::move(k),
                                 VociStampate::Voce{v.second, std::move(v.first), r.periodo, r.prima_riga});
    }
    return libro == LIBRO_LIQUIDAZIONE ? voci_sospese_precedenti(ctx, out) : STATO_OK;
}

int leggi_cifre_stampate(File<RecStampaDefinitiva>& h, const std::string& libro, std::vector<CifreStampate>& out) {
    out.clear();
    std::vector<std::pair<std::string, RecStampaDefinitiva>> voci;
    int s = leggi_stampe_libro(h, libro, voci);
    if (s != STATO_OK) return s;
    for (auto& [chiave, r] : voci) {
        if (r.stato != STAMPA_FATTA) continue;
        RecStampaDefinitiva x;
        s = h.leggi_uguale("+" + chiave, x);
        if (s != STATO_OK && s != STATO_NON_TROVATO) return s;
        out.push_back({std::move(r.periodo), std::move(r.quando),
                       s == STATO_OK && x.stato == STAMPA_DETTAGLI ? x.stato_prima : ""});
    }
    return STATO_OK;
}

int apri_stampe_definitive(Contesto& ctx, File<RecStampaDefinitiva>& h) {
    const NomeArchivio nome = nome_file(ctx, STAMPE_DEFINITIVE);
    int s = h.apri(*ctx.store, nome);
    if (s == STATO_ERRORE_DOS) {
        // A year made before prints were recorded has no such file: the first print makes it, inside a unit so
        // that two PCs doing it at once make it once.
        int c;
        {
            UnitaDiLavoro unita(*ctx.store, nome);
            c = unita.stato();
            if (c == STATO_OK) c = crea_archivio(*ctx.store, STAMPE_DEFINITIVE, nome);
            if (c == STATO_OK) c = unita.conferma();
        }
        s = h.apri(*ctx.store, nome);
        if (s == STATO_ERRORE_DOS && c != STATO_OK && c != STATO_CHIAVE_ESISTENTE)
            return errore_archivio(ctx, c, OP_CREAZIONE_ARCHIVI, ARCHIVIO_STAMPE_DEFINITIVE,
                                   POSIZIONE_STAMPE_CREAZIONE);
    }
    return esito_apertura(ctx, s, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_STAMPE_APERTURA);
}

// One definitive print from the unfinished prints to the store, with the record of its book.
class SequenzaDefinitiva {
public:
    SequenzaDefinitiva(Contesto& ctx, Definitiva& d) : ctx_(ctx), d_(d) {}
    EsitoDefinitiva esegui(const std::function<bool()>& prepara, const std::function<bool()>& emetti);
    EsitoDefinitiva registra();

private:
    bool con_registro() const { return !d_.nome_libro().empty(); }
    // This book's records in key order; the status of the scan, unreported.
    int leggi_libro(Voci& voci);
    std::string chiave_nuova(const Voci& voci) const;
    RecStampaDefinitiva nuovo_record(const char* stato) const;
    // Whether the program of a print "in corso" of this book is still running, as far as can be told.
    StatoBlocco viva() const {
        return stato_blocco(*ctx_.store, file_blocco_stampe(ctx_), byte_libro(d_.nome_libro()));
    }
    // The prints that went out, and what each kept beside its record; failures reported.
    EsitoDefinitiva leggi_stampate();
    // After a reprint's document is made: empty when it gives back its first print, otherwise the refusal.
    std::string ristampa_diversa() const;
    // The document the first print of a reprint kept, when it kept one that reads back whole; otherwise, for a
    // book that keeps its documents, why not in `senza_copia_`. Failures reported.
    EsitoDefinitiva documento_prima(std::optional<DocumentoStampa>& documento);
    // A reprint made again of a first print that kept neither its document nor its lines per page: the lines per
    // page that give its pages, with the document made by them. Made silently: the first making said what the
    // register had to say. False when the document could not be made (said); `incerta` is the refusal when its
    // page breaks cannot be told from its pages.
    bool righe_della_prima(const std::function<bool()>& prepara, std::string& incerta);
    // "La stampa in definitivo ... fatta il ..." of the first print a reprint gives back.
    std::string stampa_prima() const;
    // Said before a reprint that gives back its first print's document: the entries changed since.
    std::string ristampa_cambiata() const;
    // The prints of this book left "in corso": one still going on is said, and nothing printed (Annullata); one
    // whose program ended is asked about and settled. Valida when nothing changed.
    EsitoDefinitiva sospese();
    // The book's byte taken for this print; otherwise another print of the book is going on, which is said, or
    // the lock file failed, which is reported.
    EsitoDefinitiva blocca(BloccoStampa& blocco);
    // The record "in corso", in one unit that finds the state as shown.
    EsitoDefinitiva inizia();
    // The document did not go out: its record says so.
    void non_uscita();
    // Inside the unit that stores a print that is no book's reprint: the entries its document printed that the
    // book as the files hold it now changed, removed, re-dated or added, in words; none for a book that gives
    // no entries. A failed read (reported by the book) in the status.
    int righe_cambiate(std::vector<std::string>& cambiate);

    Contesto& ctx_;
    Definitiva& d_;
    File<RecStampaDefinitiva> registro_;
    std::string documento_;  // a first print's document as its record keeps it; empty for none
    std::string escluso_;    // why a first print's document is not kept; empty when kept
    std::string senza_copia_;  // why a reprint cannot give back its first print's kept pages
};

int SequenzaDefinitiva::leggi_libro(Voci& voci) { return leggi_stampe_libro(registro_, d_.nome_libro(), voci); }

std::string SequenzaDefinitiva::chiave_nuova(const Voci& voci) const {
    int stesso = 0;
    for (const auto& v : voci)
        if (v.second.periodo == d_.periodo()) ++stesso;
    const std::string n = std::to_string(stesso);
    return d_.nome_libro() + "/" + d_.periodo() + "/" + (n.size() < 2 ? "0" + n : n);
}

RecStampaDefinitiva SequenzaDefinitiva::nuovo_record(const char* stato) const {
    RecStampaDefinitiva r;
    r.libro = d_.nome_libro();
    r.periodo = d_.periodo();
    r.stato = stato;
    r.prima_riga = d_.numeri_[0];
    r.ultima_riga = d_.numeri_[1];
    r.prima_pagina = d_.numeri_[2];
    r.ultima_pagina = d_.numeri_[3];
    r.quando = adesso();
    r.postazione = nome_postazione();
    r.stato_prima = d_.testo_ora();
    r.stato_dopo = d_.ristampa() ? r.stato_prima : d_.testo_stampa();
    return r;
}

EsitoDefinitiva SequenzaDefinitiva::sospese() {
    Voci voci;
    if (const int s = leggi_libro(voci); s != STATO_OK) {
        errore_archivio(ctx_, s, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_STAMPE_LETTURA);
        return EsitoDefinitiva::Fallita;
    }
    bool registrata = false;
    for (const auto& [chiave, trovata] : voci) {
        if (trovata.stato != STAMPA_IN_CORSO) continue;
        const StatoBlocco blocco = viva();
        if (blocco == StatoBlocco::Tenuto) {
            avviso(ctx_, testo_in_corso(d_, trovata), MSG_ATTENZIONE, TITOLO_ATTESA);
            return EsitoDefinitiva::Annullata;
        }
        const std::string stampa = "La stampa in definitivo " + d_.descrizione(trovata.periodo);
        // Its program may still be printing: only the user can tell it has ended, and No leaves it as it is.
        if (blocco == StatoBlocco::Ignoto &&
            ctx_.messaggio(stampa + ", iniziata il " + trovata.quando + " sulla postazione " + trovata.postazione +
                               ", non risulta registrata e non si può sapere se è ancora in corso: il file " +
                               file_blocco_stampe(ctx_) +
                               " nella cartella dei dati non si può aprire in scrittura o non accetta blocchi. "
                               "La stampa su quella postazione è conclusa?",
                           MSG_DOMANDA_NO, TITOLO_RISTAMPA) != RISPOSTA_SI)
            return EsitoDefinitiva::Annullata;
        // No the default: a print said not to have gone out is printed again with the same numbers, where one
        // said to have gone out would leave its period out of the book.
        const bool uscita =
            ctx_.messaggio(stampa + ", iniziata il " + trovata.quando + " sulla postazione " + trovata.postazione +
                               ", non risulta registrata: il documento è stato stampato?",
                           MSG_DOMANDA_NO, TITOLO_RISTAMPA) == RISPOSTA_SI;
        Segnalazioni s;
        bool scritta = false;
        const int stato = d_.in_unita([&] {
            RecStampaDefinitiva r;
            int x = registro_.leggi_uguale(chiave, r);
            if (x != STATO_OK) {
                s.errore_archivio(x, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_STAMPE_LETTURA);
                return x;
            }
            if (r.stato != STAMPA_IN_CORSO) return static_cast<int>(STATO_OK);  // settled meanwhile elsewhere
            if (!uscita) {
                r.stato = STAMPA_NON_USCITA;
            } else {
                x = d_.rileggi();
                if (x != STATO_OK) {
                    s.errore_archivio(x, OP_LETTURA_DATI, d_.archivio(), d_.posizione_lettura());
                    return x;
                }
                const std::string ora = d_.testo_ora_come(r.stato_prima);
                if (ora == r.stato_dopo || r.stato_prima == r.stato_dopo) {
                    r.stato = STAMPA_FATTA;
                } else if (ora == r.stato_prima) {
                    x = d_.scrivi_testo(s, r.stato_dopo);
                    if (x != STATO_OK) return x;
                    r.stato = STAMPA_FATTA;
                    scritta = true;
                } else {
                    // Another print was stored after it began: its document cannot go into the book.
                    r.stato = STAMPA_NULLA;
                    s.messaggio(stampa + " non può essere registrata: il libro è stato stampato in definitivo "
                                         "dopo di essa. Il suo documento è nullo: non va conservato nel libro.",
                                MSG_ATTENZIONE, TITOLO_SUPERATA);
                }
            }
            x = registro_.scrivi(chiave, r, AGGIORNA);
            s.errore_archivio(x, OP_REGISTRAZIONE_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_STAMPE_SCRITTURA);
            return x;
        });
        if (stato != STATO_OK && stato != STATO_SILENZIOSO && s.vuota())
            s.errore_archivio(stato, OP_REGISTRAZIONE_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_STAMPE_SCRITTURA);
        s.mostra(ctx_);
        if (stato != STATO_OK) return EsitoDefinitiva::Fallita;
        if (scritta) {
            registrata = true;
            avviso(ctx_, stampa + " è stata registrata: controllare il periodo proposto e ripetere la stampa.",
                   MSG_INFORMAZIONE, TITOLO_RISTAMPA);
        }
    }
    return registrata ? EsitoDefinitiva::Superata : EsitoDefinitiva::Valida;
}

EsitoDefinitiva SequenzaDefinitiva::inizia() {
    Segnalazioni s;
    int lettura = STATO_OK;
    bool superata = false;
    std::string in_corso, fuori;
    std::string chiave;
    const int stato = d_.in_unita([&] {
        lettura = d_.rileggi();
        if (lettura != STATO_OK) return lettura;
        // A reprint numbers as its first print, whatever was printed since.
        if (!d_.ristampa() && !d_.come_mostrato()) {
            superata = true;
            return static_cast<int>(STATO_SILENZIOSO);
        }
        Voci voci;
        int x = leggi_libro(voci);
        if (x != STATO_OK) {
            s.errore_archivio(x, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_STAMPE_LETTURA);
            return x;
        }
        std::vector<RecStampaDefinitiva> stampate;
        for (const auto& v : voci) {
            if (v.second.stato == STAMPA_FATTA) stampate.push_back(v.second);
            if (v.second.stato != STAMPA_IN_CORSO) continue;
            // This print holds the book's lock: a print "in corso" began and ended after this one looked at the
            // book, and the next print asks about it.
            in_corso = testo_in_corso(d_, v.second);
            return static_cast<int>(STATO_SILENZIOSO);
        }
        // The book's rule again, on the prints as they stand under this unit.
        if (!d_.ristampa()) {
            fuori = d_.fuori_seguito(stampate);
            if (!fuori.empty()) return static_cast<int>(STATO_SILENZIOSO);
        }
        chiave = chiave_nuova(voci);
        x = registro_.scrivi(chiave, nuovo_record(STAMPA_IN_CORSO), INSERISCI);
        if (x == STATO_OK) {
            RecStampaDefinitiva dettagli;
            dettagli.libro = d_.nome_libro();
            dettagli.periodo = d_.periodo();
            dettagli.stato = STAMPA_DETTAGLI;
            dettagli.prima_riga = d_.dettagli_.righe_pagina;
            dettagli.stato_dopo = d_.dettagli_.impronta;
            dettagli.stato_prima = d_.dettagli_.cifre;
            x = registro_.scrivi("+" + chiave, dettagli, SCRIVI);
        }
        if (x == STATO_OK && (!documento_.empty() || !escluso_.empty())) {
            RecStampaDefinitiva documento;
            documento.libro = d_.nome_libro();
            documento.periodo = d_.periodo();
            documento.stato = documento_.empty() ? STAMPA_DOCUMENTO_ESCLUSO : STAMPA_DOCUMENTO;
            documento.stato_dopo = documento_.empty() ? escluso_ : documento_;
            x = registro_.scrivi("=" + chiave, documento, SCRIVI);
        }
        s.errore_archivio(x, OP_REGISTRAZIONE_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_STAMPE_SCRITTURA);
        return x;
    });
    if (!fuori.empty()) {
        d_.fuori_seguito_ = fuori;
        if (!d_.rifiuto_detto()) s.messaggio(fuori, MSG_ATTENZIONE, TITOLO_RISTAMPA);
        s.mostra(ctx_);
        return EsitoDefinitiva::Annullata;
    }
    if (superata) {
        s.messaggio(d_.testo_superata(), MSG_ATTENZIONE, TITOLO_SUPERATA);
        s.mostra(ctx_);
        return EsitoDefinitiva::Superata;
    }
    if (!in_corso.empty()) {
        s.messaggio(in_corso, MSG_ATTENZIONE, TITOLO_ATTESA);
        s.mostra(ctx_);
        return EsitoDefinitiva::Annullata;
    }
    if (lettura != STATO_OK) {
        s.errore_archivio(lettura, OP_LETTURA_DATI, d_.archivio(), d_.posizione_lettura());
    } else if (stato != STATO_OK && stato != STATO_SILENZIOSO && s.vuota()) {
        s.errore_archivio(stato, OP_REGISTRAZIONE_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_STAMPE_SCRITTURA);
    }
    s.mostra(ctx_);
    if (stato != STATO_OK) return EsitoDefinitiva::Fallita;
    d_.chiave_ = chiave;
    return EsitoDefinitiva::Valida;
}

EsitoDefinitiva SequenzaDefinitiva::blocca(BloccoStampa& blocco) {
    const int s = blocco.prendi();
    if (s == STATO_OK) return EsitoDefinitiva::Valida;
    if (s != STATO_IN_USO) {
        errore_archivio(ctx_, s, OP_REGISTRAZIONE_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_STAMPE_BLOCCO);
        return EsitoDefinitiva::Fallita;
    }
    // Begun since this print looked at the book: its record names it, unless it is being written right now.
    std::string testo = "È in corso su un'altra postazione una stampa in definitivo dello stesso libro: ripetere la "
                        "stampa quando sarà conclusa";
    Voci voci;
    if (leggi_libro(voci) == STATO_OK)
        for (const auto& v : voci)
            if (v.second.stato == STAMPA_IN_CORSO) testo = testo_in_corso(d_, v.second);
    avviso(ctx_, testo, MSG_ATTENZIONE, TITOLO_ATTESA);
    return EsitoDefinitiva::Annullata;
}

void SequenzaDefinitiva::non_uscita() {
    Segnalazioni s;
    const int stato = d_.in_unita([&] {
        RecStampaDefinitiva r;
        int x = registro_.leggi_uguale(d_.chiave_, r);
        if (x == STATO_OK && r.stato == STAMPA_IN_CORSO) {
            r.stato = STAMPA_NON_USCITA;
            x = registro_.scrivi(d_.chiave_, r, AGGIORNA);
        }
        return x;
    });
    // Left "in corso", the next print asks about it.
    if (stato != STATO_SILENZIOSO)
        s.errore_archivio(stato, OP_REGISTRAZIONE_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_STAMPE_SCRITTURA);
    s.mostra(ctx_);
}

int SequenzaDefinitiva::righe_cambiate(std::vector<std::string>& cambiate) {
    cambiate.clear();
    if (!ImprontaStampa::confrontabile(d_.dettagli_.impronta)) return STATO_OK;
    std::string ora;
    int s;
    {
        // No message box while the unit is open: the book was made once already and said what it had to say.
        struct Tenuti {
            Contesto& ctx;
            Messaggi* messaggi;
            double righe;
            ~Tenuti() {
                ctx.messaggi = messaggi;
                ctx.righe_pagina = righe;
            }
        } tenuti{ctx_, ctx_.messaggi, ctx_.righe_pagina};
        ctx_.messaggi = nullptr;
        if (d_.dettagli_.righe_pagina > 0) ctx_.righe_pagina = d_.dettagli_.righe_pagina;
        s = d_.righe_ora(ora);
    }
    if (s == STATO_OK && ImprontaStampa::confrontabile(ora))
        cambiate = ImprontaStampa::differenze(d_.dettagli_.impronta, ora);
    return s;
}

EsitoDefinitiva SequenzaDefinitiva::registra() {
    const bool registro = con_registro() && (registro_.aperto() || apri_stampe_definitive(ctx_, registro_) == STATO_OK);
    const bool scrive = !d_.ristampa();
    Segnalazioni s;
    int lettura = STATO_OK;
    bool superata = false;
    std::string tolta;  // the record settled elsewhere while the document went out
    std::string fuori;  // called on its own: a reprint, or a print the book's rule refuses
    std::vector<std::string> cambiate;  // the entries printed that changed since the document was made
    std::string regola;  // the book's rule refusing, on the state stored since the document was made
    const int stato = d_.in_unita([&] {
        lettura = d_.rileggi();
        if (lettura != STATO_OK) return lettura;
        RecStampaDefinitiva r;
        std::string chiave = d_.chiave_;
        if (registro && !chiave.empty()) {
            int x = registro_.leggi_uguale(chiave, r);
            if (x != STATO_OK) {
                s.errore_archivio(x, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_STAMPE_LETTURA);
                return x;
            }
            // Said to have gone out by another PC's question: stored there.
            if (r.stato == STAMPA_FATTA) return static_cast<int>(STATO_OK);
            if (r.stato != STAMPA_IN_CORSO) {
                tolta = r.stato;
                return static_cast<int>(STATO_SILENZIOSO);
            }
            // A document saved on another PC while this one went out may be one the book's rule now waits for
            // (a late document of a month or period printed): the rule again, on the prints stored now.
            if (scrive && !d_.ristampa() && d_.come_mostrato()) {
                Voci voci;
                x = leggi_libro(voci);
                if (x != STATO_OK) {
                    s.errore_archivio(x, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_STAMPE_LETTURA);
                    return x;
                }
                std::vector<RecStampaDefinitiva> stampate;
                for (const auto& v : voci)
                    if (v.second.stato == STAMPA_FATTA) stampate.push_back(v.second);
                regola = d_.fuori_seguito(stampate);
            }
        } else if (registro) {
            Voci voci;
            const int x = leggi_libro(voci);
            if (x != STATO_OK) {
                s.errore_archivio(x, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_STAMPE_LETTURA);
                return x;
            }
            chiave = chiave_nuova(voci);
            r = nuovo_record(STAMPA_FATTA);
            // No check ran before: no reprint (its question and its numbers come with its document), and the
            // book's rule on the prints as they stand under this unit.
            if (d_.come_mostrato()) {
                d_.stampate_.clear();
                for (const auto& v : voci)
                    if (v.second.stato == STAMPA_FATTA) d_.stampate_.push_back(v.second);
                fuori = !d_.domanda_ristampa().empty()
                            ? "La stampa in definitivo " + d_.descrizione(d_.periodo()) +
                                  " non è registrata: il periodo è già stampato in definitivo, e si ristampa "
                                  "solo stampandolo di nuovo"
                            : d_.fuori_seguito(d_.stampate_);
                // Its question cannot be asked inside the unit: a numbering the book did not have is refused.
                if (fuori.empty() && !d_.domanda_seguito().empty())
                    fuori = "La stampa in definitivo " + d_.descrizione(d_.periodo()) +
                            " numera i fogli diversamente dall'ultima stampa in definitivo del libro, e non è stata "
                            "confermata";
                if (!fuori.empty()) return static_cast<int>(STATO_SILENZIOSO);
            }
        }
        if (scrive && !d_.come_mostrato()) {
            superata = true;
            if (!registro || d_.chiave_.empty()) return static_cast<int>(STATO_SILENZIOSO);
            // The record says why this print stored nothing.
            r.stato = STAMPA_NULLA;
        } else {
            if (scrive) {
                // What the document printed is what the book stores: a line removed, re-dated, changed or added
                // since, on another PC, voids it.
                if (righe_cambiate(cambiate) != STATO_OK) return static_cast<int>(STATO_SILENZIOSO);
                if (!cambiate.empty() && (!registro || d_.chiave_.empty())) return static_cast<int>(STATO_SILENZIOSO);
            }
            if (!cambiate.empty() || !regola.empty()) {
                r.stato = STAMPA_NULLA;
            } else {
                if (scrive) {
                    const int x = d_.scrivi(s);
                    if (x != STATO_OK) return x;
                }
                r.stato = STAMPA_FATTA;
            }
        }
        if (!registro) return static_cast<int>(STATO_OK);
        const int x = registro_.scrivi(chiave, r, d_.chiave_.empty() ? INSERISCI : AGGIORNA);
        s.errore_archivio(x, OP_REGISTRAZIONE_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_STAMPE_SCRITTURA);
        return x;
    });
    const bool documento = !d_.chiave_.empty();  // a document went out under a record
    if (!fuori.empty() && stato == STATO_SILENZIOSO) {
        d_.fuori_seguito_ = fuori;
        if (!d_.rifiuto_detto()) s.messaggio(fuori, MSG_ATTENZIONE, TITOLO_RISTAMPA);
        s.mostra(ctx_);
        return EsitoDefinitiva::Annullata;
    }
    if (superata && (stato == STATO_OK || stato == STATO_SILENZIOSO)) {
        const std::string testo = d_.testo_superata();
        s.messaggio(documento ? testo_documento_nullo(testo) : testo, MSG_ATTENZIONE, TITOLO_SUPERATA);
        s.mostra(ctx_);
        return EsitoDefinitiva::Superata;
    }
    if (!cambiate.empty() && (stato == STATO_OK || stato == STATO_SILENZIOSO)) {
        std::string testo = "La stampa in definitivo " + d_.descrizione(d_.periodo()) +
                            " non è registrata: mentre era in corso sono cambiate: ";
        for (std::size_t i = 0; i < cambiate.size(); ++i) testo += (i ? "; " : "") + cambiate[i];
        if (documento) testo = testo_documento_nullo(testo);
        s.messaggio(testo + (documento ? " " : ". ") +
                        "Ripetere la stampa in definitivo, che riporta il periodo come è ora.",
                    MSG_ATTENZIONE, TITOLO_SUPERATA);
        s.mostra(ctx_);
        return EsitoDefinitiva::Superata;
    }
    if (!regola.empty() && (stato == STATO_OK || stato == STATO_SILENZIOSO)) {
        if (!d_.rifiuto_detto()) {
            while (!regola.empty() && (regola.back() == '.' || regola.back() == ' ')) regola.pop_back();
            s.messaggio(testo_documento_nullo("La stampa in definitivo " + d_.descrizione(d_.periodo()) +
                                              " non è registrata: mentre era in corso il libro è cambiato su "
                                              "un'altra postazione.\n" + regola) +
                            " Ripetere la stampa in definitivo quando il libro lo consente.",
                        MSG_ATTENZIONE, TITOLO_SUPERATA);
        }
        s.mostra(ctx_);
        return EsitoDefinitiva::Superata;
    }
    if (!tolta.empty()) {
        s.messaggio(testo_documento_nullo("La stampa in definitivo " + d_.descrizione(d_.periodo()) +
                                          " è stata data per non stampata su un'altra postazione"),
                    MSG_ATTENZIONE, TITOLO_SUPERATA);
        s.mostra(ctx_);
        return EsitoDefinitiva::Superata;
    }
    if (lettura != STATO_OK) {
        s.errore_archivio(lettura, OP_LETTURA_DATI, d_.archivio(), d_.posizione_lettura());
    } else if (stato != STATO_OK && stato != STATO_SILENZIOSO && s.vuota()) {
        // The unit could not start or commit.
        s.errore_archivio(stato, OP_REGISTRAZIONE_DATI, d_.archivio(), d_.posizione_scrittura());
    }
    if (stato != STATO_OK && documento)
        s.messaggio("La stampa in definitivo " + d_.descrizione(d_.periodo()) +
                        " è uscita ma non è stata registrata: la prossima stampa in definitivo chiederà se il "
                        "documento è stato stampato.",
                    MSG_ATTENZIONE, TITOLO_SUPERATA);
    s.mostra(ctx_);
    return stato == STATO_OK ? EsitoDefinitiva::Valida : EsitoDefinitiva::Fallita;
}

EsitoDefinitiva SequenzaDefinitiva::leggi_stampate() {
    Voci voci;
    if (const int s = leggi_libro(voci); s != STATO_OK) {
        errore_archivio(ctx_, s, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_STAMPE_LETTURA);
        return EsitoDefinitiva::Fallita;
    }
    d_.stampate_.clear();
    d_.dettagli_stampate_.clear();
    d_.chiavi_stampate_.clear();
    for (auto& [chiave, r] : voci) {
        if (r.stato != STAMPA_FATTA) continue;
        RecStampaDefinitiva x;
        const int s = registro_.leggi_uguale("+" + chiave, x);
        if (s != STATO_OK && s != STATO_NON_TROVATO) {
            errore_archivio(ctx_, s, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_STAMPE_LETTURA);
            return EsitoDefinitiva::Fallita;
        }
        // A print recorded before its details were kept has none.
        d_.dettagli_stampate_.push_back(s == STATO_OK && x.stato == STAMPA_DETTAGLI
                                            ? DettagliStampa{x.prima_riga, x.stato_dopo, x.stato_prima}
                                            : DettagliStampa{});
        d_.stampate_.push_back(std::move(r));
        d_.chiavi_stampate_.push_back(chiave);
    }
    return EsitoDefinitiva::Valida;
}

std::string SequenzaDefinitiva::stampa_prima() const {
    const RecStampaDefinitiva& p = d_.stampate_[*d_.prima_];
    return "La stampa in definitivo " + d_.descrizione(p.periodo) + " fatta il " + p.quando;
}

std::string SequenzaDefinitiva::ristampa_diversa() const {
    if (!d_.prima_) return {};
    const RecStampaDefinitiva& p = d_.stampate_[*d_.prima_];
    const DettagliStampa& dp = d_.dettagli_stampate_[*d_.prima_];
    // Its kept pages not given back: why, before what changed.
    const std::string stampa = stampa_prima() + (senza_copia_.empty() ? "" : ": " + senza_copia_ + ", e");
    std::string testo;
    if (ImprontaStampa::confrontabile(dp.impronta) && ImprontaStampa::confrontabile(d_.dettagli_.impronta)) {
        const std::vector<std::string> cambiate = ImprontaStampa::differenze(dp.impronta, d_.dettagli_.impronta);
        if (!cambiate.empty()) {
            testo = stampa + " non si può ristampare com'era: dopo di essa sono cambiate: ";
            for (std::size_t i = 0; i < cambiate.size(); ++i) testo += (i ? "; " : "") + cambiate[i];
        }
    }
    const std::array<int32_t, 4> prima{p.prima_riga, p.ultima_riga, p.prima_pagina, p.ultima_pagina};
    if (testo.empty() && d_.numeri_ != prima) {
        auto numeri = [](const std::array<int32_t, 4>& n) {
            std::string t = "righe " + std::to_string(n[0]) + "-" + std::to_string(n[1]);
            if (n[2] > 0) t += ", pagine " + std::to_string(n[2]) + "-" + std::to_string(n[3]);
            return t;
        };
        testo = stampa + " non si può ristampare com'era: ebbe " + numeri(prima) + ", ora avrebbe " +
                numeri(d_.numeri_) + ", perché il periodo è cambiato dopo di essa";
    }
    if (testo.empty()) return {};
    const std::string rimedio = d_.rimedio_ristampa();
    return testo + ". Una ristampa ridà le righe, i numeri e le pagine della prima stampa" +
           (rimedio.empty() ? std::string{"."} : ": " + rimedio);
}

EsitoDefinitiva SequenzaDefinitiva::documento_prima(std::optional<DocumentoStampa>& documento) {
    documento.reset();
    if (!d_.prima_ || !d_.conserva_documento() || !d_.vsp_) return EsitoDefinitiva::Valida;
    RecStampaDefinitiva r;
    const int s = registro_.leggi_uguale("=" + d_.chiavi_stampate_[*d_.prima_], r);
    if (s != STATO_OK && s != STATO_NON_TROVATO) {
        errore_archivio(ctx_, s, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_STAMPE_LETTURA);
        return EsitoDefinitiva::Fallita;
    }
    // Otherwise it is made again by its first print's numbers, and said why.
    const bool dettagli = d_.dettagli_stampate_[*d_.prima_].righe_pagina > 0;
    if (s == STATO_OK && r.stato == STAMPA_DOCUMENTO) {
        LetturaDocumento letto;
        documento = documento_da_testo(r.stato_dopo, MASSIMO_DOCUMENTO_BYTE, &letto);
        if (letto == LetturaDocumento::OltreLimiti)
            senza_copia_ = "la sua copia conservata supera quanto si rilegge (" + limiti_documento() + ")";
        else if (!documento)
            senza_copia_ = "la sua copia conservata è danneggiata e non si rilegge";
    } else if (s == STATO_OK && r.stato == STAMPA_DOCUMENTO_ESCLUSO) {
        senza_copia_ = "la sua copia non fu conservata: " + r.stato_dopo;
    } else if (dettagli) {
        senza_copia_ = "la sua copia conservata non si trova";
    } else {
        senza_copia_ = "fu registrata prima che se ne conservassero le pagine";
    }
    return EsitoDefinitiva::Valida;
}

bool SequenzaDefinitiva::righe_della_prima(const std::function<bool()>& prepara, std::string& incerta) {
    // The parameter holds up to this many.
    constexpr int32_t RIGHE_MINIME = 1, RIGHE_MASSIME = INT16_MAX;
    const RecStampaDefinitiva& p = d_.stampate_[*d_.prima_];
    // Other lines than it printed: refused after, naming them.
    if (d_.numeri_[1] != p.ultima_riga) return true;
    // Only its pages tell them; unnumbered, they tell nothing of a legal book's page breaks.
    if (p.prima_pagina <= 0) {
        if (d_.conserva_documento())
            incerta = stampa_prima() + " fu registrata prima che se ne conservassero le pagine, senza numerare i "
                                       "fogli: non si sa dove cadessero i salti pagina e non si può ristampare "
                                       "com'era";
        return true;
    }
    bool fatta = true;
    {
        struct Zitti {
            Messaggi*& messaggi;
            Messaggi* prima;
            ~Zitti() { messaggi = prima; }
        } zitti{ctx_.messaggi, ctx_.messaggi};
        ctx_.messaggi = nullptr;
        auto pagine = [&](int32_t righe) {
            ctx_.righe_pagina = d_.dettagli_.righe_pagina = righe;
            fatta = prepara();
            return d_.numeri_[3];
        };
        // The more lines a page holds, the fewer pages: the lines per page that give its pages are a range, from
        // the fewest that give no more pages than it printed to the last before fewer pages.
        auto prima_che = [&](int32_t da, int32_t a, const std::function<bool(int32_t)>& basta) {
            while (fatta && da < a) {
                const int32_t mezzo = da + (a - da) / 2;
                if (basta(pagine(mezzo))) a = mezzo;
                else da = mezzo + 1;
            }
            return da;
        };
        const int32_t ultima = p.ultima_pagina;
        const int32_t da = prima_che(RIGHE_MINIME, RIGHE_MASSIME, [&](int32_t n) { return n <= ultima; });
        const int32_t a = prima_che(da, RIGHE_MASSIME + 1, [&](int32_t n) { return n < ultima; }) - 1;
        // Every decision a page break takes is a count of lines against the lines per page: two settings that
        // give one document give it for every setting between them.
        if (fatta && da < a) {
            bool uguali = false;
            if (d_.vsp_) {
                pagine(a);
                const DocumentoStampa piu_righe = d_.vsp_->documento();
                if (fatta) pagine(da);
                uguali = fatta && d_.vsp_->documento() == piu_righe;
            }
            if (fatta && !uguali)
                incerta = stampa_prima() + " fu registrata prima che se ne conservassero le pagine, e le sue pagine " +
                          std::to_string(p.prima_pagina) + "-" + std::to_string(ultima) +
                          " vengono da ogni numero di righe per pagina da " + std::to_string(da) + " a " +
                          std::to_string(a) + (d_.vsp_ ? ", che le dividono in modi diversi" : "") +
                          ": non si sa dove cadessero i salti pagina e non si può ristampare com'era";
        }
        if (fatta && incerta.empty() && d_.dettagli_.righe_pagina != da) pagine(da);
    }
    // A failure is said by making the document once more.
    return fatta || prepara();
}

std::string SequenzaDefinitiva::ristampa_cambiata() const {
    const DettagliStampa& dp = d_.dettagli_stampate_[*d_.prima_];
    if (!ImprontaStampa::confrontabile(dp.impronta) || !ImprontaStampa::confrontabile(d_.dettagli_.impronta))
        return {};
    const std::vector<std::string> cambiate = ImprontaStampa::differenze(dp.impronta, d_.dettagli_.impronta);
    if (cambiate.empty()) return {};
    const RecStampaDefinitiva& p = d_.stampate_[*d_.prima_];
    std::string testo = "La stampa in definitivo " + d_.descrizione(p.periodo) + " fatta il " + p.quando +
                        " esce di nuovo com'era, con le sue righe, i suoi numeri e le sue pagine; dopo di essa sono "
                        "cambiate: ";
    for (std::size_t i = 0; i < cambiate.size(); ++i) testo += (i ? "; " : "") + cambiate[i];
    const std::string rimedio = d_.rimedio_ristampa();
    return testo + ". La ristampa non le riporta" + (rimedio.empty() ? std::string{"."} : ": " + rimedio + ".");
}

EsitoDefinitiva SequenzaDefinitiva::esegui(const std::function<bool()>& prepara,
                                           const std::function<bool()>& emetti) {
    if (con_registro()) {
        // A year with no record of prints yet has none to read: the record is made once the print begins, so a
        // print refused before writes nothing.
        const int s = registro_.apri(*ctx_.store, nome_file(ctx_, STAMPE_DEFINITIVE));
        if (s != STATO_ERRORE_DOS) {
            if (esito_apertura(ctx_, s, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_STAMPE_APERTURA) != STATO_OK)
                return EsitoDefinitiva::Fallita;
            EsitoDefinitiva e = sospese();
            if (e == EsitoDefinitiva::Valida) e = leggi_stampate();
            if (e != EsitoDefinitiva::Valida) return e;
        }
    }
    if (d_.mostrato_prima()) {
        const EsitoDefinitiva e = controlla_definitiva(ctx_, d_);
        if (e != EsitoDefinitiva::Valida) return e;
    }
    if (!d_.domanda_ristampa().empty()) {
        if (con_registro()) {
            const std::string no = d_.come_prima(d_.stampate_);
            if (!no.empty()) {
                avviso(ctx_, no, MSG_ATTENZIONE, TITOLO_RISTAMPA);
                return EsitoDefinitiva::Annullata;
            }
        }
        if (!conferma_ristampa(ctx_, d_)) return EsitoDefinitiva::Annullata;
        d_.ristampa_ = true;
    }
    if (!d_.ristampa_) {
        d_.fuori_seguito_ = d_.fuori_seguito(d_.stampate_);
        if (!d_.fuori_seguito_.empty()) {
            if (!d_.rifiuto_detto()) avviso(ctx_, d_.fuori_seguito_, MSG_ATTENZIONE, TITOLO_RISTAMPA);
            return EsitoDefinitiva::Annullata;
        }
        const std::string domanda = d_.domanda_seguito();
        if (!domanda.empty() && ctx_.messaggio(domanda, MSG_DOMANDA_NO, TITOLO_RISTAMPA) != RISPOSTA_SI) {
            d_.fuori_seguito_ = domanda;  // the window proposes again how the book goes on
            return EsitoDefinitiva::Annullata;
        }
    }
    std::optional<DocumentoStampa> conservato;
    if (d_.ristampa_) {
        const EsitoDefinitiva e = documento_prima(conservato);
        if (e != EsitoDefinitiva::Valida) return e;
    }
    // Pages numbered as the parameters say now, or as the first print numbered them.
    const DettagliStampa* prima = d_.ristampa_ && d_.prima_ ? &d_.dettagli_stampate_[*d_.prima_] : nullptr;
    if (prima && prima->righe_pagina > 0) {
        d_.dettagli_.righe_pagina = prima->righe_pagina;
    } else if (leggi_righe_pagina(ctx_, d_.dettagli_.righe_pagina) != STATO_OK) {
        return EsitoDefinitiva::Fallita;
    }
    {
        // This document alone: the process's other prints keep the setting they had.
        struct Righe {
            double& righe;
            double prima;
            ~Righe() { righe = prima; }
        } tenute{ctx_.righe_pagina, ctx_.righe_pagina};
        ctx_.righe_pagina = d_.dettagli_.righe_pagina;
        if (!prepara()) return EsitoDefinitiva::Annullata;
        std::string incerta;
        if (prima && !conservato && prima->righe_pagina == 0 && !righe_della_prima(prepara, incerta))
            return EsitoDefinitiva::Annullata;
        if (!incerta.empty()) {
            avviso(ctx_, incerta, MSG_ATTENZIONE, TITOLO_RISTAMPA);
            return EsitoDefinitiva::Annullata;
        }
    }
    if (conservato) {
        // The first print's pages and numbers go out again, whatever the document made now holds.
        const RecStampaDefinitiva& p = d_.stampate_[*d_.prima_];
        d_.numeri(p.prima_riga, p.ultima_riga, p.prima_pagina, p.ultima_pagina);
        d_.vsp_->tieni(std::move(*conservato));
        const std::string cambiate = ristampa_cambiata();
        if (!cambiate.empty()) avviso(ctx_, cambiate, MSG_ATTENZIONE, TITOLO_RISTAMPA);
    } else if (d_.ristampa_) {
        const std::string no = ristampa_diversa();
        if (!no.empty()) {
            avviso(ctx_, no, MSG_ATTENZIONE, TITOLO_RISTAMPA);
            return EsitoDefinitiva::Annullata;
        }
        if (!senza_copia_.empty())
            avviso(ctx_,
                   stampa_prima() + ": " + senza_copia_ +
                       ". La ristampa è rifatta dai dati del periodo, che ne ridanno le righe e le pagine.",
                   MSG_ATTENZIONE, TITOLO_RISTAMPA);
    } else if (con_registro() && d_.conserva_documento() && d_.vsp_) {
        DocumentoInTesto testo = documento_in_testo(d_.vsp_->documento());
        documento_ = std::move(testo.testo);
        escluso_ = std::move(testo.escluso);
        // Said before it goes out: a shorter period is kept.
        if (!escluso_.empty())
            avviso(ctx_,
                   "Il documento della stampa in definitivo " + d_.descrizione(d_.periodo()) +
                       " non si conserva per le ristampe: " + escluso_ +
                       ". Una sua ristampa sarà rifatta dai dati del periodo, con le sue righe per pagina, e solo se "
                       "ne darà le stesse righe e pagine; il documento di un periodo più breve si conserva.",
                   MSG_ATTENZIONE, TITOLO_RISTAMPA);
    }
    BloccoStampa blocco(*ctx_.store, file_blocco_stampe(ctx_), byte_libro(d_.nome_libro()));
    if (con_registro()) {
        if (!registro_.aperto() && apri_stampe_definitive(ctx_, registro_) != STATO_OK) return EsitoDefinitiva::Fallita;
        EsitoDefinitiva e = blocca(blocco);
        if (e == EsitoDefinitiva::Valida) e = inizia();
        if (e != EsitoDefinitiva::Valida) return e;
    }
    if (!emetti()) {
        if (con_registro()) non_uscita();
        return EsitoDefinitiva::Annullata;
    }
    return registra();
}

EsitoDefinitiva controlla_definitiva(Contesto& ctx, Definitiva& d) {
    const int s = d.rileggi();
    if (s != STATO_OK) {
        errore_archivio(ctx, s, OP_LETTURA_DATI, d.archivio(), d.posizione_lettura());
        return EsitoDefinitiva::Fallita;
    }
    if (d.come_mostrato()) return EsitoDefinitiva::Valida;
    avviso(ctx, d.testo_superata(), MSG_ATTENZIONE, TITOLO_SUPERATA);
    return EsitoDefinitiva::Superata;
}

bool conferma_ristampa(Contesto& ctx, const Definitiva& d) {
    const std::string domanda = d.domanda_ristampa();
    return domanda.empty() || ctx.messaggio(domanda, MSG_DOMANDA_NO, TITOLO_RISTAMPA) == RISPOSTA_SI;
}

EsitoDefinitiva registra_definitiva(Contesto& ctx, Definitiva& d) { return SequenzaDefinitiva(ctx, d).registra(); }

EsitoDefinitiva stampa_definitiva(Contesto& ctx, Definitiva& d, const std::function<bool()>& prepara,
                                  const std::function<bool()>& emetti) {
    return SequenzaDefinitiva(ctx, d).esegui(prepara, emetti);
}

}  // namespace core
