/*
 * Builds the program's modal information dialog and the links that can be opened from it. The
 * dialog is laid out once in its constructor; a click on one of its pictures becomes a signal that
 * leads to the guide, one of two mail drafts or the update check. Links are composed from settings
 * with built-in defaults and go through a single opening function, which uses the desktop unless a
 * replacement opener has been installed. The update check opens no link: it ends in a message.
 */
#include "shell/forms/about.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <algorithm>

#include "core/forms/modale.h"
#include "shell/aggiornamento.h"
#include "shell/forms/aspetto.h"
#include "shell/informazioni.h"

namespace shell::forms {

namespace {

// One opener for the whole process, returned by reference so that it can be both replaced and
// called. It starts empty, which means the desktop opens the links.
std::function<void(const QUrl&)>& apertura() {
    static std::function<void(const QUrl&)> f;
    return f;
}

// The default applies only when the key is absent: a key stored with an empty value gives an empty
// string.
QString impostazione(const char* chiave, const char* predefinito) {
    return QSettings().value(chiave, QString::fromUtf8(predefinito)).toString().trimmed();
}

constexpr const char* OGGETTO_ASSISTENZA = "Richiesta assistenza per Brixo 7 Contabilità Dedodurud";
constexpr const char* OGGETTO_SUGGERIMENTO = "Invio suggerimento per Brixo 7 Contabilità Dedodurud";

constexpr const char* NOTE_LEGALI =
    "Brixo 7 Contabilità Dedodurud\n\n"
    "Il programma è protetto dalle leggi sul diritto d'autore. Sono consentiti l'uso e la copia per le "
    "finalità previste dalla licenza che accompagna il programma; ogni altra riproduzione o distribuzione, "
    "totale o parziale, richiede l'autorizzazione del produttore.\n\n"
    "Il programma è fornito \"così com'è\": il produttore non risponde dei danni derivanti dal suo uso. "
    "I risultati delle elaborazioni vanno sempre verificati prima di ogni adempimento fiscale.";

// The icon is asked for as a square on the shorter side, so it fits a picture of any proportions
// and is centred along the longer one. The parent owns the picture.
Immagine* immagine(QWidget* parent, const char* nome, QStyle::StandardPixmap icona, int left, int top, int larghezza,
                   int altezza) {
    auto* i = new Immagine(parent);
    i->setObjectName(nome);
    i->setGeometry(px(left), px(top), px(larghezza), px(altezza));
    int lato = std::min(i->width(), i->height());
    i->setPixmap(parent->style()->standardIcon(icona).pixmap(lato, lato));
    i->setAlignment(Qt::AlignCenter);
    return i;
}

// The height suits a single line; a label whose text wraps has to be resized by the caller.
QLabel* etichetta(QWidget* parent, const char* nome, const QString& testo, int left, int top, int larghezza) {
    auto* l = new QLabel(testo, parent);
    l->setObjectName(nome);
    l->setGeometry(px(left), px(top), px(larghezza), px(255));
    return l;
}

}  // namespace

Immagine::Immagine(QWidget* parent) : QLabel(parent) { setCursor(Qt::PointingHandCursor); }

// The release counts only inside the picture, so pressing on it and dragging away before letting
// go cancels the click.
void Immagine::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit cliccata();
}

QUrl link_posta(const QString& indirizzo, const QString& oggetto, bool con_corpo) {
    QUrl link;
    link.setScheme("mailto");
    // Taken as plain data: a "?" or "%" in the setting cannot add parts to the link.
    link.setPath(indirizzo, QUrl::DecodedMode);
    // Encoding the subject keeps its spaces and accents valid in a strict query: "Brixo 7" becomes
    // "Brixo%207", and an "&" would not start another field. The result is plain ASCII, so Latin-1
    // loses nothing.
    QString query = "subject=" + QString::fromLatin1(QUrl::toPercentEncoding(oggetto));
    if (con_corpo) query += "&body=";
    link.setQuery(query, QUrl::StrictMode);
    return link;
}

QUrl link_assistenza() {
    return link_posta(impostazione(CHIAVE_INDIRIZZO_ASSISTENZA, INDIRIZZO_ASSISTENZA),
                      QString::fromUtf8(OGGETTO_ASSISTENZA), true);
}

QUrl link_suggerimento() {
    return link_posta(impostazione(CHIAVE_INDIRIZZO_SUGGERIMENTI, INDIRIZZO_SUGGERIMENTI),
                      QString::fromUtf8(OGGETTO_SUGGERIMENTO), false);
}

// An address that is malformed or has no scheme or host gives an empty link, which apri_link
// ignores. Strict parsing refuses bad characters instead of repairing them.
QUrl pagina_catalogo() {
    QUrl pagina(impostazione(CHIAVE_PAGINA_CATALOGO, PAGINA_CATALOGO), QUrl::StrictMode);
    // Only a web page: a local file or another scheme could start a program.
    if (!pagina.isValid() || (pagina.scheme() != "https" && pagina.scheme() != "http") || pagina.host().isEmpty())
        return {};
    return pagina;
}

void apri_link(const QUrl& link) {
    if (link.isEmpty()) return;
    if (apertura()) {
        apertura()(link);
    } else {
        QDesktopServices::openUrl(link);
    }
}

