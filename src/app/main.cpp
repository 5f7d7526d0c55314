#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle("Brixo 7 Cont. Dedodurud");
    w.show();
    return app.exec();
}
