/*
 * Builds the modal window where a company and a working year are picked, and carries the choice
 * through to an open company. A pick in the company list refills the year list, and a pick in the
 * year list rereads the company. OK opens the choice, asks for the password when one is required,
 * runs the archive update and closes with Accepted. Esc puts back the record copied at
 * construction. One flag, set when the dialog is settled, stops a later OK or Esc from acting
 * again and a close from asking.
 */
#include "shell/forms/scelta.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "core/forms/attesa.h"
#include "core/forms/campi.h"
#include "core/forms/principale.h"
#include "core/messaggi.h"
#include "shell/aggiornamento.h"
#include "shell/avvio.h"
#include "shell/forms/aspetto.h"
#include "shell/forms/pass.h"
#include "shell/informazioni.h"
#include "shell/scelta.h"
#include "core/store/store.h"

namespace shell::forms {

namespace {

// Editable, so the text can be a name or year that is not in the list; NoInsert keeps typed text
// from becoming a new item.
QComboBox* elenco(QWidget* parent, const char* nome) {
    auto* c = new QComboBox(parent);
    c->setObjectName(nome);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

}  // namespace

// The earlier record is copied here, before the preselection at the end of the constructor runs
// the same year listing that a pick does. Copied later, it could no longer serve reject().
SCELTA::SCELTA(core::Contesto& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), azienda_precedente_(ctx.rec_dataz_lettura) {
    setObjectName("SCELTA");
    setWindowTitle("Scelte iniziali");
    setModal(true);
    setFixedSize(px(5895), px(2895));

    Label1 = new QLabel("Azienda", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(px(240), px(240), px(855), px(255));
    Combo1 = elenco(this, "Combo1");
    Combo1->setGeometry(px(240), px(480), px(5415), px(330));
    Label2 = new QLabel("Anno di lavoro", this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(px(240), px(960), px(1575), px(255));
    combo2 = elenco(this, "combo2");
    combo2->setGeometry(px(240), px(1200), px(975), px(330));
    Label3 = new QLabel("Attendere, aggiornamento archivi in corso ...", this);
    Label3->setObjectName("Label3");
    Label3->setGeometry(px(240), px(1800), px(4935), px(255));
    Label3->hide();
    command1 = new QPushButton("OK", this);
    command1->setObjectName("command1");
    command1->setGeometry(px(2213), px(2280), px(1455), px(375));
    // The rebuild wipes every company: it runs only on a new data directory, never from here.
    Command2 = new QPushButton("Command2", this);
    Command2->setObjectName("Command2");
    Command2->setGeometry(px(120), px(2280), px(1215), px(375));
    Command2->hide();
    Command2->setEnabled(false);
    setTabOrder(command1, Combo1);
    setTabOrder(Combo1, combo2);

    connect(Combo1, &QComboBox::activated, this, [this] { elenca_anni_lavoro(true); });
    core::forms::controlla_all_uscita(Combo1, [this] {
        elenca_anni_lavoro(false);
        return true;
    });
    connect(combo2, &QComboBox::activated, this, [this] { rileggi_azienda(true); });
    core::forms::controlla_all_uscita(combo2, [this] {
        rileggi_azienda(false);
        return true;
    });
    connect(command1, &QPushButton::clicked, this, &SCELTA::conferma_scelta);
    // Enter presses "OK" wherever the focus is: in a list whose text is selected, the list's inline completion
    // would take it for itself.
    for (Qt::Key tasto : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(tasto, this), &QShortcut::activated, this, &SCELTA::premi_ok);

    // Company names by the name index, and the company of the last exit preselected with its years.
    std::vector<std::string> nomi;
    if (ctx_.hnd_dataz.aperto()) nomi = nomi_aziende(ctx_.hnd_dataz);
    for (const auto& n : nomi) Combo1->addItem(QString::fromStdString(n));
    int scelta = azienda_preselezionata(nomi, prima_riga(percorso_www(ctx_)));
    Combo1->setCurrentIndex(scelta);
    // QComboBox::activated fires on a user's pick, not on setCurrentIndex, so the years of the
    // preselected company are listed by hand.
    if (scelta >= 0) elenca_anni_lavoro(true);
}

void SCELTA::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    centra_sullo_schermo(this);
    command1->setFocus();
}

void SCELTA::elenca_anni_lavoro(bool dopo_scelta) {
    const std::string nome = Combo1->currentText().toStdString();
    // An emptied company box returns before the clear below, so the years already shown stay.
    if (nome.empty()) return;
    // Must be read before clear(), which also empties the edit text.
    const QString prima = combo2->currentText();
    combo2->clear();
    auto anni =
        shell::elenca_anni_lavoro(ctx_, nome, dopo_scelta ? POSIZIONE_ANNI_SCELTA : POSIZIONE_ANNI_USCITA);
    for (const auto& a : anni) combo2->addItem(QString::fromStdString(a));
    int i = anno_predefinito(anni, anno_corrente(ctx_), dopo_scelta);
    // Without a default the year shown before stays, as long as this company has it.
    if (i < 0) i = combo2->findText(prima);
    // Adding the first item to an empty list selects it by itself, so an index of -1 still has
    // work to do here: it leaves no year chosen. If 2023 was shown and is the third item of the
    // new list, findText gives 2 and 2023 stays.
    combo2->setCurrentIndex(i);
}

void SCELTA::rileggi_azienda(bool dopo_scelta) {
    shell::rileggi_azienda(ctx_, Combo1->currentText().toStdString(), combo2->currentText().toStdString(),
                           dopo_scelta ? POSIZIONE_RILEGGI_SCELTA : POSIZIONE_RILEGGI_USCITA);
}

void SCELTA::conferma_scelta() {
    if (scaricata_) return;
    // Any outcome but Aperta leaves the dialog open with both texts intact, so the user can
    // correct them and press OK again.
    if (apri_scelta(ctx_, Combo1->currentText().toStdString(), combo2->currentText().toStdString()) !=
        EsitoConferma::Aperta)
        return;
    if (auto* p = core::forms::principale()) p->aggiorna_barra_stato();

    if (richiede_password(ctx_)) {
        PASS pass(ctx_, this);
        // A wrong sixth entry or closing it has ended the program.
        if (pass.exec() != QDialog::Accepted) {
            // Goes through scarica() and not reject(), so the earlier company is neither put back
            // nor reopened.
            scarica(QDialog::Rejected);
            return;
        }
    }

    AvvisiAggiornamento avvisi;
    core::forms::CursoreAttesa attesa(false);
    // The callbacks hold `attesa` by reference, so it has to live until aggiorna_archivi returns.
    avvisi.inizio_giornale = [this, &attesa] {
        Label3->show();
        attesa.riprendi();
        // Lets the label paint before the long work goes on in this same thread. User input is
        // held back, or a second Enter could start conferma_scelta again inside the first.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    avvisi.fine_giornale = [&attesa] { attesa.fine(); };
    avvisi.errore_giornale = [this, &attesa] {
        Label3->hide();
        attesa.fine();
    };
    const PassiAggiornamento passi = aggiorna_archivi(ctx_, avvisi);

    mostra_informazione("SUGGER6", MARCATORE_SUGGER6);
    mostra_informazione("INFO5", MARCATORE_INFO5);
    // A postponed journal leaves the version unwritten.
    if (!passi.giornale_rinviato) scrivi_versione(ctx_);
    scarica(QDialog::Accepted);
}

void SCELTA::premi_ok() {
    command1->setFocus(Qt::OtherFocusReason);
    command1->click();
}

void SCELTA::mostra_informazione(const char* form, const char* marcatore) {
    MostraInformazione come = come_mostrare(percorso_marcatore(ctx_, marcatore));
    if (come == MostraInformazione::Nessuna) return;
    if (auto* p = core::forms::principale()) p->mostra_form(form, come == MostraInformazione::Modale);
}

void SCELTA::scarica(int risultato) {
    // Set before done(), so that an event arriving while the dialog closes already finds it
    // settled.
    scaricata_ = true;
    done(risultato);
}

void SCELTA::reject() {
    if (scaricata_) return;
    // The record goes back first, because riapri_scelta receives nothing but the context.
    ctx_.rec_dataz_lettura = azienda_precedente_;
    riapri_scelta(ctx_);
    scarica(QDialog::Rejected);
}

// QDialog's own closeEvent would call reject(); this one does not pass on to it, so closing the
// frame does not restore the earlier company.
void SCELTA::closeEvent(QCloseEvent* e) {
    // Closed by its frame: the program ends at once without the exit routine, but only once the user says so,
    // as closing the main window with a window open asks.
    if (!scaricata_) {
        ctx_.beep();
        if (ctx_.messaggio(TESTO_TERMINA_DALLA_SCELTA, core::MSG_DOMANDA_NO, "") != core::RISPOSTA_SI) {
            e->ignore();
            return;
        }
    }
    termina_se_chiusa(this, scaricata_);
    e->accept();
}

}  // namespace shell::forms
