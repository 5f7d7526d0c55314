#pragma once
// What the workbook readers share: a zip archive whose members are unpacked within one bound for the whole
// file, and a streaming XML reader that never expands entities. Both stop at the first fault with the reason.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

typedef struct zip zip_t;

namespace office::lettura {

extern const char* const DANNEGGIATO;
extern const char* const TROPPO_GRANDE;

using Attributi = std::map<std::string, std::string>;

// The attribute's value, "" when missing.
const std::string& attributo(const Attributi& a, const char* nome);

// Element and attribute names without their namespace prefix. A document that declares entities is refused,
// so that no expansion can grow without bound. A handler may stop the reading with a reason (`ferma`).
class LettoreXml {
public:
    std::function<void(const std::string&, const Attributi&)> apertura;
    std::function<void(const std::string&)> chiusura;
    std::function<void(const char*, int)> testo;

    // False when the text is not well-formed or a handler stopped it; `errore` then says why.
    bool leggi(const std::string& xml);
    // The same, the reason given into `perche`.
    bool leggi(const std::string& xml, std::string& perche) {
        if (leggi(xml)) return true;
        perche = errore_;
        return false;
    }
    void ferma(const std::string& perche);
    const std::string& errore() const { return errore_; }

private:
    static void inizio(void* u, const char* nome, const char** attr);
    static void fine(void* u, const char* nome);
    static void caratteri(void* u, const char* s, int n);
    static void entita(void* u, const char*, int, const char*, int, const char*, const char*, const char*,
                       const char*);
    void* parser_ = nullptr;
    std::string errore_;
};

class ArchivioZip {
public:
    explicit ArchivioZip(const std::string& file);
    ~ArchivioZip();
    ArchivioZip(const ArchivioZip&) = delete;
    ArchivioZip& operator=(const ArchivioZip&) = delete;
    bool aperto() const { return z_ != nullptr; }

    // A member's content, all members together within MASSIMO_BYTE_SCOMPATTATI. A missing member gives ""
    // and true unless it is required; otherwise false with the reason in `errore`.
    bool leggi(const std::string& nome, std::string& contenuto, bool obbligatorio);
    bool esiste(const std::string& nome) const;
    // Whether any member's name starts with `prefisso`.
    bool contiene(const std::string& prefisso) const;
    const std::string& errore() const { return errore_; }

private:
    zip_t* z_ = nullptr;
    std::size_t scompattati_ = 0;
    std::string errore_;
};

}  // namespace office::lettura
