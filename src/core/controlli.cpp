/*
 * Checks dates, posting grids and VAT numbers typed by the user and words the refusals. The three
 * date checks share controlla(), which takes the reason from difetto_data() and the sentence from
 * data_non_valida(). The calendar is tested before the year, because the year is cut out of fixed
 * positions. The grid check leaves its outcome in ctx.sbilancio as well as in its return value,
 * while the VAT check only shows a warning.
 */
#include "core/controlli.h"

#include "core/contesto.h"
#include "core/data.h"
#include "core/data_battuta.h"
#include "core/valuta.h"

namespace core {

namespace {

// Character slices that never throw: a slice past the end of the text is empty, as the fields expect.
std::string sinistra(const std::string& s, size_t n) { return s.substr(0, n); }
// The length test comes first because `s.size() - n` is unsigned and would wrap for a short text.
std::string destra(const std::string& s, size_t n) { return n >= s.size() ? s : s.substr(s.size() - n); }
// `inizio1` counts from 1: mezzo("20260315", 5, 2) is "03".
std::string mezzo(const std::string& s, size_t inizio1, size_t n) {
    return inizio1 - 1 >= s.size() ? std::string() : s.substr(inizio1 - 1, n);
}

bool solo_cifre(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The number that the leading digits of the text spell, blanks before them skipped; 0 when there are none.
long cifre_iniziali(const std::string& s) {
    size_t i = s.find_first_not_of(' ');
    long v = 0;
    // The limit on `v` stops a long run of digits before it can overflow: the largest result is
    // 999999999.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9' && v < 100000000; ++i) v = v * 10 + (s[i] - '0');
    return v;
}

}  // namespace

std::string difetto_data(const Contesto& ctx, const std::string& data, RegolaAnno regola) {
    if (regola != RegolaAnno::esercizio) return difetto_data(data, regola);
    if (std::string motivo = difetto_calendario(data); !motivo.empty()) return motivo;
    // Digits only and four at most, so that std::stoi cannot throw on the working year.
    if (!solo_cifre(ctx.anno_lavoro) || ctx.anno_lavoro.size() > 4) return "nessun anno di lavoro è scelto";
    if (std::stoi(data.substr(6, 4)) != std::stoi(ctx.anno_lavoro))
        return "la data non è nell'anno di lavoro " + ctx.anno_lavoro;
    return {};
}

std::string difetto_data(const std::string& data, RegolaAnno regola) {
    if (std::string motivo = difetto_calendario(data); !motivo.empty()) return motivo;
    const int anno = std::stoi(data.substr(6, 4));
    switch (regola) {
        case RegolaAnno::generale:
            if (anno < 1900 || anno > 2099) return "l'anno deve essere tra il 1900 e il 2099";
            break;
        case RegolaAnno::ampia:
            if (anno < 1850 || anno > 2100) return "l'anno deve essere tra il 1850 e il 2100";
            break;
        case RegolaAnno::esercizio:
            return "nessun anno di lavoro è scelto";
    }
    return {};
}

std::string data_non_valida(const std::string& motivo, const std::string& campo) {
    const std::string frase = campo.empty() ? std::string(MSG_DATA_NON_VALIDA)
                                            : "La data inserita in \"" + campo + "\" non è valida";
    return motivo.empty() ? frase : frase + ": " + motivo;
}

std::string rifiuto_data(const Contesto& ctx, const std::string& data, RegolaAnno regola) {
    return data_non_valida(difetto_data(ctx, data, regola));
}

std::string oggi_nell_anno_di_lavoro(const Contesto& ctx) {
    const std::optional<Data> oggi = Data::da_schermo(ctx.data_oggi);
    if (!oggi || !solo_cifre(ctx.anno_lavoro) || ctx.anno_lavoro.size() != 4) return ctx.data_oggi;
    const int anno = std::stoi(ctx.anno_lavoro);
    // With working year 2025, a today in 2026 gives 31/12/2025 and one in 2024 gives 01/01/2025.
    if (oggi->anno < anno) return "01/01/" + ctx.anno_lavoro;
    if (oggi->anno > anno) return "31/12/" + ctx.anno_lavoro;
    return ctx.data_oggi;
}

std::string oggi_se_nell_anno_di_lavoro(const Contesto& ctx) {
    const std::optional<Data> oggi = Data::da_schermo(ctx.data_oggi);
    if (!oggi || !solo_cifre(ctx.anno_lavoro) || ctx.anno_lavoro.size() != 4) return ctx.data_oggi;
    return oggi->anno == std::stoi(ctx.anno_lavoro) ? ctx.data_oggi : ctx.maschera_data_anno;
}

namespace {

bool controlla(Contesto& ctx, std::string& data, RegolaAnno regola) {
    // Kept because `data` may be emptied on the next line, and the message must explain what the
    // user saw.
    const std::string battuta = data;
    // A day typed as 00 or a text starting with letters counts as untouched and is emptied;
    // "32/01/2026" is refused but stays in the field.
    if (data == "__/__/__" || data == "__/__/____" || cifre_iniziali(data) == 0) data.clear();
    if (!data.empty() && difetto_data(ctx, data, regola).empty()) return true;
    ctx.beep();
    // Why the date as shown is refused: "00/03/2026" is a day 0, not a missing date.
    ctx.messaggio(rifiuto_data(ctx, battuta, regola), MSG_ATTENZIONE, "Errore");
    return false;
}

}  // namespace

bool controlla_data(Contesto& ctx, std::string& data) { return controlla(ctx, data, RegolaAnno::generale); }
bool controlla_data_ampia(Contesto& ctx, std::string& data) { return controlla(ctx, data, RegolaAnno::ampia); }
bool controlla_data_esercizio(Contesto& ctx, std::string& data) {
    return controlla(ctx, data, RegolaAnno::esercizio);
}

// "15/03/2026" becomes "2026" + "03" + "15".
std::string data_a_chiave(const std::string& data) { return destra(data, 4) + mezzo(data, 4, 2) + sinistra(data, 2); }

std::string chiave_a_data(const std::string& chiave) {
    return destra(chiave, 2) + mezzo(chiave, 5, 2) + sinistra(chiave, 4);
}

std::string formatta_data(const std::string& data) {
    return sinistra(data, 2) + "/" + mezzo(data, 3, 2) + "/" + destra(data, 4);
}

bool controlla_righe_contabili(Contesto& ctx, std::span<const RigaContabile> righe, std::string* differenza) {
    ctx.sbilancio = 0;
    auto errore = [&](const std::string& prompt, const char* titolo) {
        ctx.sbilancio = -1;
        ctx.beep();
        ctx.messaggio(prompt, MSG_ATTENZIONE, titolo);
        return false;
    };
    // One pass per rule, so a missing account on the last row is reported before a missing amount
    // on the first. A row with neither account nor amounts passes all three.
    for (const auto& r : righe)
        if (r.conto.empty() && (r.dare != 0 || r.avere != 0))
            return errore("E' STATO INSERITO UN IMPORTO MA NON IL CONTO", "Errore");
    for (const auto& r : righe)
        if (!r.conto.empty() && r.dare == 0 && r.avere == 0)
            return errore("E' STATO INSERITO UN CONTO MA NON L'IMPORTO", "Errore");
    for (const auto& r : righe)
        if (r.dare != 0 && r.avere != 0)
            return errore("E' STATO INSERITO UN IMPORTO SIA IN DARE CHE IN AVERE", "Errore");
    // Summing doubles would leave a false difference: ten times 0.10 gives 0.9999999999999999,
    // while the same rows summed as Valuta balance one of 1.00.
    Valuta totale_dare, totale_avere;
    for (const auto& r : righe) {
        totale_dare += Valuta::da_double(r.dare);
        totale_avere += Valuta::da_double(r.avere);
    }
    Valuta diff = (totale_dare - totale_avere).assoluto();
    if (diff.zero()) return true;
    std::string testo = diff.formatta_semplice();
    if (differenza) *differenza = testo;
    return errore(testo, "SBILANCIO");
}

void controlla_partita_iva(Contesto& ctx, const std::string& testo) {
    if (testo.empty()) return;
    // Length and digits are tested before the sum reads single characters. All zeros needs its own
    // test, since its sum is 0 and its check digit 0 would match.
    bool corretta = testo.size() == 11 && solo_cifre(testo) && testo != "00000000000";
    if (corretta) {
        int totale = 0;
        for (size_t i = 0; i < 10; ++i) {
            int v = testo[i] - '0';
            if (i % 2 == 0) {
                totale += v;
            } else {
                int doppio = 2 * v;
                // A doubled digit counts as the sum of its figures: 8 gives 16, then 1 + 6 = 7.
                totale += doppio / 10 + doppio % 10;
            }
        }
        // For 12345678903 the sum is 25 + 22 = 47, so the check digit is 3. The outer remainder
        // turns 10 into 0 when the sum is a multiple of ten.
        int controllo = (10 - totale % 10) % 10;
        corretta = testo[10] - '0' == controllo;
    }
    if (corretta) return;
    ctx.beep();
    ctx.messaggio("La partita iva inserita non è corretta", MSG_INFORMAZIONE, "");
}

}  // namespace core
