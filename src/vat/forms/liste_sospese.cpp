/*
 * Lists in a fixed-pitch font whose rows carry their own key, with the checks on the fields around
 * them. `aggiungi_riga` stores the key with the row and `chiavi_scelte` returns those of the
 * selected rows, in list order. `imposta_dalla_data` has the list made again when an option is
 * chosen or a valid date is left, and `conto_del_tipo` checks an account's name and kind.
 */
#include "vat/forms/liste_sospese.h"

#include "accounts/voci.h"
#include "core/controlli.h"
#include "core/forms/campi.h"
#include "core/messaggi.h"

namespace vat::forms {

namespace {
QFont carattere_fisso() {
    QFont f("Courier New");
    // Asks for another fixed-pitch font where Courier New is missing, so that columns padded with
    // spaces still line up.
    f.setStyleHint(QFont::Monospace);
    return f;
}

// What a name the field refuses is told: none in the chart, or an entry of another kind.
std::string rifiuto_conto(const std::string& nome, const std::string& tipo, bool registrato) {
    struct Tipo {
        const char* tipo;
        const char* indicato;
        const char* uno;
    };
    static constexpr Tipo tipi[] = {{"c", "Il cliente indicato", "un cliente"},
                                    {"f", "Il fornitore indicato", "un fornitore"},
                                    {"ag", "L'agente indicato", "un agente"},
                                    {"s", "Il conto indicato", "un sottoconto"}};
    // For "c", a name not found gives "Il cliente indicato non è registrato", and one of another
    // kind gives the name followed by " non è un cliente". A kind outside the table gives an empty
    // text, and the caller then only beeps.
    for (const Tipo& t : tipi)
        if (tipo == t.tipo)
            return registrato ? nome + " non è " + t.uno : std::string(t.indicato) + " non è registrato";
    return {};
}
}  // namespace

QListWidget* lista_fissa(QWidget* padre, const char* nome, bool multipla) {
    auto* l = new QListWidget(padre);
    l->setObjectName(nome);
    l->setFont(carattere_fisso());
    l->setSelectionMode(multipla ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    return l;
}

void aggiungi_riga(QListWidget* lista, const std::string& riga) {
    auto* item = new QListWidgetItem(QString::fromStdString(riga), lista);
    // The key is the row's last eight bytes: a row of 30 keeps those from position 22 on, and a
    // shorter row than eight is its own key. These are bytes of UTF-8, so a cut inside an accented
    // letter would spoil the key.
    item->setData(Qt::UserRole, QString::fromStdString(riga.size() < 8 ? riga : riga.substr(riga.size() - 8)));
}

std::vector<std::string> chiavi_scelte(const QListWidget* lista) {
    std::vector<std::string> chiavi;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->isSelected()) chiavi.push_back(lista->item(i)->data(Qt::UserRole).toString().toStdString());
    return chiavi;
}

QLabel* etichetta_fissa(QWidget* padre, const QString& testo, const char* nome, bool fissa) {
    auto* l = new QLabel(testo, padre);
    l->setObjectName(nome);
    if (fissa) l->setFont(carattere_fisso());
    return l;
}

void imposta_dalla_data(core::Contesto& ctx, core::forms::CampoData* campo, std::initializer_list<QRadioButton*> opzioni,
                        std::function<void()> elenca) {
    for (QRadioButton* o : opzioni)
        QObject::connect(o, &QRadioButton::toggled, o, [elenca](bool scelta) {
            // Switching between two options toggles both, the one left and the one chosen; listing
            // only for the latter makes the list once.
            if (scelta) elenca();
        });
    core::forms::controlla_all_uscita(campo, [&ctx, campo, elenca] {
        // A date not typed becomes the start of the year; the text is read again below, so this
        // default passes the same check.
        if (campo->intatta() || campo->testo() == "__/__/____" || campo->testo().toStdString() == ctx.maschera_data_anno)
            campo->imposta_testo(QString::fromStdString(ctx.inizio_anno));
        std::string data = campo->testo().toStdString();
        if (!core::controlla_data(ctx, data)) {
            campo->svuota();
            return false;
        }
        elenca();
        return true;
    });
}

bool conto_del_tipo(core::Contesto& ctx, const QString& nome, const char* tipo, std::string* codice) {
    core::forms::pulisci_barra_stato();
    // Cleared first, so that a refusal leaves no earlier code behind. An empty name passes with an
    // empty code: true alone does not mean that an account was found.
    if (codice) codice->clear();
    if (nome.isEmpty()) return true;
    auto voce = accounts::cerca_voce(ctx, nome.toStdString());
    if (!voce || voce->voce.tipo_conto != tipo) {
        ctx.beep();
        if (const std::string detto = rifiuto_conto(nome.toStdString(), tipo, voce.has_value()); !detto.empty())
            ctx.messaggio(detto, core::MSG_ATTENZIONE, "Errore");
        return false;
    }
    if (codice) *codice = voce->codice;
    return true;
}

void mostra_rifiuto(core::Contesto& ctx, const std::string& messaggio, const std::string& titolo, bool mostrato) {
    if (mostrato) return;
    ctx.beep();
    if (!messaggio.empty()) ctx.messaggio(messaggio, core::MSG_ATTENZIONE, titolo);
}

}  // namespace vat::forms
