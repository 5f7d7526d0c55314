/*
 * Prints the VAT registers of sales, purchases and receipts and rules on whether a month may be
 * printed as definitive. The layout table drives the formatting helpers, and `StampaRegistro`
 * writes the pages, keeping in `indice` the lines used so that it knows when to break.
 * `CodiciRighe` and `ContiRighe` give the descriptions printed beside lines, reading a key once
 * per run. `MeseDefinitivo` ties a print to the stored last month: it rereads that month, gathers
 * the reasons to refuse in one message, and for a reprint puts back the pages, numbers and time of
 * the first print. `come_prima` must therefore run before a reprint's lines are written, since the
 * options it fills steer both the descriptions and the warnings on gaps in numbering.
 */
#include "vat/stampa_registri.h"

#include <algorithm>
#include <cctype>
#include <cfenv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <set>

#include "core/codici.h"
#include "core/errori.h"
#include "core/print/colonne.h"
#include "core/stampe_tenute.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "core/store/records/contatore.h"
#include "core/store/records/piano_conti.h"
#include "vat/codici_registrati.h"
#include "vat/liquidazione_cifre.h"
#include "vat/liquidazione_voci.h"
#include "vat/registri_manuali.h"
#include "vat/registro_corrispettivi.h"
#include "vat/registro_vendite.h"
#include "vat/stampa_registro_acquisti.h"
#include "vat/stampa_registro_vendite.h"

namespace vat {

using namespace core;

namespace {

// The entries must stand in the order of the `TipoRegistro` values, because `formato_registro`
// uses the enum's integer as index. The initializers are positional too: a member added in the
// middle of `FormatoRegistro` shifts what follows it in each entry.
const FormatoRegistro FORMATI[] = {
    {TipoRegistro::Vendite, "STRIV", "Stampa registro iva vendite", "REGISTRO IVA VENDITE ", "-", 98, 50, 92, 88,
     {"Data reg.   Fatt. Data   ",
      "                Ragione sociale               Imponibile Aliq.  Imposta     Totale Note      "},
     "Data reg.   Fatt.      Data   ", 777, 803, 802, 864, "regiv", 805, 804, false, "/numero foglio"},
    {TipoRegistro::Acquisti, "STRIA", "Stampa registro iva acquisti", "REGISTRO IVA ACQUISTI ", MACRON, 91, 50, 88,
     84,
     {"N.Reg. Data Reg.   N.Fatt.          Data fatt.",
      "       Ragione sociale                Imponibile Aliq.  Imposta     Totale Note"},
     "", 807, 833, 832, 865, "regia", 835, 834, true, "/numero"},
    {TipoRegistro::Corrispettivi, "STRIC", "Stampa registro iva corrispettivi", "REGISTRO IVA CORRISPETTIVI ",
     MACRON, 92, 65, 88, 84, {"Data        Imponibile  Aliq.      Imposta     Totale Note"}, "", 837, 862, 0, 863, "",
     0, 0, true, "/numero"},
};

// Takes a string rather than a char because a rule character can take several bytes in UTF-8.
// `volte` therefore counts characters and not bytes; zero or less gives an empty text.
std::string ripeti(const char* c, int volte) {
    std::string s;
    for (int i = 0; i < volte; ++i) s += c;
    return s;
}

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx: "è" is two
// bytes and counts as one. Widths and title limits are in characters, so `size()` would give too
// much for accented text.
std::size_t caratteri(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Seconds from a fixed day to a print's time ("dd/mm/yyyy hh:mm:ss"); none for any other text.
std::optional<int64_t> secondi(const std::string& quando) {
    int g = 0, m = 0, a = 0, h = 0, mi = 0, s = 0;
    // Catches a character left over after the seconds: with one, sscanf converts seven items
    // instead of six and the text is refused.
    char oltre = 0;
    if (std::sscanf(quando.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &g, &m, &a, &h, &mi, &s, &oltre) != 6)
        return std::nullopt;
    // The calendar type checks the day against its month, leap years included: 30/02 is refused,
    // and 29/02 passes in a leap year alone.
    const std::chrono::year_month_day giorno{std::chrono::year{a}, std::chrono::month{static_cast<unsigned>(m)},
                                             std::chrono::day{static_cast<unsigned>(g)}};
    if (!giorno.ok()) return std::nullopt;
    // Days since 1970-01-01 turned into seconds, plus the time of day: "02/01/1970 00:01:05" gives
    // 86400 + 65 = 86465. The 64-bit start keeps the product from overflowing an int. The result
    // serves to measure distances between prints, so no time zone is applied.
    return int64_t{std::chrono::sys_days{giorno}.time_since_epoch().count()} * 86400 + h * 3600 + mi * 60 + s;
}

}  // namespace

const FormatoRegistro& formato_registro(TipoRegistro tipo) { return FORMATI[static_cast<int>(tipo)]; }

// Slots up to 24 follow the register's own base, while 25-34 share the range 822-831 whatever the
// register; anything beyond is reported at 831. With base 777, slot 24 gives 801 and slot 25 gives
// 822.
int posizione_slot_registro(int base, int n) {
    if (n <= 24) return base + n;
    if (n <= 34) return 822 + (n - 25);
    return 831;
}

// Three results to keep apart: a text is the stored month, an empty text means that no counter
// exists yet for this register and section, and no value means that the read failed. Callers must
// not take the last for a register not yet printed.
std::optional<std::string> leggi_ultimo_mese(Contesto& ctx, const FormatoRegistro& f, const std::string& sezione,
                                             int posizione) {
    RecContatore c;
    const int s = ctx.hnd_pr.leggi_uguale(std::string(f.prefisso_definitiva) + sezione, c);
    errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_PROGRESSIVI, posizione);
    if (s == STATO_NON_TROVATO) return std::string{};
    if (s != STATO_OK) return std::nullopt;
    return c.valore_testo;
}

// The index in the table is the slot number, so slots are not packed: one that is empty or could
// not be read stays at its default, with an empty code. A failed slot is reported at its own
// position and the loading goes on.
TabellaRegistro carica_codici_iva(Contesto& ctx, const FormatoRegistro& f) {
    TabellaRegistro t{};
    for (int n = 0; n < NUMERO_SLOT; ++n) {
        RecCodiceIva rec;
        int s = leggi_slot(ctx, n, rec);
        errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_CODICI_IVA, posizione_slot_registro(f.base_posizione_codici, n));
        if (s == STATO_OK && !rec.codice_iva.empty()) t[static_cast<std::size_t>(n)].codice = rec;
    }
    return t;
}

// Page zero is the one case explained to the user here; the other wrong options give a silent
// false. For a definitive print page zero passes this test and is refused in `seguito_registro`,
// together with any other wrong field.
bool controlla_opzioni(Contesto& ctx, const OpzioniRegistro& o) {
    // A definitive print's rule names it with the month, when that is wrong too.
    if (!o.definitiva && o.numera_pagine && o.pagina_iniziale == 0) {
        ctx.beep();
        ctx.messaggio(MSG_PAGINA_ZERO, MSG_ATTENZIONE, TITOLO_ERRORE);
        return false;
    }
    const bool sezione = o.sezione.size() == 1 && o.sezione[0] >= '1' && o.sezione[0] <= '9';
    // The comparison of texts alone is not enough: "0:" and "1/" both lie between "01" and "12",
    // and the digit tests are what refuses them.
    const bool mese = o.mese.size() == 2 && o.mese >= "01" && o.mese <= "12" && std::isdigit(o.mese[0]) &&
                      std::isdigit(o.mese[1]);
    // The title is measured in characters, so accented letters don't shorten what may be typed.
    return sezione && mese && o.righe_salto >= 0 && o.righe_salto <= MAX_RIGHE_SALTO && o.pagina_iniziale >= 0 &&
           caratteri(o.titolo) <= MAX_TITOLO;
}

