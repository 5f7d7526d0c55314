#pragma once
// The journal book (`STGC`): the working year's journal lines between two dates in journal order, each under a
// seven-digit progressive number, the postings between rules, the optional company header and page numbers, and
// the year's progressive totals up to the final date. A definitive print stores the final date, the last number
// ("giornale") and the last page ("paggiorn"), taken from the same pass that built the document, once the
// document went out, and only while the counters still stand as the window proposed from: another PC may have
// printed the book for good meanwhile.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/contesto.h"
#include "core/definitiva.h"
#include "core/print/avvisi_stampa.h"
#include "core/stampe_tenute.h"
#include "core/print/stampa.h"
#include "core/store/records/mov_contabile.h"
#include "core/store/store.h"

namespace journal {

using core::CHIAVE_CONTATORE_GIORNALE;
inline constexpr const char* CHIAVE_CONTATORE_PAGINA_GIORNALE = "paggiorn";
inline constexpr const char* MSG_DATA_FINALE_MINORE = "La data finale è minore della data iniziale";
inline constexpr const char* MSG_PAGINA_ZERO = "Il numero di pagina iniziale non può essere zero";
inline constexpr std::size_t LARGHEZZA_RIGA = 99;

// 99 "-".
std::string regola_giornale();
// The second line of a journal line in every journal print: description (37), account name (30), debit and credit
// right-aligned in 15 columns each ("##,###,##0.00", blank when 0).
std::string seconda_riga(const core::RecMovContabile& r, const std::string& nome_conto);
// The names of a print's accounts, each read once: a year's journal names the same few hundred accounts on
// thousands of lines. A chart entry that cannot be read gives an empty name and is reported (with `posizione`)
// on every line that names it: a failed read is not kept. With `ferma` the first failure is reported alone and
// ends the names: `fallita` tells the print to stop.
class NomiConti {
public:
    NomiConti(core::Contesto& ctx, int posizione, bool ferma = false)
        : ctx_(ctx), posizione_(posizione), ferma_(ferma) {}
    std::string nome(const std::string& codice);
    bool fallita() const { return fallita_; }

private:
    core::Contesto& ctx_;
    int posizione_;
    bool ferma_;
    bool fallita_ = false;
    std::unordered_map<std::string, std::string> letti_;
};

// The counters a definitive print numbers on from, as stored.
struct ContatoriGiornale {
    int32_t ultimo_numero = 0;
    std::string ultima_data;                 // "yyyymmdd"; empty before the first definitive print
    std::optional<int32_t> ultima_pagina;    // "paggiorn", when stored
    bool operator==(const ContatoriGiornale&) const = default;
};

// What the form proposes, and the counters it proposes from.
struct StatoGiornale {
    std::string ultima_stampa;       // "dd/mm/yyyy"; empty before the first definitive print
    std::optional<std::string> dalla_proposta;  // "yyyymmdd": the first day not printed; none after 31/12
    bool numera_pagine = false;       // as the book's last definitive print
    int32_t numero_proposto = 1;      // last number printed + 1
    std::optional<int32_t> pagina_proposta;  // last page printed + 1, when "paggiorn" was read
    ContatoriGiornale letti;
};
// `anno` is the working year, whose first day a book never printed for good starts on.
StatoGiornale proposta_giornale(const ContatoriGiornale& c, const std::string& anno);
// The counters read when the form opens: a failed read of "giornale" is reported and proposes from nothing
// printed, one of "paggiorn" is silent. What it proposes comes from `stato_giornale`.
StatoGiornale leggi_stato_giornale(core::Contesto& ctx);
// What the window proposes after the book stored as `c`: `proposta_giornale`, from the last day printed when
// the book reaches 31/12 and has postings of that day that no print holds, and pages numbered as the book's last
// definitive print numbered them. A failed read of the prints proposes as the counters alone do, silently; one
// of the journal is reported.
StatoGiornale stato_giornale(core::Contesto& ctx, const ContatoriGiornale& c);

using core::periodo_giornale;
using core::StampeGiornale;
// The postings dated up to the book's last day printed that no print of it holds, each by its first line (the
// fields of `campi_attese`), in journal order, as the book's next definitive print finds them.
struct FuoriDalLibro {
    // Of the last day printed: taken first, after the book's last line, unless a VAT book waits for them.
    std::vector<core::RecMovContabile> seguito;
    // Earlier, held by a VAT print: they can no longer move, and are taken after the book's last line too.
    std::vector<core::RecMovContabile> prese;
    // Earlier, held by no print: the next print waits for them to be given a later date.
    std::vector<core::RecMovContabile> attese;
};
// The one answer of what the next definitive print finds before its own days: the window's proposal, the rule of
// what goes on with the book, the print and the reprint's question all ask it. The status of a failed read,
// unreported.
int fuori_dal_libro(core::Contesto& ctx, const StampeGiornale& stampe, FuoriDalLibro& out);
// Whether the next definitive print takes postings after the book's last line (`fuori_dal_libro`): once the book
// reaches 31/12, a print of that day alone goes on with them, the only way they go into it. The status of a
// failed read in `stato`.
bool da_riprendere(core::Contesto& ctx, const StampeGiornale& stampe, int& stato);
// Whether the book's last definitive print numbered its pages: its record says so, or, with no record, a page
// stored.
bool libro_numerato(const std::vector<core::RecStampaDefinitiva>& stampate, const ContatoriGiornale& c);

// A posting in words, as refusals name it: "La registrazione n. 12 del 20/03/2026".
std::string nome_registrazione(const std::string& numero, const std::string& data);

inline constexpr int POSIZIONE_RILETTURA_GIORNALE = 775;
inline constexpr int POSIZIONE_SCRITTURA_GIORNALE = 774;
inline constexpr int POSIZIONE_SCRITTURA_PAGINA_GIORNALE = 775;
// "Il giornale è stato stampato in definitivo da un'altra postazione fino al dd/mm/yyyy: ripetere la stampa dal
// dd/mm/yyyy", the day after; a book printed to the end of the year has nothing left to print again.
std::string testo_giornale_stampato_altrove(const ContatoriGiornale& ora);
// The first date a definitive print goes on from: the day after the stored final date, when the year has one.
std::optional<std::string> prima_data_da_stampare(const ContatoriGiornale& c);
// The same for a book of year `anno` that may never have been printed for good: then its first day.
std::optional<std::string> primo_giorno_non_stampato(const std::string& anno, const ContatoriGiornale& c);

using core::EsitoDefinitiva;

struct OpzioniGiornale {
    std::string dalla;  // "yyyymmdd"
    std::string alla;
    int32_t numero_iniziale = 1;
    bool intestazione = true;
    bool numera_pagine = false;
    int32_t pagina_iniziale = 1;
    bool anno_pagina = false;  // "yyyy/n"
    bool definitiva = false;
    bool ristampa = false;  // a definitive print of a period printed for good before, numbered as its first print
};

// The company line of a page (line 3 of the header).
std::string riga_azienda(const core::Contesto& ctx, const OpzioniGiornale& o, int32_t pagina);

enum class ErroreGiornale {
    Nessuno,
    DataFinale,
    DataFinaleMinore,
    PaginaZero,
    DataIniziale,
    Numero,
    Pagina,
    Tardive,  // postings dated before the last day printed that no print holds
};
// The checks of OK in order, each showing its message: the final date (a date of the working year for a
// definitive print), not before the first date, a first page other than 0 when pages are numbered (for a
// definitive print the book's rule says it, with the rest it finds wrong).
ErroreGiornale controlla_opzioni_giornale(core::Contesto& ctx, std::string alla_schermo, const OpzioniGiornale& o);
// The book's rule of what comes next: a definitive print goes on with the book stored as `letti`, so that the
// book has no day left out, no number twice and no page again. It starts on the first day not printed, from
// the number after the last one and, once a page is stored, from the page after it. The year's first print
// numbers its lines and pages from where the user says (a book carried on from elsewhere), and starts on 1
// January, or later only when the journal has no line of the year before its first day (the days before were
// kept elsewhere); pages numbered from 0 never. It waits while the journal holds postings dated before the last
// day printed that no print holds (`StampeGiornale`), naming each; those dated on that day it prints first, so
// once the book reaches 31/12 a print of that day alone goes on with them. Otherwise the refusal in `testo`, one
// message naming every wrong field with what the book goes on with, and the first of them returned. A print from
// a day the book already holds is a reprint, numbered as its first print: not checked here. A failed read of the
// journal is reported and refuses.
ErroreGiornale seguito_giornale(core::Contesto& ctx, const OpzioniGiornale& o, const ContatoriGiornale& letti,
                                std::string& testo);

struct EsitoGiornale {
    bool stampato = false;  // false: the journal could not be read whole (reported), no document
    int32_t ultimo_numero = 0;
    int32_t ultima_pagina = 0;
    core::ImprontaStampa impronta;  // the postings printed, by a definitive print
    // Postings dated before the book's last day printed that a VAT print holds, taken after its last line, in words.
    std::vector<std::string> riprese;
};
// What a definitive print says of the postings it took after the book's last line though dated before it.
std::string testo_riprese(const std::vector<std::string>& riprese);
inline constexpr int POSIZIONE_LETTURA_GIORNALE = 782;  // a failed read of the journal
// Builds the document on `vsp` and ends it. A definitive print takes, after the book's last line, the postings
// of the last day printed that no print holds, and its progressive totals continue the book: the lines its
// earlier prints hold and its own (a reprint: those its first print held). A provisional print sums every line
// of the year before its first day. A definitive print ends it held, not printed: its caller sends it
// out and, once it went out, stores the counters with `registra_giornale`. Nothing is stored here. A journal
// that cannot be read whole gives no document; so does a chart entry that cannot be read in a definitive print,
// which would leave a line of the legal book without its account's name.
EsitoGiornale stampa_giornale(core::Contesto& ctx, core::ControlloStampa& vsp, const OpzioniGiornale& o);
// The book's counters as a definitive print stores them, through core::stampa_definitiva: "giornale" (last
// number and final date) and, when pages are numbered, "paggiorn", over the counters the window proposed from.
// A book from a date on or before the stored final date asks first, and is printed again only as a period
// printed for good before (the same first and final date): its first print's pages given back, the counters left
// as they stand.
class GiornaleDefinitivo : public core::Definitiva {
public:
    GiornaleDefinitivo(core::Contesto& ctx, const OpzioniGiornale& o, const ContatoriGiornale& mostrati);
    EsitoGiornale libro;  // the book, once made: the last number and page it printed
    // The counters as they stand: read again, or stored by this print.
    const ContatoriGiornale& ora() const { return ora_; }
    // What the book is made with: the window's, or a period printed again numbered as its first print.
    const OpzioniGiornale& opzioni() const { return o_; }
    // Once the book is made: its numbers for the print's record.
    void fatto(const EsitoGiornale& e);
    // The period printed for good that holds the first date of a reprint refused for its dates ("yyyymmdd").
    const std::optional<std::pair<std::string, std::string>>& periodo_stampato() const { return stampato_; }
    // What the book's rule refused, when it refused this print.
    ErroreGiornale seguito() const { return seguito_; }

