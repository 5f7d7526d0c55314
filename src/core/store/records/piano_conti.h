#pragma once
#include "core/store/record.h"

namespace core {

// Chart of accounts, year file "pc": key the local code "00000". 62 fields; the indexed ones
// are 1, 4, 7, 15, 16, 18, 20, 58 and 59 (index number = field position).
struct RecPianoConti {
    std::string descrizione;
    std::string indirizzo;
    std::string citta;
    std::string partita_iva;
    std::string note;
    std::string codice_mastro;
    std::string tipo_conto;
    std::string natura;
    double saldo_iniziale = 0;
    double progressivo_dare = 0;
    double progressivo_avere = 0;
    double saldo_finale = 0;
    std::string ragione_sociale_2;
    std::string riservato_14;
    std::string riservato_15;
    std::string riservato_16;
    std::string codice_conto;
    std::string codice_completo;
    std::string cap;
    std::string provincia;
    std::string riservato_21;
    std::string codice_fiscale;
    std::string condizione_pagamento;
    std::string riservato_24;
    std::string riservato_25;
    std::string riservato_26;
    std::string riservato_27;
    std::string riservato_28;
    double riservato_29 = 0;
    int16_t riservato_30 = 0;
    int16_t riservato_31 = 0;
    int16_t riservato_32 = 0;
    int16_t riservato_33 = 0;
    int16_t riservato_34 = 0;
    int16_t riservato_35 = 0;
    int16_t riservato_36 = 0;
    std::string riservato_37;
    double riservato_38 = 0;
    std::string telefono;
    std::string fax;
    double riservato_41 = 0;
    int16_t riservato_42 = 0;
    std::string riservato_43;
    double riservato_44 = 0;
    double riservato_45 = 0;
    int16_t riservato_46 = 0;
    std::string riservato_47;
    double riservato_48 = 0;
    int16_t riservato_49 = 0;
    std::string cellulare;
    std::string email;
    int16_t riservato_52 = 0;
    std::string data_nascita;
    std::string comune_nascita;
    std::string provincia_nascita;
    double importo_periodo = 0;
    double riservato_57 = 0;
    std::string chiave_tipo;
    std::string chiave_nominativo;
    std::array<std::string, 31> tabella_riservata_1{};
    std::array<std::string, 31> tabella_riservata_2{};
    std::array<std::string, 31> tabella_riservata_3{};
    template <class V>
    void campi(V&& v) {
        BRIXO_CAMPO(descrizione);
        BRIXO_CAMPO(indirizzo);
        BRIXO_CAMPO(citta);
        BRIXO_CAMPO(partita_iva);
        BRIXO_CAMPO(note);
        BRIXO_CAMPO(codice_mastro);
        BRIXO_CAMPO(tipo_conto);
        BRIXO_CAMPO(natura);
        BRIXO_CAMPO(saldo_iniziale);
        BRIXO_CAMPO(progressivo_dare);
        BRIXO_CAMPO(progressivo_avere);
        BRIXO_CAMPO(saldo_finale);
        BRIXO_CAMPO(ragione_sociale_2);
        BRIXO_CAMPO(riservato_14);
        BRIXO_CAMPO(riservato_15);
        BRIXO_CAMPO(riservato_16);
        BRIXO_CAMPO(codice_conto);
        BRIXO_CAMPO(codice_completo);
        BRIXO_CAMPO(cap);
        BRIXO_CAMPO(provincia);
        BRIXO_CAMPO(riservato_21);
        BRIXO_CAMPO(codice_fiscale);
        BRIXO_CAMPO(condizione_pagamento);
        BRIXO_CAMPO(riservato_24);
        BRIXO_CAMPO(riservato_25);
        BRIXO_CAMPO(riservato_26);
        BRIXO_CAMPO(riservato_27);
        BRIXO_CAMPO(riservato_28);
        BRIXO_CAMPO(riservato_29);
        BRIXO_CAMPO(riservato_30);
        BRIXO_CAMPO(riservato_31);
        BRIXO_CAMPO(riservato_32);
        BRIXO_CAMPO(riservato_33);
        BRIXO_CAMPO(riservato_34);
        BRIXO_CAMPO(riservato_35);
        BRIXO_CAMPO(riservato_36);
        BRIXO_CAMPO(riservato_37);
        BRIXO_CAMPO(riservato_38);
        BRIXO_CAMPO(telefono);
        BRIXO_CAMPO(fax);
        BRIXO_CAMPO(riservato_41);
        BRIXO_CAMPO(riservato_42);
        BRIXO_CAMPO(riservato_43);
        BRIXO_CAMPO(riservato_44);
        BRIXO_CAMPO(riservato_45);
        BRIXO_CAMPO(riservato_46);
        BRIXO_CAMPO(riservato_47);
        BRIXO_CAMPO(riservato_48);
        BRIXO_CAMPO(riservato_49);
        BRIXO_CAMPO(cellulare);
        BRIXO_CAMPO(email);
        BRIXO_CAMPO(riservato_52);
        BRIXO_CAMPO(data_nascita);
        BRIXO_CAMPO(comune_nascita);
        BRIXO_CAMPO(provincia_nascita);
        BRIXO_CAMPO(importo_periodo);
        BRIXO_CAMPO(riservato_57);
        BRIXO_CAMPO(chiave_tipo);
        BRIXO_CAMPO(chiave_nominativo);
        BRIXO_CAMPO(tabella_riservata_1);
        BRIXO_CAMPO(tabella_riservata_2);
        BRIXO_CAMPO(tabella_riservata_3);
    }
};

}  // namespace core
