#pragma once
// The program started on "Rossi Srl" (code AB) 2011, made by the program's own creation and chosen in the choice
// window; VAT slots "01"-"04" hold "20", "10", "4" and "E15". The communication form comes from its menu entry.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "communication/forms/elenco.h"
#include "core/forms/campi.h"
#include "shell/forms/mdiform1.h"
#include "shell/forms/registra.h"
#include "shell/forms/scelta.h"
#include "support/forms/finestre.h"
#include "support/forms/programma.h"
#include "vat/azienda_iva.h"

namespace test {

inline std::string leggi_tutto(const std::string& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

inline std::string sha256(const std::string& dati) {
    return QCryptographicHash::hash(QByteArray::fromStdString(dati), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// While it lives, no file may grow past `byte`: a full disk that holds for root too. The signal that goes with it
// is ignored, so that the write fails with EFBIG.
class LimiteFile {
public:
    explicit LimiteFile(rlim_t byte) : segnale_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &prima_);
        rlimit ridotto = prima_;
        ridotto.rlim_cur = byte;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &ridotto), 0);
    }
    ~LimiteFile() {
        ::setrlimit(RLIMIT_FSIZE, &prima_);
        std::signal(SIGXFSZ, segnale_);
    }
    LimiteFile(const LimiteFile&) = delete;
    LimiteFile& operator=(const LimiteFile&) = delete;

private:
    rlimit prima_{};
    void (*segnale_)(int);
};

class SpesometroAvviato : public ProgrammaAvviato {
protected:
    communication::forms::ELENCO* f = nullptr;

    virtual std::string anno() const { return "2011"; }
    // What the company holds before the program starts (its chart, its registers).
    virtual void prepara() {}

    void SetUp() override {
        prepara_rossi(amb, anno());
        avvia([this](QWidget* m) { scegli_azienda(m, NOME_ROSSI, QString::fromStdString(anno())); });
        if (HasFatalFailure()) return;
        ASSERT_EQ(ctx.anno_lavoro, anno());
        ASSERT_EQ(ctx.codice_azienda, "AB");
        vat::TabellaIva t{};
        t[1] = riga("20", "20");
        t[2] = riga("10", "10");
        t[3] = riga("4", "4");
        t[4] = riga("E15", "0");
        ASSERT_EQ(vat::registra_tabella(ctx, t), vat::EsitoTabella::Registrata) << amb.messaggi.tutto();
        prepara();
        if (HasFatalFailure()) return;
        attiva();
        if (HasFatalFailure()) return;
        amb.messaggi.azzera();
        f = apri_elenco();
        ASSERT_NE(f, nullptr);
    }
    void TearDown() override {
        if (w) w->area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    communication::forms::ELENCO* apri_elenco() {
        w->esegui_voce_menu("e14");
        auto* e = w->findChild<communication::forms::ELENCO*>();
        if (e) e->activateWindow();
        return e;
    }

    // Types into a field as the user does, then leaves it with Tab.
    void digita(QWidget* campo, const QString& testo) {
        f->TabPro1->setCurrentWidget(f->TabPro1->widget(0));
        campo->setFocus();
        QTest::keyClicks(campo, testo);
    }
    void lascia(QWidget* campo) {
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_Tab);
    }

    // The taxpayer T: a legal person.
    void contribuente_t() {
        f->TabPro1->setCurrentIndex(communication::forms::ELENCO::SchedaContribuente);
        f->Option1->click();
        f->Text1->setText("01234567897");
        f->aggiorna_destinazione();
        f->text2->setText("01234567897");
        f->text3->setText("Alfa & Beta S.r.l.");
        f->text4->setText("Milano");
        f->text5->setText("mi");
    }

    std::string file_t() const { return amb.dir.dir() + "Spesometro/01234567897-2011.spe"; }

    void genera() { QTest::mouseClick(f->Command50, Qt::LeftButton); }
};

}  // namespace test
