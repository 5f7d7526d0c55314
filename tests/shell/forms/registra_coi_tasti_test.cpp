// The storing forms of the menus, each reached by its menu entry in the real main window: a value typed in each of
// its fields, the last one left with the cursor in it, the form saved by the Alt letter of its save button (an "OK"
// with no letter is clicked), and every value read back from the files. Forms that change a record come after the
// one that stores it. The posting forms have a walk of their own (postings/forms).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "accounts/parti.h"
#include "accounts/voci.h"
#include "accounts/frequenti.h"
#include "assets/beni.h"
#include "companies/dati_azienda.h"
#include "core/controlli.h"
#include "core/forms/campi.h"
#include "core/store/file_dati.h"
#include "core/valuta.h"
#include "duedates/condizioni.h"
#include "journal/causali_automatiche.h"
#include "reports/previsioni.h"
#include "support/archivi_prova.h"
#include "support/parti_prova.h"
#include "support/forms/programma.h"
#include "vat/saldi.h"

namespace {

using core::Valuta;
using Letti = std::map<std::string, std::string>;

// A field typed with `tasti` whose stored value reads `atteso`; with no keys, only a stored value the form derives.
struct Campo {
    // Object name of the QLineEdit to type in, and also the key under which its stored value is
    // looked up in Letti.
    std::string nome;
    // When empty, the typing loop skips the field and the form has to fill it by itself.
    std::string tasti;
    // When empty, the field is typed but not compared, as with text7 of e18.
    std::string atteso;
};

// One step of the walk. The test runs prepara, the typing, prima, the save and then letti, in that
// order. prepara and prima may be left empty, because they are tested before the call; letti is
// called without a test, so an entry has to supply it.
struct Modulo {
    const char* voce;      // menu key
    const char* registra;  // the save button's object name
    std::vector<Campo> campi;
    std::function<void(QWidget* form)> prepara;  // a choice made before typing (a list row)
    std::function<void()> prima;                 // keys before the save ("Pianifica")
    // An empty map means that the record was not found, or that there was more than one, and ends
    // the test.
    std::function<Letti()> letti;                // stored values by field name
};

// Gives a stored number the text form used in atteso, with a point for thousands and two decimals:
// 1000 becomes 1.000,00 and -150.5 becomes -150,50.
std::string importo(double v) { return Valuta::da_double(v).formatta(2); }

// Sends Alt and the letter to the widget that has the focus, so the shortcut is tried from the
// field just typed. Some widget must have the focus when this is called. Pending events are
// handled before it returns, so callers can go on to what the key opened or changed.
void alt(int tasto) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(tasto), Qt::AltModifier);
    QApplication::processEvents();
}

