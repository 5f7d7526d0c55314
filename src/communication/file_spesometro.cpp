/*
 * Turns the taxpayer's data and the six lists into a file of fixed-width records, one per row
 * between an opening and a closing record. genera_file drives it: the checks run first, because
 * the record builder pads, cuts and reads bad numbers as 0 without complaint. Then a single Record
 * is filled, converted to Windows-1252 and passed on for each row, and the bytes collect in a
 * temporary file that takes the final name only once it is complete. The functions for a single
 * field or record go through the same Record, so they give the same text, but in UTF-8.
 */
#include "communication/file_spesometro.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "core/controlli.h"
#include "core/store/tracciato.h"
#include "core/testo.h"

namespace communication {

namespace {

using core::senza_spazi;

// UTF-8 continuation bytes have the form 10xxxxxx; a byte of another form begins a character.
bool inizio_carattere(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// The bytes of the first `n` characters of UTF-8 text, and how many characters they hold.
std::string_view primi(std::string_view testo, std::size_t n, std::size_t& contati) {
    contati = 0;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        if (!inizio_carattere(testo[i])) continue;
        // The cut falls just before character n + 1, so a character of several bytes is not split:
        // with n = 1, "è1" gives the two bytes of "è".
        if (contati == n) return testo.substr(0, i);
        ++contati;
    }
    return testo;
}

// Characters 1-2, 4-5 and 7-10 of a screen date, written to `out` (8 bytes at most); their length.
std::size_t cifre_data(std::string_view data, char* out) {
    std::size_t n = 0;
    for (auto [da, quanti] : {std::pair<std::size_t, std::size_t>{0, 2}, {3, 2}, {6, 4}}) {
        // A short date gives the parts it has: "05/03/2011" becomes "05032011", "05/03" becomes
        // "0503", and an empty one nothing. Record::data fills the rest with blanks.
        if (da >= data.size()) continue;
        std::string_view parte = data.substr(da, quanti);
        parte.copy(out + n, parte.size());
        n += parte.size();
    }
    return n;
}

// One record built field by field in UTF-8, in a buffer that keeps its room from one record to the next.
class Record {
public:
    // Widths are counted in characters, not bytes, since Windows-1252 holds a character in one
    // byte. The order of use is fields, chiudi once, the finished text, then azzera before the
    // next record.
    Record() { r_.reserve(LUNGHEZZA_RECORD + 64); }

    void azzera() {
        r_.clear();
        // Left set, the flag would make each later record be counted and converted as if it had
        // accents.
        alto_ = false;
    }
    void fisso(std::string_view s) { aggiungi(s); }
    // This overload does not look at the byte, so it is for ASCII characters: one of 0x80 or more
    // would go by without setting alto_.
    void fisso(char c) { r_ += c; }
    void spazi(std::size_t n) { r_.append(n, ' '); }

