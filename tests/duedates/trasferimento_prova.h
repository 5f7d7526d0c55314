/*
 * Builds a company's two years through the program's own calls, not by writing records, and gives
 * the transfer tests ways to compare the files. The helpers that post and register act on the year
 * chosen in `ctx`, so SetUp fills 2023 before it opens and chooses 2024. The helpers that read
 * files take or fix the year themselves and go through `amb.store`. Whole-year strings show
 * whether anything changed, while `tutti` and `campi` compare single records.
 */
#pragma once
// A company made in 2023 with open and balanced items (an invoice of "ROSSI MARIO SRL" partly collected, one
// collected in full, a supplier item of cents that balance only when added exactly, an open instalment in "sd" and
// one in "sf"), then its 2024 opened by the program and chosen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/parti.h"
#include "accounts/piano_conti.h"
#include "companies/nuovo_anno.h"
#include "core/store/file_dati.h"
#include "core/store/records/tutti.h"
#include "duedates/manuale.h"
#include "journal/movimenti.h"
#include "shell/avvio.h"
#include "shell/azienda_prova.h"
#include "shell/scelta.h"
#include "support/ambiente.h"

namespace test {

// The name is used to choose the company; the file helpers below use its code, "AB", which SetUp
// checks on creation.
inline const char* const AZIENDA = "Azienda di prova";

// Every field of a record as text, for whole-record comparisons.
template <class R>
inline std::string campi(const R& r) {
    core::Riga riga;
    core::detail::record_in_riga(r, riga);
    std::string out;
    // Text, integer and real are all written, whichever one is in use, so a value that changed
    // type differs too. The separators keep "1","23" apart from "12","3".
    for (const auto& v : riga) out += v.testo + "|" + std::to_string(v.intero) + "|" + std::to_string(v.reale) + ";";
    return out;
}

struct TransferOfOpenItems : ::testing::Test {
    test::Ambiente amb;
    // Refers into `amb`, so it must stay declared after it: members are initialised in declaration
    // order.
    core::Contesto& ctx = amb.ctx;
    std::string rossi, bianchi, ricavi;

    // An ASSERT inside a helper ends only that helper, not SetUp. A fixture that extends this one
    // must check HasFatalFailure() before going on.
    void SetUp() override {
        test::elenco_libero(amb);
        ASSERT_EQ(core::prepara_cartella_dati(ctx), core::STATO_OK);
        ASSERT_EQ(test::nuova_azienda(amb, AZIENDA, "2023"), "AB");
        ASSERT_EQ(core::apri_file(ctx, ctx.hnd_dataz, core::AZIENDE, 1), core::STATO_OK);
        ASSERT_EQ(core::apri_file(ctx, ctx.hnd_civa, core::CODICI_IVA, 1), core::STATO_OK);
        shell::imposta_stato_avvio(ctx);
        ASSERT_EQ(shell::apri_scelta(ctx, AZIENDA, "2023"), shell::EsitoConferma::Aperta);
        rossi = parte(accounts::TipoParte::Cliente, "ROSSI MARIO SRL");
        bianchi = parte(accounts::TipoParte::Fornitore, "BIANCHI FORNITURE SPA");
        // Takes the first sub-account of the scan as counterpart, with no check that it is a
        // revenue account. The key is read inside the loop, while the handle stands on that
        // record.
        for (const core::RecPianoConti& v : ctx.hnd_pc.scorri())
            if (v.tipo_conto == accounts::TIPO_SOTTOCONTO) {
                ricavi = ctx.hnd_pc.chiave_record();
                break;
            }
        ASSERT_FALSE(ricavi.empty());

        // Invoice 1 of 1000,00 collected for 400,00: open. Invoice 2 of 500,00 fully collected: closed.
        posta("fv", "20230510", {riga(rossi, "1000", "0", "1", "20230510"), riga(ricavi, "0", "1000", "1", "20230510")});
        // The rows repeat the invoice's number and date, not the date of the collection, so both
        // belong to one item: 1000 - 400 leaves 600,00 open.
        posta("if", "20230601", {riga(rossi, "0", "400", "1", "20230510"), riga(ricavi, "400", "0", "1", "20230510")});
        posta("fv", "20230512", {riga(rossi, "500", "0", "2", "20230512"), riga(ricavi, "0", "500", "2", "20230512")});
        posta("if", "20230612", {riga(rossi, "0", "500", "2", "20230512"), riga(ricavi, "500", "0", "2", "20230512")});
        // Cents that balance only when added exactly.
        posta("fa", "20230701", {riga(bianchi, "0", "0,30", "F9", "20230701"), riga(ricavi, "0,30", "0", "F9", "20230701")});
        // As doubles 0.10 + 0.20 is not equal to 0.30, so an inexact sum would leave F9 open and
        // carry its three lines as well.
        posta("pf", "20230702", {riga(bianchi, "0,10", "0", "F9", "20230701"), riga(ricavi, "0", "0,10", "F9", "20230701")});
        posta("pf", "20230703", {riga(bianchi, "0,20", "0", "F9", "20230701"), riga(ricavi, "0", "0,20", "F9", "20230701")});

        scadenza(false, "ROSSI MARIO SRL", "1", "600,00");
        scadenza(true, "BIANCHI FORNITURE SPA", "FT 7", "300,00");

        ASSERT_EQ(companies::apri_nuovo_anno(ctx), companies::EsitoNuovoAnno::Aperto) << amb.messaggi.tutto();
        ASSERT_EQ(shell::apri_scelta(ctx, AZIENDA, "2024"), shell::EsitoConferma::Aperta) << amb.messaggi.tutto();
        // The tests count messages, so those of the set-up must not be among them.
        amb.messaggi.azzera();
    }

