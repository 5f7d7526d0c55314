#include "core/forms/dialogo_salva.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/contesto.h"
#include "core/messaggi.h"
#include "core/sostituire.h"

namespace core::forms {

namespace {

// The extensions a filter names: "Ipertesto (*.htm *.html)" gives "htm", "html".
QStringList estensioni(const QString& filtro) {
    static const QRegularExpression modello(R"(\*\.(\w+))");
    QStringList r;
    for (const QRegularExpressionMatch& m : modello.globalMatch(filtro)) r << m.captured(1);
    return r;
}

// What follows a name's last dot is a kind of file when it is one the program's windows open or save, or names
// as another program's ("ods", "docx"); any other text is part of the name: a date's year ("31.12.2024"), a word
// ("v.finale", "ass.soci") or a company's initial ("S.p.A").
bool estensione_di_tipo(const QString& suffisso) {
    static const QStringList tipi{"xlsx", "ods", "xls", "csv", "aqw", "rtf", "htm", "html", "txt", "doc",
                                  "docx", "odt", "pdf", "eti", "zip", "jpg", "bmp", "tif", "gif", "png", "wmf"};
    return tipi.contains(suffisso, Qt::CaseInsensitive);
}

class DialogoSalva : public QFileDialog {
public:
    DialogoSalva(Contesto& ctx, QWidget* padre, const QString& titolo, const QString& proposto,
                 const QStringList& filtri)
        : QFileDialog(padre, titolo, proposto), ctx_(ctx), filtri_(filtri) {
        setOption(QFileDialog::DontUseNativeDialog);
        setOption(QFileDialog::DontConfirmOverwrite);  // asked below, about the file really written
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setNameFilters(filtri);
        // The kind of the file proposed, where it is one of the filters'.
        const QString suffisso = QFileInfo(proposto).suffix();
        for (const QString& f : filtri)
            if (estensioni(f).contains(suffisso, Qt::CaseInsensitive)) {
                selectNameFilter(f);
                break;
            }
    }

    QString scelto() const { return scelto_; }

    void accept() override {
        const QStringList nomi = selectedFiles();
        if (nomi.size() != 1 || QFileInfo(nomi.front()).isDir()) {
            QFileDialog::accept();  // a folder typed: the dialog goes into it
            return;
        }
        const NomeDaSalvare n = nome_da_salvare(nomi.front(), selectedNameFilter(), filtri_);
        const std::string file = n.file.toStdString();
        if (n.altro_tipo && ctx_.messaggio("Un file ." + QFileInfo(nomi.front()).suffix().toStdString() +
                                               " non si può salvare da qui: salvare come " + file + "?",
                                           MSG_DOMANDA, "") != RISPOSTA_SI)
            return;
        const QFileInfo dove(n.file);
        if (dove.isDir()) {
            ctx_.messaggio("Impossibile salvare il file: " + file + " è una cartella.", MSG_ATTENZIONE, "");
            return;
        }
        if (dove.exists() && ctx_.messaggio(domanda_sostituire(file), MSG_DOMANDA_NO, "") != RISPOSTA_SI) return;
        if (n.file != nomi.front()) selectFile(n.file);  // the screen shows the name written
        scelto_ = n.file;
        QFileDialog::accept();
    }

private:
    Contesto& ctx_;
    QStringList filtri_;
    QString scelto_;
};

}  // namespace

NomeDaSalvare nome_da_salvare(const QString& nome, const QString& filtro, const QStringList& filtri) {
    const QFileInfo info(nome);
    const QString suffisso = info.suffix();
    if (!suffisso.isEmpty())
        for (const QString& f : filtri)
            if (estensioni(f).contains(suffisso, Qt::CaseInsensitive)) return {nome, false};
    const QStringList proprie = estensioni(filtro.isEmpty() ? filtri.value(0) : filtro);
    if (proprie.isEmpty()) return {nome, false};  // a filter of every file: as typed
    if (estensione_di_tipo(suffisso))
        return {nome.left(nome.size() - suffisso.size()) + proprie.front(), true};
    return {nome + "." + proprie.front(), false};
}

SceltaFile dialogo_salva(Contesto& ctx, QWidget* padre, const QString& proposto, const QStringList& filtri,
                         const QString& titolo) {
    DialogoSalva d(ctx, padre, titolo, proposto, filtri);
    if (d.exec() != QDialog::Accepted || d.scelto().isEmpty()) return {};
    return {d.scelto(), d.selectedNameFilter()};
}

}  // namespace core::forms
