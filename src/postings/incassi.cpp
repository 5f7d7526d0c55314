/*
 * Posts collections of customer invoices and payments of supplier invoices through one set of
 * functions. A Lato carries the texts, account kinds and error positions of each side, and
 * Scadenze selects its due-date file. A save enters at registra_incasso: the checks tidy the
 * Incasso, prepara turns it into a journal movement, and registra_unita writes the movement,
 * closes the due items and stores the counter-account in one unit of work. The items are read
 * again inside that unit, and doubts come back as warnings, which the caller confirms by calling
 * again with them in `confermati`. A revision branches off after prepara and goes to
 * PrimaNota::sostituisci instead.
 */
#include "postings/incassi.h"

#include <algorithm>
#include <array>
#include <functional>
#include <set>

#include "accounts/piano_conti.h"
#include "accounts/voci.h"
#include "core/controlli.h"
#include "core/descrizioni.h"
#include "core/errori.h"
#include "core/store/catalogo.h"
#include "core/testo.h"
#include "core/store/file_dati.h"
#include "core/store/records/piano_conti.h"
#include "core/store/records/scadenza_cliente_rd.h"
#include "core/store/records/scadenza_fornitore.h"
#include "core/store/records/ultime_righe.h"
#include "journal/movimenti.h"
#include "journal/movimento_generico.h"
#include "journal/pagamenti.h"
#include "postings/comuni.h"
#include "postings/vendite.h"

