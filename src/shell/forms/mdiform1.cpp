#include "shell/forms/mdiform1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QShortcut>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/errori.h"
#include "core/forms/attesa.h"
#include "core/store/file_dati.h"
#include "core/forms/campi.h"
#include "core/forms/misure.h"
#include "core/forms/chiusura.h"
#include "core/forms/modale.h"
#include "core/forms/pulsanti.h"
#include "core/forms/tastiera.h"
#include "core/forms/twips.h"
#include "companies/parametri.h"
#include "core/store/records/parametri.h"
#include "core/testo.h"
#include "shell/forms/mnemonici.h"
#include "shell/menu.h"

namespace shell::forms {

namespace {

using core::forms::px;
using core::forms::twips;

// Where the main window's size and place are kept between runs.
constexpr const char* CHIAVE_GEOMETRIA = "finestra_principale/geometria";

// The hints' label, in twips: its design width, and the gap it keeps before the first separator when it grows.
constexpr int LARGHEZZA_SUGGERIMENTI = 4455;
constexpr int DISTACCO_SEPARATORE = 120;

// Windows colour values keep red in the low byte.
QColor colore_windows(int32_t v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

// Icon theme whose pictures stand in when the desktop's theme has no icon of that name (or there is no desktop).
constexpr const char* TEMA_ICONE = "Adwaita";

// A tool-bar picture: the desktop theme's icon of that name, else the files of the shipped theme.
QIcon icona_tema(const QString& nome) {
    QIcon riserva;
    // Without a desktop (offscreen, a bare X server) Qt searches no icon folder: the data folders hold them.
    const QStringList temi = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                       QString("icons/") + TEMA_ICONE, QStandardPaths::LocateDirectory);
    for (const QString& cartella : temi) {
        QDir tema(cartella);
        for (int lato : {16, 22, 24, 32, 48}) {
            for (const char* gruppo : {"legacy", "apps", "actions", "mimetypes", "devices", "places", "categories"}) {
                QString file = tema.filePath(QString("%1x%1/%2/%3.png").arg(lato).arg(gruppo, nome));
                if (QFileInfo::exists(file)) {
                    riserva.addFile(file, QSize(lato, lato));
                    break;
                }
            }
        }
        if (!riserva.isNull()) break;
    }
    return QIcon::fromTheme(nome, riserva);
}

QBrush sfondo_stile(int stile) {
    QLinearGradient g(0, 0, 0, 600);
    static const QColor colori[4][2] = {{}, {QColor(215, 240, 247), QColor(255, 255, 255)},
                                        {QColor(195, 229, 247), QColor(240, 248, 255)},
                                        {QColor(224, 224, 224), QColor(250, 250, 250)}};
    g.setColorAt(0, colori[stile][0]);
    g.setColorAt(1, colori[stile][1]);
    return QBrush(g);
}

}  // namespace

MDIForm1::MDIForm1(core::Contesto& ctx, const core::forms::RegistroForm& registro, QWidget* parent)
    : QMainWindow(parent), ctx_(ctx), registro_(registro) {
    setObjectName("MDIForm1");
    setWindowTitle("Brixo 7 - Contabilità Dedodurud   ");
    resize(px(11715), px(7155) + 60);
    termina_ = [](int codice) { QCoreApplication::exit(codice); };
    aggiornamenti_ = std::make_unique<ServizioAggiornamenti>();

    auto* centro = new QWidget(this);
    auto* layout = new QVBoxLayout(centro);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mdi_ = new QMdiArea(centro);
    mdi_->setObjectName("MDIArea");
    mdi_->setBackground(colore_windows(0x00FBF6F1));
    layout->addWidget(mdi_, 1);
    setCentralWidget(centro);

    costruisci_menu();
    // The menu bar's letters count for the whole main window: a form's own letters come first.
    new MnemoniciForm(mdi_);
    core::forms::TastiSchede::installa();
    costruisci_barra_strumenti();
    costruisci_barra_stato();
    layout->addWidget(XPPanel3);
    core::forms::imposta_principale(this);
}

MDIForm1::~MDIForm1() {
    if (core::forms::principale() == this) core::forms::imposta_principale(nullptr);
}

bool MDIForm1::voce_disponibile(const std::string& chiave) const {
    const AzioneMenu* a = azione_menu(chiave);
    if (!a) return false;
    if (chiave == "v2") return registro_.registrata("REGPAG") || registro_.registrata("REGPAG2");
    if (chiave == "v6") return registro_.registrata("NOTES") || registro_.registrata("NOTES2");
    return registro_.registrata(a->form);
}

void MDIForm1::costruisci_menu() {
    std::map<std::string, QMenu*> menu;
    for (const auto& m : barra_menu()) {
        QMenu* q = m.sottomenu ? new QMenu(this) : menuBar()->addMenu(QString::fromStdString(m.didascalia));
        q->setObjectName(QString::fromStdString(m.chiave));
        menu[m.chiave] = q;
    }
    for (const auto& m : barra_menu()) {
        QMenu* q = menu[m.chiave];
        for (const auto& v : m.voci) {
            switch (v.tipo) {
                case VoceMenu::Separatore:
                    q->addSeparator();
                    break;
                case VoceMenu::Sottomenu: {
                    QMenu* sotto = menu[v.chiave];
                    sotto->setTitle(QString::fromStdString(v.didascalia));
                    q->addMenu(sotto);
                    break;
                }
                case VoceMenu::Comando: {
                    QAction* a = q->addAction(QString::fromStdString(v.didascalia));
                    a->setObjectName(QString::fromStdString(v.chiave));
                    std::string chiave = v.chiave;
                    connect(a, &QAction::triggered, this, [this, chiave] { esegui_voce_menu(chiave); });
                    a->setEnabled(voce_disponibile(chiave));
                    azioni_[chiave] = a;
                    break;
                }
            }
        }
    }
    // F10 opens the first menu, as on the Linux desktops; Alt and the underlined letter open each one.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, [this] {
        if (!menuBar()->actions().isEmpty()) menuBar()->setActiveAction(menuBar()->actions().first());
    });
}

