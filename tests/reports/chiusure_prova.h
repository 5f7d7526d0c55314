/*
 * Builds a company with known balances for tests to close, open and report on. Most of it goes
 * through the program's own calls: the constructor creates the company, chooses 2024, registers
 * accounts and posts two entries. The map c gathers account codes by description along the way,
 * and riga looks them up there, so an account has to be registered before a line can name it. The
 * readers conto, saldo, controllo and contatore use the context's open files and so see the year
 * last chosen with scegli, while stato_anno and sql_anno are told their year.
 */
#pragma once
// "Azienda di prova" (2024) made by the program's creation and chosen through the company choice, its chart (which
// holds the year-end postings' transit accounts) completed, and two postings that leave income-statement and
// balance-sheet balances:
//   Abbuoni su acquisti -80, Merci c/acquisti 1200, Ricavi vendite -250,50 (income statement);
//   Banca c/c 10000, Capitale sociale -12069,75, Alfa Srl 1500,25, Zeta Spa -300 (balance sheet);
//   Abbuoni su vendite 0,00004 (a stored balance no posting can make); the counter "mc" at 500.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "accounts/parti.h"
#include "accounts/piano_conti.h"
#include "accounts/voci.h"
#include "companies/azienda_nuova.h"
#include "companies/nuovo_anno.h"
#include "core/store/file_dati.h"
#include "core/store/records/tutti.h"
#include "journal/movimenti.h"
#include "shell/avvio.h"
#include "shell/azienda_prova.h"
#include "shell/scelta.h"
#include "support/ambiente.h"
#include "support/archivi_prova.h"
#include "support/parti_prova.h"
#include "support/sql.h"

namespace test {

inline const char* const AZIENDA_CHIUSURE = "Azienda di prova";

struct AziendaChiusure {
    // Stays ahead of ctx, which is bound to a member of it when the struct is built.
    Ambiente amb;
    core::Contesto& ctx = amb.ctx;
    // Codes by description.
    std::map<std::string, std::string> c;

    // The checks written here are EXPECT, because the ASSERT macros return from the function and
    // cannot be used in a constructor. A failed step is therefore reported and the set-up goes on.
    AziendaChiusure() {
        elenco_libero(amb);
        EXPECT_EQ(core::prepara_cartella_dati(ctx), core::STATO_OK);
        auto creata =
            companies::crea_azienda(ctx, {AZIENDA_CHIUSURE, "Via Roma 1", "20100 Milano", "01234567897", "2024"});
        EXPECT_EQ(creata.esito, companies::EsitoCreazione::Creata) << amb.messaggi.tutto();
        EXPECT_EQ(core::apri_file(ctx, ctx.hnd_dataz, core::AZIENDE, 1), core::STATO_OK);
        EXPECT_EQ(core::apri_file(ctx, ctx.hnd_civa, core::CODICI_IVA, 1), core::STATO_OK);
        shell::imposta_stato_avvio(ctx);
        scegli("2024");
        c["Abbuoni su acquisti"] = accounts::CONTO_ABBUONI_ACQUISTI;
        c["Abbuoni su vendite"] = accounts::CONTO_ABBUONI_VENDITE;
        // Parents come before their children: "Banca c/c" can only be placed under "Banche" once
        // that entry exists.
        voce(accounts::Livello::Sottoconto, "Ricavi vendite", "Ricavi diversi");
        voce(accounts::Livello::Sottoconto, "Merci c/acquisti", "Costi diversi");
        voce(accounts::Livello::Conto, "Banche", "Crediti");
        voce(accounts::Livello::Sottoconto, "Banca c/c", "Banche");
        voce(accounts::Livello::Conto, "Patrimonio netto", "Debiti");
        voce(accounts::Livello::Sottoconto, "Capitale sociale", "Patrimonio netto");
        // The transit accounts come with the chart of a new company.
        c["Profitti e perdite"] = accounts::CONTO_PROFITTI_PERDITE;
        c["Bilancio di chiusura"] = accounts::CONTO_BILANCIO_CHIUSURA;
        c["Bilancio apertura"] = accounts::CONTO_BILANCIO_APERTURA;
        c["Alfa Srl"] = registra_parte(amb, accounts::TipoParte::Cliente, "Alfa Srl");
        c["Zeta Spa"] = registra_parte(amb, accounts::TipoParte::Fornitore, "Zeta Spa");
        // Has no posting in 2024, so it enters 2025 without an opening balance.
        voce(accounts::Livello::Sottoconto, "Cassa", "Banche");

        // Both entries balance. Here 1500,25 + 10869,50 = 12369,75 = 300 + 12069,75.
        posta("20240315", {riga("Alfa Srl", "1500,25", "0"), riga("Banca c/c", "10869,50", "0"),
                           riga("Zeta Spa", "0", "300"), riga("Capitale sociale", "0", "12069,75")});
        // 80 + 250,50 + 869,50 = 1200, and the bank is left at 10869,50 - 869,50 = 10000.
        posta("20240320", {riga("Abbuoni su acquisti", "0", "80"), riga("Merci c/acquisti", "1200", "0"),
                           riga("Ricavi vendite", "0", "250,50"), riga("Banca c/c", "0", "869,50")});
        core::RecPianoConti v;
        // Not zero as a double, but zero once rounded to four decimals. Just this field is
        // written, so the rest of the account's record stays.
        v.saldo_finale = 0.00004;
        EXPECT_EQ(aggiorna_da_solo(ctx.hnd_pc, c["Abbuoni su vendite"], v, &core::RecPianoConti::saldo_finale),
                  core::STATO_OK);
        // Set after the postings, which move the counter themselves; the next registration then
        // starts from 501.
        imposta_contatore(500);
        amb.messaggi.azzera();
    }

