#include "office/forms/dialoghi_testo.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "office/documento.h"
#include "office/forms/aqwrite.h"
#include "office/segnaposti.h"

namespace office::forms {

namespace {
QString q(const std::string& s) { return QString::fromStdString(s); }
std::optional<int32_t> misura(const QLineEdit* e) { return cm_in_twips(e->text().toStdString()); }
}  // namespace

frmPageDlg::frmPageDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("frmPageDlg");
    setWindowTitle("Formato pagina");
    auto* f = new QFormLayout(this);
    auto campo = [&](const char* nome, const char* etichetta) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        auto* riga = new QHBoxLayout;
        riga->addWidget(e);
        riga->addWidget(new QLabel("cm", this));
        f->addRow(etichetta, riga);
        connect(e, &QLineEdit::textChanged, this, [this] { btnOK->setEnabled(valida_formato()); });
        return e;
    };
    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnCancel = new QPushButton("&Annulla", this);
    btnCancel->setObjectName("btnCancel");
    f->addRow(new QLabel("Margini", this));
    txtLeftMargin = campo("txtLeftMargin", "Sinistro:");
    txtTopMargin = campo("txtTopMargin", "Superiore:");
    txtRightMargin = campo("txtRightMargin", "Destro:");
    txtBottomMargin = campo("txtBottomMargin", "Inferiore:");
    f->addRow(new QLabel("Foglio", this));
    cboPaperSize = new QComboBox(this);
    cboPaperSize->setObjectName("cboPaperSize");
    for (const auto& c : FORMATI_CARTA) cboPaperSize->addItem(c.nome);
    f->addRow(cboPaperSize);
    txtPaperWidth = campo("txtPaperWidth", "Larghezza:");
    txtPaperHeight = campo("txtPaperHeight", "Lunghezza:");
    auto* b = new QHBoxLayout;
    b->addWidget(btnOK);
    b->addWidget(btnCancel);
    f->addRow(b);
    const PaginaDocumento& p = pagina_documento();
    txtLeftMargin->setText(q(twips_in_cm(static_cast<float>(p.margine_sx))));
    txtTopMargin->setText(q(twips_in_cm(static_cast<float>(p.margine_alto))));
    txtRightMargin->setText(q(twips_in_cm(static_cast<float>(p.margine_dx))));
    txtBottomMargin->setText(q(twips_in_cm(static_cast<float>(p.margine_basso))));
    txtPaperWidth->setText(q(twips_in_cm(static_cast<float>(p.larghezza))));
    txtPaperHeight->setText(q(twips_in_cm(static_cast<float>(p.altezza))));
    cboPaperSize->setCurrentIndex(std::clamp<int>(p.indice_formato, 0, INDICE_PERSONALIZZATO));
    connect(cboPaperSize, &QComboBox::activated, this, [this](int i) {
        if (i >= INDICE_PERSONALIZZATO) return;
        txtPaperWidth->setText(q(twips_in_cm(static_cast<float>(FORMATI_CARTA[i].larghezza))));
        txtPaperHeight->setText(q(twips_in_cm(static_cast<float>(FORMATI_CARTA[i].altezza))));
    });
    connect(txtPaperWidth, &QLineEdit::editingFinished, this, [this] { riconosci_formato_carta(); });
    connect(txtPaperHeight, &QLineEdit::editingFinished, this, [this] { riconosci_formato_carta(); });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (!valida_formato()) return;
        PaginaDocumento& p = pagina_documento();
        p.margine_sx = *misura(txtLeftMargin);
        p.margine_alto = *misura(txtTopMargin);
        p.margine_dx = *misura(txtRightMargin);
        p.margine_basso = *misura(txtBottomMargin);
        p.larghezza = *misura(txtPaperWidth);
        p.altezza = *misura(txtPaperHeight);
        p.indice_formato = static_cast<int16_t>(cboPaperSize->currentIndex());
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    btnOK->setEnabled(valida_formato());
}

