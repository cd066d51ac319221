// The yardstick of the start-up benchmark: a bare QMainWindow, shown, then the program ends at the first
// idle moment, as panlink does with --quit-when-started.

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1024, 700);
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
