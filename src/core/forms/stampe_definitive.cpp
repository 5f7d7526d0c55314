/*
 * Hands both warnings to avvisa_stampe_definitive with the context's hnd_pr; the one for a field
 * being left first gives way to a press under way.
 */
#include "core/forms/stampe_definitive.h"

#include "core/forms/campi.h"

namespace core::forms {

bool avvisa_all_uscita(Contesto& ctx, const std::string& data, const LibriMovimento& libri,
                       const std::vector<Tenuta>& tenute) {
    if (presa_in_corso()) return false;
    return avvisa_stampe_definitive(ctx, ctx.hnd_pr, data, libri, tenute);
}

bool avvisa_registrato(Contesto& ctx, const Registrato& registrato) {
    return avvisa_stampe_definitive(ctx, ctx.hnd_pr, registrato);
}

}  // namespace core::forms
