/*
 * Lists and prints a party's journal lines item by item. Both the screen list and the print
 * receive their items through a callback given to journal::scorri_partite and build each line with
 * the same function; the print then cuts the key off. The print counts its own rows to break pages
 * and closes with figures taken from the chart entry passed in, not with sums of its lines. A
 * failed scan gives up the whole result, not just the rest of it.
 */
#include "reports/estratto.h"

#include "core/print/colonne.h"
#include "core/store/store.h"
#include "core/valuta.h"
#include "journal/colonne.h"
#include "reports/schede.h"

namespace reports {

using core::a_destra;
using core::a_sinistra;
using core::a_sinistra_tagliato;

namespace {

// Two more than the 92 characters a printed line takes when no amount overflows its column.
constexpr std::size_t LARGHEZZA_REGOLA = 94;
// Must equal the rows `intestazione` prints, its final blank included, because the count of each
// page starts from it.
constexpr int RIGHE_INTESTAZIONE = 7;
// The statement's page length: it does not follow the print setting.
constexpr int RIGHE_PAGINA_ESTRATTO = 65;

}  // namespace

std::optional<accounts::VoceTrovata> parte_estratto(core::Contesto& ctx, const std::string& nome, bool sottoconti) {
    auto v = accounts::cerca_voce(ctx, nome);
    if (!v) return std::nullopt;
    const std::string& t = v->voce.tipo_conto;
    if (t == "c" || t == "f" || t == "ag" || (sottoconti && t == "s")) return v;
    return std::nullopt;
}

// The columns add up to 17 + 10 + 1 + 36 + 14 + 14 = 92; nine blanks then put the key at offset
// 101, and an 8-character key makes 109. `stampa_estratto` relies on the key and those nine blanks
// being the end of the line.
std::string riga_estratto(const core::RecMovContabile& r, const std::string& chiave) {
    return a_sinistra_tagliato(journal::numero_documento_mostrato(r.tipo_documento, r.numero_documento), 17) +
           a_sinistra(journal::data_mostrata(r.data_documento), 10) + " " + a_sinistra_tagliato(r.descrizione, 36) +
           a_destra(core::importo_mostrato(r.importo_dare), 14) +
           a_destra(core::importo_mostrato(r.importo_avere), 14) + std::string(9, ' ') + chiave;
}

int righe_estratto(core::Contesto& ctx, const std::string& codice, journal::ModoPartite modo,
                   std::vector<RigaEstratto>& out) {
    out.clear();
    const int s = journal::scorri_partite(ctx, codice, modo, POSIZIONE_LETTURA_ESTRATTO,
                                          [&](const std::vector<journal::RigaPartitaLetta>& righe) {
                                              // The callback runs once per item, so a list that is
                                              // not empty starts with a separator.
                                              out.push_back({" ", {}});
                                              for (const auto& r : righe)
                                                  out.push_back({riga_estratto(r.rec, r.chiave), r.chiave});
                                          });
    // Items handed over before the failure are already in `out`; they go, so that a partial list
    // cannot pass for a complete one.
    if (s != core::STATO_OK) out.clear();
    return s;
}

std::string regola_estratto() { return regola_macron(LARGHEZZA_REGOLA); }

bool stampa_estratto(core::Contesto& ctx, core::ControlloStampa& vsp, const std::string& codice,
                     const core::RecPianoConti& voce, journal::ModoPartite modo, const std::string& oggi) {
    core::inizia_stampa(ctx, vsp);
    int pagina = 1;
    int righe = 0;
    auto intestazione = [&] {
        vsp.stampa_riga(regola_estratto());
        vsp.stampa_riga("Data: " + oggi + std::string(20, ' ') + "ESTRATTO CONTO  " + std::string(26, ' ') + "Pag. " +
                        std::to_string(pagina));
        vsp.stampa_riga(ctx.rec_dataz_lettura.ragione_sociale);
        vsp.stampa_riga((voce.tipo_conto == "c" ? "Cliente: " : "Fornitore: ") + voce.descrizione);
        vsp.stampa_riga(regola_estratto());
        vsp.stampa_riga("N. doc.          Data doc.  Descrizione movimento                         Dare         Avere");
        vsp.stampa_riga(" ");
        righe = RIGHE_INTESTAZIONE;
    };
    intestazione();
    const int s = journal::scorri_partite(
        ctx, codice, modo, POSIZIONE_LETTURA_ESTRATTO, [&](const std::vector<journal::RigaPartitaLetta>& partita) {
            // The blank before an item counts, but never starts a page by itself.
            vsp.stampa_riga(" ");
            ++righe;
            for (const auto& r : partita) {
                std::string t = riga_estratto(r.rec, r.chiave);
                // Cutting from the end keeps a line lengthened by a wide amount whole, where a cut
                // at 92 would lose digits.
                t.resize(t.size() - r.chiave.size() - 9);  // the key and the blanks before it stay on screen
                vsp.stampa_riga(std::move(t));
                // Tested after the line is printed: from 7 heading rows, the break comes when the
                // count reaches 66, after 59 more rows. If a blank was the 66th, the next line
                // makes 67 and breaks there.
                if (++righe > RIGHE_PAGINA_ESTRATTO) {
                    vsp.stampa_riga(regola_estratto());
                    vsp.nuova_pagina();
                    // Raised before the heading, which prints it.
                    ++pagina;
                    intestazione();
                }
            }
        });
    if (s != core::STATO_OK) return core::stampa_non_riuscita(vsp);
    auto importo = [](double v) { return a_destra(core::Valuta::da_double(v).formatta(), 15); };
    vsp.stampa_riga(regola_estratto());
    // The entry's stored figures, so with open items only they need not agree with the lines
    // above.
    vsp.stampa_riga("Saldo iniz. : " + importo(voce.saldo_iniziale));
    vsp.stampa_riga("Prog. dare  : " + importo(voce.progressivo_dare));
    vsp.stampa_riga("Prog. Avere : " + importo(voce.progressivo_avere));
    vsp.stampa_riga("Saldo Finale: " + importo(voce.saldo_finale));
    vsp.stampa_riga(regola_estratto());
    vsp.fine_documento();
    return true;
}

}  // namespace reports
