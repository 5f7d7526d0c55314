/*
 * Registers by hand, annuls and lists the deferred VAT items of sales and purchases. A LatoSospesa
 * goes through nearly every function and carries what differs between the two sides: party type,
 * messages, counter and archive. Both writing paths check twice: once before, to tell the user
 * early, and again inside the unit of work, on the data as they then stand. Messages raised inside
 * a unit are gathered and shown after it has ended. The listing hands over one row at a time as
 * the archive is read.
 */
#include "vat/iva_sospesa_manuale.h"

#include "accounts/iva_sospesa.h"
#include "accounts/nomi_conti.h"
#include "accounts/voci.h"
#include "core/contatori.h"
#include "core/controlli.h"
#include "core/errori.h"
#include "core/print/colonne.h"
#include "core/store/records/iva_sospesa.h"
#include "core/testo.h"
#include "journal/libro_giornale.h"
#include "vat/campi_documento.h"
#include "vat/codici_iva.h"
#include "vat/liquidazione_voci.h"
#include "vat/registri_iva.h"
#include "vat/registri_manuali.h"
#include "vat/registro_vendite.h"
#include "vat/voci_pagate.h"
#include "vat/voci_sospese.h"

namespace vat {

using namespace core;

namespace {

constexpr int POS_CONTATORE_LETTURA = 244, POS_CONTATORE_SCRITTURA = 245, POS_VOCE = 18246;
constexpr int POS_CANCELLAZIONE_VOCE = 23457;
const Valuta LIMITE_IMPORTO = Valuta::da_decimillesimi(100'000'000LL * 10'000);  // nine integer digits

// A number through "#####": all digits show their value, 0 nothing; any other text as stored.
std::string numero_cifre(const std::string& numero) {
    if (numero.empty() || !solo_cifre(numero)) return numero;
    const long long v = valore_cifre(numero);
    // "00042" gives "42", "000" gives an empty text and "12/A" stays as it is.
    return v == 0 ? std::string{} : std::to_string(v);
}

// The sign does not count: 100,000,000 and -100,000,000 are both refused, 99,999,999.99 passes.
bool troppo_grande(Valuta v) { return v.assoluto() >= LIMITE_IMPORTO; }

// An open item has no collection date, and its empty key must stay an empty cell instead of going
// through the date conversion.
std::string data_o_vuota(const std::string& chiave) {
    return chiave.empty() ? std::string{} : formatta_data(chiave_a_data(chiave));
}

// The party of a manual item: the side's kind, or an agent among suppliers.
bool parte_del_lato(const LatoSospesa& lato, const std::string& tipo) {
    return tipo == lato.tipo_parte || (lato.fornitori && tipo == "ag");
}

constexpr int POS_LETTURA_PAGAMENTI = 23461;

// The gate of a manual item: one added to a paid document would be open VAT of it that no payment moves. The
// refusal, empty when none; a failed read in `stato`. A purchase item names no registration: it is one of each.
std::string rifiuto_voce_pagata(Contesto& ctx, const VoceManuale& v, const LatoSospesa& lato,
                                const std::string& parte, int& stato) {
    std::vector<journal::DocumentoPagabile> documenti;
    const std::string data = data_a_chiave(v.data_documento);
    // A supplier's number and date can stand for more than one registered document, so the journal
    // is asked for all of them. A sale is named directly by section, number and date, the number
    // padded with zeros: 7 becomes "00007".
    if (lato.fornitori) {
        stato = journal::documenti_acquisto(ctx, parte, v.numero, data, documenti);
    } else {
        stato = STATO_OK;
        documenti.push_back({false, v.sezione, numero_zeri(std::to_string(valore_cifre(v.numero)), CIFRE_NUMERO_VOCE),
                             data, parte, {}});
    }
    // An empty answer means "allowed" only when stato is STATO_OK, so callers must look at stato
    // first.
    return stato == STATO_OK
               ? journal::cancello_documenti(ctx, documenti, "questo documento", "registrarne l'Iva sospesa", stato)
               : std::string{};
}

}  // namespace

// ---- Sides ----

const LatoSospesa& sospese_vendite() {
    // Built at the first call and kept to the end of the program, so callers may hold a reference
    // to it.
    static const LatoSospesa l{false, "c", MSG_NO_CLIENTE_VOCE, DOMANDA_VOCE_MANUALE, DOMANDA_ANNULLA_VOCE,
                               CHIAVE_CONTATORE_IS, ARCHIVIO_IVA_SOSPESA};
    return l;
}

const LatoSospesa& sospese_acquisti() {
    static const LatoSospesa l{true, "f", MSG_NO_FORNITORE_VOCE, DOMANDA_VOCE_MANUALE_FORNITORI,
                               DOMANDA_ANNULLA_VOCE_FORNITORI, "isf", ARCHIVIO_IVA_SOSPESA_FORNITORI};
    return l;
}

// Both archives hold the same record type, which lets the rest of the code work on either side
// through one File.
int apri_sospese(Contesto& ctx, const LatoSospesa& lato, File<RecIvaSospesa>& h) {
    return lato.fornitori ? accounts::apri_iva_sospesa_fornitori(ctx, h) : accounts::apri_iva_sospesa(ctx, h);
}

// ---- Manual entry ----

std::optional<ErroreVoce> controlla_voce_manuale(Contesto& ctx, const VoceManuale& v, const LatoSospesa& lato) {
    // The first check that fails decides the answer, so the order matters. A party that was typed
    // is looked up before anything else, while an empty one is refused only after the section,
    // with the message of its side.
    if (!v.cliente.empty()) {
        auto voce = accounts::cerca_voce(ctx, v.cliente);
        if (!voce || !parte_del_lato(lato, voce->voce.tipo_conto)) return ErroreVoce{{}, CampoVoce::text5};
    }
    // A purchase item's registration date is checked again before all else: one never left is no date.
    if (lato.fornitori) {
        // The check works on a copy, so the item stays as it was given.
        std::string data = v.data_registrazione;
        if (!controlla_data_esercizio(ctx, data)) return ErroreVoce{{}, CampoVoce::Text2a, true};
    }
    if (!sezione_valida(v.sezione)) return ErroreVoce{{}, CampoVoce::Text1};
    if (v.cliente.empty()) return ErroreVoce{lato.msg_no_parte, CampoVoce::text5};
    if (data_vuota(ctx, v.data_documento)) return ErroreVoce{MSG_NO_DATA, CampoVoce::text3};
    if (lato.fornitori) {
        if (v.numero.empty()) return ErroreVoce{MSG_NO_DOCUMENTO, CampoVoce::text2};
        // A supplier's number is free text, so its length is counted in characters and not in
        // bytes.
        if (lunghezza_utf8(v.numero) > LUNGHEZZA_NUMERO_VOCE_FORNITORE) return ErroreVoce{{}, CampoVoce::text2};
    } else {
        if (!solo_cifre(v.numero) || v.numero.size() > CIFRE_NUMERO_VOCE) return ErroreVoce{{}, CampoVoce::text2};
        // "000" passes the digits test above and is refused here as a missing number.
        if (valore_numero(v.numero) == 0) return ErroreVoce{MSG_NO_DOCUMENTO, CampoVoce::text2};
    }
    // Only the taxable amount has to be other than zero; an item with no tax goes through.
    if (v.imponibile.zero()) return ErroreVoce{MSG_NO_IMPONIBILE, CampoVoce::text6};
    if (v.codice_iva.empty()) return ErroreVoce{MSG_NO_CODICE_IVA, CampoVoce::text7};
    std::string data = v.data_documento;
    if (!controlla_data(ctx, data)) return ErroreVoce{{}, CampoVoce::text3, true};
    if (troppo_grande(v.imponibile)) return ErroreVoce{{}, CampoVoce::text6};
    // The sum has its own test: 60,000,000 and 50,000,000 each pass, but their total of
    // 110,000,000 is refused.
    if (troppo_grande(v.imposta) || troppo_grande(v.imponibile + v.imposta)) return ErroreVoce{{}, CampoVoce::text8};
    if (!cerca_codice(ctx, v.codice_iva)) return ErroreVoce{{}, CampoVoce::text7};
    int stato = STATO_OK;
    // The lookup result is used without a test because the party was found at the top of this
    // function. This question comes last, as it needs a party, a number and a date that have
    // already passed.
    std::string rifiuto = rifiuto_voce_pagata(ctx, v, lato, accounts::cerca_voce(ctx, v.cliente)->codice, stato);
    if (stato != STATO_OK) {
        errore_archivio(ctx, stato, OP_LETTURA_DATI, ARCHIVIO_MOV_CONTABILI, POS_LETTURA_PAGAMENTI);
        return ErroreVoce{{}, CampoVoce::text2, true};
    }
    if (!rifiuto.empty()) return ErroreVoce{std::move(rifiuto), CampoVoce::text2};
    return std::nullopt;
}

// The outcome tells three cases apart: Rifiutata comes with an error to show on a field, Fallita
// means the archive could not be opened or written, and Registrata is set only at the very end.
RisultatoVoce registra_voce_manuale(Contesto& ctx, const VoceManuale& v, const LatoSospesa& lato) {
    RisultatoVoce esito{EsitoVoce::Rifiutata, controlla_voce_manuale(ctx, v, lato), {}, {}};
    if (esito.errore) return esito;
    // From here on the default is failure, so each early return carries the right outcome.
    esito.esito = EsitoVoce::Fallita;
    const std::string cliente = accounts::cerca_voce(ctx, v.cliente)->codice;
    RecIvaSospesa rec;
    if (lato.fornitori) {
        // The number as typed; in the key an all-digit one takes five digits at least.
        const std::string data = data_a_chiave(v.data_documento);
        // "123" makes the key with "00123" while the record keeps "123"; "A/7" is the same in
        // both.
        const std::string numero5 =
            solo_cifre(v.numero) ? numero_zeri(std::to_string(valore_cifre(v.numero)), CIFRE_NUMERO_VOCE) : v.numero;
        rec.chiave_documento = chiave_documento(v.sezione, numero5, data);
        rec.numero_documento = v.numero;
        rec.data_documento = data;
        rec.registro = v.sezione;
        rec.codice_conto = cliente;
        rec.imponibile = v.imponibile.in_double();
        rec.imposta = v.imposta.in_double();
        rec.totale_documento = (v.imponibile + v.imposta).in_double();
        rec.data_registrazione = data_a_chiave(v.data_registrazione);
    } else {
        // "00042" typed by hand becomes "42".
        const std::string numero = std::to_string(valore_numero(v.numero));
        const TestataVendita t{{}, v.data_documento, numero, v.sezione, cliente, true};
        rec = voce_iva_sospesa(t, v.imponibile, v.imposta, v.imponibile + v.imposta);
        rec.numero_documento = numero;  // by hand the number stays as typed, without zeros
    }

    File<RecIvaSospesa> is;
    if (apri_sospese(ctx, lato, is) != STATO_OK) return esito;
    // Declared outside the block below, so the messages outlive the unit of work and no window
    // waits on the user while it is open.
    Segnalazioni segnala;
    int s = STATO_OK;
    {
        UnitaDiLavoro unita(ctx.hnd_pr);
        s = unita.stato();
        int32_t n = 0;
        // Asked again on the store as it stands: a payment may have been registered since the checks.
        if (s == STATO_OK) {
            std::string rifiuto = rifiuto_voce_pagata(ctx, v, lato, cliente, s);
            segnala.errore_archivio(s, OP_LETTURA_DATI, ARCHIVIO_MOV_CONTABILI, POS_LETTURA_PAGAMENTI);
            if (s == STATO_OK && !rifiuto.empty()) {
                esito.esito = EsitoVoce::Rifiutata;
                esito.errore = ErroreVoce{std::move(rifiuto), CampoVoce::text2};
                // The silent state skips the insertion and the confirmation without adding an
                // archive error: the refusal already travels in esito.errore.
                s = STATO_SILENZIOSO;
            }
        }
        if (s == STATO_OK) {
            // The item takes its number from the counter of its side, in the same unit of work as
            // the insertion. The number comes back in n, from which the key is made.
            s = inserisci_numerato(ctx, ctx.hnd_pr, is, lato.contatore, FormatoChiave::Zeri8, rec,
                                   POS_CONTATORE_LETTURA, POS_CONTATORE_SCRITTURA, n);
            segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, lato.archivio, POS_VOCE);
        }
        if (s == STATO_OK) s = unita.conferma();
        // Key and registration details are filled in only after the confirmation has succeeded, so
        // a caller never gets them for an item that was not stored.
        if (s == STATO_OK) esito.chiave = chiave_con_zeri(n);
        if (s == STATO_OK) registrata(esito.registrato, rec, lato.fornitori, ctx.anno_lavoro);
        // Catches a failure that no step has reported, such as a unit that does not open or
        // confirm. The test on vuota avoids a second message for the same failure.
        if (s != STATO_OK && s != STATO_SILENZIOSO && segnala.vuota())
            segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, lato.archivio, POS_VOCE);
    }
    segnala.mostra(ctx);
    if (s != STATO_OK) {
        esito.chiave.clear();
        return esito;
    }
    esito.esito = EsitoVoce::Registrata;
    return esito;
}

