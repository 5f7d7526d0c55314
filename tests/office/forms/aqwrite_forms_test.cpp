/*
 * Drives the word-processor window (AQWRITE) and the agenda window through their real widgets,
 * with key presses, clicks and replaceable dialog callbacks, and checks the result in the text, in
 * the files written and in the PDFs printed. The WordProcessor fixture opens the window from the
 * menu and swaps the print dialog and the printer for callbacks, so that a print job ends as a PDF
 * whose path is added to `lavori`. Messages and beeps gather in `amb.messaggi` until `azzera()`,
 * so a test clears them before the step it measures. The agenda tests open a second
 * `office::Agenda` on the same context to read what the window stored.
 */
#include <QPushButton>
#include <QBuffer>
#include <QImage>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>
#include <QPdfWriter>
#include <QApplication>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QAbstractTextDocumentLayout>
#include <QTimer>
#include <QFileDialog>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QSpinBox>
#include <QTableView>
#include <QTextTable>
#include <QProcess>
#include <QTextCursor>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "accounts/parti.h"
#include "core/forms/menu_modifica.h"
#include "office/documento.h"
#include "office/forms/agenda.h"
#include "office/forms/aqwrite.h"
#include "office/forms/dialoghi_testo.h"
#include "office/forms/trova.h"
#include "casella_piena.h"
#include "stampante_finta.h"
#include "support/forms/messaggi_veri.h"
#include "support/forms/programma.h"
#include "support/processi.h"
#include "support/testo_pdf.h"

namespace {

using namespace office;
using office::forms::AQWRITE;

// The PDF's text by words: the extractor's spacing depends on the fonts.
std::string testo_pdf(const std::string& pdf) { return test::parole(test::testo_pdf(pdf)); }

// Asks the external tool pdfinfo and reads the number after "Pages:". When the tool is not
// installed or prints no such line the result is -1, which equals no page count a test expects, so
// the comparison fails rather than passing by chance.
int pagine_pdf(const std::string& pdf) {
    QProcess p;
    p.start("pdfinfo", {QString::fromStdString(pdf)});
    p.waitForFinished();
    QString out = p.readAllStandardOutput();
    // `mid(6)` in the loop drops the six characters of "Pages:", and the trimming takes away the
    // padding before the number.
    for (const QString& l : out.split('\n'))
        if (l.startsWith("Pages:")) return l.mid(6).trimmed().toInt();
    return -1;
}

// Fixture with an open word-processor window that can print without a printer. A fatal failure in
// SetUp keeps the test body from running, so the tests may use `f` without checking it again.
class WordProcessor : public test::ProgrammaAvviato {
protected:
    // Set by SetUp to the window opened from the menu. The test that closes this window looks up
    // the new one and leaves `f` alone from then on.
    AQWRITE* f = nullptr;
    // Paths of the PDFs printed, in the order of the jobs. Tests count the jobs by its size and
    // clear it before a second round; the numbering then starts from job0.pdf again and writes
    // over the earlier file.
    std::vector<std::string> lavori;
    // Working folder inside the test's own directory. It ends with a slash, so file names are
    // simply appended.
    std::string cartella;

    void SetUp() override {
        test::ProgrammaAvviato::SetUp();
        cartella = amb.dir.dir() + "w/";
        std::filesystem::create_directories(cartella);
        f = apri<AQWRITE>("v4");
        ASSERT_NE(f, nullptr);
        // Confirms the print dialog at once and leaves the options as the window proposes them.
        f->dialogo_stampa = [](int, office::forms::OpzioniStampa&) { return true; };
        // Called by the window for the device of each new job, so the number of calls is the
        // number of jobs a test sees.
        f->nuovo_lavoro = [this]() -> std::unique_ptr<QPagedPaintDevice> {
            // The size is read before the new path is added, so the first job is job0.pdf and the
            // second job1.pdf.
            lavori.push_back(cartella + "job" + std::to_string(lavori.size()) + ".pdf");
            return std::make_unique<QPdfWriter>(QString::fromStdString(lavori.back()));
        };
    }

    // Registers a customer or supplier that the placeholders can be filled from. The telephone is
    // the same for all of them, so tests tell the parties apart by name and address.
    void parte(accounts::TipoParte t, const char* nome, const char* indirizzo) {
        accounts::SchedaParte s;
        s.descrizione = nome;
        s.indirizzo = indirizzo;
        s.telefono = "02 1234567";
        // A failed ASSERT leaves just this helper: the test goes on, already marked as failed.
        ASSERT_EQ(accounts::registra_parte(ctx, t, s).esito, accounts::EsitoRegistrazione::Registrata);
    }

    // Inserts at the window's caret through a copy of its cursor, which changes the same document
    // and pushes the caret along. It bypasses the key handling, so tests about typing use
    // keyClicks instead.
    void scrivi(const QString& t) { f->VisualWriter1->textCursor().insertText(t); }

    // A bold word, then a centred paragraph; the cursor after it.
    QTextCursor grassetto_e_centrato() {
        // The copied cursor inserts into the window's document, but it is the returned one that
        // callers go on formatting with. Two paragraphs result: block n holds "grassetto" in bold,
        // block n+1 "centrato".
        QTextCursor c = f->VisualWriter1->textCursor();
        QTextCharFormat b;
        b.setFontWeight(QFont::Bold);
        c.insertText("grassetto", b);
        QTextBlockFormat centro;
        centro.setAlignment(Qt::AlignHCenter);
        // The empty character format stops the bold of the word before from running on into the
        // centred paragraph.
        c.insertBlock(centro, QTextCharFormat());
        c.insertText("centrato");
        return c;
    }

    // Moves the window's own caret, not a copy. The window may still shift it: a position inside a
    // placeholder ends at one of the placeholder's edges.
    void caret(int p) {
        QTextCursor c = f->VisualWriter1->textCursor();
        c.setPosition(p);
        f->VisualWriter1->setTextCursor(c);
    }

    // Right click in the text, then the entry `voce` of the pop-up menu.
    void dal_menu(const QString& voce) {
        // Stays false when no menu opens or the entry is missing, and the check at the end then
        // reports the entry's name.
        bool trovata = false;
        // Queued before the menu is asked for, because the pop-up may hold control in its own
        // event loop until it closes. The timer fires inside that loop, where the menu is the
        // active pop-up.
        QTimer::singleShot(0, [&] {
            auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!m) return;
            for (QAction* a : m->actions())
                if (a->text() == voce) {
                    trovata = true;
                    a->trigger();
                }
            // Closed whether or not the entry was found, so that a menu waiting for a choice
            // returns and the test cannot hang on it.
            m->close();
        });
        // Stands for the right click: the signal is emitted directly, at a point near the top left
        // corner of the text.
        emit f->VisualWriter1->customContextMenuRequested(QPoint(5, 5));
        EXPECT_TRUE(trovata) << voce.toStdString();
    }
};

// Opened from the menu, the window takes what is typed into the text, not into the zoom or the name above it.
TEST_F(WordProcessor, TheFirstKeysTypedGoIntoTheText) {
    // The keys go to whatever widget has the focus, not to the text by name. A focus left on the
    // zoom or on the name box would therefore show up in the two checks that follow.
    attiva();
    QTest::keyClicks(QApplication::focusWidget(), "1200,5 euro");
    EXPECT_EQ(f->VisualWriter1->toPlainText(), "1200,5 euro");
    EXPECT_EQ(f->Combo1->currentText(), "100");
    EXPECT_EQ(f->Text1->text(), "");
}

// Saves and reopens the program's own format: a 30-byte header with the page settings, followed by
// the document's HTML. The older file under the same name proves that saving replaces the content
// whole.
TEST_F(WordProcessor, AqwSavedWithHeaderAndReloaded) {
    scrivi("Ciao");
    std::string p = cartella + "a.aqw";
    std::ofstream(p) << std::string(5000, 'x');  // an older, longer file
    f->imposta_pagina(pagina_vecchio_tipo());
    ASSERT_TRUE(f->salva_in(p));
    // At most 1 MiB is read (1 << 20 bytes), far more than this short document needs.
    auto dati = *leggi_file(p, 1 << 20);
    EXPECT_EQ(dati.substr(0, 30), intestazione_aqw(pagina_vecchio_tipo()));
    // All that follows the header has to be the HTML and nothing else; a file written over without
    // being cut would end in leftover "x" characters.
    EXPECT_EQ(dati.substr(30), f->VisualWriter1->document()->toHtml().toStdString());
    EXPECT_EQ(f->testo_variato, 0);
    // Emptied first, so that the text found afterwards can only come from the file.
    f->VisualWriter1->clear();
    std::string q = p;
    f->apri_documento(q);
    EXPECT_EQ(f->VisualWriter1->toPlainText(), "Ciao");
    EXPECT_EQ(f->windowTitle().toStdString(), "BrixoWrite (" + p + ")");
    // The page read from the header reaches both the shared `pagina_documento()`, which the page
    // dialog also works on, and the window.
    EXPECT_EQ(office::forms::pagina_documento().indice_formato, 0);
    EXPECT_EQ(f->pagina(), pagina_vecchio_tipo());
}

