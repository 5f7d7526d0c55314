/*
 * Builds list rows from values typed in the entry forms. Each builder puts its cells in the column
 * order of its list, so the position of a value is its meaning and a swapped pair would compile
 * unnoticed. Names, amounts and dates are brought to list form on the way in; whether a field is
 * required is not checked here.
 */
#include "communication/righe_manuali.h"

#include "communication/caricamento.h"
#include "communication/file_spesometro.h"
#include "core/testo.h"
#include "journal/movimenti.h"

namespace communication {

namespace {

// Only two of the ten fields change: the name in 0, and the birth date in 6, where an untouched
// input mask becomes an empty cell.
std::vector<std::string> controparte(const ControparteEstera& c) {
    std::vector<std::string> v(c.begin(), c.end());
    v[0] = nome_digitato(v[0]);
    if (v[6] == MASCHERA_DATA_VUOTA) v[6].clear();
    return v;
}

}  // namespace

// Drops the one blank that may stand in the sign's place: " 12.5" becomes "12.5", while "-3" stays
// as it is.
std::string testo_importo(core::Valuta v) {
    std::string t = journal::testo_importo_riga(v);
    return !t.empty() && t[0] == ' ' ? t.substr(1) : t;
}

std::string nome_digitato(const std::string& nome) { return nome.empty() ? std::string(" ") : nome_per_elenco(nome); }

Riga riga_manuale(TipoElenco elenco, const VoceManuale& v) {
    Riga r;
    r.chiave = v.chiave;
    // The three layouts differ: the first keeps the number, without blanks, and decimal amounts;
    // the second has no number and passes amounts through euro_interi; the last has a single
    // amount and ignores numero and imposta.
    switch (elenco) {
        case TipoElenco::ResidentiVendite:
            r.celle = {nome_per_elenco(v.nome), v.codice, v.data, core::senza_spazi(v.numero),
                       testo_importo(v.imponibile), testo_importo(v.imposta), v.modalita, "1"};
            break;
        case TipoElenco::ResidentiAcquisti:
            r.celle = {nome_per_elenco(v.nome), v.codice, v.data, euro_interi(v.imponibile),
                       euro_interi(v.imposta), v.modalita, "", "", ""};
            break;
        default:
            r.celle = {nome_digitato(v.nome), v.codice, v.data, testo_importo(v.imponibile), v.modalita};
            break;
    }
    return r;
}

Riga riga_non_residente(const ControparteEstera& c, const std::string& tipologia, const std::string& data,
                        const std::string& numero, core::Valuta imponibile, core::Valuta imposta,
                        const std::string& modalita) {
    Riga r{controparte(c), ""};
    // Appended after the ten counterparty cells, so these land in columns 10-15. Elements of a
    // braced list are const, hence the loop copies each one and moves the copy.
    for (std::string s : {tipologia, data, core::senza_spazi(numero), testo_importo(imponibile),
                          testo_importo(imposta), modalita})
        r.celle.push_back(std::move(s));
    return r;
}

Riga riga_nota_residente(const std::string& nome, const std::string& partita_iva, const std::string& codice_fiscale,
                         const std::string& data, const std::string& numero, core::Valuta imponibile,
                         core::Valuta imposta, const std::string& variazione, const std::string& data_fattura,
                         const std::string& numero_fattura) {
    // Here variazione is column 7, before the invoice date and number, and the document number is
    // stored as given.
    return Riga{{nome_digitato(nome), partita_iva, codice_fiscale, data, numero, testo_importo(imponibile),
                 testo_importo(imposta), variazione, data_fattura, numero_fattura},
                ""};
}

Riga riga_nota_non_residente(const ControparteEstera& c, const std::string& data, const std::string& numero,
                             core::Valuta imponibile, core::Valuta imposta, const std::string& data_fattura,
                             const std::string& numero_fattura, const std::string& variazione) {
    Riga r{controparte(c), ""};
    // Columns 10-16. Here variazione comes last, after the invoice number, unlike in
    // riga_nota_residente.
    for (std::string s : {data, core::senza_spazi(numero), testo_importo(imponibile), testo_importo(imposta),
                          data_fattura, numero_fattura, variazione})
        r.celle.push_back(std::move(s));
    return r;
}

}  // namespace communication
