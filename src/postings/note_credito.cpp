/*
 * Checks, posts, reloads, revises and deletes customer credit notes. A typed note is first
 * checked, then resolved into a complete set of records without touching the files, and only then
 * handed to a single routine that does its removals and writes in one unit of work. A revision is
 * that same routine removing the old posting before writing the new one, and a deletion is the
 * removal alone. Revising and deleting need the note as loaded beforehand, because its section,
 * number, document date and customer are the keys that find its records beside the journal.
 */
#include "postings/note_credito.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "accounts/iva_sospesa.h"
#include "accounts/voci.h"
#include "core/contatori.h"
#include "core/controlli.h"
#include "core/data.h"
#include "core/descrizioni.h"
#include "core/errori.h"
#include "core/store/file_dati.h"
#include "core/store/records/piano_conti.h"
#include "duedates/scadenze.h"
#include "postings/comuni.h"
#include "postings/rimozione.h"
#include "vat/codici_iva.h"
#include "vat/liquidazione_voci.h"
#include "vat/registri_iva.h"
#include "vat/voci_pagate.h"

namespace postings {

using namespace core;

namespace {

// Report positions of the save.
constexpr int POS_SCRITTURA_IV = 316;
constexpr int POS_CONTATORE_IS_LETTURA = 244;
constexpr int POS_CONTATORE_IS_SCRITTURA = 245;
constexpr int POS_SCRITTURA_IS = 8246;
constexpr int POS_CANCELLAZIONE_IV = 543;
constexpr int POS_CANCELLAZIONE_IS = 600;
constexpr int POS_CANCELLAZIONE_SD = 601;
constexpr int POS_CANCELLAZIONE_ST = 602;

// The row stays -1 when the refusal concerns no row of the note; the final true asks for the beep.
ErroreNota errore(std::string messaggio, std::string titolo, CampoNota campo, int riga = -1) {
    return ErroreNota{std::move(messaggio), MSG_ATTENZIONE, std::move(titolo), campo, riga, true};
}

// The empty message is what makes this a beep with no text.
ErroreNota solo_beep(CampoNota campo, int riga = -1) { return ErroreNota{{}, MSG_ATTENZIONE, {}, campo, riga, true}; }

// A name the chart no longer holds: told without a beep, as the form found it valid when it was typed.
ErroreNota nome_mancante(const std::string& nome, CampoNota campo, int riga = -1) {
    return ErroreNota{messaggio_sottoconto_mancante(nome), MSG_ATTENZIONE, "", campo, riga, false};
}

// The value of the digits a text begins with, as the refusals of an empty number or date read it.
long cifre_iniziali(const std::string& s) {
    // Nine digits at the most keep the value inside a 32-bit long, so the conversion cannot
    // overflow. "12/03" gives 12, while an empty or blank text gives 0.
    std::size_t n = 0;
    while (n < s.size() && n < 9 && s[n] >= '0' && s[n] <= '9') ++n;
    return n == 0 ? 0 : std::stol(s.substr(0, n));
}

// "00042" becomes "42"; a number of zeros alone, or one that begins with no digit, becomes empty
// rather than "0".
std::string senza_zeri(const std::string& numero) {
    long v = cifre_iniziali(numero);
    return v == 0 ? std::string{} : std::to_string(v);
}

// A text shorter than the length asked for comes back whole, so the result can be shorter than n.
std::string ultimi(const std::string& s, std::size_t n) { return s.size() <= n ? s : s.substr(s.size() - n); }

// A key that is not a date shows as an empty field instead of failing the load.
std::string data_schermo(const std::string& chiave) {
    auto d = Data::da_chiave(chiave);
    return d ? d->schermo() : std::string{};
}

// Everything the unit of work will write, resolved from the chart and the VAT table first.
struct Preparata {
    TestataVendita testata;
    // Section and five-digit number: the save looks this key up in the register to find a number
    // already taken, and gives it to the due dates it generates.
    std::string chiave_registro;
    // True when the customer has a payment condition; without one the save generates no due dates.
    bool con_condizioni = false;
    journal::Movimento movimento;
    std::vector<RecIvaVendite> righe_iva;
    // Set for a deferred note whose VAT is not zero; only then does the save have a new suspended
    // item to write.
    bool voce_sospesa = false;
    RecIvaSospesa sospesa;
};

// A revision's rows that keep their code keep the rate `registrati` says it was registered with.
std::optional<ErroreNota> prepara(Contesto& ctx, const NotaCredito& n, Preparata& p,
                                  const vat::CodiciDelDocumento* registrati = nullptr) {
    // The note holds the customer by name, so the code is looked up here. A missing name gets a
    // message, while a name that exists but is not of type "c" gets a beep alone.
    auto cliente = accounts::cerca_voce(ctx, n.cliente);
    if (!cliente) return nome_mancante(n.cliente, CampoNota::text5);
    if (cliente->voce.tipo_conto != "c") return solo_beep(CampoNota::text5);
    p.con_condizioni = !cliente->voce.condizione_pagamento.empty();
    p.testata = {n.data_registrazione, n.data_documento, n.numero, n.sezione, cliente->codice, n.differita};
    const std::string numero5 = numero_zeri(n.numero, 5);
    p.chiave_registro = chiave_registro_numero(n.sezione, numero5);

    auto riga = [&](const std::string& conto, Valuta dare, Valuta avere) {
        return riga_giornale_vendite(p.testata, n.descrizione, conto, dare, avere);
    };
    // Amounts by sign: a positive one in debit, a negative one in credit of its absolute value.
    auto per_segno = [&](const std::string& conto, Valuta v) {
        // 100 goes in debit as 100, and -30 in credit as 30. Zero would make an empty credit line,
        // which is why the callers skip zero amounts first.
        return v > Valuta{} ? riga(conto, v, {}) : riga(conto, {}, -v);
    };
    // The lines balance because the total checked earlier equals the rows: a total of 122 in
    // credit against 100 of taxable amount and 22 of VAT in debit.
    journal::Movimento& m = p.movimento;
    m.data_registrazione = data_a_chiave(n.data_registrazione);
    m.tipo_documento = journal::CAUSALE_NOTA_CREDITO_CLIENTE;
    // The customer's line falls under the item of the invoice the note names.
    journal::RigaMovimento r_cliente = riga(cliente->codice, {}, n.totale);
    // Customer code, then eight characters of date, then the number in six digits, so invoice 42
    // ends in "000042". The load takes the last fourteen characters apart by position, so the two
    // layouts must change together.
    r_cliente.riferimento_partita =
        cliente->codice + data_a_chiave(n.data_fattura) + numero_zeri(n.numero_fattura, 6);
    // The customer's line must stay first: loading, revising and deleting read the section and the
    // document's data from the first line of the posting.
    m.righe.push_back(r_cliente);
    // Rows sharing an account make one journal line with their sum. The index found below is the
    // first row that uses the account, so that a refusal can point at it.
    for (const Somma& s : somma_per_contropartita(n.righe)) {
        auto voce = accounts::cerca_voce(ctx, s.testo);
        int i = 0;
        while (i < RIGHE_FATTURA && n.righe[i].controp != s.testo) ++i;
        if (!voce) return nome_mancante(s.testo, CampoNota::controp, i);
        if (voce->voce.tipo_conto != "s" && voce->voce.tipo_conto != "c") return solo_beep(CampoNota::controp, i);
        // Rows on one account that cancel out, such as 50 and -50, leave no journal line.
        if (!s.imponibile.zero()) m.righe.push_back(per_segno(voce->codice, s.imponibile));
    }
    Valuta iva;
    for (const RigaFattura& r : n.righe) iva += r.importoiva;
    // The whole VAT goes on one line, and the deferred flag alone chooses its account.
    if (!iva.zero()) m.righe.push_back(per_segno(n.differita ? CONTO_IVA_ESIGIBILITA_DIFFERITA : CONTO_IVA_VENDITE, iva));
    // The rows are kept with the amounts as typed text; the load rebuilds the note's rows from
    // these, since the journal lines hold only sums by account.
    for (const RigaFattura& r : n.righe)
        if (!r.controp.empty()) m.righe_documento.push_back({r.controp, r.testo_imponibile, r.codiva, r.testo_iva});

    // The register line carries the invoice's year after the registration date.
    const std::string registrazione_e_anno = n.data_registrazione + ultimi(n.data_fattura, 4);
    // One register line for each VAT code. The signs are turned round, because a note reduces
    // sales: 100 and 22 on the note are stored as -100 and -22.
    for (const Somma& s : somma_per_codice_iva(n.righe)) {
        auto codice = vat::cerca_codice(ctx, s.testo);
        // An unknown code and one with a non-deductible share are refused alike, with a beep on
        // the first row that carries it.
        if (!codice || codice->percentuale_indetraibile > 0) {
            int i = 0;
            while (i < RIGHE_FATTURA && n.righe[i].codiva != s.testo) ++i;
            return solo_beep(CampoNota::codiva, i);
        }
        if (s.imponibile.zero()) continue;
        // The order matters: the rate the rows were calculated with replaces the table's, and in a
        // revision the rate found in the register then has the last word for a code it already
        // held.
        codice = come_calcolato(n.righe, s.testo, *codice);
        if (registrati) codice = registrati->registrato(s.testo, *codice);
        RecIvaVendite r = riga_iva_vendite(p.testata, s.testo, codice->aliquota, -s.imponibile, -s.imposta);
        r.data_registrazione = registrazione_e_anno;
        p.righe_iva.push_back(r);
    }
    if (n.differita) {
        Valuta imponibile;
        // Only rows that bear VAT count in the item's taxable amount. Rows of 100 with 22 of VAT
        // and 50 with none give -100 and -22, while the item's total is still -172.
        for (const RigaFattura& r : n.righe)
            if (!r.importoiva.zero()) imponibile += r.imponibile;
        p.voce_sospesa = !iva.zero();
        p.sospesa = voce_iva_sospesa(p.testata, -imponibile, -iva, -n.totale);
    }
    return std::nullopt;
}

// The records of a posted note in the files beside the journal, found by their keys.
struct VociNota {
    // Keys of the records to delete, kept apart by file: VAT register, suspended items and the two
    // due-date files.
    std::vector<std::string> iv, is, sd, st;
    vat::CodiciDelDocumento codici_registrati;
    std::vector<RecIvaSospesa> voci, voci_incassate;
    bool incassata = false;
    bool scadenze_incassate = false;
};

// The note as its item and collections name it.
journal::DocumentoPagabile pagabile(const NotaRegistrata& o) {
    return {false, o.movimento.righe.front().rec.registro_iva, o.numero5, o.data_documento, o.codice_cliente, {}};
}

// Collects keys and state without deleting anything. The files must already be open; a null item
// file means the note is not deferred and its items are not looked for. The first failed read ends
// the search and its status is returned, leaving the lists partly filled.
int trova_voci(const NotaRegistrata& o, File<RecIvaVendite>& iv, File<RecIvaSospesa>* is,
               File<RecScadenzaClienteRd>& sd, File<RecScadenzaClienteRb>& st, VociNota& out) {
    const std::string sezione = o.movimento.righe.front().rec.registro_iva;
    const std::string chiave = chiave_registro_numero(sezione, o.numero5);
    int s = raccogli_chiavi(iv, chiave, IndiceIvaVendite::ChiaveRegistroNumero, &RecIvaVendite::chiave_registro_numero,
                            out.iv, [&](const RecIvaVendite& r) {
                                // The register key holds section and number only, so a line under
                                // the same number but for another customer is left out, and its
                                // rates with it.
                                if (r.codice_cliente != o.codice_cliente) return false;
                                // Remembers the code and rate of each line that belongs to the
                                // note, so that a revision can keep them even if the table has
                                // changed since.
                                out.codici_registrati.aggiungi(r);
                                return true;
                            });
    if (s != STATO_OK) return s;
    if (is) {
        // Another customer's document under the same number keeps its item.
        s = raccogli_chiavi(*is, chiave_documento(sezione, o.numero5, o.data_documento),
                            IndiceIvaSospesa::ChiaveDocumento, &RecIvaSospesa::chiave_documento, out.is,
                            [&](const RecIvaSospesa& r) {
                                if (r.numero_documento != o.numero5 || r.registro != sezione ||
                                    r.data_documento != o.data_documento || r.codice_conto != o.codice_cliente)
                                    return false;
                                out.incassata = out.incassata || !r.data_incasso.empty();
                                out.voci.push_back(r);
                                if (!r.data_incasso.empty()) out.voci_incassate.push_back(r);
                                return true;
                            });
        if (s != STATO_OK) return s;
    }
    // Due dates by customer, number and document date: an older document under the same number keeps its own.
    const std::string numero_scadenze = sezione + o.numero5;
    s = raccogli_chiavi(sd, o.codice_cliente, IndiceScadenzaClienteRd::CodiceCliente,
                        &RecScadenzaClienteRd::codice_cliente, out.sd, [&](const RecScadenzaClienteRd& r) {
                            if (r.numero_documento != numero_scadenze || r.data_documento != o.data_documento)
                                return false;
                            // One due date with a collection reference is enough to mark the due
                            // dates, and through them the note, as collected.
                            out.scadenze_incassate = out.scadenze_incassate || !r.riferimento_incasso.empty();
                            out.incassata = out.incassata || out.scadenze_incassate;
                            return true;
                        });
    if (s != STATO_OK) return s;
    return raccogli_chiavi(st, o.codice_cliente, IndiceScadenzaClienteRb::CodiceCliente,
                           &RecScadenzaClienteRb::codice_cliente, out.st, [&](const RecScadenzaClienteRb& r) {
                               return r.numero_documento == numero_scadenze && r.data_documento == o.data_documento;
                           });
}

// A code the rows were computed with that the table no longer gives so, refused before any question.
std::optional<ErroreNota> codice_cambiato_prima(Contesto& ctx, const NotaCredito& n,
                                                const vat::CodiciDelDocumento* registrati) {
    if (auto r = vat::codice_cambiato(ctx, codici_calcolati(n.righe, registrati)))
        return errore(r->testo, "Errore", CampoNota::codiva, r->riga);
    return std::nullopt;
}

// What one save does inside its unit of work.
struct Lavoro {
    // With only the new note set the job is a registration, with both a revision, with only the
    // original a deletion.
    const NotaRegistrata* originale = nullptr;  // the posting to remove first
    const Preparata* nuova = nullptr;           // the note to write
    // False generates no due dates for the new note; those of the old one are still removed unless
    // a collection holds them.
    bool scadenze = true;
};

// Runs the three kinds of job. Each step goes ahead only while the status is good and no refusal
// is pending, and the confirmation at the end of the unit is the one point that makes the writes
// final. The note may be null only for a deletion, as the writing steps read it.
RisultatoNota esegui(Contesto& ctx, const Lavoro& l, const NotaCredito* n) {
    RisultatoNota esito{EsitoNota::Fallita, {}, {}, {}};
    File<RecIvaVendite> iv;
    File<RecIvaSospesa> is;
    File<RecScadenzaClienteRd> sd;
    File<RecScadenzaClienteRb> st;
    // The item file is needed when the old note was deferred or the new one creates an item, so a
    // revision that drops the deferral still opens it to remove the old item.
    const bool con_is = (l.originale && l.originale->differita) || (l.nuova && l.nuova->voce_sospesa);
    if (apri_iva_vendite(ctx, iv) != STATO_OK) return esito;
    if (con_is && accounts::apri_iva_sospesa(ctx, is) != STATO_OK) return esito;
    if (l.originale) {
        if (apri_scadenze_clienti_rd(ctx, sd) != STATO_OK || apri_scadenze_clienti_rb(ctx, st) != STATO_OK)
            return esito;
    }

    // Messages are gathered here during the unit and shown after it has ended, so no dialog waits
    // for an answer while the unit is open.
    Segnalazioni segnala;
    // These two outcomes leave the status good, so each later step, and the confirmation above
    // all, must test them besides the status.
    bool gia_registrata = false, cambiata = false;
    std::optional<ErroreNota> codice_cambiato;
    int s = STATO_OK;
    {
        UnitaDiLavoro unita(ctx.hnd_pr);
        s = unita.stato();
        // The rows' codes read again, the table locked until the commit.
        std::optional<vat::TabellaAllaRegistrazione> tabella;
        if (s == STATO_OK && l.nuova && n) {
            tabella.emplace(
                ctx, codici_calcolati(n->righe, l.originale ? &l.originale->codici_registrati : nullptr),
                segnala);
            s = tabella->stato();
            if (s == STATO_OK && tabella->rifiuto()) {
                codice_cambiato =
                    errore(tabella->rifiuto()->testo, "Errore", CampoNota::codiva, tabella->rifiuto()->riga);
                // The silent status stops the remaining steps without passing for an archive
                // error; the refusal kept beside it decides the result.
                s = STATO_SILENZIOSO;
            }
        }
        journal::PrimaNota prima_nota(ctx);
        if (s == STATO_OK) s = prima_nota.stato();
        // What the definitive prints hold of the note removed, which must stay as printed.
        std::optional<vat::StampatiDelDocumento> stampati;
        // Its item a collection holds, which the revision leaves as stored.
        VociDellaRevisione conserva;
        std::string periodo;
        if (s == STATO_OK && l.originale) {
            const NotaRegistrata& o = *l.originale;
            const std::string sezione = o.movimento.righe.front().rec.registro_iva;
            stampati.emplace(ctx, vat::DocumentoIva{vat::Registro::Vendite, sezione, o.numero5,
                                                    o.differita ? chiave_documento(sezione, o.numero5, o.data_documento)
                                                                : std::string{}});
            // This must be read before the first removal, because the check ahead of the
            // confirmation compares the books against it.
            s = stampati->leggi(segnala);
        }
        if (s == STATO_OK && l.originale) {
            const NotaRegistrata& o = *l.originale;
            // The entry rows stay under the old number as a record of the note as first typed.
            prima_nota.conserva_righe_documento();
            // The keys are searched again inside the unit, so the deletions rest on what the files
            // hold now and not on what they held when the note was loaded.
            VociNota voci;
            s = trova_voci(o, iv, o.differita ? &is : nullptr, sd, st, voci);
            if (s == STATO_OK) {
                switch (prima_nota.elimina(o.movimento, &segnala)) {
                    case journal::EsitoMovimento::Fatto: break;
                    // The posting is no longer as it was loaded: nothing more is removed or
                    // written, and the caller gets Modificata.
                    case journal::EsitoMovimento::Cambiato: cambiata = true; break;
                    case journal::EsitoMovimento::Fallito: s = STATO_ERRORE_DISCO; break;
                }
            }
            std::string rifiuto;
            // While a collection stands a revision keeps the due dates and item (the save then writes its own over
            // it, or is refused) and a deletion is refused.
            if (s == STATO_OK && !cambiata) s = conserva.leggi(ctx, pagabile(o), voci.iv.empty() && voci.is.empty());
            if (l.nuova && conserva.tenute()) {
                // Emptying the lists turns the deletions of items and due dates below into no-ops.
                // The register lines are not spared, since the revision writes them anew.
                voci.is.clear();
                voci.sd.clear();
                voci.st.clear();
            } else if (s == STATO_OK && !cambiata) {
                rifiuto = conserva.rifiuto(ctx, vat::NOTA_INCASSATA, o.movimento.righe.front().rec, s);
            }
            if (s == STATO_OK && !rifiuto.empty()) {
                segnala.messaggio(rifiuto, MSG_ATTENZIONE, "Attenzione");
                s = STATO_SILENZIOSO;
            }
            // Deletes key by key and stops at the first failure, so the calls that follow a failed
            // one do nothing.
            auto cancella = [&](auto& h, const std::vector<std::string>& chiavi, int archivio, int posizione) {
                for (const std::string& k : chiavi) {
                    if (s != STATO_OK || cambiata) return;
                    s = h.cancella(k);
                    segnala.errore_archivio(s, OP_CANCELLAZIONE_DATI, archivio, posizione);
                }
            };
            // A revision's lines keep the settlement period that counted the note's.
            if (RecIvaVendite v; s == STATO_OK && !voci.iv.empty() && iv.leggi_uguale(voci.iv.front(), v) == STATO_OK)
                periodo = v.periodo_liquidazione;
            cancella(iv, voci.iv, ARCHIVIO_IVA_VENDITE, POS_CANCELLAZIONE_IV);
            cancella(is, voci.is, ARCHIVIO_IVA_SOSPESA, POS_CANCELLAZIONE_IS);
            cancella(sd, voci.sd, ARCHIVIO_SCADENZE_CLIENTI_RD, POS_CANCELLAZIONE_SD);
            cancella(st, voci.st, ARCHIVIO_SCADENZE_CLIENTI_RB, POS_CANCELLAZIONE_ST);
        }
        if (s == STATO_OK && !cambiata && l.nuova) {
            const Preparata& p = *l.nuova;
            // The number again, now that no other PC can post between the check and the write; the note
            // under revision has left the register by now, so its own number is free.
            RecIvaVendite r;
            gia_registrata = iv.leggi_uguale(p.chiave_registro, r, IndiceIvaVendite::ChiaveRegistroNumero) == STATO_OK;
            if (!gia_registrata) s = prima_nota.registra(p.movimento, esito.numero, &segnala);
            if (!gia_registrata && s == STATO_OK) journal::registrato(esito.registrato, p.movimento);
            // Each row is taken by copy because the settlement period is added here; it is the one
            // read from the old note's first register line, and stays empty for a new note.
            for (RecIvaVendite riga : p.righe_iva) {
                if (s != STATO_OK || gia_registrata) break;
                riga.periodo_liquidazione = periodo;
                int32_t numero = 0;
                s = inserisci_iva_vendite(ctx, ctx.hnd_pr, iv, riga, numero);
                segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, ARCHIVIO_IVA_VENDITE, POS_SCRITTURA_IV);
                vat::registrata(esito.registrato, riga);
            }
            // While a collection holds the old due dates they were not deleted, so generating new
            // ones here would double them.
            if (s == STATO_OK && !gia_registrata && l.scadenze && p.con_condizioni && !conserva.tenute()) {
                ctx.scadenze_generate.fill(0);
                // The total goes in negative: a note of 122 makes due dates for -122, which lower
                // what the customer owes.
                s = duedates::genera_scadenze(ctx, ctx.hnd_pc, ctx.hnd_pr, n->cliente, (-n->totale).in_double(),
                                              p.chiave_registro, data_a_chiave(n->data_documento), nullptr,
                                              &segnala);
            }
            std::vector<RecIvaSospesa> nuove;
            if (p.voce_sospesa) nuove.push_back(p.sospesa);
            std::vector<VociDellaRevisione::Scrittura> scritture;
            // True only for a revision whose customer line and rows yield the same payment data as
            // before; a new note has no original and gives false.
            const bool stessi_dati =
                l.originale && dati_pagati(l.originale->movimento.righe.front().rec, l.originale->nota.righe) ==
                                   dati_pagati(p.movimento.righe.front(), n->righe);
            // The new item is not written directly: it is first weighed against what a collection
            // holds, and the outcome is a list of writes for the next step or a refusal, which
            // undoes the whole save.
            if (s == STATO_OK && !gia_registrata &&
                !conserva.ammette(nuove, stessi_dati, data_a_chiave(n->data_registrazione), vat::NOTA_INCASSATA_RIVISTA,
                                  segnala, scritture))
                s = STATO_SILENZIOSO;
            if (s == STATO_OK && !gia_registrata)
                s = VociDellaRevisione::scrivi(ctx, is, scritture, false,
                                               {CHIAVE_CONTATORE_IS, POS_CONTATORE_IS_LETTURA,
                                                POS_CONTATORE_IS_SCRITTURA, ARCHIVIO_IVA_SOSPESA, POS_SCRITTURA_IS},
                                               segnala, esito.registrato);
        }
        // Runs after all removals and writes, when the books have their final content; a
        // difference from what was already printed keeps the unit from being confirmed.
        if (s == STATO_OK && !cambiata && !gia_registrata && stampati &&
            !stampati->invariato(segnala, &esito.registrato))
            s = STATO_SILENZIOSO;
        if (s == STATO_OK && !cambiata && !gia_registrata) s = unita.conferma();
    }
    segnala.mostra(ctx);
    // The order of these tests counts. A changed code also leaves a status that is not good, so
    // testing the status first would report it as a failure instead of a refusal.
    if (codice_cambiato) {
        esito = {EsitoNota::Rifiutata, codice_cambiato, {}, {}};
    } else if (cambiata) {
        ctx.beep();
        ctx.messaggio(journal::MSG_REGISTRAZIONE_MODIFICATA, MSG_ATTENZIONE, "Errore");
        esito = {EsitoNota::Modificata, {}, {}, {}};
    } else if (gia_registrata) {
        // Builds a fresh result, which drops anything gathered before the number proved taken.
        esito = {EsitoNota::Rifiutata, errore(MSG_FATTURA_REGISTRATA, "", CampoNota::text2), {}, {}};
    } else if (s != STATO_OK) {
        esito = {EsitoNota::Fallita, {}, {}, {}};
    } else {
        esito.esito = EsitoNota::Registrata;
    }
    return esito;
}

}  // namespace

