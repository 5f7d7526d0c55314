/*
 * Settles invoices whose VAT waits for the money, customers' and suppliers' alike, and moves that
 * VAT from the deferred account to the ordinary one. A LatoDifferito holds what differs between
 * the two sides (texts, accounts, archives), so nearly every function takes it and branches on
 * `incasso`. The list functions turn open items into text lines that end in the record key, and
 * the save functions take such keys back and read the records afresh. One save posts the money and
 * the VAT together and closes due dates; the other only dates the items, with an optional VAT giro
 * for each. Both work inside one UnitaDiLavoro: the postings come first, since items and due dates
 * store their numbers, and nothing stands until `conferma`.
 */
#include "postings/iva_differita.h"

#include "journal/pagamenti.h"

#include <algorithm>
#include <type_traits>

#include "accounts/iva_sospesa.h"
#include "accounts/nomi_conti.h"
#include "accounts/piano_conti.h"
#include "accounts/voci.h"
#include "core/controlli.h"
#include "core/descrizioni.h"
#include "core/errori.h"
#include "core/print/colonne.h"
#include "core/messaggi.h"
#include "core/store/file_dati.h"
#include "core/store/records/scadenza_cliente_rd.h"
#include "core/store/records/scadenza_fornitore.h"
#include "core/testo.h"
#include "journal/movimenti.h"
#include "journal/pagamenti.h"
#include "postings/comuni.h"
#include "postings/incassi.h"
#include "postings/vendite.h"
#include "vat/registri_iva.h"

