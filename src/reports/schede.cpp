/*
 * Builds the account card, the dated list of an account's journal lines, as window cells and as a
 * print. For the windows, righe_scheda keeps each line's journal key beside its cells, and
 * righe_movimento or immagine_riga take such a key back to the whole entry or its document;
 * consegna_immagine leaves the image request in the context. For the print, stampa_schede picks
 * the chart entries and hands them one by one to a StampaSchede, which keeps the running balance
 * and the page's line count.
 */
#include "reports/schede.h"

#include <algorithm>
#include <cstdlib>

#include "accounts/nomi_conti.h"
#include "core/errori.h"
#include "core/print/colonne.h"
#include "core/store/file_dati.h"
#include "core/testo.h"
#include "journal/colonne.h"
#include "journal/movimenti.h"
#include "journal/somme.h"
#include "vat/stampa_registri.h"

namespace reports {

using core::RecMovContabile;
using core::Valuta;
using core::a_destra;
using core::a_sinistra;
using core::a_sinistra_tagliato;

namespace {

// The journal's days to the end: a card lists every line from its date on.
constexpr const char* FINE_GIORNALE = "99991231";
constexpr const char* CHIAVE_CONTROLLO_ANNO = "1";
constexpr std::size_t LARGHEZZA_REGOLA = 96;
// The number of lines intestazione prints; a line added there must be counted here, or pages break
// too late.
constexpr int RIGHE_INTESTAZIONE = 8;

// A stored number's leading digits as a number (0 when there are none).
double valore(const std::string& testo) { return std::strtod(journal::protocollo_mostrato(testo).c_str(), nullptr); }

// The print's "####,###,##0.00": every amount with its own sign, 0,00 included.
std::string importo_stampa(Valuta v) { return v.formatta(); }

}  // namespace

bool ha_scheda(const std::string& t) { return t == "s" || t == "c" || t == "f" || t == "ag"; }

std::optional<accounts::VoceTrovata> conto_con_scheda(core::Contesto& ctx, const std::string& nome) {
    auto v = accounts::cerca_voce(ctx, nome);
    if (!v || !ha_scheda(v->voce.tipo_conto)) return std::nullopt;
    return v;
}

std::array<std::string, 4> saldi_scheda(const core::RecPianoConti& voce) {
    return {Valuta::da_double(voce.saldo_iniziale).formatta(), Valuta::da_double(voce.progressivo_dare).formatta(),
            Valuta::da_double(voce.progressivo_avere).formatta(), Valuta::da_double(voce.saldo_finale).formatta()};
}

std::array<std::string, 7> celle_scheda(const RecMovContabile& r) {
    return {journal::data_mostrata(r.data_registrazione),
            journal::numero_documento_mostrato(r.tipo_documento, r.numero_documento),
            journal::data_mostrata(r.data_documento),
            journal::protocollo_mostrato(r.numero_protocollo),
            r.descrizione,
            core::importo_mostrato(r.importo_dare),
            core::importo_mostrato(r.importo_avere)};
}

int righe_scheda(core::Contesto& ctx, const std::string& codice, const std::string& dalla,
                 std::vector<RigaScheda>& out) {
    out.clear();
    using R = RecMovContabile;
    const int s = journal::righe_conto(
        ctx, codice, journal::Periodo{dalla, FINE_GIORNALE, {}}, POSIZIONE_LETTURA_SCHEDA,
        [&](const R& r, const std::string& chiave) { out.push_back({chiave, celle_scheda(r)}); }, &R::numero_documento,
        &R::data_documento, &R::numero_protocollo, &R::descrizione, &R::importo_dare, &R::importo_avere);
    // A read that fails partway may already have added lines; they are dropped so that a cut card
    // is not taken for a full one.
    if (s != core::STATO_OK) out.clear();
    return s;
}

std::string riga_movimento(const std::string& nome, double dare, double avere, const std::string& codice) {
    return a_sinistra_tagliato(nome, 30) + a_destra(core::importo_mostrato(dare), 14) +
           a_destra(core::importo_mostrato(avere), 14) + std::string(10, ' ') + codice;
}

// Reads back the code that riga_movimento puts last, so nothing may be appended after it there. It
// takes the final five bytes and holds for codes of up to five characters: a row ending in "00005"
// gives "00005", and the blanks before a shorter code are stripped.
std::string codice_riga_movimento(const std::string& riga) {
    return riga.size() < 5 ? std::string{} : core::senza_spazi(riga.substr(riga.size() - 5));
}

namespace {

// The line `chiave` of the journal, with only `campi` read.
template <class... T>
std::optional<RecMovContabile> leggi_riga(core::Contesto& ctx, const std::string& chiave, T RecMovContabile::*... campi) {
    core::File<RecMovContabile> mc;
    if (chiave.empty() || core::apri_mov_contabili(ctx, mc) != core::STATO_OK) return std::nullopt;
    core::Selezione<RecMovContabile> sel;
    sel.campi(campi...);
    RecMovContabile r;
    const int s = mc.leggi_uguale(chiave, r, sel);
    core::chiudi_mov_contabili(ctx, mc);
    if (s != core::STATO_OK) return std::nullopt;
    return r;
}

}  // namespace

// Goes from one line to its registration number and from there to the whole entry. An empty result
// stands for an unknown key as well as for a failed read.
std::vector<std::string> righe_movimento(core::Contesto& ctx, const std::string& chiave) {
    auto r = leggi_riga(ctx, chiave, &RecMovContabile::numero_registrazione);
    if (!r) return {};
    journal::MovimentoRegistrato m;
    {
        journal::PrimaNota pn(ctx);
        if (pn.stato() != core::STATO_OK || pn.leggi(r->numero_registrazione, m) != core::STATO_OK) return {};
    }
    accounts::NomiConti nomi(ctx, POSIZIONE_LETTURA_SCHEDA);
    std::vector<std::string> out;
    for (const auto& riga : m.righe)
        out.push_back(riga_movimento(nomi(riga.rec.codice_conto), riga.rec.importo_dare, riga.rec.importo_avere,
                                     riga.rec.codice_conto));
    // A failed name lookup does not stop the loop, so it is checked afterwards and the rows built
    // so far are thrown away.
    if (nomi.fallita()) return {};
    return out;
}

// The document type decides which number finds the image: "fa" and "ca" go by protocol number,
// "fv" and "cv" by document number. An "fv" with document number 12 and protocol 40 gives tipo 2,
// numero 12. A number without leading digits counts as 0 and gives no image.
std::optional<ImmagineDocumento> immagine_documento(const RecMovContabile& r) {
    ImmagineDocumento d;
    d.registro = static_cast<int16_t>(std::atoi(r.registro_iva.c_str()));
    if (r.tipo_documento == "fa" || r.tipo_documento == "ca") {
        d.tipo = 1;
        d.numero = valore(r.numero_protocollo);
    } else if (r.tipo_documento == "fv" || r.tipo_documento == "cv") {
        d.tipo = 2;
        d.numero = valore(r.numero_documento);
    } else {
        return std::nullopt;
    }
    if (d.numero == 0) return std::nullopt;
    return d;
}

std::optional<ImmagineDocumento> immagine_riga(core::Contesto& ctx, const std::string& chiave) {
    using R = RecMovContabile;
    auto r = leggi_riga(ctx, chiave, &R::tipo_documento, &R::numero_documento, &R::numero_protocollo, &R::registro_iva);
    if (!r) return std::nullopt;
    return immagine_documento(*r);
}

void consegna_immagine(core::Contesto& ctx, const ImmagineDocumento& d) {
    ctx.chiave_immagine = d.numero;
    ctx.protocollo_immagine = d.registro;
    ctx.tipo_documento_immagine = d.tipo;
    ctx.registra_immagine = 1;
}

// ---- The card print

std::string regola_macron(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += vat::MACRON;
    return s;
}

std::string regola_scheda() { return regola_macron(LARGHEZZA_REGOLA); }

std::string titolo_scheda(const std::string& oggi, const std::string& dalla_testo, int pagina) {
    return "Data: " + oggi + std::string(22, ' ') + "SCHEDA CONTABILE" + std::string(6, ' ') + "Dalla data: " +
           dalla_testo + std::string(6, ' ') + (pagina == 1 ? "Pag. " : "Pag.  ") + std::to_string(pagina);
}

// Two print lines for one posting; saldo is the balance after it, worked out by the caller. The
// widths match the heading lines in intestazione: the amounts end at columns 62, 77 and 93, under
// Dare, Avere and Saldo, so widths and headings change together.
std::array<std::string, 2> righe_stampa_scheda(const RecMovContabile& r, Valuta saldo) {
    const std::string p = journal::protocollo_mostrato(r.numero_protocollo);
    return {a_sinistra(journal::data_mostrata(r.data_registrazione), 10) + " " +
                a_sinistra_tagliato(journal::numero_documento_mostrato(r.tipo_documento, r.numero_documento), 17) +
                a_sinistra(journal::data_mostrata(r.data_documento), 10) + " " +
                a_sinistra(p.empty() ? std::string{} : " " + p, 6),
            std::string(11, ' ') + a_sinistra_tagliato(r.descrizione, 36) +
                a_destra(core::importo_mostrato(r.importo_dare), 15) +
                a_destra(core::importo_mostrato(r.importo_avere), 15) + a_destra(importo_stampa(saldo), 16)};
}

// The left column totals the printed period, the right one shows the figures stored in the chart.
// m, the widest left amount, keeps the right column straight: with m = 8 the first line has 14 + 5
// + 8 = 27 characters before it, the others 7 + 8 + 12 = 27.
std::array<std::string, 4> totali_scheda(Valuta dare, Valuta avere, const core::RecPianoConti& voce) {
    const std::string d = importo_stampa(dare), a = importo_stampa(avere), s = importo_stampa(dare - avere);
    const std::size_t m = std::max({core::lunghezza_utf8(d), core::lunghezza_utf8(a), core::lunghezza_utf8(s)});
    auto anno = [](double v) { return a_destra(importo_stampa(Valuta::da_double(v)), 16); };
    const std::string dopo(12, ' ');
    return {"Totali periodo" + std::string(5 + m, ' ') + "Saldo iniz. : " + anno(voce.saldo_iniziale),
            "Dare : " + a_destra(d, m) + dopo + "Prog. dare  : " + anno(voce.progressivo_dare),
            "Avere: " + a_destra(a, m) + dopo + "Prog. Avere : " + anno(voce.progressivo_avere),
            "Saldo: " + a_destra(s, m) + dopo + "Saldo Finale: " + anno(voce.saldo_finale)};
}

namespace {

// Prints the cards of one run. The year control is read once and shared by the cards, while
// balance, totals and page number start afresh in each call of scheda. The context, print control
// and options are held by reference and must outlive the object.
class StampaSchede {
public:
    StampaSchede(core::Contesto& ctx, core::ControlloStampa& vsp, const OpzioniSchede& o) : ctx_(ctx), vsp_(vsp), o_(o) {
        // An unreadable year control is reported and counts as empty: no opening entry is taken off.
        const int s = ctx.hnd_ct.leggi_uguale(CHIAVE_CONTROLLO_ANNO, ct_);
        if (s != core::STATO_OK) {
            ct_ = {};
            core::errore_archivio(ctx, s, core::OP_LETTURA_DATI, core::ARCHIVIO_CT, POSIZIONE_CONTROLLO_ANNO);
        }
    }

