/*
 * Brings a company's files up to date according to the version stored with them. aggiorna_archivi
 * reads that version, picks the steps it calls for and runs them in order. The heaviest one
 * rebuilds the journal: its lines go to a work copy, the table is replaced, and the lines come
 * back, each half in its own unit of work. aggiorna_archivi does not record the new version;
 * scrivi_versione is a separate call, and what it stores decides the steps of later runs.
 */
#include "shell/aggiornamento.h"

#include <cctype>
#include <exception>
#include <utility>
#include <vector>

#include "accounts/iva_sospesa.h"
#include "companies/comuni.h"
#include "core/store/catalogo.h"
#include "core/errori.h"
#include "core/store/file_dati.h"
#include "core/store/records/codice_iva.h"
#include "core/store/records/contatore.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/records/mov_contabile.h"

namespace shell {

using namespace core;

namespace {

// A number as it may begin a text: blanks, a sign, digits, a point and digits.
double numero_iniziale(std::string_view t) {
    // Reading stops at the first character that does not fit, and a text without a leading number
    // gives 0. " -12.5x" gives -12.5: the blank is skipped, the sign kept, 12 read, then 5 * 0.1
    // added.
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    double segno = 1;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') segno = -1;
        ++i;
    }
    double valore = 0;
    for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i)
        valore = valore * 10 + (t[i] - '0');
    if (i < t.size() && t[i] == '.') {
        double peso = 0.1;
        for (++i; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i, peso /= 10)
            valore += (t[i] - '0') * peso;
    }
    return segno * valore;
}

// Copies every line of `da` into `a`, insert-only. False at the first failure (noted) or when the scan of
// `da` stops before its end.
bool copia_righe(File<RecMovContabile>& da, File<RecMovContabile>& a, Segnalazioni& segnala, long& righe) {
    righe = 0;
    // Goes back before the first line, so that the first LEGGI_SUCCESSIVO returns it.
    da.inizio();
    Riga riga;
    std::string chiave;
    int s;
    while ((s = da.leggi_riga(IndiceMovContabile::Primaria, LEGGI_SUCCESSIVO, chiave, riga)) == STATO_OK) {
        // Insert-only needs an empty target: a key that is already there fails the copy instead of
        // overwriting a line.
        int w = a.scrivi_riga(da.chiave_record(), riga, INSERISCI);
        if (w != STATO_OK) {
            segnala.errore_archivio(w, OP_REGISTRAZIONE_DATI, ARCHIVIO_MOV_CONTABILI,
                                    POSIZIONE_AGGIORNAMENTO);
            return false;
        }
        ++righe;
    }
    // Not found is how a complete scan ends. Another status means lines were left unread, and the
    // copy must not pass for whole.
    if (s != STATO_NON_TROVATO) {
        segnala.errore_archivio(s, OP_LETTURA_DATI, ARCHIVIO_MOV_CONTABILI, POSIZIONE_AGGIORNAMENTO);
        return false;
    }
    return true;
}

}  // namespace

// Looks at the first character alone: "7.12" gives 7. An empty text or one that starts with no
// digit gives 0, which ranks as older than every numbered version.
int numero_principale(std::string_view versione) {
    if (versione.empty() || !std::isdigit(static_cast<unsigned char>(versione.front()))) return 0;
    return versione.front() - '0';
}

// Takes the last two characters: "7.05" gives 5 and "7.12" gives 12, while "7.5" leaves ".5" and
// gives 0.5.
double numero_finale(std::string_view versione) {
    return numero_iniziale(versione.size() > 2 ? versione.substr(versione.size() - 2) : versione);
}

// "7.05" asks for the supplier dates but not the journal, "7.12" for neither. An empty version
// counts as 0 and 0 and asks for both.
PassiAggiornamento passi_aggiornamento(std::string_view versione) {
    int principale = numero_principale(versione);
    PassiAggiornamento p;
    p.giornale = principale < 7;
    p.date_fornitori = principale < 8 && numero_finale(versione) < 12;
    return p;
}

// A closed file or a failed read gives an empty version, and with it both steps.
std::string leggi_versione(Contesto& ctx) {
    RecContatore r;
    if (!ctx.hnd_pr.aperto() || ctx.hnd_pr.leggi_uguale(CHIAVE_CONTATORE_VERSIONE, r) != STATO_OK) return {};
    return r.valore_testo;
}

