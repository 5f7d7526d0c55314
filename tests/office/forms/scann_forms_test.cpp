// SCANN reached from "Varie" and after a posting, with a fake scanner in place of SANE.
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "core/print/stampa.h"
#include "office/forms/scann.h"
#include "office/immagini.h"
#include <QSpinBox>
#include <fstream>
#include "support/forms/programma.h"
#include "support/temp_dir.h"
#include "stampante_finta.h"

namespace {

using office::forms::SCANN;

// Runs the acquisition form against a scripted scanner and the viewer against files written to
// disk, using a folder that belongs to the test. In the form, Command13 acquires a page, Command9
// turns it and Command12 stores it under a name built from year, company, register, number and
// page. The tests then look for that file and at the recorded messages. A document handed over by
// another form travels in ctx, flagged by registra_immagine, which the receiving form resets. The
// scanner factory is global, so SetUp replaces it and TearDown puts the SANE one back.
class ImageAcquisition : public test::ProgrammaAvviato {
protected:
    std::string cartella;
    void SetUp() override {
        office::forms::fabbrica_scanner() = [] {
            // Builds a new fake for each request, with one source and one page. The page is 40 by
            // 30, not square, so that a quarter turn shows in the stored size.
            auto s = std::make_unique<office::ScannerFinto>();
            s->elenco = {{"finto:0", "Finto Modello (finto:0)"}};
            s->pagina.larghezza = 40;
            s->pagina.altezza = 30;
            s->pagina.canali = 3;
            // Three channels of one byte each give 40 * 30 * 3 = 3600 bytes.
            s->pagina.pixel.assign(40 * 30 * 3, 200);
            return std::unique_ptr<office::Scanner>(std::move(s));
        };
        test::ProgrammaAvviato::SetUp();
        cartella = amb.dir.dir() + "img";
        std::filesystem::create_directories(cartella);
        // These settings are changed after the program has started and before a form is opened, so
        // the forms work in the test's folder and store JPEG, which is format 1.
        ctx.rec_param_lettura.cartella_immagini = cartella;
        ctx.rec_param_lettura.formato_immagine = 1;
    }
    void TearDown() override { office::forms::fabbrica_scanner() = [] { return office::scanner_sane(); }; }

    // Runs "v10" with `azione` on the open SCANN.
    void con_scann(std::function<void(SCANN*)> azione) {
        // Records that the form did open; otherwise the checks inside azione would be skipped and
        // the test would still pass.
        bool visto = false;
        test::quando_modale(w.get(), [&](QWidget* m) {
            auto* f = qobject_cast<SCANN*>(m);
            ASSERT_NE(f, nullptr);
            visto = true;
            azione(f);
            // The menu call returns once the modal form is closed, so a form left open by azione
            // is closed here. One that closed itself after storing is left alone.
            if (f->isVisible()) QTest::mouseClick(f->Command1, Qt::LeftButton);
        });
        w->esegui_voce_menu("v10");
        EXPECT_TRUE(visto);
    }
    // lato is "-A-" with Option1 and "-V-" with Option2. resto holds the register, the number
    // padded to five digits and the page: "201234-2.jpg" is register 2, number 1234, page 2.
    std::string nome(const char* lato, const char* resto) {
        return cartella + "/" + ctx.anno_lavoro + ctx.codice_azienda + lato + resto;
    }
};

TEST_F(ImageAcquisition, ThreePagesFromTheMenuThenTheFormResets) {
    con_scann([&](SCANN* f) {
        EXPECT_EQ(f->Combo1->currentText(), "Finto Modello (finto:0)");
        EXPECT_EQ(f->Text1->text().toStdString(), cartella);
        f->Option2->setChecked(true);
        f->text2->setText("2");
        f->text3->setText("1234");
        // Announces three pages. They are numbered from 1, while a document of a single page is
        // stored as page 0.
        f->combo2->setCurrentText("3");
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(f->Command13, Qt::LeftButton);
            QTest::mouseClick(f->Command12, Qt::LeftButton);
        }
        // After the third page the form is ready for another document. It stays open because it
        // came from the menu and not from a posting.
        EXPECT_EQ(f->pagina(), 1);
        EXPECT_EQ(f->Label4->text(), "Pagina 1");
        EXPECT_EQ(f->combo2->currentText(), "1");
        EXPECT_TRUE(f->text3->text().isEmpty());
        EXPECT_TRUE(f->isVisible());
    });
    for (const char* p : {"201234-1.jpg", "201234-2.jpg", "201234-3.jpg"})
        EXPECT_TRUE(std::filesystem::exists(nome("-V-", p))) << p;
    EXPECT_EQ(ctx.registra_immagine, 0);
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
}

