#pragma once
// Postings of any type straight through the journal's posting service, for the journal's views, checks and
// prints: a line is (account, debit, credit), the document data shared by the posting.
#include <string>
#include <vector>

#include "journal/movimenti.h"
#include "prima_nota_prova.h"

namespace test {

struct RigaProva {
    std::string conto;
    const char* dare = "0";
    const char* avere = "0";
    std::string descrizione = "Riga";
};

struct GiornaleProva : PrimaNotaProva {
    // `data` "yyyymmdd"; the document date is the registration date unless given.
    std::string posta(const std::string& data, const std::vector<RigaProva>& righe,
                      const std::string& tipo = journal::CAUSALE_MOVIMENTO_GENERICO,
                      const std::string& numero_documento = {}, const std::string& protocollo = {},
                      std::optional<std::string> data_documento = std::nullopt) {
        journal::Movimento m;
        m.data_registrazione = data;
        m.tipo_documento = tipo;
        for (const auto& r : righe) {
            journal::RigaMovimento l;
            l.codice_conto = r.conto;
            l.dare = euro(r.dare);
            l.avere = euro(r.avere);
            l.descrizione = r.descrizione;
            l.numero_documento = numero_documento;
            l.data_documento = data_documento ? *data_documento : data;
            l.numero_protocollo = protocollo;
            m.righe.push_back(l);
        }
        journal::PrimaNota pn(ctx);
        std::string numero;
        EXPECT_EQ(pn.registra(m, numero), core::STATO_OK) << amb.messaggi.tutto();
        return numero;
    }
};

}  // namespace test
