#include "vat/registri_iva.h"

#include "vat/registro_vendite.h"

namespace vat {

bool sezione_differita(const std::string& registro) {
    return !registro.empty() && registro.back() == SUFFISSO_IVA_DIFFERITA;
}

bool della_sezione(const std::string& registro, const std::string& sezione, bool con_differite) {
    if (sezione_differita(registro)) return con_differite && (sezione.empty() || registro == sezione + SUFFISSO_IVA_DIFFERITA);
    return sezione.empty() || registro == sezione;
}

}  // namespace vat
