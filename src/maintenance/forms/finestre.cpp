/*
 * Five modal dialogs gather the user's choices, hand them to the maintenance functions and turn
 * the outcome into a focus change, a list of lines or a closed window. Backup and restore run
 * inside the click handler and report through callbacks that move the progress bar and ask for the
 * next disk. A backup to CD has a second phase: once the archive is ready, its write is started
 * and a timer polls it until it completes or fails, and only a completed write is registered. The
 * folder chooser returns its result through the shared context, where the restore window reads it.
 */
#include "maintenance/forms/finestre.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "companies/comuni.h"
#include "companies/forms/chiedi_password.h"
#include "core/forms/attesa.h"
#include "core/forms/pulsanti.h"
#include "maintenance/backup.h"
#include "maintenance/forms/cartelle.h"
#include "maintenance/indici.h"
#include "maintenance/progressivi.h"
#include "maintenance/ripristino.h"
#include "shell/scelta.h"

namespace maintenance::forms {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

template <class T>
T* nominato(T* w, const char* nome) {
    w->setObjectName(nome);
    return w;
}

// Builds the callbacks for a long operation running in the window's own thread. They keep the
// bar's pointer and a reference to the context, so both must outlive the returned object.
EventiZip eventi_finestra(QWidget* finestra, QProgressBar* barra, core::Contesto& ctx) {
    EventiZip e;
    e.avanzamento = [barra](int p) {
        // QProgressBar ignores a value outside its range, so an overshoot such as 104 is brought
        // to 100 instead of leaving the bar where it was.
        barra->setValue(std::clamp(p, 0, 100));
        // The operation holds the event loop, so the bar is repainted from here. User input stays
        // queued meanwhile, which keeps a second click on OK from starting the operation again
        // inside itself.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    e.chiedi_disco = [&ctx](int disco) {
        // Any answer other than OK reaches the caller as false.
        return ctx.messaggio(testo_messaggio_zip(0, disco), core::MSG_INFORMAZIONE, "Brixo") == core::RISPOSTA_OK;
    };
    (void)finestra;
    return e;
}

}  // namespace

// Ties each form name to a factory. The windows are created without a parent, so Qt's parent
// ownership does not free them.
void registra(core::forms::RegistroForm& r) {
    r.registra("BACK1", [](core::Contesto& c) -> QWidget* { return new BACK1(c); });
    r.registra("BACK2", [](core::Contesto& c) -> QWidget* { return new BACK2(c); });
    r.registra("VALL2", [](core::Contesto& c) -> QWidget* { return new VALL2(c); });
    r.registra("RICO", [](core::Contesto& c) -> QWidget* { return new RICO(c); });
    r.registra("SCANN2", [](core::Contesto& c) -> QWidget* { return new SCANN2(c); });
}

