#pragma once
// A company "Rossi Srl" made by the program's own creation, with helpers that write VAT register lines and
// deferred-VAT items through the program's numbered inserts, and the data of the VAT situation's example.
#include <gtest/gtest.h>

#include <string>

#include "accounts/iva_sospesa.h"
#include "core/contatori.h"
#include "core/store/file_dati.h"
#include "core/store/records/iva_acquisti.h"
#include "core/store/records/iva_corrispettivi.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/records/iva_vendite.h"
#include "shell/avvio.h"
#include "shell/azienda_prova.h"
#include "shell/scelta.h"
#include "support/ambiente.h"
#include "support/sql.h"
#include "vat/codici_iva.h"
#include "vat/saldi.h"

namespace test {

inline constexpr const char* NOME_ROSSI = "Rossi Srl";

// The data directory with "Rossi Srl" (code AB) for `anno`, no company chosen; company list and VAT codes open.
inline void prepara_rossi(Ambiente& amb, const std::string& anno) {
    elenco_libero(amb);
    ASSERT_EQ(core::prepara_cartella_dati(amb.ctx), core::STATO_OK);
    ASSERT_EQ(nuova_azienda(amb, NOME_ROSSI, anno), "AB");
    amb.scegli("", "");
}

inline vat::RigaTabella riga(const std::string& codice, const char* aliquota = "0", bool indetraibile = false,
                             const std::string& descrizione = {}) {
    return {codice, *core::Valuta::da_testo(aliquota), indetraibile, descrizione};
}

// The five codes of the table's example in rows 0-4, the rest empty.
inline vat::TabellaIva tabella_esempio() {
    vat::TabellaIva t{};
    t[0] = riga("22", "22", false, "Ordinaria 22%");
    t[1] = riga("10", "10", false, "Ridotta 10%");
    t[2] = riga("4", "4", false, "Minima 4%");
    t[3] = riga("N1", "0", false, "Esente art.10");
    t[4] = riga("IN", "22", true, "Indetraibile");
    return t;
}

// Register lines and deferred items of the chosen company, written as the postings write them.
struct Registri {
    core::Contesto& ctx;

    void acquisto(const std::string& mese, const std::string& codice, double imposta, const std::string& registro) {
        acquisto(mese, codice, 0, imposta, registro);
    }
    void acquisto(const std::string& mese, const std::string& codice, double imponibile, double imposta,
                  const std::string& registro) {
        core::RecIvaAcquisti r;
        r.mese = mese;
        r.codice_iva = codice;
        r.imponibile = imponibile;
        r.imposta = imposta;
        r.registro = registro;
        acquisto(r);
    }
    // A line without its rate or share takes the code's, as the postings register it.
    void acquisto(core::RecIvaAcquisti r) {
        if (const auto c = vat::cerca_codice(ctx, r.codice_iva)) {
            if (r.aliquota.empty()) r.aliquota = vat::testo_aliquota(c->aliquota);
            if (r.percentuale_indetraibile == 0) r.percentuale_indetraibile = c->percentuale_indetraibile;
        }
        core::File<core::RecIvaAcquisti> h;
        ASSERT_EQ(core::apri_iva_acquisti(ctx, h), core::STATO_OK);
        int32_t n = 0;
        ASSERT_EQ(core::inserisci_iva_acquisti(ctx, ctx.hnd_pr, h, r, n), core::STATO_OK);
    }
    void vendita(const std::string& mese, double imposta, const std::string& registro) {
        vendita(mese, "22", 0, imposta, registro);
    }
    void vendita(const std::string& mese, const std::string& codice, double imponibile, double imposta,
                 const std::string& registro) {
        core::RecIvaVendite r;
        r.mese = mese;
        r.codice_iva = codice;
        // The code's rate, as the postings register it.
        const auto c = vat::cerca_codice(ctx, codice);
        r.aliquota = c ? vat::testo_aliquota(c->aliquota) : " 22";
        r.imponibile = imponibile;
        r.imposta = imposta;
        r.registro = registro;
        vendita(r);
    }
    void vendita(const core::RecIvaVendite& r) {
        core::File<core::RecIvaVendite> h;
        ASSERT_EQ(core::apri_iva_vendite(ctx, h), core::STATO_OK);
        int32_t n = 0;
        ASSERT_EQ(core::inserisci_iva_vendite(ctx, ctx.hnd_pr, h, r, n), core::STATO_OK);
    }
    // `data` is "yyyymmdd"; the month is taken from it.
    void corrispettivo(const std::string& data, const std::string& aliquota, double imponibile, double imposta,
                       const std::string& registro = "1", const std::string& codice = {}) {
        core::RecIvaCorrispettivi r;
        r.codice_iva = codice;
        r.mese = data.substr(4, 2);
        r.data_documento = data;
        r.aliquota = aliquota;
        r.imponibile = imponibile;
        r.imposta = imposta;
        r.registro = registro;
        corrispettivo(r);
    }
    void corrispettivo(const core::RecIvaCorrispettivi& r) {
        core::File<core::RecIvaCorrispettivi> h;
        ASSERT_EQ(core::apri_iva_corrispettivi(ctx, h), core::STATO_OK);
        int32_t n = 0;
        ASSERT_EQ(core::inserisci_iva_corrispettivi(ctx, ctx.hnd_pr, h, r, n), core::STATO_OK);
    }
    // Dates "yyyymmdd"; an empty collection date leaves the item open.
    void sospesa_vendita(const std::string& documento, const std::string& incasso, double imposta,
                         double imponibile = 0, const std::string& registro = {}) {
        core::RecIvaSospesa r;
        r.data_documento = documento;
        r.data_incasso = incasso;
        r.imponibile = imponibile;
        r.imposta = imposta;
        r.registro = registro;
        core::File<core::RecIvaSospesa> h;
        ASSERT_EQ(accounts::apri_iva_sospesa(ctx, h), core::STATO_OK);
        int32_t n = 0;
        ASSERT_EQ(core::inserisci_numerato(ctx, ctx.hnd_pr, h, "is", core::FormatoChiave::Zeri8, r, 0, 0, n),
                  core::STATO_OK);
    }
    // The document dated as registered unless `documento` says.
    void sospesa_acquisto(const std::string& registrazione, const std::string& pagamento, double imposta,
                          double imponibile = 0, const std::string& registro = {},
                          const std::string& documento = {}) {
        core::RecIvaSospesa r;
        r.data_registrazione = registrazione;
        r.data_documento = documento.empty() ? registrazione : documento;
        r.data_incasso = pagamento;
        r.imponibile = imponibile;
        r.imposta = imposta;
        r.registro = registro;
        core::File<core::RecIvaSospesa> h;
        ASSERT_EQ(accounts::apri_iva_sospesa_fornitori(ctx, h), core::STATO_OK);
        int32_t n = 0;
        ASSERT_EQ(core::inserisci_numerato(ctx, ctx.hnd_pr, h, "isf", core::FormatoChiave::Zeri8, r, 0, 0, n),
                  core::STATO_OK);
    }

