// The sales and purchase VAT registers printed from their menu entries ("e3", "e4") for "Rossi Srl" 2012: the
// preview, the PDF read back by words, and the month printed for good stored only once the register went out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "accounts/parti.h"
#include "core/forms/anteprima.h"
#include "core/forms/chiusura.h"
#include "core/store/records/piano_conti.h"
#include "journal/forms/uscite_prova.h"
#include "support/istanza.h"
#include "support/processi.h"
#include "support/sql.h"
#include "support/testo_pdf.h"
#include "vat/codici_iva.h"
#include "vat/forms/finestre_iva.h"
#include "vat/forms/stri.h"
#include "vat/registri_iva_prova.h"
#include "vat/registri_manuali.h"
#include "vat/stampa_registri.h"

namespace {

using vat::forms::STRI;

class VatRegisterForms : public VatForms {
protected:
    VatRegisterForms() { anno = "2012"; }

    std::string progressivi() { return test::contenuto(amb.store, core::NomeArchivio::di_anno(anno, "AB", "pr")); }
    std::string mese_stampato(const char* chiave) {
        core::RecContatore c;
        EXPECT_EQ(ctx.hnd_pr.leggi_uguale(chiave, c), core::STATO_OK) << chiave;
        return c.valore_testo;
    }
    // The print with its preview; nothing is stored while the preview is open.
    std::vector<std::vector<std::string>> stampa(STRI* f, const char* chiave, const std::string& pdf) {
        const std::string prima = mese_stampato(chiave);
        return stampa_in_anteprima(f, pdf, [&] { EXPECT_EQ(mese_stampato(chiave), prima); });
    }
    // January and February of section 1 printed for good through the dialog, pages as the dialog has them: the
    // register goes on with March.
    void fino_a_febbraio(STRI* f) {
        f->Check1->setChecked(true);
        f->Check2->setChecked(true);
        for (std::size_t m : {0u, 1u}) {
            f->mese[m]->click();
            stampa_in_anteprima(f, amb.dir.dir() + "primi.pdf");
        }
        EXPECT_EQ(f->Label2->text(), "Febbraio");
        amb.messaggi.azzera();
    }
    void leggi_pdf(const std::string& pdf, const std::vector<std::string>& righe) {
        if (!test::strumento_presente("pdftotext")) return;
        const std::string testo = test::parole(test::testo_pdf(pdf));
        for (const std::string& r : righe)
            EXPECT_NE(testo.find(test::parole(r)), std::string::npos) << r << "\n" << testo;
    }
    // Leaves the section field, as the user does after the print.
    void lascia_sezione(STRI* f) {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        f->Text1->setFocus();
        f->text40->setFocus();
    }
    // Presses OK, clicked or from the keyboard; whether a preview showed (closed at once).
    bool ok_apre_anteprima(STRI* f, bool da_tastiera = false) {
        bool anteprima = false;
        // The watch ends with this press: left running, it would close the next step's preview.
        QObject passo;
        test::quando_modale(&passo, [&](QWidget* m) {
            anteprima = true;
            m->close();
        });
        if (da_tastiera) {
            f->command1->setFocus(Qt::TabFocusReason);
            QTest::keyClick(f->command1, Qt::Key_Space);
        } else {
            f->command1->click();
        }
        return anteprima;
    }
    // The example of the register registered ("e3" sales, "e4" purchases), and its dialog opened on section 1,
    // never printed for good.
    test::PartiRegistri parti;
    STRI* apri_con_esempio(const char* voce) {
        parti = test::registra_parti_registri(amb);
        if (std::string(voce) == "e3") {
            test::esempio_vendite(ctx, registri, parti);
        } else {
            test::esempio_acquisti(ctx, registri, parti);
        }
        STRI* f = apri<STRI>(voce);
        if (f) {
            EXPECT_EQ(f->Label2->text(), "(nessuno)");
        }
        return f;
    }
    // Another PC on the data directory prints section 1 of the sales register for good up to `mese`.
    void vendite_stampate_altrove(const char* mese) {
        const vat::FormatoRegistro& formato = vat::formato_registro(vat::TipoRegistro::Vendite);
        test::IstanzaProva altro(amb.dir.dir());
        core::MessaggiRegistrati messaggi;
        altro.ctx.messaggi = &messaggi;
        ASSERT_EQ(altro.scegli(test::NOME_ROSSI, anno), 0) << messaggi.tutto();
        const auto letto = vat::leggi_ultimo_mese(altro.ctx, formato, "1", formato.posizione_definitiva);
        ASSERT_TRUE(letto);
        // Month by month, as the register's rule lets it store them.
        std::string ora = *letto;
        vat::OpzioniRegistro o;
        for (auto m = vat::primo_mese_non_stampato(ora); m && *m <= mese;
             m = vat::primo_mese_non_stampato(ora)) {
            o.mese = *m;
            const std::string prima = ora;
            ASSERT_EQ(vat::registra_mese_definitivo(altro.ctx, formato, o, prima, ora),
                      core::EsitoDefinitiva::Valida)
                << messaggi.tutto();
        }
    }
    void scegli(STRI* f, bool definitiva) {
        f->mese[2]->click();
        f->Check1->setChecked(definitiva);
        f->Check2->setChecked(true);
    }
};

TEST_F(VatRegisterForms, StrivPrintsMarchForGoodThroughE3) {
    test::PartiRegistri parti = test::registra_parti_registri(amb);
    test::esempio_vendite(ctx, registri, parti);
    amb.messaggi.azzera();
    STRI* f = apri<STRI>("e3");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Stampa registro iva vendite");
    EXPECT_EQ(f->Label2->text(), "(nessuno)");
    EXPECT_FALSE(f->Check5->isEnabled());
    fino_a_febbraio(f);
    scegli(f, true);
    f->Check4->setChecked(true);
    f->text10->setText("5");
    EXPECT_EQ(f->text50->text(), "REGISTRO IVA VENDITE 1   Mese: Marzo  Anno: 2012");
    const std::string pdf = amb.dir.dir() + "vendite.pdf";
    auto pagine = stampa(f, "regiv1", pdf);
    ASSERT_EQ(pagine.size(), 1u);
    ASSERT_GE(pagine[0].size(), 14u);
    const std::string& azienda = pagine[0][2];
    EXPECT_EQ(azienda.substr(azienda.size() - 2), " 5");
    EXPECT_EQ(azienda.size(), 94u);  // the digit in column 94
    EXPECT_EQ(pagine[0][11], "12/03/2012      8 12/03/2012");
    EXPECT_EQ(pagine[0][12],
              "                Gamma Snc                         500,00   22    110,00     610,00 Esig. Differita");
    // January and February went out unnumbered: numbering from March asks first.
    EXPECT_EQ(amb.messaggi.tutto(),
              "L'ultima stampa in definitivo del registro iva vendite (sezione 1) non ha i fogli "
              "numerati: stampare Marzo in definitivo con i fogli numerati dal numero 5?\n"
              "Salto fattura dal numero: 5- 8");
    EXPECT_EQ(mese_stampato("regiv1"), "03");
    leggi_pdf(pdf, {pagine[0][1], pagine[0][11], pagine[0][12], pagine[0][13], "22 1.500,00 330,00",
                    "Esig. Differita 700,00 130,00"});

    // The label shows the stored month at once, and still once the section field is left again.
    EXPECT_EQ(f->Label2->text(), "Marzo");
    lascia_sezione(f);
    EXPECT_EQ(f->Label2->text(), "Marzo");
}

// By keys only, from today's month whichever it is: the month the arrows left chosen is the month printed.
TEST_F(VatRegisterForms, TheMonthTheArrowsChoseIsTheMonthPrinted) {
    STRI* f = apri_con_esempio("e3");
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->Text1->hasFocus());
    QTest::keyClick(f->Text1, Qt::Key_Tab);
    auto* oggi = qobject_cast<QRadioButton*>(QApplication::focusWidget());
    ASSERT_NE(oggi, nullptr);
    EXPECT_TRUE(oggi->isChecked()) << oggi->text().toStdString();
    frecce_fino_a_marzo();
    EXPECT_EQ(f->text50->text(), "REGISTRO IVA VENDITE 1   Mese: Marzo  Anno: 2012");
    f->Check2->setChecked(true);
    const auto pagine = stampa_in_anteprima(f);
    ASSERT_EQ(pagine.size(), 1u);
    ASSERT_GE(pagine[0].size(), 12u);
    EXPECT_NE(pagine[0][1].find("Mese: Marzo"), std::string::npos) << pagine[0][1];
    EXPECT_EQ(pagine[0][11], "12/03/2012      8 12/03/2012");
}

