#pragma once
// The card and statement windows' fixture: the program started on a data directory of its own, the demo company
// chosen, the cards' company posted, today 15/04 of the working year; and the input helpers their tests share.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <memory>

#include "office/forms/stampante_finta.h"
#include "reports/schede_prova.h"
#include "support/forms/programma.h"

namespace test {

class FormsSchede : public ProgrammaAvviato {
protected:
    std::string anno;
    std::unique_ptr<AziendaSchede> az;
    StampanteFinta stampante;

    void SetUp() override {
        ProgrammaAvviato::SetUp();
        if (HasFatalFailure()) return;
        anno = ctx.anno_lavoro;
        az = std::make_unique<AziendaSchede>(ctx, anno);
        ctx.data_oggi = "15/04/" + anno;
        attiva();
        amb.messaggi.azzera();
    }
    static void scrivi(QLineEdit* campo, const QString& testo) {
        campo->setFocus(Qt::TabFocusReason);
        campo->setText(testo);
    }
    static void esci(QWidget* verso) { verso->setFocus(Qt::TabFocusReason); }
    // A double click on `riga`: the view takes it only on the item its press chose.
    static void doppio(QListWidget* l, int riga) {
        const QPoint p = l->visualItemRect(l->item(riga)).center();
        QTest::mousePress(l->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, p);
    }
};

}  // namespace test
