#pragma once
// Closing a form: the window it stands in goes with it (its sub-window in the main window's MDI area, the
// dialog that frames it), never the main window around it.
#include <Qt>

class QAbstractButton;
class QDialog;
class QMdiSubWindow;
class QWidget;

namespace core::forms {

// Closes the form that `dentro` is (or stands inside): its MDI sub-window, its modal frame, or the form's own
// window. False when the form refused to close.
bool chiudi_form(QWidget* dentro);

// The way out of a form: a click on `b` closes `form` through chiudi_form, and so does Alt and its letter.
// Leaving a field for it runs no check (see esce_dal_form).
void pulsante_uscita(QAbstractButton* b, QWidget* form);
// The way out of a dialog: a click on `b` rejects `dialogo`. Leaving a field for it runs no check either.
void pulsante_annulla(QAbstractButton* b, QDialog* dialogo);

// The frame a form stands in: its MDI sub-window, its modal frame, or its own window.
const QWidget* cornice_di(const QWidget* w);

// Whether the focus, leaving `campo` for `verso` by a click or a letter, leaves the form: `verso` is the frame
// around the form (its title bar, its close box) or a way-out button of the same form. Tab is moving through the
// form, wherever it goes. A refused value must not keep the user in a form they are leaving.
bool esce_dal_form(const QWidget* campo, const QWidget* verso, Qt::FocusReason motivo);

// Closes the open form whose objectName is `nome` at once, its frame with it, so that showing the form again makes
// it afresh (a window that reads what it shows as it loads). Nothing when none is open.
void chiudi_form_aperta(const char* nome);

// The frame of a form shown in the main window's MDI area: Esc that nothing inside the form took closes the form,
// as its cancel button does, Ctrl+F4 closes it whatever the platform's keys, and the frame goes with its form
// however the form closes.
void prepara_cornice(QMdiSubWindow* cornice);

}  // namespace core::forms
