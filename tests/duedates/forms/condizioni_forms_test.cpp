// The payment-terms windows the way a user reaches them: the program started, the demo company chosen, the menu
// entry "v2", which opens REGPAG or, with the parameter of the alternative window set, REGPAG2. Every check runs
// against both windows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "accounts/parti.h"
#include "companies/parametri.h"
#include "core/store/file_dati.h"
#include "duedates/condizioni.h"
#include "duedates/forms/regpag.h"
#include "support/forms/programma.h"

namespace {

using duedates::forms::ModuloCondizioni;
using duedates::forms::REGPAG;
using duedates::forms::REGPAG2;

// One stored record with its key, flattened so that a whole file can be compared with a literal
// list. Fields follow the order in which cpag fills them, and three strings and five integers in a
// row give the compiler no way to notice a swap.
struct Termini {
    std::string chiave, descrizione, tipo;
    int rate, intervallo, giorno, agosto, salta;
    bool operator==(const Termini&) const = default;
};
// Lets GoogleTest print readable records when a comparison fails. The type stands in quotes
// because it is empty for description-only terms.
std::ostream& operator<<(std::ostream& o, const Termini& t) {
    return o << t.chiave << " " << t.descrizione << " '" << t.tipo << "' " << t.rate << " " << t.intervallo << " "
             << t.giorno << " " << t.agosto << " " << t.salta;
}

// F is the window class under test. It decides both the parameter that SetUp writes and the type
// the tests ask for, so the two have to agree.
template <class F>
class PaymentTermsForm : public test::ProgrammaAvviato {
protected:
    void SetUp() override {
        ProgrammaAvviato::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // tested here before ctx is used.
        if (HasFatalFailure()) return;
        // Start from an empty file, emptied through the program's own deletion.
        for (const std::string& d : accounts::condizioni_pagamento(ctx)) ASSERT_TRUE(duedates::elimina_condizione(ctx, d));
        // The record starts as a copy of the parameters already read, so writing it back changes
        // one field and keeps the others. Reading them again afterwards brings the stored choice
        // into ctx before a window is opened.
        core::RecParametri p = ctx.rec_param_lettura;
        p.condizioni_pagamento_estese = std::is_same_v<F, REGPAG2> ? "1" : "0";
        ASSERT_EQ(companies::scrivi_parametri(ctx, p), core::STATO_OK);
        ASSERT_EQ(companies::leggi_parametri(ctx), core::STATO_OK);
        attiva();
        // Messages raised during the preparation must not count in tests that expect none, or
        // exactly one.
        amb.messaggi.azzera();
    }

    // Opens the file anew at each call, so the tests see what was really written and not what the
    // window shows. The open is checked with EXPECT because ASSERT cannot be used in a function
    // that returns a value. Tests index the result by position, which relies on the records coming
    // in key order.
    std::vector<Termini> cpag() {
        core::File<core::RecCondizionePagamento> h;
        EXPECT_EQ(core::apri_condizioni_pagamento(ctx, h), core::STATO_OK);
        std::vector<Termini> v;
        for (const auto& r : h.scorri())
            v.push_back({h.chiave_record(), r.descrizione, r.tipo_pagamento, r.numero_rate, r.intervallo_rate,
                         r.giorno_scadenza, r.regola_agosto, r.salta_agosto});
        return v;
    }
    static QStringList righe(QListWidget* l) {
        QStringList v;
        for (int i = 0; i < l->count(); ++i) v << l->item(i)->text();
        return v;
    }
    // Sends a real mouse click to the viewport, the widget whose coordinates visualItemRect uses.
    // The text must match exactly one line. The ASSERT leaves only this helper, so after a failure
    // the calling test goes on.
    static void clic_riga(QListWidget* l, const QString& testo) {
        auto trovate = l->findItems(testo, Qt::MatchExactly);
        ASSERT_EQ(trovate.size(), 1) << testo.toStdString();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(trovate[0]).center());
    }
    // Types the text key by key into an emptied field, so that the field's own handling of input
    // is exercised as it would be by a user.
    static void scrivi(F* f, const QString& testo) {
        f->Text1->clear();
        f->Text1->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(f->Text1, testo);
    }
};

using Finestre = ::testing::Types<REGPAG, REGPAG2>;
TYPED_TEST_SUITE(PaymentTermsForm, Finestre);