TEST_F(VatRegisterForms, StriaPrintsMarchForGoodThroughE4) {
    test::PartiRegistri parti = test::registra_parti_registri(amb);
    test::esempio_acquisti(ctx, registri, parti);
    amb.messaggi.azzera();
    STRI* f = apri<STRI>("e4");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Stampa registro iva acquisti");
    EXPECT_TRUE(f->Check5->isEnabled());
    fino_a_febbraio(f);
    scegli(f, true);
    const std::string pdf = amb.dir.dir() + "acquisti.pdf";
    auto pagine = stampa(f, "regia1", pdf);
    ASSERT_EQ(pagine.size(), 2u);
    ASSERT_GE(pagine[1].size(), 30u);
    EXPECT_EQ(pagine[1][8], "IVA NORMALE");
    EXPECT_EQ(pagine[1][10], "22                     1.500,00        330,00");
    EXPECT_EQ(amb.messaggi.tutto(), "Salto protocollo dal numero: 4- 7");
    EXPECT_EQ(mese_stampato("regia1"), "03");
    leggi_pdf(pdf, {"Rossi Forniture srl 1000,00 22 220,00 1220,00 Iva 22%", "100,00 0 100,00 Esente art.10",
                    "22 300,00 66,00", "Esente art.10 100,00", "Detr. Differita 500,00 110,00"});
    lascia_sezione(f);
    EXPECT_EQ(f->Label2->text(), "Marzo");
    EXPECT_EQ(mese_stampato("regiv1"), "");
}