    // Later reads through the context follow this choice. A failed ASSERT leaves this helper, not
    // the test that called it.
    void scegli(const std::string& anno) {
        ASSERT_EQ(shell::apri_scelta(ctx, AZIENDA_CHIUSURE, anno), shell::EsitoConferma::Aperta)
            << amb.messaggi.tutto();
    }
    void voce(accounts::Livello livello, const std::string& descrizione, const std::string& proprietario) {
        auto r = accounts::registra_nuova_voce(ctx, {livello, descrizione, proprietario, "", {}});
        EXPECT_EQ(r.esito, accounts::EsitoNuovaVoce::Registrata) << descrizione << amb.messaggi.tutto();
        c[descrizione] = r.codice;
    }
    // The account must already be in c, as at() throws on an unknown description. Amounts are
    // texts with a decimal comma and must parse, since the result is dereferenced unchecked. The
    // document date is left for posta to fill in.
    journal::RigaMovimento riga(const std::string& conto, const char* dare, const char* avere) {
        journal::RigaMovimento r;
        r.codice_conto = c.at(conto);
        r.dare = *core::Valuta::da_testo(dare);
        r.avere = *core::Valuta::da_testo(avere);
        r.descrizione = "Saldo " + conto;
        r.numero_documento = "1";
        return r;
    }
    void posta(const std::string& data, std::vector<journal::RigaMovimento> righe) {
        for (auto& r : righe) r.data_documento = data;
        journal::PrimaNota pn(ctx);
        std::string numero;
        ASSERT_EQ(pn.registra({data, journal::CAUSALE_MOVIMENTO_GENERICO, std::move(righe), {}}, numero),
                  core::STATO_OK)
            << amb.messaggi.tutto();
    }
    void imposta_contatore(int32_t valore) {
        core::RecContatore contatore;
        contatore.valore = valore;
        ASSERT_EQ(scrivi_da_solo(ctx.hnd_pr, journal::CHIAVE_CONTATORE_MC, contatore, core::SCRIVI), core::STATO_OK);
    }
    int32_t contatore() {
        core::RecContatore contatore;
        EXPECT_EQ(ctx.hnd_pr.leggi_uguale(journal::CHIAVE_CONTATORE_MC, contatore), core::STATO_OK);
        return contatore.valore;
    }

    // A failed read is reported as a test failure and an empty record comes back, so callers can
    // go on comparing.
    core::RecPianoConti conto(const std::string& codice) {
        core::RecPianoConti r;
        EXPECT_EQ(ctx.hnd_pc.leggi_uguale(codice, r), core::STATO_OK) << codice;
        return r;
    }
    // The final balance of an entry by its description (or code), as the fixed-point value of its double.
    core::Valuta saldo(const std::string& nome) {
        // A name not found in c is taken as a code, which lets tests pass the accounts::
        // constants. A misspelt description ends up as a failed read in conto.
        return core::Valuta::da_double(conto(c.count(nome) ? c.at(nome) : nome).saldo_finale);
    }
    core::RecControlloAnno controllo() {
        core::RecControlloAnno r;
        EXPECT_EQ(ctx.hnd_ct.leggi_uguale("1", r), core::STATO_OK);
        return r;
    }
    // The journal lines of one type with their keys, in key order.
    std::vector<std::pair<std::string, core::RecMovContabile>> righe(const std::string& tipo) {
        // Goes through the whole table and filters by document type, so lines of ordinary postings
        // do not disturb the counts.
        std::vector<std::pair<std::string, core::RecMovContabile>> out;
        for (auto& [k, r] : tutti_i_record(ctx, core::MOV_CONTABILI))
            if (r.tipo_documento == tipo) out.push_back({k, r});
        return out;
    }
    // Joins the contents of the four tables a run can touch, counter included, into one string.
    // Equal strings before and after a call show that it left no trace in them.
    std::string stato_anno(const std::string& anno) {
        std::string s;
        for (const char* f : {"ct", "mc", "pr", "pc"})
            s += contenuto(amb.store, core::NomeArchivio::di_anno(anno, "AB", f));
        return s;
    }
    // Works on the year's database file directly, past the store, so that a test can plant a
    // trigger there.
    void sql_anno(const std::string& anno, const std::string& sql) {
        esegui_sql(amb.dir.dir() + anno + "AB.sqlite", sql);
    }
    static core::Valuta euro(const char* testo) { return *core::Valuta::da_testo(testo); }
};

}  // namespace test
