// The due-date registers read and corrected: the view and change lists, "&Varia" and "&Elimina", the register
// print and the credit notes offered after a collection or payment. Instalments are entered through the manual
// entry; no collection or payment posting exists yet, so the reference they set is set here by hand.
#include "duedates/registro.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/contatori.h"
#include "core/controlli.h"
#include "core/testo.h"
#include "duedates/manuale.h"
#include "scadenzario_prova.h"
#include "support/archivi_prova.h"
#include "support/sql.h"

namespace {

using namespace duedates;
using core::Valuta;

// Fills the registers with instalments and checks what the lists, the corrections, the print and
// the deletion of credit notes make of them, down to the column widths. rata enters one instalment
// and returns its key; chiudi sets the reference that marks it as collected or paid, after which
// lists and print leave it out although it stays in the register. Where a change must fail or be
// undone, stato_registri is compared before and after. The last test makes reads fail part way and
// expects one message and no partial result.
class DueDateRegisters : public ::testing::Test, public test::ScadenzarioProva {
protected:
    // One instalment through the manual entry; its entry key.
    std::string rata(RegistroScadenze r, const std::string& parte, const std::string& numero,
                     const std::string& documento, const char* importo, const std::string& scadenza,
                     const std::string& sezione = "1") {
        ScadenzaManuale s;
        // The register is expressed by two flags; with neither set the entry goes to ClientiRd.
        s.fornitori = r == RegistroScadenze::Fornitori;
        s.ricevute = r == RegistroScadenze::ClientiRb;
        s.parte = parte;
        s.sezione = sezione;
        (s.fornitori ? s.numero_fornitore : s.numero) = numero;
        s.data_documento = documento;
        // Dereferenced without a check, so importo has to be a readable amount such as "75,5".
        s.importo = *Valuta::da_testo(importo);
        s.data_scadenza = scadenza;
        EXPECT_EQ(registra_scadenza_manuale(ctx, s).esito, EsitoManuale::Registrata) << amb.messaggi.tutto();
        // Each register has its own counter. Just after the save it holds the number given to this
        // entry, so a counter at 3 returns 00000003; another entry in between would make the key
        // wrong.
        const char* c = s.fornitori ? "scafornrd" : s.ricevute ? "scaclitr" : "scaclird";
        return core::chiave_con_zeri(contatore(c));
    }
    // What a collection or payment does to an instalment.
    template <class R>
    void chiudi(const core::Archivio<R>& a, const std::string& chiave) {
        core::File<R> h;
        ASSERT_EQ(core::apri_file(ctx, h, a, 1), core::STATO_OK);
        R r;
        // The record is read first and written back whole, so the fields other than the reference
        // keep their values.
        ASSERT_EQ(h.leggi_uguale(chiave, r), core::STATO_OK);
        // The field has another name in supplier records. The choice is made at compile time,
        // since the branch not taken names a member that the record type lacks.
        if constexpr (std::is_same_v<R, core::RecScadenzaFornitore>) r.riferimento_pagamento = "00000042";
        else r.riferimento_incasso = "00000042";
        ASSERT_EQ(test::scrivi_da_solo(h, chiave, r, core::AGGIORNA), core::STATO_OK);
    }
    void cancella_parte(const std::string& nome) {
        // The deletion asks for confirmation, so the answer is queued first; the log is cleared
        // afterwards to keep that question out of later checks.
        amb.messaggi.risposte = {core::RISPOSTA_SI};
        ASSERT_EQ(accounts::cancella_voce(ctx, nome), accounts::EsitoCancellazione::Cancellata) << amb.messaggi.tutto();
        amb.messaggi.azzera();
    }
    // Counts characters, not bytes: the rule is drawn with U+00AF, which takes two bytes in UTF-8,
    // so size() would give twice its width.
    static std::size_t larghezza(const std::string& s) { return core::lunghezza_utf8(s); }
    // The pages of the "sd" print of April 2024.
    std::vector<std::vector<std::string>> stampa_aprile() {
        core::ControlloStampa vsp(ctx);
        // With the preview on, the pages can be read back from documento() as lines of text.
        vsp.anteprima(true);
        stampa_scadenzario(ctx, vsp, RegistroScadenze::ClientiRd, "20240401", "20240430", "12/12/2026");
        return vsp.documento().pagine();
    }
};

TEST_F(DueDateRegisters, ViewListsOpenItemsFromTheStartDate) {
    rata(RegistroScadenze::ClientiRd, "ROSSI MARIO SRL", "1", "02/01/2024", "10", "31/01/2024");
    std::string chiusa = rata(RegistroScadenze::ClientiRd, "ROSSI MARIO SRL", "2", "02/01/2024", "10", "29/02/2024");
    chiudi(core::SCADENZE_CLIENTI_RD, chiusa);
    rata(RegistroScadenze::ClientiRd, "ROSSI MARIO SRL", "7", "20/01/2024", "1220", "29/02/2024", "4");
    rata(RegistroScadenze::ClientiRd, "D'ANGELO SRL", "20", "01/03/2024", "75,5", "30/04/2024");
    // The instalment outlives its party: the line stays in the list with a blank name and the
    // other columns in place.
    cancella_parte("D'ANGELO SRL");

    // The start date is included. Of the four items the first is due before it and the second is
    // closed, which leaves the one due on 29/02/2024 and the one of April.
    auto righe = elenca_scadenze(ctx, RegistroScadenze::ClientiRd, "20240229", Impaginazione::Vista);
    EXPECT_EQ(righe, (std::vector<std::string>{
                         "400007 20/01/2024 ROSSI MARIO SRL                     1.220,00 29/02/2024",
                         "100020 01/03/2024                                        75,50 30/04/2024"}));
    EXPECT_EQ(righe[1].size(), 73u);
    EXPECT_TRUE(elenca_scadenze(ctx, RegistroScadenze::ClientiRd, "20240501", Impaginazione::Vista).empty());

    // The change layout: wider number, the entry key last.
    righe = elenca_scadenze(ctx, RegistroScadenze::ClientiRd, "20240229", Impaginazione::Variazione);
    ASSERT_EQ(righe.size(), 2u);
    // The key ends in 3 because the item was the third entered; the closed one before it kept its
    // number.
    EXPECT_EQ(righe[0], "400007   20/01/2024 ROSSI MARIO SRL                     1.220,00 29/02/2024         00000003");
    // In these 92 characters the amount takes columns 50 to 63, aligned right, the due date 65 to
    // 74 and the key the last eight, 84 to 91.
    EXPECT_EQ(righe[0].size(), 92u);
    EXPECT_EQ(righe[0].substr(50, 14), "      1.220,00");
    EXPECT_EQ(righe[0].substr(65, 10), "29/02/2024");
}

TEST_F(DueDateRegisters, SupplierLinesKeepTheirColumns) {
    rata(RegistroScadenze::Fornitori, "BIANCHI FORNITURE SPA", "FT 12/A", "05/01/2024", "-150", "05/01/2024");
    std::string chiusa =
        rata(RegistroScadenze::Fornitori, "BIANCHI FORNITURE SPA", "FT 13", "05/01/2024", "80", "06/01/2024");
    chiudi(core::SCADENZE_FORNITORI, chiusa);
    // A number wider than its column is cut; the amount never is.
    rata(RegistroScadenze::Fornitori, "BIANCHI FORNITURE SPA", "FT-2024/000123/X", "05/01/2024", "99999999",
         "07/01/2024");

    auto righe = elenca_scadenze(ctx, RegistroScadenze::Fornitori, "20240101", Impaginazione::Vista);
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0], "FT 12/A          05/01/2024 BIANCHI FORNITURE SPA                -150,00 05/01/2024 rd");
    // Thirteen more than a customer line of 73: the number column is 16 wide where it was 6, and
    // the kind adds a blank and two letters.
    EXPECT_EQ(righe[0].size(), 86u);
    // This number has exactly 16 characters and fills its column; the blank after it keeps the
    // date starting at 17, as on the first line.
    EXPECT_EQ(righe[1].substr(0, 17), "FT-2024/000123/X ");
    auto variazione = elenca_scadenze(ctx, RegistroScadenze::Fornitori, "20240101", Impaginazione::Variazione);
    EXPECT_EQ(variazione[0].size(), 101u);
    // The key is recovered from the text of the line. The view layout carries none, so a line of
    // the change list is needed.
    EXPECT_EQ(chiave_della_riga(variazione[0]), "00000001");
    EXPECT_EQ(variazione[0].substr(58, 14), "       -150,00");
}

