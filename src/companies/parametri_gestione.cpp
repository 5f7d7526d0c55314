/*
 * Translates the parameter record into form values and back, and carries out the save that joins
 * the two. valori_da_parametri fills the form, and parametri_da_valori builds the record to store
 * on top of a record already read. salva_parges runs that second step twice: on the read buffer in
 * ctx to refuse bad numbers, then on the record just read again, whose result is written. The
 * print settings are taken from the same read buffer, so they are refreshed after the write, and
 * `rr` comes last.
 */
#include "companies/parametri_gestione.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "companies/parametri.h"
#include "core/errori.h"
#include "core/store/archivi.h"
#include "core/store/store.h"

namespace companies {

using namespace core;
namespace fs = std::filesystem;

namespace {

constexpr const char* CARATTERE_PREDEFINITO = "Courier New";
constexpr int NUMERO_MASSIMO = 32767;

// The first read of the form, and the read again just before its write.
constexpr int POSIZIONE_RILETTURA_SALVATAGGIO = 1317;

// One row ties a stored code to its three image boxes, and the table is searched both ways: by
// code to fill the form, by boxes to save. Confirmation adds 10 to the code (1 becomes 11, 3
// becomes 13); confirmation without purchases or sales has no row.
struct RigaImmagine {
    int16_t codice;
    bool acquisti, vendite, conferma;
};
constexpr RigaImmagine TABELLA_IMMAGINE[] = {
    {0, false, false, false}, {1, true, false, false}, {2, false, true, false}, {3, true, true, false},
    {11, true, false, true},  {12, false, true, true}, {13, true, true, true},
};

// A number field: blanks around are ignored, empty is 0, a decimal ("," or ".") is rounded half up.
// Anything else, a sign included, or a value above 16 bits is refused.
bool numero_campo(const std::string& testo, int16_t& valore) {
    // Only blanks are trimmed, so a tab counts as a character and makes the field refused.
    std::size_t i = testo.find_first_not_of(' ');
    std::size_t fine = testo.find_last_not_of(' ');
    if (i == std::string::npos) {
        valore = 0;
        return true;
    }
    long intero = 0;
    bool cifre = false;
    for (; i <= fine && testo[i] >= '0' && testo[i] <= '9'; ++i) {
        intero = intero * 10 + (testo[i] - '0');
        // Tested at each digit, so a very long run of digits is refused before the sum can
        // overflow.
        if (intero > NUMERO_MASSIMO) return false;
        cifre = true;
    }
    if (i <= fine) {
        if (testo[i] != ',' && testo[i] != '.') return false;
        ++i;
        if (i <= fine) {
            if (testo[i] < '0' || testo[i] > '9') return false;
            // The first decimal alone decides the rounding: "12,5" gives 13, "12,49" gives 12. The
            // digits after it are merely checked to be digits.
            if (testo[i] >= '5') ++intero;
            // A decimal without an integer part is enough, so ",5" reads as 1, and "7," reads as
            // 7. A lone "," has no digit at all and is refused below.
            cifre = true;
            for (; i <= fine; ++i)
                if (testo[i] < '0' || testo[i] > '9') return false;
        }
    }
    // The limit is tested again because rounding can pass it: "32767,5" becomes 32768.
    if (!cifre || intero > NUMERO_MASSIMO) return false;
    valore = static_cast<int16_t>(intero);
    return true;
}

std::string testo_numero(int16_t n) { return std::to_string(n); }

}  // namespace

// Purchases with confirmation gives 11. Confirmation alone matches no row and gives 0, the same
// code as no box at all.
int16_t codice_immagine(bool acquisti, bool vendite, bool conferma) {
    for (const auto& r : TABELLA_IMMAGINE)
        if (r.acquisti == acquisti && r.vendite == vendite && r.conferma == conferma) return r.codice;
    return 0;
}

// Each control starts from the default of ValoriParges, and a stored value is copied into an
// option group just when it belongs to it. An unexpected value therefore shows as no choice
// instead of a wrong one.
ValoriParges valori_da_parametri(const RecParametri& p, const std::string& voce_rr) {
    ValoriParges v;
    v.colore_sfondo = p.colore_sfondo;
    for (int stile = 0; stile <= 3; ++stile)
        if (p.immagine_sfondo == stile) v.stile_sfondo = stile;
    v.immagine_principale = p.mostra_immagine_principale == 1.0;
    // 2 is the toolbar as designed, which shows it.
    v.toolbar = p.mostra_toolbar == 1 || p.mostra_toolbar == 2;
    v.pannello = p.mostra_pannello == 1;
    v.agenda = p.agenda_all_avvio == 1;
    v.completamento = p.completamento_automatico == 1;
    v.pagamento_alternativo = p.condizioni_pagamento_estese == "1";
    // An empty text shows as option 1, so a record that never had this field gets "1" at its next
    // save.
    if (p.tipo_notes.empty() || p.tipo_notes == "1") v.notes = 1;
    if (p.tipo_notes == "2") v.notes = 2;
    v.max_descrizioni = testo_numero(p.max_descrizioni_ricerca);
    v.giorni_backup = testo_numero(p.giorni_segnalazione_backup);

    v.carattere = p.carattere_stampa;
    v.dimensione = testo_numero(p.dimensione_carattere);
    v.righe = testo_numero(p.righe_per_pagina);
    v.zoom = p.zoom_anteprima;
    v.margine_sinistro = testo_numero(p.margine_sinistro_mm);
    v.margine_alto = testo_numero(p.margine_alto_mm);
    if (p.orientamento == 0 || p.orientamento == 1) v.orientamento = p.orientamento;

    v.importo_minimo_iva = Valuta::da_double(p.importo_minimo_iva);
    v.costo_iva_indetraibile = p.costo_iva_indetraibile == "s";

    // An empty voice and "mono" both mean single user; any other text is taken as the server
    // folder itself.
    v.rete = !voce_rr.empty() && voce_rr != "mono";
    if (v.rete) v.cartella_rete = voce_rr;

    v.usa_excel = p.usa_excel == 1.0;
    v.percorso_excel = p.percorso_excel;

    // A code without a row leaves the three boxes off, and a save then stores 0 in its place.
    for (const auto& r : TABELLA_IMMAGINE) {
        if (r.codice != p.registrazione_immagine) continue;
        v.immagine_acquisti = r.acquisti;
        v.immagine_vendite = r.vendite;
        v.immagine_conferma = r.conferma;
    }
    if (p.formato_immagine >= 1 && p.formato_immagine <= 3) v.formato_immagine = p.formato_immagine;
    v.cartella_immagini = p.cartella_immagini;
    return v;
}

// Works on a copy of `letto` and hands it over at the end, so an early return leaves `rec` alone.
// `v` is changed too: besides the confirmation box, the zero substitutes for search lines and
// backup days are put back in its texts.
CampoParges parametri_da_valori(ValoriParges& v, const RecParametri& letto, RecParametri& rec) {
    struct Numero {
        std::string* testo;
        CampoParges campo;
        int16_t valore = 0;
    };
    // The order of the rows decides which field is reported when several are wrong, and must match
    // the names bound to the array below.
    Numero numeri[] = {{&v.max_descrizioni, CampoParges::MaxDescrizioni},
                       {&v.giorni_backup, CampoParges::GiorniBackup},
                       {&v.dimensione, CampoParges::Dimensione},
                       {&v.righe, CampoParges::Righe},
                       {&v.margine_sinistro, CampoParges::MargineSinistro},
                       {&v.margine_alto, CampoParges::MargineAlto}};
    for (auto& n : numeri)
        if (!numero_campo(*n.testo, n.valore)) return n.campo;
    auto& [max_descrizioni, giorni, dimensione, righe, sinistro, alto] = numeri;

    // Starting from the record as read keeps the stored value of each field that is not assigned
    // below.
    RecParametri r = letto;
    // What the form always writes as zero or empty.
    r.riservato_stringa_1.clear();
    r.riservato_stringa_2.clear();
    r.riservato_stringa_3.clear();
    r.riservato_stringa_4.clear();
    r.riservato_stringa_9.clear();
    r.riservato_importi.fill(0);
    r.riservato_int_1 = r.riservato_int_2 = r.riservato_int_3 = r.riservato_int_4 = 0;
    r.riservato_int_5 = r.riservato_int_6 = r.riservato_int_7 = r.riservato_int_8 = r.riservato_int_9 = 0;
    r.ricerca_con_precedenti = 0;
    r.riservato_doppio_0 = 0;
    r.riservato_doppio_4 = 1.0;

    r.colore_sfondo = v.colore_sfondo;
    // With no option chosen the stored value stays: a stored style 7 shows as unchosen and is
    // written back as 7. Notes and image format follow the same rule.
    if (v.stile_sfondo >= 0 && v.stile_sfondo <= 3) r.immagine_sfondo = v.stile_sfondo;
    r.mostra_immagine_principale = v.immagine_principale ? 1.0 : 0.0;
    // A stored 2 shows as a ticked box, so saving turns it into 1.
    r.mostra_toolbar = v.toolbar ? 1 : 0;
    r.mostra_pannello = v.pannello ? 1 : 0;
    r.agenda_all_avvio = v.agenda ? 1 : 0;
    r.completamento_automatico = v.completamento ? 1 : 0;
    r.condizioni_pagamento_estese = v.pagamento_alternativo ? "1" : "0";
    if (v.notes == 1 || v.notes == 2) r.tipo_notes = std::to_string(v.notes);

    // The substitute goes to both the record and the text of the form, so the two agree after the
    // save. For size and lines a zero is replaced in the record alone.
    if (max_descrizioni.valore == 0) {
        max_descrizioni.valore = 2;
        v.max_descrizioni = "2";
    }
    r.max_descrizioni_ricerca = max_descrizioni.valore;
    if (giorni.valore == 0) {
        giorni.valore = 1;
        v.giorni_backup = "1";
    }
    r.giorni_segnalazione_backup = giorni.valore;

    r.carattere_stampa = v.carattere.empty() ? CARATTERE_PREDEFINITO : v.carattere;
    r.dimensione_carattere = dimensione.valore == 0 ? 10 : dimensione.valore;
    r.righe_per_pagina = righe.valore == 0 ? 65 : righe.valore;
    r.zoom_anteprima = v.zoom;
    r.margine_sinistro_mm = sinistro.valore;
    r.margine_alto_mm = alto.valore;
    // Unlike the other groups, an unchosen orientation does not keep the stored value but writes
    // 0.
    r.orientamento = v.orientamento == 1 ? 1 : 0;

    r.importo_minimo_iva = v.importo_minimo_iva.in_double();
    r.costo_iva_indetraibile = v.costo_iva_indetraibile ? "s" : "";

    r.usa_excel = v.usa_excel ? 1.0 : 0.0;
    r.percorso_excel = v.percorso_excel;

    if (!v.immagine_acquisti && !v.immagine_vendite) v.immagine_conferma = false;
    r.registrazione_immagine = codice_immagine(v.immagine_acquisti, v.immagine_vendite, v.immagine_conferma);
    if (v.formato_immagine >= 1 && v.formato_immagine <= 3) r.formato_immagine = static_cast<int16_t>(v.formato_immagine);
    r.cartella_immagini = v.cartella_immagini;

    rec = std::move(r);
    return CampoParges::Nessuno;
}

// Works on the text of the path without following links: "/srv/dati/../az" becomes "/srv/az/". A
// relative path is completed from the current directory of the process, and a failure to do so
// gives the same empty result as no choice.
std::string normalizza_cartella_rete(const std::string& cartella) {
    if (cartella.find_first_not_of(' ') == std::string::npos) return {};
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(cartella), ec);
    if (ec) return {};
    std::string testo = p.lexically_normal().string();
    if (testo.empty() || testo.back() != '/') testo += '/';
    return testo;
}