TEST_F(ImageAcquisition, ChecksAndTheOverwriteQuestion) {
    con_scann([&](SCANN* f) {
        // Each click on Command12 meets one obstacle, which is then removed to reach the next: no
        // page, no register, no number, no such folder.
        QTest::mouseClick(f->Command12, Qt::LeftButton);
        QTest::mouseClick(f->Command13, Qt::LeftButton);
        f->text2->setText("0");
        QTest::mouseClick(f->Command12, Qt::LeftButton);
        f->text2->setText("1");
        QTest::mouseClick(f->Command12, Qt::LeftButton);
        f->Text1->setText(QString::fromStdString(cartella + "/manca"));
        f->text3->setText("27");
        QTest::mouseClick(f->Command12, Qt::LeftButton);
        f->Text1->setText(QString::fromStdString(cartella));
        QTest::mouseClick(f->Command12, Qt::LeftButton);  // stored as -0
        // Storing emptied the form, so the page is acquired and the number entered again to meet
        // the file already on disk.
        QTest::mouseClick(f->Command13, Qt::LeftButton);
        f->text3->setText("27");
        amb.messaggi.risposte = {core::RISPOSTA_NO};
        // The write time is taken before the answer "no", so an overwrite with the same picture
        // would be noticed too.
        const auto prima = std::filesystem::last_write_time(nome("-A-", "100027-0.jpg"));
        QTest::mouseClick(f->Command12, Qt::LeftButton);
        EXPECT_EQ(std::filesystem::last_write_time(nome("-A-", "100027-0.jpg")), prima);
        EXPECT_FALSE(f->immagine().isNull()) << "the page stays held";
        EXPECT_EQ(f->pagina(), 1);
    });
    std::vector<std::string> visti;
    for (const auto& c : amb.messaggi.chiamate) visti.push_back(c.prompt);
    // The whole list is compared in order, which also shows that the successful store in between
    // gave no message.
    EXPECT_EQ(visti, (std::vector<std::string>{"Non esiste l'immagine da registrare",
                                               "Non è stato inserito il numero del registro",
                                               "Non è stato inserito il numero del protocollo",
                                               "Il percorso non esiste",
                                               "Il file già esiste. Registrare lo stesso?"}));
    EXPECT_EQ(amb.messaggi.chiamate.back().stile, core::MSG_DOMANDA_NO);
}

TEST_F(ImageAcquisition, AfterAPostingTheDocumentIsFilledInAndTheFormClosesAfterItsPage) {
    struct Caso {
        int formato;
        const char *file, *tipo;
    };
    for (const Caso& c : {Caso{1, "100027-0.jpg", "jpeg"}, Caso{2, "100027-0.bmp", "bmp"},
                          Caso{3, "100027-0.tif", "tiff"}}) {
        // Set again on each pass, because the form resets the flag when it has served the posting.
        ctx.registra_immagine = 1;
        ctx.tipo_documento_immagine = 1;
        ctx.protocollo_immagine = 1;
        // Becomes 00027 in the file name, after the register digit 1: "100027-0".
        ctx.chiave_immagine = 27;
        ctx.rec_param_lettura.formato_immagine = static_cast<int16_t>(c.formato);
        con_scann([&](SCANN* f) {
            EXPECT_TRUE(f->Option1->isChecked());
            EXPECT_EQ(f->text3->text(), "27");
            QTest::mouseClick(f->Command13, Qt::LeftButton);
            QTest::mouseClick(f->Command9, Qt::LeftButton);  // turned a quarter
            QTest::mouseClick(f->Command12, Qt::LeftButton);
            // With a posting the form closes by itself after its page, so con_scann has nothing
            // left to close.
            EXPECT_FALSE(f->isVisible());
        });
        EXPECT_EQ(ctx.registra_immagine, 0);
        QImageReader r(QString::fromStdString(nome("-A-", c.file)));
        // QImageReader reports a format when a handler can read the content, so a file with the
        // right extension but another encoding would fail here.
        EXPECT_EQ(r.format(), c.tipo) << c.file;
        EXPECT_EQ(r.size(), QSize(30, 40)) << c.file;
    }
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
}

