#include "core/store/catalogo.h"

#include "core/store/records/tutti.h"

namespace core {

namespace {

template <class R>
std::vector<std::string> nomi() {
    std::vector<std::string> v;
    for (auto& f : forma_record<R>()) v.push_back(f.nome);
    return v;
}

template <class R>
VoceCatalogo voce(const char* codice, Ambito ambito, int archivio, const char* come = nullptr) {
    const TemplateArchivio* t = trova_template(come ? come : codice);
    return {codice, ambito, archivio, t->tracciato, t->lunghezza_chiave, nomi<R>()};
}

}  // namespace

const std::vector<VoceCatalogo>& catalogo() {
    static const std::vector<VoceCatalogo> c = {
        voce<RecAzienda>("dataz", Ambito::Globale, ARCHIVIO_AZIENDE),
        voce<RecCodiceIva>("civa", Ambito::Globale, ARCHIVIO_CODICI_IVA),
        voce<RecParametri>("param", Ambito::Globale, ARCHIVIO_PARAMETRI),
        voce<RecParametriNotes>("parnot", Ambito::Globale, ARCHIVIO_PARAMETRI_NOTES),
        voce<RecCondizionePagamento>("cpag", Ambito::Globale, ARCHIVIO_CONDIZIONI_PAGAMENTO),
        voce<RecAgenda>("gg", Ambito::Globale, ARCHIVIO_AGENDA),
        voce<RecNota>("nn", Ambito::Globale, ARCHIVIO_NOTES),
        voce<RecDescrizione>("dx", Ambito::Globale, ARCHIVIO_DESCRIZIONI),
        // Work copies of the journal re-layout and of the index rebuild.
        voce<RecMovContabile>("tempMC", Ambito::Globale, ARCHIVIO_MOV_CONTABILI, "mc"),
        voce<RecPianoConti>("temppc", Ambito::Globale, ARCHIVIO_PIANO_CONTI, "pc"),

        voce<RecCausaleAutomatica>("ax", Ambito::Azienda, ARCHIVIO_CAUSALI_AUTOMATICHE),
        voce<RecBilancioCee>("ce", Ambito::Azienda, ARCHIVIO_BILANCIO_CEE),
        voce<RecBeneAmmortizzabile>("ba", Ambito::Azienda, ARCHIVIO_BENI),
        voce<RecIvaSospesa>("is", Ambito::Azienda, ARCHIVIO_IVA_SOSPESA),
        voce<RecSchemaBilancio>("cx", Ambito::Azienda, ARCHIVIO_SCHEMI_BILANCIO),
        voce<RecUltimeRighe>("nx", Ambito::Azienda, ARCHIVIO_ULTIME_RIGHE),
        voce<RecIvaSospesaFornitore>("if", Ambito::Azienda, ARCHIVIO_IVA_SOSPESA_FORNITORI),

        voce<RecPianoConti>("pc", Ambito::Anno, ARCHIVIO_PIANO_CONTI),
        voce<RecControlloAnno>("ct", Ambito::Anno, ARCHIVIO_CT),
        voce<RecContatore>("pr", Ambito::Anno, ARCHIVIO_PROGRESSIVI),
        voce<RecIvaVendite>("iv", Ambito::Anno, ARCHIVIO_IVA_VENDITE),
        voce<RecIvaAcquisti>("ia", Ambito::Anno, ARCHIVIO_IVA_ACQUISTI),
        voce<RecIvaCorrispettivi>("ic", Ambito::Anno, ARCHIVIO_IVA_CORRISPETTIVI),
        voce<RecMovContabile>("mc", Ambito::Anno, ARCHIVIO_MOV_CONTABILI),
        voce<RecSaldiIva>("si", Ambito::Anno, ARCHIVIO_SALDI_IVA),
        voce<RecScadenzaClienteRd>("sd", Ambito::Anno, ARCHIVIO_SCADENZE_CLIENTI_RD),
        voce<RecScadenzaClienteRb>("st", Ambito::Anno, ARCHIVIO_SCADENZE_CLIENTI_RB),
        voce<RecScadenzaFornitore>("sf", Ambito::Anno, ARCHIVIO_SCADENZE_FORNITORI),
        voce<RecRigaDocumento>("tt", Ambito::Anno, ARCHIVIO_RIGHE_DOCUMENTO),
        voce<RecContoFrequente>("ff", Ambito::Anno, ARCHIVIO_CONTI_FREQUENTI),
        voce<RecRitenuta>("ra", Ambito::Anno, ARCHIVIO_RITENUTE),
        voce<RecBilancioPrevisionale>("bp", Ambito::Anno, ARCHIVIO_BILANCIO_PREVISIONALE),
    };
    return c;
}

const VoceCatalogo* voce_catalogo(std::string_view codice) {
    for (const auto& v : catalogo())
        if (v.codice == codice) return &v;
    return nullptr;
}

std::string nome_archivio(int archivio) {
    switch (archivio) {
        case ARCHIVIO_PIANO_CONTI:
            return "piano conti";
        case ARCHIVIO_CT:
            return "ct";
        case ARCHIVIO_AZIENDE:
            return "azienda";
        case ARCHIVIO_PROGRESSIVI:
            return "progressivi";
        case ARCHIVIO_IVA_VENDITE:
            return "iva vendite";
        case ARCHIVIO_IVA_ACQUISTI:
            return "iva acquisti";
        case ARCHIVIO_IVA_CORRISPETTIVI:
            return "iva corrisp.";
        case ARCHIVIO_MOV_CONTABILI:
            return "mov. contabili";
        case ARCHIVIO_CODICI_IVA:
            return "codici iva";
        case ARCHIVIO_CAUSALI_AUTOMATICHE:
            return "auto prima nota";
        case ARCHIVIO_SALDI_IVA:
            return "saldi iva";
        case ARCHIVIO_SCADENZE_CLIENTI_RD:
            return "scad. clienti rd";
        case ARCHIVIO_SCADENZE_CLIENTI_RB:
            return "scad. clienti rb";
        case ARCHIVIO_SCADENZE_FORNITORI:
            return "scad. fornitori";
        case ARCHIVIO_CONDIZIONI_PAGAMENTO:
            return "codici pag.";
        case ARCHIVIO_AGENDA:
            return "agenda";
        case ARCHIVIO_PARAMETRI:
            return "parametri";
        case ARCHIVIO_RIGHE_DOCUMENTO:
            return "tt";
        case ARCHIVIO_BILANCIO_CEE:
            return "bilancio cee";
        case ARCHIVIO_CONTI_FREQUENTI:
            return "facil.";
        case ARCHIVIO_BENI:
            return "beni amm.";
        case ARCHIVIO_RITENUTE:
            return "ritenute acconto";
        case ARCHIVIO_BILANCIO_PREVISIONALE:
            return "bilancio prev.";
        case ARCHIVIO_PARAMETRI_NOTES:
            return "param. notes";
        case ARCHIVIO_NOTES:
            return "notes";
        case ARCHIVIO_IVA_SOSPESA:
            return "iva sospesa";
        case ARCHIVIO_SCHEMI_BILANCIO:
            return "bilancio pers.";
        case ARCHIVIO_ULTIME_RIGHE:
            return "NX";
        case ARCHIVIO_DESCRIZIONI:
            return "DX";
        case ARCHIVIO_IVA_SOSPESA_FORNITORI:
            return "iva sospesa forn.";
        default:
            return {};
    }
}

const std::vector<std::string>& ordine_creazione_azienda() {
    static const std::vector<std::string> o = {"ct", "pc", "iv", "ia", "ic", "tt", "mc", "ax",
                                               "si", "sd", "st", "sf", "ff", "ce", "ba", "is",
                                               "if", "cx", "nx", "ra", "bp", "pr"};
    return o;
}

int crea_archivio(RecordStore& store, const NomeArchivio& nome) {
    const VoceCatalogo* v = voce_catalogo(nome.codice);
    if (!v || v->ambito != nome.ambito) return STATO_NOME_NON_VALIDO;
    return store.crea(nome, v->lunghezza_chiave, v->tracciato, v->nomi_campi);
}

int sostituisci_archivio(RecordStore& store, const NomeArchivio& nome) {
    const VoceCatalogo* v = voce_catalogo(nome.codice);
    if (!v || v->ambito != nome.ambito) return STATO_NOME_NON_VALIDO;
    return store.sostituisci(nome, v->lunghezza_chiave, v->tracciato, v->nomi_campi);
}

std::vector<std::string> file_anno() {
    std::vector<std::string> v;
    for (const auto& c : ordine_creazione_azienda())
        if (voce_catalogo(c)->ambito == Ambito::Anno) v.push_back(c);
    return v;
}

}  // namespace core
