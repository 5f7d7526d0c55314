#pragma once
// The VAT settlement: the pieces every settlement combines (the code slots of a run, the register scans by
// months, section and deferred mark, the classifier of deferred items, the printed sections, the receipts
// apportionment and the balance) and the periodic settlement of a month or quarter, which, run as definitive,
// stores the period's balance in "si" for the next period once its document went out.
#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/print/avvisi_stampa.h"
#include "core/print/stampa.h"
#include "core/stampe_tenute.h"
#include "core/store/records/iva_acquisti.h"
#include "core/store/records/iva_corrispettivi.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/records/iva_vendite.h"
#include "core/store/store.h"
#include "core/valuta.h"
#include "vat/codici_registrati.h"
#include "vat/liquidazione_cifre.h"
#include "vat/saldi.h"
#include "vat/situazione.h"
#include "vat/stampa_registri.h"

namespace vat {

inline constexpr int LARGHEZZA_RIGA_INTESTAZIONE = 91;
inline constexpr int LARGHEZZA_RIGA_SEZIONE = 50;
inline constexpr int LARGHEZZA_RIGA_SEZIONE_DESCRIZIONI = 65;  // the periodic settlement with the descriptions
inline constexpr int COLONNA_DESCRIZIONE = 17;
inline constexpr int COLONNA_IMPORTO = 14;
inline constexpr int COLONNA_SALDO = 15;

inline constexpr const char* MSG_IMPORTO_MANCANTE = "Non è stato inserito l'importo";
inline constexpr const char* MSG_VENTILAZIONE_NULLA = "Totale acquisti per la ventilazione nullo";
inline constexpr const char* TITOLO_LIQUIDAZIONE = "LIQUIDAZIONE IVA  ";

// Report positions.
inline constexpr int POSIZIONE_CODICI_LIQUIDAZIONE = 1100;  // slot 0 of the table load
inline constexpr int POSIZIONE_SALDI_LIQUIDAZIONE = 1090;   // the read of "si" at the start
inline constexpr int POSIZIONE_SCANSIONE_LIQUIDAZIONE = 1091;  // + 0 ia, 1 if, 2 iv, 3 is, 4 ic
inline constexpr int POSIZIONE_VENTILAZIONE_MENSILE = 995;     // quarters 996-999
inline constexpr int POSIZIONE_SALDO_LETTURA = 1001;
inline constexpr int POSIZIONE_SALDO_SCRITTURA = 1000;

// ---- Sums by code ----

// Which register lines a scan takes: months by their stored month, both bounds included.
struct FiltroRegistro {
    std::string mese_da = "01";
    std::string mese_a = "12";
    std::string sezione;     // "" every section; "1".."9" that section alone
    bool differite = false;  // lines with the deferred mark count too
    std::set<std::string> presi;  // documents of earlier months taken too, by settlement key (PeriodoIva::presi)
    // A period settled for good: all it counts (PeriodoIva::tenute).
    std::optional<std::set<std::string>> tenute;
    // The settlement's period (PeriodoIva::nome): a line that carries a period counts in that one alone; settled
    // for good (PeriodoIva::stampato), it counts those alone.
    std::string periodo;
    bool stampato = false;
};
FiltroRegistro filtro_periodo(const PeriodoIva& p, const std::string& sezione = {});

// The scans read only the fields they use. Each returns 0, or the status that stopped it, reported (operation
// 5 on the file's archive, at POSIZIONE_SCANSIONE_LIQUIDAZIONE + n): the caller then prints nothing of it.
// Each line adds to its code as `codici` says it counts (a code it lacks adds nothing). `ogni_riga`, when given,
// also sees every line that counts.
int somma_acquisti(core::Contesto& ctx, const CodiciRegistrati& codici, const FiltroRegistro& f, SommeCodici& s,
                   const std::function<void(const core::RecIvaAcquisti&)>& ogni_riga = {});
int somma_vendite(core::Contesto& ctx, const CodiciRegistrati& codici, const FiltroRegistro& f, SommeCodici& s,
                  const std::function<void(const core::RecIvaVendite&)>& ogni_riga = {});
// Every receipts line that `sel` keeps, with the fields it reads.
int scorri_corrispettivi(core::Contesto& ctx, const core::Selezione<core::RecIvaCorrispettivi>& sel,
                         const std::function<void(const core::RecIvaCorrispettivi&)>& per_riga);
// Lines with an empty code are left out.
int somma_corrispettivi(core::Contesto& ctx, const CodiciRegistrati& codici, const FiltroRegistro& f, SommeCodici& s);

// ---- Deferred items ----

enum class ClasseSospesa {
    Fuori,       // not of this period
    NelPeriodo,  // settled in the period: collected or paid in it, dated in it or before, or collected before
    Successiva,  // dated in the period, collected or paid after it or not yet
};
// `data_riferimento` is the document date of a sales item, the registration date of a purchase item.
ClasseSospesa classifica_sospesa(const PeriodoIva& p, const std::string& data_riferimento,
                                 const std::string& data_incasso);

struct SommeSospese {
    core::Valuta imponibile_periodo, imposta_periodo;
    core::Valuta imponibile_successivo, imposta_successiva;
};
enum class LatoSospese { Acquisti, Vendite };
// The date every settlement, of a period or of the year, refers an item of `lato` to: the registration of a
// purchase's, the document of a sale's (`core::data_riferimento_sospesa`).
std::string core::RecIvaSospesa::*data_riferimento(LatoSospese lato);
// Every item of "if" (purchases) or "is" (sales) that `sel` keeps, with the fields it reads; the file is created
// when missing. 0, or the status that stopped the scan, reported.
int scorri_sospese(core::Contesto& ctx, LatoSospese lato, const core::Selezione<core::RecIvaSospesa>& sel,
                   const std::function<void(const core::RecIvaSospesa&)>& per_voce);
// The items of "if" (by registration date) or "is" (by document date), of one section or of all; the file
// is created when missing.
int somma_sospese(core::Contesto& ctx, LatoSospese lato, const PeriodoIva& p, const std::string& sezione,
                  SommeSospese& s);

// ---- The print ----

// The settlement's print on the register-print frame: header, rules, the rows of the sections. The document is
// dropped unless `chiudi` ends it.
class StampaLiquidazione {
public:
    StampaLiquidazione(core::Contesto& ctx, core::ControlloStampa& vsp, const FormatoRegistro& f,
                       const OpzioniRegistro& o, int larghezza_sezione, bool descrizioni);
    // The page header and a line of one blank.
    void intestazione();
    void riga(const std::string& testo) { s_.riga(testo); }
    void nuova_pagina();
    std::string riga_sezione() const;
    std::string riga_importi() const;
    bool descrizioni() const { return descrizioni_; }
    void chiudi() { s_.chiudi(); }

private:
    OpzioniRegistro o_;  // the frame keeps a reference: held here for the whole run
    StampaRegistro s_;
    int larghezza_sezione_;
    bool descrizioni_;
};

std::string riga_aliquota(const core::RecCodiceIva& codice, core::Valuta imponibile, core::Valuta imposta,
                          bool descrizione);
std::string riga_esente(const std::string& descrizione, core::Valuta imponibile, int larghezza = COLONNA_DESCRIZIONE);
// `etichetta` in the 17 columns before the amounts ("Totale" in the annual settlement with deferred VAT).
std::string riga_totale(core::Valuta imponibile, core::Valuta imposta, const std::string& etichetta = {});

// How a settlement prints its exempt section ("ESENTE - NON SOGGETTO").
struct FormatoEsenti {
    int descrizione;           // columns of a row's description
    int importo;               // columns of its amount
    const char* intestazione;  // the column heading
    const char* etichetta_totale;
    int righe_finali;  // lines of one blank after the section
};
extern const FormatoEsenti ESENTI_PERIODICA;  // 17 + 14, one blank line
extern const FormatoEsenti ESENTI_ANNUALE;    // 15 + 14, two blank lines (also the single section)
extern const FormatoEsenti ESENTI_DIFFERITA;  // 25 + 16, "Totale"
// A line of two blanks, the section, the rows of the codes with a taxable amount at rate 0. Returns the total.
core::Valuta stampa_esenti(StampaLiquidazione& s, const SommeCodici& somme, const FormatoEsenti& f);
// A label of 19 characters and the amount right-aligned in 15.
std::string riga_saldo(const std::string& etichetta, core::Valuta importo);

struct TotaliSezione {
    core::Valuta imponibile, imposta;
};

inline constexpr const char* INTESTAZIONE_ALIQUOTE = "Aliquota             Imponibile       Imposta";
// A section's title, rule, subtitle and column heading.
void testata_sezione(StampaLiquidazione& s, const std::string& titolo, const std::string& sottotitolo);
// The rate rows of the rated codes with amounts, deductible ones or the non-deductible ones, then the rule and
// the total line. Returns the totals.
TotaliSezione stampa_aliquote(StampaLiquidazione& s, const SommeCodici& somme, bool indetraibili,
                              const std::string& etichetta_totale = {});

// "IVA ACQUISTI": normal, non-deductible and exempt sections; the deferred VAT deducted now is added to the
// normal total. Returns the deductible VAT.
core::Valuta stampa_acquisti(StampaLiquidazione& s, const SommeCodici& somme, const SommeSospese& sospese,
                             const FormatoEsenti& esenti = ESENTI_PERIODICA);
// "IVA VENDITE" with the deferred VAT due now, then the exempt sales. Rows of a non-deductible rated code
// are left out. Returns the sales VAT.
core::Valuta stampa_vendite(StampaLiquidazione& s, const SommeCodici& somme, const SommeSospese& sospese,
                            const FormatoEsenti& esenti = ESENTI_PERIODICA);
// "CORRISPETTIVI", the descriptions after the rows when asked. Returns the receipts VAT.
core::Valuta stampa_corrispettivi(StampaLiquidazione& s, const SommeCodici& somme, bool descrizioni);

// ---- Receipts apportionment ----

struct VoceVentilazione {
    double aliquota = 0;
    core::Valuta imponibile;  // four decimals
    core::Valuta imposta;     // to the cent
};
// The purchases of the period's months taken into the apportionment: lines that count, as `codici` says,
// deductible and rated, their code not one of `esclusi` (compared folded, as the lines carry theirs). `posizione`
// is no longer read: every line answers from what it carries.
int somma_acquisti_ventilazione(core::Contesto& ctx, const CodiciRegistrati& codici, const FiltroRegistro& f,
                                const std::array<std::string, 5>& esclusi, int posizione, SommeCodici& s);
// One row per code with purchases: share = (taxable + VAT) × amount ÷ purchases total, less its VAT at the
// code's rate, kept at four decimals; its VAT to the cent. None when the purchases total is not above 0.
std::vector<VoceVentilazione> ripartisci_corrispettivi(const SommeCodici& acquisti, core::Valuta importo);
// "VENTILAZIONE IVA CORRISPETTIVI". Returns the receipts VAT: the sum of the rows' rounded VAT.
core::Valuta stampa_ventilazione(StampaLiquidazione& s, const std::vector<VoceVentilazione>& voci,
                                 bool acquisti_nulli, int righe_finali = 1);

// ---- Balance ----

struct DatiSaldo {
    core::Valuta precedente, acquisti, vendite, corrispettivi;
    bool arrotonda = false;                      // to whole euros
    std::optional<int> pro_rata;                 // percentage 0-100
    std::optional<core::Valuta> tasso_interessi; // percentage
    core::Valuta minimo;                         // importo_minimo_iva
};
struct Saldo {
    core::Valuta precedente, acquisti, detraibile, vendite, corrispettivi;
    core::Valuta saldo;  // a credit when not negative
    std::optional<int> pro_rata;
    std::optional<core::Valuta> interessi;  // only on a debit above the minimum
    core::Valuta totale_a_debito;
    bool mostra_corrispettivi = true;  // the "Iva corrispettivi:" line
};
Saldo calcola_saldo(const DatiSaldo& d);
// The balance block, its rules and the blank line after it.
void stampa_saldo(StampaLiquidazione& s, const Saldo& saldo);
// What a definitive run stores: a credit or a debit below the minimum; 0 otherwise.
core::Valuta saldo_da_registrare(const Saldo& saldo, core::Valuta minimo);
// The listing of the period's operations whose VAT falls in later periods.
void stampa_successive(StampaLiquidazione& s, const SommeSospese& acquisti, const SommeSospese& vendite);
// The two note lines, each when not empty, cut to 80 characters.
void stampa_note(StampaLiquidazione& s, const std::string& nota1, const std::string& nota2);

// The four settlements: their print frame (title indent, report positions of the code table).
enum class TipoLiquidazione { Periodica, Annuale, AnnualeDifferita, Registro };
const FormatoRegistro& formato_liquidazione(TipoLiquidazione tipo);

// The VAT code slots of a settlement run. A failed read stops the load: reported once (at the slot's position),
// nothing returned, and the run prints nothing.
std::optional<TabellaRegistro> carica_codici_liquidazione(core::Contesto& ctx,
                                                          TipoLiquidazione tipo = TipoLiquidazione::Periodica);
// Fields 1-13 of "si". A failed read (the record missing included) is reported once, at `posizione`, and
// gives nothing: never zeros, which would drop a previous credit.
std::optional<core::RecSaldiIva> leggi_saldi_liquidazione(core::Contesto& ctx,
                                                          int posizione = POSIZIONE_SALDI_LIQUIDAZIONE);

// ---- The periodic settlement (LIQIVA) ----

inline constexpr int MAX_NOTA = 80;
inline constexpr int MAX_TASSO_INTERESSI_CENTESIMI = 9999;  // 99,99 %
inline constexpr int MAX_PRO_RATA = 100;

struct OpzioniLiquidazione {
    TipoPeriodo tipo = TipoPeriodo::Mensile;
    int numero = 1;  // month 1-12 or quarter 1-4
    bool definitiva = false;
    bool ventilazione = false;
    bool anteprima = false;
    bool intestazione = true;
    bool interessi = false;
    bool arrotonda = false;
    bool pro_rata = false;
    bool descrizioni = false;
    core::Valuta importo_corrispettivi;
    std::array<std::string, 5> codici_esclusi;
    int righe_salto = 0;
    core::Valuta tasso_interessi;
    int percentuale_pro_rata = 0;
    std::string nota1, nota2;
};

enum class EsitoLiquidazione {
    Stampata,   // the document is ended (printed, out of preview; held when definitive)
    Rifiutata,  // the check of OK said why; nothing started
    Fallita,    // a file could not be read whole: reported, the document dropped, nothing written
};
struct RisultatoLiquidazione {
    EsitoLiquidazione esito = EsitoLiquidazione::Fallita;
    Saldo saldo;
    core::Valuta da_registrare;  // the periodic settlement: what a definitive run stores
    // The fields of "si" the run carried in and settles, as it read them: its store goes on only while they
    // still hold these.
    std::vector<CampoLetto> saldi_letti;
    // A definitive run: the documents it counted, entry by entry (core::ImprontaStampa::testo), kept with its
    // print so that a document of a settled period that no settlement counted is found.
    std::string impronta;
    // The documents of earlier periods it counted (`periodo_da_liquidare`), in words, as its print names them.
    std::vector<std::string> presi;
    // A definitive run: the codes it counted by and its balance (`testo_cifre`), kept with its print.
    std::string cifre;
};

// Period `numero` of kind `tipo` as its settlement counts it: its months, and the entries of earlier months it
// takes (`PeriodoIva::presi`, named in `nomi` in the registers' order). A period settled for good takes those its
// print holds, so that it is made again as it went out. Another takes, when the settlements go on to it (no later
// period settled, none before it waiting: `periodo_in_attesa`), the late documents of the periods settled before
// it that another book's print holds (`documenti_fuori_liquidazione`): they can no longer move, and no other
// settlement would take them. A failed read is reported and its status returned.
int periodo_da_liquidare(core::Contesto& ctx, TipoPeriodo tipo, int numero, PeriodoIva& p,
                         std::vector<std::string>* nomi = nullptr);
// What the print and the window say of the documents of earlier periods a settlement counted (`presi`).
std::vector<std::string> righe_documenti_presi(const std::vector<std::string>& presi);
std::string testo_liquidazione_presi(const core::Contesto& ctx, TipoPeriodo tipo, int numero,
                                     const std::vector<std::string>& presi);

// "LIQUIDAZIONE IVA  Mese: Marzo  Anno: 2024" or "LIQUIDAZIONE IVA  1° Trimestre  Anno: 2024".
std::string titolo_liquidazione(const core::Contesto& ctx, TipoPeriodo tipo, int numero);

// The apportionment without an amount above 0: its message ("Errore"), and false.
bool controlla_importo_ventilazione(core::Contesto& ctx, bool ventilazione, core::Valuta importo);

// The check of OK: the apportionment without an amount above 0 is refused with its message ("Errore"); values
// no form can give (period, blank lines, rates out of range) are refused with none.
bool controlla_liquidazione(core::Contesto& ctx, const OpzioniLiquidazione& o);

// One press of OK of LIQIVA: the check, then the settlement on `vsp`. A period settled for good counts the
// lines that carry it, by what they carry and named by the codes its print kept (`CifreLiquidazione`), its
// deferred VAT and the balance carried in as its print showed them, not as the items and balances are now. A definitive run ends its document held,
// not printed, and stores nothing: its caller sends the document out and, once it went out, stores the balance
// with `registra_liquidazione`.
RisultatoLiquidazione liquida_periodo(core::Contesto& ctx, core::ControlloStampa& vsp,
                                      const OpzioniLiquidazione& o);
// The VAT situation of period `numero` of kind `tipo`: as its print showed it, settled for good with its figures
// kept; otherwise worked out (`calcola_situazione`) with the documents of settled periods its settlement takes.
// Nothing when a read failed, which is reported.
std::optional<SituazioneIva> situazione_del_periodo(core::Contesto& ctx, TipoPeriodo tipo, int numero);
// A settlement period as the record of prints names it: "M01".."M12", "T1".."T4"; and in words: "Gennaio",
// "1° trimestre".
std::string periodo_liquidazione(TipoPeriodo tipo, int numero);
using core::nome_periodo_liquidazione;

// ---- What a definitive settlement goes on with ----
// A year is settled for good by one kind, months or quarters: the two keep their balances in the same fields.
// Each period carries the balance of the one before, so a definitive settlement waits for every earlier period
// of the year that has something to settle. `stampate` are the settlement's prints that went out.

// The kind the year is settled by for good; none before its first definitive settlement.
std::optional<TipoPeriodo> tipo_liquidato(const std::vector<core::RecStampaDefinitiva>& stampate);

// What the year holds for the settlement of its periods.
struct ContenutoAnno {
    std::array<bool, 13> mesi_con_iva{};  // [1..12]: a register line of the month, a deferred item dated or
                                          // collected or paid in it
    core::RecSaldiIva saldi;
};
// Reads the registers, the deferred items and the balances; a failed read is reported and its status returned.
int leggi_contenuto_anno(core::Contesto& ctx, ContenutoAnno& c);

// Why a period waits.
enum class Attesa { Nessuna, Registrazioni, Saldo };
struct PeriodoInAttesa {
    int numero = 0;  // 0: none
    Attesa perche = Attesa::Nessuna;
};
// The first period of kind `tipo` before `numero`, after the last one settled for good before it (those
// before are closed: settled, or passed over with nothing to settle), that holds VAT entries, or a balance to
// carry on: the one it carries in is not 0 and no field from its own up to that of `numero - 1` holds a
// balance that takes its place (a balance set by hand there).
PeriodoInAttesa periodo_in_attesa(const ContenutoAnno& c, TipoPeriodo tipo, int numero,
                                  const std::vector<core::RecStampaDefinitiva>& stampate);

// The refusal of a definitive settlement of period `numero` of kind `tipo` that is not a reprint: the year
// settled for good by the other kind, a later period settled for good (it carried the balance without this
// one's: a document of a settled period is dated in the first period not settled), a document of a period
// settled for good or passed over that no settlement counted and that can still move (named, with the first period
// not settled to date it in; one another book's print holds this settlement takes: `periodo_da_liquidare`), or an
// earlier period waiting, named; empty when it goes on. A failed read of the year is reported, and refuses with a text that
// says no more than the read's report.
std::string fuori_seguito_liquidazione(core::Contesto& ctx, TipoPeriodo tipo, int numero,
                                       const std::vector<core::RecStampaDefinitiva>& stampate);

struct PeriodoLiquidazione {
    TipoPeriodo tipo = TipoPeriodo::Mensile;
    int numero = 1;
};
// The period the settlement goes on with, for a window to propose: of the kind the year is settled by (`tipo`
// before its first), the first one a definitive settlement is accepted for that holds VAT entries, carries a
// balance in or follows the last settled for good, never one before the last settled for good. None when the
// year has nothing of the kind, or once it is settled to its end; a failed read is reported and gives none.
std::optional<PeriodoLiquidazione> liquidazione_da_proporre(core::Contesto& ctx, TipoPeriodo tipo);

// What a definitive run stores, for core::stampa_definitiva: the period's field of "si", set from the run once
// the run has made its document. The fields the run carried in and settles are checked in the unit that stores:
// another PC that stored either since (said: the document printed is not the settlement of what is stored)
// leaves the record as it is.
// The same unit writes the period on every register line the settlement counted (`segna_righe_liquidate`). A period
// settled for good already asks first; printed again, it gives back what it printed and stores nothing: neither its
// balance nor the lines' period is written again. Any other period goes only as fuori_seguito_liquidazione says,
// whoever calls the sequence.
class SaldoLiquidazione : public SaldoIva {
public:
    SaldoLiquidazione(core::Contesto& ctx, const OpzioniLiquidazione& o);
    void da_liquidazione(const RisultatoLiquidazione& r);

