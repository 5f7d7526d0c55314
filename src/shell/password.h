#pragma once
// The company's program password: kept in its slot of the company list as a salted slow hash, never in a form
// that gives the password back. An empty field means the company has no password.
#include <optional>
#include <string>
#include <string_view>

#include "core/contesto.h"

namespace shell {

inline constexpr int LUNGHEZZA_PASSWORD = 15;  // characters
inline constexpr int TENTATIVI_PASSWORD = 6;   // the sixth wrong entry ends the program
inline constexpr const char* TESTO_CONFERMA_DIVERSA = "La nuova password e la conferma password non sono uguali";

// The stored form of a password (its trimmed text); nothing when the hash cannot be made.
std::optional<std::string> cifra_password(std::string_view password);

// Whether the typed text, trimmed, is the password of the stored form. An empty stored form has no password:
// only an empty entry matches it.
bool password_corretta(const std::string& memorizzata, std::string_view digitata);

// The entry window's count of wrong entries, from 0 at every showing.
class TentativiPassword {
public:
    enum class Esito { Corretta, Errata, Termina };
    Esito prova(const std::string& memorizzata, std::string_view digitata);
    int errori() const { return errori_; }

private:
    int errori_ = 0;
};

// The change of password: what OK does with the new text and its confirmation.
struct NuovaPassword {
    enum class Esito {
        Diverse,    // the confirmation differs (exactly, case and length count)
        NonValida,  // blanks inside, or longer than 15 characters
        Errore,     // the hash could not be made
        Valida,
    } esito = Esito::Diverse;
    std::string memorizzata;  // empty when the password is removed
};
NuovaPassword prepara_nuova_password(const std::string& nuova, const std::string& conferma);

// Stores the password of the current company. The slot is read again inside one unit of work and only its
// password changes, so what another PC changed meanwhile in the company's data is kept. A failure is reported;
// the shared copy of the record takes the new value only when it was written. Returns the status.
int scrivi_password(core::Contesto& ctx, const std::string& memorizzata);

}  // namespace shell