    std::string parte(accounts::TipoParte tipo, const std::string& nome) {
        accounts::SchedaParte scheda;
        scheda.descrizione = nome;
        auto r = accounts::registra_parte(ctx, tipo, scheda);
        EXPECT_EQ(r.esito, accounts::EsitoRegistrazione::Registrata) << amb.messaggi.tutto();
        return r.codice;
    }
    // `dare` and `avere` must be amounts that da_testo can read, with a comma for decimals,
    // because its result is dereferenced at once.
    static journal::RigaMovimento riga(const std::string& conto, const char* dare, const char* avere,
                                       const char* numero, const char* data) {
        journal::RigaMovimento r;
        r.codice_conto = conto;
        r.dare = *core::Valuta::da_testo(dare);
        r.avere = *core::Valuta::da_testo(avere);
        r.numero_documento = numero;
        r.data_documento = data;
        r.descrizione = "RIGA " + conto;
        return r;
    }
    void posta(const char* tipo, const char* data, std::vector<journal::RigaMovimento> righe) {
        journal::PrimaNota pn(ctx);
        std::string numero;
        ASSERT_EQ(pn.registra({data, tipo, std::move(righe), {}}, numero), core::STATO_OK) << amb.messaggi.tutto();
    }
    // The number goes into a different field for suppliers. Dates are in typed form here, unlike
    // the "yyyymmdd" of the journal rows.
    void scadenza(bool fornitori, const char* nome, const char* numero, const char* importo) {
        duedates::ScadenzaManuale s;
        s.fornitori = fornitori;
        s.parte = nome;
        (fornitori ? s.numero_fornitore : s.numero) = numero;
        s.data_documento = "10/05/2023";
        s.data_scadenza = "30/06/2023";
        s.importo = *core::Valuta::da_testo(importo);
        ASSERT_EQ(duedates::registra_scadenza_manuale(ctx, s).esito, duedates::EsitoManuale::Registrata)
            << amb.messaggi.tutto();
    }

    std::string file(const char* anno, const char* codice) {
        return test::contenuto(amb.store, core::NomeArchivio::di_anno(anno, "AB", codice));
    }
    // Fixed on 2023, hence the previous year only while 2024 is the chosen one.
    std::string anno_precedente() {
        std::string s;
        for (const char* f : {"ct", "mc", "sd", "sf", "st", "pr", "pc"}) s += file("2023", f);
        return s;
    }
    std::string anno_corrente() {
        std::string s;
        for (const char* f : {"ct", "mc", "sd", "sf", "st", "pr", "pc"}) s += file("2024", f);
        return s;
    }
    // Opens a handle of its own, leaving those of `ctx` where they stand, and pairs each record
    // with its key in scan order.
    template <class R>
    std::vector<std::pair<std::string, R>> tutti(const char* anno, const char* codice) {
        core::File<R> h;
        EXPECT_EQ(h.apri(amb.store, core::NomeArchivio::di_anno(anno, "AB", codice)), core::STATO_OK);
        std::vector<std::pair<std::string, R>> v;
        for (const R& r : h.scorri()) v.push_back({h.chiave_record(), r});
        return v;
    }
    int32_t contatore(const char* chiave) {
        core::RecContatore c;
        EXPECT_EQ(ctx.hnd_pr.leggi_uguale(chiave, c), core::STATO_OK);
        return c.valore;
    }
};

}  // namespace test
