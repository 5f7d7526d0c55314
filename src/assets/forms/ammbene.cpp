/*
 * Runs one form for both booking and annulling a year's depreciation. The two small subclasses
 * choose the operation through TipoAmmortamento, which the form passes on to the listing and to
 * the registration. "Visualizza" reads the year and filters and fills the list; "Registra" reads
 * the same fields again and hands them over as typed. The list is thus a preview: the registration
 * neither needs it nor takes anything from it.
 */
#include "assets/forms/ammbene.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "assets/registrazione.h"
#include "core/forms/chiusura.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "core/forms/misure.h"
#include "core/forms/pulsanti.h"

namespace assets::forms {

namespace {
constexpr int CIFRE_ANNO = 4;
}  // namespace

// Formats the sample with riga_importo, as the real rows are, so the list's width follows a change
// in that layout. The amount in cents comes to -99.999.999,99: a sign, ten digits, two dots and a
// comma, 14 characters.
QString riga_piu_larga() {
    // The widest amount the line's column holds: 14 characters.
    const auto importo = core::Valuta::da_centesimi(-9'999'999'999);
    return QString::fromStdString(riga_importo(std::string(LARGHEZZA_ETICHETTA_RIGA, 'M'), importo));
}

FormAmmortamento::FormAmmortamento(core::Contesto& ctx, TipoAmmortamento tipo, const char* nome,
                                   const char* titolo, QWidget* parent)
    : QWidget(parent), ctx_(ctx), tipo_(tipo) {
    setObjectName(nome);
    setWindowTitle(titolo);
    Text1 = new core::forms::CampoTesto(ctx, this);
    Text1->setObjectName("Text1");
    Text1->imposta_solo_cifre();
    // Digits alone and a maximum of four still let through an empty or shorter year, so
    // leggi_anno_rata has to judge the text before the list is read.
    Text1->setMaxLength(CIFRE_ANNO);
    Text1->setText(QString::fromStdString(ctx.anno_lavoro));
    text2 = new core::forms::CampoTesto(ctx, this);
    text2->setObjectName("text2");
    text2->setMaxLength(LUNGHEZZA_CATEGORIA);
    text3 = new core::forms::CampoTesto(ctx, this);
    text3->setObjectName("text3");
    text3->setMaxLength(LUNGHEZZA_CLASSE);
    QFont fisso("Courier New");
    fisso.setStyleHint(QFont::Monospace);
    Label4 = new QLabel("Bene ammortizzabile                   Importo", this);
    Label4->setObjectName("Label4");
    // Heading and rows share one fixed-pitch font, as their columns are lined up with spaces
    // alone.
    Label4->setFont(fisso);
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->setFont(fisso);
    // Called after the list has its font, since a width taken with another font would not suit the
    // rows.
    core::forms::adatta_elenco(List1, riga_piu_larga());
    command3 = core::forms::pulsante(this, "&Visualizza", "command3");
    Command2 = core::forms::pulsante(this, "&Registra", "Command2");
    command1 = core::forms::pulsante(this, "&Annulla", "command1");

    auto* g = new QGridLayout;
    g->addWidget(new QLabel("Anno", this), 0, 0);
    g->addWidget(Text1, 0, 1);
    g->addWidget(new QLabel("Categoria", this), 1, 0);
    g->addWidget(text2, 1, 1);
    g->addWidget(new QLabel("Classe", this), 2, 0);
    g->addWidget(text3, 2, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addWidget(Label4);
    l->addWidget(List1, 1);
    l->addLayout(core::forms::riga_pulsanti({command3, Command2, command1}));

    core::forms::gestisci_tasti_modulo(this);
    connect(command3, &QPushButton::clicked, this, &FormAmmortamento::visualizza);
    connect(Command2, &QPushButton::clicked, this, &FormAmmortamento::registra);
    core::forms::pulsante_uscita(command1, this);
}

void FormAmmortamento::visualizza() {
    // Emptied before the year is checked, so a refused year does not leave rows of an earlier
    // search beside the new filters.
    List1->clear();
    // The year 0 is a placeholder: leggi_anno_rata receives filtro.anno to fill in, and only the
    // Valido case goes on to use the filter.
    FiltroAmmortamento filtro{0, text2->text().toStdString(), text3->text().toStdString()};
    switch (leggi_anno_rata(ctx_, Text1->text().toStdString(), filtro.anno)) {
        case EsitoAnno::Vuoto:
            return;
        case EsitoAnno::Fuori:
            Text1->setFocus();
            return;
        case EsitoAnno::Valido:
            break;
    }
    // A list widget shows "&" as it is: no doubling.
    List1->setUpdatesEnabled(false);
    for (const auto& r : elenca_ammortamento(ctx_, tipo_, filtro))
        List1->addItem(QString::fromStdString(riga_importo(r.descrizione, r.quota_totale)));
    // Painting was held back while the rows went in. Every path after the switch-off has to reach
    // this line, or the list stays frozen.
    List1->setUpdatesEnabled(true);
}

void FormAmmortamento::registra() {
    switch (registra_ammortamento(ctx_, tipo_, Text1->text().toStdString(), text2->text().toStdString(),
                                  text3->text().toStdString())) {
        case EsitoAmmortamento::Ignorata:
        case EsitoAmmortamento::NonConfermata:
            return;
        case EsitoAmmortamento::AnnoNonValido:
            Text1->setFocus();
            return;
        // A failure closes the form just as a success does, so a new attempt starts from a newly
        // opened form; a refused year or an unconfirmed question keeps it open.
        case EsitoAmmortamento::Eseguita:
        case EsitoAmmortamento::Fallita:
            core::forms::chiudi_form(this);
            return;
    }
}

AMMBENE::AMMBENE(core::Contesto& ctx, QWidget* parent)
    : FormAmmortamento(ctx, TipoAmmortamento::Registrazione, "AMMBENE", "Ammortamento beni ammortizzabili",
                       parent) {}

ANNAMM::ANNAMM(core::Contesto& ctx, QWidget* parent)
    : FormAmmortamento(ctx, TipoAmmortamento::Annullamento, "ANNAMM",
                       "Annullamento ammortamento beni ammortizzabili", parent) {}

}  // namespace assets::forms
