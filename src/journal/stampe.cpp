#include "journal/stampe.h"

#include <algorithm>

#include "core/contatori.h"
#include "core/errori.h"
#include "core/print/colonne.h"
#include "core/store/file_dati.h"
#include "core/valuta.h"
#include "journal/colonne.h"
#include "journal/libro_giornale.h"
#include "journal/somme.h"
#include "journal/vista.h"

namespace journal {

using core::a_destra;
using core::a_sinistra;

namespace {

// Page header of six lines, the page end tested after each journal line.
class Pagine {
public:
    Pagine(core::Contesto& ctx, core::ControlloStampa& vsp, std::string titolo, std::string colonne,
           std::string colonne2)
        : ctx_(ctx), vsp_(vsp), titolo_(std::move(titolo)), colonne_(std::move(colonne)),
          colonne2_(std::move(colonne2)) {
        intestazione();
    }
    void riga(const std::string& t, int conta = 1) {
        vsp_.stampa_riga(t);
        righe_ += conta;
    }
    void fine_riga_giornale() {
        if (righe_ <= ctx_.righe_pagina) return;
        vsp_.stampa_riga(regola_giornale());
        vsp_.nuova_pagina();
        ++pagina_;
        intestazione();
    }

private:
    void intestazione() {
        vsp_.stampa_riga(regola_giornale());
        vsp_.stampa_riga(titolo_ + "Pag.  " + std::to_string(pagina_));
        vsp_.stampa_riga(ctx_.rec_dataz_lettura.ragione_sociale);
        vsp_.stampa_riga(regola_giornale());
        vsp_.stampa_riga(colonne_);
        vsp_.stampa_riga(colonne2_);
        righe_ = 6;
    }
    core::Contesto& ctx_;
    core::ControlloStampa& vsp_;
    std::string titolo_, colonne_, colonne2_;
    int pagina_ = 1;
    int righe_ = 0;
};

std::string documento(const core::RecMovContabile& r) {
    std::string p = protocollo_mostrato(r.numero_protocollo);
    return a_sinistra(numero_documento_mostrato(r.tipo_documento, r.numero_documento), 17) +
           a_sinistra(data_mostrata(r.data_documento), 10) + (p.empty() ? std::string{} : a_destra(p, 6));
}

}  // namespace

bool stampa_controllo(core::Contesto& ctx, core::ControlloStampa& vsp, int64_t numero_iniziale,
                      const std::string& oggi) {
    inizia_stampa(ctx, vsp);
    Pagine pagine(ctx, vsp, "Data: " + oggi + std::string(22, ' ') + "CONTROLLO PRIMA NOTA" + std::string(28, ' '),
                  "N.    Data reg.    N. doc.          Data doc.   Prot.",
                  "  Descrizione movimento                Conto                                    Dare         Avere");
    core::File<core::RecMovContabile> mc;
    int s = core::apri_mov_contabili(ctx, mc);  // a failed opening is reported there and prints the frame alone
    if (s == core::STATO_OK) {
        std::string ultima = "0";
        const int64_t da = std::max<int64_t>(numero_iniziale, 1);
        NomiConti nomi(ctx, 776);
        // Lines of earlier years (carried over) are left out by the query.
        core::Selezione<core::RecMovContabile> sel;
        campi_stampati(sel).dove(&core::RecMovContabile::data_registrazione, core::Confronto::AlMeno,
                                 ctx.anno_lavoro);
        auto righe = mc.scorri_da(core::chiave_con_zeri(da), core::IndiceMovContabile::Primaria, sel);
        for (const core::RecMovContabile& r : righe) {
            if (r.numero_registrazione != ultima) {
                pagine.riga(regola_giornale());
                ultima = r.numero_registrazione;
            }
            const std::string& chiave = mc.chiave_record();
            pagine.riga(chiave.substr(chiave.size() > 6 ? chiave.size() - 6 : 0) + "  " +
                        a_sinistra(data_mostrata(r.data_registrazione), 10) + " " + documento(r));
            pagine.riga(seconda_riga(r, nomi.nome(r.codice_conto)));
            pagine.fine_riga_giornale();
        }
        s = righe.stato();
        core::chiudi_mov_contabili(ctx, mc);
        if (s != core::STATO_OK) {
            core::errore_archivio(ctx, s, core::OP_LETTURA_DATI, core::ARCHIVIO_MOV_CONTABILI,
                                  POSIZIONE_LETTURA_CONTROLLO);
            return stampa_non_riuscita(vsp);
        }
    }
    vsp.stampa_riga(regola_giornale());
    vsp.fine_documento();
    return true;
}

bool stampa_prima_nota(core::Contesto& ctx, core::ControlloStampa& vsp, const std::string& dalla,
                       const std::string& alla, const std::string& filtro, const std::string& oggi) {
    inizia_stampa(ctx, vsp);
    Pagine pagine(ctx, vsp, "Data: " + oggi + std::string(27, ' ') + "PRIMA NOTA" + std::string(33, ' '),
                  "Data reg.  N. doc.          Data doc.   Prot.",
                  "  Descrizione movimento                Conto                                    Dare          Avere");
    const bool tutti = filtro == FILTRO_TUTTE_LE_CAUSALI;
    core::Valuta dare, avere, dare_periodo, avere_periodo;
    // All types carry the year's lines before the first date in the progressive totals.
    if (tutti) {
        SommePeriodo prima;
        if (somme_periodo(ctx, prima_del(ctx, dalla), prima, POSIZIONE_LETTURA_PER_DATE) != core::STATO_OK)
            return stampa_non_riuscita(vsp);
        dare = prima.totale.dare;
        avere = prima.totale.avere;
    }
    Periodo periodo{dalla, alla, {}};
    if (!tutti) periodo.tipi = {filtro};
    std::string ultima = "0";
    NomiConti nomi(ctx, 653);
    core::Selezione<core::RecMovContabile> sel;
    const int s = detail::righe_giornale(
        ctx, periodo, POSIZIONE_LETTURA_PER_DATE, campi_stampati(sel),
        [&](const core::RecMovContabile& r, const std::string&) {
            if (r.numero_registrazione != ultima) {
                pagine.riga(regola_giornale());
                ultima = r.numero_registrazione;
            }
            pagine.riga(a_sinistra(data_mostrata(r.data_registrazione), 10) + " " + documento(r));
            pagine.riga(seconda_riga(r, nomi.nome(r.codice_conto)));
            pagine.fine_riga_giornale();
            if (r.importo_dare != 0) dare_periodo += core::Valuta::da_double(r.importo_dare);
            if (r.importo_avere != 0) avere_periodo += core::Valuta::da_double(r.importo_avere);
        });
    if (s != core::STATO_OK) return stampa_non_riuscita(vsp);
    dare += dare_periodo;
    avere += avere_periodo;
    vsp.stampa_riga(regola_giornale());
    const std::string dp = dare_periodo.formatta();
    if (tutti) {
        vsp.stampa_riga("Totali periodo     " + std::string(dp.size(), ' ') + "Totali progressivi ");
        vsp.stampa_riga("Dare : " + dp + "            Dare : " + dare.formatta());
        vsp.stampa_riga("Avere: " + avere_periodo.formatta() + "            Avere: " + avere.formatta());
    } else {
        vsp.stampa_riga("Totali periodo     ");
        vsp.stampa_riga("Dare : " + dp);
        vsp.stampa_riga("Avere: " + avere_periodo.formatta());
    }
    vsp.stampa_riga(regola_giornale());
    vsp.fine_documento();
    return true;
}

}  // namespace journal
