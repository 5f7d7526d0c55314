/*
 * Posts the year-end entries: the closing of the income accounts, the closing of the balance sheet
 * accounts and the opening balance. Each run turns account balances into pairs of lines against a
 * transit account and is marked in the year's control record, so it is done once.
 * `registra_chiusura` checks everything it can before writing, then repeats the checks that may
 * have aged inside a unit of work, where it also reads the balances, posts the entry and sets the
 * mark. `voce_chiusura` supplies what differs between the three runs; messages raised inside the
 * unit are collected and shown after it.
 */
#include "reports/chiusure.h"

#include "accounts/piano_conti.h"
#include "accounts/voci.h"
#include "companies/comuni.h"
#include "core/controlli.h"
#include "core/errori.h"
#include "core/store/archivi.h"
#include "core/store/records/controllo_anno.h"
#include "core/store/records/piano_conti.h"
#include "core/store/store.h"

namespace reports {

using namespace core;

namespace {

constexpr const char* CHIAVE_CONTROLLO_ANNO = "1";

// Offsets from the run's first error position, in the order of its steps.
enum Passo : int {
    // Added to the run's `posizione`: a failed mark in the balance sheet closing reports 1053 + 11
    // = 1064. The runs start 12 apart, so an offset above 11 would fall into the next run's
    // numbers.
    LETTURA_CT = 0,
    LETTURA_CONTATORE = 1,
    LETTURA_CONTO = 2,
    SCRITTURA_CONTATORE = 4,
    SCRITTURA_RIGA = 5,
    RICERCA_TRANSITORIO = 8,
    SCRITTURA_CT = 11,
};

// Returns a reference into `ct`, which has to outlive it.
const std::string& flag_di(const RecControlloAnno& ct, TipoChiusura tipo) {
    switch (tipo) {
        case TipoChiusura::ChiusuraEconomici: return ct.chiusura_economici;
        case TipoChiusura::ChiusuraPatrimoniali: return ct.chiusura_patrimoniali;
        case TipoChiusura::BilancioApertura: break;
    }
    return ct.bilancio_apertura;
}

// A failure is collected in `s`, not shown, so this can also be called while a unit is open; the
// caller shows it.
int leggi_controllo(Contesto& ctx, TipoChiusura tipo, RecControlloAnno& ct, Segnalazioni& s) {
    int st = ctx.hnd_ct.leggi_uguale(CHIAVE_CONTROLLO_ANNO, ct);
    s.errore_archivio(st, OP_LETTURA_DATI, ARCHIVIO_CT, voce_chiusura(tipo).posizione + LETTURA_CT);
    return st;
}

// Only the run's own fields: whatever else the record holds stays as it stands.
int segna_controllo(Contesto& ctx, TipoChiusura tipo, const std::string& data_chiave, Segnalazioni& s) {
    // Blank but for the fields set below, and those alone are named in the update. The opening
    // balance also stores its date, which the closings do not have.
    RecControlloAnno ct;
    int st;
    switch (tipo) {
        case TipoChiusura::ChiusuraEconomici:
            ct.chiusura_economici = FLAG_ESEGUITO;
            st = ctx.hnd_ct.aggiorna_campi(CHIAVE_CONTROLLO_ANNO, ct, &RecControlloAnno::chiusura_economici);
            break;
        case TipoChiusura::ChiusuraPatrimoniali:
            ct.chiusura_patrimoniali = FLAG_ESEGUITO;
            st = ctx.hnd_ct.aggiorna_campi(CHIAVE_CONTROLLO_ANNO, ct, &RecControlloAnno::chiusura_patrimoniali);
            break;
        default:
            ct.bilancio_apertura = FLAG_ESEGUITO;
            ct.data_bilancio_apertura = data_chiave;
            st = ctx.hnd_ct.aggiorna_campi(CHIAVE_CONTROLLO_ANNO, ct, &RecControlloAnno::bilancio_apertura,
                                           &RecControlloAnno::data_bilancio_apertura);
            break;
    }
    s.errore_archivio(st, OP_REGISTRAZIONE_DATI, ARCHIVIO_CT, voce_chiusura(tipo).posizione + SCRITTURA_CT);
    return st;
}

// The entries of the run's nature with a balance, in description order; mastri and conti move only through the
// running totals of the entries below them.
int saldi_da_chiudere(Contesto& ctx, TipoChiusura tipo, std::vector<SaldoDaChiudere>& out, Segnalazioni& s) {
    const VoceChiusura& v = voce_chiusura(tipo);
    // On a failed scan `out` may already hold part of the entries, so the caller must check the
    // status before using it.
    Selezione<RecPianoConti> sel;
    sel.campi(&RecPianoConti::descrizione, &RecPianoConti::tipo_conto, &RecPianoConti::natura,
              &RecPianoConti::saldo_iniziale, &RecPianoConti::saldo_finale)
        .dove(&RecPianoConti::natura, Confronto::Uguale, std::string(v.natura));
    auto voci = ctx.hnd_pc.scorri(IndicePianoConti::Descrizione, sel);
    for (const RecPianoConti& r : voci) {
        if (r.tipo_conto == accounts::TIPO_MASTRO || r.tipo_conto == accounts::TIPO_CONTO) continue;
        // The opening restates what the accounts started the year with, the closings bring to zero
        // what they ended with.
        const double saldo = v.da_saldo_iniziale ? r.saldo_iniziale : r.saldo_finale;
        // Tested as `Valuta`, not as a double, so a tiny floating-point residue does not produce a
        // pair of lines.
        if (Valuta::da_double(saldo).zero()) continue;
        out.push_back({ctx.hnd_pc.chiave_record(), r.descrizione, saldo});
    }
    s.errore_archivio(voci.stato(), OP_LETTURA_DATI, ARCHIVIO_PIANO_CONTI, v.posizione + LETTURA_CONTO);
    return voci.stato();
}

}  // namespace

// The table is indexed by the value of `tipo`, so its rows must keep the order of the enum. Being
// static, it lets callers hold the returned reference.
const VoceChiusura& voce_chiusura(TipoChiusura tipo) {
    static const VoceChiusura voci[] = {
        {"Chiusura conti economici", "Profitti e perdite", accounts::NATURA_ECONOMICA, false,
         "Chiusura a profitti e perdite", journal::CAUSALE_CHIUSURA_ECONOMICI, 1041},
        {"Chiusura conti patrimoniali", "Bilancio di chiusura", accounts::NATURA_PATRIMONIALE, false,
         "Chiusura conto", journal::CAUSALE_CHIUSURA_PATRIMONIALI, 1053},
        {"Bilancio apertura conti patrimoniali", "Bilancio apertura", accounts::NATURA_PATRIMONIALE, true,
         "Bilancio apertura", journal::CAUSALE_BILANCIO_APERTURA, 1065},
    };
    return voci[static_cast<int>(tipo)];
}

// Reads and writes no archive: the lines depend on the arguments alone. Each balance gives two
// lines of equal amount on opposite sides, so the entry as a whole balances. A debit balance of
// 500 is closed with 500 in `avere` on the account and 500 in `dare` on the transit account; the
// opening swaps the sides.
std::vector<journal::RigaMovimento> righe_chiusura(TipoChiusura tipo, const std::vector<SaldoDaChiudere>& saldi,
                                                   const std::string& transitorio, const std::string& data_chiave,
                                                   const std::string& numero_documento) {
    const VoceChiusura& v = voce_chiusura(tipo);
    const bool apertura = v.da_saldo_iniziale;
    std::vector<journal::RigaMovimento> righe;
    // What the transit lines written so far did to the transit account's final balance.
    Valuta mosso_transitorio;
    for (const SaldoDaChiudere& voce : saldi) {
        Valuta saldo = Valuta::da_double(voce.saldo);
        // If the transit account is itself in the list, its balance as read is out of date by now.
        // Read as 100 in debit, after an account of 500 was closed onto it, it stands at 600.
        if (!apertura && voce.codice == transitorio) saldo += mosso_transitorio;
        // Tested again after the correction: a transit balance of -500 that has since received 500
        // needs no lines.
        if (saldo.zero()) continue;
        const Valuta importo = saldo.assoluto();
        // The closings bring the balance to zero from the other side; the opening entry puts it on its own.
        const bool conto_in_dare = apertura ? saldo > Valuta{} : saldo < Valuta{};

        journal::RigaMovimento conto;
        conto.codice_conto = voce.codice;
        conto.descrizione = v.descrizione_conto;
        conto.numero_documento = numero_documento;
        conto.data_documento = data_chiave;
        conto.senza_progressivi = apertura;
        // Copied before the amount is set, so that the transit line starts with both sides empty
        // and receives only the opposite one.
        journal::RigaMovimento transito = conto;
        (conto_in_dare ? conto.dare : conto.avere) = importo;
        transito.codice_conto = transitorio;
        // Carries the description of the account being closed, so the transit account's lines show
        // where each amount came from.
        transito.descrizione = voce.descrizione;
        transito.riferimento_partita = transitorio + data_chiave + numero_documento;
        // The copy brought along the opening's flag from the account's line; the transit line
        // clears it in every run.
        transito.senza_progressivi = false;
        (conto_in_dare ? transito.avere : transito.dare) = importo;

        if (!apertura) {
            // Covers the case where the account is the transit account itself: its own line moves
            // the same balance as the transit line does.
            if (voce.codice == transitorio) mosso_transitorio += conto.dare - conto.avere;
            mosso_transitorio += transito.dare - transito.avere;
        }
        righe.push_back(std::move(conto));
        righe.push_back(std::move(transito));
    }
    return righe;
}

// Shows no message, so it can be used inside the unit. An empty result covers both an entry not
// found and one that is not a sub-account; `ctx.stato_archivio` tells the two apart.
std::string conto_transitorio(Contesto& ctx, const std::string& descrizione) {
    auto trovata = accounts::cerca_voce(ctx, descrizione);
    if (!trovata || trovata->voce.tipo_conto != accounts::TIPO_SOTTOCONTO) return {};
    return trovata->codice;
}

std::string testo_transitorio_mancante(TipoChiusura tipo, const std::string& descrizione) {
    // A chart made before the transit accounts were shipped, or one renamed since, lacks it.
    const bool economico = std::string(voce_chiusura(tipo).natura) == accounts::NATURA_ECONOMICA;
    return "Il conto transitorio \"" + descrizione + "\" non esiste nel piano dei conti: va registrato, con questa "
           "descrizione, come sottoconto di un conto " + (economico ? "economico" : "patrimoniale") +
           " dal menù Piano conti, voce Registrazione; poi si ripete l'operazione";
}

std::string testo_transitorio_non_sottoconto(const std::string& descrizione) {
    return "Il conto transitorio \"" + descrizione + "\" non è un sottoconto";
}

// No value means the account is accepted. Otherwise the reason has already been shown, and the
// caller only has to return the outcome.
std::optional<EsitoChiusura> rifiuta_transitorio(Contesto& ctx, TipoChiusura tipo, const std::string& descrizione) {
    std::string motivo;
    if (descrizione.empty()) {
        motivo = MSG_TRANSITORIO_VUOTO;
    } else if (auto trovata = accounts::cerca_voce(ctx, descrizione)) {
        if (trovata->voce.tipo_conto == accounts::TIPO_SOTTOCONTO) return std::nullopt;
        motivo = testo_transitorio_non_sottoconto(descrizione);
    } else if (ctx.stato_archivio == STATO_NON_TROVATO || ctx.stato_archivio == STATO_CHIAVE_TROPPO_LUNGA) {
        // A description too long for the key cannot belong to any entry, so it gets the same
        // answer as one not found.
        motivo = testo_transitorio_mancante(tipo, descrizione);
    } else {
        // Not a missing account: the chart could not be read.
        errore_archivio(ctx, ctx.stato_archivio, OP_LETTURA_DATI, ARCHIVIO_PIANO_CONTI,
                        voce_chiusura(tipo).posizione + RICERCA_TRANSITORIO);
        return EsitoChiusura::Fallita;
    }
    ctx.beep();
    ctx.messaggio(motivo, MSG_ATTENZIONE, "Errore");
    return EsitoChiusura::ContoNonValido;
}

// Also true when the control record cannot be read: the error is shown and the run counts as not
// available.
bool gia_effettuata(Contesto& ctx, TipoChiusura tipo) {
    Segnalazioni s;
    RecControlloAnno ct;
    int st = leggi_controllo(ctx, tipo, ct, s);
    s.mostra(ctx);
    return st != STATO_OK || flag_di(ct, tipo) == FLAG_ESEGUITO;
}

EsitoChiusura registra_chiusura(Contesto& ctx, TipoChiusura tipo, const DatiChiusura& dati, std::string* numero,
                                Registrato* registrato) {
    const VoceChiusura& v = voce_chiusura(tipo);
    // Shared by the check before the unit and the repeated one inside it, so both give the same
    // message and outcome.
    auto gia = [&] {
        ctx.beep();
        ctx.messaggio(MSG_OPERAZIONE_GIA_EFFETTUATA, MSG_ATTENZIONE, "Errore");
        return EsitoChiusura::GiaEffettuata;
    };
    {
        // No unit is open yet, so messages are shown at once.
        Segnalazioni s;
        RecControlloAnno ct;
        const int st = leggi_controllo(ctx, tipo, ct, s);
        s.mostra(ctx);
        if (st != STATO_OK) return EsitoChiusura::Fallita;
        if (flag_di(ct, tipo) == FLAG_ESEGUITO) return gia();
    }
    if (auto rifiuto = rifiuta_transitorio(ctx, tipo, dati.conto_transitorio)) return *rifiuto;
    std::string data = dati.data;
    if (!controlla_data_esercizio(ctx, data)) return EsitoChiusura::DataNonValida;
    const std::string data_chiave = data_a_chiave(data);

    // Taken before the journal is opened and kept as a local, so it spans the whole posting.
    companies::UsoEsclusivo uso(*ctx.store, ctx.codice_azienda);
    if (!uso.preso()) {
        ctx.beep();
        ctx.messaggio(companies::MESSAGGIO_ARCHIVI_IN_USO, MSG_ATTENZIONE, "Errore");
        return EsitoChiusura::InUso;
    }

    journal::PrimaNota prima_nota(ctx);
    if (prima_nota.stato() != STATO_OK) return EsitoChiusura::Fallita;  // reported by the opening
    journal::PosizioniErrore pos;
    // Gives the journal this run's numbers, so an error raised while posting the lines points to
    // the closing that caused it.
    pos.lettura_contatore = v.posizione + LETTURA_CONTATORE;
    pos.scrittura_contatore = v.posizione + SCRITTURA_CONTATORE;
    pos.scrittura_riga = v.posizione + SCRITTURA_RIGA;
    prima_nota.imposta_posizioni(pos);

    // Messages wait until the unit is over: other PCs wait on an open write.
    Segnalazioni s;
    // Starts as failed: a step that goes wrong only has to change `st`, and the outcome is already
    // right.
    EsitoChiusura esito = EsitoChiusura::Fallita;
    std::string registrazione;
    {
        UnitaDiLavoro unita(ctx.hnd_pr);
        int st = unita.stato();
        s.errore_archivio(st, OP_REGISTRAZIONE_DATI, ARCHIVIO_MOV_CONTABILI, v.posizione + SCRITTURA_RIGA);
        RecControlloAnno ct;
        // Another workstation may have run it since the check.
        if (st == STATO_OK) st = leggi_controllo(ctx, tipo, ct, s);
        std::string transitorio;
        if (st == STATO_OK && flag_di(ct, tipo) == FLAG_ESEGUITO) {
            esito = EsitoChiusura::GiaEffettuata;
            // Not an archive status, just a value other than OK that makes the remaining steps and
            // the confirmation be skipped. `esito` already holds the reason, and no archive error
            // is collected.
            st = -1;
        }
        if (st == STATO_OK) {
            // Looked up again, because the chart may have changed since the first check.
            transitorio = conto_transitorio(ctx, dati.conto_transitorio);
            if (transitorio.empty()) {
                // An entry that exists but is not a sub-account leaves the archive status at OK,
                // so it is turned into not found; otherwise the steps below would go on with an
                // empty code.
                st = ctx.stato_archivio == STATO_OK ? STATO_NON_TROVATO : ctx.stato_archivio;
                s.errore_archivio(st, OP_LETTURA_DATI, ARCHIVIO_PIANO_CONTI, v.posizione + RICERCA_TRANSITORIO);
            }
        }
        std::vector<SaldoDaChiudere> saldi;
        // Read within the unit that posts the lines, so the amounts match the balances they close.
        if (st == STATO_OK) st = saldi_da_chiudere(ctx, tipo, saldi, s);
        journal::Movimento m{data_chiave, v.tipo_documento, {}, {}};
        if (st == STATO_OK) {
            m.righe = righe_chiusura(tipo, saldi, transitorio, data_chiave, dati.numero_documento);
            if (m.righe.empty()) {
                // With nothing to close, the mark is not set either, and the run can be repeated
                // later.
                esito = EsitoChiusura::NessunConto;
                st = -1;
            }
        }
        if (st == STATO_OK) st = prima_nota.registra(m, registrazione, &s);
        // Marked only once the entry has gone through, and before the confirmation that ends the
        // unit.
        if (st == STATO_OK) st = segna_controllo(ctx, tipo, data_chiave, s);
        if (st == STATO_OK) {
            st = unita.conferma();
            s.errore_archivio(st, OP_REGISTRAZIONE_DATI, ARCHIVIO_MOV_CONTABILI, v.posizione + SCRITTURA_RIGA);
        }
        if (st == STATO_OK) esito = EsitoChiusura::Registrata;
        // Filled in after the confirmation, so the caller is never told of an entry that was not
        // kept.
        if (st == STATO_OK && registrato) journal::registrato(*registrato, m);
    }
    s.mostra(ctx);
    if (esito == EsitoChiusura::GiaEffettuata) return gia();
    if (esito != EsitoChiusura::Registrata) return esito;
    // The caller's number is touched only on success; until then it is held in a local.
    if (numero) *numero = registrazione;
    if (tipo == TipoChiusura::ChiusuraEconomici) ctx.messaggio(MSG_PASSO_SUCCESSIVO, MSG_INFORMAZIONE, "");
    return esito;
}

}  // namespace reports
