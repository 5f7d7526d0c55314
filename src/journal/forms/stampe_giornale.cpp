/*
 * Turns the fields of the print windows into documents on vsp_, the print control that FormStampa
 * owns and its subclasses share. A print takes one of two paths: concludi() finishes one that
 * stores nothing here, while definitiva() runs one that is recorded in the book, through
 * core::stampa_definitiva. On both, preview mode is set before the document is made and switched
 * off afterwards. STGC also keeps the counters its fields were filled from, hands them to the
 * definitive print, and refills its fields from the outcome.
 */
#include "journal/forms/stampe_giornale.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "core/controlli.h"
#include "core/forms/attesa.h"
#include "core/forms/chiusura.h"
#include "core/forms/anteprima.h"
#include "core/forms/pulsanti.h"
#include "core/forms/renderer.h"
#include "journal/colonne.h"
#include "journal/forms/date_anno.h"
#include "journal/libro_giornale.h"
#include "journal/stampe.h"
#include "journal/vista.h"

namespace journal::forms {

namespace {

// In Qt's date format MM is the month; mm would give the minutes.
std::string oggi() { return QDate::currentDate().toString("dd/MM/yyyy").toStdString(); }

// The pattern accepts zero digits too, so an empty field is valid and the later number conversions
// read it as 0. The validator is a child of the field and is deleted with it.
QLineEdit* campo_cifre(QWidget* padre, const char* nome, int cifre) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(nome);
    c->setMaxLength(cifre);
    c->setValidator(new QRegularExpressionValidator(QRegularExpression(QString("\\d{0,%1}").arg(cifre)), c));
    return c;
}

using core::forms::casella;

}  // namespace

// vsp_ receives the raw pointer of stampante_, so stampante_ must stay declared before it in the
// class: it is then built first and destroyed last.
FormStampa::FormStampa(core::Contesto& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), stampante_(std::make_unique<core::forms::StampanteQt>(this)),
      vsp_(ctx, stampante_.get()) {}

FormStampa::~FormStampa() = default;

// The hourglass ends before the preview opens, since the user works in that window. Preview mode
// is switched off last because the preview still shows what vsp_ holds, and on the failed path as
// well.
void FormStampa::concludi(core::forms::CursoreAttesa& attesa, bool anteprima, bool stampata) {
    attesa.fine();
    if (anteprima && stampata) core::forms::mostra_anteprima(ctx_, vsp_, this);
    vsp_.anteprima(false);
}

EsitoDefinitiva FormStampa::definitiva(core::Definitiva& d, bool anteprima,
                                       const std::function<bool(core::forms::CursoreAttesa&)>& prepara) {
    // The document control is attached before the sequence starts, because both steps passed to it
    // work on vsp_: the first makes the document, the second sends it out.
    d.documento_su(vsp_);
    const EsitoDefinitiva esito = core::stampa_definitiva(
        ctx_, d,
        [&] {
            // Once the book's state is read again and a reprint is settled, before the hourglass.
            core::forms::CursoreAttesa attesa;
            // attesa lives just as long as this step, so it is gone before the next one opens a
            // preview or prints.
            return prepara(attesa);
        },
        [&] {
            // The result tells the sequence whether the document really went out, which for a
            // preview is what the preview window reports.
            const bool uscito = anteprima ? core::forms::mostra_anteprima(ctx_, vsp_, this) : vsp_.stampa_documento();
            vsp_.anteprima(false);
            return uscito;
        });
    // A document made and left unsent (not made whole, or its record refused it) goes no further.
    vsp_.anteprima(false);
    // Without such a text the page boxes keep what the user chose.
    if (!d.fuori_seguito_detto().empty()) proponi_fogli_libro(d);
    return esito;
}

// The pointers are borrowed: the boxes belong to the subclass window as its children. A form that
// does not call this leaves them null, and proponi_fogli_libro then does nothing.
void FormStampa::caselle_fogli(QCheckBox* intestazione, QCheckBox* numera, QLineEdit* prima_pagina) {
    intestazione_ = intestazione;
    numera_ = numera;
    prima_pagina_ = prima_pagina;
}

