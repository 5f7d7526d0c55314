/*
 * Turns journal lines into fixed-width list text and decides, from a posting's first line, what
 * may be done with that posting. elenca_registrazioni scans the journal between two dates and
 * passes the lines it accepts to riga_elenco, which pads by character count so that the columns
 * line up. The posting number kept with a listed line is what prima_riga needs to find the first
 * line, and smista maps such a line to an action. Both archive readers open and close the journal
 * themselves and write nothing to it.
 */
#include "journal/revisione.h"

#include "core/controlli.h"
#include "core/store/file_dati.h"
#include "core/store/records/piano_conti.h"
#include "core/testo.h"
#include "core/valuta.h"
#include "journal/movimenti.h"

namespace journal {

using namespace core;

namespace {

// Counts characters, not bytes, so an accented letter takes one column. Text already at or past
// `n` is left as it is.
void a_larghezza(std::string& s, std::size_t n) {
    for (std::size_t l = lunghezza_utf8(s); l < n; ++l) s += ' ';
}

std::string a_destra(const std::string& s, std::size_t n) {
    std::string out;
    for (std::size_t l = lunghezza_utf8(s); l < n; ++l) out += ' ';
    return out + s;
}

// Invoice, credit-note, collection and receipt numbers are stored zero-padded: shown as their value.
bool numero_numerico(const std::string& tipo) {
    return tipo == CAUSALE_FATTURA_VENDITA || tipo == CAUSALE_NOTA_CREDITO_CLIENTE ||
           tipo == CAUSALE_INCASSO_FATTURA || tipo == CAUSALE_CORRISPETTIVO;
}

// Skips leading spaces and zeros and stops at the first character that is not a digit: "000120/A"
// gives "120", while blank or all-zero text gives "0".
std::string valore_numerico(const std::string& testo) {
    std::size_t i = testo.find_first_not_of(' ');
    std::string cifre;
    for (; i != std::string::npos && i < testo.size() && testo[i] >= '0' && testo[i] <= '9'; ++i)
        if (!(cifre.empty() && testo[i] == '0')) cifre += testo[i];
    return cifre.empty() ? "0" : cifre;
}

std::string importo(double v) {
    Valuta x = Valuta::da_double(v);
    return x.zero() ? std::string{} : x.formatta_semplice();
}

}  // namespace

std::string riga_elenco(const RecMovContabile& r, const std::string& descrizione_conto) {
    const std::string data = chiave_a_data(r.data_registrazione);  // ddmmyyyy
    std::string s = data.size() >= 4 ? data.substr(0, 2) + "/" + data.substr(2, 2) : std::string("/");
    s += ' ';
    s += numero_numerico(r.tipo_documento) ? valore_numerico(r.numero_documento) : r.numero_documento;
    a_larghezza(s, 23);
    s += r.data_documento.empty() ? std::string{} : formatta_data(chiave_a_data(r.data_documento));
    a_larghezza(s, 33);
    s += ' ';
    // 33 characters, one space and at most 27 of description make 61, so the padding that follows
    // only has to fill up short descriptions.
    s += primi_caratteri(r.descrizione, 27);
    a_larghezza(s, 61);
    s += ' ';
    s += descrizione_conto;
    a_larghezza(s, 92);
    s += a_destra(importo(r.importo_dare), 12);
    s += a_destra(importo(r.importo_avere), 12);
    // 92 + 12 + 12 + 13 = 129 characters stand before the posting number when no field overflows
    // its column.
    s += std::string(13, ' ');
    s += r.numero_registrazione;
    return s;
}

std::vector<RigaElenco> elenca_registrazioni(Contesto& ctx, const std::string& dal, const std::string& al,
                                             const std::string& filtro) {
    std::vector<RigaElenco> out;
    File<RecMovContabile> mc;
    if (apri_mov_contabili(ctx, mc) != STATO_OK) return out;
    std::string ultima = "0";
    std::size_t contate = 0;
    for (const RecMovContabile& r : mc.scorri_da(dal, IndiceMovContabile::ChiaveGiornale)) {
        // The scan follows journal order and dates compare as "yyyymmdd" text, so the first line
        // past `al` ends it. The cap counts listed lines, not separators or lines dropped by the
        // filter.
        if (contate >= RIGHE_ELENCO_MASSIME || r.data_registrazione > al) break;
        // Filtering before the separator test keeps a posting with no line of the wanted type from
        // leaving a lone separator.
        if (filtro != FILTRO_TUTTE_LE_CAUSALI && filtro != r.tipo_documento) continue;
        // Lines of postings 5, 5 and 6 give separator, line, line, separator, line: five entries,
        // three of them counted.
        if (r.numero_registrazione != ultima) {
            out.push_back({" ", {}});
            ultima = r.numero_registrazione;
        }
        RecPianoConti voce;
        std::string conto = ctx.hnd_pc.leggi_uguale(r.codice_conto, voce) == STATO_OK ? voce.descrizione : "";
        out.push_back({riga_elenco(r, conto), r.numero_registrazione});
        ++contate;
    }
    chiudi_mov_contabili(ctx, mc);
    return out;
}

// The order of the tests matters: the year check wins over the deferred-VAT flag, and flag 1 wins
// over every document type. Only collections and payments look at the flag again: 0 opens a form,
// 2 leads to an annulment, and another value falls through to Nessuna.
Smistamento smista(const RecMovContabile& prima, const std::string& anno_lavoro) {
    const std::string& t = prima.tipo_documento;
    const int16_t differita = prima.iva_differita;
    if (prima.data_registrazione.substr(0, 4) < anno_lavoro) return {Azione::AnnoPrecedente, {}, {}};
    if (differita == 1) return {Azione::EmissioneDocumenti, {}, {}};
    auto form = [](const char* f) { return Smistamento{Azione::Revisione, f, {}}; };
    auto annulla = [](TipoAnnullamento a) { return Smistamento{Azione::Annullamento, {}, a}; };
    if (t == CAUSALE_MOVIMENTO_GENERICO) return form("MCMG2");
    if (t == CAUSALE_FATTURA_ACQUISTO) return form("MCFA2");
    if (t == CAUSALE_NOTA_CREDITO_FORNITORE) return form("mcca2");
    if (t == CAUSALE_FATTURA_VENDITA) return form("mcfv2");
    if (t == CAUSALE_NOTA_CREDITO_CLIENTE) return form("mccv2");
    if (t == CAUSALE_INCASSO_FATTURA && differita == 0) return form("MCIF2");
    if (t == CAUSALE_PAGAMENTO_FATTURA && differita == 0) return form("MCPF2");
    if (t == CAUSALE_CORRISPETTIVO) return form("mcco2");
    if (t == CAUSALE_INCASSO_FATTURA && differita == 2) return annulla(TipoAnnullamento::IncassoIvaDifferita);
    if (t == CAUSALE_PAGAMENTO_FATTURA && differita == 2) return annulla(TipoAnnullamento::PagamentoIvaDifferita);
    if (t == CAUSALE_CHIUSURA_ECONOMICI) return annulla(TipoAnnullamento::ChiusuraEconomici);
    if (t == CAUSALE_CHIUSURA_PATRIMONIALI) return annulla(TipoAnnullamento::ChiusuraPatrimoniali);
    if (t == CAUSALE_BILANCIO_APERTURA) return annulla(TipoAnnullamento::BilancioApertura);
    return {};
}

int prima_riga(Contesto& ctx, const std::string& numero, RecMovContabile& out) {
    if (numero.empty()) return STATO_NON_TROVATO;
    File<RecMovContabile> mc;
    int s = apri_mov_contabili(ctx, mc);
    if (s != STATO_OK) return s;
    bool trovata = false;
    // The scan may start on a later posting when `numero` has no lines, so one row is taken and
    // its number compared. `out` is written only on a match.
    for (const RecMovContabile& r : mc.scorri_da(numero, IndiceMovContabile::NumeroRegistrazione)) {
        trovata = r.numero_registrazione == numero;
        if (trovata) out = r;
        break;
    }
    chiudi_mov_contabili(ctx, mc);
    return trovata ? STATO_OK : STATO_NON_TROVATO;
}

}  // namespace journal
