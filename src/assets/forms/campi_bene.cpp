/*
 * Builds and wires the fields that describe an asset, reads them into a DatiRegistrazione and ties
 * them to the depreciation plan. crea_campi must run first, since the other methods use its
 * pointers without testing them. pianifica_in computes a plan into the grid and keeps in
 * origine_piano what it was computed from; dati_campi carries that origin along, and
 * piano_delle_cifre uses it before a save to find a plan the fields have outgrown.
 */
#include "assets/forms/campi_bene.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

#include "assets/calcolo.h"
#include "assets/forms/griglia_piano.h"

namespace assets::forms {

namespace {

// Returns the pointer with its own type, so a field can be made, named and assigned in one
// expression without a cast.
template <class W>
W* nomina(W* w, const char* nome) {
    w->setObjectName(nome);
    return w;
}

core::forms::CampoTesto* testo(core::Contesto& ctx, QWidget* p, const char* nome, int massimo) {
    auto* t = nomina(new core::forms::CampoTesto(ctx, p), nome);
    t->setMaxLength(massimo);
    return t;
}

}  // namespace

void data_oggi_all_uscita(core::Contesto& ctx, core::forms::CampoData* data) {
    // The check returns true in each case, so it fills in a date but does not refuse one. It holds
    // the context by reference, which therefore has to outlive the field.
    core::forms::controlla_all_uscita(data, [&ctx, data] {
        if (data->intatta()) data->imposta_testo(QString::fromStdString(ctx.data_oggi));
        return true;
    });
}

void CampiBene::crea_campi(core::Contesto& ctx, QWidget* form) {
    Text1 = testo(ctx, form, "Text1", LUNGHEZZA_DESCRIZIONE);
    text2 = testo(ctx, form, "text2", LUNGHEZZA_CATEGORIA);
    text3 = testo(ctx, form, "text3", LUNGHEZZA_CLASSE);
    text4 = nomina(new core::forms::CampoData(ctx, core::forms::ControlloData::generale, form), "text4");
    text4->imposta_prepara(true);
    text5 = testo(ctx, form, "text5", LUNGHEZZA_DOCUMENTO);
    text6 = nomina(new core::forms::CampoImporto(ctx, 10, 2, false, form), "text6");
    text7 = nomina(new core::forms::CampoImporto(ctx, 10, 2, true, form), "text7");
    text8 = nomina(new core::forms::CampoImporto(ctx, 11, 2, true, form), "text8");
    text8->setStyleSheet("background-color: lightgray");
    Text9 = nomina(new core::forms::CampoImporto(ctx, 3, 2, false, form), "Text9");
    text10 = testo(ctx, form, "text10", LUNGHEZZA_NOTE);
    Check1 = nomina(new QCheckBox("Riduzione 50% primo anno", form), "Check1");

    data_oggi_all_uscita(ctx, text4);
    // The lambda holds this CampiBene, so the struct must stay where it is while the form lives;
    // passing the form as context ends the connection with it.
    for (auto* importo : {text6, text7})
        QObject::connect(importo, &QLineEdit::editingFinished, form, [this] {
            // Zeroed before the subtraction reads it: with a cost of 1.000 and -200 typed, text8
            // is worked out from 1.000 and 0.
            if (text7->valore() < core::Valuta()) text7->imposta_valore(core::Valuta());
            text8->imposta_valore(importo_da_ammortizzare(text6->valore(), text7->valore()));
        });
    core::forms::controlla_all_uscita(Text9, [&ctx, a = Text9] {
        // The text as typed: the value is taken only after this check.
        QString t = a->text();
        // Dots only group thousands here, so "1.000" is parsed as "1000".
        t.remove('.');
        auto v = core::Valuta::da_testo(t.toStdString());
        if (!v) return true;  // the field's own check beeps at it
        if (auto r = controlla_aliquota(*v)) {
            mostra_rifiuto(ctx, *r);
            return false;
        }
        return true;
    });
}

void CampiBene::disponi_campi(QGridLayout* g, int prima, QWidget* form, QWidget* prima_del_modulo) const {
    // The label goes in column c and its field in c + 1; a span of 3 stretches description and
    // notes over columns 1 to 3, beneath which the other rows hold two pairs.
    auto riga = [&](int r, int c, const char* etichetta, QWidget* w, int span = 1) {
        g->addWidget(new QLabel(QString::fromUtf8(etichetta), form), prima + r, c);
        g->addWidget(w, prima + r, c + 1, 1, span);
    };
    riga(0, 0, "Descrizione", Text1, 3);
    riga(1, 0, "Categoria", text2);
    riga(1, 2, "Classe", text3);
    riga(2, 0, "Data", text4);
    riga(2, 2, "Documento", text5);
    riga(3, 0, "Importo", text6);
    riga(3, 2, "Importo già ammort.", text7);
    riga(4, 0, "Importo da ammort.", text8);
    riga(4, 2, "%", Text9);
    riga(5, 0, "Note", text10, 3);
    g->addWidget(Check1, prima + 6, 1);
    QWidget* ordine[] = {prima_del_modulo, Text1, text2, text3, text4, text5, text6, text7, text8, Text9, text10};
    // With no prima_del_modulo the first pair is skipped and the chain starts from Text1 to text2.
    for (std::size_t i = 1; i < std::size(ordine); ++i)
        if (ordine[i - 1]) QWidget::setTabOrder(ordine[i - 1], ordine[i]);
}

DatiRegistrazione CampiBene::dati_campi() const {
    DatiRegistrazione d;
    d.descrizione = Text1->text().toStdString();
    d.categoria = text2->text().toStdString();
    d.classe = text3->text().toStdString();
    d.data_acquisto = text4->testo().toStdString();
    d.riferimento_documento = text5->text().toStdString();
    d.costo = text6->valore();
    d.importo_gia_ammortizzato = text7->valore();
    d.aliquota = Text9->valore();
    d.note = text10->text().toStdString();
    d.riduzione_primo_anno = Check1->isChecked();
    d.origine_piano = origine_piano;
    return d;
}

void CampiBene::svuota_campi() {
    // The casts give the braced list a single element type, without which the loop would not
    // compile.
    for (QLineEdit* t : {static_cast<QLineEdit*>(Text1), static_cast<QLineEdit*>(text2),
                         static_cast<QLineEdit*>(text3), static_cast<QLineEdit*>(text5),
                         static_cast<QLineEdit*>(text10)})
        t->clear();
    text4->svuota();
    for (auto* a : {text6, text7, text8, Text9}) a->azzera();
    origine_piano.reset();
}

void CampiBene::vai_al_campo(CampoBene campo) {
    if (campo == CampoBene::Data) text4->setFocus();
    if (campo == CampoBene::Aliquota) Text9->setFocus();
    if (campo == CampoBene::Descrizione) Text1->setFocus();
}

bool CampiBene::pianifica_in(core::Contesto& ctx, const DatiPianifica& d, GrigliaPiano* griglia) {
    auto piano = calcola_piano(d.importo_da_ammortizzare, d.aliquota, anno_acquisto(d.data_acquisto),
                               Check1->isChecked());
    // When no plan comes out, the grid and the earlier origin are left as they were, still
    // matching each other.
    if (!piano) {
        ctx.beep();
        return false;
    }
    griglia->modello()->imposta_piano(std::move(*piano));
    // The qualifier is needed because the member of the same name hides the function. The origin
    // is stored only once the new plan is in the grid, so the two change together.
    origine_piano = assets::origine_piano(dati_campi());
    return true;
}

bool CampiBene::piano_delle_cifre(core::Contesto& ctx, const DatiRegistrazione& d,
                                  const std::function<bool()>& ripianifica) {
    if (!piano_superato(d)) return true;
    // If the plan was computed at 20% and the rate is now 25%, the question appears. An answer
    // other than yes stops the save; after a yes, the result of ripianifica decides whether it
    // goes on.
    if (ctx.messaggio(DOMANDA_RICALCOLO_PIANO, core::MSG_DOMANDA, "") != core::RISPOSTA_SI) {
        Text9->setFocus();
        return false;
    }
    return ripianifica();
}

}  // namespace assets::forms
