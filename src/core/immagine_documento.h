#pragma once
// Whether to offer the document-image form after an invoice or credit note is saved.
namespace core {

enum class OffertaImmagine { Nessuna, Registra, Chiedi };

// `tipo_documento`: 1 purchase side, 2 sales side. `parametro`: registrazione_immagine (0 never, 1 purchases,
// 2 sales, 3 both; 11, 12, 13 the same asking first).
OffertaImmagine offerta_immagine(int tipo_documento, int parametro);

}  // namespace core
