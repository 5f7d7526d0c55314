#include "core/store/file_dati.h"

#include "core/store/catalogo.h"
#include "core/errori.h"
#include "core/store/records/contatore.h"

namespace core {

NomeArchivio nome_file(const Contesto& ctx, std::string_view codice) {
    const VoceCatalogo* v = voce_catalogo(codice);
    Ambito ambito = v ? v->ambito : Ambito::Globale;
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
    return v ? v->archivio : 0;
}
}  // namespace

int apri_file(Contesto& ctx, FileHandle& h, std::string_view codice, int posizione) {
    int s = voce_catalogo(codice) ? h.apri(*ctx.store, nome_file(ctx, codice)) : STATO_NOME_NON_VALIDO;
    return errore_archivio(ctx, s, OP_APERTURA_FILE, archivio_di(codice), posizione);
}

int chiudi_file(Contesto& ctx, FileHandle& h, int posizione) {
    if (!h.aperto()) return STATO_OK;
    int archivio = archivio_di(h.nome().codice);
    return errore_archivio(ctx, h.chiudi(), OP_CHIUSURA_FILE, archivio, posizione);
}

int crea_file(Contesto& ctx, const NomeArchivio& nome, int posizione) {
    return errore_archivio(ctx, crea_archivio(*ctx.store, nome), OP_CREAZIONE_ARCHIVI, archivio_di(nome.codice),
                           posizione);
}

namespace {

// Uses the kept-open handle when it is open, otherwise a handle of the procedure's own.
FileHandle* aperto_o_proprio(Contesto& ctx, FileHandle& condiviso, FileHandle& proprio, const char* codice) {
    if (condiviso.aperto()) return &condiviso;
    if (proprio.apri(*ctx.store, nome_file(ctx, codice)) == STATO_OK) return &proprio;
    return nullptr;
}

void scrivi_marcatore(Contesto& ctx, const char* chiave) {
    FileHandle proprio;
    FileHandle* pr = aperto_o_proprio(ctx, ctx.hnd_pr, proprio, "pr");
    int s = pr ? in_unita(*pr, [&] { return pr->scrivi(chiave, RecContatore{}, INSERISCI); }) : STATO_ERRORE_DOS;
    // A counter that exists already keeps its value; that is not a failure.
    if (s == STATO_CHIAVE_ESISTENTE) s = STATO_OK;
    errore_archivio(ctx, s, OP_REGISTRAZIONE_DATI, 4, 7689);
}

}  // namespace

int apri_o_crea_file(Contesto& ctx, FileHandle& h, std::string_view codice, int posizione_creazione,
                     int posizione_apertura, void (*predisponi)(Contesto&)) {
    const VoceCatalogo* v = voce_catalogo(codice);
    if (!v) return errore_archivio(ctx, STATO_NOME_NON_VALIDO, OP_APERTURA_FILE, 0, posizione_apertura);
    NomeArchivio nome = nome_file(ctx, codice);
    int s = h.apri(*ctx.store, nome);
    if (s != STATO_ERRORE_DOS) return errore_archivio(ctx, s, OP_APERTURA_FILE, v->archivio, posizione_apertura);
    if (crea_file(ctx, nome, posizione_creazione) != STATO_OK) return ctx.stato_archivio;
    if (codice == "ba") scrivi_marcatore(ctx, "ba");
    if (codice == "ra") scrivi_marcatore(ctx, "mra");
    s = h.apri(*ctx.store, nome);
    ctx.stato_archivio = s;
    if (s != STATO_OK) return s;
    if (predisponi) predisponi(ctx);
    ctx.stato_archivio = s;
    return s;
}

}  // namespace core