// Builds the window, then fills it in dependent steps: companies, years of the current company,
// writers, CD option, target folder and, last, the file name, which is made from the company and
// year selected by then.
BACK1::BACK1(core::Contesto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("BACK1");
    setWindowTitle("Backup archivi");
    setModal(true);
    Combo1 = nominato(new QComboBox(this), "Combo1");
    combo2 = nominato(new QComboBox(this), "combo2");
    Text1 = nominato(new QLineEdit(this), "Text1");
    Drive1 = nominato(new QComboBox(this), "Drive1");
    Dir1 = nominato(new QTreeView(this), "Dir1");
    cartelle_ = new ElencoCartelle(Drive1, Dir1, this);
    check2 = nominato(new QCheckBox("Backup degli archivi comuni", this), "check2");
    check2->setChecked(true);
    Check1 = nominato(new QCheckBox("Multivolume", this), "Check1");
    Check3 = nominato(new QCheckBox("Backup di tutti gli archivi della directory di Brixo ", this), "Check3");
    Check4 = nominato(new QCheckBox("Backup su masterizzatore ", this), "Check4");
    cboDevices = nominato(new QComboBox(this), "cboDevices");
    cboWriteSpeed = nominato(new QComboBox(this), "cboWriteSpeed");
    text90 = nominato(new QLineEdit(this), "text90");
    ProgressBar1 = nominato(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    Label50 = nominato(new QLabel(this), "Label50");
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    // These labels are made by hand and kept in lists because opzione_cd() enables and disables
    // them together with their fields.
    auto etichetta = [this](const char* testo, QWidget* campo) {
        auto* e = new QLabel(testo, this);
        e->setBuddy(campo);
        return e;
    };
    etichette_cartella_ = {etichetta("Unità", Drive1), etichetta("Directory", Dir1)};
    etichette_cd_ = {etichetta("Drive", cboDevices), etichetta("Velocità", cboWriteSpeed),
                     etichetta("Etichetta di volume", text90)};
    auto* modulo = new QFormLayout;
    modulo->addRow("Azienda", Combo1);
    modulo->addRow("Anno", combo2);
    modulo->addRow("Nome file di backup", Text1);
    modulo->addRow(etichette_cartella_[0], Drive1);
    modulo->addRow(etichette_cartella_[1], Dir1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(modulo);
    for (QWidget* w : std::initializer_list<QWidget*>{check2, Check1, Check3, Check4}) l->addWidget(w);
    auto* modulo_cd = new QFormLayout;
    modulo_cd->addRow(etichette_cd_[0], cboDevices);
    modulo_cd->addRow(etichette_cd_[1], cboWriteSpeed);
    modulo_cd->addRow(etichette_cd_[2], text90);
    l->addLayout(modulo_cd);
    for (QWidget* w : std::initializer_list<QWidget*>{ProgressBar1, Label50}) l->addWidget(w);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    timer_ = new QTimer(this);
    // During a disc write the state is read ten times a second; the timer is started only by
    // avvia_scrittura().
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &BACK1::controlla_scrittura);

    if (ctx_.hnd_dataz.aperto())
        for (const auto& n : shell::nomi_aziende(ctx_.hnd_dataz)) Combo1->addItem(q(n));
    // activated() and clicked() answer the user, not changes made with setCurrentIndex() or
    // setChecked(). That is why this constructor calls scegli_azienda(), scegli_masterizzatore()
    // and opzione_cd() itself after setting the initial values.
    connect(Combo1, &QComboBox::activated, this, &BACK1::scegli_azienda);
    connect(combo2, &QComboBox::activated, this, &BACK1::aggiorna_nome);
    // Ticking puts the fixed name for a full backup in the field; unticking works the name out
    // again from the company and year shown.
    connect(Check3, &QCheckBox::clicked, this, [this](bool tutti) {
        Text1->setText(tutti ? NOME_BACKUP_TUTTI
                             : q(nome_backup_senza_tutti(Combo1->currentText().toStdString(),
                                                         combo2->currentText().toStdString())));
    });
    connect(Check4, &QCheckBox::clicked, this, &BACK1::opzione_cd);
    connect(cboDevices, &QComboBox::activated, this, &BACK1::scegli_masterizzatore);
    connect(command1, &QPushButton::clicked, this, &BACK1::esegui);
    core::forms::pulsante_annulla(Command2, this);
    // findText() gives -1 when the current company is not listed; the year list then stays empty
    // until the user picks a company.
    int corrente = Combo1->findText(q(ctx_.rec_dataz_lettura.ragione_sociale));
    if (corrente >= 0) {
        Combo1->setCurrentIndex(corrente);
        scegli_azienda();
    }
    // scegli_azienda() has preferred the calendar year; the working year replaces it when the
    // company has it.
    int anno = combo2->findText(q(ctx_.anno_lavoro));
    if (anno >= 0) combo2->setCurrentIndex(anno);
    // The writers: the system's, then the file-backed drive of the settings.
    cd_ = std::make_unique<ScritturaCD>();
    masterizzatori_ = elenco_masterizzatori(QSettings().value(CHIAVE_UNITA_FILE).toString().toStdString());
    for (const auto& m : masterizzatori_) cboDevices->addItem(q(m.etichetta()));
    // The list can be empty. masterizzatore_ then stays at -1 and esegui() sets no writer in the
    // request.
    if (cboDevices->count() > 0) {
        cboDevices->setCurrentIndex(0);
        scegli_masterizzatore(0);
    }
    // Brings the fields in line with Check4, which starts unticked: folder lists enabled, CD
    // fields greyed.
    opzione_cd(false);
    cartelle_->apri(QDir::homePath());
    aggiorna_nome();
}

void BACK1::apri_cartella(const QString& cartella) { cartelle_->apri(cartella); }
QString BACK1::cartella_corrente() const { return cartelle_->corrente(); }
// The running timer is the only mark of a write in progress, so starting or stopping it also
// decides whether reject() may close the window.
bool BACK1::in_scrittura() const { return timer_->isActive(); }

// Escape and the window's close button also arrive here in a QDialog, so disabling Command2 alone
// would not keep the window open.
void BACK1::reject() {
    // The disc write cannot be left behind: the window stays until it ends.
    if (!in_scrittura()) QDialog::reject();
}

// Takes writer `i` and rebuilds the speed list for it. masterizzatore_ ends as `i` only if the
// index is in range and the drive was obtained, otherwise as -1; the range test comes first
// because it guards the vector access.
void BACK1::scegli_masterizzatore(int i) {
    masterizzatore_ = i >= 0 && i < static_cast<int>(masterizzatori_.size()) &&
                              cd_->scegli(masterizzatori_[static_cast<std::size_t>(i)].indirizzo)
                          ? i
                          : -1;
    cboWriteSpeed->clear();
    // Without a writer the highest speed counts as 0, which gives an empty list and so the single
    // "Default" entry.
    auto velocita = velocita_scrittura(masterizzatore_ >= 0 ? cd_->velocita_massima() : 0);
    if (velocita.empty()) cboWriteSpeed->addItem("Default", 0);
    // The number travels as item data and the text is for display only: a speed of 16 shows "16x"
    // and stores 16. avvia_scrittura() reads the data, where 0 stands for the drive's default.
    for (int v : velocita) cboWriteSpeed->addItem(QString::number(v) + "x", v);
    cboWriteSpeed->setCurrentIndex(0);
}

// Switches between the two targets: either the CD fields or the folder lists are enabled, and the
// other group is greyed.
void BACK1::opzione_cd(bool cd) {
    const QString grigio = "background-color: #E0E0E0;";
    for (QWidget* w : std::initializer_list<QWidget*>{cboDevices, cboWriteSpeed, text90}) {
        w->setEnabled(cd);
        w->setStyleSheet(cd ? QString() : grigio);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Drive1, Dir1}) {
        w->setEnabled(!cd);
        w->setStyleSheet(cd ? grigio : QString());
    }
    for (QLabel* e : etichette_cd_) e->setEnabled(cd);
    for (QLabel* e : etichette_cartella_) e->setEnabled(!cd);
    // A backup to CD is never multivolume, so the box is cleared before it is locked; a disabled
    // box would otherwise keep its tick.
    if (cd) Check1->setChecked(false);
    Check1->setEnabled(!cd);
}