    std::string nome_libro() const override { return core::LIBRO_LIQUIDAZIONE; }
    // "M01".."M12", "T1".."T4"
    std::string periodo() const override;
    std::string descrizione(const std::string& periodo) const override;
    std::string domanda_ristampa() const override;
    // Inside the unit: the balance, then the period on the lines the settlement counted.
    int scrivi_testo(core::Segnalazioni& s, const std::string& testo) override;
    // The year's kind and the earlier periods waiting, as fuori_seguito_liquidazione says.
    std::string fuori_seguito(const std::vector<core::RecStampaDefinitiva>& stampate) override;
    // Refused by the rule of what comes next (not by a failed read): the window proposes the period that does.
    bool rifiutata_dalla_regola() const { return rifiutata_dalla_regola_; }
    // Refused by a failed read of the year, which its reader reported.
    bool rifiuto_detto() const override { return rifiuto_detto_; }
    // The documents the period counts as the registers and deferred items hold them now.
    int righe_ora(std::string& testo) override;

  private:
    // "Gennaio", "1° trimestre"
    std::string nome_periodo(const std::string& periodo) const;
    core::Contesto& ctx_;
    OpzioniLiquidazione o_;
    bool rifiutata_dalla_regola_ = false;
    bool rifiuto_detto_ = false;
};
// Inside the unit that stores the settlement of period `numero` of kind `tipo` for good: the period ("M03", "T1")
// is written on each register line it counts (`periodo_da_liquidare`) that carries none yet, which from then on
// counts in it alone. The status of a failed read or write, unreported.
int segna_righe_liquidate(core::Contesto& ctx, TipoPeriodo tipo, int numero);
// The store of a definitive run whose document went out, as SaldoLiquidazione says. Failures are reported.
EsitoSaldo registra_liquidazione(core::Contesto& ctx, const OpzioniLiquidazione& o, const RisultatoLiquidazione& r);

}  // namespace vat
