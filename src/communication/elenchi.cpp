#include "communication/elenchi.h"

#include <initializer_list>

namespace communication {

namespace {

const std::vector<Colonna> RESIDENTI_VENDITE{
    {"Nominativo", 220, false}, {"P.IVA", 100, false},   {"Data", 80, false},
    {"N. fattura", 90, false},  {"Imponibile", 80, true}, {"Imposta", 70, true},
    {"Modalità di pagamento", 200, false}, {"Registro", 0, false}, {"", 30, false}};

const std::vector<Colonna> RESIDENTI_ACQUISTI{
    {"Nominativo", 220, false}, {"P.IVA", 100, false},      {"Data", 80, false},
    {"Imponibile", 80, true},   {"Imposta", 70, true},      {"Modalità di pagamento", 200, false},
    {"Protocollo", 120, false}, {"N. fattura", 120, false}, {"Registro", 0, false},
    {"", 30, false}};

const std::vector<Colonna> SENZA_PARTITA_IVA{
    {"Nominativo", 220, false}, {"C.F.", 150, false}, {"Data", 80, false},
    {"Importo con IVA", 120, true}, {"Modalità di pagamento", 200, false}, {"N. doc.", 120, false},
    {"", 0, false}, {"", 30, false}};

// Columns 0-9 of both non-resident lists are the counterparty; `resto` follows them.
std::vector<Colonna> dopo_controparte(std::initializer_list<Colonna> resto) {
    std::vector<Colonna> v{{"Ragione sociale", 120, false}, {"Indirizzo", 100, false},
                           {"Città sede", 90, false},       {"Codice stato", 90, false},
                           {"Cognome", 90, false},          {"Nome", 90, false},
                           {"Data nascita", 90, false},     {"Comune nascita", 90, false},
                           {"Prov. nascita", 90, false},    {"Codice stato domicilio", 90, false}};
    v.insert(v.end(), resto);
    return v;
}

const std::vector<Colonna> NON_RESIDENTI = dopo_controparte(
    {{"Tipologia", 90, false}, {"Data operazione", 90, false}, {"Numero", 90, false}, {"Imponibile", 90, true},
     {"Imposta", 90, true}, {"Modalità di pagamento", 90, false}, {"", 30, false}});

const std::vector<Colonna> NOTE_RESIDENTI{
    {"Nominativo", 220, false}, {"P.IVA", 100, false},      {"C.F.", 100, false},
    {"Data", 80, false},        {"Numero", 90, false},      {"Imponibile", 80, true},
    {"Imposta", 70, true},      {"Variazione", 110, false}, {"Data fattura", 90, false},
    {"N. fattura", 90, false},  {"", 30, false}};

const std::vector<Colonna> NOTE_NON_RESIDENTI = dopo_controparte(
    {{"Data", 90, false}, {"Numero", 90, false}, {"Imponibile", 90, true}, {"Imposta", 90, true},
     {"Data fatt.", 90, false}, {"Numero fatt.", 90, false}, {"Variazione", 90, false}, {"", 30, false}});

}  // namespace

const std::vector<Colonna>& colonne(TipoElenco tipo) {
    switch (tipo) {
        case TipoElenco::ResidentiVendite: return RESIDENTI_VENDITE;
        case TipoElenco::ResidentiAcquisti: return RESIDENTI_ACQUISTI;
        case TipoElenco::SenzaPartitaIva: return SENZA_PARTITA_IVA;
        case TipoElenco::NonResidenti: return NON_RESIDENTI;
        case TipoElenco::NoteResidenti: return NOTE_RESIDENTI;
        case TipoElenco::NoteNonResidenti: return NOTE_NON_RESIDENTI;
    }
    return RESIDENTI_VENDITE;
}

const char* nome_scheda(TipoElenco tipo) {
    switch (tipo) {
        case TipoElenco::ResidentiVendite: return "Residenti con P.IVA (vendite)";
        case TipoElenco::ResidentiAcquisti: return "Residenti con P.IVA (acquisti)";
        case TipoElenco::SenzaPartitaIva: return "Residenti senza P.IVA  (vendite)";
        case TipoElenco::NonResidenti: return "Non residenti";
        case TipoElenco::NoteResidenti: return "Note variazione residenti";
        case TipoElenco::NoteNonResidenti: return "Note variazione non residenti";
    }
    return "";
}

bool ha_chiave(TipoElenco tipo) {
    return tipo == TipoElenco::ResidentiVendite || tipo == TipoElenco::ResidentiAcquisti ||
           tipo == TipoElenco::SenzaPartitaIva;
}

Elenco::Elenco(TipoElenco tipo) : tipo_(tipo) {}

void Elenco::completa(Riga& riga) const {
    riga.celle.resize(static_cast<std::size_t>(numero_colonne()) + 1);
    if (!ha_chiave(tipo_)) riga.chiave.clear();
}

void Elenco::imposta_cella(int r, int colonna, std::string testo) {
    righe_.at(static_cast<std::size_t>(r)).celle.at(static_cast<std::size_t>(colonna)) = std::move(testo);
}

int Elenco::aggiungi(std::string testo) {
    Riga r;
    r.celle.push_back(std::move(testo));
    return aggiungi(std::move(r));
}

int Elenco::aggiungi(Riga riga) {
    completa(riga);
    righe_.push_back(std::move(riga));
    return numero_righe() - 1;
}

void Elenco::sostituisci(std::vector<Riga> righe) {
    for (auto& r : righe) completa(r);
    righe_ = std::move(righe);
}

std::string nome_per_elenco(const std::string& nome) {
    std::string out;
    out.reserve(nome.size());
    for (char c : nome) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

std::string nome_da_elenco(const std::string& testo) {
    std::string out;
    out.reserve(testo.size());
    for (std::size_t i = 0; i < testo.size(); ++i) {
        out += testo[i];
        if (testo[i] == '&' && i + 1 < testo.size() && testo[i + 1] == '&') ++i;
    }
    return out;
}

}  // namespace communication
