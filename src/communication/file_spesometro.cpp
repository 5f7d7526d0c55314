#include "communication/file_spesometro.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/data.h"
#include "core/store/tracciato.h"
#include "core/testo.h"

namespace communication {

namespace {

using core::senza_spazi;

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// Characters 1-2, 4-5 and 7-10 of a screen date.
std::string cifre_data(const std::string& data) {
    auto parte = [&](std::size_t da, std::size_t n) { return da < data.size() ? data.substr(da, n) : std::string(); };
    return parte(0, 2) + parte(3, 2) + parte(6, 4);
}

// A complete date that controlla_data would take: "dd/mm/yyyy", a calendar day, years 1900-2099.
bool data_valida(const std::string& data) {
    auto d = core::Data::da_schermo(data);
    return d && d->anno >= 1900 && d->anno <= 2099;
}

// Every position typed: ten characters and no mask place left.
bool data_completa(const std::string& data) {
    std::string t = senza_spazi(data);
    return t.size() == 10 && t.find('_') == std::string::npos;
}

std::string controparte_estera(const Riga& r) {
    const auto& c = r.celle;
    return campo_maiuscolo(c[4], 24) + campo_maiuscolo(c[5], 20) + campo_data(c[6]) + campo_maiuscolo(c[7], 40) +
           campo_maiuscolo(c[8], 2) + campo_maiuscolo(c[9], 3) + campo_maiuscolo(nome_da_elenco(c[0]), 60) +
           campo_maiuscolo(c[2], 40) + campo_maiuscolo(c[3], 3) + campo_maiuscolo(c[1], 40);
}

std::string chiudi_record(std::string dati, std::size_t riempimento) { return dati + blanks(riempimento) + "A\r\n"; }

struct CelleControllate {
    std::vector<int> date_obbligatorie;
    std::vector<int> date_facoltative;
    std::vector<int> codici;
};

// The cells each record takes as a date or a code (amounts are the lists' right-aligned columns).
CelleControllate celle_controllate(TipoElenco t) {
    switch (t) {
        case TipoElenco::ResidentiVendite: return {{2}, {}, {6}};
        case TipoElenco::ResidentiAcquisti: return {{2}, {}, {5}};
        case TipoElenco::SenzaPartitaIva: return {{2}, {}, {4}};
        case TipoElenco::NonResidenti: return {{11}, {6}, {15, 10}};
        case TipoElenco::NoteResidenti: return {{3}, {8}, {7}};
        case TipoElenco::NoteNonResidenti: return {{10}, {6, 14}, {16}};
    }
    return {};
}

bool importo_accettabile(const std::string& testo) {
    auto n = numero_iniziale(testo);
    return n && *n >= 0 && *n < 1000000000LL;
}

// The order the file takes the lists in.
constexpr std::array<TipoElenco, NUMERO_ELENCHI> ORDINE_FILE{
    TipoElenco::SenzaPartitaIva, TipoElenco::ResidentiVendite, TipoElenco::ResidentiAcquisti,
    TipoElenco::NonResidenti,    TipoElenco::NoteResidenti,    TipoElenco::NoteNonResidenti};

}  // namespace

std::string campo_testo(const std::string& testo, std::size_t larghezza) {
    std::string out = core::primi_caratteri(testo, larghezza);
    std::size_t n = core::lunghezza_utf8(out);
    if (n < larghezza) out += blanks(larghezza - n);
    return out;
}

std::string campo_maiuscolo(const std::string& testo, std::size_t larghezza) {
    return campo_testo(core::maiuscolo(testo), larghezza);
}

std::string campo_data(const std::string& data) { return campo_testo(cifre_data(data), 8); }

std::string campo_codice(const std::string& testo) {
    return testo.empty() ? std::string(" ") : core::primi_caratteri(testo, 1);
}

std::optional<long long> numero_iniziale(const std::string& testo) {
    bool negativo = false, segno = false, punto = false, cifre = false;
    long long intero = 0;
    int intere = 0;
    int prima_decimale = -1;
    for (char c : testo) {
        if (c == ' ' || c == '\t') continue;
        if ((c == '-' || c == '+') && !segno && !cifre && !punto) {
            segno = true;
            negativo = c == '-';
        } else if (c >= '0' && c <= '9') {
            cifre = true;
            if (punto) {
                if (prima_decimale < 0) prima_decimale = c - '0';
            } else {
                if (intero > 0 || c != '0') ++intere;
                if (intere > 18) return std::nullopt;
                intero = intero * 10 + (c - '0');
            }
        } else if (c == '.' && !punto) {
            punto = true;
        } else {
            break;
        }
    }
    if (prima_decimale >= 5) ++intero;
    return negativo ? -intero : intero;
}

std::string campo_numero(const std::string& testo, int cifre) {
    long long n = numero_iniziale(testo).value_or(0);
    std::string s = std::to_string(n < 0 ? -n : n);
    if (static_cast<int>(s.size()) < cifre) s.insert(0, static_cast<std::size_t>(cifre) - s.size(), '0');
    return n < 0 ? "-" + s : s;
}

std::string record_testata(const Contribuente& c, char tipo) {
    auto t = [](const std::string& s) { return senza_spazi(s); };
    std::string r = std::string(1, tipo) + "ART2147" + "0" + blanks(23) + campo_maiuscolo(t(c.codice_fiscale), 16) +
                    campo_testo(t(c.partita_iva), 11);
    if (c.persona_fisica) {
        r += blanks(102) + campo_maiuscolo(t(c.cognome), 24) + campo_maiuscolo(t(c.nome), 20) +
             campo_codice(t(c.sesso)) + campo_data(t(c.data_nascita)) + campo_maiuscolo(t(c.comune_nascita), 40) +
             campo_maiuscolo(t(c.provincia_nascita), 2);
    } else {
        r += campo_maiuscolo(t(c.denominazione), 60) + campo_maiuscolo(t(c.comune_sede), 40) +
             campo_maiuscolo(t(c.provincia_sede), 2) + blanks(95);
    }
    r += t(c.anno) + "0" + "00010001";
    if (!t(c.intermediario).empty()) {
        r += campo_maiuscolo(t(c.intermediario), 16) + campo_numero(t(c.numero_caf), 5) +
             (c.impegno == 2 ? "2" : "1") + campo_data(t(c.data_impegno));
    } else {
        r += blanks(30);
    }
    return chiudi_record(std::move(r), 1498);
}

std::string record_riga(TipoElenco elenco, const Riga& riga) {
    const auto& c = riga.celle;
    switch (elenco) {
        case TipoElenco::SenzaPartitaIva:
            return chiudi_record("1" + campo_testo(c[1], 16) + campo_data(c[2]) + campo_codice(c[4]) +
                                     campo_numero(c[3]),
                                 1762);
        case TipoElenco::ResidentiVendite:
            return chiudi_record("2" + campo_testo(c[1], 11) + campo_data(c[2]) + campo_testo(c[3], 15) +
                                     campo_codice(c[6]) + campo_numero(c[4]) + campo_numero(c[5]) + "1",
                                 1742);
        case TipoElenco::ResidentiAcquisti:
            return chiudi_record("2" + campo_testo(c[1], 11) + campo_data(c[2]) + blanks(15) + campo_codice(c[5]) +
                                     campo_numero(c[3]) + campo_numero(c[4]) + "2",
                                 1742);
        case TipoElenco::NonResidenti:
            return chiudi_record("3" + controparte_estera(riga) + campo_data(c[11]) + campo_maiuscolo(c[12], 15) +
                                     campo_codice(c[15]) + campo_numero(c[13]) + campo_numero(c[14]) +
                                     campo_codice(c[10]),
                                 1513);
        case TipoElenco::NoteResidenti:
            return chiudi_record("4" + campo_maiuscolo(c[1], 11) + campo_maiuscolo(c[2], 16) + campo_data(c[3]) +
                                     campo_maiuscolo(c[4], 15) + campo_numero(c[5]) + campo_numero(c[6]) +
                                     campo_data(c[8]) + campo_maiuscolo(c[9], 15) + campo_codice(c[7]) +
                                     campo_codice(c[7]),
                                 1703);
        case TipoElenco::NoteNonResidenti:
            return chiudi_record("5" + controparte_estera(riga) + campo_data(c[10]) + campo_maiuscolo(c[11], 15) +
                                     campo_numero(c[12]) + campo_numero(c[13]) + campo_data(c[14]) +
                                     campo_maiuscolo(c[15], 15) + campo_codice(c[16]) + campo_codice(c[16]),
                                 1490);
    }
    return {};
}

std::optional<std::string> controlla_contribuente(const Contribuente& c) {
    auto vuoto = [](const std::string& s) { return senza_spazi(s).empty(); };
    if (vuoto(c.codice_fiscale)) return "Non è stato inserito il codice fiscale";
    if (vuoto(c.partita_iva)) return "Non è stata inserita la partita iva";
    if (!c.persona_fisica) {
        if (vuoto(c.denominazione)) return "Non è stata inserita la denominazione";
        if (vuoto(c.comune_sede)) return "Non è stato inserito il comune della sede legale";
        if (vuoto(c.provincia_sede)) return "Non è stata inserita la provincia della sede legale";
    } else {
        if (vuoto(c.cognome)) return "Non è stato inserito il cognome";
        if (vuoto(c.nome)) return "Non è stato inserito il nome";
        // A partly typed date would leave mask characters in the file.
        if (!data_completa(c.data_nascita)) return "Non è stata inserita la data di nascita";
        if (vuoto(c.comune_nascita)) return "Non è stato inserito il comune di nascita";
        if (vuoto(c.provincia_nascita)) return "Non è stato inserita la provincia di nascita";
    }
    if (!vuoto(c.intermediario)) {
        if (!data_completa(c.data_impegno)) return "Non è stata inserita la data dell'impegno";
        if (c.impegno != 1 && c.impegno != 2)
            return "Non è stato selezionato il tipo di impegno a trasmettere la dichiarazione";
    }
    return std::nullopt;
}

bool codice_valido_per_nome(const std::string& codice_fiscale) {
    std::string t = senza_spazi(codice_fiscale);
    if (t.size() < 11 || t.size() > 16) return false;
    for (char ch : t) {
        bool alfanumerico = (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
        if (!alfanumerico) return false;
    }
    return true;
}

std::optional<std::string> controlla_valori(const Contribuente& c, const Elenchi& elenchi) {
    auto contribuente = [](const std::string& problema, const char* campo) {
        return std::string("Dati contribuente: ") + problema + " (" + campo + ")";
    };
    std::string anno = senza_spazi(c.anno);
    if (anno.size() != 4 || anno.find_first_not_of("0123456789") != std::string::npos)
        return contribuente("anno non valido", "Anno");
    if (c.persona_fisica) {
        std::string sesso = senza_spazi(c.sesso);
        if (sesso != "M" && sesso != "F") return contribuente("sesso non valido", "Sesso:");
        if (!data_valida(senza_spazi(c.data_nascita))) return contribuente("data non valida", "Data di nascita:");
    }
    if (!senza_spazi(c.intermediario).empty()) {
        auto caf = numero_iniziale(senza_spazi(c.numero_caf));
        if (!caf || *caf < 0 || *caf > 99999)
            return contribuente("numero non valido", "Numero di iscrizione all'albo del C.A.F.:");
        if (!data_valida(senza_spazi(c.data_impegno))) return contribuente("data non valida", "Data dell'impegno:");
    }
    for (TipoElenco t : ORDINE_FILE) {
        const Elenco& e = elenchi[t];
        const auto& col = colonne(t);
        const CelleControllate cc = celle_controllate(t);
        for (int r = 0; r < e.numero_righe(); ++r) {
            auto rifiuta = [&](const char* problema, int k) {
                return std::string(nome_scheda(t)) + ", riga " + std::to_string(r + 1) + ": " + problema + " (" +
                       col[static_cast<std::size_t>(k)].intestazione + ")";
            };
            for (int k = 0; k < e.numero_colonne(); ++k)
                if (col[static_cast<std::size_t>(k)].importo && !importo_accettabile(e.cella(r, k)))
                    return rifiuta("importo negativo o troppo grande", k);
            for (int k : cc.codici)
                if (e.cella(r, k).empty()) return rifiuta("codice mancante", k);
            for (int k : cc.date_obbligatorie)
                if (!data_valida(e.cella(r, k))) return rifiuta("data non valida", k);
            for (int k : cc.date_facoltative) {
                const std::string d = senza_spazi(e.cella(r, k));
                if (!d.empty() && !data_valida(d)) return rifiuta("data non valida", k);
            }
        }
    }
    return std::nullopt;
}

std::string percorso_file(const std::string& cartella_dati, const Contribuente& c) {
    return cartella_dati + CARTELLA_SPESOMETRO + "/" + senza_spazi(c.codice_fiscale) + "-" + c.anno + ".spe";
}

std::string contenuto_file(const Contribuente& c, const Elenchi& elenchi) {
    std::size_t record = 2;
    for (const Elenco& e : elenchi.elenchi) record += e.righe().size();
    // Each record converted as it is made: the whole file is held once, in its own code page.
    std::string file;
    file.reserve(record * LUNGHEZZA_RECORD);
    file += core::utf8_in_cp1252(record_testata(c, '0'));
    for (TipoElenco t : ORDINE_FILE)
        for (const Riga& r : elenchi[t].righe()) file += core::utf8_in_cp1252(record_riga(t, r));
    file += core::utf8_in_cp1252(record_testata(c, '9'));
    return file;
}

std::optional<std::string> scrivi_provvisorio(const std::string& percorso, const std::string& dati,
                                              std::string& errore) {
    std::string provvisorio = percorso + ".tmp" + std::to_string(::getpid());
    int fd = ::open(provvisorio.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        errore = std::strerror(errno);
        return std::nullopt;
    }
    std::size_t scritti = 0;
    bool ok = true;
    while (ok && scritti < dati.size()) {
        ssize_t n = ::write(fd, dati.data() + scritti, dati.size() - scritti);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else scritti += static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (!ok) errore = std::strerror(errno);
    if (::close(fd) != 0 && ok) {
        ok = false;
        errore = std::strerror(errno);
    }
    if (!ok) {
        ::unlink(provvisorio.c_str());
        return std::nullopt;
    }
    return provvisorio;
}

EsitoGenerazione genera_file(core::Contesto& ctx, const Contribuente& c, const Elenchi& elenchi) {
    auto rifiuta = [&](const std::string& messaggio) {
        ctx.messaggio(messaggio, core::MSG_ATTENZIONE, "");
        return EsitoGenerazione::Rifiutato;
    };
    if (auto m = controlla_contribuente(c)) return rifiuta(*m);
    if (!codice_valido_per_nome(c.codice_fiscale)) return rifiuta(MSG_CODICE_NON_VALIDO);
    if (auto m = controlla_valori(c, elenchi)) return rifiuta(*m);

    auto fallito = [&](const std::string& errore) {
        ctx.beep();
        ctx.messaggio(errore, core::MSG_ATTENZIONE, "Errore");
        return EsitoGenerazione::Fallito;
    };
    std::error_code ec;
    std::filesystem::create_directory(ctx.cartella_dati + CARTELLA_SPESOMETRO, ec);
    const std::string percorso = percorso_file(ctx.cartella_dati, c);
    std::string errore;
    auto provvisorio = scrivi_provvisorio(percorso, contenuto_file(c, elenchi), errore);
    if (!provvisorio) return fallito(errore);
    if (::rename(provvisorio->c_str(), percorso.c_str()) != 0) {
        errore = std::strerror(errno);
        ::unlink(provvisorio->c_str());
        return fallito(errore);
    }
    ctx.messaggio(MSG_GENERAZIONE_OK, core::MSG_INFORMAZIONE, "");
    return EsitoGenerazione::Generato;
}

}  // namespace communication