TEST_F(VatRegisterForms, ARunThatFailsOrIsRefusedStoresNoMonth) {
    test::PartiRegistri parti = test::registra_parti_registri(amb);
    test::esempio_acquisti(ctx, registri, parti);
    STRI* f = apri<STRI>("e4");
    ASSERT_TRUE(f);
    // Months without lines are stored all the same once they went out.
    fino_a_febbraio(f);
    EXPECT_EQ(mese_stampato("regia1"), "02");
    scegli(f, true);

    // Numbering from page 0: refused before anything starts.
    f->Check4->setChecked(true);
    f->text10->setText("0");
    amb.messaggi.azzera();
    f->command1->click();
    EXPECT_EQ(amb.messaggi.tutto(), vat::MSG_PAGINA_ZERO);
    f->Check4->setChecked(false);

    // The register stops being readable part-way: reported, no preview, no month.
    const std::string db = amb.dir.dir() + "2012AB.sqlite";
    test::guasta_letture(db, "ia", " 3");
    amb.messaggi.azzera();
    EXPECT_FALSE(ok_apre_anteprima(f));
    EXPECT_NE(amb.messaggi.tutto().find("Posizione:  865"), std::string::npos) << amb.messaggi.tutto();
    EXPECT_EQ(mese_stampato("regia1"), "02");
    test::ripara_letture(db, "ia");

    // Readable again, March goes out and is stored.
    EXPECT_EQ(stampa(f, "regia1", amb.dir.dir() + "marzo.pdf").size(), 2u);
    EXPECT_EQ(mese_stampato("regia1"), "03");
}

TEST_F(VatRegisterForms, TheMonthIsStoredOnlyOnceTheRegisterWentOut) {
    test::PartiRegistri parti = test::registra_parti_registri(amb);
    test::esempio_vendite(ctx, registri, parti);
    test::esempio_acquisti(ctx, registri, parti);
    test::StampanteUscite stampante;
    const struct {
        const char* voce;
        const char* form;
        const char* chiave;
        vat::TipoRegistro tipo;
    } registri_definitivi[] = {{"e3", "STRIV", "regiv1", vat::TipoRegistro::Vendite},
                               {"e4", "STRIA", "regia1", vat::TipoRegistro::Acquisti}};
    for (const auto& r : registri_definitivi) {
        for (const test::CasoUscita& c : test::CASI_USCITA) {
            SCOPED_TRACE(std::string(r.voce) + ", " + c.nome);
            // Section 1 printed for good up to February, and a dialog opened on that.
            core::RecContatore febbraio;
            ASSERT_EQ(ctx.hnd_pr.leggi_uguale(r.chiave, febbraio), core::STATO_OK);
            febbraio.valore_testo = "02";
            ASSERT_EQ(test::scrivi_da_solo(ctx.hnd_pr, r.chiave, febbraio, core::SCRIVI), core::STATO_OK);
            core::forms::chiudi_form_aperta(r.form);
            w->esegui_voce_menu(r.voce);
            STRI* f = w->findChild<STRI*>(r.form);
            ASSERT_TRUE(f) << r.voce;
            scegli(f, true);
            const std::string prima = progressivi();
            amb.messaggi.azzera();
            test::fai_uscire(f, f->command1, f->Check2, c.uscita, stampante, amb.dir.dir() + "registro.pdf");
            if (c.emesso) {
                EXPECT_EQ(mese_stampato(r.chiave), "03");
            } else {
                EXPECT_EQ(progressivi(), prima);
            }
            if (c.uscita == test::Uscita::SenzaStampante) {
                EXPECT_NE(amb.messaggi.tutto().find(core::MSG_NESSUNA_STAMPANTE), std::string::npos);
            }
        }
    }
}

