/*
 * Turns the chart of accounts into customer and supplier lists, as printed lines, sheet rows or
 * address book rows. scorri_parti() does the reading for the parametric list and hands each record
 * to a callback; stampa_lista() and carica_lista_foglio() supply callbacks that write as the scan
 * goes, so both must discard their partial output when it fails. The column table and CAMPI_TESTO
 * share one position order with Selezione, and the line builders rely on it to keep headings,
 * entries and total aligned. The address book has its own scan in rubrica(), which collects rows
 * before anything is written.
 */
#include "contacts/liste.h"

#include <algorithm>

#include "accounts/ricerca.h"
#include "core/errori.h"
#include "core/store/archivi.h"
#include "core/store/store.h"
#include "core/testo.h"
#include "office/foglio.h"

namespace contacts {

using namespace core;

namespace {

// Lines printed by the heading of a page, from which the line count of each page starts. It must
// change together with the heading in stampa_lista().
constexpr int RIGHE_INTESTAZIONE = 5;
// Passed to errore_archivio() to tell the two scans apart: 2201 for scorri_parti(), 2202 for
// rubrica().
constexpr int POS_LETTURA_LISTA = 2201;
constexpr int POS_LETTURA_RUBRICA = 2202;

// A negative count gives no blanks; cast to size_t unclamped, it would become a huge length.
std::string blanks(int n) { return std::string(static_cast<std::size_t>(std::max(0, n)), ' '); }

// The stored text in a column of `larghezza`: cut when longer, filled with blanks when shorter.
std::string in_colonna(const std::string& testo, int larghezza) {
    return accounts::riempi(primi_caratteri(testo, static_cast<std::size_t>(larghezza)), larghezza);
}

// The stored field of each text column, in the column order.
constexpr std::array<std::string RecPianoConti::*, COLONNA_SALDO> CAMPI_TESTO{
    &RecPianoConti::descrizione, &RecPianoConti::ragione_sociale_2, &RecPianoConti::indirizzo,
    &RecPianoConti::cap,         &RecPianoConti::citta,             &RecPianoConti::provincia,
    &RecPianoConti::partita_iva, &RecPianoConti::codice_fiscale,    &RecPianoConti::telefono,
    &RecPianoConti::fax,         &RecPianoConti::cellulare,         &RecPianoConti::email,
    &RecPianoConti::condizione_pagamento};

// Valid for positions 0 to 12 only: the balance at 13 is a number and has no entry in CAMPI_TESTO.
// The reference points into the record, so it must not outlive it.
const std::string& campo(const RecPianoConti& v, int posizione) {
    return v.*CAMPI_TESTO[static_cast<std::size_t>(posizione)];
}

const char* tipo_di(TipoParte t) { return accounts::tipo_conto_di(t); }

}  // namespace

// Array order is output order and must match CAMPI_TESTO, with the balance last at COLONNA_SALDO.
// The first number of a row is the box index, which does not follow that order after "Fax".
const std::array<ColonnaLista, NUMERO_COLONNE>& colonne_lista() {
    static const std::array<ColonnaLista, NUMERO_COLONNE> c{{
        {0, "Ragione sociale", 31, "Ragione sociale", 31, "Ragione sociale"},
        {1, "2° rigo ragione sociale", 31, "", 31, ""},
        {2, "Indirizzo", 31, "Indirizzo", 31, "Indirizzo"},
        {3, "CAP", 6, "CAP", 6, "CAP"},
        {4, "Città", 26, "Città", 26, "Città"},
        {5, "Provincia", 3, "", 3, "Prov."},
        {6, "Partita iva", 12, "P. iva", 12, "P. iva"},
        {7, "Codice fiscale", 17, "Codice fiscale", 17, "Codice fiscale"},
        {8, "Telefono", 25, "Telefono", 25, "Telefono"},
        {9, "Fax", 25, "Fax", 25, "Fax"},
        {12, "Cellulare", 25, "Cellulare", 25, "Cellulare"},
        {13, "e-mail", 25, "e-mail", 25, "e-mail"},
        {10, "Condizioni pagamento", 31, "Pagamento", 31, "Pagamento"},
        // Counts 14 toward the width but takes 16 on every line: 15 for the amount and a blank.
        {11, "Saldo contabile", 14, "          Saldo", 16, "Saldo"},
    }};
    return c;
}

// Ragione sociale, CAP and balance give 31 + 6 + 14 = 51, although the printed line takes 53. No
// ticked column gives 0.
int larghezza_selezionata(const Selezione& s) {
    int w = 0;
    for (int i = 0; i < NUMERO_COLONNE; ++i)
        if (s[static_cast<std::size_t>(i)]) w += colonne_lista()[static_cast<std::size_t>(i)].larghezza_contata;
    return w;
}

// The callback runs while the scan is still going, so on a failed read the caller has already
// received part of the entries. A callback may use only the fields selected here; a new list
// column needs its field added to the selection as well as to CAMPI_TESTO.
std::optional<Valuta> scorri_parti(Contesto& ctx, TipoParte tipo, bool solo_saldo_non_zero,
                                   const std::function<void(const RecPianoConti&)>& voce) {
    // Only the entries of the kind, and only the fields a list can print: the chart record has 62 fields and
    // three tables, and a list of thousands of entries would decode them all.
    core::Selezione<RecPianoConti> sel;
    sel.campi(&RecPianoConti::descrizione, &RecPianoConti::ragione_sociale_2, &RecPianoConti::indirizzo,
              &RecPianoConti::cap, &RecPianoConti::citta, &RecPianoConti::provincia, &RecPianoConti::partita_iva,
              &RecPianoConti::codice_fiscale, &RecPianoConti::telefono, &RecPianoConti::fax,
              &RecPianoConti::cellulare, &RecPianoConti::email, &RecPianoConti::condizione_pagamento,
              &RecPianoConti::saldo_finale)
        .dove(&RecPianoConti::tipo_conto, Confronto::Uguale, std::string(tipo_di(tipo)));
    if (solo_saldo_non_zero) sel.dove(&RecPianoConti::saldo_finale, Confronto::Diverso, 0.0);
    Valuta totale;
    auto voci = ctx.hnd_pc.scorri(IndicePianoConti::Descrizione, sel);
    for (const RecPianoConti& r : voci) {
        // A balance stored as text passes the query's comparison but reads as 0, as it always did.
        if (solo_saldo_non_zero && r.saldo_finale == 0) continue;
        voce(r);
        // Each balance becomes a Valuta before it is added, so the sum is not accumulated in
        // floating point by this loop.
        totale += Valuta::da_double(r.saldo_finale);
    }
    // A failed read just ends the loop, so only the state checked afterwards tells it from a
    // complete scan.
    if (errore_archivio(ctx, voci.stato(), OP_LETTURA_DATI, ARCHIVIO_PIANO_CONTI, POS_LETTURA_LISTA) != STATO_OK)
        return std::nullopt;
    return totale;
}

// A selected width of 51 becomes 70, while a selection of 120 stays 120.
int larghezza_riga(const Selezione& s) { return std::max(LARGHEZZA_MINIMA, larghezza_selezionata(s)); }

// The character takes two bytes in UTF-8: a rule of width 70 is 70 characters but 140 bytes, so
// its size() is not its width.
std::string regola(int larghezza) {
    std::string r;
    for (int i = 0; i < larghezza; ++i) r += "\xC2\xAF";
    return r;
}

const char* titolo_lista(TipoParte tipo) {
    return tipo == TipoParte::Cliente ? "STAMPA CLIENTI" : "STAMPA FORNITORI";
}

// With width 70, customers and page 1 the parts are 6 + 10 + 18 + 14 + 14 + 6 = 68 characters.
// LARGHEZZA_MINIMA keeps the padding before the page number at 14 blanks or more.
std::string riga_titolo(TipoParte tipo, const std::string& oggi, int pagina, int larghezza) {
    return "Data: " + oggi + blanks(pagina == 1 ? 18 : 20) + titolo_lista(tipo) + blanks(larghezza - 56) + "Pag." +
           " " + std::to_string(pagina);
}

// Columns with an empty heading still add their full width in blanks, so the headings after them
// stay above their cells. The balance heading carries its own leading blanks to end at character
// 15, where the amounts end.
std::string riga_intestazioni(const Selezione& s) {
    std::string r;
    for (int i = 0; i < NUMERO_COLONNE; ++i) {
        const ColonnaLista& c = colonne_lista()[static_cast<std::size_t>(i)];
        if (s[static_cast<std::size_t>(i)]) r += accounts::riempi(c.intestazione, c.larghezza_stampa);
    }
    return r;
}

// Length is counted in characters, not bytes. An amount of 8 characters gets 7 blanks before it
// and one after, 16 in all; one longer than 15 gets no leading blanks and widens the column.
std::string importo_colonna(Valuta v) {
    std::string t = v.formatta();
    return blanks(15 - static_cast<int>(lunghezza_utf8(t))) + t + " ";
}

// The balance is appended after the loop because it is the last column, so an overlong amount
// cannot shift another cell.
std::string riga_parte(const RecPianoConti& voce, const Selezione& s) {
    std::string r;
    for (int i = 0; i < COLONNA_SALDO; ++i)
        if (s[static_cast<std::size_t>(i)])
            r += in_colonna(campo(voce, i), colonne_lista()[static_cast<std::size_t>(i)].larghezza_stampa);
    if (s[COLONNA_SALDO]) r += importo_colonna(Valuta::da_double(voce.saldo_finale));
    return r;
}

// Blanks stand in for the text columns so that the total falls under the balances: with Ragione
// sociale and CAP ticked it starts after 31 + 6 = 37 blanks. Without the balance column the line
// holds only blanks.
std::string riga_totale(Valuta totale, const Selezione& s) {
    std::string r;
    for (int i = 0; i < COLONNA_SALDO; ++i)
        if (s[static_cast<std::size_t>(i)]) r += blanks(colonne_lista()[static_cast<std::size_t>(i)].larghezza_stampa);
    if (s[COLONNA_SALDO]) r += importo_colonna(totale);
    return r;
}

bool stampa_lista(Contesto& ctx, ControlloStampa& vsp, const OpzioniLista& o, const std::string& oggi) {
    vsp.margine_sinistro(ctx.margine_sinistro);
    vsp.margine_superiore(ctx.margine_superiore);
    vsp.orientamento(ctx.rec_param_lettura.orientamento);
    vsp.inizia_documento();
    vsp.carattere(ctx.carattere_stampa_corrente);
    vsp.dimensione_carattere(ctx.dimensione_carattere_stampa);

    const int w = larghezza_riga(o.colonne);
    const std::string linea = regola(w);
    const std::string intestazioni = riga_intestazioni(o.colonne);
    int pagina = 1;
    int righe = 0;
    // Captures by reference, so each call prints the current page number and restarts the line
    // count.
    auto intestazione = [&] {
        vsp.stampa_riga(linea);
        vsp.stampa_riga(riga_titolo(o.tipo, oggi, pagina, w));
        vsp.stampa_riga(ctx.rec_dataz_lettura.ragione_sociale);
        vsp.stampa_riga(linea);
        vsp.stampa_riga(intestazioni);
        righe = RIGHE_INTESTAZIONE;
    };
    intestazione();
    const std::optional<Valuta> totale = scorri_parti(ctx, o.tipo, o.solo_saldo_non_zero, [&](const RecPianoConti& v) {
        vsp.stampa_riga(riga_parte(v, o.colonne));
        // The count includes the five heading lines but not the closing rule. With righe_pagina at
        // 60, the 56th entry brings it to 61 and closes the page. The next heading is printed at
        // once, so the last page may hold only heading and total.
        if (++righe > ctx.righe_pagina) {
            vsp.stampa_riga(linea);
            vsp.nuova_pagina();
            ++pagina;
            intestazione();
        }
    });
    // Lines are already on the control by now, so the document is cleared instead of ended.
    if (!totale) {
        vsp.azzera();
        return false;
    }
    vsp.stampa_riga(linea);
    vsp.stampa_riga(riga_totale(*totale, o.colonne));
    vsp.fine_documento();
    return true;
}

bool carica_lista_foglio(Contesto& ctx, office::FoglioCalcolo& f, const OpzioniLista& o) {
    int c = 0;
    // Ticked columns are packed without gaps: with only Ragione sociale and Telefono ticked,
    // Telefono goes to sheet column 2. The loop over the entries counts k the same way, which
    // keeps cells under their headings.
    for (int i = 0; i < NUMERO_COLONNE; ++i)
        if (o.colonne[static_cast<std::size_t>(i)])
            f.imposta_testo(2, ++c, colonne_lista()[static_cast<std::size_t>(i)].intestazione_foglio);
    // Last row used so far; it is raised before each entry is written and stays 2 when there are
    // none.
    int r = 2;
    const bool letta = scorri_parti(ctx, o.tipo, o.solo_saldo_non_zero, [&](const RecPianoConti& v) {
        ++r;
        int k = 0;
        for (int i = 0; i < NUMERO_COLONNE; ++i) {
            if (!o.colonne[static_cast<std::size_t>(i)]) continue;
            ++k;
            if (i == COLONNA_SALDO) {
                f.imposta_numero(r, k, v.saldo_finale);
            } else if (!campo(v, i).empty()) {
                f.imposta_testo(r, k, campo(v, i));
            }
        }
    }).has_value();
    if (!letta) {
        f.svuota_celle();  // a part of the list would pass for all of it
        return false;
    }
    // The format below applies to the selection, so this must come first. The extra row keeps the
    // range valid with no entries: r is 2 and the range runs from row 3 to row 3.
    f.seleziona({3, 1, r + 1, c + 1});
    f.imposta_formato_selezione(FORMATO_SALDO_FOGLIO);
    // With no column ticked c is 0, and max() still gives a range of one column.
    f.adatta_colonne({1, 1, r, std::max(1, c)});
    f.imposta_cella_attiva(1, 1);
    return true;
}

std::vector<RigaRubrica> rubrica(Contesto& ctx, TipoParte tipo) {
    core::Selezione<RecPianoConti> sel;
    sel.campi(&RecPianoConti::descrizione, &RecPianoConti::telefono, &RecPianoConti::cellulare,
              &RecPianoConti::citta, &RecPianoConti::indirizzo, &RecPianoConti::fax)
        .dove(&RecPianoConti::tipo_conto, Confronto::Uguale, std::string(tipo_di(tipo)));
    std::vector<RigaRubrica> righe;
    auto voci = ctx.hnd_pc.scorri(IndicePianoConti::Descrizione, sel);
    for (const RecPianoConti& r : voci) {
        // Either number is enough, so an entry is skipped only when both are empty.
        if (r.telefono.empty() && r.cellulare.empty()) continue;
        righe.push_back({r.descrizione, r.telefono, r.cellulare, r.citta, r.indirizzo, r.fax});
    }
    // Rows collected before a failed read are dropped, so a partial address book is not returned
    // as a full one.
    if (errore_archivio(ctx, voci.stato(), OP_LETTURA_DATI, ARCHIVIO_PIANO_CONTI, POS_LETTURA_RUBRICA) != STATO_OK)
        return {};
    return righe;
}

void carica_rubrica_foglio(office::FoglioCalcolo& f, const std::vector<RigaRubrica>& righe) {
    for (int c = 0; c < 6; ++c) f.imposta_testo(1, c + 1, INTESTAZIONI_RUBRICA[static_cast<std::size_t>(c)]);
    int r = 1;
    for (const RigaRubrica& x : righe) {
        ++r;
        int c = 0;
        // Same order as INTESTAZIONI_RUBRICA. The column advances on empty fields too, so later
        // values stay under their headings.
        for (const std::string* t : {&x.nominativo, &x.telefono, &x.cellulare, &x.citta, &x.indirizzo, &x.fax}) {
            ++c;
            if (!t->empty()) f.imposta_testo(r, c, *t);
        }
    }
    f.adatta_colonne({1, 1, r, 13});
    f.imposta_cella_attiva(1, 1);
}

}  // namespace contacts