bool cartella_con_aziende(Contesto& ctx, const std::string& cartella) {
    std::string c = normalizza_cartella_rete(cartella);
    if (c.empty()) return false;
    const NomeArchivio elenco = NomeArchivio::globale(AZIENDE.codice);
    std::error_code ec;
    // equivalent compares what the two paths lead to on disk, so the current folder is recognised
    // through a link or another spelling too. When it fails, for example on a missing folder, it
    // returns false and the checks below decide.
    if (ctx.store && fs::equivalent(c, normalizza_cartella_rete(ctx.cartella_dati), ec))
        return ctx.store->stato_file(elenco) == STATO_OK;
    if (!fs::is_directory(c, ec)) return false;
    RecordStore altra(c);
    // A folder that another PC keeps busy is not waited for: the user can confirm again.
    altra.imposta_attesa({}, [] { return false; }, std::chrono::seconds(2));
    return altra.stato_file(elenco) == STATO_OK;
}

// The regular file test is needed beside access, because a directory can also carry the execute
// permission.
bool programma_eseguibile(const std::string& percorso) {
    std::error_code ec;
    return !percorso.empty() && fs::is_regular_file(percorso, ec) && access(percorso.c_str(), X_OK) == 0;
}

// Must run after the read buffer holds the saved record, otherwise the old settings are published
// again. Margins become text with their unit: 15 gives "15mm".
void aggiorna_impostazioni_stampa(Contesto& ctx) {
    const RecParametri& p = ctx.rec_param_lettura;
    ctx.scostamento_finestre = 0;
    ctx.modo_euro = 1;
    ctx.carattere_stampa_corrente = p.carattere_stampa;
    ctx.dimensione_carattere_stampa = p.dimensione_carattere;
    ctx.righe_pagina = p.righe_per_pagina;
    ctx.margine_sinistro = std::to_string(p.margine_sinistro_mm) + "mm";
    ctx.margine_superiore = std::to_string(p.margine_alto_mm) + "mm";
}

