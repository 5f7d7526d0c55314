#include "office/cartella.h"

#include <expat.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <type_traits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "office/formato.h"

namespace office {

namespace {

using Attributi = std::map<std::string, std::string>;

// A streaming reader over expat: element names without their namespace prefix. Documents that declare
// entities are refused, so that no expansion can grow without bound.
class LettoreXml {
public:
    std::function<void(const std::string&, const Attributi&)> apertura;
    std::function<void(const std::string&)> chiusura;
    std::function<void(const char*, int)> testo;

    bool leggi(const std::string& xml) {
        std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> p(XML_ParserCreate("UTF-8"),
                                                                                        &XML_ParserFree);
        if (!p) return false;
        XML_SetUserData(p.get(), this);
        XML_SetElementHandler(p.get(), &LettoreXml::inizio, &LettoreXml::fine);
        XML_SetCharacterDataHandler(p.get(), &LettoreXml::caratteri);
        XML_SetEntityDeclHandler(p.get(), &LettoreXml::entita);
        parser_ = p.get();
        return XML_Parse(p.get(), xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
    }

private:
    static std::string locale(const char* nome) {
        std::string n = nome;
        std::size_t c = n.rfind(':');
        return c == std::string::npos ? n : n.substr(c + 1);
    }
    static void inizio(void* u, const XML_Char* nome, const XML_Char** attr) {
        auto* self = static_cast<LettoreXml*>(u);
        if (!self->apertura) return;
        Attributi a;
        for (int i = 0; attr[i]; i += 2) a[locale(attr[i])] = attr[i + 1];
        self->apertura(locale(nome), a);
    }
    static void fine(void* u, const XML_Char* nome) {
        auto* self = static_cast<LettoreXml*>(u);
        if (self->chiusura) self->chiusura(locale(nome));
    }
    static void caratteri(void* u, const XML_Char* s, int n) {
        auto* self = static_cast<LettoreXml*>(u);
        if (self->testo) self->testo(s, n);
    }
    static void entita(void* u, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                       const XML_Char*, const XML_Char*) {
        XML_StopParser(static_cast<LettoreXml*>(u)->parser_, XML_FALSE);
    }
    XML_Parser parser_ = nullptr;
};

class Zip {
public:
    explicit Zip(const std::string& file) {
        int errore = 0;
        z_ = zip_open(file.c_str(), ZIP_RDONLY, &errore);
    }
    ~Zip() {
        if (z_) zip_discard(z_);
    }
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;
    bool aperto() const { return z_ != nullptr; }

    // A member's content; false when missing, damaged, or past the limit of what may be unpacked in all.
    enum class Esito { letto, manca, danneggiato, troppo_grande };
    Esito leggi(const std::string& nome, std::string& contenuto) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(z_, nome.c_str(), 0, &st) != 0) return Esito::manca;
        if (!(st.valid & ZIP_STAT_SIZE)) return Esito::danneggiato;
        if (st.size > MASSIMO_BYTE_SCOMPATTATI - scompattati_) return Esito::troppo_grande;
        zip_file_t* f = zip_fopen(z_, nome.c_str(), 0);
        if (!f) return Esito::danneggiato;
        contenuto.assign(static_cast<std::size_t>(st.size), '\0');
        zip_int64_t letti = contenuto.empty() ? 0 : zip_fread(f, contenuto.data(), st.size);
        char in_piu = 0;
        zip_int64_t oltre = zip_fread(f, &in_piu, 1);  // more than declared: damaged
        zip_fclose(f);
        if (letti != static_cast<zip_int64_t>(st.size) || oltre != 0) return Esito::danneggiato;
        scompattati_ += static_cast<std::size_t>(st.size);
        return Esito::letto;
    }

private:
    zip_t* z_ = nullptr;
    std::size_t scompattati_ = 0;
};

std::string formato_integrato(int id) {
    switch (id) {
        case 1: return "0";
        case 2: return "0.00";
        case 3: return "#,##0";
        case 4: return "#,##0.00";
        case 9: return "0%";
        case 10: return "0.00%";
        default: return {};
    }
}

EsitoLettura rifiuto(const std::string& perche) { return {false, perche}; }

const char* const DANNEGGIATO = "il file è danneggiato o non è una cartella di lavoro";
const char* const TROPPO_GRANDE = FILE_TROPPO_GRANDE;

}  // namespace

