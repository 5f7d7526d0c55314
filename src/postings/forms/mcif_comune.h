#pragma once
// What the collection and payment windows share: the header fields with their typing aids and the checks run
// when they are left, the party check, and how a refused save is shown.
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "core/contesto.h"
#include "core/forms/campi.h"
#include "core/forms/campi_conto.h"
#include "postings/forms/proposta.h"
#include "postings/incassi.h"

class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace postings::forms {

struct TestataIncasso {
    core::forms::CampoData* Text1;     // registration date
    core::forms::CampoTesto* text2;    // document number
    core::forms::CampoData* text3;     // document date
    core::forms::CampoTesto* text4;    // description
    core::forms::CampoConto* text5;    // customer or supplier
    core::forms::CampoImporto* text6;  // amount collected or paid
    core::forms::CampoConto* text7;    // counter-account
    CampiProposti* contropartita_proposta;  // text7: the party's last counter-account goes only where none is typed
};

// The header as the save reads it.
void leggi_testata(const TestataIncasso& t, Incasso& f);
// Emptied for the next posting: number, document date, party and counter-account (the amount is the form's).
void svuota_testata(const TestataIncasso& t);
// The header field a check points at; none for the others.
QWidget* campo_testata(const TestataIncasso& t, CampoIncasso c);

// The header fields of `form`, with the checks of the dates and of the counter-account when they are left.
// `letta`, for a revision: the first line of the posting once loaded, which a print holding it refuses as the
// registration date is left, in place of the word about the date.
TestataIncasso crea_testata(core::Contesto& ctx, const Lato& lato, QWidget* form,
                            const std::optional<core::RecMovContabile>* letta = nullptr);
// Their grid: dates and number, description, party and amount, counter-account.
QGridLayout* griglia_testata(const TestataIncasso& t, const Lato& lato, QWidget* form);

// The list of the party's open items, in a fixed-pitch font so that its columns line up.
QListWidget* lista_partite(QWidget* form);

// The chart code of the party named `nome` when the side accepts its kind; a beep otherwise.
std::optional<std::string> parte_accettata(core::Contesto& ctx, const Lato& lato, const QString& nome);

// A save by Alt+R leaves the focus where it is: the field being typed in is left first, so that its value counts.
// False when that field refused what it holds.
bool lascia_campo_attivo(QWidget* form, QPushButton* command1);

// Amounts collected or paid take no sign: a minus typed in `campo` is refused with a beep.
void senza_segno(core::Contesto& ctx, QWidget* campo);

// A refused save: the beep and the message (unless the check has shown them), then the focus on `campo`.
void mostra_rifiuto(core::Contesto& ctx, const ErroreIncasso& e, QWidget* campo);

// `registra()` run under the hourglass; when it stops at items it would pay again (its unit of work already
// ended), the user is asked, "No" the default. "Sì" runs it again with those items confirmed in `f`, and that
// save reads them again. The last result is returned: DaConfermare when the user said no.
RisultatoIncasso registra_chiedendo(core::Contesto& ctx, const Lato& lato, Incasso& f,
                                    const std::function<RisultatoIncasso()>& registra);

}  // namespace postings::forms