// The purchase register printed for good from January, its pages numbered from 1: January fills two pages (the
// lines' and the totals'), so the dialog proposes page 3. March would leave February out of the book and page 1
// would number pages again: each is refused with what the register goes on with, nothing stored; the dialog
// keeps the month chosen and shows the page the register goes on from; February then goes out from page 3, and
// the dialog opened again proposes page 5.
TEST_F(VatRegisterForms, ARegisterGoesOnMonthByMonthAndPageByPage) {
    STRI* f = apri_con_esempio("e4");
    ASSERT_TRUE(f);
    // Never printed for good: January from page 1, whatever today's month.
    EXPECT_TRUE(f->mese[0]->isChecked());
    EXPECT_EQ(f->text10->text(), "1");
    f->mese[0]->click();
    f->Check1->setChecked(true);
    f->Check2->setChecked(true);
    f->Check4->setChecked(true);
    f->text10->setText("1");
    ASSERT_EQ(stampa(f, "regia1", amb.dir.dir() + "gennaio.pdf").size(), 2u);
    ASSERT_EQ(mese_stampato("regia1"), "01");
    EXPECT_EQ(f->text10->text(), "3");

    const std::string stampato = progressivi();
    f->mese[2]->click();
    amb.messaggi.azzera();
    EXPECT_FALSE(ok_apre_anteprima(f));
    EXPECT_EQ(amb.messaggi.tutto(), "Il registro iva acquisti (sezione 1) è stampato in definitivo fino a Gennaio: "
                                    "la stampa in definitivo riprende da Febbraio, il primo mese non stampato");
    EXPECT_TRUE(f->mese[2]->isChecked());
    f->mese[1]->click();
    f->text10->setText("1");
    amb.messaggi.azzera();
    EXPECT_FALSE(ok_apre_anteprima(f));
    EXPECT_EQ(amb.messaggi.tutto(), "L'ultimo foglio del registro iva acquisti (sezione 1) stampato in definitivo è "
                                    "il numero 2: la stampa in definitivo numera i fogli dal numero 3");
    EXPECT_EQ(f->text10->text(), "3");
    EXPECT_EQ(progressivi(), stampato);

    amb.messaggi.azzera();
    const auto febbraio = stampa(f, "regia1", amb.dir.dir() + "febbraio.pdf");
    EXPECT_EQ(amb.messaggi.tutto(), "");
    ASSERT_EQ(febbraio.size(), 2u);
    EXPECT_EQ(febbraio[0][2].substr(febbraio[0][2].size() - 2), " 3");
    EXPECT_EQ(febbraio[1][2].substr(febbraio[1][2].size() - 2), " 4");
    EXPECT_EQ(mese_stampato("regia1"), "02");
    core::forms::chiudi_form_aperta("STRIA");
    f = apri<STRI>("e4");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->mese[2]->isChecked());
    EXPECT_EQ(f->text10->text(), "5");
}

// The sales register never printed for good, its first line in February: March, chosen by the arrows, is
// refused since the register starts from January. The dialog keeps March, and OK pressed again is refused again:
// nothing goes out, nothing is stored.
TEST_F(VatRegisterForms, ARefusedMonthStaysChosenAndTheNextOkPrintsNothing) {
    STRI* f = apri_con_esempio("e3");
    ASSERT_TRUE(f);
    f->Check1->setChecked(true);
    f->Check2->setChecked(true);
    f->Text1->setFocus();
    QTest::keyClick(f->Text1, Qt::Key_Tab);
    frecce_fino_a_marzo();
    const std::string stampato = progressivi();
    for (int volta = 1; volta <= 2; ++volta) {
        SCOPED_TRACE(volta);
        amb.messaggi.azzera();
        EXPECT_FALSE(ok_apre_anteprima(f, true));
        EXPECT_EQ(amb.messaggi.tutto(), "Il registro iva vendite (sezione 1) non è ancora stampato in definitivo e ha "
                                        "righe in Febbraio: la stampa in definitivo inizia da Gennaio, il primo mese "
                                        "dell'anno");
        EXPECT_TRUE(f->mese[2]->isChecked());
        EXPECT_EQ(progressivi(), stampato);
    }
}

