#include "vat/formato_pagamenti.h"

#include <optional>
#include <utility>

#include "core/contatori.h"
#include "core/contesto.h"
#include "core/store/file_dati.h"
#include "core/store/records/piano_conti.h"
#include "core/store/catalogo.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/records/mov_contabile.h"
#include "core/store/records/scadenza_cliente_rd.h"
#include "core/store/records/scadenza_fornitore.h"
#include "journal/movimenti.h"
#include "journal/pagamenti.h"
#include "vat/voci_sospese.h"

namespace vat {

using namespace core;

namespace {

// Gives `nome` the fields this release adds, when it lacks them; STATO_ERRORE_DOS for a file that is not there.
int allunga_se_corto(RecordStore& store, const NomeArchivio& nome) {
    const int s = store.stato_file(nome);
    if (s != STATO_OK) return s;
    return allunga_archivio(store, nome);
}

// The posting of `mc` of day `giorno` whose line on `parte`'s account names item reference `rif` as a collection
// or payment; none when there is none.
std::optional<std::string> pagamento_del_giorno(File<RecMovContabile>& mc, const std::string& rif,
                                                const std::string& parte, const std::string& giorno, int& stato) {
    std::optional<std::string> numero;
    auto righe = mc.scorri_da(rif, IndiceMovContabile::RiferimentoPartita);
    for (const RecMovContabile& r : righe) {
        if (r.riferimento_partita != rif) break;
        if (r.codice_conto != parte || r.data_registrazione != giorno) continue;
        if (r.tipo_documento != journal::CAUSALE_INCASSO_FATTURA &&
            r.tipo_documento != journal::CAUSALE_PAGAMENTO_FATTURA)
            continue;
        numero = r.numero_registrazione;
        break;
    }
    stato = righe.stato() == STATO_NON_TROVATO ? STATO_OK : righe.stato();
    return numero;
}

// The day a due date was closed, empty while open.
const std::string& chiusa_il(const RecScadenzaClienteRd& r) { return r.riferimento_incasso; }
const std::string& chiusa_il(const RecScadenzaFornitore& r) { return r.riferimento_pagamento; }

template <class R>
int aggiorna_scadenze(RecordStore& store, const NomeArchivio& nome, File<RecMovContabile>& mc,
                      const std::string& anno) {
    constexpr bool fornitori = std::is_same_v<R, RecScadenzaFornitore>;
    File<R> h;
    int s = h.apri(store, nome);
    if (s != STATO_OK) return s;
    std::vector<std::pair<std::string, R>> righe;
    {
        auto scansione = h.scorri();
        for (const R& r : scansione) {
            if (chiusa_il(r).empty() || journal::con_pagamento(r)) continue;
            righe.emplace_back(h.chiave_record(), r);
        }
        if ((s = scansione.stato()) != STATO_OK && s != STATO_NON_TROVATO) return s;
    }
    for (auto& [chiave, r] : righe) {
        std::string parte, rif;
        if constexpr (fornitori) {
            parte = r.codice_fornitore;
            rif = parte + r.data_documento + r.numero_documento;
        } else {
            // A sale's due date holds its section and five-digit number; its collection, the number in six digits.
            parte = r.codice_cliente;
            const std::string& n = r.numero_documento;
            rif = parte + r.data_documento + chiave_con_zeri(valore_cifre(n.size() > 5 ? n.substr(n.size() - 5) : n), 6);
        }
        const std::string giorno = chiusa_il(r);
        const std::optional<std::string> numero = pagamento_del_giorno(mc, rif, parte, giorno, s);
        if (s != STATO_OK) return s;
        // Closed with no posting of the year to show for it (its collection annulled, which leaves it closed): no
        // payment stands.
        if (!numero) continue;
        journal::segna_pagamento(r, giorno, *numero, anno);
        s = h.aggiorna_campi(chiave, r, &R::data_pagamento, &R::registrazione_pagamento, &R::anno_pagamento);
        if (s != STATO_OK) return s;
    }
    return STATO_OK;
}

// The deferred items dated in `anno` that a giro of their day in that year's journal moved.
int aggiorna_voci(RecordStore& store, const NomeArchivio& nome, bool fornitori, File<RecMovContabile>& mc,
                  const std::string& anno) {
    File<RecIvaSospesa> h;
    int s = h.apri(store, nome);
    if (s != STATO_OK) return s;
    std::vector<std::pair<std::string, RecIvaSospesa>> voci;
    {
        auto scansione = h.scorri();
        for (const RecIvaSospesa& r : scansione)
            if (r.data_incasso.compare(0, 4, anno) == 0 && r.data_incasso.size() == 8 && !journal::con_pagamento(r)) {
                voci.emplace_back(h.chiave_record(), r);
                voci.back().second.chiave_archivio = h.chiave_record();
            }
        if ((s = scansione.stato()) != STATO_OK && s != STATO_NON_TROVATO) return s;
    }
    for (auto& [chiave, r] : voci) {
        const std::optional<std::string> numero = journal::giro_della_voce(mc, fornitori, r, s);
        if (s != STATO_OK) return s;
        if (!numero) continue;  // dated without a giro: nothing moved it
        journal::segna_pagamento(r, r.data_incasso, *numero, anno);
        s = h.aggiorna_campi(chiave, r, &RecIvaSospesa::data_pagamento, &RecIvaSospesa::registrazione_pagamento,
                             &RecIvaSospesa::anno_pagamento);
        if (s != STATO_OK) return s;
    }
    return STATO_OK;
}

}  // namespace

int aggiorna_pagamenti_anno(RecordStore& store, const std::string& azienda, const std::string& anno) {
    const NomeArchivio sd = NomeArchivio::di_anno(anno, azienda, SCADENZE_CLIENTI_RD.codice);
    const NomeArchivio sf = NomeArchivio::di_anno(anno, azienda, SCADENZE_FORNITORI.codice);
    const NomeArchivio is = NomeArchivio::di_azienda(azienda, IVA_SOSPESA.codice);
    const NomeArchivio iff = NomeArchivio::di_azienda(azienda, IVA_SOSPESA_FORNITORI.codice);
    const NomeArchivio giornale = NomeArchivio::di_anno(anno, azienda, MOV_CONTABILI.codice);
    File<RecMovContabile> mc;
    int s = mc.apri(store, giornale);
    const bool con_giornale = s == STATO_OK;
    if (s != STATO_OK && s != STATO_ERRORE_DOS) return s;

    UnitaDiLavoro unita(store, giornale);
    s = unita.stato();
    bool presenti[4] = {};
    const NomeArchivio* nomi[4] = {&sd, &sf, &is, &iff};
    for (int i = 0; s == STATO_OK && i < 4; ++i) {
        s = allunga_se_corto(store, *nomi[i]);
        presenti[i] = s == STATO_OK;
        if (s == STATO_ERRORE_DOS) s = STATO_OK;
    }
    if (s == STATO_OK && con_giornale && presenti[0])
        s = aggiorna_scadenze<RecScadenzaClienteRd>(store, sd, mc, anno);
    if (s == STATO_OK && con_giornale && presenti[1])
        s = aggiorna_scadenze<RecScadenzaFornitore>(store, sf, mc, anno);
    if (s == STATO_OK && con_giornale && presenti[2]) s = aggiorna_voci(store, is, false, mc, anno);
    if (s == STATO_OK && con_giornale && presenti[3]) s = aggiorna_voci(store, iff, true, mc, anno);
    if (s == STATO_OK) s = unita.conferma();
    return s;
}

namespace {

// Each part of `h` closed by a posting of `anno` (carried copies of an earlier year's parts name that year's).
template <class R>
int parti_pagate_nell_anno(RecordStore& store, const NomeArchivio& nome, const std::string& anno,
                           std::vector<R>& out) {
    File<R> h;
    int s = h.apri(store, nome);
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    if (s != STATO_OK) return s;
    auto scansione = h.scorri();
    for (const R& r : scansione)
        if (journal::con_pagamento(r) && r.anno_pagamento == anno) out.push_back(r);
    return scansione.stato() == STATO_NON_TROVATO ? STATO_OK : scansione.stato();
}

}  // namespace

int aggiorna_registro_pagamenti_anno(RecordStore& store, const std::string& azienda, const std::string& anno) {
    // The year as its own working year: the chart tells a party's line, its journal what each posting paid.
    Contesto ctx;
    ctx.store = &store;
    ctx.codice_azienda = azienda;
    ctx.anno_lavoro = anno;
    int s = ctx.hnd_pc.apri(store, nome_file(ctx, PIANO_CONTI));
    if (s == STATO_ERRORE_DOS) return STATO_OK;  // a year without its chart holds no posting to read
    if (s != STATO_OK) return s;
    const NomeArchivio pd = nome_file(ctx, PAGAMENTI_DOCUMENTI);
    s = crea_archivio(store, pd);
    if (s != STATO_OK && s != STATO_CHIAVE_ESISTENTE) return s;

    // What each collection's and payment's lines name.
    File<RecMovContabile> mc;
    s = mc.apri(store, nome_file(ctx, MOV_CONTABILI));
    if (s == STATO_ERRORE_DOS) return STATO_OK;
    if (s != STATO_OK) return s;
    std::vector<std::vector<RecMovContabile>> registrazioni;
    {
        auto righe = mc.scorri(IndiceMovContabile::NumeroRegistrazione);
        for (const RecMovContabile& r : righe) {
            if (!journal::paga_documenti(r.tipo_documento)) continue;
            if (registrazioni.empty() || registrazioni.back().front().numero_registrazione != r.numero_registrazione)
                registrazioni.emplace_back();
            registrazioni.back().push_back(r);
        }
        if ((s = righe.stato()) != STATO_OK && s != STATO_NON_TROVATO) return s;
    }
    (void)mc.chiudi();
    for (const auto& righe : registrazioni)
        if ((s = journal::registra_righe_pagamento(ctx, righe)) != STATO_OK) return s;

    // The due dates and items they closed: the parts carry their payment since the step before this one. One whose
    // posting is gone (annulled, which leaves a due date closed) pays nothing.
    auto pagata = [](int st) { return st == STATO_NON_TROVATO ? static_cast<int>(STATO_OK) : st; };
    std::vector<RecScadenzaClienteRd> sd;
    std::vector<RecScadenzaFornitore> sf;
    std::vector<RecIvaSospesa> is, iff;
    if ((s = parti_pagate_nell_anno(store, nome_file(ctx, SCADENZE_CLIENTI_RD), anno, sd)) != STATO_OK ||
        (s = parti_pagate_nell_anno(store, nome_file(ctx, SCADENZE_FORNITORI), anno, sf)) != STATO_OK ||
        (s = parti_pagate_nell_anno(store, nome_file(ctx, IVA_SOSPESA), anno, is)) != STATO_OK ||
        (s = parti_pagate_nell_anno(store, nome_file(ctx, IVA_SOSPESA_FORNITORI), anno, iff)) != STATO_OK)
        return s;
    for (const auto& r : sd)
        if ((s = pagata(journal::registra_scadenza_pagata(ctx, r, r.registrazione_pagamento))) != STATO_OK) return s;
    for (const auto& r : sf)
        if ((s = pagata(journal::registra_scadenza_pagata(ctx, r, r.registrazione_pagamento))) != STATO_OK) return s;
    for (const bool fornitori : {false, true})
        for (const RecIvaSospesa& v : fornitori ? iff : is)
            if ((s = pagata(journal::registra_pagamento(ctx, journal::documento_della_voce(fornitori, v),
                                                        v.registrazione_pagamento, journal::MODO_GIRO,
                                                        Valuta::da_double(v.imposta)))) != STATO_OK)
                return s;
    return STATO_OK;
}

}  // namespace vat