class RegistraCoiTasti : public test::ProgrammaAvviato {
protected:
    // The two codes are kept because the forms are given a party's name, while the records they
    // store hold its code; the expected values are built from these.
    std::string anno, cliente, fornitore;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be looked for here, before the context is used.
        if (HasFatalFailure()) return;
        anno = ctx.anno_lavoro;
        // A fixed date in the work year makes short dates predictable: 1003 typed over 15/03 gives
        // 10/03 of the same year in sc12 and e15.
        ctx.data_oggi = "15/03/" + anno;
        cliente = test::registra_parte(amb, accounts::TipoParte::Cliente, "ROSSI MARIO SRL");
        fornitore = test::registra_parte(amb, accounts::TipoParte::Fornitore, "BIANCHI MARIO");
        attiva();
        // Messages told during start-up are dropped, so that the failure text of the first form
        // shows only its own.
        amb.messaggi.azzera();
    }

    // Looks the party up by name and gives an empty map when it is missing. One set of keys serves
    // customers and suppliers alike: the test asks only for the fields a step lists, so the birth
    // fields text201 to text203 are simply not looked at for a customer.
    Letti parte(accounts::TipoParte tipo, const char* nome) {
        auto p = accounts::cerca_parte(ctx, tipo, nome);
        if (!p) return {};
        const accounts::SchedaParte s = accounts::scheda_da_voce(p->voce);
        return {{"Text1", s.descrizione},  {"text2", s.ragione_sociale_2}, {"text3", s.indirizzo},
                {"text4", s.cap},          {"text5", s.citta},             {"text6", s.provincia},
                {"text7", s.partita_iva},  {"Text9", s.codice_fiscale},    {"text13", s.telefono},
                {"text14", s.fax},         {"text20", s.cellulare},        {"text30", s.email},
                {"saldoiniz", s.saldo_iniziale.formatta(2)}, {"text201", s.data_nascita},
                {"text202", s.comune_nascita}, {"text203", s.provincia_nascita}};
    }

    // The first asset's fields.
    Letti bene() {
        // The asset is read by the fixed code 00001, so sc1 has to be the step that stores the
        // first asset. sc2 changes that same record, and the same reader then shows the new
        // values.
        assets::ArchivioBeni ba(ctx);
        core::RecBeneAmmortizzabile r;
        if (ba.leggi("00001", r) != core::STATO_OK) return {};
        return {{"Text1", r.descrizione},
                {"text2", r.categoria},
                {"text3", r.classe},
                {"text4", r.data_acquisto},
                {"text5", r.riferimento_documento},
                {"text6", importo(r.costo)},
                {"text7", importo(r.importo_gia_ammortizzato)},
                {"text8", importo(r.importo_da_ammortizzare)},
                {"Text9", importo(r.aliquota)},
                {"text10", r.note}};
    }

    // A record to change, loaded as the user does: its name typed in the search field, which is then left.
    static std::function<void(QWidget*)> carica(const char* campo, const char* nome) {
        // The lambda keeps the two pointers and not copies of the text, so callers must pass
        // strings that outlive the table, such as literals.
        return [campo, nome](QWidget* f) {
            auto* cerca = f->findChild<QLineEdit*>(campo);
            ASSERT_NE(cerca, nullptr) << campo;
            cerca->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(cerca, nome);
            // Leaving the field with a real Tab key runs the form's own handling of the search. It
            // has to finish before the typing starts, or the loaded record could overwrite what
            // was typed.
            QTest::keyClick(cerca, Qt::Key_Tab);
            QApplication::processEvents();
        };
    }

    // The twelve months of the forecast, each a different amount.
    static std::vector<Campo> previsione() {
        // Month 12 is typed as 1200,5 and expected as 1.200,50. The months go in ascending order,
        // so Text1_12 is the field that still has the cursor at the save.
        std::vector<Campo> v;
        for (int m = 1; m <= 12; ++m)
            v.push_back({"Text1_" + std::to_string(m), std::to_string(m * 100) + ",5", importo(m * 100 + 0.5)});
        return v;
    }

    // Builds the steps in running order, all on the same archives. f2 needs the instalment of f1;
    // sc2 needs the asset of sc1, and sc11 the name sc2 gave it; d2 renames the account of d1, and
    // b5, c11 and d7 use the new name. g3 and h3 change the parties made in SetUp. Moving,
    // renaming or removing a step can therefore break later ones.
    std::vector<Modulo> moduli() {
        // Shared by the four forms for customers and suppliers. The province typed as "to" is
        // expected as "TO" and the lower-case tax code in capitals, so the forms' change of case
        // is checked too.
        const std::vector<Campo> anagrafica{
            {"text2", "Divisione nord", "Divisione nord"}, {"text3", "Via Roma 1", "Via Roma 1"},
            {"text4", "10100", "10100"},                   {"text5", "Torino", "Torino"},
            {"text6", "to", "TO"},                         {"text7", "12345678903", "12345678903"},
            {"Text9", "rssmra80a01h501u", "RSSMRA80A01H501U"}, {"text13", "011 123456", "011 123456"},
            {"text14", "011 654321", "011 654321"},        {"text20", "333 1234567", "333 1234567"},
            {"text30", "info@gamma.it", "info@gamma.it"}};
        // Puts all but the last entry of b before a, and the last one after it, so the caller
        // picks the field that holds the cursor at the save. In g2, Text1 is typed first and
        // saldoiniz last; in g3 the single entry goes to the end. b must hold at least one entry,
        // since its last one is read.
        auto con = [](std::vector<Campo> a, std::initializer_list<Campo> b) {
            a.insert(a.begin(), b.begin(), b.end() - 1);
            a.push_back(*(b.end() - 1));
            return a;
        };
        // In sc12 the form works out two amounts: 20% of 500 gives 100,00 for text5, and 500 plus
        // the 50 not subject to it, less 100, gives 450,00 for text7.
        return {
            {"sc12", "command1",
             {{"Text1", "1003", "10/03/" + anno},  // over today's date, from the day
              {"text50", "BIANCHI MARIO", fornitore},
              {"text4", "20", "20,00"},
              {"text3", "50", "50,00"},
              {"text6", "Compenso marzo", "Compenso marzo"},
              {"text2", "500", "500,00"},
              {"text5", "", "100,00"},
              {"text7", "", "450,00"}},
             {},
             {},
             [this] {
                 // Exactly one record must exist, so a form that stored nothing and one that
                 // stored twice both end as "nothing stored".
                 auto v = test::tutti_i_record(ctx, core::RITENUTE);
                 if (v.size() != 1) return Letti{};
                 const core::RecRitenuta& r = v[0].second;
                 // The date is held here as a key, so it is turned back into day/month/year text
                 // before the comparison. The purchase record of e15 is compared as stored.
                 return Letti{{"Text1", core::formatta_data(core::chiave_a_data(r.data_registrazione))},
                              {"text50", r.codice_fornitore},
                              {"text4", importo(r.aliquota)},
                              {"text3", importo(r.importo_non_soggetto)},
                              {"text6", r.causale},
                              {"text2", importo(r.importo_soggetto)},
                              {"text5", importo(r.ritenuta)},
                              {"text7", importo(r.importo_corrisposto)}};
             }},
            {"e15", "command1",  // the VAT worked out from the code still being typed
             {{"Text1", "2", "2"},
              {"Text9", "1003", "10/03/" + anno},
              {"text2F", "FT 77/A", "FT 77/A"},
              {"text3", "0803" + anno, "08/03/" + anno},
              {"text4", "25", "00025"},
              {"text5", "BIANCHI MARIO", fornitore},
              {"text6", "100,10", "100,10"},
              {"text8", "", "22,02"},
              {"text7", "22", "22"}},
             {},
             {},
             [this] {
                 // 22% of 100,10 is 22,022, stored as 22,02. The code 22 is typed last and the
                 // form is saved without leaving it, so the amount is right only if the form also
                 // handles a code still being edited. The protocol number 25 comes back padded to
                 // five digits, 00025.
                 auto v = test::tutti_i_record(ctx, core::IVA_ACQUISTI);
                 if (v.size() != 1) return Letti{};
                 const core::RecIvaAcquisti& r = v[0].second;
                 return Letti{{"Text1", r.registro},          {"Text9", r.data_registrazione},
                              {"text2F", r.numero_documento}, {"text3", r.data_documento},
                              {"text4", r.numero_protocollo}, {"text5", r.codice_fornitore},
                              {"text6", importo(r.imponibile)}, {"text8", importo(r.imposta)},
                              {"text7", r.codice_iva}};
             }},
            {"e18", "command1",  // a deferred VAT item, its VAT worked out from the code still being typed
             {{"Text1", "2", "2"},
              {"text2", "123", "123"},
              {"text3", "0503" + anno, anno + "0305"},
              {"text5", "ROSSI MARIO SRL", cliente},
              {"text6", "1000", "1.000,00"},
              {"text8", "", "220,00"},
              {"text7", "22", ""}},  // the item keeps the VAT, not its code
             [this](QWidget*) { amb.messaggi.risposte = {core::RISPOSTA_SI}; },
             {},
             [this] {
                 // 22% of 1000 gives the 220,00 expected in text8. The document date is stored
                 // year first, so 0503 typed in the form reads back as the work year followed by
                 // 0305.
                 auto v = test::tutti_i_record(ctx, core::IVA_SOSPESA);
                 if (v.size() != 1) return Letti{};
                 const core::RecIvaSospesa& r = v[0].second;
                 return Letti{{"Text1", r.registro},         {"text2", r.numero_documento},
                              {"text3", r.data_documento},   {"text5", r.codice_conto},
                              {"text6", importo(r.imponibile)}, {"text8", importo(r.imposta)}};
             }},
            {"f1", "command1",
             {{"Text1", "ROSSI MARIO SRL", cliente},
              {"text10", "2", ""},
              {"text2", "23", "200023"},
              {"text3", "20012024", "20240120"},
              {"text4", "-150,5", "-150,50"},
              {"text5", "29022024", "20240229"}},
             {},
             {},
             [this] {
                 // Both dates are stored year first: the leap day typed as 29022024 reads back as
                 // 20240229. The amount has to keep its minus sign. text10 is typed but has no
                 // entry here, because its expected value is empty.
                 auto v = test::tutti_i_record(ctx, core::SCADENZE_CLIENTI_RD);
                 if (v.size() != 1) return Letti{};
                 const auto& r = v[0].second;
                 return Letti{{"Text1", r.codice_cliente},
                              {"text2", r.numero_documento},
                              {"text3", r.data_documento},
                              {"text4", importo(r.importo)},
                              {"text5", r.data_scadenza}};
             }},
            {"f2", "command1",  // the instalment stored above, listed from a start date and clicked
             {{"text2", "-99,9", "-99,90"}, {"text3", "31032024", "20240331"}},
             [](QWidget* f) {
                 auto* inizio = f->findChild<QLineEdit*>("Text1");
                 inizio->setFocus(Qt::TabFocusReason);
                 // 1 January 2024 comes before both dates of the instalment stored by f1, 20
                 // January and 29 February, so the list includes it. Tab then leaves the field,
                 // and the list is read after that.
                 QTest::keyClicks(inizio, "01012024");
                 QTest::keyClick(inizio, Qt::Key_Tab);
                 auto* elenco = f->findChild<QListWidget*>("List1");
                 // With exactly one row, row 0 can only be the instalment of f1, and item(0) below
                 // is sure to exist.
                 ASSERT_EQ(elenco->count(), 1);
                 // The click goes to the viewport because visualItemRect gives its rectangle in
                 // viewport coordinates.
                 QTest::mouseClick(elenco->viewport(), Qt::LeftButton, {},
                                   elenco->visualItemRect(elenco->item(0)).center());
             },
             {},
             [this] {
                 auto v = test::tutti_i_record(ctx, core::SCADENZE_CLIENTI_RD);
                 // The count must still be one: the form has to change the instalment in place and
                 // not add a second one.
                 if (v.size() != 1) return Letti{};
                 return Letti{{"text2", importo(v[0].second.importo)}, {"text3", v[0].second.data_scadenza}};
             }},
            {"v2", "command1",
             {{"Text1", "Rimessa 30 gg", "Rimessa 30 gg"}},
             {},
             {},
             [this] {
                 auto c = duedates::leggi_condizione(ctx, "Rimessa 30 gg");
                 return c ? Letti{{"Text1", c->descrizione}} : Letti{};
             }},
            {"sc1", "Command2",
             {{"Text1", "Fresatrice", "Fresatrice"},
              {"text2", "MACCHINARI", "MACCHINARI"},
              {"text3", "A", "A"},
              {"text4", "15032024", "15/03/2024"},
              {"text5", "FT 123", "FT 123"},
              {"text6", "1000", "1.000,00"},
              {"text7", "200", "200,00"},
              {"Text9", "25", "25,00"},
              {"text10", "Tornio", "Tornio"}},
             {},
             [] { alt(Qt::Key_P); },
             [this] { return bene(); }},
            {"g2", "command1", con(anagrafica, {{"Text1", "Gamma Srl", "Gamma Srl"}, {"saldoiniz", "100,5", "100,50"}}),
             [](QWidget* f) { f->findChild<QListWidget*>("List1")->setCurrentRow(0); },
             {},
             [this] { return parte(accounts::TipoParte::Cliente, "Gamma Srl"); }},
            {"h2", "command1",
             con(anagrafica, {{"Text1", "Delta Srl", "Delta Srl"},
                              {"saldoiniz", "7", "7,00"},
                              {"text202", "Torino", "Torino"},
                              {"text203", "TO", "TO"},
                              {"text201", "01021970", "01/02/1970"}}),
             [](QWidget* f) { f->findChild<QListWidget*>("List1")->setCurrentRow(0); },
             {},
             [this] { return parte(accounts::TipoParte::Fornitore, "Delta Srl"); }},
            {"g3", "command1", con(anagrafica, {{"saldoiniz", "-20", "-20,00"}}), carica("text17", "ROSSI MARIO SRL"),
             {},
             [this] { return parte(accounts::TipoParte::Cliente, "ROSSI MARIO SRL"); }},
            {"h3", "command1",
             con(anagrafica, {{"saldoiniz", "30", "30,00"},
                              {"text202", "Milano", "Milano"},
                              {"text203", "mi", "mi"},  // kept as typed
                              {"text201", "02031975", "02/03/1975"}}),
             carica("text17", "BIANCHI MARIO"),
             {},
             [this] { return parte(accounts::TipoParte::Fornitore, "BIANCHI MARIO"); }},
            {"sc2", "Command2",  // the asset the registration above stored
             {{"Text1", "Fresatrice usata", "Fresatrice usata"},
              {"text2", "IMPIANTI", "IMPIANTI"},
              {"text3", "B", "B"},
              {"text4", "01042024", "01/04/2024"},
              {"text5", "FT 9", "FT 9"},
              {"text6", "1200", "1.200,00"},
              {"text7", "200", "200,00"},
              {"text8", "", "1.000,00"},
              {"Text9", "25", "25,00"},
              {"text10", "Revisionata", "Revisionata"}},
             carica("text17", "Fresatrice"),
             [this] {
                 // The answer has to be ready before Alt+P, because the question comes up while
                 // that key is being handled. text8 is left to the form: 1200 less the 200 already
                 // depreciated gives 1.000,00.
                 amb.messaggi.risposte = {core::RISPOSTA_SI};  // the plan computed again
                 alt(Qt::Key_P);
             },
             [this] { return bene(); }},
            {"sc11", "command1",  // the same asset disposed of, after the question
             {{"text17", "Fresatrice usata", "Fresatrice usata"},
              {"text4", "1003" + anno, "10/03/" + anno},
              {"text10", "Venduta", "Venduta"}},
             [this](QWidget*) { amb.messaggi.risposte = {core::RISPOSTA_SI}; },
             {},
             [this] {
                 assets::ArchivioBeni ba(ctx);
                 core::RecBeneAmmortizzabile r;
                 // A record that is there but not marked as disposed of counts as nothing stored,
                 // so the date and the note alone do not satisfy this step.
                 if (ba.leggi("00001", r) != core::STATO_OK || r.dismesso != 1) return Letti{};
                 return Letti{{"text17", r.descrizione}, {"text4", r.data_dismissione}, {"text10", r.note_dismissione}};
             }},
            {"d1", "command1",
             {{"Text1", "Cassa contanti", "Cassa contanti"}, {"text6", "250", "250,00"}},
             [](QWidget* f) { f->findChild<QListWidget*>("List2")->setCurrentRow(0); },
             {},
             [this] {
                 // The amount typed in text6 is read from saldo_finale here but from
                 // saldo_iniziale in d2, so the two steps cannot share one reader.
                 auto v = accounts::cerca_voce(ctx, "Cassa contanti");
                 if (!v) return Letti{};
                 return Letti{{"Text1", v->voce.descrizione}, {"text6", importo(v->voce.saldo_finale)}};
             }},
            {"d2", "command1",  // the account stored above, renamed after the question
             {{"Text1", "Cassa sede", "Cassa sede"}, {"text6", "-75,25", "-75,25"}},
             [this](QWidget* f) {
                 // The account is loaded first and the yes is set afterwards, so that the answer
                 // is there for the question about the rename.
                 carica("text7", "Cassa contanti")(f);
                 amb.messaggi.risposte = {core::RISPOSTA_SI};
             },
             {},
             [this] {
                 // The search uses the new name, so finding the account is itself the proof that
                 // the rename was stored.
                 auto v = accounts::cerca_voce(ctx, "Cassa sede");
                 if (!v) return Letti{};
                 return Letti{{"Text1", v->voce.descrizione}, {"text6", importo(v->voce.saldo_iniziale)}};
             }},
            {"b5", "command1",  // an automated posting scheme on the account above and a customer
             {{"Text1", "VS1", "VS1"},
              {"text2", "Versamento", "Versamento"},
              {"conto_0", "Cassa sede", "Cassa sede"},
              {"agg_0", "contanti", "contanti"},
              {"conto_1", "ROSSI MARIO SRL", "ROSSI MARIO SRL"},
              {"agg_1", "saldo", "saldo"}},
             [](QWidget* f) {
                 // The digit at the end of the name is the row, as in conto_0 and conto_1: one
                 // option is chosen for each of the two rows before their accounts are typed.
                 f->findChild<QAbstractButton*>("Option1_0")->click();
                 f->findChild<QAbstractButton*>("Option2_1")->click();
             },
             {},
             [this] {
                 // The scheme is read by its code, so Text1 can be given back as the constant VS1:
                 // a successful read already shows that the code was stored.
                 journal::CausaleAutomatica c;
                 if (journal::leggi_causale(ctx, "VS1", c) != core::STATO_OK) return Letti{};
                 return Letti{{"Text1", "VS1"},
                              {"text2", c.descrizione},
                              {"conto_0", c.righe[0].conto},
                              {"agg_0", c.righe[0].aggiunta},
                              {"conto_1", c.righe[1].conto},
                              {"agg_1", c.righe[1].aggiunta}};
             }},
            {"c11", "command1", previsione(), carica("text5", "Cassa sede"), {},
             [this] {
                 auto codice = reports::conto_previsione(ctx, "Cassa sede");
                 if (!codice) return Letti{};
                 const reports::ImportiMensili v = reports::leggi_previsione(ctx, *codice);
                 Letti l;
                 // The amounts count from 0 and the fields from 1, so v[2] is compared with
                 // Text1_3.
                 for (std::size_t m = 0; m < v.size(); ++m)
                     l["Text1_" + std::to_string(m + 1)] = v[m].formatta(2);
                 return l;
             }},
            {"d7", "command1",
             {{"Text1", "Cassa sede", "Cassa sede"}},
             {},
             {},
             [this] {
                 // The list may hold other accounts too, so the one typed is searched for by its
                 // description and no position is assumed.
                 for (const auto& c : accounts::elenca_conti_frequenti(ctx))
                     if (c.descrizione == "Cassa sede") return Letti{{"Text1", c.descrizione}};
                 return Letti{};
             }},
            {"e12", "command1",
             {{"Text1", "1500,75", "1.500,75"}},
             {},
             {},
             [this] {
                 core::File<core::RecSaldiIva> f;
                 core::RecSaldiIva r;
                 if (core::apri_saldi_iva(ctx, f) != core::STATO_OK) return Letti{};
                 // The status is kept and judged only after the file is closed, so the file does
                 // not stay open when the read fails.
                 const int s = f.leggi_uguale(vat::CHIAVE_SALDI_IVA, r);
                 core::chiudi_saldi_iva(ctx, f);
                 return s == core::STATO_OK ? Letti{{"Text1", importo(r.credito_anno_precedente)}} : Letti{};
             }},
            {"a3", "command1",
             {{"Text1", "Beta Srl", "Beta Srl"},
              {"text2", "Via Po 2", "Via Po 2"},
              {"text3", "Torino", "Torino"},
              {"text4", "01234567890", "01234567890"}},
             {},
             {},
             [this] {
                 // No status comes back with the company data, so an empty name is taken to mean
                 // that nothing was stored.
                 const companies::DatiAzienda d = companies::carica_dati_azienda(ctx);
                 if (d.ragione_sociale.empty()) return Letti{};
                 return Letti{{"Text1", d.ragione_sociale}, {"text2", d.indirizzo},
                              {"text3", d.citta},           {"text4", d.partita_iva}};
             }},
        };
    }
};

