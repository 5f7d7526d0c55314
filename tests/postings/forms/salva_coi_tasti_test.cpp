// A document saved by Alt+R with the cursor still in the cell just typed: the journal, the VAT register, the due
// dates and the document's rows hold what the screen showed, for every posting form with VAT rows, reached by keys
// in the program's main window; a value the cell refuses on leaving stops the save with nothing written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "accounts/parti.h"
#include "accounts/voci.h"
#include "core/forms/campi.h"
#include "core/store/file_dati.h"
#include "postings/forms/coi_tasti.h"
#include "postings/forms/mcca.h"
#include "postings/forms/mcco.h"
#include "postings/forms/mccv.h"
#include "postings/forms/mcfa.h"
#include "postings/forms/mcfv.h"
#include "postings/forms/vendite_avviate.h"
#include "support/archivi_prova.h"

namespace {

using postings::forms::ModuloDocumentoIva;

constexpr const char* TERMINI = "R.D. 30 gg. d.f.";

enum class Registro { Vendite, Acquisti, Corrispettivi };

struct RigaRegistro {
    std::string codice;
    double imponibile = 0, imposta = 0;
};

// A document form: its menu entry, its header typed for document `n`, the counter-account of its rows, its
// register, whether its taxable cells take gross amounts, and the due dates it writes (none: nullptr).
struct Modulo {
    const char* nome;
    const char* voce;
    std::function<void(ModuloDocumentoIva*, int n)> testata;
    const char* conto;
    Registro registro;
    bool lordo = false;
    bool scadenze = false;
};

QString numero(const char* prefisso, int n) { return prefisso + QString::number(n); }

// Each key as a user types it: what a field's leave leaves for later has run before the next key.
void tab() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
}
void indietro() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QApplication::processEvents();
}
void scrivi(QWidget* campo, const QString& testo) {
    campo->setFocus(Qt::TabFocusReason);
    // A date is typed over its year's mask from the day on.
    if (auto* l = qobject_cast<QLineEdit*>(campo); l && !qobject_cast<core::forms::CampoData*>(campo)) l->selectAll();
    QTest::keyClicks(campo, testo);
}
QWidget* campo(ModuloDocumentoIva* f, const char* nome) { return f->findChild<QLineEdit*>(nome); }
void protocollo(ModuloDocumentoIva* f) { campo(f, "text7")->setFocus(Qt::TabFocusReason); }  // its proposal

const std::vector<Modulo> MODULI{
    {"sales invoice", "sb2",
     [](ModuloDocumentoIva* f, int n) {
         scrivi(f->Text1, "");  // left untouched: today
         scrivi(f->text2, QString::number(n));
         scrivi(f->text5, "Verdi Spa");
     },
     "Ricavi vendite", Registro::Vendite, false, true},
    {"customer credit note", "sb5",
     [](ModuloDocumentoIva* f, int n) {
         scrivi(f->Text1, "");
         scrivi(f->text2, QString::number(n));
         scrivi(campo(f, "text7"), "12");
         scrivi(campo(f, "text8"), "1002");
         scrivi(f->text5, "Verdi Spa");
     },
     "Ricavi vendite", Registro::Vendite},
    {"purchase invoice", "sb3",
     [](ModuloDocumentoIva* f, int n) {
         scrivi(f->Text1, "");
         scrivi(f->text2, numero("F-", n));
         protocollo(f);
         scrivi(f->text5, "Rossi Forniture Srl");
     },
     "Merci c/acquisti", Registro::Acquisti, false, true},
    {"supplier credit note", "sb6",
     [](ModuloDocumentoIva* f, int n) {
         scrivi(f->Text1, "");
         scrivi(f->text2, numero("NC-", n));
         protocollo(f);
         scrivi(campo(f, "text8"), "F-1");
         scrivi(campo(f, "Text9"), "1002");
         scrivi(f->text5, "Rossi Forniture Srl");
     },
     "Merci c/acquisti", Registro::Acquisti},
    {"receipts", "sb4",
     [](ModuloDocumentoIva* f, int n) {
         scrivi(f->Text1, "");
         scrivi(f->text2, QString::number(n));
         scrivi(f->text5, "Cassa");
     },
     "Ricavi vendite", Registro::Corrispettivi, true},
};

