#pragma once
// The disposal of an asset: after its checks and a question, the asset is marked disposed with a date and a
// note. Plan, amounts and booked flags stay as they are; a disposal is never undone.
#include <string>

#include "core/contesto.h"

namespace assets {

inline constexpr const char* MSG_GIA_DISMESSO = "   Il bene ammortizzabile risulta già dismesso";
inline constexpr const char* MSG_DATA_PRECEDENTE_ACQUISTO = "La data inserita è precedente alla data di acquisto.";
inline constexpr const char* DOMANDA_DISMISSIONE =
    "Il bene ammortizzabile sarà dismesso definitivamente e non potrà essere annullata l'operazione. Confermare?";

inline constexpr int POSIZIONE_DISMISSIONE = 1154;

struct DatiDismissione {
    std::string descrizione;  // as typed
    std::string data;         // "dd/mm/yyyy" as shown
    std::string note;
};

// What the user was shown, for the form's focus and fields.
enum class EsitoDismissione {
    Ignorata,        // no description: nothing shown
    DataNonValida,   // beep and "La data inserita non è valida" with why: focus on the date
    BeneNonTrovato,  // beep only: focus on the description
    Rifiutata,       // already disposed, or dated before the purchase: beep and message
    NonConfermata,   // the fields stay
    Dismessa,        // the form empties its fields
    Fallita,         // the store's report shown; the fields stay
};

// "&Registra": the checks in their order (description, date, look-up, already disposed, date before the
// purchase compared as "yyyymmdd", an equal date accepted), the question, then, in one unit of work, the asset
// read again by its key and its three disposal fields set on that copy. Another PC's disposal in between is
// refused as already disposed.
EsitoDismissione dismetti_bene(core::Contesto& ctx, const DatiDismissione& dati);

}  // namespace assets
