/*
 * Works out, from one key typed into a name field, the text, caret and selection the field shows
 * next. completa holds the editing rules and knows nothing of the archive; the two functions at
 * the end hand it a lookup, one over the chart of accounts and one over the description
 * dictionary. A FonteConti carries index, key prefix and accepted kinds, so a single chart lookup
 * serves the different account fields. That lookup leaves the status of its last read in
 * ctx.stato_archivio.
 */
#include "accounts/completamento.h"

#include <algorithm>

#include "accounts/piano_conti.h"
#include "core/descrizioni.h"
#include "core/store/records/piano_conti.h"
#include "core/store/tracciato.h"
#include "core/testo.h"
#include "core/store/store.h"

namespace accounts {

using namespace core;

namespace {

int lunghezza(const std::string& s) { return static_cast<int>(lunghezza_utf8(s)); }

// Steps back over UTF-8 continuation bytes to the lead byte, so a whole character goes: "Pò" has 3
// bytes, i drops from 3 to 2 and substr(0, 1) leaves "P".
std::string senza_ultimo(const std::string& s) {
    std::size_t i = s.size();
    while (i > 0 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) --i;
    return i > 0 ? s.substr(0, i - 1) : std::string{};
}

bool inizia_con(const std::string& nome, const std::string& testo) {
    return maiuscolo(primi_caratteri(nome, lunghezza_utf8(testo))) == maiuscolo(testo);
}

bool accettato(const FonteConti& f, const RecPianoConti& r) {
    return f.tipi.empty() || std::find(f.tipi.begin(), f.tipi.end(), r.tipo_conto) != f.tipi.end();
}

}  // namespace

Completamento completa(const std::string& testo, int cursore, char32_t tasto, const CercaProposta& cerca) {
    Completamento c;
    if (cursore < lunghezza(testo)) return c;  // editing inside the text, or over a proposal's selected rest
    std::string t = testo;
    if (tasto == TASTO_BACKSPACE) {
        if (t.empty()) return c;
        c.consumato = true;
        c.testo = senza_ultimo(t);
        c.cursore = lunghezza(c.testo);
        return c;
    }
    if (tasto == TASTO_TAB || tasto == TASTO_INVIO) return c;
    aggiungi_utf8(t, tasto);
    c.consumato = true;
    c.testo = t;
    c.cursore = lunghezza(t);
    // The length is taken after adding the key, so the third character is the first to ask for a
    // proposal.
    if (lunghezza(t) <= 2 || !cerca) return c;
    std::optional<std::string> proposta = cerca(t);
    // An exact match comes back from proposta_conto as the text itself and ends here, with nothing
    // selected.
    if (!proposta || lunghezza(*proposta) <= lunghezza(t)) return c;
    c.testo = *proposta;
    // The caret stays after the typed part: "ros" with the proposal "Rossi Mario" (11 characters)
    // selects 8 from position 3.
    c.selezione = std::min(LUNGHEZZA_PROPOSTA, lunghezza(*proposta) - lunghezza(t));
    return c;
}

FonteConti fonte_tutte() { return {IndicePianoConti::Descrizione, "", {}}; }
FonteConti fonte_movimentabili() {
    return {IndicePianoConti::Descrizione, "", {TIPO_SOTTOCONTO, TIPO_CLIENTE, TIPO_FORNITORE, TIPO_AGENTE}};
}
FonteConti fonte_tipo(const std::string& tipo) { return {IndicePianoConti::ChiaveTipo, tipo, {tipo}}; }
FonteConti fonte_clienti_fornitori() { return {IndicePianoConti::ChiaveNominativo, "cf", {TIPO_CLIENTE, TIPO_FORNITORE}}; }

std::optional<std::string> proposta_conto(Contesto& ctx, const std::string& testo, const FonteConti& fonte) {
    File<RecPianoConti>& pc = ctx.hnd_pc;
    RecPianoConti r;
    std::string k = fonte.prefisso + testo;
    ctx.stato_archivio = pc.leggi(fonte.indice, LEGGI_UGUALE, k, r);
    if (ctx.stato_archivio == STATO_OK && accettato(fonte, r)) return testo;
    // Only the one entry that follows the key is tried.
    ctx.stato_archivio = pc.leggi(fonte.indice, LEGGI_SUCCESSIVO, k, r);
    // The name is compared with testo, not k, because the prefix belongs to the index key and not
    // to the description.
    if (ctx.stato_archivio == STATO_OK && accettato(fonte, r) && inizia_con(r.descrizione, testo))
        return r.descrizione;
    return std::nullopt;
}

Completamento completa_nome_conto(Contesto& ctx, const std::string& testo, int cursore, char32_t tasto,
                                  const FonteConti& fonte) {
    return completa(testo, cursore, tasto, [&](const std::string& t) { return proposta_conto(ctx, t, fonte); });
}

Completamento completa_descrizione(Contesto& ctx, const std::string& testo, int cursore, char32_t tasto) {
    return completa(testo, cursore, tasto,
                    [&](const std::string& t) { return core::completa_descrizione(ctx, t); });
}

}  // namespace accounts
