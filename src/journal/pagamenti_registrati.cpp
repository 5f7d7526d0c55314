#include <algorithm>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/codici.h"
#include "core/contatori.h"
#include "core/controlli.h"
#include "core/testo.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "core/store/records/piano_conti.h"
#include "core/store/records/scadenza_cliente_rd.h"
#include "core/store/records/scadenza_fornitore.h"
#include "core/store/tracciato.h"
#include "journal/movimenti.h"
#include "journal/pagamenti.h"
#include "journal/revisione_pagamenti.h"

namespace journal {

using namespace core;

namespace {

constexpr int CIFRE_NUMERO_REGISTRO = 5;
constexpr int LUNGHEZZA_RIFERIMENTO = 50;  // of the index on `riferimento`

// How strongly a record joins its payment to its document: a line that names a document gives way to a due date
// or an item the payment closed under the same name.
int forza(const std::string& modo) {
    if (modo == MODO_GIRO) return 3;
    if (modo == MODO_SCADENZA) return 2;
    if (modo == MODO_RAGGRUPPA) return 1;
    return 0;
}

std::string chiave_pagamento(const std::string& anno, const std::string& numero) {
    return anno + chiave_con_zeri(valore_cifre(numero));
}

std::string chiave_record(const RecPagamentoDocumento& r) {
    return r.pagamento + r.riferimento + "/" + r.sezione + "/" + r.protocollo;
}

int apri(Contesto& ctx, File<RecPagamentoDocumento>& h, bool crea) {
    const NomeArchivio nome = nome_file(ctx, PAGAMENTI_DOCUMENTI);
    int s = h.apri(*ctx.store, nome);
    // A company made before the record was, and not yet upgraded: it takes it at its first payment.
    if (s == STATO_ERRORE_DOS && crea) {
        s = crea_archivio(*ctx.store, nome);
        if (s == STATO_OK || s == STATO_CHIAVE_ESISTENTE) s = h.apri(*ctx.store, nome);
    }
    return s;
}

// The first line of posting `numero` of the working year, none when it has none; a failed read is returned, never
// reported, for it runs inside a unit of work.
int prima_della_registrazione(Contesto& ctx, const std::string& numero, std::optional<RecMovContabile>& prima) {
    File<RecMovContabile> mc;
    int s = mc.apri(*ctx.store, nome_file(ctx, MOV_CONTABILI));
    if (s != STATO_OK) return s;
    auto righe = mc.scorri_da(numero, IndiceMovContabile::NumeroRegistrazione);
    for (const RecMovContabile& r : righe) {
        if (r.numero_registrazione == numero) prima = r;
        break;
    }
    return righe.stato() == STATO_NON_TROVATO ? STATO_OK : righe.stato();
}

RecPagamentoDocumento record_di(const DocumentoPagabile& d, const RecMovContabile& prima, const std::string& anno,
                                const char* modo, Valuta importo) {
    RecPagamentoDocumento r;
    r.riferimento = riferimento_pagamento(d);
    r.pagamento = chiave_pagamento(anno, prima.numero_registrazione);
    r.fornitori = d.fornitori ? "1" : "";
    r.parte = d.parte;
    r.sezione = d.sezione;
    r.numero_documento = d.numero;
    r.data_documento = d.data;
    r.protocollo = d.protocollo;
    r.anno_pagamento = anno;
    r.registrazione_pagamento = prima.numero_registrazione;
    r.data_pagamento = prima.data_registrazione;
    r.importo = importo.in_double();
    r.modo = modo;
    r.tipo_pagamento = prima.tipo_documento;
    r.numero_pagamento = prima.numero_documento;
    return r;
}

// Writes `r`; a record of the same key keeps the stronger join, and an amount where the new one names none.
int scrivi(File<RecPagamentoDocumento>& h, RecPagamentoDocumento r) {
    const std::string chiave = chiave_record(r);
    RecPagamentoDocumento c;
    int s = h.leggi_uguale(chiave, c);
    if (s == STATO_OK) {
        if (forza(c.modo) > forza(r.modo)) r.modo = c.modo;
        if (r.importo == 0) r.importo = c.importo;
    } else if (s != STATO_NON_TROVATO) {
        return s;
    }
    return h.scrivi(chiave, r, SCRIVI);
}

// Each record of `h` of payment key `pagamento`, with its key.
int della_chiave(File<RecPagamentoDocumento>& h, const std::string& pagamento,
                 std::vector<std::pair<std::string, RecPagamentoDocumento>>& out) {
    auto righe = h.scorri_da(pagamento, IndicePagamentoDocumento::Pagamento);
    for (const RecPagamentoDocumento& r : righe) {
        if (r.pagamento != pagamento) break;
        out.emplace_back(h.chiave_record(), r);
    }
    return righe.stato() == STATO_NON_TROVATO ? STATO_OK : righe.stato();
}

// The document a payment's line names by its item reference: a customer's line names a sale (its number in six
// digits), a supplier's or agent's a purchase, each of every section. None for a line of another account, or a
// reference of another shape.
std::optional<DocumentoPagabile> documento_della_riga(Contesto& ctx, const RecMovContabile& r) {
    const std::string& rif = r.riferimento_partita;
    const std::string& parte = r.codice_conto;
    if (rif.size() <= parte.size() + 8 || rif.compare(0, parte.size(), parte) != 0) return std::nullopt;
    RecPianoConti conto;
    if (ctx.hnd_pc.leggi_uguale(parte, conto) != STATO_OK) return std::nullopt;
    const std::string& tipo = conto.tipo_conto;
    if (tipo != "c" && tipo != "f" && tipo != "ag") return std::nullopt;
    DocumentoPagabile d{tipo != "c", {}, rif.substr(parte.size() + 8), rif.substr(parte.size(), 8), parte, {}};
    if (!d.fornitori) {
        if (d.numero.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        d.numero = chiave_con_zeri(valore_cifre(d.numero), CIFRE_NUMERO_REGISTRO);
    }
    if (riferimento_pagamento(d) != rif) return std::nullopt;
    return d;
}

// Closes, with payment `numero` of day `giorno`, each open due date of `d` in `h`: a sale's by its section and
// number (any section's, for one named without), a purchase's by the registration it names, or none.
template <class R>
int chiudi_nel_file(Contesto& ctx, File<R>& h, const DocumentoPagabile& d, const std::string& numero,
                    const std::string& giorno) {
    constexpr bool fornitori = std::is_same_v<R, RecScadenzaFornitore>;
    const auto indice = [] {
        if constexpr (fornitori) return IndiceScadenzaFornitore::CodiceFornitore;
        else return IndiceScadenzaClienteRd::CodiceCliente;
    }();
    const std::string registrazione = d.sezione + (d.fornitori ? d.protocollo : d.numero);
    std::vector<std::pair<std::string, R>> aperte;
    {
        auto scadenze = h.scorri_da(d.parte, indice);
        for (const R& x : scadenze) {
            if constexpr (fornitori) {
                if (x.codice_fornitore != d.parte) break;
                if (x.numero_documento != d.numero || x.data_documento != d.data || !x.riferimento_pagamento.empty())
                    continue;
                if (!d.sezione.empty() && !x.riservato_9.empty() && x.riservato_9 != registrazione) continue;
            } else {
                if (x.codice_cliente != d.parte) break;
                if (x.data_documento != d.data || !x.riferimento_incasso.empty()) continue;
                const bool stesso = d.sezione.empty() ? x.numero_documento.size() > d.numero.size() &&
                                                            x.numero_documento.ends_with(d.numero)
                                                      : x.numero_documento == registrazione;
                if (!stesso) continue;
            }
            aperte.emplace_back(h.chiave_record(), x);
        }
        if (scadenze.stato() != STATO_OK && scadenze.stato() != STATO_NON_TROVATO) return scadenze.stato();
    }
    for (auto& [chiave, x] : aperte) {
        if constexpr (fornitori) x.riferimento_pagamento = giorno;
        else x.riferimento_incasso = giorno;
        segna_pagamento(x, giorno, numero, ctx.anno_lavoro);
        if (const int s = h.scrivi(chiave, x, AGGIORNA); s != STATO_OK) return s;
    }
    return STATO_OK;
}

}  // namespace

int chiudi_scadenze_documento(Contesto& ctx, const DocumentoPagabile& d, const std::string& numero,
                              const std::vector<std::string>& successivi) {
    std::optional<RecMovContabile> prima;
    int s = prima_della_registrazione(ctx, numero, prima);
    if (s != STATO_OK || !prima) return s;
    std::vector<std::string> anni{ctx.anno_lavoro};
    anni.insert(anni.end(), successivi.begin(), successivi.end());
    for (const std::string& anno : anni) {
        auto chiudi = [&]<class R>(File<R>& h, const char* codice) {
            int st = h.apri(*ctx.store, NomeArchivio::di_anno(anno, ctx.codice_azienda, codice));
            if (st == STATO_ERRORE_DOS) return static_cast<int>(STATO_OK);
            return st == STATO_OK ? chiudi_nel_file(ctx, h, d, numero, prima->data_registrazione) : st;
        };
        if (d.fornitori) {
            File<RecScadenzaFornitore> sf;
            s = chiudi(sf, SCADENZE_FORNITORI.codice);
        } else {
            File<RecScadenzaClienteRd> sd;
            s = chiudi(sd, SCADENZE_CLIENTI_RD.codice);
        }
        if (s != STATO_OK) return s;
    }
    return STATO_OK;
}

int registra_pagamento(Contesto& ctx, const DocumentoPagabile& d, const std::string& numero, const char* modo,
                       Valuta importo) {
    std::optional<RecMovContabile> prima;
    int s = prima_della_registrazione(ctx, numero, prima);
    if (s != STATO_OK || !prima) return s == STATO_OK ? STATO_NON_TROVATO : s;
    File<RecPagamentoDocumento> h;
    if ((s = apri(ctx, h, true)) != STATO_OK) return s;
    return scrivi(h, record_di(d, *prima, ctx.anno_lavoro, modo, importo));
}

namespace {

template <class R>
int registra_scadenza(Contesto& ctx, const R& r, const std::string& numero) {
    std::vector<DocumentoPagabile> documenti;
    int s = documenti_della_scadenza(ctx, r, documenti);
    for (const DocumentoPagabile& d : documenti)
        if (s == STATO_OK) s = registra_pagamento(ctx, d, numero, MODO_SCADENZA, Valuta::da_double(r.importo));
    return s;
}

}  // namespace

int registra_scadenza_pagata(Contesto& ctx, const RecScadenzaClienteRd& r, const std::string& numero) {
    return registra_scadenza(ctx, r, numero);
}

int registra_scadenza_pagata(Contesto& ctx, const RecScadenzaFornitore& r, const std::string& numero) {
    return registra_scadenza(ctx, r, numero);
}

int registra_righe_pagamento(Contesto& ctx, const std::vector<RecMovContabile>& righe, const char* modo) {
    if (righe.empty() || !tipo_pagamento(righe.front().tipo_documento)) return STATO_OK;
    const RecMovContabile& prima = righe.front();
    // Each document its lines name, once, with what they moved on it.
    std::map<std::string, std::pair<DocumentoPagabile, Valuta>> nominati;
    for (const RecMovContabile& r : righe) {
        // A line carried from an earlier year is a copy: its payment is that year's.
        if (r.data_registrazione.compare(0, 4, ctx.anno_lavoro) < 0) return STATO_OK;
        if (r.tipo_documento != CAUSALE_INCASSO_FATTURA && r.tipo_documento != CAUSALE_PAGAMENTO_FATTURA) continue;
        const std::optional<DocumentoPagabile> d = documento_della_riga(ctx, r);
        if (!d) continue;
        const Valuta v = Valuta::da_double(d->fornitori ? r.importo_dare - r.importo_avere
                                                        : r.importo_avere - r.importo_dare);
        auto [it, nuovo] = nominati.try_emplace(r.riferimento_partita, *d, v);
        if (!nuovo) it->second.second = it->second.second + v;
    }
    File<RecPagamentoDocumento> h;
    int s = apri(ctx, h, !nominati.empty());
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    if (s != STATO_OK) return s;
    // What its lines named before: a name they still give keeps how it was joined; one they no longer give goes.
    std::vector<std::pair<std::string, RecPagamentoDocumento>> prima_d;
    if ((s = della_chiave(h, chiave_pagamento(ctx.anno_lavoro, prima.numero_registrazione), prima_d)) != STATO_OK)
        return s;
    std::map<std::string, std::string> modi;
    for (const auto& [chiave, r] : prima_d) {
        if (r.modo != MODO_RIGA && r.modo != MODO_RAGGRUPPA) continue;
        modi[chiave] = r.modo;
        if ((s = h.cancella(chiave)) != STATO_OK) return s;
    }
    for (const auto& [rif, n] : nominati) {
        RecPagamentoDocumento r = record_di(n.first, prima, ctx.anno_lavoro, modo, n.second);
        if (const auto m = modi.find(chiave_record(r)); m != modi.end()) r.modo = m->second;
        if ((s = scrivi(h, std::move(r))) != STATO_OK) return s;
    }
    return STATO_OK;
}

int registra_righe_pagamento(Contesto& ctx, const std::string& numero, const char* modo) {
    File<RecMovContabile> mc;
    int s = mc.apri(*ctx.store, nome_file(ctx, MOV_CONTABILI));
    if (s != STATO_OK) return s;
    std::vector<RecMovContabile> righe;
    auto lette = mc.scorri_da(numero, IndiceMovContabile::NumeroRegistrazione);
    for (const RecMovContabile& r : lette) {
        if (r.numero_registrazione != numero) break;
        righe.push_back(r);
    }
    if (lette.stato() != STATO_OK && lette.stato() != STATO_NON_TROVATO) return lette.stato();
    return registra_righe_pagamento(ctx, righe, modo);
}

int togli_pagamento_registrato(Contesto& ctx, const std::string& anno, const std::string& numero) {
    File<RecPagamentoDocumento> h;
    int s = apri(ctx, h, false);
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    if (s != STATO_OK) return s;
    std::vector<std::pair<std::string, RecPagamentoDocumento>> righe;
    if ((s = della_chiave(h, chiave_pagamento(anno, numero), righe)) != STATO_OK) return s;
    for (const auto& [chiave, r] : righe)
        if ((s = h.cancella(chiave)) != STATO_OK) return s;
    return STATO_OK;
}

int sposta_pagamenti_registrati(Contesto& ctx, const std::string& vecchio, const std::string& numero) {
    std::optional<RecMovContabile> prima;
    int s = prima_della_registrazione(ctx, numero, prima);
    if (s != STATO_OK) return s;
    File<RecPagamentoDocumento> h;
    if ((s = apri(ctx, h, false)) == STATO_ERRORE_DOS) return STATO_OK;
    if (s != STATO_OK) return s;
    std::vector<std::pair<std::string, RecPagamentoDocumento>> righe;
    if ((s = della_chiave(h, chiave_pagamento(ctx.anno_lavoro, vecchio), righe)) != STATO_OK) return s;
    for (const auto& [chiave, r] : righe) {
        if ((s = h.cancella(chiave)) != STATO_OK) return s;
        // What its lines name, the new posting's lines have named already.
        if (!prima || r.modo == MODO_RIGA) continue;
        RecPagamentoDocumento nuovo = r;
        nuovo.pagamento = chiave_pagamento(ctx.anno_lavoro, numero);
        nuovo.registrazione_pagamento = numero;
        nuovo.data_pagamento = prima->data_registrazione;
        nuovo.tipo_pagamento = prima->tipo_documento;
        nuovo.numero_pagamento = prima->numero_documento;
        if ((s = scrivi(h, std::move(nuovo))) != STATO_OK) return s;
    }
    return STATO_OK;
}

int documenti_pagati(Contesto& ctx, const std::string& numero, const std::string* riferimento,
                     std::vector<DocumentoPagabile>& out) {
    File<RecPagamentoDocumento> h;
    int s = apri(ctx, h, false);
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    if (s != STATO_OK) return s;
    std::vector<std::pair<std::string, RecPagamentoDocumento>> righe;
    if ((s = della_chiave(h, chiave_pagamento(ctx.anno_lavoro, numero), righe)) != STATO_OK) return s;
    for (const auto& [chiave, r] : righe) {
        if (riferimento && r.riferimento != *riferimento) continue;
        DocumentoPagabile d{r.fornitori == "1", r.sezione, r.numero_documento, r.data_documento, r.parte,
                            r.protocollo};
        if (std::find(out.begin(), out.end(), d) != out.end()) continue;
        // A reference of the working year that no posting or book of it knows is the payment's own: it names no
        // document. One of an earlier year names that year's, which this one does not read.
        if (d.data.compare(0, 4, ctx.anno_lavoro) >= 0) {
            RecMovContabile riga;
            riga.codice_conto = r.parte;
            riga.riferimento_partita = r.riferimento;
            std::vector<DocumentoPagabile> noti;
            if ((s = documenti_del_riferimento(ctx, riga, noti)) != STATO_OK) return s;
            if (noti.empty()) continue;
        }
        out.push_back(std::move(d));
    }
    return STATO_OK;
}

int pagamenti_del_riferimento(Contesto& ctx, const std::string& riferimento,
                              std::vector<RecPagamentoDocumento>& out) {
    File<RecPagamentoDocumento> h;
    int s = apri(ctx, h, false);
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    if (s != STATO_OK) return s;
    auto righe = h.scorri_da(riferimento, IndicePagamentoDocumento::Riferimento);
    for (const RecPagamentoDocumento& r : righe) {
        if (piega_indice(r.riferimento, LUNGHEZZA_RIFERIMENTO) != piega_indice(riferimento, LUNGHEZZA_RIFERIMENTO))
            break;
        if (r.riferimento == riferimento) out.push_back(r);
    }
    return righe.stato() == STATO_NON_TROVATO ? STATO_OK : righe.stato();
}

int pagamenti_registrati(Contesto& ctx, const DocumentoPagabile& d, std::vector<RecPagamentoDocumento>& out) {
    const std::string rif = riferimento_pagamento(d);
    std::vector<RecPagamentoDocumento> letti;
    int s = pagamenti_del_riferimento(ctx, rif, letti);
    if (s != STATO_OK) return s;
    letti.erase(std::remove_if(letti.begin(), letti.end(),
                               [&](const RecPagamentoDocumento& r) {
                                   // One that names a registration is of that registration only.
                                   return r.parte != d.parte || (r.fornitori == "1") != d.fornitori ||
                                          (!d.sezione.empty() && !r.sezione.empty() && r.sezione != d.sezione) ||
                                          (!d.protocollo.empty() && !r.protocollo.empty() &&
                                           r.protocollo != d.protocollo);
                               }),
                letti.end());
    File<RecPagamentoDocumento> h;
    // A payment whose line names the document by its party, number and date alone, while it moved only another
    // registration's deferred VAT of that name and closed none of this one's due dates, paid that other one.
    for (const RecPagamentoDocumento& r : letti) {
        if ((r.modo == MODO_RIGA || r.modo == MODO_RAGGRUPPA) && !d.sezione.empty()) {
            bool proprio = false, altrui = false;
            for (const RecPagamentoDocumento& x : letti)
                if (x.pagamento == r.pagamento && !x.sezione.empty()) proprio = true;
            std::vector<std::pair<std::string, RecPagamentoDocumento>> tutti;
            if (!proprio && !h.aperto() && (s = apri(ctx, h, false)) != STATO_OK) return s;
            if (!proprio && (s = della_chiave(h, r.pagamento, tutti)) != STATO_OK) return s;
            for (const auto& [chiave, x] : tutti) altrui = altrui || (x.riferimento == rif && x.modo == MODO_GIRO);
            if (altrui) continue;
        }
        out.push_back(r);
    }
    return STATO_OK;
}

}  // namespace journal