// Each bad file is opened over a text that has to survive it. The checks cover the full message,
// path and reason included, and then the text, so a refusal has to come before the old document is
// emptied.
TEST_F(WordProcessor, WrongKindsAndBadFilesLeaveTheText) {
    scrivi("resta");
    struct Caso {
        std::string nome, dati, messaggio, perche;  // the message, the path, then the reason on a line of its own
    };
    // Common ending of the reasons; the bounds before it are spelled out as the user reads them.
    const std::string oltre = ": questa finestra non lo apre.";
    const std::string paragrafi = "Il documento ha più di 100.000 paragrafi" + oltre;
    const std::string elementi = "Il documento ha più di 400.000 elementi (paragrafi, celle, cambi di carattere)" + oltre;
    const std::string annidate = "Il documento ha tabelle annidate su più di 8 livelli o più di 100.000 celle" + oltre;
    // The fonts a text uses, with what to do in the other program.
    const std::string caratteri = "Il documento usa più di 256 tipi di carattere" + oltre +
                                  " Nell'altro programma dare uno stesso carattere a più parti del testo (o a tutto: "
                                  "selezionarlo e scegliere un carattere) e salvarlo di nuovo.";
    // The two RTF strings start with their opening group, and the first with its font table still
    // open. The closing braces are added where the cases are listed.
    std::string html_annidato, html_caratteri, rtf_caratteri = "{\\rtf1{\\fonttbl", rtf_usati, rtf_segmenti = "{\\rtf1 ";
    // Running up to and including the bound gives one table too many: with 8 levels allowed, nine
    // are opened, each inside the cell of the one before.
    for (int l = 0; l <= rtf::TABELLE_ANNIDATE_MASSIME; ++l) html_annidato += "<table><tr><td>";
    // One family more than the bound, each with its own name. In the HTML the semicolon is inside
    // the quotes and belongs to the name: a reader that cut there would see the same name in every
    // span and count one font.
    for (std::size_t k = 0; k <= NOMI_FONT_MASSIMI; ++k) {
        html_caratteri += "<span style=\"font-family:'F;" + std::to_string(k) + "'\">x</span>";
        rtf_caratteri += "{\\f" + std::to_string(k) + " F" + std::to_string(k) + ";}";
        // A run in each declared font, so that the fonts are used by text and not merely listed in
        // the table.
        rtf_usati += "\\f" + std::to_string(k) + " x";
    }
    // Each turn switches bold on and off and leaves two runs. With a bound of 400,000 there are
    // 100,001 turns, which pass it at four elements a turn: 400,004.
    for (std::size_t k = 0; k <= TAG_MASSIMI / 4; ++k) rtf_segmenti += "\\b a \\b0 b ";
    // Tags: a "<" that opens none is text in HTML.
    std::string tanti_tag;
    for (std::size_t k = 0; k <= TAG_MASSIMI; ++k) tanti_tag += "<i>";
    // The name's ending chooses the reader. Strings holding zero bytes are given their length,
    // since they would otherwise stop at the first zero. The first file is longer than a header
    // but starts with other bytes; the second has the right start but 20 bytes of the 30. In
    // tag.aqw bare "<" signs are enough to be refused, while tag.htm has real tags.
    std::vector<Caso> casi = {{"x.aqw", std::string("\x05\0\0\0", 4) + std::string(40, 'a'), "Wrong file type: ", ""},
                {"corto.aqw", intestazione_aqw(pagina_vecchio_tipo()).substr(0, 20), "Wrong file type: ", ""},
                {"p.rtf", "{\\rtf1 " + std::string(10000, '{'), "Impossibile caricare il file: ", ""},
                // Past what the text control holds at a reasonable cost: refused with the bound, not opened for
                // minutes.
                {"righe.txt", std::string(PARAGRAFI_MASSIMI, '\n'), "Impossibile caricare il file: ", paragrafi},
                {"tag.htm", tanti_tag, "Impossibile caricare il file: ", elementi},
                {"tag.aqw", intestazione_aqw(pagina_vecchio_tipo()) + std::string(TAG_MASSIMI + 1, '<'),
                 "Impossibile caricare il file: ", elementi},
                {"segmenti.rtf", rtf_segmenti + "}", "Impossibile caricare il file: ", elementi},
                {"annidate.htm", html_annidato, "Impossibile caricare il file: ", annidate},
                {"annidate.aqw", intestazione_aqw(pagina_vecchio_tipo()) + html_annidato,
                 "Impossibile caricare il file: ", annidate},
                {"caratteri.htm", html_caratteri, "Impossibile caricare il file: ", caratteri},
                {"caratteri.rtf", rtf_caratteri + "}" + rtf_usati + "}", "Impossibile caricare il file: ", caratteri},
                // Past the bytes the window opens: what to do about it.
                {"grande.rtf", "{\\rtf1 " + std::string(20 * 1024 * 1024, 'a') + "}", "Impossibile aprire il file: ",
                 "Il file supera i 20 MB, la dimensione più grande che questa finestra apre: salvarlo più piccolo "
                 "nell'altro programma (con immagini più piccole), oppure salvarne a parte le immagini e inserirle "
                 "qui con \"Inserisci immagine\"."}};
    // The tab stop is set once, before the paragraphs, and `\par` carries paragraph settings on,
    // so every one of them has it. The loop writes one `\par` more than the paragraphs allowed.
    std::string lunghi = "{\\rtf1\\tx100 ";
    for (std::size_t i = 0; i <= PARAGRAFI_MASSIMI; ++i) lunghi += "\\par";
    casi.push_back({"paragrafi.rtf", lunghi + "}", "Impossibile caricare il file: ", paragrafi});
    for (const auto& c : casi) {
        std::string p = cartella + c.nome;
        // Binary mode, so that zero bytes and line ends reach the disk as given.
        std::ofstream(p, std::ios::binary) << c.dati;
        // Messages add up from one case to the next; without this the second case would be
        // compared with two messages.
        amb.messaggi.azzera();
        f->apri_documento(p);
        // Path and reason are on separate lines, and a case without a reason must end at the path.
        EXPECT_EQ(amb.messaggi.tutto(), c.messaggio + p + (c.perche.empty() ? "" : "\n" + c.perche)) << c.nome;
        EXPECT_EQ(f->VisualWriter1->toPlainText(), "resta") << c.nome;
    }
    // An old-layout file gets the A4 page with 1440 margins.
    std::string v = cartella + "v.aqw";
    // Four bytes and then the HTML directly: this layout has no page settings of its own to read.
    std::ofstream(v, std::ios::binary) << std::string("\x14\0\0\0", 4) << "<p>vecchio</p>";
    f->apri_documento(v);
    EXPECT_EQ(f->VisualWriter1->toPlainText(), "vecchio");
    // Measures are in twentieths of a point: 210 mm / 25.4 × 1440 = 11905.5, rounded to 11906.
    EXPECT_EQ(f->pagina().larghezza, 11906);
}

// Opens a page that names a local file and a web address as pictures, then uses the same file to
// check that the page settings survive HTML. The ending is in mixed case, so the kind must be
// recognised whatever the case.
TEST_F(WordProcessor, HtmlNeverLoadsOutsideImagesAndKeepsPage) {
    std::string h = cartella + "a.Html";
    std::ofstream(h) << "<html><body><p>testo</p><img src=\"/etc/hostname\"><img src=\"http://example.com/x.png\">"
                        "</body></html>";
    f->apri_documento(h);
    // Pictures stand in the plain text as object replacement characters, which are removed to
    // leave the words.
    EXPECT_EQ(f->VisualWriter1->toPlainText().trimmed().remove(QChar::ObjectReplacementCharacter), "testo");
    for (const char* nome : {"/etc/hostname", "http://example.com/x.png"})
        EXPECT_EQ(f->VisualWriter1->document()->resource(QTextDocument::ImageResource, QUrl(nome)).value<QImage>().size(),
                  QSize(1, 1));
    // The four margins come first, then the height, then the width: 15840 high and 12240 wide, as
    // the RTF test sees them written in `\paperh` and `\paperw`.
    PaginaDocumento p{720, 720, 720, 720, 15840, 12240, 0};
    f->imposta_pagina(p);
    ASSERT_TRUE(f->salva_in(h));
    // Another page is set in between, so that the one found after opening has to come from the
    // file.
    f->imposta_pagina(pagina_vecchio_tipo());
    f->apri_documento(h);
    EXPECT_EQ(f->pagina(), p);
}

