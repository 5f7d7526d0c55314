#pragma once
// The sales and purchase register examples: the customers and suppliers registered through their cards, the VAT
// codes through the table's save and the register lines through the postings' numbered inserts.
#include <string>

#include "support/parti_prova.h"
#include "vat/azienda_iva.h"

namespace test {

// `n` times `c` (a rule of a register).
inline std::string ripeti(const char* c, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += c;
    return s;
}

struct PartiRegistri {
    std::string beta, gamma, rossi_forniture, verdi;
};

inline PartiRegistri registra_parti_registri(Ambiente& amb) {
    return {registra_parte(amb, accounts::TipoParte::Cliente, "Beta Spa"),
            registra_parte(amb, accounts::TipoParte::Cliente, "Gamma Snc"),
            registra_parte(amb, accounts::TipoParte::Fornitore, "Rossi Forniture srl"),
            registra_parte(amb, accounts::TipoParte::Fornitore, "Verdi Spa")};
}

inline core::RecIvaVendite riga_vendita(const std::string& mese, const std::string& numero, const std::string& data,
                                        const std::string& cliente, double imponibile, const std::string& codice,
                                        const std::string& aliquota, double imposta, const std::string& registro) {
    core::RecIvaVendite r;
    r.mese = mese;
    r.numero_fattura = numero;
    r.data_fattura = data;
    r.codice_cliente = cliente;
    r.imponibile = imponibile;
    r.codice_iva = codice;
    r.aliquota = aliquota;
    r.imposta = imposta;
    r.registro = registro;
    r.data_registrazione = data;
    return r;
}

inline core::RecIvaAcquisti riga_acquisto(const std::string& protocollo, const std::string& mese,
                                          const std::string& registrazione, const std::string& documento,
                                          const std::string& data, const std::string& fornitore, double imponibile,
                                          const std::string& codice, const std::string& aliquota, double imposta,
                                          const std::string& registro) {
    core::RecIvaAcquisti r;
    r.numero_protocollo = protocollo;
    r.mese = mese;
    r.data_registrazione = registrazione;
    r.numero_documento = documento;
    r.data_documento = data;
    r.codice_fornitore = fornitore;
    r.imponibile = imponibile;
    r.codice_iva = codice;
    r.aliquota = aliquota;
    r.imposta = imposta;
    r.registro = registro;
    return r;
}

// The codes that lines already registered use and that `t` would drop, put in its first free rows from `libera` on
// as stored: a code in use never leaves the table.
inline void tieni_codici_in_uso(core::Contesto& ctx, vat::TabellaIva& t, int libera) {
    const auto cambiati = vat::codici_in_uso_cambiati(ctx, t);
    ASSERT_TRUE(cambiati);
    const vat::TabellaIva salvata = vat::carica_tabella(ctx);
    for (const vat::CodiceCambiato& c : *cambiati)
        if (c.riga < 0) t[libera++] = salvata[c.slot];
}

// civa "01" "22" and "02" "10" (then the codes the purchases use); invoices 5 and 8 (deferred, two codes) of March in section 1, 6 in section 2, 4 of
// February.
inline void esempio_vendite(core::Contesto& ctx, Registri& reg, const PartiRegistri& p) {
    vat::TabellaIva t{};
    t[1] = riga("22", "22", false, "Iva 22%");
    t[2] = riga("10", "10", false, "Iva 10%");
    tieni_codici_in_uso(ctx, t, 3);
    ASSERT_EQ(vat::registra_tabella(ctx, t), vat::EsitoTabella::Registrata);
    reg.vendita(riga_vendita("03", "00005", "05/03/2012", p.beta, 1000, "22", " 22", 220, "1"));
    reg.vendita(riga_vendita("03", "00008", "12/03/2012", p.gamma, 500, "22", " 22", 110, "1x"));
    reg.vendita(riga_vendita("03", "00008", "12/03/2012", p.gamma, 200, "10", " 10", 20, "1x"));
    reg.vendita(riga_vendita("03", "00006", "08/03/2012", p.beta, 300, "22", " 22", 66, "2"));
    reg.vendita(riga_vendita("02", "00004", "20/02/2012", p.beta, 400, "22", " 22", 88, "1"));
}

// civa "01" "22", "02" "22I" non-deductible, "03" "E10" exempt (then the codes the sales use); protocols 3, 4 (two codes) and 7 (deferred) of
// March in section 1, 5 of April, 6 in section 2.
inline void esempio_acquisti(core::Contesto& ctx, Registri& reg, const PartiRegistri& p) {
    vat::TabellaIva t{};
    t[1] = riga("22", "22", false, "Iva 22%");
    t[2] = riga("22I", "22", true, "Iva 22% indetraibile");
    t[3] = riga("E10", "0", false, "Esente art.10");
    tieni_codici_in_uso(ctx, t, 4);
    ASSERT_EQ(vat::registra_tabella(ctx, t), vat::EsitoTabella::Registrata);
    const std::string r = p.rossi_forniture, v = p.verdi;
    reg.acquisto(riga_acquisto("00003", "03", "05/03/2012", "A/17", "01/03/2012", r, 1000, "22", " 22", 220, "1"));
    reg.acquisto(riga_acquisto("00004", "03", "08/03/2012", "B-9", "06/03/2012", v, 300, "22I", " 22", 66, "1"));
    reg.acquisto(riga_acquisto("00004", "03", "08/03/2012", "B-9", "06/03/2012", v, 100, "E10", " 0", 0, "1"));
    reg.acquisto(riga_acquisto("00005", "04", "02/04/2012", "C1", "01/04/2012", r, 50, "22", " 22", 11, "1"));
    reg.acquisto(riga_acquisto("00006", "03", "09/03/2012", "D2", "09/03/2012", v, 70, "22", " 22", 15.4, "2"));
    reg.acquisto(riga_acquisto("00007", "03", "20/03/2012", "FT/45", "15/03/2012", r, 500, "22", " 22", 110, "1x"));
}

}  // namespace test