namespace {

// Failures while the two files are prepared are reported at once. Those met during the copies are
// collected and shown at the end, when both units of work are over and the files closed, so no
// message waits for the user while a unit is open.
EsitoGiornale rifai_giornale(Contesto& ctx, const AvvisiAggiornamento& avvisi) {
    auto fallito = [&](EsitoGiornale esito) {
        if (avvisi.errore_giornale) avvisi.errore_giornale();
        return esito;
    };
    RecordStore& store = *ctx.store;

    // The work copy of the previous run goes and an empty one takes its place; a full disk is told as such,
    // not as a work copy that is missing.
    const NomeArchivio temp = NomeArchivio::globale(MOV_CONTABILI_LAVORO.codice);
    if (errore_archivio(ctx, sostituisci_archivio(store, temp), OP_REGISTRAZIONE_DATI, ARCHIVIO_MOV_CONTABILI,
                        POSIZIONE_AGGIORNAMENTO) != STATO_OK)
        return fallito(EsitoGiornale::Fallito);
    File<RecMovContabile> copia, giornale;
    if (errore_archivio(ctx, copia.apri(store, temp), OP_APERTURA_FILE, ARCHIVIO_MOV_CONTABILI,
                        POSIZIONE_AGGIORNAMENTO) != STATO_OK)
        return fallito(EsitoGiornale::Fallito);
    const NomeArchivio nome_mc = nome_file(ctx, MOV_CONTABILI);
    if (errore_archivio(ctx, giornale.apri(store, nome_mc), OP_APERTURA_FILE, ARCHIVIO_MOV_CONTABILI,
                        POSIZIONE_AGGIORNAMENTO) != STATO_OK)
        return fallito(EsitoGiornale::Fallito);

    Segnalazioni segnala;
    long copiate = 0;
    bool completa = false;
    {
        // The copy is confirmed before the journal is touched, so the second half starts from
        // lines already stored.
        UnitaDiLavoro unita(copia);
        if (unita.stato() != STATO_OK) {
            segnala.errore_archivio(unita.stato(), OP_REGISTRAZIONE_DATI, ARCHIVIO_MOV_CONTABILI,
                                    POSIZIONE_AGGIORNAMENTO);
        } else if (copia_righe(giornale, copia, segnala, copiate)) {
            int s = unita.conferma();
            segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_MOV_CONTABILI,
                                    POSIZIONE_AGGIORNAMENTO);
            completa = s == STATO_OK;
        }
    }
    // The journal is replaced only by a complete copy: the new table and all its lines, or nothing.
    bool rifatto = false;
    if (completa) {
        UnitaDiLavoro unita(giornale);
        int s = unita.stato();
        // The table is replaced inside the unit of work: without conferma the old table comes back
        // with its lines. The new table is reached through a handle of its own, opened after the
        // replacement.
        if (s == STATO_OK) s = sostituisci_archivio(store, nome_mc);
        File<RecMovContabile> nuovo;
        if (s == STATO_OK) s = nuovo.apri(store, nome_mc);
        long rimesse = 0;
        if (s != STATO_OK) {
            segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_MOV_CONTABILI,
                                    POSIZIONE_AGGIORNAMENTO);
        } else if (copia_righe(copia, nuovo, segnala, rimesse) && rimesse == copiate) {
            // Reached only when as many lines came back as went out: with 1200 copied and 1199 put
            // back, the unit ends unconfirmed and the old journal stays.
            s = unita.conferma();
            segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_MOV_CONTABILI,
                                    POSIZIONE_AGGIORNAMENTO);
            rifatto = s == STATO_OK;
        }
        // Closed here so that the new handle is released before the unit of work ends.
        nuovo.chiudi();
    }
    copia.chiudi();
    giornale.chiudi();
    if (!rifatto) {
        if (avvisi.errore_giornale) avvisi.errore_giornale();
        segnala.mostra(ctx);
        return EsitoGiornale::Fallito;
    }
    if (avvisi.fine_giornale) avvisi.fine_giornale();
    return EsitoGiornale::Rifatto;
}

}  // namespace

EsitoGiornale aggiorna_mc(Contesto& ctx, const AvvisiAggiornamento& avvisi) {
    // Replacing the journal under another instance that has the company open would pull it from under it. That
    // instance opened the company through its own choice: nothing is wrong, and a later choice does the rebuild.
    companies::UsoEsclusivo uso(*ctx.store, ctx.codice_azienda);
    // The exclusive use lasts until the function returns, so it covers the whole rebuild. When it
    // is refused, no notice is called, not even the one for the start.
    if (!uso.preso()) return EsitoGiornale::InUso;
    if (avvisi.inizio_giornale) avvisi.inizio_giornale();
    try {
        return rifai_giornale(ctx, avvisi);
    } catch (const std::exception& e) {
        // The units of work have rolled back by now: the journal is as it was.
        if (avvisi.errore_giornale) avvisi.errore_giornale();
        ctx.messaggio(std::string("L'aggiornamento del giornale non è riuscito, il giornale è rimasto com'era: ") +
                          e.what(),
                      MSG_ATTENZIONE, TITOLO_APPLICAZIONE);
        return EsitoGiornale::Fallito;
    }
}

