/*
 * Enters single lines by hand into the purchase, sales or receipts register, and annuls the lines
 * of a document already there. An entry is checked first, then written in one unit of work that
 * repeats the VAT code and payment checks, so that the line, its deferred-VAT item and the
 * protocol counter stand or fall together. An annulment asks the prints and payments that may hold
 * the document and deletes its lines and items in one unit too; a trial run takes the same path
 * without committing. Inside a unit one status carries control: the first that is not OK skips the
 * remaining steps.
 */
#include "vat/registri_manuali.h"

#include "vat/liquidazione_voci.h"

#include <algorithm>
#include <vector>

#include "accounts/iva_sospesa.h"
#include "accounts/voci.h"
#include "core/contatori.h"
#include "core/controlli.h"
#include "core/data.h"
#include "core/errori.h"
#include "core/store/file_dati.h"
#include "core/store/records/contatore.h"
#include "core/store/records/iva_sospesa.h"
#include "core/testo.h"
#include "vat/registri_iva.h"
#include "vat/campi_documento.h"
#include "vat/codici_iva.h"
#include "vat/liquidazione_voci.h"
#include "vat/registro_vendite.h"
#include "vat/voci_pagate.h"

namespace vat {

using namespace core;

namespace {

// Report positions of the manual entry.
constexpr int POS_IA_CONTATORE_LETTURA = 1901, POS_IA_CONTATORE_SCRITTURA = 1902, POS_IA_RIGA = 1903;
constexpr int POS_IV_CONTATORE_LETTURA = 1904, POS_IV_CONTATORE_SCRITTURA = 1905, POS_IV_RIGA = 1906;
constexpr int POS_IS_CONTATORE_LETTURA = 244, POS_IS_CONTATORE_SCRITTURA = 245, POS_IS_VOCE = 18246;
constexpr int POS_IC_CONTATORE_LETTURA = 1907, POS_IC_CONTATORE_SCRITTURA = 1908, POS_IC_RIGA = 1909;
constexpr int POS_CONTATORE_PROTOCOLLO = 1910;
// ... and of the annulment: reads, then deletes, of "ia", "iv", "ic", "is".
constexpr int POS_LETTURA_ANNULLA = 1911;
// Both annulment constants are bases: the register's index is added to them, and 3 for the
// deferred items. Reads thus take 1911 to 1914 and deletes 1915 to 1918, so a new position must
// stay out of those ranges.
constexpr int POS_CANCELLA_ANNULLA = 1915;
// ... and of the payments the gate reads.
constexpr int POS_LETTURA_PAGAMENTI = 1919;

ErroreRegistro messaggio(const char* testo, CampoRegistro campo) { return {testo, TITOLO_ERRORE, campo}; }
// Carries no text or title, only the field at fault. It is still a refusal, since callers test
// whether an error is present and not whether it has words.
ErroreRegistro solo_beep(CampoRegistro campo) { return {{}, {}, campo}; }

// The value of a typed number: 0 when empty, nothing when it is not a number of at most five digits.
std::optional<long> numero_digitato(const std::string& s) {
    // The length is tested before the conversion, which keeps `std::stol` within range: "00012"
    // gives 12, while "123456" and "12a" give nothing.
    if (s.size() > CIFRE_NUMERO_REGISTRO) return std::nullopt;
    if (!solo_cifre(s)) return std::nullopt;
    return s.empty() ? 0 : std::stol(s);
}

// A date refused at the save in its field's own words, with why (`motivo`); nothing when there is no why.
std::optional<ErroreRegistro> data_rifiutata(const std::string& motivo, CampoRegistro campo) {
    // An empty reason means the date passed, which lets callers chain one date check after another
    // and return the first error they get.
    if (motivo.empty()) return std::nullopt;
    return ErroreRegistro{data_non_valida(motivo), TITOLO_ERRORE, campo};
}

int indice_registro(Registro r) { return static_cast<int>(r); }

}  // namespace

bool intestatario_ammesso(Registro registro, const std::string& tipo_conto) {
    // Sales accept only account type "c", purchases "f" or "ag". Receipts name no account, so the
    // type is not looked at for them.
    if (registro == Registro::Vendite) return tipo_conto == "c";
    if (registro == Registro::Acquisti) return tipo_conto == "f" || tipo_conto == "ag";
    return true;
}

std::string numero_registro(const std::string& numero) {
    auto v = numero_digitato(numero);
    // Empty, zero and unreadable numbers all come out as an empty string, while "12" becomes
    // "00012". Stored lines hold the padded form, so a typed number must pass through here before
    // it is compared or made part of a key.
    if (!v || *v == 0) return {};
    return numero_zeri(std::to_string(*v), CIFRE_NUMERO_REGISTRO);
}

namespace {

constexpr const char* COSA_RIGA = "questo documento";
constexpr const char* DOPO_RIGA = "registrarne altre righe";

// The documents a manual line would be a line of: the one typed, and those whose lines already stand under its
// section and number (a sale's of that invoice date) or its section and protocol (or did, while the registration's
// items or due dates stand). A failed read in the status.
int documenti_della_riga(Contesto& ctx, const RigaManuale& r, const std::string& codice_parte,
                         std::vector<journal::DocumentoPagabile>& out) {
    // Dates are brought to their key form on both sides, because the typed date and the stored
    // ones are compared as text below.
    const std::string data = data_a_chiave(r.data_documento);
    if (r.registro == Registro::Vendite) {
        const std::string numero = numero_registro(r.numero);
        // The typed document goes in first, whether or not it has lines yet, so the gate is asked
        // about it even when the scan finds nothing.
        out.push_back({false, r.sezione, numero, data, codice_parte, {}});
        File<RecIvaVendite> iv;
        int s = apri_iva_vendite(ctx, iv);
        if (s != STATO_OK) return s;
        const std::string chiave = r.sezione + numero;
        auto righe = iv.scorri_da(chiave, IndiceIvaVendite::ChiaveRegistroNumero);
        for (const RecIvaVendite& x : righe) {
            // The scan starts at the key and follows the index order, so the first different key
            // ends the document's group. Section "1" and number "00012" give the key "100012".
            if (x.chiave_registro_numero != chiave) break;
            // The same customer's document is already in the list; only another customer's invoice
            // with the same number and date adds an entry.
            if (data_a_chiave(x.data_fattura) == data && x.codice_cliente != codice_parte)
                out.push_back({false, r.sezione, numero, data, x.codice_cliente, {}});
        }
        // Not found here only means that no line stands under the key, which is normal for a new
        // invoice, so it must not be taken for a failed read.
        return righe.stato() == STATO_NON_TROVATO ? STATO_OK : righe.stato();
    }
    // Receipts have no customer or supplier whose payments could be asked about, so their list
    // stays empty.
    if (r.registro != Registro::Acquisti) return STATO_OK;
    const std::string protocollo = numero_registro(r.protocollo);
    out.push_back({true, r.sezione, r.documento_fornitore, data, codice_parte, protocollo});
    File<RecIvaAcquisti> ia;
    int s = apri_iva_acquisti(ctx, ia);
    if (s != STATO_OK) return s;
    const std::string chiave = r.sezione + protocollo;
    auto righe = ia.scorri_da(chiave, IndiceIvaAcquisti::ChiaveRegistroProtocollo);
    for (const RecIvaAcquisti& x : righe) {
        if (x.chiave_registro_protocollo != chiave) break;
        // Each line brings its own document number, date and supplier, because the protocol may
        // already belong to a different purchase than the one typed. The typed one can appear
        // twice in the list.
        out.push_back({true, r.sezione, x.numero_documento, data_a_chiave(x.data_documento), x.codice_fornitore,
                       protocollo});
    }
    if (righe.stato() != STATO_OK && righe.stato() != STATO_NON_TROVATO) return righe.stato();
    // A registration whose lines were annulled keeps its protocol while its items or due dates stand.
    return journal::documenti_del_protocollo(ctx, r.sezione, protocollo, out);
}

// The gate of a manual line: a line added to a paid document, or a purchase line taking a paid purchase's
// protocol, would be a part of it no payment counted. The refusal, empty when none; a failed read in `stato`.
std::string rifiuto_riga_pagata(Contesto& ctx, const RigaManuale& r, const std::string& codice_parte, int& stato) {
    std::vector<journal::DocumentoPagabile> documenti;
    stato = documenti_della_riga(ctx, r, codice_parte, documenti);
    // A failed read also gives back an empty string, so callers must look at `stato` before taking
    // an empty refusal as leave to go on.
    return stato == STATO_OK ? journal::cancello_documenti(ctx, documenti, COSA_RIGA, DOPO_RIGA, stato)
                             : std::string{};
}

CampoRegistro campo_del_documento(Registro r) {
    return r == Registro::Acquisti ? CampoRegistro::text4 : CampoRegistro::text2;
}

}  // namespace

// ---- Protocol counters ----

int alza_contatore_protocollo(Contesto& ctx, const std::string& sezione, long protocollo, Segnalazioni& s,
                              int posizione) {
    const std::string chiave = PREFISSO_CONTATORE_PROTOCOLLO + sezione;
    RecContatore c;
    int st = ctx.hnd_pr.leggi_uguale(chiave, c);
    // A section without a counter yet is no failure: it starts from a fresh record, and the write
    // below then creates the counter under its key.
    if (st == STATO_NON_TROVATO) {
        c = RecContatore{};
        st = STATO_OK;
    }
    s.errore_archivio(st, OP_LETTURA_DATI, ARCHIVIO_PROGRESSIVI, posizione);
    // The counter only ever rises: with 12 stored, protocol 15 moves it to 15, while protocol 9
    // typed late leaves it at 12 and writes nothing.
    if (st != STATO_OK || protocollo <= c.valore) return st;
    c.valore = static_cast<int32_t>(protocollo);
    st = ctx.hnd_pr.scrivi(chiave, c, SCRIVI);
    s.errore_archivio(st, OP_REGISTRAZIONE_DATI, ARCHIVIO_PROGRESSIVI, posizione);
    return st;
}

// ---- Manual entry ----

std::optional<ErroreRegistro> controlla_riga_manuale(Contesto& ctx, const RigaManuale& r) {
    const bool con_intestatario = r.registro != Registro::Corrispettivi;
    // The order of these checks decides which error the user meets first. A typed account that is
    // unknown or of the wrong type comes before the section, a missing account after it.
    if (con_intestatario && !r.intestatario.empty()) {
        auto voce = accounts::cerca_voce(ctx, r.intestatario);
        if (!voce || !intestatario_ammesso(r.registro, voce->voce.tipo_conto)) return solo_beep(CampoRegistro::text5);
    }
    if (!sezione_valida(r.sezione)) return solo_beep(CampoRegistro::Text1);
    if (con_intestatario && r.intestatario.empty()) return messaggio(MSG_NO_INTESTATARIO, CampoRegistro::text5);
    if (data_vuota(ctx, r.data_registrazione)) return messaggio(MSG_NO_DATA, CampoRegistro::Text9);
    // The two dates follow different year rules: the registration date is held to `esercizio`,
    // which also needs the context, the document date to `generale`.
    if (auto e = data_rifiutata(difetto_data(ctx, r.data_registrazione, RegolaAnno::esercizio),
                                CampoRegistro::Text9))
        return e;
    if (r.data_documento.empty() || r.data_documento == "__/__/____")
        return messaggio(MSG_NO_DATA, CampoRegistro::text3);
    if (auto e = data_rifiutata(difetto_data(r.data_documento, RegolaAnno::generale), CampoRegistro::text3))
        return e;
    if (r.registro == Registro::Acquisti) {
        if (lunghezza_utf8(r.documento_fornitore) > LUNGHEZZA_DOCUMENTO_FORNITORE) return solo_beep(CampoRegistro::text2F);
        // Text that is no number and a missing number are answered differently: the first only
        // points at the field, while empty or zero, both read as 0, gets a message.
        auto protocollo = numero_digitato(r.protocollo);
        if (!protocollo) return solo_beep(CampoRegistro::text4);
        if (*protocollo == 0) return messaggio(MSG_NO_PROTOCOLLO, CampoRegistro::text4);
    } else {
        auto numero = numero_digitato(r.numero);
        if (!numero) return solo_beep(CampoRegistro::text2);
        if (*numero == 0) return messaggio(MSG_NO_DOCUMENTO, CampoRegistro::text2);
    }
    if (r.codice_iva.empty()) return messaggio(MSG_NO_CODICE_IVA, CampoRegistro::text7);
    if (!cerca_codice(ctx, r.codice_iva)) return solo_beep(CampoRegistro::text7);
    if (con_intestatario) {
        int stato = STATO_OK;
        // The lookup is dereferenced without a test because an empty, unknown or unsuitable
        // account has already been refused above. Moving this block ahead of those checks would
        // break that.
        std::string rifiuto = rifiuto_riga_pagata(ctx, r, accounts::cerca_voce(ctx, r.intestatario)->codice, stato);
        // A failed read refuses the line instead of letting it by: the failure is reported here,
        // so the error returned needs only the field.
        if (stato != STATO_OK) {
            errore_archivio(ctx, stato, OP_LETTURA_DATI, ARCHIVIO_MOV_CONTABILI, POS_LETTURA_PAGAMENTI);
            return solo_beep(campo_del_documento(r.registro));
        }
        if (!rifiuto.empty())
            return ErroreRegistro{std::move(rifiuto), TITOLO_ATTENZIONE, campo_del_documento(r.registro)};
    }
    return std::nullopt;
}

namespace {

struct Scrittura {
    Contesto& ctx;
    Segnalazioni& segnala;

