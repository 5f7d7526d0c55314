#include "vat/formato_righe.h"

#include <utility>
#include <vector>

#include "core/codici.h"
#include "core/nomi.h"
#include "core/store/catalogo.h"
#include "core/store/records/codice_iva.h"
#include "core/store/records/iva_acquisti.h"
#include "core/store/records/stampa_definitiva.h"
#include "vat/codici_iva.h"
#include "vat/codici_registrati.h"
#include "vat/formato_periodi.h"
#include "vat/liquidazione_cifre.h"
#include "vat/registri_iva.h"

namespace vat {

using namespace core;

namespace {

// The table as it stands; a slot never stored holds no code.
int leggi_tabella(RecordStore& store, TabellaRegistro& t) {
    File<RecCodiceIva> civa;
    int s = civa.apri(store, NomeArchivio::globale(CODICI_IVA.codice));
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    for (int n = 0; s == STATO_OK && n < NUMERO_SLOT; ++n) {
        RecCodiceIva r;
        const int letto = civa.leggi_uguale(chiave_slot(n), r);
        if (letto == STATO_OK) t[static_cast<std::size_t>(n)].codice = r;
        else if (letto != STATO_NON_TROVATO) s = letto;
    }
    return s;
}

}  // namespace

int aggiorna_righe_anno(RecordStore& store, const std::string& azienda, const std::string& anno) {
    const NomeArchivio nome = NomeArchivio::di_anno(anno, azienda, IVA_ACQUISTI.codice);
    {
        File<RecIvaAcquisti> ia;
        const int s = ia.apri(store, nome);
        if (s == STATO_OK || s == STATO_ERRORE_DOS) return STATO_OK;  // carried already, or no register
        if (s != STATO_FILE_ESTRANEO) return s;
    }
    TabellaRegistro tabella{};
    int s = leggi_tabella(store, tabella);
    LiquidazioniStampate stampate;
    PeriodiStampati periodi;
    if (s == STATO_OK) {
        File<RecStampaDefinitiva> sp;
        s = sp.apri(store, NomeArchivio::di_anno(anno, azienda, STAMPE_DEFINITIVE.codice));
        if (s == STATO_OK) s = leggi_liquidazioni_stampate(sp, stampate);
        if (s == STATO_OK) s = periodi.leggi(sp);
        if (s == STATO_ERRORE_DOS) s = STATO_OK;  // nothing printed for good in the year
    }
    if (s != STATO_OK) return s;
    const CodiciRegistrati codici(tabella, stampate);

    UnitaDiLavoro unita(store, nome);
    s = unita.stato();
    if (s == STATO_OK) s = allunga_archivio(store, nome);
    File<RecIvaAcquisti> ia;
    if (s == STATO_OK) s = ia.apri(store, nome);
    std::vector<std::pair<std::string, RecIvaAcquisti>> righe;
    if (s == STATO_OK) {
        auto scansione = ia.scorri();
        for (const RecIvaAcquisti& r : scansione) {
            const int16_t quota =
                sezione_differita(r.registro)
                    ? 0
                    : codici.quota_contata(periodi.periodo(chiave_liquidazione(r), r.mese), r.codice_iva);
            if (quota == 0) continue;
            righe.emplace_back(ia.chiave_record(), r);
            righe.back().second.percentuale_indetraibile = quota;
        }
        s = scansione.stato();
    }
    for (const auto& [chiave, r] : righe) {
        if (s != STATO_OK) break;
        s = ia.aggiorna_campi(chiave, r, &RecIvaAcquisti::percentuale_indetraibile);
    }
    if (s == STATO_OK) s = unita.conferma();
    return s;
}

int aggiorna_anno(RecordStore& store, const std::string& azienda, const std::string& anno, int da,
                  std::vector<std::string>& nominate) {
    int s = STATO_OK;
    if (da < 2) s = aggiorna_righe_anno(store, azienda, anno);
    // Before the codes are folded: a line an earlier release's print left out is told by its code as typed.
    if (s == STATO_OK && da < 3) s = aggiorna_periodi_anno(store, azienda, anno, da, nominate);
    return s;
}

AggiornamentoArchivi aggiorna_archivi(RecordStore& store, int da) {
    AggiornamentoArchivi out;
    for (const std::string& azienda : codici_azienda()) {
        for (int numero = ANNO_MINIMO; numero <= ANNO_MASSIMO; ++numero) {
            const std::string anno = std::to_string(numero);
            if (!store.esiste_database(Ambito::Anno, azienda, anno)) continue;
            const int s = aggiorna_anno(store, azienda, anno, da, out.nominate);
            if (s == STATO_OK || out.stato != STATO_OK) continue;
            out.stato = s;
            out.percorso = store.percorso_database(Ambito::Anno, azienda, anno);
        }
    }
    return out;
}

}  // namespace vat
