/*
 * Builds the labels window with its settings, names and preview tabs, and turns its fields into
 * printed sheets, a live preview or a layout file. The widgets hold the state, except the font,
 * which is kept in carattere_; impostazioni() gathers everything into one ImpostazioniEtichette
 * and mostra() puts such a value back. Printing, saving, opening and the preview all start from
 * that snapshot. Two print surfaces are kept apart, vsp_ for the real printer and anteprima_ for
 * the preview tab, so refreshing the preview never touches the print job.
 */
#include "contacts/forms/etic.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/forms/attesa.h"
#include "core/forms/chiusura.h"
#include "core/forms/dialogo_salva.h"
#include "core/forms/pulsanti.h"
#include "core/forms/renderer.h"
#include "core/messaggi.h"

namespace contacts::forms {

namespace {

// The validator is a child of the field and goes with it. It limits what the user types but not
// setText(), so code that fills a field must supply a fitting value itself.
QLineEdit* campo(QWidget* padre, const char* nome, const char* modello) {
    auto* e = new QLineEdit(padre);
    e->setObjectName(nome);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(modello), e));
    return e;
}

using core::forms::opzione;

int intero(const QLineEdit* e) { return e->text().toInt(); }
// decimi_da_mm gives -1 for text that is not a number, and this turns it into 0: "70,5" gives 705,
// a lone "," gives 0.
int decimi(const QLineEdit* e) { return std::max(0, decimi_da_mm(e->text().toStdString())); }

// An empty string means that the user cancelled; apri() relies on it.
QString dialogo_apri(QWidget* padre) {
    QFileDialog d(padre, "Apri", QString(), "*.eti");
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().front() : QString();
}

}  // namespace

// One set of dialogs shared by all windows and handed out by reference, so a caller can replace an
// entry. The second entry, salva, starts empty, and ETIC::salva() then uses the common save
// dialog.
DialoghiEtichette& ETIC::dialoghi() {
    static DialoghiEtichette d{
        dialogo_apri,
        {},
        [](QWidget* p, QFont& f) {
            // On cancel ok stays false and f keeps the font it came with, so the caller can copy f
            // back without knowing how the dialog ended.
            bool ok = false;
            QFont scelto = QFontDialog::getFont(&ok, f, p);
            if (ok) f = scelto;
        },
    };
    return d;
}

