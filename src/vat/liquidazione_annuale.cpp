#include "vat/liquidazione_annuale.h"

#include "core/errori.h"
#include "core/print/colonne.h"
#include "core/store/catalogo.h"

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
    StampaLiquidazione s(ctx, vsp, formato_liquidazione(TipoLiquidazione::Annuale),
                         opzioni_stampa(ctx, o.intestazione, o.anteprima),
                         o.descrizioni ? LARGHEZZA_RIGA_SEZIONE_DESCRIZIONI : LARGHEZZA_RIGA_SEZIONE, o.descrizioni);
    s.intestazione();
    const FiltroRegistro anno = tutto_l_anno();
    DatiSaldo d;
    SommeCodici acquisti;
    if (somma_acquisti(ctx, *codici, anno, acquisti) != STATO_OK) return out;
    d.acquisti = stampa_acquisti(s, acquisti, {}, ESENTI_ANNUALE);
    SommeCodici vendite;
    if (somma_vendite(ctx, *codici, anno, vendite) != STATO_OK) return out;
    d.vendite = stampa_vendite(s, vendite, {}, ESENTI_ANNUALE);
    if (o.ventilazione) {
        SommeCodici base;
        if (somma_acquisti_ventilazione(ctx, *codici, anno, o.codici_esclusi, POSIZIONE_VENTILAZIONE_ANNUALE, base) !=
            STATO_OK)
            return out;
        const auto voci = ripartisci_corrispettivi(base, o.importo_corrispettivi);
        d.corrispettivi = stampa_ventilazione(s, voci, voci.empty(), 2);
    } else {
        SommeCodici corrispettivi;
        if (somma_corrispettivi(ctx, *codici, anno, corrispettivi) != STATO_OK) return out;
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
    if (fatta_nell_anno && incasso.empty()) return GruppoSospesa::AnniSuccessivi;
    return GruppoSospesa::Nessuno;
}

namespace {

void aggiungi(TotaliSezione& t, double imponibile, double imposta) {
    t.imponibile += Valuta::da_double(imponibile);
    t.imposta += Valuta::da_double(imposta);
}

// The items of one side into the three deferred groups, by the date the periods refer them to.
int gruppi_sospese(Contesto& ctx, LatoSospese lato, const std::string& inizio, const std::string& fine,
                   GruppiAnno& g) {
    const auto data = data_riferimento(lato);
    Selezione<RecIvaSospesa> sel;
    sel.campi(data, &RecIvaSospesa::data_incasso, &RecIvaSospesa::imponibile, &RecIvaSospesa::imposta);
    sel.dove(data, Confronto::AlPiu, fine);
    return scorri_sospese(ctx, lato, sel, [&](const RecIvaSospesa& r) {
        switch (classifica_sospesa_anno(inizio, fine, r.*data, r.data_incasso)) {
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
    StampaLiquidazione s(ctx, vsp, formato_liquidazione(TipoLiquidazione::AnnualeDifferita),
                         opzioni_stampa(ctx, o.intestazione, o.anteprima),
                         o.descrizioni ? LARGHEZZA_RIGA_SEZIONE_DIFFERITA : LARGHEZZA_RIGA_SEZIONE, o.descrizioni);
    s.intestazione();
    const FiltroRegistro anno = tutto_l_anno();

    // Purchases: the non-deferred group as each line counts; an unknown code counts nowhere, reported once.
    GruppiAnno acquisti;
    SommeCodici somme_acquisti;
    bool sconosciuto = false;
    if (somma_acquisti(ctx, *codici, anno, somme_acquisti, [&](const RecIvaAcquisti& r) {
            if (sezione_differita(r.registro) || Valuta::da_double(r.imposta).zero()) return;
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
        gruppi_sospese(ctx, LatoSospese::Acquisti, inizio, fine, acquisti) != STATO_OK)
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

    // Sales: every line without the mark counts, whatever its code.
    GruppiAnno vendite;
    SommeCodici somme_vendite;
    if (somma_vendite(ctx, *codici, anno, somme_vendite, [&](const RecIvaVendite& r) {
            if (!sezione_differita(r.registro) && !Valuta::da_double(r.imposta).zero())
                aggiungi(vendite.non_differite, r.imponibile, r.imposta);
        }) != STATO_OK ||
        gruppi_sospese(ctx, LatoSospese::Vendite, inizio, fine, vendite) != STATO_OK)
        return out;
    SommeCodici corrispettivi;
    if (somma_corrispettivi(ctx, *codici, anno, corrispettivi) != STATO_OK) return out;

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
    s.chiudi();
    out.esito = EsitoLiquidazione::Stampata;
    return out;
}

}  // namespace vat
