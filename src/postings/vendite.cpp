/*
 * Checks a sales invoice, turns it into journal lines, VAT register lines, due dates and
 * deferred-VAT items, and writes these in one unit of work, for a new posting or a revision. The
 * row helpers group and fold the form's rows; the checks and the preparation use them to refuse or
 * resolve the invoice before any record is written. The save then removes the original when there
 * is one, looks at the number again, writes the records in turn and commits last. One status and a
 * few flags gate each step, so a refusal or failure falls through to the end without a commit.
 */
#include "postings/vendite.h"

#include "postings/comuni.h"

#include <algorithm>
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
#include "journal/movimenti.h"
#include "postings/comuni.h"
#include "postings/revisione_vendite.h"
#include "postings/rimozione.h"
#include "vat/codici_iva.h"
#include "vat/codici_registrati.h"
#include "vat/registri_iva.h"

namespace postings {

using namespace core;

namespace {

// Report positions of the save.
constexpr int POS_SCRITTURA_IV = 641;
constexpr int POS_SCRITTURA_IS = 642;
constexpr int POS_CONTATORE_IS_LETTURA = 643;
constexpr int POS_CONTATORE_IS_SCRITTURA = 644;

// A refusal tied to a field; `riga` stays -1 when no grid row is to blame.
ErroreFattura errore(std::string messaggio, std::string titolo, Campo campo, int riga = -1) {
    return ErroreFattura{std::move(messaggio), MSG_ATTENZIONE, std::move(titolo), campo, riga};
}

// Text and title stay empty here: only the field, and the row if given, say what was refused.
ErroreFattura solo_beep(Campo campo, int riga = -1) { return ErroreFattura{{}, MSG_ATTENZIONE, {}, campo, riga}; }

// Sums taxable and VAT by the text `chiave` picks from a row, in order of first appearance; rows
// with an empty text are left out. Rows A 100/22, B 50/11, A 30/6.60 give A 130/28.60, then B
// 50/11.
template <class Chiave>
std::vector<Somma> somma_per(std::span<const RigaFattura> righe, Chiave chiave) {
    std::vector<Somma> v;
    for (const RigaFattura& r : righe) {
        const std::string& testo = chiave(r);
        if (testo.empty()) continue;
        auto it = std::find_if(v.begin(), v.end(), [&](const Somma& s) { return s.testo == testo; });
        if (it == v.end()) {
            v.push_back({testo, {}, {}});
            // push_back may move the vector's storage, so the iterator is taken again before it is
            // used below.
            it = v.end() - 1;
        }
        it->imponibile += r.imponibile;
        it->imposta += r.importoiva;
    }
    return v;
}

}  // namespace

std::string messaggio_sottoconto_mancante(const std::string& nome) {
    return "La descrizione di un sottoconto non risulta più registrata (" + nome + ")";
}

// ---- Keys and records ----

std::string chiave_ultime_righe(const std::string& tipo, const std::string& codice_parte) {
    // Type and party code joined with no separator. The save writes with this same key, so reader
    // and writer must change together.
    return tipo + codice_parte;
}

// Amounts go in as given, with their sign: the caller chooses the side. The document number is
// taken at six digits here, while the register key and the due dates take it at five.
journal::RigaMovimento riga_giornale_vendite(const TestataVendita& t, const std::string& descrizione,
                                             const std::string& conto, Valuta dare, Valuta avere) {
    journal::RigaMovimento r;
    r.codice_conto = conto;
    r.dare = dare;
    r.avere = avere;
    r.descrizione = descrizione;
    r.numero_documento = numero_zeri(t.numero, 6);
    r.data_documento = data_a_chiave(t.data_documento);
    r.registro_iva = t.sezione;
    // The deferred mark goes on every line built here, not only on the VAT line; the customer
    // line's mark is later compared when a collected invoice is revised.
    r.iva_differita = t.differita ? IVA_DIFFERITA_FATTURA : 0;
    return r;
}

int leggi_ultime_righe(Contesto& ctx, const std::string& tipo, const std::string& codice_parte, RecUltimeRighe& out) {
    File<RecUltimeRighe> nx;
    int s = apri_ultime_righe(ctx, nx);
    if (s != STATO_OK) return s;
    return nx.leggi_uguale(chiave_ultime_righe(tipo, codice_parte), out);
}

// ---- Sums ----

std::optional<RifiutoRiga> controlla_righe(std::span<const RigaFattura> righe) {
    // Stops at the first row that breaks a rule, and at the first rule it breaks. Account and
    // taxable must come together and a taxable needs a code, so VAT without a taxable never
    // passes, while a taxable with zero VAT does. An empty row, or one with a code alone, is
    // accepted.
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const RigaFattura& r = righe[i];
        const int riga = static_cast<int>(i);
        if (!r.controp.empty() && r.imponibile.zero())
            return RifiutoRiga{MSG_CONTROPARTITA_SENZA_IMPONIBILE, CellaRiga::imponibile, riga};
        if (r.controp.empty() && !r.imponibile.zero())
            return RifiutoRiga{MSG_IMPONIBILE_SENZA_CONTROPARTITA, CellaRiga::controp, riga};
        if (!r.imponibile.zero() && r.codiva.empty())
            return RifiutoRiga{MSG_IMPONIBILE_SENZA_CODICE, CellaRiga::codiva, riga};
        if (!r.importoiva.zero() && r.controp.empty())
            return RifiutoRiga{MSG_IVA_SENZA_CONTROPARTITA, CellaRiga::controp, riga};
        if (!r.importoiva.zero() && r.codiva.empty())
            return RifiutoRiga{MSG_IVA_SENZA_CODICE, CellaRiga::codiva, riga};
    }
    return std::nullopt;
}