// vsp_ is given the raw pointer held by stampante_, so stampante_ must be declared before it in
// the class: members are built in declaration order, not in the order written here. anteprima_
// gets no printer; its document is drawn by the preview widget.
ETIC::ETIC(core::Contesto& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), stampante_(std::make_unique<core::forms::StampanteQt>(this)),
      vsp_(ctx, stampante_.get()), anteprima_(ctx), stampante_anteprima_(std::make_unique<QPrinter>()) {
    setObjectName("ETIC");
    setWindowTitle("Etichette");
    TabPro1 = new QTabWidget(this);
    TabPro1->setObjectName("TabPro1");

    // Tab 0: the settings.
    auto* t0 = new QWidget;
    auto* g = new QGridLayout(t0);
    Option8 = opzione(t0, "A&4", "Option8");
    Option9 = opzione(t0, "1&1 pollici", "Option9");
    Option10 = opzione(t0, "1&2 pollici", "Option10");
    Option11 = opzione(t0, "Al&tezza mm:", "Option11");
    // All the radio buttons share t0 as parent and would exclude one another across the whole tab.
    // The three groups make sheet, source and quantity independent choices.
    auto* fogli = new QButtonGroup(this);
    for (QRadioButton* o : {Option8, Option9, Option10, Option11}) fogli->addButton(o);
    text25 = campo(t0, "text25", "\\d{0,3}");
    command1 = core::forms::pulsante(t0, "&Font", "command1");
    Label2 = new QLabel(t0);
    Label2->setObjectName("Label2");
    g->addWidget(Option8, 0, 0);
    g->addWidget(Option9, 0, 1);
    g->addWidget(Option10, 0, 2);
    g->addWidget(Option11, 0, 3);
    g->addWidget(text25, 0, 4);
    g->addWidget(command1, 0, 5);
    g->addWidget(Label2, 0, 6, 1, 2);
    const char* intero2 = "\\d{0,2}";
    // The patterns match the limits of the layout: three digits and a decimal reach 999,9 mm (9999
    // tenths), two digits and a decimal reach 99,9 mm (999 tenths). Only the comma is accepted,
    // hence the event filter on these fields.
    const char* mm3 = "\\d{0,3}(,\\d?)?";
    const char* mm2 = "\\d{0,2}(,\\d?)?";
    Text1 = campo(t0, "Text1", intero2);
    text2 = campo(t0, "text2", intero2);
    text3 = campo(t0, "text3", mm3);
    text4 = campo(t0, "text4", mm3);
    text5 = campo(t0, "text5", mm2);
    text6 = campo(t0, "text6", mm2);
    // A caption and its field; the caption goes in the given column and the field in the next one.
    struct Etichettato {
        const char* testo;
        QLineEdit* e;
        int riga, colonna;
    };
    for (const Etichettato& x : {Etichettato{"Colonne:", Text1, 1, 0}, Etichettato{"Larghezza mm:", text3, 1, 2},
                                 Etichettato{"Margine sn. mm:", text5, 1, 4}, Etichettato{"Righe:", text2, 2, 0},
                                 Etichettato{"Altezza mm:", text4, 2, 2}, Etichettato{"Margine alto mm:", text6, 2, 4}}) {
        g->addWidget(new QLabel(QString::fromUtf8(x.testo), t0), x.riga, x.colonna);
        g->addWidget(x.e, x.riga, x.colonna + 1);
    }
    for (QLineEdit* e : {text3, text4, text5, text6}) e->installEventFilter(this);
    g->addWidget(new QLabel("Allineamento testo", t0), 1, 6);
    Combo1 = new QComboBox(t0);
    Combo1->setObjectName("Combo1");
    for (const char* a : ALLINEAMENTI) Combo1->addItem(QString::fromUtf8(a));
    g->addWidget(Combo1, 2, 6, 1, 2);
    Option1 = opzione(t0, "&Manuale", "Option1");
    Option2 = opzione(t0, "&Clienti", "Option2");
    Option12 = opzione(t0, "F&ornitori", "Option12");
    auto* fonti = new QButtonGroup(this);
    for (QRadioButton* o : {Option1, Option2, Option12}) fonti->addButton(o);
    g->addWidget(Option1, 3, 0);
    g->addWidget(Option2, 4, 0);
    g->addWidget(Option12, 5, 0);
    for (int i = 0; i < 5; ++i) {
        testo[static_cast<std::size_t>(i)] = new QLineEdit(t0);
        testo[static_cast<std::size_t>(i)]->setObjectName(QString("testo%1").arg(i + 1));
        testo[static_cast<std::size_t>(i)]->setMaxLength(static_cast<int>(MAX_TESTO));
        g->addWidget(testo[static_cast<std::size_t>(i)], 3 + i, 1, 1, 4);
    }
    Option6 = opzione(t0, "Sin&gola", "Option6");
    Option7 = opzione(t0, "Ci&rcolare", "Option7");
    auto* tipi = new QButtonGroup(this);
    tipi->addButton(Option6);
    tipi->addButton(Option7);
    g->addWidget(Option6, 3, 6);
    g->addWidget(Option7, 4, 6);
    Label13 = new QLabel("Numero totale:", t0);
    Label13->setObjectName("Label13");
    // Three digits hold the number to 999, so a manual run stays far below MAX_ETICHETTE and
    // stampa() checks the total only for names.
    text7 = campo(t0, "text7", "\\d{0,3}");
    g->addWidget(Label13, 5, 6);
    g->addWidget(text7, 5, 7);
    Command3 = core::forms::pulsante(t0, "A&pri", "Command3");
    Command2 = core::forms::pulsante(t0, "Sal&va", "Command2");
    g->addWidget(Command3, 7, 6);
    g->addWidget(Command2, 7, 7);
    TabPro1->addTab(t0, "Etichette");

    // Tab 1: the names.
    auto* t1 = new QWidget;
    auto* v1 = new QVBoxLayout(t1);
    List1 = new QListWidget(t1);
    List1->setObjectName("List1");
    // Each click toggles one row and leaves the others selected.
    List1->setSelectionMode(QAbstractItemView::MultiSelection);
    // The rows are padded with blanks into columns, which line up only in a fixed-width font.
    List1->setFont(QFont("Courier New", 9));
    Command6 = core::forms::pulsante(t1, "&Deseleziona tutto", "Command6");
    v1->addWidget(List1);
    v1->addLayout(core::forms::riga_pulsanti({Command6}));
    TabPro1->addTab(t1, "Nominativi");

    // Tab 2: the preview.
    VSPrinter1 = new QPrintPreviewWidget(stampante_anteprima_.get());
    VSPrinter1->setObjectName("VSPrinter1");
    TabPro1->addTab(VSPrinter1, "Anteprima");

    Command4 = core::forms::pulsante(this, "&Stampa", "Command4");
    Command5 = core::forms::pulsante(this, "&Annulla", "Command5");
    Label39 = new QLabel("ATTENZIONE: DEVE ESSERE IN PRIMO PIANO LA SCHEDA ANTEPRIMA", this);
    Label39->setObjectName("Label39");
    auto* l = new QVBoxLayout(this);
    l->addWidget(TabPro1);
    auto* basso = core::forms::riga_pulsanti({Command4, Command5});
    basso->insertWidget(0, Label39);
    l->addLayout(basso);

    // Start: A4, manual, single; alignment 6; Courier New 10; the names tab out of reach.
    Combo1->setCurrentIndex(6);
    for (QLineEdit* e : {text3, text4, text5, text6}) e->setText("0,0");
    TabPro1->setTabEnabled(1, false);

    // clicked comes only from the user, not from setChecked(). Code that checks one of these
    // buttons must therefore also call the matching method, as the end of this constructor and
    // mostra() do.
    connect(Option8, &QRadioButton::clicked, this, [this] { scegli_foglio(1); });
    connect(Option9, &QRadioButton::clicked, this, [this] { scegli_foglio(2); });
    connect(Option10, &QRadioButton::clicked, this, [this] { scegli_foglio(3); });
    connect(Option11, &QRadioButton::clicked, this, [this] { scegli_foglio(4); });
    connect(Option1, &QRadioButton::clicked, this, &ETIC::modo_manuale);
    connect(Option2, &QRadioButton::clicked, this, [this] { modo_nominativi(accounts::TipoParte::Cliente); });
    connect(Option12, &QRadioButton::clicked, this, [this] { modo_nominativi(accounts::TipoParte::Fornitore); });
    connect(Option7, &QRadioButton::clicked, this, [this] { text7->setText("1"); });
    connect(command1, &QPushButton::clicked, this, [this] {
        QFont f = core::forms::carattere_stampa(carattere_);
        // The dialog must open on the stored family name, whatever family carattere_stampa() chose
        // for printing; otherwise a cancel would write that other name into carattere_.
        f.setFamily(QString::fromStdString(carattere_.nome));
        dialoghi().carattere(this, f);
        carattere_.nome = f.family().toStdString();
        // pointSizeF() is -1 for a font sized in pixels; the previous size is then kept.
        if (f.pointSizeF() > 0) carattere_.dimensione = f.pointSizeF();
        carattere_.grassetto = f.bold();
        carattere_.corsivo = f.italic();
        carattere_.sottolineato = f.underline();
        carattere_.barrato = f.strikeOut();
        aggiorna_carattere();
    });
    connect(Command2, &QPushButton::clicked, this, &ETIC::salva);
    connect(Command3, &QPushButton::clicked, this, &ETIC::apri);
    connect(Command4, &QPushButton::clicked, this, &ETIC::stampa);
    core::forms::pulsante_uscita(Command5, this);
    connect(Command6, &QPushButton::clicked, this, &ETIC::seleziona_tutti);
    // The preview is rebuilt on each switch to its tab, so it follows the settings changed on tab
    // 0.
    connect(TabPro1, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 2) mostra_anteprima();
    });
    // The widget asks for painting whenever it needs the pages, and each time they are laid out
    // again from the document held by anteprima_.
    connect(VSPrinter1, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
        core::forms::disegna_documento(*p, anteprima_.documento(),
                                       core::forms::impagina_documento(anteprima_.documento()));
    });

    Option8->setChecked(true);
    scegli_foglio(1);
    // scegli_foglio(1) has just written "0"; the window opens with the field blank, which intero()
    // also reads as 0.
    text25->clear();
    Option1->setChecked(true);
    modo_manuale();
    aggiorna_carattere();
}

