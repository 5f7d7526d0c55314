/*
 * Turns the lines of a VAT register into the rows of a list, one row for each document that passes
 * the filters. carica_righe chooses the register, scandisci walks it, and Caricatore adds up
 * neighbouring lines of one document until the number or section changes. The finished document is
 * then checked against the minimum amount and completed with its counterparty's data from the
 * chart of accounts. This works only if a document's lines arrive one after another, so the scan
 * has to follow the index by register and number.
 */
#include "communication/caricamento.h"

#include <string_view>
#include <unordered_map>
#include <utility>

#include "communication/file_spesometro.h"
#include "core/errori.h"
#include "core/store/file_dati.h"
#include "core/testo.h"
#include "vat/codici_iva.h"
#include "vat/registri_iva.h"

namespace communication {

namespace {

using core::Valuta;

// One register line, as the loaders need it: the record's own texts, nothing copied.
struct Linea {
    // These views point into the record passed to `linea`, so a Linea must not outlive that
    // record; what is needed later is copied into Ultima.
    std::string_view numero;  // the grouping number: invoice or protocol
    std::string_view sezione;
    std::string_view data;
    std::string_view controparte;
    std::string_view documento;  // the supplier's own number (purchases)
    std::string_view codice_iva;
    double imponibile = 0;
    double imposta = 0;
};

Linea linea(const core::RecIvaVendite& r) {
    return {r.numero_fattura, std::string_view(r.registro).substr(0, 1), r.data_registrazione, r.codice_cliente, {},
            r.codice_iva, r.imponibile, r.imposta};
}
Linea linea(const core::RecIvaAcquisti& r) {
    return {r.numero_protocollo, std::string_view(r.registro).substr(0, 1), r.data_registrazione, r.codice_fornitore,
            r.numero_documento, r.codice_iva, r.imponibile, r.imposta};
}

// What the last line of a document leaves for its row.
struct Ultima {
    // Owned strings, because the record they come from is gone when the document is closed by a
    // later line.
    std::string sezione;
    std::string data;
    std::string controparte;
    std::string documento;
};

// What a row takes from the counterparty's chart entry.
struct Controparte {
    std::string descrizione;
    std::string partita_iva;
    std::string codice_fiscale;
};

struct Documento {
    long long numero = 0;
    Ultima ultima;  // the values of its last line stand for the document
    Valuta imponibile;
    Valuta imposta;
};

// Call `prendi` for each line in register order, then `fine` once, then take `righe`. The open
// document becomes a row only when the next one begins or in `fine`, so without that last call the
// final document is lost.
class Caricatore {
public:
    // The limit comes in whole euros and is turned into cents: 50 euros would be 5000.
    Caricatore(core::Contesto& ctx, TipoElenco elenco, const OpzioniCaricamento& o)
        : ctx_(ctx), elenco_(elenco), soglia_(Valuta::da_centesimi(100LL * soglia(ctx.anno_lavoro, o.anche_piccole))) {
        for (const std::string& c : o.esclusi) {
            std::string p = vat::codice_piegato(c);
            // An entry that folds to nothing is dropped, or it would exclude every line whose own
            // code folds to nothing.
            if (!p.empty()) esclusi_.push_back(p);
        }
        campi_parte_.campi(&core::RecPianoConti::descrizione, &core::RecPianoConti::partita_iva,
                           &core::RecPianoConti::codice_fiscale);
    }

