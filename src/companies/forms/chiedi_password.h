#pragma once
// The password of a company other than the current one, asked before a whole-file operation changes it.
#include "companies/comuni.h"

class QWidget;

namespace companies::forms {

// Shows a modal entry window; true when what the user typed is the company's password.
VerificaPassword verifica_password_interattiva(QWidget* padre);

}  // namespace companies::forms
