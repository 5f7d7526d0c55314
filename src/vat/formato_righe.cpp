#include "vat/formato_righe.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "core/codici.h"
#include "core/nomi.h"
#include "core/primo_avvio.h"
#include "core/store/catalogo.h"
#include "core/store/records/codice_iva.h"
#include "core/store/records/iva_acquisti.h"
#include "core/store/records/stampa_definitiva.h"
#include "vat/codici_iva.h"
#include "vat/codici_registrati.h"
#include "vat/formato_codici.h"
#include "vat/formato_pagamenti.h"
#include "vat/formato_periodi.h"
#include "vat/liquidazione_cifre.h"
#include "vat/quote_registrate.h"
#include "vat/registri_iva.h"

namespace vat {

using namespace core;

int leggi_tabella_salvata(RecordStore& store, TabellaRegistro& t) {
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

int aggiorna_righe_anno(RecordStore& store, const std::string& azienda, const std::string& anno, int da,
                        std::vector<std::string>& nominate) {
    const NomeArchivio nome = NomeArchivio::di_anno(anno, azienda, IVA_ACQUISTI.codice);
    {
        File<RecIvaAcquisti> ia;
        const int s = ia.apri(store, nome);
        if (s == STATO_ERRORE_DOS) return STATO_OK;  // no register
        if (s != STATO_OK && s != STATO_FILE_ESTRANEO) return s;
    }
    // From format 2 the lines carry a share, which its upgrade may have taken from the table: their posting is
    // read all the same.
    const bool portate = da >= 2;
    TabellaRegistro tabella{};
    int s = leggi_tabella_salvata(store, tabella);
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
        for (const RecIvaAcquisti& r : scansione) righe.emplace_back(ia.chiave_record(), r);
        s = scansione.stato();
    }
    std::map<std::string, IvaPostata> postate;
    if (s == STATO_OK)
        s = leggi_iva_postata(store, NomeArchivio::di_anno(anno, azienda, MOV_CONTABILI.codice), postate);
    std::vector<std::string> nomi;
    std::vector<int16_t> lette;
    for (const auto& [chiave, r] : righe) lette.push_back(r.percentuale_indetraibile);
    if (s == STATO_OK) quote_dai_movimenti(righe, postate, codici, periodi, portate, azienda, anno, nomi);
    for (std::size_t i = 0; s == STATO_OK && i < righe.size(); ++i)
        if (righe[i].second.percentuale_indetraibile != lette[i])
            s = ia.aggiorna_campi(righe[i].first, righe[i].second, &RecIvaAcquisti::percentuale_indetraibile);
    if (s == STATO_OK) s = unita.conferma();
    // Named once they are written.
    if (s == STATO_OK) nominate.insert(nominate.end(), nomi.begin(), nomi.end());
    return s;
}

int aggiorna_anno(RecordStore& store, const std::string& azienda, const std::string& anno, int da,
                  std::vector<std::string>& nominate) {
    int s = STATO_OK;
    // Every earlier format: the share one of them wrote may be the table's, where the posting says otherwise.
    if (da < 3) s = aggiorna_righe_anno(store, azienda, anno, da, nominate);
    // Before the codes are folded: a line an earlier release's print left out is told by its code as typed.
    if (s == STATO_OK && da < 3) s = aggiorna_periodi_anno(store, azienda, anno, da, nominate);
    if (s == STATO_OK && da < 3) s = aggiorna_copie_anno(store, azienda, anno);
    if (s == STATO_OK && da < 3) s = aggiorna_codici_anno(store, azienda, anno);
    if (s == STATO_OK && da < 3) s = aggiorna_pagamenti_anno(store, azienda, anno);
    if (s == STATO_OK && da < 4) s = aggiorna_registro_pagamenti_anno(store, azienda, anno);
    return s;
}

std::function<int(RecordStore&, const std::string&, const std::string&, std::vector<std::string>&)>
    prova::passo_in_piu;

namespace {

// One year brought to this format with its own mark in one unit of work, the names it gave kept only once it
// is written. A year a newer release marked is left to that release; one without its company's database,
// which nothing can open, is left as it is.
int aggiorna_anno_intero(RecordStore& store, const std::string& azienda, const std::string& anno, int da,
                         std::vector<std::string>& nominate) {
    int proprio = 0;
    int s = store.formato_database(Ambito::Anno, azienda, anno, proprio);
    if (s != STATO_OK || std::max(da, proprio) >= FORMATO_ARCHIVI)
        return s == STATO_ERRORE_DOS ? STATO_OK : s;
    std::vector<std::string> dette;
    UnitaDiLavoro unita(store, NomeArchivio::di_anno(anno, azienda, CT.codice));
    s = unita.stato();
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    if (s == STATO_OK) s = aggiorna_anno(store, azienda, anno, std::max(da, proprio), dette);
    if (s == STATO_OK && prova::passo_in_piu) s = prova::passo_in_piu(store, azienda, anno, dette);
    if (s == STATO_OK) s = store.segna_formato_database(Ambito::Anno, azienda, anno, FORMATO_ARCHIVI);
    if (s == STATO_OK) s = unita.conferma();
    if (s == STATO_OK) nominate.insert(nominate.end(), dette.begin(), dette.end());
    return s;
}

}  // namespace

AggiornamentoArchivi aggiorna_archivi(RecordStore& store, int da) {
    AggiornamentoArchivi out;
    for (const std::string& azienda : codici_azienda()) {
        for (int numero = ANNO_MINIMO; numero <= ANNO_MASSIMO; ++numero) {
            const std::string anno = std::to_string(numero);
            if (!store.esiste_database(Ambito::Anno, azienda, anno)) continue;
            const int s = aggiorna_anno_intero(store, azienda, anno, da, out.nominate);
            if (s == STATO_OK || out.stato != STATO_OK) continue;
            out.stato = s;
            out.percorso = store.percorso_database(Ambito::Anno, azienda, anno);
        }
    }
    // The shared table is folded only once every year has read it as it stood before the upgrade began: a year
    // that failed reads it so again at the next start.
    if (out.stato == STATO_OK) {
        out.stato = ripiega_tabella(store, out.nominate);
        if (out.stato != STATO_OK) out.percorso = store.percorso_database(Ambito::Globale, {});
    }
    return out;
}

std::string testo_aggiornamento(const AggiornamentoArchivi& a) {
    std::string t;
    if (a.stato != STATO_OK)
        t = "L'aggiornamento degli archivi al formato di questa versione del programma non è riuscito per il "
            "file " +
            a.percorso + " (errore " + std::to_string(a.stato) +
            "): quel file è rimasto come era e il prossimo avvio del programma ripeterà l'aggiornamento.";
    if (!a.nominate.empty()) {
        if (!t.empty()) t += "\n";
        t += "Gli archivi sono stati aggiornati al formato di questa versione del programma; da verificare:";
        for (const std::string& n : a.nominate) t += "\n- " + n;
    }
    return t;
}

}  // namespace vat
