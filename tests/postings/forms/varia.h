#pragma once
// The journal revision as a user reaches a revision form: menu "b2", the whole working year listed, the posting
// chosen, "&Varia"; `revisione` runs inside the revision form's modal frame.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <string>

#include "journal/forms/amc.h"
#include "shell/forms/mdiform1.h"
#include "support/forms/finestre.h"

namespace test {

// The revision list of the whole working year, `posting` chosen in it.
inline void scegli_registrazione(journal::forms::AMC* a, const std::string& anno, const std::string& posting) {
    a->Text1->setText(QString::fromStdString("01/01/" + anno));
    a->text2->setText(QString::fromStdString("31/12/" + anno));
    ASSERT_TRUE(a->elenca_registrazioni());
    for (int i = 0; i < a->List1->count(); ++i)
        if (a->List1->item(i)->data(Qt::UserRole).toString().toStdString() == posting) a->List1->setCurrentRow(i);
}

inline void varia(shell::forms::MDIForm1* w, const std::string& anno, const std::string& posting,
                  std::function<void(QWidget*)> revisione) {
    quando_modale(w, [&](QWidget* m) {
        auto* a = qobject_cast<journal::forms::AMC*>(m);
        ASSERT_NE(a, nullptr);
        scegli_registrazione(a, anno, posting);
        if (::testing::Test::HasFatalFailure()) return;
        quando_modale(a, revisione);
        a->Command2->click();
        if (a->isVisible()) a->reject();
    });
    w->esegui_voce_menu("b2");
}

}  // namespace test