Valuta ricalcola_totale(std::span<const RigaFattura> righe) {
    Valuta t;
    for (const RigaFattura& r : righe) {
        t += r.imponibile;
        t += r.importoiva;
    }
    return t;
}

// Accounts are compared by their exact text, unlike VAT codes, which are folded first.
std::vector<Somma> somma_per_contropartita(std::span<const RigaFattura> righe) {
    return somma_per(righe, [](const RigaFattura& r) -> const std::string& { return r.controp; });
}

std::vector<Somma> somma_per_codice_iva(std::span<const RigaFattura> righe) {
    // A copy is folded so that the caller's rows stay as they are. The sums carry the folded code,
    // so whoever looks for a sum's row by its code needs rows already folded.
    std::vector<RigaFattura> piegate(righe.begin(), righe.end());
    piega_codici(piegate);
    return somma_per(piegate, [](const RigaFattura& r) -> const std::string& { return r.codiva; });
}

void piega_codici(std::span<RigaFattura> righe) {
    for (RigaFattura& r : righe) r.codiva = vat::codice_piegato(r.codiva);
}

// Figures already on a row are kept, since its VAT was calculated with them. A code missing from
// the table leaves them empty: codici_calcolati then passes over the row and controlla_fattura
// refuses it.
void completa_cifre(Contesto& ctx, std::span<RigaFattura> righe) {
    for (RigaFattura& r : righe)
        if (!r.codiva.empty() && !r.cifre)
            if (const auto codice = vat::cerca_codice(ctx, r.codiva)) r.cifre = vat::cifre_codice(*codice);
}

// Puts the rate and non-deductible share a row was calculated with over those of the table's
// record. The first row with figures under the code wins; with none, the record comes back
// unchanged. With 20 on the row and 22 in the table, the result carries 20.
RecCodiceIva come_calcolato(std::span<const RigaFattura> righe, const std::string& codice,
                            RecCodiceIva tabella) {
    const std::string piegato = vat::codice_piegato(codice);
    for (const RigaFattura& r : righe)
        if (r.cifre && vat::codice_piegato(r.codiva) == piegato) {
            tabella.aliquota = r.cifre->aliquota.in_double();
            tabella.percentuale_indetraibile = r.cifre->indetraibile;
            break;
        }
    return tabella;
}