// March printed for good, then a document of two VAT lines registered on a date of March: no print holds it,
// so April waits, naming it once and saying what to do, and stores nothing; registered again on a date of
// April, April goes out with it.
class VatRegisterLateDocument : public VatRegisterForms {
protected:
    void aprile_attende(const char* voce, const char* chiave, vat::Registro registro, const char* nome,
                        const char* altro_codice) {
        STRI* f = apri_con_esempio(voce);
        ASSERT_TRUE(f);
        fino_a_febbraio(f);
        scegli(f, true);
        stampa_in_anteprima(f, amb.dir.dir() + "marzo.pdf");
        ASSERT_EQ(mese_stampato(chiave), "03");

        vat::RigaManuale riga;
        riga.registro = registro;
        riga.data_registrazione = riga.data_documento = "20/03/2012";
        riga.numero = "10";
        riga.documento_fornitore = "TARDI/1";
        riga.protocollo = "9";
        riga.intestatario = registro == vat::Registro::Vendite ? "Beta Spa" : "Verdi Spa";
        riga.imponibile = *core::Valuta::da_testo("100");
        auto registra = [&] {
            for (const char* codice : {"22", altro_codice}) {
                riga.codice_iva = codice;
                ASSERT_EQ(vat::registra_riga_manuale(ctx, riga).esito, vat::EsitoManuale::Registrata)
                    << amb.messaggi.tutto();
            }
        };
        registra();

        EXPECT_TRUE(f->mese[3]->isChecked());
        const std::string stampato = progressivi();
        amb.messaggi.azzera();
        EXPECT_FALSE(ok_apre_anteprima(f));
        const bool vendite = registro == vat::Registro::Vendite;
        EXPECT_EQ(amb.messaggi.tutto(),
                  std::string("Il registro iva ") + (vendite ? "vendite" : "acquisti") +
                      " (sezione 1) è stampato in definitivo fino a Marzo, ma nessuna sua stampa in "
                      "definitivo riporta: " +
                      nome +
                      ". Va annullato (Iva > Annullamento registrazione) e registrato di nuovo con una data di "
                      "registrazione non anteriore al 01/04/2012; fino ad allora la stampa in definitivo non è "
                      "possibile");
        EXPECT_EQ(progressivi(), stampato);
        EXPECT_TRUE(f->mese[3]->isChecked());

        const vat::DocumentoRegistro documento{registro, "1", vendite ? "10" : "9", "20/03/2012"};
        int tolte = 0;
        ASSERT_EQ(vat::annulla_righe_documento(ctx, documento, &tolte), core::STATO_OK);
        ASSERT_EQ(tolte, 2);
        riga.data_registrazione = "02/04/2012";
        registra();
        amb.messaggi.azzera();
        const auto aprile = stampa_in_anteprima(f, amb.dir.dir() + "aprile.pdf");
        EXPECT_EQ(mese_stampato(chiave), "04") << amb.messaggi.tutto();
        bool riportato = false;
        for (const auto& pagina : aprile)
            for (const std::string& r : pagina)
                riportato = riportato || (r.find("02/04/2012") != std::string::npos &&
                                          r.find("20/03/2012") != std::string::npos);
        EXPECT_TRUE(riportato);
    }
};

TEST_F(VatRegisterLateDocument, Sales) {
    aprile_attende("e3", "regiv1", vat::Registro::Vendite,
                   "fattura n. 10 del 20/03/2012, registrata il 20/03/2012", "10");
}

TEST_F(VatRegisterLateDocument, Purchases) {
    aprile_attende("e4", "regia1", vat::Registro::Acquisti,
                   "registrazione con protocollo 9 del 20/03/2012, documento n. TARDI/1 del 20/03/2012",
                   "E10");
}

// The purchase register's January printed for good on numbered pages: February is proposed numbered on, also
// by a dialog opened afresh. Unnumbered it asks first, No the default: No prints and stores nothing and
// proposes the numbering again; Yes prints February unnumbered, and March is then proposed unnumbered,
// numbering asking too.
TEST_F(VatRegisterForms, TheDialogProposesTheRegistersNumberingAndAsksBeforeAnother) {
    STRI* f = apri_con_esempio("e4");
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->Check4->isChecked());
    f->Check1->setChecked(true);
    f->Check2->setChecked(true);
    f->Check4->setChecked(true);
    ASSERT_EQ(stampa(f, "regia1", amb.dir.dir() + "gennaio.pdf").size(), 2u);
    EXPECT_TRUE(f->Check4->isChecked());
    EXPECT_EQ(f->text10->text(), "3");
    core::forms::chiudi_form_aperta("STRIA");
    f = apri<STRI>("e4");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->mese[1]->isChecked());
    EXPECT_TRUE(f->Check4->isChecked());
    EXPECT_EQ(f->text10->text(), "3");

    f->Check1->setChecked(true);
    f->Check2->setChecked(true);
    f->Check4->setChecked(false);
    const std::string stampato = progressivi();
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    EXPECT_FALSE(ok_apre_anteprima(f));
    ASSERT_EQ(amb.messaggi.chiamate.size(), 1u) << amb.messaggi.tutto();
    EXPECT_EQ(amb.messaggi.chiamate[0].prompt,
              "L'ultima stampa in definitivo del registro iva acquisti (sezione 1) ha "
              "i fogli numerati fino al numero 2: stampare Febbraio in definitivo "
              "senza numerare i fogli?");
    EXPECT_EQ(amb.messaggi.chiamate[0].stile, core::MSG_DOMANDA_NO);
    EXPECT_EQ(progressivi(), stampato);
    EXPECT_TRUE(f->Check4->isChecked());
    EXPECT_EQ(f->text10->text(), "3");

    f->Check4->setChecked(false);
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    const auto febbraio = stampa_in_anteprima(f, amb.dir.dir() + "febbraio.pdf");
    ASSERT_FALSE(febbraio.empty());
    EXPECT_EQ(febbraio[0][2], ctx.rec_dataz_lettura.ragione_sociale);  // no page number
    EXPECT_EQ(mese_stampato("regia1"), "02");
    EXPECT_TRUE(f->mese[2]->isChecked());
    EXPECT_FALSE(f->Check4->isChecked());

    f->Check4->setChecked(true);
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    EXPECT_FALSE(ok_apre_anteprima(f));
    EXPECT_EQ(amb.messaggi.tutto(),
              "L'ultima stampa in definitivo del registro iva acquisti (sezione 1) non ha i "
              "fogli numerati: stampare Marzo in definitivo con i fogli numerati dal numero 3?");
    EXPECT_EQ(mese_stampato("regia1"), "02");
}

