/*
 * Builds, on the first call of catalogo(), one table with a row per data file, and answers lookups
 * from it. Code, scope and archive number are written in the rows, while template name and key
 * length come from trova_template and field names from the record type. The creation order is a
 * separate list of codes, and file_anno() joins the two by looking up each code's scope. A code in
 * that order therefore needs a row in the table.
 */
#include "core/catalogo.h"

#include "core/records/tutti.h"

namespace core {

namespace {

// Keeps just the names, in the order forma_record gives them, so a row of the catalogue no longer
// depends on R.
template <class R>
std::vector<std::string> nomi() {
    std::vector<std::string> v;
    for (auto& f : forma_record<R>()) v.push_back(f.nome);
    return v;
}

template <class R>
VoceCatalogo voce(const char* codice, Ambito ambito, int archivio, const char* come = nullptr) {
    // `come` names the template when a file borrows another's layout: "tempMC" is looked up as
    // "mc" and so gets the same template and key length under its own code. The result is used
    // directly, so a new row needs a template under that name.
    const TemplateArchivio* t = trova_template(come ? come : codice);
    return {codice, ambito, archivio, t->tracciato, t->lunghezza_chiave, nomi<R>()};
}

}  // namespace

const std::vector<VoceCatalogo>& catalogo() {
    // Codes are unique, archive numbers are not: "mc" and "tempMC" are both 8, "pc" and "temppc"
    // both 1. A search by number would be ambiguous.
    static const std::vector<VoceCatalogo> c = {
        voce<RecAzienda>("dataz", Ambito::Globale, 3),
        voce<RecCodiceIva>("civa", Ambito::Globale, 9),
        voce<RecParametri>("param", Ambito::Globale, 22),
        voce<RecParametriNotes>("parnot", Ambito::Globale, 47),
        voce<RecCondizionePagamento>("cpag", Ambito::Globale, 20),
        voce<RecAgenda>("gg", Ambito::Globale, 21),
        voce<RecNota>("nn", Ambito::Globale, 48),
        voce<RecDescrizione>("dx", Ambito::Globale, 52),
        // Work copies of the journal re-layout and of the index rebuild.
        voce<RecMovContabile>("tempMC", Ambito::Globale, 8, "mc"),
        voce<RecPianoConti>("temppc", Ambito::Globale, 1, "pc"),

        voce<RecCausaleAutomatica>("ax", Ambito::Azienda, 10),
        voce<RecBilancioCee>("ce", Ambito::Azienda, 27),
        voce<RecBeneAmmortizzabile>("ba", Ambito::Azienda, 34),
        voce<RecIvaSospesa>("is", Ambito::Azienda, 49),
        voce<RecSchemaBilancio>("cx", Ambito::Azienda, 50),
        voce<RecUltimeRighe>("nx", Ambito::Azienda, 51),
        voce<RecIvaSospesaFornitore>("if", Ambito::Azienda, 53),

        voce<RecPianoConti>("pc", Ambito::Anno, 1),
        voce<RecControlloAnno>("ct", Ambito::Anno, 2),
        voce<RecContatore>("pr", Ambito::Anno, 4),
        voce<RecIvaVendite>("iv", Ambito::Anno, 5),
        voce<RecIvaAcquisti>("ia", Ambito::Anno, 6),
        voce<RecIvaCorrispettivi>("ic", Ambito::Anno, 7),
        voce<RecMovContabile>("mc", Ambito::Anno, 8),
        voce<RecSaldiIva>("si", Ambito::Anno, 11),
        voce<RecScadenzaClienteRd>("sd", Ambito::Anno, 17),
        voce<RecScadenzaClienteRb>("st", Ambito::Anno, 18),
        voce<RecScadenzaFornitore>("sf", Ambito::Anno, 19),
        voce<RecRigaDocumento>("tt", Ambito::Anno, 25),
        voce<RecContoFrequente>("ff", Ambito::Anno, 33),
        voce<RecRitenuta>("ra", Ambito::Anno, 35),
        voce<RecBilancioPrevisionale>("bp", Ambito::Anno, 36),
    };
    return c;
}

// The comparison is exact, upper and lower case included. The pointer stays good while the program
// runs, since the table is static and handed out as const.
const VoceCatalogo* voce_catalogo(std::string_view codice) {
    for (const auto& v : catalogo())
        if (v.codice == codice) return &v;
    return nullptr;
}

std::string nome_archivio(int archivio) {
    switch (archivio) {
        case 1: return "piano conti";
        case 2: return "ct";
        case 3: return "azienda";
        case 4: return "progressivi";
        case 5: return "iva vendite";
        case 6: return "iva acquisti";
        case 7: return "iva corrisp.";
        case 8: return "mov. contabili";
        case 9: return "codici iva";
        case 10: return "auto prima nota";
        case 11: return "saldi iva";
        case 17: return "scad. clienti rd";
        case 18: return "scad. clienti rb";
        case 19: return "scad. fornitori";
        case 20: return "codici pag.";
        case 21: return "agenda";
        case 22: return "parametri";
        case 25: return "tt";
        case 27: return "bilancio cee";
        case 33: return "facil.";
        case 34: return "beni amm.";
        case 35: return "ritenute acconto";
        case 36: return "bilancio prev.";
        case 47: return "param. notes";
        case 48: return "notes";
        case 49: return "iva sospesa";
        case 50: return "bilancio pers.";
        case 51: return "NX";
        case 52: return "DX";
        case 53: return "iva sospesa forn.";
        default: return {};
    }
}

const std::vector<std::string>& ordine_creazione_azienda() {
    static const std::vector<std::string> o = {"ct", "pc", "iv", "ia", "ic", "tt", "mc", "ax", "si", "sd", "st",
                                               "sf", "ff", "ce", "ba", "is", "if", "cx", "nx", "ra", "bp", "pr"};
    return o;
}

std::vector<std::string> file_anno() {
    std::vector<std::string> v;
    // Filtering keeps the order: "ax", "ce" and the other company files drop out, and the result
    // still starts with "ct", "pc" and ends with "pr".
    for (const auto& c : ordine_creazione_azienda())
        if (voce_catalogo(c)->ambito == Ambito::Anno) v.push_back(c);
    return v;
}

}  // namespace core