void MDIForm1::costruisci_barra_strumenti() {
    Picture5 = addToolBar("Picture5");
    Picture5->setObjectName("Picture5");
    Picture5->setMovable(false);
    Picture5->setIconSize(QSize(24, 24));
    for (const auto& p : barra_strumenti()) {
        auto* b = new QToolButton(Picture5);
        b->setObjectName(QString("Button%1").arg(p.indice));
        b->setToolTip(QString::fromStdString(p.suggerimento));
        b->setIcon(icona_tema(QString::fromStdString(p.icona)));
        b->setAutoRaise(true);
        // A button with the focus would take a Space or Enter meant for nothing (the first one is the exit).
        b->setFocusPolicy(Qt::NoFocus);
        int indice = p.indice;
        connect(b, &QToolButton::clicked, this, [this, indice] { premi_pulsante(indice); });
        bool speciale = p.chiave == "esci" || p.chiave == "disponi" || p.chiave == "calcolatrice";
        b->setEnabled(speciale || (p.chiave == "backup" ? registro_.registrata("BACK1") : voce_disponibile(p.chiave)));
        Picture5->addWidget(b);
        pulsanti_[p.indice] = b;
    }
}

void MDIForm1::costruisci_barra_stato() {
    XPPanel3 = new QWidget(this);
    XPPanel3->setObjectName("XPPanel3");
    XPPanel3->setFixedHeight(px(270) + 2);
    auto etichetta = [this](const char* nome, int larghezza, Qt::Alignment allinea) {
        auto* l = new QLabel(XPPanel3);
        l->setObjectName(nome);
        l->setGeometry(0, px(15), px(larghezza), px(255));
        l->setAlignment(allinea | Qt::AlignVCenter);
        return l;
    };
    Label1 = etichetta("Label1", LARGHEZZA_SUGGERIMENTI, Qt::AlignLeft);
    Label1->move(px(240), px(15));
    Label2 = etichetta("Label2", 735, Qt::AlignHCenter);
    Label3 = etichetta("Label3", 735, Qt::AlignHCenter);
    Label4 = etichetta("Label4", 7000, Qt::AlignLeft);
    Label4->installEventFilter(this);
    const char* nomi[6] = {"Line1", "Line2", "Line3", "Line4", "Line5", "Line6"};
    for (int i = 0; i < 6; ++i) {
        linee_[i] = new QWidget(XPPanel3);
        linee_[i]->setObjectName(nomi[i]);
        linee_[i]->setAutoFillBackground(true);
        QPalette pal = linee_[i]->palette();
        bool chiara = i == 1 || i == 2 || i == 3;  // Line2, Line3, Line4
        pal.setColor(QPalette::Window, chiara ? QColor(0xE0, 0xE0, 0xE0) : QColor(0x80, 0x80, 0x80));
        linee_[i]->setPalette(pal);
    }
    connect(&core::forms::BarraStato::istanza(), &core::forms::BarraStato::testoCambiato, Label1, &QLabel::setText);
    disponi_barra_stato();
}