// Reloads the years of the chosen company and then the proposed file name.
void BACK1::scegli_azienda() {
    if (Combo1->currentText().isEmpty()) return;
    // Emptied before the lookup, so a failed one leaves no years of the previous company on show.
    // In that case the file name is not recomputed.
    combo2->clear();
    std::string codice;
    if (companies::codice_da_nome(ctx_.hnd_dataz, Combo1->currentText().toStdString(), codice) != core::STATO_OK) {
        return;
    }
    for (const auto& a : companies::anni_azienda(*ctx_.store, codice)) combo2->addItem(q(a));
    // If the current year is missing, the selection stays on the first year added, as QComboBox
    // selects the first item put into an empty list.
    int oggi = combo2->findText(QString::number(QDate::currentDate().year()));
    if (oggi >= 0) combo2->setCurrentIndex(oggi);
    aggiorna_nome();
}

// Replaces whatever the name field holds, including a name typed by the user.
void BACK1::aggiorna_nome() {
    Text1->setText(q(nome_backup_predefinito(Combo1->currentText().toStdString(), combo2->currentText().toStdString())));
}

// Turns the fields into a request and runs the backup to its end before returning. For a CD backup
// a successful outcome means only that the archive exists; the disc write then starts and goes on
// after this method has returned.
void BACK1::esegui() {
    ProgressBar1->setValue(0);
    RichiestaBackup r;
    r.azienda = Combo1->currentText().toStdString();
    r.anno = combo2->currentText().toStdString();
    r.nome = Text1->text().toStdString();
    r.cartella = cartella_corrente().toStdString();
    r.comuni = check2->isChecked();
    r.tutti = Check3->isChecked();
    r.cd = Check4->isChecked();
    if (r.cd) {
        Check1->setChecked(false);
        // A writer that could not be taken is not passed on, even though its name is still shown
        // in the list.
        if (masterizzatore_ >= 0) r.masterizzatore = cd_.get();
        Label50->setText("Compressione file");
        // The compression blocks this thread, so the label is painted now rather than at the next
        // pass of the event loop.
        repaint();
    }
    // Read after the CD branch, which may just have cleared the box.
    r.multivolume = Check1->isChecked();
    core::forms::CursoreAttesa attesa;
    auto esito = esegui_backup(ctx_, r, eventi_finestra(this, ProgressBar1, ctx_),
                               companies::forms::verifica_password_interattiva(this));
    attesa.fine();
    ProgressBar1->setValue(0);
    Label50->clear();
    // For a missing or invalid name the user is put back on the field to correct.
    if (esito.esito == EsitoBackup::NomeMancante || esito.esito == EsitoBackup::NomeNonValido) Text1->setFocus();
    if (r.cd && esito.esito == EsitoBackup::Effettuato) {
        // The request and outcome are locals, while the write ends in a later timer call; the
        // copies give controlla_scrittura() what it needs to register the backup.
        scrittura_ = r;
        esito_scrittura_ = esito;
        avvia_scrittura();
    }
}