namespace postings {

using namespace core;

namespace {

// Both the width handed to numero_zeri and the longest number the checks accept, in the header and
// in the rows, on the collection side. The two uses must stay equal, or a number could pass the
// check and not fit its padded form.
constexpr int CIFRE_NUMERO_INCASSO = 6;
constexpr int ARCHIVIO_SCADENZE_CLIENTI_RD = 17;
constexpr int ARCHIVIO_SCADENZE_FORNITORI = 19;
constexpr int ARCHIVIO_ULTIME_RIGHE = 51;
// Reported when a scan of the open items fails, whichever side is being read; the archive number
// passed with it tells the two files apart.
constexpr int POS_LETTURA_PARTITE = 3641;

// The two due-date files seen alike.
template <class R>
struct Scadenze;

// The primary template has no body, so using a record type without a specialisation fails to
// compile. Both specialisations must offer the same names, because the functions below are written
// once against them. The listing scans go by `per_scadenza`, while the save gathers the party's
// items by `per_parte`.
template <>
struct Scadenze<RecScadenzaClienteRd> {
    static constexpr auto per_parte = IndiceScadenzaClienteRd::CodiceCliente;
    static constexpr auto per_scadenza = IndiceScadenzaClienteRd::ChiaveClienteScadenza;
    static const Archivio<RecScadenzaClienteRd>& archivio() { return SCADENZE_CLIENTI_RD; }
    static int apri(Contesto& ctx, File<RecScadenzaClienteRd>& h) { return apri_scadenze_clienti_rd(ctx, h); }
    static const std::string& parte(const RecScadenzaClienteRd& r) { return r.codice_cliente; }
    // Empty while the item is open; salda_scadenze closes the item by writing the registration
    // date here. The const overload serves the scans, which hand out const records.
    static std::string& riferimento(RecScadenzaClienteRd& r) { return r.riferimento_incasso; }
    static const std::string& riferimento(const RecScadenzaClienteRd& r) { return r.riferimento_incasso; }
    static std::string& chiave_scadenza(RecScadenzaClienteRd& r) { return r.chiave_cliente_scadenza; }
};

template <>
struct Scadenze<RecScadenzaFornitore> {
    static constexpr auto per_parte = IndiceScadenzaFornitore::CodiceFornitore;
    static constexpr auto per_scadenza = IndiceScadenzaFornitore::ChiaveFornitoreScadenza;
    static const Archivio<RecScadenzaFornitore>& archivio() { return SCADENZE_FORNITORI; }
    static int apri(Contesto& ctx, File<RecScadenzaFornitore>& h) { return apri_scadenze_fornitori(ctx, h); }
    static const std::string& parte(const RecScadenzaFornitore& r) { return r.codice_fornitore; }
    static std::string& riferimento(RecScadenzaFornitore& r) { return r.riferimento_pagamento; }
    static const std::string& riferimento(const RecScadenzaFornitore& r) { return r.riferimento_pagamento; }
    // Holds the party code followed by the due date, so it has to be rewritten whenever the due
    // date changes, as lascia_residuo does.
    static std::string& chiave_scadenza(RecScadenzaFornitore& r) { return r.chiave_fornitore_scadenza; }
};

// Opens the side's due-date file inside a unit of work: the failure goes to `segnala`, not on screen.
template <class R>
int apri_in_unita(Contesto& ctx, const Lato& lato, File<R>& h, Segnalazioni& segnala) {
    const int s = h.apri(*ctx.store, nome_file(ctx, Scadenze<R>::archivio()));
    if (s != STATO_OK) segnala.errore_archivio(s, OP_APERTURA_FILE, lato.archivio_scadenze, lato.incasso ? 32 : 33);
    return s;
}

// Runs `f` with a value of the record type of the side's due-date file.
template <class F>
auto sul_file(const Lato& lato, F&& f) {
    // The record passed is empty and carries nothing but its type: the generic lambdas name it R
    // and open a File<R>. The `auto` result is deduced from both returns, so `f` must give the
    // same type for either record.
    if (lato.incasso) return f(RecScadenzaClienteRd{});
    return f(RecScadenzaFornitore{});
}

// The initialisers are positional and must follow the order of Partita's fields. The closing
// reference is used twice: its being empty makes the item open, and its text becomes the closing
// date, `chiusa_il`. Dates stay in the key form of the file, which is why comparisons with typed
// dates go through data_a_chiave.
template <class R>
Partita partita(const std::string& chiave, R r) {
    return {chiave,
            r.numero_documento,
            r.data_documento,
            Scadenze<R>::parte(r),
            Valuta::da_double(r.importo),
            r.data_scadenza,
            Scadenze<R>::riferimento(r).empty(),
            Scadenze<R>::riferimento(r)};
}

// The value of the digits a text begins with (blanks before them skipped); 0 when there are none.
long long valore_cifre(std::string_view t) {
    // "  042/A" gives 42: blanks are skipped, leading zeros weigh nothing, and the slash ends the
    // number. An empty or blank text gives npos, so the loop is never entered. The limit is tested
    // before each multiplication, so the value stops at twelve significant digits and cannot
    // overflow.
    std::size_t i = t.find_first_not_of(' ');
    long long v = 0;
    for (; i != std::string_view::npos && i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        if (v > 99'999'999'999LL) break;  // far beyond any document number
        v = v * 10 + (t[i] - '0');
    }
    return v;
}

// Works on the last five characters, or on the whole text when it is shorter: "001234" is cut to
// "01234" and gives 1234.
long long valore_ultime_cinque(const std::string& numero) {
    return valore_cifre(std::string_view(numero).substr(numero.size() > 5 ? numero.size() - 5 : 0));
}

// A row date left as a mask, or beginning with anything but a digit, is no date: the cell empties on leaving.
std::string data_riga(const std::string& data) { return valore_cifre(data) == 0 ? std::string{} : data; }

// Customer numbers are compared by value, so a row typed 42 matches a document ending in 00042;
// supplier numbers must match character by character. The amount is not compared: an item whose
// amount has changed is still the same item, and partite_da_confermare relies on that to notice
// the change.
bool stessa_partita(const Lato& lato, const Partita& p, const RigaIncasso& r) {
    const bool numero = lato.incasso ? valore_ultime_cinque(p.numero_documento) == valore_cifre(r.nfatt)
                                     : p.numero_documento == r.nfatt;
    return numero && p.data_documento == data_a_chiave(data_riga(r.dfatt)) &&
           p.data_scadenza == data_a_chiave(data_riga(r.dscad));
}

// The item chosen into row `r` from the list, while the row still shows it; typed over, the row is a typed one.
const Partita* scelta_mostrata(const Lato& lato, const RigaIncasso& r) {
    // The pointer leads into the row itself, so it is valid as long as the row lives and its
    // `scelta` is not replaced.
    return r.scelta && stessa_partita(lato, *r.scelta, r) ? &*r.scelta : nullptr;
}

// Whether row `r` names item `p`; `chiavi` holds the keys of the party's items. A row chosen from the list names
// its item by key; a typed row, or one whose item has gone (a revised invoice makes its items anew), by number,
// invoice date and due date.
bool nomina(const Lato& lato, const Partita& p, const RigaIncasso& r, const std::set<std::string>& chiavi) {
    const Partita* scelta = scelta_mostrata(lato, r);
    // Two items can share number, invoice date and due date; while the chosen one exists, its key
    // alone decides, and the lookalike is not named.
    if (scelta && chiavi.count(scelta->chiave)) return p.chiave == scelta->chiave;
    return stessa_partita(lato, p, r);
}

// The party's items in the side's due-date file, in party order, each with its record; the scan's status.
template <class R>
int voci_parte(File<R>& h, const std::string& codice_parte, std::vector<std::pair<Partita, R>>& voci) {
    // The scan does not end with the party, so the first record of another code stops it. The key
    // is taken inside the loop, while the scan still stands on its record. On a failed status
    // `voci` may hold part of the items, so callers must test the status before using it.
    auto scansione = h.scorri_da(codice_parte, Scadenze<R>::per_parte);
    for (const R& r : scansione) {
        if (Scadenze<R>::parte(r) != codice_parte) break;
        voci.push_back({partita(h.chiave_record(), r), r});
    }
    return scansione.stato();
}

// `riga` counts from 0; -1 means that the refusal concerns no row.
ErroreIncasso errore(std::string messaggio, std::string titolo, CampoIncasso campo, int riga = -1) {
    return {std::move(messaggio), std::move(titolo), campo, riga};
}
ErroreIncasso solo_beep(CampoIncasso campo, int riga = -1) { return {{}, {}, campo, riga}; }
// A check that has already beeped and shown its message: only the focus is left to do.
ErroreIncasso gia_mostrato(CampoIncasso campo, int riga = -1) { return {{}, {}, campo, riga, true}; }

}  // namespace

// The journal lines and the item references in prepara both take their numbers from here, so the
// two always carry the same form of a number. A supplier's number goes through as typed.
std::string numero_documento(const Lato& lato, const std::string& numero) {
    return lato.incasso ? numero_zeri(numero, CIFRE_NUMERO_INCASSO) : numero;
}

// The initialisers are positional: a field added in the middle of Lato must be added here and in
// lato_pagamento at the same place. The object is a function static, so the reference stays good
// for the whole run, and the revision and advance sides can start from a copy of it.
const Lato& lato_incasso() {
    static const Lato l{true,
                        "MCIF",
                        "Registrazione incasso fattura",
                        "Cliente:",
                        "&Nuovo cliente",
                        "RCLIENTE",
                        10,
                        "Incasso fattura",
                        {"c"},
                        "c",
                        ULTIME_INCASSO,
                        journal::CAUSALE_INCASSO_FATTURA,
                        6,
                        MSG_NO_CLIENTE,
                        MSG_NO_IMPORTO_INCASSATO,
                        accounts::CONTO_ABBUONI_VENDITE,
                        "SCADNC2",
                        344, 345, 347, 359, 360, 361, 363,
                        ARCHIVIO_SCADENZE_CLIENTI_RD};
    return l;
}

// Two account kinds are accepted as the party here, against one for collections;
// ricontrolla_testata refuses any kind outside this list.
const Lato& lato_pagamento() {
    static const Lato l{false,
                        "MCPF",
                        "Registrazione pagamento fattura",
                        "Fornitore:",
                        "Nuovo &fornitore",
                        "regforn",
                        16,
                        "Pagamento fattura",
                        {"f", "ag"},
                        "f",
                        ULTIME_PAGAMENTO,
                        journal::CAUSALE_PAGAMENTO_FATTURA,
                        16,
                        MSG_NO_FORNITORE,
                        MSG_NO_IMPORTO_PAGATO,
                        accounts::CONTO_ABBUONI_ACQUISTI,
                        "SCADNC1",
                        201, 202, 204, 216, 217, 218, 220,
                        ARCHIVIO_SCADENZE_FORNITORI};
    return l;
}

namespace {
// Changes the names, the flag and the eight error positions, and inherits the rest, so the journal
// reason, the accepted kinds and the allowance account stay those of the plain side. `pos` is read
// by index, in the order of the assignments below, with the deletion position last.
Lato revisione(const Lato& base, const char* nome, const char* titolo, std::array<int, 8> pos) {
    Lato l = base;
    l.nome_form = nome;
    l.titolo = titolo;
    l.revisione = true;
    l.pos_lettura_mc = pos[0];
    l.pos_scrittura_mc = pos[1];
    l.pos_riga = pos[2];
    l.pos_lettura_dati = pos[3];
    l.pos_scrittura_dati = pos[4];
    l.pos_riga_documento = pos[5];
    l.pos_lettura_revisione = pos[6];
    l.pos_cancellazione = pos[7];
    return l;
}
// The error positions remain those of the plain side. Among the functions here the flag changes
// just the closing words of domanda_avvisi, which then say that the due date stays as it is.
Lato acconto(const Lato& base, const char* nome, const char* titolo) {
    Lato l = base;
    l.nome_form = nome;
    l.titolo = titolo;
    l.acconto = true;
    return l;
}
}  // namespace

const Lato& lato_revisione_incasso() {
    // Calling lato_incasso() here builds the base side first if nobody has asked for it yet, so
    // the order in which the sides are first used does not matter.
    static const Lato l =
        revisione(lato_incasso(), "MCIF2", "Revisione incasso fattura", {603, 604, 606, 618, 619, 620, 622, 625});
    return l;
}

const Lato& lato_revisione_pagamento() {
    static const Lato l =
        revisione(lato_pagamento(), "MCPF2", "Revisione pagamento fattura", {628, 629, 630, 643, 644, 645, 647, 650});
    return l;
}

const Lato& lato_acconto_incasso() {
    static const Lato l = acconto(lato_incasso(), "MCIFAC", "Registrazione incasso acconto su fattura");
    return l;
}

const Lato& lato_acconto_pagamento() {
    static const Lato l =
        acconto(lato_pagamento(), "MCPFAC", "Registrazione pagamento acconto su fattura fornitore");
    return l;
}

journal::PosizioniErrore posizioni(const Lato& lato) {
    journal::PosizioniErrore pos;
    pos.lettura_contatore = lato.pos_lettura_mc;
    pos.scrittura_contatore = lato.pos_scrittura_mc;
    pos.scrittura_riga = lato.pos_riga;
    pos.lettura_dati = lato.pos_lettura_dati;
    pos.scrittura_dati = lato.pos_scrittura_dati;
    pos.scrittura_riga_documento = lato.pos_riga_documento;
    // A zero means that the side has no position of its own for deletions, and the default of
    // PosizioniErrore is kept.
    if (lato.pos_cancellazione) pos.cancellazione_riga = lato.pos_cancellazione;
    return pos;
}

// ---- Open items ----

std::string numero_mostrato(const Lato& lato, const std::string& numero_documento) {
    // "001234" is shown as 1234. stessa_partita reads a row's number by the same rule, so a number
    // copied from the list into a row finds its item again.
    return lato.incasso ? std::to_string(valore_ultime_cinque(numero_documento)) : numero_documento;
}

std::string riga_partita(const Lato& lato, const Partita& p) {
    // Pads by characters and not by bytes: an accented letter in a supplier's number takes two
    // bytes but one column. Neither helper cuts, so a longer text pushes the following columns to
    // the right.
    auto a_sinistra = [](std::string t, std::size_t n) {
        std::size_t l = lunghezza_utf8(t);
        return l < n ? t + std::string(n - l, ' ') : t;
    };
    auto a_destra = [](std::string t, std::size_t n) { return t.size() < n ? std::string(n - t.size(), ' ') + t : t; };
    return a_sinistra(numero_mostrato(lato, p.numero_documento), static_cast<std::size_t>(lato.larghezza_numero)) +
           "  " + formatta_data(chiave_a_data(p.data_documento)) + " " + a_destra(p.importo.formatta(), 14) + "   " +
           formatta_data(chiave_a_data(p.data_scadenza)) + std::string(10, ' ') + p.chiave;
}

std::vector<Partita> voci_partite_aperte(Contesto& ctx, const Lato& lato, const std::string& codice_parte) {
    return sul_file(lato, [&]<class R>(R) {
        std::vector<Partita> voci;
        File<R> h;
        if (Scadenze<R>::apri(ctx, h) != STATO_OK) return voci;
        // Credit notes are listed too, since being open is the only condition; scegli_partita is
        // what turns them away. An empty result can mean either that nothing is open or that the
        // file could not be read.
        auto scansione = h.scorri_da(codice_parte, Scadenze<R>::per_scadenza);
        for (const R& r : scansione) {
            if (Scadenze<R>::parte(r) != codice_parte) break;
            Partita p = partita(h.chiave_record(), r);
            if (p.aperta) voci.push_back(std::move(p));
        }
        // Some of the party's items would pass for all of them.
        if (errore_archivio(ctx, scansione.stato(), OP_LETTURA_DATI, lato.archivio_scadenze, POS_LETTURA_PARTITE) !=
            STATO_OK)
            voci.clear();
        return voci;
    });
}

std::vector<std::string> partite_aperte(Contesto& ctx, const Lato& lato, const std::string& codice_parte) {
    std::vector<std::string> righe;
    for (const Partita& p : voci_partite_aperte(ctx, lato, codice_parte)) righe.push_back(riga_partita(lato, p));
    return righe;
}

// Gives closed items as well, so callers must look at `aperta`. An empty key, a missing record and
// a failed read all give nullopt, and the read failure is not reported from here.
std::optional<Partita> leggi_partita(Contesto& ctx, const Lato& lato, const std::string& chiave) {
    return sul_file(lato, [&]<class R>(R) -> std::optional<Partita> {
        File<R> h;
        if (Scadenze<R>::apri(ctx, h) != STATO_OK) return std::nullopt;
        R r;
        if (chiave.empty() || h.leggi_uguale(chiave, r) != STATO_OK) return std::nullopt;
        return partita(chiave, r);
    });
}

// The file keeps the account's code, but the result is its description, the form in which Incasso
// holds the counter-account and cerca_voce looks it up. An account no longer in the chart gives an
// empty text.
std::string ultima_contropartita(Contesto& ctx, const Lato& lato, const std::string& codice_parte) {
    RecUltimeRighe u;
    if (leggi_ultime_righe(ctx, lato.ultime, codice_parte, u) != STATO_OK || u.ultima_contropartita.empty())
        return {};
    RecPianoConti conto;
    if (ctx.hnd_pc.leggi_uguale(u.ultima_contropartita, conto) != STATO_OK) return {};
    return conto.descrizione;
}

// ---- Checks ----

Valuta totale_righe(const std::vector<RigaIncasso>& righe) {
    // Allowances are left out: a row paying 100 with an allowance of 2 counts 100, because the
    // header holds the money that moved.
    Valuta t;
    for (const RigaIncasso& r : righe) t += r.impfatt;
    return t;
}

SceltaPartita scegli_partita(Contesto& ctx, const Lato& lato, const std::string& chiave,
                             const std::vector<RigaIncasso>& righe) {
    // An item that is gone or already closed returns `s` as constructed. The later tests run in
    // order of weight: a credit note is refused before the rows are looked at, and a repeated item
    // before a free row is sought, so a full set of rows does not hide a repetition.
    SceltaPartita s;
    auto p = leggi_partita(ctx, lato, chiave);
    if (!p || !p->aperta) return s;
    s.partita = std::move(*p);
    if (s.partita.importo <= Valuta{}) {
        s.esito = EsitoScelta::NotaCredito;
        return s;
    }
    // Twice in one posting the item would be paid twice, and closed once.
    auto con_importo = [](const RigaIncasso& r) { return !r.impfatt.zero(); };
    // This local lambda hides the function of the same name: here a row matches by number and
    // dates, whatever key it was chosen with, and rows without an amount are ignored.
    auto nomina = [&](const RigaIncasso& r) { return con_importo(r) && stessa_partita(lato, s.partita, r); };
    if (std::any_of(righe.begin(), righe.end(), nomina)) {
        s.esito = EsitoScelta::GiaInRiga;
        return s;
    }
    // A row is free when its amount is zero, even if other cells hold text. With amounts 50, 0 and
    // 0 the item goes to index 1.
    auto libera = std::find_if_not(righe.begin(), righe.end(), con_importo);
    if (libera == righe.end()) {
        s.esito = EsitoScelta::RigheComplete;
        return s;
    }
    s.esito = EsitoScelta::Scelta;
    s.riga = static_cast<int>(libera - righe.begin());
    return s;
}

void completa_data_documento(const Contesto& ctx, const Lato& lato, Incasso& f) {
    // The revision fills only the bare mask: an emptied date is refused by its check instead.
    if (lato.revisione ? f.data_documento == "__/__/____" : data_vuota(ctx, f.data_documento))
        f.data_documento = f.data_registrazione;
}

// The first failing check decides where the focus goes. The date checks work on the copy in
// `data`, so `f` keeps what was typed. Passing guarantees that both names are found in the chart,
// and registra_incasso depends on it when it dereferences the same lookups without a test.
std::optional<ErroreIncasso> ricontrolla_testata(Contesto& ctx, const Lato& lato, const Incasso& f) {
    std::string data = f.data_registrazione;
    if (!controlla_data_esercizio(ctx, data)) return gia_mostrato(CampoIncasso::Text1);
    data = f.data_documento;
    if (!controlla_data(ctx, data)) return gia_mostrato(CampoIncasso::text3);
    if (lato.incasso && (!solo_cifre(f.numero) || f.numero.size() > CIFRE_NUMERO_INCASSO))
        return solo_beep(CampoIncasso::text2);
    if (f.importo < Valuta{}) return solo_beep(CampoIncasso::text6);
    auto parte = accounts::cerca_voce(ctx, f.parte);
    if (!parte) return errore(journal::messaggio_conto_mancante(f.parte), "Errore", CampoIncasso::text5);
    if (std::find(lato.tipi.begin(), lato.tipi.end(), parte->voce.tipo_conto) == lato.tipi.end())
        return solo_beep(CampoIncasso::text5);
    auto contropartita = accounts::cerca_voce(ctx, f.contropartita);
    if (!contropartita)
        return errore(journal::messaggio_conto_mancante(f.contropartita), "Errore", CampoIncasso::text7);
    if (contropartita->voce.tipo_conto != "s") return solo_beep(CampoIncasso::text7);
    return std::nullopt;
}

// Changes `f` as it goes: an untouched document date is filled in, and row dates that are no dates
// become empty. Missing entries and the balance come first, then each row, then the header's
// validity, so one refusal is given at a time.
std::optional<ErroreIncasso> controlla_incasso(Contesto& ctx, const Lato& lato, Incasso& f) {
    completa_data_documento(ctx, lato, f);
    // The dates are compared as keys, whose text order is the order of time. A revision skips this
    // test.
    if (!lato.revisione && data_a_chiave(f.data_registrazione) < data_a_chiave(f.data_documento))
        return errore(MSG_DATA_PRECEDENTE, "", CampoIncasso::Nessuno);
    if (f.parte.empty()) return errore(lato.msg_no_parte, "Errore", CampoIncasso::text5);
    if (f.importo_vuoto || f.importo.zero()) return errore(lato.msg_no_importo, "Errore", CampoIncasso::Nessuno);
    if (f.contropartita.empty()) return errore(MSG_NO_CONTROPARTITA, "Errore", CampoIncasso::text7);
    // partite_da_confermare passes over rows that pay nothing, so an allowance standing alone
    // would be posted without its item being looked at.
    for (std::size_t i = 0; i < f.righe.size(); ++i)
        if (!f.righe[i].abbuono.zero() && f.righe[i].impfatt.zero())
            return errore(MSG_ABBUONO_SENZA_IMPORTO, "Errore", CampoIncasso::impfatt, static_cast<int>(i));
    // Differences below a thousandth count as none; the prompt is the number as the entry rows write it.
    const int64_t millesimi = (totale_righe(f.righe).assoluto() - f.importo).assoluto().decimillesimi() / 10;
    // Header 100.00 against rows of 99.99 differs by 100 ten-thousandths, which gives 10
    // thousandths and a message showing 0.01. A difference of 0.0005 is 5 ten-thousandths, and the
    // integer division makes it 0. The rows' total is taken without its sign here; negative rows
    // are refused one by one below.
    if (millesimi != 0)
        return errore(journal::testo_importo_riga(Valuta::da_decimillesimi(millesimi * 10)), TITOLO_SBILANCIO,
                      CampoIncasso::Nessuno);

    std::string data;
    for (std::size_t i = 0; i < f.righe.size(); ++i) {
        RigaIncasso& r = f.righe[i];
        const int n = static_cast<int>(i);
        if (lato.incasso && (!solo_cifre(r.nfatt) || r.nfatt.size() > CIFRE_NUMERO_INCASSO))
            return solo_beep(CampoIncasso::nfatt, n);
        if (r.impfatt < Valuta{}) return solo_beep(CampoIncasso::impfatt, n);
        // The cleaned dates are stored back in the row before being checked, so an empty one is
        // accepted and prepara later sees it empty instead of as a mask.
        r.dfatt = data_riga(r.dfatt);
        r.dscad = data_riga(r.dscad);
        if (data = r.dfatt; !data.empty() && !controlla_data(ctx, data)) return gia_mostrato(CampoIncasso::dfatt, n);
        if (data = r.dscad; !data.empty() && !controlla_data(ctx, data)) return gia_mostrato(CampoIncasso::dscad, n);
    }
    return ricontrolla_testata(ctx, lato, f);
}

// ---- The save ----

int salda_scadenze(Contesto& ctx, const Lato& lato, const std::string& codice_parte,
                   const std::vector<RigaIncasso>& righe, const std::string& data_registrazione,
                   Segnalazioni& segnala, const std::string& numero) {
    // Meant to run inside the caller's unit of work: it returns at the first failure and leaves to
    // the caller the undoing of items already rewritten. With an empty `numero` the items are
    // marked closed, but no payment is recorded for them.
    return sul_file(lato, [&]<class R>(R) -> int {
        File<R> h;
        int s = apri_in_unita(ctx, lato, h, segnala);
        if (s != STATO_OK) return s;
        // The items are gathered first: rewriting while the scan runs would move it.
        std::vector<std::pair<Partita, R>> voci;
        s = voci_parte(h, codice_parte, voci);
        if (s != STATO_OK) {
            segnala.errore_archivio(s, OP_LETTURA_DATI, lato.archivio_scadenze, lato.pos_scadenza);
            return s;
        }
        // Closed items count here too. A row whose chosen item has been closed meanwhile still
        // names that one, and does not fall back on another item with the same number and dates.
        std::set<std::string> chiavi;
        for (const auto& v : voci) chiavi.insert(v.first.chiave);
        for (auto& [p, r] : voci) {
            // An item already closed is passed over even when the user confirmed the posting, so
            // it keeps its first closing date.
            if (!p.aperta ||
                std::none_of(righe.begin(), righe.end(), [&](const RigaIncasso& x) { return nomina(lato, p, x, chiavi); }))
                continue;
            Scadenze<R>::riferimento(r) = data_registrazione;
            if (!numero.empty()) journal::segna_pagamento(r, data_registrazione, numero, ctx.anno_lavoro);
            s = h.scrivi(p.chiave, r, AGGIORNA);
            if (s == STATO_OK && !numero.empty()) s = journal::registra_scadenza_pagata(ctx, r, numero);
            if (s != STATO_OK) {
                segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, lato.archivio_scadenze, lato.pos_scadenza);
                return s;
            }
        }
        return STATO_OK;
    });
}

int partite_da_confermare(Contesto& ctx, const Lato& lato, const std::string& codice_parte,
                          const std::vector<RigaIncasso>& righe, std::vector<AvvisoPartita>& avvisi,
                          Segnalazioni& segnala) {
    // Three things raise a warning: the named item is closed, it has changed amount or due date
    // since it was chosen, or several rows name it. The result is a status; an empty `avvisi`
    // means there is nothing to ask only when that status is STATO_OK.
    avvisi.clear();
    return sul_file(lato, [&]<class R>(R) -> int {
        File<R> h;
        int s = apri_in_unita(ctx, lato, h, segnala);
        if (s != STATO_OK) return s;
        std::vector<std::pair<Partita, R>> lette;
        s = voci_parte(h, codice_parte, lette);
        if (s != STATO_OK) {
            segnala.errore_archivio(s, OP_LETTURA_DATI, lato.archivio_scadenze, lato.pos_scadenza);
            return s;
        }
        std::vector<AvvisoPartita> voci;  // every item of the party, with its closing
        std::set<std::string> chiavi;
        for (const auto& v : lette) {
            voci.push_back({v.first, {}, {}});
            chiavi.insert(v.first.chiave);
        }
        // An open item before a closed one, the latest closing of several: the one the row is about.
        auto prima = [](const AvvisoPartita& a, const AvvisoPartita& b) {
            if (a.partita.aperta != b.partita.aperta) return a.partita.aperta;
            return a.partita.chiusa_il > b.partita.chiusa_il;
        };
        // Each paying row is tied to one item at most. If a typed number and dates fit both a
        // closed and an open item, the open one is taken and no warning arises from the closed
        // one.
        for (std::size_t i = 0; i < righe.size(); ++i) {
            const RigaIncasso& r = righe[i];
            if (r.impfatt.zero()) continue;  // pays nothing
            AvvisoPartita* nominata = nullptr;
            for (AvvisoPartita& v : voci)
                if (nomina(lato, v.partita, r, chiavi) && (!nominata || prima(v, *nominata))) nominata = &v;
            if (!nominata) continue;
            nominata->righe.push_back(static_cast<int>(i));
            // The reference and the pointer into `voci` hold because the vector has stopped
            // growing by now.
            const Partita& ora = nominata->partita;
            const Partita* scelta = scelta_mostrata(lato, r);
            if (scelta && (ora.importo != scelta->importo || ora.data_scadenza != scelta->data_scadenza))
                nominata->scelta = *scelta;
        }
        // An open, unchanged item named by one row is dropped; named by rows 0 and 2, it is kept
        // with both indexes.
        for (AvvisoPartita& v : voci)
            if (!v.righe.empty() && (!v.partita.aperta || v.scelta || v.righe.size() > 1))
                avvisi.push_back(std::move(v));
        // Puts the warnings in the order of the rows on screen. front() is valid because items
        // without rows were dropped just above.
        std::sort(avvisi.begin(), avvisi.end(),
                  [](const AvvisoPartita& a, const AvvisoPartita& b) { return a.righe.front() < b.righe.front(); });
        return STATO_OK;
    });
}

// Warnings are compared whole: one that differs from what the user confirmed, say because another
// station has closed the item meanwhile, is asked again. Confirmed warnings that no longer arise
// do no harm.
bool da_confermare(const std::vector<AvvisoPartita>& avvisi, const std::vector<AvvisoPartita>& confermati) {
    return std::any_of(avvisi.begin(), avvisi.end(), [&](const AvvisoPartita& a) {
        return std::find(confermati.begin(), confermati.end(), a) == confermati.end();
    });
}

std::string domanda_avvisi(const Lato& lato, const std::vector<AvvisoPartita>& avvisi) {
    auto data = [](const std::string& chiave) { return formatta_data(chiave_a_data(chiave)); };
    const char* fatto = lato.incasso ? "incassata" : "pagata";
    std::string t;
    for (const AvvisoPartita& a : avvisi) {
        const Partita& p = a.partita;
        // A closed item is reported as closed even if it also changed. For a changed one the
        // sentence opens with the due date the user chose, then gives the present one, so that the
        // user recognises the row.
        const bool cambiata = p.aperta && a.scelta;
        t += "La scadenza del " + data(cambiata ? a.scelta->data_scadenza : p.data_scadenza) + " della fattura " +
             numero_mostrato(lato, p.numero_documento) + " del " + data(p.data_documento);
        if (!p.aperta) t += std::string(" risulta già ") + fatto + " il " + data(p.chiusa_il);
        if (cambiata)
            t += " è cambiata da quando è stata scelta: ora scade il " + data(p.data_scadenza) + " per " +
                 p.importo.formatta();
        // Row indexes are shown from 1. Rows 0 and 2 give "nelle righe 1 e 3" and "due volte";
        // rows 0, 1 and 3 give "1, 2 e 4" and "3 volte". The joining word depends on whether the
        // sentence already has a verb.
        if (a.righe.size() > 1) {
            t += p.aperta && !cambiata ? " è" : " ed è";
            t += " nelle righe ";
            for (std::size_t i = 0; i < a.righe.size(); ++i) {
                if (i > 0) t += i + 1 == a.righe.size() ? " e " : ", ";
                t += std::to_string(a.righe[i] + 1);
            }
            t += std::string(": sarebbe ") + fatto + " " +
                 (a.righe.size() == 2 ? std::string("due") : std::to_string(a.righe.size())) + " volte";
        }
        t += ".\n";
    }
    if (lato.acconto)
        return t + "La scadenza resta com'è. Registrare comunque l'acconto?";
    return t + (lato.incasso ? "Registrare comunque l'incasso?" : "Registrare comunque il pagamento?");
}

bool note_credito_aperte(Contesto& ctx, const Lato& lato, const std::string& codice_parte) {
    return sul_file(lato, [&]<class R>(R) {
        // Stops at the first open item with a negative amount; its sign is enough, so the stored
        // double is not converted. A file that cannot be read answers false, the same as no credit
        // note.
        File<R> h;
        if (Scadenze<R>::apri(ctx, h) != STATO_OK) return false;
        auto scansione = h.scorri_da(codice_parte, Scadenze<R>::per_scadenza);
        for (const R& r : scansione) {
            if (Scadenze<R>::parte(r) != codice_parte) break;
            if (Scadenze<R>::riferimento(r).empty() && r.importo < 0) return true;
        }
        errore_archivio(ctx, scansione.stato(), OP_LETTURA_DATI, lato.archivio_scadenze, POS_LETTURA_PARTITE);
        return false;
    });
}

namespace {

struct Preparato {
    std::string codice_parte;
    std::string codice_contropartita;
    journal::Movimento movimento;
};

// Expects an Incasso that has passed controlla_incasso. The lines balance only because the rows'
// amounts were found equal to the header's, and nothing is checked again here.
Preparato prepara(const Lato& lato, const Incasso& f, const std::string& parte, const std::string& contropartita) {
    Preparato p{parte, contropartita, {}};
    const std::string n = numero_documento(lato, f.numero);
    const std::string d = data_a_chiave(f.data_documento);
    journal::Movimento& m = p.movimento;
    m.data_registrazione = data_a_chiave(f.data_registrazione);
    m.tipo_documento = lato.causale;
    // `dare` as a collection has it; a payment mirrors every line.
    auto riga = [&](const std::string& conto, Valuta importo, bool dare, std::string descrizione,
                    std::string riferimento) {
        // For a payment `lato.incasso` is false, so a line asked for as `dare` lands in `avere`
        // and the reverse; the calls below can therefore be read as a collection on both sides.
        journal::RigaMovimento r;
        r.codice_conto = conto;
        (dare == lato.incasso ? r.dare : r.avere) = importo;
        r.descrizione = std::move(descrizione);
        r.numero_documento = n;
        r.data_documento = d;
        r.riferimento_partita = std::move(riferimento);
        m.righe.push_back(std::move(r));
    };
    // Identifies the invoice being paid by party, invoice date and number. It uses the row's own
    // number and date, while the counter-account and allowance lines are referenced by the
    // header's document.
    auto rif_riga = [&](const RigaIncasso& r) {
        return parte + data_a_chiave(r.dfatt) + numero_documento(lato, r.nfatt);
    };
    const std::string abbuono = f.descrizione + SUFFISSO_ABBUONO;
    // A collection of 100 with an allowance of 2 gives: counter-account debit 100, party credit
    // 100, party credit 2, allowance account debit 2, so 102 on each side. With an allowance of -2
    // the last two lines change sides, and their amounts are negated to stay positive.
    riga(contropartita, f.importo, true, f.descrizione, contropartita + d + n);
    for (const RigaIncasso& r : f.righe)
        if (r.impfatt > Valuta{}) riga(parte, r.impfatt, false, f.descrizione, rif_riga(r));
    for (const RigaIncasso& r : f.righe)
        if (r.abbuono > Valuta{}) {
            riga(parte, r.abbuono, false, abbuono, rif_riga(r));
            riga(lato.conto_abbuoni, r.abbuono, true, f.descrizione, lato.conto_abbuoni + d + n);
        }
    for (const RigaIncasso& r : f.righe)
        if (r.abbuono < Valuta{}) {
            riga(parte, -r.abbuono, true, abbuono, rif_riga(r));
            riga(lato.conto_abbuoni, -r.abbuono, false, f.descrizione, lato.conto_abbuoni + d + n);
        }
    // Keeps the rows as they were typed, amounts as text, so they can be stored beside the
    // accounting lines. The test is on the text, so a row with a typed zero is kept although it
    // makes no journal line.
    for (const RigaIncasso& r : f.righe)
        if (!r.testo_impfatt.empty()) m.righe_documento.push_back({r.nfatt, r.dfatt, r.testo_impfatt, r.testo_abbuono});
    return p;
}

}  // namespace

// `p` is set only on STATO_OK. A missing item is returned without a report, leaving the caller to
// explain it.
int rileggi_partita(Contesto& ctx, const Lato& lato, const std::string& chiave, Partita& p, Segnalazioni& segnala) {
    return sul_file(lato, [&]<class R>(R) -> int {
        File<R> h;
        int s = apri_in_unita(ctx, lato, h, segnala);
        if (s != STATO_OK) return s;
        R r;
        s = h.leggi_uguale(chiave, r);
        if (s == STATO_OK) p = partita(chiave, r);
        else if (s != STATO_NON_TROVATO)
            segnala.errore_archivio(s, OP_LETTURA_DATI, lato.archivio_scadenze, lato.pos_scadenza);
        return s;
    });
}

// `importo` is the amount the item is to have from now on, not one to subtract. `scadenza` must be
// in key form, since it is stored and joined to the party code as it stands.
int lascia_residuo(Contesto& ctx, const Lato& lato, const Partita& attesa, Valuta importo,
                   const std::string& scadenza, Segnalazioni& segnala) {
    return sul_file(lato, [&]<class R>(R) -> int {
        File<R> h;
        int s = apri_in_unita(ctx, lato, h, segnala);
        if (s != STATO_OK) return s;
        R r;
        s = h.leggi_uguale(attesa.chiave, r);
        if (s == STATO_NON_TROVATO) return s;
        if (s != STATO_OK) {
            segnala.errore_archivio(s, OP_LETTURA_DATI, lato.archivio_scadenze, lato.pos_scadenza);
            return s;
        }
        const Partita ora = partita(attesa.chiave, r);
        // `attesa` is the item as the caller last saw it. If it has since been closed, passed to
        // another party or changed in amount, writing would overwrite someone else's work, so it
        // is treated as gone and nothing is written.
        if (!ora.aperta || ora.codice_parte != attesa.codice_parte || ora.importo != attesa.importo)
            return STATO_NON_TROVATO;
        r.importo = importo.in_double();
        r.data_scadenza = scadenza;
        // Without this the item would stay filed under its old due date in the index that the
        // open-item lists scan.
        Scadenze<R>::chiave_scadenza(r) = ora.codice_parte + scadenza;
        s = h.scrivi(attesa.chiave, r, AGGIORNA);
        segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, lato.archivio_scadenze, lato.pos_scadenza);
        return s;
    });
}

