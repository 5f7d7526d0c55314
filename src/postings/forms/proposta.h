#pragma once
// Fields a proposal fills (a party's last rows, the last receipts' accounts): the proposal goes in only while the
// fields are empty or still show what the last proposal put there, so that nothing the user typed or chose over
// it is ever replaced by leaving another field.
#include <QObject>
#include <QString>
#include <vector>

class QLineEdit;

namespace postings::forms {

class CampiProposti : public QObject {
public:
    CampiProposti(QObject* padre, std::vector<QLineEdit*> campi);

    // Whether a proposal may fill the fields now.
    bool liberi() const;
    // Shows `valori`, one per field, when the fields are free; true when it did.
    bool proponi(const std::vector<QString>& valori);

private:
    std::vector<QLineEdit*> campi_;
    // What the last proposal showed; empty once the user has typed in any of the fields since.
    std::vector<QString> proposti_;
};

}  // namespace postings::forms
