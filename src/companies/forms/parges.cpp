/*
 * Edits the general parameters in six tabs and saves them together on OK. The constructor builds
 * the pages, reads the parameter record and the rr file, and passes the combined values to mostra;
 * valori collects them again from the controls. conferma gives those values to salva_parges, then
 * either leads the user to the tab at fault or has the main window apply the new settings. mostra
 * and valori mirror each other, so a new setting needs a line in both.
 */
#include "companies/forms/parges.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "companies/parametri.h"
#include "core/forms/chiusura.h"
#include "core/forms/campi.h"
#include "core/forms/principale.h"
#include "core/forms/pulsanti.h"

namespace companies::forms {

namespace {

constexpr int NESSUNA = ValoriParges::NESSUNA;

// Windows colour values keep red in the low byte.
QColor colore_windows(int32_t v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }
// The reverse of colore_windows, leaving out any transparency. Red 255, green 128, blue 0 gives
// 255 + 128 * 256 = 33023.
int32_t valore_windows(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// Tab colours of the background styles 1-3.
constexpr int32_t COLORI_SCHEDE[] = {16249047, 16246211, 14737632};

// The id is the value that mostra selects by and valori reads back through checkedId, so it
// belongs to the setting and is not a mere position. Ids must not be -1, which Qt uses for "no
// button". The explicit group also matters because radio buttons sharing a parent would otherwise
// exclude one another, and the first tab holds two independent sets.
QRadioButton* opzione(QWidget* padre, const char* testo, const char* nome, QButtonGroup* gruppo, int id) {
    auto* o = new QRadioButton(QString::fromUtf8(testo), padre);
    o->setObjectName(nome);
    gruppo->addButton(o, id);
    return o;
}

using core::forms::casella;

// The small buttons that open a chooser beside what they fill in.
QToolButton* sfoglia(QWidget* padre, const char* testo, const char* nome) {
    auto* b = new QToolButton(padre);
    b->setText(testo);
    b->setObjectName(nome);
    return b;
}

QLabel* etichetta(QWidget* padre, const char* testo, const char* nome) {
    auto* l = new QLabel(QString::fromUtf8(testo), padre);
    l->setObjectName(nome);
    return l;
}

// The option of `id` chosen, or none at all.
void scegli(QButtonGroup* g, int id) {
    // An id without a button, such as -1, gives null here and falls through to clearing the group.
    if (QAbstractButton* b = g->button(id)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while the
    // buttons are cleared and then restored for later clicks.
    g->setExclusive(false);
    for (QAbstractButton* b : g->buttons()) b->setChecked(false);
    g->setExclusive(true);
}

// The two overloads convert in opposite directions, chosen by the argument: std::string to QString
// here, and QString to std::string below.
QString testo(const std::string& s) { return QString::fromStdString(s); }
std::string testo(const QString& s) { return s.toStdString(); }

}  // namespace

QString percorso_rr() {
    // The generic configuration location carries no application name, so the program's folder is
    // appended here. Loading and saving both go through this function and so use the same file.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/brixo7-dedodurud/rr";
}

// The length limit counts characters, so letters or a minus sign can still be typed and reach the
// save. The field starts as a child of the form and moves to its tab page when its layout is added
// there.
QLineEdit* Parges::campo_numero(const char* nome) {
    auto* e = new QLineEdit(this);
    e->setObjectName(nome);
    // Five digits at most: the save refuses what does not fit 16 bits.
    e->setMaxLength(5);
    // Wide enough for six digits plus a margin, one more than can be typed.
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance("000000") + 12);
    return e;
}

QWidget* Parges::scheda_ambiente() {
    auto* s = new QWidget(TabPro1);
    auto* g = new QGridLayout(s);
    Label1 = etichetta(s, "Colore di sfondo programma:", "Label1");
    Label22 = etichetta(s, "", "Label22");
    Label22->setFixedSize(60, 20);
    // Without this the label would not paint its own background, and the colour set by
    // imposta_colore would not show.
    Label22->setAutoFillBackground(true);
    Label22->setFrameShape(QFrame::Box);
    command8 = sfoglia(s, "...", "command8");
    auto* colore = new QHBoxLayout;
    colore->addWidget(Label1);
    colore->addWidget(Label22);
    colore->addWidget(command8);
    colore->addStretch();
    g->addLayout(colore, 0, 0, 1, 2);

    // Ids 0 to 3 are the background style itself, with 0 for no background. The group belongs to
    // the form and does not own the buttons, which are children of the page.
    stili_ = new QButtonGroup(this);
    Option5 = opzione(s, "&Senza sfondo", "Option5", stili_, 0);
    Option6 = opzione(s, "Stile &1", "Option6", stili_, 1);
    Option19 = opzione(s, "Stile &2", "Option19", stili_, 2);
    Option20 = opzione(s, "Stile &3", "Option20", stili_, 3);
    auto* stili = new QVBoxLayout;
    for (auto* o : {Option5, Option6, Option19, Option20}) stili->addWidget(o);
    g->addLayout(stili, 1, 0);

    Check21 = casella(s, "&Immagine sfondo programma", "Check21");
    Check1 = casella(s, "Mostra too&lbar", "Check1");
    Check11 = casella(s, "Mostra &barra di stato", "Check11");
    Check12 = casella(s, "&Mostra agenda all'avvio del programma", "Check12");
    Check4A = casella(s, "Completamento automatico &descrizioni", "Check4A");
    Check80 = casella(s, "Finestra alternativa Condi&zioni pagamento", "Check80");
    auto* caselle = new QVBoxLayout;
    for (auto* c : {Check21, Check1, Check11, Check12, Check4A, Check80}) caselle->addWidget(c);
    g->addLayout(caselle, 1, 1);

    // Here the ids start at 1, so 0 matches no button and leaves both options unselected.
    notes_ = new QButtonGroup(this);
    Option3 = opzione(s, "Noteboo&k", "Option3", notes_, 1);
    Option4 = opzione(s, "&Notecards", "Option4", notes_, 2);
    auto* notes = new QHBoxLayout;
    notes->addWidget(Option3);
    notes->addWidget(Option4);
    notes->addStretch();
    g->addLayout(notes, 2, 0, 1, 2);

    text100 = campo_numero("text100");
    text800 = campo_numero("text800");
    auto* numeri = new QFormLayout;
    auto* l9 = etichetta(s, "Numero massimo descrizioni nelle finestre di ricerca:", "Label9");
    auto* l36 = etichetta(s, "Segnalazione backup giorni:", "Label36");
    l9->setBuddy(text100);
    l36->setBuddy(text800);
    numeri->addRow(l9, text100);
    numeri->addRow(l36, text800);
    // Adding the finished layout to the page's layout makes the page the parent of text100 and
    // text800. conferma depends on this when it looks for the tab of a rejected field.
    g->addLayout(numeri, 3, 0, 1, 2);
    g->setRowStretch(4, 1);
    connect(command8, &QToolButton::clicked, this, &Parges::scegli_colore);
    return s;
}

QWidget* Parges::scheda_stampante() {
    auto* s = new QWidget(TabPro1);
    auto* g = new QGridLayout(s);
    g->addWidget(etichetta(s, "Carattere di stampa", "Label10"), 0, 0);
    List3 = new QListWidget(s);
    List3->setObjectName("List3");
    List3->addItems(QFontDatabase::families());
    g->addWidget(List3, 1, 0, 6, 1);
    auto* nota = etichetta(s, "Il carattere non deve essere proporzionale (selezionare ad esempio il Courier New)",
                           "Label11");
    nota->setWordWrap(true);
    g->addWidget(nota, 7, 0, 1, 2);

    text50 = campo_numero("text50");
    text51 = campo_numero("text51");
    Combo5 = new QComboBox(s);
    Combo5->setObjectName("Combo5");
    // The list is fixed and the box is not editable, so a stored zoom outside it, such as 65, is
    // shown as no selection.
    Combo5->addItems({"40", "50", "60", "70", "75", "80", "85", "90", "95", "100", "110", "120", "130", "140", "150"});
    Text801 = campo_numero("Text801");
    Text802 = campo_numero("Text802");
    auto* numeri = new QFormLayout;
    const std::pair<const char*, const char*> etichette[] = {{"Dimensione:", "Label4"},
                                                             {"Numero righe per pagina:", "Label5"},
                                                             {"Zoom anteprima:", "Label6"},
                                                             {"Margine sinistro mm:", "Label41"},
                                                             {"Margine alto mm:", "Label40"}};
    QWidget* campi[] = {text50, text51, Combo5, Text801, Text802};
    // Labels and fields are paired by position in the two arrays. Adding a field means extending
    // both, in the same order, and raising the bound of 5.
    for (int i = 0; i < 5; ++i) {
        auto* l = etichetta(s, etichette[i].first, etichette[i].second);
        l->setBuddy(campi[i]);
        numeri->addRow(l, campi[i]);
    }
    g->addLayout(numeri, 1, 1);
    // 0 is portrait and 1 is landscape, the values stored in orientamento.
    orientamento_ = new QButtonGroup(this);
    Option10 = opzione(s, "Orientamento &verticale", "Option10", orientamento_, 0);
    Option11 = opzione(s, "O&rientamento orizzontale", "Option11", orientamento_, 1);
    g->addWidget(Option10, 2, 1);
    g->addWidget(Option11, 3, 1);
    return s;
}

QWidget* Parges::scheda_contabile() {
    auto* s = new QWidget(TabPro1);
    auto* g = new QFormLayout(s);
    Text1 = new core::forms::CampoImporto(ctx_, 3, 2, false, s);
    Text1->setObjectName("Text1");
    Text1->setMaximumWidth(Text1->fontMetrics().horizontalAdvance("000.000,00") + 12);
    auto* l7 = etichetta(s, "Importo minimo iva a debito:", "Label7");
    l7->setBuddy(Text1);
    g->addRow(l7, Text1);
    Check28 = casella(s, "Registrazione &costo Iva indetraibile", "Check28");
    g->addRow(Check28);
    return s;
}

QWidget* Parges::scheda_rete() {
    auto* s = new QWidget(TabPro1);
    auto* l = new QVBoxLayout(s);
    rete_ = new QButtonGroup(this);
    Option1 = opzione(s, "Mono&utente", "Option1", rete_, 0);
    Option2 = opzione(s, "R&ete ", "Option2", rete_, 1);
    l->addWidget(Option1);
    l->addWidget(Option2);
    // What the chooser takes and the save checks: the server's folder holding the companies, not a program file.
    Label28 = etichetta(s, "Cartella dei dati di brixo7-dedodurud sul server", "Label28");
    Label29 = etichetta(s, "", "Label29");
    Label29->setFrameShape(QFrame::Panel);
    Label29->setFrameShadow(QFrame::Sunken);
    Command9 = sfoglia(s, "Sfoglia", "Command9");
    auto* percorso = new QHBoxLayout;
    percorso->addWidget(Label29, 1);
    percorso->addWidget(Command9);
    l->addWidget(Label28);
    l->addLayout(percorso);
    Label2 = etichetta(s, "Dopo aver confermato riavviare  il programma per rendere effettiva la scelta", "Label2");
    l->addWidget(Label2);
    l->addStretch();
    // idClicked follows the user's clicks and is not emitted when code checks a button, which is
    // why mostra calls scelta_rete itself.
    connect(rete_, &QButtonGroup::idClicked, this, &Parges::scelta_rete);
    connect(Command9, &QToolButton::clicked, this, &Parges::scegli_cartella_rete);
    return s;
}

QWidget* Parges::scheda_excel() {
    auto* s = new QWidget(TabPro1);
    auto* l = new QVBoxLayout(s);
    Check25 = casella(s, "Carica dati in E&xcel al posto del foglio elettronico di Brixo", "Check25");
    Label39 = etichetta(s, "Percorso completo del programma Excel.exe ", "Label39");
    // A label and not an entry field: the path changes through the chooser or mostra, and valori
    // reads it back from the label's text.
    Label32 = etichetta(s, "", "Label32");
    Label32->setFrameShape(QFrame::Panel);
    Label32->setFrameShadow(QFrame::Sunken);
    Command12 = sfoglia(s, "Sfoglia", "Command12");
    auto* percorso = new QHBoxLayout;
    percorso->addWidget(Label32, 1);
    percorso->addWidget(Command12);
    l->addWidget(Check25);
    l->addWidget(Label39);
    l->addLayout(percorso);
    l->addStretch();
    connect(Command12, &QToolButton::clicked, this, &Parges::scegli_excel);
    return s;
}

QWidget* Parges::scheda_immagine() {
    auto* s = new QWidget(TabPro1);
    auto* l = new QVBoxLayout(s);
    Check17 = casella(s, "Re&gistra immagine fattura acquisto", "Check17");
    Check18 = casella(s, "Registra immagine &fattura vendita", "Check18");
    Check19 = casella(s, "Ric&hiesta conferma", "Check19");
    for (auto* c : {Check17, Check18, Check19}) l->addWidget(c);
    formati_ = new QButtonGroup(this);
    Option7 = opzione(s, "&JPEG", "Option7", formati_, 1);
    Option8 = opzione(s, "BM&P", "Option8", formati_, 2);
    Option9 = opzione(s, "&TIF", "Option9", formati_, 3);
    auto* formati = new QHBoxLayout;
    for (auto* o : {Option7, Option8, Option9}) formati->addWidget(o);
    formati->addStretch();
    l->addLayout(formati);
    // Unlike the network and Excel paths, this one can also be typed by hand, so its text may name
    // a folder that was never picked in a chooser.
    Text700 = new QLineEdit(s);
    Text700->setObjectName("Text700");
    command11 = sfoglia(s, "...", "command11");
    auto* percorso = new QHBoxLayout;
    auto* l37 = etichetta(s, "Percorso", "Label37");
    l37->setBuddy(Text700);
    percorso->addWidget(l37);
    percorso->addWidget(Text700, 1);
    percorso->addWidget(command11);
    l->addLayout(percorso);
    l->addStretch();
    connect(command11, &QToolButton::clicked, this, &Parges::scegli_cartella_immagini);
    return s;
}

Parges::Parges(core::Contesto& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setObjectName("Parges");
    setWindowTitle("Parametri di gestione");
    // The tab widget has to exist first, because the page builders below use it as the parent of
    // their pages.
    TabPro1 = new QTabWidget(this);
    TabPro1->setObjectName("TabPro1");
    // The order of the tabs is relied on elsewhere: conferma opens Rete as index 3 and Excel as
    // index 4, so a tab inserted before them means changing those numbers.
    TabPro1->addTab(scheda_ambiente(), "Ambiente");
    TabPro1->addTab(scheda_stampante(), "Stampante");
    TabPro1->addTab(scheda_contabile(), "Contabile");
    TabPro1->addTab(scheda_rete(), "Rete");
    TabPro1->addTab(scheda_excel(), "Excel");
    TabPro1->addTab(scheda_immagine(), "Immagine");
    command1 = core::forms::pulsante(this, "&OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    auto* l = new QVBoxLayout(this);
    l->addWidget(TabPro1);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    connect(command1, &QPushButton::clicked, this, &Parges::conferma);
    core::forms::pulsante_uscita(Command2, this);

    // The tabs take the colour of the background style the program started with.
    double stile = ctx_.rec_param_lettura.immagine_sfondo;
    // The style is held as a double, and comparing with the three exact values also keeps the
    // array index within 0 to 2. Style 2 takes COLORI_SCHEDE[1]; any other value leaves the tabs
    // in their normal colour. This runs before the record is read below, so it uses the value
    // already in memory.
    if (stile == 1.0 || stile == 2.0 || stile == 3.0) {
        QPalette pal = TabPro1->palette();
        pal.setColor(QPalette::Window, colore_windows(COLORI_SCHEDE[static_cast<int>(stile) - 1]));
        TabPro1->setPalette(pal);
        TabPro1->setAutoFillBackground(true);
    }

    // A failed read is reported; the form then shows what memory holds, and OK reads the record again.
    leggi_parametri(ctx_, 1316);
    // Must come after the read, which could bring the zero back, and before the values are shown.
    // A stored 0 thus appears in the field as 50, and the record in memory is changed too.
    if (ctx_.rec_param_lettura.max_descrizioni_ricerca == 0) ctx_.rec_param_lettura.max_descrizioni_ricerca = 50;
    mostra(valori_da_parametri(ctx_.rec_param_lettura, leggi_rr(testo(percorso_rr()))));
}

void Parges::imposta_colore(int32_t colore) {
    // colore_ holds the chosen colour and the swatch merely displays it. valori and the colour
    // chooser read the member, so a colour change must go through this method to keep the two in
    // step.
    colore_ = colore;
    QPalette pal = Label22->palette();
    pal.setColor(QPalette::Window, colore_windows(colore));
    Label22->setPalette(pal);
}

// Sets the controls without touching the parameter record. Choices that match no option end up
// unselected, so leftovers of an earlier call do not remain.
void Parges::mostra(const ValoriParges& v) {
    imposta_colore(v.colore_sfondo);
    scegli(stili_, v.stile_sfondo);
    Check21->setChecked(v.immagine_principale);
    Check1->setChecked(v.toolbar);
    Check11->setChecked(v.pannello);
    Check12->setChecked(v.agenda);
    Check4A->setChecked(v.completamento);
    Check80->setChecked(v.pagamento_alternativo);
    scegli(notes_, v.notes);
    text100->setText(testo(v.max_descrizioni));
    text800->setText(testo(v.giorni_backup));

    // Exact and case-sensitive: a font this system does not have stays unselected.
    List3->setCurrentRow(-1);
    List3->clearSelection();
    auto trovati = List3->findItems(testo(v.carattere), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // With no match the list stays without a current item, and valori then returns an empty font
    // name.
    if (!trovati.isEmpty()) List3->setCurrentItem(trovati.first());
    text50->setText(testo(v.dimensione));
    text51->setText(testo(v.righe));
    // findText gives -1 when the zoom is not in the list, which leaves the box empty.
    Combo5->setCurrentIndex(Combo5->findText(testo(v.zoom), Qt::MatchExactly | Qt::MatchCaseSensitive));
    Text801->setText(testo(v.margine_sinistro));
    Text802->setText(testo(v.margine_alto));
    scegli(orientamento_, v.orientamento);

    Text1->imposta_valore(v.importo_minimo_iva);
    Check28->setChecked(v.costo_iva_indetraibile);

    scegli(rete_, v.rete ? 1 : 0);
    Label29->setText(testo(v.cartella_rete));
    // Needed after the buttons are set, since checking them from code does not trigger the click
    // handler that enables the path controls.
    scelta_rete();

    Check25->setChecked(v.usa_excel);
    Label32->setText(testo(v.percorso_excel));

    Check17->setChecked(v.immagine_acquisti);
    Check18->setChecked(v.immagine_vendite);
    Check19->setChecked(v.immagine_conferma);
    scegli(formati_, v.formato_immagine);
    Text700->setText(testo(v.cartella_immagini));
}

// Reads the controls as they stand and checks nothing; number fields are passed on as text for the
// save to judge. A button group with no choice yields -1 from checkedId.
ValoriParges Parges::valori() const {
    ValoriParges v;
    v.colore_sfondo = colore_;
    v.stile_sfondo = stili_->checkedId();
    v.immagine_principale = Check21->isChecked();
    v.toolbar = Check1->isChecked();
    v.pannello = Check11->isChecked();
    v.agenda = Check12->isChecked();
    v.completamento = Check4A->isChecked();
    v.pagamento_alternativo = Check80->isChecked();
    v.notes = notes_->checkedId();
    v.max_descrizioni = testo(text100->text());
    v.giorni_backup = testo(text800->text());

    QListWidgetItem* font = List3->currentItem();
    // A list can have a current item that is not selected, so both are required before its text
    // counts as the chosen font.
    v.carattere = font && font->isSelected() ? testo(font->text()) : std::string{};
    v.dimensione = testo(text50->text());
    v.righe = testo(text51->text());
    v.zoom = testo(Combo5->currentText());
    v.margine_sinistro = testo(Text801->text());
    v.margine_alto = testo(Text802->text());
    v.orientamento = orientamento_->checkedId();

    v.importo_minimo_iva = Text1->valore();
    v.costo_iva_indetraibile = Check28->isChecked();

    // With neither button chosen this is false, the same as single user.
    v.rete = Option2->isChecked();
    v.cartella_rete = testo(Label29->text());

    v.usa_excel = Check25->isChecked();
    v.percorso_excel = testo(Label32->text());

    v.immagine_acquisti = Check17->isChecked();
    v.immagine_vendite = Check18->isChecked();
    v.immagine_conferma = Check19->isChecked();
    v.formato_immagine = formati_->checkedId();
    v.cartella_immagini = testo(Text700->text());
    return v;
}

void Parges::scelta_rete() {
    // Disabling the label does not clear it: the path remains while single user is chosen, valori
    // still returns it, and it is there again when the user switches back.
    bool rete = Option2->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Command9, Label28, Label29}) w->setEnabled(rete);
}

void Parges::scegli_colore() {
    QColor c = QColorDialog::getColor(colore_windows(colore_), this);
    // Cancelling keeps the colour shown.
    if (c.isValid()) imposta_colore(valore_windows(c));
}

void Parges::scegli_cartella_rete() {
    // The chooser opens at the path shown, or at the root when there is none yet.
    QString inizio = Label29->text().isEmpty() ? QStringLiteral("/") : Label29->text();
    QString scelta = QFileDialog::getExistingDirectory(this, {}, inizio);
    // An empty answer means the user cancelled, and the old path stays. Otherwise the folder is
    // normalised before it is shown, so what the user sees is what valori hands to the save.
    if (!scelta.isEmpty()) Label29->setText(testo(normalizza_cartella_rete(testo(scelta))));
}

void Parges::scegli_excel() {
    QString inizio = Label32->text().isEmpty() ? QStringLiteral("/usr/bin") : Label32->text();
    QString scelta = QFileDialog::getOpenFileName(this, {}, inizio);
    // Cancelling gives an empty name and leaves the present path in place.
    if (!scelta.isEmpty()) Label32->setText(scelta);
}

void Parges::scegli_cartella_immagini() {
    // The image folder chooser of the office tools when it is there; else the desktop's own. Cancelling either
    // empties the field.
    ctx_.percorso_immagine.clear();
    auto* p = core::forms::principale();
    // The desktop chooser is used when there is no main window or it reports that the form was not
    // shown. It starts from the folder in the parameter record, not from text typed in the field
    // since.
    if (!p || !p->mostra_form("SCANN2", true)) {
        QString inizio = testo(ctx_.rec_param_lettura.cartella_immagini);
        ctx_.percorso_immagine = testo(QFileDialog::getExistingDirectory(this, {}, inizio));
    }
    Text700->setText(testo(ctx_.percorso_immagine));
}

// Turns the field named by a failed save into its control, or null when the failure names none.
// The switch has no default, so a compiler that checks enum switches can warn about a new value
// left out here.
QLineEdit* Parges::campo(CampoParges c) const {
    switch (c) {
        case CampoParges::MaxDescrizioni: return text100;
        case CampoParges::GiorniBackup: return text800;
        case CampoParges::Dimensione: return text50;
        case CampoParges::Righe: return text51;
        case CampoParges::MargineSinistro: return Text801;
        case CampoParges::MargineAlto: return Text802;
        case CampoParges::Nessuno: break;
    }
    return nullptr;
}

void Parges::conferma() {
    ValoriParges v = valori();
    // v is handed over to be changed as well as read, so after the call it may differ from what
    // the controls show. The three controls set next are refreshed before the outcome is examined,
    // so they are up to date even when the save fails.
    RisultatoParges r = salva_parges(ctx_, v, testo(percorso_rr()));
    // The substitutions the save made show in their fields.
    text100->setText(testo(v.max_descrizioni));
    text800->setText(testo(v.giorni_backup));
    Check19->setChecked(v.immagine_conferma);
    switch (r.esito) {
        case EsitoParges::CampoNonValido:
            if (QLineEdit* e = campo(r.campo)) {
                // The field's parent is its tab page. The page is brought forward first because a
                // field on a hidden tab cannot take the focus; selecting the text then lets the
                // user type straight over it.
                TabPro1->setCurrentWidget(e->parentWidget());
                e->setFocus();
                e->selectAll();
            }
            return;
        case EsitoParges::PercorsoRete:
            TabPro1->setCurrentIndex(3);
            return;
        case EsitoParges::ProgrammaExcel:
            TabPro1->setCurrentIndex(4);
            return;
        case EsitoParges::ParametriIlleggibili:
        case EsitoParges::ScritturaFallita:
            // Nothing is applied and the form stays open on the current tab with its entries, so
            // OK can be pressed again.
            return;
        // The parameters are saved but rr is not. The main window is still updated, while the form
        // stays open so that the user can try again.
        case EsitoParges::RrNonScritto:
        case EsitoParges::Salvati:
            break;
    }
    // The record is written: the main window shows it at once.
    if (auto* finestra = dynamic_cast<QObject*>(core::forms::principale()))
        QMetaObject::invokeMethod(finestra, "applica_parametri_schermo");
    if (r.esito == EsitoParges::Salvati) core::forms::chiudi_form(this);
}

}  // namespace companies::forms
