#pragma once
// Account cards: the lines of a sub-account, customer, supplier or agent from a date as the card on screen lists
// them, the lines of the posting a card line belongs to, the document whose image a line names; and the card print
// ("SCHEDA CONTABILE") of one account, or of every sub-account, customer or supplier, with a running balance.
// Everything here only reads.
//
//   std::vector<reports::RigaScheda> righe;
//   if (reports::righe_scheda(ctx, "00120", "20240301", righe) != core::STATO_OK) return;  // reported
//   reports::righe_movimento(ctx, righe[0].chiave);        // the posting's lines, 73 characters each
//   reports::immagine_riga(ctx, righe[0].chiave);          // (side, register, number) of an invoice or credit note
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "accounts/voci.h"
#include "core/contesto.h"
#include "core/print/stampa.h"
#include "core/store/records/mov_contabile.h"
#include "core/valuta.h"

namespace reports {

// Where failed reads are reported.
inline constexpr int POSIZIONE_LETTURA_SCHEDA = 1090;   // the card's lines
inline constexpr int POSIZIONE_CONTROLLO_ANNO = 1041;   // the year control record of the print
inline constexpr int POSIZIONE_CONTO_DETTAGLIO = 1096;  // the account of the card window

inline constexpr const char* TITOLO_SCHEDA = "Scheda Contabile";

// Kinds that have a card: "s", "c", "f", "ag" (ledgers "m" and accounts "cc" have none).
bool ha_scheda(const std::string& tipo_conto);
// The chart entry named `nome` (index 1, exactly, case and trailing blanks aside) when it has a card.
std::optional<accounts::VoceTrovata> conto_con_scheda(core::Contesto& ctx, const std::string& nome);

// The four stored year figures as the labels show them ("###,###,##0.00", own sign): opening balance, debit and
// credit totals, closing balance.
std::array<std::string, 4> saldi_scheda(const core::RecPianoConti& voce);

// One card line: its key (the line number) and its seven cells (date, document number, document date, protocol,
// description, debit, credit).
struct RigaScheda {
    std::string chiave;
    std::array<std::string, 7> celle;
};
std::array<std::string, 7> celle_scheda(const core::RecMovContabile& r);

// Every line of account `codice` dated `dalla` ("yyyymmdd") or later, by date and then line number. A failed read
// is reported and leaves `out` empty; its status is returned.
int righe_scheda(core::Contesto& ctx, const std::string& codice, const std::string& dalla,
                 std::vector<RigaScheda>& out);

// A posting line, 73 characters: the account's name (cut to 30), debit and credit right-aligned in 14 (blank when
// 0; a wider amount pushes the line), ten blanks, the account's code.
std::string riga_movimento(const std::string& nome, double dare, double avere, const std::string& codice);
// The lines of the posting that line `chiave` belongs to, in line-number order; nothing when the line is gone.
std::vector<std::string> righe_movimento(core::Contesto& ctx, const std::string& chiave);
// The account code at the end of a posting line.
std::string codice_riga_movimento(const std::string& riga);

// The document whose image a line names: purchase invoices and supplier credit notes by protocol (side 1), sales
// invoices and customer credit notes by number (side 2); every other type none.
struct ImmagineDocumento {
    int16_t tipo = 0;      // 1 purchase side, 2 sales side
    int16_t registro = 0;  // the VAT register 1-9
    double numero = 0;     // protocol or document number
};
std::optional<ImmagineDocumento> immagine_documento(const core::RecMovContabile& r);
// The same for line `chiave` (nothing when it is gone).
std::optional<ImmagineDocumento> immagine_riga(core::Contesto& ctx, const std::string& chiave);
// Hands the document to the image viewer through the shared state: it shows it as it loads.
void consegna_immagine(core::Contesto& ctx, const ImmagineDocumento& d);

// ---- The card print

enum class SchedeDaStampare { Uno, Sottoconti, Clienti, Fornitori };

struct OpzioniSchede {
    SchedeDaStampare quali = SchedeDaStampare::Uno;
    std::string codice;         // the account of `Uno`
    std::string dalla, alla;    // "yyyymmdd"; an empty `dalla` is the account's first line
    std::string dalla_testo, alla_testo;  // as typed, printed in the header
    bool solo_saldo_non_zero = false;     // the stored closing balance is not 0
    bool solo_movimentati = false;        // the stored year totals are not both 0
    std::string oggi;           // "dd/mm/yyyy", printed in the header
};

// `n` macrons, the rule of the card and statement prints.
std::string regola_macron(std::size_t n);
// 96 macrons.
std::string regola_scheda();
// Header line 2 with the page mark ("Pag. 1", then "Pag.  2").
std::string titolo_scheda(const std::string& oggi, const std::string& dalla_testo, int pagina);
// A line's two printed lines; the balance after it.
std::array<std::string, 2> righe_stampa_scheda(const core::RecMovContabile& r, core::Valuta saldo);
// The closing block's four lines between its rules.
std::array<std::string, 4> totali_scheda(core::Valuta dare, core::Valuta avere, const core::RecPianoConti& voce);

// Builds the document on `vsp` and ends it. False when a read failed (reported): the document is dropped.
bool stampa_schede(core::Contesto& ctx, core::ControlloStampa& vsp, const OpzioniSchede& o);

}  // namespace reports
