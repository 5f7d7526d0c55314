/*
 * Lays out asset records as cards of text lines and prints them. stampa_schede picks the assets,
 * opens the document through inizia_stampa_beni and sends it the lines that righe_scheda builds,
 * one card at a time. The layout functions count characters, not bytes, so that accented texts
 * keep the columns straight. A card's totals are summed from the record itself, while its rows
 * come from a Piano rebuilt from the same record. The document is ended only after the reads have
 * succeeded.
 */
#include "assets/schede.h"

#include "assets/ammortamento.h"
#include "assets/piano.h"
#include "core/errori.h"
#include "core/store/archivi.h"
#include "core/testo.h"

namespace assets {

using core::Valuta;

namespace {

constexpr char32_t MACRON = 0x00AF;

std::string spazi(std::size_t n) { return std::string(n, ' '); }

// Blanks before a title of `lunghezza` characters in `larghezza`: half the rest, halves to the even number.
std::size_t rientro_centrato(std::size_t lunghezza, std::size_t larghezza) {
    // A title as wide as the card or wider starts at the margin; the test also keeps the unsigned
    // subtraction below from wrapping round.
    if (lunghezza >= larghezza) return 0;
    const std::size_t resto = larghezza - lunghezza;
    std::size_t k = resto / 2;
    // Only an odd rest leaves a half to settle: 7 gives 3, which is odd and goes up to 4, while 5
    // gives 2, which stays. An even rest such as 6 keeps its exact half, 3.
    if (resto % 2 != 0 && k % 2 != 0) ++k;
    return k;
}

std::string importo(double valore) { return Valuta::da_double(valore).formatta(); }

// A plan row: the year's digits, then each column right-aligned in its width.
std::string riga_piano(const Piano& piano, int i) {
    struct Colonna {
        int colonna;
        std::size_t larghezza;
    };
    // The widths follow the headings of INTESTAZIONE_PIANO_SCHEDA: after a four-digit year they
    // add 87 characters, 91 in all. A width changed here needs the same change in that heading.
    static constexpr Colonna colonne[] = {
        {COL_COSTO, 15},           {COL_PERC_ORDINARIA, 7},   {COL_RIDUZIONE_AUMENTO, 7},
        {COL_PERC_TOTALE, 7},      {COL_QUOTA_ORDINARIA, 15}, {COL_PERC_ANTICIPATA, 6},
        {COL_QUOTA_ANTICIPATA, 15}, {COL_QUOTA_TOTALE, 15},
    };
    std::string riga = testo_cella(piano, i, COL_ANNO);
    for (const Colonna& c : colonne) riga += a_destra_intero(testo_cella(piano, i, c.colonna), c.larghezza);
    if (piano.righe[static_cast<std::size_t>(i)].rata_contabilizzata) riga += " ammort.";
    return riga;
}

}  // namespace

// The macron takes two bytes in UTF-8, so the line is built character by character: 96 of them
// make a string of 192 bytes.
std::string riga_macron(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) core::aggiungi_utf8(s, MACRON);
    return s;
}

std::string testo_colonna(const std::string& testo, std::size_t n) {
    std::string s = core::primi_caratteri(testo, n);
    // The text is cut before this subtraction, which is unsigned: with a text longer than n it
    // would wrap to a huge count of blanks.
    return s + spazi(n - core::lunghezza_utf8(s));
}

std::string a_destra_intero(const std::string& testo, std::size_t n) {
    const std::size_t l = core::lunghezza_utf8(testo);
    return l >= n ? testo : spazi(n - l) + testo;
}

// Margins, orientation and preview are set before the document starts, the font after it. With
// `anteprima` false the control's preview setting is left alone, so a caller that must have it off
// turns it off first. The caller also closes the document, with fine_documento or, to drop it,
// azzera.
void inizia_stampa_beni(core::Contesto& ctx, core::ControlloStampa& vsp, bool anteprima) {
    vsp.margine_sinistro(ctx.margine_sinistro);
    vsp.margine_superiore(ctx.margine_superiore);
    vsp.orientamento(ctx.rec_param_lettura.orientamento);
    if (anteprima) vsp.anteprima(true);
    vsp.inizia_documento();
    vsp.carattere(ctx.carattere_stampa_corrente);
    vsp.dimensione_carattere(static_cast<float>(ctx.dimensione_carattere_stampa));
}