EsitoLettura leggi_xlsx(const std::string& file, FoglioCalcolo& foglio) {
    Zip zip(file);
    if (!zip.aperto()) return rifiuto(DANNEGGIATO);
    auto leggi = [&](const std::string& nome, std::string& c, bool obbligatorio) -> std::optional<EsitoLettura> {
        switch (zip.leggi(nome, c)) {
            case Zip::Esito::letto: return std::nullopt;
            case Zip::Esito::manca:
                if (!obbligatorio) return std::nullopt;
                return rifiuto(DANNEGGIATO);
            case Zip::Esito::danneggiato: return rifiuto(DANNEGGIATO);
            case Zip::Esito::troppo_grande: return rifiuto(TROPPO_GRANDE);
        }
        return rifiuto(DANNEGGIATO);
    };

    // The first sheet and where it lies.
    std::string xml;
    if (auto e = leggi("xl/workbook.xml", xml, true)) return *e;
    std::string nome_foglio, id_foglio;
    LettoreXml x;
    x.apertura = [&](const std::string& n, const Attributi& a) {
        if (n == "sheet" && id_foglio.empty()) {
            nome_foglio = a.count("name") ? a.at("name") : "";
            id_foglio = a.count("id") ? a.at("id") : "";
        }
    };
    if (!x.leggi(xml) || id_foglio.empty()) return rifiuto(DANNEGGIATO);
    if (auto e = leggi("xl/_rels/workbook.xml.rels", xml, true)) return *e;
    std::string percorso;
    x = LettoreXml();
    x.apertura = [&](const std::string& n, const Attributi& a) {
        if (n == "Relationship" && a.count("Id") && a.at("Id") == id_foglio && a.count("Target"))
            percorso = a.at("Target");
    };
    if (!x.leggi(xml) || percorso.empty()) return rifiuto(DANNEGGIATO);
    percorso = percorso.front() == '/' ? percorso.substr(1) : "xl/" + percorso;

    // Shared strings.
    std::vector<std::string> stringhe;
    if (auto e = leggi("xl/sharedStrings.xml", xml, false)) return *e;
    if (!xml.empty()) {
        bool in_si = false, in_t = false, fonetica = false;
        x = LettoreXml();
        x.apertura = [&](const std::string& n, const Attributi&) {
            if (n == "si") {
                in_si = true;
                stringhe.emplace_back();
            } else if (n == "rPh") {
                fonetica = true;
            } else if (n == "t") {
                in_t = in_si && !fonetica;
            }
        };
        x.chiusura = [&](const std::string& n) {
            if (n == "si" && in_si) {
                in_si = false;
                stringhe.back() = core::testo_da_xlsx(stringhe.back());
            }
            if (n == "rPh") fonetica = false;
            if (n == "t") in_t = false;
        };
        x.testo = [&](const char* s, int k) {
            if (in_t) stringhe.back().append(s, static_cast<std::size_t>(k));
        };
        if (!x.leggi(xml)) return rifiuto(DANNEGGIATO);
        xml.clear();
    }

    // Number formats by style index.
    std::vector<std::string> formati_stile;
    if (auto e = leggi("xl/styles.xml", xml, false)) return *e;
    if (!xml.empty()) {
        std::map<int, std::string> personali;
        bool in_xfs = false;
        x = LettoreXml();
        x.apertura = [&](const std::string& n, const Attributi& a) {
            if (n == "numFmt" && a.count("numFmtId") && a.count("formatCode"))
                personali[std::atoi(a.at("numFmtId").c_str())] = a.at("formatCode");
            else if (n == "cellXfs") in_xfs = true;
            else if (n == "xf" && in_xfs) {
                int id = a.count("numFmtId") ? std::atoi(a.at("numFmtId").c_str()) : 0;
                std::string f = personali.count(id) ? personali[id] : formato_integrato(id);
                std::string italiano = core::formato_numero_xlsx(f);  // the separators swap back
                formati_stile.push_back(formato_valido(italiano) ? italiano : "");
            }
        };
        x.chiusura = [&](const std::string& n) {
            if (n == "cellXfs") in_xfs = false;
        };
        if (!x.leggi(xml)) return rifiuto(DANNEGGIATO);
        xml.clear();
    }

    if (auto e = leggi(percorso, xml, true)) return *e;
    FoglioCalcolo nuovo;
    std::size_t celle = 0;
    std::string errore;
    struct Corrente {
        int riga = 0, colonna = 0;
        std::string tipo, valore, formula, formato;
        bool in_v = false, in_f = false, in_t = false, ha_formula = false, condivisa = false;
    } c;
    int riga_corrente = 0;
    x = LettoreXml();
    x.apertura = [&](const std::string& n, const Attributi& a) {
        if (n == "row") {
            // A row without its number follows the previous one; past the sheet it stays past it, refused.
            riga_corrente =
                a.count("r") ? std::atoi(a.at("r").c_str()) : std::min(riga_corrente, MASSIMO_RIGHE) + 1;
            c.colonna = 0;
        } else if (n == "c") {
            int colonna_precedente = c.colonna;
            c = Corrente{};
            if (a.count("r")) {
                if (!leggi_nome_cella(a.at("r"), c.riga, c.colonna)) errore = DANNEGGIATO;
            } else {
                c.riga = riga_corrente;
                c.colonna = colonna_precedente + 1;
            }
            c.tipo = a.count("t") ? a.at("t") : "n";
            if (a.count("s")) {
                auto i = static_cast<std::size_t>(std::atoi(a.at("s").c_str()));
                if (i < formati_stile.size()) c.formato = formati_stile[i];
            }
            if (++celle > MASSIMO_CELLE_LETTE) errore = TROPPO_GRANDE;
        } else if (n == "v") {
            c.in_v = true;
        } else if (n == "f") {
            c.in_f = c.ha_formula = true;
            c.condivisa = a.count("t") && a.at("t") == "shared";
        } else if (n == "t") {
            c.in_t = true;
        }
    };
    x.testo = [&](const char* s, int k) {
        if (c.in_v || c.in_t) c.valore.append(s, static_cast<std::size_t>(k));
        if (c.in_f) c.formula.append(s, static_cast<std::size_t>(k));
    };
    x.chiusura = [&](const std::string& n) {
        if (n == "v") c.in_v = false;
        else if (n == "t") c.in_t = false;
        else if (n == "f") c.in_f = false;
        else if (n == "c" && errore.empty()) {
            try {
                if (c.riga < 1 || c.colonna < 1) throw std::invalid_argument(DANNEGGIATO);
                if (c.ha_formula) {
                    if (c.formula.empty())  // a formula shared from another cell
                        throw ErroreFormula(c.condivisa ? "formula condivisa" : "formula vuota");
                    nuovo.imposta_formula(c.riga, c.colonna, core::testo_da_xlsx(c.formula));
                } else if (c.tipo == "s") {
                    auto i = static_cast<std::size_t>(std::atoll(c.valore.c_str()));
                    if (c.valore.empty() || i >= stringhe.size()) throw std::invalid_argument(DANNEGGIATO);
                    nuovo.imposta_testo(c.riga, c.colonna, stringhe[i]);
                } else if (c.tipo == "inlineStr" || c.tipo == "str") {
                    nuovo.imposta_testo(c.riga, c.colonna, core::testo_da_xlsx(c.valore));
                } else if (c.tipo == "e") {
                    nuovo.imposta_testo(c.riga, c.colonna, c.valore);
                } else if (!c.valore.empty()) {
                    double v = 0;
                    auto [fine, ec] = std::from_chars(c.valore.data(), c.valore.data() + c.valore.size(), v);
                    if (ec != std::errc() || fine != c.valore.data() + c.valore.size())
                        throw std::invalid_argument(DANNEGGIATO);
                    nuovo.imposta_numero(c.riga, c.colonna, v);
                }
                if (!c.formato.empty()) {
                    nuovo.imposta_cella_attiva(c.riga, c.colonna);
                    nuovo.imposta_formato_selezione(c.formato);
                }
            } catch (const ErroreFormula&) {
                errore = "la formula della cella " + nome_cella(c.riga, c.colonna) + " non è supportata";
            } catch (const std::exception&) {
                errore = DANNEGGIATO;
            }
        }
    };
    if (!x.leggi(xml)) return rifiuto(errore.empty() ? DANNEGGIATO : errore);
    if (!errore.empty()) return rifiuto(errore);
    try {
        nuovo.imposta_nome(nome_foglio);
    } catch (const std::exception&) {
    }
    nuovo.imposta_titolo(nuovo.nome());
    nuovo.imposta_cella_attiva(1, 1);
    sostituisci_foglio(foglio, nuovo);
    return {true, {}};
}

