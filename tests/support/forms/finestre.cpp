#include "support/forms/finestre.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace test {

namespace {

// Long enough for a loaded machine, short enough that a test left waiting in exec() fails instead of hanging.
constexpr int ATTESA_ATTIVAZIONE_MS = 10000;
constexpr int ATTESA_CHIUSURA_MS = 60000;

QWidget* modale_visibile() {
    QWidget* m = QApplication::activeModalWidget();
    // A modal window without a parent is not always on Qt's modal stack.
    if (!m)
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t->windowModality() != Qt::NonModal) m = t;
    return m && m->isVisible() ? m : nullptr;
}

// Ends the exec() of a modal window the test can no longer drive.
void termina(QWidget* m) {
    if (auto* d = qobject_cast<QDialog*>(m))
        d->done(QDialog::Rejected);
    else
        m->close();
}

// An activation requested earlier for another window can land after the modal one's: ask again until the
// modal window is active and stays so once the pending events are through.
void attiva(QPointer<QWidget> m) {
    QDeadlineTimer scadenza(ATTESA_ATTIVAZIONE_MS);
    while (m && m->isVisible() && !scadenza.hasExpired()) {
        if (!m->isActiveWindow()) m->activateWindow();
        if (!QTest::qWaitFor([&] { return !m || m->isActiveWindow(); }, 200)) continue;
        QCoreApplication::processEvents();
        if (m && m->isActiveWindow()) return;
    }
}

}  // namespace

void quando_modale(QObject* padrone, std::function<void(QWidget*)> azione) {
    auto* t = new QTimer(padrone);
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, padrone, [t, azione] {
        QPointer<QWidget> m = modale_visibile();
        if (!m) return;
        t->stop();
        // Focus moves, and the checks made when a field loses it, only once the window is active: under load
        // the window shows well before the window system activates it.
        attiva(m);
        if (!m || !m->isVisible()) {
            t->start();  // it closed meanwhile: wait for the next one
            return;
        }
        t->deleteLater();
        const bool fallito_prima = ::testing::Test::HasFatalFailure();
        azione(m);
        if (!m || !m->isVisible()) return;
        if (!fallito_prima && ::testing::Test::HasFatalFailure()) {
            termina(m);
            return;
        }
        // Left open on purpose for a later step; if nothing ever closes it, the test fails rather than hangs.
        auto* guardia = new QTimer(m);
        guardia->setSingleShot(true);
        QObject::connect(guardia, &QTimer::timeout, m, [m] {
            if (!m->isVisible()) return;
            ADD_FAILURE() << "modal window " << m->objectName().toStdString() << " still open after "
                          << ATTESA_CHIUSURA_MS / 1000 << " s";
            termina(m);
        });
        guardia->start(ATTESA_CHIUSURA_MS);
    });
    t->start();
}

bool digita_nome_file(QWidget* m, const QString& nome) {
    auto* d = qobject_cast<QFileDialog*>(m);
    EXPECT_NE(d, nullptr) << m->metaObject()->className();
    auto* campo = d ? d->findChild<QLineEdit*>("fileNameEdit") : nullptr;
    EXPECT_NE(campo, nullptr);
    if (!campo) return false;
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(campo, Qt::Key_Delete);
    QTest::keyClicks(campo, nome);
    // The completion list the typing opened would take the Enter.
    if (QWidget* elenco = QApplication::activePopupWidget()) elenco->hide();
    QTest::keyClick(campo, Qt::Key_Return);
    return !d->isVisible();
}

void chiudi_dalla_cornice(QWidget* finestra) {
    QWidget* w = finestra->window();
    // The platform window's close goes through the same spontaneous close event as the title-bar button.
    if (QWindow* h = w->windowHandle()) {
        h->close();
    } else {
        w->close();
    }
}

void controlla_caratteri_di_base() {
    if (!qEnvironmentVariableIsSet("FONTCONFIG_FILE")) return;
    const QStringList generiche{"Sans Serif", "Serif", "Monospace"};
    for (const QString& famiglia : QFontDatabase::families())
        EXPECT_TRUE(famiglia.startsWith("DejaVu") || famiglia.startsWith("Liberation") || generiche.contains(famiglia))
            << famiglia.toStdString();
}

}  // namespace test
