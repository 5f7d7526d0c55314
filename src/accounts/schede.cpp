/*
 * Lists the open due dates of a customer or supplier as fixed-width lines with their total, and
 * splits an e-mail over two labels. The three list functions work alike: open a file, let the
 * shared reader walk the party's entries on an index, and close the file. The callback given to
 * the reader decides whether an entry is still open and, if so, adds its line and its amount
 * together, so the total agrees with the lines. A file that does not open gives an empty list.
 */
#include "accounts/schede.h"

#include "accounts/ricerca.h"
#include "core/controlli.h"
#include "core/errori.h"
#include "core/store/file_dati.h"
#include "core/store/records/scadenza_cliente_rb.h"
#include "core/store/records/scadenza_cliente_rd.h"
#include "core/store/records/scadenza_fornitore.h"
#include "core/testo.h"

namespace accounts {

using namespace core;

namespace {

constexpr int LARGHEZZA_IMPORTO = 14;
constexpr int POSIZIONE_LETTURA_SCADENZE = 2110;

// Pads on the left by characters, not bytes: eight characters in a width of 14 get six blanks.
std::string a_destra(const std::string& testo, int larghezza) {
    int n = static_cast<int>(lunghezza_utf8(testo));
    return n >= larghezza ? testo : std::string(static_cast<std::size_t>(larghezza - n), ' ') + testo;
}

std::string data_schermo(const std::string& chiave) { return formatta_data(chiave_a_data(chiave)); }

// The part common to both kinds of line, 37 characters with dates of 10: 7 + 37 gives the
// customer's 44 and 16 + 37 the supplier's 53.
std::string coda(const std::string& data_documento, double importo, const std::string& data_scadenza) {
    return " " + data_schermo(data_documento) + " " +
           a_destra(Valuta::da_double(importo).formatta(), LARGHEZZA_IMPORTO) + " " + data_schermo(data_scadenza);
}

// The numeric value of the leading digits (after leading blanks), without leading zeros; "0" for none.
std::string valore_numerico(const std::string& numero) {
    // An empty or all-blank number gives npos here, so the loop below does not run and the result
    // is "0".
    std::size_t i = numero.find_first_not_of(' ');
    std::string cifre;
    // Works on text, so a long number cannot overflow. Zeros are dropped until another digit has
    // been kept: "  0012/A" gives "12", "100" stays "100" and "A12" gives "0".
    for (; i < numero.size() && numero[i] >= '0' && numero[i] <= '9'; ++i)
        if (!cifre.empty() || numero[i] != '0') cifre += numero[i];
    return cifre.empty() ? "0" : cifre;
}

// Reads the entries of `codice` from where the file stands after a find on `indice`, the found one first when the
// find hit; `prendi` adds one entry to the list or passes it over. A read that fails is reported and empties the
// list: a part of the party's due dates would pass for all of them.
template <class R, class Prendi>
void leggi_parte(Contesto& ctx, File<R>& f, const Archivio<R>& archivio, typename R::Indice indice,
                 const std::string& codice, const std::string R::* campo_codice, ScadenzeAperte& out, Prendi prendi) {
    auto voci = f.scorri_da(codice, indice);
    for (const R& r : voci) {
        // Entries of one party stand together on the index, so the first with another code ends
        // the walk. When the find misses, this also stops at once if the next entry belongs to
        // another party.
        if (r.*campo_codice != codice) break;
        prendi(r);
    }
    // The loop ends in the same way at the end of the file and on a failed read; only the status
    // tells them apart. Resetting `out` clears lines and total together.
    if (errore_archivio(ctx, voci.stato(), OP_LETTURA_DATI, archivio.numero, POSIZIONE_LETTURA_SCADENZE) != STATO_OK)
        out = {};
}

}  // namespace

std::string riga_scadenza_cliente(const std::string& numero_documento, const std::string& data_documento,
                                  double importo, const std::string& data_scadenza) {
    return riempi(valore_numerico(numero_documento), 7) + coda(data_documento, importo, data_scadenza);
}

std::string riga_scadenza_fornitore(const std::string& numero_documento, const std::string& data_documento,
                                    double importo, const std::string& data_scadenza) {
    // Unlike the customer's number, this one is not reduced to its digits, so letters and leading
    // zeros stay.
    return riempi(numero_documento, 16) + coda(data_documento, importo, data_scadenza);
}

ScadenzeAperte rimesse_aperte(Contesto& ctx, const std::string& codice) {
    ScadenzeAperte out;
    File<RecScadenzaClienteRd> sd;
    if (apri_scadenze_clienti_rd(ctx, sd) != STATO_OK) return out;
    leggi_parte(ctx, sd, SCADENZE_CLIENTI_RD, IndiceScadenzaClienteRd::ChiaveClienteScadenza, codice,
                &RecScadenzaClienteRd::codice_cliente, out, [&](const RecScadenzaClienteRd& r) {
                    // An empty collection reference is what marks a remittance as open.
                    if (!r.riferimento_incasso.empty()) return;  // collected
                    out.righe.push_back(
                        riga_scadenza_cliente(r.numero_documento, r.data_documento, r.importo, r.data_scadenza));
                    out.totale += Valuta::da_double(r.importo);
                });
    // Reached after a failed read as well, since leggi_parte returns normally, so the file does
    // not stay open.
    chiudi_scadenze_clienti_rd(ctx, sd);
    return out;
}

ScadenzeAperte ricevute_aperte(Contesto& ctx, const std::string& codice, const std::string& oggi) {
    ScadenzeAperte out;
    File<RecScadenzaClienteRb> st;
    if (apri_scadenze_clienti_rb(ctx, st) != STATO_OK) return out;
    leggi_parte(ctx, st, SCADENZE_CLIENTI_RB, IndiceScadenzaClienteRb::CodiceCliente, codice,
                &RecScadenzaClienteRb::codice_cliente, out, [&](const RecScadenzaClienteRb& r) {
                    // Both dates are text with the year first, so text order is date order. One
                    // due on `oggi` itself is kept; an empty due date sorts before any day and is
                    // passed over.
                    if (r.data_scadenza < oggi) return;  // past: no longer open as a receipt
                    out.righe.push_back(
                        riga_scadenza_cliente(r.numero_documento, r.data_documento, r.importo, r.data_scadenza));
                    out.totale += Valuta::da_double(r.importo);
                });
    chiudi_scadenze_clienti_rb(ctx, st);
    return out;
}

ScadenzeAperte scadenze_fornitore_aperte(Contesto& ctx, const std::string& codice) {
    ScadenzeAperte out;
    File<RecScadenzaFornitore> sf;
    if (apri_scadenze_fornitori(ctx, sf) != STATO_OK) return out;
    leggi_parte(ctx, sf, SCADENZE_FORNITORI, IndiceScadenzaFornitore::ChiaveFornitoreScadenza, codice,
                &RecScadenzaFornitore::codice_fornitore, out, [&](const RecScadenzaFornitore& r) {
                    // The supplier's counterpart of the collection reference: once filled in, the
                    // entry adds neither line nor amount.
                    if (!r.riferimento_pagamento.empty()) return;  // paid
                    out.righe.push_back(
                        riga_scadenza_fornitore(r.numero_documento, r.data_documento, r.importo, r.data_scadenza));
                    out.totale += Valuta::da_double(r.importo);
                });
    chiudi_scadenze_fornitori(ctx, sf);
    return out;
}

std::pair<std::string, std::string> dividi_email(const std::string& email) {
    // The cut counts characters while substr counts bytes; taking the size of the first part makes
    // the second start exactly where it ended. An address of 24 characters or fewer leaves the
    // second part empty.
    std::string primi = primi_caratteri(email, 24);
    return {primi, email.substr(primi.size())};
}

}  // namespace accounts