// ---- Annulment ----

std::vector<std::string> righe_annullamento(Contesto& ctx, bool incassate, const LatoSospesa& lato) {
    Selezione<RecIvaSospesa> sel;
    // The row function below may use only the fields named here; a new column needs its field
    // added to this list. An empty collection date marks an open item, any other a collected or
    // paid one.
    sel.campi(&RecIvaSospesa::registro, &RecIvaSospesa::numero_documento, &RecIvaSospesa::data_documento,
              &RecIvaSospesa::data_incasso, &RecIvaSospesa::codice_conto, &RecIvaSospesa::totale_documento)
        .dove(&RecIvaSospesa::data_incasso, incassate ? Confronto::Diverso : Confronto::Uguale, "");
    accounts::NomiConti nomi(ctx, POS_NOMI_VOCI, accounts::NomiConti::DaLista{});
    std::string fatta;  // each line made here, then copied at its size: the list holds thousands of them
    return righe_voci_iva_sospesa(ctx, sel, lato.fornitori, [&](const VoceSospesa& v, std::string& riga) {
        const RecIvaSospesa& r = v.rec;
        const std::string& cliente = nomi(r.codice_conto);
        // Returning false stops the reading: without the names the lines would be incomplete.
        if (nomi.fallita()) return false;
        fatta.clear();
        if (lato.fornitori) {
            // The parts have fixed widths so that the lines stand in columns: the supplier's
            // number is cut or filled to its width, while a sale shows one character of the
            // register and then the number.
            accoda_a_sinistra_tagliato(fatta, r.numero_documento, LUNGHEZZA_NUMERO_VOCE_FORNITORE);
            fatta += "   ";
        } else {
            fatta += primi_caratteri(r.registro, 1);
            fatta += ' ';
            fatta += numero_cinque(r.numero_documento);
            fatta += "  ";
        }
        fatta += formatta_data(chiave_a_data(r.data_documento));
        fatta += "  ";
        // An open item gets ten blanks, the width of a date such as 01/01/2024, so that the names
        // start in the same column.
        if (incassate) fatta += formatta_data(chiave_a_data(r.data_incasso));
        else fatta.append(10, ' ');
        fatta += "  ";
        accoda_a_sinistra_tagliato(fatta, cliente, 31);
        accoda_a_destra(fatta, Valuta::da_double(r.totale_documento).formatta(), 14);  // never cut
        fatta.append(20, ' ');
        // The item's key closes the line, after twenty blanks that part it from the amount.
        fatta += v.chiave;
        riga = fatta;
        return true;
    });
}

