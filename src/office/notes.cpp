#include "office/notes.h"

#include <cstdio>

#include "core/errori.h"
#include "core/primo_avvio.h"
#include "core/store/file_dati.h"

namespace office {

std::string chiave_notebook(int scheda, int pagina) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "1%d%02d", scheda, pagina);
    return buf;
}

std::string chiave_notecard(int scheda) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "2%d00", scheda);
    return buf;
}

PagineAperte pagine_lette(int t, int p) {
    PagineAperte r;
    if (p == 0) {
        if (t > 0) r.sinistra = chiave_notebook(t - 1, PAGINE_SCHEDA_NOTEBOOK);
    } else if (p == 1) {
        r.destra = chiave_notebook(t, 1);
    } else if (p == PAGINE_SCHEDA_NOTEBOOK) {
        r.sinistra = chiave_notebook(t, p);
    } else if (p > 1 && p < PAGINE_SCHEDA_NOTEBOOK) {
        const int pari = p % 2 == 0 ? p : p - 1;
        r.sinistra = chiave_notebook(t, pari);
        r.destra = chiave_notebook(t, pari + 1);
    }
    return r;
}

PagineAperte pagine_scritte(int t, int p) {
    // As read, but for the divider: its left page belongs to the previous tab.
    PagineAperte r = pagine_lette(t, p);
    if (p == 0) r.sinistra.reset();
    return r;
}

Notes::~Notes() { chiudi(); }

int Notes::apri() {
    if (nn_.aperto()) return core::STATO_OK;
    return core::apri_o_crea_file(ctx_, nn_, core::NOTES, 1290, 1291);
}

void Notes::chiudi() {
    if (nn_.aperto()) core::chiudi_file(ctx_, nn_, 1293);
}

std::string Notes::leggi(const std::string& chiave) {
    if (!nn_.aperto()) return {};
    core::RecNota r;
    int s = nn_.leggi_uguale(chiave, r);
    ctx_.stato_archivio = s;
    return s == core::STATO_OK ? r.testo_pagina : std::string{};
}

int Notes::scrivi(const std::string& chiave, const std::string& testo) {
    if (!nn_.aperto()) return core::STATO_ERRORE_DOS;
    core::RecNota r;
    r.testo_pagina = testo;
    int s = core::in_unita(nn_, [&] { return nn_.scrivi(chiave, r, core::SCRIVI); });
    ctx_.stato_archivio = s;
    return s;
}

int apri_parametri_notes(core::Contesto& ctx, core::File<core::RecParametriNotes>& h) {
    if (h.aperto()) return core::STATO_OK;
    if (h.apri(*ctx.store, core::nome_file(ctx, core::PARAMETRI_NOTES)) == core::STATO_OK) {
        ctx.stato_archivio = core::STATO_OK;
        return core::STATO_OK;
    }
    // A missing file is made as the first start makes it; anything else is reported by the open below.
    if (!ctx.store->esiste(core::nome_file(ctx, core::PARAMETRI_NOTES))) core::prepara_cartella_dati(ctx);
    return core::apri_file(ctx, h, core::PARAMETRI_NOTES, 1310);
}

int chiudi_parametri_notes(core::Contesto& ctx, core::File<core::RecParametriNotes>& h) {
    return core::chiudi_file(ctx, h, 1313);
}

int leggi_parametri_notes(core::Contesto& ctx, core::RecParametriNotes& rec) {
    core::File<core::RecParametriNotes> h;
    apri_parametri_notes(ctx, h);
    int s = core::STATO_ERRORE_DOS;
    if (h.aperto()) {
        core::RecParametriNotes letto;
        s = h.leggi_uguale("1", letto);
        if (s == core::STATO_OK) rec = letto;
    }
    core::errore_archivio(ctx, s, core::OP_LETTURA_DATI, core::PARAMETRI_NOTES.numero, 1312);
    chiudi_parametri_notes(ctx, h);
    ctx.stato_archivio = s;
    return s;
}

