#pragma once
// The page frame the three VAT register prints share: the VAT code slots, the document set-up, the page header
// with its numbering, the new-page rule, the page that opens the totals and the end of the document. What
// differs between the registers is one row of `FormatoRegistro`.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/contesto.h"
#include "core/print/stampa.h"
#include "core/store/records/codice_iva.h"
#include "core/valuta.h"
#include "vat/codici_iva.h"

namespace vat {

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
    int base_posizione_codici;  // report position of slot 0
    int posizione_codice_riga;  // of the look-up of a line's code
    const char* prefisso_definitiva;  // counter of the last month printed for good & section; "" for none
    int posizione_definitiva;         // report position of its read on opening the dialog; +1 on leaving Text1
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
// `posizione` and nothing is returned when it fails. Only for the registers that have such a month.
std::optional<std::string> leggi_ultimo_mese(core::Contesto& ctx, const FormatoRegistro& f,
                                             const std::string& sezione, int posizione);

// The 36 slots read afresh, each failed read reported with the register's positions and left empty.
TabellaRegistro carica_codici_iva(core::Contesto& ctx, const FormatoRegistro& f);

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
};

inline constexpr const char* MSG_PAGINA_ZERO = "Il numero di pagina iniziale non può essere zero";
inline constexpr int MAX_TITOLO = 90;
inline constexpr int MAX_RIGHE_SALTO = 99;

// The check of OK: numbering from page 0 is refused with its message. Values no dialog can give (a section
// other than one digit 1-9, a month other than "01".."12", blank lines outside 0-99, a title above 90
// characters) are refused as well, with no message of their own. Nothing is started when it fails.
bool controlla_opzioni(core::Contesto& ctx, const OpzioniRegistro& o);

// The title centred on `larghezza`: blanks before it, a half going to the even number.
std::string titolo_centrato(const std::string& titolo, int larghezza);
// The company line of a page in the register's form.
std::string riga_azienda_registro(const core::Contesto& ctx, const FormatoRegistro& f, const OpzioniRegistro& o,
                                  int32_t pagina);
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
    // The totals' own page: blank lines, next number, header without column headings; the counter is kept.
    void pagina_riepilogo();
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
    bool chiusa_ = false;
};

// The rate written back plainly: 22, 4.5, 0.
std::string aliquota_semplice(double aliquota);

}  // namespace vat
