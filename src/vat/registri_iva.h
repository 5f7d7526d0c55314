#pragma once
// The one way the VAT registers ("ia", "iv", "ic") and the deferred items beside them are read by the reports: the
// settlements, the register prints, the VAT situation and the yearly file. Which lines belong to a section and its
// deferred mark is decided here alone, so that a change to sections reaches every report.
#include <string>
#include <type_traits>

#include "core/contesto.h"
#include "core/errori.h"
#include "core/print/avvisi_stampa.h"
#include "core/stampe_tenute.h"
#include "core/store/records/iva_acquisti.h"
#include "core/store/records/iva_corrispettivi.h"
#include "core/store/store.h"
#include "vat/registro_vendite.h"

namespace vat {

// Whether a register section carries the deferred mark (last character exactly "x").
bool sezione_differita(const std::string& registro);

// Whether a line of register `registro` is one of section `sezione` ("" every section): the section itself, or
// the section with the deferred mark after it ("1x"), which `con_differite` false leaves out of every section.
bool della_sezione(const std::string& registro, const std::string& sezione, bool con_differite);

// Where a register line a save stored falls, added to `r`: its register by section and month, and the settlement
// of its month unless its VAT is deferred (then its item's collection places it). `data` names the date its month
// was taken from (a posted day's receipts take their document's).
void registrata(core::Registrato& r, const core::RecIvaAcquisti& riga);
void registrata(core::Registrato& r, const core::RecIvaVendite& riga);
void registrata(core::Registrato& r, const core::RecIvaCorrispettivi& riga,
                const char* data = core::DATA_REGISTRAZIONE);
// A deferred item: the settlement of year `anno` that takes it (`core::registrata`).
using core::registrata;

// Which lines of a register a report reads.
struct RigheRegistro {
    std::string mese_da = "01";  // stored months, "01".."12"
    std::string mese_a = "12";
    std::string sezione;          // "" every section; "1".."9" that section alone
    bool con_differite = true;    // lines with the deferred mark count too
};

// The selection of `quali`'s lines, reading `campi` and the section: the store's SQL takes the months and the
// section's bounds; `scorri_righe` keeps, of what the bounds let by, the lines `della_sezione` names. More
// conditions may be added to it.
template <class R, class... T>
core::Selezione<R> selezione_registro(const RigheRegistro& quali, T R::*... campi) {
    static_assert(sizeof...(T) > 0, "name the fields the report reads");
    core::Selezione<R> sel;
    sel.campi(&R::registro, campi...)
        .dove(&R::mese, core::Confronto::AlMeno, quali.mese_da)
        .dove(&R::mese, core::Confronto::AlPiu, quali.mese_a);
    if (quali.sezione.empty()) return sel;
    if (quali.con_differite)
        sel.dove(&R::registro, core::Confronto::AlMeno, quali.sezione)
            .dove(&R::registro, core::Confronto::AlPiu, quali.sezione + SUFFISSO_IVA_DIFFERITA);
    else
        sel.dove(&R::registro, core::Confronto::Uguale, quali.sezione);
    return sel;
}

// A register file open for one read, closed whichever way the read ends. `stato` is the open's (reported by it).
template <class R>
struct FileRegistro {
    using Apri = int (*)(core::Contesto&, core::File<R>&);
    core::Contesto& ctx;
    Apri chiudi_file;
    core::File<R> h;
    int stato;
    FileRegistro(core::Contesto& c, Apri apri, Apri chiudi) : ctx(c), chiudi_file(chiudi), stato(apri(c, h)) {}
    ~FileRegistro() {
        if (stato == core::STATO_OK) chiudi_file(ctx, h);
    }
    FileRegistro(const FileRegistro&) = delete;
    FileRegistro& operator=(const FileRegistro&) = delete;
};

// Hands every record that `sel` keeps to `per_riga`, in the order of `indice`; `per_riga` may return false to stop
// the read. Returns 0 when the read reached its end or was stopped; otherwise the status of the failed open
// (reported by it) or of the read that failed, reported (operation 5 on `archivio` at `posizione`): a register read
// in part is never taken for the whole.
template <class R, class F>
int scorri_registro(core::Contesto& ctx, FileRegistro<R>& file, typename core::File<R>::Indice indice,
                    const core::Selezione<R>& sel, int archivio, int posizione, F&& per_riga) {
    if (file.stato != core::STATO_OK) return file.stato;
    auto scansione = file.h.scorri(indice, sel);
    for (const R& r : scansione) {
        if constexpr (std::is_same_v<decltype(per_riga(r)), bool>) {
            if (!per_riga(r)) return core::STATO_OK;
        } else {
            per_riga(r);
        }
    }
    return core::errore_archivio(ctx, scansione.stato(), core::OP_LETTURA_DATI, archivio, posizione);
}

// The same on a file opened for this read alone.
template <class R, class F>
int scorri_registro(core::Contesto& ctx, typename FileRegistro<R>::Apri apri, typename FileRegistro<R>::Apri chiudi,
                    typename core::File<R>::Indice indice, const core::Selezione<R>& sel, int archivio, int posizione,
                    F&& per_riga) {
    FileRegistro<R> file(ctx, apri, chiudi);
    return scorri_registro(ctx, file, indice, sel, archivio, posizione, per_riga);
}

// The lines of `quali` among those `sel` (made by `selezione_registro`) keeps, handed to `per_riga` as
// `scorri_registro` hands them.
template <class R, class F>
int scorri_righe(core::Contesto& ctx, FileRegistro<R>& file, typename core::File<R>::Indice indice,
                 const core::Selezione<R>& sel, const RigheRegistro& quali, int archivio, int posizione,
                 F&& per_riga) {
    return scorri_registro(ctx, file, indice, sel, archivio, posizione, [&](const R& r) {
        if (!della_sezione(r.registro, quali.sezione, quali.con_differite)) return true;
        if constexpr (std::is_same_v<decltype(per_riga(r)), bool>) {
            return per_riga(r);
        } else {
            per_riga(r);
            return true;
        }
    });
}

template <class R, class F>
int scorri_righe(core::Contesto& ctx, typename FileRegistro<R>::Apri apri, typename FileRegistro<R>::Apri chiudi,
                 typename core::File<R>::Indice indice, const core::Selezione<R>& sel, const RigheRegistro& quali,
                 int archivio, int posizione, F&& per_riga) {
    FileRegistro<R> file(ctx, apri, chiudi);
    return scorri_righe(ctx, file, indice, sel, quali, archivio, posizione, per_riga);
}

}  // namespace vat
