// The hourglass guard: it takes back only the hourglass it showed, once, however its scope ends.
#include "core/forms/attesa.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <stdexcept>

namespace {

// Qt returns null when no override cursor is set, and that is read here as the arrow. An arrow set
// as an override would look the same, so the last check of the test asks for the pointer itself.
Qt::CursorShape forma() {
    const QCursor* c = QApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
}

TEST(HourglassGuard, TakesBackItsOwnHourglassOnce) {
    QApplication::setOverrideCursor(Qt::PointingHandCursor);  // a pointer set by someone else
    {
        core::forms::CursoreAttesa attesa;
        EXPECT_EQ(forma(), Qt::WaitCursor);
        attesa.fine();
        // Qt keeps overrides on a stack: if this second call popped again, the pointing hand would
        // go too.
        attesa.fine();
        EXPECT_EQ(forma(), Qt::PointingHandCursor);
        attesa.riprendi();
        // Must not push a second hourglass, since one would then outlive the scope.
        attesa.riprendi();
        EXPECT_EQ(forma(), Qt::WaitCursor);
    }
    EXPECT_EQ(forma(), Qt::PointingHandCursor);
    {
        core::forms::CursoreAttesa spenta(false);
        EXPECT_EQ(forma(), Qt::PointingHandCursor);
    }
    EXPECT_EQ(forma(), Qt::PointingHandCursor);

    EXPECT_EQ(core::forms::in_attesa([] { return forma(); }), Qt::WaitCursor);
    EXPECT_EQ(forma(), Qt::PointingHandCursor);
    EXPECT_THROW(core::forms::in_attesa([]() -> int { throw std::runtime_error("interrotta"); }),
                 std::runtime_error);
    EXPECT_EQ(forma(), Qt::PointingHandCursor);

    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