    // Inserts a record under the next number of its counter and reports a failure at the line's
    // own position. `chiave` is filled only on success, so a failed insert leaves the caller's key
    // as it was.
    template <class R>
    int inserisci(File<R>& h, const char* contatore, FormatoChiave formato, const R& rec, int lettura,
                  int scrittura, int posizione, int archivio, std::string& chiave) {
        int32_t n = 0;
        int s = inserisci_numerato(ctx, ctx.hnd_pr, h, contatore, formato, rec, lettura, scrittura, n);
        segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, archivio, posizione);
        // The key text must be built in the same format the insert used, or the key handed back
        // would not find the record.
        if (s == STATO_OK) chiave = formato == FormatoChiave::Zeri8 ? chiave_con_zeri(n) : chiave_con_spazio(n);
        return s;
    }
};

}  // namespace

// Refusals that need no lock come first, then the register files are opened, then everything that
// writes runs in one unit. The reports gathered on the way are shown only after that unit has
// ended.
RisultatoManuale registra_riga_manuale(Contesto& ctx, const RigaManuale& r) {
    RisultatoManuale esito{EsitoManuale::Rifiutata, {}, {}, {}, {}};
    // A code the VAT was computed with that the table no longer gives so, refused before anything else.
    if (r.cifre)
        if (auto c = codice_cambiato(ctx, {{codice_piegato(r.codice_iva), -1, *r.cifre}})) {
            esito.errore = ErroreRegistro{c->testo, TITOLO_ERRORE, CampoRegistro::text7};
            return esito;
        }
    if ((esito.errore = controlla_riga_manuale(ctx, r))) return esito;
    // From here on an early return means failure and no longer refusal. The outcome becomes
    // `Registrata` only on the last lines, once the commit has succeeded.
    esito.esito = EsitoManuale::Fallita;
    auto codice = cerca_codice(ctx, r.codice_iva);
    if (!codice) return esito;
    // The line carries what its VAT was computed with; the unit checks the table still gives it.
    const CifreCodice cifre = r.cifre.value_or(cifre_codice(*codice));
    // The record read from the table is overwritten in memory with the figures the VAT was
    // computed with, so the rate and the non-deductible percentage written to the line agree with
    // its amounts.
    codice->aliquota = cifre.aliquota.in_double();
    codice->percentuale_indetraibile = cifre.indetraibile;
    std::string codice_parte;
    if (r.registro != Registro::Corrispettivi) {
        auto voce = accounts::cerca_voce(ctx, r.intestatario);
        if (!voce) return esito;
        codice_parte = voce->codice;
    }
    // Takes the month from a dd/mm/yyyy date: "15/03/2024" gives "03". It relies on the date check
    // above, since `substr` throws on a text shorter than three characters.
    const std::string mese = r.data_registrazione.substr(3, 2);
    const std::string aliquota = testo_aliquota(codice->aliquota);

    File<RecIvaAcquisti> ia;
    File<RecIvaVendite> iv;
    File<RecIvaCorrispettivi> ic;
    File<RecIvaSospesa> is;
    int s = STATO_OK;
    // Only the files this line will write are opened. The deferred items are needed just for a
    // deferred sale, and any failed open ends the entry before a unit is begun.
    switch (r.registro) {
        case Registro::Acquisti: s = apri_iva_acquisti(ctx, ia); break;
        case Registro::Vendite:
            s = apri_iva_vendite(ctx, iv);
            if (s == STATO_OK && r.differita) s = accounts::apri_iva_sospesa(ctx, is);
            break;
        case Registro::Corrispettivi: s = apri_iva_corrispettivi(ctx, ic); break;
    }
    if (s != STATO_OK) return esito;

    Segnalazioni segnala;
    Scrittura scrivi{ctx, segnala};
    // A line no period of the year can take any more is refused before it is written: kept, the yearly
    // settlement alone would count it. Asked inside the unit, on the prints stored there.
    auto nell_anno = [&](const Registrato& dove) {
        // The refusal travels in `esito.errore`, and the silent status stops the steps that
        // follow, the commit included, without adding an archive error to the reports.
        std::string testo = rifiuto_fuori_anno(ctx, ctx.hnd_pr, dove);
        if (testo.empty()) return STATO_OK;
        esito.errore = ErroreRegistro{std::move(testo), TITOLO_ATTENZIONE, CampoRegistro::Text9};
        return STATO_SILENZIOSO;
    };
    {
        UnitaDiLavoro unita(ctx.hnd_pr);
        s = unita.stato();
        // The code read again, the table locked until the commit.
        std::optional<TabellaAllaRegistrazione> tabella;
        if (s == STATO_OK) {
            // Built only once the unit is open, but declared outside this block so that it lives
            // as long as the steps below; it is destroyed before the unit is.
            tabella.emplace(ctx, std::vector<CodiceCalcolato>{{codice_piegato(r.codice_iva), -1, cifre}},
                            segnala);
            s = tabella->stato();
            if (s == STATO_OK && tabella->rifiuto()) {
                esito.errore = ErroreRegistro{tabella->rifiuto()->testo, TITOLO_ERRORE, CampoRegistro::text7};
                s = STATO_SILENZIOSO;
            }
        }
        // Asked again on the store as it stands: a payment may have been registered since the checks.
        if (s == STATO_OK && r.registro != Registro::Corrispettivi) {
            std::string rifiuto = rifiuto_riga_pagata(ctx, r, codice_parte, s);
            segnala.errore_archivio(s, OP_LETTURA_DATI, ARCHIVIO_MOV_CONTABILI, POS_LETTURA_PAGAMENTI);
            if (s == STATO_OK && !rifiuto.empty()) {
                esito.errore = ErroreRegistro{std::move(rifiuto), TITOLO_ATTENZIONE, campo_del_documento(r.registro)};
                s = STATO_SILENZIOSO;
            }
        }
        if (s == STATO_OK && r.registro == Registro::Acquisti) {
            RecIvaAcquisti riga;
            // Cannot be empty here, because a missing or zero protocol was refused earlier;
            // `std::stol` below depends on that.
            const std::string protocollo5 = numero_registro(r.protocollo);
            riga.mese = mese;
            riga.numero_protocollo = protocollo5;
            riga.numero_documento = r.documento_fornitore;
            riga.data_documento = r.data_documento;
            riga.codice_fornitore = codice_parte;
            riga.imponibile = r.imponibile.in_double();
            riga.codice_iva = codice_piegato(r.codice_iva);
            riga.aliquota = aliquota;
            riga.percentuale_indetraibile = codice->percentuale_indetraibile;
            riga.imposta = r.imposta.in_double();
            // Purchases get the plain section: `differita` is not consulted for them, so the line
            // carries no deferred mark and settles in its month.
            riga.registro = r.sezione;
            riga.chiave_registro_protocollo = r.sezione + protocollo5;
            riga.data_registrazione = r.data_registrazione;
            // Where the line falls is worked out before the insert, because the year check needs
            // it and must be able to refuse before anything is written.
            registrata(esito.registrato, riga);
            s = nell_anno(esito.registrato);
            if (s == STATO_OK)
                s = scrivi.inserisci(ia, "ia", FormatoChiave::Spazio, riga, POS_IA_CONTATORE_LETTURA,
                                 POS_IA_CONTATORE_SCRITTURA, POS_IA_RIGA, IVA_ACQUISTI.numero, esito.chiave);
            // The counter is raised in the same unit as the line: if this fails, the line is not
            // committed either.
            if (s == STATO_OK)
                s = alza_contatore_protocollo(ctx, r.sezione, std::stol(protocollo5), segnala,
                                              POS_CONTATORE_PROTOCOLLO);
        }
        if (s == STATO_OK && r.registro == Registro::Vendite) {
            // One header feeds both the register line and the deferred item, so the two name the
            // same section, number, date and customer.
            const TestataVendita t{r.data_registrazione, r.data_documento, numero_registro(r.numero),
                                             r.sezione, codice_parte, r.differita};
            RecIvaVendite riga = riga_iva_vendite(t, r.codice_iva, codice->aliquota, r.imponibile, r.imposta);
            // A line entered as deferred is marked even when its VAT is 0: its item is written all the same.
            if (r.differita) riga.registro = r.sezione + SUFFISSO_IVA_DIFFERITA;
            // Must come after the mark is set, since the mark is what tells `registrata` to leave
            // the line out of its month's settlement.
            registrata(esito.registrato, riga);
            s = nell_anno(esito.registrato);
            if (s == STATO_OK)
                s = scrivi.inserisci(iv, CHIAVE_CONTATORE_IV, FormatoChiave::Spazio, riga,
                                     POS_IV_CONTATORE_LETTURA, POS_IV_CONTATORE_SCRITTURA, POS_IV_RIGA,
                                     IVA_VENDITE.numero, esito.chiave);
            if (s == STATO_OK && r.differita) {
                // The item also carries the document total: 100.00 taxable and 22.00 VAT give
                // 122.00.
                const RecIvaSospesa voce = voce_iva_sospesa(t, r.imponibile, r.imposta, r.imponibile + r.imposta);
                s = scrivi.inserisci(is, CHIAVE_CONTATORE_IS, FormatoChiave::Zeri8, voce, POS_IS_CONTATORE_LETTURA,
                                     POS_IS_CONTATORE_SCRITTURA, POS_IS_VOCE, IVA_SOSPESA.numero,
                                     esito.chiave_sospesa);
                registrata(esito.registrato, voce, false, ctx.anno_lavoro);
            }
        }
        if (s == STATO_OK && r.registro == Registro::Corrispettivi) {
            RecIvaCorrispettivi riga;
            const std::string numero5 = numero_registro(r.numero);
            riga.mese = mese;
            riga.numero_documento = numero5;
            // Receipts store the document date in its key form, unlike the purchase line above,
            // which keeps it as typed.
            riga.data_documento = data_a_chiave(r.data_documento);
            riga.imponibile = r.imponibile.in_double();
            riga.codice_iva = codice_piegato(r.codice_iva);
            riga.aliquota = aliquota;
            riga.imposta = r.imposta.in_double();
            riga.registro = r.sezione;
            riga.chiave_registro_numero = r.sezione + numero5;
            // No registration date is stored on a receipts line, only its month, so the default
            // date name given by the declaration applies.
            registrata(esito.registrato, riga);
            s = nell_anno(esito.registrato);
            if (s == STATO_OK)
                s = scrivi.inserisci(ic, "ic", FormatoChiave::Spazio, riga, POS_IC_CONTATORE_LETTURA,
                                     POS_IC_CONTATORE_SCRITTURA, POS_IC_RIGA, IVA_CORRISPETTIVI.numero,
                                     esito.chiave);
        }
        // The commit is the last step and runs only when all before it succeeded; leaving the
        // block without it gives up whatever was written.
        if (s == STATO_OK) s = unita.conferma();
    }
    // An error can be present here only if a check inside the unit refused the line. The place
    // already noted is emptied, since no line was stored there, and the caller gets the refusal to
    // show.
    if (esito.errore) {
        esito.esito = EsitoManuale::Rifiutata;
        esito.registrato = {};
        return esito;
    }
    // A unit that could not start or commit has no report of its own.
    if (segnala.vuota()) {
        // Both arrays are indexed by the register's enumerator value, so their order must follow
        // that of `Registro`: purchases, sales, receipts.
        static constexpr int archivi[] = {IVA_ACQUISTI.numero, IVA_VENDITE.numero, IVA_CORRISPETTIVI.numero};
        static constexpr int posizioni[] = {POS_IA_RIGA, POS_IV_RIGA, POS_IC_RIGA};
        const int i = indice_registro(r.registro);
        segnala.errore_archivio(s, OP_REGISTRAZIONE_DATI, archivi[i], posizioni[i]);
    }
    segnala.mostra(ctx);
    // An insert may have filled a key before a later step failed. Both are cleared so that the
    // caller never holds the key of a line that was not committed.
    if (s != STATO_OK) {
        esito.chiave.clear();
        esito.chiave_sospesa.clear();
        return esito;
    }
    esito.esito = EsitoManuale::Registrata;
    return esito;
}