// Locks the window and starts the write. The wait cursor set here is taken off by hand on each way
// out: below if the start fails, otherwise in controlla_scrittura() when the write ends.
void BACK1::avvia_scrittura() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    command1->setEnabled(false);
    Command2->setEnabled(false);
    Label50->setText("Scrittura su disco");
    repaint();
    int velocita = cboWriteSpeed->currentData().toInt();
    // On the disc the archive gets the request's name plus ".zip": "dati" becomes "dati.zip",
    // whatever the path of the archive file.
    if (!cd_->avvia(esito_scrittura_.archivio, scrittura_.nome + ".zip", text90->text().toStdString(), velocita)) {
        QApplication::restoreOverrideCursor();
        ctx_.messaggio(TESTO_SCRITTURA_NON_AVVIATA, core::MSG_CRITICO, "");
        fine_scrittura();
        return;
    }
    // From here in_scrittura() is true and reject() does nothing.
    timer_->start();
}

// Runs at each timer tick. While the write is in progress it only moves the bar; the first other
// state ends the polling and is handled once.
void BACK1::controlla_scrittura() {
    auto a = cd_->controlla();
    if (a.stato == ScritturaCD::Stato::InCorso) {
        ProgressBar1->setValue(std::clamp(a.percento, 0, 100));
        return;
    }
    // Stopped before any message is shown: a message box runs its own event loop, in which further
    // ticks would enter this method again.
    timer_->stop();
    QApplication::restoreOverrideCursor();
    if (a.stato == ScritturaCD::Stato::Completata) {
        ProgressBar1->setValue(ProgressBar1->maximum());
        // The backup counts as made once it is on the disc.
        registra_backup(ctx_, scrittura_, esito_scrittura_.codice);
        ctx_.messaggio(TESTO_SCRITTURA_COMPLETATA, core::MSG_INFORMAZIONE, "");
        fine_scrittura();
        // The writer is given back only after a completed write. scegli_masterizzatore() then
        // takes it again with the same index and also resets the speed list to its first entry.
        cd_->concludi();
        // The writer is taken again for the next backup.
        scegli_masterizzatore(masterizzatore_);
    } else {
        // On failure the backup is not registered and the writer stays held, so its last report
        // can still be read for the text.
        ctx_.messaggio(descrivi_errore_masterizzatore(a.tipo, a.codice, cd_->errore_esteso()), core::MSG_ATTENZIONE,
                       TITOLO_SCRITTURA_FALLITA);
        fine_scrittura();
    }
}

