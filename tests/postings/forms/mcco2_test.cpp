// The receipts revision the way a user reaches it: the journal revision (menu "b2"), the posting chosen,
// "&Varia". Opening and closing change nothing; "&Registra" re-posts, "&Elimina" removes after a question.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFocusEvent>
#include <QPushButton>
#include <QTest>
#include <array>
#include <set>

#include "support/detto.h"
#include "accounts/parti.h"
#include "accounts/voci.h"
#include "core/controlli.h"
#include "core/store/file_dati.h"
#include "core/store/records/piano_conti.h"
#include "journal/movimento_generico.h"
#include "postings/corrispettivi.h"
#include "postings/forms/mcco.h"
#include "postings/forms/varia.h"
#include "shell/azienda_prova.h"
#include "support/archivi_prova.h"
#include "support/forms/programma.h"

namespace {

using namespace postings;
using postings::forms::mcco2;

// Receipts 12 of section 1 posted as 2001 (lines 2001-2004, register lines " 30" and " 31", entry rows " 300"
// and " 301"), receipts 13 of the same section beside it (register line " 32").
class ReceiptsRevisionForm : public test::ProgrammaAvviato {
protected:
    // The working year, which goes into the dates and the archive names, and the description of a
    // chart entry of type "m", which the refusal test types where an ordinary account belongs.
    std::string anno, mastro;
    std::string piano_senza_12;  // the running totals before receipts 12

    // Receipts 13 goes in before receipts 12, so the running totals copied between the two are
    // exactly what removing 12 must give back. The counters are set by hand before the postings,
    // which makes the numbers the tests look for predictable.
    void SetUp() override {
        ProgrammaAvviato::SetUp();
        // A fatal assertion in the base class leaves only the base function, so without this check
        // the setup would carry on with a half-started program.
        if (HasFatalFailure()) return;
        anno = ctx.anno_lavoro;
        for (const char* nome : {"CASSA", "MERCI C/VENDITE", "SERVIZI"})
            ASSERT_EQ(accounts::registra_nuova_voce(ctx, {accounts::Livello::Sottoconto, nome, "Ricavi diversi", "", {}})
                          .esito,
                      accounts::EsitoNuovaVoce::Registrata);
        accounts::SchedaParte scheda;
        scheda.descrizione = "ROSSI MARIO SRL";
        ASSERT_EQ(accounts::registra_parte(ctx, accounts::TipoParte::Cliente, scheda).esito,
                  accounts::EsitoRegistrazione::Registrata);
        // The first entry of type "m" with a description is enough. It only has to exist under a
        // name that can be typed.
        for (const core::RecPianoConti& v : ctx.hnd_pc.scorri())
            if (v.tipo_conto == "m" && !v.descrizione.empty()) {
                mastro = v.descrizione;
                break;
            }
        // With an empty name the refusal test would be typing a blank field instead of an account
        // of the wrong kind.
        ASSERT_FALSE(mastro.empty());
        ctx.data_oggi = "20/03/" + anno;

        imposta("ic", 31);
        posta("13", "10,00");
        piano_senza_12 = file("pc");
        imposta("mc", 2000);
        imposta("ic", 29);
        imposta("dati", 299);
        posta("12", "150,00");
        attiva();
        // Clears what the setup may have recorded, so each test counts only the messages and beeps
        // of its own steps.
        amb.messaggi.azzera();
    }