namespace postings {

using namespace core;

namespace {

// The key is the last 8 characters of a list line. The functions that build lines and
// chiave_di_riga both depend on this, so nothing may be appended after the key.
constexpr std::size_t LUNGHEZZA_CHIAVE = 8;
constexpr std::size_t LARGHEZZA_CLIENTE = 31;
constexpr std::size_t LARGHEZZA_IMPORTO = 14;
constexpr std::size_t LARGHEZZA_NUMERO_FORNITORE = 16;
// This number and the customers' one below serve only to name the archive in error reports; the
// archives are opened by their own functions.
constexpr int ARCHIVIO_SCADENZE_FORNITORI = 19;
// Every line of a payment gets this fixed value as its journal part, where a collection's lines
// get the collection's own number.
constexpr const char* PARTE_GIORNALE_PAGAMENTO = "99990";
constexpr int ARCHIVIO_SCADENZE_CLIENTI_RD = 17;
constexpr int POS_SCADENZA = 3639;
constexpr int POS_LETTURA_VOCI = 23458;
constexpr int POS_NOMI_GIROCONTO = 23460;
constexpr const char* TITOLO_ATTENZIONE = "Attenzione";
constexpr const char* NON_EFFETTUATA = " La registrazione non è stata effettuata.";

std::string data_mostrata(const std::string& chiave) { return formatta_data(chiave_a_data(chiave)); }

// The amount on its side: `dare` when positive, the other side (as a positive amount) when negative.
void su_lato(journal::RigaMovimento& r, Valuta importo, bool dare_se_positivo) {
    // Zero counts as positive. With -50 and `dare_se_positivo` true, the test is false == true, so
    // 50 goes to avere; with -50 and false it goes to dare. The side not chosen is left untouched.
    const bool in_dare = (importo >= Valuta{}) == dare_se_positivo;
    (in_dare ? r.dare : r.avere) = importo.assoluto();
}

// NON_EFFETTUATA begins with a blank, so the text passed in must be a finished sentence with its
// full stop.
ErroreDifferito cambiato(std::string testo) {
    return {std::move(testo) + NON_EFFETTUATA, TITOLO_ATTENZIONE, CampoDifferito::Nessuno, false, true};
}
std::string fattura(const LatoDifferito& lato, const RecIvaSospesa& r) {
    // A sale's number comes padded from numero_cinque, so the leading blanks are dropped for the
    // sentence. A number made only of blanks gives npos, and erase then empties it.
    std::string n = lato.incasso ? numero_cinque(r.numero_documento) : r.numero_documento;
    n.erase(0, n.find_first_not_of(' '));
    return "La fattura n. " + n + " del " + data_mostrata(r.data_documento);
}

// Reads each chosen record again inside the unit. `non_piu` gives the refusal of a record that no longer stands
// as listed; `stato` receives a store failure (reported), the result a refusal.
template <class R>
std::optional<ErroreDifferito> rileggi(File<R>& h, const std::vector<std::string>& chiavi, const char* cosa,
                                       int archivio, int posizione,
                                       const std::function<std::optional<std::string>(const R&)>& non_piu,
                                       std::vector<std::pair<std::string, R>>& out, int& stato, Segnalazioni& segnala) {
    // There are three ways out: a refusal returned, a failure left in `stato` with nothing
    // returned, or neither. Callers must test both before using `out`, which after an early stop
    // holds just the records read so far. A key listed twice gives two entries.
    for (const std::string& chiave : chiavi) {
        R r;
        int s = h.leggi_uguale(chiave, r);
        // A record that has gone since the list was shown is a refusal the user can act on, not a
        // store failure, so it is told apart before the general test.
        if (s == STATO_NON_TROVATO)
            return cambiato(std::string(cosa) + " selezionata (" + chiave + ") non risulta più registrata.");
        if (s != STATO_OK) {
            segnala.errore_archivio(s, OP_LETTURA_DATI, archivio, posizione);
            stato = s;
            return std::nullopt;
        }
        if (auto testo = non_piu(r)) return cambiato(*testo);
        out.push_back({chiave, r});
    }
    return std::nullopt;
}

// The chosen items, still open and (when given) the customer's.
std::optional<ErroreDifferito> rileggi_voci(const LatoDifferito& lato, File<RecIvaSospesa>& is,
                                            const std::vector<std::string>& chiavi, const std::string& cliente,
                                            std::vector<VoceSospesa>& out, int& stato, Segnalazioni& segnala) {
    // The pairs read are copied to `out` even after a refusal or a failure, so a partial `out` is
    // possible and the caller must look at the result and at `stato` first.
    std::vector<std::pair<std::string, RecIvaSospesa>> lette;
    auto rifiuto = rileggi<RecIvaSospesa>(
        is, chiavi, "La fattura", lato.archivio_voci, POS_LETTURA_VOCE,
        [&](const RecIvaSospesa& r) -> std::optional<std::string> {
            // An empty `cliente` switches the party test off; registra_data_incasso uses this to
            // date items of different parties in one go.
            if (r.data_incasso.empty() && (cliente.empty() || r.codice_conto == cliente)) return std::nullopt;
            return fattura(lato, r) + " non risulta più in sospeso.";
        },
        lette, stato, segnala);
    for (auto& [k, r] : lette) out.push_back({k, r});
    return rifiuto;
}

// Each item dated `data`, carrying as its payment the posting of the working year that moved its VAT (`numeri`, by
// position; none where empty); where each falls in the settlements goes to `registrato`.
int data_voci(Contesto& ctx, const LatoDifferito& lato, File<RecIvaSospesa>& is, std::vector<VoceSospesa>& voci,
              const std::string& data, const std::vector<std::string>& numeri, Segnalazioni& segnala,
              Registrato& registrato) {
    // The records in `voci` are changed in place as well as in the archive. The first failure
    // stops the loop and leaves earlier items already written, so this must run inside a unit that
    // the caller does not confirm.
    for (std::size_t i = 0; i < voci.size(); ++i) {
        VoceSospesa& v = voci[i];
        v.rec.data_incasso = data;
        // A missing or empty number means no posting moved this item's VAT: the item is then dated
        // and written, but no payment is marked or registered.
        if (i < numeri.size() && !numeri[i].empty())
            journal::segna_pagamento(v.rec, data, numeri[i], ctx.anno_lavoro);
        int s = is.scrivi(v.chiave, v.rec, AGGIORNA);
        // The payment is registered only once the item is written, and its amount is the item's
        // VAT, not the invoice total.
        if (s == STATO_OK && i < numeri.size() && !numeri[i].empty())
            s = journal::registra_pagamento(ctx, journal::documento_della_voce(!lato.incasso, v.rec), numeri[i],
                                            journal::MODO_GIRO, Valuta::da_double(v.rec.imposta));
        if (s != STATO_OK) {
            segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, lato.archivio_voci, POS_SCRITTURA_VOCE);
            return s;
        }
        // This comes after the writes and after `data_incasso` is set, so the record handed over
        // is the one just stored.
        vat::registrata(registrato, v.rec, !lato.incasso, ctx.anno_lavoro);
    }
    return STATO_OK;
}

// Shows what the unit gathered; a unit that failed without a report of its own is reported on `archivio`.
void mostra_esito(Contesto& ctx, Segnalazioni& segnala, int stato, int archivio, int posizione) {
    // A failure already reported where it happened is not reported twice; one that came from
    // opening or confirming the unit has no report yet and gets a general one here.
    if (stato != STATO_OK && segnala.vuota()) segnala.errore_archivio(stato, OP_REGISTRAZIONE_DATI, archivio, posizione);
    segnala.mostra(ctx);
}

}  // namespace

// ---- Sides ----