// Passing an empty function gives the opening back to the desktop.
void imposta_apertura_link(std::function<void(const QUrl&)> apri) { apertura() = std::move(apri); }

void richiedi_assistenza() { apri_link(link_assistenza()); }
void invia_suggerimento() { apri_link(link_suggerimento()); }

ABOUT::ABOUT(core::Contesto& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), aggiornamenti_(std::make_unique<ServizioAggiornamenti>()) {
    setObjectName("ABOUT");
    setWindowTitle("Brixo 7 Contabilità Dedodurud");
    setModal(true);
    setWindowFlags(core::forms::CORNICE_MODALE);
    setFixedSize(px(6270), px(7305));
    colore_sfondo(this, QColor(237, 237, 232));

    QFont grassetto("Arial");
    grassetto.setBold(true);
    Label6 = etichetta(this, "Label6", "Avvia la", 2640, 480, 1500);
    Label7 = etichetta(this, "Label7", "GUIDA IN LINEA", 2640, 720, 2400);
    Label6->setFont(grassetto);
    Label7->setFont(grassetto);
    Image1 = immagine(this, "Image1", QStyle::SP_DialogHelpButton, 1508, 360, 1035, 675);
    Image2 = immagine(this, "Image2", QStyle::SP_MessageBoxInformation, 600, 1560, 870, 615);
    Image3 = immagine(this, "Image3", QStyle::SP_BrowserReload, 2678, 1680, 810, 915);
    Image4 = immagine(this, "Image4", QStyle::SP_FileDialogInfoView, 4680, 1560, 870, 615);
    Label3 = etichetta(this, "Label3", "Richiedi Assistenza!", 240, 2280, 1800);
    Label5 = etichetta(this, "Label5", "   Aggiorna      via Internet  il programma!", 2160, 2760, 1900);
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Tall enough for every line the words wrap to; the text box below gives way to it.
    Label5->resize(Label5->width(), std::max(px(600), Label5->heightForWidth(Label5->width())));
    Label4 = etichetta(this, "Label4", "Invia Suggerimento!", 4320, 2280, 1800);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName("Text1");
    Text1->setGeometry(px(120), px(3480), px(6015), px(2655));
    // At its minimum height the label ends near 2760 + 600 = 3360, and the gap of 60 gives 3420,
    // above the box's top at 3480, so nothing moves. A taller label pushes that top down and takes
    // the same amount off the height, so the lower edge stays at 6135, clear of Label8 at 6240.
    const int sotto_label5 = Label5->geometry().bottom() + px(60);
    if (sotto_label5 > Text1->y())
        Text1->setGeometry(Text1->x(), sotto_label5, Text1->width(), Text1->height() - (sotto_label5 - Text1->y()));
    Text1->setReadOnly(true);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setPlainText(QString::fromUtf8(NOTE_LEGALI));
    Label8 = etichetta(this, "Label8", "Progetto e sviluppo: gruppo di lavoro Brixo", 240, 6240, 5800);
    Label1 = etichetta(this, "Label1", "  Filename: " + QFileInfo(QCoreApplication::applicationFilePath()).fileName(), 120, 6600, 4500);
    // This is the same constant that names the archives' version, so changing it for a new layout
    // also changes what is shown here.
    Label2 = etichetta(this, "Label2", QString("  Versione: ") + VERSIONE_ARCHIVI, 120, 6960, 4500);
    command1 = new QPushButton("OK", this);
    command1->setObjectName("command1");
    command1->setGeometry(px(4800), px(6840), px(1215), px(375));
    command1->setDefault(true);

    connect(Image1, &Immagine::cliccata, this, &ABOUT::apri_guida);
    // Passing the dialog as context drops the connection when the dialog is destroyed, though the
    // lambda itself uses nothing of it.
    connect(Image2, &Immagine::cliccata, this, [] { richiedi_assistenza(); });
    connect(Image3, &Immagine::cliccata, this, &ABOUT::verifica_aggiornamenti);
    connect(Image4, &Immagine::cliccata, this, [] { invia_suggerimento(); });
    connect(command1, &QPushButton::clicked, this, &QDialog::accept);
}

// Centring is repeated at each show event, after the base class has handled it.
void ABOUT::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    centra_sullo_schermo(this);
}

// The guide is a local file, so it skips the web-only check of pagina_catalogo. An empty path
// gives an empty link, and nothing opens.
void ABOUT::apri_guida() {
    std::string guida = file_guida(ctx_.sistema_operativo, QCoreApplication::applicationDirPath().toStdString());
    apri_link(QUrl::fromLocalFile(QString::fromStdString(guida)));
}

// The distribution's packages update the program: nothing is downloaded or run from here.
void ABOUT::verifica_aggiornamenti() {
    // A missing service counts as no update. The plain service created by the constructor answers
    // false, so the first message needs a derived one.
    if (aggiornamenti_ && aggiornamenti_->aggiornamento_disponibile()) {
        ctx_.messaggio("È disponibile una versione più recente del programma: installarla con il gestore dei "
                       "pacchetti del sistema.",
                       core::MSG_INFORMAZIONE, "");
    } else {
        ctx_.messaggio("Nessun aggiornamento disponibile.", core::MSG_INFORMAZIONE, "");
    }
}

}  // namespace shell::forms
