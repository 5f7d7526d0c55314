/*
 * Checks the options of the balance-sheet print and lays the document out as fixed-width text
 * lines. The print first has all figures prepared, then passes the sections one by one to a single
 * StampaBilancio object, which carries the page number, sheet number and line count from one to
 * the next. The free functions build the text of single lines and keep no state. The print does
 * not check its options itself, so controlla_opzioni_bilancio has to be called before it.
 */
#include "reports/stampa_bilancio.h"

#include "core/controlli.h"
#include "core/messaggi.h"
#include "core/print/colonne.h"
#include "core/testo.h"

namespace reports {

using core::Valuta;

ErroreBilancio controlla_opzioni_bilancio(core::Contesto& ctx, const OpzioniBilancio& o) {
    // The checks work on copies, so the options keep the text as typed.
    std::string dalla = o.dalla, alla = o.alla, stampa = o.data_stampa;
    if (!core::controlla_data(ctx, dalla)) return ErroreBilancio::Dalla;
    if (!core::controlla_data(ctx, alla)) return ErroreBilancio::Alla;
    // Compared in key form because typed dates start with the day: "31/01/2024" would sort after
    // "01/02/2024". A period of one day passes.
    if (core::data_a_chiave(alla) < core::data_a_chiave(dalla)) {
        ctx.beep();
        return ErroreBilancio::Periodo;
    }
    if (!core::controlla_data_ampia(ctx, stampa)) return ErroreBilancio::DataStampa;
    // The first sheet number matters only when sheets are numbered on paper, so a zero is accepted
    // in the other cases.
    if (!o.foglio_elettronico && o.numera_fogli && o.primo_foglio == 0) {
        ctx.beep();
        ctx.messaggio(MSG_PAGINA_ZERO, core::MSG_ATTENZIONE, "Errore");
        return ErroreBilancio::PaginaZero;
    }
    return ErroreBilancio::Nessuno;
}

// A macron takes two bytes in UTF-8: a rule of 95 is 190 bytes long, so its size() is not its
// printed width.
std::string filetto(std::size_t n) {
    std::string s;
    s.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) s += "\u00AF";
    return s;
}

// The gaps make up for the differing titles. With ten-character dates the page mark follows 88
// characters: 16 + 20 + 23 + 29 for the chart's balance sheet, 16 + 10 + 24 + 23 + 15 for the
// journal's. On the first costs page of the chart it follows 87.
std::string titolo_pagina(const OpzioniBilancio& o, Prospetto p, int pagina, bool primo_costi) {
    const bool patrimoniale = p == Prospetto::Patrimoniale;
    const std::string inizio = "Data: " + o.data_stampa;
    // Numbered sheets carry no page mark here; riga_azienda prints their number on the next line.
    if (o.numera_fogli)
        return inizio + std::string(20, ' ') + (patrimoniale ? "SITUAZIONE PATRIMONIALE" : "PROFITTI E PERDITE");
    const std::string numero = "Pag. " + std::to_string(pagina);
    if (o.origine == Origine::PianoConti) {
        if (patrimoniale)
            return inizio + std::string(20, ' ') + "SITUAZIONE PATRIMONIALE" + std::string(29, ' ') + numero;
        return inizio + std::string(primo_costi ? 24 : 25, ' ') + "PROFITTI E PERDITE" + std::string(29, ' ') + numero;
    }
    const std::string periodo = "(" + o.dalla + "-" + o.alla + ")";
    if (patrimoniale)
        return inizio + std::string(10, ' ') + "SITUAZIONE PATRIMONIALE " + periodo + std::string(15, ' ') + numero;
    return inizio + std::string(14, ' ') + "PROFITTI E PERDITE " + periodo + std::string(16, ' ') + numero;
}

std::string riga_azienda(const core::Contesto& ctx, const OpzioniBilancio& o, int64_t foglio) {
    const std::string& nome = ctx.rec_dataz_lettura.ragione_sociale;
    if (!o.numera_fogli) return nome;
    // Both forms start the number after 92 characters: 87 + a four-digit year + the slash, or 91 +
    // a blank.
    if (o.anno_foglio)
        return core::a_sinistra(nome, 87) + ctx.anno_lavoro + "/" +
               core::formato_intero(static_cast<double>(foglio));
    return core::a_sinistra(nome, 91) + " " + std::to_string(foglio);
}

std::string riga_importo(const std::string& testo, Valuta importo) {
    return core::a_sinistra_tagliato(testo, 30) + core::a_destra(importo.zero() ? "" : importo.formatta(), 15);
}

