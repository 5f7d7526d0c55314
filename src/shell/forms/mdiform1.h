#pragma once
// The main window: MDI frame, menu bar, tool bar, status bar; the menu dispatcher; the start-up and the exit.
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/contesto.h"
#include "core/forms/principale.h"
#include "core/forms/registro.h"
#include "shell/avvio.h"

namespace shell::forms {

class MDIForm1 : public QMainWindow, public core::forms::Principale {
    Q_OBJECT
public:
    MDIForm1(core::Contesto& ctx, const core::forms::RegistroForm& registro, QWidget* parent = nullptr);
    ~MDIForm1() override;

    // The start-up on a data directory ("/" at the end). Returns false when the program has to end.
    bool carica(const std::string& cartella_dati);

    // The dispatcher of the menu bar: runs the entry of a key.
    void esegui_voce_menu(const std::string& chiave);
    // The tool bar's click handler.
    void premi_pulsante(int indice);
    // The exit routine: true when the program ended.
    bool esci_dal_programma();

    // core::forms::Principale
    void aggiorna_barra_stato() override;
    void abilita_voce(const std::string& chiave, bool abilitata) override;
    int conta_finestre_visibili() const override;
    bool mostra_form(const std::string& nome, bool modale) override;
    void termina_programma() override;

    // How the program ends (the application's exit by default; tests record it instead).
    void imposta_terminazione(std::function<void(int)> termina) { termina_ = std::move(termina); }
    void imposta_aggiornamenti(std::unique_ptr<ServizioAggiornamenti> s) { aggiornamenti_ = std::move(s); }
    bool terminato() const { return terminato_; }
    // Tool bar, status bar and background from the parameter record in memory; the parameters form calls it
    // by name after a save.
    Q_INVOKABLE void applica_parametri_schermo();
    QMdiArea* area() const { return mdi_; }
    QAction* azione(const std::string& chiave) const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void costruisci_menu();
    void costruisci_barra_strumenti();
    void costruisci_barra_stato();
    void verifica_carattere_stampa();
    // The size and place of the last run (kept in the settings at the exit); on the first start, maximised.
    void ripristina_geometria();
    void disponi_barra_stato();
    bool guardia_finestre(const std::string& rifiuto);
    void scelta_azienda();
    bool voce_disponibile(const std::string& chiave) const;
    void promemoria_backup();
    void chiudi_finestre_figlie();

    core::Contesto& ctx_;
    const core::forms::RegistroForm& registro_;
    QMdiArea* mdi_ = nullptr;
    QToolBar* Picture5 = nullptr;
    QWidget* XPPanel3 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QWidget* linee_[6] = {};
    std::map<std::string, QAction*> azioni_;
    std::map<int, QToolButton*> pulsanti_;
    std::map<std::string, QPointer<QWidget>> aperte_;
    std::function<void(int)> termina_;
    std::unique_ptr<ServizioAggiornamenti> aggiornamenti_;
    bool terminato_ = false;
};

}  // namespace shell::forms
