/*
 * Registers, finds and changes customers and suppliers held as chart entries, translating between
 * the typed card and the stored record both ways. A write first passes the checks that need no
 * file, then opens a unit of work on ctx.hnd_pc, looks again at what may have changed meanwhile,
 * and writes. Inside that unit, problems are only collected, in a Segnalazioni or an outcome
 * variable, and shown once the block has closed. Insertion and rewrite both go through
 * scheda_in_voce, so a new card field belongs there and in scheda_da_voce.
 */
#include "accounts/parti.h"

#include "accounts/piano_conti.h"
#include "accounts/progressivi.h"
#include "core/controlli.h"
#include "core/errori.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "core/store/records/condizione_pagamento.h"
#include "core/store/tracciato.h"
#include "core/testo.h"

namespace accounts {

using namespace core;

namespace {

// Positions of the store calls in the reports.
constexpr int POS_LETTURA_CONTATORE = 1150;
constexpr int POS_SCRITTURA_CONTATORE = 1151;
constexpr int POS_INSERIMENTO = 1152;
constexpr int POS_RISCRITTURA = 1158;

// Index of "cpag" on the description.
void errore(Contesto& ctx, const std::string& testo, const std::string& titolo) {
    ctx.beep();
    ctx.messaggio(testo, MSG_ATTENZIONE, titolo);
}

bool troppo_lunga(const std::string& d) {
    return static_cast<int>(lunghezza_utf8(d)) > LUNGHEZZA_DESCRIZIONE;
}

// The checks of the card that need no file: blank or long name, birth date. Messages shown.
bool scheda_accettabile(Contesto& ctx, TipoParte tipo, const SchedaParte& s, const std::string& titolo) {
    // Spaces are removed for the test alone: a name of blanks counts as missing, while the card
    // keeps its text as typed. The first check that fails ends the function, so one message
    // appears at a time.
    if (senza_spazi(s.descrizione).empty()) {
        errore(ctx, MSG_RAGIONE_SOCIALE_MANCANTE, titolo);
        return false;
    }
    if (troppo_lunga(s.descrizione)) {
        errore(ctx, MSG_DESCRIZIONE_LUNGA, "Errore");
        return false;
    }
    if (tipo == TipoParte::Fornitore && !data_nascita_vuota(s.data_nascita)) {
        // The check works on a copy: the card is const and keeps the date as typed, whatever the
        // call does to its argument.
        std::string data = s.data_nascita;
        if (!controlla_data_ampia(ctx, data)) return false;
    }
    return true;
}

// Year after the working year, four digits; "" when the working year is not a number.
std::string anno_dopo(const std::string& anno) {
    // With "2024" the result is "2025". An empty result tells registra_parte to leave the next
    // year alone.
    if (anno.size() != 4) return {};
    int n = 0;
    for (char c : anno) {
        if (c < '0' || c > '9') return {};
        n = n * 10 + (c - '0');
    }
    return std::to_string(n + 1);
}

}  // namespace

const char* tipo_conto_di(TipoParte tipo) { return tipo == TipoParte::Cliente ? TIPO_CLIENTE : TIPO_FORNITORE; }

// The caller must have set v.tipo_conto already, since aggiorna_chiavi builds the search keys from
// it. Fields the card lacks are left as they are, which lets varia_parte pass an entry just read,
// totals included.
void scheda_in_voce(const SchedaParte& s, TipoParte tipo, RecPianoConti& v) {
    v.descrizione = s.descrizione;
    v.ragione_sociale_2 = s.ragione_sociale_2;
    v.indirizzo = s.indirizzo;
    v.cap = s.cap;
    v.citta = s.citta;
    v.provincia = s.provincia;
    v.partita_iva = s.partita_iva;
    v.codice_fiscale = s.codice_fiscale;
    v.telefono = s.telefono;
    v.fax = s.fax;
    v.cellulare = s.cellulare;
    v.email = s.email;
    v.condizione_pagamento = s.condizione_pagamento;
    v.note = s.note;
    if (tipo == TipoParte::Fornitore) {
        v.data_nascita = s.data_nascita;
        v.comune_nascita = s.comune_nascita;
        v.provincia_nascita = s.provincia_nascita;
    }
    v.natura = std::string(NATURA_PATRIMONIALE);
    // Order matters in these last steps: the final balance needs the new opening balance, and the
    // keys need the new description. Without aggiorna_chiavi a renamed entry would keep its old
    // name in both search keys.
    v.saldo_iniziale = s.saldo_iniziale.in_double();
    calcola_saldo_finale(v);
    aggiorna_chiavi(v);
}

SchedaParte scheda_da_voce(const RecPianoConti& v) {
    SchedaParte s;
    s.descrizione = v.descrizione;
    s.ragione_sociale_2 = v.ragione_sociale_2;
    s.indirizzo = v.indirizzo;
    s.cap = v.cap;
    s.citta = v.citta;
    s.provincia = v.provincia;
    s.partita_iva = v.partita_iva;
    s.codice_fiscale = v.codice_fiscale;
    s.telefono = v.telefono;
    s.fax = v.fax;
    s.cellulare = v.cellulare;
    s.email = v.email;
    s.saldo_iniziale = Valuta::da_double(v.saldo_iniziale);
    s.condizione_pagamento = v.condizione_pagamento;
    s.note = v.note;
    s.data_nascita = v.data_nascita;
    s.comune_nascita = v.comune_nascita;
    s.provincia_nascita = v.provincia_nascita;
    return s;
}

RecPianoConti nuova_parte(TipoParte tipo, const std::string& codice, const SchedaParte& scheda) {
    RecPianoConti r = tipo == TipoParte::Cliente ? nuovo_cliente(codice, scheda.descrizione)
                                                 : nuovo_fornitore(codice, scheda.descrizione);
    scheda_in_voce(scheda, tipo, r);
    return r;
}

bool data_nascita_vuota(const std::string& data) { return data.empty() || data == DATA_NASCITA_VUOTA; }

bool note_leggibili(const std::string& note) {
    if (note.size() > LUNGHEZZA_MASSIMA_NOTE) return false;
    // Notes of another program's format would show as their source code.
    return note.rfind("{\\rtf", 0) != 0;
}

std::string domanda_senza_condizioni(TipoParte tipo, const SchedaParte& scheda) {
    if (!scheda.condizione_pagamento.empty() || senza_spazi(scheda.descrizione).empty()) return {};
    return std::string("Nessuna condizione di pagamento scelta: le fatture di ") +
           (tipo == TipoParte::Cliente ? "questo cliente" : "questo fornitore") +
           " non avranno scadenze. Registrare comunque?";
}

bool nome_libero(Contesto& ctx, const std::string& nome) {
    if (nome.empty()) return true;
    RecPianoConti r;
    // An early answer for the form: no unit of work is open here, so the name can still be taken
    // before saving, and registra_parte looks again.
    if (ctx.hnd_pc.leggi_uguale(nome, r, IndicePianoConti::Descrizione) != STATO_OK) return true;
    errore(ctx, MSG_GIA_REGISTRATO, "Errore");
    return false;
}

RisultatoRegistrazione registra_parte(Contesto& ctx, TipoParte tipo, const SchedaParte& scheda) {
    RisultatoRegistrazione esito;
    if (!scheda_accettabile(ctx, tipo, scheda, "")) {
        esito.esito = EsitoRegistrazione::Rifiutata;
        return esito;
    }
    // The next year's chart is opened before the unit of work: a database cannot be attached inside it.
    File<RecPianoConti> successivo;
    const std::string anno = anno_dopo(ctx.anno_lavoro);
    // A year that is not a number, a missing store or a chart that does not open just makes this
    // false: the party is then registered in the working year alone.
    bool con_successivo =
        !anno.empty() && ctx.store &&
        successivo.apri(*ctx.store, NomeArchivio::di_anno(anno, ctx.codice_azienda, "pc")) == STATO_OK;

    Segnalazioni segnala;
    const char* rifiuto = nullptr;
    {
        File<RecPianoConti>& pc = ctx.hnd_pc;
        UnitaDiLavoro unita(pc);
        int s = unita.stato();
        if (s != STATO_OK) segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_PIANO_CONTI, POS_INSERIMENTO);
        // The name as the chart stands now: another PC may have registered it since the field was left.
        if (s == STATO_OK && descrizione_di_altri(pc, scheda.descrizione, {})) {
            rifiuto = MSG_GIA_REGISTRATO;
            // A status other than STATO_OK makes the steps below skip themselves, so nothing is
            // inserted or confirmed.
            s = STATO_RIFIUTATO;
        }
        // Filled by the lambda, since the code is known only once the counter has been taken; the
        // next year's chart then gets this same record.
        RecPianoConti scritta;
        if (s == STATO_OK)
            s = inserisci_con_codice_nuovo(
                ctx, segnala, {POS_LETTURA_CONTATORE, POS_SCRITTURA_CONTATORE, POS_INSERIMENTO},
                [&](const std::string& codice) { return scritta = nuova_parte(tipo, codice, scheda); }, esito.codice,
                rifiuto);
        // The next year: only where its chart has no entry of that name and the code is free there.
        if (s == STATO_OK && con_successivo) {
            RecPianoConti r;
            // Only a definite STATO_NON_TROVATO lets the copy through: a name found and a failed
            // read both skip it. A failed insert leaves the flag false and does not touch s, so
            // the working year's entry still goes on to confirmation.
            if (successivo.leggi_uguale(scheda.descrizione, r, IndicePianoConti::Descrizione) == STATO_NON_TROVATO)
                esito.anno_successivo = successivo.scrivi(esito.codice, scritta, INSERISCI) == STATO_OK;
        }
        if (s == STATO_OK) {
            s = unita.conferma();
            if (s != STATO_OK) segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_PIANO_CONTI, POS_INSERIMENTO);
        }
        if (s == STATO_OK) {
            esito.esito = EsitoRegistrazione::Registrata;
        } else {
            esito.esito = rifiuto ? EsitoRegistrazione::Rifiutata : EsitoRegistrazione::Fallita;
            // When the confirmation fails, the code and the flag may already be filled in, and
            // they would name a party that was not written.
            esito.codice.clear();
            esito.anno_successivo = false;
        }
    }
    if (con_successivo) successivo.chiudi();
    segnala.mostra(ctx);
    if (rifiuto) errore(ctx, rifiuto, "Errore");
    return esito;
}

