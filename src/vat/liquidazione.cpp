#include "vat/liquidazione.h"

#include <cctype>
#include <map>

#include "accounts/iva_sospesa.h"
#include "core/errori.h"
#include "core/messaggi.h"
#include "core/print/colonne.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "core/store/records/iva_acquisti.h"
#include "core/store/records/iva_corrispettivi.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/records/iva_vendite.h"
#include "core/store/records/saldi_iva.h"
#include "core/testo.h"
#include "vat/codici_iva.h"

namespace vat {

using namespace core;
using core::a_destra;
using core::a_sinistra;
using core::a_sinistra_tagliato;

namespace {

std::string maiuscolo(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string ripeti(const char* c, int volte) {
    std::string s;
    for (int i = 0; i < volte; ++i) s += c;
    return s;
}

std::string importo(Valuta v) { return a_destra(v.formatta(), COLONNA_IMPORTO); }

// A quotient rounded half away from zero.
int64_t dividi_arrotondando(__int128 n, __int128 d) {
    const bool negativo = (n < 0) != (d < 0);
    if (n < 0) n = -n;
    if (d < 0) d = -d;
    const __int128 q = (n + d / 2) / d;
    return static_cast<int64_t>(negativo ? -q : q);
}

// Opens with `apri`, hands every selected record to `per_record`, closes; the status that stopped the scan,
// reported, or 0.
template <class R, class F>
int scorri_file(Contesto& ctx, int (*apri)(Contesto&, File<R>&), int (*chiudi)(Contesto&, File<R>&), int archivio,
                int posizione, const Selezione<R>& sel, F&& per_record) {
    File<R> h;
    int s = apri(ctx, h);
    if (s != STATO_OK) return s;  // reported by the open
    {
        auto scansione = h.scorri(File<R>::Indice::Primaria, sel);
        for (const R& r : scansione) per_record(r);
        s = errore_archivio(ctx, scansione.stato(), OP_LETTURA_DATI, archivio, posizione);
    }
    chiudi(ctx, h);
    return s;
}

// Register lines of the filter's months (and section, when given).
template <class R>
Selezione<R>& per_mesi(Selezione<R>& sel, const FiltroRegistro& f) {
    sel.dove(&R::mese, Confronto::AlMeno, f.mese_da).dove(&R::mese, Confronto::AlPiu, f.mese_a);
    if (!f.sezione.empty()) {
        if (f.differite)
            sel.dove(&R::registro, Confronto::AlMeno, f.sezione).dove(&R::registro, Confronto::AlPiu, f.sezione + "x");
        else
            sel.dove(&R::registro, Confronto::Uguale, f.sezione);
    }
    return sel;
}

template <class R>
bool conta_riga(const R& r, const FiltroRegistro& f) {
    if (!f.differite && sezione_differita(r.registro)) return false;
    // The bounds above take "1" to "1x"; only those two are the section's.
    return f.sezione.empty() || r.registro == f.sezione || r.registro == f.sezione + "x";
}

FormatoRegistro formato(const char* form, const char* didascalia, int rientro, int base_codici) {
    FormatoRegistro f{.tipo = TipoRegistro::Acquisti,
                      .form = form,
                      .didascalia = didascalia,
                      .titolo_fisso = "",
                      .carattere_regola = MACRON,
                      .larghezza_regola = LARGHEZZA_RIGA_INTESTAZIONE,
                      .larghezza_regola_totali = LARGHEZZA_RIGA_SEZIONE,
                      .colonna_pagina = 0,
                      .colonna_anno_pagina = 0,
                      .intestazioni_colonne = {},
                      .base_posizione_codici = base_codici,
                      .posizione_codice_riga = 0,
                      .prefisso_definitiva = "",
                      .posizione_definitiva = 0,
                      .anno_pagina_sempre_attivo = false,
                      .suffisso_anno_pagina = "",
                      .rientro_titolo = rientro};
    return f;
}

const FormatoRegistro FORMATI_LIQUIDAZIONE[] = {
    formato("LIQIVA", "Liquidazione Iva", 28, POSIZIONE_CODICI_LIQUIDAZIONE),
    formato("LIQIVA1", "Liquidazione Iva annuale senza iva differita", 35, 1001),
    formato("LIQIVA2", "Liquidazione Iva annuale con iva differita", 35, 971),
    formato("LIQIVASR", "Liquidazione iva singolo registro", 22, 1111),
};

}  // namespace

// ---- Sums ----

std::optional<std::size_t> slot_codice(const TabellaRegistro& t, const std::string& codice) {
    const std::string chiave = maiuscolo(codice);
    for (std::size_t n = 0; n < t.size(); ++n) {
        const std::string& c = t[n].codice.codice_iva;
        if (!c.empty() && maiuscolo(c) == chiave) return n;
    }
    return std::nullopt;
}

bool SommeCodici::aggiungi(const TabellaRegistro& t, const std::string& codice, double imp, double iva) {
    const auto n = slot_codice(t, codice);
    if (!n) return false;
    imponibile[*n] += Valuta::da_double(imp);
    imposta[*n] += Valuta::da_double(iva);
    return true;
}

FiltroRegistro filtro_periodo(const PeriodoIva& p, const std::string& sezione) {
    FiltroRegistro f;
    f.mese_da = p.mesi.front();
    f.mese_a = p.mesi.back();
    f.sezione = sezione;
    return f;
}

int somma_acquisti(Contesto& ctx, const TabellaRegistro& t, const FiltroRegistro& f, SommeCodici& s,
                   const std::function<void(const RecIvaAcquisti&)>& ogni_riga) {
    Selezione<RecIvaAcquisti> sel;
    sel.campi(&RecIvaAcquisti::mese, &RecIvaAcquisti::imponibile, &RecIvaAcquisti::codice_iva,
              &RecIvaAcquisti::imposta, &RecIvaAcquisti::registro);
    return scorri_file(ctx, apri_iva_acquisti, chiudi_iva_acquisti, ARCHIVIO_IVA_ACQUISTI,
                       POSIZIONE_SCANSIONE_LIQUIDAZIONE, per_mesi(sel, f), [&](const RecIvaAcquisti& r) {
                           if (!conta_riga(r, f)) return;
                           s.aggiungi(t, r.codice_iva, r.imponibile, r.imposta);
                           if (ogni_riga) ogni_riga(r);
                       });
}

int somma_vendite(Contesto& ctx, const TabellaRegistro& t, const FiltroRegistro& f, SommeCodici& s,
                  const std::function<void(const RecIvaVendite&)>& ogni_riga) {
    Selezione<RecIvaVendite> sel;
    sel.campi(&RecIvaVendite::mese, &RecIvaVendite::imponibile, &RecIvaVendite::codice_iva, &RecIvaVendite::imposta,
              &RecIvaVendite::registro);
    return scorri_file(ctx, apri_iva_vendite, chiudi_iva_vendite, ARCHIVIO_IVA_VENDITE,
                       POSIZIONE_SCANSIONE_LIQUIDAZIONE + 2, per_mesi(sel, f), [&](const RecIvaVendite& r) {
                           if (!conta_riga(r, f)) return;
                           s.aggiungi(t, r.codice_iva, r.imponibile, r.imposta);
                           if (ogni_riga) ogni_riga(r);
                       });
}

int somma_corrispettivi(Contesto& ctx, const TabellaRegistro& t, const FiltroRegistro& f, SommeCodici& s) {
    Selezione<RecIvaCorrispettivi> sel;
    sel.campi(&RecIvaCorrispettivi::mese, &RecIvaCorrispettivi::imponibile, &RecIvaCorrispettivi::codice_iva,
              &RecIvaCorrispettivi::imposta, &RecIvaCorrispettivi::registro);
    sel.dove(&RecIvaCorrispettivi::codice_iva, Confronto::Diverso, std::string{});
    FiltroRegistro tutte = f;
    tutte.differite = true;  // receipts carry no deferred mark
    return scorri_corrispettivi(ctx, per_mesi(sel, tutte), [&](const RecIvaCorrispettivi& r) {
        if (r.codice_iva.empty() || !conta_riga(r, tutte)) return;
        s.aggiungi(t, r.codice_iva, r.imponibile, r.imposta);
    });
}

int scorri_corrispettivi(Contesto& ctx, const Selezione<RecIvaCorrispettivi>& sel,
                         const std::function<void(const RecIvaCorrispettivi&)>& per_riga) {
    return scorri_file(ctx, apri_iva_corrispettivi, chiudi_iva_corrispettivi, ARCHIVIO_IVA_CORRISPETTIVI,
                       POSIZIONE_SCANSIONE_LIQUIDAZIONE + 4, sel, per_riga);
}

// ---- Deferred items ----

ClasseSospesa classifica_sospesa(const PeriodoIva& p, const std::string& riferimento, const std::string& incasso) {
    if (sospesa_nel_periodo(p, riferimento, incasso)) return ClasseSospesa::NelPeriodo;
    if (riferimento >= p.inizio && riferimento <= p.fine) return ClasseSospesa::Successiva;
    return ClasseSospesa::Fuori;
}

int scorri_sospese(Contesto& ctx, LatoSospese lato, const Selezione<RecIvaSospesa>& sel,
                   const std::function<void(const RecIvaSospesa&)>& per_voce) {
    const bool acquisti = lato == LatoSospese::Acquisti;
    return scorri_file(ctx, acquisti ? accounts::apri_iva_sospesa_fornitori : accounts::apri_iva_sospesa,
                       acquisti ? accounts::chiudi_iva_sospesa_fornitori : accounts::chiudi_iva_sospesa,
                       acquisti ? ARCHIVIO_IVA_SOSPESA_FORNITORI : ARCHIVIO_IVA_SOSPESA,
                       POSIZIONE_SCANSIONE_LIQUIDAZIONE + (acquisti ? 1 : 3), sel, per_voce);
}

int somma_sospese(Contesto& ctx, LatoSospese lato, const PeriodoIva& p, const std::string& sezione,
                  SommeSospese& s) {
    auto data = lato == LatoSospese::Acquisti ? &RecIvaSospesa::data_registrazione : &RecIvaSospesa::data_documento;
    Selezione<RecIvaSospesa> sel;
    sel.campi(data, &RecIvaSospesa::data_incasso, &RecIvaSospesa::imponibile, &RecIvaSospesa::imposta,
              &RecIvaSospesa::registro);
    // Neither class takes an item dated after the period.
    sel.dove(data, Confronto::AlPiu, p.fine);
    if (!sezione.empty()) sel.dove(&RecIvaSospesa::registro, Confronto::Uguale, sezione);
    return scorri_sospese(ctx, lato, sel, [&](const RecIvaSospesa& r) {
        switch (classifica_sospesa(p, r.*data, r.data_incasso)) {
        case ClasseSospesa::NelPeriodo:
            s.imponibile_periodo += Valuta::da_double(r.imponibile);
            s.imposta_periodo += Valuta::da_double(r.imposta);
            break;
        case ClasseSospesa::Successiva:
            s.imponibile_successivo += Valuta::da_double(r.imponibile);
            s.imposta_successiva += Valuta::da_double(r.imposta);
            break;
        case ClasseSospesa::Fuori:
            break;
        }
    });
}

// ---- The print ----

StampaLiquidazione::StampaLiquidazione(Contesto& ctx, ControlloStampa& vsp, const FormatoRegistro& f,
                                       const OpzioniRegistro& o, int larghezza_sezione, bool descrizioni)
    : o_(o), s_(ctx, vsp, f, o_), larghezza_sezione_(larghezza_sezione), descrizioni_(descrizioni) {}

void StampaLiquidazione::intestazione() {
    s_.intestazione(false);
    s_.riga(" ");
}

void StampaLiquidazione::nuova_pagina() {
    s_.pagina_riepilogo();
    s_.riga(" ");
}

std::string StampaLiquidazione::riga_sezione() const { return ripeti(MACRON, larghezza_sezione_); }
std::string StampaLiquidazione::riga_importi() const {
    return std::string(COLONNA_DESCRIZIONE, ' ') + ripeti(MACRON, 2 * COLONNA_IMPORTO + 5);
}

std::string riga_aliquota(const RecCodiceIva& codice, Valuta imponibile, Valuta imposta, bool descrizione) {
    // A rate is a figure: never cut.
    std::string r = a_sinistra(aliquota_semplice(codice.aliquota), 4) + std::string(13, ' ') + importo(imponibile) +
                    importo(imposta);
    if (descrizione) r += "  " + codice.descrizione;
    return r;
}

std::string riga_esente(const std::string& descrizione, Valuta imponibile, int larghezza) {
    return a_sinistra_tagliato(descrizione, static_cast<std::size_t>(larghezza)) + importo(imponibile);
}

std::string riga_totale(Valuta imponibile, Valuta imposta, const std::string& etichetta) {
    return a_sinistra(etichetta, COLONNA_DESCRIZIONE) + importo(imponibile) + importo(imposta);
}

const FormatoEsenti ESENTI_PERIODICA{COLONNA_DESCRIZIONE, COLONNA_IMPORTO, "Articolo             Imponibile  ", "", 1};
const FormatoEsenti ESENTI_ANNUALE{15, COLONNA_IMPORTO, "Articolo           Imponibile  ", "", 2};
const FormatoEsenti ESENTI_DIFFERITA{25, 16, "Articolo                       Imponibile  ", "Totale", 1};

std::string riga_saldo(const std::string& etichetta, Valuta v) {
    return a_sinistra(etichetta, 19) + a_destra(v.formatta(), COLONNA_SALDO);
}

namespace {

bool con_importi(const SommeCodici& s, std::size_t n) { return !s.imponibile[n].zero() || !s.imposta[n].zero(); }

}  // namespace

void testata_sezione(StampaLiquidazione& s, const std::string& titolo, const std::string& sottotitolo) {
    s.riga(titolo);
    s.riga(s.riga_sezione());
    s.riga(sottotitolo);
    s.riga(INTESTAZIONE_ALIQUOTE);
}

TotaliSezione stampa_aliquote(StampaLiquidazione& s, const TabellaRegistro& t, const SommeCodici& somme,
                              bool indetraibili, const std::string& etichetta_totale) {
    TotaliSezione tot;
    for (std::size_t n = 0; n < t.size(); ++n) {
        const RecCodiceIva& c = t[n].codice;
        if (!con_importi(somme, n) || c.aliquota == 0 || (c.percentuale_indetraibile > 0) != indetraibili) continue;
        s.riga(riga_aliquota(c, somme.imponibile[n], somme.imposta[n], s.descrizioni()));
        tot.imponibile += somme.imponibile[n];
        tot.imposta += somme.imposta[n];
    }
    s.riga(s.riga_sezione());
    s.riga(riga_totale(tot.imponibile, tot.imposta, etichetta_totale));
    return tot;
}

Valuta stampa_esenti(StampaLiquidazione& s, const TabellaRegistro& t, const SommeCodici& somme,
                     const FormatoEsenti& f) {
    s.riga("  ");
    s.riga("ESENTE - NON SOGGETTO");
    s.riga(f.intestazione);
    Valuta totale;
    for (std::size_t n = 0; n < t.size(); ++n) {
        if (somme.imponibile[n].zero() || t[n].codice.aliquota != 0 || t[n].codice.codice_iva.empty()) continue;
        s.riga(a_sinistra_tagliato(t[n].codice.descrizione, static_cast<std::size_t>(f.descrizione)) +
               a_destra(somme.imponibile[n].formatta(), static_cast<std::size_t>(f.importo)));
        totale += somme.imponibile[n];
    }
    s.riga(s.riga_sezione());
    s.riga(a_sinistra(f.etichetta_totale, static_cast<std::size_t>(f.descrizione)) +
           a_destra(totale.formatta(), static_cast<std::size_t>(f.importo)));
    s.riga(s.riga_sezione());
    for (int i = 0; i < f.righe_finali; ++i) s.riga(" ");
    return totale;
}

namespace {

// The deferred block under a normal section: its row, the rule, the total with it added.
void blocco_differito(StampaLiquidazione& s, const char* ultima, Valuta imponibile, Valuta imposta,
                      TotaliSezione& tot) {
    s.riga("Operazioni con");
    s.riga("iva differita ");
    s.riga("e con imposta");
    s.riga(ultima);
    s.riga("corrente periodo " + importo(imponibile) + importo(imposta));
    s.riga(s.riga_importi());
    tot.imponibile += imponibile;
    tot.imposta += imposta;
    s.riga(riga_totale(tot.imponibile, tot.imposta));
}

}  // namespace

Valuta stampa_acquisti(StampaLiquidazione& s, const TabellaRegistro& t, const SommeCodici& somme,
                       const SommeSospese& sospese, const FormatoEsenti& esenti) {
    testata_sezione(s, "                   IVA ACQUISTI", "IVA NORMALE");
    TotaliSezione tot = stampa_aliquote(s, t, somme, false);
    s.riga(s.riga_sezione());
    if (!sospese.imposta_periodo.zero()) {
        blocco_differito(s, "detraibile nel", sospese.imponibile_periodo, sospese.imposta_periodo, tot);
        s.riga(s.riga_sezione());
    }
    const Valuta iva_acquisti = tot.imposta;

    s.riga("  ");
    s.riga("IVA INDETRAIBILE");
    s.riga(INTESTAZIONE_ALIQUOTE);
    stampa_aliquote(s, t, somme, true);
    s.riga(s.riga_sezione());
    stampa_esenti(s, t, somme, esenti);
    return iva_acquisti;
}

Valuta stampa_vendite(StampaLiquidazione& s, const TabellaRegistro& t, const SommeCodici& somme,
                      const SommeSospese& sospese, const FormatoEsenti& esenti) {
    testata_sezione(s, "                   IVA VENDITE ", "IVA NORMALE");
    TotaliSezione tot = stampa_aliquote(s, t, somme, false);
    if (!sospese.imposta_periodo.zero())
        blocco_differito(s, "esigibile nel", sospese.imponibile_periodo, sospese.imposta_periodo, tot);
    s.riga(s.riga_sezione());
    stampa_esenti(s, t, somme, esenti);
    return tot.imposta;
}

Valuta stampa_corrispettivi(StampaLiquidazione& s, const TabellaRegistro& t, const SommeCodici& somme,
                            bool descrizioni) {
    s.riga("                  CORRISPETTIVI");
    s.riga(s.riga_sezione());
    s.riga(INTESTAZIONE_ALIQUOTE);
    TotaliSezione tot;
    for (std::size_t n = 0; n < t.size(); ++n) {
        if (!con_importi(somme, n)) continue;
        const RecCodiceIva& c = t[n].codice;
        std::string r = c.aliquota != 0
                            ? riga_aliquota(c, somme.imponibile[n], somme.imposta[n], false)
                            : riga_esente(c.descrizione, somme.imponibile[n]) + importo(somme.imposta[n]);
        if (descrizioni) r += "  " + c.descrizione;
        s.riga(r);
        tot.imponibile += somme.imponibile[n];
        tot.imposta += somme.imposta[n];
    }
    s.riga(s.riga_sezione());
    s.riga(riga_totale(tot.imponibile, tot.imposta));
    s.riga(s.riga_sezione());
    s.riga("  ");
    return tot.imposta;
}

// ---- Apportionment ----

int somma_acquisti_ventilazione(Contesto& ctx, const TabellaRegistro& t, const FiltroRegistro& f,
                                const std::array<std::string, 5>& esclusi, int posizione, SommeCodici& s) {
    Selezione<RecIvaAcquisti> sel;
    sel.campi(&RecIvaAcquisti::mese, &RecIvaAcquisti::imponibile, &RecIvaAcquisti::codice_iva,
              &RecIvaAcquisti::imposta, &RecIvaAcquisti::registro);
    FiltroRegistro tutte = f;
    tutte.differite = true;  // neither section nor deferred mark is looked at
    // One look-up per code met, reported once: the table does not change under a run.
    std::map<std::string, bool> conta;
    return scorri_file(ctx, apri_iva_acquisti, chiudi_iva_acquisti, ARCHIVIO_IVA_ACQUISTI,
                       POSIZIONE_SCANSIONE_LIQUIDAZIONE, per_mesi(sel, tutte), [&](const RecIvaAcquisti& r) {
                           auto [it, nuovo] = conta.try_emplace(r.codice_iva, false);
                           if (nuovo) {
                               int stato = STATO_OK;
                               auto c = cerca_codice(ctx, r.codice_iva, &stato);
                               errore_archivio(ctx, stato, OP_LETTURA_DATI, ARCHIVIO_CODICI_IVA, posizione);
                               bool escluso = false;
                               for (const std::string& e : esclusi) escluso = escluso || (!e.empty() && e == r.codice_iva);
                               it->second = c && c->percentuale_indetraibile == 0 && c->aliquota > 0 && !escluso;
                           }
                           if (it->second) s.aggiungi(t, r.codice_iva, r.imponibile, r.imposta);
                       });
}

std::vector<VoceVentilazione> ripartisci_corrispettivi(const TabellaRegistro& t, const SommeCodici& acquisti,
                                                       Valuta importo_corrispettivi) {
    Valuta totale;
    for (std::size_t n = 0; n < t.size(); ++n) totale += acquisti.imponibile[n] + acquisti.imposta[n];
    std::vector<VoceVentilazione> voci;
    if (totale <= Valuta()) return voci;
    for (std::size_t n = 0; n < t.size(); ++n) {
        if (acquisti.imponibile[n] <= Valuta()) continue;
        const double aliquota = t[n].codice.aliquota;
        // (taxable + VAT) × amount ÷ total, then less its VAT: ÷ (100 + rate) × 100; kept at four decimals.
        const __int128 quota = static_cast<__int128>((acquisti.imponibile[n] + acquisti.imposta[n]).decimillesimi()) *
                               importo_corrispettivi.decimillesimi();
        const int64_t aliquota_d = Valuta::da_double(aliquota).decimillesimi();
        const __int128 divisore = static_cast<__int128>(totale.decimillesimi()) * (100 * Valuta::SCALA + aliquota_d);
        VoceVentilazione v;
        v.aliquota = aliquota;
        v.imponibile = Valuta::da_decimillesimi(dividi_arrotondando(quota * 100 * Valuta::SCALA, divisore));
        v.imposta = iva_riga(v.imponibile, aliquota);
        voci.push_back(v);
    }
    return voci;
}

Valuta stampa_ventilazione(StampaLiquidazione& s, const std::vector<VoceVentilazione>& voci, bool acquisti_nulli,
                           int righe_finali) {
    s.riga("           VENTILAZIONE IVA CORRISPETTIVI");
    s.riga(s.riga_sezione());
    s.riga(INTESTAZIONE_ALIQUOTE);
    if (acquisti_nulli) s.riga(MSG_VENTILAZIONE_NULLA);
    TotaliSezione tot;
    for (const VoceVentilazione& v : voci) {
        tot.imponibile += v.imponibile;
        tot.imposta += v.imposta;
        if (v.imposta <= Valuta()) continue;
        RecCodiceIva c;
        c.aliquota = v.aliquota;
        s.riga(riga_aliquota(c, v.imponibile, v.imposta, false));
    }
    s.riga(s.riga_sezione());
    s.riga(riga_totale(tot.imponibile, tot.imposta));
    for (int i = 0; i < righe_finali; ++i) s.riga(" ");
    return tot.imposta;
}

// ---- Balance ----

Valuta arrotonda_euro(Valuta v) {
    return Valuta::da_decimillesimi(dividi_arrotondando(v.decimillesimi(), Valuta::SCALA) * Valuta::SCALA);
}

Saldo calcola_saldo(const DatiSaldo& d) {
    Saldo s;
    s.precedente = d.precedente;
    s.acquisti = d.arrotonda ? arrotonda_euro(d.acquisti) : d.acquisti;
    s.vendite = d.arrotonda ? arrotonda_euro(d.vendite) : d.vendite;
    s.corrispettivi = d.arrotonda ? arrotonda_euro(d.corrispettivi) : d.corrispettivi;
    s.detraibile = s.acquisti;
    s.pro_rata = d.pro_rata;
    if (d.pro_rata) {
        // percentage × VAT ÷ 100, to the cent
        s.detraibile = Valuta::da_centesimi(
            dividi_arrotondando(static_cast<__int128>(s.acquisti.decimillesimi()) * *d.pro_rata, 100 * 100));
        if (d.arrotonda) s.detraibile = arrotonda_euro(s.detraibile);
    }
    s.saldo = s.precedente + s.detraibile - s.vendite - s.corrispettivi;
    if (d.tasso_interessi && *d.tasso_interessi > Valuta() && s.saldo < Valuta() && s.saldo.assoluto() > d.minimo) {
        const Valuta debito = s.saldo.assoluto();
        // rate (1/10000 %) × debit (1/10000 €) ÷ 100, to the cent
        s.interessi = Valuta::da_centesimi(dividi_arrotondando(
            static_cast<__int128>(debito.decimillesimi()) * d.tasso_interessi->decimillesimi(),
            static_cast<__int128>(100) * Valuta::SCALA * 100));
        s.totale_a_debito = *s.interessi + debito;
    }
    return s;
}

void stampa_saldo(StampaLiquidazione& s, const Saldo& saldo) {
    s.riga(riga_saldo(saldo.precedente >= Valuta() ? "Credito precedente:" : "Debito precedente :",
                      saldo.precedente.assoluto()));
    s.riga(riga_saldo("Iva acquisti:", saldo.acquisti));
    if (saldo.pro_rata) {
        // "##0" in three columns; a longer text keeps its first three characters.
        std::string p = std::to_string(*saldo.pro_rata);
        p = p.size() > 3 ? p.substr(0, 3) : std::string(3 - p.size(), ' ') + p;
        s.riga("Pro-rata " + p + "%" + a_destra(saldo.detraibile.formatta(), 21));
    }
    s.riga(riga_saldo("Iva vendite:", saldo.vendite));
    if (saldo.mostra_corrispettivi) s.riga(riga_saldo("Iva corrispettivi:", saldo.corrispettivi));
    s.riga(s.riga_sezione());
    s.riga(riga_saldo(saldo.saldo >= Valuta() ? ETICHETTA_CREDITO : ETICHETTA_DEBITO, saldo.saldo.assoluto()));
    if (saldo.interessi) {
        s.riga(riga_saldo("Interessi:", *saldo.interessi));
        s.riga(s.riga_sezione());
        s.riga(riga_saldo("Totale a debito:", saldo.totale_a_debito));
    }
    s.riga(s.riga_sezione());
    s.riga(" ");
}

Valuta saldo_da_registrare(const Saldo& saldo, Valuta minimo) {
    return saldo.saldo > Valuta() || saldo.saldo.assoluto() < minimo ? saldo.saldo : Valuta();
}

void stampa_successive(StampaLiquidazione& s, const SommeSospese& acquisti, const SommeSospese& vendite) {
    auto blocco = [&](const char* intestazione, const char* imp, const SommeSospese& v) {
        s.riga("Operazioni effettuate nel");
        s.riga("periodo corrente ma con");
        s.riga(std::string(intestazione) + imp + "       Imposta");
        s.riga("periodi successivi    " + a_destra(v.imponibile_successivo.formatta(), 13) +
               a_destra(v.imposta_successiva.formatta(), 14));
        s.riga(s.riga_sezione());
    };
    if (!acquisti.imposta_successiva.zero()) {
        blocco("imposta detraibile nei    ", "     Imp.", acquisti);
        s.riga(" ");
    }
    if (!vendite.imposta_successiva.zero()) blocco("imposta esigibile nei    ", "      Imp.", vendite);
}

void stampa_note(StampaLiquidazione& s, const std::string& nota1, const std::string& nota2) {
    for (const std::string* n : {&nota1, &nota2})
        if (!n->empty()) s.riga(core::primi_caratteri(*n, MAX_NOTA));
}

const FormatoRegistro& formato_liquidazione(TipoLiquidazione tipo) {
    return FORMATI_LIQUIDAZIONE[static_cast<int>(tipo)];
}

TabellaRegistro carica_codici_liquidazione(Contesto& ctx, TipoLiquidazione tipo) {
    return carica_codici_iva(ctx, formato_liquidazione(tipo));
}

RecSaldiIva leggi_saldi_liquidazione(Contesto& ctx, int posizione) {
    RecSaldiIva saldi;
    File<RecSaldiIva> si;
    if (apri_saldi_iva(ctx, si) != STATO_OK) return RecSaldiIva{};
    const int s = si.leggi_uguale(CHIAVE_SALDI_IVA, saldi);
    errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_SALDI_IVA, posizione);
    chiudi_saldi_iva(ctx, si);
    return s == STATO_OK ? saldi : RecSaldiIva{};
}

// ---- The periodic settlement ----

std::string titolo_liquidazione(const Contesto& ctx, TipoPeriodo tipo, int numero) {
    const std::string periodo = tipo == TipoPeriodo::Mensile
                                    ? "Mese: " + ctx.nomi_mesi[static_cast<std::size_t>(numero)]
                                    : std::to_string(numero) + "° Trimestre";
    return TITOLO_LIQUIDAZIONE + periodo + "  Anno: " + ctx.anno_lavoro;
}

bool controlla_importo_ventilazione(Contesto& ctx, bool ventilazione, Valuta importo) {
    if (!ventilazione || importo > Valuta()) return true;
    ctx.messaggio(MSG_IMPORTO_MANCANTE, MSG_ATTENZIONE, TITOLO_ERRORE);
    return false;
}

bool controlla_liquidazione(Contesto& ctx, const OpzioniLiquidazione& o) {
    if (!controlla_importo_ventilazione(ctx, o.ventilazione, o.importo_corrispettivi)) return false;
    const bool mensile = o.tipo == TipoPeriodo::Mensile;
    return o.numero >= 1 && o.numero <= (mensile ? 12 : 4) && o.righe_salto >= 0 &&
           o.righe_salto <= MAX_RIGHE_SALTO && o.percentuale_pro_rata >= 0 && o.percentuale_pro_rata <= MAX_PRO_RATA &&
           o.tasso_interessi >= Valuta() && o.tasso_interessi <= Valuta::da_centesimi(MAX_TASSO_INTERESSI_CENTESIMI);
}

RisultatoLiquidazione liquida_periodo(Contesto& ctx, ControlloStampa& vsp, const OpzioniLiquidazione& o) {
    RisultatoLiquidazione out;
    if (!controlla_liquidazione(ctx, o)) {
        out.esito = EsitoLiquidazione::Rifiutata;
        return out;
    }
    const bool mensile = o.tipo == TipoPeriodo::Mensile;
    const TabellaRegistro tabella = carica_codici_liquidazione(ctx);
    const RecSaldiIva saldi = leggi_saldi_liquidazione(ctx);
    const PeriodoIva periodo = periodo_iva(ctx.anno_lavoro, o.tipo, o.numero);

    OpzioniRegistro r;
    r.intestazione = o.intestazione;
    r.anteprima = o.anteprima;
    r.righe_salto = o.righe_salto;
    r.titolo = titolo_liquidazione(ctx, o.tipo, o.numero);
    StampaLiquidazione s(ctx, vsp, formato_liquidazione(TipoLiquidazione::Periodica), r,
                         o.descrizioni ? LARGHEZZA_RIGA_SEZIONE_DESCRIZIONI : LARGHEZZA_RIGA_SEZIONE, o.descrizioni);
    s.intestazione();
    RecSaldiIva copia = saldi;
    DatiSaldo d;
    d.precedente = Valuta::da_double(campo_saldi(copia, periodo.campo_saldo));
    d.minimo = Valuta::da_double(ctx.rec_param_lettura.importo_minimo_iva);

    const FiltroRegistro filtro = filtro_periodo(periodo);
    SommeCodici acquisti;
    SommeSospese sospese_acquisti;
    if (somma_acquisti(ctx, tabella, filtro, acquisti) != STATO_OK ||
        somma_sospese(ctx, LatoSospese::Acquisti, periodo, {}, sospese_acquisti) != STATO_OK)
        return out;
    d.acquisti = stampa_acquisti(s, tabella, acquisti, sospese_acquisti);

    SommeCodici vendite;
    SommeSospese sospese_vendite;
    if (somma_vendite(ctx, tabella, filtro, vendite) != STATO_OK ||
        somma_sospese(ctx, LatoSospese::Vendite, periodo, {}, sospese_vendite) != STATO_OK)
        return out;
    d.vendite = stampa_vendite(s, tabella, vendite, sospese_vendite);

    if (o.ventilazione) {
        // The purchases of the year up to the period's end.
        FiltroRegistro anno = filtro;
        anno.mese_da = "01";
        SommeCodici base;
        const int posizione = mensile ? POSIZIONE_VENTILAZIONE_MENSILE : POSIZIONE_VENTILAZIONE_MENSILE + o.numero;
        if (somma_acquisti_ventilazione(ctx, tabella, anno, o.codici_esclusi, posizione, base) != STATO_OK) return out;
        const auto voci = ripartisci_corrispettivi(tabella, base, o.importo_corrispettivi);
        d.corrispettivi = stampa_ventilazione(s, voci, voci.empty());
    } else {
        SommeCodici corrispettivi;
        if (somma_corrispettivi(ctx, tabella, filtro, corrispettivi) != STATO_OK) return out;
        d.corrispettivi = stampa_corrispettivi(s, tabella, corrispettivi, o.descrizioni);
    }

    d.arrotonda = o.arrotonda;
    if (o.pro_rata) d.pro_rata = o.percentuale_pro_rata;
    if (o.interessi) d.tasso_interessi = o.tasso_interessi;
    out.saldo = calcola_saldo(d);
    stampa_saldo(s, out.saldo);
    stampa_successive(s, sospese_acquisti, sospese_vendite);
    stampa_note(s, o.nota1, o.nota2);
    s.chiudi();
    out.esito = EsitoLiquidazione::Stampata;

    if (o.definitiva)
        out.scrittura = imposta_saldo_iva(ctx, campo_del_periodo(o.tipo, o.numero),
                                          saldo_da_registrare(out.saldo, d.minimo), POSIZIONE_SALDO_LETTURA,
                                          POSIZIONE_SALDO_SCRITTURA);
    return out;
}

}  // namespace vat