const LatoDifferito& differita_incasso() {
    // The values are positional and must follow the order of the fields in LatoDifferito. The
    // object is built at the first call and lives to the end of the program, so references to it,
    // and the account pointers compared further down, stay valid.
    static const LatoDifferito l{true,
                                 "MCIF55",
                                 "Registrazione incasso fattura con Iva ad esigibilità differita",
                                 "Cliente:",
                                 "Incasso fattura",
                                 "   Numero  Data             Importo",
                                 "Iva ad esigibilità differita (selezionare gli importi incassati)",
                                 "   Numero  Data             Importo    Scadenza",
                                 "Scadenzario (selezionare le scadenze incassate)",
                                 {"c"},
                                 "c",
                                 MSG_NO_CLIENTE_DIFFERITA,
                                 accounts::CONTO_IVA_ESIGIBILITA_DIFFERITA,
                                 accounts::CONTO_IVA_VENDITE,
                                 journal::CAUSALE_INCASSO_FATTURA,
                                 ARCHIVIO_IVA_SOSPESA,
                                 &lato_incasso};
    return l;
}

const LatoDifferito& differita_pagamento() {
    // Two account types are accepted for the party here, "f" and "ag", against the single "c" of a
    // collection; controlla_incasso_differito searches this list.
    static const LatoDifferito l{false,
                                 "MCPF55",
                                 "Registrazione pagamento fattura con Iva a detraibilità differita",
                                 "Fornitore:",
                                 "Pagamento fattura",
                                 "   Numero             Data            Importo",
                                 "Iva a detraibilità differita (selezionare gli importi pagati)",
                                 "   Numero             Data            Importo    Scadenza",
                                 "Scadenzario (selezionare le scadenze pagate)",
                                 {"f", "ag"},
                                 "f",
                                 MSG_NO_FORNITORE_DIFFERITA,
                                 accounts::CONTO_IVA_DETRAIBILITA_DIFFERITA,
                                 accounts::CONTO_IVA_ACQUISTI,
                                 journal::CAUSALE_PAGAMENTO_FATTURA,
                                 ARCHIVIO_IVA_SOSPESA_FORNITORI,
                                 &lato_pagamento};
    return l;
}

int apri_voci(Contesto& ctx, const LatoDifferito& lato, File<RecIvaSospesa>& h) {
    // Both sides store their items in the same record type, which lets the rest of the code handle
    // one File type and choose the archive only here.
    return lato.incasso ? accounts::apri_iva_sospesa(ctx, h) : accounts::apri_iva_sospesa_fornitori(ctx, h);
}

// ---- Lists ----

namespace {

// The open items with the fields of their list line: the customer code only where the line names the customer.
Selezione<RecIvaSospesa> sel_aperte(bool con_cliente) {
    // Only what a line shows is asked for. The VAT amount and the protocol are not among these
    // fields, so records from a list are not fit for posting or for writing back; the save
    // functions read them again by key.
    Selezione<RecIvaSospesa> sel;
    if (con_cliente)
        sel.campi(&RecIvaSospesa::registro, &RecIvaSospesa::numero_documento, &RecIvaSospesa::data_documento,
                  &RecIvaSospesa::totale_documento, &RecIvaSospesa::codice_conto);
    else
        sel.campi(&RecIvaSospesa::registro, &RecIvaSospesa::numero_documento, &RecIvaSospesa::data_documento,
                  &RecIvaSospesa::totale_documento);
    // An empty collection date is what makes an item open. Once data_voci fills it, the item drops
    // out of these lists.
    sel.dove(&RecIvaSospesa::data_incasso, Confronto::Uguale, "");
    return sel;
}

}  // namespace

std::vector<VoceSospesa> voci_aperte(Contesto& ctx, const LatoDifferito& lato) {
    return voci_iva_sospesa(ctx, sel_aperte(true), {}, !lato.incasso);
}

std::vector<VoceSospesa> voci_aperte_parte(Contesto& ctx, const LatoDifferito& lato, const std::string& codice_parte) {
    // All the rows belong to one party here, so the code serves as a condition and is not fetched
    // as a field.
    Selezione<RecIvaSospesa> sel = sel_aperte(false);
    sel.dove(&RecIvaSospesa::codice_conto, Confronto::Uguale, codice_parte);
    return voci_iva_sospesa(ctx, sel, {}, !lato.incasso);
}

std::vector<VoceSospesa> voci_aperte_cliente(Contesto& ctx, const std::string& codice_cliente) {
    return voci_aperte_parte(ctx, differita_incasso(), codice_cliente);
}

