/*
 * Stores balance-sheet schemes as keyed rows and gives the scheme editor its chart list and
 * formula check. The row number leads the key, so key order runs through row 1 of every scheme
 * before row 2 of any. Reads open the file, scan or fetch by key, close it and then report a
 * failure. Writes hand a step to in_unita, which wraps it in a unit of work; the step gathers the
 * stored spellings of the name and deletes their rows before anything new is written.
 */
#include "reports/schemi_bilancio.h"

#include <cstdio>
#include <functional>

#include "core/errori.h"
#include "core/store/file_dati.h"
#include "core/store/tracciato.h"
#include "core/testo.h"
#include "accounts/piano_conti.h"
#include "accounts/ricerca.h"
#include "office/formula.h"

namespace reports {

// The second trim is needed because the cut can fall just after a blank: a name whose 40th
// character is a blank is stored with 39.
std::string nome_schema(const std::string& digitato) {
    return core::senza_spazi(core::primi_caratteri(core::senza_spazi(digitato), LUNGHEZZA_NOME_SCHEMA));
}

// The zero padding keeps rows in numeric order ("002" before "010") and the prefix three
// characters long, which the substr(3) calls below rely on to get the name back.
std::string chiave_schema(int riga, const std::string& nome) {
    char n[8];
    std::snprintf(n, sizeof n, "%03d", riga);
    return n + nome;
}

// The first character is the sign and the last five are the code, so "+00052" gives '+' and
// "00052". A shorter element such as "+52" gives what follows the sign, and a sign alone counts as
// no account.
std::optional<ContoSchema> conto_schema(const std::string& elemento) {
    const std::string e = core::senza_spazi(elemento);
    if (e.size() < 2) return std::nullopt;
    return ContoSchema{e[0], core::senza_spazi(e.substr(e.size() >= 5 ? e.size() - 5 : 1))};
}

namespace {

// The names stored in the file whose letters match `nome` in any case.
int grafie(core::File<core::RecSchemaBilancio>& cx, const std::string& nome, std::vector<std::string>& out) {
    const std::string cercato = core::maiuscolo(nome);
    core::Selezione<core::RecSchemaBilancio> sel;
    sel.campi(&core::RecSchemaBilancio::riservato_4);  // the keys are all that is wanted
    auto righe = cx.scorri(core::IndicePrimario::Primaria, sel);
    for (const auto& r : righe) {
        (void)r;
        const std::string& chiave = cx.chiave_record();
        // One row per scheme is enough to find its name, as registra_schema writes row "001" even
        // when it is empty. The break saves reading the other 998 rows of each scheme.
        if (chiave.compare(0, 3, "001") != 0) break;  // rows "001" of every scheme come first
        const std::string n = chiave.substr(3);
        if (core::maiuscolo(n) == cercato) out.push_back(n);
    }
    return righe.stato();
}

// Passes the status through, so a caller can report and test it in one expression.
int riporta(core::Contesto& ctx, int stato, int operazione, int posizione) {
    if (stato != core::STATO_OK)
        core::errore_archivio(ctx, stato, operazione, core::ARCHIVIO_SCHEMI_BILANCIO, posizione);
    return stato;
}

}  // namespace

// Goes through all rows, not just "001", so a scheme whose first row is missing is still listed.
// Letter case is folded for the comparison alone; the list keeps the stored spelling.
std::optional<std::vector<std::string>> elenca_schemi(core::Contesto& ctx) {
    core::File<core::RecSchemaBilancio> cx;
    if (core::apri_schemi_bilancio(ctx, cx) != core::STATO_OK) return std::nullopt;  // reported
    std::vector<std::string> nomi, piegati;
    core::Selezione<core::RecSchemaBilancio> sel;
    sel.campi(&core::RecSchemaBilancio::riservato_4);
    int s;
    {
        auto righe = cx.scorri(core::IndicePrimario::Primaria, sel);
        for (const auto& r : righe) {
            (void)r;
            const std::string nome = core::senza_spazi(cx.chiave_record().substr(3));
            const std::string piegato = core::maiuscolo(nome);
            bool presente = false;
            for (const auto& p : piegati) presente = presente || p == piegato;
            if (presente) continue;
            nomi.push_back(nome);
            piegati.push_back(piegato);
        }
        s = righe.stato();
    }
    core::chiudi_schemi_bilancio(ctx, cx);
    if (riporta(ctx, s, core::OP_LETTURA_DATI, POSIZIONE_LETTURA_SCHEMA) != core::STATO_OK) return std::nullopt;
    return nomi;
}

// Reads by exact key with the name as given, without nome_schema or grafie, so the caller passes
// the spelling that elenca_schemi lists.
std::optional<Schema> leggi_schema(core::Contesto& ctx, const std::string& nome, bool sonda) {
    core::File<core::RecSchemaBilancio> cx;
    if (core::apri_schemi_bilancio(ctx, cx) != core::STATO_OK) return std::nullopt;
    // All 999 rows exist and are empty from the start, so a row not found is simply skipped.
    Schema schema(RIGHE_SCHEMA);
    int fallita = core::STATO_OK;
    bool prima = true;
    for (int n = 1; n <= RIGHE_SCHEMA && fallita == core::STATO_OK; ++n) {
        core::RecSchemaBilancio r;
        const int s = cx.leggi_uguale(chiave_schema(n, nome), r);
        if (s == core::STATO_NON_TROVATO) {
            if (n == 1) prima = false;
            continue;
        }
        if (s != core::STATO_OK) {
            fallita = s;
            break;
        }
        RigaSchema& riga = schema[static_cast<std::size_t>(n - 1)];
        riga.descrizione = r.descrizione_voce;
        riga.formula = r.formula;
        // Element 0 is not used: registra_schema stores account i in element i + 1. Empty elements
        // are dropped, so accounts in elements 1 and 3 come back as conti[0] and conti[1].
        for (std::size_t i = 1; i < r.conti.size(); ++i)
            if (auto c = conto_schema(r.conti[i])) riga.conti.push_back(*c);
    }
    core::chiudi_schemi_bilancio(ctx, cx);
    if (riporta(ctx, fallita, core::OP_LETTURA_DATI, POSIZIONE_LETTURA_SCHEMA) != core::STATO_OK) return std::nullopt;
    // Tested after the read status, so a failed read is reported even when row "001" was not
    // found.
    if (sonda && !prima) return std::nullopt;
    return schema;
}

namespace {

// A row that is not there counts as deleted, since a scheme may be stored with gaps. Another
// failure stops the loop, and the caller's unit of work then undoes the deletions made so far.
int cancella_grafie(core::File<core::RecSchemaBilancio>& cx, const std::vector<std::string>& nomi) {
    for (const std::string& n : nomi)
        for (int riga = 1; riga <= RIGHE_SCHEMA; ++riga) {
            const int s = cx.cancella(chiave_schema(riga, n));
            if (s != core::STATO_OK && s != core::STATO_NON_TROVATO) return s;
        }
    return core::STATO_OK;
}

}  // namespace

namespace {

// `passo` on the scheme file inside one unit of work: all of it is written or none; a failure is reported.
int in_unita(core::Contesto& ctx, int operazione,
             const std::function<int(core::File<core::RecSchemaBilancio>&)>& passo) {
    core::File<core::RecSchemaBilancio> cx;
    int s = core::apri_schemi_bilancio(ctx, cx);
    if (s != core::STATO_OK) return s;  // reported
    {
        // The inner block ends the unit before the file is closed. Leaving it without conferma
        // drops whatever the step wrote.
        core::UnitaDiLavoro unita(cx);
        s = unita.stato();
        if (s == core::STATO_OK) s = passo(cx);
        if (s == core::STATO_OK) s = unita.conferma();
    }
    core::chiudi_schemi_bilancio(ctx, cx);
    if (s == core::STATO_CHIAVE_ESISTENTE) return s;  // a scheme that is there: the caller's to ask about
    return riporta(ctx, s, operazione, POSIZIONE_SCRITTURA_SCHEMA);
}

}  // namespace

int registra_schema(core::Contesto& ctx, const std::string& nome_digitato, Schema schema, bool solo_nuovo) {
    // A shorter scheme is filled with empty rows and a longer one cut, so the loop below can index
    // all 999. The scheme is taken by value: the caller's copy keeps its size and its row 999
    // formula.
    schema.resize(RIGHE_SCHEMA);
    schema.back().formula.clear();  // the editor's scratch cell
    return in_unita(ctx, core::OP_REGISTRAZIONE_DATI, [&](core::File<core::RecSchemaBilancio>& cx) {
        std::string nome = nome_schema(nome_digitato);
        std::vector<std::string> presenti;
        // The search runs inside the unit of work, so its answer still holds when the rows are
        // written. With "Cee" stored and "CEE" typed, the new rows go under "Cee".
        int s = grafie(cx, nome, presenti);
        if (s == core::STATO_OK && solo_nuovo && !presenti.empty()) return int{core::STATO_CHIAVE_ESISTENTE};
        // A listed name in another case keeps its spelling; every spelling's rows go, then the new ones come.
        if (s == core::STATO_OK && !presenti.empty()) nome = presenti.front();
        if (s == core::STATO_OK) s = cancella_grafie(cx, presenti);
        for (int n = 1; n <= RIGHE_SCHEMA && s == core::STATO_OK; ++n) {
            const RigaSchema& riga = schema[static_cast<std::size_t>(n - 1)];
            core::RecSchemaBilancio r;
            r.descrizione_voce = riga.descrizione;
            r.formula = riga.formula;
            // At most 50 accounts are stored per row. Sign '+' and code "00052" at i = 0 become
            // "+00052" in element 1.
            for (std::size_t i = 0; i < riga.conti.size() && i < CONTI_PER_RIGA; ++i)
                r.conti[i + 1] = std::string(1, riga.conti[i].segno) + riga.conti[i].codice;
            s = cx.scrivi(chiave_schema(n, nome), r, core::SCRIVI);
        }
        return s;
    });
}

// A name with no stored spelling deletes nothing and still succeeds.
int elimina_schema(core::Contesto& ctx, const std::string& nome) {
    return in_unita(ctx, core::OP_CANCELLAZIONE_DATI, [&](core::File<core::RecSchemaBilancio>& cx) {
        std::vector<std::string> presenti;
        int s = grafie(cx, nome_schema(nome), presenti);
        return s == core::STATO_OK ? cancella_grafie(cx, presenti) : s;
    });
}

std::optional<std::vector<VoceElenco>> elenca_voci_schema(core::Contesto& ctx, LivelloVoci livello) {
    // Tutti leaves the switch and meets the last test, which names the three chart levels and so
    // keeps out customers, suppliers and agents.
    auto tenuto = [livello](const std::string& tipo) {
        switch (livello) {
            case LivelloVoci::Mastri: return tipo == accounts::TIPO_MASTRO;
            case LivelloVoci::Conti: return tipo == accounts::TIPO_CONTO;
            case LivelloVoci::Sottoconti: return tipo == accounts::TIPO_SOTTOCONTO;
            case LivelloVoci::Tutti: break;
        }
        return tipo == accounts::TIPO_MASTRO || tipo == accounts::TIPO_CONTO || tipo == accounts::TIPO_SOTTOCONTO;
    };
    std::vector<VoceElenco> out;
    core::Selezione<core::RecPianoConti> sel;
    // Only these two fields are asked for: the kind for the filter, the description for the list.
    // The code comes from the record's key.
    sel.campi(&core::RecPianoConti::descrizione, &core::RecPianoConti::tipo_conto);
    auto voci = ctx.hnd_pc.scorri(core::IndicePianoConti::Descrizione, sel);
    for (const core::RecPianoConti& v : voci)
        if (tenuto(v.tipo_conto)) out.push_back({ctx.hnd_pc.chiave_record(), v.descrizione});
    // The status is known once the loop ends; a list cut short by a failed read is thrown away.
    if (voci.stato() != core::STATO_OK) {
        core::errore_archivio(ctx, voci.stato(), core::OP_LETTURA_DATI, core::ARCHIVIO_PIANO_CONTI,
                              POSIZIONE_ELENCO_VOCI);
        return std::nullopt;
    }
    return out;
}

// The result is 32 characters wide: sign, blank and 30 of description.
std::string testo_voce(char segno, const std::string& descrizione) {
    return std::string(1, segno) + " " + accounts::riempi(core::primi_caratteri(descrizione, LARGHEZZA_VOCE), LARGHEZZA_VOCE);
}

// Formulas are parsed but not evaluated, and blank ones are skipped. The bound i + 1 < 999 makes
// slot 997, row 998, the last one tested.
int riga_formula_errata(const Schema& schema) {
    for (std::size_t i = 0; i < schema.size() && i + 1 < RIGHE_SCHEMA; ++i) {
        if (core::senza_spazi(schema[i].formula).empty()) continue;
        try {
            office::Formula::analizza(schema[i].formula);
        } catch (const office::ErroreFormula&) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

}  // namespace reports
