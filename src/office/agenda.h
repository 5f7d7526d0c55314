#pragma once
// The agenda: one page per day and user in the global file "gg", keyed by the day's number (days from
// 30 December 1899) as "00000000" followed by the user.
#include <optional>
#include <string>

#include "core/contesto.h"
#include "core/store/records/agenda.h"
#include "core/store/store.h"
#include "office/giorni.h"

namespace office {

inline constexpr long PRIMO_GIORNO_AGENDA = 34700;   // 1 January 1995
inline constexpr long ULTIMO_GIORNO_AGENDA = 55153;  // 31 December 2050
inline constexpr int CARATTERI_PAGINA_AGENDA = 10000;

std::string chiave_agenda(long giorno, const std::string& utente);

struct Trovato {
    long giorno = 0;
    std::size_t posizione = 0;  // in characters, from 0
};

class Agenda {
public:
    explicit Agenda(core::Contesto& ctx) : ctx_(ctx) {}
    ~Agenda();
    // Opens gg, creating it when the installation lacks it; failures are reported.
    int apri();
    void chiudi();
    bool aperta() const { return gg_.aperto(); }

    // The day's page; nothing when it has none (reads are not reported).
    std::optional<core::RecAgenda> leggi(long giorno);
    // Writes the day's page; an empty page deletes the day's record. Failures are reported.
    int registra(long giorno, const std::string& testo, const std::string& testo_formattato);
    // The first page after (or before) `giorno`, never `giorno` itself, of this user, whose text holds `cerca`
    // in any case.
    std::optional<Trovato> cerca(long giorno, const std::string& cerca, bool avanti);

private:
    core::Contesto& ctx_;
    core::File<core::RecAgenda> gg_;
};

// Position in characters of `ago` in `pagliaio`, ignoring case (Latin letters with accents included).
std::optional<std::size_t> trova_senza_maiuscole(const std::string& pagliaio, const std::string& ago);

}  // namespace office
