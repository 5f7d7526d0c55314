// Deferred-VAT purchase items entered by hand for purchases of the year before, on a company of three years:
// each save asks whether the purchase is paid, and a purchase that this year's register does not hold is
// found through its supplier's deferred items, with the journals of the year before and of the year after
// attached.
//
//   paid_gate_bench [PURCHASES [ITEMS]]   (defaults 5000 purchases, three items each: 15,000; 300 items)
// The year 2025 of the demo company holds PURCHASES deferred purchase invoices of 100 suppliers, saved as the
// form saves them, each due in three instalments; the program opens 2026, transfers the open items into it and
// opens 2027. In 2026 ITEMS manual purchase items are saved as their form saves them, each naming one of
// those invoices. The raw side writes the rows the saves wrote (banco::RigheScritte), one transaction per
// item, each after the reads the question needs made twice (before the unit and in it), each by an index: the
// purchase register of 2026 by supplier, the deferred items by document date and then by document, the company's
// record of what paid each document by item reference. No other year is read. Target: within 2x.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "accounts/parti.h"
#include "accounts/voci.h"
#include "companies/nuovo_anno.h"
#include "core/messaggi.h"
#include "core/store/file_dati.h"
#include "duedates/trasferimento.h"
#include "postings/acquisti.h"
#include "shell/scelta.h"
#include "vat/iva_sospesa_manuale.h"
#include "acquisti_prova.h"
#include "giornale_prova.h"