// Lists what must still agree with the VAT table at the save. Codes in `registrati` are left out,
// because a revision keeps the rate they were registered with.
std::vector<vat::CodiceCalcolato> codici_calcolati(std::span<const RigaFattura> righe,
                                                   const vat::CodiciDelDocumento* registrati) {
    std::vector<vat::CodiceCalcolato> v;
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const RigaFattura& r = righe[i];
        const std::string codice = vat::codice_piegato(r.codiva);
        if (codice.empty() || !r.cifre || (registrati && registrati->contiene(codice))) continue;
        // Code and figures together make an entry: the same code calculated with two different
        // rates gives two, so that a stale one is not hidden by the other. The row kept is the
        // first that has the pair, and the refusal points to it.
        const bool gia = std::any_of(v.begin(), v.end(), [&](const vat::CodiceCalcolato& c) {
            return c.codice == codice && c.cifre == *r.cifre;
        });
        if (!gia) v.push_back({codice, static_cast<int>(i), *r.cifre});
    }
    return v;
}

// Splits the invoice's deferred VAT over its instalments in proportion to each one's share of the
// total. Fewer than two instalments, or a zero total that could not be divided by, give one item
// for the whole.
std::vector<QuotaSospesa> quote_sospese(Valuta imponibile, Valuta imposta, Valuta totale, std::span<const Valuta> rate) {
    std::vector<QuotaSospesa> q;
    if (rate.size() < 2 || totale.zero()) {
        q.push_back({imponibile, imposta, totale});
    } else {
        Valuta resto_imponibile = imponibile, resto_imposta = imposta;
        for (Valuta r : rate) {
            QuotaSospesa v{imponibile.quota_al_centesimo(r, totale), imposta.quota_al_centesimo(r, totale), r};
            resto_imponibile -= v.imponibile;
            resto_imposta -= v.imposta;
            q.push_back(v);
        }
        // What rounding leaves over goes to the first item, so that the items add up to the
        // invoice. With taxable 100, VAT 20 and three instalments of 40, the taxable shares are
        // 33.33 each and the first becomes 33.34.
        q.front().imponibile += resto_imponibile;
        q.front().imposta += resto_imposta;
    }
    // Done after the remainder is assigned, which may change the first item's VAT. An invoice
    // without VAT ends with no item at all.
    std::erase_if(q, [](const QuotaSospesa& v) { return v.imposta.zero(); });
    return q;
}

// ---- Checks ----

bool revisione(Variante v) { return v == Variante::Revisione || v == Variante::RevisioneDifferita; }
bool sempre_differita(Variante v) { return v == Variante::Differita || v == Variante::RevisioneDifferita; }

// `propria` is the key of the invoice under revision, which may keep its own number; empty for
// none. False also when the register cannot be opened: the save then stops at its own opening of
// the file.
bool fattura_registrata(Contesto& ctx, const std::string& sezione, const std::string& numero,
                        const std::string& propria) {
    const std::string chiave = chiave_registro_numero(sezione, numero_zeri(numero, 5));
    if (!propria.empty() && chiave == propria) return false;
    File<RecIvaVendite> iv;
    if (apri_iva_vendite(ctx, iv) != STATO_OK) return false;
    RecIvaVendite r;
    return iv.leggi_uguale(chiave, r, IndiceIvaVendite::ChiaveRegistroNumero) == STATO_OK;
}

