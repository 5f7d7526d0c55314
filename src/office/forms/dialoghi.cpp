#include "office/forms/dialoghi.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <cfenv>
#include <cmath>

#include "office/formato.h"
#include "office/forms/foglio.h"

namespace office::forms {

namespace {

// "OK" and "&Annulla" at the bottom of a dialog.
QHBoxLayout* pulsanti(QDialog* d, QPushButton*& ok, QPushButton*& annulla) {
    ok = new QPushButton("OK", d);
    ok->setObjectName("command1");
    ok->setDefault(true);
    annulla = new QPushButton("&Annulla", d);
    annulla->setObjectName("Command2");
    QObject::connect(annulla, &QPushButton::clicked, d, &QDialog::reject);
    auto* l = new QHBoxLayout;
    l->addStretch();
    l->addWidget(ok);
    l->addWidget(annulla);
    return l;
}

std::string testo_misura(double v) { return formatta_numero(v, FORMATO_GENERALE); }

}  // namespace

fogliod1::fogliod1(core::Contesto& ctx, Foglio* foglio) : QDialog(foglio), ctx_(ctx), foglio_(foglio) {
    setObjectName("fogliod1");
    setWindowTitle("Larghezza colonna");
    Label1 = new QLabel("Larghezza", this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    auto* l = new QVBoxLayout(this);
    auto* riga = new QHBoxLayout;
    riga->addWidget(Label1);
    riga->addWidget(Text1);
    l->addLayout(riga);
    l->addLayout(pulsanti(this, command1, Command2));
    connect(command1, &QPushButton::clicked, this, [this] { ok(); });
    const FoglioCalcolo& f = foglio_->sheet();
    Area a = f.selezione();
    if (ctx_.modo_foglio == 1) {
        setWindowTitle("Altezza riga");
        Label1->setText(" Altezza");
        Text1->setText(QString::fromStdString(testo_misura(f.altezza_riga(a.prima_riga))));
    } else if (ctx_.modo_foglio == 2) {
        Text1->setText(QString::fromStdString(testo_misura(f.larghezza_colonna(a.prima_colonna))));
    }
}

void fogliod1::ok() {
    auto v = leggi_numero_italiano(Text1->text().toStdString());
    if (v && *v > MASSIMA_DIMENSIONE) {
        v = MASSIMA_DIMENSIONE;
        Text1->setText("32000");
    }
    if (!v || *v <= 0) {
        ctx_.beep();
        ctx_.messaggio("Valore non valido: " + Text1->text().toStdString(), core::MSG_ATTENZIONE, "");
        return;
    }
    std::fesetround(FE_TONEAREST);
    double misura = std::nearbyint(*v);  // halves to the even number
    FoglioCalcolo& f = foglio_->sheet();
    Area a = f.selezione();
    try {
        if (ctx_.modo_foglio == 1) f.imposta_altezze(a.prima_riga, a.ultima_riga, misura);
        else if (ctx_.modo_foglio == 2) f.imposta_larghezze(a.prima_colonna, a.ultima_colonna, misura);
    } catch (const std::exception&) {
        ctx_.beep();
        ctx_.messaggio("Valore non valido: " + Text1->text().toStdString(), core::MSG_ATTENZIONE, "");
        return;
    }
    accept();
}

fogliod2::fogliod2(core::Contesto& ctx, Foglio* foglio) : QDialog(foglio), ctx_(ctx), foglio_(foglio) {
    setObjectName("fogliod2");
    setWindowTitle("Formato numero");
    Label1 = new QLabel("Formato ", this);
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    for (const char* f : FORMATI_ELENCO) List1->addItem(f);
    auto* l = new QVBoxLayout(this);
    auto* riga = new QHBoxLayout;
    riga->addWidget(Label1);
    riga->addWidget(Text1);
    l->addLayout(riga);
    l->addWidget(List1);
    l->addLayout(pulsanti(this, command1, Command2));
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem* i) {
        if (i) Text1->setText(i->text());
    });
    connect(command1, &QPushButton::clicked, this, [this] { ok(); });
    Text1->setText(QString::fromStdString(foglio_->sheet().formato_selezione()));
}

void fogliod2::ok() {
    std::string formato = Text1->text().toStdString();
    try {
        foglio_->sheet().imposta_formato_selezione(formato);
    } catch (const std::exception&) {
        ctx_.beep();
        ctx_.messaggio("Formato numero non valido: " + formato, core::MSG_ATTENZIONE, "");
        return;
    }
    accept();
}

