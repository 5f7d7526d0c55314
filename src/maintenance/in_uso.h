#pragma once
// What a whole-file operation of the maintenance menu says when another instance has the company open: what to
// do about it, since the other PCs hold the company until they leave it.
namespace maintenance {

inline constexpr const char* MESSAGGIO_ARCHIVI_IN_USO =
    "Archivi in uso su un altro computer. Chiudere l'azienda sugli altri computer (uscire dal programma o "
    "scegliere un'altra azienda), poi ripetere l'operazione.";

}  // namespace maintenance
