/*
 * Keeps a drive list and a folder tree on the same path. Choosing a drive re-roots the tree;
 * opening a folder first finds the listed drive with the longest matching path, then selects the
 * folder below it. The current folder is read back from the tree, or from the drive list when
 * nothing is selected there.
 */
#include "maintenance/forms/cartelle.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QStorageInfo>
#include <QTreeView>

namespace maintenance::forms {

QStringList ElencoCartelle::unita_disponibili() {
    QStringList out{"/", QDir::homePath()};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        QString p = v.rootPath();
        if ((p.startsWith("/media/") || p.startsWith("/mnt/") || p.startsWith("/run/media/")) && !out.contains(p))
            out << p;
    }
    return out;
}

ElencoCartelle::ElencoCartelle(QComboBox* unita, QTreeView* cartelle, QObject* parent)
    : QObject(parent), unita_(unita), cartelle_(cartelle), modello_(new QFileSystemModel(this)) {
    modello_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    modello_->setRootPath("/");
    cartelle_->setModel(modello_);
    for (int c = 1; c < modello_->columnCount(); ++c) cartelle_->hideColumn(c);
    cartelle_->setHeaderHidden(true);
    unita_->addItems(unita_disponibili());
    scegli_unita(0);
    // activated() comes from the user's choices alone, so the setCurrentIndex() calls in
    // scegli_unita() and apri() do not call back into this slot.
    connect(unita_, &QComboBox::activated, this, &ElencoCartelle::scegli_unita);
}

int ElencoCartelle::unita_di(const QString& cartella) const {
    int scelta = 0;
    qsizetype lunga = 0;
    for (int i = 0; i < unita_->count(); ++i) {
        QString u = unita_->itemText(i);
        // The closing slash lets only whole folder names match: with "/" and "/home/u" listed,
        // "/home/u/doc" picks "/home/u" (7 characters beat 1), while "/home/u2" falls to "/".
        QString prefisso = u.endsWith('/') ? u : u + '/';
        if ((cartella == u || cartella.startsWith(prefisso)) && u.size() > lunga) {
            scelta = i;
            lunga = u.size();
        }
    }
    return scelta;
}

void ElencoCartelle::scegli_unita(int i) {
    QString u = unita_->itemText(i);
    QDir d(u);
    if (u.isEmpty() || !d.exists() || !d.isReadable()) {
        unita_->setCurrentIndex(unita_di(corrente()));
        return;
    }
    unita_->setCurrentIndex(i);
    cartelle_->setRootIndex(modello_->index(u));
    // With no selection, corrente() gives the drive's own path.
    cartelle_->setCurrentIndex(QModelIndex());
}

void ElencoCartelle::apri(const QString& cartella) {
    if (cartella.isEmpty() || !QDir(cartella).exists()) return;
    QString assoluta = QDir(cartella).absolutePath();
    int u = unita_di(assoluta);
    unita_->setCurrentIndex(u);
    cartelle_->setRootIndex(modello_->index(unita_->itemText(u)));
    QModelIndex i = modello_->index(assoluta);
    // The drive's own folder is the tree's root and has no row to select.
    if (i.isValid() && assoluta != unita_->itemText(u)) {
        cartelle_->setCurrentIndex(i);
        cartelle_->scrollTo(i);
    } else {
        cartelle_->setCurrentIndex(QModelIndex());
    }
}

QString ElencoCartelle::corrente() const {
    QModelIndex i = cartelle_->currentIndex();
    QString p = i.isValid() ? modello_->filePath(i) : unita_->currentText();
    if (p.isEmpty()) p = "/";
    while (p.size() > 1 && p.endsWith('/')) p.chop(1);
    return p;
}

}  // namespace maintenance::forms
