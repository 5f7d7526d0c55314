#include "assets/ammortamento.h"

#include <algorithm>

#include "assets/piano.h"
#include "core/errori.h"
#include "core/store/tracciato.h"
#include "core/testo.h"

namespace assets {

using core::Valuta;

EsitoAnno controlla_anno_rata(const std::string& testo, int& anno) {
    if (testo.empty()) return EsitoAnno::Vuoto;
    // The year field takes digits only; anything else, or more digits than a year has, is out of range.
    if (testo.size() > 4 || !std::all_of(testo.begin(), testo.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return EsitoAnno::Fuori;
    anno = std::stoi(testo);
    return anno < ANNO_RATA_MINIMO || anno > ANNO_RATA_MASSIMO ? EsitoAnno::Fuori : EsitoAnno::Valido;
}

EsitoAnno leggi_anno_rata(core::Contesto& ctx, const std::string& testo, int& anno) {
    const EsitoAnno e = controlla_anno_rata(testo, anno);
    if (e == EsitoAnno::Fuori) ctx.beep();
    return e;
}

std::string riga_importo(const std::string& etichetta, Valuta importo) {
    std::string riga = core::primi_caratteri(etichetta, LARGHEZZA_ETICHETTA_RIGA);
    riga.append(LARGHEZZA_ETICHETTA_RIGA - core::lunghezza_utf8(riga), ' ');
    const std::string cifra = importo.formatta(2);
    if (cifra.size() < LARGHEZZA_IMPORTO_RIGA) riga.append(LARGHEZZA_IMPORTO_RIGA - cifra.size(), ' ');
    return riga + cifra;
}

bool filtro_uguale(const std::string& filtro, const std::string& valore) {
    return filtro.empty() || core::maiuscolo(filtro) == core::maiuscolo(valore);
}

std::vector<int> slot_da_cambiare(const RecBeneAmmortizzabile& rec, TipoAmmortamento tipo,
                                  const FiltroAmmortamento& filtro) {
    std::vector<int> slot;
    if (rec.dismesso != 0 || !filtro_uguale(filtro.categoria, rec.categoria) ||
        !filtro_uguale(filtro.classe, rec.classe))
        return slot;
    const int ultima = ultima_riga_record(rec);
    const int16_t cercato = tipo == TipoAmmortamento::Registrazione ? 0 : 1;
    for (int i = 0; i <= ultima; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (rec.anno_rata[k] == filtro.anno && rec.rata_contabilizzata[k] == cercato) slot.push_back(i);
    }
    return slot;
}

namespace {

using R = RecBeneAmmortizzabile;

// The assets a run looks at, read only as far as `slot_da_cambiare` needs them (and `altri`): the plan
// amounts and notes make up most of a record and a run never reads them. Disposed ones are left out by the
// store.
template <class... T>
core::Selezione<R> beni_da_scorrere(T R::*... altri) {
    core::Selezione<R> sel;
    sel.campi(&R::categoria, &R::classe, &R::dismesso, &R::numero_rate, &R::anno_rata, &R::rata_contabilizzata,
              altri...)
        .dove(&R::dismesso, core::Confronto::Uguale, 0);
    return sel;
}

}  // namespace

std::vector<RigaAmmortamento> elenca_ammortamento(core::Contesto& ctx, TipoAmmortamento tipo,
                                                  const FiltroAmmortamento& filtro) {
    std::vector<RigaAmmortamento> righe;
    ArchivioBeni ba(ctx);
    if (ba.stato() != core::STATO_OK) return righe;
    for (const auto& rec : ba.scorri(beni_da_scorrere(&R::quota_totale)))
        for (int i : slot_da_cambiare(rec, tipo, filtro))
            righe.push_back({ba.chiave(), i, rec.descrizione,
                             Valuta::da_double(rec.quota_totale[static_cast<std::size_t>(i)])});
    return righe;
}

int esegui_ammortamento(core::Contesto& ctx, TipoAmmortamento tipo, const FiltroAmmortamento& filtro) {
    ArchivioBeni ba(ctx);
    if (ba.stato() != core::STATO_OK) return ba.stato();
    const int16_t nuovo = tipo == TipoAmmortamento::Registrazione ? 1 : 0;
    int s;
    int operazione = core::OP_REGISTRAZIONE_DATI;
    {
        core::UnitaDiLavoro unita(ba.file());
        s = unita.stato();
        if (s == core::STATO_OK) {
            // The new flags are gathered first and written once the scan is over: a write in the middle of a
            // selective scan makes the store read ahead again, which costs far more than the write.
            struct Flag {
                std::string chiave;
                decltype(R::rata_contabilizzata) rate;
            };
            std::vector<Flag> nuovi;
            auto beni = ba.scorri(beni_da_scorrere());
            for (const auto& letto : beni) {
                const std::vector<int> slot = slot_da_cambiare(letto, tipo, filtro);
                if (slot.empty()) continue;
                nuovi.push_back({ba.chiave(), letto.rata_contabilizzata});
                for (int i : slot) nuovi.back().rate[static_cast<std::size_t>(i)] = nuovo;
            }
            // A scan stopped by a failed read must not commit half the year.
            if (beni.stato() != core::STATO_OK) {
                s = beni.stato();
                operazione = core::OP_LETTURA_DATI;
            }
            RecBeneAmmortizzabile rec;
            for (std::size_t i = 0; s == core::STATO_OK && i < nuovi.size(); ++i) {
                rec.rata_contabilizzata = nuovi[i].rate;
                // Only the flags: the rest of the record was not read.
                s = ba.file().aggiorna_campi(nuovi[i].chiave, rec, &R::rata_contabilizzata);
            }
            if (s == core::STATO_OK) s = unita.conferma();
        }
    }
    // Shown once the unit has ended: other PCs do not wait on a message box.
    return core::errore_archivio(ctx, s, operazione, core::ARCHIVIO_BENI, POSIZIONE_AMMORTAMENTO);
}

EsitoAmmortamento registra_ammortamento(core::Contesto& ctx, TipoAmmortamento tipo, const std::string& anno,
                                        const std::string& categoria, const std::string& classe) {
    FiltroAmmortamento filtro{0, categoria, classe};
    switch (leggi_anno_rata(ctx, anno, filtro.anno)) {
        case EsitoAnno::Vuoto:
            return EsitoAmmortamento::Ignorata;
        case EsitoAnno::Fuori:
            return EsitoAmmortamento::AnnoNonValido;
        case EsitoAnno::Valido:
            break;
    }
    if (tipo == TipoAmmortamento::Registrazione) {
        if (ctx.messaggio(DOMANDA_AMMORTAMENTO, core::MSG_DOMANDA_NO, "") != core::RISPOSTA_SI)
            return EsitoAmmortamento::NonConfermata;
    } else {
        for (const char* domanda : {DOMANDA_ANNULLAMENTO_AMMORTAMENTO, DOMANDA_RICONFERMA})
            if (ctx.messaggio(domanda, core::MSG_DOMANDA_NO, TITOLO_ANNULLAMENTO_AMMORTAMENTO) != core::RISPOSTA_SI)
                return EsitoAmmortamento::NonConfermata;
    }
    return esegui_ammortamento(ctx, tipo, filtro) == core::STATO_OK ? EsitoAmmortamento::Eseguita
                                                                     : EsitoAmmortamento::Fallita;
}

}  // namespace assets
