#pragma once
// Which prints for good hold a line of the books: the journal's print of a posting, the register print of its
// section and the settlement of its period of a VAT document, the settlement of a deferred item collected or
// paid. Every path that deletes, annuls or changes a line asks it, before its question and again in the unit of
// work that writes, and refuses what a print holds: the book's pages, totals and settled VAT stay as printed.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/contesto.h"
#include "core/definitiva.h"
#include "core/nomi.h"
#include "core/print/avvisi_stampa.h"
#include "core/store/records/iva_acquisti.h"
#include "core/store/records/iva_corrispettivi.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/records/iva_vendite.h"
#include "core/store/records/stampa_definitiva.h"

namespace core {

inline constexpr const char* CHIAVE_CONTATORE_GIORNALE = "giornale";
inline constexpr const char* LIBRO_GIORNALE = "giornale";

// The days the journal book holds, and which of its prints holds a posting: the postings each print printed, by
// number; whole, the period of a print recorded before those were kept, and the days of prints made before
// prints were recorded (up to the final date stored before the first recorded print, or the final date stored
// when none is recorded). A day no print covered is in no print: a book begun on 1 April holds no day of
// February.
class StampeGiornale {
public:
    // The book's prints and `ultima_data`, its final date stored. The status of a failed read, unreported.
    int leggi(Contesto& ctx, const std::string& ultima_data);
    // The period of the print that holds posting `numero` of day `data` ("yyyymmdd-yyyymmdd", as its record
    // names it; "-yyyymmdd" up to the day the prints never recorded reach); none when no print holds it.
    std::optional<std::string> periodo(const std::string& numero, const std::string& data) const;
    // The first line number of the print that holds posting `numero`, when its entries say: two prints of one
    // day (the last day printed, gone on with) have one period and two first numbers.
    std::optional<int32_t> prima_riga(const std::string& numero) const {
        const VociStampate::Voce* v = voci_.trova(numero);
        return v ? std::optional<int32_t>(v->prima_riga) : std::nullopt;
    }
    // Whether the book's next definitive print takes posting `numero` of day `data` first, after the book's last
    // line, numbered on: a posting of the last day printed that no print holds, however many prints that day had.
    bool continua_libro(const std::string& numero, const std::string& data) const {
        return !ultima_data_.empty() && data == ultima_data_ && !periodo(numero, data);
    }
    // The book's prints that went out, in key order.
    const std::vector<RecStampaDefinitiva>& stampate() const { return stampate_; }
    const std::string& ultima_data() const { return ultima_data_; }

private:
    VociStampate voci_;
    std::vector<RecStampaDefinitiva> stampate_;
    std::string ultima_data_;
    std::string primo_giorno_;         // of the working year
    std::string non_registrate_fino_;  // the last day of the prints never recorded; empty for none
};
// A journal print's period as `StampeGiornale` gives it, in words: "del giornale dal 01/03/2025 al 31/03/2025",
// "del giornale fino al 28/02/2025".
std::string periodo_giornale(const std::string& periodo);
// The journal's final date printed for good, as its counter stores it ("yyyymmdd"; empty before the first
// print). The status of a failed read other than a counter never stored, unreported.
int leggi_ultima_data_giornale(Contesto& ctx, std::string& data);

// The digest of a deferred item's fields that the settlement prints.
void digerisci_voce_sospesa(ImprontaStampa& i, const RecIvaSospesa& r);
// The entries `v` of the settlements read with the items' keys besides: an entry an earlier version keyed by a
// document and day held the items of that key its print counted, found by its digest (none when no choice of
// them matches: what cannot be shown held is not), each added under its own key with the entry's period. So
// every question asks one key, and an item paid on that day since is held by no print. The status of a failed read,
// unreported.
int voci_sospese_precedenti(Contesto& ctx, VociStampate& v);
// The day ("yyyymmdd") whose settlement period takes a deferred item (of a purchase: `fornitori`): the later of its
// collection or payment and its reference date (the registration of a purchase, the invoice of a sale), so that
// an item collected before its document is settled with it. Empty for an item still open. The one rule every
// book asks: the settlement, the VAT situation, the question of what holds it and the save's word.
std::string data_liquidazione_sospesa(const std::string& riferimento, const std::string& incasso);
std::string data_liquidazione_sospesa(const RecIvaSospesa& voce, bool fornitori);
// The date every settlement refers a deferred item to: a purchase's registration, a sale's document.
std::string RecIvaSospesa::*data_riferimento_sospesa(bool fornitori);
// Where a deferred item falls, added to `r`: the settlement of year `anno` that takes it, that of the month of
// `data_liquidazione_sospesa`; still open, none: that of its collection or payment will take it.
void registrata(Registrato& r, const RecIvaSospesa& voce, bool fornitori, const std::string& anno);
// Whether the settlement of its register month counts a row of the purchase (`acquisti`) or sale of section
// `sezione` numbered `numero` (the protocol; the sales register's number): a row without the deferred mark does,
// every row of a document whose VAT is not deferred, the exempt or non-deductible rows of one whose VAT is. Into
// `out`; the status of a failed read, unreported.
int liquidata_nel_mese(Contesto& ctx, bool acquisti, const std::string& sezione, const std::string& numero,
                       bool& out);
// A settlement period in words: "Marzo", "1° trimestre".
std::string nome_periodo_liquidazione(const Contesto& ctx, const std::string& periodo);
// The months a settlement period covers: "M03" the third, "T1" the first three.
std::pair<int, int> mesi_del_periodo(const std::string& periodo);

// The working context of another year of the company, for what that year's books hold: its counters, chart and
// controls opened on the store as it stands (inside a unit of work only while that year's database is attached
// already: a year cannot be attached inside one). `stato`: the failed open, STATO_ERRORE_DOS for a year not there.
struct ContestoAnno {
    ContestoAnno(Contesto& da, const std::string& anno);
    Contesto ctx;
    int stato = STATO_OK;
};

// The question, with each book's prints read once (read again by a new object: one per unit of work).
class StampeTenute {
public:
    explicit StampeTenute(Contesto& ctx) : ctx_(ctx) {}
    // The journal's print that holds posting `numero` of day `data`, into `out`.
    int registrazione(const std::string& numero, const std::string& data, std::vector<Tenuta>& out);
    // The register print and the settlement that hold a purchase (`acquisti`) or a sale of section `sezione`
    // numbered `numero` (the protocol; the sales register's number) in register month `mese` ("01".."12"). A
    // document with deferred VAT (`differita`) is settled by its items, save its rows without the deferred mark,
    // which the settlement of its month counts (`liquidata_nel_mese`).
    int documento(bool acquisti, const std::string& sezione, const std::string& numero, const std::string& mese,
                  bool differita, std::vector<Tenuta>& out);
    // The settlement that holds a deferred item collected or paid (of a purchase: `fornitori`).
    int voce_sospesa(bool fornitori, const RecIvaSospesa& r, std::vector<Tenuta>& out);
    // The period of the print of `libro` that holds entry `chiave` counted in month `mese` ("01".."12"), for a
    // register or the settlement; none when none holds it.
    // `nome`, when given, gets the entry's name as the print kept it (empty for a print that kept none).
    int periodo(const std::string& libro, const std::string& chiave, const std::string& mese,
                std::optional<std::string>& out, std::string* nome = nullptr);
    // Reads the prints of `libro` now, when not read yet: a unit of work reads them before it writes.
    int leggi(const std::string& libro) {
        const VociStampate* v = nullptr;
        return voci(libro, v);
    }
    // The last period `libro` was printed for good, as its records name it; empty for none (once read).
    std::string ultimo_periodo(const std::string& libro) const;
    // The print in words, after "nella": "stampa in definitivo del giornale dal ... al ...", "stampa in definitivo
    // del registro iva acquisti (sezione 1) di Marzo", "liquidazione iva in definitivo di Marzo".
    std::string nome(const Tenuta& t) const;
    // The refusal of a change of `cosa` ("La registrazione n. 12 del 20/03/2026") that `tenute` hold: the prints
    // named, and what to do: a correction dated where every book of `dove`, where its lines fall, takes it
    // (`prime_date`). Empty when none holds it. A failed read of the books is reported.
    std::string rifiuto(const std::string& cosa, const std::vector<Tenuta>& tenute, const Registrato& dove) const;
    // The prints of `tenute` in words, after "nella", joined by " e nella ".
    std::string nomi(const std::vector<Tenuta>& tenute) const;
    // When the correction of what `tenute` hold goes, after "registrare una rettifica" (`testo_rettifica`): where
    // every book of `dove` takes it, or on from the journal's last day printed.
    std::string rettifica(const std::vector<Tenuta>& tenute, const Registrato& dove) const;

private:
    int voci(const std::string& libro, const VociStampate*& out);
    Contesto& ctx_;
    std::unordered_map<std::string, VociStampate> libri_;
    std::optional<StampeGiornale> giornale_;
};

}  // namespace core