std::string titolo_centrato(const std::string& titolo, int larghezza) {
    // The count is made a double before subtracting: a title longer than the line then gives a
    // negative number, brought to 0 below, where an unsigned subtraction would wrap to a huge
    // indent.
    const double mezzo = (larghezza - static_cast<double>(caratteri(titolo))) / 2;
    // `lrint` follows the thread's current rounding mode, so the mode is set for this one call and
    // then put back. On a width of 98 a title of 91 characters leaves 3.5 and gets 4 blanks; one
    // of 93 leaves 2.5 and gets 2.
    const int prima = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long n = std::lrint(mezzo);  // a half to the even number
    std::fesetround(prima);
    return std::string(static_cast<std::size_t>(std::max(0L, n)), ' ') + titolo;
}

// Without the heading the line is empty and the page number goes with it, even when pages are
// numbered. Otherwise the name is padded to the register's column, which depends on the form of
// the number: year and page ("2024/7") or page alone.
std::string riga_azienda_registro(const Contesto& ctx, const FormatoRegistro& f, const OpzioniRegistro& o,
                                  int32_t pagina) {
    if (!o.intestazione) return {};
    const std::string& nome = ctx.rec_dataz_lettura.ragione_sociale;
    if (!o.numera_pagine) return nome;
    if (o.anno_pagina)
        return core::a_sinistra(nome, static_cast<std::size_t>(f.colonna_anno_pagina)) + ctx.anno_lavoro + "/" +
               formato_intero(pagina);
    return core::a_sinistra(nome, static_cast<std::size_t>(f.colonna_pagina)) + " " + std::to_string(pagina);
}

// The alternative first line replaces the register's own and is never added to it, so the number
// of lines, which `intestazione` counts into `indice`, stays the same. An empty alternative means
// that the register has none.
std::vector<std::string> intestazioni_colonne(const FormatoRegistro& f, const OpzioniRegistro& o) {
    std::vector<std::string> righe = f.intestazioni_colonne;
    if (o.numero_anno && *f.prima_intestazione_anno) righe[0] = f.prima_intestazione_anno;
    return righe;
}

std::string testo_codice_mancante(const std::string& codice) {
    return "Il codice iva " + codice +
           " non risulta più registrato nella tabella iva. Il registro non sarà stampato correttamente.";
}

// Removes a single leading blank from the formatted rate, so that the callers can align it
// themselves; an empty text stays empty.
std::string aliquota_semplice(double aliquota) {
    std::string t = testo_aliquota(aliquota);
    return !t.empty() && t[0] == ' ' ? t.substr(1) : t;
}

// The number that the text begins with, without leading zeros: "0045" gives "45", "12/A" gives
// "12", and a text with no leading digit gives "0". Since the loop stops past twelve digits, the
// result has at most thirteen and `controlla_salto` can convert it back without overflow.
std::string numero_semplice(const std::string& numero) {
    long long n = 0;
    for (char c : numero) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        if (n > 999999999999LL) break;  // no stored number comes near; never an overflow
    }
    return std::to_string(n);
}

std::string semplice_o_vuoto(Valuta v) { return v.zero() ? std::string{} : v.formatta_semplice(); }

// The label takes 17 columns and each amount 14. `etichetta_aliquota` builds its rate labels to
// the same 17 (4 for the rate and 13 blanks), so change the two together or the summary's columns
// no longer line up.
std::string riga_totali_registro(const std::string& etichetta, const std::vector<Valuta>& importi) {
    std::string r = core::a_sinistra(etichetta, 17);
    for (Valuta v : importi) r += core::a_destra(v.formatta(), 14);
    return r;
}

// Codes with a rate of zero are named by their description, since the figure 0 would not tell one
// from another.
std::string etichetta_aliquota(const RecCodiceIva& codice) {
    if (codice.aliquota == 0) return codice.descrizione;
    return core::a_sinistra(aliquota_semplice(codice.aliquota), 4) + std::string(13, ' ');
}

// After the taxable amount come a blank, 4 columns of rate, 10 of VAT, 11 of total, a blank and
// the note. A zero taxable amount or VAT is left blank, but the total is printed even when zero. A
// rate text that doesn't begin with a number is read as 0.
std::string importi_riga(Valuta imponibile, Valuta iva, const std::string& aliquota, std::size_t larghezza_imponibile,
                         bool aliquota_a_destra, const std::string& nota) {
    const std::string a = aliquota_semplice(std::strtod(aliquota.c_str(), nullptr));
    return core::a_destra(semplice_o_vuoto(imponibile), larghezza_imponibile) + " " +
           (aliquota_a_destra ? core::a_destra(a, 4) : core::a_sinistra(a, 4)) +
           core::a_destra(semplice_o_vuoto(iva), 10) + core::a_destra((imponibile + iva).formatta_semplice(), 11) +
           " " + nota;
}

// Reads a key once and keeps both status and text, failures included. The kept status is handed to
// `errore_archivio` at each use and not just after the read, so a failure met on one line is
// raised again for the next line with the same key.
const std::pair<int, std::string>& LettureRighe::letto(const std::string& chiave,
                                                      const std::function<int(std::string&)>& leggi) {
    // `try_emplace` leaves an existing entry alone, so `nuovo` is true just for a key not asked
    // before, and `leggi` runs in that case alone.
    auto [trovato, nuovo] = letti_.try_emplace(chiave);
    if (nuovo) trovato->second.first = leggi(trovato->second.second);
    errore_archivio(ctx_, trovato->second.first, OP_LETTURA_DATI, archivio_, posizione_);
    return trovato->second;
}

CodiciRighe::CodiciRighe(Contesto& ctx, const FormatoRegistro& f)
    : LettureRighe(ctx, ARCHIVIO_CODICI_IVA, f.posizione_codice_riga) {}