namespace {

// The refusal of deleting item `r`; empty when neither a settlement holds it nor a collection or payment of its
// document stands (an open instalment of a document paid in part goes with the rest of it).
std::string voce_tenuta(Contesto& ctx, const RecIvaSospesa& r, const LatoSospesa& lato, int& stato) {
    // An item is asked of the settlements of the year that takes it, whichever year is open.
    const std::string anno = data_liquidazione_sospesa(r, lato.fornitori).substr(0, 4);
    // Stays empty when the item belongs to the open year. When set, it must live until the end of
    // the function, because del_anno refers to the context inside it.
    std::optional<ContestoAnno> altro;
    // Another year's are asked before the unit of work that deletes it: no save attaches another year's files.
    if (!anno.empty() && anno != ctx.anno_lavoro && !ctx.store->scrittura_in_corso()) {
        altro.emplace(ctx, anno);
        if (altro->stato != STATO_OK && altro->stato != STATO_ERRORE_DOS) {
            stato = altro->stato;
            return {};
        }
        if (altro->stato != STATO_OK) altro.reset();  // a year no longer there holds nothing
    }
    Contesto& del_anno = altro ? altro->ctx : ctx;
    StampeTenute tenute(del_anno);
    std::vector<Tenuta> dove;
    // Prints are asked only for a year at hand: the open one or the one just opened. An item with
    // no settlement date has an empty year and passes with nothing found.
    stato = altro || anno == ctx.anno_lavoro ? tenute.voce_sospesa(lato.fornitori, r, dove) : STATO_OK;
    if (stato != STATO_OK) return {};
    std::string nome = nome_voce_sospesa(ctx, lato.fornitori, r);
    // The name opens the refusal, so its first letter is overwritten with a capital; this relies
    // on a name that begins with "l".
    nome[0] = 'L';
    // With 2024 open, an item settled in 2023 is named with ", nell'anno 2023," after it.
    if (altro) nome += ", nell'anno " + anno + ",";
    Registrato registrato;
    stato = journal::registrato_della_voce(del_anno, r, lato.fornitori, registrato);
    if (stato != STATO_OK) return {};
    std::string rifiuto = tenute.rifiuto(nome, dove, registrato);
    // Payments are looked for only when no settlement already holds the item, so the user gets one
    // reason at a time.
    if (rifiuto.empty()) rifiuto = rifiuto_voci_pagate(ctx, lato.fornitori, {r}, VOCE_PAGATA, stato);
    return rifiuto;
}

}  // namespace