// Follows three terms through registration, display and deletion. The fixture is a dependent base
// in a typed test, so its members are reached through this->.
TYPED_TEST(PaymentTermsForm, RegistersShowsAndDeletesTerms) {
    TypeParam* f = this->template apri<TypeParam>("v2");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Registrazione condizioni pagamento");
    const bool cornici = std::is_same_v<TypeParam, REGPAG2>;
    // Frame1 is what tells the windows apart here: REGPAG2 has it and REGPAG must not, which also
    // proves that the parameter opened the right one.
    EXPECT_EQ(f->template findChild<QWidget*>("Frame1") != nullptr, cornici);
    EXPECT_EQ(f->List1->count(), 0);
    EXPECT_TRUE(f->tipord->isChecked() && f->rate1->isChecked() && f->salto30->isChecked() &&
                f->giornodf->isChecked());

    this->scrivi(f, "30 GG FINE MESE");
    for (QRadioButton* o : {f->tipord, f->rate3, f->salto30, f->giornofm}) o->click();
    f->command1->click();
    EXPECT_TRUE(this->amb.messaggi.chiamate.empty()) << this->amb.messaggi.tutto();
    EXPECT_EQ(f->Text1->text(), "");

    this->scrivi(f, "RIMESSA VISTA");
    // Choosing rate0 leaves giornodf as the one usable day and disables the steps. The step
    // salto30 stays checked although disabled, and it is still saved: the record below has 0
    // instalments and a step of 1.
    f->rate0->click();
    for (QRadioButton* o : {f->salto30, f->salto60, f->salto150, f->giorno10, f->giornofm})
        EXPECT_FALSE(o->isEnabled()) << o->objectName().toStdString();
    EXPECT_TRUE(f->giornodf->isEnabled());
    EXPECT_TRUE(f->giornodf->isChecked());
    EXPECT_TRUE(f->salto30->isChecked());
    f->command1->click();

    this->scrivi(f, "SOLO DESCRIZIONE");
    // The type is chosen on purpose before "description only" is ticked: the saved record must
    // have an empty type and zeros all the same.
    f->tiporb->click();
    f->Check3->click();
    f->command1->click();
    EXPECT_TRUE(this->amb.messaggi.chiamate.empty()) << this->amb.messaggi.tutto();
    // Compares the complete file, keys included. Keys are four-digit numbers given in order of
    // registration.
    EXPECT_EQ(this->cpag(), (std::vector<Termini>{{"0001", "30 GG FINE MESE", "rd", 3, 1, 30, 0, 0},
                                                  {"0002", "RIMESSA VISTA", "rd", 0, 1, 0, 0, 0},
                                                  {"0003", "SOLO DESCRIZIONE", "", 0, 0, 0, 0, 0}}));
    EXPECT_EQ(this->righe(f->List1), (QStringList{"30 GG FINE MESE", "RIMESSA VISTA", "SOLO DESCRIZIONE"}));

    // Deleted without a question; the number is taken again by the next terms.
    this->clic_riga(f->List1, "RIMESSA VISTA");
    EXPECT_EQ(f->Text1->text(), "RIMESSA VISTA");
    EXPECT_FALSE(f->Check3->isChecked());
    EXPECT_TRUE(f->rate0->isChecked());
    // Displaying stored terms with 0 instalments must disable the steps just as clicking rate0
    // did.
    EXPECT_FALSE(f->salto60->isEnabled());
    f->Command2->click();
    EXPECT_TRUE(this->amb.messaggi.chiamate.empty()) << this->amb.messaggi.tutto();
    EXPECT_EQ(this->righe(f->List1), (QStringList{"30 GG FINE MESE", "SOLO DESCRIZIONE"}));
    EXPECT_EQ(f->Text1->text(), "");

    this->scrivi(f, "RB 60 GG AL 10");
    // The order matters: click() does nothing on a disabled button, and salto60 is disabled while
    // rate0 is chosen, so rate2 has to come first.
    for (QRadioButton* o : {f->tiporb, f->rate2, f->salto60, f->giorno10}) o->click();
    f->Check4->click();
    f->command1->click();
    auto termini = this->cpag();
    ASSERT_EQ(termini.size(), 3u);
    // The new terms sit in the middle because they took the freed key 0002. Check4 is stored as
    // August rule 2, and salto60 as a step of 2.
    EXPECT_EQ(termini[1], (Termini{"0002", "RB 60 GG AL 10", "rb", 2, 2, 10, 2, 0}));

    // Showing description-only terms.
    this->clic_riga(f->List1, "SOLO DESCRIZIONE");
    EXPECT_TRUE(f->Check3->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{f->Check1, f->Check2, f->Check4, f->tipord, f->tiporb, f->rate0,
                                                      f->rate2, f->salto60, f->giornodf, f->giorno10})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(f->rate0->isChecked());
    EXPECT_TRUE(f->giornodf->isChecked());
    EXPECT_TRUE(f->tiporb->isChecked());  // the type group keeps what it showed
    EXPECT_FALSE(f->Check4->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), f->Text1);

    // Cleared again, every option is enabled, at sight or not.
    f->Check3->click();
    for (QWidget* w : std::initializer_list<QWidget*>{f->Check1, f->salto60, f->giorno10, f->tipord})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();

    // Going from description-only terms to complete ones must set all four groups again, including
    // the type, which was still showing rb.
    this->clic_riga(f->List1, "30 GG FINE MESE");
    EXPECT_TRUE(f->tipord->isChecked() && f->rate3->isChecked() && f->salto30->isChecked() &&
                f->giornofm->isChecked());
}