    int rileggi() override;
    bool come_mostrato() const override { return ora_ == mostrati_; }
    std::string testo_superata() const override { return testo_giornale_stampato_altrove(ora_); }
    std::string domanda_ristampa() const override;
    std::string domanda_seguito() const override;
    std::optional<core::FogliLibro> fogli_libro() const override;
    int in_unita(const std::function<int()>& lavoro) override { return core::in_unita(ctx_.hnd_pr, lavoro); }
    std::string nome_libro() const override { return "giornale"; }
    std::string periodo() const override { return o_.dalla + "-" + o_.alla; }
    std::string descrizione(const std::string& periodo) const override;
    std::string testo_ora() const override { return testo_contatori(ora_); }
    std::string testo_stampa() const override;
    int scrivi_testo(core::Segnalazioni& s, const std::string& testo) override;
    std::string come_prima(const std::vector<core::RecStampaDefinitiva>& stampate) override;
    std::string fuori_seguito(const std::vector<core::RecStampaDefinitiva>& stampate) override;
    std::string rimedio_ristampa() const override;
    bool conserva_documento() const override { return true; }
    // The book made again from the journal as it stands, on a document of its own.
    int righe_ora(std::string& testo) override;

    // The counters as a print's record keeps them, and back.
    static std::string testo_contatori(const ContatoriGiornale& c);
    static ContatoriGiornale da_testo(const std::string& testo);

private:
    core::Contesto& ctx_;
    OpzioniGiornale o_;
    ContatoriGiornale mostrati_, ora_;
    std::optional<std::pair<std::string, std::string>> stampato_;
    ErroreGiornale seguito_ = ErroreGiornale::Nessuno;
};

// The whole period to go on with after the book stored as `ora` (another PC's, or the one a refused first date
// skipped): from the first day not printed to `alla`, or to the end of that day's month when `alla` comes before
// it ("yyyymmdd"); none after 31/12.
std::optional<std::pair<std::string, std::string>> periodo_dopo(const std::string& anno, const ContatoriGiornale& ora,
                                                                const std::string& alla);

// Before a definitive book is made: whether the counters still stand as `letti`. Otherwise the message, and
// the counters as they stand now in `ora`.
EsitoDefinitiva controlla_contatori_giornale(core::Contesto& ctx, const ContatoriGiornale& letti,
                                             ContatoriGiornale& ora);
// The counters of a definitive print that went out, in one unit of work, once it has read them again and found
// them as `letti`. `ora` gets the counters as they then stand: those stored, or another PC's (said, nothing
// stored); `letti` after a failure, which is reported.
EsitoDefinitiva registra_giornale(core::Contesto& ctx, const OpzioniGiornale& o, const EsitoGiornale& e,
                                  const ContatoriGiornale& letti, ContatoriGiornale& ora);

// The fields of a journal line that the journal's prints show, chosen on `sel`.
core::Selezione<core::RecMovContabile>& campi_stampati(core::Selezione<core::RecMovContabile>& sel);

// The postings the journal's next definitive print waits for, as the book stands: dated before its last day
// printed and held by no print (`StampeGiornale`), each by its first line (the fields of `campi_attese`), in
// journal order. The status of a failed read, unreported.
int registrazioni_attese(core::Contesto& ctx, std::vector<core::RecMovContabile>& attese);
// The settlement's key of the VAT document of a posting, from its first line as `campi_attese` reads it
// ("A1/00044", "V1/00012", "C100007"); empty for a posting of no VAT document.
std::string chiave_iva_della_registrazione(const core::RecMovContabile& prima);
// Where the lines of a posting of this year fall, into `out`, from its first line as `campi_attese` reads it: its
// day in the journal; a purchase's or a sale's register of its section and month, with the settlement of that
// month when it counts a row of the document (`core::liquidata_nel_mese`: a deferred document's exempt or
// non-deductible rows; its other rows wait for their items); a day's receipts in the settlement of their
// document's month; a collection's or payment's with VAT giro, the settlement of each item it released (`voci`,
// of a payment: `fornitori`). The status of a failed read of the register, unreported.
int registrato_della_registrazione(core::Contesto& ctx, const core::RecMovContabile& prima,
                                   const std::vector<core::RecIvaSospesa>& voci, bool fornitori,
                                   core::Registrato& out);
// Where a deferred item (of a purchase: `fornitori`) falls, into `out`: the settlement that takes it
// (`core::registrata`) and, when a collection or payment with VAT giro dated it, that posting's day in the
// journal: a correction of it is a posting, as its posting's own refusal says. The status of a failed read of the
// journal, unreported.
int registrato_della_voce(core::Contesto& ctx, const core::RecIvaSospesa& voce, bool fornitori,
                          core::Registrato& out);
// What holds a posting, by its first line (`prima`, read whole): every print for good that holds it, into `dove`
// (the journal's print of it; the register print and the settlement of its purchase or sale; the settlement of
// its day's receipts; the settlements of the items a collection or payment with VAT giro released), and where its
// lines fall, into `registrato`. The one question every removal, revision and annulment of a posting or of one of
// its lines asks. The status of a failed read, unreported.
int tenute_della_registrazione(core::Contesto& ctx, core::StampeTenute& tenute, const core::RecMovContabile& prima,
                                std::vector<core::Tenuta>& dove, core::Registrato& registrato);
// Why posting `prima` (by its first line, read whole) can be neither removed nor changed: every print that holds
// it named, and the first date every book takes for a correction; empty when none holds it (`se_nel_giornale`:
// unless the journal's print is among them). A failed read in `stato`, unreported.
std::string rifiuto_registrazione(core::Contesto& ctx, const core::RecMovContabile& prima, int& stato,
                                  bool se_nel_giornale = false);
// A failed read of the prints that hold a posting about to be removed.
inline constexpr int POSIZIONE_RIFIUTO_ELIMINAZIONE = 4350;
// Asked before a removal's question: the refusal of removing posting `prima` (`rifiuto_registrazione`, then
// `rifiuto_eliminazione_pagata`), shown; a failed read reported. True when the removal must not go on. The removal asks again in its unit of work.
bool eliminazione_rifiutata(core::Contesto& ctx, const core::RecMovContabile& prima);
// The same for a revision of posting `prima`, which the journal's print of it refuses (one the VAT books alone hold
// goes on while it keeps what they printed): said as its registration date is left, in place of the word about
// the date.
bool revisione_rifiutata(core::Contesto& ctx, const core::RecMovContabile& prima);
// A posting as the journal's refusals name it: "n. 44 del 16/03/2026 Fattura acquisto", from its first line.
std::string nome_registrazione(const core::RecMovContabile& prima);
// The fields of a journal line that `registrato_della_registrazione` and `nome_registrazione` need.
core::Selezione<core::RecMovContabile>& campi_attese(core::Selezione<core::RecMovContabile>& sel);

}  // namespace journal
