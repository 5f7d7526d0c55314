#pragma once
// The page frame the three VAT register prints share: the VAT code slots, the document set-up, the page header
// with its numbering, the new-page rule, the page that opens the totals and the end of the document. What
// differs between the registers is one row of `FormatoRegistro`.
#include <array>
#include <map>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/definitiva.h"
#include "core/errori.h"
#include "core/print/stampa.h"
#include "core/store/records/contatore.h"
#include "core/store/store.h"
#include "core/store/records/codice_iva.h"
#include "core/valuta.h"
#include "vat/codici_iva.h"
#include "vat/fuori_totali.h"
#include "vat/registri_iva.h"

namespace vat {

struct DocumentoAtteso;
struct AttesiDalGiornale;

enum class TipoRegistro { Vendite, Acquisti, Corrispettivi };

// The rule character of the purchase and receipts registers: the macron.
inline constexpr const char* MACRON = "\xC2\xAF";

struct FormatoRegistro {
    TipoRegistro tipo;
    const char* form;          // the dialog
    const char* didascalia;    // its caption
    const char* titolo_fisso;  // start of the title the dialog builds
    const char* carattere_regola;
    int larghezza_regola;  // also the width the title is centred on
    int larghezza_regola_totali;
    int colonna_pagina;       // the name padded to it, then " " and the page number
    int colonna_anno_pagina;  // the name padded to it, then year "/" number
    std::vector<std::string> intestazioni_colonne;
    const char* prima_intestazione_anno;  // first heading when the invoice number carries the year; "" none
    int base_posizione_codici;  // report position of slot 0
    int posizione_codice_riga;  // of the look-up of a line's code
    int posizione_conto;        // of the read of a line's customer or supplier; 0 none
    int posizione_scansione;    // of a scan of the register that stops on a failure
    const char* prefisso_definitiva;  // counter of the last month printed for good & section; "" for none
    int posizione_definitiva;         // report position of its read on opening the dialog; +1 on leaving Text1
    int posizione_scrittura_definitiva;  // report position of its write
    bool anno_pagina_sempre_attivo;  // the year/number box enabled before numbering is ticked
    const char* suffisso_anno_pagina;  // caption of the year/number box after the year
    int rientro_titolo = -1;  // blanks before the title; below 0 the title is centred on the rule
};

const FormatoRegistro& formato_registro(TipoRegistro tipo);

// Report position of slot n for the registers: base + n up to 24, then 822-831 for 25-34 and 831 for 35.
int posizione_slot_registro(int base, int n);

struct SlotRegistro {
    core::RecCodiceIva codice;  // empty when the slot holds no code or could not be read
    core::Valuta imponibile;
    core::Valuta iva;
};
using TabellaRegistro = std::array<SlotRegistro, NUMERO_SLOT>;

// The last month printed for good in `sezione` ("01".."12", "" when never); the read is reported with
// `posizione`, and nothing is returned when it fails other than by a missing record (a month never stored).
// Only for the registers that have such a month.
std::optional<std::string> leggi_ultimo_mese(core::Contesto& ctx, const FormatoRegistro& f,
                                             const std::string& sezione, int posizione);

// The 36 slots read afresh, each failed read reported with the register's positions and left empty.
TabellaRegistro carica_codici_iva(core::Contesto& ctx, const FormatoRegistro& f);

// Sales totals take a page of their own when the counter is above the page's lines less this.
inline constexpr int SOGLIA_RIEPILOGO_VENDITE = 15;
// Receipts totals start a page of their own only above this count, whatever the page's lines.
inline constexpr int SOGLIA_RIEPILOGO_CORRISPETTIVI = 50;

// What the dialog hands to a run.
struct OpzioniRegistro {
    std::string sezione = "1";  // "1".."9"
    std::string mese = "01";    // "01".."12"
    bool intestazione = true;
    bool numera_pagine = false;
    bool anno_pagina = false;
    bool anteprima = false;
    int32_t pagina_iniziale = 0;
    int righe_salto = 0;  // blank lines at the top of every page
    std::string titolo;
    bool numero_anno = false;  // sales: the invoice number followed by "/" and the year
    bool definitiva = false;   // sales, purchases: the month stored as printed for good once the run is over
    core::ImprontaStampa* impronta = nullptr;  // given: gets the documents the run printed, by their own fields
    // A reprint's first print's documents (their numbers, in the order printed): its numbering gaps are
    // warned of in place of the run's own, which describe the register as it stands now.
    std::optional<std::vector<std::string>> numeri_prima;
    // When that first print went out ("dd/mm/yyyy hh:mm:ss").
    std::string fatta_prima;
    // The lines that first print, made by an earlier release, listed but left out of its totals.
    RigheFuoriTotali fuori_totali;
    // A definitive print: gets the documents of months printed it took before its month's, in words.
    std::vector<std::string>* presi = nullptr;
};

enum class EsitoRegistro {
    Stampato,  // the document is ended (and printed, out of preview)
    Rifiutato,  // the options were refused; nothing started
    Fallito,    // the register could not be read whole: reported, the document discarded
};

inline constexpr const char* MSG_PAGINA_ZERO = "Il numero di pagina iniziale non può essere zero";
inline constexpr int MAX_TITOLO = 90;
inline constexpr int MAX_RIGHE_SALTO = 99;

// The check of OK: numbering from page 0 is refused with its message (for a definitive print the register's
// rule says it, with the month when that is wrong too). Values no dialog can give (a section
// other than one digit 1-9, a month other than "01".."12", blank lines outside 0-99, a title above 90
// characters) are refused as well, with no message of their own. Nothing is started when it fails.
bool controlla_opzioni(core::Contesto& ctx, const OpzioniRegistro& o);

// The title centred on `larghezza`: blanks before it, a half going to the even number.
std::string titolo_centrato(const std::string& titolo, int larghezza);
// The company line of a page in the register's form.
std::string riga_azienda_registro(const core::Contesto& ctx, const FormatoRegistro& f, const OpzioniRegistro& o,
                                  int32_t pagina);
// The column headings of a register page.
std::vector<std::string> intestazioni_colonne(const FormatoRegistro& f, const OpzioniRegistro& o);
// "Il codice iva X non risulta più registrato nella tabella iva. Il registro non sarà stampato correttamente."
std::string testo_codice_mancante(const std::string& codice);

// One run of a register print on `vsp`: the page header, the line counter and the new-page rule. The
// document is started on construction; unless `chiudi` ends it, the destructor discards it, so that a run that
// stops halfway never leaves a short register to print.
class StampaRegistro {
public:
    StampaRegistro(core::Contesto& ctx, core::ControlloStampa& vsp, const FormatoRegistro& f,
                   const OpzioniRegistro& o);
    ~StampaRegistro();
    StampaRegistro(const StampaRegistro&) = delete;
    StampaRegistro& operator=(const StampaRegistro&) = delete;