namespace {

using banco::Orologio;
using banco::secondi;
using core::Valuta;

constexpr int FORNITORI = 100;

void esigi(bool ok, const char* cosa) {
    if (ok) return;
    std::fprintf(stderr, "paid_gate_bench: %s failed\n", cosa);
    std::exit(1);
}

std::string due(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Invoice i of 2025: its supplier, number and document date ("dd/mm/yyyy").
struct Fattura {
    std::string fornitore, numero, data;
};
Fattura fattura(int i) {
    return {"Fornitore " + std::to_string(i % FORNITORI), "FA-" + std::to_string(i + 1),
            due(i % 28 + 1) + "/" + due(i / 28 % 12 + 1) + "/2025"};
}
std::string chiave(const std::string& data) {
    return data.substr(6, 4) + data.substr(3, 2) + data.substr(0, 2);
}

struct Azienda : banco::AziendaScelta {
    std::vector<std::string> fornitori;  // codes, by number

    explicit Azienda(const std::string& dir) : AziendaScelta(dir, "2025", "20/03/2025") {
        accounts::DatiNuovaVoce merci{accounts::Livello::Sottoconto, "Merci", "Costi diversi", "", {}};
        esigi(accounts::registra_nuova_voce(ctx, merci).esito == accounts::EsitoNuovaVoce::Registrata,
              "account");
        core::File<core::RecCondizionePagamento> cpag;
        esigi(core::apri_condizioni_pagamento(ctx, cpag) == core::STATO_OK, "payment terms");
        core::RecCondizionePagamento c;
        c.descrizione = "30-60-90 gg df";
        c.tipo_pagamento = "rd";
        c.numero_rate = 3;
        c.intervallo_rate = 1;
        esigi(core::in_unita(cpag, [&] { return cpag.scrivi("0998", c, core::SCRIVI); }) == core::STATO_OK,
              "payment terms");
        for (int i = 0; i < FORNITORI; ++i) {
            accounts::SchedaParte scheda;
            scheda.descrizione = "Fornitore " + std::to_string(i);
            scheda.condizione_pagamento = c.descrizione;
            auto r = accounts::registra_parte(ctx, accounts::TipoParte::Fornitore, scheda);
            esigi(r.esito == accounts::EsitoRegistrazione::Registrata, "supplier");
            fornitori.push_back(r.codice);
        }
    }

    // A thousand saves to a unit of work (setting up, not measured).
    void registra_acquisti(int n) {
        std::optional<core::UnitaDiLavoro> unita;
        for (int i = 0; i < n; ++i) {
            if (i % 1000 == 0) {
                if (unita) esigi(unita->conferma() == core::STATO_OK, "purchases");
                unita.emplace(ctx.hnd_pr);
            }
            const Fattura f = fattura(i);
            postings::DocumentoAcquisto d;
            d.data_registrazione = "31/12/2025";
            d.numero = f.numero;
            d.data_documento = f.data;
            d.fornitore = f.fornitore;
            d.protocollo = std::to_string(i + 1);
            d.differita = true;
            registra_acquisto_merci(ctx, std::move(d), i);
        }
        if (unita) esigi(unita->conferma() == core::STATO_OK, "purchases");
    }

    void apri_anno(const char* anno, const char* oggi) {
        ctx.data_oggi = oggi;
        esigi(companies::apri_nuovo_anno(ctx) == companies::EsitoNuovoAnno::Aperto, "new year");
        esigi(shell::apri_scelta(ctx, "Azienda di prova", anno) == shell::EsitoConferma::Aperta,
              "year chosen");
    }
};

// A manual item on invoice `f` of 2025.
vat::VoceManuale voce(const Fattura& f) {
    vat::VoceManuale v;
    v.sezione = "1";
    v.data_registrazione = "10/02/2026";
    v.numero = f.numero;
    v.data_documento = f.data;
    v.cliente = f.fornitore;
    v.imponibile = Valuta::da_centesimi(5000);
    v.codice_iva = "22";
    v.imposta = Valuta::da_centesimi(1100);
    return v;
}

// Rows of one statement, every column read.
void leggi(sqlite3_stmt* st, const std::vector<std::string>& parametri) {
    for (std::size_t i = 0; i < parametri.size(); ++i)
        sqlite3_bind_text(st, static_cast<int>(i + 1), parametri[i].c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c) sqlite3_column_text(st, c);
    sqlite3_reset(st);
}

}  // namespace

int main(int argc, char** argv) {
    const int acquisti = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int voci = argc > 2 ? std::atoi(argv[2]) : 300;
    if (acquisti <= 0 || voci <= 0) return 2;
    const banco::CartellaBanco cartella("paid_gate_bench");
    Azienda a(cartella.dati);
    auto t = Orologio::now();
    a.registra_acquisti(acquisti);
    std::printf("2025: %d deferred purchases saved in %.1f s\n", acquisti, secondi(t));
    t = Orologio::now();
    a.apri_anno("2026", "15/01/2026");
    esigi(duedates::trasferisci_partite_aperte(a.ctx) == duedates::EsitoTrasferimento::Fatto, "transfer");
    a.apri_anno("2027", "15/01/2027");
    esigi(shell::apri_scelta(a.ctx, "Azienda di prova", "2026") == shell::EsitoConferma::Aperta,
          "2026 chosen");
    a.ctx.data_oggi = "10/02/2026";
    std::printf("2026 and 2027 opened, open items transferred, in %.1f s\n", secondi(t));

    // Invoices spread over the year and the suppliers.
    std::vector<int> scelte;
    for (int k = 0; k < voci; ++k) scelte.push_back(static_cast<int>((k * 7919LL) % acquisti));
    banco::RigheScritte scritte(a, "2026", cartella.base / "grezzo");
    t = Orologio::now();
    for (int k = 0; k < voci; ++k) {
        const vat::RisultatoVoce r =
            vat::registra_voce_manuale(a.ctx, voce(fattura(scelte[k])), vat::sospese_acquisti());
        if (r.esito != vat::EsitoVoce::Registrata) {
            std::fprintf(stderr, "item %d refused: %s\n", k,
                         r.errore ? r.errore->messaggio.c_str() : "store failure");
            return 1;
        }
    }
    const double store = secondi(t);
    scritte.raccogli();

    std::vector<sqlite3_stmt*> istruzioni;
    auto prepara = [&](sqlite3* db, const char* sql) {
        sqlite3_stmt* st = nullptr;
        esigi(sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK, sql);
        istruzioni.push_back(st);
        return st;
    };
    struct {
        sqlite3_stmt *registro = nullptr, *voci_data = nullptr, *voci_documento = nullptr,
                     *pagamenti = nullptr;
    } q;
    const double grezzo = scritte.riproduci(voci, [&](sqlite3* db, int k) {
        if (!q.registro) {
            q.registro = prepara(db, "SELECT * FROM main.ia WHERE ix_codice_fornitore = ?1 ORDER BY chiave");
            q.voci_data =
                prepara(db,
                        "SELECT * FROM az.\"if\" WHERE ix_data_documento = ?1 AND codice_conto = ?2 AND "
                        "numero_documento = ?3 ORDER BY chiave");
            q.voci_documento =
                prepara(db,
                        "SELECT * FROM az.\"if\" WHERE ix_chiave_documento = (SELECT "
                        "ix_chiave_documento FROM az.\"if\" WHERE ix_data_documento = ?1 AND "
                        "codice_conto = ?2 AND numero_documento = ?3 LIMIT 1) ORDER BY chiave");
            q.pagamenti = prepara(db, "SELECT * FROM az.pd WHERE ix_riferimento = ?1 ORDER BY chiave");
        }
        const int i = scelte[static_cast<std::size_t>(k)];
        const Fattura f = fattura(i);
        const std::string& fornitore = a.fornitori[static_cast<std::size_t>(i % FORNITORI)];
        const std::string data = chiave(f.data);
        for (int volta = 0; volta < 2; ++volta) {
            leggi(q.registro, {fornitore});
            leggi(q.voci_data, {data, fornitore, f.numero});
            leggi(q.voci_documento, {data, fornitore, f.numero});
            leggi(q.pagamenti, {fornitore + data + f.numero});
        }
    });
    for (sqlite3_stmt* st : istruzioni) sqlite3_finalize(st);

    std::printf("manual purchase items of 2025's invoices saved in 2026: %d, %.2f ms each\n", voci,
                store / voci * 1000);
    std::printf("raw SQLite, the same reads and rows (%s): %.2f ms each, ratio %.2f (target <= 2)\n",
                scritte.sommario().c_str(), grezzo / voci * 1000, store / grezzo);
    return 0;
}
