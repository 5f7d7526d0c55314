/*
 * Writes the chart of accounts to a print control as a paged document. A small page helper prints
 * the heading and counts lines, and the main function feeds it entries, in one pass by description
 * or in two passes by code, one for each `natura`. The heading must come first because it sets the
 * line count. The document is closed only after the whole chart has been read; a failed read
 * discards it.
 */
#include "accounts/stampa_piano.h"

#include "accounts/piano_conti.h"
#include "accounts/ricerca.h"
#include "core/errori.h"
#include "core/store/archivi.h"
#include "core/testo.h"
#include "core/valuta.h"
#include "core/store/store.h"

namespace accounts {

using namespace core;

namespace {

// Must equal the number of lines intestazione prints, or the page count drifts.
constexpr int RIGHE_INTESTAZIONE = 5;
constexpr int POSIZIONE_LETTURA_PIANO = 2112;

std::string a_destra(const std::string& testo, int larghezza) {
    int n = static_cast<int>(lunghezza_utf8(testo));
    return n >= larghezza ? testo : std::string(static_cast<std::size_t>(larghezza - n), ' ') + testo;
}

std::string importo(double v, int larghezza) { return a_destra(Valuta::da_double(v).formatta(), larghezza); }

// Keeps the page and line position of one document. It holds references, so the context and the
// print control must outlive it.
class Pagine {
public:
    Pagine(Contesto& ctx, ControlloStampa& vsp, const std::string& oggi) : ctx_(ctx), vsp_(vsp), oggi_(oggi) {}

    void intestazione() {
        vsp_.stampa_riga(regola_stampa_piano());
        vsp_.stampa_riga(titolo_stampa_piano(oggi_, pagina_));
        vsp_.stampa_riga(ctx_.rec_dataz_lettura.ragione_sociale);
        vsp_.stampa_riga(regola_stampa_piano());
        vsp_.stampa_riga(INTESTAZIONE_COLONNE_PIANO);
        // Set rather than added to, so the count starts again on a new page.
        indice_ = RIGHE_INTESTAZIONE;
    }
    void riga(const std::string& testo) {
        vsp_.stampa_riga(testo);
        ++indice_;
    }
    // After each entry considered, printed or not.
    void controlla_pagina() {
        if (indice_ <= ctx_.righe_pagina) return;
        vsp_.stampa_riga(regola_stampa_piano());
        vsp_.nuova_pagina();
        ++pagina_;
        intestazione();
    }

private:
    Contesto& ctx_;
    ControlloStampa& vsp_;
    std::string oggi_;
    int pagina_ = 1;
    int indice_ = 0;
};

}  // namespace

std::string regola_stampa_piano() {
    std::string s;
    // An overline takes two bytes in UTF-8, so the 95 characters are 190 bytes long.
    for (int i = 0; i < 95; ++i) s += "\xC2\xAF";
    return s;
}

std::string titolo_stampa_piano(const std::string& oggi, int pagina) {
    // With a date of 10 characters the number starts in column 93, so up to three digits stay
    // within the 95 of the rule.
    return "Data: " + oggi + std::string(24, ' ') + "PIANO DEI CONTI" + std::string(31, ' ') + "Pag. " + " " +
           std::to_string(pagina);
}

std::string riga_stampa_piano(const RecPianoConti& v, OrdineStampa ordine) {
    std::string d = riempi(v.descrizione, 30);
    std::string descrizione;
    // The description part has one width within an order, so the amounts line up: 31 characters
    // here, 32 by ledger, where the indent of 0, 1 or 2 blanks shows the level.
    if (ordine == OrdineStampa::Alfabetico) {
        descrizione = (v.tipo_conto == TIPO_MASTRO ? "*" : " ") + d;
    } else if (v.tipo_conto == TIPO_MASTRO) {
        descrizione = d + "  ";
    } else if (v.tipo_conto == TIPO_CONTO) {
        descrizione = " " + d + " ";
    } else {
        descrizione = "  " + d;
    }
    return descrizione + importo(v.saldo_iniziale, 16) + importo(v.progressivo_dare, 15) +
           importo(v.progressivo_avere, 15) + importo(v.saldo_finale, 16);
}

bool voce_stampata(const std::string& tipo, const OpzioniStampaPiano& o) {
    if (tipo == TIPO_MASTRO || tipo == TIPO_CONTO || tipo == TIPO_SOTTOCONTO || tipo == TIPO_AGENTE) return true;
    if (tipo == TIPO_CLIENTE) return o.clienti;
    if (tipo == TIPO_FORNITORE) return o.fornitori;
    // A kind not named above is left out whatever the options.
    return false;
}

bool stampa_piano_conti(Contesto& ctx, ControlloStampa& vsp, const OpzioniStampaPiano& opzioni,
                        const std::string& oggi) {
    vsp.margine_sinistro(ctx.margine_sinistro);
    vsp.margine_superiore(ctx.margine_superiore);
    vsp.orientamento(ctx.rec_param_lettura.orientamento);
    vsp.inizia_documento();
    vsp.carattere(ctx.carattere_stampa_corrente);
    vsp.dimensione_carattere(ctx.dimensione_carattere_stampa);

    Pagine p(ctx, vsp, oggi);
    p.intestazione();
    File<RecPianoConti>& pc = ctx.hnd_pc;
    int stato = STATO_OK;
    if (opzioni.ordine == OrdineStampa::Alfabetico) {
        auto voci = pc.scorri(IndicePianoConti::Descrizione);
        for (const RecPianoConti& r : voci) {
            if (voce_stampata(r.tipo_conto, opzioni)) p.riga(riga_stampa_piano(r, OrdineStampa::Alfabetico));
            p.controlla_pagina();
        }
        stato = voci.stato();
    } else {
        for (const std::string natura : {NATURA_PATRIMONIALE, NATURA_ECONOMICA}) {
            // Goes straight to the print control, so the page helper does not count it.
            if (natura == NATURA_ECONOMICA) vsp.stampa_riga(" ");  // between the halves, not counted
            std::string mastro = "0";
            auto voci = pc.scorri_da("0", IndicePianoConti::CodiceCompleto);
            for (const RecPianoConti& r : voci) {
                // Entries of the other half are left to the other pass; one with neither value of
                // `natura` is not printed in this order.
                if (r.natura != natura) continue;
                // A blank line opens a new mastro, even when its first entry is then left out by
                // the options.
                if (r.codice_mastro != mastro) {
                    p.riga(" ");
                    mastro = r.codice_mastro;
                }
                if (voce_stampata(r.tipo_conto, opzioni)) p.riga(riga_stampa_piano(r, OrdineStampa::PerMastro));
                p.controlla_pagina();
            }
            stato = voci.stato();
            // Without this stop, the second pass would overwrite the failed status.
            if (stato != STATO_OK) break;
        }
    }
    if (errore_archivio(ctx, stato, OP_LETTURA_DATI, ARCHIVIO_PIANO_CONTI, POSIZIONE_LETTURA_PIANO) != STATO_OK) {
        vsp.azzera();  // a part of the chart would pass for all of it
        return false;
    }
    // Closes the last page; earlier pages got their rule in controlla_pagina.
    vsp.stampa_riga(regola_stampa_piano());
    vsp.fine_documento();
    return true;
}

}  // namespace accounts
