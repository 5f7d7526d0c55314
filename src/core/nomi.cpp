/*
 * Builds the text keys that VAT documents and deferred items are matched by, and reads the
 * purchase and sale ones back. Register lines pass through sezione_di first, so a deferred line
 * and an ordinary one of the same section give the same form of key. The first letters tell the
 * kinds apart: "A", "V", "C", "SA" and "SV".
 */
#include "core/nomi.h"

namespace core {

namespace {
// After "SA" or "SV", a mark no earlier key has there: those went on with the document's section digit.
constexpr char MARCA_VOCE = '#';
}  // namespace

// Drops one trailing mark only: "1x" gives "1", while "1" and an empty register come back
// unchanged.
std::string sezione_di(const std::string& registro) {
    return !registro.empty() && registro.back() == SUFFISSO_IVA_DIFFERITA ? registro.substr(0, registro.size() - 1)
                                                                          : registro;
}

std::string chiave_documento_iva(bool acquisti, const std::string& sezione, const std::string& numero) {
    return (acquisti ? "A" : "V") + sezione + "/" + numero;
}
std::optional<ChiaveDocumentoIva> documento_della_chiave(const std::string& chiave) {
    const std::size_t barra = chiave.find('/');
    if (barra == std::string::npos || !(chiave.starts_with("A") || chiave.starts_with("V"))) return std::nullopt;
    // Splits at the first slash, so a number may hold slashes but a section may not: "A1/00044"
    // gives a purchase, section "1", number "00044".
    return ChiaveDocumentoIva{chiave[0] == 'A', chiave.substr(1, barra - 1), chiave.substr(barra + 1)};
}
std::string chiave_liquidazione(const RecIvaAcquisti& r) {
    return chiave_documento_iva(true, sezione_di(r.registro), r.numero_protocollo);
}
std::string chiave_liquidazione(const RecIvaVendite& r) {
    return chiave_documento_iva(false, sezione_di(r.registro), r.numero_fattura);
}
std::string chiave_liquidazione(const RecIvaCorrispettivi& r) { return "C" + r.chiave_registro_numero; }

std::string chiave_liquidazione(bool fornitori, const RecIvaSospesa& r) {
    return std::string(fornitori ? "SA" : "SV") + MARCA_VOCE + r.codice_conto + "/" + r.chiave_documento + "/" +
           r.data_incasso + "/" + r.chiave_archivio;
}
std::string chiave_liquidazione_precedente(bool fornitori, const RecIvaSospesa& r) {
    return std::string(fornitori ? "SA" : "SV") + r.chiave_documento + "/" + r.data_incasso;
}
bool chiave_sospesa_precedente(const std::string& chiave) {
    // The third character decides: "SA1..." is a key of the older form, "SA#..." a current one.
    // The length test comes first because chiave[2] must exist.
    return chiave.size() > 2 && (chiave.starts_with("SA") || chiave.starts_with("SV")) && chiave[2] != MARCA_VOCE;
}

std::string chiave_documento(const std::string& sezione, const std::string& numero, const std::string& data_chiave) {
    return sezione + numero + data_chiave;
}

std::string documento_della_voce(bool fornitori, const RecIvaSospesa& r, const std::string& anno) {
    const std::string& data = fornitori ? r.data_registrazione : r.data_documento;
    // Compares the first four characters, so an empty date fails too and gives the empty key.
    if (data.compare(0, 4, anno) != 0) return {};
    return chiave_documento_iva(fornitori, sezione_di(r.registro), fornitori ? r.numero_protocollo : r.numero_documento);
}

bool voce_della_registrazione(const RecIvaSospesa& r, const std::string& sezione, const std::string& protocollo) {
    return r.numero_protocollo.empty() || (sezione_di(r.registro) == sezione && r.numero_protocollo == protocollo);
}

std::string documento_delle_rate(bool fornitori, const RecIvaSospesa& r) {
    std::string k = r.chiave_documento + "/" + r.codice_conto;
    // Sales stop at document and account; purchases add section and protocol, which keeps two
    // registrations of one supplier's document apart.
    if (fornitori) k += "/" + sezione_di(r.registro) + r.numero_protocollo;
    return k;
}

}  // namespace core
