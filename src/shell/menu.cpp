/*
 * Holds the menu bar, the tool bar and the table that ties a menu key to the form it opens, as
 * constant data built on first use. The key links them: a command or a button carries one,
 * azione_menu finds its row, and the row gives the guard, the display mode and whether a company
 * is needed. form_della_voce turns the row into a form name, since two keys depend on the
 * parameters, and testo_rifiuto gives the refusal that goes with the row's guard. The status-bar
 * layout stands apart and works from the window width alone.
 */
#include "shell/menu.h"

namespace shell {

// Entries stand in menu order, which is not the order of the key numbers: sb13 comes between sb7
// and sb8, and e10 after e17. Captions cannot identify a command, since "&Registrazione" occurs in
// several menus; the key does. Each command key here has a row in azioni_menu, and a key renamed
// in one place has to be renamed in the other, and in barra_strumenti when a button carries it
// too.
const std::vector<Menu>& barra_menu() {
    using V = VoceMenu;
    // An opener and its sub-menu are joined by key alone: mb has a Sottomenu entry "mbs1", and the
    // menu whose key is "mbs1" follows with its sub-menu flag true. mc opens two, mcs1 and mcs2,
    // placed after it in that order. The visible text of a sub-menu sits on the opener, so its own
    // caption is empty. Separators carry an empty key, for which azione_menu finds no row.
    static const std::vector<Menu> m = {
        {"ma", "&Azienda", false, {
            {V::Comando, "a1", "&Scelta azienda"},
            {V::Separatore, "", ""},
            {V::Comando, "a2", "&Nuova azienda"},
            {V::Separatore, "", ""},
            {V::Comando, "a3", "&Dati aziendali"}}},
        {"mb", "&Prima nota", false, {
            {V::Comando, "b1", "&Visualizzazione"},
            {V::Sottomenu, "mbs1", "&Registrazione"},
            {V::Comando, "b2", "R&evisione"},
            {V::Comando, "b3", "&Stampa"},
            {V::Comando, "b4", "S&tampa controllo"},
            {V::Comando, "b5", "&Causali automatizzate"},
            {V::Comando, "b6", "Veri&fica"},
            {V::Comando, "b7", "V&ariazione riferimento partita"},
            {V::Comando, "b8", "A&nnullamento singola registrazione"}}},
        {"mbs1", "", true, {
            {V::Comando, "sb1", "Movimento &generico"},
            {V::Comando, "sb2", "Fattura &vendita"},
            {V::Comando, "sb3", "Fattura &acquisto"},
            {V::Comando, "sb4", "&Corrispettivo"},
            {V::Comando, "sb5", "Nota c&redito cliente"},
            {V::Comando, "sb6", "Nota cr&edito fornitore"},
            {V::Comando, "sb7", "&Incasso fattura"},
            {V::Comando, "sb13", "Incasso fattura con iva ad esigi&bilità differita"},
            {V::Comando, "sb8", "&Pagamento fattura"},
            {V::Comando, "sb13xx", "Pagamento fattura con iva a detraibilità differita"},
            {V::Comando, "sb9", "Ca&usali automatizzate"},
            {V::Comando, "sb10", "Inca&sso acconto"},
            {V::Comando, "sb11", "Pagame&nto acconto"}}},
        {"mc", "&Contabilità", false, {
            {V::Comando, "c1", "&Visualizzazione scheda"},
            {V::Comando, "c2", "&Stampa scheda"},
            {V::Comando, "c3", "V&isualizz. estratto conto"},
            {V::Comando, "c4", "S&tampa estratto conto"},
            {V::Comando, "c5", "Stampa &bilancio"},
            {V::Comando, "c6", "&Giornale contabilità"},
            {V::Comando, "c7", "&Progressivi contabili"},
            {V::Comando, "c8", "&Registraz. schema bilancio"},
            {V::Comando, "c9", "Bi&lancio personalizzato"},
            {V::Comando, "c10", "Bilancio pr&evisionale"},
            {V::Comando, "c11", "Registra&z. dati bil. prev."},
            {V::Comando, "c12", "N&ota integrativa"},
            {V::Sottomenu, "mcs1", "Beni a&mmortizzabili"},
            {V::Sottomenu, "mcs2", "Rite&nute d'acconto"}}},
        {"mcs1", "", true, {
            {V::Comando, "sc1", "&Registrazione"},
            {V::Comando, "sc2", "&Variazione"},
            {V::Comando, "sc3", "V&isualizzazione"},
            {V::Comando, "sc4", "&Annullamento"},
            {V::Comando, "sc5", "&Stampa schede"},
            {V::Comando, "sc6", "A&mmortamento"},
            {V::Comando, "sc7", "Annullament&o ammortamento"},
            {V::Comando, "sc8", "Riepi&logo"},
            {V::Comando, "sc9", "&Elenco"},
            {V::Comando, "sc10", "&Piano amm. manuale"},
            {V::Comando, "sc11", "&Dismissione"}}},
        {"mcs2", "", true, {
            {V::Comando, "sc12", "&Registrazione"},
            {V::Comando, "sc13", "&Visualizzazione registrazioni"},
            {V::Comando, "sc14", "R&iepilogo"},
            {V::Comando, "sc15", "&Stampa certificazioni"},
            {V::Comando, "sc16", "&Annullamento registrazioni"}}},
        {"md", "Pia&no conti", false, {
            {V::Comando, "d1", "&Registrazione"},
            {V::Comando, "d2", "&Variazione"},
            {V::Comando, "d3", "V&isualizzazione"},
            {V::Comando, "d4", "&Annullamento"},
            {V::Comando, "d5", "&Stampa"},
            {V::Comando, "d6", "Ric&ostruzione progressivi"},
            {V::Comando, "d7", "So&ttoconti più usati"},
            {V::Comando, "d8", "Ric&erca cliente/fornitore"},
            {V::Comando, "d9", "&Lista piano dei conti"}}},
        {"me", "&Iva", false, {
            {V::Comando, "e1", "&Registrazione tabella"},
            {V::Comando, "e2", "&Visualizzazione tabella"},
            {V::Comando, "e3", "R&egistro iva vendite"},
            {V::Comando, "e4", "Re&gistro iva acquisti"},
            {V::Comando, "e5", "Registr&o iva corrispettivi"},
            {V::Comando, "e6", "&Liquidazione "},
            {V::Comando, "e7", "L&iquidazione annuale senza iva differita"},
            {V::Comando, "e7x", "Liquidazione &annuale con iva differita"},
            {V::Comando, "e8", "Li&quidazione singolo registro"},
            {V::Comando, "e9", "&Situazione iva"},
            {V::Comando, "e11", "Rie&pilogo corrispettivi"},
            {V::Comando, "e12", "Registra&z. credito anno prec."},
            {V::Comando, "e15", "Registrazione &manuale"},
            {V::Comando, "e16", "A&nnullamento registrazione"},
            {V::Comando, "e17", "Variazione sal&do liquidazione"},
            {V::Separatore, "", ""},
            {V::Comando, "e10", "Situazione iva ad esigibilità differita"},
            {V::Comando, "e10b", "Registrazione data incasso fattura con iva ad esigibilità differita"},
            {V::Comando, "e18", "Reg. manuale solo dell'iva ad esigibilità differita"},
            {V::Comando, "e19", "Annullamento solo dell'iva ad esigibilità differita"},
            {V::Separatore, "", ""},
            {V::Comando, "e10f", "Situazione iva a detraibilità differita"},
            {V::Comando, "e10bf", "Registrazione data pagamento fattura con iva a detraibilità differita"},
            {V::Comando, "e15af", "Reg. manuale solo dell'iva a detraibilità differita"},
            {V::Comando, "e15bf", "Annullamento solo dell'iva a detraibilità differita"},
            {V::Separatore, "", ""},
            {V::Comando, "e14", "Comunicazione Operazioni IVA Spesometro"}}},
        {"mf", "&Scadenzari", false, {
            {V::Comando, "f1", "&Registrazione"},
            {V::Comando, "f2", "&Variazione"},
            {V::Comando, "f3", "V&isualizzazione"},
            {V::Comando, "f4", "&Stampa"}}},
        {"mg", "C&lienti", false, {
            {V::Comando, "g1", "&Visualizzazione"},
            {V::Comando, "g2", "&Registrazione"},
            {V::Comando, "g3", "V&ariazione"},
            {V::Comando, "g4", "&Stampa parametrica"}}},
        {"mh", "&Fornitori", false, {
            {V::Comando, "h1", "&Visualizzazione"},
            {V::Comando, "h2", "&Registrazione"},
            {V::Comando, "h3", "V&ariazione"},
            {V::Comando, "h4", "&Stampa parametrica"}}},
        {"mv", "&Varie", false, {
            {V::Comando, "v1", "&Agenda"},
            {V::Comando, "v2", "C&ondizioni pagamento"},
            {V::Comando, "v3", "&Etichette"},
            {V::Comando, "v4", "Brixo&Write"},
            {V::Comando, "v5", "&Foglio elettronico"},
            {V::Comando, "v6", "No&tes"},
            {V::Comando, "v7", "N&umerazione fogli"},
            {V::Comando, "v8", "&Parametri"},
            {V::Comando, "v9", "Rubri&ca"},
            {V::Sottomenu, "mvs1", "&Gestione fine/inizio anno"},
            {V::Separatore, "", ""},
            {V::Comando, "v10", "Registrazione i&mmagine"},
            {V::Comando, "v11", "&Visualizz. immagine"},
            {V::Separatore, "", ""},
            {V::Comando, "v12", "Cambio pa&ssword"},
            {V::Separatore, "", ""},
            {V::Comando, "v13", "Cop&ia archivi"},
            {V::Comando, "v14", "Ca&ncellazione archivi"},
            {V::Comando, "v15", "&Duplica archivi"},
            {V::Separatore, "", ""},
            {V::Comando, "v16", "&Backup archivi"},
            {V::Comando, "v17", "&Ripristino archivi"},
            {V::Separatore, "", ""},
            {V::Comando, "v18", "Ricostru&zione indici"}}},
        {"mvs1", "", true, {
            {V::Comando, "sv1", "&Apertura archivi nuovo anno"},
            {V::Comando, "sv2", "A&ggiornamento saldi iniziali"},
            {V::Comando, "sv3", "&Chiusura conti economici"},
            {V::Comando, "sv4", "C&hiusura conti patrimoniali"},
            {V::Comando, "sv5", "&Trasferimento partite aperte"},
            {V::Comando, "sv6", "&Bilancio apertura conti patrimoniali"}}},
        {"mz", "&?", false, {
            {V::Comando, "z1", "Guida - Informazioni su ..."},
            {V::Separatore, "", ""},
            {V::Comando, "z1a", "Informazioni su Brixo Magazzino"}}},
    };
    // Every call returns the same vector, so references to its menus and entries stay valid while
    // the program runs.
    return m;
}

// One row for each key, in the order key, form, display mode, guard, company needed. The lookup
// compares keys, so the position of a row has no effect, but a repeated key would hide the later
// row. Two keys may share a form and still differ in their conditions: c12 and v4 both open
// AQWRITE, yet c12 needs a company and v4 does not.
const std::vector<AzioneMenu>& azioni_menu() {
    using M = Mostra;
    using G = Guardia;
    // Rows with the guard Lunga are all modal, but a modal row need not have it: v10 and z1 are
    // modal with no guard, and a1 and a2 have guards of their own, which select their own refusal
    // texts. The last column is independent of the guard: v14, v16 and v17 are Lunga and can still
    // run with no company chosen, while v15 and v18 need one. The form is left empty for v2 and
    // v6, which form_della_voce resolves from the parameters.
    static const std::vector<AzioneMenu> a = {
        {"a1", "SCELTA", M::Modale, G::SceltaAzienda, false},
        {"a2", "APRIAZ", M::Modale, G::NuovaAzienda, false},
        {"a3", "REGDATI", M::NonModale, G::Nessuna, true},
        {"b1", "VMC", M::NonModale, G::Nessuna, true},
        {"b2", "AMC", M::Modale, G::Lunga, true},
        {"b3", "STMC", M::NonModale, G::Nessuna, true},
        {"b4", "STMC1", M::NonModale, G::Nessuna, true},
        {"b5", "regxx", M::NonModale, G::Nessuna, true},
        {"b6", "VERPN", M::NonModale, G::Nessuna, true},
        {"b7", "VARRIFP", M::NonModale, G::Nessuna, true},
        {"b8", "annsr", M::Modale, G::Lunga, true},
        {"sb1", "MCMG", M::NonModale, G::Nessuna, true},
        {"sb2", "mcfv", M::NonModale, G::Nessuna, true},
        {"sb12", "mcfv5", M::NonModale, G::Nessuna, true},
        {"sb3", "MCFA", M::NonModale, G::Nessuna, true},
        {"sb4", "mcco", M::NonModale, G::Nessuna, true},
        {"sb5", "mccv", M::NonModale, G::Nessuna, true},
        {"sb6", "mcca", M::NonModale, G::Nessuna, true},
        {"sb7", "MCIF", M::NonModale, G::Nessuna, true},
        {"sb13", "MCIF55", M::NonModale, G::Nessuna, true},
        {"sb8", "MCPF", M::NonModale, G::Nessuna, true},
        {"sb13xx", "MCPF55", M::NonModale, G::Nessuna, true},
        {"sb9", "MCXX", M::NonModale, G::Nessuna, true},
        {"sb10", "MCIFAC", M::NonModale, G::Nessuna, true},
        {"sb11", "MCPFAC", M::NonModale, G::Nessuna, true},
        {"c1", "visched", M::NonModale, G::Nessuna, true},
        {"c2", "STSCHED", M::NonModale, G::Nessuna, true},
        {"c3", "vec", M::NonModale, G::Nessuna, true},
        {"c4", "STEC", M::NonModale, G::Nessuna, true},
        {"c5", "BIL", M::NonModale, G::Nessuna, true},
        {"c6", "STGC", M::NonModale, G::Nessuna, true},
        {"c7", "PROGRES", M::NonModale, G::Nessuna, true},
        {"c8", "REGBLX", M::NonModale, G::Nessuna, true},
        {"c9", "BILXX", M::NonModale, G::Nessuna, true},
        {"c10", "BIL2", M::NonModale, G::Nessuna, true},
        {"c11", "REGBP", M::NonModale, G::Nessuna, true},
        {"c12", "AQWRITE", M::NonModale, G::Nessuna, true},
        {"sc1", "REGBENE", M::NonModale, G::Nessuna, true},
        {"sc2", "VARBENE", M::NonModale, G::Nessuna, true},
        {"sc3", "VISBENE", M::NonModale, G::Nessuna, true},
        {"sc4", "ANNBENE", M::Modale, G::Lunga, true},
        {"sc5", "STABENE", M::NonModale, G::Nessuna, true},
        {"sc6", "AMMBENE", M::NonModale, G::Nessuna, true},
        {"sc7", "ANNAMM", M::NonModale, G::Nessuna, true},
        {"sc8", "RIEPBENE", M::NonModale, G::Nessuna, true},
        {"sc9", "ELENBENE", M::NonModale, G::Nessuna, true},
        {"sc10", "PIANOBENE", M::NonModale, G::Nessuna, true},
        {"sc11", "DIMISBENE", M::NonModale, G::Nessuna, true},
        {"sc12", "REGRA", M::NonModale, G::Nessuna, true},
        {"sc13", "VISRA", M::NonModale, G::Nessuna, true},
        {"sc14", "STARA", M::NonModale, G::Nessuna, true},
        {"sc15", "STARA2", M::NonModale, G::Nessuna, true},
        {"sc16", "ANNRA", M::Modale, G::Lunga, true},
        {"d1", "RPC", M::NonModale, G::Nessuna, true},
        {"d2", "VARPC", M::NonModale, G::Nessuna, true},
        {"d3", "VISPC", M::NonModale, G::Nessuna, true},
        {"d4", "anpc", M::Modale, G::Lunga, true},
        {"d5", "STPC", M::NonModale, G::Nessuna, true},
        {"d6", "RICO", M::Modale, G::Lunga, true},
        {"d7", "REGFACIL", M::NonModale, G::Nessuna, true},
        {"d8", "TROVA", M::NonModale, G::Nessuna, true},
        {"d9", "LISTAPC", M::NonModale, G::Nessuna, true},
        {"e1", "rtiva", M::Modale, G::Lunga, true},
        {"e2", "vistiva", M::NonModale, G::Nessuna, true},
        {"e3", "STRIV", M::NonModale, G::Nessuna, true},
        {"e4", "STRIA", M::NonModale, G::Nessuna, true},
        {"e5", "STRIC", M::NonModale, G::Nessuna, true},
        {"e6", "LIQIVA", M::NonModale, G::Nessuna, true},
        {"e7", "LIQIVA1", M::NonModale, G::Nessuna, true},
        {"e7x", "LIQIVA2", M::NonModale, G::Nessuna, true},
        {"e8", "LIQIVASR", M::NonModale, G::Nessuna, true},
        {"e9", "VIVA", M::NonModale, G::Nessuna, true},
        {"e11", "RIEPCORR", M::NonModale, G::Nessuna, true},
        {"e12", "REGCRED", M::NonModale, G::Nessuna, true},
        {"e15", "RMIVA", M::NonModale, G::Nessuna, true},
        {"e16", "ANNRIVA", M::NonModale, G::Nessuna, true},
        {"e17", "varsi", M::Modale, G::Lunga, true},
        {"e10", "VISIVAS", M::NonModale, G::Nessuna, true},
        {"e10b", "MCIF6", M::NonModale, G::Nessuna, true},
        {"e18", "RMIVA5", M::NonModale, G::Nessuna, true},
        {"e19", "ANNRIVA5", M::NonModale, G::Nessuna, true},
        {"e10f", "VISIVASF", M::NonModale, G::Nessuna, true},
        {"e10bf", "MCIF6F", M::NonModale, G::Nessuna, true},
        {"e15af", "RMIVA5F", M::NonModale, G::Nessuna, true},
        {"e15bf", "ANNRIVA5F", M::NonModale, G::Nessuna, true},
        {"e14", "ELENCO", M::NonModale, G::Nessuna, true},
        {"f1", "REGSCA", M::NonModale, G::Nessuna, true},
        {"f2", "VARSCA", M::NonModale, G::Nessuna, true},
        {"f3", "VISSCA", M::NonModale, G::Nessuna, true},
        {"f4", "STSCAD", M::NonModale, G::Nessuna, true},
        {"g1", "VISCLI", M::NonModale, G::Nessuna, true},
        {"g2", "RCLIENTE", M::NonModale, G::Nessuna, true},
        {"g3", "VARCLI", M::NonModale, G::Nessuna, true},
        {"g4", "sps", M::NonModale, G::Nessuna, true},
        {"h1", "visforn", M::NonModale, G::Nessuna, true},
        {"h2", "regforn", M::NonModale, G::Nessuna, true},
        {"h3", "VARFORN", M::NonModale, G::Nessuna, true},
        {"h4", "spsforn", M::NonModale, G::Nessuna, true},
        {"v1", "AGENDA", M::NonModale, G::Nessuna, false},
        {"v2", "", M::NonModale, G::Nessuna, false},
        {"v3", "ETIC", M::NonModale, G::Nessuna, true},
        {"v4", "AQWRITE", M::NonModale, G::Nessuna, false},
        {"v5", "Foglio", M::NonModale, G::Nessuna, false},
        {"v6", "", M::NonModale, G::Nessuna, false},
        {"v7", "NUMERAZ", M::NonModale, G::Nessuna, true},
        {"v8", "Parges", M::NonModale, G::Nessuna, false},
        {"v9", "RUBRICA", M::NonModale, G::Nessuna, true},
        {"v10", "SCANN", M::Modale, G::Nessuna, true},
        {"v11", "SCANN1", M::NonModale, G::Nessuna, true},
        {"v12", "PASSW", M::Modale, G::Lunga, true},
        {"v13", "copiapc", M::NonModale, G::Nessuna, true},
        {"v14", "cancella", M::Modale, G::Lunga, false},
        {"v15", "DUPLICA", M::Modale, G::Lunga, true},
        {"v16", "BACK1", M::Modale, G::Lunga, false},
        {"v17", "BACK2", M::Modale, G::Lunga, false},
        {"v18", "VALL2", M::Modale, G::Lunga, true},
        {"sv1", "APANNO", M::Modale, G::Lunga, true},
        {"sv2", "agg", M::Modale, G::Lunga, true},
        {"sv3", "CHE", M::Modale, G::Lunga, true},
        {"sv4", "CHP", M::Modale, G::Lunga, true},
        {"sv5", "TRAPA", M::Modale, G::Lunga, true},
        {"sv6", "BAP", M::Modale, G::Lunga, true},
        {"z1", "ABOUT", M::Modale, G::Nessuna, false},
        {"z1a", "INFO1", M::NonModale, G::Nessuna, false},
    };
    // The pointers azione_menu returns point into this vector, which is never changed after it is
    // built.
    return a;
}

// The result points at the table's own row, so the caller must not delete it and may keep it while
// the program runs. It has to be tested before use, because not every key carried by a menu entry
// or a button has a row.
const AzioneMenu* azione_menu(const std::string& chiave) {
    // A plain scan from the top that stops at the first match. The comparison is exact and
    // case-sensitive: "sb13" does not match "sb13xx", and "A1" finds nothing.
    for (const auto& a : azioni_menu())
        if (a.chiave == chiave) return &a;
    // Reached by the empty key of a separator, by a sub-menu key such as "mbs1", and by the
    // tool-bar keys "esci", "disponi", "calcolatrice" and "backup". Those four have to be handled
    // by name, not through this table.
    return nullptr;
}

// Takes a row from azioni_menu together with the current parameters, and reads the parameters on
// each call, so a changed setting applies from the next opening. An empty result has to be checked
// before a form is opened by that name.
std::string form_della_voce(const AzioneMenu& azione, const core::RecParametri& parametri) {
    // Only exactly "1" selects REGPAG2; an empty parameter, "0" or any other text falls to REGPAG,
    // so this key always yields a form.
    if (azione.chiave == "v2") return parametri.condizioni_pagamento_estese == "1" ? "REGPAG2" : "REGPAG";
    // Unlike v2, this key has no catch-all form: an unknown value opens nothing.
    if (azione.chiave == "v6") {
        // An empty parameter counts as "1", so a record in which the kind was never set still
        // opens NOTES.
        if (parametri.tipo_notes.empty() || parametri.tipo_notes == "1") return "NOTES";
        if (parametri.tipo_notes == "2") return "NOTES2";
        // Returning here keeps the value away from the last line; the row's form is empty too, so
        // both paths would give the same result today, but a form written into the v6 row would
        // not be picked up.
        return {};
    }
    // The remaining keys take their form straight from the table, for example "b1" gives VMC.
    return azione.form;
}

// Chooses the text from the guard alone and does not check whether any window is open; that
// decision belongs to the caller.
std::string testo_rifiuto(Guardia guardia) {
    // The first two texts differ only in the final full stop, so merging the cases would change
    // what one of them shows.
    switch (guardia) {
        case Guardia::SceltaAzienda:
            return "Tutte le finestre devono essere chiuse.";
        case Guardia::NuovaAzienda:
            return "Tutte le finestre devono essere chiuse";
        default:
            // Serves Lunga and also Nessuna, so a text comes back even for a row without a guard.
            // A guard added to the enum gets this text until it has a case of its own.
            return TESTO_FINESTRE_APERTE;
    }
}

// The position in the vector and `indice` are different things: the button with index 4 stands
// ninth, after index 8, and is followed by 21 and 11. Numbers such as 9, 10 and 12 do not occur,
// so `indice` cannot be used to subscript this vector; look for the element that carries it.
const std::vector<PulsanteBarra>& barra_strumenti() {
    // Keys such as "v5" or "sb1" are those of azioni_menu, so a button shares the form, guard and
    // company rule of its menu command. "v6" therefore also depends on the notes parameter through
    // form_della_voce. "backup" is a key of its own, distinct from the menu's "v16".
    static const std::vector<PulsanteBarra> b = {
        {0, "Esci", "esci", "application-exit"},
        {1, "Disponi finestre", "disponi", "view-restore"},
        {2, "Calcolatrice", "calcolatrice", "accessories-calculator"},
        {3, "Foglio elettronico", "v5", "x-office-spreadsheet"},
        {5, "Agenda", "v1", "x-office-calendar"},
        {6, "Notes", "v6", "accessories-text-editor"},
        {7, "Parametri", "v8", "preferences-system"},
        {8, "Piano dei conti", "d9", "x-office-address-book"},
        {4, "Scheda contabile", "c1", "accessories-dictionary"},
        {21, "Backup", "backup", "document-save"},
        {11, "Movimento generico", "sb1", "document-new"},
        {13, "Fattura vendita", "sb2", "mail-send"},
        {14, "Fattura acquisto", "sb3", "mail-unread"},
        {15, "Nota credito cliente", "sb5", "edit-undo"},
        {16, "Nota credito fornitore", "sb6", "mail-reply-sender"},
        {19, "Corrispettivo", "sb4", "printer-printing"},
        {22, "Incasso fattura", "sb7", "list-add"},
        {23, "Pagamento fattura", "sb8", "list-remove"},
        {20, "Importi fuori Iva", "sb9", "system-run"},
    };
    // Shared by reference like the menu tables: built at the first call and constant afterwards.
    return b;
}

// Everything is placed by a fixed distance from the middle of the window, so the group moves with
// the width but does not spread or shrink. There is no lower limit: a width of 1000 gives a middle
// of 500 and a first separator at 500 - 960 = -460, outside the left edge.
DisposizioneBarraStato disposizione_barra_stato(double larghezza) {
    // The half is taken in double and then narrowed to float, and the offsets are added in float.
    // An odd width keeps its half unit until the conversion below.
    float h = static_cast<float>(larghezza / 2);
    // The cast cuts the fraction towards zero and does not round: for a width of 12001 the middle
    // is 6000.5, and linea5 becomes 6000.
    auto x = [](float v) { return static_cast<int>(v); };
    // The values fill the struct by position, so their order must follow its declaration. The
    // separators form pairs 9 units apart: linea1 with linea2, linea5 with linea3, linea6 with
    // linea4. For a width of 12000 these are 5040 and 5049, 6000 and 6009, 6960 and 6969. The
    // labels follow at 5160, 6120 and 7200, that is 120, 120 and 240 to the right of the first
    // line of each pair.
    return {x(h - 960), x(h - 960 + 9), x(h + 9), x(h + 960 + 9), x(h), x(h + 960),
            x(h - 840), x(h + 120), x(h + 1200)};
}

}  // namespace shell