// ---- Annulment ----

bool appartiene(const RecIvaAcquisti& r, const DocumentoRegistro& d) {
    // Only the first character of the section is compared, so a line marked "1x" belongs to a
    // document of section "1". An empty number would match lines without one, which is why
    // `controlla_documento` must have passed first.
    return !r.registro.empty() && r.registro.substr(0, 1) == d.sezione &&
           r.numero_protocollo == numero_registro(d.numero);
}

bool appartiene(const RecIvaVendite& r, const DocumentoRegistro& d) {
    // A sale needs its date as well as its number to be told apart. The dates are compared as
    // plain text, so `data_fattura` must be given in the form the line stores.
    return !r.registro.empty() && r.registro.substr(0, 1) == d.sezione &&
           r.numero_fattura == numero_registro(d.numero) && r.data_fattura == d.data_fattura;
}

bool appartiene(const RecIvaCorrispettivi& r, const DocumentoRegistro& d) {
    // The whole section is compared here, as receipts lines are written without a deferred mark.
    return r.registro == d.sezione && r.numero_documento == numero_registro(d.numero);
}

std::optional<ErroreRegistro> controlla_documento(const DocumentoRegistro& d) {
    if (!sezione_valida(d.sezione)) return solo_beep(CampoRegistro::Text1);
    if (numero_registro(d.numero).empty()) return solo_beep(CampoRegistro::text2);
    if (d.registro == Registro::Vendite)
        return data_rifiutata(difetto_data(d.data_fattura, RegolaAnno::generale), CampoRegistro::text3);
    return std::nullopt;
}

