#pragma once
// Advances on one invoice: part of one open due-date item collected from a customer or paid to a supplier. The
// posting moves the amount between the counter-account and the party in two lines; the item stays open with the
// residue under a new due date. The side descriptions are lato_acconto_incasso() and lato_acconto_pagamento().
#include <optional>
#include <string>

#include "core/contesto.h"
#include "core/valuta.h"
#include "postings/incassi.h"

namespace postings {

inline constexpr const char* MSG_NO_FATTURA =
    "NON E' STATA SELEZIONATA LA FATTURA\nScegliere la scadenza nell'elenco: Invio sulla riga, o un clic.";
inline constexpr const char* MSG_NO_RESIDUO = "NON ESISTE IMPORTO RESIDUO DA INCASSARE";
inline constexpr const char* MSG_PARTITA_CAMBIATA =
    "La scadenza scelta è stata modificata da un altro utente: sceglierla di nuovo dall'elenco";

// The form as the save reads it: the header of a collection (no rows), the item chosen from the list as it was
// listed, the residue and the new due date.
struct Acconto : Incasso {
    std::optional<Partita> partita;
    core::Valuta residuo;  // text10
    std::string scadenza;  // text11 as shown
};

// The residue that choosing an item proposes: the item's amount less the amount typed.
core::Valuta residuo_proposto(const Partita& p, core::Valuta importo);

// The refusal of an advance that leaves no residue, with what to do instead.
std::string messaggio_no_residuo(const Lato& lato);
// Why a credit note is not chosen for an advance: the collection forms offer it for deletion.
std::string messaggio_nota_credito(const Lato& lato);

// Choosing an item of the list for an advance: `chiave` read again; a credit note or an item no longer open is
// not chosen. Chosen, `partita` is the item as it is now and `residuo` its amount less `importo`.
struct SceltaAcconto {
    EsitoScelta esito = EsitoScelta::NonAperta;  // Scelta, NotaCredito or NonAperta
    Partita partita;
    core::Valuta residuo;
};
SceltaAcconto scegli_partita_acconto(core::Contesto& ctx, const Lato& lato, const std::string& chiave,
                                     core::Valuta importo);

// Checks in the side's order, the leave checks again and the new due date; then one unit of work: the item read
// again (gone or changed since it was listed: refused, `partita_cambiata` set; closed and not confirmed in
// `confermati`: nothing stored, DaConfermare), the two journal lines and the entry row through the posting
// service, the item rewritten with the residue and the new due date (a closed item confirmed stays as it is),
// the party's last counter-account. After the commit the description is remembered.
RisultatoIncasso registra_acconto(core::Contesto& ctx, const Lato& lato, Acconto& f);

}  // namespace postings
