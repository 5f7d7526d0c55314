#pragma once
// What the VAT books printed for good hold of each VAT document, entry by entry: the register prints key a
// document by its number in the register of its section, the settlement by the register and the document (a
// purchase, a sale, a receipts document, the deferred items of a document collected or paid on one day). Each
// entry digests the fields of its lines that the books print, so that a removal or a revision can tell
// whether it changes what a book printed.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "accounts/nomi_conti.h"
#include "core/contesto.h"
#include "core/definitiva.h"
#include "core/errori.h"
#include "core/print/avvisi_stampa.h"
#include "core/stampe_tenute.h"
#include "core/store/records/iva_acquisti.h"
#include "core/store/records/iva_corrispettivi.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/records/iva_vendite.h"
#include "vat/registri_manuali.h"
#include "vat/situazione.h"

namespace vat {

// The fields of a line that the books print (dates, numbers, party, taxable, VAT code folded, VAT), into the
// entry of its document.
void digerisci_riga(core::ImprontaStampa& i, const core::RecIvaAcquisti& r);
void digerisci_riga(core::ImprontaStampa& i, const core::RecIvaVendite& r);
void digerisci_riga(core::ImprontaStampa& i, const core::RecIvaCorrispettivi& r);
void digerisci_riga(core::ImprontaStampa& i, const core::RecIvaSospesa& r);
// The same with the code as `codice` says: a print before codes were folded digested it as stored.
void digerisci_riga(core::ImprontaStampa& i, const core::RecIvaAcquisti& r, std::string_view codice);
void digerisci_riga(core::ImprontaStampa& i, const core::RecIvaVendite& r, std::string_view codice);
void digerisci_riga(core::ImprontaStampa& i, const core::RecIvaCorrispettivi& r, std::string_view codice);

// A deferred item collected or paid, in words, with its party and, of a document in instalments, which one: "l'iva
// sospesa del documento n. 12 del 15/01/2026 di Rossi Spa (rata 2 di 3), incassata il 10/03/2026". Without a
// party's name, or with fewer than two instalments, that part is left out.
std::string nome_voce_sospesa(bool fornitori, const core::RecIvaSospesa& r, const std::string& parte, int rata = 0,
                              int rate = 0);

// The names of one file's items as `nome_voce_sospesa` gives them: the party from the chart, the instalment by
// the order of the keys of its document's items (of a purchase, those of its registration), each read once. `r`
// as read from its file. A failed read is reported and leaves out what it would have told.
class NomiVociSospese {
  public:
    NomiVociSospese(core::Contesto& ctx, bool fornitori);
    std::string operator()(const core::RecIvaSospesa& r);

