#pragma once
// "Rossi Srl" (2024, today 20/03/2024) made and chosen by the program, with the receipts counters of the worked
// example: "Cassa" 00050, "Ricavi vendite" 00401, supplier "Bianchi Spa", code "31" (22 %, wholly
// non-deductible) beside the shipped "22" and "10"; no receipts entry in "nx" yet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/parti.h"
#include "accounts/piano_conti.h"
#include "accounts/voci.h"
#include "core/store/file_dati.h"
#include "core/store/records/tutti.h"
#include "postings/corrispettivi.h"
#include "shell/avvio.h"
#include "shell/azienda_prova.h"
#include "shell/scelta.h"
#include "support/ambiente.h"

namespace test {

struct CorrispettiviProva {
    Ambiente amb;
    core::Contesto& ctx = amb.ctx;
    std::string cassa, ricavi;

    CorrispettiviProva() {
        elenco_libero(amb);
        EXPECT_EQ(core::prepara_cartella_dati(ctx), core::STATO_OK);
        EXPECT_EQ(nuova_azienda(amb, "Rossi Srl", "2024"), "AB");
        EXPECT_EQ(core::apri_file(ctx, ctx.hnd_dataz, core::AZIENDE, 1), core::STATO_OK);
        EXPECT_EQ(core::apri_file(ctx, ctx.hnd_civa, core::CODICI_IVA, 1), core::STATO_OK);
        shell::imposta_stato_avvio(ctx);
        EXPECT_EQ(shell::apri_scelta(ctx, "Rossi Srl", "2024"), shell::EsitoConferma::Aperta);

        core::RecCodiceIva indetraibile;
        indetraibile.codice_iva = "31";
        indetraibile.aliquota = 22;
        indetraibile.percentuale_indetraibile = 100;
        EXPECT_EQ(ctx.hnd_civa.scrivi("31", indetraibile, core::SCRIVI), core::STATO_OK);

        imposta("conto", 49);
        cassa = sottoconto("Cassa");
        imposta("conto", 400);
        ricavi = sottoconto("Ricavi vendite");
        accounts::SchedaParte scheda;
        scheda.descrizione = "Bianchi Spa";
        EXPECT_EQ(accounts::registra_parte(ctx, accounts::TipoParte::Fornitore, scheda).esito,
                  accounts::EsitoRegistrazione::Registrata);
        imposta("mc", 1000);
        imposta("ic", 30);
        imposta("dati", 200);
        imposta("co1", 11);
        ctx.data_oggi = "20/03/2024";
        amb.messaggi.azzera();
    }

    std::string sottoconto(const std::string& nome) {
        accounts::DatiNuovaVoce d{accounts::Livello::Sottoconto, nome, "Ricavi diversi", accounts::NATURA_ECONOMICA,
                                  {}};
        return accounts::registra_nuova_voce(ctx, d).codice;
    }
    int32_t contatore(const std::string& chiave) {
        core::RecContatore c;
        EXPECT_EQ(ctx.hnd_pr.leggi_uguale(chiave, c), core::STATO_OK) << chiave;
        return c.valore;
    }
    void imposta(const std::string& chiave, int32_t valore) {
        core::RecContatore c;
        c.valore = valore;
        ASSERT_EQ(ctx.hnd_pr.scrivi(chiave, c, core::SCRIVI), core::STATO_OK);
    }

    static core::Valuta euro(const char* testo) { return *core::Valuta::da_testo(testo); }
    static postings::RigaFattura riga(const std::string& conto, const char* imponibile, const std::string& codice,
                                      const char* iva) {
        postings::RigaFattura r{conto, euro(imponibile), codice, euro(iva), {}, {}};
        r.testo_imponibile = r.imponibile.formatta();
        r.testo_iva = r.importoiva.zero() ? std::string{} : r.importoiva.formatta();
        return r;
    }
    // The day of the worked example: 122,00 at 22 % and 55,00 at 10 %, split.
    static postings::Corrispettivo esempio() {
        postings::Corrispettivo c;
        c.data_registrazione = "15/03/2024";
        c.numero = "12";
        c.descrizione = "Corrispettivo";
        c.cassa = "Cassa";
        c.righe[0] = riga("Ricavi vendite", "100", "22", "22");
        c.righe[1] = riga("Ricavi vendite", "50", "10", "5");
        c.totale = postings::ricalcola_totale(c.righe);
        return c;
    }

    template <class R>
    std::vector<std::pair<std::string, R>> tutti(const core::Archivio<R>& a) {
        core::File<R> h;
        EXPECT_EQ(core::apri_file(ctx, h, a, 1), core::STATO_OK);
        std::vector<std::pair<std::string, R>> v;
        for (const R& r : h.scorri()) v.push_back({h.chiave_record(), r});
        return v;
    }
    // Everything a save touches, for "nothing written" comparisons.
    std::string stato_archivi() {
        std::string s;
        for (const char* f : {"mc", "tt", "pc", "pr", "ic"})
            s += contenuto(amb.store, core::NomeArchivio::di_anno("2024", "AB", f));
        if (amb.store.esiste(core::NomeArchivio::di_azienda("AB", "nx")))
            s += contenuto(amb.store, core::NomeArchivio::di_azienda("AB", "nx"));
        if (amb.store.esiste(core::NomeArchivio::globale("dx")))
            s += contenuto(amb.store, core::NomeArchivio::globale("dx"));
        return s;
    }
};

}  // namespace test