RisultatoParges salva_parges(Contesto& ctx, ValoriParges& v, const std::string& percorso_rr) {
    std::string cartella_rete;
    if (v.rete) {
        // The normalised form is both the one checked here and the one written to `rr` at the end.
        cartella_rete = normalizza_cartella_rete(v.cartella_rete);
        if (!cartella_con_aziende(ctx, cartella_rete)) {
            ctx.messaggio("Non è stato inserito il percorso di rete", MSG_ATTENZIONE, "Errore");
            return {EsitoParges::PercorsoRete};
        }
    }
    if (v.usa_excel && !programma_eseguibile(v.percorso_excel)) {
        ctx.messaggio("Il programma Excel indicato non esiste o non è eseguibile", MSG_ATTENZIONE, "Errore");
        return {EsitoParges::ProgrammaExcel};
    }
    RecParametri nuovo;
    // Checked against the record in memory first, so that a wrong number is refused before any file is read.
    if (CampoParges c = parametri_da_valori(v, ctx.rec_param_lettura, nuovo); c != CampoParges::Nessuno) {
        ctx.messaggio("Il numero inserito non è valido: inserire un numero intero da 0 a 32767", MSG_ATTENZIONE,
                      "Errore");
        return {EsitoParges::CampoNonValido, c};
    }
    // The fields the form does not edit are taken from the file as it is now, never from a stale buffer.
    if (leggi_parametri(ctx, POSIZIONE_RILETTURA_SALVATAGGIO) != STATO_OK) {
        ctx.messaggio("Non è possibile leggere i parametri: nessuna modifica è stata registrata", MSG_ATTENZIONE,
                      "Errore");
        return {EsitoParges::ParametriIlleggibili};
    }
    // The result needs no check: the number texts passed the first call, which could replace them
    // with nothing but "2" or "1". What changes is the base record, now the one just read.
    parametri_da_valori(v, ctx.rec_param_lettura, nuovo);
    if (scrivi_parametri(ctx, nuovo, 1311, 1312) != STATO_OK) return {EsitoParges::ScritturaFallita};
    aggiorna_impostazioni_stampa(ctx);

    std::error_code ec;
    fs::create_directories(fs::path(percorso_rr).parent_path(), ec);
    // The parameters are already stored at this point, and a failure here does not take them back.
    // "mono" is the word valori_da_parametri recognises as single user.
    if (!scrivi_rr(percorso_rr, v.rete ? cartella_rete : "mono")) {
        ctx.messaggio("Non è stato possibile registrare la scelta Monoutente/Rete nel file " + percorso_rr,
                      MSG_ATTENZIONE, "Errore");
        return {EsitoParges::RrNonScritto};
    }
    return {};
}

}  // namespace companies