  private:
    core::Contesto& ctx_;
    bool fornitori_;
    accounts::NomiConti parti_;
    std::unordered_map<std::string, std::vector<std::string>> rate_;  // a document's items' keys, in order
};
// One item's name, read for it alone.
std::string nome_voce_sospesa(core::Contesto& ctx, bool fornitori, const core::RecIvaSospesa& r);

// A section as the books name it: the register field without its deferred mark.
using core::sezione_di;

// The entries a settlement of `p` keeps of the documents it counts: the purchases and sales lines of its
// months without the deferred mark, the receipts lines with a VAT code by the document's month, and the
// deferred items collected or paid in it and dated up to its end; besides, the entries of earlier months it takes
// (`PeriodoIva::presi`). `mese`, when given, hears each entry's key
// with the month it counts in ("01".."12"); `periodi`, when given, gets each entry of register lines with the
// period its lines carry (empty when one of them carries none). A failed read is reported and its status returned.
int voci_liquidazione(
    core::Contesto& ctx, const PeriodoIva& p, core::ImprontaStampa& voci,
    const std::function<void(const std::string& chiave, const std::string& mese)>& mese = {},
    std::map<std::string, std::string>* periodi = nullptr);

// A document some book waits for: its settlement key ("A1/00044": register, section, number), its name, and
// where its lines fall, the books that ask its new date.
struct DocumentoAtteso {
    std::string chiave;
    std::string nome;
    core::Registrato dove;
};

using core::chiave_documento_iva;

// The VAT documents whose postings the journal's next definitive print waits for (`journal::registrazioni_attese`),
// by settlement key, each named as the journal names its posting and placed as its save placed it: a purchase, a
// sale, a day's receipts, each item a collection or payment with VAT giro released. `fino_al`: the journal's last
// day printed ("yyyymmdd"). The status of a failed read, unreported.
struct AttesiDalGiornale {
    std::string fino_al;
    std::vector<DocumentoAtteso> documenti;
    const DocumentoAtteso* trova(const std::string& chiave) const;
};
int documenti_attesi_dal_giornale(core::Contesto& ctx, AttesiDalGiornale& out);

// Where the lines of a document of settlement key `chiave` counted in month `mese` fall: as the journal's posting
// of it in `attesi` places them, or else its register and settlement alone (deferred items the settlement of
// their collection or payment).
core::Registrato dove_del_documento(const std::string& chiave, const std::string& mese,
                                    const AttesiDalGiornale& attesi);

// The names of `documenti` (at most `massimo`, then "e altri N"), `perche` after them, then what to do: the first
// date every book of each takes (`core::prime_date`), once when it is the same for all, otherwise after each name.
std::string documenti_e_date(core::Contesto& ctx, const std::vector<DocumentoAtteso>& documenti,
                             const std::string& perche, std::size_t massimo = 10);
// Why a book waits for `quanti` documents of `attesi`: the journal printed their days without them.
std::string testo_attesi_dal_giornale(const AttesiDalGiornale& attesi, std::size_t quanti);

// The late documents: those of the periods of kind `tipo` up to `ultimo` (the last settled for good) that no
// definitive settlement holds (a register line that carries no period, whatever entry a print kept of its document;
// a deferred item no print's entry holds), placed by `dove_del_documento`; the periods up to the last settled
// before entries were kept count as held whole. The status of a failed read, unreported.
// `quali`, when given, keeps only the entries it accepts (their key and the month they count in).
int documenti_non_liquidati(
    core::Contesto& ctx, TipoPeriodo tipo, int ultimo, std::vector<DocumentoAtteso>& documenti,
    const std::function<bool(const std::string& chiave, const std::string& mese)>& quali = {});

// `documenti_non_liquidati` up to `ultimo`, split: those another book's print holds, which can no longer move
// (`separa_fermi`), the next settlement takes (`presi`); for the others it waits (`attesi`). A failed read is
// reported and its status returned.
int documenti_fuori_liquidazione(core::Contesto& ctx, TipoPeriodo tipo, int ultimo,
                                 std::vector<DocumentoAtteso>& attesi, std::vector<DocumentoAtteso>& presi);

// The late documents of month `mese` ("01".."12") of the purchases (`acquisti`) or sales register of `sezione`:
// those of a period settled for good that no settlement holds and that can still move. A register print that held
// one would leave it where no revision can move it; one another book's print holds already, the next settlement
// takes (`documenti_fuori_liquidazione`), and the register does not wait for it. A failed read is reported and its
// status returned.
int documenti_non_liquidati_del_registro(core::Contesto& ctx, bool acquisti, const std::string& sezione,
                                         const std::string& mese, std::vector<DocumentoAtteso>& documenti);

// The documents a settlement of `p` would count whose postings the journal waits for (`attesi`). A failed read is
// reported and its status returned.
int documenti_del_periodo_attesi(core::Contesto& ctx, const PeriodoIva& p, const AttesiDalGiornale& attesi,
                                 std::vector<DocumentoAtteso>& documenti);

// Of `documenti`, documents some VAT book waits for, those another book's print for good holds (the journal's print
// of their posting or of the collection or payment that released a deferred item, their register's print of the
// document, a settlement's entry of the document), which can no longer move: moved into `fermi`, for the waiting
// book's next print to take them. The status of a failed read, unreported.
int separa_fermi(core::Contesto& ctx, std::vector<DocumentoAtteso>& documenti, std::vector<DocumentoAtteso>& fermi);

// The documents a settlement of `p` would count that their register waits for: printed for good past their month
// without them (`documenti_non_stampati`), with the items of such a deferred document collected or paid in `p`.
// Counted, they could no longer move to a month the register takes. Each is placed as the journal's posting of it
// in `giornale` places it, when the journal waits for that too, so that it is named the date every book takes. A
// failed read is reported and its status returned.
int documenti_del_periodo_attesi_dai_registri(core::Contesto& ctx, const PeriodoIva& p,
                                              const AttesiDalGiornale& giornale,
                                              std::vector<DocumentoAtteso>& documenti);

// A VAT document as its removal or revision finds it.
struct DocumentoIva {
    Registro registro = Registro::Acquisti;
    std::string sezione;         // "1".."9"
    std::string numero;          // the protocol or the invoice number as stored; receipts: section & number
    std::string chiave_sospese;  // its deferred items' document key; empty when it has none
};

// What the definitive prints hold of one document: read inside the unit of work of its removal or revision,
// before it writes; checked after its writes, before the unit ends. A document held by a register print or by
// a settlement for good is neither removed nor changed in what those printed; a document none holds (a late
// one) is free.
class StampatiDelDocumento {
  public:
    StampatiDelDocumento(core::Contesto& ctx, DocumentoIva d) : ctx_(ctx), d_(std::move(d)), tenute_(ctx) {}
    // The entries the books hold and the document as stored now. A failed read is noted in `s` and its status
    // returned.
    int leggi(core::Segnalazioni& s);
    // After the writes: true while every entry a book holds is as it stood; otherwise the refusal, naming the
    // print and what to do, is noted in `s` (the caller then gives the unit up). True, `scritto`, when given (the
    // lines the writes stored), loses those a print holds: they stand as printed and no book waits for them, so
    // the save's word names no date for them.
    bool invariato(core::Segnalazioni& s, core::Registrato* scritto = nullptr);

  private:
    struct Stato {
        core::ImprontaStampa registro, liquidazione;
        std::vector<std::pair<std::string, std::string>> mesi;  // each settlement entry's month
        std::set<std::string> sospese;                          // the entries of its deferred items
        std::string mese;                                       // the register lines' month
    };
    int leggi_documento(Stato& out);
    // The lines of `scritto` that no print holding the document holds. The status of a failed read, unreported.
    int togli_tenute(core::Registrato& scritto);
    core::Contesto& ctx_;
    DocumentoIva d_;
    core::StampeTenute tenute_;
    Stato prima_;
};

}  // namespace vat
