/*
 * Writes postings to the journal as one record per line, keyed by a running number, and reads,
 * removes or replaces them by posting number. A posting is named after its first line, and the
 * last number used sits in a counter record of ctx_.hnd_pr, read before the lines are written and
 * stored again after them. The writing and removing entry points open a unit of work, do their
 * steps inside it and confirm it only when they succeeded, so that lines, account totals, entry
 * rows and counters change together. The constructor's opening status stays in stato_ and is
 * tested before any file is used. Messages collect in the caller's Segnalazioni if one is passed,
 * otherwise in a local one shown at the end.
 */
#include "journal/movimenti.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "accounts/progressivi.h"
#include "core/contatori.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "core/store/records/contatore.h"
#include "core/testo.h"
#include "journal/libro_giornale.h"
#include "journal/pagamenti.h"
#include "journal/revisione_pagamenti.h"
#include "journal/voci_rilasciate.h"

namespace journal {

using namespace core;

// Postings of these two types also go into the company's record of payments, so the answer decides
// how far the unit of work has to extend as well as what scrivi hands to that record.
bool paga_documenti(const std::string& tipo) {
    return tipo == CAUSALE_INCASSO_FATTURA || tipo == CAUSALE_PAGAMENTO_FATTURA;
}

// For these types the line's place in the journal comes from the protocol number instead of the
// document number (see parte_giornale).
bool tipo_acquisto(const std::string& tipo) {
    return tipo == CAUSALE_FATTURA_ACQUISTO || tipo == CAUSALE_NOTA_CREDITO_FORNITORE ||
           tipo == CAUSALE_COSTO_IVA_INDETRAIBILE_NC;
}

namespace {

// Lines of these types get an empty riferimento_partita unless they bring their own, so they do
// not open or join an item built from account, date and number.
bool tipo_chiusura(const std::string& tipo) {
    return tipo == CAUSALE_CHIUSURA_ECONOMICI || tipo == CAUSALE_CHIUSURA_PATRIMONIALI ||
           tipo == CAUSALE_BILANCIO_APERTURA;
}

}  // namespace

// Second half of the journal key, after the date. A purchase with protocol "15" gives "015", a
// supplier payment gives one fixed text whatever its document, and any other type uses its
// document number unchanged.
std::string parte_giornale(const std::string& tipo_documento, const std::string& numero_documento,
                           const std::string& numero_protocollo) {
    if (tipo_acquisto(tipo_documento)) return "0" + numero_protocollo;
    if (tipo_documento == CAUSALE_PAGAMENTO_FATTURA) return PARTE_GIORNALE_PAGAMENTI;
    return numero_documento;
}

// Fills a journal record from the posting's shared fields and one line's own. The record's key is
// not part of it: the caller chooses that when it inserts. Amounts pass from Valuta to double
// here, and togli converts them back.
RecMovContabile riga_giornale(const Movimento& m, const RigaMovimento& r, const std::string& numero_registrazione) {
    RecMovContabile rec;
    rec.data_registrazione = m.data_registrazione;
    rec.numero_documento = r.numero_documento;
    rec.data_documento = r.data_documento;
    rec.numero_protocollo = r.numero_protocollo;
    rec.codice_conto = r.codice_conto;
    rec.importo_dare = r.dare.in_double();
    rec.importo_avere = r.avere.in_double();
    rec.numero_registrazione = numero_registrazione;
    rec.descrizione = r.descrizione;
    // A reference supplied by the line wins even when its text is empty, because its presence is
    // tested and not its content. The default joins account, document date and document number
    // with no separator.
    rec.riferimento_partita = r.riferimento_partita
                                  ? *r.riferimento_partita
                                  : tipo_chiusura(m.tipo_documento)
                                        ? std::string{}
                                        : r.codice_conto + r.data_documento + r.numero_documento;
    rec.chiave_conto_data = r.codice_conto + m.data_registrazione;
    // With the date in front, lines of one day stand together in key order and the second part
    // orders them within the day.
    rec.chiave_giornale =
        m.data_registrazione +
        (r.parte_giornale ? *r.parte_giornale
                          : parte_giornale(m.tipo_documento, r.numero_documento, r.numero_protocollo));
    rec.tipo_documento = m.tipo_documento;
    rec.registro_iva = r.registro_iva;
    rec.iva_differita = r.iva_differita;
    rec.campo_riservato = r.voce_rilasciata;
    return rec;
}

// Works on the integer count of ten-thousandths, so neither rounding nor the locale can alter the
// text. The first character is the sign position: a minus, or a space for zero and above.
std::string testo_importo_riga(Valuta v) {
    int64_t d = v.decimillesimi();
    std::string out = d < 0 ? "-" : " ";
    if (d < 0) d = -d;
    int64_t intera = d / Valuta::SCALA;
    int64_t frazione = d % Valuta::SCALA;
    // A zero before the point is dropped if decimals follow: 0.5 becomes " .5" and -0.5 becomes
    // "-.5", while plain zero still gives " 0".
    if (intera != 0 || frazione == 0) out += std::to_string(intera);
    if (frazione != 0) {
        // Adding the scale keeps the leading zeros of the fraction. With a scale of 10000, 0.05
        // has fraction 500: 10500 loses its first digit to give "0500", and trimming the trailing
        // zeros leaves "05". A nonzero fraction has at least one digit that stops the trimming.
        std::string cifre = std::to_string(frazione + Valuta::SCALA).substr(1);
        cifre.erase(cifre.find_last_not_of('0') + 1);
        out += "." + cifre;
    }
    return out;
}

// Reads an amount back from text. Empty or unreadable text yields a zero amount and no error, so a
// caller cannot tell it from a real zero. Text holding a comma goes to Valuta's own parser
// instead.
Valuta importo_da_riga(const std::string& testo) {
    std::string t = senza_spazi(testo);
    if (t.empty()) return {};
    if (t.find(',') != std::string::npos) return Valuta::da_testo(t).value_or(Valuta{});
    // The decimal point of the stored form; never the process locale.
    double v = 0;
    const char* inizio = t.data();
    // from_chars accepts a leading minus but not a plus, so the plus is stepped over first.
    if (*inizio == '+') ++inizio;
    auto [fine, errore] = std::from_chars(inizio, t.data() + t.size(), v);
    // The whole text must be consumed: "12.5x" gives zero, not 12.5.
    if (errore != std::errc{} || fine != t.data() + t.size()) return {};
    return Valuta::da_double(v);
}

// ---------------------------------------------------------------------------------------------------------------

namespace {
// Reports the exhausted counter and returns a status other than STATO_OK, which keeps the
// surrounding unit of work from being confirmed.
int contatore_esaurito(Segnalazioni& s, const char* chiave) {
    s.messaggio(std::string("Il contatore \"") + chiave + "\" ha superato il numero più alto che l'archivio " +
                    "può registrare: registrazione non eseguita.",
                MSG_CRITICO, "Errore");
    return STATO_CHIAVE_TROPPO_LUNGA;
}
}  // namespace

// The second file is opened only after the first succeeded, so stato_ holds the first failure.
PrimaNota::PrimaNota(Contesto& ctx) : ctx_(ctx) {
    stato_ = apri_mov_contabili(ctx_, mc_);
    if (stato_ == STATO_OK) stato_ = apri_righe_documento(ctx_, tt_);
}

PrimaNota::~PrimaNota() {
    chiudi_mov_contabili(ctx_, mc_);
    chiudi_righe_documento(ctx_, tt_);
}

// With a rinvio the messages already went to the caller's object, and showing them is left to the
// caller.
void PrimaNota::fine(Segnalazioni& proprie, Segnalazioni* rinvio) {
    if (!rinvio) proprie.mostra(ctx_);
}

// Whether a posting can start under `numero`: STATO_OK when no line bears it as its key and no line or entry row
// as its posting, STATO_CHIAVE_ESISTENTE when one is found. Any other status is a read that failed, in the file
// `archivio`.
int PrimaNota::numero_libero(int32_t numero, int& archivio) {
    // Turns a lookup result into an answer about the number: not found means free, found means
    // taken, and any other status passes through as a failed read.
    auto preso = [](int s) { return s == STATO_NON_TROVATO ? STATO_OK : s == STATO_OK ? STATO_CHIAVE_ESISTENTE : s; };
    archivio = ARCHIVIO_MOV_CONTABILI;
    RecMovContabile m;
    // The number is looked up in two forms: zero-filled as a line key, and as plain text such as
    // "42" in the posting number index. A number can be in use as a line of another posting
    // without naming a posting itself.
    int s = preso(mc_.leggi_uguale(chiave_con_zeri(numero), m));
    const std::string n = std::to_string(numero);
    if (s == STATO_OK) s = preso(mc_.leggi_uguale(n, m, IndiceMovContabile::NumeroRegistrazione));
    if (s != STATO_OK) return s;
    // Set before the read, so that a failure is reported against this file. Entry rows can outlive
    // their lines when conserva_righe_ is set, and their number must then still count as taken.
    archivio = ARCHIVIO_RIGHE_DOCUMENTO;
    RecRigaDocumento t;
    return preso(tt_.leggi_uguale(n, t, IndiceRigaDocumento::NumeroRegistrazione));
}

// The first number after `ultimo` under which a posting can start, into `ultimo`. Only a line found means a
// number is taken: a journal that cannot be read stops the posting at once.
int PrimaNota::prossimo_libero(int64_t& ultimo, Segnalazioni& s) {
    for (;;) {
        ++ultimo;
        // Tested in 64 bits before the cast below, so a number too large for the key ends the
        // search instead of being narrowed to a wrong value.
        if (!numero_nella_chiave(ultimo, FormatoChiave::Zeri8)) return contatore_esaurito(s, CHIAVE_CONTATORE_MC);
        int archivio = ARCHIVIO_MOV_CONTABILI;
        int st = numero_libero(static_cast<int32_t>(ultimo), archivio);
        if (st == STATO_CHIAVE_ESISTENTE) continue;
        if (st != STATO_OK) s.errore_archivio(st, OP_LETTURA_DATI, archivio, posizioni_.scrittura_riga);
        return st;
    }
}

// A posting without lines returns STATO_OK with `numero` empty, since scrivi then has nothing to
// number.
int PrimaNota::registra(const Movimento& m, std::string& numero, Segnalazioni* rinvio) {
    return esegui(numero, rinvio, [&](Segnalazioni& s) { return scrivi(m, numero, s); },
                  paga_documenti(m.tipo_documento) ? Estensione::Connessione : Estensione::SoloDatabase);
}

// The records are taken by value because the writing step puts the new posting numbers into them.
// On success `numero` holds the number of the last one.
int PrimaNota::registra_riportate(std::vector<RecMovContabile> righe, std::string& numero,
                                  Segnalazioni* rinvio) {
    return esegui(numero, rinvio, [&](Segnalazioni& s) { return scrivi_riportate(righe, numero, s); });
}

// Common frame of the two registering calls: it opens the unit, runs `scrittura`, and confirms
// only on STATO_OK. The final status is also left in ctx_.stato_archivio, including when the files
// never opened.
int PrimaNota::esegui(std::string& numero, Segnalazioni* rinvio, const std::function<int(Segnalazioni&)>& scrittura,
                      Estensione estensione) {
    Segnalazioni proprie;
    Segnalazioni& s = rinvio ? *rinvio : proprie;
    numero.clear();
    int esito = stato_;
    if (esito == STATO_OK) {  // a failed opening was reported when it happened
        // A posting writes only year files, but a collection's or payment's record of what it paid: locking the
        // company's database for every posting would make every commit a two-database one.
        UnitaDiLavoro unita(ctx_.hnd_pr, estensione);
        esito = unita.stato();
        if (esito == STATO_OK) esito = scrittura(s);
        if (esito == STATO_OK) esito = unita.conferma();
        if (esito != STATO_OK) {
            // Added only when no step has reported anything, which covers failures of the unit
            // itself without doubling a more precise message.
            if (s.vuota()) s.errore_archivio(esito, OP_REGISTRAZIONE_DATI, ARCHIVIO_MOV_CONTABILI,
                                             posizioni_.scrittura_riga);
            // scrivi sets the number before its first insert, so a later failure has to take it
            // back.
            numero.clear();
        }
    }
    ctx_.stato_archivio = esito;
    fine(proprie, rinvio);
    return esito;
}

// Must run inside a unit of work opened by the caller, because it returns at the first error and
// leaves the earlier writes to be dropped with the unit.
int PrimaNota::scrivi(const Movimento& m, std::string& numero, Segnalazioni& s) {
    if (m.righe.empty()) return STATO_OK;
    File<RecContatore>& pr = ctx_.hnd_pr;
    auto leggi_contatore = [&](const char* chiave, RecContatore& c, int posizione) {
        int st = pr.leggi_uguale(chiave, c);
        if (st != STATO_OK) s.errore_archivio(st, OP_LETTURA_DATI, ARCHIVIO_PROGRESSIVI, posizione);
        return st;
    };
    auto esaurito = [&](const char* chiave) { return contatore_esaurito(s, chiave); };

    RecContatore cmc;
    int st = leggi_contatore(CHIAVE_CONTATORE_MC, cmc, posizioni_.lettura_contatore);
    if (st != STATO_OK) return st;
    int64_t ultimo = cmc.valore;
    // The posting number is its first line's number; a counter behind the file must not merge two postings.
    st = prossimo_libero(ultimo, s);
    if (st != STATO_OK) return st;
    numero = std::to_string(ultimo);

    std::vector<RecMovContabile> scritte;
    for (std::size_t i = 0; i < m.righe.size(); ++i) {
        const RigaMovimento& r = m.righe[i];
        RecMovContabile rec = riga_giornale(m, r, numero);
        // Copies are kept only for types that pay documents; for the others the payment record
        // step below receives an empty list.
        if (paga_documenti(m.tipo_documento)) scritte.push_back(rec);
        // The first line uses the number just found free; later lines step on from it. With the
        // counter at 100, 101 free and 102 taken, three lines get keys 101, 103 and 104, all carry
        // posting number "101", and the counter ends at 104.
        if (i > 0) ++ultimo;
        for (;;) {
            if (!numero_nella_chiave(ultimo, FormatoChiave::Zeri8)) return esaurito(CHIAVE_CONTATORE_MC);
            const std::string chiave = chiave_con_zeri(ultimo);
            st = inserimento_verificato(mc_, chiave, mc_.scrivi(chiave, rec, INSERISCI));
            if (st != STATO_CHIAVE_ESISTENTE) break;
            ++ultimo;  // a line number already taken: the line keeps its posting number
        }
        if (st != STATO_OK) {
            s.errore_archivio(st, OP_REGISTRAZIONE_DATI, ARCHIVIO_MOV_CONTABILI, posizioni_.scrittura_riga);
            return st;
        }
        // A line flagged this way is written to the journal but leaves the account's totals as
        // they are. A failure in the update returns without a message from here, as `s` is passed
        // along.
        if (!r.senza_progressivi) {
            st = accounts::aggiorna_progressivi(ctx_, ctx_.hnd_pc, r.codice_conto, r.dare, r.avere, &s);
            if (st != STATO_OK) return st;
        }
    }
    // The cast cannot lose digits: each number used has passed the key range test. The counter
    // stores the last number used, and the next posting starts one above it.
    cmc.valore = static_cast<int32_t>(ultimo);
    st = pr.scrivi(CHIAVE_CONTATORE_MC, cmc, SCRIVI);
    if (st != STATO_OK) {
        s.errore_archivio(st, OP_REGISTRAZIONE_DATI, ARCHIVIO_PROGRESSIVI, posizioni_.scrittura_contatore);
        return st;
    }
    // What it paid, in the company's record every year reads.
    st = registra_righe_pagamento(ctx_, scritte);
    if (st != STATO_OK) {
        s.errore_archivio(st, OP_REGISTRAZIONE_DATI, ARCHIVIO_PAGAMENTI_DOCUMENTI, posizioni_.scrittura_riga);
        return st;
    }

    // Without entry rows their counter is neither read nor written.
    if (m.righe_documento.empty()) return STATO_OK;
    RecContatore cdati;
    st = leggi_contatore(CHIAVE_CONTATORE_DATI, cdati, posizioni_.lettura_dati);
    if (st != STATO_OK) return st;
    int64_t dati = cdati.valore;
    for (const RigaDocumento& celle : m.righe_documento) {
        // The posting number is what ties an entry row to its posting; the row's own key comes
        // from a separate counter.
        RecRigaDocumento t{numero, celle[0], celle[1], celle[2], celle[3]};
        // A taken key is skipped and the next number tried, so a counter that lags behind the file
        // does not stop the posting.
        do {
            ++dati;
            if (!numero_nella_chiave(dati, FormatoChiave::Spazio)) return esaurito(CHIAVE_CONTATORE_DATI);
            const std::string chiave = chiave_con_spazio(dati);
            st = inserimento_verificato(tt_, chiave, tt_.scrivi(chiave, t, INSERISCI));
        } while (st == STATO_CHIAVE_ESISTENTE);
        if (st != STATO_OK) {
            s.errore_archivio(st, OP_REGISTRAZIONE_DATI, ARCHIVIO_RIGHE_DOCUMENTO,
                              posizioni_.scrittura_riga_documento);
            return st;
        }
    }
    cdati.valore = static_cast<int32_t>(dati);
    st = pr.scrivi(CHIAVE_CONTATORE_DATI, cdati, SCRIVI);
    if (st != STATO_OK) s.errore_archivio(st, OP_REGISTRAZIONE_DATI, ARCHIVIO_PROGRESSIVI, posizioni_.scrittura_dati);
    return st;
}

// Unlike scrivi, gives each record a posting number of its own and stores it otherwise as
// received, without touching account totals, entry rows or the payment record. It too relies on
// the caller's unit of work.
int PrimaNota::scrivi_riportate(std::vector<RecMovContabile>& righe, std::string& numero, Segnalazioni& s) {
    if (righe.empty()) return STATO_OK;
    RecContatore cmc;
    int st = ctx_.hnd_pr.leggi_uguale(CHIAVE_CONTATORE_MC, cmc);
    if (st != STATO_OK) {
        s.errore_archivio(st, OP_LETTURA_DATI, ARCHIVIO_PROGRESSIVI, posizioni_.lettura_contatore);
        return st;
    }
    int64_t ultimo = cmc.valore;
    for (RecMovContabile& rec : righe) {
        // One line, one posting: its number must be free both as a line key and as a posting number.
        st = prossimo_libero(ultimo, s);
        if (st != STATO_OK) return st;
        numero = std::to_string(ultimo);
        rec.numero_registrazione = numero;
        // prossimo_libero has just found this number free, so an existing key is treated here as
        // an error and not skipped.
        st = mc_.scrivi(chiave_con_zeri(ultimo), rec, INSERISCI);
        if (st != STATO_OK) {
            s.errore_archivio(st, OP_REGISTRAZIONE_DATI, ARCHIVIO_MOV_CONTABILI, posizioni_.scrittura_riga);
            return st;
        }
    }
    // The counter once, after the last line: the unit of work keeps it and the lines together.
    cmc.valore = static_cast<int32_t>(ultimo);
    st = ctx_.hnd_pr.scrivi(CHIAVE_CONTATORE_MC, cmc, SCRIVI);
    if (st != STATO_OK)
        s.errore_archivio(st, OP_REGISTRAZIONE_DATI, ARCHIVIO_PROGRESSIVI, posizioni_.scrittura_contatore);
    return st;
}

// `out` is reset first, so after a failed read it holds only the number and what was read until
// then. A posting without journal lines counts as not found, even if entry rows bear its number.
int PrimaNota::leggi(const std::string& numero, MovimentoRegistrato& out) {
    out = MovimentoRegistrato{numero, {}, {}};
    if (stato_ != STATO_OK) return stato_;
    if (numero.empty()) return STATO_NON_TROVATO;
    RecMovContabile rec;
    int s = mc_.leggi_uguale(numero, rec, IndiceMovContabile::NumeroRegistrazione);
    // The index walk runs on into the next posting, so the number is compared on each record to
    // stop it.
    while (s == STATO_OK && rec.numero_registrazione == numero) {
        out.righe.push_back({mc_.chiave_record(), rec});
        s = mc_.successivo(rec, IndiceMovContabile::NumeroRegistrazione);
    }
    // Not found after the loop only means that the index ended, which is a normal finish.
    if (s != STATO_OK && s != STATO_NON_TROVATO) return s;
    if (out.righe.empty()) return STATO_NON_TROVATO;

    // Entry rows in the order written: their keys are " " & the number, so " 100" sorts before " 99" as text.
    std::vector<std::pair<int64_t, RigaDocumento>> righe;
    RecRigaDocumento t;
    s = tt_.leggi_uguale(numero, t, IndiceRigaDocumento::NumeroRegistrazione);
    while (s == STATO_OK && t.numero_registrazione == numero) {
        // atoll skips the leading space of the key, so " 99" and " 100" compare as 99 and 100.
        righe.push_back({std::atoll(tt_.chiave_record().c_str()), {t.colonna_1, t.colonna_2, t.colonna_3, t.colonna_4}});
        s = tt_.successivo(t, IndiceRigaDocumento::NumeroRegistrazione);
    }
    if (s != STATO_OK && s != STATO_NON_TROVATO) return s;
    std::stable_sort(righe.begin(), righe.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [n, r] : righe) out.righe_documento.push_back(std::move(r));
    return STATO_OK;
}

namespace {
// Compares keys and every field of the generic row form, in order, so one changed value or a
// different line order makes the postings differ.
bool stesse_righe(const std::vector<RigaGiornale>& a, const std::vector<RigaGiornale>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        Riga ra, rb;
        detail::record_in_riga(a[i].rec, ra);
        detail::record_in_riga(b[i].rec, rb);
        if (a[i].chiave != b[i].chiave || ra.size() != rb.size()) return false;
        for (std::size_t k = 0; k < ra.size(); ++k)
            if (ra[k].tipo != rb[k].tipo || ra[k].intero != rb[k].intero || ra[k].reale != rb[k].reale ||
                ra[k].testo != rb[k].testo)
                return false;
    }
    return true;
}
}  // namespace