int memorizza_contropartita(const Lato& lato, File<RecUltimeRighe>& nx, const std::string& codice_parte,
                            const std::string& codice_contropartita, Segnalazioni& segnala) {
    const std::string chiave = chiave_ultime_righe(lato.ultime, codice_parte);
    RecUltimeRighe u;
    nx.leggi_uguale(chiave, u);  // a missing entry starts empty; the fields not set here stay
    u.ultima_contropartita = codice_contropartita;
    const int s = nx.scrivi(chiave, u, SCRIVI);
    // Reported next to the due-date rewrite: the last counter-account is part of the posting now.
    segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_ULTIME_RIGHE, lato.pos_scadenza + 1);
    return s;
}

// The order matters: `verifica` runs before anything is written, the movement is registered next
// because that fills `numero`, and `scadenze` follows because it may need that number. A failing
// step skips the rest, the commit included.
int registra_unita(Contesto& ctx, const Lato& lato, const journal::Movimento& m, const std::string& parte,
                  const std::string& contropartita, const std::string& descrizione, std::string& numero,
                  const std::function<int(Segnalazioni&)>& verifica,
                  const std::function<int(Segnalazioni&)>& scadenze) {
    numero.clear();
    File<RecUltimeRighe> nx;  // opened, and made when missing, before the unit of work
    int s = apri_ultime_righe(ctx, nx);
    if (s != STATO_OK) return s;
    journal::PrimaNota prima_nota(ctx);
    if ((s = prima_nota.stato()) != STATO_OK) return s;
    prima_nota.imposta_posizioni(posizioni(lato));
    Segnalazioni segnala;
    {
        // The inner block ends the unit before the collected messages are shown, so no message box
        // keeps it open while waiting for the user.
        UnitaDiLavoro unita(ctx.hnd_pr);
        s = unita.stato();
        if (s == STATO_OK) s = verifica(segnala);
        if (s == STATO_OK) s = prima_nota.registra(m, numero, &segnala);
        if (s == STATO_OK) s = scadenze(segnala);
        if (s == STATO_OK) s = memorizza_contropartita(lato, nx, parte, contropartita, segnala);
        if (s == STATO_OK) s = unita.conferma();
        // Makes sure a failure is not silent when no step has described it. A missing item and
        // STATO_SILENZIOSO are left out, because there the caller does the talking.
        if (s != STATO_OK && s != STATO_NON_TROVATO && s != STATO_SILENZIOSO && segnala.vuota())
            segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_MOV_CONTABILI, lato.pos_riga);
    }
    segnala.mostra(ctx);
    // The number may have been assigned before a later step failed; it belongs to a movement that
    // was not kept, so it must not reach the caller.
    if (s != STATO_OK) {
        numero.clear();
        return s;
    }
    // Done after the commit and outside it: the outcome here does not change the result of a
    // posting already made.
    if (!descrizione_memorizzata(ctx, descrizione)) memorizza_descrizione(ctx, descrizione);
    return STATO_OK;
}