// The sales dialog left open while another PC prints section 1 for good: before the register is made, and again
// when its month is stored once it went out, the dialog stores nothing, says so and shows the month stored.
TEST_F(VatRegisterForms, ADialogLeftOpenNeverStoresOverAnotherPcsMonth) {
    STRI* f = apri_con_esempio("e3");
    ASSERT_TRUE(f);
    scegli(f, true);
    auto testo = [](const char* nome, const char* dopo) {
        return "Il registro è stato stampato in definitivo da un'altra postazione fino al mese di " +
               std::string(nome) + ": ripetere la stampa da " + dopo;
    };
    vendite_stampate_altrove("02");
    std::string prima = progressivi();
    amb.messaggi.azzera();
    EXPECT_FALSE(ok_apre_anteprima(f));
    EXPECT_EQ(amb.messaggi.tutto(), testo("Febbraio", "Marzo"));
    EXPECT_EQ(progressivi(), prima);
    EXPECT_EQ(f->Label2->text(), "Febbraio");

    // The other PC stores April while this PC's March is in the preview.
    amb.messaggi.azzera();
    stampa_in_anteprima(f, amb.dir.dir() + "marzo.pdf", [&] {
        vendite_stampate_altrove("04");
        prima = progressivi();
    });
    EXPECT_NE(amb.messaggi.tutto().find(testo("Aprile", "Maggio")), std::string::npos) << amb.messaggi.tutto();
    EXPECT_EQ(progressivi(), prima);
    EXPECT_EQ(mese_stampato("regiv1"), "04");
    EXPECT_EQ(f->Label2->text(), "Aprile");

    EXPECT_TRUE(f->mese[4]->isChecked());  // where the other PC's register ends, this one goes on

    // The document of March is void: March is in the book as the other PC printed it, so printing it again
    // asks first, and No leaves April stored.
    EXPECT_NE(amb.messaggi.tutto().find("Il documento appena stampato è nullo"), std::string::npos)
        << amb.messaggi.tutto();
    f->mese[2]->click();
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    EXPECT_FALSE(ok_apre_anteprima(f));
    EXPECT_EQ(amb.messaggi.tutto(), "Il registro iva vendite (sezione 1) è già stampato in definitivo fino ad Aprile: "
                                    "stampare di nuovo in definitivo?");
    EXPECT_EQ(mese_stampato("regiv1"), "04");
}

// The dialog opens with the focus in "Registro:"; another PC prints January for good meanwhile. A mouse click on
// a month leaves the field, which then shows January: OK still refuses, says so and ticks February, which the
// second OK prints.
TEST_F(VatRegisterForms, LeavingTheSectionFieldNeverMakesAnotherPcsMonthThisPrintsOwn) {
    STRI* f = apri_con_esempio("e3");
    ASSERT_TRUE(f);
    f->Text1->setFocus();
    ASSERT_TRUE(f->Text1->hasFocus());
    vendite_stampate_altrove("01");
    QTest::mouseClick(f->mese[0], Qt::LeftButton);
    EXPECT_FALSE(f->Text1->hasFocus());
    EXPECT_EQ(f->Label2->text(), "Gennaio");
    f->Check1->setChecked(true);
    f->Check2->setChecked(true);
    const std::string prima = progressivi();
    amb.messaggi.azzera();
    EXPECT_FALSE(ok_apre_anteprima(f));
    EXPECT_EQ(amb.messaggi.tutto(),
              "Il registro è stato stampato in definitivo da un'altra postazione fino al mese di Gennaio: ripetere la "
              "stampa da Febbraio");
    EXPECT_EQ(progressivi(), prima);
    EXPECT_TRUE(f->mese[1]->isChecked());

    amb.messaggi.azzera();
    stampa_in_anteprima(f, amb.dir.dir() + "febbraio.pdf");
    EXPECT_EQ(mese_stampato("regiv1"), "02");
    EXPECT_EQ(amb.messaggi.tutto().find("già stampato"), std::string::npos) << amb.messaggi.tutto();
}