// Removes the posting only if it is still as the caller read it. It reads the posting again inside
// the caller's unit and answers Cambiato, with nothing written, if another change came in between.
// Errors are reported here, and the caller must not confirm unless the answer is Fatto.
EsitoMovimento PrimaNota::togli(const MovimentoRegistrato& letto, Segnalazioni& s,
                                const std::function<bool(const RecMovContabile&)>& con_progressivi) {
    MovimentoRegistrato ora;
    int st = leggi(letto.numero, ora);
    // Not found is let through: the fresh copy then has no lines, and the comparison below answers
    // Cambiato for a posting deleted meanwhile.
    if (st != STATO_OK && st != STATO_NON_TROVATO) {
        s.errore_archivio(st, OP_LETTURA_DATI, ARCHIVIO_MOV_CONTABILI, posizioni_.cancellazione_riga);
        return EsitoMovimento::Fallito;
    }
    // An empty `letto` is refused first, since two empty lists would compare equal and front()
    // below needs a line.
    if (letto.righe.empty() || !stesse_righe(ora.righe, letto.righe)) return EsitoMovimento::Cambiato;
    // A posting the journal book printed for good stays as printed: the book's pages and totals hold it. Any
    // revision writes the posting anew, under a number no print holds, so it is refused whole, naming every print
    // that holds it.
    const std::string stampata = rifiuto_registrazione(ctx_, ora.righe.front().rec, st, true);
    if (st != STATO_OK) {
        s.errore_archivio(st, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, posizioni_.cancellazione_riga);
        return EsitoMovimento::Fallito;
    }
    if (!stampata.empty()) {
        s.messaggio(stampata, MSG_ATTENZIONE, "Attenzione");
        return EsitoMovimento::Fallito;
    }
    for (const RigaGiornale& r : ora.righe) {
        // An empty function means that every line's amounts are taken back; otherwise the caller
        // chooses line by line.
        if (!con_progressivi || con_progressivi(r.rec)) {
            // Amounts are negated in their own column, not swapped: a debit of 100 is undone by a
            // debit of -100, which brings both column totals back, not just the balance.
            st = accounts::aggiorna_progressivi(ctx_, ctx_.hnd_pc, r.rec.codice_conto,
                                                -Valuta::da_double(r.rec.importo_dare),
                                                -Valuta::da_double(r.rec.importo_avere), &s);
            if (st != STATO_OK) return EsitoMovimento::Fallito;
        }
        st = mc_.cancella(r.chiave);
        if (st != STATO_OK) {
            s.errore_archivio(st, OP_CANCELLAZIONE_DATI, ARCHIVIO_MOV_CONTABILI, posizioni_.cancellazione_riga);
            return EsitoMovimento::Fallito;
        }
    }
    if (conserva_righe_) return EsitoMovimento::Fatto;  // no later posting takes their number (numero_libero)
    // The entry rows go with their posting: a later posting under the same number must not find them.
    RecRigaDocumento t;
    // Keys are gathered first and deleted afterwards, so that deleting does not disturb the walk
    // along the index.
    std::vector<std::string> chiavi;
    st = tt_.leggi_uguale(letto.numero, t, IndiceRigaDocumento::NumeroRegistrazione);
    while (st == STATO_OK && t.numero_registrazione == letto.numero) {
        chiavi.push_back(tt_.chiave_record());
        st = tt_.successivo(t, IndiceRigaDocumento::NumeroRegistrazione);
    }
    for (const auto& k : chiavi) {
        st = tt_.cancella(k);
        if (st != STATO_OK) {
            s.errore_archivio(st, OP_CANCELLAZIONE_DATI, ARCHIVIO_RIGHE_DOCUMENTO, posizioni_.cancellazione_riga);
            return EsitoMovimento::Fallito;
        }
    }
    return EsitoMovimento::Fatto;
}

