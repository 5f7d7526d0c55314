/*
 * Fills the bracketed fields of letters from a chart-of-accounts entry and builds the recipient
 * list of circular letters. An entry is read by name or by code, and its values replace the field
 * texts that match the placeholder table. Each list line ends with the account's code, which
 * codice_da_riga cuts back out of the line.
 */
#include "office/segnaposti.h"

#include "core/store/file_dati.h"
#include "core/testo.h"

namespace office {

std::optional<std::string> valore_segnaposto(const std::string& testo, const core::RecPianoConti& v, int quanti) {
    // Parallel to SEGNAPOSTI: the index that matches there picks the value here, so both must keep
    // the same order and length.
    const std::string* valori[] = {&v.descrizione, &v.ragione_sociale_2, &v.indirizzo, &v.cap,
                                   &v.citta,       &v.provincia,         &v.telefono,  &v.fax};
    for (int i = 0; i < quanti && i < SEGNAPOSTI_STAMPA; ++i)
        if (testo == SEGNAPOSTI[i]) return *valori[i];
    return std::nullopt;
}

std::vector<std::string> unisci_segnaposti(const std::vector<std::string>& campi, const core::RecPianoConti& voce,
                                           int quanti) {
    std::vector<std::string> r;
    r.reserve(campi.size());
    for (const auto& c : campi) r.push_back(valore_segnaposto(c, voce, quanti).value_or(c));
    return r;
}

std::optional<core::RecPianoConti> voce_per_nome(core::Contesto& ctx, const std::string& nome) {
    if (nome.empty() || !ctx.hnd_pc.aperto()) return std::nullopt;
    core::RecPianoConti r;
    if (ctx.hnd_pc.leggi_uguale(nome, r, core::IndicePianoConti::Descrizione) != core::STATO_OK) return std::nullopt;
    return r;
}

std::optional<core::RecPianoConti> voce_per_codice(core::Contesto& ctx, const std::string& codice) {
    if (codice.empty() || !ctx.hnd_pc.aperto()) return std::nullopt;
    core::RecPianoConti r;
    if (ctx.hnd_pc.leggi_uguale(codice, r) != core::STATO_OK) return std::nullopt;
    return r;
}

namespace {
std::string a_colonna(const std::string& s, std::size_t larghezza) {
    std::size_t n = core::lunghezza_utf8(s);
    // Counted in characters, not bytes, so accented letters keep the columns aligned; longer text
    // stays whole and shifts the rest.
    return n >= larghezza ? s : s + std::string(larghezza - n, ' ');
}
}  // namespace

std::string riga_circolare(const core::RecPianoConti& voce, const std::string& codice) {
    return a_colonna(voce.descrizione, 31) + a_colonna(voce.indirizzo, 31) + voce.citta + std::string(50, ' ') +
           codice;
}

std::string codice_da_riga(const std::string& riga) {
    if (riga.size() < 5) return core::senza_spazi(riga);
    // A code shorter than five bytes brings along some of the 50 blanks before it, which
    // senza_spazi drops: "  123" gives "123".
    return core::senza_spazi(riga.substr(riga.size() - 5));
}

std::vector<Destinatario> elenca_destinatari(core::Contesto& ctx, const std::string& tipo_conto) {
    std::vector<Destinatario> r;
    if (!ctx.hnd_pc.aperto()) return r;
    auto voci = ctx.hnd_pc.scorri(core::IndicePianoConti::Descrizione);
    for (const auto& v : voci) {
        if (v.tipo_conto != tipo_conto) continue;
        std::string codice = ctx.hnd_pc.chiave_record();
        r.push_back({codice, riga_circolare(v, codice)});
    }
    return r;
}

}  // namespace office