// Gives the first refusal met, header fields first, then the total, the rows and the tables. `f`
// may be changed: an empty document date is filled in, and the records are built from it
// afterwards.
std::optional<ErroreFattura> controlla_fattura(Contesto& ctx, FatturaVendita& f, Variante v,
                                               const FatturaRegistrata* originale) {
    if (data_vuota(ctx, f.data_documento)) f.data_documento = f.data_registrazione;
    auto registrazione = Data::da_schermo(f.data_registrazione);
    if (!registrazione || std::to_string(registrazione->anno) != ctx.anno_lavoro)
        return errore(rifiuto_data(ctx, f.data_registrazione, RegolaAnno::esercizio), "Errore", Campo::Text1);
    // The document date is held only to the years 1900-2099, not to the working year, so an
    // invoice dated in December can be registered in January.
    auto documento = Data::da_schermo(f.data_documento);
    if (!documento || documento->anno < 1900 || documento->anno > 2099)
        return errore(rifiuto_data(ctx, f.data_documento, RegolaAnno::generale), "Errore", Campo::text3);
    if (!sezione_valida(f.sezione)) return solo_beep(Campo::text7);
    // The revision of an ordinary invoice lets a registration date before the document's through.
    if (v != Variante::Revisione && *registrazione < *documento)
        return errore(MSG_DATA_PRECEDENTE, "", Campo::Nessuno);
    if (f.cliente.empty()) return errore(MSG_NO_CLIENTE, "Errore", Campo::text5);
    auto cliente = accounts::cerca_voce(ctx, f.cliente);
    if (!cliente || cliente->voce.tipo_conto != "c") return solo_beep(Campo::text5);
    // Five digits is the width of the number in the register key; a longer one would not fit it.
    if (!solo_cifre(f.numero) || f.numero.size() > 5) return solo_beep(Campo::text2);
    if (valore_numero(f.numero) == 0) return errore(MSG_NO_NUMERO, "Errore", Campo::text2);
    // Only the ordinary revision looks for the number here. In the other variants the reading
    // inside the unit of work is what refuses a number already in use.
    if (v == Variante::Revisione &&
        fattura_registrata(ctx, f.sezione, f.numero, originale ? chiave_propria(*originale) : std::string{}))
        return errore(MSG_FATTURA_REGISTRATA, "Errore", Campo::text2);
    if (f.totale.zero()) return errore(MSG_NO_IMPORTO, "Errore", Campo::text6);
    // These variants write one item for the whole invoice without passing through quote_sospese,
    // which would drop an item without VAT, so the VAT must not be zero here.
    if (sempre_differita(v)) {
        Valuta iva;
        for (const RigaFattura& r : f.righe) iva += r.importoiva;
        if (iva.zero()) return errore(MSG_NESSUNA_IVA, "Errore", Campo::Nessuno);
    }
    // The message is the difference itself, without its sign: a total of 122.00 against rows
    // adding up to 121.90 shows the 0.10 missing. The journal lines balance only because this has
    // passed.
    Valuta differenza = (f.totale - ricalcola_totale(f.righe)).assoluto().arrotonda_centesimo();
    if (!differenza.zero()) return errore(differenza.formatta_semplice(), TITOLO_SBILANCIO, Campo::Nessuno);
    if (auto r = controlla_righe(f.righe))
        return errore(r->messaggio, "Errore", campo_della_cella<Campo>(r->cella), r->riga);
    // What the fields refuse on leaving, refused again: a typed value may have gone from the tables since.
    for (int i = 0; i < RIGHE_FATTURA; ++i) {
        const RigaFattura& r = f.righe[i];
        if (!r.controp.empty()) {
            auto voce = accounts::cerca_voce(ctx, r.controp);
            // A revision meets accounts renamed or deleted since the invoice was posted: told, no field blamed.
            if (!voce && revisione(v))
                return ErroreFattura{messaggio_sottoconto_mancante(r.controp), MSG_ATTENZIONE, "", Campo::Nessuno, -1,
                                     false};
            if (!voce) return errore(messaggio_sottoconto_mancante(r.controp), "Errore", Campo::controp, i);
            if (voce->voce.tipo_conto != "s" && voce->voce.tipo_conto != "c") return solo_beep(Campo::controp, i);
        }
        if (!r.codiva.empty()) {
            // The table as it stands now is asked, not the figures on the row. A code with a
            // non-deductible share is refused in a sale.
            auto codice = vat::cerca_codice(ctx, r.codiva);
            if (!codice || codice->percentuale_indetraibile > 0) return solo_beep(Campo::codiva, i);
        }
    }
    return std::nullopt;
}

// ---- The save ----

