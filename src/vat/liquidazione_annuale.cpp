#include "vat/liquidazione_annuale.h"

#include <algorithm>

#include "core/errori.h"
#include "core/print/colonne.h"
#include "core/store/catalogo.h"
#include "vat/liquidazione_voci.h"

namespace vat {

using namespace core;
using core::a_destra;

namespace {

OpzioniRegistro opzioni_stampa(const Contesto& ctx, bool intestazione, bool anteprima) {
    OpzioniRegistro r;
    r.intestazione = intestazione;
    r.anteprima = anteprima;
    r.titolo = TITOLO_LIQUIDAZIONE_ANNUALE + ctx.anno_lavoro;
    return r;
}

// The year counts each month as its settlement does: by the codes a print for good kept, else as registered.
std::optional<CodiciRegistrati> codici_della_liquidazione(Contesto& ctx, TipoLiquidazione tipo) {
    const std::optional<TabellaRegistro> codici = carica_codici_liquidazione(ctx, tipo);
    if (!codici) return std::nullopt;
    return codici_dell_anno(ctx, *codici);
}

FiltroRegistro tutto_l_anno() {
    FiltroRegistro f;
    f.differite = true;  // every line of the year, whatever its section or mark
    return f;
}

// The settlements that make up the year, each as it counts: a period settled for good what its print holds,
// a period after the last one settled its months and the late documents it takes. A period the chain went
// past counts nothing: no settlement of it can be printed for good any more. Without any settlement for good,
// the year is one period of twelve months.
struct PeriodiAnno {
    std::vector<PeriodoIva> periodi;
    std::optional<TipoPeriodo> tipo;
    int ultimo = 0;  // the last period settled for good
    // The documents of periods already settled that a later one takes, named as that period names them.
    std::vector<std::string> presi;
};

int periodi_dell_anno(Contesto& ctx, PeriodiAnno& out) {
    out = {};
    std::vector<RecStampaDefinitiva> stampate;
    int s = leggi_stampate(ctx, LIBRO_LIQUIDAZIONE, stampate, POSIZIONE_LETTURA_STAMPATE);
    if (s != STATO_OK) return s;
    out.tipo = tipo_liquidato(stampate);
    if (!out.tipo) {
        PeriodoIva anno = periodo_iva(ctx.anno_lavoro, TipoPeriodo::Trimestrale, 1);
        anno.mesi.clear();
        for (int m = 1; m <= 12; ++m) anno.mesi.push_back((m < 10 ? "0" : "") + std::to_string(m));
        anno.fine = ctx.anno_lavoro + "1231";
        anno.nome.clear();
        out.periodi.push_back(std::move(anno));
        return STATO_OK;
    }
    const int quanti = *out.tipo == TipoPeriodo::Mensile ? 12 : 4;
    std::set<int> liquidati;
    for (int n = 1; n <= quanti; ++n)
        if (std::any_of(stampate.begin(), stampate.end(), [&](const RecStampaDefinitiva& r) {
                return r.periodo == periodo_liquidazione(*out.tipo, n);
            }))
            liquidati.insert(n);
    out.ultimo = liquidati.empty() ? 0 : *liquidati.rbegin();
    bool presi = false;  // the late documents another book holds go to one period alone
    for (int n = 1; n <= quanti; ++n) {
        if (n < out.ultimo && !liquidati.count(n)) continue;
        PeriodoIva p;
        std::vector<std::string> nomi;
        if ((s = periodo_da_liquidare(ctx, *out.tipo, n, p, &nomi)) != STATO_OK) return s;
        if (n > out.ultimo) {
            if (presi) {
                p.presi.clear();
                nomi.clear();
            }
            presi = presi || !p.presi.empty();
        }
        for (std::string& nome : nomi)
            if (std::find(out.presi.begin(), out.presi.end(), nome) == out.presi.end())
                out.presi.push_back(std::move(nome));
        out.periodi.push_back(std::move(p));
    }
    return STATO_OK;
}

// Whether a settlement of the year counts a register line of month `mese` that holds period `periodo`, or an entry
// counted in it (`periodo` empty): as its scan reads it, by months up to its last one.
bool contata(const PeriodiAnno& a, const std::string& mese, const std::string& periodo, const std::string& chiave) {
    return std::any_of(a.periodi.begin(), a.periodi.end(), [&](const PeriodoIva& p) {
        return mese >= primo_mese_letto(p) && mese <= p.mesi.back() &&
               conta_nel_periodo(p, mese, periodo, false, chiave);
    });
}
template <class R>
bool contata(const PeriodiAnno& a, const R& r) {
    return contata(a, r.mese, r.periodo_liquidazione, chiave_liquidazione(r));
}

// Whether a settlement of the year counts a deferred item, as its scan classifies it.
bool contata_sospesa(const PeriodiAnno& a, const std::string& riferimento, const std::string& incasso,
                     const std::string& chiave) {
    return std::any_of(a.periodi.begin(), a.periodi.end(), [&](const PeriodoIva& p) {
        if (riferimento > p.fine) return false;
        const ClasseSospesa c = classifica_sospesa(p, riferimento, incasso);
        return c != ClasseSospesa::Successiva && conta_sospesa(p, c == ClasseSospesa::NelPeriodo, chiave);
    });
}

// `somma` run on the filter of every settlement of the year; deferred lines too when `differite`.
template <class Somma>
int per_periodo(const PeriodiAnno& a, bool differite, Somma&& somma) {
    for (const PeriodoIva& p : a.periodi) {
        FiltroRegistro f = filtro_periodo(p);
        f.differite = differite;
        if (const int x = somma(f); x != STATO_OK) return x;
    }
    return STATO_OK;
}

// The documents of the periods settled for good that no settlement of the year counts, by name, as the print
// closes with them. The status of a failed read.
int non_contati(Contesto& ctx, const PeriodiAnno& a, std::vector<std::string>& nomi) {
    nomi.clear();
    if (!a.tipo || a.ultimo == 0) return STATO_OK;
    std::vector<DocumentoAtteso> documenti;
    // Its reads report their own failures.
    const int s = documenti_non_liquidati(
        ctx, *a.tipo, a.ultimo, documenti,
        [&](const std::string& k, const std::string& m) { return !contata(a, m, {}, k); });
    if (s != STATO_OK) return s;
    for (const DocumentoAtteso& d : documenti) nomi.push_back(d.nome.empty() ? d.chiave : d.nome);
    return STATO_OK;
}

// What the periods of the year name (the documents they took of periods already settled), then what none of
// them counts.
void stampa_nominati(StampaLiquidazione& s, const PeriodiAnno& a, const std::vector<std::string>& nomi) {
    for (const std::string& r : righe_documenti_presi(a.presi)) s.riga(r);
    if (nomi.empty()) return;
    const bool uno = nomi.size() == 1;
    s.riga(" ");
    s.riga(uno ? "Non comprende il documento di un periodo già liquidato"
               : "Non comprende i documenti di periodi già liquidati");
    s.riga("che nessuna liquidazione in definitivo contiene:");
    for (const std::string& n : nomi) s.riga("- " + n);
}

std::string importo(Valuta v, int colonne = COLONNA_IMPORTO) {
    return a_destra(v.formatta(), static_cast<std::size_t>(colonne));
}

}  // namespace

// ---- Without deferred VAT ----

RisultatoLiquidazione liquida_anno(Contesto& ctx, ControlloStampa& vsp, const OpzioniLiquidazioneAnnuale& o) {
    RisultatoLiquidazione out;
    if (!controlla_importo_ventilazione(ctx, o.ventilazione, o.importo_corrispettivi)) {
        out.esito = EsitoLiquidazione::Rifiutata;
        return out;
    }
    if (o.percentuale_pro_rata < 0 || o.percentuale_pro_rata > MAX_PRO_RATA) {
        out.esito = EsitoLiquidazione::Rifiutata;
        return out;
    }
    const std::optional<CodiciRegistrati> codici = codici_della_liquidazione(ctx, TipoLiquidazione::Annuale);
    if (!codici) return out;
    PeriodiAnno periodi;
    std::vector<std::string> fuori;
    if (periodi_dell_anno(ctx, periodi) != STATO_OK || non_contati(ctx, periodi, fuori) != STATO_OK)
        return out;
    StampaLiquidazione s(ctx, vsp, formato_liquidazione(TipoLiquidazione::Annuale),
                         opzioni_stampa(ctx, o.intestazione, o.anteprima),
                         o.descrizioni ? LARGHEZZA_RIGA_SEZIONE_DESCRIZIONI : LARGHEZZA_RIGA_SEZIONE, o.descrizioni);
    s.intestazione();
    // Every line of the year that a settlement of it counts, whatever its section or mark.
    DatiSaldo d;
    SommeCodici acquisti;
    if (per_periodo(periodi, true, [&](const FiltroRegistro& f) {
            return somma_acquisti(ctx, *codici, f, acquisti);
        }) != STATO_OK)
        return out;
    d.acquisti = stampa_acquisti(s, acquisti, {}, ESENTI_ANNUALE);
    SommeCodici vendite;
    if (per_periodo(periodi, true, [&](const FiltroRegistro& f) {
            return somma_vendite(ctx, *codici, f, vendite);
        }) != STATO_OK)
        return out;
    d.vendite = stampa_vendite(s, vendite, {}, ESENTI_ANNUALE);
    if (o.ventilazione) {
        // The apportionment's base: the purchases of the whole year, as the periods take it.
        SommeCodici base;
        if (somma_acquisti_ventilazione(ctx, *codici, tutto_l_anno(), o.codici_esclusi,
                                        POSIZIONE_VENTILAZIONE_ANNUALE, base) != STATO_OK)
            return out;
        const auto voci = ripartisci_corrispettivi(base, o.importo_corrispettivi);
        d.corrispettivi = stampa_ventilazione(s, voci, voci.empty(), 2);
    } else {
        SommeCodici corrispettivi;
        if (per_periodo(periodi, false, [&](const FiltroRegistro& f) {
                return somma_corrispettivi(ctx, *codici, f, corrispettivi);
            }) != STATO_OK)
            return out;
        d.corrispettivi = stampa_corrispettivi(s, corrispettivi, o.descrizioni);
    }
    // The previous year's credit, read just before the balance; a failed read drops the document.
    const std::optional<RecSaldiIva> saldi = leggi_saldi_liquidazione(ctx, POSIZIONE_SALDI_ANNUALE);
    if (!saldi) return out;
    d.precedente = Valuta::da_double(saldi->credito_anno_precedente);
    d.arrotonda = o.arrotonda;
    if (o.pro_rata) d.pro_rata = o.percentuale_pro_rata;
    out.saldo = calcola_saldo(d);
    stampa_saldo(s, out.saldo);
    stampa_nominati(s, periodi, fuori);
    s.chiudi();
    out.esito = EsitoLiquidazione::Stampata;
    return out;
}

// ---- With deferred VAT ----

GruppoSospesa classifica_sospesa_anno(const std::string& inizio, const std::string& fine,
                                      const std::string& riferimento, const std::string& incasso) {
    // The year's settlement counts what its periods count, by the same rule.
    PeriodoIva anno;
    anno.inizio = inizio;
    anno.fine = fine;
    const bool incassata_nell_anno = sospesa_nel_periodo(anno, riferimento, incasso);
    const bool fatta_nell_anno = riferimento >= inizio && riferimento <= fine;
    if (fatta_nell_anno && incassata_nell_anno) return GruppoSospesa::Anno;
    if (riferimento < inizio && incassata_nell_anno) return GruppoSospesa::AnniPrecedenti;
    // Still open, or collected or paid after the year: a later year settles it.
    if (fatta_nell_anno) return GruppoSospesa::AnniSuccessivi;
    return GruppoSospesa::Nessuno;
}

namespace {

void aggiungi(TotaliSezione& t, double imponibile, double imposta) {
    t.imponibile += Valuta::da_double(imponibile);
    t.imposta += Valuta::da_double(imposta);
}

// The items of one side into the three deferred groups, by the date the periods refer them to; one the year
// settles counts when a settlement of the year counts it.
int gruppi_sospese(Contesto& ctx, LatoSospese lato, const std::string& inizio, const std::string& fine,
                   const PeriodiAnno& periodi, GruppiAnno& g) {
    const auto data = data_riferimento(lato);
    Selezione<RecIvaSospesa> sel;
    sel.campi(data, &RecIvaSospesa::data_incasso, &RecIvaSospesa::imponibile, &RecIvaSospesa::imposta,
              &RecIvaSospesa::registro, &RecIvaSospesa::chiave_documento, &RecIvaSospesa::codice_conto);
    sel.dove(data, Confronto::AlPiu, fine);
    return scorri_sospese(ctx, lato, sel, [&](const RecIvaSospesa& r) {
        GruppoSospesa gruppo = classifica_sospesa_anno(inizio, fine, r.*data, r.data_incasso);
        if ((gruppo == GruppoSospesa::Anno || gruppo == GruppoSospesa::AnniPrecedenti) &&
            !contata_sospesa(periodi, r.*data, r.data_incasso, chiave_liquidazione(lato == LatoSospese::Acquisti, r)))
            gruppo = GruppoSospesa::Nessuno;
        switch (gruppo) {
        case GruppoSospesa::Anno:
            aggiungi(g.anno, r.imponibile, r.imposta);
            break;
        case GruppoSospesa::AnniPrecedenti:
            aggiungi(g.precedenti, r.imponibile, r.imposta);
            break;
        case GruppoSospesa::AnniSuccessivi:
            aggiungi(g.successivi, r.imponibile, r.imposta);
            break;
        case GruppoSospesa::Nessuno:
            break;
        }
    });
}

// A group block: its heading lines, the line with "Imp." and "Imposta" over the amounts, the amounts.
void blocco_gruppo(StampaLiquidazione& s, std::initializer_list<const char*> righe, const std::string& colonne,
                   const std::string& etichetta, const TotaliSezione& g) {
    for (const char* r : righe) s.riga(r);
    s.riga(colonne);
    s.riga(etichetta + importo(g.imponibile) + importo(g.imposta));
    s.riga(s.riga_importi());
}

std::string colonne(const std::string& testo, int blanks_imp) {
    return testo + std::string(static_cast<std::size_t>(blanks_imp), ' ') + "Imp." + std::string(7, ' ') + "Imposta";
}

void blocchi_gruppi(StampaLiquidazione& s, const GruppiAnno& g, bool acquisti) {
    if (!g.non_differite.imposta.zero())
        blocco_gruppo(s, {"Operazioni con iva", acquisti ? "non differita " : "non differita", "effettuate nell'anno"},
                      acquisti ? colonne("corrente e con  ", 12) : colonne("corrente e con ", 13),
                      acquisti ? "imposta detraibile" : "imposta esigibile ", g.non_differite);
    const std::string nel = acquisti ? colonne("detraibile nel", 14) : colonne("esigibile nel  ", 13);
    if (!g.anno.imposta.zero())
        blocco_gruppo(s, {"Operazioni con iva", "differita effettuate", "nell'anno corrente", "e con imposta"}, nel,
                      "corrente anno     ", g.anno);
    if (!g.precedenti.imposta.zero())
        blocco_gruppo(s, {"Operazioni con iva", "differita effettuate", "in anni precedenti ", "ma con imposta"}, nel,
                      "corrente anno     ", g.precedenti);
    s.riga(" ");
    s.riga(" ");
}

void blocco_anni_successivi(StampaLiquidazione& s, const TotaliSezione& g, const char* terza) {
    if (g.imposta.zero()) return;
    s.riga("Operazioni effettuate ");
    s.riga("nell'anno corrente ma ");
    s.riga(std::string(terza) + std::string(6, ' ') + "Imp." + std::string(7, ' ') + "Imposta");
    s.riga("in anni successivi    " + importo(g.imponibile, 13) + importo(g.imposta));
    s.riga(s.riga_sezione());
    s.riga(" ");
}

Valuta iva_dei_gruppi(const GruppiAnno& g) { return g.non_differite.imposta + g.anno.imposta + g.precedenti.imposta; }

}  // namespace

RisultatoLiquidazione liquida_anno_differita(Contesto& ctx, ControlloStampa& vsp,
                                             const OpzioniLiquidazioneDifferita& o) {
    RisultatoLiquidazione out;
    if (o.percentuale_pro_rata < 0 || o.percentuale_pro_rata > MAX_PRO_RATA) {
        out.esito = EsitoLiquidazione::Rifiutata;
        return out;
    }
    const std::optional<CodiciRegistrati> codici = codici_della_liquidazione(ctx, TipoLiquidazione::AnnualeDifferita);
    if (!codici) return out;
    const std::string inizio = ctx.anno_lavoro + "0101";
    const std::string fine = ctx.anno_lavoro + "1231";
    PeriodiAnno periodi;
    std::vector<std::string> fuori;
    if (periodi_dell_anno(ctx, periodi) != STATO_OK || non_contati(ctx, periodi, fuori) != STATO_OK) return out;
    StampaLiquidazione s(ctx, vsp, formato_liquidazione(TipoLiquidazione::AnnualeDifferita),
                         opzioni_stampa(ctx, o.intestazione, o.anteprima),
                         o.descrizioni ? LARGHEZZA_RIGA_SEZIONE_DIFFERITA : LARGHEZZA_RIGA_SEZIONE, o.descrizioni);
    s.intestazione();
    const FiltroRegistro anno = tutto_l_anno();

    // Purchases: the register summary of every line; the non-deferred group as each line counts, when a
    // settlement of the year counts it; an unknown code counts nowhere, reported once.
    GruppiAnno acquisti;
    SommeCodici somme_acquisti;
    bool sconosciuto = false;
    if (somma_acquisti(ctx, *codici, anno, somme_acquisti, [&](const RecIvaAcquisti& r) {
            if (sezione_differita(r.registro) || Valuta::da_double(r.imposta).zero()) return;
            if (!contata(periodi, r)) return;
            const auto c = codici->riga(r);
            if (!c) {
                if (!sconosciuto)
                    errore_archivio(ctx, STATO_NON_TROVATO, OP_LETTURA_DATI, ARCHIVIO_CODICI_IVA,
                                    POSIZIONE_CODICE_NON_DIFFERITO);
                sconosciuto = true;
                return;
            }
            if (!c->indetraibile()) aggiungi(acquisti.non_differite, r.imponibile, r.imposta);
        }) != STATO_OK ||
        gruppi_sospese(ctx, LatoSospese::Acquisti, inizio, fine, periodi, acquisti) != STATO_OK)
        return out;

    testata_sezione(s, "                   IVA ACQUISTI", "IVA NORMALE  (riepilogo generale registrazioni) ");
    stampa_aliquote(s, somme_acquisti, false, "Totale");
    s.riga(s.riga_sezione());
    s.riga("  ");
    s.riga("IVA INDETRAIBILE");
    s.riga(INTESTAZIONE_ALIQUOTE);
    stampa_aliquote(s, somme_acquisti, true, "Totale");
    s.riga(s.riga_sezione());
    stampa_esenti(s, somme_acquisti, ESENTI_DIFFERITA);
    blocchi_gruppi(s, acquisti, true);

    // Sales: every line without the mark that a settlement of the year counts, whatever its code.
    GruppiAnno vendite;
    SommeCodici somme_vendite;
    if (somma_vendite(ctx, *codici, anno, somme_vendite, [&](const RecIvaVendite& r) {
            if (!sezione_differita(r.registro) && !Valuta::da_double(r.imposta).zero() &&
                contata(periodi, r))
                aggiungi(vendite.non_differite, r.imponibile, r.imposta);
        }) != STATO_OK ||
        gruppi_sospese(ctx, LatoSospese::Vendite, inizio, fine, periodi, vendite) != STATO_OK)
        return out;
    SommeCodici corrispettivi;
    if (per_periodo(periodi, false, [&](const FiltroRegistro& f) {
            return somma_corrispettivi(ctx, *codici, f, corrispettivi);
        }) != STATO_OK)
        return out;

    s.nuova_pagina();
    testata_sezione(s, "                   IVA VENDITE ", "IVA NORMALE (riepilogo generale registrazioni)");
    stampa_aliquote(s, somme_vendite, false, "Totale");
    stampa_esenti(s, somme_vendite, ESENTI_DIFFERITA);
    blocchi_gruppi(s, vendite, false);
    // The year's receipts close the sales page; without any, the page is as before.
    DatiSaldo d;
    if (corrispettivi.con_importi()) d.corrispettivi = stampa_corrispettivi(s, corrispettivi, false);

    d.acquisti = iva_dei_gruppi(acquisti);
    d.vendite = iva_dei_gruppi(vendite);
    d.arrotonda = o.arrotonda;
    if (o.pro_rata) d.pro_rata = o.percentuale_pro_rata;
    s.nuova_pagina();
    const std::optional<RecSaldiIva> saldi = leggi_saldi_liquidazione(ctx, POSIZIONE_SALDI_ANNUALE);
    if (!saldi) return out;
    d.precedente = Valuta::da_double(saldi->credito_anno_precedente);
    out.saldo = calcola_saldo(d);
    stampa_saldo(s, out.saldo);
    blocco_anni_successivi(s, acquisti.successivi, "con imposta detraibile   ");
    blocco_anni_successivi(s, vendite.successivi, "con imposta esigibile    ");
    stampa_nominati(s, periodi, fuori);
    s.chiudi();
    out.esito = EsitoLiquidazione::Stampata;
    return out;
}

}  // namespace vat