// A picture as a document's HTML names it: PNG bytes in a "data:" URL.
QString url_immagine(const QImage& img) {
    // `b` writes into this array, which therefore holds the whole PNG once `save` returns.
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return QString("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// A picture is decoded only within the document's allowance of pixels, read from its header first; each picture
// counts once however often it is drawn, and another file opened has the whole allowance again.
TEST_F(WordProcessor, PicturesPastThePixelAllowanceAreNotDecoded) {
    // One bit per pixel keeps these pictures small in memory and on disk while their pixel count
    // is large, and pixels are what the allowance measures. The fill value makes two pictures of
    // equal size differ, so their URLs differ too.
    auto immagine = [](int lato, int colore) {
        QImage i(lato, lato, QImage::Format_Mono);
        i.fill(colore);
        return i;
    };
    const int lato = 5000;  // 25 million pixels: one fits the allowance, two do not
    // Guards the premise of the test: should the allowance be raised to 50 million pixels or more,
    // this line fails instead of the checks below misleading.
    ASSERT_GT(2LL * lato * lato, office::forms::DocumentoTesto::PIXEL_MASSIMI);
    QString piccola = url_immagine(immagine(4, 1)), prima = url_immagine(immagine(lato, 0)),
            seconda = url_immagine(immagine(lato, 1));
    auto html = [](const QStringList& immagini) {
        std::string h = "<p>";
        for (const QString& i : immagini) h += "<img src=\"" + i.toStdString() + "\">";
        return h + "</p>";
    };
    office::forms::DocumentoTesto d;
    PaginaDocumento p = pagina_vecchio_tipo();
    // The order matters: the small picture and the first large one use up 16 + 25,000,000 pixels,
    // which leaves too little for the second.
    ASSERT_FALSE(office::forms::carica_dati(html({piccola, prima, seconda}), FORMATO_HTML, d, p).errore);
    auto dimensione = [&](const QString& i) {
        return d.resource(QTextDocument::ImageResource, QUrl(i)).value<QImage>().size();
    };
    // Asking again must not count again: with a fresh 25 million each time, the first large
    // picture would be refused from the second round on.
    for (int volta = 0; volta < 5; ++volta) {  // as every layout and drawing asks
        EXPECT_EQ(dimensione(piccola), QSize(4, 4));
        EXPECT_EQ(dimensione(prima), QSize(lato, lato));
    }
    // A null resource, not an empty or reduced picture, is what the document answers for one past
    // the allowance.
    EXPECT_TRUE(d.resource(QTextDocument::ImageResource, QUrl(seconda)).isNull());
    // The picture just refused now loads into the same document object, so loading must reset both
    // the pixels counted and the refusal.
    ASSERT_FALSE(office::forms::carica_dati(html({seconda}), FORMATO_HTML, d, p).errore);
    EXPECT_EQ(dimensione(seconda), QSize(lato, lato));
    // The same check through the other reader: an AQW header in front of the HTML.
    std::string aqw = intestazione_aqw(p) + html({prima});
    ASSERT_FALSE(office::forms::carica_dati(aqw, FORMATO_AQW, d, p).errore);
    EXPECT_EQ(dimensione(prima), QSize(lato, lato));

    // "Inserisci immagine" keeps to the same allowance, so that what it lets in a reopened document reads back.
    auto file = [&](const QImage& i, const char* nome) {
        const QString percorso = QString::fromStdString(cartella + nome);
        EXPECT_TRUE(i.save(percorso));
        return percorso;
    };
    // Same size, different content: these are two pictures for the allowance, although their
    // dimensions agree.
    const QString uno = file(immagine(lato, 0), "uno.png"), due = file(immagine(lato, 1), "due.png");
    f->inserisci_immagine(uno);
    f->inserisci_immagine(uno);  // the same picture again counts once
    EXPECT_EQ(amb.messaggi.tutto(), "");
    f->inserisci_immagine(due);
    EXPECT_EQ(amb.messaggi.tutto(), "Immagine troppo grande per il documento, non inserita: " + due.toStdString());
    // Two objects: the first picture drawn twice. The refused one left nothing behind in the text.
    EXPECT_EQ(f->VisualWriter1->toPlainText().count(QChar::ObjectReplacementCharacter), 2);
}

// A document whose pictures hold ten million pixels, opened by "Apri": they are in every drawing of the window and
// in the PDF of "Stampa", none replaced by the picture Qt draws for a missing one.
TEST_F(WordProcessor, PicturesOfAnOpenedDocumentStayInEveryDrawingAndInThePdf) {
    // RGB32 and a plain fill, so that in the window each picture shows as an area of one exact
    // colour that can be counted.
    auto immagine = [](int lato, QColor colore) {
        QImage i(lato, lato, QImage::Format_RGB32);
        i.fill(colore);
        return url_immagine(i);
    };
    const QColor rosso(220, 0, 0), verde(0, 160, 0);
    // Drawn smaller than they are, side by side, so that both are in sight.
    std::string p = cartella + "foto.aqw";
    std::ofstream(p, std::ios::binary) << intestazione_aqw(pagina_vecchio_tipo()) << "<p><img src=\""
                                       << immagine(1000, rosso).toStdString()
                                       << "\" width=\"200\" height=\"200\"><img src=\""
                                       << immagine(3000, verde).toStdString()
                                       << "\" width=\"300\" height=\"300\"></p>";
    // Returns the path the user would have chosen. The button then runs the window's whole opening
    // path, the picture loading included.
    f->dialogo_apri = [&] { return QString::fromStdString(p); };
    QTest::mouseClick(f->CSCmdBtn[2], Qt::LeftButton);
    ASSERT_EQ(f->windowTitle().toStdString(), "BrixoWrite (" + p + ")");

    // Counts the pixels of exactly this colour. The images compared are converted to RGB32, so
    // that the colours are opaque on both sides.
    auto punti = [](const QImage& img, QColor colore) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixelColor(x, y) == colore;
        return n;
    };
    // Many drawings in a row, so that a picture shown at first and dropped later is caught, with
    // the number of the drawing in the message.
    for (int volta = 0; volta < 30; ++volta) {
        QImage vista = f->VisualWriter1->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Drawn at 200 × 200 the red picture covers 40,000 pixels and 22,500 are asked for; the
        // green covers 90,000 and 62,500 are asked for. The slack allows for edges and partly
        // hidden borders.
        ASSERT_GT(punti(vista, rosso), 150 * 150) << "drawing " << volta;
        ASSERT_GT(punti(vista, verde), 250 * 250) << "drawing " << volta;
    }

    QTest::mouseClick(f->CSCmdBtn[4], Qt::LeftButton);
    ASSERT_EQ(lavori.size(), 1u);
    // "pdfimages -list": a line per picture, its width and height the fourth and fifth words.
    std::set<std::pair<int, int>> dimensioni;
    std::istringstream elenco(test::esegui_comando("pdfimages -list '" + lavori[0] + "'"));
    std::string riga;
    while (std::getline(elenco, riga)) {
        std::istringstream parole(riga);
        std::string pagina, numero, tipo;
        int larghezza = 0, altezza = 0;
        // The tool's heading lines have no numbers in these places, so reading them fails and they
        // are skipped. A set, so a picture listed twice counts once.
        if (parole >> pagina >> numero >> tipo >> larghezza >> altezza) dimensioni.insert({larghezza, altezza});
    }
    // Full sizes, not the 200 and 300 they are drawn at: the PDF holds the pictures themselves,
    // not copies scaled for the screen.
    EXPECT_EQ(dimensioni, (std::set<std::pair<int, int>>{{1000, 1000}, {3000, 3000}}));
}

// A long document made in the window: whatever kind "Salva" writes it in, "Apri" reads it back the same.
TEST_F(WordProcessor, LongDocumentSavedInEveryKindOpensAgainTheSame) {
    // Long, yet under the 100,000 paragraphs that opening allows, so no kind may refuse it.
    const int n = 60000;
    QString testo;
    for (int i = 0; i < n; ++i) testo += QString(i ? "\nParagrafo %1 della relazione" : "Paragrafo %1").arg(i);
    scrivi(testo + "\n");
    grassetto_e_centrato();
    QTextDocument* d = f->VisualWriter1->document();
    // The final line break opens an empty paragraph that takes the bold word, and the centred one
    // follows: 60,000 + 1 + 1.
    ASSERT_EQ(d->blockCount(), n + 2);
    attiva();
    // Each turn saves what the turn before read back, so losses would add up. Plain text keeps no
    // formats, which is why it has to stay last: a kind after it would be tested on a bare
    // document.
    for (const char* estensione : {".aqw", ".rtf", ".htm", ".txt"}) {
        SCOPED_TRACE(estensione);
        // Compared whole, not printed: the text is megabytes long.
        const QString scritto = formato_salvataggio(estensione) == FORMATO_TESTO ? d->toPlainText() : d->toHtml();
        // Taken before saving, from the document as it stands, to be compared with the RTF made
        // from the reopened one.
        const auto modello = office::forms::in_rtf(*d, f->pagina());
        const std::string p = cartella + "lungo" + estensione;
        f->dialogo_salva = [&](QWidget*, const QString&, const QStringList&) {
            return office::forms::SceltaFile{QString::fromStdString(p)};
        };
        amb.messaggi.azzera();
        QTest::keyClick(f->VisualWriter1, Qt::Key_S, Qt::ControlModifier);
        ASSERT_EQ(amb.messaggi.tutto(), "");
        ASSERT_TRUE(std::filesystem::exists(p));
        // The document is emptied and filled again, not replaced: `d` is used on both sides of the
        // opening.
        f->VisualWriter1->clear();
        f->dialogo_apri = [&] { return QString::fromStdString(p); };
        QTest::mouseClick(f->CSCmdBtn[2], Qt::LeftButton);
        ASSERT_EQ(amb.messaggi.tutto(), "");
        ASSERT_EQ(f->windowTitle().toStdString(), "BrixoWrite (" + p + ")");
        EXPECT_EQ(d->blockCount(), n + 2);
        // Each kind is compared by what it can carry: plain text by its characters, AQW and HTML
        // by the document's full HTML.
        switch (formato_salvataggio(estensione)) {
        case FORMATO_TESTO: EXPECT_TRUE(d->toPlainText() == scritto); break;
        // RTF carries the paragraphs' settings and the runs' formats, not the text control's own.
        case FORMATO_RTF: EXPECT_TRUE(office::forms::in_rtf(*d, f->pagina()) == modello); break;
        default: EXPECT_TRUE(d->toHtml() == scritto); break;
        }
    }
}

// What "Apri" would refuse, "Salva" does not write: it says why, the file keeps its old bytes and the text stays
// as it was, changed.
TEST_F(WordProcessor, SaveRefusesWhatWouldNotOpenAgain) {
    // Contents already on disk under the name the user picks. Finding them unchanged shows that
    // the refusal came before the file was opened for writing.
    const std::string vecchio = "vecchio contenuto";
    // Runs one refused save by the "Salva" button and checks everything that has to stay: the
    // file, the text, the title and the mark of a changed text.
    auto rifiutato = [&](const char* nome, const std::string& perche) {
        SCOPED_TRACE(nome);
        const std::string p = cartella + nome;
        std::ofstream(p, std::ios::binary) << vecchio;
        const QString prima = f->VisualWriter1->toPlainText();
        const QString titolo = f->windowTitle();
        f->dialogo_salva = [&](QWidget*, const QString&, const QStringList&) {
            return office::forms::SceltaFile{QString::fromStdString(p)};
        };
        amb.messaggi.azzera();
        QTest::mouseClick(f->CSCmdBtn[3], Qt::LeftButton);
        EXPECT_EQ(amb.messaggi.tutto(),
                  "Impossibile salvare il file: " + p + "\n" + perche + ": non si potrebbe riaprire.");
        EXPECT_EQ(*leggi_file(p, 1 << 20), vecchio);
        EXPECT_TRUE(f->VisualWriter1->toPlainText() == prima);
        EXPECT_EQ(f->windowTitle(), titolo);
        // Still marked as changed, so the text that could not be saved is asked about before it is
        // discarded.
        EXPECT_EQ(f->testo_variato, 1);
    };
    // Past the paragraphs that text and RTF are read with (HTML counts its tags instead).
    scrivi(QString(PARAGRAFI_MASSIMI, '\n'));
    // A text of n line breaks has n + 1 paragraphs, so this is the smallest document past the
    // bound.
    ASSERT_EQ(f->VisualWriter1->document()->blockCount(), static_cast<int>(PARAGRAFI_MASSIMI) + 1);
    rifiutato("righe.txt", "il documento ha più di 100.000 paragrafi");
    rifiutato("righe.rtf", "il documento ha più di 100.000 paragrafi");

    // The other bounds, by the bytes "Salva" would write.
    EXPECT_EQ(office::forms::non_riapribile(std::string(20 * 1024 * 1024 + 1, 'a'), FORMATO_TESTO),
              "il file supererebbe i 20 MB");
    std::string tanti_tag;
    for (std::size_t k = 0; k <= TAG_MASSIMI; ++k) tanti_tag += "<i>";
    EXPECT_EQ(office::forms::non_riapribile(tanti_tag, FORMATO_HTML),
              "il documento ha più di 400.000 elementi (paragrafi, celle, cambi di carattere)");
}

// Saves as RTF and reads back the formats a letter depends on, together with the page. The
// document is emptied and the page changed in between, so that nothing is left over from before.
TEST_F(WordProcessor, RtfKeepsBoldAlignmentFontAndPage) {
    grassetto_e_centrato();
    // Typed in the text's own font: the file says which, so that it comes back in it.
    QTextDocument* d = f->VisualWriter1->document();
    // The run carries no font of its own, so its missing attributes are filled from the document's
    // default font: this is the font the user sees.
    const QFont mostrato = d->lastBlock().begin().fragment().charFormat().font().resolve(d->defaultFont());
    PaginaDocumento p{720, 720, 720, 720, 15840, 12240, 0};
    f->imposta_pagina(p);
    std::string r = cartella + "a.rtf";
    ASSERT_TRUE(f->salva_in(r));
    // The page settings must be in the file as RTF control words, where other programs look for
    // them too.
    EXPECT_NE(leggi_file(r, 1 << 20)->find("\\paperw12240\\paperh15840\\margl720\\margr720\\margt720\\margb720"),
              std::string::npos);
    f->VisualWriter1->clear();
    f->imposta_pagina(pagina_vecchio_tipo());
    f->apri_documento(r);
    EXPECT_EQ(f->pagina(), p);
    EXPECT_FALSE(d->isUndoAvailable());  // opening is no edit to undo
    // Resolved in the same way as before saving, so that a font now written on the run and one
    // taken from the default compare as equal when they look the same.
    const QFont riaperto = d->lastBlock().begin().fragment().charFormat().font().resolve(d->defaultFont());
    EXPECT_EQ(riaperto.pointSizeF(), mostrato.pointSizeF());
    EXPECT_EQ(riaperto.family(), mostrato.family());
    EXPECT_EQ(d->toPlainText(), "grassetto\ncentrato");
    EXPECT_EQ(d->begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(d->begin().next().blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
}

// Follows placeholders through the two ways of filling them. Printing fills them for the job and
// puts them back; the button fills them in the text itself.
TEST_F(WordProcessor, PlaceholdersMergedForPrintAndRestored) {
    parte(accounts::TipoParte::Cliente, "Rossi Mario", "Via Roma 1");
    scrivi("Gentile ");
    f->inserisci_campo("[Ragione sociale 1°]");
    scrivi(", ");
    f->inserisci_campo("[Indirizzo]");
    scrivi(" tel. ");
    f->inserisci_campo("[Telefono]");
    // Typed as plain characters, not inserted as a field. It looks like a placeholder but must be
    // neither counted nor filled.
    scrivi(" [Cap]");
    auto prima = f->campi();
    ASSERT_EQ(prima.size(), 3u);
    // Printing changes the text for a moment; this value shows afterwards that the change was not
    // taken for an edit by the user.
    auto variato = f->testo_variato;
    // The name in this box selects the registered party whose data fill the fields.
    f->Text1->setText("Rossi Mario");
    f->stampa();
    ASSERT_EQ(lavori.size(), 1u);
    EXPECT_NE(testo_pdf(lavori[0]).find("Gentile Rossi Mario, Via Roma 1 tel. 02 1234567 [Cap]"), std::string::npos)
        << testo_pdf(lavori[0]);
    EXPECT_EQ(f->campi(), prima);
    EXPECT_EQ(f->testo_variato, variato);
    QTest::mouseClick(f->CSCmdBtn[14], Qt::LeftButton);
    // Filled fields remain fields and `campi()` gives their present text. The telephone was filled
    // in the print but stays a placeholder here.
    EXPECT_EQ(f->campi(), (std::vector<QString>{"Rossi Mario", "Via Roma 1", "[Telefono]"}));
    EXPECT_TRUE(f->VisualWriter1->toPlainText().endsWith("[Cap]"));
    // A name that is in no entry: beep, nothing replaced.
    f->VisualWriter1->clear();
    f->inserisci_campo("[Indirizzo]");
    f->Text1->setText("Nessuno");
    amb.messaggi.azzera();
    QTest::mouseClick(f->CSCmdBtn[14], Qt::LeftButton);
    EXPECT_EQ(amb.messaggi.beeps, 1);
    EXPECT_EQ(f->campi(), (std::vector<QString>{"[Indirizzo]"}));
}

// Prints the same letter to every party in the list of WRITE5, one job each, and checks that the
// fields are back afterwards.
TEST_F(WordProcessor, CircularLetterOneJobPerRecipientFilledByCode) {
    parte(accounts::TipoParte::Cliente, "Alfa Srl", "Via Uno 1");
    parte(accounts::TipoParte::Cliente, "Beta Spa", "Via Due 2");
    parte(accounts::TipoParte::Cliente, "Rossi Mario", "Via Roma 1");
    parte(accounts::TipoParte::Fornitore, "Verdi Luigi", "Corso Fornitori 9");
    f->inserisci_campo("[Ragione sociale 1°]");
    scrivi(" ");
    f->inserisci_campo("[Indirizzo]");
    QTextBlockFormat nuova;
    // A paragraph that starts a new page makes the letter two pages long, so a job that lost its
    // second page would be noticed.
    nuova.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    f->VisualWriter1->textCursor().insertBlock(nuova);
    scrivi("seconda pagina");
    ASSERT_EQ(f->pagine(), 2);
    // No registered party has this name, so the recipients' data have to come from the list and
    // not from this box.
    f->Text1->setText("Zeta Snc");
    auto prima = f->campi();
    {
        office::forms::WRITE5 d(*f, ctx);
        // The list opens on the three customers; the supplier registered above is not among them.
        ASSERT_EQ(d.List1->count(), 3);
        QTest::mouseClick(d.command1, Qt::LeftButton);
    }
    ASSERT_EQ(lavori.size(), 3u);
    // The jobs must follow the order of the list, each with its own name and address and nothing
    // left from the recipient before.
    const char* attesi[] = {"Alfa Srl Via Uno 1", "Beta Spa Via Due 2", "Rossi Mario Via Roma 1"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pagine_pdf(lavori[i]), 2);
        EXPECT_NE(testo_pdf(lavori[i]).find(attesi[i]), std::string::npos) << testo_pdf(lavori[i]);
    }
    EXPECT_EQ(f->campi(), prima);
    lavori.clear();
    {
        office::forms::WRITE5 d(*f, ctx);
        // Switches the list to the suppliers, which refills it with the single one registered.
        d.Option12->setChecked(true);
        ASSERT_EQ(d.List1->count(), 1);
        QTest::mouseClick(d.command1, Qt::LeftButton);
    }
    ASSERT_EQ(lavori.size(), 1u);
    EXPECT_NE(testo_pdf(lavori[0]).find("Verdi Luigi Corso Fornitori 9"), std::string::npos);
}

// A changed text asks before the window closes (Ctrl+F4, the real message box): Esc on the question keeps the window
// with its text; "Sì" with the save dialog then cancelled keeps it too, and nothing is written.
TEST_F(WordProcessor, ClosingAChangedTextAsksAndEscOrACancelledSaveKeepsTheText) {
    attiva();
    // The window sits inside an MDI frame, and it is the frame that closing hides.
    auto* cornice = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_NE(cornice, nullptr);
    f->VisualWriter1->setFocus();
    QTest::keyClicks(f->VisualWriter1, "testo da tenere");
    ASSERT_EQ(f->testo_variato, 1);
    int dialoghi = 0;
    // An empty choice stands for a cancelled dialog. The counter tells a dialog that was cancelled
    // from one that was not shown.
    f->dialogo_salva = [&](QWidget*, const QString&, const QStringList&) {
        ++dialoghi;
        return office::forms::SceltaFile{};
    };
    // Sent to the text, where the user's cursor is, so the shortcut has to work from there.
    auto chiudi = [&] { QTest::keyClick(f->VisualWriter1, Qt::Key_F4, Qt::ControlModifier); };
    // The question names the file, or says the text has none.
    const std::string domanda = "Il testo senza nome è stato variato.\n\rVuoi salvare?";
    {
        // While this object lives the program shows its real message box; the texts shown and the
        // answers given are collected in it.
        test::MessaggiVeri veri(ctx);
        test::MessaggiVeri::con_tasto(Qt::Key_Escape, chiudi);
        EXPECT_EQ(veri.visti, std::vector<std::string>{domanda});
        // Esc counts as cancel, not as "No": a "No" would close the window and lose the text.
        EXPECT_EQ(veri.risposte, std::vector<int>{core::forms::RISPOSTA_ANNULLA});
        EXPECT_EQ(dialoghi, 0);
        ASSERT_FALSE(cornice->isHidden());
        EXPECT_EQ(f->VisualWriter1->toPlainText(), "testo da tenere");

        attiva();  // the main window has the keys again once the box is gone
        f->VisualWriter1->setFocus();
        test::MessaggiVeri::con_invio(chiudi);  // "SI" has the focus
        EXPECT_EQ(veri.risposte, (std::vector<int>{core::forms::RISPOSTA_ANNULLA, core::RISPOSTA_SI}));
        EXPECT_EQ(dialoghi, 1);
        ASSERT_FALSE(cornice->isHidden());
        EXPECT_EQ(f->VisualWriter1->toPlainText(), "testo da tenere");
        EXPECT_EQ(f->testo_variato, 1);
        // The folder was empty at the start, so a file written under whatever name would be found.
        EXPECT_TRUE(std::filesystem::is_empty(cartella));
    }
    // Marked as unchanged, so that closing the window at the end has no question left to ask.
    f->testo_variato = 0;
}

// "Apri", "Salva" and "Stampa" by keys with the cursor in the text, the main window present: each by its shortcut
// and by its underlined letter, which the menu bar does not take. "Salva" asks for a name each time, and writes the
// kind its name says.
TEST_F(WordProcessor, FileCommandsByShortcutsAndLettersFromTheText) {
    attiva();
    // The ampersand sets the Alt letter, and the second group of keys relies on it: "Ap&ri"
    // answers to Alt+R, "S&tampa" to Alt+T. Changing a caption can therefore break a case below.
    EXPECT_EQ(f->CSCmdBtn[2]->text(), "Ap&ri");
    EXPECT_EQ(f->CSCmdBtn[3]->text(), "&Salva");
    EXPECT_EQ(f->CSCmdBtn[4]->text(), "S&tampa");
    // Goes to the focused widget as a real key would, so a command that moved the focus away would
    // affect the next key.
    auto premi = [](QKeyCombination k) {
        QTest::keyClick(QApplication::focusWidget(), k.key(), k.keyboardModifiers());
    };
    QString chiesto;  // the name typed in the dialogs
    int dialoghi = 0;
    f->dialogo_salva = [&](QWidget*, const QString&, const QStringList&) {
        ++dialoghi;
        return office::forms::SceltaFile{chiesto};
    };
    f->dialogo_apri = [&] {
        ++dialoghi;
        return chiesto;
    };
    // One way of giving the three commands, with the ending that decides the kind of file written.
    struct Caso {
        const char* come;
        const char* estensione;
        QKeyCombination salva, apri, stampa;
    } casi[] = {
        {"scorciatoie", ".aqw", Qt::CTRL | Qt::Key_S, Qt::CTRL | Qt::Key_O, Qt::CTRL | Qt::Key_P},
        {"lettere", ".rtf", Qt::ALT | Qt::Key_S, Qt::ALT | Qt::Key_R, Qt::ALT | Qt::Key_T},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.come);
        // Cleared so that the new text of this round starts without a question about the one
        // before.
        f->testo_variato = 0;
        QTest::mouseClick(f->CSCmdBtn[1], Qt::LeftButton);  // a new text
        f->VisualWriter1->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), f->VisualWriter1);
        amb.messaggi.azzera();
        dialoghi = 0;

        QTest::keyClicks(f->VisualWriter1, "uno");
        chiesto = QString::fromStdString(cartella) + c.come + c.estensione;
        premi(c.salva);
        EXPECT_EQ(dialoghi, 1);
        const std::string file = cartella + c.come + c.estensione;
        ASSERT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(f->testo_variato, 0);

        QTest::keyClicks(f->VisualWriter1, " due");
        // The name is asked for again although the text has one by now: the dialog count goes from
        // 1 to 2.
        chiesto = QString::fromStdString(file);
        premi(c.salva);
        EXPECT_EQ(dialoghi, 2);
        EXPECT_EQ(f->testo_variato, 0);
        EXPECT_FALSE(std::filesystem::exists(cartella + c.come));

        // Something else typed over it, then the file opened again, not saving.
        premi(Qt::CTRL | Qt::Key_A);
        QTest::keyClicks(f->VisualWriter1, "altro");
        ASSERT_EQ(f->VisualWriter1->toPlainText(), "altro");
        // Answers are queued before the key is pressed, since the question comes up while the
        // command runs. "No" gives up "altro" and goes on to the opening dialog.
        amb.messaggi.risposte = {core::RISPOSTA_NO};
        premi(c.apri);
        EXPECT_EQ(dialoghi, 3);
        // The question names the file last saved, whereas a text without a file is called "senza
        // nome".
        EXPECT_EQ(amb.messaggi.chiamate.at(0).prompt, "Il testo di " + file + " è stato variato.\n\rVuoi salvare?");
        EXPECT_EQ(f->VisualWriter1->toPlainText().trimmed(), "uno due");

        lavori.clear();
        premi(c.stampa);
        ASSERT_EQ(lavori.size(), 1u);
        EXPECT_NE(testo_pdf(lavori[0]).find("uno due"), std::string::npos) << testo_pdf(lavori[0]);

        // The letters stay the window's: no menu of the menu bar opened.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(w->menuBar()->activeAction(), nullptr);
        // Still three, the two saves and the opening: printing asked for no file.
        EXPECT_EQ(dialoghi, 3);
    }
}