std::string testo_conferma_annullamento(int righe, bool sospesa) {
    std::string testo = "Sono state trovate n. " + std::to_string(righe) + " registrazione/i. ";
    if (sospesa)
        testo += "E' stata trovata anche una registrazione di Iva ad esigibilità differita. Confermare solo se si è "
                 "sicuri dell'operazione. ";
    return testo + "Si vogliono annullare?";
}

namespace {

// The number is padded and the date turned into its key form, so the result can be matched as it
// is against the key stored on the deferred items.
std::string chiave_sospesa(const DocumentoRegistro& d) {
    return chiave_documento(d.sezione, numero_registro(d.numero), data_a_chiave(d.data_fattura));
}

DocumentoIva documento_iva(const DocumentoRegistro& d) {
    const std::string numero = numero_registro(d.numero);
    switch (d.registro) {
        case Registro::Acquisti: return {Registro::Acquisti, d.sezione, numero, {}};
        case Registro::Vendite: return {Registro::Vendite, d.sezione, numero, chiave_sospesa(d)};
        case Registro::Corrispettivi: break;
    }
    // Receipts are named by section and number joined in one key, while the other two registers
    // pass the bare padded number.
    return {Registro::Corrispettivi, d.sezione, chiave_registro_numero(d.sezione, numero), {}};
}

int posizione_lettura(Registro r) { return POS_LETTURA_ANNULLA + indice_registro(r); }
int posizione_cancella(Registro r) { return POS_CANCELLA_ANNULLA + indice_registro(r); }
constexpr int POS_LETTURA_SOSPESA = POS_LETTURA_ANNULLA + 3;
constexpr int POS_CANCELLA_SOSPESA = POS_CANCELLA_ANNULLA + 3;

// The primary keys of the document's lines in one register; a scan that stops on a failure is reported and
// answered with its status.
template <class R>
int righe_del_documento(File<R>& h, const Archivio<R>& archivio, const DocumentoRegistro& d,
                        std::vector<std::string>& chiavi, Segnalazioni& segnala, std::vector<R>* record = nullptr) {
    // Reads the whole register instead of a range of one index, leaving the choice to
    // `appartiene`. The time taken grows with the file, not with the document.
    auto righe = h.scorri();
    for (const R& r : righe)
        if (appartiene(r, d)) {
            // The key is that of the record the scan stands on, so it has to be taken inside the
            // loop. Deletions wait until the scan is over.
            chiavi.push_back(h.chiave_record());
            if (record) record->push_back(r);
        }
    segnala.errore_archivio(righe.stato(), OP_LETTURA_DATI, archivio.numero, posizione_lettura(d.registro));
    return righe.stato();
}

// The keys of the deferred-VAT items under the document's key, likewise.
int voci_del_documento(File<RecIvaSospesa>& is, const DocumentoRegistro& d, std::vector<std::string>& chiavi,
                       Segnalazioni& segnala, std::vector<RecIvaSospesa>* record = nullptr) {
    const std::string chiave = chiave_sospesa(d);
    auto voci = is.scorri_da(chiave, IndiceIvaSospesa::ChiaveDocumento);
    for (const RecIvaSospesa& v : voci) {
        if (v.chiave_documento != chiave) break;
        chiavi.push_back(is.chiave_record());
        if (record) record->push_back(v);
    }
    segnala.errore_archivio(voci.stato(), OP_LETTURA_DATI, IVA_SOSPESA.numero, POS_LETTURA_SOSPESA);
    return voci.stato();
}

// The documents the lines are of, as collections and payments name them.
void documenti_delle_righe(const DocumentoRegistro& d, const std::vector<RecIvaAcquisti>& righe,
                           std::vector<journal::DocumentoPagabile>& out) {
    for (const RecIvaAcquisti& r : righe)
        out.push_back({true, d.sezione, r.numero_documento, data_a_chiave(r.data_documento), r.codice_fornitore,
                       r.numero_protocollo});
}
void documenti_delle_righe(const DocumentoRegistro& d, const std::vector<RecIvaVendite>& righe,
                           std::vector<journal::DocumentoPagabile>& out) {
    for (const RecIvaVendite& r : righe)
        out.push_back({false, d.sezione, r.numero_fattura, data_a_chiave(r.data_fattura), r.codice_cliente, {}});
}
void documenti_delle_righe(const DocumentoRegistro&, const std::vector<RecIvaCorrispettivi>&,
                           std::vector<journal::DocumentoPagabile>&) {}

// Runs `f` with the document's register file open.
template <class F>
int con_registro(Contesto& ctx, Registro registro, F&& f) {
    // Each case opens a file of a different record type, so `f` has to be a generic callable. It
    // runs while the file is still in scope and is not called when the open fails.
    switch (registro) {
        case Registro::Acquisti: {
            File<RecIvaAcquisti> h;
            int s = apri_iva_acquisti(ctx, h);
            return s == STATO_OK ? f(h, IVA_ACQUISTI) : s;
        }
        case Registro::Vendite: {
            File<RecIvaVendite> h;
            int s = apri_iva_vendite(ctx, h);
            return s == STATO_OK ? f(h, IVA_VENDITE) : s;
        }
        case Registro::Corrispettivi: {
            File<RecIvaCorrispettivi> h;
            int s = apri_iva_corrispettivi(ctx, h);
            return s == STATO_OK ? f(h, IVA_CORRISPETTIVI) : s;
        }
    }
    return STATO_OK;
}

}  // namespace

