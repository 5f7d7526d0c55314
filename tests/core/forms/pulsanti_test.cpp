#include "core/forms/pulsanti.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using namespace core::forms;

QChar lettera(const QAbstractButton* b) {
    const QKeySequence k = QKeySequence::mnemonic(b->text());
    return k.isEmpty() ? QChar() : QKeySequence(k[0].key()).toString().toLower().front();
}

// Check boxes and options made before the buttons: the buttons still choose first.
TEST(LettersOfAForm, CommandButtonsChooseFirstAndLongSetsGetNone) {
    QWidget f;
    auto* ordina = casella(&f, "Ordina per nome", "ordina");
    auto* sintetico = casella(&f, "Stampa sintetica", "sintetico");
    auto* mesi = new QWidget(&f);
    QList<QRadioButton*> mese;
    for (const char* m : {"Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno", "Luglio", "Agosto",
                          "Settembre", "Ottobre", "Novembre", "&Dicembre"})
        mese << opzione(mesi, m, m);
    // Six options of one group beside the months keep their letters.
    auto* tipi = new QButtonGroup(mesi);
    QList<QRadioButton*> tipo;
    for (const char* t : {"Mensile", "Trimestrale", "Ultimo", "Emesse", "Ricevute", "Nessuna"}) {
        tipo << opzione(mesi, t, t);
        tipi->addButton(tipo.back());
    }
    auto* ok = pulsante(&f, "OK", "ok");
    auto* annulla = pulsante(&f, "Annulla", "annulla");
    auto* stampa = pulsante(&f, "Stampa", "stampa");
    completa_mnemonici(&f);

    EXPECT_EQ(lettera(ok), 'o');
    EXPECT_EQ(lettera(annulla), 'a');
    EXPECT_EQ(lettera(stampa), 's');
    EXPECT_FALSE(lettera(ordina).isNull());
    EXPECT_NE(lettera(ordina), 'o');
    EXPECT_NE(lettera(sintetico), 's');
    for (QRadioButton* m : mese) {
        EXPECT_TRUE(lettera(m).isNull()) << m->text().toStdString();
        EXPECT_FALSE(m->text().contains('&')) << m->text().toStdString();
    }
    QSet<QChar> tutte{lettera(ok), lettera(annulla), lettera(stampa), lettera(ordina), lettera(sintetico)};
    for (QRadioButton* t : tipo) {
        EXPECT_FALSE(lettera(t).isNull()) << t->text().toStdString();
        tutte.insert(lettera(t));
    }
    EXPECT_EQ(tutte.size(), 11) << "a letter given twice";
}

// Eight check boxes of one container each say yes or no on their own: each gets a letter of its own. Made one
// choice by an exclusive group, they are a long set like the months and get none.
TEST(LettersOfAForm, CheckBoxesAreASetOnlyInAnExclusiveGroup) {
    const char* testi[] = {"Ventilazione", "Pro-rata", "Totali arrotondati", "Stampa descrizioni",
                           "Intestazione azienda", "Anteprima di stampa", "Definitiva", "Riepilogo"};
    for (bool esclusive : {false, true}) {
        SCOPED_TRACE(esclusive ? "exclusive group" : "one container");
        QWidget f;
        auto* gruppo = new QButtonGroup(&f);
        gruppo->setExclusive(esclusive);
        QList<QCheckBox*> caselle;
        for (const char* t : testi) {
            caselle << casella(&f, t, t);
            if (esclusive) gruppo->addButton(caselle.back());
        }
        auto* ok = pulsante(&f, "OK", "ok");
        completa_mnemonici(&f, "aclpris");
        QSet<QChar> lettere{lettera(ok)};
        for (QCheckBox* c : caselle) {
            SCOPED_TRACE(c->text().toStdString());
            EXPECT_EQ(lettera(c).isNull(), esclusive);
            if (!esclusive) {
                EXPECT_FALSE(lettere.contains(lettera(c))) << "a letter given twice";
                lettere.insert(lettera(c));
            }
        }
    }
}

// The menu bar keeps its letters but for a command button's initials and a control with no other letter left;
// letters the form set itself stay.
TEST(LettersOfAForm, TheMenuBarsLettersGoOnlyToTheInitialsOfCommands) {
    struct Caso {
        QStringList testi;
        bool caselle;  // check boxes, else push buttons
        QString riservate;
        QString attese;  // one letter per caption, ' ' for none
    } casi[] = {
        {{"Mese", "Mare"}, false, "i", "ma"},
        {{"Mese", "Mare"}, false, "a", "mr"},
        {{"Mese", "Mare"}, false, "ar", "me"},
        {{"Iva", "Ieri"}, false, "iv", "ie"},
        {{"Mi", "Mim"}, false, "i", "mi"},
        {{"Mi", "Mim", "Im"}, false, "i", "m i"},
        {{"&Iva", "Ieri"}, false, "i", "ie"},
        {{"Intestazione azienda"}, true, "ian", "t"},
        {{"Iva"}, true, "iva", "i"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE((c.testi.join('/') + " riservate " + c.riservate).toStdString());
        QWidget f;
        QList<QAbstractButton*> b;
        for (const QString& t : c.testi) {
            if (c.caselle) {
                b << casella(&f, t, "b");
            } else {
                b << pulsante(&f, t, "b");
            }
        }
        completa_mnemonici(&f, c.riservate);
        QString date;
        for (QAbstractButton* p : b) date += lettera(p).isNull() ? QChar(' ') : lettera(p);
        EXPECT_EQ(date, c.attese);
    }
}

// A label's letter for its field and a caption's own "&" are kept; nothing takes them again.
TEST(LettersOfAForm, LettersAlreadyTakenAreLeftToTheirControls) {
    QWidget f;
    auto* etichetta = new QLabel("&Ordine", &f);
    etichetta->setBuddy(new QLineEdit(&f));
    auto* annulla = pulsante(&f, "Ann&ulla", "annulla");
    auto* ok = pulsante(&f, "OK", "ok");
    auto* uscita = pulsante(&f, "Uscita", "uscita");
    completa_mnemonici(&f);
    EXPECT_EQ(etichetta->text(), "&Ordine");
    EXPECT_EQ(annulla->text(), "Ann&ulla");
    EXPECT_EQ(lettera(ok), 'k');
    EXPECT_EQ(lettera(uscita), 's');
}

}  // namespace