// To be asked before annulla_voce and outside a unit of work, since only then can voce_tenuta open
// the settlements of another year. A failure is reported here and left in stato, so an empty
// answer alone does not mean that the item can go.
std::string rifiuto_annullamento_voce(Contesto& ctx, const std::string& chiave, const LatoSospesa& lato, int& stato) {
    File<RecIvaSospesa> is;
    stato = apri_sospese(ctx, lato, is);
    if (stato != STATO_OK) return {};
    RecIvaSospesa r;
    stato = is.leggi_uguale(chiave, r);
    std::string rifiuto;
    if (stato == STATO_OK) {
        rifiuto = voce_tenuta(ctx, r, lato, stato);
        errore_archivio(ctx, stato, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POS_LETTURA_VOCE);
    } else if (stato == STATO_NON_TROVATO) {
        stato = STATO_OK;  // gone: the deletion finds nothing to delete
    } else {
        errore_archivio(ctx, stato, OP_LETTURA_DATI, lato.archivio, POS_LETTURA_VOCE);
    }
    return rifiuto;
}

int annulla_voce(Contesto& ctx, const std::string& chiave, const LatoSospesa& lato) {
    File<RecIvaSospesa> is;
    int s = apri_sospese(ctx, lato, is);
    if (s != STATO_OK) return s;
    Segnalazioni segnala;
    {
        UnitaDiLavoro unita(ctx.hnd_pr);
        s = unita.stato();
        RecIvaSospesa r;
        if (s == STATO_OK) {
            // Read again inside the unit, so that the refusal is judged on the item as it is now.
            // If it cannot be read, s is no longer STATO_OK and the deletion is not tried.
            s = is.leggi_uguale(chiave, r);
            segnala.errore_archivio(s, OP_LETTURA_DATI, lato.archivio, POS_LETTURA_VOCE);
        }
        if (s == STATO_OK) {
            // With a write in progress voce_tenuta does not open another year; for an item of such
            // a year the answer rests on the earlier call to rifiuto_annullamento_voce.
            const std::string rifiuto = voce_tenuta(ctx, r, lato, s);
            segnala.errore_archivio(s, OP_LETTURA_DATI, ARCHIVIO_STAMPE_DEFINITIVE, POS_LETTURA_VOCE);
            if (!rifiuto.empty()) {
                segnala.messaggio(rifiuto, MSG_ATTENZIONE, "Attenzione");
                // The reason is already among the messages, so the silent state only stops the
                // deletion and tells the caller that nothing was removed.
                s = STATO_SILENZIOSO;
            }
        }
        if (s == STATO_OK) {
            s = is.cancella(chiave);
            segnala.errore_archivio(s, OP_CANCELLAZIONE_DATI, lato.archivio, POS_CANCELLAZIONE_VOCE);
        }
        // The deletion counts only once the unit is confirmed, and a failed confirmation is
        // reported as a failed deletion.
        if (s == STATO_OK) {
            s = unita.conferma();
            segnala.errore_archivio(s, OP_CANCELLAZIONE_DATI, lato.archivio, POS_CANCELLAZIONE_VOCE);
        }
    }
    segnala.mostra(ctx);
    return s;
}