EsitoLettura leggi_cartella(const std::string& file, FoglioCalcolo& foglio) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return rifiuto("impossibile aprire il file");
    char firma[4] = {};
    in.read(firma, 4);
    if (in.gcount() == 4 && firma[0] == 'P' && firma[1] == 'K' && firma[2] == 3 && firma[3] == 4)
        return leggi_xlsx(file, foglio);
    std::string estensione = std::filesystem::path(file).extension().string();
    for (char& ch : estensione) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (estensione == ".csv" || estensione == ".txt") return leggi_csv(file, foglio);
    return rifiuto(DANNEGGIATO);
}

namespace {

// The workbook library writes numbers with 16 significant digits, one short of what tells every number apart:
// 0,30000000000000004 would come back as 0,3. The numbers that need more are put right in the sheet's XML once
// it is written: cell reference, the number's shortest exact text.
using NumeroEsatto = std::pair<std::string, std::string>;

std::vector<NumeroEsatto> numeri_oltre_sedici_cifre(const FoglioCalcolo& foglio) {
    std::vector<NumeroEsatto> numeri;
    foglio.per_celle([&](int r, int c) {
        const CellaFoglio* x = foglio.trova(r, c);
        if (!x || x->tipo != CellaFoglio::Tipo::numero) return true;
        char buf[64];
        auto fine = std::to_chars(buf, buf + sizeof buf, x->numero, std::chars_format::general, 16).ptr;
        double letto = 0;
        std::from_chars(buf, fine, letto);
        if (letto != x->numero) {
            fine = std::to_chars(buf, buf + sizeof buf, x->numero).ptr;
            numeri.emplace_back(nome_cella(r, c), std::string(buf, fine));
        }
        return true;
    });
    return numeri;
}

bool correggi_numeri(const std::string& file, const std::vector<NumeroEsatto>& numeri) {
    // The cells come in the sheet's order, each number as the only <v> of its <c>.
    return core::riscrivi_foglio_xlsx(file, [&](const std::string& xml, std::string& nuovo) {
        std::size_t da = 0;
        for (const auto& [riferimento, testo] : numeri) {
            const std::size_t cella = xml.find("<c r=\"" + riferimento + "\"", da);
            const std::size_t v = cella == std::string::npos ? cella : xml.find("<v>", cella);
            const std::size_t fine = v == std::string::npos ? v : xml.find("</v>", v);
            if (fine == std::string::npos) return false;
            nuovo.append(xml, da, v + 3 - da).append(testo);
            da = fine;
        }
        nuovo.append(xml, da);
        return true;
    });
}

}  // namespace

void sostituisci_foglio(FoglioCalcolo& foglio, FoglioCalcolo& nuovo) {
    auto al_cambio = std::move(foglio.al_cambio);
    foglio = std::move(nuovo);
    foglio.al_cambio = std::move(al_cambio);
    if (foglio.al_cambio) foglio.al_cambio();
}

bool scrivi_cartella(const FoglioCalcolo& foglio, const std::string& file, TipoFile tipo) {
    if (tipo == TipoFile::csv) return scrivi_csv(foglio, file);
    const std::vector<NumeroEsatto> numeri = numeri_oltre_sedici_cifre(foglio);
    if (numeri.empty()) return core::scrivi_cartella_xlsx(foglio, file);
    // Put right before it takes the place of the previous file.
    const std::string provvisorio = file + ".numeri";
    std::error_code ec;
    if (core::scrivi_cartella_xlsx(foglio, provvisorio) && correggi_numeri(provvisorio, numeri)) {
        std::filesystem::rename(provvisorio, file, ec);
        if (!ec) return true;
    }
    std::filesystem::remove(provvisorio, ec);
    return false;
}

}  // namespace office
