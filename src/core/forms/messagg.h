#pragma once
// The program's message box: the window MESSAGG and the Messaggi implementation that shows it modally.
#include <QDialog>
#include <string>

#include "core/messaggi.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace core::forms {

// A question with a way back, for a window about to let go of the user's work: "SI", "NO" and "Annulla", which
// Esc presses too; its answer RISPOSTA_ANNULLA. Any other answer (the box closed) is no answer either.
inline constexpr int MSG_DOMANDA_ANNULLA = 35;
inline constexpr int RISPOSTA_ANNULLA = 2;

// Where the controls of MESSAGG go for a text whose single-line width is `larghezza_testo` (twips).
struct DisposizioneMessaggio {
    int larghezza_finestra;  // outer width
    int label1_left;
    int label1_top;
    int label1_width;
    bool centrato;  // short texts are centred across the window
    int ok_left;
    int si_left;
    int no_left;
};
DisposizioneMessaggio disposizione_messaggio(int larghezza_testo);

// Heights in pixels for a text that needs `altezza_testo` at Label1's width, Label1 at `label1_top`, on a screen
// whose free height is `altezza_schermo`. A text that fits above the buttons keeps the design's heights; a longer
// one makes the window as much taller, as far as the screen has room with the window's frame; beyond that the
// text scrolls.
struct AltezzeMessaggio {
    int finestra;  // the client area
    int testo;     // Label1, or the area it scrolls in
    int pulsanti;  // top of the buttons
    bool scorre;
};
AltezzeMessaggio altezze_messaggio(int label1_top, int altezza_testo, int altezza_schermo);

class MESSAGG : public QDialog {
    Q_OBJECT
public:
    MESSAGG(const QString& testo, int stile, const QString& titolo, QWidget* parent = nullptr);

    // 0 until a button is pressed, then 1 "OK", 2 "Annulla", 6 "SI", 7 "NO".
    int risposta() const { return risposta_; }
    // Width of the text on one line, in twips: what the layout was chosen by.
    int larghezza_testo() const { return larghezza_testo_; }

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Image1;  // warning
    QLabel* Image2;  // information
    QLabel* Image3;  // question
    QLabel* Image4;  // critical
    QPushButton* command1;
    QPushButton* Command2;
    QPushButton* command3;
    QPushButton* command4;  // "Annulla", shown only by the question with a way back
    // Holds Label1 when the text is taller than the screen lets the window be; null otherwise.
    QScrollArea* scorrimento = nullptr;

protected:
    // Esc presses "Annulla" when it is shown, else "OK" when it is, else "NO": leaving a question by Esc never
    // answers yes.
    void reject() override;
    // Closed by other means than a button: the answer stays 0.
    void closeEvent(QCloseEvent* e) override;

private:
    void rispondi(int risposta);
    void centra();

    int risposta_ = RISPOSTA_NESSUNA;
    int larghezza_testo_ = 0;
};

// Shows MESSAGG modally for every message; beeps through the system.
class MessaggiFinestra : public Messaggi {
public:
    int messaggio(const std::string& prompt, int stile, const std::string& titolo) override;
    void beep() override;
};

}  // namespace core::forms