    void testo(std::string_view s, std::size_t larghezza) {
        std::size_t contati = 0;
        aggiungi(primi(s, larghezza, contati));
        // primi counts no more than `larghezza` characters, so the subtraction cannot wrap.
        spazi(larghezza - contati);
    }
    // Plain letters go up in place; the rest of a text with accents through the core's upper case.
    void maiuscolo(std::string_view s, std::size_t larghezza) {
        std::size_t contati = 0, i = 0;
        for (; i < s.size() && contati < larghezza && static_cast<unsigned char>(s[i]) < 0x80; ++i, ++contati)
            r_ += s[i] >= 'a' && s[i] <= 'z' ? static_cast<char>(s[i] - 32) : s[i];
        if (i < s.size() && contati < larghezza) {
            // Only the width still free is asked for. With "Cantù" in 8 characters, four letters
            // are done in place, the rest is asked for with a limit of 4, and the blanks make up
            // what is left. A longer result would wrap the padding count below.
            const std::string resto = core::maiuscolo(s.substr(i), static_cast<int>(larghezza - contati));
            aggiungi(resto);
            contati += core::lunghezza_utf8(resto);
        }
        spazi(larghezza - contati);
    }
    void data(std::string_view s) {
        char cifre[8];
        testo(std::string_view(cifre, cifre_data(s, cifre)), 8);
    }
    void codice(std::string_view s) {
        std::size_t contati = 0;
        // An empty text still takes its one character, so the fields after it keep their
        // positions. "1 - Importo non frazionato" gives "1".
        if (s.empty()) fisso(' ');
        else aggiungi(primi(s, 1, contati));
    }
    void numero(std::string_view s, int cifre = 9) {
        // "1145.50" is read as 1146 and written "000001146". Text with no number in it gives
        // zeros, and so does one too long to read. The width is a minimum: a sign or extra digits
        // would push the later fields to the right, which is why controlla_valori limits the
        // values beforehand.
        long long n = numero_iniziale(s).value_or(0);
        char buf[24];
        auto fine = std::to_chars(buf, buf + sizeof buf, n < 0 ? -n : n).ptr;
        const auto scritte = static_cast<int>(fine - buf);
        if (n < 0) fisso('-');
        if (scritte < cifre) r_.append(static_cast<std::size_t>(cifre - scritte), '0');
        r_.append(buf, fine);
    }
    // The blanks that fill the record to its length, then "A" CR LF.
    void chiudi() {
        static constexpr std::string_view CODA = "A\r\n";
        const std::size_t scritti = alto_ ? core::lunghezza_utf8(r_) : r_.size();
        // LUNGHEZZA_RECORD includes the three closing characters. The comparison comes before the
        // subtraction because the sizes are unsigned: a record already full gets no blanks instead
        // of a wrapped count.
        if (scritti + CODA.size() < LUNGHEZZA_RECORD) spazi(LUNGHEZZA_RECORD - CODA.size() - scritti);
        r_ += CODA;
    }

    std::string& utf8() { return r_; }
    // The record in Windows-1252: converted only when a byte past ASCII went in.
    std::string_view cp1252() {
        // The view points into this record's own buffers, so it has to be used before azzera or
        // the next field.
        if (!alto_) return r_;
        convertito_ = core::utf8_in_cp1252(r_);
        return convertito_;
    }

private:
    void aggiungi(std::string_view s) {
        for (char c : s) alto_ = alto_ || static_cast<unsigned char>(c) >= 0x80;
        r_ += s;
    }

