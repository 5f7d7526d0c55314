#pragma once
// The VAT code table "civa": 36 slots keyed "0" and "01".."35", kept open in ctx.hnd_civa. The reads every
// caller makes (a slot, the used slots in order, a code through its index), the table as its form edits it,
// and the two computations every register line needs (the rate text and the VAT of a row).
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/errori.h"
#include "core/store/records/codice_iva.h"
#include "core/store/store.h"
#include "core/valuta.h"

namespace vat {

inline constexpr int NUMERO_SLOT = 36;
inline constexpr int16_t IVA_INDETRAIBILE_TOTALE = 100;
// What the table form accepts.
inline constexpr int LUNGHEZZA_DESCRIZIONE_IVA = 15;
inline constexpr const char* TITOLO_ERRORE = "Errore";

// Report positions of the table form (loading and saving) and of the table view, for slot 0; see posizione_slot.
inline constexpr int POSIZIONE_CARICA_TABELLA = 164;
inline constexpr int POSIZIONE_REGISTRA_TABELLA = 139;
inline constexpr int POSIZIONE_VISTA_TABELLA = 114;

// Key of slot n (0-35): "0" for the first, then "01".."35".
std::string chiave_slot(int n);
// The report position of slot n from the base of slot 0: base + n up to slot 24, base - 10 + n for 25-34,
// base + 24 for 35 (the numbering the table's readers have always used).
int posizione_slot(int base, int n);
// How many characters of a code index 1 tells apart (what the code box accepts).
int lunghezza_codice();
// A code as index 1 compares it: capitals, trailing blanks dropped, the index's length.
std::string codice_piegato(const std::string& codice);

// Reads slot n into `rec`; the status is returned unreported. On a status other than 0 `rec` is left as it was.
int leggi_slot(core::Contesto& ctx, int n, core::RecCodiceIva& rec);

struct SlotIva {
    int slot = 0;
    core::RecCodiceIva codice;
};
// Every slot whose code is not empty, in slot order. A slot that cannot be read is reported (operation 5,
// archive 9, posizione_slot(base, n)) and left out.
std::vector<SlotIva> codici_usati(core::Contesto& ctx, int base_posizione);

// A code looked up through index 1 as typed; nothing when it is not in the table (never a record read before).
// `stato` receives the status of the read, unreported (1 for a code that is not there, or an empty one).
std::optional<core::RecCodiceIva> cerca_codice(core::Contesto& ctx, const std::string& codice, int* stato = nullptr);

// ---- The table as its form edits it ----

struct RigaTabella {
    std::string codice;       // as typed: neither trimmed nor folded
    core::Valuta aliquota;    // 0-99,9
    bool indetraibile = false;
    std::string descrizione;
};
using TabellaIva = std::array<RigaTabella, NUMERO_SLOT>;

// The 36 slots as the form shows them: a slot with an empty code, or one that cannot be read (reported with
// the loading positions), is an empty row; ticked only at exactly 100.
TabellaIva carica_tabella(core::Contesto& ctx);

struct CodiceDuplicato {
    int riga = 0;   // the first row whose code is elsewhere too
    int volte = 0;  // rows holding it, itself included
};
// The first non-empty code that another row holds as well, compared as index 1 folds them.
std::optional<CodiceDuplicato> trova_duplicato(const TabellaIva& tabella);
// "Il codice v1 è stato inserito  2 volte".
std::string testo_duplicato(const std::string& codice, int volte);

enum class EsitoTabella {
    Registrata,
    Duplicato,  // its message was shown; nothing written
    Cambiata,   // another PC changed the table since it was read: its refusal was shown; nothing written
    InUso,      // a code in use removed, renamed or given a new rate or share: its refusal was shown; nothing written
    Fallita,    // a store failure, or a count of the uses that failed, reported; nothing written
};
struct CodiceCambiato;
// Refuses a table with a code twice; then, in one unit of work and on the table and the postings as it reads them
// there, a table that another PC changed since `aperta` was read (`codici_cambiati_altrove`), then one that removes,
// renames or gives another rate or non-deductible share to a code the postings use (`cambio_rifiutato`; the first
// such code into `in_uso`); else writes row n into slot n for all 36 slots in that unit. Refusals and failures are
// shown once the unit is over.
EsitoTabella registra_tabella(core::Contesto& ctx, const TabellaIva& tabella, const TabellaIva& aperta,
                              CodiceDuplicato* duplicato = nullptr, CodiceCambiato* in_uso = nullptr);
// The same for a table made from the one stored now, read here.
EsitoTabella registra_tabella(core::Contesto& ctx, const TabellaIva& tabella, CodiceDuplicato* duplicato = nullptr,
                              CodiceCambiato* in_uso = nullptr);

// The codes (as stored, each once) of the slots stored otherwise than `aperta` shows them: what another PC saved
// since `aperta` was read, which a save of `tabella` would undo. A slot already holding what `tabella` puts there
// is left out. Reads only; nothing when a slot could not be read (reported).
std::optional<std::vector<std::string>> codici_cambiati_altrove(core::Contesto& ctx, const TabellaIva& aperta,
                                                                 const TabellaIva& tabella);
// Its refusal: "Dopo l'apertura di questa finestra un altro utente ha cambiato nella tabella i codici iva 23 e I4:
// la tabella non è stata registrata, ... Chiudere la finestra e aprirla di nuovo, poi ripetere le modifiche."
std::string testo_tabella_cambiata(const std::vector<std::string>& codici);

// ---- Codes the postings use ----

// Whether the entry rows of a posting of type `tipo` (its journal lines' document type) hold a VAT code in their
// third cell, as the document forms write them; other postings' third cell is an amount.
bool documento_con_codici(const std::string& tipo);

// The lines of one register, or the entry rows of the documents, that carry a code.
struct UsoCodice {
    // As the question names it: "del registro iva vendite", "del registro iva acquisti", "del registro dei
    // corrispettivi", or "dei documenti in prima nota" (the rows a revision loads again).
    std::string registro;
    int righe = 0;
    bool operator==(const UsoCodice&) const = default;
};
// The registers of one company's year that use a code.
struct UsoAnno {
    std::string azienda;  // the company's name
    std::string anno;
    std::vector<UsoCodice> registri;
    bool operator==(const UsoAnno&) const = default;
};

// A code the postings use that a table about to be saved changes: renamed or emptied, or kept with another rate,
// non-deductible share or description (for a code without a rate, the description says what kind it is).
struct CodiceCambiato {
    int slot = 0;
    std::string prima;  // the code as stored
    core::RecCodiceIva salvato;  // its slot as stored
    std::string dopo;   // renamed or emptied: what its slot is to hold ("" emptied); kept: the code as typed
    int riga = -1;      // the row that keeps the code with other figures; -1 when the code goes
    std::vector<std::string> figure;  // kept: what changes, as the question names it ("l'aliquota da 10% a 9%")
    bool aliquota = false, indetraibile = false;  // kept: whether its rate, its non-deductible share changes
    std::vector<UsoAnno> usi;
};
// Each stored code that `tabella` no longer holds anywhere (renamed or emptied), or holds with another rate,
// non-deductible share or description, while the postings of some company and year of the data folder use it (the
// table serves them all): its register lines, and the entry rows of the documents still in the journal, that a
// revision loads again. So too each code the table does not hold that `tabella` enters with a rate, or a share,
// other than its register lines carry (`salvato` then holds their first rate and share, `figure` names them all).
// In slot order, with the companies in the list's name order and their years ascending.
// Codes compare as index 1 folds them. Reads only: the caller asks before it saves. Nothing when the company list,
// a year or one of its files could not be read: that is reported, naming the company and year, and the caller
// refuses the change, since the code may be in use there.
// `salta` leaves out the years it answers true for (company code, year): a restore asks about those it leaves.
std::optional<std::vector<CodiceCambiato>> codici_in_uso_cambiati(
    core::Contesto& ctx, const TabellaIva& tabella,
    const std::function<bool(const std::string& azienda, const std::string& anno)>& salta = {});
// A code in use stays in the table with the rate and the non-deductible share its documents were registered with,
// in every book and settlement of every year: a new one needs a new code. The first change of `cambiati` that
// would remove or rename one, or give it another rate or share, or none.
const CodiceCambiato* cambio_rifiutato(const std::vector<CodiceCambiato>& cambiati);
// Its refusal: "Il codice iva 22 è usato nelle registrazioni di Rossi Srl del 2024 (3 righe del registro iva
// vendite): non se ne può cambiare l'aliquota da 22% a 20%, con cui quei documenti sono stati registrati. Per i
// nuovi documenti inserire un nuovo codice iva.", or for a code removed or renamed "...: non si può togliere dalla
// tabella (cambiare in Ri), perché quei documenti sono stati registrati con questo codice. Per i nuovi ..."
std::string testo_codice_in_uso(const CodiceCambiato& cambio);
// What is asked of any other change, its description: "Il codice iva 22 è usato nelle registrazioni di Rossi Srl
// del 2024 (3 righe del registro iva vendite e 1 riga del registro iva acquisti) e di Bianchi Spa del 2023 (...):
// cambiarne la descrizione da "Ordinaria" a "Ordinaria 22"?".
std::string domanda_codice_in_uso(const CodiceCambiato& cambio);

// ---- The table as a save of register lines meets it ----

// A code's rate and non-deductible share as a document's row was computed with them.
struct CifreCodice {
    core::Valuta aliquota;
    int16_t indetraibile = 0;
    bool operator==(const CifreCodice&) const = default;
};
CifreCodice cifre_codice(const core::RecCodiceIva& r);

// A code a save's register lines take from the table, as row `riga` (its first row with the code) was
// computed with it.
struct CodiceCalcolato {
    std::string codice;
    int riga = -1;
    CifreCodice cifre;
};

// The first code of `calcolati` that the table, read now, no longer holds or holds with another rate or share
// than its row was computed with: "Dopo l'inserimento delle righe un altro utente ha cambiato nella tabella
// il codice iva X: ora ha l'aliquota 10% (era 22%). La registrazione non è stata fatta: ...", and the row. A
// save asks it before its questions; its gate (below) asks it again. A read that failed is left in `stato`,
// unreported.
struct RifiutoCodice {
    std::string testo;
    int riga = -1;
};
std::optional<RifiutoCodice> codice_cambiato(core::Contesto& ctx,
                                             const std::vector<CodiceCalcolato>& calcolati,
                                             int* stato = nullptr);

// The gate every save of register lines passes inside its unit of work, before its first write. It locks the
// table until it is destroyed, which the save lets happen only after its own commit: no other PC saves the
// table in between, and the one that saves next counts the lines written here as uses of their codes. Then it
// reads each code of `calcolati` again: one the table no longer holds, or holds with another rate or share
// than its row was computed with, is refused (`rifiuto`, codice_cambiato), since the line would carry figures
// the table no longer gives, or others than the screen showed; the save then writes nothing and the user
// enters the code again. With no code to read it locks nothing. A lock or read that failed is reported into
// `segnala` and left in `stato`.
class TabellaAllaRegistrazione {
public:
    TabellaAllaRegistrazione(core::Contesto& ctx, const std::vector<CodiceCalcolato>& calcolati,
                             core::Segnalazioni& segnala);
    int stato() const { return stato_; }
    const std::optional<RifiutoCodice>& rifiuto() const { return rifiuto_; }

private:
    std::optional<core::UnitaDiLavoro> blocco_;
    int stato_ = core::STATO_OK;
    std::optional<RifiutoCodice> rifiuto_;
};

// ---- Rates and VAT of a row ----

// The rate of a register line: the number with a point, a blank before it when not negative (" 22", " 4.5",
// "-1"). Rates keep up to four decimals, trailing zeros dropped.
std::string testo_aliquota(double aliquota);
// The rate as the table view shows it: "22", "4,5", "0".
std::string aliquota_generale(double aliquota);
// VAT of a taxable amount at a rate: exact in fixed point, to the cent, halves away from zero (a credit note
// mirrors its invoice).
core::Valuta iva_riga(core::Valuta imponibile, double aliquota);
// The VAT of a taxable amount at the rate of a code; nothing for a code that is not in the table.
std::optional<core::Valuta> iva_del_codice(core::Contesto& ctx, const std::string& codice, core::Valuta imponibile);

// A VAT typed by hand on a line entered without a document behind it is kept, but one more than a cent away from
// the taxable at its code's rate is asked about before the save (No by default), naming both figures. Nothing to
// ask when it is within the cent, or for a code not in the table (the save refuses that).
std::optional<std::string> domanda_iva_fuori_aliquota(core::Contesto& ctx, const std::string& codice,
                                                       core::Valuta imponibile, core::Valuta imposta);

}  // namespace vat