// "Salva" through the real save dialog proposes the file last saved; "lettera" typed while "lettera.aqw" exists
// asks about lettera.aqw: "No" writes nothing, "Sì" writes the text.
TEST_F(WordProcessor, TheSaveDialogProposesTheLastFileAndAsksBeforeWritingOverIt) {
    attiva();
    const std::string lettera = cartella + "lettera.aqw";
    scrivi("vecchio");
    ASSERT_TRUE(f->salva_in(lettera));
    const std::string vecchio = *leggi_file(lettera, 1 << 20);

    QTest::mouseClick(f->CSCmdBtn[1], Qt::LeftButton);  // a new text
    scrivi("nuovo");
    // An empty callback makes the window fall back on its real file dialog.
    f->dialogo_salva = {};  // the program's own
    QString proposto;
    // Each starts at the value that fails its check, so the test cannot pass if the code meant for
    // the dialog does not run.
    bool chiuso_al_no = true, chiuso_al_si = false;
    std::string dopo_il_no;
    // Registered before the shortcut is pressed, because the modal dialog keeps control until it
    // closes. Both attempts are made inside it: the first leaves it open, the second closes it.
    test::quando_modale(w.get(), [&](QWidget* m) {
        if (auto* d = qobject_cast<QFileDialog*>(m)) proposto = d->selectedFiles().value(0);
        amb.messaggi.risposte = {core::RISPOSTA_NO};
        chiuso_al_no = test::digita_nome_file(m, QString::fromStdString(cartella + "lettera"));
        // Read between the two answers, while the dialog is still open; at the end the file would
        // already hold the new text.
        dopo_il_no = *leggi_file(lettera, 1 << 20);
        amb.messaggi.risposte = {core::RISPOSTA_SI};
        chiuso_al_si = test::digita_nome_file(m, QString::fromStdString(cartella + "lettera"));
    });
    amb.messaggi.azzera();
    f->VisualWriter1->setFocus();
    QTest::keyClick(f->VisualWriter1, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(proposto.toStdString(), lettera);
    EXPECT_FALSE(chiuso_al_no);
    EXPECT_EQ(dopo_il_no, vecchio);
    EXPECT_TRUE(chiuso_al_si);
    const std::string sostituire = "Il file " + lettera + " esiste già. Sostituirlo?";
    // Asked once per attempt. The question names the file with its ending although the ending was
    // not typed, so the check for an existing file uses the completed name.
    EXPECT_EQ(amb.messaggi.tutto(), sostituire + "\n" + sostituire);
    EXPECT_FALSE(std::filesystem::exists(cartella + "lettera"));
    EXPECT_EQ(f->testo_variato, 0);

    f->VisualWriter1->clear();
    f->testo_variato = 0;  // cleared only to see what opens
    f->dialogo_apri = [&] { return QString::fromStdString(lettera); };
    QTest::mouseClick(f->CSCmdBtn[2], Qt::LeftButton);
    EXPECT_EQ(f->VisualWriter1->toPlainText().trimmed(), "nuovo");
}

TEST_F(WordProcessor, PageFormatDialogChecksMeasures) {
    // The dialog works on the shared page settings, so they are set before it is built.
    office::forms::pagina_documento() = pagina_vecchio_tipo();
    office::forms::frmPageDlg d;
    EXPECT_TRUE(d.btnOK->isEnabled());
    d.txtPaperWidth->setText("21");
    d.txtPaperHeight->setText("29,7");
    // Measures are in centimetres with a decimal comma: 21 by 29,7 is A4, the first entry of the
    // list.
    d.riconosci_formato_carta();
    EXPECT_EQ(d.cboPaperSize->currentIndex(), 0);
    d.txtLeftMargin->setText("15");
    d.txtRightMargin->setText("15");
    EXPECT_TRUE(d.btnOK->isEnabled());
    d.txtPaperWidth->setText("29");
    EXPECT_FALSE(d.btnOK->isEnabled());
    // The width that was refused is put back first, so that the zero margin alone accounts for the
    // disabled button.
    d.txtPaperWidth->setText("21");
    d.txtTopMargin->setText("0");
    EXPECT_FALSE(d.btnOK->isEnabled());
}

TEST_F(WordProcessor, NotesDocumentMissingOpensEmptyAndFirstSaveCreatesIt) {
    f->close();
    // Runs the postponed deletion at once; otherwise the search for the window further on could
    // still find the one just closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w->esegui_voce_menu("c12");
    auto* n = w->area()->findChild<AQWRITE*>();
    ASSERT_NE(n, nullptr);
    std::string nota = ctx.cartella_dati + "NotaIntegrativa.aqw";
    EXPECT_TRUE(amb.messaggi.chiamate.empty());
    EXPECT_FALSE(std::filesystem::exists(nota));
    // The request for the notes document is used up by the opening, so a later new text does not
    // bring the notes back by itself.
    EXPECT_EQ(ctx.modo_nota_integrativa, 0);
    n->VisualWriter1->textCursor().insertText("nota");
    ASSERT_TRUE(n->salva_in(nota));
    EXPECT_TRUE(std::filesystem::exists(nota));

    // "Nuovo testo" opens the window anew: the notes document again when the menu asked for it.
    n->VisualWriter1->setFocus();
    QTest::keyClick(n->VisualWriter1, Qt::Key_Insert);
    // Overwrite mode and zoom are both moved off their defaults, so that the reset by "Nuovo
    // testo" can be seen.
    n->Combo1->setCurrentText("200");
    ctx.modo_nota_integrativa = 1;
    QTest::mouseClick(n->CSCmdBtn[1], Qt::LeftButton);
    EXPECT_EQ(n->VisualWriter1->toPlainText(), "nota");
    EXPECT_EQ(n->windowTitle().toStdString(), "BrixoWrite (" + nota + ")");
    EXPECT_EQ(ctx.modo_nota_integrativa, 0);
    EXPECT_EQ(n->modo_sovrascrittura, 0);
    EXPECT_FALSE(n->VisualWriter1->overwriteMode());
    EXPECT_EQ(n->Combo1->currentText(), "100");
    // The request was used up by the click before, so the same button now gives an empty text.
    QTest::mouseClick(n->CSCmdBtn[1], Qt::LeftButton);
    EXPECT_TRUE(n->VisualWriter1->toPlainText().isEmpty());
}

// Exercises a placeholder with the keyboard, the clipboard and undo. The positions matter
// throughout: "A " takes 0 and 1, and the field's 11 characters run from 2 to 13.
TEST_F(WordProcessor, PlaceholderIsOneUnitForCaretSelectionTypingAndDeleting) {
    auto* t = f->VisualWriter1;
    t->setFocus();
    const QString campo = "[Indirizzo]";
    // 2 + 11 = 13, the position right after the closing bracket.
    const int fine = 2 + static_cast<int>(campo.size());
    scrivi("A ");
    f->inserisci_campo(campo);
    scrivi(" B");
    caret(2);
    QTest::keyClick(t, Qt::Key_Right);
    EXPECT_EQ(t->textCursor().position(), fine);
    QTest::keyClick(t, Qt::Key_Left);
    EXPECT_EQ(t->textCursor().position(), 2);
    caret(5);  // as a click inside it, coming from the left
    // Position 5 is inside the field and the caret came from 2, so it goes on to the far edge
    // instead of falling back.
    EXPECT_EQ(t->textCursor().position(), fine);
    caret(2);
    QTest::keyClick(t, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(t->textCursor().selectedText(), campo);

    // Typing at either edge, also in overwrite mode, never joins or changes it.
    caret(fine);
    QTest::keyClicks(t, "x");
    caret(2);
    QTest::keyClicks(t, "y");
    QTest::keyClick(t, Qt::Key_Insert);
    EXPECT_EQ(f->modo_sovrascrittura, 1);
    // Between "y" and the field in overwrite mode: the "z" would take the place of the opening
    // bracket, and has to be inserted instead.
    caret(3);
    QTest::keyClicks(t, "z");
    QTest::keyClick(t, Qt::Key_Insert);
    EXPECT_EQ(f->modo_sovrascrittura, 0);
    // The two letters before moved the field, which now runs from 4 to 15; the positions below
    // count from there.
    EXPECT_EQ(t->toPlainText(), "A yz[Indirizzo]x B");
    EXPECT_EQ(f->campi(), std::vector<QString>{campo});

    // Backspace after it and Delete before it take it whole; undo brings it back as a field.
    caret(4 + static_cast<int>(campo.size()));
    QTest::keyClick(t, Qt::Key_Backspace);
    EXPECT_EQ(t->toPlainText(), "A yzx B");
    EXPECT_TRUE(f->campi().empty());
    // Getting the characters back is not enough: `campi()` must list them again, so undo has to
    // restore what marks them as a field.
    t->undo();
    EXPECT_EQ(f->campi(), std::vector<QString>{campo});
    caret(4);
    QTest::keyClick(t, Qt::Key_Delete);
    EXPECT_EQ(t->toPlainText(), "A yzx B");
    t->undo();

    // A copy pasted right beside it is a field of its own, and both merge.
    caret(4);
    // One step with Shift selects the whole field, so the copy takes it complete.
    QTest::keyClick(t, Qt::Key_Right, Qt::ShiftModifier);
    t->copy();
    caret(4 + static_cast<int>(campo.size()));
    t->paste();
    // The two touch without a character between them and must still be told apart, not read as one
    // long field.
    EXPECT_EQ(f->campi(), (std::vector<QString>{campo, campo}));
    parte(accounts::TipoParte::Cliente, "Rossi Mario", "Via Roma 1");
    f->Text1->setText("Rossi Mario");
    f->inserisci_dati();
    EXPECT_EQ(t->toPlainText(), "A yzVia Roma 1Via Roma 1x B");
}

// The same dialog serves "Trova" and "Sostituisci". The word occurs at 0, at 6 and inside a field,
// and the one in the field must be neither found nor replaced.
TEST_F(WordProcessor, FindAndReplaceFromThePopupMenuPassOverPlaceholders) {
    scrivi("Cap e cap: ");
    f->inserisci_campo("[Cap]");
    scrivi(" fine");
    caret(0);
    dal_menu("Trova");
    auto* d = f->dialogo_trova();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->txtSostituisci->isVisible());
    d->txtTrova->setText("cap");
    QTest::mouseClick(d->btnTrova, Qt::LeftButton);
    // Upper and lower case are treated alike at first, so "cap" finds "Cap" at 0 and then "cap" at
    // 6.
    EXPECT_EQ(f->VisualWriter1->textCursor().selectionStart(), 0);
    QTest::mouseClick(d->btnTrova, Qt::LeftButton);
    EXPECT_EQ(f->VisualWriter1->textCursor().selectionStart(), 6);
    QTest::mouseClick(d->btnTrova, Qt::LeftButton);  // the field is passed over: back to the top
    EXPECT_EQ(f->VisualWriter1->textCursor().selectionStart(), 0);

    dal_menu("Sostituisci");
    EXPECT_TRUE(d->txtSostituisci->isVisible());
    d->txtSostituisci->setText("CAP");
    // With case respected, the "Cap" at the start no longer matches "cap", so one replacement is
    // made.
    d->chkMaiuscole->setChecked(true);
    EXPECT_EQ(d->sostituisci_tutto(), 1);
    EXPECT_EQ(f->VisualWriter1->toPlainText(), "Cap e CAP: [Cap] fine");
    // What replaces is cleaned as typed text is: no byte-order mark, no object that is not there.
    d->txtTrova->setText("e CAP");
    d->txtSostituisci->setText(QString("e") + QChar(0xFEFF) + QChar::ObjectReplacementCharacter + "CAP");
    EXPECT_EQ(d->sostituisci_tutto(), 1);
    EXPECT_EQ(f->VisualWriter1->toPlainText(), "Cap eCAP: [Cap] fine");
    d->txtTrova->setText("eCAP");
    d->txtSostituisci->setText("e CAP");
    EXPECT_EQ(d->sostituisci_tutto(), 1);
    d->txtTrova->setText("Cap");
    d->txtSostituisci->setText("Codice");
    // The search starts from the caret, so it is brought back to the top to make the first "Cap"
    // the one found.
    caret(0);
    QTest::mouseClick(d->btnSostituisci, Qt::LeftButton);  // finds the first
    QTest::mouseClick(d->btnSostituisci, Qt::LeftButton);  // replaces it
    EXPECT_EQ(f->VisualWriter1->toPlainText(), "Codice e CAP: [Cap] fine");
    EXPECT_EQ(f->campi(), std::vector<QString>{"[Cap]"});
    amb.messaggi.azzera();
    // "Cap" is now left just inside the placeholder, so nothing is replaced and the window beeps.
    EXPECT_EQ(d->sostituisci_tutto(), 0);
    EXPECT_EQ(amb.messaggi.beeps, 1);
}

TEST_F(WordProcessor, KeypadCommaZoomAndPagePanel) {
    auto* t = f->VisualWriter1;
    t->setFocus();
    QTest::keyClicks(t, "2");
    // The keypad modifier makes the difference: the keypad's point enters a comma, as Italian
    // numbers are written.
    QTest::keyClick(t, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClicks(t, "5");
    EXPECT_EQ(t->toPlainText(), "2,5");

    // The zoom enlarges what is shown; the document and its page count stay.
    std::string html = t->document()->toHtml().toStdString();
    auto altezza = [&] { return t->document()->documentLayout()->documentSize().height(); };
    double a100 = altezza();
    f->Combo1->setCurrentText("200");
    // The bounds are loose on purpose: at 200 the layout must grow to more than 1.6 times its
    // height, and at 50 shrink below 0.8.
    EXPECT_GT(altezza(), a100 * 1.6);
    f->Combo1->setCurrentText("50");
    EXPECT_LT(altezza(), a100 * 0.8);
    // Zooming must not write sizes into the document, or the saved file would change with the
    // view.
    EXPECT_EQ(t->document()->toHtml().toStdString(), html);

    QTextBlockFormat nuova;
    nuova.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    t->textCursor().insertBlock(nuova);
    scrivi("seconda");
    t->textCursor().insertBlock(nuova);
    scrivi("terza");
    // "2,5" and its paragraph end take 0 to 3, so position 5 is in "seconda", on the second page.
    caret(5);
    f->aggiorna_stato();
    EXPECT_TRUE(f->VWStatusBar1->text().startsWith("Pag. 2/3")) << f->VWStatusBar1->text().toStdString();
    caret(0);
    // Here the status bar has to follow the caret by itself, without a call to `aggiorna_stato`;
    // the wait allows for a delayed update.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->VWStatusBar1->text().startsWith("Pag. 1/3"); }));
}

// Fills one document with everything the AQW format must carry, then compares its whole HTML
// before and after a save and a reopening. What that HTML does not show, the tab stops, is checked
// apart.
TEST_F(WordProcessor, AqwKeepsBoldCentringTabStopsTablePictureAndPlaceholders) {
    QTextCursor c = grassetto_e_centrato();
    // Tab stops, as an RTF file brings them: Qt's own HTML would leave them out.
    const QList<QTextOption::Tab> tabulazioni = {QTextOption::Tab(40, QTextOption::LeftTab),
                                                  QTextOption::Tab(100.5, QTextOption::LeftTab)};
    QTextBlockFormat con_tabulazioni;
    con_tabulazioni.setTabPositions(tabulazioni);
    // Merging adds the tab stops and keeps the centring; setting the format would replace it.
    c.mergeBlockFormat(con_tabulazioni);
    // A fresh paragraph format, so that neither the centring nor the tab stops run on to the table
    // and to what comes after it.
    c.insertBlock(QTextBlockFormat());
    f->VisualWriter1->setTextCursor(c);
    ASSERT_TRUE(f->inserisci_tabella(2, 3));
    // Moves the caret out of the table, so that the picture and the fields land after it and not
    // in a cell.
    f->VisualWriter1->moveCursor(QTextCursor::End);
    QImage png(8, 6, QImage::Format_RGB32);
    png.fill(QColor(10, 200, 30));
    std::string p = cartella + "p.png";
    ASSERT_TRUE(png.save(QString::fromStdString(p)));
    f->inserisci_immagine(QString::fromStdString(p));
    f->inserisci_campo("[Ragione sociale 1°]");
    f->inserisci_campo("[Indirizzo]");
    f->inserisci_campo("[Città]");
    const QString prima = f->VisualWriter1->document()->toHtml();
    const auto campi = f->campi();
    ASSERT_EQ(campi.size(), 3u);

    std::string a = cartella + "ricco.aqw";
    ASSERT_TRUE(f->salva_in(a));
    f->VisualWriter1->clear();
    f->apri_documento(a);
    QTextDocument* d = f->VisualWriter1->document();
    EXPECT_EQ(d->toHtml().toStdString(), prima.toStdString());
    EXPECT_EQ(f->campi(), campi);
    EXPECT_EQ(d->findBlockByNumber(1).blockFormat().tabPositions(), tabulazioni);
    // The first paragraph had no tab stops: the reader must give them back to their own paragraph
    // and to no other.
    EXPECT_TRUE(d->findBlockByNumber(0).blockFormat().tabPositions().isEmpty());
    QTextTable* t = nullptr;
    // Takes the first table among the top-level frames and passes over frames of other kinds.
    for (QTextFrame* fr : d->rootFrame()->childFrames()) t = t ? t : qobject_cast<QTextTable*>(fr);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 2);
    EXPECT_EQ(t->columns(), 3);
    QTextImageFormat immagine;
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) immagine = it.fragment().charFormat().toImageFormat();
    ASSERT_TRUE(immagine.isValid());
    // The size and one pixel are compared as well as the name: a missing picture could still have
    // its name in the text.
    QImage letta = d->resource(QTextDocument::ImageResource, QUrl(immagine.name())).value<QImage>();
    EXPECT_EQ(letta.size(), png.size());
    EXPECT_EQ(letta.pixelColor(3, 3), QColor(10, 200, 30));
}

