#pragma once
// The program's message box, seen from the engine: every message and beep goes through this interface.
// The real window (MESSAGG) lives in core/forms; tests install a scripted implementation.
#include <string>
#include <vector>

namespace core {

// Styles: 16 critical, 48 warning, 64 information (one "OK"); 4, 36, 292, 308 ask "SI"/"NO".
enum StileMessaggio : int {
    MSG_CRITICO = 16,
    MSG_ATTENZIONE = 48,
    MSG_INFORMAZIONE = 64,
    MSG_SI_NO = 4,
    MSG_DOMANDA = 36,
    MSG_DOMANDA_NO = 292,
    MSG_ATTENZIONE_NO = 308,
};

// Answers: 1 "OK", 6 "SI", 7 "NO" (0 before any answer).
enum RispostaMessaggio : int { RISPOSTA_NESSUNA = 0, RISPOSTA_OK = 1, RISPOSTA_SI = 6, RISPOSTA_NO = 7 };

inline constexpr const char* TITOLO_APPLICAZIONE = "Brixo 7 Cont. Dedodurud";

class Messaggi {
public:
    virtual ~Messaggi() = default;
    virtual int messaggio(const std::string& prompt, int stile, const std::string& titolo) = 0;
    virtual void beep() = 0;
};

// Writes messages to standard error and answers "OK"/"SI": for programs without a screen.
class MessaggiConsole : public Messaggi {
public:
    int messaggio(const std::string& prompt, int stile, const std::string& titolo) override;
    void beep() override {}
};

// Records every call and answers from a script (the default answer when the script is empty).
class MessaggiRegistrati : public Messaggi {
public:
    struct Chiamata {
        std::string prompt;
        int stile = 0;
        std::string titolo;
    };
    std::vector<Chiamata> chiamate;
    std::vector<int> risposte;  // consumed front to back
    int beeps = 0;

    int messaggio(const std::string& prompt, int stile, const std::string& titolo) override;
    void beep() override { ++beeps; }
    void azzera() {
        chiamate.clear();
        risposte.clear();
        beeps = 0;
    }
    // Every prompt joined, for assertions on what the user was told.
    std::string tutto() const;
};

}  // namespace core