bool frmPageDlg::valida_formato() const {
    return office::valida_formato(misura(txtLeftMargin), misura(txtTopMargin), misura(txtRightMargin),
                                  misura(txtBottomMargin), misura(txtPaperWidth), misura(txtPaperHeight));
}

void frmPageDlg::riconosci_formato_carta() {
    auto w = misura(txtPaperWidth), h = misura(txtPaperHeight);
    cboPaperSize->setCurrentIndex(w && h ? office::riconosci_formato_carta(*w, *h) : INDICE_PERSONALIZZATO);
}

Write4::Write4(AQWRITE& w) : QDialog(&w) {
    setObjectName("Write4");
    setWindowTitle("Inserisci tabella");
    auto* f = new QFormLayout(this);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName("Combo1");
    combo2 = new QComboBox(this);
    combo2->setObjectName("combo2");
    for (int i = 2; i <= 100; ++i) Combo1->addItem(QString::number(i));
    for (int i = 2; i <= 20; ++i) combo2->addItem(QString::number(i));
    f->addRow("Righe:", Combo1);
    f->addRow("Colonne:", combo2);
    command1 = new QPushButton("OK", this);
    command1->setObjectName("command1");
    Command2 = new QPushButton("&Annulla", this);
    Command2->setObjectName("Command2");
    f->addRow(command1, Command2);
    connect(command1, &QPushButton::clicked, this, [this, &w] {
        // Only the listed sizes: the lists are not editable.
        w.inserisci_tabella(Combo1->currentText().toInt(), combo2->currentText().toInt());
        accept();
    });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

WRITE1::WRITE1(AQWRITE& w) : QDialog(&w), w_(w) {
    setObjectName("WRITE1");
    setWindowTitle("Anteprima");
    auto* v = new QVBoxLayout(this);
    auto* pagine = new QHBoxLayout;
    Picture1 = new QLabel(this);
    Picture1->setObjectName("Picture1");
    Picture2 = new QLabel(this);
    Picture2->setObjectName("Picture2");
    for (QLabel* l : {Picture1, Picture2}) {
        l->setFixedSize(300, 420);
        l->setStyleSheet("background: white");
        pagine->addWidget(l);
    }
    v->addLayout(pagine);
    auto* basso = new QHBoxLayout;
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Spin = new QSpinBox(this);
    Spin->setObjectName("Spin");
    int n = w.pagine();
    Spin->setRange(0, n > 2 ? (n - 1) / 2 : 0);
    Cancel = new QPushButton("Chiudi", this);
    Cancel->setObjectName("Cancel");
    basso->addWidget(Label1);
    basso->addWidget(Spin);
    basso->addWidget(Cancel);
    v->addLayout(basso);
    connect(Spin, &QSpinBox::valueChanged, this, [this] { mostra_coppia(); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::accept);
    mostra_coppia();
}

void WRITE1::mostra_coppia() {
    int n = Spin->value();
    Label1->setText(QString("Pagina  %1 - %2").arg(2 * n + 1).arg(2 * n + 2));
    int totale = w_.pagine();
    auto disegna = [&](QLabel* l, int pagina) {
        QPixmap pm(l->size());
        pm.fill(Qt::white);
        if (pagina <= totale) {
            QImage img(l->size(), QImage::Format_RGB32);
            img.fill(Qt::white);
            PaginaDocumento pg = w_.pagina();
            QPainter p(&img);
            double scala = std::min(l->width() * 1440.0 / std::max(1, pg.larghezza),
                                    l->height() * 1440.0 / std::max(1, pg.altezza)) /
                           img.logicalDpiX();
            p.scale(scala, scala);
            double dpi = img.logicalDpiX();
            QSizeF area((pg.larghezza - pg.margine_sx - pg.margine_dx) / 1440.0 * dpi,
                        (pg.altezza - pg.margine_alto - pg.margine_basso) / 1440.0 * dpi);
            auto documento = copia_documento(*w_.VisualWriter1->document(), [&](QTextDocument& copia) {
                copia.setDocumentMargin(0);
                copia.setPageSize(area);
            });
            QTextDocument& copia = *documento;
            p.translate(pg.margine_sx / 1440.0 * dpi, pg.margine_alto / 1440.0 * dpi - (pagina - 1) * area.height());
            QRectF clip(0, (pagina - 1) * area.height(), area.width(), area.height());
            p.setClipRect(clip);
            copia.drawContents(&p, clip);
            p.end();
            pm = QPixmap::fromImage(img);
        }
        l->setPixmap(pm);
    };
    disegna(Picture1, 2 * n + 1);
    disegna(Picture2, 2 * n + 2);
}

WRITE5::WRITE5(AQWRITE& w, core::Contesto& ctx) : QDialog(&w), w_(w), ctx_(ctx) {
    setObjectName("WRITE5");
    setWindowTitle("Selezione");
    auto* v = new QVBoxLayout(this);
    auto* scelta = new QHBoxLayout;
    Option2 = new QRadioButton("Clienti", this);
    Option2->setObjectName("Option2");
    Option12 = new QRadioButton("Fornitori", this);
    Option12->setObjectName("Option12");
    scelta->addWidget(Option2);
    scelta->addWidget(Option12);
    v->addLayout(scelta);
    v->addWidget(new QLabel("  Nominativo                     Indirizzo                      Città", this));
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->setSelectionMode(QAbstractItemView::MultiSelection);
    List1->setFont(QFont("Monospace"));
    v->addWidget(List1);
    auto* b = new QHBoxLayout;
    Command6 = new QPushButton("Deseleziona tutto", this);
    Command6->setObjectName("Command6");
    command1 = new QPushButton("OK", this);
    command1->setObjectName("command1");
    Command2 = new QPushButton("&Annulla", this);
    Command2->setObjectName("Command2");
    b->addWidget(Command6);
    b->addWidget(command1);
    b->addWidget(Command2);
    v->addLayout(b);
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) { if (on) carica_clienti(); });
    connect(Option12, &QRadioButton::toggled, this, [this](bool on) { if (on) carica_fornitori(); });
    connect(Command6, &QPushButton::clicked, this, [this] {
        if (!List1->currentItem()) return;
        bool tutti = Command6->text() == "Seleziona tutto";
        for (int i = 0; i < List1->count(); ++i) List1->item(i)->setSelected(tutti);
        List1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        Command6->setText(tutti ? "Deseleziona tutto" : "Seleziona tutto");
    });
    connect(command1, &QPushButton::clicked, this, [this] {
        if (!List1->currentItem()) return;
        for (int i = 0; i < List1->count(); ++i) {
            if (!List1->item(i)->isSelected()) continue;
            std::string codice = codice_da_riga(List1->item(i)->text().toStdString());
            auto voce = voce_per_codice(ctx_, codice);
            if (!voce) continue;
            w_.Text1->setText(q(voce->descrizione));
            w_.Circolare(codice);
        }
        accept();
    });
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    Option2->setChecked(true);
}

void WRITE5::carica(const char* tipo) {
    List1->clear();
    for (const auto& d : elenca_destinatari(ctx_, tipo)) List1->addItem(q(d.riga));
    for (int i = 0; i < List1->count(); ++i) List1->item(i)->setSelected(true);
    if (List1->count()) List1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}
void WRITE5::carica_clienti() { carica("c"); }
void WRITE5::carica_fornitori() { carica("f"); }

void mostra_formato_pagina(AQWRITE& w) {
    frmPageDlg d(&w);
    d.exec();
}
void mostra_tabella(AQWRITE& w) {
    Write4 d(w);
    d.exec();
}
void mostra_anteprima(AQWRITE& w, core::Contesto&) {
    WRITE1 d(w);
    d.exec();
}
void mostra_circolare(AQWRITE& w, core::Contesto& ctx) {
    WRITE5 d(w, ctx);
    d.exec();
}

}  // namespace office::forms