void MDIForm1::disponi_barra_stato() {
    if (!XPPanel3) return;
    DisposizioneBarraStato d = disposizione_barra_stato(twips(width()));
    int xs[6] = {d.linea1, d.linea2, d.linea3, d.linea4, d.linea5, d.linea6};
    for (int i = 0; i < 6; ++i) linee_[i]->setGeometry(px(xs[i]), px(30), 1, px(200));
    Label2->move(px(d.label2), Label2->y());
    Label3->move(px(d.label3), Label3->y());
    Label4->move(px(d.label4), Label4->y());
    // Up to the first separator, so that a longer line (the path of a file just written) shows whole.
    const int fino_al_separatore = px(d.linea1 - DISTACCO_SEPARATORE) - Label1->x();
    Label1->resize(std::max(px(LARGHEZZA_SUGGERIMENTI), fino_al_separatore), Label1->height());
}

void MDIForm1::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    disponi_barra_stato();
}

bool MDIForm1::eventFilter(QObject* o, QEvent* e) {
    if (o == Label4 && e->type() == QEvent::MouseButtonDblClick) {
        ctx_.messaggio("Codice azienda: " + ctx_.codice_azienda, core::MSG_INFORMAZIONE, "");
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

QAction* MDIForm1::azione(const std::string& chiave) const {
    auto it = azioni_.find(chiave);
    return it == azioni_.end() ? nullptr : it->second;
}

void MDIForm1::aggiorna_barra_stato() {
    Label3->setText(QString::fromStdString(ctx_.anno_lavoro));
    std::string anno_oggi = ctx_.data_oggi.size() == 10 ? ctx_.data_oggi.substr(6) : std::string{};
    QPalette pal = Label3->palette();
    pal.setColor(QPalette::WindowText, ctx_.anno_lavoro != anno_oggi ? QColor(255, 0, 0) : QColor(0, 0, 0));
    Label3->setPalette(pal);
    Label4->setText(QString::fromStdString(ctx_.rec_dataz_lettura.ragione_sociale));
}

void MDIForm1::abilita_voce(const std::string& chiave, bool abilitata) {
    bool si = abilitata && voce_disponibile(chiave);
    if (QAction* a = azione(chiave)) a->setEnabled(si);
    for (const auto& p : barra_strumenti())
        if (p.chiave == chiave && pulsanti_.count(p.indice)) pulsanti_[p.indice]->setEnabled(si);
}

int MDIForm1::conta_finestre_visibili() const {
    int n = isVisible() ? 1 : 0;
    for (const auto& [nome, w] : aperte_)
        if (w && w->isVisible()) ++n;
    return n;
}

bool MDIForm1::mostra_form(const std::string& nome, bool modale) {
    auto it = aperte_.find(nome);
    if (it != aperte_.end() && it->second) {
        QWidget* w = it->second;
        if (auto* sotto = qobject_cast<QMdiSubWindow*>(w->parentWidget())) mdi_->setActiveSubWindow(sotto);
        w->raise();
        w->activateWindow();
        return true;
    }
    const core::forms::FabbricaForm* fabbrica = registro_.fabbrica(nome);
    if (!fabbrica) return false;
    QWidget* w = nullptr;
    try {
        w = (*fabbrica)(ctx_);
    } catch (const std::exception& e) {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        ctx_.messaggio("Impossibile caricare il modulo. Chiudere le finestre aperte e ritentare. (" +
                           core::senza_spazi(e.what(), " \t\r\n") + ")",
                       core::MSG_CRITICO, "");
        return false;
    }
    if (!w) return false;
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (ctx_.rec_param_lettura.immagine_sfondo >= 1 && ctx_.rec_param_lettura.immagine_sfondo <= 3) {
        QPalette pal = w->palette();
        pal.setBrush(QPalette::Window, sfondo_stile(static_cast<int>(ctx_.rec_param_lettura.immagine_sfondo)));
        w->setPalette(pal);
        w->setAutoFillBackground(true);
    }
    // A form's letters win over the menu bar's while it is active (MnemoniciForm): each control takes the letter
    // of its caption, the menus staying reachable by F10 and by the letters the form leaves free.
    core::forms::completa_mnemonici(w);
    core::forms::adatta_al_titolo(w);
    aperte_[nome] = w;
    if (modale) {
        auto* dialogo = qobject_cast<QDialog*>(w);
        // A plain form shown modally gets a dialog frame of its own, deleted here once it has closed.
        std::unique_ptr<core::forms::CorniceModale> cornice;
        if (!dialogo) {
            cornice = std::make_unique<core::forms::CorniceModale>(w, this);
            dialogo = cornice.get();
        }
        dialogo->setParent(this, core::forms::CORNICE_MODALE);
        // Once shown, after what the form's own showing does with the focus.
        QTimer::singleShot(0, w, [w] { core::forms::fuoco_al_primo_campo(w); });
        // A dialog form deletes itself when exec() returns (it is deleted on close).
        dialogo->exec();
    } else {
        // The frame sizes itself to the form's hint: a form that chose its own size keeps it, as far as the area
        // shows it.
        const QSize voluta = w->testAttribute(Qt::WA_Resized) ? w->size() : QSize();
        QMdiSubWindow* sotto = mdi_->addSubWindow(w);
        sotto->setAttribute(Qt::WA_DeleteOnClose);
        core::forms::prepara_cornice(sotto);
        sotto->show();
        w->show();
        if (voluta.isValid()) {
            const QSize area = mdi_->viewport()->size().expandedTo(sotto->size());
            sotto->resize((sotto->size() - w->size() + voluta).boundedTo(area));
        }
        // Placed beside the windows already open, a window can reach past the area's bottom or right edge,
        // where the area shows no scroll bar: it is moved back inside, as far as its size allows.
        const QSize vista = mdi_->viewport()->size();
        const QRect g = sotto->geometry();
        sotto->move(std::max(0, std::min(g.x(), vista.width() - g.width())),
                    std::max(0, std::min(g.y(), vista.height() - g.height())));
        core::forms::fuoco_al_primo_campo(w);
        core::forms::TastiSchede::installa();
    }
    return true;
}

void MDIForm1::termina_programma() {
    terminato_ = true;
    termina_(0);
}

bool MDIForm1::guardia_finestre(const std::string& rifiuto) {
    if (conta_finestre_visibili() <= 1) return true;
    ctx_.beep();
    ctx_.messaggio(rifiuto, core::MSG_ATTENZIONE, "");
    return false;
}

void MDIForm1::scelta_azienda() {
    core::forms::CursoreAttesa attesa;
    core::chiudi_file(ctx_, ctx_.hnd_pc, 106);
    core::chiudi_file(ctx_, ctx_.hnd_pr, 107);
    core::chiudi_file(ctx_, ctx_.hnd_ct, 108);
    attesa.fine();
    mostra_form("SCELTA", true);
    aggiorna_barra_stato();
    mdi_->setFocus();
}

void MDIForm1::esegui_voce_menu(const std::string& chiave) {
    const AzioneMenu* a = azione_menu(chiave);
    if (!a) {
        ctx_.messaggio("non identificato " + chiave, core::MSG_INFORMAZIONE, "");
        return;
    }
    if (a->guardia != Guardia::Nessuna && !guardia_finestre(testo_rifiuto(a->guardia))) return;
    if (a->richiede_azienda && !ctx_.azienda_scelta()) {
        ctx_.beep();
        ctx_.messaggio(TESTO_NESSUNA_AZIENDA, core::MSG_ATTENZIONE, "");
        return;
    }
    if (chiave == "a1") {
        scelta_azienda();
        return;
    }
    std::string form = form_della_voce(*a, ctx_.rec_param_lettura);
    if (form.empty()) return;
    if (chiave == "c12") ctx_.modo_nota_integrativa = 1;
    if (chiave == "g1" || chiave == "g3") ctx_.nominativo_trovato.clear();
    bool occupato = chiave == "c8" || chiave == "c9";
    core::forms::CursoreAttesa attesa(occupato);
    mostra_form(form, a->mostra == Mostra::Modale);
}

void MDIForm1::premi_pulsante(int indice) {
    for (const auto& p : barra_strumenti()) {
        if (p.indice != indice) continue;
        if (p.chiave == "esci") {
            esci_dal_programma();
        } else if (p.chiave == "disponi") {
            mdi_->cascadeSubWindows();
        } else if (p.chiave == "calcolatrice") {
            QString programma = QSettings().value("programmi/calcolatrice", "gnome-calculator").toString();
            if (!QProcess::startDetached(programma, {}))
                ctx_.messaggio("Impossibile avviare la calcolatrice (" + programma.toStdString() + ")",
                               core::MSG_ATTENZIONE, "");
        } else if (p.chiave == "backup") {
            if (guardia_finestre(TESTO_FINESTRE_APERTE)) mostra_form("BACK1", true);
        } else {
            esegui_voce_menu(p.chiave);
        }
        return;
    }
}

void MDIForm1::closeEvent(QCloseEvent* e) {
    e->ignore();
    esci_dal_programma();
}

void MDIForm1::promemoria_backup() {
    ctx_.resta_nel_programma = 0;
    if (!ctx_.azienda_scelta()) return;  // a backup is of a company's files
    Promemoria p = valuta_promemoria_backup(ctx_);
    if (p.tipo == Promemoria::Nessuna) return;
    showMaximized();
    QCoreApplication::processEvents();
    if (ctx_.messaggio(testo_promemoria(p), core::MSG_DOMANDA, "Attenzione") == core::RISPOSTA_SI) {
        ctx_.resta_nel_programma = 1;
        mostra_form("BACK1", true);
        return;
    }
    if (p.tipo == Promemoria::ConData) registra_uscita_senza_backup(ctx_);
}

// Child windows close (and close their files) before the files kept open for the whole run.
void MDIForm1::chiudi_finestre_figlie() {
    mdi_->closeAllSubWindows();
    for (auto& [nome, w] : aperte_)
        if (w) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool MDIForm1::esci_dal_programma() {
    if (conta_finestre_visibili() > 1) {
        ctx_.beep();
        if (ctx_.messaggio("Le finestre non risultano tutte chiuse. Terminare Brixo", core::MSG_DOMANDA_NO, "") !=
            core::RISPOSTA_SI)
            return false;
    }
    // Before the backup reminder, which shows the window maximised.
    QSettings().setValue(CHIAVE_GEOMETRIA, saveGeometry());
    promemoria_backup();
    if (ctx_.resta_nel_programma == 1) return false;
    chiudi_finestre_figlie();
    core::forms::CursoreAttesa attesa;
    chiudi_archivi_uscita(ctx_);
    attesa.fine();
    if (ctx_.store && ctx_.azienda_scelta()) ctx_.store->lascia_sessione(ctx_.codice_azienda);
    termina_programma();
    return true;
}

void MDIForm1::applica_parametri_schermo() {
    const auto& p = ctx_.rec_param_lettura;
    Picture5->setVisible(p.mostra_toolbar != 0);
    XPPanel3->setVisible(p.mostra_pannello == 1);
    QColor colore = colore_windows(p.colore_sfondo);
    if (p.mostra_immagine_principale == 1.0) {
        QLinearGradient g(0, 0, 0, 800);
        g.setColorAt(0, colore.lighter(115));
        g.setColorAt(1, colore.darker(110));
        mdi_->setBackground(QBrush(g));
    } else {
        mdi_->setBackground(colore);
    }
}

void MDIForm1::ripristina_geometria() {
    const QByteArray salvata = QSettings().value(CHIAVE_GEOMETRIA).toByteArray();
    if (!salvata.isEmpty() && restoreGeometry(salvata)) return;
    // The first start fills the screen.
    if (QScreen* schermo = screen()) setGeometry(schermo->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
}

void MDIForm1::verifica_carattere_stampa() {
    QStringList famiglie = QFontDatabase::families();
    auto presente = [&](const QString& nome) {
        if (famiglie.contains(nome)) return true;
        // "Courier New" is usually served by a metric-compatible monospace font under another name.
        return nome == "Courier New" && QFontInfo(QFont(nome)).fixedPitch();
    };
    bool parametro = presente(QString::fromStdString(ctx_.carattere_stampa_corrente));
    bool courier = presente("Courier New");
    if (!parametro && courier) ctx_.carattere_stampa_corrente = "Courier New";
    if (!parametro && !courier)
        ctx_.messaggio("Prima di effettuare una stampa selezionare il carattere di stampa", core::MSG_INFORMAZIONE,
                       "ATTENZIONE");
}

bool MDIForm1::carica(const std::string& cartella_dati) {
    ctx_.sistema_operativo = "Linux";
    ctx_.cartella_dati = cartella_dati;
    core::forms::CursoreAttesa attesa;
    ctx_.data_oggi = data_di_oggi();
    // A new data directory gets the files the program ships (the company list among them) and the demo
    // company's files for this year, so that a first user has a company to choose.
    // A folder refused has been said once, with what to do; a company list that will not open, here.
    const bool pronti = prepara_dati_avvio(ctx_);
    if (!pronti || core::apri_file(ctx_, ctx_.hnd_dataz, core::AZIENDE, 113) != core::STATO_OK) {
        attesa.fine();
        if (pronti)
            ctx_.messaggio(std::string("Non è possibile proseguire con il programma. ") + TESTO_VERIFICA_CARTELLA,
                           core::MSG_CRITICO, "");
        termina_programma();
        return false;
    }
    core::apri_file(ctx_, ctx_.hnd_civa, core::CODICI_IVA, 112);
    companies::leggi_parametri(ctx_);
    companies::applica_valori_primo_avvio(ctx_);
    applica_parametri_schermo();
    imposta_stato_avvio(ctx_);
    crea_cartelle(ctx_.cartella_dati);
    attesa.fine();
    for (const char* k : {"v2", "v6"}) abilita_voce(k, true);
    ripristina_geometria();
    show();
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == "Splash") t->close();
    QCoreApplication::processEvents();

    verifica_carattere_stampa();
    if (aggiornamenti_ && aggiornamenti_->aggiornamento_disponibile()) {
        if (ctx_.messaggio("E' disponibile un aggiornamento del programma. Scaricare l'aggiornamento? (Se si sceglie "
                           "di scaricare l'aggiornamento si deve chiudere il programma)",
                           core::MSG_DOMANDA, "") == core::RISPOSTA_SI)
            aggiornamenti_->scarica();
    }
    if (registro_.registrata("SCELTA")) {
        mostra_form("SCELTA", true);
        if (terminato_) return false;
        aggiorna_barra_stato();
        mdi_->setFocus();
    }
    if (ctx_.rec_param_lettura.agenda_all_avvio == 1 && registro_.registrata("AGENDA")) {
        attesa.riprendi();
        mostra_form("AGENDA", false);
        attesa.fine();
    }
    return true;
}

}  // namespace shell::forms
