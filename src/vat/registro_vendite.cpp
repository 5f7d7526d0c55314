/*
 * Fills the sales register line and the deferred-VAT item of a document from one shared
 * `TestataVendita`. Both builders pad the number to five digits in the same way, so line and item
 * carry the same number text. Nothing is stored here: the records go back to the caller.
 */
#include "vat/registro_vendite.h"

#include "core/controlli.h"
#include "vat/codici_iva.h"

namespace vat {

using namespace core;

// Pads on the left and never cuts: "42" at 5 digits gives "00042", while "123456" comes back
// whole. The early return also keeps the unsigned subtraction from wrapping.
std::string numero_zeri(const std::string& numero, int cifre) {
    if (static_cast<int>(numero.size()) >= cifre) return numero;
    return std::string(cifre - numero.size(), '0') + numero;
}

std::string chiave_registro_numero(const std::string& sezione, const std::string& numero5) {
    return sezione + numero5;
}

std::string registro_riga(const std::string& sezione, bool differita, Valuta imposta) {
    return differita && !imposta.zero() ? sezione + SUFFISSO_IVA_DIFFERITA : sezione;
}

RecIvaVendite riga_iva_vendite(const TestataVendita& t, const std::string& codice_iva, double aliquota,
                               Valuta imponibile, Valuta imposta) {
    RecIvaVendite r;
    const std::string numero5 = numero_zeri(t.numero, 5);
    // "15/03/2024" files the line under month "03"; `substr` throws on a text shorter than three
    // characters, so the date must be checked beforehand.
    r.mese = t.data_registrazione.substr(3, 2);
    r.numero_fattura = numero5;
    r.data_fattura = t.data_documento;
    r.codice_cliente = t.codice_cliente;
    r.imponibile = imponibile.in_double();
    r.codice_iva = codice_piegato(codice_iva);
    r.aliquota = testo_aliquota(aliquota);
    r.imposta = imposta.in_double();
    r.registro = registro_riga(t.sezione, t.differita, imposta);
    // The key takes the bare section, without the deferred mark, so marked and unmarked lines of
    // one invoice share it.
    r.chiave_registro_numero = chiave_registro_numero(t.sezione, numero5);
    r.data_registrazione = t.data_registrazione;
    return r;
}

RecIvaSospesa voce_iva_sospesa(const TestataVendita& t, Valuta imponibile, Valuta imposta, Valuta totale) {
    RecIvaSospesa r;
    const std::string numero5 = numero_zeri(t.numero, 5);
    const std::string data = data_a_chiave(t.data_documento);
    r.chiave_documento = chiave_documento(t.sezione, numero5, data);
    r.numero_documento = numero5;
    r.data_documento = data;
    r.registro = t.sezione;
    r.codice_conto = t.codice_cliente;
    r.imponibile = imponibile.in_double();
    r.imposta = imposta.in_double();
    r.totale_documento = totale.in_double();
    return r;
}

}  // namespace vat