// A flag counts as booked only when it is exactly 1. A last row below 0 skips the loop and leaves
// both sums at zero.
SommePiano somme_piano(const RecBeneAmmortizzabile& rec) {
    SommePiano s;
    const int ultima = ultima_riga_record(rec);
    for (int i = 0; i <= ultima; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const Valuta quota = Valuta::da_double(rec.quota_totale[k]);
        s.piano += quota;
        if (rec.rata_contabilizzata[k] == 1) s.ammortizzato += quota;
    }
    return s;
}

TotaliScheda totali_scheda(const RecBeneAmmortizzabile& rec) {
    TotaliScheda t;
    const SommePiano s = somme_piano(rec);
    t.piano = s.piano;
    t.ammortizzato = s.ammortizzato;
    // The rest is worked out in ten-thousandths, as an integer, so that the cut at 0,006 is exact.
    const int64_t r = (t.piano - t.ammortizzato).decimillesimi();
    // Whole cents, towards minus infinity; what lies below the cent decides.
    int64_t centesimi = r / 100;
    // Integer division drops towards zero, so a negative rest needs one step down: -150 gives -1
    // and then -2, which makes `sotto` 50 and the result -0,02.
    if (r % 100 < 0) --centesimi;
    const int64_t sotto = r - centesimi * 100;
    // A rest of 12,3459 has 59 below the cent and becomes 12,34; 12,3460 has 60 and becomes 12,35.
    t.residuo = Valuta::da_centesimi(sotto < 60 ? centesimi : centesimi + 1);
    return t;
}

// With a four-digit year both forms put 93 characters before the number, so up to three digits end
// within the card's 96. A negative number gets no blank, as its sign takes that place.
std::string riga_azienda_numerata(const std::string& ragione_sociale, int numero, const std::string& anno) {
    if (anno.empty()) {
        const std::string n = std::to_string(numero);
        return testo_colonna(ragione_sociale, LARGHEZZA_AZIENDA_NUMERATA) + (numero >= 0 ? " " + n : n);
    }
    return testo_colonna(ragione_sociale, LARGHEZZA_AZIENDA_NUMERATA_ANNO) + anno + "/" +
           core::formato_intero(numero);
}

std::vector<std::string> righe_scheda(const core::Contesto& ctx, const RecBeneAmmortizzabile& rec,
                                      const std::string& riga_azienda, const OpzioniScheda& opzioni) {
    const auto& az = ctx.rec_dataz_lettura;
    const std::string regola = riga_macron(LARGHEZZA_SCHEDA);
    std::vector<std::string> r;
    r.push_back(regola);
    const std::string titolo = "SCHEDA BENE AMMORTIZZABILE: " + rec.descrizione;
    r.push_back(spazi(rientro_centrato(core::lunghezza_utf8(titolo), LARGHEZZA_SCHEDA)) + titolo);
    r.push_back(riga_azienda);
    if (opzioni.intestazione_completa) {
        r.push_back(az.indirizzo);
        r.push_back(az.citta);
        r.push_back("P.IVA " + az.partita_iva);
    }
    r.push_back(regola);
    r.push_back("Categoria: " + testo_colonna(rec.categoria, 30) + "  Classe: " + rec.classe);
    r.push_back("Data: " + rec.data_acquisto + "  Rif. doc.: " + rec.riferimento_documento);
    // Amounts pad to their 14 characters but are never cut.
    auto sinistra = [](double v) {
        const std::string s = importo(v);
        return s.size() >= 14 ? s : s + spazi(14 - s.size());
    };
    r.push_back("Importo: " + sinistra(rec.costo) + "Importo già amm.: " + sinistra(rec.importo_gia_ammortizzato) +
                "Importo da amm.: " + sinistra(rec.importo_da_ammortizzare));
    r.push_back(rec.note);
    r.push_back("");
    r.push_back(INTESTAZIONE_PIANO_SCHEDA);
    const Piano piano = piano_da_record(rec);
    for (int i = 0; i <= piano.ultima_riga(); ++i) {
        r.push_back(riga_piano(piano, i));
        const std::string& nota = piano.righe[static_cast<std::size_t>(i)].nota_rata;
        // A note made only of blanks gets no line, even when notes are asked for.
        if (opzioni.note_rate && !core::senza_spazi(nota).empty()) r.push_back(spazi(5) + nota);
    }
    r.push_back("");
    const TotaliScheda t = totali_scheda(rec);
    // This is the sum of the plan's rows, not the amount stored in the record, which stands on the
    // line with the cost. The three labels are all 24 characters long, so the amounts end in one
    // column.
    r.push_back("Importo da ammortizzare:" + a_destra_intero(t.piano.formatta(), 14));
    r.push_back("Importo ammortizzato:   " + a_destra_intero(t.ammortizzato.formatta(), 14));
    r.push_back("Residuo da ammortizzare:" + a_destra_intero(t.residuo.formatta(), 14));
    r.push_back("");
    if (rec.dismesso == 1) r.push_back("Bene dismesso: " + rec.data_dismissione + " " + rec.note_dismissione);
    return r;
}

