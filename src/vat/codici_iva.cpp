#include "vat/codici_iva.h"

#include <cstdio>
#include <map>
#include <set>

#include "core/errori.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "core/store/tracciato.h"
#include "core/testo.h"
#include "vat/registri_iva.h"

namespace vat {

using namespace core;

namespace {

// Index length of the code field as the catalogue declares it.
int leggi_lunghezza_indice() {
    const VoceCatalogo* v = voce_catalogo("civa");
    if (v) {
        auto campi = analizza_tracciato(v->tracciato);
        if (campi && !campi->empty() && (*campi)[0].lunghezza_indice > 0) return (*campi)[0].lunghezza_indice;
    }
    return 10;
}

// Four decimals without trailing zeros, with the given decimal separator.
std::string decimale_breve(double valore, char separatore) {
    std::string t = Valuta::da_double(valore).formatta_semplice(4);
    auto virgola = t.find(',');
    if (virgola != std::string::npos) {
        while (t.back() == '0') t.pop_back();
        if (t.back() == ',') {
            t.pop_back();
        } else {
            t[virgola] = separatore;
        }
    }
    if (t == "-0") t = "0";
    return t;
}

}  // namespace

std::string chiave_slot(int n) {
    if (n == 0) return "0";
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

int posizione_slot(int base, int n) {
    if (n <= 24) return base + n;
    if (n <= 34) return base - 10 + n;
    return base + 24;
}

int lunghezza_codice() {
    static const int n = leggi_lunghezza_indice();
    return n;
}

std::string codice_piegato(const std::string& codice) { return piega_indice(codice, lunghezza_codice()); }

int leggi_slot(Contesto& ctx, int n, RecCodiceIva& rec) {
    RecCodiceIva letto;
    int s = ctx.hnd_civa.leggi_uguale(chiave_slot(n), letto);
    ctx.stato_archivio = s;
    if (s == STATO_OK) rec = std::move(letto);
    return s;
}

std::vector<SlotIva> codici_usati(Contesto& ctx, int base_posizione) {
    std::vector<SlotIva> usati;
    for (int n = 0; n < NUMERO_SLOT; ++n) {
        RecCodiceIva r;
        int s = leggi_slot(ctx, n, r);
        if (s != STATO_OK) {
            errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_CODICI_IVA, posizione_slot(base_posizione, n));
            continue;
        }
        if (!r.codice_iva.empty()) usati.push_back({n, std::move(r)});
    }
    return usati;
}

std::optional<RecCodiceIva> cerca_codice(Contesto& ctx, const std::string& codice, int* stato) {
    RecCodiceIva r;
    // An empty code folds to nothing: no slot is found by it, free slots included.
    int s = codice_piegato(codice).empty() ? STATO_NON_TROVATO
                                            : ctx.hnd_civa.leggi_uguale(codice, r, IndiceCodiceIva::CodiceIva);
    ctx.stato_archivio = s;
    if (stato) *stato = s;
    if (s != STATO_OK) return std::nullopt;
    return r;
}

TabellaIva carica_tabella(Contesto& ctx) {
    TabellaIva t{};
    for (int n = 0; n < NUMERO_SLOT; ++n) {
        RecCodiceIva r;
        int s = leggi_slot(ctx, n, r);
        if (s != STATO_OK) {
            errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_CODICI_IVA, posizione_slot(POSIZIONE_CARICA_TABELLA, n));
            continue;
        }
        if (r.codice_iva.empty()) continue;
        t[n].codice = r.codice_iva;
        t[n].aliquota = Valuta::da_double(r.aliquota);
        t[n].indetraibile = r.percentuale_indetraibile == IVA_INDETRAIBILE_TOTALE;
        t[n].descrizione = r.descrizione;
    }
    return t;
}

std::optional<CodiceDuplicato> trova_duplicato(const TabellaIva& tabella) {
    std::map<std::string, int> volte;
    for (const auto& r : tabella) {
        std::string p = codice_piegato(r.codice);
        if (!p.empty()) ++volte[p];
    }
    for (int n = 0; n < NUMERO_SLOT; ++n) {
        std::string p = codice_piegato(tabella[n].codice);
        if (p.empty()) continue;
        if (int v = volte[p]; v > 1) return CodiceDuplicato{n, v};
    }
    return std::nullopt;
}

std::string testo_duplicato(const std::string& codice, int volte) {
    return "Il codice " + codice + " è stato inserito  " + std::to_string(volte) + " volte";
}

