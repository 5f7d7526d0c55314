// How often each way of proposing a CSV's character set reads the file as it was written: the program's own
// proposal, and uchardet's and ICU's detectors alone. Files of random records (names, towns, amounts) in the
// languages each set is written for, in small letters and in capitals, and the files LibreOffice Calc made in
// tests/office/dati/csv. A proposal counts as right when it reads the bytes into the same text as the set they
// were written in. Built and run by hand: cmake --build build --target misura_codifiche, then
// build/tests/office/misura_codifiche [FILES_PER_KIND] [CALC_FOLDER] [x: list each wrong proposal].
#include <unicode/ucsdet.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <uchardet/uchardet.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "office/csv.h"

namespace {

using namespace office;

// Measures character set detectors on the same bytes: random CSV text is built for each kind of
// file, encoded in that kind's set and handed to every detector. A detector is a function from
// bytes to a set's name, and giusto judges the name by the text it decodes to. main prints one row
// of right answers per kind and then the totals. Given a folder, it puts Calc's files through the
// same detectors and the same judgement.
struct Tipo {
    const char* nome;      // what the row of the table says
    const char* insieme;   // the set the file is written in
    const char* lingua;    // ICU's locale for capitals
    // These must be writable in insieme: a file that cannot be encoded is left out of the count.
    std::vector<const char*> parole;
    bool maiuscole = false;
};

const std::vector<const char*> ITALIANO{"Città", "Perché", "Forlì", "Noè", "Niccolò", "Cantù", "caffè", "più", "può",
                                        "già", "così", "Mosè", "Canicattì", "Pietà", "qualità", "società", "attività",
                                        "è", "Rossi", "Fattura", "Saldo", "Roma", "Milano", "Affitto"};
// Serves both ISO-8859-15 and CP858, two sets that have the euro sign but put it at different
// bytes.
const std::vector<const char*> EURO{"€ 1.000,00", "Totale €", "Città", "più", "Fattura", "Saldo", "€", "perché"};
// Here the signs are the only characters beyond ASCII, so a detector gets no accented letter to go
// by.
const std::vector<const char*> SEGNI{"30 × 40", "m²", "½ kg", "10 ÷ 2", "Pannello 60×60", "Tavolo", "Superficie",
                                     "Piano", "Lastra"};
const std::vector<const char*> OCCIDENTE{"Hélène", "Françoise", "Zoé", "Gérard", "Noël", "Muñoz", "Peña", "García",
                                         "Martínez", "Müller", "Schäfer", "Köln", "München", "Straße", "Jürgen",
                                         "Città", "Forlì", "Cantù"};
const std::vector<const char*> EUROPA_CENTRALE{"Kočevje", "Črnomelj", "Škofja Loka", "Žiga Šušteršič", "Łódź",
                                               "Kraków", "Gdańsk", "Wrocław", "Józef", "Błażej", "Příbram", "Dvořák",
                                               "Plzeň", "Jiří", "Kovačič", "Brno", "Novak"};
const std::vector<const char*> BALTICO{"Ąžuolas", "Šimkus", "Rīga", "Jānis", "Bērziņš", "Šiauliai", "Rūta",
                                       "Žemaitė", "Klaipėda", "Liepāja", "Ģirts", "Kaunas", "Vilnius"};
const std::vector<const char*> RUSSO{"Москва", "ООО Ромашка", "Иван Петров", "Ольга Смирнова", "Санкт-Петербург",
                                     "Сергей Кузнецов", "Новосибирск", "Итого", "Сумма", "Счет", "Оплата",
                                     "Поставщик", "Екатеринбург", "Казань"};
const std::vector<const char*> GRECO{"Γιώργος Παπαδόπουλος", "Αθήνα", "Μαρία Νικολάου", "Θεσσαλονίκη", "Νίκος",
                                     "Γεωργίου", "Πάτρα", "Τιμολόγιο", "Ποσό", "ΦΠΑ", "Σύνολο", "Ηράκλειο"};
const std::vector<const char*> TURCO{"İzmir", "Şişli", "Ayşe Yılmaz", "İstanbul", "Doğan Güneş", "Kadıköy",
                                     "Çağrı Öztürk", "Üsküdar", "Eskişehir", "Muğla", "Fatura", "Toplam"};
const std::vector<const char*> EBRAICO{"תל אביב", "ירושלים", "חשבונית", "סכום", "משה כהן", "חיפה", "דוד לוי",
                                       "שרה", "בע״מ", "סה״כ"};
const std::vector<const char*> ARABO{"الرياض", "القاهرة", "فاتورة", "المبلغ", "محمد", "أحمد", "دبي", "عمان",
                                     "شركة", "العربية", "المجموع"};

// Mixed into every language, these words thin out the letters that tell one set from another, as
// in real files; their bytes are the same in all the sets used here.
const char* const ASCII[] = {"Rossi", "Bianchi", "SRL", "Via Roma 1", "Nota", "Cliente", "Fornitore", "N. 12"};

// Capitals depend on the language: with the Turkish locale "i" becomes "İ", not "I". The change is
// made on ICU's Unicode string because one letter can take several bytes in UTF-8 and may change
// length, as "ß" becomes "SS".
std::string maiuscolo(const std::string& t, const char* lingua) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(t);
    u.toUpper(icu::Locale(lingua));
    std::string s;
    return u.toUTF8String(s);
}