TEST_F(ImageAcquisition, NoSourceAndCancelledClosingClearsTheHandOver) {
    // Replaces the fixture's fake with one that lists no source, before the form asks for its
    // scanner.
    office::forms::fabbrica_scanner() = [] { return std::make_unique<office::ScannerFinto>(); };
    ctx.registra_immagine = 1;
    con_scann([&](SCANN* f) {
        QTest::mouseClick(f->Command13, Qt::LeftButton);
        // The field is checked when it loses the focus, so it must first have it. Moving to text3
        // then turns the 0 back into 1.
        f->text2->setFocus();
        f->text2->setText("0");
        f->text3->setFocus();
        EXPECT_EQ(f->text2->text(), "1");
    });
    EXPECT_EQ(amb.messaggi.tutto().find("Non è stato trovato un device Twain") != std::string::npos, true);
    // Nothing was stored, yet closing must still reset the flag, or the next opening from the menu
    // would be taken for a posting.
    EXPECT_EQ(ctx.registra_immagine, 0);
}

TEST_F(ImageAcquisition, FolderChooserCancelledLeavesNoFolder) {
    con_scann([&](SCANN* f) {
        // The folder chooser is a second modal window above SCANN, so its callback is registered
        // from inside the first one, just before the click that opens it.
        test::quando_modale(w.get(), [](QWidget* m) {
            auto* annulla = m->findChild<QPushButton*>("Command2");
            ASSERT_NE(annulla, nullptr) << m->objectName().toStdString();
            QTest::mouseClick(annulla, Qt::LeftButton);
        });
        QTest::mouseClick(f->command11, Qt::LeftButton);
        EXPECT_TRUE(f->Text1->text().isEmpty());
        // A page and a number are supplied so that the empty folder is what stops the store. Its
        // message differs from the one for a folder that does not exist.
        QTest::mouseClick(f->Command13, Qt::LeftButton);
        f->text3->setText("27");
        QTest::mouseClick(f->Command12, Qt::LeftButton);
    });
    EXPECT_EQ(amb.messaggi.tutto(), "Non è stato indicato il percorso");
}

// The real SANE scanner on its "test" backend, configured in a folder of the test's own.
TEST_F(ImageAcquisition, SaneTestBackendPageIsStoredAtItsSizeAndTurned) {
    office::forms::fabbrica_scanner() = [] { return office::scanner_sane(); };
    test::TempDir conf;
    // Lists the "test" backend alone, so scanners installed on the machine play no part. The
    // temporary stream is closed at the end of the statement, before SANE reads the file.
    std::ofstream(conf.dir() + "dll.conf") << "test\n";
    setenv("SANE_CONFIG_DIR", conf.dir().c_str(), 1);
    office::PaginaAcquisita attesa;
    // A first acquisition outside the form gives the size to expect, and a failure skips the test
    // on machines without the backend.
    if (office::scanner_sane()->acquisisci("test:0", attesa) != 0) GTEST_SKIP() << "no SANE test backend";
    for (bool ruota : {false, true}) {
        con_scann([&](SCANN* f) {
            const int i = f->Combo1->findText("(test:0)", Qt::MatchEndsWith);
            ASSERT_GE(i, 0);
            f->Combo1->setCurrentIndex(i);
            // The two passes use different numbers, so the second does not meet the first one's
            // file and the overwrite question.
            f->text3->setText(ruota ? "2" : "1");
            QTest::mouseClick(f->Command13, Qt::LeftButton);
            if (ruota) QTest::mouseClick(f->Command9, Qt::LeftButton);
            QTest::mouseClick(f->Command12, Qt::LeftButton);
        });
        QImageReader r(QString::fromStdString(nome("-A-", ruota ? "100002-0.jpg" : "100001-0.jpg")));
        EXPECT_EQ(r.format(), "jpeg");
        const QSize atteso(attesa.larghezza, attesa.altezza);
        EXPECT_EQ(r.size(), ruota ? atteso.transposed() : atteso);
    }
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();
}

using office::forms::SCANN1;

using test::StampanteFinta;

// Writes pages straight to disk under the names the viewer looks for, so its tests need no
// acquisition.
class ImageViewer : public ImageAcquisition {
protected:
    std::string radice;
    void SetUp() override {
        ImageAcquisition::SetUp();
        // The common start of the page files for register 1, number 27; pagina() adds the page and
        // the extension.
        radice = office::radice_immagine(cartella, ctx.anno_lavoro, ctx.codice_azienda, true, 1, 27);
    }
    // The pictures are all white, so a test tells pages apart by giving them different sizes.
    void pagina(const char* p, QSize misura = QSize(20, 10)) {
        QImage i(misura, QImage::Format_RGB32);
        i.fill(Qt::white);
        ASSERT_TRUE(i.save(QString::fromStdString(radice + p + ".jpg"), "jpg"));
    }
    SCANN1* apri_documento() {
        auto* f = apri<SCANN1>("v11");
        // A fatal assertion cannot be used in a function that returns a value, so a failed opening
        // is passed to the caller as null.
        if (!f) return nullptr;
        f->text3->setText("27");
        QTest::mouseClick(f->Command2, Qt::LeftButton);
        return f;
    }
};