// Prepares the descriptions for a reprint; for any other print it loads nothing and `nota` reads
// the code archive. The table kept by a settlement that covers the month is preferred. Failing
// that, the tables of other settlements are lined up by nearness in time to the first print, with
// today's table behind them. False means that a read failed, and the reprint should not go on with
// part of the tables.
bool CodiciRighe::come_la_prima(const OpzioniRegistro& o, const TabellaRegistro* oggi) {
    if (!o.numeri_prima) return true;
    LiquidazioniStampate stampate;
    if (leggi_liquidazioni_stampate(ctx_, stampate) != STATO_OK) return false;
    const int mese = numero_mese(o.mese);
    for (const auto& [periodo, cifre] : stampate.cifre) {
        const auto [da, a] = mesi_del_periodo(periodo);
        // A month can fall within a monthly and a quarterly settlement, as May does in M05 and in
        // T2; the last one met gives the table.
        if (mese >= da && mese <= a) stampati_ = cifre.codici;
    }
    if (stampati_) return true;
    // The settlements of the other periods, then those of every other company's same year.
    const std::optional<int64_t> prima = secondi(o.fatta_prima);
    std::vector<std::pair<int64_t, TabellaRegistro>> altri;
    // Moves the code tables out of `l` instead of copying them, so its figures must not be used
    // for their codes afterwards.
    auto aggiungi = [&](LiquidazioniStampate& l) {
        for (auto& [periodo, cifre] : l.cifre) {
            // One whose time cannot be read comes after every other.
            const std::optional<int64_t> quando = secondi(l.quando[periodo]);
            // The distance is absolute: a settlement printed two days before the first print ranks
            // equal to one printed two days after. If the first print's own time is unreadable,
            // all get the largest value and keep the order in which they were read.
            altri.emplace_back(prima && quando ? std::abs(*quando - *prima) : INT64_MAX, std::move(cifre.codici));
        }
    };
    aggiungi(stampate);
    for (const std::string& azienda : codici_azienda()) {
        // The current company is skipped because its settlements were added above, and a company
        // without a database for this year has none to give.
        if (azienda == ctx_.codice_azienda || !ctx_.store->esiste_database(Ambito::Anno, azienda, ctx_.anno_lavoro))
            continue;
        if (leggi_liquidazioni_stampate(ctx_, stampate, azienda) != STATO_OK) return false;
        aggiungi(stampate);
    }
    // The sort is stable, so at equal distance the current company's tables, added first, come
    // before those of the others.
    std::stable_sort(altri.begin(), altri.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [distanza, codici] : altri) altri_.push_back(std::move(codici));
    if (oggi) oggi_ = *oggi;
    return true;
}

// The description to print beside a line, from the first source that has it: the table of the
// month's own settlement, the nearest other table in which the code counts as the line does,
// today's table under the same test, and then the archive. When today's table is loaded but the
// code is gone from it or has changed, the note gives the code and rate instead of a description
// that may not be the one first printed.
std::string CodiciRighe::nota(const std::string& codice_iva, const std::string& aliquota,
                              std::optional<int16_t> indetraibile) {
    // A code found here is taken without comparing rate or share, because this table belongs to a
    // settlement that covers the very month printed.
    if (stampati_)
        if (const auto n = slot_codice(*stampati_, codice_iva)) return (*stampati_)[*n].codice.descrizione;
    // Without a value the line's text gives no rate, and `della_riga` then accepts any rate.
    const auto a = aliquota_della_riga(aliquota);
    // Whether `c` is the code as the line counts by it: its rate and, of a purchase line, its share.
    auto della_riga = [&](const RecCodiceIva& c) {
        // The rates are compared as `Valuta`, so that two doubles differing in their last bits
        // still match. The share is compared just when the caller passes one: a code with share 40
        // fails for a line with share 100, while a line without a share skips the test.
        return (!a || Valuta::da_double(*a) == Valuta::da_double(c.aliquota)) &&
               (!indetraibile || *indetraibile == c.percentuale_indetraibile);
    };
    for (const TabellaRegistro& t : altri_)
        if (const auto n = slot_codice(t, codice_iva); n && della_riga(t[*n].codice)) return t[*n].codice.descrizione;
    if (oggi_) {
        const auto n = slot_codice(*oggi_, codice_iva);
        // Null when today's table no longer has the code, which counts as changed; the fallback
        // text must then do without `c`.
        const RecCodiceIva* c = n ? &(*oggi_)[*n].codice : nullptr;
        // Changed since in what the line counts by: its description then is not today's.
        const bool cambiato = !c || !della_riga(*c);
        if (cambiato) {
            // The folded form is what gets listed, so that spellings that fold to the same code
            // are named once, however many lines use them.
            const std::string piegato = codice_piegato(codice_iva);
            if (std::find(non_ridati_.begin(), non_ridati_.end(), piegato) == non_ridati_.end())
                non_ridati_.push_back(piegato);
            // The line's own rate comes first, then today's rate when the line has none, and 0
            // when the code is gone as well. A share above zero is added after it, so the text
            // reads as code, rate and "indetr." with the share.
            std::string nota = piegato + " " + aliquota_semplice(a ? *a : c ? c->aliquota : 0) + "%";
            if (indetraibile && *indetraibile > 0) nota += " indetr. " + std::to_string(*indetraibile) + "%";
            return nota;
        }
    }
    // Reached when no table is loaded, or when today's holds the code unchanged. The lambda runs
    // for the first line with this code; later lines get the kept status and text.
    const auto& [stato, descrizione] = letto(codice_iva, [&](std::string& testo) {
        int s = STATO_OK;
        if (auto rec = cerca_codice(ctx_, codice_iva, &s)) testo = rec->descrizione;
        return s;
    });
    // This stands outside the kept read, so the message about a code gone from the table comes up
    // for each line that carries it. The line is still printed, with an empty note.
    if (stato == STATO_NON_TROVATO) ctx_.messaggio(testo_codice_mancante(codice_iva), MSG_ATTENZIONE, TITOLO_ERRORE);
    return stato == STATO_OK ? descrizione : std::string{};
}

// The lines that explain, on a reprint, the notes made of code and rate. The first is a blank that
// sets them apart; with no such code the result is empty and nothing is added to the page.
std::vector<std::string> righe_codici_non_ridati(const std::vector<std::string>& codici) {
    if (codici.empty()) return {};
    std::string elenco;
    for (const std::string& c : codici) elenco += (elenco.empty() ? "" : ", ") + c;
    return {"", "Ristampa rifatta dai dati, senza le pagine della prima stampa: dei codici iva " + elenco,
            "non è conservata la descrizione stampata allora; le righe ne danno codice e aliquota."};
}

ContiRighe::ContiRighe(Contesto& ctx, const FormatoRegistro& f)
    : LettureRighe(ctx, ARCHIVIO_PIANO_CONTI, f.posizione_conto) {}

// Unlike `nota`, a missing account raises no message of its own: its status goes through `letto`
// and the name is left empty.
std::string ContiRighe::nome(const std::string& codice) {
    const auto& [stato, nome] = letto(codice, [&](std::string& testo) {
        RecPianoConti conto;
        const int s = ctx_.hnd_pc.leggi_uguale(codice, conto);
        if (s == STATO_OK) testo = conto.descrizione;
        return s;
    });
    return stato == STATO_OK ? nome : std::string{};
}

// Warns when two numbers in sequence are not consecutive, and does not stop the print. After 12, a
// 13 is silent and a 15 shows "12- 15"; going back from 15 to 12 is told too. Equal texts are
// lines of one document, and a previous number of 0 means that nothing comes before.
void controlla_salto(Contesto& ctx, const char* testo, const std::string& precedente, const std::string& attuale) {
    const long long prima = std::stoll(numero_semplice(precedente));
    const long long ora = std::stoll(numero_semplice(attuale));
    if (prima <= 0 || precedente == attuale || prima + 1 == ora) return;
    ctx.messaggio(std::string(testo) + " " + std::to_string(prima) + "- " + std::to_string(ora), MSG_INFORMAZIONE,
                  "");
}

// Returns 0 for anything that isn't a month, the empty text included, and callers use that 0 as
// "nothing printed yet". Base 10 is given explicitly so that "08" and "09" are not taken as octal.
int numero_mese(const std::string& testo) {
    const long n = std::strtol(testo.c_str(), nullptr, 10);
    return n >= 1 && n <= 12 ? static_cast<int>(n) : 0;
}