    // The example of the VAT situation, for 2024: balances, the five codes, and every register and item file.
    void esempio_situazione() {
        ASSERT_EQ(vat::registra_tabella(ctx, tabella_esempio()), vat::EsitoTabella::Registrata);
        ASSERT_EQ(vat::varia_saldo_liquidazione(ctx, vat::TipoPeriodo::Mensile, 2, core::Valuta::da_centesimi(15000)),
                  vat::EsitoSaldo::Registrato);
        ASSERT_EQ(vat::registra_credito_anno_precedente(ctx, core::Valuta::da_centesimi(100000)),
                  vat::EsitoSaldo::Registrato);
        acquisto("01", "22", 100, "1");
        acquisto("03", "22", 220, "1");
        acquisto("03", "IN", 44, "1");
        acquisto("03", "22", 50, "2x");
        acquisto("04", "22", 10, "1");
        sospesa_acquisto("20240210", "20240315", 30);
        sospesa_acquisto("20240220", "", 70);
        sospesa_acquisto("20240405", "20240320", 15);
        vendita("02", 50, "1");
        vendita("03", 300, "1");
        vendita("03", 100, "1x");
        sospesa_vendita("20240301", "20240310", 100);
        sospesa_vendita("20231120", "20240305", 40);
        sospesa_vendita("20240405", "20240330", 25);
        sospesa_vendita("20240115", "", 60);
        corrispettivo("20240110", " 22", 90.91, 20);
        corrispettivo("20240315", " 22", 363.64, 80, "2");
    }
};

// "Rossi Srl" chosen for `anno` through the company choice's confirmation, without a screen.
struct AziendaIva {
    Ambiente amb;
    core::Contesto& ctx = amb.ctx;
    Registri registri{ctx};

    explicit AziendaIva(const std::string& anno = "2024") {
        prepara_rossi(amb, anno);
        EXPECT_EQ(core::apri_file(ctx, ctx.hnd_dataz, core::AZIENDE, 1), core::STATO_OK);
        EXPECT_EQ(core::apri_file(ctx, ctx.hnd_civa, core::CODICI_IVA, 1), core::STATO_OK);
        shell::imposta_stato_avvio(ctx);
        EXPECT_EQ(shell::apri_scelta(ctx, NOME_ROSSI, anno), shell::EsitoConferma::Aperta);
        amb.messaggi.azzera();
    }

    // The rate and share of the code in `slot` changed as a version before the table kept them for a code in use
    // could leave them: straight in its slot, whatever uses it.
    void cambia_codice_come_prima(int slot, int aliquota, bool indetraibile) {
        esegui_sql(amb.dir.dir() + "comuni.sqlite", "UPDATE civa SET aliquota = " + std::to_string(aliquota) +
                                                        ", percentuale_indetraibile = " +
                                                        (indetraibile ? "100" : "0") + " WHERE chiave = '" +
                                                        vat::chiave_slot(slot) + "';");
    }
};

}  // namespace test
