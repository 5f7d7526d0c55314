#pragma once
// The workshop's assets on a company of their own, for the engine tests; `blocca` fails a write to one asset
// inside the store.
#include <gtest/gtest.h>

#include <string>

#include "assets/azienda_beni.h"
#include "assets/officina.h"

namespace test {

class OfficinaProva : public ::testing::Test {
protected:
    AziendaBeni a;
    core::Contesto& ctx = a.ctx;
    core::MessaggiRegistrati& messaggi = a.amb.messaggi;

    void SetUp() override {
        registra_officina(ctx);
        messaggi.azzera();
    }

    // `evento` "UPDATE" or "DELETE" of the asset with that key.
    void blocca(const std::string& evento, const std::string& chiave) {
        sql_su(a.amb.dir.dir() + "AB.sqlite", "CREATE TRIGGER blocca BEFORE " + evento + " ON ba WHEN OLD.chiave = '" +
                                                  chiave + "' BEGIN SELECT RAISE(ABORT, 'no'); END;");
    }
};

}  // namespace test
