/*
 * Keeps the list of frequently used accounts and the text lines that show it. Each function that
 * touches "ff" opens it through a local FileFrequenti, whose destructor closes it on every return
 * path. Names come from the chart: cerca_voce turns a description into a code for insertion and
 * removal, and elenca_conti_frequenti goes from code to description. The counts raised by
 * conta_utilizzo are what conto_preselezionato compares. Changes to the file run inside in_unita.
 */
#include "accounts/frequenti.h"

#include "accounts/piano_conti.h"
#include "accounts/ricerca.h"
#include "accounts/voci.h"
#include "core/errori.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "core/store/records/conto_frequente.h"
#include "core/store/records/piano_conti.h"
#include "core/testo.h"

namespace accounts {

using namespace core;

namespace {

constexpr int LUNGHEZZA_CODICE = 5;
// These positions go to errore_archivio with the status, to tell which operation failed.
constexpr int POS_INSERIMENTO = 6001;
constexpr int POS_CANCELLAZIONE = 6002;
constexpr int POS_LETTURA_FREQUENTI = 6003;

// "ff" open for the length of one call.
class FileFrequenti {
public:
    // A constructor cannot return the open status, so it is kept; callers must check aperto() or
    // stato() before using h().
    explicit FileFrequenti(Contesto& ctx) : ctx_(ctx) { stato_ = apri_file(ctx_, h_, CONTI_FREQUENTI, 19); }
    ~FileFrequenti() { chiudi_file(ctx_, h_, 42); }
    // A copy would close the same file a second time from its own destructor.
    FileFrequenti(const FileFrequenti&) = delete;
    FileFrequenti& operator=(const FileFrequenti&) = delete;
    bool aperto() const { return stato_ == STATO_OK; }
    int stato() const { return stato_; }
    File<RecContoFrequente>& h() { return h_; }

private:
    Contesto& ctx_;
    File<RecContoFrequente> h_;
    int stato_;
};

}  // namespace

std::vector<ContoFrequente> elenca_conti_frequenti(Contesto& ctx) {
    std::vector<ContoFrequente> out;
    FileFrequenti ff(ctx);
    if (!ff.aperto()) return out;
    RecContoFrequente f;
    int s;
    // The loop stops at the first status other than STATO_OK. STATO_NON_TROVATO is the normal end
    // of the file; anything else is examined after the loop.
    while ((s = ff.h().successivo(f)) == STATO_OK) {
        ContoFrequente c{ff.h().chiave_record(), {}, f.numero_utilizzi};
        RecPianoConti voce;
        const int letta = ctx.hnd_pc.leggi_uguale(c.codice, voce);
        if (letta == STATO_NON_TROVATO) continue;  // left the chart: not shown
        // A failed chart read discards the rows gathered so far, so the caller never takes a
        // partial list for a full one.
        if (errore_archivio(ctx, letta, OP_LETTURA_DATI, ARCHIVIO_PIANO_CONTI, POS_LETTURA_FREQUENTI) != STATO_OK)
            return {};
        c.descrizione = voce.descrizione;
        out.push_back(std::move(c));
    }
    // Some accounts would be missing from the list.
    if (s != STATO_NON_TROVATO &&
        errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_CONTI_FREQUENTI, POS_LETTURA_FREQUENTI) != STATO_OK)
        return {};
    ctx.stato_archivio = s;
    return out;
}

// The comparison is strict and starts from 0. Counts 0, 3, 7, 7 give index 2, because the second 7
// does not exceed the first; counts that are all 0 leave -1.
int conto_preselezionato(const std::vector<ContoFrequente>& conti) {
    int migliore = -1;
    double massimo = 0;
    for (std::size_t i = 0; i < conti.size(); ++i) {
        if (conti[i].numero_utilizzi > massimo) {
            massimo = conti[i].numero_utilizzi;
            migliore = static_cast<int>(i);
        }
    }
    return migliore;
}

