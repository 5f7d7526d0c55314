#pragma once
// Calc's CSV files of few letters beyond ASCII (tests/office/dati/csv, made by genera.sh there): a header, then
// three records of a text, an amount and a text. Each with its set, as the import window lists it, and the texts
// of its records as Calc wrote them.
#include <array>

namespace office::dati_calc {

struct FileCalc {
    const char *nome, *insieme, *voce;
    std::array<std::array<const char*, 2>, 3> testi;
};
inline constexpr std::array<double, 3> IMPORTI_CALC{1234.56, -0.375, 9999999999.99};

inline constexpr FileCalc FILE_CALC_POCHE_LETTERE[] = {
    // Windows-1252 whose only letters beyond ASCII are "×", "÷", "²", "½": all four, then each alone.
    {"calc_1252_segni.csv", "WINDOWS-1252", "Windows-1252 (Europa occidentale)", {{{"Tavolo 30 \u00d7 40", "Diviso 10 \u00f7 2"}, {"Superficie 12 m\u00b2", "Peso \u00bd kg"}, {"Lastra 60 \u00d7 60", "Quota \u00bd"}}}},
    {"calc_1252_per.csv", "WINDOWS-1252", "Windows-1252 (Europa occidentale)", {{{"Tavolo 30 \u00d7 40", "Pannello"}, {"Foglio 21 \u00d7 29", "Lastra"}, {"Piano 80 \u00d7 120", "Nota"}}}},
    {"calc_1252_diviso.csv", "WINDOWS-1252", "Windows-1252 (Europa occidentale)", {{{"Quota 10 \u00f7 2", "Rata"}, {"Sconto 100 \u00f7 4", "Parte"}, {"Soci 1 \u00f7 3", "Nota"}}}},
    {"calc_1252_quadrato.csv", "WINDOWS-1252", "Windows-1252 (Europa occidentale)", {{{"Superficie 12 m\u00b2", "Ufficio"}, {"Area 80 m\u00b2", "Magazzino"}, {"Box 3 m\u00b2", "Nota"}}}},
    {"calc_1252_mezzo.csv", "WINDOWS-1252", "Windows-1252 (Europa occidentale)", {{{"Peso \u00bd kg", "Merce"}, {"Lavoro 1\u00bd ore", "Ore"}, {"Quota \u00bd", "Socio"}}}},
    // Russian in capitals ("ООО РОМАШКА;ИТОГО;СУММА") in Windows-1251 and KOI8-R, Greek ("ΤΙΜΟΛΟΓΙΟ;ΠΟΣΟ;ΦΠΑ").
    {"calc_1251_maiuscole.csv", "WINDOWS-1251", "Windows-1251 (cirillico)", {{{"\u0418\u041f \u0418\u0412\u0410\u041d\u041e\u0412", "\u041c\u041e\u0421\u041a\u0412\u0410"}, {"\u0417\u0410\u041e \u0412\u041e\u0421\u0422\u041e\u041a", "\u041a\u0410\u0417\u0410\u041d\u042c"}, {"\u041f\u041e\u0421\u0422\u0410\u0412\u0429\u0418\u041a", "\u041e\u041f\u041b\u0410\u0422\u0410"}}}},
    {"calc_koi8r_maiuscole.csv", "KOI8-R", "KOI8-R (cirillico)", {{{"\u0418\u041f \u0418\u0412\u0410\u041d\u041e\u0412", "\u041c\u041e\u0421\u041a\u0412\u0410"}, {"\u0417\u0410\u041e \u0412\u041e\u0421\u0422\u041e\u041a", "\u041a\u0410\u0417\u0410\u041d\u042c"}, {"\u041f\u041e\u0421\u0422\u0410\u0412\u0429\u0418\u041a", "\u041e\u041f\u041b\u0410\u0422\u0410"}}}},
    {"calc_1253_maiuscole.csv", "WINDOWS-1253", "Windows-1253 (greco)", {{{"\u03a0\u0391\u03a0\u0391\u0394\u039f\u03a0\u039f\u03a5\u039b\u039f\u03a3 \u0391.\u0395.", "\u0391\u0398\u0397\u039d\u0391"}, {"\u039d\u0399\u039a\u039f\u039b\u0391\u039f\u03a5 \u039f.\u0395.", "\u03a0\u0391\u03a4\u03a1\u0391"}, {"\u0393\u0395\u03a9\u03a1\u0393\u0399\u039f\u03a5", "\u0398\u0395\u03a3\u03a3\u0391\u039b\u039f\u039d\u0399\u039a\u0397"}}}},
    // Two words alone beyond ASCII: "ООО Ромашка", "Москва"; "İzmir", "Şişli".
    {"calc_1251_mosca.csv", "WINDOWS-1251", "Windows-1251 (cirillico)", {{{"\u041e\u041e\u041e \u0420\u043e\u043c\u0430\u0448\u043a\u0430", "\u041c\u043e\u0441\u043a\u0432\u0430"}, {"Rossi SRL", "Milano"}, {"Bianchi SPA", "Roma"}}}},
    {"calc_1254_izmir.csv", "WINDOWS-1254", "Windows-1254 (turco)", {{{"Ege Ltd", "\u0130zmir"}, {"Rossi SRL", "\u015ei\u015fli"}, {"Bianchi SPA", "Roma"}}}},
    // Hebrew and Arabic.
    {"calc_1255.csv", "WINDOWS-1255", "Windows-1255 (ebraico)", {{{"\u05de\u05e9\u05d4 \u05db\u05d4\u05df", "\u05ea\u05dc \u05d0\u05d1\u05d9\u05d1"}, {"\u05e9\u05e8\u05d4 \u05dc\u05d5\u05d9", "\u05d9\u05e8\u05d5\u05e9\u05dc\u05d9\u05dd"}, {"\u05d3\u05d5\u05d3 \u05de\u05d6\u05e8\u05d7\u05d9", "\u05d7\u05d9\u05e4\u05d4"}}}},
    {"calc_1256.csv", "WINDOWS-1256", "Windows-1256 (arabo)", {{{"\u0645\u062d\u0645\u062f \u0623\u062d\u0645\u062f", "\u0627\u0644\u0631\u064a\u0627\u0636"}, {"\u0634\u0631\u0643\u0629 \u0627\u0644\u0646\u0648\u0631", "\u0627\u0644\u0642\u0627\u0647\u0631\u0629"}, {"\u0639\u0644\u064a \u062d\u0633\u0646", "\u062f\u0628\u064a"}}}},
    // The euro of ISO-8859-15 beside a figure and after a word.
    {"calc_iso8859_15_euro.csv", "ISO-8859-15", "ISO-8859-15 (Latin-9, con \u20ac)", {{{"Affitto 10\u20ac", "Citt\u00e0"}, {"Totale\u20ac", "pi\u00f9"}, {"Saldo \u20ac 5", "perch\u00e9"}}}},
};

}  // namespace office::dati_calc
