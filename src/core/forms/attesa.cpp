/*
 * Registers two callbacks with the store, one to keep windows repainting, one to ask whether to
 * wait.
 */
#include "core/forms/attesa.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "core/store/store.h"

namespace core::forms {

void installa_attesa(Contesto& ctx) {
    if (!ctx.store) return;
    // The second callback holds ctx by reference, so ctx must outlive it.
    ctx.store->imposta_attesa(
        [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); },
        [&ctx] {
            return ctx.messaggio("Archivio in uso su un altro computer. Continuare ad attendere?", MSG_DOMANDA,
                                 "Attenzione") == RISPOSTA_SI;
        });
}

}  // namespace core::forms