namespace {

// An item's list line: its register and number (a sale) or its number in 16 (a purchase), its date, the party's
// name when given, its total, the key last. Made in one text with room for any line, then copied at its size: a
// list holds thousands of lines.
std::string riga_voce(bool incasso, const VoceSospesa& v, const std::string* nome) {
    // The totals are stored as double and pass through Valuta before being formatted. `nome` may
    // be null, and the line then goes straight from the date to the amount.
    const RecIvaSospesa& r = v.rec;
    std::string riga;
    riga.reserve(256);
    if (incasso) {
        riga += primi_caratteri(r.registro, 1);
        riga += ' ';
        riga += numero_cinque(r.numero_documento);
        riga += ' ';
    } else {
        // A supplier's number is free text: it is cut or filled to 16 places so that, with the
        // three blanks after it, the date starts at the 20th character whatever its length.
        accoda_a_sinistra_tagliato(riga, r.numero_documento, LARGHEZZA_NUMERO_FORNITORE);
        riga += "   ";
    }
    riga += data_mostrata(r.data_documento);
    if (nome) {
        riga += "  ";
        accoda_a_sinistra_tagliato(riga, *nome, LARGHEZZA_CLIENTE);
    }
    accoda_a_destra(riga, Valuta::da_double(r.totale_documento).formatta(), LARGHEZZA_IMPORTO);
    // The blanks part the amount from the key, which must remain the last thing on the line for
    // chiave_di_riga.
    riga.append(20, ' ');
    riga += v.chiave;
    // The explicit copy matters: returning `riga` itself would move its 256-byte buffer out, and
    // every line of a long list would keep that much memory.
    return std::string(riga);
}

}  // namespace

std::string riga_voce_parte(const LatoDifferito& lato, const VoceSospesa& v) {
    return riga_voce(lato.incasso, v, nullptr);
}

std::string riga_voce_cliente(const VoceSospesa& v) { return riga_voce(true, v, nullptr); }

std::string riga_voce_con_cliente(const VoceSospesa& v, const std::string& cliente) {
    return riga_voce(true, v, &cliente);
}

std::string riga_voce_con_parte(const LatoDifferito& lato, const VoceSospesa& v, const std::string& nome) {
    return riga_voce(lato.incasso, v, &nome);
}

std::string riga_scadenza_parte(const LatoDifferito& lato, const Partita& p) {
    // A customer's due date uses the common layout of riga_partita. The supplier's is put together
    // here because its number needs the 16-place column, and it too ends with the key.
    if (lato.incasso) return riga_partita(lato.partite(), p);
    return a_sinistra_tagliato(p.numero_documento, LARGHEZZA_NUMERO_FORNITORE) + "   " +
           data_mostrata(p.data_documento) + a_destra(p.importo.formatta(), LARGHEZZA_IMPORTO) + "   " +
           data_mostrata(p.data_scadenza) + std::string(10, ' ') + p.chiave;
}

std::vector<std::string> scadenze_aperte_parte(Contesto& ctx, const LatoDifferito& lato,
                                               const std::string& codice_parte) {
    std::vector<std::string> righe;
    for (const Partita& p : voci_partite_aperte(ctx, lato.partite(), codice_parte))
        righe.push_back(riga_scadenza_parte(lato, p));
    return righe;
}

std::vector<std::string> righe_voci_aperte(Contesto& ctx, const LatoDifferito& lato) {
    // One name reader serves the whole list and must outlive the call below, since the callback
    // refers to it for each item.
    accounts::NomiConti nomi(ctx, POS_NOMI_VOCI, accounts::NomiConti::DaLista{});
    // The callback writes the line first and then answers false if a name could not be read, so a
    // list with missing names is not taken for a good one.
    return vat::righe_voci_iva_sospesa(ctx, sel_aperte(true), !lato.incasso,
                                       [&](const VoceSospesa& v, std::string& riga) {
                                           riga = riga_voce_con_parte(lato, v, nomi(v.rec.codice_conto));
                                           return !nomi.fallita();
                                       });
}

std::string chiave_di_riga(const std::string& riga) {
    // A line shorter than a key gives an empty string. A line of 100 characters gives those from
    // position 92 on, and a line of exactly 8 is returned whole.
    return riga.size() < LUNGHEZZA_CHIAVE ? std::string{} : riga.substr(riga.size() - LUNGHEZZA_CHIAVE);
}

std::optional<Valuta> totale_voci(Contesto& ctx, const std::vector<std::string>& chiavi, const LatoDifferito& lato) {
    // With nothing chosen the total is zero and the archive is not opened. An empty result means a
    // failure, so callers must not treat it as zero.
    Valuta t;
    if (chiavi.empty()) return t;
    File<RecIvaSospesa> is;
    if (apri_voci(ctx, lato, is) != STATO_OK) return std::nullopt;
    for (const std::string& k : chiavi) {
        RecIvaSospesa r;
        const int s = is.leggi_uguale(k, r);
        if (s == STATO_OK) t += Valuta::da_double(r.totale_documento);
        // An item no longer there adds nothing and the sum goes on; any other status passes
        // through errore_archivio, and one that does not come back as STATO_OK ends the sum
        // without a result.
        if (s != STATO_NON_TROVATO &&
            errore_archivio(ctx, s, OP_LETTURA_DATI, lato.archivio_voci, POS_LETTURA_VOCE) != STATO_OK)
            return std::nullopt;
    }
    return t;
}

// ---- Collection with the VAT giro ----