TEST_F(DueDateRegisters, NamesWithAmpersandAndCapsOnOpenLines) {
    rata(RegistroScadenze::ClientiRb, "A & B SRL", "5", "02/01/2024", "10", "02/01/2024");
    auto righe = elenca_scadenze(ctx, RegistroScadenze::ClientiRb, "20240101", Impaginazione::Vista);
    ASSERT_EQ(righe.size(), 1u);
    // The ampersand comes out as it is, neither doubled nor dropped.
    EXPECT_EQ(righe[0], "100005 02/01/2024 A & B SRL                              10,00 02/01/2024");

    // Closed items are passed over and not counted; the one due on the start date is not counted either.
    {
        core::UnitaDiLavoro unita(ctx.hnd_pr);
        core::Segnalazioni segnala;
        // Entries 1 to 10 fall due on 1 February, the other 600 on 2 February. They are registered
        // directly, in one unit of work that is confirmed once after the last.
        for (int i = 0; i < 610; ++i)
            ASSERT_EQ(registra_rata(ctx, ctx.hnd_pr, RegistroScadenze::ClientiRd, rossi, "100001", "20240102",
                                    {Valuta::da_centesimi(100), i < 10 ? "20240201" : "20240202"}, "rd", segnala),
                      core::STATO_OK);
        ASSERT_EQ(unita.conferma(), core::STATO_OK);
    }
    // Of the ten due on 1 February, entry 1 alone stays open.
    for (int i = 2; i <= 10; ++i) chiudi(core::SCADENZE_CLIENTI_RD, core::chiave_con_zeri(i));
    // Entry 1 lies on the start date and is not counted, entries 2 to 10 are closed, then 500 open
    // ones follow: 1 + 500.
    EXPECT_EQ(elenca_scadenze(ctx, RegistroScadenze::ClientiRd, "20240201", Impaginazione::Vista).size(), 501u);
    // Here entry 11 is the first on the start date and goes uncounted; 500 of the remaining 599
    // are added.
    EXPECT_EQ(elenca_scadenze(ctx, RegistroScadenze::ClientiRd, "20240202", Impaginazione::Vista).size(), 501u);
    // The change list has no such limit here: entry 1 and the 600 of 2 February are all returned.
    EXPECT_EQ(elenca_scadenze(ctx, RegistroScadenze::ClientiRd, "20240101", Impaginazione::Variazione).size(), 601u);
    // The first entry on the start date is closed: the open ones after it are all counted.
    chiudi(core::SCADENZE_CLIENTI_RD, core::chiave_con_zeri(1));
    // Entry 1 still takes the uncounted place but gives no line, so the 500 counted ones are all
    // that is left.
    EXPECT_EQ(elenca_scadenze(ctx, RegistroScadenze::ClientiRd, "20240201", Impaginazione::Vista).size(), 500u);
}

