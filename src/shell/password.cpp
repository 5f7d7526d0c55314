/*
 * Hashes, checks and stores the company password with libsodium. cifra_password makes the stored
 * form, prepara_nuova_password calls it once the new text has passed its checks, and
 * scrivi_password writes such a form into the company record. TentativiPassword counts the entries
 * that password_corretta refuses. Hashing and checking both trim the text first and must go on
 * doing it alike, or stored passwords stop matching.
 */
#include "shell/password.h"

#include <sodium.h>

#include <mutex>

#include "core/store/catalogo.h"
#include "core/errori.h"
#include "core/store/records/azienda.h"
#include "core/testo.h"

namespace shell {

using namespace core;

namespace {

constexpr int POSIZIONE_PASSWORD = 445;

// sodium_init returns 1 when already initialised, so only a negative result is a failure;
// call_once keeps the first outcome for the whole run.
bool sodium_pronto() {
    static std::once_flag una_volta;
    static bool pronto = false;
    std::call_once(una_volta, [] { pronto = sodium_init() >= 0; });
    return pronto;
}

}  // namespace

std::optional<std::string> cifra_password(std::string_view password) {
    if (!sodium_pronto()) return std::nullopt;
    std::string testo = senza_spazi(password);
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, testo.data(), testo.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::nullopt;
    return std::string(hash);
}

bool password_corretta(const std::string& memorizzata, std::string_view digitata) {
    std::string testo = senza_spazi(digitata);
    // Decided before the library is needed, so an empty stored form still works when libsodium
    // cannot start.
    if (memorizzata.empty()) return testo.empty();
    if (!sodium_pronto()) return false;
    // The hash string must end within the buffer the library reads it from.
    if (memorizzata.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(memorizzata.c_str(), testo.data(), testo.size()) == 0;
}

TentativiPassword::Esito TentativiPassword::prova(const std::string& memorizzata, std::string_view digitata) {
    if (password_corretta(memorizzata, digitata)) return Esito::Corretta;
    ++errori_;
    // Wrong entries one to five give Errata, the sixth Termina; a correct one leaves the count as
    // it is.
    return errori_ >= TENTATIVI_PASSWORD ? Esito::Termina : Esito::Errata;
}

NuovaPassword prepara_nuova_password(const std::string& nuova, const std::string& conferma) {
    NuovaPassword n;
    if (nuova != conferma) return n;
    // Must precede the blank check: "   " trims to nothing and removes the password, while " abc"
    // is refused below.
    if (senza_spazi(nuova).empty()) {
        n.esito = NuovaPassword::Esito::Valida;
        return n;
    }
    if (nuova.find(' ') != std::string::npos ||
        lunghezza_utf8(nuova) > static_cast<std::size_t>(LUNGHEZZA_PASSWORD)) {
        n.esito = NuovaPassword::Esito::NonValida;
        return n;
    }
    auto hash = cifra_password(nuova);
    if (!hash) {
        n.esito = NuovaPassword::Esito::Errore;
        return n;
    }
    n.esito = NuovaPassword::Esito::Valida;
    n.memorizzata = std::move(*hash);
    return n;
}

int scrivi_password(Contesto& ctx, const std::string& memorizzata) {
    // Declared out here because dataz may point to it until the end.
    File<RecAzienda> proprio;
    File<RecAzienda>* dataz = &ctx.hnd_dataz;
    int s = STATO_OK;
    if (!dataz->aperto()) {
        s = proprio.apri(*ctx.store, NomeArchivio::globale("dataz"));
        dataz = &proprio;
    }
    if (s == STATO_OK) {
        UnitaDiLavoro unita(*dataz);
        s = unita.stato();
        RecAzienda r;
        if (s == STATO_OK) s = dataz->leggi_uguale(ctx.codice_azienda, r);
        if (s == STATO_OK) {
            r.password = memorizzata;
            s = dataz->scrivi(ctx.codice_azienda, r, AGGIORNA);
        }
        if (s == STATO_OK) s = unita.conferma();
    }
    errore_archivio(ctx, s, OP_REGISTRAZIONE_DATI, ARCHIVIO_AZIENDE, POSIZIONE_PASSWORD);
    if (s == STATO_OK) ctx.rec_dataz_lettura.password = memorizzata;
    return s;
}

}  // namespace shell