    // False on a failed read of the chart (reported).
    bool prendi(const Linea& l) {
        // The year is compared as the end of the date's text: "31/12/2011" passes for "2011".
        if (!l.data.ends_with(ctx_.anno_lavoro)) return true;
        // An excluded line is left out before the document is looked at, so it adds no amount,
        // sets no last values and closes nothing.
        if (escluso(l.codice_iva)) return true;
        // A text that yields no number counts as 0, so neighbouring lines of that kind in one
        // section form a single document.
        const long long numero = numero_iniziale(l.numero).value_or(0);
        // A new number or a new register section is a new document.
        if (documento_ && (numero != documento_->numero || l.sezione != documento_->ultima.sezione)) {
            if (!emetti()) return false;
        }
        if (!documento_) documento_ = Documento{numero, {}, {}, {}};
        // Each line overwrites these values while the amounts add up: two lines of 100 and 50 give
        // one document of 150 with the second line's date and counterparty.
        Ultima& u = documento_->ultima;
        u.sezione.assign(l.sezione);
        u.data.assign(l.data);
        u.controparte.assign(l.controparte);
        u.documento.assign(l.documento);
        documento_->imponibile += Valuta::da_double(l.imponibile);
        documento_->imposta += Valuta::da_double(l.imposta);
        return true;
    }

    bool fine() { return !documento_ || emetti(); }

    std::vector<Riga> righe;

private:
    // Whether a line's code is one of the excluded: each code met is folded once a load.
    bool escluso(std::string_view codice) {
        if (esclusi_.empty()) return false;
        // The search is on the code as written, which spares the folding; two spellings of one
        // code take two entries with the same answer.
        for (const auto& [c, e] : codici_)
            if (c == codice) return e;
        const std::string piegato = vat::codice_piegato(std::string(codice));
        bool e = false;
        for (const std::string& x : esclusi_) e = e || x == piegato;
        codici_.emplace_back(codice, e);
        return e;
    }

    // True also when the document is dropped by a filter; false only when the chart could not be
    // read, which stops the load.
    bool emetti() {
        // The document is copied and cleared before the first return, so that whichever way this
        // ends `prendi` can open the next one.
        Documento d = *documento_;
        documento_.reset();
        // Only the taxable amount is compared, without the tax, and a document exactly at the
        // limit is kept.
        if (d.imponibile.decimillesimi() < soglia_.decimillesimi()) return true;
        auto trovata = parti_.find(d.ultima.controparte);
        if (trovata == parti_.end()) {
            core::RecPianoConti voce;
            int s = ctx_.hnd_pc.leggi_uguale(d.ultima.controparte, voce, campi_parte_);
            std::optional<Controparte> letta;
            if (s == core::STATO_OK) letta = Controparte{voce.descrizione, voce.partita_iva, voce.codice_fiscale};
            else if (s != core::STATO_NON_TROVATO) {
                core::errore_archivio(ctx_, s, core::OP_LETTURA_DATI, core::PIANO_CONTI.numero,
                                      POSIZIONE_LETTURA_CONTROPARTE);
                return false;
            }
            // A party not in the chart is remembered too, as an empty value, so it is looked up
            // once; a failed read returned above and is not remembered.
            trovata = parti_.emplace(d.ultima.controparte, std::move(letta)).first;
        }
        // A counterparty the chart lacks drops its document: never another party's data.
        if (!trovata->second) return true;
        const Controparte& pc = *trovata->second;
        // The VAT number decides the list: the two resident lists need it, while the remaining one
        // takes only parties without it that have a tax code.
        const bool con_partita_iva = !core::senza_spazi(pc.partita_iva).empty();
        const std::string numero = std::to_string(d.numero);
        const std::string registro = " " + d.ultima.sezione;
        const std::string modo = MODALITA_PAGAMENTO[0];
        Riga r;
        r.chiave = d.ultima.controparte;
        const std::string nome = nome_per_elenco(pc.descrizione);
        switch (elenco_) {
            case TipoElenco::ResidentiVendite:
                if (!con_partita_iva) return true;
                r.celle = {nome,   pc.partita_iva, d.ultima.data, numero, euro_interi(d.imponibile),
                           euro_interi(d.imposta), modo, registro, ""};
                break;
            case TipoElenco::ResidentiAcquisti:
                if (!con_partita_iva) return true;
                r.celle = {nome, pc.partita_iva, d.ultima.data, euro_interi(d.imponibile), euro_interi(d.imposta),
                           modo, numero, d.ultima.documento, registro, ""};
                break;
            default:
                if (con_partita_iva || core::senza_spazi(pc.codice_fiscale).empty()) return true;
                // The cells follow this list's own columns, with a single amount: taxable and tax
                // are added first and rounded once, not each by itself.
                r.celle = {nome, pc.codice_fiscale, d.ultima.data, euro_interi(d.imponibile + d.imposta),
                           modo, numero, registro, ""};
                break;
        }
        righe.push_back(std::move(r));
        return true;
    }

