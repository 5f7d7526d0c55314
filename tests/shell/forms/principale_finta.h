/*
 * Makes itself the current main window for as long as it lives and leaves a null one behind, so
 * the lifetimes of two such objects must not overlap.
 */
#pragma once
// A main window that records what the forms ask of it.
#include <string>
#include <utility>
#include <vector>

#include "core/forms/principale.h"

namespace test {

class PrincipaleFinta : public core::forms::Principale {
public:
    PrincipaleFinta() { core::forms::imposta_principale(this); }
    ~PrincipaleFinta() override { core::forms::imposta_principale(nullptr); }

    void aggiorna_barra_stato() override { ++barre; }
    void abilita_voce(const std::string&, bool) override {}
    int conta_finestre_visibili() const override { return 1; }
    // Opens nothing and reports success, so the calling form carries on.
    bool mostra_form(const std::string& nome, bool modale) override {
        mostrate.emplace_back(nome, modale);
        return true;
    }
    void termina_programma() override { ++terminazioni; }

    int barre = 0;
    int terminazioni = 0;
    std::vector<std::pair<std::string, bool>> mostrate;
};

}  // namespace test
