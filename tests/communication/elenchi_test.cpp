// A list keeps its rows as one text of lines: every edit must leave each row's cells and key where they were.
#include <gtest/gtest.h>

#include "communication/elenchi.h"

namespace {

using namespace communication;

// The rows as a plain vector would hold them, and the working-file text they make.
std::string linee_attese(const std::vector<Riga>& righe, bool chiave) {
    std::string t;
    for (const Riga& r : righe) {
        // The key, where the list has one, is a line of its own before the row's cells.
        if (chiave) t += r.chiave + "\r\n";
        for (const std::string& c : r.celle) t += c + "\r\n";
    }
    return t;
}

// Reads the list in each way it offers, by row, by key, by cell and as raw text, because an edit
// could leave one right and another wrong. It returns void for the sake of ASSERT, so a failure
// here does not stop the calling test.
void confronta(const Elenco& e, const std::vector<Riga>& attese, const std::string& passo) {
    SCOPED_TRACE(passo);
    // Has to stop here on a mismatch: the loop below uses the list's row numbers as indexes into
    // attese.
    ASSERT_EQ(e.numero_righe(), static_cast<int>(attese.size()));
    for (int r = 0; r < e.numero_righe(); ++r) {
        const Riga& a = attese[static_cast<std::size_t>(r)];
        EXPECT_EQ(e.riga(r).celle, a.celle) << r;
        EXPECT_EQ(e.riga(r).chiave, a.chiave) << r;
        EXPECT_EQ(e.chiave(r), a.chiave) << r;
        // The upper bound is included, since a row has one cell more than numero_colonne.
        for (int k = 0; k <= e.numero_colonne(); ++k) EXPECT_EQ(e.cella(r, k), a.celle[static_cast<std::size_t>(k)]);
    }
    EXPECT_EQ(e.linee(), linee_attese(attese, ha_chiave(e.tipo())));
}

TEST(Elenchi, EditsKeepEveryOtherRowAndTheTextMatchesTheRows) {
    // The flow depends on whether a list type has keys, so chiave is asked of the type and the
    // expected rows follow it.
    for (TipoElenco t : {TipoElenco::ResidentiVendite, TipoElenco::NonResidenti}) {
        SCOPED_TRACE(nome_scheda(t));
        const bool chiave = ha_chiave(t);
        Elenco e(t);
        std::vector<Riga> attese;
        const std::size_t n = static_cast<std::size_t>(e.numero_colonne()) + 1;
        // Rows of every length: short cells, long ones, accents; a row with too few cells and one with too many.
        for (int i = 0; i < 5; ++i) {
            Riga r;
            // Row 3 gets n - (n - 2) = 2 cells and row 4 gets n + 2, the others exactly n. The
            // lengths run from 0 to 22 characters, and the accent makes bytes and characters
            // differ.
            for (std::size_t k = 0; k < n + (i == 4 ? 2 : 0) - (i == 3 ? n - 2 : 0); ++k)
                r.celle.push_back(std::string(static_cast<std::size_t>(i * 7 + static_cast<int>(k)) % 23, static_cast<char>('a' + i)) +
                                  (k == 1 ? "\u00e0" : ""));
            r.chiave = "K" + std::to_string(i);
            // What the list should keep of the row: missing cells become empty, extra ones are
            // cut, and the key is lost if the type has none.
            Riga a = r;
            a.celle.resize(n);
            if (!chiave) a.chiave.clear();
            attese.push_back(a);
            EXPECT_EQ(e.aggiungi(std::move(r)), i);
        }
        confronta(e, attese, "added");

        // A longer text moves everything stored after it, so the later rows are the ones at risk.
        e.imposta_cella(2, 0, "a much longer name than before, \u00f9 included");
        attese[2].celle[0] = "a much longer name than before, \u00f9 included";
        e.imposta_cella(1, static_cast<int>(n) - 1, "");
        attese[1].celle[n - 1] = "";
        e.imposta_cella(4, 3, "x");
        attese[4].celle[3] = "x";
        // On a list without keys this call is accepted but changes nothing.
        e.imposta_chiave(3, "a longer key");
        if (chiave) attese[3].chiave = "a longer key";
        confronta(e, attese, "cells and keys changed");

        // One text in a cell of many rows: rows in any order and repeated, longer and shorter than before.
        e.imposta_colonna({4, 0, 2, 0}, 1, "2 - Importo frazionato");
        for (int r : {0, 2, 4}) attese[static_cast<std::size_t>(r)].celle[1] = "2 - Importo frazionato";
        confronta(e, attese, "one cell of several rows changed");
        e.imposta_colonna({3, 2}, static_cast<int>(n) - 1, "");
        attese[3].celle[n - 1] = attese[2].celle[n - 1] = "";
        // No rows given, so nothing may change.
        e.imposta_colonna({}, 0, "nothing");
        confronta(e, attese, "cells emptied");
        // Row 1 exists and row 5 does not. The rows must all be checked before the first is
        // written, otherwise row 1 would already hold "x".
        EXPECT_THROW(e.imposta_colonna({1, 5}, 0, "x"), std::out_of_range);
        EXPECT_THROW(e.imposta_colonna({1}, static_cast<int>(n), "x"), std::out_of_range);
        confronta(e, attese, "a refused change changes nothing");

        // Each number refers to the rows left at that point: it removes one from the middle, then
        // the first, then the last, leaving two.
        for (int r : {2, 0, 2}) {
            e.rimuovi(r);
            attese.erase(attese.begin() + r);
            confronta(e, attese, "row " + std::to_string(r) + " removed");
        }
        // The return value is the index of the new row, and the text goes into its first cell.
        EXPECT_EQ(e.aggiungi("alone"), 2);
        Riga sola;
        sola.celle.assign(n, "");
        sola.celle[0] = "alone";
        attese.push_back(sola);
        confronta(e, attese, "one text added");

        // Three rows are left, so 3 is the first index out of range.
        EXPECT_THROW(e.cella(3, 0), std::out_of_range);
        EXPECT_THROW(e.cella(0, static_cast<int>(n)), std::out_of_range);
        EXPECT_THROW(e.rimuovi(-1), std::out_of_range);
        EXPECT_THROW(e.imposta_chiave(3, "x"), std::out_of_range);

        // The same rows in reverse order, so a row left in its old place would show.
        e.sostituisci(std::vector<Riga>(attese.rbegin(), attese.rend()));
        confronta(e, {attese.rbegin(), attese.rend()}, "replaced");
        e.svuota();
        confronta(e, {}, "emptied");
    }
}

}  // namespace
