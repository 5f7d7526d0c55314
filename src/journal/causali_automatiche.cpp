/*
 * Keeps posting schemes in the "ax" file and turns a chosen scheme into a journal posting. A
 * scheme passes between its array form, which the checks work on, and a stored record with
 * numbered fields through in_record and da_record. Each store operation makes its own Causali,
 * which opens the file and closes it on leaving scope, so its status has to be tested before the
 * file is used. Saving runs errore_causale before the file is opened. For a posting,
 * movimento_da_causale prepares the rows without amounts, and registra_da_causale hands the
 * completed movement to PrimaNota only after its checks have passed.
 */
#include "journal/causali_automatiche.h"

#include "accounts/piano_conti.h"
#include "accounts/voci.h"
#include "core/controlli.h"
#include "core/errori.h"
#include "core/store/archivi.h"
#include "core/store/file_dati.h"

namespace journal {

using namespace core;

namespace {

constexpr int ARCHIVIO_CAUSALI = 10;
constexpr int POS_APERTURA = 20;
constexpr int POS_CHIUSURA = 39;
constexpr int POS_SCRITTURA = 275;

using Campo = std::string RecCausaleAutomatica::*;
// Member pointers to the three fields of one numbered record row, so that loops can reach by index
// what the record declares as separate members.
struct CampiRiga {
    Campo conto, aggiunta, segno;
};
#define RIGA(n) CampiRiga{&RecCausaleAutomatica::conto_riga_##n, &RecCausaleAutomatica::descrizione_riga_##n, \
                          &RecCausaleAutomatica::segno_riga_##n}
// Index n stands for the record's row n + 1: entry 0 holds the _01 fields. The list must have
// RIGHE_CAUSALE entries, because a shorter one still compiles and leaves null member pointers at
// its end for the loops to follow.
constexpr std::array<CampiRiga, RIGHE_CAUSALE> CAMPI_RIGHE{RIGA(01), RIGA(02), RIGA(03), RIGA(04), RIGA(05),
                                                           RIGA(06), RIGA(07), RIGA(08), RIGA(09), RIGA(10),
                                                           RIGA(11), RIGA(12), RIGA(13), RIGA(14)};
#undef RIGA

// "ax" open for one operation, closed when it ends.
struct Causali {
    Contesto& ctx;
    File<RecCausaleAutomatica> ax;
    // Declared after ax on purpose: members are initialised in declaration order, and this
    // initialiser opens ax.
    int stato;
    explicit Causali(Contesto& c) : ctx(c), stato(apri_file(c, ax, CAUSALI_AUTOMATICHE, POS_APERTURA)) {}
    ~Causali() {
        if (ax.aperto()) chiudi_file(ctx, ax, POS_CHIUSURA);
    }
};

void mostra(Contesto& ctx, const std::string& prompt, const std::string& titolo) {
    ctx.beep();
    ctx.messaggio(prompt, MSG_ATTENZIONE, titolo);
}

}  // namespace

RecCausaleAutomatica in_record(const CausaleAutomatica& c) {
    RecCausaleAutomatica r;
    r.descrizione = c.descrizione;
    for (int n = 0; n < RIGHE_CAUSALE; ++n) {
        r.*CAMPI_RIGHE[n].conto = c.righe[n].conto;
        r.*CAMPI_RIGHE[n].aggiunta = c.righe[n].aggiunta;
        r.*CAMPI_RIGHE[n].segno = c.righe[n].segno;
    }
    return r;
}

CausaleAutomatica da_record(const RecCausaleAutomatica& r) {
    CausaleAutomatica c;
    c.descrizione = r.descrizione;
    for (int n = 0; n < RIGHE_CAUSALE; ++n)
        c.righe[n] = {r.*CAMPI_RIGHE[n].conto, r.*CAMPI_RIGHE[n].aggiunta, r.*CAMPI_RIGHE[n].segno};
    return c;
}

int leggi_causale(Contesto& ctx, const std::string& codice, CausaleAutomatica& out) {
    if (codice.empty()) return STATO_NON_TROVATO;
    Causali f(ctx);
    if (f.stato != STATO_OK) return f.stato;
    RecCausaleAutomatica r;
    int s = f.ax.leggi_uguale(codice, r);
    // The key is compared exactly: the store's own comparison may fold case or blanks.
    if (s == STATO_OK && f.ax.chiave_record() != codice) s = STATO_NON_TROVATO;
    // The caller's scheme is overwritten only on success; with any other status it keeps what it
    // had.
    if (s == STATO_OK) out = da_record(r);
    return s;
}

std::vector<std::string> codici_causali(Contesto& ctx) {
    std::vector<std::string> v;
    Causali f(ctx);
    // A failed open gives the same empty list as a file without schemes; the caller cannot tell
    // them apart.
    if (f.stato != STATO_OK) return v;
    for (const auto& r : f.ax.scorri()) {
        (void)r;
        v.push_back(f.ax.chiave_record());
    }
    return v;
}

bool conto_di_causale(Contesto& ctx, const std::string& testo) {
    if (testo.empty()) return true;
    auto voce = accounts::cerca_voce(ctx, testo);
    return voce && voce->voce.tipo_conto != accounts::TIPO_MASTRO && voce->voce.tipo_conto != accounts::TIPO_CONTO;
}

// Two passes, so a row lacking its side is reported first and with its index. Account rows with
// sides "d" and "" give MSG_SCELTA_DARE_AVERE with riga 1; a single "d" row gets through the first
// pass and ends in MSG_NESSUNA_AVERE with riga -1. A scheme with no accounts stops at
// MSG_NESSUNA_DARE.
std::optional<ErroreCausale> errore_causale(const std::string& codice, const CausaleAutomatica& c) {
    if (codice.empty()) return ErroreCausale{MSG_CAUSALE_MANCANTE, -1};
    for (int n = 0; n < RIGHE_CAUSALE; ++n) {
        const RigaCausale& r = c.righe[n];
        if (!r.conto.empty() && r.segno != SEGNO_DARE && r.segno != SEGNO_AVERE)
            return ErroreCausale{MSG_SCELTA_DARE_AVERE, n};
    }
    bool dare = false, avere = false;
    for (const RigaCausale& r : c.righe) {
        if (r.conto.empty()) continue;
        dare = dare || r.segno == SEGNO_DARE;
        avere = avere || r.segno == SEGNO_AVERE;
    }
    if (!dare) return ErroreCausale{MSG_NESSUNA_DARE, -1};
    if (!avere) return ErroreCausale{MSG_NESSUNA_AVERE, -1};
    return std::nullopt;
}

EsitoCausale registra_causale(Contesto& ctx, const std::string& codice, const CausaleAutomatica& c,
                              ErroreCausale* errore) {
    // The caller's errore is filled only here; a store failure further down leaves it untouched.
    if (auto e = errore_causale(codice, c)) {
        if (errore) *errore = *e;
        mostra(ctx, e->messaggio, "Errore");
        return EsitoCausale::Rifiutata;
    }
    // Works on a copy, so the caller's scheme keeps the sides that are dropped from rows without
    // an account.
    CausaleAutomatica da_scrivere = c;
    for (RigaCausale& r : da_scrivere.righe)
        if (r.conto.empty()) r.segno.clear();
    Causali f(ctx);
    if (f.stato != STATO_OK) return EsitoCausale::Fallita;
    int s = in_unita(f.ax, [&] { return f.ax.scrivi(codice, in_record(da_scrivere), SCRIVI); });
    if (s != STATO_OK) {
        errore_archivio(ctx, s, OP_REGISTRAZIONE_DATI, ARCHIVIO_CAUSALI, POS_SCRITTURA);
        return EsitoCausale::Fallita;
    }
    return EsitoCausale::Registrata;
}

int elimina_causale(Contesto& ctx, const std::string& codice) {
    Causali f(ctx);
    if (f.stato != STATO_OK) return f.stato;
    return in_unita(f.ax, [&] { return f.ax.cancella(codice); });
}

// ---- Posting by scheme ----

MovimentoGenerico movimento_da_causale(const CausaleAutomatica& c) {
    MovimentoGenerico g;
    g.descrizione = c.descrizione;
    // Rows keep their index, so an unused scheme row stays as a gap in the grid. The scheme's side
    // is not carried over.
    for (int n = 0; n < RIGHE_CAUSALE; ++n)
        if (!c.righe[n].conto.empty()) g.righe[n] = {c.righe[n].conto, c.righe[n].aggiunta, {}, {}};
    return g;
}

RisultatoRegistrazione registra_da_causale(Contesto& ctx, MovimentoGenerico& g) {
    RisultatoRegistrazione esito{EsitoRegistrazione::Rifiutata, {}, {}};
    // An untouched field can hold nothing, the blank mask or the mask with the year filled in; all
    // three count as no date. The default is written into g, so the caller keeps it even if a
    // later check refuses the posting.
    if (g.data_documento.empty() || g.data_documento == "__/__/____" || g.data_documento == ctx.maschera_data_anno)
        g.data_documento = g.data_registrazione;
    // The fields were checked when left; a date changed since is not posted unchecked.
    std::string registrazione = g.data_registrazione;
    std::string documento = g.data_documento;
    if (!controlla_data_esercizio(ctx, registrazione) || !controlla_data(ctx, documento)) return esito;
    // Compared as keys, since day-first text does not sort by date: as text, "05/03" would come
    // before "28/02".
    if (data_a_chiave(g.data_registrazione) < data_a_chiave(g.data_documento)) {
        mostra(ctx, MSG_DATA_PRECEDENTE, "");
        return esito;
    }
    std::string mancante;
    // An empty result means a row's account could not be matched, and mancante then names it for
    // the message.
    auto m = prepara_movimento(ctx, g, mancante);
    if (!m) {
        mostra(ctx, messaggio_conto_mancante(mancante), "Errore");
        return esito;
    }
    if (!controlla_righe(ctx, g.righe)) return esito;
    PrimaNota prima_nota(ctx);
    // From here a failure is Fallita rather than Rifiutata: the input had passed, the posting
    // itself did not succeed.
    if (prima_nota.registra(*m, esito.numero) != STATO_OK) {
        esito.esito = EsitoRegistrazione::Fallita;
        return esito;
    }
    registrato(esito.registrato, *m);
    esito.esito = EsitoRegistrazione::Registrata;
    return esito;
}

}  // namespace journal
