/*
 * Builds chart-of-accounts records from a code, a description and a parent, with the code
 * conversions and balance rounding that go with them. The nuovo_ functions all end in voce, which
 * fills the common fields and derives the search keys. With five-digit codes, codice_completo has
 * fifteen digits: ledger, account, sub-account, with zeros for the levels an entry lacks.
 * conti_predefiniti uses the same builders for a new company's entries, parents before children.
 */
#include "accounts/piano_conti.h"

#include <cmath>
#include <cstdio>

#include "core/valuta.h"

namespace accounts {

using core::RecPianoConti;

std::string codice_locale(long numero) {
    char buf[24];
    // Five is a minimum width: 51 gives "00051", while 123456 gives six digits, which
    // numero_codice refuses.
    std::snprintf(buf, sizeof buf, "%05ld", numero);
    return buf;
}

long numero_codice(const std::string& codice) {
    // The length test also bounds the value to 99999, so the sum cannot overflow; signs and blanks
    // fail the digit test. "00051" gives 51.
    if (codice.size() != 5) return -1;
    long n = 0;
    for (char c : codice) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::string chiave_tipo(const std::string& tipo, const std::string& descrizione) {
    // Ledgers and accounts share "x". With its own kind as prefix, an account ("cc") would sort
    // among the customers, whose keys start with "c".
    if (tipo == TIPO_MASTRO || tipo == TIPO_CONTO) return "x" + descrizione;
    return tipo + descrizione;
}

std::string chiave_nominativo(const std::string& tipo, const std::string& descrizione) {
    bool parte = tipo == TIPO_CLIENTE || tipo == TIPO_FORNITORE;
    return (parte ? "cf" : "ss") + descrizione;
}

void aggiorna_chiavi(RecPianoConti& voce) {
    voce.chiave_tipo = chiave_tipo(voce.tipo_conto, voce.descrizione);
    voce.chiave_nominativo = chiave_nominativo(voce.tipo_conto, voce.descrizione);
}

namespace {

RecPianoConti voce(const std::string& descrizione, const char* tipo, const std::string& natura,
                   const std::string& mastro, const std::string& conto, const std::string& completo) {
    RecPianoConti r;
    r.descrizione = descrizione;
    r.tipo_conto = tipo;
    r.natura = natura;
    r.codice_mastro = mastro;
    r.codice_conto = conto;
    r.codice_completo = completo;
    aggiorna_chiavi(r);
    return r;
}

}  // namespace

RecPianoConti nuovo_mastro(const std::string& codice, const std::string& descrizione, const std::string& natura) {
    // The account code stays empty; ledger 00001 gets the full code "000010000000000".
    return voce(descrizione, TIPO_MASTRO, natura, codice, {}, codice + "0000000000");
}

RecPianoConti nuovo_conto(const std::string& codice, const std::string& descrizione, const RecPianoConti& mastro) {
    // Nature and ledger code come from the parent record. Account 00005 under ledger 00001 gets
    // "000010000500000".
    return voce(descrizione, TIPO_CONTO, mastro.natura, mastro.codice_mastro, codice,
                mastro.codice_mastro + codice + "00000");
}

RecPianoConti nuovo_sottoconto(const std::string& codice, const std::string& descrizione,
                               const RecPianoConti& conto) {
    // The sub-account's own code appears only at the end of the full code: 00011 under account
    // 00008 of ledger 00002 gives "000020000800011".
    return voce(descrizione, TIPO_SOTTOCONTO, conto.natura, conto.codice_mastro, conto.codice_conto,
                conto.codice_mastro + conto.codice_conto + codice);
}

RecPianoConti nuovo_cliente(const std::string& codice, const std::string& nominativo) {
    // The parents are fixed, so no parent record has to be read: customer 00051 gets
    // "000010000500051".
    return voce(nominativo, TIPO_CLIENTE, NATURA_PATRIMONIALE, CONTO_CREDITI, CONTO_CREDITI_CLIENTI,
                std::string(CONTO_CREDITI) + CONTO_CREDITI_CLIENTI + codice);
}

RecPianoConti nuovo_fornitore(const std::string& codice, const std::string& nominativo) {
    return voce(nominativo, TIPO_FORNITORE, NATURA_PATRIMONIALE, CONTO_DEBITI, CONTO_DEBITI_FORNITORI,
                std::string(CONTO_DEBITI) + CONTO_DEBITI_FORNITORI + codice);
}

const std::vector<VocePredefinita>& conti_predefiniti() {
    // Built on the first call and kept for the rest of the run; callers share the one constant
    // list by reference.
    static const std::vector<VocePredefinita> v = [] {
        std::vector<VocePredefinita> out;
        auto m = [&](const char* c, const char* d, const char* n) { out.push_back({c, nuovo_mastro(c, d, n)}); };
        auto trova = [&](const char* c) -> const RecPianoConti& {
            for (const auto& x : out)
                if (x.codice == c) return x.voce;
            return out.front().voce;  // never reached: parents are written first
        };
        auto cc = [&](const char* c, const char* d, const char* padre) {
            // The record is complete before push_back: trova returns a reference into out, which a
            // reallocation would leave dangling.
            RecPianoConti r = nuovo_conto(c, d, trova(padre));
            out.push_back({c, r});
        };
        auto s = [&](const char* c, const char* d, const char* padre) {
            RecPianoConti r = nuovo_sottoconto(c, d, trova(padre));
            out.push_back({c, r});
        };
        m(CONTO_CREDITI, "Crediti", NATURA_PATRIMONIALE);
        m(CONTO_DEBITI, "Debiti", NATURA_PATRIMONIALE);
        m(CONTO_RICAVI, "Ricavi", NATURA_ECONOMICA);
        m(CONTO_COSTI, "Costi", NATURA_ECONOMICA);
        cc(CONTO_CREDITI_CLIENTI, "Crediti clienti", CONTO_CREDITI);
        cc(CONTO_DEBITI_FORNITORI, "Debiti verso fornitori", CONTO_DEBITI);
        cc(CONTO_IVA, "Imposta Valore Aggiunto", CONTO_DEBITI);
        cc(CONTO_RICAVI_DIVERSI, "Ricavi diversi", CONTO_RICAVI);
        cc(CONTO_COSTI_DIVERSI, "Costi diversi", CONTO_COSTI);
        s(CONTO_IVA_ACQUISTI, "Iva acquisti", CONTO_IVA);
        s(CONTO_IVA_VENDITE, "Iva vendite", CONTO_IVA);
        s(CONTO_IVA_CORRISPETTIVI, "Iva corrispettivi", CONTO_IVA);
        s(CONTO_IVA_INDETRAIBILE, "Iva indetraibile", CONTO_IVA);
        // The parent decides the nature: placed under an account of ledger 00003, this entry comes
        // out economic, "e", with full code "000030000900015".
        s(CONTO_ABBUONI_ACQUISTI, "Abbuoni su acquisti", CONTO_RICAVI_DIVERSI);
        s(CONTO_ABBUONI_VENDITE, "Abbuoni su vendite", CONTO_COSTI_DIVERSI);
        s(CONTO_IVA_ESIGIBILITA_DIFFERITA, "Iva ad esigibilità differita", CONTO_IVA);
        s(CONTO_IVA_DETRAIBILITA_DIFFERITA, "Iva a detraibilità differita", CONTO_IVA);
        // The year-end postings' transit accounts, by the descriptions their forms propose.
        m(CONTO_CHIUSURE_PATRIMONIALI, "Conti di apertura e chiusura", NATURA_PATRIMONIALE);
        cc(CONTO_BILANCI, "Bilanci di apertura e chiusura", CONTO_CHIUSURE_PATRIMONIALI);
        s(CONTO_BILANCIO_APERTURA, "Bilancio apertura", CONTO_BILANCI);
        s(CONTO_BILANCIO_CHIUSURA, "Bilancio di chiusura", CONTO_BILANCI);
        m(CONTO_RISULTATO_ECONOMICO, "Risultato economico", NATURA_ECONOMICA);
        cc(CONTO_RIEPILOGO_ECONOMICO, "Riepilogo del conto economico", CONTO_RISULTATO_ECONOMICO);
        s(CONTO_PROFITTI_PERDITE, "Profitti e perdite", CONTO_RIEPILOGO_ECONOMICO);
        return out;
    }();
    return v;
}

double arrotonda_saldo(double importo) {
    // Beyond this the double has no digits left at the fourth decimal: nothing to round (and nothing to clamp).
    if (!std::isfinite(importo) || std::fabs(importo) >= 9.0e14) return importo;
    return core::Valuta::da_double(importo).in_double();
}

}  // namespace accounts