// ---- Situation ----

const std::vector<ColonnaSituazione>& colonne_situazione(const LatoSospesa& lato) {
    // Each entry is heading, width and alignment code. The order must follow the one in which
    // scorri_situazione_iva_sospesa fills its cells, and the window expects the two amounts just
    // before the last column.
    static const std::vector<ColonnaSituazione> vendite{{"Data fatt.", 85, 0},
                                                        {"Reg", 50, 2},
                                                        {"Num", 50, 1},
                                                        {"Data incasso", 90, 0},
                                                        {"Cliente", 230, 0},
                                                        {"Iva", 100, 1},
                                                        {"Totale fatt./Importo rata", 200, 1},
                                                        {"", 30, 1}};
    // Purchases have no register column, hence seven entries against eight.
    static const std::vector<ColonnaSituazione> acquisti{{"Data fatt.", 85, 0},
                                                         {"Numero", 100, 0},
                                                         {"Data pag.", 90, 0},
                                                         {"Fornitore", 230, 0},
                                                         {"Iva", 100, 1},
                                                         {"Totale fatt./Importo rata", 200, 1},
                                                         {"", 30, 1}};
    return lato.fornitori ? acquisti : vendite;
}

// Returns false when the reading fails, possibly after some rows have already been handed over, so
// the caller has to drop what it has gathered.
bool scorri_situazione_iva_sospesa(Contesto& ctx, const std::string& dalla, FiltroSituazione f,
                                   const LatoSospesa& lato, const std::function<void(const RigaSituazione&)>& per_riga) {
    Selezione<RecIvaSospesa> sel;
    sel.campi(&RecIvaSospesa::registro, &RecIvaSospesa::numero_documento, &RecIvaSospesa::data_documento,
              &RecIvaSospesa::data_incasso, &RecIvaSospesa::codice_conto, &RecIvaSospesa::imposta,
              &RecIvaSospesa::totale_documento);
    // Open items are those with an empty collection date, collected or paid ones those with any
    // other; for all of them no condition is set.
    if (f != FiltroSituazione::Tutte)
        sel.dove(&RecIvaSospesa::data_incasso, f == FiltroSituazione::Sospese ? Confronto::Uguale : Confronto::Diverso,
                 "");
    // Each party's name read once, when its first item comes: a list has far fewer parties than items, and once
    // there are many of them the whole chart's names are read at once.
    accounts::NomiConti nomi(ctx, POS_NOMI_VOCI, accounts::NomiConti::DaLista{});
    // One row serves all the items, so per_riga must copy what it wants to keep. Cells a side does
    // not use are cleared before each call.
    RigaSituazione riga;
    return scorri_voci_iva_sospesa(ctx, sel, dalla, lato.fornitori, [&](const std::string&, const RecIvaSospesa& r) {
        const std::string& cliente = nomi(r.codice_conto);
        if (nomi.fallita()) return false;
        std::size_t c = 0;
        riga[c++] = formatta_data(chiave_a_data(r.data_documento));
        if (lato.fornitori) {
            riga[c++] = numero_cifre(r.numero_documento);
        } else {
            riga[c++] = r.registro;
            // The blanks in front of the number are removed, as the column aligns it: "   42"
            // becomes "42". A text of blanks alone becomes empty.
            std::string& numero = riga[c++] = numero_cinque(r.numero_documento);
            numero.erase(0, numero.find_first_not_of(' '));
        }
        riga[c++] = data_o_vuota(r.data_incasso);
        riga[c++] = cliente;
        riga[c++] = Valuta::da_double(r.imposta).formatta();
        riga[c++] = Valuta::da_double(r.totale_documento).formatta();
        while (c < riga.size()) riga[c++].clear();
        per_riga(riga);
        return true;
    });
}

std::vector<RigaSituazione> situazione_iva_sospesa(Contesto& ctx, const std::string& dalla, FiltroSituazione f,
                                                   const LatoSospesa& lato) {
    std::vector<RigaSituazione> righe;
    // A failed reading gives an empty list, never a partial one; the caller cannot tell it from a
    // period without items.
    if (!scorri_situazione_iva_sospesa(ctx, dalla, f, lato, [&](const RigaSituazione& r) { righe.push_back(r); }))
        righe.clear();
    return righe;
}

}  // namespace vat