// The names are indexed from 1, as months are; a text that is no month gives an empty name rather
// than entry 0.
std::string nome_mese(const Contesto& ctx, const std::string& testo) {
    const int n = numero_mese(testo);
    return n ? ctx.nomi_mesi[static_cast<std::size_t>(n)] : std::string{};
}

// No value comes back both for December and for a text that is no month, so a caller that must
// tell them apart checks `numero_mese` first. "08" gives "09" and "09" gives "10".
std::optional<std::string> mese_successivo(const std::string& mese) {
    const int n = numero_mese(mese);
    if (n < 1 || n > 11) return std::nullopt;
    const std::string dopo = std::to_string(n + 1);
    return dopo.size() < 2 ? "0" + dopo : dopo;
}

// Three endings: without a readable month it asks to repeat the print, up to November it names the
// month to resume from, and for December it names none, as no month follows in the year.
std::string testo_registro_stampato_altrove(const Contesto& ctx, const std::string& mese) {
    const std::string nome = nome_mese(ctx, mese);
    std::string testo = "Il registro è stato stampato in definitivo da un'altra postazione";
    if (nome.empty()) return testo + ": ripetere la stampa";
    testo += " fino al mese di " + nome;
    const std::optional<std::string> dopo = mese_successivo(mese);
    return dopo ? testo + ": ripetere la stampa da " + nome_mese(ctx, *dopo) : testo;
}

// Chooses "ad" before a vowel, as in "fino ad APRILE", and "a" otherwise. Just capital vowels are
// tested, so the choice relies on month names written in capitals.
std::string fino_al_mese(const std::string& nome) {
    const bool vocale = !nome.empty() && std::string("AEIOU").find(nome.front()) != std::string::npos;
    return std::string("fino ") + (vocale ? "ad " : "a ") + nome;
}

std::string nome_registro(const FormatoRegistro& f, const std::string& sezione) {
    // "REGISTRO IVA VENDITE " names the register as its title does.
    std::string registro = f.titolo_fisso;
    // The fixed title ends with a blank, which separates it from the section: "registro iva
    // vendite (sezione 1)".
    for (char& c : registro) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return registro + "(sezione " + sezione + ")";
}

// Fills `stampate` with the completed prints of one book and leaves out records in any other
// state. After a failed read the list may be partial, so the returned status must be checked
// before the list is trusted.
int leggi_stampate(Contesto& ctx, const std::string& libro, std::vector<RecStampaDefinitiva>& stampate,
                   int posizione) {
    stampate.clear();
    // Only read: the first definitive print of the year makes the file.
    File<RecStampaDefinitiva> h;
    int s = h.apri(*ctx.store, nome_file(ctx, STAMPE_DEFINITIVE));
    // Taken as a file not yet made, hence no definitive print and no error. Reported as a failure,
    // it would bar the first definitive print of the year.
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    if (s == STATO_OK) {
        std::vector<std::pair<std::string, RecStampaDefinitiva>> voci;
        s = leggi_stampe_libro(h, libro, voci);
        for (const auto& v : voci)
            if (v.second.stato == STAMPA_FATTA) stampate.push_back(v.second);
    }
    errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, posizione);
    return s;
}

// Prints without numbered pages have a first page of 0 and are passed over; the result is 0 when
// none is numbered. With pages 1-4, 5-9 and a reprint of 1-4 the answer is 9, where taking the
// latest record would give 4.
int32_t ultima_pagina(const std::vector<RecStampaDefinitiva>& stampate) {
    int32_t pagina = 0;
    // A reprint comes out with its first print's pages: the highest is the last page of the book.
    for (const RecStampaDefinitiva& r : stampate)
        if (r.prima_pagina > 0) pagina = std::max(pagina, r.ultima_pagina);
    return pagina;
}

// The strict comparison keeps the first record of the highest month. The pointer leads into the
// caller's vector and holds while that vector is alive and unchanged; it is null for an empty one.
const RecStampaDefinitiva* ultima_stampa(const std::vector<RecStampaDefinitiva>& stampate) {
    const RecStampaDefinitiva* ultima = nullptr;
    // Later prints of the same month are reprints: they number as the first.
    for (const RecStampaDefinitiva& r : stampate)
        if (!ultima || numero_mese(r.periodo) > numero_mese(ultima->periodo)) ultima = &r;
    return ultima;
}

// With nothing printed the book starts from "01"; after "03" comes "04"; after December there is
// no value, which callers must rule out before using the result.
std::optional<std::string> primo_mese_non_stampato(const std::string& mese) {
    return numero_mese(mese) ? mese_successivo(mese) : std::optional<std::string>("01");
}

namespace {

// The first month before `mese` with a line of the section: "" for none. The read's status, reported.
int primo_mese_con_righe(Contesto& ctx, const FormatoRegistro& f, const std::string& sezione, const std::string& mese,
                         std::string& trovato) {
    trovato.clear();
    const int n = numero_mese(mese);
    // January has no earlier month, and a text that is no month counts as 0: nothing to scan in
    // either case.
    if (n <= 1) return STATO_OK;
    const std::string prima = (n - 1 < 10 ? "0" : "") + std::to_string(n - 1);
    const RigheRegistro quali{"01", prima, sezione, true};
    // The scan runs by document number and not by month, so the first line met need not be the
    // earliest: the lowest month is kept throughout the scan.
    auto tieni = [&](const auto& r) {
        if (trovato.empty() || r.mese < trovato) trovato = r.mese;
    };
    if (f.tipo == TipoRegistro::Acquisti) {
        using R = RecIvaAcquisti;
        return scorri_righe(ctx, apri_iva_acquisti, chiudi_iva_acquisti, IndiceIvaAcquisti::NumeroProtocollo,
                            selezione_registro(quali, &R::mese), quali, ARCHIVIO_IVA_ACQUISTI, f.posizione_scansione,
                            tieni);
    }
    using R = RecIvaVendite;
    return scorri_righe(ctx, apri_iva_vendite, chiudi_iva_vendite, IndiceIvaVendite::NumeroFattura,
                        selezione_registro(quali, &R::mese), quali, ARCHIVIO_IVA_VENDITE, f.posizione_scansione, tieni);
}

// The documents the first print of `mese` printed, by number in the order printed; none when that print kept
// no entries (or cannot be read: reported). The lines it left out of its totals, as kept beside it, in
// `fuori`.
std::optional<std::vector<std::string>> documenti_della_prima(Contesto& ctx, const std::string& libro,
                                                              const std::string& mese,
                                                              RigheFuoriTotali& fuori) {
    File<RecStampaDefinitiva> h;
    int s = h.apri(*ctx.store, nome_file(ctx, STAMPE_DEFINITIVE));
    std::vector<std::pair<std::string, RecStampaDefinitiva>> voci;
    if (s == STATO_OK) s = leggi_stampe_libro(h, libro, voci);
    RecStampaDefinitiva dettagli;
    // The first completed record of the month is taken as its first print, and the later ones as
    // reprints. A failed read leaves the loop so that it is reported below, while a print without
    // usable entries returns at once and without a report.
    for (const auto& [chiave, r] : voci) {
        if (s != STATO_OK) break;
        if (r.stato != STAMPA_FATTA || r.periodo != mese) continue;
        // The entries of a print are kept in a record of their own, under the print's key with "+"
        // before it.
        s = h.leggi_uguale("+" + chiave, dettagli);
        if (s == STATO_NON_TROVATO) return std::nullopt;
        if (s != STATO_OK) break;
        if (dettagli.stato != STAMPA_DETTAGLI || !ImprontaStampa::confrontabile(dettagli.stato_dopo))
            return std::nullopt;
        std::vector<std::string> numeri;
        for (const auto& v : ImprontaStampa::voci(dettagli.stato_dopo)) numeri.push_back(v.first);
        // Set just before a successful return: when no value comes back, the caller's `fuori` is
        // unchanged. Lines left out that are absent or unreadable count as none.
        fuori = RigheFuoriTotali::da_testo(dettagli.stato_prima).value_or(RigheFuoriTotali{});
        return numeri;
    }
    errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_LETTURA_STAMPATE);
    return std::nullopt;
}

