#include "office/forms/importa_testo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "core/print/foglio_export.h"

namespace office::forms {

namespace {

constexpr int RIGHE_ANTEPRIMA = 20, COLONNE_ANTEPRIMA = 100;
// The preview reads the file's start, cut after a line break so that no character is cut in two.
constexpr std::size_t BYTE_ANTEPRIMA = 64 * 1024;

QComboBox* scelta(QWidget* padre, const char* nome, std::initializer_list<std::pair<const char*, int>> voci, int valore) {
    auto* c = new QComboBox(padre);
    c->setObjectName(nome);
    for (const auto& [testo, dato] : voci) c->addItem(testo, dato);
    c->setCurrentIndex(std::max(0, c->findData(valore)));
    return c;
}

}  // namespace

ImportaTesto::ImportaTesto(std::string_view dati, const AnalisiCsv& analisi, QWidget* parent) : QDialog(parent) {
    setObjectName("ImportaTesto");
    setWindowTitle("Importazione testo");
    if (dati.size() > BYTE_ANTEPRIMA) {
        const std::size_t a_capo = dati.substr(0, BYTE_ANTEPRIMA).find_last_of('\n');
        dati = dati.substr(0, a_capo == std::string_view::npos ? BYTE_ANTEPRIMA : a_capo + 1);
    }
    inizio_ = std::string(dati);
    const OpzioniCsv& o = analisi.opzioni;
    separatore = scelta(this, "separatore", {{"Punto e virgola ( ; )", ';'}, {"Virgola ( , )", ','}, {"Tabulazione", '\t'}},
                        o.separatore);
    decimale = scelta(this, "decimale", {{"Virgola (1.234,56)", ','}, {"Punto (1,234.56)", '.'}}, o.decimale);
    codifica = scelta(this, "codifica",
                      {{"UTF-8", static_cast<int>(CodificaCsv::utf8)},
                       {"Windows-1252 (Europa occidentale)", static_cast<int>(CodificaCsv::cp1252)}},
                      static_cast<int>(o.codifica));
    anteprima = new QTableWidget(this);
    anteprima->setObjectName("anteprima");
    anteprima->setEditTriggers(QAbstractItemView::NoEditTriggers);
    anteprima->setFocusPolicy(Qt::NoFocus);

    auto* campi = new QFormLayout;
    auto aggiungi = [&](const char* testo, QWidget* campo) {
        auto* l = new QLabel(testo, this);
        l->setBuddy(campo);
        campi->addRow(l, campo);
    };
    aggiungi("&Separatore di campo", separatore);
    aggiungi("Separatore &decimale", decimale);
    aggiungi("&Codifica caratteri", codifica);
    command1 = new QPushButton("OK", this);
    command1->setObjectName("command1");
    command1->setDefault(true);
    Command2 = new QPushButton("&Annulla", this);
    Command2->setObjectName("Command2");
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(command1);
    pulsanti->addWidget(Command2);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel("Il file non dice come leggerlo: scegliere come sono separati i campi e i decimali.", this));
    l->addLayout(campi);
    l->addWidget(anteprima, 1);
    l->addLayout(pulsanti);
    connect(command1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    for (QComboBox* c : {separatore, decimale, codifica})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { mostra_anteprima(); });
    mostra_anteprima();
    resize(640, 420);
}

OpzioniCsv ImportaTesto::opzioni() const {
    OpzioniCsv o;
    o.separatore = static_cast<char>(separatore->currentData().toInt());
    o.decimale = static_cast<char>(decimale->currentData().toInt());
    o.codifica = static_cast<CodificaCsv>(codifica->currentData().toInt());
    return o;
}

void ImportaTesto::mostra_anteprima() {
    const auto righe = anteprima_csv(inizio_, opzioni(), RIGHE_ANTEPRIMA);
    int colonne = 0;
    for (const auto& r : righe) colonne = std::min(std::max(colonne, static_cast<int>(r.size())), COLONNE_ANTEPRIMA);
    anteprima->clear();
    anteprima->setRowCount(static_cast<int>(righe.size()));
    anteprima->setColumnCount(colonne);
    QStringList intestazioni;
    for (int c = 1; c <= colonne; ++c) intestazioni << QString::fromStdString(core::lettere_colonna(c));
    anteprima->setHorizontalHeaderLabels(intestazioni);
    for (int r = 0; r < static_cast<int>(righe.size()); ++r)
        for (int c = 0; c < std::min(colonne, static_cast<int>(righe[static_cast<std::size_t>(r)].size())); ++c)
            anteprima->setItem(r, c, new QTableWidgetItem(QString::fromStdString(righe[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])));
}

}  // namespace office::forms