namespace {
// A posting that moved deferred VAT may have paid the company's items: its unit takes the company too.
bool muove_iva_differita(const MovimentoRegistrato& m) {
    return std::any_of(m.righe.begin(), m.righe.end(), [](const RigaGiornale& r) {
        return r.rec.codice_conto == CONTO_IVA_ESIGIBILITA_DIFFERITA ||
               r.rec.codice_conto == CONTO_IVA_DETRAIBILITA_DIFFERITA;
    });
}
}  // namespace

// Deletes a posting and releases the payments tied to it, in one unit. If the files never opened
// it returns Fallito without a further message.
EsitoMovimento PrimaNota::elimina(const MovimentoRegistrato& letto, Segnalazioni* rinvio,
                                  const std::function<bool(const RecMovContabile&)>& con_progressivi) {
    Segnalazioni proprie;
    Segnalazioni& s = rinvio ? *rinvio : proprie;
    EsitoMovimento esito = EsitoMovimento::Fallito;
    if (stato_ == STATO_OK) {  // a failed opening was reported when it happened
        // Both flags come from the caller's copy because they choose the unit's extent before it
        // opens; togli then checks that this copy still matches the file.
        const bool voci = muove_iva_differita(letto);
        const bool paga = voci || (!letto.righe.empty() && paga_documenti(letto.righe.front().rec.tipo_documento));
        UnitaDiLavoro unita(ctx_.hnd_pr, paga ? Estensione::Connessione : Estensione::SoloDatabase);
        int st = unita.stato();
        if (st == STATO_OK) {
            esito = togli(letto, s, con_progressivi);
            // The parts it paid no longer name it, nor does the record.
            if (esito == EsitoMovimento::Fatto && !letto.righe.empty()) {
                const std::string& numero = letto.righe.front().rec.numero_registrazione;
                st = sciogli_pagamenti(ctx_, numero, voci);
                if (st == STATO_OK && paga) st = togli_pagamento_registrato(ctx_, ctx_.anno_lavoro, numero);
                if (st != STATO_OK) esito = EsitoMovimento::Fallito;
            }
            // A changed posting or a refusal gets here with st still STATO_OK, so the unit stays
            // unconfirmed and no archive error is added below.
            if (esito == EsitoMovimento::Fatto) st = unita.conferma();
        }
        if (st != STATO_OK) {
            s.errore_archivio(st, OP_CANCELLAZIONE_DATI, ARCHIVIO_MOV_CONTABILI, posizioni_.cancellazione_riga);
            esito = EsitoMovimento::Fallito;
        }
    }
    fine(proprie, rinvio);
    return esito;
}

