#include "vat/forms/stri.h"

#include <exception>

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/forms/attesa.h"
#include "core/forms/chiusura.h"
#include "core/forms/pulsanti.h"
#include "vat/registro_corrispettivi.h"
#include "vat/stampa_registro_acquisti.h"
#include "vat/stampa_registro_vendite.h"

namespace vat::forms {

namespace {

QLineEdit* campo(QWidget* padre, const char* nome, const QString& ammessi, int lunghezza) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(nome);
    c->setMaxLength(lunghezza);
    // The validator sees typing, paste and drop alike.
    if (!ammessi.isEmpty()) c->setValidator(new QRegularExpressionValidator(QRegularExpression(ammessi), c));
    return c;
}

using core::forms::casella;
using core::EsitoDefinitiva;

void sfondo_grigio(QLineEdit* c, bool grigio) {
    c->setStyleSheet(grigio ? "QLineEdit { background-color: #E0E0E0; }" : QString());
}

}  // namespace

STRI::STRI(core::Contesto& ctx, TipoRegistro tipo, QWidget* parent)
    : FormStampa(ctx, parent), f_(formato_registro(tipo)) {
    setObjectName(f_.form);
    setWindowTitle(f_.didascalia);
    Text1 = campo(this, "Text1", "[1-9]?", 1);
    Text1->setText("1");
    static const char* const NOMI[] = {"mese1", "mese2", "mese3", "mese4",  "mese5",  "mese6",
                                       "mese7", "mese8", "mese9", "mese10", "mese11", "mese12"};
    for (int i = 0; i < 12; ++i) {
        mese[static_cast<std::size_t>(i)] =
            new QRadioButton(QString::fromStdString(ctx.nomi_mesi[static_cast<std::size_t>(i + 1)]), this);
        mese[static_cast<std::size_t>(i)]->setObjectName(NOMI[i]);
    }
    const bool corrispettivi = tipo == TipoRegistro::Corrispettivi;
    if (corrispettivi) {
        Check1 = casella(this, "Intestazione azienda ", "Check1");
    } else {
        Label2 = new QLabel(this);
        Label2->setObjectName("Label2");
        Check1 = casella(this, "Stampa definiti&va", "Check1");
        Check3 = casella(this, "Intestazione azienda ", "Check3");
    }
    casella_intestazione()->setChecked(true);
    Check4 = casella(this, "Numerazione &fogli dal n.:", "Check4");
    text10 = campo(this, "text10", "\\d{0,7}", 7);
    text10->setText("0");
    text10->setEnabled(false);
    sfondo_grigio(text10, true);
    Check5 = casella(this, QString::fromStdString("Stampa: " + ctx.anno_lavoro + f_.suffisso_anno_pagina), "Check5");
    Check5->setEnabled(f_.anno_pagina_sempre_attivo);
    if (tipo == TipoRegistro::Vendite) Check9 = casella(this, "Stampa n&umero fattura/anno", "Check9");
    Check2 = casella(this, "Ante&prima di stampa", "Check2");
    text40 = campo(this, "text40", "\\d{0,2}", 2);
    text40->setText("0");
    text40->setContextMenuPolicy(Qt::NoContextMenu);
    text50 = campo(this, "text50", {}, MAX_TITOLO);
    command1 = core::forms::pulsante(this, "OK", "command1");
    Command2 = core::forms::pulsante(this, "&Annulla", "Command2");

    mese[static_cast<std::size_t>(QDate::currentDate().month() - 1)]->setChecked(true);

    // `toggled`, not `clicked`: the rules hold also when a box is set from code.
    connect(casella_intestazione(), &QCheckBox::toggled, this, [this](bool on) {
        if (!on) Check4->setChecked(false);
        Check4->setEnabled(on);
    });
    connect(Check4, &QCheckBox::toggled, this, [this](bool on) {
        text10->setEnabled(on);
        sfondo_grigio(text10, !on);
        if (!on) Check5->setChecked(false);
        Check5->setEnabled(on);
    });
    for (QRadioButton* m : mese)
        connect(m, &QRadioButton::toggled, this, [this](bool on) {
            if (on) componi_titolo_registro();
        });
    Text1->installEventFilter(this);
    caselle_fogli(casella_intestazione(), Check4, text10);
    // The sales and purchase registers propose the month and pages a definitive print goes on with; the
    // boxes' rules above hold for what is proposed.
    if (Label2) mostra_ultimo_mese(f_.posizione_definitiva, true);
    componi_titolo_registro();

    auto* g = new QGridLayout;
    int r = 0;
    g->addWidget(new QLabel("Registro:", this), r, 0);
    g->addWidget(Text1, r++, 1);
    if (Label2) {
        g->addWidget(new QLabel("Ultimo mese stampato:", this), r, 0);
        g->addWidget(Label2, r++, 1);
    }
    for (int i = 0; i < 6; ++i) {
        g->addWidget(mese[static_cast<std::size_t>(i)], r + i, 0);
        g->addWidget(mese[static_cast<std::size_t>(i + 6)], r + i, 1);
    }
    int c = r;
    auto* numerazione = new QHBoxLayout;
    numerazione->addWidget(Check4);
    numerazione->addWidget(text10);
    if (!corrispettivi) g->addWidget(Check1, c++, 2);
    g->addWidget(casella_intestazione(), c++, 2);
    g->addLayout(numerazione, c++, 2);
    g->addWidget(Check5, c++, 2);
    if (Check9) g->addWidget(Check9, c++, 2);
    g->addWidget(Check2, c++, 2);
    r += 6;
    g->addWidget(new QLabel("Salto righe iniziali:", this), r, 0);
    g->addWidget(text40, r++, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addWidget(new QLabel("Descrizione intestazione registro", this));
    l->addWidget(text50);
    l->addLayout(core::forms::riga_pulsanti({command1, Command2}));

    connect(command1, &QPushButton::clicked, this, &STRI::stampa);
    core::forms::pulsante_uscita(Command2, this);
}

QCheckBox* STRI::casella_intestazione() const { return Check3 ? Check3 : Check1; }

std::string STRI::mese_scelto() const {
    for (int i = 0; i < 12; ++i)
        if (mese[static_cast<std::size_t>(i)]->isChecked()) return QString("%1").arg(i + 1, 2, 10, QChar('0')).toStdString();
    return {};
}

void STRI::componi_titolo_registro() {
    const std::string m = mese_scelto();
    const std::string nome = m.empty() ? std::string{} : ctx_.nomi_mesi[static_cast<std::size_t>(std::stoi(m))];
    text50->setText(QString::fromStdString(f_.titolo_fisso + Text1->text().toStdString() + "   Mese: " + nome +
                                           "  Anno: " + ctx_.anno_lavoro));
}

void STRI::mostra_ultimo_mese(int posizione, bool nessuno) {
    const std::string sezione = Text1->text().toStdString();
    const std::optional<std::string> letto = leggi_ultimo_mese(ctx_, f_, sezione, posizione);
    mostra_mese(letto, nessuno);
    // Leaving the field (a click on a month, on OK) never makes another PC's month the one a definitive print
    // stores over: that stays the month shown before, until another section is shown.
    if (sezione != sezione_letta_ || !mese_letto_) {
        sezione_letta_ = sezione;
        tieni_mese(letto);
    }
}

void STRI::tieni_mese(const std::optional<std::string>& letto) {
    mese_letto_ = letto;
    if (!letto) return;
    // The month after the last printed for good, January for the year's first; none after December.
    if (const auto da = primo_mese_non_stampato(*letto))
        mese[static_cast<std::size_t>(numero_mese(*da) - 1)]->setChecked(true);
    std::vector<core::RecStampaDefinitiva> stampate;
    if (leggi_stampate(ctx_, std::string(f_.prefisso_definitiva) + sezione_letta_, stampate,
                       POSIZIONE_LETTURA_STAMPATE) == core::STATO_OK)
        proponi_fogli(stampate);
}

void STRI::proponi_fogli(const std::vector<core::RecStampaDefinitiva>& stampate) {
    // Numbered as the register's last print for good, from the page after its last; never printed with
    // numbered pages: a page typed stays, else 1.
    if (const core::RecStampaDefinitiva* ultima = ultima_stampa(stampate))
        Check4->setChecked(ultima->prima_pagina > 0 && casella_intestazione()->isChecked());
    if (const int32_t pagina = ultima_pagina(stampate))
        text10->setText(QString::number(pagina + 1));
    else if (text10->text().toInt() == 0)
        text10->setText("1");
}

void STRI::mostra_mese(const std::optional<std::string>& letto, bool nessuno) {
    std::string nome = letto ? nome_mese(ctx_, *letto) : std::string{};
    // Never the month of another section: a failed read shows nothing read.
    if (nome.empty() && nessuno) nome = "(nessuno)";
    Label2->setText(QString::fromStdString(nome));
}

bool STRI::eventFilter(QObject* o, QEvent* e) {
    if (o == Text1) {
        if (e->type() == QEvent::FocusIn) {
            Text1->selectAll();
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            const QString t = k->text();
            if (t.size() == 1 && t[0].isPrint() && (t[0] < '1' || t[0] > '9')) {
                ctx_.beep();
                return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            if (Text1->text().isEmpty()) Text1->setText("1");
            if (Label2) mostra_ultimo_mese(f_.posizione_definitiva + 1, false);
            componi_titolo_registro();
        }
    }
    return FormStampa::eventFilter(o, e);
}

OpzioniRegistro STRI::opzioni() const {
    OpzioniRegistro o;
    o.sezione = Text1->text().toStdString();
    o.mese = mese_scelto();
    o.intestazione = casella_intestazione()->isChecked();
    o.numera_pagine = Check4->isChecked();
    o.anno_pagina = Check5->isChecked();
    o.anteprima = Check2->isChecked();
    o.pagina_iniziale = text10->text().toInt();
    o.righe_salto = text40->text().toInt();
    o.titolo = text50->text().toStdString();
    o.numero_anno = Check9 && Check9->isChecked();
    o.definitiva = Check3 && Check1->isChecked();  // Check1 is the company heading box in STRIC
    return o;
}

EsitoRegistro STRI::esegui(const OpzioniRegistro& o, core::forms::CursoreAttesa& attesa) {
    try {
        switch (f_.tipo) {
        case TipoRegistro::Vendite: return stampa_registro_iva_vendite(ctx_, vsp_, o);
        case TipoRegistro::Acquisti: return stampa_registro_iva_acquisti(ctx_, vsp_, o);
        case TipoRegistro::Corrispettivi: return stampa_registro_corrispettivi(ctx_, vsp_, o);
        }
    } catch (const std::exception&) {
        // The run discarded its document on the way out; the failure is said, never a short register.
        attesa.fine();
        ctx_.messaggio(core::MSG_STAMPA_NON_RIUSCITA, core::MSG_ATTENZIONE, TITOLO_ERRORE);
        attesa.riprendi();
    }
    return EsitoRegistro::Fallito;
}

void STRI::stampa() {
    // A field the user left empty, or a pasted value the field refused, reads as the field's own default.
    if (Text1->text().isEmpty()) Text1->setText("1");
    const OpzioniRegistro o = opzioni();
    if (!controlla_opzioni(ctx_, o)) return;
    if (!o.definitiva) {
        core::forms::CursoreAttesa attesa;
        concludi(attesa, o.anteprima, esegui(o, attesa) == EsitoRegistro::Stampato);
        return;
    }
    // A section whose month the window has not shown, or could not read, is read now.
    if (sezione_letta_ != o.sezione || !mese_letto_) mostra_ultimo_mese(f_.posizione_definitiva + 1, false);
    if (!mese_letto_) return;  // reported
    MeseDefinitivo d(ctx_, f_, o, *mese_letto_, &vsp_);
    std::vector<std::string> presi;
    const EsitoDefinitiva esito = definitiva(d, o.anteprima, [&](core::forms::CursoreAttesa& attesa) {
        // Held, not printed, at the end of the run: the month is stored only once the document went out.
        OpzioniRegistro corsa = d.opzioni();
        corsa.anteprima = true;
        presi.clear();
        corsa.presi = &presi;
        core::ImprontaStampa documenti;
        corsa.impronta = &documenti;
        if (esegui(corsa, attesa) != EsitoRegistro::Stampato) return false;
        d.fatto(vsp_.documento().pagine().size(), documenti);
        return true;
    });
    // A refusal leaves the month chosen: a month proposed in its place would go out at the next OK, unasked.
    switch (esito) {
        // What the label shows is what is stored: this print's month, a reprint's untouched one, or another PC's.
        case EsitoDefinitiva::Valida:
            tieni_mese(d.ora());
            mostra_mese(mese_letto_, true);
            if (!presi.empty())
                ctx_.messaggio(testo_documenti_presi(f_, o.sezione, presi), core::MSG_INFORMAZIONE,
                               "Attenzione");
            break;
        case EsitoDefinitiva::Superata:
            tieni_mese(d.ora());
            mostra_mese(mese_letto_, true);
            // Where the other PC's register ends, this one goes on.
            if (const auto dopo = mese_successivo(d.ora()))
                mese[static_cast<std::size_t>(numero_mese(*dopo) - 1)]->setChecked(true);
            break;
        case EsitoDefinitiva::Fallita:
        case EsitoDefinitiva::Annullata: break;
    }
}

}  // namespace vat::forms
