#include "office/agenda.h"

#include <cstdio>
#include <vector>

#include "core/errori.h"
#include "core/store/file_dati.h"

namespace office {

namespace {
std::u32string in_u32_minuscolo(const std::string& s) {
    std::u32string r;
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        char32_t u = c;
        int n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (n) u = c & (0x3F >> n);
        for (int k = 1; k <= n && i + k < s.size(); ++k) u = (u << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += static_cast<std::size_t>(n) + 1;
        if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) u += 0x20;
        r.push_back(u);
    }
    return r;
}
}  // namespace

std::string chiave_agenda(long giorno, const std::string& utente) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08ld", giorno);
    return buf + utente;
}

std::optional<std::size_t> trova_senza_maiuscole(const std::string& pagliaio, const std::string& ago) {
    if (ago.empty()) return std::nullopt;
    auto p = in_u32_minuscolo(pagliaio).find(in_u32_minuscolo(ago));
    if (p == std::u32string::npos) return std::nullopt;
    return p;
}

Agenda::~Agenda() { chiudi(); }

int Agenda::apri() {
    if (gg_.aperto()) return core::STATO_OK;
    return core::apri_o_crea_file(ctx_, gg_, core::AGENDA, 1290, 1291);
}

void Agenda::chiudi() {
    if (gg_.aperto()) core::chiudi_file(ctx_, gg_, 1293);
}

std::optional<core::RecAgenda> Agenda::leggi(long giorno) {
    if (!gg_.aperto()) return std::nullopt;
    core::RecAgenda r;
    if (gg_.leggi_uguale(chiave_agenda(giorno, ctx_.utente), r) != core::STATO_OK) return std::nullopt;
    return r;
}

int Agenda::registra(long giorno, const std::string& testo, const std::string& testo_formattato) {
    std::string chiave = chiave_agenda(giorno, ctx_.utente);
    int s = core::STATO_ERRORE_DOS;
    if (gg_.aperto()) {
        if (testo.empty()) {
            s = core::in_unita(gg_, [&] {
                int c = gg_.cancella(chiave);
                return c == core::STATO_NON_TROVATO ? core::STATO_OK : c;
            });
        } else {
            core::RecAgenda r;
            r.testo = testo;
            r.testo_formattato = testo_formattato;
            s = core::in_unita(gg_, [&] { return gg_.scrivi(chiave, r, core::SCRIVI); });
        }
    }
    ctx_.stato_archivio = s;
    if (s != core::STATO_OK) core::errore_archivio(ctx_, s, 4, 21, 1289);
    return s;
}

std::optional<Trovato> Agenda::cerca(long giorno, const std::string& testo, bool avanti) {
    if (testo.empty() || !gg_.aperto()) return std::nullopt;
    std::string posizione = chiave_agenda(giorno, ctx_.utente);
    core::RecAgenda r;
    std::string k = posizione;
    gg_.leggi(core::File<core::RecAgenda>::Indice::Primaria, core::LEGGI_UGUALE, k, r);
    for (;;) {
        int s = avanti ? gg_.successivo(r) : gg_.precedente(r);
        if (s != core::STATO_OK) return std::nullopt;
        const std::string& chiave = gg_.chiave_record();
        if (chiave.size() < 8 || chiave.substr(8, 22) != ctx_.utente) continue;
        auto pos = trova_senza_maiuscole(r.testo, testo);
        if (!pos) continue;
        return Trovato{std::stol(chiave.substr(0, 8)), *pos};
    }
}

}  // namespace office