// Puts the book's own page numbering back in the boxes. With a last page of 12 the field shows 13;
// with 0 it keeps its text.
void FormStampa::proponi_fogli_libro(const core::Definitiva& d) {
    const std::optional<core::FogliLibro> fogli = d.fogli_libro();
    if (!fogli || !numera_) return;
    // The heading is ticked before the numbering: in STGC, ticking it enables the numbering box,
    // which would otherwise stay disabled.
    if (fogli->numerati) intestazione_->setChecked(true);
    numera_->setChecked(fogli->numerati);
    // Also when unnumbered: ticked again, the numbering goes on from there.
    if (fogli->ultima_pagina > 0) prima_pagina_->setText(QString::number(fogli->ultima_pagina + 1));
}

// Receives the keys that the focused field leaves unhandled. Escape closes the window and goes no
// further; other keys take the usual course.
void FormStampa::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        core::forms::chiudi_form(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---- STGC

STGC::STGC(core::Contesto& ctx, QWidget* parent) : FormStampa(ctx, parent) {
    setObjectName("STGC");
    setWindowTitle("Stampa giornale di contabilità");
    // Left untouched, the first date is the first day the book has not printed.
    Text1 = campo_data_anno(
        ctx, this, "Text1",
        [this] { return dalla_proposta_.empty() ? core::oggi_se_nell_anno_di_lavoro(ctx_) : dalla_proposta_; },
        [this] { return controlla_campo(Text1, core::forms::ControlloData::esercizio); });
    // The proposal is a function, not a value, so it gives the first date as it stands when asked
    // for, not as it was when the window was built.
    text2 = campo_data_anno(ctx, this, "text2", [this] { return Text1->testo().toStdString(); });
    Label4 = new QLabel(this);
    Label4->setObjectName("Label4");
    // Nine digits at most: 999999999 still fits an int, so the toInt in stampa cannot overflow.
    // The same holds for text10.
    text3 = campo_cifre(this, "text3", 9);
    Check4 = casella(this, "Numerazione fogli dal n.:", "Check4");
    text10 = campo_cifre(this, "text10", 9);
    Check5 = casella(this, QString::fromStdString("Stampa: " + ctx.anno_lavoro + "/numero"), "Check5");
    Check3 = casella(this, "Intestazione azienda ", "Check3");
    Check2 = casella(this, "Anteprima di stampa", "Check2");
    Check1 = casella(this, "Stampa definitiva", "Check1");
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    // These starting states are set by hand because the handlers are connected further down: with
    // Check4 unticked, the page number and Check5 must be disabled.
    Check3->setChecked(true);
    text10->setEnabled(false);
    Check5->setEnabled(false);

    // Pages can be numbered only under the heading. Unticking Check3 unticks Check4, whose own
    // handler then disables text10 and unticks and disables Check5, so one click clears the whole
    // chain.
    connect(Check3, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) Check4->setChecked(false);
        Check4->setEnabled(on);
    });
    connect(Check4, &QCheckBox::toggled, this, [this](bool on) {
        text10->setEnabled(on);
        if (!on) Check5->setChecked(false);
        Check5->setEnabled(on);
    });
    caselle_fogli(Check3, Check4, text10);
    // Must follow the connections above: proponi ticks Check4 and leaves it to the toggled handler
    // to enable text10 and Check5.
    proponi(leggi_stato_giornale(ctx).letti);
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel("Dalla data:", this), 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(new QLabel("Alla data:", this), 1, 0);
    g->addWidget(text2, 1, 1);
    g->addWidget(new QLabel("Data ultima stampa:", this), 2, 0);
    g->addWidget(Label4, 2, 1);
    g->addWidget(new QLabel("Numero progr.:", this), 3, 0);
    g->addWidget(text3, 3, 1);
    g->addWidget(Check4, 4, 0);
    g->addWidget(text10, 4, 1);
    g->addWidget(Check5, 5, 0, 1, 2);
    g->addWidget(Check3, 6, 0, 1, 2);
    g->addWidget(Check2, 7, 0, 1, 2);
    g->addWidget(Check1, 8, 0, 1, 2);
    g->addLayout(core::forms::riga_pulsanti({command1, Command2}), 9, 0, 1, 2);
    // This order differs from the layout: the number fields come before the boxes. While text10 is
    // disabled, Tab passes over it.
    const std::array<QWidget*, 11> tab{Text1, text2, text3, text10, Check4, Check5, Check2, Check3, Check1, command1,
                                       Command2};
    for (std::size_t i = 1; i < tab.size(); ++i) setTabOrder(tab[i - 1], tab[i]);
    connect(command1, &QPushButton::clicked, this, &STGC::stampa);
    core::forms::pulsante_uscita(Command2, this);
}

