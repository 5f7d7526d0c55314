/*
 * Turns the asset archive into plain rows and renders those rows either as printed lines or as
 * spreadsheet cells. seleziona_elenco is the step that reads the archive; the print and the sheet
 * work from the vector it returns, so both show the same figures. For paper, righe_elenco first
 * builds every line together with the indexes where pages start, and stampa_elenco then replays
 * them on the print control. The residual is worked out from the two amounts at each use and not
 * stored.
 */
#include "assets/elenco.h"

#include "assets/ammortamento.h"
#include "assets/piano.h"
#include "assets/schede.h"
#include "core/errori.h"
#include "core/store/archivi.h"
#include "core/testo.h"

namespace assets {

using core::Valuta;

std::optional<std::vector<VoceElenco>> seleziona_elenco(core::Contesto& ctx, const FiltroElenco& filtro) {
    std::vector<VoceElenco> voci;
    ArchivioBeni ba(ctx);
    if (ba.stato() != core::STATO_OK) return std::nullopt;
    // What a line shows and sums: the other plan tables make up most of a record.
    using R = RecBeneAmmortizzabile;
    core::Selezione<R> sel;
    sel.campi(&R::categoria, &R::classe, &R::note, &R::dismesso, &R::numero_rate, &R::quota_totale,
              &R::rata_contabilizzata);
    if (!filtro.dismessi) sel.dove(&R::dismesso, core::Confronto::Uguale, 0);
    auto beni = ba.scorri(sel);
    for (const auto& rec : beni) {
        // An asset has to pass all three tests. Without filtro.dismessi a nonzero dismesso drops
        // it, in line with the equality with 0 already asked of the selection.
        if ((rec.dismesso != 0 && !filtro.dismessi) || !filtro_uguale(filtro.categoria, rec.categoria) ||
            !filtro_uguale(filtro.classe, rec.classe))
            continue;
        const SommePiano somme = somme_piano(rec);
        voci.push_back({rec.descrizione, rec.categoria, rec.classe, rec.note, rec.dismesso == 1, somme.piano,
                        somme.ammortizzato});
    }
    constexpr int POSIZIONE_LETTURA_ELENCO = 1161;
    // The state is asked after the loop because the range-for cannot tell a scan that broke off
    // from one that reached the end.
    if (core::errore_archivio(ctx, beni.stato(), core::OP_LETTURA_DATI, core::ARCHIVIO_BENI,
                              POSIZIONE_LETTURA_ELENCO) != core::STATO_OK)
        return std::nullopt;  // a part of the assets would pass for all of them
    return voci;
}

namespace {

// The three amount columns, ending under the last letter of their headings; amounts are never cut.
std::string importi(Valuta da, Valuta gia, Valuta residuo) {
    // The widths 14, 16 and 16 add up to the 46 dashes drawn above the totals, so a change here
    // must be made there too.
    return a_destra_intero(da.formatta(), 14) + a_destra_intero(gia.formatta(), 16) +
           a_destra_intero(residuo.formatta(), 16);
}

}  // namespace

RigheElenco righe_elenco(const std::string& ragione_sociale, const std::vector<VoceElenco>& voci, bool note,
                         int righe_pagina) {
    RigheElenco out;
    const std::string regola = riga_macron(LARGHEZZA_REGOLA_ELENCO);
    auto intestazione = [&] {
        out.righe.push_back(regola);
        out.righe.push_back(std::string(33, ' ') + TITOLO_ELENCO);
        out.righe.push_back(ragione_sociale);
        out.righe.push_back(regola);
        out.righe.push_back(INTESTAZIONE_ELENCO);
    };
    intestazione();
    // Counts the lines on the current page and starts from the five that intestazione has just
    // added; a line added to the heading changes this number here and after each page break.
    int contatore = 5;
    Valuta da, gia, residuo;
    for (const VoceElenco& v : voci) {
        da += v.da_ammortizzare;
        gia += v.ammortizzato;
        residuo += v.residuo();
        std::string riga = testo_colonna(v.descrizione, LARGHEZZA_DESCRIZIONE_ELENCO) +
                           importi(v.da_ammortizzare, v.ammortizzato, v.residuo());
        if (v.dismesso) riga += SEGNO_DISMESSO;
        out.righe.push_back(riga);
        ++contatore;
        // The note takes a line of its own and is counted as such; one that senza_spazi leaves
        // empty prints nothing.
        if (note && !core::senza_spazi(v.note).empty()) {
            out.righe.push_back("  " + v.note);
            ++contatore;
        }
        // Tested after the whole asset, so a note stays on its asset's page. With righe_pagina 60
        // and no notes, the 56th asset brings the count to 61, the closing rule becomes the 62nd
        // line and index 62 is stored as the start of the next page.
        if (contatore > righe_pagina) {
            out.righe.push_back(regola);
            out.pagine.push_back(out.righe.size());
            intestazione();
            contatore = 5;
        }
    }
    out.righe.push_back(std::string(LARGHEZZA_DESCRIZIONE_ELENCO, ' ') + std::string(46, '-'));
    out.righe.push_back(std::string(LARGHEZZA_DESCRIZIONE_ELENCO, ' ') + importi(da, gia, residuo));
    return out;
}

void stampa_elenco(core::Contesto& ctx, core::ControlloStampa& vsp, const std::vector<VoceElenco>& voci, bool note,
                   bool anteprima) {
    const RigheElenco r = righe_elenco(ctx.rec_dataz_lettura.ragione_sociale, voci, note,
                                       static_cast<int>(ctx.righe_pagina));
    inizia_stampa_beni(ctx, vsp, anteprima);
    std::size_t pagina = 0;
    for (std::size_t i = 0; i < r.righe.size(); ++i) {
        // The stored indexes ascend, so one cursor advancing with the lines finds each break, and
        // the new page starts before its first heading line is printed.
        if (pagina < r.pagine.size() && r.pagine[pagina] == i) {
            vsp.nuova_pagina();
            ++pagina;
        }
        vsp.stampa_riga(r.righe[i]);
    }
    vsp.fine_documento();
}

void carica_foglio_beni(core::Foglio& foglio, const std::vector<VoceElenco>& voci, bool note) {
    using core::Area;
    // Every step stands alone: one the sheet refuses is skipped and the rest still runs.
    auto passo = [](auto f) {
        try {
            f();
        } catch (const std::exception&) {
        }
    };
    passo([&] { foglio.imposta_testo(1, 1, TITOLO_FOGLIO_ELENCO); });
    passo([&] {
        int c = 1;
        for (const char* t : {"Descrizione", "Categoria", "Classe", "Da ammortizz.", "Già ammortizz.", "Residuo da amm."})
            foglio.imposta_testo(3, c++, t);
        if (note) foglio.imposta_testo(3, 7, "Note");
    });
    // The last row in use: 3 is the headings' row, so the first asset goes to row 4. With two
    // assets n ends at 5 and the totals go to row 6.
    int n = 3;
    for (const VoceElenco& v : voci) {
        const int r = ++n;
        auto testo = [&](int c, const std::string& t) { passo([&] { foglio.imposta_testo(r, c, t); }); };
        auto numero = [&](int c, Valuta x) { passo([&] { foglio.imposta_numero(r, c, x.in_double()); }); };
        testo(1, v.descrizione);
        testo(2, v.categoria);
        testo(3, v.classe);
        numero(4, v.da_ammortizzare);
        numero(5, v.ammortizzato);
        numero(6, v.residuo());
        if (note) testo(7, v.note);
        // The mark goes in the first free column after the amounts: 8 when the notes fill 7,
        // otherwise 7.
        if (v.dismesso) testo(note ? 8 : 7, SEGNO_DISMESSO);
    }
    passo([&] { foglio.imposta_carattere({1, 1, 3, 8}, "ARIAL", 10, true); });
    passo([&] {
        foglio.seleziona({4, 4, n + 1, 8});
        foglio.imposta_formato_selezione(FORMATO_IMPORTI_FOGLIO);
    });
    passo([&] { foglio.adatta_colonne({1, 1, n, 8}); });
    for (int c = 4; c <= 6; ++c) {
        // One asset or many, the column is summed; with none the total is a plain 0.
        passo([&] {
            // Without assets the area would run from row 4 back to row 3 and take in the total's
            // own cell.
            if (n >= 4) foglio.imposta_formula(n + 1, c, "Sum(" + core::riferimento_area({4, c, n, c}) + ")");
            else foglio.imposta_numero(n + 1, c, 0);
        });
        passo([&] { foglio.imposta_bordo_superiore({n + 1, c, n + 1, c}); });
    }
    passo([&] { foglio.imposta_carattere({n + 1, 4, n + 1, 6}, "ARIAL", 10, true); });
    passo([&] { foglio.imposta_cella_attiva(1, 1); });
}

}  // namespace assets
