#pragma once
// The program started on the workshop's assets, for the form tests; helpers that type into the asset forms.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <string>
#include <vector>

#include "assets/officina.h"
#include "support/forms/programma.h"

namespace test {

class OfficinaAvviata : public ProgrammaAvviato {
protected:
    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (HasFatalFailure()) return;
        registra_officina(ctx);
        attiva();
        amb.messaggi.azzera();
    }

    static std::vector<std::string> righe(QListWidget* l) {
        std::vector<std::string> v;
        for (int i = 0; i < l->count(); ++i) v.push_back(l->item(i)->text().toStdString());
        return v;
    }
    // Key by key into whatever has the focus, as an editor opened by the first key takes the rest.
    static void digita(QWidget* w, const QString& testo) {
        for (QChar ch : testo) {
            QWidget* f = QApplication::focusWidget();
            QTest::keyClicks(f ? f : w, QString(ch));
        }
    }
};

}  // namespace test