fogliod3::fogliod3(core::Contesto&, Foglio* foglio) : QDialog(foglio), foglio_(foglio) {
    setObjectName("fogliod3");
    setWindowTitle("Ordinamento");
    Option1 = new QRadioButton("Per riga", this);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton("Per colonna", this);
    Option2->setObjectName("Option2");
    Option3 = new QRadioButton("Crescente", this);
    Option3->setObjectName("Option3");
    Option4 = new QRadioButton("Decrescente", this);
    Option4->setObjectName("Option4");
    auto* g1 = new QButtonGroup(this);
    g1->addButton(Option1);
    g1->addButton(Option2);
    auto* g2 = new QButtonGroup(this);
    g2->addButton(Option3);
    g2->addButton(Option4);
    Label1 = new QLabel("Chiave", this);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    Combo1->setEditable(true);
    auto* l = new QVBoxLayout(this);
    auto* opzioni = new QHBoxLayout;
    auto* a = new QVBoxLayout;
    a->addWidget(Option1);
    a->addWidget(Option2);
    auto* b = new QVBoxLayout;
    b->addWidget(Option3);
    b->addWidget(Option4);
    opzioni->addLayout(a);
    opzioni->addLayout(b);
    l->addLayout(opzioni);
    auto* chiave = new QHBoxLayout;
    chiave->addWidget(Label1);
    chiave->addWidget(Combo1);
    l->addLayout(chiave);
    l->addLayout(pulsanti(this, command1, Command2));
    Option1->setChecked(true);
    Option3->setChecked(true);
    Area s = foglio_->sheet().selezione();
    elenca(1, s.ultima_colonna);
    connect(Option1, &QRadioButton::clicked, this, [this] {
        Area s = foglio_->sheet().selezione();
        Combo1->clear();
        if (Option1->isChecked()) elenca(s.prima_colonna, s.ultima_colonna);
    });
    connect(Option2, &QRadioButton::clicked, this, [this] {
        Area s = foglio_->sheet().selezione();
        Combo1->clear();
        if (Option2->isChecked()) elenca(s.prima_riga, s.ultima_riga);
    });
    connect(command1, &QPushButton::clicked, this, [this] { ok(); });
}

void fogliod3::elenca(int da, int a) {
    Combo1->clear();
    for (int i = da; i <= a; ++i) Combo1->addItem(" " + QString::number(i));
    Combo1->setCurrentIndex(0);
}

void fogliod3::ok() {
    // Any failure (an empty or non-numeric key, one the sheet refuses) closes the dialog without sorting.
    auto v = leggi_numero_italiano(Combo1->currentText().trimmed().toStdString());
    if (v && std::fabs(*v) < 1e9) {
        int chiave = static_cast<int>(std::lround(*v));
        if (Option4->isChecked()) chiave = -chiave;
        try {
            FoglioCalcolo& f = foglio_->sheet();
            f.ordina(f.selezione(), Option1->isChecked(), chiave);
        } catch (const std::exception&) {
        }
    }
    accept();
}

FOGLIO2::FOGLIO2(core::Contesto&, Foglio* foglio) : QDialog(foglio), foglio_(foglio) {
    setObjectName("FOGLIO2");
    setWindowTitle("Impostazioni stampa");
    Text1 = new QLineEdit(this);
    Text1->setObjectName("Text1");
    Text2 = new QLineEdit(this);
    Text2->setObjectName("Text2");
    Option1 = new QRadioButton("Orientamento verticale", this);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton("Orientamento orizzontale", this);
    Option2->setObjectName("Option2");
    Check1 = new QCheckBox("Stampa griglia", this);
    Check1->setObjectName("Check1");
    auto* l = new QVBoxLayout(this);
    auto* campi = new QFormLayout;
    campi->addRow("Intestazione", Text1);
    campi->addRow("Piè di pagina", Text2);
    l->addLayout(campi);
    l->addWidget(Option1);
    l->addWidget(Option2);
    l->addWidget(Check1);
    l->addLayout(pulsanti(this, command1, Command2));
    const FoglioCalcolo& f = foglio_->sheet();
    Text1->setText(QString::fromStdString(f.intestazione));
    Text2->setText(QString::fromStdString(f.pie_pagina));
    (f.orizzontale ? Option2 : Option1)->setChecked(true);
    Check1->setChecked(f.griglia_stampa);
    connect(command1, &QPushButton::clicked, this, [this] { ok(); });
}

void FOGLIO2::keyPressEvent(QKeyEvent* e) {
    if ((e->modifiers() & Qt::KeypadModifier) && e->key() == Qt::Key_Period) {
        if (auto* l = qobject_cast<QLineEdit*>(focusWidget())) {
            l->insert(",");
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

void FOGLIO2::ok() {
    FoglioCalcolo& f = foglio_->sheet();
    f.intestazione = Text1->text().toStdString();
    f.pie_pagina = Text2->text().toStdString();
    if (Option2->isChecked()) f.orizzontale = true;
    if (Option1->isChecked()) f.orizzontale = false;
    f.griglia_stampa = Check1->isChecked();
    accept();
}

}  // namespace office::forms
