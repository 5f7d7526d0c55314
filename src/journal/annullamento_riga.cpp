#include "journal/annullamento_riga.h"

#include <algorithm>
#include <array>

#include "accounts/iva_sospesa.h"
#include "core/controlli.h"
#include "core/print/colonne.h"
#include "core/store/file_dati.h"
#include "journal/colonne.h"
#include "core/stampe_tenute.h"
#include "journal/annullamenti.h"
#include "journal/libro_giornale.h"
#include "journal/movimenti.h"
#include "journal/pagamenti.h"
#include "journal/voci_rilasciate.h"

namespace journal {

using core::a_destra;
using core::a_sinistra;
using core::a_sinistra_tagliato;
using core::importo_semplice;

namespace {

std::string testo_riga(core::Contesto& ctx, const core::RecMovContabile& r, const std::string& chiave) {
    core::RecPianoConti conto;
    if (ctx.hnd_pc.leggi_uguale(r.codice_conto, conto) != core::STATO_OK) conto = {};
    std::string data = data_mostrata(r.data_registrazione).substr(0, 5);
    return a_sinistra(data, 5) + " " + a_sinistra(numero_documento_mostrato(r.tipo_documento, r.numero_documento), 17) +
           a_sinistra(data_mostrata(r.data_documento), 10) + " " + a_sinistra_tagliato(r.descrizione, 27) + " " +
           a_sinistra(conto.descrizione, 30) + a_destra(importo_semplice(r.importo_dare), 12) +
           a_destra(importo_semplice(r.importo_avere), 12) + std::string(13, ' ') + chiave;
}

void aggiungi(std::vector<DocumentoPagabile>& documenti, DocumentoPagabile d) {
    if (std::find(documenti.begin(), documenti.end(), d) == documenti.end()) documenti.push_back(std::move(d));
}

// The giro lines among `righe` of each side (sales first), as the items they dated hold them.
using Giri = std::array<std::vector<RigaIva>, 2>;
Giri giri_di(const std::vector<core::RecMovContabile>& righe) {
    Giri giri;
    for (const core::RecMovContabile& r : righe)
        for (int lato = 0; lato < 2; ++lato)
            if (std::optional<RigaIva> g = riga_iva(lato == 0, r)) giri[lato].push_back(std::move(*g));
    return giri;
}

// The documents whose deferred items `giri` moved.
int documenti_dei_giri(core::Contesto& ctx, const Giri& giri, std::vector<DocumentoPagabile>& out) {
    for (const bool fornitori : {false, true}) {
        if (giri[fornitori ? 1 : 0].empty()) continue;
        core::File<core::RecIvaSospesa> h;
        int s = h.apri(*ctx.store, core::nome_file(ctx, fornitori ? core::IVA_SOSPESA_FORNITORI : core::IVA_SOSPESA));
        if (s == core::STATO_ERRORE_DOS) continue;
        if (s != core::STATO_OK) return s;
        auto voci = h.scorri();
        for (core::RecIvaSospesa v : voci) {
            v.chiave_archivio = h.chiave_record();
            const std::vector<RigaIva>& lato = giri[fornitori ? 1 : 0];
            if (std::any_of(lato.begin(), lato.end(), [&](const RigaIva& g) { return corrisponde(v, g, !fornitori); }))
                aggiungi(out, documento_della_voce(fornitori, v));
        }
        if (voci.stato() != core::STATO_OK && voci.stato() != core::STATO_NON_TROVATO) return voci.stato();
    }
    return core::STATO_OK;
}

// "l'incasso n. 5 ..." as "dell'incasso n. 5 ...", "il pagamento ..." as "del pagamento ...".
std::string di(const std::string& soggetto) {
    if (soggetto.starts_with("il ")) return "del " + soggetto.substr(3);
    if (soggetto.starts_with("l'")) return "dell'" + soggetto.substr(2);
    return "di " + soggetto;
}

// Why a line of collection, payment or giro `numero` cannot go alone: while the posting pays a document (the gate
// names it among the document's payments), the line gone would leave what it closed paid by a posting that no
// longer shows it, and the document free to go. The documents asked are those its lines' item references name and
// those whose items its giro lines moved.
std::string rifiuto_riga_pagamento(core::Contesto& ctx, core::File<core::RecMovContabile>& mc,
                                   const std::string& numero, int& stato) {
    std::vector<core::RecMovContabile> righe;
    auto scorri = mc.scorri_da(numero, core::IndiceMovContabile::NumeroRegistrazione);
    for (const core::RecMovContabile& x : scorri) {
        if (x.numero_registrazione != numero) break;
        righe.push_back(x);
    }
    stato = scorri.stato() == core::STATO_NON_TROVATO ? core::STATO_OK : scorri.stato();
    if (stato != core::STATO_OK || righe.empty()) return {};
    // Those whose items it moved first: its annulment reopens them, and the refusal says so.
    const Giri giri = giri_di(righe);
    std::vector<DocumentoPagabile> documenti;
    if ((stato = documenti_dei_giri(ctx, giri, documenti)) != core::STATO_OK) return {};
    const std::size_t girati = documenti.size();
    for (const core::RecMovContabile& x : righe)
        if ((stato = documenti_del_riferimento(ctx, x, documenti)) != core::STATO_OK) return {};
    // What the record says it paid, whatever year holds the document.
    if ((stato = documenti_pagati(ctx, numero, nullptr, documenti)) != core::STATO_OK) return {};
    for (std::size_t i = 0; i < documenti.size(); ++i) {
        const DocumentoPagabile& d = documenti[i];
        const Pagamenti p = pagamenti_documento(ctx, d, stato);
        if (stato != core::STATO_OK) return {};
        if (std::find(p.registrazioni.begin(), p.registrazioni.end(), numero) == p.registrazioni.end()) continue;
        const bool giro = i < girati;
        // A sale's number as its invoice shows it, without the register's zeros.
        std::string n = d.numero;
        if (!d.fornitori && !n.empty()) n.erase(0, std::min(n.find_first_not_of('0'), n.size() - 1));
        return "Questa riga è " + di(nome_pagamento(ctx, righe.front(), d.parte)) + ", che ha " +
               (giro ? "girato l'Iva sospesa" : "chiuso le scadenze") + " del documento n. " + n + " del " +
               core::formatta_data(core::chiave_a_data(d.data)) +
               ": da sola non si annulla. Annullare l'intera registrazione (\"Prima nota\" > \"Revisione\")" +
               (giro ? ", che riapre l'Iva sospesa." : ".");
    }
    return {};
}

// Why line `r` cannot be deleted: the prints that hold its posting, asked by the posting's first line as every
// removal asks it (a line deleted would leave the posting apart from what they printed); then, of a VAT document's
// posting, the collections or payments of the document (a line gone would leave them paying what is no more); of
// a collection's, payment's or giro's, the documents it pays.
std::string tenuta(core::Contesto& ctx, core::File<core::RecMovContabile>& mc, const core::RecMovContabile& r,
                   int& stato) {
    core::RecMovContabile prima = r;
    auto scorri = mc.scorri_da(r.numero_registrazione, core::IndiceMovContabile::NumeroRegistrazione);
    for (const core::RecMovContabile& x : scorri) {
        if (x.numero_registrazione == r.numero_registrazione) prima = x;
        break;
    }
    stato = scorri.stato() == core::STATO_NON_TROVATO ? core::STATO_OK : scorri.stato();
    std::string rifiuto = stato == core::STATO_OK ? rifiuto_registrazione(ctx, prima, stato) : std::string{};
    if (stato != core::STATO_OK || !rifiuto.empty()) return rifiuto;
    const std::optional<DocumentoPagabile> documento = documento_della_registrazione(ctx, r, stato);
    if (stato != core::STATO_OK) return {};
    if (!documento) return rifiuto_riga_pagamento(ctx, mc, r.numero_registrazione, stato);
    return cancello_documento(ctx, *documento, "questo documento", "annullarne la riga", stato);
}

}  // namespace

std::string rifiuto_annullamento_riga(core::Contesto& ctx, const std::string& chiave, int& stato) {
    core::File<core::RecMovContabile> mc;
    stato = core::apri_mov_contabili(ctx, mc);
    if (stato != core::STATO_OK) return {};
    core::RecMovContabile r;
    stato = mc.leggi_uguale(chiave, r);
    std::string rifiuto;
    if (stato == core::STATO_NON_TROVATO) stato = core::STATO_OK;
    else if (stato == core::STATO_OK) rifiuto = tenuta(ctx, mc, r, stato);
    core::chiudi_mov_contabili(ctx, mc);
    return rifiuto;
}

std::vector<RigaAnnullamento> elenca_righe_annullabili(core::Contesto& ctx, const std::string& dalla, int massimo) {
    std::vector<RigaAnnullamento> righe;
    core::File<core::RecMovContabile> mc;
    if (core::apri_mov_contabili(ctx, mc) != core::STATO_OK) return righe;
    std::string ultima = "0";
    int elencate = 0;
    for (const core::RecMovContabile& r : mc.scorri_da(dalla, core::IndiceMovContabile::ChiaveGiornale)) {
        if (elencate >= massimo) break;
        if (r.numero_registrazione != ultima) {
            righe.push_back({" ", {}});
            ultima = r.numero_registrazione;
        }
        const std::string chiave = mc.chiave_record();
        righe.push_back({testo_riga(ctx, r, chiave), chiave});
        ++elencate;
    }
    core::chiudi_mov_contabili(ctx, mc);
    return righe;
}

bool riga_presente(core::Contesto& ctx, const std::string& chiave) {
    core::File<core::RecMovContabile> mc;
    if (core::apri_mov_contabili(ctx, mc) != core::STATO_OK) return false;
    core::RecMovContabile r;
    bool presente = mc.leggi_uguale(chiave, r) == core::STATO_OK;
    core::chiudi_mov_contabili(ctx, mc);
    return presente;
}

int annulla_riga(core::Contesto& ctx, const std::string& chiave, core::Segnalazioni& segnala) {
    core::File<core::RecMovContabile> mc;
    int s = core::apri_mov_contabili(ctx, mc);
    if (s != core::STATO_OK) return s;
    // A collection's or payment's VAT line reopens the item it released, as the whole annulment does: the items
    // file is opened (created when missing) before the unit of work.
    core::RecMovContabile letta;
    bool differito = false, incasso = false;
    if (mc.leggi_uguale(chiave, letta) == core::STATO_OK)
        if (const std::optional<bool> i = incasso_differito(letta)) {
            differito = true;
            incasso = *i;
        }
    core::File<core::RecIvaSospesa> iva;
    if (differito) s = incasso ? accounts::apri_iva_sospesa(ctx, iva) : accounts::apri_iva_sospesa_fornitori(ctx, iva);
    if (s == core::STATO_OK)
        s = core::in_unita(mc, [&] {
            core::RecMovContabile r;
            int st = mc.leggi_uguale(chiave, r);
            if (st != core::STATO_OK) return st;
            const std::string stampata = tenuta(ctx, mc, r, st);
            if (st != core::STATO_OK) return st;
            if (!stampata.empty()) {
                segnala.messaggio(stampata, core::MSG_ATTENZIONE, "Attenzione");
                return static_cast<int>(core::STATO_SILENZIOSO);
            }
            if (differito && (st = riapri_voce_della_riga(iva, incasso, r, segnala)) != core::STATO_OK) return st;
            if ((st = mc.cancella(chiave)) != core::STATO_OK) return st;
            // What its posting's lines still name as paid.
            return registra_righe_pagamento(ctx, r.numero_registrazione);
        });
    if (differito && incasso) accounts::chiudi_iva_sospesa(ctx, iva);
    if (differito && !incasso) accounts::chiudi_iva_sospesa_fornitori(ctx, iva);
    core::chiudi_mov_contabili(ctx, mc);
    return s;
}

}  // namespace journal
