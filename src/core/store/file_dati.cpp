/*
 * Turns a file code into a full name using the company and year of the context, and passes the
 * outcome of opening, closing and creating files to the error reporter with the archive number
 * from the catalogue. It also makes a missing file together with the counter that goes with it,
 * and sets up the handles a context keeps open.
 */
#include "core/store/file_dati.h"

#include "core/store/catalogo.h"
#include "core/errori.h"
#include "core/store/records/contatore.h"

namespace core {

NomeArchivio nome_file(const Contesto& ctx, std::string_view codice) {
    const VoceCatalogo* v = voce_catalogo(codice);
    // An unknown code gets a global name; `crea_archivio` then refuses it, having no entry for it.
    return nome_file(ctx, v ? v->ambito : Ambito::Globale, codice);
}

NomeArchivio nome_file(const Contesto& ctx, Ambito ambito, std::string_view codice) {
    switch (ambito) {
        case Ambito::Azienda:
            return NomeArchivio::di_azienda(ctx.codice_azienda, std::string(codice));
        case Ambito::Anno:
            return NomeArchivio::di_anno(ctx.anno_lavoro, ctx.codice_azienda, std::string(codice));
        default:
            return NomeArchivio::globale(std::string(codice));
    }
}

namespace {
int archivio_di(std::string_view codice) {
    const VoceCatalogo* v = voce_catalogo(codice);
    // No row of the table has number 0, so it stands for a code not found.
    return v ? v->archivio : 0;
}
}  // namespace

int esito_apertura(Contesto& ctx, int stato, int archivio, int posizione) {
    return errore_archivio(ctx, stato, OP_APERTURA_FILE, archivio, posizione);
}

int esito_chiusura(Contesto& ctx, int stato, const NomeArchivio& nome, int posizione) {
    return errore_archivio(ctx, stato, OP_CHIUSURA_FILE, archivio_di(nome.codice), posizione);
}

int crea_file(Contesto& ctx, const NomeArchivio& nome, int posizione) {
    return errore_archivio(ctx, crea_archivio(*ctx.store, nome), OP_CREAZIONE_ARCHIVI, archivio_di(nome.codice),
                           posizione);
}

namespace {

// Uses the kept-open handle when it is open, otherwise a handle of the procedure's own.
template <class R>
File<R>* aperto_o_proprio(Contesto& ctx, File<R>& condiviso, File<R>& proprio, const Archivio<R>& archivio) {
    // `proprio` belongs to the caller because the returned pointer may point to it and must
    // outlive this call.
    if (condiviso.aperto()) return &condiviso;
    if (proprio.apri(*ctx.store, nome_file(ctx, archivio)) == STATO_OK) return &proprio;
    return nullptr;
}

// Returns nothing: a failure goes to the reporter and does not change the result of
// `crea_file_mancante`. A handle that cannot be opened counts as STATO_ERRORE_DOS.
void scrivi_marcatore(Contesto& ctx, const char* chiave) {
    File<RecContatore> proprio;
    File<RecContatore>* pr = aperto_o_proprio(ctx, ctx.hnd_pr, proprio, PROGRESSIVI);
    int s = pr ? in_unita(*pr, [&] { return pr->scrivi(chiave, RecContatore{}, INSERISCI); }) : STATO_ERRORE_DOS;
    // A counter that exists already keeps its value; that is not a failure.
    if (s == STATO_CHIAVE_ESISTENTE) s = STATO_OK;
    errore_archivio(ctx, s, OP_REGISTRAZIONE_DATI, 4, 7689);
}

}  // namespace

namespace detail {

int crea_file_mancante(Contesto& ctx, std::string_view codice, int posizione_creazione) {
    int s = crea_file(ctx, nome_file(ctx, codice), posizione_creazione);
    if (s != STATO_OK) return s;
    // The marker follows only a successful creation, and its key is not always the file's code:
    // "ra" writes "mra".
    if (codice == "ba") scrivi_marcatore(ctx, "ba");
    if (codice == "ra") scrivi_marcatore(ctx, "mra");
    return STATO_OK;
}

}  // namespace detail

// The handles are initialised from `*tenuti`, so `tenuti` must stay declared before them in the
// class: members are initialised in order of declaration, whatever the order here.
Contesto::Contesto()
    : tenuti(std::make_unique<FileTenuti>()),
      hnd_dataz(tenuti->dataz),
      hnd_civa(tenuti->civa),
      hnd_pc(tenuti->pc),
      hnd_pr(tenuti->pr),
      hnd_ct(tenuti->ct) {}

// Defined here, where `FileTenuti` is a complete type, as `unique_ptr` needs to destroy it.
Contesto::~Contesto() = default;

}  // namespace core