// One PC: a month not later than the one printed for good asks first, No the default. No prints and stores
// nothing; Yes prints March again from the pages it first had, April still stored and shown.
TEST_F(VatRegisterForms, AMonthPrintedAgainAsksFirstAndComesOutAsFirstPrinted) {
    STRI* f = apri_con_esempio("e4");
    ASSERT_TRUE(f);
    fino_a_febbraio(f);
    scegli(f, true);
    f->Check4->setChecked(true);
    f->text10->setText("5");  // no page printed for good yet: the register may go on from elsewhere
    const auto marzo = stampa(f, "regia1", amb.dir.dir() + "marzo.pdf");  // the month after February: no question
    ASSERT_EQ(mese_stampato("regia1"), "03");
    ASSERT_FALSE(marzo.empty());
    EXPECT_EQ(amb.messaggi.tutto().find("già stampato"), std::string::npos) << amb.messaggi.tutto();
    EXPECT_EQ(f->Label2->text(), "Marzo");
    f->mese[3]->click();
    f->text10->setText(QString::number(5 + static_cast<int>(marzo.size())));
    amb.messaggi.azzera();
    stampa_in_anteprima(f, amb.dir.dir() + "aprile.pdf");
    ASSERT_EQ(mese_stampato("regia1"), "04");
    EXPECT_EQ(f->Label2->text(), "Aprile");
    const std::string domanda =
        "Il registro iva acquisti (sezione 1) è già stampato in definitivo fino ad Aprile: stampare di nuovo in "
        "definitivo?";

    f->mese[2]->click();
    const std::string stampato = progressivi();
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_NO};
    EXPECT_FALSE(ok_apre_anteprima(f));
    EXPECT_EQ(amb.messaggi.tutto(), domanda);
    EXPECT_EQ(amb.messaggi.chiamate.at(0).stile, core::MSG_DOMANDA_NO);
    EXPECT_EQ(progressivi(), stampato);

    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    f->text10->setText("77");
    const auto di_nuovo = stampa_in_anteprima(f, amb.dir.dir() + "ancora.pdf");
    EXPECT_EQ(amb.messaggi.chiamate.at(0).prompt, domanda);
    EXPECT_EQ(di_nuovo, marzo);
    EXPECT_EQ(mese_stampato("regia1"), "04");
    EXPECT_EQ(progressivi(), stampato);
    EXPECT_EQ(f->Label2->text(), "Aprile");
}

// March and April of the purchase register printed for good, pages numbered; a purchase of March registered
// afterwards. March printed again gives back its first print, without the late purchase (it would renumber the
// pages April took), and names the document with what to do; nothing stored.
TEST_F(VatRegisterForms, AMonthChangedSinceItsPrintIsGivenBackAsPrintedAndTheChangeNamed) {
    STRI* f = apri_con_esempio("e4");
    ASSERT_TRUE(f);
    fino_a_febbraio(f);
    scegli(f, true);
    f->Check4->setChecked(true);
    f->text10->setText("5");
    const auto marzo = stampa(f, "regia1", amb.dir.dir() + "marzo.pdf");
    ASSERT_EQ(mese_stampato("regia1"), "03");
    f->mese[3]->click();
    stampa_in_anteprima(f, amb.dir.dir() + "aprile.pdf");
    ASSERT_EQ(mese_stampato("regia1"), "04");
    registri.acquisto(test::riga_acquisto("00009", "03", "25/03/2012", "TARDI/1", "20/03/2012", parti.verdi, 200,
                                          "22", " 22", 44, "1"));
    const std::string stampato = progressivi();

    f->mese[2]->click();
    amb.messaggi.azzera();
    amb.messaggi.risposte = {core::RISPOSTA_SI};
    EXPECT_EQ(stampa_in_anteprima(f, amb.dir.dir() + "ancora.pdf"), marzo);
    // The question, the run's own gap warnings, then what changed and what to do.
    ASSERT_FALSE(amb.messaggi.chiamate.empty());
    EXPECT_EQ(amb.messaggi.chiamate.front().stile, core::MSG_DOMANDA_NO);
    const std::string& detto = amb.messaggi.chiamate.back().prompt;
    EXPECT_EQ(detto.rfind("La stampa in definitivo del registro iva acquisti (sezione 1) di Marzo", 0), 0u) << detto;
    EXPECT_NE(detto.find("esce di nuovo com'era"), std::string::npos) << detto;
    EXPECT_NE(detto.find("registrazione con protocollo 9 del 25/03/2012, documento n. TARDI/1 del 20/03/2012 "
                         "(aggiunta)"),
              std::string::npos)
        << detto;
    EXPECT_NE(detto.find(std::string("va datato ") + core::DATA_DETTA), std::string::npos) << detto;
    // The gaps warned of are those of the print given back, not of the register as it stands.
    EXPECT_NE(amb.messaggi.tutto().find("Salto protocollo dal numero: 4- 7"), std::string::npos);
    EXPECT_EQ(amb.messaggi.tutto().find("7- 9"), std::string::npos) << amb.messaggi.tutto();
    EXPECT_EQ(progressivi(), stampato);
    EXPECT_EQ(mese_stampato("regia1"), "04");
}

