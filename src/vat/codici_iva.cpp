#include "vat/codici_iva.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "core/errori.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "core/store/tracciato.h"
#include "core/testo.h"
#include "companies/comuni.h"
#include "core/aziende.h"
#include "core/codici.h"
#include "core/messaggi.h"
#include "journal/movimenti.h"
#include "vat/codici_registrati.h"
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

bool documento_con_codici(const std::string& tipo) {
    for (const char* t : {journal::CAUSALE_FATTURA_VENDITA, journal::CAUSALE_NOTA_CREDITO_CLIENTE,
                          journal::CAUSALE_CORRISPETTIVO, journal::CAUSALE_FATTURA_ACQUISTO,
                          journal::CAUSALE_NOTA_CREDITO_FORNITORE})
        if (tipo == t) return true;
    return false;
}

namespace {

// A slot as the form shows it: an empty code is an empty row.
RigaTabella riga_di(const RecCodiceIva& r) {
    RigaTabella riga;
    if (r.codice_iva.empty()) return riga;
    riga.codice = r.codice_iva;
    riga.aliquota = Valuta::da_double(r.aliquota);
    riga.indetraibile = r.percentuale_indetraibile == IVA_INDETRAIBILE_TOTALE;
    riga.descrizione = r.descrizione;
    return riga;
}

bool stessa_riga(const RigaTabella& a, const RigaTabella& b) {
    return a.codice == b.codice && a.aliquota == b.aliquota && a.indetraibile == b.indetraibile &&
           a.descrizione == b.descrizione;
}

}  // namespace

