#pragma once
// A data directory as the program leaves it: company "Alfa Beta srl" (code AB) with working years 2012 and 2013,
// made by the program's own company creation and new-year procedures. Shared by the engine and forms tests.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "companies/azienda_nuova.h"
#include "companies/nuovo_anno.h"
#include "core/codici.h"
#include "core/store/file_dati.h"
#include "core/primo_avvio.h"
#include "core/store/records/azienda.h"
#include "core/store/records/tutti.h"
#include "support/archivi_prova.h"
#include "support/ambiente.h"
#include "support/processi.h"

namespace test {

inline constexpr const char* NOME_AB = "Alfa Beta srl";

// A company list whose slots are all free, so the first company created takes the code "AB".
inline void elenco_libero(Ambiente& amb) {
    core::NomeArchivio nome = core::NomeArchivio::globale("dataz");
    ASSERT_EQ(core::crea_file(amb.ctx, nome, 1), core::STATO_OK);
    core::File<core::RecAzienda> dataz;
    ASSERT_EQ(dataz.apri(amb.store, nome), core::STATO_OK);
    core::UnitaDiLavoro u(dataz);
    for (const auto& codice : core::codici_azienda())
        ASSERT_EQ(dataz.scrivi(codice, core::RecAzienda{}, core::SCRIVI), core::STATO_OK);
    ASSERT_EQ(u.conferma(), core::STATO_OK);
}

// Creates a company with its first year through the program's creation; returns its code.
inline std::string nuova_azienda(Ambiente& amb, const std::string& nome, const std::string& anno) {
    auto esito = companies::crea_azienda(amb.ctx, {nome, "Via Roma 1", "Milano", "01234567890", anno});
    EXPECT_EQ(esito.esito, companies::EsitoCreazione::Creata) << amb.messaggi.tutto();
    return esito.codice;
}

// "AB" with 2012 and 2013, no company chosen afterwards; the company list and the VAT codes open as the
// start-up leaves them.
inline void prepara_ab(Ambiente& amb) {
    elenco_libero(amb);
    ASSERT_EQ(core::prepara_cartella_dati(amb.ctx), core::STATO_OK);
    ASSERT_EQ(nuova_azienda(amb, NOME_AB, "2012"), "AB");
    amb.scegli("AB", "2012");
    ASSERT_EQ(companies::apri_nuovo_anno(amb.ctx), companies::EsitoNuovoAnno::Aperto) << amb.messaggi.tutto();
    amb.scegli("", "");
    ASSERT_EQ(core::apri_file(amb.ctx, amb.ctx.hnd_dataz, core::AZIENDE, 1), core::STATO_OK);
    ASSERT_EQ(core::apri_file(amb.ctx, amb.ctx.hnd_civa, core::CODICI_IVA, 1), core::STATO_OK);
    amb.messaggi.azzera();
}

// Data written by an older program: no version, VAT slots up to "24", no deferred-VAT files or accounts.
inline void rendi_vecchia(Ambiente& amb) {
    for (int k = 25; k <= 35; ++k)
        ASSERT_EQ(test::cancella_da_solo(amb.ctx.hnd_civa, std::to_string(k)), core::STATO_OK);
    for (const char* f : {"is", "if"})
        ASSERT_EQ(amb.store.elimina(core::NomeArchivio::di_azienda("AB", f)), core::STATO_OK);
    core::File<core::RecPianoConti> pc;
    core::File<core::RecContatore> pr;
    ASSERT_EQ(pc.apri(amb.store, core::NomeArchivio::di_anno("2013", "AB", "pc")), core::STATO_OK);
    ASSERT_EQ(pr.apri(amb.store, core::NomeArchivio::di_anno("2013", "AB", "pr")), core::STATO_OK);
    for (const char* k : {"00025", "00026"}) ASSERT_EQ(test::cancella_da_solo(pc, k), core::STATO_OK);
    for (const char* k : {"is", "isf"}) ASSERT_EQ(test::cancella_da_solo(pr, k), core::STATO_OK);
}

// Every record of a data file, key and fields, one line each: for comparing contents.
inline std::string contenuto(core::RecordStore& store, const core::NomeArchivio& nome) {
    std::string out = "(assente)";
    core::con_archivio(nome.codice, [&](const auto& archivio) {
        core::File<typename std::decay_t<decltype(archivio)>::Record> h;
        if (h.apri(store, nome) != core::STATO_OK) return;
        out.clear();
        core::Riga riga;
        std::string chiave;
        h.inizio();
        while (h.leggi_riga({}, core::LEGGI_SUCCESSIVO, chiave, riga) == core::STATO_OK) {
            out += h.chiave_record();
            for (const auto& v : riga) {
                out += '|';
                switch (v.tipo) {
                    case core::ValoreSql::Intero: out += std::to_string(v.intero); break;
                    case core::ValoreSql::Reale: out += std::to_string(v.reale); break;
                    case core::ValoreSql::Testo: out += v.testo; break;
                    default: out += "NULL";
                }
            }
            out += '\n';
        }
    });
    return out;
}

inline std::string byte_del_file(const std::string& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace test