    void imposta(const char* chiave, int32_t valore) {
        core::RecContatore c;
        c.valore = valore;
        ASSERT_EQ(test::scrivi_da_solo(ctx.hnd_pr, chiave, c, core::SCRIVI), core::STATO_OK);
    }
    // The amounts are dereferenced without a check, so the literals passed in must parse. The text
    // fields are formatted back from the parsed values, which keeps text and value in agreement.
    static RigaFattura riga(const char* conto, const char* imponibile, const char* codice, const char* iva) {
        RigaFattura r{conto, *core::Valuta::da_testo(imponibile), codice, *core::Valuta::da_testo(iva), {}, {}};
        r.testo_imponibile = r.imponibile.formatta();
        r.testo_iva = r.importoiva.formatta();
        return r;
    }
    // Posts two rows, of which only the first varies. Receipts 12 comes to 150,00 + 33,00 + 50,00
    // + 5,00 = 238,00, receipts 13 to 10,00 + 2,20 + 50,00 + 5,00 = 67,20.
    void posta(const char* numero, const char* merci) {
        Corrispettivo c;
        c.data_registrazione = "05/03/" + anno;
        c.numero = numero;
        c.descrizione = "Corrispettivo";
        c.cassa = "CASSA";
        // The tax is chosen, not computed: 2,20 goes with 10,00 and 33,00 with whatever else is
        // passed. A new amount needs its own tax here.
        c.righe[0] = riga("MERCI C/VENDITE", merci, "22", merci == std::string("10,00") ? "2,20" : "33,00");
        c.righe[1] = riga("SERVIZI", "50,00", "10", "5,00");
        c.totale = ricalcola_totale(c.righe);
        auto r = registra_corrispettivo(ctx, c);
        ASSERT_EQ(r.esito, EsitoCorrispettivo::Registrato) << amb.messaggi.tutto();
    }
    std::string file(const char* codice) {
        return test::contenuto(amb.store, core::NomeArchivio::di_anno(anno, "AB", codice));
    }
    // Joins five archives of the year into one string, so a single comparison before and after
    // shows whether any of them changed. It does not tell which one.
    std::string archivi() {
        std::string s;
        for (const char* f : {"mc", "tt", "pc", "pr", "ic"}) s += file(f);
        return s;
    }
    template <class R>
    std::vector<std::pair<std::string, R>> tutti(const core::Archivio<R>& a) {
        return test::tutti_i_record(ctx, a);
    }
    // Opens posting 2001 for revision and runs the given checks while the form is up. A form still
    // visible afterwards is closed from its frame, that is, without saving.
    void varia(std::function<void(mcco2*)> revisione) {
        bool vista = false;
        test::varia(w.get(), anno, "2001", [&](QWidget* m) {
            auto* f = m->findChild<mcco2*>();
            ASSERT_NE(f, nullptr);
            vista = true;
            revisione(f);
            if (f->isVisible()) test::chiudi_dalla_cornice(m);
        });
        // If the form never opened, the checks inside the callback would never run and the test
        // would pass without having tested anything.
        EXPECT_TRUE(vista);
    }
    // Leaving a field whether or not the modal window is active.
    static void lascia(QWidget* campo) {
        QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
        // The event is sent straight to the field, so its leaving code runs even if the field
        // never had the focus. Pending events are then processed before the caller looks at the
        // result.
        QApplication::sendEvent(campo, &uscita);
        QApplication::processEvents();
    }
    // Real key strokes pass through the field's key handling, which setText would bypass.
    // Selecting everything first makes the typed text replace the old one.
    static void scrivi(QLineEdit* campo, const QString& testo) {
        campo->selectAll();
        QTest::keyClicks(campo, testo);
    }
};

TEST_F(ReceiptsRevisionForm, OpensAsPostedAndClosingChangesNothing) {
    const std::string prima = archivi();
    varia([&](mcco2* f) {
        EXPECT_EQ(f->windowTitle(), "Revisione corrispettivo");
        EXPECT_EQ(f->Text1->testo().toStdString(), "05/03/" + anno);
        EXPECT_EQ(f->text7->text(), "1");
        EXPECT_EQ(f->text2->text(), "12");
        EXPECT_EQ(f->text3->testo().toStdString(), "05/03/" + anno);
        EXPECT_EQ(f->text4->text(), "Corrispettivo");
        EXPECT_EQ(f->text5->text(), "CASSA");
        EXPECT_EQ(f->text6->text(), "238,00");
        EXPECT_FALSE(f->Check1->isChecked());
        EXPECT_EQ(f->command4->text(), "&Elimina");
        auto* r = f->righe;
        const std::vector<std::array<QString, 4>> attese = {
            {"MERCI C/VENDITE", "150,00", "22", "33,00"}, {"SERVIZI", "50,00", "10", "5,00"}, {"", "", "", ""}};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ((std::array<QString, 4>{r->controp[i]->text(), r->imponibile[i]->text(), r->codiva[i]->text(),
                                              r->importoiva[i]->text()}),
                      attese[i])
                << i;
        // Its own number is free.
        lascia(f->text2);
        // Number 12 is already in the register, but it is held by the very posting under revision,
        // so leaving the field must not report it as taken.
        EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();

        // Tabbing through a loaded row keeps its net amounts: no second split.
        for (QWidget* c : {static_cast<QWidget*>(r->controp[0]), static_cast<QWidget*>(r->imponibile[0]),
                           static_cast<QWidget*>(r->codiva[0])})
            lascia(c);
        EXPECT_EQ(r->imponibile[0]->text(), "150,00");
        EXPECT_EQ(r->importoiva[0]->text(), "33,00");
        EXPECT_EQ(f->text6->text(), "238,00");
        // Ticked, a typed gross amount is still split.
        f->Check1->setChecked(true);
        r->controp[2]->setText("SERVIZI");
        scrivi(r->imponibile[2], "122");
        lascia(r->imponibile[2]);
        r->codiva[2]->setText("22");
        lascia(r->codiva[2]);
        // 122,00 gross at 22 percent splits into 122 / 1,22 = 100,00 net and 22,00 tax, once both
        // the amount and the code have been left.
        EXPECT_EQ(r->imponibile[2]->text(), "100,00");
        EXPECT_EQ(r->importoiva[2]->text(), "22,00");
    });
    // The form was closed with a third row filled in, and even so nothing reached the archives.
    EXPECT_EQ(archivi(), prima);
}

TEST_F(ReceiptsRevisionForm, EliminaAsksThenRemovesThePostingAndItsRegisterLines) {
    const std::string prima = archivi();
    const std::string contatori = file("pr");
    const std::string righe_documento = file("tt");
    // The answers are used in order: No for the direct call, Yes for the button.
    amb.messaggi.risposte = {core::RISPOSTA_NO, core::RISPOSTA_SI};
    varia([&](mcco2* f) {
        EXPECT_FALSE(f->elimina_movimento());
        EXPECT_EQ(archivi(), prima);
        EXPECT_TRUE(f->isVisible());
        f->command4->click();
        EXPECT_FALSE(f->isVisible());
    });
    // Exactly one question for each attempt and no other message. The size is asserted first
    // because the next lines read the second element.
    ASSERT_EQ(amb.messaggi.chiamate.size(), 2u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[1].prompt, journal::DOMANDA_ELIMINAZIONE);
    EXPECT_EQ(amb.messaggi.chiamate[1].stile, core::MSG_DOMANDA_NO);

    for (const auto& [k, r] : tutti(core::MOV_CONTABILI)) EXPECT_NE(r.numero_registrazione, "2001") << k;
    auto ic = tutti(core::IVA_CORRISPETTIVI);
    ASSERT_EQ(ic.size(), 2u);  // receipts 13's two lines
    for (const auto& [k, r] : ic) EXPECT_EQ(r.chiave_registro_numero, "100013") << k;
    EXPECT_EQ(ic[0].first, " 32");
    EXPECT_EQ(file("tt"), righe_documento);
    // The counters are not turned back, so removing a posting does not free its numbers for reuse.
    EXPECT_EQ(file("pr"), contatori);
    // The totals must match the copy taken before receipts 12 was posted, with receipts 13 still
    // counted in them.
    EXPECT_EQ(file("pc"), piano_senza_12);
}

TEST_F(ReceiptsRevisionForm, RegistraRepostsTheCorrectedReceipts) {
    varia([&](mcco2* f) {
        f->text4->setText("Incasso del giorno");
        f->command1->click();
        EXPECT_FALSE(f->isVisible()) << amb.messaggi.tutto();
    });
    // Collects the distinct posting numbers that carry document 12. The set folds the lines of one
    // posting together, so a size of one means the old posting is gone and a single new one stands
    // in its place.
    std::set<std::string> postings;
    for (const auto& [k, r] : tutti(core::MOV_CONTABILI))
        if (r.numero_documento == "000012") {
            postings.insert(r.numero_registrazione);
            EXPECT_EQ(r.descrizione, "Incasso del giorno") << k;
        }
    ASSERT_EQ(postings.size(), 1u);
    EXPECT_NE(*postings.begin(), "2001");
    int righe_12 = 0;
    for (const auto& [k, r] : tutti(core::IVA_CORRISPETTIVI)) righe_12 += r.chiave_registro_numero == "100012";
    // Four lines here would mean that the old register lines had survived beside the new ones.
    EXPECT_EQ(righe_12, 2);
    // The old entry rows stay under the old number beside the new ones.
    int vecchie = 0, nuove = 0;
    for (const auto& [k, r] : tutti(core::RIGHE_DOCUMENTO)) {
        vecchie += r.numero_registrazione == "2001";
        nuove += r.numero_registrazione == *postings.begin();
    }
    EXPECT_EQ(std::pair(vecchie, nuove), std::pair(2, 2));
}

TEST_F(ReceiptsRevisionForm, BadInputIsRefusedAndNothingWritten) {
    const std::string prima = archivi();
    varia([&](mcco2* f) {
        const QString a = QString::fromStdString(anno);
        const QString precedente = QString::number(std::stoi(anno) - 1);
        // Dates: impossible or outside the working year, each with its message and the focus back.
        struct Data {
            core::forms::CampoData* campo;
            QString testo;
        };
        for (const Data& d : {Data{f->Text1, "31/02/" + a}, Data{f->Text1, "05/03/" + precedente},
                              Data{f->text3, "30/02/" + a}, Data{f->text3, "05/03/" + precedente}}) {
            amb.messaggi.azzera();
            const QString era = d.campo->testo();
            d.campo->imposta_testo(d.testo);
            lascia(d.campo);
            EXPECT_TRUE(test::detto(amb.messaggi.tutto(), core::MSG_DATA_NON_VALIDA)) << d.testo.toStdString();
            // focusWidget gives the field that would receive the focus within the form, so the
            // check holds even when the window is not active.
            EXPECT_EQ(f->focusWidget(), d.campo) << d.testo.toStdString();
            // The valid date goes back in, so each case starts with only one wrong field.
            d.campo->imposta_testo(era);
        }

        // Section: "0" and letters are dropped with a beep; left empty it is "1".
        amb.messaggi.azzera();
        f->text7->clear();
        QTest::keyClicks(f->text7, "0a");
        EXPECT_TRUE(f->text7->text().isEmpty());
        // One beep for each refused key, the zero and the letter.
        EXPECT_EQ(amb.messaggi.beeps, 2);
        lascia(f->text7);
        EXPECT_EQ(f->text7->text(), "1");
        QTest::keyClicks(f->text2, "x");
        EXPECT_EQ(f->text2->text(), "12");

        // Another posting's number is refused, its own passes.
        for (auto [numero, atteso] : {std::pair{"13", MSG_CORRISPETTIVO_REGISTRATO}, {"12", ""}}) {
            amb.messaggi.azzera();
            f->text2->setText(numero);
            lascia(f->text2);
            EXPECT_EQ(amb.messaggi.tutto(), atteso) << numero;
        }

        // A customer or a mastro as cash account or counter-account: a beep, no message, the focus back.
        for (QLineEdit* campo : {static_cast<QLineEdit*>(f->text5), static_cast<QLineEdit*>(f->righe->controp[1])})
            for (const std::string& nome : {std::string("ROSSI MARIO SRL"), mastro}) {
                amb.messaggi.azzera();
                const QString era = campo->text();
                campo->setText(QString::fromStdString(nome));
                lascia(campo);
                EXPECT_TRUE(amb.messaggi.chiamate.empty()) << nome;
                EXPECT_EQ(amb.messaggi.beeps, 1) << nome;
                EXPECT_EQ(f->focusWidget(), campo) << nome;
                campo->setText(era);
            }

        // Saved with another posting's number: the question, No, nothing written, the form open.
        amb.messaggi.azzera();
        amb.messaggi.risposte = {core::RISPOSTA_NO};
        // The field is set without being left, so it is the save itself that has to notice that
        // the number is taken.
        f->text2->setText("13");
        EXPECT_FALSE(f->registra_movimento());
        EXPECT_EQ(amb.messaggi.tutto(), MSG_NUMERO_OCCUPATO);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(archivi(), prima);
        // And with a counter-account of another kind.
        amb.messaggi.azzera();
        // The form's own number goes back first, so the counter-account is the only thing left to
        // refuse.
        f->text2->setText("12");
        f->righe->controp[1]->setText("ROSSI MARIO SRL");
        EXPECT_FALSE(f->registra_movimento());
        EXPECT_TRUE(f->isVisible());
    });
    EXPECT_EQ(archivi(), prima);
}

}  // namespace
