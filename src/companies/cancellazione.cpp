/*
 * Deletes one working year of a company other than the current one and, when that was its only
 * year, frees its slot and removes its company-wide database as well. The two listing functions
 * feed the choice, first the names and then the years of the chosen name. The deletion starts
 * again from the name, asks its questions, takes exclusive use of the code and only then removes
 * anything. Each stage reports a failure at its own position and stops there, so the order of the
 * stages decides what a partial deletion leaves behind.
 */
#include "companies/cancellazione.h"

#include "core/codici.h"
#include "core/errori.h"
#include "core/store/catalogo.h"

namespace companies {

using namespace core;

namespace {
constexpr int POSIZIONE_CONFERMA = 420;
constexpr int POSIZIONE_ANNO = 422;
constexpr int POSIZIONE_AZIENDA = 440;
constexpr int POSIZIONE_SLOT = 443;
}  // namespace

std::vector<std::string> aziende_da_cancellare(Contesto& ctx) {
    ElencoAziende elenco(ctx);
    if (errore_archivio(ctx, elenco.stato(), OP_APERTURA_FILE, ARCHIVIO_AZIENDE, 444) != STATO_OK) return {};
    return nomi_altre_aziende(ctx, elenco.file(), ctx.codice_azienda, 447);
}

std::vector<std::string> anni_da_cancellare(Contesto& ctx, const std::string& nome, int posizione) {
    if (nome.empty()) return {};
    ElencoAziende elenco(ctx);
    std::string codice;
    int s = elenco.stato();
    if (s == STATO_OK) s = codice_da_nome(elenco.file(), nome, codice);
    if (errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_AZIENDE, posizione) != STATO_OK) return {};
    // The current company yields an empty list without a message, the same exclusion that
    // cancella_archivi applies again before its questions.
    if (codice == ctx.codice_azienda) return {};
    return anni_azienda(*ctx.store, codice);
}

EsitoCancellazione cancella_archivi(Contesto& ctx, const std::string& nome, const std::string& anno,
                                    const VerificaPassword& verifica) {
    if (nome.empty()) {
        ctx.beep();
        ctx.messaggio("Non è stata selezionata l'azienda", MSG_ATTENZIONE, "Errore");
        return EsitoCancellazione::Rifiutato;
    }
    if (anno.empty()) {
        ctx.beep();
        ctx.messaggio("Non è stato selezionato l'anno", MSG_ATTENZIONE, "Errore");
        return EsitoCancellazione::Rifiutato;
    }
    ElencoAziende elenco(ctx);
    File<RecAzienda>& dataz = elenco.file();
    std::string codice;
    RecAzienda azienda;
    int s = elenco.stato();
    // The look-up runs only on an opened list, so one report covers both failures. A name no
    // longer listed also ends here, as Fallito.
    if (s == STATO_OK) s = codice_da_nome(dataz, nome, codice, &azienda);
    if (errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_AZIENDE, POSIZIONE_CONFERMA) != STATO_OK)
        return EsitoCancellazione::Fallito;
    // The current company's files stay open while it is chosen: it is never a target.
    if (codice == ctx.codice_azienda || !anno_valido(anno)) return EsitoCancellazione::Rifiutato;

    if (ctx.messaggio("Confermare la cancellazione ?", MSG_DOMANDA_NO, "Attenzione") != RISPOSTA_SI)
        return EsitoCancellazione::Rifiutato;
    if (ctx.messaggio("Riconfermare la cancellazione. I dati saranno completamente persi.", MSG_DOMANDA_NO,
                      "Attenzione") != RISPOSTA_SI)
        return EsitoCancellazione::Rifiutato;
    // An empty `verifica` counts as a wrong password; it is not called for a company without one.
    if (!azienda.password.empty() && !(verifica && verifica(azienda.password))) {
        ctx.beep();
        ctx.messaggio(MESSAGGIO_PASSWORD_ERRATA, MSG_ATTENZIONE, "Errore");
        return EsitoCancellazione::Rifiutato;
    }

    // Taken after the dialogs, so a waiting question does not hold the company. The destructor
    // releases it on every return below.
    UsoEsclusivo uso(*ctx.store, codice);
    if (!uso.preso()) {
        ctx.beep();
        ctx.messaggio(MESSAGGIO_ARCHIVI_IN_USO, MSG_ATTENZIONE, "Errore");
        return EsitoCancellazione::Rifiutato;
    }
    // Counted now, not when the list was shown: another PC may have opened a year meanwhile.
    const std::vector<std::string> anni = anni_azienda(*ctx.store, codice);
    // Must be worked out before the year is deleted. With years {2024} and `anno` 2024 it is true;
    // with {2023, 2024} it is false and the company stays listed.
    const bool ultimo = anni.size() == 1 && anni.front() == anno;

    s = ctx.store->elimina_database(Ambito::Anno, codice, anno);
    if (s == STATO_ERRORE_DOS) s = STATO_OK;  // already gone
    if (errore_archivio(ctx, s, OP_CANCELLAZIONE_ARCHIVI, ARCHIVIO_CT, POSIZIONE_ANNO) != STATO_OK)
        return EsitoCancellazione::Fallito;
    if (!ultimo) return EsitoCancellazione::Cancellato;

    // The slot is freed before the company files go: files a failure leaves behind are removed by the next
    // creation that takes the code, while a listed company without files could not be chosen.
    {
        UnitaDiLavoro unita(dataz);
        s = unita.stato();
        RecAzienda slot;
        // The content read is discarded: the read only proves that the slot exists before it is
        // updated.
        if (s == STATO_OK) s = dataz.leggi_uguale(codice, slot);
        if (s == STATO_OK) {
            slot = RecAzienda{};
            // The emptied name makes the slot available to crea_azienda, which prefers codes whose
            // `codice_usato` is still 0.
            slot.codice_usato = 1;
            slot.azienda_attiva = 0;
            s = dataz.scrivi(codice, slot, AGGIORNA);
        }
        if (s == STATO_OK) s = unita.conferma();
    }
    if (errore_archivio(ctx, s, OP_REGISTRAZIONE_DATI, ARCHIVIO_AZIENDE, POSIZIONE_SLOT) != STATO_OK)
        return EsitoCancellazione::Fallito;
    s = ctx.store->elimina_database(Ambito::Azienda, codice);
    if (s == STATO_ERRORE_DOS) s = STATO_OK;
    if (errore_archivio(ctx, s, OP_CANCELLAZIONE_ARCHIVI, ARCHIVIO_CAUSALI_AUTOMATICHE, POSIZIONE_AZIENDA) !=
        STATO_OK)
        return EsitoCancellazione::Fallito;
    return EsitoCancellazione::Cancellato;
}

}  // namespace companies