std::string con_a_capo(const std::string& testo, const std::string& altro) {
    return testo.empty() ? altro : testo + "\n" + altro;
}

}  // namespace

// Lists the documents with lines in months already printed that no print of the book holds. It
// covers months up to `mese` whose prints kept their entries; receipts have no such documents and
// give an empty list.
int documenti_non_stampati(Contesto& ctx, const FormatoRegistro& f, const std::string& sezione,
                           const std::string& mese, const std::vector<RecStampaDefinitiva>& stampate,
                           std::vector<DocumentoAtteso>& documenti) {
    documenti.clear();
    if (!numero_mese(mese) || f.tipo == TipoRegistro::Corrispettivi) return STATO_OK;
    VociStampate voci;
    const int s = leggi_voci_stampate(ctx, std::string(f.prefisso_definitiva) + sezione, voci);
    if (s != STATO_OK)
        return errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE,
                               POSIZIONE_LETTURA_STAMPATE);
    // The months whose prints say what they hold.
    std::set<std::string> con_voci;
    for (const RecStampaDefinitiva& r : stampate)
        if (r.periodo <= mese) con_voci.insert(r.periodo);
    // A month with a print that kept no entries is dropped: a document missing from the entries
    // there would not prove that it was left out of the print.
    for (const RecStampaDefinitiva& r : voci.senza_voci) con_voci.erase(r.periodo);
    if (con_voci.empty()) return STATO_OK;
    // The span runs from the first to the last month and can take in others between them. With
    // "01" and "03" it also reads "02", whose lines `controlla` then drops.
    const RigheRegistro quali{*con_voci.begin(), *con_voci.rbegin(), sezione, true};
    std::map<std::string, std::size_t> detti;  // a document of several lines is named once
    const bool acquisti = f.tipo == TipoRegistro::Acquisti;
    // Each of its lines placed as its save placed it: a deferred row in no settlement of its month.
    auto controlla = [&](const auto& r, const std::string& numero, const auto& nome) {
        if (!con_voci.count(r.mese) || voci.trova(numero)) return;
        // The size before the push is the index the new document will have. For a number already
        // seen `emplace` changes nothing and `d` gives the earlier index, so a document's further
        // lines add to the same entry. The push must come before the index is used.
        const auto [d, nuovo] = detti.emplace(numero, documenti.size());
        if (nuovo) documenti.push_back({chiave_documento_iva(acquisti, sezione, numero), nome(), {}});
        registrata(documenti[d->second].dove, r);
    };
    if (f.tipo == TipoRegistro::Acquisti) {
        using R = RecIvaAcquisti;
        return scorri_righe(ctx, apri_iva_acquisti, chiudi_iva_acquisti, IndiceIvaAcquisti::NumeroProtocollo,
                            selezione_registro(quali, &R::mese, &R::numero_protocollo, &R::data_registrazione,
                                               &R::numero_documento, &R::data_documento),
                            quali, ARCHIVIO_IVA_ACQUISTI, f.posizione_scansione, [&](const R& r) {
                                controlla(r, r.numero_protocollo, [&] { return nome_protocollo_registro(r); });
                            });
    }
    using R = RecIvaVendite;
    return scorri_righe(
        ctx, apri_iva_vendite, chiudi_iva_vendite, IndiceIvaVendite::NumeroFattura,
        selezione_registro(quali, &R::mese, &R::numero_fattura, &R::data_fattura, &R::data_registrazione),
        quali, ARCHIVIO_IVA_VENDITE, f.posizione_scansione,
        [&](const R& r) { controlla(r, r.numero_fattura, [&] { return nome_fattura_registro(r); }); });
}

// Splits the late documents in two: `attesi` are those that hold up the next print, `presi` those
// that another book already holds, which the next print takes in. With no print yet nothing can be
// late.
int documenti_fuori_registro(Contesto& ctx, const FormatoRegistro& f, const std::string& sezione,
                             const std::vector<RecStampaDefinitiva>& stampate, std::vector<DocumentoAtteso>& attesi,
                             std::vector<DocumentoAtteso>& presi) {
    attesi.clear();
    presi.clear();
    if (stampate.empty()) return STATO_OK;
    std::string mese;
    // Comparing texts gives the latest month because they have two digits: "09" comes before "10".
    for (const RecStampaDefinitiva& r : stampate) mese = std::max(mese, r.periodo);
    int s = documenti_non_stampati(ctx, f, sezione, mese, stampate, attesi);
    if (s != STATO_OK) return s;
    s = separa_fermi(ctx, attesi, presi);
    return errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POSIZIONE_LETTURA_STAMPATE);
}

// The numbers of the late documents that a definitive print adds ahead of its month. A reprint
// gets none, as it goes by the numbers kept from the first print, and neither does a trial print
// or the receipts.
int numeri_presi(Contesto& ctx, const FormatoRegistro& f, const OpzioniRegistro& o, std::set<std::string>& numeri) {
    numeri.clear();
    if (!o.definitiva || o.numeri_prima || f.tipo == TipoRegistro::Corrispettivi) return STATO_OK;
    std::vector<RecStampaDefinitiva> stampate;
    int s = leggi_stampate(ctx, std::string(f.prefisso_definitiva) + o.sezione, stampate, POSIZIONE_LETTURA_STAMPATE);
    std::vector<DocumentoAtteso> attesi, presi;
    if (s == STATO_OK) s = documenti_fuori_registro(ctx, f, o.sezione, stampate, attesi, presi);
    for (const DocumentoAtteso& d : presi) {
        if (const auto k = core::documento_della_chiave(d.chiave)) numeri.insert(k->numero);
        // Names are appended for the caller's message and the list isn't cleared here, so the
        // caller must pass an empty one.
        if (o.presi) o.presi->push_back(d.nome);
    }
    return s;
}

std::string testo_documenti_presi(const FormatoRegistro& f, const std::string& sezione,
                                  const std::vector<std::string>& presi) {
    std::string elenco;
    for (const std::string& p : presi) elenco += "\n" + p;
    return "La stampa in definitivo del " + nome_registro(f, sezione) + " ha riportato prima delle righe del mese " +
           std::string(presi.size() == 1 ? "il documento" : "i documenti") +
           ", di mesi già stampati, che una stampa in definitivo del giornale o una liquidazione contiene e che non "
           "si può più spostare:" + elenco;
}

