// The journal printed for good from "Contabilità" > "Giornale contabilità" with its preview, while another PC
// removes or re-dates a purchase the preview shows: the book stores nothing, names the posting and says to print
// again; printed again, it holds July as it stands.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "accounts/parti.h"
#include "accounts/voci.h"
#include "core/forms/anteprima.h"
#include "core/forms/chiusura.h"
#include "core/messaggi.h"
#include "core/store/records/stampa_definitiva.h"
#include "journal/forms/stampe_giornale.h"
#include "journal/forms/uscite_prova.h"
#include "journal/libro_giornale.h"
#include "postings/acquisti.h"
#include "postings/revisione_acquisti.h"
#include "shell/azienda_prova.h"
#include "support/archivi_prova.h"
#include "support/forms/finestre.h"
#include "support/forms/programma.h"
#include "support/istanza.h"
#include "vat/stampa_registri.h"

namespace {

// Drives the journal's definitive print through its real window and changes the data between the
// preview and the printing. SetUp prepares the account, the supplier and the date; acquisto()
// posts the purchases, and luglio() runs one whole print and returns the messages it raised. The
// tests compare those messages with texts built through nome(), then read the stored counters and
// print records to tell a voided book from a stored one. State carries over from one print to the
// next, so the order of the runs matters.
class JournalPrintInProgress : public test::ProgrammaAvviato {
protected:
    std::string anno;
    test::StampanteUscite stampante;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so it is checked
        // here before ctx is used.
        if (HasFatalFailure()) return;
        anno = ctx.anno_lavoro;
        // Today falls after the end of July and after 02/08, the day a purchase is later moved to,
        // so no date used here lies in the future.
        ctx.data_oggi = "15/08/" + anno;
        ASSERT_EQ(accounts::registra_nuova_voce(
                      ctx, {accounts::Livello::Sottoconto, "Merci c/acquisti", "Ricavi diversi", "", {}})
                      .esito,
                  accounts::EsitoNuovaVoce::Registrata);
        accounts::SchedaParte scheda;
        scheda.descrizione = "Neri Forniture Srl";
        ASSERT_EQ(accounts::registra_parte(ctx, accounts::TipoParte::Fornitore, scheda).esito,
                  accounts::EsitoRegistrazione::Registrata);
        attiva();
        amb.messaggi.azzera();
    }
    // Purchase `numero` of day `giorno` ("dd/mm/"), protocol `protocollo`: its posting's number.
    std::string acquisto(const char* numero, const std::string& giorno, const char* protocollo) {
        postings::DocumentoAcquisto d;
        // Both dates are the same day, which is why nome() can build its text from a single
        // `giorno`.
        d.data_registrazione = d.data_documento = giorno + anno;
        d.numero = numero;
        d.descrizione = "Fattura acquisto";
        d.fornitore = "Neri Forniture Srl";
        d.protocollo = protocollo;
        d.righe.resize(postings::RIGHE_FATTURA_ACQUISTO);
        // One row is filled and the others stay empty: 770 at 22% gives 169,40 of VAT, so the
        // document comes to 939,40.
        postings::RigaFattura r{"Merci c/acquisti", *core::Valuta::da_testo("770"), "22",
                                *core::Valuta::da_testo("169,4"), {}, {}};
        // The row carries its amounts as text too; deriving the text from the values keeps the two
        // in agreement.
        r.testo_imponibile = r.imponibile.formatta();
        r.testo_iva = r.importoiva.formatta();
        d.righe[0] = r;
        // The total is worked out from the rows, so it has to come after row 0 is in place.
        d.totale = postings::ricalcola_totale(d.righe);
        const auto esito = postings::registra_acquisto(ctx, d);
        // EXPECT and not ASSERT, because ASSERT needs a function returning void; after a failure
        // the number is still returned.
        EXPECT_EQ(esito.esito, postings::EsitoAcquisto::Registrato) << amb.messaggi.tutto();
        return esito.numero;
    }
    // July printed for good through the window, pages numbered from 1, with its preview; `altrove` runs on
    // another PC while the preview shows, before Alt+S prints it. What was said; `mostrate` the numbered lines
    // the preview showed ("0000001 25/07/yyyy").
    std::string luglio(const std::function<void(core::Contesto&)>& altrove, std::vector<std::string>* mostrate = nullptr) {
        auto* f = apri<journal::forms::STGC>("c6");
        // This text matches none of the messages the callers expect, so a window that does not
        // open fails their comparison.
        if (!f) return "no window";
        f->controllo().imposta_stampante(&stampante);
        for (auto [campo, giorno] : {std::pair{f->Text1, "01/07/"}, {f->text2, "31/07/"}}) {
            campo->setFocus(Qt::TabFocusReason);
            campo->setText(QString::fromStdString(giorno + anno));
        }
        f->Check4->setChecked(true);
        f->text10->setText("1");
        f->Check1->setChecked(true);
        f->Check2->setChecked(true);
        amb.messaggi.azzera();
        // Set by the handler below; without the check on it, a run in which no preview appeared
        // could go unnoticed.
        bool vista = false;
        {
            QObject passo;
            // The handler has to be in place before the button is pressed at the end of this
            // block, because the preview opens and closes within that key press.
            test::quando_modale(&passo, [&](QWidget* m) {
                auto* a = qobject_cast<core::forms::ANTEP*>(m);
                ASSERT_NE(a, nullptr) << m->objectName().toStdString();
                vista = true;
                if (mostrate)
                    for (const auto& p : f->controllo().documento().pagine())
                        for (const std::string& r : p)
                            if (r.size() > 18 && r.compare(0, 4, "0000") == 0) mostrate->push_back(r.substr(0, 18));
                if (altrove) {
                    // A second instance with its own context works on the same data directory,
                    // which is how the other PC is played.
                    test::IstanzaProva altro(amb.dir.dir());
                    core::MessaggiRegistrati detto;
                    // Its messages go to a separate recorder, so they cannot mix with those
                    // luglio() returns; the change itself must raise none.
                    altro.ctx.messaggi = &detto;
                    ASSERT_EQ(altro.scegli("Azienda di prova", anno), 0) << detto.tutto();
                    altrove(altro.ctx);
                    EXPECT_EQ(detto.tutto(), "");
                }
                QTest::keyClick(a, Qt::Key_S, Qt::AltModifier);
                // The preview stays visible while the printing runs, so its closing marks the end;
                // the wait gives up after 60 seconds.
                EXPECT_TRUE(QTest::qWaitFor([&] { return !a->isVisible(); }, 60000));
            });
            f->command1->setFocus(Qt::TabFocusReason);
            QTest::keyClick(f->command1, Qt::Key_Space);
        }
        EXPECT_TRUE(vista);
        const std::string detto = amb.messaggi.tutto();
        amb.messaggi.azzera();
        return detto;
    }
    // The whole content of the year's "pr" file as one string, so that any change to it shows in a
    // comparison.
    std::string progressivi() { return test::contenuto(amb.store, core::NomeArchivio::di_anno(anno, "AB", "pr")); }
    std::vector<core::RecStampaDefinitiva> stampe_giornale() {
        std::vector<core::RecStampaDefinitiva> v;
        EXPECT_EQ(vat::leggi_stampate(ctx, "giornale", v, 0), core::STATO_OK);
        return v;
    }
    // A purchase posting as the book names it: the line it starts on, its day, document and supplier.
    std::string nome(const char* documento, const char* giorno) {
        return std::string("la registrazione del ") + giorno + anno + " Fattura acquisto, documento n. " + documento +
               " del " + giorno + anno + ", Neri Forniture Srl, nel libro dalla riga 1";
    }
};