TEST_F(WordProcessor, MetafilesAndTableSizesOutsideTheListsRefused) {
    scrivi("resta");
    const QString prima = f->VisualWriter1->document()->toHtml();
    std::string wmf = cartella + "x.wmf";
    // The length is given because the literal contains zero bytes.
    std::ofstream(wmf, std::ios::binary) << std::string("\xD7\xCD\xC6\x9A\0\0", 6) << std::string(60, '\0');
    f->inserisci_immagine(QString::fromStdString(wmf));
    EXPECT_EQ(amb.messaggi.tutto(), "Formato dell'immagine non gestito, non inserita: " + wmf);

    {
        office::forms::Write4 d(*f);
        // The lists offer 2 to 100 rows, which makes 99 entries, and 2 to 20 columns, which makes
        // 19.
        EXPECT_EQ(d.Combo1->count(), 99);
        EXPECT_EQ(d.combo2->count(), 19);
        for (const char* n : {"1", "101"}) EXPECT_EQ(d.Combo1->findText(n), -1) << n;
        EXPECT_EQ(d.combo2->findText("21"), -1);
        EXPECT_FALSE(d.Combo1->isEditable());
    }
    // One row, one row too many, one column too many, and nothing at all. The function checks the
    // sizes itself and does not rely on the lists of the dialog.
    for (auto [righe, colonne] : {std::pair{1, 3}, {101, 3}, {2, 21}, {0, 0}}) {
        amb.messaggi.azzera();
        EXPECT_FALSE(f->inserisci_tabella(righe, colonne)) << righe << "x" << colonne;
        EXPECT_EQ(amb.messaggi.tutto(), "Una tabella ha da 2 a 100 righe e da 2 a 20 colonne.");
    }
    EXPECT_EQ(f->VisualWriter1->document()->toHtml(), prima);

    office::forms::Write4 d(*f);
    // The last entries are the largest sizes, 100 and 20, and these must still be accepted.
    d.Combo1->setCurrentIndex(d.Combo1->count() - 1);
    d.combo2->setCurrentIndex(d.combo2->count() - 1);
    QTest::mouseClick(d.command1, Qt::LeftButton);
    auto tabelle = f->VisualWriter1->document()->rootFrame()->childFrames();
    ASSERT_EQ(tabelle.size(), 1);
    auto* t = qobject_cast<QTextTable*>(tabelle[0]);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->rows(), 100);
    EXPECT_EQ(t->columns(), 20);
}