TEST_F(ImageViewer, PagesUpToTheFirstGap) {
    pagina("1");
    pagina("2", QSize(30, 15));
    // Page 3 is missing, so counting stops at 2 although this file exists.
    pagina("4");
    auto* f = apri_documento();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Label1->text(), "1/2");
    EXPECT_EQ(f->Spin2->maximum(), 2);
    EXPECT_EQ(f->immagine().size(), QSize(20, 10));
    f->Spin2->setValue(2);
    EXPECT_EQ(f->Label1->text(), "2/2");
    EXPECT_EQ(f->immagine().size(), QSize(30, 15));
    // The spin box limits the value to its maximum, so 4 becomes 2.
    f->Spin2->setValue(4);
    EXPECT_EQ(f->Spin2->value(), 2) << "page 4 cannot be reached";

    // Page 0 marks a document of a single page and goes before the numbered ones: the same search
    // now gives 1/1 though pages 1 and 2 are still there.
    pagina("0");
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_EQ(f->Label1->text(), "1/1");
    EXPECT_TRUE(amb.messaggi.chiamate.empty()) << amb.messaggi.tutto();

    f->text3->setText("28");
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.tutto(), "Il file non risulta registrato. Verificare il percorso.");
    EXPECT_TRUE(f->immagine().isNull());
}

TEST_F(ImageViewer, FilesThatAreNotImagesGetAMessageAndTheLoadedFileIsPrinted) {
    pagina("0");
    const std::string testo = cartella + "/nota.jpg", tronco = cartella + "/tronco.jpg";
    std::ofstream(testo) << "non sono un'immagine";
    {
        std::ifstream in(radice + "0.jpg", std::ios::binary);
        std::string dati((std::istreambuf_iterator<char>(in)), {});
        // The first 20 bytes of a real JPEG: the file starts like an image but holds no picture,
        // so recognising its beginning is not enough.
        std::ofstream(tronco, std::ios::binary) << dati.substr(0, 20);
    }
    auto* f = apri_documento();
    ASSERT_NE(f, nullptr);
    for (const std::string& file : {testo, tronco}) {
        amb.messaggi.azzera();
        f->apri_file(QString::fromStdString(file));
        EXPECT_EQ(amb.messaggi.tutto(), "Impossibile leggere il file") << file;
        // Page 0, opened before the loop, measures 20 by 10 and must survive both failed loads.
        EXPECT_EQ(f->immagine().size(), QSize(20, 10)) << "the page shown stays";
    }
    amb.messaggi.azzera();
    f->apri_file({});  // a cancelled dialog
    EXPECT_TRUE(amb.messaggi.chiamate.empty());

    StampanteFinta stampante;
    f->stampante = &stampante;
    QTest::mouseClick(f->Command9, Qt::LeftButton);
    QTest::mouseClick(f->Command4, Qt::LeftButton);
    ASSERT_EQ(stampante.stampati.size(), 1u);
    // Without this flag a print job with no image in it would pass, as the checks inside the loop
    // would not run.
    bool disegnata = false;
    for (const auto& op : stampante.stampati[0].operazioni)
        if (auto* i = std::get_if<core::OpImmagine>(&op)) {
            disegnata = true;
            EXPECT_EQ(i->file, radice + "0.jpg") << "the file as stored, not the turned image";
            EXPECT_DOUBLE_EQ(i->x, 2.5);
        }
    EXPECT_TRUE(disegnata);
}

TEST_F(ImageViewer, HandOverFromAnAccountCardShowsTheDocumentAtOnce) {
    pagina("0");
    // The same ctx fields a posting fills for SCANN. Here no number is typed and no search is
    // clicked.
    ctx.registra_immagine = 1;
    ctx.tipo_documento_immagine = 1;
    ctx.protocollo_immagine = 1;
    ctx.chiave_immagine = 27;
    auto* f = apri<SCANN1>("v11");
    ASSERT_NE(f, nullptr);
    // The viewer resets the flag on opening, while it is still on screen.
    EXPECT_EQ(ctx.registra_immagine, 0);
    EXPECT_EQ(f->Label1->text(), "1/1");
    EXPECT_FALSE(f->immagine().isNull());
}

}  // namespace
