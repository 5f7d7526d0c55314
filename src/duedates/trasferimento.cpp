#include "duedates/trasferimento.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "accounts/piano_conti.h"
#include "companies/comuni.h"
#include "core/contatori.h"
#include "core/errori.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "core/store/records/controllo_anno.h"
#include "core/store/records/mov_contabile.h"
#include "core/store/records/piano_conti.h"
#include "core/store/records/scadenza_cliente_rd.h"
#include "core/store/records/scadenza_fornitore.h"
#include "core/testo.h"
#include "journal/movimenti.h"
#include "journal/pagamenti.h"
#include "journal/partite.h"

namespace duedates {

using namespace core;

namespace {

// The side of an account's items: a customer's, a supplier's or agent's, or none.
enum class Lato : char { Nessuno, Clienti, Fornitori };
Lato lato_partita(const std::string& tipo) {
    if (tipo == "c") return Lato::Clienti;
    return tipo == "f" || tipo == "ag" ? Lato::Fornitori : Lato::Nessuno;
}

// A document as the item it opened names it: its side, party, date and number (a sale's by its value: a reference
// holds it in six digits, a due date in five after its section).
std::string documento_di_partita(Lato lato, const std::string& parte, std::string_view data, std::string_view numero) {
    std::string n = lato == Lato::Clienti ? std::to_string(valore_cifre(numero)) : std::string(numero);
    return std::string(1, static_cast<char>(lato)) + parte + '\x1f' + std::string(data) + '\x1f' + n;
}
std::string documento_di_partita(const RecScadenzaClienteRd& r) {
    constexpr std::size_t CIFRE = 5;
    const std::string_view n = r.numero_documento;
    return documento_di_partita(Lato::Clienti, r.codice_cliente, r.data_documento,
                                n.size() > CIFRE ? n.substr(n.size() - CIFRE) : n);
}
std::string documento_di_partita(const RecScadenzaFornitore& r) {
    return documento_di_partita(Lato::Fornitori, r.codice_fornitore, r.data_documento, r.numero_documento);
}

bool documento_iva(const std::string& tipo) {
    return tipo == journal::CAUSALE_FATTURA_VENDITA || tipo == journal::CAUSALE_NOTA_CREDITO_CLIENTE ||
           tipo == journal::CAUSALE_FATTURA_ACQUISTO || tipo == journal::CAUSALE_NOTA_CREDITO_FORNITORE;
}

// Into `portati`, the documents carried line `r` (on an account of side `lato`) belongs to: the one its item
// reference names (party, date, number), and the VAT document it is a line of, whatever item it was moved to.
void documenti_portati(Lato lato, const RecMovContabile& r, std::unordered_set<std::string>& portati) {
    const std::string& rif = r.riferimento_partita;
    const std::string& parte = r.codice_conto;
    constexpr std::size_t DATA = 8;
    if (rif.size() > parte.size() + DATA && rif.compare(0, parte.size(), parte) == 0) {
        const std::string_view resto = std::string_view(rif).substr(parte.size());
        portati.insert(documento_di_partita(lato, parte, resto.substr(0, DATA), resto.substr(DATA)));
    }
    if (documento_iva(r.tipo_documento))
        portati.insert(documento_di_partita(lato, parte, r.data_documento, r.numero_documento));
}

// The previous year's file of `codice`, opened read-only in effect: never created.
template <class R>
int apri_precedente(Contesto& ctx, File<R>& h, const std::string& anno, const char* codice) {
    return h.apri(*ctx.store, NomeArchivio::di_anno(anno, ctx.codice_azienda, codice));
}

int leggi_controllo(File<RecControlloAnno>& ct, RecControlloAnno& r, Segnalazioni& s) {
    int st = ct.leggi_uguale("1", r);
    if (st != STATO_OK) s.errore_archivio(st, OP_LETTURA_DATI, ARCHIVIO_CT, 1077);
    return st;
}

// Lines of open items gathered before they are written: each batch costs a savepoint and a counter write, and
// memory stays the same whatever the year's size.
constexpr std::size_t RIGHE_PER_SCRITTURA = 512;

// The journal pass: the lines of kind c/f/ag of each item whose balance is not zero, in item-reference order,
// written as postings of their own as the pass goes. The pass reads only what decides an item; an open item's
// lines are then read whole through `intere`, a second handle, so the pass keeps its place.
int copia_partite(Contesto& ctx, File<RecMovContabile>& mc_prec, File<RecMovContabile>& intere,
                  journal::PrimaNota& prima_nota, std::unordered_set<std::string>& portati, Segnalazioni& s) {
    std::string riferimento = "0";
    journal::SaldoPartita saldo;
    std::vector<std::pair<std::string, Lato>> chiavi;  // the current item's lines of kind c/f/ag
    std::vector<RecMovContabile> da_scrivere;
    std::string ultimo;
    auto scrivi = [&]() {
        int st = prima_nota.registra_riportate(std::move(da_scrivere), ultimo, &s);
        da_scrivere.clear();
        return st;
    };
    auto chiudi_partita = [&]() {
        int st = STATO_OK;
        if (saldo.aperta()) {
            for (const auto& [k, lato] : chiavi) {
                RecMovContabile r;
                st = intere.leggi_uguale(k, r);
                if (st != STATO_OK) {
                    s.errore_archivio(st, OP_LETTURA_DATI, ARCHIVIO_MOV_CONTABILI, 1078);
                    return st;
                }
                documenti_portati(lato, r, portati);
                da_scrivere.push_back(std::move(r));
            }
            if (da_scrivere.size() >= RIGHE_PER_SCRITTURA) st = scrivi();
        }
        chiavi.clear();
        saldo = {};
        return st;
    };
    // The kind of each account, read once: a year's lines use few accounts, and a chart record is a wide read.
    std::unordered_map<std::string, Lato> di_partita;
    Selezione<RecMovContabile> sel;
    sel.campi(&RecMovContabile::riferimento_partita, &RecMovContabile::codice_conto, &RecMovContabile::importo_dare,
              &RecMovContabile::importo_avere);
    auto righe = mc_prec.scorri(IndiceMovContabile::RiferimentoPartita, sel);
    for (const RecMovContabile& r : righe) {
        if (r.riferimento_partita.empty()) continue;  // lines outside any item
        if (r.riferimento_partita != riferimento) {
            riferimento = r.riferimento_partita;
            if (int st = chiudi_partita(); st != STATO_OK) return st;
        }
        auto conto = di_partita.find(r.codice_conto);
        if (conto == di_partita.end()) {
            RecPianoConti voce;
            int st = ctx.hnd_pc.leggi_uguale(r.codice_conto, voce);
            if (st != STATO_OK && st != STATO_NON_TROVATO) {
                s.errore_archivio(st, OP_LETTURA_DATI, ARCHIVIO_PIANO_CONTI, 1079);
                return st;
            }
            conto = di_partita.emplace(r.codice_conto, st == STATO_OK ? lato_partita(voce.tipo_conto) : Lato::Nessuno)
                        .first;
        }
        if (conto->second == Lato::Nessuno) continue;
        saldo.aggiungi(r.importo_dare, r.importo_avere);
        chiavi.emplace_back(mc_prec.chiave_record(), conto->second);
    }
    if (righe.stato() != STATO_OK) {
        s.errore_archivio(righe.stato(), OP_LETTURA_DATI, ARCHIVIO_MOV_CONTABILI, 1078);
        return righe.stato();
    }
    if (int st = chiudi_partita(); st != STATO_OK) return st;
    return scrivi();
}

bool aperta(const RecScadenzaClienteRd& r) { return r.riferimento_incasso.empty(); }
bool aperta(const RecScadenzaFornitore& r) { return r.riferimento_pagamento.empty(); }
// The document an instalment is of: party, number and date (and a purchase's registration).
std::string documento(const RecScadenzaClienteRd& r) {
    return r.codice_cliente + '\x1f' + r.numero_documento + '\x1f' + r.data_documento;
}
std::string documento(const RecScadenzaFornitore& r) {
    return r.codice_fornitore + '\x1f' + r.numero_documento + '\x1f' + r.data_documento + '\x1f' + r.riservato_9;
}
// The party, and the item reference its payments carry on the party's line (a sale's number in six digits).
const std::string& parte_di(const RecScadenzaClienteRd& r) { return r.codice_cliente; }
const std::string& parte_di(const RecScadenzaFornitore& r) { return r.codice_fornitore; }
std::string riferimento_di(const RecScadenzaClienteRd& r) {
    constexpr std::size_t CIFRE = 5;
    const std::string_view n = r.numero_documento;
    return r.codice_cliente + r.data_documento +
           chiave_con_zeri(valore_cifre(n.size() > CIFRE ? n.substr(n.size() - CIFRE) : n), 6);
}
std::string riferimento_di(const RecScadenzaFornitore& r) {
    return r.codice_fornitore + r.data_documento + r.numero_documento;
}

// A collection or payment of the working year naming a document: its posting, its day and what it paid of it.
struct Pagamento {
    std::string numero, data;
    Valuta importo;
};

template <class R>
void chiudi(R& r, const Pagamento& p, const std::string& anno) {
    if constexpr (std::is_same_v<R, RecScadenzaFornitore>)
        r.riferimento_pagamento = p.data;
    else
        r.riferimento_incasso = p.data;
    journal::segna_pagamento(r, p.data, p.numero, anno);
}

// The collections (or payments) of the working year that name the document of reference `rif` of `parte`, as the
// company's record of what paid each document holds them, by day and number, each with what its lines moved.
int pagamenti_nell_anno(Contesto& ctx, const std::string& parte, const std::string& rif,
                        std::vector<Pagamento>& out) {
    out.clear();
    std::vector<RecPagamentoDocumento> registrati;
    if (const int s = journal::pagamenti_del_riferimento(ctx, rif, registrati); s != STATO_OK) return s;
    for (const RecPagamentoDocumento& r : registrati) {
        if (r.parte != parte || r.anno_pagamento != ctx.anno_lavoro) continue;
        if (r.modo != journal::MODO_RIGA && r.modo != journal::MODO_RAGGRUPPA) continue;
        auto p = std::find_if(out.begin(), out.end(),
                              [&](const Pagamento& x) { return x.numero == r.registrazione_pagamento; });
        if (p == out.end()) p = out.insert(out.end(), {r.registrazione_pagamento, r.data_pagamento, {}});
        p->importo += Valuta::da_double(r.importo);
    }
    std::sort(out.begin(), out.end(), [](const Pagamento& a, const Pagamento& b) {
        return std::tie(a.data, a.numero) < std::tie(b.data, b.numero);
    });
    return STATO_OK;
}

// An open instalment of the year before, by its key there.
struct Rata {
    std::string chiave, scadenza;
    Valuta importo;
};

// Which of a document's open instalments what the working year paid of it before the transfer closed: a row naming
// a due date the working year did not hold yet closed none there. Earliest due date first, each its payments cover
// whole, closed by the one that completed it.
void chiuse_dai_pagamenti(std::vector<Rata>& rate, const std::vector<Pagamento>& pagati,
                          std::unordered_map<std::string, Pagamento>& chiuse) {
    std::sort(rate.begin(), rate.end(), [](const Rata& a, const Rata& b) {
        return std::tie(a.scadenza, a.chiave) < std::tie(b.scadenza, b.chiave);
    });
    Valuta dovuto, versato;
    std::size_t p = 0;
    for (const Rata& r : rate) {
        if (r.importo <= Valuta{}) continue;  // a credit note's: paid by nothing
        dovuto += r.importo;
        while (p < pagati.size() && versato < dovuto) versato += pagati[p++].importo;
        if (versato < dovuto) return;
        chiuse.emplace(r.chiave, pagati[p - 1]);
    }
}

// Open instalments under new keys of the working year's counter, and with them the closed instalments of their
// documents and of the documents whose item the journal pass carried (`portati`), each with the payment that closed
// it: the next year still knows the document is paid in part, also once every due date of it is closed. An open one
// the working year's collections or payments of its document already paid (the company's record of what paid each
// document says so) goes closed by them.
template <class R>
int copia_scadenze(Contesto& ctx, File<R>& precedente, File<R>& attuale,
                   const char* contatore, int archivio, const int (&posizioni)[3],
                   const std::unordered_set<std::string>& portati, Segnalazioni& s) {
    constexpr bool fornitori = std::is_same_v<R, RecScadenzaFornitore>;
    std::unordered_map<std::string, std::vector<Rata>> aperti;  // by document
    std::unordered_map<std::string, std::pair<std::string, std::string>> riferimenti;  // its party and reference
    {
        Selezione<R> sel;
        if constexpr (fornitori)
            sel.campi(&R::codice_fornitore, &R::numero_documento, &R::data_documento, &R::riservato_9,
                      &R::riferimento_pagamento, &R::importo, &R::data_scadenza);
        else
            sel.campi(&R::codice_cliente, &R::numero_documento, &R::data_documento, &R::riferimento_incasso,
                      &R::importo, &R::data_scadenza);
        auto voci = precedente.scorri(R::Indice::Primaria, sel);
        for (const R& r : voci) {
            if (!aperta(r)) continue;
            const std::string d = documento(r);
            aperti[d].push_back({precedente.chiave_record(), r.data_scadenza, Valuta::da_double(r.importo)});
            riferimenti.emplace(d, std::pair{parte_di(r), riferimento_di(r)});
        }
        if (voci.stato() != STATO_OK) {
            s.errore_archivio(voci.stato(), OP_LETTURA_DATI, archivio, posizioni[2]);
            return voci.stato();
        }
    }
    std::unordered_map<std::string, Pagamento> chiuse;  // by key of the year before
    std::vector<Pagamento> pagati;
    for (auto& [d, rate] : aperti) {
        const auto& [parte, rif] = riferimenti.at(d);
        if (int st = pagamenti_nell_anno(ctx, parte, rif, pagati); st != STATO_OK) {
            s.errore_archivio(st, OP_LETTURA_DATI, ARCHIVIO_PAGAMENTI_DOCUMENTI, posizioni[2]);
            return st;
        }
        chiuse_dai_pagamenti(rate, pagati, chiuse);
    }
    auto voci = precedente.scorri(R::Indice::Primaria);
    for (const R& r : voci) {
        if (!aperti.count(documento(r)) && !portati.count(documento_di_partita(r))) continue;
        R copia = r;
        if (auto c = chiuse.find(precedente.chiave_record()); c != chiuse.end())
            chiudi(copia, c->second, ctx.anno_lavoro);
        int32_t numero = 0;
        int st = inserisci_numerato(ctx, ctx.hnd_pr, attuale, contatore, FormatoChiave::Zeri8, copia, posizioni[0],
                                    posizioni[1], numero);
        if (st != STATO_OK) {
            s.errore_archivio(st, OP_REGISTRAZIONE_DATI, archivio, posizioni[2]);
            return st;
        }
    }
    if (voci.stato() != STATO_OK) s.errore_archivio(voci.stato(), OP_LETTURA_DATI, archivio, posizioni[2]);
    return voci.stato();
}

constexpr int POSIZIONI_SD[3] = {2222, 2223, 2224};
constexpr int POSIZIONI_SF[3] = {2227, 2228, 2229};

}  // namespace

EsitoTrasferimento trasferisci_partite_aperte(Contesto& ctx) {
    const std::string precedente = companies::anno_precedente(ctx.anno_lavoro);
    File<RecControlloAnno> ct_prec;
    if (apri_precedente(ctx, ct_prec, precedente, "ct") != STATO_OK) {
        ctx.beep();
        ctx.messaggio("Archivi anno precedente non presenti", MSG_ATTENZIONE, "Errore");
        return EsitoTrasferimento::AnnoPrecedenteAssente;
    }
    ct_prec.chiudi();

    File<RecControlloAnno> ct_proprio;
    File<RecControlloAnno>* ct = &ctx.hnd_ct;
    if (!ct->aperto()) {
        if (apri_file(ctx, ct_proprio, CT, 1077) != STATO_OK) return EsitoTrasferimento::Fallito;
        ct = &ct_proprio;
    }
    auto gia_effettuato = [&]() {
        ctx.beep();
        ctx.messaggio("Operazione già effettuata", MSG_ATTENZIONE, "Errore");
        return EsitoTrasferimento::GiaEffettuato;
    };
    {
        Segnalazioni s;
        RecControlloAnno controllo;
        if (leggi_controllo(*ct, controllo, s) != STATO_OK) {
            s.mostra(ctx);
            return EsitoTrasferimento::Fallito;
        }
        if (controllo.trasferimento_partite == FLAG_ESEGUITO) return gia_effettuato();
    }
    if (ctx.messaggio("Conferma l'operazione.", MSG_DOMANDA_NO, "Attenzione") != RISPOSTA_SI)
        return EsitoTrasferimento::Annullato;

    // Every file is opened before the unit starts: a year database cannot be attached inside it.
    Segnalazioni s;
    File<RecMovContabile> mc_prec, mc_intere;
    File<RecScadenzaClienteRd> sd_prec, sd;
    File<RecScadenzaFornitore> sf_prec, sf;
    auto apri = [&](int st, int archivio, int posizione) {
        if (st != STATO_OK) s.errore_archivio(st, OP_APERTURA_FILE, archivio, posizione);
        return st == STATO_OK;
    };
    bool aperti = apri(apri_precedente(ctx, mc_prec, precedente, "mc"), ARCHIVIO_MOV_CONTABILI, 1078) &&
                  apri(apri_precedente(ctx, mc_intere, precedente, "mc"), ARCHIVIO_MOV_CONTABILI, 1078) &&
                  apri_scadenze_clienti_rd(ctx, sd) == STATO_OK && apri_scadenze_fornitori(ctx, sf) == STATO_OK;
    // A previous year without one of the instalment files carries the rest.
    const bool con_sd = apri(apri_precedente(ctx, sd_prec, precedente, "sd"), ARCHIVIO_SCADENZE_CLIENTI_RD, 2221);
    const bool con_sf = apri(apri_precedente(ctx, sf_prec, precedente, "sf"), ARCHIVIO_SCADENZE_FORNITORI, 2226);
    if (!aperti) {
        s.mostra(ctx);
        return EsitoTrasferimento::Fallito;
    }
    journal::PrimaNota prima_nota(ctx);
    if (prima_nota.stato() != STATO_OK) return EsitoTrasferimento::Fallito;
    journal::PosizioniErrore posizioni;
    posizioni.lettura_contatore = 1081;
    posizioni.scrittura_contatore = 1082;
    posizioni.scrittura_riga = 1083;
    prima_nota.imposta_posizioni(posizioni);

    bool gia = false;
    int st = STATO_OK;
    {
        UnitaDiLavoro unita(ctx.hnd_pr);
        st = unita.stato();
        RecControlloAnno controllo;
        // Another workstation may have run it since the question.
        if (st == STATO_OK) st = leggi_controllo(*ct, controllo, s);
        if (st == STATO_OK && controllo.trasferimento_partite == FLAG_ESEGUITO) gia = true;
        std::unordered_set<std::string> portati;  // the documents of the items carried
        if (st == STATO_OK && !gia) st = copia_partite(ctx, mc_prec, mc_intere, prima_nota, portati, s);
        if (st == STATO_OK && !gia && con_sd)
            st = copia_scadenze(ctx, sd_prec, sd, "scaclird", ARCHIVIO_SCADENZE_CLIENTI_RD, POSIZIONI_SD,
                                portati, s);
        if (st == STATO_OK && !gia && con_sf)
            st = copia_scadenze(ctx, sf_prec, sf, "scafornrd", ARCHIVIO_SCADENZE_FORNITORI, POSIZIONI_SF,
                                portati, s);
        if (st == STATO_OK && !gia) {
            controllo.trasferimento_partite = std::string(FLAG_ESEGUITO);
            st = ct->scrivi("1", controllo, AGGIORNA);
            if (st != STATO_OK) s.errore_archivio(st, OP_REGISTRAZIONE_DATI, ARCHIVIO_CT, 1085);
        }
        if (st == STATO_OK && !gia) {
            st = unita.conferma();
            if (st != STATO_OK) s.errore_archivio(st, OP_REGISTRAZIONE_DATI, ARCHIVIO_MOV_CONTABILI, 1083);
        }
    }
    chiudi_scadenze_clienti_rd(ctx, sd);
    chiudi_scadenze_fornitori(ctx, sf);
    s.mostra(ctx);
    if (gia) return gia_effettuato();
    return st == STATO_OK ? EsitoTrasferimento::Fatto : EsitoTrasferimento::Fallito;
}

}  // namespace duedates
