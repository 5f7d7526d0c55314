#include "office/lettura_xlsx.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "core/print/foglio_export.h"
#include "office/formato.h"
#include "office/giorni.h"

namespace office::lettura {

namespace {

// The formats every workbook knows by number, as the writer's library names them (so that a format it writes
// by number reads back as written); 14 and 22 are the reader's short date, Italian here. Those of a currency
// (5 to 8, 41 to 44) are the reader's currency, as Calc shows them in an Italian locale: in euros, a minus
// before the sign (a dollar format that the library writes by number comes back in euros).
std::string formato_integrato(int id) {
    static const std::map<int, const char*> formati = {
        {1, "0"},
        {2, "0.00"},
        {3, "#,##0"},
        {4, "#,##0.00"},
        {5, "\"€ \"#,##0;\\-\"€ \"#,##0"},
        {6, "\"€ \"#,##0;[Red]\\-\"€ \"#,##0"},
        {7, "\"€ \"#,##0.00;\\-\"€ \"#,##0.00"},
        {8, "\"€ \"#,##0.00;[Red]\\-\"€ \"#,##0.00"},
        {9, "0%"},
        {10, "0.00%"},
        {11, "0.00E+00"},
        {12, "# ?/?"},
        {13, "# ?\?/??"},
        {14, "dd/mm/yyyy"},
        {15, "d-mmm-yy"},
        {16, "d-mmm"},
        {17, "mmm-yy"},
        {18, "h:mm AM/PM"},
        {19, "h:mm:ss AM/PM"},
        {20, "h:mm"},
        {21, "h:mm:ss"},
        {22, "dd/mm/yyyy hh:mm"},
        {37, "(#,##0_);(#,##0)"},
        {38, "(#,##0_);[Red](#,##0)"},
        {39, "(#,##0.00_);(#,##0.00)"},
        {40, "(#,##0.00_);[Red](#,##0.00)"},
        {41, "_-* #,##0_-;\\-* #,##0_-;_-* \"-\"_-;_-@_-"},
        {42, "_-\"€ \"* #,##0_-;\\-\"€ \"* #,##0_-;_-\"€ \"* \"-\"_-;_-@_-"},
        {43, "_-* #,##0.00_-;\\-* #,##0.00_-;_-* \"-\"??_-;_-@_-"},
        {44, "_-\"€ \"* #,##0.00_-;\\-\"€ \"* #,##0.00_-;_-\"€ \"* \"-\"??_-;_-@_-"},
        {45, "mm:ss"},
        {46, "[h]:mm:ss"},
        {47, "mm:ss.0"},
        {48, "##0.0E+0"},
        {49, "@"},
    };
    auto it = formati.find(id);
    return it == formati.end() ? std::string{} : it->second;
}

int intero(const std::string& t) { return std::atoi(t.c_str()); }

// A member of the archive, "" when it may be missing and is; false with the reason otherwise.
bool membro_zip(ArchivioZip& zip, const std::string& nome, std::string& xml, bool obbligatorio, std::string& errore) {
    if (zip.leggi(nome, xml, obbligatorio)) return true;
    errore = zip.errore();
    return false;
}

}  // namespace

bool leggi_elenco_fogli(ArchivioZip& zip, std::vector<FoglioXlsx>& fogli, LibroXlsx& libro, std::string& errore) {
    std::string xml;
    if (!membro_zip(zip, "xl/workbook.xml", xml, true, errore)) return false;
    std::vector<std::pair<std::string, std::string>> nomi_id;
    std::vector<bool> nascosti;
    LettoreXml x;
    x.apertura = [&](const std::string& n, const Attributi& a) {
        if (n == "workbookPr") {
            const std::string& d = attributo(a, "date1904");
            libro.date_1904 = d == "1" || d == "true";
        } else if (n == "definedName") {
            // A filter keeps its range under a name of its own: a filter, not a name the user gave.
            (attributo(a, "name") == "_xlnm._FilterDatabase" ? libro.filtri : libro.nomi) = true;
        }
        if (n != "sheet") return;
        if (nomi_id.size() >= MASSIMO_FOGLI) return x.ferma(TROPPI_FOGLI);
        nomi_id.emplace_back(attributo(a, "name"), attributo(a, "id"));
        nascosti.push_back(attributo(a, "state") == "hidden" || attributo(a, "state") == "veryHidden");
    };
    if (!x.leggi(xml) || nomi_id.empty()) {
        errore = x.errore().empty() ? DANNEGGIATO : x.errore();
        return false;
    }
    if (!membro_zip(zip, "xl/_rels/workbook.xml.rels", xml, true, errore)) return false;
    std::map<std::string, std::string> percorsi;
    LettoreXml r;
    r.apertura = [&](const std::string& n, const Attributi& a) {
        if (n == "Relationship") percorsi[attributo(a, "Id")] = attributo(a, "Target");
    };
    if (!r.leggi(xml, errore)) return false;
    for (std::size_t i = 0; i < nomi_id.size(); ++i) {
        const auto& [nome, id] = nomi_id[i];
        auto it = percorsi.find(id);
        if (id.empty() || it == percorsi.end() || it->second.empty()) {
            errore = DANNEGGIATO;
            return false;
        }
        const std::string& t = it->second;
        fogli.push_back({nome, t.front() == '/' ? t.substr(1) : "xl/" + t, nascosti[i]});
    }
    return true;
}

bool leggi_stringhe_condivise(ArchivioZip& zip, std::vector<std::string>& stringhe, std::string& errore) {
    std::string xml;
    if (!membro_zip(zip, "xl/sharedStrings.xml", xml, false, errore)) return false;
    if (xml.empty()) return true;
    bool in_si = false, in_t = false, fonetica = false;
    LettoreXml x;
    x.apertura = [&](const std::string& n, const Attributi&) {
        if (n == "si") {
            in_si = true;
            stringhe.emplace_back();
        } else if (n == "rPh") {
            fonetica = true;  // the reading aid of East Asian texts, not part of the text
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
    return x.leggi(xml, errore);
}

bool leggi_formati_stile(ArchivioZip& zip, std::vector<std::string>& formati, std::string& errore) {
    std::string xml;
    if (!membro_zip(zip, "xl/styles.xml", xml, false, errore)) return false;
    if (xml.empty()) return true;
    std::map<int, std::string> personali;
    std::map<int, std::string> per_grid;  // each format read once, whatever the number of styles using it
    bool in_xfs = false;
    LettoreXml x;
    x.apertura = [&](const std::string& n, const Attributi& a) {
        if (n == "numFmt" && a.count("numFmtId") && a.count("formatCode")) {
            personali[intero(a.at("numFmtId"))] = a.at("formatCode");
        } else if (n == "cellXfs") {
            in_xfs = true;
        } else if (n == "xf" && in_xfs) {
            const int id = intero(attributo(a, "numFmtId"));
            auto it = per_grid.find(id);
            if (it == per_grid.end())
                it = per_grid.emplace(id, formato_grid(personali.count(id) ? personali[id] : formato_integrato(id)))
                         .first;
            formati.push_back(it->second);
        }
    };
    x.chiusura = [&](const std::string& n) {
        if (n == "cellXfs") in_xfs = false;
    };
    return x.leggi(xml, errore);
}

bool leggi_relazioni(ArchivioZip& zip, const std::string& membro, std::map<std::string, std::string>& relazioni,
                     std::string& errore) {
    const std::size_t barra = membro.rfind('/');
    const std::string nome = barra == std::string::npos ? "_rels/" + membro + ".rels"
                                                        : membro.substr(0, barra + 1) + "_rels/" + membro.substr(barra + 1) + ".rels";
    std::string xml;
    if (!membro_zip(zip, nome, xml, false, errore)) return false;
    if (xml.empty()) return true;
    LettoreXml r;
    r.apertura = [&](const std::string& n, const Attributi& a) {
        if (n == "Relationship") relazioni[attributo(a, "Id")] = attributo(a, "Target");
    };
    return r.leggi(xml, errore);
}

bool leggi_celle_xlsx(const std::string& xml, const std::vector<std::string>& stringhe,
                      const std::vector<std::string>& formati, FoglioLetto& foglio, std::string& errore,
                      const std::map<std::string, std::string>& relazioni) {
    struct Corrente {
        int riga = 0, colonna = 0;
        std::string tipo, valore, formula, formato;
        bool in_v = false, in_f = false, in_t = false, ha_formula = false, condivisa = false;
        std::string indice_condivisa;
    } c;
    // A formula filled down is kept once, in its first cell, and the others name it by index: each copy is
    // the first one moved by the distance between the cells.
    struct Condivisa {
        std::string testo;
        Formula formula;  // parsed once, copied and moved for each cell
        int riga, colonna;
    };
    std::map<std::string, Condivisa> condivise;
    int riga_corrente = 0;
    LettoreXml x;
    x.apertura = [&](const std::string& n, const Attributi& a) {
        if (n == "row") {
            // A row without its number follows the previous one; past the sheet it stays past it, refused.
            riga_corrente = a.count("r") ? intero(a.at("r")) : std::min(riga_corrente, MASSIMO_RIGHE) + 1;
            c.colonna = 0;
        } else if (n == "c") {
            const int colonna_precedente = c.colonna;
            c = Corrente{};
            if (a.count("r")) {
                if (!leggi_nome_cella(a.at("r"), c.riga, c.colonna)) return x.ferma(DANNEGGIATO);
            } else {
                c.riga = riga_corrente;
                c.colonna = colonna_precedente + 1;
            }
            c.tipo = a.count("t") ? a.at("t") : "n";
            if (a.count("s")) {
                auto i = static_cast<std::size_t>(intero(a.at("s")));
                if (i < formati.size()) c.formato = formati[i];
            }
        } else if (n == "v") {
            c.in_v = true;
        } else if (n == "f") {
            c.in_f = c.ha_formula = true;
            c.condivisa = attributo(a, "t") == "shared";
            c.indice_condivisa = attributo(a, "si");
        } else if (n == "t") {
            c.in_t = true;
        } else if (n == "sheetProtection") {
            const std::string& protetto = attributo(a, "sheet");
            if (protetto == "1" || protetto == "true") {
                // The short hash, four hexadecimal digits, is written back; a password kept otherwise (a long
                // hash) has none the writer can write.
                const std::string& chiave = attributo(a, "password");
                const bool breve = chiave.size() == 4 && std::all_of(chiave.begin(), chiave.end(), [](char k) {
                                       return std::isxdigit(static_cast<unsigned char>(k)) != 0;
                                   });
                foglio.foglio.imposta_protezione({true, breve ? chiave : std::string()});
                if ((!chiave.empty() && !breve) || (chiave.empty() && !attributo(a, "hashValue").empty()))
                    segnala(foglio.non_lette, PASSWORD_PROTEZIONE);
            }
        } else if (n == "hyperlink") {
            // A place in the workbook ("location"), or a target among the sheet's relationships, with a place in
            // it after "#".
            const std::string& ref = attributo(a, "ref");
            std::string destinazione;
            if (const std::string& id = attributo(a, "id"); !id.empty()) {
                auto it = relazioni.find(id);
                if (it != relazioni.end()) destinazione = it->second;
                if (!destinazione.empty() && !attributo(a, "location").empty())
                    destinazione += "#" + attributo(a, "location");
            } else if (!attributo(a, "location").empty()) {
                destinazione = "#" + attributo(a, "location");
            }
            const std::size_t due_punti = ref.find(':');
            int r = 0, k = 0;
            if (leggi_nome_cella(ref.substr(0, due_punti), r, k)) foglio.collega(r, k, destinazione);
        } else if (n == "autoFilter") {
            segnala(foglio.non_lette, FILTRI);
        } else if (n == "dataValidation") {
            segnala(foglio.non_lette, CONVALIDE);
        } else if (n == "conditionalFormatting") {
            segnala(foglio.non_lette, FORMATI_CONDIZIONALI);
        } else if (n == "mergeCell") {
            const std::string& ref = attributo(a, "ref");
            const std::size_t due_punti = ref.find(':');
            Area area;
            if (due_punti == std::string::npos ||
                !leggi_nome_cella(ref.substr(0, due_punti), area.prima_riga, area.prima_colonna) ||
                !leggi_nome_cella(ref.substr(due_punti + 1), area.ultima_riga, area.ultima_colonna))
                return x.ferma(DANNEGGIATO);
            if (!foglio.unisci(area, errore)) return x.ferma(errore);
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
        if (n != "c") return;
        CellaLetta l;
        l.riga = c.riga;
        l.colonna = c.colonna;
        l.formato = c.formato;
        try {
            if (c.ha_formula) {
                l.tipo = CellaLetta::Tipo::formula;
                // A formula's strings escape as texts do.
                l.formula = senza_proprio_foglio(core::testo_da_xlsx(c.formula), foglio.nome);
                if (c.condivisa && c.formula.empty()) {
                    auto it = condivise.find(c.indice_condivisa);
                    if (it == condivise.end()) return x.ferma(DANNEGGIATO);
                    l.formula = it->second.testo;
                    if (!foglio.dotazione().basta(1, byte_cella(l))) return x.ferma(TROPPO_GRANDE);
                    l.analizzata = it->second.formula;
                    l.analizzata->trasla(c.riga - it->second.riga, c.colonna - it->second.colonna);
                } else if (c.condivisa && riferimento_esterno(l.formula).empty()) {
                    if (!foglio.dotazione().basta(1, byte_cella(l))) return x.ferma(TROPPO_GRANDE);
                    l.analizzata = Formula::analizza(l.formula);
                    condivise.insert_or_assign(c.indice_condivisa,
                                               Condivisa{l.formula, *l.analizzata, c.riga, c.colonna});
                }
            } else if (c.tipo == "s") {
                auto i = static_cast<std::size_t>(std::atoll(c.valore.c_str()));
                if (c.valore.empty() || i >= stringhe.size()) return x.ferma(DANNEGGIATO);
                // Refused before it is copied into the cell.
                if (!foglio.dotazione().basta(1, static_cast<double>(stringhe[i].size()))) return x.ferma(TROPPO_GRANDE);
                l.tipo = CellaLetta::Tipo::testo;
                l.testo = stringhe[i];
            } else if (c.tipo == "inlineStr" || c.tipo == "str") {
                l.tipo = CellaLetta::Tipo::testo;
                l.testo = core::testo_da_xlsx(c.valore);
            } else if (c.tipo == "e") {
                l.tipo = CellaLetta::Tipo::testo;
                l.testo = c.valore;
            } else if (c.tipo == "d") {
                // An ISO date, whatever the workbook's date system; shown as a date unless its style says how.
                if (!data_seriale(c.valore, l.numero)) return foglio.illeggibile(c.riga, c.colonna);
                l.tipo = CellaLetta::Tipo::numero;
                if (l.formato.empty())
                    l.formato = formato_grid(l.numero == std::floor(l.numero) ? "dd/mm/yyyy" : "dd/mm/yyyy hh:mm");
            } else if (!c.valore.empty()) {
                auto [fine, ec] = std::from_chars(c.valore.data(), c.valore.data() + c.valore.size(), l.numero);
                if (ec != std::errc() || fine != c.valore.data() + c.valore.size())
                    return foglio.illeggibile(c.riga, c.colonna);  // costs the cell, not the workbook
                l.tipo = CellaLetta::Tipo::numero;
                if (c.tipo == "b" && l.formato.empty()) l.formato = FORMATO_VERO_FALSO;
                // The sheet counts days from 30 December 1899, a 1904 workbook from 1 January 1904.
                if (foglio.date_1904 && formato_data(l.formato)) l.numero += GIORNI_1900_1904;
            }
        } catch (const ErroreFormula& e) {
            return x.ferma("la formula della cella " + foglio.nome + "!" + nome_cella(c.riga, c.colonna) +
                           " non è supportata: " + e.what() + "; " + FORMULA_COL_VALORE + SALVARE_E_RIAPRIRE);
        }
        if (!foglio.poni(std::move(l), errore)) x.ferma(errore);
    };
    return x.leggi(xml, errore) && foglio.finisci(errore);
}

EsitoLettura leggi_cartella_xlsx(const std::string& file, Cartella& cartella) {
    ArchivioZip zip(file);
    if (!zip.aperto()) return {false, DANNEGGIATO};
    if (zip.esiste("xl/workbook.bin"))
        return {false, "il file è una cartella di lavoro binaria di Excel (.xlsb), che il foglio non legge: "
                       "salvarla come .xlsx o .ods nel programma che l'ha creata e aprire quella"};
    std::string errore;
    std::vector<FoglioXlsx> elenco;
    LibroXlsx libro;
    std::vector<std::string> stringhe, formati;
    if (!leggi_elenco_fogli(zip, elenco, libro, errore) || !leggi_stringhe_condivise(zip, stringhe, errore) ||
        !leggi_formati_stile(zip, formati, errore))
        return {false, errore};
    Dotazione dotazione;
    std::vector<FoglioLetto> letti;
    for (const FoglioXlsx& f : elenco) {
        std::string xml;
        if (!zip.leggi(f.percorso, xml, true)) return {false, zip.errore()};
        letti.emplace_back(f.nome, dotazione);
        letti.back().date_1904 = libro.date_1904;
        letti.back().foglio.imposta_nascosto(f.nascosto);
        std::map<std::string, std::string> relazioni;
        if (!leggi_relazioni(zip, f.percorso, relazioni, errore) ||
            !leggi_celle_xlsx(xml, stringhe, formati, letti.back(), errore, relazioni))
            return {false, errore};
    }
    Cartella nuova;
    nuova.fogli = fogli_nominati(letti);
    if (zip.contiene("xl/charts/")) nuova.non_lette.push_back(GRAFICI);
    if (zip.contiene("xl/media/")) nuova.non_lette.push_back(IMMAGINI);
    if (zip.contiene("xl/pivotTables/")) nuova.non_lette.push_back("tabelle pivot");
    if (zip.contiene("xl/comments")) nuova.non_lette.push_back("commenti");
    for (const FoglioLetto& l : letti)
        for (const std::string& cosa : l.non_lette) segnala(nuova.non_lette, cosa);
    if (libro.filtri) segnala(nuova.non_lette, FILTRI);
    if (libro.nomi) nuova.non_lette.push_back(NOMI_DEFINITI);
    if (dotazione.formati_oltre()) nuova.non_lette.push_back(FORMATI_OLTRE);
    if (std::string v = valori_illeggibili(letti); !v.empty()) nuova.non_lette.push_back(std::move(v));
    cartella = std::move(nuova);
    return {true, {}};
}

}  // namespace office::lettura