TEST_F(DueDateRegisters, ChangeRewritesAmountAndDueDateOnly) {
    std::string sd = rata(RegistroScadenze::ClientiRd, "ROSSI MARIO SRL", "9", "02/01/2024", "10", "31/01/2024");
    std::string st = rata(RegistroScadenze::ClientiRb, "ROSSI MARIO SRL", "9", "02/01/2024", "10", "31/01/2024");
    std::string sf = rata(RegistroScadenze::Fornitori, "BIANCHI FORNITURE SPA", "FT 9", "02/01/2024", "10",
                          "31/01/2024");
    // The supplier item is closed before the change, to show that it can still be altered and that
    // its reference survives.
    chiudi(core::SCADENZE_FORNITORI, sf);
    {  // reserved texts of a bank receipt, as older data may hold them
        core::File<core::RecScadenzaClienteRb> h;
        ASSERT_EQ(core::apri_file(ctx, h, core::SCADENZE_CLIENTI_RB, 1), core::STATO_OK);
        core::RecScadenzaClienteRb r;
        ASSERT_EQ(h.leggi_uguale(st, r), core::STATO_OK);
        // Filled in so that a change which built the record anew, instead of altering the one
        // read, would be seen to lose them.
        r.riservato_6 = "R6";
        r.riservato_7 = "R7";
        ASSERT_EQ(test::scrivi_da_solo(h, st, r, core::AGGIORNA), core::STATO_OK);
    }
    const Valuta nuovo = *Valuta::da_testo("-12,34");
    for (auto [registro, chiave] : {std::pair{RegistroScadenze::ClientiRd, sd}, std::pair{RegistroScadenze::ClientiRb, st},
                                    std::pair{RegistroScadenze::Fornitori, sf}})
        EXPECT_EQ(varia_scadenza(ctx, registro, chiave, nuovo, "15/03/2024"), EsitoModifica::Fatta);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();

    auto rd = tutti(core::SCADENZE_CLIENTI_RD)[0].second;
    EXPECT_DOUBLE_EQ(rd.importo, -12.34);
    EXPECT_EQ(rd.data_scadenza, "20240315");
    // The joined key must be rebuilt with the new date; left as it was, it would still place the
    // item on 31 January.
    EXPECT_EQ(rd.chiave_cliente_scadenza, rossi + "20240315");
    EXPECT_EQ(rd.numero_documento, "100009");
    auto rb = tutti(core::SCADENZE_CLIENTI_RB)[0].second;
    EXPECT_EQ(rb.data_scadenza, "20240315");
    // Both texts are checked at once: R6 and R7 joined give R6R7.
    EXPECT_EQ(rb.riservato_6 + rb.riservato_7, "R6R7");
    auto f = tutti(core::SCADENZE_FORNITORI)[0].second;
    EXPECT_EQ(f.tipo_pagamento, "rd");
    EXPECT_EQ(f.riferimento_pagamento, "00000042");
    EXPECT_EQ(f.chiave_fornitore_scadenza, bianchi + "20240315");
    // Moved in due-date order: no longer listed from a later start.
    EXPECT_TRUE(elenca_scadenze(ctx, RegistroScadenze::ClientiRd, "20240316", Impaginazione::Vista).empty());
}