    void riga(const std::string& testo);  // printed, not counted
    std::string regola() const;
    std::string regola_totali() const;
    // The page header; `colonne` adds the column headings and sets the counter.
    void intestazione(bool colonne);
    int indice = 0;  // lines counted on the page, header included
    // After each counted block: when the counter is above the page's lines, foot rule, new page, full header.
    void nuova_pagina();
    // One VAT line of a sales or purchase document numbered `numero`: a new document prints `prima` and
    // `importi` after `testa` padded to `colonne` (two counted lines), a further line of the same document
    // `importi` after `colonne` blanks (one); then the gap warning `testo_salto` and the page test.
    void documento(const std::string& numero, const std::string& prima, const std::string& testa,
                   std::size_t colonne, const std::string& importi, const char* testo_salto);
    // In a definitive run, the entry of document `numero` (`nome` names it in words, for the print's record) in
    // what the run printed, to add the line's own stored fields to; nullptr in any other run.
    core::ImprontaStampa* impronta(const std::string& numero, const std::string& nome);
    // Totals rows, then the grand total between two short rules.
    void righe_totali(const std::vector<std::string>& righe, const std::string& totale);
    // The deferred share after the totals, only when its VAT is not 0: an empty line, the share, a short rule.
    void quota_differita(const char* etichetta, core::Valuta imponibile, core::Valuta iva);
    // The totals' own page: blank lines, next number, header without column headings; the counter is kept.
    void pagina_riepilogo();
    // After the last line: the closing rule, then the totals' page when the register's rule asks for one.
    void apri_riepilogo();
    // After the last line of a reprint: the gaps between the documents its first print printed.
    void salti_della_prima(const char* testo_salto);
    // Ends the document; the caller shows or prints it.
    void chiudi();
    int32_t pagina() const { return pagina_; }

private:
    core::Contesto& ctx_;
    core::ControlloStampa& vsp_;
    const FormatoRegistro& f_;
    const OpzioniRegistro& o_;
    int32_t pagina_;
    std::string titolo_;
    std::string ultimo_numero_ = "0";
    bool chiusa_ = false;
};

// The rate written back plainly: 22, 4.5, 0.
std::string aliquota_semplice(double aliquota);
// A stored number ("00012") as a whole number without leading zeros ("12"); "0" for zeros or no digits.
std::string numero_semplice(const std::string& numero);
// An amount as "######0.00", nothing when it is 0.
std::string semplice_o_vuoto(core::Valuta v);
// A totals row: the label padded to 17, then each amount "###,###,##0.00" right-aligned in 14.
std::string riga_totali_registro(const std::string& etichetta, const std::vector<core::Valuta>& importi);

// The label of a totals row: the slot's rate in four columns and 13 blanks, or its description when the rate is 0.
std::string etichetta_aliquota(const core::RecCodiceIva& codice);

// The amount columns of a sales or purchase line: taxable right-aligned in `larghezza_imponibile`, a blank, the
// rate in four columns (right- or left-aligned), VAT in 10, the line's total in 11, a blank and the note.
std::string importi_riga(core::Valuta imponibile, core::Valuta iva, const std::string& aliquota,
                         std::size_t larghezza_imponibile, bool aliquota_a_destra, const std::string& nota);


// Reads made for each printed line: each key is read once per run, and the read's status is reported on every
// line that needs it, so that a failure is said as often as the register meets it.
class LettureRighe {
protected:
    LettureRighe(core::Contesto& ctx, int archivio, int posizione)
        : ctx_(ctx), archivio_(archivio), posizione_(posizione) {}
    // The status of the read of `chiave` and the text it gave; `leggi` reads it the first time.
    const std::pair<int, std::string>& letto(const std::string& chiave,
                                             const std::function<int(std::string&)>& leggi);
    core::Contesto& ctx_;

private:
    int archivio_, posizione_;
    std::map<std::string, std::pair<int, std::string>> letti_;
};

// The VAT code of each printed line; a code civa lacks is also warned of on every line that carries it.
class CodiciRighe : LettureRighe {
public:
    CodiciRighe(core::Contesto& ctx, const FormatoRegistro& f);
    // A reprint (`o.numeri_prima`) names the codes as the table stood when the settlement printed for good
    // over its month went out, by the codes that print kept, where one did: made again from the files, it
    // prints the descriptions its first print printed, not today's. Where none did, a code takes its
    // description from another settlement printed for good that kept it with the line's rate and share, of
    // any period and of any company of the folder (they share the table), the one that went out nearest the
    // first print. Where none kept it, a code that `oggi` (the table as it stands) lacks, or holds with another
    // rate or share than the line's, had another description when the line was printed, which nothing kept:
    // the line names it by its own figures. False when the year's prints could not be read (reported).
    bool come_la_prima(const OpzioniRegistro& o, const TabellaRegistro* oggi = nullptr);
    // The description of the code of a line registered at rate `aliquota` with share `indetraibile` (none for
    // a line that carries no share); nothing for a code civa lacks, never the note of another line.
    std::string nota(const std::string& codice_iva, const std::string& aliquota = {},
                     std::optional<int16_t> indetraibile = std::nullopt);
    // The codes a reprint named by the line's figures, their first print's description kept nowhere; each
    // once.
    const std::vector<std::string>& non_ridati() const { return non_ridati_; }

private:
    std::optional<TabellaRegistro> stampati_;
    std::vector<TabellaRegistro> altri_;  // kept by other settlements, the nearest the first print first
    std::optional<TabellaRegistro> oggi_;  // a reprint whose month no print kept the codes of
    std::vector<std::string> non_ridati_;
};

// The closing lines of a reprint that named the codes `codici` by its lines' figures; none when it named
// none.
std::vector<std::string> righe_codici_non_ridati(const std::vector<std::string>& codici);

// The customer or supplier of each printed line.
class ContiRighe : LettureRighe {
public:
    ContiRighe(core::Contesto& ctx, const FormatoRegistro& f);
    // The party's name; blank when it cannot be read, never the name of another line.
    std::string nome(const std::string& codice);
};

// The numbering gap warning between two printed documents ("Salto fattura dal numero: 5- 8"); the first of the
// month (previous "0") and further lines of one document give none.
void controlla_salto(core::Contesto& ctx, const char* testo, const std::string& precedente,
                     const std::string& attuale);

// The month a counter's text names, read as a number as the dialog reads it: 1-12, 0 for none.
int numero_mese(const std::string& testo);
// Its name ("Marzo"); empty for none.
std::string nome_mese(const core::Contesto& ctx, const std::string& testo);
// The month after `mese` ("01".."12"); none after December or for a text that names no month.
std::optional<std::string> mese_successivo(const std::string& mese);

// "fino a Marzo", "fino ad Aprile"
std::string fino_al_mese(const std::string& nome);
// "registro iva vendite (sezione 1)": the register and section as messages name them.
std::string nome_registro(const FormatoRegistro& f, const std::string& sezione);

// This book's prints that went out ("stampata"), in key order, as the year's record of prints holds them: none
// in a year that has no record yet. A failed read is reported at `posizione` and its status returned.
int leggi_stampate(core::Contesto& ctx, const std::string& libro, std::vector<core::RecStampaDefinitiva>& stampate,
                   int posizione);
inline constexpr int POSIZIONE_LETTURA_STAMPATE = 4349;
// The last page of a register printed for good among `stampate`, its prints that went out: 0 when none of them
// numbered its pages.
int32_t ultima_pagina(const std::vector<core::RecStampaDefinitiva>& stampate);
// The register's last print for good among `stampate`: the first print of its latest month; none before the
// first.
const core::RecStampaDefinitiva* ultima_stampa(const std::vector<core::RecStampaDefinitiva>& stampate);

// The first month of a definitive print after the register printed for good up to `mese`: January before the
// first; none after December.
std::optional<std::string> primo_mese_non_stampato(const std::string& mese);
// The register's rule of what comes next: a definitive print goes on with the section's register as it
// stands, `mese` its last month printed for good ("" never), `pagina` its last page (0 none). It prints the
// month after it, so that no month is left out of the book, and, once a page is recorded, numbers from the
// page after it. The year's first print numbers its pages from where the user says, never from 0 (a register
// carried on from elsewhere) and prints January, or a later month only when the section has no line in the
// months before it (they were kept elsewhere). A month the register already holds is a reprint, numbered as
// its first print by the sequence that stores it: not checked here. The refusal, one message naming the month
// and the page when both are wrong, empty for none; a failed read of the register is reported and refuses.
std::string seguito_registro(core::Contesto& ctx, const FormatoRegistro& f, const OpzioniRegistro& o,
                             const std::string& mese, int32_t pagina);

// The documents of section `sezione` in the months printed for good up to `mese` that no print of the
// register holds (`stampate`: its prints that went out), each named as the register names it, in the
// register's order. A month whose print was recorded before prints kept their entries, or printed before
// prints were recorded at all, holds its lines whole. A failed read is reported and its status returned.
int documenti_non_stampati(core::Contesto& ctx, const FormatoRegistro& f, const std::string& sezione,
                           const std::string& mese, const std::vector<core::RecStampaDefinitiva>& stampate,
                           std::vector<DocumentoAtteso>& documenti);
// `documenti_non_stampati` up to the register's last month printed for good (`stampate`), split: those another
// book's print holds, which can no longer move (`separa_fermi`), the register's next print takes, before its own
// month's (`presi`); for the others it waits (`attesi`). A failed read is reported and its status returned.
int documenti_fuori_registro(core::Contesto& ctx, const FormatoRegistro& f, const std::string& sezione,
                             const std::vector<core::RecStampaDefinitiva>& stampate,
                             std::vector<DocumentoAtteso>& attesi, std::vector<DocumentoAtteso>& presi);
// The numbers of the documents a definitive print of `o` takes before its month's (`presi` of
// `documenti_fuori_registro`; none for a reprint, which prints what its first print held), their names into
// `o.presi`. A failed read is reported and its status returned.
int numeri_presi(core::Contesto& ctx, const FormatoRegistro& f, const OpzioniRegistro& o,
                 std::set<std::string>& numeri);
// What a definitive print says of the documents it took before its month's though of months printed.
std::string testo_documenti_presi(const FormatoRegistro& f, const std::string& sezione,
                                  const std::vector<std::string>& presi);
// The documents of month `mese` of the register of `sezione` whose postings the journal waits for (`attesi`): a
// print that held one would leave it where no revision can move it. A failed read is reported and its status
// returned.
int documenti_del_mese_attesi(core::Contesto& ctx, const FormatoRegistro& f, const std::string& sezione,
                              const std::string& mese, const AttesiDalGiornale& attesi,
                              std::vector<DocumentoAtteso>& documenti);

// "Il registro è stato stampato in definitivo da un'altra postazione fino al mese di Marzo: ripetere la stampa
// da Aprile"; a register printed to December has nothing left to print again.
std::string testo_registro_stampato_altrove(const core::Contesto& ctx, const std::string& mese);

// A section's month as a definitive register print stores it, through core::stampa_definitiva: the counter's
// text, read again and written in one unit of work over the month the dialog showed, the number and anything
// else the record holds kept. A month not later than the one shown asks first, and is printed again as its
// first print printed it, the stored month left as it stands. Besides `seguito_registro`, the next month
// waits while a month printed holds a document no print holds (`documenti_non_stampati`), and pages numbered
// otherwise than the register's last print numbered them ask first, No the default, before the document: a
// print that was not asked (its record stored on its own) is refused instead, since no question is put inside
// a unit of work. The register is made on `documento`, whose document a print keeps and its reprint gives back
// page for page, whatever the table or the lines say since; none only where no register is made (a month
// checked or stored on its own).
class MeseDefinitivo : public core::Definitiva {
public:
    MeseDefinitivo(core::Contesto& ctx, const FormatoRegistro& f, const OpzioniRegistro& o,
                   const std::string& mostrato, core::ControlloStampa* documento);
    // The month as it stands: read again, or stored by this print.
    const std::string& ora() const { return ora_; }
    // What the register is made with: the dialog's, or a month printed again numbered as its first print.
    const OpzioniRegistro& opzioni() const { return o_; }
    // Once the register is made: the pages of its document and the documents it printed, for the print's record.
    void fatto(std::size_t pagine, const core::ImprontaStampa& documenti);