// Shared ending for a failed start, a failed write and a completed one. The cursor and the timer
// are not touched here; the callers have already dealt with them.
void BACK1::fine_scrittura() {
    command1->setEnabled(true);
    Command2->setEnabled(true);
    Label50->clear();
    ProgressBar1->setValue(0);
}

BACK2::BACK2(core::Contesto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("BACK2");
    setWindowTitle("Ripristino archivi");
    setModal(true);
    text1 = nominato(new QLineEdit(this), "text1");
    Command1 = core::forms::pulsante(this, "&Sfoglia", "Command1");
    Option1 = nominato(new QRadioButton("Posizione originale", this), "Option1");
    Option2 = nominato(new QRadioButton("Directory alternativa", this), "Option2");
    Option1->setChecked(true);
    text2 = nominato(new QLineEdit(this), "text2");
    // Set by hand because Option2 starts unticked and has not emitted toggled(); the connection
    // made below takes over from the first change.
    text2->setEnabled(false);
    Command4 = core::forms::pulsante(this, "S&foglia", "Command4");
    // A check box does not wrap its text: the explanation goes under it, wrapped, so the window fits the screen.
    Check1 = nominato(new QCheckBox("Ripristina dati elenco aziende:", this), "Check1");
    Check1->setChecked(true);
    auto* spiegazione = new QLabel(
        "questa funzione effettua il ripristino anche dei file delle scelte iniziali relativi a tutte le aziende "
        "aperte nel programma. Tale funzione non deve essere selezionata se sono state create o cancellate altre "
        "aziende dopo aver eseguito la copia di backup. Per ulteriori informazioni consultare il manuale d'uso.",
        this);
    spiegazione->setWordWrap(true);
    auto* Label2 = nominato(new QLabel("Attenzione: gli archivi saranno sostituiti con quelli di backup", this), "Label2");
    ProgressBar1 = nominato(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    command2 = core::forms::pulsante(this, "OK", "command2");
    Command3 = core::forms::pulsante(this, "&Annulla", "Command3");
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel("Unità e nome file di backup", this));
    l->addWidget(text1);
    l->addWidget(Command1);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Option1, Option2, text2, Command4, Check1, spiegazione, Label2, ProgressBar1})
        l->addWidget(w);
    l->addLayout(core::forms::riga_pulsanti({command2, Command3}));
    connect(Option2, &QRadioButton::toggled, text2, &QWidget::setEnabled);
    connect(Command1, &QPushButton::clicked, this, [this] {
        // A cancelled file dialog returns an empty string, which also empties the field.
        text1->setText(QFileDialog::getOpenFileName(this, QString(), QString(), "Backup(*.zip)"));
    });
    // The chooser's result is read from the context rather than from exec(): OK stores the folder
    // there and Command2 empties it, so pressing Command2 clears text2.
    connect(Command4, &QPushButton::clicked, this, [this] {
        SCANN2 scelta(ctx_, this);
        scelta.exec();
        text2->setText(q(ctx_.percorso_immagine));
    });
    connect(command2, &QPushButton::clicked, this, &BACK2::esegui);
    core::forms::pulsante_annulla(Command3, this);
}

// Runs the restore with the values on screen and decides from the outcome whether the window may
// close.
void BACK2::esegui() {
    // Filled by position: archive, alternative folder wanted, that folder, company list too. The
    // order has to follow the fields of the structure.
    RichiestaRipristino r{text1->text().toStdString(), Option2->isChecked(), text2->text().toStdString(),
                          Check1->isChecked()};
    core::forms::CursoreAttesa attesa;
    auto esito = esegui_ripristino(ctx_, r, eventi_finestra(this, ProgressBar1, ctx_),
                                   companies::forms::verifica_password_interattiva(this));
    attesa.fine();
    switch (esito.esito) {
        case EsitoRipristino::ArchivioMancante:
            text1->setFocus();
            break;
        case EsitoRipristino::CartellaMancante:
            text2->setFocus();
            break;
        // A refusal leaves the window open with its fields as they were.
        case EsitoRipristino::Rifiutato:
            break;
        // Every outcome not listed above closes the window.
        default:
            accept();
    }
}

