#pragma once
// The forms the menu and the tool bar open, by the name the menu table gives them. Each area registers its
// forms at start-up; an entry whose form is not registered stays disabled.
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/contesto.h"

namespace core::forms {

// Makes a new instance of a form. A form shown modeless is a QWidget placed in the main window's MDI area;
// a modal one is a QDialog (or is wrapped in one).
using FabbricaForm = std::function<QWidget*(Contesto& ctx)>;

class RegistroForm {
public:
    void registra(const std::string& nome, FabbricaForm fabbrica) { fabbriche_[nome] = std::move(fabbrica); }
    bool registrata(const std::string& nome) const { return fabbriche_.count(nome) > 0; }
    std::vector<std::string> nomi() const {
        std::vector<std::string> n;
        for (const auto& [nome, f] : fabbriche_) n.push_back(nome);
        return n;
    }
    const FabbricaForm* fabbrica(const std::string& nome) const {
        auto it = fabbriche_.find(nome);
        return it == fabbriche_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, FabbricaForm> fabbriche_;
};

}  // namespace core::forms