    // One card; false when its lines could not be read (reported).
    bool scheda(const std::string& codice, const core::RecPianoConti& voce) {
        Valuta saldo = Valuta::da_double(voce.saldo_iniziale), dare, avere;
        bool apertura_tolta = false;
        int pagina = 1;
        intestazione(voce, pagina);
        // Dates are text in year, month, day order, so comparing strings compares days. For 2024
        // this is "20240101", and a line of "20231231" can print but does not move the balance.
        const std::string primo_gennaio = ctx_.anno_lavoro + "0101";
        const bool apertura = ct_.bilancio_apertura == core::FLAG_ESEGUITO;
        using R = RecMovContabile;
        // Reads from the start of the journal and not from o_.dalla: the year's lines before the
        // period have to pass through saldo, or the first printed balance would leave them out.
        const int s = journal::righe_conto(
            ctx_, codice, journal::Periodo{"", FINE_GIORNALE, {}}, POSIZIONE_LETTURA_SCHEDA,
            [&](const R& r, const std::string&) {
                if (r.data_registrazione >= primo_gennaio)
                    saldo += Valuta::da_double(r.importo_dare) - Valuta::da_double(r.importo_avere);
                // The opening entry restates the opening balance the card starts from: taken off once.
                if (apertura && !apertura_tolta && r.data_registrazione == ct_.data_bilancio_apertura &&
                    r.tipo_documento == journal::CAUSALE_BILANCIO_APERTURA) {
                    // With an opening balance of 100,00, the opening entry's 100,00 dare brings
                    // saldo to 200,00 and this takes it back to 100,00. It comes before the period
                    // test, so it also happens when the opening entry is not printed.
                    saldo -= Valuta::da_double(voce.saldo_iniziale);
                    apertura_tolta = true;
                }
                // Both ends of the period are included. Lines outside it have done their part in
                // the balance, but are not printed, counted or added to the totals.
                if (r.data_registrazione > o_.alla || r.data_registrazione < o_.dalla) return;
                for (auto& t : righe_stampa_scheda(r, saldo)) vsp_.stampa_riga(std::move(t));
                righe_ += 2;
                // Tested after the posting is out, so a page can run over by one posting: with
                // righe_pagina at 60, 26 postings make 8 + 52 = 60 and stay, the 27th makes 62 and
                // breaks. If that was the last one, the totals stand under a fresh heading.
                if (righe_ > ctx_.righe_pagina) {
                    vsp_.stampa_riga(regola_scheda());
                    vsp_.nuova_pagina();
                    intestazione(voce, ++pagina);
                }
                dare += Valuta::da_double(r.importo_dare);
                avere += Valuta::da_double(r.importo_avere);
            },
            &R::numero_documento, &R::data_documento, &R::numero_protocollo, &R::descrizione, &R::importo_dare,
            &R::importo_avere);
        if (s != core::STATO_OK) return false;
        vsp_.stampa_riga(regola_scheda());
        for (auto& t : totali_scheda(dare, avere, voce)) vsp_.stampa_riga(std::move(t));
        vsp_.stampa_riga(regola_scheda());
        return true;
    }

private:
    void intestazione(const core::RecPianoConti& voce, int pagina) {
        vsp_.stampa_riga(regola_scheda());
        vsp_.stampa_riga(titolo_scheda(o_.oggi, o_.dalla_testo, pagina));
        vsp_.stampa_riga(a_sinistra_tagliato(ctx_.rec_dataz_lettura.ragione_sociale, 40) + std::string(20, ' ') +
                         "Alla  data: " + o_.alla_testo);
        vsp_.stampa_riga("Conto: " + voce.descrizione);
        vsp_.stampa_riga(regola_scheda());
        vsp_.stampa_riga("Data reg.  N. doc.          Data doc.   Prot.");
        vsp_.stampa_riga(std::string(11, ' ') +
                         "Descrizione movimento                          Dare          Avere           Saldo");
        vsp_.stampa_riga(" ");
        righe_ = RIGHE_INTESTAZIONE;
    }