TabellaIva carica_tabella(Contesto& ctx) {
    TabellaIva t{};
    for (int n = 0; n < NUMERO_SLOT; ++n) {
        RecCodiceIva r;
        int s = leggi_slot(ctx, n, r);
        if (s != STATO_OK) {
            errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_CODICI_IVA, posizione_slot(POSIZIONE_CARICA_TABELLA, n));
            continue;
        }
        t[n] = riga_di(r);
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

namespace {

int riporta(Segnalazioni& segnala, int stato, int operazione, int archivio, int posizione) {
    segnala.errore_archivio(stato, operazione, archivio, posizione);
    return stato;
}

// The rates and non-deductible shares the lines of one code were registered with (a sale or a receipt carries no
// share; a line whose rate text holds no number, no rate).
struct FigureRighe {
    std::set<Valuta> aliquote;
    std::set<int16_t> quote;
};
using FigureCodici = std::map<std::string, FigureRighe>;  // folded code -> its lines' figures

// Adds to `righe` (folded code -> lines) the lines of one register file of a company's year whose code it holds,
// and to `figure` what those lines carry. A year without the file holds none of its lines; a file that cannot be
// opened or read is reported.
template <class R>
int conta_righe(Contesto& ctx, const NomeArchivio& nome, int archivio, std::map<std::string, int>& righe,
                FigureCodici& figure, Segnalazioni& segnala) {
    File<R> h;
    int s = h.apri(*ctx.store, nome);
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    if (s != STATO_OK) return riporta(segnala, s, OP_APERTURA_FILE, archivio, POSIZIONE_REGISTRA_TABELLA);
    constexpr bool con_quota = requires(R r) { r.percentuale_indetraibile; };
    Selezione<R> sel;
    if constexpr (con_quota)
        sel.campi(&R::codice_iva, &R::aliquota, &R::percentuale_indetraibile);
    else
        sel.campi(&R::codice_iva, &R::aliquota);
    sel.dove(&R::codice_iva, Confronto::Diverso, std::string{});
    auto scansione = h.scorri(R::Indice::Primaria, sel);
    for (const R& r : scansione) {
        const std::string codice = codice_piegato(r.codice_iva);
        const auto it = righe.find(codice);
        if (it == righe.end()) continue;
        ++it->second;
        FigureRighe& f = figure[codice];
        if (const auto a = aliquota_della_riga(r.aliquota)) f.aliquote.insert(Valuta::da_double(*a));
        if constexpr (con_quota) f.quote.insert(r.percentuale_indetraibile);
    }
    return riporta(segnala, scansione.stato(), OP_LETTURA_DATI, archivio, POSIZIONE_REGISTRA_TABELLA);
}

// Adds to `righe` the entry rows of a year's documents whose code it holds: a revision loads them again and
// looks their codes up. Rows whose posting is no longer in the journal are never loaded, and other postings'
// third cell is an amount: neither counts.
int conta_righe_documento(Contesto& ctx, const std::string& azienda, const std::string& anno,
                          std::map<std::string, int>& righe, Segnalazioni& segnala) {
    File<RecRigaDocumento> tt;
    int s = tt.apri(*ctx.store, NomeArchivio::di_anno(anno, azienda, "tt"));
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    if (s != STATO_OK)
        return riporta(segnala, s, OP_APERTURA_FILE, ARCHIVIO_RIGHE_DOCUMENTO, POSIZIONE_REGISTRA_TABELLA);
    std::map<std::string, std::map<std::string, int>> per_registrazione;  // posting -> folded code -> rows
    {
        Selezione<RecRigaDocumento> sel;
        sel.campi(&RecRigaDocumento::numero_registrazione, &RecRigaDocumento::colonna_3)
            .dove(&RecRigaDocumento::colonna_3, Confronto::Diverso, std::string{});
        auto scansione = tt.scorri(RecRigaDocumento::Indice::Primaria, sel);
        for (const RecRigaDocumento& r : scansione) {
            const std::string codice = codice_piegato(r.colonna_3);
            if (righe.count(codice)) ++per_registrazione[r.numero_registrazione][codice];
        }
        s = riporta(segnala, scansione.stato(), OP_LETTURA_DATI, ARCHIVIO_RIGHE_DOCUMENTO,
                            POSIZIONE_REGISTRA_TABELLA);
        if (s != STATO_OK) return s;
    }
    if (per_registrazione.empty()) return STATO_OK;
    File<RecMovContabile> mc;
    s = mc.apri(*ctx.store, NomeArchivio::di_anno(anno, azienda, "mc"));
    if (s == STATO_ERRORE_DOS) return STATO_OK;  // no journal: no posting loads them
    if (s != STATO_OK)
        return riporta(segnala, s, OP_APERTURA_FILE, ARCHIVIO_MOV_CONTABILI, POSIZIONE_REGISTRA_TABELLA);
    for (const auto& [numero, codici] : per_registrazione) {
        RecMovContabile m;
        s = mc.leggi_uguale(numero, m, IndiceMovContabile::NumeroRegistrazione);
        if (s == STATO_NON_TROVATO) continue;
        if (s != STATO_OK)
            return riporta(segnala, s, OP_LETTURA_DATI, ARCHIVIO_MOV_CONTABILI, POSIZIONE_REGISTRA_TABELLA);
        if (!documento_con_codici(m.tipo_documento)) continue;
        for (const auto& [codice, n] : codici) righe[codice] += n;
    }
    return STATO_OK;
}

// Where the codes of `usi` (folded code -> its uses) stand in the registers and the documents' entry rows of one
// company's year, added to their uses. Failures are reported.
int conta_anno(Contesto& ctx, const std::string& nome_azienda, const std::string& azienda, const std::string& anno,
               std::map<std::string, std::vector<UsoAnno>>& usi, FigureCodici& figure, Segnalazioni& segnala) {
    struct Registro {
        const char* descrizione;
        const char* file;
        int archivio;
        int (*conta)(Contesto&, const NomeArchivio&, int, std::map<std::string, int>&, FigureCodici&,
                     Segnalazioni&);
    };
    static constexpr Registro registri[] = {
        {"del registro iva vendite", "iv", ARCHIVIO_IVA_VENDITE, conta_righe<RecIvaVendite>},
        {"del registro iva acquisti", "ia", ARCHIVIO_IVA_ACQUISTI, conta_righe<RecIvaAcquisti>},
        {"del registro dei corrispettivi", "ic", ARCHIVIO_IVA_CORRISPETTIVI, conta_righe<RecIvaCorrispettivi>},
        {"dei documenti in prima nota", "tt", ARCHIVIO_RIGHE_DOCUMENTO, nullptr},
    };
    for (const Registro& r : registri) {
        std::map<std::string, int> righe;
        for (const auto& u : usi) righe[u.first] = 0;
        int s = r.conta ? r.conta(ctx, NomeArchivio::di_anno(anno, azienda, r.file), r.archivio, righe, figure,
                                  segnala)
                        : conta_righe_documento(ctx, azienda, anno, righe, segnala);
        if (s != STATO_OK) return s;
        for (const auto& [codice, n] : righe) {
            if (n == 0) continue;
            std::vector<UsoAnno>& u = usi[codice];
            if (u.empty() || u.back().azienda != nome_azienda || u.back().anno != anno)
                u.push_back({nome_azienda, anno, {}});
            u.back().registri.push_back({r.descrizione, n});
        }
    }
    return STATO_OK;
}

// The refusal after a count that failed: the codes are not changed, and why.
void rifiuta_cambio(Segnalazioni& segnala, const std::vector<std::string>& codici, const std::string& perche,
                    const std::string& premessa = {}) {
    const std::string testo = codici.size() == 1
                                  ? "Il codice iva " + codici[0] + " non viene cambiato: "
                                  : "I codici iva " + elenco(codici) + " non vengono cambiati: ";
    segnala.messaggio(premessa + testo + perche, MSG_ATTENZIONE, TITOLO_ERRORE);
}

// What the save changes of a code it keeps in row `riga`, as the question names it; nothing when it keeps it
// as stored. The share is the one written: ticked 100, else 0.
std::vector<std::string> figure_cambiate(const RecCodiceIva& salvato, const RigaTabella& riga) {
    std::vector<std::string> figure;
    const Valuta aliquota = Valuta::da_double(salvato.aliquota);
    if (aliquota != riga.aliquota)
        figure.push_back("l'aliquota da " + aliquota_generale(salvato.aliquota) + "% a " +
                         aliquota_generale(riga.aliquota.in_double()) + "%");
    const int16_t quota = riga.indetraibile ? IVA_INDETRAIBILE_TOTALE : 0;
    if (salvato.percentuale_indetraibile != quota)
        figure.push_back("la parte indetraibile da " + std::to_string(salvato.percentuale_indetraibile) + "% a " +
                         std::to_string(quota) + "%");
    if (salvato.descrizione != riga.descrizione)
        figure.push_back("la descrizione da \"" + salvato.descrizione + "\" a \"" + riga.descrizione + "\"");
    return figure;
}

// A code in use that the table no longer holds, entered again in row `riga`, as a change of what its lines were
// registered with: another rate, or (of a purchase line) another non-deductible share; nothing when it keeps them.
std::optional<CodiceCambiato> rientrato(const std::string& piegato, int riga, const RigaTabella& nuova,
                                        const FigureRighe& righe) {
    const int16_t quota = nuova.indetraibile ? IVA_INDETRAIBILE_TOTALE : 0;
    CodiceCambiato c{riga, piegato, {}, nuova.codice, riga, {}, false, false, {}};
    c.salvato.codice_iva = piegato;
    c.salvato.descrizione = nuova.descrizione;
    c.aliquota = std::any_of(righe.aliquote.begin(), righe.aliquote.end(),
                             [&](Valuta a) { return a != nuova.aliquota; });
    c.indetraibile =
        std::any_of(righe.quote.begin(), righe.quote.end(), [&](int16_t q) { return q != quota; });
    if (!c.aliquota && !c.indetraibile) return std::nullopt;
    if (!righe.aliquote.empty()) c.salvato.aliquota = righe.aliquote.begin()->in_double();
    if (!righe.quote.empty()) c.salvato.percentuale_indetraibile = *righe.quote.begin();
    if (c.aliquota) {
        std::vector<std::string> da;
        for (Valuta a : righe.aliquote) da.push_back(aliquota_generale(a.in_double()) + "%");
        c.figure.push_back("l'aliquota da " + elenco(da) + " a " + aliquota_generale(nuova.aliquota.in_double()) +
                           "%");
    }
    if (c.indetraibile) {
        std::vector<std::string> da;
        for (int16_t q : righe.quote) da.push_back(std::to_string(q) + "%");
        c.figure.push_back("la parte indetraibile da " + elenco(da) + " a " + std::to_string(quota) + "%");
    }
    return c;
}

// codici_in_uso_cambiati, its reports into `segnala`.
std::optional<std::vector<CodiceCambiato>> in_uso_cambiati(
    Contesto& ctx, const TabellaIva& tabella, Segnalazioni& segnala,
    const std::function<bool(const std::string&, const std::string&)>& salta = {}) {
    std::map<std::string, int> righe_nuove;  // folded code -> the row that holds it
    for (int n = NUMERO_SLOT - 1; n >= 0; --n) {
        const std::string p = codice_piegato(tabella[n].codice);
        if (!p.empty()) righe_nuove[p] = n;
    }
    std::vector<CodiceCambiato> cambiati;
    std::map<std::string, std::vector<UsoAnno>> usi;  // folded code -> where it is used
    std::vector<std::string> nomi;                    // the codes changed, as stored
    std::set<std::string> salvati;                    // folded: the codes the table holds
    for (int n = 0; n < NUMERO_SLOT; ++n) {
        RecCodiceIva r;
        if (leggi_slot(ctx, n, r) != STATO_OK) continue;  // a slot never stored holds no code to change
        const std::string piegato = codice_piegato(r.codice_iva);
        // A later slot of a code held already (an earlier release stored it as typed twice) is never looked up: the
        // code is its first slot's.
        if (piegato.empty() || !salvati.insert(piegato).second) continue;
        CodiceCambiato c{n, r.codice_iva, r, tabella[n].codice, -1, {}, false, false, {}};
        if (auto it = righe_nuove.find(piegato); it != righe_nuove.end()) {
            c.figure = figure_cambiate(r, tabella[it->second]);
            if (c.figure.empty()) continue;
            c.aliquota = Valuta::da_double(r.aliquota) != tabella[it->second].aliquota;
            c.indetraibile = r.percentuale_indetraibile !=
                             (tabella[it->second].indetraibile ? IVA_INDETRAIBILE_TOTALE : int16_t{0});
            c.riga = it->second;
            c.dopo = tabella[it->second].codice;
        }
        cambiati.push_back(std::move(c));
        usi[piegato];
        nomi.push_back(senza_spazi(r.codice_iva));
    }
    // A code the table does not hold, entered: lines registered with it, before it left the table, keep theirs.
    std::map<std::string, int> entrati;  // folded -> its row
    for (const auto& [piegato, riga] : righe_nuove) {
        if (salvati.count(piegato)) continue;
        entrati.emplace(piegato, riga);
        usi[piegato];
    }
    if (cambiati.empty() && entrati.empty()) return cambiati;
    // A count that fails names the codes the table changes, else those it enters.
    if (nomi.empty())
        for (const auto& [piegato, riga] : entrati) nomi.push_back(senza_spazi(tabella[riga].codice));
    FigureCodici figure;

    companies::ElencoAziende dataz(ctx);
    int s = dataz.stato();
    std::vector<VoceAzienda> aziende;
    if (s == STATO_OK) aziende = elenco_aziende(dataz.file(), &s);
    if (s != STATO_OK) {
        riporta(segnala, s, OP_LETTURA_DATI, ARCHIVIO_AZIENDE, POSIZIONE_REGISTRA_TABELLA);
        rifiuta_cambio(segnala, nomi, "l'elenco delle aziende non si può leggere.");
        return std::nullopt;
    }
    for (const VoceAzienda& a : aziende) {
        for (int numero = ANNO_MINIMO; numero <= ANNO_MASSIMO; ++numero) {
            const std::string anno = std::to_string(numero);
            if (!ctx.store->esiste_database(Ambito::Anno, a.codice, anno) || (salta && salta(a.codice, anno)))
                continue;
            const std::string perche = "le registrazioni di " + senza_spazi(a.azienda.ragione_sociale) + " del " +
                                       anno + " non si possono leggere.";
            // A file left empty holds no year; one that cannot be looked at may hold the code.
            s = ctx.store->stato_database(Ambito::Anno, a.codice, anno);
            if (s == STATO_ERRORE_DOS) continue;
            if (s != STATO_OK) {
                rifiuta_cambio(segnala, nomi, perche,
                               testo_file_illeggibile(ctx.store->percorso_database(Ambito::Anno, a.codice, anno), s) +
                                   " ");
                return std::nullopt;
            }
            if (conta_anno(ctx, a.azienda.ragione_sociale, a.codice, anno, usi, figure, segnala) != STATO_OK) {
                rifiuta_cambio(segnala, nomi, perche);
                return std::nullopt;
            }
        }
    }
    std::vector<CodiceCambiato> in_uso;
    for (CodiceCambiato& c : cambiati) {
        c.usi = std::move(usi[codice_piegato(c.prima)]);
        if (!c.usi.empty()) in_uso.push_back(std::move(c));
    }
    for (const auto& [piegato, riga] : entrati) {
        if (usi[piegato].empty()) continue;
        if (auto c = rientrato(piegato, riga, tabella[riga], figure[piegato])) {
            c->usi = std::move(usi[piegato]);
            in_uso.push_back(std::move(*c));
        }
    }
    std::stable_sort(in_uso.begin(), in_uso.end(),
                     [](const CodiceCambiato& a, const CodiceCambiato& b) { return a.slot < b.slot; });
    return in_uso;
}

// A row as the save writes it, read back as the form shows it.
RigaTabella come_scritta(const RigaTabella& r) { return r.codice.empty() ? RigaTabella{} : r; }

// Puts into `codici` (as stored, each once) the codes of the slots stored otherwise than `aperta` shows them: what
// another PC saved since `aperta` was read. A slot that already holds what `tabella` writes there is left out.
int cambiati_altrove(Contesto& ctx, const TabellaIva& aperta, const TabellaIva& tabella,
                     std::vector<std::string>& codici, Segnalazioni& segnala) {
    codici.clear();
    std::set<std::string> nominati;  // folded
    for (int n = 0; n < NUMERO_SLOT; ++n) {
        RecCodiceIva r;
        const int s = leggi_slot(ctx, n, r);
        if (s != STATO_OK && s != STATO_NON_TROVATO)
            return riporta(segnala, s, OP_LETTURA_DATI, ARCHIVIO_CODICI_IVA,
                           posizione_slot(POSIZIONE_REGISTRA_TABELLA, n));
        const RigaTabella ora = s == STATO_OK ? riga_di(r) : RigaTabella{};
        if (stessa_riga(ora, come_scritta(aperta[n])) || stessa_riga(ora, come_scritta(tabella[n]))) continue;
        for (const std::string& codice : {ora.codice, aperta[n].codice}) {
            const std::string nome = senza_spazi(codice);
            if (!nome.empty() && nominati.insert(codice_piegato(nome)).second) codici.push_back(nome);
        }
    }
    return STATO_OK;
}

}  // namespace

std::optional<std::vector<CodiceCambiato>> codici_in_uso_cambiati(
    Contesto& ctx, const TabellaIva& tabella,
    const std::function<bool(const std::string&, const std::string&)>& salta) {
    Segnalazioni segnala;
    auto cambiati = in_uso_cambiati(ctx, tabella, segnala, salta);
    segnala.mostra(ctx);
    return cambiati;
}

std::optional<std::vector<std::string>> codici_cambiati_altrove(Contesto& ctx, const TabellaIva& aperta,
                                                                 const TabellaIva& tabella) {
    Segnalazioni segnala;
    std::vector<std::string> codici;
    const int s = cambiati_altrove(ctx, aperta, tabella, codici, segnala);
    segnala.mostra(ctx);
    if (s != STATO_OK) return std::nullopt;
    return codici;
}

std::string testo_tabella_cambiata(const std::vector<std::string>& codici) {
    const std::string quali = codici.size() == 1 ? "il codice iva " + codici[0] : "i codici iva " + elenco(codici);
    return "Dopo l'apertura di questa finestra un altro utente ha cambiato nella tabella " + quali +
           ": la tabella non è stata registrata, per non disfare quel cambiamento. Chiudere la finestra e aprirla di "
           "nuovo, poi ripetere le modifiche.";
}

EsitoTabella registra_tabella(Contesto& ctx, const TabellaIva& tabella, const TabellaIva& aperta,
                              CodiceDuplicato* duplicato, CodiceCambiato* in_uso) {
    if (auto d = trova_duplicato(tabella)) {
        if (duplicato) *duplicato = *d;
        ctx.messaggio(testo_duplicato(tabella[d->riga].codice, d->volte), MSG_ATTENZIONE, TITOLO_ERRORE);
        return EsitoTabella::Duplicato;
    }
    // Checked here, whoever saves, on the table and the postings as the unit reads them: another PC's change is
    // never undone, and a document registered keeps its code with what it was registered with. All 36 slots or
    // none: another PC never reads a table half old and half new. Reports wait until the unit is over.
    Segnalazioni segnala;
    const EsitoTabella esito = [&] {
        UnitaDiLavoro unita(ctx.hnd_civa);
        int s = unita.stato();
        if (s != STATO_OK) {
            riporta(segnala, s, OP_REGISTRAZIONE_DATI, ARCHIVIO_CODICI_IVA,
                    posizione_slot(POSIZIONE_REGISTRA_TABELLA, 0));
            return EsitoTabella::Fallita;
        }
        std::vector<std::string> altrove;
        if (cambiati_altrove(ctx, aperta, tabella, altrove, segnala) != STATO_OK) return EsitoTabella::Fallita;
        if (!altrove.empty()) {
            segnala.messaggio(testo_tabella_cambiata(altrove), MSG_ATTENZIONE, TITOLO_ERRORE);
            return EsitoTabella::Cambiata;
        }
        const auto cambiati = in_uso_cambiati(ctx, tabella, segnala);
        if (!cambiati) return EsitoTabella::Fallita;
        if (const CodiceCambiato* c = cambio_rifiutato(*cambiati)) {
            if (in_uso) *in_uso = *c;
            segnala.messaggio(testo_codice_in_uso(*c), MSG_ATTENZIONE, TITOLO_ERRORE);
            return EsitoTabella::InUso;
        }
        for (int n = 0; n < NUMERO_SLOT; ++n) {
            RecCodiceIva r;
            r.codice_iva = tabella[n].codice;
            r.aliquota = tabella[n].aliquota.in_double();
            r.percentuale_indetraibile = tabella[n].indetraibile ? IVA_INDETRAIBILE_TOTALE : 0;
            r.descrizione = tabella[n].descrizione;
            s = ctx.hnd_civa.scrivi(chiave_slot(n), r, SCRIVI);
            if (s != STATO_OK) {
                riporta(segnala, s, OP_REGISTRAZIONE_DATI, ARCHIVIO_CODICI_IVA,
                        posizione_slot(POSIZIONE_REGISTRA_TABELLA, n));
                return EsitoTabella::Fallita;
            }
        }
        s = unita.conferma();
        if (s != STATO_OK) {
            riporta(segnala, s, OP_REGISTRAZIONE_DATI, ARCHIVIO_CODICI_IVA,
                    posizione_slot(POSIZIONE_REGISTRA_TABELLA, NUMERO_SLOT - 1));
            return EsitoTabella::Fallita;
        }
        return EsitoTabella::Registrata;
    }();
    segnala.mostra(ctx);
    return esito;
}

EsitoTabella registra_tabella(Contesto& ctx, const TabellaIva& tabella, CodiceDuplicato* duplicato,
                              CodiceCambiato* in_uso) {
    return registra_tabella(ctx, tabella, carica_tabella(ctx), duplicato, in_uso);
}

namespace {

// "Il codice iva 22 è usato nelle registrazioni di Rossi Srl del 2024 (1 riga del registro iva acquisti)"
std::string codice_usato(const CodiceCambiato& cambio) {
    std::vector<std::string> anni;
    for (const UsoAnno& a : cambio.usi) {
        std::vector<std::string> dove;
        for (const UsoCodice& u : a.registri)
            dove.push_back(std::to_string(u.righe) + (u.righe == 1 ? " riga " : " righe ") + u.registro);
        anni.push_back("di " + senza_spazi(a.azienda) + " del " + a.anno + " (" + elenco(dove) + ")");
    }
    return "Il codice iva " + senza_spazi(cambio.prima) + " è usato nelle registrazioni " + elenco(anni);
}

}  // namespace

const CodiceCambiato* cambio_rifiutato(const std::vector<CodiceCambiato>& cambiati) {
    for (const CodiceCambiato& c : cambiati)
        if (c.riga < 0 || c.aliquota || c.indetraibile) return &c;
    return nullptr;
}

std::string testo_codice_in_uso(const CodiceCambiato& cambio) {
    constexpr const char* nuovo = "Per i nuovi documenti inserire un nuovo codice iva.";
    if (cambio.riga < 0) {
        const std::string dopo = senza_spazi(cambio.dopo);
        return codice_usato(cambio) + ": non si può " +
               (dopo.empty() ? std::string("togliere dalla tabella") : "cambiare in " + dopo) +
               ", perché quei documenti sono stati registrati con questo codice. " + nuovo;
    }
    // `figure` names the rate first, then the share, then the description: the first two say what is refused.
    const auto quante = static_cast<std::ptrdiff_t>(cambio.aliquota) + static_cast<std::ptrdiff_t>(cambio.indetraibile);
    const std::vector<std::string> rifiutate(cambio.figure.begin(), cambio.figure.begin() + quante);
    return codice_usato(cambio) + ": non se ne può cambiare " + elenco(rifiutate) +
           ", con cui quei documenti sono stati registrati. " + nuovo;
}

std::string domanda_codice_in_uso(const CodiceCambiato& cambio) {
    return codice_usato(cambio) + ": cambiarne " + elenco(cambio.figure) + "?";
}

CifreCodice cifre_codice(const RecCodiceIva& r) {
    return {Valuta::da_double(r.aliquota), r.percentuale_indetraibile};
}

namespace {

// Report position of the gate's lock and reads of the table.
constexpr int POSIZIONE_CODICI_ALLA_REGISTRAZIONE = 1930;

std::string testo_codice_cambiato(const std::string& codice, const std::optional<CifreCodice>& ora,
                                  const CifreCodice& prima) {
    const std::string premessa = "Dopo l'inserimento delle righe un altro utente ha ";
    const std::string fine = ". La registrazione non è stata fatta: ";
    if (!ora)
        return premessa + "tolto dalla tabella il codice iva " + codice + fine +
               "inserire nelle sue righe un altro codice iva, poi registrare.";
    std::vector<std::string> figure;
    if (ora->aliquota != prima.aliquota)
        figure.push_back("l'aliquota " + aliquota_generale(ora->aliquota.in_double()) + "% (era " +
                         aliquota_generale(prima.aliquota.in_double()) + "%)");
    if (ora->indetraibile != prima.indetraibile)
        figure.push_back("la parte indetraibile " + std::to_string(ora->indetraibile) + "% (era " +
                         std::to_string(prima.indetraibile) + "%)");
    return premessa + "cambiato nella tabella il codice iva " + codice + ": ora ha " + elenco(figure) + fine +
           "inserire di nuovo il codice nelle sue righe, perché l'iva sia calcolata come la tabella ora la dà, "
           "poi registrare.";
}

}  // namespace

std::optional<RifiutoCodice> codice_cambiato(Contesto& ctx, const std::vector<CodiceCalcolato>& calcolati,
                                             int* stato) {
    if (stato) *stato = STATO_OK;
    for (const CodiceCalcolato& c : calcolati) {
        int s = STATO_OK;
        const auto letto = cerca_codice(ctx, c.codice, &s);
        if (s != STATO_OK && s != STATO_NON_TROVATO) {
            if (stato) *stato = s;
            return std::nullopt;
        }
        const std::optional<CifreCodice> ora = letto ? std::optional(cifre_codice(*letto)) : std::nullopt;
        if (ora != c.cifre)
            return RifiutoCodice{testo_codice_cambiato(senza_spazi(c.codice), ora, c.cifre), c.riga};
    }
    return std::nullopt;
}

TabellaAllaRegistrazione::TabellaAllaRegistrazione(Contesto& ctx,
                                                   const std::vector<CodiceCalcolato>& calcolati,
                                                   Segnalazioni& segnala) {
    if (calcolati.empty()) return;
    // A unit on the table that writes nothing there: its lock alone keeps another PC's save of the table out.
    blocco_.emplace(ctx.hnd_civa, Estensione::SoloDatabase);
    stato_ = blocco_->stato();
    if (stato_ == STATO_OK) rifiuto_ = codice_cambiato(ctx, calcolati, &stato_);
    segnala.errore_archivio(stato_, OP_LETTURA_DATI, ARCHIVIO_CODICI_IVA,
                            POSIZIONE_CODICI_ALLA_REGISTRAZIONE);
}

std::string testo_aliquota(double aliquota) {
    std::string t = decimale_breve(aliquota, '.');
    return t.front() == '-' ? t : " " + t;
}

std::string aliquota_generale(double aliquota) { return decimale_breve(aliquota, ','); }

Valuta iva_riga(Valuta imponibile, double aliquota) {
    return imponibile.percentuale_al_centesimo(Valuta::da_double(aliquota));
}

std::optional<Valuta> iva_del_codice(Contesto& ctx, const std::string& codice, Valuta imponibile) {
    auto rec = cerca_codice(ctx, codice);
    if (!rec) return std::nullopt;
    return iva_riga(imponibile, rec->aliquota);
}

std::optional<std::string> domanda_iva_fuori_aliquota(Contesto& ctx, const std::string& codice, Valuta imponibile,
                                                       Valuta imposta) {
    auto rec = cerca_codice(ctx, codice);
    if (!rec) return std::nullopt;
    const Valuta attesa = iva_riga(imponibile, rec->aliquota);
    if ((imposta - attesa).assoluto() <= Valuta::da_centesimi(1)) return std::nullopt;
    return "L'importo iva " + imposta.formatta() + " non è l'iva dell'imponibile " + imponibile.formatta() +
           " all'aliquota del " + aliquota_generale(rec->aliquota) + "% (" + attesa.formatta() +
           "). Registrare comunque?";
}

}  // namespace vat
