/*
 * Tells a register section from its deferred mark and files each stored line under its plain
 * section, so that "1x" counts in section "1" but outside its month's settlement.
 */
#include "vat/registri_iva.h"

#include <algorithm>

#include "vat/registro_vendite.h"

namespace vat {

bool sezione_differita(const std::string& registro) {
    return !registro.empty() && registro.back() == SUFFISSO_IVA_DIFFERITA;
}

bool della_sezione(const std::string& registro, const std::string& sezione, bool con_differite) {
    // The mark is tested first: for section "1", "1x" passes only with `con_differite`, and "12"
    // fails either way.
    if (sezione_differita(registro)) return con_differite && (sezione.empty() || registro == sezione + SUFFISSO_IVA_DIFFERITA);
    return sezione.empty() || registro == sezione;
}

namespace {

std::string sezione_di(const std::string& registro) {
    return sezione_differita(registro) ? registro.substr(0, registro.size() - 1) : registro;
}

}  // namespace

void registrata(core::Registrato& r, const core::RecIvaAcquisti& riga) {
    r.registro(core::RegistroIva::Acquisti, sezione_di(riga.registro), riga.mese, !sezione_differita(riga.registro));
}

void registrata(core::Registrato& r, const core::RecIvaVendite& riga) {
    r.registro(core::RegistroIva::Vendite, sezione_di(riga.registro), riga.mese, !sezione_differita(riga.registro));
}

void registrata(core::Registrato& r, const core::RecIvaCorrispettivi& riga, const char* data) {
    // Receipts hand over their section whole and settle in their month.
    r.registro(core::RegistroIva::Corrispettivi, riga.registro, riga.mese, true, data);
}

}  // namespace vat