int documenti_del_mese_attesi(Contesto& ctx, const FormatoRegistro& f, const std::string& sezione,
                              const std::string& mese, const AttesiDalGiornale& attesi,
                              std::vector<DocumentoAtteso>& documenti) {
    documenti.clear();
    // When the journal waits for nothing, the register isn't scanned at all.
    if (attesi.documenti.empty() || f.tipo == TipoRegistro::Corrispettivi) return STATO_OK;
    const RigheRegistro quali{mese, mese, sezione, true};
    const bool acquisti = f.tipo == TipoRegistro::Acquisti;
    std::set<std::string> detti;
    auto controlla = [&](const std::string& numero) {
        // The key is built as in `documenti_non_stampati`; a different form would find no match
        // and let the document pass. The set then names a document of several lines once.
        const DocumentoAtteso* a = attesi.trova(chiave_documento_iva(acquisti, sezione, numero));
        if (a && detti.insert(numero).second) documenti.push_back(*a);
    };
    if (acquisti) {
        using R = RecIvaAcquisti;
        return scorri_righe(ctx, apri_iva_acquisti, chiudi_iva_acquisti, IndiceIvaAcquisti::NumeroProtocollo,
                            selezione_registro(quali, &R::mese, &R::numero_protocollo), quali,
                            ARCHIVIO_IVA_ACQUISTI, f.posizione_scansione,
                            [&](const R& r) { controlla(r.numero_protocollo); });
    }
    using R = RecIvaVendite;
    return scorri_righe(ctx, apri_iva_vendite, chiudi_iva_vendite, IndiceIvaVendite::NumeroFattura,
                        selezione_registro(quali, &R::mese, &R::numero_fattura), quali, ARCHIVIO_IVA_VENDITE,
                        f.posizione_scansione, [&](const R& r) { controlla(r.numero_fattura); });
}

// An empty text lets the print go on. Otherwise it holds up to two reasons, the wrong month and
// the wrong first page, so that both can be corrected at once. A month up to the last one printed
// is a reprint and isn't judged here.
std::string seguito_registro(Contesto& ctx, const FormatoRegistro& f, const OpzioniRegistro& o,
                             const std::string& mese, int32_t pagina) {
    const int stampato = numero_mese(mese);
    if (stampato && numero_mese(o.mese) <= stampato) return {};  // a reprint
    // After December every month was taken as a reprint above.
    const std::string da = *primo_mese_non_stampato(mese);
    std::string testo;  // every wrong field in one message
    // Nothing printed yet and a start after January: allowed when the earlier months have no
    // lines. A section whose first line is in April can start from April, but one line in February
    // sends the print back to January.
    if (!stampato && o.mese > da) {
        std::string prima;
        if (primo_mese_con_righe(ctx, f, o.sezione, o.mese, prima) != STATO_OK)
            return "Il " + nome_registro(f, o.sezione) + " non si può leggere: la stampa in definitivo non è possibile";
        if (!prima.empty())
            testo = "Il " + nome_registro(f, o.sezione) +
                    " non è ancora stampato in definitivo e ha righe in " + nome_mese(ctx, prima) +
                    ": la stampa in definitivo inizia da " + nome_mese(ctx, da) + ", il primo mese dell'anno";
    } else if (o.mese != da) {
        testo = "Il " + nome_registro(f, o.sezione) + " è stampato in definitivo " +
                fino_al_mese(nome_mese(ctx, mese)) + ": la stampa in definitivo riprende da " +
                nome_mese(ctx, da) + ", il primo mese non stampato";
    }
    // Numbering must carry on from the book's last numbered page: after 12 it accepts 13 alone.
    // When the book has no numbered page any start is allowed except 0.
    std::string fogli;
    if (o.numera_pagine && pagina > 0 && o.pagina_iniziale != pagina + 1)
        fogli = "L'ultimo foglio del " + nome_registro(f, o.sezione) +
                " stampato in definitivo è il numero " + std::to_string(pagina) +
                ": la stampa in definitivo numera i fogli dal numero " + std::to_string(pagina + 1);
    else if (o.numera_pagine && o.pagina_iniziale == 0)
        fogli = MSG_PAGINA_ZERO;
    if (!fogli.empty()) testo += (testo.empty() ? "" : "\n") + fogli;
    return testo;
}

// `mostrato_` stays the month the user was shown, while `ora_` becomes the stored one at each
// `rileggi`, so a print made meanwhile from another station shows as a difference. A `documento`
// is attached when given; the two functions that only check or record pass none.
MeseDefinitivo::MeseDefinitivo(Contesto& ctx, const FormatoRegistro& f, const OpzioniRegistro& o,
                               const std::string& mostrato, ControlloStampa* documento)
    : Definitiva(ARCHIVIO_PROGRESSIVI, f.posizione_definitiva + 1, f.posizione_scrittura_definitiva), ctx_(ctx),
      f_(f), o_(o), chiave_(std::string(f.prefisso_definitiva) + o.sezione), mostrato_(mostrato), ora_(mostrato) {
    if (documento) documento_su(*documento);
}

int MeseDefinitivo::rileggi() {
    const int s = ctx_.hnd_pr.leggi_uguale(chiave_, letto_);
    // The whole record is cleared, so that `scrivi_testo` starts from an empty counter and not
    // from one read earlier. After a failed read `ora_` keeps its former value.
    if (s == STATO_NON_TROVATO) letto_ = RecContatore{};  // a month never stored
    if (s != STATO_OK && s != STATO_NON_TROVATO) return s;
    ora_ = letto_.valore_testo;
    return STATO_OK;
}

// Judges by the month shown to the user, not by the one reread. An empty text means that there's
// nothing to ask.
std::string MeseDefinitivo::domanda_ristampa() const {
    const int stampato = numero_mese(mostrato_);
    if (!stampato || numero_mese(o_.mese) > stampato) return {};
    return "Il " + registro() + " è già stampato in definitivo " + fino_al_mese(nome_mese(ctx_, mostrato_)) +
           ": stampare di nuovo in definitivo?";
}

std::string MeseDefinitivo::descrizione(const std::string& mese) const {
    return "del " + registro() + " di " + nome_mese(ctx_, mese);
}

void MeseDefinitivo::fatto(std::size_t pagine, const ImprontaStampa& documenti) {
    // Both ends count: from page 13, five pages end at 17. With no pages the last equals the first
    // instead of falling below it. An unnumbered print stores 0 for both, which `ultima_pagina`
    // and `come_prima` read as not numbered.
    const int32_t ultima = o_.pagina_iniziale + static_cast<int32_t>(pagine > 0 ? pagine - 1 : 0);
    numeri(0, 0, o_.numera_pagine ? o_.pagina_iniziale : 0, o_.numera_pagine ? ultima : 0);
    impronta(documenti.testo());
}

