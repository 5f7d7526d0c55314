/*
 * Holds what the collection and payment forms have in common: the header fields with their exit
 * checks, their layout, and the steps around a save. crea_testata returns a TestataIncasso of
 * plain pointers whose widgets belong to the form, so the struct may be copied but not used once
 * the form is gone. For a save, lascia_campo_attivo settles the field being edited, leggi_testata
 * copies the header into an Incasso, and registra_chiedendo runs the save and asks about its
 * warnings. mostra_rifiuto then reports a refusal, with campo_testata finding the field to return
 * to.
 */
#include "postings/forms/mcif_comune.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "accounts/forms/campi.h"
#include "accounts/voci.h"
#include "core/controlli.h"
#include "core/forms/attesa.h"
#include "core/forms/stampe_definitive.h"
#include "core/messaggi.h"
#include "journal/libro_giornale.h"
#include "postings/forms/righe_iva.h"

namespace postings::forms {

namespace {
constexpr int CIFRE_INTERE = 8;
constexpr int LUNGHEZZA_DESCRIZIONE = 25;

// Swallows a typed minus with a beep; returning true keeps the key from the field. It compares the
// character produced and not the key code, so the minus of the main row and that of the keypad are
// both caught.
class FiltroSegno : public QObject {
public:
    FiltroSegno(core::Contesto& ctx, QObject* padre) : QObject(padre), ctx_(ctx) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->text() == "-") {
            ctx_.beep();
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    core::Contesto& ctx_;
};
}  // namespace

// The filter is a child of the field and is destroyed with it. It keeps a reference to ctx, which
// must live at least as long.
void senza_segno(core::Contesto& ctx, QWidget* campo) { campo->installEventFilter(new FiltroSegno(ctx, campo)); }


// letta is a pointer to an optional because a revision loads its posting after the header is
// built: the exit check looks at it each time it runs. It may be null; otherwise the optional must
// outlive the fields.
TestataIncasso crea_testata(core::Contesto& ctx, const Lato& lato, QWidget* form,
                            const std::optional<core::RecMovContabile>* letta) {
    TestataIncasso t;
    t.Text1 = new core::forms::CampoData(ctx, core::forms::ControlloData::nessuno, form);
    t.Text1->setObjectName("Text1");
    t.text2 = new core::forms::CampoTesto(ctx, form);
    t.text2->setObjectName("text2");
    t.text2->setMaxLength(lato.incasso ? 6 : lato.larghezza_numero);
    t.text2->imposta_seleziona_contenuto();
    t.text3 = new core::forms::CampoData(ctx, core::forms::ControlloData::nessuno, form);
    t.text3->setObjectName("text3");
    t.text3->imposta_prepara(true);
    t.text3->svuota();
    if (lato.incasso) {
        t.text2->imposta_solo_cifre('0');
        t.text3->imposta_solo_cifre('0');
    }
    t.text4 = new core::forms::CampoTesto(ctx, form);
    t.text4->setObjectName("text4");
    t.text4->setMaxLength(LUNGHEZZA_DESCRIZIONE);
    t.text4->imposta_seleziona_contenuto();
    t.text4->imposta_completamento_descrizione();
    t.text5 = new core::forms::CampoConto(ctx, accounts::forms::campo_di_tipo(lato.prefisso_ricerca), form);
    t.text5->setObjectName("text5");
    t.text5->setMaxLength(accounts::LUNGHEZZA_DESCRIZIONE);
    t.text6 = new core::forms::CampoImporto(ctx, CIFRE_INTERE, 2, false, form);
    t.text6->setObjectName("text6");
    senza_segno(ctx, t.text6);
    t.text7 = new core::forms::CampoConto(ctx, accounts::forms::campo_di_tipo("s"), form);
    t.text7->setObjectName("text7");
    t.text7->setMaxLength(accounts::LUNGHEZZA_DESCRIZIONE);
    t.text7->imposta_seleziona_contenuto();
    t.contropartita_proposta = new CampiProposti(form, {t.text7});

    // The lambdas capture the single widget pointers and not t, which is a local returned by value
    // and would be gone by the time they run.
    core::forms::controlla_all_uscita(t.Text1, [&ctx, Text1 = t.Text1, letta] {
        if (Text1->intatta()) Text1->imposta_testo(QString::fromStdString(core::oggi_se_nell_anno_di_lavoro(ctx)));
        std::string data = Text1->testo().toStdString();
        if (!core::controlla_data_esercizio(ctx, data)) return false;
        // The order of the tests matters: a null pointer, then an optional still empty, are ruled
        // out before letta is read through. When the revision is refused the date is still
        // accepted, but the notice below is not added.
        if (letta && *letta && !core::forms::presa_in_corso() && journal::revisione_rifiutata(ctx, **letta))
            return true;
        core::forms::avvisa_all_uscita(ctx, Text1->testo().toStdString(), {.giornale = true});
        return true;
    });
    // An untouched document date copies Text1 as it stands when the field is left.
    core::forms::controlla_all_uscita(t.text3, [&ctx, Text1 = t.Text1, text3 = t.text3] {
        if (text3->intatta()) text3->imposta_testo(Text1->testo());
        std::string data = text3->testo().toStdString();
        return core::controlla_data(ctx, data);
    });
    // An empty counter-account passes, so the field can be crossed without filling it. A name
    // passes only when it is found with kind "s". The status bar is cleared first, whatever the
    // outcome.
    core::forms::controlla_all_uscita(t.text7, [&ctx, text7 = t.text7] {
        core::forms::pulisci_barra_stato();
        const std::string nome = text7->text().toStdString();
        if (nome.empty()) return true;
        auto voce = accounts::cerca_voce(ctx, nome);
        if (voce && voce->voce.tipo_conto == "s") return true;
        ctx.beep();
        return false;
    });
    return t;
}

// Fills only the header part of f; the invoice rows are left to the caller.
void leggi_testata(const TestataIncasso& t, Incasso& f) {
    f.data_registrazione = t.Text1->testo().toStdString();
    f.numero = t.text2->text().toStdString();
    f.data_documento = t.text3->svuotata() ? std::string{} : t.text3->testo().toStdString();
    f.descrizione = t.text4->text().toStdString();
    f.parte = t.text5->text().toStdString();
    f.importo = t.text6->valore();
    // Kept beside the value so that an amount left empty can be told from a typed zero.
    f.importo_vuoto = t.text6->text().isEmpty();
    f.contropartita = t.text7->text().toStdString();
}

// Text1, text4 and text6 are not touched: the date and description stay for the next posting, and
// the amount is for the caller to reset.
void svuota_testata(const TestataIncasso& t) {
    t.text2->clear();
    t.text3->svuota();
    t.text5->clear();
    t.text7->clear();
}

// Null stands for a field that is not in the header, such as one of an invoice row; mostra_rifiuto
// accepts it and moves no focus.
QWidget* campo_testata(const TestataIncasso& t, CampoIncasso c) {
    switch (c) {
        case CampoIncasso::Text1: return t.Text1;
        case CampoIncasso::text2: return t.text2;
        case CampoIncasso::text3: return t.text3;
        case CampoIncasso::text5: return t.text5;
        case CampoIncasso::text6: return t.text6;
        case CampoIncasso::text7: return t.text7;
        default: return nullptr;
    }
}

// The rows line up by padding, which needs a fixed-width font; the style hint asks for another
// monospaced one where Courier New is not installed.
QListWidget* lista_partite(QWidget* form) {
    auto* l = new QListWidget(form);
    l->setObjectName("List1");
    QFont fisso("Courier New");
    fisso.setStyleHint(QFont::Monospace);
    l->setFont(fisso);
    return l;
}

QGridLayout* griglia_testata(const TestataIncasso& t, const Lato& lato, QWidget* form) {
    auto* g = new QGridLayout;
    g->addWidget(etichetta(form, "Data reg.:", "Label1"), 0, 0);
    g->addWidget(t.Text1, 0, 1);
    g->addWidget(etichetta(form, "N. doc.:", "Label2"), 0, 2);
    g->addWidget(t.text2, 0, 3);
    g->addWidget(etichetta(form, "Data doc.:", "Label3"), 0, 4);
    g->addWidget(t.text3, 0, 5);
    g->addWidget(etichetta(form, "Descrizione:", "Label4"), 1, 0);
    g->addWidget(t.text4, 1, 1, 1, 3);
    g->addWidget(etichetta(form, lato.etichetta_parte, "Label5"), 2, 0);
    g->addWidget(t.text5, 2, 1, 1, 3);
    g->addWidget(etichetta(form, "Importo:", "Label6"), 2, 4);
    g->addWidget(t.text6, 2, 5);
    g->addWidget(etichetta(form, "Contropartita:", "Label7"), 3, 0);
    g->addWidget(t.text7, 3, 1, 1, 3);
    return g;
}

// Gives the party's code, or nothing after a beep when the name is unknown or its kind is not
// among those the side accepts.
std::optional<std::string> parte_accettata(core::Contesto& ctx, const Lato& lato, const QString& nome) {
    auto voce = accounts::cerca_voce(ctx, nome.toStdString());
    if (!voce || std::find(lato.tipi.begin(), lato.tipi.end(), voce->voce.tipo_conto) == lato.tipi.end()) {
        ctx.beep();
        return std::nullopt;
    }
    return voce->codice;
}

// A shortcut can start the save while a field is still being edited. Moving the focus to the
// button makes that field's exit check run; if the check refuses and takes the focus back, for
// example over an unknown counter-account in text7, the button does not hold it and false stops
// the save. With the focus on the button already, or outside the form, there is nothing to settle.
bool lascia_campo_attivo(QWidget* form, QPushButton* command1) {
    QWidget* attuale = QApplication::focusWidget();
    if (attuale && attuale != command1 && form->isAncestorOf(attuale)) {
        command1->setFocus(Qt::OtherFocusReason);
        return QApplication::focusWidget() == command1;
    }
    return true;
}

// An error already shown gets neither beep nor message, and one without text gets the beep alone.
// The focus moves last, after the message box has closed.
void mostra_rifiuto(core::Contesto& ctx, const ErroreIncasso& e, QWidget* campo) {
    if (!e.mostrato) {
        ctx.beep();
        if (!e.messaggio.empty()) ctx.messaggio(e.messaggio, core::MSG_ATTENZIONE, e.titolo);
    }
    if (campo) campo->setFocus(Qt::OtherFocusReason);
}

// registra must read the same f passed here, because the confirmation reaches it only through
// f.confermati. Each yes stores the latest warnings and saves again: if the first try reports A
// and the second A and B, the user is asked twice and the third try carries both. A no returns the
// result still marked DaConfermare, which the caller must not take for a saved posting.
RisultatoIncasso registra_chiedendo(core::Contesto& ctx, const Lato& lato, Incasso& f,
                                    const std::function<RisultatoIncasso()>& registra) {
    for (;;) {
        RisultatoIncasso r = core::forms::in_attesa(registra);
        if (r.esito != EsitoIncasso::DaConfermare) return r;
        ctx.beep();
        if (ctx.messaggio(domanda_avvisi(lato, r.avvisi), core::MSG_DOMANDA_NO, "Attenzione") != core::RISPOSTA_SI)
            return r;
        f.confermati = r.avvisi;
    }
}

}  // namespace postings::forms