// Returns the first refusal met, in the order of the tests, and writes nothing to the files. It
// does change the note: an empty document date takes the registration date, and the later steps
// rely on that.
std::optional<ErroreNota> controlla_nota(Contesto& ctx, NotaCredito& n, ModuloNota modulo) {
    if (data_vuota(ctx, n.data_documento)) n.data_documento = n.data_registrazione;
    auto registrazione = Data::da_schermo(n.data_registrazione);
    // The registration must fall in the working year; the document date below is only held between
    // 1900 and 2099.
    if (!registrazione || std::to_string(registrazione->anno) != ctx.anno_lavoro)
        return errore(rifiuto_data(ctx, n.data_registrazione, RegolaAnno::esercizio), "Errore", CampoNota::Text1);
    auto documento = Data::da_schermo(n.data_documento);
    if (!documento || documento->anno < 1900 || documento->anno > 2099)
        return errore(rifiuto_data(ctx, n.data_documento, RegolaAnno::generale), "Errore", CampoNota::text3);
    if (!sezione_valida(n.sezione)) return solo_beep(CampoNota::Text9);
    // Only a new registration refuses a document dated after it; equal dates pass, and a revision
    // skips the test.
    if (modulo == ModuloNota::Registrazione && *registrazione < *documento)
        return errore(MSG_DATA_PRECEDENTE, "", CampoNota::Nessuno);
    if (n.cliente.empty()) return errore(MSG_NO_CLIENTE, "Errore", CampoNota::text5);
    // Five digits is the width of the number in the register key, so a longer one could not be
    // padded to it.
    if (!solo_cifre(n.numero) || n.numero.size() > 5) return solo_beep(CampoNota::text2);
    if (valore_numero(n.numero) == 0) return errore(MSG_NO_NUMERO, "Errore", CampoNota::text2);
    if (n.totale.zero()) return errore(MSG_NO_IMPORTO, "Errore", CampoNota::text6);
    if (!solo_cifre(n.numero_fattura) || n.numero_fattura.size() > 5) return solo_beep(CampoNota::text7);
    if (valore_numero(n.numero_fattura) == 0) return errore(MSG_NO_RIFERIMENTO_NUMERO, "Errore", CampoNota::text7);
    // Tells a missing date from a wrong one: a blank field gives 0 and the message of a missing
    // date, while "31/02/2024" begins with 31 and goes on to the date check below.
    if (cifre_iniziali(n.data_fattura) == 0) return errore(MSG_NO_RIFERIMENTO_DATA, "Errore", CampoNota::text8);
    auto fattura = Data::da_schermo(n.data_fattura);
    if (!fattura || fattura->anno < 1900 || fattura->anno > 2099)
        return errore(rifiuto_data(ctx, n.data_fattura, RegolaAnno::generale), "Errore", CampoNota::text8);
    // A total of 122.00 against rows that make 121.99 is refused, and the message is the
    // difference itself, 0.01. Rounding to the cent comes first, so smaller residues do not count.
    Valuta differenza = (n.totale - ricalcola_totale(n.righe)).assoluto().arrotonda_centesimo();
    if (!differenza.zero()) return errore(differenza.formatta_semplice(), TITOLO_SBILANCIO, CampoNota::Nessuno);
    // "≠ 0": a negative amount without its account or code would unbalance the posting.
    if (auto r = controlla_righe(n.righe))
        return errore(r->messaggio, "Errore", campo_della_cella<CampoNota>(r->cella), r->riga);
    return std::nullopt;
}

