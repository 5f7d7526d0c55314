/*
 * Fills the VAT registers before the communication form opens, so that tests can compare its lists
 * with known lines. The base SetUp calls prepara(), which registers the parties first and the
 * lines after them, because a line names its party by description. vendita() and acquisto() set
 * what belongs to their own register and leave the rest to registra(). The form pointer f is set
 * only after prepara() has returned, so celle(), colonna() and escludi_e15() can be used from the
 * test bodies but not from registri().
 */
#pragma once
// The communication fixture with a chart and registers: five parties registered through the chart's own procedure,
// sales and purchase lines written by the program's manual register entry (dates in the working year).
#include "accounts/parti.h"
#include "communication/forms/spesometro_avviato.h"
#include "vat/registri_manuali.h"

namespace test {

inline const std::string M1 = "1 - Importo non frazionato";

class RegistriSpesometro : public SpesometroAvviato {
protected:
    // The codes the chart gave to the five parties; the register lines below use the descriptions
    // instead.
    std::string gamma, bianchi, delta, omega, rossi;

    // A refusal is reported with EXPECT, since ASSERT cannot leave a function that returns a
    // value; the code is returned in either case.
    std::string parte(accounts::TipoParte tipo, const std::string& nome, const std::string& piva,
                      const std::string& cf = {}) {
        accounts::SchedaParte s;
        s.descrizione = nome;
        s.partita_iva = piva;
        s.codice_fiscale = cf;
        auto r = accounts::registra_parte(ctx, tipo, s);
        EXPECT_EQ(r.esito, accounts::EsitoRegistrazione::Registrata) << amb.messaggi.tutto();
        return r.codice;
    }
    // Completes a row already holding its register's own fields; one date serves as registration
    // and document date. Both amounts must be readable by da_testo, whose result is dereferenced
    // at once. A failed ASSERT leaves only this method, so the following lines are still tried and
    // SetUp stops after prepara().
    void registra(vat::Registro registro, const std::string& intestatario, const char* imponibile,
                  const std::string& codice, const char* imposta, const std::string& data, vat::RigaManuale r) {
        r.registro = registro;
        r.intestatario = intestatario;
        r.data_registrazione = data;
        r.data_documento = data;
        r.imponibile = *core::Valuta::da_testo(imponibile);
        r.codice_iva = codice;
        r.imposta = *core::Valuta::da_testo(imposta);
        ASSERT_EQ(vat::registra_riga_manuale(ctx, r).esito, vat::EsitoManuale::Registrata) << amb.messaggi.tutto();
    }
    void vendita(const std::string& sezione, const std::string& numero, const std::string& cliente,
                 const char* imponibile, const std::string& codice, const char* imposta, const std::string& data,
                 bool differita = false) {
        vat::RigaManuale r;
        r.sezione = sezione;
        r.numero = numero;
        r.differita = differita;
        registra(vat::Registro::Vendite, cliente, imponibile, codice, imposta, data, r);
    }
    void acquisto(const std::string& protocollo, const std::string& fornitore, const std::string& documento,
                  const char* imponibile, const std::string& codice, const char* imposta, const std::string& data) {
        vat::RigaManuale r;
        r.protocollo = protocollo;
        r.documento_fornitore = documento;
        registra(vat::Registro::Acquisti, fornitore, imponibile, codice, imposta, data, r);
    }

    void prepara() override {
        gamma = parte(accounts::TipoParte::Cliente, "Gamma S.p.A.", "09876543217");
        // The VAT number is three blanks, so only the fiscal code identifies this customer; ROSSI
        // MARIO below has neither.
        bianchi = parte(accounts::TipoParte::Cliente, "Bianchi Luca", "   ", "BNCLCU80A01F205X");
        delta = parte(accounts::TipoParte::Cliente, "Delta & C. Srl", "11122233346");
        omega = parte(accounts::TipoParte::Fornitore, "Omega Spa", "55566677781");
        rossi = parte(accounts::TipoParte::Fornitore, "ROSSI MARIO", "");
        registri();
    }
    // A day of the working year.
    std::string d(const std::string& giorno) const { return giorno + "/" + anno(); }
    // Sale 1 is one invoice on two rates: 3000,60 taxable and 500,09 tax. Sales 2 and 3 stand one
    // cent under 3000 and exactly on it. Sale 4 adds 1000 without tax to 2500 at 20. A derived
    // fixture can override this method and keep the parties.
    virtual void registri() {
        vendita("1", "1", "Gamma S.p.A.", "2000,30", "20", "400,06", d("10/01"));
        vendita("1", "1", "Gamma S.p.A.", "1000,30", "10", "100,03", d("10/01"));
        vendita("1", "2", "Gamma S.p.A.", "2999,99", "20", "600", d("12/01"));
        vendita("1", "3", "Bianchi Luca", "3000", "20", "600", d("15/01"));
        vendita("1", "4", "Gamma S.p.A.", "2500", "20", "500", d("20/01"));
        vendita("1", "4", "Gamma S.p.A.", "1000", "e15", "0", d("20/01"));
        vendita("1", "5", "Gamma S.p.A.", "-4000", "20", "-800", d("25/01"));
        // Number 1 occurs in section 1 too, so a number identifies a sale only together with its
        // section.
        vendita("2", "1", "Delta & C. Srl", "5000", "20", "1000", d("05/02"), true);
        acquisto("1", "Omega Spa", "F/123", "4000", "20", "800", d("20/04"));
        acquisto("1", "Omega Spa", "F/123", "1000", "10", "100", d("20/04"));
        acquisto("2", "ROSSI MARIO", "77", "4000", "20", "800", d("20/04"));
    }

    // Works on a copy of the row and drops its last cell, so the row must have at least one.
    std::vector<std::string> celle(communication::TipoElenco t, int r) {
        std::vector<std::string> c = f->elenchi()[t].riga(r).celle;
        c.pop_back();
        return c;
    }
    std::vector<std::string> colonna(communication::TipoElenco t, int k) {
        std::vector<std::string> v;
        const communication::Elenco& e = f->elenchi()[t];
        for (int r = 0; r < e.numero_righe(); ++r) v.emplace_back(e.cella(r, k));
        return v;
    }
    // findText matches case by default, so the text is written as in the VAT table, not as the
    // "e15" of sale 4.
    void escludi_e15() { f->Combo1A[0]->setCurrentIndex(f->Combo1A[0]->findText("E15")); }
};

}  // namespace test
