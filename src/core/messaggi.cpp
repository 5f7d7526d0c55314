/*
 * Answers message requests without a window: one class prints them to standard error, the other
 * stores them and replies from a queue filled beforehand. Without a queued reply, question styles
 * get "SI" and the others "OK".
 */
#include "core/messaggi.h"

#include <cstdio>

namespace core {

int MessaggiConsole::messaggio(const std::string& prompt, int stile, const std::string& titolo) {
    std::fprintf(stderr, "[%s] %s\n", titolo.empty() ? TITOLO_APPLICAZIONE : titolo.c_str(), prompt.c_str());
    bool domanda = stile == MSG_SI_NO || stile == MSG_DOMANDA || stile == MSG_DOMANDA_NO ||
                   stile == MSG_ATTENZIONE_NO;
    return domanda ? RISPOSTA_SI : RISPOSTA_OK;
}

int MessaggiRegistrati::messaggio(const std::string& prompt, int stile, const std::string& titolo) {
    chiamate.push_back({prompt, stile, titolo});
    // A queued answer goes out whatever the style, so the script must follow the order of the
    // calls.
    if (!risposte.empty()) {
        int r = risposte.front();
        risposte.erase(risposte.begin());
        return r;
    }
    bool domanda = stile == MSG_SI_NO || stile == MSG_DOMANDA || stile == MSG_DOMANDA_NO ||
                   stile == MSG_ATTENZIONE_NO;
    return domanda ? RISPOSTA_SI : RISPOSTA_OK;
}

std::string MessaggiRegistrati::tutto() const {
    std::string s;
    for (const auto& c : chiamate) {
        if (!s.empty()) s += "\n";
        s += c.prompt;
    }
    return s;
}

}  // namespace core