    core::Contesto& ctx_;
    core::ControlloStampa& vsp_;
    const OpzioniSchede& o_;
    core::RecControlloAnno ct_;
    int righe_ = 0;
};

// Kind "ag" prints together with "f". Uno gives false, since a single card is read by its code and
// does not pass through this choice.
bool del_gruppo(SchedeDaStampare quali, const std::string& tipo) {
    switch (quali) {
        case SchedeDaStampare::Sottoconti: return tipo == "s";
        case SchedeDaStampare::Clienti: return tipo == "c";
        case SchedeDaStampare::Fornitori: return tipo == "f" || tipo == "ag";
        case SchedeDaStampare::Uno: break;
    }
    return false;
}

}  // namespace

// Once inizia_stampa has run, each way out closes the print: fine_documento when the cards are
// done, stampa_non_riuscita when a read failed. If the filters leave no entry, the document still
// ends normally and the result is true.
bool stampa_schede(core::Contesto& ctx, core::ControlloStampa& vsp, const OpzioniSchede& o) {
    core::inizia_stampa(ctx, vsp);
    StampaSchede stampa(ctx, vsp, o);
    if (o.quali == SchedeDaStampare::Uno) {
        core::RecPianoConti voce;
        const int s = ctx.hnd_pc.leggi_uguale(o.codice, voce);
        if (s != core::STATO_OK) {
            core::errore_archivio(ctx, s, core::OP_LETTURA_DATI, core::ARCHIVIO_PIANO_CONTI, POSIZIONE_LETTURA_SCHEDA);
            return core::stampa_non_riuscita(vsp);
        }
        if (!stampa.scheda(o.codice, voce)) return core::stampa_non_riuscita(vsp);
        vsp.fine_documento();
        return true;
    }
    // The chart in name order; the cards are chosen from the fields the filters read, and each card's entry is read
    // whole only when it prints.
    struct Scelta {
        std::string codice;
        core::RecPianoConti voce;
    };
    std::vector<Scelta> scelte;
    {
        using P = core::RecPianoConti;
        core::Selezione<P> sel;
        // Besides the filters' fields, these are what a card uses for its heading, balance and
        // totals. The entry is passed on as read here, so a field that scheda starts to use has to
        // be added to this list.
        sel.campi(&P::descrizione, &P::tipo_conto, &P::saldo_iniziale, &P::progressivo_dare, &P::progressivo_avere,
                  &P::saldo_finale);
        auto voci = ctx.hnd_pc.scorri(core::IndicePianoConti::Descrizione, sel);
        for (const P& v : voci) {
            // An account with 500,00 on both sides and a final balance of 0 is dropped here but
            // would pass solo_movimentati below; with both options set an entry has to meet both.
            if (o.solo_saldo_non_zero && v.saldo_finale == 0) continue;
            if (!del_gruppo(o.quali, v.tipo_conto)) continue;
            if (o.solo_movimentati && v.progressivo_dare == 0 && v.progressivo_avere == 0) continue;
            scelte.push_back({ctx.hnd_pc.chiave_record(), v});
        }
        // A failed read ends the loop just as the end of the chart does, so this status is what
        // tells a cut list from a full one. No card has printed yet at this point.
        if (voci.stato() != core::STATO_OK) {
            core::errore_archivio(ctx, voci.stato(), core::OP_LETTURA_DATI, core::ARCHIVIO_PIANO_CONTI,
                                  POSIZIONE_LETTURA_SCHEDA);
            return core::stampa_non_riuscita(vsp);
        }
    }
    for (std::size_t i = 0; i < scelte.size(); ++i) {
        // Each card starts a page of its own; the last leaves no empty page behind.
        if (i > 0) vsp.nuova_pagina();
        // The first card that fails ends the run; the ones after it are not tried.
        if (!stampa.scheda(scelte[i].codice, scelte[i].voce)) return core::stampa_non_riuscita(vsp);
    }
    vsp.fine_documento();
    return true;
}

}  // namespace reports
