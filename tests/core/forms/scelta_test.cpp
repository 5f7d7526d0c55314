#include "core/forms/scelta.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

namespace {

using core::forms::alla_scelta;

// A dialog whose default button counts its presses, with a list and a tree that note the lines chosen.
class Finestra : public QDialog {
public:
    Finestra() {
        lista = new QListWidget(this);
        lista->addItems({"uno", "due", "tre"});
        albero = new QTreeWidget(this);
        for (const char* t : {"alfa", "beta"}) new QTreeWidgetItem(albero, QStringList{t});
        auto* ok = new QPushButton("OK", this);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, [this] { ++premuto; });
        auto* l = new QVBoxLayout(this);
        l->addWidget(lista);
        l->addWidget(albero);
        l->addWidget(ok);
        alla_scelta(lista, [this](QListWidgetItem* i) { scelte.push_back(i ? i->text() : "<none>"); });
        alla_scelta(albero, [this](QTreeWidgetItem* i) { scelte.push_back(i ? i->text(0) : "<none>"); });
    }
    QListWidget* lista;
    QTreeWidget* albero;
    QStringList scelte;
    int premuto = 0;
};

// Enter on the current line, from the keyboard or the keypad, does what a double click does, once, and the
// default button stays unpressed; Enter with no current line is the window's.
TEST(ChoosingALine, EnterDoesWhatADoubleClickDoes) {
    Finestra f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));

    f.lista->setFocus(Qt::OtherFocusReason);
    f.lista->setCurrentRow(-1);
    QTest::keyClick(f.lista, Qt::Key_Return);
    EXPECT_TRUE(f.scelte.isEmpty());
    EXPECT_EQ(f.premuto, 1) << "no line: Enter goes to the default button";

    f.premuto = 0;
    f.lista->setCurrentRow(0);
    QTest::keyClick(f.lista, Qt::Key_Down);
    QTest::keyClick(f.lista, Qt::Key_Return);
    QTest::keyClick(f.lista, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(f.lista, Qt::Key_Return, Qt::ShiftModifier);  // not a choice
    const QPoint tre = f.lista->visualItemRect(f.lista->item(2)).center();
    QTest::mousePress(f.lista->viewport(), Qt::LeftButton, {}, tre);
    QTest::mouseDClick(f.lista->viewport(), Qt::LeftButton, {}, tre);

    f.albero->setFocus(Qt::OtherFocusReason);
    f.albero->setCurrentItem(f.albero->topLevelItem(1));
    QTest::keyClick(f.albero, Qt::Key_Return);

    EXPECT_EQ(f.scelte, (QStringList{"due", "due", "tre", "beta"}));
    EXPECT_EQ(f.premuto, 0);
}

}  // namespace