namespace {

// The due items are neither read nor closed on this path, so no warnings arise from it. When the
// replacement fails, the result goes back with the outcome it was constructed with.
RisultatoIncasso sostituisci_incasso(Contesto& ctx, const Lato& lato, const journal::MovimentoRegistrato& originale,
                                     const journal::Movimento& nuovo) {
    RisultatoIncasso esito;
    Segnalazioni segnala;
    journal::EsitoMovimento e = journal::EsitoMovimento::Fallito;
    {
        journal::PrimaNota prima_nota(ctx);
        // Has to be set before sostituisci runs, as do the error positions.
        prima_nota.conserva_righe_documento();
        prima_nota.imposta_posizioni(posizioni(lato));
        if (prima_nota.stato() == STATO_OK) e = prima_nota.sostituisci(originale, nuovo, esito.numero, &segnala);
    }
    segnala.mostra(ctx);
    // `originale` is what the form was opened on; if the stored movement no longer agrees with it,
    // the revision is refused with a message instead of overwriting the newer one.
    if (e == journal::EsitoMovimento::Cambiato) {
        esito.esito = EsitoIncasso::Rifiutato;
        esito.errore = errore(journal::MSG_REGISTRAZIONE_MODIFICATA, "Errore", CampoIncasso::Nessuno);
    } else if (e == journal::EsitoMovimento::Fatto) {
        esito.esito = EsitoIncasso::Registrato;
        journal::registrato(esito.registrato, nuovo);
    }
    return esito;
}

}  // namespace