// Codes and digits are settled before the checks, which work on the completed rows. The caller's
// note keeps these changes even when the save is refused.
RisultatoNota registra_nota_credito(Contesto& ctx, NotaCredito& n) {
    RisultatoNota esito{EsitoNota::Rifiutata, {}, {}, {}};
    piega_codici(n.righe);
    completa_cifre(ctx, n.righe);
    if ((esito.errore = codice_cambiato_prima(ctx, n, nullptr))) return esito;
    if ((esito.errore = controlla_nota(ctx, n, ModuloNota::Registrazione))) return esito;
    Preparata p;
    if ((esito.errore = prepara(ctx, n, p))) return esito;
    esito = esegui(ctx, {nullptr, &p, true}, &n);
    if (esito.esito != EsitoNota::Registrata) return esito;
    // Done after the unit has been confirmed, so a refused or failed note leaves no description
    // behind.
    if (!descrizione_memorizzata(ctx, n.descrizione)) memorizza_descrizione(ctx, n.descrizione);
    // Leaves number, section and document type in the context for the image of the document. The
    // section's first character is turned into its digit, so '3' gives 3.
    ctx.chiave_immagine = static_cast<double>(valore_numero(n.numero));
    ctx.protocollo_immagine = static_cast<int16_t>(n.sezione[0] - '0');
    ctx.tipo_documento_immagine = 2;
    return esito;
}

