/*
 * Reads and rewrites four descriptive fields of the current company's record in the company list.
 * Loading and saving both open the list through ElencoAziende and carry one status from step to
 * step: a step runs only while it is STATO_OK, so the first failure is the one reported. Saving
 * first checks the name, then changes the record inside a unit of work, and refreshes
 * ctx.rec_dataz_lettura last.
 */
#include "companies/dati_azienda.h"

#include "companies/comuni.h"
#include "core/errori.h"
#include "core/store/catalogo.h"
#include "core/testo.h"

namespace companies {

using namespace core;

namespace {
constexpr int POSIZIONE_LETTURA = 446;
constexpr int POSIZIONE_SCRITTURA = 445;

// Whether a company other than `codice` has that name (compared as the name index compares).
int nome_di_altra(File<RecAzienda>& dataz, const std::string& nome, const std::string& codice, bool& altra) {
    altra = false;
    RecAzienda r;
    std::string chiave = nome;
    int s = dataz.leggi(IndiceAzienda::RagioneSociale, LEGGI_UGUALE, chiave, r);
    // Taken after the read, so that the loop compares two keys as leggi leaves them and not the
    // name as the caller passed it.
    const std::string cercata = chiave;
    // The current company's own record is stepped over, not taken as a clash. Saving company X
    // with its name unchanged finds X, moves to the next key, sees a different name and ends with
    // altra false.
    while (s == STATO_OK) {
        if (dataz.chiave_record() != codice) {
            altra = true;
            return STATO_OK;
        }
        std::string k;
        s = dataz.leggi(IndiceAzienda::RagioneSociale, LEGGI_SUCCESSIVO, k, r);
        if (s == STATO_OK && k != cercata) return STATO_OK;
    }
    // Not found is a normal end here: no record has the name, or the index has no further entry.
    return s == STATO_NON_TROVATO ? STATO_OK : s;
}
}  // namespace

DatiAzienda carica_dati_azienda(Contesto& ctx) {
    DatiAzienda d;
    ElencoAziende elenco(ctx);
    RecAzienda r;
    int s = elenco.stato();
    if (s == STATO_OK) s = elenco.file().leggi_uguale(ctx.codice_azienda, r);
    // The fields are filled only after this check, so a failed read returns them all empty.
    if (errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_AZIENDE, POSIZIONE_LETTURA) != STATO_OK) return d;
    d.ragione_sociale = r.ragione_sociale;
    d.indirizzo = r.indirizzo;
    d.citta = r.citta;
    d.partita_iva = r.partita_iva;
    return d;
}

EsitoDatiAzienda salva_dati_azienda(Contesto& ctx, const DatiAzienda& dati) {
    if (senza_spazi(dati.ragione_sociale, " \t").empty()) {
        ctx.beep();
        ctx.messaggio("La ragione sociale non è stata inserita", MSG_ATTENZIONE, "Errore");
        return EsitoDatiAzienda::NomeMancante;
    }
    ElencoAziende elenco(ctx);
    File<RecAzienda>& dataz = elenco.file();
    int s = elenco.stato();
    bool altra = false;
    if (s == STATO_OK) s = nome_di_altra(dataz, dati.ragione_sociale, ctx.codice_azienda, altra);
    if (errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_AZIENDE, POSIZIONE_LETTURA) != STATO_OK)
        return EsitoDatiAzienda::Fallito;
    if (altra) {
        ctx.beep();
        ctx.messaggio("Ragione sociale già registrata", MSG_ATTENZIONE, "Errore");
        return EsitoDatiAzienda::NomeDiAltra;
    }
    RecAzienda r;
    {
        // The inner block ends the unit's life before the outcome is reported; r is declared
        // outside because the whole record is needed afterwards.
        UnitaDiLavoro unita(dataz);
        s = unita.stato();
        if (s == STATO_OK) s = dataz.leggi_uguale(ctx.codice_azienda, r);
        if (s == STATO_OK) {
            r.ragione_sociale = dati.ragione_sociale;
            r.indirizzo = dati.indirizzo;
            r.citta = dati.citta;
            r.partita_iva = dati.partita_iva;
            s = dataz.scrivi(ctx.codice_azienda, r, AGGIORNA);
        }
        if (s == STATO_OK) s = unita.conferma();
    }
    if (errore_archivio(ctx, s, OP_REGISTRAZIONE_DATI, ARCHIVIO_AZIENDE, POSIZIONE_SCRITTURA) != STATO_OK)
        return EsitoDatiAzienda::Fallito;
    ctx.rec_dataz_lettura = r;
    return EsitoDatiAzienda::Salvati;
}

}  // namespace companies