class SavingByKeys : public test::VenditeAvviate {
protected:
    std::string verdi, rossi;
    int documenti = 0;

    void SetUp() override {
        VenditeAvviate::SetUp();
        if (HasFatalFailure()) return;
        for (const char* c : {"Merci c/acquisti", "Spese di trasporto", "Cassa"})
            ASSERT_EQ(accounts::registra_nuova_voce(ctx, {accounts::Livello::Sottoconto, c, "Ricavi diversi", "", {}})
                          .esito,
                      accounts::EsitoNuovaVoce::Registrata);
        // One instalment 30 days on: the due date holds the whole total.
        for (auto [nome, tipo, codice] : {std::tuple{"Verdi Spa", accounts::TipoParte::Cliente, &verdi},
                                          {"Rossi Forniture Srl", accounts::TipoParte::Fornitore, &rossi}}) {
            accounts::SchedaParte scheda;
            scheda.descrizione = nome;
            scheda.condizione_pagamento = TERMINI;
            auto r = accounts::registra_parte(ctx, tipo, scheda);
            ASSERT_EQ(r.esito, accounts::EsitoRegistrazione::Registrata) << amb.messaggi.tutto();
            *codice = r.codice;
        }
        amb.messaggi.azzera();
    }

    ModuloDocumentoIva* apri(const Modulo& m) {
        auto* f = test::apri_coi_tasti<ModuloDocumentoIva>(w.get(), m.voce);
        attiva();  // the menu closed a moment ago may still hold the activation
        return f;
    }
    static void registra() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier); }

    std::vector<RigaRegistro> registro(Registro r) {
        std::vector<RigaRegistro> v;
        if (r == Registro::Vendite)
            for (auto& [k, x] : test::tutti_i_record(ctx, core::IVA_VENDITE)) v.push_back({x.codice_iva, x.imponibile, x.imposta});
        if (r == Registro::Acquisti)
            for (auto& [k, x] : test::tutti_i_record(ctx, core::IVA_ACQUISTI))
                v.push_back({x.codice_iva, x.imponibile, x.imposta});
        if (r == Registro::Corrispettivi)
            for (auto& [k, x] : test::tutti_i_record(ctx, core::IVA_CORRISPETTIVI))
                v.push_back({x.codice_iva, x.imponibile, x.imposta});
        return v;
    }
    // The amounts of every due date of the parties, by key.
    std::map<std::string, double> scadenze() {
        std::map<std::string, double> m;
        for (auto& [k, r] : test::tutti_i_record(ctx, core::SCADENZE_CLIENTI_RD)) m["c" + k] = r.importo;
        for (auto& [k, r] : test::tutti_i_record(ctx, core::SCADENZE_FORNITORI)) m["f" + k] = r.importo;
        return m;
    }
    std::map<std::string, core::RecRigaDocumento> righe_documento() {
        std::map<std::string, core::RecRigaDocumento> m;
        for (auto& [k, r] : test::tutti_i_record(ctx, core::RIGHE_DOCUMENTO)) m[k] = r;
        return m;
    }
    std::map<std::string, core::RecMovContabile> giornale_per_chiave() {
        std::map<std::string, core::RecMovContabile> m;
        for (auto& [k, r] : test::tutti_i_record(ctx, core::MOV_CONTABILI)) m[k] = r;
        return m;
    }
    // What each of the year's files holds, for "nothing written".
    std::string archivi() {
        return test::archivi_anno(amb.store, ctx.anno_lavoro, {"mc", "iv", "ia", "sd", "sf", "tt", "pr", "pc"});
    }
};

// What a saved document left in the books, compared with what the screen showed: the VAT cell and the total as
// they stood when Alt+R was pressed.
struct Atteso {
    double imponibile, imposta;
    const char* iva_mostrata;
    const char* totale_mostrato;
    const char* codice = "22";
};

// A row's amount in a document row, as the row shows it ("1.234,50" or " 1234").
double importo_riga(const std::string& testo) {
    std::string t;
    for (char c : testo)
        if (c != '.' && c != ' ') t += c == ',' ? '.' : c;
    return t.empty() ? 0 : std::stod(t);
}