ETIC::~ETIC() = default;

bool ETIC::eventFilter(QObject* o, QEvent* e) {
    // The keypad's decimal key types the comma.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Depending on the keyboard layout the keypad key arrives as a point or a comma, and the
        // validator refuses the point.
        if ((k->modifiers() & Qt::KeypadModifier) && (k->key() == Qt::Key_Period || k->key() == Qt::Key_Comma)) {
            if (auto* f = qobject_cast<QLineEdit*>(o)) {
                // The replacement carries no keypad modifier. sendEvent() passes through this same
                // filter, and with the modifier it would be caught again without end. Returning
                // true then drops the original key.
                QKeyEvent virgola(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, ",");
                QApplication::sendEvent(f, &virgola);
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}

// scelta uses the numbers of FormatoFoglio. A standard sheet resets the custom height to 0 and
// locks it; only 4 lets the user type one.
void ETIC::scegli_foglio(int scelta) {
    const bool personalizzato = scelta == 4;
    if (!personalizzato) text25->setText("0");
    text25->setReadOnly(!personalizzato);
}

// The five texts become editable and the names tab is closed. The number in text7 is left as it
// was, so a value typed for names carries over as the total.
void ETIC::modo_manuale() {
    for (QLineEdit* t : testo) {
        t->setReadOnly(false);
        t->setStyleSheet("");
    }
    Option6->setEnabled(true);
    Option6->setChecked(true);
    Option7->setEnabled(false);
    Label13->setText("Numero totale:");
    TabPro1->setTabEnabled(1, false);
}

// Locks the manual texts, without clearing them, and reloads the list for the chosen kind with
// every row selected. Any earlier selection is lost, even when the same kind is clicked again.
void ETIC::modo_nominativi(accounts::TipoParte tipo) {
    for (QLineEdit* t : testo) {
        t->setReadOnly(true);
        t->setStyleSheet("background: rgb(224, 224, 224);");
    }
    Option7->setEnabled(true);
    Option7->setChecked(true);
    // Checking Option7 from code does not fire its clicked handler, so the number is set here too.
    text7->setText("1");
    Option6->setEnabled(false);
    Label13->setText("Numero per nominativo:");
    const bool clienti = tipo == accounts::TipoParte::Cliente;
    TabPro1->setTabText(1, clienti ? "Clienti" : "Fornitori");
    TabPro1->setTabEnabled(1, true);
    List1->clear();
    for (const std::string& r : elenca_nominativi(ctx_, tipo)) List1->addItem(QString::fromStdString(r));
    List1->selectAll();
    // NoUpdate moves the current row without touching the selection; a plain setCurrentRow() would
    // alter what selectAll() has just set.
    List1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    List1->scrollToTop();
}

void ETIC::aggiorna_carattere() {
    QFont f = core::forms::carattere_stampa(carattere_);
    Label2->setFont(f);
    // testo_numero() puts a blank before the digits, so name and size are two blanks apart.
    Label2->setText(QString::fromStdString(carattere_.nome + " " + testo_numero(carattere_.dimensione)));
}

// Reads the fields as they stand, with no check: an empty number becomes 0, and
// controlla_impostazioni() judges the result before printing. Source, quantity and selected names
// are not part of it, so they never reach a layout file.
ImpostazioniEtichette ETIC::impostazioni() const {
    ImpostazioniEtichette e;
    e.foglio = Option9->isChecked()    ? FormatoFoglio::Pollici11
               : Option10->isChecked() ? FormatoFoglio::Pollici12
               : Option11->isChecked() ? FormatoFoglio::Personalizzato
                                       : FormatoFoglio::A4;
    e.altezza_foglio = intero(text25);
    e.colonne = intero(Text1);
    e.righe = intero(text2);
    e.larghezza = decimi(text3);
    e.altezza = decimi(text4);
    e.margine_sinistro = decimi(text5);
    e.margine_superiore = decimi(text6);
    e.carattere = carattere_;
    e.allineamento = std::max(0, Combo1->currentIndex());
    for (std::size_t i = 0; i < 5; ++i) e.testo[i] = testo[i]->text().toStdString();
    return e;
}

// e.foglio must be 1 to 4, since it indexes the array after subtracting 1.
void ETIC::mostra(const ImpostazioniEtichette& e) {
    QRadioButton* fogli[] = {Option8, Option9, Option10, Option11};
    fogli[static_cast<int>(e.foglio) - 1]->setChecked(true);
    // Must come before the height is written, because for a standard sheet it sets text25 to "0"
    // and would wipe the value.
    scegli_foglio(static_cast<int>(e.foglio));
    text25->setText(QString::number(e.altezza_foglio));
    Text1->setText(QString::number(e.colonne));
    text2->setText(QString::number(e.righe));
    text3->setText(QString::fromStdString(mm_da_decimi(e.larghezza)));
    text4->setText(QString::fromStdString(mm_da_decimi(e.altezza)));
    text5->setText(QString::fromStdString(mm_da_decimi(e.margine_sinistro)));
    text6->setText(QString::fromStdString(mm_da_decimi(e.margine_superiore)));
    carattere_ = e.carattere;
    aggiorna_carattere();
    Combo1->setCurrentIndex(e.allineamento);
    for (std::size_t i = 0; i < 5; ++i) testo[i]->setText(QString::fromStdString(e.testo[i]));
}

// Everything that can refuse the job is checked before the printer dialog opens. An empty or zero
// number ends it silently.
void ETIC::stampa() {
    const int numero = intero(text7);
    if (numero == 0) return;
    const ImpostazioniEtichette e = impostazioni();
    if (const char* errore = controlla_impostazioni(e)) {
        ctx_.beep();
        ctx_.messaggio(errore, core::MSG_ATTENZIONE, "");
        return;
    }
    const bool manuale = Option1->isChecked();
    std::vector<std::string> scelte;
    if (!manuale) {
        for (int i = 0; i < List1->count(); ++i)
            if (List1->item(i)->isSelected()) scelte.push_back(List1->item(i)->text().toStdString());
        // 200 names by 100 copies make exactly 20000 and pass; 201 by 100 are refused. The product
        // is taken in long long so that it cannot overflow.
        if (static_cast<long long>(scelte.size()) * numero > MAX_ETICHETTE) {
            ctx_.beep();
            ctx_.messaggio(MSG_TROPPE_ETICHETTE, core::MSG_ATTENZIONE, "");
            return;
        }
    }
    if (!vsp_.dialogo_stampante()) return;
    // Created after the printer dialog so that the wait cursor covers only the work; it lasts
    // until the method returns.
    core::forms::CursoreAttesa attesa;
    // Out of preview mode, ending the document is what sends it to the printer, so this must
    // precede stampa_etichette().
    vsp_.anteprima(false);
    // Manual mode repeats one text numero times. Names give numero texts for each selected row,
    // and none for an entry no longer found, so the result may be empty and nothing is printed.
    std::vector<std::string> testi = manuale ? std::vector<std::string>(static_cast<std::size_t>(numero),
                                                                        testo_manuale(e))
                                             : prepara_etichette(ctx_, scelte, numero);
    if (!testi.empty()) stampa_etichette(vsp_, e, testi);
}

// The settings are written without being checked, so a half-filled layout can be saved and
// finished later.
void ETIC::salva() {
    const QString file =
        dialoghi().salva ? dialoghi().salva(this) : core::forms::dialogo_salva(ctx_, this, {}, {"*.eti"}).file;
    if (file.isEmpty()) return;
    if (!scrivi_eti(file.toStdString(), impostazioni()))
        ctx_.messaggio(std::string(MSG_ETI_NON_SCRITTO) + file.toStdString(), core::MSG_ATTENZIONE, "");
}

void ETIC::apri() {
    const QString file = dialoghi().apri(this);
    if (file.isEmpty()) return;
    // Starting from the current settings matters: a value the file gives badly or out of range
    // keeps what the window shows. When the file is unreadable, mostra() is not reached and the
    // window stays as it was.
    ImpostazioniEtichette e = impostazioni();
    if (leggi_eti(file.toStdString(), e) != EsitoLettura::Letto) {
        ctx_.messaggio(std::string(MSG_ETI_ILLEGGIBILE) + file.toStdString(), core::MSG_ATTENZIONE, "");
        return;
    }
    mostra(e);
}

void ETIC::seleziona_tutti() {
    // The caption itself records what the next click does. The mnemonic mark is removed before
    // comparing, so a change to the wording of the caption must be made here as well.
    const bool deseleziona = QString(Command6->text()).remove('&') == "Deseleziona tutto";
    if (deseleziona) {
        List1->clearSelection();
    } else {
        List1->selectAll();
    }
    Command6->setText(deseleziona ? "Seleziona t&utto" : "&Deseleziona tutto");
    List1->scrollToTop();
}

void ETIC::mostra_anteprima() {
    // The namespace is needed because the method of the same name hides the free function.
    contacts::mostra_anteprima(anteprima_, impostazioni());
    // The page layout must be set before updatePreview(), which triggers the painting and uses the
    // sheet size of the printer.
    stampante_anteprima_->setPageLayout(core::forms::layout_pagina(anteprima_.documento().pagina));
    VSPrinter1->updatePreview();
}

}  // namespace contacts::forms