// Refills the window from a set of counters, on opening and after a definitive print. When no
// first date is proposed, both dates stay as they are.
void STGC::proponi(const ContatoriGiornale& c) {
    const StatoGiornale st = stato_giornale(ctx_, c);
    Label4->setText(QString::fromStdString(st.ultima_stampa));
    dalla_proposta_ = st.dalla_proposta ? data_mostrata(*st.dalla_proposta) : std::string{};
    if (!dalla_proposta_.empty()) {
        Text1->imposta_testo(QString::fromStdString(dalla_proposta_));
        // A final date missing or left before the new first date: the end of the first date's month.
        const std::string alla = chiave_campo(text2);
        if (!text2->completa() || alla < *st.dalla_proposta) {
            // periodo_dopo may find no period; the final date then equals the first, giving a
            // print of one day.
            if (const auto p = periodo_dopo(ctx_.anno_lavoro, c, alla))
                text2->imposta_testo(QString::fromStdString(data_mostrata(p->second)));
            else
                text2->imposta_testo(QString::fromStdString(dalla_proposta_));
        }
    }
    text3->setText(QString::number(st.numero_proposto));
    // Without a proposed page the field keeps its number.
    if (st.pagina_proposta) text10->setText(QString::number(*st.pagina_proposta));
    // Keeps the rule that numbering needs the heading, even if the counters call for numbered
    // pages.
    Check4->setChecked(st.numera_pagine && Check3->isChecked());
    // The next definitive print passes these counters on, so they must be the same ones the fields
    // were just filled from.
    letti_ = c;
}

