#pragma once
// A drive list and a folder tree working together, as the backup window and the folder chooser show them. On this
// system the drives are the root "/", the home folder and the mounted removable media.
#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;
class QFileSystemModel;
class QTreeView;

namespace maintenance::forms {

class ElencoCartelle : public QObject {
    Q_OBJECT
public:
    ElencoCartelle(QComboBox* unita, QTreeView* cartelle, QObject* parent);

    // Opens `cartella` and selects its drive; a missing folder changes nothing.
    void apri(const QString& cartella);
    // The folder open in the tree, without its closing "/" (the root keeps it).
    QString corrente() const;
    // Moves the tree to drive `i`; a drive that cannot be read puts the list back on the folder's drive.
    void scegli_unita(int i);

    static QStringList unita_disponibili();

private:
    int unita_di(const QString& cartella) const;
    QComboBox* unita_;
    QTreeView* cartelle_;
    QFileSystemModel* modello_;
};

}  // namespace maintenance::forms