EsitoTabella registra_tabella(Contesto& ctx, const TabellaIva& tabella, CodiceDuplicato* duplicato) {
    if (auto d = trova_duplicato(tabella)) {
        if (duplicato) *duplicato = *d;
        ctx.messaggio(testo_duplicato(tabella[d->riga].codice, d->volte), MSG_ATTENZIONE, TITOLO_ERRORE);
        return EsitoTabella::Duplicato;
    }
    // All 36 slots or none: another PC never reads a table half old and half new.
    int fallito = -1;
    int s = STATO_OK;
    {
        UnitaDiLavoro unita(ctx.hnd_civa);
        s = unita.stato();
        if (s != STATO_OK) fallito = 0;
        for (int n = 0; n < NUMERO_SLOT && s == STATO_OK; ++n) {
            RecCodiceIva r;
            r.codice_iva = tabella[n].codice;
            r.aliquota = tabella[n].aliquota.in_double();
            r.percentuale_indetraibile = tabella[n].indetraibile ? IVA_INDETRAIBILE_TOTALE : 0;
            r.descrizione = tabella[n].descrizione;
            s = ctx.hnd_civa.scrivi(chiave_slot(n), r, SCRIVI);
            if (s != STATO_OK) fallito = n;
        }
        if (s == STATO_OK) {
            s = unita.conferma();
            if (s != STATO_OK) fallito = NUMERO_SLOT - 1;
        }
    }
    if (s == STATO_OK) return EsitoTabella::Registrata;
    errore_archivio(ctx, s, OP_REGISTRAZIONE_DATI, ARCHIVIO_CODICI_IVA,
                    posizione_slot(POSIZIONE_REGISTRA_TABELLA, fallito));
    return EsitoTabella::Fallita;
}

namespace {

// The lines of one register whose code folds to `piegato`.
template <class R>
int righe_con_codice(Contesto& ctx, typename FileRegistro<R>::Apri apri, typename FileRegistro<R>::Apri chiudi,
                     int archivio, const std::string& piegato) {
    Selezione<R> sel;
    sel.campi(&R::codice_iva).dove(&R::codice_iva, Confronto::Diverso, std::string{});
    int righe = 0;
    scorri_registro<R>(ctx, apri, chiudi, R::Indice::Primaria, sel, archivio, POSIZIONE_REGISTRA_TABELLA,
                       [&](const R& r) {
                           if (codice_piegato(r.codice_iva) == piegato) ++righe;
                       });
    return righe;
}

}  // namespace

std::vector<UsoCodice> usi_codice(Contesto& ctx, const std::string& codice) {
    const std::string piegato = codice_piegato(codice);
    if (piegato.empty() || !ctx.azienda_scelta()) return {};
    const UsoCodice registri[] = {
        {"registro iva vendite",
         righe_con_codice<RecIvaVendite>(ctx, apri_iva_vendite, chiudi_iva_vendite, ARCHIVIO_IVA_VENDITE, piegato)},
        {"registro iva acquisti",
         righe_con_codice<RecIvaAcquisti>(ctx, apri_iva_acquisti, chiudi_iva_acquisti, ARCHIVIO_IVA_ACQUISTI, piegato)},
        {"registro dei corrispettivi",
         righe_con_codice<RecIvaCorrispettivi>(ctx, apri_iva_corrispettivi, chiudi_iva_corrispettivi,
                                               ARCHIVIO_IVA_CORRISPETTIVI, piegato)},
    };
    std::vector<UsoCodice> usi;
    for (const UsoCodice& u : registri)
        if (u.righe > 0) usi.push_back(u);
    return usi;
}

std::vector<CodiceCambiato> codici_in_uso_cambiati(Contesto& ctx, const TabellaIva& tabella) {
    std::set<std::string> restano;
    for (const RigaTabella& r : tabella) restano.insert(codice_piegato(r.codice));
    std::vector<CodiceCambiato> cambiati;
    for (int n = 0; n < NUMERO_SLOT; ++n) {
        RecCodiceIva r;
        if (leggi_slot(ctx, n, r) != STATO_OK) continue;  // a slot never stored holds no code to lose
        const std::string piegato = codice_piegato(r.codice_iva);
        if (piegato.empty() || restano.count(piegato)) continue;
        std::vector<UsoCodice> usi = usi_codice(ctx, r.codice_iva);
        if (!usi.empty()) cambiati.push_back({n, r.codice_iva, tabella[n].codice, std::move(usi)});
    }
    return cambiati;
}

std::string domanda_codice_in_uso(const std::string& anno, const CodiceCambiato& cambio) {
    std::vector<std::string> dove;
    for (const UsoCodice& u : cambio.usi)
        dove.push_back(std::to_string(u.righe) + (u.righe == 1 ? " riga del " : " righe del ") + u.registro);
    const std::string dopo = senza_spazi(cambio.dopo);
    return "Il codice iva " + senza_spazi(cambio.prima) + " è usato nelle registrazioni del " + anno + " (" +
           elenco(dove) + "): " + (dopo.empty() ? "toglierlo dalla tabella?" : "cambiarlo in " + dopo + "?");
}

std::string testo_aliquota(double aliquota) {
    std::string t = decimale_breve(aliquota, '.');
    return t.front() == '-' ? t : " " + t;
}

std::string aliquota_generale(double aliquota) { return decimale_breve(aliquota, ','); }

Valuta iva_riga(Valuta imponibile, double aliquota) {
    return imponibile.percentuale_al_centesimo(Valuta::da_double(aliquota));
}

}  // namespace vat