// March printed for good with the company's heading, numbered pages ("yyyy/n"), blank lines on top and, for sales,
// "numero/anno"; then the party of a March document and the description of a VAT code it uses renamed, and the
// dialog set otherwise. March printed again for good comes out as first printed, page for page and word for word
// in its PDF, the old names included.
class VatRegisterReprint : public VatRegisterForms {
protected:
    void ristampa_dopo_i_nomi(const char* voce, const char* chiave, accounts::TipoParte tipo,
                              const std::string test::PartiRegistri::*parte, const std::string& nome,
                              const std::string& codice_iva, const std::string& descrizione) {
        STRI* f = apri_con_esempio(voce);
        ASSERT_TRUE(f);
        fino_a_febbraio(f);
        scegli(f, true);
        f->Check4->setChecked(true);
        f->text10->setText("5");
        f->Check5->setChecked(true);
        f->text40->setText("2");
        if (f->Check9) f->Check9->setChecked(true);
        const std::string pdf1 = amb.dir.dir() + "marzo.pdf", pdf2 = amb.dir.dir() + "ancora.pdf";
        const auto marzo = stampa(f, chiave, pdf1);
        ASSERT_EQ(mese_stampato(chiave), "03");
        const core::DocumentoStampa prima = f->controllo().documento();

        core::RecPianoConti conto;
        ASSERT_EQ(ctx.hnd_pc.leggi_uguale(parti.*parte, conto), core::STATO_OK);
        accounts::SchedaParte scheda = accounts::scheda_da_voce(conto);
        scheda.descrizione = "Nuovo nome srl";
        amb.messaggi.risposte = {core::RISPOSTA_SI};
        ASSERT_EQ(accounts::varia_parte(ctx, tipo, parti.*parte, nome, scheda), accounts::EsitoVariazione::Variata)
            << amb.messaggi.tutto();
        vat::TabellaIva t = vat::carica_tabella(ctx);
        for (auto& slot : t)
            if (slot.codice == codice_iva) slot.descrizione = "Nuova descrizione";
        ASSERT_EQ(vat::registra_tabella(ctx, t), vat::EsitoTabella::Registrata);

        f->Check3->setChecked(false);
        f->Check5->setChecked(false);
        f->Check4->setChecked(false);
        f->text40->setText("0");
        if (f->Check9) f->Check9->setChecked(false);
        f->mese[2]->click();
        amb.messaggi.azzera();
        amb.messaggi.risposte = {core::RISPOSTA_SI};
        EXPECT_EQ(stampa_in_anteprima(f, pdf2), marzo);
        EXPECT_EQ(f->controllo().documento(), prima);
        ASSERT_FALSE(amb.messaggi.chiamate.empty());
        EXPECT_EQ(amb.messaggi.chiamate.front().stile, core::MSG_DOMANDA_NO);
        EXPECT_EQ(amb.messaggi.tutto().find("cambiate"), std::string::npos) << amb.messaggi.tutto();
        EXPECT_EQ(mese_stampato(chiave), "03");

        if (!test::strumento_presente("pdftotext")) GTEST_SKIP() << "poppler-utils missing";
        const std::string parole = test::parole(test::testo_pdf(pdf2));
        EXPECT_EQ(parole, test::parole(test::testo_pdf(pdf1)));
        for (const std::string& vecchio : {nome, descrizione})
            EXPECT_NE(parole.find(test::parole(vecchio)), std::string::npos) << vecchio << "\n" << parole;
        for (const char* nuovo : {"Nuovo nome", "Nuova descrizione"})
            EXPECT_EQ(parole.find(nuovo), std::string::npos) << nuovo;
    }
};

TEST_F(VatRegisterReprint, SalesAfterACustomerAndAVatCodeRenamed) {
    ristampa_dopo_i_nomi("e3", "regiv1", accounts::TipoParte::Cliente, &test::PartiRegistri::beta, "Beta Spa", "22",
                         "Iva 22%");
}

TEST_F(VatRegisterReprint, PurchasesAfterASupplierAndAVatCodeRenamed) {
    ristampa_dopo_i_nomi("e4", "regia1", accounts::TipoParte::Fornitore, &test::PartiRegistri::verdi, "Verdi Spa",
                         "22I", "Iva 22% indetraibile");
}

}  // namespace