// Plain fixture: each test opens the agenda itself, because some change the context's settings
// beforehand.
class AgendaWindow : public test::ProgrammaAvviato {};

// Follows one page through its life: choosing another day stores it, the search finds it again,
// and closing the window with the page emptied deletes its record.
TEST_F(AgendaWindow, PagesWrittenOnChangeEmptiedDeletedAndSearched) {
    auto* a = apri<office::forms::AGENDA>("v1");
    ASSERT_NE(a, nullptr);
    a->CSCalendar1->setSelectedDate(QDate(2026, 3, 5));
    a->RichTextBox1->setFocus();
    a->RichTextBox1->insertPlainText("Chiamare ROSSI");
    a->CSCalendar1->setSelectedDate(QDate(2026, 3, 10));
    // The scroll bar holds the day number, so it has to follow the calendar.
    EXPECT_EQ(a->HPScroll->value(), office::numero_giorno(2026, 3, 10));
    a->Text1->setText("Rossi");
    QTest::mouseClick(a->XPButton2013, Qt::LeftButton);
    // The search starts from the 10th and finds the 5th, so it reaches earlier days too; case is
    // ignored.
    EXPECT_EQ(a->CSCalendar1->selectedDate(), QDate(2026, 3, 5));
    EXPECT_EQ(a->RichTextBox1->textCursor().selectedText(), "ROSSI");
    amb.messaggi.azzera();
    QTest::mouseClick(a->XPButton2013, Qt::LeftButton);  // the selected day is skipped
    EXPECT_EQ(amb.messaggi.tutto(), "Fine ricerca");
    EXPECT_EQ(amb.messaggi.beeps, 1);
    a->RichTextBox1->clear();
    a->close();
    // Opened after the window is closed, so it sees what closing wrote.
    office::Agenda ag(ctx);
    ASSERT_EQ(ag.apri(), core::STATO_OK);
    EXPECT_FALSE(ag.leggi(office::numero_giorno(2026, 3, 5)));
}