// A file of random records: a header, then rows of a text, an amount and another text, as UTF-8.
std::string file_casuale(const Tipo& t, std::mt19937& caso) {
    // Gives a number from 0 to n - 1. n must not be 0: the subtraction would wrap round to the
    // largest size.
    auto a = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(caso); };
    auto parola = [&] {
        // One text in three starts with a plain ASCII word; half of all texts then get a second
        // word, drawn only from the kind's own list, which therefore must not be empty.
        std::string p = a(3) == 0 ? ASCII[a(std::size(ASCII))] : t.parole[a(t.parole.size())];
        if (a(2) == 0) p += std::string(" ") + t.parole[a(t.parole.size())];
        return t.maiuscole ? maiuscolo(p, t.lingua) : p;
    };
    // The header is raised with the Italian locale whatever the kind. With the Turkish one
    // "Descrizione" would gain a dotted capital I, a letter beyond ASCII, and the header would
    // give the language away.
    std::string s = t.maiuscole ? maiuscolo("Descrizione;Importo;Note", "it") : "Descrizione;Importo;Note";
    s += "\r\n";
    // From 1 to 6 records. Short files are the hard case, since a detector has few letters to
    // judge by.
    const std::size_t righe = 1 + a(6);
    // The amount has a decimal comma, and its decimals run from 10 to 99, so there are always two
    // digits without padding.
    for (std::size_t r = 0; r < righe; ++r)
        s += parola() + ";" + std::to_string(a(100000)) + "," + std::to_string(10 + a(90)) + ";" + parola() + "\r\n";
    return s;
}

using Rilevatore = std::function<std::string(const std::string&)>;

std::string nostro(const std::string& dati) { return analizza_csv(dati).opzioni.codifica.nome; }

// The name is known only after uchardet_data_end. It belongs to the detector, so it is copied into
// a string before uchardet_delete. When uchardet cannot decide the name is empty, which giusto
// counts as wrong.
std::string con_uchardet(const std::string& dati) {
    uchardet_t u = uchardet_new();
    uchardet_handle_data(u, dati.data(), dati.size());
    uchardet_data_end(u);
    std::string nome = uchardet_get_charset(u);
    uchardet_delete(u);
    return nome;
}

// ICU calls do nothing once e holds an error, so a single check after the detection covers the
// earlier steps. The match belongs to the detector, and its name is copied before ucsdet_close.
std::string con_icu(const std::string& dati) {
    UErrorCode e = U_ZERO_ERROR;
    UCharsetDetector* d = ucsdet_open(&e);
    ucsdet_setText(d, dati.data(), static_cast<int32_t>(dati.size()), &e);
    const UCharsetMatch* m = ucsdet_detect(d, &e);
    std::string nome = U_SUCCESS(e) && m ? ucsdet_getName(m, &e) : "";
    ucsdet_close(d);
    // The "-I" concerns only the order in which Hebrew text is stored; the bytes stand for the
    // same characters, so the plain name decodes them alike.
    if (nome == "ISO-8859-8-I") nome = "ISO-8859-8";
    return nome;
}

