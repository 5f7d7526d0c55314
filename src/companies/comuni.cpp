/*
 * Supplies the steps that the whole-company operations share: reading typed years, reaching the
 * company list, turning a name into a code, finding a company's years and holding it exclusively.
 * A caller builds an ElencoAziende, checks its status, passes its file to the name functions and
 * uses the resulting code for the years or the lock. nomi_altre_aziende reports a failed read
 * itself, while codice_da_nome leaves its status to the caller.
 */
#include "companies/comuni.h"

#include "core/aziende.h"
#include "core/codici.h"
#include "core/errori.h"
#include "core/store/catalogo.h"
#include "core/store/file_dati.h"

namespace companies {

long valore_numerico(const std::string& testo) {
    std::size_t i = 0;
    while (i < testo.size() && testo[i] == ' ') ++i;
    // The largest possible result is 1000000009, from 100000000 followed by a 9, which still fits
    // a 32-bit long.
    long n = 0;
    for (; i < testo.size() && testo[i] >= '0' && testo[i] <= '9'; ++i) {
        if (n > 100000000) break;  // far beyond any year; keeps the value from overflowing
        n = n * 10 + (testo[i] - '0');
    }
    return n;
}

namespace {
std::string ultime_quattro(long n) {
    std::string s = std::to_string(n);
    // Keeps the last four digits: the year after "9999" comes out as "0000".
    return s.size() > 4 ? s.substr(s.size() - 4) : s;
}
}  // namespace

std::string anno_successivo(const std::string& anno) { return ultime_quattro(valore_numerico(anno) + 1); }
std::string anno_precedente(const std::string& anno) { return ultime_quattro(valore_numerico(anno) - 1); }

ElencoAziende::ElencoAziende(core::Contesto& ctx) : dataz_(&ctx.hnd_dataz) {
    // With the shared handle open, `stato_` keeps its initial STATO_OK and nothing is opened.
    if (!dataz_->aperto()) {
        stato_ = proprio_.apri(*ctx.store, core::nome_file(ctx, core::AZIENDE));
        dataz_ = &proprio_;
    }
}

int codice_da_nome(core::File<core::RecAzienda>& dataz, const std::string& nome, std::string& codice,
                   core::RecAzienda* azienda) {
    core::RecAzienda r;
    int s = dataz.leggi_uguale(nome, r, core::IndiceAzienda::RagioneSociale);
    if (s != core::STATO_OK) return s;
    // The record was found through the name index; its primary key is the code. On failure neither
    // output is changed.
    codice = dataz.chiave_record();
    if (azienda) *azienda = r;
    return s;
}

std::vector<std::string> nomi_altre_aziende(core::Contesto& ctx, core::File<core::RecAzienda>& dataz,
                                            const std::string& escluso, int posizione) {
    std::vector<std::string> nomi;
    int stato = core::STATO_OK;
    for (const auto& v : core::elenco_aziende(dataz, &stato))
        if (v.codice != escluso) nomi.push_back(v.azienda.ragione_sociale);
    if (core::errore_archivio(ctx, stato, core::OP_LETTURA_DATI, core::ARCHIVIO_AZIENDE, posizione) != core::STATO_OK)
        return {};  // a company left out could not be chosen
    return nomi;
}

std::vector<std::string> anni_azienda(core::RecordStore& store, const std::string& codice) {
    std::vector<std::string> anni;
    // An unknown code gives no years before any database is probed.
    if (core::indice_codice_azienda(codice) < 0) return anni;
    for (int a = core::ANNO_MINIMO; a <= core::ANNO_MASSIMO; ++a) {
        std::string anno = std::to_string(a);
        // The database file first: probing a year that has none must not make one.
        if (store.esiste_database(core::Ambito::Anno, codice, anno) &&
            store.stato_file(core::NomeArchivio::di_anno(anno, codice, "ct")) == core::STATO_OK)
            anni.push_back(anno);
    }
    return anni;
}

UsoEsclusivo::UsoEsclusivo(core::RecordStore& store, std::string azienda)
    : store_(store), azienda_(std::move(azienda)) {
    preso_ = store_.uso_esclusivo(azienda_);
}

UsoEsclusivo::~UsoEsclusivo() {
    // A refused request releases nothing, so another holder's use is left alone.
    if (preso_) store_.fine_uso_esclusivo(azienda_);
}

}  // namespace companies