TEST_F(JournalPrintInProgress, APostingRemovedOrReDatedWhileThePreviewShowsItVoidsTheBook) {
    const std::string a10 = acquisto("A10", "10/07/", "10");
    const std::string a11 = acquisto("A11", "20/07/", "11");
    const std::string a12 = acquisto("A12", "25/07/", "12");
    auto elimina = [](const std::string& numero) {
        // The number is captured by value because the returned function runs long after this call
        // has ended.
        return [numero](core::Contesto& altro) {
            postings::AcquistoRegistrato o;
            ASSERT_EQ(postings::carica_acquisto(altro, numero, postings::TipoAcquisto::Fattura, o), core::STATO_OK);
            EXPECT_EQ(postings::elimina_acquisto(altro, o), journal::EsitoMovimento::Fatto);
        };
    };
    auto ad_agosto = [this](const std::string& numero) {
        return [this, numero](core::Contesto& altro) {
            postings::AcquistoRegistrato o;
            ASSERT_EQ(postings::carica_acquisto(altro, numero, postings::TipoAcquisto::Fattura, o), core::STATO_OK);
            postings::DocumentoAcquisto d = o.documento;
            d.data_registrazione = "02/08/" + anno;
            // Passing the loaded purchase `o` makes this a revision of it; 02/08 takes it out of
            // the period being printed.
            EXPECT_EQ(postings::registra_acquisto(altro, d, &o).esito, postings::EsitoAcquisto::Registrato);
        };
    };
    const std::string nullo = ". Il documento appena stampato è nullo: non va conservato nel libro. Ripetere la stampa "
                              "in definitivo, che riporta il periodo come è ora.";
    // The progressive totals it printed no longer hold either.
    const std::string stampa = "La stampa in definitivo del giornale dal 01/07/" + anno + " al 31/07/" + anno +
                               " non è registrata: mentre era in corso sono cambiate: la riga dei totali "
                               "progressivi (modificata); ";
    const struct {
        const char* caso;
        std::function<void(core::Contesto&)> altrove;
        std::string detto;
    } casi[] = {
        // A10 gone, A11 is the book's first posting.
        {"A10 deleted", elimina(a10), stampa + nome("A10", "10/07/") + " (tolta)" + nullo},
        {"A11 re-dated to August", ad_agosto(a11), stampa + nome("A11", "20/07/") + " (tolta)" + nullo},
    };
    // Read once before both cases, so each is held against the counters as they stood before any
    // print.
    const journal::ContatoriGiornale prima = journal::leggi_stato_giornale(ctx).letti;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        std::string dopo;
        const int stampe = stampante.stampe;
        EXPECT_EQ(luglio([&](core::Contesto& altro) {
                      c.altrove(altro);
                      // The reference is taken after the other PC's change and before Alt+S, so
                      // what that change writes to the file is not mistaken for something the
                      // print stored.
                      dopo = progressivi();
                  }),
                  c.detto);
        // The pages did go to the printer, which is why the message has to say that the paper must
        // not be kept.
        EXPECT_EQ(stampante.stampe, stampe + 1);
        // Nothing stored: the counters and the page as they were, no print of the book.
        EXPECT_EQ(progressivi(), dopo);
        EXPECT_EQ(journal::leggi_stato_giornale(ctx).letti, prima);
        EXPECT_TRUE(stampe_giornale().empty());
        // Closes the window so that the next luglio() starts from a newly opened one.
        core::forms::chiudi_form_aperta("STGC");
    }
    // Printed again: July as it stands, A12 alone, numbered from line 1.
    std::vector<std::string> righe;
    // An empty function skips the other PC, and an empty result means the print raised no message.
    EXPECT_EQ(luglio({}, &righe), "");
    EXPECT_EQ(righe, (std::vector<std::string>{"0000001 25/07/" + anno, "0000002 25/07/" + anno,
                                               "0000003 25/07/" + anno}));
    // The stored date is the end of the printed period as yyyymmdd, 31 July, not the 25 July of
    // the last posting.
    EXPECT_EQ(journal::leggi_stato_giornale(ctx).letti.ultima_data, anno + "0731");
    ASSERT_EQ(stampe_giornale().size(), 1u);
}

}  // namespace