// Runs all the steps in one session of the program, so what one step stores is there for the next.
// A fatal assertion in this body ends the walk, since later steps may depend on the one that
// failed; a value that differs is only noted, and the remaining fields are still compared.
TEST_F(RegistraCoiTasti, EachFormStoresEveryFieldTypedWhenSavedByItsLetterFromTheLastField) {
    for (const Modulo& m : moduli()) {
        // All steps share the same assertions, so the menu key is added to each failure to tell
        // which form it belongs to.
        SCOPED_TRACE(m.voce);
        w->esegui_voce_menu(m.voce);
        // The form just opened is taken to be the active child window; its widget is where all the
        // field and button names are looked up.
        QMdiSubWindow* s = w->area()->activeSubWindow();
        ASSERT_NE(s, nullptr);
        QWidget* f = s->widget();
        if (m.prepara) m.prepara(f);
        for (const Campo& c : m.campi) {
            if (c.tasti.empty()) continue;
            auto* campo = f->findChild<QLineEdit*>(QString::fromStdString(c.nome));
            ASSERT_NE(campo, nullptr) << c.nome;
            // A field on another tab is reached as the user does, by its tab.
            for (QWidget* p = campo; p && p != f; p = p->parentWidget())
                if (QWidget* pila = p->parentWidget()) {
                    // A QTabWidget keeps its pages in an inner stacked widget, so the tab widget
                    // is the grandparent of a page. The walk up from the field to the form brings
                    // forward the page at each level. Without it, a field on a hidden page could
                    // not take the focus. indexOf gives -1 for a widget that is not a page.
                    auto* pagine = qobject_cast<QTabWidget*>(pila->parentWidget());
                    if (pagine && pagine->indexOf(p) >= 0) pagine->setCurrentWidget(p);
                }
            campo->setFocus(Qt::TabFocusReason);
            // Selecting everything makes the keys replace a value loaded from a record. A date
            // field is left as the focus set it, so that 1003 can go over the day and month and
            // leave the year.
            if (!qobject_cast<core::forms::CampoData*>(campo)) campo->selectAll();
            // Real key presses are used because setText would bypass the field's handling of each
            // key.
            QTest::keyClicks(campo, QString::fromStdString(c.tasti));
            QApplication::processEvents();
        }
        // Runs while the last field typed still has the focus, which the Alt letter sent by these
        // functions needs.
        if (m.prima) m.prima();
        auto* registra = f->findChild<QAbstractButton*>(m.registra);
        ASSERT_NE(registra, nullptr);
        // A button with no letter ("OK") is clicked, as the user can only reach it by the mouse or by Tab.
        const QKeySequence tasto = QKeySequence::mnemonic(registra->text());
        // mnemonic gives an empty sequence when the button's text marks no letter. Otherwise it
        // holds Alt with the letter, and only the letter is passed on, because alt adds the
        // modifier itself. On this path the last field keeps the focus until the shortcut acts, so
        // the form must also store a value still being edited.
        if (tasto.isEmpty())
            QTest::mouseClick(registra, Qt::LeftButton);
        else
            alt(tasto[0].key());
        QApplication::processEvents();
        const Letti letti = m.letti();
        // A form that refuses to save usually says why, so the messages it showed are added to the
        // failure.
        ASSERT_FALSE(letti.empty()) << "nothing stored; told: " << amb.messaggi.tutto();
        for (const Campo& c : m.campi) {
            if (c.atteso.empty()) continue;
            auto it = letti.find(c.nome);
            // Stops here when the reader has no such field, since the next line reads through the
            // iterator.
            ASSERT_NE(it, letti.end()) << c.nome;
            EXPECT_EQ(it->second, c.atteso) << c.nome;
        }
        // The form is closed so that the next entry opens a fresh one, which then becomes the
        // active window.
        w->area()->closeAllSubWindows();
        // processEvents does not carry out deferred deletions when no event loop is running, so
        // they are sent explicitly; the closed form is then gone before the next one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Clears the messages of this step, so that the next failure text holds only those of its
        // own form.
        amb.messaggi.azzera();
    }
}

}  // namespace