void STGC::stampa() {
    // Comes before text2 is read, since it may still change what the field holds.
    proponi_se_intatta(text2);
    OpzioniGiornale o;
    o.dalla = chiave_campo(Text1);
    o.numero_iniziale = text3->text().toInt();
    o.intestazione = Check3->isChecked();
    o.numera_pagine = Check4->isChecked();
    o.pagina_iniziale = text10->text().toInt();
    o.anno_pagina = Check5->isChecked();
    o.definitiva = Check1->isChecked();
    // The final date goes in as typed, because it is not yet known to be a valid date. An error in
    // it moves the cursor to text2; the others just stop the print.
    switch (controlla_opzioni_giornale(ctx_, text2->testo().toStdString(), o)) {
        case ErroreGiornale::Nessuno: break;
        case ErroreGiornale::DataFinale:
        case ErroreGiornale::DataFinaleMinore: text2->setFocus(Qt::OtherFocusReason); return;
        default: return;
    }
    // The key is taken only now, from a date that has passed the check.
    o.alla = chiave_campo(text2);
    const bool anteprima = Check2->isChecked();
    if (!o.definitiva) {
        core::forms::CursoreAttesa attesa;
        vsp_.anteprima(anteprima);
        // The argument is evaluated before concludi is entered, so the whole document is made
        // under the hourglass.
        concludi(attesa, anteprima, stampa_giornale(ctx_, vsp_, o).stampato);
        return;
    }
    GiornaleDefinitivo d(ctx_, o, letti_);
    const EsitoDefinitiva esito = definitiva(d, anteprima, [&](core::forms::CursoreAttesa&) {
        vsp_.anteprima(anteprima);
        // The options are taken from d, which holds those in force when this step runs, and not
        // from o as read from the fields. fatto hands the result over before d.libro is asked
        // whether the print was made.
        d.fatto(stampa_giornale(ctx_, vsp_, d.opzioni()));
        return d.libro.stampato;
    });
    // Periods come as a pair of date keys, first and last day, and are turned into display form
    // for the fields.
    auto mostra_periodo = [this](const std::pair<std::string, std::string>& p) {
        Text1->imposta_testo(QString::fromStdString(data_mostrata(p.first)));
        text2->imposta_testo(QString::fromStdString(data_mostrata(p.second)));
    };
    switch (esito) {
        // The next definitive print numbers on from what is stored now: this print's counters or another PC's.
        case EsitoDefinitiva::Valida:
            // Also renews letti_, so a second definitive print from the same window starts from
            // the counters as they now stand.
            proponi(d.ora());
            if (!d.libro.riprese.empty()) ctx_.messaggio(testo_riprese(d.libro.riprese), core::MSG_INFORMAZIONE, "Attenzione");
            break;
        case EsitoDefinitiva::Superata:
            // proponi comes first because it fills both dates itself; the period found below then
            // replaces them.
            proponi(d.ora());
            // Where the other PC's book ends, this one goes on, with a final date not before it.
            if (const auto p = periodo_dopo(ctx_.anno_lavoro, d.ora(), o.alla)) mostra_periodo(*p);
            break;
        case EsitoDefinitiva::Annullata:
            // A reprint refused for its dates: the period printed for good that holds its first date.
            if (d.periodo_stampato()) mostra_periodo(*d.periodo_stampato());
            // A print the book's rule refused: the fields show what goes on with the book. The days left out
            // come first, from the first day not printed.
            switch (d.seguito()) {
                case ErroreGiornale::DataIniziale:
                    if (const auto p = periodo_dopo(ctx_.anno_lavoro, d.ora(), o.alla)) mostra_periodo(*p);
                    break;
                case ErroreGiornale::Numero:
                    // With 120 as the last number printed, the field shows 121.
                    text3->setText(QString::number(d.ora().ultimo_numero + 1));
                    text3->setFocus(Qt::OtherFocusReason);
                    break;
                // Only the cursor moves here: the page number is the business of
                // proponi_fogli_libro, which definitiva runs when the book refuses a print.
                case ErroreGiornale::Pagina: text10->setFocus(Qt::OtherFocusReason); break;
                default: break;
            }
            break;
        case EsitoDefinitiva::Fallita: break;
    }
}

// ---- STMC1

STMC1::STMC1(core::Contesto& ctx, QWidget* parent) : FormStampa(ctx, parent) {
    setObjectName("STMC1");
    setWindowTitle("Stampa controllo Prima Nota");
    Text1 = campo_cifre(this, "Text1", CIFRE_NUMERO_CONTROLLO);
    Check1 = casella(this, "Anteprima di stampa", "Check1");
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel("Dal numero:", this), 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(Check1, 1, 0, 1, 2);
    g->addLayout(core::forms::riga_pulsanti({command1, Command2}), 2, 0, 1, 2);
    connect(command1, &QPushButton::clicked, this, &STMC1::stampa);
    core::forms::pulsante_uscita(Command2, this);
}

// No check comes first: Text1 accepts digits alone, and an empty field prints from number 0.
void STMC1::stampa() {
    core::forms::CursoreAttesa attesa;
    const bool anteprima = Check1->isChecked();
    vsp_.anteprima(anteprima);
    concludi(attesa, anteprima, stampa_controllo(ctx_, vsp_, Text1->text().toLongLong(), oggi()));
}

// ---- STMC