// Brings about each refusal in turn and compares the file with a copy taken after the single good
// registration.
TYPED_TEST(PaymentTermsForm, RefusalsWriteNothing) {
    TypeParam* f = this->template apri<TypeParam>("v2");
    ASSERT_NE(f, nullptr);
    this->scrivi(f, "30 GG FINE MESE");
    f->command1->click();
    const auto prima = this->cpag();
    ASSERT_EQ(prima.size(), 1u);

    // The check boxes are pointers into the open window, so the table can only be built once the
    // window exists. An empty titolo means that the message is expected without a title.
    struct Caso {
        const char* nome;
        QString testo;
        std::vector<QCheckBox*> caselle;
        const char* messaggio;
        const char* titolo;
    };
    // The first case differs from the registered description only in case, so the duplicate check
    // must ignore it.
    const Caso casi[] = {
        {"registered description", "30 gg fine mese", {}, duedates::MSG_DESCRIZIONE_REGISTRATA, "Errore"},
        {"two August rules", "X", {f->Check1, f->Check2}, duedates::MSG_UNA_CONDIZIONE_AGOSTO, ""},
        {"three August rules", "X", {f->Check1, f->Check2, f->Check4}, duedates::MSG_UNA_CONDIZIONE_AGOSTO, ""},
        {"no description", "", {}, duedates::MSG_DESCRIZIONE_MANCANTE, "Errore"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        this->amb.messaggi.azzera();
        this->scrivi(f, c.testo);
        // click() toggles a box, so the boxes must be cleared before each case or those left
        // ticked by the previous one would be switched off.
        for (QCheckBox* b : {f->Check1, f->Check2, f->Check4}) b->setChecked(false);
        for (QCheckBox* b : c.caselle) b->click();
        f->command1->click();
        // The first message is read by index below, so the count has to be checked first.
        ASSERT_EQ(this->amb.messaggi.chiamate.size(), 1u) << this->amb.messaggi.tutto();
        EXPECT_EQ(this->amb.messaggi.chiamate[0].prompt, c.messaggio);
        EXPECT_EQ(this->amb.messaggi.chiamate[0].titolo, c.titolo);
        EXPECT_EQ(this->amb.messaggi.beeps, 1);
        // A refusal leaves the typed text in place for correction, while an accepted registration
        // empties it.
        EXPECT_EQ(f->Text1->text(), c.testo);
        EXPECT_EQ(f->List1->count(), 1);
    }
    // The August rules count while "description only" has them disabled.
    this->scrivi(f, "Y");
    f->Check3->click();
    // setChecked is used because click() has no effect on a disabled box, and Check3 has just
    // disabled these.
    f->Check1->setChecked(true);
    f->Check2->setChecked(true);
    this->amb.messaggi.azzera();
    f->command1->click();
    EXPECT_EQ(this->amb.messaggi.tutto(), duedates::MSG_UNA_CONDIZIONE_AGOSTO);
    EXPECT_EQ(this->cpag(), prima);

    // Shown terms are never updated.
    this->clic_riga(f->List1, "30 GG FINE MESE");
    this->amb.messaggi.azzera();
    // Clearing the boxes makes sure that the August refusal cannot answer before the one for a
    // registered description.
    f->Check3->setChecked(false);
    for (QCheckBox* b : {f->Check1, f->Check2, f->Check4}) b->setChecked(false);
    f->command1->click();
    EXPECT_EQ(this->amb.messaggi.tutto(), duedates::MSG_DESCRIZIONE_REGISTRATA);

    // "&" is dropped with a beep, typed or pasted.
    this->scrivi(f, "A&B");
    // insert() adds at the cursor, as a paste does, after the "AB" left from typing. The expected
    // "ABCD" shows that both ways drop the sign.
    f->Text1->insert("C&D");
    EXPECT_EQ(f->Text1->text(), "ABCD");
    this->amb.messaggi.azzera();

    // A delete needs a chosen line; terms gone meanwhile delete nothing and the list shows the file.
    f->List1->clearSelection();
    // clearSelection() leaves the current item as it was, so that is removed separately to have no
    // line chosen in either sense.
    f->List1->setCurrentItem(nullptr);
    f->Command2->click();
    EXPECT_EQ(this->amb.messaggi.tutto(), duedates::MSG_NESSUN_PAGAMENTO);
    // Deletes the terms directly in the file while the open window still lists them, which is why
    // the click on the next line finds its row.
    ASSERT_TRUE(duedates::elimina_condizione(this->ctx, "30 GG FINE MESE"));
    this->clic_riga(f->List1, "30 GG FINE MESE");
    this->amb.messaggi.azzera();
    f->Command2->click();
    EXPECT_NE(this->amb.messaggi.tutto().find("Posizione:  1147"), std::string::npos) << this->amb.messaggi.tutto();
    EXPECT_EQ(f->List1->count(), 0);
    EXPECT_TRUE(this->cpag().empty());
}

// Tests the two conversion functions without a window. A choice holds zero-based positions: step
// position 1 is stored as 2, and day positions 1, 3 and 4 as 10, 20 and 30. With its first and
// last flags both set, the second case must store August rule 2.
TEST(PaymentTermsMapping, FormChoicesAndRecordsMapBothWays) {
    using duedates::SceltaCondizione;
    struct Caso {
        const char* nome;
        SceltaCondizione scelta;
        const char* tipo;
        int rate, intervallo, giorno, agosto, salta;
    };
    const Caso casi[] = {
        {"end of month", {0, 3, 0, 4, false, false, false, false}, "rd", 3, 1, 30, 0, 0},
        {"August to the 15th wins", {1, 2, 1, 1, true, false, false, true}, "rb", 2, 2, 10, 2, 0},
        {"skip August", {0, 1, 4, 3, false, true, false, false}, "rd", 1, 5, 20, 0, 1},
        {"description only wins", {1, 4, 4, 4, true, true, true, true}, "", 0, 0, 0, 0, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        auto r = duedates::condizione_da_scelta("T", c.scelta);
        EXPECT_EQ(r.tipo_pagamento, c.tipo);
        EXPECT_EQ(r.numero_rate, c.rate);
        EXPECT_EQ(r.intervallo_rate, c.intervallo);
        EXPECT_EQ(r.giorno_scadenza, c.giorno);
        EXPECT_EQ(r.regola_agosto, c.agosto);
        EXPECT_EQ(r.salta_agosto, c.salta);
    }
    // Shown, a value outside its list keeps the group's choice; description only keeps type and step.
    core::RecCondizionePagamento r;
    r.numero_rate = 0;
    // Four different positions, so that a value kept from the wrong group would be noticed. The
    // record's type is still empty here, which is what makes it description-only.
    SceltaCondizione prima{1, 2, 3, 4, false, false, false, false};
    SceltaCondizione s = duedates::scelta_da_condizione(r, prima);
    EXPECT_TRUE(s.solo_descrizione);
    EXPECT_EQ(s.tipo, 1);
    EXPECT_EQ(s.salto, 3);
    EXPECT_EQ(s.rate, 0);
    EXPECT_EQ(s.giorno, 0);
    r.tipo_pagamento = "rd";
    r.numero_rate = 9;
    r.intervallo_rate = 2;
    r.giorno_scadenza = 12;
    // Nine instalments and day 12 are not offered, so positions 2 and 4 stay from prima. A step of
    // 2 is offered and becomes position 1.
    s = duedates::scelta_da_condizione(r, prima);
    EXPECT_FALSE(s.solo_descrizione);
    EXPECT_EQ(s.rate, 2);
    EXPECT_EQ(s.salto, 1);
    EXPECT_EQ(s.giorno, 4);
}

}  // namespace
