#include "journal/pagamenti.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>

#include "core/codici.h"
#include "core/controlli.h"
#include "core/nomi.h"
#include "core/stampe_tenute.h"
#include "core/store/file_dati.h"
#include "core/store/records/iva_acquisti.h"
#include "core/store/records/iva_vendite.h"
#include "core/store/records/piano_conti.h"
#include "core/store/records/scadenza_cliente_rd.h"
#include "core/store/records/scadenza_fornitore.h"
#include "core/testo.h"
#include "core/valuta.h"
#include "journal/libro_giornale.h"
#include "journal/movimenti.h"
#include "journal/voci_rilasciate.h"

namespace journal {

using namespace core;

namespace {

constexpr int CIFRE_NUMERO_VENDITA = 6;
constexpr int CIFRE_NUMERO_REGISTRO = 5;

std::string con_zeri(long long v, std::size_t cifre) {
    std::string n = std::to_string(v);
    if (n.size() < cifre) n.insert(0, cifre - n.size(), '0');
    return n;
}

// The year after `anno`; nothing past the years a company can have.
std::string anno_dopo(const std::string& anno) {
    const long long n = valore_cifre(anno);
    return anno.size() == 4 && n + 1 <= ANNO_MASSIMO ? std::to_string(n + 1) : std::string{};
}

// The reference every line of a payment of the document carries on the party's account: party, document date and
// number (a sale's filled with zeros to six digits, as its collection writes it).
std::string riferimento(const DocumentoPagabile& d) {
    if (d.fornitori) return d.parte + d.data + d.numero;
    return d.parte + d.data + con_zeri(valore_cifre(d.numero), CIFRE_NUMERO_VENDITA);
}

// A sale's collection carries the item's number as stored, the giro of a date given by hand as a figure.
bool stesso_numero(bool fornitori, const std::string& riga, const std::string& voce) {
    if (riga == voce) return true;
    return !fornitori && valore_cifre(riga) != 0 && valore_cifre(riga) == valore_cifre(voce);
}

// Whether journal line `r` moved item `v`'s VAT: a line of a collection or payment with the giro, or of the
// giro of a date given by hand, on the item's document and for its VAT, and the item's own where the line names
// it. The caller has matched account and date.
bool muove(bool fornitori, const RecIvaSospesa& v, const RecMovContabile& r) {
    const bool giro = incasso_differito(r).has_value() || r.tipo_documento == CAUSALE_MOVIMENTO_GENERICO;
    if (!giro || r.data_documento != v.data_documento ||
        !stesso_numero(fornitori, r.numero_documento, v.numero_documento))
        return false;
    if (!r.registro_iva.empty() && r.registro_iva != v.registro) return false;
    if (fornitori && !r.numero_protocollo.empty() && r.numero_protocollo != v.numero_protocollo) return false;
    const auto riga = riga_iva(!fornitori, r);
    return riga && riga->imposta == Valuta::da_double(v.imposta) &&
           (riga->voce.empty() || riga->voce == v.chiave_archivio);
}

// The posting as a bookkeeper finds it in the journal's revision list: what it is, its number, its date, and
// the party it paid; after "da" ("dall'incasso n. 5 ...") and as a subject ("l'incasso n. 5 ...").
struct NomeRegistrazione {
    std::string da, soggetto;
};
// " (Rossi)": the party's name in the chart, after a posting's date; nothing for a party the chart does not name.
std::string di_parte(Contesto& ctx, const std::string& parte) {
    RecPianoConti conto;
    if (ctx.hnd_pc.leggi_uguale(parte, conto) == STATO_OK && !conto.descrizione.empty())
        return " (" + conto.descrizione + ")";
    return {};
}

NomeRegistrazione nome_registrazione(Contesto& ctx, const RecMovContabile& prima, const std::string& parte) {
    NomeRegistrazione nome;
    std::string numero = prima.numero_documento;
    if (prima.tipo_documento == CAUSALE_PAGAMENTO_FATTURA) {
        nome = {"dal pagamento", "il pagamento"};
    } else if (prima.tipo_documento == CAUSALE_INCASSO_FATTURA) {
        nome = {"dall'incasso", "l'incasso"};
        const long long v = valore_cifre(numero);
        numero = v == 0 ? std::string{} : std::to_string(v);
    } else {
        // A giro of a date given by hand carries the document's number: its own posting's tells each apart.
        nome = {"dal giroconto", "il giroconto"};
        numero = std::to_string(valore_cifre(prima.numero_registrazione));
    }
    std::string resto;
    if (!numero.empty()) resto += " n. " + numero;
    resto += " del " + formatta_data(chiave_a_data(prima.data_registrazione)) + di_parte(ctx, parte);
    nome.da += resto;
    nome.soggetto += resto;
    return nome;
}

std::string maiuscola(std::string t) {
    if (!t.empty() && t[0] >= 'a' && t[0] <= 'z') t[0] = static_cast<char>(t[0] - 'a' + 'A');
    return t;
}

// The document's items, each with its key, in key order; of whichever party when `d` names none.
int leggi_voci(Contesto& ctx, const DocumentoPagabile& d, std::vector<RecIvaSospesa>& voci) {
    const Archivio<RecIvaSospesa>& archivio = d.fornitori ? IVA_SOSPESA_FORNITORI : IVA_SOSPESA;
    File<RecIvaSospesa> h;
    int s = h.apri(*ctx.store, nome_file(ctx, archivio));
    if (s == STATO_ERRORE_DOS) return STATO_OK;  // a company that never had deferred VAT
    if (s != STATO_OK) return s;
    const std::string chiave = chiave_documento(d.sezione, d.numero, d.data);
    auto scorri = h.scorri_da(chiave, IndiceIvaSospesa::ChiaveDocumento);
    for (const RecIvaSospesa& r : scorri) {
        if (r.chiave_documento != chiave) break;
        // An item entered by hand keeps a sale's number as typed, without the register's zeros.
        if ((!d.parte.empty() && r.codice_conto != d.parte) || !stesso_numero(d.fornitori, r.numero_documento, d.numero) ||
            r.data_documento != d.data)
            continue;
        if (d.fornitori ? !voce_della_registrazione(r, d.sezione, d.protocollo) : r.registro != d.sezione) continue;
        voci.push_back(r);
        voci.back().chiave_archivio = h.chiave_record();
    }
    if (scorri.stato() != STATO_OK) return scorri.stato();
    std::sort(voci.begin(), voci.end(),
              [](const RecIvaSospesa& a, const RecIvaSospesa& b) { return a.chiave_archivio < b.chiave_archivio; });
    return STATO_OK;
}

void aggiungi_parte(std::vector<std::string>& parti, const std::string& parte) {
    if (!parte.empty() && std::find(parti.begin(), parti.end(), parte) == parti.end()) parti.push_back(parte);
}

// The parties the document's register lines name (`campo` of the lines whose `chiave` field holds `valore`).
template <class R, class I>
int parti_del_registro(Contesto& ctx, const Archivio<R>& archivio, I indice, std::string R::*chiave,
                       const std::string& valore, std::string R::*campo, std::vector<std::string>& parti) {
    File<R> h;
    int s = h.apri(*ctx.store, nome_file(ctx, archivio));
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    if (s != STATO_OK) return s;
    auto righe = h.scorri_da(valore, indice);
    for (const R& r : righe) {
        if (r.*chiave != valore) break;
        aggiungi_parte(parti, r.*campo);
    }
    return righe.stato();
}

// The parties the register lines of document `d` (its party not yet known) name, then those its items name: the
// party's line annulled alone leaves them to say whose the document is.
int parti_nominate(Contesto& ctx, const DocumentoPagabile& d, std::vector<std::string>& parti) {
    int s = d.fornitori ? parti_del_registro(ctx, IVA_ACQUISTI, IndiceIvaAcquisti::ChiaveRegistroProtocollo,
                                             &RecIvaAcquisti::chiave_registro_protocollo, d.sezione + d.protocollo,
                                             &RecIvaAcquisti::codice_fornitore, parti)
                        : parti_del_registro(ctx, IVA_VENDITE, IndiceIvaVendite::ChiaveRegistroNumero,
                                             &RecIvaVendite::chiave_registro_numero, d.sezione + d.numero,
                                             &RecIvaVendite::codice_cliente, parti);
    if (s != STATO_OK) return s;
    std::vector<RecIvaSospesa> voci;
    if ((s = leggi_voci(ctx, d, voci)) != STATO_OK) return s;
    for (const RecIvaSospesa& v : voci) aggiungi_parte(parti, v.codice_conto);
    return STATO_OK;
}

// The accounts of posting `numero`'s lines that the chart gives a party's kind, in line order.
int parti_delle_righe(Contesto& ctx, const std::string& numero, bool fornitori, std::vector<std::string>& parti) {
    File<RecMovContabile> mc;
    int s = mc.apri(*ctx.store, nome_file(ctx, MOV_CONTABILI));
    if (s != STATO_OK) return s;
    auto righe = mc.scorri_da(numero, IndiceMovContabile::NumeroRegistrazione);
    for (const RecMovContabile& r : righe) {
        if (r.numero_registrazione != numero) break;
        RecPianoConti conto;
        if (ctx.hnd_pc.leggi_uguale(r.codice_conto, conto) != STATO_OK) continue;
        const std::string& t = conto.tipo_conto;
        if (fornitori ? t == "f" || t == "ag" : t == "c") aggiungi_parte(parti, r.codice_conto);
    }
    return righe.stato();
}

}  // namespace

std::string riferimento_pagamento(const DocumentoPagabile& d) { return riferimento(d); }

bool riga_muove_voce(bool fornitori, const RecIvaSospesa& v, const RecMovContabile& r) {
    const char* conto = fornitori ? CONTO_IVA_DETRAIBILITA_DIFFERITA : CONTO_IVA_ESIGIBILITA_DIFFERITA;
    return r.codice_conto == conto && r.data_registrazione == v.data_incasso && muove(fornitori, v, r);
}

namespace {

template <class R>
int sciogli_nel_file(Contesto& ctx, const Archivio<R>& archivio, const std::string& numero) {
    File<R> h;
    int s = h.apri(*ctx.store, nome_file(ctx, archivio));
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    if (s != STATO_OK) return s;
    Selezione<R> sel;
    sel.dove(&R::registrazione_pagamento, Confronto::Uguale, numero);
    std::vector<std::pair<std::string, R>> pagate;
    {
        auto righe = h.scorri(R::Indice::Primaria, sel);
        for (const R& r : righe)
            if (r.anno_pagamento == ctx.anno_lavoro) pagate.emplace_back(h.chiave_record(), r);
        if ((s = righe.stato()) != STATO_OK && s != STATO_NON_TROVATO) return s;
    }
    for (auto& [chiave, r] : pagate) {
        togli_pagamento(r);
        s = h.aggiorna_campi(chiave, r, &R::data_pagamento, &R::registrazione_pagamento, &R::anno_pagamento);
        if (s != STATO_OK) return s;
    }
    return STATO_OK;
}

}  // namespace

int sciogli_pagamenti(Contesto& ctx, const std::string& numero, bool voci) {
    int s = voci ? sciogli_nel_file(ctx, IVA_SOSPESA, numero) : STATO_OK;
    if (s == STATO_OK && voci) s = sciogli_nel_file(ctx, IVA_SOSPESA_FORNITORI, numero);
    if (s == STATO_OK) s = sciogli_nel_file(ctx, SCADENZE_CLIENTI_RD, numero);
    if (s == STATO_OK) s = sciogli_nel_file(ctx, SCADENZE_FORNITORI, numero);
    return s;
}

std::optional<std::string> giro_della_voce(File<RecMovContabile>& mc, bool fornitori, const RecIvaSospesa& v,
                                           int& stato) {
    const std::string chiave =
        std::string(fornitori ? CONTO_IVA_DETRAIBILITA_DIFFERITA : CONTO_IVA_ESIGIBILITA_DIFFERITA) + v.data_incasso;
    std::optional<std::string> numero;
    auto righe = mc.scorri_da(chiave, IndiceMovContabile::ChiaveContoData);
    for (const RecMovContabile& r : righe) {
        if (r.chiave_conto_data != chiave) break;
        if (!muove(fornitori, v, r)) continue;
        numero = r.numero_registrazione;
        break;
    }
    stato = righe.stato() == STATO_NON_TROVATO ? STATO_OK : righe.stato();
    return numero;
}

bool Pagamenti::con_giro() const { return std::find(girata.begin(), girata.end(), true) != girata.end(); }

DocumentoPagabile documento_della_voce(bool fornitori, const RecIvaSospesa& r) {
    // A sale's item entered by hand keeps its number as typed: its document is the register's five digits.
    const bool cifre = !r.numero_documento.empty() &&
                       std::all_of(r.numero_documento.begin(), r.numero_documento.end(),
                                   [](unsigned char c) { return c >= '0' && c <= '9'; });
    const std::string numero =
        fornitori || !cifre ? r.numero_documento : con_zeri(valore_cifre(r.numero_documento), CIFRE_NUMERO_REGISTRO);
    return {fornitori, sezione_di(r.registro), numero, r.data_documento, r.codice_conto,
            fornitori ? r.numero_protocollo : std::string{}};
}

std::optional<DocumentoPagabile> documento_della_registrazione(Contesto& ctx, const RecMovContabile& r, int& stato) {
    stato = STATO_OK;
    const std::string& t = r.tipo_documento;
    const bool fornitori = t == CAUSALE_FATTURA_ACQUISTO || t == CAUSALE_NOTA_CREDITO_FORNITORE;
    if (!fornitori && t != CAUSALE_FATTURA_VENDITA && t != CAUSALE_NOTA_CREDITO_CLIENTE) return std::nullopt;
    // A sale's items and register lines hold its register's five-digit number.
    const std::string numero =
        fornitori ? r.numero_documento : con_zeri(valore_cifre(r.numero_documento), CIFRE_NUMERO_REGISTRO);
    DocumentoPagabile d{fornitori, r.registro_iva, numero, r.data_documento, {},
                        fornitori ? r.numero_protocollo : std::string{}};
    std::vector<std::string> righe, nominate;
    if ((stato = parti_delle_righe(ctx, r.numero_registrazione, fornitori, righe)) != STATO_OK ||
        (stato = parti_nominate(ctx, d, nominate)) != STATO_OK)
        return std::nullopt;
    const auto nominata = std::find_first_of(righe.begin(), righe.end(), nominate.begin(), nominate.end());
    if (nominata != righe.end()) d.parte = *nominata;
    else if (!nominate.empty()) d.parte = nominate.front();
    else if (!righe.empty()) d.parte = righe.front();
    return d;
}

Pagamenti pagamenti_documento(Contesto& ctx, const DocumentoPagabile& d, int& stato) {
    Pagamenti out;
    std::vector<RecPagamentoDocumento> registrati;
    if ((stato = leggi_voci(ctx, d, out.voci)) != STATO_OK ||
        (stato = pagamenti_registrati(ctx, d, registrati)) != STATO_OK)
        return {};
    // Each payment once, by year and number.
    std::map<std::pair<std::string, std::string>, const RecPagamentoDocumento*> pagamenti;
    for (const RecPagamentoDocumento& r : registrati)
        pagamenti.emplace(std::pair{r.anno_pagamento, r.registrazione_pagamento}, &r);
    out.girata.assign(out.voci.size(), false);

    if (pagamenti.empty()) return out;
    File<RecMovContabile> giornale;
    if ((stato = giornale.apri(*ctx.store, nome_file(ctx, MOV_CONTABILI))) != STATO_OK) return {};
    StampeTenute stampe(ctx);
    std::vector<Tenuta> tenute;
    Registrato dove_tenute;
    for (const auto& [chiave, r] : pagamenti) {
        const auto& [anno, numero] = chiave;
        const bool proprio = anno == ctx.anno_lavoro;
        // One of the working year is named from its posting; another year's, as the record keeps it.
        RecMovContabile prima;
        prima.numero_registrazione = numero;
        prima.tipo_documento = r->tipo_pagamento;
        prima.numero_documento = r->numero_pagamento;
        prima.data_registrazione = r->data_pagamento;
        if (proprio) {
            bool presente = false;
            auto righe = giornale.scorri_da(numero, IndiceMovContabile::NumeroRegistrazione);
            for (const RecMovContabile& x : righe) {
                if ((presente = x.numero_registrazione == numero)) prima = x;
                break;
            }
            if ((stato = righe.stato()) != STATO_OK && stato != STATO_NON_TROVATO) return {};
            stato = STATO_OK;
            if (!presente) continue;  // gone with a record left by a failed write: it pays nothing
        }
        for (std::size_t i = 0; i < out.voci.size(); ++i)
            out.girata[i] = out.girata[i] || (con_pagamento(out.voci[i]) && out.voci[i].anno_pagamento == anno &&
                                              out.voci[i].registrazione_pagamento == numero);
        NomeRegistrazione nome = nome_registrazione(ctx, prima, r->parte);
        if (proprio) {
            out.registrazioni.push_back(numero);
        } else {
            out.altre.emplace_back(anno, numero);
            if (anno == anno_dopo(ctx.anno_lavoro)) out.successive.push_back(numero);
            if (std::find(out.anni.begin(), out.anni.end(), anno) == out.anni.end()) out.anni.push_back(anno);
            nome.da += ", nell'anno " + anno;
        }
        out.nomi += (out.nomi.empty() ? "" : " e ") + nome.da;
        if (!proprio) continue;
        std::vector<Tenuta> dove;
        Registrato registrato;
        if ((stato = tenute_della_registrazione(ctx, stampe, prima, dove, registrato)) != STATO_OK) return {};
        if (dove.empty()) continue;
        out.tenute.push_back(nome.soggetto + " è nella " + stampe.nomi(dove));
        for (const Tenuta& t : dove)
            if (std::find(tenute.begin(), tenute.end(), t) == tenute.end()) tenute.push_back(t);
        dove_tenute.unisci(registrato);
    }
    if (!tenute.empty()) out.rettifica = stampe.rettifica(tenute, dove_tenute);
    return out;
}

std::string rifiuto_pagato(const Pagamenti& p, const char* cosa, const char* dopo, const char* conserva) {
    if (!p.pagato()) return {};
    const bool una = p.registrazioni.size() + p.altre.size() == 1;
    // Annulling a giro reopens the items it moved; a payment's annulment leaves the due dates it closed as they are.
    const bool giro = p.con_giro();
    // One of another year is annulled there, with that year chosen; where that year's prints hold it, its
    // annulment there says so and names the correction that year takes instead.
    const std::string dove = p.anni.empty() ? std::string{}
                             : una          ? std::string(" nell'anno in cui è registrata")
                                            : std::string(" negli anni in cui sono registrate");
    const std::string annullare = std::string("annullare prima ") +
                                  (una ? "questa registrazione" : "queste registrazioni") + dove +
                                  " (\"Prima nota\" > \"Revisione\")" +
                                  (giro ? (una ? ", che riapre l'Iva sospesa" : ", che riaprono l'Iva sospesa") : "");
    std::string testo = giro ? std::string("L'Iva sospesa di ") + cosa + " è stata girata "
                             : std::string("Le scadenze di ") + cosa + " sono state chiuse ";
    testo += p.nomi + ": ";
    std::string fermo;
    if (!p.tenute.empty()) {
        std::string tenute;
        for (const std::string& t : p.tenute) tenute += (tenute.empty() ? "" : "; ") + t;
        fermo = maiuscola(tenute) + (p.tenute.size() == 1 ? ": non si può annullare." : ": non si possono annullare.");
    }
    if (!fermo.empty()) {
        // Annulling it would be refused in turn: what a print holds stays, and so does the document.
        const std::string rettifica = "registrare una rettifica" + p.rettifica;
        if (conserva)
            return testo + "la revisione " + (giro ? "la" : "le") + " conserva se ne lascia come sono " + conserva +
                   ". " + fermo + " Per cambiarli " + rettifica + ".";
        return testo.substr(0, testo.size() - 2) + ". " + fermo + " Il documento resta com'è: per correggerlo " +
               rettifica + "; la sua revisione resta possibile se ne lascia come sono numero e data del documento, " +
               "parte, totale e importi.";
    }
    if (conserva)
        return testo + "la revisione " + (giro ? "la" : "le") + " conserva se ne lascia come sono " + conserva +
               "; per cambiarli " + annullare + ".";
    return testo + annullare + "; poi " + dopo + ".";
}

std::string cancello_documento(Contesto& ctx, const DocumentoPagabile& d, const char* cosa, const char* dopo,
                               int& stato) {
    const Pagamenti p = pagamenti_documento(ctx, d, stato);
    return stato == STATO_OK ? rifiuto_pagato(p, cosa, dopo) : std::string{};
}

std::string cancello_documenti(Contesto& ctx, const std::vector<DocumentoPagabile>& documenti, const char* cosa,
                               const char* dopo, int& stato) {
    stato = STATO_OK;
    for (auto d = documenti.begin(); d != documenti.end(); ++d) {
        if (std::find(documenti.begin(), d, *d) != d) continue;  // asked already
        std::string rifiuto = cancello_documento(ctx, *d, cosa, dopo, stato);
        if (stato != STATO_OK || !rifiuto.empty()) return rifiuto;
    }
    return {};
}

namespace {

// A sale's due date names its document by section and five-digit number ("100061"); one of another shape, by
// its number alone.
DocumentoPagabile documento_di_vendita(const std::string& numero, const std::string& data, const std::string& parte) {
    const bool con_sezione = numero.size() == CIFRE_NUMERO_REGISTRO + 1 && valore_cifre(numero) > 0 &&
                             numero.find_first_not_of("0123456789") == std::string::npos;
    if (con_sezione) return {false, numero.substr(0, 1), numero.substr(1), data, parte, {}};
    return {false, {}, con_zeri(valore_cifre(numero), CIFRE_NUMERO_REGISTRO), data, parte, {}};
}

void aggiungi_documento(std::vector<DocumentoPagabile>& out, DocumentoPagabile d) {
    if (std::find(out.begin(), out.end(), d) == out.end()) out.push_back(std::move(d));
}

// Whether `numero` (a sale's in any number of digits) names the same sale as `altro`.
bool stessa_vendita(const std::string& numero, const std::string& altro) {
    return valore_cifre(numero) != 0 && valore_cifre(numero) == valore_cifre(altro);
}

// Whether a due date of `archivio` names document `numero` of `data` ("yyyymmdd") of party `parte`: a sale's by
// its number, whatever section it names.
template <class R>
int scadenza_nominata(Contesto& ctx, const Archivio<R>& archivio, const std::string& parte, const std::string& numero,
                      const std::string& data, bool& nominata) {
    File<R> h;
    int s = h.apri(*ctx.store, nome_file(ctx, archivio));
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    if (s != STATO_OK) return s;
    constexpr bool fornitori = std::is_same_v<R, RecScadenzaFornitore>;
    const auto indice = [] {
        if constexpr (fornitori) return IndiceScadenzaFornitore::CodiceFornitore;
        else return R::Indice::CodiceCliente;
    }();
    auto scadenze = h.scorri_da(parte, indice);
    for (const R& x : scadenze) {
        if constexpr (fornitori) {
            if (x.codice_fornitore != parte) break;
            nominata = x.numero_documento == numero;
        } else {
            if (x.codice_cliente != parte) break;
            nominata = stessa_vendita(documento_di_vendita(x.numero_documento, data, parte).numero, numero);
        }
        nominata = nominata && x.data_documento == data;
        if (nominata) return STATO_OK;
    }
    return scadenze.stato() == STATO_NON_TROVATO ? STATO_OK : scadenze.stato();
}

// Each deferred item of party `parte` numbered `numero` of `data` (of a purchase: `fornitori`), given to `ecco`
// until it says to stop. Those of its date only: the file holds every year's items.
int voci_del_documento(Contesto& ctx, bool fornitori, const std::string& parte, const std::string& numero,
                       const std::string& data, const std::function<bool(const RecIvaSospesa&)>& ecco) {
    File<RecIvaSospesa> h;
    int s = h.apri(*ctx.store, nome_file(ctx, fornitori ? IVA_SOSPESA_FORNITORI : IVA_SOSPESA));
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    if (s != STATO_OK) return s;
    auto voci = h.scorri_da(data, IndiceIvaSospesa::DataDocumento);
    for (const RecIvaSospesa& v : voci) {
        if (v.data_documento != data) break;
        if (v.codice_conto == parte &&
            (fornitori ? v.numero_documento == numero : stessa_vendita(v.numero_documento, numero)) && !ecco(v))
            return STATO_OK;
    }
    return voci.stato() == STATO_NON_TROVATO ? STATO_OK : voci.stato();
}

// Whether a deferred item names document `numero` of `data` of party `parte` (of a purchase: `fornitori`).
int voce_nominata(Contesto& ctx, bool fornitori, const std::string& parte, const std::string& numero,
                  const std::string& data, bool& nominata) {
    return voci_del_documento(ctx, fornitori, parte, numero, data, [&](const RecIvaSospesa&) {
        nominata = true;
        return false;
    });
}

// Each document of party `parte` numbered `numero` of `data` its deferred items name (of a purchase: `fornitori`):
// a sale in its section, a purchase by its registration.
int documenti_delle_voci(Contesto& ctx, bool fornitori, const std::string& parte, const std::string& numero,
                         const std::string& data, std::vector<DocumentoPagabile>& out) {
    return voci_del_documento(ctx, fornitori, parte, numero, data, [&](const RecIvaSospesa& v) {
        if (!fornitori || !v.numero_protocollo.empty()) aggiungi_documento(out, documento_della_voce(fornitori, v));
        return true;
    });
}

// Whether the working year's sales register holds sale `numero` of `data` of customer `parte`.
int vendita_registrata(Contesto& ctx, const std::string& parte, const std::string& numero, const std::string& data,
                       bool& registrata) {
    File<RecIvaVendite> h;
    int s = h.apri(*ctx.store, nome_file(ctx, IVA_VENDITE));
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    if (s != STATO_OK) return s;
    auto righe = h.scorri_da(parte, IndiceIvaVendite::CodiceCliente);
    for (const RecIvaVendite& r : righe) {
        if (r.codice_cliente != parte) break;
        registrata = data_a_chiave(r.data_fattura) == data && stessa_vendita(r.numero_fattura, numero);
        if (registrata) return STATO_OK;
    }
    return righe.stato() == STATO_NON_TROVATO ? STATO_OK : righe.stato();
}

// Whether document `numero` of `data` of party `parte` is known by a part of it outside the journal: a line of
// its register, a due date or a deferred item. A payment's own reference names none of them.
int documento_nominato(Contesto& ctx, bool fornitori, const std::string& parte, const std::string& numero,
                       const std::string& data, bool& nominato) {
    nominato = false;
    int s = fornitori ? scadenza_nominata(ctx, SCADENZE_FORNITORI, parte, numero, data, nominato)
                      : vendita_registrata(ctx, parte, numero, data, nominato);
    if (s == STATO_OK && !nominato && !fornitori)
        s = scadenza_nominata(ctx, SCADENZE_CLIENTI_RD, parte, numero, data, nominato);
    if (s == STATO_OK && !nominato && !fornitori)
        s = scadenza_nominata(ctx, SCADENZE_CLIENTI_RB, parte, numero, data, nominato);
    if (s == STATO_OK && !nominato) s = voce_nominata(ctx, fornitori, parte, numero, data, nominato);
    return s;
}

}  // namespace

int documenti_della_scadenza(Contesto&, const RecScadenzaClienteRd& r, std::vector<DocumentoPagabile>& out) {
    aggiungi_documento(out, documento_di_vendita(r.numero_documento, r.data_documento, r.codice_cliente));
    return STATO_OK;
}

int documenti_della_scadenza(Contesto&, const RecScadenzaClienteRb& r, std::vector<DocumentoPagabile>& out) {
    aggiungi_documento(out, documento_di_vendita(r.numero_documento, r.data_documento, r.codice_cliente));
    return STATO_OK;
}

int documenti_della_scadenza(Contesto& ctx, const RecScadenzaFornitore& r, std::vector<DocumentoPagabile>& out) {
    // Section and the protocol's five digits.
    const std::string& registrazione = r.riservato_9;
    if (registrazione.size() > CIFRE_NUMERO_REGISTRO) {
        const std::size_t n = registrazione.size() - CIFRE_NUMERO_REGISTRO;
        aggiungi_documento(out, {true, registrazione.substr(0, n), r.numero_documento, r.data_documento,
                                 r.codice_fornitore, registrazione.substr(n)});
        return STATO_OK;
    }
    return documenti_acquisto(ctx, r.codice_fornitore, r.numero_documento, r.data_documento, out);
}

int documenti_acquisto(Contesto& ctx, const std::string& parte, const std::string& numero, const std::string& data,
                       std::vector<DocumentoPagabile>& out) {
    bool registrato = false;
    File<RecIvaAcquisti> ia;
    int s = ia.apri(*ctx.store, nome_file(ctx, IVA_ACQUISTI));
    if (s != STATO_OK && s != STATO_ERRORE_DOS) return s;
    if (s == STATO_OK) {
        auto righe = ia.scorri_da(parte, IndiceIvaAcquisti::CodiceFornitore);
        for (const RecIvaAcquisti& r : righe) {
            if (r.codice_fornitore != parte) break;
            if (r.numero_documento != numero || data_a_chiave(r.data_documento) != data) continue;
            aggiungi_documento(out, {true, sezione_di(r.registro), numero, data, parte, r.numero_protocollo});
            registrato = true;
        }
        if (righe.stato() != STATO_OK && righe.stato() != STATO_NON_TROVATO) return righe.stato();
    }
    // Its items, which are the company's, name its registrations: those of another year, in no register of this
    // one, and those whose register lines were annulled.
    if ((s = documenti_delle_voci(ctx, true, parte, numero, data, out)) != STATO_OK) return s;
    if (!registrato) aggiungi_documento(out, {true, {}, numero, data, parte, {}});
    return STATO_OK;
}

int documenti_del_protocollo(Contesto& ctx, const std::string& sezione, const std::string& protocollo,
                             std::vector<DocumentoPagabile>& out) {
    File<RecIvaSospesa> h;
    int s = h.apri(*ctx.store, nome_file(ctx, IVA_SOSPESA_FORNITORI));
    if (s != STATO_OK && s != STATO_ERRORE_DOS) return s;
    if (s == STATO_OK) {
        // Items are kept across years: this year's registrations only.
        auto voci = h.scorri();
        for (const RecIvaSospesa& r : voci)
            if (sezione_di(r.registro) == sezione && r.numero_protocollo == protocollo &&
                r.data_registrazione.starts_with(ctx.anno_lavoro))
                aggiungi_documento(out, documento_della_voce(true, r));
        if (voci.stato() != STATO_OK && voci.stato() != STATO_NON_TROVATO) return voci.stato();
    }
    File<RecScadenzaFornitore> sf;
    s = sf.apri(*ctx.store, nome_file(ctx, SCADENZE_FORNITORI));
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    if (s != STATO_OK) return s;
    const std::string registrazione = sezione + protocollo;
    auto scadenze = sf.scorri();
    for (const RecScadenzaFornitore& x : scadenze)
        if (x.riservato_9 == registrazione)
            aggiungi_documento(out, {true, sezione, x.numero_documento, x.data_documento, x.codice_fornitore,
                                     protocollo});
    return scadenze.stato() == STATO_NON_TROVATO ? STATO_OK : scadenze.stato();
}

int documenti_del_riferimento(Contesto& ctx, const RecMovContabile& r, std::vector<DocumentoPagabile>& out) {
    const std::string& rif = r.riferimento_partita;
    const std::string& parte = r.codice_conto;
    if (rif.size() <= parte.size() + 8 || rif.compare(0, parte.size(), parte) != 0) return STATO_OK;
    RecPianoConti conto;
    int s = ctx.hnd_pc.leggi_uguale(parte, conto);
    if (s == STATO_NON_TROVATO) return STATO_OK;
    if (s != STATO_OK) return s;
    const std::string& tipo = conto.tipo_conto;
    if (tipo != "c" && tipo != "f" && tipo != "ag") return STATO_OK;
    const bool fornitori = tipo != "c";
    const std::string data = rif.substr(parte.size(), 8);
    const std::string numero = rif.substr(parte.size() + 8);
    const std::size_t prima = out.size();
    // The document's own posting, under the item it opened.
    File<RecMovContabile> mc;
    if ((s = mc.apri(*ctx.store, nome_file(ctx, MOV_CONTABILI))) != STATO_OK) return s;
    std::vector<RecMovContabile> documenti;
    auto righe = mc.scorri_da(rif, IndiceMovContabile::RiferimentoPartita);
    for (const RecMovContabile& x : righe) {
        if (x.riferimento_partita != rif) break;
        const bool del_documento = fornitori ? x.tipo_documento == CAUSALE_FATTURA_ACQUISTO
                                             : x.tipo_documento == CAUSALE_FATTURA_VENDITA ||
                                                   x.tipo_documento == CAUSALE_NOTA_CREDITO_CLIENTE;
        const bool stesso_numero = fornitori ? x.numero_documento == numero
                                             : valore_cifre(x.numero_documento) == valore_cifre(numero);
        if (del_documento && x.codice_conto == parte && x.data_documento == data && stesso_numero)
            documenti.push_back(x);
    }
    if (righe.stato() != STATO_OK && righe.stato() != STATO_NON_TROVATO) return righe.stato();
    (void)mc.chiudi();
    // A line the transfer carried from an earlier year is of the one document whose item was open then: others of
    // that year sharing the reference, registered or paid after it, are in no posting here.
    bool riportata = false;
    for (const RecMovContabile& x : documenti) {
        riportata = riportata || x.data_registrazione.compare(0, 4, ctx.anno_lavoro) < 0;
        std::optional<DocumentoPagabile> d = documento_della_registrazione(ctx, x, s);
        if (s != STATO_OK) return s;
        if (d) aggiungi_documento(out, std::move(*d));
    }
    if (out.size() > prima && !riportata) return STATO_OK;
    // No posting of it in this journal (a document of an earlier year, or its party line annulled alone), or not of
    // each: every document its register, due dates or items know by it. A reference a payment made up names none.
    std::vector<DocumentoPagabile> registrati;
    if (fornitori && (s = documenti_acquisto(ctx, parte, numero, data, registrati)) != STATO_OK) return s;
    const bool registrato = std::any_of(registrati.begin(), registrati.end(),
                                        [](const DocumentoPagabile& d) { return !d.protocollo.empty(); });
    bool nominato = registrato;
    if (!nominato && (s = documento_nominato(ctx, fornitori, parte, numero, data, nominato)) != STATO_OK) return s;
    if (!nominato) return STATO_OK;
    if (fornitori) {
        for (DocumentoPagabile& d : registrati) aggiungi_documento(out, std::move(d));
        return STATO_OK;
    }
    // A sale's reference holds its number alone, in six digits: the sections its items name, so that a payment is
    // named by what it paid, then any section's.
    if ((s = documenti_delle_voci(ctx, false, parte, numero, data, out)) != STATO_OK) return s;
    aggiungi_documento(out, {false, {}, con_zeri(valore_cifre(numero), CIFRE_NUMERO_REGISTRO), data, parte, {}});
    return STATO_OK;
}

std::string nome_pagamento(Contesto& ctx, const RecMovContabile& prima, const std::string& parte) {
    return nome_registrazione(ctx, prima, parte).soggetto;
}

namespace {

// Whether the document of posting `prima` must leave the year though payments `p` stand (`rifiuto_rimozione`).
bool lascia_l_anno(Contesto& ctx, const Pagamenti& p, const RecMovContabile& prima, int& stato) {
    stato = STATO_OK;
    if (p.tenute.empty() || p.con_giro()) return false;
    Registrato dove;
    if ((stato = registrato_della_registrazione(ctx, prima, {}, false, dove)) != STATO_OK) return false;
    return oltre_l_anno(ctx, prime_date(ctx, ctx.hnd_pr, dove));
}

}  // namespace

std::string rifiuto_rimozione(Contesto& ctx, const Pagamenti& p, const RecMovContabile& prima, const char* cosa,
                              const char* dopo, int& stato) {
    if (lascia_l_anno(ctx, p, prima, stato) || stato != STATO_OK) return {};
    return rifiuto_pagato(p, cosa, dopo);
}

std::string rifiuto_eliminazione_pagata(Contesto& ctx, const RecMovContabile& prima, int& stato) {
    stato = STATO_OK;
    const std::optional<DocumentoPagabile> d = documento_della_registrazione(ctx, prima, stato);
    if (!d) return {};
    const Pagamenti p = pagamenti_documento(ctx, *d, stato);
    if (stato != STATO_OK) return {};
    if (d->fornitori) return rifiuto_rimozione(ctx, p, prima, "questo documento", "rivederlo o eliminarlo", stato);
    const bool nota = prima.tipo_documento == CAUSALE_NOTA_CREDITO_CLIENTE;
    return rifiuto_rimozione(ctx, p, prima, nota ? "questa nota di credito" : "questa fattura",
                             "rivederla o eliminarla", stato);
}

CopieSuccessive::CopieSuccessive(Contesto& ctx) {
    if (!ctx.store) return;
    for (std::string anno = anno_dopo(ctx.anno_lavoro);
         !anno.empty() && ctx.store->esiste_database(Ambito::Anno, ctx.codice_azienda, anno); anno = anno_dopo(anno)) {
        auto sd = std::make_unique<File<RecScadenzaClienteRd>>();
        if (sd->apri(*ctx.store, NomeArchivio::di_anno(anno, ctx.codice_azienda, SCADENZE_CLIENTI_RD.codice)) !=
            STATO_OK)
            break;
        tenuti_.push_back(std::move(sd));
        anni_.push_back(anno);
    }
}

}  // namespace journal