    std::string r_;
    bool alto_ = false;
    std::string convertito_;
};

// Why a date cell or field is no date controlla_data would take ("dd/mm/yyyy", a calendar day, years
// 1900-2099), in the words of the date fields; empty when it is one.
std::string problema_data(std::string_view data) {
    const std::string motivo = core::difetto_data(std::string(data), core::RegolaAnno::generale);
    return motivo.empty() ? motivo : "data non valida, " + motivo;
}

// Every position typed: ten characters and no mask place left.
bool data_completa(const std::string& data) {
    std::string t = senza_spazi(data);
    // "05/03/____" has ten characters but is refused for its mask places. Whether the day exists
    // in the calendar is left to problema_data.
    return t.size() == 10 && t.find('_') == std::string::npos;
}

// The cells of a row of each list, in the order of its columns.
struct Vendite {
    // These positions must follow the column tables of the lists: a column moved there without its
    // name here would put the wrong cell in the record.
    enum { Nominativo, PartitaIva, Data, NumeroFattura, Imponibile, Imposta, Modalita, Registro };
};
struct Acquisti {
    enum { Nominativo, PartitaIva, Data, Imponibile, Imposta, Modalita, Protocollo, NumeroFattura, Registro };
};
struct SenzaPartitaIva {
    enum { Nominativo, CodiceFiscale, Data, Importo, Modalita, NumeroDocumento };
};
// Cells 0-9 of both non-resident lists: the counterparty.
struct Controparte {
    enum {
        RagioneSociale, Indirizzo, CittaSede, CodiceStato, Cognome, Nome, DataNascita, ComuneNascita,
        ProvinciaNascita, StatoDomicilio, Fine
    };
};
struct NonResidenti : Controparte {
    // The list's own columns go on from the counterparty's ten, so Tipologia is 10 and Modalita
    // 15.
    enum { Tipologia = Controparte::Fine, DataOperazione, Numero, Imponibile, Imposta, Modalita };
};
struct NoteResidenti {
    enum {
        Nominativo, PartitaIva, CodiceFiscale, Data, Numero, Imponibile, Imposta, Variazione, DataFattura,
        NumeroFattura
    };
};
struct NoteNonResidenti : Controparte {
    enum { Data = Controparte::Fine, Numero, Imponibile, Imposta, DataFattura, NumeroFattura, Variazione };
};

template <class Celle>
void controparte_estera(Record& rec, const Celle& c) {
    using C = Controparte;
    // The record's order is not the list's: the person comes first (cells 4-9), then the company
    // (cells 0, 2, 3, 1). The block is 240 characters wide, whichever cells are filled.
    rec.maiuscolo(c[C::Cognome], 24);
    rec.maiuscolo(c[C::Nome], 20);
    rec.data(c[C::DataNascita]);
    rec.maiuscolo(c[C::ComuneNascita], 40);
    rec.maiuscolo(c[C::ProvinciaNascita], 2);
    rec.maiuscolo(c[C::StatoDomicilio], 3);
    // The list holds "&" doubled; undone here, it takes one of the 60 characters and not two.
    rec.maiuscolo(nome_da_elenco(c[C::RagioneSociale]), 60);
    rec.maiuscolo(c[C::CittaSede], 40);
    rec.maiuscolo(c[C::CodiceStato], 3);
    rec.maiuscolo(c[C::Indirizzo], 40);
}

struct CelleControllate {
    std::vector<int> date_obbligatorie;
    std::vector<int> date_facoltative;
    std::vector<int> codici;
};

// The cells each record takes as a date or a code (amounts are the lists' right-aligned columns).
CelleControllate celle_controllate(TipoElenco t) {
    switch (t) {
        case TipoElenco::ResidentiVendite: return {{Vendite::Data}, {}, {Vendite::Modalita}};
        case TipoElenco::ResidentiAcquisti: return {{Acquisti::Data}, {}, {Acquisti::Modalita}};
        case TipoElenco::SenzaPartitaIva: return {{SenzaPartitaIva::Data}, {}, {SenzaPartitaIva::Modalita}};
        case TipoElenco::NonResidenti:
            // The birth date may stay empty while the operation's date may not. Both code cells
            // are checked because each fills a single character that would otherwise go out blank.
            return {{NonResidenti::DataOperazione},
                    {NonResidenti::DataNascita},
                    {NonResidenti::Modalita, NonResidenti::Tipologia}};
        case TipoElenco::NoteResidenti:
            return {{NoteResidenti::Data}, {NoteResidenti::DataFattura}, {NoteResidenti::Variazione}};
        case TipoElenco::NoteNonResidenti:
            return {{NoteNonResidenti::Data},
                    {NoteNonResidenti::DataNascita, NoteNonResidenti::DataFattura},
                    {NoteNonResidenti::Variazione}};
    }
    return {};
}

bool importo_accettabile(std::string_view testo) {
    auto n = numero_iniziale(testo);
    // The limit is tested after rounding, as the field has nine digits: "999999999.49" passes,
    // "999999999.50" becomes 1000000000 and is refused. An empty cell reads as 0 and passes.
    return n && *n >= 0 && *n < 1000000000LL;
}

// The order the file takes the lists in.
constexpr std::array<TipoElenco, NUMERO_ELENCHI> ORDINE_FILE{
    TipoElenco::SenzaPartitaIva, TipoElenco::ResidentiVendite, TipoElenco::ResidentiAcquisti,
    TipoElenco::NonResidenti,    TipoElenco::NoteResidenti,    TipoElenco::NoteNonResidenti};

}  // namespace

namespace {
// One field alone, as the record would hold it.
template <class Scrivi>
std::string campo(Scrivi scrivi) {
    // A fresh Record for each call; the text comes back in UTF-8, and closed only if `scrivi`
    // closes it.
    Record r;
    scrivi(r);
    return std::move(r.utf8());
}
}  // namespace

std::string campo_testo(const std::string& testo, std::size_t larghezza) {
    return campo([&](Record& r) { r.testo(testo, larghezza); });
}

std::string campo_maiuscolo(const std::string& testo, std::size_t larghezza) {
    return campo([&](Record& r) { r.maiuscolo(testo, larghezza); });
}

std::string campo_data(const std::string& data) {
    return campo([&](Record& r) { r.data(data); });
}

std::string campo_codice(const std::string& testo) {
    return campo([&](Record& r) { r.codice(testo); });
}

// Reads the number a text starts with, rounded to a whole by its first decimal, half away from
// zero: "2.49" is 2, "2.5" is 3, "-2.5" is -3. Blanks are skipped even between digits, so "1 200"
// is 1200. The point is the decimal mark and a comma ends the reading: "12,7" is 12. No digits at
// all gives 0; nothing comes back only when the whole part is too long.
std::optional<long long> numero_iniziale(std::string_view testo) {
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
                // Leading zeros do not count as digits. Eighteen digits fit a long long with room
                // for the rounding, so neither the multiplication nor the final increment
                // overflows.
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
    return campo([&](Record& r) { r.numero(testo, cifre); });
}

namespace {

void componi_testata(Record& r, const Contribuente& c, char tipo) {
    auto t = [](const std::string& s) { return senza_spazi(s); };
    r.fisso(tipo);
    r.fisso("ART2147");
    r.fisso('0');
    r.spazi(23);
    r.maiuscolo(t(c.codice_fiscale), 16);
    r.testo(t(c.partita_iva), 11);
    // Both branches fill 197 characters, so the year starts at the same position for a person (102
    // blanks first) and for a company (95 blanks last).
    if (c.persona_fisica) {
        r.spazi(102);
        r.maiuscolo(t(c.cognome), 24);
        r.maiuscolo(t(c.nome), 20);
        r.codice(t(c.sesso));
        r.data(t(c.data_nascita));
        r.maiuscolo(t(c.comune_nascita), 40);
        r.maiuscolo(t(c.provincia_nascita), 2);
    } else {
        r.maiuscolo(t(c.denominazione), 60);
        r.maiuscolo(t(c.comune_sede), 40);
        r.maiuscolo(t(c.provincia_sede), 2);
        r.spazi(95);
    }
    // Written with no padding or cut: controlla_valori demands exactly four digits, and another
    // length would move what follows.
    r.fisso(t(c.anno));
    r.fisso('0');
    r.fisso("00010001");
    // The intermediary's fields take 16 + 5 + 1 + 8 = 30 characters, the same as the blanks
    // written when there is none.
    if (!t(c.intermediario).empty()) {
        r.maiuscolo(t(c.intermediario), 16);
        r.numero(t(c.numero_caf), 5);
        r.fisso(c.impegno == 2 ? '2' : '1');
        r.data(t(c.data_impegno));
    } else {
        r.spazi(30);
    }
    r.chiudi();
}

// The note's date and number, its taxable amount and VAT, the date and number of the invoice it varies, and
// the variation's code, twice.
template <class Nota, class Celle>
void dati_nota(Record& r, const Celle& c) {
    // `Nota` supplies the positions, which differ between the two lists: the date is cell 3 for
    // residents and cell 10 for non-residents. The block is 66 characters wide in both.
    r.data(c[Nota::Data]);
    r.maiuscolo(c[Nota::Numero], 15);
    r.numero(c[Nota::Imponibile]);
    r.numero(c[Nota::Imposta]);
    r.data(c[Nota::DataFattura]);
    r.maiuscolo(c[Nota::NumeroFattura], 15);
    r.codice(c[Nota::Variazione]);
    r.codice(c[Nota::Variazione]);
}

// `c[k]` is the text of column k: a row's cells as built, or as a list holds them.
template <class Celle>
void componi_riga(Record& r, TipoElenco elenco, const Celle& c) {
    switch (elenco) {
        case TipoElenco::SenzaPartitaIva:
            r.fisso('1');
            r.testo(c[SenzaPartitaIva::CodiceFiscale], 16);
            r.data(c[SenzaPartitaIva::Data]);
            r.codice(c[SenzaPartitaIva::Modalita]);
            r.numero(c[SenzaPartitaIva::Importo]);
            break;
        case TipoElenco::ResidentiVendite:
            r.fisso('2');
            r.testo(c[Vendite::PartitaIva], 11);
            r.data(c[Vendite::Data]);
            r.testo(c[Vendite::NumeroFattura], 15);
            r.codice(c[Vendite::Modalita]);
            r.numero(c[Vendite::Imponibile]);
            r.numero(c[Vendite::Imposta]);
            // Sales and purchases both open with "2" and have the same layout, 55 characters up to
            // here; this last digit, 1 or 2, tells them apart.
            r.fisso('1');
            break;
        case TipoElenco::ResidentiAcquisti:
            r.fisso('2');
            r.testo(c[Acquisti::PartitaIva], 11);
            r.data(c[Acquisti::Data]);
            // The blanks keep the 15 characters the number has in a sale, so the payment code and
            // the amounts stay in the same place.
            r.spazi(15);  // a purchase's invoice number is not written
            r.codice(c[Acquisti::Modalita]);
            r.numero(c[Acquisti::Imponibile]);
            r.numero(c[Acquisti::Imposta]);
            r.fisso('2');
            break;
        case TipoElenco::NonResidenti:
            r.fisso('3');
            controparte_estera(r, c);
            r.data(c[NonResidenti::DataOperazione]);
            r.maiuscolo(c[NonResidenti::Numero], 15);
            r.codice(c[NonResidenti::Modalita]);
            r.numero(c[NonResidenti::Imponibile]);
            r.numero(c[NonResidenti::Imposta]);
            r.codice(c[NonResidenti::Tipologia]);
            break;
        case TipoElenco::NoteResidenti:
            r.fisso('4');
            r.maiuscolo(c[NoteResidenti::PartitaIva], 11);
            r.maiuscolo(c[NoteResidenti::CodiceFiscale], 16);
            dati_nota<NoteResidenti>(r, c);
            break;
        case TipoElenco::NoteNonResidenti:
            r.fisso('5');
            controparte_estera(r, c);
            dati_nota<NoteNonResidenti>(r, c);
            break;
    }
    r.chiudi();
}

}  // namespace

std::string record_testata(const Contribuente& c, char tipo) {
    return campo([&](Record& r) { componi_testata(r, c, tipo); });
}

std::string record_riga(TipoElenco elenco, const Riga& riga) {
    // The cells are indexed without a range check, so the row must hold one for each column its
    // record reads. A list completes short rows by itself; a row built by hand has to be complete.
    return campo([&](Record& r) { componi_riga(r, elenco, riga.celle); });
}

std::optional<std::string> controlla_contribuente(const Contribuente& c) {
    auto vuoto = [](const std::string& s) { return senza_spazi(s).empty(); };
    // The first missing field decides the message. Only the fields componi_testata will write are
    // asked for: a person's or a company's, and the commitment's only when there is an
    // intermediary.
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
        if (vuoto(c.provincia_nascita)) return "Non è stata inserita la provincia di nascita";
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
    // The code becomes part of the file's name, so "/" and "." must not get in. Any length from 11
    // to 16 passes; no check digit is computed here.
    if (t.size() < 11 || t.size() > 16) return false;
    for (char ch : t) {
        bool alfanumerico = (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
        if (!alfanumerico) return false;
    }
    return true;
}

// Checks that each value fits its field, taxpayer first and then the lists in file order, and
// stops at the first problem. It relies on controlla_contribuente for the fields that must not be
// empty.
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
        if (auto d = problema_data(senza_spazi(c.data_nascita)); !d.empty())
            return contribuente(d, "Data di nascita:");
    }
    if (!senza_spazi(c.intermediario).empty()) {
        // An empty number reads as 0 and is accepted, written as "00000"; 99999 is the most five
        // digits hold.
        auto caf = numero_iniziale(senza_spazi(c.numero_caf));
        if (!caf || *caf < 0 || *caf > 99999)
            return contribuente("numero non valido", "Numero di iscrizione all'albo del C.A.F.:");
        if (auto d = problema_data(senza_spazi(c.data_impegno)); !d.empty())
            return contribuente(d, "Data dell'impegno:");
    }
    for (TipoElenco t : ORDINE_FILE) {
        const Elenco& e = elenchi[t];
        const auto& col = colonne(t);
        const CelleControllate cc = celle_controllate(t);
        for (int r = 0; r < e.numero_righe(); ++r) {
            auto rifiuta = [&](const std::string& problema, int k) {
                // Rows count from 0 inside and from 1 in the message. The heading of column k
                // names the cell.
                return std::string(nome_scheda(t)) + ", riga " + std::to_string(r + 1) + ": " + problema + " (" +
                       col[static_cast<std::size_t>(k)].intestazione + ")";
            };
            for (int k = 0; k < e.numero_colonne(); ++k)
                if (col[static_cast<std::size_t>(k)].importo && !importo_accettabile(e.cella(r, k)))
                    return rifiuta("importo negativo o troppo grande", k);
            for (int k : cc.codici)
                if (e.cella(r, k).empty()) return rifiuta("codice mancante", k);
            for (int k : cc.date_obbligatorie)
                if (auto d = problema_data(e.cella(r, k)); !d.empty()) return rifiuta(d, k);
            for (int k : cc.date_facoltative) {
                const std::string data = senza_spazi(e.cella(r, k));
                // A cell left empty, or holding only blanks, passes; one with something in it must
                // be a real date.
                if (auto d = problema_data(data); !data.empty() && !d.empty()) return rifiuta(d, k);
            }
        }
    }
    return std::nullopt;
}

