#pragma once
// The workshop's assets, made through the program's own registration, booking and disposal: "Fresatrice CNC",
// "Autovettura", "Computer ufficio" and "Scaffalature", each with the first-year option; 2023, 2024 and 2025
// booked; "Scaffalature" disposed on 30/06/2026. Header only, shared by engine and form tests.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <type_traits>
#include <vector>

#include "assets/ammortamento.h"
#include "assets/beni.h"
#include "assets/calcolo.h"
#include "assets/dismissione.h"
#include "assets/registrazione.h"
#include "companies/dati_azienda.h"
#include "core/print/stampa.h"

namespace test {

inline void registra_bene_prova(core::Contesto& ctx, const std::string& descrizione, const std::string& categoria,
                                const std::string& classe, const std::string& data, int64_t costo_centesimi,
                                int64_t aliquota, const std::string& documento = {}, const std::string& note = {}) {
    assets::DatiRegistrazione d;
    d.descrizione = descrizione;
    d.categoria = categoria;
    d.classe = classe;
    d.data_acquisto = data;
    d.riferimento_documento = documento;
    d.note = note;
    d.costo = core::Valuta::da_centesimi(costo_centesimi);
    d.aliquota = core::Valuta::da_centesimi(aliquota * 100);
    d.piano = *assets::calcola_piano(d.costo, d.aliquota, assets::anno_acquisto(data), true);
    ASSERT_EQ(assets::registra_bene(ctx, d).esito, assets::EsitoRegistrazione::Registrata) << descrizione;
}

inline void registra_officina(core::Contesto& ctx) {
    registra_bene_prova(ctx, "Fresatrice CNC", "MACCHINARI", "A", "15/03/2024", 100000, 20, "FT 123/2024",
                        "Tornio a controllo numerico");
    registra_bene_prova(ctx, "Autovettura", "Automezzi", "B", "10/01/2025", 2500000, 25);
    registra_bene_prova(ctx, "Computer ufficio", "macchinari", "A", "01/06/2026", 250000, 15);
    registra_bene_prova(ctx, "Scaffalature", "ARREDI", "B", "20/02/2023", 99999, 25);
    for (int anno : {2023, 2024, 2025})
        ASSERT_EQ(assets::esegui_ammortamento(ctx, assets::TipoAmmortamento::Registrazione, {anno, "", ""}),
                  core::STATO_OK);
    ASSERT_EQ(assets::dismetti_bene(ctx, {"Scaffalature", "30/06/2026", "Venduta"}),
              assets::EsitoDismissione::Dismessa);
}

// The workshop's name, address, town and VAT number, saved as the company data form saves them.
inline void intesta_officina(core::Contesto& ctx) {
    ASSERT_EQ(companies::salva_dati_azienda(ctx, {"Officine Rossi S.r.l.", "Via Roma 1", "20100 Milano", "01234567890"}),
              companies::EsitoDatiAzienda::Salvati);
}

inline core::RecBeneAmmortizzabile leggi_bene(core::Contesto& ctx, const std::string& descrizione) {
    assets::ArchivioBeni ba(ctx);
    core::RecBeneAmmortizzabile rec;
    EXPECT_EQ(ba.cerca(descrizione, rec), core::STATO_OK) << descrizione;
    return rec;
}

// The booked flags of the plan's rows.
inline std::vector<int> flag_contabilizzate(core::Contesto& ctx, const std::string& descrizione) {
    core::RecBeneAmmortizzabile rec = leggi_bene(ctx, descrizione);
    std::vector<int> f;
    for (int i = 0; i <= rec.numero_rate; ++i) f.push_back(rec.rata_contabilizzata[static_cast<std::size_t>(i)]);
    return f;
}

// Every field of a record as text, for comparisons that name what differs.
inline std::string testo_bene(const core::RecBeneAmmortizzabile& rec) {
    std::string t;
    auto& r = const_cast<core::RecBeneAmmortizzabile&>(rec);  // the visitor only reads
    r.campi([&](const char* nome, const auto& campo) {
        using T = std::decay_t<decltype(campo)>;
        t += nome;
        t += '=';
        if constexpr (std::is_same_v<T, std::string>) {
            t += campo;
        } else if constexpr (std::is_arithmetic_v<T>) {
            t += core::detail::numero_in_testo(static_cast<double>(campo));
        } else {
            for (const auto& e : campo) {
                if constexpr (std::is_same_v<std::decay_t<decltype(e)>, std::string>) t += e;
                else t += core::detail::numero_in_testo(static_cast<double>(e));
                t += ',';
            }
        }
        t += '\n';
    });
    return t;
}

// Every asset as stored, in description order, for "nothing else changed".
inline std::vector<std::string> tutti_i_beni(core::Contesto& ctx) {
    assets::ArchivioBeni ba(ctx);
    std::vector<std::string> v;
    for (const auto& r : ba.scorri()) v.push_back(ba.chiave() + "\n" + testo_bene(r));
    return v;
}

// A printer that keeps what it is sent; `presente` false plays a PC without one.
class StampanteProva : public core::Stampante {
public:
    bool presente = true;
    std::vector<core::DocumentoStampa> stampati;
    bool disponibile() override { return presente; }
    bool dialogo() override { return presente; }
    bool stampa(const core::DocumentoStampa& d) override {
        stampati.push_back(d);
        return true;
    }
    bool salva_pdf(const core::DocumentoStampa&, const std::string&) override { return true; }
};

// SQL on a database file of the data directory, for failures injected with triggers.
inline void sql_su(const std::string& percorso, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(percorso.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* errore = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &errore);
    std::string testo = errore ? errore : "";
    sqlite3_free(errore);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << testo;
}

}  // namespace test