VALL2::VALL2(core::Contesto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("VALL2");
    setWindowTitle("Ricostruzione indici archivi");
    setModal(true);
    auto* Label2 = nominato(
        new QLabel("Questa operazione deve essere effettuata solo se si sono riscontrati problemi negli archivi", this),
        "Label2");
    Label2->setWordWrap(true);
    List1 = nominato(new QListWidget(this), "List1");
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    auto* l = new QVBoxLayout(this);
    l->addWidget(Label2);
    l->addWidget(List1);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    connect(command1, &QPushButton::clicked, this, &VALL2::esegui);
    core::forms::pulsante_annulla(Command2, this);
}

// Rebuilds the indexes and lists the lines returned. The window closes by itself only if the
// rebuild ran without errors; otherwise it stays, so the lines can be read and OK pressed again.
void VALL2::esegui() {
    List1->clear();
    core::forms::CursoreAttesa attesa;
    StrumentiStore strumenti(*ctx_.store);
    auto esito = ricostruisci_indici(ctx_, strumenti);
    attesa.fine();
    for (const auto& r : esito.righe) List1->addItem(q(r));
    if (esito.eseguita && esito.errori == 0) accept();
}

RICO::RICO(core::Contesto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("RICO");
    setWindowTitle("Ricostruzione progressivi");
    setModal(true);
    auto* Label1 = nominato(new QLabel("Ricostruzione dei progressivi del piano dei conti", this), "Label1");
    ProgressBar1 = nominato(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    auto* l = new QVBoxLayout(this);
    l->addWidget(Label1);
    l->addWidget(ProgressBar1);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    connect(command1, &QPushButton::clicked, this, &RICO::esegui);
    core::forms::pulsante_annulla(Command2, this);
}

// Runs the rebuild, drawing its progress, and closes the window as soon as it returns.
void RICO::esegui() {
    core::forms::CursoreAttesa attesa;
    ricostruisci_progressivi(ctx_, [this](double valore, double massimo) {
        // A maximum of zero or less is not applied, since a range of 0 to 0 would turn the bar
        // into a busy indicator.
        if (massimo > 0) ProgressBar1->setMaximum(static_cast<int>(massimo));
        // Capped because the bar ignores values above its maximum: with a maximum of 250, a value
        // of 300 shows as 250.
        ProgressBar1->setValue(std::min(static_cast<int>(valore), ProgressBar1->maximum()));
    });
    attesa.fine();
    accept();
}

SCANN2::SCANN2(core::Contesto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName("SCANN2");
    setWindowTitle("Selezione directory");
    setModal(true);
    Drive1 = nominato(new QComboBox(this), "Drive1");
    Dir1 = nominato(new QTreeView(this), "Dir1");
    cartelle_ = new ElencoCartelle(Drive1, Dir1, this);
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel("Unità", this));
    l->addWidget(Drive1);
    l->addWidget(new QLabel("Directory", this));
    l->addWidget(Dir1);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));
    // Opens at the images folder of the parameters, whichever form asks; a missing folder leaves it at the root.
    apri_cartella(q(ctx_.rec_param_lettura.cartella_immagini));
    // The path is stored before accept(), because the caller reads it once exec() has returned.
    connect(command1, &QPushButton::clicked, this, [this] {
        ctx_.percorso_immagine = cartella_corrente().toStdString();
        accept();
    });
    // Has its own handler because cancelling must also empty the path; otherwise the caller would
    // pick up an earlier choice.
    connect(Command2, &QPushButton::clicked, this, [this] {
        ctx_.percorso_immagine.clear();
        reject();
    });
}

// These three only forward to the drive and folder pair, which holds the selection; the window
// keeps no copy of the path.
void SCANN2::apri_cartella(const QString& cartella) { cartelle_->apri(cartella); }
QString SCANN2::cartella_corrente() const { return cartelle_->corrente(); }
void SCANN2::scegli_unita(int i) { cartelle_->scegli_unita(i); }

}  // namespace maintenance::forms
