#pragma once
// The text of a PDF as a reader gets it, compared by words: how many blanks the extractor puts between columns
// depends on the fonts the machine has, the words and their order do not.
#include <string>

namespace test {

// What `pdftotext -layout` reads from `file`: every page, or only page `pagina` (from 1).
std::string testo_pdf(const std::string& file, int pagina = 0);

// Each line's runs of blanks as one blank, none at its ends; blank lines dropped. A line of a report and the
// PDF's text put through it compare whatever the fonts.
std::string parole(const std::string& testo);

}  // namespace test
