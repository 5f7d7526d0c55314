#pragma once
// The deferred sales-VAT items of "is" as every list of them reads them: the items in invoice-date order, their
// number as the lists show it and their customers' names.
#include <string>
#include <unordered_map>
#include <vector>

#include "core/contesto.h"
#include "core/store/records/iva_sospesa.h"
#include "core/store/store.h"

namespace vat {

inline constexpr int POS_LETTURA_VOCE = 23456;

// One item of "is" with its key.
struct VoceSospesa {
    std::string chiave;
    core::RecIvaSospesa rec;
};

// The items in invoice-date order, from the invoice date `dalla` ("yyyymmdd") on, that `sel` keeps, each with
// the fields `sel` reads, which must include the invoice date. The store filters: items left out are never
// decoded. A failed read ends the list.
std::vector<VoceSospesa> voci_iva_sospesa(core::Contesto& ctx, core::Selezione<core::RecIvaSospesa> sel,
                                          const std::string& dalla = {});

// The value of the digits a text begins with, as a number field reads it; 0 when there are none.
long long valore_cifre(const std::string& t);
// The invoice number as the lists show it: its value right-aligned in five characters, blanks for 0 or no number.
std::string numero_cinque(const std::string& numero_documento);
// The chart name of a code; empty when the code is not in the chart.
std::string nome_conto(core::Contesto& ctx, const std::string& codice);
// The same for the lines of one list: each code is read once.
class NomiConti {
public:
    explicit NomiConti(core::Contesto& ctx) : ctx_(ctx) {}
    // With the names of the items' customers read beforehand: many of them in one pass over the chart that
    // reads the name alone.
    NomiConti(core::Contesto& ctx, const std::vector<VoceSospesa>& voci);
    const std::string& operator()(const std::string& codice);

private:
    core::Contesto& ctx_;
    std::unordered_map<std::string, std::string> nomi_;
};

}  // namespace vat