void aggiungi_codici_iva(Contesto& ctx) {
    File<RecCodiceIva> proprio;
    // Uses the context's handle when the file is open there, otherwise one of its own that lasts
    // as long as this call. If that cannot be opened, the step is skipped without a report.
    File<RecCodiceIva>* civa = &ctx.hnd_civa;
    if (!civa->aperto()) {
        if (proprio.apri(*ctx.store, NomeArchivio::globale("civa")) != STATO_OK) return;
        civa = &proprio;
    }
    RecCodiceIva letto;
    // Slot 25 stands for the whole group. If it is found, or the read fails, nothing is added.
    if (civa->leggi_uguale("25", letto) != STATO_NON_TROVATO) return;
    int s;
    {
        UnitaDiLavoro unita(*civa);
        s = unita.stato();
        // Adds empty records in slots 25 to 35. If 30 is taken, it is left alone and the loop goes
        // on with 31.
        for (int slot = 25; slot <= 35 && s == STATO_OK; ++slot) {
            s = civa->scrivi(std::to_string(slot), RecCodiceIva{}, INSERISCI);
            // A slot that is there already keeps what it holds.
            if (s == STATO_CHIAVE_ESISTENTE) s = STATO_OK;
        }
        if (s == STATO_OK) s = unita.conferma();
    }
    errore_archivio(ctx, s, OP_REGISTRAZIONE_DATI, ARCHIVIO_CODICI_IVA, POSIZIONE_AGGIORNAMENTO);
}

void aggiorna_iva_sospesa_fornitori(Contesto& ctx) {
    File<RecIvaSospesa> h;
    if (accounts::apri_iva_sospesa_fornitori(ctx, h) != STATO_OK) return;
    int s;
    {
        // Read and written under one lock: another PC cannot change an item in between.
        UnitaDiLavoro unita(h);
        s = unita.stato();
        // The items are gathered first and written after the scan, so the updates do not disturb
        // the records being walked through.
        std::vector<std::pair<std::string, RecIvaSospesa>> senza_data;
        if (s == STATO_OK) {
            auto voci = h.scorri();
            for (RecIvaSospesa r : voci) {
                // Only items without a registration date are touched: one with document date
                // "20240115" gets that date, and a later run leaves it as it is.
                if (!r.data_registrazione.empty()) continue;
                r.data_registrazione = r.data_documento;
                senza_data.emplace_back(h.chiave_record(), r);
            }
            s = voci.stato();
        }
        // A failed scan leaves s set, so none of the gathered items is written.
        for (std::size_t i = 0; i < senza_data.size() && s == STATO_OK; ++i)
            s = h.scrivi(senza_data[i].first, senza_data[i].second, AGGIORNA);
        if (s == STATO_OK) s = unita.conferma();
    }
    errore_archivio(ctx, s, OP_REGISTRAZIONE_DATI, ARCHIVIO_IVA_SOSPESA_FORNITORI, POSIZIONE_AGGIORNAMENTO);
    accounts::chiudi_iva_sospesa_fornitori(ctx, h);
}

PassiAggiornamento aggiorna_archivi(Contesto& ctx, const AvvisiAggiornamento& avvisi) {
    PassiAggiornamento passi = passi_aggiornamento(leggi_versione(ctx));
    // Only a journal in use elsewhere is marked as postponed. A failed rebuild has already been
    // told to the user, and the remaining steps run in either case.
    if (passi.giornale) passi.giornale_rinviato = aggiorna_mc(ctx, avvisi) == EsitoGiornale::InUso;
    aggiungi_codici_iva(ctx);
    {
        // The handle serves just for this opening and is closed again at once; if the opening
        // fails, the update goes on.
        File<RecIvaSospesa> h;
        if (accounts::apri_iva_sospesa(ctx, h) == STATO_OK) accounts::chiudi_iva_sospesa(ctx, h);
    }
    accounts::predisponi_iva_sospesa(ctx);
    {
        File<RecIvaSospesa> h;
        if (accounts::apri_iva_sospesa_fornitori(ctx, h) == STATO_OK) accounts::chiudi_iva_sospesa_fornitori(ctx, h);
    }
    accounts::predisponi_iva_sospesa_fornitori(ctx);
    if (passi.date_fornitori) aggiorna_iva_sospesa_fornitori(ctx);
    {
        File<RecSchemaBilancio> h;
        if (apri_schemi_bilancio(ctx, h) == STATO_OK) chiudi_schemi_bilancio(ctx, h);
    }
    return passi;
}

void scrivi_versione(Contesto& ctx) {
    if (!ctx.hnd_pr.aperto()) return;
    RecContatore r;
    // The record is read first so that its other fields survive the write; when it cannot be read,
    // a blank one takes its place. SCRIVI fits both cases, as the record may or may not exist.
    if (ctx.hnd_pr.leggi_uguale(CHIAVE_CONTATORE_VERSIONE, r) != STATO_OK) r = RecContatore{};
    r.valore_testo = VERSIONE_ARCHIVI;
    int s = in_unita(ctx.hnd_pr, [&] { return ctx.hnd_pr.scrivi(CHIAVE_CONTATORE_VERSIONE, r, SCRIVI); });
    errore_archivio(ctx, s, OP_REGISTRAZIONE_DATI, ARCHIVIO_PROGRESSIVI, POSIZIONE_AGGIORNAMENTO);
}

}  // namespace shell