    core::Contesto& ctx_;
    TipoElenco elenco_;
    Valuta soglia_;
    std::vector<std::string> esclusi_;
    std::vector<std::pair<std::string, bool>> codici_;  // codes met, and whether each is excluded
    std::optional<Documento> documento_;
    // Each party read from the chart once a load (nothing: not in the chart): a year's documents come back to
    // the same parties many times.
    std::unordered_map<std::string, std::optional<Controparte>> parti_;
    core::Selezione<core::RecPianoConti> campi_parte_;
};

template <class R, class... Campi>
std::optional<std::vector<Riga>> scandisci(core::Contesto& ctx, Caricatore& c,
                                           typename vat::FileRegistro<R>::Apri apri,
                                           typename vat::FileRegistro<R>::Apri chiudi, typename R::Indice indice,
                                           int archivio, int posizione, Campi... campi) {
    core::Selezione<R> sel;
    sel.campi(campi...);
    // Keeps a failed chart read apart from the register's own status, so that either one discards
    // the rows.
    bool letto = true;
    // A register that stops halfway never replaces the list.
    const int stato = vat::scorri_registro<R>(ctx, apri, chiudi, indice, sel, archivio, posizione,
                                              [&](const R& r) { return letto = c.prendi(linea(r)); });
    // The tests run in this order: `fine` is reached only after a complete scan, so the last
    // document is not closed on a partial read.
    if (stato != core::STATO_OK || !letto || !c.fine()) return std::nullopt;
    return std::move(c.righe);
}

}  // namespace

// The option for small amounts is tested first and so prevails for 2010 as well.
int soglia(const std::string& anno, bool anche_piccole) {
    if (anche_piccole) return SOGLIA_MINIMA;
    return anno == "2010" ? SOGLIA_FATTURE_2010 : SOGLIA_FATTURE;
}

std::string euro_interi(Valuta v) { return v.arrotonda_euro().formatta_semplice(0); }

std::optional<std::vector<Riga>> carica_righe(core::Contesto& ctx, TipoElenco elenco, const OpzioniCaricamento& o) {
    Caricatore c(ctx, elenco, o);
    // Only the purchases list reads the purchase register; every other kind goes on to the sales
    // register below. The fields selected must include each one that the matching `linea` reads.
    if (elenco == TipoElenco::ResidentiAcquisti) {
        using R = core::RecIvaAcquisti;
        return scandisci<R>(ctx, c, core::apri_iva_acquisti, core::chiudi_iva_acquisti,
                            core::IndiceIvaAcquisti::ChiaveRegistroProtocollo, core::IVA_ACQUISTI.numero,
                            POSIZIONE_SCANSIONE_ACQUISTI, &R::numero_protocollo, &R::numero_documento,
                            &R::codice_fornitore, &R::imponibile, &R::codice_iva, &R::imposta, &R::registro,
                            &R::data_registrazione);
    }
    using R = core::RecIvaVendite;
    return scandisci<R>(ctx, c, core::apri_iva_vendite, core::chiudi_iva_vendite,
                        core::IndiceIvaVendite::ChiaveRegistroNumero, core::IVA_VENDITE.numero,
                        POSIZIONE_SCANSIONE_VENDITE, &R::numero_fattura, &R::codice_cliente, &R::imponibile,
                        &R::codice_iva, &R::imposta, &R::registro, &R::data_registrazione);
}

}  // namespace communication
