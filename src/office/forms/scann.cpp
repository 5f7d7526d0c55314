/*
 * Acquires document pages from a scanner into image files, and finds, shows and prints those files
 * again. SCANN holds one unsaved page at a time: acquisisci() fills immagine_, registra() writes
 * it under a name made from the fields and then moves on to the next page or document. SCANN1
 * builds the same kind of name from its own fields, lists the pages found and loads them one by
 * one. The context carries the request between forms: with registra_immagine at 1, both windows
 * take the document's type and numbers from it. Zoom, rotation and picture area are shared helpers
 * that work on the calling form's members.
 */
#include "office/forms/scann.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QImageReader>
#include <QImageWriter>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QThread>
#include <QTransform>
#include <future>

#include "core/forms/chiusura.h"
#include "core/forms/principale.h"
#include "core/forms/renderer.h"
#include "core/print/stampa.h"
#include "office/immagini.h"

namespace office::forms {

// Returns a reference to the one stored factory, so assigning to it changes what later SCANN
// windows get. A window calls the factory once, in its constructor, so a replacement must be in
// place before that.
std::function<std::unique_ptr<Scanner>()>& fabbrica_scanner() {
    static std::function<std::unique_ptr<Scanner>()> f = [] { return scanner_sane(); };
    return f;
}

QImage leggi_immagine(const QString& file) {
    QImageReader r(file);
    // The limit is a static setting of QImageReader: although set through r, it holds for other
    // readers in the process too.
    r.setAllocationLimit(256);  // megabytes: a page never needs more
    return r.read();
}

namespace {
QImage in_qimage(const PaginaAcquisita& p) {
    if (p.vuota()) return {};
    const auto formato = p.canali == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
    // The row length is passed because the rows are packed without padding. An RGB page 101 pixels
    // wide has 303 bytes a row, while QImage would by default expect 304, rounded up to a multiple
    // of four, and the picture would slant.
    QImage i(p.pixel.data(), p.larghezza, p.altezza, p.larghezza * p.canali, formato);
    // A QImage built on a foreign buffer only points into it. The caller's page is a local
    // variable, so without the deep copy the picture would refer to freed memory.
    return i.copy();  // owns its pixels
}

// Empty or non-numeric text gives 0, which the callers treat as "not filled in".
long numero(const QLineEdit* e) { return e->text().trimmed().toLong(); }

// The zoom spin and its label, and the picture in its scroll area, as both image windows show them.
QScrollArea* crea_vista(QWidget* padre, QSpinBox*& zoom, QLabel*& etichetta, QLabel*& figura) {
    // The pointers come in by reference, so this fills the form's own members; they are unset
    // until the call, and the form's layout code must come after it.
    zoom = new QSpinBox(padre);
    zoom->setObjectName("CSSpin1");
    zoom->setRange(-100000, 100000);
    zoom->setSingleStep(10);
    zoom->setValue(100);
    // The text is set by hand because the spin got its 100 before collega_vista connected the two.
    etichetta = new QLabel("100", padre);
    etichetta->setObjectName("Label8");
    figura = new QLabel(padre);
    figura->setObjectName("Lead1");
    figura->setAlignment(Qt::AlignCenter);
    auto* area = new QScrollArea(padre);
    area->setWidget(figura);
    // Lets the label grow with its pixmap; otherwise it would keep its first size and a zoomed
    // picture would be cut instead of scrolled.
    area->setWidgetResizable(true);
    return area;
}

// The picture at the spin's zoom (a zoom of 0 or below shows it at 1 %).
void mostra_immagine(const QImage& immagine, const QSpinBox* zoom, QLabel* figura) {
    if (immagine.isNull()) {
        figura->clear();
        return;
    }
    // Scaling starts from the full-size picture each time, so repeated zooming loses no detail. At
    // zoom 50 a 2480 x 3508 page is shown at 1240 x 1754.
    const int z = std::max(1, zoom->value());
    figura->setPixmap(QPixmap::fromImage(immagine.scaled(immagine.size() * z / 100, Qt::KeepAspectRatio,
                                                         Qt::SmoothTransformation)));
}

// "Ruota" turns the picture a quarter clockwise; the spin's label follows the zoom.
void collega_vista(QWidget* padre, QPushButton* ruota, QSpinBox* zoom, QLabel* etichetta, QImage& immagine,
                   std::function<void()> aggiorna) {
    // The picture is captured by reference, so the turn changes the form's member itself, not just
    // the view. That is why SCANN saves the page as turned. The member must live as long as the
    // connection, which ends with padre.
    QObject::connect(ruota, &QPushButton::clicked, padre, [&immagine, aggiorna] {
        if (immagine.isNull()) return;
        immagine = immagine.transformed(QTransform().rotate(90));
        aggiorna();
    });
    QObject::connect(zoom, &QSpinBox::valueChanged, padre, [etichetta, aggiorna](int v) {
        // At 0 the label goes blank, while the picture is still drawn at 1 %.
        etichetta->setText(v == 0 ? QString() : QString::number(v));
        aggiorna();
    });
}
}  // namespace

SCANN::SCANN(core::Contesto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("SCANN");
    setWindowTitle("Acquisizione immagine");
    setModal(true);
    auto* g = new QGridLayout(this);
    auto etichetta = [&](const char* t, int r, int c) { g->addWidget(new QLabel(QString::fromUtf8(t), this), r, c); };
    auto campo = [&](const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        return e;
    };
    auto bottone = [&](const char* nome, const char* testo) {
        auto* b = new QPushButton(QString::fromUtf8(testo), this);
        b->setObjectName(nome);
        return b;
    };
    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    combo2 = new QComboBox(this);
    combo2->setObjectName("combo2");
    // The total number of pages, read back as a number in registra(); index 0 is therefore a total
    // of 1.
    for (int i = 1; i <= 99; ++i) combo2->addItem(QString::number(i));
    text50 = campo("text50");
    text50->hide();
    Label4 = new QLabel(this);
    Label4->setObjectName("Label4");
    Text1 = campo("Text1");
    Option1 = new QRadioButton("Acquisto", this);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton("Vendita", this);
    Option2->setObjectName("Option2");
    Option1->setChecked(true);
    text2 = campo("text2");
    text2->setValidator(new QIntValidator(0, 9, text2));
    text3 = campo("text3");
    text3->setValidator(new QIntValidator(0, 999999999, text3));
    // Sets CSSpin1, Label8 and Lead1, which the grid and collega_vista use below.
    auto* area = crea_vista(this, CSSpin1, Label8, Lead1);
    Command13 = bottone("Command13", "Acq&uisisce");
    Command12 = bottone("Command12", "&Registra");
    command11 = bottone("command11", "Sfoglia");
    Command9 = bottone("Command9", "Ruota");
    Command1 = bottone("Command1", "&Annulla");

    etichetta("Twain device", 0, 0);
    g->addWidget(Combo1, 0, 1, 1, 3);
    etichetta("Numero pagine totali:", 1, 0);
    g->addWidget(combo2, 1, 1);
    g->addWidget(Label4, 1, 2);
    etichetta("Percorso", 2, 0);
    g->addWidget(Text1, 2, 1, 1, 2);
    g->addWidget(command11, 2, 3);
    g->addWidget(Option1, 3, 0);
    g->addWidget(Option2, 3, 1);
    etichetta("Numero:", 4, 0);
    g->addWidget(text2, 4, 1);
    etichetta("Numero:", 4, 2);
    g->addWidget(text3, 4, 3);
    etichetta("Zoom", 5, 0);
    g->addWidget(CSSpin1, 5, 1);
    g->addWidget(Label8, 5, 2);
    g->addWidget(area, 6, 0, 1, 4);
    g->setRowStretch(6, 1);
    auto* comandi = new QHBoxLayout;
    for (QPushButton* b : {Command13, Command12, Command9, Command1}) comandi->addWidget(b);
    g->addLayout(comandi, 7, 0, 1, 4);
    resize(640, 560);

    connect(Command13, &QPushButton::clicked, this, &SCANN::acquisisci);
    connect(Command12, &QPushButton::clicked, this, &SCANN::registra);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
    collega_vista(this, Command9, CSSpin1, Label8, immagine_, [this] { mostra(); });
    connect(command11, &QPushButton::clicked, this, [this] {
        // Cleared first so that an earlier choice is not taken for a new one; Text1 then gets
        // whatever the context holds after the call.
        ctx_.percorso_immagine.clear();
        if (auto* p = core::forms::principale()) p->mostra_form("SCANN2", true);
        Text1->setText(QString::fromStdString(ctx_.percorso_immagine));
    });
    text2->installEventFilter(this);

    // Loading goes on past any failure, silently.
    scanner_ = fabbrica_scanner()();
    if (scanner_) sorgenti_ = scanner_->sorgenti();
    // The combo keeps the order of sorgenti_, because acquisisci() uses the combo's index to find
    // the source. Sorting or filtering one without the other would scan from the wrong device.
    for (const auto& s : sorgenti_) Combo1->addItem(QString::fromStdString(s.etichetta));
    combo2->setCurrentIndex(0);
    pagina_ = 1;
    text50->setText("1");
    Label4->setText("Pagina 1");
    text2->setText("1");
    // Folders are taken as they are: there are no drive letters to carry over.
    Text1->setText(QString::fromStdString(ctx_.rec_param_lettura.cartella_immagini));
    // Opened for a given document: type and numbers come from the context. The flag stays at 1
    // while the dialog is open, since registra() still reads it to decide how to go on; done()
    // resets it. A type other than 1 or 2 leaves Acquisto chosen.
    if (ctx_.registra_immagine == 1) {
        text2->setText(QString::number(ctx_.protocollo_immagine));
        text3->setText(QString::number(static_cast<long long>(ctx_.chiave_immagine)));
        if (ctx_.tipo_documento_immagine == 1) Option1->setChecked(true);
        if (ctx_.tipo_documento_immagine == 2) Option2->setChecked(true);
    }
}

SCANN::~SCANN() = default;

// Leaving the register field empty or at 0 puts 1 back. The event still goes on to the base class,
// so the focus change itself is not swallowed.
bool SCANN::eventFilter(QObject* o, QEvent* e) {
    if (o == text2 && e->type() == QEvent::FocusOut && numero(text2) == 0) text2->setText("1");
    return QDialog::eventFilter(o, e);
}

void SCANN::done(int r) {
    // However it closes, a later opening from the menu starts clean.
    ctx_.registra_immagine = 0;
    // Comes after the reset because it emits the closing signals: a slot that runs on them already
    // sees the flag at 0.
    QDialog::done(r);
}

void SCANN::mostra() {
    mostra_immagine(immagine_, CSSpin1, Lead1);
}

void SCANN::acquisisci() {
    if (Combo1->currentText().isEmpty()) {
        ctx_.beep();
        ctx_.messaggio("Non è stato trovato un device Twain", core::MSG_ATTENZIONE, "");
        return;
    }
    const int i = Combo1->currentIndex();
    // Guards the index before it is used on the vector: currentIndex() is -1 when nothing is
    // selected.
    if (!scanner_ || i < 0 || i >= static_cast<int>(sorgenti_.size())) return;
    const std::string nome = sorgenti_[static_cast<std::size_t>(i)].nome;
    // The scan runs in a worker thread behind a modal box, so the window keeps painting.
    PaginaAcquisita pagina;
    Scanner* s = scanner_.get();
    auto lavoro = std::async(std::launch::async, [s, nome, &pagina] { return s->acquisisci(nome, pagina); });
    // A range of 0 to 0 shows a busy bar without a percentage, and the null button text leaves out
    // the cancel button.
    QProgressDialog attesa("Acquisizione in corso...", QString(), 0, 0, this);
    attesa.setObjectName("attesa");
    attesa.setWindowModality(Qt::WindowModal);
    attesa.setMinimumDuration(0);
    attesa.show();
    // Waits in steps of 20 ms and handles pending events in between. User input is held back, so a
    // click cannot start a second scan or close the window while the worker uses the scanner.
    while (lavoro.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    attesa.close();
    // Only from here on may pagina be read: get() returns once the worker has finished writing it.
    const int esito = lavoro.get();
    // Success needs both a result of 0 and a picture with pixels. Otherwise immagine_ keeps the
    // page it had before.
    QImage nuova = esito == 0 ? in_qimage(pagina) : QImage();
    if (esito != 0 || nuova.isNull())
        ctx_.messaggio("Si è verificato un errore nell'acquisizione dell'immagine", core::MSG_ATTENZIONE, "");
    else
        immagine_ = nuova;
    mostra();
    // Puts the save button next in line, as registra() puts the focus back on the scan button when
    // another page follows.
    Command12->setFocus();
}

// Saves the current page, in an order that matters: check the fields, build the name, ask before
// overwriting, write, and only then drop the picture and advance. Each early return leaves picture
// and page number as they were, so the user can correct the input and try again.
void SCANN::registra() {
    DatiRegistrazione d;
    d.immagine = !immagine_.isNull();
    d.cartella = Text1->text().toStdString();
    d.registro = numero(text2);
    d.numero = numero(text3);
    d.acquisto = Option1->isChecked();
    if (auto avviso = controlla_registrazione(d)) {
        ctx_.beep();
        ctx_.messaggio(*avviso, core::MSG_ATTENZIONE, "");
        return;
    }
    // The checked value is used as formato - 1 in the table below, so it has to lie between 1 and
    // 3; 3 picks "tiff".
    const int formato = formato_valido(ctx_.rec_param_lettura.formato_immagine);
    const int totale = combo2->currentText().toInt();
    const std::string file = nome_file_immagine(
        radice_immagine(d.cartella, ctx_.anno_lavoro, ctx_.codice_azienda, d.acquisto, d.registro, d.numero), totale,
        pagina_, formato);
    const QString qfile = QString::fromStdString(file);
    if (QFile::exists(qfile)) {
        ctx_.beep();
        // Only an explicit yes goes on to overwrite; any other answer leaves the existing file
        // alone.
        if (ctx_.messaggio("Il file già esiste. Registrare lo stesso?", core::MSG_DOMANDA_NO, "") != core::RISPOSTA_SI) return;
    }
    static const char* const tipi[] = {"jpg", "bmp", "tiff"};
    // Naming the format makes the writer follow the setting rather than guess from the file's
    // suffix.
    QImageWriter w(qfile, tipi[formato - 1]);
    if (!w.write(immagine_)) {
        ctx_.beep();
        ctx_.messaggio("Si è verificato un errore nella scrittura del file", core::MSG_ATTENZIONE, "");
        return;
    }
    // With the picture gone, the same scan cannot be stored again as the next page: d.immagine is
    // false until a new one is acquired.
    immagine_ = QImage();
    mostra();
    // The name above was built with pagina_ as it stood before this call. The outcome decides
    // where the focus goes and whether the dialog closes.
    switch (avanza_pagina(ctx_.registra_immagine == 1, totale, pagina_)) {
        case Avanzamento::Chiudi:
            accept();
            return;
        case Avanzamento::NuovoDocumento:
            // Folder, register and type stay, so the next document of the same series needs only
            // its number; the total goes back to 1.
            text3->clear();
            combo2->setCurrentIndex(0);
            text3->setFocus();
            break;
        case Avanzamento::Prossima:
            Command13->setFocus();
            break;
        case Avanzamento::Nessuno:
            break;
    }
    text50->setText(QString::number(pagina_));
    Label4->setText("Pagina " + QString::number(pagina_));
}

}  // namespace office::forms

namespace office::forms {

SCANN1::SCANN1(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("SCANN1");
    setWindowTitle("Immagine");
    auto* g = new QGridLayout(this);
    auto campo = [&](const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        return e;
    };
    auto bottone = [&](const char* nome, const char* testo) {
        auto* b = new QPushButton(QString::fromUtf8(testo), this);
        b->setObjectName(nome);
        return b;
    };
    Text1 = campo("Text1");
    text2 = campo("text2");
    text2->setValidator(new QIntValidator(0, 9, text2));
    text3 = campo("text3");
    text3->setValidator(new QIntValidator(0, 999999999, text3));
    Option1 = new QRadioButton("Acquisto", this);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton("Vendita", this);
    Option2->setObjectName("Option2");
    Option1->setChecked(true);
    Spin2 = new QSpinBox(this);
    Spin2->setObjectName("Spin2");
    // Locked to page 1 until cerca_documento() knows how many pages there are.
    Spin2->setRange(1, 1);
    Label1 = new QLabel("1/1", this);
    Label1->setObjectName("Label1");
    auto* area = crea_vista(this, CSSpin1, Label8, Lead1);
    Command2 = bottone("Command2", "OK");
    Command3 = bottone("Command3", "Ap&ri");
    Command4 = bottone("Command4", "S&tampa");
    command11 = bottone("command11", "Sfoglia");
    Command9 = bottone("Command9", "Ruota");
    Command1 = bottone("Command1", "&Annulla");

    g->addWidget(new QLabel("Percorso", this), 0, 0);
    g->addWidget(Text1, 0, 1, 1, 2);
    g->addWidget(command11, 0, 3);
    g->addWidget(Option1, 1, 0);
    g->addWidget(Option2, 1, 1);
    g->addWidget(new QLabel("Numero:", this), 2, 0);
    g->addWidget(text2, 2, 1);
    g->addWidget(new QLabel("Numero:", this), 2, 2);
    g->addWidget(text3, 2, 3);
    g->addWidget(new QLabel("Pagina", this), 3, 0);
    g->addWidget(Spin2, 3, 1);
    g->addWidget(Label1, 3, 2);
    g->addWidget(new QLabel("Zoom", this), 4, 0);
    g->addWidget(CSSpin1, 4, 1);
    g->addWidget(Label8, 4, 2);
    g->addWidget(area, 5, 0, 1, 4);
    g->setRowStretch(5, 1);
    auto* comandi = new QHBoxLayout;
    for (QPushButton* b : {Command2, Command3, Command4, Command9, Command1}) comandi->addWidget(b);
    g->addLayout(comandi, 6, 0, 1, 4);
    resize(640, 600);

    connect(Command2, &QPushButton::clicked, this, &SCANN1::ok);
    core::forms::pulsante_uscita(Command1, this);
    connect(Command4, &QPushButton::clicked, this, &SCANN1::stampa);
    connect(Command3, &QPushButton::clicked, this, [this] {
        // The hook is tested on each click. Without it the inner lambda runs on the spot and opens
        // the file dialog, with the filter for the configured format first and one for other files
        // after it.
        QString f = scegli_file ? scegli_file() : [this] {
            static const char* const filtri[] = {"*.jpg (*.jpg);;*.* (*)", "*.bmp (*.bmp);;*.* (*)",
                                                 "*.tif (*.tif);;*.* (*)"};
            return QFileDialog::getOpenFileName(this, {}, Text1->text(),
                                                filtri[formato_valido(ctx_.rec_param_lettura.formato_immagine) - 1]);
        }();
        apri_file(f);
    });
    connect(command11, &QPushButton::clicked, this, [this] {
        ctx_.percorso_immagine.clear();
        if (auto* p = core::forms::principale()) p->mostra_form("SCANN2", true);
        Text1->setText(QString::fromStdString(ctx_.percorso_immagine));
    });
    collega_vista(this, Command9, CSSpin1, Label8, immagine_, [this] { mostra(); });
    connect(Spin2, &QSpinBox::valueChanged, this, [this](int v) {
        // Changes made by cerca_documento() itself must not load anything; only the user's page
        // changes pass.
        if (!armata_) return;
        Label1->setText(QString("%1/%2").arg(v).arg(Spin2->maximum()));
        // SCANN passes the document's total in the place of the 2. Once armed, the spin can only
        // move when more than one page was found, so a multi-page name is what is wanted here.
        const QString f = QString::fromStdString(
            nome_file_immagine(radice(), 2, v, ctx_.rec_param_lettura.formato_immagine));
        if (!carica(f)) {
            ctx_.beep();
            ctx_.messaggio("Impossibile leggere il file", core::MSG_ATTENZIONE, "");
        }
    });
    text2->installEventFilter(this);

    text2->setText("1");
    Text1->setText(QString::fromStdString(ctx_.rec_param_lettura.cartella_immagini));
    if (ctx_.registra_immagine == 1) {
        // Used up at once, unlike in SCANN, so a later opening starts without a document. The
        // remaining context values are still read below, and the fields must be filled before the
        // search, because radice() reads them from the widgets.
        ctx_.registra_immagine = 0;
        if (ctx_.tipo_documento_immagine == 1) Option1->setChecked(true);
        if (ctx_.tipo_documento_immagine == 2) Option2->setChecked(true);
        text2->setText(QString::number(ctx_.protocollo_immagine));
        text3->setText(QString::number(static_cast<long long>(ctx_.chiave_immagine)));
        cerca_documento();
    }
}

// Defined here because the header only forward-declares core::Stampante, and unique_ptr can delete
// only a complete type.
SCANN1::~SCANN1() = default;

bool SCANN1::eventFilter(QObject* o, QEvent* e) {
    if (o == text2 && e->type() == QEvent::FocusOut && numero(text2) == 0) text2->setText("1");
    return QWidget::eventFilter(o, e);
}

// Built anew from the fields on each call; nothing is kept from the last search.
std::string SCANN1::radice() const {
    return radice_immagine(Text1->text().toStdString(), ctx_.anno_lavoro, ctx_.codice_azienda, Option1->isChecked(),
                           numero(text2), numero(text3));
}

void SCANN1::mostra() {
    mostra_immagine(immagine_, CSSpin1, Lead1);
}

// Reads into a local picture first. On an empty name or a failed read nothing changes; on success
// immagine_ and caricato_ change together, so the print draws the file that is on screen.
bool SCANN1::carica(const QString& file) {
    QImage i = file.isEmpty() ? QImage() : leggi_immagine(file);
    if (i.isNull()) return false;
    immagine_ = i;
    caricato_ = file;
    mostra();
    return true;
}

void SCANN1::ok() {
    // The first missing item decides the message, in the order folder, register, number.
    const char* avviso = nullptr;
    if (Text1->text().isEmpty())
        avviso = "Non è stato indicato il percorso";
    else if (numero(text2) == 0)
        avviso = "Non è stato inserito il numero del registro";
    else if (numero(text3) == 0)
        avviso = Option2->isChecked() ? "Non è stato inserito il numero della fattura"
                                      : "Non è stato inserito il numero del protocollo";
    if (avviso) {
        ctx_.beep();
        ctx_.messaggio(avviso, core::MSG_ATTENZIONE, "");
        return;
    }
    cerca_documento();
}

void SCANN1::cerca_documento() {
    // The old page goes before the search, so a document that is not found leaves nothing on
    // screen and nothing for stampa() to print.
    immagine_ = QImage();
    caricato_.clear();
    mostra();
    const auto pagine = pagine_immagine(radice(), ctx_.rec_param_lettura.formato_immagine);
    if (pagine.empty()) {
        ctx_.beep();
        ctx_.messaggio("Il file non risulta registrato. Verificare il percorso.", core::MSG_ATTENZIONE, "");
        return;
    }
    // Going from page 4 of 5 to a document of 2 pages, setMaximum(2) pulls the value to 2 and
    // setValue(1) changes it again. Both emit valueChanged, and with the handler armed both would
    // load a page. Label1 is set by hand for the same reason.
    armata_ = false;
    Spin2->setMaximum(static_cast<int>(pagine.size()));
    Spin2->setValue(1);
    Label1->setText("1/" + QString::number(pagine.size()));
    armata_ = true;
    if (!carica(QString::fromStdString(pagine.front()))) {
        ctx_.beep();
        ctx_.messaggio("Impossibile leggere il file", core::MSG_ATTENZIONE, "");
    }
}

void SCANN1::apri_file(const QString& file) {
    // A file that is not an image, or too large to read, is named in a message; a cancelled dialog is silent.
    if (file.isEmpty()) return;
    if (!carica(file)) {
        ctx_.beep();
        ctx_.messaggio("Impossibile leggere il file", core::MSG_ATTENZIONE, "");
    }
}

void SCANN1::stampa() {
    if (immagine_.isNull() || caricato_.isEmpty()) return;
    if (!stampante) {
        // Made at the first print and kept for later ones. stampante only points to it, while
        // stampante_qt_ owns it; a printer set from outside takes precedence.
        if (!stampante_qt_) stampante_qt_ = std::make_unique<core::forms::StampanteQt>(this);
        stampante = stampante_qt_.get();
    }
    // The file as loaded, at 50 twips from the corner: a rotation on screen is not printed.
    core::ControlloStampa c(ctx_, stampante);
    c.anteprima(false);
    c.inizia_documento();
    // A point has 20 twips, so 50 / 20 gives an offset of 2.5 points on both axes.
    c.disegna_immagine(caricato_.toStdString(), 50.0 / 20.0, 50.0 / 20.0);
    c.fine_documento();
}

}  // namespace office::forms
