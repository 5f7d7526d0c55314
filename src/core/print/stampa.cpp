#include "core/print/stampa.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

#include "core/contesto.h"

namespace core {

namespace {

// The number a text starts with (blanks skipped, "," or "." as decimal separator) and where it ends.
std::optional<double> numero_iniziale(const std::string& testo, std::size_t& fine) {
    std::size_t i = 0;
    while (i < testo.size() && testo[i] == ' ') ++i;
    std::string numero;
    if (i < testo.size() && (testo[i] == '-' || testo[i] == '+')) {
        if (testo[i] == '-') numero += '-';
        ++i;
    }
    bool cifre = false;
    bool separatore = false;
    for (; i < testo.size(); ++i) {
        char c = testo[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            numero += c;
            cifre = true;
        } else if ((c == ',' || c == '.') && !separatore) {
            numero += '.';
            separatore = true;
        } else {
            break;
        }
    }
    if (!cifre) return std::nullopt;
    // from_chars: "." is the separator whatever the process locale.
    double valore = 0;
    auto esito = std::from_chars(numero.data(), numero.data() + numero.size(), valore);
    if (esito.ec != std::errc()) return std::nullopt;
    fine = i;
    return valore;
}

std::string minuscolo(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::optional<double> misura_in_punti(const std::string& testo) {
    std::size_t fine = 0;
    auto valore = numero_iniziale(testo, fine);
    if (!valore) return std::nullopt;
    std::string unita = minuscolo(testo.substr(fine));
    unita.erase(std::remove(unita.begin(), unita.end(), ' '), unita.end());
    if (unita.empty()) return *valore / TWIP_PER_PUNTO;
    if (unita == "mm") return *valore * PUNTI_PER_MM;
    if (unita == "cm") return *valore * 10 * PUNTI_PER_MM;
    if (unita == "in") return *valore * 72;
    if (unita == "pt") return *valore;
    return std::nullopt;
}

std::vector<std::vector<std::string>> DocumentoStampa::pagine() const {
    std::vector<std::vector<std::string>> risultato(1);
    for (const auto& op : operazioni) {
        if (const auto* riga = std::get_if<OpRiga>(&op)) {
            risultato.back().push_back(riga->testo);
        } else if (const auto* blocco = std::get_if<OpBloccoTesto>(&op)) {
            risultato.back().push_back(blocco->testo);
        } else if (std::holds_alternative<OpNuovaPagina>(op)) {
            risultato.emplace_back();
        }
    }
    return risultato;
}

// ---- print control ----

namespace {
void imposta_misura(double& destinazione, const std::string& misura) {
    if (auto punti = misura_in_punti(misura); punti && *punti >= 0) destinazione = *punti;
}
}  // namespace

void ControlloStampa::margine_sinistro(const std::string& misura) {
    imposta_misura(pagina_.margine_sinistro, misura);
}
void ControlloStampa::margine_superiore(const std::string& misura) {
    imposta_misura(pagina_.margine_superiore, misura);
}
void ControlloStampa::margine_destro(const std::string& misura) {
    imposta_misura(pagina_.margine_destro, misura);
}
void ControlloStampa::margine_inferiore(const std::string& misura) {
    imposta_misura(pagina_.margine_inferiore, misura);
}
void ControlloStampa::orientamento(int valore) { pagina_.orizzontale = valore == 1; }
void ControlloStampa::altezza_pagina(double punti) {
    if (punti > 0) pagina_.altezza = punti;
}
void ControlloStampa::dimensione_carattere(double punti) {
    if (punti > 0) stile_.dimensione = punti;
}

void ControlloStampa::adatta_righe(bool attiva) {
    assicura_documento();
    documento_.righe_adattate = attiva;
}

void ControlloStampa::inizia_documento() {
    documento_ = DocumentoStampa{};
    documento_.pagina = pagina_;
    tabella_.reset();
    in_corso_ = true;
}

void ControlloStampa::assicura_documento() {
    if (!in_corso_) inizia_documento();
}

void ControlloStampa::fine_documento() {
    assicura_documento();
    chiudi_tabella();
    in_corso_ = false;
    if (!anteprima_) stampa_documento();
}

void ControlloStampa::stampa_riga(const std::string& testo) { stampa_riga(std::string(testo)); }

void ControlloStampa::stampa_riga(std::string&& testo) {
    assicura_documento();
    chiudi_tabella();
    documento_.operazioni.emplace_back(std::in_place_type<OpRiga>, std::move(testo), stile_);
}

void ControlloStampa::stampa_testo(const std::string& testo, bool ricco) {
    assicura_documento();
    chiudi_tabella();
    documento_.operazioni.push_back(OpBloccoTesto{testo, ricco, stile_});
}

void ControlloStampa::nuova_pagina() {
    assicura_documento();
    chiudi_tabella();
    documento_.operazioni.push_back(OpNuovaPagina{});
}

void ControlloStampa::inizia_tabella(int righe, int colonne, double larghezza_colonna, double altezza_riga,
                                     int allineamento, bool su_un_foglio) {
    assicura_documento();
    chiudi_tabella();
    OpTabella tabella;
    tabella.righe = std::max(righe, 0);
    tabella.colonne = std::max(colonne, 0);
    tabella.larghezza_colonna = std::max(larghezza_colonna, 0.0);
    tabella.altezza_riga = std::max(altezza_riga, 0.0);
    tabella.allineamento = allineamento;
    tabella.su_un_foglio = su_un_foglio;
    tabella.stile = stile_;
    tabella.celle.resize(static_cast<std::size_t>(tabella.righe) * static_cast<std::size_t>(tabella.colonne));
    tabella_ = std::move(tabella);
}

void ControlloStampa::cella(int riga, int colonna, const std::string& testo) {
    if (!tabella_ || riga < 1 || colonna < 1 || riga > tabella_->righe || colonna > tabella_->colonne) return;
    tabella_->celle[static_cast<std::size_t>((riga - 1) * tabella_->colonne + (colonna - 1))] = testo;
}

void ControlloStampa::fine_tabella() { chiudi_tabella(); }

void ControlloStampa::chiudi_tabella() {
    if (!tabella_) return;
    documento_.operazioni.push_back(std::move(*tabella_));
    tabella_.reset();
}

void ControlloStampa::disegna_immagine(const std::string& file, double x, double y) {
    assicura_documento();
    chiudi_tabella();
    documento_.operazioni.push_back(OpImmagine{file, x, y});
}

bool ControlloStampa::stampa_documento() {
    if (!stampante_ || !stampante_->disponibile()) {
        ctx_.messaggio(MSG_NESSUNA_STAMPANTE, MSG_ATTENZIONE);
        return false;
    }
    if (!stampante_->stampa(documento_)) {
        ctx_.messaggio(MSG_STAMPA_NON_RIUSCITA, MSG_ATTENZIONE);
        return false;
    }
    anteprima_ = false;
    return true;
}

bool ControlloStampa::dialogo_stampante() { return stampante_ && stampante_->dialogo(); }

bool ControlloStampa::converti_pdf(const std::string& file) {
    if (file.empty()) return false;
    if (stampante_ && stampante_->salva_pdf(documento_, file)) return true;
    ctx_.messaggio(MSG_PDF_NON_RIUSCITO + file, MSG_ATTENZIONE);
    return false;
}

void ControlloStampa::tieni(DocumentoStampa documento) {
    documento_ = std::move(documento);
    tabella_.reset();
    in_corso_ = false;
}

void ControlloStampa::azzera() {
    documento_ = DocumentoStampa{};
    documento_.pagina = pagina_;
    tabella_.reset();
    in_corso_ = false;
    anteprima_ = false;
}

// ---- pagination ----

namespace {

constexpr double TOLLERANZA = 0.01;

class Impaginatore {
public:
    Impaginatore(const DocumentoStampa& documento, Metriche& metriche) : metriche_(metriche) {
        const ImpostazionePagina& pagina = documento.pagina;
        sinistra_ = pagina.margine_sinistro;
        alto_ = pagina.margine_superiore;
        basso_ = std::max(pagina.altezza_carta() - pagina.margine_inferiore, alto_ + 1);
        larghezza_ = std::max(pagina.larghezza_carta() - pagina.margine_destro - sinistra_, 1.0);
        y_ = alto_;
        pagine_.emplace_back();
        if (documento.righe_adattate) adatta_righe(documento);
    }

    void riga(std::size_t indice, const OpRiga& op) {
        const StileCarattere& stile = stile_riga(op.stile);
        if (op.testo.empty()) {
            disponi(indice, {altezza_}, false, larghezza_, scala_);
            return;
        }
        // Widths grow with the font size: a fitted line is measured once, at the document's size.
        double larghezza = larghezze_.empty() ? metriche_.larghezza_testo(op.testo, stile) : larghezze_[indice] * scala_;
        if (larghezza <= larghezza_ + TOLLERANZA) {
            disponi(indice, {altezza_}, false, larghezza_, scala_);
        } else {
            disponi(indice, metriche_.righe_blocco(op.testo, false, stile, larghezza_), true, larghezza_, scala_);
        }
    }

    void blocco(std::size_t indice, const OpBloccoTesto& op) {
        disponi(indice, metriche_.righe_blocco(op.testo, op.ricco, op.stile, larghezza_), true, larghezza_);
    }

    void tabella(std::size_t indice, const OpTabella& op) {
        if (op.su_un_foglio) {
            // One element, all rows, where the page stands: the paint device cuts what passes the paper.
            Elemento e;
            e.operazione = indice;
            e.x = sinistra_;
            e.y = y_;
            e.larghezza = op.colonne * op.larghezza_colonna;
            e.prima = 0;
            e.ultima = op.righe;
            e.altezza = op.righe * op.altezza_riga;
            pagine_.back().elementi.push_back(e);
            y_ += e.altezza;
            return;
        }
        std::vector<double> righe(static_cast<std::size_t>(op.righe), op.altezza_riga);
        disponi(indice, righe, false, op.colonne * op.larghezza_colonna);
    }

    void immagine(std::size_t indice, const OpImmagine& op) {
        Elemento e;
        e.operazione = indice;
        e.x = op.x;
        e.y = op.y;
        pagine_.back().elementi.push_back(e);
    }

    void nuova_pagina() {
        pagine_.emplace_back();
        y_ = alto_;
    }

    std::vector<PaginaImpaginata> risultato() && { return std::move(pagine_); }

private:
    // The scale that brings the widest line within the margins (1 when every line fits).
    void adatta_righe(const DocumentoStampa& documento) {
        larghezze_.assign(documento.operazioni.size(), 0);
        double massima = 0;
        for (std::size_t i = 0; i < documento.operazioni.size(); ++i) {
            const auto* op = std::get_if<OpRiga>(&documento.operazioni[i]);
            if (!op || op->testo.empty()) continue;
            larghezze_[i] = metriche_.larghezza_testo(op->testo, op->stile);
            massima = std::max(massima, larghezze_[i]);
        }
        if (massima > larghezza_) scala_ = larghezza_ / massima;
    }

    // A line's style at the document's scale, and its line spacing, kept across a run of lines in one style.
    const StileCarattere& stile_riga(const StileCarattere& stile) {
        if (!stile_ || !(*stile_ == stile)) {
            stile_ = stile;
            stile_scalato_ = stile;
            stile_scalato_.dimensione *= scala_;
            altezza_ = metriche_.altezza_riga(stile_scalato_);
        }
        return stile_scalato_;
    }

    // Places consecutive lines (or rows), going on to new pages as needed; one element per page touched.
    void disponi(std::size_t indice, const std::vector<double>& altezze, bool a_capo, double larghezza,
                 double scala = 1) {
        std::size_t k = 0;
        double sopra = 0;
        while (k < altezze.size()) {
            if (y_ + altezze[k] > basso_ + TOLLERANZA && y_ > alto_ + TOLLERANZA) nuova_pagina();
            Elemento e;
            e.operazione = indice;
            e.x = sinistra_;
            e.y = y_;
            e.larghezza = larghezza;
            e.prima = static_cast<int>(k);
            e.a_capo = a_capo;
            e.scostamento = sopra;
            e.scala = scala;
            double altezza = 0;
            // At least one line per page, so that a line taller than the page still moves on.
            do {
                altezza += altezze[k];
                ++k;
            } while (k < altezze.size() && y_ + altezza + altezze[k] <= basso_ + TOLLERANZA);
            e.ultima = static_cast<int>(k);
            e.altezza = altezza;
            pagine_.back().elementi.push_back(e);
            y_ += altezza;
            sopra += altezza;
        }
    }

    Metriche& metriche_;
    double sinistra_ = 0;
    double alto_ = 0;
    double basso_ = 0;
    double larghezza_ = 0;
    double y_ = 0;
    std::vector<PaginaImpaginata> pagine_;
    double scala_ = 1;
    std::vector<double> larghezze_;  // of the lines, by operation, when the document's lines are fitted
    std::optional<StileCarattere> stile_;
    StileCarattere stile_scalato_;
    double altezza_ = 0;
};

}  // namespace

std::vector<PaginaImpaginata> impagina(const DocumentoStampa& documento, Metriche& metriche) {
    Impaginatore impaginatore(documento, metriche);
    for (std::size_t i = 0; i < documento.operazioni.size(); ++i) {
        std::visit(
            [&](const auto& op) {
                using T = std::decay_t<decltype(op)>;
                if constexpr (std::is_same_v<T, OpRiga>) {
                    impaginatore.riga(i, op);
                } else if constexpr (std::is_same_v<T, OpBloccoTesto>) {
                    impaginatore.blocco(i, op);
                } else if constexpr (std::is_same_v<T, OpNuovaPagina>) {
                    impaginatore.nuova_pagina();
                } else if constexpr (std::is_same_v<T, OpTabella>) {
                    impaginatore.tabella(i, op);
                } else {
                    impaginatore.immagine(i, op);
                }
            },
            documento.operazioni[i]);
    }
    return std::move(impaginatore).risultato();
}

// ---- preview zoom ----

double zoom_iniziale(const std::string& zoom_anteprima) {
    std::size_t fine = 0;
    auto valore = numero_iniziale(zoom_anteprima, fine);
    if (!valore || *valore <= 0) return ZOOM_PREDEFINITO;
    return std::clamp(*valore, ZOOM_MINIMO, ZOOM_MASSIMO);
}

double passo_zoom(double zoom, bool su) {
    return std::clamp(zoom + (su ? PASSO_ZOOM : -PASSO_ZOOM), ZOOM_MINIMO, ZOOM_MASSIMO);
}

std::string formato_intero(double valore) {
    long long intero = std::llround(valore);
    return intero == 0 ? std::string() : std::to_string(intero);
}

}  // namespace core