TEST_F(DueDateRegisters, ChangeAndDeletionRefusalsWriteNothing) {
    std::string sd = rata(RegistroScadenze::ClientiRd, "ROSSI MARIO SRL", "9", "02/01/2024", "10", "31/01/2024");
    // Taken after the one valid entry, so it also shows that the refused changes left that entry
    // as it was.
    const std::string prima = stato_registri();
    struct Caso {
        const char* nome;
        std::string chiave;
        const char* importo;
        const char* data;
        EsitoModifica esito;
        const char* messaggio;
    };
    // The first three cases use the key of a real entry and fail on the values typed. The last has
    // good values and a key that is not in the register, so it returns Scomparsa and not
    // Rifiutata.
    const Caso casi[] = {
        {"amount 0", sd, "0", "15/03/2024", EsitoModifica::Rifiutata, MSG_IMPORTO_NON_INSERITO},
        {"no due date", sd, "5", "__/__/____", EsitoModifica::Rifiutata, MSG_DATA_NON_INSERITA},
        {"impossible due date", sd, "5", "31/04/2024", EsitoModifica::Rifiutata, core::MSG_DATA_NON_VALIDA},
        {"entry gone", "00000077", "5", "15/03/2024", EsitoModifica::Scomparsa, "Posizione:  1801"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        amb.messaggi.azzera();
        EXPECT_EQ(varia_scadenza(ctx, RegistroScadenze::ClientiRd, c.chiave, *Valuta::da_testo(c.importo), c.data),
                  c.esito);
        // The expected text is looked for inside the log, because for the missing entry it is just
        // a part of the whole message.
        EXPECT_NE(amb.messaggi.tutto().find(c.messaggio), std::string::npos) << amb.messaggi.tutto();
    }
    amb.messaggi.azzera();
    EXPECT_EQ(elimina_scadenza(ctx, RegistroScadenze::ClientiRd, "00000077"), EsitoModifica::Scomparsa);
    EXPECT_EQ(amb.messaggi.tutto(), MSG_OPERAZIONE_NON_EFFETTUATA);
    // Compared before the deletion that succeeds, which does change the register.
    EXPECT_EQ(stato_registri(), prima);

    // The same call with the real key works, so the refusal above was due to the key.
    EXPECT_EQ(elimina_scadenza(ctx, RegistroScadenze::ClientiRd, sd), EsitoModifica::Fatta);
    EXPECT_TRUE(tutti(core::SCADENZE_CLIENTI_RD).empty());
}

TEST_F(DueDateRegisters, PrintBreaksPagesAndTotalsOpenItemsOfThePeriod) {
    // Low enough for a break: the five header lines, six items and the closing rule make up the 12
    // lines of page 1.
    ctx.righe_pagina = 10;
    // Number 31 is due on 02/04 and 37 on 08/04. The leading "0" is fixed, so the day i - 29 has
    // to stay below 10.
    for (int i = 31; i <= 37; ++i)
        rata(RegistroScadenze::ClientiRd, "ROSSI MARIO SRL", std::to_string(i), "01/03/2024", "100",
             "0" + std::to_string(i - 29) + "/04/2024");
    // The closed item of 300 falls inside the period and the next one, of May, outside it; neither
    // may reach the lines or the total.
    chiudi(core::SCADENZE_CLIENTI_RD,
           rata(RegistroScadenze::ClientiRd, "ROSSI MARIO SRL", "40", "01/03/2024", "300", "03/04/2024"));
    rata(RegistroScadenze::ClientiRd, "ROSSI MARIO SRL", "41", "01/03/2024", "100", "15/05/2024");

    core::ControlloStampa vsp(ctx);
    vsp.anteprima(true);
    stampa_scadenzario(ctx, vsp, RegistroScadenze::ClientiRd, "20240401", "20240430", "12/12/2026");
    auto pagine = vsp.documento().pagine();
    // Fatal, as the pages are indexed below.
    ASSERT_EQ(pagine.size(), 2u);
    std::string regola;
    for (int i = 0; i < 85; ++i) regola += "\u00AF";
    const std::string intestazione = " N. e data fatt.   Cliente                              Importo  Scadenza ";
    const std::vector<std::string> testata1 = {
        regola, "Data: 12/12/2026          SCADENZARIO CLIENTI RIMESSE DIRETTE               Pag.  1",
        "Azienda di prova", regola, intestazione};
    ASSERT_EQ(pagine[0].size(), 12u);
    EXPECT_EQ(std::vector<std::string>(pagine[0].begin(), pagine[0].begin() + 5), testata1);
    EXPECT_EQ(pagine[0][5], "100031 01/03/2024  ROSSI MARIO SRL                       100,00  02/04/2024");
    EXPECT_EQ(pagine[0][10], "100036 01/03/2024  ROSSI MARIO SRL                       100,00  07/04/2024");
    EXPECT_EQ(pagine[0][11], regola);
    // Five header lines, the seventh item, the rule and the total.
    ASSERT_EQ(pagine[1].size(), 8u);
    EXPECT_EQ(pagine[1][1], "Data: 12/12/2026          SCADENZARIO CLIENTI RIMESSE DIRETTE               Pag.  2");
    EXPECT_EQ(pagine[1][5], "100037 01/03/2024  ROSSI MARIO SRL                       100,00  08/04/2024");
    EXPECT_EQ(pagine[1][6], regola);
    // Seven open items of 100 each, summed over both pages and not for the last page alone.
    EXPECT_EQ(pagine[1][7], "Totale importo: 700,00");

    // Six items fill page 1: page 2 holds the header, the rule and the total only.
    stampa_scadenzario(ctx, vsp, RegistroScadenze::ClientiRd, "20240401", "20240407", "12/12/2026");
    pagine = vsp.documento().pagine();
    ASSERT_EQ(pagine.size(), 2u);
    ASSERT_EQ(pagine[1].size(), 7u);
    EXPECT_EQ(pagine[1][6], "Totale importo: 600,00");

    // Nothing in the period: one page, the header, the rule and a zero total.
    stampa_scadenzario(ctx, vsp, RegistroScadenze::ClientiRb, "20240401", "20240430", "12/12/2026");
    pagine = vsp.documento().pagine();
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_EQ(pagine[0].back(), "Totale importo: 0,00");
}

TEST_F(DueDateRegisters, PrintListsThePeriodByDueDateThenEntry) {
    // Long enough to keep the list on one page, so the order can be read from that page alone.
    ctx.righe_pagina = 65;
    // Entered out of date order on purpose: 51 and 53 share a day and must follow their entry
    // order, 56 and 55 sit on the first and last day of April and belong to it, 54 and 57 lie one
    // day outside.
    const std::vector<std::pair<const char*, const char*>> voci = {
        {"51", "10/04/2024"}, {"52", "05/04/2024"}, {"53", "10/04/2024"},
        {"54", "31/03/2024"}, {"55", "30/04/2024"}, {"56", "01/04/2024"}, {"57", "01/05/2024"}};
    for (const auto& [numero, scadenza] : voci)
        rata(RegistroScadenze::ClientiRd, "ROSSI MARIO SRL", numero, "01/03/2024", "1", scadenza);
    auto pagine = stampa_aprile();
    ASSERT_EQ(pagine.size(), 1u);
    std::vector<std::string> numeri;
    // Passes over the five header lines and the last two, rule and total. Adding 2 on the left
    // avoids an unsigned subtraction that would wrap on a very short page.
    for (std::size_t i = 5; i + 2 < pagine[0].size(); ++i) numeri.push_back(pagine[0][i].substr(0, 6));
    EXPECT_EQ(numeri, (std::vector<std::string>{"100056", "100052", "100051", "100053", "100055"}));
    EXPECT_EQ(pagine[0].back(), "Totale importo: 5,00");
}

TEST_F(DueDateRegisters, PageShorterThanItsHeaderBreaksAfterEveryEntryRead) {
    // Fewer lines than the five of the header, so the page counts as full after each entry.
    ctx.righe_pagina = 4;
    chiudi(core::SCADENZE_CLIENTI_RD,
           rata(RegistroScadenze::ClientiRd, "ROSSI MARIO SRL", "31", "01/03/2024", "100", "02/04/2024"));
    rata(RegistroScadenze::ClientiRd, "ROSSI MARIO SRL", "32", "01/03/2024", "100", "03/04/2024");
    auto pagine = stampa_aprile();
    // The closed item is read first and causes a break although it prints nothing, the open one
    // fills page 2, and the total comes on page 3.
    ASSERT_EQ(pagine.size(), 3u);
    EXPECT_EQ(pagine[1].size(), 7u);  // header, the open line, rule
    EXPECT_EQ(pagine[2].back(), "Totale importo: 100,00");
}

TEST_F(DueDateRegisters, SupplierPrintLine) {
    rata(RegistroScadenze::Fornitori, "BIANCHI FORNITURE SPA", "FT 12/A", "05/01/2024", "-150", "05/01/2024");
    ctx.righe_pagina = 65;
    core::ControlloStampa vsp(ctx);
    vsp.anteprima(true);
    stampa_scadenzario(ctx, vsp, RegistroScadenze::Fornitori, "20240101", "20241231", "12/12/2026");
    auto pagine = vsp.documento().pagine();
    ASSERT_EQ(pagine.size(), 1u);
    // Four more than the 85 of the customer print, so that the rule spans the longer supplier
    // line.
    EXPECT_EQ(larghezza(pagine[0][0]), 89u);
    EXPECT_EQ(pagine[0][1], "Data: 12/12/2026          SCADENZARIO FORNITORI                         Pag.  1");
    EXPECT_EQ(pagine[0][5], "FT 12/A           05/01/2024  BIANCHI FORNITURE SPA                -150,00  05/01/2024 rd");
    // This line is plain ASCII, so bytes and characters agree and size() will do.
    EXPECT_EQ(pagine[0][5].size(), 89u);
}

TEST_F(DueDateRegisters, CreditNotesOfOnePartyAreOfferedAndDeletedTogether) {
    std::string nota = rata(RegistroScadenze::ClientiRd, "ROSSI MARIO SRL", "45", "10/01/2024", "-200", "10/01/2024");
    rata(RegistroScadenze::ClientiRd, "ROSSI MARIO SRL", "46", "10/01/2024", "500", "10/02/2024");
    chiudi(core::SCADENZE_CLIENTI_RD,
           rata(RegistroScadenze::ClientiRd, "ROSSI MARIO SRL", "47", "10/01/2024", "-200", "11/01/2024"));
    std::string seconda =
        rata(RegistroScadenze::ClientiRd, "ROSSI MARIO SRL", "48", "10/01/2024", "-1234,5", "12/01/2024");
    rata(RegistroScadenze::ClientiRd, "D'ANGELO SRL", "49", "10/01/2024", "-10", "01/01/2024");

    auto righe = elenca_note_credito(ctx, false, rossi);
    // Open items of this party with a negative amount: 45 and 48. Number 46 is positive, 47 is
    // closed and 49 belongs to another customer.
    ASSERT_EQ(righe.size(), 2u);
    // The number appears without section and zeros, 45 for the stored 100045, and the entry key
    // closes the line.
    EXPECT_EQ(righe[0], "45      10/01/2024        -200,00          " + nota);
    EXPECT_EQ(righe[0].size(), 51u);
    EXPECT_EQ(righe[1].substr(19, 14), "     -1.234,50");

    // One deleted meanwhile elsewhere is passed over.
    ASSERT_EQ(elimina_scadenza(ctx, RegistroScadenze::ClientiRd, seconda), EsitoModifica::Fatta);
    // The second key no longer exists, yet the call succeeds: an entry already gone is what was
    // wanted.
    EXPECT_TRUE(elimina_note_credito(ctx, false, {nota, seconda}));
    EXPECT_TRUE(elenca_note_credito(ctx, false, rossi).empty());
    // Five were entered and two deleted; 46, 47 and 49 remain.
    EXPECT_EQ(tutti(core::SCADENZE_CLIENTI_RD).size(), 3u);

    std::string f = rata(RegistroScadenze::Fornitori, "BIANCHI FORNITURE SPA", "NC-2024/00000001", "10/01/2024",
                         "-50", "10/01/2024");
    righe = elenca_note_credito(ctx, true, bianchi);
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_EQ(righe[0], "NC-2024/00000001  10/01/2024         -50,00          " + f);
    // Ten more than the customer line of 51, because number and gap take 18 columns in place of 8.
    EXPECT_EQ(righe[0].size(), 61u);
    // The registers number their entries separately and the same key can occur in both, so it is
    // the flag that decides where to delete.
    EXPECT_TRUE(elimina_note_credito(ctx, true, {f}));
    EXPECT_TRUE(tutti(core::SCADENZE_FORNITORI).empty());
    EXPECT_EQ(tutti(core::SCADENZE_CLIENTI_RD).size(), 3u);
}

TEST_F(DueDateRegisters, AFailedCreditNoteDeletionUndoesTheSelection) {
    std::string a = rata(RegistroScadenze::ClientiRd, "ROSSI MARIO SRL", "1", "10/01/2024", "-1", "10/01/2024");
    std::string b = rata(RegistroScadenze::ClientiRd, "ROSSI MARIO SRL", "2", "10/01/2024", "-2", "11/01/2024");
    // The trigger stops the deletion of b alone. The one of a would go through by itself, so it
    // has to be undone for the registers to end up unchanged.
    sql_anno("CREATE TRIGGER blocca BEFORE DELETE ON sd WHEN OLD.chiave = '" + b +
             "' BEGIN INSERT INTO assente VALUES (1); END;");
    const std::string prima = stato_registri();
    EXPECT_FALSE(elimina_note_credito(ctx, false, {a, b}));
    EXPECT_NE(amb.messaggi.tutto().find("Posizione:  1813"), std::string::npos) << amb.messaggi.tutto();
    EXPECT_EQ(stato_registri(), prima);
}

// Twelve open instalments of each register, due one a day from 1 April 2024 in entry-key order: a scan hands out
// the first eight at once and reads on from the ninth.
TEST_F(DueDateRegisters, ARegisterOrChartReadThatFailsPartWayIsReportedAndNothingIsListedOrPrinted) {
    {
        core::UnitaDiLavoro unita(ctx.hnd_pr);
        core::Segnalazioni segnala;
        for (int i = 1; i <= 12; ++i) {
            // Days below 10 get a zero, so entry 1 falls due on 20240401 and the text order of the
            // dates is the order of the entries.
            const std::string scadenza = "202404" + std::string(i < 10 ? "0" : "") + std::to_string(i);
            // The amounts are negative so that the same twelve rows also count as credit notes;
            // the supplier ones are positive.
            ASSERT_EQ(registra_rata(ctx, ctx.hnd_pr, RegistroScadenze::ClientiRd, rossi, "1000" + std::to_string(10 + i),
                                    "20240301", {Valuta::da_centesimi(-100), scadenza}, "rd", segnala),
                      core::STATO_OK);
            ASSERT_EQ(registra_rata(ctx, ctx.hnd_pr, RegistroScadenze::Fornitori, bianchi, "FT " + std::to_string(i),
                                    "20240301", {Valuta::da_centesimi(100), scadenza}, "rd", segnala),
                      core::STATO_OK);
        }
        ASSERT_EQ(unita.conferma(), core::STATO_OK);
    }
    // The path of the year's database is needed because the faults are put into the file itself,
    // apart from the open handles.
    const std::string anno = amb.store.percorso_database(core::Ambito::Anno, "AB", "2024");
    struct Lettura {
        const char* nome;
        bool nomi;                             // shows the parties' names
        std::function<bool()> nulla_mostrato;  // runs the list or print; true when it lists or prints nothing
    };
    const std::vector<Lettura> letture{
        {"view", true, [&] { return elenca_scadenze(ctx, RegistroScadenze::ClientiRd, "20240101", Impaginazione::Vista).empty(); }},
        {"change list", true,
         [&] { return elenca_scadenze(ctx, RegistroScadenze::Fornitori, "20240101", Impaginazione::Variazione).empty(); }},
        {"print", true,
         [&] {
             core::ControlloStampa vsp(ctx);
             vsp.anteprima(true);
             // Three things together mean nothing was printed: the call returns false, the
             // document holds no operation and no print is left running.
             return !stampa_scadenzario(ctx, vsp, RegistroScadenze::Fornitori, "20240101", "20241231", "12/12/2026") &&
                    vsp.documento().operazioni.empty() && !vsp.in_corso();
         }},
        {"credit notes", false, [&] { return elenca_note_credito(ctx, false, rossi).empty(); }},
    };
    auto prova = [&](const char* guasto, bool solo_nomi) {
        for (const Lettura& l : letture) {
            // Credit-note lines show no party name, so a fault in the chart does not touch them.
            if (solo_nomi && !l.nomi) continue;
            SCOPED_TRACE(std::string(guasto) + ": " + l.nome);
            amb.messaggi.azzera();
            EXPECT_TRUE(l.nulla_mostrato());
            // Exactly one: the failure is reported once, not for each line it affects.
            ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
            EXPECT_EQ(amb.messaggi.chiamate[0].titolo, "Errore durante operazione sugli archivi");
        }
    };
    // Shows that the list is whole before any fault, so an empty result later comes from the
    // fault.
    ASSERT_EQ(elenca_scadenze(ctx, RegistroScadenze::ClientiRd, "20240101", Impaginazione::Vista).size(), 12u);
    // The chart fails on the parties' entries (not "not found"): no line shows a blank name instead.
    test::guasta_letture(anno, "pc", std::min(rossi, bianchi));
    // The chart was broken from the lower of the two codes on, which takes in both the customer
    // and the supplier.
    prova("chart", true);
    test::ripara_letture(anno, "pc");
    // Twelve lines again, names included, so the failures that follow come from the registers and
    // not from the chart.
    ASSERT_EQ(elenca_scadenze(ctx, RegistroScadenze::Fornitori, "20240101", Impaginazione::Vista).size(), 12u);
    // Both registers fail from their tenth entry on.
    test::guasta_letture(anno, "sd", core::chiave_con_zeri(10));
    test::guasta_letture(anno, "sf", core::chiave_con_zeri(10));
    // All four reads are tried now, as the credit notes come from sd too.
    prova("registers", false);
}

}  // namespace