// Joins the reasons against this print in one message, empty when it may go on. Receipts stop at
// month and pages, having no documents to check. Whatever can't be read also blocks the print: the
// reasons found so far are returned with a line saying that the register is unreadable.
std::string MeseDefinitivo::fuori_seguito(const std::vector<RecStampaDefinitiva>& stampate) {
    std::string testo = seguito_registro(ctx_, f_, o_, ora_, ultima_pagina(stampate));
    const std::string illeggibile =
        "Il " + registro() + " non si può leggere: la stampa in definitivo non è possibile";
    if (f_.tipo == TipoRegistro::Corrispettivi) return testo;
    const bool acquisti = f_.tipo == TipoRegistro::Acquisti;
    // The journal's postings it waits for place their documents by their own day.
    AttesiDalGiornale attesi;
    if (documenti_attesi_dal_giornale(ctx_, attesi) != STATO_OK) return con_a_capo(testo, illeggibile);
    // Those another book holds the print takes before its month's.
    std::vector<DocumentoAtteso> documenti, presi;
    // `presi` is read but holds nothing up: just the documents left in `documenti` become a reason
    // to refuse.
    if (documenti_fuori_registro(ctx_, f_, o_.sezione, stampate, documenti, presi) != STATO_OK)
        return con_a_capo(testo, illeggibile);
    for (DocumentoAtteso& d : documenti)
        if (const DocumentoAtteso* a = attesi.trova(d.chiave)) d.dove = a->dove;
    if (!documenti.empty())
        testo = con_a_capo(testo, "Il " + registro() + " è stampato in definitivo " +
                                      fino_al_mese(nome_mese(ctx_, ora_)) +
                                      ", ma nessuna sua stampa in definitivo riporta: " +
                                      documenti_e_date(ctx_, documenti, "") +
                                      "; fino ad allora la stampa in definitivo non è possibile");
    // Once printed, a late document could no longer be moved into the settlement it missed.
    if (documenti_non_liquidati_del_registro(ctx_, acquisti, o_.sezione, o_.mese, documenti) != STATO_OK)
        return con_a_capo(testo, illeggibile);
    if (!documenti.empty())
        testo = con_a_capo(testo, "Il " + registro() + " di " + nome_mese(ctx_, o_.mese) +
                                      " ha documenti di un periodo già liquidato in definitivo che nessuna "
                                      "liquidazione contiene: " + documenti_e_date(ctx_, documenti, "") +
                                      ", prima che il registro li stampi in definitivo: stampati, non si potrebbero "
                                      "più spostare");
    // Nor a document whose posting the journal waits for, for the same reason.
    if (documenti_del_mese_attesi(ctx_, f_, o_.sezione, o_.mese, attesi, documenti) != STATO_OK)
        return con_a_capo(testo, illeggibile);
    if (!documenti.empty())
        testo = con_a_capo(testo, "Il " + registro() + " di " + nome_mese(ctx_, o_.mese) + " ha: " +
                                      documenti_e_date(ctx_, documenti,
                                                       testo_attesi_dal_giornale(attesi, documenti.size())));
    return testo;
}

// Whether pages are numbered comes from the latest month, the last page from the whole book. With
// January on pages 1-4 and February unnumbered the result is not numbered, last page 4. No value
// means no print yet.
std::optional<core::FogliLibro> MeseDefinitivo::fogli_libro() const {
    const RecStampaDefinitiva* ultima = ultima_stampa(stampate());
    if (!ultima) return std::nullopt;
    return core::FogliLibro{ultima->prima_pagina > 0, ultima_pagina(stampate())};
}

std::string MeseDefinitivo::domanda_seguito() const {
    const std::optional<core::FogliLibro> fogli = fogli_libro();
    // Asks just when numbering changes against the latest month's print; a first print, or one
    // that goes on as before, needs no question.
    if (!fogli || fogli->numerati == o_.numera_pagine) return {};
    const std::string mese = nome_mese(ctx_, o_.mese);
    if (o_.numera_pagine)
        return "L'ultima stampa in definitivo del " + registro() + " non ha i fogli numerati: stampare " +
               mese + " in definitivo con i fogli numerati dal numero " + std::to_string(o_.pagina_iniziale) +
               "?";
    return "L'ultima stampa in definitivo del " + registro() + " ha i fogli numerati fino al numero " +
           std::to_string(fogli->ultima_pagina) + ": stampare " + mese +
           " in definitivo senza numerare i fogli?";
}

std::string MeseDefinitivo::rimedio_ristampa() const {
    return std::string("le registrazioni di quel mese vanno riportate come erano, e un documento registrato in "
                       "ritardo va datato ") +
           core::DATA_DETTA;
}

// Makes the register again in preview on a print control of its own, to get the entries the data
// give now. Options are copied so that the preview flag and the pointer to the local `documenti`
// don't reach `o_`. Any result other than a finished print returns `STATO_SILENZIOSO` with `testo`
// empty, so partial entries are not passed on.
int MeseDefinitivo::righe_ora(std::string& testo) {
    testo.clear();
    OpzioniRegistro corsa = o_;
    corsa.anteprima = true;  // held, never sent anywhere
    ImprontaStampa documenti;
    corsa.impronta = &documenti;
    ControlloStampa vsp(ctx_);
    EsitoRegistro e = EsitoRegistro::Fallito;
    try {
        switch (f_.tipo) {
            case TipoRegistro::Vendite: e = stampa_registro_iva_vendite(ctx_, vsp, corsa); break;
            case TipoRegistro::Acquisti: e = stampa_registro_iva_acquisti(ctx_, vsp, corsa); break;
            case TipoRegistro::Corrispettivi: e = stampa_registro_corrispettivi(ctx_, vsp, corsa); break;
        }
    } catch (const std::exception&) {
        // Not made whole: nothing is stored, and the sequence says the print went out unrecorded.
        return STATO_SILENZIOSO;
    }
    if (e != EsitoRegistro::Stampato) return STATO_SILENZIOSO;  // the run reported what it could not read
    testo = documenti.testo();
    return STATO_OK;
}

int MeseDefinitivo::scrivi_testo(Segnalazioni& s, const std::string& mese) {
    // Starts from the record `rileggi` read last, so the counter's other fields are written back
    // as they were; `rileggi` must have run first.
    RecContatore c = letto_;
    c.valore_testo = mese;
    const int st = ctx_.hnd_pr.scrivi(chiave_, c, SCRIVI);
    s.errore_archivio(st, OP_REGISTRAZIONE_DATI, archivio(), f_.posizione_scrittura_definitiva);
    // `ora_` moves on just after a successful write, so after a failure it still tells the month
    // that was read.
    if (st == STATO_OK) ora_ = mese;
    return st;
}

// Sets the options to those of the month's first print: pages, document numbers, lines left out of
// the totals, and time. It returns an empty text when done, or the reason why the month can't be
// reprinted when no record of it exists.
std::string MeseDefinitivo::come_prima(const std::vector<RecStampaDefinitiva>& stampate) {
    for (const RecStampaDefinitiva& r : stampate) {
        if (r.periodo != o_.mese) continue;
        // The first print of the month gives the pages.
        o_.numera_pagine = r.prima_pagina > 0;
        if (o_.numera_pagine) o_.pagina_iniziale = r.prima_pagina;
        ristampa_di(r);
        // May hold no value, when the first print kept no entries. `come_la_prima` and
        // `salti_della_prima` then do nothing, and the register takes its descriptions and gaps
        // from today's data.
        o_.numeri_prima = documenti_della_prima(ctx_, chiave_, o_.mese, o_.fuori_totali);
        o_.fatta_prima = r.quando;
        return {};
    }
    return "Per il " + registro() + " il mese di " + nome_mese(ctx_, o_.mese) +
           " non risulta in una stampa in definitivo registrata: non si può ristampare in definitivo";
}

EsitoDefinitiva controlla_mese_definitivo(Contesto& ctx, const FormatoRegistro& f, const OpzioniRegistro& o,
                                          const std::string& letto, std::string& ora) {
    MeseDefinitivo d(ctx, f, o, letto, nullptr);
    const EsitoDefinitiva e = controlla_definitiva(ctx, d);
    ora = d.ora();
    return e;
}

