/*
 * Drives the about window, the information windows and the link helpers with real clicks and keys,
 * then checks what comes out: links, message counts and the bytes of marker files. A recorder
 * stands in for the desktop's link opener while a test runs, so a click that would open a mail or
 * a page only adds to a list. The marker test is one sequence: its blocks share the files on disk,
 * and each block starts from what the one before left.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QTest>
#include <QTextEdit>
#include <filesystem>
#include <fstream>

#include "shell/azienda_prova.h"
#include "shell/forms/about.h"
#include "shell/forms/info.h"
#include "shell/forms/registra.h"
#include "shell/informazioni.h"

namespace {

using namespace shell::forms;
namespace fs = std::filesystem;

// Records the links the windows hand to the desktop.
class Collegamenti {
public:
    Collegamenti() {
        // The handler keeps a pointer to this object, so the recorder must outlive its use. Links
        // are stored percent-encoded, "à" as %C3%A0, which keeps them plain ASCII for the
        // comparisons.
        imposta_apertura_link([this](const QUrl& u) { aperti << QString::fromLatin1(u.toEncoded()); });
    }
    // Without this reset the opener would go on calling into a destroyed object.
    ~Collegamenti() { imposta_apertura_link({}); }
    QStringList aperti;
};

// The window takes ownership of the service, so the counts live in the test and are reached by
// reference; they must exist for as long as the service can be asked.
class Aggiornamenti : public shell::ServizioAggiornamenti {
public:
    Aggiornamenti(bool disponibile, int& domande, int& scaricati)
        : disponibile_(disponibile), domande_(domande), scaricati_(scaricati) {}
    bool aggiornamento_disponibile() override {
        ++domande_;
        return disponibile_;
    }
    void scarica() override { ++scaricati_; }

private:
    bool disponibile_;
    int& domande_;
    int& scaricati_;
};

void clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

TEST(About, PicturesOpenHelpMailAndNeverDownloadAnUpdate) {
    test::Ambiente amb;
    // Declared before the window, so it is destroyed after it.
    Collegamenti link;
    ABOUT a(amb.ctx);
    EXPECT_EQ(a.windowTitle(), "Brixo 7 Contabilità Dedodurud");
    EXPECT_EQ(a.Label2->text(), "  Versione: 7.0.14");
    // The program's own file, whatever it is called.
    EXPECT_EQ(a.Label1->text(), "  Filename: shell_forms_tests");
    a.show();

    clic(a.Image2);
    clic(a.Image4);
    ASSERT_EQ(link.aperti.size(), 2);
    EXPECT_EQ(link.aperti[0],
              "mailto:assistenza@brixo.example?subject=Richiesta%20assistenza%20per%20Brixo%207%20Contabilit%C3%A0"
              "%20Dedodurud&body=");
    EXPECT_EQ(link.aperti[1],
              "mailto:suggerimenti@brixo.example?subject=Invio%20suggerimento%20per%20Brixo%207%20Contabilit%C3%A0"
              "%20Dedodurud");

    // The same window answers differently once the context changes: the system is read at the
    // click, not at construction. The first click gives the .HLP file, the second the .chm.
    clic(a.Image1);
    amb.ctx.sistema_operativo = "Vista";
    clic(a.Image1);
    ASSERT_EQ(link.aperti.size(), 4);
    EXPECT_TRUE(link.aperti[2].startsWith("file:///") && link.aperti[2].endsWith("/Brixo.HLP")) << link.aperti[2].toStdString();
    EXPECT_TRUE(link.aperti[3].endsWith("/brixo.chm"));

    // Counters and messages start from zero in each round, so every expected 1 belongs to this
    // click alone, whichever answer the service gives.
    for (bool disponibile : {false, true}) {
        int domande = 0, scaricati = 0;
        a.imposta_aggiornamenti(std::make_unique<Aggiornamenti>(disponibile, domande, scaricati));
        amb.messaggi.azzera();
        clic(a.Image3);
        EXPECT_EQ(domande, 1);
        EXPECT_EQ(scaricati, 0);
        EXPECT_EQ(amb.messaggi.chiamate.size(), 1u);
    }
    EXPECT_EQ(link.aperti.size(), 4);

    QTest::keyClick(&a, Qt::Key_Escape);
    EXPECT_FALSE(a.isVisible());
}

TEST(About, AddressesAndCatalogueComeFromTheSettingsSafely) {
    QSettings impostazioni;
    impostazioni.setValue(CHIAVE_INDIRIZZO_ASSISTENZA, "help@example.org?cc=altro@example.org&body=x");
    QString link = QString::fromLatin1(link_assistenza().toEncoded());
    // The "?" inside the stored address becomes %3F, so what follows it stays part of the address
    // and cannot add mail fields; the one bare "?" left is the one before "subject".
    EXPECT_TRUE(link.startsWith("mailto:help@example.org%3Fcc=altro@example.org&body=x?subject=")) << link.toStdString();
    EXPECT_EQ(link.count('?'), 1);

    EXPECT_EQ(pagina_catalogo().toString(), PAGINA_CATALOGO);
    // Refused with an empty URL: two schemes other than http and https, a path without a scheme,
    // and https without a host.
    for (const char* pagina : {"file:///bin/sh", "javascript:alert(1)", "/usr/bin/xterm", "https://"}) {
        impostazioni.setValue(CHIAVE_PAGINA_CATALOGO, pagina);
        EXPECT_TRUE(pagina_catalogo().isEmpty()) << pagina;
    }
    impostazioni.setValue(CHIAVE_PAGINA_CATALOGO, "http://catalogo.example.net/prodotti");
    EXPECT_EQ(pagina_catalogo().toString(), "http://catalogo.example.net/prodotti");
    // Settings outlast the test, and the INFO5 window below expects the default catalogue page.
    impostazioni.remove("collegamenti");
}

TEST(Information, TickedBoxWritesTheMarkerOnlyThroughOk) {
    test::Ambiente amb;
    // The names are crossed: sugg5 is the marker of SUGGER6, sugg6 that of INFO5.
    const std::string sugg5 = shell::percorso_marcatore(amb.ctx, shell::MARCATORE_SUGGER6);
    const std::string sugg6 = shell::percorso_marcatore(amb.ctx, shell::MARCATORE_INFO5);
    {
        // OK without the tick leaves what is there.
        std::ofstream(sugg5, std::ios::binary) << "s\r\n";
        SUGGER6 w(amb.ctx);
        EXPECT_EQ(w.windowTitle(), "Informazioni upgrade");
        EXPECT_TRUE(w.Text1->toPlainText().startsWith(
            "MODIFICHE IVA PER CASSA (iva ad esigibilità e detraibilità differita)"));
        w.show();
        clic(w.command1);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(test::byte_del_file(sugg5), "s\r\n");
    }
    {
        // The close box writes nothing, ticked or not.
        SUGGER6 w(amb.ctx);
        w.show();
        w.Check1->setChecked(true);
        w.close();
        EXPECT_EQ(test::byte_del_file(sugg5), "s\r\n");
    }
    {
        // Esc is OK.
        SUGGER6 w(amb.ctx);
        w.show();
        w.Check1->setChecked(true);
        // The key goes to the check box, which has no use for Esc, so it travels up to the window.
        QTest::keyClick(w.Check1, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(test::byte_del_file(sugg5), "n\r\n");
    }
    {
        Collegamenti link;
        INFO5 w(amb.ctx);
        EXPECT_EQ(w.windowTitle(), "");
        w.show();
        clic(w.Image1);
        EXPECT_EQ(link.aperti, QStringList{PAGINA_CATALOGO});
        // The picture's click alone leaves no marker; the file appears only with the OK below.
        EXPECT_FALSE(fs::exists(sugg6));
        w.Check1->setChecked(true);
        clic(w.command1);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(test::byte_del_file(sugg6), "n\r\n");
    }
    EXPECT_EQ(shell::come_mostrare(sugg6), shell::MostraInformazione::Nessuna);
}

TEST(Information, EscClosesTheProductWindowFromInside) {
    test::Ambiente amb;
    INFO1 w(amb.ctx);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Integer division: 3533.
    EXPECT_EQ(w.VSViewPort1->widget()->height(), 53000 / 15);
    w.RichTextBox1->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w.RichTextBox1);
    QTest::keyClick(w.RichTextBox1, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST(Information, FormsAreRegisteredWithTheirKinds) {
    test::Ambiente amb;
    core::forms::RegistroForm registro;
    registra_tutto(registro);
    // The flag tells whether the factory builds a QDialog, not how the form is shown: SUGGER6 and
    // INFO5 are plain widgets, yet the main window can show them modally.
    for (auto [nome, modale] : {std::pair{"SCELTA", true}, std::pair{"PASSW", true}, std::pair{"ABOUT", true},
                                std::pair{"INFO1", false}, std::pair{"SUGGER6", false}, std::pair{"INFO5", false}}) {
        const auto* fabbrica = registro.fabbrica(nome);
        ASSERT_NE(fabbrica, nullptr) << nome;
        std::unique_ptr<QWidget> w((*fabbrica)(amb.ctx));
        EXPECT_EQ(w->objectName().toStdString(), nome);
        EXPECT_EQ(qobject_cast<QDialog*>(w.get()) != nullptr, modale) << nome;
    }
}

}  // namespace