std::string percorso_file(const std::string& cartella_dati, const Contribuente& c) {
    return cartella_dati + CARTELLA_SPESOMETRO + "/" + senza_spazi(c.codice_fiscale) + "-" + c.anno + ".spe";
}

ScritturaProvvisoria::ScritturaProvvisoria(const std::string& percorso)
    : provvisorio_(percorso + ".tmp" + std::to_string(::getpid())) {
    fd_ = ::open(provvisorio_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // The failure is kept, not reported: later writes do nothing, and concludi gives the reason.
    if (fd_ < 0) errore_ = errno;
}

ScritturaProvvisoria::~ScritturaProvvisoria() {
    if (fd_ >= 0) ::close(fd_);
    // Without a concludi, for instance after an exception, the half-written file is removed.
    if (!consegnato_) ::unlink(provvisorio_.c_str());
}

void ScritturaProvvisoria::svuota() {
    scarica({buffer_.get(), usati_});
    usati_ = 0;
}

void ScritturaProvvisoria::scrivi_oltre(std::string_view dati) {
    // The buffer goes out first, or a large block would reach the file ahead of bytes given
    // earlier.
    svuota();
    // A block as large as the buffer goes straight to the file.
    if (dati.size() >= BUFFER) scarica(dati);
    else scrivi(dati);
}

void ScritturaProvvisoria::scarica(std::string_view dati) {
    while (fd_ >= 0 && errore_ == 0 && !dati.empty()) {
        ssize_t n = ::write(fd_, dati.data(), dati.size());
        if (n < 0 && errno == EINTR) continue;
        // A write may take only part of the bytes, so the loop goes on with the rest; one that
        // takes none becomes EIO, as trying again might never end. The first error stays and stops
        // later writes.
        if (n <= 0) errore_ = n < 0 ? errno : EIO;
        else dati.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::optional<std::string> ScritturaProvvisoria::concludi(std::string& errore) {
    if (consegnato_) {
        errore = std::strerror(EINVAL);
        return std::nullopt;
    }
    if (fd_ >= 0) {
        // Buffer, disk, then close, each before the caller renames: the final name should not
        // point to data still unwritten. An error of close counts only if nothing failed earlier.
        svuota();
        if (errore_ == 0 && ::fsync(fd_) != 0) errore_ = errno;
        if (::close(fd_) != 0 && errore_ == 0) errore_ = errno;
        fd_ = -1;
    }
    // Set on failure too, since the file is removed just below: the destructor has nothing left to
    // do, and a second call gets EINVAL.
    consegnato_ = true;
    if (errore_ != 0) {
        ::unlink(provvisorio_.c_str());
        errore = std::strerror(errore_);
        return std::nullopt;
    }
    // The name is the caller's now, to rename or remove.
    return provvisorio_;
}

namespace {

// The cells of a row, read where the list keeps them.
struct CelleInElenco {
    const Elenco& elenco;
    int riga;
    // Indexed like a vector of cells, so componi_riga works on both without copying the row. The
    // views last only while the list is unchanged.
    std::string_view operator[](int colonna) const { return elenco.cella(riga, colonna); }
};

// Every record of the file, in Windows-1252, written as it is made.
void scrivi_record(ScritturaProvvisoria& f, const Contribuente& c, const Elenchi& elenchi) {
    Record r;
    // Emptying the record after each write is what keeps one row's text out of the next. Write
    // errors are not looked at here; they wait in `f` for concludi.
    auto emetti = [&] {
        f.scrivi(r.cp1252());
        r.azzera();
    };
    componi_testata(r, c, '0');
    emetti();
    for (TipoElenco t : ORDINE_FILE)
        for (int k = 0; k < elenchi[t].numero_righe(); ++k) {
            componi_riga(r, t, CelleInElenco{elenchi[t], k});
            emetti();
        }
    componi_testata(r, c, '9');
    emetti();
}

}  // namespace

EsitoGenerazione genera_file(core::Contesto& ctx, const Contribuente& c, const Elenchi& elenchi) {
    auto rifiuta = [&](const std::string& messaggio) {
        ctx.messaggio(messaggio, core::MSG_ATTENZIONE, "");
        return EsitoGenerazione::Rifiutato;
    };
    // The order matters: the code is checked before it enters a path, and nothing is created on
    // disk until all three checks pass.
    if (auto m = controlla_contribuente(c)) return rifiuta(*m);
    if (!codice_valido_per_nome(c.codice_fiscale)) return rifiuta(MSG_CODICE_NON_VALIDO);
    if (auto m = controlla_valori(c, elenchi)) return rifiuta(*m);

    auto fallito = [&](const std::string& errore) {
        ctx.beep();
        ctx.messaggio(errore, core::MSG_ATTENZIONE, "Errore");
        return EsitoGenerazione::Fallito;
    };
    std::error_code ec;
    // The error is not examined: a folder already there is none, and one that could not be made
    // shows up when the file is opened.
    std::filesystem::create_directory(ctx.cartella_dati + CARTELLA_SPESOMETRO, ec);
    const std::string percorso = percorso_file(ctx.cartella_dati, c);
    std::string errore;
    ScritturaProvvisoria f(percorso);
    scrivi_record(f, c, elenchi);
    auto provvisorio = f.concludi(errore);
    if (!provvisorio) return fallito(errore);
    // The rename replaces an earlier file of the same name in one step, so a failure before this
    // point leaves that file as it was.
    if (::rename(provvisorio->c_str(), percorso.c_str()) != 0) {
        // Taken before the unlink, which may change errno.
        errore = std::strerror(errno);
        ::unlink(provvisorio->c_str());
        return fallito(errore);
    }
    ctx.messaggio(MSG_GENERAZIONE_OK, core::MSG_INFORMAZIONE, "");
    return EsitoGenerazione::Generato;
}

}  // namespace communication
