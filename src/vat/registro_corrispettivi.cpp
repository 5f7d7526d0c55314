#include "vat/registro_corrispettivi.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>

#include "core/errori.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"
#include "journal/colonne.h"

namespace vat {

using namespace core;
using journal::a_destra;
using journal::a_sinistra;

namespace {

std::string semplice_o_vuoto(Valuta v) { return v.zero() ? std::string{} : v.formatta_semplice(); }

std::string maiuscolo(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// ic open for the run; closed whichever way the run ends.
struct FileAperto {
    Contesto& ctx;
    File<RecIvaCorrispettivi> ic;
    int stato;
    explicit FileAperto(Contesto& c) : ctx(c), stato(apri_iva_corrispettivi(c, ic)) {}
    ~FileAperto() {
        if (stato == STATO_OK) chiudi_iva_corrispettivi(ctx, ic);
    }
};

std::string riga_totali(const std::string& etichetta, Valuta imponibile, Valuta iva) {
    return a_sinistra(etichetta, 17) + a_destra(imponibile.formatta(), 14) + a_destra(iva.formatta(), 14) +
           a_destra((imponibile + iva).formatta(), 14);
}

}  // namespace

std::string riga_corrispettivo(const RecIvaCorrispettivi& r, const std::string& note) {
    const Valuta imponibile = Valuta::da_double(r.imponibile);
    const Valuta iva = Valuta::da_double(r.imposta);
    const std::string data = r.data_documento.size() == 8
                                 ? r.data_documento.substr(6, 2) + "/" + r.data_documento.substr(4, 2) + "/" +
                                       r.data_documento.substr(0, 4)
                                 : std::string{};
    return a_sinistra(data, 10) + " " + a_destra(semplice_o_vuoto(imponibile), 11) + "   " +
           a_sinistra(aliquota_semplice(std::strtod(r.aliquota.c_str(), nullptr)), 4) + "  " +
           a_destra(semplice_o_vuoto(iva), 11) + a_destra((imponibile + iva).formatta_semplice(), 11) + " " + note;
}

EsitoRegistro stampa_registro_corrispettivi(Contesto& ctx, ControlloStampa& vsp, const OpzioniRegistro& o) {
    if (!controlla_opzioni(ctx, o)) return EsitoRegistro::Rifiutato;
    const FormatoRegistro& f = formato_registro(TipoRegistro::Corrispettivi);
    TabellaRegistro tabella = carica_codici_iva(ctx, f);
    StampaRegistro s(ctx, vsp, f, o);
    s.intestazione(true);
    {
        FileAperto file(ctx);
        int stato = file.stato;
        if (stato == STATO_OK) {
            // The store keeps to the section and month exactly, in date order.
            Selezione<RecIvaCorrispettivi> sel;
            sel.dove(&RecIvaCorrispettivi::registro, Confronto::Uguale, o.sezione)
                .dove(&RecIvaCorrispettivi::mese, Confronto::Uguale, o.mese);
            auto scansione = file.ic.scorri(IndiceIvaCorrispettivi::DataDocumento, sel);
            std::map<std::string, std::pair<int, std::optional<RecCodiceIva>>> letti;
            for (const RecIvaCorrispettivi& r : scansione) {
                // One read per code a run meets; a code the table lacks is still reported on every line.
                auto [trovato, nuovo] = letti.try_emplace(r.codice_iva);
                if (nuovo) trovato->second.second = cerca_codice(ctx, r.codice_iva, &trovato->second.first);
                const int letto = trovato->second.first;
                const std::optional<RecCodiceIva>& codice = trovato->second.second;
                errore_archivio(ctx, letto, OP_LETTURA_DATI, ARCHIVIO_CODICI_IVA, f.posizione_codice_riga);
                if (letto == STATO_NON_TROVATO)
                    ctx.messaggio(testo_codice_mancante(r.codice_iva), MSG_ATTENZIONE, TITOLO_ERRORE);
                // A code the table lacks prints no note: never the one of a line before.
                s.riga(riga_corrispettivo(r, codice ? codice->descrizione : std::string{}));
                const std::string chiave = maiuscolo(r.codice_iva);
                for (SlotRegistro& slot : tabella) {
                    if (slot.codice.codice_iva.empty() || maiuscolo(slot.codice.codice_iva) != chiave) continue;
                    slot.imponibile += Valuta::da_double(r.imponibile);
                    slot.iva += Valuta::da_double(r.imposta);
                }
                ++s.indice;
                s.nuova_pagina();
            }
            // 1 is the end of the file.
            stato = scansione.stato() == STATO_NON_TROVATO ? STATO_OK : scansione.stato();
        }
        if (stato != STATO_OK) {
            // A register that stops halfway is never printed as if it were whole.
            if (file.stato == STATO_OK)
                errore_archivio(ctx, stato, OP_LETTURA_DATI, ARCHIVIO_IVA_CORRISPETTIVI,
                                POSIZIONE_SCANSIONE_REGISTRO_CORRISPETTIVI);
            return EsitoRegistro::Fallito;
        }
    }
    s.riga(s.regola());
    if (s.indice > SOGLIA_RIEPILOGO_CORRISPETTIVI) s.pagina_riepilogo();
    s.riga("T O T A L I");
    s.riga("Aliquota             Imponibile       Imposta        Totale");
    Valuta imponibile, iva;
    for (const SlotRegistro& slot : tabella) {
        if (slot.imponibile.zero()) continue;
        const double aliquota = slot.codice.aliquota;
        s.riga(riga_totali(aliquota != 0 ? aliquota_semplice(aliquota) : slot.codice.descrizione, slot.imponibile,
                           slot.iva));
        imponibile += slot.imponibile;
        iva += slot.iva;
    }
    s.riga(s.regola_totali());
    s.riga(riga_totali("", imponibile, iva));
    s.riga(s.regola_totali());
    s.chiudi();
    return EsitoRegistro::Stampato;
}

}  // namespace vat