// `f` is not const because the checks complete it. A null `originale` means a new posting;
// otherwise the movement it points to is replaced.
RisultatoIncasso registra_incasso(Contesto& ctx, const Lato& lato, Incasso& f,
                                  const journal::MovimentoRegistrato* originale) {
    RisultatoIncasso esito;
    esito.esito = EsitoIncasso::Rifiutato;
    if ((esito.errore = controlla_incasso(ctx, lato, f))) return esito;
    // The codes are taken again from the names, now that the checks found both.
    const std::string parte = accounts::cerca_voce(ctx, f.parte)->codice;
    const std::string contropartita = accounts::cerca_voce(ctx, f.contropartita)->codice;
    Preparato p = prepara(lato, f, parte, contropartita);
    if (originale) return sostituisci_incasso(ctx, lato, *originale, p.movimento);
    esito.codice_parte = parte;

    // Stands for any failure inside the unit, until a question or a success replaces it below.
    esito.esito = EsitoIncasso::Fallito;
    // Read again inside the unit: another PC may have closed an item since the form listed it.
    bool chiedere = false;
    auto verifica = [&](Segnalazioni& segnala) -> int {
        const int s = partite_da_confermare(ctx, lato, parte, f.righe, esito.avvisi, segnala);
        if (s != STATO_OK) return s;
        chiedere = da_confermare(esito.avvisi, f.confermati);
        return chiedere ? STATO_SILENZIOSO : STATO_OK;  // the unit ends with nothing written
    };
    // `esito.numero` is passed by reference and read again inside the lambda: it is still empty
    // when the lambda is created and filled by the time registra_unita calls it.
    const int s = registra_unita(ctx, lato, p.movimento, parte, contropartita, f.descrizione, esito.numero, verifica,
                                 [&](Segnalazioni& segnala) {
                                     return salda_scadenze(ctx, lato, parte, f.righe,
                                                           p.movimento.data_registrazione, segnala, esito.numero);
                                 });
    // In this case `s` is STATO_SILENZIOSO, so the next line returns with `avvisi` still filled
    // for the question. After a success they have been answered, and are cleared.
    if (chiedere) esito.esito = EsitoIncasso::DaConfermare;
    if (s != STATO_OK) return esito;
    journal::registrato(esito.registrato, p.movimento);
    esito.avvisi.clear();
    esito.note_credito = note_credito_aperte(ctx, lato, parte);
    esito.esito = EsitoIncasso::Registrato;
    return esito;
}

}  // namespace postings
