#include "office/codici_pagina.h"

#include <iconv.h>

#include <limits>

#include "core/testo.h"
#include "office/codifiche.h"

namespace office {

namespace {

// iconv's name for a Windows code page.
std::string nome_iconv(long codice) {
    switch (codice) {
    case 65001: return "UTF-8";
    case 10000: return "MACINTOSH";
    case 10007: return "MAC-CYRILLIC";
    case 20127: return "ASCII";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 20932:
    case 51932: return "EUC-JP";
    case 51949: return "EUC-KR";
    case 50220:
    case 50221:
    case 50222: return "ISO-2022-JP";
    case 54936: return "GB18030";
    default: break;
    }
    if (codice >= 28591 && codice <= 28606) return "ISO-8859-" + std::to_string(codice - 28590);
    return "CP" + std::to_string(codice);
}

iconv_t descrittore(void* p) { return static_cast<iconv_t>(p); }

}  // namespace

long codice_pagina_del_charset(long charset) {
    switch (charset) {
    case 0: return 1252;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    default: return 0;
    }
}

ConvertitoreCodici::~ConvertitoreCodici() {
    for (auto& [codice, d] : aperti_)
        if (d) iconv_close(descrittore(d));
}

bool ConvertitoreCodici::converti(long codice, std::string_view byte, std::string& out) {
    if (codice == CODICE_PAGINA_PREDEFINITO) {
        out += core::cp1252_in_utf8(byte);
        return true;
    }
    // Code pages are numbered up to 65535: no file opens more descriptors, or tries more names, than that.
    if (codice <= 0 || codice > CODICE_PAGINA_MASSIMO) {
        out += core::cp1252_in_utf8(byte);
        return false;
    }
    auto it = aperti_.find(codice);
    if (it == aperti_.end()) {
        iconv_t d = iconv_open("UTF-8", nome_iconv(codice).c_str());
        it = aperti_.emplace(codice, d == reinterpret_cast<iconv_t>(-1) ? nullptr : static_cast<void*>(d)).first;
    }
    if (!it->second) {
        out += core::cp1252_in_utf8(byte);
        return false;
    }
    // A byte that starts no character of the code page, or a character cut at the end, as U+FFFD. The bytes are
    // whole: a converter that holds a letter back for an accent that may follow (Vietnamese, Hebrew) gives it at
    // their end.
    converti_iconv(it->second, byte, out, std::numeric_limits<std::size_t>::max(), SeNonConvertibile::sostituisci);
    return true;
}

}  // namespace office
