/*
 * Gives backup tests a populated data directory and the means to compare its state before and
 * after an operation. The fixture's constructor runs the whole setup, so a test can go straight on
 * to posting entries, building a request and comparing file bytes or row counts. Archives go to a
 * temporary directory separate from the data. The free functions work on an archive path alone
 * through libzip, either reading members back or writing a hand-made archive.
 */
#pragma once
// A data directory made by the program: "Azienda di prova" (AB) with 2024 chosen through the company choice, a
// 2023 database without "ct", and "Seconda Srl" (AC); today is 12/12/2026. Helpers to read zip archives.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "companies/azienda_nuova.h"
#include "core/errori.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "journal/movimenti.h"
#include "maintenance/backup.h"
#include "shell/avvio.h"
#include "shell/azienda_prova.h"
#include "shell/scelta.h"
#include "support/ambiente.h"

namespace test {

inline constexpr const char* NOME_PROVA = "Azienda di prova";

struct AziendaBackup {
    Ambiente amb;
    // Members initialise in declaration order, so amb must stay above ctx and D, and fuori above
    // out.
    core::Contesto& ctx = amb.ctx;
    std::string D = amb.dir.dir();
    TempDir fuori;  // where archives go
    std::string out = fuori.dir();

    AziendaBackup() {
        elenco_libero(amb);
        EXPECT_EQ(core::prepara_cartella_dati(ctx), core::STATO_OK);
        EXPECT_EQ(nuova_azienda(amb, NOME_PROVA, "2024"), "AB");
        EXPECT_EQ(core::crea_archivio(amb.store, core::NomeArchivio::di_anno("2023", "AB", "pc")), core::STATO_OK);
        EXPECT_EQ(nuova_azienda(amb, "Seconda Srl", "2024"), "AC");
        EXPECT_EQ(core::apri_file(ctx, ctx.hnd_dataz, core::AZIENDE, 1), core::STATO_OK);
        EXPECT_EQ(core::apri_file(ctx, ctx.hnd_civa, core::CODICI_IVA, 1), core::STATO_OK);
        shell::imposta_stato_avvio(ctx);
        shell::crea_cartelle(D);
        EXPECT_EQ(shell::apri_scelta(ctx, NOME_PROVA, "2024"), shell::EsitoConferma::Aperta);
        // The last-backup mark and the log entry are written while data_oggi is 01/06/2026; only
        // then does the date move to 12/12/2026, so tests start with both already in the past.
        ctx.data_oggi = "01/06/2026";
        maintenance::scrivi_ultimo_backup(ctx, "2024", "AB");
        ctx.testo_log = "Prima voce";
        core::registra_log(ctx);
        ctx.data_oggi = "12/12/2026";
        // Drops the messages gathered during setup, so a test sees only those it causes.
        amb.messaggi.azzera();
    }

    // A posting of two lines through the journal's posting service; its number.
    std::string posta(const std::string& data, const std::string& conto_dare, const std::string& conto_avere,
                      const char* importo) {
        journal::PrimaNota pn(ctx);
        journal::Movimento m;
        m.data_registrazione = data;
        m.tipo_documento = "mg";
        // The result is dereferenced unchecked, so importo must be text that da_testo can parse.
        // The same value goes to dare on one line and avere on the other, which keeps the posting
        // balanced.
        auto v = *core::Valuta::da_testo(importo);
        journal::RigaMovimento d, a;
        d.codice_conto = conto_dare;
        d.dare = v;
        d.descrizione = "dare";
        a.codice_conto = conto_avere;
        a.avere = v;
        a.descrizione = "avere";
        m.righe = {d, a};
        std::string numero;
        EXPECT_EQ(pn.registra(m, numero), core::STATO_OK) << amb.messaggi.tutto();
        return numero;
    }

    // Counts by walking the whole table; -1 means it could not be opened, which keeps that case
    // apart from an empty journal's 0.
    int righe_giornale() {
        core::File<core::RecMovContabile> mc;
        if (core::apri_mov_contabili(ctx, mc) != core::STATO_OK) return -1;
        int n = 0;
        for (const auto& r : mc.scorri()) {
            (void)r;
            ++n;
        }
        return n;
    }

    maintenance::RichiestaBackup richiesta(const std::string& nome = "Backup archivi Azienda di prova 2024") {
        maintenance::RichiestaBackup r;
        r.azienda = NOME_PROVA;
        r.anno = "2024";
        r.nome = nome;
        r.cartella = out;
        return r;
    }

    // Every database file of D with its bytes.
    std::map<std::string, std::string> database() {
        std::map<std::string, std::string> m;
        for (const auto& e : std::filesystem::directory_iterator(D)) {
            std::string n = e.path().filename().string();
            // The suffix is 7 characters long, so the length test also keeps substr from starting
            // before the beginning of a shorter name.
            if (n.size() > 7 && n.substr(n.size() - 7) == ".sqlite") m[n] = byte_del_file(e.path().string());
        }
        return m;
    }
    std::string log() { return byte_del_file(D + "2024AB--.isx"); }
    // D without its first character: an absolute path such as /tmp/x/ becomes tmp/x/, the relative
    // form used for zip member names.
    std::string prefisso() { return D.substr(1); }
};

// Member names of a zip archive.
inline std::set<std::string> membri(const std::string& archivio) {
    std::set<std::string> out;
    int e = 0;
    zip_t* z = zip_open(archivio.c_str(), ZIP_RDONLY, &e);
    if (!z) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) out.insert(zip_get_name(z, i, 0));
    zip_discard(z);
    return out;
}

// The bytes of one member.
inline std::string contenuto_membro(const std::string& archivio, const std::string& nome) {
    int e = 0;
    zip_t* z = zip_open(archivio.c_str(), ZIP_RDONLY, &e);
    if (!z) return {};
    std::string out;
    zip_file_t* f = zip_fopen(z, nome.c_str(), 0);
    if (f) {
        char buf[4096];
        zip_int64_t n;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
        zip_fclose(f);
    }
    zip_discard(z);
    return out;
}

// An archive made by hand: (member name, bytes, unix mode); stored uncompressed.
struct MembroProva {
    std::string nome;
    std::string byte;
    unsigned modo = 0100644;
};
// ASSERT needs a void function and leaves only this one, so the calling test carries on after a
// failure here.
inline void scrivi_archivio(const std::string& percorso, const std::vector<MembroProva>& voci) {
    int e = 0;
    zip_t* z = zip_open(percorso.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &e);
    ASSERT_NE(z, nullptr);
    for (const auto& v : voci) {
        // libzip takes over this buffer and releases it with free, hence malloc; the extra byte
        // avoids malloc(0), which may return null for an empty member.
        char* copia = static_cast<char*>(malloc(v.byte.size() + 1));
        memcpy(copia, v.byte.data(), v.byte.size());
        zip_source_t* s = zip_source_buffer(z, copia, v.byte.size(), 1);
        zip_int64_t i = zip_file_add(z, v.nome.c_str(), s, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(i, 0) << v.nome;
        zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
        // The Unix mode sits in the upper 16 bits of the external attributes: 0100644 is 0x81A4,
        // stored as 0x81A40000.
        zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, v.modo << 16);
    }
    // libzip reads the sources and writes the file only at this point, so the buffers must live
    // until here.
    ASSERT_EQ(zip_close(z), 0);
}

}  // namespace test