namespace {

const char* titolo_sezione(Sezione s) {
    switch (s) {
        case Sezione::Attivita: return "A T T I V I T A'";
        case Sezione::Passivita: return "P A S S I V I T A'";
        case Sezione::Costi: return "C O S T I";
        case Sezione::Ricavi: return "R I C A V I";
    }
    return "";
}

// Holds the document's running state and refers to the context, printer and options without owning
// them, so they must outlive it.
class StampaBilancio {
public:
    StampaBilancio(core::Contesto& ctx, core::ControlloStampa& vsp, const OpzioniBilancio& o)
        : ctx_(ctx), vsp_(vsp), o_(o), foglio_(o.primo_foglio) {}

    void sezione(const PianoSezione& ps, bool prima) {
        // The first section uses the page the document opens with; each later one starts a new
        // page. The sheet number moves along with the page number, but starts from the user's
        // choice.
        if (!prima) {
            vsp_.nuova_pagina();
            ++pagina_;
            if (o_.numera_fogli) ++foglio_;
        }
        const Prospetto p = prospetto_di(ps.sezione);
        intestazione(p, ps.sezione == Sezione::Costi, titolo_sezione(ps.sezione));
        for (const VoceSezione& v : ps.voci) {
            // Headings count as lines but skip the page test, so a page may run past the limit
            // until the next detail line.
            if (v.intestazione) {
                vsp_.stampa_riga(v.descrizione);
                ++righe_;
                continue;
            }
            vsp_.stampa_riga(riga_importo(v.descrizione, v.importo));
            // Only a detail line breaks the page: a heading stays with the line below it.
            if (++righe_ > ctx_.righe_pagina) {
                vsp_.stampa_riga(filetto(LARGHEZZA_FILETTO_PAGINA));
                vsp_.nuova_pagina();
                ++pagina_;
                if (o_.numera_fogli) ++foglio_;
                // A continuation page repeats the header without the section title, and passes
                // false so that a costs page gets the usual gap.
                intestazione(p, false, nullptr);
            }
        }
        // The end block is not counted: it never breaks the page.
        vsp_.stampa_riga(filetto(LARGHEZZA_FILETTO_TOTALI));
        // An empty `utile` means the section has no result line; when it is set, its value chooses
        // between profit and loss.
        if (ps.utile) {
            vsp_.stampa_riga(riga_importo(*ps.utile ? "Utile d'esercizio" : "Perdita d'esercizio", ps.risultato));
            vsp_.stampa_riga(filetto(LARGHEZZA_FILETTO_TOTALI));
        }
        vsp_.stampa_riga(riga_importo("Totale a pareggio", ps.pareggio));
    }

private:
    void intestazione(Prospetto p, bool primo_costi, const char* sezione) {
        vsp_.stampa_riga(filetto(LARGHEZZA_FILETTO_PAGINA));
        vsp_.stampa_riga(titolo_pagina(o_, p, pagina_, primo_costi));
        vsp_.stampa_riga(riga_azienda(ctx_, o_, foglio_));
        // Counts the two rules, the title, the company line and the blank line, though two of them
        // are printed further down. Address and section title can raise it to 9.
        righe_ = 5;
        if (o_.intestazione) {
            vsp_.stampa_riga(ctx_.rec_dataz_lettura.indirizzo);
            vsp_.stampa_riga(ctx_.rec_dataz_lettura.citta);
            vsp_.stampa_riga("P.IVA " + ctx_.rec_dataz_lettura.partita_iva);
            righe_ += 3;
        }
        vsp_.stampa_riga(filetto(LARGHEZZA_FILETTO_PAGINA));
        vsp_.stampa_riga(" ");
        if (sezione) {
            vsp_.stampa_riga(sezione);
            ++righe_;
        }
    }

    core::Contesto& ctx_;
    core::ControlloStampa& vsp_;
    const OpzioniBilancio& o_;
    int pagina_ = 1;
    int64_t foglio_;
    int righe_ = 0;
};

}  // namespace

bool stampa_bilancio(core::Contesto& ctx, core::ControlloStampa& vsp, const OpzioniBilancio& o) {
    // Everything is read before the first line: a failed read leaves no document behind.
    Bilancio b;
    if (prepara_bilancio(ctx, o.origine, core::data_a_chiave(o.dalla), core::data_a_chiave(o.alla), b) !=
        core::STATO_OK)
        return core::stampa_non_riuscita(vsp);
    core::inizia_stampa(ctx, vsp);
    StampaBilancio s(ctx, vsp, o);
    // One object serves all sections, so page and sheet numbers run on through the document.
    bool prima = true;
    for (Sezione sez : SEZIONI) {
        s.sezione(b.sezione(sez), prima);
        prima = false;
    }
    vsp.fine_documento();
    return true;
}

}  // namespace reports
