#include "journal/libro_giornale.h"

#include <cstdio>

#include "core/controlli.h"
#include "core/errori.h"
#include "core/print/colonne.h"
#include "core/store/file_dati.h"
#include "core/valuta.h"
#include "journal/colonne.h"
#include "journal/somme.h"

namespace journal {

using core::a_destra;
using core::a_sinistra;
using core::a_sinistra_tagliato;
using core::importo_mostrato;

std::string regola_giornale() { return std::string(LARGHEZZA_RIGA, '-'); }

std::string seconda_riga(const core::RecMovContabile& r, const std::string& nome) {
    return "  " + a_sinistra_tagliato(r.descrizione, 37) + a_sinistra_tagliato(nome, 30) +
           a_destra(importo_mostrato(r.importo_dare), 15) + a_destra(importo_mostrato(r.importo_avere), 15);
}

std::string NomiConti::nome(const std::string& codice) {
    auto it = letti_.find(codice);
    if (it != letti_.end()) return it->second;
    if (fallita_) return {};
    core::RecPianoConti conto;
    int s = ctx_.hnd_pc.leggi_uguale(codice, conto);
    if (s != core::STATO_OK) {
        core::errore_archivio(ctx_, s, core::OP_LETTURA_DATI, 1, posizione_);
        fallita_ = ferma_;
        return {};
    }
    return letti_.emplace(codice, conto.descrizione).first->second;
}

namespace {

struct Letture {
    int giornale = core::STATO_OK;
    int pagina = core::STATO_OK;
};

Letture leggi_contatori(core::Contesto& ctx, ContatoriGiornale& c) {
    c = {};
    Letture l;
    core::RecContatore g, p;
    l.giornale = ctx.hnd_pr.leggi_uguale(CHIAVE_CONTATORE_GIORNALE, g);
    if (l.giornale == core::STATO_OK) {
        c.ultimo_numero = g.valore;
        c.ultima_data = g.valore_testo;
    }
    l.pagina = ctx.hnd_pr.leggi_uguale(CHIAVE_CONTATORE_PAGINA_GIORNALE, p);
    if (l.pagina == core::STATO_OK) c.ultima_pagina = p.valore;
    return l;
}

// The counters as they stand, for the checks: a missing record is a counter never stored, any other failed
// read is returned.
int rileggi_contatori(core::Contesto& ctx, ContatoriGiornale& c) {
    const Letture l = leggi_contatori(ctx, c);
    for (int s : {l.giornale, l.pagina})
        if (s != core::STATO_OK && s != core::STATO_NON_TROVATO) return s;
    return core::STATO_OK;
}

}  // namespace

StatoGiornale proposta_giornale(const ContatoriGiornale& c) {
    StatoGiornale st;
    st.ultima_stampa = c.ultima_data.empty() ? std::string{} : data_mostrata(c.ultima_data);
    st.numero_proposto = c.ultimo_numero + 1;
    if (c.ultima_pagina) st.pagina_proposta = *c.ultima_pagina + 1;
    st.letti = c;
    return st;
}

StatoGiornale leggi_stato_giornale(core::Contesto& ctx) {
    ContatoriGiornale c;
    const Letture l = leggi_contatori(ctx, c);
    core::errore_archivio(ctx, l.giornale, core::OP_LETTURA_DATI, 4, POSIZIONE_RILETTURA_GIORNALE);
    return proposta_giornale(c);
}

std::string testo_giornale_stampato_altrove(const ContatoriGiornale& ora) {
    return "Il giornale è stato stampato in definitivo da un'altra postazione fino al " +
           data_mostrata(ora.ultima_data) + ": ripetere la stampa";
}

EsitoDefinitiva controlla_contatori_giornale(core::Contesto& ctx, const ContatoriGiornale& letti,
                                             ContatoriGiornale& ora) {
    const int s = rileggi_contatori(ctx, ora);
    if (s != core::STATO_OK) {
        core::errore_archivio(ctx, s, core::OP_LETTURA_DATI, 4, POSIZIONE_RILETTURA_GIORNALE);
        return EsitoDefinitiva::Fallita;
    }
    if (ora == letti) return EsitoDefinitiva::Valida;
    ctx.beep();
    ctx.messaggio(testo_giornale_stampato_altrove(ora), core::MSG_ATTENZIONE, "Errore");
    return EsitoDefinitiva::Superata;
}

std::string riga_azienda(const core::Contesto& ctx, const OpzioniGiornale& o, int32_t pagina) {
    const std::string& nome = ctx.rec_dataz_lettura.ragione_sociale;
    if (!o.numera_pagine) return nome;
    if (o.anno_pagina) return a_sinistra(nome, 89) + ctx.anno_lavoro + "/" + std::to_string(pagina);
    return a_sinistra(nome, 94) + " " + std::to_string(pagina);
}

ErroreGiornale controlla_opzioni_giornale(core::Contesto& ctx, std::string alla, const OpzioniGiornale& o) {
    // A definitive print stores its final date as the journal's: it must be a day of the working year.
    if (!(o.definitiva ? core::controlla_data_esercizio(ctx, alla) : core::controlla_data(ctx, alla)))
        return ErroreGiornale::DataFinale;
    if (core::data_a_chiave(alla) < o.dalla) {
        ctx.beep();
        ctx.messaggio(MSG_DATA_FINALE_MINORE, core::MSG_ATTENZIONE, "Errore");
        return ErroreGiornale::DataFinaleMinore;
    }
    if (o.numera_pagine && o.pagina_iniziale == 0) {
        ctx.beep();
        ctx.messaggio(MSG_PAGINA_ZERO, core::MSG_ATTENZIONE, "Errore");
        return ErroreGiornale::PaginaZero;
    }
    return ErroreGiornale::Nessuno;
}

namespace {

std::string prima_riga(int32_t numero, const core::RecMovContabile& r) {
    char n[16];
    std::snprintf(n, sizeof n, "%07d", static_cast<int>(numero));
    std::string p = protocollo_mostrato(r.numero_protocollo);
    return std::string(n) + " " + a_sinistra(data_mostrata(r.data_registrazione), 10) + "  " +
           a_sinistra(numero_documento_mostrato(r.tipo_documento, r.numero_documento), 17) +
           a_sinistra(data_mostrata(r.data_documento), 10) + (p.empty() ? std::string{} : a_destra(p, 6));
}

}  // namespace

core::Selezione<core::RecMovContabile>& campi_stampati(core::Selezione<core::RecMovContabile>& sel) {
    using R = core::RecMovContabile;
    return sel.campi(&R::data_registrazione, &R::numero_documento, &R::data_documento, &R::numero_protocollo,
                     &R::codice_conto, &R::importo_dare, &R::importo_avere, &R::numero_registrazione,
                     &R::descrizione, &R::tipo_documento);
}

EsitoGiornale stampa_giornale(core::Contesto& ctx, core::ControlloStampa& vsp, const OpzioniGiornale& o) {
    EsitoGiornale e;
    e.ultimo_numero = o.numero_iniziale - 1;
    e.ultima_pagina = o.pagina_iniziale;
    // Held for the caller: the counters follow only a document that went out.
    if (o.definitiva) vsp.anteprima(true);
    inizia_stampa(ctx, vsp);
    int righe = 0;
    auto intestazione = [&] {
        vsp.stampa_riga(regola_giornale());
        vsp.stampa_riga(std::string(37, ' ') + "GIORNALE CONTABILITA'");
        if (o.intestazione) {
            vsp.stampa_riga(riga_azienda(ctx, o, e.ultima_pagina));
            vsp.stampa_riga(ctx.rec_dataz_lettura.indirizzo);
            vsp.stampa_riga(ctx.rec_dataz_lettura.citta);
            vsp.stampa_riga("P.IVA " + ctx.rec_dataz_lettura.partita_iva);
        } else {
            for (int i = 0; i < 4; ++i) vsp.stampa_riga("");
        }
        vsp.stampa_riga(regola_giornale());
        vsp.stampa_riga("Numero  Data reg.   N. doc.          Data doc.      Prot.");
        vsp.stampa_riga("  Descrizione movimento                Conto                                    Dare          Avere");
        righe = 9;
    };
    intestazione();

    // The year's lines before the first date count in the progressive totals.
    SommePeriodo prima;
    if (somme_periodo(ctx, prima_del(ctx, o.dalla), prima, POSIZIONE_LETTURA_GIORNALE) != core::STATO_OK) {
        stampa_non_riuscita(vsp);
        return e;
    }
    core::Valuta dare = prima.totale.dare, avere = prima.totale.avere;
    std::string ultima = "0";
    NomiConti nomi(ctx, 773, o.definitiva);
    core::Selezione<core::RecMovContabile> sel;
    const int letto = detail::righe_giornale(
        ctx, Periodo{o.dalla, o.alla, {}}, POSIZIONE_LETTURA_GIORNALE, campi_stampati(sel),
        [&](const core::RecMovContabile& r, const std::string&) {
            if (nomi.fallita()) return;  // the book is dropped: the rest of the scan prints nothing
            if (r.importo_dare != 0) dare += core::Valuta::da_double(r.importo_dare);
            if (r.importo_avere != 0) avere += core::Valuta::da_double(r.importo_avere);
            if (r.numero_registrazione != ultima) {
                vsp.stampa_riga(regola_giornale());
                ++righe;
                ultima = r.numero_registrazione;
            }
            ++e.ultimo_numero;
            vsp.stampa_riga(prima_riga(e.ultimo_numero, r));
            vsp.stampa_riga(seconda_riga(r, nomi.nome(r.codice_conto)));
            righe += 2;
            if (righe > ctx.righe_pagina) {
                vsp.stampa_riga(regola_giornale());
                vsp.nuova_pagina();
                if (o.numera_pagine) ++e.ultima_pagina;
                intestazione();
            }
        });
    if (letto != core::STATO_OK || nomi.fallita()) {
        // Nothing printed, and a definitive print stores no counters for a journal it did not read whole.
        stampa_non_riuscita(vsp);
        return EsitoGiornale{false, o.numero_iniziale - 1, o.pagina_iniziale};
    }
    e.stampato = true;
    vsp.stampa_riga(regola_giornale());
    vsp.stampa_riga("Totali progressivi ");
    vsp.stampa_riga("Dare : " + dare.formatta());
    vsp.stampa_riga("Avere: " + avere.formatta());
    vsp.stampa_riga(regola_giornale());
    vsp.fine_documento();
    return e;
}

EsitoDefinitiva registra_giornale(core::Contesto& ctx, const OpzioniGiornale& o, const EsitoGiornale& e,
                                  const ContatoriGiornale& letti, ContatoriGiornale& ora) {
    core::Segnalazioni s;
    bool superata = false;
    const int stato = core::in_unita(ctx.hnd_pr, [&] {
        int st = rileggi_contatori(ctx, ora);
        if (st != core::STATO_OK) {
            s.errore_archivio(st, core::OP_LETTURA_DATI, 4, POSIZIONE_RILETTURA_GIORNALE);
            return st;
        }
        if (ora != letti) {
            superata = true;
            return static_cast<int>(core::STATO_SILENZIOSO);  // the unit ends with nothing written
        }
        core::RecContatore g{e.ultimo_numero, o.alla};
        st = ctx.hnd_pr.scrivi(CHIAVE_CONTATORE_GIORNALE, g, core::SCRIVI);
        s.errore_archivio(st, core::OP_REGISTRAZIONE_DATI, 4, 774);
        if (st == core::STATO_OK && o.numera_pagine) {
            core::RecContatore p{e.ultima_pagina, {}};
            st = ctx.hnd_pr.scrivi(CHIAVE_CONTATORE_PAGINA_GIORNALE, p, core::SCRIVI);
            s.errore_archivio(st, core::OP_REGISTRAZIONE_DATI, 4, 775);
        }
        return st;
    });
    if (superata) {
        s.messaggio(testo_giornale_stampato_altrove(ora), core::MSG_ATTENZIONE, "Errore");
        s.mostra(ctx);
        return EsitoDefinitiva::Superata;
    }
    if (stato != core::STATO_OK && s.vuota()) s.errore_archivio(stato, core::OP_REGISTRAZIONE_DATI, 4, 774);
    s.mostra(ctx);
    if (stato != core::STATO_OK) {
        ora = letti;
        return EsitoDefinitiva::Fallita;
    }
    ora.ultimo_numero = e.ultimo_numero;
    ora.ultima_data = o.alla;
    if (o.numera_pagine) ora.ultima_pagina = e.ultima_pagina;
    return EsitoDefinitiva::Valida;
}

}  // namespace journal