namespace {

// Filled before the unit of work begins, so that an account or code that cannot be found is
// refused before anything is removed or written.
struct Preparata {
    TestataVendita testata;
    std::string cliente_codice;
    // The customer has payment terms; without them no due dates are generated and a deferred
    // invoice gets a single item.
    bool con_condizioni = false;
    journal::Movimento movimento;
    std::vector<RecIvaVendite> righe_iva;
    std::string contropartita_0;  // code of row 0's account, for "nx"
};

// Everything the unit of work will write, resolved from the chart and the VAT table first; a revision's rows that
// keep their code keep the rate `registrati` says it was registered with.
std::optional<ErroreFattura> prepara(Contesto& ctx, const FatturaVendita& f, Preparata& p,
                                     const vat::CodiciDelDocumento* registrati) {
    auto cliente = accounts::cerca_voce(ctx, f.cliente);
    if (!cliente) return solo_beep(Campo::text5);
    p.cliente_codice = cliente->codice;
    p.con_condizioni = !cliente->voce.condizione_pagamento.empty();
    p.testata = {f.data_registrazione, f.data_documento, f.numero, f.sezione, cliente->codice, f.differita};

    auto riga = [&](const std::string& conto, Valuta dare, Valuta avere) {
        return riga_giornale_vendite(p.testata, f.descrizione, conto, dare, avere);
    };
    // For 100 plus 22 of VAT the customer is debited 122, the account credited 100 and the VAT
    // account 22. The customer line must stay first: the save takes the front line as the party's
    // when it compares a revision with its original.
    journal::Movimento& m = p.movimento;
    m.data_registrazione = data_a_chiave(f.data_registrazione);
    m.tipo_documento = journal::CAUSALE_FATTURA_VENDITA;
    // A negative total stays a signed debit.
    m.righe.push_back(riga(cliente->codice, f.totale, {}));
    for (const Somma& s : somma_per_contropartita(f.righe)) {
        // Rows of one account that cancel out, such as 100 and -100, leave no line.
        if (s.imponibile.zero()) continue;
        auto voce = accounts::cerca_voce(ctx, s.testo);
        if (!voce) {
            int i = 0;
            while (i < RIGHE_FATTURA && f.righe[i].controp != s.testo) ++i;
            return errore(messaggio_sottoconto_mancante(s.testo), "Errore", Campo::controp, i);
        }
        // A negative sum changes side instead of sign: -50 is a debit of 50. Only the customer's
        // line keeps a negative amount.
        m.righe.push_back(s.imponibile > Valuta{} ? riga(voce->codice, {}, s.imponibile)
                                                  : riga(voce->codice, -s.imponibile, {}));
    }
    Valuta iva;
    for (const RigaFattura& r : f.righe) iva += r.importoiva;
    if (!iva.zero()) {
        // The whole invoice has one VAT line; the deferred mark, already forced on by the deferred
        // variants, chooses its account.
        const char* conto = f.differita ? CONTO_IVA_ESIGIBILITA_DIFFERITA : CONTO_IVA_VENDITE;
        m.righe.push_back(iva > Valuta{} ? riga(conto, {}, iva) : riga(conto, -iva, {}));
    }
    // These rows are what righe_da_documento reads back into the form, so the amounts are kept as
    // the texts shown. Rows without an account are left out; controlla_righe has made sure that
    // they hold no amounts.
    for (const RigaFattura& r : f.righe)
        if (!r.controp.empty()) m.righe_documento.push_back({r.controp, r.testo_imponibile, r.codiva, r.testo_iva});

    for (const Somma& s : somma_per_codice_iva(f.righe)) {
        if (s.imponibile.zero()) continue;
        auto codice = vat::cerca_codice(ctx, s.testo);
        if (!codice) {
            int i = 0;
            while (i < RIGHE_FATTURA && f.righe[i].codiva != s.testo) ++i;
            return solo_beep(Campo::codiva, i);
        }
        // The order matters: the table's rate gives way to the one the row was calculated with,
        // and that to the one the original was registered with.
        codice = come_calcolato(f.righe, s.testo, *codice);
        if (registrati) codice = registrati->registrato(s.testo, *codice);
        p.righe_iva.push_back(riga_iva_vendite(p.testata, s.testo, codice->aliquota, s.imponibile, s.imposta));
    }
    // Row 0's account, not the first one filled in: when row 0 has none, the code stays empty.
    if (!f.righe[0].controp.empty()) {
        if (auto voce = accounts::cerca_voce(ctx, f.righe[0].controp)) p.contropartita_0 = voce->codice;
    }
    return std::nullopt;
}

}  // namespace

