#include "vat/stampa_registri.h"

#include <algorithm>
#include <cctype>
#include <cfenv>
#include <cmath>

#include "core/errori.h"
#include "core/store/catalogo.h"
#include "core/store/records/contatore.h"
#include "journal/colonne.h"
#include "journal/libro_giornale.h"

namespace vat {

using namespace core;

namespace {

const FormatoRegistro FORMATI[] = {
    {TipoRegistro::Vendite, "STRIV", "Stampa registro iva vendite", "REGISTRO IVA VENDITE ", "-", 98, 50, 92, 88,
     {}, 777, 803, "regiv", 805, false, "/numero foglio"},
    {TipoRegistro::Acquisti, "STRIA", "Stampa registro iva acquisti", "REGISTRO IVA ACQUISTI ", MACRON, 91, 50, 88,
     84, {}, 807, 833, "regia", 835, true, "/numero"},
    {TipoRegistro::Corrispettivi, "STRIC", "Stampa registro iva corrispettivi", "REGISTRO IVA CORRISPETTIVI ",
     MACRON, 92, 65, 88, 84, {"Data        Imponibile  Aliq.      Imposta     Totale Note"}, 837, 862, "", 0, true,
     "/numero"},
};

std::string ripeti(const char* c, int volte) {
    std::string s;
    for (int i = 0; i < volte; ++i) s += c;
    return s;
}

std::size_t caratteri(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

const FormatoRegistro& formato_registro(TipoRegistro tipo) { return FORMATI[static_cast<int>(tipo)]; }

int posizione_slot_registro(int base, int n) {
    if (n <= 24) return base + n;
    if (n <= 34) return 822 + (n - 25);
    return 831;
}

std::optional<std::string> leggi_ultimo_mese(Contesto& ctx, const FormatoRegistro& f, const std::string& sezione,
                                             int posizione) {
    RecContatore c;
    const int s = ctx.hnd_pr.leggi_uguale(std::string(f.prefisso_definitiva) + sezione, c);
    errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_PROGRESSIVI, posizione);
    if (s != STATO_OK) return std::nullopt;
    return c.valore_testo;
}

TabellaRegistro carica_codici_iva(Contesto& ctx, const FormatoRegistro& f) {
    TabellaRegistro t{};
    for (int n = 0; n < NUMERO_SLOT; ++n) {
        RecCodiceIva rec;
        int s = leggi_slot(ctx, n, rec);
        errore_archivio(ctx, s, OP_LETTURA_DATI, ARCHIVIO_CODICI_IVA, posizione_slot_registro(f.base_posizione_codici, n));
        if (s == STATO_OK && !rec.codice_iva.empty()) t[static_cast<std::size_t>(n)].codice = rec;
    }
    return t;
}

bool controlla_opzioni(Contesto& ctx, const OpzioniRegistro& o) {
    if (o.numera_pagine && o.pagina_iniziale == 0) {
        ctx.beep();
        ctx.messaggio(MSG_PAGINA_ZERO, MSG_ATTENZIONE, TITOLO_ERRORE);
        return false;
    }
    const bool sezione = o.sezione.size() == 1 && o.sezione[0] >= '1' && o.sezione[0] <= '9';
    const bool mese = o.mese.size() == 2 && o.mese >= "01" && o.mese <= "12" && std::isdigit(o.mese[0]) &&
                      std::isdigit(o.mese[1]);
    return sezione && mese && o.righe_salto >= 0 && o.righe_salto <= MAX_RIGHE_SALTO && o.pagina_iniziale >= 0 &&
           caratteri(o.titolo) <= MAX_TITOLO;
}

std::string titolo_centrato(const std::string& titolo, int larghezza) {
    const double mezzo = (larghezza - static_cast<double>(caratteri(titolo))) / 2;
    const int prima = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long n = std::lrint(mezzo);  // a half to the even number
    std::fesetround(prima);
    return std::string(static_cast<std::size_t>(std::max(0L, n)), ' ') + titolo;
}

std::string riga_azienda_registro(const Contesto& ctx, const FormatoRegistro& f, const OpzioniRegistro& o,
                                  int32_t pagina) {
    if (!o.intestazione) return {};
    const std::string& nome = ctx.rec_dataz_lettura.ragione_sociale;
    if (!o.numera_pagine) return nome;
    if (o.anno_pagina)
        return journal::a_sinistra(nome, static_cast<std::size_t>(f.colonna_anno_pagina)) + ctx.anno_lavoro + "/" +
               formato_intero(pagina);
    return journal::a_sinistra(nome, static_cast<std::size_t>(f.colonna_pagina)) + " " + std::to_string(pagina);
}

std::string testo_codice_mancante(const std::string& codice) {
    return "Il codice iva " + codice +
           " non risulta più registrato nella tabella iva. Il registro non sarà stampato correttamente.";
}

std::string aliquota_semplice(double aliquota) {
    std::string t = testo_aliquota(aliquota);
    return !t.empty() && t[0] == ' ' ? t.substr(1) : t;
}

StampaRegistro::StampaRegistro(Contesto& ctx, ControlloStampa& vsp, const FormatoRegistro& f,
                               const OpzioniRegistro& o)
    : ctx_(ctx), vsp_(vsp), f_(f), o_(o), pagina_(o.pagina_iniziale) {
    // Set on every run: a run without preview never inherits it from the previous one.
    vsp_.anteprima(o.anteprima);
    journal::inizia_stampa(ctx_, vsp_);
    titolo_ = f.rientro_titolo < 0 ? titolo_centrato(o.titolo, f.larghezza_regola)
                                   : std::string(static_cast<std::size_t>(f.rientro_titolo), ' ') + o.titolo;
}

StampaRegistro::~StampaRegistro() {
    if (!chiusa_) vsp_.azzera();
}

void StampaRegistro::riga(const std::string& testo) { vsp_.stampa_riga(testo); }
std::string StampaRegistro::regola() const { return ripeti(f_.carattere_regola, f_.larghezza_regola); }
std::string StampaRegistro::regola_totali() const { return ripeti(f_.carattere_regola, f_.larghezza_regola_totali); }

void StampaRegistro::intestazione(bool colonne) {
    for (int i = 0; i < o_.righe_salto; ++i) riga("");
    riga(regola());
    riga(titolo_);
    riga(riga_azienda_registro(ctx_, f_, o_, pagina_));
    riga(o_.intestazione ? ctx_.rec_dataz_lettura.indirizzo : std::string{});
    riga(o_.intestazione ? ctx_.rec_dataz_lettura.citta : std::string{});
    riga(o_.intestazione ? "P.IVA " + ctx_.rec_dataz_lettura.partita_iva : std::string{});
    riga(regola());
    if (!colonne) return;
    for (const std::string& c : f_.intestazioni_colonne) riga(c);
    indice = o_.righe_salto + 7 + static_cast<int>(f_.intestazioni_colonne.size());
}

void StampaRegistro::nuova_pagina() {
    if (indice <= ctx_.righe_pagina) return;
    riga(regola());
    vsp_.nuova_pagina();
    if (o_.numera_pagine) ++pagina_;
    intestazione(true);
}

void StampaRegistro::pagina_riepilogo() {
    vsp_.nuova_pagina();
    if (o_.numera_pagine) ++pagina_;
    intestazione(false);
}

void StampaRegistro::chiudi() {
    vsp_.fine_documento();
    chiusa_ = true;
}

}  // namespace vat