EsitoDefinitiva registra_mese_definitivo(Contesto& ctx, const FormatoRegistro& f, const OpzioniRegistro& o,
                                         const std::string& letto, std::string& ora) {
    MeseDefinitivo d(ctx, f, o, letto, nullptr);
    const EsitoDefinitiva e = registra_definitiva(ctx, d);
    // After a failure the caller gets back the month it passed in, so its display doesn't move to
    // a month that wasn't recorded.
    ora = e == EsitoDefinitiva::Fallita ? letto : d.ora();
    return e;
}

StampaRegistro::StampaRegistro(Contesto& ctx, ControlloStampa& vsp, const FormatoRegistro& f,
                               const OpzioniRegistro& o)
    : ctx_(ctx), vsp_(vsp), f_(f), o_(o), pagina_(o.pagina_iniziale) {
    // Set on every run: a run without preview never inherits it from the previous one.
    vsp_.anteprima(o.anteprima);
    core::inizia_stampa(ctx_, vsp_);
    // A negative indent asks for a centred title, any other value is the number of blanks before
    // it. It is worked out once, as the title is the same on each page.
    titolo_ = f.rientro_titolo < 0 ? titolo_centrato(o.titolo, f.larghezza_regola)
                                   : std::string(static_cast<std::size_t>(f.rientro_titolo), ' ') + o.titolo;
}

StampaRegistro::~StampaRegistro() {
    // A run left before `chiudi`, through an early return or an exception, resets the print
    // control instead of leaving a half-made document in it.
    if (!chiusa_) vsp_.azzera();
}

void StampaRegistro::riga(const std::string& testo) { vsp_.stampa_riga(testo); }
std::string StampaRegistro::regola() const { return ripeti(f_.carattere_regola, f_.larghezza_regola); }
// The totals' rule is the macron in every register, the sales register's dashes notwithstanding.
std::string StampaRegistro::regola_totali() const { return ripeti(MACRON, f_.larghezza_regola_totali); }

// The lines of company, address, city and VAT number are printed blank when the heading is off, so
// the height is the same either way. Without column titles the function returns before setting
// `indice`, which keeps the count of the page before.
void StampaRegistro::intestazione(bool colonne) {
    for (int i = 0; i < o_.righe_salto; ++i) riga("");
    riga(regola());
    riga(titolo_);
    riga(riga_azienda_registro(ctx_, f_, o_, pagina_));
    riga(o_.intestazione ? ctx_.rec_dataz_lettura.indirizzo : std::string{});
    riga(o_.intestazione ? ctx_.rec_dataz_lettura.citta : std::string{});
    riga(o_.intestazione ? "P.IVA " + ctx_.rec_dataz_lettura.partita_iva : std::string{});
    riga(regola());
    if (!colonne) return;
    const std::vector<std::string> righe = intestazioni_colonne(f_, o_);
    for (const std::string& c : righe) riga(c);
    // Seven fixed lines, from the first rule to the second, plus the blank ones and the column
    // titles: with no blank lines and two titles the count starts at 9.
    indice = o_.righe_salto + 7 + static_cast<int>(righe.size());
}

// Called after lines are written, so a page breaks once the count has gone past the limit: with a
// limit of 60, 60 stays and 61 breaks. The page number must go up before `intestazione`, which
// prints it.
void StampaRegistro::nuova_pagina() {
    if (indice <= ctx_.righe_pagina) return;
    riga(regola());
    vsp_.nuova_pagina();
    if (o_.numera_pagine) ++pagina_;
    intestazione(true);
}

// The first line of a document takes two rows, a further line one row with its amounts under the
// same columns. This relies on the lines of a document arriving one after the other. A document
// that continues on a new page isn't headed again, because its number is still the last one.
void StampaRegistro::documento(const std::string& numero, const std::string& prima, const std::string& testa,
                               std::size_t colonne, const std::string& importi, const char* testo_salto) {
    if (numero != ultimo_numero_) {
        riga(prima);
        riga(core::a_sinistra(testa, colonne) + importi);
        indice += 2;
    } else {
        riga(std::string(colonne, ' ') + importi);
        ++indice;
    }
    // On a reprint the gaps come from the numbers kept, through `salti_della_prima`; checking here
    // too would report them twice. The check must come before `ultimo_numero_` is replaced.
    if (!o_.numeri_prima) controlla_salto(ctx_, testo_salto, ultimo_numero_, numero);
    ultimo_numero_ = numero;
    nuova_pagina();
}

// Null when the caller keeps no entries, so test it before use. Otherwise it points into the
// caller's `ImprontaStampa` and must not outlive it.
core::ImprontaStampa* StampaRegistro::impronta(const std::string& numero, const std::string& nome) {
    if (!o_.impronta) return nullptr;
    return &o_.impronta->voce(numero, [&] { return nome; });
}

// These lines aren't added to `indice`, so a later test of the room left on the page doesn't count
// them.
void StampaRegistro::righe_totali(const std::vector<std::string>& righe, const std::string& totale) {
    for (const std::string& r : righe) riga(r);
    riga(regola_totali());
    riga(totale);
    riga(regola_totali());
}

// The VAT decides: when it is zero nothing is printed, whatever the taxable amount.
void StampaRegistro::quota_differita(const char* etichetta, Valuta imponibile, Valuta iva) {
    if (iva.zero()) return;
    riga("");
    riga(riga_totali_registro(etichetta, {imponibile, iva}));
    riga(regola_totali());
}

// Starts a page without column titles and so leaves `indice` at the old page's count; a caller
// that goes on counting must set it.
void StampaRegistro::pagina_riepilogo() {
    vsp_.nuova_pagina();
    if (o_.numera_pagine) ++pagina_;
    intestazione(false);
}

void StampaRegistro::apri_riepilogo() {
    riga(regola());
    switch (f_.tipo) {
    case TipoRegistro::Vendite:
        // Sales stay on the page when enough lines are left. Otherwise `indice` is set by hand
        // after the new heading, or the full page's count would go on. Purchases take a new page
        // in every case, and receipts do so past a fixed line that doesn't depend on
        // `righe_pagina`.
        if (indice <= ctx_.righe_pagina - SOGLIA_RIEPILOGO_VENDITE) return;
        pagina_riepilogo();
        riga("");
        indice = o_.righe_salto + 9;
        return;
    case TipoRegistro::Acquisti:
        pagina_riepilogo();
        return;
    case TipoRegistro::Corrispettivi:
        if (indice > SOGLIA_RIEPILOGO_CORRISPETTIVI) pagina_riepilogo();
        return;
    }
}

void StampaRegistro::salti_della_prima(const char* testo_salto) {
    if (!o_.numeri_prima) return;
    // Starting from "0" keeps the first number silent, since `controlla_salto` ignores a previous
    // number of 0. Kept numbers 1, 2, 5 give one message, "2- 5".
    std::string prima = "0";
    for (const std::string& numero : *o_.numeri_prima) {
        controlla_salto(ctx_, testo_salto, prima, numero);
        prima = numero;
    }
}

void StampaRegistro::chiudi() {
    vsp_.fine_documento();
    // Set after `fine_documento` returns: if that call throws, the destructor still resets the
    // control.
    chiusa_ = true;
}

}  // namespace vat
