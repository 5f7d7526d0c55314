#include "journal/riferimenti.h"

#include <algorithm>
#include <optional>

#include "core/errori.h"
#include "core/print/colonne.h"
#include "core/store/file_dati.h"
#include "journal/colonne.h"
#include "journal/movimento_generico.h"
#include "journal/pagamenti.h"

namespace journal {

using core::a_destra;
using core::a_sinistra;
using core::importo_mostrato;

std::string codice_parte(core::Contesto& ctx, const std::string& nome) {
    if (nome.empty()) return {};
    core::RecPianoConti r;
    if (ctx.hnd_pc.leggi_uguale(nome, r, core::IndicePianoConti::Descrizione) != core::STATO_OK) return {};
    if (r.tipo_conto != "c" && r.tipo_conto != "f" && r.tipo_conto != "ag") return {};
    return ctx.hnd_pc.chiave_record();
}

std::string riga_partita(const core::RecMovContabile& r) {
    std::string d = data_mostrata(r.data_documento);
    return a_sinistra(numero_documento_mostrato(r.tipo_documento, r.numero_documento), 17) + " " +
           a_sinistra(d, 10) + " " + a_sinistra(r.descrizione, 36) + a_destra(importo_mostrato(r.importo_dare), 14) +
           a_destra(importo_mostrato(r.importo_avere), 14);
}

std::vector<RigaPartita> elenca_partite(core::Contesto& ctx, const std::string& codice) {
    std::vector<RigaPartita> righe;
    if (codice.empty()) return righe;
    core::File<core::RecMovContabile> mc;
    if (core::apri_mov_contabili(ctx, mc) != core::STATO_OK) return righe;
    std::string ultimo;
    int lette = 0;
    // Every reference begins with its line's account: the party's lines come first, reference by reference.
    for (const core::RecMovContabile& r : mc.scorri_da(codice, core::IndiceMovContabile::RiferimentoPartita)) {
        if (++lette > MASSIMO_RIGHE_PARTITE || r.riferimento_partita.compare(0, codice.size(), codice) > 0) break;
        if (r.codice_conto != codice) continue;
        if (righe.empty() || r.riferimento_partita != ultimo) {
            righe.push_back({" ", {}});
            ultimo = r.riferimento_partita;
        }
        righe.push_back({riga_partita(r), mc.chiave_record()});
    }
    core::chiudi_mov_contabili(ctx, mc);
    return righe;
}

namespace {

std::vector<std::string> con_riga(const std::vector<std::string>& chiavi) {
    std::vector<std::string> righe;
    for (const auto& k : chiavi)
        if (!k.empty()) righe.push_back(k);
    return righe;
}

// The gate of the lines of `righe` whose reference would change to `gruppo`: a line of an item whose document a
// collection or payment paid (the document's own, or the payment's) holds that payment to the document. A line
// gone is passed over; a failed read in `stato`.
std::string rifiuto_righe(core::Contesto& ctx, core::File<core::RecMovContabile>& mc,
                          const std::vector<std::string>& righe, const std::string& gruppo, int& stato) {
    std::vector<DocumentoPagabile> documenti;
    stato = core::STATO_OK;
    for (const std::string& k : righe) {
        core::RecMovContabile r;
        stato = mc.leggi_uguale(k, r);
        if (stato == core::STATO_NON_TROVATO) continue;
        if (stato == core::STATO_OK && r.riferimento_partita != gruppo) {
            stato = documenti_del_riferimento(ctx, r, documenti);
            // A payment's line names what it paid, whatever year holds the document: the record says so.
            if (stato == core::STATO_OK)
                stato = documenti_pagati(ctx, r.numero_registrazione, &r.riferimento_partita, documenti);
        }
        if (stato != core::STATO_OK && stato != core::STATO_NON_TROVATO) return {};
    }
    stato = core::STATO_OK;
    return cancello_documenti(ctx, documenti, "questo documento", "cambiarne il riferimento partita", stato);
}

constexpr int POSIZIONE_PAGAMENTI = 298;

// Rewrites the reference of each line in one unit of work: the first line's own when regrouping, else empty.
EsitoRiferimento riscrivi(core::Contesto& ctx, const std::vector<std::string>& chiavi, bool raggruppa) {
    const std::vector<std::string> righe = con_riga(chiavi);
    if (righe.empty()) return EsitoRiferimento::Nessuna;
    core::File<core::RecMovContabile> mc;
    if (core::apri_mov_contabili(ctx, mc) != core::STATO_OK) return EsitoRiferimento::Fallito;
    // A payment joined to a document closes its due dates, and the copies the later years hold.
    std::optional<CopieSuccessive> copie;
    if (raggruppa) copie.emplace(ctx);
    core::Segnalazioni s;
    EsitoRiferimento esito = EsitoRiferimento::Fatto;
    {
        core::UnitaDiLavoro unita(mc);
        int stato = unita.stato();
        s.errore_archivio(stato, core::OP_REGISTRAZIONE_DATI, 8, 299);
        std::string gruppo;
        core::RecMovContabile r;
        if (stato == core::STATO_OK && raggruppa) {
            // A reference that was not read from the first line is never written.
            if (mc.leggi_uguale(righe.front(), r) != core::STATO_OK) esito = EsitoRiferimento::PrimaAssente;
            gruppo = r.riferimento_partita;
        }
        if (stato == core::STATO_OK && esito == EsitoRiferimento::Fatto) {
            const std::string rifiuto = rifiuto_righe(ctx, mc, righe, gruppo, stato);
            s.errore_archivio(stato, core::OP_LETTURA_DATI, 8, POSIZIONE_PAGAMENTI);
            if (stato == core::STATO_OK && !rifiuto.empty()) {
                s.messaggio(rifiuto, core::MSG_ATTENZIONE, "Attenzione");
                esito = EsitoRiferimento::Rifiutato;
            }
        }
        std::vector<std::string> registrazioni;
        for (std::size_t i = 0; stato == core::STATO_OK && esito == EsitoRiferimento::Fatto && i < righe.size(); ++i) {
            if (mc.leggi_uguale(righe[i], r) != core::STATO_OK) continue;  // gone meanwhile: left alone
            r.riferimento_partita = gruppo;
            stato = mc.scrivi(righe[i], r, core::AGGIORNA);
            s.errore_archivio(stato, core::OP_REGISTRAZIONE_DATI, 8, 299);
            if (std::find(registrazioni.begin(), registrazioni.end(), r.numero_registrazione) == registrazioni.end())
                registrazioni.push_back(r.numero_registrazione);
        }
        // What each posting's lines now name as paid, and the due dates a payment joined to a document closes.
        for (const std::string& numero : registrazioni) {
            if (stato != core::STATO_OK || esito != EsitoRiferimento::Fatto) break;
            stato = registra_righe_pagamento(ctx, numero, raggruppa ? MODO_RAGGRUPPA : MODO_RIGA);
            std::vector<DocumentoPagabile> pagati;
            if (stato == core::STATO_OK && raggruppa && !gruppo.empty())
                stato = documenti_pagati(ctx, numero, &gruppo, pagati);
            for (const DocumentoPagabile& d : pagati)
                if (stato == core::STATO_OK) stato = chiudi_scadenze_documento(ctx, d, numero, copie->anni());
            s.errore_archivio(stato, core::OP_REGISTRAZIONE_DATI, core::ARCHIVIO_PAGAMENTI_DOCUMENTI,
                              POSIZIONE_PAGAMENTI);
        }
        if (stato == core::STATO_OK && esito == EsitoRiferimento::Fatto) {
            stato = unita.conferma();
            s.errore_archivio(stato, core::OP_REGISTRAZIONE_DATI, 8, 299);
        }
        if (stato != core::STATO_OK) esito = EsitoRiferimento::Fallito;
    }
    core::chiudi_mov_contabili(ctx, mc);
    s.mostra(ctx);
    if (esito == EsitoRiferimento::PrimaAssente) {
        ctx.beep();
        ctx.messaggio(MSG_REGISTRAZIONE_ASSENTE, core::MSG_ATTENZIONE, "Errore");
    }
    return esito;
}

}  // namespace

std::string rifiuto_riferimenti(core::Contesto& ctx, const std::vector<std::string>& chiavi, bool raggruppa,
                                int& stato) {
    stato = core::STATO_OK;
    const std::vector<std::string> righe = con_riga(chiavi);
    if (righe.empty()) return {};
    core::File<core::RecMovContabile> mc;
    if ((stato = core::apri_mov_contabili(ctx, mc)) != core::STATO_OK) return {};
    std::string gruppo;
    if (raggruppa) {
        core::RecMovContabile r;
        if (mc.leggi_uguale(righe.front(), r) == core::STATO_OK) gruppo = r.riferimento_partita;
    }
    std::string rifiuto = rifiuto_righe(ctx, mc, righe, gruppo, stato);
    core::chiudi_mov_contabili(ctx, mc);
    if (stato != core::STATO_OK) core::errore_archivio(ctx, stato, core::OP_LETTURA_DATI, 8, POSIZIONE_PAGAMENTI);
    return rifiuto;
}

EsitoRiferimento raggruppa(core::Contesto& ctx, const std::vector<std::string>& chiavi) {
    return riscrivi(ctx, chiavi, true);
}

EsitoRiferimento elimina_riferimenti(core::Contesto& ctx, const std::vector<std::string>& chiavi) {
    return riscrivi(ctx, chiavi, false);
}

}  // namespace journal