// Row 1 typed 100 at 22% (gross 122 where the cells take gross amounts) and left by Tab, its VAT computed; then
// the cursor is put back and a cell typed over, and Alt+R pressed with the cursor still where it was typed:
// in the taxable amount, in the VAT code after Tab, in the VAT code typed over, in the VAT amount unlocked. The
// VAT and the total follow what is typed, and the books hold the figures the screen showed when Alt+R was pressed.
TEST_F(SavingByKeys, EveryDocumentFormStoresTheCellBeingTyped) {
    struct Cursore {
        const char* nome;
        std::function<void(ModuloDocumentoIva*, const Modulo&)> digita;
        Atteso atteso;
        // Where the cells take gross amounts, when that differs.
        std::optional<Atteso> dal_lordo{};
    };
    const std::vector<Cursore> cursori{
        {"taxable amount, cursor in it",
         [](ModuloDocumentoIva* f, const Modulo& m) {
             indietro();
             indietro();
             ASSERT_EQ(QApplication::focusWidget(), f->righe->imponibile[0]);
             QTest::keyClicks(QApplication::focusWidget(), m.lordo ? "366" : "300");
         },
         {300, 66, "66,00", "366,00"}},
        {"taxable amount then Tab, cursor in the VAT code",
         [](ModuloDocumentoIva* f, const Modulo& m) {
             indietro();
             indietro();
             QTest::keyClicks(QApplication::focusWidget(), m.lordo ? "366" : "300");
             tab();
             ASSERT_EQ(QApplication::focusWidget(), f->righe->codiva[0]);
         },
         {300, 66, "66,00", "366,00"}},
        {"VAT code typed over, cursor in it",
         [](ModuloDocumentoIva* f, const Modulo&) {
             indietro();
             ASSERT_EQ(QApplication::focusWidget(), f->righe->codiva[0]);
             QTest::keyClicks(QApplication::focusWidget(), "10");
         },
         {100, 10, "10,00", "110,00", "10"},
         // The gross 122 split again at the new rate.
         Atteso{110.91, 11.09, "11,09", "122,00", "10"}},
        {"VAT amount unlocked, cursor in it",
         [](ModuloDocumentoIva* f, const Modulo&) {
             QLineEdit* iva = f->righe->importoiva[0];
             if (iva->isReadOnly()) QTest::mouseDClick(iva, Qt::LeftButton);
             else iva->setFocus(Qt::MouseFocusReason);
             ASSERT_EQ(QApplication::focusWidget(), iva);
             ASSERT_FALSE(iva->isReadOnly());
             iva->selectAll();
             QTest::keyClicks(iva, "70");
         },
         {100, 70, "70", "170,00"}},
    };
    for (const Modulo& m : MODULI) {
        for (const Cursore& c : cursori) {
            SCOPED_TRACE(std::string(m.nome) + ": " + c.nome);
            ModuloDocumentoIva* f = apri(m);
            ASSERT_NE(f, nullptr);
            m.testata(f, ++documenti);
            scrivi(f->righe->controp[0], m.conto);
            tab();
            ASSERT_EQ(QApplication::focusWidget(), f->righe->imponibile[0])
                << QApplication::focusWidget()->objectName().toStdString() << amb.messaggi.tutto();
            QTest::keyClicks(QApplication::focusWidget(), m.lordo ? "122" : "100");
            tab();
            ASSERT_EQ(QApplication::focusWidget(), f->righe->codiva[0]);
            QTest::keyClicks(QApplication::focusWidget(), "22");
            tab();
            ASSERT_EQ(f->righe->importoiva[0]->text(), "22,00");
            c.digita(f, m);
            if (HasFatalFailure()) return;
            const Atteso& atteso = m.lordo && c.dal_lordo ? *c.dal_lordo : c.atteso;
            EXPECT_EQ(f->righe->importoiva[0]->text().toStdString(), atteso.iva_mostrata);
            EXPECT_EQ(f->text6->text().toStdString(), atteso.totale_mostrato);
            const auto registro_prima = registro(m.registro);
            const auto scadenze_prima = scadenze();
            const auto righe_prima = righe_documento();
            const auto giornale_prima = giornale_per_chiave();
            amb.messaggi.azzera();
            registra();
            const double totale = atteso.imponibile + atteso.imposta;

            const auto r = registro(m.registro);
            ASSERT_EQ(r.size(), registro_prima.size() + 1) << amb.messaggi.tutto();
            EXPECT_EQ(r.back().codice, atteso.codice);
            EXPECT_DOUBLE_EQ(std::fabs(r.back().imponibile), atteso.imponibile);
            EXPECT_DOUBLE_EQ(std::fabs(r.back().imposta), atteso.imposta);
            // The journal: the party's (or the cash's) line carries the total, no line the total before the edit.
            bool con_totale = false;
            for (const auto& [k, l] : giornale_per_chiave()) {
                if (giornale_prima.count(k)) continue;
                const double importo = std::fabs(l.importo_dare) + std::fabs(l.importo_avere);
                if (importo == totale) con_totale = true;
                if (totale != 122) {
                    EXPECT_NE(importo, 122) << l.codice_conto;
                }
            }
            EXPECT_TRUE(con_totale);
            if (m.scadenze) {
                std::vector<double> nuove;
                for (const auto& [k, importo] : scadenze())
                    if (!scadenze_prima.count(k)) nuove.push_back(importo);
                ASSERT_EQ(nuove.size(), 1u);
                EXPECT_DOUBLE_EQ(nuove[0], totale);
            }
            // The document's rows, kept for its revision: the row as shown.
            std::vector<core::RecRigaDocumento> nuove;
            for (const auto& [k, riga] : righe_documento())
                if (!righe_prima.count(k)) nuove.push_back(riga);
            ASSERT_EQ(nuove.size(), 1u);
            EXPECT_EQ(nuove[0].colonna_1, m.conto);
            EXPECT_DOUBLE_EQ(importo_riga(nuove[0].colonna_2), atteso.imponibile);
            EXPECT_EQ(nuove[0].colonna_3, atteso.codice);
            EXPECT_DOUBLE_EQ(importo_riga(nuove[0].colonna_4), atteso.imposta);
            w->area()->closeAllSubWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// A purchase row of 400 at 22% (VAT 88,00) beside an exempt row of 220; Shift+Tab back into its taxable amount,
// 450 typed, Tab to its VAT code, Alt+R there: the screen shows VAT 99,00 and the total 769,00 while 450 is typed
// and after Tab, and the register, the journal and the due date hold them.
TEST_F(SavingByKeys, APurchaseRowRetypedGetsItsVatOnTheSave) {
    auto* f = apri(MODULI[2]);
    ASSERT_NE(f, nullptr);
    MODULI[2].testata(f, 1);
    scrivi(f->righe->controp[0], "Spese di trasporto");
    tab();
    QTest::keyClicks(QApplication::focusWidget(), "220");
    tab();
    QTest::keyClicks(QApplication::focusWidget(), "ES");
    tab();
    ASSERT_EQ(QApplication::focusWidget(), f->righe->controp[1]);
    QTest::keyClicks(QApplication::focusWidget(), "Merci c/acquisti");
    tab();
    QTest::keyClicks(QApplication::focusWidget(), "400");
    tab();
    QTest::keyClicks(QApplication::focusWidget(), "22");
    indietro();
    ASSERT_EQ(QApplication::focusWidget(), f->righe->imponibile[1]);
    EXPECT_EQ(f->righe->importoiva[1]->text(), "88,00");
    QTest::keyClicks(QApplication::focusWidget(), "450");
    EXPECT_EQ(f->righe->importoiva[1]->text(), "99,00");
    EXPECT_EQ(f->text6->text(), "769,00");
    tab();
    ASSERT_EQ(QApplication::focusWidget(), f->righe->codiva[1]);
    EXPECT_EQ(f->righe->importoiva[1]->text(), "99,00");
    EXPECT_EQ(f->text6->text(), "769,00");
    amb.messaggi.azzera();
    registra();

    const auto r = registro(Registro::Acquisti);
    ASSERT_EQ(r.size(), 2u) << amb.messaggi.tutto();
    std::map<std::string, std::pair<double, double>> per_codice;
    for (const RigaRegistro& x : r) per_codice[x.codice] = {x.imponibile, x.imposta};
    EXPECT_EQ(per_codice["22"], std::pair(450.0, 99.0));
    EXPECT_EQ(per_codice["ES"], std::pair(220.0, 0.0));
    double fornitore = 0, iva = 0;
    for (const core::RecMovContabile& l : giornale()) {
        if (l.codice_conto == rossi) fornitore += l.importo_avere - l.importo_dare;
        else if (l.importo_dare == 99) iva += l.importo_dare;
    }
    EXPECT_DOUBLE_EQ(fornitore, 769);
    EXPECT_DOUBLE_EQ(iva, 99);
    const auto s = scadenze();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_DOUBLE_EQ(s.begin()->second, 769);
}

// A value the cell refuses on leaving, with Alt+R pressed in it: nothing is written, the focus and the value stay,
// as Tab would leave them; corrected, the same Alt+R saves.
TEST_F(SavingByKeys, ARefusedCellStopsTheSave) {
    struct Rifiuto {
        const char* nome;
        int indietro;  // Shift+Tab from the next row's counter-account to the cell
        const char* valore;
        const char* corretto;
    };
    const std::vector<Rifiuto> rifiuti{{"unknown VAT code", 1, "99", "22"},
                                       {"unknown counter-account", 3, "Zzz nessuno", nullptr}};
    for (const Modulo* m : {&MODULI[0], &MODULI[2]}) {
        for (const Rifiuto& x : rifiuti) {
            SCOPED_TRACE(std::string(m->nome) + ": " + x.nome);
            ModuloDocumentoIva* f = apri(*m);
            ASSERT_NE(f, nullptr);
            m->testata(f, ++documenti);
            scrivi(f->righe->controp[0], m->conto);
            tab();
            QTest::keyClicks(QApplication::focusWidget(), "100");
            tab();
            QTest::keyClicks(QApplication::focusWidget(), "22");
            tab();
            for (int i = 0; i < x.indietro; ++i) indietro();
            auto* cella = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(cella, nullptr);
            ASSERT_TRUE(cella == f->righe->codiva[0] || cella == f->righe->controp[0]);
            cella->selectAll();
            QTest::keyClicks(cella, x.valore);
            const std::string prima = archivi();
            registra();
            QApplication::processEvents();
            EXPECT_EQ(archivi(), prima) << "written";
            EXPECT_EQ(QApplication::focusWidget(), cella);
            EXPECT_EQ(cella->text(), x.valore);
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(f->righe->importoiva[0]->text(), "22,00");
            if (x.corretto) {
                cella->selectAll();
                QTest::keyClicks(cella, x.corretto);
                registra();
                EXPECT_NE(archivi(), prima) << amb.messaggi.tutto();
            }
            w->area()->closeAllSubWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// The general posting: the last amount typed, Alt+R with the cursor in it; the journal holds both sides as shown.
TEST_F(SavingByKeys, AGeneralPostingStoresTheAmountBeingTyped) {
    const std::vector<QKeySequence> tasti = test::tasti_voce("sb1");
    ASSERT_FALSE(tasti.empty());
    for (const QKeySequence& t : tasti) {
        QWidget* dove = QApplication::activePopupWidget();
        QTest::keyClick(dove ? dove : QApplication::focusWidget() ? QApplication::focusWidget() : w.get(),
                        t[0].key(), t[0].keyboardModifiers());
    }
    QWidget* f = w->area()->findChild<QWidget*>("MCMG");
    ASSERT_NE(f, nullptr);
    attiva();
    auto c = [f](const char* nome) { return f->findChild<QLineEdit*>(nome); };
    scrivi(c("text4"), "Versamento");
    scrivi(c("conto_0"), "Cassa");
    scrivi(c("dare_0"), "100");
    scrivi(c("conto_1"), "Ricavi vendite");
    scrivi(c("avere_1"), "100");
    scrivi(c("dare_0"), "150");
    scrivi(c("avere_1"), "150");
    ASSERT_EQ(QApplication::focusWidget(), c("avere_1"));
    registra();
    const auto g = giornale();
    ASSERT_EQ(g.size(), 2u) << amb.messaggi.tutto();
    EXPECT_DOUBLE_EQ(g[0].importo_dare + g[1].importo_dare, 150);
    EXPECT_DOUBLE_EQ(g[0].importo_avere + g[1].importo_avere, 150);
}

}  // namespace
