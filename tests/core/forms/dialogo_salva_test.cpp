/*
 * Runs nome_da_salvare() over a table of typed names, chosen filters and filter lists, and
 * compares the resulting file name and the flag for a change of kind.
 */
#include "core/forms/dialogo_salva.h"

#include <gtest/gtest.h>

namespace core::forms {
namespace {

// The file a typed name stands for: the filter's extension added where the name has none of the filters', and a
// name of another kind proposed with the filter's in its place, to be confirmed.
TEST(NomeDaSalvare, TakesTheFiltersExtensionAndProposesItForAnotherKind) {
    const QStringList foglio{"Cartella di lavoro (*.xlsx)", "CSV (*.csv)"};
    // The second filter has two pairs of parentheses and two patterns; the extension added is the
    // first one, .htm.
    const QStringList testo{"BrixoWrite (*.aqw)", "Hypertext Markup Language(*.htm, *.html) (*.htm *.html)"};
    const QStringList tutti{"Tutti i file (*)"};
    // A dot does not make an extension: "Rossi S.p.A" gains .xlsx whole, while "copia.PDF" has its
    // ending replaced and altro_tipo set. An extension of any filter in the list is kept, so
    // conto.XLSX stays under the CSV filter. An empty filter stands for the first one, and "(*)"
    // leaves the name alone.
    struct Caso {
        QString nome, filtro;
        // A reference: the lists must outlive the table.
        const QStringList& filtri;
        QString atteso;
        bool altro_tipo;
    } casi[] = {
        {"/d/bilancio", foglio[0], foglio, "/d/bilancio.xlsx", false},
        {"/d/bilancio", foglio[1], foglio, "/d/bilancio.csv", false},
        {"/d/bilancio", "", foglio, "/d/bilancio.xlsx", false},
        {"/d/conto.XLSX", foglio[1], foglio, "/d/conto.XLSX", false},
        {"/d/conto.csv", foglio[0], foglio, "/d/conto.csv", false},
        {"/d/Bilancio al 31.12.2024", foglio[0], foglio, "/d/Bilancio al 31.12.2024.xlsx", false},
        {"/d/Rossi S.p.A", foglio[0], foglio, "/d/Rossi S.p.A.xlsx", false},
        {"/d/Relazione v.finale", foglio[0], foglio, "/d/Relazione v.finale.xlsx", false},
        {"/d/Verbale ass.soci", testo[0], testo, "/d/Verbale ass.soci.aqw", false},
        {"/d/Nota prot.AB12", foglio[1], foglio, "/d/Nota prot.AB12.csv", false},
        {"/d/copia.PDF", foglio[0], foglio, "/d/copia.xlsx", true},
        {"/d/x.ods", foglio[0], foglio, "/d/x.xlsx", true},
        {"/d/vecchio.xls", foglio[1], foglio, "/d/vecchio.csv", true},
        {"/d.v2/lettera", testo[1], testo, "/d.v2/lettera.htm", false},
        {"/d/lettera.html", testo[0], testo, "/d/lettera.html", false},
        {"/d/lettera.docx", testo[0], testo, "/d/lettera.aqw", true},
        {"/d/qualsiasi.ods", tutti[0], tutti, "/d/qualsiasi.ods", false},
    };
    for (const Caso& c : casi) {
        const NomeDaSalvare n = nome_da_salvare(c.nome, c.filtro, c.filtri);
        // Converted to std::string so that a failure prints readable text.
        EXPECT_EQ(n.file.toStdString(), c.atteso.toStdString()) << c.nome.toStdString();
        EXPECT_EQ(n.altro_tipo, c.altro_tipo) << c.nome.toStdString();
    }
}

}  // namespace
}  // namespace core::forms
