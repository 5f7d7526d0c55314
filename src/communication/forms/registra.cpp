#include "communication/forms/registra.h"

namespace communication::forms {

void registra(core::forms::RegistroForm& r) {
    (void)r;
}

}  // namespace communication::forms
