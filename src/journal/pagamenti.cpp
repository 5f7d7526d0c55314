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

// The year `passo` years on from `anno` (back, for a negative one); nothing outside the years a company can have.
std::string anno_a(const std::string& anno, int passo) {
    const long long n = valore_cifre(anno);
    return anno.size() == 4 && n + passo >= ANNO_MINIMO && n + passo <= ANNO_MASSIMO ? std::to_string(n + passo)
                                                                                     : std::string{};
}

std::string anno_dopo(const std::string& anno) { return anno_a(anno, 1); }

bool anno_presente(Contesto& ctx, const std::string& anno) {
    return ctx.store->esiste_database(Ambito::Anno, ctx.codice_azienda, anno);
}

// The years after the working one the company has, in order, up to the first that is not there.
std::vector<std::string> anni_successivi(Contesto& ctx) {
    std::vector<std::string> anni;
    for (std::string anno = anno_dopo(ctx.anno_lavoro); !anno.empty() && anno_presente(ctx, anno);
         anno = anno_dopo(anno))
        anni.push_back(anno);
    return anni;
}

// The years before the working one the company has, nearest first, up to the first that is not there: back to
// year `fino` ("yyyy"), or to the year before where `fino` is none before it; with `fino` empty, every one.
std::vector<std::string> anni_precedenti(Contesto& ctx, const std::string& fino) {
    std::vector<std::string> anni;
    for (std::string anno = anno_a(ctx.anno_lavoro, -1); !anno.empty() && anno_presente(ctx, anno);
         anno = anno_a(anno, -1)) {
        anni.push_back(anno);
        if (!fino.empty() && anno <= fino) break;
    }
    return anni;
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

// A payment of a year whose journal cannot be read here, as its part carries it: the side of the part (a sale's is
// collected, a purchase's paid), the posting's number and date, the party.
NomeRegistrazione nome_dalla_parte(Contesto& ctx, bool fornitori, const std::string& numero, const std::string& giorno,
                                   const std::string& parte) {
    const std::string resto = std::string(fornitori ? " di pagamento" : " di incasso") + " n. " +
                              std::to_string(valore_cifre(numero)) + " del " + formatta_data(chiave_a_data(giorno)) +
                              di_parte(ctx, parte);
    return {"dalla registrazione" + resto, "la registrazione" + resto};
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

// Whether the due dates of `d` hold one closed on day `giorno`: a purchase's by the registration they name (or none),
// a sale's by its section and number.
template <class R>
int chiusa_quel_giorno(Contesto& ctx, const Archivio<R>& archivio, const DocumentoPagabile& d,
                       const std::string& giorno, bool& chiusa) {
    chiusa = false;
    File<R> h;
    int s = h.apri(*ctx.store, nome_file(ctx, archivio));
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    if (s != STATO_OK) return s;
    // Section and protocol (five digits each way) as the purchase's lines hold them: the key its due dates name it by.
    const std::string registrazione = d.sezione + (d.fornitori ? d.protocollo : d.numero);
    constexpr bool fornitori = std::is_same_v<R, RecScadenzaFornitore>;
    const auto indice = [] {
        if constexpr (fornitori) return IndiceScadenzaFornitore::CodiceFornitore;
        else return IndiceScadenzaClienteRd::CodiceCliente;
    }();
    auto scadenze = h.scorri_da(d.parte, indice);
    for (const R& x : scadenze) {
        if constexpr (fornitori) {
            if (x.codice_fornitore != d.parte) break;
            if (x.numero_documento == d.numero && x.data_documento == d.data && x.riferimento_pagamento == giorno &&
                (x.riservato_9.empty() || x.riservato_9 == registrazione))
                chiusa = true;
        } else {
            if (x.codice_cliente != d.parte) break;
            if (x.numero_documento == registrazione && x.data_documento == d.data && x.riferimento_incasso == giorno)
                chiusa = true;
        }
        if (chiusa) return STATO_OK;
    }
    return scadenze.stato() == STATO_NON_TROVATO ? STATO_OK : scadenze.stato();
}

// Whether collection or payment `numero` of day `giorno`, which names document `d` by its party, number and date
// alone, paid another document of those (a purchase registered twice, a sale of that number in another section):
// its giro moved only another registration's deferred VAT (its lines name their section, and a purchase's its
// protocol), and it closed none of `d`'s own due dates.
int giro_altrui(Contesto& ctx, File<RecMovContabile>& giornale, const std::string& numero, const std::string& giorno,
                const DocumentoPagabile& d, bool& altrui) {
    altrui = false;
    // A sale named without its section could be any of them.
    if (d.sezione.empty()) return STATO_OK;
    const std::string conto = d.fornitori ? CONTO_IVA_DETRAIBILITA_DIFFERITA : CONTO_IVA_ESIGIBILITA_DIFFERITA;
    bool giro = false, proprio = false;
    auto righe = giornale.scorri_da(numero, IndiceMovContabile::NumeroRegistrazione);
    for (const RecMovContabile& r : righe) {
        if (r.numero_registrazione != numero) break;
        if (r.codice_conto != conto || r.registro_iva.empty()) continue;
        giro = true;
        proprio = proprio || (sezione_di(r.registro_iva) == d.sezione &&
                              (!d.fornitori || r.numero_protocollo == d.protocollo));
    }
    if (righe.stato() != STATO_OK) return righe.stato();
    if (!giro || proprio) return STATO_OK;
    // A payment may close one document's due date and move another's VAT.
    bool chiusa = false;
    const int s = d.fornitori ? chiusa_quel_giorno(ctx, SCADENZE_FORNITORI, d, giorno, chiusa)
                              : chiusa_quel_giorno(ctx, SCADENZE_CLIENTI_RD, d, giorno, chiusa);
    if (s != STATO_OK) return s;
    altrui = !chiusa;
    return STATO_OK;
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

namespace {

// A payment of the document, as its parts name it or the working year's journal shows it.
struct Trovata {
    std::string parte;   // the party it paid
    std::string giorno;  // its registration date, as the part names it
};
using ChiaveTrovata = std::pair<std::string, std::string>;  // year and posting number

// The due dates of `d` in `h` that carry their payment (a purchase's by the registration they name, or none; a
// sale's by its section and number), into `trovate`; whether `h` holds any due date of `d`, into `con_scadenze`.
template <class R>
int pagamenti_scadenze(File<R>& h, const DocumentoPagabile& d, std::map<ChiaveTrovata, Trovata>& trovate,
                       bool& con_scadenze) {
    constexpr bool fornitori = std::is_same_v<R, RecScadenzaFornitore>;
    const auto indice = [] {
        if constexpr (fornitori) return IndiceScadenzaFornitore::CodiceFornitore;
        else return IndiceScadenzaClienteRd::CodiceCliente;
    }();
    const std::string registrazione = d.sezione + (d.fornitori ? d.protocollo : d.numero);
    auto scadenze = h.scorri_da(d.parte, indice);
    for (const R& x : scadenze) {
        if constexpr (fornitori) {
            if (x.codice_fornitore != d.parte) break;
            if (x.numero_documento != d.numero || x.data_documento != d.data) continue;
            if (!d.sezione.empty() && !x.riservato_9.empty() && x.riservato_9 != registrazione) continue;
        } else {
            if (x.codice_cliente != d.parte) break;
            if (x.data_documento != d.data) continue;
            // A sale named without its section: any section's of that number.
            const bool stesso = d.sezione.empty() ? x.numero_documento.size() > d.numero.size() &&
                                                        x.numero_documento.ends_with(d.numero)
                                                  : x.numero_documento == registrazione;
            if (!stesso) continue;
        }
        con_scadenze = true;
        if (con_pagamento(x))
            trovate.emplace(ChiaveTrovata{x.anno_pagamento, x.registrazione_pagamento},
                            Trovata{d.parte, x.data_pagamento});
    }
    return scadenze.stato() == STATO_NON_TROVATO ? STATO_OK : scadenze.stato();
}

// The same of the due-date file of `d`'s side in year `anno`; a year or a file that is not there holds none.
int pagamenti_scadenze_anno(Contesto& ctx, const std::string& anno, const DocumentoPagabile& d,
                            std::map<ChiaveTrovata, Trovata>& trovate, bool& con_scadenze) {
    con_scadenze = false;
    if (d.parte.empty()) return STATO_OK;
    auto leggi = [&]<class R>(File<R>& h, const char* codice) -> int {
        int s = h.apri(*ctx.store, NomeArchivio::di_anno(anno, ctx.codice_azienda, codice));
        if (s == STATO_ERRORE_DOS) return STATO_OK;
        if (s != STATO_OK) return s;
        return pagamenti_scadenze(h, d, trovate, con_scadenze);
    };
    if (d.fornitori) {
        File<RecScadenzaFornitore> sf;
        return leggi(sf, SCADENZE_FORNITORI.codice);
    }
    File<RecScadenzaClienteRd> sd;
    return leggi(sd, SCADENZE_CLIENTI_RD.codice);
}

}  // namespace

Pagamenti pagamenti_documento(Contesto& ctx, const DocumentoPagabile& d, int& stato) {
    Pagamenti out;
    stato = leggi_voci(ctx, d, out.voci);
    if (stato != STATO_OK) return {};
    out.girata.assign(out.voci.size(), false);

    File<RecMovContabile> giornale;
    stato = giornale.apri(*ctx.store, nome_file(ctx, MOV_CONTABILI));
    if (stato != STATO_OK) return {};

    // Each other year's journal and books opened once, whatever it is read for and whatever number of payments.
    struct AltroAnno {
        File<RecMovContabile> mc;
        int stato = STATO_OK;
        std::unique_ptr<ContestoAnno> contesto;
        std::optional<StampeTenute> stampe;
    };
    std::map<std::string, AltroAnno> anni;
    auto altro_anno = [&](const std::string& anno) -> AltroAnno& {
        const auto [it, nuovo] = anni.try_emplace(anno);
        // In use, or past what can be kept attached: see where it is asked.
        if (nuovo)
            it->second.stato =
                it->second.mc.apri(*ctx.store, NomeArchivio::di_anno(anno, ctx.codice_azienda, MOV_CONTABILI.codice));
        return it->second;
    };
    // A year the company has whose journal cannot be read here holds what is not known.
    auto si_legge = [&](const std::string& anno) {
        const int s = altro_anno(anno).stato;
        if (s != STATO_OK && s != STATO_ERRORE_DOS &&
            std::find(out.non_letti.begin(), out.non_letti.end(), anno) == out.non_letti.end())
            out.non_letti.push_back(anno);
        return s == STATO_OK;
    };

    // Each posting once, by year and number, with the party it paid.
    std::map<ChiaveTrovata, Trovata> trovate;
    // What the parts carry, whatever year holds the payment: the items (the company's), the due dates of the
    // working year (with the copies the transfer carried, closed ones included), of the years before it back to the
    // document's own, and of the later years, each of which pays what the one before carried into it open.
    std::vector<std::optional<ChiaveTrovata>> della_voce(out.voci.size());
    for (std::size_t i = 0; i < out.voci.size(); ++i) {
        const RecIvaSospesa& v = out.voci[i];
        if (!con_pagamento(v)) continue;
        della_voce[i] = ChiaveTrovata{v.anno_pagamento, v.registrazione_pagamento};
        trovate.emplace(*della_voce[i], Trovata{v.codice_conto, v.data_pagamento});
    }
    bool con_scadenze = false;
    if ((stato = pagamenti_scadenze_anno(ctx, ctx.anno_lavoro, d, trovate, con_scadenze)) != STATO_OK) return {};
    // The next year, then each one after while the year before holds a due date of the document: the transfer
    // carries into a year only what the one before holds, and so few years stay attached at once.
    con_scadenze = true;
    for (const std::string& anno : anni_successivi(ctx)) {
        if (!con_scadenze || !si_legge(anno)) break;
        if ((stato = pagamenti_scadenze_anno(ctx, anno, d, trovate, con_scadenze)) != STATO_OK) return {};
    }

    // A journal shows what the parts may not name: a giro that moved an item, a collection or payment naming the
    // document on its party's account that closed no due date (a sale joined there to a collection under its own
    // reference, whose balanced item is carried nowhere).
    const std::string conto = d.fornitori ? CONTO_IVA_DETRAIBILITA_DIFFERITA : CONTO_IVA_ESIGIBILITA_DIFFERITA;
    const std::string rif = riferimento(d);
    auto dal_giornale = [&](File<RecMovContabile>& mc, const std::string& anno) -> int {
        for (std::size_t i = 0; i < out.voci.size(); ++i) {
            const RecIvaSospesa& v = out.voci[i];
            if (v.data_incasso.empty() || v.data_incasso.compare(0, 4, anno) != 0) continue;
            const std::string chiave = conto + v.data_incasso;
            auto righe = mc.scorri_da(chiave, IndiceMovContabile::ChiaveContoData);
            for (const RecMovContabile& r : righe) {
                if (r.chiave_conto_data != chiave) break;
                if (!muove(d.fornitori, v, r)) continue;
                trovate.emplace(ChiaveTrovata{anno, r.numero_registrazione},
                                Trovata{v.codice_conto, r.data_registrazione});
                out.girata[i] = true;
            }
            if (righe.stato() != STATO_OK) return righe.stato();
        }
        std::vector<std::pair<std::string, std::string>> nominate;  // number and day
        auto righe = mc.scorri_da(rif, IndiceMovContabile::RiferimentoPartita);
        for (const RecMovContabile& r : righe) {
            if (r.riferimento_partita.compare(0, rif.size(), rif) != 0) break;
            if (r.riferimento_partita != rif || r.codice_conto != d.parte) continue;
            // A line dated before its journal's year was carried over with the open items: a copy of an earlier
            // year's line, whose payment the parts carry.
            if (r.data_registrazione.compare(0, 4, anno) < 0) continue;
            if (r.tipo_documento == CAUSALE_PAGAMENTO_FATTURA || r.tipo_documento == CAUSALE_INCASSO_FATTURA)
                nominate.emplace_back(r.numero_registrazione, r.data_registrazione);
        }
        if (righe.stato() != STATO_OK && righe.stato() != STATO_NON_TROVATO) return righe.stato();
        for (const auto& [numero, giorno] : nominate) {
            if (trovate.count({anno, numero})) continue;
            bool altrui = false;
            if (const int s = giro_altrui(ctx, mc, numero, giorno, d, altrui); s != STATO_OK) return s;
            if (!altrui) trovate.emplace(ChiaveTrovata{anno, numero}, Trovata{d.parte, giorno});
        }
        return STATO_OK;
    };
    if ((stato = dal_giornale(giornale, ctx.anno_lavoro)) != STATO_OK) return {};
    // The years before, back to the document's own: paid there in full, it was carried into no later year, and a
    // payment joined to it by reference there closed no due date. The year before at least.
    const std::string anno_documento = d.data.size() >= 4 ? d.data.substr(0, 4) : anno_a(ctx.anno_lavoro, -1);
    for (const std::string& anno : anni_precedenti(ctx, anno_documento)) {
        if (!si_legge(anno)) continue;
        bool scadenze = false;
        if ((stato = pagamenti_scadenze_anno(ctx, anno, d, trovate, scadenze)) != STATO_OK ||
            (stato = dal_giornale(altro_anno(anno).mc, anno)) != STATO_OK)
            return {};
    }

    // Each payment named from its posting, where its year's journal can be read: one no longer there pays nothing
    // (a part left naming it by an earlier release). What holds it: one held cannot be annulled, and the refusal
    // must not ask it, in whatever year it lies.
    StampeTenute stampe(ctx);
    std::vector<Tenuta> tenute;
    Registrato dove_tenute;
    auto illeggibile = [&](const std::string& anno) {
        if (std::find(out.illeggibili.begin(), out.illeggibili.end(), anno) == out.illeggibili.end())
            out.illeggibili.push_back(anno);
    };
    for (const auto& [chiave, trovata] : trovate) {
        const auto& [anno, numero] = chiave;
        const bool proprio = anno == ctx.anno_lavoro;
        // Not there, in use, or past what can be kept attached: its payment is named by what its part carries.
        AltroAnno* altro = proprio ? nullptr : &altro_anno(anno);
        const bool leggibile = proprio || altro->stato == STATO_OK;
        File<RecMovContabile>& mc = proprio ? giornale : altro->mc;
        std::optional<RecMovContabile> prima;
        if (leggibile) {
            auto righe = mc.scorri_da(numero, IndiceMovContabile::NumeroRegistrazione);
            for (const RecMovContabile& r : righe) {
                if (r.numero_registrazione == numero) prima = r;
                break;
            }
            if ((stato = righe.stato()) != STATO_OK && stato != STATO_NON_TROVATO) return {};
            stato = STATO_OK;
            if (!prima) continue;
        }
        for (std::size_t i = 0; i < out.voci.size(); ++i)
            if (della_voce[i] == chiave) out.girata[i] = true;
        if (proprio) {
            out.registrazioni.push_back(numero);
        } else {
            out.altre.emplace_back(anno, numero);
            if (anno == anno_dopo(ctx.anno_lavoro)) out.successive.push_back(numero);
        }
        NomeRegistrazione nome = prima ? nome_registrazione(ctx, *prima, trovata.parte)
                                       : nome_dalla_parte(ctx, d.fornitori, numero, trovata.giorno, trovata.parte);
        if (!proprio) {
            nome.da += ", nell'anno " + anno;
            nome.soggetto += ", nell'anno " + anno + ",";
            if (std::find(out.anni.begin(), out.anni.end(), anno) == out.anni.end()) out.anni.push_back(anno);
        }
        if (!out.nomi.empty()) out.nomi += " e ";
        out.nomi += nome.da;
        if (!prima) {
            illeggibile(anno);
            continue;
        }
        // The prints of the payment's own year.
        Contesto* del_anno = &ctx;
        StampeTenute* stampe_anno = &stampe;
        if (!proprio) {
            if (!altro->contesto) {
                altro->contesto = std::make_unique<ContestoAnno>(ctx, anno);
                if (altro->contesto->stato == STATO_OK) altro->stampe.emplace(altro->contesto->ctx);
            }
            if (!altro->stampe) {
                illeggibile(anno);  // its books cannot be read here: whether a print holds it is not known
                continue;
            }
            del_anno = &altro->contesto->ctx;
            stampe_anno = &*altro->stampe;
        }
        std::vector<Tenuta> dove;
        Registrato registrato;
        if ((stato = tenute_della_registrazione(*del_anno, *stampe_anno, *prima, dove, registrato)) != STATO_OK)
            return {};
        if (dove.empty()) continue;
        out.tenute.push_back(nome.soggetto + " è nella " + stampe_anno->nomi(dove) + (proprio ? "" : " del " + anno));
        if (proprio) {
            for (const Tenuta& t : dove)
                if (std::find(tenute.begin(), tenute.end(), t) == tenute.end()) tenute.push_back(t);
            dove_tenute.unisci(registrato);
        } else if (out.rettifica.empty()) {
            out.rettifica = " nell'anno " + anno + stampe_anno->rettifica(dove, registrato);
        }
    }
    if (!tenute.empty()) out.rettifica = stampe.rettifica(tenute, dove_tenute);
    std::sort(out.non_letti.begin(), out.non_letti.end());
    return out;
}

namespace {

// "2024", "2024 e 2025", "2023, 2024 e 2025".
std::string elenco_anni(const std::vector<std::string>& anni) {
    std::string testo;
    for (std::size_t i = 0; i < anni.size(); ++i) {
        if (i > 0) testo += i + 1 == anni.size() ? " e " : ", ";
        testo += anni[i];
    }
    return testo;
}

}  // namespace

std::string rifiuto_pagato(const Pagamenti& p, const char* cosa, const char* dopo, const char* conserva) {
    // A year not read may hold a payment: refused until it can be read, lest a paid part be written.
    std::string ignoti;
    if (!p.non_letti.empty())
        ignoti = std::string(p.non_letti.size() == 1 ? "Gli archivi dell'anno " : "Gli archivi degli anni ") +
                 elenco_anni(p.non_letti) +
                 " non si possono leggere ora (in uso, o troppi anni da tenere aperti insieme): non si sa se vi è "
                 "registrato un incasso o un pagamento di " + cosa + ".";
    if (!p.pagato()) return ignoti.empty() ? std::string{} : ignoti + " Riprovare quando si possono leggere.";
    const bool una = p.registrazioni.size() + p.altre.size() == 1;
    // Annulling a giro reopens the items it moved; a payment's annulment leaves the due dates it closed as they are.
    const bool giro = p.con_giro();
    // One of another year is annulled there, with that year chosen.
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
    if (!p.illeggibili.empty() || !ignoti.empty()) {
        // Whether that year would annul its payment or take a correction instead cannot be told from here: neither
        // is asked, lest the words given be refused there.
        std::string prima = fermo;
        auto frase = [&prima](const std::string& f) { prima += (prima.empty() ? "" : " ") + f; };
        if (!p.illeggibili.empty()) {
            std::size_t n = 0;
            for (const std::string& illeggibile : p.illeggibili)
                for (const auto& [anno, numero] : p.altre) n += anno == illeggibile;
            frase(std::string(p.illeggibili.size() == 1 ? "Gli archivi dell'anno " : "Gli archivi degli anni ") +
                  elenco_anni(p.illeggibili) + " non si possono leggere ora (in uso o non presenti): non si sa se " +
                  (n == 1 ? "questa registrazione vi si può ancora annullare o se una stampa in definitivo la "
                            "contiene."
                          : "queste registrazioni vi si possono ancora annullare o se una stampa in definitivo le "
                            "contiene."));
        }
        if (!ignoti.empty()) frase(ignoti);
        if (conserva)
            return testo + "la revisione " + (giro ? "la" : "le") + " conserva se ne lascia come sono " + conserva +
                   ". " + prima + " Per cambiarli riprovare quando si possono leggere.";
        return testo.substr(0, testo.size() - 2) + ". " + prima + " Riprovare quando si possono leggere.";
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
    if (p.tenute.empty() || p.con_giro() || !p.illeggibili.empty() || !p.non_letti.empty()) return false;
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

GiornaleSuccessivo::GiornaleSuccessivo(Contesto& ctx) {
    if (!ctx.store) return;
    // Nearest first on either side, each side up to the first year that cannot be attached: what the attachment
    // limit leaves out is what lies farthest from the working year, which the gate then names as not read.
    const std::vector<std::string> dopo = anni_successivi(ctx);
    const std::vector<std::string> prima = anni_precedenti(ctx, {});
    auto tieni = [&](const std::string& anno) {
        auto mc = std::make_unique<File<RecMovContabile>>();
        if (mc->apri(*ctx.store, NomeArchivio::di_anno(anno, ctx.codice_azienda, "mc")) != STATO_OK) return false;
        giornali_.push_back(std::move(mc));
        return true;
    };
    bool avanti = true, indietro = true;
    for (std::size_t i = 0; (avanti && i < dopo.size()) || (indietro && i < prima.size()); ++i) {
        if (indietro && i < prima.size()) indietro = tieni(prima[i]);
        if (avanti && i < dopo.size() && (avanti = tieni(dopo[i]))) anni_.push_back(dopo[i]);
    }
}

}  // namespace journal
