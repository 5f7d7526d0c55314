// Postings and revisions without a screen, for the tests that kill them half way:
//   journal_worker DIR N    "Rossi Srl" (2025) chosen on DIR, then N operations: even ones post a generic
//                           posting of three rows, odd ones revise the posting just made with new amounts
//   journal_worker definitiva DIR DALLA ALLA SIGNAL
//                           the journal book from DALLA to ALLA ("yyyymmdd") printed for good, pages numbered:
//                           once its document is out, SIGNAL is written and the worker waits to be killed
//   journal_worker righe DIR N
//                           "Righe per pagina" set to N in the parameters, as the settings window saves them
// Exit 0 when every operation completed.
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "companies/parametri.h"
#include "core/messaggi.h"
#include "core/store/file_dati.h"
#include "journal/libro_giornale.h"
#include "journal/movimento_generico.h"
#include "../libro_numerato.h"
#include "shell/avvio.h"
#include "shell/scelta.h"
#include "support/istanza.h"

namespace {

journal::MovimentoGenerico movimento(int i) {
    journal::MovimentoGenerico g;
    g.data_registrazione = "15/03/2025";
    g.numero_documento = std::to_string(i);
    g.descrizione = "Operazione";
    core::Valuta importo = core::Valuta::da_centesimi(10000 + 137 * i);
    core::Valuta parte = core::Valuta::da_centesimi(1000 + i);
    g.righe[0] = {"Fitti passivi", std::to_string(i), importo, {}};
    g.righe[1] = {"Banca c/c", "", {}, importo - parte};
    g.righe[2] = {"Banca c/c", "parte", {}, parte};
    return g;
}

struct Stampante : core::Stampante {
    bool disponibile() override { return true; }
    bool dialogo() override { return true; }
    bool stampa(const core::DocumentoStampa&) override { return true; }
    bool salva_pdf(const core::DocumentoStampa&, const std::string&) override { return true; }
};

// A definitive book whose PC stops with its document out, before the store.
int definitiva(const std::string& cartella, const std::string& dalla, const std::string& alla,
               const std::string& segnale) {
    test::IstanzaProva istanza(cartella);
    core::Contesto& ctx = istanza.ctx;
    if (const int e = istanza.scegli("Rossi Srl", "2025")) return e;
    const journal::StatoGiornale st = journal::leggi_stato_giornale(ctx);
    const journal::OpzioniGiornale o = test::libro_numerato(st, dalla, alla);
    Stampante stampante;
    core::ControlloStampa vsp(ctx, &stampante);
    journal::GiornaleDefinitivo d(ctx, o, st.letti);
    core::stampa_definitiva(
        ctx, d,
        [&] {
            d.fatto(journal::stampa_giornale(ctx, vsp, d.opzioni()));
            return d.libro.stampato;
        },
        [&] {
            if (!vsp.stampa_documento()) return false;
            std::ofstream(segnale) << "ok";
            for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
            return true;
        });
    return 8;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    if (std::string(argv[1]) == "definitiva" && argc >= 6) return definitiva(argv[2], argv[3], argv[4], argv[5]);
    if (std::string(argv[1]) == "righe" && argc >= 4) {
        test::IstanzaProva istanza(argv[2]);
        if (companies::leggi_parametri(istanza.ctx) != core::STATO_OK) return 3;
        core::RecParametri p = istanza.ctx.rec_param_lettura;
        p.righe_per_pagina = static_cast<int16_t>(std::stoi(argv[3]));
        return companies::scrivi_parametri(istanza.ctx, p) == core::STATO_OK ? 0 : 4;
    }
    if (std::string(argv[1]) == "blocca" && argc >= 4) {
        sqlite3* db = nullptr;
        if (sqlite3_open(argv[2], &db) != SQLITE_OK) return 6;
        if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) return 7;
        std::ofstream(argv[3]) << "ok";
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    test::IstanzaProva istanza(argv[1]);
    core::Contesto& ctx = istanza.ctx;
    ctx.data_oggi = "15/03/2025";
    if (const int e = istanza.scegli("Rossi Srl", "2025")) return e;
    const int n = std::stoi(argv[2]);
    std::string ultimo;
    for (int i = 0; i < n; ++i) {
        if (i % 2 == 0) {
            auto g = movimento(i);
            auto r = journal::registra_movimento_generico(ctx, g);
            if (r.esito != journal::EsitoRegistrazione::Registrata) return 5;
            ultimo = r.numero;
        } else {
            journal::RevisioneGenerica rev;
            if (journal::carica_revisione(ctx, ultimo, rev) != core::STATO_OK) return 6;
            auto g = movimento(i);
            auto r = journal::registra_revisione(ctx, rev.originale, g);
            if (r.esito != journal::EsitoRegistrazione::Registrata) return 7;
            ultimo = r.numero;
        }
    }
    return 0;
}