namespace {

template <std::size_t N>
void metti(const std::array<SchedaNotes, N>& schede, std::array<int32_t, 11>& colori,
           std::array<std::string, 11>& etichette, std::array<int16_t, 11>& testo) {
    colori.fill(0);
    etichette.fill({});
    testo.fill(0);
    for (std::size_t n = 1; n <= N; ++n) {
        colori[n] = schede[n - 1].colore;
        etichette[n] = schede[n - 1].etichetta;
        testo[n] = schede[n - 1].colore_testo;
    }
}

// Copies slots 1 to N of one group, the other slots empty.
template <std::size_t N>
void copia_gruppo(const std::array<int32_t, 11>& c, const std::array<std::string, 11>& e,
                  const std::array<int16_t, 11>& t, std::array<int32_t, 11>& c2, std::array<std::string, 11>& e2,
                  std::array<int16_t, 11>& t2) {
    c2.fill(0);
    e2.fill({});
    t2.fill(0);
    for (std::size_t n = 1; n <= N; ++n) {
        c2[n] = c[n];
        e2[n] = e[n];
        t2[n] = t[n];
    }
}

int salva(core::Contesto& ctx, bool notebook, const core::RecParametriNotes& nuovo_gruppo,
          core::RecParametriNotes& letto) {
    core::File<core::RecParametriNotes> h;
    apri_parametri_notes(ctx, h);
    const int numero = core::PARAMETRI_NOTES.numero;
    int s = h.aperto() ? h.leggi_uguale("1", letto) : core::STATO_ERRORE_DOS;
    core::errore_archivio(ctx, s, core::OP_LETTURA_DATI, numero, 1312);

    core::RecParametriNotes w;  // reserved fields stay empty
    const core::RecParametriNotes& nb = notebook ? nuovo_gruppo : letto;
    const core::RecParametriNotes& nc = notebook ? letto : nuovo_gruppo;
    copia_gruppo<SCHEDE_NOTEBOOK>(nb.colori_notebook, nb.etichette_notebook, nb.colore_testo_notebook,
                                  w.colori_notebook, w.etichette_notebook, w.colore_testo_notebook);
    w.colore_copertina = nb.colore_copertina;
    copia_gruppo<SCHEDE_NOTECARDS>(nc.colori_schede, nc.etichette_schede, nc.colore_testo_schede, w.colori_schede,
                                   w.etichette_schede, w.colore_testo_schede);

    int scritto = h.aperto() ? core::in_unita(h, [&] { return h.scrivi("1", w, core::SCRIVI); })
                             : core::STATO_ERRORE_DOS;
    core::errore_archivio(ctx, scritto, core::OP_REGISTRAZIONE_DATI, numero, 1311);
    s = h.aperto() ? h.leggi_uguale("1", letto) : core::STATO_ERRORE_DOS;
    core::errore_archivio(ctx, s, core::OP_LETTURA_DATI, numero, 1312);
    chiudi_parametri_notes(ctx, h);
    ctx.stato_archivio = scritto;
    return scritto;
}

}  // namespace

int salva_parametri_notebook(core::Contesto& ctx, const std::array<SchedaNotes, SCHEDE_NOTEBOOK>& schede,
                             int32_t copertina, core::RecParametriNotes& letto) {
    core::RecParametriNotes g;
    metti(schede, g.colori_notebook, g.etichette_notebook, g.colore_testo_notebook);
    g.colore_copertina = copertina;
    return salva(ctx, true, g, letto);
}

int salva_parametri_notecards(core::Contesto& ctx, const std::array<SchedaNotes, SCHEDE_NOTECARDS>& schede,
                              core::RecParametriNotes& letto) {
    core::RecParametriNotes g;
    metti(schede, g.colori_schede, g.etichette_schede, g.colore_testo_schede);
    return salva(ctx, false, g, letto);
}

uint32_t rgb_da_windows(int32_t c) {
    const auto u = static_cast<uint32_t>(c);
    return ((u & 0xFF) << 16) | (u & 0xFF00) | ((u >> 16) & 0xFF);
}

int32_t windows_da_rgb(uint32_t rgb) {
    return static_cast<int32_t>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

}  // namespace office
