/*
 * Ties the stored fields of a chart-of-accounts record to the numbers its indexes are read by. The
 * store turns index n into the field at zero-based place n - 1 and refuses the read when the
 * file's template gives that field no index length. The enum, the field list and the "pc" template
 * therefore have to change together.
 */
#pragma once
#include "core/store/record.h"

namespace core {

// Indexes of its files: a field's 1-based position.
enum class IndicePianoConti : int {
    // Not a field: 0 selects the table's own key, which the field list leaves out.
    Primaria = 0,
    Descrizione = 1,
    // Empty values are not indexed, so a walk along this index skips accounts without one; only
    // Primaria reaches every record.
    PartitaIva = 4,
    // Many accounts can share a value: an equal read returns the one with the lowest key, and
    // reading on gives the others in key order.
    TipoConto = 7,
    Riservato15 = 15,
    Riservato16 = 16,
    CodiceCompleto = 18,
    Provincia = 20,
    // The index follows this field's stored text alone; an update of other fields leaves it as it
    // was.
    ChiaveTipo = 58,
    ChiaveNominativo = 59,
};

// Chart of accounts, year file "pc": key the local code "00000". 62 fields; the indexed ones
// are 1, 4, 7, 15, 16, 18, 20, 58 and 59 (index number = field position).
struct RecPianoConti {
    using Indice = IndicePianoConti;
    // Order matters: a field inserted before partita_iva would push it to place 5 while PartitaIva
    // still says 4. An existing file can only be lengthened at the end, with fields that have no
    // index.
    BRIXO_CAMPI(
        (std::string, descrizione),
        (std::string, indirizzo),
        (std::string, citta),
        (std::string, partita_iva),
        (std::string, note),
        (std::string, codice_mastro),
        (std::string, tipo_conto),
        (std::string, natura),
        (double, saldo_iniziale),
        (double, progressivo_dare),
        (double, progressivo_avere),
        (double, saldo_finale),
        (std::string, ragione_sociale_2),
        (std::string, riservato_14),
        (std::string, riservato_15),
        (std::string, riservato_16),
        (std::string, codice_conto),
        (std::string, codice_completo),
        (std::string, cap),
        (std::string, provincia),
        (std::string, riservato_21),
        (std::string, codice_fiscale),
        (std::string, condizione_pagamento),
        (std::string, riservato_24),
        (std::string, riservato_25),
        (std::string, riservato_26),
        (std::string, riservato_27),
        (std::string, riservato_28),
        (double, riservato_29),
        (int16_t, riservato_30),
        (int16_t, riservato_31),
        (int16_t, riservato_32),
        (int16_t, riservato_33),
        (int16_t, riservato_34),
        (int16_t, riservato_35),
        (int16_t, riservato_36),
        (std::string, riservato_37),
        (double, riservato_38),
        (std::string, telefono),
        (std::string, fax),
        (double, riservato_41),
        (int16_t, riservato_42),
        (std::string, riservato_43),
        (double, riservato_44),
        (double, riservato_45),
        (int16_t, riservato_46),
        (std::string, riservato_47),
        (double, riservato_48),
        (int16_t, riservato_49),
        (std::string, cellulare),
        (std::string, email),
        (int16_t, riservato_52),
        (std::string, data_nascita),
        (std::string, comune_nascita),
        (std::string, provincia_nascita),
        (double, importo_periodo),
        (double, riservato_57),
        (std::string, chiave_tipo),
        (std::string, chiave_nominativo),
        (std::array<std::string, 31>, tabella_riservata_1),
        (std::array<std::string, 31>, tabella_riservata_2),
        (std::array<std::string, 31>, tabella_riservata_3))
};

}  // namespace core
