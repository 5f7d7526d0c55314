// Document image file names, the save's checks and the page cycle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "office/immagini.h"
#include "support/temp_dir.h"

namespace office {
namespace {

TEST(ImageFileName, FollowsTheRule) {
    struct Caso {
        bool acquisto;
        long registro, numero;
        int totale, pagina, formato;
        const char* nome;
    };
    for (const Caso& c : {Caso{true, 1, 27, 1, 1, 1, "/tmp/w/img/2024AB-A-100027-0.jpg"},
                          Caso{false, 2, 1234, 3, 2, 1, "/tmp/w/img/2024AB-V-201234-2.jpg"},
                          Caso{true, 1, 123456, 1, 1, 1, "/tmp/w/img/2024AB-A-1123456-0.jpg"},
                          Caso{true, 1, 27, 1, 1, 2, "/tmp/w/img/2024AB-A-100027-0.bmp"},
                          Caso{true, 1, 27, 1, 1, 3, "/tmp/w/img/2024AB-A-100027-0.tif"},
                          Caso{true, 1, 27, 1, 1, 7, "/tmp/w/img/2024AB-A-100027-0.jpg"},
                          Caso{true, 1, 27, 1, 1, 0, "/tmp/w/img/2024AB-A-100027-0.jpg"}}) {
        EXPECT_EQ(nome_file_immagine(radice_immagine("/tmp/w/img", "2024", "AB", c.acquisto, c.registro, c.numero),
                                     c.totale, c.pagina, c.formato),
                  c.nome);
    }
}

TEST(ImageSave, ChecksRunInOrder) {
    test::TempDir dir;
    DatiRegistrazione ok{true, dir.dir(), 1, 27, true};
    EXPECT_EQ(controlla_registrazione(ok), std::nullopt);
    struct Caso {
        DatiRegistrazione d;
        const char* avviso;
    };
    for (const Caso& c :
         {Caso{{false, "", 0, 0, true}, "Non esiste l'immagine da registrare"},
          Caso{{true, "", 0, 0, true}, "Non è stato indicato il percorso"},
          Caso{{true, dir.dir(), 0, 0, true}, "Non è stato inserito il numero del registro"},
          Caso{{true, dir.dir(), 1, 0, false}, "Non è stato inserito il numero della fattura"},
          Caso{{true, dir.dir(), 1, 0, true}, "Non è stato inserito il numero del protocollo"},
          Caso{{true, dir.dir() + "manca", 1, 5, true}, "Il percorso non esiste"}})
        EXPECT_EQ(controlla_registrazione(c.d), std::optional<std::string>(c.avviso));
}

TEST(ImagePageCycle, AdvancesResetsOrCloses) {
    int p = 1;
    EXPECT_EQ(avanza_pagina(false, 3, p), Avanzamento::Prossima);
    EXPECT_EQ(p, 2);
    p = 3;
    EXPECT_EQ(avanza_pagina(false, 3, p), Avanzamento::NuovoDocumento);
    EXPECT_EQ(p, 1);
    p = 1;
    EXPECT_EQ(avanza_pagina(true, 1, p), Avanzamento::Chiudi);
    p = 3;
    EXPECT_EQ(avanza_pagina(false, 2, p), Avanzamento::Nessuno);
    EXPECT_EQ(p, 3);
}

TEST(ImagePages, FoundUpToTheFirstGap) {
    test::TempDir dir;
    const std::string r = radice_immagine(dir.dir(), "2024", "AB", true, 1, 27);
    auto crea = [&](const char* p) { std::ofstream(r + p + ".jpg") << "x"; };
    EXPECT_TRUE(pagine_immagine(r, 1).empty());
    crea("1");
    crea("2");
    crea("4");
    EXPECT_EQ(pagine_immagine(r, 1), (std::vector<std::string>{r + "1.jpg", r + "2.jpg"}));
    crea("0");
    EXPECT_EQ(pagine_immagine(r, 1), (std::vector<std::string>{r + "0.jpg"}));
}

}  // namespace
}  // namespace office
