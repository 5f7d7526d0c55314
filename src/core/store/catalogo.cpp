/*
 * Builds one run-time table from the rows of `BRIXO_ARCHIVI` and answers from it by code, by
 * archive number or by order of creation. Making, replacing or lengthening a file starts with a
 * lookup there, which supplies the template and field names handed to the store. An unlisted code
 * or a name of another scope returns before the store is touched.
 */
#include "core/store/catalogo.h"

#include <algorithm>

#include "core/store/records/tutti.h"

namespace core {

const std::vector<VoceCatalogo>& catalogo() {
#define BRIXO_VOCE_(nome, ...) voce_di(nome),
    // The same macro serves both kinds of row, since it uses the name alone. The table is built
    // once and not changed after, so pointers into it stay good.
    static const std::vector<VoceCatalogo> c = {BRIXO_ARCHIVI(BRIXO_VOCE_, BRIXO_VOCE_)};
#undef BRIXO_VOCE_
    return c;
}

const VoceCatalogo* voce_catalogo(std::string_view codice) {
    for (const auto& v : catalogo())
        if (v.codice == codice) return &v;
    return nullptr;
}

std::string nome_archivio(int archivio) {
    for (const auto& v : catalogo())
        if (v.archivio == archivio) return v.nome_archivio;
    return {};
}

namespace {
// Place 0 leaves a file out, work copies included, as `copia_di` sets no place. `std::sort` keeps
// no order between equals, so places must differ: "ct" 1 comes before "pc" 2, and "pr" 23 ends
// both lists.
std::vector<std::string> in_ordine_di_creazione(bool solo_anno_nuovo) {
    std::vector<const VoceCatalogo*> voci;
    for (const auto& v : catalogo())
        if (v.ordine_creazione > 0 && (!solo_anno_nuovo || v.anno_nuovo)) voci.push_back(&v);
    std::sort(voci.begin(), voci.end(),
              [](const VoceCatalogo* a, const VoceCatalogo* b) { return a->ordine_creazione < b->ordine_creazione; });
    std::vector<std::string> codici;
    for (const auto* v : voci) codici.push_back(v->codice);
    return codici;
}
}  // namespace

const std::vector<std::string>& ordine_creazione_azienda() {
    static const std::vector<std::string> o = in_ordine_di_creazione(false);
    return o;
}

const std::vector<std::string>& file_anno() {
    static const std::vector<std::string> o = in_ordine_di_creazione(true);
    return o;
}

int crea_archivio(RecordStore& store, const NomeArchivio& nome) {
    const VoceCatalogo* v = voce_catalogo(nome.codice);
    if (!v || v->ambito != nome.ambito) return STATO_NOME_NON_VALIDO;
    return store.crea(nome, v->lunghezza_chiave, v->tracciato, v->nomi_campi, v->coperture);
}

int sostituisci_archivio(RecordStore& store, const NomeArchivio& nome) {
    const VoceCatalogo* v = voce_catalogo(nome.codice);
    if (!v || v->ambito != nome.ambito) return STATO_NOME_NON_VALIDO;
    return store.sostituisci(nome, v->lunghezza_chiave, v->tracciato, v->nomi_campi, v->coperture);
}

int allunga_archivio(RecordStore& store, const NomeArchivio& nome) {
    const VoceCatalogo* v = voce_catalogo(nome.codice);
    if (!v || v->ambito != nome.ambito) return STATO_NOME_NON_VALIDO;
    return store.allunga(nome, v->tracciato, v->nomi_campi);
}

}  // namespace core
