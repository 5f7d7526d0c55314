/*
 * Lists, prints, changes and deletes instalments in the three due-date registers, through
 * templates written once and compiled for each record type they are used with. Small overloads at
 * the top hide what differs between the records. Lists and the print gather their lines first and
 * drop them all when a read fails. Changes and deletions run inside in_unita, ask cancello before
 * they write, and collect messages in a Segnalazioni that is shown once the file is closed. The
 * entry key at the end of a line is what leads back from a list to its entry.
 */
#include "duedates/registro.h"

#include <algorithm>

#include "accounts/nomi_conti.h"
#include "core/controlli.h"
#include "core/errori.h"
#include "core/print/colonne.h"
#include "core/store/file_dati.h"
#include "core/store/tracciato.h"
#include "core/testo.h"
#include "journal/pagamenti.h"

namespace duedates {

using namespace core;

namespace {

// Position numbers handed over with an archive status, one per operation, so that a reported error
// can be told from the others; con_registro supplies 1801 to 1806 for the change and the deletion.
constexpr int POSIZIONE_ELENCO = 1810;
constexpr int POSIZIONE_STAMPA = 1811;
constexpr int POSIZIONE_NOTE = 1812;
constexpr int POSIZIONE_ELIMINA_NOTE = 1813;
constexpr int POSIZIONE_NOMI = 1814;
// Must equal the number of stampa_riga calls in Pagine::intestazione: the line counter restarts
// from it on each page, and stampa compares the page length with it.
constexpr int RIGHE_INTESTAZIONE = 5;
// A string and not a char: the character takes two bytes in UTF-8, so the rule is built by
// appending it in a loop.
constexpr const char* MACRON = "\u00AF";
constexpr int LUNGHEZZA_INDICE_SCADENZA = 8;  // of the registers' due-date index

// What differs between the three registers' records.
bool aperta(const RecScadenzaClienteRd& r) { return r.riferimento_incasso.empty(); }
// No settlement reference is looked at in this register, so each entry counts as open and is
// listed, printed and totalled.
bool aperta(const RecScadenzaClienteRb&) { return true; }
bool aperta(const RecScadenzaFornitore& r) { return r.riferimento_pagamento.empty(); }
const std::string& codice_parte(const RecScadenzaClienteRd& r) { return r.codice_cliente; }
const std::string& codice_parte(const RecScadenzaClienteRb& r) { return r.codice_cliente; }
const std::string& codice_parte(const RecScadenzaFornitore& r) { return r.codice_fornitore; }
// Returned by value, unlike codice_parte: the customer overloads have no field to refer to, and a
// reference to their empty text would dangle.
std::string tipo_pagamento(const RecScadenzaClienteRd&) { return {}; }
std::string tipo_pagamento(const RecScadenzaClienteRb&) { return {}; }
std::string tipo_pagamento(const RecScadenzaFornitore& r) { return r.tipo_pagamento; }

// What the lists and the print read of an instalment: the fields of a line and the settlement reference, and only
// the open ones where the register keeps closed ones. `anche_chiuse`: closed ones too.
Selezione<RecScadenzaClienteRd> da_leggere(const RecScadenzaClienteRd*, bool anche_chiuse) {
    using R = RecScadenzaClienteRd;
    // The line builders and aperta may rely only on the fields named here; a new column needs its
    // field added to this selection too.
    Selezione<R> sel;
    sel.campi(&R::numero_documento, &R::data_documento, &R::codice_cliente, &R::importo, &R::data_scadenza,
              &R::riferimento_incasso);
    // The same test as aperta, an empty reference; the two have to change together or they
    // disagree on which entries are open.
    if (!anche_chiuse) sel.dove(&R::riferimento_incasso, Confronto::Uguale, "");
    return sel;
}
Selezione<RecScadenzaClienteRb> da_leggere(const RecScadenzaClienteRb*, bool) {
    using R = RecScadenzaClienteRb;
    Selezione<R> sel;
    sel.campi(&R::numero_documento, &R::data_documento, &R::codice_cliente, &R::importo, &R::data_scadenza);
    return sel;
}
Selezione<RecScadenzaFornitore> da_leggere(const RecScadenzaFornitore*, bool anche_chiuse) {
    using R = RecScadenzaFornitore;
    Selezione<R> sel;
    sel.campi(&R::numero_documento, &R::data_documento, &R::codice_fornitore, &R::importo, &R::data_scadenza,
              &R::tipo_pagamento, &R::riferimento_pagamento);
    if (!anche_chiuse) sel.dove(&R::riferimento_pagamento, Confronto::Uguale, "");
    return sel;
}

// Runs `f(archivio, numero_archivio, posizione_lettura, posizione_scrittura)` for the register.
template <class F>
auto con_registro(RegistroScadenze registro, F&& f) {
    // The callback is compiled for three archive types and must return the same type for each. The
    // supplier case leaves the switch for the last return, which gives the function a result on
    // every path.
    switch (registro) {
        case RegistroScadenze::ClientiRd:
            return f(SCADENZE_CLIENTI_RD, 1801, 1802);
        case RegistroScadenze::ClientiRb:
            return f(SCADENZE_CLIENTI_RB, 1803, 1804);
        case RegistroScadenze::Fornitori:
            break;
    }
    return f(SCADENZE_FORNITORI, 1805, 1806);
}

template <class R>
int apri_registro(Contesto& ctx, File<R>& h, const Archivio<R>& a) {
    return apri_file(ctx, h, a, a.numero == SCADENZE_CLIENTI_RD.numero   ? 32
                                : a.numero == SCADENZE_CLIENTI_RB.numero ? 35
                                                                          : 33);
}

// A text in a column: cut when wider, blanks on the right when narrower.
std::string colonna(const std::string& testo, int larghezza) {
    // Width is counted in characters, not bytes, so an accented name still fills its column. The
    // cut has to come first: the subtraction is unsigned, and a text longer than the column would
    // wrap it to an enormous count of blanks. "ABC" in 6 columns gets three blanks.
    std::string t = primi_caratteri(testo, static_cast<std::size_t>(larghezza));
    return t + std::string(static_cast<std::size_t>(larghezza) - lunghezza_utf8(t), ' ');
}

// Right-aligned; never cut.
std::string a_destra(const std::string& testo, int larghezza) {
    int n = static_cast<int>(lunghezza_utf8(testo));
    return n >= larghezza ? testo : std::string(static_cast<std::size_t>(larghezza - n), ' ') + testo;
}

// The 14 is built into the offsets of colonne_variazione, which has to follow if it changes.
std::string importo(const Valuta& v) { return a_destra(v.formatta(), 14); }
std::string importo(double v) { return importo(Valuta::da_double(v)); }

// An 8-character key such as "20240331" is shown as "31/03/2024". Text of another length, empty
// included, is not converted but padded or cut to 10 characters, so the columns after it stay in
// place.
std::string data(const std::string& chiave) {
    return chiave.size() == 8 ? formatta_data(chiave_a_data(chiave)) : colonna(chiave, 10);
}

// False for an empty text, so numero_formattato returns it unchanged and riga_nota does not turn
// it into "0".
bool cifre(const std::string& t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A numeric document number without its leading zeros ("######": zero shows nothing); any other as stored.
std::string numero_formattato(const std::string& numero) {
    // "000123" gives "123" and "000000" gives an empty text, while "12/A" comes back whole because
    // not all of it is digits.
    if (!cifre(numero)) return numero;
    auto i = numero.find_first_not_of('0');
    return i == std::string::npos ? std::string{} : numero.substr(i);
}

// A party's name in its 30-character column.
std::string nome_parte(accounts::NomiConti& nomi, const std::string& codice) { return colonna(nomi(codice), 30); }

// colonne_variazione repeats the sum of these widths, for customers 8 + 1 + 10 + 1 + 30 = 50 up to
// the amount, so a column changed here must be changed there. The key has to stay last, since
// chiave_della_riga cuts it from the end.
template <class R>
std::string riga_elenco(accounts::NomiConti& nomi, const R& r, const std::string& chiave, bool fornitori,
                        Impaginazione impaginazione) {
    const bool variazione = impaginazione == Impaginazione::Variazione;
    std::string numero = fornitori ? colonna(r.numero_documento, 16)
                                   : colonna(numero_formattato(r.numero_documento), variazione ? 8 : 6);
    std::string s = numero + " " + data(r.data_documento) + " " + nome_parte(nomi, codice_parte(r)) +
                    importo(r.importo) + " " + data(r.data_scadenza);
    // With the key still to follow, the payment type is held to 2 characters so that the key
    // starts at a fixed column; in the view it ends the line and needs no width.
    if (fornitori) s += " " + (variazione ? colonna(tipo_pagamento(r), 2) : tipo_pagamento(r));
    if (variazione) s += std::string(fornitori ? 7 : 9, ' ') + chiave;
    return s;
}

// Uses the due-date index twice: a look-up of the start date to learn the key of the entry found
// there, then a scan from that date that builds lines up to the cap. An empty result stands both
// for nothing due and for a failed read.
template <class R>
std::vector<std::string> elenca(Contesto& ctx, const Archivio<R>& a, bool fornitori, const std::string& inizio,
                                Impaginazione impaginazione) {
    std::vector<std::string> righe;
    File<R> h;
    if (apri_registro(ctx, h, a) != STATO_OK) return righe;
    const int massimo = impaginazione == Impaginazione::Vista ? RIGHE_VISTA : RIGHE_VARIAZIONE;
    int contate = 0;
    // The first entry of the register from the start date, open or not, is not counted when it is due on that
    // date itself. The scan below reads open entries only, so that entry is found first.
    std::string primo;
    {
        R r;
        // No entry on the start date is a normal case: primo stays empty and the scan begins at
        // the next date present. Other failures end the list here.
        int s = h.leggi_uguale(inizio, r, R::Indice::DataScadenza);
        if (s == STATO_OK) primo = h.chiave_record();
        if (s != STATO_OK && s != STATO_NON_TROVATO) {
            errore_archivio(ctx, s, OP_LETTURA_DATI, a.numero, POSIZIONE_ELENCO);
            chiudi_file(ctx, h, POSIZIONE_ELENCO);
            return righe;
        }
    }
    bool prima = true;
    accounts::NomiConti nomi(ctx, POSIZIONE_NOMI);
    // The null pointer only selects the da_leggere overload by its type and is never dereferenced.
    auto scorrimento = h.scorri_da(inizio, R::Indice::DataScadenza, da_leggere(static_cast<const R*>(nullptr), false));
    for (const R& r : scorrimento) {
        // Only the first entry the scan returns can escape the cap. When the entry found on the
        // start date is closed, the scan leaves it out, the keys differ and counting starts at
        // once. The view therefore holds up to 501 lines with the exempt entry and 500 without it.
        const bool sul_giorno = prima && h.chiave_record() == primo;
        prima = false;
        if (!aperta(r)) continue;
        righe.push_back(riga_elenco(nomi, r, h.chiave_record(), fornitori, impaginazione));
        // Stops at the first failed name look-up; letto then turns false and the lines already
        // built are dropped.
        if (nomi.fallita()) break;
        if (!sul_giorno && ++contate >= massimo) break;
    }
    // A part of the register would pass for all of it.
    const bool letto =
        errore_archivio(ctx, scorrimento.stato(), OP_LETTURA_DATI, a.numero, POSIZIONE_ELENCO) == STATO_OK &&
        !nomi.fallita();
    chiudi_file(ctx, h, POSIZIONE_ELENCO);
    if (!letto) righe.clear();
    return righe;
}

// Covers only an empty text or the untouched mask; a half-filled mask goes on to controlla_data.
bool data_assente(const std::string& testo) { return testo.empty() || testo == "__/__/____"; }

void rifiuta(Contesto& ctx, const char* messaggio) { avviso(ctx, messaggio, MSG_ATTENZIONE, "Errore"); }

// The record "&Varia" writes: amount, due date and the party-and-date key from the form, the rest as read.
RecScadenzaClienteRd variata(const RecScadenzaClienteRd& letto, double importo, const std::string& scadenza) {
    // Starts from a fresh record, so a field survives the change only if it is copied here by
    // name; one added to the record type needs its own line.
    RecScadenzaClienteRd r;
    r.numero_documento = letto.numero_documento;
    r.data_documento = letto.data_documento;
    r.codice_cliente = letto.codice_cliente;
    r.riferimento_incasso = letto.riferimento_incasso;
    r.importo = importo;
    r.data_scadenza = scadenza;
    r.chiave_cliente_scadenza = letto.codice_cliente + scadenza;
    return r;
}
RecScadenzaClienteRb variata(const RecScadenzaClienteRb& letto, double importo, const std::string& scadenza) {
    RecScadenzaClienteRb r = letto;
    r.importo = importo;
    r.data_scadenza = scadenza;
    r.riservato_8.clear();
    return r;
}
RecScadenzaFornitore variata(const RecScadenzaFornitore& letto, double importo, const std::string& scadenza) {
    RecScadenzaFornitore r = letto;
    r.importo = importo;
    r.data_scadenza = scadenza;
    // The party index read by note follows party code and due date, so this key has to move with
    // the date: code "F001" and "20240331" give "F00120240331". With the old key the entry would
    // keep its old place among the party's instalments.
    r.chiave_fornitore_scadenza = letto.codice_fornitore + scadenza;
    return r;  // still the registration's that generated it (`riservato_9`)
}

// What the gate says of the document entry `r` is an instalment of, read inside the unit that writes it: the
// refusal while a payment of it stands goes to `segnala`, and STATO_SILENZIOSO ends the unit; a failed read is
// noted at `posizione`.
template <class R>
int cancello(Contesto& ctx, const R& r, const char* cosa, const char* dopo, int archivio, int posizione,
             Segnalazioni& segnala) {
    // Both journal calls report through s, the second by its last argument, so the single test
    // after them covers a failure of either. An empty refusal text means the entry may be written.
    // Messages go to segnala because the unit is still running; the callers show them after it has
    // ended.
    std::vector<journal::DocumentoPagabile> documenti;
    int s = journal::documenti_della_scadenza(ctx, r, documenti);
    const std::string rifiuto =
        s == STATO_OK ? journal::cancello_documenti(ctx, documenti, cosa, dopo, s) : std::string{};
    if (s != STATO_OK) {
        segnala.errore_archivio(s, OP_LETTURA_DATI, archivio, posizione);
        return s;
    }
    if (rifiuto.empty()) return STATO_OK;
    segnala.messaggio(rifiuto, MSG_ATTENZIONE, "Attenzione");
    // Not an archive error: the callers recognise this status as a refusal that already has its
    // message. Being other than STATO_OK, it still keeps the caller from writing the entry.
    return STATO_SILENZIOSO;
}

constexpr const char* COSA_SCADENZE = "questo documento";
constexpr const char* DOPO_SCADENZE = "variarne o eliminarne le scadenze";

// The pages of the register print: header, line counter, page break.
class Pagine {
public:
    // Prints nothing by itself. intestazione must be called before the first riga, because indice_
    // starts at 0 and only the header sets it to the lines already used.
    Pagine(Contesto& ctx, ControlloStampa& vsp, bool fornitori, const char* titolo, const std::string& oggi)
        : ctx_(ctx), vsp_(vsp), fornitori_(fornitori), titolo_(titolo), oggi_(oggi) {
        for (int i = 0; i < (fornitori ? 89 : 85); ++i) regola_ += MACRON;
    }
    const std::string& regola() const { return regola_; }
    void intestazione() {
        vsp_.stampa_riga(regola_);
        vsp_.stampa_riga("Data: " + oggi_ + std::string(10, ' ') + titolo_ + std::string(fornitori_ ? 25 : 15, ' ') +
                         "Pag.  " + std::to_string(pagina_));
        vsp_.stampa_riga(ctx_.rec_dataz_lettura.ragione_sociale);
        vsp_.stampa_riga(regola_);
        vsp_.stampa_riga(fornitori_ ? "N. fatt.          Data fatt.  Fornitore                            Importo  "
                                      "Scadenza "
                                    : " N. e data fatt.   Cliente                              Importo  Scadenza ");
        indice_ = RIGHE_INTESTAZIONE;
    }
    void riga(const std::string& testo) {
        vsp_.stampa_riga(testo);
        ++indice_;
    }
    // After every entry read, printed or not.
    void controlla_pagina() {
        // The counter may reach the limit and breaks only beyond it. With righe_pagina at 60, the
        // header takes 5 and the 56th entry brings the counter to 61, so the page closes after
        // that entry and the rule follows as one more line.
        if (indice_ <= ctx_.righe_pagina) return;
        vsp_.stampa_riga(regola_);
        vsp_.nuova_pagina();
        ++pagina_;
        intestazione();
    }

private:
    Contesto& ctx_;
    ControlloStampa& vsp_;
    bool fornitori_;
    std::string titolo_;
    std::string oggi_;
    std::string regola_;
    int pagina_ = 1;
    int indice_ = 0;
};

// The amount arrives already converted, so the figure on the line and the one added to the total
// are the same Valuta. The widths differ from riga_elenco (17 for a supplier's number, two blanks
// around some columns) and follow the print heading instead.
template <class R>
std::string riga_stampa(accounts::NomiConti& nomi, const R& r, const Valuta& valore, bool fornitori) {
    std::string s;
    // The supplier columns add up to 86 characters before the payment type (17 + 1 + 10 + 2 + 30 +
    // 14 + 2 + 10), so one allocation normally holds the line.
    s.reserve(96);
    s += fornitori ? colonna(r.numero_documento, 17) : colonna(numero_formattato(r.numero_documento), 6);
    s += ' ';
    s += data(r.data_documento);
    s += "  ";
    s += nome_parte(nomi, codice_parte(r));
    s += importo(valore);
    s += "  ";
    s += data(r.data_scadenza);
    if (fornitori) s += " " + tipo_pagamento(r);
    return s;
}

// An entry of the period as the print reads it, before it is put in due-date order.
struct VoceStampa {
    std::string scadenza;  // as the due-date index orders it
    bool aperta;
    Valuta importo;
    std::string riga;
};

// Works in two phases: it reads and formats the period into voci and closes the file, then sorts
// and prints. False comes only from the first phase, before inizia_stampa, so a failed read leaves
// no half-printed document. A period without entries still prints the header, the rule and the
// total line, and returns true.
template <class R>
bool stampa(Contesto& ctx, ControlloStampa& vsp, const Archivio<R>& a, bool fornitori, const char* titolo,
            const std::string& inizio, const std::string& fine, const std::string& oggi) {
    // The period's entries are read in the file's own order and sorted here: walking the due-date index costs a
    // look-up of every entry it passes, closed ones included, several times a sequential read of the file.
    std::vector<VoceStampa> voci;
    File<R> h;
    if (apri_registro(ctx, h, a) != STATO_OK) return false;
    accounts::NomiConti nomi(ctx, POSIZIONE_NOMI);
    // A page shorter than its header breaks after every entry read, closed ones included: they are read then.
    auto sel = da_leggere(static_cast<const R*>(nullptr), ctx.righe_pagina < RIGHE_INTESTAZIONE);
    // Both ends are included; dates held as yyyymmdd compare as text in calendar order.
    sel.dove(&R::data_scadenza, Confronto::AlMeno, inizio).dove(&R::data_scadenza, Confronto::AlPiu, fine);
    auto scorrimento = h.scorri(R::Indice::Primaria, sel);
    for (const R& r : scorrimento) {
        // The due date is folded as the index does it, so that the sort below gives the order an
        // index walk would. A closed entry keeps an empty line and serves only the page check.
        VoceStampa v{piega_indice(r.data_scadenza, LUNGHEZZA_INDICE_SCADENZA), aperta(r), {}, {}};
        if (v.aperta) {
            v.importo = Valuta::da_double(r.importo);
            v.riga = riga_stampa(nomi, r, v.importo, fornitori);
            if (nomi.fallita()) break;
        }
        voci.push_back(std::move(v));
    }
    // Nothing is printed of a register read in part: it would pass for the whole period.
    const bool letto =
        errore_archivio(ctx, scorrimento.stato(), OP_LETTURA_DATI, a.numero, POSIZIONE_STAMPA) == STATO_OK &&
        !nomi.fallita();
    chiudi_file(ctx, h, POSIZIONE_STAMPA);
    if (!letto) return false;
    // Read in entry-key order: on one due date they stay so.
    std::stable_sort(voci.begin(), voci.end(),
                     [](const VoceStampa& x, const VoceStampa& y) { return x.scadenza < y.scadenza; });

    core::inizia_stampa(ctx, vsp);
    Pagine pagine(ctx, vsp, fornitori, titolo, oggi);
    pagine.intestazione();
    Valuta totale;
    for (const VoceStampa& v : voci) {
        if (v.aperta) {
            pagine.riga(v.riga);
            totale += v.importo;
        }
        // Runs after the last entry too, so the closing rule and the total can land on a page that
        // holds only its header.
        pagine.controlla_pagina();
    }
    vsp.stampa_riga(pagine.regola());
    vsp.stampa_riga("Totale importo: " + totale.formatta());
    vsp.fine_documento();
    return true;
}

template <class R>
std::string riga_nota(const R& r, const std::string& chiave, bool fornitore) {
    std::string numero;
    if (fornitore) {
        numero = colonna(r.numero_documento, 16);
    } else {
        // The invoice number without the register digit in front.
        std::string ultime = r.numero_documento.size() > 5 ? r.numero_documento.substr(r.numero_documento.size() - 5)
                                                              : r.numero_documento;
        // "100023" is cut to "00023" and shown as "23". "100000" is cut to "00000", which
        // numero_formattato empties, so the next line puts "0" in its place; a number that is not
        // all digits is shown as it stands.
        std::string n = numero_formattato(ultime);
        numero = colonna(cifre(ultime) && n.empty() ? "0" : n, 6);
    }
    return numero + "  " + data(r.data_documento) + " " + importo(r.importo) + std::string(10, ' ') + chiave;
}

// The index puts a party's code before the due date, so a scan started from the bare code begins
// at that party's earliest instalment and can stop at the first entry of another party. Open
// entries with an amount below zero are the credit notes; zero is left out.
template <class R>
std::vector<std::string> note(Contesto& ctx, const Archivio<R>& a, bool fornitore, const std::string& codice,
                              typename R::Indice indice) {
    std::vector<std::string> righe;
    File<R> h;
    if (apri_registro(ctx, h, a) != STATO_OK) return righe;
    auto scorrimento = h.scorri_da(codice, indice);
    for (const R& r : scorrimento) {
        if (codice_parte(r) != codice) break;  // the party's entries stand together in this index
        if (aperta(r) && r.importo < 0) righe.push_back(riga_nota(r, h.chiave_record(), fornitore));
    }
    if (errore_archivio(ctx, scorrimento.stato(), OP_LETTURA_DATI, a.numero, POSIZIONE_NOTE) != STATO_OK)
        righe.clear();  // some notes could be missing: none is offered
    chiudi_file(ctx, h, POSIZIONE_NOTE);
    return righe;
}

// The set holds each key once, so no entry is deleted twice. The first status other than STATO_OK
// leaves the loop and ends the unit, which is why one refused note also keeps the others in the
// register.
template <class R>
bool elimina_note(Contesto& ctx, const Archivio<R>& a, const std::set<std::string>& chiavi) {
    File<R> h;
    if (apri_registro(ctx, h, a) != STATO_OK) return false;
    Segnalazioni segnala;
    int s = in_unita(h, [&]() -> int {
        for (const std::string& k : chiavi) {
            R r;
            // Read again inside the unit, since the keys come from a list made earlier and
            // cancello needs the record as it is now.
            int t = h.leggi_uguale(k, r);
            if (t == STATO_NON_TROVATO) continue;  // one gone meanwhile is passed over
            if (t == STATO_OK)
                t = cancello(ctx, r, "questa nota di credito", "eliminarne le scadenze", a.numero,
                             POSIZIONE_ELIMINA_NOTE, segnala);
            if (t == STATO_OK) t = h.cancella(k);
            if (t != STATO_OK) return t;
        }
        return STATO_OK;
    });
    chiudi_file(ctx, h, POSIZIONE_ELIMINA_NOTE);
    // A refusal has its message already, and a failed read in cancello its own error, so the
    // unit's status is noted only when nothing else was.
    if (s != STATO_SILENZIOSO && segnala.vuota())
        segnala.errore_archivio(s, OP_CANCELLAZIONE_DATI, a.numero, POSIZIONE_ELIMINA_NOTE);
    segnala.mostra(ctx);
    return s == STATO_OK;
}

}  // namespace

std::vector<std::string> elenca_scadenze(Contesto& ctx, RegistroScadenze registro, const std::string& inizio,
                                         Impaginazione impaginazione) {
    const bool fornitori = registro == RegistroScadenze::Fornitori;
    return con_registro(registro, [&](const auto& a, int, int) { return elenca(ctx, a, fornitori, inizio, impaginazione); });
}

// Start columns of the amount and the due date as riga_elenco lays them out: for suppliers 16 + 1
// + 10 + 1 + 30 = 58, then 14 for the amount and a blank give 73. They count characters, so an
// accented letter in the name moves the byte offset further right.
ColonneVariazione colonne_variazione(RegistroScadenze registro) {
    return registro == RegistroScadenze::Fornitori ? ColonneVariazione{58, 73} : ColonneVariazione{50, 65};
}

// Meant for change-layout and credit-note lines, which end with the key. A customer line of the
// view ends with the due date instead, and "31/03/2024" would yield "/03/2024".
std::string chiave_della_riga(const std::string& riga) { return riga.size() < 8 ? riga : riga.substr(riga.size() - 8); }

// Form errors are refused before the register is opened, the amount first and then the date. From
// there one unit reads the entry, asks cancello and rewrites it; esito is set inside the unit at
// each point of failure, because the returned status alone does not tell them apart.
EsitoModifica varia_scadenza(Contesto& ctx, RegistroScadenze registro, const std::string& chiave, Valuta valore,
                             const std::string& data_scadenza) {
    if (valore.zero()) {
        rifiuta(ctx, MSG_IMPORTO_NON_INSERITO);
        return EsitoModifica::Rifiutata;
    }
    if (data_assente(data_scadenza)) {
        rifiuta(ctx, MSG_DATA_NON_INSERITA);
        return EsitoModifica::Rifiutata;
    }
    std::string controllata = data_scadenza;
    if (!controlla_data(ctx, controllata)) return EsitoModifica::Rifiutata;
    const std::string scadenza = data_a_chiave(data_scadenza);

    return con_registro(registro, [&](const auto& a, int posizione_lettura, int posizione_scrittura) {
        using R = typename std::decay_t<decltype(a)>::Record;
        File<R> h;
        if (apri_registro(ctx, h, a) != STATO_OK) return EsitoModifica::Fallita;
        Segnalazioni segnala;
        EsitoModifica esito = EsitoModifica::Fatta;
        int s = in_unita(h, [&] {
            R letto;
            int t = h.leggi_uguale(chiave, letto);
            if (t != STATO_OK) {
                segnala.errore_archivio(t, OP_LETTURA_DATI, a.numero, posizione_lettura);
                esito = EsitoModifica::Scomparsa;
                return t;
            }
            // As it stands now: a list read before a payment still shows the instalment it closed.
            t = cancello(ctx, letto, COSA_SCADENZE, DOPO_SCADENZE, a.numero, posizione_lettura, segnala);
            if (t != STATO_OK) {
                // Tells a standing payment, which the user can resolve, from a failed read;
                // cancello has already put the message for either in segnala.
                esito = t == STATO_SILENZIOSO ? EsitoModifica::Rifiutata : EsitoModifica::Fallita;
                return t;
            }
            // Written back under the key it was read with, so a new due date does not change the
            // entry's identity and lists already shown still lead to it.
            return h.scrivi(chiave, variata(letto, valore.in_double(), scadenza), AGGIORNA);
        });
        // esito still at Fatta with a bad status means that the read and the check passed and the
        // failure came later, in the write or in closing the unit; it has no message yet.
        if (s != STATO_OK && esito == EsitoModifica::Fatta) {
            segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, a.numero, posizione_scrittura);
            esito = EsitoModifica::Fallita;
        }
        chiudi_file(ctx, h, posizione_scrittura);
        segnala.mostra(ctx);
        return esito;
    });
}

// Same sequence as varia_scadenza, but the outcome is worked out after the unit from its status
// and from whether segnala holds anything.
EsitoModifica elimina_scadenza(Contesto& ctx, RegistroScadenze registro, const std::string& chiave) {
    return con_registro(registro, [&](const auto& a, int posizione_lettura, int posizione) {
        using R = typename std::decay_t<decltype(a)>::Record;
        File<R> h;
        if (apri_registro(ctx, h, a) != STATO_OK) return EsitoModifica::Fallita;
        Segnalazioni segnala;
        ctx.stato_archivio = in_unita(h, [&] {
            R letto;
            int t = h.leggi_uguale(chiave, letto);
            // As it stands now: a list read before a payment still shows the instalment it closed.
            if (t == STATO_OK)
                t = cancello(ctx, letto, COSA_SCADENZE, DOPO_SCADENZE, a.numero, posizione_lettura, segnala);
            return t == STATO_OK ? h.cancella(chiave) : t;
        });
        // Copied before chiudi_file, which receives ctx too, so that the outcome below rests on
        // the unit's own status.
        const int s = ctx.stato_archivio;
        chiudi_file(ctx, h, posizione);
        if (s == STATO_OK) return EsitoModifica::Fatta;
        // Only cancello writes to segnala here, so a message in it means either a refusal or a
        // failed check of the payments.
        if (!segnala.vuota()) {
            segnala.mostra(ctx);
            return s == STATO_SILENZIOSO ? EsitoModifica::Rifiutata : EsitoModifica::Fallita;
        }
        // Reached when the entry could not be read or deleted: both get the same general message,
        // and only the returned value tells a vanished entry from a store failure.
        rifiuta(ctx, MSG_OPERAZIONE_NON_EFFETTUATA);
        return s == STATO_NON_TROVATO ? EsitoModifica::Scomparsa : EsitoModifica::Fallita;
    });
}

bool stampa_scadenzario(Contesto& ctx, ControlloStampa& vsp, RegistroScadenze registro, const std::string& inizio,
                        const std::string& fine, const std::string& oggi) {
    switch (registro) {
        case RegistroScadenze::ClientiRd:
            return stampa(ctx, vsp, SCADENZE_CLIENTI_RD, false, "SCADENZARIO CLIENTI RIMESSE DIRETTE", inizio, fine,
                          oggi);
        case RegistroScadenze::ClientiRb:
            return stampa(ctx, vsp, SCADENZE_CLIENTI_RB, false, "SCADENZARIO CLIENTI RICEVUTE BANCARIE", inizio, fine,
                          oggi);
        case RegistroScadenze::Fornitori:
            return stampa(ctx, vsp, SCADENZE_FORNITORI, true, "SCADENZARIO FORNITORI", inizio, fine, oggi);
    }
    return false;
}

// Without a code there is no party to look for, so the register is not opened. For customers only
// the SCADENZE_CLIENTI_RD register is searched; notes in the SCADENZE_CLIENTI_RB one are not
// offered.
std::vector<std::string> elenca_note_credito(Contesto& ctx, bool fornitore, const std::string& codice_parte) {
    if (codice_parte.empty()) return {};
    if (fornitore)
        return note(ctx, SCADENZE_FORNITORI, true, codice_parte, IndiceScadenzaFornitore::ChiaveFornitoreScadenza);
    return note(ctx, SCADENZE_CLIENTI_RD, false, codice_parte, IndiceScadenzaClienteRd::ChiaveClienteScadenza);
}

bool elimina_note_credito(Contesto& ctx, bool fornitore, const std::set<std::string>& chiavi) {
    // Nothing selected counts as done: true is returned without opening the register or starting a
    // unit.
    if (chiavi.empty()) return true;
    return fornitore ? elimina_note(ctx, SCADENZE_FORNITORI, chiavi) : elimina_note(ctx, SCADENZE_CLIENTI_RD, chiavi);
}

}  // namespace duedates