// For "Cassa" the line is the name, 35 blanks and the code, which therefore starts at index 40.
std::string riga_conto_frequente(const ContoFrequente& conto) {
    return riempi(conto.descrizione, LARGHEZZA_DESCRIZIONE_FREQUENTE) + conto.codice;
}

// The code is taken from the end, so the padding width does not matter: a line of 45 characters
// yields those from index 40. Fewer than five characters give an empty code.
std::string codice_riga_frequente(const std::string& riga) {
    return riga.size() < LUNGHEZZA_CODICE ? std::string{} : riga.substr(riga.size() - LUNGHEZZA_CODICE);
}

// The characters kept are fewer than the padded width, so the code at the end never gets into the
// description.
std::string descrizione_riga_frequente(const std::string& riga) {
    return senza_spazi(primi_caratteri(riga, LUNGHEZZA_DESCRIZIONE));
}

int conta_utilizzo(Contesto& ctx, const std::string& codice) {
    FileFrequenti ff(ctx);
    if (!ff.aperto()) return ff.stato();
    File<RecContoFrequente>& h = ff.h();
    return in_unita(h, [&] {
        RecContoFrequente f;
        int s = h.leggi_uguale(codice, f);
        // Without an entry there is nothing to count, so the status is returned before the write
        // and no record is created.
        if (s != STATO_OK) return s;
        f.numero_utilizzi += 1;
        return h.scrivi(codice, f, AGGIORNA);
    });
}

bool conto_frequente_ammesso(Contesto& ctx, const std::string& testo) {
    // An empty field is accepted so that the user can leave it without choosing an account.
    if (testo.empty()) return true;
    auto v = cerca_voce(ctx, testo);
    return v && v->voce.tipo_conto != TIPO_MASTRO && v->voce.tipo_conto != TIPO_CONTO;
}

InserimentoFrequente inserisci_conto_frequente(Contesto& ctx, const std::string& testo) {
    InserimentoFrequente esito;
    auto v = cerca_voce(ctx, testo);
    if (!v) return esito;
    FileFrequenti ff(ctx);
    File<RecContoFrequente>& h = ff.h();
    int s = ff.stato();
    if (s == STATO_OK) {
        // Read and insert together: a pick counted meanwhile by another instance is never overwritten.
        s = in_unita(h, [&] {
            RecContoFrequente f;
            int letto = h.leggi_uguale(v->codice, f);
            // Three cases meet here. A record found returns STATO_OK and ends as Fatto without a
            // write, a missing one goes on to the insertion, and any other status ends as Fallito.
            if (letto != STATO_NON_TROVATO) return letto;  // already on the list: its count stays
            return h.scrivi(v->codice, RecContoFrequente{}, INSERISCI);
        });
    }
    errore_archivio(ctx, s, OP_REGISTRAZIONE_DATI, ARCHIVIO_CONTI_FREQUENTI, POS_INSERIMENTO);
    esito.esito = s == STATO_OK ? EsitoFrequente::Fatto : EsitoFrequente::Fallito;
    esito.descrizione = v->voce.descrizione;
    return esito;
}

// NonTrovato refers to the chart look-up alone. Once the code is known, any status other than
// STATO_OK, from opening or deleting, is returned as Fallito.
EsitoFrequente elimina_conto_frequente(Contesto& ctx, const std::string& descrizione) {
    auto v = cerca_voce(ctx, descrizione);
    if (!v) return EsitoFrequente::NonTrovato;
    FileFrequenti ff(ctx);
    int s = ff.stato();
    if (s == STATO_OK) s = in_unita(ff.h(), [&] { return ff.h().cancella(v->codice); });
    errore_archivio(ctx, s, OP_CANCELLAZIONE_DATI, ARCHIVIO_CONTI_FREQUENTI, POS_CANCELLAZIONE);
    return s == STATO_OK ? EsitoFrequente::Fatto : EsitoFrequente::Fallito;
}

}  // namespace accounts