bool giusto(const std::string& dati, const std::string& vero, const std::string& proposto) {
    if (proposto.empty()) return false;
    // Texts are compared, not names. An Italian file whose only letters beyond ASCII are accented
    // vowels reads the same in ISO-8859-1 and in Windows-1252, so either name is right. A set that
    // cannot decode the bytes gives no text and counts as wrong.
    const auto a = decodifica(dati, vero), b = decodifica(dati, codifica_del_file(dati, proposto).nome);
    return a && b && *a == *b;
}

}  // namespace

int main(int argc, char** argv) {
    // atoi turns a word into 0: the random part then counts no files, and Calc's files are still
    // measured if a folder is given.
    const int n = argc > 1 ? std::atoi(argv[1]) : 300;
    // A trailing true asks for capitals. Pairs such as Russian in Windows-1251 and KOI8-R share
    // one word list, so the difference between their rows comes from the set and not from the
    // vocabulary.
    const std::vector<Tipo> tipi{
        {"italiano 1252", "WINDOWS-1252", "it", ITALIANO},
        {"italiano 1252 MAIUSC.", "WINDOWS-1252", "it", ITALIANO, true},
        {"segni ×÷²½ 1252", "WINDOWS-1252", "it", SEGNI},
        {"occidente 1252", "WINDOWS-1252", "it", OCCIDENTE},
        {"euro ISO-8859-15", "ISO-8859-15", "it", EURO},
        {"italiano CP858", "CP858", "it", EURO},
        {"italiano Mac Roman", "MACINTOSH", "it", ITALIANO},
        {"centro Europa 1250", "WINDOWS-1250", "pl", EUROPA_CENTRALE},
        {"baltico 1257", "WINDOWS-1257", "lt", BALTICO},
        {"russo 1251", "WINDOWS-1251", "ru", RUSSO},
        {"russo 1251 MAIUSC.", "WINDOWS-1251", "ru", RUSSO, true},
        {"russo KOI8-R", "KOI8-R", "ru", RUSSO},
        {"russo KOI8-R MAIUSC.", "KOI8-R", "ru", RUSSO, true},
        {"greco 1253", "WINDOWS-1253", "el", GRECO},
        {"greco 1253 MAIUSC.", "WINDOWS-1253", "el", GRECO, true},
        {"turco 1254", "WINDOWS-1254", "tr", TURCO},
        {"turco 1254 MAIUSC.", "WINDOWS-1254", "tr", TURCO, true},
        {"ebraico 1255", "WINDOWS-1255", "he", EBRAICO},
        {"arabo 1256", "WINDOWS-1256", "ar", ARABO},
        {"greco UTF-8", "UTF-8", "el", GRECO},
    };
    // The order here is the order of the columns in both tables.
    const std::vector<std::pair<const char*, Rilevatore>> rilevatori{
        {"nostro", nostro}, {"uchardet", con_uchardet}, {"ICU", con_icu}};
    std::printf("%-24s", "file");
    for (const auto& [nome, r] : rilevatori) std::printf("%12s", nome);
    std::printf("\n");
    std::map<std::string, int> totale;
    int tutti = 0;
    // The seed is fixed, so the same build with the same count makes the same files. One generator
    // serves all the kinds in turn: changing the count, or adding a kind, changes the files of the
    // kinds after it.
    std::mt19937 caso(20261216);
    for (const Tipo& t : tipi) {
        std::map<std::string, int> giusti;
        // For each detector, how many times it proposed each wrong name; an empty name means it
        // proposed nothing.
        std::map<std::string, std::map<std::string, int>> sbagli;
        for (int i = 0; i < n; ++i) {
            const auto dati = codifica(file_casuale(t, caso), {t.insieme, false});
            // A text with a character the set lacks cannot be written in it; such a file is
            // skipped and does not enter tutti.
            if (!dati) continue;
            for (const auto& [nome, r] : rilevatori) {
                const std::string p = r(*dati);
                if (giusto(*dati, t.insieme, p)) ++giusti[nome];
                else ++sbagli[nome][p];
            }
            ++tutti;
        }
        std::printf("%-24s", t.nome);
        for (const auto& [nome, r] : rilevatori) {
            // Reading through [] gives 0 for a detector that was never right on this kind.
            std::printf("%12d", giusti[nome]);
            totale[nome] += giusti[nome];
        }
        std::printf("   of %d\n", n);
        // The third argument only has to be present; its value is not looked at.
        if (argc > 3)
            for (const auto& [nome, s] : sbagli)
                for (const auto& [p, k] : s) std::printf("      %s: %s x%d\n", nome.c_str(), p.c_str(), k);
    }
    std::printf("%-24s", "total");
    for (const auto& [nome, r] : rilevatori) std::printf("%12d", totale[nome]);
    std::printf("   of %d\n", tutti);
    // Calc's own files in 8-bit sets, each with the set Calc wrote it in.
    if (argc > 2) {
        // The map keeps its names sorted, so the files are printed in alphabetical order, whatever
        // the order here.
        const std::map<std::string, std::string> calc{
            {"calc_1250.csv", "WINDOWS-1250"},          {"calc_1251.csv", "WINDOWS-1251"},
            {"calc_1252_cognomi.csv", "WINDOWS-1252"},  {"calc_1252_italiano.csv", "WINDOWS-1252"},
            {"calc_1252_maiuscole.csv", "WINDOWS-1252"}, {"calc_1252_punteggiatura.csv", "WINDOWS-1252"},
            {"calc_1252_insiemi.csv", "WINDOWS-1252"},  {"calc_1253.csv", "WINDOWS-1253"},
            {"calc_1254.csv", "WINDOWS-1254"},          {"calc_1257.csv", "WINDOWS-1257"},
            {"calc_ibm850.csv", "CP858"},               {"calc_iso8859_15.csv", "ISO-8859-15"},
            {"calc_iso8859_15_italiano.csv", "ISO-8859-15"}, {"calc_iso8859_1_italiano.csv", "ISO-8859-1"},
            {"calc_koi8r.csv", "KOI8-R"},               {"calc_mac_roman.csv", "MACINTOSH"},
            {"calc_1252_segni.csv", "WINDOWS-1252"},    {"calc_1251_maiuscole.csv", "WINDOWS-1251"},
            {"calc_koi8r_maiuscole.csv", "KOI8-R"},     {"calc_1253_maiuscole.csv", "WINDOWS-1253"},
            {"calc_1251_mosca.csv", "WINDOWS-1251"},    {"calc_1254_izmir.csv", "WINDOWS-1254"},
            {"calc_1255.csv", "WINDOWS-1255"},          {"calc_1256.csv", "WINDOWS-1256"},
            {"calc_iso8859_15_euro.csv", "ISO-8859-15"},
        };
        std::map<std::string, int> giusti;
        int file = 0;
        for (const auto& [nome, insieme] : calc) {
            // Binary mode hands the detectors the exact bytes, with no change of line endings on
            // any platform.
            std::ifstream in(std::string(argv[2]) + "/" + nome, std::ios::binary);
            // A file not found in the folder is passed over and not counted, so the final totals
            // concern only the files read.
            if (!in) continue;
            const std::string dati{std::istreambuf_iterator<char>(in), {}};
            ++file;
            std::printf("%-32s", nome.c_str());
            // Here r is the detector's name and f the function, unlike the loops above, where r is
            // the function.
            for (const auto& [r, f] : rilevatori) {
                const std::string p = f(dati);
                const bool ok = giusto(dati, insieme, p);
                giusti[r] += ok;
                // A star marks a wrong proposal; the name is printed as the detector gave it, so a
                // name other than the file's own set can stand without a star.
                std::printf(" %s%-14s", ok ? " " : "*", p.c_str());
            }
            std::printf("\n");
        }
        std::printf("%-32s", "Calc files right");
        for (const auto& [r, f] : rilevatori) std::printf(" %3d of %-7d", giusti[r], file);
        std::printf("\n");
    }
}
