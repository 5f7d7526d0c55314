#include "office/lettura_celle.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <set>
#include <stdexcept>

#include "core/print/foglio_export.h"
#include "core/testo.h"
#include "office/cartella.h"
#include "office/formato.h"
#include "office/lettura_xml.h"

namespace office::lettura {

std::string formato_grid(const std::string& codice) {
    if (codice.empty()) return {};
    // The short date by number, written as the writer's library names it: read as the Italian date.
    if (codice == "m/d/yy") return formato_grid("dd/mm/yyyy");
    if (codice == "m/d/yy h:mm") return formato_grid("dd/mm/yyyy hh:mm");
    // The grid's notation swaps "." and "," of the workbook's, as the writer swaps them back.
    std::string f = core::formato_numero_xlsx(codice);
    if (f.empty()) return {};
    return formato_valido(f) ? f : std::string{};
}

namespace {

// A reference of a formula to a sheet: where the sheet's name starts, its "!", and the end of the cell or range
// after it.
struct Rimando {
    std::size_t inizio, punto, fine;
};

// The formula's references to a sheet, in order, outside its texts; `visita` false stops.
template <class Visita>
void per_rimandi(const std::string& formula, Visita visita) {
    bool testo = false;
    for (std::size_t i = 0; i < formula.size(); ++i) {
        const char c = formula[i];
        if (c == '"') testo = !testo;
        if (testo || c != '!') continue;
        // An error value ("#REF!", "#DIV/0!") is no sheet's name.
        const std::size_t cancelletto = formula.rfind('#', i);
        if (cancelletto != std::string::npos && i - cancelletto <= 6 &&
            formula.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0/", cancelletto + 1) == i)
            continue;
        // Back over the sheet's name: quoted ('a b'!A1, '' inside), or letters, digits, "_", "." and "[1]".
        std::size_t inizio = i;
        if (inizio > 0 && formula[inizio - 1] == '\'') {
            // Back to the opening quote, over the doubled ones of the name ('O''Neil'!A1).
            std::size_t q = inizio - 1;  // the closing quote
            for (;;) {
                q = q == 0 ? std::string::npos : formula.rfind('\'', q - 1);
                if (q == std::string::npos || q == 0 || formula[q - 1] != '\'') break;
                --q;
            }
            inizio = q == std::string::npos ? 0 : q;
        } else {
            while (inizio > 0) {
                const auto p = static_cast<unsigned char>(formula[inizio - 1]);
                if (!(std::isalnum(p) || p == '_' || p == '.' || p == '[' || p == ']' || p >= 0x80)) break;
                --inizio;
            }
        }
        std::size_t fine = i + 1;
        while (fine < formula.size() &&
               (std::isalnum(static_cast<unsigned char>(formula[fine])) || formula[fine] == '$' || formula[fine] == ':'))
            ++fine;
        if (!visita(Rimando{inizio, i, fine})) return;
    }
}

}  // namespace

std::string riferimento_esterno(const std::string& formula) {
    std::string primo;
    per_rimandi(formula, [&](const Rimando& r) {
        primo = formula.substr(r.inizio, r.fine - r.inizio);
        return false;
    });
    return primo;
}

std::string senza_proprio_foglio(const std::string& formula, const std::string& foglio) {
    std::string senza;
    std::size_t copiato = 0;
    per_rimandi(formula, [&](const Rimando& r) {
        std::string nome = formula.substr(r.inizio, r.punto - r.inizio);
        if (nome.size() >= 2 && nome.front() == '\'' && nome.back() == '\'') {
            nome = nome.substr(1, nome.size() - 2);
            for (std::size_t q = nome.find("''"); q != std::string::npos; q = nome.find("''", q + 1)) nome.erase(q, 1);
        }
        // "Foglio1:Foglio3!A1" names several sheets: not this one alone.
        const bool tra_fogli = r.inizio > 0 && formula[r.inizio - 1] == ':';
        const bool proprio = !tra_fogli && nome.size() == foglio.size() &&
                             std::equal(nome.begin(), nome.end(), foglio.begin(), [](char a, char b) {
                                 return std::tolower(static_cast<unsigned char>(a)) ==
                                        std::tolower(static_cast<unsigned char>(b));
                             });
        if (proprio) {
            senza.append(formula, copiato, r.inizio - copiato);
            copiato = r.punto + 1;
        }
        return true;
    });
    if (copiato == 0) return formula;
    senza.append(formula, copiato, std::string::npos);
    return senza;
}

bool Dotazione::basta(double celle, double byte) const {
    return celle_ + celle <= static_cast<double>(MASSIMO_CELLE_LETTE) &&
           byte_ + byte <= static_cast<double>(MASSIMO_BYTE_CELLE);
}

bool Dotazione::prendi(double celle, double byte) {
    if (!basta(celle, byte)) return false;
    celle_ += celle;
    byte_ += byte;
    return true;
}

bool Dotazione::ripeti(double celle) {
    if (ripetute_ + celle > static_cast<double>(MASSIMO_CELLE_RIPETUTE)) return false;
    ripetute_ += celle;
    return true;
}

bool Dotazione::formato(const std::string& codice) {
    if (formati_.size() < MASSIMO_FORMATI) formati_.insert(codice);
    if (formati_.count(codice)) return true;
    formati_oltre_ = true;
    return false;
}

void segnala(std::vector<std::string>& non_lette, const std::string& cosa) {
    if (std::find(non_lette.begin(), non_lette.end(), cosa) == non_lette.end()) non_lette.push_back(cosa);
}

double byte_cella(const CellaLetta& c) {
    switch (c.tipo) {
        case CellaLetta::Tipo::testo: return static_cast<double>(c.testo.size());
        case CellaLetta::Tipo::formula: return byte_formula(c.formula.size());
        default: return 0;
    }
}

namespace {

// So many cells waiting at most: each wait costs a pass over the rows they go into.
constexpr std::size_t MASSIMO_IN_ATTESA = 65536;

bool nel_foglio(const CellaLetta& c) {
    return c.riga >= 1 && c.riga <= MASSIMO_RIGHE && c.colonna >= 1 && c.colonna <= MASSIMO_COLONNE;
}

bool scrive(const CellaLetta& c) { return c.tipo != CellaLetta::Tipo::vuota || !c.formato.empty(); }

}  // namespace

bool FoglioLetto::poni(CellaLetta c, std::string& errore) {
    if (!dotazione_->prendi(1, byte_cella(c))) {
        errore = TROPPO_GRANDE;
        return false;
    }
    // A cell placed before another of its row moves every one after it: such cells wait, to be put in one
    // pass. Cells put as read stay in order, so one that waits lands where none put as read is.
    const std::pair<int, int> posto{c.riga, c.colonna};
    if (!nel_foglio(c) || posto > ultima_) {
        if (nel_foglio(c)) ultima_ = posto;
        return metti(std::move(c), errore);
    }
    try {
        in_attesa_.push_back(std::move(c));
    } catch (const std::bad_alloc&) {
        errore = MEMORIA_INSUFFICIENTE;
        return false;
    }
    return in_attesa_.size() < MASSIMO_IN_ATTESA || finisci(errore);
}

bool FoglioLetto::finisci(std::string& errore) {
    if (in_attesa_.empty()) return true;
    std::vector<CellaLetta> attesa = std::move(in_attesa_);
    in_attesa_.clear();
    // In order of place; cells of one place in the order read, the last one staying.
    std::stable_sort(attesa.begin(), attesa.end(), [](const CellaLetta& a, const CellaLetta& b) {
        return std::pair(a.riga, a.colonna) < std::pair(b.riga, b.colonna);
    });
    try {
        std::vector<int> colonne;
        for (std::size_t i = 0; i < attesa.size();) {
            colonne.clear();
            const int riga = attesa[i].riga;
            for (; i < attesa.size() && attesa[i].riga == riga; ++i)
                if (scrive(attesa[i]) && (colonne.empty() || colonne.back() != attesa[i].colonna))
                    colonne.push_back(attesa[i].colonna);
            foglio.fai_posto(riga, colonne);
        }
    } catch (const std::bad_alloc&) {
        errore = MEMORIA_INSUFFICIENTE;
        return false;
    }
    for (CellaLetta& c : attesa)
        if (!metti(std::move(c), errore)) return false;
    return true;
}

bool FoglioLetto::metti(CellaLetta c, std::string& errore) {
    auto cella = [&] { return nome + "!" + nome_cella(c.riga, c.colonna); };
    try {
        if (c.riga < 1 || c.riga > MASSIMO_RIGHE || c.colonna < 1 || c.colonna > MASSIMO_COLONNE)
            throw std::invalid_argument(DANNEGGIATO);
        switch (c.tipo) {
            case CellaLetta::Tipo::vuota: break;
            case CellaLetta::Tipo::testo: foglio.imposta_testo(c.riga, c.colonna, c.testo); break;
            case CellaLetta::Tipo::numero: foglio.imposta_numero(c.riga, c.colonna, c.numero); break;
            case CellaLetta::Tipo::formula: {
                if (const std::string r = riferimento_esterno(c.formula); !r.empty()) {
                    errore = "la formula della cella " + cella() + " legge un altro foglio o file (" + r +
                             "), e le formule del foglio leggono solo le celle del proprio foglio: " +
                             FORMULA_COL_VALORE + " o portare nel suo foglio le celle che legge" +
                             SALVARE_E_RIAPRIRE;
                    return false;
                }
                if (c.formula.find_first_not_of(" ") == std::string::npos) throw ErroreFormula("formula vuota");
                if (c.analizzata) foglio.imposta_formula(c.riga, c.colonna, std::move(*c.analizzata));
                else foglio.imposta_formula(c.riga, c.colonna, c.formula);
                break;
            }
        }
        if (!c.formato.empty() && dotazione_->formato(c.formato)) {
            foglio.imposta_cella_attiva(c.riga, c.colonna);
            foglio.imposta_formato_selezione(c.formato);
        }
    } catch (const ErroreFormula& e) {
        errore = "la formula della cella " + cella() + " non è supportata: " + e.what() + "; " +
                 FORMULA_COL_VALORE + SALVARE_E_RIAPRIRE;
        return false;
    } catch (const std::bad_alloc&) {
        errore = MEMORIA_INSUFFICIENTE;
        return false;
    } catch (const std::exception&) {
        errore = DANNEGGIATO;
        return false;
    }
    return true;
}

void FoglioLetto::illeggibile(int riga, int colonna) {
    if (illeggibili_++ == 0) prima_illeggibile_ = {riga, colonna};
}

std::string valori_illeggibili(const std::vector<FoglioLetto>& letti) {
    std::size_t quanti = 0;
    std::string prima;
    for (const FoglioLetto& l : letti) {
        if (l.illeggibili_ > 0 && quanti == 0)
            prima = l.nome + "!" + nome_cella(l.prima_illeggibile_.first, l.prima_illeggibile_.second);
        quanti += l.illeggibili_;
    }
    if (quanti == 0) return {};
    if (quanti == 1) return "un valore che non si legge (cella " + prima + ")";
    return std::to_string(quanti) + " valori che non si leggono (il primo nella cella " + prima + ")";
}

bool FoglioLetto::unisci(const Area& a, std::string& errore) {
    if (!finisci(errore)) return false;
    try {
        foglio.unisci(a);
        return true;
    } catch (const std::bad_alloc&) {
        errore = MEMORIA_INSUFFICIENTE;
        return false;
    } catch (const std::exception& e) {
        errore = foglio.celle_unite().size() >= MASSIMO_UNIONI ? TROPPO_GRANDE : DANNEGGIATO;
        return false;
    }
}

namespace {

// A link's target as the workbook's writer writes it, so that it reads back the same: a URL with the
// characters a workbook escapes escaped ("%20" for a blank, a "%" that starts no escape as "%25"), control
// characters escaped, the writer's own prefixes ("internal:", "external:") kept from being taken for them;
// nothing after a "#" that names no place. "" when nothing is left.
std::string destinazione_scrivibile(const std::string& letta) {
    const std::string t = core::testo_da_file(letta);
    const bool interna = !t.empty() && t[0] == '#';
    std::string s;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        const bool escape_valido = c == '%' && i + 2 < t.size() && std::isxdigit(static_cast<unsigned char>(t[i + 1])) &&
                                   std::isxdigit(static_cast<unsigned char>(t[i + 2]));
        const bool da_proteggere = c == ':' && i >= 8 && (t.compare(i - 8, 8, "internal") == 0 || t.compare(i - 8, 8, "external") == 0);
        if (c < 0x20 || c == 0x7F || da_proteggere ||
            (!interna && (std::string_view(" \"<>[]^`{}").find(static_cast<char>(c)) != std::string_view::npos ||
                          (c == '%' && !escape_valido)))) {
            static const char* const CIFRE = "0123456789abcdef";
            s += '%';
            s += CIFRE[c >> 4];
            s += CIFRE[c & 15];
        } else {
            s += static_cast<char>(c);
        }
    }
    if (!s.empty() && s.find('#') == s.size() - 1) s.pop_back();
    return s;
}

}  // namespace

void FoglioLetto::collega(int riga, int colonna, std::string destinazione) {
    destinazione = destinazione_scrivibile(destinazione);
    if (destinazione.empty()) return;
    // Its text counts as a cell's does.
    if (collegamenti_.size() >= MASSIMO_COLLEGAMENTI || destinazione.size() > MASSIMA_LUNGHEZZA_COLLEGAMENTO ||
        !dotazione_->prendi(0, static_cast<double>(destinazione.size()))) {
        segnala(non_lette, COLLEGAMENTI_OLTRE);
        return;
    }
    collegamenti_.push_back({riga, colonna, std::move(destinazione)});
}

void FoglioLetto::metti_collegamenti() {
    for (auto& [riga, colonna, destinazione] : collegamenti_)
        if (riga >= 1 && riga <= MASSIMO_RIGHE && colonna >= 1 && colonna <= MASSIMO_COLONNE &&
            foglio.collegamento(riga, colonna).empty())
            foglio.imposta_collegamento(riga, colonna, destinazione);  // none on a cell that holds nothing
    collegamenti_.clear();
}

std::vector<FoglioCalcolo> fogli_nominati(std::vector<FoglioLetto>& letti) {
    std::vector<FoglioCalcolo> fogli;
    std::set<std::string> presi;
    for (std::size_t i = 0; i < letti.size(); ++i) {
        letti[i].metti_collegamenti();
        FoglioCalcolo& f = letti[i].foglio;
        auto prova = [&](const std::string& nome) {
            // Control characters (a line break written as "&#10;") would not come back from the writer.
            for (char ch : nome)
                if (static_cast<unsigned char>(ch) < 0x20) return false;
            try {
                f.imposta_nome(core::senza_spazi(nome));  // as the writer writes it
            } catch (const std::exception&) {
                return false;
            }
            std::string chiave;
            for (char ch : f.nome()) chiave += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            return presi.insert(chiave).second;
        };
        if (!prova(letti[i].nome)) {
            for (std::size_t n = i + 1; !prova("Foglio" + std::to_string(n)); n += letti.size()) {
            }
        }
        f.imposta_titolo(f.nome());
        f.imposta_cella_attiva(1, 1);
        fogli.push_back(std::move(f));
    }
    if (std::all_of(fogli.begin(), fogli.end(), [](const FoglioCalcolo& f) { return f.nascosto(); }) && !fogli.empty())
        fogli.front().imposta_nascosto(false);
    return fogli;
}

}  // namespace office::lettura