// Checks and prepares outside the unit of work, then writes inside it. `originale` is null for a
// new invoice and required for a revision. `f` comes back with folded codes, completed figures
// and, in the deferred variants, the deferred mark set.
RisultatoVendita registra_fattura(Contesto& ctx, FatturaVendita& f, Variante v, const FatturaRegistrata* originale) {
    RisultatoVendita esito{EsitoVendita::Rifiutata, {}, {}, {}};
    // A variant and an original that do not go together end as failed, with no message and nothing
    // touched.
    if (revisione(v) != (originale != nullptr)) {
        esito.esito = EsitoVendita::Fallita;
        return esito;
    }
    // Set before anything else reads it: the mark decides the VAT account, whether the
    // deferred-VAT file is opened and whether items are written.
    if (sempre_differita(v)) f.differita = true;
    // Folded before the checks because prepara looks for a sum's row by comparing codes directly.
    piega_codici(f.righe);
    completa_cifre(ctx, f.righe);
    // Refuses early when the table no longer agrees with what the rows were calculated with; the
    // same test runs again below with the table locked.
    if (auto r = vat::codice_cambiato(
            ctx, codici_calcolati(f.righe, originale ? &originale->codici_registrati : nullptr))) {
        esito.errore = errore(r->testo, "Errore", Campo::codiva, r->riga);
        return esito;
    }
    if ((esito.errore = controlla_fattura(ctx, f, v, originale))) return esito;
    Preparata p;
    if ((esito.errore = prepara(ctx, f, p, originale ? &originale->codici_registrati : nullptr))) return esito;

    File<RecIvaVendite> iv;
    File<RecIvaSospesa> is;
    File<RecUltimeRighe> nx;
    // From here an early return means a failure, no longer a refusal.
    esito.esito = EsitoVendita::Fallita;
    if (apri_iva_vendite(ctx, iv) != STATO_OK) return esito;
    if (f.differita && accounts::apri_iva_sospesa(ctx, is) != STATO_OK) return esito;
    // Only a new invoice updates the customer's last account and code, so a revision does not open
    // this file.
    if (!originale && apri_ultime_righe(ctx, nx) != STATO_OK) return esito;

    Segnalazioni segnala;
    bool gia_registrata = false;
    bool cambiata = false;
    std::optional<ErroreFattura> codice_cambiato;
    int s = STATO_OK;
    {
        UnitaDiLavoro unita(ctx.hnd_pr);
        s = unita.stato();
        // The rows' codes read again, the table locked until the commit.
        std::optional<vat::TabellaAllaRegistrazione> tabella;
        if (s == STATO_OK) {
            tabella.emplace(
                ctx, codici_calcolati(f.righe, originale ? &originale->codici_registrati : nullptr), segnala);
            s = tabella->stato();
            if (s == STATO_OK && tabella->rifiuto()) {
                codice_cambiato =
                    errore(tabella->rifiuto()->testo, "Errore", Campo::codiva, tabella->rifiuto()->riga);
                // Stops the steps below without a store error to report; the refusal itself
                // travels in `codice_cambiato`.
                s = STATO_SILENZIOSO;
            }
        }
        journal::PrimaNota prima_nota(ctx);
        if (s == STATO_OK) s = prima_nota.stato();
        // What the definitive prints hold of the original, which the revision must leave as printed.
        std::optional<vat::StampatiDelDocumento> stampati;
        // The original's items a collection holds, which the revision leaves as stored.
        VociDellaRevisione conserva;
        if (s == STATO_OK && originale) {
            // Must be read before the original is removed: `invariato` compares against this
            // reading just before the commit.
            stampati.emplace(ctx, documento_iva(*originale));
            s = stampati->leggi(segnala);
        }
        // The original goes first, so that the number check below meets only other invoices.
        std::string periodo;
        if (s == STATO_OK && originale) {
            // Read while the original's register lines still exist, and under its own section and
            // number, which the form may have changed. The new lines take this period over; for a
            // new invoice it stays empty.
            periodo = vat::periodo_registrato(iv, chiave_registro_numero(originale->sezione, originale->numero5),
                                              IndiceIvaVendite::ChiaveRegistroNumero);
            prima_nota.conserva_righe_documento();
            // Passing `conserva` lets the removal go on when a collection holds the items, which
            // are then read into it. A posting changed meanwhile leaves `s` as it is and sets a
            // flag, so that it is told as a refusal and not as a disk failure.
            switch (togli_fattura(ctx, prima_nota, *originale, segnala, &conserva)) {
                case journal::EsitoMovimento::Fatto: break;
                case journal::EsitoMovimento::Cambiato: cambiata = true; break;
                case journal::EsitoMovimento::Fallito: s = STATO_ERRORE_DISCO; break;
            }
        }
        // The number again, now that no other PC can post between the check and the write.
        if (s == STATO_OK && !cambiata) {
            RecIvaVendite r;
            gia_registrata = iv.leggi_uguale(chiave_registro_numero(f.sezione, numero_zeri(f.numero, 5)), r,
                                             IndiceIvaVendite::ChiaveRegistroNumero) == STATO_OK;
        }
        // Settled once, before the first new record. When it is false the remaining steps are
        // skipped and nothing is committed, so the original's removal does not stand either.
        const bool scrive = s == STATO_OK && !cambiata && !gia_registrata;
        if (scrive) s = prima_nota.registra(p.movimento, esito.numero, &segnala);
        if (scrive && s == STATO_OK) journal::registrato(esito.registrato, p.movimento);
        for (RecIvaVendite r : p.righe_iva) {
            if (s != STATO_OK || !scrive) break;
            r.periodo_liquidazione = periodo;
            int32_t n = 0;
            s = inserisci_iva_vendite(ctx, ctx.hnd_pr, iv, r, n);
            segnala.errore_archivio(s, 4, 5, POS_SCRITTURA_IV);
            vat::registrata(esito.registrato, r);
        }
        std::vector<Valuta> rate;
        // A collected invoice's due dates stay as its collections left them.
        if (s == STATO_OK && scrive && p.con_condizioni && (!originale || (f.scadenze && !conserva.tenute()))) {
            // The instalments are read back from this array in the shared context, so amounts left
            // by an earlier document are cleared first.
            ctx.scadenze_generate.fill(0);
            duedates::EsitoScadenze scadenze;
            s = duedates::genera_scadenze(ctx, ctx.hnd_pc, ctx.hnd_pr, f.cliente, f.totale.in_double(),
                                          f.sezione + numero_zeri(f.numero, 5), data_a_chiave(f.data_documento),
                                          &scadenze, &segnala);
            // Only instalments computed here split the items.
            int k = scadenze.condizione.tipo_pagamento.empty() ? 0 : std::min<int>(scadenze.condizione.numero_rate,
                                                                                     RATE_MASSIME);
            // Instalments are counted from 1: terms with three rates take entries 1 to 3. Without
            // a payment type `rate` stays empty and the VAT is not split.
            for (int i = 1; i <= k; ++i) rate.push_back(Valuta::da_double(ctx.scadenze_generate[i]));
        }
        std::vector<RecIvaSospesa> voci;
        if (s == STATO_OK && scrive && f.differita) {
            std::vector<QuotaSospesa> quote;
            if (sempre_differita(v)) {
                // One item for the whole invoice: every row's taxable, rows without VAT too.
                QuotaSospesa q{{}, {}, f.totale};
                for (const RigaFattura& r : f.righe) {
                    q.imponibile += r.imponibile;
                    q.imposta += r.importoiva;
                }
                quote.push_back(q);
            } else {
                Valuta imponibile, imposta;
                for (const RigaFattura& r : f.righe) {
                    // Rows without VAT leave their taxable out of the items, though the total
                    // stays the invoice's. Rows of 100 plus 22 and of 50 without VAT give taxable
                    // 100, VAT 22, total 172; the always deferred variants above give taxable 150.
                    if (!r.importoiva.zero()) imponibile += r.imponibile;
                    imposta += r.importoiva;
                }
                quote = quote_sospese(imponibile, imposta, f.totale, rate);
            }
            for (const QuotaSospesa& q : quote) voci.push_back(voce_iva_sospesa(p.testata, q.imponibile, q.imposta, q.totale));
        }
        std::vector<VociDellaRevisione::Scrittura> scritture;
        // Compares the customer's line and the rows' sums, in all and by code, between the posting
        // as read and the one about to be saved. For a new invoice it is false, which has no
        // effect while no payment stands.
        const bool stessi_dati =
            originale && dati_pagati(originale->movimento.righe.front().rec, originale->fattura.righe) ==
                             dati_pagati(p.movimento.righe.front(), f.righe);
        // Fills `scritture` with the new items to insert or, for a collected invoice, with the
        // stored ones to write again at their own keys. A refusal is already noted in `segnala`,
        // hence the silent status.
        if (s == STATO_OK && scrive &&
            !conserva.ammette(voci, stessi_dati, data_a_chiave(f.data_registrazione), vat::FATTURA_INCASSATA_RIVISTA,
                              segnala, scritture))
            s = STATO_SILENZIOSO;
        if (s == STATO_OK && scrive)
            s = VociDellaRevisione::scrivi(
                ctx, is, scritture, false,
                {CHIAVE_CONTATORE_IS, POS_CONTATORE_IS_LETTURA, POS_CONTATORE_IS_SCRITTURA, 49, POS_SCRITTURA_IS},
                segnala, esito.registrato);
        if (s == STATO_OK && scrive && !originale) {
            const std::string chiave = chiave_ultime_righe(ULTIME_FATTURA_VENDITA, p.cliente_codice);
            RecUltimeRighe u;
            const bool esiste = nx.leggi_uguale(chiave, u) == STATO_OK;  // the fields not set here stay
            // An unchanged entry is not written again: the invoice then commits on the year's file alone.
            if (!esiste || u.ultima_contropartita != p.contropartita_0 || u.ultimo_codice_iva != f.righe[0].codiva) {
                u.ultima_contropartita = p.contropartita_0;
                u.ultimo_codice_iva = f.righe[0].codiva;
                // A failure here holds back the commit, and with it the whole invoice.
                s = nx.scrivi(chiave, u, SCRIVI);
            }
        }
        // Comes after the last VAT record is written and before the commit, so that it sees the
        // document as it would stand and can still stop it.
        if (s == STATO_OK && scrive && stampati && !stampati->invariato(segnala, &esito.registrato))
            s = STATO_SILENZIOSO;
        // The commit's own status goes into `s`, so that a commit that fails is not taken for a
        // posted invoice.
        if (s == STATO_OK && scrive) s = unita.conferma();
    }
    // Shown only once the unit of work has ended, so that no message is on screen while the VAT
    // table is locked.
    segnala.mostra(ctx);
    // Tested before the general status, which is not OK here and would turn this refusal into a
    // failure.
    if (codice_cambiato) {
        esito.esito = EsitoVendita::Rifiutata;
        esito.errore = codice_cambiato;
        esito.numero.clear();
        return esito;
    }
    // In both cases `s` is still OK, because the steps after the flags were only skipped; without
    // this test the invoice would be given as registered.
    if (cambiata || gia_registrata) {
        esito.esito = EsitoVendita::Rifiutata;
        esito.errore = cambiata ? errore(journal::MSG_REGISTRAZIONE_MODIFICATA, "Errore", Campo::Nessuno)
                                : errore(MSG_FATTURA_REGISTRATA, "", Campo::text2);
        esito.numero.clear();
        return esito;
    }
    if (s != STATO_OK) {
        // registra may have handed out a posting number before a later step failed; it is cleared
        // because no such posting exists.
        esito.numero.clear();
        return esito;
    }
    esito.esito = EsitoVendita::Registrata;
    // A revision stops here: the stored descriptions and the context fields below are left as they
    // were.
    if (originale) return esito;
    if (!descrizione_memorizzata(ctx, f.descrizione)) memorizza_descrizione(ctx, f.descrizione);
    ctx.chiave_immagine = static_cast<double>(valore_numero(f.numero));
    // The section's first character as a number: '3' gives 3.
    ctx.protocollo_immagine = static_cast<int16_t>(f.sezione[0] - '0');
    ctx.tipo_documento_immagine = 2;
    return esito;
}

}  // namespace postings
