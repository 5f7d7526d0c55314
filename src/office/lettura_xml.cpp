#include "office/lettura_xml.h"

#include <expat.h>
#include <zip.h>

#include <memory>
#include <new>
#include <type_traits>

#include "office/cartella.h"

namespace office::lettura {

const char* const DANNEGGIATO =
    "il file è danneggiato o non è una cartella di lavoro: aprirlo nel programma che l'ha creato, "
    "salvarlo di nuovo come .xlsx o .ods e aprire quello";
const char* const TROPPO_GRANDE = FILE_TROPPO_GRANDE;

const std::string& attributo(const Attributi& a, const char* nome) {
    static const std::string vuoto;
    auto it = a.find(nome);
    return it == a.end() ? vuoto : it->second;
}

namespace {

std::string locale(const char* nome) {
    std::string n = nome;
    std::size_t c = n.rfind(':');
    return c == std::string::npos ? n : n.substr(c + 1);
}

// A handler's allocation that fails stops the reading with its reason: no exception crosses the parser.
template <class F>
void senza_eccezioni(LettoreXml& x, F gestore) {
    try {
        gestore();
    } catch (const std::bad_alloc&) {
        x.ferma(MEMORIA_INSUFFICIENTE);
    }
}

}  // namespace

bool LettoreXml::leggi(const std::string& xml) {
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> p(XML_ParserCreate("UTF-8"),
                                                                                    &XML_ParserFree);
    if (!p) return false;
    errore_.clear();
    XML_SetUserData(p.get(), this);
    XML_SetElementHandler(p.get(), &LettoreXml::inizio, &LettoreXml::fine);
    XML_SetCharacterDataHandler(p.get(), &LettoreXml::caratteri);
    XML_SetEntityDeclHandler(p.get(), &LettoreXml::entita);
    parser_ = p.get();
    const bool letto = XML_Parse(p.get(), xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
    parser_ = nullptr;
    if (!letto && errore_.empty())
        errore_ = XML_GetErrorCode(p.get()) == XML_ERROR_NO_MEMORY ? MEMORIA_INSUFFICIENTE : DANNEGGIATO;
    return letto && errore_.empty();
}

void LettoreXml::ferma(const std::string& perche) {
    if (errore_.empty()) errore_ = perche;
    if (parser_) XML_StopParser(static_cast<XML_Parser>(parser_), XML_FALSE);
}

void LettoreXml::inizio(void* u, const char* nome, const char** attr) {
    auto* self = static_cast<LettoreXml*>(u);
    if (!self->apertura || !self->errore_.empty()) return;
    senza_eccezioni(*self, [&] {
        Attributi a;
        for (int i = 0; attr[i]; i += 2) a[locale(attr[i])] = attr[i + 1];
        self->apertura(locale(nome), a);
    });
}

void LettoreXml::fine(void* u, const char* nome) {
    auto* self = static_cast<LettoreXml*>(u);
    if (self->chiusura && self->errore_.empty()) senza_eccezioni(*self, [&] { self->chiusura(locale(nome)); });
}

void LettoreXml::caratteri(void* u, const char* s, int n) {
    auto* self = static_cast<LettoreXml*>(u);
    if (self->testo && self->errore_.empty()) senza_eccezioni(*self, [&] { self->testo(s, n); });
}

void LettoreXml::entita(void* u, const char*, int, const char*, int, const char*, const char*, const char*,
                        const char*) {
    static_cast<LettoreXml*>(u)->ferma(DANNEGGIATO);
}

ArchivioZip::ArchivioZip(const std::string& file) {
    int errore = 0;
    z_ = zip_open(file.c_str(), ZIP_RDONLY, &errore);
}

ArchivioZip::~ArchivioZip() {
    if (z_) zip_discard(z_);
}

bool ArchivioZip::esiste(const std::string& nome) const { return zip_name_locate(z_, nome.c_str(), 0) >= 0; }

bool ArchivioZip::contiene(const std::string& prefisso) const {
    const zip_int64_t n = zip_get_num_entries(z_, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* nome = zip_get_name(z_, static_cast<zip_uint64_t>(i), 0);
        if (nome && std::string_view(nome).substr(0, prefisso.size()) == prefisso) return true;
    }
    return false;
}

bool ArchivioZip::leggi(const std::string& nome, std::string& contenuto, bool obbligatorio) {
    contenuto.clear();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z_, nome.c_str(), 0, &st) != 0) {
        if (obbligatorio) errore_ = DANNEGGIATO;
        return !obbligatorio;
    }
    errore_ = DANNEGGIATO;
    if (!(st.valid & ZIP_STAT_SIZE)) return false;
    if (st.size > MASSIMO_BYTE_SCOMPATTATI - scompattati_) {
        errore_ = TROPPO_GRANDE;
        return false;
    }
    zip_file_t* f = zip_fopen(z_, nome.c_str(), 0);
    if (!f) {
        if (zip_error_code_zip(zip_get_error(z_)) == ZIP_ER_MEMORY) errore_ = MEMORIA_INSUFFICIENTE;
        return false;
    }
    contenuto.assign(static_cast<std::size_t>(st.size), '\0');
    zip_int64_t letti = contenuto.empty() ? 0 : zip_fread(f, contenuto.data(), st.size);
    char in_piu = 0;
    zip_int64_t oltre = zip_fread(f, &in_piu, 1);  // more than declared: damaged
    if (zip_error_code_zip(zip_file_get_error(f)) == ZIP_ER_MEMORY) errore_ = MEMORIA_INSUFFICIENTE;
    zip_fclose(f);
    if (letti != static_cast<zip_int64_t>(st.size) || oltre != 0) return false;
    scompattati_ += static_cast<std::size_t>(st.size);
    errore_.clear();
    return true;
}

}  // namespace office::lettura