// Rebuilds the note from its journal posting, then looks up its records in the other files to
// learn whether it was collected and at which rates it was registered. The output is cleared
// first, and on a status other than good it may be only partly filled.
int carica_nota_credito(Contesto& ctx, const std::string& numero, NotaRegistrata& out) {
    out = NotaRegistrata{};
    int s = STATO_OK;
    {
        journal::PrimaNota prima_nota(ctx);
        s = prima_nota.leggi(numero, out.movimento);
    }
    if (s != STATO_OK) return s;
    const RecMovContabile& prima = out.movimento.righe.front().rec;
    NotaCredito& n = out.nota;
    n.data_registrazione = data_schermo(prima.data_registrazione);
    n.numero = senza_zeri(prima.numero_documento);
    n.data_documento = data_schermo(prima.data_documento);
    n.descrizione = prima.descrizione;
    // The customer is the one its line, written first, names; that line annulled alone, the one the register and
    // the items name.
    const std::optional<journal::DocumentoPagabile> d = journal::documento_della_registrazione(ctx, prima, s);
    if (s != STATO_OK) return s;
    // The first line's account stands in when no document is found or the document names no party.
    const std::string cliente = d && !d->parte.empty() ? d->parte : prima.codice_conto;
    // False when the first line is not the customer's; its amount and reference then belong to
    // something else and must not be read as the note's total and invoice.
    const bool con_riga = cliente == prima.codice_conto;
    RecPianoConti voce;
    // An entry no longer in the chart shows its code: the save then refuses it by name.
    n.cliente = ctx.hnd_pc.leggi_uguale(cliente, voce) == STATO_OK ? voce.descrizione : cliente;
    // The customer's line carries the total and the invoice the note names; annulled alone, the rows make the
    // total and the invoice is asked again.
    if (con_riga) {
        n.totale = Valuta::da_double(prima.importo_avere);
        const std::string& rif = prima.riferimento_partita;
        // Undoes the layout written by the save: the last six characters are the number, "000042"
        // giving "42", and the eight before them the date. A reference shorter than fourteen
        // characters leaves the date empty.
        n.numero_fattura = senza_zeri(ultimi(rif, 6));
        n.data_fattura = rif.size() >= 14 ? data_schermo(rif.substr(rif.size() - 14, 8)) : std::string{};
    }
    n.sezione = prima.registro_iva;
    n.differita = prima.iva_differita == IVA_DIFFERITA_FATTURA;
    // Rows packed from the first in the order written; a row without account was never a grid row.
    int i = 0;
    for (const journal::RigaDocumento& t : out.movimento.righe_documento) {
        // Rows beyond the note's fixed number are dropped, as the array has no place for them.
        if (t[0].empty() || i >= RIGHE_FATTURA) continue;
        RigaFattura& r = n.righe[i++];
        r.controp = t[0];
        r.imponibile = journal::importo_da_riga(t[1]);
        r.codiva = t[2];
        r.importoiva = journal::importo_da_riga(t[3]);
        r.testo_imponibile = t[1];
        r.testo_iva = t[3];
    }

    // Must follow the loop above, because the total is summed from the rows it fills.
    if (!con_riga) n.totale = ricalcola_totale(n.righe);
    out.codice_cliente = cliente;
    // Brought to five digits whatever the stored width, since the searches compare it exactly; the
    // document date beside it stays in key form for the same reason.
    out.numero5 = numero_zeri(std::to_string(cifre_iniziali(prima.numero_documento)), 5);
    out.data_documento = prima.data_documento;
    out.differita = n.differita;

    File<RecIvaVendite> iv;
    File<RecIvaSospesa> is;
    File<RecScadenzaClienteRd> sd;
    File<RecScadenzaClienteRb> st;
    if ((s = apri_iva_vendite(ctx, iv)) != STATO_OK) return s;
    if (out.differita && (s = accounts::apri_iva_sospesa(ctx, is)) != STATO_OK) return s;
    if ((s = apri_scadenze_clienti_rd(ctx, sd)) != STATO_OK) return s;
    if ((s = apri_scadenze_clienti_rb(ctx, st)) != STATO_OK) return s;
    VociNota voci;
    // The same search the save repeats before deleting; here its keys are discarded, and only the
    // collected state and the registered rates are kept.
    s = trova_voci(out, iv, out.differita ? &is : nullptr, sd, st, voci);
    if (s != STATO_OK) return s;
    out.incassata = voci.incassata;
    out.scadenze_incassate = voci.scadenze_incassate;
    out.codici_registrati = std::move(voci.codici_registrati);
    out.incassi = vat::voci_datate(ctx, pagabile(out), vat::NOTA_INCASSATA, s);
    // A note counts as collected through its due dates, its item or a VAT transfer already paid,
    // so this result is added to the earlier one and does not replace it.
    out.incassata = out.incassata || out.incassi.girate.pagato();
    return s;
}