int conta_righe_documento(Contesto& ctx, const DocumentoRegistro& d, ConteggioAnnullamento& out) {
    out = {};
    Segnalazioni segnala;
    std::vector<std::string> righe, voci;
    int s = con_registro(ctx, d.registro, [&](auto& h, const auto& archivio) {
        return righe_del_documento(h, archivio, d, righe, segnala);
    });
    File<RecIvaSospesa> is;
    if (s == STATO_OK && d.registro == Registro::Vendite) {
        s = accounts::apri_iva_sospesa(ctx, is);
        if (s == STATO_OK) s = voci_del_documento(is, d, voci, segnala);
    }
    segnala.mostra(ctx);
    // A failure leaves `out` as cleared at the start, so a partial count is never shown as the
    // number of lines found.
    if (s != STATO_OK) return s;
    out.righe = static_cast<int>(righe.size());
    out.sospesa = !voci.empty();
    return STATO_OK;
}

namespace {

// The annulment's unit of work; `prova` gives it up at its end, once the prints that hold the document have said
// whether they let it go: nothing is then written.
int annulla(Contesto& ctx, const DocumentoRegistro& d, bool prova, int* cancellate) {
    // Set before anything can fail, so that every early return leaves the caller a count of 0.
    if (cancellate) *cancellate = 0;
    File<RecIvaSospesa> is;
    int s = d.registro == Registro::Vendite ? accounts::apri_iva_sospesa(ctx, is) : STATO_OK;
    if (s != STATO_OK) return s;
    Segnalazioni segnala;
    int righe = 0;
    s = con_registro(ctx, d.registro, [&](auto& h, const auto& archivio) {
        UnitaDiLavoro unita(ctx.hnd_pr);
        int st = unita.stato();
        std::vector<std::string> chiavi, voci;
        // A document a definitive print holds stays as printed.
        StampatiDelDocumento stampati(ctx, documento_iva(d));
        // The prints are read before any deletion and asked again after the last one, just ahead
        // of the commit.
        if (st == STATO_OK) st = stampati.leggi(segnala);
        using R = typename std::decay_t<decltype(archivio)>::Record;
        std::vector<R> lette;
        if (st == STATO_OK) st = righe_del_documento(h, archivio, d, chiavi, segnala, &lette);
        // Not while a collection or payment of the document stands: the lines and items it paid would go.
        std::vector<journal::DocumentoPagabile> documenti;
        documenti_delle_righe(d, lette, documenti);
        if (st == STATO_OK && !documenti.empty()) {
            // Chooses only the words of the refusal, collected for a sale and paid for a purchase;
            // the gate itself is the same. Receipts never get here, as their list of documents is
            // empty.
            const OggettoVociPagate& oggetto =
                d.registro == Registro::Vendite ? REGISTRAZIONE_INCASSATA : REGISTRAZIONE_PAGATA;
            const std::string rifiuto = journal::cancello_documenti(ctx, documenti, oggetto.cosa, oggetto.dopo, st);
            segnala.errore_archivio(st, OP_LETTURA_DATI, ARCHIVIO_MOV_CONTABILI, POS_LETTURA_PAGAMENTI);
            if (st == STATO_OK && !rifiuto.empty()) {
                segnala.messaggio(rifiuto, MSG_ATTENZIONE, "Attenzione");
                st = STATO_SILENZIOSO;
            }
        }
        // Only a document with lines takes its items along.
        if (st == STATO_OK && !chiavi.empty() && is.aperto()) st = voci_del_documento(is, d, voci, segnala);
        // The first failed deletion stops both loops. The unit is then not committed, so lines
        // already deleted in it come back together with the rest.
        for (const std::string& k : chiavi) {
            if (st != STATO_OK) break;
            st = h.cancella(k);
            segnala.errore_archivio(st, OP_CANCELLAZIONE_DATI, archivio.numero, posizione_cancella(d.registro));
        }
        for (const std::string& k : voci) {
            if (st != STATO_OK) break;
            st = is.cancella(k);
            segnala.errore_archivio(st, OP_CANCELLAZIONE_DATI, IVA_SOSPESA.numero, POS_CANCELLA_SOSPESA);
        }
        if (st == STATO_OK && !stampati.invariato(segnala)) st = STATO_SILENZIOSO;
        // A trial has by now made every deletion and passed every check; skipping the commit is
        // all that sets it apart from the real annulment.
        if (st == STATO_OK && !prova) st = unita.conferma();
        // A unit that could not start or commit has no report of its own.
        if (segnala.vuota())
            segnala.errore_archivio(st, OP_CANCELLAZIONE_DATI, archivio.numero, posizione_cancella(d.registro));
        if (st == STATO_OK) righe = static_cast<int>(chiavi.size());
        return st;
    });
    segnala.mostra(ctx);
    if (s == STATO_OK && cancellate) *cancellate = righe;
    return s;
}

}  // namespace

// Runs the real annulment as a trial, so it shows the same refusals and cannot drift from it.
// False also covers a failed open or read. True holds for the store as it stood, which is why the
// annulment asks everything again.
bool annullabile(Contesto& ctx, const DocumentoRegistro& d) { return annulla(ctx, d, true, nullptr) == STATO_OK; }

int annulla_righe_documento(Contesto& ctx, const DocumentoRegistro& d, int* cancellate) {
    return annulla(ctx, d, false, cancellate);
}

}  // namespace vat
