/*
 * Lets the user settle how a text with separated fields is read, while the first records are shown
 * under the current choices. opzioni() turns the three combo boxes into an OpzioniCsv and
 * mostra_anteprima() starts from that result, so the preview follows the same choices a caller
 * gets afterwards. A change in a combo box runs mostra_anteprima() again, which redraws the table,
 * the warning and the state of OK. Records are parsed from the start of the data alone, while
 * doubts about a character set are sought in all of it and kept in dubbi_ by set name.
 */
#include "office/forms/importa_testo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "core/forms/attesa.h"
#include "core/print/foglio_export.h"
#include "core/testo.h"

namespace office::forms {

namespace {

// Rows are limited by anteprima_csv, columns by the count in mostra_anteprima(): a record of 150
// fields shows its first 100.
constexpr int RIGHE_ANTEPRIMA = 20, COLONNE_ANTEPRIMA = 100;
// The preview reads the file's start: a whole number of units of any character set, the record it cuts left out.
constexpr std::size_t BYTE_ANTEPRIMA = 64 * 1024;

// The character sets offered, with iconv's names; any other is typed.
constexpr std::pair<const char*, const char*> CODIFICHE[] = {
    {"UTF-8", UTF8},
    {"UTF-16 little endian (Windows)", UTF16LE},
    {"UTF-16 big endian", UTF16BE},
    {"Windows-1252 (Europa occidentale)", WINDOWS1252},
    {"ISO-8859-1 (Latin-1)", "ISO-8859-1"},
    {"ISO-8859-15 (Latin-9, con \u20ac)", "ISO-8859-15"},
    {"Windows-1250 (Europa centrale)", "WINDOWS-1250"},
    {"Windows-1257 (baltico)", "WINDOWS-1257"},
    {"Windows-1251 (cirillico)", "WINDOWS-1251"},
    {"KOI8-R (cirillico)", "KOI8-R"},
    {"Windows-1253 (greco)", "WINDOWS-1253"},
    {"Windows-1254 (turco)", "WINDOWS-1254"},
    {"Windows-1255 (ebraico)", "WINDOWS-1255"},
    {"Windows-1256 (arabo)", "WINDOWS-1256"},
    {"IBM850 (DOS Europa occidentale, con \u20ac)", CP858},
    {"Mac Roman", MAC_ROMAN},
};

// Each entry carries its value as item data, which opzioni() reads back. A starting value that is
// not listed gives -1 from findData, raised to 0, so the first entry is chosen.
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
    dati_ = dati;
    // Exactly 65536 bytes still count as the whole file; one byte more and the preview works on a
    // part.
    intero_ = dati.size() <= BYTE_ANTEPRIMA;
    inizio_ = dati.substr(0, BYTE_ANTEPRIMA);
    const OpzioniCsv& o = analisi.opzioni;
    separatore = scelta(this, "separatore", {{"Punto e virgola ( ; )", ';'}, {"Virgola ( , )", ','}, {"Tabulazione", '\t'}},
                        o.separatore);
    decimale = scelta(this, "decimale", {{"Virgola (1.234,56)", ','}, {"Punto (1,234.56)", '.'}}, o.decimale);
    codifica = new QComboBox(this);
    codifica->setObjectName("codifica");
    codifica->setEditable(true);
    // A name typed and confirmed with Enter is not added to the list, so opzioni() can still tell
    // typed names from listed ones.
    codifica->setInsertPolicy(QComboBox::NoInsert);
    for (const auto& [testo, nome] : CODIFICHE) codifica->addItem(QString::fromUtf8(testo), QString(nome));
    // The proposed set may be missing from the list. It is then added under its bare name, so the
    // findData that selects it always has an entry to find.
    const QString proposta = QString::fromStdString(o.codifica.nome);
    if (codifica->findData(proposta) < 0) codifica->addItem(proposta, proposta);
    codifica->setCurrentIndex(codifica->findData(proposta));
    avviso = new QLabel(this);
    avviso->setObjectName("avviso");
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
    campi->addRow(QString(), avviso);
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
    l->addWidget(new QLabel("Il file non dice come leggerlo: scegliere la codifica dei caratteri e come sono separati i campi e "
                             "i decimali.", this));
    l->addLayout(campi);
    l->addWidget(anteprima, 1);
    l->addLayout(pulsanti);
    connect(command1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    // Connected only now, after the starting values are set: mostra_anteprima() uses the label,
    // the table and OK, which did not exist when the boxes were filled. The first preview is
    // therefore asked for by hand below.
    for (QComboBox* c : {separatore, decimale})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { mostra_anteprima(); });
    // The text is watched, not the index, because typing changes only the text. The preview runs
    // at each keystroke, so a half-typed name is looked up too.
    connect(codifica, &QComboBox::currentTextChanged, this, [this] { mostra_anteprima(); });
    mostra_anteprima();
    resize(640, 420);
}

OpzioniCsv ImportaTesto::opzioni() const {
    OpzioniCsv o;
    o.separatore = static_cast<char>(separatore->currentData().toInt());
    o.decimale = static_cast<char>(decimale->currentData().toInt());
    // A name of the list stands for its set; anything else is the name typed.
    const int i = codifica->findText(codifica->currentText());
    // The lookup goes by the text shown, since the current index can still point to an earlier
    // pick while another name is typed. "Mac Roman" gives the name stored with it; " CP850 "
    // matches no label and becomes "CP850".
    const QString nome = i >= 0 ? codifica->itemData(i).toString() : codifica->currentText().trimmed();
    o.codifica = codifica_del_file(inizio_, nome.toStdString());
    return o;
}

void ImportaTesto::mostra_anteprima() {
    const OpzioniCsv o = opzioni();
    const bool nota = codifica_nota(o.codifica.nome);
    // A set not weighed yet takes seconds for a large file: the hourglass until its preview shows.
    core::forms::CursoreAttesa attesa(nota && !dubbi_.count(o.codifica.nome));
    // What the bytes of the whole file say against the set is said before the file is opened, and so before
    // "Salva" writes it: a byte past the preview as well. Another set that reads the text about as well is a close
    // call, shown with a word the two read apart.
    Dubbi nessuno;
    const Dubbi* dubbi = &nessuno;
    if (nota) {
        // try_emplace adds an entry only for a name not met before, so going back to an earlier
        // set costs no second reading of the file. The pointer taken below stays good because map
        // entries do not move.
        auto [d, nuovo] = dubbi_.try_emplace(o.codifica.nome);
        if (nuovo) d->second = {dubbi_codifica(dati_, o.codifica), lettura_vicina(dati_, o.codifica.nome)};
        dubbi = &d->second;
    }
    const std::optional<LetturaVicina>& vicina = dubbi->vicina;
    QString incerta;
    if (!dubbi->byte.empty()) incerta = QString::fromStdString("il file contiene " + core::elenco(dubbi->byte));
    if (vicina) {
        // A listed set is named by its label, as in "Windows-1250 (Europa centrale)"; another by
        // its bare name.
        const int i = codifica->findData(QString::fromStdString(vicina->codifica));
        const QString altra = i >= 0 ? codifica->itemText(i) : QString::fromStdString(vicina->codifica);
        incerta += QString(incerta.isEmpty() ? "" : "; ") + "il testo si legge anche in " + altra + " («" +
                   QString::fromStdString(vicina->parola_vicina) + "» invece di «" +
                   QString::fromStdString(vicina->parola) + "»)";
    }
    // Three outcomes: an unknown set, nothing to report, or a doubt. An unknown set has no doubts
    // to show, as none were sought for it.
    avviso->setText(!nota ? "Codifica sconosciuta: sceglierne una dall'elenco o scrivere un nome che il sistema "
                            "conosca (per esempio CP850)."
                    : incerta.isEmpty() ? QString()
                                        : "Codifica incerta: " + incerta + ".");
    // Only an unknown set blocks OK; a doubtful one can still be accepted.
    command1->setEnabled(nota);
    const auto righe = nota ? anteprima_csv(inizio_, o, RIGHE_ANTEPRIMA, intero_) : std::vector<std::vector<std::string>>{};
    int colonne = 0;
    // The widest record sets the columns, up to the limit: records of 3, 7 and 5 fields give 7.
    for (const auto& r : righe) colonne = std::min(std::max(colonne, static_cast<int>(r.size())), COLONNE_ANTEPRIMA);
    // clear() drops the header labels along with the cells, so they are set again once the new
    // column count is known.
    anteprima->clear();
    anteprima->setRowCount(static_cast<int>(righe.size()));
    anteprima->setColumnCount(colonne);
    QStringList intestazioni;
    for (int c = 1; c <= colonne; ++c) intestazioni << QString::fromStdString(core::lettere_colonna(c));
    anteprima->setHorizontalHeaderLabels(intestazioni);
    // A record shorter than the widest leaves its last cells without an item: with 7 columns, one
    // of 3 fields fills columns 0 to 2. The table owns the items it is given.
    for (int r = 0; r < static_cast<int>(righe.size()); ++r)
        for (int c = 0; c < std::min(colonne, static_cast<int>(righe[static_cast<std::size_t>(r)].size())); ++c)
            anteprima->setItem(r, c, new QTableWidgetItem(QString::fromStdString(righe[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])));
}

}  // namespace office::forms