std::string domanda_nota_incassata(const NotaRegistrata& o) {
    return domanda_riapertura("La fattura risulta incassata", "le scadenze incassate", o.scadenze_incassate,
                              o.incassi, vat::NOTA_INCASSATA_RIVISTA);
}

bool numero_nota_occupato(Contesto& ctx, const NotaRegistrata& originale, const std::string& sezione,
                          const std::string& numero) {
    // The note's own key, as it was posted. An original with no lines gives an empty one.
    const std::string mia = originale.movimento.righe.empty()
                                ? std::string{}
                                : chiave_registro_numero(originale.movimento.righe.front().rec.registro_iva,
                                                         originale.numero5);
    // Keeping the old number is not a clash, however it is typed: "42" and "00042" make the same
    // key.
    if (chiave_registro_numero(sezione, numero_zeri(numero, 5)) == mia) return false;
    return fattura_registrata(ctx, sezione, numero);
}

// Follows the steps of a new registration, but passes the registered rates to each of them, so a
// code left as it was is not refused or recalculated because the table has changed. It does not
// store the description or set the image data.
RisultatoNota registra_revisione_nota(Contesto& ctx, const NotaRegistrata& originale, NotaCredito& n,
                                      bool scadenze) {
    RisultatoNota esito{EsitoNota::Rifiutata, {}, {}, {}};
    piega_codici(n.righe);
    completa_cifre(ctx, n.righe);
    if ((esito.errore = codice_cambiato_prima(ctx, n, &originale.codici_registrati))) return esito;
    if ((esito.errore = controlla_nota(ctx, n, ModuloNota::Revisione))) return esito;
    Preparata p;
    if ((esito.errore = prepara(ctx, n, p, &originale.codici_registrati))) return esito;
    return esegui(ctx, {&originale, &p, scadenze}, &n);
}

RisultatoNota elimina_nota_credito(Contesto& ctx, const NotaRegistrata& originale) {
    // With no new note the writing steps are skipped; what can still stop the deletion is a
    // collection, a posting changed meanwhile, the printed books or a failed read or write.
    return esegui(ctx, {&originale, nullptr, false}, nullptr);
}

}  // namespace postings