std::optional<ErroreDifferito> controlla_incasso_differito(Contesto& ctx, const IncassoDifferito& f,
                                                          const LatoDifferito& lato) {
    // The first check that fails decides the message and the field, so the order of the tests is
    // part of the behaviour. The date checks work on a copy, and `f` stays as it was given.
    std::string data = f.data_registrazione;
    if (!controlla_data_esercizio(ctx, data)) return ErroreDifferito{{}, {}, CampoDifferito::Text1, true};
    if (f.voci.empty()) return ErroreDifferito{MSG_NESSUNA_FATTURA, "Errore", CampoDifferito::Nessuno};
    if (f.cliente.empty()) return ErroreDifferito{lato.msg_no_parte, "Errore", CampoDifferito::text5};
    // The payment asks for the document date before the counter-account.
    const bool manca_data = data_vuota(ctx, f.data_documento);
    // With both date and counter-account missing, a payment stops here on text3, while a
    // collection goes on to the next test and stops on text7.
    if (!lato.incasso && manca_data) return ErroreDifferito{MSG_NO_DATA_DOCUMENTO, "Errore", CampoDifferito::text3};
    if (f.contropartita.empty())
        return ErroreDifferito{MSG_NO_CONTROPARTITA_DIFFERITA, "Errore", CampoDifferito::text7};
    if (manca_data) return ErroreDifferito{MSG_NO_DATA_DOCUMENTO, "Errore", CampoDifferito::text3};
    // What the fields refuse when left, refused again: a field may never have been left, or the chart changed.
    data = f.data_documento;
    if (!controlla_data(ctx, data)) return ErroreDifferito{{}, {}, CampoDifferito::text3, true};
    // A collection's number goes into zero-filled references and into the journal order, so it
    // must be digits, six at most. A payment's number is free text and is not tested.
    if (lato.incasso && (!solo_cifre(f.numero) || f.numero.size() > 6))
        return ErroreDifferito{{}, {}, CampoDifferito::text2};
    auto cliente = accounts::cerca_voce(ctx, f.cliente);
    // The account must exist in the chart and also be of a type this side accepts: an existing
    // supplier is refused as the party of a collection.
    if (!cliente || std::find(lato.tipi.begin(), lato.tipi.end(), cliente->voce.tipo_conto) == lato.tipi.end())
        return ErroreDifferito{{}, {}, CampoDifferito::text5};
    auto contropartita = accounts::cerca_voce(ctx, f.contropartita);
    if (!contropartita || contropartita->voce.tipo_conto != "s")
        return ErroreDifferito{{}, {}, CampoDifferito::text7};
    return std::nullopt;
}