STMC::STMC(core::Contesto& ctx, QWidget* parent) : FormStampa(ctx, parent) {
    setObjectName("STMC");
    setWindowTitle("Stampa Prima Nota");
    // The lambda refers to the context itself, not a copy, so the context must outlive the window,
    // as it must for ctx_.
    Text1 = campo_data_anno(ctx, this, "Text1", [&ctx] { return core::oggi_se_nell_anno_di_lavoro(ctx); }, [this] {
        return controlla_campo(Text1, core::forms::ControlloData::esercizio);
    });
    text2 = campo_data_anno(ctx, this, "text2", [this] { return Text1->testo().toStdString(); });
    // The position in this table is the button's index in Option; the second text is the filter
    // passed to the print.
    static const std::array<std::pair<const char*, const char*>, 9> opzioni{{{"Tutti", FILTRO_TUTTE_LE_CAUSALI},
                                                                             {"Fattura vendita", "fv"},
                                                                             {"Fattura acquisto", "fa"},
                                                                             {"Nota credito forn.", "ca"},
                                                                             {"Nota cred. cliente", "cv"},
                                                                             {"Incasso fattura", "if"},
                                                                             {"Pagamento fattura", "pf"},
                                                                             {"Corrispettivo", "co"},
                                                                             {"Mov. generico", "mg"}}};
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel("Dalla data:", this), 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(new QLabel("Alla data:", this), 0, 2);
    g->addWidget(text2, 0, 3);
    // Shown in three columns of three: "Tutti", "Mov. generico", "Fattura vendita", ...
    const std::array<int, 9> ordine{0, 8, 1, 2, 3, 4, 5, 6, 7};
    // Object names count from 1 while the array counts from 0. The filter travels with the button
    // as a property, so stampa needs no table of its own.
    for (std::size_t i = 0; i < Option.size(); ++i) {
        Option[i] = new QRadioButton(opzioni[i].first, this);
        Option[i]->setObjectName(QString("Option%1").arg(i + 1));
        Option[i]->setProperty("filtro", opzioni[i].second);
    }
    // The cells fill column by column below the date row. For k = 4, ordine gives 3, "Nota credito
    // forn.", placed in row 1 + 4 % 3 = 2 and column 4 / 3 = 1.
    for (std::size_t k = 0; k < ordine.size(); ++k)
        g->addWidget(Option[static_cast<std::size_t>(ordine[k])], 1 + static_cast<int>(k % 3), static_cast<int>(k / 3));
    // The radio buttons share one parent and exclude each other, so from here on one is always
    // checked.
    Option[0]->setChecked(true);
    Check2 = casella(this, "Anteprima di stampa", "Check2");
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");
    g->addWidget(Check2, 4, 0, 1, 4);
    g->addLayout(core::forms::riga_pulsanti({command1, Command2}), 5, 0, 1, 4);
    connect(command1, &QPushButton::clicked, this, &STMC::stampa);
    core::forms::pulsante_uscita(Command2, this);
}

void STMC::stampa() {
    proponi_se_intatta(text2);
    std::string alla = text2->testo().toStdString();
    // The final date must be a valid date before its key is compared below.
    if (!core::controlla_data(ctx_, alla)) {
        text2->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The keys are compared as text, which relies on their sorting in date order. Equal dates pass
    // and print a single day.
    if (chiave_campo(text2) < chiave_campo(Text1)) {
        ctx_.beep();
        ctx_.messaggio(MSG_DATA_FINALE_MINORE, core::MSG_ATTENZIONE, "Errore");
        text2->setFocus(Qt::OtherFocusReason);
        return;
    }
    std::string filtro = FILTRO_TUTTE_LE_CAUSALI;
    for (auto* o : Option)
        if (o->isChecked()) filtro = o->property("filtro").toString().toStdString();
    // Starts after the checks, so no message box appears under the hourglass.
    core::forms::CursoreAttesa attesa;
    const bool anteprima = Check2->isChecked();
    vsp_.anteprima(anteprima);
    concludi(attesa, anteprima,
             stampa_prima_nota(ctx_, vsp_, chiave_campo(Text1), chiave_campo(text2), filtro, oggi()));
}

}  // namespace journal::forms