namespace {

constexpr int POSIZIONE_LETTURA_SCHEDE = 1162;

void stampa_righe(core::ControlloStampa& vsp, const std::vector<std::string>& righe) {
    for (const auto& riga : righe) vsp.stampa_riga(riga);
}

}  // namespace

// A single asset is read before the document starts, so a failure there leaves nothing to undo.
// The other runs print while they read and have to clear the control if the read breaks off.
EsitoSchede stampa_schede(core::Contesto& ctx, core::ControlloStampa& vsp, const RichiestaSchede& r) {
    if (r.numerazione && r.primo_foglio == 0) {
        ctx.beep();
        ctx.messaggio(MSG_PRIMO_FOGLIO_ZERO, core::MSG_ATTENZIONE, "Errore");
        return EsitoSchede::PrimoFoglioZero;
    }
    const std::string& ragione_sociale = ctx.rec_dataz_lettura.ragione_sociale;
    if (r.giro == GiroSchede::Singolo) {
        if (r.descrizione.empty()) return EsitoSchede::Vuoto;
        RecBeneAmmortizzabile rec;
        {
            ArchivioBeni ba(ctx);
            if (ba.stato() != core::STATO_OK) return EsitoSchede::Fallite;
            const int s = ba.cerca(r.descrizione, rec);
            if (s == core::STATO_NON_TROVATO) {
                ctx.beep();
                return EsitoSchede::NonTrovato;
            }
            if (core::errore_archivio(ctx, s, core::OP_LETTURA_DATI, core::ARCHIVIO_BENI, POSIZIONE_LETTURA_SCHEDE) !=
                core::STATO_OK)
                return EsitoSchede::Fallite;
        }
        inizia_stampa_beni(ctx, vsp, r.anteprima);
        stampa_righe(vsp, righe_scheda(ctx, rec, ragione_sociale, r.opzioni));
        vsp.fine_documento();
        return EsitoSchede::Stampate;
    }
    // One less than the first sheet, because the number goes up before it is used: a first sheet
    // of 5 starts from 4 and the first card gets 5.
    int foglio = r.primo_foglio - 1;
    {
        ArchivioBeni ba(ctx);
        if (ba.stato() != core::STATO_OK) return EsitoSchede::Fallite;
        // The document starts before the filters are applied: a category and class that match no
        // asset still give a document without cards and the outcome Stampate.
        inizia_stampa_beni(ctx, vsp, r.anteprima);
        bool prima = true;
        auto beni = ba.scorri();
        for (const auto& rec : beni) {
            if (r.giro == GiroSchede::CategoriaClasse &&
                (!filtro_uguale(r.categoria, rec.categoria) || !filtro_uguale(r.classe, rec.classe)))
                continue;
            std::string riga_azienda = ragione_sociale;
            if (r.giro == GiroSchede::Tutti) {
                ++foglio;
                if (r.numerazione)
                    riga_azienda = riga_azienda_numerata(ragione_sociale, foglio, r.con_anno ? ctx.anno_lavoro : "");
            }
            // Each card on a page of its own, and no empty page after the last.
            if (!prima) vsp.nuova_pagina();
            prima = false;
            stampa_righe(vsp, righe_scheda(ctx, rec, riga_azienda, r.opzioni));
        }
        // The status must be looked at before the document is ended, since a broken read leaves
        // the loop just as the last asset does.
        if (core::errore_archivio(ctx, beni.stato(), core::OP_LETTURA_DATI, core::ARCHIVIO_BENI,
                                  POSIZIONE_LETTURA_SCHEDE) != core::STATO_OK) {
            vsp.azzera();  // the cards of a part of the assets would pass for all of them
            return EsitoSchede::Fallite;
        }
    }
    vsp.fine_documento();
    return EsitoSchede::Stampate;
}

}  // namespace assets