// Replaces by removing the old posting and writing the new one under a new number: if posting 101
// is the last and the counter stands at 101, the revision becomes 102 or the next free one.
// `numero` returns it and is empty for any result but Fatto.
EsitoMovimento PrimaNota::sostituisci(const MovimentoRegistrato& letto, const Movimento& nuovo, std::string& numero,
                                      Segnalazioni* rinvio) {
    Segnalazioni proprie;
    Segnalazioni& s = rinvio ? *rinvio : proprie;
    numero.clear();
    EsitoMovimento esito = EsitoMovimento::Fallito;
    if (stato_ == STATO_OK) {  // a failed opening was reported when it happened
        // The parts a payment closed follow it to the posting written, or refuse a revision that leaves them. The
        // later years are attached before the unit: they hold the copies of the parts the transfer of open items
        // carried. The unit takes them, and the company's record of what paid each document.
        const bool paga = !letto.righe.empty() && tipo_pagamento(letto.righe.front().rec.tipo_documento);
        std::optional<CopieSuccessive> copie;
        // Declared ahead of the unit, so it is also destroyed after it and the attached years
        // outlast the unit that uses them.
        if (paga) copie.emplace(ctx_);
        const bool voci = paga && muove_iva_differita(letto);
        // Both sides count: the old posting may have paid documents that must be moved, and the
        // new one may pay some even if the old did not.
        const bool registro = paga || paga_documenti(nuovo.tipo_documento);
        UnitaDiLavoro unita(ctx_.hnd_pr, registro ? Estensione::Connessione : Estensione::SoloDatabase);
        int st = unita.stato();
        std::string rifiuto;
        if (st == STATO_OK && paga) {
            // Asked before togli, while the old posting is still in place, so a refusal leaves the
            // unit with nothing written.
            rifiuto = rifiuto_revisione_pagamenti(ctx_, letto, nuovo, st);
            if (st != STATO_OK) s.errore_archivio(st, OP_LETTURA_DATI, ARCHIVIO_MOV_CONTABILI, posizioni_.scrittura_riga);
            else if (!rifiuto.empty()) s.messaggio(rifiuto, MSG_ATTENZIONE, "Attenzione");
        }
        if (st == STATO_OK && rifiuto.empty()) {
            // The empty function takes back the totals of all old lines; scrivi then adds those of
            // the new ones.
            esito = togli(letto, s, {});
            if (esito == EsitoMovimento::Fatto) {
                st = scrivi(nuovo, numero, s);
                // The links can move only now, because the new number exists only once scrivi has
                // succeeded. Both moves go from the old number to the new one and come before the
                // confirmation, so no payment is left naming a removed posting.
                if (st == STATO_OK && paga)
                    st = sposta_pagamenti(ctx_, letto.righe.front().rec.numero_registrazione, nuovo, numero, voci,
                                          copie->anni());
                if (st == STATO_OK && paga)
                    st = sposta_pagamenti_registrati(ctx_, letto.righe.front().rec.numero_registrazione, numero);
                if (st == STATO_OK) st = unita.conferma();
            }
        }
        if (st != STATO_OK) {
            // scrivi reports its own errors, so the general one is added only when nothing has
            // been said yet.
            if (s.vuota()) s.errore_archivio(st, OP_REGISTRAZIONE_DATI, ARCHIVIO_MOV_CONTABILI,
                                             posizioni_.scrittura_riga);
            esito = EsitoMovimento::Fallito;
        }
        if (esito != EsitoMovimento::Fatto) numero.clear();
    }
    fine(proprie, rinvio);
    return esito;
}

}  // namespace journal
