#pragma once
// ABOUT: file name and version, the help file, the support and suggestion mails, the update check.
// Also the shared pieces of the information windows: clickable pictures and the links to the maker.
#include <QDialog>
#include <QLabel>
#include <QUrl>
#include <functional>
#include <memory>

#include "core/contesto.h"
#include "shell/avvio.h"

class QPlainTextEdit;
class QPushButton;

namespace shell::forms {

// A picture that answers a click, with the hand pointer.
class Immagine : public QLabel {
    Q_OBJECT
public:
    explicit Immagine(QWidget* parent = nullptr);

signals:
    void cliccata();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// The maker's addresses and the catalogue page: settings, with these defaults.
inline constexpr const char* CHIAVE_INDIRIZZO_ASSISTENZA = "collegamenti/assistenza";
inline constexpr const char* CHIAVE_INDIRIZZO_SUGGERIMENTI = "collegamenti/suggerimenti";
inline constexpr const char* CHIAVE_PAGINA_CATALOGO = "collegamenti/catalogo";
inline constexpr const char* INDIRIZZO_ASSISTENZA = "assistenza@brixo.example";
inline constexpr const char* INDIRIZZO_SUGGERIMENTI = "suggerimenti@brixo.example";
inline constexpr const char* PAGINA_CATALOGO = "https://www.brixo.example/catalogo";

// A new mail to an address with a subject (and an empty body when asked), every part URL-encoded.
QUrl link_posta(const QString& indirizzo, const QString& oggetto, bool con_corpo);
QUrl link_assistenza();
QUrl link_suggerimento();
// The catalogue page; empty unless it is a web address.
QUrl pagina_catalogo();

// Hands a link to the desktop (tests record it instead); an empty link is not opened. The outcome is not
// looked at.
void apri_link(const QUrl& link);
void imposta_apertura_link(std::function<void(const QUrl&)> apri);

// `richiedi_assistenza` and `invia_suggerimento`: the user's mail program with a new message to the maker.
void richiedi_assistenza();
void invia_suggerimento();

class ABOUT : public QDialog {
    Q_OBJECT
public:
    explicit ABOUT(core::Contesto& ctx, QWidget* parent = nullptr);

    void imposta_aggiornamenti(std::unique_ptr<ServizioAggiornamenti> s) { aggiornamenti_ = std::move(s); }

    QLabel* Label6;
    QLabel* Label7;
    Immagine* Image1;  // help
    Immagine* Image2;  // support request
    Immagine* Image3;  // update
    Immagine* Image4;  // suggestion
    QLabel* Label3;
    QLabel* Label5;
    QLabel* Label4;
    QPlainTextEdit* Text1;
    QLabel* Label8;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* command1;

    void apri_guida();
    void verifica_aggiornamenti();

protected:
    void showEvent(QShowEvent* e) override;

private:
    core::Contesto& ctx_;
    std::unique_ptr<ServizioAggiornamenti> aggiornamenti_;
};

}  // namespace shell::forms
