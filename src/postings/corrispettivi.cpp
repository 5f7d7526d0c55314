/*
 * Checks a day's receipts, writes them to the journal and the receipts register in one unit of
 * work, loads them back, and revises or deletes them. Registration and revision both pass through
 * salva, which checks the document, resolves its names and codes into a Preparato, settles the
 * number with the user and then lets a lambda do the writing inside the open unit. The register
 * key, section plus padded number, ties the register lines to their journal posting. Revision and
 * deletion work from the CorrispettivoRegistrato that carica_corrispettivo fills.
 */
#include "postings/corrispettivi.h"

#include <map>

#include "accounts/voci.h"
#include "core/contatori.h"
#include "core/controlli.h"
#include "core/data.h"
#include "core/descrizioni.h"
#include "core/errori.h"
#include "core/messaggi.h"
#include "core/store/file_dati.h"
#include "core/store/records/piano_conti.h"
#include "core/testo.h"
#include "postings/comuni.h"
#include "postings/rimozione.h"
#include "vat/codici_iva.h"
#include "vat/registri_iva.h"

namespace postings {

using namespace core;

namespace {

// Report positions of the registration and of the revision.
struct Posizioni {
    journal::PosizioniErrore giornale;
    int lettura_ic, scrittura_ic, riga_ic, contatore_sezione;
};
const Posizioni POS_REGISTRAZIONE{{284, 285, 287, 298, 299, 300, 463}, 295, 296, 297, 2451};
// The last position is 0 because only a registration raises the section counter; a revision never
// reports from there.
const Posizioni POS_REVISIONE{{492, 493, 495, 506, 507, 508, 512}, 503, 504, 505, 0};
constexpr int POS_CANCELLAZIONE_IC = 516;
constexpr int ARCHIVIO_IC = 7;
constexpr long NUMERO_MASSIMO = 99999;

ErroreCorrispettivo errore(std::string messaggio, std::string titolo, CampoCorrispettivo campo, int riga = -1) {
    return ErroreCorrispettivo{std::move(messaggio), MSG_ATTENZIONE, std::move(titolo), campo, riga, true};
}
// With an empty text and the beep left on, only the field and the row tell the form where the
// refusal lies.
ErroreCorrispettivo solo_beep(CampoCorrispettivo campo, int riga = -1) { return errore({}, {}, campo, riga); }
// Stops without a word: the user said No to a question (the beep came with it), or a section field that never
// holds 0 did.
ErroreCorrispettivo rinuncia(CampoCorrispettivo campo) {
    ErroreCorrispettivo e = errore({}, {}, campo);
    e.beep = false;
    return e;
}

// Only an account of this type can be posted to; prepara refuses the others for the cash account
// and the rows alike.
bool sottoconto(const accounts::VoceTrovata& v) { return v.voce.tipo_conto == "s"; }

// The first number after `numero` that the section has not used (its own key `propria` counts as free); 0 when
// none fits five digits.
long numero_libero(Contesto& ctx, const std::string& sezione, long numero, const std::string& propria) {
    // The increment comes first, so the number passed in is never tried again: with 12 and 13
    // taken, a call with 12 returns 14. From 99999 the loop does not run at all.
    while (++numero <= NUMERO_MASSIMO)
        if (!corrispettivo_registrato(ctx, sezione, std::to_string(numero), propria)) return numero;
    return 0;
}

// Names and codes resolved before anything is written.
struct Preparato {
    std::string cassa;
    std::map<std::string, std::string> conti;  // counter-account name -> code
    // Keyed by the code as the row writes it, which is why salva folds the codes before this map
    // is filled.
    std::map<std::string, RecCodiceIva> codici;
};

// Runs twice in a save: controlla_corrispettivo calls it for its refusals alone, then salva calls
// it again to keep the result. It stops at the first name or code it cannot accept, so `p` is
// complete only when nothing is returned.
std::optional<ErroreCorrispettivo> prepara(Contesto& ctx, const Corrispettivo& c, Preparato& p) {
    using C = CampoCorrispettivo;
    auto cassa = accounts::cerca_voce(ctx, c.cassa);
    if (!cassa || !sottoconto(*cassa)) return solo_beep(C::text5);
    p.cassa = cassa->codice;
    for (std::size_t i = 0; i < c.righe.size(); ++i) {
        const RigaFattura& r = c.righe[i];
        const int riga = static_cast<int>(i);
        // Each name is looked up once, at the first row that uses it, so a refusal points at that
        // row. Empty names are passed over here; controlla_righe has already judged them.
        if (!r.controp.empty() && !p.conti.count(r.controp)) {
            auto voce = accounts::cerca_voce(ctx, r.controp);
            if (!voce) return errore(messaggio_sottoconto_mancante(r.controp), "", C::Nessuno);
            if (!sottoconto(*voce)) return solo_beep(C::controp, riga);
            p.conti[r.controp] = voce->codice;
        }
        if (!r.codiva.empty() && !p.codici.count(r.codiva)) {
            auto codice = vat::cerca_codice(ctx, r.codiva);
            // Receipts take no code with a non-deductible share.
            if (!codice || codice->percentuale_indetraibile > 0) return solo_beep(C::codiva, riga);
            p.codici[r.codiva] = come_calcolato(c.righe, r.codiva, *codice);
        }
    }
    return std::nullopt;
}

// Cash debited with the day's total, counter-accounts credited as merged by name (a total of 0 too), "00013"
// credited with the VAT whenever it is not 0; every amount with its sign.
journal::Movimento movimento(const Corrispettivo& c, const Preparato& p) {
    // The journal pads the number to its own width, the register to a narrower one;
    // carica_corrispettivo takes the trailing digits back when it reads the posting.
    const std::string numero6 = numero_zeri(c.numero, CIFRE_NUMERO_GIORNALE);
    const std::string data_documento = data_a_chiave(c.data_documento);
    // Number, date, description and section go on every line, so that carica_corrispettivo can
    // rebuild the heading from whichever line stands first, even after the cash line was annulled
    // alone.
    auto riga = [&](const std::string& conto) {
        journal::RigaMovimento r;
        r.codice_conto = conto;
        r.descrizione = c.descrizione;
        r.numero_documento = numero6;
        r.data_documento = data_documento;
        r.registro_iva = c.sezione;
        return r;
    };
    journal::Movimento m;
    m.data_registrazione = data_a_chiave(c.data_registrazione);
    m.tipo_documento = journal::CAUSALE_CORRISPETTIVO;
    journal::RigaMovimento cassa = riga(p.cassa);
    cassa.dare = c.totale;
    // The cash line has to stay first: carica_corrispettivo reads the cash account and the total
    // from the first line's debit.
    m.righe.push_back(cassa);
    Valuta iva;
    for (const Somma& s : somma_per_contropartita(c.righe)) {
        journal::RigaMovimento r = riga(p.conti.at(s.testo));
        r.avere = s.imponibile;
        m.righe.push_back(r);
    }
    // Receipts of 122,00 at 22% debit cash with 122,00 and credit 100,00 to the counter-account
    // and 22,00 here. The check of the total against the rows, made earlier, is what keeps the two
    // sides equal.
    for (const RigaFattura& r : c.righe) iva += r.importoiva;
    if (!iva.zero()) {
        journal::RigaMovimento r = riga(CONTO_IVA_CORRISPETTIVI);
        r.avere = iva;
        m.righe.push_back(r);
    }
    // The rows are also kept as typed, with account names and not codes, because a later revision
    // refills the form from them. Rows without a counter-account are dropped.
    for (const RigaFattura& r : c.righe)
        if (!r.controp.empty()) m.righe_documento.push_back({r.controp, r.testo_imponibile, r.codiva, r.testo_iva});
    return m;
}

// One register line per VAT code whose taxable sum is not 0.
std::vector<RecIvaCorrispettivi> righe_registro(const Corrispettivo& c, const Preparato& p) {
    std::vector<RecIvaCorrispettivi> v;
    const std::string numero5 = numero_zeri(c.numero, CIFRE_NUMERO_CORRISPETTIVO);
    for (const Somma& s : somma_per_codice_iva(c.righe)) {
        // Rows of 50,00 and -50,00 on the same code cancel out and leave no register line.
        if (s.imponibile.zero()) continue;
        RecIvaCorrispettivi r;
        // Takes the mm of a dd/mm/yyyy screen date. The document date decides the month, not the
        // registration date, and it must already have passed the checks, since substr throws on a
        // text that is too short.
        r.mese = c.data_documento.substr(3, 2);
        r.numero_documento = numero5;
        r.data_documento = data_a_chiave(c.data_documento);
        r.imponibile = s.imponibile.in_double();
        r.codice_iva = vat::codice_piegato(s.testo);
        // The rate is read from Preparato and not from the table, so a revised row that keeps its
        // code is written with the rate it was first registered with.
        r.aliquota = vat::testo_aliquota(p.codici.at(s.testo).aliquota);
        r.imposta = s.imposta.in_double();
        r.registro = c.sezione;
        // All the lines of one document share this key, so a search on it can find several
        // records; righe_corrispettivo collects them.
        r.chiave_registro_numero = chiave_corrispettivo(c.sezione, c.numero);
        v.push_back(r);
    }
    return v;
}

// `periodo`: the settlement period that counted the lines a revision replaces, which its lines keep.
int scrivi_registro(Contesto& ctx, File<RecIvaCorrispettivi>& ic, const Corrispettivo& c, const Preparato& p,
                    const Posizioni& pos, Segnalazioni& segnala, Registrato& registrato,
                    const std::string& periodo = {}) {
    for (RecIvaCorrispettivi r : righe_registro(c, p)) {
        // Empty for a new registration, which no settlement has counted yet.
        r.periodo_liquidazione = periodo;
        vat::registrata(registrato, r, DATA_DOCUMENTO);
        int32_t n = 0;
        // A line number already taken (the counter lagging behind its file) moves on to the next.
        int s = inserisci_numerato(ctx, ctx.hnd_pr, ic, CHIAVE_CONTATORE_IC, FormatoChiave::Spazio, r, pos.lettura_ic,
                                   pos.scrittura_ic, n);
        segnala.errore_archivio(s, 4, ARCHIVIO_IC, pos.riga_ic);
        // Lines already written are not taken back here: the caller passes the status on, and the
        // unit of work is dropped without a commit.
        if (s != STATO_OK) return s;
    }
    return STATO_OK;
}

// The section counter as it stands now, raised only by a greater number.
int alza_contatore(Contesto& ctx, const Corrispettivo& c, Segnalazioni& segnala) {
    const std::string chiave = contatore_corrispettivi(c.sezione);
    RecContatore letto;
    int s = ctx.hnd_pr.leggi_uguale(chiave, letto);
    // A section without a counter is no error: it starts from an empty record, and the write below
    // creates it.
    if (s == STATO_NON_TROVATO) {
        letto = RecContatore{};
        s = STATO_OK;
    }
    segnala.errore_archivio(s, 5, 4, POS_REGISTRAZIONE.contatore_sezione);
    const long numero = valore_numero(c.numero);
    // With the counter at 12, number 15 raises it to 15, while number 9 leaves it at 12, so
    // filling a gap never pulls the proposal back.
    if (s != STATO_OK || numero <= letto.valore) return s;
    letto.valore = static_cast<int32_t>(numero);
    s = ctx.hnd_pr.scrivi(chiave, letto, SCRIVI);
    segnala.errore_archivio(s, 4, 4, POS_REGISTRAZIONE.contatore_sezione);
    return s;
}

// The receipts' next-day proposal: cash account, row 0's counter-account and code.
int scrivi_ultime(File<RecUltimeRighe>& nx, const Corrispettivo& c, const Preparato& p) {
    const std::string chiave = chiave_ultime_righe(ULTIME_CORRISPETTIVI, PARTE_ULTIME_CORRISPETTIVI);
    RecUltimeRighe u;
    nx.leggi_uguale(chiave, u);  // the fields not set here stay
    // Needs at least one row. Only the first one counts: when its account is empty, an empty
    // account is stored even if later rows name one.
    const RigaFattura& prima = c.righe.front();
    u.ultima_contropartita = prima.controp.empty() ? std::string{} : p.conti.at(prima.controp);
    u.ultimo_codice_iva = prima.codiva;
    u.ultimo_conto_cassa = p.cassa;
    return nx.scrivi(chiave, u, SCRIVI);
}

// Asked before the unit of work: a number the section already has (other than `propria`) is replaced by the
// next free one once the user agrees.
std::optional<ErroreCorrispettivo> numero_disponibile(Contesto& ctx, Corrispettivo& c, const std::string& propria) {
    // Returns nothing when the number can be used, either because it was free or because it has
    // just been replaced.
    if (!corrispettivo_registrato(ctx, c.sezione, c.numero, propria)) return std::nullopt;
    ctx.beep();
    if (ctx.messaggio(MSG_NUMERO_OCCUPATO, MSG_DOMANDA, "") != RISPOSTA_SI)
        return rinuncia(CampoCorrispettivo::text2);
    long libero = numero_libero(ctx, c.sezione, valore_numero(c.numero), propria);
    if (libero == 0) return errore(MSG_NUMERI_ESAURITI, "Errore", CampoCorrispettivo::text2);
    // Changes the caller's document, so the form can show the number that was really used.
    c.numero = std::to_string(libero);
    return std::nullopt;
}

// The shared shape of both saves: checks, the number question, then one unit of work whose number check is
// repeated; a number taken meanwhile rolls back and asks again. `scrivi` writes the posting inside the unit.
template <class Scrivi>
RisultatoCorrispettivo salva(Contesto& ctx, Corrispettivo& c, const CorrispettivoRegistrato* originale,
                             Scrivi&& scrivi) {
    // The result starts as refused, which is what every early return below means; it becomes
    // failed only once the checks are over and files are opened.
    RisultatoCorrispettivo esito{EsitoCorrispettivo::Rifiutato, {}, {}, {}};
    // Codes are folded before anything looks them up, because the later maps and sums go by the
    // row's own text.
    piega_codici(c.righe);
    completa_cifre(ctx, c.righe);
    // The same question is put again inside the unit, as the table can change while the user is
    // answering about the number.
    if (auto r = vat::codice_cambiato(
            ctx, codici_calcolati(c.righe, originale ? &originale->codici_registrati : nullptr))) {
        esito.errore = errore(r->testo, "Errore", CampoCorrispettivo::codiva, r->riga);
        return esito;
    }
    if ((esito.errore = controlla_corrispettivo(ctx, c, originale))) return esito;
    Preparato p;
    if ((esito.errore = prepara(ctx, c, p))) return esito;
    // A row that keeps its code keeps the rate its line was registered with, whatever the table says now.
    if (originale)
        for (auto& [codice, r] : p.codici) r = originale->codici_registrati.registrato(codice, r);
    // Empty for a new registration, so that no key in the register counts as its own.
    const std::string propria = originale ? originale->chiave : std::string{};

    // Opened once, outside the loop, and used by every attempt.
    File<RecIvaCorrispettivi> ic;
    esito.esito = EsitoCorrispettivo::Fallito;
    if (apri_iva_corrispettivi(ctx, ic) != STATO_OK) return esito;
    Segnalazioni segnala;
    int s = STATO_OK;
    bool cambiato = false;
    std::optional<ErroreCorrispettivo> codice_cambiato;
    // Each turn settles the number first and then tries a fresh unit of work. The loop ends when a
    // unit runs through or fails, when the user declines another number, or when none is left.
    for (;;) {
        if ((esito.errore = numero_disponibile(ctx, c, propria))) {
            esito.esito = EsitoCorrispettivo::Rifiutato;
            return esito;
        }
        bool preso_nel_frattempo = false;
        {
            // The inner block sets the life of the unit: leaving it without conferma rolls
            // everything back, and that has happened before the loop turns to ask its question
            // again.
            UnitaDiLavoro unita(ctx.hnd_pr);
            s = unita.stato();
            // The rows' codes read again, the table locked until the commit.
            std::optional<vat::TabellaAllaRegistrazione> tabella;
            if (s == STATO_OK) {
                tabella.emplace(
                    ctx, codici_calcolati(c.righe, originale ? &originale->codici_registrati : nullptr),
                    segnala);
                s = tabella->stato();
                if (s == STATO_OK && tabella->rifiuto()) {
                    codice_cambiato = errore(tabella->rifiuto()->testo, "Errore", CampoCorrispettivo::codiva,
                                             tabella->rifiuto()->riga);
                    // Stops the writing without an archive report; the refusal text kept in
                    // codice_cambiato is what the caller gets.
                    s = STATO_SILENZIOSO;
                }
            }
            if (s == STATO_OK) {
                RecIvaCorrispettivi r;
                const std::string chiave = chiave_corrispettivo(c.sezione, c.numero);
                // A revision that keeps its number still finds its own old lines in the register
                // at this point, because they are removed later by `scrivi`. Without this
                // comparison it would take itself for a rival.
                preso_nel_frattempo = chiave != propria &&
                                      ic.leggi_uguale(chiave, r, IndiceIvaCorrispettivi::ChiaveRegistroNumero) == STATO_OK;
            }
            if (preso_nel_frattempo) continue;
            esito.registrato = {};
            if (s == STATO_OK) s = scrivi(ic, p, segnala, esito.numero, cambiato, esito.registrato);
            // The commit comes last, and its own failure is handled like that of any write before
            // it.
            if (s == STATO_OK) s = unita.conferma();
        }
        break;
    }
    // Reports gathered during the writing are shown only now, with the unit closed, so that no
    // message box keeps it open while waiting for the user.
    segnala.mostra(ctx);
    if (s != STATO_OK) {
        // After a rollback neither the posting number nor the list of stored lines refers to
        // anything, so both are emptied. The result stays failed unless a changed code or a
        // changed original explains the stop, which makes it a refusal.
        esito.numero.clear();
        esito.registrato = {};
        if (codice_cambiato) {
            esito.esito = EsitoCorrispettivo::Rifiutato;
            esito.errore = codice_cambiato;
        } else if (cambiato) {
            esito.esito = EsitoCorrispettivo::Rifiutato;
            esito.errore = errore(journal::MSG_REGISTRAZIONE_MODIFICATA, "", CampoCorrispettivo::Nessuno);
        }
        return esito;
    }
    esito.esito = EsitoCorrispettivo::Registrato;
    return esito;
}

}  // namespace

std::string contatore_corrispettivi(const std::string& sezione) { return PREFISSO_CONTATORE_CORRISPETTIVI + sezione; }

// Because of the padding, "42" and "00042" give the same key and cannot be registered side by side
// in one section.
std::string chiave_corrispettivo(const std::string& sezione, const std::string& numero) {
    return chiave_registro_numero(sezione, numero_zeri(numero, CIFRE_NUMERO_CORRISPETTIVO));
}

bool corrispettivo_registrato(Contesto& ctx, const std::string& sezione, const std::string& numero,
                              const std::string& propria) {
    const std::string chiave = chiave_corrispettivo(sezione, numero);
    if (!propria.empty() && chiave == propria) return false;
    File<RecIvaCorrispettivi> ic;
    // A register that does not open answers "not registered"; salva does not rest on this, as it
    // opens the same file itself and stops if it cannot.
    if (apri_iva_corrispettivi(ctx, ic) != STATO_OK) return false;
    RecIvaCorrispettivi r;
    return ic.leggi_uguale(chiave, r, IndiceIvaCorrispettivi::ChiaveRegistroNumero) == STATO_OK;
}

std::vector<std::pair<std::string, RecIvaCorrispettivi>> righe_corrispettivo(File<RecIvaCorrispettivi>& ic,
                                                                             const std::string& chiave) {
    std::vector<std::pair<std::string, RecIvaCorrispettivi>> v;
    // The scan starts at the key and follows the index order, so the lines of one document come
    // together and the first different key ends it.
    for (const RecIvaCorrispettivi& r : ic.scorri_da(chiave, IndiceIvaCorrispettivi::ChiaveRegistroNumero)) {
        if (r.chiave_registro_numero != chiave) break;
        // The record's own key goes along with it, since cancella works by that key and not by the
        // shared one.
        v.push_back({ic.chiave_record(), r});
    }
    return v;
}

int togli_righe_corrispettivo(File<RecIvaCorrispettivi>& ic, const std::string& chiave, Segnalazioni& s,
                              int posizione) {
    // The lines are collected in full before the first is deleted, so no scan runs over records
    // that are disappearing. A document without lines returns STATO_OK.
    for (const auto& [k, r] : righe_corrispettivo(ic, chiave)) {
        int st = ic.cancella(k);
        s.errore_archivio(st, 6, ARCHIVIO_IC, posizione);
        if (st != STATO_OK) return st;
    }
    return STATO_OK;
}

std::optional<int32_t> ultimo_corrispettivo(Contesto& ctx, const std::string& sezione, int posizione) {
    RecContatore c;
    int s = ctx.hnd_pr.leggi_uguale(contatore_corrispettivi(sezione), c);
    errore_archivio(ctx, s, 5, 4, posizione);
    // A counter that does not exist gives no value here, whereas alza_contatore would start it.
    if (s != STATO_OK) return std::nullopt;
    return c.valore;
}

Scorporo scorpora_iva(Valuta lordo, double aliquota) {
    // A negative amount is split as its positive twin and the signs are turned, so a refund
    // mirrors the sale it undoes to the cent.
    if (lordo < Valuta{}) {
        Scorporo s = scorpora_iva(-lordo, aliquota);
        return {-s.imponibile, -s.imposta};
    }
    // lordo / (1 + aliquota / 100), to the cent
    constexpr Valuta cento = Valuta::da_centesimi(10000);
    // `cento` is the amount 100,00, so at 22% this is lordo * 100 / 122: 122,00 gives 100,00.
    const Valuta netto = lordo.quota_al_centesimo(cento, cento + Valuta::da_double(aliquota));
    const Valuta iva_netto = vat::iva_riga(netto, aliquota);
    // Rounding twice can overshoot by a cent. 1,30 at 22% gives 1,07 net and 0,24 VAT, together
    // 1,31; the cent comes off the net, leaving 1,06 and 0,24.
    if (netto + iva_netto - lordo == Valuta::da_centesimi(1)) return {lordo - iva_netto, iva_netto};
    // The VAT is taken as the remainder, so the two parts always add up to the gross: 1,25 at 22%
    // gives 1,02 net, whose VAT rounds to 0,22, and 0,23 is returned.
    return {netto, lordo - netto};
}

std::optional<ErroreCorrispettivo> controlla_corrispettivo(Contesto& ctx, Corrispettivo& c,
                                                           const CorrispettivoRegistrato* originale) {
    using C = CampoCorrispettivo;
    // Written into the caller's document, so everything after this check can count on a filled
    // document date.
    if (data_vuota(ctx, c.data_documento)) c.data_documento = c.data_registrazione;
    auto registrazione = Data::da_schermo(c.data_registrazione);
    // Both dates have to fall in the working year, not merely be valid.
    if (!registrazione || std::to_string(registrazione->anno) != ctx.anno_lavoro)
        return errore(rifiuto_data(ctx, c.data_registrazione, RegolaAnno::esercizio), "Errore", C::Text1);
    auto documento = Data::da_schermo(c.data_documento);
    if (!documento || std::to_string(documento->anno) != ctx.anno_lavoro)
        return errore(rifiuto_data(ctx, c.data_documento, RegolaAnno::esercizio), "Errore", C::text3);
    // A revision may keep a registration date earlier than the document's; only a new registration
    // is stopped for it.
    if (!originale && *registrazione < *documento) return errore(MSG_DATA_PRECEDENTE, "", C::Nessuno);
    if (!sezione_valida(c.sezione)) return rinuncia(C::Nessuno);
    if (valore_numero(c.numero) == 0) return errore(MSG_NO_NUMERO, "Errore", C::text2);
    if (c.cassa.empty()) return errore(MSG_NO_CONTO, "Errore", C::text5);
    if (c.totale.zero()) return errore(MSG_NO_IMPORTO_CORRISPETTIVO, "Errore", C::text6);
    // Compared as an absolute value rounded to the cent: a total of 122,00 against rows worth
    // 121,99 is refused showing 0,01.
    Valuta differenza = (c.totale - ricalcola_totale(c.righe)).assoluto().arrotonda_centesimo();
    if (!differenza.zero()) return errore(differenza.formatta_semplice(), TITOLO_SBILANCIO, C::Nessuno);
    // Any amount that is not 0, negative too, needs its account and code: the posting must balance.
    if (auto r = controlla_righe(c.righe))
        return errore(r->messaggio, "Errore", campo_della_cella<C>(r->cella), r->riga);
    // Only the refusal matters here; the resolved names are thrown away and salva resolves them
    // again for the writing.
    Preparato p;
    return prepara(ctx, c, p);
}

RisultatoCorrispettivo registra_corrispettivo(Contesto& ctx, Corrispettivo& c) {
    File<RecUltimeRighe> nx;
    // Opened before the unit of work begins, so a failure here ends the save before any check or
    // question.
    if (apri_ultime_righe(ctx, nx) != STATO_OK) return {};
    auto esito = salva(ctx, c, nullptr,
                       [&](File<RecIvaCorrispettivi>& ic, const Preparato& p, Segnalazioni& segnala,
                           std::string& numero, bool&, Registrato& registrato) -> int {
                           // The journal goes first because it yields the posting number. Each
                           // later step runs only if the one before succeeded, and a bad status
                           // makes salva drop them all. The unnamed flag is for revisions: a new
                           // posting has no original that could have changed.
                           journal::PrimaNota prima_nota(ctx);
                           prima_nota.imposta_posizioni(POS_REGISTRAZIONE.giornale);
                           int s = prima_nota.stato();
                           const journal::Movimento m = movimento(c, p);
                           if (s == STATO_OK) s = prima_nota.registra(m, numero, &segnala);
                           if (s == STATO_OK) journal::registrato(registrato, m);
                           if (s == STATO_OK)
                               s = scrivi_registro(ctx, ic, c, p, POS_REGISTRAZIONE, segnala, registrato);
                           if (s == STATO_OK) s = alza_contatore(ctx, c, segnala);
                           if (s == STATO_OK) s = scrivi_ultime(nx, c, p);
                           return s;
                       });
    // Done after the commit, so trouble with the dictionary cannot undo a posting already
    // registered.
    if (esito.esito == EsitoCorrispettivo::Registrato && !descrizione_memorizzata(ctx, c.descrizione))
        memorizza_descrizione(ctx, c.descrizione);
    return esito;
}

int carica_corrispettivo(Contesto& ctx, const std::string& numero, CorrispettivoRegistrato& out) {
    out = CorrispettivoRegistrato{};
    {
        journal::PrimaNota prima_nota(ctx);
        int s = prima_nota.stato();
        if (s == STATO_OK) s = prima_nota.leggi(numero, out.movimento);
        if (s != STATO_OK) return s;
    }
    const RecMovContabile& prima = out.movimento.righe.front().rec;
    Corrispettivo& c = out.corrispettivo;
    c.data_registrazione = formatta_data(chiave_a_data(prima.data_registrazione));
    c.data_documento = prima.data_documento.empty() ? std::string{} : formatta_data(chiave_a_data(prima.data_documento));
    // A journal number longer than the register's is cut to its last digits: "000042" becomes
    // "00042" and is shown as 42.
    const long n = valore_numero(prima.numero_documento.size() > CIFRE_NUMERO_CORRISPETTIVO
                                     ? prima.numero_documento.substr(prima.numero_documento.size() -
                                                                     CIFRE_NUMERO_CORRISPETTIVO)
                                     : prima.numero_documento);
    c.numero = n > 0 ? std::to_string(n) : std::string{};
    c.descrizione = prima.descrizione;
    c.sezione = prima.registro_iva;
    // Built from the values just read, this key finds the register lines below and later marks the
    // document's own number as free.
    out.chiave = chiave_corrispettivo(c.sezione, c.numero);
    righe_da_documento(out.movimento.righe_documento, c.righe);
    {
        File<RecIvaCorrispettivi> ic;
        int s = apri_iva_corrispettivi(ctx, ic);
        if (s != STATO_OK) return s;
        // Keeps the codes as the register recorded them; salva uses them to hold on to the old
        // rates.
        for (const auto& [chiave, r] : righe_corrispettivo(ic, out.chiave)) out.codici_registrati.aggiungi(r);
    }
    // The cash line is the posting's only debit.
    if (prima.importo_dare != 0) {
        RecPianoConti cassa;
        // A cash account no longer in the chart leaves the field empty: the save then asks for one.
        if (ctx.hnd_pc.leggi_uguale(prima.codice_conto, cassa) == STATO_OK) c.cassa = cassa.descrizione;
        c.totale = Valuta::da_double(prima.importo_dare);
    } else {
        // The cash line was annulled alone: every other line still names the receipts and the rows make their
        // total, so the revision writes the posting whole again. The cash account, which only that line named, is
        // asked again.
        c.totale = ricalcola_totale(c.righe);
    }
    return STATO_OK;
}

namespace {

vat::DocumentoIva documento_iva(const CorrispettivoRegistrato& o) {
    return {vat::Registro::Corrispettivi, o.corrispettivo.sezione, o.chiave, {}};
}

}  // namespace

RisultatoCorrispettivo registra_revisione_corrispettivo(Contesto& ctx, const CorrispettivoRegistrato& originale,
                                                        Corrispettivo& c) {
    // Unlike a registration, the lambda leaves the section counter, the next-day proposal and the
    // description dictionary as they are.
    return salva(ctx, c, &originale,
                 [&](File<RecIvaCorrispettivi>& ic, const Preparato& p, Segnalazioni& segnala, std::string& numero,
                     bool& cambiato, Registrato& registrato) -> int {
                     journal::PrimaNota prima_nota(ctx);
                     prima_nota.imposta_posizioni(POS_REVISIONE.giornale);
                     // The old posting's entry rows stay under its number.
                     prima_nota.conserva_righe_documento();
                     int s = prima_nota.stato();
                     if (s != STATO_OK) return s;
                     // What the definitive prints hold of the original, which the revision must leave as printed.
                     vat::StampatiDelDocumento stampati(ctx, documento_iva(originale));
                     if (stampati.leggi(segnala) != STATO_OK) return STATO_SILENZIOSO;
                     const journal::Movimento m = movimento(c, p);
                     switch (prima_nota.sostituisci(originale.movimento, m, numero, &segnala)) {
                         case journal::EsitoMovimento::Fatto: break;
                         // The posting is no longer as it was loaded; salva turns this flag into a
                         // refusal with its own message, and nothing is replaced.
                         case journal::EsitoMovimento::Cambiato: cambiato = true; return STATO_SILENZIOSO;
                         case journal::EsitoMovimento::Fallito: return STATO_SILENZIOSO;  // reported
                     }
                     // Has to be read before the old lines are removed, because they are the only
                     // ones that hold the settlement period.
                     const std::string periodo =
                         vat::periodo_registrato(ic, originale.chiave, IndiceIvaCorrispettivi::ChiaveRegistroNumero);
                     s = togli_righe_corrispettivo(ic, originale.chiave, segnala, POS_CANCELLAZIONE_IC);
                     journal::registrato(registrato, m);
                     if (s == STATO_OK)
                         s = scrivi_registro(ctx, ic, c, p, POS_REVISIONE, segnala, registrato, periodo);
                     // Compared last, when the old lines are gone and the new ones written; a
                     // difference from what was printed abandons the whole revision.
                     if (s == STATO_OK && !stampati.invariato(segnala, &registrato)) s = STATO_SILENZIOSO;
                     return s;
                 });
}

journal::EsitoMovimento elimina_corrispettivo(Contesto& ctx, const CorrispettivoRegistrato& originale) {
    File<RecIvaCorrispettivi> ic;
    if (apri_iva_corrispettivi(ctx, ic) != STATO_OK) return journal::EsitoMovimento::Fallito;  // reported
    return elimina_in_unita(ctx, POS_CANCELLAZIONE_IC, documento_iva(originale), [&](journal::PrimaNota& prima_nota, Segnalazioni& s) {
        // The register lines go only after the journal has accepted the deletion, so a posting
        // changed since loading keeps both its parts.
        journal::EsitoMovimento esito = prima_nota.elimina(originale.movimento, &s);
        if (esito != journal::EsitoMovimento::Fatto) return esito;
        return togli_righe_corrispettivo(ic, originale.chiave, s, POS_CANCELLAZIONE_IC) == STATO_OK
                   ? journal::EsitoMovimento::Fatto
                   : journal::EsitoMovimento::Fallito;
    });
}

}  // namespace postings