// Fills a page exactly to its limit, then tries every way of adding text listed below. Each must
// give one beep and leave both the box and the stored record as they were.
TEST_F(AgendaWindow, FullPageRefusesWhateverWouldPassTheLimitAndKeepsItsText) {
    auto* a = apri<office::forms::AGENDA>("v1");
    ASSERT_NE(a, nullptr);
    a->CSCalendar1->setSelectedDate(QDate(2026, 3, 9));
    auto* box = a->RichTextBox1;
    box->setFocus();
    // The different last letter shows whether something inserted earlier in the text pushed the
    // end out.
    box->insertPlainText(QString(CARATTERI_PAGINA_AGENDA - 1, 'a') + "Z");
    office::Agenda ag(ctx);
    ASSERT_EQ(ag.apri(), core::STATO_OK);
    const long giorno = office::numero_giorno(2026, 3, 9);
    // The page is already stored although the day has not changed, so the window writes while the
    // text is being edited.
    const auto prima = ag.leggi(giorno);
    ASSERT_TRUE(prima);
    ASSERT_EQ(prima->testo.size(), static_cast<std::size_t>(CARATTERI_PAGINA_AGENDA));
    amb.messaggi.azzera();

    auto al = [&](int posizione) { test::cursore_a(box, posizione); };
    auto incolla_da = [&](const char* testo) {
        // Not deleted here: the clipboard takes ownership of the data.
        auto* dati = new QMimeData;
        dati->setText(testo);
        QApplication::clipboard()->setMimeData(dati);
    };
    auto trascina = [&] {
        QMimeData dati;
        dati.setText("trascinato");
        // A drop is announced by an enter event first, and both go to the viewport, which receives
        // the mouse events of a text box. The data stay alive on the stack until both have been
        // handled.
        QDragEnterEvent entrata(QPoint(5, 5), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &entrata);
        QDropEvent rilascio(QPointF(5, 5), Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box->viewport(), &rilascio);
    };
    // Each entry pairs a name for the failure message with the action. The clipboard is filled
    // anew before each paste, so no attempt depends on an earlier one.
    const test::Tentativo tentativi[] = {
        {"X at the start", [&] { al(0); QTest::keyClick(box, Qt::Key_X); }},
        {"X in the middle", [&] { al(5000); QTest::keyClick(box, Qt::Key_X); }},
        {"X at the end", [&] { al(CARATTERI_PAGINA_AGENDA); QTest::keyClick(box, Qt::Key_X); }},
        {"Enter", [&] { al(10); QTest::keyClick(box, Qt::Key_Return); }},
        {"Ctrl+V", [&] { incolla_da("XY"); al(3); QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier); }},
        {"the edit menu's paste", [&] {
             incolla_da("XY");
             al(3);
             core::forms::esegui_voce_modifica(core::forms::VOCE_INCOLLA, box);
         }},
        {"a drop", trascina},
    };
    for (const auto& t : tentativi) {
        t.fai();
        EXPECT_EQ(amb.messaggi.beeps, 1) << t.come;
        // Compared whole, not printed: the page is ten thousand characters long.
        EXPECT_TRUE(box->toPlainText().toStdString() == prima->testo) << t.come;
        const auto dopo = ag.leggi(giorno);
        ASSERT_TRUE(dopo) << t.come;
        EXPECT_TRUE(dopo->testo == prima->testo) << t.come;
        // The formatted text is stored beside the plain one and must not change either.
        EXPECT_TRUE(dopo->testo_formattato == prima->testo_formattato) << t.come;
        amb.messaggi.azzera();
    }
    // What takes the place of a selection as long fits.
    al(0);
    QTextCursor c = box->textCursor();
    c.setPosition(1, QTextCursor::KeepAnchor);
    box->setTextCursor(c);
    // Without Shift this types a small "x". It replaces the one selected letter, so the length
    // stays at the limit and there is no beep.
    QTest::keyClick(box, Qt::Key_X);
    EXPECT_EQ(amb.messaggi.beeps, 0);
    const auto cambiata = ag.leggi(giorno);
    ASSERT_TRUE(cambiata);
    EXPECT_TRUE(cambiata->testo == "x" + prima->testo.substr(1));
}

