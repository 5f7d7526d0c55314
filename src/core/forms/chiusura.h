#pragma once
// Closing a form: the window it stands in goes with it (its sub-window in the main window's MDI area, the
// dialog that frames it), never the main window around it.
class QMdiSubWindow;
class QWidget;

namespace core::forms {

// Closes the form that `dentro` is (or stands inside): its MDI sub-window, its modal frame, or the form's own
// window. False when the form refused to close.
bool chiudi_form(QWidget* dentro);

// Closes the open form whose objectName is `nome` at once, its frame with it, so that showing the form again makes
// it afresh (a window that reads what it shows as it loads). Nothing when none is open.
void chiudi_form_aperta(const char* nome);

// The frame of a form shown in the main window's MDI area: Esc that nothing inside the form took closes the form,
// as its cancel button does, and the frame goes with its form however the form closes.
void prepara_cornice(QMdiSubWindow* cornice);

}  // namespace core::forms