    int rileggi() override;
    bool come_mostrato() const override { return ora_ == mostrato_; }
    std::string testo_superata() const override { return testo_registro_stampato_altrove(ctx_, ora_); }
    std::string domanda_ristampa() const override;
    int in_unita(const std::function<int()>& lavoro) override { return core::in_unita(ctx_.hnd_pr, lavoro); }
    std::string nome_libro() const override { return chiave_; }
    std::string periodo() const override { return o_.mese; }
    std::string descrizione(const std::string& mese) const override;
    std::string testo_ora() const override { return ora_; }
    std::string testo_stampa() const override { return o_.mese; }
    int scrivi_testo(core::Segnalazioni& s, const std::string& mese) override;
    std::string come_prima(const std::vector<core::RecStampaDefinitiva>& stampate) override;
    std::string fuori_seguito(const std::vector<core::RecStampaDefinitiva>& stampate) override;
    // Pages numbered otherwise than the register's last print.
    std::string domanda_seguito() const override;
    std::optional<core::FogliLibro> fogli_libro() const override;
    std::string rimedio_ristampa() const override;
    bool conserva_documento() const override { return true; }
    // The month's register made again from the files as they stand, on a document of its own.
    int righe_ora(std::string& testo) override;

private:
    std::string registro() const { return nome_registro(f_, o_.sezione); }
    core::Contesto& ctx_;
    const FormatoRegistro& f_;
    OpzioniRegistro o_;
    std::string chiave_, mostrato_, ora_;
    core::RecContatore letto_;  // written back with its text alone changed
};

// Before a definitive register is made: whether the month of section `o.sezione` still stands as `letto`, the
// month the window showed. Otherwise the message, and the month stored now in `ora`.
core::EsitoDefinitiva controlla_mese_definitivo(core::Contesto& ctx, const FormatoRegistro& f,
                                                const OpzioniRegistro& o, const std::string& letto,
                                                std::string& ora);
// Stores `o.mese` as the month of section `o.sezione` printed for good, while the counter still holds `letto`.
// `ora` gets the month as it then stands: this one, or another PC's (said, nothing stored); `letto` after a
// failure, which is reported.
core::EsitoDefinitiva registra_mese_definitivo(core::Contesto& ctx, const FormatoRegistro& f,
                                               const OpzioniRegistro& o, const std::string& letto,
                                               std::string& ora);

}  // namespace vat
