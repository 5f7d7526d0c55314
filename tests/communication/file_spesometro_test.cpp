// The fields, records and checks of the yearly file, and the Windows-1252 conversions it is written with.
#include <gtest/gtest.h>

#include "communication/file_spesometro.h"
#include "core/testo.h"

namespace {

using namespace communication;

// A comma ends the number, so "1234,56" gives 1234, while a point starts the decimals, so "1234.5"
// rounds up to 1235. Blanks are skipped even between digits (" 12 3" is 123), and text with no
// leading number gives zero.
TEST(CampiSpesometro, AmountsTakeTheLeadingNumberRoundedHalfAwayFromZero) {
    const std::vector<std::pair<std::string, std::string>> casi{
        {"2.5", "000000003"},  {"0.49", "000000000"}, {"1234,56", "000001234"}, {".75", "000000001"},
        {" 12 3", "000000123"}, {"1234.5", "000001235"}, {"1234.49", "000001234"}, {"", "000000000"},
        {"abc", "000000000"}, {"3000", "000003000"},  {"999999999.4", "999999999"}, {"+7", "000000007"},
    };
    for (const auto& [testo, atteso] : casi) EXPECT_EQ(campo_numero(testo), atteso) << testo;
    // A negative half goes away from zero too: -2.5 becomes -3, not -2.
    EXPECT_EQ(numero_iniziale("-2.5"), -3);
    // The second point ends the number, which leaves 1.2 and so 1.
    EXPECT_EQ(numero_iniziale("1.2.3"), 1);
    // Nineteen nines exceed the largest signed 64-bit integer, about 9.22 times ten to the
    // eighteenth, so there is no value to return.
    EXPECT_EQ(numero_iniziale("9999999999999999999"), std::nullopt);
    EXPECT_EQ(campo_numero("123", 5), "00123");
}

// Text is filled with blanks on the right and cut at its width, dates lose their slashes, and a
// code keeps just its first character. An empty date or code still takes its full width in blanks,
// so the fields after it do not move.
TEST(CampiSpesometro, TextDateAndCodeFields) {
    EXPECT_EQ(campo_testo("abc", 5), "abc  ");
    EXPECT_EQ(campo_testo(std::string(70, 'x'), 60), std::string(60, 'x'));
    EXPECT_EQ(campo_maiuscolo("roma", 2), "RO");
    // The accented letter takes two bytes in UTF-8 but counts as one character: five letters and
    // one blank make the width of 6.
    EXPECT_EQ(campo_maiuscolo("città", 6), "CITTÀ ");
    EXPECT_EQ(campo_data("05/03/2011"), "05032011");
    EXPECT_EQ(campo_data(""), "        ");
    EXPECT_EQ(campo_codice("D - Debito"), "D");
    EXPECT_EQ(campo_codice(""), " ");
}

TEST(CampiSpesometro, Cp1252BothWaysThroughOneTable) {
    const std::string utf8 = "€ àèé Œ œ Ÿ “x” – ©";
    const std::string cp = core::utf8_in_cp1252(utf8);
    // The code page uses one byte per character, so the converted size must equal the number of
    // characters in the source, not its bytes.
    EXPECT_EQ(cp.size(), core::lunghezza_utf8(utf8));
    EXPECT_EQ(static_cast<unsigned char>(cp[0]), 0x80);
    EXPECT_EQ(core::cp1252_in_utf8(cp), utf8);
    // Outside the code page, or not UTF-8 at all: one "?" each.
    EXPECT_EQ(core::utf8_in_cp1252("a\u4e2db\U0001F600c"), "a?b?c");
    // 0xff can never occur in UTF-8, and 0xc3 opens a two-byte sequence that the string ends
    // before completing. Each becomes one "?" and the good letters around them stay.
    EXPECT_EQ(core::utf8_in_cp1252(std::string("x\xff" "y\xc3", 4)), "x?y?");
    // The bytes the code page leaves undefined come back as they were.
    EXPECT_EQ(core::utf8_in_cp1252(core::cp1252_in_utf8("\x81\x8d")), "\x81\x8d");
}

// The blanks around the tax code and the lower-case province are deliberate: they let the tests
// see what the record builder does with untidy input.
Contribuente contribuente_t() {
    Contribuente c;
    c.codice_fiscale = " 01234567897 ";
    c.partita_iva = "01234567897";
    c.denominazione = "Alfa & Beta S.r.l.";
    c.comune_sede = "Milano";
    c.provincia_sede = "mi";
    c.anno = "2011";
    return c;
}

TEST(RecordSpesometro, EveryRecordIs1800CharactersEndingInACrLf) {
    Elenchi e;
    for (TipoElenco t : TUTTI_GLI_ELENCHI) {
        Riga r;
        r.celle.assign(static_cast<std::size_t>(e[t].numero_colonne()) + 1, "x");
        std::string rec = record_riga(t, r);
        EXPECT_EQ(rec.size(), LUNGHEZZA_RECORD) << nome_scheda(t);
        // The last three of the 1800 characters, at offsets 1797 to 1799, are the closing "A" and
        // the line end.
        EXPECT_EQ(rec.substr(1797), "A\r\n");
    }
    std::string h = record_testata(contribuente_t(), '0');
    EXPECT_EQ(h.size(), LUNGHEZZA_RECORD);
    // The tax code field starts at offset 32 and is 16 wide: the outer blanks are dropped, then
    // the eleven digits are followed by five blanks.
    EXPECT_EQ(h.substr(32, 16), "01234567897     ");
    // A purchases row never writes its invoice number.
    Riga acquisto{{"Omega", "55566677781", "20/04/2011", "5000", "900", "2 - Importo frazionato", "1", "F/123", " 1",
                   ""},
                  ""};
    std::string rec = record_riga(TipoElenco::ResidentiAcquisti, acquisto);
    // After the type "2" come the VAT number, the date and 15 blanks. Offset 35 holds the payment
    // code, 36 and 45 the two nine-digit amounts, and offset 54 the "2" that marks a purchase.
    EXPECT_EQ(rec.substr(0, 55), "25556667778120042011" + std::string(15, ' ') + "2000005000000000900" + "2");
}

// The fill of a record follows the characters its fields took, not their bytes.
TEST(RecordSpesometro, AccentedLettersCountOneCharacterEach) {
    Elenchi e;
    for (TipoElenco t : TUTTI_GLI_ELENCHI) {
        Riga r;
        r.celle.assign(static_cast<std::size_t>(e[t].numero_colonne()) + 1, "à");
        const std::string rec = record_riga(t, r);
        EXPECT_EQ(core::lunghezza_utf8(rec), LUNGHEZZA_RECORD) << nome_scheda(t);
        EXPECT_EQ(core::utf8_in_cp1252(rec).size(), LUNGHEZZA_RECORD) << nome_scheda(t);
        // With two-byte letters the record is longer than 1800 bytes, so its ending is looked for
        // from the end and not at a fixed offset.
        EXPECT_EQ(rec.substr(rec.size() - 3), "A\r\n");
    }
    Contribuente c = contribuente_t();
    c.denominazione = "Società Più";
    c.comune_sede = "Forlì";
    const std::string h = record_testata(c, '9');
    EXPECT_EQ(core::lunghezza_utf8(h), LUNGHEZZA_RECORD);
    const std::string nome = "SOCIETÀ PIÙ";
    // Offsets here are bytes. Only single-byte characters come before the name, so it still starts
    // at 59, and its 11 characters take 13 bytes.
    EXPECT_EQ(h.substr(59, nome.size()), nome);
}

TEST(ControlliSpesometro, ValuesThatWouldNotFitAreNamedByTabRowAndColumn) {
    Contribuente c = contribuente_t();
    // Builds a set of lists with one row in one list, which is why the expected messages say row
    // 1.
    auto riga = [](TipoElenco t, std::vector<std::string> celle) {
        Elenchi e;
        e[t].aggiungi(Riga{std::move(celle), ""});
        return e;
    };
    const std::string m1 = "1 - Importo non frazionato";
    struct Caso {
        Elenchi elenchi;
        const char* messaggio;
    };
    // Each row has one value that cannot be written: 1000000000 has ten digits for a nine-digit
    // field, 2011 is not a leap year, and "12/__/____" is a date mask with just the day typed.
    const std::vector<Caso> casi{
        {riga(TipoElenco::ResidentiVendite, {"G", "1", "10/01/2011", "1", "1000000000", "0", m1, "", ""}),
         "Residenti con P.IVA (vendite), riga 1: importo negativo o troppo grande (Imponibile)"},
        {riga(TipoElenco::ResidentiAcquisti, {"O", "1", "10/01/2011", "5", "1", "", "", "", "", ""}),
         "Residenti con P.IVA (acquisti), riga 1: codice mancante (Modalità di pagamento)"},
        {riga(TipoElenco::SenzaPartitaIva, {"B", "CF", "", "5", m1, "", "", ""}),
         "Residenti senza P.IVA  (vendite), riga 1: data non valida, manca la data (Data)"},
        {riga(TipoElenco::NonResidenti, {"N", "", "", "", "", "", "29/02/2011", "", "", "", "1 - Cessione",
                                         "15/06/2011", "", "1", "0", m1, ""}),
         "Non residenti, riga 1: data non valida, febbraio 2011 ha 28 giorni (Data nascita)"},
        {riga(TipoElenco::NoteNonResidenti, {"N", "", "", "", "", "", "", "", "", "", "31/10/2011", "7", "200",
                                             "0", "12/__/____", "", "D - Debito", ""}),
         "Note variazione non residenti, riga 1: data non valida, manca il mese (Data fatt.)"},
    };
    for (const auto& caso : casi) EXPECT_EQ(controlla_valori(c, caso.elenchi), caso.messaggio);
    // Empty optional dates pass.
    EXPECT_EQ(controlla_valori(c, riga(TipoElenco::NonResidenti, {"N", "", "", "", "", "", "", "", "", "",
                                                                  "1 - Cessione", "15/06/2011", "", "1", "0", m1,
                                                                  ""})),
              std::nullopt);

    Contribuente fisica = c;
    fisica.persona_fisica = true;
    fisica.sesso = "X";
    fisica.data_nascita = "01/01/1970";
    EXPECT_EQ(controlla_valori(fisica, {}), "Dati contribuente: sesso non valido (Sesso:)");
    // The sex is put right before the date is spoiled, so that the date is the one fault left to
    // report.
    fisica.sesso = "F";
    fisica.data_nascita = "31/04/1970";
    EXPECT_EQ(controlla_valori(fisica, {}),
              "Dati contribuente: data non valida, aprile ha 30 giorni (Data di nascita:)");
    Contribuente caf = c;
    caf.intermediario = "X";
    // Six digits are one too many for this field.
    caf.numero_caf = "123456";
    caf.data_impegno = "01/01/2012";
    EXPECT_EQ(controlla_valori(caf, {}),
              "Dati contribuente: numero non valido (Numero di iscrizione all'albo del C.A.F.:)");
    Contribuente anno = c;
    anno.anno = "11";
    EXPECT_EQ(controlla_valori(anno, {}), "Dati contribuente: anno non valido (Anno)");

    // Eleven or sixteen letters and digits are accepted, in either case and with blanks around
    // them, which are not counted.
    for (const char* codice : {"01234567897", "BNCLCU80A01F205X", " abc1234567b "})
        EXPECT_TRUE(codice_valido_per_nome(codice)) << codice;
    // These fail on length (10 and 17 characters), on a slash although the length is 11, on a
    // blank inside the code, and on points and a slash.
    for (const char* codice : {"../x", "0123456789", "BNCLCU80A01F205XY", "0123456789/", "01234 567897"})
        EXPECT_FALSE(codice_valido_per_nome(codice)) << codice;
}

}  // namespace