namespace {

// A collection takes money in: the counter-account in dare, the customer and 00025's release in avere; a payment
// the other way round. A collection's number is kept with a leading zero and orders the journal by itself; a
// payment's is kept as typed and its lines carry the items' protocol.
journal::Movimento movimento_incasso(const LatoDifferito& lato, const IncassoDifferito& f,
                                     const std::string& contropartita, const std::vector<VoceSospesa>& voci) {
    // The lines are one for the counter-account, one for each item's party, then two for each
    // item's VAT: 1 + 3n for n items. Collecting 122 and 61 with VAT of 22 and 11 gives 183 in
    // dare against 122 and 61 in avere, then 22 and 11 in dare on the deferred account and in
    // avere on the VAT account, so both sides come to 216.
    const std::string r = data_a_chiave(f.data_registrazione);
    const std::string d = data_a_chiave(f.data_documento);
    const std::string n = lato.incasso ? "0" + f.numero : f.numero;
    journal::Movimento m;
    m.data_registrazione = r;
    m.tipo_documento = lato.causale;
    // Sets what all the lines share; the amount is left to the caller, who puts it on its side
    // with su_lato.
    auto riga = [&](const std::string& conto, const std::string& numero, const std::string& data,
                    std::string riferimento, const std::string& protocollo) {
        journal::RigaMovimento x;
        x.codice_conto = conto;
        x.descrizione = f.descrizione;
        x.numero_documento = numero;
        x.data_documento = data;
        if (!lato.incasso) x.numero_protocollo = protocollo;
        x.iva_differita = IVA_DIFFERITA_INCASSO;
        x.parte_giornale = lato.incasso ? n : PARTE_GIORNALE_PAGAMENTO;
        x.riferimento_partita = std::move(riferimento);
        return x;
    };
    // The total is summed from the records just read again, not taken from the form, so the
    // counter-account balances the party lines below.
    Valuta totale;
    for (const VoceSospesa& v : voci) totale += Valuta::da_double(v.rec.totale_documento);
    auto controp = riga(contropartita, n, d, contropartita + d + n, {});
    su_lato(controp, totale, lato.incasso);
    m.righe.push_back(std::move(controp));
    for (const VoceSospesa& v : voci) {
        // With `numero_fattura` the party line shows the invoice's own number and date, otherwise
        // those of the collection or payment document.
        const std::string& numero = f.numero_fattura ? v.rec.numero_documento : n;
        const std::string& data = f.numero_fattura ? v.rec.data_documento : d;
        // The reference is made from the invoice whatever `numero_fattura` says, so it leads back
        // to the same item. For a collection, account 123 and invoice 45 give 00123, the invoice
        // date and 000045 in a row; a payment appends the number as stored.
        auto x = riga(v.rec.codice_conto, numero, data,
                      numero_zeri(v.rec.codice_conto, 5) + v.rec.data_documento +
                          (lato.incasso ? numero_zeri(v.rec.numero_documento, 6) : v.rec.numero_documento),
                      v.rec.numero_protocollo);
        su_lato(x, Valuta::da_double(v.rec.totale_documento), !lato.incasso);
        m.righe.push_back(std::move(x));
    }
    // A second pass, so that all the VAT lines follow all the party lines.
    for (const VoceSospesa& v : voci) {
        const Valuta iva = Valuta::da_double(v.rec.imposta);
        for (const char* conto : {lato.conto_differita, lato.conto_iva}) {
            auto x = riga(conto, v.rec.numero_documento, v.rec.data_documento, conto + d + n,
                          v.rec.numero_protocollo);
            x.registro_iva = v.rec.registro;
            // `conto` is one of the two pointers taken from `lato`, so this compares addresses,
            // not text, and works because the loop copies those very pointers. Only the deferred
            // line names the item it releases.
            if (conto == lato.conto_differita) x.voce_rilasciata = v.chiave;
            // A positive VAT of a collection goes in dare on the deferred account and in avere on
            // the other; a payment swaps them, and a negative amount, as on a credit note, swaps
            // them again.
            su_lato(x, iva, (conto == lato.conto_differita) == lato.incasso);
            m.righe.push_back(std::move(x));
        }
    }
    return m;
}

// The customer's or supplier's due date: its party and the reference that closes it.
std::string& riferimento(RecScadenzaClienteRd& r) { return r.riferimento_incasso; }
// These overloads give both due date records the same names, so chiudi_scadenze is written once
// for the two types.
std::string& riferimento(RecScadenzaFornitore& r) { return r.riferimento_pagamento; }
const std::string& riferimento(const RecScadenzaClienteRd& r) { return r.riferimento_incasso; }
const std::string& riferimento(const RecScadenzaFornitore& r) { return r.riferimento_pagamento; }
const std::string& parte(const RecScadenzaClienteRd& r) { return r.codice_cliente; }
const std::string& parte(const RecScadenzaFornitore& r) { return r.codice_fornitore; }
// The argument is there just to pick the overload by type; its contents are not read, and a blank
// record will do.
int archivio_scadenze(const RecScadenzaClienteRd&) { return ARCHIVIO_SCADENZE_CLIENTI_RD; }
int archivio_scadenze(const RecScadenzaFornitore&) { return ARCHIVIO_SCADENZE_FORNITORI; }

// Closes the chosen due dates of the party; one gone, closed or of another party refuses the save.
template <class R>
std::optional<ErroreDifferito> chiudi_scadenze(Contesto& ctx, const LatoDifferito& lato, File<R>& sd,
                                               const std::vector<std::string>& chiavi, const std::string& cliente,
                                               const std::string& data, const std::string& numero,
                                               const std::string& anno, int& stato, Segnalazioni& segnala) {
    const int archivio = archivio_scadenze(R{});
    std::vector<std::pair<std::string, R>> da_chiudere;
    // All the due dates are read and checked before the first is written, so a refusal comes
    // before any of them has been changed.
    auto rifiuto = rileggi<R>(
        sd, chiavi, "La scadenza", archivio, POS_SCADENZA,
        [&](const R& r) -> std::optional<std::string> {
            if (riferimento(r).empty() && parte(r) == cliente) return std::nullopt;
            return "La scadenza del " + data_mostrata(r.data_scadenza) + " della fattura n. " +
                   numero_mostrato(lato.partite(), r.numero_documento) + " non risulta più aperta.";
        },
        da_chiudere, stato, segnala);
    if (rifiuto || stato != STATO_OK) return rifiuto;
    for (auto& [chiave, r] : da_chiudere) {
        // The reference receives the registration date, and being no longer empty is what marks
        // the due date as closed for the test above.
        riferimento(r) = data;
        journal::segna_pagamento(r, data, numero, anno);
        int s = sd.scrivi(chiave, r, AGGIORNA);
        if (s == STATO_OK) s = journal::registra_scadenza_pagata(ctx, r, numero);
        if (s != STATO_OK) {
            segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, archivio, POS_SCADENZA);
            stato = s;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

namespace {

template <class R>
RisultatoDifferito registra_differito(Contesto& ctx, const IncassoDifferito& f, const LatoDifferito& lato) {
    RisultatoDifferito esito;
    esito.esito = EsitoDifferito::Rifiutato;
    // Until the checks pass, leaving means a refusal with its reason in `errore`; the outcome is
    // then set to a failure, so that each early return below counts as one.
    if ((esito.errore = controlla_incasso_differito(ctx, f, lato))) return esito;
    // Both searches can be dereferenced because the checks just found these accounts. The code
    // comes from the chart, and it is this one that the records are compared with.
    const std::string cliente = accounts::cerca_voce(ctx, f.cliente)->codice;
    const std::string contropartita = accounts::cerca_voce(ctx, f.contropartita)->codice;

    esito.esito = EsitoDifferito::Fallito;
    File<RecIvaSospesa> is;
    File<R> sd;
    if (apri_voci(ctx, lato, is) != STATO_OK) return esito;
    // Only the branch for this R is compiled, which is needed because each function opens its own
    // File type.
    if constexpr (std::is_same_v<R, RecScadenzaClienteRd>) {
        if (apri_scadenze_clienti_rd(ctx, sd) != STATO_OK) return esito;
    } else {
        if (apri_scadenze_fornitori(ctx, sd) != STATO_OK) return esito;
    }
    journal::PrimaNota prima_nota(ctx);
    if (prima_nota.stato() != STATO_OK) return esito;
    journal::PosizioniErrore pos;
    pos.lettura_contatore = 344;
    pos.scrittura_contatore = 345;
    pos.scrittura_riga = 3472;
    prima_nota.imposta_posizioni(pos);

    const std::string r = data_a_chiave(f.data_registrazione);
    Segnalazioni segnala;
    std::optional<ErroreDifferito> rifiuto;
    int s = STATO_OK;
    {
        // The unit lives in this block alone: if it is left without `conferma`, the work is undone
        // before any message is shown.
        UnitaDiLavoro unita(ctx.hnd_pr);
        s = unita.stato();
        std::vector<VoceSospesa> voci;
        if (s == STATO_OK) rifiuto = rileggi_voci(lato, is, f.voci, cliente, voci, s, segnala);
        // The posting first: the due dates and items it closes carry its number. A refusal rolls it back.
        std::string numero;
        // This is built even after a refusal or a failed read, when `voci` may be partial; the
        // test before `registra` keeps such a movement out of the journal.
        const journal::Movimento m = movimento_incasso(lato, f, contropartita, voci);
        if (s == STATO_OK && !rifiuto) s = prima_nota.registra(m, numero, &segnala);
        if (s == STATO_OK && !rifiuto)
            rifiuto = chiudi_scadenze(ctx, lato, sd, f.scadenze, cliente, r, numero, ctx.anno_lavoro, s, segnala);
        if (s == STATO_OK && !rifiuto) journal::registrato(esito.registrato, m);
        // One posting covers all the items, so each position gets the same number.
        if (s == STATO_OK && !rifiuto)
            s = data_voci(ctx, lato, is, voci, r, std::vector<std::string>(voci.size(), numero), segnala,
                          esito.registrato);
        if (s == STATO_OK && !rifiuto) s = unita.conferma();
        // The number is handed out only after the confirmation, so a caller never sees one for a
        // posting that was undone.
        if (s == STATO_OK && !rifiuto) esito.numeri.push_back(numero);
    }
    if (rifiuto) {
        esito.esito = EsitoDifferito::Rifiutato;
        esito.errore = rifiuto;
        return esito;
    }
    mostra_esito(ctx, segnala, s, ARCHIVIO_MOV_CONTABILI, 3472);
    if (s != STATO_OK) {
        esito.numeri.clear();
        return esito;
    }
    // Remembering the description comes after the save is confirmed and outside the unit, so it
    // has no say in whether the posting stands.
    if (!descrizione_memorizzata(ctx, f.descrizione)) memorizza_descrizione(ctx, f.descrizione);
    esito.esito = EsitoDifferito::Registrato;
    return esito;
}

}  // namespace

RisultatoDifferito registra_incasso_differito(Contesto& ctx, const IncassoDifferito& f, const LatoDifferito& lato) {
    // The record type must agree with the side, as the due dates are compared with a party of that
    // side; this is the one place where the two are paired.
    return lato.incasso ? registra_differito<RecScadenzaClienteRd>(ctx, f, lato)
                        : registra_differito<RecScadenzaFornitore>(ctx, f, lato);
}

// ---- Collection date ----

std::string numero_giroconto(const std::string& numero_documento) {
    // Going through a number drops the leading zeros: "00042" becomes "42".
    return std::to_string(valore_cifre(numero_documento));
}

RisultatoDifferito registra_data_incasso(Contesto& ctx, const DataIncassoDifferito& f, const LatoDifferito& lato) {
    // Unlike the full collection, no field check is run here, so the date in `f` is expected to be
    // valid already. Early returns leave the outcome at its default.
    RisultatoDifferito esito;
    File<RecIvaSospesa> is;
    if (apri_voci(ctx, lato, is) != STATO_OK) return esito;
    // The journal is opened only when a giro is wanted; the loop below dereferences it under the
    // same `giroconto` condition.
    std::optional<journal::PrimaNota> prima_nota;
    if (f.giroconto) {
        prima_nota.emplace(ctx);
        if (prima_nota->stato() != STATO_OK) return esito;
        journal::PosizioniErrore pos;
        pos.lettura_contatore = 348;
        pos.scrittura_contatore = 348;
        pos.scrittura_riga = 3472;
        prima_nota->imposta_posizioni(pos);
    }
    const std::string r = data_a_chiave(f.data);
    // The names go on the giro's document rows: one that cannot be read stops the save, not a blank name.
    std::optional<std::string> nome_differita, nome_iva;
    if (f.giroconto) {
        nome_differita = accounts::nome_voce(ctx, lato.conto_differita, POS_NOMI_GIROCONTO);
        if (!nome_differita) return esito;
        nome_iva = accounts::nome_voce(ctx, lato.conto_iva, POS_NOMI_GIROCONTO);
        if (!nome_iva) return esito;
    }

    Segnalazioni segnala;
    std::optional<ErroreDifferito> rifiuto;
    int s = STATO_OK;
    {
        UnitaDiLavoro unita(ctx.hnd_pr);
        s = unita.stato();
        std::vector<VoceSospesa> voci;
        if (s == STATO_OK) rifiuto = rileggi_voci(lato, is, f.voci, {}, voci, s, segnala);
        // Each item's giro first: the item carries its number.
        std::vector<std::string> numeri(voci.size());
        // Each item gets a posting of its own, unlike the single one of registra_differito. Where
        // no giro is made, the entry in `numeri` stays empty, and data_voci then only dates the
        // item.
        for (std::size_t i = 0; f.giroconto && s == STATO_OK && !rifiuto && i < voci.size(); ++i) {
            const RecIvaSospesa& v = voci[i].rec;
            const Valuta iva = Valuta::da_double(v.imposta);
            // A purchase item without VAT has nothing to move: dated, no posting of zeros.
            if (!lato.incasso && iva.zero()) continue;
            // A sale's giro is ordered and numbered by the item's number as a figure, a purchase's as stored.
            const std::string z = lato.incasso ? "0" + v.numero_documento : v.numero_documento;
            journal::Movimento m;
            m.data_registrazione = r;
            m.tipo_documento = journal::CAUSALE_MOVIMENTO_GENERICO;
            for (const char* conto : {lato.conto_differita, lato.conto_iva}) {
                const bool differita = conto == lato.conto_differita;
                journal::RigaMovimento x;
                x.codice_conto = conto;
                x.descrizione = f.descrizione;
                // A sale's item stored as "00042" shows 42 as its document number but "000042" as
                // its journal part and in its reference. A purchase uses the stored number in all
                // three places.
                x.numero_documento = lato.incasso ? numero_giroconto(v.numero_documento) : v.numero_documento;
                x.data_documento = v.data_documento;
                if (!lato.incasso) x.numero_protocollo = v.numero_protocollo;
                x.parte_giornale = z;
                x.riferimento_partita = conto + r + z;
                su_lato(x, iva, differita == lato.incasso);
                // The document row takes its amounts from `x`, so su_lato must have run before it
                // and `x` may be moved into the movement only afterwards.
                m.righe_documento.push_back({differita ? *nome_differita : *nome_iva, "",
                                             journal::testo_importo_riga(x.dare),
                                             journal::testo_importo_riga(x.avere)});
                m.righe.push_back(std::move(x));
            }
            std::string numero;
            s = prima_nota->registra(m, numero, &segnala);
            // These numbers are gathered before the unit is confirmed, so the refusal and failure
            // exits below must clear them.
            if (s == STATO_OK) esito.numeri.push_back(numero);
            if (s == STATO_OK) journal::registrato(esito.registrato, m);
            numeri[i] = numero;
        }
        // This runs with or without giri, since dating the items is the purpose of the save. A
        // giro and the date of its item are thus confirmed together or not at all.
        if (s == STATO_OK && !rifiuto) s = data_voci(ctx, lato, is, voci, r, numeri, segnala, esito.registrato);
        if (s == STATO_OK && !rifiuto) s = unita.conferma();
    }
    if (rifiuto) {
        esito.esito = EsitoDifferito::Rifiutato;
        esito.errore = rifiuto;
        esito.numeri.clear();
        return esito;
    }
    // An unreported failure is put down to the items' archive here, not to the journal, because a
    // save without giri never touches the journal's movements.
    mostra_esito(ctx, segnala, s, lato.archivio_voci, POS_SCRITTURA_VOCE);
    if (s != STATO_OK) {
        esito.numeri.clear();
        return esito;
    }
    esito.esito = EsitoDifferito::Registrato;
    return esito;
}

}  // namespace postings