std::optional<ParteTrovata> cerca_parte(Contesto& ctx, TipoParte tipo, const std::string& nome) {
    if (nome.empty()) return std::nullopt;
    ParteTrovata p;
    if (ctx.hnd_pc.leggi_uguale(nome, p.voce, IndicePianoConti::Descrizione) != STATO_OK) return std::nullopt;
    if (p.voce.tipo_conto != tipo_conto_di(tipo)) return std::nullopt;
    // The read by name fills the fields; chiave_record supplies the key of that record, so no
    // other read on hnd_pc may come between the two.
    p.codice = ctx.hnd_pc.chiave_record();
    return p;
}

EsitoVariazione varia_parte(Contesto& ctx, TipoParte tipo, const std::string& codice,
                            const std::string& nome_caricato, const SchedaParte& scheda) {
    if (codice.empty()) {
        ctx.beep();
        return EsitoVariazione::NessunaVoce;
    }
    if (!scheda_accettabile(ctx, tipo, scheda, "Errore")) return EsitoVariazione::Rifiutata;
    // Capitals alone make no rename: from "Rossi srl" to "ROSSI SRL" no question is asked and no
    // duplicate is sought, though the entry is rewritten.
    const bool rinominata = maiuscolo(scheda.descrizione) != maiuscolo(nome_caricato);
    if (rinominata) {
        // Checked before the question, so that the user is not asked to confirm a name already
        // held. Passing codice leaves the party's own entry out of the search.
        if (descrizione_di_altri(ctx.hnd_pc, scheda.descrizione, codice)) {
            errore(ctx, MSG_DESCRIZIONE_GIA_REGISTRATA, "Errore");
            return EsitoVariazione::Rifiutata;
        }
        ctx.beep();
        if (ctx.messaggio(DOMANDA_RAGIONE_SOCIALE_CAMBIATA, MSG_DOMANDA_NO, "") != RISPOSTA_SI)
            return EsitoVariazione::NonConfermata;
    }

    Segnalazioni segnala;
    EsitoVariazione esito = EsitoVariazione::Fallita;
    {
        File<RecPianoConti>& pc = ctx.hnd_pc;
        UnitaDiLavoro unita(pc);
        int s = unita.stato();
        RecPianoConti r;
        if (s != STATO_OK) {
            segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_PIANO_CONTI, POS_RISCRITTURA);
        } else if (pc.leggi_uguale(codice, r) != STATO_OK || r.tipo_conto != tipo_conto_di(tipo)) {
            esito = EsitoVariazione::NessunaVoce;  // deleted meanwhile on another PC
        } else if (rinominata && descrizione_di_altri(pc, scheda.descrizione, codice)) {
            esito = EsitoVariazione::Rifiutata;
        } else {
            // Totals and codes as they stand now, the card's own fields as typed.
            scheda_in_voce(scheda, tipo, r);
            s = pc.scrivi(codice, r, AGGIORNA);
            if (s == STATO_OK) s = unita.conferma();
            if (s == STATO_OK) {
                esito = EsitoVariazione::Variata;
            } else {
                segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_PIANO_CONTI, POS_RISCRITTURA);
            }
        }
    }
    segnala.mostra(ctx);
    if (esito == EsitoVariazione::Rifiutata) errore(ctx, MSG_DESCRIZIONE_GIA_REGISTRATA, "Errore");
    if (esito == EsitoVariazione::NessunaVoce) ctx.beep();
    return esito;
}

std::vector<std::string> condizioni_pagamento(Contesto& ctx) {
    std::vector<std::string> out;
    File<RecCondizionePagamento> cpag;
    if (apri_condizioni_pagamento(ctx, cpag) != STATO_OK) return out;
    auto voci = cpag.scorri(IndiceCondizionePagamento::Descrizione);
    for (const RecCondizionePagamento& r : voci) out.push_back(r.descrizione);
    constexpr int POSIZIONE_LETTURA_CONDIZIONI = 2115;
    // The loop ends the same way at the end of the file and on a read error, so the status is
    // looked at afterwards and a partial list is thrown away.
    if (errore_archivio(ctx, voci.stato(), OP_LETTURA_DATI, ARCHIVIO_CONDIZIONI_PAGAMENTO,
                        POSIZIONE_LETTURA_CONDIZIONI) != STATO_OK)
        out.clear();
    chiudi_condizioni_pagamento(ctx, cpag);
    return out;
}

}  // namespace accounts