// Prints to a fake printer that keeps the operations instead of a PDF, so that styles and page
// settings can be compared directly.
TEST_F(AgendaWindow, PrintsDayHeadingAndPageWithThePrintSettings) {
    ctx.margine_sinistro = "25mm";
    ctx.margine_superiore = "15mm";
    ctx.carattere_stampa_corrente = "Arial";
    ctx.dimensione_carattere_stampa = 11;
    ctx.rec_param_lettura.orientamento = 1;
    auto* a = apri<office::forms::AGENDA>("v1");
    ASSERT_NE(a, nullptr);
    test::StampanteFinta stampante;
    // The window keeps this pointer, so the fake printer has to live until the printing is done.
    a->stampante = &stampante;
    a->CSCalendar1->setSelectedDate(QDate(2026, 3, 5));
    a->RichTextBox1->insertHtml("<b>Riunione</b>");
    QTest::mouseClick(a->XPButton206, Qt::LeftButton);
    ASSERT_EQ(stampante.stampati.size(), 1u);
    const auto& d = stampante.stampati[0];
    // The expected page is built by the print control from the same three settings, so the test
    // does not repeat how margins in millimetres are converted.
    core::ControlloStampa atteso(ctx);
    atteso.margine_sinistro("25mm");
    atteso.margine_superiore("15mm");
    atteso.orientamento(1);
    EXPECT_EQ(d.pagina, atteso.impostazione());
    ASSERT_EQ(d.operazioni.size(), 4u);
    // An empty line, the day and another empty line, all in the heading's bold.
    const char* righe[] = {"", "Data: 05/03/2026", ""};
    for (std::size_t i = 0; i < 3; ++i) {
        // `std::get` throws when the operation is of another kind, so a different order of
        // printing fails the test here.
        const auto& r = std::get<core::OpRiga>(d.operazioni[i]);
        EXPECT_EQ(r.testo, righe[i]);
        EXPECT_TRUE(r.stile.grassetto);
        EXPECT_EQ(r.stile.nome, "Arial");
        EXPECT_EQ(r.stile.dimensione, 11);
    }
    const auto& pagina = std::get<core::OpBloccoTesto>(d.operazioni[3]);
    EXPECT_TRUE(pagina.ricco);
    // The base style of the page is not bold: the bold of "Riunione" comes from its own rich text.
    EXPECT_FALSE(pagina.stile.grassetto);
    EXPECT_NE(pagina.testo.find("Riunione"), std::string::npos);
}

TEST_F(AgendaWindow, FontCancelledLeavesTheSelectionChosenOneIsWritten) {
    auto* a = apri<office::forms::AGENDA>("v1");
    ASSERT_NE(a, nullptr);
    a->CSCalendar1->setSelectedDate(QDate(2026, 3, 6));
    a->RichTextBox1->insertHtml("<b>nota</b>");
    a->RichTextBox1->selectAll();
    const QTextCharFormat prima = a->RichTextBox1->currentCharFormat();
    // No value stands for a cancelled font dialog.
    a->scegli_carattere = [](const QTextCharFormat&) { return std::nullopt; };
    QTest::mouseClick(a->XPButton203, Qt::LeftButton);
    EXPECT_EQ(a->RichTextBox1->currentCharFormat(), prima);
    // Starts from the format it is given and adds italic and red, so the bold already present must
    // still be there afterwards.
    a->scegli_carattere = [](const QTextCharFormat& f) {
        QTextCharFormat n = f;
        n.setFontItalic(true);
        n.setForeground(QColor(255, 0, 0));
        return std::optional<QTextCharFormat>(n);
    };
    QTest::mouseClick(a->XPButton203, Qt::LeftButton);
    // Read while the window is still open: choosing a font has to store the page without a change
    // of day.
    office::Agenda ag(ctx);
    ASSERT_EQ(ag.apri(), core::STATO_OK);
    auto r = ag.leggi(office::numero_giorno(2026, 3, 6));
    ASSERT_TRUE(r);
    EXPECT_NE(r->testo_formattato.find("italic"), std::string::npos);
    EXPECT_NE(r->testo_formattato.find("#ff0000"), std::string::npos);
    EXPECT_NE(r->testo_formattato.find("font-weight:700"), std::string::npos);
}

// Checks the Italian names and keeps calendar, month list, year box and scroll bar in step, across
// a change of year.
TEST_F(AgendaWindow, CalendarHeadingsInItalianAndScrollBarSteps) {
    auto* a = apri<office::forms::AGENDA>("v1");
    ASSERT_NE(a, nullptr);
    auto* vista = a->CSCalendar1->findChild<QTableView*>();
    ASSERT_NE(vista, nullptr);
    QString giorni;
    // Row 0 of the calendar's inner table holds the headings, and its seven columns run from
    // Sunday (D) to Saturday (S).
    for (int c = 0; c < 7; ++c) giorni += vista->model()->data(vista->model()->index(0, c)).toString();
    EXPECT_EQ(giorni, "DLMMGVS");
    a->CSCalendar1->setSelectedDate(QDate(2026, 12, 11));
    EXPECT_EQ(a->cboMese->currentText(), "Dicembre");
    EXPECT_EQ(a->spnAnno->value(), 2026);
    // Emits the signal that a choice by the user gives; setting the index from code would not emit
    // it.
    a->cboMese->activated(0);
    EXPECT_EQ(a->CSCalendar1->monthShown(), 1);
    EXPECT_EQ(a->cboMese->itemText(0), "Gennaio");
    a->HPScroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // a click on its arrow: 30 days
    // Choosing January changed the month shown but not the selected day, so the step counts from
    // 11 December 2026: 20 days to the 31st and 10 more make 10 January 2027.
    EXPECT_EQ(a->CSCalendar1->selectedDate(), QDate(2027, 1, 10));
    EXPECT_EQ(a->cboMese->currentText(), "Gennaio");
    EXPECT_EQ(a->spnAnno->value(), 2027);
}

}  // namespace
